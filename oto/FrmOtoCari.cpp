/*
 * Builds a two-pane window in which the chosen rows of the client grid decide what the movement
 * grid and the three totals show. load() opens the connections, builds the menus and binds the
 * client grid first, because the movement grid borrows the client link for its name list. After
 * that, a change of row or selection runs secimKurali, which either reads the movements at once or
 * empties them and leaves the reading to the button. The editing commands end in Refresh, so grid,
 * totals and enabled items come from the data again. window_, set once in load(), decides together
 * with type and date which movements may be changed.
 */
#include "oto/FrmOtoCari.h"

#include "oto/MdlOto_Cari.h"
#include "oto/MdlOto_Grid.h"
#include "oto/MdlOto_Kayit.h"
#include "oto/MdlOto_Pencere.h"
#include "oto/MdlOto_Servis.h"
#include "oto/OtoRun.h"
#include "oto/core/OtoCariIslem.h"
#include "oto/core/OtoTakvim.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/Messages.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/services/ModuleMenu.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const char *const kCariSettings = "Otomasyon\\Cari";
// Option key of the pane layout: closing() writes it and buildPanes reads it back, so both must
// use this one name.
const char *const kCariDock = "_OTO_Cari";
QString cari8(const char *s) { return QString::fromUtf8(s); }

// The function-local static is built at the first call and then shared by the questions and error
// messages of this window that go through it.
const qx::Messages &cariIleti()
{
    static const qx::Messages m(QStringLiteral("FrmOtoCari"), QStringLiteral("Cari Hareketler"));
    return m;
}

// The movement grid's columns: caption, field.
const char *const kCariHareketKolonlari[][2] = {
    {"RowId", "RowId"},           {"Mükellef", "Mükellef Kodu"}, {"Tarih", "Tarih"},
    {"Evrak No", "Evrak No"},     {"Açıklama", "Açıklama"},      {"Tipi", "Tipi"},
    {"Borç", "Borç"},             {"Alacak", "Alacak"},          {"Özel Kod 1", "Özel Kod 1"},
    {"Özel Kod 2", "Özel Kod 2"}, {"Özel Kod 3", "Özel Kod 3"},  {"Otomatik", "Otomatik"},
};

}  // namespace

// Sets only names, texts and sizes. The grids, the menus and the movement link stay null until
// load() has run, so the commands must not be called before it.
FrmOtoCari::FrmOtoCari(QWidget *parent) : ModuleWindow(parent, OtoRun::modul())
{
    setObjectName(QStringLiteral("FrmOtoCari"));
    setProperty("quxorModule", 6);
    setWindowTitle(QStringLiteral("Cari Hareketler"));
    setWhatsThis(QStringLiteral("5000600"));
    // 8280 × 5450 twips
    setMinimumSize(8280 / 15, 5450 / 15);
    // The divisions above are integer ones: 8280 / 15 is 552 and 5450 / 15 is 363, so the window
    // opens well above its minimum of 552 × 363 pixels.
    resize(1100, 640);
}

// Defined here because the header only forward-declares DbGridConnection, and the unique_ptr
// members need the complete type to destroy it.
FrmOtoCari::~FrmOtoCari() = default;

