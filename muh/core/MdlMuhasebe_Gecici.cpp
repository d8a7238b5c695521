/*
 * Feeds the provisional and annual declaration engines from the general ledger: it supplies the
 * connection, the variant, the day range of the period and callbacks that deliver journal sums and
 * statement values. The quarter and the year each have a read step and a calculation step, and
 * both steps work on connection 1. Statement values live on connection 6 and their template on
 * connection 2, so the statements are recomputed before a figure is taken from them. A failed step
 * comes back as a result with its message, and the steps after it are not run.
 */
#include "muh/core/MdlMuhasebe_Gecici.h"

#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_DipNot.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "qxrforms/beyan/core/BeyanDonem.h"
#include "qxrforms/beyan/core/BeyanGeciciHesap.h"
#include "qxrforms/beyan/core/BeyanGeciciOzel.h"
#include "qxrforms/beyan/core/BeyanYillikHesap.h"
#include "reports/data/MdlQuxorOrtakRapor_Tablo.h"

namespace MdlMuhasebe {

namespace {

// Whatever is not 1 becomes 0, so an empty or non-numeric firm value selects variant 0.
int mgVaryant() { return MdlQuxorGenel::firmValue(QString::fromUtf8("Vergi Türü")).toInt() == 1 ? 1 : 0; }

BeyanGecici::GecBaglam mgBaglam(int donem)
{
    BeyanGecici::GecBaglam b;
    b.cn = mdlQuxorDB::puCn_ado(1);
    b.donem = donem;
    b.varyant = mgVaryant();
    // Captures nothing: the year is looked up when the engine calls this, not when the context is
    // built, and only the quarter q comes from the engine.
    b.kaynak.ticariKazanc = [](int q) {
        const BynTutar t = Gec_TicariKazanc_dbl(mdlQuxorDB::puYil_int(), q);
        return BeyanGecici::Tutar{t.value, t.ok, t.error};
    };
    return b;
}

// The ledger's amounts of one reading: a grouped pass per span and period
// flags (BynOnbellek), not two queries a definition.
BeyanGecici::HesapTutar mgHesapTutar()
{
    // The returned function holds the shared pointer, so the sums live as long as any copy of it.
    // Each call here starts a new BynOnbellek, so one reading does not reuse the sums of an
    // earlier one.
    auto sums = std::make_shared<BynOnbellek>();
    return [sums](const QString &ifade, int ba, const QString &oz1, const QString &oz2, const QString &oz3, int flags, qint32 ilk,
                  qint32 son) {
        const BynTutar t = sums->tutar(ifade, ba, oz1, oz2, oz3, flags, ilk, son);
        return BeyanGecici::Tutar{t.value, t.ok, t.error};
    };
}

}  // namespace

BynTutar Gec_TicariKazanc_dbl(int yil, int donem)
{
    QX_TRACE("MdlMuhasebe", "Gec_TicariKazanc_dbl");
    BynTutar out;
    const qx::DbConnectionPtr tablolar = mdlQuxorDB::puCn_ado(6);
    const QString tablo = MdlQuxorOrtakRapor::gelirTablosuAdi(yil);
    // A year without this table is a valid result of 0, not a failure, and it leaves before
    // anything is computed.
    if (!tablolar || !tablolar->isOpen() || !tablolar->tableExists(tablo)) {
        out.ok = true;
        return out;
    }
    qx::DbStatus st;
    // Must run before the SELECT below, which reads the stored column of the quarter; otherwise it
    // would return the figures of an earlier computation.
    if (!Tablo_GelirHesapla(yil, donem, &st)) {
        out.error = QStringLiteral("Ticari kazanç gelir tablosundan hesaplanamadı: ") + st.message;
        return out;
    }
    const ServiceDb::Rows kod = ServiceDb::query(mdlQuxorDB::puCn_ado(2),
                                                 QStringLiteral("SELECT XMLKod FROM MUH_GlrTablo_Sablon WHERE ( MUHKod = '690' )"));
    if (!kod.ok) {
        out.error = QStringLiteral("Gelir tablosu şablonu okunamadı: ") + kod.error;
        return out;
    }
    out.ok = true;
    // Here ok is already true, so a template without the line yields the default value as a
    // success.
    if (kod.rows.isEmpty())
        return out;
    // A column name cannot be bound, so it goes into the text quoted: donem 2 reads the column
    // "Dönem 2". The template's code is bound as a value.
    const ServiceDb::Rows v = ServiceDb::query(
        tablolar,
        QStringLiteral("SELECT %1 FROM %2 WHERE ( XMLKod = ? )")
            .arg(qx::SqlDialect::quoteName(QStringLiteral("Dönem %1").arg(donem)), qx::SqlDialect::quoteName(tablo)),
        {kod.rows.first().value(0)});
    if (!v.ok) {
        out.ok = false;
        out.error = QStringLiteral("Gelir tablosu değeri okunamadı: ") + v.error;
        return out;
    }
    out.value = v.rows.isEmpty() ? 0.0 : mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(v.rows.first().value(0)), 2);
    return out;
}

