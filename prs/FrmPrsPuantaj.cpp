/*
 * Runs the payroll module's timesheet window: a list of the open employer's employees for one
 * month and one timesheet number, with commands that enter, cancel, import and integrate
 * timesheets. Panel clicks, Enter and double click go through menuClick, which also knows the menu
 * keys and passes them to the MENU_ methods; these call the MdlPersonel services, and those that
 * change rows reload the list through prIsvrnRefresh. The reload sets month_, firstDay_ and
 * lastDay_ and ends in prMenuEnabled, which works out satirDurum_ for the current row; the
 * commands rely on these members. load must succeed before the window is run, as ac does it.
 * entegrasyonGerek_ remembers changes not yet integrated, so that leaving the window can ask about
 * them.
 */
#include "prs/FrmPrsPuantaj.h"
#include "prs/PrsWindowKit.h"
#include "prs/MdlPersonel_Servis.h"

#include "prs/MdlPersonel_Mukellef.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/core/ClsPdks.h"
#include "prs/core/MdlPersonel_Agi.h"
#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_Entegrasyon.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_PuanIslem.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QPointer>
#include <QtGui/QActionGroup>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>

namespace {

// kModule prefixes the settings and layout keys of this window, kSection is the section under
// which the EntIzinliIsciBildir parameter is both read and written. Changing either one detaches
// the window from what users have already stored.
const QString kModule = QStringLiteral("Personel");
const QString kSection = QStringLiteral("PERSONEL");

using Kolon = PrsWindowKit::Column;
// The first text of an entry is the key by which the hooks, prGridInit, prMenuEnabled and
// currentCode look the column up, so a key changed here must be changed there too. Icon names no
// source field: its value comes from the computed hook in buildGrid, which reads puanCount.
const Kolon kKolonlar[] = {
    {"puanCount", "puanCount", "puanCount", 600, false},
    {"Icon", "", "", 400, true},
    {"color", "", "color", 300, false},
    {"Kodu", "Kodu", "Kodu", 1000, true},
    {"Sicil No", "Sicil No", "Sicil No", 1600, true},
    {"Adı", "Adı", "Adı", 1800, true},
    {"Soyadı", "Soyadı", "Soyadı", 1800, true},
    {"Giriş Tarihi", "Giriş Tarihi", "Giriş Tarihi", 1300, true},
    {"Çıkış Tarihi", "Çıkış Tarihi", "Çıkış Tarihi", 1700, true},
    {"Sigorta Kolu", "Sigorta Kolu", "D.Sigorta Kolu", 2000, false},
    {"Cinsiyet", "Cinsiyet", "Cinsiyet", 1000, false},
    {"İndirim Kanunu", "İndirim Kanunu", "İndirim Kanunu", 2000, false},
    {"Uyarı Dönemi", "Uyarı Dönemi", "", 1200, false},
    {"Uyarı Metni", "Uyarı Metni", "Uyarı Metni", 2500, false},
};

// The second argument of each row is the key that a click hands to menuClick, so it has to equal
// the key of the matching menu command. prMenuEnabled also uses Puantaj_Manuel_Tek to caption and
// enable the panel entry together with the menu item.
QString panelText()
{
    const auto row = &PrsWindowKit::panelRow;
    return PrsWindowKit::panelText(QStringList{row(QStringLiteral("Puantaj"), QStringLiteral("Puantaj"), 1, QStringLiteral("Puantaj"), 0),
                       row(QStringLiteral("Manuel Puantaj"), QStringLiteral("Puantaj_Manuel_Tek"), 0,
                           QStringLiteral("İlgili işçiyi Manuel olarak puantajlama işlemi"), 1),
                       row(QStringLiteral("Manuel Puantaj (Tümü)"), QStringLiteral("Puantaj_Manuel_Tum"), 0,
                           QStringLiteral("Bu işverene ait personelleri topluca manuel olarak puantajlama işlemi"), 2),
                       row(QStringLiteral("Otomatik Puantaj (Tümü)"), QStringLiteral("Puantaj_Oto_Tum"), 0,
                           QStringLiteral("Bu işverene ait personelleri topluca otomatik olarak puantajlama işlemi"), 3),
                       row(QStringLiteral("P.D.K.S. Puantajlama"), QStringLiteral("Puantaj_PDKS"), 0,
                           QStringLiteral("Personel devam kayıt sisteminden puantajlama işlemi"), 4)});
}

}  // namespace

// Only names and sizes the window. The menus, the panel and the grid are made in load, so no
// command and no refresh may run before it.
FrmPrsPuantaj::FrmPrsPuantaj(QWidget *parent) : ModuleWindow(parent, PrsWindowKit::goToModule())
{
    setObjectName(QStringLiteral("FrmPrsPuantaj"));
    setWindowTitle(QStringLiteral("Puantaj İşlemleri"));
    setProperty("quxorModule", 4);
    setWhatsThis(QStringLiteral("401200"));
    resize(1000, 600);
}

FrmPrsPuantaj::~FrmPrsPuantaj() = default;

