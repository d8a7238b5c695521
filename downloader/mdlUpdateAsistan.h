#pragma once
// Runs an update process list: rows "copy", "delete", "move", "register" and
// "run" in file order (fields by ";", rows by CR LF). Failed rows are written
// back, headed by "command", for a later try. Without the installation's
// signature key no row is carried out. With it, every row is checked before
// any changes a file: each file put in place, program run and library
// loaded carries its SHA-256, targets lie inside the program or data folder
// (links resolved), programs and libraries inside the program folder. A
// failed check stops the whole list, changes nothing and names the file.
// Files are put in place atomically, the old ones kept as backups. A row
// that starts the updater or the main program again is run once per list
// and never written back, so a list cannot loop.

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
// The updater's own folder and the installation's data folder and key.
Context currentContext();
// Tests run the updater's jobs in this process for a program folder of
// their own; an empty folder is the updater's own again.
void setProgramFolder(const QString &folder);

struct Outcome {
    int done = 0;
    QStringList failed;     // as written back (without the "command" head)
    int refused = 0;        // rows held back for want of the key
    QString refusal;        // why the list was stopped before it changed anything
    qint64 sequence = -1;   // the list's script sequence, recorded when the list ran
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
