/*
 * Supplies the command table of the ledger's main window and the handlers its rows start. table()
 * builds it once through makeTable; a row ties a group, key, shortcut and flags to a handler
 * wrapped by at, which turns the generic window back into FrmIsl_Ana. Many handlers just open one
 * window or call one service. The two books, the declarations, the fixed assets and the user
 * reports end with the ModulYonlendir routing, so that a book left pending opens once their own
 * window is done. The year's opening run and the opening VAT also ask, check and report by
 * themselves.
 */
#include "isl/IslMenu.h"

#include "isl/FrmIslDefter.h"
#include "isl/FrmIslGrup.h"
#include "isl/FrmIslKira.h"
#include "isl/core/IslDemirbas.h"
#include "isl/ortak/FrmQxrDemirbas.h"
#include "isl/FrmIslLog.h"
#include "isl/FrmIslRprDefter.h"
#include "isl/FrmIslRprHesapOzet.h"
#include "isl/FrmIslRprEvrKayit.h"
#include "isl/FrmIslStkHareket.h"
#include "isl/FrmIslStkKart.h"
#include "isl/FrmIsl_Ana.h"
#include "isl/IslRapor.h"
#include "isl/IslRun.h"
#include "isl/IslStok.h"
#include "isl/MdlIsletme_Mukellef.h"
#include "isl/core/IslDevir.h"
#include "isl/ortak/DftrBynGiris.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/formats/mdlQuxSelenium.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "qxrforms/FrmQxrTopluIslem.h"
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/core/MdlAcklm.h"
#include "reports/StokRapor.h"
#include "ui/dialogs/MdlWQForm_InputBox.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/WindowKit.h"
#include "ui/services/MdlQuxorGenel_NewYearBinding.h"

