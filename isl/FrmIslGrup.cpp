/*
 * Shows the book groups of the taxpayer-year database in one modal grid, whose columns and
 * permitted edits depend on the mode. ac() picks the end date, load() builds the menus and the
 * grid and takes the connection, then one FormLoad_ method binds the rows: modes 1 to 3 to
 * ISL_Grup itself, mode 4 to a work database made for the report. OnIzle() prints either that grid
 * or the book rows of the current group through a hidden second grid. closing() takes the report's
 * work database away again, and the destructor calls it too, so a report that failed halfway is
 * cleared as well.
 */
#include "isl/FrmIslGrup.h"

#include "isl/IslRapor.h"
#include "isl/IslRun.h"
#include "isl/core/IslGrup.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/forms/WindowKit.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

namespace {

// Each name serves as column key, data field and caption, so it must be spelt as the field of
// ISL_Grup. columns() adds the whole list in this order and hides what a mode does not show; RowId
// and Silinebilir stay readable by key that way.
const char *const kGroupColumns[] = {"RowId", "Grup Adı", "Gelir", "Gider", "Sütun1", "Sütun2", "Kdv Kontrol",
                                     "Kdv Oran1", "Kdv Oran2", "Dönem Başı Sütun1", "Dönem Başı Sütun2",
                                     "Dönem Sonu 1 Sütun1", "Dönem Sonu 1 Sütun2", "Dönem Sonu 2 Sütun1",
                                     "Dönem Sonu 2 Sütun2", "Dönem Sonu 3 Sütun1", "Dönem Sonu 3 Sütun2",
                                     "Dönem Sonu 4 Sütun1", "Dönem Sonu 4 Sütun2", "Silinebilir"};

// Flags become check boxes in columns(). What is neither a flag, RowId nor the name gets the
// amount format, so a new yes/no field has to be entered here as well.
bool isFlag(const QString &k)
{
    return k == QStringLiteral("Gelir") || k == QStringLiteral("Gider") || k == QStringLiteral("Sütun1") ||
           k == QStringLiteral("Sütun2") || k == QStringLiteral("Kdv Kontrol") || k == QStringLiteral("Silinebilir");
}

}  // namespace

// The mode is held within 1 to 4 because load() uses mode_ - 1 as an index into four section
// names: 0 becomes 1, 7 becomes 4.
FrmIslGrup::FrmIslGrup(int mode, const QDate &sonTarih, QWidget *parent)
    : ModuleWindow(parent, IslRun::modul()), mode_(std::clamp(mode, 1, 4)), sonTarih_(sonTarih)
{
    setObjectName(QStringLiteral("FrmIslGrup"));
    setProperty("quxorModule", 2);
    resize(900, 560);
}

// Called from a destructor, closing() runs in this class's own version. If the window was closed
// before, it finds tmpPath_ empty and returns.
FrmIslGrup::~FrmIslGrup() { closing(); }

