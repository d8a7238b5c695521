#pragma once
// General-ledger helpers every library carries: account classification, the
// highest code under a prefix, removing a voucher's lines with their stock
// movements, and the document numbers of voucher lines and e-ledger rows.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

namespace MdlQuxorGenel {

// 0 no such account, 1 group account, 2 detail account, 3 a list ("|");
// kHesapOkunamadi when the chart could not be read (`error` says why, in
// Turkish): never "no such account".
inline constexpr qint8 kHesapOkunamadi = -1;
[[nodiscard]] qint8 MUH_HesapKontrol(const QString &xv_str_HKod, const ServiceDb::DbRef &cn = ServiceDb::DbRef(),
                                     QString *error = nullptr);
// The greatest account code beginning with the prefix, "" when none.
QString MUH_HesapMaxKod(const QString &xv_str_hkod, const ServiceDb::DbRef &cn = ServiceDb::DbRef());
// Deletes the voucher's lines and, first, the stock movements of its stock
// lines. Runs inside the caller's transaction; false when a statement failed.
[[nodiscard]] bool MUH_YevmiyeDetaylariSil(qint32 xv_lng_yevRowId, const ServiceDb::DbRef &xv_var_db = ServiceDb::DbRef());

// The 16-character e-document form: series (3 ASCII letters, default "GIB"),
// year (2013 .. limit; 0 = current calendar year) and a 9-digit sequence. A
// longer rest of digits is kept whole; the result then is no e-document
// number and `ok` is false.
QString gsEBelgeNo_str(const QString &text, qint16 limitYear = 0, bool *ok = nullptr);
[[nodiscard]] bool gf_bln_EBelgeNoMu(const QString &text);
// Splits a 16-character number; other lengths leave the parts untouched.
void gEBelgeNoParcala(const QString &text, QString &series, QString &year, QString &sequence);
// The next document number. An e-document number whose sequence is at
// 999999999 (or a text that gives no e-document number) has none: "" with
// `ok` false.
QString gsEvrakNoArtir(const QVariant &documentNo, bool *ok = nullptr);

// Shift+F8 in the document-number column rewrites the cell in the e-document
// form and swallows the key. `columnKey` is the grid's current column.
void gEvrakNoGridKeyDown(const QString &columnKey, qint16 year, int &keyCode, int &shift,
                         const std::function<QVariant()> &readCell,
                         const std::function<void(const QVariant &)> &writeCell);

}  // namespace MdlQuxorGenel