namespace IslMenu {
namespace {

using namespace ModuleMenu;

// Gives a handler written for FrmIsl_Ana the common signature the table stores, with the target
// fixed at compile time. The static_cast checks nothing at run time, so this table must be given
// only to a FrmIsl_Ana; with another ModuleMainWindow the handlers would work on an object of the
// wrong type.
template <void (*F)(FrmIsl_Ana &)>
void at(ModuleMainWindow &w)
{
    F(static_cast<FrmIsl_Ana &>(w));
}

// The values follow the order of t.groups in makeTable, from Genel 0 to Donemsonu 12, and stand
// first in each item row. A group inserted or moved in one list has to be inserted or moved in the
// other, or the items land under the wrong heading. KulRpr has no rows in makeTable; its key is
// the one the main window's setup names as the user report group.
enum G { Genel, AySonu, Beyan, BeyanWeb, RaporWeb, Rapor, KulRpr, Demirbas, Stok, EDevlet, Servis, Donembasi,
         Donemsonu };

constexpr unsigned P = OnPanel, D = ChangesData, S = SepBefore;

void mukellef(FrmIsl_Ana &main) { (void)IslMukellef::gMukSecim(&main); }  // the window shows what changed

// The declaration workbench of a kind (0 VAT 1, 1 withholding, 2 provisional,
// 3 annual, 4 VAT 2) over the main window; then the book it asked for.
template <int Tip>
void beyanname(FrmIsl_Ana &main)
{
    // The workbench knows nothing of FrmIsl_Ana: the book type, module, status text and taxpayer
    // selection all reach it through this structure. The selection callback holds main by
    // reference, which is sound because main outlives the modal run.
    FrmQxrBeyan::Acilis a;
    a.defter = BeyanTur::Isletme;
    a.modul = IslRun::modul();
    a.modulAdi = QStringLiteral("İşletme");
    a.durumCubugu = main.statusCaption();
    a.mukSecim = [&main](QWidget *) { return IslMukellef::gMukSecim(&main); };
    {
        // The inner block destroys the workbench before the routing below starts, so the book does
        // not open while the declaration window still exists.
        FrmQxrBeyan w(Tip, a, &main);
        w.runModal();
    }
    main.ModulYonlendir();
}

// The government-portal tasks (0 POS, 1 e-archive, 2 e-notifications).
template <int Task>
void eDevlet(FrmIsl_Ana &main)
{
    (void)mdlQuxSelenium::puEdevletQxrSelenium(Task, main.CtlForm1);  // the task tells the user itself
}

// The ledger-declaration site's tasks.
template <int Task>
void defterBeyan(FrmIsl_Ana &main)
{
    (void)mdlQuxSelenium::puEdevletDfbSelenium(Task, main.CtlForm1);  // the task tells the user itself
}

void indKdvListe(FrmIsl_Ana &main) { (void)IslRapor::indirilecekKdvListesi(&main); }  // it tells what failed
// The books up to 2018, through the book routing (one book may hand over to the other).
template <int Code>
void defter(FrmIsl_Ana &main)
{
    // The code must be set before the routing, which opens a book only while one is pending. For
    // Shift+F2 the row menu_gider_old runs defter<1>, which leaves code 1 pending; Shift+F3 does
    // the same with 2.
    IslRun::setBekleyenDefter(Code);
    main.ModulYonlendir();
}
// The groups window in its mode (1 registration, 2 opening, 3 period end, 4 report).
template <int Mode>
void gruplar(FrmIsl_Ana &main)
{
    FrmIslGrup::ac(Mode, &main);
}
void degisiklikKayitlari(FrmIsl_Ana &main) { FrmIslLog::ac(&main); }
void evrakKayit(FrmIsl_Ana &main) { FrmIslRprEvrKayit::ac(&main); }
void defterDokum(FrmIsl_Ana &main) { FrmIslRprDefter::ac(&main); }
void hesapOzet(FrmIsl_Ana &main) { FrmIslRprHesapOzet::ac(&main); }
void kdvDurum(FrmIsl_Ana &main) { (void)mdlDftrByn::gs_xxx_rprKdvDurum(&main, 2); }  // it tells what failed
// The year's opening stock lines (kind 0, no book row).
void donembasiStok(FrmIsl_Ana &main) { FrmIslStkHareket::ac(0, 0, &main); }
void stokKart(FrmIsl_Ana &main)
{
    // The window lives on the stack for this one call. When load() fails it is never shown and is
    // simply destroyed on return.
    FrmIslStkKart w(1, &main);
    if (w.load())
        w.runModal();
}
void stopajOran(FrmIsl_Ana &main) { IslStok::StpOranIslem(&main); }
// Returns the raw result of the message box, so callers compare it with qx::ResYes and treat every
// other outcome as a no.
int soru(FrmIsl_Ana &main, const QString &text, int icon)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = main.windowTitle();
    req.buttons = qx::MsgYesNo;
    req.icon = icon;
    req.source = QStringLiteral("FrmIsl_Ana");
    return qx::showMessage(req);
}
void bilgi(FrmIsl_Ana &main, const QString &text, int icon)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = main.windowTitle();
    req.icon = icon;
    req.source = QStringLiteral("FrmIsl_Ana");
    qx::showMessage(req);
}
// The opening run from the previous year: stock on hand, groups, the final VAT.
void yilDevri(FrmIsl_Ana &main)
{
    // The previous year's file is looked for before anything is asked, so a user without one is
    // not led through two confirmations for nothing. With 2017 as the working year the message
    // names 2016.
    const QString previous = MdlIsletme::oncekiYilDosyasi();
    if (!qx::DbConnection::exists(previous, ServiceDb::engine())) {
        bilgi(main, QString::number(mdlQuxorDB::puYil_int() - 1) + QStringLiteral(" Yılına Ait Dosya Bulunamadı !.."), qx::IconCritical);
        return;
    }
    // Both questions need a yes. The || stops at the first other answer, so a no to the first
    // question skips the second, which warns that earlier opening values for stock and groups will
    // be deleted.
    if (soru(main, QStringLiteral("Otomatik Dönembaşı İşlemleri Yapılacak, Emin misiniz?"), qx::IconQuestion) != qx::ResYes ||
        soru(main, QStringLiteral("Daha Önce (Eğer Yapıldı İse) Stok ve Grup Dönembaşı Değerleri Silinecek\nEmin misiniz?"),
             qx::IconExclamation) != qx::ResYes)
        return;
    MdlIsletme::DevirSonuc r;
    QString error;
    bool ok = false;
    {
        // The block limits the busy cursor to the run itself; it is gone before either message
        // below appears.
        WindowKit::BusyCursor busy;
        // Overwrites the opening values confirmed above. The failure message tells the user that
        // the year file is unchanged, so a change to this call has to keep a failed run free of
        // partial writes. r is filled for the call's sake and not read here.
        ok = MdlIsletme::ISL_DonemBasiDevir(previous, r, &error);
    }
    if (ok)
        bilgi(main, QStringLiteral("Otomatik Dönembaşı İşlemleri Tamamlandı..."), qx::IconInformation);
    else
        bilgi(main, QStringLiteral("Otomatik dönembaşı işlemleri yapılamadı; yıl dosyası değişmedi.\n") + error, qx::IconCritical);
}
// The carried-forward VAT typed by hand; written only when it changed.
void donembasiKdv(FrmIsl_Ana &main)
{
    bool ok = false;
    // ok separates a failed read from a true balance of 0. Without the check a read error would be
    // offered in the box as 0 and could be confirmed over the stored amount.
    const double now = MdlIsletme::ISL_DonemBasiKdv(&ok);
    if (!ok) {
        bilgi(main, QStringLiteral("Dönembaşı KDV okunamadı."), qx::IconCritical);
        return;
    }
    bool cancelled = false;
    // Fifteen significant digits keep the amount intact in the box: 1234567.89 is shown as
    // 1234567.89, while the default of six would give 1.23457e+06 and confirming that would store
    // a rounded figure.
    const QString typed = MdlWQForm::gInputBox(QStringLiteral("Dönembaşı Kdv"), main.windowTitle(), QString::number(now, 'g', 15), 1,
                                               QStringLiteral("Standard"), cancelled, 208210);
    // A cancelled box or a set quit flag leaves before the write, so the stored amount stays as it
    // is.
    if (cancelled || MdlCtlForm::puQuit_bln())
        return;
    QString error;
    if (MdlIsletme::ISL_DonemBasiKdvYaz(QString(typed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), &error) < 0)
        bilgi(main, error, qx::IconCritical);
}
// The stock reports of a kind at a date, every card's movements, the card list.
template <int Kind>
void stokRaporu(FrmIsl_Ana &main)
{
    // The menu uses kind 1 for the stock status, 2 for the inventory list and 3 for the FIFO cost
    // detail.
    IslStok::stokRaporuTarihli(Kind, &main);
}
// The window is not used, but the parameter stays because at accepts only functions with this
// signature.
void stokTumHareket(FrmIsl_Ana &) { IslStok::tumStokHareketleri(); }
void stokListe(FrmIsl_Ana &) { (void)StokRapor::Rapor_StokListe(); }  // it tells what failed
void yeniYil(FrmIsl_Ana &main) { MdlQuxorGenel::yeniCalismaYili(&main); }
// Mode 0 is the new working year for many taxpayers; aciklamaDuzenle opens the same window with
// mode 1 for editing descriptions.
void topluYeniYil(FrmIsl_Ana &main) { FrmQxrTopluIslem::ac(&main, 0, &main); }
void mukListCsv(FrmIsl_Ana &) { MdlQuxorGenel::gMukListSihirbaz(); }
// The party register, list type 0, on the taxpayer's own file.
void aciklamaKayit(FrmIsl_Ana &) { (void)MdlAcklm::AcklmListe(0, QString(), ServiceDb::DbRef::broker(4)); }
void aciklamaDuzenle(FrmIsl_Ana &main) { FrmQxrTopluIslem::ac(&main, 1, &main); }
// The e-ledger entry points of the years after 2018.
void eKayitlar(FrmIsl_Ana &main) { mdlDftrByn::gs_xxx_giderGelirNew(&main, IslRun::modul()); }
void eEvrakKayit(FrmIsl_Ana &main) { mdlDftrByn::gs_xxx_evrKayitNew(&main); }
void eUpload(FrmIsl_Ana &main) { (void)mdlDftrByn::gf_bln_upload(&main, -1); }  // the wizard tells its outcome
// Mode 0 serves the plain download row and mode 1 the row that equalizes by download and upload.
template <int Mode>
void eDownload(FrmIsl_Ana &main) { (void)mdlDftrByn::gf_bln_download(&main, -1, Mode); }  // the wizard tells its outcome
void eCari(FrmIsl_Ana &main) { mdlDftrByn::gs_xxx_cariList(&main); }
// Kind 2 opens the subtypes of service sales, kind 3 those of trade goods.
template <int Kind>
void eAltTur(FrmIsl_Ana &main) { mdlDftrByn::gs_xxx_hzmtMal(&main, Kind); }
void eSistem(FrmIsl_Ana &main) { mdlDftrByn::gs_xxx_sistemDownload(&main); }
void eSihirbaz(FrmIsl_Ana &main) { mdlDftrByn::gs_xxx_wizardList(&main, 0); }
void eKira(FrmIsl_Ana &main) { mdlDftrByn::gs_xxx_kiraList(&main); }
// The e-ledger run after 2018, the books' own window up to 2018.
void eOtoKira(FrmIsl_Ana &main)
{
    // The year is not tested here: a false return from gf_bln_otoKira is what opens the books' own
    // rent window, so that function must answer true whenever it has dealt with the request
    // itself.
    if (!mdlDftrByn::gf_bln_otoKira(&main))
        FrmIslKira::ac(&main);
}