// The keys given here are a contract: menuClick compares them and action() finds the items by them
// later. prMenuEnabled and prIsvrnRefresh use several of the found actions without a null test,
// among them Entegrasyon_İşlemi, Puantajı_İptal_Et, both NetBrut_BES items and PuanNo_1 to
// PuanNo_3, so these must stay in the menu.
void FrmPrsPuantaj::buildMenu()
{
    islem_ = chrome_->addMenu(QStringLiteral("İşlemler"));
    addItem(islem_, QStringLiteral("Puantaj_Manuel_Tek"), QStringLiteral("Manuel Puantaj"));
    addItem(islem_, QStringLiteral("Puantajı_İptal_Et"), QStringLiteral("Puantajı İptal Et"));
    islem_->addSeparator();
    addItem(islem_, QStringLiteral("Personel_Kartını_Güncelle"), QStringLiteral("Personel Kartını Güncelle"));

    QMenu *tum = chrome_->addMenu(QStringLiteral("Manuel Puantaj (Tümü)"));
    tum->menuAction()->setObjectName(QStringLiteral("Puantaj_Manuel_Tum"));
    tum->menuAction()->setVisible(false);  // the bulk manual run is not offered
    QMenu *oto = chrome_->addMenu(QStringLiteral("Otomatik Puantaj (Tümü)"));
    addItem(oto, QStringLiteral("Puantaj_Oto_Tum"), QStringLiteral("Otomatik Puantaj (Tümü)"), QKeySequence(Qt::CTRL | Qt::Key_F3));
    addItem(oto, QStringLiteral("Puantaj_PDKS"), QStringLiteral("P.D.K.S. Puantajlama"));

    QMenu *iptal = chrome_->addMenu(QStringLiteral("Toplu Puantaj İptal"));
    // key[9] is the digit that ends the key: "puanIptal2" gives '2' and the caption "Tüm
    // 2.puantajları iptal et". A key of another length would put a wrong character in the caption.
    for (const char *key : {"puanIptal1", "puanIptal2", "puanIptal3"})
        addItem(iptal, QString::fromLatin1(key), QStringLiteral("Tüm %1.puantajları iptal et").arg(key[9]));
    iptal->addSeparator();
    addItem(iptal, QStringLiteral("puanIptal0"), QStringLiteral("Tüm puantajları iptal et"));

    QMenu *gorunum = chrome_->addMenu(QStringLiteral("Görünüm"));
    addItem(gorunum, QStringLiteral("Tüm_Personeli_Göster"), QStringLiteral("Tüm Personeli Göster"), {}, true);
    addItem(gorunum, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));

    QMenu *tanim = chrome_->addMenu(QStringLiteral("Tanımlar"));
    addItem(tanim, QStringLiteral("Diğer_Ek_Ödeme_Tanımları"), QStringLiteral("Diğer Ek Ödeme Tanımları"));
    addItem(tanim, QStringLiteral("Diğer_Ek_Kesinti_Tanımları"), QStringLiteral("Diğer Ek Kesinti Tanımları"));
    addItem(tanim, QStringLiteral("PDKS_Tanımları"), QStringLiteral("P.D.K.S. Bağlantı Tanımları"));
    addItem(tanim, QStringLiteral("-Netten_Brüt_Hesaplama"), QStringLiteral("-Netten Brüt Hesaplama"))->setEnabled(false);
    // The group makes the two choices exclude each other. Which one is checked is not decided
    // here; prIsvrnRefresh sets it from the stored choice on each reload.
    auto *bes = new QActionGroup(this);
    bes->addAction(addItem(tanim, QStringLiteral("NetBrut_BES_dahil"), QStringLiteral("B.E.S. ve Kesinti dahil hesapla"), {}, true));
    bes->addAction(addItem(tanim, QStringLiteral("NetBrut_BES_haric"), QStringLiteral("B.E.S. ve Kesinti hariç hesapla"), {}, true));
    // Work during sick leave is typed on the card: the check stays hidden.
    QAction *sep = tanim->addSeparator();
    sep->setVisible(false);
    addItem(tanim, QStringLiteral("istirahatCalisti"), QStringLiteral("İstirahatte Çalıştı"), {}, true)->setVisible(false);

    QMenu *ent = chrome_->addMenu(QStringLiteral("Entegrasyon"));
    addItem(ent, QStringLiteral("Entegrasyon_İşlemi"), QStringLiteral("Entegrasyon İşlemi"));
    addItem(ent, QStringLiteral("EntIzinliIsciBildir"), QStringLiteral("Günü Olmayan İşçiyi Bildir (Stopaj)"), {}, true);
    addItem(ent, QStringLiteral("SRVS_ortalama"), QStringLiteral("Yıl içinde çalışan sayısı (4447 geç.19-20)"));

    QMenu *no = chrome_->addMenu(QStringLiteral("Puantaj No"));
    no->menuAction()->setObjectName(QStringLiteral("Puantaj_No"));
    puanNoGroup_ = new QActionGroup(this);
    // key[7] is the digit after the underscore, used for the caption and the shortcut: "PuanNo_3"
    // becomes "puantaj no : 3" with Ctrl+3. MENU_PuanNo reads the same digit from the end of the
    // key.
    for (const char *key : {"PuanNo_1", "PuanNo_2", "PuanNo_3"})
        puanNoGroup_->addAction(addItem(no, QString::fromLatin1(key), QStringLiteral("puantaj no : %1").arg(key[7]),
                                        QKeySequence(QStringLiteral("Ctrl+%1").arg(key[7])), true));

    QMenu *secim = chrome_->addMenu(QStringLiteral("&Seçim"));
    addItem(secim, QStringLiteral("Personel_Kayıtları"), QStringLiteral("Personel Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    secim->addSeparator();
    addItem(secim, QStringLiteral("İşveren_Seçimi"), QStringLiteral("İşveren Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));

    QMenu *arac = chrome_->addMenu(QStringLiteral("Araç"));
    addItem(arac, QStringLiteral("- Genel "), QStringLiteral("- Genel "))->setEnabled(false);
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(arac, QStringLiteral("-Özel"), QStringLiteral("-Özel"))->setEnabled(false);
    addItem(arac, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));

    QMenu *mdl = chrome_->addMenu(QStringLiteral("Modüller"));
    for (const ModuleMenu::SwitchItem &s : ModuleMenu::moduleSwitch()) {
        const QString key = QString::fromUtf8(s.key);
        if (key == QStringLiteral("MDL_Personel") || key == QStringLiteral("MDL_EBeyan"))
            continue;
        addItem(mdl, key, QString::fromUtf8(s.caption), QKeySequence(QString::fromUtf8(s.shortcut)));
    }
    mdl->addSeparator();
    addItem(mdl, QStringLiteral("MDL_Desktop"), QStringLiteral("Masaüstünü Göster"));
    addItem(mdl, QStringLiteral("MDL_None"), QStringLiteral("Programdan Çıkış"));
}

// Called from prDpaneInit, after the chrome and the menus exist, because the grid helper takes the
// chrome's form and the right click opens islem_. Only columns, hooks and signals are set up here;
// the value lists follow in prGridInit and the rows in prIsvrnRefresh.
void FrmPrsPuantaj::buildGrid()
{
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    for (const Kolon &k : kKolonlar) {
        GridColumn *c = PrsWindowKit::addColumn(grid_, k);
        const QString key = c->key();
        if (key == QStringLiteral("color"))
            c->setSelectable(false);
        // These columns show the text of a value list in place of the stored code. The lists are
        // still empty at this point and are filled in prGridInit.
        if (key == QStringLiteral("Icon") || key == QStringLiteral("Sigorta Kolu") || key == QStringLiteral("Cinsiyet")
            || key == QStringLiteral("İndirim Kanunu")) {
            c->setHasValueList(true);
            c->setReplaceValues(true);
        }
    }
    // The columns are looked up by key each time: a stored layout makes them anew.
    grid_->setComputedHook([this](int pos, const GridColumn *c) -> QVariant {
        // Icon is the one computed column: 1 when the row's puanCount is not zero, otherwise 0. A
        // count of 3 therefore also gives 1, which the value list turns into "+".
        if (c->key() != QStringLiteral("Icon"))
            return QVariant();
        return grid_->value(pos, grid_->columns().item(QStringLiteral("puanCount"))).toLongLong() != 0 ? 1 : 0;
    });
    GridFormatStyle &grey = grid_->formatStyles().add(QStringLiteral("Disable"));
    grey.foreColor = 0x808080;
    // Greys the employees that prPuanSatirPasif_bln finds passive for the period, judged by entry
    // and exit date. The hook reads firstDay_ and lastDay_ when it is called, so prIsvrnRefresh
    // has to set them before it binds new rows. A position with no source row behind it gets no
    // style.
    grid_->setRowStyleHook([this](int pos) {
        if (grid_->sourceRowAt(pos) < 0)
            return QString();
        const GridColumn *in = grid_->columns().item(QStringLiteral("Giriş Tarihi"));
        const GridColumn *out = grid_->columns().item(QStringLiteral("Çıkış Tarihi"));
        return MdlPersonel::prPuanSatirPasif_bln(grid_->value(pos, in), grid_->value(pos, out), firstDay_, lastDay_)
                   ? QStringLiteral("Disable")
                   : QString();
    });
    grid_->setDataMode(1);
    grid_->setAllowEdit(false);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    grid_->setFrozenColumns(3);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());

    connect(gx_, &clsGridEX::rowChange, this, [this](int) { prMenuEnabled(); });
    connect(gx_, &clsGridEX::dblClickCell, this, [this] { menuClick(QStringLiteral("Puantaj_Manuel_Tek")); });
    // Enter without a modifier does the same as a double click. The key is cleared through the
    // pointer before the command runs, so the code that raised the signal finds 0 there and not
    // 13.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 13 && *shift == 0) {
            *key = 0;
            menuClick(QStringLiteral("Puantaj_Manuel_Tek"));
        }
    });
    // Button 2 is the right button. popup returns at once, unlike exec, so the grid's mouse
    // handling is not held up while the menu is open.
    connect(gx_, &clsGridEX::mouseUp, this, [this](int button, int, int, int) {
        if (button == 2 && islem_)
            islem_->popup(QCursor::pos());
    });
}