// The order matters: chrome before menus, panes before binding, tax_ before the client grid, and
// client grid before movement grid. A false return leaves a partly built window that should not be
// shown.
bool FrmOtoCari::load()
{
    QX_TRACE("FrmOtoCari", "Form_Load");
    const QString settings = cari8(kCariSettings);
    setOptionsKey(settings, UserSettings);
    // Fixed for the life of the window. rowEnabling, selectionEnabling and Hareket_Sil pass it to
    // hareketDegisebilir, so it has to be set before the first of them runs.
    window_ = MdlOto::kasaDonemi(OtoRun::sonKasaTarihi());
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);

    islem_ = chrome_->addMenu(QStringLiteral("&İşlem"));
    addItem(islem_, QStringLiteral("Hareket_Ekle"), QStringLiteral("Hareket Ekle"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Starts disabled, as no movement is current yet; rowEnabling switches it with the current
    // row.
    addItem(islem_, QStringLiteral("Hareket_Güncelle"), QStringLiteral("Hareket Güncelle"), QKeySequence(Qt::CTRL | Qt::Key_G))
        ->setEnabled(false);
    // Starts disabled too, but follows the selection and not the current row: selectionEnabling
    // switches it.
    addItem(islem_, QStringLiteral("Hareket_Sil"), QStringLiteral("Hareket Sil"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2))
        ->setEnabled(false);
    islem_->addSeparator();
    addItem(islem_, QStringLiteral("Cari_Bakiye_Listesi"), QStringLiteral("Cari Bakiye Listesi"));
    addItem(islem_, QStringLiteral("Cari_Hesap_Dökümü"), QStringLiteral("Cari Hesap Dökümü"));
    addItem(islem_, QStringLiteral("Cari_Hesap_Dökümü_(_Yıllık_)"), QStringLiteral("Cari Hesap Dökümü ( Yıllık )"));
    islem_->addSeparator();
    addItem(islem_, QStringLiteral("Aylık_Muhasebe_Ücretleri_Güncelleme"), QStringLiteral("Aylık Muhasebe Ücretleri Güncelleme"));
    islem_->addSeparator();
    QMenu *accruals = islem_->addMenu(QStringLiteral("Muhasebe Ücret Tahakkukları"));
    addItem(accruals, QStringLiteral("Tahakkuk_Günü"), QStringLiteral("Tahakkuk Günü..."));
    accruals->addSection(QStringLiteral("Aylar"));
    // The month is padded to two digits, so March gets the key "Ay03". menuClick relies on that
    // fixed length of four and reads the month from the third character. The name list counts from
    // 0, hence m - 1.
    for (int m = 1; m <= 12; ++m)
        addItem(accruals, QStringLiteral("Ay%1").arg(m, 2, 10, QLatin1Char('0')), MdlOto::ayAlanlari().at(m - 1));
    islem_->addSeparator();
    addItem(islem_, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    islem_->addSeparator();
    popup_ = islem_->addMenu(QStringLiteral("Popup"));
    popup_->setObjectName(QStringLiteral("Popup"));
    // The submenu stays hidden inside the command menu; it is shown only as the context menu of
    // the client grid, through popup() in bindClients.
    popup_->menuAction()->setVisible(false);
    actions_.insert(QStringLiteral("Popup"), popup_->menuAction());
    addItem(popup_, QStringLiteral("Mükellef_Bilgileri"), QStringLiteral("Mükellef Bilgileri Güncelle"));
    QMenu *arac = nullptr;
    // The callback holds the local arac by reference, so it is valid only while this call runs. It
    // remembers the first menu it is handed, which then receives the window's own tools below.
    ModuleMenu::toolAndModuleMenus(chrome_, QStringLiteral("MDL_Otomasyon"),
                                   [this, &arac](QMenu *menu, const QString &key, const QString &caption, const QKeySequence &shortcut) {
                                       if (!arac)
                                           arac = menu;
                                       addItem(menu, key, caption, shortcut);
                                   });
    if (arac) {
        // value(0) gives null for a menu without items, and insertSection then appends the heading
        // instead of reading past the end of the list.
        arac->insertSection(arac->actions().value(0), QStringLiteral("Genel"));
        arac->addSection(QStringLiteral("Özel"));
        addItem(arac, QStringLiteral("Filtre"), QStringLiteral("Filtre (Mükellef Listesi)"), QKeySequence(Qt::CTRL | Qt::Key_F));
        addItem(arac, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    }

    auto *host = new QWidget(this);
    auto *hl = new QVBoxLayout(host);
    hl->setContentsMargins(0, 0, 0, 0);
    buildPanes(host);
    hl->addWidget(DPane1, 1);
    lay->addWidget(host, 1);
    finishChrome(QString());

    tax_ = OtoKayit::vergiDosyasi(windowTitle());
    if (!tax_)
        return false;
    // A connection handed over with setSourceDB before load() wins; the broker is asked only when
    // none was given.
    if (!sourceDB_)
        sourceDB_ = mdlQuxorDB::puCn_ado(7);
    if (!sourceDB_) {
        qx::showMessage(QStringLiteral("Kasa yılının cari hesap dosyası açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // Needs tax_, and creates clientLink_, which setupMovementGrid uses for the client names. Row
    // changes during this call reach secimKurali, which returns because the movement grid has no
    // wrapper yet.
    if (!bindClients())
        return false;
    setupMovementGrid();
    paneActivated(1);
    // The first real fill. The earlier calls set off by row changes returned early, so without
    // this one the movement grid would open unbound.
    secimKurali();
    GridEX1->setFocus();
    return true;
}

void FrmOtoCari::buildPanes(QWidget *host)
{
    DPane1 = new DockingPane(host);
    DPane1->setObjectName(QStringLiteral("DPane1"));
    DPane1->setClientHidden(true);

    CtlContMuk = new QWidget(DPane1);
    CtlContMuk->setObjectName(QStringLiteral("CtlContMuk"));
    auto *ml = new QVBoxLayout(CtlContMuk);
    ml->setContentsMargins(0, 0, 0, 0);
    GridEX1 = new GridControl(CtlContMuk);
    GridEX1->setObjectName(QStringLiteral("GridEX1"));
    ml->addWidget(GridEX1, 1);
    CmdRefresh = new QPushButton(QStringLiteral("Yenile"), CtlContMuk);
    CmdRefresh->setObjectName(QStringLiteral("CmdRefresh"));
    ml->addWidget(CmdRefresh);
    // The button runs the same Refresh as the commands; it is enabled only while the movements
    // shown do not belong to the selection.
    connect(CmdRefresh, &QPushButton::clicked, this, &FrmOtoCari::Refresh);

    CtlCont1 = new QWidget(DPane1);
    CtlCont1->setObjectName(QStringLiteral("CtlCont1"));
    auto *cl = new QVBoxLayout(CtlCont1);
    cl->setContentsMargins(0, 0, 0, 0);
    GridEX2 = new GridControl(CtlCont1);
    GridEX2->setObjectName(QStringLiteral("GridEX2"));
    cl->addWidget(GridEX2, 1);
    buildStatusBar(CtlCont1);

    QDockWidget *left = dPaneCreate(DPane1, DockingPane::DockLeft, CtlContMuk, DockingPane::NoCloseable,
                                    QStringLiteral("Mükellef Listesi"), nullptr, 1, 150 * 2, 250);
    (void)dPaneCreate(DPane1, DockingPane::DockRight, CtlCont1, DockingPane::NoCloseable, QStringLiteral("Hareketler"), left, 2,
                      340 * 2);
    // An empty string means no layout was stored, and the panes stay as placed above.
    const QString saved = option(cari8(kCariDock), QString()).toString();
    if (!saved.isEmpty())
        (void)DPane1->loadStateFromString(saved);  // a layout of another build keeps the designed one
    // A restored layout may carry a hidden pane. The panes have no close button and the menus
    // built here have no item to show one again, so both are made visible after the restore.
    for (QDockWidget *pane : DPane1->panes())
        pane->setVisible(true);
    // The pane the user works in decides what "Filtre" and "Alanlar ve Özellikler" act on.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Qt reports a null widget when the application loses focus. The last active pane is kept,
        // so the tools still have a grid after the user returns.
        if (!now)
            return;
        // Focus in a menu or a dialog lies in neither container, so opening "Filtre" from the menu
        // does not change the grid it is meant for.
        if (CtlContMuk->isAncestorOf(now))
            paneActivated(1);
        else if (CtlCont1->isAncestorOf(now))
            paneActivated(2);
    });
}

// The host must already have its layout, because the bar is appended to it at the end; buildPanes
// sets the layout before calling this.
void FrmOtoCari::buildStatusBar(QWidget *host)
{
    auto *bar = new QWidget(host);
    bar->setObjectName(QStringLiteral("CBar1"));
    auto *bl = new QHBoxLayout(bar);
    bl->setContentsMargins(2, 1, 2, 1);
    bl->addStretch(1);
    QFont bold = font();
    bold.setBold(true);
    for (const QString &k : {QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Bakiye")}) {
        auto *cap = new QLabel(k, bar);
        auto *val = new QLabel(bar);
        val->setObjectName(QStringLiteral("status_") + k);
        val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        val->setFont(bold);
        val->setFrameShape(QFrame::StyledPanel);
        val->setFixedWidth(120);
        bl->addWidget(cap);
        bl->addWidget(val);
        // BakiyeYenile looks the labels up by these same three words and uses the result without a
        // null test, so a renamed key must be changed in both places.
        panes_.insert(k, val);
    }
    host->layout()->addWidget(bar);
}

// Called by load() and again after a client card was saved. The column count tells the two apart:
// columns, wrapper, link and connections are made once, and a later call only reads the rows
// again. Building them twice would double the signal handlers.
bool FrmOtoCari::bindClients()
{
    if (GridEX1->columns().count() == 0) {
        for (const OtoGrid::Kolon &k : MdlOtoGrid::sablonKolonlari(QStringLiteral("GridMukellef"))) {
            if (k.ayirac)
                continue;
            // The field name is also the column key, which is how seciliMukellefler and the
            // commands find "Mükellef Kodu".
            GridColumn *c = GridEX1->columns().add(k.alan);
            c->setDataField(k.alan);
            c->setCaption(k.baslik);
            c->setVisible(!k.gizli);
            if (k.tur == OtoGrid::Tur::Mantik)
                c->setColumnType(GridCodes::ColCheckBox);
        }
        GridEX1->setDataMode(1);
        GridEX1->setAllowEdit(false);
        GridEX1->setAllowAddNew(false);
        GridEX1->setAllowDelete(false);
        GridEX1->setMultiSelect(true);
        cGridEX1 = new clsGridEX(this);
        cGridEX1->init(GridEX1, nullptr, this);
        cGridEX1->setFormChrome(chrome_->form());
        cGridEX1->setIsSearchKey(true);
        MdlOtoGrid::VListRead_Muk(cGridEX1);
        MdlOtoGrid::OTO_Mukellef_GridDuzenle(cGridEX1);
        (void)cGridEX1->lytLoad(QStringLiteral("Otomasyon\\cariMuk"));  // none stored: the columns as built
        // Kept as a member because the grids are given only the raw pointer, here for the rows and
        // in setupMovementGrid for the name list.
        clientLink_ = std::make_unique<DbGridConnection>(tax_);
        connect(cGridEX1, &clsGridEX::selectionChange, this, &FrmOtoCari::secimKurali);
        // Needed beside the selection signal: seciliMukellefler falls back to the highlighted row,
        // so a moved row alone can change which client is meant.
        connect(GridEX1, &GridControl::rowChanged, this, [this](int) { secimKurali(); });
        connect(cGridEX1, &clsGridEX::mouseUp, this, [this](int button, int, int, int) {
            // Button 2 is the right one. Row 0 or less means that no row is current, and the
            // menu's item would have no client to work on.
            if (button == 2 && popup_ && GridEX1->row() > 0)
                popup_->popup(QCursor::pos());
        });
    }
    if (!cGridEX1->rebindEX(clientLink_.get(),
                            QStringLiteral("SELECT * FROM [Mukellef] WHERE ( [Cari Hesap Kartı] = True ) ORDER BY [Mükellef Kodu]")))
        return false;  // the grid named its failure
    // A movement needs a client, so adding is possible only while the list has rows; this is
    // judged again after each successful rebind.
    if (QAction *a = action(QStringLiteral("Hareket_Ekle")))
        a->setEnabled(cGridEX1->rowCount() > 0);
    // The first row is taken only when the rebind left none current, so a kept position is not
    // thrown away.
    if (cGridEX1->rowCount() > 0 && GridEX1->row() <= 0)
        GridEX1->setRow(1);
    return true;
}

// Runs once, from load(), after bindClients and after sourceDB_ is settled, since it uses
// clientLink_ and builds moveLink_ on that connection. It binds no movements; secimKurali does
// that.
void FrmOtoCari::setupMovementGrid()
{
    for (const auto &col : kCariHareketKolonlari) {
        GridColumn *c = GridEX2->columns().add(cari8(col[1]));
        c->setCaption(cari8(col[0]));
        c->setDataField(cari8(col[1]));
        const QString f = cari8(col[1]);
        // QLatin1String is right for ASCII names only. The UTF-8 bytes of "Borç" would be read as
        // five Latin-1 characters and never match, so that name is compared as a QStringLiteral.
        if (f == QLatin1String("Tarih")) {
            c->setFormat(QStringLiteral("dd.mm.yyyy"));
        } else if (f == QStringLiteral("Borç") || f == QLatin1String("Alacak")) {
            c->setFormat(QStringLiteral("#,##0.00"));
            c->setTextAlignment(GridCodes::AlignRight);
        }
        // Hidden but still needed: editing and deleting read RowId from the grid row to know which
        // record they work on.
        if (f == QLatin1String("RowId") || f == QLatin1String("Otomatik"))
            c->setVisible(false);
    }
    GridEX2->setDataMode(1);
    GridEX2->setAllowEdit(false);
    GridEX2->setAllowAddNew(false);
    GridEX2->setAllowDelete(false);
    GridEX2->setMultiSelect(true);
    cGridEX2 = new clsGridEX(this);
    cGridEX2->init(GridEX2, nullptr, this);
    cGridEX2->setFormChrome(chrome_->form());
    cGridEX2->setIsHoldRowColPosition(true);
    commonLink_ = std::make_unique<DbGridConnection>(mdlQuxorDB::puCn_ado(2));
    cGridEX2->VListRead(QStringLiteral("Tipi"), QStringLiteral("SELECT RowId, [Adı], 0 FROM [OTO_XX_CariHareketTip] "), commonLink_.get());
    cGridEX2->VListRead(QStringLiteral("Mükellef Kodu"),
                        QStringLiteral("SELECT [Mükellef Kodu], [Soyadı (Ünvanı)] & ' ' & [Adı], 0 FROM [Mukellef] "),
                        clientLink_.get());
    (void)cGridEX2->lytLoad(QStringLiteral("Otomasyon\\cariDty"));
    // The link takes the connection as it is now. Calling setSourceDB after load() would change
    // where totals are read and rows deleted, but not what this grid shows.
    moveLink_ = std::make_unique<DbGridConnection>(sourceDB_);
    // The two items have separate triggers: the current row governs the update item, the selection
    // governs the delete item.
    connect(GridEX2, &GridControl::rowChanged, this, [this](int) { rowEnabling(); });
    connect(cGridEX2, &clsGridEX::selectionChange, this, &FrmOtoCari::selectionEnabling);
    connect(cGridEX2, &clsGridEX::keyDownBefore, this, [this](int *key, int *shift) {
        // 13 is Enter, taken only without Shift, Ctrl or Alt. Setting the key to 0 before the grid
        // handles it keeps Enter from also doing the grid's own action.
        if (*key == 13 && *shift == 0) {
            *key = 0;
            Hareket_Guncelle();
        }
    });
    connect(cGridEX2, &clsGridEX::dblClickCell, this, &FrmOtoCari::Hareket_Guncelle);
    connect(cGridEX2, &clsGridEX::mouseUp, this, [this](int button, int, int, int) {
        // Opens the command menu so that the update item lies under the mouse pointer, not the
        // first entry.
        if (button == 2)
            islem_->popup(QCursor::pos(), action(QStringLiteral("Hareket_Güncelle")));
    });
}

// Positions that have no source row are skipped, as they carry no client code. The list is empty
// only when neither the selection nor the current row yields a client, or before the grid exists.
QStringList FrmOtoCari::seciliMukellefler() const
{
    QStringList codes;
    if (!GridEX1 || !cGridEX1)
        return codes;
    const GridColumn *code = GridEX1->columns().item(QStringLiteral("Mükellef Kodu"));
    for (int pos : GridEX1->selectedPositions())
        if (GridEX1->sourceRowAt(pos) >= 0 && code)
            codes << GridEX1->value(pos, code).toString();
    // The highlighted row counts as chosen when a rebind dropped the selection.
    if (codes.isEmpty() && code && GridEX1->row() > 0 && GridEX1->sourceRowAt(GridEX1->row()) >= 0)
        codes << GridEX1->value(GridEX1->row(), code).toString();
    return codes;
}

// Exactly one client is read at once. With none or several, the old movements are cleared and the
// button is enabled, so that picking ten clients one after another does not start a query at each
// step.
void FrmOtoCari::secimKurali()
{
    if (!cGridEX2)
        return;
    const QStringList codes = seciliMukellefler();
    if (codes.size() == 1) {
        Refresh();
        return;
    }
    const MdlOto::WhereKosul none = MdlOto::hareketSorgusu({});
    // Rebinds only when rows are showing or nothing was ever bound. Growing a selection from two
    // clients to three finds the grid already empty and skips the query.
    if (cGridEX2->rowCount() > 0 || cGridEX2->recordSource().isEmpty())
        (void)cGridEX2->rebindEX(moveLink_.get(), none.sql, none.params);  // an empty result; a failure was named
    // The totals are not deferred: for several clients they already cover the whole selection
    // while the movement grid is still empty.
    BakiyeYenile();
    CmdRefresh->setEnabled(true);
    rowEnabling();
    selectionEnabling();
}

// Reads the movements of the chosen clients, then the totals, then the enabled items. The items
// come last because the rebind may have changed the current row and the selection.
void FrmOtoCari::Refresh()
{
    const MdlOto::WhereKosul q = MdlOto::hareketSorgusu(seciliMukellefler());
    (void)cGridEX2->rebindEX(moveLink_.get(), q.sql, q.params);  // a failure was named by the grid
    BakiyeYenile();
    // The grid now matches the selection, so there is nothing to fetch; secimKurali enables the
    // button again.
    CmdRefresh->setEnabled(false);
    rowEnabling();
    selectionEnabling();
}

void FrmOtoCari::BakiyeYenile()
{
    MdlOto::CariBakiye b;
    QString error;
    const QStringList codes = seciliMukellefler();
    // The codes go over as one text joined by commas, for example "A1,A2". With no client the call
    // is skipped and the default-constructed balance is shown.
    if (!codes.isEmpty() &&
        !MdlOto::CariMhsbBKY(0, codes.join(u','), MdlOto::GrupTumu, &b, &error, sourceDB_, tax_)) {
        cariIleti().say(error, qx::IconCritical);
        // A failed call may have filled part of the result, so the balance is reset and no
        // half-summed figures reach the status bar.
        b = MdlOto::CariBakiye();
    }
    // The MdlOto qualifier is required: the member function of the same name takes a pane name and
    // would hide the one that formats an amount.
    panes_.value(QStringLiteral("Borç"))->setText(MdlOto::bakiyeMetni(b.borc));
    panes_.value(QStringLiteral("Alacak"))->setText(MdlOto::bakiyeMetni(b.alacak));
    panes_.value(QStringLiteral("Bakiye"))->setText(MdlOto::bakiyeMetni(b.bakiye));
}

QString FrmOtoCari::bakiyeMetni(const QString &pane) const
{
    // value() returns null for an unknown pane name, which becomes an empty text.
    const QLabel *l = panes_.value(pane);
    return l ? l->text() : QString();
}

// Returns the current movement as field name to value, for example under "Tipi" and "Tarih". An
// empty map means that no data row is current, and the callers test for just that.
QVariantMap FrmOtoCari::currentMovement() const
{
    QVariantMap row;
    const int pos = GridEX2 ? GridEX2->row() : 0;
    if (pos <= 0 || GridEX2->sourceRowAt(pos) < 0)
        return row;
    // Columns are counted from 1 here, as rows are.
    for (int i = 1; i <= GridEX2->columns().count(); ++i)
        if (const GridColumn *c = GridEX2->columns().item(i))
            row.insert(c->key(), GridEX2->value(pos, c));
    return row;
}

// Has to run after each change of the current row or of the data, since Hareket_Guncelle trusts
// the enabled state set here instead of checking type and date itself.
void FrmOtoCari::rowEnabling()
{
    const QVariantMap row = currentMovement();
    if (QAction *a = action(QStringLiteral("Hareket_Güncelle")))
        a->setEnabled(!row.isEmpty() &&
                      MdlOto::hareketDegisebilir(row.value(QStringLiteral("Tipi")), row.value(QStringLiteral("Tarih")), window_));
}

// One changeable row in the selection is enough to enable deleting. Hareket_Sil applies the same
// test to each row again, so in a mixed selection the fixed rows are left out.
void FrmOtoCari::selectionEnabling()
{
    bool any = false;
    const GridColumn *tipi = GridEX2->columns().item(QStringLiteral("Tipi"));
    const GridColumn *tarih = GridEX2->columns().item(QStringLiteral("Tarih"));
    for (int pos : GridEX2->selectedPositions())
        if (GridEX2->sourceRowAt(pos) >= 0 && MdlOto::hareketDegisebilir(GridEX2->value(pos, tipi), GridEX2->value(pos, tarih), window_))
            any = true;
    if (QAction *a = action(QStringLiteral("Hareket_Sil")))
        a->setEnabled(any);
    GridEX2->setAllowDelete(any);
}

// 1 stands for the client list, any other value for the movements. The item texts name the grid,
// so the user sees what a tool will act on before choosing it.
void FrmOtoCari::paneActivated(int pane)
{
    toolGrid_ = pane == 1 ? cGridEX1 : cGridEX2;
    const QString suffix = pane == 1 ? QStringLiteral(" (Mükellef Listesi)") : QStringLiteral(" (Hareketler)");
    if (QAction *a = action(QStringLiteral("Filtre"))) {
        a->setText(QStringLiteral("Filtre") + suffix);
        a->setEnabled(true);
    }
    if (QAction *a = action(QStringLiteral("Alanlar ve Özellikler")))
        a->setText(QStringLiteral("Alanlar ve Özellikler") + suffix);
}

// A failed query and an unknown code both come out as false, and the callers then open the card as
// KartTahsilat and not as KartSerbest.
bool FrmOtoCari::muhasebeKarti(const QString &code) const
{
    const ServiceDb::Rows r =
        ServiceDb::query(tax_, QStringLiteral("SELECT [Muhasebe Hesap Kartı] FROM [Mukellef] WHERE ( [Mükellef Kodu] = ? )"), {code});
    return r.ok && !r.rows.isEmpty() && r.rows.front().value(0).toBool();
}

void FrmOtoCari::Hareket_Ekle()
{
    // The item being enabled only says that the list has rows. The current one may still have no
    // source row and thus no code, so that is checked here.
    if (GridEX1->row() <= 0 || GridEX1->sourceRowAt(GridEX1->row()) < 0) {
        cariIleti().say(QStringLiteral("Hareket eklenecek mükellefi seçiniz."), qx::IconExclamation);
        return;
    }
    const QString code = cGridEX1->valueC(QStringLiteral("Mükellef Kodu")).toString();
    // Goes in as 0 for a new movement and is read again after the card to find the row.
    qint32 id = 0;
    const double amount = OtoPencere::KayitIslem_CariHareket(id, code, muhasebeKarti(code) ? MdlOto::KartSerbest : MdlOto::KartTahsilat, true);
    if (amount <= 0)
        return;
    // The grid is read anew before the search, because the new RowId is not among the rows it held
    // until now.
    Refresh();
    (void)cGridEX2->findQuick_bln(QStringLiteral("RowId"), 0, QString::number(id));
    rowEnabling();
}

// Reached by menu, Enter and double click. The last two do not pass through the menu item, so its
// enabled state is tested here to hold them to the same rule.
void FrmOtoCari::Hareket_Guncelle()
{
    QAction *a = action(QStringLiteral("Hareket_Güncelle"));
    // A copy of the values, taken before the card opens and Refresh replaces the rows.
    const QVariantMap row = currentMovement();
    if (!a || !a->isEnabled() || row.isEmpty())
        return;
    // The movement keeps its own client, whichever client row is current.
    const QString code = row.value(QStringLiteral("Mükellef Kodu")).toString();
    qint32 id = row.value(QStringLiteral("RowId")).toInt();
    const double amount = OtoPencere::KayitIslem_CariHareket(id, code, muhasebeKarti(code) ? MdlOto::KartSerbest : MdlOto::KartTahsilat, true);
    if (amount <= 0)
        return;
    Refresh();
    (void)cGridEX2->findQuick_bln(QStringLiteral("RowId"), 0, QString::number(id));
    rowEnabling();
}

// Deletes the selected movements that may still be changed and ignores the others.
void FrmOtoCari::Hareket_Sil()
{
    QAction *a = action(QStringLiteral("Hareket_Sil"));
    if (!a || !a->isEnabled())
        return;
    if (!cariIleti().ask(QStringLiteral("Seçili Kayıt(lar) Silinecek Eminmisiniz?"), true))
        return;
    const GridColumn *id = GridEX2->columns().item(QStringLiteral("RowId"));
    const GridColumn *tipi = GridEX2->columns().item(QStringLiteral("Tipi"));
    const GridColumn *tarih = GridEX2->columns().item(QStringLiteral("Tarih"));
    // The RowIds are gathered before the first delete, so the loop that writes does not depend on
    // grid positions or on the selection.
    QList<qint32> ids;
    for (int pos : GridEX2->selectedPositions())
        if (GridEX2->sourceRowAt(pos) >= 0 && MdlOto::hareketDegisebilir(GridEX2->value(pos, tipi), GridEX2->value(pos, tarih), window_))
            ids << GridEX2->value(pos, id).toInt();
    {
        // The inner block ends the busy cursor before Refresh. The first failed delete stops the
        // loop; rows deleted before it stay deleted, and Refresh then shows what is left.
        WindowKit::BusyCursor busy;
        for (qint32 rowId : ids)
            if (!MdlQuxorGenel::OTO_CariHareketSil(rowId, sourceDB_, true))
                break;  // told; the rest stays
    }
    Refresh();
}

void FrmOtoCari::TahakkukGunu()
{
    // Two parallel lists, the value and the text shown for it: 5 appears as "05", and the extra
    // value 0 stands for the last day of the month.
    QVariantList values, texts;
    for (int d = 1; d <= 31; ++d) {
        values << d;
        texts << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    }
    values << 0;
    texts << QStringLiteral("Ayın Son Günü");
    using namespace MdlWQInputBox;
    InputXInit();
    InputXCaption(QStringLiteral("Muhasebe Ücret Tahakkukları"));
    InputXHelpContextID(5000600);
    InputXParentForm(this);
    InputXElement(QStringLiteral("Gün"), QStringLiteral("Gün"), QVariantList{values, texts}, 0, 1, QString(), 0, true, true,
                  MdlOto::tahakkukGunu());
    QVariantList v;
    // A cancelled box, or the module quitting while it was open, leaves the stored day as it was.
    if (!InputXResults(v) || MdlCtlForm::puQuit_bln())
        return;
    if (!MdlOto::tahakkukGunuYaz(v.value(0).toInt()))
        cariIleti().say(QStringLiteral("Tahakkuk günü kaydedilemedi."), qx::IconCritical);
}

// Both questions must be answered with yes before anything is written; the second concerns
// deleting. The date is worked out from the stored day, the given month and the working year.
void FrmOtoCari::Tahakkuk(int month)
{
    const QDate date = MdlOto::tahakkukTarihi(MdlOto::tahakkukGunu(), month, mdlQuxorDB::puYil_int());
    if (!cariIleti().ask(MdlOto::tahakkukSorusu(month), true) || MdlCtlForm::puQuit_bln())
        return;
    if (!cariIleti().ask(MdlOto::tahakkukSilmeSorusu(month), true))
        return;
    CtlForm *form = chrome_ ? chrome_->form() : nullptr;
    MdlOto::TahakkukSonucu done;
    QString error;
    bool ok = false;
    {
        WindowKit::BusyCursor busy;
        ok = MdlOto::muhTahakkukYap(month, date, &done, &error, [form](int n, int total) {
            if (!form)
                return;
            // The total is known only once the work reports its first step, so the progress bar is
            // set up then and not before the call.
            if (n == 1) {
                form->setProgress_Type(0);
                form->setProgress_MaxVal(total);
                form->setProgress_Visible(true);
            }
            form->setProgress_Val(n);
        });
        // Hidden whatever the result, so a run that stops halfway does not leave the bar on the
        // form.
        if (form)
            form->setProgress_Visible(false);
    }
    if (!ok)
        cariIleti().say(error, qx::IconCritical);
    // Runs after a failure as well, so the grid shows what the file really holds.
    Refresh();
}

void FrmOtoCari::menuClick(const QString &key)
{
    // Tools that are not available lead to a notice carrying this window's title.
    const auto tool = [this](const QString &name, QObject *grid) {
        if (MdlWQForm::hasTool(name))
            MdlWQForm::gAracAl(name, grid, false, false);
        else
            MdlWQForm::gNotInThisVersion(name, windowTitle());
    };
    if (key == QLatin1String("Hareket_Ekle")) {
        Hareket_Ekle();
    } else if (key == QStringLiteral("Hareket_Güncelle")) {
        Hareket_Guncelle();
    } else if (key == QLatin1String("Hareket_Sil")) {
        Hareket_Sil();
    } else if (key == QLatin1String("Cari_Bakiye_Listesi")) {
        OtoPencere::Cari_Bakiye_Listesi(this);
    } else if (key == QStringLiteral("Cari_Hesap_Dökümü")) {
        QList<QPair<QString, int>> visibility;
        const struct {
            const char *variable, *field;
        } flags[] = {{"_VisibleENo", "Evrak No"},
                     {"_VisibleTip", "Tipi"},
                     {"_VisibleOK1", "Özel Kod 1"},
                     {"_VisibleOK2", "Özel Kod 2"},
                     {"_VisibleOK3", "Özel Kod 3"}};
        // The printed statement follows the screen: a column hidden in the movement grid passes 0
        // and is reported as not visible, and so is a column that is not found.
        for (const auto &f : flags) {
            const GridColumn *c = GridEX2->columns().item(cari8(f.field));
            visibility.append({QString::fromLatin1(f.variable), c && c->visible() ? 1 : 0});
        }
        OtoPencere::Cari_Hesap_Dokumu(seciliMukellefler(), visibility, this);
    } else if (key == QStringLiteral("Cari_Hesap_Dökümü_(_Yıllık_)")) {
        OtoPencere::Cari_Hesap_Dokumu_Yillik(this, 5000600);
    } else if (key == QStringLiteral("Aylık_Muhasebe_Ücretleri_Güncelleme")) {
        OtoPencere::OTO_MuhUcretGuncelle();
    } else if (key == QStringLiteral("Mükellef_Bilgileri")) {
        QString code = cGridEX1->valueC(QStringLiteral("Mükellef Kodu")).toString();
        if (code.isEmpty() || !OtoPencere::KayitIslem_Mukellef(code, QStringLiteral("Mükellef Bilgileri")))
            return;
        // The edited client may have moved or dropped out of the list, so the list is read again
        // and the row is looked up by its code. secimKurali then follows whatever row is current.
        if (bindClients())
            (void)cGridEX1->findQuick_bln(QStringLiteral("Mükellef Kodu"), 0, code);
        secimKurali();
    } else if (key == QStringLiteral("Tahakkuk_Günü")) {
        TahakkukGunu();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        tool(key, nullptr);
    } else if (key == QLatin1String("Arama")) {
        // Searching works on the client list whichever pane is active, unlike the filter below,
        // which takes toolGrid_.
        tool(key, cGridEX1);
    } else if (key == QLatin1String("Filtre") || key == QStringLiteral("Alanlar ve Özellikler")) {
        tool(key, toolGrid_);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only when the other module was really opened; otherwise the user stays
        // here.
        if (MdlQuxorGenel::gModulDegistir(key))
            FormClosed(0);
    } else if (key.startsWith(QLatin1String("Ay")) && key.size() == 4) {
        // "Ay03" gives 3. A key whose last two characters are no number gives 0, which the range
        // test rejects.
        const int month = key.mid(2).toInt();
        if (month >= 1 && month <= 12)
            Tahakkuk(month);
    }
}

void FrmOtoCari::closing()
{
    // load() may have stopped before the panes were built, or never have run; then there is no
    // layout to store.
    if (DPane1)
        setOption(cari8(kCariDock), DPane1->saveStateToString());
}

#include "moc_FrmOtoCari.cpp"
