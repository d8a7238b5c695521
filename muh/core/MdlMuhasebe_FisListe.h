#pragma once
// What the voucher list reads: the vouchers of a date range (with the row of
// a half voucher left in a work file), the content of one voucher grouped by
// main account with its total row, the accounts used, and the deletion of a
// voucher with its lines and stock movements.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVector>

namespace MdlMuhasebe {

// The columns of the list, in this order.
const QStringList &fisListeKolonlari();
// The vouchers dated between two day numbers (inclusive), by date and RowID;
// with a leftover work file, a first row "Yarım Fiş" with RowID -1 and the
// kind of the file. False when it could not be read.
[[nodiscard]] bool fisListeOku(const qx::DbConnectionPtr &cn, qint32 firstDay, qint32 lastDay, const QString &leftoverPath,
                 qx::DbRows *out);
// Every voucher of the year whose debit and credit totals differ.
[[nodiscard]] bool fisListeBakiyesiz(const qx::DbConnectionPtr &cn, qx::DbRows *out);

// The first leftover work file of this taxpayer, session and year ("" none).
QString prTmpFileChecked_str();

// One row of a voucher's content.
struct FisIcerikSatir {
    int stok = 0;  // 2 the total row
    QString hesapKodu, hesapAdi;
    QVariant evrakTuru, evrakTarihi;
    QString evrakNo, aciklama;
    int ba = 0;    // 2 the total row
    double borc = 0, alacak = 0;
    QString ozelKod1, ozelKod2, ozelKod3;
    QString rowStyle;  // "bold" main accounts, "total" the total row, "" lines
    bool grup = false;  // a main-account group row
};
// The lines of the voucher with their accounts' names, the main-account group
// rows (when a code is longer than 3) and the total row, in the list's order:
// debit lines first, each group ahead of its lines, then credit, then the
// total. `filter` limits lines and groups to codes like it ("*" any run of
// characters; bound, never put into the statement).
// False (with `error`, `out` empty) when the voucher could not be read.
[[nodiscard]] bool fisIcerikOku(const qx::DbConnectionPtr &cn, qint32 rowId, const QString &filter, const QString &fisAciklama,
                                QList<FisIcerikSatir> *out, QString *error = nullptr);
// The account codes used by any line of the year, trimmed, once each.
QStringList prCalisanHesaplar(const qx::DbConnectionPtr &cn);

// Deletes a voucher with its lines and their stock movements in one
// transaction; with `log` the voucher is first written to the change log as
// deleted. False when nothing was deleted.
[[nodiscard]] bool fisSil(const qx::DbConnectionPtr &cn, qint32 rowId, bool log);

}  // namespace MdlMuhasebe
