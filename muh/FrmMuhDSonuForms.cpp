/*
 * Runs three jobs in one window, chosen by formType_: 2 posts rent entries, 3 offsets VAT and 4
 * does the period-end closing. The left grid holds periods and the right one rents, vouchers or
 * closing steps; ticks live in the unbound rows of dnmEx_ and mainEx_. Form_Load builds panes and
 * menu, then lets the mode fill its grids. Kmt_Click commits open edits and hands the ticks as a
 * request to the ledger core, which reports back through callbacks for progress and quitting. In
 * mode 4, running_ locks the window while those callbacks process events.
 */
#include "muh/FrmMuhDSonuForms.h"

#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/forms/MdlCtlForm.h"
#include "muh/FrmMuhDSonuFormsY.h"
#include "muh/FrmMuhSihHazir.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhGridColumn.h"
#include "muh/MuhPencere.h"
#include "reports/StokRapor.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_DonemSonu.h"
#include "muh/core/MdlMuhasebe_KdvMahsup.h"
#include "muh/core/MdlMuhasebe_Kira.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "muh/core/MuhDb.h"
#include "muh/core/mdlDemirbas.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

using MdlMuhasebe::DsonuSatir;

const QString dsfSection = QStringLiteral("Muhasebe");
// Three lists run in parallel by index: these keys, the kinds below and the captions in buildMenu.
// Diger_duzelt at index 2, for example, gives kind 1. The keys are also the values prParamWrite
// stores, so renaming one loses the user's saved choice.
const char *const dsfDigerKeys[] = {"Diger_yok", "Diger_sihirbaz", "Diger_duzelt", "Diger_gecici", "Diger_sil"};
// The after-action of each radio item (-1: each template's own).
const int dsfDigerKinds[] = {0, -1, 1, 2, 3};

QString dsfMonthName(int m) { return QLocale(QLocale::Turkish).standaloneMonthName(m, QLocale::LongFormat); }

// Reads a tick from a cell: the text True or any nonzero number counts, so the grid's -1 is true,
// while null, empty text and 0 are false.
bool dsfTrue(const QVariant &v) { return v.toString() == QLatin1String("True") || v.toInt() != 0; }


}  // namespace


FrmMuhDSonuForms::FrmMuhDSonuForms(FrmMuh_Ana *main, int formType)
    : ModuleWindow(main, MuhPencere::modul()), mainWindow_(main), formType_(formType)
{
    setObjectName(QStringLiteral("FrmMuhDSonuForms"));
    setProperty("quxorModule", 3);
}

// The grids let go of their rows here because link_, the connection the VAT list is bound through,
// is destroyed after this body. Both pointers are null when Form_Load refused the mode.
FrmMuhDSonuForms::~FrmMuhDSonuForms()
{
    for (GridControl *g : {dnm_, main_grid_})
        if (g)
            g->setRecordSet(nullptr);
}

// The key under which the window and its options are kept, separate for the three modes so that
// they do not overwrite one another's layout.
QString FrmMuhDSonuForms::settingsKey() const
{
    return formType_ == 2   ? QStringLiteral("Muhasebe\\aysonu\\kira")
           : formType_ == 3 ? QStringLiteral("Muhasebe\\aysonu\\kdv")
                            : QStringLiteral("Muhasebe\\Donemsonu\\OtoKapanis");
}

// Refuses modes outside 2 to 4 before any widget exists. The order matters: the chrome is needed
// by the menu and the grids, the panes' contents by the mode's own load, and the docking
// arrangement comes when both holders are filled.
bool FrmMuhDSonuForms::Form_Load()
{
    if (formType_ < 2 || formType_ > 4)
        return false;
    QX_TRACE_ARGS("FrmMuhDSonuForms", "Form_Load", gf_str_traceParam("formType", formType_));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    makeChrome(settingsKey());
    setOptionsKey(settingsKey(), UserSettings);
    setMinimumSize(1500 / 15, 495 / 15);
    buildLayout();
    buildMenu();
    if (formType_ == 2)
        KIRA_FormLoad();
    else if (formType_ == 3)
        KDV_FormLoad();
    else
        DSONU_FormLoad();
    finishChrome(QStringLiteral("Mükellef Seçimi"));
    if (mainWindow_)
        chrome_->form()->setSBarCaption(mainWindow_->statusCaption());
    prDpaneGet();
    resize(formType_ == 2 ? 620 : 760, 520);
    // The chrome's start: the OK button's state, or the inflation switch over the groups.
    if (formType_ == 4)
        prDsonuEnflasyonSihSelected(action(QStringLiteral("Enflasyon_Düzeltmesi"))->isChecked(), 0);
    else
        prKmtKontrol();
    return true;
}

// Creates the grid and its helper but does not join them: the mode's load calls init on the helper
// after adding the columns.
GridControl *FrmMuhDSonuForms::makeGrid(const QString &name, clsGridEX **ex, QWidget *parent)
{
    auto *g = new GridControl(parent);
    g->setObjectName(name);
    *ex = new clsGridEX(this);
    return g;
}

// The header icon doubles as state for headerToggle: 1 means the next click ticks the rows, 2 that
// it clears them, and 0 turns the header click off.
GridColumn *FrmMuhDSonuForms::checkColumn(GridControl *g, int headerIcon)
{
    GridColumn *c = MuhGrid::col(g, QStringLiteral("Check"), QString(), 400, GridCodes::SortNumeric);
    c->setEditType(GridCodes::EditCheckBox);
    c->setColumnType(3);
    c->setTextAlignment(GridCodes::AlignCenter);
    c->setHeaderIcon(headerIcon);
    return c;
}

// Wraps a grid for a docking pane. The wrapper is a child of dpane_, which must therefore exist
// already; extra, if given, sits right-aligned under the content.
QWidget *FrmMuhDSonuForms::holder(const QString &name, QWidget *content, QWidget *extra)
{
    auto *w = new QWidget(dpane_);
    w->setObjectName(name);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content, 1);
    if (extra) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(extra);
        l->addLayout(row);
    }
    return w;
}

// The docking pane is made first because the holders take it as parent. The OK button goes into
// the right holder, under the main grid.
void FrmMuhDSonuForms::buildLayout()
{
    dpane_ = new DockingPane(this);
    dpane_->setObjectName(QStringLiteral("DPane1"));
    layout()->addWidget(dpane_);
    kmt_ = new QPushButton(QStringLiteral("&TAMAM"), this);
    kmt_->setObjectName(QStringLiteral("Kmt"));
    kmt_->setMinimumWidth(110);
    connect(kmt_, &QPushButton::clicked, this, &FrmMuhDSonuForms::Kmt_Click);
    const bool pe = formType_ == 4;
    dnm_ = makeGrid(pe ? QStringLiteral("Grid_DSonu_Dnm") : QStringLiteral("Grid_KiraKdv_Dnm"), &dnmEx_, this);
    main_grid_ = makeGrid(formType_ == 2 ? QStringLiteral("Grid_Kira") : formType_ == 3 ? QStringLiteral("Grid_Kdv") : QStringLiteral("Grid_DSonu"),
                          &mainEx_, this);
    resizerDnm_ = holder(QStringLiteral("ResizerDnm"), dnm_);
    ctlContOther_ = holder(QStringLiteral("CtlContOther"), main_grid_, kmt_);
}

