#include "common/data/broker/mdlDBVersion.h"

#include "common/data/mdlDatabaseAdo.h"

#include <QtCore/QDate>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

namespace mdlDBVersion {

namespace {

const QString &verEmptyVersion()
{
    static const QString v = QStringLiteral("00.00.0000");
    return v;
}

bool verHasHeader(const qx::DbConnectionPtr &cn)
{
    return cn && cn->isOpen() && cn->tableExists(QStringLiteral("dal_header"));
}

QVariant verValue(const qx::DbConnectionPtr &cn, const QString &column)
{
    if (!verHasHeader(cn))
        return QVariant();
    QSqlQuery q;
    qx::DbStatus st;
    if (!cn->execEngine(QStringLiteral("SELECT \"%1\" FROM \"dal_header\"").arg(column), {}, &st,
                        qx::ErrorPolicy::Report, &q))
        return QVariant();
    return q.next() ? q.value(0) : QVariant();
}

bool verWrite(const qx::DbConnectionPtr &cn, const QString &column, const QString &value)
{
    if (!ensureHeader(cn))
        return false;
    qx::DbStatus st;
    return cn->execEngine(QStringLiteral("UPDATE \"dal_header\" SET \"%1\" = ?").arg(column), {value}, &st);
}

}  // namespace

qx::DbEngine engine()
{
    return mdlDatabaseAdo::DBTur() == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
}

void setEngine(qx::DbEngine e) { mdlDatabaseAdo::DBTurSet(e == qx::DbEngine::Postgres ? 1 : 0); }

QString normalizeVersion(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$"));
    const QString t = text.trimmed();
    return re.match(t).hasMatch() ? t : verEmptyVersion();
}

bool ensureHeader(const qx::DbConnectionPtr &cn)
{
    if (!cn || !cn->isOpen())
        return false;
    if (verHasHeader(cn))
        return true;
    qx::DbStatus st;
    const bool pg = cn->engine() == qx::DbEngine::Postgres;
    const QString text = pg ? QStringLiteral("text") : QStringLiteral("TEXT");
    const QString real = pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
    const QString ddl = QStringLiteral("CREATE TABLE \"dal_header\" (\"db_id\" %1, \"version\" %1, "
                                       "\"password\" %1, \"created_at\" %2)")
                            .arg(text, real);
    if (!cn->execEngine(ddl, {}, &st))
        return false;
    // The password column stays empty by design.
    const double now = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    const bool ok = cn->execEngine(
        QStringLiteral("INSERT INTO \"dal_header\" (\"db_id\", \"version\", \"password\", \"created_at\") "
                       "VALUES (?, ?, '', ?)"),
        {QUuid::createUuid().toString(QUuid::WithoutBraces), verEmptyVersion(), now}, &st);
    cn->schemaChanged();
    return ok;
}

QString versionOf(const qx::DbConnectionPtr &cn)
{
    return normalizeVersion(verValue(cn, QStringLiteral("version")).toString());
}

bool writeVersion(const qx::DbConnectionPtr &cn, const QString &version)
{
    return verWrite(cn, QStringLiteral("version"), normalizeVersion(version));
}

QString identityOf(const qx::DbConnectionPtr &cn)
{
    return verValue(cn, QStringLiteral("db_id")).toString();
}

bool writeIdentity(const qx::DbConnectionPtr &cn, const QString &identity)
{
    const QString id = identity.trimmed().isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                    : identity.trimmed();
    return verWrite(cn, QStringLiteral("db_id"), id);
}

QString puDbVersion_str(const QString &path)
{
    if (path.isEmpty() || !qx::DbConnection::exists(path, engine()))
        return verEmptyVersion();
    qx::DbStatus st;
    const qx::DbConnectionPtr cn = qx::DbConnection::open(path, engine(), &st);
    if (!cn)
        return verEmptyVersion();
    const QString v = versionOf(cn);
    cn->close();
    return v;
}

bool puDbIdWrite(const QString &path, const QString &identity)
{
    if (path.isEmpty() || !qx::DbConnection::exists(path, engine()))
        return false;
    qx::DbStatus st;
    const qx::DbConnectionPtr cn = qx::DbConnection::open(path, engine(), &st);
    if (!cn)
        return false;
    const bool ok = writeIdentity(cn, identity);
    cn->close();
    return ok;
}

QString puDbNewPassword_str()
{
    static const QString chars =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString out;
    for (int i = 0; i < 16; ++i)
        out += chars.at(QRandomGenerator::system()->bounded(chars.size()));
    return out;
}

qx::DbConnectionPtr puCnOpen_ado(const qx::DbConnectionPtr &cn)
{
    if (!cn)
        return nullptr;
    return qx::DbConnection::open(cn->path(), cn->engine());
}

qx::DbConnectionPtr puCnOpen_ado(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    return qx::DbConnection::open(path, engine());
}

}  // namespace mdlDBVersion
