#include "quxor/core/MdlQuxorGenel_ProgramNewYear.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

namespace MdlQuxorGenel {

bool ps_xxx_yenicalismaYiliPrs(const ServiceDb::Connection &newFile)
{
    QX_TRACE("MdlQuxorGenel", "ps_xxx_yenicalismaYiliPrs");
    if (!newFile)
        return false;
    // The loop may read the old year through "{olddb}", set by the run.
    const QString loop = mdlQuxorDB::puQueryReplace_str(APP_query(QStringLiteral("prs_yilDevirPuanDefDeger_loop")));
    const QString update = mdlQuxorDB::puQueryReplace_str(APP_query(QStringLiteral("prs_yilDevirPuanDefDeger_update")));
    if (loop.isEmpty() || update.isEmpty())
        return false;
    const ServiceDb::Rows rows = ServiceDb::query(newFile, loop);
    if (!rows.ok)
        return false;
    ServiceDb::Transaction tx(newFile);
    if (!tx.isActive())
        return false;
    for (const QVariantList &row : rows.rows) {
        QList<std::pair<QString, QVariant>> values;
        for (int c = 0; c < rows.columns.size() && c < row.size(); ++c)
            values.append({QLatin1Char('{') + rows.columns.at(c) + QLatin1Char('}'), row.at(c)});
        const BoundStatement bound = bindPlaceholders(update, values);
        if (!ServiceDb::exec(newFile, bound.sql, bound.params))
            return false;  // the transaction rolls back
    }
    return tx.commit();
}

NewYearResult gs_xxx_yeniCalismaYili(qint32 mode, const QString &taxpayerName, qint16 sourceYear, qint16 newYear,
                                     const QString &taxpayerFolder, QObject *window, quxor::MessageHistory *history)
{
    QX_TRACE("MdlQuxorGenel", "gs_xxx_yeniCalismaYili");
    const auto payroll = [](qint16, qint16, const QString &, const QString &target) {
        qx::DbStatus st;
        const ServiceDb::Connection cn = qx::DbConnection::open(target, ServiceDb::engine(), &st);
        const bool ok = cn && ps_xxx_yenicalismaYiliPrs(cn);
        if (cn)
            cn->close();
        return ok;
    };
    return createNewYearWith(payroll, mode, taxpayerName, sourceYear, newYear, taxpayerFolder, window, history);
}

}  // namespace MdlQuxorGenel
