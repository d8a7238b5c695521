#pragma once
// The start of the main program: the checks, the single-user and the
// workstation start, the login box, the command-line words and the
// rebuilding of the taxpayer lists.

#include <QtCore/QString>
#include <QtCore/QStringList>

class FrmWQ_Ana;
class SingleInstance;

namespace MdlWQ_Quxor {

struct StartOptions {
    QStringList words;     // command-line words ("HAKKINDA=YOK" …)
    QString dataRoot;      // --data-root: the data root of this run
};
// Splits the program's arguments (the first is the program itself).
StartOptions parseArguments(const QStringList &arguments);

// Runs the start. Returns 0 when the main window is shown (the event loop
// then runs the program), otherwise the exit code: 0 for a second copy that
// handed over to the first, 1 for a start that ended at a check.
int Main(const StartOptions &options);

int prUsemode_lng(bool showMessage);
int Main_Tek(const QString &caption, const StartOptions &options);
int Main_Cok(const QString &caption, const StartOptions &options);
// 0 logged in, 1 cancelled or refused.
int prUserPassword_lng(bool compareLocally, bool showWrongPassword);
int puDatadirChecked_lng(bool showMessage, const QString &overrideRoot = QString());
void prWQKurPathSet();
// 0 when the document is readable (made when none existed), else 1 after
// its message; an unreadable file is left as it is.
int prWQKurReady(bool create);
void puStartupCommand_enm(const QString &commandLine);
void puMklListCompact();
// 1 when the common database is open, else 0 after its message.
int puOrtakCnDurum_lng(int kind);

// The main window once shown; null before.
FrmWQ_Ana *mainWindow();
// The single-instance guard of this run (null before the check).
SingleInstance *instanceGuard();
// Drops the main window and the guard (tests, and the program's end).
void shutdown();

}  // namespace MdlWQ_Quxor
