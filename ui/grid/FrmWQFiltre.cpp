/*
 * Lets the user filter a bound grid by column: build() reads the grid's columns into rows_, and
 * the table widget shows what rows_ holds. An edit in the table reaches rows_ through the
 * itemChanged handler, and refreshRow() then writes the stored state back into the cells. Menu
 * ticks and drop-down picks change rows_ directly. building_ silences the handler while code fills
 * cells, and ddSync_ does the same for the drop-down list. applyFilter() turns the entries into
 * GridFilter::Row values and hands them to the grid, so setCGridSource() has to run before the
 * dialog is of use.
 */
#include "ui/grid/FrmWQFiltre.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/ClsWQForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/clsGridEX.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kAllTicks = QStringLiteral("---Tümünü İşaretle---");
const QString kFlagOff = QStringLiteral("       Yok");

// Maps a column's data type to the kind that GridFilter::normalise() expects. 0 means the
// condition is not typed text: refreshRow() leaves such a cell read-only, and the itemChanged
// handler ignores its text.
int kindOf(const QString &type)
{
    if (type == QLatin1String("DATE")) return GridFilter::KindDate;
    if (type == QLatin1String("NUMERIC")) return GridFilter::KindNumber;
    if (type == QLatin1String("TEXT")) return GridFilter::KindText;
    return 0;
}
}  // namespace

