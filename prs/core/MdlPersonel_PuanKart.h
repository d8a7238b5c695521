#pragma once
// The manual timesheet card's arithmetic on its values, without the window:
// the day limits of the employment window (slots 9, 10, 11), the
// recalculation after a column is left, the holiday rule of the branch and
// law choices, the unpaid-leave button, the severance buttons' warnings and
// hours turned into days. Slots: 0 earnings method, 1 employee code, 3 entry
// and 4 exit day, 6 daily hours, 7 minimum wage, 8 monthly floor, 9 weekly
// rest, 10 social-security days, 11 calendar days, 12 the extra-payment
// kind list, 13 the timesheet number.

#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Puantaj.h"

#include <QtCore/QMap>
#include <QtCore/QSet>

namespace MdlPersonel {

struct PuanKart {
    Record values;                 // the card's columns by name
    QMap<int, QVariant> keys;      // the slots
    QMap<QString, double> limits;  // upper limits the recalculation sets
    QSet<QString> locked;          // columns not selectable
    bool confirmEnabled = true;
    int paidDays = 0;              // "Gün :"
    int sskDays = 0;               // "SGK Gün :"
};

// Slots 9, 10 and 11 from the window and the employee's other timesheets.
[[nodiscard]] bool Puan_MaxGunHesap(PuanKart &card, const ServiceDb::Connection &cn, QString *error);
// The recalculation after `column` was left (an empty column: the start).
[[nodiscard]] bool Puantaj_ColChange(PuanKart &card, const QString &column, const ParamRow &param,
                                     const ServiceDb::Connection &cn, QString *error);
// The holiday rule for a choice of `Sigorta Kolu` or `İndirim Kanunu`: true
// when it holds (the three leave columns locked and zeroed; the caller then
// recalculates for `Genel Tatil Gün`).
bool TatilEnabled(PuanKart &card, const QString &column, qint64 value);
// The unpaid-leave button: the whole window becomes unpaid leave.
void puUcretsizIzinButon(PuanKart &card);
// The warning of the severance and notice buttons, empty when none.
QString puTazminatUyari_str(const PuanKart &card);
// The card's regular benefits of the month: the stored row with the card's
// values calculated on a copy never saved, the calculated values copied
// back into the card, the benefits and extra payments summed.
[[nodiscard]] Amount prAylikEkOdemeTplm_dbl(PuanKart &card, const Record &stored, const ParamRow &param,
                                            const ServiceDb::Connection &cn);
// The severance (kind 0) or notice pay (kind 1) of the card's exit: the
// daily wage plus the daily add-on of the past year's benefits. Severance
// under a year of service says "Kıdem tazminatı hak edilmemiş." and gives 0;
// another kind gives 0.
[[nodiscard]] Amount prPuantajTazminat_dbl(int kind, PuanKart &card, const Record &stored, const ParamRow &param,
                                           const ServiceDb::Connection &cn);
// Whether an exit day lies in the working year and the active month (the
// severance buttons are offered only then).
bool prCikisBuAy_bln(double exitDay);
// The hours of the input box text "hhh:mm" (one part: its number; else 0).
double prHourText_dbl(const QString &text);
// Hours as normal days at the daily hours, rounded to 2 decimals (0 for
// daily hours of 0 or less).
double puSaat2Gun_dbl(double hours, double dailyHours);

}  // namespace MdlPersonel
