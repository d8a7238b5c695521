/*
 * Shows one book, income or expense, as an editable grid, with the current row's stock lines
 * previewed in a second grid below it. load() builds the menu and grids and picks a month, which
 * fixes the date window that GridYenile() reads. A committed cell recalculates its row. Leaving
 * the row opens the transaction unit_ in onBeforeRowCommit(), the grid writes, and
 * onAfterRowCommit() commits unit_ and then stok_, the transaction of the stock lines. typed_ and
 * stored_ keep the row as typed and as written, so a failed commit can be put back into edit.
 * ModulYonlendir() runs the windows one after another.
 */
#include "isl/FrmIslDefter.h"
#include "isl/FrmIslTasi.h"

#include "isl/FrmIslGrup.h"
#include "isl/IslRapor.h"
#include "isl/IslStok.h"
#include "isl/IslRun.h"
#include "isl/core/MdlIsletme.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "isl/ortak/core/DftrBynDefter.h"
#include "qxrforms/core/MdlAcklm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/DockingPane.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace islbook {

// Chooses the column setup in buildGrid(): Date gets a date sort and format, Flag a check box,
// Number a two-decimal format unless the column holds a code, and Text nothing more.
enum class ColKind { Text, Date, Number, Flag };

// The key has to equal a name from isld::sutunlar() letter for letter, because buildGrid() matches
// on it; a column without a match stays hidden. Key and caption are UTF-8 and go through
// QString::fromUtf8().
struct Col {
    const char *key;
    const char *caption;
    ColKind kind;
    int width;
};

// The columns of the books in their order; the others of the table stay hidden.
const Col kGider[] = {
    {"Kontrol", "Kontrol", ColKind::Flag, 500},          {"Tarih", "Tarih", ColKind::Date, 1500},
    {"Evrak No", "Evrak No", ColKind::Text, 1100},       {"Açıklama", "Açıklama", ColKind::Text, 3000},
    {"Giderler", "Giderler", ColKind::Number, 1400},     {"Kdv Oran1", "Kdv Oranı 1", ColKind::Number, 900},
    {"Kdv Tutar1", "Kdv Tutarı 1", ColKind::Number, 1200}, {"Mal Alış", "Mal Alış", ColKind::Number, 1400},
    {"Kdv Oran2", "Kdv Oranı 2", ColKind::Number, 900},    {"Kdv Tutar2", "Kdv Tutarı 2", ColKind::Number, 1200},
    {"Stopaj", "Stopaj", ColKind::Number, 1800},         {"Stopaj (Gelir Vergisi)", "Stopaj (G.V.)", ColKind::Number, 1100},
    {"Stopaj (Damga Vergisi)", "Stopaj (D.V.)", ColKind::Number, 1100},
    {"Evrak Tipi", "Evrak Tipi", ColKind::Number, 700},  {"Grup", "Grup", ColKind::Number, 700},
    {"Kdv2", "Tevkifat (KDV2)", ColKind::Number, 1800},
};
// The place in the list is the place on screen: index 0 becomes position 1. The computed columns
// follow the last entry, so a new entry here moves them along. Where the expense list has Stopaj
// and Kdv2, this one has Tevkifat and İstisnalar.
const Col kGelir[] = {
    {"Kontrol", "Kontrol", ColKind::Flag, 500},                 {"Tarih", "Tarih", ColKind::Date, 1500},
    {"Evrak No", "Evrak No", ColKind::Text, 1100},              {"Açıklama", "Açıklama", ColKind::Text, 3000},
    {"Diğer Gelirler", "Diğer Gelirler", ColKind::Number, 1400}, {"Kdv Oran1", "Kdv Oranı 1", ColKind::Number, 900},
    {"Kdv Tutar1", "Kdv Tutarı 1", ColKind::Number, 1200},        {"Mal Satışları", "Mal Satışları", ColKind::Number, 1400},
    {"Kdv Oran2", "Kdv Oranı 2", ColKind::Number, 900},           {"Kdv Tutar2", "Kdv Tutarı 2", ColKind::Number, 1200},
    {"Evrak Tipi", "Evrak Tipi", ColKind::Number, 700},         {"Tevkifat", "Tevkifat", ColKind::Number, 700},
    {"Grup", "Grup", ColKind::Number, 700},                     {"İstisnalar", "İstisnalar", ColKind::Number, 1800},
};

// Indexed by month number, with 0 for the whole year, in step with kMonthKeys.
const char *const kMonths[] = {"Tüm Aylar", "Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
// The digits after "Ay" must equal the index: menuClick() turns "Ay10" into month 10 by reading
// them, while AySecim() finds the menu action through the index.
const char *const kMonthKeys[] = {"Ay0", "Ay1", "Ay2", "Ay3", "Ay4", "Ay5", "Ay6",
                                  "Ay7", "Ay8", "Ay9", "Ay10", "Ay11", "Ay12"};

}  // namespace islbook

namespace isld = IslDefter;
using islbook::kGider;
using islbook::kGelir;
using islbook::kMonths;
using islbook::kMonthKeys;
using islbook::Col;

// Sets only the identity and size of the window. Whatever needs the database waits for load(),
// which can report failure to its caller.
FrmIslDefter::FrmIslDefter(int defter, QWidget *parent) : ModuleWindow(parent, IslRun::modul()), defter_(defter)
{
    setObjectName(defter == isld::Gelir ? QStringLiteral("FrmIslGelir") : QStringLiteral("FrmIslGider"));
    setProperty("quxorModule", 2);
    resize(1100, 680);
}

// Both transactions can still be open here: unit_ lives from the write of a row to its commit,
// stok_ from the stock button until the row is stored or abandoned. unit_, begun later for the
// same row, is rolled back first.
FrmIslDefter::~FrmIslDefter()
{
    settleBeforeDelete();
    if (unit_)
        (void)unit_->rollback();  // an edit still open when the window goes is given up
    if (stok_)
        (void)stok_->rollback();  // and its stock lines with it
}

// The title and source come from the window itself, so load() sets the title before its first step
// that can fail.
void FrmIslDefter::say(const QString &text, int icon)
{
    qx::MessageRequest req;
    req.text = text;
    req.title = windowTitle();
    req.icon = icon;
    req.source = objectName();
    qx::showMessage(req);
}

