/*
 * Thin wrappers that answer file-level requests with a bare bool. Creating and linking go straight
 * to mdlDatabaseAdo, while compacting opens its own connection for the job and closes it again
 * before returning.
 */
#include "common/data/mdlDatabaseDao.h"

#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QFileInfo>

namespace mdlDatabaseDao {

bool DaoCreateDB(const QString &target, QString &password)
{
    QX_TRACE("mdlDatabaseDao", "DaoCreateDB");
    password.clear();
    return !mdlDatabaseAdo::DBCreate(target).isEmpty();
}

bool DaoCompactDB(const QString &source, const QString &target, const QString &, const QString &, int)
{
    QX_TRACE("mdlDatabaseDao", "DaoCompactDB");
    const qx::DbEngine engine = mdlDatabaseAdo::DBTur() == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite;
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(source, engine, &st);
    if (!cn)
        return false;
    bool ok = true;
    if (engine == qx::DbEngine::Sqlite) {
        // A relative name and its absolute form compare equal here, so naming the source as its
        // own target compacts in place instead of failing as an existing file.
        if (target.isEmpty() || QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
            ok = cn->execEngine(QStringLiteral("VACUUM"), {}, &st);
        } else if (QFileInfo::exists(target)) {
            ok = false;
        } else {
            // VACUUM INTO writes the compacted copy to the new file and leaves the source as it
            // was.
            ok = cn->execEngine(QStringLiteral("VACUUM INTO ?"), {QFileInfo(target).absoluteFilePath()}, &st);
        }
    }
    cn->close();
    return ok;
}

bool DaoLinkTable(const QString &sourceDb, const QString &sourceTable, const QString &targetDb, const QString &,
                  const QString &linkName)
{
    QX_TRACE("mdlDatabaseDao", "DaoLinkTable");
    return mdlDatabaseAdo::DBLinkTable(sourceDb, sourceTable, targetDb, linkName);
}

}  // namespace mdlDatabaseDao
