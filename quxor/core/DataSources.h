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
// The current data root when no named source has it (an installation
// started on a folder of its own): named after its folder, made unique
// among the names; an empty source when a named one has it.
Source unnamedCurrent();
// Makes the folder the data root and the machine-wide "DataSource"; an
// unnamed data root left is stored under its name first, so that it can be
// chosen again.
void switchTo(const QString &folder);
// Two folder texts name the same folder (separators and one trailing one aside).
bool sameFolder(const QString &a, const QString &b);

}  // namespace DataSources
