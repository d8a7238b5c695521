/*
 * Sums the year's ledger per three-character main account, writes the sums into a column of the
 * income statement or balance sheet, and computes the total lines from the template formulas. The
 * reading functions share one path: sablonOku gives the template lines, hesapToplamlari the ledger
 * sums, okunan picks the lines to fill and okunanlariYaz stores them. The computing functions
 * start from the stored column, so a new read shows in the totals only after they have run again.
 * Three numbered connections take part: 1 holds the ledger, 2 the templates and 6 the statements.
 */
#include "muh/core/MdlMuhasebe_Tablo.h"

#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/VbValue.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Formula.h"
#include "muh/core/MdlMuhasebe_Enflasyon.h"
#include "reports/data/MdlQuxorOrtakRapor_Tablo.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>

#include <cmath>
#include <vector>

namespace MdlMuhasebe {

namespace {

// One template line. sablonOku fills it by position, so a field added or moved here has to be
// added or moved there as well.
struct TabloSatir
{
    QString muhKod, xmlKod, islem, formul, rowStyle, ap;
    // The sign rule of the line: 1 makes a value non-negative, -1 non-positive, anything else
    // keeps the sign. A null in the template reads as 0.
    int kural = 0;
};

// The status may be null when the caller does not want the reason; the failure is then told by the
// return value alone.
void tabloFail(qx::DbStatus *status, const qx::DbStatus &st)
{
    if (status)
        *status = st;
}

// Returns false so that a failing function can give its reason and leave in one statement.
bool tabloFail(qx::DbStatus *status, const QString &message)
{
    tabloFail(status, qx::DbStatus::error(qx::DbFailed, message));
    return false;
}

// Under rule 1 both 250 and -250 become 250, under rule -1 both become -250, and under 0 each
// stays as it is.
double kuralUygula(double v, int kural)
{
    if (kural == 1)
        return std::fabs(v);
    if (kural == -1)
        return -std::fabs(v);
    return v;
}

// Appends the lines in MUHKod order. Tablo_GelirHesapla depends on that order, because a formula
// there can use the results of the lines computed before it.
bool sablonOku(bool bilanco, std::vector<TabloSatir> *out, qx::DbStatus *status)
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    if (!common || !common->isOpen())
        return tabloFail(status, QStringLiteral("Ortak veritabanı açılamadı."));
    QSqlQuery q;
    qx::DbStatus st;
    // The income template gets an empty text in place of AP, so both queries return the same seven
    // columns and one loop can read either.
    if (!common->exec(QStringLiteral("SELECT MUHKod, XMLKod, [İşlem], [Formül], RowStyle, AfterColUpdate_Tutar, %1 FROM %2 "
                                     "ORDER BY MUHKod")
                          .arg(bilanco ? QStringLiteral("AP") : QStringLiteral("''"),
                               bilanco ? QStringLiteral("MUH_Bilanco_Sablon") : QStringLiteral("MUH_GlrTablo_Sablon")),
                      {}, &st, qx::ErrorPolicy::Report, &q)) {
        tabloFail(status, st);
        return false;
    }
    // AP is the last column of the query but stands before the rule in TabloSatir, hence index 6
    // ahead of 5.
    while (q.next())
        out->push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                        q.value(3).toString(), q.value(4).toString().trimmed(), q.value(6).toString().trimmed(),
                        q.value(5).isNull() ? 0 : q.value(5).toInt()});
    return true;
}