// The order matters. The chrome comes before the menus, the menus before the grid, and the open
// year file before link_, which wraps it. The stored layout is loaded before prGridInit because it
// makes the columns anew, and value lists set earlier would go with the old ones. The list is read
// last. On false a message has been shown here or in ensureView, and the caller must not run the
// window.
bool FrmPrsPuantaj::load()
{
    QX_TRACE("FrmPrsPuantaj", "Form_Load");
    const QString settings = kModule + QStringLiteral("\\genel\\puantaj");
    setOptionsKey(settings, UserSettings);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(settings);
    buildMenu();
    prDpaneInit(lay);
    finishChrome(QStringLiteral("İşveren_Seçimi"));
    // The status text is borrowed from the main window, so a parent of another type leaves the bar
    // as it is. The long-running commands use the same lines afterwards to replace their progress
    // text.
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());

    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !cn_->isOpen()) {
        say(QStringLiteral("İşveren yıl dosyası açılamadı."), qx::IconCritical);
        return false;
    }
    if (!ensureView())
        return false;
    link_ = std::make_unique<DbGridConnection>(cn_);
    (void)gx_->lytLoad(kModule + QStringLiteral("\\puantaj"));  // no stored layout: the columns as built
    prGridInit();
    // Any stored value other than 0 checks the item. menuClick writes 1 or 0 back under the same
    // section and key.
    if (QAction *a = action(QStringLiteral("EntIzinliIsciBildir")))
        a->setChecked(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, kSection, QStringLiteral("EntIzinliIsciBildir"),
                                              MdlQuxorGenel::PrmCommonDefinitions, 1)
                          .toInt()
                      != 0);
    // Besides choosing number 1 this sets the window caption and reads the list for the first
    // time, so link_ and the value lists have to be ready by now.
    MENU_PuanNo(QStringLiteral("PuanNo_1"));
    panel_->setItemVisible(QStringLiteral("Puantaj_Manuel_Tum"), false);  // the bulk manual run is not offered
    grid_->setFocus();
    return true;
}

