#include "prs/PrsMenu.h"

#include "prs/FrmPrsBordro.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Ayar.h"
#include "prs/MdlPersonel_Mukellef.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/MdlPersonel_Servis.h"
#include "prs/PrsAphb.h"
#include "prs/PrsPdf.h"
#include "prs/PrsRapor.h"
#include "prs/PrsRaporKomut.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlQuxSelenium.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_NewYear.h"
#include "qxrforms/FrmQxrTopluIslem.h"
#include "reports/data/MdlQuxorOrtakRapor_Personel.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/CtlForm.h"
#include "ui/services/MdlQuxorGenel_NewYearBinding.h"
#include "ui/services/ModuleMainWindow.h"

#include <QtCore/QHash>

#include <algorithm>
#include <iterator>

namespace PrsMenu {

namespace {

using namespace ModuleMenu;

QHash<QString, Action> &actions()
{
    static QHash<QString, Action> a;
    return a;
}

template <void (*F)(FrmPrs_Ana &)>
void at(ModuleMainWindow &w)
{
    F(static_cast<FrmPrs_Ana &>(w));
}

// A command whose window later payroll work binds by key.
void later(ModuleMainWindow &w)
{
    const QString key = w.runningKey();
    const auto it = actions().constFind(key);
    if (it != actions().constEnd() && *it) {
        (*it)(static_cast<FrmPrs_Ana &>(w));
        return;
    }
    const Item *row = table().find(key);
    sayNotInThisVersion(row ? QString::fromUtf8(row->caption) : key, w.caption());
}

// The command procedures of the bulk runs, the XML files
// and the payslips: their windows come with later payroll
// work, bound by key.
void MENU_TopluPuantaj(ModuleMainWindow &w) { later(w); }
void MENU_XmlAphbCollectiveCreate(ModuleMainWindow &w) { later(w); }
void MENU_TopluIslem(ModuleMainWindow &w) { later(w); }
void MENU_TopluRapor(ModuleMainWindow &w) { later(w); }
void MENU_RprPusula(ModuleMainWindow &w) { later(w); }

// The check item only toggles; its state is read by the bulk commands.
void toggleOnly(ModuleMainWindow &) {}

void sonSecileni(FrmPrs_Ana &w)
{
    MdlQuxorOrtakRapor::gSonSecileniDirektAcSet(w.menuChecked(QStringLiteral("Son_Seçileni_Direkt_Aç")));
}

void goTo(FrmPrs_Ana &w, qint16 code)
{
    MdlPersonel::setYonlendirKodu(code);
    w.ModulYonlendir();
}
void MENU_PersonelKayit(FrmPrs_Ana &w) { goTo(w, 1); }
void MENU_XmlAphbCreate(ModuleMainWindow &w)
{
    MdlPersonel::puAphbXmlOlustur(&w, static_cast<FrmPrs_Ana &>(w).otoEntegrasyon());
}
// The register, then the window its close asked for.
void MENU_RprBordro(ModuleMainWindow &m)
{
    auto &w = static_cast<FrmPrs_Ana &>(m);
    FrmPrsBordro::ac(&w, m.runningKey() == QStringLiteral("ucretBordroIsci") ? 2 : 1);
    w.ModulYonlendir();
}
void MENU_Puantaj(FrmPrs_Ana &w) { goTo(w, 2); }

void isverenKayit(FrmPrs_Ana &) { MdlPersonel::gMukSecim(); }
void MENU_Parametre(FrmPrs_Ana &w) { (void)MdlPersonel::puParametreGoster_int(&w, false); }
void departman(FrmPrs_Ana &w) { MdlPersonel::puDepartmanIslem(&w); }
void pdks(FrmPrs_Ana &w) { MdlPersonel::puPdksTanim(&w); }
void kulRaporYeni(FrmPrs_Ana &) { MdlQuxorGenel::gKulTnmRapor_Goster(QString(), false); }

// The pickers in front of the statutory reports, the bank and short-time
// work lists, and the workforce check.
void secimli(ModuleMainWindow &w) { MdlPersonel::prRaporSecimli(static_cast<FrmPrs_Ana &>(w), w.runningKey()); }
void banka(ModuleMainWindow &w) { MdlPersonel::prBankaListe(static_cast<FrmPrs_Ana &>(w), w.runningKey()); }
void isgucu(FrmPrs_Ana &w) { MdlPersonel::prEdevletIskurAylikIsgucu(w); }

void yeniYil(FrmPrs_Ana &w) { MdlQuxorGenel::yeniCalismaYili(&w); }
void MENU_DSonuYeniYil_Toplu(FrmPrs_Ana &w) { FrmQxrTopluIslem::ac(&w, 0, &w); }
void ekOdeme(FrmPrs_Ana &w) { MdlPersonel::puEkOdemeTanim(&w); }
void MENU_PuantajKilit(FrmPrs_Ana &w) { MdlPersonel::puPuantajKilitGoster(&w); }
void eDevletSecenek(FrmPrs_Ana &w) { MdlPersonel::puEDevletSecenekGoster(&w); }
void ekKesinti(FrmPrs_Ana &w) { MdlPersonel::puEkKesintiTanim(&w); }

// The social-security employer site through the browser automation.
void pdfPreview(FrmPrs_Ana &w) { MdlPersonel::puPdfOnIzle(&w); }
void pdfDownload(FrmPrs_Ana &w) { (void)mdlQuxSelenium::puEdevletPrsDownloadPdfSelenium(w.CtlForm1); }
template <int Task>
void sgkSite(FrmPrs_Ana &w)
{
    (void)mdlQuxSelenium::puEdevletPrsSelenium(Task, QStringList(), w.CtlForm1);
}
template <int Task>
void sgkUpload(FrmPrs_Ana &w)
{
    (void)mdlQuxSelenium::puEdevletPrsUploadSelenium(Task, w.CtlForm1);
}

void ortalama(FrmPrs_Ana &) { MdlPersonel::puOrtalamaIsciSayisi(); }
// The forms without a picker: the whole period's employees.
void aphb(FrmPrs_Ana &w) { (void)MdlPrsRapor::FRP_APHB(1, QString(), nullptr, QString(), &w); }
void egbf(FrmPrs_Ana &w) { (void)MdlPrsRapor::FRP_EGBF(1, QString(), nullptr, QString(), &w); }
void clsmBelge(FrmPrs_Ana &w) { (void)MdlPrsRapor::FRP_ClsmBelge(1, QString(), QString(), nullptr, QString(), &w); }
template <int Kind>
void viziteKagidi(FrmPrs_Ana &w)
{
    (void)MdlPrsRapor::FRP_Vizite(Kind, QString(), &w);
}
void vizite(FrmPrs_Ana &) { MdlPersonel::puViziteIslem(); }

enum G { Genel, Raporlar, KulRpr, EDevlet, Servis, Donemsonu };
constexpr unsigned P = OnPanel;

Table makeTable()
{
    Table t;
    t.groups = {
        {"Genel", "Genel", "Genel", nullptr, nullptr, 3},
        {"Raporlar", "Raporlar", "Raporlar", nullptr, nullptr, 6},
        {"Kullanıcı Raporu", "group_kullanici_old", "group_kullanici_old", nullptr, nullptr, 10},
        {"E-Devlet", "E-Devlet", "E-Devlet", nullptr, nullptr, 8},
        {"Servis", "Servis", "Servis", nullptr, nullptr, 5},
        {"Dönemsonu", "Dönemsonu", "Dönemsonu", nullptr, nullptr, 10},
    };
    t.items = {
        {Genel, "Personel Kayıtları", "Personel_Kayıtları", "Shift+F2", P, nullptr, nullptr, at<MENU_PersonelKayit>},
        {Genel, "Puantaj İşlemleri", "Puantaj_İşlemleri", "Shift+F3", P, nullptr, nullptr, at<MENU_Puantaj>},
        {Genel, "XML Oluşturma (E-Bildirge)", "E-APHB", "", P, nullptr, nullptr, MENU_XmlAphbCreate},
        {Genel, "Toplu Puantajlama", "Toplu_Puantajlama", "Ctrl+Shift+F3", P, nullptr, nullptr, MENU_TopluPuantaj, "(Toplu)"},
        {Genel, "Toplu XML Oluşturma (E-Bildirge)", "Toplu_E-Bildirge_İşlemleri", "", P, nullptr, nullptr, MENU_XmlAphbCollectiveCreate},
        {Genel, "Toplu İşlemler (Tümü)", "Toplu_İşlemler", "", P, nullptr, nullptr, MENU_TopluIslem},
        {Genel, "Otomasyon Entegrasyonu", "Otomasyon_Entegrasyonu", "", Check | SepBefore, nullptr, nullptr, toggleOnly},

        {Raporlar, "Ücret Bordrosu (İşveren)", "ucretBordroIsvrn", "", P, nullptr, "Ücret Bordrosu (İşveren Bazlı)", MENU_RprBordro,
         "(İşveren Bazlı)"},
        {Raporlar, "Aylık Prim ve Hizmet Belgesi", "Aylık_Prim_ve_Hizmet_Belgesi", "", P, nullptr, nullptr,
         at<aphb>},
        {Raporlar, "Eksik Gün Bildirim Formu", "Sigortalıların_Eksik_Gün_Bildirim_Formu", "", P,
         "Sigortalıların Eksik Gün Bildirim Formu", nullptr, at<egbf>},
        {Raporlar, "Banka Maaş Ödeme Listesi", "bankaOdemeList", "", P, nullptr, nullptr, banka},
        {Raporlar, "Banka BES Ödeme Listesi", "bankaBesOdemeList", "", P, nullptr, nullptr, banka},
        {Raporlar, "Toplu Tazminat Maliyeti Raporu", "Toplu_Tazminat", "", P, nullptr, "", later},
        {Raporlar, "Kısa Çalışma Listesi", "kisaCalismaListesi", "", P, nullptr, nullptr, banka},
        {Raporlar, "Ücret Bordrosu (İşçi)", "ucretBordroIsci", "", P, nullptr, "Ücret Bordrosu (İşçi Bazlı)", MENU_RprBordro,
         "(İşçi Bazlı)"},
        {Raporlar, "Ücret Pusulası", "Ücret_Pusulası", "", P, nullptr, nullptr, secimli},
        {Raporlar, "İşe Giriş Bildirgesi", "İşe_Giriş_Bildirgesi", "", P, nullptr, nullptr, secimli},
        {Raporlar, "İşten Ayrılma Bildirgesi", "İşten_Ayrılma_Bildirgesi", "", P, nullptr, nullptr, secimli},
        {Raporlar, "İbraname", "RPR_Ibraname", "", P, nullptr, nullptr, secimli},
        {Raporlar, "Çalışma Belgesi (Bonservis)", "RPR_ClsmBelge", "", P, nullptr, nullptr, at<clsmBelge>},
        {Raporlar, "İstifa Dilekçesi", "RPR_Istifa", "", P, nullptr, nullptr, secimli},
        {Raporlar, "Vizite Kağıdı (Personel)", "Vizite_Kağıdı_(Personel)", "", P, nullptr, nullptr, at<viziteKagidi<403>>},
        {Raporlar, "Vizite Kağıdı (Eş-Çocuk)", "Vizite_Kağıdı_(Eş-Çocuk)", "", P, nullptr, nullptr, at<viziteKagidi<404>>},
        {Raporlar, "Vizite Kağıdı (Anne-Baba-Eş-Çocuk)", "Vizite_Kağıdı_(Anne-Baba-Eş-Çocuk)", "", P, nullptr, nullptr,
         at<viziteKagidi<405>>},
        {Raporlar, "Toplu Raporlar", "Toplu_Raporlar", "", P, "Toplu Raporlar (Tüm İşverenler)", nullptr, MENU_TopluRapor,
         "(Tüm İşverenler)"},
        {Raporlar, "Son Seçileni Direkt Aç", "Son_Seçileni_Direkt_Aç", "", Check | SepBefore, nullptr, nullptr,
         at<sonSecileni>},

        {EDevlet, "SGK Onaylı Hizmet Listesi ve Tahakkuk İndir (PDF)", "PDFDownLoad", "", P, nullptr, nullptr,
         at<pdfDownload>, "Sosyal Güvenlik Kurumu"},
        {EDevlet, "SGK Onaylı Hizmet Listesi ve Tahakkuk İncele (PDF)", "PDFOnIzle", "", P, nullptr, nullptr, at<pdfPreview>},
        {EDevlet, "SGK İşveren Sistemi", "SGK_isveren", "", P, nullptr, nullptr, at<sgkSite<4>>},
        {EDevlet, "SGK İş Kazası Bildirim Formu", "SGK_isKaza", "", P, nullptr, nullptr, at<sgkSite<5>>},
        {EDevlet, "SGK E-Vizite İşlemleri", "SGK_E-Vizite_İşlemleri", "", P, nullptr, "SGK E-Rapor İşlemleri", at<vizite>},
        {EDevlet, "SGK Toplu E-Giriş Gönder", "SGK_XmlGirisUpload", "", P, nullptr, nullptr, at<sgkUpload<1>>},
        {EDevlet, "SGK Toplu E-Çıkış Gönder", "SGK_XmlCikisUpload", "", P, nullptr, nullptr, at<sgkUpload<3>>},
        {EDevlet, "Aylık İşgücü Çizelgesi", "Aylık_İşgücü_Çizelgesi", "", P, "İŞKUR Aylık İşgücü Çizelgesi", nullptr,
         at<isgucu>, "Türkiye İş Kurumu"},
        {EDevlet, "Seçenekler", "Seçenekler", "", P, nullptr, "E-Devlet seçenekleri", at<eDevletSecenek>},

        {Servis, "İşveren Kayıt İşlemleri", "İşveren_Kayıt_İşlemleri", "Shift+F5", P, nullptr, nullptr, at<isverenKayit>},
        {Servis, "Genel Parametreler", "Genel_Parametreler", "", P, nullptr, nullptr, at<MENU_Parametre>},
        {Servis, "Departman İşlemleri", "Departman_İşlemleri", "", P, nullptr, nullptr, at<departman>},
        {Servis, "Diğer Ek Ödeme Tanımları", "Diğer_Ek_Ödeme_Tanımları", "", P, nullptr, nullptr, at<ekOdeme>},
        {Servis, "Diğer Ek Kesinti Tanımları", "Diğer_Ek_Kesinti_Tanımları", "", P, nullptr, nullptr, at<ekKesinti>},
        {Servis, "Puantaj Kilit İşlemleri", "Puantaj_Kilit_İşlemleri", "", P, nullptr, nullptr, at<MENU_PuantajKilit>},
        {Servis, "P.D.K.S. Bağlantı Tanımları", "PDKS_Tanımları", "", P, nullptr, nullptr, at<pdks>},
        {Servis, "Yıl içinde çalışan sayısı (4447 geç.19-20)", "SRVS_ortalama", "", P, "Yıl içinde çalışan sayısı",
         nullptr, at<ortalama>},
        {Servis, "Kullanıcı Tanımlı Rapor Oluştur", "Kullanıcı_Tanımlı_Rapor_Oluştur", "", P, nullptr, nullptr,
         at<kulRaporYeni>},

        {Donemsonu, "Yeni Çalışma Yılı", "Yeni_Çalışma_Yılı", "", P, nullptr, nullptr, at<yeniYil>},
        {Donemsonu, "Yeni Çalışma Yılı (Toplu)", "Yeni_Çalışma_Yılı_(Toplu)", "", P, nullptr, nullptr, at<MENU_DSonuYeniYil_Toplu>},
    };
    addToolsAndModules(t, QStringLiteral("MDL_Personel"));
    return t;
}

}  // namespace

const Table &table()
{
    static const Table t = makeTable();
    return t;
}

void bindAction(const QString &key, Action action) { actions().insert(key, std::move(action)); }
void unbindAll() { actions().clear(); }
bool bound(const QString &key) { return actions().contains(key); }

QStringList boundKeys()
{
    QStringList keys;
    const Opener viaBinding[] = {later, MENU_TopluPuantaj, MENU_XmlAphbCollectiveCreate, MENU_TopluIslem,
                                 MENU_TopluRapor, MENU_RprPusula};
    for (const Item &it : table().items)
        if (std::find(std::begin(viaBinding), std::end(viaBinding), it.open) != std::end(viaBinding))
            keys << QString::fromUtf8(it.key);
    return keys;
}

bool topluArgs(const QString &key, TopluArgs *args)
{
    TopluArgs a;
    if (key == QStringLiteral("Toplu_Puantajlama"))
        a = {9, QStringLiteral("Toplu Puantaj İşlemleri"), false};
    else if (key == QStringLiteral("Toplu_E-Bildirge_İşlemleri"))
        a = {10, QStringLiteral("Toplu XML İşlemleri (Aylık Prim Hizmet Belgesi)"), true};
    else if (key == QStringLiteral("Toplu_İşlemler"))
        a = {15, QStringLiteral("Toplu İşlemler"), true};
    else if (key == QStringLiteral("Toplu_Raporlar"))
        a = {12, QStringLiteral("Toplu Rapor İşlemleri"), false};
    else
        return false;
    if (args)
        *args = a;
    return true;
}

}  // namespace PrsMenu