// Credit minus debit in kuruş per main account (the first three characters).
struct Hareket
{
    // Appended directly after the test for counted vouchers, so it has to begin with a blank and
    // AND. Its question marks are bound from `params` in the same order.
    QString where;
    QVariantList params;
    // Leaves the debits out of the sum, as the tax-provision read needs.
    bool sadeceAlacak = false;
};
// Adds to `out` instead of replacing it, so the callers pass an empty hash. The amounts are summed
// as whole kuruş in 64-bit integers: debits and credits then cancel exactly, while floating sums
// could leave a tiny remainder that the tests against 0 would take for a balance.
bool hesapToplamlari(const Hareket &h, QHash<QString, qint64> *out, qx::DbStatus *status)
{
    const qx::DbConnectionPtr year = mdlQuxorDB::puCn_ado(1);
    if (!year || !year->isOpen())
        return tabloFail(status, QStringLiteral("Mükellef yılı veritabanı açılamadı."));
    const QString amount = h.sadeceAlacak ? QStringLiteral("IIF( YD.BA = 1, KURUS( YD.Tutar ), 0 )")
                                          : QStringLiteral("IIF( YD.BA = 1, KURUS( YD.Tutar ), -KURUS( YD.Tutar ) )");
    QSqlQuery q;
    qx::DbStatus st;
    if (!year->exec(QStringLiteral("SELECT YD.[Hesap Kodu], SUM( %1 ) FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA "
                                   "ON YA.RowID = YD.YevmiyeRowID WHERE YA.Kontrol = True%2 GROUP BY YD.[Hesap Kodu]")
                        .arg(amount, h.where),
                    h.params, &st, qx::ErrorPolicy::Report, &q)) {
        tabloFail(status, st);
        return false;
    }
    // Sub-accounts fold into their main account: 100.01 with 5000 and 100.02 with -2000 leave 3000
    // under key 100, which is 30.00.
    while (q.next())
        (*out)[q.value(0).toString().left(3)] += q.value(1).toLongLong();
    return true;
}

// Writes a read into a column: every row 0 (or only `sifirla`), then the lines.
bool okunanlariYaz(const QString &table, const QString &column, const std::vector<TabloSatir> &lines,
                   const QHash<QString, qint64> &sums, bool bilanco, const QString &sifirla, qx::DbStatus *status)
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(6);
    if (!cn || !cn->isOpen())
        return tabloFail(status, QStringLiteral("Mali tablolar veritabanı açılamadı."));
    if (!cn->tableExists(table))
        return tabloFail(status, QStringLiteral("%1 tablosu mali tablolar veritabanında yok.").arg(table));
    // Names of tables and columns cannot be bound as values, so they are quoted into the
    // statement; amounts and codes are bound.
    const QString t = qx::SqlDialect::quoteName(table), c = qx::SqlDialect::quoteName(column);
    qx::DbStatus st;
    if (!cn->begin(&st)) {
        tabloFail(status, st);
        return false;
    }
    // Clearing has to come first, because lines without a balance are skipped below and would
    // otherwise keep the figure of an earlier read. Without `sifirla` the computed totals of the
    // column become 0 too, until the next computation.
    bool ok = sifirla.isEmpty() ? cn->exec(QStringLiteral("UPDATE %1 SET %2 = 0").arg(t, c), {}, &st)
                                : cn->exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE XMLKod = ?").arg(t, c), {sifirla}, &st);
    for (const TabloSatir &l : lines) {
        if (!ok)
            break;
        // A main account without movements is absent from the sums and gives 0 here; its row
        // already holds 0 from the clearing.
        const qint64 k = sums.value(l.muhKod);
        if (k == 0 || l.xmlKod.isEmpty())
            continue;
        // The balance sheet's assets side is debit minus credit.
        const double v = double(bilanco && l.ap != QLatin1String("P") ? -k : k) / 100.0;
        // Account 100 with debits of 1500.00 and credits of 500.00 arrives as k = -100000. On the
        // assets side the sign is turned, so v is 1000.00; then the line's own sign rule and the
        // rounding to two decimals follow.
        ok = cn->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE XMLKod = ?").arg(t, c),
                      {mdlMainLibrary::gf_dbl_round(kuralUygula(v, l.kural), 2), l.xmlKod}, &st);
    }
    if (ok)
        ok = cn->commit(&st);
    // The rollback gets a status of its own, so that it cannot overwrite the reason held in `st`.
    if (!ok) {
        qx::DbStatus ignored;
        cn->rollback(&ignored);
        tabloFail(status, st);
    }
    return ok;
}

