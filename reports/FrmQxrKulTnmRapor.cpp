/*
 * Lets a user put together a report from catalogue fields and formula fields, shows it in a grid
 * and keeps the layout in .rpr files. The field lists are views of model_: edits go back through
 * syncUsedFromGrid, the model changes, and the lists are filled again. GridYenile turns the chosen
 * fields into a query, has the model fill the work database and binds the grid through a
 * connection that adds the computed formula cells. Loading, saving and printing build on that grid
 * and the page texts. Mode 0 designs reports, mode 1 shows them without the design pane.
 */
#include "reports/FrmQxrKulTnmRapor.h"

#include "ui/forms/WindowKit.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "reports/MdlGridToFrp.h"
#include "ui/dialogs/MdlWQForm_InputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kktCaption = QStringLiteral("Kullanıcı Tanımlı Rapor");
// Stands in a computed cell whose formula failed. Such a cell holds text, which can change the
// type that fieldType below reports.
const QString kktError = QStringLiteral("#HATA");

// The window's messages mostly pass through here, so title and source stay the same. The result is
// the chosen button, which the yes/no callers compare with qx::ResYes.
int kktSay(const QString &text, int icon, int buttons = qx::MsgOk, int defaultButton = 0, int timeout = 0)
{
    qx::MessageRequest r;
    r.text = text;
    r.title = kktCaption;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    r.timeoutSeconds = timeout;
    r.source = QStringLiteral("FrmQxrKulTnmRapor");
    return qx::showMessage(r);
}

QString kktPlain(const QString &name)
{
    QString s = name.trimmed();
    // Brackets come off as a pair around the whole name: "[Alan Adı]" becomes "Alan Adı", while
    // "[Alan" stays as it is.
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
        s = s.mid(1, s.size() - 2);
    return s;
}

// Key and data field are the same text, so a column is found by the name its data has. Editing is
// off unless the caller sets another edit type on the returned column.
GridColumn *kktCol(GridControl *g, const QString &key, const QString &caption, int width, bool visible = true)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setVisible(visible);
    c->setEditType(GridCodes::EditNone);
    return c;
}

}  // namespace

// Picks the preview path in prRaporOnIzle. Without a stored value the result is 2, which goes
// through printToPdf.
int gAyarOku_OnIzlemeTip()
{
    return MdlReg::RegValue(MdlReg::RegRead, QStringLiteral("Araçlar\\Ön İzleme"), QStringLiteral("Tip"), 2).toInt();
}

// The query's rows with the cells of virtual fields computed once per run
// (their formula over the row's other values); a cell whose formula fails
// shows the error mark.
class UserReportCells : public GridRecordSet
{
public:
    // The formulas run here, so later reads of a cell cost no evaluation. The model is used during
    // construction and not kept. *failed is added to, not reset: the caller sets it to 0 before
    // binding.
    UserReportCells(std::shared_ptr<GridRecordSet> base, UserReportModel &model, int *failed) : base_(std::move(base))
    {
        const QList<ClsItemGenel> &used = model.used();
        const int rows = base_->recordCount();
        // Field f of the query is taken as used()[f], so the query must list its fields in the
        // order of the used list. The smaller of the two counts ends the loop.
        for (int f = 0; f < used.size() && f < base_->fieldCount(); ++f) {
            if (!used.at(f).Alan_Sanal())
                continue;
            QVector<QVariant> cells(rows);
            // A hidden virtual field keeps empty cells and is not evaluated, so an error in its
            // formula is not counted either.
            if (used.at(f).Alan_Visible()) {
                const QString formula = used.at(f).Alan_Formul();
                for (int r = 0; r < rows; ++r) {
                    bool bad = false;
                    // The model counts rows from 1, this loop from 0. The values handed to the
                    // formula come from base_, not from the computed cells.
                    cells[r] = model.evaluateCell(formula, r + 1, [&](int c) { return base_->value(r, c); }, &bad);
                    if (bad) {
                        cells[r] = kktError;
                        ++*failed;
                    }
                }
            }
            virtual_.insert(f, std::move(cells));
        }
    }
    int fieldCount() const override { return base_->fieldCount(); }
    QString fieldName(int f) const override { return base_->fieldName(f); }
    // A virtual field's type comes from its first filled cell. An empty cell followed by 12.5
    // gives Double; #HATA in the first row gives Text, and GridYenile then sets no number format.
    // A field without filled cells counts as Double.
    int fieldType(int f) const override
    {
        if (!virtual_.contains(f))
            return base_->fieldType(f);
        for (const QVariant &v : virtual_.value(f))
            if (v.isValid())
                return v.typeId() == QMetaType::Double ? GridDataType::Double : GridDataType::Text;
        return GridDataType::Double;
    }
    int fieldSize(int f) const override { return base_->fieldSize(f); }
    QString fieldBaseTable(int f) const override { return base_->fieldBaseTable(f); }
    int fieldIndex(const QString &name) const override { return base_->fieldIndex(name); }
    int recordCount() const override { return base_->recordCount(); }
    QVariant value(int r, int f) const override
    {
        // A hidden virtual field has an entry here too, so its cells come back empty instead of
        // showing what the query delivered.
        auto it = virtual_.constFind(f);
        return it == virtual_.constEnd() ? base_->value(r, f) : it->value(r);
    }
    // The rows are read-only: edits, additions and removals report failure and leave the base rows
    // untouched.
    bool setValue(int, int, const QVariant &) override { return false; }
    bool isDirty(int) const override { return false; }
    bool update(int) override { return false; }
    void cancelUpdate(int) override {}
    int addNew() override { return -1; }
    bool remove(int) override { return false; }
    QString source() const override { return base_->source(); }

private:
    // Held for as long as these rows live, since the plain fields are still read from it.
    std::shared_ptr<GridRecordSet> base_;
    QHash<int, QVector<QVariant>> virtual_;
};

// The report grid's connection on the work database: read-only rows with
// the virtual fields computed.
class UserReportGridConnection : public DbGridConnection
{
public:
    UserReportGridConnection(qx::DbConnectionPtr cn, UserReportModel &model, int *failed)
        : DbGridConnection(std::move(cn)), model_(model), failed_(failed)
    {
    }
    std::shared_ptr<GridRecordSet> openRecordSet(const QString &sql, bool) override
    {
        // The caller's flag is ignored and false is passed on. A null result stays null, so the
        // failure reaches the caller instead of being wrapped.
        auto rs = DbGridConnection::openRecordSet(sql, false);
        return rs ? std::make_shared<UserReportCells>(rs, model_, failed_) : nullptr;
    }
    std::shared_ptr<GridRecordSet> openRecordSet(const QString &sql, const QVariantList &params) override
    {
        auto rs = DbGridConnection::openRecordSet(sql, params);
        return rs ? std::make_shared<UserReportCells>(rs, model_, failed_) : nullptr;
    }

private:
    // This and the counter below point into the window, so the connection must not outlive the
    // window's model_ and failed_.
    UserReportModel &model_;
    int *failed_;
};

// ================================================================ the window

