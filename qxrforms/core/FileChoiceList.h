#pragma once
// The rows of the file chooser: the files of a folder and its sub-folders
// whose name is like a pattern, each shown by the part of its name before
// the first "." (so a template and its dot-matrix variant read alike).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace FileChoiceList {

// In the order of their paths under the folder; an empty or missing folder
// gives no rows.
QStringList names(const QString &folder, const QString &pattern);

}  // namespace FileChoiceList