// Adds the items of all modes and then hides those of the period-end mode in the other two, so
// action() finds each key whatever the mode.
void FrmMuhDSonuForms::buildMenu()
{
    QMenu *m = chrome_->addMenu(QStringLiteral("&İşlem"));
    addItem(m, QStringLiteral("Sihirbaz_Hazırla"), QStringLiteral("Sihirbaz Hazırla"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(m, QStringLiteral("Kapanışları_İptal_Et"), QStringLiteral("Kapanışları İptal Et"));
    addItem(m, QStringLiteral("Enflasyon_Düzeltmesi"), QStringLiteral("Enflasyon Düzeltmesi"), {}, true);
    // Separators and the submenu are not made by addItem, so they are named and entered into
    // actions_ by hand; without that the visibility loop below could not look them up.
    QAction *sep = m->addSeparator();
    sep->setObjectName(QStringLiteral("SepDiger"));
    actions_.insert(sep->objectName(), sep);
    QMenu *d = m->addMenu(QStringLiteral("İşlem Sonrası"));
    d->menuAction()->setObjectName(QStringLiteral("Diger"));
    actions_.insert(QStringLiteral("Diger"), d->menuAction());
    auto *radios = new QActionGroup(this);
    radios->setExclusive(true);
    const char *captions[] = {"Yok", "Sihirbazlardaki Ayarı Kullan", "Düzeltme Fişi Oluştur", "Geçici İptal ", "Tüm Fişleri Sil"};
    for (int i = 0; i < 5; ++i)
        radios->addAction(addItem(d, QString::fromUtf8(dsfDigerKeys[i]), QString::fromUtf8(captions[i]), {}, true));
    // A starting choice for the exclusive group; in mode 4 prParamRead replaces it with the saved
    // one.
    action(QStringLiteral("Diger_yok"))->setChecked(true);
    sep = m->addSeparator();
    sep->setObjectName(QStringLiteral("SepTefe"));
    actions_.insert(sep->objectName(), sep);
    addItem(m, QStringLiteral("Tefe_Oranları"), QStringLiteral("Yİ-ÜFE Oranları"));
    addItem(m, QStringLiteral("Dönem_Sonu_İşlemi_Varsa_Tekrarla"), QStringLiteral("Dönem Sonu İşlemi Varsa Tekrarla"), {}, true);
    addItem(m, QStringLiteral("Manuel_İşlemde_Çalışmamış_Hesapları_Sorma"),
            QStringLiteral("Manuel İşlemde Çalışmamış Hesap(lar)ı Sorma"), {}, true);
    addItem(m, QStringLiteral("Stok_Envanter_Listesi"), QStringLiteral("Stok Envanter Listesi"));
    for (const char *k : {"Kapanışları_İptal_Et", "Enflasyon_Düzeltmesi", "SepDiger", "Diger", "SepTefe", "Tefe_Oranları",
                          "Dönem_Sonu_İşlemi_Varsa_Tekrarla", "Manuel_İşlemde_Çalışmamış_Hesapları_Sorma", "Stok_Envanter_Listesi"})
        action(QString::fromUtf8(k))->setVisible(formType_ == 4);
    action(QStringLiteral("Sihirbaz_Hazırla"))->setVisible(formType_ != 2);
    addGoToMenu(QStringLiteral("Mükellef Seçimi"));
    MuhPencere::aracVeModulMenuleri(chrome_, [this](QMenu *menu, const QString &key, const QString &caption,
                                                    const QKeySequence &shortcut) { addItem(menu, key, caption, shortcut); });
}

// Modes 2 and 3 restore the arrangement that closing() saved, whereas mode 4 starts from the
// default. The stored state is applied after both panes are created, because it describes panes
// that must already be there.
void FrmMuhDSonuForms::prDpaneGet()
{
    const QString layoutKey = formType_ == 4 ? QString() : settingsKey() + QStringLiteral("\\dpane");
    const QString stored = layoutKey.isEmpty() ? QString() : option(QStringLiteral("dpane"), QString()).toString();
    dpane_->setClientHidden(true);  // the two panes fill the window
    QDockWidget *left = dPaneCreate(dpane_, DockingPane::DockLeft, resizerDnm_, DockingPane::NoCloseable, QStringLiteral("Dönem"),
                                    nullptr, 1, 150, 250);
    dPaneCreate(dpane_, DockingPane::DockRight, ctlContOther_, DockingPane::NoCloseable, QString(), left, 2, 150);
    if (!stored.isEmpty())
        (void)dpane_->loadStateFromString(stored);  // none kept, or damaged: the default arrangement
}

// The period grid of modes 2 and 3: months, or the VAT filing periods.
void FrmMuhDSonuForms::periodColumns(int nameWidth)
{
    // The unbound rows are added by position, so the column order here must match the ubRowAdd
    // calls: Check, Ay, Adı, Ilk Tarih, Son Tarih. The two hidden dates are day numbers that
    // kdvDonemler reads back.
    checkColumn(dnm_, 1);
    MuhGrid::col(dnm_, QStringLiteral("Ay"), QStringLiteral("Ay"), 400, GridCodes::SortNumeric, QStringLiteral("00"));
    MuhGrid::col(dnm_, QStringLiteral("Adı"), QStringLiteral("Adı"), nameWidth);
    for (const char *k : {"Ilk Tarih", "Son Tarih"})
        MuhGrid::col(dnm_, QString::fromUtf8(k), QString::fromUtf8(k), 1000, GridCodes::SortNumeric)->setVisible(false);
}

// A grid of ticks (modes 2 and 3): only the ticks change, and in the period
// grid only of the periods the year's window holds after the printed journal.
void FrmMuhDSonuForms::tickGrid(GridControl *g, clsGridEX *ex)
{
    g->setDataMode(99);
    g->setAllowAddNew(false);
    g->setAllowDelete(false);
    ex->init(g, nullptr, this);
    ex->setFormChrome(chrome_->form());
    ex->setIsCellDisable(false);
    // Shared by the two handlers below, so a tick is refused both when its edit opens and when its
    // value is about to be stored. The position is a displayed row; sourceRowAt counts from 0 and
    // the unbound rows from 1, hence the + 1.
    const auto refuse = [this, g](int pos, int colIndex) {
        GridColumn *c = g->columns().item(colIndex);
        return !c || c->key() != QLatin1String("Check") || (g == dnm_ && !periodEditable(dnm_->sourceRowAt(pos) + 1));
    };
    connect(ex, &clsGridEX::beforeColEdit, this, [g, refuse](int colIndex, bool *cancel) {
        if (refuse(g->row(), colIndex))
            *cancel = true;
    });
    connect(ex, &clsGridEX::beforeColUpdate, this, [refuse](int pos, int colIndex, const QString &, bool *cancel) {
        if (refuse(pos, colIndex))
            *cancel = true;
    });
    connect(ex, &clsGridEX::afterColUpdate, this, [this, g](int) { ticksChanged(g == dnm_); });
    connect(ex, &clsGridEX::columnHeaderClick, this, [this, g, ex](GridColumn *c) { headerToggle(g, ex, c); });
}

// Takes an unbound row number counted from 1. VAT periods are judged by the core's own rule, which
// needs the full period, months by editableMonth. A number outside the rows is not editable.
bool FrmMuhDSonuForms::periodEditable(int srcRow) const
{
    if (srcRow < 1 || srcRow > dnmEx_->ubItemCount())
        return false;
    if (formType_ == 3)
        return MdlMuhasebe::kdvDonemDuzenlenebilir(kdvDonemler().at(srcRow - 1));
    return editableMonth(dnmEx_->ubValues(QStringLiteral("Ay"), srcRow).toInt());
}

// --- shared grid rules --------------------------------------------------------

bool FrmMuhDSonuForms::ticked(clsGridEX *ex, int pos) const { return dsfTrue(ex->valueRC(pos, QStringLiteral("Check"))); }

// Goes over the unbound rows and not the displayed ones, so sorting the grid has no effect on the
// answer.
bool FrmMuhDSonuForms::anyTicked(clsGridEX *ex) const
{
    for (int r = 1; r <= ex->ubItemCount(); ++r)
        if (dsfTrue(ex->ubValues(QStringLiteral("Check"), r)))
            return true;
    return false;
}

bool FrmMuhDSonuForms::editableMonth(int month) const
{
    // Months from the later of the window's start and the day after the
    // printed journal to the window's end (rent mode only).
    if (formType_ != 2)
        return true;
    // The check comes before MinMaxDate is read. If it fails, the month counts as locked.
    if (!MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)), true))
        return false;  // it said what failed
    const auto &w = MdlQuxorGenel::MinMaxDate();
    // Turns the window into a month range of the working year. With a start of 1 January and a
    // journal printed up to 31 March, the first free day is 1 April and from is 4. A window that
    // starts in a later year gives 13 and one that ended in an earlier year gives 0, so no month
    // fits.
    const QDate F = qx::dateOfDayNumber(std::max(w.minDate, w.officialDate + 1)), L = qx::dateOfDayNumber(w.maxDate);
    const int Y = mdlQuxorDB::puYil_int();
    const int from = F.year() < Y ? 1 : F.year() > Y ? 13 : F.month();
    const int to = L.year() > Y ? 12 : L.year() < Y ? 0 : L.month();
    return month >= from && month <= to;
}

