#pragma once
// A month's timesheets made without the manual card, for the command-line
// tool and the demo office: an employer's year file chosen as the module
// context (folder, year file, firm values, active month, employee view),
// then every employee's timesheet 1 of the month prepared, calculated and
// saved in one unit.

#include "prs/core/MdlPersonel_Puantaj.h"

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace MdlPersonel {

// The employer folder (a name under the payroll folder or a path) and year
// file as the payroll module chooses them, with `month` active. The year's
// connection; empty with *error when one step fails.
[[nodiscard]] ServiceDb::Connection puIsverenAyAc(const QString &folder, const QString &yearFile, int month,
                                                  QString *error);
// Every employee's (or `code`'s) timesheet 1 of the active month prepared
// in `mode` (0 new, 1 stored), calculated and, with `save`, stored, in one
// unit rolled back on any failure. The rows in *rows; the calculation's
// notes in *notes; false with *error naming the employee.
[[nodiscard]] bool puAyPuantajHazirla(const ServiceDb::Connection &cn, int month, int mode, const QString &code, bool save,
                                      QList<Record> *rows, QStringList *notes, QString *error);

}  // namespace MdlPersonel
