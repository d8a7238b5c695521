#pragma once

#include <QtCore/QString>

// Checks on folder and file names that reach a path from outside (taxpayer
// list, user input, stored rows). A name that passes is one plain component.
namespace PathNames {

// True for a single, plain file or folder name: not empty, no separator,
// not "." or "..", no "..", no drive or stream colon, no control character.
[[nodiscard]] bool isSafeName(const QString &name);

// True when every component of a relative path is a safe name.
[[nodiscard]] bool isSafeRelativePath(const QString &path);

// Joins a folder (kept as given) and a safe name; "" when the name is unsafe.
QString joinSafe(const QString &folder, const QString &name);

// The folder with '\' turned into '/' and exactly one trailing '/';
// "" stays "".
QString withTrailingSeparator(const QString &folder);

// The last component of a folder path, trailing separators ignored.
QString lastComponent(const QString &folder);

}  // namespace PathNames
