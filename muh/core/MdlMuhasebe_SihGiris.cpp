/*
 * Turns a wizard template and an entry card into voucher lines. The template and input queries
 * supply what the entry form offers, the field-order function arranges its fields, and the amount
 * parser reads what was typed. The evaluation then works on MUH_SihirbazHesap in a work database:
 * it stores typed amounts, computes the formulas from them, collects the positive results as lines
 * and sets the results back to 0.
 */
#include "muh/core/MdlMuhasebe_SihGiris.h"

#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "muh/core/MuhDb.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QLocale>

namespace MdlMuhasebe {

namespace {

// A leading "=" after trimming marks a formula; other text, an empty one included, is the label of
// an amount to be typed. The input list and the evaluation both split by this test, so they must
// keep sharing it.
bool sgFormul(const QVariant &deger) { return deger.toString().trimmed().startsWith(QLatin1Char('=')); }
bool sgFlag(const QVariant &v) { return v.toBool() || v.toInt() != 0; }

}  // namespace

// An empty list can mean no templates or a failed read. `status` is written only on failure, so
// the caller must pass it in with a success value.
QList<SihSablon> sihGirisSablonlari(const qx::DbConnectionPtr &year, qx::DbStatus *status)
{
    QList<SihSablon> out;
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT RowID, [Sihirbaz Adı], [Evrak Tipi], [Evrak Türü] FROM MUH_SihirbazAna "
                                    "WHERE ( [Sihirbaz Tipi] = 1 ) ORDER BY [Sihirbaz Adı]"),
                     {}, &r, &st)) {
        if (status)
            *status = st;
        return out;
    }
    for (const auto &v : r.rows)
        out.append({v.value(0).toInt(), v.value(1).toString(), v.value(2).toInt(), v.value(3).toInt()});
    return out;
}

QList<SihGirdi> sihGirisGirdileri(const qx::DbConnectionPtr &year, qint32 sihId, qx::DbStatus *status)
{
    QList<SihGirdi> out;
    qx::DbRows r;
    qx::DbStatus st;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT RowID, [Değer], Stok FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = ? ) ORDER BY RowID"),
                     {sihId}, &r, &st)) {
        if (status)
            *status = st;
        return out;
    }
    // Formula rows are left out because their amounts are computed, not asked for.
    for (const auto &v : r.rows)
        if (!sgFormul(v.value(1)))
            out.append({v.value(0).toInt(), v.value(1).toString(), sgFlag(v.value(2))});
    return out;
}