// Narrows the insurance branch list to the entries the service leaves visible. Each entry goes in
// marked visible and the service clears the mark of those to drop; of three entries with the
// second cleared, the first and third remain in their order. Entries are matched by position, so
// the service must keep the order and number of the items. Only value and text are carried over to
// the new list.
void FrmPrsPuantaj::puVlistRestoreSKol(GridColumn *c)
{
    QList<MdlPersonel::BranchItem> items;
    for (const GridValueListItem &it : c->valueList().items())
        items << MdlPersonel::BranchItem{it.value, true};
    if (!MdlPersonel::puVlistRestoreSKol(items))
        return;  // the list could not be read: every branch stays
    GridValueList kept;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).visible)
            kept.add(c->valueList().item(i).value, c->valueList().item(i).text);
    // Assigned only after the loop, because the loop still reads the texts from the old list.
    c->valueList() = kept;
}

// Needed after every change of cn_, so both load and MENU_MukSecim call it. The view is created
// only when the table test fails, and a result of 0 from prPrsROquery counts as success. A failure
// is reported here, so callers simply return.
bool FrmPrsPuantaj::ensureView()
{
    // A year file made before the employee view existed gets it now.
    if (cn_->tableExists(QStringLiteral("QUERY_Isci")) || mdlQuxorDB::prPrsROquery(cn_) == 0)
        return true;
    say(QStringLiteral("Personel görünümü (QUERY_Isci) oluşturulamadı."), qx::IconCritical);
    return false;
}

// Builds the left and right halves and calls buildGrid itself, so grid_ exists from here on. The
// two addWidget calls fix the positions the stretch factors refer to: 0 is the panel, 1 the grid.
// With factors 0 and 1 the panel keeps its width, and a window made 100 pixels wider gives those
// pixels to the grid.
void FrmPrsPuantaj::prDpaneInit(QBoxLayout *lay)
{
    // The task panel beside the list, their split kept by the layout.
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("DPane1"));
    panel_ = new CtlTPanel(split);
    panel_->setObjectName(QStringLiteral("CtlPanel1"));
    panel_->ReadProperties({{QStringLiteral("ItemText"), panelText()}, {QStringLiteral("fontSize"), 9},
                            {QStringLiteral("ShortKeys"), false}});
    panel_->setIconSizeX(40);
    panel_->setIconSizeY(40);
    panel_->setGroupIconSizeX(20);
    panel_->setGroupIconSizeY(20);
    panel_->setGroupExpanded(QStringLiteral("Puantaj"), true);
    connect(panel_, &CtlTPanel::ItemClick, this, [this](CtlTPanelItem *it) { menuClick(it->key()); });
    buildGrid();
    split->addWidget(panel_);
    split->addWidget(grid_);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 760});
    lay->addWidget(split);
}

// Must run after the layout is loaded, since everything here is attached to the column objects
// that exist at that moment.
void FrmPrsPuantaj::prGridInit()
{
    // The icon of a row: "+" (1) with a timesheet of the month and number.
    GridColumn *icon = grid_->columns().item(QStringLiteral("Icon"));
    icon->valueList().clear();
    icon->valueList().add(0, QString()).imageIndex = 1;
    icon->valueList().add(1, QStringLiteral("+")).imageIndex = 2;
    // Already set in buildGrid, but a stored layout replaces the columns, so the flags are set
    // again on the new one.
    icon->setHasValueList(true);
    icon->setReplaceValues(true);
    icon->setTextAlignment(GridCodes::AlignCenter);
    // The lookup lists come from connection 2, the common database, while the employee rows come
    // from the year file behind link_. The local wrapper is needed only while the lists are read.
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    if (!common)
        return;  // the hidden lists stay empty; the list itself reads the year file
    DbGridConnection db(common);
    if (common->tableExists(QStringLiteral("PRS_XXCinsiyetTip")))
        gx_->VListRead(QStringLiteral("Cinsiyet"), QStringLiteral("SELECT RowId, [Adı] FROM PRS_XXCinsiyetTip ORDER BY RowId"), &db);
    // When no query text is found, value_or turns the result into an empty string and the list is
    // passed over without a message. The same holds for the law list below.
    const QString sgk = MdlQuxorGenel::prSpecialQueryRead(QStringLiteral("prs_sgkKol_valueList2"),
                                                          QStringLiteral("tbl_wq_queriesæ"))
                            .value_or(QString());
    if (!sgk.isEmpty()) {
        gx_->VListRead(QStringLiteral("Sigorta Kolu"), sgk, &db);
        // Has to follow VListRead, because it thins out the list that was just read.
        puVlistRestoreSKol(grid_->columns().item(QStringLiteral("Sigorta Kolu")));
    }
    const QString law = MdlQuxorGenel::prSpecialQueryRead(QStringLiteral("prs_indirimKanun_valueList"),
                                                          QStringLiteral("tbl_wq_queriesæ"))
                            .value_or(QString());
    if (!law.isEmpty())
        gx_->VListRead(QStringLiteral("İndirim Kanunu"), law, &db);
}

