/*
 * Loads, saves and deletes rows of GNL_EvrakTur and holds back the changes that a row's State
 * locks. A save reads the stored row through evrakTuruOku inside its own transaction and takes the
 * State and the locked values from there, so a card with an outdated State cannot lift a lock. A
 * delete repeats the State test in its SQL, whatever the caller checked before. Failure travels in
 * the return value: 0 from a save, -1 from a delete.
 */
#include "muh/core/MdlMuhasebe_EvrakTur.h"

#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"

namespace MdlMuhasebe {

namespace {

// evrakTuruOku reads these columns by position, so their order must match its indexes 0 to 6.
const QString EtrColumns = QStringLiteral("Ref, [Adı], [Matbu Defter], [E-Defter], [Stopaj], [Kdv], [State]");

QString etrText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Codes compare by value: a stored 5 and a card's "5" are the same etrCode.
bool etrSameCode(const QVariant &a, const QVariant &b)
{
    // Null, invalid and empty text all count as no code, and no code equals only another missing
    // one.
    const bool ea = a.isNull() || !a.isValid() || a.toString().isEmpty();
    const bool eb = b.isNull() || !b.isValid() || b.toString().isEmpty();
    if (ea || eb)
        return ea == eb;
    return a.toString().trimmed() == b.toString().trimmed();
}

// A missing or blank code is stored as 0 rather than null; the text "5" becomes the number 5.
QVariant etrCode(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty() ? QVariant(0) : QVariant(v.toInt());
}

}  // namespace

bool EvrakTuru::alanAcik(const QString &field) const
{
    // The name is closed by any positive state, the other fields by their own bit: state 2 closes
    // the name and E-Defter but leaves Stopaj and Kdv open. A field name not listed here is open.
    if (field == QStringLiteral("Adı"))
        return state <= 0;
    if (field == QLatin1String("Stopaj"))
        return !(state & EvrKilitStopaj);
    if (field == QLatin1String("E-Defter"))
        return !(state & EvrKilitEDefter);
    if (field == QLatin1String("Kdv"))
        return !(state & EvrKilitKdv);
    return true;
}

// The output is reset before the query, so a failed read and an unknown key both leave the
// defaults in it and give the same false.
bool evrakTuruOku(const qx::DbConnectionPtr &cn, qint32 ref, EvrakTuru *out)
{
    *out = EvrakTuru();
    const ServiceDb::Rows rs = ServiceDb::query(
        cn, QStringLiteral("SELECT ") + EtrColumns + QStringLiteral(" FROM GNL_EvrakTur WHERE ( Ref = ? )"), {ref});
    if (!rs.ok || rs.rows.isEmpty())
        return false;
    const QVariantList &r = rs.rows.first();
    out->ref = r.value(0).toInt();
    out->adi = etrText(r.value(1));
    out->matbuDefter = etrText(r.value(2));
    out->eDefter = etrText(r.value(3));
    out->stopaj = r.value(4).isNull() ? QVariant() : r.value(4);
    out->kdv = r.value(5).isNull() ? QVariant() : r.value(5);
    out->state = r.value(6).isNull() ? 0 : r.value(6).toInt();
    return true;
}

qint32 evrakTuruKaydet(const qx::DbConnectionPtr &cn, const EvrakTuru &card, bool isNew, QString *error)
{
    QX_TRACE("MdlMuhasebe", "evrakTuruKaydet");
    // Every refusal leaves through here, so the result is 0 each time and an empty reason is
    // replaced by the general text.
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("Evrak türü kaydedilemedi.") : why;
        return 0;
    };
    const QString name = card.adi.trimmed();
    if (name.isEmpty())
        return failed(QStringLiteral("Evrak türünün adı boş olamaz!.."));
    ServiceDb::Transaction t(cn);
    // The name check and the new key hold until the write commits.
    if (!t.isActive() || !cn->lockForTransaction(QStringLiteral("GNL_EvrakTur")))
        return failed(QString());
    qint32 ref = card.ref;
    EvrakTuru stored;
    bool exists = false;
    if (isNew) {
        // An empty table has no maximum, so the default 0 gives the first type key 1.
        ref = ServiceDb::value(cn, QStringLiteral("SELECT MAX(Ref) FROM GNL_EvrakTur"), {}, 0).toInt() + 1;
    } else {
        exists = evrakTuruOku(cn, ref, &stored);
        if (!exists)
            return failed(QStringLiteral("Evrak türü bulunamadı; başka bir kullanıcı silmiş olabilir."));
    }
    bool ok = false;
    // Leaving out the type's own key lets a card be saved with its name unchanged. A failed count
    // is caught through ok and never passes for an unused name.
    const qint64 same =
        ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM GNL_EvrakTur WHERE ( [Adı] = ? AND Ref <> ? )"),
                         {name, ref}, 1, 0, &ok)
            .toLongLong();
    if (!ok)
        return failed(QString());
    if (same > 0)
        return failed(QStringLiteral("Bu ad daha önce kullanılmış!.."));
    // The State written back is the stored one, and a new type gets 0; the card's own state is
    // ignored.
    const qint32 state = exists ? stored.state : 0;
    if (exists && state > 0) {
        const auto locked = [&](const char *field) {
            return failed(QStringLiteral("Sistem evrak türünün '%1' alanı değiştirilemez!..").arg(QString::fromUtf8(field)));
        };
        if (name != stored.adi)
            return locked("Adı");
        if ((state & EvrKilitStopaj) && !etrSameCode(card.stopaj, stored.stopaj))
            return locked("Stopaj");
        if ((state & EvrKilitEDefter) && !etrSameCode(card.eDefter, stored.eDefter))
            return locked("E-Defter");
        if ((state & EvrKilitKdv) && !etrSameCode(card.kdv, stored.kdv))
            return locked("Kdv");
    }
    // The order serves both statements: the UPDATE appends the key for its WHERE, the INSERT puts
    // it in front.
    const QVariantList values{name, card.matbuDefter, card.eDefter.isEmpty() ? QStringLiteral("other") : card.eDefter,
                              etrCode(card.stopaj), etrCode(card.kdv), state};
    QString why;
    const bool written =
        exists ? ServiceDb::exec(cn,
                                 QStringLiteral("UPDATE GNL_EvrakTur SET [Adı] = ?, [Matbu Defter] = ?, [E-Defter] = ?, "
                                                "[Stopaj] = ?, [Kdv] = ?, [State] = ? WHERE ( Ref = ? )"),
                                 values + QVariantList{ref}, &why)
               : ServiceDb::exec(cn,
                                 QStringLiteral("INSERT INTO GNL_EvrakTur ( Ref, [Adı], [Matbu Defter], [E-Defter], [Stopaj], "
                                                "[Kdv], [State] ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
                                 QVariantList{ref} + values, &why);
    if (!written || !t.commit())
        return failed(why);
    return ref;
}

// One deletable type is enough for true; an empty list gives false.
bool evrakTuruSilinebilir(const QList<qint32> &states)
{
    for (qint32 s : states)
        if (s <= 0)
            return true;
    return false;
}

int evrakTuruSil(const qx::DbConnectionPtr &cn, const QList<qint32> &refs, QString *error)
{
    QX_TRACE("MdlMuhasebe", "evrakTuruSil");
    ServiceDb::Transaction t(cn);
    if (!t.isActive())
        return -1;
    int deleted = 0;
    // A system type or a key already gone deletes no row and does not stop the others, while a
    // failed statement ends the whole run before the commit.
    for (qint32 ref : refs) {
        int n = 0;
        if (!ServiceDb::exec(cn, QStringLiteral("DELETE FROM GNL_EvrakTur WHERE ( Ref = ? AND ( [State] IS NULL OR [State] <= 0 ) )"),
                             {ref}, error, &n))
            return -1;
        deleted += n;
    }
    if (!t.commit())
        return -1;
    // Deleting nothing is not a failure: the result is 0, with the reason in error.
    if (deleted == 0 && error)
        *error = QStringLiteral("İlgili kayıt(lar) silinemez!..");
    return deleted;
}

}  // namespace MdlMuhasebe
