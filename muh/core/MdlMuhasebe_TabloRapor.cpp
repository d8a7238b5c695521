/*
 * Builds a temporary database with the rows of a printed balance sheet or income statement, and
 * lists and stores statement values typed in by hand. For a report the statements are first
 * recomputed by the functions of MdlMuhasebe_Tablo; the record sets of both years are then merged
 * by XMLKod, filtered, sorted and written into RPR_ tables. The tabloManuel functions work on the
 * same period columns, so a typed value reaches the totals at the next computation. The last
 * functions give the debit and credit of accounts up to a day.
 */
#include "muh/core/MdlMuhasebe_TabloRapor.h"

#include "common/data/DbSchema.h"
#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "muh/core/MuhDb.h"
#include "reports/data/MdlQuxorOrtakRapor_Tablo.h"

#include <QtCore/QHash>

#include <cmath>
#include <vector>

namespace MdlMuhasebe {

namespace {

// Returns false so that a function can give its reason and leave in one statement. Functions that
// return a path add an empty string after a comma, which then becomes the result.
bool trFail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

double trR2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

// The size is given for text columns; numbers and memos keep 0.
qx::DbColumnInfo trColumn(const QString &name, const char *type, int size = 0)
{
    qx::DbColumnInfo c;
    c.name = name;
    c.logicalType = QString::fromUtf8(type);
    c.size = size;
    return c;
}

// One printed line of a statement: both years' values of the period, and the
// 2023 year end after adjustment.
struct TrSatir
{
    // These texts come from the first record set that holds the code; `ap` stays empty for an
    // income statement.
    QString rowStyle, muhKod, aciklama, ap;
    // Filled by trOku with `which` 0, 1 and 2 in this order. A value stays 0 when its record set
    // lacks the line.
    double onceki = 0, cari = 0, enf = 0;
};

// The lines of a record set of the statement's values, by XMLKod.
void trOku(const qx::RecordSetPtr &rs, const QString &column, bool bilanco, QHash<QString, TrSatir> *lines,
           QStringList *order, int which)
{
    if (!rs)
        return;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString code = rs->value(QStringLiteral("XMLKod")).toString().trimmed();
        auto it = lines->find(code);
        // The first record set to name a code fixes the line's texts and its place in `order`,
        // which is needed because the hash keeps no order. Codes found only in a later set go to
        // the end.
        if (it == lines->end()) {
            TrSatir s;
            s.rowStyle = rs->value(QStringLiteral("RowStyle")).toString().trimmed();
            s.muhKod = rs->value(QStringLiteral("MUHKod")).toString().trimmed();
            s.aciklama = rs->value(QStringLiteral("Açıklama")).toString();
            if (bilanco)
                s.ap = rs->value(QStringLiteral("AP")).toString().trimmed();
            it = lines->insert(code, s);
            order->append(code);
        }
        // Values are added, not assigned, so rows of one set that share an XMLKod print as a
        // single line: 100 and 50 give 150.
        const double v = rs->value(column).toDouble();
        if (which == 0)
            it->onceki += v;
        else if (which == 1)
            it->cari += v;
        else
            it->enf += v;
    }
}

// Creates and fills one table inside the caller's transaction. `cols`, `names` and the values of a
// row correspond by position, so a new column has to be added to all three at the same place.
bool trTabloYaz(const qx::DbConnectionPtr &work, const QString &table, bool bilanco, const std::vector<const TrSatir *> &rows,
                qx::DbStatus *st)
{
    std::vector<qx::DbColumnInfo> cols = {trColumn(QStringLiteral("Sira"), "INT"), trColumn(QStringLiteral("RowStyle"), "TXT", 20),
                                          trColumn(QStringLiteral("MUHKod"), "TXT", 20),
                                          trColumn(QStringLiteral("Açıklama"), "TXT", 255),
                                          trColumn(QStringLiteral("Önceki Dönem"), "DBL"),
                                          trColumn(QStringLiteral("Cari Dönem"), "DBL")};
    QStringList names = {QStringLiteral("Sira"),         QStringLiteral("RowStyle"),   QStringLiteral("MUHKod"),
                         QStringLiteral("Açıklama"),     QStringLiteral("Önceki Dönem"), QStringLiteral("Cari Dönem")};
    if (bilanco) {
        cols.push_back(trColumn(QStringLiteral("AP"), "TXT", 1));
        cols.push_back(trColumn(QStringLiteral("Enf2023Extra"), "DBL"));
        cols.push_back(trColumn(QStringLiteral("LeftSpace"), "TXT", 20));
        names << QStringLiteral("AP") << QStringLiteral("Enf2023Extra") << QStringLiteral("LeftSpace");
    }
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    int n = 0;
    for (const TrSatir *s : rows) {
        // Sira counts from 1 in the order of `rows`, which carries the caller's sorting into the
        // table.
        QVariantList v = {++n, s->rowStyle, s->muhKod, s->aciklama, trR2(s->onceki), trR2(s->cari)};
        // LeftSpace indents by two blanks a level: RowStyle 3 gives six, 1 gives two, and 0 or a
        // text that is no number gives none.
        if (bilanco)
            v << s->ap << trR2(s->enf) << QString(2 * qMax(0, s->rowStyle.toInt()), u' ');
        values.push_back(v);
    }
    return qx::createTable(work, table, cols, st) && MuhDb::insertRows(work, table, names, values, st);
}

// The two sides of the balance sheet row by row, for the side-by-side layout.
bool trYanYanaYaz(const qx::DbConnectionPtr &work, const std::vector<const TrSatir *> &a, const std::vector<const TrSatir *> &p,
                  qx::DbStatus *st)
{
    std::vector<qx::DbColumnInfo> cols = {trColumn(QStringLiteral("Sira"), "INT")};
    QStringList names = {QStringLiteral("Sira")};
    // Gives the columns in two groups, such as A_MUHKod and P_MUHKod. The order inside a group has
    // to match the seven values that each side appends to a row below.
    for (const char *side : {"A", "P"}) {
        const QString s = QString::fromUtf8(side);
        for (const auto &[n, t, sz] : {std::tuple{"RowStyle", "TXT", 20}, std::tuple{"MUHKod", "TXT", 20},
                                       std::tuple{"Açıklama", "TXT", 255}, std::tuple{"Önceki Dönem", "DBL", 0},
                                       std::tuple{"Cari Dönem", "DBL", 0}, std::tuple{"Enf2023Extra", "DBL", 0},
                                       std::tuple{"LeftSpace", "TXT", 20}}) {
            const QString name = s + u'_' + QString::fromUtf8(n);
            cols.push_back(trColumn(name, t, sz));
            names << name;
        }
    }
    std::vector<QVariantList> values;
    // Row i pairs the i-th line of each side, whatever their codes. With 40 asset lines and 35 on
    // the other side there are 40 rows, and the P half of the last five is empty.
    const size_t count = std::max(a.size(), p.size());
    for (size_t i = 0; i < count; ++i) {
        QVariantList v = {int(i) + 1};
        for (const auto *side : {&a, &p}) {
            if (i < side->size()) {
                const TrSatir *s = (*side)[i];
                v << s->rowStyle << s->muhKod << s->aciklama << trR2(s->onceki) << trR2(s->cari) << trR2(s->enf)
                  << QString(2 * qMax(0, s->rowStyle.toInt()), u' ');
            } else {
                // The amounts are null and not 0, so an empty half can be told from a line worth
                // 0. All seven values are still appended: if the A side ran out first, the values
                // of P would otherwise slide into its columns.
                v << QString() << QString() << QString() << QVariant() << QVariant() << QVariant() << QString();
            }
        }
        values.push_back(v);
    }
    return qx::createTable(work, QStringLiteral("RPR_BILANCO_YANYANA"), cols, st) &&
           MuhDb::insertRows(work, QStringLiteral("RPR_BILANCO_YANYANA"), names, values, st);
}

// The notes are in the year's database and their titles in the common one, so the two are joined
// here in memory by trimmed code. Notes with blank text are left out, and RPR_DIPNOT is created
// even when no note remains.
bool trDipNotYaz(const qx::DbConnectionPtr &work, int donem, qx::DbStatus *st)
{
    qx::DbRows notes, cat;
    std::vector<QVariantList> values;
    if (MuhDb::rows(mdlQuxorDB::puCn_ado(1),
                    QStringLiteral("SELECT Kodu, [Values] FROM MUH_Dipnot WHERE [Dönem] = ? AND GB = 1 ORDER BY [SıraNo], RowID"),
                    {donem}, &notes, st) &&
        MuhDb::rows(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT Kodu, [Adı] FROM MUH_XX_DipNot WHERE GB = 1"), {}, &cat, st)) {
        QHash<QString, QString> names;
        for (const auto &r : cat.rows)
            names.insert(r.value(0).toString().trimmed(), r.value(1).toString());
        for (const auto &r : notes.rows) {
            const QString code = r.value(0).toString().trimmed();
            const QString v = r.value(1).toString();
            // Joined with the catalogue: a code it lacks is not printed.
            if (!v.trimmed().isEmpty() && names.contains(code))
                values.push_back({names.value(code), v});
        }
    }
    return qx::createTable(work, QStringLiteral("RPR_DIPNOT"),
                           {trColumn(QStringLiteral("Açıklama"), "TXT", 255), trColumn(QStringLiteral("Values"), "MEMO")}, st) &&
           MuhDb::insertRows(work, QStringLiteral("RPR_DIPNOT"), {QStringLiteral("Açıklama"), QStringLiteral("Values")}, values, st);
}

}  // namespace

// Gives the path of a closed database file. Nothing here deletes the file after a success, so it
// passes to the caller; an empty string means failure.
QString tabloRaporHazirla(const TabloRaporSecenek &s, QString *error)
{
    QX_TRACE_ARGS("MdlMuhasebe", "prMenuReport", gf_str_traceParam("formTip", s.formTip), gf_str_traceParam("donem", s.donem));
    const bool bilanco = s.formTip == 2;
    const QString column = QStringLiteral("Dönem %1").arg(s.donem);
    qx::DbStatus st;
    QHash<QString, TrSatir> lines;
    QStringList order;
    // The totals are computed and stored before they are read, so preparing a report also rewrites
    // the period's column in the statements database, for the year and the year before.
    if (bilanco) {
        if (!Tablo_BilancoHesapla(s.yil - 1, s.yil, s.donem, &st))
            return trFail(error, st.message), QString();
        qx::RecordSetPtr prev, cur;
        if (!MdlQuxorOrtakRapor::MUH_Tablo_BilancoRS(prev, cur, s.yil - 1, s.yil, QString(), &st))
            return trFail(error, st.message), QString();
        // The previous year is read first, so a line found in both years is printed with the texts
        // of the previous year's record set.
        trOku(prev, column, true, &lines, &order, 0);
        trOku(cur, column, true, &lines, &order, 1);
        trOku(cur, QStringLiteral("fld_00_enflasyonæ"), true, &lines, &order, 2);
    } else {
        // Tablo_GelirHesapla fails for a year without a table, so this report needs the tables of
        // both years.
        if (!Tablo_GelirHesapla(s.yil - 1, s.donem, &st) || !Tablo_GelirHesapla(s.yil, s.donem, &st))
            return trFail(error, st.message), QString();
        const qx::RecordSetPtr prev = MdlQuxorOrtakRapor::MUH_Tablo_GelirRS(s.yil - 1, QString(), &st);
        // Asked for only when the first record set was obtained; a failure of the first then keeps
        // its reason in `st`, and the one test of `cur` covers both.
        const qx::RecordSetPtr cur = prev ? MdlQuxorOrtakRapor::MUH_Tablo_GelirRS(s.yil, QString(), &st) : nullptr;
        if (!cur)
            return trFail(error, st.message), QString();
        trOku(prev, column, false, &lines, &order, 0);
        trOku(cur, column, false, &lines, &order, 1);
    }
    // Holds pointers into `lines`. No code may be added to the hash from here on, since growing it
    // can move the entries and leave these pointers dangling.
    std::vector<const TrSatir *> base;
    for (const QString &code : order) {
        const TrSatir &l = lines[code];
        // The main lines are those of every level but 3 in a balance sheet, and the Bold ones in
        // an income statement.
        const bool main = bilanco ? l.rowStyle != QLatin1String("3") : l.rowStyle.compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0;
        if (s.ana && !main)
            continue;
        if (!s.calismayan && !main) {
            // Judged on the rounded amounts that are printed, so 0.004 counts as no value. The
            // previous year counts only with `oncekiYil`, although its column is written either
            // way. Main lines do not come here and are kept even at 0.
            const bool value = trR2(l.cari) != 0 || (bilanco && trR2(l.enf) != 0) || (s.oncekiYil && trR2(l.onceki) != 0);
            if (!value)
                continue;
        }
        base.push_back(&l);
    }
    // The codes are compared as text, so 10 comes before 2. Lines with the same MUHKod keep the
    // order in which they were read.
    std::stable_sort(base.begin(), base.end(), [](const TrSatir *a, const TrSatir *b) { return a->muhKod < b->muhKod; });

    QString path;
    qx::DbConnectionPtr work = mdlDatabaseAdo::DBTempCreate(path);
    if (!work)
        return trFail(error, mdlDatabaseAdo::DBLastStatus().message), QString();
    // One transaction covers all the tables of the report, so they are stored together or not at
    // all.
    bool ok = work->begin(&st);
    if (bilanco) {
        std::vector<const TrSatir *> aktif, pasif;
        // Whatever is not marked A goes to the other side, so each line of RPR_BILANCO is found in
        // one of the two side tables.
        for (const TrSatir *l : base)
            (l->ap == QLatin1String("A") ? aktif : pasif).push_back(l);
        ok = ok && trTabloYaz(work, QStringLiteral("RPR_BILANCO"), true, base, &st) &&
             trTabloYaz(work, QStringLiteral("RPR_BILANCO_AKTIF"), true, aktif, &st) &&
             trTabloYaz(work, QStringLiteral("RPR_BILANCO_PASIF"), true, pasif, &st) && trYanYanaYaz(work, aktif, pasif, &st);
    } else {
        ok = ok && trTabloYaz(work, QStringLiteral("RPR_GTABLO"), false, base, &st) && trDipNotYaz(work, s.donem, &st);
    }
    if (ok)
        ok = work->commit(&st);
    // Noted while the connection still exists, because the removal of the file further down needs
    // it.
    const qx::DbEngine engine = work->engine();
    // The transaction may never have begun or may already have ended, so the rollback depends on
    // the depth.
    if (!ok && work->depth() > 0)
        work->rollback();
    // Closed and released before the path is handed on or the file removed, so that this function
    // no longer holds the file open.
    work->close();
    work.reset();
    if (!ok) {
        // the failure below is what the caller hears; the work file is a best-try removal
        (void)qx::DbConnection::remove(path, engine);
        trFail(error, st.message.isEmpty() ? QStringLiteral("Rapor verisi hazırlanamadı.") : st.message);
        return QString();
    }
    return path;
}

// --- manual statement values ------------------------------------------------------

double tabloManuelKural(double value, int kural)
{
    if (kural == -1)
        return -std::fabs(value);
    if (kural == 1)
        return std::fabs(value);
    return value;
}

// `out` has to point to a list; it is emptied first, so after a failure it holds no lines of an
// earlier call.
bool tabloManuelSatirlar(int formTip, int yil, int donem, QList<TabloManuelSatir> *out, QString *error)
{
    out->clear();
    const bool bilanco = formTip == 2;
    const QString column = QStringLiteral("Dönem %1").arg(donem);
    qx::DbStatus st;
    qx::RecordSetPtr rs;
    if (bilanco) {
        qx::RecordSetPtr prev;
        // Only the lines read from the ledger are offered, since a value typed on a computed line
        // would be replaced by the next computation. The condition names the alias BLS, and GTS
        // for the income statement, so both have to match the queries built by the called
        // functions. Year 0 stands for no previous year.
        if (!MdlQuxorOrtakRapor::MUH_Tablo_BilancoRS(prev, rs, 0, yil, QStringLiteral("BLS.[İşlem] = 'Oku'"), &st))
            return trFail(error, st.message);
    } else {
        rs = MdlQuxorOrtakRapor::MUH_Tablo_GelirRS(yil, QStringLiteral("GTS.[İşlem] = 'Oku'"), &st);
        if (!rs)
            return trFail(error, st.message);
    }
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        TabloManuelSatir l;
        l.muhKod = rs->value(QStringLiteral("MUHKod")).toString().trimmed();
        l.aciklama = rs->value(QStringLiteral("Açıklama")).toString();
        l.xmlKod = rs->value(QStringLiteral("XMLKod")).toString().trimmed();
        l.tutar = rs->value(column).toDouble();
        l.kural = rs->value(QStringLiteral("AfterColUpdate_Tutar")).toInt();
        // A side other than A is shown as Pasif, the same division that the report makes.
        if (bilanco)
            l.aktifPasif = rs->value(QStringLiteral("AP")).toString().trimmed() == QLatin1String("A") ? QStringLiteral("Aktif")
                                                                                                    : QStringLiteral("Pasif");
        out->append(l);
    }
    return true;
}