// Ticks or clears all rows by a click on the header and flips the icon for the next click. Periods
// that may not be edited are set to 0 even when ticking, so the header cannot get round the rule
// for single cells.
void FrmMuhDSonuForms::headerToggle(GridControl *g, clsGridEX *ex, GridColumn *c)
{
    if (!c || c->key() != QLatin1String("Check") || c->headerIcon() == 0)
        return;
    const bool on = c->headerIcon() == 1;
    c->setHeaderIcon(on ? 2 : 1);
    // In VAT mode nothing can be ticked while the taxpayer has no template of kind 3, since the
    // run would have nothing to work with.
    const bool none = formType_ == 3 && !prSihirbazVar_bln(3);
    const int keep = g->row();
    for (int r = 1; r <= ex->ubItemCount(); ++r) {
        ex->setUbValues(QStringLiteral("Check"), r, on && !none && (g != dnm_ || periodEditable(r)) ? -1 : 0);
    }
    if (keep > 0)
        g->setRow(keep);
    // The button and the voucher list are refreshed once after the loop instead of after each row.
    prKmtKontrol();
    if (formType_ == 3)
        KDV_GridEX2_Read();
}

// In VAT mode the ticked periods select the vouchers listed on the right, so a change there reads
// that list again.
void FrmMuhDSonuForms::ticksChanged(bool period)
{
    if (formType_ == 3 && period)
        KDV_GridEX2_Read();
    if (formType_ != 4)
        prKmtKontrol();
}

// Rent needs at least one month and one rent; VAT needs a period and a template, because its right
// grid merely shows vouchers. Mode 4 depends on the chosen period and not on ticks.
void FrmMuhDSonuForms::prKmtKontrol()
{
    if (formType_ == 2)
        kmt_->setEnabled(anyTicked(dnmEx_) && anyTicked(mainEx_));
    else if (formType_ == 3)
        kmt_->setEnabled(anyTicked(dnmEx_) && prSihirbazVar_bln(3));
    else
        MNU_DSNEnabledCheck();
}

// Tells whether the taxpayer has any template of the kind. No open year or a failed query counts
// as none, which keeps the dependent commands off.
bool FrmMuhDSonuForms::prSihirbazVar_bln(int kind) const
{
    QVariant n;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    return cn && MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazAna WHERE ( [Sihirbaz Tipi] = ? )"), {kind}, &n, nullptr) &&
           n.toLongLong() > 0;
}

// --- rent mode -----------------------------------------------------------------

void FrmMuhDSonuForms::KIRA_FormLoad()
{
    // The columns of the main grid are added in the order in which KIRA_GridEX2_Read fills them:
    // RowId, Check, Açıklama, Kayıt Günü.
    setWindowTitle(QStringLiteral("Otomatik Kira Kayıtları"));
    periodColumns(1300);
    MuhGrid::col(main_grid_, QStringLiteral("RowId"), QStringLiteral("RowId"), 600, GridCodes::SortNumeric)->setVisible(false);
    checkColumn(main_grid_, 2);
    MuhGrid::col(main_grid_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 4000);
    MuhGrid::col(main_grid_, QStringLiteral("Kayıt Günü"), QStringLiteral("Kayıt Günü"), 900, GridCodes::SortNumeric)->setVisible(false);
    tickGrid(dnm_, dnmEx_);
    tickGrid(main_grid_, mainEx_);
    KIRA_GridEX1_Read();
    KIRA_GridEX2_Read();
}

void FrmMuhDSonuForms::KIRA_GridEX1_Read()
{
    const int Y = mdlQuxorDB::puYil_int();
    dnmEx_->ubErase();
    for (int m = 1; m <= 12; ++m) {
        // The month's last day is the day before the first of the next month, which takes care of
        // month lengths: for February 2024 it goes from 1 March back to the 29th.
        const QDate first(Y, m, 1);
        dnmEx_->ubRowAdd({0, m, dsfMonthName(m), qx::dayNumber(first), qx::dayNumber(first.addMonths(1).addDays(-1))});
    }
    dnmEx_->setItemCount(dnmEx_->ubItemCount());
    (void)dnmEx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // Reading again clears the ticks, so the header must go back to the state in which a click
    // ticks the months.
    if (GridColumn *c = dnm_->columns().item(QStringLiteral("Check")))
        c->setHeaderIcon(1);
    dnmEx_->setRow(1);
}

// Rents start ticked and months unticked, so in the usual case the user just picks months. With no
// open year the message appears and the list stays empty, which also keeps the OK button disabled.
void FrmMuhDSonuForms::KIRA_GridEX2_Read()
{
    mainEx_->ubErase();
    qx::DbRows r;
    qx::DbStatus st;
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    if (!cn || !MuhDb::rows(cn, QStringLiteral("SELECT rowId, [Açıklama], [Kayıt Günü] FROM MUH_KiraAna ORDER BY rowId"), {}, &r, &st))
        MuhPencere::mesaj(QStringLiteral("FrmMuhDSonuForms"), windowTitle(),
                          QStringLiteral("Kira kayıtları okunamadı: ") + (cn ? st.message : QStringLiteral("mükellef yılı açık değil")),
                          qx::IconCritical);
    for (const auto &v : r.rows)
        mainEx_->ubRowAdd({v.value(0), -1, v.value(1), v.value(2)});
    mainEx_->setItemCount(mainEx_->ubItemCount());
    (void)mainEx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (GridColumn *c = main_grid_->columns().item(QStringLiteral("Check")))
        c->setHeaderIcon(2);
    if (mainEx_->rowCount() > 0)
        mainEx_->setRow(1);
}