FrmQxrKulTnmRapor::FrmQxrKulTnmRapor(const Hooks &hooks, int mode, QWidget *parent)
    : ModuleWindow(parent, hooks.module), hooks_(hooks), mode_(mode), model_(hooks.moduleName)
{
    QX_TRACE("FrmQxrKulTnmRapor", "Form_Load");
    setObjectName(QStringLiteral("FrmQxrKulTnmRapor"));
    setWindowTitle(kktCaption);
    resize(1040, 700);
    setMinimumSize(667, 467);  // 10005 × 7005 twips
    // The callback travels with the texts, so that the page settings dialog, which gets a pointer
    // to them, can have the grid's headers and footers worked out again.
    texts_.TextIsle_Uygula = [this] { TextIsle_Uygula(); };
    // The order matters: the menus and the grid wrappers use chrome_, so makeChrome comes before
    // them. Caption and module name form the section under which the split position is stored too.
    makeChrome(kktCaption + QLatin1Char('\\') + hooks_.moduleName);
    buildMenu();
    buildPanes();
    finishChrome(QStringLiteral("Mükellef_Seçimi"));
}

FrmQxrKulTnmRapor::~FrmQxrKulTnmRapor()
{
    // The grid drops its rows, then the connection that opened them goes, and Del_RprMukFile comes
    // last, when nothing here still reads the work database. MukSecim and FormClosedBefore keep
    // the same order.
    if (gridRapor_)
        gridRapor_->setRecordSet(nullptr);
    conn_.reset();
    model_.Del_RprMukFile();
}

