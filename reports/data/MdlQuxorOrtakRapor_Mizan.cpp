/*
 * Builds the trial balance in a temporary database of its own. MUHMizanHazirla sums the voucher
 * lines with the text from MUHMizan_SQL, reads the chart for the same code range and does the rest
 * in memory: leaf sums into parents, then balances, then the counts of sub-accounts with a
 * balance, then the row filters, a step relying on those before it. The rows kept are written in
 * one transaction, after which MUHxxMizan_DipTplm adds the totals row. The caller's status is
 * written only on failure.
 */
#include "reports/data/MdlQuxorOrtakRapor_Mizan.h"

#include "common/data/DbSchema.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/data/DbStatements.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <vector>

namespace MdlQuxorOrtakRapor {

namespace {

QString mizanLiteral(const QString &text) { return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\''; }

double dayOf(const QString &text, long yil, bool last)
{
    const QString t = text.trimmed();
    const QDate d = t.isEmpty() ? QDate(int(yil), last ? 12 : 1, last ? 31 : 1) : mdlMainLibrary::gf_dat_toDate(t);
    return qx::dayNumber(d);
}

QString dayText(double dn) { return QString::number(dn, 'f', 0); }

void mizanFail(qx::DbStatus *status, const qx::DbStatus &st)
{
    if (status)
        *status = st;
}

// One account while the balance is built. `ana` is -1 for a three-character code and 0 otherwise;
// `muavin` marks a leaf, whose sums feed the parents; `ok` keeps the special codes as variants, as
// the chart gave them.
struct Row
{
    QString kod, ad;
    double borc = 0, alacak = 0, bakiye = 0, borcBakiye = 0, alacakBakiye = 0;
    qint64 altSayi = 0;
    int ana = 0;
    bool muavin = false;
    QVariant ok[3];
};

// The parent codes of a code: every part before a "." ("320.01.5" gives
// "320" and "320.01"), so 120.1 never takes 120.10.x.
template<typename F>
void forEachParent(const QString &kod, F &&f)
{
    // The code itself is not passed, so a code without a dot has no parent and no account is added
    // into itself.
    for (qsizetype p = kod.indexOf(u'.'); p > 0; p = kod.indexOf(u'.', p + 1))
        f(kod.left(p));
}

bool makeTable(const qx::DbConnectionPtr &work, const QString &name, const std::vector<qx::DbColumnInfo> &cols,
               qx::DbStatus *st)
{
    return qx::createTable(work, name, cols, st);
}

qx::DbColumnInfo col(const QString &name, const QString &type, int size = 0)
{
    qx::DbColumnInfo c;
    c.name = name;
    c.logicalType = type;
    c.size = size;
    return c;
}

}  // namespace

QString MUHMizan_SQL(const QString &ilkTarih, const QString &sonTarih, long yil, long fisTipMask, bool bakiyesizHesap,
                     const QString &ilkKod, const QString &sonKod, const MizanOzelKod &ozelKod, bool dislananlar)
{
    const QString borc = DbStatements::sideSum(QStringLiteral("YD.[BA]"), QStringLiteral("YD.[Tutar]"), 0);
    const QString alacak = DbStatements::sideSum(QStringLiteral("YD.[BA]"), QStringLiteral("YD.[Tutar]"), 1);
    // The headers of the period, as a set of their ids read once.
    QString fisler = QStringLiteral("( YA.[Kontrol] = True ) AND ( YA.[Tarih] BETWEEN %1 AND %2 )")
                         .arg(dayText(dayOf(ilkTarih, yil, false)), dayText(dayOf(sonTarih, yil, true)));
    // Mask 5 gives IN (1, 5); a mask with none of the three bits leaves the list empty and adds no
    // type test.
    QStringList tipler;
    if (fisTipMask & MizanAcilis)
        tipler << QStringLiteral("1");
    if (fisTipMask & MizanDonem)
        tipler << QStringLiteral("4") << QStringLiteral("2") << QStringLiteral("3");
    if (fisTipMask & MizanKapanis)
        tipler << QStringLiteral("5");
    if (!tipler.isEmpty())
        fisler += QStringLiteral(" AND ( YA.[Fiş Tipi] IN (%1) )").arg(tipler.join(QStringLiteral(", ")));
    const auto ozel = [](const char *alias, const QString *codes) {
        QString w;
        for (int i = 0; i < 3; ++i) {
            const QString p = codes[i].trimmed();
            // The pattern goes in last: a LIKE pattern may hold a % sign, and a later arg() could
            // take a "%1" inside it for a place marker.
            if (!p.isEmpty())
                w += QStringLiteral(" AND ( %1.[Özel Kod %2] LIKE %3 )").arg(QLatin1String(alias)).arg(i + 1).arg(mizanLiteral(p));
        }
        return w;
    };
    // The patterns must be in `fisler` before the header test is built from it. The reversed form
    // of that test also lists the header ids that lines carry but MUH_YevmiyeAna lacks; without
    // them such lines would pass NOT IN and be summed, though the direct form leaves them out.
    fisler += ozel("YA", ozelKod.fis);
    // The header test of a line: its header among the selected ones, or (the
    // same lines) a header it has and not one of those left out, a condition
    // that is not true (false or unknown) leaving a header out.
    const QString baslik =
        dislananlar
            ? QStringLiteral("( YD.[YevmiyeRowID] IS NOT NULL ) AND ( +YD.[YevmiyeRowID] NOT IN ( "
                             "SELECT YA.[RowID] FROM MUH_YevmiyeAna AS YA WHERE ( CASE WHEN %1 THEN 0 ELSE 1 END = 1 ) "
                             "UNION ALL SELECT X.R FROM ( SELECT DISTINCT [YevmiyeRowID] AS R FROM MUH_YevmiyeDetay ) AS X "
                             "WHERE X.R NOT IN ( SELECT [RowID] FROM MUH_YevmiyeAna ) ) )")
                  .arg(fisler)
            : QStringLiteral("( +YD.[YevmiyeRowID] IN ( SELECT YA.[RowID] FROM MUH_YevmiyeAna AS YA WHERE %1 ) )").arg(fisler);
    // The lines are summed in one walk of the account index, which holds
    // every column read here; the header set is probed per line (the "+"
    // keeps the engine from driving the walk by header instead, which would
    // sort every line for the grouping). The chart is joined to the sums,
    // one row an account, not to the lines.
    QString sql = QStringLiteral("SELECT G.[Hesap Kodu], G.[Borç], G.[Alacak] FROM ( "
                                 "SELECT YD.[Hesap Kodu], %1 AS [Borç], %2 AS [Alacak] FROM MUH_YevmiyeDetay AS YD "
                                 "WHERE ( YD.[Hesap Kodu] BETWEEN %3 AND %4 ) AND %5")
                      .arg(borc, alacak, mizanLiteral(ilkKod.trimmed()), mizanLiteral(sonKod.trimmed()), baslik);
    // The line patterns must come before GROUP BY, since they choose the lines to sum; the account
    // patterns go into the outer WHERE, where HS is known.
    sql += ozel("YD", ozelKod.satir);
    sql += QStringLiteral(" GROUP BY YD.[Hesap Kodu]");
    // An account with 250.00 on both sides drops out here, before it reaches the roll-up.
    if (!bakiyesizHesap)
        sql += QStringLiteral(" HAVING %1 <> %2").arg(borc, alacak);
    sql += QStringLiteral(" ) AS G, MUH_HesapPlani AS HS WHERE ( G.[Hesap Kodu] = HS.[Hesap Kodu] )");
    sql += ozel("HS", ozelKod.hesap);
    return sql;
}

// Adds up one level of rows, so that no amount counts twice: with 320 at 500 above 320.01 at 300
// and 320.02 at 200, adding every row would give 1000. The footer's own marks, 2 and False, keep
// it out of both selections. A second call would append a second footer.
bool MUHxxMizan_DipTplm(const qx::DbConnectionPtr &work, qx::DbStatus *status)
{
    qx::DbStatus st;
    QVariant anaSayi;
    if (!DbStatements::scalar(work, QStringLiteral("SELECT COUNT(*) FROM [RPR_Mizan] WHERE [Ana Hesap] = -1"), {}, &anaSayi, &st)) {
        mizanFail(status, st);
        return false;
    }
    const QString where = anaSayi.toLongLong() > 0 ? QStringLiteral("[Ana Hesap] = -1") : QStringLiteral("[Muavin] = True");
    qx::DbRows r;
    if (!DbStatements::rows(work,
                     QStringLiteral("SELECT SUM(KURUS([Borç])), SUM(KURUS([Alacak])), SUM(KURUS([Borç Bakiye])), "
                                    "SUM(KURUS([Alacak Bakiye])) FROM [RPR_Mizan] WHERE ") + where,
                     {}, &r, &st)) {
        mizanFail(status, st);
        return false;
    }
    // Added as whole kuruş: the footer balances to the kuruş at any size.
    qint64 k[4] = {0, 0, 0, 0};
    // An empty table gives NULL sums, which read as 0, so the footer is still written, with zeros.
    for (int i = 0; i < 4 && !r.rows.empty(); ++i)
        k[i] = r.rows.front().value(i).toLongLong();
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = qx::fromKurus(k[i]);
    // Bakiye is the net, while the two balance columns are added apart: accounts at +100 and -40
    // give 60, 100 and 40.
    const double bakiye = qx::fromKurus(k[0] - k[1]);
    if (!work->begin(&st)) {
        mizanFail(status, st);
        return false;
    }
    if (!DbStatements::exec(work,
                     QStringLiteral("INSERT INTO [RPR_Mizan] ( [Hesap Kodu], [Borç], [Alacak], [Bakiye], [Borç Bakiye], "
                                    "[Alacak Bakiye], [Alt Hesap Sayısı], [Ana Hesap], [Muavin] ) "
                                    "VALUES ( 'T O P L A M', ?, ?, ?, ?, ?, 0, 2, False )"),
                     {v[0], v[1], bakiye, v[2], v[3]}, &st)) {
        work->rollback();
        mizanFail(status, st);
        return false;
    }
    if (!work->commit(&st)) {
        mizanFail(status, st);
        return false;
    }
    return true;
}

QString MUHMizanHazirla(const QString &ilkTarih, const QString &sonTarih, long yil, const qx::DbConnectionPtr &cn,
                        long fisTipMask, bool sadeceAnaHesap, bool bakiyesizHesap, bool calismayanHesap,
                        const QString &ilkKod, const QString &sonKod, const MizanOzelKod &ozelKod, qx::DbStatus *status)
{
    qx::DbStatus st;
    if (!cn || !cn->isOpen()) {
        mizanFail(status, qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")));
        return QString();
    }

    // Period sums, computed once on the year file. On SQLite a period of half
    // a year or more leaves out the fewer headers instead of taking in the
    // many; PostgreSQL hashes the set of either.
    const bool dislananlar = cn->engine() == qx::DbEngine::Sqlite &&
                             dayOf(sonTarih, yil, true) - dayOf(ilkTarih, yil, false) >= 182;
    qx::DbRows sums;
    if (!DbStatements::rows(cn,
                            MUHMizan_SQL(ilkTarih, sonTarih, yil, fisTipMask, bakiyesizHesap, ilkKod, sonKod, ozelKod, dislananlar),
                            {}, &sums, &st)) {
        mizanFail(status, st);
        return QString();
    }
    // The chart of the code range.
    qx::DbRows chart;
    // BETWEEN compares texts: an upper code of 320 takes 320 itself but not 320.01, which sorts
    // after it. The sums query uses the same limits, so both cover the same range.
    if (!DbStatements::rows(cn,
                     QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Muavin Hesap], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] "
                                    "FROM MUH_HesapPlani WHERE [Hesap Kodu] BETWEEN ? AND ? ORDER BY [Hesap Kodu]"),
                     {ilkKod.trimmed(), sonKod.trimmed()}, &chart, &st)) {
        mizanFail(status, st);
        return QString();
    }

    // Amounts travel as whole kuruş from here on: a roll-up of thousands of
    // accounts in doubles drifts, and a total of trillions loses its kuruş.
    QHash<QString, std::pair<qint64, qint64>> period;
    std::vector<QVariantList> temp1;
    temp1.reserve(sums.rows.size());
    for (const auto &s : sums.rows) {
        // The sums become whole kuruş once, 12.34 turning into 1234, and Temp1 gets its values
        // back from these, so it agrees with the balance.
        const qint64 b = qx::kurus(s.value(1).toDouble()), a = qx::kurus(s.value(2).toDouble());
        period.insert(s.value(0).toString(), {b, a});
        temp1.push_back({s.value(0), qx::fromKurus(b), qx::fromKurus(a)});
    }

    std::vector<Row> rows;
    std::vector<std::pair<qint64, qint64>> kurus;
    rows.reserve(chart.rows.size());
    kurus.reserve(chart.rows.size());
    for (const auto &c : chart.rows) {
        Row r;
        r.kod = c.value(0).toString();
        r.ad = c.value(1).toString();
        r.muavin = c.value(2).toInt() != 0;
        for (int i = 0; i < 3; ++i)
            r.ok[i] = c.value(3 + i);
        // Main accounts are told by the length of the code alone, so a leaf of three characters is
        // one as well.
        r.ana = r.kod.size() == 3 ? -1 : 0;
        // `kurus` runs parallel to `rows`: the same index is the same account, so neither may be
        // sorted or cut alone. An account without sums starts at 0 and 0.
        kurus.push_back(period.value(r.kod, {0, 0}));
        rows.push_back(std::move(r));
    }

    // Roll-up: every leaf's sums go into each of its parents in one pass.
    QHash<QString, std::pair<qint64, qint64>> below;
    // Only leaves add, and a leaf adds directly to all levels above it: 320.01.5 reaches 320
    // without passing through 320.01, so the order of the rows does not matter.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].muavin)
            forEachParent(rows[i].kod, [&](const QString &p) {
                auto &s = below[p];
                s.first += kurus[i].first;
                s.second += kurus[i].second;
            });
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].muavin)
            continue;
        const auto s = below.value(rows[i].kod);
        // Without `bakiyesizHesap`, a parent whose leaves cancel out keeps its own sums: 320.01
        // with 100 debit and 320.02 with 100 credit leave a 320 without lines of its own at 0 and
        // 0. With the option it shows 100 and 100.
        if (s.first != s.second || bakiyesizHesap)
            kurus[i] = s;
    }

    // Balances, as currency values.
    for (size_t i = 0; i < rows.size(); ++i) {
        Row &r = rows[i];
        // At most one of the two balance columns is filled: debit 300 and credit 500 give Bakiye
        // -200, Borç Bakiye 0 and Alacak Bakiye 200.
        const qint64 diff = kurus[i].first - kurus[i].second;
        r.borc = qx::fromKurus(kurus[i].first);
        r.alacak = qx::fromKurus(kurus[i].second);
        r.bakiye = qx::fromKurus(diff);
        r.borcBakiye = diff > 0 ? r.bakiye : 0;
        r.alacakBakiye = diff < 0 ? -r.bakiye : 0;
    }

    // Sub-accounts with a balance, counted into every parent.
    QHash<QString, qint64> withBalance;
    // Parents with a balance count too: 50 on the leaf 320.01.5 gives 320.01 a count of 1 and 320
    // a count of 2. This has to follow the balances because it tests them.
    for (const Row &r : rows)
        if (r.bakiye != 0)
            forEachParent(r.kod, [&](const QString &p) { ++withBalance[p]; });
    for (Row &r : rows)
        if (!r.muavin)
            r.altSayi = withBalance.value(r.kod);

    std::vector<QVariantList> kept;
    kept.reserve(rows.size());
    for (const Row &r : rows) {
        // A parent at zero stays as long as a sub-account has a balance; otherwise those accounts
        // would stand in the report without their heading.
        if (!bakiyesizHesap && r.bakiye == 0 && r.altSayi == 0)
            continue;
        if (!calismayanHesap && r.borc == 0 && r.alacak == 0 && r.altSayi == 0)
            continue;
        if (sadeceAnaHesap && r.ana == 0)
            continue;
        // The order follows `mizanCols` below, which also names the columns of the insert; a
        // column added to one must be added to the other.
        kept.push_back({r.kod, r.ad, r.borc, r.alacak, r.bakiye, r.borcBakiye, r.alacakBakiye, r.altSayi, r.ana,
                        r.muavin ? -1 : 0, r.ok[0], r.ok[1], r.ok[2]});
    }

    QString path;
    qx::DbConnectionPtr work = mdlDatabaseAdo::DBTempCreate(path);
    if (!work) {
        mizanFail(status, mdlDatabaseAdo::DBLastStatus());
        return QString();
    }
    // Rollback, close and release come before the removal, since an open database file cannot be
    // deleted on every platform.
    const auto abandon = [&](const qx::DbStatus &e) {
        if (work->depth() > 0)
            work->rollback();
        work->close();
        work.reset();
        // The failure `e` is what the caller hears; the work file is a best-try removal.
        (void)qx::DbConnection::remove(path, cn->engine());
        mizanFail(status, e);
        return QString();
    };
    const std::vector<qx::DbColumnInfo> temp1Cols = {col(QStringLiteral("Hesap Kodu"), QStringLiteral("TXT"), 25),
                                                     col(QStringLiteral("Borç"), QStringLiteral("DBL")),
                                                     col(QStringLiteral("Alacak"), QStringLiteral("DBL"))};
    const std::vector<qx::DbColumnInfo> mizanCols = {
        col(QStringLiteral("Hesap Kodu"), QStringLiteral("TXT"), 25), col(QStringLiteral("Hesap Adı"), QStringLiteral("TXT"), 100),
        col(QStringLiteral("Borç"), QStringLiteral("DBL")),           col(QStringLiteral("Alacak"), QStringLiteral("DBL")),
        col(QStringLiteral("Bakiye"), QStringLiteral("DBL")),         col(QStringLiteral("Borç Bakiye"), QStringLiteral("DBL")),
        col(QStringLiteral("Alacak Bakiye"), QStringLiteral("DBL")),  col(QStringLiteral("Alt Hesap Sayısı"), QStringLiteral("LNG")),
        col(QStringLiteral("Ana Hesap"), QStringLiteral("INT")),      col(QStringLiteral("Muavin"), QStringLiteral("BOOLEAN")),
        col(QStringLiteral("Özel Kod 1"), QStringLiteral("TXT"), 25), col(QStringLiteral("Özel Kod 2"), QStringLiteral("TXT"), 25),
        col(QStringLiteral("Özel Kod 3"), QStringLiteral("TXT"), 25)};
    QStringList temp1Names, mizanNames;
    for (const auto &c : temp1Cols)
        temp1Names << c.name;
    for (const auto &c : mizanCols)
        mizanNames << c.name;

    // Tables and rows go in as one transaction, committed before the footer function reads
    // RPR_Mizan and begins its own.
    if (!work->begin(&st))
        return abandon(st);
    if (!makeTable(work, QStringLiteral("Temp1"), temp1Cols, &st) || !DbStatements::insertRows(work, QStringLiteral("Temp1"), temp1Names, temp1, &st) ||
        !makeTable(work, QStringLiteral("RPR_Mizan"), mizanCols, &st) ||
        !DbStatements::insertRows(work, QStringLiteral("RPR_Mizan"), mizanNames, kept, &st) || !work->commit(&st))
        return abandon(st);
    if (!MUHxxMizan_DipTplm(work, &st))
        return abandon(st);
    work->close();
    return path;
}

}  // namespace MdlQuxorOrtakRapor