// Returns false after telling the user what failed, and ac() then does not show the window. In
// modes 1 to 3 an unreadable group list is told too, but does not stop the window from opening.
bool FrmIslGrup::load()
{
    static const char *const sections[] = {"Kayıt", "Dönembaşı", "Dönemsonu", "Raporlar"};
    // Gives each mode settings of its own: mode 2 takes the second name, so its key ends in
    // "Dönembaşı".
    const QString settings = QStringLiteral("İşletme\\Servis\\Grup\\") + QString::fromUtf8(sections[mode_ - 1]);
    setOptionsKey(settings, UserSettings);
    WindowKit::BusyCursor busy;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    makeChrome(settings);
    QMenu *islem = chrome_->addMenu(QStringLiteral("&İşlemler"));
    addItem(islem, QStringLiteral("Ön İzleme"), QStringLiteral("Ön İzleme"), QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(islem, QStringLiteral("Grup Detayları"), QStringLiteral("Grup Detayları"), QKeySequence(Qt::Key_F8));
    QMenu *araclar = chrome_->addMenu(QStringLiteral("&Araçlar"));
    addItem(araclar, QStringLiteral("Not Sayfası"), QStringLiteral("Not Sayfası"), QKeySequence(Qt::CTRL | Qt::Key_F8));
    addItem(araclar, QStringLiteral("Hesap Makinası"), QStringLiteral("Hesap Makinası"), QKeySequence(Qt::CTRL | Qt::Key_F9));
    if (mode_ != 4) {
        addItem(araclar, QStringLiteral("Filtre"), QStringLiteral("Filtre"), QKeySequence(Qt::CTRL | Qt::Key_F));
        addItem(araclar, QStringLiteral("Arama"), QStringLiteral("Arama"), QKeySequence(Qt::Key_F3));
    }
    grid_ = new GridControl(this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    lay->addWidget(grid_, 1);
    finishChrome(QString());
    cn_ = mdlQuxorDB::puCn_ado(1);
    if (!cn_ || !cn_->isOpen()) {
        qx::showMessage(QStringLiteral("Mükellef yıl dosyası açılamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    grid_->setDataMode(1);
    switch (mode_) {
    case 1: FormLoad_Kayit(); break;
    case 2: FormLoad_DBasi(); break;
    case 3: FormLoad_DSonu(); break;
    default:
        if (!FormLoad_Incele())
            return false;
    }
    // Connected after the first read, so the direct call below sets the menu item for the rows
    // already there.
    connect(grid_, &GridControl::currentCellChanged, this, [this](int, int) { detayMenusu(); });
    detayMenusu();
    grid_->setFocus();
    return true;
}

// A grid with rows but no current one still enables the item, as OnIzle() then moves to the first
// row. The row for a new group has no stored RowId to look up, so it turns the item off.
void FrmIslGrup::detayMenusu()
{
    if (QAction *a = actions_.value(QStringLiteral("Grup Detayları")))
        a->setEnabled(grid_ && (grid_->row() > 0 || grid_->itemCount() > 0) && !grid_->isNewRowPosition(grid_->row()));
}

void FrmIslGrup::OnIzle(int kind)
{
    QX_TRACE("FrmIslGrup", "OnIzle");
    if (kind == 0) {
        (void)IslRapor::gIslOnIzle(this, grid_, gx_, QStringLiteral("G R U P   D U R U M L A R I"));  // a failure was said
        return;
    }
    if (!grid_ || grid_->itemCount() == 0)
        return;
    // The RowId below is read from the current row, so a stored row has to be current first.
    if (grid_->row() <= 0 || grid_->isNewRowPosition(grid_->row()))
        grid_->setRow(1);
    const qint32 id = mdlMainLibrary::gf_lng_toLong(gx_->valueC(QStringLiteral("RowId")));
    // The name comes from ISL_Grup through cn_ in mode 4 too, where the grid itself is bound to
    // the report's work database.
    const QString name =
        ServiceDb::value(cn_, QStringLiteral("SELECT [Grup Adı] FROM [ISL_Grup] WHERE [RowId] = ?"), {id}).toString();
    // The rows in a grid of their own, grouped by book with their totals.
    GridControl g(this);
    // The grid is on the stack with the window as its parent: leaving the method destroys it and
    // Qt drops it from the window's children, so it is not deleted a second time. gx and link are
    // declared later and therefore go before it.
    g.setObjectName(QStringLiteral("GridDetay"));
    g.hide();
    g.setDataMode(1);
    const struct {
        const char *key, *caption;
        int width;
    } cols[] = {{"Tarih", "Tarih", 1100}, {"Evrak No", "Evrak No", 1100}, {"Açıklama", "Açıklama", 4500},
                {"Sutun1", "Sütun 1", 2500}, {"Sutun2", "Sütun 2", 2500}, {"Defter", "Grup", 1000}};
    for (const auto &c : cols) {
        GridColumn *col = g.columns().add(QString::fromUtf8(c.key));
        col->setDataField(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setWidth(c.width);
        // The prefix catches the two amount columns, Sutun1 and Sutun2. The date gets a sort type
        // of its own because as text 01.12.2018 would come before 02.01.2018.
        if (QString::fromUtf8(c.key).startsWith(QLatin1String("Sutun"))) {
            col->setFormat(QStringLiteral("#,##0.00"));
            col->setAggregateFunction(2);
        } else if (QString::fromUtf8(c.key) == QStringLiteral("Tarih")) {
            col->setFormat(QStringLiteral("dd.mm.yyyy"));
            col->setSortType(GridCodes::SortDate);
        }
    }
    // Hidden as a column but still needed: setGroups() below groups by its index.
    g.columns().item(QStringLiteral("Defter"))->setVisible(false);
    clsGridEX gx;
    gx.init(&g, nullptr, this);
    DbGridConnection link(cn_);
    // Limits the rows to one group, the working year and the window's end date. A failed read ends
    // here, so no preview follows the message.
    if (!gx.rebindEX(&link, IslGrup::detaySql(id, mdlQuxorDB::puYil_int(), sonTarih_))) {
        qx::showMessage(QStringLiteral("Grup detayları okunamadı.\n") + link.lastError(), windowTitle(), qx::MsgOk, qx::IconCritical);
        return;
    }
    g.setGroups({{g.columns().item(QStringLiteral("Defter"))->index(), -1}});  // "Gider Kayıtları" first
    (void)IslRapor::gIslOnIzle(this, &g, &gx, qx::upperTr(name) + QStringLiteral(" DETAY KAYITLARI"));  // a failure was said
}

// Shared by modes 1 to 3. It creates gx_ and link_ along with the columns, so the FormLoad_
// methods may touch gx_ only after calling it, and it must run once per window: a second call
// would add the columns and a wrapper again.
void FrmIslGrup::columns(const QStringList &shown)
{
    for (const char *k : kGroupColumns) {
        const QString key = QString::fromUtf8(k);
        GridColumn *c = grid_->columns().add(key);
        c->setDataField(key);
        c->setCaption(key == QStringLiteral("Grup Adı") ? QStringLiteral("Grup Adı") : key);
        c->setVisible(shown.contains(key));
        if (isFlag(key))
            c->setColumnType(GridCodes::ColCheckBox);
        else if (key != QStringLiteral("RowId") && key != QStringLiteral("Grup Adı"))
            c->setFormat(QStringLiteral("#,##0.00"));
    }
    if (GridColumn *c = grid_->columns().item(QStringLiteral("Grup Adı"))) {
        c->setWidth(2500);
        c->setMaxLength(100);
    }
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    link_ = std::make_unique<DbGridConnection>(cn_);
    // SELECT * brings the hidden fields too, which the row handlers read from the current row.
    if (!gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [ISL_Grup] ORDER BY [RowId]")))
        qx::showMessage(QStringLiteral("Gruplar okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
}

// Registration is the one mode where groups can be added, renamed or deleted. The grid writes a
// row after beforeRowCommit has let it through, while deletion is taken out of the grid's hands by
// the last handler.
void FrmIslGrup::FormLoad_Kayit()
{
    setWindowTitle(QStringLiteral("Grup Kayıt İşlemleri"));
    columns({QStringLiteral("Grup Adı"), QStringLiteral("Gelir"), QStringLiteral("Gider"), QStringLiteral("Sütun1"),
             QStringLiteral("Sütun2"), QStringLiteral("Kdv Kontrol"), QStringLiteral("Kdv Oran1"), QStringLiteral("Kdv Oran2")});
    grid_->setAllowEdit(true);
    grid_->setAllowAddNew(true);
    grid_->setAllowDelete(true);
    // A new group starts open to both books and both columns, with the VAT check off. Silinebilir
    // is not among the shown columns, so this default is what makes a group added here deletable
    // later.
    for (const auto &[k, v] : {std::pair{"Gelir", true}, std::pair{"Gider", true}, std::pair{"Sütun1", true},
                               std::pair{"Sütun2", true}, std::pair{"Kdv Kontrol", false}, std::pair{"Silinebilir", true}})
        grid_->columns().item(QString::fromUtf8(k))->setDefaultValue(v);
    for (const char *k : {"Kdv Oran1", "Kdv Oran2"})
        grid_->columns().item(QString::fromUtf8(k))->setDefaultValue(0.0);
    // "Kira " typed over "Kira" is dropped here, while "Kira 2" goes on to the row check.
    connect(grid_, &GridControl::beforeCellCommit, this, [this](int, int colIndex, const QVariant &old, QVariant *value, bool *cancel) {
        GridColumn *c = grid_->columns().item(colIndex);
        // The same name with other blanks at its ends is no change.
        if (c && c->key() == QStringLiteral("Grup Adı") && value->toString().trimmed() == old.toString().trimmed())
            *cancel = true;
    });
    // The order is fixed: name checked, name trimmed, number given, and a cancel at a step stops
    // the write. A new row has no RowId yet and is checked with 0, a stored one with its own
    // number.
    connect(grid_, &GridControl::beforeRowCommit, this, [this](bool *cancel) {
        const bool isNew = grid_->isNewRowPosition(grid_->row());
        const qint32 id = isNew ? 0 : mdlMainLibrary::gf_lng_toLong(gx_->valueC(QStringLiteral("RowId")));
        bool ok = false;
        qx::DbStatus st;
        // There are two different refusals: a false return means the check itself could not be
        // carried out and st says why, while ok left false means the name was turned down.
        if (!IslGrup::adUygun(cn_, gx_->valueC(QStringLiteral("Grup Adı")).toString(), id, &ok, &st)) {
            qx::showMessage(st.message, windowTitle(), qx::MsgOk, qx::IconCritical);
            *cancel = true;
            return;
        }
        if (!ok) {
            *cancel = true;  // an empty or repeated name, refused without a word
            return;
        }
        // The name is stored without blanks at its ends, in line with the trimmed comparison in
        // the cell handler.
        gx_->setValueC(QStringLiteral("Grup Adı"), gx_->valueC(QStringLiteral("Grup Adı")).toString().trimmed());
        if (isNew) {
            // The number is taken last, so a refused name uses none up. A stored row skips this
            // and keeps its RowId, by which the detail print and grupSil() find the group.
            const MdlQuxorGenel::RowId next = MdlQuxorGenel::glYeniRowID(5, ServiceDb::DbRef(cn_));
            if (!next.ok()) {
                qx::showMessage(next.error, windowTitle(), qx::MsgOk, qx::IconCritical);
                *cancel = true;
                return;
            }
            gx_->setValueC(QStringLiteral("RowId"), next.id);
        }
    });
    // Deletion is switched row by row: off on the new row, without a current row and where
    // Silinebilir is false, on again at a stored row whose flag is true.
    connect(grid_, &GridControl::currentCellChanged, this, [this](int, int) {
        const bool deletable = !grid_->isNewRowPosition(grid_->row()) && grid_->row() > 0 &&
                               mdlMainLibrary::gf_bln_toBoolean(gx_->valueC(QStringLiteral("Silinebilir")));
        grid_->setAllowDelete(deletable);
    });
    connect(gx_, &clsGridEX::beforeDelete, this, [this](bool *cancel) {
        *cancel = true;  // deleted here with its rows handed over, the grid reads again
        // The second question comes up only after a yes to the first, and a no to either leaves
        // the group and its rows as they are.
        const auto ask = [this](const QString &text) {
            qx::MessageRequest req;
            req.text = text;
            req.title = windowTitle();
            req.buttons = qx::MsgYesNo;
            req.icon = qx::IconExclamation;
            req.defaultButton = 1;
            req.source = objectName();
            return qx::showMessage(req) == qx::ResYes;
        };
        if (!ask(QStringLiteral("Seçili Kayıt Silinecek, Emin misiniz?")) ||
            !ask(QStringLiteral("Bu Grupta Kayıt Var ise 'Genel' Grubuna Aktarılacak. Emin misiniz ?")))
            return;
        qx::DbStatus st;
        // This deletes by RowId in the database and not in the grid, so the list has to be read
        // again after success. A failure without a message ends quietly.
        if (!IslGrup::grupSil(cn_, mdlMainLibrary::gf_lng_toLong(gx_->valueC(QStringLiteral("RowId"))), &st)) {
            if (!st.message.isEmpty())
                qx::showMessage(st.message, windowTitle(), qx::MsgOk, qx::IconCritical);
            return;
        }
        (void)gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [ISL_Grup] ORDER BY [RowId]"));  // the grid named its failure; the list stays as it was
    });
}

// The figures are entered on existing groups, so rows are neither added nor removed and the name
// is locked. The lock goes through gx_, which exists only once columns() has run.
void FrmIslGrup::FormLoad_DBasi()
{
    setWindowTitle(QStringLiteral("Dönembaşı Grup Girişleri"));
    columns({QStringLiteral("Grup Adı"), QStringLiteral("Dönem Başı Sütun1"), QStringLiteral("Dönem Başı Sütun2")});
    grid_->setAllowEdit(true);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    gx_->setColSelectable(QStringLiteral("Grup Adı"), false);
}

void FrmIslGrup::FormLoad_DSonu()
{
    setWindowTitle(QStringLiteral("Dönemsonu Grup Girişleri"));
    // The names returned for the date must match entries of kGroupColumns letter for letter,
    // because columns() walks that list and passes over a name it does not hold.
    columns(QStringList{QStringLiteral("Grup Adı")} + IslGrup::donemSonuSutunlari(sonTarih_));
    grid_->setAllowEdit(true);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    gx_->setColSelectable(QStringLiteral("Grup Adı"), false);
}

// Two connections are in play: cn_ stays on the taxpayer-year database for the detail print, tmp_
// opens the work database prepared by raporHazirla(). The path goes into a member at once, so
// closing() still finds the file when opening or reading it fails.
bool FrmIslGrup::FormLoad_Incele()
{
    setWindowTitle(QStringLiteral("Grup Raporları"));
    qx::DbStatus st;
    tmpPath_ = IslGrup::raporHazirla(cn_, sonTarih_, &st);
    if (tmpPath_.isEmpty()) {
        qx::showMessage(st.message, windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    tmp_ = qx::DbConnection::open(tmpPath_, cn_->engine(), &st);
    if (!tmp_) {
        qx::showMessage(st.message, windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    // With working year 2018 and end date 31.03.2018 this reads "01.01.2018 - 31.03.2018".
    chrome_->form()->setSBarCaption(QDate(mdlQuxorDB::puYil_int(), 1, 1).toString(QStringLiteral("dd.MM.yyyy")) +
                                    QStringLiteral(" - ") + sonTarih_.toString(QStringLiteral("dd.MM.yyyy")));
    const struct {
        const char *key, *caption;
    } cols[] = {{"Grup Adı", "Grup"},           {"SUMSutun1", "Giderler"},      {"SUMSutun2", "Mal Alışları"},
                {"SUMSutun3", "Diğer Gelirler"}, {"SUMSutun4", "Mal Satışları"}, {"Sutun5", "Fark"}};
    for (const auto &c : cols) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(c.key));
        col->setDataField(QString::fromUtf8(c.key));
        col->setCaption(QString::fromUtf8(c.caption));
        col->setWidth(QString::fromUtf8(c.key) == QStringLiteral("Grup Adı") ? 2500 : 2000);
        if (QString::fromUtf8(c.key) != QStringLiteral("Grup Adı"))
            col->setFormat(QStringLiteral("#,##0.00"));
    }
    // RowId is not shown, but OnIzle() reads it from the current row to print a group's details,
    // so it must stay bound.
    for (const char *k : {"RowId", "Toplam"}) {
        GridColumn *col = grid_->columns().add(QString::fromUtf8(k));
        col->setDataField(QString::fromUtf8(k));
        col->setVisible(false);
    }
    grid_->setAllowEdit(false);
    grid_->setAllowAddNew(false);
    grid_->setAllowDelete(false);
    gx_ = new clsGridEX(this);
    gx_->init(grid_, nullptr, this);
    link_ = std::make_unique<DbGridConnection>(tmp_);
    if (!gx_->rebindEX(link_.get(), QStringLiteral("SELECT * FROM [ISL_GrupSum] ORDER BY [RowId]"))) {
        qx::showMessage(QStringLiteral("Grup raporu okunamadı."), windowTitle(), qx::MsgOk, qx::IconCritical);
        return false;
    }
    return true;
}

// Takes things down from the reader to the file: wrapper, grid, link, connection, then the file
// itself, which should not be removed while a connection is open on it. Modes 1 to 3 have no work
// database and return at once; their grid goes with the window as its child.
void FrmIslGrup::closing()
{
    if (mode_ != 4 || tmpPath_.isEmpty())
        return;
    // The report's work database goes with the window: the grid that reads it first.
    delete gx_;
    gx_ = nullptr;
    delete grid_;
    grid_ = nullptr;
    link_.reset();
    // tmp_ is empty when the work database could not be opened; the file is then removed without a
    // close.
    if (tmp_) {
        tmp_->close();
        tmp_.reset();
    }
    if (!tmpPath_.isEmpty() && cn_) {
        (void)qx::DbConnection::remove(tmpPath_, cn_->engine());  // a left work file is only space
        tmpPath_.clear();
    }
}

// The two print items share OnIzle() and differ in its kind. A key not listed here is left to the
// base window.
void FrmIslGrup::menuClick(const QString &key)
{
    if (key == QStringLiteral("Not Sayfası") || key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Filtre") ||
        key == QStringLiteral("Arama"))
        MdlWQForm::gAracAl(key, gx_);
    else if (key == QStringLiteral("Ön İzleme") || key == QStringLiteral("Grup Detayları"))
        OnIzle(key == QStringLiteral("Ön İzleme") ? 0 : 1);
    else
        ModuleWindow::menuClick(key);
}

void FrmIslGrup::ac(int mode, QWidget *parent)
{
    const MdlQuxorGenel::MinMaxDateRecord &w = MdlQuxorGenel::MinMaxDate();
    // Without an end date in the period window the year's last day stands in: working year 2018
    // gives 31.12.2018.
    const QDate son = w.maxDate > 0 ? qx::dateOfDayNumber(w.maxDate) : QDate(mdlQuxorDB::puYil_int(), 12, 31);
    // The window lives on the stack, so its destructor runs on return whether or not load()
    // succeeded, and the report's work file is cleared in both cases.
    FrmIslGrup g(mode, son, parent);
    if (g.load())
        g.runModal();
}

#include "moc_FrmIslGrup.cpp"