// The second argument of an item is the key that menuClick compares letter for letter:
// "Farklı_Kaydet" has an underscore, its caption a space. A key changed on one side alone falls
// through to the last branch there.
void FrmQxrKulTnmRapor::buildMenu()
{
    if (mode_ == 0) {
        QMenu *d = chrome_->addMenu(QStringLiteral("Dosya"));
        addItem(d, QStringLiteral("Yeni"), QStringLiteral("Yeni"));
        addItem(d, QStringLiteral("Yükle"), QStringLiteral("Yükle"));
        addItem(d, QStringLiteral("Kaydet"), QStringLiteral("Kaydet"), QKeySequence(Qt::CTRL | Qt::Key_S));
        addItem(d, QStringLiteral("Farklı_Kaydet"), QStringLiteral("Farklı Kaydet"));
        addItem(d, QStringLiteral("Sil"), QStringLiteral("Sil"));
    }
    QMenu *r = chrome_->addMenu(QStringLiteral("Rapor"));
    addItem(r, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Shown, unlike the older window: the page texts are reached only here.
    addItem(r, QStringLiteral("Ön_İzleme_Ayar"), QStringLiteral("Ön İzleme Ayar"));
    r->addSeparator();
    addItem(r, QStringLiteral("Alanlar ve Özellikler"), QStringLiteral("Alanlar ve Özellikler"));
    addItem(r, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
    if (mode_ == 1)
        addGoToMenu(QStringLiteral("Mükellef_Seçimi"));
    // The hook gets addItem as a callback, so its tool items are made in the same way as the
    // window's own.
    if (hooks_.toolMenus)
        hooks_.toolMenus(chrome_, [this](QMenu *menu, const QString &key, const QString &caption,
                                         const QKeySequence &shortcut) { addItem(menu, key, caption, shortcut); });
}

void FrmQxrKulTnmRapor::buildPanes()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    dPane1_ = new QSplitter(Qt::Vertical, this);
    dPane1_->setObjectName(QStringLiteral("DPane1"));
    lay->addWidget(dPane1_, 1);
    // DPaneGet1 has to run first: the splitter numbers its panes in the order they are created,
    // and the stretch factors in DPaneGet2 take 0 as the report and 1 as the field lists.
    DPaneGet1();
    DPaneGet2();
    // The split the user left, under the window's settings section.
    const QByteArray kept = QByteArray::fromBase64(
        MdlReg::RegValue(MdlReg::RegRead, kktCaption + QLatin1Char('\\') + hooks_.moduleName, QStringLiteral("LayoutFile2"),
                         QString())
            .toString()
            .toLatin1());
    // restoreState needs both panes in place. An empty value, as before the first closing, keeps
    // the default split.
    if (!kept.isEmpty())
        dPane1_->restoreState(kept);
}

// The pane "Rapor": the report grid.
void FrmQxrKulTnmRapor::DPaneGet1()
{
    auto *paneRapor = new QGroupBox(QStringLiteral("Rapor"), dPane1_);
    QFont bold = paneRapor->font();
    bold.setBold(true);
    paneRapor->setFont(bold);
    auto *rl = new QVBoxLayout(paneRapor);
    rl->setContentsMargins(3, 3, 3, 3);
    gridRapor_ = new GridControl(paneRapor);
    gridRapor_->setObjectName(QStringLiteral("GridEX1"));
    // Only the pane's caption is bold; the rows (and their print) are not.
    QFont plainFont = font();
    plainFont.setBold(false);
    gridRapor_->setFont(plainFont);
    gridRapor_->setDataMode(1);
    gridRapor_->setAllowEdit(false);
    gridRapor_->setMultiSelect(true);
    rl->addWidget(gridRapor_);
    gx_ = new clsGridEX(this);
    gx_->init(gridRapor_, nullptr, this);
    gx_->setFormChrome(chrome_->form());
    gx_->setIsHoldRowColPosition(true);
    // Example: the value "Kasa" with 3 rows gives "Kasa  (3 Adet) ".
    gridRapor_->setGroupCaptionHook([](int, const QString &value, int count) {
        return value + QStringLiteral("  (") + QString::number(count) + QStringLiteral(" Adet) ");
    });
    gridRapor_->setMinimumHeight(150);
}

// The pane "Alanlar": report types, available fields, report fields and the
// virtual-field buttons side by side.
void FrmQxrKulTnmRapor::DPaneGet2()
{
    ctlContDesign_ = new QWidget(dPane1_);
    ctlContDesign_->setObjectName(QStringLiteral("CtlContDesign"));
    ctlContDesign_->setMinimumHeight(190);
    ctlContDesign_->setMaximumHeight(400);
    auto *dl = new QVBoxLayout(ctlContDesign_);
    dl->setContentsMargins(0, 0, 0, 0);
    dPane2_ = new QSplitter(Qt::Horizontal, ctlContDesign_);
    dPane2_->setObjectName(QStringLiteral("DPane2"));
    dl->addWidget(dPane2_);
    dPane1_->setStretchFactor(0, 3);
    dPane1_->setStretchFactor(1, 1);

    // Shared set-up of the three field lists. The grid is the result and the wrapper comes back by
    // reference; the callers add the columns, and the rows follow later through the wrapper's ub
    // calls.
    auto listGrid = [this](QWidget *parent, const QString &name, clsGridEX *&wrapper) {
        auto *g = new GridControl(parent);
        g->setObjectName(name);
        g->setFont(font());
        g->setDataMode(99);
        g->setAllowAddNew(false);
        g->setAllowDelete(false);
        wrapper = new clsGridEX(this);
        wrapper->init(g, nullptr, this);
        wrapper->setFormChrome(chrome_->form());
        return g;
    };

    paneKok_ = new QGroupBox(QStringLiteral("Rapor Tipi"), dPane2_);
    auto *kl = new QVBoxLayout(paneKok_);
    kl->setContentsMargins(3, 3, 3, 3);
    gridKok_ = listGrid(paneKok_, QStringLiteral("GridKokTablo"), cGridKokTablo);
    kktCol(gridKok_, QStringLiteral("Rapor Tipi"), QStringLiteral("Rapor Tipi"), 2200);
    gridKok_->setAllowEdit(false);
    kl->addWidget(gridKok_);
    paneKok_->setMinimumWidth(100);

    auto *paneMevcut = new QGroupBox(QStringLiteral("Kullanılabilir Alanlar"), dPane2_);
    paneMevcut->setObjectName(QStringLiteral("CtlContMevcutalan"));
    auto *ml = new QHBoxLayout(paneMevcut);
    ml->setContentsMargins(3, 3, 3, 3);
    gridMevcut_ = listGrid(paneMevcut, QStringLiteral("GridMevcutAlan"), cGridMevcutAlan);
    kktCol(gridMevcut_, QStringLiteral("Alan Adı"), QStringLiteral("Alan Adı"), 2600);
    kktCol(gridMevcut_, QStringLiteral("Kaynak Tablo"), QStringLiteral("Kaynak Tablo"), 1500, false);
    // Hidden, but sorted as a number: as text, 10 would come before 9.
    kktCol(gridMevcut_, QStringLiteral("Sıralama"), QStringLiteral("Sıralama"), 600, false)->setSortType(GridCodes::SortNumeric);
    gridMevcut_->setAllowEdit(false);
    gridMevcut_->setMultiSelect(true);
    ml->addWidget(gridMevcut_, 1);
    auto *mb = new QVBoxLayout;
    cmdAktar_ = new QPushButton(QStringLiteral("Ekle"), paneMevcut);
    cmdAktar_->setObjectName(QStringLiteral("CmdAktar"));
    cmdGeriAl_ = new QPushButton(QStringLiteral("Geri Al"), paneMevcut);
    cmdGeriAl_->setObjectName(QStringLiteral("CmdGeriAl"));
    for (QPushButton *b : {cmdAktar_, cmdGeriAl_}) {
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        mb->addWidget(b);
    }
    ml->addLayout(mb);
    paneMevcut->setMinimumWidth(200);

    auto *paneKullan = new QGroupBox(QStringLiteral("Rapor Alanları"), dPane2_);
    auto *ul = new QVBoxLayout(paneKullan);
    ul->setContentsMargins(3, 3, 3, 3);
    gridKullan_ = listGrid(paneKullan, QStringLiteral("GridKullanAlan"), cGridKullanAlan);
    GridColumn *vis = kktCol(gridKullan_, QStringLiteral("Visible"), QString(), 330);
    vis->setColumnType(GridCodes::ColCheckBox);
    vis->setEditType(GridCodes::EditCheckBox);
    kktCol(gridKullan_, QStringLiteral("Alan Adı"), QStringLiteral("Alan Adı"), 2600)->setSelectable(false);
    // The key stays "Kullanıcı Tanımı" although the user sees "Alan Başlığı", and syncUsedFromGrid
    // reads the cell by that key. This column and the check box are the two with an editor.
    kktCol(gridKullan_, QStringLiteral("Kullanıcı Tanımı"), QStringLiteral("Alan Başlığı"), 1800)
        ->setEditType(GridCodes::EditTextBox);
    kktCol(gridKullan_, QStringLiteral("Kaynak Tablo"), QStringLiteral("Kaynak Tablo"), 1500, false);
    gridKullan_->setAllowEdit(true);
    gridKullan_->setMultiSelect(true);
    ul->addWidget(gridKullan_);
    paneKullan->setMinimumWidth(300);

    auto *paneKomut = new QGroupBox(QStringLiteral("Sanal Alan"), dPane2_);
    paneKomut->setObjectName(QStringLiteral("CtlContKomut"));
    auto *cl = new QVBoxLayout(paneKomut);
    cl->setContentsMargins(3, 3, 3, 3);
    cmdSanalEkle_ = new QPushButton(QStringLiteral("&Ekle"), paneKomut);
    cmdSanalEkle_->setObjectName(QStringLiteral("CmdSanalEkle"));
    cmdSanalGuncelle_ = new QPushButton(QStringLiteral("&Güncelle"), paneKomut);
    cmdSanalGuncelle_->setObjectName(QStringLiteral("CmdSanalGuncelle"));
    cmdSanalSil_ = new QPushButton(QStringLiteral("&Sil"), paneKomut);
    cmdSanalSil_->setObjectName(QStringLiteral("CmdSanalSil"));
    cmdUygula_ = new QPushButton(QStringLiteral("Rapor Alanlarını\n&Uygula"), paneKomut);
    cmdUygula_->setObjectName(QStringLiteral("CmdUygula"));
    cmdUygula_->setMinimumHeight(44);
    for (QPushButton *b : {cmdSanalEkle_, cmdSanalGuncelle_, cmdSanalSil_}) {
        b->setAutoDefault(false);
        cl->addWidget(b);
    }
    cl->addStretch(1);
    cmdUygula_->setAutoDefault(false);
    cl->addWidget(cmdUygula_);
    paneKomut->setMinimumWidth(100);
    paneKomut->setMaximumWidth(150);
    dPane2_->setStretchFactor(0, 1);
    dPane2_->setStretchFactor(1, 2);
    dPane2_->setStretchFactor(2, 3);
    dPane2_->setStretchFactor(3, 0);
    // At this point there is neither a current virtual field nor a pending change. The handlers
    // below switch these buttons on.
    cmdSanalGuncelle_->setEnabled(false);
    cmdSanalSil_->setEnabled(false);
    cmdUygula_->setEnabled(false);

    connect(cmdAktar_, &QPushButton::clicked, this, [this] { MoveSelectedItems(0); });
    connect(cmdGeriAl_, &QPushButton::clicked, this, [this] { MoveSelectedItems(1); });
    connect(cmdSanalEkle_, &QPushButton::clicked, this, &FrmQxrKulTnmRapor::sanalEkle);
    connect(cmdSanalGuncelle_, &QPushButton::clicked, this, &FrmQxrKulTnmRapor::sanalGuncelle);
    connect(cmdSanalSil_, &QPushButton::clicked, this, &FrmQxrKulTnmRapor::sanalSil);
    connect(cmdUygula_, &QPushButton::clicked, this, &FrmQxrKulTnmRapor::apply);
    // filling_ keeps out signals raised while a list is refilled, when grid and model do not match
    // yet.
    connect(cGridKokTablo, &clsGridEX::rowChange, this, [this](int) {
        if (!filling_)
            kokRowChange();
    });
    connect(cGridMevcutAlan, &clsGridEX::dblClickCell, this, [this] { MoveSelectedItems(0); });
    // A double-click during editing belongs to the editor. Otherwise a virtual field opens for
    // editing and a plain one goes back to the available list. The state of the Güncelle button,
    // kept by the row handler below, tells which of the two it is.
    connect(cGridKullanAlan, &clsGridEX::dblClickCell, this, [this] {
        if (gridKullan_->editMode() != 0)
            return;
        if (cmdSanalGuncelle_->isEnabled())
            sanalGuncelle();
        else
            MoveSelectedItems(1);
    });
    connect(cGridKullanAlan, &clsGridEX::rowChange, this, [this](int) {
        // sourceRowAt turns the shown position into the index of the filled row, which is also the
        // index in model_.used(). The range check covers an empty list and positions with no row
        // behind them.
        const int r = gridKullan_->sourceRowAt(gridKullan_->row());
        const bool v = r >= 0 && r < model_.used().size() && model_.used().at(r).Alan_Sanal();
        cmdSanalGuncelle_->setEnabled(v);
        cmdSanalSil_->setEnabled(v);
    });
    // The edit reaches the model at the next sync; here it just marks that the report grid is
    // behind the field list.
    connect(cGridKullanAlan, &clsGridEX::change, this, [this] {
        if (!filling_)
            setApplyEnabled(true);
    });
}

void FrmQxrKulTnmRapor::showEvent(QShowEvent *e)
{
    ModuleWindow::showEvent(e);
    // Filling waits for the first show. Hiding the window and showing it again does not load the
    // report a second time.
    if (!opened_) {
        opened_ = true;
        DosyaIslem();
    }
}

void FrmQxrKulTnmRapor::ModulAyar()
{
    if (hooks_.mainStatus && mode_ == 1)
        chrome_->form()->setSBarCaption(hooks_.mainStatus());
}

// Mode 1 has no design part. prRaporKaydet relies on this: with the apply button hidden it does
// not run apply before saving.
void FrmQxrKulTnmRapor::GenelAyarlariYap()
{
    ctlContDesign_->setVisible(mode_ == 0);
    cmdUygula_->setVisible(mode_ == 0);
}

void FrmQxrKulTnmRapor::DosyaIslem()
{
    // Once the window has been opened and the report types are filled, another call returns here,
    // so the user's choice of fields is not started anew.
    if (opened_ && !model_.reportTypes().isEmpty())
        return;
    opened_ = true;
    ModulAyar();
    GenelAyarlariYap();
    if (mode_ == 0)
        KokTabloDoldur();
    // A name set beforehand is loaded without asking; with none, the window stays on a new report.
    if (!yuklenecek_.isEmpty())
        prRaporYukle();
    DosyaBilgiYenile();
}

// ================================================================ field lists

void FrmQxrKulTnmRapor::KokTabloDoldur()
{
    filling_ = true;
    const QStringList types = model_.KokTabloDoldur();
    cGridKokTablo->ubErase();
    for (const QString &t : types)
        cGridKokTablo->ubRowAdd({t});
    cGridKokTablo->setItemCount(cGridKokTablo->ubItemCount());
    (void)cGridKokTablo->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // With exactly one report type there is nothing to choose, so the pane is hidden.
    paneKok_->setVisible(types.size() != 1);
    filling_ = false;
    if (!types.isEmpty()) {
        // Row 1 may be current already and then raise no signal, so kokRowChange is called by
        // hand. If the signal did come, the second call finds the type loaded and returns early.
        // filling_ must be off by now, or the signal would be ignored.
        gridKok_->setRow(1);
        kokRowChange();
    }
}

void FrmQxrKulTnmRapor::kokRowChange()
{
    const int r = gridKok_->sourceRowAt(gridKok_->row());
    const QString type = r >= 0 && r < model_.reportTypes().size() ? model_.reportTypes().at(r).KokTablo_Adi() : QString();
    // Choosing the loaded type again must not load its field tree a second time; keepColumns_
    // lifts this check.
    if (type == model_.reportType() && !model_.tree().isEmpty() && !keepColumns_)
        return;
    if (!model_.AgacDoldur(type)) {
        kktSay(QStringLiteral("Rapor türünün alanları okunamadı."), qx::IconCritical);
        return;
    }
    AlanlariYenile();
    // The columns on show belong to the previous type, so they are hidden until the next apply. A
    // load in progress keeps them.
    if (!keepColumns_)
        GridColumns_Gizle();
}

void FrmQxrKulTnmRapor::GridColumns_Gizle()
{
    // Grid columns count from 1. Hiding is enough, since GridYenile clears the columns and builds
    // them again.
    for (int i = 1; i <= gridRapor_->columns().count(); ++i)
        gridRapor_->columns().item(i)->setVisible(false);
}

void FrmQxrKulTnmRapor::AlanlariYenile()
{
    prListeTazele(cGridKullanAlan);
    prListeTazele(cGridMevcutAlan);
}

// States are matched by header position. prGrupDurumVer stops at the shorter of the two lists, so
// an additional header at the end keeps the state it has.
QList<bool> FrmQxrKulTnmRapor::prGrupDurumAl(GridControl *grid) const
{
    QList<bool> states;
    for (int h = 0; h < grid->groupHeaders().size(); ++h)
        states << grid->groupExpanded(h);
    return states;
}

void FrmQxrKulTnmRapor::prGrupDurumVer(GridControl *grid, const QList<bool> &states)
{
    for (int h = 0; h < grid->groupHeaders().size() && h < states.size(); ++h)
        grid->setGroupExpanded(h, states.at(h));
}

// Refills one list from the model. Filled row i is entry i of available() or used(); the index
// lookups elsewhere depend on this, so no row may be skipped here. Edits not yet synced are lost,
// which is why the methods that change the field list run syncUsedFromGrid first. filling_ is
// false afterwards, whatever it was before.
void FrmQxrKulTnmRapor::prListeTazele(clsGridEX *wrapper)
{
    filling_ = true;
    GridControl *grid = wrapper->gridObject();
    grid->setRedraw(false);
    const QList<bool> states = prGrupDurumAl(grid);
    wrapper->ubErase();
    if (wrapper == cGridMevcutAlan) {
        for (const ClsItemGenel &f : model_.available())
            wrapper->ubRowAdd({UserReportModel::bracketed(f.Alan_Adi()), UserReportModel::bracketed(f.Alan_TabloCaption()),
                               f.Alan_Siralama()});
    } else {
        for (const ClsItemGenel &f : model_.used())
            wrapper->ubRowAdd({f.Alan_Visible(), f.Alan_UnboundCaption(), f.Alan_KullaniciTanimi(), f.Alan_KaynakTablo()});
    }
    wrapper->setItemCount(wrapper->ubItemCount());
    (void)wrapper->rebindEX();  // unbound rows of its own: a failure was named by the grid
    // The grouping is added when there are first rows, and later refills find it in place. It has
    // to come before the open and closed states are restored, as they need the group headers.
    if (wrapper == cGridMevcutAlan && wrapper->ubItemCount() > 0 && gridMevcut_->groups().isEmpty())
        wrapper->groupAdd(QStringLiteral("Kaynak Tablo"));
    prGrupDurumVer(grid, states);
    grid->setRedraw(true);
    filling_ = false;
}

// Carries check marks and captions from the grid to the model. It has to run before the model
// adds, moves or removes fields, because rows and entries are paired by index.
void FrmQxrKulTnmRapor::syncUsedFromGrid()
{
    (void)gridKullan_->commitCurrentRow();  // a refused row was named; the fields take the rows the grid holds
    QList<ClsItemGenel> &used = model_.used();
    for (int r = 0; r < used.size() && r < cGridKullanAlan->ubItemCount(); ++r) {
        // used[0] pairs with grid row 1. The check box may hold true, -1 or another number other
        // than 0, and these count as visible; an empty cell does not.
        const QVariant v = cGridKullanAlan->ubValues(QStringLiteral("Visible"), r + 1);
        used[r].setAlan_Visible(v.toString() == QLatin1String("-1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                v.toInt() != 0);
        used[r].setAlan_KullaniciTanimi(cGridKullanAlan->ubValues(QStringLiteral("Kullanıcı Tanımı"), r + 1).toString());
    }
}

void FrmQxrKulTnmRapor::MoveSelectedItems(int direction)
{
    QX_TRACE("FrmQxrKulTnmRapor", "MoveSelectedItems");
    syncUsedFromGrid();
    GridControl *source = direction == 0 ? gridMevcut_ : gridKullan_;
    QList<int> rows;
    // Without a selection the current row counts. Positions become source rows because group
    // headers take up positions as well; one with no row behind it is skipped.
    QList<int> positions = source->selectedPositions();
    if (positions.isEmpty() && source->row() > 0)
        positions << source->row();
    for (int pos : positions) {
        const int r = source->sourceRowAt(pos);
        if (r >= 0)
            rows << r;
    }
    if (rows.isEmpty()) {
        // A press with nothing to move says so rather than nothing.
        kktSay(direction == 0 ? QStringLiteral("Eklenecek alan seçilmedi.") : QStringLiteral("Geri alınacak alan seçilmedi."),
               qx::IconInformation);
        return;
    }
    QStringList refused;
    // The model can take some rows and refuse others. Refusals are shown first; if nothing moved,
    // the lists and the apply button stay as they are.
    const int moved = model_.MoveSelectedItems(direction, rows, &refused);
    for (const QString &m : refused)
        kktSay(m, qx::IconCritical);
    if (moved == 0)
        return;
    AlanlariYenile();
    if (direction == 0 && gridKullan_->rowCount() > 0)
        gridKullan_->setRow(gridKullan_->rowCount());
    setApplyEnabled(true);
}

void FrmQxrKulTnmRapor::setApplyEnabled(bool on) { cmdUygula_->setEnabled(on); }

// ================================================================ virtual fields

bool FrmQxrKulTnmRapor::SanalAlan_Ekle(const QString &name, const QString &formula)
{
    syncUsedFromGrid();
    // A refusal by the model leaves the list untouched and reaches the caller as false.
    if (!model_.SanalAlan_Ekle(name, formula))
        return false;
    prListeTazele(cGridKullanAlan);
    gridKullan_->setRow(gridKullan_->rowCount());
    return true;
}

void FrmQxrKulTnmRapor::SanalAlan_Guncelle(QString &name, QString &formula)
{
    syncUsedFromGrid();
    if (model_.SanalAlan_Guncelle(name, formula) >= 0)
        prListeTazele(cGridKullanAlan);
}

void FrmQxrKulTnmRapor::sanalEkle()
{
    syncUsedFromGrid();
    FrmQxrSanalAlan dlg(this);
    dlg.setAlanlar(model_.used());
    // The dialog gets this window as its target, the one that offers SanalAlan_Ekle and
    // SanalAlan_Guncelle. What is left afterwards is to mark the report as changed, unless the
    // dialog was cancelled.
    dlg.setTarget(this);
    dlg.exec();
    if (!dlg.ISIptal())
        setApplyEnabled(true);
}

void FrmQxrKulTnmRapor::sanalGuncelle()
{
    syncUsedFromGrid();
    const int r = gridKullan_->sourceRowAt(gridKullan_->row());
    // used().at(r) must not be called with an index outside the list, and a plain field has no
    // formula to edit.
    if (r < 0 || r >= model_.used().size() || !model_.used().at(r).Alan_Sanal())
        return;
    FrmQxrSanalAlan dlg(this);
    dlg.setGuncelle(true);
    dlg.setAlanAdi(model_.used().at(r).Alan_Adi());
    dlg.setFormul(model_.used().at(r).Alan_Formul());
    dlg.setAlanlar(model_.used());
    dlg.setTarget(this);
    dlg.exec();
    if (!dlg.ISIptal())
        setApplyEnabled(true);
}

void FrmQxrKulTnmRapor::sanalSil()
{
    syncUsedFromGrid();
    const int r = gridKullan_->sourceRowAt(gridKullan_->row());
    if (r < 0 || r >= model_.used().size() || !model_.used().at(r).Alan_Sanal())
        return;
    // r can be used as the model's index because the list is filled in the model's order.
    model_.SanalAlan_Sil(r);
    prListeTazele(cGridKullanAlan);
    setApplyEnabled(true);
}

// ================================================================ the query and the report grid

void FrmQxrKulTnmRapor::apply()
{
    QX_TRACE("FrmQxrKulTnmRapor", "CmdUygula_Click");
    syncUsedFromGrid();
    (void)GridYenile();  // it says what failed
    // Switched off after a failed run too: the message has been shown, and the next change to a
    // field switches it on again.
    setApplyEnabled(false);
}

// Looks the field up by its bare names, so "[Yevmiye Detay]" is searched as "Yevmiye Detay". The
// result is empty for a virtual field, without a work database, and for an unknown table or
// column; GridYenile then goes by the type of the stored value.
QString FrmQxrKulTnmRapor::catalogueKind(const ClsItemGenel &f) const
{
    if (f.Alan_Sanal() || !model_.workDb())
        return QString();
    QString table = f.Alan_KaynakTablo(), name = f.Alan_Adi();
    for (QString *t : {&table, &name})
        t->remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const qx::DbTableInfo *info = model_.workDb()->tableInfo(table.trimmed());
    const int at = info ? info->columnIndex(name.trimmed()) : -1;
    return at >= 0 ? info->columns[size_t(at)].logicalType : QString();
}

// Builds the report grid anew: query, work data, columns, rows, formats, and then the groups and
// sort order of a loaded file. layout is null for a plain apply. With an empty query or a failed
// copy the result is false and the grid is left without columns.
bool FrmQxrKulTnmRapor::GridYenile(const UserReportFile *layout)
{
    WindowKit::BusyCursor wait;
    voucherDoc_ = false;
    gridRapor_->setRedraw(false);
    const QString query = model_.buildQuery();
    storedQuery_ = query;
    // Rows and connection go before prTabloKopyala runs, so that the grid does not hold the work
    // database while it is refilled.
    gridRapor_->setRecordSet(nullptr);
    conn_.reset();
    gridRapor_->columns().clear();
    gridRapor_->setGroups({});
    gridRapor_->setSortKeys({});
    // Drawing is switched off above, so an early return has to switch it on again.
    if (query.isEmpty()) {
        gridRapor_->setRedraw(true);
        return false;
    }
    QString err;
    if (!model_.prTabloKopyala(query, &err)) {
        gridRapor_->setRedraw(true);
        kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_sorguHata"), {QStringLiteral("{hata}"), QStringLiteral("\n") + err}),
               qx::IconCritical);
        return false;
    }
    const QList<ClsItemGenel> &used = model_.used();
    for (int i = 0; i < used.size(); ++i) {
        const ClsItemGenel &f = used.at(i);
        const QString caption = f.Alan_KullaniciTanimi().trimmed().isEmpty() ? kktPlain(f.Alan_Adi()) : f.Alan_KullaniciTanimi().trimmed();
        GridColumn *c = kktCol(gridRapor_, model_.columnName(i), caption, 1500, f.Alan_Visible());
        QString tag = f.Alan_Sanal() ? QStringLiteral("11000000000") : QStringLiteral("11111000000");
        // Carries the formula of a virtual field or the alias of a plain one. The search below
        // therefore finds "Yevmiye Detay.Evrak No" inside a formula as well, in any letter case;
        // voucherDoc_ is later passed to the print.
        c->setDefaultValue(f.Alan_Sanal() ? f.Alan_Formul() : f.Alan_SanalAlanAdi());
        c->setFetchData(f.Alan_Sanal());
        if (c->defaultValue().toString().contains(QLatin1String("Yevmiye Detay.Evrak No"), Qt::CaseInsensitive)) {
            voucherDoc_ = true;
            tag += QLatin1Char('1');
        }
        c->setTag(tag);
        // A virtual field is known by its name, a plain one by Alan_Key, and prRaporKaydet saves
        // the same keys. Matching by key finds a saved width even when the field order has
        // changed; a width of 0 or less leaves the default of 1500.
        c->valueList().add(QStringLiteral("ItemKey"), f.Alan_Sanal() ? f.Alan_Adi() : f.Alan_Key());
        if (layout)
            for (const UserReportColumn &lc : layout->columns)
                if (lc.key == (f.Alan_Sanal() ? f.Alan_Adi() : f.Alan_Key()) && lc.width > 0)
                    c->setWidth(lc.width);
    }
    // Carries facts about the report rather than cells: the query, the report type, and the
    // aliases of the plain fields with their column names. It must come last, because the code
    // below and the saving take column i + 1 as used()[i].
    GridColumn *info = gridRapor_->columns().add(QStringLiteral("GridBilgi"));
    info->setVisible(false);
    info->valueList().add(QStringLiteral("Tag"), query);
    info->valueList().add(QStringLiteral("Kök Tablo"), model_.reportType());
    for (int i = 0; i < used.size(); ++i)
        if (!used.at(i).Alan_Sanal())
            info->valueList().add(used.at(i).Alan_SanalAlanAdi(), model_.columnName(i));
    // The formulas run while the grid binds, so the counter has to be 0 before that call and is
    // read after it.
    failed_ = 0;
    prGridBagla(query, false);
    // Numeric columns: the user's number format and a sum in the totals.
    if (auto rs = gx_->adoRecordSet()) {
        for (int i = 0; i < used.size() && i < rs->fieldCount(); ++i) {
            // Record set fields count from 0, columns from 1. With three used fields the loop
            // reaches columns 1 to 3 and leaves GridBilgi, column 4, alone.
            GridColumn *c = gridRapor_->columns().item(i + 1);
            const int t = rs->fieldType(i);
            // A date is kept as a day number: the catalogue's kind of the
            // field tells it, not the stored value.
            if (catalogueKind(used.at(i)) == QLatin1String("DATE")) {
                c->setSortType(GridCodes::SortDate);
                c->setFormat(QStringLiteral("dd.mm.yyyy"));
                c->setGroupFormat(QStringLiteral("dd.mm.yyyy"));
                c->setTextAlignment(GridCodes::AlignCenter);
                c->setAggregateFunction(0);
            } else if (t == GridDataType::Double || t == GridDataType::Single || t == GridDataType::Currency) {
                c->setTextAlignment(GridCodes::AlignRight);
                c->setSortType(GridCodes::SortNumeric);
                c->setFormat(QStringLiteral("#,##0.00"));
                c->setGroupFormat(QStringLiteral("#,##0.00"));
                c->setTotalRowFormat(QStringLiteral("#,##0.00"));
                c->setAggregateFunction(2);
            } else if (t == GridDataType::Integer || t == GridDataType::BigInt || t == GridDataType::SmallInt) {
                c->setTextAlignment(GridCodes::AlignRight);
                c->setSortType(GridCodes::SortNumeric);
            }
        }
    }
    if (layout) {
        // Columns count from 1, so 0 can mean that the key is not in the report; a group or sort
        // key of such a field is left out. A key found third in used() gives 3.
        auto indexOf = [&](const QString &key) {
            for (int i = 0; i < used.size(); ++i)
                if ((used.at(i).Alan_Sanal() ? used.at(i).Alan_Adi() : used.at(i).Alan_Key()) == key)
                    return i + 1;
            return 0;
        };
        QList<GridControl::SortKey> groups, sorts;
        for (const auto &g : layout->groups)
            if (const int i = indexOf(g.first))
                groups.append({i, g.second});
        for (const auto &s : layout->sortKeys)
            if (const int i = indexOf(s.first))
                sorts.append({i, s.second});
        gridRapor_->setGroups(groups);
        gridRapor_->setSortKeys(sorts);
        gridRapor_->resort();
    }
    gridRapor_->setRedraw(true);
    // The grid's tag is made from storedQuery_, which has just changed, so it has to be worked out
    // again together with the page texts.
    TextIsle_Uygula();
    if (failed_ > 0)
        kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_formulHata"), {QStringLiteral("{n}"), QString::number(failed_)}),
               qx::IconExclamation);
    return true;
}

void FrmQxrKulTnmRapor::prGridBagla(const QString &query, bool holdSort)
{
    // The window owns the connection, and the grid's rows come from it. The assignment frees an
    // earlier one, so the grid must have let go of its rows before, as GridYenile sees to.
    conn_ = std::make_unique<UserReportGridConnection>(model_.workDb(), model_, &failed_);
    if (!gx_->rebindEX(conn_.get(), mdlDatabaseAdo::DBSQLPrepare(query), holdSort))
        kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_sorguHata"),
                                          {QStringLiteral("{hata}"), QStringLiteral("\n") + conn_->lastError()}),
               qx::IconCritical);
}

