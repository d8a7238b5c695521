#pragma once
// The provisional declaration's delivered rows: the definitions a
// general-ledger year starts with, and the amount lines of the four
// quarters of every definition (or, in the business and freelance ledgers,
// of every income-variant line of the template).

#include "common/data/DbConnection.h"

#include <QtCore/QString>

namespace DeliveredRows {

bool fillGecici(int moduleKind, const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error);

}  // namespace DeliveredRows
