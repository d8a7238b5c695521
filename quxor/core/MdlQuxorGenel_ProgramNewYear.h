#pragma once
// The main program's own build of the new working year: the same dialogue and
// steps as the libraries' run, with the older payroll carry-over that copies
// the employees' timesheet defaults row by row through stored statements.

#include "common/services/MdlQuxorGenel_NewYear.h"

namespace MdlQuxorGenel {

// Modes, results and messages as puCreateNewYear.
NewYearResult gs_xxx_yeniCalismaYili(qint32 mode, const QString &taxpayerName, qint16 sourceYear, qint16 newYear,
                                     const QString &taxpayerFolder, QObject *window = nullptr,
                                     quxor::MessageHistory *history = nullptr);

// Runs the stored query "prs_yilDevirPuanDefDeger_loop" on the new file and,
// for each of its rows, the statement "prs_yilDevirPuanDefDeger_update" with
// every "{field}" of the row standing for that row's value (bound, never
// spliced). All rows or none: false when a text is missing or a statement
// failed, and the file is then left as it was.
bool ps_xxx_yenicalismaYiliPrs(const ServiceDb::Connection &newFile);

}  // namespace MdlQuxorGenel
