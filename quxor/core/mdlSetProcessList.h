#pragma once
// The upgrade script (XML, format 3) turned into the update process list:
// one row a file operation, fields by ";", rows by CR LF, no header. Folder
// macros in paths are replaced. Only a script signed with the installation's
// key (UpdateTrust) and newer than the last one taken gives rows. Every row
// that puts a file in place, runs a program or loads a library ends with the
// SHA-256 of that file, which the updater checks right before it acts:
// "copy;from;to;flags;sha256", "run;path;args;style;wait;sha256",
// "register;path;0|1;sha256". Targets stay inside the program and data
// folders (links resolved); programs and libraries that run lie in the
// program folder.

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
    bool readable = false;
    qint64 sequence = -1;  // the script's root attribute "sequence"; -1 when missing
    QString refusal;       // why the script gives no rows (the user's text); "" when it does
};
// The rows of a signed script for the installation kind ("t" single user,
// "c" workstation). A row the rules above refuse refuses the whole script.
BuildResult buildRows(const QString &letter, const QByteArray &script, const Folders &f);

// The list's first row: the script's sequence, which the updater records
// as applied once the rows ran (the row is no file operation).
QString sequenceRow(qint64 sequence);

// Reads the script, verifies its signature file (script path + ".sig")
// with the configured key and its sequence, and writes the list (replacing
// it; an unreadable, wrongly signed, refused or older script gives an empty
// list, one already taken an empty list without a word). Without a key
// nothing is written and the user is told once. Other refusals are told
// through the message seam.
BuildResult puProcessListBuild(const QString &letter, const QString &scriptPath, const QString &listPath,
                               const Folders &f);

}  // namespace mdlSetProcessList