// The fixed assets, their purchase VAT and sales posted into the books.
void demirbas(FrmIsl_Ana &main)
{
    // The asset window posts through these two callbacks and needs no knowledge of the ledger's
    // tables. Either one returns false with a text in error when the posting could not be done.
    FrmQxrDemirbas::Defter d;
    // Finds the file of the asset register from connection 4. An empty path means it could not be
    // opened, and the reason is then already in error, which must not be null. The lambda captures
    // nothing, so both callbacks can hold a copy without lifetime concerns.
    const auto registerPath = [](QString *error) {
        const qx::DbConnectionPtr reg = mdlQuxorDB::puCn_ado(4);
        if (!reg)
            *error = QStringLiteral("Demirbaş veritabanı açılamadı.");
        return reg ? reg->path() : QString();
    };
    d.alis = [registerPath](const QString &code, bool post, QString *error) {
        const QString path = registerPath(error);
        // The && stops at an empty path: nothing is posted and the text from registerPath remains
        // the one reported. The ledger connection is fetched at each call instead of being kept in
        // the callback, so no old connection is held while the window is open.
        return !path.isEmpty() && IslDemirbas::alisKaydet(mdlQuxorDB::puCn_ado(1), path, code, post, nullptr, error);
    };
    d.satis = [registerPath](const QString &code, const QVariantMap &sale, bool post, QString *error) {
        const QString path = registerPath(error);
        // Same order as for the purchase, with the sale's values passed along in the map.
        return !path.isEmpty() && IslDemirbas::satisKaydet(mdlQuxorDB::puCn_ado(1), path, code, sale, post, nullptr, error);
    };
    (void)FrmQxrDemirbas::ac(&main, IslRun::modul(), d);
    // Runs whatever the asset window returned. It is the same call that main.ModulYonlendir()
    // makes.
    FrmIslDefter::ModulYonlendir(&main);
}

