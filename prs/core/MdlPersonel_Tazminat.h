#pragma once
// Severance and notice pay of a leaving employee, and the daily add-on of the
// regular benefits of the past year that the callers add to the daily wage.
// Dates are day numbers.

#include "prs/core/MdlPersonel_Puantaj.h"

namespace MdlPersonel {

// The severance pay: nothing under a year of service (N = end - start + 1
// below 365); else the year's amount (daily wage x 30, at most the ceiling)
// by the day, rounded, times N, rounded.
double puTzmntKidem_dbl(double start, double end, double dailyWage, double ceiling);
// The service days in 30-day months: the first month's days (at most 30),
// the last month's day (at most 30) and 30 for each whole month between.
int prTzmntIhbarGun_int(double start, double end);
// The notice pay: 2, 4, 6 or 8 weeks of the daily wage by the service days
// (below 180, 540, 1080, or more).
double puTzmntIhbar_dbl(double start, double end, double dailyWage);
// The daily add-on: the employee's monthly benefit totals of the months
// whose first day lies from the later of the start and a year before the end
// to a month before the end (the previous year's file read with the current
// one in one statement), plus the leaving month's amount, over 365. A
// previous year without its file says "'<year>' yılı dosyası YOK!..." and
// counts the current year alone. `year` 0: the working year.
[[nodiscard]] Amount puTzmntEkGunluk_dbl(const QString &employeeCode, double start, double end, double currentMonth,
                                         const QString &previousYearPath, const QString &currentYearPath, int year = 0);

}  // namespace MdlPersonel
