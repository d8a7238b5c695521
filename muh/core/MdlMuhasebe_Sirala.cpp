/*
 * Turns the comma-joined field keys kept in the common definitions into rows for an order window
 * and back, and keeps the order of the voucher types in MUH_FisTipi. siralamaAlanlari supplies a
 * mode's field set, against which the other functions check or complete keys. siralamaOku reads a
 * content order, siralamaSatirlari spreads it into rows, and siralamaKaydet joins the edited rows
 * again through siralamaDeger. The journal book's text takes the same reading path but keeps just
 * the ticked keys. The voucher type functions work apart from this, straight on the connection
 * they are given.
 */
#include "muh/core/MdlMuhasebe_Sirala.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"

namespace MdlMuhasebe {

namespace {

const QString kSection = QStringLiteral("Muhasebe");
const QString kManuel = QStringLiteral("{Manuel (SIH)}");

QList<SiralamaAlan> set(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QList<SiralamaAlan> out;
    for (const auto &[k, n] : rows)
        out.append({QString::fromUtf8(k), QString::fromUtf8(n)});
    return out;
}

// The pointer leads into the list passed in, so that list must outlive it; null means the key is
// not in the set. The match is exact, case included.
const SiralamaAlan *find(const QList<SiralamaAlan> &fields, const QString &key)
{
    for (const SiralamaAlan &f : fields)
        if (f.key == key)
            return &f;
    return nullptr;
}

}  // namespace

const QList<SiralamaAlan> &siralamaAlanlari(int tip)
{
    // Static and returned by reference, so pointers from find stay valid after the call. These
    // keys are column names, ready for an ORDER BY.
    static const QList<SiralamaAlan> yevmiye = set({{"YD_Tip", "Evrak Türü"},
                                                    {"YD_Tarih", "Evrak Tarihi"},
                                                    {"YD_EvrNo", "Evrak No"},
                                                    {"YD_Ack", "Açıklama"},
                                                    {"YD_Tutar", "Tutar"},
                                                    {"YD_OKod1", "Özel Kod 1"},
                                                    {"YD_OKod2", "Özel Kod 2"},
                                                    {"YD_OKod3", "Özel Kod 3"}});
    // Here the keys are the Turkish texts themselves, so rewording one would turn the same key in
    // stored orders into an unknown one.
    static const QList<SiralamaAlan> sihirbaz = set({{"Evrak Tarihi", "Evrak Tarihi"},
                                                     {"Evrak Türü", "Evrak Türü"},
                                                     {"Evrak No", "Evrak No"},
                                                     {"Açıklama", "Açıklama"},
                                                     {"{Manuel (SIH)}", "{Manuel (SIH)}"},
                                                     {"Özel Kod 1", "Özel Kod 1"},
                                                     {"Özel Kod 2", "Özel Kod 2"},
                                                     {"Özel Kod 3", "Özel Kod 3"},
                                                     {"Evrak Tipi", "Evrak Tipi"}});
    return tip == SiralamaSihirbaz ? sihirbaz : yevmiye;
}

QString siralamaAnahtar(int tip)
{
    return tip == SiralamaSihirbaz ? QStringLiteral("Sihirbaz Giriş İçeriği Sırala") : QStringLiteral("Yevmiye İçeriği Sırala");
}

QString siralamaVarsayilan(int tip)
{
    // With nothing stored the journal has no order at all, while template entry starts with its
    // whole set ticked in set order.
    if (tip != SiralamaSihirbaz)
        return QString();
    QStringList keys;
    for (const SiralamaAlan &f : siralamaAlanlari(tip))
        keys << f.key;
    return keys.join(QLatin1Char(','));
}

QList<SiralamaSatir> siralamaSatirlari(int tip, const QString &stored, QStringList *dropped)
{
    const QList<SiralamaAlan> &fields = siralamaAlanlari(tip);
    // rest holds the set's keys not placed yet: it shows which known keys are repeats and in the
    // end supplies the unticked rows. For the journal, "YD_Tutar, YD_Tip,YD_Tutar,X" gives ticked
    // YD_Tutar and YD_Tip, X in dropped, then the six other fields unticked in set order.
    QStringList rest;
    for (const SiralamaAlan &f : fields)
        rest << f.key;
    QList<SiralamaSatir> rows;
    for (const QString &part : stored.split(QLatin1Char(','))) {
        const QString key = part.trimmed();
        if (key.isEmpty())
            continue;
        const SiralamaAlan *f = find(fields, key);
        // Template entry instead keeps an unknown key as a ticked row with an empty name, so
        // saving the rows again does not lose it.
        if (!f && tip != SiralamaSihirbaz) {
            if (dropped)
                dropped->append(key);
            continue;
        }
        if (f && !rest.contains(key))
            continue;  // a key named twice keeps its first place
        rows.append({true, f ? f->name : QString(), key, tip == SiralamaSihirbaz && key == kManuel});
        rest.removeOne(key);
    }
    // Only keys taken from fields are in rest, so find cannot return null here.
    for (const QString &key : std::as_const(rest))
        rows.append({false, find(fields, key)->name, key, tip == SiralamaSihirbaz && key == kManuel});
    return rows;
}

QString siralamaDeger(const QList<SiralamaSatir> &rows)
{
    QStringList keys;
    for (const SiralamaSatir &r : rows)
        if (r.checked)
            keys << r.key;
    return keys.join(QLatin1Char(','));
}

bool siralamaOku(int tip, QString *value, QString *error)
{
    bool ok = false;
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, kSection, siralamaAnahtar(tip),
                                               MdlQuxorGenel::PrmCommonDefinitions, QVariant(), {}, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Sıralama ayarı okunamadı.");
        return false;
    }
    // A stored value of blanks counts as nothing stored. Other values go out untrimmed, since
    // siralamaSatirlari trims each key. value must not be null and is left alone when reading
    // fails.
    const QString s = v.toString();
    *value = s.trimmed().isEmpty() ? siralamaVarsayilan(tip) : s;
    return true;
}