// ================================================================ page texts and preview

void FrmQxrKulTnmRapor::TextIsle_Orijinalleri_Tut()
{
    // Without a built report there is no GridBilgi column, and nothing happens.
    if (GridColumn *info = gridRapor_->columns().item(QStringLiteral("GridBilgi")))
        for (int i = 0; i < info->valueList().count(); ++i)
            if (info->valueList().item(i).value.toString() == QLatin1String("Tag"))
                info->valueList().item(i).text = storedQuery_;
}

void FrmQxrKulTnmRapor::TextIsle_Orijinallere_Don()
{
    // The grid carries the texts as written while they are stored.
    gridRapor_->setTag(storedQuery_);
    GridPrinterProperties &pp = gridRapor_->printerProperties();
    // texts_ counts from 1, the printer slots from 0 and in another order: text 2 goes to slot 0,
    // text 1 to slot 1, text 3 to slot 2. TextIsle_Uygula must keep the same order.
    const int pos[3] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        pp.headerTexts[i] = texts_.PrevHeader[pos[i]];
        pp.footerTexts[i] = texts_.PrevFooter[pos[i]];
    }
}

void FrmQxrKulTnmRapor::TextIsle_Uygula()
{
    // The results go to the grid, while texts_ and storedQuery_ keep the wording as written.
    // Running this again therefore starts from the originals, not from text already worked out.
    model_.TextIsle_BilgiAl();
    gridRapor_->setTag(model_.TextIsle(storedQuery_));
    GridPrinterProperties &pp = gridRapor_->printerProperties();
    const int pos[3] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        pp.headerTexts[i] = model_.TextIsle(texts_.PrevHeader[pos[i]]);
        pp.footerTexts[i] = model_.TextIsle(texts_.PrevFooter[pos[i]]);
    }
}

