/*
 * Runs the declaration window for one of six kinds (tip_ 0 to 5): a period list at the left, page
 * grids beside it, and the menu, buttons and shortcut keys that read, calculate, copy and export.
 * The constructor builds menu, panes and the kind's own parts, and fills the period list last.
 * After that the chosen period row drives the window through donemDegisti, which rebinds the page
 * grids and calls the kind's own row-change method. Reading and calculating go through a cycle
 * object that dongu() makes anew for each command. Two members are shared widely: dolduruluyor_
 * silences row changes the code makes itself, and aktif_ holds the number of the page in use.
 */
#include "qxrforms/beyan/FrmQxrBeyan.h"

#include "common/formats/mdlQuxSelenium.h"

#include "ui/forms/WindowKit.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "qxrforms/beyan/core/BeyanAyar.h"
#include "qxrforms/beyan/core/BeyanFirmaKontrol.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridRowSource.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Literals with Turkish letters are UTF-8 bytes and have to come through here; read as Latin-1, a
// key such as "Yazıcı" would turn into other characters and match nothing.
QString u(const char *s) { return QString::fromUtf8(s); }

// The object name is more than a label: buildPanes uses it in lower case as the key in wrappers_,
// so two page grids must not share a name.
GridControl *yeniGrid(QWidget *parent, const QString &name)
{
    auto *g = new GridControl(parent);
    g->setObjectName(name);
    return g;
}

// The exporter's manual entries, messages and finished text reach the user
// through the framework's input box, message list and clipboard.
void exportBagla()
{
    // The handlers are set through static functions and capture nothing, so they hold no pointer
    // to a window that may close. Each new window simply sets them again.
    clsBeyanExport::setGirisKutusu([](const QString &prompt, const QString &title, const QString &def, const QString &type) {
        MdlWQInputBox::InputXInit(false);
        MdlWQInputBox::InputXCaption(title);
        MdlWQInputBox::InputXEnterInLastCol(true);
        // The type text picks the entry's format: "dbl" is a number with two decimals, "int" and
        // "bln" are whole numbers (a yes or no is therefore typed as a number), and anything else
        // is plain text.
        if (type == QLatin1String("dbl"))
            MdlWQInputBox::InputXElement(prompt, QString(), def, 0, 1, QStringLiteral("#,##0.00"), 0, false, true, QVariant(),
                                         MdlWQInputBox::KindNumber);
        else if (type == QLatin1String("int") || type == QLatin1String("bln"))
            MdlWQInputBox::InputXElement(prompt, QString(), def, 0, 1, QStringLiteral("0"), 0, false, true, QVariant(),
                                         MdlWQInputBox::KindNumber);
        else
            MdlWQInputBox::InputXElement(prompt, QString(), def);
        // An empty optional tells the exporter that the box gave no results. An entry left blank
        // is different: it comes back as an optional holding an empty text.
        QVariantList values;
        if (!MdlWQInputBox::InputXResults(values))
            return std::optional<QString>();
        return std::optional<QString>(values.value(0).toString());
    });
    clsBeyanExport::setMesajGoster([](const QString &title, const QStringList &messages) {
        ClsMssgHstry m;
        for (const QString &t : messages)
            m.mssgAdd(t);
        m.mssgShowMsgBox(title);
    });
    clsBeyanExport::setPano([](const QString &text) {
        if (QClipboard *c = QGuiApplication::clipboard())
            c->setText(text);
    });
}

}  // namespace

// tip_ and vergiTur_ have to be settled before buildMenu and buildPanes run, because these choose
// the visible items and the pages by them. The kind's own set-up (kdv1Kur and its like) follows
// buildPanes, when the page grids and their wrappers exist. The period list is filled near the
// end, since donemDegisti needs the panes, wrappers and actions.
FrmQxrBeyan::FrmQxrBeyan(int beyanTip, const Acilis &acilis, QWidget *parent)
    : ModuleWindow(parent, acilis.modul), tip_(beyanTip), acilis_(acilis)
{
    QX_TRACE("FrmQxrBeyan", "prFormLoad");
    exportBagla();
    setObjectName(QStringLiteral("FrmQxrBeyan"));
    setProperty("quxorModule", acilis.defter == BeyanTur::GenelMuhasebe ? 3 : acilis.defter == BeyanTur::Isletme ? 2 : 5);
    // Filled in before makeChrome, because the settings path and the stored menu marks are looked
    // up by this name.
    if (acilis_.modulAdi.isEmpty())
        acilis_.modulAdi = acilis.defter == BeyanTur::GenelMuhasebe ? QStringLiteral("Muhasebe")
                           : acilis.defter == BeyanTur::Isletme   ? u("İşletme")
                                                                  : QStringLiteral("SMDefter");
    // The tax variant: the firm's "Vergi Türü" in the general ledger, income elsewhere.
    if (acilis_.defter == BeyanTur::GenelMuhasebe && (tip_ == 2 || tip_ == 3))
        vergiTur_ = MdlQuxorGenel::firmValue(u("Vergi Türü")).toInt() == 1 ? 1 : 0;
    donemAyari_ = BeyanDonem::donemAyari(tip_);
    sayfaSayisi_ = BeyanTur::sayfaSayisi(tip_, vergiTur_);
    xmlBasi_ = BeyanTur::xmlBaslikBasi(tip_, acilis_.defter, mdlQuxorDB::puYil_int());
    setWindowTitle(BeyanTur::baslik(tip_, vergiTur_));
    resize(1100, 680);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    makeChrome(BeyanAyar::ayarYolu(acilis_.modulAdi));
    buildMenu();
    dpane_ = new DockingPane(this);
    dpane_->setObjectName(QStringLiteral("DPane1"));
    // The pages fill the frame: no free area beside the panes.
    dpane_->centralWidget()->setMaximumSize(0, 0);
    lay->addWidget(dpane_, 1);
    buildPeriodGrid();
    buildPanes();
    if (tip_ == 0)
        kdv1Kur();
    if (tip_ == 5)
        kdv4Kur();
    if (tip_ == 1)
        stpKur();
    if (tip_ == 2)
        gecKur();
    if (tip_ == 3)
        yilKur();
    if (tip_ == 4)
        kdv2Kur();
    prGridRenkAyarla();
    if (tip_ == 0 || tip_ == 4)
        KdvTmpFile();

    // Shortcut keys: all defined, enabled by kind (the chrome loads them at its Init).
    QString keys;
    // An entry is four fields parted by © and closed by ®: the number 3, the bare key, 0 and the
    // label. For "1" that is "3©1©0©", the label of SHIFT+CTRL+1, then "®". prShortKeysEnabled
    // asks for the entries with the same 3 and the same bare key.
    for (const char *k : {"1", "2", "3"})
        keys += QStringLiteral("3©") + u(k) + QStringLiteral("©0©") + BeyanTur::kisayolEtiketi(QStringLiteral("SHIFT+CTRL+") + u(k))
                + QStringLiteral("®");
    keys += QStringLiteral("3©DELETE©0©") + BeyanTur::kisayolEtiketi(QStringLiteral("SHIFT+CTRL+DELETE")) + QStringLiteral("®");
    chrome_->form()->setShortKeys(keys);
    finishChrome(acilis_.defter == BeyanTur::GenelMuhasebe ? u("Mükellef Seçimi") : QString());
    connect(chrome_->form(), &CtlForm::Load, this, &FrmQxrBeyan::prShortKeysEnabled);
    connect(chrome_->form(), &CtlForm::ShortKeyClick, this,
            [this](const QString &key, ClsShortKey *) { ShortKeyClick(key); });
    if (!acilis_.durumCubugu.isEmpty())
        chrome_->form()->setSBarCaption(acilis_.durumCubugu);

    // Second stage: the kind's stored values, then the period list.
    if (QAction *a = action(u("Otomasyon_Entegrasyonu")))
        a->setChecked(BeyanAyar::otoEntegrasyonOku(tip_, acilis_.modulAdi));
    if (tip_ == 2)
        if (QAction *a = action(QStringLiteral("bilancoEk")))
            a->setChecked(MdlReg::RegValue(0, BeyanAyar::ayarYolu(acilis_.modulAdi), QStringLiteral("bilancoEk"), 0).toInt() != 0);
    prParamValueGet();
    prBynTypeChanged();
    DonemDoldur();
    // donemDegisti is called outright, so the pages load even if the grid already stood on row 1
    // and reports no change. With an empty period list neither call is made.
    if (donemGx_->ubItemCount() > 0) {
        donemGrid_->setRow(1);
        donemDegisti();
    }
    // Bringing page 1 to the front comes before the focus call, so the window opens with the
    // keyboard in the period list, where Left and Right turn the pages.
    setAktifSayfa(1);
    donemGrid_->setFocus();
}

