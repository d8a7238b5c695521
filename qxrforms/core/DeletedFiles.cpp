/*
 * Builds a checked zip of data about to be deleted and hands files over to the trash. backup()
 * collects its sources, exporting server databases to temporary SQLite files, writes the zip under
 * the name from backupZipPath() and verifies it. It deletes none of the items itself: the caller
 * should go on to moveToTrash() only after backup() has returned true.
 */
#include "qxrforms/core/DeletedFiles.h"

#include "qxrforms/core/QxrModule.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/FileGlob.h"
#include "common/helpers/ZipArchive.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

namespace DeletedFiles {

QString backupFolder(int moduleKind)
{
    return mdlQuxorDB::puDataRoot_str() + QStringLiteral("_deleted/") + QxrModule::of(moduleKind).backupSub +
           QLatin1Char('/');
}

QString backupZipPath(int moduleKind, const QString &backupName)
{
    const QString stem = backupFolder(moduleKind) + backupName + QLatin1Char('_') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = stem + QStringLiteral(".zip");
    // The numbering starts at 2 because the plain name counts as the first. Nothing is created
    // here, so the name is free only at the moment of the test.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".zip");
    return path;
}

// All or nothing: one item that is neither a file on disk nor an exportable database ends the call
// before a zip is written.
bool backup(int moduleKind, const QString &backupName, const QList<BackupItem> &items, QString *zipPath,
            QString *error)
{
    QX_TRACE("DeletedFiles", "backup");
    const QString failed = QStringLiteral("Silinecek dosyaların yedeği alınamadı; hiçbir şey silinmedi.");
    if (!QDir().mkpath(backupFolder(moduleKind))) {
        if (error)
            *error = failed;
        return false;
    }
    const bool pg = mdlDBVersion::engine() == qx::DbEngine::Postgres;
    // Must live until the zip is written and verified, since exported databases lie inside it; the
    // folder is removed with its contents when the function returns.
    QTemporaryDir work;
    QList<qx::ZipSource> sources;
    for (const BackupItem &it : items) {
        if (QFileInfo(it.file).isFile()) {
            sources.append({it.file, it.name});
            continue;
        }
        // A database of the server engine: a SQLite file in its place.
        qx::DbStatus st;
        if (pg && DbFiles::exists(it.file, &st)) {
            // The number of sources so far serves as the file name. It grows with every accepted
            // item, so two exports cannot collide: with two items collected, the next export is
            // named 2.
            const QString out = work.path() + QLatin1Char('/') + QString::number(sources.size());
            if (DbFiles::exportSqlite(it.file, out).ok()) {
                sources.append({out, it.name});
                continue;
            }
        }
        if (error)
            *error = failed;
        return false;
    }
    const QString zip = backupZipPath(moduleKind, backupName);
    QString why;
    // verify() is given the expected number of entries. If either step fails, the partial zip is
    // removed, so it cannot later be taken for a usable backup.
    if (!qx::ZipArchive::zipFiles(zip, sources, QString(), &why) ||
        !qx::ZipArchive::verify(zip, QString(), int(sources.size()), &why)) {
        QFile::remove(zip);
        if (error)
            *error = failed + (why.isEmpty() ? QString() : QStringLiteral("\n") + why);
        return false;
    }
    if (zipPath)
        *zipPath = zip;
    return true;
}

QString trashFolder() { return qx::trashFolder(); }

bool moveToTrash(const QString &path, QString *error)
{
    QX_TRACE("DeletedFiles", "moveToTrash");
    return qx::moveToTrash(path, error);
}

}  // namespace DeletedFiles
