#include "quxor/core/mdlProcess.h"

#include "common/helpers/HostSystem.h"

#include <utility>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace mdlProcess {
namespace {

constexpr const char *kMarkVar = "QUXOR_INSTANCE_MARK";

QString baseName(QString name)
{
    name = QFileInfo(name).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

bool readStatus(qint64 pid, uint *uid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> parts = line.mid(4).simplified().split(' ');
            if (!parts.isEmpty()) {
                *uid = parts.first().toUInt();
                return true;
            }
        }
    return false;
}

// The state letter and the session of a process from its stat line ('\0'
// and 0 when it cannot be read).
std::pair<char, long> readStat(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {'\0', 0};
    const QByteArray s = f.readAll();
    // The name in parentheses may hold blanks; fields follow the last ')'.
    const int close = int(s.lastIndexOf(')'));
    if (close < 0)
        return {'\0', 0};
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');
    // state ppid pgrp session …
    const char state = fields.isEmpty() || fields.at(0).isEmpty() ? '\0' : fields.at(0).at(0);
    return {state, fields.size() > 3 ? fields.at(3).toLong() : 0};
}

long readSession(qint64 pid) { return readStat(pid).second; }

QString readMark(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray prefix = QByteArray(kMarkVar) + '=';
    for (const QByteArray &e : f.readAll().split('\0'))
        if (e.startsWith(prefix))
            return QString::fromLocal8Bit(e.mid(prefix.size()));
    return {};
}

}  // namespace

QList<ProcessEntry> processes()
{
    QList<ProcessEntry> out;
    const uint me = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok)
            continue;
        ProcessEntry p;
        p.pid = pid;
        if (!readStatus(pid, &p.uid) || p.uid != me)
            continue;
        // A process that has ended and waits for its parent runs nothing and
        // holds no file; its program can no longer be read either, and it
        // would pass for a copy of any program of the name.
        const auto [state, session] = readStat(pid);
        if (state == 'Z' || state == 'X')
            continue;
        p.exePath = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly))
            p.name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        if (!p.exePath.isEmpty())
            p.name = QFileInfo(p.exePath).fileName();
        p.session = session;
        out << p;
    }
    return out;
}

int countByName(const QString &name)
{
    return countByName(name, QString());
}

int countByName(const QString &name, const QString &folder)
{
    const QString want = baseName(name);
    if (want.isEmpty())
        return 0;
    const QString dir = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    if (!folder.isEmpty() && dir.isEmpty())
        return 0;  // no such folder: nothing runs from it
    int n = 0;
    for (const ProcessEntry &p : processes())
        if (baseName(p.name).compare(want, Qt::CaseInsensitive) == 0 &&
            (dir.isEmpty() || p.exePath.isEmpty() || QFileInfo(p.exePath).absolutePath() == dir))
            ++n;
    return n;
}

QString instanceMark()
{
    return QString::fromLocal8Bit(qgetenv(kMarkVar));
}

void setInstanceMark(const QString &mark)
{
    qputenv(kMarkVar, mark.toLocal8Bit());
}

int endSessionProcesses()
{
    const QString mark = instanceMark();
    if (mark.isEmpty())
        return 0;
    const qint64 self = QCoreApplication::applicationPid();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const long session = readSession(self);
    int n = 0;
    for (const ProcessEntry &p : processes()) {
        if (p.pid == self || p.exePath != exe || p.session != session)
            continue;
        if (readMark(p.pid) != mark)
            continue;
        if (::kill(pid_t(p.pid), SIGTERM) == 0)
            ++n;
    }
    return n;
}

}  // namespace mdlProcess
