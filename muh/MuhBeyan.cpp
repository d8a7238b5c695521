/*
 * Supplies the declaration workbench with the ledger's VAT figures. For each kind kaydet()
 * registers a read step and a calculate step, and ac() registers them and then runs the workbench
 * modally. A step receives a period number counted from 1; the read steps turn it into first and
 * last day numbers for the core. Failures travel back as a Sonuc with a text, while pending
 * documents merely raise a warning.
 */
#include "muh/MuhBeyan.h"
#include "muh/MuhBeyanGecici.h"

#include "muh/FrmMuhBynTanim.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MuhPencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MdlMuhasebe_Kdv1.h"
#include "muh/core/MdlMuhasebe_Kdv4.h"
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/core/BeyanDonem.h"
#include "qxrforms/beyan/core/BeyanKdv1.h"
#include "qxrforms/beyan/core/BeyanKdv4.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/forms/MdlWQForm.h"

namespace MuhBeyan {

namespace {

// The first and last day of a VAT period as the workbench lists it.
bool kdvDonemi(int donem, qint32 *ilk, qint32 *son)
{
    // The period counts from 1 and the list from 0, so period 3 reads row 2. With four rows,
    // periods 0 and 5 are both refused, and the outputs stay untouched.
    const auto rows = BeyanDonem::DonemDoldur(0, BeyanDonem::donemAyari(0), mdlQuxorDB::puYil_int());
    if (!rows || donem < 1 || donem > rows->size())
        return false;
    *ilk = qint32(qx::dayNumber(rows->at(donem - 1).ilk));
    *son = qint32(qx::dayNumber(rows->at(donem - 1).son));
    return true;
}

BeyanDongu::Sonuc kdv1Oku(int donem)
{
    qint32 ilk = 0, son = 0;
    if (!kdvDonemi(donem, &ilk, &son))
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Dönem listesinde %1. dönem yok.").arg(donem));
    const MdlMuhasebe::Kdv1Baglam b{mdlQuxorDB::puCn_ado(1), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3),
                                    mdlQuxorDB::puCn_ado(4)};
    QList<MdlMuhasebe::OzelMatrahSatiri> ozel;
    const MdlMuhasebe::Kdv1Sonuc r = MdlMuhasebe::prKdv1Read(b, donem, ilk, son, &ozel);
    // Tested before r.ok, so the user hears of pending documents even when the reading failed. The
    // warning itself does not stop the step.
    if (r.bekleyenEvrak)
        MdlWQForm::MsgBoxEX(QStringLiteral("Muhasebeleştirilmemiş (Evrak Sihirbazı) kayıtlar içerisinde\n"
                                           "ilgili döneme ait kayıt bulunuyor !"),
                            QString(), QString(), QString(), 0, 16);
    if (!r.ok)
        return BeyanDongu::Sonuc::basarisiz(r.hata);
    QString err;
    // Stored under year and period for kdv1Hesapla, which reads it back with the same key and
    // version constant. A change to either has to be made in both places.
    if (!BeyanKdv1::sayfaYaz(b.yil, BeyanKdv1::ozelMatrahAnahtari(mdlQuxorDB::puYil_int(), donem),
                             MdlMuhasebe::ozelMatrahCsv(ozel), BeyanKdv1::kOzelMatrahSurum, &err))
        return BeyanDongu::Sonuc::basarisiz(err);
    return {};
}

BeyanDongu::Sonuc kdv1Hesapla(int donem)
{
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
    const MdlMuhasebe::DonembasiKdv d = MdlMuhasebe::Kdv_DonembasiATA(cn);
    // Stops here because the carried-over VAT goes into the calculation; going on would compute
    // the period without a valid opening amount.
    if (!d.ok)
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Dönem başı devreden KDV okunamadı: ") + d.hata);
    // The special base comes from the stored page, not from memory, so the figures are those of
    // the last kdv1Oku for this period.
    const BeyanKdv1::OzelMatrahToplam ozel = BeyanKdv1::ozelMatrahToplami(
        BeyanKdv1::sayfaOku(cn, BeyanKdv1::ozelMatrahAnahtari(mdlQuxorDB::puYil_int(), donem), BeyanKdv1::kOzelMatrahSurum));
    // Needed as an output argument; the values are not used here.
    BeyanKdv1::Degerler degerler;
    return BeyanKdv1::KdvCalc(cn, donem, d.tutar, ozel, &degerler);
}

// The fourth VAT declaration: monthly periods of the working year.
BeyanDongu::Sonuc kdv4Oku(int donem)
{
    qint32 ilk = 0, son = 0;
    // Same bounds rule as kdvDonemi, but over the period list of kind 5, which has its own period
    // setting.
    const auto rows = BeyanDonem::DonemDoldur(5, BeyanDonem::donemAyari(5), mdlQuxorDB::puYil_int());
    if (!rows || donem < 1 || donem > rows->size())
        return BeyanDongu::Sonuc::basarisiz(QStringLiteral("Dönem listesinde %1. dönem yok.").arg(donem));
    ilk = qint32(qx::dayNumber(rows->at(donem - 1).ilk));
    son = qint32(qx::dayNumber(rows->at(donem - 1).son));
    return MdlMuhasebe::prKdv4read(mdlQuxorDB::puCn_ado(1), donem, ilk, son);
}

BeyanDongu::Sonuc kdv4Hesapla(int donem)
{
    // The rate is picked from the application parameter by the key of this period and year, so
    // different periods can carry different rates.
    const double oran = BeyanKdv4::prKdv4oran_dbl(MdlQuxorGenel::APP_parameter(QStringLiteral("beyanname"), QStringLiteral("kdv4oran")),
                                                  BeyanKdv4::donemAnahtari(donem, mdlQuxorDB::puYil_int()));
    return BeyanKdv4::prKdv4calc(mdlQuxorDB::puCn_ado(1), donem, oran);
}

}  // namespace

void kaydet()
{
    // Kinds 0 and 5 here must match the numbers the read steps pass to DonemDoldur, or a
    // declaration would be read with another kind's periods.
    BeyanDongu::TurAdimlari a;
    a.oku = kdv1Oku;
    a.hesapla = kdv1Hesapla;
    BeyanDongu::kaydet(0, a);
    BeyanDongu::TurAdimlari d;
    d.oku = kdv4Oku;
    d.hesapla = kdv4Hesapla;
    BeyanDongu::kaydet(5, d);
    kdv2Kaydet();
    muhsgkKaydet();
    MuhBeyanGecici::kaydet();
}

void ac(FrmMuh_Ana &main, int tip)
{
    QX_TRACE("FrmMuh_Ana", "MNU_Beyanname");
    // Registration comes before the workbench is built and is repeated at each opening.
    kaydet();
    FrmQxrBeyan::Acilis a;
    a.defter = BeyanTur::GenelMuhasebe;
    a.modul = MuhPencere::modul();
    a.modulAdi = QStringLiteral("Muhasebe");
    // The definitions of the kind on the taxpayer-year file; the workbench reads nothing again afterwards.
    a.tanimlar = [](QWidget *parent, int beyanTip, int vergiTur) {
        // The connection is fetched when the definitions are opened, not when the workbench
        // starts.
        MuhBynTanim::ac(parent, beyanTip, vergiTur, mdlQuxorDB::puCn_ado(1));
    };
    {
        // The inner block destroys the workbench before ModulYonlendir() moves on to another
        // module.
        FrmQxrBeyan w(tip, a, &main);
        w.runModal();
    }
    main.ModulYonlendir();
}

}  // namespace MuhBeyan
