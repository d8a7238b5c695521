#pragma once
// The updater's start: reads the command line, checks the start token, runs
// one job (download, restart, process list, zip) and returns.

#include <QtCore/QString>

namespace mdlDownLoader {

// What the start did, for the tests.
enum class Job { None, Download, Run, Process, ZipFolder, ZipFile, Busy };
Job Main(const QString &commandLine);

// Exit codes of an unattended start (command line "unattended=[1]", or no
// display): it shows no box; what it would show goes to the log, and a
// refusal (a file or list not the signed one) or a step not carried out (no
// key, the main program did not end) is told by the code.
inline constexpr int kExitRefused = 2;
inline constexpr int kExitNotDone = 3;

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
