/*
 * Keeps the ready-made voucher descriptions in MUH_YAAcklm and translates voucher types between a
 * five-bit mask in memory and tag text in the [Fişler] column. Listing turns the filter mask into
 * a LIKE condition, and the card functions convert the mask when a row is read or saved. Saving
 * and deleting each run in their own transaction, and an early return leaves it uncommitted. The
 * tag list's order defines the bit numbers, so both conversions and the filter depend on it.
 */
#include "muh/core/MdlMuhasebe_FisAciklama.h"

#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"

namespace MdlMuhasebe {

namespace {

// The readers below pick values by position, 0 for Ref up to 5 for [Fişler], so a change of order
// here must be followed there.
const QString FalColumns = QStringLiteral("Ref, [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], [Fişler]");

QString falText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

const QStringList &fisAciklamaEtiketleri()
{
    static const QStringList tags{QStringLiteral("<ACL>"), QStringLiteral("<TAH>"), QStringLiteral("<TDY>"),
                                  QStringLiteral("<MAH>"), QStringLiteral("<KPN>")};
    return tags;
}

// Type 3 gives 1 << 2 = 4, while 0 or 6 gives 0x1f.
int fisAciklamaTipMaskesi(int fisTipi) { return fisTipi >= 1 && fisTipi <= 5 ? 1 << (fisTipi - 1) : 0x1f; }

QString fisAciklamaFisler(int mask)
{
    // Mask 9 (bits 0 and 3) gives "<ACL><MAH>"; bits above the fifth add nothing.
    QString s;
    for (int i = 0; i < 5; ++i)
        if (mask & (1 << i))
            s += fisAciklamaEtiketleri().at(i);
    return s;
}

int fisAciklamaMaske(const QString &fisler)
{
    // Tags are searched for anywhere in the text, so their order does not matter: "<KPN><TAH>"
    // gives 16 + 2 = 18. Empty text gives 0.
    int mask = 0;
    for (int i = 0; i < 5; ++i)
        if (fisler.contains(fisAciklamaEtiketleri().at(i), Qt::CaseInsensitive))
            mask |= 1 << i;
    return mask;
}

QString fisAciklamaKosul(int mask, QVariantList *params)
{
    // Each term appends its value to params as it is added, which keeps placeholders and values in
    // step. Mask 5 gives two LIKE tests, bound to "%<ACL>%" and "%<TDY>%".
    QStringList terms;
    for (int i = 0; i < 5; ++i)
        if (mask & (1 << i)) {
            terms << QStringLiteral("[Fişler] LIKE ?");
            *params << QStringLiteral("%") + fisAciklamaEtiketleri().at(i) + QStringLiteral("%");
        }
    if (terms.isEmpty())
        return QStringLiteral("( [Fişler] = '' OR [Fişler] IS NULL )");
    return QStringLiteral("( ") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
}

bool fisAciklamaListe(const qx::DbConnectionPtr &cn, int mask, QList<FisAciklamaSatir> *out, QString *error)
{
    // Cleared before the query, so a failed read leaves an empty list and not the previous rows.
    out->clear();
    QVariantList params;
    const QString where = fisAciklamaKosul(mask, &params);
    const ServiceDb::Rows rs =
        ServiceDb::query(cn, QStringLiteral("SELECT ") + FalColumns + QStringLiteral(" FROM MUH_YAAcklm WHERE ") + where +
                                 QStringLiteral(" ORDER BY Ref"),
                         params);
    if (!rs.ok) {
        if (error)
            *error = rs.error;
        return false;
    }
    for (const QVariantList &r : rs.rows)
        out->append({r.value(0).toInt(), falText(r.value(1)), falText(r.value(2)), falText(r.value(3)), falText(r.value(4)),
                     falText(r.value(5))});
    return true;
}

// The mask is cut to the five known bits because fisAciklamaFisler would store nothing for the
// others.
bool FisAciklamaKart::kaydedilebilir() const { return (tipler & 0x1f) != 0 && !aciklama.isEmpty(); }

FisAciklamaKart fisAciklamaOku(const qx::DbConnectionPtr &cn, qint32 ref, bool *found)
{
    if (found)
        *found = false;
    FisAciklamaKart k;
    if (ref <= 0)
        return k;
    // Key and empty mask are set before the read, so a failed query returns the same card as a
    // missing row, with found still false. Such a card does not pass kaydedilebilir until a type
    // is set.
    k.ref = ref;
    k.tipler = 0;
    const ServiceDb::Rows rs =
        ServiceDb::query(cn, QStringLiteral("SELECT ") + FalColumns + QStringLiteral(" FROM MUH_YAAcklm WHERE ( Ref = ? )"), {ref});
    if (!rs.ok || rs.rows.isEmpty())
        return k;
    const QVariantList &r = rs.rows.first();
    k.aciklama = falText(r.value(1));
    k.ozelKod1 = falText(r.value(2));
    k.ozelKod2 = falText(r.value(3));
    k.ozelKod3 = falText(r.value(4));
    k.tipler = fisAciklamaMaske(falText(r.value(5)));
    if (found)
        *found = true;
    return k;
}

qint32 fisAciklamaKaydet(const qx::DbConnectionPtr &cn, const FisAciklamaKart &kart, QString *error)
{
    QX_TRACE("MdlMuhasebe", "fisAciklamaKaydet");
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("Açıklama kaydedilemedi.") : why;
        return 0;
    };
    ServiceDb::Transaction t(cn);
    if (!t.isActive())
        return failed(QString());
    // The order serves both statements below; the UPDATE adds the key at the end for its WHERE.
    const QVariantList values{kart.aciklama, kart.ozelKod1, kart.ozelKod2, kart.ozelKod3, fisAciklamaFisler(kart.tipler)};
    qint32 ref = kart.ref;
    int changed = 0;
    QString why;
    if (ref > 0 && !ServiceDb::exec(cn,
                                    QStringLiteral("UPDATE MUH_YAAcklm SET [Açıklama] = ?, [Özel Kod 1] = ?, [Özel Kod 2] = ?, "
                                                   "[Özel Kod 3] = ?, [Fişler] = ? WHERE ( Ref = ? )"),
                                    values + QVariantList{ref}, &why, &changed))
        return failed(why);
    // Still 0 in two cases: a new card, for which no UPDATE ran, and a key whose row has gone.
    // Both lead to an insert, so the returned key can differ from kart.ref.
    if (changed == 0) {
        // The new key is read back as the highest: no other session adds meanwhile.
        if (!cn->lockForTransaction(QStringLiteral("MUH_YAAcklm")))
            return failed(QString());
        if (!ServiceDb::exec(cn,
                             QStringLiteral("INSERT INTO MUH_YAAcklm ( [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], "
                                            "[Fişler] ) VALUES ( ?, ?, ?, ?, ? )"),
                             values, &why))
            return failed(why);
        ref = ServiceDb::value(cn, QStringLiteral("SELECT MAX(Ref) FROM MUH_YAAcklm"), {}, 0).toInt();
    }
    // A maximum that could not be read arrives as 0 and ends here before the commit.
    if (ref <= 0 || !t.commit())
        return failed(QString());
    return ref;
}

bool fisAciklamaSil(const qx::DbConnectionPtr &cn, const QList<qint32> &refs, QString *error)
{
    QX_TRACE("MdlMuhasebe", "fisAciklamaSil");
    ServiceDb::Transaction t(cn);
    if (!t.isActive())
        return false;
    // The first failing delete returns before the commit, so the list is removed as a whole or not
    // at all. A key without a row does not stop the loop.
    for (qint32 ref : refs)
        if (!ServiceDb::exec(cn, QStringLiteral("DELETE FROM MUH_YAAcklm WHERE ( Ref = ? )"), {ref}, error))
            return false;
    return t.commit();
}

}  // namespace MdlMuhasebe
