#pragma once
// The start checks of the main program; each gives 0 when it passed.

#include <QtCore/QString>

namespace MdlQuxorQux {

// 0 when the program key exists (it becomes the settings root), else 1.
int puRegAdressCheck_lng(bool showMessage);
// 0 when the machine-wide `InstallDir` names the program folder, else 1.
int puInstalldirChecked_lng(bool showMessage);
// Running copies by the rules of the usage mode (the caller included).
int puInstanceCount_lng(bool showMessage, const QString &programFile, int mode);
// Number of processes of that executable name.
int prWMIwindowCount_lng(const QString &processName);
// Windows 2000 markers are not needed here: the single-instance lock serves.
void puInstanceMarkOpen(const QString &word);
// Ends this installation's leftover processes in this session.
void puInstanceMarkClose();

}  // namespace MdlQuxorQux
