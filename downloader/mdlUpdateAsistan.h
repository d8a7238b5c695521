#pragma once
// Runs an update process list: rows "copy", "delete", "move", "register" and
// "run" in file order (fields by ";", rows by CR LF). Failed rows are written
// back, headed by "command", for a later try. Without a signature key of the
// installation, rows that run a program, register a library or touch a path
// outside the program and data folders are refused and reported (not
// written back: they would fail at every start). A row that starts the updater or the main program again is
// run once per list and never written back, so a list cannot loop.

#include <QtCore/QString>
#include <QtCore/QStringList>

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

// Runs the list file and deletes it; failed rows go to the failed-rows file.
Outcome puProcess(const QString &listFile, const Context &ctx);
// The rows of one text (no file work).
Outcome prSubProcess(const QString &text, const Context &ctx);
// The failed-rows file for a list path ("" when the path has no two "#").
QString failedRowsPath(const QString &listPath);

bool prRegister_lng(const QString &file, bool unregister);

}  // namespace mdlUpdateAsistan
