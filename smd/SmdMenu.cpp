/*
 * Builds the ledger's command table and supplies the small functions its rows open. Each row names
 * a group, a key and an opener; the `at` adapter turns the main window handed in by the menu code
 * into this ledger's window and calls the command. Commands either run a window of their own
 * modally or hand over to the shared e-ledger, portal and taxpayer functions. The table is built
 * on first use and stays unchanged, so what depends on the year or the firm is applied to the
 * window by key and not stored here.
 */
#include "smd/SmdMenu.h"

#include "smd/FrmSmdDefter.h"
#include "smd/FrmSmdRprDefter.h"
#include "smd/FrmSmdRprHesapOzet.h"
#include "smd/frmSmdRprEvrkayitOld.h"
#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdRun.h"

#include "common/formats/mdlQuxSelenium.h"
#include "isl/ortak/DftrBynGiris.h"
#include "isl/ortak/FrmQxrDemirbas.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "qxrforms/FrmQxrTopluIslem.h"
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/services/MdlQuxorGenel_NewYearBinding.h"

namespace SmdMenu {
namespace {

using namespace ModuleMenu;

// Fits a command that wants an FrmSmd_Ana to an opener that receives the base window. The command
// is a template argument, so at<kesinti> and at<muhtasar> are two separate plain functions and no
// captured state is needed.
template <void (*F)(FrmSmd_Ana &)>
void at(ModuleMainWindow &w)
{
    // The cast is unchecked: this table may be used only with an FrmSmd_Ana, as any other main
    // window here would be undefined behaviour.
    F(static_cast<FrmSmd_Ana &>(w));
}

// The values follow the order of t.groups in makeTable, from Genel as 0 to Donemsonu as 9. A group
// added to one list needs the same position in the other, or rows land under the wrong heading.
enum G { Genel, AySonu, Beyan, BeyanWeb, Rapor, RaporWeb, Demirbas, EDevlet, Servis, Donemsonu };

// Flags are joined with "or": the download row carries P | D | S, the upload row P alone.
constexpr unsigned P = OnPanel, D = ChangesData, S = SepBefore;

// The book windows, created afresh for each command.
template <class Book>
void defter(FrmSmd_Ana &main)
{
    // The window lives on the stack and is destroyed when the command returns, so no state passes
    // from one opening to the next. It is shown only if its load succeeds.
    Book w(&main);
    if (w.load())
        w.runModal();
}

// The withholding declaration workbench of the freelance ledger.
void muhtasar(FrmSmd_Ana &main)
{
    // The opening record tells the shared workbench which ledger it serves, so all its fields must
    // be set before the window is constructed from it.
    FrmQxrBeyan::Acilis a;
    a.defter = BeyanTur::SMDefter;
    a.modul = SmdRun::modul();
    a.modulAdi = QStringLiteral("SMDefter");
    a.durumCubugu = main.statusCaption();
    // The widget argument is ignored, since the switch must act on the main window: that is where
    // the status text and the year rules are applied. Capturing `main` by reference is sound while
    // runModal blocks below, because the main window is the workbench's parent and outlives it.
    a.mukSecim = [&main](QWidget *) { return SmdGiris::gMukSecim(&main); };
    FrmQxrBeyan w(1, a, &main);
    w.runModal();
}

// The government-portal tasks (0 POS, 1 e-archive, 2 e-notifications).
template <int Task>
void eDevlet(FrmSmd_Ana &main)
{
    (void)mdlQuxSelenium::puEdevletQxrSelenium(Task, main.CtlForm1);  // the task tells the user itself
}

// The ledger-declaration site's tasks.
template <int Task>
void defterBeyan(FrmSmd_Ana &main)
{
    (void)mdlQuxSelenium::puEdevletDfbSelenium(Task, main.CtlForm1);  // the task tells the user itself
}

// The account summary, made afresh for each command.
void hesapOzet(FrmSmd_Ana &main)
{
    // Unlike the book windows, this one has no load step that could stop it from opening.
    FrmSmdRprHesapOzet w(&main);
    w.runModal();
}

// The e-ledger entry points shared with the business ledger.
// The fixed assets; this ledger posts none of them.
void demirbas(FrmSmd_Ana &main) { (void)FrmQxrDemirbas::ac(&main, SmdRun::modul(), FrmQxrDemirbas::Defter()); }
// The module record passed here is a function-level static, so a reference to it stays valid after
// the command returns.
void eKayitlar(FrmSmd_Ana &main) { mdlDftrByn::gs_xxx_giderGelirNew(&main, SmdRun::modul()); }
void eEvrakKayit(FrmSmd_Ana &main) { mdlDftrByn::gs_xxx_evrKayitNew(&main); }
void eUpload(FrmSmd_Ana &main) { (void)mdlDftrByn::gf_bln_upload(&main, -1); }  // the wizard tells its outcome
// One wizard serves two rows: Mode 0 is the plain download (menu_download_new), Mode 1 the two-way
// equalising (menu_equal_new).
template <int Mode>
void eDownload(FrmSmd_Ana &main) { (void)mdlDftrByn::gf_bln_download(&main, -1, Mode); }  // the wizard tells its outcome
void eCari(FrmSmd_Ana &main) { mdlDftrByn::gs_xxx_cariList(&main); }
void eHizmet(FrmSmd_Ana &main) { mdlDftrByn::gs_xxx_hzmtMal(&main, 2); }
void eSistem(FrmSmd_Ana &main) { mdlDftrByn::gs_xxx_sistemDownload(&main); }
void eSihirbaz(FrmSmd_Ana &main) { mdlDftrByn::gs_xxx_wizardList(&main, 0); }
void eKira(FrmSmd_Ana &main) { mdlDftrByn::gs_xxx_kiraList(&main); }
// The run of the years after 2018; earlier years have none in this window.
void eOtoKira(FrmSmd_Ana &main)
{
    // The menu rules already grey this key for years up to 2018. The message answers a false
    // result if the command is reached all the same.
    if (!mdlDftrByn::gf_bln_otoKira(&main))
        MdlWQForm::gNotInThisVersion(QStringLiteral("Otomatik Kira Kayıtları"), QStringLiteral("Kira"));
}

// The document register of both books.
void evrakKayit(FrmSmd_Ana &main)
{
    // As with the book windows, a failed load ends the command before anything is shown.
    frmSmdRprEvrkayitOld w(&main);
    if (w.load())
        w.runModal();
}

// A wrapper is needed because `at` takes a free function, while this work is a member of the main
// window.
void kesinti(FrmSmd_Ana &main) { main.prKesintiOld(); }

// The book's printout, made afresh for each command.
void rprDefter(FrmSmd_Ana &main)
{
    FrmSmdRprDefter w(&main);
    w.runModal();
}

void MNU_Servis_MukSecim(FrmSmd_Ana &main) { (void)SmdGiris::gMukSecim(&main); }  // the window shows what changed
// The window parameter is unnamed because the wizard doesn't use it; it remains so that the
// function fits `at`.
void mukListCsv(FrmSmd_Ana &) { MdlQuxorGenel::gMukListSihirbaz(); }
void yeniYil(FrmSmd_Ana &main) { MdlQuxorGenel::yeniCalismaYili(&main); }
void topluYeniYil(FrmSmd_Ana &main) { FrmQxrTopluIslem::ac(&main, 0, &main); }

ModuleMenu::Table makeTable()
{
    ModuleMenu::Table t;
    // A group's position in this list is its number in enum G, so the order here is part of the
    // rows' meaning and not just of the display.
    t.groups = {
        {"Genel", "group_genel", "group_genel", nullptr, nullptr, 3},
        {"Ay Sonu", "group_aySonu", "group_aySonu", nullptr, nullptr, 1},
        {"Beyannameler", "group_beyan_new", "group_beyan_new", nullptr, nullptr, 8},
        {"Beyannameler (WEB)", "group_beyanWeb_new", "group_beyanWeb_new", nullptr, nullptr, 8},
        {"Raporlar", "group_rapor", "group_rapor", nullptr, nullptr, 6},
        {"Raporlar (WEB)", "group_raporWeb_new", "", nullptr, nullptr, 6},
        {"Demirbaş", "group_demirbas_old", "group_demirbas_old", nullptr, nullptr, 11},
        {"E-Devlet", "group_edevlet", "group_edevlet", nullptr, nullptr, 8},
        {"Servis", "group_servis", "group_servis", nullptr, nullptr, 5},
        {"Dönemsonu", "group_donemsonu", "group_donemsonu", nullptr, nullptr, 10},
    };
    // The key endings carry meaning: the year rules in MdlSMDefter::gsMenuYilAyar address rows by
    // the patterns *_old, *_new and menu_rprWeb*_new. For 2019 menu_gider_old is switched off and
    // menu_giderGelir_new on; for 2017 it is the other way round. A renamed key can silently drop
    // out of its rule, and a key with neither ending, such as menu_aysonuOtoKira, needs a rule of
    // its own. The number in defterBeyan<6> is the site task's, not the row's position, so rows
    // can be moved within their group without renumbering.
    t.items = {
        {Genel, "Gider/Gelir Kayıtları", "menu_giderGelir_new", "Shift+F2", P | D, "Gider/Gelir Kayıtları (web)",
         "Gider/Gelir Kayıtları", at<eKayitlar>},
        {Genel, "Gider Kayıtları (2018 öncesi)", "menu_gider_old", "", P | D, nullptr, nullptr, at<defter<FrmSmdGider>>},
        {Genel, "Gelir Kayıtları (2018 öncesi)", "menu_gelir_old", "", P | D, nullptr, nullptr, at<defter<FrmSmdGelir>>},

        {AySonu, "Otomatik Kira Kayıtları", "menu_aysonuOtoKira", "", P | D, nullptr, nullptr, at<eOtoKira>},
        {AySonu, "Kira Tanımları", "menu_aysonuKiraCard_new", "", P | D, nullptr, nullptr, at<eKira>},

        {Beyan, "Muhtasar", "menu_rprstp_new", "", P, nullptr, nullptr, at<muhtasar>},

        {BeyanWeb, "Kdv-1 ( WEB )", "menu_rprWebkdv1_new", "", P, nullptr, "Katma Değer Vergisi - 1", at<defterBeyan<6>>},
        {BeyanWeb, "Kdv-2 ( WEB )", "menu_rprWebkdv2_new", "", P, nullptr, "Katma Değer Vergisi - 2", at<defterBeyan<7>>},
        {BeyanWeb, "Muhtasar ( WEB )", "menu_rprWebstp_new", "", P, nullptr, "Gelir Stopaj Beyannamesi", at<defterBeyan<8>>},
        {BeyanWeb, "Geçici Vergi ( WEB )", "menu_rprWebgec_new", "", P, nullptr, "Geçici Vergi", at<defterBeyan<5>>},
        {BeyanWeb, "Damga Vergisi ( WEB )", "menu_rprWebdv_new", "", P, nullptr, "Damga Vergisi", at<defterBeyan<4>>},

        {Rapor, "Kdv Durum Raporu (yeni)", "menu_rprKdvdurum_new", "", P, nullptr, "KDV durumunun aylık izleme", nullptr},
        {Rapor, "Evrak Kayıt Raporları (eski)", "menu_rprevrKayit_old", "", P, nullptr, nullptr, at<evrakKayit>},
        {Rapor, "Evrak Kayıt Raporları (yeni)", "menu_rprevrKayit_new", "", P, nullptr, nullptr, at<eEvrakKayit>},
        {Rapor, "Hesap Özeti (eski)", "menu_rprhesapOzet_old", "", P | S, nullptr, "Serbest Meslek Hesap Özeti", at<hesapOzet>},
        {Rapor, "Hesap Özeti (Yeni)", "menu_rprhozet_new", "", P, "Hesap Özeti (yeni)", "Serbest Meslek Hesap Özeti", nullptr},
        {Rapor, "Serbest Meslek Defteri (eski)", "menu_rprdefter_old", "", P, "Serbest Meslek Defteri", nullptr, at<rprDefter>},
        {Rapor, "Kesinti Listesi (eski)", "menu_rprkesinti_old", "", P, "Kesinti Listesi", nullptr, at<kesinti>},
        {Rapor, "Yıl Bazlı Mükellef Listesi (csv)", "mukList_csv", "", P | S, nullptr, "Yıl Bazlı Mükellef Listesi",
         at<mukListCsv>},

        {RaporWeb, "Gider Listeleri (web)", "menu_rprWebgdrListe_new", "", P, nullptr, "Gider Listeleri", at<defterBeyan<2>>},
        {RaporWeb, "Gelir Listeleri (web)", "menu_rprWebglrListe_new", "", P, nullptr, "Gelir Listeleri", at<defterBeyan<3>>},
        {RaporWeb, "Hesap Özeti (web)", "menu_rprWebhesapOzet_new", "", P, nullptr, "Hesap Özeti", at<defterBeyan<1>>},
        {RaporWeb, "Serbest Meslek Defteri (web)", "menu_rprWebdefter_new", "", P, nullptr, "Serbest Meslek DefteriDefter",
         at<defterBeyan<0>>},

        {Demirbas, "Demirbaş Kartı İşlemleri", "menu_demirbas_old", "", P | D, nullptr, nullptr, at<demirbas>},

        {EDevlet, "İnternet Vergi Dairesi (POS)", "menu_pos", "", P, nullptr, nullptr, at<eDevlet<0>>},
        {EDevlet, "İnteraktif Vergi Dairesi (E-Arşiv Fatura)", "menu_eArsiv", "", P, nullptr, nullptr, at<eDevlet<1>>},
        {EDevlet, "İnteraktif Vergi Dairesi (E-Tebligatlarım)", "menu_eTebligat", "", P, nullptr, nullptr, at<eDevlet<2>>},
        {EDevlet, "Bilgi Al (download)", "menu_download_new", "", P | D | S, nullptr, "Alma (download)", at<eDownload<0>>},
        {EDevlet, "Bilgi Gönder (upload)", "menu_upload_new", "", P, nullptr, "Gönderme (upload)", at<eUpload>},
        {EDevlet, "Eşitle (download-upload)", "menu_equal_new", "", P | D, nullptr,
         "defter-Beyan sistemi ile bilgilerin eşitlenmesi", at<eDownload<1>>},

        {Servis, "Mükellef Kayıt İşlemleri", "menu_mukGuncel", "Shift+F5", P, nullptr, nullptr, at<MNU_Servis_MukSecim>},
        {Servis, "Cari Kart İşlemleri", "menu_cari_new", "", P | D | S, nullptr, nullptr, at<eCari>},
        {Servis, "Hizmet Satışları alt türü işlemleri", "menu_hzmtSts_new", "", P | D, nullptr, nullptr, at<eHizmet>},
        {Servis, "Bilgi Al (download) [Hizmet Satışları]", "menu_sistemDownload_new", "", P | D, nullptr,
         "Bilgi Al (download) [Hizmet Satışları/Ticari Mal]", at<eSistem>},
        {Servis, "S.M.Sihirbaz İşlemleri", "menu_wizard_new", "", P | D, nullptr, nullptr, at<eSihirbaz>},

        {Donemsonu, "Yeni Çalışma Yılı", "menu_newYearCreate", "", P | D, nullptr, nullptr, at<yeniYil>},
        {Donemsonu, "Yeni Çalışma Yılı (Toplu)", "menu_newYearCreateAll", "", P | D, nullptr, nullptr, at<topluYeniYil>},
    };
    // The shared rows go in after the ledger's own. The name must match the one in
    // SmdRun::aracVeModulMenuleri, which gives the working windows their tools and module menus.
    ModuleMenu::addToolsAndModules(t, QStringLiteral("MDL_SMDefter"));
    return t;
}

}  // namespace

const ModuleMenu::Table &table()
{
    // A local static is initialised once, on the first call, even with several threads. Callers
    // may keep the reference until the program ends.
    static const ModuleMenu::Table t = makeTable();
    return t;
}

}  // namespace SmdMenu