void FrmQxrKulTnmRapor::prRaporOnIzleAyar()
{
    // The dialog works on texts_ itself, not on a copy, and finds the TextIsle_Uygula callback
    // there.
    FrmQxrPrevAyar dlg(&texts_, hooks_.library, this);
    execDialog(&dlg);
}

long FrmQxrKulTnmRapor::printToPdf(const QString &file)
{
    TextIsle_Uygula();
    MdlGridToFrp::GridPrintSource source = MdlGridToFrp::puGridSource(gridRapor_, gx_);
    // The print gets a worked-out copy, so texts_ still holds the wording that a later save has to
    // write.
    QxrPageTexts shown;
    for (int i = 1; i <= 3; ++i) {
        shown.PrevHeader[i] = model_.TextIsle(texts_.PrevHeader[i]);
        shown.PrevFooter[i] = model_.TextIsle(texts_.PrevFooter[i]);
    }
    puApplyPageTexts(shown, source, {});
    // An empty file name selects kind 1, as from the preview menu; otherwise kind 3 is used with
    // the file. prRaporOnIzle takes a result other than 0 as an error.
    return MdlGridToFrp::puGridFastReport_lng(source, file.isEmpty() ? 1 : 3, {}, file, voucherDoc_ ? 1 : 0);
}