FrmWQFiltre::FrmWQFiltre(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmWQFiltre"));
    setProperty("HelpContextID", 1000300);
    setModal(true);
    CtlForm1 = new CtlForm(this);
    CtlForm1->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Filtre")},
                              {QStringLiteral("ButtonMin"), false},
                              {QStringLiteral("ButtonMaxNorm"), false},
                              {QStringLiteral("ButtonMenu"), false},
                              {QStringLiteral("SBarVisible"), false},
                              {QStringLiteral("Sizable"), true},
                              {QStringLiteral("PressEscToFormClose"), true}});
    content_ = new QWidget(this);
    auto *outer = new QVBoxLayout(content_);
    outer->setContentsMargins(3, 3, 3, 3);
    table_ = new QTableWidget(0, 3, this);
    table_->setHorizontalHeaderLabels({QString(), QStringLiteral("Alan Adı"), QStringLiteral("Koşul")});
    table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    outer->addWidget(table_, 1);
    auto *buttons = new QHBoxLayout;
    markedOnly_ = new QPushButton(QStringLiteral("Sadece Seçili Alanları &Göster"), this);
    markedOnly_->setCheckable(true);
    cancel_ = new QPushButton(QStringLiteral("Filtreyi İ&ptal Et"), this);
    apply_ = new QPushButton(QStringLiteral("&Uygula"), this);
    buttons->addWidget(markedOnly_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    outer->addLayout(buttons);
    // The buttons stay disabled until build() finds at least one filterable column.
    // writeBackMarks() also reads this state.
    for (QPushButton *b : {markedOnly_, cancel_, apply_})
        b->setEnabled(false);
    connect(apply_, &QPushButton::clicked, this, &FrmWQFiltre::applyFilter);
    connect(cancel_, &QPushButton::clicked, this, &FrmWQFiltre::cancelFilter);
    connect(markedOnly_, &QPushButton::toggled, this, &FrmWQFiltre::setMarkedOnly);
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        // Code that fills cells sets building_; without this test each programmatic setText()
        // would be taken for user input and enter refreshRow() again.
        if (building_)
            return;
        const int r = it->row();
        if (r < 0 || r >= rows_.size())
            return;
        if (it->column() == 0) {
            rows_[r].row.used = it->checkState() == Qt::Checked;
        } else if (it->column() == 2) {
            Entry &e = rows_[r];
            if (e.row.dataType == QLatin1String("BOOLEAN")) {
                e.row.condition = it->checkState() == Qt::Checked ? QStringLiteral(" Var") : QStringLiteral(" Yok");
            } else if (kindOf(e.row.dataType) != 0) {
                QString t = it->text();
                // Refused characters go before normalising, so a typed 50% reaches normalise() as
                // 50.
                for (const QChar ch : illegalChars())
                    t.remove(ch);
                e.row.condition = GridFilter::normalise(t, kindOf(e.row.dataType));
            }
        }
        // Shows the stored form instead of the raw input, and adapts flags and font when the mark
        // has just changed.
        refreshRow(r);
        apply_->setEnabled(true);
    });
    companion_ = new ClsWQForm(this);
    companion_->init(CtlForm1, QStringLiteral("Araçlar\\Filtre"));
    // The content widget is not in a layout of the dialog; it follows the frame area that CtlForm1
    // reports, so it has to be placed again on each Resize.
    connect(CtlForm1, &CtlForm::Resize, this, [this] {
        content_->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());
    });
    connect(CtlForm1, &CtlForm::CloseClick, this, &FrmWQFiltre::reject);
    resize(540, 360);
    // First placement, made directly so that it does not depend on a Resize signal having arrived.
    content_->setGeometry(CtlForm1->FrameLeft(), CtlForm1->FrameTop(), CtlForm1->FrameWidth(), CtlForm1->FrameHeight());

    // The list is a child of the table, so it floats over the cells and openDropDown() can
    // position it in table coordinates.
    ddown_ = new QListWidget(table_);
    ddown_->setObjectName(QStringLiteral("GridDDown"));
    ddown_->setSelectionMode(QAbstractItemView::MultiSelection);
    ddown_->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    ddown_->hide();
    ddown_->installEventFilter(this);
    connect(ddown_, &QListWidget::itemSelectionChanged, this, &FrmWQFiltre::dropDownSelectionChanged);
    // Value-list conditions are ticked in a list under the cell.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        // Drop-down columns are handled first because they fill listValues too and would otherwise
        // pass the value-list test below, although their ticks list is empty.
        if (c == 2 && r >= 0 && r < rows_.size() && rows_[r].dropDown) {
            openDropDown(r);
            return;
        }
        if (c != 2 || r < 0 || r >= rows_.size() || !rows_[r].row.used || rows_[r].listValues.isEmpty())
            return;
        QMenu menu(this);
        QAction *all = menu.addAction(kAllTicks);
        all->setCheckable(true);
        // The top entry is ticked only when no single entry is unticked.
        all->setChecked(!rows_[r].ticks.contains(false));
        QList<QAction *> acts;
        for (int i = 0; i < rows_[r].listTexts.size(); ++i) {
            QAction *a = menu.addAction(rows_[r].listTexts.at(i));
            a->setCheckable(true);
            a->setChecked(rows_[r].ticks.at(i));
            acts << a;
        }
        // exec() blocks until the menu closes. A checkable action has already toggled by then, so
        // chosen->isChecked() is the new state. One entry changes per opening.
        if (QAction *chosen = menu.exec(table_->viewport()->mapToGlobal(table_->visualItemRect(table_->item(r, 2)).bottomLeft()))) {
            if (chosen == all) {
                tickAll(r, chosen->isChecked());
            } else {
                QVariantList v;
                // Rebuilds the full set: the chosen entry counts with its new state, the others
                // with their stored tick. With A and B ticked and C chosen, v becomes A, B, C;
                // choosing A instead leaves only B.
                for (int i = 0; i < acts.size(); ++i)
                    if (acts.at(i) == chosen ? chosen->isChecked() : rows_[r].ticks.at(i))
                        v << rows_[r].listValues.at(i);
                setListTicks(r, v);
            }
        }
    });
}

// Needed besides closeEvent() because the dialog can end through reject(). Writing twice does no
// harm, as the same flags are stored again. The bound grid must still exist at this point; the
// child widgets do, since Qt deletes them only after this body.
FrmWQFiltre::~FrmWQFiltre()
{
    writeBackMarks();  // the next filter on this grid starts with the same fields
}

QString FrmWQFiltre::illegalChars()
{
    return QStringLiteral("%?~!^'\"");
}

// Registers a handler that runs the dialog modally on the stack. The grid is bound before exec(),
// so the rows are there when the window appears, and the destructor at the end of the handler
// stores the marks. A request whose grid is not a clsGridEX is ignored.
void FrmWQFiltre::registerTool()
{
    MdlWQForm::registerTool(QStringLiteral("Filtre"), [](const MdlWQForm::ToolRequest &r) {
        auto *grid = qobject_cast<clsGridEX *>(r.grid);
        if (!grid)
            return;
        FrmWQFiltre dlg(grid->gridObject() ? grid->gridObject()->window() : nullptr);
        dlg.setCGridSource(grid);
        dlg.exec();
    });
}