FrmQxrBeyan::~FrmQxrBeyan()
{
    // closing() makes the same two calls. Here they also serve a window that is destroyed without
    // being closed, so both functions have to bear being called twice.
    kdvTmpKapat();
    prKdv1tempDelete();
    // The children die after the members: their focus changes must not
    // reach the pane list any more.
    if (qApp)
        QObject::disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- building

void FrmQxrBeyan::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("Beyanname"));
    // Named separators go into actions_ like items do, so the visibility loops here and in
    // prBynTypeChanged can show or hide them by key.
    auto sep = [this](QMenu *menu, const QString &key) {
        QAction *a = menu->addSeparator();
        a->setObjectName(key);
        actions_.insert(key, a);
    };
    // The key, not the caption, is what menuClick compares. A key changed here must be changed
    // there too, and in the action(...) lookups; captions can change at run time, as the one of
    // "XML" does with each period.
    addItem(m, u("Yazıcı"), u("Yazıcı"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    addItem(m, u("Önİzle"), u("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    addItem(m, u("XML_Gönderen"), u("XML Gönderen"), {}, true);
    addItem(m, QStringLiteral("XML"), xmlBasi_, QKeySequence(Qt::CTRL | Qt::Key_X));
    addItem(m, QStringLiteral("menu_jsonPost"), u("E-Beyan Portalına Gönder"), QKeySequence(Qt::CTRL | Qt::Key_P));
    addItem(m, QStringLiteral("menu_beyanyokBuChecked"), u("Bu döneme ait beyanım yok"), {}, true);
    addItem(m, QStringLiteral("menu_beyanyokSonrakiChecked"), u("Sonraki aylarda beyanım yok"), {}, true);
    addItem(m, QStringLiteral("ortakBilgi"), QStringLiteral("Ortak Bilgileri"));
    QMenu *fayda = m->addMenu(u("Faydalanıcı"));
    // A submenu's action is not made by addItem, so it is named and entered in actions_ by hand;
    // otherwise action(key) would not find it.
    fayda->menuAction()->setObjectName(QStringLiteral("menu_faydalanici"));
    actions_.insert(QStringLiteral("menu_faydalanici"), fayda->menuAction());
    addItem(fayda, QStringLiteral("menu_faydalaniciProcess"), u("Faydalanıcı Bilgileri"));
    addItem(fayda, QStringLiteral("menu_faydalaniciChecked"), u("Önceki Dönemi Kapsar"), {}, true);
    addItem(m, QStringLiteral("bilancoEk"), u("Bilanço Eki Var"), {}, true);
    sep(m, QStringLiteral("sepDuzeltme"));
    addItem(m, QStringLiteral("menu_duzeltmeChecked"), u("Düzeltme Beyanı"), {}, true);
    m->addSeparator();
    addItem(m, u("Güncellemeye İzin Ver/Verme"), u("Güncellemeye İzin Ver"), {}, true);
    addItem(m, QStringLiteral("Otomasyon_Entegrasyonu"), QStringLiteral("Otomasyon Entegrasyonu"), {}, true);
    sep(m, u("SepTanım"));
    addItem(m, u("Beyan_Tanımlamaları"), BeyanTur::tanimBaslik(tip_, vergiTur_), QKeySequence(Qt::CTRL | Qt::Key_T));
    sep(m, QStringLiteral("SepDamga"));
    addItem(m, QStringLiteral("Beyanname_Damga_Vergisi"), QStringLiteral("Beyanname Damga Vergisi"));
    addItem(m, u("Geçmiş_Yıl_Zararları"), u("Mahsup Edilecek Geçmiş Yıl Zararları"));
    sep(m, QStringLiteral("SepDetay"));
    addItem(m, u("Kayıt_Detayları"), u("Detay Göster"), QKeySequence(Qt::Key_F8));
    addItem(m, QStringLiteral("menu_pos"), QStringLiteral("Pos Bilgisi"));

    // The two redirect items keep their keys in every ledger and change only their captions, so
    // menuClick can send them to FormClosed(1) and FormClosed(2) without asking for the ledger.
    const bool gl = acilis_.defter == BeyanTur::GenelMuhasebe;
    QMenu *secim = chrome_->addMenu(u("Seçim"));
    addItem(secim, QStringLiteral("ModulYonlendir1"), gl ? u("Hesap Planı") : u("Gider Kayıtları"),
            QKeySequence(Qt::SHIFT | Qt::Key_F2));
    addItem(secim, QStringLiteral("ModulYonlendir2"), gl ? u("Fiş İşlemleri") : u("Gelir Kayıtları"),
            QKeySequence(Qt::SHIFT | Qt::Key_F3));
    sep(secim, QStringLiteral("sep1"));
    addItem(secim, u("Mükellef Seçimi"), u("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));

    QMenu *arac = chrome_->addMenu(u("Araç"));
    addItem(arac, u("Not Sayfası"), u("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, u("Hesap Makinası"), u("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));

    QMenu *mod = chrome_->addMenu(u("Modüller"));
    // menuClick hands keys that begin with MDL_ to MENU_MDLIslem, so a module added to this table
    // needs no branch of its own there.
    const struct { const char *key, *caption; QKeySequence keys; } mods[] = {
        {"MDL_Muhasebe", "Muhasebe", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1)},
        {"MDL_İşletme", "İşletme", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2)},
        {"MDL_SMDefter", "S. M. Defteri", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3)},
        {"MDL_Personel", "Personel", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4)},
        {"MDL_Otomasyon", "Otomasyon", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_5)},
        {"MDL_EBeyan", "E-Beyanname İşlemleri", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_6)},
        {"MDL_Desktop", "Masaüstünü Göster", QKeySequence(Qt::META | Qt::Key_D)},
        {"MDL_None", "Programdan Çıkış", QKeySequence(Qt::ALT | Qt::Key_F4)},
    };
    for (const auto &md : mods)
        addItem(mod, u(md.key), u(md.caption), md.keys);

    // The buttons' popup and the copy popup stay out of the chrome's menu.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopUp"));
    // Both captions are empty here because KmtPopUp_Click writes them each time before it shows
    // the popup, with the chosen period's name in the first.
    actions_.add(this, popup_, QStringLiteral("PopUp1"), QString(), {}, false, [this](const QString &k) { menuClick(k); });
    actions_.add(this, popup_, QStringLiteral("PopUp2"), QString(), {}, false, [this](const QString &k) { menuClick(k); });
    auto *kopya = new QMenu(this);
    kopya->setObjectName(QStringLiteral("PopUpKopyala"));
    actions_.add(this, kopya, QStringLiteral("PopUp_Kopyala"), QStringLiteral("Kopyala"), {}, false,
                 [this](const QString &k) { menuClick(k); });
    // Paste starts disabled. MenuEnabled sets it from pasteEnabled_, which MNU_PopUpCpy turns on
    // once it has really copied a row.
    actions_.add(this, kopya, u("PopUp_Yapıştır"), u("Yapıştır"), {}, false, [this](const QString &k) { menuClick(k); })
        ->setEnabled(false);

    // Runs after all items are made, as it can only reach actions that are already entered.
    // prBynTypeChanged repeats it when the tax variant may have changed.
    for (const QString &key : BeyanTur::menuAnahtarlari())
        if (QAction *a = action(key))
            a->setVisible(BeyanTur::menuGorunur(key, tip_, acilis_.defter, vergiTur_));
    if (QAction *a = action(u("Güncellemeye İzin Ver/Verme")))
        a->setChecked(false);
}

