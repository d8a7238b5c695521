/*
 * Fills a report work database in one transaction and deletes it when a step fails. Both entry
 * points pass their open connection to one helper, which begins, runs the caller's build, commits
 * and closes, so the caller gets back a path to a closed database, not a connection.
 */
#include "isl/ortak/core/RaporDb.h"

#include "common/data/mdlDatabaseAdo.h"
#include "common/data/broker/mdlDBVersion.h"

namespace RaporDb {
namespace {

bool fill(qx::DbConnectionPtr work, const QString &path, const Build &build, QString *error)
{
    qx::DbStatus st;
    const bool ok = work->begin(&st) && build(work, &st) && work->commit(&st);
    // Read before the close, because remove still needs the engine once the connection is gone.
    const qx::DbEngine engine = work->engine();
    // A begin that failed has opened no transaction, so depth decides whether there is one to
    // undo.
    if (!ok && work->depth() > 0)
        work->rollback();
    // Closed and released before the remove below, which has to delete the database this
    // connection holds.
    work->close();
    work.reset();
    if (!ok) {
        (void)qx::DbConnection::remove(path, engine);  // best try; the failure below is what the caller hears
        if (error)
            *error = QStringLiteral("Geçici rapor veritabanı hazırlanamadı: ") + st.message;
    }
    return ok;
}

}  // namespace

qx::DbColumnInfo kolon(const QString &name, const char *type, int size)
{
    qx::DbColumnInfo c;
    c.name = name;
    c.logicalType = QString::fromUtf8(type);
    c.size = size;
    return c;
}

QString yeni(const Build &build, QString *error)
{
    QString path;
    qx::DbConnectionPtr work = mdlDatabaseAdo::DBTempCreate(path);
    if (!work) {
        if (error)
            *error = QStringLiteral("Geçici rapor veritabanı oluşturulamadı: ") + mdlDatabaseAdo::DBLastStatus().message;
        return QString();
    }
    return fill(std::move(work), path, build, error) ? path : QString();
}

bool doldur(const QString &path, const Build &build, QString *error)
{
    const qx::DbEngine engine = mdlDBVersion::engine();
    qx::DbConnectionPtr work = qx::DbConnection::open(path, engine);
    if (!work) {
        (void)qx::DbConnection::remove(path, engine);
        if (error)
            *error = QStringLiteral("Geçici rapor veritabanı açılamadı.");
        return false;
    }
    return fill(std::move(work), path, build, error);
}

}  // namespace RaporDb