bool siralamaKaydet(int tip, const QList<SiralamaSatir> &rows, QString *error)
{
    QX_TRACE("MdlMuhasebe", "siralamaKaydet");
    QList<SiralamaSatir> kept;
    for (const SiralamaSatir &r : rows)
        if (tip == SiralamaSihirbaz || find(siralamaAlanlari(tip), r.key))
            kept << r;
    const QString value = siralamaDeger(kept);
    bool ok = false;
    // An empty value is removed, not written, so the next read falls back to the default: no order
    // for the journal, all nine fields for template entry.
    if (value.isEmpty())
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmDelete, kSection, siralamaAnahtar(tip),
                                MdlQuxorGenel::PrmCommonDefinitions, QVariant(), {}, &ok);
    else
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, kSection, siralamaAnahtar(tip),
                                MdlQuxorGenel::PrmCommonDefinitions, value, {}, &ok);
    if (!ok && error)
        *error = QStringLiteral("Sıralama ayarı kaydedilemedi.");
    return ok;
}

QString puYevmiyeIcerikSirala_str()
{
    QString stored;
    if (!siralamaOku(SiralamaYevmiye, &stored))
        return QString();
    QStringList dropped;
    QStringList keys;
    for (const SiralamaSatir &r : siralamaSatirlari(SiralamaYevmiye, stored, &dropped))
        if (r.checked)
            keys << r.key;
    if (!dropped.isEmpty())
        qx::showMessage(QStringLiteral("Fiş içeriği sıralamasında tanınmayan alanlar atlandı: %1")
                            .arg(dropped.join(QStringLiteral(", "))),
                        QStringLiteral("Fiş İçeriği Sıralama ( Rapor )"), qx::MsgOk, qx::IconExclamation);
    return keys.join(QStringLiteral(", "));
}

bool fisTipleriOku(const qx::DbConnectionPtr &cn, QList<FisTipiSatir> *out, QString *error)
{
    // Cleared before the query, so a failed read leaves an empty list and no old rows.
    out->clear();
    const ServiceDb::Rows rs = ServiceDb::query(
        cn, QStringLiteral("SELECT RowID, [Adı] FROM MUH_FisTipi WHERE ( [Mahsup Sihirbazı] = True ) ORDER BY [Sıralama]"));
    if (!rs.ok) {
        if (error)
            *error = rs.error;
        return false;
    }
    for (const QVariantList &r : rs.rows)
        out->append({r.value(0).toInt(), r.value(1).toString()});
    return true;
}

bool fisTipSiralamaKaydet(const qx::DbConnectionPtr &cn, const QList<qint32> &rowIds, QString *error)
{
    QX_TRACE("MdlMuhasebe", "fisTipSiralamaKaydet");
    ServiceDb::Transaction t(cn);
    if (!t.isActive()) {
        if (error)
            *error = QStringLiteral("Fiş tipleri kaydedilemedi.");
        return false;
    }
    // RowIDs 7, 3, 9 get 2, 3 and 4, so the list must come in the new order. A failed update
    // returns before the commit; types not in the list keep their number.
    for (int n = 1; n <= rowIds.size(); ++n)
        if (!ServiceDb::exec(cn, QStringLiteral("UPDATE MUH_FisTipi SET [Sıralama] = ? WHERE ( RowID = ? )"),
                             {n + 1, rowIds.at(n - 1)}, error))
            return false;
    if (!t.commit()) {
        if (error)
            *error = QStringLiteral("Fiş tipleri kaydedilemedi.");
        return false;
    }
    return true;
}

}  // namespace MdlMuhasebe
