#pragma once
// Saving the voucher of a work copy into the taxpayer-year database: the
// former state of the changed and deleted lines goes to the change log when
// logging is on, the header and every new, changed or deleted line (with the
// stock movements of stock lines) through the posting class in one
// transaction, and the work copy is brought in line with what was stored.

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace MdlMuhasebe {

// Copies the stored state of a voucher into the change log: kind 0 changed,
// 1 deleted; the header, and unless headerOnly its lines (only those listed
// when `lineIds` is not empty). False when a statement failed.
[[nodiscard]] bool LOGSave(int kind, qint32 rowId, const qx::DbConnectionPtr &cn, const QList<qint32> &lineIds = {},
             bool headerOnly = false);
// The office's change-log switch ("MUH_LOG_FILE" / "DEGISTIR" of the common
// definitions' parameters).
[[nodiscard]] bool logSwitchOn();

// Writes the work copy's voucher. fisRowId: 0 for a voucher not stored yet;
// it becomes the stored voucher's RowID (also when the posting rolled back,
// the value the save started with). The result is the stored RowID, 0 when
// nothing was stored (then the work copy is left as it was).
using FisKayitProgress = std::function<void(int value, int maximum)>;
qint32 prFisKayit(const qx::DbConnectionPtr &mainDB, const qx::DbConnectionPtr &tempDB, qint32 &fisRowId,
                  const FisKayitProgress &progress = {});

}  // namespace MdlMuhasebe