// Picks the lines that are filled from the ledger. The code has to be exactly three characters
// long, since the sums are keyed that way; a given `muhKod` narrows the choice to that account.
std::vector<TabloSatir> okunan(const std::vector<TabloSatir> &all, const QString &muhKod = QString())
{
    std::vector<TabloSatir> out;
    for (const TabloSatir &s : all)
        if (s.islem.compare(QLatin1String("Oku"), Qt::CaseInsensitive) == 0 && s.muhKod.size() == 3 &&
            (muhKod.isEmpty() || s.muhKod == muhKod))
            out.push_back(s);
    return out;
}

QString donemKolonu(int period) { return QStringLiteral("Dönem %1").arg(period); }

// Always a decimal point and two digits, whatever the locale: 1200.5 gives 1200.50. This is the
// form in which values enter a formula's text.
QString yaz2(double v) { return QString::number(mdlMainLibrary::gf_dbl_round(v, 2), 'f', 2); }

}  // namespace

// Periods are quarters, and a number outside 1 to 4 is brought to the nearest end: period 2 of
// 2024 gives 30 June, period 0 gives 31 March.
QDate tabloDonemSonu(int year, int period)
{
    const int m = qBound(1, period, 4) * 3;
    return QDate(year, m, QDate(year, m, 1).daysInMonth());
}

// An unreadable ledger also gives false; only the status, written on a failure, tells it apart
// from a year without such a balance.
bool GLRTablo_KayitKontrol(const QVariant &date, qx::DbStatus *status)
{
    QHash<QString, qint64> sums;
    Hareket h;
    h.where = QStringLiteral(" AND YA.Tarih <= ? AND YD.[Hesap Kodu] LIKE '6%'");
    // Cut to the whole day, so a time of day in the given date makes no difference to the
    // comparison.
    h.params = {std::floor(qx::dayNumber(mdlMainLibrary::gf_dat_toDate(date)))};
    if (!hesapToplamlari(h, &sums, status))
        return false;
    // The accounts are tested one by one and not as a total: 600 with 500 and 620 with -500 still
    // count as a balance.
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (it.value() != 0)
            return true;
    return false;
}

int Tablo_GelirOku(int xv_lng_donem, bool xv_bln_VrgKarsilik, qx::DbStatus *status)
{
    QX_TRACE_ARGS("MdlMuhasebe", "Tablo_GelirOku", gf_str_traceParam("donem", xv_lng_donem),
                  gf_str_traceParam("vergiKarsilik", xv_bln_VrgKarsilik));
    const int yil = mdlQuxorDB::puYil_int();
    const QDate e = tabloDonemSonu(yil, xv_lng_donem);
    std::vector<TabloSatir> all;
    if (!sablonOku(false, &all, status))
        return -1;
    QHash<QString, qint64> sums;
    Hareket h;
    // The provision read covers just the last month of the quarter, so period 2 asks for 1 to 30
    // June. The ordinary read has no lower bound and takes everything up to the quarter's end.
    if (xv_bln_VrgKarsilik) {
        h.where = QStringLiteral(" AND YA.Tarih >= ? AND YA.Tarih <= ?");
        h.params = {qx::dayNumber(QDate(e.year(), e.month(), 1)), qx::dayNumber(e)};
        h.sadeceAlacak = true;
    } else {
        h.where = QStringLiteral(" AND YA.Tarih <= ?");
        h.params = {qx::dayNumber(e)};
    }
    if (!hesapToplamlari(h, &sums, status))
        return -1;
    // The record check of GLRTablo_KayitKontrol, on the sums just read: one
    // pass over the year's lines instead of two.
    if (!xv_bln_VrgKarsilik) {
        bool any = false;
        for (auto it = sums.cbegin(); it != sums.cend() && !any; ++it)
            any = it.key().startsWith(QLatin1Char('6')) && it.value() != 0;
        // Leaves before anything is written, so the column keeps its earlier figures.
        if (!any)
            return 1;
    }
    // The provision read clears row 5051 alone and writes only the lines of 691, so the other
    // figures of the column stay. An ordinary read clears the whole column, which is why the
    // provision has to be read after it, not before.
    const std::vector<TabloSatir> lines = okunan(all, xv_bln_VrgKarsilik ? QStringLiteral("691") : QString());
    if (!okunanlariYaz(MdlQuxorOrtakRapor::gelirTablosuAdi(yil), donemKolonu(xv_lng_donem), lines, sums, false,
                       xv_bln_VrgKarsilik ? QStringLiteral("5051") : QString(), status))
        return -1;
    return 0;
}