// Collects the ticked months and rents and lets the core post them. Both lists come from the
// unbound rows, so the hidden RowId identifies the rent however the grid is sorted.
void FrmMuhDSonuForms::KIRA_Islem()
{
    MdlMuhasebe::KiraIstek r;
    for (int i = 1; i <= dnmEx_->ubItemCount(); ++i)
        if (dsfTrue(dnmEx_->ubValues(QStringLiteral("Check"), i)))
            r.aylar << dnmEx_->ubValues(QStringLiteral("Ay"), i).toInt();
    for (int i = 1; i <= mainEx_->ubItemCount(); ++i)
        if (dsfTrue(mainEx_->ubValues(QStringLiteral("Check"), i)))
            r.kiralar << mainEx_->ubValues(QStringLiteral("RowId"), i).toInt();
    CtlForm *f = chrome_->form();
    // Called in the middle of the run to show a contract's detail rows. The wait cursor is taken
    // off for the dialog and put back afterwards, so that busy.release() finds the cursor stack as
    // it left it.
    r.kontratGoster = [this](qint32 id, const QString &caption) {
        QApplication::restoreOverrideCursor();
        FrmMuhDSonuFormsY w(this);
        w.setFormType(2);
        w.setFormCaption(caption);
        w.setCN(mdlQuxorDB::puCn_ado(1));
        w.setSql(QStringLiteral("SELECT * FROM [MUH_KiraDetay] WHERE ( [KiraID] = ? ) ORDER BY [İlk Tarih]"), {id});
        if (w.Form_Load())
            w.runModal();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    // Progress is the month itself, against a maximum of 12. Processing events keeps the window
    // painted and lets a request to quit get through, which the cikis callback then reports.
    r.ilerleme = [f](int month) {
        f->setProgress_Val(month);
        QApplication::processEvents();
    };
    r.cikis = [] { return MdlCtlForm::puQuit_bln(); };
    f->setProgress_MaxVal(12);
    f->setProgress_Val(0);
    f->setProgress_Visible(true);
    WindowKit::BusyCursor busy;
    MdlMuhasebe::KiraSonuc res;
    (void)MdlMuhasebe::KIRA_Islem(r, &res);  // why it stopped is in res.mesajlar, shown below
    busy.release();
    f->setProgress_Visible(false);
    // While the program is quitting no message box is opened, as it would hold up the exit.
    if (!res.mesajlar.isEmpty() && !MdlCtlForm::puQuit_bln()) {
        qx::MessageRequest m;
        m.title = QStringLiteral("Kira Kayıtları");
        m.text = res.mesajlar.join(QStringLiteral("\n"));
        m.icon = qx::IconExclamation;
        m.source = QStringLiteral("FrmMuhDSonuForms");
        qx::showMessage(m);
    }
}

// --- VAT mode --------------------------------------------------------------------

void FrmMuhDSonuForms::KDV_FormLoad()
{
    setWindowTitle(QStringLiteral("Otomatik KDV Mahsup İşlemleri"));
    periodColumns(1800);
    tickGrid(dnm_, dnmEx_);
    MuhGrid::col(main_grid_, QStringLiteral("Referans No"), QStringLiteral("Ref"), 900, GridCodes::SortNumeric, QStringLiteral("000000"));
    MuhGrid::col(main_grid_, QStringLiteral("Tarih"), QStringLiteral("Tarih"), 1000, GridCodes::SortDate, QStringLiteral("dd/mm/yy"));
    MuhGrid::col(main_grid_, QStringLiteral("Açıklama"), QStringLiteral("Açıklama"), 2200);
    for (const QString &k : {QStringLiteral("Borç"), QStringLiteral("Alacak")})
        MuhGrid::col(main_grid_, k, k, 1200, GridCodes::SortNumeric, QStringLiteral("Standard"));
    main_grid_->setDataMode(1);
    main_grid_->setAllowEdit(false);
    main_grid_->setAllowAddNew(false);
    main_grid_->setAllowDelete(false);
    mainEx_->init(main_grid_, nullptr, this);
    mainEx_->setFormChrome(chrome_->form());
    KDV_GridEX1_Read();
    KDV_GridEX2_Read();
}

// The core decides which filing periods exist, so the number of rows is not fixed and the list may
// be empty.
void FrmMuhDSonuForms::KDV_GridEX1_Read()
{
    dnmEx_->ubErase();
    for (const MdlMuhasebe::KdvDonem &d : MdlMuhasebe::kdvDonemSatirlari())
        dnmEx_->ubRowAdd({0, d.Ay, d.Adi, qx::dayNumber(d.IlkTarih), qx::dayNumber(d.SonTarih)});
    dnmEx_->setItemCount(dnmEx_->ubItemCount());
    (void)dnmEx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    if (GridColumn *c = dnm_->columns().item(QStringLiteral("Check")))
        c->setHeaderIcon(1);
    if (dnmEx_->rowCount() > 0)
        dnmEx_->setRow(1);
}

// Rebuilds the periods from the unbound rows in the same order, so entry i - 1 belongs to row i;
// periodEditable relies on that. The day numbers become dates again.
QList<MdlMuhasebe::KdvDonem> FrmMuhDSonuForms::kdvDonemler() const
{
    QList<MdlMuhasebe::KdvDonem> out;
    for (int i = 1; i <= dnmEx_->ubItemCount(); ++i) {
        MdlMuhasebe::KdvDonem d;
        d.Check = dsfTrue(dnmEx_->ubValues(QStringLiteral("Check"), i));
        d.Ay = dnmEx_->ubValues(QStringLiteral("Ay"), i).toInt();
        d.Adi = dnmEx_->ubValues(QStringLiteral("Adı"), i).toString();
        d.IlkTarih = qx::dateOfDayNumber(dnmEx_->ubValues(QStringLiteral("Ilk Tarih"), i).toDouble());
        d.SonTarih = qx::dateOfDayNumber(dnmEx_->ubValues(QStringLiteral("Son Tarih"), i).toDouble());
        out << d;
    }
    return out;
}

void FrmMuhDSonuForms::KDV_GridEX2_Read()
{
    // The new connection is bound first and replaces link_ afterwards. The old one thus lives
    // until the grid has moved off its rows; resetting link_ earlier would pull it from under
    // them.
    auto link = std::make_unique<DbGridConnection>(mdlQuxorDB::puCn_ado(1));
    (void)mainEx_->rebindEX(link.get(), MdlMuhasebe::kdvMahsupFisleri_sql(kdvDonemler()));  // the grid named its failure; the list stays as it was
    link_ = std::move(link);
}

void FrmMuhDSonuForms::KDV_Islem()
{
    MdlMuhasebe::KdvIstek r;
    r.donemler = kdvDonemler();
    // Lets the core open the template preparation during the run and go on from there.
    r.sihirbazHazirla = [this] { MNU_SihHazirla(); };
    r.cikis = [] { return MdlCtlForm::puQuit_bln(); };
    MdlMuhasebe::KdvSonuc res;
    WindowKit::BusyCursor busy;
    (void)MdlMuhasebe::KDV_Islem(r, &res);  // it shows why it stopped
    busy.release();
    // The run may have posted vouchers, so the list is read again, unless the program is quitting.
    if (!MdlCtlForm::puQuit_bln())
        KDV_GridEX2_Read();
}

// --- period-end mode ---------------------------------------------------------------

void FrmMuhDSonuForms::DSONU_FormLoad()
{
    setWindowTitle(QStringLiteral("Dönemsonu Kapanış İşlemleri"));
    MuhGrid::col(dnm_, QStringLiteral("Ay"), QStringLiteral("Ay"), 350, GridCodes::SortNumeric);
    MuhGrid::col(dnm_, QStringLiteral("Adı"), QStringLiteral("Adı"), 1500);
    for (const char *k : {"Ilk Tarih", "Son Tarih"})
        MuhGrid::col(dnm_, QString::fromUtf8(k), QString::fromUtf8(k), 1000, GridCodes::SortNumeric)->setVisible(false);
    MuhGrid::col(dnm_, QStringLiteral("PreRow"), QStringLiteral("PreRow"), 2000)->setVisible(false);
    MuhGrid::col(dnm_, QStringLiteral("Kaynak"), QStringLiteral("Kaynak"), 500, GridCodes::SortNumeric)->setVisible(false);
    dnm_->setDataMode(99);
    dnm_->setAllowEdit(false);
    dnm_->setAllowAddNew(false);
    dnm_->setAllowDelete(false);
    dnmEx_->init(dnm_, nullptr, this);
    dnmEx_->setFormChrome(chrome_->form());
    // Connected before any row exists, so this can fire while the periods are being filled and the
    // step grid is still empty; prRowChanges returns at once in that case.
    connect(dnmEx_, &clsGridEX::rowColChange, this, [this](int lastRow, int) { periodRowChange(lastRow); });

    MuhGrid::col(main_grid_, QStringLiteral("RowID"), QStringLiteral("RowID"), 600, GridCodes::SortNumeric)->setVisible(false);
    // Icon 0 leaves the header without a toggle: whether a step may be ticked is decided row by
    // row in prRowChanges.
    checkColumn(main_grid_, 0);
    MuhGrid::col(main_grid_, QStringLiteral("Adı"), QStringLiteral("Adı"), 4200);
    MuhGrid::col(main_grid_, QStringLiteral("Grup"), QStringLiteral("Grup"), 600, GridCodes::SortNumeric)->setVisible(false);
    MuhGrid::col(main_grid_, QStringLiteral("RowFormat"), QStringLiteral("RowFormat"), 600)->setVisible(false);
    MuhGrid::col(main_grid_, QStringLiteral("IslemTamam"), QStringLiteral("IslemTamam"), 600, GridCodes::SortNumeric)->setVisible(false);
    MuhGrid::col(main_grid_, QStringLiteral("Sıralama"), QStringLiteral("Sıralama"), 600, GridCodes::SortNumeric)->setVisible(false);
    MuhGrid::col(main_grid_, QStringLiteral("enflasyonTip"), QStringLiteral("enflasyonTip"), 600, GridCodes::SortNumeric)->setVisible(false);
    GridColumn *diger = MuhGrid::col(main_grid_, QStringLiteral("diger"), QStringLiteral("Diğer İşlem"), 1400, GridCodes::SortNumeric);
    diger->setHasValueList(true);
    diger->setReplaceValues(true);
    diger->valueList().add(0, QStringLiteral("( YOK )"));
    diger->valueList().add(1, QStringLiteral("Düzeltme Fişi"));
    diger->setVisible(false);
    main_grid_->setDataMode(99);
    main_grid_->setAllowAddNew(false);
    main_grid_->setAllowDelete(false);
    GridFormatStyles &st = main_grid_->formatStyles();
    // A negative colour means that none is set, and white is used as the base for the shade of
    // finished steps.
    const long long back = main_grid_->color(GridControl::BackColor) >= 0 ? main_grid_->color(GridControl::BackColor) : 0xFFFFFF;
    st.add(QStringLiteral("AraGrup")).fontBold = 1;
    st.add(QStringLiteral("GrupPasif")).foreColor = 0x808080;
    GridFormatStyle &done = st.add(QStringLiteral("IslemTamam"));
    done.fontStrikeout = 1;
    done.fontBold = 1;
    done.backColor = mdlOlmazsaOlmaz::gAdjustRGB(back, -30);
    st.add(QStringLiteral("YeniDonem")).fontBold = 1;
    st.add(QStringLiteral("Default")).fontBold = 1;
    st.touch();
    // The hook returns a style name, so the names added above must match what prDsonuRowFormat
    // returns, including the RowFormat texts that come with the steps.
    main_grid_->setRowStyleHook([this](int pos) { return prDsonuRowFormat(pos); });
    // Group values arrive as text and are compared with the group number in text form. A number
    // without an entry in the list is shown as it is.
    main_grid_->setGroupCaptionHook([](int, const QString &value, int) {
        for (const MdlMuhasebe::DsonuGrup &g : MdlMuhasebe::puDsonuGrupListe_obj())
            if (QString::number(g.groupNum) == value.trimmed())
                return g.groupCaption;
        return value;
    });
    mainEx_->init(main_grid_, nullptr, this);
    mainEx_->setFormChrome(chrome_->form());
    mainEx_->setIsHoldRowColPosition(true);
    mainEx_->setIsCellDisable(false);
    // checkTickable_ describes the current row and is kept up to date by prRowChanges on each
    // move. While a run is going on no tick can change.
    const auto stepTick = [this](int colIndex, bool *cancel) {
        GridColumn *c = main_grid_->columns().item(colIndex);
        if (running_ || !c || c->key() != QLatin1String("Check") || !checkTickable_)
            *cancel = true;
    };
    connect(mainEx_, &clsGridEX::beforeColEdit, this, stepTick);
    connect(mainEx_, &clsGridEX::beforeColUpdate, this, [stepTick](int, int colIndex, const QString &, bool *cancel) { stepTick(colIndex, cancel); });
    connect(mainEx_, &clsGridEX::rowColChange, this, [this](int, int) { prRowChanges(); });
    // A group folded away by the mouse runs none of its steps.
    connect(mainEx_, &clsGridEX::mouseUp, this, [this](int, int, int x, int y) {
        // The mouse position comes in twips, but indexAt expects pixels. A click outside a group
        // header, or one that leaves the group open, changes nothing.
        const QModelIndex ix = main_grid_->tableView()->indexAt(QPoint(GridControl::twipsToPx(x), GridControl::twipsToPx(y)));
        const int header = ix.isValid() ? main_grid_->groupHeaderAt(ix.row()) : -1;
        if (header < 0 || running_ || main_grid_->groupExpanded(header))
            return;
        const GridControl::GroupHeader h = main_grid_->groupHeaders().at(header);
        // The group's steps are displayed rows from firstRow on, count of them, and are mapped to
        // their unbound rows. Opening the group again does not bring the ticks back.
        for (int pos = h.firstRow; pos < h.firstRow + h.count; ++pos)
            mainEx_->setUbValues(QStringLiteral("Check"), main_grid_->sourceRowAt(pos) + 1, 0);
        main_grid_->update();
    });
    connect(mainEx_, &clsGridEX::afterColUpdate, this, [this](int) { main_grid_->update(); });
    for (const char *k : {"Kapanışları_İptal_Et", "Enflasyon_Düzeltmesi", "Stok_Envanter_Listesi", "SepTefe", "Diger", "SepDiger",
                          "Tefe_Oranları", "Dönem_Sonu_İşlemi_Varsa_Tekrarla", "Manuel_İşlemde_Çalışmamış_Hesapları_Sorma"})
        action(QString::fromUtf8(k))->setVisible(true);
    // Read before the grids, because the enabled check made while the periods load already looks
    // at the repeat switch.
    prParamRead();
    DSONU_GridEX1_Read();
    DSONU_GridEX2_Read();
    // Called explicitly because the period was selected before the steps existed, so the rules for
    // their ticks have not been applied yet.
    periodRowChange(0);
}

// Fills the four cumulative periods, each starting on 1 January. The last value, ay + 3, goes to
// Kaynak: 4 for January-March up to 7 for the whole year. It marks the vouchers of a period and is
// how they are found again.
void FrmMuhDSonuForms::DSONU_GridEX1_Read()
{
    const int Y = mdlQuxorDB::puYil_int();
    dnmEx_->ubErase();
    const char *names[] = {"Ocak-Mart", "Ocak-Haziran", "Ocak-Eylül", "Ocak-Aralık"};
    for (int ay = 1; ay <= 4; ++ay) {
        const QDate first(Y, 1, 1), last = MdlMuhasebe::tabloDonemSonu(Y, ay);
        dnmEx_->ubRowAdd({ay, QString::fromUtf8(names[ay - 1]), qx::dayNumber(first), qx::dayNumber(last),
                          first.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") + last.toString(QStringLiteral("dd.MM.yyyy")),
                          ay + 3});
    }
    dnmEx_->setItemCount(4);
    (void)dnmEx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // The last period the year's window reaches is the one offered first.
    int pick = 4;
    const QDate shown = MdlQuxorGenel::gdtTrhONAR_MinMax(QDate::currentDate(), true, ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1)));
    // Whole division picks the last quarter reached by its closing month: June gives 6 / 3 = 2,
    // May gives 5 / 3 = 1, and January gives 0, raised to 1. A date outside the working year
    // leaves the full year selected.
    if (shown.isValid() && shown.year() == Y)
        pick = std::max(1, shown.month() / 3);
    dnmEx_->setRow(pick);
}