QStringList sihGirisSabitAlanlar()
{
    return {QStringLiteral("Sihirbaz"),   QStringLiteral("Evrak Tipi"), QStringLiteral("Evrak Tarihi"),
            QStringLiteral("Evrak No"),   QStringLiteral("Açıklama"),   QStringLiteral("Evrak Türü"),
            QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")};
}

// Builds the field order from the stored comma list. The manual marker expands to the input keys,
// unknown names are dropped and repeats keep their first place. With form type 1, a stored "Evrak
// No" followed by the marker gives Sihirbaz, Evrak Tarihi, Evrak No, then the inputs.
QStringList sihGirisAlanSirasi(const QString &stored, int formType, const QStringList &inputKeys)
{
    QStringList order;
    for (const QString &part : stored.split(QLatin1Char(',')))
        if (const QString k = part.trimmed(); !k.isEmpty())
            order << k;
    const bool document = formType == 1;
    // Put first without a check: if the stored list names it too, the loop below drops the second
    // one.
    order.prepend(QStringLiteral("Sihirbaz"));
    if (document && !order.contains(QStringLiteral("Evrak Tarihi")))
        order.insert(1, QStringLiteral("Evrak Tarihi"));
    const QStringList fixed = sihGirisSabitAlanlar();
    QStringList out;
    for (const QString &k : order) {
        // Tested before the fixed names, since the marker stands for several fields and is never
        // output itself.
        if (k == sihGirisManuel()) {
            for (const QString &in : inputKeys)
                if (!out.contains(in))
                    out << in;
        } else if (fixed.contains(k) && !out.contains(k) && (document || k != QStringLiteral("Evrak Tipi"))) {
            out << k;
        }
    }
    // The amounts are always asked for, at the end when the order lost their place.
    if (!order.contains(sihGirisManuel()))
        out << inputKeys;
    return out;
}

// Numbers pass through unchanged. Text is read the Turkish way, dots grouping and the comma
// decimal: "1.234,56" becomes 1234.56, while "12.50" becomes 1250. Empty or unreadable text counts
// as 0.
double sihGirisTutar(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    QString t = v.toString().trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d : 0;
}

// `degerler`, when given, runs parallel to `out`: entry i is the trimmed template value behind
// line i.
bool sihGirisSatirlari(const qx::DbConnectionPtr &work, const SihGirisKart &kart, QList<FisUretSatir> *out,
                       QString *error, QStringList *degerler)
{
    QX_TRACE("MdlMuhasebe", "sihGirisSatirlari");
    out->clear();
    if (degerler)
        degerler->clear();
    qx::DbStatus st;
    qx::DbRows r;
    const auto fail = [&](const QString &why) {
        // A failed read or begin also ends up here, possibly with no transaction to roll back.
        if (work->depth() > 0)
            work->rollback();
        // A status of its own, because `why` may refer to `st.message`, which must survive until
        // it is copied to `error`.
        qx::DbStatus reset;
        // Clearing the work copy's results after the failure already reported:
        // the next evaluation writes every result again before reading it.
        (void)MuhDb::exec(work, QStringLiteral("UPDATE MUH_SihirbazHesap SET [Sonuç] = 0"), {}, &reset);
        if (error)
            *error = why;
        return false;
    };
    if (!MuhDb::rows(work,
                     QStringLiteral("SELECT RowID, [Kayıt], [Hesap Kodu], BA, [Değer], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3], "
                                    "SihirbazRowID FROM MUH_SihirbazHesap ORDER BY RowID"),
                     {}, &r, &st))
        return fail(st.message);
    // The typed amounts first, then the formulas in line order: a reference
    // to line n reads what is already set for it.
    if (!work->begin(&st))
        return fail(st.message);
    QHash<qint32, double> sonuc;
    QHash<qint32, bool> stok;
    for (const auto &v : r.rows) {
        const qint32 id = v.value(0).toInt();
        if (sgFormul(v.value(4)))
            continue;
        // The card's amounts are looked up by this table's RowID; a line without one yields 0 and
        // is passed over.
        const double amount = mdlMainLibrary::gf_dbl_round(kart.girdi.value(id), 2);
        if (amount <= 0)
            continue;
        // Kept in memory as well as in the table: the map feeds the voucher lines, the table feeds
        // the formulas.
        sonuc.insert(id, amount);
        stok.insert(id, kart.stok.value(id));
        if (!MuhDb::exec(work, QStringLiteral("UPDATE MUH_SihirbazHesap SET [Sonuç] = ?, Stok = ? WHERE ( RowID = ? )"),
                         {amount, MuhDb::flag(kart.stok.value(id)), id}, &st))
            return fail(st.message);
    }
    QString sablon;
    for (const auto &v : r.rows) {
        if (!sgFormul(v.value(4)))
            continue;
        const qint32 id = v.value(0).toInt();
        const MdlQuxorGenel::FormulSonuc f =
            puWizardValue_dbl(v.value(4).toString(), work, kart.evrakTarihi, nullptr, sablon, long(id));
        if (!f.ok)
            return fail(f.error);
        // Taken as returned, without the rounding given to typed amounts. A zero or negative
        // result is still stored for later formulas, though it produces no voucher line.
        sonuc.insert(id, f.value);
        if (!MuhDb::exec(work, QStringLiteral("UPDATE MUH_SihirbazHesap SET [Sonuç] = ?, Stok = ? WHERE ( RowID = ? )"),
                         {f.value, MuhDb::flag(false), id}, &st))
            return fail(st.message);
    }
    for (const auto &v : r.rows) {
        const qint32 id = v.value(0).toInt();
        const double amount = sonuc.value(id);
        // Lines not flagged [Kayıt] serve only as intermediate values. Inputs skipped above have
        // no map entry, so they read as 0 and drop out here.
        if (!sgFlag(v.value(1)) || amount <= 0)
            continue;
        FisUretSatir s;
        s.hesapKodu = v.value(2).toString().trimmed();
        // Only 1 is kept as 1; every other side value becomes 0.
        s.ba = v.value(3).toInt() == 1 ? 1 : 0;
        s.tutar = amount;
        s.evrakTarihi = kart.evrakTarihi;
        s.evrakTuru = kart.evrakTuru;
        s.evrakNo = kart.evrakNo;
        s.aciklama = kart.aciklama;
        // The template line's own code wins over the card's.
        const auto code = [&](int i, const QString &card) {
            const QString own = v.value(i).toString().trimmed();
            return own.isEmpty() ? card : own;
        };
        s.ozelKod1 = code(5, kart.ozelKod1);
        s.ozelKod2 = code(6, kart.ozelKod2);
        s.ozelKod3 = code(7, kart.ozelKod3);
        // False for formula lines, which never enter the map.
        s.stok = stok.value(id);
        out->append(s);
        if (degerler)
            degerler->append(v.value(4).toString().trimmed());
    }
    // Results are cleared inside the same transaction, so the commit leaves no amounts of this
    // card behind.
    if (!MuhDb::exec(work, QStringLiteral("UPDATE MUH_SihirbazHesap SET [Sonuç] = 0"), {}, &st) || !work->commit(&st))
        return fail(st.message);
    return true;
}

}  // namespace MdlMuhasebe
