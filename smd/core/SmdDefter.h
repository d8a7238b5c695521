#pragma once
// The freelance ledger's books on the taxpayer-year file: drawing a row
// reference, writing and deleting a book row (a new row draws its reference
// in the row's own transaction, so a refused or failed save leaves neither
// row nor reservation), the duplicate check of a save with bound values,
// the duplicate-check choices, and the lookups the books read (withholding
// kinds and rates, VAT-withholding shares, document kinds).

#include "smd/core/MdlSMDefter.h"

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace SmdDefter {

using MdlSMDefter::Satir;

// A drawn reference, or why none could be drawn (never a RowID 0 written
// into a book).
struct RowIdSonucu {
    qint32 rowId = 0;
    QString hata;
    bool ok() const { return rowId > 0; }
};
// Draws the next reference of a book (0 income, 1 expense) from its
// reservation table on `cn` (the taxpayer-year file when empty). A missing
// reservation table, a closed connection or a failed append say so.
[[nodiscard]] RowIdSonucu gf_lng_RowIdAl(int kind, const ServiceDb::DbRef &cn = ServiceDb::DbRef());

// The stored columns of a book, in table order.
const QStringList &sutunlar(int defter);
// The row as the book stores it: texts cut to their sizes, amounts rounded
// to 2 decimals, dates as whole day numbers, missing kinds and flags at
// their defaults.
Satir saklanacakDegerler(int defter, const Satir &row);

// Writes a book row. A row without RowID (or 0) is new: its reference is
// drawn and the row inserted in one transaction, and row["RowID"] takes
// the reference. An existing row is rewritten under its RowID. False with
// the Turkish reason when nothing was written.
[[nodiscard]] bool satirYaz(const ServiceDb::Connection &cn, int defter, Satir &row, QString *error);
// Deletes the book row of that RowID.
[[nodiscard]] bool satirSil(const ServiceDb::Connection &cn, int defter, qint32 rowId, QString *error);

// The book's rows dated in [ilk, son] (day numbers, both inclusive), ordered
// by date and reference.
QString kitapSql(int defter);
// Every row of the book with `Kontrol` set, ordered by date and reference.
QString sayilanlarSql(int defter);

// The rows of the whole year file (not only the shown window) that the
// ticked choices call the same as the row, the row itself left out. No
// choice ticked: 0 without a query. False with the reason when the count
// failed.
[[nodiscard]] bool DblRec_Check(const ServiceDb::Connection &cn, int defter, const MdlSMDefter::CiftKayitSecimi &secim,
                                const Satir &row, qint64 *count, QString *error);
// The choices as the parameter table of the common definitions keeps them
// (section "SMDefter"), shared by both books and every taxpayer.
MdlSMDefter::CiftKayitSecimi DblRec_RegRead();
[[nodiscard]] bool DblRec_RegSave(const MdlSMDefter::CiftKayitSecimi &secim);

// The withheld share of the VAT of a VAT-withholding code (`Oran` of
// BYN_Tevkifat in the common database; a missing row or rate 0). False
// when the read failed.
[[nodiscard]] bool tevkifatPayi(qint32 kod, double *pay, QString *error);
// The rates of a withholding kind (ISLSMD_Stopaj, common definitions):
// *found false when no such kind exists. False when the read failed.
[[nodiscard]] bool stopajOranlari(qint32 stopaj, bool *found, MdlSMDefter::StopajOranlari *oranlar, QString *error);

// The value lists of the books: the document kinds of a side (0 expense,
// 1 income), the withholding kinds, the VAT-withholding kinds of the
// expense book and the VAT-withholding drop-down of the income book
// (RowId, Kod, Açıklama of the kinds of Tip 0 or 2 but the 250 code).
QString VListSql_ETip(int side);
QString stopajListeSql();
using DftrBynDefter::kdv2ListeSql;
using DftrBynDefter::tevkifatListeSql;

// The office-automation link of a freelance-ledger year file for the
// payroll library: 0 both found, 1 the year file missing (out-values left
// as they were), 2 no firm row, 3 both empty, 4 the code empty, 5 the
// folder empty. Sets the library's module kind and the engine first.
int EntInfo(qint16 xDBTur, const QString &xMukDir, const QString &xMukDos, QString &xOtoPath, QString &xOtoMukKod);

}  // namespace SmdDefter
