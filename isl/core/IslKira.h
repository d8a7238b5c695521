#pragma once
// The monthly rent of the business ledger's years up to 2018: each ticked
// contract booked into the expense book for each ticked month from the
// period that covers the month's booking day, a month already booked for a
// contract skipped, and a contract renewed by one period forwards or
// backwards when no period covers the day.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace IslKira {

enum Yon { Ileri, Geri };

// Adds to contract `kiraId` the period after (forwards) or before
// (backwards) its period with the latest first day, of the same length,
// with the amounts above 0 raised by its rate (or brought back by it),
// `Giderler` unrounded and the others to 2 decimals, in one transaction.
// The new period's number; 0 when the contract has no period; -1 with the
// reason when it could not be written.
[[nodiscard]] qint32 KIRA_KontratKayit(const ServiceDb::Connection &cn, qint32 kiraId, Yon yon, qx::DbStatus *status);

struct Sonuc {
    int yazilan = 0;             // rows booked
    QList<qint32> yenilenen;     // contracts renewed, once per renewal
    QStringList kapsanmayan;     // "<description> (<month name>)": no period even after one renewal
};
// Books month `months` (1..12) of `year` for the contracts `kiraIds`, in
// that order, on the year file `cn` (its firm row gives the period window
// and the official print day): the contract's booking day (lowered to the
// month's last day) repaired into the window after the official print day,
// a month whose day falls later skipped, a month outside the window's
// months or already booked for the contract left alone. A day no period
// covers renews the contract once (backwards when no period ends before
// it) and `yenilendi` is told; still not covered, nothing is booked for
// that contract and month and it is named in `kapsanmayan`. All rows of the
// run are one unit of work of the year file: false with the reason and
// nothing booked when a read or a write failed.
[[nodiscard]] bool KiraIslem(const ServiceDb::Connection &cn, int year, const QList<int> &months, const QList<qint32> &kiraIds,
                             Sonuc *out, qx::DbStatus *status,
                             const std::function<void(qint32 kiraId, const QString &aciklama)> &yenilendi = {});

}  // namespace IslKira
