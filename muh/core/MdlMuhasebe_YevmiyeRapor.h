#pragma once
// Journal-book report data: every active voucher of a condition with its
// lines grouped under the accounts of the chart, per voucher and side the
// main account with the total of its lines, the intermediate groups with
// theirs, then the lines, as one flat table of a new temporary database that
// the journal book and the voucher print read.

#include "common/data/DbConnection.h"

#include <QtCore/QString>

#include <functional>

namespace MdlMuhasebe {

// Row kinds of the result (YD_Tip).
enum YevmiyeSatirTip { YevAnaHesap = 1, YevGrupHesap = 2, YevSatir = 3 };

// Builds the table `table` from the taxpayer-year connection `cn`: the
// active vouchers that also meet `extraCondition` (AND terms on the header
// alias YA, each ending in a blank; empty for every active voucher). With
// `merge`, lines of one voucher on one account and side become one line.
// `tmpPath` gets the new database (the caller deletes it, also after a
// failure), `orderTail` the column list the caller appends to its
// ORDER BY YA_YevNo, YD_BA, YD_HKodu. `progress` (optional) is told each of
// the nine steps. 0 on success, else the error number.
long MUH_ReportTemp(const qx::DbConnectionPtr &cn, const QString &table, const QString &extraCondition, bool merge,
                    QString *tmpPath, QString *orderTail, const std::function<void(int value, int maximum)> &progress = {},
                    qx::DbStatus *status = nullptr);

}  // namespace MdlMuhasebe
