/*
 * Reads, stores, deletes and lists the rows of MUH_SihirbazGrup. Reading, deleting and listing go
 * through ServiceDb statements, while saving uses an updatable record set, so that one path serves
 * new and existing rows and the row's number can be read back after the update. Database errors
 * are handed back as text by the read, save and delete calls.
 */
#include "muh/core/MdlMuhasebe_SihirbazGrup.h"

#include "common/data/RecordSet.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"

namespace MdlMuhasebe {

namespace {

QString text(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

bool sihirbazGrupOku(const qx::DbConnectionPtr &cn, qint32 ref, SihirbazGrupKaydi *out, QString *error)
{
    *out = SihirbazGrupKaydi();
    if (ref == 0)
        return true;
    const ServiceDb::Rows rs = ServiceDb::query(
        cn, QStringLiteral("SELECT [Adı], [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM MUH_SihirbazGrup "
                           "WHERE ( Ref = ? )"),
        {ref});
    if (!rs.ok) {
        if (error)
            *error = rs.error;
        return false;
    }
    if (rs.rows.isEmpty())
        return true;  // deleted meanwhile: the card saves a new group
    // The card is filled by position, so the order of the SELECT columns has to match the order of
    // the fields in SihirbazGrupKaydi.
    const QVariantList &r = rs.rows.first();
    *out = {ref, text(r.value(0)), text(r.value(1)), text(r.value(2)), text(r.value(3)), text(r.value(4))};
    return true;
}

SihirbazGrupRef sihirbazGrupKaydet(const qx::DbConnectionPtr &cn, const SihirbazGrupKaydi &card)
{
    QX_TRACE("MdlMuhasebe", "sihirbazGrupKaydet");
    SihirbazGrupRef out;
    qx::DbStatus st;
    auto rs = qx::RecordSet::open(cn, QStringLiteral("SELECT * FROM MUH_SihirbazGrup WHERE ( Ref = %1 )").arg(card.ref),
                                  qx::RecordSet::Mode::Updatable, &st);
    if (!rs) {
        out.error = st.message;
        return out;
    }
    // The query result decides between insert and update, not card.ref. If group 7 was deleted
    // while its card was open, a new row is added; Ref is not among the fields written, so the
    // caller must go on with the returned number and not with 7.
    const bool isNew = rs->eof();
    if (isNew && !rs->addNew(&st)) {
        out.error = st.message;
        return out;
    }
    const std::pair<const char *, QString> fields[] = {{"Adı", card.adi},
                                                       {"Açıklama", card.aciklama},
                                                       {"Özel Kod 1", card.ozelKod1},
                                                       {"Özel Kod 2", card.ozelKod2},
                                                       {"Özel Kod 3", card.ozelKod3}};
    for (const auto &[name, value] : fields)
        if (!rs->setValue(QString::fromUtf8(name), value, &st)) {
            out.error = st.message;
            return out;
        }
    // The row is stored only here; a field that is refused above returns before this call.
    if (!rs->update(&st)) {
        out.error = st.message;
        return out;
    }
    out.ref = rs->value(QStringLiteral("Ref")).toInt();
    // A number below 1 makes ok() false, and this text gives the caller the reason.
    if (out.ref <= 0)
        out.error = QStringLiteral("Sihirbaz grubunun numarası okunamadı.");
    return out;
}

bool sihirbazGrupSilinebilir(qint32 ref) { return ref != 1; }

bool sihirbazGrupSil(const qx::DbConnectionPtr &cn, qint32 ref, QString *error)
{
    QX_TRACE("MdlMuhasebe", "sihirbazGrupSil");
    // Checked here as well as offered to callers, so group 1 stays even when a caller did not ask
    // first.
    if (!sihirbazGrupSilinebilir(ref)) {
        if (error)
            *error = QStringLiteral("İlgili kayıt silinemez!..");
        return false;
    }
    return ServiceDb::exec(cn, QStringLiteral("DELETE FROM MUH_SihirbazGrup WHERE ( Ref = ? )"), {ref}, error);
}

QList<QPair<QVariant, QString>> sihirbazGrupListesi(const qx::DbConnectionPtr &cn)
{
    QList<QPair<QVariant, QString>> out;
    const ServiceDb::Rows rs = ServiceDb::query(cn, QStringLiteral("SELECT Ref, [Adı], 0 FROM MUH_SihirbazGrup"));
    for (const QVariantList &r : rs.rows)
        out.append({r.value(0), text(r.value(1)).replace(QLatin1Char(','), QLatin1Char(' '))});
    return out;
}

}  // namespace MdlMuhasebe
