#pragma once
// The record cards of the office's code lists (tax offices, social-security
// offices, tax types) and of its client groups: the tool grid as a card over
// the list's template columns, the key picked from the standard list and
// checked, and on OK one transaction that checks the key again, writes the
// row and, for a new tax type, the twelve rows of every client.

#include "common/data/DbConnection.h"

#include <QtCore/QString>

class CtlForm;
class clsGridEX;

namespace OtoKayit {

// The card of a code list (0 tax offices, 1 social-security offices, 2 tax
// types) for `code` ("" or a missing code: a new record); true on OK with
// the record's code in `code`.
bool KayitIslem_Diger(QString &code, int list, CtlForm *chrome = nullptr);
// The group card: "Kodu" and "Grup Adı" required; true on OK.
bool prGroupRecord_bln(QString &code);

// The due-day choices on a column ("01"…"29", "Ayın Son Günü"), the first
// the default when the column has none; a one-row card's empty cell takes it.
void VListRead_Days(clsGridEX *grid, const QString &key);

// The office's tax file of the working year, or none with "Ofis yıl dosyası
// açılamadı." shown under `title`.
qx::DbConnectionPtr vergiDosyasi(const QString &title);

// The card's caption: the list's prefix and "Yeni Kayıt)" or "Kayıt Güncelleme)".
QString kartBasligi(int list, bool exists);

}  // namespace OtoKayit
