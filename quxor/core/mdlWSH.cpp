/*
 * Starts programs through QProcess and reads, writes and deletes values in the MdlReg settings
 * store by full registry path. The waiting and detached starts of puRun_lng and puRunCommand_lng
 * meet in wshStart, while puRunWaitAtMost_lng detaches its program and polls the process number
 * itself. Registry calls given a root number first turn it into a hive name, and wshSplit then
 * cuts the joined path into hive, key and value name for MdlReg. A path without a known hive name
 * ends there: reads give the default, writes and deletes do nothing.
 */
#include "quxor/core/mdlWSH.h"

#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QProcess>
#include <csignal>
#include <cerrno>
#include <QtCore/QThread>
#include <QtCore/QElapsedTimer>

namespace mdlWSH {
namespace {

// shortName may be null for a hive without a short form; wshSplit tests it before comparing.
struct Hive {
    const char *longName;
    const char *shortName;
    qint32 hive;
};

// The order is fixed: gf_str_RootName uses the root number 0..4 as index into this table.
// HKEY_CURRENT_CONFIG shares the hive of HKEY_LOCAL_MACHINE, so both names reach the same values.
const Hive kHives[] = {
    {"HKEY_CURRENT_USER", "HKCU", MdlReg::HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", MdlReg::HKEY_LOCAL_MACHINE},
    {"HKEY_CLASSES_ROOT", "HKCR", MdlReg::HKEY_CLASSES_ROOT},
    {"HKEY_USERS", nullptr, MdlReg::HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", nullptr, MdlReg::HKEY_LOCAL_MACHINE},
};

// "HIVE\key\path\value" → hive, key path and value name.
bool wshSplit(const QString &fullPath, qint32 *hive, QString *key, QString *value)
{
    QString p = fullPath;
    // Both slash kinds separate, so a value name cannot hold a "/" itself.
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const int first = int(p.indexOf(QLatin1Char('\\')));
    const QString head = first < 0 ? p : p.left(first);
    bool found = false;
    for (const Hive &h : kHives) {
        if (head.compare(QLatin1String(h.longName), Qt::CaseInsensitive) == 0
            || (h.shortName && head.compare(QLatin1String(h.shortName), Qt::CaseInsensitive) == 0)) {
            *hive = h.hive;
            found = true;
            break;
        }
    }
    // The three outputs are still unwritten here; callers must not use them after false.
    if (!found)
        return false;
    const QString rest = first < 0 ? QString() : p.mid(first + 1);
    // "HKLM\SOFTWARE\QUXOR\Deger" leaves rest "SOFTWARE\QUXOR\Deger" with last = 14, so key
    // "SOFTWARE\QUXOR" and value "Deger". A trailing backslash gives an empty value name and the
    // whole rest as key, which gf_bln_RegExists relies on.
    const int last = int(rest.lastIndexOf(QLatin1Char('\\')));
    *key = last < 0 ? QString() : rest.left(last);
    *value = last < 0 ? rest : rest.mid(last + 1);
    return true;
}

long wshStart(const QString &program, const QStringList &args, bool wait)
{
    if (program.isEmpty())
        return -1;
    if (!wait) {
        qint64 pid = 0;
        return QProcess::startDetached(program, args, QString(), &pid) ? 0 : -1;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
    if (!p.waitForStarted(-1))
        return -1;
    // No time limit: the calling thread is blocked until the program ends. puRunWaitAtMost_lng is
    // the bounded way.
    p.waitForFinished(-1);
    // A program ended by a signal has no usable exit code and counts as -1, like one that never
    // started.
    if (p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

}  // namespace

long puRunWaitAtMost_lng(const QString &program, const QStringList &arguments, int budgetMs)
{
    QX_TRACE("mdlWSH", "puRunWaitAtMost_lng");
    qint64 pid = 0;
    if (program.isEmpty() || !QProcess::startDetached(program, arguments, QString(), &pid) || pid <= 0)
        return -1;
    // Started on its own (its parent is no longer this process): it is seen
    // to end when its number is gone.
    QElapsedTimer t;
    t.start();
    // Signal 0 only asks whether the process exists. A refusal for lack of rights (EPERM) still
    // means it is there, so only ESRCH ends the loop. The question comes before the clock: a
    // budget of 0 still looks once, and the 20 ms sleep can overrun the budget slightly.
    while (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) {
        if (t.elapsed() >= budgetMs)
            return 1;
        QThread::msleep(20);
    }
    return 0;
}

long puRun_lng(const QString &program, const QStringList &arguments, int windowStyle, bool wait)
{
    QX_TRACE("mdlWSH", "puRun_lng");
    Q_UNUSED(windowStyle);
    return wshStart(program, arguments, wait);
}

long puRunCommand_lng(const QString &commandLine, int windowStyle, bool wait)
{
    QX_TRACE("mdlWSH", "puRunCommand_lng");
    Q_UNUSED(windowStyle);
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return -1;
    const QString program = parts.takeFirst();
    return wshStart(program, parts, wait);
}

QString gf_str_RootName(int root)
{
    if (root < 0 || root > 4)
        return {};
    return QLatin1String(kHives[root].longName) + QLatin1Char('\\');
}

QString gf_str_RegReadRoot(int root, const QString &path, const QString &defaultValue)
{
    const QString name = gf_str_RootName(root);
    return name.isEmpty() ? defaultValue : gf_str_RegRead(name + path, defaultValue);
}

void prRegWrite(int root, const QString &path, const QString &value)
{
    qint32 hive = 0;
    QString key, name;
    // For a root outside 0..4 the name is empty, so the path would have to bring its own hive
    // name.
    if (wshSplit(gf_str_RootName(root) + path, &hive, &key, &name))
        MdlReg::RegApiValue(hive, key, name, MdlReg::REG_SZ, value, MdlReg::RegWrite);
}

void prRegDelete(int root, const QString &path)
{
    qint32 hive = 0;
    QString key, name;
    if (!wshSplit(gf_str_RootName(root) + path, &hive, &key, &name))
        return;
    // The full path names the key itself, outside the settings root.
    const QString settingsRoot = MdlReg::settingsRoot();
    // The root is shared state in MdlReg, so it is saved before and put back right after the
    // delete; otherwise later settings calls would work without it.
    MdlReg::setSettingsRoot(QString());
    MdlReg::RegValue(MdlReg::RegDelete, key, name, QVariant(), hive);
    MdlReg::setSettingsRoot(settingsRoot);
}

QString gf_str_RegRead(const QString &fullPath, const QString &defaultValue)
{
    qint32 hive = 0;
    QString key, name;
    if (!wshSplit(fullPath, &hive, &key, &name))
        return defaultValue;
    return MdlReg::RegApiValue(hive, key, name, MdlReg::REG_SZ, QVariant(), MdlReg::RegRead, defaultValue);
}

bool gf_bln_RegExists(const QString &fullPath)
{
    // An improbable text handed in as the default: getting it back means the value is missing,
    // while a stored empty text still counts as existing.
    static const QString probe = QStringLiteral("\x01missing\x01");
    if (fullPath.endsWith(QLatin1Char('\\'))) {
        qint32 hive = 0;
        QString key, name;
        if (!wshSplit(fullPath, &hive, &key, &name))
            return false;
        return MdlReg::RegKeyExist(hive, key);
    }
    return gf_str_RegRead(fullPath, probe) != probe;
}

}  // namespace mdlWSH