void FrmQxrBeyan::buildPeriodGrid()
{
    auto *cont = new QWidget(dpane_);
    cont->setObjectName(QStringLiteral("donemCont"));
    auto *v = new QVBoxLayout(cont);
    v->setContentsMargins(2, 2, 2, 2);
    donemGrid_ = yeniGrid(cont, BeyanTur::donemGrid(tip_));
    donemGrid_->setDataMode(99);
    struct C { const char *key, *caption; bool visible; int width; };
    // The column order must match the values that DonemDoldur passes to ubRowAdd: eight for kind
    // 1, six for the others. The keys matter as well, because DonemNo, DonemBilgi and donemAdi
    // read the cells back by them.
    const QList<C> cols = tip_ == 1
        ? QList<C>{{"period", "", true, 400}, {"periodName", "Dönem", true, 2200}, {"monthStart1", "", false, 0},
                   {"monthEnd1", "", false, 0}, {"monthStart3", "", false, 0}, {"monthEnd3", "", false, 0},
                   {"preview", "", false, 0}, {"readType", "", false, 0}}
        : QList<C>{{"Ay", "", true, 400}, {"Adı", "Dönem", true, 2200}, {"xxIlk Tarih", "", false, 0},
                   {"İlk Tarih", "", false, 0}, {"Son Tarih", "", false, 0}, {"InfoCol", "", false, 0}};
    for (const C &c : cols) {
        GridColumn *col = donemGrid_->columns().add(u(c.key));
        col->setCaption(u(c.caption));
        col->setVisible(c.visible);
        col->setWidth(c.width);
        col->setEditType(GridCodes::EditNone);
    }
    donemGrid_->setAllowEdit(false);
    donemGrid_->setGridLines(0);
    v->addWidget(donemGrid_, 1);
    auto *buttons = new QHBoxLayout;
    kmtOku_ = new QPushButton(QStringLiteral("&Oku"), cont);
    kmtOku_->setObjectName(QStringLiteral("KmtPopUp_0"));
    kmtHesapla_ = new QPushButton(QStringLiteral("&Hesapla"), cont);
    kmtHesapla_->setObjectName(QStringLiteral("KmtPopUp_1"));
    buttons->addWidget(kmtOku_);
    buttons->addWidget(kmtHesapla_);
    v->addLayout(buttons);
    connect(kmtOku_, &QPushButton::clicked, this, [this] { KmtPopUp_Click(0); });
    connect(kmtHesapla_, &QPushButton::clicked, this, [this] { KmtPopUp_Click(1); });

    // This wrapper is deliberately not entered in wrappers_, so what loops over the page grids,
    // such as sayfalariYenile or the edit switch in MNU_GnclIzin, leaves the period list alone.
    donemGx_ = new clsGridEX(this);
    donemGx_->init(donemGrid_, nullptr, this);
    donemGx_->setUbIsData(true);
    donemGx_->setIsHoldRowColPosition(true);
    // DonemDoldur and satiraGit move the row themselves and set dolduruluyor_ meanwhile. Without
    // this test, each row a run over all periods steps to would set off the full reload of
    // donemDegisti.
    connect(donemGx_, &clsGridEX::rowChange, this, [this](int) {
        if (!dolduruluyor_)
            donemDegisti();
    });
    // Left and Right switch pages rather than columns.
    connect(donemGx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 37 || *key == 39) {
            // Left (37) steps back and Right (39) forward. Setting key and shift to 0 leaves the
            // grid nothing to move a column with, and the focus goes back to the period list so
            // that the next arrow key arrives here again.
            const int adim = *key == 37 ? -1 : 1;
            *key = 0;
            *shift = 0;
            prSayfaGit(adim);
            donemGrid_->setFocus();
        }
    });

    QDockWidget *p = dPaneCreate(dpane_, DockingPane::DockLeft, cont, 37, QString(), nullptr, 0, 100, 250);
    // Id 0 stands for the period list and page numbers start at 1. The handlers that set aktif_
    // skip 0, so working in the period list does not change the active page.
    DockingPane::setPaneId(p, 0);
    panes_.insert(0, p);
}

void FrmQxrBeyan::buildPanes()
{
    QDockWidget *ilk = nullptr;
    for (const BeyanTur::Sayfa &s : BeyanTur::sayfalar(tip_, vergiTur_)) {
        auto *cont = new QWidget(dpane_);
        cont->setObjectName(s.kap);
        cont->setProperty("specialTag", s.etiket);
        auto *v = new QVBoxLayout(cont);
        v->setContentsMargins(0, 0, 0, 0);
        // The key is stored in lower case. wrapper() lowers its argument too, so its callers may
        // write the name in any case, but a direct wrappers_.value(...) needs the literal in lower
        // case already, as "grid_stparka" is.
        auto wrap = [this](GridControl *g) {
            auto *gx = new clsGridEX(this);
            gx->init(g, nullptr, this);
            wrappers_.insert(g->objectName().toLower(), gx);
            return gx;
        };
        if (tip_ == 1 && s.no == 3) {
            // The SGK page: notifications and, hidden at start, the R&D incentive tab.
            auto *tabs = new QTabWidget(cont);
            tabs->setObjectName(QStringLiteral("TabControl1"));
            GridControl *isci = yeniGrid(tabs, s.grid);
            GridControl *arge = yeniGrid(tabs, QStringLiteral("grid_stpArge5746"));
            tabs->addTab(isci, QStringLiteral("SGK Bildirimleri"));
            tabs->addTab(arge, u("Ar-Ge Teşvik Bildirimleri"));
            tabs->widget(0)->setProperty("tabKey", QStringLiteral("tpageSgkBildirimleri"));
            tabs->widget(1)->setProperty("tabKey", QStringLiteral("tpageSgkArge"));
            tabs->setTabVisible(1, false);
            v->addWidget(tabs);
            wrap(isci);
            wrap(arge);
        } else {
            GridControl *g = yeniGrid(cont, s.grid);
            v->addWidget(g);
            clsGridEX *gx = wrap(g);
            if (s.grid == QLatin1String("grid_kdv109"))
                gx->setTag(QStringLiteral("2"));
            // The 109 and special-base pages keep their rows themselves.
            if (s.grid == QLatin1String("grid_kdv109") || s.grid == QLatin1String("grid_kdvOzelMatrah")) {
                g->setDataMode(99);
                gx->setUbIsData(true);
            }
            if (s.no <= 2)
                gx->setIsHoldRowColPosition(true);
        }
        if (tip_ == 0 && s.no == 3) {
            // The withholding-kind list of page 3 is a drop-down, never shown by itself.
            GridControl *cmb = yeniGrid(cont, QStringLiteral("Grid_KdvCmb"));
            cmb->hide();
            wrap(cmb);
        }
        QDockWidget *p = nullptr;
        if (s.alta)
            p = dPaneCreate(dpane_, DockingPane::DockBottom, cont, 37, s.baslik, nullptr, s.no);
        else
            p = dPaneCreate(dpane_, DockingPane::DockRight, cont, 39, s.baslik, nullptr, s.no);
        // The first page that is not a bottom one becomes the anchor and the later ones are
        // stacked on it as tabs. Bottom pages stay docks of their own, visible together with the
        // tabbed page.
        if (!s.alta) {
            if (ilk)
                dpane_->tabifyDockWidget(ilk, p);
            else
                ilk = p;
        }
        // Kinds 2 and 3 start with an empty tag. For kind 2, prBynTypeChanged then gives page 1
        // its tag, taken from the page list of the current tax variant.
        p->setProperty("paneTag", tip_ == 2 || tip_ == 3 ? QString() : s.etiket);
        p->setVisible(s.sayilir || s.alta);
        panes_.insert(s.no, p);
        // A page's grid popup offers copy and paste while editing is allowed.
        for (GridControl *g : cont->findChildren<GridControl *>()) {
            clsGridEX *gx = wrappers_.value(g->objectName().toLower());
            if (gx && (s.no == 2 || (tip_ == 2 && s.no == 2)) && (tip_ == 1 || tip_ == 2 || tip_ == 4)) {
                // Several rows are chosen at once with Ctrl and Shift.
                g->setMultiSelect(true);
                // Permission is asked at each showing, so the popup follows the menu's check mark
                // without connecting anew. MenuEnabled runs before the popup opens, so Paste
                // reflects whether something has been copied by then.
                connect(gx, &clsGridEX::popupMenuShow, this, [this](int, int, int) {
                    QAction *izin = action(u("Güncellemeye İzin Ver/Verme"));
                    if (!izin || !izin->isChecked())
                        return;
                    MenuEnabled();
                    if (QMenu *k = findChild<QMenu *>(QStringLiteral("PopUpKopyala")))
                        k->popup(QCursor::pos());
                });
            }
        }
    }
    // Two signals keep aktif_ right. This one reports a tab brought to the front even if no cell
    // in it gets the focus; the focus signal below also covers bottom pages, which are not tabs.
    connect(dpane_, &QMainWindow::tabifiedDockWidgetActivated, this, [this](QDockWidget *d) {
        const int id = DockingPane::paneId(d);
        if (id != 0)
            aktif_ = id;
    });
    // The pane in front becomes the active page when it gets the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Key 0 is passed over, so a click in the period list leaves the active page as it was.
        // now is null when the focus leaves the application, and then nothing changes either.
        for (auto it = panes_.cbegin(); it != panes_.cend(); ++it)
            if (it.key() != 0 && now && it.value()->isAncestorOf(now))
                aktif_ = it.key();
    });
}

// ---------------------------------------------------------------- periods