void FrmQxrKulTnmRapor::prRaporOnIzle()
{
    QX_TRACE("FrmQxrKulTnmRapor", "prRaporOnIzle");
    // Read at the time of the call, so a changed setting works without reopening the window.
    // Values other than 1 and 2 show nothing.
    const int kind = gAyarOku_OnIzlemeTip();
    if (kind == 1) {
        TextIsle_Uygula();
        MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), gx_);
    } else if (kind == 2 && printToPdf(QString()) != 0) {
        kktSay(QStringLiteral("Ön İzleme Hatası"), qx::IconNone, qx::MsgOk, 0, 1);
    }
}

// ================================================================ report files

QString FrmQxrKulTnmRapor::userFolder() const { return MdlQuxorGenel::reportFolder(true); }

void FrmQxrKulTnmRapor::DosyaBilgiYenile()
{
    // While designing, the status bar shows the name in brackets, "[Yeni Rapor]" for an unnamed
    // one. In mode 1 the name becomes the window's caption.
    if (mode_ == 0)
        chrome_->form()->setSBarCaption(QLatin1Char('[') + (name_.isEmpty() ? QStringLiteral("Yeni Rapor") : name_) +
                                        QLatin1Char(']'));
    else
        chrome_->form()->setCaption(name_);
}

void FrmQxrKulTnmRapor::ResetAll()
{
    if (!model_.reportTypes().isEmpty()) {
        gridKok_->setRow(1);
        // Loading the empty type first makes kokRowChange load again. If the first type was
        // already current, it would otherwise return early and the old fields would stay in the
        // new report.
        if (!model_.AgacDoldur(QString())) {
            kktSay(QStringLiteral("Rapor türünün alanları okunamadı."), qx::IconCritical);
            return;
        }
        kokRowChange();
    }
    name_.clear();
    for (int i = 1; i <= 3; ++i)
        texts_.PrevHeader[i] = texts_.PrevFooter[i] = QString();
}