// The one place that fills the list. It copies the shared period into month_, firstDay_ and
// lastDay_, lets the service build the statement for the timesheet number and the show-all check,
// and binds it. If the statement cannot be built, the reason is shown and the rows already listed
// stay. Callers that want to remain on an employee must note the code beforehand and look it up
// again afterwards.
void FrmPrsPuantaj::prIsvrnRefresh()
{
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    month_ = w.month;
    firstDay_ = w.minDate;
    lastDay_ = w.maxDate;
    const QAction *all = action(QStringLiteral("Tüm_Personeli_Göster"));
    QString sql, why;
    QVariantList params;
    if (!MdlPersonel::puPuantajListeSorgu(month_, puanNo_, all && all->isChecked(), firstDay_, lastDay_, &sql, &params,
                                          &why)) {
        say(why, qx::IconCritical);
        prMenuEnabled();
        return;
    }
    // The choice is read back from the store on each reload. Any text other than the two known
    // ones leaves both checks as they are.
    const QString bes = MdlPersonel::puNetBrutBes_str();
    if (bes == QStringLiteral("dahil") || bes == QStringLiteral("haric")) {
        action(QStringLiteral("NetBrut_BES_dahil"))->setChecked(bes == QStringLiteral("dahil"));
        action(QStringLiteral("NetBrut_BES_haric"))->setChecked(bes == QStringLiteral("haric"));
    }
    {
        // The braces end the busy cursor's life once the query is done, before the exit texts and
        // the menus are brought up to date.
        WindowKit::BusyCursor busy;
        (void)gx_->rebindEX(link_.get(), sql, params, true);  // the grid names its failure; the list stays empty
    }
    // An employee still employed shows that in place of an exit date.
    const GridColumn *out = grid_->columns().item(QStringLiteral("Çıkış Tarihi"));
    // Grid rows count from 1. A null, empty or zero exit date is taken as still employed; a date
    // held as a number other than 0 is left alone.
    for (int pos = 1; pos <= grid_->rowCount(); ++pos)
        if (qx::isEmptyOrNull(grid_->value(pos, out)) || grid_->value(pos, out).toDouble() == 0)
            grid_->setDisplayText(pos, out, QStringLiteral("Devam Ediyor..."));
    prMenuEnabled();
}

// Returns an empty string when the list has no rows or no current row. Commands keep this code
// over a reload because a row's position can change, while the code still finds the employee.
QString FrmPrsPuantaj::currentCode() const
{
    if (grid_->rowCount() < 1 || grid_->row() < 1)
        return QString();
    return grid_->value(grid_->row(), grid_->columns().item(QStringLiteral("Kodu"))).toString();
}

void FrmPrsPuantaj::setCaptionOf(const QString &key, const QString &caption)
{
    if (QAction *a = action(key))
        a->setText(caption);
}

// Brings captions and enabled states in line with the current row. It runs on each row change and
// after every reload, and asks the year file for the month lock each time. The satirDurum_ it
// stores is also tested by MENU_PuanIslem and MENU_PuanIptal, so after the current row is moved by
// code it must run again before those can be relied on.
void FrmPrsPuantaj::prMenuEnabled()
{
    // The last test leaves out positions that have no source row behind them; the row style hook
    // does the same.
    const bool hasRow = grid_->rowCount() > 0 && grid_->row() >= 1 && grid_->sourceRowAt(grid_->row()) >= 0;
    QString name;
    int icon = 1;
    bool disabled = false;
    if (hasRow) {
        const int pos = grid_->row();
        const auto val = [&](const char *key) { return grid_->value(pos, grid_->columns().item(QString::fromUtf8(key))); };
        name = val("Adı").toString().trimmed() + QLatin1Char(' ') + val("Soyadı").toString().trimmed();
        // 2 stands for a row with a timesheet and 1 for one without, the same numbers as the image
        // indexes given to the icon list in prGridInit.
        icon = val("puanCount").toLongLong() != 0 ? 2 : 1;
        disabled = MdlPersonel::prPuanSatirPasif_bln(val("Giriş Tarihi"), val("Çıkış Tarihi"), firstDay_, lastDay_);
    }
    // Of the resulting states, 0 switches off timesheet entry and integration, and 2 is the only
    // one that allows cancelling a timesheet.
    satirDurum_ = MdlPersonel::prSatirDurum_int(hasRow, disabled, icon);
    const QString paren = QStringLiteral(" (") + name + QLatin1Char(')');
    setCaptionOf(QStringLiteral("Puantaj_Manuel_Tek"), QStringLiteral("Manuel Puantaj") + paren);
    setCaptionOf(QStringLiteral("Puantajı_İptal_Et"), QStringLiteral("Puantajı İptal Et") + paren);
    setCaptionOf(QStringLiteral("Personel_Kartını_Güncelle"), QStringLiteral("Personel Güncelle") + paren);
    panel_->setItemCaption(QStringLiteral("Puantaj_Manuel_Tek"),
                           QStringLiteral("Manuel Puantaj\n(") + name + QLatin1Char(')'));
    const bool any = satirDurum_ != 0;
    action(QStringLiteral("Entegrasyon_İşlemi"))->setEnabled(any);
    action(QStringLiteral("Puantaj_Manuel_Tek"))->setEnabled(any);
    panel_->setItemEnabled(QStringLiteral("Puantaj_Manuel_Tek"), any);
    action(QStringLiteral("Puantajı_İptal_Et"))->setEnabled(satirDurum_ == 2);
    // Depends on the row count alone, not on satirDurum_, so the card of an employee shown in grey
    // can still be opened.
    action(QStringLiteral("Personel_Kartını_Güncelle"))->setEnabled(grid_->rowCount() > 0);
    const MdlPersonel::MonthAnswer lock =
        MdlPersonel::puPuanIzinMonth_bln(mdlQuxorDB::puYil_int(), month_, ServiceDb::DbRef(cn_));
    // A lock check that fails counts as locked here and stays silent, because this runs on every
    // row change. ayAcik is where the user gets to hear the reason.
    const bool open = lock.ok && lock.allowed;
    for (int n = 1; n <= 3; ++n)
        action(QStringLiteral("PuanNo_%1").arg(n))->setEnabled(open);
}

