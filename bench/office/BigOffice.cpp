/*
 * Lays out a folder of year files and, separately, fills one open year file with ledger rows.
 * make() completes the model taxpayer, firm rows included, before copying its folder, so the
 * copies carry those rows too. make() and yearFiles() derive their paths from the same kind 3,
 * code() and firstYear + y, and have to stay in step. fillLedger() works only on the caller's
 * connection.
 */
#include "BigOffice.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QDate>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace bigoffice {

using quxor::testing::DataRootBuilder;

// An unset, non-numeric, zero or negative variable leaves the default count.
Size sizeFromEnvironment()
{
    Size s;
    bool ok = false;
    const int n = qgetenv("QUXOR_BENCH_OFFICE_TAXPAYERS").toInt(&ok);
    if (ok && n > 0)
        s.taxpayers = n;
    return s;
}

// The width is a minimum: 7 gives "T0007", 12345 gives "T12345".
QString code(int i)
{
    return QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
}

namespace {

bool copyFolder(const QString &from, const QString &to, QString *error)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // Both folders come without a trailing slash, so the remainder keeps its leading one:
        // "/r/a/x/y" under "/r/a" leaves "/x/y".
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // A file already there is kept without being compared, so a repeated run copies only the
        // missing ones.
        if (!QFileInfo::exists(dst) && !QFile::copy(src, dst)) {
            if (error)
                *error = QStringLiteral("'%1' kopyalanamadı").arg(dst);
            return false;
        }
    }
    return true;
}

// The firm row of a year file, for its whole year, when it has none.
bool addFirm(const QString &file, int year, QString *error)
{
    const qx::DbConnectionPtr cn = qx::DbConnection::open(file, mdlDBVersion::engine());
    qx::DbStatus st;
    qx::DbRows r;
    bool ok = cn && cn->execRows(QStringLiteral("SELECT COUNT(*) FROM \"MUH_Firma\""), {}, &r, &st);
    // Only an empty table gets the row, so a repeated run adds no second firm.
    if (ok && !r.rows.empty() && r.rows.front().value(0).toInt() == 0)
        ok = cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) "
                                     "VALUES ( ?, ?, ?, 1 )"),
                      {QStringLiteral("Büyük Ofis Mükellefi"), qx::dayNumber(QDate(year, 1, 1)),
                       qx::dayNumber(QDate(year, 12, 31))},
                      &st);
    if (cn)
        cn->close();
    if (!ok && error)
        *error = QStringLiteral("'%1': %2").arg(file, st.message);
    return ok;
}

}  // namespace

bool make(const QString &root, const Size &size, QString *error)
{
    QList<DataRootBuilder::Taxpayer> first;
    for (int y = 0; y < size.years; ++y)
        first.append({3, code(0), size.firstYear + y});
    if (!DataRootBuilder::build(root, first, error))
        return false;
    for (const DataRootBuilder::Taxpayer &t : first)
        if (!addFirm(DataRootBuilder::yearFile(root, t), t.year, error))
            return false;
    const QString saved = mdlQuxorDB::puDataRoot_str();
    // puMukDirOf_str() is given no root, so the shared one must point here while folders are
    // resolved.
    mdlQuxorDB::puDataRootSet(root);
    const QString model = QDir::cleanPath(mdlQuxorDB::puMukDirOf_str(3, code(0)));
    bool ok = true;
    for (int i = 1; i < size.taxpayers && ok; ++i)
        ok = copyFolder(model, QDir::cleanPath(mdlQuxorDB::puMukDirOf_str(3, code(i))), error);
    // Reached after a failed copy too, since the loop ends on ok instead of returning.
    mdlQuxorDB::puDataRootSet(saved);
    return ok;
}

// Ten leaves per sub account, five subs per main: 0 gives "100.1.01", 137 "102.4.08", 499
// "109.5.10".
QString leafCode(int i)
{
    return QStringLiteral("%1.%2.%3").arg(100 + i / 50).arg((i / 10) % 5 + 1).arg(i % 10 + 1, 2, 10, QLatin1Char('0'));
}

bool fillLedger(const qx::DbConnectionPtr &cn, int vouchers, int year, QString *error)
{
    qx::DbStatus st;
    // Once st holds a failure, later statements are skipped, so the first message survives until
    // the check after the loops.
    auto exec = [&](const QString &sql, const QVariantList &params) { return st.ok() && cn->exec(sql, params, &st); };
    if (!cn || !cn->begin(&st)) {
        if (error)
            *error = cn ? st.message : QStringLiteral("no connection");
        return false;
    }
    for (int m = 0; m < 10; ++m) {
        exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'ANA', False )"),
             {QString::number(100 + m)});
        for (int s = 1; s <= 5; ++s)
            exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'ALT', False )"),
                 {QStringLiteral("%1.%2").arg(100 + m).arg(s)});
    }
    for (int a = 0; a < kLeafAccounts; ++a)
        exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'MUAVİN', True )"),
             {leafCode(a)});
    const QDate first(year, 1, 1);
    const int days = first.daysTo(QDate(year, 12, 31)) + 1;
    for (int v = 1; v <= vouchers && st.ok(); ++v) {
        // The offset stays below `days`, so dates never leave the year and never fall as the
        // journal number rises: of 999 vouchers in 365 days, the first gets offset 0 and the last
        // 364. qint64 keeps the product from overflowing.
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Yevmiye No], [Kaynak Program], "
                            "[Açıklama] ) VALUES ( ?, True, ?, ?, ?, 1, ? )"),
             {v, qx::dayNumber(first.addDays(qint64(v) * days / (vouchers + 1))), v % 50 == 0 ? 1 : 4, v,
              QStringLiteral("Fiş %1").arg(v)});
        // Lines pair up as sides 0 and 1 with equal amounts, so each voucher balances: voucher 1
        // has 11.00 twice and 11.25 twice, on leaves 7, 138, 269 and 400. RowIDs run 4 to 7, then
        // 8 to 11 for voucher 2, without overlap.
        QVariantList p;
        for (int k = 0; k < 4; ++k)
            p << v * 4 + k << v << leafCode((v * 7 + k * 131) % kLeafAccounts) << k % 2 << 10.0 + (v % 97) + (k / 2) * 0.25;
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                            "( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? ), ( ?, ?, ?, ?, ? )"),
             p);
    }
    if (!st.ok()) {
        // Takes the chart of accounts back along with the vouchers.
        cn->rollback();
        if (error)
            *error = st.message;
        return false;
    }
    if (!cn->commit(&st)) {
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

QStringList yearFiles(const QString &root, const Size &size)
{
    QStringList out;
    for (int i = 0; i < size.taxpayers; ++i)
        for (int y = 0; y < size.years; ++y)
            out << DataRootBuilder::yearFile(root, {3, code(i), size.firstYear + y});
    return out;
}

}  // namespace bigoffice
