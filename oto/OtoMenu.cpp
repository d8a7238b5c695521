/*
 * Builds the module's menu table of groups and items and hands it out as one shared constant. The
 * items' handlers are made from small templates: one casts the general main window to the office's
 * own, others fix a list's kind and help context or call a function without arguments. The new
 * working year has a handler of its own, since it must decide afterwards whether the menu enabling
 * still has to run. The table is built on the first request and does not change after that.
 */
#include "oto/OtoMenu.h"

#include "oto/FrmOtoDilekce.h"
#include "oto/FrmOto_Ana.h"
#include "oto/MdlOto_Cari.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/MdlOto_Rapor.h"
#include "oto/MdlOto_Servis.h"
#include "oto/MdlOto_VergiTakip.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "ui/services/MdlQuxorGenel_NewYearBinding.h"

namespace OtoMenu {
namespace {

using namespace ModuleMenu;

// Turns a handler that takes the office's main window into one that takes the general window type.
// F is a template argument, so each use is a function of its own with nothing to store. Handlers
// that need the window, such as yeniCalismaYili, go in directly; those without arguments are
// wrapped in plain first.
template <void (*F)(FrmOto_Ana &)>
void at(ModuleMainWindow &w)
{
    // The cast is unchecked: the window passed in must really be a FrmOto_Ana, otherwise the
    // behaviour is undefined. The table therefore belongs to that main window alone.
    F(static_cast<FrmOto_Ana &>(w));
}

// Kept in the order of the groups in makeTable: Servis is 4 and stands fifth there. A group added
// or moved in one place has to be added or moved in the other.
enum G { Genel, CariKasa, Rapor, Kayit, Servis, Dilekce, Donembasi, Donemsonu };

// Bit flags joined with |, so P | S on an item sets both.
constexpr unsigned P = OnPanel, S = SepBefore;

// The office's list windows in record mode, by kind and help context.
template <int Kind, int Help>
void kayitlar(FrmOto_Ana &)
{
    // Both numbers are fixed at compile time, so the handler carries no data: at<kayitlar<4,
    // 5000900>> ends in OTO_Kayitlar(4, 5000900).
    OtoPencere::OTO_Kayitlar(Kind, Help);
}

// Drops the window argument, which lets a function without parameters fit the shape that at
// expects.
template <void (*F)()>
void plain(FrmOto_Ana &)
{
    F();
}

// The office's next working year, asked and built interactively on the
// office folder; the run's messages shown as one list, then the enabling.
void yeniCalismaYili(FrmOto_Ana &main)
{
    // A copy taken before the run, because the run may switch to another office folder. Folder and
    // file are compared as one joined text: if it is unchanged afterwards, the enabling is run
    // here; if it differs, it is skipped so that it does not run twice.
    const QString place = mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str();
    MdlQuxorGenel::yeniCalismaYili(&main);
    // The new year's office choice ran the enabling already.
    if (mdlQuxorDB::puMukDir_str() + mdlQuxorDB::puMukDos_str() == place)
        main.MenuEnabled();
}

ModuleMenu::Table makeTable()
{
    ModuleMenu::Table t;
    t.groups = {
        {"Genel", "Genel", "Genel", nullptr, nullptr, 3, 101},
        {"Cari/Kasa", "Cari_Kasa", "Cari_Kasa", nullptr, nullptr, 1, 102},
        {"Raporlar", "Rapor", "Rapor", nullptr, nullptr, 6, 105},
        {"Kayıt", "Kayıt", "Kayıt", nullptr, nullptr, 8, 104},
        {"Servis", "Servis", "Servis", nullptr, nullptr, 5, 108},
        {"Dilekçeler", "Dilekce", "Dilekce", nullptr, nullptr, 6, 105},
        {"Dönembaşı", "Dönembaşı", "Dönembaşı", nullptr, nullptr, 4, 109},
        {"Dönemsonu", "Dönemsonu", "Dönemsonu", nullptr, nullptr, 10, 110},
    };
    // The first text is the caption and the second a separate key that need not follow it: "SGK
    // Müdürlükleri" has the key "SSK_Müdürlükleri", and the two deleted and changed records lists
    // have "LogCari" and "LogKasa". Do not derive one from the other when a caption changes.
    t.items = {
        {Genel, "Vergi Takip", "Vergi_Takip", "Ctrl+V", P, nullptr, nullptr, at<plain<OtoPencere::OTO_VergiTakip>>},
        {Genel, "Toplu Tahsilat İşlemleri", "Toplu_Tahsilat_İşlemleri", "Ctrl+T", P, nullptr, nullptr, nullptr},
        {Genel, "Fatura / Makbuz", "Fatura_/_Makbuz", "Ctrl+M", P, nullptr, nullptr, at<kayitlar<4, 5000900>>},

        {CariKasa, "Cari Hareketler", "Cari_Hareketler", "Ctrl+C", P, nullptr, nullptr, at<plain<OtoPencere::OTO_CariIslem>>},
        {CariKasa, "Kasa İşlemleri", "Kasa_İşlemleri", "Ctrl+K", P, nullptr, nullptr, nullptr},
        {CariKasa, "Cari Hareket Tahakkukları", "Cari_Hareket_Tahakkukları", "", P, nullptr,
         "Cari Hareketlerin Tahakkuk Karşılıkları Listesi", at<plain<OtoPencere::OTO_KasaTahhakkuk>>},

        {Rapor, "Vergi Takip Raporları", "Vergi_Takip_Raporları", "", P, nullptr, nullptr, at<plain<OtoPencere::RPR_VergiTakip>>},
        {Rapor, "Tahakkuk / Tahsilat / Ödeme", "Tahakkuk_/_Tahsilat_/_Ödeme", "", P, nullptr, nullptr,
         at<plain<OtoPencere::RPR_TahTahOde>>},
        {Rapor, "Aylık Ödeme Planı", "Aylık_Ödeme_Planı", "", P | S, nullptr, nullptr, at<plain<OtoPencere::RPR_Aylik_OdemePlani>>},
        {Rapor, "Yıllık Ödeme Planı", "Yıllık_Ödeme_Planı", "", P, nullptr, nullptr, at<plain<OtoPencere::RPR_Yillik_OdemePlani>>},
        {Rapor, "Aylık Vergi Durumu", "Aylık_Vergi_Durumu", "", P | S, nullptr, nullptr, at<plain<OtoPencere::RPR_Aylik_VergiDurumu>>},
        {Rapor, "Aylık Durum Raporu", "Aylık_Durum_Raporu", "", P, nullptr, nullptr, at<plain<OtoPencere::RPR_Aylik_DurumRaporu>>},
        {Rapor, "Genel Durum Raporu", "Genel_Durum_Raporu", "", P, nullptr, nullptr, at<plain<OtoPencere::RPR_GenelDurum>>},
        {Rapor, "Toplu Tahsilat Raporu", "Toplu_Tahsilat_Raporu", "", P | S, nullptr, nullptr, at<plain<OtoPencere::RPR_TopluTahsil>>},
        {Rapor, "Noter Form Dökümü (D.Tasdik)", "Noter_Form_Dökümü", "", P | S, nullptr, nullptr,
         at<plain<OtoPencere::OTO_NoterForm>>},

        {Kayit, "Vergi Daireleri", "Vergi_Daireleri", "", P, nullptr, nullptr, at<kayitlar<0, 5002100>>},
        {Kayit, "SGK Müdürlükleri", "SSK_Müdürlükleri", "", P, nullptr, nullptr, at<kayitlar<1, 5002200>>},
        {Kayit, "Vergi Türleri", "Vergi_Türleri", "", P | S, nullptr, nullptr, at<kayitlar<2, 5002300>>},
        {Kayit, "Grup Kayıtları", "Grup_Kayıtları", "", P | S, nullptr, nullptr, at<kayitlar<5, 5002400>>},
        {Kayit, "Mükellef Kayıtları", "Mükellef_Kayıtları", "", P | S, nullptr, nullptr, at<kayitlar<3, 5002500>>},

        {Servis, "Vergi Tutarı Kopyalama", "Vergi_Tutarı_Kopyalama", "", P, nullptr, nullptr,
         at<plain<OtoPencere::OTO_VergiTutarKopyala>>},
        {Servis, "Gecikme Zammı Hesaplama", "Gecikme_Zammı_Hesaplama", "", P, nullptr, nullptr,
         at<plain<OtoPencere::OTO_GecikmeZammiHesaplama>>},
        {Servis, "Toplu Muhasebe Ücret Girişi", "Toplu_Muhasebe_Ücret_Girişi", "", P, nullptr, nullptr,
         at<plain<OtoPencere::OTO_MuhUcretGuncelle>>},
        {Servis, "Silinen - Değiştirilen Kayıtlar ( Cari )", "LogCari", "", P | S, nullptr, nullptr,
         at<plain<OtoPencere::RPR_SilDegis_Cari>>},
        {Servis, "Silinen - Değiştirilen Kayıtlar ( Kasa )", "LogKasa", "", P, nullptr, nullptr,
         at<plain<OtoPencere::RPR_SilDegis_Kasa>>},
        {Servis, "Sayfa Numaralama", "Sayfa_Numaralama", "", P | S, nullptr, nullptr,
         at<plain<OtoPencere::SayfaNumaralama>>},

        {Dilekce, "Dilekçe Dizaynı", "Dilekçe_Dizaynı", "", P, nullptr, nullptr, at<OtoPencere::OTO_DilekceDizayni>},

        {Donembasi, "Otomatik Dönem Başı Kayıtları (Kasa - Cari)", "Otomatik_Dönem_Başı_Kayıtları_(Kasa_-_Cari)", "", P,
         nullptr, nullptr, nullptr},

        {Donemsonu, "Kasa Yıl Devri", "Kasa_Yıl_Devri", "", P, nullptr, nullptr, nullptr},
        {Donemsonu, "Yeni Çalışma Yılı", "Yeni_Çalışma_Yılı", "", P, nullptr, nullptr, at<yeniCalismaYili>},
    };
    // Has to come after the two assignments above, since they replace the whole lists and would
    // discard entries added earlier.
    ModuleMenu::addToolsAndModules(t, QStringLiteral("MDL_Otomasyon"));
    return t;
}

}  // namespace

const ModuleMenu::Table &table()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference. C++ guarantees that this initialisation runs once even when threads meet here.
    static const ModuleMenu::Table t = makeTable();
    return t;
}

// These match the groups' keys, not their captions: the report group is captioned "Raporlar" but
// keyed "Rapor". A key renamed in makeTable must be renamed here as well.
QStringList paraGruplari() { return {QStringLiteral("Genel"), QStringLiteral("Rapor")}; }

}  // namespace OtoMenu