bool Tablo_BilancoOku(const QVariant &xv_var_periodOrField, qx::DbStatus *status)
{
    QX_TRACE_ARGS("MdlMuhasebe", "Tablo_BilancoOku", gf_str_traceParam("periodOrField", xv_var_periodOrField));
    const int yil = mdlQuxorDB::puYil_int();
    // A number is taken as a period; anything else is taken as the column's name and read up to 31
    // December.
    const bool number = qx::isNumberType(xv_var_periodOrField);
    const int period = number ? xv_var_periodOrField.toInt() : 0;
    const QDate e = number ? tabloDonemSonu(yil, period) : QDate(yil, 12, 31);
    const QString column = number ? donemKolonu(period) : xv_var_periodOrField.toString();
    std::vector<TabloSatir> all;
    if (!sablonOku(true, &all, status))
        return false;
    Hareket h;
    h.where = QStringLiteral(" AND YA.[Fiş Tipi] IN ( 1, 2, 3, 4 ) AND YA.Tarih <= ?");
    h.params = {qx::dayNumber(e)};
    // The 2023 year end before its inflation adjustment.
    if (number && period == 4 && e == QDate(2023, 12, 31)) {
        // The null test is needed because NOT LIKE on a null is not true in SQL; without it every
        // line lacking this code would drop out of the sums.
        h.where += QStringLiteral(" AND ( YD.[Özel Kod 2] IS NULL OR NOT YD.[Özel Kod 2] LIKE ? )");
        h.params << QStringLiteral("%") + kEnfEtiket + QStringLiteral("%");
    }
    QHash<QString, qint64> sums;
    if (!hesapToplamlari(h, &sums, status))
        return false;
    return okunanlariYaz(MdlQuxorOrtakRapor::bilancoAdi(yil), column, okunan(all), sums, true, QString(), status);
}

bool prMenuReadAcilis(qx::DbStatus *status)
{
    const int yil = mdlQuxorDB::puYil_int();
    std::vector<TabloSatir> all;
    if (!sablonOku(true, &all, status))
        return false;
    // The voucher type alone selects the lines, so there is no date limit and no value to bind.
    Hareket h;
    h.where = QStringLiteral(" AND YA.[Fiş Tipi] = 1");
    QHash<QString, qint64> sums;
    // Storing clears the whole period 4 column of the year before, so figures read or typed there
    // earlier are replaced.
    if (!hesapToplamlari(h, &sums, status) ||
        !okunanlariYaz(MdlQuxorOrtakRapor::bilancoAdi(yil - 1), donemKolonu(4), okunan(all), sums, true, QString(), status))
        return false;
    qx::showMessage(QStringLiteral("Açılış Fişinden Değerler Atandı."));
    return true;
}

// Neither begins nor commits: it works in the caller's transaction, and Tablo_GelirHesapla rolls
// it back together with its own writes. `cn` has to be an open connection.
bool Tablo_GelirOnar(const qx::DbConnectionPtr &cn, const QString &table, const QString &column, qx::DbStatus *status)
{
    std::vector<TabloSatir> all;
    if (!sablonOku(false, &all, status))
        return false;
    QList<QVariantList> codes;
    // The three-character code alone decides, whatever the line's kind. A value stored as -250
    // under rule -1 becomes 250 here, so the formulas see it as positive.
    for (const TabloSatir &s : all)
        if (s.muhKod.size() == 3 && !s.xmlKod.isEmpty())
            codes << QVariantList{s.xmlKod};
    const QString c = qx::SqlDialect::quoteName(column);
    qx::DbStatus st;
    if (!cn->execMany(QStringLiteral("UPDATE %1 SET %2 = ABS( %2 ) WHERE XMLKod = ?").arg(qx::SqlDialect::quoteName(table), c),
                      codes, &st)) {
        tabloFail(status, st);
        return false;
    }
    return true;
}