// Loads the steps and keeps them in satirlar_ in the same order as the unbound rows, so row r
// belongs to satirlar_[r - 1]. Grouping and sorting change the display alone; DSONU_Islem depends
// on this pairing.
void FrmMuhDSonuForms::DSONU_GridEX2_Read()
{
    QString err;
    if (!MdlMuhasebe::dsonuSatirlari(mdlQuxorDB::puCn_ado(1), selectedAy(), &satirlar_, &err))
        MuhPencere::mesaj(QStringLiteral("FrmMuhDSonuForms"), windowTitle(), err, qx::IconCritical);
    mainEx_->ubErase();
    for (const DsonuSatir &s : std::as_const(satirlar_))
        mainEx_->ubRowAdd({s.RowID, s.Check ? -1 : 0, s.Adi, s.Grup, s.RowFormat, s.IslemTamam ? -1 : 0, s.Siralama, s.enflasyonTip, s.diger});
    mainEx_->setItemCount(mainEx_->ubItemCount());
    (void)mainEx_->rebindEX();  // unbound rows of its own: a failure was named by the grid
    main_grid_->setGroups({{main_grid_->columns().item(QStringLiteral("Grup"))->index(), 1}});
    main_grid_->setSortKeys({{main_grid_->columns().item(QStringLiteral("Sıralama"))->index(), 1}});
    if (mainEx_->rowCount() > 0)
        mainEx_->setRow(1);
}