void FrmQxrBeyan::DonemDoldur()
{
    QX_TRACE("FrmQxrBeyan", "DonemDoldur");
    // When no list comes back, the old one stays whole. donemler_ and the grid rows must be
    // replaced together, because the date functions take donemler_.at(r - 1) for grid row r.
    const auto rows = BeyanDonem::DonemDoldur(tip_, donemAyari_, mdlQuxorDB::puYil_int());
    if (!rows)
        return;
    dolduruluyor_ = true;
    donemler_ = *rows;
    donemGx_->ubErase();
    for (const BeyanDonem::Satir &s : donemler_) {
        if (tip_ == 1)
            donemGx_->ubRowAdd({s.no, s.adi, s.ilk, s.son, s.ilk3, s.son3, s.bilgi, s.readType});
        else
            donemGx_->ubRowAdd({s.no, s.adi, s.xxIlk.isValid() ? QVariant(s.xxIlk) : QVariant(), s.ilk, s.son, s.bilgi});
    }
    (void)donemGx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // Lowered only after the rebind, so row changes that the rebind itself causes stay silent too.
    // The caller has to refresh the pages afterwards.
    dolduruluyor_ = false;
}

int FrmQxrBeyan::AyDonemSayisi() const { return BeyanDonem::AyDonemSayisi(tip_, donemAyari_); }

// The chosen row counted from 1, or 0 when the grid stands outside the list, for instance when it
// is empty. The functions below build on that 0: DonemNo then gives 0, DonemBilgi an empty text
// and the date functions an invalid date.
int FrmQxrBeyan::donemSatiri() const
{
    const int r = donemGrid_->row();
    return r >= 1 && r <= donemGx_->ubItemCount() ? r : 0;
}

int FrmQxrBeyan::donemSayisi() const { return donemGx_->ubItemCount(); }

// Gives the number stored in the row, not the row's position. BynRead and BynCalc are called with
// this number, while the runs over all periods take the position from donemSatiri.
qint16 FrmQxrBeyan::DonemNo() const
{
    const int r = donemSatiri();
    return r ? qint16(donemGx_->ubValues(tip_ == 1 ? QStringLiteral("period") : QStringLiteral("Ay"), r).toInt()) : 0;
}

QString FrmQxrBeyan::DonemBilgi() const
{
    const int r = donemSatiri();
    return r ? donemGx_->ubValues(tip_ == 1 ? QStringLiteral("preview") : QStringLiteral("InfoCol"), r).toString() : QString();
}

// A row outside the list gives its number as text, so a message is never left without a name: with
// no period chosen the caption shows "0".
QString FrmQxrBeyan::donemAdi(int satir) const
{
    if (satir < 1 || satir > donemGx_->ubItemCount())
        return QString::number(satir);
    return donemGx_->ubValues(tip_ == 1 ? QStringLiteral("periodName") : u("Adı"), satir).toString();
}

// The dates of the chosen row, as the list was built (the grid keeps them as text).
QDate FrmQxrBeyan::DonemIlkTarih(int index) const
{
    const int r = donemSatiri();
    if (!r || r > donemler_.size())
        return {};
    const BeyanDonem::Satir &s = donemler_.at(r - 1);
    // Only kind 1 has two pairs of dates: index 0 is ilk and son, index 1 is ilk3 and son3, and
    // any other index gives an invalid date. The other kinds ignore the index, which is why
    // MNU_BynDV can ask for index 1 whatever the kind.
    if (tip_ == 1)
        return index == 0 ? s.ilk : index == 1 ? s.ilk3 : QDate();
    return s.ilk;
}

QDate FrmQxrBeyan::DonemSonTarih(int index) const
{
    const int r = donemSatiri();
    if (!r || r > donemler_.size())
        return {};
    const BeyanDonem::Satir &s = donemler_.at(r - 1);
    if (tip_ == 1)
        return index == 0 ? s.son : index == 1 ? s.son3 : QDate();
    return s.son;
}

// index picks the date pair as in DonemIlkTarih. With no row chosen, both conversions are given an
// invalid date.
void FrmQxrBeyan::prDonemAralik(qint32 &ilk, qint32 &son, int index) const
{
    ilk = mdlMainLibrary::gf_lng_toLong(DonemIlkTarih(index));
    son = mdlMainLibrary::gf_lng_toLong(DonemSonTarih(index));
}

// Moves the selection without the work of a row change, so the pages still show the former period
// until sayfalariYenile or donemDegisti runs. A row outside the list, or the one already chosen,
// is ignored. dolduruluyor_ ends as false whatever it was before, so do not call this from a
// stretch that still needs it set.
void FrmQxrBeyan::satiraGit(int satir)
{
    if (satir >= 1 && satir <= donemGx_->ubItemCount() && donemGrid_->row() != satir) {
        dolduruluyor_ = true;
        donemGrid_->setRow(satir);
        dolduruluyor_ = false;
    }
}

// Every grid reads its rows again; a page grid not yet tied to its table
// stays as it is.
void FrmQxrBeyan::sayfalariYenile()
{
    for (clsGridEX *gx : std::as_const(wrappers_))
        if (gx->gridObject()->dataMode() != 1 || gx->connection())
            (void)gx->rebindEX();  // the grid named its failure; the list stays as it was
    if (tip_ == 1)
        stpSayilar();
    if (tip_ == 4)
        Grid2_Kd2_RowFormat();
}

// Brings the whole window to the chosen period. The rebind comes before the kind's own row-change
// method, so that method finds the new period's rows in the grids. Commands that change stored
// data end with this call, or with prGridRefresh, to show the result.
void FrmQxrBeyan::donemDegisti()
{
    QX_TRACE("FrmQxrBeyan", "donemDegisti");
    if (const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1)) {
        // An empty transaction first, as the change always did: it settles
        // what another window of the year left open.
        if (cn->begin())
            (void)cn->commit();  // an empty transaction: nothing of its own to lose
    }
    sgkSayfasi();
    sayfalariYenile();
    if (tip_ == 0)
        GridDonem_Kdv_RowChange();
    if (tip_ == 5)
        GridDonem_Kd4_RowChange();
    if (tip_ == 1)
        GridDonem_Stp_RowChange();
    if (tip_ == 4)
        GridDonem_Kd2_RowChange();
    if (tip_ == 2)
        GridDonem_Gec_RowChange();
    if (tip_ == 3)
        GridDonem_Yil_RowChange();
    // The text is built from xmlBasi_ each time and not from the action's present text, which
    // would gain one more period in brackets at every row change.
    if (QAction *a = action(QStringLiteral("XML")))
        a->setText(xmlBasi_ + QStringLiteral(" - (") + DonemBilgi() + QStringLiteral(")"));
    if (tip_ == 0 || tip_ == 1 || tip_ == 4)
        prGonderimMenuAyarla();
    if (QDockWidget *p = panes_.value(0))
        p->setWindowTitle(DonemBilgi());
    // The mark for "no declaration" cannot stay on a period that holds values. BynIsEkranbos also
    // answers false when the count failed, so the mark is taken off in that case as well.
    QAction *yok = action(QStringLiteral("menu_beyanyokBuChecked"));
    if (yok && yok->isChecked() && !BynIsEkranbos(DonemNo()))
        yok->setChecked(false);
}

void FrmQxrBeyan::MukSecim()
{
    QX_TRACE("FrmQxrBeyan", "MukSecim");
    // Written while the present taxpayer is still open: PRMValue stores the setting by taxpayer
    // and year, so after the switch it would land with the newly chosen one.
    prParamValueSet();
    if (tip_ == 0)
        kdv_sayfa04_yaz();
    for (clsGridEX *gx : std::as_const(wrappers_))
        if (!gx->rebindBefore())
            return;  // the refused row was named and stays: the taxpayer stays too
    // The old values are noted before the switch, to tell afterwards what really changed. The file
    // path is kept as text because a change of taxpayer closes its connections, so comparing
    // connections would say nothing about the file.
    const int eskiTur = vergiTur_, eskiAyar = donemAyari_, eskiYil = mdlQuxorDB::puYil_int();
    const qx::DbConnectionPtr eskiCn = mdlQuxorDB::puCn_ado(1);
    const QString eskiDosya = eskiCn ? eskiCn->path() : QString();
    const bool degisti = acilis_.mukSecim ? acilis_.mukSecim(this) : MdlQuxorGenel::gMukSecim(this);
    if (acilis_.defter == BeyanTur::GenelMuhasebe && (tip_ == 2 || tip_ == 3))
        vergiTur_ = MdlQuxorGenel::firmValue(u("Vergi Türü")).toInt() == 1 ? 1 : 0;
    donemAyari_ = BeyanDonem::donemAyari(tip_);
    const int yil = mdlQuxorDB::puYil_int();
    // The tax variant and the period setting are read again before this test, because they can
    // differ even when the list reports no change. Only if all four stayed the same are the pages
    // left as they are.
    if (!degisti && vergiTur_ == eskiTur && donemAyari_ == eskiAyar && yil == eskiYil)
        return;
    prParamValueGet();
    bool yenidenOku = false;
    if (donemAyari_ != eskiAyar || yil != eskiYil) {
        DonemDoldur();
        // qBound needs a lower limit that is not above the upper, so an empty list is left out. If
        // the grid stands on row 9 when twelve months become four quarters, the result is row 4;
        // row 0 becomes row 1.
        if (donemGx_->ubItemCount() > 0)
            satiraGit(qBound(1, donemGrid_->row(), donemGx_->ubItemCount()));
        // The same year of the same taxpayer, read monthly and now quarterly
        // (or back): its stored periods are those of the other list, so that
        // the first quarter would show January. Every period is read again.
        const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
        yenidenOku = donemAyari_ != eskiAyar && yil == eskiYil && cn && cn->path() == eskiDosya && donemSayisi() > 0;
    }
    prBynTypeChanged();
    if (yenidenOku)
        (void)BynReadALL();  // it says what failed
    prGridRefresh();
}