void FrmQxrKulTnmRapor::prRaporYeni()
{
    WindowKit::BusyCursor wait;
    ResetAll();
    DosyaBilgiYenile();
}

bool FrmQxrKulTnmRapor::prRaporKaydet(bool saveAs)
{
    QX_TRACE("FrmQxrKulTnmRapor", "prRaporKaydet");
    // Pending changes are applied first, so that the saved query and widths fit the field list.
    if (cmdUygula_->isEnabled() && cmdUygula_->isVisible())
        apply();
    // The folder must end with a separator, since the file name is appended to it directly.
    const QString folder = mode_ == 0 || !raporDizin_.isEmpty() ? userFolder() : MdlQuxorGenel::reportFolder(false);
    if (folder.isEmpty())
        return false;
    QDir().mkpath(folder);
    QString name = name_;
    if (saveAs || name.isEmpty()) {
        for (;;) {
            bool cancelled = false;
            name = MdlWQForm::gInputBox(QStringLiteral("dosya"), QStringLiteral("Rapor dosyasının adını giriniz..."),
                                        QString(), 4, QStringLiteral("Standard"), cancelled)
                       .trimmed();
            if (cancelled)
                return false;
            // An invalid name brings its own message and the question again; the loop ends with a
            // valid name or a cancel.
            QString key;
            if (!UserReportModel::validReportName(name, &key)) {
                kktSay(MdlQuxorGenel::APP_message(key), qx::IconCritical);
                continue;
            }
            break;
        }
        // Asked for a name typed just now; saving again under the known name overwrites without a
        // question. Anything but yes ends the save.
        if (QFileInfo::exists(folder + name + QStringLiteral(".rpr")) &&
            kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_uzerineYaz")), qx::IconQuestion, qx::MsgYesNo, 1) !=
                qx::ResYes)
            return false;
    }
    WindowKit::BusyCursor wait;
    // Without columns no report has been built, so there is no layout to write.
    if (gridRapor_->columns().count() == 0) {
        kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_kayitEdilemez")), qx::IconCritical, qx::MsgOk, 0, 1);
        return false;
    }
    syncUsedFromGrid();
    for (int i = 1; i <= 3; ++i) {
        model_.header[i] = texts_.PrevHeader[i];
        model_.footer[i] = texts_.PrevFooter[i];
    }
    UserReportFile file = model_.fileContent();
    // The file gets the query the grid was last built with, not one put together now.
    file.query = storedQuery_;
    const QList<ClsItemGenel> &used = model_.used();
    // Gives the field key of a grid column, counted from 1. GridBilgi lies behind the used fields,
    // so its index gives an empty key, and a group or sort key on it is left out.
    auto keyOf = [&](int colIndex) {
        return colIndex >= 1 && colIndex <= used.size()
                   ? (used.at(colIndex - 1).Alan_Sanal() ? used.at(colIndex - 1).Alan_Adi() : used.at(colIndex - 1).Alan_Key())
                   : QString();
    };
    for (int i = 0; i < file.columns.size(); ++i)
        if (GridColumn *c = gridRapor_->columns().item(i + 1)) {
            file.columns[i].width = c->width();
            file.columns[i].visible = c->visible();
        }
    for (const GridControl::SortKey &g : gridRapor_->groups())
        if (!keyOf(g.colIndex).isEmpty())
            file.groups.append({keyOf(g.colIndex), g.order});
    for (const GridControl::SortKey &s : gridRapor_->sortKeys())
        if (!keyOf(s.colIndex).isEmpty())
            file.sortKeys.append({keyOf(s.colIndex), s.order});
    // The grid goes back to the worked-out texts right after the write, before the outcome is
    // looked at, so success and failure leave it the same.
    TextIsle_Orijinallere_Don();
    QString err;
    const bool written = UserReportModel::writeFile(folder + name + QStringLiteral(".rpr"), file, &err);
    TextIsle_Uygula();
    if (!written) {
        kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_yazilamadi"), {QStringLiteral("{hata}"), QStringLiteral("\n") + err}),
               qx::IconCritical);
        return false;
    }
    // The name changes once the file is written; a failed save under a new name keeps the old one.
    name_ = name;
    TextIsle_Uygula();
    DosyaBilgiYenile();
    return true;
}

