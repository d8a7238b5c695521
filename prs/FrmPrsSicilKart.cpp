/*
 * Shows the active employer's employees in a grid, with the current one's relatives and photograph
 * below it and a menu and task panel beside it for the commands. load() builds the widgets, opens
 * the year database and fills the list; after that, menu and panel choices meet in menuClick() by
 * their text key. Commands that add, change or delete employees end in prGridRefresh(), which
 * reruns the query and goes on to prRowChange() for the family, the photograph and the enabled
 * commands. cn_ and link_ belong together and change together, while header_ decides whether a
 * command means an employee or a whole group.
 */
#include "prs/FrmPrsSicilKart.h"
#include "prs/PrsWindowKit.h"

#include "prs/FrmPrsForms.h"
#include "prs/FrmPrsToolGrid.h"
#include "prs/MdlPersonel_Mukellef.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/core/MdlPersonel_Departman.h"
#include "prs/core/MdlPersonel_Hizmet.h"
#include "prs/core/MdlPersonel_SicilListe.h"
#include "prs/core/MdlPersonel_XmlBildirge.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/Messages.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "reports/MdlGridToFrp.h"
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
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMainWindow.h"
#include "ui/services/ModuleMenu.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {

// First part of the name the grid layout is stored under: load() appends "\sicilkart" to it,
// giving "Personel\sicilkart". Changing it would leave layouts already stored without a reader.
const QString kSkModule = QStringLiteral("Personel");
// Section for the e-entry/e-exit check alone, which MENU_EGirisCikis() stores per taxpayer and
// year; the window's other options go under kSkSettings.
const QString kSkSection = QStringLiteral("PERSONEL");
const QString kSkSettings = QStringLiteral("Personel\\genel\\sicilKart");

using SkKolon = PrsWindowKit::Column;
// The order here is the order in which buildGrids() adds the columns, and the two frozen ones are
// counted from the front, so Kodu and Sicil No have to stay first. The keys are looked up by text
// elsewhere: Kodu to identify the employee, Fetch to choose the row style and the coded columns to
// attach their value lists. A renamed key must be changed there too.
const SkKolon kSkKolonlar[] = {
    {"Kodu", "Kodu", "Kodu", 1000, true},
    {"Sicil No", "Sicil No", "Sicil No", 1400, true},
    {"Adı", "Adı", "Adı", 1600, true},
    {"Soyadı", "Soyadı", "Soyadı", 1600, true},
    {"İlk Soyadı", "İlk Soyadı", "İlk Soyadı", 1400, false},
    {"Doğum Tarihi", "Doğum Tarihi", "Doğum Tarihi", 1300, true},
    {"Cinsiyet", "Cinsiyet", "Cinsiyet", 1000, false},
    {"E-Posta", "E-Posta", "E-Posta", 1800, true},
    {"Giriş Tarihi", "Giriş Tarihi", "Giriş Tarihi", 1300, true},
    {"Çıkış Tarihi", "Çıkış Tarihi", "Çıkış Tarihi", 1300, true},
    {"İşten Çıkış Nedeni", "İşten Çıkış Nedeni", "İşten Çıkış Nedeni", 2200, true},
    {"İndirim Kanunu", "İndirim Kanunu", "İndirim Kanunu", 2000, true},
    {"Departman", "Departman", "Departman", 1600, false},
    {"Ücret Tipi", "Ücret Tipi", "PD.Ücret Tipi", 1200, false},
    {"AGİ Oranı", "A.G.İ (%)", "AGİ Oranı", 900, false},
    {"Medeni Hali", "Medeni Hali", "Medeni Hali", 1200, true},
    {"TC Kimlik No", "TC Kimlik No", "TC Kimlik No", 1400, false},
    {"IBAN (Banka)", "IBAN (Banka)", "IBAN (Banka)", 2600, false},
    {"Meslek Kodu (İşkur)", "Meslek Kodu", "Meslek Kodu (İşkur)", 1200, false},
    {"Özel Kod 1", "Özel Kod 1", "Özel Kod 1", 1200, false},
    {"Özel Kod 2", "Özel Kod 2", "Özel Kod 2", 1200, false},
    {"Özel Kod 3", "Özel Kod 3", "Özel Kod 3", 1200, false},
    // Hidden, last: a hidden column in front of the frozen ones hides the first unfrozen one.
    {"Fetch", "Fetch", "Fetch", 400, false},
};
// RowID and PrsKodu are carried as hidden columns. The keys YakınTip, Yakınlık Derecesi and Gelir
// Durumu are looked up again in buildGrids() and prGridInit(), so their spelling has to agree in
// all three places.
const SkKolon kSkAile[] = {
    {"RowID", "RowID", "RowID", 600, false},
    {"PrsKodu", "PrsKodu", "PrsKodu", 600, false},
    {"YakınTip", "Personel Yakını", "YakınTip", 1400, true},
    {"Yakınlık Derecesi", "Yakınlık Derecesi", "Yakınlık Derecesi", 1400, true},
    {"Gelir Durumu", "Gelir Durumu", "Gelir Durumu", 1300, true},
    {"Adı", "Adı", "Adı", 1400, true},
    {"Soyadı", "Soyadı", "Soyadı", 1400, true},
    {"Ana Adı", "Ana Adı", "Ana Adı", 1200, true},
    {"Baba Adı", "Baba Adı", "Baba Adı", 1200, true},
    {"Doğum Yeri", "Doğum Yeri", "Doğum Yeri", 1200, true},
    {"Doğum Tarihi", "Doğum Tarihi", "Doğum Tarihi", 1200, true},
    {"AGİ Oranı", "A.G.İ. (%)", "AGİ Oranı", 900, true},
    {"İkametgah Adresi", "İkametgah Adresi", "İkametgah Adresi", 2000, true},
    {"TC Kimlik No", "TC Kimlik No", "TC Kimlik No", 1300, true},
    {"Cinsiyeti", "Cinsiyeti", "Cinsiyeti", 1000, true},
    {"Uyruğu", "Uyruğu", "Uyruğu", 1000, true},
    {"Kayıt Tarihi", "Okul Kayıt Tarihi", "Kayıt Tarihi", 1300, true},
    {"Okul Adı", "Okul Adı", "Okul Adı", 1600, true},
    {"Sınıfı", "Sınıfı", "Sınıfı", 800, true},
    {"Açıklama", "Açıklama", "Açıklama", 1800, true},
    {"Çocuk Yardımı", "Çocuk Yardımı", "Çocuk Yardımı", 1000, true},
};

