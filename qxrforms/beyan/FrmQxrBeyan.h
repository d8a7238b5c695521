#pragma once
// The declaration workbench "FrmQxrBeyan": one window for the six kinds of
// declaration of the chosen taxpayer and year. The period list of the kind
// sits on the left with "&Oku" and "&Hesapla", the kind's pages (a grid in a
// docked pane each) on the right, the commands in the chrome's menu and
// shortcut keys. The ledger that opens it passes what differs between the
// ledgers; the kinds' readers and calculations come through the registry of
// BeyanDongu, so this window links no ledger's core.

#include "qxrforms/beyan/core/BeyanDonem.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanTur.h"
#include "common/formats/XmlNode.h"
#include "common/services/MessageHistory.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>
#include <memory>

class ClsMssgHstry;
class DbGridConnection;
class DockingPane;
class GridControl;
class QDockWidget;
class QPushButton;
class QTabWidget;
class clsGridEX;
namespace BeyanYazdir {
struct BaskiDb;
}

class FrmQxrBeyan : public ModuleWindow
{
    Q_OBJECT
public:
    // What the opening ledger gives.
    struct Acilis {
        BeyanTur::Defter defter = BeyanTur::GenelMuhasebe;
        ModuleWindow::Module modul;   // the go-to code of a closing window
        QString modulAdi;             // "Muhasebe", "İşletme", "SMDefter"
        QString durumCubugu;          // the main window's status-bar caption
        // The declaration definitions window (general ledger), with kind,
        // variant and the taxpayer-year connection.
        std::function<void(QWidget *parent, int tip, int vergiTur)> tanimlar;
        // The taxpayer and year choice; true when the taxpayer changed
        // (empty: the framework's choice).
        std::function<bool(QWidget *window)> mukSecim;
    };

    FrmQxrBeyan(int beyanTip, const Acilis &acilis, QWidget *parent = nullptr);
    ~FrmQxrBeyan() override;

    int BeyanTip() const { return tip_; }
    int vergiTur() const { return vergiTur_; }
    int AktifSayfa() const { return aktif_; }
    void setAktifSayfa(int sayfa);
    int sayfaSayisi() const { return sayfaSayisi_; }

    // The chosen period row.
    qint16 DonemNo() const;
    QString DonemBilgi() const;
    QDate DonemIlkTarih(int index = 0) const;
    QDate DonemSonTarih(int index = 0) const;
    void prDonemAralik(qint32 &ilk, qint32 &son, int index = 0) const;
    QString donemAdi(int satir) const;

    void DonemDoldur();
    int AyDonemSayisi() const;
    void MukSecim();
    void prSayfaEnabled(bool a, bool b);
    void prSayfaGit(int adim);

    // The cycle: a failure is shown and ends the command.
    [[nodiscard]] bool BynRead(int donem);
    [[nodiscard]] bool BynCalc(int donem);
    [[nodiscard]] bool BynReadALL();
    [[nodiscard]] bool BynCalcALL();
    Q_INVOKABLE void puProgressBarProcess();
    [[nodiscard]] bool BynIsEkranbos(int donem);
    int prFirmaBilgiKontrol_int(ClsMssgHstry &mesajlar) const;
    void prGridRefresh();

    // "&Oku" (0) and "&Hesapla" (1), and the popup's item.
    void KmtPopUp_Click(int index);
    void PopUpHallet(const QString &key);

    void menuClick(const QString &key) override;
    void ShortKeyClick(const QString &key);

