#pragma once
// Shell services: the folder chooser, opening a path or address, the screen
// scale, the computer name and the window lookups the start checks use.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

namespace MdlGenelAPI {

// The folder chosen in the folder dialog (through the dialog seam); "" when cancelled.
QString API_GetFolder(QObject *owner, const QString &initialFolder, const QString &title, bool newStyle = true);
// Opens the path or address with the desktop's default program.
void API_Explorer(QObject *owner, const QString &pathOrAddress);
// (logical dots per inch + 5) / 100, rounded to 2 decimals (1.01 at 96 dpi).
double API_ScreenScale(const QString &axis);
// The window layer reports the screen's logical dpi; 96 until it does.
void setScreenDpi(double x, double y);

// The handle (a non-zero number) of the top-level window with that caption; 0
// when none. The window layer installs the lookup.
using WindowFinder = std::function<quintptr(const QString &caption, int mode)>;
void setWindowFinder(WindowFinder finder);
quintptr API_FindWindow(const QString &caption, int mode = 1);
// The window object of a handle, or nullptr.
using WindowResolver = std::function<QObject *(quintptr handle)>;
void setWindowResolver(WindowResolver resolver);
QObject *FormFromHwnd(quintptr handle);

QString API_GetComputerName();
QString API_GetWindowsDir();

}  // namespace MdlGenelAPI