// The second value of a row is its key, and it has to equal the key of the matching menu entry: a
// panel click hands it to menuClick(), and prMenuEnabled() switches the menu entry and the panel
// item by the same text. The two rows of kind 1 are the group headings that prDpaneInit() expands;
// the rows of kind 0 are the commands under them.
QString skPanelText()
{
    auto row = [](const char *caption, const char *key, int kind, const char *tip, int icon) {
        return PrsWindowKit::panelRow(QString::fromUtf8(caption), QString::fromUtf8(key), kind, QString::fromUtf8(tip), icon);
    };
    return PrsWindowKit::panelText(QStringList{row("Personel", "Personel", 1, "Personel", 101),
                       row("Ekle", "Kayıt_Ekle", 0, "Kayıt Ekle", 101),
                       row("Güncelle", "Kayıt_Güncelle", 0, "Kayıt Güncelle", 101),
                       row("Çoğalt", "Kayıt_Çoğalt", 0, "Kayıt Çoğalt", 101),
                       row("Başka İşverene Kopyala", "Kayıt_Taşı", 0, "Kayıt Taşı", 101),
                       row("Sil", "Kayıt_Sil", 0, "Kayıt Sil", 101),
                       row("Toplu Giriş/Çıkış", "Toplu_Giriş/Çıkış", 1, "", 102),
                       row("Giriş XML'i oluştur", "Giris_XML", 0, "Toplu Giriş XML oluşturma işlemi", 102),
                       row("Çıkış XML'i oluştur", "Cikis_XML", 0, "Toplu Çıkış XML oluşturma işlemi", 102)});
}

GridColumn *skAdd(GridControl *g, const SkKolon &k) { return PrsWindowKit::addColumn(g, k); }

}  // namespace

FrmPrsSicilKart::FrmPrsSicilKart(QWidget *parent) : ModuleWindow(parent, PrsWindowKit::goToModule())
{
    setObjectName(QStringLiteral("FrmPrsSicilKart"));
    setWindowTitle(QStringLiteral("Personel Sicil Kartı İşlemleri"));
    setProperty("quxorModule", 4);
    setWhatsThis(QStringLiteral("401100"));
    resize(1040, 640);
}

FrmPrsSicilKart::~FrmPrsSicilKart() = default;