// Fits what is already built to the tax variant and the working year. Panes and menu items are
// only shown, hidden or renamed and never created, so it can run after every switch of taxpayer as
// well as once from the constructor.
void FrmQxrBeyan::prBynTypeChanged()
{
    QX_TRACE("FrmQxrBeyan", "prBynTypeChanged");
    sayfaSayisi_ = BeyanTur::sayfaSayisi(tip_, vergiTur_);
    xmlBasi_ = BeyanTur::xmlBaslikBasi(tip_, acilis_.defter, mdlQuxorDB::puYil_int());
    for (const QString &key : BeyanTur::menuAnahtarlari())
        if (QAction *a = action(key))
            a->setVisible(BeyanTur::menuGorunur(key, tip_, acilis_.defter, vergiTur_));
    prGonderimMenuAyarla();
    sgkSayfasi();
    if (tip_ == 2)
        if (QDockWidget *p = panes_.value(1))
            p->setProperty("paneTag", BeyanTur::sayfalar(2, vergiTur_).first().etiket);
    // Kind 3 shows pages 3 and 4 only in tax variant 1. They are hidden rather than removed, so a
    // later switch to a taxpayer of that variant brings them back.
    if (tip_ == 3)
        for (int i = 3; i <= 4; ++i)
            if (QDockWidget *p = panes_.value(i))
                p->setVisible(vergiTur_ == 1);
    setWindowTitle(BeyanTur::baslik(tip_, vergiTur_));
    if (QAction *a = action(u("Beyan_Tanımlamaları")))
        a->setText(BeyanTur::tanimBaslik(tip_, vergiTur_));
    // A variant with fewer pages can leave aktif_ beyond the last one, for example 4 when only 2
    // are left; the window then goes back to page 1.
    if (aktif_ > sayfaSayisi_)
        setAktifSayfa(1);
}

// MUHSGK's SGK page by the working year, the chosen month (12 before any
// is chosen) and the province of the firm's tax office.
void FrmQxrBeyan::sgkSayfasi()
{
    QDockWidget *p = panes_.value(3);
    if (tip_ != 1 || !p)
        return;
    const QDate ilk = DonemIlkTarih(0);
    p->setEnabled(BeyanTur::sgkSayfasiAcik(
        mdlQuxorDB::puYil_int(), ilk.isValid() ? ilk.month() : 12,
        MdlQuxorGenel::gsVdIlKod_str(MdlQuxorGenel::firmValue(QStringLiteral("Vergi Daire Kodu")).toString())));
}

void FrmQxrBeyan::prGridRefresh()
{
    donemDegisti();
}

// ---------------------------------------------------------------- pages

QDockWidget *FrmQxrBeyan::pane(int no) const { return panes_.value(no); }

clsGridEX *FrmQxrBeyan::wrapper(const QString &name) const { return wrappers_.value(name.toLower()); }

// Page 0 and unknown numbers are refused and the active page stays. show() also uncovers a page
// that was hidden on purpose, and whether the page is enabled is not asked, so the caller has to
// choose a suitable one, as prSayfaGit does.
void FrmQxrBeyan::setAktifSayfa(int sayfa)
{
    QDockWidget *p = panes_.value(sayfa);
    if (!p || sayfa < 1)
        return;
    aktif_ = sayfa;
    p->show();
    p->raise();
}

// Page 1 is never touched. b is for page 3 alone and a for the other pages from 2 up: with a false
// and b true, pages 1 and 3 stay usable, provided the kind has a page 3.
void FrmQxrBeyan::prSayfaEnabled(bool a, bool b)
{
    for (int p = 2; p <= sayfaSayisi_; ++p)
        if (QDockWidget *d = panes_.value(p))
            d->setEnabled(p == 3 ? b : a);
}

void FrmQxrBeyan::prSayfaGit(int adim)
{
    const int p = BeyanTur::sayfaGit(aktif_, adim, sayfaSayisi_, [this](int n) {
        QDockWidget *d = panes_.value(n);
        // isHidden is asked and not isVisible, because isVisible is also false for a page whose
        // window is not on screen yet.
        return d && d->isEnabled() && !d->isHidden();
    });
    setAktifSayfa(p);
}

bool FrmQxrBeyan::eventFilter(QObject *watched, QEvent *event) { return ModuleWindow::eventFilter(watched, event); }

// ---------------------------------------------------------------- cycle

BeyanDongu::Dongu FrmQxrBeyan::dongu()
{
    // Made anew for each command so that it carries the connection in force now; one kept in a
    // member would still hold the former taxpayer's after MukSecim. Its callbacks capture this
    // window, so the object must not outlive it.
    BeyanDongu::Dongu::Baglam b;
    b.tip = tip_;
    b.cn = mdlQuxorDB::puCn_ado(1);
    const int tip = tip_;
    // Further placeholder values for the cycle, worked out when it asks for them: kind 2 adds
    // {naceCode_str}, kind 4 adds {ortakOdb_str}, and the other kinds add nothing.
    b.ekDegerler = [tip](int) {
        BeyanDongu::Degerler d;
        if (tip == 2)
            d << std::pair<QString, QVariant>(QStringLiteral("{naceCode_str}"),
                                              MdlQuxorGenel::gf_str_naceKodlari(mdlQuxorDB::moduleKind()));
        if (tip == 4)
            d << std::pair<QString, QVariant>(QStringLiteral("{ortakOdb_str}"), mdlQuxorDB::puDbnameOrtakROinQuery_str());
        return d;
    };
    b.satiraGit = [this](int r) { satiraGit(r); };
    b.donemAdi = [this](int r) { return donemAdi(r); };
    b.ilerleme = [this](const QString &t) {
        // Only counted up here. BynReadALL and BynCalcALL set adimNo_ back to 0 before they start;
        // a new run over all periods has to do the same, or its progress goes on from the last
        // one.
        ++adimNo_;
        MdlWQForm::gProgressStep(adimNo_, 0, t);
    };
    return BeyanDongu::Dongu(b);
}

void FrmQxrBeyan::hata(const QString &metin) const
{
    // The icon depends on how the text ends: the sentence about something not being in this
    // version shows as information (64), everything else as an error (16). If that sentence is
    // reworded where it is made, it has to be reworded here too.
    const bool eksik = metin.endsWith(QStringLiteral("bu sürümde bulunmuyor."));
    MdlWQForm::MsgBoxEX(metin, QString(), QString(), windowTitle(), 0, eksik ? 64 : 16);
}

bool FrmQxrBeyan::BynRead(int donem)
{
    // The special-base page the reading replaces is kept as it was typed first.
    if (tip_ == 0)
        prKdv1ozelMatrahSaveGrid2xml();
    BeyanDongu::Dongu d = dongu();
    const BeyanDongu::Sonuc r = d.BynRead(donem);
    // Done before the message and also after a failure, so the error box stands over pages that
    // show what the tables hold now.
    sayfalariYenile();
    if (!r.ok)
        hata(r.hata);
    return r.ok;
}

bool FrmQxrBeyan::BynCalc(int donem)
{
    // The calculation takes the special-base page as stored.
    if (tip_ == 0)
        prKdv1ozelMatrahSaveGrid2xml();
    BeyanDongu::Dongu d = dongu();
    // Unlike BynRead, this leaves the pages as they are. Its callers, PopUpHallet and MNU_BynYok,
    // finish with donemDegisti, which reloads them.
    const BeyanDongu::Sonuc r = d.BynCalc(donem);
    if (!r.ok)
        hata(r.hata);
    return r.ok;
}

