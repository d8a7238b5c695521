#pragma once
// The stock reports of the ledgers: the inventory valuation at a date through
// its template, and the movement detail and the stock list printed as grids.
// Each builds the stock state it reads in a temporary database and deletes
// it afterwards, whatever the preview did: through the module's own builder
// when one is given (the business ledger's), the general ledger's otherwise.

#include "common/services/MdlQuxorGenel_Stock.h"
#include "reports/MdlGridToFrp.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

class QWidget;

namespace StokRapor {

// The inventory template: <data>/_rapor/_stok/StokEnvDrm.qxr.
QString envanterSablonu();

// Previews the inventory at the date (default: today's day and month in the
// working year). Kinds 1 and 2 value the remaining quantities, 3 adds the
// FIFO layers, others show quantities only. False when nothing was shown.
bool STK_RprEnvanter(const QVariant &xv_var_Tarih = QVariant(), qint16 xv_int_rprType = 1, QWidget *parent = nullptr,
                     const MdlQuxorGenel::StockBuilder &builder = {});

// Previews the movements of a code (empty: all) between two day numbers
// (kept inside the period window; 0 as the second means its last day); type
// bit 1 movement type 0, bit 2 type 1, 0 every type.
bool STK_RprHareketDetay(const QString &xv_str_stokKod = QString(), qint32 xv_lng_date1 = 0, qint32 xv_lng_date2 = 0,
                         qint16 xv_int_type = 0, const MdlQuxorGenel::StockBuilder &builder = {});

// Previews the stock cards.
bool Rapor_StokListe();

// The print descriptions of the two grid reports (what the previews show).
[[nodiscard]] bool hareketDetayKaynak(const QString &code, qint32 date1, qint32 date2, qint16 types,
                        MdlGridToFrp::GridPrintSource &source, QString *error,
                        const MdlQuxorGenel::StockBuilder &builder = {});
[[nodiscard]] bool stokListeKaynak(MdlGridToFrp::GridPrintSource &source, QString *error);

}  // namespace StokRapor