// Keeps a plain pointer without taking ownership. Passing null empties the table and disables the
// buttons.
void FrmWQFiltre::setCGridSource(clsGridEX *grid)
{
    source_ = grid;
    build();
}

// Rebuilds rows_ and the table from the grid's present columns. Conditions entered earlier are
// lost, while the marks come from the column flags. Table row r always belongs to rows_[r], so
// both are cleared and filled together.
void FrmWQFiltre::build()
{
    QX_TRACE("FrmWQFiltre", "build");
    building_ = true;
    rows_.clear();
    table_->setRowCount(0);
    if (source_ && source_->isConnectionOpen() && source_->columns()) {
        const GridFilter::AliasMap map = GridFilter::AliasMap::fromSql(source_->Tag());
        const GridColumns &cols = *source_->columns();
        // Grid columns count from 1, table rows from 0, and skipped columns leave no gap in the
        // table; colIndex is therefore kept as the way back to the column.
        for (int i = 1; i <= cols.count(); ++i) {
            if (!source_->colIsFilter(i))
                continue;
            const GridColumn *c = cols.item(i);
            Entry e;
            e.row.colIndex = i;
            e.row.used = source_->colIsFilterCheck(i);
            e.row.table = GridFilter::columnQualifier(*source_, map, i);
            e.row.field = GridFilter::columnFieldName(*source_, i);
            e.row.dataType = GridFilter::columnDataType(*source_, i);
            e.row.hasDataField = !c->dataField().isEmpty();
            // A column without a data field describes itself in its header tooltip, and the table
            // named there replaces the qualifier found above.
            if (!e.row.hasDataField) {
                e.row.descriptor = GridFilter::Descriptor::parse(c->headerToolTip());
                e.row.table = GridFilter::bracketName(e.row.descriptor.table);
            }
            if (c->caption().contains(QLatin1Char('['))) {
                e.caption = c->caption();
            } else {
                // Shortens the table name to the part after its first underscore: [tbl_Cari]
                // becomes TBL_CARI and then CARI. Without an underscore indexOf() gives -1, so
                // mid(0) keeps the whole name.
                QString q = e.row.table.toUpper();
                q.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
                q = q.mid(q.indexOf(QLatin1Char('_')) + 1);
                e.caption = GridFilter::bracketName(q) + QLatin1Char(' ') + c->caption().trimmed();
            }
            if (e.row.dataType == QLatin1String("BOOLEAN")) {
                e.row.condition = kFlagOff;
            } else if (e.row.dataType.startsWith(QLatin1String("VALUELIST_"))) {
                // A value list starts with everything ticked. The three lists run in parallel:
                // index i means the same entry in each of them.
                for (const GridValueListItem &it : c->valueList().items()) {
                    e.listValues << it.value;
                    e.listTexts << it.text.trimmed();
                    e.ticks << true;
                }
            } else if (e.row.dataType.startsWith(QLatin1String("DROPDOWN_"))) {
                // The drop-down's rows: the stored value and the text the cell shows.
                e.dropDown = true;
                // No ticks are added here; a drop-down keeps its choice in picks, which starts
                // empty.
                for (const GridValueListItem &it : c->valueList().items()) {
                    e.listValues << it.value;
                    e.listTexts << it.text.trimmed();
                }
            }
            rows_.append(e);
        }
    }
    table_->setRowCount(int(rows_.size()));
    // All three items of a row must exist before refreshRow(), which uses them without a null
    // test.
    for (int r = 0; r < rows_.size(); ++r) {
        auto *chk = new QTableWidgetItem;
        chk->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        table_->setItem(r, 0, chk);
        auto *cap = new QTableWidgetItem(rows_[r].caption);
        cap->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table_->setItem(r, 1, cap);
        table_->setItem(r, 2, new QTableWidgetItem);
        refreshRow(r);
    }
    table_->resizeColumnToContents(0);
    table_->resizeColumnToContents(1);
    const bool any = !rows_.isEmpty();
    for (QPushButton *b : {markedOnly_, cancel_, apply_})
        b->setEnabled(any);
    building_ = false;
}

