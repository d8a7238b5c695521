#pragma once
// The provisional declaration's delivered rows: the definitions a
// general-ledger year starts with, and the amount lines of the four
// quarters of every definition; the annual declaration's likewise.

#include "common/data/DbConnection.h"

#include <QtCore/QString>

namespace DeliveredRows {

[[nodiscard]] bool fillGecici(int moduleKind, const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error);
// The same for the annual declaration (one amount line a definition).
[[nodiscard]] bool fillYillik(int moduleKind, const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common, QString *error);

}  // namespace DeliveredRows
