#pragma once
// What the office's client and code grids share: the value lists of their
// tax-office, social-security-office and linked-module columns, the
// integration columns hidden, and a grid's column defaults (and current row)
// as one array.

#include "oto/core/OtoGridSablon.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

class clsGridEX;

namespace MdlOtoGrid {

// "(Yok)" and every tax office (social-security office) by name, on a
// column "Vergi Dairesi" ("SSK Müdürlüğü") of the grid, from the tax file.
void VListRead_VD(clsGridEX *grid);
void VListRead_SD(clsGridEX *grid);
// Both, and the linked-module kinds of the common database on a column
// "Entegrasyon".
void VListRead_Muk(clsGridEX *grid);
// Hides the integration columns of a client grid and clears their settings:
// "Bağlantılı Firma", "Entegrasyon", "CardCaption", "Cari Hesap Kartı",
// "Muhasebe Hesap Kartı", and those whose key begins with "MuhKod" or "Sep".
void OTO_Mukellef_GridDuzenle(clsGridEX *grid);
// By column position: each column's default (a number column's default text
// as a number), then, with `currentRow` and rows there, the current row's
// values. Empty for a grid without columns.
QVariantList SetGridtoVariant(clsGridEX *grid, bool currentRow);
// Every column of the grid bound to one of `fields` (its key, case
// ignored) writes the current row's cell into that field of `record`; a
// cell that is Null, Empty or "" writes the column's default instead.
void gs_xxx_setGridToRs(clsGridEX *grid, const QStringList &fields, QVariantMap *record);
// A template's columns with the common database's value lists read.
QList<OtoGrid::Kolon> sablonKolonlari(const QString &name);

}  // namespace MdlOtoGrid