// The result lies between 1 and 4. Without a selected row, or with an odd value in it, the year
// end is assumed.
int FrmMuhDSonuForms::selectedAy() const
{
    const int ay = dnmEx_ && dnm_->rowCount() > 0 && dnm_->row() > 0 ? dnmEx_->valueC(QStringLiteral("Ay")).toInt() : 4;
    return ay >= 1 && ay <= 4 ? ay : 4;
}

QVariant FrmMuhDSonuForms::dnmValue(const QString &key) const { return dnmEx_->valueC(key); }

// Ignored during a run, since the events processed for the progress bar could otherwise change the
// ticks and the button halfway.
void FrmMuhDSonuForms::periodRowChange(int)
{
    if (formType_ != 4 || running_)
        return;
    MNU_DSNEnabledCheck();
    DSonu_Islem_GrupCheck2();
}

// Decides whether the selected period can be run or cancelled. It asks the database each time, as
// a run, a cancel or a change of taxpayer alters the answer.
void FrmMuhDSonuForms::MNU_DSNEnabledCheck()
{
    if (formType_ != 4 || !dnmEx_)
        return;
    const bool R = action(QStringLiteral("Dönem_Sonu_İşlemi_Varsa_Tekrarla"))->isChecked();
    const QDate E = qx::dateOfDayNumber(dnmValue(QStringLiteral("Son Tarih")).toDouble());
    const int k = dnmValue(QStringLiteral("Kaynak")).toInt();
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(1);
    QVariant n;
    qx::DbStatus st;
    if (!cn || !MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE ( [Kaynak Program] = ? ) AND ( Kontrol = True )"),
                              {k}, &n, &st)) {
        // Without knowing what the period holds, neither the run nor its cancel is offered.
        kmt_->setEnabled(false);
        action(QStringLiteral("Kapanışları_İptal_Et"))->setEnabled(false);
        MuhPencere::mesaj(QStringLiteral("FrmMuhDSonuForms"), windowTitle(),
                          QStringLiteral("Dönemin fişleri okunamadı: ") + (cn ? st.message : QStringLiteral("mükellef yılı açık değil")),
                          qx::IconCritical);
        return;
    }
    const bool posted = n.toLongLong() > 0;
    // A period that already has vouchers can be run again only with the repeat switch on.
    const bool free = R || !posted;
    // The end date lies within the year's window if the limiting function returns it unchanged.
    // With a window ending on 30 June, 30 September comes back different and both commands are
    // disabled.
    const bool inside = E.isValid() && MdlQuxorGenel::gdtTrhONAR_MinMax(E, true, ServiceDb::DbRef(cn)) == E;
    // The year end posts its closing and opening vouchers without any
    // template of the taxpayer's; an interim period has nothing to run without one.
    const bool steps = selectedAy() == 4 || prSihirbazVar_bln(4);
    kmt_->setEnabled(inside && free && steps);
    action(QStringLiteral("Kapanışları_İptal_Et"))->setEnabled(inside && (R || posted));
    // DSONU_Islem reads this enabled state: at the year end the submenu is off and the
    // after-action is then 0, whatever is checked in it.
    action(QStringLiteral("Diger"))->setEnabled(selectedAy() != 4);
}

// Steps of groups above 220 belong to the year end, so an interim period loses their ticks. The
// first visible row is remembered so that the list does not jump.
void FrmMuhDSonuForms::DSonu_Islem_GrupCheck2()
{
    if (selectedAy() < 4) {
        const int first = main_grid_->firstRow();
        for (int r = 1; r <= mainEx_->ubItemCount(); ++r)
            if (mainEx_->ubValues(QStringLiteral("Grup"), r).toInt() > 220)
                mainEx_->setUbValues(QStringLiteral("Check"), r, 0);
        if (first > 0)
            main_grid_->setFirstRow(first);
    }
    prRowChanges();
}

