#pragma once
// The calculation of a prepared timesheet row: days, the wage floor,
// overtime and day pay, then the social-security, income-tax and stamp-tax
// steps, the full gross, the allowance of the years up to 2021, the
// incentives, the deductions and the net pay. It writes the row's fields and
// the employee's month allowance column on the row's connection and never
// commits: the caller saves the row inside its unit of work. The
// net-to-gross search runs it on a scratch copy that is never written.

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Puantaj.h"

namespace quxor {
class MessageHistory;
}

namespace MdlPersonel {

// The records a month's run opens once and hands to every row: the
// parameter row of the active window's first day and the row's timesheet
// number, the employee (QUERY_Isci) and the employer (PRS_Firma). A record
// not open yet is opened by the calculation and handed back.
struct HesapKayitlari {
    ParamRow param;
    bool paramOpen = false;
    Record employee;
    bool employeeOpen = false;
    Record employer;
    bool employerOpen = false;
};

// Modes: 0 normal, 1 the incentive step's recalculation of a copy, 2 and 3
// net-to-gross with the pension contribution inside (2) or outside (3) the
// net. False with `error` when the occupation code is invalid (mode 0) or
// the social-security step refuses the days (both also said in `history`,
// or the message box without one), or when a parameter, card or read the
// calculation needs is missing: a missing figure never computes as 0.
[[nodiscard]] bool puPuanRsIsle_bln(Record &row, int mode, HesapKayitlari &records, const ServiceDb::Connection &cn,
                                    quxor::MessageHistory *history, QString *error);

// The full gross: `Brüt Kazanç` and, but in mode 2, the allowances, meal,
// severance and notice pay and the extra payments (up to 2021 those of the
// kinds SSK, GV and DV; from 2022 also HICBIRI), rounded.
double prBrutKazancTplm_dbl(const Record &row, int mode, int year = 0);
// The legal deductions: income and stamp tax, the employee's premiums and,
// but in mode 2, the pension contribution, rounded.
double prYasalKesintiTplm_dbl(const Record &row, int mode);

// The gross unit wage (in the row's `Ücret Tipi`) whose calculated net per
// paid day meets the row's net wage, at least the month's minimum wage in
// that unit; 0 when the search cannot go on (a refused calculation, a trial
// below the hourly floor). With `exemptions` the month's minimum-wage
// exemptions are put on the scratch row. The row itself is not changed.
[[nodiscard]] Amount prNet2brut_dbl(const Record &row, const ParamRow &param, bool exemptions,
                                    const ServiceDb::Connection &cn, QString *error = nullptr);

}  // namespace MdlPersonel
