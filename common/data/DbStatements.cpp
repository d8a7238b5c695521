#include "common/data/DbStatements.h"

#include <algorithm>

namespace DbStatements {

namespace {

bool mdNotOpen(const Cn &cn, qx::DbStatus *status)
{
    if (cn && cn->isOpen())
        return false;
    if (status)
        *status = qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    return true;
}

}  // namespace

bool exec(const Cn &cn, const QString &layerSql, const QVariantList &params, qx::DbStatus *status, int *affected)
{
    if (mdNotOpen(cn, status))
        return false;
    QString sql;
    if (!cn->rewrite(layerSql, &sql, status))
        return false;
    if (affected) {
        qx::DbRows out;
        if (!cn->execRows(sql, params, &out, status))
            return false;
        *affected = out.affected;
        return true;
    }
    if (cn->engine() == qx::DbEngine::Sqlite) {
        QVariantList bound;
        bound.reserve(params.size());
        for (const QVariant &v : params)
            bound.append(qx::DbConnection::bindValue(v));
        return cn->execSqliteWrite(sql, bound, nullptr, status);
    }
    return cn->execEngine(sql, params, status);
}

bool insertRows(const Cn &cn, const QString &table, const QStringList &cols, size_t count,
                const std::function<const QVariantList &(size_t)> &row, qx::DbStatus *status)
{
    if (cols.isEmpty())
        return true;
    QStringList quoted;
    for (const QString &c : cols)
        quoted << u'[' + c + u']';
    const QString head = QStringLiteral("INSERT INTO [%1] ( %2 ) VALUES ").arg(table, quoted.join(QStringLiteral(", ")));
    const QString one = u'(' + QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    const size_t batch = std::max<size_t>(1, 999 / size_t(cols.size()));
    for (size_t i = 0; i < count; i += batch) {
        const size_t n = std::min(batch, count - i);
        QStringList values;
        QVariantList params;
        params.reserve(qsizetype(n) * cols.size());
        for (size_t k = 0; k < n; ++k) {
            values << one;
            params += row(i + k);
        }
        if (!exec(cn, head + values.join(QStringLiteral(", ")), params, status))
            return false;
    }
    return true;
}

bool insertRows(const Cn &cn, const QString &table, const QStringList &cols, const std::vector<QVariantList> &rows,
                qx::DbStatus *status)
{
    return insertRows(cn, table, cols, rows.size(), [&rows](size_t i) -> const QVariantList & { return rows[i]; },
                      status);
}

bool rows(const Cn &cn, const QString &layerSql, const QVariantList &params, qx::DbRows *out, qx::DbStatus *status)
{
    out->clear();
    if (mdNotOpen(cn, status))
        return false;
    // Kept prepared: on PostgreSQL by the session, in one round trip (the
    // driver's prepared query takes a PREPARE, EXECUTE and DEALLOCATE each
    // call); on SQLite on the file's handle, whose statement the engine
    // prepares again when another connection changed the table.
    return cn->execKept(layerSql, params, out, status);
}

bool scalar(const Cn &cn, const QString &layerSql, const QVariantList &params, QVariant *value, qx::DbStatus *status)
{
    qx::DbRows r;
    *value = QVariant();
    if (!rows(cn, layerSql, params, &r, status))
        return false;
    if (!r.rows.empty() && !r.rows.front().isEmpty())
        *value = r.rows.front().front();
    return true;
}

QString sideSum(const QString &ba, const QString &amount, int side)
{
    return QStringLiteral("ROUND( SUM( IIF( %1 = %2, KURUS( %3 ), 0 ) ) / 100, 2 )").arg(ba).arg(side).arg(amount);
}

QString balanceSum(const QString &ba, const QString &amount)
{
    return QStringLiteral("SUM( IIF( %1 = 0, KURUS( %2 ), -KURUS( %2 ) ) ) / 100").arg(ba, amount);
}

}  // namespace DbStatements