// Stores one amount, rounded to two decimals, in the period's column. The totals are not
// recomputed here and keep their old figures until a Hesapla function runs.
bool tabloManuelYaz(int formTip, int yil, int donem, const QString &xmlKod, double value, QString *error)
{
    QX_TRACE("MdlMuhasebe", "AfterColUpdate_Manuel");
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(6);
    if (!cn || !cn->isOpen())
        return trFail(error, QStringLiteral("Mali tablolar veritabanı açılamadı."));
    const QString table = formTip == 2 ? MdlQuxorOrtakRapor::bilancoAdi(yil) : MdlQuxorOrtakRapor::gelirTablosuAdi(yil);
    qx::DbStatus st;
    // An UPDATE that finds no row is no error in SQL, so an unknown XMLKod can be noticed only by
    // this count.
    int affected = 0;
    const bool ok = cn->begin(&st) &&
                    MuhDb::exec(cn,
                                QStringLiteral("UPDATE %1 SET %2 = ? WHERE XMLKod = ?")
                                    .arg(qx::SqlDialect::quoteName(table),
                                         qx::SqlDialect::quoteName(QStringLiteral("Dönem %1").arg(donem))),
                                {trR2(value), xmlKod}, &st, &affected) &&
                    cn->commit(&st);
    if (!ok) {
        // The begin itself may have failed, and then there is nothing to roll back.
        if (cn->depth() > 0)
            cn->rollback();
        return trFail(error, QStringLiteral("Değer kaydedilemedi: %1").arg(st.message));
    }
    if (affected == 0)
        return trFail(error, QStringLiteral("Değer kaydedilemedi: %1 satırı %2 tablosunda yok.").arg(xmlKod, table));
    return true;
}

