#pragma once
// The fixed assets of the business ledger posted into its books: a card's
// purchase VAT as an expense row, its sale as an income row and the book
// value still standing as an expense row, each movement of the register
// linked to the rows it posted. The register (demirbas.wdb) is reached
// through the year file's connection, so a movement and its rows land
// together or not at all.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace IslDemirbas {

// Where a post went: the movement's number and its two links (0 none).
struct Sonuc
{
    qint32 hareket = 0, gider = 0, gelir = 0;
};

// The purchase of card `code`: with `post` and a purchase VAT above 0 the
// VAT as an expense row (kind 10, source 21) rewriting the row the purchase
// movement is linked to; then the purchase movement (type 1, the purchase
// date and amount) rewritten or added with that link. One unit of work on
// `year`; false with the reason and nothing written when anything failed.
[[nodiscard]] bool alisKaydet(const qx::DbConnectionPtr &year, const QString &registerPath, const QString &code, bool post,
                              Sonuc *out, QString *error);

// The sale of card `code` with the sale fields `sale` (the tool's columns:
// "Satış Tarihi", "Satış Evrak No", "Satış Açıklama", "Satış Tutarı", …).
// A sale date outside the year's window stops with "Satış tarihini kontrol
// edin!..." and leaves the card as it was.
// Otherwise, in one unit of work on `year`: the sale fields and `Satıldı`
// on the card; with `post` a new income row (kind 17) and, when the book
// value (purchase + types 2 and 5 − types 3 and 6 up to the sale) is above
// 0, a new expense row of it (kind 11), both source 21; the sale movement
// rewritten or added with their links; the rows of the earlier sale deleted
// last. False with the reason and nothing written when anything failed.
[[nodiscard]] bool satisKaydet(const qx::DbConnectionPtr &year, const QString &registerPath, const QString &code,
                               const QVariantMap &sale, bool post, Sonuc *out, QString *error);

}  // namespace IslDemirbas