// Returns false when the book's database is not open. The menu and docks exist by then but the
// grid wrappers do not, so the caller must not run the window after a false.
bool FrmIslDefter::load()
{
    QX_TRACE("FrmIslDefter", "Form_Load");
    setWindowTitle(defter_ == isld::Gelir ? QStringLiteral("Gelir Kayıtları") : QStringLiteral("Gider Kayıtları"));
    // Each book has its own settings key, so the pane layout saved for income does not touch the
    // one for expenses.
    const QString settings = QStringLiteral("İşletme\\genel\\") + (defter_ == isld::Gelir ? QStringLiteral("gelirOld") : QStringLiteral("giderOld"));
    setOptionsKey(settings, UserSettings);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    buildMenu();
    // The book above, the current row's stock lines below.
    dock_ = new DockingPane(this);
    dock_->setObjectName(QStringLiteral("dockingPane"));
    dock_->setClientHidden(true);
    grid_ = new GridControl(dock_);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    stokGrid_ = new GridControl(dock_);
    stokGrid_->setObjectName(QStringLiteral("GridEX2"));
    QDockWidget *paneDefter = dPaneCreate(dock_, DockingPane::DockTop, grid_, DockingPane::NoCloseable,
                                          defter_ == isld::Gelir ? QStringLiteral("Gelir Kayıtları (Giden Evrak)")
                                                                 : QStringLiteral("Gider Kayıtları (Gelen Evrak)"),
                                          nullptr, 1);
    paneStok_ = dPaneCreate(dock_, DockingPane::DockBottom, stokGrid_, DockingPane::NoCloseable,
                            QStringLiteral("Stok Hareketleri (Ön İzleme)"), paneDefter, 2);
    const QString saved = option(QStringLiteral("dpane"), QString()).toString();
    if (!saved.isEmpty())
        (void)dock_->loadStateFromString(saved);  // a layout of another build keeps the designed one
    // GridStokRead() skips a stored row while the pane is hidden, so the lines have to be read
    // when it appears. The signal may also come while load() is still building; GridStokRead()
    // returns then because stokGx_ is not set.
    connect(paneStok_, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        if (shown)
            GridStokRead();
    });
    lay->addWidget(dock_, 1);
    finishChrome(QStringLiteral("menu_mukGuncel"));
    // Has to come before the grids are built, since buildGrid() and buildStokGrid() hand cn_ to
    // their grid connections.
    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !cn_->isOpen()) {
        say(QStringLiteral("Mükellef yıl dosyası açılamadı."), qx::IconCritical);
        return false;
    }
    // Creates gx_ and the columns that the value lists below are attached to, so it cannot move
    // after them.
    buildGrid();
    buildStokGrid();
    // The lists of the kinds, the document types and the book's groups.
    MdlIsletme::VListRead_ETip(gx_, defter_ == isld::Gelir ? 1 : 0, QStringLiteral("Evrak Tipi"));
    mdlQuxorDB::VListRead_ETur(gx_, QStringLiteral("Evrak Türü"), true, 0);
    MdlIsletme::VListRead_Grp(gx_, defter_ == isld::Gelir ? 1 : 0, QStringLiteral("Grup"), ServiceDb::DbRef(cn_));
    // The lists differ because the columns do: exemptions and Tevkifat belong to the income book,
    // Stopaj and Kdv2 to the expense book.
    if (defter_ == isld::Gelir) {
        MdlIsletme::VListRead_Istsn(gx_, QStringLiteral("İstisnalar"));
        MdlIsletme::VListRead_Tevkifat(gx_, QStringLiteral("Tevkifat"), false);
    } else {
        MdlIsletme::VListRead_Stopaj(gx_, QStringLiteral("Stopaj"));
        MdlIsletme::VListRead_Tevkifat(gx_, QStringLiteral("Kdv2"), true);
    }
    // ticks_ runs parallel to ciftKayitAnahtarlari(): entry i is the tick of key i. menuClick()
    // updates it under the same index and saveOptions() writes it back.
    ticks_ = isld::ciftKayitOku();
    for (int i = 0; i < ticks_.size(); ++i)
        if (QAction *a = actions_.value(isld::ciftKayitAnahtarlari().at(i)))
            a->setChecked(ticks_.at(i));
    // This fills the grid for the first time, as AySecim() ends in GridYenile(). It comes after
    // the lists and ticks so that the first rows appear with everything in place.
    AySecim(IslRun::defterAyi());
    grid_->setFocus();
    return true;
}

