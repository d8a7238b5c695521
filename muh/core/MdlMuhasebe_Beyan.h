#pragma once
// The ledger sums the tax declarations read: one definition row (an account
// expression, the side, up to three special-code filters, the period flags
// and the dates) turned into an amount, an account expression turned into an
// SQL condition for the declarations' own queries, and the withholding flag
// of a document type. No state; a database argument left empty means the
// current taxpayer-year database (document types: the common definitions).
//
// Account expression: items of a sign ("+" or "-") and an account or group
// code; the next sign or a "," ends an item, and text after a "," belongs to
// no item until the next sign. A missing leading sign means "+". The "-"
// items are summed on the opposite side. A detail account matches itself, a
// group account itself and the codes below it by level; a code missing from
// the chart matches nothing.

#include "common/services/ServiceDb.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlMuhasebe {

// Period flags, read bit by bit.
enum BynDonem : qint32 {
    BynAcilis = 1,  // opening vouchers (type 1), whatever their date
    BynDonemIci = 2,  // types 2, 3 and 4, and every summed voucher within the dates
};

// The SQL of one side's sum (column `Toplam`) with its bound values; it ends
// with a blank so that a caller can append " AND ( … )".
struct BynSql {
    QString sql;
    QVariantList params;
};

// An amount, or why none could be read: a failed query never comes back as 0.
struct [[nodiscard]] BynTutar {
    double value = 0;
    bool ok = false;
    QString error;
};

// One item of an account expression as written: its sign and its code text.
struct HesapIfadeKalemi {
    QChar sign;
    QString code;
};

// The items of an expression in order (the comma rule applied, blank items left out).
QList<HesapIfadeKalemi> puHesapIfadeKalemleri(const QString &expression);

// The plus items' total on `side` less the minus items' total on the other
// side; each total rounded to 2 decimals, the difference not rounded again.
// An empty expression gives 0 without a query.
BynTutar puBynHesapTutar_dbl(const QString &expression, qint32 side, const QString &ozelKod1,
                             const QString &ozelKod2, const QString &ozelKod3, qint32 flags, qint32 firstDay,
                             qint32 lastDay, const ServiceDb::DbRef &cn = ServiceDb::DbRef());

// The sum's SQL without an account condition: active vouchers, the side, the
// dates (flag 2), the voucher types of the flags (never type 5), no line
// tagged "{DUZELTME}" in special code 2, and the non-empty filters as bound
// values.
BynSql puBynTutarSql_str(qint32 side, const QString &ozelKod1, const QString &ozelKod2, const QString &ozelKod3,
                         qint32 flags, qint32 firstDay, qint32 lastDay);

// The condition of the expression's "+" items (mode 0) or "-" items (mode 1)
// on the column ("Hesap Kodu" is bracketed, "YD.[Hesap Kodu]" kept): terms
// joined with " OR ", "False" when there is none. Its literals are codes of
// the chart (or "|" lists of code characters): nothing else of the
// expression reaches the text.
QString puHesapIfadeSql_str(const QString &expression, const QString &column, qint32 mode,
                            const ServiceDb::DbRef &cn = ServiceDb::DbRef());

// The codes of the expression that match nothing in the chart (in order),
// for the definition editor's warning.
QStringList puHesapIfadeBulunamayan(const QString &expression, const ServiceDb::DbRef &cn = ServiceDb::DbRef());

// True when the document type is subject to withholding; false when not, or
// when no single row of GNL_EvrakTur answers.
bool puEvrakTurStopaj_bln(qint32 documentType, const ServiceDb::DbRef &cn = ServiceDb::DbRef::broker(3));

}  // namespace MdlMuhasebe
