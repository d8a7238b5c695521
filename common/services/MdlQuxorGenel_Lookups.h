#pragma once
// Code lookups every library's windows share: the name of a code, the [Adı]
// of a row, the stored value-list texts, the filter of the firm's own
// activity codes, the firm's main NACE code, the province of a tax office and
// the counterparty card the e-ledger download keeps. Codes always travel as
// bound values, so a code with an apostrophe works.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>

namespace MdlQuxorGenel {

// Kinds of CodeToName (office-automation year tables).
enum CodeKind {
    CodeTaxKind = 0,         // Vergi_Turleri
    CodeTaxOffice = 1,       // Vergi_Daireleri
    CodeSocialSecurity = 2,  // SSK_Mudurlukleri
    CodeTaxpayer = 3,        // Mukellef: surname (title), a blank, name
    CodeTaxpayerGroup = 4,   // Mukellef_Grup
};

// The stored value-list query ("general_valueList_empty" with the flag,
// else "general_valueList") with "{type}" replaced by the type.
QString gsValueListSql_str(const QString &type, bool emptyFirst);
// The name of a code of the module year database; "" when the code is
// empty (no query is run), unknown, or the kind is none of the above.
QString CodeToName(const QString &code, int kind, bool *ok = nullptr);
// [Adı] of the row with that [RowID] of the table, on the common database
// unless another is given; "" when none.
QString gTabloXX_RowID_To_Adi(qint32 rowId, const QString &table,
                              const ServiceDb::DbRef &database = ServiceDb::DbRef::broker(2));
// The code-list filter that offers only the firm's activity codes (a comma
// list, as the firm value "Faaliyet Kodu" holds it) and 999999 always.
QString faaliyetKodFilter(const QString &firmCodes);
// The firm's main NACE code for module kind 3, 2 or 5 on the given (else the
// module year) database: the first of its listed codes, "" unless every
// listed code is valid.
QString gf_str_naceKodlari(int moduleKind, const ServiceDb::DbRef &database = ServiceDb::DbRef());
// The province code of a tax office, three digits; "" when unknown.
QString gsVdIlKod_str(const QString &vdKod);
// Inserts or updates the counterparty card of the number on the taxpayer's
// fixed-asset database; false with the reason when it could not be saved.
[[nodiscard]] bool gCariKartKaydet(const QString &number, const QString &surname, const QString &name, const QString &address,
                     const QString &taxOfficeCode, QString *error = nullptr);

}  // namespace MdlQuxorGenel
