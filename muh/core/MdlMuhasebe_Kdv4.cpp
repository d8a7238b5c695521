/*
 * Reads the definitions once and walks them twice. The first walk gathers the account expressions
 * and notes which special-code columns are in use, so one BynToplamlar read can serve every row.
 * The second asks that object for each row's amount and updates the row's line of the month in
 * tbl_bynKdv4æ. The first failure ends the run with its text and leaves the updates already made
 * to the caller's transaction.
 */
#include "muh/core/MdlMuhasebe_Kdv4.h"

#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_Beyan.h"

namespace MdlMuhasebe {

BeyanDongu::Sonuc prKdv4read(const ServiceDb::Connection &yil, int donem, qint32 ilk, qint32 son)
{
    QX_TRACE("MdlMuhasebe", "prKdv4read");
    const ServiceDb::Rows defs = ServiceDb::query(
        yil, QString::fromUtf8("SELECT fld_str_refæ, fld_str_hKodæ, fld_int_baæ, fld_str_oKod1æ, fld_str_oKod2æ, fld_str_oKod3æ, "
                               "fld_str_processæ FROM tbl_bynKdv4Tanimæ ORDER BY fld_str_orderæ, fld_str_refæ"));
    if (!defs.ok)
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Kdv4 tanımları okunamadı: ") + defs.error);
    // Both walks share this test, so no amount is asked for an expression that was not handed to
    // `oku`.
    const auto okunur = [](const QVariantList &d) {
        return !d.value(1).toString().trimmed().isEmpty() && d.value(6).toString().contains(QLatin1String("oku"), Qt::CaseInsensitive);
    };
    // Every read row's sum from one grouped pass over the span's lines.
    QStringList ifadeler;
    std::array<bool, 3> ozel{false, false, false};
    for (const QVariantList &d : defs.rows) {
        if (!okunur(d))
            continue;
        ifadeler << d.value(1).toString().trimmed();
        for (int i = 0; i < 3; ++i)
            ozel[size_t(i)] = ozel[size_t(i)] || !d.value(3 + i).toString().trimmed().isEmpty();
    }
    BynToplamlar top(BynDonemIci, ilk, son, ozel, yil);
    // With no row to read the ledger is not queried, and the second walk skips every definition.
    if (!ifadeler.isEmpty() && !top.oku(ifadeler))
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Kdv4 defter toplamları okunamadı: ") + top.error());
    for (const QVariantList &d : defs.rows) {
        const QString ref = d.value(0).toString().trimmed(), hKod = d.value(1).toString().trimmed();
        if (!okunur(d))
            continue;
        const BynTutar t = top.tutar(hKod, d.value(2).toInt(), d.value(3).toString().trimmed(), d.value(4).toString().trimmed(),
                                     d.value(5).toString().trimmed());
        if (!t.ok)
            return BeyanDongu::Sonuc::basarisiz(QStringLiteral("'%1' satırı okunamadı: %2").arg(ref, t.error));
        if (t.value <= 0)
            continue;
        // A column name cannot be bound as a parameter, so it is chosen from two fixed literals;
        // the amount and both keys are bound.
        const QString kolon = ref == QLatin1String("hasilatIade") ? QString::fromUtf8("fld_dbl_sonucæ")
                                                                  : QString::fromUtf8("fld_dbl_matrahæ");
        QString err;
        if (!ServiceDb::exec(yil,
                             QStringLiteral("UPDATE tbl_bynKdv4æ SET %1 = ? WHERE ( fld_str_refæ = ? ) AND ( fld_int_monthæ = ? )")
                                 .arg(kolon),
                             {mdlMainLibrary::gf_dbl_round(t.value, 2), ref, donem}, &err))
            return BeyanDongu::Sonuc::basarisiz(QStringLiteral("'%1' satırı yazılamadı: %2").arg(ref, err));
    }
    return {};
}

}  // namespace MdlMuhasebe