bool Tablo_GelirHesapla(int year, int period, qx::DbStatus *status)
{
    QX_TRACE_ARGS("MdlMuhasebe", "Tablo_GelirHesapla", gf_str_traceParam("year", year), gf_str_traceParam("period", period));
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(6);
    if (!cn || !cn->isOpen())
        return tabloFail(status, QStringLiteral("Mali tablolar veritabanı açılamadı."));
    const QString table = MdlQuxorOrtakRapor::gelirTablosuAdi(year);
    if (!cn->tableExists(table))
        return tabloFail(status, QStringLiteral("%1 yılına ait gelir tablosu değerleri bulunamadı (%2 tablosu yok).")
                                     .arg(year)
                                     .arg(table));
    std::vector<TabloSatir> all;
    if (!sablonOku(false, &all, status))
        return false;
    const QString column = donemKolonu(period);
    const QString t = qx::SqlDialect::quoteName(table), c = qx::SqlDialect::quoteName(column);
    qx::DbStatus st;
    if (!cn->begin(&st)) {
        tabloFail(status, st);
        return false;
    }
    // Has to run before the values are loaded below, as the formulas work with the corrected
    // figures.
    bool ok = Tablo_GelirOnar(cn, table, column, &st);
    QHash<QString, double> values;
    QStringList order;
    if (ok) {
        QSqlQuery q;
        ok = cn->exec(QStringLiteral("SELECT XMLKod, %1 FROM %2 ORDER BY XMLKod").arg(c, t), {}, &st, qx::ErrorPolicy::Report, &q);
        while (ok && q.next()) {
            const QString code = q.value(0).toString().trimmed();
            values.insert(code, q.value(1).toDouble());
            order << code;
        }
    }
    for (const TabloSatir &s : all) {
        if (!ok)
            break;
        if (s.islem.compare(QLatin1String("Hesapla"), Qt::CaseInsensitive) != 0)
            continue;
        QString f = s.formul;
        // Puts the stored figure in place of each code in brackets, and stops as soon as no
        // bracket is left in the formula.
        for (const QString &code : order) {
            const QString ref = u'[' + code + u']';
            if (f.contains(ref, Qt::CaseInsensitive))
                f.replace(ref, yaz2(values.value(code)), Qt::CaseInsensitive);
            else if (!f.contains(u'['))
                break;
        }
        const MdlQuxorGenel::FormulSonuc r = MdlQuxorGenel::gFormulHesapla(f);
        if (!r.ok) {
            // The failure leads to the rollback below, which also undoes the sign correction and
            // the lines computed so far.
            st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("'Gelir Tablosu' şablonunun %1 satırındaki formül okunamadı: %2")
                                                       .arg(s.muhKod, r.error));
            ok = false;
            break;
        }
        const double v = kuralUygula(r.value, s.kural);
        // A template line without a row in the year's table is not stored, and its result is not
        // offered to later formulas.
        if (!values.contains(s.xmlKod))
            continue;
        // Kept for the formulas that follow. A formula naming a line further down in MUHKod order
        // gets the figure stored before this run.
        values[s.xmlKod] = v;
        ok = cn->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE XMLKod = ?").arg(t, c), {v, s.xmlKod}, &st);
    }
    if (ok)
        ok = cn->commit(&st);
    if (!ok) {
        qx::DbStatus ignored;
        cn->rollback(&ignored);
        tabloFail(status, st);
    }
    return ok;
}

