#pragma once
// The updater's command line, shared by the main program (which builds it)
// and the updater (which reads it): arguments "name=[value]" separated by
// blanks, the first being the start token. The token only tells the updater
// that the main program started it; it is no secret.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace UpdaterCommandLine {

// 15 characters, the same constant in both programs.
inline const QString kSecurityToken = QStringLiteral("QxR-upd8-2k4!wq");

// The first occurrence of the name (any letter case), then the first "[" at
// or after its end and the first "]" after that; "" when one is missing.
QString argument(const QString &commandLine, const QString &name);
// "1", "-1" and "True" true; "0", "False", anything else and "" false.
bool toBool(const QString &text);

// The command lines, each beginning with the token.
QString download(const QString &programFolder);
QString process(const QString &programFolder);
QString restart(const QString &programFolder);
QString zipFolder(const QString &zipFile, const QString &source);

// The updater's and the main program's file names in the program folder.
QString updaterFile(const QString &programFolder);
QString mainProgramFile(const QString &programFolder);
QString downloadListFile(const QString &programFolder);
QString processListFile(const QString &programFolder);

// Whether an updater of this installation is at work (it holds its busy
// lock for as long as its window shows); the main program starts no
// download or backup meanwhile.
bool updaterBusy();
// The lock the updater holds while it works.
QString busyLockFile();
// Tests point the lock elsewhere.
void setBusyLockFile(const QString &path);

}  // namespace UpdaterCommandLine
