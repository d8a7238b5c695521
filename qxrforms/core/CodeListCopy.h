#pragma once
// The editable code lists of a taxpayer year (partners, beneficial owners)
// copied from the previous year's file in one transaction: a failure leaves
// the current rows as they were.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>

namespace CodeListCopy {

enum class Result { Copied, NothingToCopy, Failed };

// The previous year's file of the year file behind `cn` (same folder,
// year − 1, same suffix); "" when the name does not start with a year.
QString previousYearFile(const ServiceDb::Connection &cn);

// True when the general-ledger list holds the taxpayer of `cn`'s folder with
// the previous year.
[[nodiscard]] bool prOncekiYilVar_bln(const ServiceDb::Connection &cn);

// Replaces every row of `table` (MUH_Ortaklar or tbl_bynFaydalaniciæ) by
// the previous year's rows. *message gets the user's text: the done notice,
// the "no rows" notice, or the reason of a failure.
Result prOncekiYildanKopyala(const ServiceDb::Connection &cn, const QString &table, QString *message);

}  // namespace CodeListCopy
