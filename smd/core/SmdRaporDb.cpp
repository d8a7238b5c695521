/*
 * Fills a temporary database through the caller's `build` inside one transaction and hands back
 * its path, with kolon describing the columns for it. A failing step is rolled back, and its
 * status text goes into the reason.
 */
#include "smd/core/SmdRaporDb.h"

#include "common/data/mdlDatabaseAdo.h"

namespace SmdRaporDb {

qx::DbColumnInfo kolon(const QString &name, const char *type, int size)
{
    qx::DbColumnInfo c;
    c.name = name;
    c.logicalType = QString::fromUtf8(type);
    c.size = size;
    return c;
}

QString yeni(const std::function<bool(const qx::DbConnectionPtr &, qx::DbStatus *)> &build, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return QString();
    };
    QString path;
    qx::DbConnectionPtr work = mdlDatabaseAdo::DBTempCreate(path);
    if (!work)
        return fail(QStringLiteral("Geçici rapor veritabanı oluşturulamadı: ") + mdlDatabaseAdo::DBLastStatus().message);
    qx::DbStatus st;
    const bool ok = work->begin(&st) && build(work, &st) && work->commit(&st);
    // Read while the connection still exists; the removal needs it after the release.
    const qx::DbEngine engine = work->engine();
    if (!ok && work->depth() > 0)
        work->rollback();
    // Closed and released before the removal, so this connection no longer holds the file.
    work->close();
    work.reset();
    if (!ok) {
        (void)qx::DbConnection::remove(path, engine);  // best try; the failure below is what the caller hears
        return fail(QStringLiteral("Geçici rapor veritabanı hazırlanamadı: ") + st.message);
    }
    return path;
}

}  // namespace SmdRaporDb
