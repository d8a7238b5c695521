#pragma once
// The preparation of a month's timesheet row before it is calculated: the
// row opened or made new from the employee card, the employee's timesheet
// defaults of the month, the month's parameter row and, in the attendance
// modes, the imported attendance values; the month's days split into normal,
// weekend, holiday and leave days; the insurance branch checked, the card's
// warning shown, the manual card offered and the minimum-wage exemption
// amounts put on the row. Nothing is saved: the caller calculates and saves
// the row in its unit of work.

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Puantaj.h"

#include <QtCore/QMap>

namespace quxor {
class MessageHistory;
}

namespace MdlPersonel {

// The employee's timesheet defaults of a month and timesheet number
// (PRS_PuanDef); every value 0 (false) when there is no row.
struct PuanDef {
    int branch = 0;
    int missingReason = 0;
    double unitWage = 0;
    int netGross = 0;          // 1: the wage is a net amount
    int wageUnit = 0;
    int days = 0, holidays = 0, annualLeave = 0, paidLeave = 0, unpaidLeave = 0;
    double overtime = 0, weekendOvertime = 0;
    bool exemption = false;    // apply the minimum-wage exemption
    Record benefits;           // the eight benefit fields by name
    double ekOdeme[15] = {};
    double ekKesinti[15] = {};
};
// -1 no row, 0 read, 1 the read failed (`error` says why); the values read
// so far stay.
int prPuanDefOku_int(const ServiceDb::Connection &cn, const QString &code, int month, int puanNo, PuanDef *def,
                     QString *error = nullptr);
int prPuanDefYanOdemeOku_int(const ServiceDb::Connection &cn, const QString &code, int month, int puanNo,
                             PuanDef *def, QString *error = nullptr);
int prPuanDefEkOdemeOku_int(const ServiceDb::Connection &cn, const QString &code, int month, int puanNo, PuanDef *def,
                            QString *error = nullptr);
int prPuanDefEkKesintiOku_int(const ServiceDb::Connection &cn, const QString &code, int month, int puanNo,
                              PuanDef *def, QString *error = nullptr);
// `IzinCalisma` of a new row.
int puIzinCalismaDefault_int();

// Whether the insurance branch is valid in the active month's regime
// (branch 0 always); not ok when the branch list cannot be read.
struct Answer {
    bool ok = false;
    bool value = false;
    QString error;
};
[[nodiscard]] Answer prSgkKolChecked_bln(qint64 branch);

// The text attendance values of an employee ([tbl_pdkstxtæ]).
struct PdksDegerler {
    int normal = 0, weekend = 0, holiday = 0, annual = 0, paid = 0, unpaid = 0;
    double overtime = 0, weekendOvertime = 0, holidayOvertime = 0, annualOvertime = 0, paidOvertime = 0;
};
// 0, or 1 when the read failed (the values as far as read); no row leaves
// them as they were.
int prPuanPdks_str(const ServiceDb::Connection &attendance, const QString &code, PdksDegerler *values);
// The XML attendance hours of the employee ([tbl_pdksxmlæ]) turned into days
// and overtime for the wage unit, daily hours and maximum days. A failed read
// leaves the values as they were and returns 1.
int prPuanPdksXmlSetValues(const ServiceDb::Connection &attendance, int wageUnit, double dailyHours, int maxDays,
                           const QString &code, int *days, double *overtime, double *weekendOvertime);
// Hours between two clock times ("hh:mm", a time or a day fraction); an end
// not after the start runs over midnight.
double puPdksSaat_dbl(const QVariant &start, const QVariant &end);

// What the manual timesheet card gets: the slots "xxKey_NN" by number, every
// field of the row as a default by name, the month's parameter row.
struct PuantajKartiIstek {
    int mode = 0;
    QMap<int, QVariant> keys;
    Record defaults;
    ServiceDb::Connection cn;
    ParamRow param;
    QString caption;
    QString status;
};
// What it gives back: the confirmed field values, or cancelled.
struct PuantajKartiSonuc {
    bool confirmed = false;
    bool quitting = false;     // the module is being closed
    Record values;
};
using PuantajKarti = std::function<PuantajKartiSonuc(const PuantajKartiIstek &)>;
// The window layer binds the card; returns the previous binding.
PuantajKarti setPuantajKarti(PuantajKarti card);

// The two fixed-width labels of the preparation's messages.
QString puPuanIsverenEtiket(const Record &employer);
QString puPuanPersonelEtiket(const Record &employee, int puanNo);

// Modes: 0 a new row, 1 the existing row (a new one when there is none), 2
// the same with the card's incentive law, 3 and 4 a new row from the XML or
// text attendance import. Interactive: messages in the message box and the
// row offered on the manual card; otherwise into `history`. True with `row`
// set when the row is ready; false (row untouched, nothing saved) for a mode
// outside 0..4, an insurance branch not valid in the period, a cancelled
// card, or a missing parameter row, card or read (`error` names it).
[[nodiscard]] bool puPuanRsHazirla_bln(const QString &code, int mode, bool interactive, Record *row, int puanNo,
                                       const ServiceDb::Connection &cn, int holidays = 0,
                                       const ServiceDb::Connection &attendance = ServiceDb::Connection(),
                                       quxor::MessageHistory *history = nullptr, QString *error = nullptr);

}  // namespace MdlPersonel