    // MUHSGK's pages (kind 1): the period's front and back pages, worker
    // notifications and R&D rows, the front rows' styles, the back page's
    // type-code rule, and the declaration through the exporter (target 0
    // XML, 1 portal JSON, 2 ledger-service JSON; "" when it failed).
    void GridDonem_Stp_RowChange();
    void Stp_OnArkaGridOku(int donem);
    void Stp_IsciBildirimOku(bool bagla);
    void Stp_Arge5746Oku(bool bagla);
    QString Grid2_Stp_RowFormat(clsGridEX *gx, int pos);
    void Grid3_Stp_ChangeList(const QString &kolon, int listIndex, const QVariant &value);
    QString prExportStp_str(int hedef);
    // The provisional declaration's grids (kind 2): the quarter's lines of
    // the variant and the earnings distribution; a typed amount takes the
    // sign its line's rule asks (also the annual kind's pages).
    void GridDonem_Gec_RowChange();
    void Grid_GecYil_AfterColUpdate(clsGridEX *gx, int colIndex = -1);
    // The quarter's e-declaration document; "" with the reasons in `mesajlar`.
    QString prGecXml_str(const QString &kodVer, QStringList &mesajlar);
    // The previous years' loss of the business and freelance ledgers.
    void MNU_GecYilZarari();
    // The annual declaration's four pages (kind 3): the year's rows of the
    // variant by page, their captions with the year markers as years; the
    // grid of the active page; the year's e-declaration document.
    void GridDonem_Yil_RowChange();
    QString Grid_Yil_RowFormat(clsGridEX *gx, int pos);
    clsGridEX *pf_cls_yilAktiveGrid() const;
    QString prYilXml_str(const QString &kodVer, QStringList &mesajlar);
    // Deletes the period months' worker notifications after `soru` is answered Yes.
    void Stp_IsciBildirimSifirla(const QString &soru);
    // The front grid's row styles of the kind a shade lighter than the grid.
    void prGridRenkAyarla();
    // VAT 2's pages (kind 4): the period's first page over the template's
    // lines and its sellers; a zero shows empty; a kind chosen fills its texts.
    void GridDonem_Kd2_RowChange();
    void Grid2_Kd2_RowFormat();
    void Grid_Kd2_AfterColUpdate(clsGridEX *gx, int colIndex);
    // The kinds the kind list of first-page line `ref` offers from now on
    // (those of the line's group and the empty one).
    void prKdv2IslmRefFilter(int ref);
    // The period's declaration (kind 4) after the page check: target 0 the
    // file's XML, 1 the portal JSON; "" when the check or the export failed.
    QString prExportKdv2_str(int hedef);
    // VAT 4's page (kind 5): the period's lines.
    void GridDonem_Kd4_RowChange();
    // The shown text of a VAT 4 line's cells (the exempt lines' rate).
    void prGrid2kdv4rowFormat(clsGridEX *gx, int pos);
    // The period's declaration through the exporter (kind 5): target 0 the
    // file's XML, 1 the portal JSON; "" when the export failed.
    QString prExportKdv4_str(int hedef);
    // VAT 1's pages (kind 0): the period's lines, list and packed pages.
    void GridDonem_Kdv_RowChange();
    void Grid_Kdv_AfterColUpdate(clsGridEX *gx, int colIndex);
    QString Grid_Kdv_RowFormat(clsGridEX *gx, int pos, bool hideId);
    void cGridKdv109_keyPress(int &keyCode);
    void kdv_sayfa04_oku(int donem);
    void kdv_sayfa04_yaz();
    void prKdv1ozelMatrahReadXml2grid(int donem);
    void prKdv1ozelMatrahSaveGrid2xml();
    // The VAT work database of kinds 0 and 4, open for the form's life.
    void KdvTmpFile();
    qx::DbConnectionPtr kdvTmp() const { return kdvTmp_; }
    QString kdvTmpYol() const { return kdvTmpYol_; }
    // The export's temporary database of the two packed pages: its qualifier
    // for SQL ("" when it could not be made); prKdv1tempDelete removes it.
    QString prKdv1tempCreate_str();
    void prKdv1tempDelete();
    // 1 when the withholding page's total is table 2's base, else 0 with the message.
    int prKdv1exportChecked_int();
    // The period's declaration through the exporter: target 0 the XML, 1 the
    // portal JSON; "" when the check or the export failed. The pages'
    // database goes afterwards in either case.
    QString prExportKdv1_str(int hedef);
    QString kdvIhracYol() const { return kdvIhracYol_; }
    // The element-by-element document of the period (called by no command).
    QString prKdv1Xml_str(const QString &kodVer, QStringList &mesajlar);

    // Printing the page in front ("Yazıcı" prints, "Önİzle" previews): the
    // grid kinds print the page's grid, VAT 2 and the provisional kind a
    // template of the pane's tag chosen from the declaration report folder.
    void MNU_Yazici(bool onIzleme);
    void prGridYazdir(clsGridEX *gx, bool onIzleme);
    QString pf_str_beyanFile();
    QString BynFileSelect(const QString &desen, const QString &baslik);
    // The variables of the loaded report: period, taxpayer, the provisional
    // page's amounts, the withholding front page's amounts; VAT 2's pages
    // give the path of the database the template reads ("" when it failed).
    void RPR_BynDNM();
    void RPR_BynFRM();
    void RPR_BynGecON();
    QString RPR_BynKd2ON();
    QString RPR_BynKd2ARKA();
    void RPR_BynStpON();
    // MUHSGK's detail report of one withholding code ("Detay Göster").
    void RPR_BynStpDetay(int kod);
    void MNU_DtyGstr();
    // The path of the last VAT 2 print's database (gone once the print ended).
    QString sonBaskiDb() const { return sonBaskiDb_; }

    // Delivering the declaration: the file command, the portal post (with
    // the send flag, else only the clipboard), the file itself, the pilot
    // rule between the two items, and the office-automation amounts.
    void MNU_XML();
    void prPortalPost(int gonder);
    [[nodiscard]] bool ps_xxx_xmlFileSave(const QString &metin, const QString &surum, const QString &uzanti);
    // The ledger-declaration service upload of MUHSGK (business and freelance
    // ledgers); the general ledger always writes a file.
    void ps_xxx_dftrBynProcess(const QString &metin);
    QString pf_str_gonderimMenu();
    void prGonderimMenuAyarla();
    QString pf_str_eBeyanApiKey() const;
    double BeyanTutar(bool ikinci) const;
    // The declaration text of the kind for a target; "" when it failed.
    QString beyanMetni(int hedef);
    [[nodiscard]] bool beyanMetniVar() const;
    QString sonDosya() const { return sonDosya_; }
    // The office-automation posting (the office library's by default).
    using OtoYazici = std::function<bool(const QString &dizin, const QString &mukKod, const QString &vergiKod, int id,
                                         const QDate &tarih, double tutar, quxor::MessageHistory *mesajlar, double tutar2)>;
    // Binds another posting; the one bound before comes back.
    static OtoYazici setOtoYazici(OtoYazici yazici);