void FrmPrsPuantaj::say(const QString &text, int icon) const
{
    qx::MessageRequest r;
    r.text = text;
    r.title = windowTitle();
    r.icon = icon;
    r.source = objectName();
    (void)qx::showMessage(r);
}

// Gate for commands that write to the month: true only when the check succeeded and the month is
// open. Otherwise the user has already been told, so callers just return. autoClose selects the
// message box for a locked month; an error of the check itself goes through say in both cases.
bool FrmPrsPuantaj::ayAcik(bool autoClose)
{
    const MdlPersonel::MonthAnswer a =
        MdlPersonel::puPuanIzinMonth_bln(mdlQuxorDB::puYil_int(), month_, ServiceDb::DbRef(cn_));
    if (!a.ok) {
        say(a.error, qx::IconCritical);
        return false;
    }
    if (a.allowed)
        return true;
    if (autoClose)
        (void)MdlWQForm::MsgBoxEX(MdlPersonel::puPuanKilitMesaj_str(), QString(), QString(), windowTitle(), 0, 16, 1,
                                  std::nullopt, 2, true);
    else
        say(MdlPersonel::puPuanKilitMesaj_str(), qx::IconExclamation);
    return false;
}

// Leaves the focus alone while the program is quitting.
void FrmPrsPuantaj::focusList()
{
    if (!MdlCtlForm::puQuit_bln())
        grid_->setFocus();
}

void FrmPrsPuantaj::MENU_PuanNo(const QString &key)
{
    // The number is the last character of the key, held between 1 and 3: "PuanNo_2" gives 2,
    // "PuanNo_9" would give 3, and a key that does not end in a digit gives 0 and so 1.
    puanNo_ = std::clamp(key.right(1).toInt(), 1, 3);
    // load calls this method without a click on the menu, so the check mark has to be set by code.
    if (QAction *a = action(QStringLiteral("PuanNo_%1").arg(puanNo_)))
        a->setChecked(true);
    const QString caption = QStringLiteral("Puantaj işlemleri ( puantaj no : %1 )").arg(puanNo_);
    chrome_->form()->setCaption(caption);
    setWindowTitle(caption);
    prIsvrnRefresh();
}

void FrmPrsPuantaj::MENU_PuanIslem()
{
    // The row state is tested first, so a row that allows no entry gives no message about a locked
    // month.
    if (satirDurum_ == 0 || !ayAcik())
        return;
    const QString code = currentCode();
    quxor::MessageHistoryList history;
    QString why;
    if (!MdlPersonel::puPuanIslem_bln(code, satirDurum_, puanNo_, cn_, &history, &why)) {
        // The service decides whether the reason still has to be shown. On failure the list is not
        // reloaded and keeps its position.
        if (MdlPersonel::puPuanIslemSoylenecek_bln(why))
            say(why, qx::IconCritical);
        return;
    }
    entegrasyonGerek_ = true;
    // The reload replaces the rows, so the employee is looked up again by the code noted before.
    // prMenuEnabled then runs a second time, because the call inside the reload saw the row that
    // was current before the lookup.
    prIsvrnRefresh();
    (void)gx_->rebindFindRow(code, QStringLiteral("Kodu"));
    prMenuEnabled();
}

void FrmPrsPuantaj::MENU_PuanIptal()
{
    // State 2 is the same condition that enables the menu item.
    if (satirDurum_ != 2)
        return;
    QString why;
    const QString code = currentCode();
    if (MdlPersonel::puPuanIptal_bln(code, month_, puanNo_, cn_, &why)) {
        prIsvrnRefresh();
        (void)gx_->rebindFindRow(code, QStringLiteral("Kodu"));
        // An empty reason or the lock message ends the command without a box here. The test
        // compares whole texts, so the service has to return exactly what puPuanKilitMesaj_str
        // gives.
        prMenuEnabled();
    } else if (!why.isEmpty() && why != MdlPersonel::puPuanKilitMesaj_str()) {
        say(why, qx::IconCritical);
    }
    focusList();
}

// The key goes to the service unchanged: "puanIptal1" to "puanIptal3" name one timesheet number,
// "puanIptal0" all of them, as the menu captions say. Success marks the integration as due, so
// leaving the window will ask about it.
void FrmPrsPuantaj::MENU_PuanIptalToplu(const QString &key)
{
    int deleted = 0;
    QString why;
    if (MdlPersonel::puPuanIptalToplu_bln(key, month_, cn_, &deleted, &why)) {
        entegrasyonGerek_ = true;
        prIsvrnRefresh();
    } else if (!why.isEmpty() && why != MdlPersonel::puPuanKilitMesaj_str()) {
        say(why, qx::IconCritical);
    }
    focusList();
}

void FrmPrsPuantaj::MENU_PuanToplu()
{
    if (!ayAcik(true))
        return;
    MdlWQForm::gNotInThisVersion(QStringLiteral("Tüm Personeli Puantajla"), windowTitle());
}

