/*
 * Answers questions about the running program, its folders, the user and the session, using Qt,
 * the environment and the system. The program and temporary folders can be overridden; both
 * overrides live in one object behind a mutex, and the getters consult them first. Most lookups
 * end in a fixed fallback, so callers get a usable value.
 */
#include "common/helpers/HostSystem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QSysInfo>
#include <cstdlib>
#include <unistd.h>

namespace qx {

namespace {
struct HostOverrides
{
    QMutex lock;
    QString programFolder;
    QString tempFolder;
};

HostOverrides &hostOverrides()
{
    static HostOverrides o;
    return o;
}
}  // namespace

QString withTrailingSlash(const QString &folder)
{
    // An empty folder stays empty, because adding the slash would turn it into the root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString programFolder()
{
    {
        // The inner block releases the lock before the real folder is worked out.
        QMutexLocker l(&hostOverrides().lock);
        if (!hostOverrides().programFolder.isEmpty())
            return hostOverrides().programFolder;
    }
    if (QCoreApplication::instance())
        return withTrailingSlash(QCoreApplication::applicationDirPath());
    return withTrailingSlash(QFileInfo(programFilePath()).absolutePath());
}

void setProgramFolder(const QString &folder)
{
    QMutexLocker l(&hostOverrides().lock);
    // cleanPath drops a trailing slash and the helper puts it back: /opt/a/../b/ is stored as
    // /opt/b/.
    hostOverrides().programFolder = folder.isEmpty() ? QString() : withTrailingSlash(QDir::cleanPath(folder));
}

QString programFilePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without an application object, the kernel's link to the running executable supplies the
    // path.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString programName()
{
    // Only the last suffix is cut, so my.app.bin gives my.app.
    return QFileInfo(programFilePath()).completeBaseName();
}

QString tempFolder()
{
    {
        QMutexLocker l(&hostOverrides().lock);
        if (!hostOverrides().tempFolder.isEmpty())
            return hostOverrides().tempFolder;
    }
    return withTrailingSlash(QDir::tempPath());
}

void setTempFolder(const QString &folder)
{
    QMutexLocker l(&hostOverrides().lock);
    hostOverrides().tempFolder = folder.isEmpty() ? QString() : withTrailingSlash(QDir::cleanPath(folder));
}

QString computerName()
{
    QString name = QSysInfo::machineHostName().left(255).trimmed();
    return name.isEmpty() ? QStringLiteral("LOCALHOST") : name;
}

QString userName()
{
    // The first variable that is not blank wins, in this order.
    for (const char *var : {"USER", "LOGNAME", "USERNAME"}) {
        const QString v = qEnvironmentVariable(var).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return QStringLiteral("user");
}

long sessionId()
{
    const pid_t sid = ::getsid(0);
    return sid < 0 ? 0 : long(sid);
}

QString sessionStationName()
{
    // Wayland is asked first, since a Wayland session often sets DISPLAY too for X11 programs.
    QString d = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (d.isEmpty())
        d = qEnvironmentVariable("DISPLAY");
    d.remove(QChar(0));
    return d.isEmpty() ? QStringLiteral("console") : d;
}

}  // namespace qx
