#pragma once
// The ledger accounts each current-account code of a front-office program's
// transfer files posts to (TRF_Cari_Kod of the taxpayer year), one for the
// debit and one for the credit side, per installation of that program.

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace MdlMuhasebe {

// The list in its order: by the program's serial number, then the code.
QString trfCariKodSql();

// The two account columns: "Hesap Kod (B)" (debit) and "Hesap Kod (A)" (credit).
[[nodiscard]] bool trfCariHesapKolonu(const QString &column);
// Writes a picked account into one row's column. Only a detail account of
// the connection's chart is taken: otherwise "muavin düzeyinde seçilmelidir!."
// and the row keeps its code.
[[nodiscard]] bool trfCariHesapAta(const qx::DbConnectionPtr &cn, qint64 rowId, const QString &column, const QString &code,
                     QString *error);
// Deletes the rows by their ids.
[[nodiscard]] bool trfCariSil(const qx::DbConnectionPtr &cn, const QList<qint64> &rowIds, QString *error = nullptr);

}  // namespace MdlMuhasebe
