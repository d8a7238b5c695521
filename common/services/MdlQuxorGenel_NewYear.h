#pragma once
// The next working year of a taxpayer: its year file built from the master
// schema and the previous year's data, the module's own carry-over steps,
// and the year added to the taxpayer list once the file is complete.

#include "common/services/MessageHistory.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

namespace MdlQuxorGenel {

// How a new-year run ended. Only Created puts the year into the list.
enum class NewYearResult {
    Created,   // the file was made and listed
    Declined,  // the user said No, or a bulk run kept an existing file (mode 2)
    InUse,     // the new file is held open elsewhere; nothing was changed
    Failed,    // the file could not be made; nothing was listed
    BadMode,   // a mode other than 0, 1, 2
};

// mode 0: interactive for one taxpayer; 1: bulk, an existing new-year file is
// replaced; 2: bulk, an existing new-year file stays. The folder is the
// taxpayer folder; `history` collects "name(year)" for the failures of a
// bulk run. The new file is built under a temporary name and put in place
// only when complete, so a failure keeps an existing file and lists nothing.
NewYearResult puCreateNewYear(qint32 mode, const QString &taxpayerName, qint16 sourceYear, qint16 newYear,
                              const QString &taxpayerFolder, QObject *window = nullptr,
                              quxor::MessageHistory *history = nullptr);

// The payroll carry-over of a run, applied to the file the new year is built
// in (`target`) once the copy succeeded; true when it did its work.
using PayrollCarryOver = std::function<bool(qint16 sourceYear, qint16 newYear, const QString &taxpayerFolder,
                                            const QString &target)>;
// The run of puCreateNewYear with another payroll carry-over (the main
// program's build carries the timesheet defaults row by row).
NewYearResult createNewYearWith(const PayrollCarryOver &payroll, qint32 mode, const QString &taxpayerName,
                                qint16 sourceYear, qint16 newYear, const QString &taxpayerFolder, QObject *window,
                                quxor::MessageHistory *history);

// The module steps. `target` is the file the new year is built in (the new
// year file or its temporary name); true when every step succeeded.
[[nodiscard]] bool prCreateNewYearIsl(qint16 sourceYear, qint16 newYear, const QString &taxpayerFolder, const QString &target);
bool prCreateNewYearSmd(qint16 sourceYear, qint16 newYear, const QString &taxpayerFolder, const QString &target);
[[nodiscard]] bool prCreateNewYearPrs(qint16 sourceYear, qint16 newYear, const QString &taxpayerFolder, const QString &target);

// Clears the old year's declaration work on the new file (each table only
// when it exists). False when a statement failed; nothing is then changed.
[[nodiscard]] bool ps_xxx_yenicalismaYiliByn(const ServiceDb::Connection &newFile);

// Business ledger: the final VAT of the old year becomes the opening VAT
// parameter ("DONEMBASI" / "KDV") of the current taxpayer-year database.
// Does nothing (true) in the other libraries.
// `target` is the year file written (default: the current one).
[[nodiscard]] bool DBasi_KesinDevir(const ServiceDb::DbRef &oldYear, const ServiceDb::DbRef &target = ServiceDb::DbRef());

// After an interactive new year the user chooses the taxpayer and year again;
// the window layer binds the choice (and tells whether the module quits).
using NewYearChoiceHandler = std::function<void(QObject *window)>;
void setNewYearChoiceHandler(NewYearChoiceHandler handler);

}  // namespace MdlQuxorGenel
