#pragma once
// The upgrade script (XML, format 3) turned into the update process list:
// one row a file operation, fields by ";", rows by CR LF, no header. Folder
// macros in paths are replaced. An untrusted script (no signature key, see
// UpdateTrust) yields only the rows that stay inside the program and data
// folders and neither run a program nor register a library.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mdlSetProcessList {

struct Folders {
    QString commonFiles;  // with a trailing separator, before "wqyazilim"
    QString system;
    QString app;          // program folder, no trailing separator
    QString dataRoot;     // with a trailing separator
    QString temp;         // with a trailing separator
};
// The folders of this installation.
Folders currentFolders();

// Every macro of the text replaced (any letter case); backslashes become "/".
QString gf_str_FolderMacroReplace(const QString &text, const Folders &f);

struct BuildResult {
    QStringList rows;
    int heldBack = 0;   // rows left out because the script was not trusted
    bool readable = false;
};
// The rows for the installation kind ("t" single user, "c" workstation).
BuildResult buildRows(const QString &letter, const QByteArray &script, const Folders &f, bool trusted);

// Reads the script, verifies its signature file (script path + ".sig")
// with the configured key and writes the list (replacing it; an unreadable
// or wrongly signed script gives an empty list). The user is told when rows
// were held back or the signature failed (through the message seam).
BuildResult puProcessListBuild(const QString &letter, const QString &scriptPath, const QString &listPath,
                               const Folders &f);

}  // namespace mdlSetProcessList