void kullaniciRaporu(FrmIsl_Ana &main)
{
    // The routing must follow the report call, since a book code can be left pending by then.
    // Reports reported through afterUserReport get the same routing there.
    MdlQuxorGenel::gKulTnmRapor_Goster(QString(), true);
    main.ModulYonlendir();
}

// Fills the groups, then the rows, then the shared entries. Keys are plain text that other code
// looks up, so a misspelt key compiles and merely stops matching.
ModuleMenu::Table makeTable()
{
    ModuleMenu::Table t;
    // The setup in FrmIsl_Ana.cpp refers to several of these keys: group_genel is expanded,
    // group_aySonu, group_donembasi_old and group_donemsonu are its data groups, and
    // group_kullanici_old takes the user reports. Renaming one here needs the same change there.
    t.groups = {
        {"Genel", "group_genel", "group_genel", nullptr, nullptr, 3},
        {"Ay Sonu", "group_aySonu", "group_aySonu", nullptr, "Kira kayıtları", 1},
        {"Beyannameler", "group_beyan", "group_beyan", nullptr, "Kdv-Stopaj-Geçici-Yıllık beyannameler", 8},
        {"Beyannameler (WEB)", "group_beyanWeb_new", "group_beyanWeb_new", nullptr, nullptr, 8},
        {"Raporlar (WEB)", "group_raporWeb_new", "group_raporWeb_new", nullptr, nullptr, 6},
        {"Raporlar", "group_rapor", "group_rapor", nullptr, nullptr, 6},
        {"Kullanıcı Raporu", "group_kullanici_old", "group_kullanici_old", nullptr, nullptr, 6},
        {"Demirbaş", "group_demirbas_old", "group_demirbas_old", nullptr, nullptr, 11},
        {"Stok", "group_stok_old", "group_stok_old", nullptr, nullptr, 2},
        {"E-Devlet", "group_edevlet", "group_edevlet", nullptr, nullptr, 8},
        {"Servis", "group_servis", "group_servis", nullptr, nullptr, 5},
        {"Dönembaşı", "group_donembasi_old", "group_donembasi_old", nullptr, nullptr, 4},
        {"Dönemsonu", "group_donemsonu", "group_donemsonu", nullptr, nullptr, 10},
    };
    // Rows may share a caption but not a key: Evrak Kayıt Raporları appears as
    // menu_rprevrKayit_new, which calls the e-ledger, and as menu_rprevrkayit_old, which opens the
    // books' own window. The keys differ in the case of one letter too, so copy them exactly. The
    // year and firm rules of the main window work on these keys. The caption of menu_rprstp is
    // only a starting value; yilVeFirmaKurallari replaces it and supplies the tooltip left null
    // here.
    t.items = {
        {Genel, "Gider/Gelir Kayıtları", "menu_giderGelir_new", "", P | D, nullptr, "E-defter gider ve gelir evrakları", at<eKayitlar>},
        {Genel, "Gider Kayıtları", "menu_gider_old", "Shift+F2", P | D, nullptr, "Gider defteri", at<defter<1>>},
        {Genel, "Gelir Kayıtları", "menu_gelir_old", "Shift+F3", P | D, nullptr, "Gelir defteri", at<defter<2>>},

        {AySonu, "Otomatik Kira Kayıtları", "menu_aysonuOtoKira", "", P | D, nullptr, "Aylık kira kayıtları", at<eOtoKira>},
        {AySonu, "Kira Tanımları", "menu_aysonuKiraCard_new", "", P | D, nullptr, "Kira kontratları", at<eKira>},

        {Beyan, "Kdv-1", "menu_rprkdv1_old", "", P, nullptr, "Kdv1 beyannamesi değerler/döküm/XML işlemleri",
         at<beyanname<0>>},
        {Beyan, "Kdv-2", "menu_rprkdv2_old", "", P, nullptr, "Kdv2 beyannamesi değerler/döküm/XML işlemleri",
         at<beyanname<4>>},
        {Beyan, "Muhtasar", "menu_rprstp", "", P, nullptr, nullptr, at<beyanname<1>>},
        {Beyan, "Geçici Vergi", "menu_rprgec_old", "", P, nullptr, "Geçici vergi beyannamesi değerler/döküm/XML işlemleri",
         at<beyanname<2>>},
        {Beyan, "Gelir Vergisi Beyannamesi", "menu_rprgv_old", "", P | S, nullptr,
         "Yıllık (Gelir Vergisi) beyannamesi değerler/döküm/XML işlemleri", at<beyanname<3>>},

        {BeyanWeb, "Kdv-1 ( WEB )", "menu_rprWebkdv1_new", "", P, nullptr, nullptr, at<defterBeyan<6>>},
        {BeyanWeb, "Kdv-2 ( WEB )", "menu_rprWebkdv2_new", "", P, nullptr, nullptr, at<defterBeyan<7>>},
        {BeyanWeb, "Muhtasar ( WEB )", "menu_rprWebstp_new", "", P, nullptr, nullptr, at<defterBeyan<8>>},
        {BeyanWeb, "Geçici Vergi ( WEB )", "menu_rprWebgec_new", "", P, nullptr, nullptr, at<defterBeyan<5>>},
        {BeyanWeb, "Damga Vergisi ( WEB )", "menu_rprWebdv_new", "", P, nullptr, nullptr, at<defterBeyan<4>>},
        {RaporWeb, "Gider Listeleri (web)", "menu_rprWebgdrListe_new", "", P, nullptr, nullptr, at<defterBeyan<2>>},
        {RaporWeb, "Gelir Listeleri (web)", "menu_rprWebglrListe_new", "", P, nullptr, nullptr, at<defterBeyan<3>>},
        {RaporWeb, "Hesap Özeti (web)", "menu_rprWebhozet_new", "", P, nullptr, nullptr, at<defterBeyan<1>>},
        {RaporWeb, "İşletme Defteri (web)", "menu_rprWebdefter_new", "", P, nullptr, nullptr, at<defterBeyan<0>>},

        {Rapor, "Kdv Durum Raporu", "menu_rprKdvdurum_new", "", P, nullptr, nullptr, at<kdvDurum>},
        {Rapor, "Evrak Kayıt Raporları", "menu_rprevrKayit_new", "", P, nullptr, nullptr, at<eEvrakKayit>},
        {Rapor, "Evrak Kayıt Raporları", "menu_rprevrkayit_old", "", P, nullptr, nullptr, at<evrakKayit>},
        {Rapor, "Hesap Özeti", "menu_rprhozet_old", "", P | S, nullptr, nullptr, at<hesapOzet>},
        {Rapor, "Hesap Özeti", "menu_rprhozet_new", "", P, nullptr, nullptr, nullptr},
        {Rapor, "İşletme Defteri", "menu_rprdefter_old", "", P, nullptr, nullptr, at<defterDokum>},
        {Rapor, "Grup Raporları", "menu_rprgrup_old", "", P, nullptr, nullptr, at<gruplar<4>>},
        {Rapor, "İndirilecek Kdv Listesi", "menu_rprKdvliste_old", "", P | S, nullptr, nullptr, at<indKdvListe>},
        {Rapor, "Yıl Bazlı Mükellef Listesi (csv)", "mukList_csv", "", P | S, nullptr, nullptr, at<mukListCsv>},

        {Demirbas, "Demirbaş Kartı İşlemleri", "menu_demirbas_old", "", P | D, nullptr,
         "Demirbaş alım/satım/amortisman işlemleri", at<demirbas>},

        {Stok, "Stok Sair Hareket İşlemleri", "menu_stokHareket", "", P | D, nullptr, nullptr, nullptr},
        {Stok, "Stok Kartı İşlemleri", "menu_stokKart", "", P | D, nullptr, nullptr, at<stokKart>},
        {Stok, "Stok Listesi", "menu_stokList", "", P | S, nullptr, nullptr, at<stokListe>},
        {Stok, "Stok Durum Raporu", "menu_stokDurum", "", P, nullptr, nullptr, at<stokRaporu<1>>},
        {Stok, "Tüm Stok Hareketleri", "menu_stokTumHareket", "", P, nullptr, nullptr, at<stokTumHareket>},
        {Stok, "Stok Envanter Listesi", "menu_stokEnvanter", "", P, nullptr, nullptr, at<stokRaporu<2>>},
        {Stok, "Stok Maliyet Detay Liste", "menu_stokMaliyetDetay", "", P, nullptr,
         "Stok maliyetini etkileyen detaylı hareketler ( FIFO)", at<stokRaporu<3>>},
        {Stok, "Dönembaşı Stok Girişleri", "menu_dbasiStok", "", P | D | S, nullptr, nullptr, at<donembasiStok>},

        {EDevlet, "İnternet Vergi Dairesi (POS)", "menu_pos", "", P, nullptr, nullptr, at<eDevlet<0>>},
        {EDevlet, "İnteraktif Vergi Dairesi (E-Arşiv Fatura)", "menu_eArsiv", "", P, nullptr, nullptr, at<eDevlet<1>>},
        {EDevlet, "İnteraktif Vergi Dairesi (E-Tebligatlarım)", "menu_eTebligat", "", P, nullptr, nullptr, at<eDevlet<2>>},
        {EDevlet, "Bilgi Al (download)", "menu_download_new", "", P | D | S, nullptr, nullptr, at<eDownload<0>>},
        {EDevlet, "Bilgi Gönder (upload)", "menu_upload_new", "", P, nullptr, nullptr, at<eUpload>},
        {EDevlet, "Eşitle (download-upload)", "menu_equal_new", "", P | D, nullptr, nullptr, at<eDownload<1>>},

        {Servis, "Mükellef Kayıt İşlemleri", "menu_mukGuncel", "Shift+F5", P, nullptr, "Servis", at<mukellef>},
        {Servis, "Cari Kart İşlemleri", "menu_cari_new", "", P | D | S, nullptr, "Servis", at<eCari>},
        {Servis, "Hizmet Satışları alt türü işlemleri", "menu_hzmtSts_new", "", P | D, nullptr, "Servis", at<eAltTur<2>>},
        {Servis, "Ticari Mal alt türü işlemleri", "menu_ticMal_new", "", P | D, nullptr, "Servis", at<eAltTur<3>>},
        {Servis, "Bilgi Al (download) [Hizmet Satışları/Ticari Mal]", "menu_sistemDownload_new", "", P | D, nullptr,
         "Servis", at<eSistem>},
        {Servis, "Sihirbaz İşlemleri", "menu_wizard_new", "", P | D, nullptr, "Servis", at<eSihirbaz>},
        {Servis, "Açıklama Kayıt İşlemleri", "menu_srvAckkayit_old", "", P | D | S, nullptr, "Servis", at<aciklamaKayit>},
        {Servis, "Açıklama Düzenleme İşlemleri", "menu_srvAckduzenle_old", "", P | D, nullptr, "Servis",
         at<aciklamaDuzenle>},
        {Servis, "Grup Kayıt İşlemleri", "menu_srvGrupkayit_old", "", P | D, nullptr, "Servis", at<gruplar<1>>},
        {Servis, "Stopaj Oranları", "menu_srvStpOran_old", "", P | D, nullptr, "Servis", at<stopajOran>},
        {Servis, "Silinen/Değiştirilen Kayıtlar", "menu_svrLog_old", "", P | S, nullptr, "Servis", at<degisiklikKayitlari>},
        {Servis, "Kullanıcı Tanımlı Rapor Oluştur", "menu_srvKulrapor_old", "", P | S, nullptr, "Servis",
         at<kullaniciRaporu>},

        {Donembasi, "Otomatik Dönembaşı İşlemleri (Grup-Stok-Kdv)", "menu_dbasiYilDevri", "", P | D, nullptr, nullptr,
         at<yilDevri>},
        {Donembasi, "Dönembaşı Grup Girişleri", "menu_dbasiGrup", "", P | D, nullptr, nullptr, at<gruplar<2>>},
        {Donembasi, "Dönembaşı Kdv Girişi", "menu_dbasiKdv", "", P | D, nullptr, nullptr, at<donembasiKdv>},

        {Donemsonu, "Dönemsonu Grup Girişleri", "menu_dsonuGrup_old", "", P | D, nullptr, nullptr, at<gruplar<3>>},
        {Donemsonu, "Yeni Çalışma Yılı", "menu_newYearCreate", "", P | D | S, nullptr, "Yeni çalışma yılı dosyası açma",
         at<yeniYil>},
        {Donemsonu, "Yeni Çalışma Yılı (Toplu)", "menu_newYearCreateAll", "", P | D, nullptr, nullptr, at<topluYeniYil>},
    };
    // Has to come after both assignments, because assigning t.groups or t.items replaces the whole
    // list and would drop whatever was added before.
    ModuleMenu::addToolsAndModules(t, QStringLiteral("MDL_İşletme"));
    return t;
}

}  // namespace

const ModuleMenu::Table &table()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // every window that holds it. C++ runs this initialization once even if several threads arrive
    // together. Being const and shared, it cannot carry the state of one taxpayer or year; such
    // changes belong to the window.
    static const ModuleMenu::Table t = makeTable();
    return t;
}

}  // namespace IslMenu
