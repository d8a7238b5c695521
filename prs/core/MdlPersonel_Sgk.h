#pragma once
// The social-security step of a timesheet row: the missing days, the premium
// rates of the month's regime, the base between the floor and the ceiling
// for the row's days, the employee and employer shares of the
// social-security and unemployment premiums, the work-accident base and the
// individual pension contribution. A rate, floor or ceiling the parameters
// do not hold stops the step with a Turkish message: it never counts as 0.

#include "prs/core/MdlPersonel_Puantaj.h"

namespace quxor {
class MessageHistory;
}

namespace MdlPersonel {

struct ParamRow;

struct Oranlar {
    bool ok = false;
    double employee = 0;
    double employer = 0;
    QString error;
};
// Kind 0 the social-security rates (with the employer's work-accident rate
// for a branch that pays it), kind 1 the unemployment rates.
[[nodiscard]] Oranlar prOranIscIsv(int kind, const ParamRow &param, const Record &employer, int branch, int puanNo);
double prIscPayHesapla_dbl(double base, double ceiling, double rate);
double prIsvPayHesapla_dbl(double base, double floor, double ceiling, double rate, double employeeShare);

// Writes `Eksik Gün` and `Eksik Gün Nedeni`; with other timesheets of the
// month under the same branch and law, resets `Eksik Gün` of the employee's
// rows of that branch in one statement at a nested level of the caller's
// unit of work on `cn` (a rolled-back calculation takes it back too).
[[nodiscard]] bool prEksikGunHesapla(Record &row, const Record &employee, double start, double end,
                                     const ServiceDb::Connection &cn, QString *error);

struct SgkAdim {
    enum Status { Written, Refused, Failed };
    Status status = Failed;
    QString error;  // Failed: what stopped the step
};
// The step of the row; mode 2 is net-to-gross (no overtime, extras or
// pension). Messages go to `history`, or without one to the message box.
[[nodiscard]] SgkAdim prRsIsleSgk_bln(Record &row, const ParamRow &param, const Record &employee,
                                      const Record &employer, double start, double end,
                                      const ServiceDb::Connection &cn, quxor::MessageHistory *history = nullptr,
                                      int mode = 0);

// "Puantaj işlemleri", four spaces, the employer's and the employee's names
// each fitted to 25 characters, and a space after each.
QString puSgkMesajOnEki(const Record &employer, const Record &employee);

}  // namespace MdlPersonel
