#include "quxor/core/mdlShellExecute.h"

#include "quxor/core/mdlWSH.h"

#include "common/helpers/HostSystem.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

namespace mdlShellExecute {
namespace {

QString &cacheOverride()
{
    static QString s;
    return s;
}

}  // namespace

QString browserCacheFolder()
{
    if (!cacheOverride().isEmpty())
        return cacheOverride();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("QtWebEngine"));
}

void setBrowserCacheFolder(const QString &folder)
{
    cacheOverride() = folder;
}

void prIETempClear(int flags)
{
    QX_TRACE("mdlShellExecute", "prIETempClear");
    if (!(flags & 8))
        return;
    const QString folder = browserCacheFolder();
    if (!folder.isEmpty() && QDir(folder).exists())
        QDir(folder).removeRecursively();
}

long puRunWait_lng(const QString &command, const QString &prefix, int creationFlags)
{
    QX_TRACE("mdlShellExecute", "puRunWait_lng");
    Q_UNUSED(creationFlags);
    if (prefix.isEmpty())
        return mdlWSH::puRunCommand_lng(command, 0, true);
    QStringList parts = QProcess::splitCommand(prefix);
    if (parts.isEmpty())
        return -1;
    const QString program = parts.takeFirst();
    parts << command;
    return mdlWSH::puRun_lng(program, parts, 0, true);
}

}  // namespace mdlShellExecute

namespace mdlSpecialfolderPath {

QString gf_str_SpecialFolder(int csidl, bool addSeparator)
{
    QStandardPaths::StandardLocation loc;
    switch (csidl) {
    case 0: loc = QStandardPaths::DesktopLocation; break;
    case 5: loc = QStandardPaths::DocumentsLocation; break;
    case 13: loc = QStandardPaths::MusicLocation; break;
    case 14: loc = QStandardPaths::MoviesLocation; break;
    case 16: loc = QStandardPaths::ApplicationsLocation; break;
    case 26:
    case 28: loc = QStandardPaths::GenericDataLocation; break;
    case 32: loc = QStandardPaths::GenericCacheLocation; break;
    case 35: loc = QStandardPaths::GenericConfigLocation; break;
    case 39: loc = QStandardPaths::PicturesLocation; break;
    default: return {};
    }
    const QString path = QStandardPaths::writableLocation(loc);
    return addSeparator ? qx::withTrailingSlash(path) : path;
}

}  // namespace mdlSpecialfolderPath

namespace MdlQuxorGenel {

int gf_bln_BrowserEmulation(bool showMessage)
{
    Q_UNUSED(showMessage);
    return 0;
}

}  // namespace MdlQuxorGenel