BeyanDongu::Sonuc prGecRead(int donem)
{
    QX_TRACE("MdlMuhasebe", "prGecRead");
    const auto rows = BeyanDonem::DonemDoldur(2, BeyanDonem::donemAyari(2), mdlQuxorDB::puYil_int());
    // donem counts from 1 while the list counts from 0, so 1 to size() is accepted and the row is
    // at donem - 1. The test of rows must stay first, as the size is read through it.
    if (!rows || donem < 1 || donem > rows->size())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Dönem listesinde %1. dönem yok.").arg(donem));
    const BeyanDonem::Satir &s = rows->at(donem - 1);
    BeyanGecici::GecDonem d;
    d.donem = donem;
    d.ilk = qint32(qx::dayNumber(s.ilk));
    d.son = qint32(qx::dayNumber(s.son));
    // A row without a valid xxIlk uses its own first day as the start of the quarter too.
    d.ceyrekIlk = qint32(qx::dayNumber(s.xxIlk.isValid() ? s.xxIlk : s.ilk));
    const BeyanGecici::GecBaglam b = mgBaglam(donem);
    QHash<QString, double> ozel;
    // Gathered before the engine starts, so a failure here returns before the period's read is
    // called.
    const BeyanDongu::Sonuc o = BeyanGecici::gecOzelDegerler(b, &ozel);
    if (!o.ok)
        return o;
    const BeyanGecici::HesapTutar hesap = mgHesapTutar();
    return BeyanGecici::prGecRead(b.cn, d, b.varyant, hesap, BeyanGecici::ozelDeger(ozel));
}

namespace {

// The provisional and corporate tax are the rate times the base: without the
// firm's rate the period would owe 0, so it is not calculated at all.
BeyanDongu::Sonuc mgOranVar()
{
    if (BeyanGecici::Gec_VergiOranAl() > 0)
        return {};
    return BeyanDongu::Sonuc::basarisiz(QString::fromUtf8(
        "Firma bilgilerinde \"Geçici Vergi Oranı\" girilmemiş: vergi hesaplanmadı, dönemin tutarları değişmedi."));
}

}  // namespace

BeyanDongu::Sonuc GecCalc(int donem)
{
    QX_TRACE("MdlMuhasebe", "GecCalc");
    if (const BeyanDongu::Sonuc r = mgOranVar(); !r.ok)
        return r;
    const BeyanGecici::GecBaglam b = mgBaglam(donem);
    QHash<QString, double> ozel;
    const BeyanDongu::Sonuc o = BeyanGecici::gecOzelDegerler(b, &ozel);
    if (!o.ok)
        return o;
    // Local to this call: what the engine collects in it is dropped on return, and only the result
    // goes to the caller.
    QHash<long, double> store;
    return BeyanGecici::GecCalc(b.cn, donem, b.varyant, BeyanGecici::prGecKurumEskiYeniMukellef_str() == QLatin1String("2"),
                                BeyanGecici::ozelDeger(ozel), &store);
}

