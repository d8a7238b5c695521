#pragma once
// The small date dialogs of the ledgers: a date range, a date range with a
// length limit, and a filing period (month and year). Entered dates are
// repaired into the period window when one is loaded.

#include <QtCore/QDate>
#include <QtCore/QString>

namespace MdlQuxorGenel {

// True when confirmed with OK; only then are the dates written back.
[[nodiscard]] bool gf_bln_getDates(QDate &firstDate, QDate &lastDate, const QString &title);
// The defaults (today's day and month in the working year; the last date
// moved by the interval when a unit "d", "m" or "yyyy" is given) are written
// back before the box opens. With a unit, a last date beyond the first date
// moved by the interval is cut back to it. False when cancelled.
[[nodiscard]] bool gf_bln_getDatesLimit(QDate &firstDate, QDate &lastDate, const QString &unit, double count);
// Month "01".."12" and year (the working year and the four before it).
[[nodiscard]] bool gf_bln_DonemSor(QString &month, QString &year);

// The date moved by a calendar interval ("d", "m", "yyyy"; others unchanged).
QDate gdtDateAdd(const QString &unit, double count, const QDate &date);

}  // namespace MdlQuxorGenel
