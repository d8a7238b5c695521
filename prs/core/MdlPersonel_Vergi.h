#pragma once
// The tax steps of a timesheet row: the income-tax brackets of a parameter
// row and the tax of a cumulative base, the stamp-tax rate and the stamp-tax
// step. A bracket set or rate the parameters do not hold stops the step with
// a Turkish message naming it: it never computes as 0.

#include "prs/core/MdlPersonel_Puantaj.h"
#include "prs/core/mdlGvIstisna.h"

namespace MdlPersonel {

struct ParamRow;

struct Dilimler {
    bool ok = false;
    QList<VergiDilim> rows;
    QString error;
};
// The brackets of parameter row `paramRowId` and timesheet `puanNo` in
// `Tutar Taban` order, from the payroll common database; none is an error.
[[nodiscard]] Dilimler puVergiDilimleri(const ParamRow &param, int puanNo);
// The tax of a cumulative base through the brackets, unrounded (the caller
// rounds the difference of two walks).
double prGvMatrah2gv_dbl(double base, const QList<VergiDilim> &dilimler);

// The stamp-tax rate of the parameter row and timesheet as a fraction
// (`Damga Vergisi` / 100 to 5 decimals); a row without one is an error.
[[nodiscard]] Amount prDamgaOran_dbl(const ParamRow &param, int puanNo);

// The stamp-tax step: `DV Matrahı`, `Damga Vergisi`, and from 2022 the
// computed tax and the minimum-wage exemption used (`fld_00_dvHesaplananæ`,
// `fld_00_dvIndirimæ`). `year`/`month` 0: the working year and active month.
[[nodiscard]] bool prPuanRsIsleDv_bln(Record &row, const ParamRow &param, const ServiceDb::Connection &cn,
                                      QString *error, int year = 0, int month = 0);

}  // namespace MdlPersonel
