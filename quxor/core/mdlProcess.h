#pragma once
// Processes of the operating system as the start checks and the shutdown
// need them, read from /proc.

#include <QtCore/QList>
#include <QtCore/QString>

namespace mdlProcess {

struct ProcessEntry {
    qint64 pid = 0;
    QString name;       // executable base name
    QString exePath;
    long session = 0;
    uint uid = 0;
};

// Every process of this user that /proc shows.
QList<ProcessEntry> processes();

// Number of processes whose executable name is `name` (a trailing ".exe"
// is ignored, letter case too), the caller included.
int countByName(const QString &name);
// The same, of the programs whose file lies in `folder` (one installation);
// a process whose file cannot be read counts.
int countByName(const QString &name, const QString &folder);

// The mark every process of this installation carries in its environment,
// so that the shutdown ends only this installation's leftovers.
QString instanceMark();
// Puts the mark into the environment (inherited by started programs).
void setInstanceMark(const QString &mark);

// Ends (SIGTERM) every other process of the same program file in the same
// session that carries the same mark; returns how many were signalled.
int endSessionProcesses();

}  // namespace mdlProcess