// Derives the text of the condition cell from the entry. The drop-down test has to come first:
// such an entry has listValues but no ticks, so the value-list loop would read past the end of
// ticks. Picks appear in the order they were made, ticks in list order.
QString FrmWQFiltre::conditionText(const Entry &e) const
{
    if (e.dropDown) {
        QStringList t;
        for (int i : e.picks)
            t << e.listTexts.at(i);
        return t.join(QStringLiteral(" , "));
    }
    if (!e.listValues.isEmpty()) {
        QStringList t;
        for (int i = 0; i < e.listTexts.size(); ++i)
            if (e.ticks.at(i))
                t << e.listTexts.at(i);
        return t.join(QStringLiteral(" , "));
    }
    return e.row.condition;
}

// Brings the cells of one row in line with its entry: mark, text, edit flags and font. Each step
// here would fire itemChanged, hence building_. The former value is put back at the end, not
// false, because build() calls this in its own loop and must stay silent afterwards.
void FrmWQFiltre::refreshRow(int r)
{
    const bool keep = building_;
    building_ = true;
    const Entry &e = rows_.at(r);
    table_->item(r, 0)->setCheckState(e.row.used ? Qt::Checked : Qt::Unchecked);
    QTableWidgetItem *cond = table_->item(r, 2);
    cond->setText(conditionText(e));
    // A condition is edited only on a marked row.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (e.row.used) {
        if (e.row.dataType == QLatin1String("BOOLEAN"))
            f |= Qt::ItemIsUserCheckable;
        else if (kindOf(e.row.dataType) != 0)
            f |= Qt::ItemIsEditable;
    }
    cond->setFlags(f);
    // trimmed() lets the padded start value and the " Yok" stored by the handler both show as
    // unticked.
    if (e.row.dataType == QLatin1String("BOOLEAN"))
        cond->setCheckState(e.row.condition.trimmed() == QLatin1String("Var") ? Qt::Checked : Qt::Unchecked);
    QFont font = table_->font();
    font.setBold(e.row.used);  // the style of a marked row
    for (int c = 0; c < 3; ++c)
        table_->item(r, c)->setFont(font);
    building_ = keep;
}

// Finds the table row of a grid column by its key, or -1 when that column is not offered for
// filtering. With no grid bound rows_ is empty, so source_ is not touched.
int FrmWQFiltre::rowOf(const QString &columnKey) const
{
    for (int r = 0; r < rows_.size(); ++r)
        if (source_->columnKey(rows_.at(r).row.colIndex) == columnKey)
            return r;
    return -1;
}

