/*
 * Prepares the data and texts behind the trial balance, the journal book and the ledger books. The
 * journal part supplies settings, range conditions and SQL text, while the two ledger builders
 * read the vouchers, sort and total them in memory and write the result to a new work database
 * whose path they return. Voucher lines are counted only when their header has [Kontrol] set, and
 * side 0 of [BA] is debit, side 1 credit. Running balances are kept in whole kuruş and turned back
 * into amounts when a row is stored. Errors travel through an optional status argument, with an
 * empty path or false as the result.
 */
#include "muh/core/MdlMuhasebe_Defter.h"
#include "reports/data/ReportTemplates.h"

#include "common/data/DbSchema.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <algorithm>
#include <map>
#include <vector>

namespace MdlMuhasebe {

namespace {


// Callers may pass no status, so failures are reported through here rather than by writing to the
// pointer directly.
void fail(qx::DbStatus *status, const qx::DbStatus &st)
{
    if (status)
        *status = st;
}

// Fixed notation without decimals keeps the number usable as a literal inside SQL text.
QString dayText(const QDate &d) { return QString::number(qx::dayNumber(d), 'f', 0); }

QString dateText(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// `type` is a logical type name such as "TXT" or "LNG"; a `size` of 0 is used where no length is
// given.
qx::DbColumnInfo col(const QString &name, const char *type, int size = 0)
{
    qx::DbColumnInfo c;
    c.name = name;
    c.logicalType = QString::fromLatin1(type);
    c.size = size;
    return c;
}

QStringList namesOf(const std::vector<qx::DbColumnInfo> &cols)
{
    QStringList names;
    for (const auto &c : cols)
        names << c.name;
    return names;
}

struct Table
{
    // Each entry of `rows` has to list its values in the order of `cols`, because the names and
    // the values are handed to the insert separately.
    QString name;
    std::vector<qx::DbColumnInfo> cols;
    std::vector<QVariantList> rows;
};

// A new work database with the tables; its path, or "" (and no file) on an error.
QString writeWork(const std::vector<Table> &tables, qx::DbEngine engine, qx::DbStatus *status)
{
    QString path;
    // The call also fills `path`, which is needed later both for the result and for removing the
    // file.
    qx::DbConnectionPtr work = mdlDatabaseAdo::DBTempCreate(path);
    if (!work) {
        fail(status, mdlDatabaseAdo::DBLastStatus());
        return QString();
    }
    qx::DbStatus st;
    // One transaction covers all the tables. After the first failure the && chain skips the
    // remaining steps, so `st` still holds the error that stopped the work.
    bool ok = work->begin(&st);
    for (const Table &t : tables)
        ok = ok && qx::createTable(work, t.name, t.cols, &st) && MuhDb::insertRows(work, t.name, namesOf(t.cols), t.rows, &st);
    ok = ok && work->commit(&st);
    if (!ok) {
        // Nothing is open to roll back if begin() itself failed.
        if (work->depth() > 0)
            work->rollback();
        // Closed before removal, since an open database file may be locked against deletion.
        work->close();
        // the failure below is what the caller hears; the work file is a best-try removal
        (void)qx::DbConnection::remove(path, engine);
        fail(status, st);
        return QString();
    }
    work->close();
    return path;
}

// The code itself or an account under it after a ".", never 120.10 for 120.1.
QString underCondition(const QString &column, const QString &code, QVariantList *params)
{
    *params << code << code + QStringLiteral(".%");
    // The column goes into both tests and two values are pushed, so the caller has to append this
    // text at the point its parameters have reached. Code 120.1 binds "120.1" and "120.1.%":
    // 120.1.05 matches and 120.10 does not.
    return QStringLiteral("( ( %1 = ? ) OR ( %1 LIKE ? ) )").arg(column);
}

// `codes` must point to at least three strings, for [Özel Kod 1] to [Özel Kod 3]. A blank one adds
// no condition; another is bound as a LIKE pattern, so wildcards typed in it work. `alias`
// includes its dot, and the parameters follow the order of the terms.
QString patternTerms(const QString &alias, const QString *codes, QVariantList *params)
{
    QString out;
    for (int i = 0; i < 3; ++i) {
        const QString p = codes[i].trimmed();
        if (p.isEmpty())
            continue;
        out += QStringLiteral(" AND ( %1[Özel Kod %2] LIKE ? )").arg(alias).arg(i + 1);
        *params << p;
    }
    return out;
}

}  // namespace

// --- templates ---------------------------------------------------------------------------

QString muhRaporKlasoru() { return mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_muhasebe/_normal/"); }

QStringList muhRaporSablonlari(const QString &reportName, bool dmx)
{
    return reportTemplates(muhRaporKlasoru(), reportName, dmx);
}

// --- trial balance -----------------------------------------------------------------------

MizanKart mizanKartOku(const qx::DbConnectionPtr &cn, int yil)
{
    // The card starts with the calendar year, so an empty journal or a failed query still leaves a
    // usable date range.
    MizanKart k;
    k.ilkTarih = QDate(yil, 1, 1);
    k.sonTarih = QDate(yil, 12, 31);
    qx::DbRows r;
    if (cn && MuhDb::rows(cn, QStringLiteral("SELECT MIN([Hesap Kodu]), MAX([Hesap Kodu]) FROM MUH_HesapPlani"), {}, &r, nullptr) &&
        !r.rows.empty()) {
        k.ilkKod = r.rows.front().value(0).toString();
        k.sonKod = r.rows.front().value(1).toString();
    }
    if (cn && MuhDb::rows(cn, QStringLiteral("SELECT MIN([Tarih]), MAX([Tarih]) FROM MUH_YevmiyeAna"), {}, &r, nullptr) &&
        !r.rows.empty()) {
        // MIN and MAX over an empty table return one row of NULLs, so a row being there does not
        // mean there is a date.
        if (!r.rows.front().value(0).isNull())
            k.ilkTarih = qx::dateOfDayNumber(r.rows.front().value(0).toDouble());
        if (!r.rows.front().value(1).isNull())
            k.sonTarih = qx::dateOfDayNumber(r.rows.front().value(1).toDouble());
    }
    return k;
}

// A month outside 1 to 12 means the whole year. Otherwise the last day is found by stepping one
// month on and one day back, which takes care of leap years: month 2 of 2024 gives 01.02.2024 to
// 29.02.2024.
std::pair<QDate, QDate> mizanAyAraligi(int ay, int yil)
{
    if (ay < 1 || ay > 12)
        return {QDate(yil, 1, 1), QDate(yil, 12, 31)};
    const QDate first(yil, ay, 1);
    return {first, ay == 12 ? QDate(yil, 12, 31) : first.addMonths(1).addDays(-1)};
}

// The dmx form is plain text with two-digit years; the other one carries <b> markup and needs a
// target that renders it.
QString MizanAck_Hazirla(const MizanKart &kart, bool dmx)
{
    QString t;
    if (dmx)
        t = QStringLiteral("MİZAN\n(%1-%2)\n")
                .arg(kart.ilkTarih.toString(QStringLiteral("dd.MM.yy")), kart.sonTarih.toString(QStringLiteral("dd.MM.yy")));
    else
        t = QStringLiteral("( <b>%1</b> - <b>%2</b> ) Tarihleri Arası <b>M İ Z A N</b>\n")
                .arg(dateText(kart.ilkTarih), dateText(kart.sonTarih));
    t += QStringLiteral(" ( FİŞ : ");
    // The dash belongs to the optional word, so no stray separator is left when it is missing.
    // With both options the list reads AÇILIŞ-TAHSİL-TEDİYE-MAHSUP-KAPANIŞ.
    if (kart.acilis)
        t += QStringLiteral("AÇILIŞ-");
    t += QStringLiteral("TAHSİL-TEDİYE-MAHSUP");
    if (kart.kapanis)
        t += QStringLiteral("-KAPANIŞ");
    t += QStringLiteral(" ) \n");
    if (kart.bakiyesiz)
        t += QStringLiteral("( BAKİYESİZ FİŞLER DAHİL )");
    return t;
}

// Gives the width, in characters, of the longest code in the RPR_Mizan table of the work database,
// or 0 if it can't be read or is empty. With `seviye` each dot adds room for indentation:
// 120.01.001 has 10 characters and 2 dots, which makes 12 for dmx and 20 otherwise.
int mizanKodGenisligi(const qx::DbConnectionPtr &work, bool seviye, bool dmx)
{
    qx::DbRows r;
    if (!work || !MuhDb::rows(work, QStringLiteral("SELECT [Hesap Kodu] FROM [RPR_Mizan]"), {}, &r, nullptr))
        return 0;
    const int k = dmx ? 1 : 5;
    int w = 0;
    for (const auto &row : r.rows) {
        const QString code = row.value(0).toString();
        w = std::max(w, int(code.size()) + (seviye ? k * int(code.count(u'.')) : 0));
    }
    return w;
}

// The depth is the number of dots in the code: 120 is not indented, 120.01 gets three spaces and
// 120.01.001 six.
QString mizanSeviyeli(const QString &text, const QString &code)
{
    return QString(3 * code.count(u'.'), u' ') + text;
}

// --- journal book ----------------------------------------------------------------------------

namespace {

// Reading and writing share this section name; changing it would cut the card off from the
// settings already stored.
const char *kYev = "YEVMIYE_RAPOR";

// The keys hold non-ASCII letters and are therefore decoded as UTF-8, while the section name is
// plain ASCII. `def` is what the read falls back on.
QVariant yevPrm(const char *key, const QVariant &def)
{
    return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QString::fromLatin1(kYev), QString::fromUtf8(key),
                                   MdlQuxorGenel::PrmTaxpayerYear, def);
}

// Flags are stored as 0 or 1, and the default is passed in the same form.
bool yevBool(const char *key, bool def) { return yevPrm(key, def ? 1 : 0).toInt() != 0; }

}  // namespace

YevmiyeKart yevmiyeKartOku(const qx::DbConnectionPtr &cn)
{
    YevmiyeKart k;
    k.araHesap = yevBool("Ara Hesap", true);
    k.muavinHesap = yevBool("Muavin Hesap", true);
    // Merging depends on the subsidiary accounts being shown. With those off the stored flag is
    // not even read, and saving the card then stores 0 for it.
    k.birlestirilmis = k.muavinHesap && yevBool("Birleştirilmiş", false);
    k.hkodBirlestir = yevPrm("HKod Birleştir", 0).toInt() != 0 ? 1 : 0;
    k.tekrarla = yevBool("HKod Tekrarla", true);
    k.araToplam = yevBool("Ara Toplam", false);
    k.aylik = yevBool("Aylık", false);
    const QString ack = yevPrm("Str Açıklama", QStringLiteral("1 No Ack")).toString().trimmed();
    // A stored blank counts as no choice, so the card does not leave here with an empty
    // description.
    k.aciklama = ack.isEmpty() ? QStringLiteral("1 No Ack") : ack;

    // The range is settled in three steps, later ones winning: the calendar year, the period's own
    // limits where they are not 0, then the first and last voucher dates in the journal.
    const MdlQuxorGenel::MinMaxDateRecord &p = MdlQuxorGenel::MinMaxDate();
    k.ilkTarih = p.minDate ? qx::dateOfDayNumber(p.minDate) : QDate(mdlQuxorDB::puYil_int(), 1, 1);
    k.sonTarih = p.maxDate ? qx::dateOfDayNumber(p.maxDate) : QDate(mdlQuxorDB::puYil_int(), 12, 31);
    qx::DbRows r;
    if (cn && MuhDb::rows(cn,
                          QStringLiteral("SELECT MIN([Tarih]), MAX([Tarih]), MIN([Yevmiye No]), MAX([Yevmiye No]) "
                                         "FROM MUH_YevmiyeAna"),
                          {}, &r, nullptr) &&
        !r.rows.empty()) {
        const auto &row = r.rows.front();
        if (!row.value(0).isNull())
            k.ilkTarih = qx::dateOfDayNumber(row.value(0).toDouble());
        if (!row.value(1).isNull())
            k.sonTarih = qx::dateOfDayNumber(row.value(1).toDouble());
        // On an empty journal both values are NULL and convert to 0, so the number range becomes 0
        // to 0.
        k.ilkNo = row.value(2).toLongLong();
        k.sonNo = row.value(3).toLongLong();
    }
    return k;
}

// The date and number ranges are not stored; yevmiyeKartOku takes them anew from the period and
// the journal.
void yevmiyeKartYaz(const YevmiyeKart &k)
{
    const auto put = [](const char *key, const QVariant &v) {
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QString::fromLatin1(kYev), QString::fromUtf8(key),
                                MdlQuxorGenel::PrmTaxpayerYear, v);
    };
    put("Ara Hesap", k.araHesap ? 1 : 0);
    put("Muavin Hesap", k.muavinHesap ? 1 : 0);
    put("Birleştirilmiş", k.birlestirilmis ? 1 : 0);
    put("HKod Birleştir", k.hkodBirlestir != 0 ? 1 : 0);
    put("HKod Tekrarla", k.tekrarla ? 1 : 0);
    put("Ara Toplam", k.araToplam ? 1 : 0);
    put("Aylık", k.aylik ? 1 : 0);
    put("Str Açıklama", k.aciklama);
}

// The text starts with AND and ends with a space, so it has to follow an existing condition in a
// statement that calls the voucher header YA. Both ends are included. The values are numbers
// formatted here, which is why they are written in place instead of bound.
QString yevmiyeAralikKosulu(const YevmiyeKart &k)
{
    if (k.tarihAraligi)
        return QStringLiteral("AND ( YA.[Tarih] BETWEEN %1 AND %2 ) ").arg(dayText(k.ilkTarih), dayText(k.sonTarih));
    return QStringLiteral("AND ( YA.[Yevmiye No] BETWEEN %1 AND %2 ) ").arg(k.ilkNo).arg(k.sonNo);
}

// Returns an invalid date if the number is not in use, because MIN over no rows is NULL. Where
// vouchers share a number the earliest date counts.
QDate puYevNoTarih_dat(const qx::DbConnectionPtr &cn, qint64 yevNo)
{
    QVariant v;
    if (!cn || !MuhDb::scalar(cn, QStringLiteral("SELECT MIN([Tarih]) FROM [MUH_YevmiyeAna] WHERE ( [Yevmiye No] = ? )"),
                              {yevNo}, &v, nullptr) ||
        !v.isValid() || v.isNull())
        return QDate();
    return qx::dateOfDayNumber(v.toDouble());
}

// Sums what was posted before the card's range. `borc` and `alacak` must not be null; they are
// zeroed first, so a failed query leaves them at 0.
bool GetDevirTutar(const qx::DbConnectionPtr &cn, const YevmiyeKart &k, double *borc, double *alacak,
                   qx::DbStatus *status)
{
    *borc = *alacak = 0;
    // The strict "<" meets the inclusive BETWEEN of yevmiyeAralikKosulu without overlap: with
    // ilkNo 51, voucher 50 is carried forward and 51 belongs to the report.
    const QString before = k.tarihAraligi ? QStringLiteral("AND ( YA.[Tarih] < %1 ) ").arg(dayText(k.ilkTarih))
                                          : QStringLiteral("AND ( YA.[Yevmiye No] < %1 ) ").arg(k.ilkNo);
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT %1, %2 "
                                    "FROM [MUH_YevmiyeAna] AS YA, [MUH_YevmiyeDetay] AS YD ")
                             .arg(MuhDb::sideSum(QStringLiteral("YD.[BA]"), QStringLiteral("YD.[Tutar]"), 0),
                                  MuhDb::sideSum(QStringLiteral("YD.[BA]"), QStringLiteral("YD.[Tutar]"), 1)) +
                         QStringLiteral(
                                    "WHERE ( YA.[Kontrol] = True ) AND ( YA.[RowID] = YD.[YevmiyeRowID] ) ") + before,
                     {}, &r, &st)) {
        fail(status, st);
        return false;
    }
    if (!r.rows.empty()) {
        *borc = r.rows.front().value(0).toDouble();
        *alacak = r.rows.front().value(1).toDouble();
    }
    return true;
}

