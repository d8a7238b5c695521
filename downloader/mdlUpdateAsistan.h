#pragma once
// Runs an update process list: rows "copy", "delete", "move", "register" and
// "run" in file order (fields by ";", rows by CR LF). Failed rows are written
// back, headed by "command", for a later try. Without a signature key of the
// installation, rows that run a program, register a library or touch a path
// outside the program and data folders are refused and reported (not
// written back: they would fail at every start). A row that starts the updater or the main program again is
// run once per list and never written back, so a list cannot loop.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace mdlUpdateAsistan {

struct Context {
    QString programFolder;  // no trailing separator
    QString dataFolder;     // <data root>_data, no trailing separator
    bool trusted = false;   // a signature key is configured
};
Context currentContext();

struct Outcome {
    int done = 0;
    QStringList failed;     // as written back (without the "command" head)
    int refused = 0;        // rows held back for want of trust
};

// Runs the list file and deletes it; failed rows go to the failed-rows file,
// the files put in place into the update log beside the list.
Outcome puProcess(const QString &listFile, const Context &ctx);
// The rows of one text (no file work).
Outcome prSubProcess(const QString &text, const Context &ctx);
// The failed-rows file for a list path ("" when the path has no two "#").
QString failedRowsPath(const QString &listPath);

bool prRegister_lng(const QString &file, bool unregister);

// The update log "guncel.log" of the program folder (where the main program
// writes its lists): one line per file put
// in place, its short name fitted to 25 characters, its date and its
// version, separated by tabs. The first entry of a path in a run counts.
// A null date takes the file's last change, an empty version the file's own.
void prLogAdd(const QString &path, const QDateTime &date = QDateTime(), const QString &version = QString());
// The lines collected and not yet written.
QStringList pendingLogLines();
// Appends the collected lines to the log (a log above 500000 bytes is first
// kept as "guncel.log.000" … "guncel.log.999"), opens it in the desktop's
// viewer without waiting and empties the collection.
void prLogsShow(const QString &programFolder);
inline constexpr qint64 kLogKeepBytes = 500000;
// What opens the log (tests listen here); by default the desktop's opener
// when there is a screen and the program exists.
void setLogViewer(std::function<void(const QString &logFile)> viewer);

}  // namespace mdlUpdateAsistan