// The keys given here are the contract with the rest of the window: menuClick() compares them as
// text and action() finds the entries by them. It has to run before the first prGridRefresh(),
// which reads the tick of mnu_onlyJob and, through prMenuEnabled(), switches the record commands.
void FrmPrsSicilKart::buildMenu()
{
    personel_ = chrome_->addMenu(QStringLiteral("Personel"));
    addItem(personel_, QStringLiteral("Kayıt_Ekle"), QStringLiteral("Ekle"));
    addItem(personel_, QStringLiteral("Kayıt_Güncelle"), QStringLiteral("Güncelle"));
    addItem(personel_, QStringLiteral("Kayıt_Çoğalt"), QStringLiteral("Çoğalt"));
    addItem(personel_, QStringLiteral("Kayıt_Taşı"), QStringLiteral("Başka İşverene Kopyala"));
    addItem(personel_, QStringLiteral("Kayıt_Sil"), QStringLiteral("Sil"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    personel_->addSeparator();
    // Ticked as a starting value only; the first prGridRefresh() in load() sets it from
    // puEGirisCikisCheck_int().
    addItem(personel_, QStringLiteral("EGirisCikisCheck"), QStringLiteral("Çıkışta E-Giriş/E-Çıkış İşlemini Kontrol Et"), {}, true)
        ->setChecked(true);

    QMenu *toplu = chrome_->addMenu(QStringLiteral("Toplu Giriş/Çıkış"));
    toplu->menuAction()->setObjectName(QStringLiteral("Toplu_Giriş/Çıkış"));
    addItem(toplu, QStringLiteral("Giris_XML"), QStringLiteral("Giriş XML'i oluştur"));
    addItem(toplu, QStringLiteral("Cikis_XML"), QStringLiteral("Çıkış XML'i oluştur"));

    QMenu *gorunum = chrome_->addMenu(QStringLiteral("Görünüm"));
    addItem(gorunum, QStringLiteral("guncelIzin"), QStringLiteral("Toplu Güncellemeye İzin Ver"), {}, true);
    addItem(gorunum, QStringLiteral("Resmi_Göster"), QStringLiteral("Resmi Göster"), {}, true);
    addItem(gorunum, QStringLiteral("mnu_onlyJob"), QStringLiteral("Sadece ilgili ayda çalışan  personel"), {}, true);
    gorunum->addSeparator();
    addItem(gorunum, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"));
    addItem(gorunum, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));

    QMenu *tanim = chrome_->addMenu(QStringLiteral("Tanımlar"));
    addItem(tanim, QStringLiteral("Diğer_Ek_Ödeme_Tanımları"), QStringLiteral("Diğer Ek Ödeme Tanımları"));
    addItem(tanim, QStringLiteral("Diğer_Ek_Kesinti_Tanımları"), QStringLiteral("Diğer Ek Kesinti Tanımları"));
    tanim->addSeparator();
    addItem(tanim, QStringLiteral("Departman_İşlemleri"), QStringLiteral("Departman İşlemleri"));
    addItem(tanim, QStringLiteral("Departman_Hesap_Kodları"), QStringLiteral("Dep.Hesap Kodlarını Personele Ata"));
    tanim->addSeparator();
    addItem(tanim, QStringLiteral("İndirim_Kanunu_Düzenle"), QStringLiteral("İndirim Kanunu Düzenle"));

    QMenu *secim = chrome_->addMenu(QStringLiteral("&Seçim"));
    addItem(secim, QStringLiteral("Puantaj_İşlemleri"), QStringLiteral("Puantaj İşlemleri"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    secim->addSeparator();
    addItem(secim, QStringLiteral("İşveren_Seçimi"), QStringLiteral("İşveren Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5));

    QMenu *arac = chrome_->addMenu(QStringLiteral("Araç"));
    addItem(arac, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(arac, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    addItem(arac, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    addItem(arac, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu *mdl = chrome_->addMenu(QStringLiteral("Modüller"));
    // Two modules of the switch list are left out, this window's own among them. The others keep
    // their MDL_ keys, which menuClick() recognises by the prefix, so a module added to the list
    // needs no branch of its own there.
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

// Creates both grids and wires their signals, but reads no data: rows arrive through rebindEX()
// and value lists through VListRead() once load() has a connection. The grids are read-only;
// changes go through the card and the commands, after which the list is fetched again.
void FrmPrsSicilKart::buildGrids()
{
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    for (const SkKolon &k : kSkKolonlar) {
        GridColumn *c = skAdd(grid_, k);
        if (QString::fromUtf8(k.key) == QStringLiteral("Fetch"))
            c->setSelectable(false);
    }
    // These columns hold codes from the database. With a value list and replacement on, the grid
    // shows the text belonging to the code; prGridInit() fills the lists, and the keys must be the
    // ones used there.
    for (const char *k : {"Medeni Hali", "İşten Çıkış Nedeni", "İndirim Kanunu", "Cinsiyet", "Ücret Tipi", "Departman"}) {
        GridColumn *c = grid_->columns().item(QString::fromUtf8(k));
        c->setHasValueList(true);
        c->setReplaceValues(true);
    }
    // A leaver of the active month in grey, one of another month lighter; both struck through.
    GridFormatStyle &buDonem = grid_->formatStyles().add(QStringLiteral("Cikis_BuDonem"));
    buDonem.foreColor = 0x808080;
    buDonem.fontStrikeout = 1;
    GridFormatStyle &farkli = grid_->formatStyles().add(QStringLiteral("Cikis_FarkliDonem"));
    farkli.foreColor = 0xA2A2A2;
    farkli.fontStrikeout = 1;
    // Runs for a row position, not a record number. A group row has no source record, so it gets
    // no style before Fetch is read. For a record, Fetch comes with the list query: FetchBuDonem
    // gives the darker grey, FetchFarkliDonem the lighter one, and any other value the normal
    // look.
    grid_->setRowStyleHook([this](int pos) {
        if (grid_->sourceRowAt(pos) < 0)
            return QString();
        const int fetch = grid_->value(pos, grid_->columns().item(QStringLiteral("Fetch"))).toInt();
        return fetch == MdlPersonel::FetchBuDonem      ? QStringLiteral("Cikis_BuDonem")
               : fetch == MdlPersonel::FetchFarkliDonem ? QStringLiteral("Cikis_FarkliDonem")
                                                        : QString();
    });
    grid_->setDataMode(1);
    grid_->setAllowEdit(false);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    grid_->setMultiSelect(true);
    grid_->setFrozenColumns(2);
    grid_->setGroupByBoxPrompt(QStringLiteral("Gruplamak İstediğiniz Alanın Başlığını Buraya Sürükleyin..."));
    grid_->setGroupByBoxVisible(true);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    gx_->setIsSearchKey(true);

    aile_ = new GridControl(this);
    aile_->setObjectName(QStringLiteral("GridEX2"));
    for (const SkKolon &k : kSkAile)
        skAdd(aile_, k);
    for (const char *k : {"YakınTip", "Yakınlık Derecesi", "Gelir Durumu"}) {
        GridColumn *c = aile_->columns().item(QString::fromUtf8(k));
        c->setHasValueList(true);
        c->setReplaceValues(true);
    }
    aile_->setDataMode(1);
    aile_->setAllowEdit(false);
    aile_->setAllowAddNew(false);
    aile_->setAllowDelete(false);
    ax_ = new clsGridEX(this);
    ax_->init(aile_, nullptr, this);
    // Two filters are needed because Qt delivers mouse presses to the view's viewport but key
    // presses to the view itself. eventFilter() tells them apart by the object.
    if (grid_->tableView()) {
        grid_->tableView()->viewport()->installEventFilter(this);
        grid_->tableView()->installEventFilter(this);
    }
    ax_->setFormChrome(chrome_->form());

    // With a mouse button down, the viewport filter has already set header_ for the row that was
    // clicked, so it must be left alone here. A row change without the mouse, by keyboard or by a
    // search for instance, means a record was chosen, and the remembered group row is dropped.
    connect(gx_, &clsGridEX::rowChange, this, [this](int) {
        if (!QApplication::mouseButtons())
            header_ = -1;
        prRowChange();
    });
    connect(gx_, &clsGridEX::dblClickCell, this, [this] { menuClick(QStringLiteral("Kayıt_Güncelle")); });
    // Key 13 opens the current employee's card and key 46 starts the deletion, both without
    // modifiers and while guncelIzin is off. The key is set to 0 before the command runs, so that
    // it does not go on to act in the grid as well.
    connect(gx_, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        if (*key == 13 && *shift == 0 && !action(QStringLiteral("guncelIzin"))->isChecked()) {
            *key = 0;
            menuClick(QStringLiteral("Kayıt_Güncelle"));
        } else if (*key == 46 && *shift == 0 && !action(QStringLiteral("guncelIzin"))->isChecked()) {
            *key = 0;
            menuClick(QStringLiteral("Kayıt_Sil"));
        }
    });
    // Both grids open the same Personel menu. Its commands work on the employee list, so a right
    // click on a relative still means the employee whose family is shown, not the relative.
    for (clsGridEX *x : {gx_, ax_})
        connect(x, &clsGridEX::mouseUp, this, [this](int button, int, int, int) {
            if (button == 2 && personel_)
                personel_->popup(QCursor::pos());
        });
}

// Outer splitter: the panel on the left, on the right an inner one with the list above the family
// pane. buildGrids() has to run before the right side is put together, because grid_ and aile_ are
// placed into it. Extra width goes to the right side, and extra height is shared three to one in
// favour of the list.
void FrmPrsSicilKart::prDpaneInit(QBoxLayout *lay)
{
    // The task panel beside the list; under it the family pane with the photograph.
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("DPane1"));
    panel_ = new CtlTPanel(split);
    panel_->setObjectName(QStringLiteral("CtlPanel1"));
    panel_->ReadProperties({{QStringLiteral("ItemText"), skPanelText()}, {QStringLiteral("fontSize"), 9},
                            {QStringLiteral("ShortKeys"), false}});
    panel_->setIconSizeX(32);
    panel_->setIconSizeY(32);
    panel_->setGroupIconSizeX(20);
    panel_->setGroupIconSizeY(20);
    panel_->setGroupExpanded(QStringLiteral("Personel"), true);
    panel_->setGroupExpanded(QStringLiteral("Toplu_Giriş/Çıkış"), true);
    panel_->setMinimumWidth(150);
    panel_->setMaximumWidth(250);
    // The panel has no logic of its own: its items take the same path as the menu entries.
    connect(panel_, &CtlTPanel::ItemClick, this, [this](CtlTPanelItem *it) { menuClick(it->key()); });
    buildGrids();
    auto *right = new QSplitter(Qt::Vertical, split);
    right->setObjectName(QStringLiteral("DPane2"));
    right->addWidget(grid_);
    auto *family = new QWidget(right);
    family->setObjectName(QStringLiteral("AileBilgileri"));
    auto *fl = new QHBoxLayout(family);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(3);
    photo_ = new QLabel(family);
    photo_->setObjectName(QStringLiteral("ImgPrs"));
    photo_->setFixedWidth(120);
    photo_->setAlignment(Qt::AlignCenter);
    photo_->setFrameShape(QFrame::StyledPanel);
    // Hidden until load() has read the stored Resmi_Göster option.
    photo_->setVisible(false);
    fl->addWidget(photo_);
    fl->addWidget(aile_, 1);
    right->addWidget(family);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    split->addWidget(panel_);
    split->addWidget(right);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 790});
    lay->addWidget(split);
}

// Returns false, after telling the user, when the year database cannot be opened or the employee
// view cannot be made. The order matters: menu and grids come before the options and lists that
// are put into them, and link_ comes before the first query that uses it.
bool FrmPrsSicilKart::load()
{
    QX_TRACE("FrmPrsSicilKart", "Form_Load");
    setOptionsKey(kSkSettings, UserSettings);
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(kSkSettings);
    buildMenu();
    prDpaneInit(lay);
    finishChrome(QStringLiteral("İşveren_Seçimi"));
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());

    // Connection 1 is the employer's year file; prGridInit() takes the shared code tables from
    // connection 2.
    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !cn_->isOpen()) {
        say(QStringLiteral("İşveren yıl dosyası açılamadı."), qx::IconCritical);
        return false;
    }
    // The list needs the view QUERY_Isci. It is made when the file does not have it yet, and a
    // result other than 0 counts as failure. MENU_MukSecim() repeats this step, since another
    // employer's file may not have it either.
    if (!cn_->tableExists(QStringLiteral("QUERY_Isci")) && mdlQuxorDB::prPrsROquery(cn_) != 0) {
        say(QStringLiteral("Personel görünümü (QUERY_Isci) oluşturulamadı."), qx::IconCritical);
        return false;
    }
    link_ = std::make_unique<DbGridConnection>(cn_);
    // The two stored options: the photograph and "only those of the month".
    for (const char *key : {"Resmi_Göster", "mnu_onlyJob"}) {
        // A value never stored reads as "0", so both options start off. They have to be set before
        // prGridRefresh(), because the tick of mnu_onlyJob goes into the query.
        const QString k = QString::fromUtf8(key);
        action(k)->setChecked(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, kSkSettings, k, MdlQuxorGenel::PrmCommonDefinitions,
                                                      QStringLiteral("0"))
                                  .toString()
                              == QStringLiteral("1"));
    }
    photo_->setVisible(action(QStringLiteral("Resmi_Göster"))->isChecked());
    (void)gx_->lytLoad(kSkModule + QStringLiteral("\\sicilkart"));  // no stored layout: the columns as built
    prGridInit();
    prGridRefresh();
    // Departments are switched off only by a main window whose gpDepEnable_bln property is set and
    // false. With no main window as parent, or with the property not set, the variant is invalid
    // and the two department commands stay enabled.
    const bool dep = [this] {
        auto *main = qobject_cast<ModuleMainWindow *>(parentWidget());
        const QVariant v = main ? main->property("gpDepEnable_bln") : QVariant();
        return !v.isValid() || v.toBool();
    }();
    action(QStringLiteral("Departman_İşlemleri"))->setEnabled(dep);
    action(QStringLiteral("Departman_Hesap_Kodları"))->setEnabled(dep);
    grid_->setFocus();
    return true;
}

// Fills the value lists that turn codes into names. The general lists come from the common
// database, the departments from the employer's own file. A missing common table is passed over,
// and its column is left without a list rather than stopping the window.
void FrmPrsSicilKart::prGridInit()
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    if (common) {
        DbGridConnection db(common);
        // The table name is put into the SQL text because a name cannot be a bound parameter; it
        // comes from the constants below, never from input. RowId is the stored code and Adı the
        // text shown for it.
        const auto list = [&](clsGridEX *x, const char *key, const char *table) {
            if (common->tableExists(QString::fromUtf8(table)))
                x->VListRead(QString::fromUtf8(key),
                             QStringLiteral("SELECT RowId, [Adı] FROM %1 ORDER BY RowId").arg(QString::fromUtf8(table)), &db);
        };
        list(gx_, "Medeni Hali", "PRS_XXMedeniHali");
        list(gx_, "Cinsiyet", "PRS_XXCinsiyetTip");
        list(gx_, "Ücret Tipi", "PRS_XXUcretTip");
        list(ax_, "YakınTip", "PRS_XXYakinTip");
        list(ax_, "Yakınlık Derecesi", "PRS_XXYakinlikDerece");
        list(ax_, "Gelir Durumu", "PRS_XXGelirDurum");
        // Puts the code in front of the reason, padded to two digits: RowId 3 reads "03 - " and
        // the name, RowId 12 reads "12 - " and the name.
        if (common->tableExists(QStringLiteral("PRS_XXIstenCikisNedenTip")))
            gx_->VListRead(QStringLiteral("İşten Çıkış Nedeni"),
                           QStringLiteral("SELECT RowId, CASE WHEN RowId < 10 THEN '0' ELSE '' END || CAST( RowId AS TEXT ) || ' - ' "
                                          "|| [Adı] FROM PRS_XXIstenCikisNedenTip ORDER BY RowId"),
                           &db);
        // The law list has no fixed SQL here: its text is itself read from a stored query. When
        // there is none, the value is empty and the column stays without a list.
        const QString law = MdlQuxorGenel::prSpecialQueryRead(QStringLiteral("prs_indirimKanun_valueList"),
                                                              QStringLiteral("tbl_wq_queriesæ"))
                                .value_or(QString());
        if (!law.isEmpty())
            gx_->VListRead(QStringLiteral("İndirim Kanunu"), law, &db);
    }
    // Read through link_ because PRS_Departman is in the employer's year file; it is outside the
    // block above, so it does not depend on the common database.
    gx_->VListRead(QStringLiteral("Departman"), QStringLiteral("SELECT RowId, [Adı] FROM PRS_Departman ORDER BY RowId"), link_.get());
}

// The text last given to the grid by prGridRefresh(), with its bound values not filled in; empty
// while there is no grid.
QString FrmPrsSicilKart::listSql() const { return grid_ ? grid_->tag() : QString(); }

// Fetches the list again for the active month and puts the user back on the same employee. It
// serves the first load as well as the refresh after a change, so whatever can change between two
// commands is read anew here: the period, the month filter, the departments and the e-entry check.
void FrmPrsSicilKart::prGridRefresh()
{
    // The period is read on each refresh and not kept from load(), so a month changed in the
    // meantime takes effect with the next one.
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    month_ = w.month;
    firstDay_ = w.minDate;
    lastDay_ = w.maxDate;
    MdlPersonel::SicilSorgu ask{month_, firstDay_, lastDay_, action(QStringLiteral("mnu_onlyJob"))->isChecked()};
    QString sql;
    QVariantList params;
    MdlPersonel::prSicilListeSorgu(ask, &sql, &params);
    // Must be taken before the rebind, which replaces the rows. It is empty on a group row or in
    // an empty list, and then no row is searched for afterwards.
    const QString keep = currentCode();
    grid_->setTag(sql);
    {
        // The inner block ends the busy cursor as soon as the query is done, before the row search
        // and the smaller reads that follow.
        WindowKit::BusyCursor busy;
        (void)gx_->rebindEX(link_.get(), sql, params, true);  // the grid names its failure; the list stays empty
    }
    if (!keep.isEmpty())
        (void)gx_->rebindFindRow(keep, QStringLiteral("Kodu"));
    grid_->setCol(1);
    // Repeated here although prGridInit() reads it too: the department window and a change of
    // employer both end in a refresh, and either can alter the names.
    gx_->VListRead(QStringLiteral("Departman"), QStringLiteral("SELECT RowId, [Adı] FROM PRS_Departman ORDER BY RowId"), link_.get());
    action(QStringLiteral("EGirisCikisCheck"))->setChecked(MdlPersonel::puEGirisCikisCheck_int() == 1);
    // Called directly, because the family, the photograph and the commands must match the new rows
    // even if the grid reports no row change, as with an empty list.
    prRowChange();
}

// Code of the employee the commands mean. Empty when the list has no rows, when no row is current
// (positions count from 1) or when a group row was clicked last, even though the grid still has a
// current record then. Callers take the empty text as "no employee".
QString FrmPrsSicilKart::currentCode() const
{
    if (!grid_ || grid_->rowCount() < 1 || grid_->row() < 1 || currentHeader() >= 0)
        return QString();
    return grid_->value(grid_->row(), grid_->columns().item(QStringLiteral("Kodu"))).toString();
}

// Index of the clicked group row, or -1. The range is checked on each call because header_ can
// outlast the grouping it was taken from: with header_ 4 and 3 groups left, the answer is -1 and
// the current record counts again.
int FrmPrsSicilKart::currentHeader() const
{
    if (!grid_ || header_ < 0 || header_ >= grid_->groupHeaders().size())
        return -1;
    return header_;
}

bool FrmPrsSicilKart::eventFilter(QObject *o, QEvent *e)
{
    // The grid keeps a record current; the group row last clicked is the
    // one its commands mean, until a record is chosen.
    if (grid_ && grid_->tableView() && o == grid_->tableView()->viewport() && e->type() == QEvent::MouseButtonPress) {
        // Turns the click's height in the viewport into a view row. Below the last row rowAt()
        // gives -1, and header_ is then cleared like on a record.
        const int r = grid_->tableView()->rowAt(static_cast<QMouseEvent *>(e)->position().toPoint().y());
        header_ = r >= 0 ? grid_->groupHeaderAt(r) : -1;
        // The filter sees the press before the grid does, so the current row is still the old one.
        // The zero timer runs prRowChange() after the grid has handled the press, and it also
        // covers a click on a group row that leaves the current record unchanged.
        QTimer::singleShot(0, this, [this] { prRowChange(); });
    } else if (grid_ && grid_->tableView() && o == grid_->tableView() && e->type() == QEvent::KeyPress) {
        // Moving by keyboard chooses a record, so the group row is forgotten. The key is not
        // consumed; the grid still moves by it.
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Home
            || k == Qt::Key_End)
            header_ = -1;
    }
    return ModuleWindow::eventFilter(o, e);
}

// Brings everything that depends on the current row into line: relatives, photograph, then the
// enabled commands. It changes neither row nor header_, so it can be called repeatedly, and the
// handlers above do so.
void FrmPrsSicilKart::prRowChange()
{
    // For a group row no employee's family: a code no employee has.
    const QString code = currentCode();
    (void)ax_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM PRS_Personel_Aile WHERE PrsKodu = ? ORDER BY RowID"),
                        {code.isEmpty() ? QStringLiteral("\x01") : code}, false);
    ps_xxx_pictureShow();
    prMenuEnabled();
}

// Reads the image for the current employee on each call. With the label hidden it returns before
// the query, so moving through the list costs no image reads while the option is off.
void FrmPrsSicilKart::ps_xxx_pictureShow()
{
    if (!photo_->isVisible())
        return;
    const QString code = currentCode();
    QImage img;
    if (!code.isEmpty()) {
        const QVariant v = ServiceDb::value(cn_, QStringLiteral("SELECT Resim FROM PRS_Isci04 WHERE Kodu = ?"), {code});
        if (!v.isNull() && v.isValid())
            img.loadFromData(v.toByteArray());
    }
    // One test for four cases: no employee, no record in PRS_Isci04, an empty Resim field, and
    // bytes Qt cannot decode. All leave the image null and show the text, so the previous
    // employee's photograph never remains.
    if (img.isNull()) {
        photo_->setPixmap(QPixmap());
        photo_->setText(QStringLiteral("Resim Yok..."));
        return;
    }
    photo_->setText(QString());
    // Stretched to the label's present size without keeping its proportions; the width is fixed at
    // 120, the height is whatever the family pane has.
    photo_->setPixmap(QPixmap::fromImage(img.scaled(photo_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// Switches menu entry and panel item together, so that both ways to a command agree. On a group
// row with rows in the list, update, duplicate and copy go off while delete stays on, because
// MENU_Sil() can take a whole group.
void FrmPrsSicilKart::prMenuEnabled()
{
    const bool employee = !currentCode().isEmpty();
    for (const char *key : {"Kayıt_Güncelle", "Kayıt_Çoğalt", "Kayıt_Taşı"}) {
        action(QString::fromUtf8(key))->setEnabled(employee);
        panel_->setItemEnabled(QString::fromUtf8(key), employee);
    }
    const bool any = employee || (currentHeader() >= 0 && grid_->rowCount() > 0);
    action(QStringLiteral("Kayıt_Sil"))->setEnabled(any);
    panel_->setItemEnabled(QStringLiteral("Kayıt_Sil"), any);
}

void FrmPrsSicilKart::say(const QString &text, int icon) const
{
    qx::MessageRequest r;
    r.text = text;
    r.title = windowTitle();
    r.icon = icon;
    r.source = objectName();
    (void)qx::showMessage(r);
}

// Modes as menuClick() gives them: 0 add, 1 update, 2 duplicate, 3 copy to another employer. All
// but adding need a current employee and end quietly without one. A false result from the record
// call leaves the list as it is.
void FrmPrsSicilKart::MENU_Kayit(int mode)
{
    QString code = mode == 0 ? QString() : currentCode();
    if (mode != 0 && code.isEmpty())
        return;
    if (!MdlPersonel::puPrsRecord_bln(mode, chrome_->form(), code, this))
        return;
    prGridRefresh();
    // In mode 0 the code started empty, so a text in it now was put there by the record call. For
    // adding and duplicating the list moves to that code; in the other modes prGridRefresh() has
    // already returned to the employee worked on.
    if ((mode == 0 || mode == 2) && !code.isEmpty())
        (void)gx_->rebindFindRow(code, QStringLiteral("Kodu"));
    prRowChange();
}

// Collects the codes first, asks once, then deletes them in one call. A clicked group row takes
// precedence over selected rows; without either, the current row is used.
void FrmPrsSicilKart::MENU_Sil()
{
    const int header = currentHeader();
    QList<int> positions;
    if (header >= 0) {
        // The group's records are the consecutive positions from firstRow: with firstRow 5 and
        // count 3, positions 5, 6 and 7.
        const GridControl::GroupHeader h = grid_->groupHeaders().at(header);
        for (int pos = h.firstRow; pos < h.firstRow + h.count; ++pos)
            positions << pos;
    } else {
        positions = grid_->selectedPositions();
        if (positions.isEmpty() && grid_->row() >= 1)
            positions << grid_->row();
    }
    QStringList codes;
    const GridColumn *kodu = grid_->columns().item(QStringLiteral("Kodu"));
    // A selection may include group rows, which have no record behind them and so no code. If
    // nothing else was selected, the list stays empty and no question is asked.
    for (const int pos : positions)
        if (grid_->sourceRowAt(pos) >= 0)
            codes << grid_->value(pos, kodu).toString();
    if (codes.isEmpty())
        return;
    qx::MessageRequest q;
    q.text = (header >= 0 ? QStringLiteral("Seçili GRUP içindeki TÜM personel kayıtları silinecek!")
                          : QStringLiteral("Seçili personel kayıt(lar)ı silinecek!"))
             + QStringLiteral("\nDevam etmek istiyor musunuz?");
    q.title = windowTitle();
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconExclamation;
    q.defaultButton = 1;
    q.source = objectName();
    if (qx::showMessage(q) != qx::ResYes)
        return;
    QString why;
    int deleted = 0;
    const bool ok = MdlPersonel::puPersonelSilListe(cn_, codes, &deleted, &why);
    // Refreshed before the result is looked at, so on failure too the list shows what the database
    // now holds while the message is read.
    prGridRefresh();
    if (!ok)
        say(why, qx::IconCritical);
}

// Works on all employees of the employer, whatever is selected, which is why it asks first. The
// list is not fetched again afterwards; none of its columns shows an account code.
void FrmPrsSicilKart::MENU_DepHesapKod()
{
    qx::MessageRequest q;
    q.text = QStringLiteral("Tüm personellere departmanlarına ait muhasebe hesap kodları atanacaktır.\nDevam etmek istiyor musunuz?");
    q.title = windowTitle();
    q.buttons = qx::MsgYesNo;
    q.icon = qx::IconQuestion;
    q.defaultButton = 1;
    q.source = objectName();
    if (qx::showMessage(q) != qx::ResYes)
        return;
    QString why;
    if (!MdlPersonel::puDepHesapKodAta(cn_, nullptr, &why)) {
        say(why, qx::IconCritical);
        return;
    }
    say(QStringLiteral("Departman hesap kodları atandı."), qx::IconInformation);
}

void FrmPrsSicilKart::MENU_OnIzleme()
{
    // The firm record may be missing; fv() then gives empty texts and the headings print without
    // values instead of stopping the preview.
    const auto firm = MdlQuxorGenel::firmValues();
    const auto fv = [&](const char *k) { return firm ? firm->value(QString::fromUtf8(k)).toString() : QString(); };
    GridPrinterProperties &pp = grid_->printerProperties();
    pp.headerTexts[0] = windowTitle();
    pp.headerTexts[1] = QStringLiteral("Adı : ") + fv("Adı") + QStringLiteral("\nSoyadı : ") + fv("Soyadı");
    pp.headerTexts[2] = QStringLiteral("Vergi Daire : ") + fv("Vergi Daire") + QStringLiteral("\nSicil No : ") + fv("Vergi Sicil No");
    pp.footerTexts[1] = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    (void)MdlGridToFrp::puGridPrintPreview(this, grid_, gx_, true);  // a failure was said
}

// Changes the employer under the open window. The options are stored first; if the choice is
// cancelled, the window goes on with its present connection.
void FrmPrsSicilKart::MENU_MukSecim()
{
    storeOptions();
    if (!MdlPersonel::gMukSecim())
        return;
    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || (!cn_->tableExists(QStringLiteral("QUERY_Isci")) && mdlQuxorDB::prPrsROquery(cn_) != 0))
        return;
    // The grid link wraps one connection, so it has to be made anew after cn_ changes and before
    // prGridRefresh(), or the list would still be read from the previous employer's file.
    link_ = std::make_unique<DbGridConnection>(cn_);
    if (auto *main = qobject_cast<ModuleMainWindow *>(parentWidget()))
        chrome_->form()->setSBarCaption(main->statusCaption());
    prGridRefresh();
}

// Lends the tool grid this window's own connection, so both work on the same employer. The refresh
// is left out when the program is quitting.
void FrmPrsSicilKart::MENU_IndirimKanunu()
{
    FrmPrsToolGrid w(this);
    w.FormTip = 4;
    w.CNMuk = cn_;
    if (!w.load())
        return;
    (void)w.runModal();
    if (!MdlCtlForm::puQuit_bln())
        prGridRefresh();
}

// Stored at once on each click, unlike the two options that wait for storeOptions(), and kept per
// taxpayer and year, so each employer has its own setting. ok reports whether the write succeeded.
void FrmPrsSicilKart::MENU_EGirisCikis()
{
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, kSkSection, QStringLiteral("EGirisCikisCheck"),
                                  MdlQuxorGenel::PrmTaxpayerYear,
                                  action(QStringLiteral("EGirisCikisCheck"))->isChecked() ? 1 : 0, ServiceDb::DbRef(), &ok);
    if (!ok)
        say(QStringLiteral("E-Giriş/E-Çıkış kontrol seçimi kaydedilemedi."), qx::IconCritical);
}

void FrmPrsSicilKart::MENU_Guncelle()
{
    // Editing the list in place needs a writable employee view under the
    // grid; until then the tick says so and stays off.
    action(QStringLiteral("guncelIzin"))->setChecked(false);
    MdlWQForm::gNotInThisVersion(QStringLiteral("Toplu Güncellemeye İzin Ver"), windowTitle());
}

// Makes the entry or exit notice file in three steps: the form builds the XML, the file is saved,
// and then the employees' notice flags are reset. Each step runs only if the one before succeeded.
// The employer's name part is the last folder of a cleaned path, since a trailing slash would
// otherwise make it empty: "a/b/c/" gives "c".
void FrmPrsSicilKart::MENU_XmlBildirge(int type)
{
    FrmPrsForms w(this);
    w.FormsType = type;
    if (!w.load())
        return;
    (void)w.runModal();
    const QString xml = w.FormsValue.toString();
    // Three ways to end without a file: the program is quitting, the form was not confirmed, or it
    // produced no XML.
    if (MdlCtlForm::puQuit_bln() || !w.FormsPressOk() || xml.isEmpty())
        return;
    const qx::Messages tell(objectName(), windowTitle());
    // The name part: the folder of the employer's year file, without its dots.
    const QString namePart = QDir::cleanPath(mdlQuxorDB::puMukDir_str()).section(u'/', -1);
    // The subfolder is joined on without a separator, so the data root has to end in a slash. Exit
    // notices and entry notices go to separate folders.
    const QString folder = mdlQuxorDB::puDataRoot_str()
                           + (type == MdlPersonel::kXmlCikis ? QStringLiteral("_data/_e-cikis/") : QStringLiteral("_data/_e-giris/"));
    QString path, why;
    // The function passed in is asked when the file exists; answering no gives
    // XmlUzerineYazilmadi. The raw firm pointer is good for this call because the temporary owning
    // it lives until the end of the statement, so it must not be kept for later.
    const MdlPersonel::XmlKayit saved = MdlPersonel::puXmlBildirgeKaydet(
        MdlQuxorGenel::firmValues().get(), namePart, folder, type, xml,
        [&tell](const QString &) {
            return tell.sayTitled(QStringLiteral("Uyarı!.."),
                                  QStringLiteral("Böyle bir dosya zaten var.\r\nDevam ederseniz üzerine yazılacak. Emin misiniz?"),
                                  qx::IconExclamation, qx::MsgYesNo, 2)
                   == qx::ResYes;
        },
        &path, &why);
    // The user's own refusal needs no message. The flags stay set, so the notice can be made
    // again.
    if (saved == MdlPersonel::XmlUzerineYazilmadi)
        return;
    // Also returns before the flags are touched: without a file the employees still count as
    // waiting for their notice.
    if (saved == MdlPersonel::XmlKaydedilemedi) {
        (void)tell.say(QStringLiteral("XML dosyası kaydedilemedi.\r\n") + why, qx::IconCritical);
        return;
    }
    // The notices are made once the file exists: only then their flags go.
    if (!MdlPersonel::puXmlBildirgeBayrakSifirla(cn_, type, w.FormsCodes, &why)) {
        (void)tell.say(QStringLiteral("XML dosyası kaydedildi, ancak personel bildirge işaretleri silinemedi.\r\n") + why,
                       qx::IconCritical);
        // The file stays on disk although the flags could not be cleared; the refresh shows the
        // employees as the database has them now.
        prGridRefresh();
        return;
    }
    (void)tell.say(QStringLiteral("XML dosyası başarıyla kaydedildi."), qx::IconNone, qx::MsgOk, 0, 2);
    prGridRefresh();
}

// Writes "1" or "0" as text, the form load() compares with. Kept in the common definitions, so the
// two options hold for all employers. Called before closing, before a change of employer and
// before a change of module.
void FrmPrsSicilKart::storeOptions()
{
    for (const char *key : {"Resmi_Göster", "mnu_onlyJob"}) {
        const QString k = QString::fromUtf8(key);
        (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, kSkSettings, k, MdlQuxorGenel::PrmCommonDefinitions,
                                      action(k)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Stores the options unless the program is quitting; the column layout is saved in both cases,
// provided the grids were built. code is handed to FormClosed(); the timesheet command passes 2.
void FrmPrsSicilKart::prFormClosed(int code)
{
    if (!MdlCtlForm::puQuit_bln())
        storeOptions();
    if (gx_)
        gx_->lytSave();
    FormClosed(code);
    // Lets events already queued run before control returns to the caller.
    QCoreApplication::processEvents();
}

// The single entry for menu, panel, double click and the grid's keys. A checkable entry has
// already changed its tick when it arrives here, so the branches read the new state. A key without
// a branch does nothing beyond the panel reset at the end.
void FrmPrsSicilKart::menuClick(const QString &key)
{
    QX_TRACE("FrmPrsSicilKart", key.toUtf8().constData());
    if (key == QStringLiteral("Kayıt_Ekle"))
        MENU_Kayit(0);
    else if (key == QStringLiteral("Kayıt_Güncelle"))
        MENU_Kayit(1);
    else if (key == QStringLiteral("Kayıt_Çoğalt"))
        MENU_Kayit(2);
    else if (key == QStringLiteral("Kayıt_Taşı"))
        MENU_Kayit(3);
    else if (key == QStringLiteral("Kayıt_Sil"))
        MENU_Sil();
    else if (key == QStringLiteral("EGirisCikisCheck"))
        MENU_EGirisCikis();
    else if (key == QStringLiteral("Giris_XML"))
        MENU_XmlBildirge(MdlPersonel::kXmlGiris);
    else if (key == QStringLiteral("Cikis_XML"))
        MENU_XmlBildirge(MdlPersonel::kXmlCikis);
    else if (key == QStringLiteral("guncelIzin"))
        MENU_Guncelle();
    else if (key == QStringLiteral("Resmi_Göster")) {
        // Visibility has to be set first: ps_xxx_pictureShow() returns at once for a hidden label,
        // so the reverse order would leave the photograph unread when the option is switched on.
        photo_->setVisible(action(key)->isChecked());
        ps_xxx_pictureShow();
    } else if (key == QStringLiteral("mnu_onlyJob"))
        prGridRefresh();
    else if (key == QStringLiteral("Ön İzleme"))
        MENU_OnIzleme();
    else if (key == QStringLiteral("Diğer_Ek_Ödeme_Tanımları"))
        MdlPersonel::puEkOdemeTanim(this);
    else if (key == QStringLiteral("Diğer_Ek_Kesinti_Tanımları"))
        MdlPersonel::puEkKesintiTanim(this);
    else if (key == QStringLiteral("Departman_İşlemleri")) {
        (void)grid_->endCellEdit(true);
        MdlPersonel::puDepartmanIslem(this);
        // The department window can rename or remove departments, and the refresh also reads that
        // value list again.
        if (!MdlCtlForm::puQuit_bln())
            prGridRefresh();
    } else if (key == QStringLiteral("Departman_Hesap_Kodları"))
        MENU_DepHesapKod();
    else if (key == QStringLiteral("İndirim_Kanunu_Düzenle"))
        MENU_IndirimKanunu();
    else if (key == QStringLiteral("Puantaj_İşlemleri"))
        prFormClosed(2);
    else if (key == QStringLiteral("İşveren_Seçimi"))
        MENU_MukSecim();
    else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Arama")
             || key == QStringLiteral("Filtre") || key == QStringLiteral("Alanlar ve Özellikler"))
        MdlWQForm::gAracAl(key, gx_);
    else if (key.startsWith(QStringLiteral("MDL_"))) {
        // Stored before the switch, since a successful one closes this window. If the switch is
        // refused, the window stays open and nothing is lost.
        storeOptions();
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    }
    // Takes the mark off the clicked panel item, so it does not stay selected after its command;
    // skipped while the program is quitting.
    if (!MdlCtlForm::puQuit_bln() && panel_)
        panel_->setItemSelected(key, false);
}

// Opens the window modally and returns when it is closed; the window lives on the stack and ends
// with this call. When load() fails it has already told the user, and the redirect code is set to
// 0 so that none from before stays in force.
void FrmPrsSicilKart::ac(QWidget *owner)
{
    FrmPrsSicilKart w(owner);
    if (!w.load()) {
        MdlPersonel::setYonlendirKodu(0);
        return;
    }
    (void)w.runModal();
}

#include "moc_FrmPrsSicilKart.cpp"