bool FrmQxrBeyan::BynReadALL()
{
    if (tip_ == 0)
        prKdv1ozelMatrahSaveGrid2xml();
    WindowKit::BusyCursor kum;
    adimNo_ = 0;
    MdlWQForm::gProgressStep(0, donemSayisi());
    // The pages are not rebound in here. Callers refresh afterwards: PopUpHallet through
    // donemDegisti, MukSecim and MNU_BynDV through prGridRefresh.
    BeyanDongu::Dongu d = dongu();
    const BeyanDongu::Sonuc r = d.BynReadALL(donemSayisi(), donemSatiri());
    if (!r.ok)
        hata(r.hata);
    return r.ok;
}

bool FrmQxrBeyan::BynCalcALL()
{
    if (tip_ == 0)
        prKdv1ozelMatrahSaveGrid2xml();
    WindowKit::BusyCursor kum;
    adimNo_ = 0;
    BeyanDongu::Dongu d = dongu();
    const BeyanDongu::Sonuc r = d.BynCalcALL(donemSayisi(), donemSatiri());
    if (!r.ok)
        hata(r.hata);
    return r.ok;
}

// The work behind the progress window. PopUpHallet sets secici_ just before it starts that window:
// 0 reads all periods, any other value calculates them.
void FrmQxrBeyan::puProgressBarProcess()
{
    // Each says what failed.
    if (secici_ == 0)
        (void)BynReadALL();
    else
        (void)BynCalcALL();
}

bool FrmQxrBeyan::BynIsEkranbos(int donem)
{
    const BeyanDongu::EkranBos e =
        BeyanDongu::BynIsEkranbos(mdlQuxorDB::puCn_ado(1), tip_, donem, mdlQuxorDB::puDbnameOrtakROinQuery_str());
    // A page that cannot be counted is taken as holding values, so nothing is cleared unasked.
    return e.ok && e.bos;
}

// Gives 1 when there is nothing to report and 0 otherwise. The whole list is counted, so messages
// already in it also lead to 0; pass a new ClsMssgHstry, as ShortKeyClick does. When no firm
// values are loaded, an empty set is checked in their place.
int FrmQxrBeyan::prFirmaBilgiKontrol_int(ClsMssgHstry &mesajlar) const
{
    const std::shared_ptr<MdlQuxorGenel::FirmValues> f = MdlQuxorGenel::firmValues();
    const QStringList m = BeyanFirmaKontrol::mesajlar(f ? *f : MdlQuxorGenel::FirmValues());
    for (const QString &s : m)
        mesajlar.mssgAdd(s);
    return mesajlar.mssgCount() == 0 ? 1 : 0;
}

void FrmQxrBeyan::KmtPopUp_Click(int index)
{
    // Set before anything is shown, because PopUpHallet learns only from popupTag_ which of the
    // two buttons was pressed. Kind 3 has no choice between one period and all, so it goes
    // straight to the single-period command.
    popupTag_ = index == 0 ? QStringLiteral("Oku") : QStringLiteral("Hesapla");
    if (tip_ == 3) {
        PopUpHallet(QStringLiteral("PopUp1"));
        donemGrid_->setFocus();
        return;
    }
    const QString ad = donemAdi(donemSatiri());
    action(QStringLiteral("PopUp1"))->setText((index == 0 ? QStringLiteral("Okunacak Dönem : ") : QStringLiteral("Hesaplanacak Dönem : ")) + ad);
    action(QStringLiteral("PopUp2"))->setText(index == 0 ? u("Okunacak Dönem : Tümü") : u("Hesaplanacak Dönem : Tümü"));
    QPushButton *b = kmtPopUp(index);
    // popup() returns at once and does not wait for a choice. The choice arrives later through
    // menuClick, so the focus call below already runs while the popup is open.
    popup_->popup(b->mapToGlobal(QPoint(0, b->height())));
    donemGrid_->setFocus();
}

void FrmQxrBeyan::PopUpHallet(const QString &key)
{
    QX_TRACE("FrmQxrBeyan", "PopUpHallet");
    const int p = DonemNo();
    BeyanDongu::Dongu d = dongu();
    const bool okuma = popupTag_ == QLatin1String("Oku");
    // Asked before any pending edit is committed or any data touched, so a kind that cannot be
    // read or calculated ends with a message and nothing changed.
    if (!(okuma ? d.okuyabilir() : d.hesaplayabilir())) {
        hata(d.eksikMesaji(okuma));
        return;
    }
    if (!okuma) {
        // A pending cell edit on the first two pages is committed first.
        for (int i = 1; i <= 2; ++i)
            if (QDockWidget *pn = panes_.value(i))
                for (GridControl *g : pn->findChildren<GridControl *>())
                    if (clsGridEX *gx = wrappers_.value(g->objectName().toLower()))
                        (void)gx->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    }
    if (key == QLatin1String("PopUp1")) {
        WindowKit::BusyCursor kum;
        // Each says what failed.
        if (okuma)
            (void)BynRead(p);
        else
            (void)BynCalc(p);
    } else if (key == QLatin1String("PopUp2")) {
        secici_ = okuma ? 0 : 1;
        MdlWQForm::ProgBarProcess_Start(this, AyDonemSayisi(), QStringLiteral("Lütfen Bekleyiniz..."), 175);
    }
    // Also runs after a failed command, so the pages and captions match what is stored and not
    // what was there before.
    donemDegisti();
}

// ---------------------------------------------------------------- commands

void FrmQxrBeyan::menuClick(const QString &key)
{
    QX_TRACE("FrmQxrBeyan", "CtlForm1_MenuClick");
    // A checkable item without a branch here, such as "bilancoEk" or "XML_Gönderen", just keeps
    // its check mark. Other methods read the mark when they need it, for example when the settings
    // are saved.
    if (key == QLatin1String("menu_pos")) {
        // The portal's POS task, as the ledgers' "İnternet Vergi Dairesi (POS)" runs it.
        (void)mdlQuxSelenium::puEdevletQxrSelenium(0, chrome_->form());  // it tells the user what it did
    } else if (key == QLatin1String("ortakBilgi") || key == QLatin1String("menu_faydalaniciProcess")) {
        // The firm's own lists, which the corporate declaration attaches;
        // the other ledgers keep none.
        if (acilis_.defter == BeyanTur::GenelMuhasebe) {
            if (key == QLatin1String("ortakBilgi"))
                FrmQxrFaaliyet::puOrtaklarProcess(mdlQuxorDB::puCn_ado(1), this);
            else
                FrmQxrFaaliyet::puFaydalaniciProcess(mdlQuxorDB::puCn_ado(1), this);
        }
    } else if (key == u("Yazıcı") || key == u("Önİzle")) {
        MNU_Yazici(key == u("Önİzle"));
    } else if (key == u("Kayıt_Detayları")) {
        MNU_DtyGstr();
    } else if (key == QLatin1String("XML")) {
        MNU_XML();
    } else if (key == QLatin1String("menu_jsonPost")) {
        prPortalPost(1);
    } else if (key == QStringLiteral("menu_beyanyokBuChecked")) {
        MNU_BynYok();
    } else if (key == u("Güncellemeye İzin Ver/Verme")) {
        MNU_GnclIzin();
    } else if (key == u("Beyan_Tanımlamaları")) {
        MNU_BynTnm();
    } else if (key == u("Geçmiş_Yıl_Zararları")) {
        MNU_GecYilZarari();
    } else if (key == QStringLiteral("Beyanname_Damga_Vergisi")) {
        MNU_BynDV();
    } else if (key == QStringLiteral("ModulYonlendir1")) {
        FormClosed(1);
    } else if (key == QStringLiteral("ModulYonlendir2")) {
        FormClosed(2);
    } else if (key == u("Mükellef Seçimi")) {
        if (acilis_.defter == BeyanTur::GenelMuhasebe)
            MukSecim();
    } else if (key == u("Not Sayfası") || key == u("Hesap Makinası")) {
        MdlWQForm::gAracAl(key);
    } else if (key.startsWith(QStringLiteral("MDL_"))) {
        MENU_MDLIslem(key);
    } else if (key == QStringLiteral("PopUp1") || key == QStringLiteral("PopUp2")) {
        PopUpHallet(key);
    } else if (key == QStringLiteral("PopUp_Kopyala")) {
        MNU_PopUpCpy();
    } else if (key == u("PopUp_Yapıştır")) {
        MNU_PopUpPst();
    }
}

