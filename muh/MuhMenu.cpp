/*
 * Builds the ledger's menu table, in which a row ties a key, its texts and its flags to a plain
 * function that opens something. The small wrappers below give windows, modes and services of
 * different shapes one signature taking the main window, and the at template then turns that into
 * the signature the table stores. The table is built on the first call of table() and shared from
 * then on. The go-to lookup at the end stands apart from the table: it maps a numeric code to an
 * opener. Several wrappers finish by running the main window's router, so that a window requested
 * while theirs was open comes up next.
 */
#include "muh/MuhMenu.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlQuxSelenium.h"
#include "common/services/MdlQuxorGenel_NewYear.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "qxrforms/FrmQxrTopluIslem.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/services/MdlQuxorGenel_NewYearBinding.h"

#include "muh/FrmMuhDSonuForms.h"
#include "muh/FrmMuhDemirbas.h"
#include "muh/FrmMuhEvrakSih.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_Servis.h"
#include "muh/FrmMuhHesap.h"
#include "muh/FrmMuhOrnekHesap.h"
#include "muh/FrmMuhSihHazir.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MuhBeyan.h"
#include "muh/MuhKulRapor.h"
#include "muh/FrmMuhRprKebirMuavin.h"
#include "muh/FrmMuhRprBAForm.h"
#include "muh/FrmMuhRprEvrak.h"
#include "muh/FrmMuhRprGT_Bilanco.h"
#include "muh/FrmMuhRprKesinMizan.h"
#include "muh/FrmMuhRprMizan.h"
#include "muh/FrmMuhRprTersBakiye.h"
#include "muh/FrmMuhRprYevmiye.h"
#include "reports/StokRapor.h"
#include "muh/MdlMuhasebe_StokPencere.h"
#include "muh/MuhVeriKomut.h"
#include "muh/transfer/FrmMuhXMLAlVer.h"
#include "muh/transfer/FrmQxrXMLImport.h"
#include "qxrforms/frmQxrWizard.h"