// `orderTail` must name at least one column, since it follows a comma in the ORDER BY. The extra
// amount columns are filled for YD_Tip 1 rows and are 0 otherwise, so their totals stay the same
// whether or not kinds 2 and 3 are listed beside them.
QString yevmiyeRaporSql(const YevmiyeKart &k, const QString &table, const QString &orderTail)
{
    // Kind 1 is always in the list, so IN never gets an empty one.
    QString kinds = QStringLiteral("1");
    if (k.araHesap)
        kinds += QStringLiteral(", 2");
    if (k.muavinHesap)
        kinds += QStringLiteral(", 3");
    return QStringLiteral("SELECT *, IIF( YD_Tip = 1, IIF( YD_BA = 0, YD_Tutar, 0 ), 0 ) AS ANA_TutarB, "
                          "IIF( YD_Tip = 1, IIF( YD_BA = 1, YD_Tutar, 0 ), 0 ) AS ANA_TutarA FROM %1 "
                          "WHERE ( YD_Tip IN ( %2 ) ) ORDER BY YA_YevNo, YD_BA, YD_HKodu, %3")
        .arg(table, kinds, orderTail.trimmed());
}

// Stores the date in the database and in the period record held in memory. The UPDATE has no
// WHERE, so it applies to each row of MUH_Firma.
bool resmiDokumTarihiYaz(const qx::DbConnectionPtr &cn, const QDate &date, qx::DbStatus *status)
{
    qx::DbStatus st;
    const double dn = qx::dayNumber(date);
    if (!cn || !cn->begin(&st)) {
        // Without a connection no call has filled `st`, so the status is made here.
        fail(status, cn ? st : qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")));
        return false;
    }
    if (!MuhDb::exec(cn, QStringLiteral("UPDATE [MUH_Firma] SET [Resmi Döküm Tarihi] = ?"), {dn}, &st) || !cn->commit(&st)) {
        // The chain can break at the update or at the commit; the depth tells whether a
        // transaction is still there to undo.
        if (cn->depth() > 0)
            cn->rollback();
        fail(status, st);
        return false;
    }
    // Changed only after the commit, so the record in memory does not run ahead of the database.
    MdlQuxorGenel::MinMaxDate().officialDate = qint32(dn);
    return true;
}

// --- general and subsidiary ledger books -------------------------------------------------------

QString devredenMetni(const QDate &ilkTarih) { return dateText(ilkTarih) + QStringLiteral(" tarihinden önce devreden"); }

// Builds the data of the general ledger (`mod` KebirDefteri) or of the subsidiary ledger and
// returns the path of its work database. Lines up to `d2` are read once and split at `d1` into
// amounts carried forward and lines of the period; both become report rows, which are sorted,
// given a running balance and written with a second table of group totals. `ana` matters for the
// general ledger alone, where it folds the lines of a voucher into one row per main account.
QString prReportTempFile_str(const qx::DbConnectionPtr &cn, int mod, const QDate &d1, const QDate &d2,
                             const QString &ilkKod, const QString &sonKod, bool ana, qx::DbStatus *status)
{
    if (!cn || !cn->isOpen()) {
        fail(status, qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")));
        return QString();
    }
    qx::DbStatus st;
    qx::DbRows chartRows, lines;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani"), {}, &chartRows, &st)) {
        fail(status, st);
        return QString();
    }
    // Supplies the account names and also decides, further down, which lines are taken at all.
    QHash<QString, QString> chart;
    for (const auto &c : chartRows.rows)
        chart.insert(c.value(0).toString(), c.value(1).toString());

    // There is no lower date limit, because the lines before `d1` make up the amount carried
    // forward. The date is the first parameter, as its "?" comes first in the text.
    QVariantList params{qx::dayNumber(d2)};
    QString where = QStringLiteral("WHERE ( YA.[RowID] = YD.[YevmiyeRowID] ) AND ( YA.[Kontrol] = True ) AND ( YA.[Tarih] <= ? ) ");
    if (mod == KebirDefteri) {
        where += QStringLiteral("AND ( LEFT( YD.[Hesap Kodu], 3 ) BETWEEN ? AND ? ) ");
        // Only the first three characters count, so a range from 120.01 to 153.02 takes the main
        // accounts 120 to 153 in full.
        params << ilkKod.left(3) << sonKod.left(3);
    } else {
        where += QStringLiteral("AND ") + underCondition(QStringLiteral("YD.[Hesap Kodu]"), ilkKod.trimmed(), &params) + u' ';
    }
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT YA.[Yevmiye No], YA.[Tarih], YA.[Açıklama], YD.[Hesap Kodu], YD.[Evrak No], "
                                    "YD.[Açıklama], YD.[BA], YD.[Tutar], YA.[RowID], YD.[RowID] "
                                    "FROM MUH_YevmiyeAna AS YA, MUH_YevmiyeDetay AS YD ") + where,
                     params, &lines, &st)) {
        fail(status, st);
        return QString();
    }

    struct L
    {
        qint64 yevNo;
        double tarih;
        QString yaAck, ana, code, evrNo, ack;
        double borc, alacak;
        qint64 yaId, ydId;
    };
    // A line dated exactly `d1` belongs to the period; carrying forward needs an earlier date.
    const double first = qx::dayNumber(d1);
    std::vector<L> period;
    // Carried forward per group key: debit, credit, in whole kuruş (sums of
    // doubles drift; a book of trillions must still add up to the kuruş).
    std::map<QString, std::pair<qint64, qint64>> carry;
    for (const auto &r : lines.rows) {
        L l;
        l.code = r.value(3).toString();
        l.ana = l.code.left(3);
        // A line counts only if both its own code and its three-character main code are in the
        // chart. Others are left out of the carried amounts as well as the period.
        if (!chart.contains(l.ana) || !chart.contains(l.code))
            continue;
        l.yevNo = r.value(0).toLongLong();
        l.tarih = r.value(1).toDouble();
        l.yaAck = r.value(2).toString();
        l.evrNo = r.value(4).toString();
        l.ack = r.value(5).toString();
        const double t = r.value(7).toDouble();
        // One side takes the amount and the other stays 0, so the two can be summed independently.
        l.borc = r.value(6).toInt() == 0 ? t : 0;
        l.alacak = r.value(6).toInt() == 1 ? t : 0;
        l.yaId = r.value(8).toLongLong();
        l.ydId = r.value(9).toLongLong();
        if (l.tarih < first) {
            // The grouping has to be the one used for the running balance below: main account in
            // the general ledger, full code in the subsidiary one. Otherwise a carried amount
            // would open the wrong group.
            auto &c = carry[mod == KebirDefteri ? l.ana : l.code];
            c.first += qx::kurus(l.borc);
            c.second += qx::kurus(l.alacak);
            continue;
        }
        period.push_back(std::move(l));
    }

    // Each report row: sort key, then the values.
    struct R
    {
        // The keys exist for sorting and grouping and are not written themselves. `v` holds the
        // leading columns in table order; the amounts, the balance and the order number are added
        // after sorting.
        QString key1, key2;
        bool carried;
        qint64 yevNo;
        QString key3;
        qint64 tie;
        QVariantList v;
        qint64 borc, alacak;  // kuruş
    };
    std::vector<R> rows;
    const QString devir = devredenMetni(d1);
    // A carried row belongs to no voucher, so its number and date are stored as NULL.
    const QVariant none;
    if (mod == KebirDefteri) {
        // An account with earlier postings gets its row here even if nothing was posted in the
        // period, so its balance still shows in the book.
        for (const auto &[main, c] : carry)
            rows.push_back({main, QString(), true, 0, QString(), 0,
                            {none, none, ana ? QStringLiteral("Devreden Toplam") : QString(), main, chart.value(main),
                             QString(), ana ? QString() : devir},
                            c.first, c.second});
        if (ana) {
            // Holds the position of each row already made, not a pointer to it, because `rows` may
            // move its elements as it grows. A voucher with debits of 100 on 120.01 and 50 on
            // 120.02 ends as a single 120 row with a debit of 150.
            std::map<std::tuple<QString, qint64, qint64>, size_t> at;
            for (const L &l : period) {
                const auto key = std::make_tuple(l.ana, l.yevNo, l.yaId);
                const auto it = at.find(key);
                if (it != at.end()) {
                    rows[it->second].borc += qx::kurus(l.borc);
                    rows[it->second].alacak += qx::kurus(l.alacak);
                    continue;
                }
                // The position is taken before the push, so it is the index the new row is about
                // to get; carried rows ahead of it are counted in.
                at.emplace(key, rows.size());
                rows.push_back({l.ana, QString(), false, l.yevNo, QString(), l.yaId,
                                {l.yevNo, qx::dateOfDayNumber(l.tarih), l.yaAck, l.ana, chart.value(l.ana), QString(), QString()},
                                qx::kurus(l.borc), qx::kurus(l.alacak)});
            }
        } else {
            // Here each line keeps its own row; lines of one voucher number are ordered by account
            // code and then by line id.
            for (const L &l : period)
                rows.push_back({l.ana, QString(), false, l.yevNo, l.code, l.ydId,
                                {l.yevNo, qx::dateOfDayNumber(l.tarih), l.yaAck, l.ana, chart.value(l.ana), l.code, chart.value(l.code)},
                                qx::kurus(l.borc), qx::kurus(l.alacak)});
        }
    } else {
        // The balance runs per full code here, so carried amounts are listed per code too, with
        // the main account alongside.
        for (const auto &[code, c] : carry)
            rows.push_back({code.left(3), code, true, 0, QString(), 0,
                            {none, none, QString(), code.left(3), chart.value(code.left(3)), code, chart.value(code),
                             QString(), devir},
                            c.first, c.second});
        // The line's description is the third key, so within one account and voucher number the
        // rows are ordered by it before the line id decides.
        for (const L &l : period)
            rows.push_back({l.ana, l.code, false, l.yevNo, l.ack, l.ydId,
                            {l.yevNo, qx::dateOfDayNumber(l.tarih), l.yaAck, l.ana, chart.value(l.ana), l.code,
                             chart.value(l.code), l.evrNo, l.ack},
                            qx::kurus(l.borc), qx::kurus(l.alacak)});
    }
    // Rows of a group must end up side by side, as the loop below starts a new balance whenever
    // the key changes. The carried row comes first in its group so that the balance starts from
    // it. The id at the end gives rows with equal keys a fixed order.
    std::stable_sort(rows.begin(), rows.end(), [](const R &a, const R &b) {
        if (a.key1 != b.key1)
            return a.key1 < b.key1;
        if (a.key2 != b.key2)
            return a.key2 < b.key2;
        if (a.carried != b.carried)
            return a.carried;
        if (a.yevNo != b.yevNo)
            return a.yevNo < b.yevNo;
        if (a.key3 != b.key3)
            return a.key3 < b.key3;
        return a.tie < b.tie;
    });

    // Running balance per group key, and the group totals.
    const QString groupCol = mod == KebirDefteri ? QStringLiteral("fld_str_hKodAnaæ") : QStringLiteral("fld_str_hKodæ");
    std::vector<QVariantList> groups;
    QString key;
    qint64 run = 0, gb = 0, ga = 0;
    // Tells "no group yet" from a group whose key is an empty string.
    bool open = false;
    qint64 order = 0;
    std::vector<QVariantList> out;
    out.reserve(rows.size());
    for (R &r : rows) {
        const QString k = mod == KebirDefteri ? r.key1 : r.key2;
        if (!open || k != key) {
            // A group's totals are complete only when the next key appears; the last group is
            // added after the loop.
            if (open)
                groups.push_back({key, qx::fromKurus(gb), qx::fromKurus(ga)});
            key = k;
            run = gb = ga = 0;
            open = true;
        }
        // A debit balance is positive and a credit balance negative. With 500 debit and 200 credit
        // carried forward the balance opens at 300, and a credit of 100 brings it to 200.
        run += r.borc - r.alacak;
        // Carried rows pass through here too, so the group totals include the amounts from before
        // the period.
        gb += r.borc;
        ga += r.alacak;
        QVariantList v = r.v;
        // The order of these four values is that of the last four columns. The row number starts
        // at 1 and runs on across groups.
        v << qx::fromKurus(r.borc) << qx::fromKurus(r.alacak) << qx::fromKurus(run) << ++order;
        out.push_back(std::move(v));
    }
    if (open)
        groups.push_back({key, qx::fromKurus(gb), qx::fromKurus(ga)});

    // The columns must match the value lists built above one for one. A new column needs its value
    // at the same place in the carried rows and the period rows.
    std::vector<qx::DbColumnInfo> cols = {col(QStringLiteral("fld_lng_yevNoæ"), "LNG"),
                                          col(QStringLiteral("fld_dat_tarihæ"), "DATE"),
                                          col(QStringLiteral("fld_str_yaAciklamaæ"), "TXT", 255),
                                          col(QStringLiteral("fld_str_hKodAnaæ"), "TXT", 25),
                                          col(QStringLiteral("fld_str_hAdiAnaæ"), "TXT", 100),
                                          col(QStringLiteral("fld_str_hKodæ"), "TXT", 25),
                                          col(QStringLiteral("fld_str_hAdiæ"), "TXT", 100)};
    if (mod != KebirDefteri) {
        // These two sit between the account name and the amounts, where the subsidiary rows hold
        // the document number and the description.
        cols.push_back(col(QStringLiteral("fld_str_evrakNoæ"), "TXT", 255));
        cols.push_back(col(QStringLiteral("fld_str_evrakAciklamaæ"), "TXT", 255));
    }
    for (const char *c : {"fld_dbl_borcæ", "fld_dbl_alacakæ", "fld_dbl_runTotalæ"})
        cols.push_back(col(QString::fromUtf8(c), "DBL"));
    // The order the rows were made in, which the templates print by.
    cols.push_back(col(QStringLiteral("fld_lng_siraæ"), "LNG"));
    // The key column has the same name as in the row table, so totals and rows can be matched by
    // it.
    const std::vector<qx::DbColumnInfo> groupCols = {col(groupCol, "TXT", 25), col(QStringLiteral("fld_dbl_borcæ"), "DBL"),
                                                     col(QStringLiteral("fld_dbl_alacakæ"), "DBL")};
    const QString base = mod == KebirDefteri ? QStringLiteral("tbl_kebir") : QStringLiteral("tbl_muavin");
    return writeWork({{base + QStringLiteral("æ"), cols, out}, {base + QStringLiteral("Groupæ"), groupCols, groups}}, cn->engine(),
                     status);
}