void FrmQxrBeyan::MenuEnabled()
{
    if (tip_ == 0 || tip_ == 4 || tip_ == 5) {
        action(u("Yazıcı"))->setEnabled(true);
        action(u("Önİzle"))->setEnabled(true);
    }
    if (tip_ == 1 || tip_ == 2 || tip_ == 4)
        action(u("PopUp_Yapıştır"))->setEnabled(pasteEnabled_);
    if (tip_ == 1) {
        // The row count is tested before a cell is read, so an empty grid is not asked for a
        // value. Details are offered only while page 1 is active and its current row has a Kod
        // other than 0.
        clsGridEX *on = wrappers_.value(QStringLiteral("grid_stpon"));
        const bool kod = on && on->rowCount() > 0 && on->valueC(QStringLiteral("Kod")).toInt() != 0;
        action(u("Kayıt_Detayları"))->setEnabled(aktif_ == 1 && kod);
    }
}

void FrmQxrBeyan::MNU_GnclIzin()
{
    // The item's check mark is itself the stored state. The copy and paste popup set up in
    // buildPanes asks the same mark, so allowing edits opens that popup as well.
    const bool izin = action(u("Güncellemeye İzin Ver/Verme"))->isChecked();
    for (clsGridEX *gx : std::as_const(wrappers_)) {
        if (izin)
            gx->xmlColumnsClear();
        gx->setEditMode(0);
        gx->setAllowEdit(izin);
        gx->setAllowDelete(izin);
        // VAT 4 and the provisional kind never add rows; the others add where their page does.
        gx->setAllowAddnew(izin && tip_ != 5 && tip_ != 2);
    }
    if (tip_ == 1) {
        action(QStringLiteral("menu_beyanyokSonrakiChecked"))->setEnabled(izin);
        action(QStringLiteral("menu_duzeltmeChecked"))->setEnabled(izin);
    }
    if (tip_ == 5)
        action(QStringLiteral("menu_beyanyokSonrakiChecked"))->setEnabled(izin);
}

void FrmQxrBeyan::MNU_BynYok()
{
    // Qt has already switched a checkable action when its handler runs, so isChecked() gives the
    // new state: checked means the period is to be emptied, unchecked offers to create its values
    // again.
    QAction *a = action(QStringLiteral("menu_beyanyokBuChecked"));
    const int p = DonemNo();
    if (a->isChecked()) {
        // An empty period needs neither the question nor the clearing. If the count failed, the
        // answer is false and the user is still asked.
        if (BynIsEkranbos(p))
            return;
        // Only 6, the Yes button, goes on. After any other answer the mark is taken off again, so
        // it does not claim an empty period while the values are still there.
        if (MdlWQForm::MsgBoxEX(u("İlgili döneme ait beyanname verileri silinecek. Emin misiniz?"), QString(), QString(),
                                windowTitle(), 4, 48, 7)
            != 6) {
            a->setChecked(false);
            return;
        }
        const BeyanDongu::Sonuc r = BeyanDongu::ps_xxx_screenClear(mdlQuxorDB::puCn_ado(1), tip_, p);
        sayfalariYenile();
        if (!r.ok) {
            hata(r.hata);
            a->setChecked(false);
        }
        return;
    }
    // Any answer but Yes leaves the period empty and the item unchecked.
    if (MdlWQForm::MsgBoxEX(u("İlgili döneme ait beyanname verileri oluşturulsun mu?"), QString(), QString(), windowTitle(),
                            4, 32, 7)
        != 6)
        return;
    // The calculation runs only on a period that was read successfully; after a failed read
    // BynRead has already shown its message.
    if (BynRead(p))
        (void)BynCalc(p);  // it says what failed
    donemDegisti();
}

// The page in front when it is one of the pages whose rows are copied and
// pasted (MUHSGK "Ödemeler", VAT 2 "Kesinti Yapılan Satıcılar", provisional
// "Matrah Bildirimi" with its earnings grid); nullptr otherwise.
clsGridEX *FrmQxrBeyan::kopyaGridi() const
{
    // The grid is found by the pane's title, which buildPanes takes from the page list. A title
    // changed there has to be changed here as well, otherwise copy and paste do nothing on that
    // page without a message.
    const QString baslik = panes_.value(aktif_) ? panes_.value(aktif_)->windowTitle() : QString();
    if (baslik == u("Ödemeler"))
        return wrappers_.value(QStringLiteral("grid_stparka"));
    if (baslik == u("Kesinti Yapılan Satıcılar"))
        return wrappers_.value(QStringLiteral("grid_kdv2arka"));
    if (baslik == u("Matrah Bildirimi"))
        return wrappers_.value(QStringLiteral("grid_geckzncdglm"));
    return nullptr;
}

void FrmQxrBeyan::MNU_PopUpCpy()
{
    QX_TRACE("FrmQxrBeyan", "MNU_PopUpCpy");
    clsGridEX *gx = kopyaGridi();
    if (!gx || gx->rowCount() == 0)
        return;
    (void)gx->rebindBefore();  // a refused row was named; the values are read as the grid holds them
    const std::shared_ptr<GridRecordSet> rs = gx->adoRecordSet();
    if (!rs)
        return;
    // With no rows selected, the current row is copied; with no current row either, the list stays
    // empty and the method ends further down.
    QList<int> secili = gx->gridObject()->selectedPositions();
    if (secili.isEmpty() && gx->row() > 0)
        secili << gx->row();
    QList<QVariantList> kopya;
    for (int pos : std::as_const(secili)) {
        // RowIndex counts from 1 and the record set from 0, so a RowIndex of 5 reads record 4. A
        // position without a record, with RowIndex 0, gives -1 and is passed over.
        const int kayit = gx->RowIndex(pos) - 1;
        if (kayit < 0 || kayit >= rs->recordCount())
            continue;
        QVariantList satir;
        for (int f = 0; f < rs->fieldCount(); ++f)
            satir << rs->value(kayit, f);
        kopya << satir;
    }
    // The rows are gathered in a local list first, so a copy that finds nothing leaves the earlier
    // copy ready to paste.
    if (kopya.isEmpty())
        return;
    // Rows and field names are replaced together, since a value is found later by the position of
    // its field's name. What is kept are values and not references to rows, so they can be pasted
    // after another period has been chosen.
    kopya_ = kopya;
    kopyaAlanlari_.clear();
    for (int f = 0; f < rs->fieldCount(); ++f)
        kopyaAlanlari_ << rs->fieldName(f);
    pasteEnabled_ = true;
}

// A field the database numbers itself: the pasted row gets a new one.
static bool kendiSayar(const GridRecordSet &rs, int f)
{
    // The name is tested first because it works for any record set. The auto-increment flag can be
    // asked only of a RecordSetGridSource; for any other kind the cast gives null and the name
    // alone decides.
    if (rs.fieldName(f).compare(QStringLiteral("RowID"), Qt::CaseInsensitive) == 0)
        return true;
    const auto *db = dynamic_cast<const RecordSetGridSource *>(&rs);
    return db && db->recordSet() && db->recordSet()->field(f).autoIncrement;
}

void FrmQxrBeyan::MNU_PopUpPst()
{
    QX_TRACE("FrmQxrBeyan", "MNU_PopUpPst");
    clsGridEX *gx = kopyaGridi();
    if (!gx || kopya_.isEmpty())
        return;
    // Pasting writes through a record set opened on the page's own source, so a page without a
    // connection or source is left alone.
    GridConnection *c = gx->connection();
    const QString kaynak = gx->recordSource();
    if (!c || kaynak.isEmpty())
        return;
    if (!gx->rebindBefore())
        return;  // the refused row was named and stays: nothing runs
    // All the rows or none: a failed row takes back the ones before it.
    QString hataMetni;
    if (!c->beginTrans()) {
        hata(u("Kayıtlar yapıştırılamadı.\n") + c->lastError());
        return;
    }
    const std::shared_ptr<GridRecordSet> rs = c->openRecordSet(kaynak, true);
    if (!rs)
        hataMetni = c->lastError();
    const int donem = DonemNo();
    for (int i = 0; hataMetni.isEmpty() && i < kopya_.size(); ++i) {
        const int r = rs->addNew();
        if (r < 0) {
            hataMetni = rs->lastError().isEmpty() ? u("Kayıt eklenemiyor.") : rs->lastError();
            break;
        }
        for (int f = 0; f < rs->fieldCount(); ++f) {
            const QString alan = rs->fieldName(f);
            if (kendiSayar(*rs, f))
                continue;
            // Fields are matched by name and not by position, so the two record sets may order
            // them differently. A field that the copy does not have gives -1 and is left unset.
            const int k = int(kopyaAlanlari_.indexOf(alan));
            // The period is never taken from the copy: a row copied in period 3 and pasted while
            // period 4 is chosen is stored under 4. Null values are not written, so such a field
            // keeps what addNew gave it.
            const QVariant v = alan.compare(u("Dönem"), Qt::CaseInsensitive) == 0 ? QVariant(donem)
                               : k >= 0                                         ? kopya_.at(i).value(k)
                                                                                : QVariant();
            if (!v.isNull())
                rs->setValue(r, f, v);
        }
        if (!rs->update(r))
            hataMetni = rs->lastError();
    }
    // The commit is tried only when no row failed. The reason is fetched before the rollback,
    // because the rollback may replace the connection's last error.
    if (!hataMetni.isEmpty() || !c->commitTrans()) {
        const QString neden = hataMetni.isEmpty() ? c->lastError() : hataMetni;
        c->rollbackTrans();
        (void)gx->rebindEX();  // the grid named its failure; the list stays as it was
        hata(u("Kayıtlar yapıştırılamadı; hiçbiri eklenmedi.\n") + neden);
        return;
    }
    (void)gx->rebindEX();  // the grid named its failure; the list stays as it was
}

