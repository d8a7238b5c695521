#pragma once
// The ready-made voucher-header descriptions of a taxpayer year
// (MUH_YAAcklm): a description, three special codes copied with it, and
// the voucher types it suits as tags in `Fişler` ("<ACL>" opening, "<TAH>"
// collection, "<TDY>" payment, "<MAH>" journal, "<KPN>" closing, in this
// order).

#include "common/data/DbConnection.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <array>

namespace MdlMuhasebe {

// The five tags, index 0 for voucher type 1 (opening) to 4 for type 5 (closing).
const QStringList &fisAciklamaEtiketleri();
// The types as a bit set: bit n for type n + 1. A voucher type 1 to 5 gives
// its own bit, any other value all five.
int fisAciklamaTipMaskesi(int fisTipi);
// `Fişler` of a bit set, and the bit set a stored `Fişler` holds.
QString fisAciklamaFisler(int mask);
int fisAciklamaMaske(const QString &fisler);

// The list's condition for the ticked filter items: one LIKE test a tag,
// joined by OR; with none ticked the descriptions without types. The tags
// travel as bound values.
QString fisAciklamaKosul(int mask, QVariantList *params);
struct FisAciklamaSatir {
    qint32 ref = 0;
    QString aciklama, ozelKod1, ozelKod2, ozelKod3, fisler;
};
[[nodiscard]] bool fisAciklamaListe(const qx::DbConnectionPtr &cn, int mask, QList<FisAciklamaSatir> *out,
                      QString *error = nullptr);

// One description's card.
struct FisAciklamaKart {
    qint32 ref = 0;  // 0 a new one
    QString aciklama, ozelKod1, ozelKod2, ozelKod3;
    int tipler = 0x1f;  // a new card suits every type
    // OK needs a description and at least one type.
    [[nodiscard]] bool kaydedilebilir() const;
};
// The card of a key; a key no row has (or 0) gives a new card with all five
// types for 0 and an empty one (no types) for a key that went meanwhile.
FisAciklamaKart fisAciklamaOku(const qx::DbConnectionPtr &cn, qint32 ref, bool *found = nullptr);
// Saves the card: its row when the key still exists, else a new row. The
// saved key, 0 on failure.
qint32 fisAciklamaKaydet(const qx::DbConnectionPtr &cn, const FisAciklamaKart &kart, QString *error = nullptr);
[[nodiscard]] bool fisAciklamaSil(const qx::DbConnectionPtr &cn, const QList<qint32> &refs, QString *error = nullptr);

}  // namespace MdlMuhasebe
