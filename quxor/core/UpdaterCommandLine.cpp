/*
 * Builds and takes apart the "name=[value]" text passed between the two programs, and tells
 * through a lock file whether the updater is at work. The builders put the token first and form
 * their file paths from the program folder, so argument() can fetch each value back by name. The
 * busy test uses the same lock path that busyLockFile() gives the updater.
 */
#include "quxor/core/UpdaterCommandLine.h"

#include <QtCore/QDir>
#include <QtCore/QLockFile>
#include <QtCore/QStandardPaths>

namespace UpdaterCommandLine {

namespace {

// "/opt/q" becomes "/opt/q/" so a file name can follow directly. An empty folder stays empty,
// which leaves the name relative rather than placing it in the root.
QString folder(const QString &f)
{
    QString s = QDir::fromNativeSeparators(f);
    if (!s.isEmpty() && !s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s;
}

QString head()
{
    return QStringLiteral("security=[") + kSecurityToken + QStringLiteral("] ");
}

// Empty means the default place; a function-local static avoids depending on the order in which
// globals are set up.
QString &lockPath()
{
    static QString p;
    return p;
}

}  // namespace

QString argument(const QString &commandLine, const QString &name)
{
    // Names compare without regard to case in the plain Latin letters
    // ("SECURITY" is "security"), not by the Turkish dotless-i rule.
    if (commandLine.isEmpty() || name.isEmpty())
        return QString();
    const qsizetype k = commandLine.indexOf(name, 0, Qt::CaseInsensitive);
    if (k < 0)
        return QString();
    // For "type=[cmdRun] return=[/opt/q/quxor]" and the name "return", the search goes on from the
    // end of the name and yields "/opt/q/quxor".
    const qsizetype s = commandLine.indexOf(QLatin1Char('['), k + name.size());
    if (s < 0)
        return QString();
    const qsizetype e = commandLine.indexOf(QLatin1Char(']'), s + 1);
    return e < 0 ? QString() : commandLine.mid(s + 1, e - s - 1);
}

bool toBool(const QString &text)
{
    const QString t = text.trimmed();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString updaterFile(const QString &programFolder) { return folder(programFolder) + QStringLiteral("quxor_downloader"); }
QString mainProgramFile(const QString &programFolder) { return folder(programFolder) + QStringLiteral("quxor"); }
QString downloadListFile(const QString &programFolder) { return folder(programFolder) + QStringLiteral("#downloadList#.csv"); }
QString processListFile(const QString &programFolder) { return folder(programFolder) + QStringLiteral("#processList#.csv"); }

QString download(const QString &programFolder)
{
    return head() + QStringLiteral("type=[cmdDownload] filelist=[") + downloadListFile(programFolder)
        + QStringLiteral("] message=[1] ");
}

QString process(const QString &programFolder)
{
    return head() + QStringLiteral("type=[cmdProcess] filelist=[") + processListFile(programFolder)
        + QStringLiteral("] return=[") + mainProgramFile(programFolder) + QLatin1Char(']');
}

QString restart(const QString &programFolder)
{
    return head() + QStringLiteral("type=[cmdRun] return=[") + mainProgramFile(programFolder) + QLatin1Char(']');
}

QString zipFolder(const QString &zipFile, const QString &source)
{
    return head() + QStringLiteral("type=[cmdZip_folder] zipName=[") + zipFile + QStringLiteral("] source=[") + source
        + QLatin1Char(']');
}

QString busyLockFile()
{
    if (!lockPath().isEmpty())
        return lockPath();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/QUXOR");
    // QLockFile does not create missing folders, so asking for the path also makes its folder.
    QDir().mkpath(dir);
    return dir + QStringLiteral("/quxor_downloader.lock");
}

void setBusyLockFile(const QString &path)
{
    lockPath() = path;
}

bool updaterBusy()
{
    QLockFile probe(busyLockFile());
    // With age expiry off, an updater that works for a long time still counts as busy.
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    // Only a lock held by another process means busy; a lock file that cannot be created, for lack
    // of rights for instance, gives false.
    return probe.error() == QLockFile::LockFailedError;
}

}  // namespace UpdaterCommandLine