void FrmQxrBeyan::MNU_BynTnm()
{
    // The definitions window is handed in by whoever opens this one; without it the user gets a
    // message instead.
    if (!acilis_.tanimlar) {
        MdlWQForm::gNotInThisVersion(BeyanTur::tanimBaslik(tip_, vergiTur_), windowTitle());
        return;
    }
    acilis_.tanimlar(this, tip_, vergiTur_);
}

void FrmQxrBeyan::MNU_BynDV()
{
    QX_TRACE("FrmQxrBeyan", "MNU_BynDV");
    const QList<BeyanAyar::Damga> bolumler = BeyanAyar::damgaBolumleri(tip_);
    if (bolumler.isEmpty())
        return;
    MdlWQInputBox::InputXInit(false);
    MdlWQInputBox::InputXCaption(QStringLiteral("Beyanname Damga Vergisi"));
    MdlWQInputBox::InputXEnterInLastCol(true);
    MdlWQInputBox::InputXParentForm(this);
    // The amounts in force on the day the chosen period's declaration is
    // dated; one not defined shows empty and is typed here.
    const QDate tarih = BeyanAyar::beyanTarihi(DonemSonTarih(1));
    for (const BeyanAyar::Damga &d : bolumler) {
        const BeyanAyar::DamgaTutari t = BeyanAyar::damgaTutari(d.bolum, tarih);
        const QVariant v = t.ok ? QVariant(t.tutar) : QVariant();
        MdlWQInputBox::InputXElement(d.baslik, d.bolum, v, 0, 1, QStringLiteral("Standard"), 0, true, true, QVariant(),
                                     MdlWQInputBox::KindNumber);
    }
    QVariantList values;
    if (!MdlWQInputBox::InputXResults(values))
        return;
    QList<std::pair<QString, double>> yaz;
    for (int i = 0; i < bolumler.size(); ++i)
        yaz.append({bolumler.at(i).bolum, values.value(i).toDouble()});
    if (!BeyanAyar::damgaYaz(yaz, tarih)) {
        hata(u("Damga vergisi tutarları kaydedilemedi."));
        return;
    }
    // first() is sure to exist here, since a kind without stamp sections returned at the top.
    if (tip_ == 2)
        gecDamgaYaz(yaz.first().second);
    if (tip_ == 1) {
        BeyanDongu::Dongu d = dongu();
        if (d.okuyabilir() && BynReadALL())
            (void)BynCalcALL();  // it says what failed
        prGridRefresh();
    }
}

void FrmQxrBeyan::MENU_MDLIslem(const QString &key)
{
    // A refused module change leaves the window open and writes nothing. Once accepted, the
    // settings are written before the window is closed.
    if (!MdlQuxorGenel::gModulDegistir(key))
        return;
    FormClosedRegIslem();
    FormClosed(0);
}

void FrmQxrBeyan::ShortKeyClick(const QString &key)
{
    QX_TRACE("FrmQxrBeyan", "ShortKeyClick");
    const bool sifirla = key == QLatin1String("SHIFT+CTRL+DELETE");
    // The export keys first need complete firm data and show what is lacking. The DELETE key makes
    // no declaration text, so it skips this check.
    if (!sifirla) {
        ClsMssgHstry m;
        if (!prFirmaBilgiKontrol_int(m)) {
            m.mssgShowMarkup(windowTitle());
            return;
        }
    }
    if (sifirla) {
        if (tip_ == 1)
            Stp_IsciBildirimSifirla(BeyanTur::kisayolEtiketi(key));
        else
            MdlWQForm::gNotInThisVersion(u("İşçi Sayılarını Sıfırla"), windowTitle());
        return;
    }
    // Stays -1 for a key that has no target in this kind, for example SHIFT+CTRL+2 outside kind 1,
    // and the method then ends without a message.
    int hedef = -1;
    if (key == QLatin1String("SHIFT+CTRL+1"))
        hedef = BeyanDongu::XmlDosyasi;
    else if (key == QLatin1String("SHIFT+CTRL+3"))
        hedef = BeyanDongu::PortalJson;
    else if (key == QLatin1String("SHIFT+CTRL+2") && tip_ == 1)
        hedef = BeyanDongu::DefterBeyanJson;
    if (hedef < 0)
        return;
    if (!beyanMetniVar()) {
        MdlWQForm::gNotInThisVersion(BeyanTur::baslik(tip_, vergiTur_) + u(" metni"), windowTitle());
        return;
    }
    QString metin;
    {
        // The braces end the busy cursor before the message box opens. An empty text ends the
        // method afterwards, with the clipboard left as it was.
        WindowKit::BusyCursor kum;
        metin = beyanMetni(hedef);
    }
    if (metin.isEmpty())
        return;
    mdlMainLibrary::gs_xxx_clipboardSetText(metin);
    MdlWQForm::MsgBoxEX(BeyanTur::kisayolEtiketi(key), QString(), QString(), windowTitle(), 0, 64, 7, std::nullopt, 1, true);
}

void FrmQxrBeyan::prShortKeysEnabled()
{
    for (const QString &k : BeyanTur::kisayollar(tip_)) {
        // Strips the common start to get the bare key under which the constructor defined the
        // entry: "SHIFT+CTRL+2" becomes "2". A key the form does not know is passed over.
        const QString key = k.mid(QStringLiteral("SHIFT+CTRL+").size());
        if (ClsShortKey *s = chrome_->form()->ShortKeyItem(3, key))
            s->setEnabled(true);
    }
}

// ---------------------------------------------------------------- settings

void FrmQxrBeyan::prParamValueGet()
{
    // Only kinds 2 and 3 keep this mark. It is stored by taxpayer and year, so MukSecim writes it
    // before the switch and reads it again for the new choice.
    if (tip_ != 2 && tip_ != 3)
        return;
    if (QAction *a = action(u("XML_Gönderen")))
        a->setChecked(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("BEYAN"), u("XML_Gönderen"),
                                              MdlQuxorGenel::PrmTaxpayerYear, 0)
                          .toInt()
                      != 0);
}

void FrmQxrBeyan::prParamValueSet()
{
    if (tip_ != 2 && tip_ != 3)
        return;
    if (QAction *a = action(u("XML_Gönderen")))
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("BEYAN"), u("XML_Gönderen"),
                                MdlQuxorGenel::PrmTaxpayerYear, a->isChecked() ? 1 : 0);
}

// These marks are stored under the module's name and not by taxpayer, which is why MukSecim
// neither saves nor reloads them.
void FrmQxrBeyan::FormClosedRegIslem()
{
    if (QAction *a = action(QStringLiteral("Otomasyon_Entegrasyonu")))
        BeyanAyar::otoEntegrasyonYaz(tip_, acilis_.modulAdi, a->isChecked());
    if (tip_ == 2)
        if (QAction *a = action(QStringLiteral("bilancoEk")))
            MdlReg::RegValue(1, BeyanAyar::ayarYolu(acilis_.modulAdi), QStringLiteral("bilancoEk"), a->isChecked() ? 1 : 0);
}

void FrmQxrBeyan::saveOptions()
{
    prParamValueSet();
    FormClosedRegIslem();
}

void FrmQxrBeyan::closing()
{
    for (clsGridEX *gx : std::as_const(wrappers_))
        (void)gx->rebindBefore();  // the window goes: a refused row was named by the grid
    // The pending edits above are committed first, so these two take the values as last typed.
    if (tip_ == 0) {
        kdv_sayfa04_yaz();
        prKdv1ozelMatrahSaveGrid2xml();
    }
    kdvTmpKapat();
    prKdv1tempDelete();
}

#include "moc_FrmQxrBeyan.cpp"