namespace {

// One pass over a balance sheet's column: the account lines, then the totals
// level by level, each level one transaction.
bool bilancoGecisi(const qx::RecordSetPtr &rs, const QString &column, qx::DbStatus *status)
{
    const qx::DbConnectionPtr cn = rs->connection();
    QHash<QString, double> dict;  // "[code]" folded → value
    static const QRegularExpression rest(QStringLiteral("\\[[^\\]]*\\]"));
    // The order is essential: level 3 fills `dict` from the column, and each further level
    // computes from what the levels before it left there. Since every level commits by itself,
    // finished levels stay stored when a later one fails.
    for (const char *level : {"3", "2", "1", "0"}) {
        qx::DbStatus st;
        if (!cn->begin(&st)) {
            tabloFail(status, st);
            return false;
        }
        bool ok = true;
        for (rs->moveFirst(); ok && !rs->eof(); rs->moveNext()) {
            if (rs->value(QStringLiteral("RowStyle")).toString().trimmed() != QLatin1String(level))
                continue;
            const QString code = rs->value(QStringLiteral("XMLKod")).toString().trimmed();
            const int kural = rs->value(QStringLiteral("AfterColUpdate_Tutar")).toInt();
            double v = 0;
            if (qstrcmp(level, "3") == 0) {
                v = rs->value(column).toDouble();
                // Lines without a code or a value stay out of `dict`; a formula that names one
                // gets 0.00 through the pattern `rest`.
                if (code.isEmpty() || v == 0)
                    continue;
                v = mdlMainLibrary::gf_dbl_round(kuralUygula(v, kural), 2);
            } else {
                QString f = rs->value(QStringLiteral("Formül")).toString();
                for (auto it = dict.cbegin(); it != dict.cend(); ++it)
                    f.replace(it.key(), QString::number(it.value(), 'f', 2), Qt::CaseInsensitive);
                // With only [10] known as 150, the formula [10]+[11] has become 150.00+[11] and
                // turns into 150.00+0.00 here, so a reference without a value does not reach the
                // evaluator.
                f.replace(rest, QStringLiteral("0.00"));
                const MdlQuxorGenel::FormulSonuc r = MdlQuxorGenel::gFormulHesapla(f);
                if (!r.ok) {
                    st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("'Bilanço' şablonunun %1 satırındaki formül okunamadı: %2")
                                                               .arg(rs->value(QStringLiteral("MUHKod")).toString(), r.error));
                    ok = false;
                    break;
                }
                v = kuralUygula(mdlMainLibrary::gf_dbl_round(r.value, 2), kural);
            }
            // Entered at once, so a line of the same level that comes later in the record set can
            // use it too.
            dict.insert(u'[' + code + u']', v);
            ok = rs->setValue(column, v, &st) && rs->update(&st);
        }
        if (ok)
            ok = cn->commit(&st);
        if (!ok) {
            qx::DbStatus ignored;
            cn->rollback(&ignored);
            tabloFail(status, st);
            return false;
        }
    }
    return true;
}

}  // namespace

bool Tablo_BilancoHesapla(int previousYear, int year, int period, qx::DbStatus *status)
{
    QX_TRACE_ARGS("MdlMuhasebe", "Tablo_BilancoHesapla", gf_str_traceParam("previousYear", previousYear),
                  gf_str_traceParam("year", year), gf_str_traceParam("period", period));
    qx::RecordSetPtr prev, cur;
    if (!MdlQuxorOrtakRapor::MUH_Tablo_BilancoRS(prev, cur, previousYear, year, QString(), status))
        return false;
    const QString column = donemKolonu(period);
    // Each pass starts with an empty dictionary, so figures of different years or columns do not
    // mix. The first failure ends the sequence, and passes finished before it remain stored.
    if (previousYear != 0 && !bilancoGecisi(prev, column, status))
        return false;
    return bilancoGecisi(cur, column, status) && bilancoGecisi(cur, QStringLiteral("fld_00_enflasyonæ"), status);
}

}  // namespace MdlMuhasebe