// Changes only the check box; the itemChanged handler then updates rows_ and the look of the row,
// just as for a click. The row must exist.
void FrmWQFiltre::setMarked(int r, bool on)
{
    table_->item(r, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool FrmWQFiltre::isMarked(int r) const
{
    return rows_.at(r).row.used;
}

// Goes through the cell, so the text passes the same character removal and normalising as typed
// input.
void FrmWQFiltre::setCondition(int r, const QString &typed)
{
    if (!(table_->item(r, 2)->flags() & Qt::ItemIsEditable))
        return;  // an unmarked row's condition cannot be edited
    table_->item(r, 2)->setText(typed);
}

QString FrmWQFiltre::condition(int r) const
{
    return table_->item(r, 2)->text();
}

// refreshRow() makes the cell checkable only on a marked BOOLEAN row, so the call has no effect on
// other rows.
void FrmWQFiltre::setFlag(int r, bool var)
{
    if (table_->item(r, 2)->flags() & Qt::ItemIsUserCheckable)
        table_->item(r, 2)->setCheckState(var ? Qt::Checked : Qt::Unchecked);
}

// Ticks the entries whose values are given and clears the others; values not in the list are
// ignored. It is meant for value-list rows, where ticks is as long as listValues. For a list A, B,
// C, the value B gives the text "B", and an empty set falls back to A.
void FrmWQFiltre::setListTicks(int r, const QVariantList &values)
{
    Entry &e = rows_[r];
    bool any = false;
    for (int i = 0; i < e.listValues.size(); ++i) {
        e.ticks[i] = values.contains(e.listValues.at(i));
        any = any || e.ticks[i];
    }
    if (!any && !e.ticks.isEmpty())
        e.ticks[0] = true;  // never no entry at all
    refreshRow(r);
    apply_->setEnabled(true);
}

void FrmWQFiltre::tickAll(int r, bool on)
{
    Entry &e = rows_[r];
    for (int i = 0; i < e.ticks.size(); ++i)
        e.ticks[i] = on;
    // Clearing everything still leaves the first entry ticked, the same rule as in setListTicks().
    if (!on && !e.ticks.isEmpty())
        e.ticks[0] = true;
    refreshRow(r);
    apply_->setEnabled(true);
}

QVariantList FrmWQFiltre::listTicks(int r) const
{
    QVariantList v;
    for (int i = 0; i < rows_.at(r).ticks.size(); ++i)
        if (rows_.at(r).ticks.at(i))
            v << rows_.at(r).listValues.at(i);
    return v;
}

// Returns a copy of the row with the current choice filled in; the stored entry stays as it is.
// allPicked is worked out only for value lists: with three entries all ticked it is true, with two
// ticked it is false and picked holds two values.
GridFilter::Row FrmWQFiltre::filterRow(int r) const
{
    GridFilter::Row row = rows_.at(r).row;
    if (rows_.at(r).dropDown) {
        row.picked = dropDownPicks(r);
    } else if (!rows_.at(r).listValues.isEmpty()) {
        row.picked = listTicks(r);
        row.allPicked = !rows_.at(r).ticks.contains(false);
    }
    return row;
}

QVariantList FrmWQFiltre::dropDownPicks(int r) const
{
    QVariantList v;
    for (int i : rows_.at(r).picks)
        v << rows_.at(r).listValues.at(i);
    return v;
}

// Shows the shared list under a condition cell. The picks are rebuilt from the cell's text, which
// conditionText() wrote in pick order, so that order survives closing and reopening.
bool FrmWQFiltre::openDropDown(int r)
{
    if (r < 0 || r >= rows_.size() || !rows_.at(r).dropDown || !rows_.at(r).row.used)
        return false;
    // One list widget serves all rows; closing it first refreshes the row it was last open for.
    closeDropDown();
    Entry &e = rows_[r];
    // Filling and preselecting emit selection signals, which must not be taken for picks by the
    // user.
    ddSync_ = true;
    ddown_->clear();
    ddown_->addItems(e.listTexts);
    // The rows named in the condition are picked again, each the first from the top.
    e.picks.clear();
    for (const QString &part : table_->item(r, 2)->text().split(QLatin1Char(','))) {
        const int i = int(e.listTexts.indexOf(part.trimmed()));
        if (!part.trimmed().isEmpty() && i >= 0 && !e.picks.contains(i) && e.picks.size() < kDropDownMaxPicks)
            e.picks << i;
    }
    for (int i : e.picks)
        ddown_->item(i)->setSelected(true);
    // NoUpdate moves the current row without selecting it. An empty list has no current item,
    // hence the test that follows.
    ddown_->setCurrentRow(e.picks.isEmpty() ? 0 : e.picks.first(), QItemSelectionModel::NoUpdate);
    if (QListWidgetItem *cur = ddown_->currentItem())
        ddown_->scrollToItem(cur);
    ddSync_ = false;
    ddRow_ = r;
    // Below the cell, as high as the rows need or as the table leaves room for.
    const QRect cell = table_->visualItemRect(table_->item(r, 2));
    const QPoint at = table_->viewport()->mapTo(table_, cell.bottomLeft());
    // sizeHintForRow() gives -1 for an empty list; the lower bound keeps the height calculation
    // positive.
    const int rowH = qMax(1, ddown_->sizeHintForRow(0));
    const int room = table_->height() - at.y() - cell.height();
    // Example with rows 20 high and 5 entries: 120 is wanted, a room of 90 limits it to 90, and a
    // room of 10 still gives 40, as two rows are the minimum.
    const int h = qMax(rowH * 2, qMin(room, rowH * (ddown_->count() + 1)));
    ddown_->setGeometry(at.x() + 20, at.y(), qMax(80, cell.width() - 20), h);
    ddown_->show();
    ddown_->raise();
    ddown_->setFocus();
    return true;
}

// The widget knows what is selected but not in which order, so the order is kept in picks: earlier
// picks that are still selected stay in place, and new ones are added at the end.
void FrmWQFiltre::dropDownSelectionChanged()
{
    if (ddSync_ || ddRow_ < 0)
        return;
    Entry &e = rows_[ddRow_];
    QList<int> now;
    for (int i = 0; i < ddown_->count(); ++i)
        if (ddown_->item(i)->isSelected())
            now << i;
    QList<int> picks;
    for (int i : e.picks)
        if (now.contains(i))
            picks << i;
    for (int i : now)
        if (!picks.contains(i))
            picks << i;
    ddSync_ = true;
    // With 20 rows picked, a 21st removes the oldest pick from the list and from picks. ddSync_
    // keeps that deselection from calling this method again.
    while (picks.size() > kDropDownMaxPicks)
        ddown_->item(picks.takeFirst())->setSelected(false);
    ddSync_ = false;
    e.picks = picks;
    apply_->setEnabled(true);
}

void FrmWQFiltre::closeDropDown()
{
    if (ddRow_ < 0)
        return;
    const int r = ddRow_;
    // Reset before hide(), because hiding takes the focus away and the resulting FocusOut would
    // otherwise ask for another close.
    ddRow_ = -1;
    ddown_->hide();
    refreshRow(r);
    table_->setFocus();
}

bool FrmWQFiltre::eventFilter(QObject *o, QEvent *e)
{
    if (o == ddown_ && ddRow_ >= 0) {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
                closeDropDown();
                return true;
            }
            // A typed letter moves to the first row that begins with it.
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isSpace()) {
                // Both sides are folded the same way, so upper and lower case match. Only the
                // current row moves; the picks stay.
                const QString key = qx::foldTr(t);
                for (int i = 0; i < ddown_->count(); ++i)
                    if (qx::foldTr(ddown_->item(i)->text().left(1)) == key) {
                        ddown_->setCurrentRow(i, QItemSelectionModel::NoUpdate);
                        ddown_->scrollToItem(ddown_->item(i));
                        break;
                    }
                // Swallowed even without a match, so the list's own keyboard search does not
                // react. A space is not caught and still toggles the current row.
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Queued so that the focus has settled before it is tested: if it came back to the
            // list meanwhile, the list stays open.
            QMetaObject::invokeMethod(this, [this] {
                if (ddRow_ >= 0 && !ddown_->hasFocus())
                    closeDropDown();
            }, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(o, e);
}

// Sends every row, marked or not; the used flag in each tells the grid which ones count. The
// buttons change only after the grid has accepted the filter.
void FrmWQFiltre::applyFilter()
{
    closeDropDown();
    if (!source_)
        return;
    QList<GridFilter::Row> list;
    for (int r = 0; r < rows_.size(); ++r)
        list << filterRow(r);
    if (!source_->filterApply(list))
        return;  // the grid named why; the filter stays to be applied again
    apply_->setEnabled(false);
    cancel_->setEnabled(true);
}

// Removes the filter from the grid but leaves the marks and conditions in the table, so the same
// filter can be applied again at once.
void FrmWQFiltre::cancelFilter()
{
    if (!source_)
        return;
    if (!source_->filterCancel())
        return;  // the grid named why; the filter is still in force
    cancel_->setEnabled(false);
    apply_->setEnabled(true);
}

// Rows are hidden, not removed, so table row numbers still match rows_.
void FrmWQFiltre::setMarkedOnly(bool on)
{
    for (int r = 0; r < rows_.size(); ++r)
        table_->setRowHidden(r, on && !rows_.at(r).row.used);
}

// Stores the marks in the grid's column flags, where the next build() reads them. An enabled
// markedOnly_ button shows that build() found rows.
void FrmWQFiltre::writeBackMarks()
{
    if (!source_ || !markedOnly_->isEnabled())
        return;
    for (const Entry &e : rows_)
        source_->setColIsFilterCheck(e.row.colIndex, e.row.used);
}

void FrmWQFiltre::closeEvent(QCloseEvent *e)
{
    closeDropDown();
    writeBackMarks();
    QDialog::closeEvent(e);
}

#include "moc_FrmWQFiltre.cpp"
