#pragma once
// Where deleted taxpayer data goes: first a zip backup under
// "<data root>_deleted/<MUH|ISL|…>/" that is read back whole before
// anything is removed, then the user's trash (the freedesktop trash under
// XDG_DATA_HOME), so nothing is ever deleted for good.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace DeletedFiles {

struct BackupItem {
    QString file;   // file on disk (or a database path on the server engine)
    QString name;   // its name inside the zip
};

// The backup folder of a module kind: <data root>_deleted/<MUH>/.
QString backupFolder(int moduleKind);

// The zip name: backup name + "_" + yyyymmdd_hhmmss + ".zip" (a second
// deletion within the same second gets "_2", "_3" …).
QString backupZipPath(int moduleKind, const QString &backupName);

// Writes the items into a new zip and reads it back whole. Databases of the
// server engine are exported as SQLite files first. True only when the zip
// holds every item; *zipPath gets its path, *error the user's text.
[[nodiscard]] bool backup(int moduleKind, const QString &backupName, const QList<BackupItem> &items, QString *zipPath,
            QString *error);

// Moves a file or folder into the trash ("files" and "info" with its
// .trashinfo). False (the path unchanged) on any failure.
[[nodiscard]] bool moveToTrash(const QString &path, QString *error = nullptr);

// The trash folder in use: $XDG_DATA_HOME/Trash (~/.local/share/Trash).
QString trashFolder();

}  // namespace DeletedFiles
