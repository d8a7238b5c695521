#pragma once
// Starting and waiting, the embedded browser's temporary files, special
// folders and the browser set-up check.

#include <QtCore/QString>

namespace mdlShellExecute {

// Clears the embedded browser's cache folder (flag 8, temporary files);
// other flags clear nothing. Does not wait.
void prIETempClear(int flags);
// Runs the command line (prefix, blank and the quoted command when a prefix
// is given) without a shell and waits for its end; its exit code, -1 when
// it cannot be started.
long puRunWait_lng(const QString &command, const QString &prefix = QString(), int creationFlags = 0);
// The folder the browser cache lives in (tests point it elsewhere).
QString browserCacheFolder();
void setBrowserCacheFolder(const QString &folder);

}  // namespace mdlShellExecute

namespace mdlSpecialfolderPath {

// The folder of a CSIDL number: 0 desktop, 5 documents, 26 and 28 the
// application data, 32 the browser cache, 35 the common application data,
// 39 pictures, 13 music, 14 videos, 16 start menu; "" for others. With
// `addSeparator` a trailing "/" is added to a non-empty path.
QString gf_str_SpecialFolder(int csidl, bool addSeparator);

}  // namespace mdlSpecialfolderPath

namespace MdlQuxorGenel {

// 0: the embedded browser needs no emulation setting here (it is always the
// current engine), so nothing is written.
int gf_bln_BrowserEmulation(bool showMessage);

}  // namespace MdlQuxorGenel