// Imports timesheets from a time-clock file. The steps build on each other: month lock, start of
// the import object, file choice, allowance calculation, import, reload. Until a file is chosen
// nothing has been calculated, so cancelling the file dialog needs no clean-up.
void FrmPrsPuantaj::MENU_PuanPDKS()
{
    // A locked month is refused before anything is asked or changed.
    if (!ayAcik(true))
        return;
    MdlPersonel::ClsPdks pdks;
    // Set before PdksStart so that an error at the start can already be shown through it by
    // PdksErrorShow.
    pdks.setErrorShow([this](const QString &title, const QStringList &texts) {
        const QString caption = title.isEmpty() ? windowTitle() : title;
        // One message as written (the history's normalising would lower "P.D.K.S."), several in the list.
        if (texts.size() == 1) {
            (void)qx::showMessage(texts.first(), caption, qx::MsgOk, qx::IconCritical);
            return;
        }
        ClsMssgHstry shown;
        for (const QString &t : texts)
            shown.mssgAdd(t);
        shown.mssgShowList(caption);
    });
    pdks.PdksStart(ServiceDb::DbRef(cn_), firstDay_, lastDay_, puanNo_);
    // A status of -1 marks failure, both here and after the import has run.
    if (pdks.PdksStatus() == -1) {
        pdks.PdksErrorShow();
        return;
    }
    qx::FileRequest file;
    file.owner = this;
    file.mode = 0;
    file.filter = pdks.PdksFileFilter();
    if (!qx::askFile(file) || file.fileName.isEmpty())
        return;
    pdks.PdksFileName(file.fileName);
    WindowKit::BusyCursor busy;
    QString why;
    // The month's allowance first: the calculation of the imported rows reads it.
    if (!MdlPersonel::puAgiHesapla(cn_, qx::dateOfDayNumber(lastDay_), nullptr, QString(), &why, {}, month_)) {
        say(QStringLiteral("Asgari geçim indirimi hesaplanamadı.\r\n") + why, qx::IconCritical);
        return;
    }
    // Only the text of a step is used, the figures are ignored. Handling events lets the status
    // bar repaint during the run; user input is excluded so that no click or key starts another
    // command on the same connection in the middle of the import.
    pdks.PdksProgressBar([this](int value, int maximum, const QString &text) {
        if (!text.isEmpty())
            chrome_->form()->setSBarCaption(text);
        Q_UNUSED(value);
        Q_UNUSED(maximum);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    pdks.PdksProcess();
    if (pdks.PdksCancelled())
        return;
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());
    if (pdks.PdksStatus() == -1)
        pdks.PdksErrorShow();
    else
        say(QStringLiteral("Puantajlama tamamlandı."), qx::IconInformation);
    // Rows built before a failure stay: the list shows them.
    prIsvrnRefresh();
}

// An empty code means there is no current row. The list is reloaded only when the card call
// answers true; otherwise it keeps its rows and position.
void FrmPrsPuantaj::MENU_PrsGuncelle()
{
    QString code = currentCode();
    if (code.isEmpty())
        return;
    if (MdlPersonel::puPrsRecord_bln(1, chrome_->form(), code, this))
        prIsvrnRefresh();
}

// Changing the employer changes the year file, so cn_ is fetched again, its view is ensured and
// link_ is built anew around it. All this has to come before the reload, which reads through
// link_.
void FrmPrsPuantaj::MENU_MukSecim()
{
    if (!MdlPersonel::gMukSecim())
        return;
    // The chosen employer's year file; the list follows it.
    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !ensureView())
        return;
    link_ = std::make_unique<DbGridConnection>(cn_);
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());
    prIsvrnRefresh();
    grid_->setCol(1);
}