BeyanDongu::Sonuc prYilRead(int donem)
{
    QX_TRACE("MdlMuhasebe", "prYilRead");
    const int yil = mdlQuxorDB::puYil_int();
    const auto rows = BeyanDonem::DonemDoldur(3, BeyanDonem::donemAyari(3), yil);
    if (!rows || donem < 1 || donem > rows->size())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Dönem listesinde %1. dönem yok.").arg(donem));
    const BeyanDonem::Satir &s = rows->at(donem - 1);
    // The statements of both years at the year end, where the year has them.
    const qx::DbConnectionPtr tablolar = mdlQuxorDB::puCn_ado(6);
    const auto var = [&](const QString &t) { return tablolar && tablolar->isOpen() && tablolar->tableExists(t); };
    qx::DbStatus st;
    // A missing table of the year skips the balance sheet altogether. When only the previous
    // year's table is missing, 0 is passed for it: for 2024 without 2023 the call is (0, 2024, 4).
    if (var(MdlQuxorOrtakRapor::bilancoAdi(yil)) && !Tablo_BilancoHesapla(var(MdlQuxorOrtakRapor::bilancoAdi(yil - 1)) ? yil - 1 : 0, yil, 4, &st))
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Bilanço hesaplanamadı: ") + st.message);
    // The older year goes first, and each year without a table is skipped. A failure ends the read
    // before any row of the declaration is asked for.
    for (int y : {yil - 1, yil})
        if (var(MdlQuxorOrtakRapor::gelirTablosuAdi(y)) && !Tablo_GelirHesapla(y, 4, &st))
            return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Gelir tablosu hesaplanamadı: ") + st.message);
    const BeyanGecici::HesapTutar hesap = mgHesapTutar();
    // Period 4 here must match the period the statements above were computed for, as the values
    // are looked up by it.
    const BeyanYillik::TabloDeger deger = [yil](int tur, const QString &kod) {
        return BeyanYillik::prYilTabloDeger_dbl(tur, kod, yil, 4);
    };
    return BeyanYillik::prYilRead(mdlQuxorDB::puCn_ado(1), mgVaryant(), qint32(qx::dayNumber(s.ilk)), qint32(qx::dayNumber(s.son)),
                                  hesap, deger);
}

BeyanDongu::Sonuc prYearCalc(int donem)
{
    Q_UNUSED(donem);
    QX_TRACE("MdlMuhasebe", "prYearCalc");
    // Only variant 1 requires the rate; variant 0 goes on without this check.
    if (mgVaryant() == 1)
        if (const BeyanDongu::Sonuc r = mgOranVar(); !r.ok)
            return r;
    QHash<long, double> store;
    return BeyanYillik::prYearCalc(mdlQuxorDB::puCn_ado(1), mgVaryant(), mdlQuxorDB::puYil_int(), BeyanGecici::Gec_VergiOranAl(),
                                   &store, BeyanGecici::prGecKurumEskiYeniMukellef_str() == QLatin1String("2"));
}

BeyanYillik::MaliTabloKaynak maliTabloKaynagi()
{
    BeyanYillik::MaliTabloKaynak k;
    // hata may be null and is written only on failure, so a caller has to go by the returned bool
    // and not by the text. None of these functions captures anything, so the struct can outlive
    // this call.
    k.gelirHesapla = [](int yil, int donem, QString *hata) {
        qx::DbStatus st;
        const bool ok = Tablo_GelirHesapla(yil, donem, &st);
        if (!ok && hata)
            *hata = st.message;
        return ok;
    };
    k.bilancoHesapla = [](int oncekiYil, int yil, int donem, QString *hata) {
        qx::DbStatus st;
        const bool ok = Tablo_BilancoHesapla(oncekiYil, yil, donem, &st);
        if (!ok && hata)
            *hata = st.message;
        return ok;
    };
    k.bilancoDipNot = [](int donem, const QString &ayrac, const QString &dolgu) { return Bilanco_DipNotText(donem, ayrac, dolgu); };
    k.gelirDipNot = [](int donem, int genislik) { return GelirTablo_DipNotText(donem, genislik); };
    return k;
}

}  // namespace MdlMuhasebe
