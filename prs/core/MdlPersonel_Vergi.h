#pragma once
// The tax steps of a timesheet row: the income-tax brackets of a parameter
// row and the tax of a cumulative base, the stamp-tax rate and the stamp-tax
// step. A bracket set or rate the parameters do not hold stops the step with
// a Turkish message naming it: it never computes as 0.

#include "prs/core/MdlPersonel_Puantaj.h"
#include "prs/core/mdlGvIstisna.h"

namespace quxor {
class MessageHistory;
}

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

// --- Income tax ---------------------------------------------------------------
// The employee's cumulative income-tax base before the row: from month 2 the
// card's carried base plus the rows of earlier months (each to 2 decimals);
// with a timesheet number above 0 also the other timesheets of the month.
// Month 0 is the whole year.
[[nodiscard]] Amount puGvMtrhTplm_dbl(const ServiceDb::Connection &cn, const QString &employeeCode, int month,
                                      int puanNo, int mode = 0, qint64 law = 0);
// The plain monthly base: days x the wage as daily, less the employee
// premium rate `rate` (percent), rounded.
double prYalinAylikGvMatrah_dbl(double days, double wage, double dailyHours, int unit, double rate);
// The cumulative plain base before the row over the employee's insured rows
// (earlier months, then the other timesheets of the month), each priced at
// its own wage or, with `minimumWage`, at the minimum wage; at most the
// months' income-tax bases; plus the card's carried plain base. The employee
// premium rate of the branch is handed back through `rate`.
[[nodiscard]] Amount puYalinGvMtrhTplm_dbl(const ParamRow &param, const Record &employer, const QString &employeeCode,
                                           int branch, int puanNo, int month, double dailyHours, double *rate,
                                           bool minimumWage, const ServiceDb::Connection &cn);
// The service deduction used before the row (timesheet 0: the whole year).
[[nodiscard]] Amount puGvAskIndrmTplm_dbl(int month, const QString &employeeCode, const ServiceDb::Connection &cn,
                                          int puanNo);
// The income-tax-free part of the child allowance: at most two children, those
// under six (by birth year against `year`) first.
[[nodiscard]] Amount prCocukYardimGvMuaf_dbl(const Record &row, const ParamRow &param, const ServiceDb::Connection &cn,
                                             int year);
// The private insurance exemption of the row (written to `Özel Sigorta
// Muafiyeti`): half the life premium plus the health premium, within 15 % of
// the gross and the yearly cap left.
[[nodiscard]] Amount prOzelSigortaMuaf_dbl(Record &row, double gross, const QVariant &agiTutar,
                                           const QVariant &asgariUcret, const ServiceDb::Connection &cn);
// The tax of the row's base on top of the cumulative base before it, rounded;
// mode 0 writes `Yıllık GV Matrah Toplamı`.
[[nodiscard]] Amount prGelirVergisi_dbl(const ParamRow &param, int month, Record &row, const Record &employee,
                                        const ServiceDb::Connection &cn, int puanNo, int mode = 0);
// The income-tax step of the row; mode 2 is net-to-gross. `year`/`month` 0:
// the working year and active month.
[[nodiscard]] bool prPuanRsIsleGv_bln(Record &row, const ParamRow &param, const Record &employee,
                                      const ServiceDb::Connection &cn, QString *error, int mode = 0, int year = 0,
                                      int month = 0);

// --- Minimum-wage exemption of a timesheet -------------------------------------
// The months already exempted in each half-year before `month` (distinct
// months of rows with an income-tax exemption, plus the card's carried counts
// from an earlier employer). Month 0 counts both whole half-years.
struct IstisnaAySayi {
    bool ok = false;
    int h1 = 0;
    int h2 = 0;
    QString error;
};
[[nodiscard]] IstisnaAySayi puAsgUcrIstisnaAySay(const ServiceDb::Connection &cn, const QString &employeeCode,
                                                 int month);
// The row's income-tax and stamp-tax exemption of `month` from the period's
// table text (the month itself counted), less what the employee's other
// timesheets of the month used; never below 0. A text that is not the
// stored form gives no exemption and says so in `history` (or the message
// box without one); false only when the database cannot be read.
[[nodiscard]] bool prAsgUcrIstisnaTutar(const ServiceDb::Connection &cn, const QString &employeeCode, int month,
                                        int puanNo, const QString &tableText, double *gv, double *dv, QString *error,
                                        quxor::MessageHistory *history = nullptr);

}  // namespace MdlPersonel