void FrmPrsPuantaj::MENU_Entegrasyon()
{
    // The list was read for month_, but the shared period may have moved since. With the list on
    // month 3 and the shared record on 5, 3 is handed over before the run.
    if (MdlQuxorGenel::MinMaxDate().month != month_)
        MdlPersonel::puAktifAyAyarla(qint16(month_));
    MdlPersonel::EntProgress progress;
    progress.step = [this](const QString &text) {
        chrome_->form()->setSBarCaption(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    quxor::MessageHistoryList history;
    const auto showRows = [](const QString &title, const qx::formats::CsvTable &rows) {
        ClsMssgHstry shown;
        shown.mssgShowCsv(title, rows);
    };
    // Kept outside the block so that the busy cursor has ended before any message list is opened,
    // while the result is still at hand.
    bool done = false;
    {
        // The run lets the window paint between rows, never take input: no command starts meanwhile.
        WindowKit::BusyCursor busy;
        done = MdlPersonel::puEntIslem_bln(ServiceDb::DbRef(cn_), MdlQuxorGenel::firmValues().get(), &progress, history, showRows);
    }
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());
    // Cleared only after a successful run. After a failed one the flag stays, and leaving the
    // window asks again.
    if (done)
        entegrasyonGerek_ = false;
    if (!history.texts.isEmpty()) {
        ClsMssgHstry shown;
        for (const QString &t : history.texts)
            shown.mssgAdd(t);
        shown.mssgShowList(QStringLiteral("Entegrasyon İşlemi"));
    }
    focusList();
}

// Tells whether the window may be left. The question comes up only when the firm has integration
// switched on, a linked firm is named and changes are waiting; otherwise the answer is true at
// once. Yes runs the integration and goes on whatever its result, No goes on without it, and
// Cancel or a closed box keeps the window open.
bool FrmPrsPuantaj::prEntegrasyon_bln()
{
    const bool pending = MdlQuxorGenel::firmValue(QStringLiteral("Entegrasyon")).toInt() != 0
                         && !MdlQuxorGenel::firmValue(QStringLiteral("Bağlantılı Firma")).toString().trimmed().isEmpty()
                         && entegrasyonGerek_;
    if (!pending)
        return true;
    qx::MessageRequest r;
    r.text = QStringLiteral("Puantaj kayıtlarının entegrasyonunun yapılmasını ister misiniz?");
    r.title = QStringLiteral("Uyarı");
    r.buttons = qx::MsgYesNoCancel;
    r.icon = qx::IconQuestion;
    r.defaultButton = 2;  // Cancel
    r.source = objectName();
    const int answer = qx::showMessage(r);
    if (answer == qx::ResYes) {
        MENU_Entegrasyon();
        return true;
    }
    return answer == qx::ResNo;
}

void FrmPrsPuantaj::prFormClosed(int code)
{
    // While the program is quitting, the first test already settles the condition and the
    // integration question is not asked.
    if (!MdlCtlForm::puQuit_bln() && !prEntegrasyon_bln())
        return;
    // The layout is saved before FormClosed, while the window is still open. The test covers a
    // close before load has built the grid.
    if (gx_)
        gx_->lytSave();
    FormClosed(code);
    QCoreApplication::processEvents();
}

// Single entry for the commands of the menu, the panel and the grid. Families of keys are matched
// by prefix and hand their key on, so a new key beginning with puanIptal, PuanNo_ or MDL_ falls
// into that family unless it is tested earlier. The prefix test minds case, so "Puantajı_İptal_Et"
// is not taken for a puanIptal key.
void FrmPrsPuantaj::menuClick(const QString &key)
{
    QX_TRACE("FrmPrsPuantaj", key.toUtf8().constData());
    if (key == QStringLiteral("Puantaj_Manuel_Tek"))
        MENU_PuanIslem();
    else if (key == QStringLiteral("Puantajı_İptal_Et"))
        MENU_PuanIptal();
    else if (key == QStringLiteral("Personel_Kartını_Güncelle"))
        MENU_PrsGuncelle();
    else if (key == QStringLiteral("Puantaj_Oto_Tum"))
        MENU_PuanToplu();
    else if (key == QStringLiteral("Puantaj_PDKS"))
        MENU_PuanPDKS();
    else if (key.startsWith(QStringLiteral("puanIptal")))
        MENU_PuanIptalToplu(key);
    else if (key == QStringLiteral("Tüm_Personeli_Göster"))
        prIsvrnRefresh();
    else if (key == QStringLiteral("Diğer_Ek_Ödeme_Tanımları"))
        MdlPersonel::puEkOdemeTanim(this);
    else if (key == QStringLiteral("Diğer_Ek_Kesinti_Tanımları"))
        MdlPersonel::puEkKesintiTanim(this);
    else if (key == QStringLiteral("PDKS_Tanımları"))
        MdlPersonel::puPdksTanim(this);
    else if (key == QStringLiteral("NetBrut_BES_dahil") || key == QStringLiteral("NetBrut_BES_haric")) {
        // The key itself is what gets saved. prIsvrnRefresh reads the choice back as "dahil" or
        // "haric" and sets the checks from it.
        if (!MdlPersonel::puNetBrutBesKaydet(key))
            say(QStringLiteral("Netten brüt hesaplama seçimi kaydedilemedi."), qx::IconCritical);
    } else if (key == QStringLiteral("istirahatCalisti")) {
        if (!MdlPersonel::puIstirahatCalistiKaydet(action(key)->isChecked() ? 2 : 0))
            say(QStringLiteral("İstirahatte çalıştı seçimi kaydedilemedi."), qx::IconCritical);
    } else if (key == QStringLiteral("EntIzinliIsciBildir")) {
        // Starts as false, so a write that does not report success is treated as failed and the
        // user is told.
        bool ok = false;
        (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, kSection, key, MdlQuxorGenel::PrmCommonDefinitions,
                                      action(key)->isChecked() ? 1 : 0, ServiceDb::DbRef(), &ok);
        if (!ok)
            say(QStringLiteral("Günü olmayan işçiyi bildir seçimi kaydedilemedi."), qx::IconCritical);
    } else if (key == QStringLiteral("Entegrasyon_İşlemi"))
        MENU_Entegrasyon();
    else if (key == QStringLiteral("SRVS_ortalama"))
        MdlPersonel::puOrtalamaIsciSayisi();
    else if (key.startsWith(QStringLiteral("PuanNo_")))
        MENU_PuanNo(key);
    else if (key == QStringLiteral("Personel_Kayıtları"))
        prFormClosed(1);
    else if (key == QStringLiteral("İşveren_Seçimi"))
        MENU_MukSecim();
    else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Arama")
             || key == QStringLiteral("Alanlar ve Özellikler"))
        MdlWQForm::gAracAl(key, gx_);
    else if (key.startsWith(QStringLiteral("MDL_"))) {
        // The integration question comes first: if the user cancels it, the module change is not
        // even tried. The window closes only when the change is accepted. Masaüstünü Göster and
        // Programdan Çıkış carry the same prefix and take this path too.
        if (prEntegrasyon_bln() && MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
    // Takes the selection off the panel entry once its command has finished. It is skipped while
    // the program is quitting.
    if (!MdlCtlForm::puQuit_bln() && panel_)
        panel_->setItemSelected(key, false);
}

// Opens the window modally over owner. The window lives on the stack, so it is gone when this
// returns. If load fails, the redirect code is set to 0, so that no earlier value remains for the
// caller to find.
void FrmPrsPuantaj::ac(QWidget *owner)
{
    FrmPrsPuantaj w(owner);
    if (!w.load()) {
        MdlPersonel::setYonlendirKodu(0);
        return;
    }
    (void)w.runModal();
}

#include "moc_FrmPrsPuantaj.cpp"
