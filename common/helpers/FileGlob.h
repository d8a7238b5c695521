#pragma once
// File-system primitives behind the shell-style helpers: wildcard expansion
// with the Windows rules (case-insensitive, "*.*" is everything), deletion
// (optionally into the trash), and copies written to a temporary name first.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace qx {

bool hasWildcard(const QString &name);
// Windows file-name pattern match: * and ?, without case, "*.*" matches all.
[[nodiscard]] bool fileNameMatches(const QString &name, const QString &pattern);
// The existing paths a path or "folder/pattern" names, sorted by name; folders
// are left out when filesOnly.
QStringList expandFilePattern(const QString &path, bool filesOnly);
// The trash in use: $XDG_DATA_HOME/Trash (~/.local/share/Trash). Always the
// home trash, also for files of other file systems (they are copied), so a
// program whose home is a temporary folder never leaves a trash elsewhere.
QString trashFolder();
// Moves a file or folder into the trash ("files" and "info" with its
// .trashinfo). False (the path unchanged) on any failure.
[[nodiscard]] bool moveToTrash(const QString &path, QString *error = nullptr);
// Removes a file or a folder with its content; with toTrash tries the trash first.
[[nodiscard]] bool removePath(const QString &path, bool toTrash);
// Copies a file (through a temporary name, replacing the target) or a folder tree.
[[nodiscard]] bool copyPath(const QString &source, const QString &target);
// Copies one file byte for byte into `target`, replacing it only once the copy is complete.
[[nodiscard]] bool copyFileSafely(const QString &source, const QString &target);

}  // namespace qx