// Works out whether the tick of the current row may be changed and corrects the tick itself. An
// ordinary step is free except for groups above 220 in an interim period. An inflation step
// follows the menu switch: entering its row sets the tick to the switch's state, and with the
// switch off it cannot be ticked.
void FrmMuhDSonuForms::prRowChanges()
{
    if (running_ || formType_ != 4 || main_grid_->rowCount() == 0 || main_grid_->row() <= 0)
        return;
    const bool was = checkTickable_;
    bool tickable = true;
    const int tip = mainEx_->valueC(QStringLiteral("enflasyonTip")).toInt();
    const int src = main_grid_->sourceRowAt(main_grid_->row()) + 1;
    if (tip == 0) {
        if (selectedAy() < 4 && mainEx_->valueC(QStringLiteral("Grup")).toInt() > 220) {
            tickable = false;
            mainEx_->setUbValues(QStringLiteral("Check"), src, 0);
        }
    } else {
        const bool on = action(QStringLiteral("Enflasyon_Düzeltmesi"))->isChecked();
        mainEx_->setUbValues(QStringLiteral("Check"), src, on ? -1 : 0);
        tickable = on;
    }
    checkTickable_ = tickable;
    if (was != tickable)
        main_grid_->setViewCol(1);
}

// Ticks or clears the inflation steps together. Kind 0 means all rows whose enflasyonTip is not 0,
// another value just the rows of that type. The closing prRowChanges renews checkTickable_ for the
// current row.
void FrmMuhDSonuForms::prDsonuEnflasyonSihSelected(bool tick, int kind)
{
    if (formType_ != 4)
        return;
    for (int r = 1; r <= mainEx_->ubItemCount(); ++r) {
        const int tip = mainEx_->ubValues(QStringLiteral("enflasyonTip"), r).toInt();
        if (kind != 0 ? tip == kind : tip != 0)
            mainEx_->setUbValues(QStringLiteral("Check"), r, tick ? -1 : 0);
    }
    main_grid_->update();
    prRowChanges();
}

// The order of the tests is the priority: an unticked step is greyed even if it was completed, a
// completed one is struck through, and the rest use the style that came with the step.
QString FrmMuhDSonuForms::prDsonuRowFormat(int pos) const
{
    if (formType_ != 4 || pos < 1)
        return QString();
    if (!dsfTrue(mainEx_->valueRC(pos, QStringLiteral("Check"))))
        return QStringLiteral("GrupPasif");
    if (dsfTrue(mainEx_->valueRC(pos, QStringLiteral("IslemTamam"))))
        return QStringLiteral("IslemTamam");
    return mainEx_->valueRC(pos, QStringLiteral("RowFormat")).toString();
}

// Builds the request from the grids, runs the closing and shows the result. The period's values
// are read before the start, so the result window uses those of the run and not whatever the grid
// shows afterwards.
void FrmMuhDSonuForms::DSONU_Islem()
{
    const int ay = selectedAy();
    const QDate E = qx::dateOfDayNumber(dnmValue(QStringLiteral("Son Tarih")).toDouble());
    const int kaynak = dnmValue(QStringLiteral("Kaynak")).toInt();
    const QString preRow = dnmValue(QStringLiteral("PreRow")).toString();
    // The grid's ticks into the steps, by position of the source rows.
    QList<DsonuSatir> steps = satirlar_;
    // The ticks go into a copy, so satirlar_ keeps the state it was loaded with. The double limit
    // guards against the two lists differing in length.
    for (int r = 1; r <= mainEx_->ubItemCount() && r <= steps.size(); ++r)
        steps[r - 1].Check = dsfTrue(mainEx_->ubValues(QStringLiteral("Check"), r));
    MdlMuhasebe::DsonuIstek req;
    req.ay = ay;
    int diger = 0;
    if (action(QStringLiteral("Diger"))->isEnabled())
        for (int i = 0; i < 5; ++i)
            if (action(QString::fromUtf8(dsfDigerKeys[i]))->isChecked())
                diger = dsfDigerKinds[i];
    req.digerSecim = diger;
    req.dsmSor = action(QStringLiteral("Manuel_İşlemde_Çalışmamış_Hesapları_Sorma"))->isChecked();
    req.enflasyonDuzeltmesi = action(QStringLiteral("Enflasyon_Düzeltmesi"))->isChecked();
    req.satirlar = steps;
    req.demirbas = MdlMuhasebe::dsonuDemirbasKaydi();
    const QString title = windowTitle();
    // Lets the core ask a question during the run. Any answer other than Yes counts as no.
    req.demirbasSor = [title](const QString &q) {
        qx::MessageRequest m;
        m.text = q;
        m.title = title;
        m.buttons = qx::MsgYesNo;
        m.icon = qx::IconQuestion;
        m.defaultButton = 1;
        m.source = QStringLiteral("FrmMuhDSonuForms");
        return qx::showMessage(m) == qx::ResYes;
    };
    req.cikis = [] { return MdlCtlForm::puQuit_bln(); };
    CtlForm *f = chrome_->form();
    // Step numbers start at 0, so the first step shows as 1 and the last one reaches the maximum.
    req.ilerleme = [f](int row) {
        f->setProgress_Val(row + 1);
        QApplication::processEvents();
    };
    // Set before the core starts, because the progress callback processes events: without it the
    // user could change the period or the ticks, or close the window, during the run.
    running_ = true;
    kmt_->setEnabled(false);
    f->setProgress_MaxVal(int(steps.size()));
    f->setProgress_Val(0);
    f->setProgress_Visible(true);
    WindowKit::BusyCursor busy;
    MdlMuhasebe::DsonuSonuc res;
    const bool ok = MdlMuhasebe::DSONU_Islem(req, &res);
    busy.release();
    f->setProgress_Visible(false);
    running_ = false;
    // The core marks finished steps in the request; the marks go back into the grid by position,
    // which makes prDsonuRowFormat strike those rows through.
    for (int r = 1; r <= mainEx_->ubItemCount() && r <= req.satirlar.size(); ++r)
        mainEx_->setUbValues(QStringLiteral("IslemTamam"), r, req.satirlar[r - 1].IslemTamam ? -1 : 0);
    main_grid_->update();
    if (MdlCtlForm::puQuit_bln())
        return;
    if (!res.mesajlar.isEmpty()) {
        qx::MessageRequest m;
        m.title = QStringLiteral("Kapanış İşlemleri");
        // The text is shown as markup, where a plain line break would not separate the messages,
        // hence the br element.
        m.text = res.mesajlar.join(QStringLiteral("<br>"));
        m.isMarkup = true;
        m.icon = qx::IconExclamation;
        m.source = QStringLiteral("FrmMuhDSonuForms");
        qx::showMessage(m);
    }
    // The vouchers are listed only when the run went through to its end. They are found by kaynak
    // and the period's last day, both taken before the run.
    if (ok && !res.durdu) {
        if (mainEx_->rowCount() > 0)
            mainEx_->setRow(1);
        MuhDSonu::sonucGoster(this, kaynak, E, preRow + QStringLiteral(" Dönemi Kapanışları"));
    }
    // The period may now have vouchers, so the run is switched off again unless repeating is
    // allowed, and cancelling becomes available.
    MNU_DSNEnabledCheck();
}

