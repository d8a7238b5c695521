#pragma once
// The updater's start: reads the command line, checks the start token, runs
// one job (download, restart, process list, zip) and returns.

#include <QtCore/QString>

namespace mdlDownLoader {

// What the start did, for the tests.
enum class Job { None, Download, Run, Process, ZipFolder, ZipFile, Busy };
Job Main(const QString &commandLine);

void prDownload(const QString &listFile, bool message);
// Asks the program of this session at the path to end and waits for it (a
// time limit); true when none of it runs any more. Other users' and other
// sessions' processes are never touched.
bool prProgramClosed(const QString &path);
void prRuning(const QString &path);
void prProcess(const QString &listFile);

// The pause before the wait step and the wait's limit (tests shorten them).
void setWaitSeconds(int before, int limit);

}  // namespace mdlDownLoader