// The first text of an item is the key that menuClick() compares and under which actions_ finds
// the action; the second is what the user reads. An item added here needs a branch in menuClick(),
// or it falls through to the base class.
void FrmIslDefter::buildMenu()
{
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(islem, QStringLiteral("Kayıt_Sil"), QStringLiteral("Kayıt Sil"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
    addItem(islem, QStringLiteral("Grup Kayıt İşlemleri"), QStringLiteral("Grup Kayıt İşlemleri"), QKeySequence(Qt::CTRL | Qt::Key_G));
    addItem(islem, QStringLiteral("Kayıt_Girişi"), QStringLiteral("Kayıt Girişi"), QKeySequence(Qt::CTRL | Qt::Key_R));
    addItem(islem, QStringLiteral("Taşı"), QStringLiteral("Taşı"));
    addItem(islem, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(islem, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    QMenu *checks = islem->addMenu(QStringLiteral("Tekrarlanan Kayıt Kontrolü"));
    // The captions below are matched to these keys by position, so their order must follow
    // ciftKayitAnahtarlari() and there must be at least as many of them as keys.
    const QStringList keys = isld::ciftKayitAnahtarlari();
    const QString a1 = isld::tutar1(defter_), a2 = isld::tutar2(defter_);
    const QStringList captions{QStringLiteral("Tarih"), QStringLiteral("Evrak No"), QStringLiteral("Açıklama"),
                               a1 + QStringLiteral(" (Matrah)"), a1 + QStringLiteral(" (Kdv %)"),
                               a2 + QStringLiteral(" (Matrah)"), a2 + QStringLiteral(" (Kdv %)")};
    for (int i = 0; i < keys.size(); ++i)
        addItem(checks, keys.at(i), captions.at(i), {}, true);
    // Thirteen checkable items, 0 being the whole year. AySecim() sets their ticks together when
    // it takes a new month.
    QMenu *aylar = chrome_->addMenu(QStringLiteral("&Aylar"));
    for (int m = 0; m <= 12; ++m)
        addItem(aylar, QString::fromUtf8(kMonthKeys[m]), QString::fromUtf8(kMonths[m]), {}, true);
    QMenu *git = chrome_->addMenu(QStringLiteral("&Defterler"));
    // Only the other book is offered; choosing it closes this window with that book's code.
    if (defter_ == isld::Gelir)
        addItem(git, QStringLiteral("Gider_Kayıtları"), QStringLiteral("Gider Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    else
        addItem(git, QStringLiteral("Gelir_Kayıtları"), QStringLiteral("Gelir Kayıtları"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    QMenu *moduller = chrome_->addMenu(QStringLiteral("&Modüller"));
    // The "MDL_" prefix matters: menuClick() passes whatever starts with it to gModulDegistir()
    // without naming the modules one by one.
    for (const auto &[key, caption] : {std::pair{"MDL_Muhasebe", "Muhasebe"}, std::pair{"MDL_SMDefter", "S. M. Defteri"},
                                       std::pair{"MDL_Personel", "Personel"}, std::pair{"MDL_Otomasyon", "Otomasyon"},
                                       std::pair{"MDL_Desktop", "Masaüstünü Göster"}, std::pair{"MDL_None", "Programdan Çıkış"}})
        addItem(moduller, QString::fromUtf8(key), QString::fromUtf8(caption));
}

// Works in order: stored columns, computed columns, the hooks that calculate and style, the gx_
// wrapper, and last the signals that carry an edit from cell to row to database.
void FrmIslDefter::buildGrid()
{
    link_ = std::make_unique<DbGridConnection>(cn_);
    grid_->setDataMode(1);
    grid_->setAllowEdit(true);
    grid_->setAllowAddNew(true);
    grid_->setAllowDelete(true);
    // Every stored column, the book's own shown in their order.
    QList<Col> shown;
    for (const Col &c : defter_ == isld::Gelir ? QList<Col>(std::begin(kGelir), std::end(kGelir))
                                               : QList<Col>(std::begin(kGider), std::end(kGider)))
        shown << c;
    // Columns outside the shown list are added too, but hidden. Code elsewhere reads RowID and
    // Stok from the grid, and currentRow() passes the hidden values on to the calculation and to
    // RowSave().
    for (const QString &key : isld::sutunlar(defter_)) {
        GridColumn *c = grid_->columns().add(key);
        c->setDataField(key);
        c->setCaption(key);
        // Stays -1 when the key is not in the shown list; the column is then hidden and the rest
        // of its setup skipped.
        int at = -1;
        for (int k = 0; k < shown.size() && at < 0; ++k)
            if (QString::fromUtf8(shown.at(k).key) == key)
                at = k;
        c->setVisible(at >= 0);
        if (at < 0)
            continue;
        const Col &d = shown.at(at);
        c->setCaption(QString::fromUtf8(d.caption));
        c->setWidth(d.width);
        // Positions count from 1 while the list counts from 0, hence the added one.
        c->setColPosition(at + 1);
        // The columns named here hold codes, shown through the value lists that load() attaches,
        // so a format such as 1,00 would be wrong for them.
        if (d.kind == islbook::ColKind::Number && key != QStringLiteral("Evrak Tipi") && key != QStringLiteral("Grup") &&
            key != QStringLiteral("Stopaj") && key != QStringLiteral("Tevkifat") && key != QStringLiteral("Kdv2") &&
            key != QStringLiteral("İstisnalar"))
            c->setFormat(QStringLiteral("#,##0.00"));
        // The column buttons (F4/F8 on the cell): VAT-inclusive split, the
        // party list, the next document number (income), the stock lines.
        if (key == QStringLiteral("Kdv Tutar1") || key == QStringLiteral("Kdv Tutar2") || key == QStringLiteral("Açıklama") ||
            key == isld::tutar2(defter_) || (defter_ == isld::Gelir && key == QStringLiteral("Evrak No")))
            c->setButtonStyle(1);
        if (d.kind == islbook::ColKind::Date) {
            // Typed as text: a bare day takes the working month before the grid reads it.
            c->setSortType(GridCodes::SortDate);
            c->setFormat(QStringLiteral("dd.mm.yyyy"));
        } else if (d.kind == islbook::ColKind::Flag) {
            c->setColumnType(GridCodes::ColCheckBox);
        }
    }
    // The computed columns: never typed, never written.
    int position = int(shown.size());
    for (const auto &[key, caption] : {std::pair{"Aylar", "Aylar"}, std::pair{"TopMATRAH", "Toplam Matrah"},
                                       std::pair{"TopKDV", "Toplam Kdv"}, std::pair{"Satır Toplamı", "Satır Toplamı"}}) {
        // No data field is set, and that marks a computed column: putTypedRowBack() skips it for
        // that reason, and currentRow() leaves it out unless its key is a stored column.
        GridColumn *c = grid_->columns().add(QString::fromUtf8(key));
        c->setCaption(QString::fromUtf8(caption));
        c->setWidth(QString::fromUtf8(key) == QStringLiteral("Aylar") ? 1100 : 1400);
        c->setColPosition(++position);
        c->setSelectable(false);
        if (QString::fromUtf8(key) != QStringLiteral("Aylar"))
            c->setFormat(QStringLiteral("#,##0.00"));
    }
    // Collects the inputs from the row at pos, which need not be the current one, and lets
    // isld::hesaplanan() work out the cell. A stored column that starts to influence a total must
    // be added to this list as well.
    grid_->setComputedHook([this](int pos, const GridColumn *c) {
        isld::Satir row;
        for (const QString &k : {isld::tutar1(defter_), isld::tutar2(defter_), QStringLiteral("Kdv Tutar1"),
                                 QStringLiteral("Kdv Tutar2"), QStringLiteral("Tarih")})
            if (GridColumn *col = grid_->columns().item(k))
                row.insert(k, grid_->value(pos, col));
        return isld::hesaplanan(defter_, c->key(), row);
    });
    // A row out of the book (Kontrol off) grey and struck through, a row
    // with stock lines bold.
    GridFormatStyle &out = grid_->formatStyles().add(QStringLiteral("KontrolDisi"));
    out.fontStrikeout = 1;
    out.foreColor = 0x808080;
    grid_->formatStyles().add(QStringLiteral("Stoklu")).fontBold = 1;
    // The hook uses gx_, which is created further down; the test for a record set makes it return
    // before gx_ is needed while nothing is bound.
    grid_->setRowStyleHook([this](int pos) {
        if (!grid_->recordSet() || grid_->sourceRowAt(pos) < 0)
            return QString();
        // Tested before the stock mark, so a row that is out of the book and also has stock lines
        // shows as struck through, not bold. An empty Kontrol counts as being in the book.
        const QVariant k = gx_->valueRC(pos, QStringLiteral("Kontrol"));
        if (!qx::isEmptyOrNull(k) && !mdlMainLibrary::gf_bln_toBoolean(k))
            return QStringLiteral("KontrolDisi");
        const QVariant stok = gx_->valueRC(pos, QStringLiteral("Stok"));
        return !qx::isEmptyOrNull(stok) && mdlMainLibrary::gf_bln_toBoolean(stok) ? QStringLiteral("Stoklu") : QString();
    });
    // The window is its parent and deletes it, so gx_ needs no delete of its own.
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    // A book writes each row as it is left and never asks whether the grid
    // changed as a whole: no digest of every cell after each binding (on a
    // year of rows it was half of the opening).
    gx_->setAllValuesChangeChecked(false);
    connect(gx_, &clsGridEX::colButtonClick, this, [this](int colIndex) { gGelirGider_ButtonClick(gx_->columnKey(colIndex)); });
    // Replaces the typed date through the value pointer before the grid stores it, which works
    // only while the connection is direct. An empty date passes unchanged, and so does one that
    // cannot be turned into a valid date.
    connect(grid_, &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &, QVariant *value, bool *) {
        GridColumn *c = grid_->columns().item(colIndex);
        if (c && c->key() == QStringLiteral("Tarih") && !qx::isEmptyOrNull(*value)) {
            // The working year and month go in, the date is kept in the window after the print date.
            const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(*value, true, ServiceDb::DbRef(cn_));
            if (d.isValid())
                *value = qx::dayNumber(d);
        }
    });
    // Recalculates the row after a cell is stored: the row is read, isld::sonrakiHesap() changes
    // the copy according to the column just edited, and only the cells that differ go back into
    // the grid.
    connect(grid_, &GridControl::afterCellCommit, this, [this](int colIndex) {
        GridColumn *c = grid_->columns().item(colIndex);
        if (!c)
            return;
        isld::Satir row = currentRow();
        isld::Baglam b;
        qx::DbStatus st;
        // When the data for the calculation cannot be read, the message is shown and the typed
        // value stays with the other cells as they were.
        if (!isld::baglamOku(defter_, row, &b, &st)) {
            say(st.message, qx::IconCritical);
            return;
        }
        // Kept for the comparison below; without it each cell would be written back, changed or
        // not.
        const isld::Satir before = row;
        isld::sonrakiHesap(defter_, row, c->key(), b);
        QStringList changed;
        // The column just edited is left out, so the calculation cannot overwrite what the user
        // typed there.
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            if (it.key() != c->key() && before.value(it.key()) != it.value())
                changed << it.key();
        setRowValues(row, changed);
        // These three columns take part in deciding what may be edited, so the rules are applied
        // again at once and not only when the cell changes.
        if (c->key() == QStringLiteral("Evrak Tipi") || c->key() == QStringLiteral("Stopaj") || c->key() == QStringLiteral("Kontrol"))
            gGelirGider_GridKontrol();
    });
    // Moving sideways within a row only renews the edit rules. The defaults and the stock preview
    // depend on the row and are renewed when the row number changes.
    connect(grid_, &GridControl::currentCellChanged, this, [this](int lastRow, int) {
        if (grid_->row() != lastRow) {
            DefaultAta(false);
            GridStokRead();
        }
        gGelirGider_GridKontrol();
    });
    connect(grid_, &GridControl::rowEditCancelled, this, [this] { Grid_CancelUpdate(); });
    // The three row signals form one chain: before the write unit_ is opened and the row saved,
    // after it unit_ is committed, and on a refused write it is rolled back.
    connect(grid_, &GridControl::beforeRowCommit, this, [this](bool *cancel) { onBeforeRowCommit(cancel); });
    connect(grid_, &GridControl::afterRowCommit, this, [this](bool) { onAfterRowCommit(); });
    // stok_ is left open here on purpose of the row: it is still in edit, and the stock lines
    // typed for it end when it is stored or cancelled.
    connect(grid_, &GridControl::rowCommitRefused, this, [this](const QString &) {
        if (unit_) {
            (void)unit_->rollback();  // the grid said why its write failed
            unit_.reset();
            // The number reserved for the row went back with the rollback:
            // the row in edit keeps the one it was typed with.
            gx_->setValueC(QStringLiteral("RowID"), typed_.value(QStringLiteral("RowID")));
        }
    });
    connect(gx_, &clsGridEX::beforeDelete, this, [this](bool *cancel) { onBeforeDelete(cancel); });
}

// A read-only preview. The lines are entered in the stock movement window that stokButonu() opens,
// so editing, adding and deleting are off.
void FrmIslDefter::buildStokGrid()
{
    stokGrid_->setDataMode(1);
    stokGrid_->setAllowEdit(false);
    stokGrid_->setAllowAddNew(false);
    stokGrid_->setAllowDelete(false);
    stokGrid_->setRecordNavigatorString(QStringLiteral("KAYIT:|-"));
    const struct {
        const char *key, *caption, *format;
        int width;
    } cols[] = {{"Kod", "Stok Kodu", "", 1800},
                {"Adı", "Adı", "", 3500},
                {"Miktar", "Miktar", "#,##0.0000", 1400},
                {"Birim Fiyat", "Birim Fiyat", "#,##0.0000", 1400},
                {"Toplam Tutar", "Toplam Tutar", "#,##0.00", 1600}};
    // An empty format string leaves the column as plain text, as for code and name; quantity and
    // unit price get four decimals, the total two.
    for (const auto &c : cols) {
        GridColumn *col = stokGrid_->columns().add(QString::fromUtf8(c.key));
        col->setDataField(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setWidth(c.width);
        if (*c.format)
            col->setFormat(QString::fromUtf8(c.format));
    }
    stokGx_ = new clsGridEX(this);
    stokGx_->init(stokGrid_, nullptr, this);
    stokGx_->setAllValuesChangeChecked(false);
    // A separate grid connection over the same cn_, so the preview can be bound again without the
    // book's binding, and its query runs on the connection that also carries stok_.
    stokLink_ = std::make_unique<DbGridConnection>(cn_);
}

// Shows the stock lines of the current row. Called when the row changes, when the pane appears,
// and after a row is stored or its stock lines are given up.
void FrmIslDefter::GridStokRead()
{
    if (!stokGx_ || !grid_->recordSet())
        return;  // the book is not read yet
    // True only for a row that exists in the source; the new-row line and an empty grid fall to
    // the number -2 below.
    const bool row = grid_->row() > 0 && !grid_->isNewRowPosition(grid_->row()) && grid_->sourceRowAt(grid_->row()) >= 0;
    // A hidden pane saves the query for a stored row. Without a stored row the code goes on, so
    // old lines are cleared even from a hidden pane.
    if (row && !paneStok_->isVisible())
        return;
    // A row not stored (or none) shows no lines: -2 is nobody's number (-1
    // marks lines of a row being typed, 0 the opening stock).
    const qint32 id = row ? mdlMainLibrary::gf_lng_toLong(gx_->valueC(QStringLiteral("RowID"))) : -2;
    if (!stokGx_->rebindEX(stokLink_.get(), isld::stokOnizlemeSql(defter_, id)))
        say(QStringLiteral("Stok hareketleri okunamadı."), qx::IconCritical);
}

// Ends the stock transaction of a row that is given up, and reads the preview again because it may
// show lines that have just been undone.
void FrmIslDefter::Grid_CancelUpdate()
{
    // With no stock transaction open there is nothing to undo, so FormHide() can call this even
    // after a cancelled edit has already run it.
    if (!stok_)
        return;
    (void)stok_->rollback();  // the lines typed for the abandoned row go with it
    stok_.reset();
    GridStokRead();
}

// Commits the stock lines of the row just stored. With none pending it reports success; after a
// failure it rolls back, tells the user and returns false, on which onAfterRowCommit() puts the
// row back into edit.
bool FrmIslDefter::stokCommit()
{
    if (!stok_)
        return true;
    qx::DbStatus st;
    const bool ok = stok_->commit(&st);
    if (!ok) {
        (void)stok_->rollback();  // the commit's failure is the one told
        say(st.message.isEmpty() ? QStringLiteral("Stok hareketleri yazılamadı.") : st.message, qx::IconCritical);
    }
    // Released on success and failure alike, so the next use of the stock button begins a new
    // transaction.
    stok_.reset();
    return ok;
}

// Opens the stock lines of the current row and brings their total back into the amount cell named
// by key. The transaction is opened before the window, so that the lines wait for the row to be
// stored.
void FrmIslDefter::stokButonu(const QString &key)
{
    if (!IslStok::hareketPenceresiVar()) {
        // The stock lines of a row are the stock movement window's.
        MdlWQForm::gNotInThisVersion(QStringLiteral("Stok Hareketleri"), windowTitle());
        return;
    }
    // A second press on the same row finds stok_ already open and goes on in the same transaction.
    if (!stok_) {
        // The row's lines and the row itself are written together or not at all.
        auto unit = std::make_unique<qx::DbUnitOfWork>(cn_);
        // The new unit is moved to stok_ only after begin() has succeeded, so a stok_ that is set
        // means a transaction was started.
        qx::DbStatus st;
        if (!unit->begin(&st)) {
            say(st.message.isEmpty() ? QStringLiteral("Stok hareketleri başlatılamadı.") : st.message, qx::IconCritical);
            return;
        }
        stok_ = std::move(unit);
    }
    // A row without a stored number passes -1, the mark for lines of a row still being typed; a
    // stored row with RowID 57 passes 57.
    const bool isNew = grid_->isNewRowPosition(grid_->row()) || grid_->sourceRowAt(grid_->row()) < 0;
    const qint32 id = isNew ? -1 : mdlMainLibrary::gf_lng_toLong(gx_->valueC(QStringLiteral("RowID")));
    double total = 0;
    // The result has three cases: below 0 the window failed and the row is left alone, 0 means no
    // lines, above 0 there are some. The last two write both the Stok mark and the total, so
    // removing the lines clears the mark.
    const int has = IslStok::ISL_StokHareket(&total, defter_ == isld::Gelir ? 2 : 1, id <= 0 ? -1 : id, this);
    if (has < 0)
        return;  // said; the row keeps its values
    // Setting the cells marks the row changed: leaving it stores it.
    gx_->setValueC(QStringLiteral("Stok"), has > 0);
    gx_->setValueC(key, total);
    if (GridColumn *c = grid_->columns().item(key))
        if (GridColumn *cur = grid_->currentColumn(); cur == c && grid_->cellEditor())
            (void)grid_->endCellEdit(false);  // the editor would write its old text over the total
}

// Reads the book again for the current date window, then renews the defaults of the next new row
// and the edit rules, since both depend on the rows shown.
void FrmIslDefter::GridYenile()
{
    QX_TRACE("FrmIslDefter", "GridYenile");
    (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn_), false);  // it tells what failed
    // A reference to the shared record, read after MinMaxDateCheck() so that the bounds used are
    // the checked ones.
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    // Day numbers, never typed text: the one-table statement stays writable.
    QString sql = QStringLiteral("SELECT * FROM [%1] WHERE [Tarih] BETWEEN %2 AND %3")
                      .arg(isld::defterTablosu(defter_))
                      .arg(w.minDate)
                      .arg(w.maxDate);
    if (defter_ == isld::Gider)
        sql += QStringLiteral(" AND [RowID] <> 0");  // the opening row never shows
    // RowID settles the order within one day, so rows with the same date keep their places from
    // one reading to the next.
    sql += QStringLiteral(" ORDER BY [Tarih], [RowID]");
    if (!gx_->rebindEX(link_.get(), sql)) {
        say(QStringLiteral("Defter kayıtları okunamadı."), qx::IconCritical);
        return;
    }
    // With rows present the defaults follow the current row. An empty month has none to follow, so
    // the date starts at the first day of the window.
    if (grid_->itemCount() > 0)
        DefaultAta(false);
    else
        DefaultAta(false, {{QStringLiteral("Tarih"), w.minDate}});
    gGelirGider_GridKontrol();
}

// Switches the book to a month, 0 being the whole year. The month passes through the shared period
// record, which GridYenile() then reads, so the record has to be set and checked before the rows
// are read.
void FrmIslDefter::AySecim(int month)
{
    QX_TRACE("FrmIslDefter", "AySecim");
    if (month == ay_)
        return;
    // The argument is first brought into 0 to 12, so 13 becomes 12 and -1 becomes 0. The function
    // may return another month than the one asked for; from here on kept counts, not month.
    const int kept = MdlQuxorGenel::MinMaxDateDefMonth(qint16(std::clamp(month, 0, 12)), true);
    // While no month is ticked, as when load() makes its first choice, a changed month is taken
    // without a message.
    if (AySecimBul() >= 0 && kept != month) {
        qx::MessageRequest req;
        req.text = QStringLiteral("Seçili ay '%1' olarak değiştirildi.!").arg(QString::fromUtf8(kMonths[kept]));
        req.icon = qx::IconNone;
        req.timeoutSeconds = 1;
        req.source = objectName();
        qx::showMessage(req);
    }
    for (int i = 0; i <= 12; ++i)
        if (QAction *a = actions_.value(QString::fromUtf8(kMonthKeys[i])))
            a->setChecked(i == kept);
    ay_ = kept;
    // The month has to be in the record before MinMaxDateCheck() runs and before GridYenile()
    // takes the bounds from it.
    MdlQuxorGenel::MinMaxDate().month = qint16(kept);
    (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(cn_), true);  // it tells what failed
    GridYenile();
}

// Returns the lowest ticked month, or -1 for none. A checkable action is toggled before its click
// is handled, so two can be ticked for a moment; AySecim() therefore looks only at whether the
// result is negative.
int FrmIslDefter::AySecimBul() const
{
    for (int i = 0; i <= 12; ++i)
        if (QAction *a = actions_.value(QString::fromUtf8(kMonthKeys[i])); a && a->isChecked())
            return i;
    return -1;
}

// Leaves the window without keeping unfinished work. The order matters: settle the row, roll back
// its transaction, cancel what is still in edit, drop the stock lines, and close last, when no
// transaction of the window remains open.
void FrmIslDefter::FormHide()
{
    settleRows({grid_});
    if (unit_) {
        (void)unit_->rollback();  // an edit left open is given up with its stock lines
        unit_.reset();
    }
    if (grid_ && grid_->dataChanged())
        grid_->cancelRowEdit();  // a row the book refused stays unstored, its lines with it
    Grid_CancelUpdate();
    FormClosed(0);  // back to the main window
}

// An open cell editor counts as well, because its text may not have reached the row yet and
// dataChanged() alone could miss it.
bool FrmIslDefter::rowInEdit() const
{
    return grid_ && (grid_->dataChanged() || grid_->cellEditor());
}

// Takes the current row as a map from column key to value, hidden columns included and computed
// ones left out. Both the recalculation and the save start from this map.
isld::Satir FrmIslDefter::currentRow() const
{
    isld::Satir row;
    // Grid columns are counted from 1, so the loop runs up to and including count().
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (!c->dataField().isEmpty() || isld::sutunlar(defter_).contains(c->key()))
            row.insert(c->key(), gx_->valueC(c->key()));
    }
    return row;
}

// Writes only the keys it is given, so cells that did not change are not set again. A key without
// a column in the grid is passed over.
void FrmIslDefter::setRowValues(const isld::Satir &row, const QStringList &keys)
{
    for (const QString &k : keys)
        if (grid_->columns().item(k))
            gx_->setValueC(k, row.value(k));
}

// Applies the rules of isld::gridKontrol() to the current row: which cells can be entered, whether
// rows can be added and whether the delete item is enabled. They depend on the row and the period
// dates, so callers repeat this after a move, a read or a deciding edit.
void FrmIslDefter::gGelirGider_GridKontrol()
{
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    // Three cases: the new-row line, a data row, and -1 when no row is current.
    const int type = grid_->isNewRowPosition(grid_->row()) ? DftrBynDefter::kYeniSatir
                     : grid_->row() > 0                   ? DftrBynDefter::kVeriSatiri
                                                          : -1;
    const DftrBynDefter::GridKurallari k = isld::gridKontrol(type, currentRow(), w.officialDate, w.maxDate);
    for (int i = 1; i <= grid_->columns().count(); ++i) {
        GridColumn *c = grid_->columns().item(i);
        if (c->visible())
            gx_->setColSelectable(c->key(), k.secilebilir(c->key()));
    }
    grid_->setAllowAddNew(k.eklenebilir);
    if (QAction *a = actions_.value(QStringLiteral("Kayıt_Sil")))
        a->setEnabled(k.silinebilir);
}

// Takes the current row as the pattern for the next new one. On the new-row line, or with no row,
// the defaults stay as they were, so a half-typed row does not become its own pattern.
void FrmIslDefter::DefaultAta(bool increment)
{
    if (grid_->row() <= 0 || grid_->isNewRowPosition(grid_->row()))
        return;
    DefaultAta(increment, currentRow());
}

// Sets what a new row starts with: date, number, description and rates follow the given row, while
// the amounts start at zero and the remaining codes at fixed values for the book.
void FrmIslDefter::DefaultAta(bool increment, const isld::Satir &from)
{
    // Keys of the other book find no column here and are passed over, which lets one list of keys
    // serve both books.
    const auto set = [this](const char *key, const QVariant &v) {
        if (GridColumn *c = grid_->columns().item(QString::fromUtf8(key)))
            c->setDefaultValue(v);
    };
    const QDate d = MdlQuxorGenel::gdtTrhONAR_MinMax(from.value(QStringLiteral("Tarih")), true, ServiceDb::DbRef(cn_));
    set("Tarih", d.isValid() ? QVariant(qx::dayNumber(d)) : QVariant());
    // An income number is raised only when increment is set and is otherwise copied as it is. For
    // an expense row yeniEvrakNo() decides the number in either case.
    const QVariant no = from.value(QStringLiteral("Evrak No"));
    set("Evrak No", increment || defter_ == isld::Gider ? isld::yeniEvrakNo(defter_, no) : no);
    for (const char *k : {"Evrak Türü", "Açıklama", "Kdv Oran1", "Kdv Oran2"})
        set(k, from.value(QString::fromUtf8(k)));
    for (const char *k : {"Giderler", "Mal Alış", "Diğer Gelirler", "Mal Satışları", "Kdv Tutar1", "Kdv Tutar2"})
        set(k, 0.0);
    set("Grup", 1);
    set("Kontrol", true);
    set("Evrak Tipi", defter_ == isld::Gelir ? 14 : 1);
    set("Kaynak Modül", defter_ == isld::Gelir ? 100 : 0);
}

// Checks and saves the row before the grid writes it. On refusal or failure *cancel keeps the row
// in edit; on success unit_ is left open for the grid's own write and closed by onAfterRowCommit()
// or the refused-write handler.
void FrmIslDefter::onBeforeRowCommit(bool *cancel)
{
    QX_TRACE("FrmIslDefter", "Grid_BeforeUpdate");
    isld::Satir row = currentRow();
    // kayitOncesi() and RowSave() may change row; this copy keeps the values as typed for the
    // comparison below and for putting the row back.
    const isld::Satir typed = row;
    qx::DbStatus st;
    // ticks_ carries the fields ticked for the duplicate check. The function passed in asks the
    // user whether to go on and returns true for yes.
    const isld::Sonuc s = isld::kayitOncesi(cn_, defter_, row, ticks_, [this] {
        qx::MessageRequest req;
        req.text = defter_ == isld::Gelir ? QStringLiteral("İlgili kayıta rastlandı. Devam etmek istiyor musunuz?")
                                    : QStringLiteral("İlgili Kayıta Rastlandı. Devam Etmek İstiyor musunuz?");
        req.title = windowTitle();
        req.buttons = qx::MsgYesNo;
        req.icon = qx::IconCritical;
        req.defaultButton = 1;
        req.source = objectName();
        return qx::showMessage(req) == qx::ResYes;
    }, &st);
    // The group application's amounts are what the grid writes.
    QStringList moved;
    // Only these amount and rate fields are compared and copied to the grid. If 1000 was typed and
    // the check made it 800, that key goes into moved; an unchanged field is not set again.
    for (const QString &k : {isld::tutar1(defter_), isld::tutar2(defter_), QStringLiteral("Kdv Oran1"), QStringLiteral("Kdv Oran2"),
                             QStringLiteral("Kdv Tutar1"), QStringLiteral("Kdv Tutar2"), QStringLiteral("Stopaj (Gelir Vergisi)"),
                             QStringLiteral("Stopaj (Damga Vergisi)")})
        if (row.contains(k) && typed.value(k) != row.value(k))
            moved << k;
    // Kaydedildi lets the row go on. Hata shows its message first; other results just cancel, with
    // no further message.
    if (s != isld::Sonuc::Kaydedildi) {
        if (s == isld::Sonuc::Hata)
            say(st.message, qx::IconCritical);
        *cancel = true;  // the row stays in edit with what was typed
        return;
    }
    setRowValues(row, moved);
    // Begun after the checks, so unit_ is not open while the question waits for an answer.
    unit_ = std::make_unique<qx::DbUnitOfWork>(cn_);
    if (!unit_->begin(&st) || !isld::RowSave(cn_, defter_, row, &st)) {
        if (unit_)
            (void)unit_->rollback();  // the failure is the one told
        unit_.reset();
        say(st.message.isEmpty() ? QStringLiteral("Kayıt yazılamadı.") : st.message, qx::IconCritical);
        *cancel = true;
        return;
    }
    // Gives the grid the number from RowSave() before it writes, so that the row in the grid and
    // the saved one carry the same RowID.
    gx_->setValueC(QStringLiteral("RowID"), row.value(QStringLiteral("RowID")));
    stored_ = row;
    typed_ = typed;
    // Judged by the typed RowID, because row already has its number here: an empty one reads as 0
    // and means new, 57 means an existing row was edited.
    storedNew_ = typed.value(QStringLiteral("RowID")).toInt() <= 0;
}

// Finishes the row in a fixed order: commit unit_, commit the stock lines, refresh the preview,
// set the next defaults. A failure at either commit puts the typed row back and leaves the
// defaults alone.
void FrmIslDefter::onAfterRowCommit()
{
    if (unit_) {
        qx::DbStatus st;
        // On failure the function returns before stokCommit(), so stock lines are not committed
        // without the row they belong to.
        if (!unit_->commit(&st)) {
            (void)unit_->rollback();  // the commit's failure is the one told
            unit_.reset();
            say(st.message.isEmpty() ? QStringLiteral("Kayıt yazılamadı.") : st.message, qx::IconCritical);
            putTypedRowBack();
            return;
        }
        unit_.reset();
    }
    if (!stokCommit()) {
        putTypedRowBack();
        return;
    }
    GridStokRead();
    // The next row follows the one stored; an income number goes up after a new row.
    DefaultAta(defter_ == isld::Gelir && storedNew_, stored_);
}

// Handles the button in a cell according to its column. The keys tested here are those that get a
// button in buildGrid(), so the two lists have to change together.
void FrmIslDefter::gGelirGider_ButtonClick(const QString &key)
{
    QX_TRACE("MdlIsletme", "gGelirGider_ButtonClick");
    if (key == QStringLiteral("Kdv Tutar1") || key == QStringLiteral("Kdv Tutar2")) {
        // The amount taken as VAT-inclusive at the row's rate: net and VAT.
        const bool one = key == QStringLiteral("Kdv Tutar1");
        const QString amount = one ? isld::tutar1(defter_) : isld::tutar2(defter_);
        // With 1200 in the amount and a rate of 20 percent, the net is 1000 and the VAT 200. The
        // net replaces the amount, so a second press would take the 1000 as VAT-inclusive again.
        const DftrBynDefter::KdvDahil k = DftrBynDefter::kdvDahilAyir(
            mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(amount)),
            mdlMainLibrary::gf_dbl_toDouble(gx_->valueC(one ? QStringLiteral("Kdv Oran1") : QStringLiteral("Kdv Oran2"))));
        gx_->setValueC(amount, k.net);
        gx_->setValueC(key, k.kdv);
    } else if (key == QStringLiteral("Açıklama")) {
        // An empty result means nothing was chosen, and the text in the cell stays.
        const QString chosen = MdlAcklm::AcklmListe(1, gx_->valueC(key).toString());
        if (!chosen.isEmpty())
            gx_->setValueC(key, chosen);
    } else if (key == QStringLiteral("Evrak No") && defter_ == isld::Gelir) {
        gx_->setValueC(key, isld::yeniEvrakNo(defter_, gx_->valueC(key)));
    } else if (key == isld::tutar2(defter_)) {
        stokButonu(key);
    }
}

// The grid took the row as written, but its transaction did not commit: the
// rows are read as stored and the row goes back into edit as it was typed
// (a new row on the new-row line, an edited one on its row), for the user to
// store again or give up.
void FrmIslDefter::putTypedRowBack()
{
    // Copied by value, so that nothing set off by reading the book again can change the values
    // while they are put back.
    const isld::Satir typed = typed_;
    const int id = typed.value(QStringLiteral("RowID")).toInt();
    GridYenile();
    // A typed row without a number belongs on the new-row line. An edited one is searched by
    // RowID, because its position may have changed with the new reading.
    int pos = grid_->newRowPosition();
    if (id > 0)
        for (int p = 1; p <= grid_->rowCount(); ++p)
            if (gx_->valueRC(p, QStringLiteral("RowID")).toInt() == id) {
                pos = p;
                break;
            }
    grid_->setRow(pos);
    // Restores the stored columns only, the typed RowID among them, so the next attempt again sees
    // a new row as new. Computed columns have no data field and follow from the others.
    for (auto it = typed.constBegin(); it != typed.constEnd(); ++it)
        if (GridColumn *c = grid_->columns().item(it.key()); c && !c->dataField().isEmpty())
            (void)grid_->setValue(pos, c, it.value());
    gGelirGider_GridKontrol();
    grid_->refuseWrittenRow();
}

// Every path sets *cancel, so the grid itself does not delete: isld::satirSil() removes the row
// and GridYenile() reads what is left. The menu item can therefore call this directly.
void FrmIslDefter::onBeforeDelete(bool *cancel)
{
    // Ends without a message when several rows are selected or the new-row line is current.
    const QList<int> picked = grid_->selectedPositions();
    if (picked.size() > 1 || grid_->isNewRowPosition(grid_->row())) {
        *cancel = true;  // several rows at once are not deleted
        return;
    }
    qx::MessageRequest req;
    req.text = QStringLiteral("Seçili Kayıt Silinecek Emin misiniz?");
    req.title = windowTitle();
    req.buttons = qx::MsgYesNo;
    req.icon = qx::IconExclamation;
    req.defaultButton = 1;
    req.source = objectName();
    if (qx::showMessage(req) != qx::ResYes) {
        *cancel = true;
        return;
    }
    // The number comes from the current row, which is why a selection of several rows was turned
    // away above.
    const qint32 id = mdlMainLibrary::gf_lng_toLong(gx_->valueC(QStringLiteral("RowID")));
    qx::DbStatus st;
    if (!isld::satirSil(cn_, defter_, id, &st)) {
        say(st.message, qx::IconCritical);
        *cancel = true;
        return;
    }
    // Gone with its lines and its log; the grid only drops it from sight.
    *cancel = true;
    GridYenile();
}

// Sends a menu key to its action; unknown keys go to the base class. Switching books, group work,
// preview, moving and changing the client call settleRows() first, so that a row in edit is dealt
// with before the other step begins.
void FrmIslDefter::menuClick(const QString &key)
{
    // "Ay11" gives month 11. The length limit is needed because toInt() returns 0 for text that is
    // no number: without it a longer key starting with "Ay" would be taken as the whole year.
    if (key.startsWith(QLatin1String("Ay")) && key.mid(2).toInt() >= 0 && key.size() <= 4) {
        AySecim(key.mid(2).toInt());
    } else if (key == QStringLiteral("Kayıt_Sil")) {
        if (grid_->row() <= 0 || grid_->isNewRowPosition(grid_->row()) || grid_->sourceRowAt(grid_->row()) < 0) {
            // Asked from the menu with no stored row current: said, not ignored.
            say(QStringLiteral("Silinecek kayıt seçilmedi."), qx::IconInformation);
            return;
        }
        // The flag is not looked at afterwards, because onBeforeDelete() does the deletion and the
        // new reading itself.
        bool cancel = false;
        onBeforeDelete(&cancel);
    } else if (isld::ciftKayitAnahtarlari().contains(key)) {
        // The position of the key is also its place in ticks_, so the new tick counts from the
        // next row stored.
        const int i = int(isld::ciftKayitAnahtarlari().indexOf(key));
        if (QAction *a = actions_.value(key))
            ticks_[i] = a->isChecked();
    } else if (key == QStringLiteral("Gider_Kayıtları") || key == QStringLiteral("Gelir_Kayıtları")) {
        settleRows({grid_});
        // The codes are those ModulYonlendir() tests: 1 opens the expense book, 2 the income book.
        // Code 0, used elsewhere, opens no further book.
        FormClosed(key == QStringLiteral("Gider_Kayıtları") ? 1 : 2);  // the pending book code
    } else if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") ||
               key == QStringLiteral("Alanlar ve Özellikler")) {
        MdlWQForm::gAracAl(key, gx_);
    } else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes only if the module change was accepted; otherwise the book stays open
        // as it is.
        if (MdlQuxorGenel::gModulDegistir(key)) {
            settleRows({grid_});
            FormClosed(0);
        }
    } else if (key == QStringLiteral("menu_mukGuncel")) {
        settleRows({grid_});
        if (MdlQuxorGenel::gMukSecim(this))
            AySecim(0);
    } else if (key == QStringLiteral("Grup Kayıt İşlemleri")) {
        settleRows({grid_});
        // The groups may have changed in that window, so both the list and the rows are read
        // again, unless the program is closing.
        FrmIslGrup::ac(1, this);
        if (!MdlCtlForm::puQuit_bln()) {
            MdlIsletme::VListRead_Grp(gx_, defter_ == isld::Gelir ? 1 : 0, QStringLiteral("Grup"), ServiceDb::DbRef(cn_));
            GridYenile();
        }
    } else if (key == QStringLiteral("Ön İzleme")) {
        settleRows({grid_});
        (void)IslRapor::gIslOnIzle(this, grid_, gx_);  // a failure was said
    } else if (key == QStringLiteral("Taşı")) {
        settleRows({grid_});
        // The rows are read again only when the move reports success and the program is not
        // closing.
        if (FrmIslTasi::ISLTasi(defter_ == isld::Gelir ? 1 : 0, this) && !MdlCtlForm::puQuit_bln())
            GridYenile();
    } else if (key == QStringLiteral("Kayıt_Girişi")) {
        // Qt marks the shortcut letter of a menu text with "&", which is taken out for the
        // message. text() returns a copy, so the menu itself keeps it.
        MdlWQForm::gNotInThisVersion(actions_.value(key) ? actions_.value(key)->text().remove(u'&') : key, windowTitle());
    } else {
        ModuleWindow::menuClick(key);
    }
}

void FrmIslDefter::keyPressEvent(QKeyEvent *e)
{
    // Only Escape without Shift, Ctrl or Alt leaves the book. It returns without the base class,
    // so the key is not handled a second time.
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        FormHide();
        return;
    }
    ModuleWindow::keyPressEvent(e);
}

// Writes back what load() reads at the next opening: the duplicate ticks, the pane layout and the
// month.
void FrmIslDefter::saveOptions()
{
    isld::ciftKayitYaz(ticks_);
    if (dock_)
        setOption(QStringLiteral("dpane"), dock_->saveStateToString());
    // A negative ay_ means that no month was chosen, and is stored as 0, the whole year.
    IslRun::setDefterAyi(ay_ > 0 ? ay_ : 0);
}

// Opens books for as long as a book code is pending. Choosing the other book closes one window and
// leaves its code, so the loop opens the next; closing with 0 ends it.
void FrmIslDefter::ModulYonlendir(QWidget *parent)
{
    while (IslRun::bekleyenDefter() != 0 && !MdlCtlForm::puQuit_bln()) {
        const int code = IslRun::bekleyenDefter();
        // Cleared before the window opens, so that the same code does not open the book again; a
        // further round needs a new code set in the meantime.
        IslRun::setBekleyenDefter(0);
        std::unique_ptr<FrmIslDefter> w;
        // 1 opens the expense book, and another non-zero code the income book.
        if (code == 1)
            w = std::make_unique<FrmIslGider>(parent);
        else
            w = std::make_unique<FrmIslGelir>(parent);
        // After a failed load() the window is not shown but still destroyed at the end of this
        // round, and the period is reset all the same.
        if (w->load())
            w->runModal();
        // The module works on the whole year again between the books.
        MdlQuxorGenel::MinMaxDate().month = 0;
        (void)MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(), true);  // it tells what failed
    }
}

#include "moc_FrmIslDefter.cpp"
