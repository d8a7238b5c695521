#pragma once
// The named data folders (data roots) of this computer: values of the
// machine-wide subkey "DataSources" (name → folder ending in a separator),
// and the switch of the program to one of them.

#include <QtCore/QList>
#include <QtCore/QString>

namespace DataSources {

struct Source {
    QString name;
    QString folder;  // "·Bulunamadi·" when the value has no text
};

QList<Source> list();
// Stores name → folder; false when the name is empty.
bool add(const QString &name, const QString &folder);
// Removes the value; refused (false) for the data source in use.
bool remove(const QString &name);
// True when the folder holds the common database "_data/ortak.wdb".
bool hasCommonDatabase(const QString &folder);
// The folder with one trailing separator, "" when it holds no common database.
QString folderChoice(const QString &chosen);
// The current data root, with a trailing separator.
QString current();
// Makes the folder the data root and the machine-wide "DataSource".
void switchTo(const QString &folder);
// Two folder texts name the same folder (separators and one trailing one aside).
bool sameFolder(const QString &a, const QString &b);

}  // namespace DataSources
