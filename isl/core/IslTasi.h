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

}  // namespace IslTasi
