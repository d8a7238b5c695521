/*
 * Refills a code list of the open year file from the file of the year before. previousYearFile()
 * derives that file's path from the connection's own path, and both other functions build on it.
 * prOncekiYilVar_bln() looks the year up in the taxpayer list, while prOncekiYildanKopyala() tests
 * the file itself and does the copy. The copy checks its source completely before it opens the
 * transaction that deletes the current rows.
 */
#include "qxrforms/core/CodeListCopy.h"

#include "qxrforms/core/TaxpayerMaintenance.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/PathNames.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace CodeListCopy {

// Only the leading four digits change: 2024_ABC.db gives 2023_ABC.db in the same folder. At least
// one character must follow the year, and the result is a path by name only; whether it exists is
// not tested here.
QString previousYearFile(const ServiceDb::Connection &cn)
{
    if (!cn)
        return QString();
    const QFileInfo fi(cn->path());
    static const QRegularExpression re(QStringLiteral("^(\\d{4})(.+)$"));
    const auto m = re.match(fi.fileName());
    if (!m.hasMatch())
        return QString();
    return PathNames::withTrailingSeparator(fi.absolutePath()) + QString::number(m.captured(1).toInt() - 1) +
           m.captured(2);
}

// The name of the folder that holds the year file serves as the taxpayer's key in the list. The
// year is taken back from the derived file name, so it cannot differ from the file a copy would
// read.
bool prOncekiYilVar_bln(const ServiceDb::Connection &cn)
{
    const QString prev = previousYearFile(cn);
    if (prev.isEmpty())
        return false;
    const QString folder = PathNames::lastComponent(QFileInfo(cn->path()).absolutePath());
    const int year = QFileInfo(prev).fileName().left(4).toInt();
    for (const TaxpayerMaintenance::Year &y : TaxpayerMaintenance::yearsOf(3, folder)) {
        if (y.year == year)
            return true;
    }
    return false;
}

Result prOncekiYildanKopyala(const ServiceDb::Connection &cn, const QString &table, QString *message)
{
    QX_TRACE("CodeListCopy", "prOncekiYildanKopyala");
    // Failures leave through this lambda, which puts the promise that nothing changed before the
    // reason. It holds because no return through it follows a successful commit.
    auto fail = [message](const QString &why) {
        if (message)
            *message = QStringLiteral("Önceki yıldan kopyalanamadı; mevcut kayıtlar değişmedi.") +
                       (why.isEmpty() ? QString() : QStringLiteral("\n") + why);
        return Result::Failed;
    };
    // Only the two lists that carry over; the name reaches SQL as text.
    if (table != QStringLiteral("MUH_Ortaklar") && table != QStringLiteral("tbl_bynFaydalaniciæ"))
        return fail(QString());
    const QString prev = previousYearFile(cn);
    if (prev.isEmpty() || !DbFiles::exists(prev))
        return fail(QStringLiteral("Önceki yılın dosyası bulunamadı."));
    const QString source = mdlQuxorDB::puDbnameInQuery_str(prev) + QStringLiteral(".[") + table + QLatin1Char(']');
    bool ok = false;
    // Counting comes before deleting: an empty previous year must end as NothingToCopy and not
    // wipe the current list. ok separates a failed query from a true count of 0.
    const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM ") + source, {}, 0, 0, &ok);
    if (!ok || !n.isValid())
        return fail(QString());
    if (n.toLongLong() == 0) {
        if (message)
            *message = QFileInfo(prev).fileName().left(4) + QStringLiteral(" yılında kayda rastlanmadı!.");
        return Result::NothingToCopy;
    }
    // Every column but the counter, which the new rows take afresh (a copied
    // counter value would leave the server's sequence behind).
    const QString counter = table == QStringLiteral("MUH_Ortaklar") ? QStringLiteral("RowId") : QStringLiteral("fld_00_refæ");
    // A condition that is never true returns the column names without reading a row.
    const ServiceDb::Rows shape = ServiceDb::query(cn, QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE 1 = 0"));
    if (!shape.ok)
        return fail(shape.error);
    QStringList cols;
    for (const QString &c : shape.columns) {
        if (c.compare(counter, Qt::CaseInsensitive) != 0)
            cols << QLatin1Char('[') + c + QLatin1Char(']');
    }
    // The same list names the target columns and the SELECT, so values meet their columns by name
    // even if the two files order them differently.
    const QString list = cols.join(QStringLiteral(", "));
    QString error;
    // The delete and the insert stand or fall together. The || chain stops at the first step that
    // fails, and returning without a commit lets the guard roll back, which brings the deleted
    // rows back.
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive() || !ServiceDb::exec(cn, QStringLiteral("DELETE FROM [") + table + QLatin1Char(']'), {}, &error) ||
        !ServiceDb::exec(cn,
                         QStringLiteral("INSERT INTO [") + table + QStringLiteral("] (") + list + QStringLiteral(") SELECT ") +
                             list + QStringLiteral(" FROM ") + source,
                         {}, &error) ||
        !tx.commit())
        return fail(error);
    if (message)
        *message = QStringLiteral("Kopyalama işlemi tamamlandı.");
    return Result::Copied;
}

}  // namespace CodeListCopy
