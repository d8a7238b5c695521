#pragma once
// The minimum living allowance of the years up to 2021 (0 from 2022): the
// family rate, the yearly run that writes the card's month columns, the
// allowance of a timesheet row and the year's top-up amount.

#include "prs/core/MdlPersonel_Puantaj.h"

#include <QtCore/QDate>

#include <functional>

namespace quxor {
class MessageHistory;
}

namespace MdlPersonel {

// A date column's value as either engine hands it back (a date, a day
// number or ISO text); invalid when empty.
QDate prTarihDegeri(const QVariant &v);

// The employee's rate plus the relatives' (when the employee's is above 0),
// at most 85; child rows without a birth date or over 18 at `date` are noted
// in `history` and still counted.
[[nodiscard]] Amount prAgiOran_dbl(const ServiceDb::Connection &cn, const QString &employeeCode, const QDate &date,
                                   quxor::MessageHistory *history = nullptr);

// Writes "AGİ Oran MM" and "AGİ Tutar MM" from the active month to 12 for
// every employee of QUERY_Isci (`extraCondition` is SQL of the calling code,
// appended after the view's name), all in one transaction: a failure names
// the employee and changes no card. With a history the run asks first and
// ends with its message. `progress` is told (done, total) between employees.
[[nodiscard]] bool puAgiHesapla(const ServiceDb::Connection &cn, const QDate &date, quxor::MessageHistory *history,
                                const QString &extraCondition, QString *error,
                                const std::function<void(int, int)> &progress = {}, int activeMonth = 0);

// The allowance on the employee's other timesheets of the month.
[[nodiscard]] Amount prAgiToplam_dbl(const QString &employeeCode, int puanNo, const ServiceDb::Connection &cn,
                                     int month);
// The row's allowance: the card's amount of the month less the other
// timesheets', at most the row's tax; from 2022 none.
[[nodiscard]] bool prAgiSatirIsle(Record &row, const Record &employee, int puanNo, const ServiceDb::Connection &cn,
                                  QString *error, int year = 0, int month = 0);
// A yes-or-no answer read from the database, or why it could not be read.
struct Yanit {
    bool ok = false;
    bool value = false;
    QString error;
};
// A full month of allowance days: the row's `SSK Gün` (when it bears income
// tax and is insured) and the other timesheets' of the month that bear
// income tax, carry an allowance and are insured make exactly 30. From 2022
// never.
[[nodiscard]] Yanit prAgiTamAy_bln(const Record &row, const ServiceDb::Connection &cn, int year = 0, int month = 0);
// The month's net pay with the allowance: gross less deductions plus the
// pension contribution and the allowance, over the employee's insured other
// timesheets of the month and the row (its deductions as they stand before
// the calculation rewrites them), rounded.
[[nodiscard]] Amount prAgiYamaKazanc_dbl(const Record &row, const ServiceDb::Connection &cn, int month = 0);
// The top-up of 2016 to 2021 (the row calculation, mode 0, after the full
// gross `gross` and the deductions `deductions`): a full month's allowance
// grows so that the month's net pay with it reaches the year's amount, and
// the payments of the kind HICBIRI leave their slots and reach the employee
// through it. Other years and months add nothing.
[[nodiscard]] bool prAgiYamaIsle(Record &row, double gross, double deductions, const ParamRow &param,
                                 const Record &employer, const ServiceDb::Connection &cn, QString *error, int year = 0,
                                 int month = 0, quxor::MessageHistory *history = nullptr);
// The year's top-up amount from "prsPuan"/"prsAgiAsgari" ({"yil:2016": …}):
// 0 from 2022, for a missing text or year; a text that is no JSON object
// gives 0 and says so in `history`.
double prAgiAsgariNet_dbl(int year, quxor::MessageHistory *history = nullptr);
// The same from the parameter's text.
double prAgiAsgariNet_dbl(int year, const QString &jsonText, quxor::MessageHistory *history = nullptr);

}  // namespace MdlPersonel