namespace MuhMenu {
namespace {

using namespace MuhAction;
using namespace ModuleMenu;

// A row's opener: the ledger's actions act on its own main window.
template <void (*F)(FrmMuh_Ana &)>
void at(ModuleMainWindow &w)
{
    // The cast is unchecked, so a row of this table may only be run with a FrmMuh_Ana; another
    // module's main window here would be undefined behaviour. Since F is a template argument, each
    // row gets its own plain function and no captured state is needed.
    F(static_cast<FrmMuh_Ana &>(w));
}

// The values are positions in the groups list of makeTable: Genel is 0, Stok is 7, Servis is 11
// and Donemsonu is 13. A group that is added, removed or moved must change in both places, or the
// rows after it land under the wrong heading.
enum G { Genel, AySonu, Transfer, Beyan, Bildirim, Raporlar, Demirbas, Stok, KulRpr, EDevlet, EDefter, Servis,
         Donembasi, Donemsonu };

// Short names that keep the rows readable; they are bit flags and are combined with |. A row with
// P | D | S is on the panel, changes data and has a separator before it.
constexpr unsigned P = OnPanel, D = ChangesData, S = SepBefore;

// A report window shown modally over the main window (with its mode, when it
// has one); the router then opens the window it asked for on closing.
template <class W, int... Mode>
void openReport(FrmMuh_Ana &main)
{
    // The mode pack expands in front of the parent: openReport<FrmMuhRprKebirMuavin, 1> builds the
    // window with (1, &main), while openReport<FrmMuhRprMizan> builds it with (&main) alone. The
    // window is a local, so it still exists while the router runs and is destroyed when the
    // function returns.
    W w(Mode..., &main);
    w.runModal();
    main.ModulYonlendir();
}

// The journal transfer wizard (0), the e-ledger data wizard (1) and the
// e-ledger status window (2).
template <int Mode>
void xmlAlVer(FrmMuh_Ana &main)
{
    // The mode is fixed at compile time, which lets three rows in two groups share this body: the
    // transfer group uses 0, the e-ledger group 1 and 2. The router comes second, so it sees what
    // was requested during the call.
    FrmMuhXMLAlVer::ac(&main, Mode);
    main.ModulYonlendir();
}

// The document-service transfer: the wizard window's form type 1.
void prTransferMihsap(FrmMuh_Ana &main)
{
    // The form type has to be set before exec, because exec does not return until the wizard is
    // closed. The router is called after that, whatever result exec gave, so cancelling the wizard
    // also passes through it.
    frmQxrWizard w(&main);
    w.setFormType(1);
    w.exec();
    main.ModulYonlendir();
}

// The bulk operations window in its mode over the main window.
void topluYeniYil(FrmMuh_Ana &main) { FrmQxrTopluIslem::ac(&main, 0, &main); }
// Mode 1 works on descriptions. As in the other two modes, the main window is passed twice, as the
// first and as the last argument, and no router call follows.
void topluAciklama(FrmMuh_Ana &main) { FrmQxrTopluIslem::ac(&main, 1, &main); }
// Mode 2 works on document types; its row sits in the service group, next to the one that edits
// the types themselves.
void topluEvrakTuru(FrmMuh_Ana &main) { FrmQxrTopluIslem::ac(&main, 2, &main); }

// The open taxpayer's next working year, asked and built in the interactive
// mode; what the run collected is shown as one list.
void yeniCalismaYili(FrmMuh_Ana &main) { MdlQuxorGenel::yeniCalismaYili(&main); }

// The government-portal tasks: 0 POS, 1 e-archive invoices, 2 e-notifications.
template <int Task>
void eDevlet(FrmMuh_Ana &main)
{
    // Works through the form control of the main window, not the window itself. The task number
    // comes from the row: the e-archive row is at<eDevlet<1>>, so it calls this with 1.
    mdlQuxSelenium::puEdevletQxrSelenium(Task, main.CtlForm1);
}

// The year-based taxpayer list of the ledger's taxpayers as a CSV file.
void mukListCsv(FrmMuh_Ana &) { MdlQuxorGenel::gMukListSihirbaz(); }

// The service tool frame's modes of the ledger's own keys.
void fisSiralama(FrmMuh_Ana &w) { MuhToolFrame::fisSiralama(&w); }
// This and the similar one-line wrappers exist because the functions they call take a pointer to
// the window, while at needs a function that takes a reference and returns nothing.
void yevmiyeIcerikSiralama(FrmMuh_Ana &w) { MdlMuhasebe::puYevmiyeSiralaForm(&w); }
// Shares its target with no other row; the second argument is fixed here, so the menu row need not
// know it.
void sihirbazGirisSiralama(FrmMuh_Ana &w) { MuhToolFrame::icerikSiralama(&w, 9); }
void sihirbazGruplari(FrmMuh_Ana &w) { MuhToolFrame::sihirbazGruplari(&w); }
// Merges lines inside vouchers, so its row carries ChangesData, unlike the rows that only set a
// sort order.
void fisBirlestir(FrmMuh_Ana &w) { MdlMuhasebe::puFisBirlestirForm(&w); }
void fisAciklama(FrmMuh_Ana &w) { MdlMuhasebe::puFisAciklamaForm(&w); }
void evrakTurleri(FrmMuh_Ana &w) { MdlMuhasebe::puEvrakTurForm(&w); }
void transferCariKodlar(FrmMuh_Ana &w) { MdlMuhasebe::puTransferCariKodForm(&w); }
// Used by two rows with the same key, one in the e-ledger group and one in the service group. Both
// must keep this opener, so that the key means the same thing wherever it is found.
void eDefterAlanlari(FrmMuh_Ana &w) { MdlMuhasebe::puEDefterAlanForm(&w); }
// Takes the window by reference, unlike its neighbours, so it is passed on as it is.
void aciklamaBicimlendir(FrmMuh_Ana &w) { MdlMuhasebe::MNU_Servis_AckBicimlendir(w); }
// The chart check of the open year, with the main window's progress.
void hesapPlaniBakimi(FrmMuh_Ana &main) { MuhHesapPencere::hesapBakimi(mdlQuxorDB::puCn_ado(1), &main); }

// The stock reports preview over the main window (inventory of the given kind).
template <int Kind>
void stokEnvanter(FrmMuh_Ana &main)
{
    // The first argument is an empty QVariant, so no value is handed over there. The rows use kind
    // 0 for the stock status, 1 for the inventory list and 3 for the detailed cost; the kind is
    // the only difference between the three.
    StokRapor::STK_RprEnvanter(QVariant(), Kind, &main);
}
// The month-end and period-end window in its mode: 2 rent, 3 VAT offset, 4 period end.
template <int Mode>
void dsonuForms(FrmMuh_Ana &main)
{
    // Modes 2 and 3 belong to the month-end group and 4 to the period-end group, so a change in
    // this wrapper reaches rows in both.
    MuhDSonuForms::open(main, Mode);
}
// The template preparation window of a kind over the main window.
template <int Kind>
void sihirbazHazir(FrmMuh_Ana &main)
{
    // Kind 1 is the offset voucher template, 3 the VAT one and 4 the period-end one, as the
    // service rows show. The kind goes first and the parent window second.
    MdlMuhasebe::puSihirbazHazirForm(Kind, &main);
}
void modelFirmalar(FrmMuh_Ana &main) { MuhOrnekHesap::open(&main, true); }
// The parameter is unnamed because the report needs no window, but it has to stay: at accepts only
// functions that take a FrmMuh_Ana reference. The same holds for stokHareketleri.
void stokListesi(FrmMuh_Ana &) { StokRapor::Rapor_StokListe(); }
void stokHareketleri(FrmMuh_Ana &) { StokRapor::STK_RprHareketDetay(); }

// Puts the whole table together in three steps: the groups, the ledger's own rows, and last the
// tools and modules added by ModuleMenu. It runs once, from table(), and opens nothing itself; the
// openers are only stored as function pointers.
ModuleMenu::Table makeTable()
{
    ModuleMenu::Table t;
    // The order here is the order of the enum G, and rows refer to a group by that position. The
    // user report group, position 8, has no row in the list below, yet its entry must stay:
    // without it E-Devlet and all later groups would move up by one and take each other's rows.
    t.groups = {
        {"Genel", "Genel", "Genel", nullptr, nullptr, 3},
        {"Ay Sonu", "Ay_Sonu", "Ay_Sonu", nullptr, "Kira ve Kdv Tahakkuk fişleri", 1},
        {"Transfer (Dışveri)", "Transfer", "Transfer", "Transfer (Dış Veri)", "Veri Transferleri (Import-Export)", 9},
        {"Beyannameler", "Beyannameler", "Beyan", nullptr, "Kdv-Stopaj-Geçici-Yıllık beyannameler", 8},
        {"Bildirimler", "Bildirimler", "Bildirim", nullptr, nullptr, 7},
        {"Raporlar", "", "Raporlar", nullptr, nullptr, 6},
        {"Demirbaş", "Demirbaş", "Demirbaş", nullptr, nullptr, 11},
        {"Stok", "Stok_Raporları", "Stok", nullptr, nullptr, 2},
        {"Kullanıcı Raporu", "group_kullanici_old", "group_kullanici_old", nullptr, nullptr, 6},
        {"E-Devlet", "E-Devlet", "E-Devlet", nullptr, nullptr, 8},
        {"E-Defter", "group_eDefter", "group_edefter", nullptr, nullptr, 8},
        {"Servis", "", "Servis", nullptr, nullptr, 5},
        {"Dönembaşı", "Dönembaşı", "Dönembaşı", nullptr, nullptr, 4},
        {"Dönemsonu", "Dönemsonu", "Dönemsonu", nullptr, nullptr, 10},
    };

    // A row gives its group, caption, key, shortcut, flags, two optional texts and its opener, and
    // a few rows add one more text. Row order matters: the heading "Numaralamalar" is followed
    // directly by its SubItem rows. That heading has a bare nullptr as opener because it opens
    // nothing; at<...> would always give a non-null function. Two sub-rows share the caption
    // "Numarala", so only the key and the longer text tell them apart. Worked example:
    // "Kebir_Defteri" stores at<openReport<FrmMuhRprKebirMuavin, 1>>, which casts the main window,
    // builds the report with mode 1, runs it modally and then calls the router.
    t.items = {
        {Genel, "Hesap Planı", "Hesap_Planı", "Shift+F2", P | D, nullptr, "Hesap planı işlemleri", at<hesapPlani>},
        {Genel, "Fiş İşlemleri", "Fiş_İşlemleri", "Shift+F3", P | D, nullptr,
         "Yevmiye fişleri (Açılış-Tahsil-Tediye-Mahsup-Kapanış)", at<fisIslemleri>},
        {Genel, "Evrak Sihirbazı", "Evrak_Sihirbazı", "", P | D, nullptr,
         "Muhasebeleştirilecek evrakların toplu otomatik girişleri", at<MuhEvrakSihPencere::open>},

        {AySonu, "Otomatik Kira Kayıtları", "Otomatik_Kira_Kayıtları", "", P | D, nullptr, "Kira Tahakkukları", at<dsonuForms<2>>},
        {AySonu, "Otomatik Kdv Mahsup İşlemleri", "Otomatik_Kdv_Mahsup_İşlemleri", "", P | D, nullptr, "Kdv Tahakkukları",
         at<dsonuForms<3>>},

        {Transfer, "Veri Al - Muhasebe (Mihsap)", "Transfer_Al_MuhasebeMisap", "", P | D, "Muhasebe (Mihsap)\nVeri Al",
         "Mihsap web sitesinden gelen verilerin muhasebeleştirilmesi", at<prTransferMihsap>},
        {Transfer, "Veri Al - Ön Muhasebe (WQT)", "Transfer_Al_OnMuhasebe_WQT", "", P | D, "Ön Muhasebe (WQT)\nVeri Al",
         "Bir önmuhasebe programından gelen (WQT) formatında verinin muhasebeleştirilmesi", at<MuhTransfer::onMuhasebeWqt>},
        {Transfer, "Veri Al/Ver Muhasebe-Edefter (WQL)", "Transfer_Al_Ver_Muhasebe", "", P | D,
         "Muhasebe (WQL)-Edefter\nVeri Al/Ver",
         "Bir muhasebe programından gelen (WQL) formatında verinin muhasebeleştirilmesi/E-Defter verisinin oluşturulması",
         at<xmlAlVer<0>>},
        {Transfer, "Cari Kodlar (QCK) [Ver]", "Transfer_Al_Ver_CariKod", "", P | D | S, "Cari Kodlar (QCK)\nVeri Ver",
         "Transfer Cari/Kasa/Banka kodlarının konsolidasyonu için gerekli (Çevirmen) dosya", at<MuhVeriKomut::transferCariKod>},
        {Transfer, "Veri Al - Ön Muhasebe (XML)", "Transfer_Al_OnMuhasebe_XML", "", P | D, "Ön Muhasebe (XML)\nVeri Al",
         "Bir önmuhasebe programından gelen (XML) formatında verinin muhasebeleştirilmesi", at<MuhTransfer::onMuhasebeXml>},

        {Beyan, "Kdv1 Beyannamesi", "Kdv1_Beyannamesi", "", P, nullptr, nullptr, at<MuhBeyan::acTip<0>>},
        {Beyan, "Kdv2 Beyannamesi", "Kdv2_Beyannamesi", "", P, nullptr, nullptr, at<MuhBeyan::acTip<4>>},
        {Beyan, "Kdv4 Beyannamesi", "Kdv4_Beyannamesi", "", P, nullptr, nullptr, at<MuhBeyan::acTip<5>>},
        {Beyan, "Gelir Stopaj Beyannamesi", "Gelir_Stopaj_Beyannamesi", "", P, nullptr, nullptr, at<MuhBeyan::acTip<1>>},
        {Beyan, "Geçici Vergi Beyannamesi", "Geçici_Vergi_Beyannamesi", "", P, nullptr, nullptr, at<MuhBeyan::acTip<2>>},
        {Beyan, "Kurumlar / Gelir Vergisi Beyannamesi", "Kurumlar_Gelir_Vergisi_Beyannamesi", "", P | S, nullptr, nullptr,
         at<MuhBeyan::acTip<3>>},

        {Bildirim, "Ba/Bs Bildirimi", "BildirimBaBs", "", P, nullptr, "BA ve BS Değerler/döküm", at<MuhBaBsPencere::open>},
        {Bildirim, "Kesin Mizan Bildirimi", "BildirimKesMizan", "", P, nullptr, nullptr, at<MuhKesinMizanPencere::open>},

        {Raporlar, "Evrak Kayıt Raporları", "Evrak_Kayıt_Raporları", "", P, nullptr,
         "Tüm alanlara göre filtre edilebilir ve gruplanabilir gelişmiş yardımcı rapor", at<MuhEvrakPencere::open>},
        {Raporlar, "Mizan", "Mizan", "", P | S, nullptr, nullptr, at<openReport<FrmMuhRprMizan>>},
        {Raporlar, "Gelir Tablosu", "Gelir_Tablosu", "", P | S, nullptr, nullptr, at<MuhTabloPencere::gelirTablosu>},
        {Raporlar, "Bilanço", "Bilanço", "", P, nullptr, nullptr, at<MuhTabloPencere::bilanco>},
        {Raporlar, "Kebir Defteri", "Kebir_Defteri", "", P | S, nullptr, nullptr, at<openReport<FrmMuhRprKebirMuavin, 1>>},
        {Raporlar, "Muavin Defteri", "Muavin_Defteri", "", P, nullptr, nullptr, at<openReport<FrmMuhRprKebirMuavin, 0>>},
        {Raporlar, "Yevmiye Defteri", "Yevmiye_Defteri", "", P, nullptr, nullptr, at<openReport<FrmMuhRprYevmiye>>},
        {Raporlar, "Ters Bakiye Kontrol Raporu", "Ters_Bakiye_Kontrol_Raporu", "", P | S, nullptr,
         "Hesap karakterine göre (bulunduğu gelir ve bilanço grubuna) göre bakiyesi TERS olan hesapların listelendiği "
         "rapor",
         at<openReport<FrmMuhRprTersBakiye>>},
        {Raporlar, "İndirilecek Kdv Listesi", "İndirilecek_Kdv_Listesi", "", P | S, nullptr, nullptr,
         at<MuhVeriKomut::indirilecekKdvListesi>},
        {Raporlar, "Yıl Bazlı Mükellef Listesi (csv)", "mukList_csv", "", P | S, nullptr, nullptr, at<mukListCsv>},

        {Demirbas, "Demirbaş İşlemleri", "keyDemirbasNew", "", P | D, nullptr,
         "Demirbaş alım/satım/amortisman/enf.düzeltmesi/raporlar/muhasebe işlemleri", at<MuhDemirbasPencere::open>},

        {Stok, "Stok Sair Hareket İşlemleri", "Stok_Sair_Hareket_İşlemleri", "", P | D, nullptr,
         "Muhasebe fişi ile bağlanmayan ( tutarı olmayan) stok hareketleri", at<MuhStokPencere::sairHareketler>},
        {Stok, "Stok Muhasebe Hareket İşlemleri", "Stok_Muhasebe_Hareket_İşlemleri", "", P, nullptr,
         "Muhasebe fişi ile oluşturulan stok hareketleri", at<MuhStokPencere::muhasebeHareketleri>},
        {Stok, "Stok Kartı İşlemleri", "Stok_Kartı_İşlemleri", "", P | D | S, nullptr, nullptr, at<MuhStokPencere::stokKartlari>},
        {Stok, "Stok Listesi", "Stok_Listesi", "", P | S, nullptr, nullptr, at<stokListesi>},
        {Stok, "Stok Durum Raporu", "Stok_Durum_Raporu", "", P, nullptr, "Stok giren/çıkan/kalan listesi",
         at<stokEnvanter<0>>},
        {Stok, "Tüm Stok Hareketleri", "Tüm_Stok_Hareketleri", "", P, "Tüm Stok Hareketleri Raporu", nullptr,
         at<stokHareketleri>},
        {Stok, "Stok Envanter Listesi", "Stok_Envanter_Listesi", "", P, nullptr, nullptr, at<stokEnvanter<1>>},
        {Stok, "Detaylı Stok Maliyeti", "Stok_Maliyet_Detay_Liste", "", P, "Stok Maliyet Detay Liste",
         "Stok maliyetini etkileyen detaylı hareketler ( FIFO)", at<stokEnvanter<3>>},

        {EDevlet, "İnternet Vergi Dairesi (POS)", "menu_pos", "", P, nullptr, nullptr, at<eDevlet<0>>},
        {EDevlet, "İnteraktif Vergi Dairesi (E-Arşiv Fatura)", "menu_eArsiv", "", P | S, nullptr, nullptr, at<eDevlet<1>>},
        {EDevlet, "İnteraktif Vergi Dairesi (E-Tebligatlarım)", "menu_eTebligat", "", P, nullptr, nullptr, at<eDevlet<2>>},

        {EDefter, "Alan Tanımları", "menu_eDefterAlan", "", P | D, nullptr, nullptr, at<eDefterAlanlari>},
        {EDefter, "Veri Oluşturma", "menu_eDefterTransfer", "", P, nullptr, nullptr, at<xmlAlVer<1>>},
        {EDefter, "Durum Sorgulama", "menu_eDefterSorgula", "", P, nullptr, nullptr, at<xmlAlVer<2>>},

        {Servis, "Mükellef Kayıt İşlemleri", "Mükellef_Kayıt_İşlemleri", "Shift+F5", P, nullptr, "Servis",
         at<mukellefKayit>},
        {Servis, "Açıklama Kayıt İşlemleri", "Açıklama_Kayıt_İşlemleri", "", P | D | S, nullptr, "Servis", at<aciklamaKayit>},
        {Servis, "Açıklama Düzenleme İşlemleri", "Açıklama_Düzenleme_İşlemleri", "", P | D, nullptr, "Servis", at<topluAciklama>},
        {Servis, "Silinen/Değiştirilen Kayıtlar", "Silinen/Değiştirilen_Kayıtlar", "", P | S, nullptr, "Servis",
         at<MuhVeriKomut::silinenDegistirilen>},
        {Servis, "Model Firma İşlemleri", "Model_Firma_İşlemleri", "", P | D | S, nullptr, "Servis", at<modelFirmalar>},
        {Servis, "Kullanıcı Tanımlı Rapor Oluştur", "Kullanıcı_Tanımlı_Rapor_Oluştur", "", P | S, nullptr, "Servis",
         at<MuhKulRapor::olustur>},
        {Servis, "Hesap Planı Bakımı", "Hesap_Planı_Bakımı", "", P | D | S, nullptr, "Servis", at<hesapPlaniBakimi>},
        {Servis, "Fiş Tutarları ve Toplam Değerleri", "Fiş_Toplam_Değerleri", "", P | D, nullptr, "Servis",
         at<fisToplamDegerleri>},
        {Servis, "Fiş Başlık Açıklama İşlemleri", "Fiş_Başlık_Açıklama_İşlemleri", "", P | S, nullptr, "Servis", at<fisAciklama>},
        {Servis, "Fiş Sıralama Ayarları", "Fiş_Sıralama_Ayarları", "", P, nullptr, "Servis", at<fisSiralama>},
        {Servis, "Fiş İçeriği Sıralama (Rapor)", "Fiş_İçeriği_Sıralama_(_Rapor_)", "", P, nullptr, "Servis",
         at<yevmiyeIcerikSiralama>},
        {Servis, "Fiş İçeriği Birleştirme", "Fiş_İçeriği_Birleştirme", "", P | D, nullptr, "Servis", at<fisBirlestir>},
        {Servis, "Açıklama Biçimlendirme İşlemleri", "AçıklamaBicimlendirme", "", P | D, nullptr, "Servis", at<aciklamaBicimlendir>},
        {Servis, "Defter Numaralamaları", "Numaralamalar", "", S, nullptr, nullptr, nullptr},
        {Servis, "Numarala", "Yevmiye_Numaralama", "", P | D | SubItem, "Yevmiye Numaralama", "Servis",
         at<yevmiyeNumaralama>, "Yevmiye"},
        {Servis, "Hesap planı bakımı yap", "YevnumHspbakim", "", D | Check | SubItem, nullptr, nullptr, at<yevnumHspBakim>},
        {Servis, "Numarala", "Referans_Numaralama", "", P | D | SubItem | S, "Referans Numaralama", "Servis",
         at<referansNumaralama>, "Referans"},
        {Servis, "Evrak Türü İşlemleri", "Evrak_Türü_İşlemleri", "", P | S, nullptr, "Servis", at<evrakTurleri>},
        {Servis, "Evrak Türü Düzenleme İşlemleri", "Evrak_Türü_Düzenleme_İşlemleri", "", P | D, nullptr, "Servis",
         at<topluEvrakTuru>},
        {Servis, "Sihirbaz Hazırlama (Mahsup)", "SihirbazHazirMAH", "", P | S, nullptr, "Servis", at<sihirbazHazir<1>>},
        {Servis, "Sihirbaz Hazırlama (KDV)", "SihirbazHazirKDV", "", P, nullptr, "Servis", at<sihirbazHazir<3>>},
        {Servis, "Sihirbaz Hazırlama (Dönem Sonu)", "SihirbazHazirDSONU", "", P, nullptr, "Servis", at<sihirbazHazir<4>>},
        {Servis, "Sihirbaz Grupları", "Sihirbaz_Grupları", "", P, nullptr, "Servis", at<sihirbazGruplari>},
        {Servis, "Sihirbaz Giriş Alanlarını Sırala", "Sihirbaz_Giriş_Alanlarını_Sırala", "", P, nullptr, "Servis",
         at<sihirbazGirisSiralama>},
        {Servis, "E-Defter Alanlarını Düzenleme İşlemleri", "menu_eDefterAlan", "", D | S, nullptr, nullptr, at<eDefterAlanlari>},
        {Servis, "Transfer Cari Kodları Düzenleme İşlemleri", "TransferCariKodlar", "", P | D, nullptr, "Servis", at<transferCariKodlar>},

        {Donembasi, "Otomatik Dönembaşı İşlemleri (Açılış Fişi ve Stok)", "Kesin_Yıl_Devri", "", P | D,
         "Otomatik Dönembaşı İşlemleri", "Açılış fişi ve dönembaşı stok değerleri", at<MuhVeriKomut::kesinYilDevri>},
        {Donembasi, "Dönembaşı Stok Girişleri", "Dönembaşı_Stok_Girişleri", "", P | D, nullptr, nullptr,
         at<MuhStokPencere::donembasiStok>},

        {Donemsonu, "Yeni Çalışma Yılı", "Yeni_Çalışma_Yılı", "", P | D, nullptr, "Yeni çalışma yılı dosyası açma",
         at<yeniCalismaYili>},
        {Donemsonu, "Donem Sonu Otomatik Kapanış İşlemleri", "Donem_Sonu_Otomatik_Kapanış_İşlemleri", "", P | D, nullptr,
         nullptr, at<dsonuForms<4>>},
        {Donemsonu, "Yeni Çalışma Yılı (Toplu)", "Yeni_Çalışma_Yılı_(Toplu)", "", P | D | S, nullptr, nullptr, at<topluYeniYil>},
    };
    // Has to come after both lists are filled: they are set by assignment, so anything added to
    // them earlier would be overwritten.
    ModuleMenu::addToolsAndModules(t, QStringLiteral("MDL_Muhasebe"));
    return t;
}

// What the go-to codes open ("Hesap_Planı" and "Fiş_İşlemleri" hand over
// through them): code 1, code 2.
const GoToOpener kGoTo[2] = {MuhHesapPencere::openHesap, nullptr};

}  // namespace

// Codes count from 1 and the array from 0, so code 1 gives kGoTo[0], the chart of accounts. Code 2
// gives kGoTo[1], which holds nullptr, and so does every other code, for example 0 or 3, without
// touching the array. The caller must test the result before calling it.
GoToOpener goToWindow(int code) { return code == 1 ? kGoTo[0] : code == 2 ? kGoTo[1] : nullptr; }

// Hands out a const reference to the one shared table, so callers can keep the reference or
// pointers into it for as long as the program runs, but cannot change rows through it.
const ModuleMenu::Table &table()
{
    // A local static is built on the first call, not at program start, and the language guarantees
    // that this happens once even if two threads arrive together. Later calls return the same
    // object at no building cost.
    static const ModuleMenu::Table t = makeTable();
    return t;
}

}  // namespace MuhMenu
