#include "qxrforms/core/DeletedFiles.h"

#include "qxrforms/core/QxrModule.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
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
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".zip");
    return path;
}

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

QString trashFolder()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    return home + QStringLiteral("/Trash");
}

namespace {

bool copyTree(const QString &from, const QString &to)
{
    const QFileInfo fi(from);
    if (fi.isSymLink() || fi.isFile())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    const QStringList names =
        QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &n : names) {
        if (!copyTree(from + QLatin1Char('/') + n, to + QLatin1Char('/') + n))
            return false;
    }
    return true;
}

}  // namespace

bool moveToTrash(const QString &path, QString *error)
{
    QX_TRACE("DeletedFiles", "moveToTrash");
    const QFileInfo src(path);
    const QString abs = src.absoluteFilePath();
    if (!src.exists() && !src.isSymLink()) {
        if (error)
            *error = QStringLiteral("'%1' bulunamadı.").arg(QDir::toNativeSeparators(abs));
        return false;
    }
    const QString trash = trashFolder();
    const QString files = trash + QStringLiteral("/files/");
    const QString info = trash + QStringLiteral("/info/");
    if (!QDir().mkpath(files) || !QDir().mkpath(info)) {
        if (error)
            *error = QStringLiteral("Çöp kutusu klasörü oluşturulamadı.");
        return false;
    }
    // The name is reserved by creating its .trashinfo exclusively.
    const QString base = src.fileName();
    QString name = base;
    QFile infoFile;
    for (int n = 2;; ++n) {
        infoFile.setFileName(info + name + QStringLiteral(".trashinfo"));
        if (!QFileInfo::exists(files + name) && infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (n > 10000) {
            if (error)
                *error = QStringLiteral("Çöp kutusunda yer ayrılamadı.");
            return false;
        }
        name = base + QLatin1Char('.') + QString::number(n);
    }
    const QByteArray body = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(abs, "/") + "\nDeletionDate=" +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
                            "\n";
    const bool written = infoFile.write(body) == body.size() && infoFile.flush();
    infoFile.close();
    const QString target = files + name;
    bool moved = written && QFile::rename(abs, target);
    if (written && !moved) {
        // Another file system: copy whole, then remove the original.
        const bool copied = copyTree(abs, target);
        if (!copied) {
            // The original stays whole: drop the partial copy.
            if (QFileInfo(target).isDir())
                QDir(target).removeRecursively();
            else
                QFile::remove(target);
        } else {
            // The whole copy is in the trash now; whatever of the original
            // cannot be removed stays where it was.
            moved = src.isDir() && !src.isSymLink() ? QDir(abs).removeRecursively() : QFile::remove(abs);
            if (!moved) {
                if (error)
                    *error = QStringLiteral("'%1' tamamen kaldırılamadı; bir kopyası çöp kutusunda.")
                                 .arg(QDir::toNativeSeparators(abs));
                return false;
            }
        }
    }
    if (!moved) {
        QFile::remove(infoFile.fileName());
        if (error)
            *error = QStringLiteral("'%1' çöp kutusuna taşınamadı.").arg(QDir::toNativeSeparators(abs));
        return false;
    }
    return true;
}

}  // namespace DeletedFiles