// --- subsidiary ledger of one account ------------------------------------------------------------

QString muavinRaporVerisi(const qx::DbConnectionPtr &cn, const QString &hesapKodu, const QString &ilkTarih,
                          const QString &sonTarih, int yil, long bits, const MdlQuxorOrtakRapor::MizanOzelKod &ok,
                          bool *found, qx::DbStatus *status)
{
    // `found` turns true once the code names an account or has accounts under it. An empty path
    // with `found` true therefore means that reading the lines or writing the file failed.
    if (found)
        *found = false;
    if (!cn || !cn->isOpen()) {
        fail(status, qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")));
        return QString();
    }
    // Wildcards are taken out because the code is compared exactly and underCondition adds its own
    // pattern: "120%" is looked up as 120.
    QString code = hesapKodu;
    code.remove(u'%').remove(u'*');
    code = code.trimmed();
    qx::DbStatus st;
    qx::DbRows acc;
    if (code.isEmpty() ||
        !MuhDb::rows(cn, QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {code}, &acc, &st))
        return QString();
    QVariant under;
    if (acc.rows.empty()) {
        // A code of no account of its own still names the accounts under it.
        QVariantList p;
        if (!MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE ") +
                                   underCondition(QStringLiteral("[Hesap Kodu]"), code, &p),
                           p, &under, &st) ||
            under.toLongLong() == 0)
            return QString();
    }
    if (found)
        *found = true;
    // A subsidiary account is matched by its exact code. A parent account, or a code missing from
    // the chart, takes the lines of the accounts under it as well.
    const bool detail = !acc.rows.empty() && acc.rows.front().value(0).toInt() != 0;
    // A blank date stands for the edge of the year: 1 January for the start, 31 December when
    // `last` is set.
    const auto day = [&](const QString &t, bool last) {
        const QString s = t.trimmed();
        const QDate d = s.isEmpty() ? QDate(yil, last ? 12 : 1, last ? 31 : 1) : mdlMainLibrary::gf_dat_toDate(s);
        return qx::dayNumber(d);
    };
    // From here on each condition and its values are added in the same order, since the "?" marks
    // are bound by position.
    QVariantList params{day(ilkTarih, false), day(sonTarih, true)};
    QString where = QStringLiteral("WHERE ( YA.[RowID] = YD.[YevmiyeRowID] ) AND ( YD.[Hesap Kodu] = HS.[Hesap Kodu] ) "
                                   "AND ( YA.[Kontrol] = True ) AND ( YA.[Tarih] BETWEEN ? AND ? ) AND ");
    if (detail) {
        where += QStringLiteral("( YD.[Hesap Kodu] = ? )");
        params << code;
    } else {
        where += underCondition(QStringLiteral("YD.[Hesap Kodu]"), code, &params);
    }
    // Bit 1 selects voucher type 1, bit 2 the types 2 to 4 and bit 4 type 5, so `bits` 5 gives IN
    // ( 1, 5 ). With none of them set there is no type condition and vouchers of any type are
    // taken.
    QStringList types;
    if (bits & 1)
        types << QStringLiteral("1");
    if (bits & 2)
        types << QStringLiteral("2") << QStringLiteral("3") << QStringLiteral("4");
    if (bits & 4)
        types << QStringLiteral("5");
    if (!types.isEmpty())
        where += QStringLiteral(" AND ( YA.[Fiş Tipi] IN ( %1 ) )").arg(types.join(QStringLiteral(", ")));
    where += patternTerms(QStringLiteral("HS."), ok.hesap, &params);
    where += patternTerms(QStringLiteral("YA."), ok.fis, &params);
    where += patternTerms(QStringLiteral("YD."), ok.satir, &params);
    qx::DbRows lines;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT YD.[Hesap Kodu], HS.[Hesap Adı], YA.[Tarih], YA.[Fiş Tipi], YA.[RowID], YD.[BA], "
                                    "YD.[Evrak No], YA.[Yevmiye No], YA.[Açıklama], YD.[Açıklama], YD.[Tutar], YD.[RowID] "
                                    "FROM MUH_YevmiyeAna AS YA, MUH_YevmiyeDetay AS YD, MUH_HesapPlani AS HS ") + where,
                     params, &lines, &st)) {
        fail(status, st);
        return QString();
    }
    // Type name and sort position by type id. The table comes from another database and is
    // optional: if it can't be read the report is still made.
    QHash<qint64, std::pair<QString, qint64>> types_;
    if (const qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3)) {
        qx::DbRows t;
        if (MuhDb::rows(defs, QStringLiteral("SELECT [RowID], [Adı], [Sıralama] FROM [MUH_FisTipi]"), {}, &t, nullptr))
            for (const auto &r : t.rows)
                types_.insert(r.value(0).toLongLong(), {r.value(1).toString(), r.value(2).toLongLong()});
    }
    struct M
    {
        // The fields before `v` repeat some of its values in typed form, so that sorting does not
        // have to compare variants.
        QString code;
        double tarih;
        qint64 sira, yaId;
        int ba;
        QString evrNo;
        qint64 ydId;
        QVariantList v;
    };
    std::vector<M> rows;
    for (const auto &r : lines.rows) {
        // A type without a definition gets an empty name and sorts by its own id.
        const auto t = types_.value(r.value(3).toLongLong(), {QString(), r.value(3).toLongLong()});
        const double amount = r.value(10).toDouble();
        const int ba = r.value(5).toInt();
        // The debit and credit amounts are items 11 and 12 of the value list, and the balance loop
        // reads them by these positions. Putting a value in front of them means changing those
        // indexes too.
        rows.push_back({r.value(0).toString(), r.value(2).toDouble(), t.second, r.value(4).toLongLong(), ba,
                        r.value(6).toString(), r.value(11).toLongLong(),
                        {r.value(0), r.value(1), qx::dateOfDayNumber(r.value(2).toDouble()), t.second, r.value(4), ba,
                         r.value(6), r.value(7), t.first, r.value(8), r.value(9), ba == 0 ? amount : 0.0,
                         ba == 1 ? amount : 0.0}});
    }
    // Ordering by account first keeps the lines of each balance together. Within a day the type's
    // sort position decides, then the voucher, and debit lines come before credit lines.
    std::stable_sort(rows.begin(), rows.end(), [](const M &a, const M &b) {
        return std::tie(a.code, a.tarih, a.sira, a.yaId, a.ba, a.evrNo, a.ydId) <
               std::tie(b.code, b.tarih, b.sira, b.yaId, b.ba, b.evrNo, b.ydId);
    });
    std::vector<QVariantList> out;
    out.reserve(rows.size());
    QString key;
    qint64 run = 0;  // kuruş
    for (size_t i = 0; i < rows.size(); ++i) {
        // The balance starts again at 0 for each account. Nothing is carried forward here, as
        // lines before the first date are not read.
        if (i == 0 || rows[i].code != key) {
            key = rows[i].code;
            run = 0;
        }
        // Summed in whole kuruş so that rounding errors do not build up: a debit of 100.10 and a
        // credit of 40.05 give 10010 - 4005 = 6005, stored as 60.05.
        run += qx::kurus(rows[i].v[11].toDouble()) - qx::kurus(rows[i].v[12].toDouble());
        // The balance becomes item 13, matching the last column below.
        rows[i].v << qx::fromKurus(run);
        out.push_back(std::move(rows[i].v));
    }
    // In the order of the value lists above, with the balance added at the end.
    const std::vector<qx::DbColumnInfo> cols = {
        col(QStringLiteral("Hesap Kodu"), "TXT", 25),  col(QStringLiteral("Hesap Adı"), "TXT", 100),
        col(QStringLiteral("YATarih"), "DATE"),        col(QStringLiteral("Sıralama"), "LNG"),
        col(QStringLiteral("RowId"), "LNG"),           col(QStringLiteral("BA"), "INT"),
        col(QStringLiteral("Evrak No"), "TXT", 255),   col(QStringLiteral("Yevmiye No"), "LNG"),
        col(QStringLiteral("Fiş Tipi"), "TXT", 50),    col(QStringLiteral("Fiş Açıklama"), "TXT", 255),
        col(QStringLiteral("Açıklama"), "TXT", 255),   col(QStringLiteral("Borç"), "DBL"),
        col(QStringLiteral("Alacak"), "DBL"),          col(QStringLiteral("Bakiye"), "DBL")};
    // If no line matched, the table is still created, without rows, and the path is returned.
    return writeWork({{QStringLiteral("RPR_Muavin"), cols, out}}, cn->engine(), status);
}

}  // namespace MdlMuhasebe
