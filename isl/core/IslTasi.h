#pragma once
// Rows moved from one book of the business ledger to the other: which rows
// may move (counted, group "Genel", no stock lines, the book's plain document
// kind, after the official print date, no rent contract behind an expense),
// and the move itself: each row written in the other book under a new
// number with only the amounts, rates, texts, special codes and group
// travelling, its old state logged as moved (action 2) and deleted, all of
// it one transaction of the year file.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace IslTasi {

// The movable rows of a book (0 expense, 1 income); one bound value, the
// official print date as a day number.
QString tasinabilirSql(int defter);

// Moves the rows numbered `rowIds` of book `from` (0 expense, 1 income) into
// the other book in one transaction: the number of rows moved, or -1 with
// the reason (nothing moved then). A number that is no row of the book is
// skipped. `afterSave` (tests) runs after each new row; false fails the move.
[[nodiscard]] int kitapTasi(const ServiceDb::Connection &cn, int from, const QList<qint32> &rowIds, qx::DbStatus *status,
                            const std::function<bool()> &afterSave = {});

// The day of a row carried into a target year and its window (first and
// last day, official print day, 0 none): the same day and month of that year
// (29 February as 1 March), or 0 when that day falls outside the window.
qint32 hedefTarih(qint32 day, int targetYear, qint32 first, qint32 last, qint32 official);

struct DosyaSonuc
{
    int tasinan = 0, atlanan = 0;
};
// Moves the rows numbered `rowIds` of book `defter` into the same book of
// `targetFile` (another taxpayer's or year's file): every row that fits the
// target's window is written there under a new number in one transaction of
// the target; after its commit the moved rows are logged as moved and
// deleted here in one transaction of the current file. Rows that do not fit
// stay and are counted. The current file as target moves nothing. -1 with
// the reason when the target cannot be opened, has no firm row or the
// copy failed (nothing moved then).
[[nodiscard]] int dosyayaTasi(const ServiceDb::Connection &cn, int defter, const QList<qint32> &rowIds, const QString &targetFile,
                              DosyaSonuc &result, qx::DbStatus *status);

}  // namespace IslTasi