void FrmMuhDSonuForms::prParamRead()
{
    using namespace MdlQuxorGenel;
    const QString diger = PRMValue(PrmRead, dsfSection, QStringLiteral("DsonuDiger"), PrmCommonDefinitions, QStringLiteral("Diger_yok")).toString();
    // The stored text is used as an action key. The prefix test keeps a foreign value from
    // checking some other menu item, and a key that no longer exists falls back to Diger_yok.
    QAction *a = action(diger.startsWith(QLatin1String("Diger_")) ? diger : QStringLiteral("Diger_yok"));
    (a ? a : action(QStringLiteral("Diger_yok")))->setChecked(true);
    action(QStringLiteral("Dönem_Sonu_İşlemi_Varsa_Tekrarla"))
        ->setChecked(PRMValue(PrmRead, dsfSection, QStringLiteral("DsonuTekrar"), PrmCommonDefinitions, 0).toDouble() != 0);
    action(QStringLiteral("Manuel_İşlemde_Çalışmamış_Hesapları_Sorma"))
        ->setChecked(PRMValue(PrmRead, dsfSection, QStringLiteral("DSMsor"), PrmCommonDefinitions, 0).toDouble() != 0);
}

// Counterpart of prParamRead, called as the period-end window closes. The radio group is
// exclusive, so the loop finds a single key; the switches are stored as 1 or 0.
void FrmMuhDSonuForms::prParamWrite()
{
    using namespace MdlQuxorGenel;
    QString diger = QStringLiteral("Diger_yok");
    for (const char *k : dsfDigerKeys)
        if (action(QString::fromUtf8(k))->isChecked())
            diger = QString::fromUtf8(k);
    PRMValue(PrmWrite, dsfSection, QStringLiteral("DsonuDiger"), PrmCommonDefinitions, diger);
    PRMValue(PrmWrite, dsfSection, QStringLiteral("DsonuTekrar"), PrmCommonDefinitions,
             action(QStringLiteral("Dönem_Sonu_İşlemi_Varsa_Tekrarla"))->isChecked() ? 1 : 0);
    PRMValue(PrmWrite, dsfSection, QStringLiteral("DSMsor"), PrmCommonDefinitions,
             action(QStringLiteral("Manuel_İşlemde_Çalışmamış_Hesapları_Sorma"))->isChecked() ? 1 : 0);
}

// --- commands ----------------------------------------------------------------------

void FrmMuhDSonuForms::Kmt_Click()
{
    if (!kmt_->isEnabled())
        return;
    // A tick still in edit has not reached the unbound rows, from which the jobs read their input,
    // so both grids are committed first.
    for (GridControl *g : {dnm_, main_grid_})
        if (!g->commitCurrentRow())
            return;  // the refused row was named and stays: nothing runs
    // The close button is off for the duration of the job and comes back on all paths through the
    // three modes, since none of them leaves this method early.
    chrome_->form()->setButtonClose(false);
    if (formType_ == 2)
        KIRA_Islem();
    else if (formType_ == 3)
        KDV_Islem();
    else
        DSONU_Islem();
    chrome_->form()->setButtonClose(true);
    if (!MdlCtlForm::puQuit_bln())
        prKmtKontrol();
}

// Opens the template preparation for the mode. In mode 4 the steps are then read again, which
// replaces their ticks, so the inflation switch has to be applied anew. The button is checked
// last, as the first template may just have been added.
void FrmMuhDSonuForms::MNU_SihHazirla()
{
    MdlMuhasebe::puSihirbazHazirForm(formType_, this);
    if (MdlCtlForm::puQuit_bln())
        return;
    if (formType_ == 4) {
        DSONU_GridEX2_Read();
        prDsonuEnflasyonSihSelected(action(QStringLiteral("Enflasyon_Düzeltmesi"))->isChecked(), 0);
    }
    prKmtKontrol();
}

// Lets the user choose another taxpayer and reloads both grids from that taxpayer's database. If
// the choice is abandoned nothing is touched. Periods are read before the right grid, which in
// modes 3 and 4 depends on them.
void FrmMuhDSonuForms::prMukSecim()
{
    if (!mainWindow_ || !MuhMukellef::gMukSecim(mainWindow_))
        return;
    chrome_->form()->setSBarCaption(mainWindow_->statusCaption());
    if (formType_ == 3) {
        KDV_GridEX1_Read();
        KDV_GridEX2_Read();
    } else if (formType_ == 2) {
        KIRA_GridEX1_Read();
        KIRA_GridEX2_Read();
    } else {
        DSONU_GridEX1_Read();
        DSONU_GridEX2_Read();
        periodRowChange(0);
    }
    prKmtKontrol();
}

void FrmMuhDSonuForms::prFormClosed(int code) { FormClosed(code); }

// Receives the menu commands by key; a key without a branch is ignored.
void FrmMuhDSonuForms::menuClick(const QString &key)
{
    if (key == QStringLiteral("Sihirbaz_Hazırla")) {
        MNU_SihHazirla();
    } else if (key == QStringLiteral("Kapanışları_İptal_Et")) {
        qx::MessageRequest m;
        m.text = QStringLiteral("Kapanış Fişleri İptal Edilecek. Emin misiniz?");
        m.title = windowTitle();
        m.buttons = qx::MsgYesNo;
        m.icon = qx::IconExclamation;
        m.source = QStringLiteral("FrmMuhDSonuForms");
        if (qx::showMessage(m) == qx::ResYes) {
            QString err;
            // A negative result is the failure signal. The buttons are checked again in either
            // case, so they reflect what the database holds now.
            if (MdlMuhasebe::DSonu_IslemSil(mdlQuxorDB::puCn_ado(1), selectedAy(), &err) < 0)
                MuhPencere::mesaj(QStringLiteral("FrmMuhDSonuForms"), windowTitle(), err, qx::IconCritical);
            MNU_DSNEnabledCheck();
        }
    } else if (key == QStringLiteral("Enflasyon_Düzeltmesi")) {
        prDsonuEnflasyonSihSelected(action(key)->isChecked(), 0);
    } else if (key == QStringLiteral("Tefe_Oranları")) {
        mdlDemirbas::puDmrbsUfeOranTablosu_dbl(QString());
    } else if (key == QStringLiteral("Stok_Envanter_Listesi")) {
        StokRapor::STK_RprEnvanter(dnmValue(QStringLiteral("Son Tarih")), 2, this);
    } else if (key == QStringLiteral("Dönem_Sonu_İşlemi_Varsa_Tekrarla")) {
        MNU_DSNEnabledCheck();
    } else if (key == QStringLiteral("Mükellef Seçimi")) {
        prMukSecim();
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası")) {
        MdlWQForm::gAracAl(key, mainEx_, true);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only if the module change was accepted; open() then passes control on
        // through ModulYonlendir.
        if (MdlQuxorGenel::gModulDegistir(key))
            prFormClosed(0);
    }
}

// Mode 4 keeps its menu choices and the other modes their pane arrangement, which matches what
// prDpaneGet and prParamRead restore. dpane_ is null if the window was never built.
void FrmMuhDSonuForms::closing()
{
    if (formType_ == 4)
        prParamWrite();
    else if (dpane_)
        setOption(QStringLiteral("dpane"), dpane_->saveStateToString());
}

// Escape during a closing run is ignored, because the run still uses this window's grids.
// Otherwise it closes by the same path as a module change.
void FrmMuhDSonuForms::reject()
{
    if (running_)
        return;
    prFormClosed(0);
}

namespace MuhDSonuForms {

// Shows the window modally for one mode; an unsupported mode returns without showing anything.
// ModulYonlendir runs after the window is done, so a module chosen in it opens from the main
// window.
void open(FrmMuh_Ana &main, int mode)
{
    FrmMuhDSonuForms w(&main, mode);
    if (!w.Form_Load())
        return;
    w.runModal();
    main.ModulYonlendir();
}

}  // namespace MuhDSonuForms

#include "moc_FrmMuhDSonuForms.cpp"