void FrmQxrKulTnmRapor::selectReportType(const QString &type)
{
    for (int r = 1; r <= gridKok_->rowCount(); ++r)
        if (gridKok_->sourceRowAt(r) >= 0 && gridKok_->sourceRowAt(r) < model_.reportTypes().size() &&
            model_.reportTypes().at(gridKok_->sourceRowAt(r)).KokTablo_Adi() == type) {
            // Keeps the row change from starting kokRowChange, which would load the type's fields
            // over those the file has just brought.
            filling_ = true;
            gridKok_->setRow(r);
            filling_ = false;
        }
}

void FrmQxrKulTnmRapor::prRaporYukle()
{
    QX_TRACE("FrmQxrKulTnmRapor", "prRaporYukle");
    const QString folder = raporDizin_.isEmpty() ? userFolder() : raporDizin_;
    QString name = yuklenecek_;
    // Cancelling the choice leaves the present report as it is.
    if (name.isEmpty())
        name = MdlQuxorGenel::gf_str_SelectFile(folder, QStringLiteral("*.rpr"), QStringLiteral("Yüklenecek Raporu Seçiniz"));
    if (name.isEmpty())
        return;
    WindowKit::BusyCursor wait;
    const QString path = folder + name + QStringLiteral(".rpr");
    if (!QFileInfo::exists(path)) {
        qx::MessageRequest r;
        r.text = path;
        r.title = MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_dosyaYok"));
        r.icon = qx::IconCritical;
        r.timeoutSeconds = 2;
        r.source = QStringLiteral("FrmQxrKulTnmRapor");
        qx::showMessage(r);
        return;
    }
    UserReportFile file;
    if (!UserReportModel::readFile(path, &file)) {
        kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_okunamadi")), qx::IconCritical);
        return;
    }
    // Both flags cover the time while the model and the lists change, and the failure path has to
    // take them back as well.
    loading_ = true;
    keepColumns_ = true;
    QStringList missing;
    if (!model_.applyFile(file, &missing)) {
        loading_ = false;
        keepColumns_ = false;
        kktSay(QStringLiteral("Rapor türünün alanları okunamadı; rapor yüklenmedi."), qx::IconCritical);
        return;
    }
    if (mode_ == 0)
        selectReportType(model_.reportType());
    keepColumns_ = false;
    // The texts must be in place before GridYenile, which ends by working them out for the grid.
    for (int i = 1; i <= 3; ++i) {
        texts_.PrevHeader[i] = file.header[i];
        texts_.PrevFooter[i] = file.footer[i];
    }
    AlanlariYenile();
    loading_ = false;
    (void)GridYenile(&file);  // it says what failed
    // Runs after GridYenile, which makes the GridBilgi column that this writes to.
    TextIsle_Orijinalleri_Tut();
    // Fields of the file that the model could not place are named to the user; they do not stop
    // the load.
    if (!missing.isEmpty())
        kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_katalogDisi"),
                                          {QStringLiteral("{alanlar}"), QStringLiteral("\n") + missing.join(QLatin1Char('\n'))}),
               qx::IconExclamation);
    name_ = name;
    DosyaBilgiYenile();
    // GridYenile has just run for the loaded fields, so there is nothing left to apply.
    setApplyEnabled(false);
}

void FrmQxrKulTnmRapor::prRaporSil()
{
    QX_TRACE("FrmQxrKulTnmRapor", "prRaporSil");
    const QString folder = userFolder();
    const QString name = MdlQuxorGenel::gf_str_SelectFile(folder, QStringLiteral("*.rpr"), QStringLiteral("Silinecek Raporu Seçiniz"));
    if (name.isEmpty())
        return;
    if (kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_silOnay"), {QStringLiteral("{ad}"), name}),
               qx::IconExclamation, qx::MsgYesNo, 1) != qx::ResYes)
        return;
    // The name is checked before it becomes part of the path to delete. A refused name and a
    // failed removal give the same message.
    if (!UserReportModel::validReportName(name) || !QFile::remove(folder + name + QStringLiteral(".rpr"))) {
        kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_silinemedi")), qx::IconCritical);
        return;
    }
    kktSay(MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_silindi")), qx::IconInformation);
    // Deleting the open report leaves it on screen without a name, so the next save asks for one.
    if (name == name_) {
        name_.clear();
        DosyaBilgiYenile();
    }
}

// ================================================================ menu and closing

void FrmQxrKulTnmRapor::MukSecim()
{
    if (!hooks_.taxpayerSelect || !hooks_.taxpayerSelect(this))
        return;
    ModulAyar();
    (void)prRaporKaydet(false);  // it says why nothing was saved; the taxpayer change goes on
    gridRapor_->setRecordSet(nullptr);
    conn_.reset();
    model_.Del_RprMukFile();
    // The same report is loaded again for the new taxpayer. Handing on the name spares the user
    // the file choice; an unnamed report does lead to it.
    yuklenecek_ = name_;
    prRaporYukle();
}

void FrmQxrKulTnmRapor::menuClick(const QString &key)
{
    if (key == QLatin1String("Yeni"))
        prRaporYeni();
    else if (key == QStringLiteral("Yükle")) {
        // Cleared so that the menu asks for a file, as the name of an earlier load may still be
        // there.
        yuklenecek_.clear();
        prRaporYukle();
    } else if (key == QLatin1String("Kaydet"))
        (void)prRaporKaydet(false);  // it says why nothing was saved
    else if (key == QStringLiteral("Farklı_Kaydet"))
        (void)prRaporKaydet(true);
    else if (key == QLatin1String("Sil"))
        prRaporSil();
    else if (key == QStringLiteral("Ön İzleme"))
        prRaporOnIzle();
    else if (key == QStringLiteral("Ön_İzleme_Ayar"))
        prRaporOnIzleAyar();
    else if (key == QStringLiteral("Mükellef_Seçimi"))
        MukSecim();
    else if (key.startsWith(QLatin1String("MDL_"))) {
        // The window closes when the hook reports success; otherwise it stays open as it is.
        if (hooks_.moduleSwitch && hooks_.moduleSwitch(this, key))
            FormClosed(0);
    } else
        MdlWQForm::gAracAl(key, gx_, true);
}

void FrmQxrKulTnmRapor::FormClosedBefore()
{
    gridRapor_->setRecordSet(nullptr);
    conn_.reset();
    model_.Del_RprMukFile();
    if (mode_ == 0) {
        if (hooks_.refreshMainList)
            hooks_.refreshMainList();
    } else if (!name_.isEmpty()) {
        // A value here makes prRaporKaydet choose the user's folder, so a named mode 1 report is
        // saved there on closing.
        raporDizin_ = userFolder();
        (void)prRaporKaydet(false);  // it says why nothing was saved
    }
}

void FrmQxrKulTnmRapor::closing()
{
    // The split state is raw bytes, so it is stored as Base64 text; buildPanes reads it back from
    // the same section and key.
    MdlReg::RegValue(MdlReg::RegWrite, kktCaption + QLatin1Char('\\') + hooks_.moduleName, QStringLiteral("LayoutFile2"),
                     QString::fromLatin1(dPane1_->saveState().toBase64()));
    FormClosedBefore();
}

#include "moc_FrmQxrKulTnmRapor.cpp"