// --- manual closing values --------------------------------------------------------

QString DSM_HesapDeseni(const qx::DbConnectionPtr &cn, const QString &code, QString *error)
{
    const QString c = code.trimmed();
    // Result 1 gives a prefix pattern: 770 becomes 770% and matches 770 as well as 770.01. Result
    // 2 gives the code without a wildcard, which matches that account alone. Any other result
    // gives an empty string, to be treated as no pattern.
    switch (MdlQuxorGenel::MUH_HesapKontrol(c, ServiceDb::DbRef(cn), error)) {
    case 1:
        return c + u'%';
    case 2:
        return c;
    default:
        return QString();
    }
}

// The accounts and their ledger sums are read by two queries and joined here, so that an account
// without any movement can still be listed when `chSorma` is off.
bool DSM_Liste(const qx::DbConnectionPtr &cn, const QString &pattern, const QDate &date, bool chSorma, QList<DsmSatir> *out,
               QString *error)
{
    QX_TRACE("FrmMuhToolFrame", "DSM_ZFormLoad");
    out->clear();
    if (!cn)
        return trFail(error, QStringLiteral("Mükellef yılı veritabanı açılamadı."));
    qx::DbStatus st;
    qx::DbRows accounts, sums;
    // The values of the second query are bound in the order of its question marks, first the day
    // and then the pattern. The day is cut to a whole number, so a voucher of that date is
    // included.
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani WHERE [Muavin Hesap] = True AND "
                                    "[Hesap Kodu] LIKE ? ORDER BY [Hesap Kodu]"),
                     {pattern}, &accounts, &st) ||
        !MuhDb::rows(cn,
                     QStringLiteral("SELECT YD.[Hesap Kodu], ") + MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 0) +
                         QStringLiteral(", ") + MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 1) +
                         QStringLiteral(" FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YA.RowID = "
                                        "YD.YevmiyeRowID WHERE YA.Kontrol = True AND YA.Tarih <= ? AND YD.[Hesap Kodu] LIKE ? "
                                        "GROUP BY YD.[Hesap Kodu]"),
                     {std::floor(qx::dayNumber(date)), pattern}, &sums, &st))
        return trFail(error, QStringLiteral("Hesaplar okunamadı: %1").arg(st.message));
    // Debit first and credit second, under the full account code; nothing is rolled up into a
    // parent account.
    QHash<QString, std::pair<double, double>> totals;
    for (const auto &r : sums.rows)
        totals.insert(r.value(0).toString(), {r.value(1).toDouble(), r.value(2).toDouble()});
    for (const auto &r : accounts.rows) {
        DsmSatir s;
        s.kodu = r.value(0).toString();
        s.adi = r.value(1).toString();
        const auto t = totals.constFind(s.kodu);
        // An account without counted movements up to the date keeps the initial values of
        // DsmSatir.
        if (t != totals.constEnd()) {
            s.borc = trR2(t->first);
            s.alacak = trR2(t->second);
            // Takes the debit surplus and does not go below 0: debits of 1000 and credits of 400
            // give 600, while 400 and 1000 give 0.
            s.deger = std::max(0.0, trR2(t->first - t->second));
        }
        // Tests the two totals and not the balance: an account with 500 on both sides stays in the
        // list although its balance is 0.
        if (chSorma && !(s.borc.toDouble() > 0 || s.alacak.toDouble() > 0))
            continue;
        out->append(s);
    }
    return true;
}

bool DSonuManuelToplam(const qx::DbConnectionPtr &cn, const QString &code, const QDate &date, DsmToplam *out, QString *error)
{
    *out = DsmToplam();
    // The result has already been reset at this point, so a failure here or below leaves the
    // defaults and not the totals of an account asked for earlier.
    if (!cn)
        return trFail(error, QStringLiteral("Mükellef yılı veritabanı açılamadı."));
    double b = 0, a = 0, k = 0;
    if (!SIH_KapanisManuelSqlUygula(code.trimmed(), cn, QVariant(date), b, a, k))
        return trFail(error, QStringLiteral("'%1' hesabının toplamları okunamadı.").arg(code.trimmed()));
    out->borc = trR2(b);
    out->alacak = trR2(a);
    // Rounded once from the raw difference, not taken from the two rounded totals. Unlike `deger`
    // in DSM_Liste it can be negative: debits of 400 and credits of 1000 give -600.
    out->bakiye = trR2(b - a);
    return true;
}

}  // namespace MdlMuhasebe
