#pragma once
// Rows a year file comes with ("part of the database as delivered"): the
// common database keeps them in template tables, and every repair of a year
// file (a new taxpayer, a new working year, an old file opened again) puts
// what is missing into the file in one transaction. A row already there is
// never written again, so nothing a user changed is lost.

#include "common/data/DbConnection.h"

#include <QtCore/QString>

namespace DeliveredRows {

// Fills the year file of `moduleKind` from `common`; true when there was
// nothing to do or the rows went in; false (the file unchanged) with the
// reason otherwise. A common database without the templates is nothing to do.
[[nodiscard]] bool fill(int moduleKind, const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &common,
          QString *error = nullptr);

}  // namespace DeliveredRows