    // What the window shows, for its tests.
    DockingPane *dPane() const { return dpane_; }
    QDockWidget *pane(int no) const;
    GridControl *periodGrid() const { return donemGrid_; }
    clsGridEX *periodWrapper() const { return donemGx_; }
    clsGridEX *wrapper(const QString &name) const;
    QPushButton *kmtPopUp(int index) const { return index == 0 ? kmtOku_ : kmtHesapla_; }
    QMenu *popup() const { return popup_; }
    QString popupTag() const { return popupTag_; }
    [[nodiscard]] bool pasteEnabled() const { return pasteEnabled_; }

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;
    void saveOptions() override;
    void closing() override;

private:
    void buildMenu();
    void buildPanes();
    void buildPeriodGrid();
    void prBynTypeChanged();
    void sgkSayfasi();
    void prShortKeysEnabled();
    void prParamValueGet();
    void prParamValueSet();
    void FormClosedRegIslem();
    void MenuEnabled();
    void donemDegisti();
    void satiraGit(int satir);
    void MNU_GnclIzin();
    void MNU_BynYok();
    clsGridEX *kopyaGridi() const;
    void sayfalariYenile();
    void MNU_PopUpCpy();
    void MNU_PopUpPst();
    void MNU_BynTnm();
    void MNU_BynDV();
    void MENU_MDLIslem(const QString &key);
    void hata(const QString &metin) const;
    BeyanDongu::Dongu dongu();
    int donemSatiri() const;
    int donemSayisi() const;
    void kdv1Kur();
    void gecKur();
    void yilKur();
    void satirIzgarasi(clsGridEX *gx, int noGenislik);
    void gecTanimAl(qlonglong ref, const QVariant &rowFormat, const QVariant &isaret, const QVariant &editType);
    void gecDamgaYaz(double tutar);
    QString gecMetni(int hedef);
    void kdv4Kur();
    void stpKur();
    void kdv2Kur();
    void stpSayilar();
    void stpArkaSatiri();
    void stpTurKurali(int kod, bool degisti);
    void kdvTmpKapat();
    QString kd2Baski(int sayfa);
    // A page grid's rows as ";" text with its column names.
    QString sayfaCsv(const QString &grid);
    // The page grids' link on the year file, made anew when that file
    // changed; false while no year file is open.
    [[nodiscard]] bool sayfaBaglantisi();

    int tip_;
    Acilis acilis_;
    int vergiTur_ = 0;
    int donemAyari_ = 0;
    int aktif_ = 1;
    int sayfaSayisi_ = 0;
    bool dolduruluyor_ = false;
    bool pasteEnabled_ = false;
    int secici_ = 0;
    int adimNo_ = 0;
    QString xmlBasi_;
    QString popupTag_;
    QList<QVariantList> kopya_;
    QStringList kopyaAlanlari_;
    DockingPane *dpane_ = nullptr;
    GridControl *donemGrid_ = nullptr;
    clsGridEX *donemGx_ = nullptr;
    QPushButton *kmtOku_ = nullptr, *kmtHesapla_ = nullptr;
    QMenu *popup_ = nullptr;
    QHash<QString, clsGridEX *> wrappers_;
    QHash<int, QDockWidget *> panes_;
    QList<BeyanDonem::Satir> donemler_;
    std::unique_ptr<DbGridConnection> kdvLink_;
    qx::DbConnectionPtr kdvTmp_;
    QString kdvTmpYol_, kdvIhracYol_;
    QHash<int, std::pair<QString, double>> tevkifat_;  // withholding kind -> fraction, share
    QString sonDosya_;
    QHash<int, QStringList> kdv2Turler_;  // VAT 2's kind -> code, text, share, fraction
    QSet<int> kdv2Liste_;                 // the kinds the current first-page line offers
    QHash<int, QVariantList> kdv2Sablon_;  // VAT 2's template line -> level, caption, the four edit flags
    QList<qlonglong> kdv2Sira_;            // its lines in the template's order
    QList<QVariantList> stpOdemeTurleri_;  // MUHSGK's payment kinds, the first one "none"
    qx::formats::XmlNode pilot_ = qx::formats::XmlNode::null();
    bool pilotOkundu_ = false;
    // The provisional or annual lines' definitions by line number.
    struct GecTanim {
        QString rowFormat;
        int isaret = 0;
        int editType = 1;
    };
    QHash<qlonglong, GecTanim> gecTanimlar_;
    // VAT 2's print database while a page prints.
    std::shared_ptr<BeyanYazdir::BaskiDb> baskiDb_;
    QString sonBaskiDb_;
};
