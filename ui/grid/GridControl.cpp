/*
 * Shows the rows of a data source as a table or as cards, and keeps the cursor, row editing,
 * sorting, grouping and totals over them. A record has a source row from 0, a position from 1 in
 * the shown order (order_ maps the position to the source row), and a model row that also counts
 * group headers and the new line; modelRowOf and posOfModelRow convert between the last two.
 * Column settings reach the views through ensureLayout, which rebuilds viewCols_ and the parallel
 * cache_ when something marked them dirty. An edit goes from editCell through setValue into the
 * source, and changeRow commits it when the cursor leaves the row. syncViewCurrent carries row_
 * and colView_ back to the table with moving_ set, so that the resulting signals are not taken for
 * the user's own moves.
 */
#include "ui/grid/GridControl.h"
#include "ui/grid/GridControlSupport.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtCore/QDate>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QBitmap>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QValidator>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <string>


namespace {

// The line under the rows with the sums of the summed columns, each drawn
// under its column as the table is scrolled and its columns sized.
class GridTotalRow : public QWidget
{
public:
    explicit GridTotalRow(GridControl *g) : QWidget(g), g_(g)
    {
        setObjectName(QStringLiteral("totalRow"));
        setFixedHeight(fontMetrics().height() + 8);
    }

protected:
    // Reads geometry from the table's header at paint time and stores none, which is why the
    // constructor of the grid repaints this widget on column resizing and horizontal scrolling.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        QTableView *t = g_->tableView();
        const QHeaderView *h = t->horizontalHeader();
        // Section positions count from the header's viewport, so the frame and the row header,
        // when shown, are added to get the x of the same column in this widget.
        const int left = t->frameWidth() + (t->verticalHeader()->isVisible() ? t->verticalHeader()->width() : 0);
        const auto &cache = g_->colCache();
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().color(QPalette::ButtonText));
        for (int i = 0; i < cache.size(); ++i) {
            const GridColumn *c = cache.at(i).col;
            if (c->aggregateFunction() != 2 || h->isSectionHidden(i))
                continue;
            // The text is kept 2 pixels off the left and 4 off the right of its column: a section
            // 100 wide gives a rectangle 94 wide starting at 2.
            const QRect r(left + h->sectionViewportPosition(i) + 2, 1, h->sectionSize(i) - 6, height() - 2);
            if (r.right() < left)
                continue;
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, c->totalRowPrefix() + cache.at(i).format.text(QVariant(g_->totalOf(c))));
        }
    }

private:
    GridControl *g_;
};

}  // namespace

GridControl::GridControl(QWidget *parent) : QWidget(parent), columns_(this)
{
    // A negative colour means not set; buildCache and applyPalette then use a fallback or leave
    // the property alone.
    for (auto &c : colors_)
        c = -1;
    model_ = new GridModel(this);
    delegate_ = new GridDelegate(this);
    card_ = new GridCardView(this);
    table_ = new GridTableView(this);
    // The table takes the model before the grid connects its own modelReset slot, because Qt calls
    // slots in the order of connection.
    table_->setModel(model_);
    table_->setItemDelegate(delegate_);
    // After the views' own handling of a reset, which shows every row again.
    connect(model_, &QAbstractItemModel::modelReset, this, &GridControl::applyCollapsed);
    stack_ = new QStackedWidget(this);
    stack_->addWidget(table_);
    stack_->addWidget(card_);
    groupBox_ = new GridGroupByBox(this);
    groupBox_->hide();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(groupBox_);
    lay->addWidget(stack_);
    totals_ = new GridTotalRow(this);
    totals_->hide();
    lay->addWidget(totals_);
    // The sums are worked again on the next paint after the rows change.
    const auto stale = [this] {
        totalsOk_ = false;
        if (totalRowOn_)
            totals_->update();
    };
    connect(model_, &QAbstractItemModel::modelReset, this, stale);
    connect(model_, &QAbstractItemModel::dataChanged, this, stale);
    connect(model_, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model_, &QAbstractItemModel::layoutChanged, this, stale);
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, totals_, [this] { totals_->update(); });
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, totals_, [this] { totals_->update(); });
    table_->horizontalHeader()->viewport()->installEventFilter(this);
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                const auto &cols = viewColumns();
                if (section >= 0 && section < cols.size() && !moving_) {
                    // moving_ makes a columnChanged call raised by setWidth return early, so
                    // dragging a header edge queues no new layout. It also shuts this handler out
                    // while ensureLayout sets widths from code.
                    moving_ = true;
                    cols.at(section)->setWidth(pxToTwips(size));
                    moving_ = false;
                }
            });
    setFocusProxy(table_);
}

GridControl::~GridControl()
{
    // The views go first: while QWidget tears down they still ask the model.
    // Their events stop reaching eventFilter before that: it would ask a
    // table half torn down for its viewport.
    if (table_) {
        table_->viewport()->removeEventFilter(this);
        table_->horizontalHeader()->viewport()->removeEventFilter(this);
    }
    delete stack_;
    // The table and the card view are children of the stack and the frozen view is a child of the
    // table, so all three went with it. The pointers are cleared because methods called later in
    // the teardown test them.
    stack_ = nullptr;
    table_ = nullptr;
    frozen_ = nullptr;
    card_ = nullptr;
}

// Gathers column changes: the first one queues a zero timer and the rest only set the flag, so ten
// property changes in one go cost one ensureLayout. The argument is not used and may be null. The
// totals go stale even while moving_ holds the layout back.
void GridControl::columnChanged(GridColumn *)
{
    totalsOk_ = false;
    if (moving_)
        return;
    layoutDirty_ = true;
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        ensureLayout();
    });
}

// Brings the layout up to date first. The reference is to viewCols_ itself, whose content a later
// dirty layout replaces, so indexes taken from it should not be kept across column changes.
const QVector<GridColumn *> &GridControl::viewColumns() const
{
    ensureLayout();
    return viewCols_;
}

int GridControl::viewIndexOf(const GridColumn *c) const
{
    const auto &v = viewColumns();
    for (int i = 0; i < v.size(); ++i)
        if (v.at(i) == c)
            return i;
    return -1;
}

// Works from const getters on demand, hence the const_cast for the model calls. It runs when a
// column or colour change set layoutDirty_ or when the revision of the styles differs from the one
// last built.
void GridControl::ensureLayout() const
{
    if ((!layoutDirty_ && styleRev_ == styles_.revision()) || !table_ || !card_)
        return;
    auto *self = const_cast<GridControl *>(this);
    QVector<GridColumn *> cols;
    for (int i = 1; i <= columns_.count(); ++i) {
        GridColumn *c = columns_.item(i);
        if (!c->visible())
            continue;
        // Separator columns are section titles of the card and hidden in the table.
        if (view_ == 0 && gctlTagAt(c, 6) == QLatin1Char('1'))
            continue;
        cols.append(c);
    }
    // The sort is stable, so columns with equal positions keep their order in the collection.
    std::stable_sort(cols.begin(), cols.end(), [](const GridColumn *a, const GridColumn *b) {
        return a->colPosition() < b->colPosition();
    });
    // A different set or order of columns needs a full model reset, begun before viewCols_ is
    // replaced. Changes of format, colour or width alone just refresh the cells, which spares the
    // views a rebuild.
    const bool shapeChanged = cols != viewCols_;
    if (shapeChanged)
        self->model_->beginReset();
    viewCols_ = cols;
    // Cleared before the steps below, because the reset and syncViewCurrent can lead back here
    // through displayText or viewColumns; with the flag still set that would recurse.
    layoutDirty_ = false;
    styleRev_ = styles_.revision();
    buildCache();
    if (source_)
        source_->columnsChanged();
    if (shapeChanged) {
        self->model_->endReset();
        self->syncViewCurrent();
    } else {
        self->model_->refreshAll();
    }
    self->moving_ = true;
    // Widths go to the table under moving_, otherwise sectionResized would write the rounded pixel
    // width, or the minimum of 8, back into the column's twips.
    for (int i = 0; i < viewCols_.size(); ++i)
        table_->setColumnWidth(i, qMax(8, twipsToPx(viewCols_.at(i)->width())));
    self->moving_ = false;
    if (card_)
        card_->update();
}

// Works out once per shown column what painting a cell needs. cache_ runs parallel to viewCols_,
// so an index from viewIndexOf is valid in both; only ensureLayout calls this, right after it
// replaces viewCols_.
void GridControl::buildCache() const
{
    cache_.clear();
    cache_.reserve(viewCols_.size());
    // An unset colour becomes an invalid QVariant, not a black brush.
    auto brushOf = [](long long c) { return c < 0 ? QVariant() : QVariant(QBrush(GridColors::toQColor(c))); };
    for (GridColumn *c : viewCols_) {
        ColCache cc;
        cc.col = c;
        cc.date = c->sortType() == GridCodes::SortDate || c->editType() == GridCodes::EditCalendar;
        // The date flag is not passed on for a column with a value list, whose stored values are
        // codes for the listed texts.
        cc.format = GridFormat(c->format(), cc.date && !c->hasValueList());
        cc.align = QVariant::fromValue(gctlAlign(c->textAlignment()));
        cc.check = c->columnType() == GridCodes::ColCheckBox;
        cc.replace = c->hasValueList() && (c->replaceValues() || c->editType() == GridCodes::EditDropDown);
        cc.password = gctlTagAt(c, 7) == QLatin1Char('5');
        cc.sep = gctlTagAt(c, 6) == QLatin1Char('1');
        cc.editable = c->editType() != GridCodes::EditNone && c->selectable();
        // Stops at the first listed value that has a picture, and does not run for check boxes or
        // columns that show their raw values.
        for (int i = 0; cc.replace && !cc.check && i < c->valueList().count() && !cc.pictures; ++i)
            cc.pictures = valuePictures_.contains(c->valueList().item(i).imageIndex);
        // A column whose new value is 0.0 holds amounts: a typed "18,55" is
        // read by the amount rule, not kept as text that reads as 0 later. Its
        // format says nothing: text boxes carry "Standard" too.
        const bool amounts = !cc.date && !cc.check && !c->hasValueList() && c->defaultValue().typeId() == QMetaType::Double;
        cc.numeric = c->sortType() == GridCodes::SortNumeric || c->textAlignment() == GridCodes::AlignRight || amounts;
        if (!c->cellStyle().isEmpty()) {
            if (const GridFormatStyle *s = styles_.item(c->cellStyle())) {
                cc.back = brushOf(s->backColor);
                cc.fore = brushOf(s->foreColor);
                // A style overrides only the parts it sets: a font is built if it has a name, a
                // size or a bold setting, and the column's own alignment stays unless the style
                // gives one.
                if (!s->fontName.isEmpty() || s->fontSize > 0 || s->fontBold >= 0)
                    cc.font = s->font(font());
                if (s->textAlignment >= 0)
                    cc.align = QVariant::fromValue(gctlAlign(s->textAlignment));
            }
        }
        cache_.append(cc);
    }
    // Odd and even rows fall back to the general back colour, and if that is unset too the brush
    // stays invalid. The new line has a fixed default instead.
    oddBack_ = brushOf(colors_[RowColorOdd] >= 0 ? colors_[RowColorOdd] : colors_[BackColor]);
    evenBack_ = brushOf(colors_[RowColorEven] >= 0 ? colors_[RowColorEven] : colors_[BackColor]);
    newBack_ = brushOf(colors_[BackColorInfoText] >= 0 ? colors_[BackColorInfoText] : 0xE8F4FF);
    fore_ = brushOf(colors_[ForeColor]);
}

// Positions outside the records belong to the new line: with 5 records, -1 and 6 take its colour,
// 3 the odd one and 4 the even one. Position 0 counts as even.
QVariant GridControl::rowBack(int pos) const
{
    if (pos < 0 || pos > itemCount())
        return newBack_;
    return (pos % 2) ? oddBack_ : evenBack_;
}

const GridFormatStyle *GridControl::rowStyle(int pos) const
{
    if (!rowStyleHook_ || pos < 1 || pos > itemCount())
        return nullptr;
    const QString key = rowStyleHook_(pos);
    return key.isEmpty() ? nullptr : styles_.item(key);
}

// The cell's own style wins over the row's. An empty key, or a key with no style behind it, falls
// through to rowStyle, which may return null.
const GridFormatStyle *GridControl::cellStyleAt(int pos, const GridColumn *c) const
{
    if (cellStyleHook_ && pos >= 1 && pos <= itemCount()) {
        const QString key = cellStyleHook_(pos, c);
        if (const GridFormatStyle *s = key.isEmpty() ? nullptr : styles_.item(key))
            return s;
    }
    return rowStyle(pos);
}

void GridControl::setValuePictures(const QHash<int, QImage> &pictures)
{
    valuePictures_.clear();
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        if (it.value().isNull())
            continue;
        // The theme's pictures are drawn on magenta, their see-through colour.
        QPixmap px = QPixmap::fromImage(it.value());
        px.setMask(QBitmap::fromImage(it.value().createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
        valuePictures_.insert(it.key(), px);
    }
    // The pictures flag in cache_ depends on valuePictures_, so a new set of pictures has to go
    // through a layout.
    columnChanged(nullptr);
}

QPixmap GridControl::valuePicture(int pos, const ColCache &cc) const
{
    // A value missing from the list gives image -1, and an image without an entry in
    // valuePictures_ gives a null pixmap.
    const int i = cc.col->valueList().find(value(pos, cc.col));
    const int image = i >= 0 ? cc.col->valueList().item(i).imageIndex : -1;
    return valuePictures_.value(image);
}

QFont GridControl::styleFont(const QString &style) const
{
    const GridFormatStyle *s = styles_.item(style);
    return s ? s->font(font()) : font();
}

// --- data source -------------------------------------------------------------

void GridControl::setRecordSet(std::shared_ptr<GridRecordSet> rs, bool holdSort)
{
    // The record set is kept in every data mode but bound at once only in mode 1; otherwise rebind
    // makes the source from it once that mode is on. A null record set drops the source in mode 1.
    recordSet_ = std::move(rs);
    if (dataMode_ == 1) {
        source_ = recordSet_ ? std::make_unique<RecordSetRowSource>(recordSet_) : nullptr;
        rebind(holdSort);
    }
}

void GridControl::setVirtualSource(VirtualRowCallbacks cb)
{
    source_ = std::make_unique<VirtualRowSource>(std::move(cb));
}

// In mode 99 the count is the one given to setItemCount, kept up by adding and deleting rows, and
// the source is not asked. In other modes a grid without a record set has no rows.
int GridControl::itemCount() const
{
    if (dataMode_ == 99 || !recordSet_)
        return dataMode_ == 99 ? virtualCount_ : 0;
    return source_ ? source_->rowCount() : 0;
}

void GridControl::setItemCount(int n)
{
    if (dataMode_ != 99)
        return;
    virtualCount_ = qMax(0, n);
    resetOrder();
    // The headers refer to positions in the old row set, so they go before anything converts a
    // position; resort builds new ones if there are groups.
    headers_.clear();
    groupDataChanged();
    if (!groups_.isEmpty())
        resort();  // the groups stay with the grid
    model_->resetAll();
    if (row_ > virtualCount_)
        row_ = virtualCount_;
    syncViewCurrent();
    if (card_)
        card_->update();
}

// Puts the rows back in source order: order_[p - 1] is the source row of position p, so here
// position 1 is row 0.
void GridControl::resetOrder()
{
    const int n = itemCount();
    order_.resize(n);
    for (int i = 0; i < n; ++i)
        order_[i] = i;
}

// Starts over on the current source. Display texts, a half-typed new line and the dirty flag are
// dropped without a commit, so a caller who wants pending edits stored has to commit them first.
// Groups survive in any case; sort keys survive only with holdSort.
void GridControl::rebind(bool holdSort)
{
    if (dataMode_ == 1 && recordSet_ && !source_)
        source_ = std::make_unique<RecordSetRowSource>(recordSet_);
    if (source_)
        source_->columnsChanged();
    ensureLayout();
    textOverride_.clear();
    newLine_.clear();
    rowDirty_ = false;
    resetOrder();
    headers_.clear();
    groupDataChanged();
    if (holdSort && (!sortKeys_.isEmpty() || !groups_.isEmpty())) {
        resort();
    } else {
        sortCol_ = 0;
        sortKeys_.clear();
        if (!groups_.isEmpty())
            resort();  // the groups stay with the grid
    }
    model_->resetAll();
    const int n = itemCount();
    // Set directly and not through changeRow, so this step neither commits nor emits rowChanged.
    // An empty grid has row 0.
    row_ = n > 0 ? 1 : 0;
    if (colView_ < 0 && !viewColumns().isEmpty())
        colView_ = 0;
    syncViewCurrent();
    if (card_)
        card_->update();
}

// Turns the values collected in newLine_ into a source row: add, fill in, take defaults, commit.
// An empty line counts as success, since there is nothing to write. On a refusal the source row is
// cancelled while newLine_ keeps what was typed, so the user can correct it and try again.
bool GridControl::commitNewLine()
{
    if (newLine_.isEmpty() || !source_)
        return true;
    const int r = source_->addRow();
    if (r < 0)
        return false;
    if (dataMode_ == 99)
        ++virtualCount_;
    bool whole = true;
    for (auto it = newLine_.constBegin(); it != newLine_.constEnd() && whole; ++it)
        if (GridColumn *c = columns_.item(it.key()))
            whole = source_->setValue(r, *c, it.value());
    // A bound column the line left untouched takes its default value (a
    // window's today, a follow-on figure), as a person sees it taken.
    for (int i = 1; i <= columns_.count() && whole; ++i) {
        GridColumn *c = columns_.item(i);
        if (c && !newLine_.contains(c->index()) && !c->dataField().isEmpty() && !qx::isEmptyOrNull(c->defaultValue()))
            whole = source_->setValue(r, *c, c->defaultValue());
    }
    // A value the source refuses fails the line: it is never stored without it.
    if (!whole || !source_->commitRow(r)) {
        source_->cancelRow(r);
        return false;
    }
    newLine_.clear();
    const int n = itemCount();
    // The new record goes last whatever the sort: order 2, 0, 1 becomes 2, 0, 1, 3. If the count
    // then disagrees with the source, order_ is rebuilt in source order.
    order_.append(r);
    if (order_.size() != n)
        resetOrder();
    if (!groups_.isEmpty()) {
        // The new row stays last until the next sort; its header rows follow it.
        model_->beginReset();
        buildGroupHeaders();
        model_->endReset();
        syncViewCurrent();
    } else {
        const int mr = modelRowOf(n);
        model_->rowsAdded(mr, mr);
    }
    emit rowCommitted(n);
    return true;
}

// Writes the current row without asking beforeRowCommit and without looking at rowDirty_;
// commitCurrentRow is the caller that does both. On failure lastCommitError_ holds the source's
// reason and the row stays dirty.
bool GridControl::updateRow()
{
    lastCommitError_.clear();
    if (isNewRowPosition(row_)) {
        const bool ok = commitNewLine();
        if (ok)
            rowDirty_ = false;
        else if (source_)
            lastCommitError_ = source_->lastError();
        return ok;
    }
    const int r = sourceRowAt(row_);
    // With no source row under the cursor there is nothing to write, which counts as success so
    // that the cursor is free to move on.
    if (r < 0 || !source_) {
        rowDirty_ = false;
        return true;
    }
    if (!source_->commitRow(r)) {
        lastCommitError_ = source_->lastError();
        return false;
    }
    rowDirty_ = false;
    emit rowCommitted(row_);
    return true;
}

// The gate for leaving an edited row. False means the row must be kept: a handler cancelled, the
// source refused, or the row was refused after writing. A cancel by the handler is not announced
// through rowCommitRefused.
bool GridControl::commitCurrentRow()
{
    if (!rowDirty_)
        return true;
    bool cancel = false;
    emit beforeRowCommit(&cancel);
    if (cancel)
        return false;
    // Asked before the write, because the write moves the new line: with 4 records a bottom line
    // is position 5, but once stored 5 is an ordinary record.
    const bool wasNew = isNewRowPosition(row_);
    if (!updateRow()) {
        emit rowCommitRefused(lastCommitError_);
        return false;
    }
    // Cleared before the signal and read after it, so a refusal set while the handlers run makes
    // this call fail although the source has the row. The exchange leaves the flag clear for the
    // next commit.
    writtenRowRefused_ = false;
    emit afterRowCommit(wasNew);
    if (std::exchange(writtenRowRefused_, false))
        return false;
    return true;
}

// Closes the editor first, then drops the pending values from newLine_ or from the source, and
// only then refreshes the views, so they read the restored values.
void GridControl::cancelRowEdit()
{
    (void)endCellEdit(false);  // a cancel is never refused
    if (isNewRowPosition(row_)) {
        newLine_.clear();
    } else if (source_) {
        const int r = sourceRowAt(row_);
        if (r >= 0)
            source_->cancelRow(r);
    }
    rowDirty_ = false;
    for (int i = 1; i <= columns_.count(); ++i)
        columns_.item(i)->setChanged(false);
    model_->refreshAll();
    if (card_)
        card_->update();
    emit rowEditCancelled();
}

// A shown column answers from its cached format. A hidden one has no cache entry, so its format is
// built for the call, and null gives -1.
int GridControl::columnDecimals(const GridColumn *c) const
{
    const int vi = viewIndexOf(c);
    if (vi >= 0)
        return colCache().at(vi).format.maxDecimals();
    return c ? GridFormat(c->format(), false).maxDecimals() : -1;
}

QWidget *GridControl::cellEditor() const
{
    if (view_ == 1 && card_)
        return card_->editor();
    return delegate_ ? delegate_->activeEditor() : nullptr;
}

// Returns false when a value being committed is refused and its editor stays open. With no editor
// open in the table the answer is true.
bool GridControl::endCellEdit(bool commit)
{
    if (view_ == 1 && card_)
        return card_->finishEdit(commit);
    if (!table_ || !delegate_ || !delegate_->activeEditor())
        return true;
    if (commit) {
        if (!table_->finishEdit())
            return false;
    } else {
        QWidget *ed = delegate_->activeEditor();
        // closeEditor is a protected slot of QAbstractItemView, so it is called by name; the
        // revert hint drops the typed text.
        QMetaObject::invokeMethod(table_, "closeEditor", Q_ARG(QWidget *, ed),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
    }
    table_->setFocus();
    return true;
}

// Deletes the record under the cursor after beforeRowDelete had its say. The cursor keeps its
// position, so the next record comes under it.
bool GridControl::deleteCurrent()
{
    if (!allowDelete_ || !source_)
        return false;
    const int r = sourceRowAt(row_);
    if (r < 0)
        return false;
    bool cancel = false;
    emit beforeRowDelete(row_, r, &cancel);
    // A handler may have moved the cursor or rebound the grid while it asked.
    if (cancel || !source_ || sourceRowAt(row_) != r)
        return false;
    // Taken while order_ and the counts still include the record, since the model has to be told
    // the row it had.
    const int mr = modelRowOf(row_);
    if (!source_->deleteRow(r)) {
        emit rowDeleteRefused(source_->lastError());
        return false;
    }
    if (dataMode_ == 99)
        virtualCount_ = qMax(0, virtualCount_ - 1);
    // Source rows behind the deleted one move up by one. Deleting position 2 (source row 0) from
    // order 2, 0, 3, 1 leaves 2, 3, 1, which becomes 1, 2, 0.
    order_.removeAt(row_ - 1);
    for (int &o : order_)
        if (o > r)
            --o;
    rowDirty_ = false;
    if (!headers_.isEmpty()) {
        model_->beginReset();
        buildGroupHeaders();
        model_->endReset();
    } else {
        model_->rowsRemoved(mr, mr);
    }
    // Deleting the last record moves the cursor to the new last one, or to 0 when none is left.
    const int n = itemCount();
    if (row_ > n)
        row_ = n;
    emit rowDeleted(r);
    syncViewCurrent();
    if (card_)
        card_->update();
    return true;
}

// --- settings ------------------------------------------------------------------

void GridControl::setAllowEdit(bool v)
{
    allowEdit_ = v;
    model_->refreshAll();
}

void GridControl::setAllowAddNew(bool v)
{
    if (allowAddNew_ == v)
        return;
    allowAddNew_ = v;
    // The new line is a row of the model, so showing or hiding it changes the row count and needs
    // a reset.
    model_->resetAll();
    syncViewCurrent();
}

void GridControl::setNewRowPos(int p)
{
    if (newRowPos_ == p)
        return;
    newRowPos_ = p;
    model_->resetAll();
    syncViewCurrent();
}

int GridControl::editMode() const
{
    if (view_ == 1)
        return card_ && card_->isEditing() ? 1 : 0;
    return table_->isEditing() ? 1 : 0;
}

void GridControl::setEditMode(int m)
{
    // Mode 0 commits an open editor in either view; mode 1 opens one on the current cell of the
    // view in use. Other values do nothing.
    if (m == 0) {
        // A refused value was named by the grid and stays in its editor.
        (void)table_->finishEdit();
        if (card_)
            (void)card_->finishEdit(true);
    } else if (m == 1 && view_ == 1) {
        card_->editCurrent();
    } else if (m == 1 && view_ == 0) {
        const QModelIndex ix = table_->currentIndex();
        if (ix.isValid())
            table_->edit(ix);
    }
}

void GridControl::setView(int v)
{
    if (view_ == v)
        return;
    if (!table_->finishEdit())
        return;  // the refused value stays in its editor, named by the grid
    view_ = v;
    // The list of shown columns depends on the view, because separator columns are left out of the
    // table but kept for the card, so the layout is worked out again before the switch.
    layoutDirty_ = true;
    ensureLayout();
    model_->resetAll();
    stack_->setCurrentIndex(v == 1 ? 1 : 0);
    syncViewCurrent();
    emit viewChanged(v);
}

void GridControl::setMultiSelect(bool v)
{
    multiSelect_ = v;
    table_->setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void GridControl::setFrozenColumns(int n)
{
    frozenColumns_ = qMax(0, n);
    updateFrozen();
}

void GridControl::updateFrozen()
{
    // The left columns stay in place while the rest scroll: a second view over the
    // same model and selection, laid over the left part of the table.
    if (frozenColumns_ <= 0) {
        if (frozen_)
            frozen_->hide();
        return;
    }
    if (!frozen_) {
        frozen_ = new GridTableView(this);
        // As a child of the table the frozen view moves with it, takes its geometry in the table's
        // coordinates and is deleted with it.
        frozen_->setParent(table_);
        frozen_->setModel(model_);
        // setModel has just connected the frozen view's reset handling behind applyCollapsed.
        // Connecting the slot again puts it last, otherwise the frozen view would show the
        // collapsed rows after a reset.
        disconnect(model_, &QAbstractItemModel::modelReset, this, &GridControl::applyCollapsed);
        connect(model_, &QAbstractItemModel::modelReset, this, &GridControl::applyCollapsed);
        frozen_->setItemDelegate(delegate_);
        frozen_->setSelectionModel(table_->selectionModel());
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setFrameStyle(QFrame::NoFrame);
        connect(table_->verticalScrollBar(), &QAbstractSlider::valueChanged,
                frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
        // A value set while the frozen view's range was still the old one was cut to it.
        connect(frozen_->verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] {
            if (frozen_ && frozen_->verticalScrollBar()->value() != table_->verticalScrollBar()->value())
                frozen_->verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
        });
        table_->viewport()->installEventFilter(this);
        connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateFrozen(); });
    }
    const int cols = model_->columnCount();
    int w = 0;
    for (int i = 0; i < cols; ++i) {
        // Columns past the frozen ones are hidden here, not in the table. Two frozen columns of 80
        // and 120 pixels give a view 200 wide; a number above the column count freezes them all.
        const bool keep = i < frozenColumns_;
        frozen_->setColumnHidden(i, !keep);
        if (keep) {
            frozen_->setColumnWidth(i, table_->columnWidth(i));
            w += table_->columnWidth(i);
        }
    }
    frozen_->verticalHeader()->setDefaultSectionSize(table_->verticalHeader()->defaultSectionSize());
    // Starts inside the table's frame and covers the header as well as the rows, so that both
    // views' rows lie at the same height.
    frozen_->setGeometry(table_->frameWidth(), table_->frameWidth(), w,
                         table_->viewport()->height() + table_->horizontalHeader()->height());
    frozen_->setStyleSheet(table_->styleSheet());
    frozen_->show();
    frozen_->verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
}

void GridControl::setColor(ColorRole r, long long c)
{
    colors_[r] = c;
    // The row brushes live beside cache_ and are made only in buildCache, so a colour change has
    // to make the layout dirty.
    layoutDirty_ = true;
    applyPalette();
    ensureLayout();
}

void GridControl::setGridLines(int v)
{
    gridLines_ = v;
    table_->setShowGrid(v != 0);
}

void GridControl::setGridLineStyle(int v)
{
    gridLineStyle_ = v;
    table_->setGridStyle(v == 2 ? Qt::SolidLine : Qt::DotLine);
}

void GridControl::setBorderStyle(int v)
{
    borderStyle_ = v;
    table_->setFrameShape(v == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
}

void GridControl::setCardWidth(int twips)
{
    cardWidth_ = twips;
    if (card_)
        card_->update();
}

// Writes colours both as palette and as style sheet. The sheet is built whole each time, because
// setStyleSheet replaces the earlier one; a part left out here would be lost. updateFrozen copies
// the result to the frozen view.
void GridControl::applyPalette()
{
    QPalette pal = table_->palette();
    if (colors_[BackColor] >= 0)
        pal.setColor(QPalette::Base, GridColors::toQColor(colors_[BackColor]));
    if (colors_[ForeColor] >= 0)
        pal.setColor(QPalette::Text, GridColors::toQColor(colors_[ForeColor]));
    if (const GridFormatStyle *s = styles_.item(QStringLiteral("SelectedRow"))) {
        if (s->backColor >= 0)
            pal.setColor(QPalette::Highlight, GridColors::toQColor(s->backColor));
        if (s->foreColor >= 0)
            pal.setColor(QPalette::HighlightedText, GridColors::toQColor(s->foreColor));
    }
    table_->setPalette(pal);
    QString css;
    if (const GridFormatStyle *s = styles_.item(QStringLiteral("SelectedRow"))) {
        QString sel;
        if (s->backColor >= 0)
            sel += QStringLiteral(" selection-background-color: %1;").arg(GridColors::toQColor(s->backColor).name());
        if (s->foreColor >= 0)
            sel += QStringLiteral(" selection-color: %1;").arg(GridColors::toQColor(s->foreColor).name());
        if (!sel.isEmpty())
            css += QStringLiteral("QTableView {") + sel + QStringLiteral(" }");
    }
    if (colors_[GridLinesColor] >= 0)
        css += QStringLiteral("QTableView { gridline-color: %1; }")
                   .arg(GridColors::toQColor(colors_[GridLinesColor]).name());
    if (colors_[BackColorHeader] >= 0 || colors_[ForeColorHeader] >= 0) {
        // Qt stops drawing a header section natively once it is styled, so padding and separator
        // lines are given along with the colours.
        css += QStringLiteral("QHeaderView::section { padding: 2px 4px; border: 0px; "
                              "border-right: 1px solid #b0b0b0; border-bottom: 1px solid #b0b0b0;");
        if (colors_[BackColorHeader] >= 0)
            css += QStringLiteral(" background-color: %1;").arg(GridColors::toQColor(colors_[BackColorHeader]).name());
        if (colors_[ForeColorHeader] >= 0)
            css += QStringLiteral(" color: %1;").arg(GridColors::toQColor(colors_[ForeColorHeader]).name());
        css += QStringLiteral(" }");
    }
    table_->setStyleSheet(css);
    if (card_)
        card_->update();
}

void GridControl::setRedraw(bool on)
{
    if (!table_)
        return;
    table_->setUpdatesEnabled(on);
    card_->setUpdatesEnabled(on);
}

// --- rows and cells ----------------------------------------------------------------

bool GridControl::newLineShown() const
{
    // The card has no extra model row for the new line. A position setting of 0 puts the line
    // above the records, 1 below them.
    return view_ == 0 && allowAddNew_ && (newRowPos_ == 0 || newRowPos_ == 1);
}

// Converts a position to a model row, or gives -1 if it has none. Position -1 is the new line at
// the top, itemCount() + 1 the one at the bottom, and -2 asks for the total number of model rows.
// With a top line and groups starting at records 1 and 4, position 4 is row 3 + 2 + 1 = 6.
int GridControl::modelRowOf(int pos) const
{
    const int n = itemCount();
    const int h = int(headers_.size());
    const bool line = newLineShown();
    const bool top = line && newRowPos_ == 0;
    if (pos == -2)
        return n + h + (line ? 1 : 0);
    if (pos == -1)
        return top ? 0 : -1;
    if (line && !top && pos == n + 1)
        return n + h;
    if (pos >= 1 && pos <= n)
        return pos - 1 + (h ? headersUpTo(pos) : 0) + (top ? 1 : 0);
    return -1;
}

// The inverse of modelRowOf; a group header gives 0, which is no position.
int GridControl::posOfModelRow(int r) const
{
    const int n = itemCount();
    const int h = int(headers_.size());
    const bool line = newLineShown();
    if (line && newRowPos_ == 0) {
        if (r == 0)
            return -1;
        --r;
    } else if (line && r == n + h) {
        return n + 1;
    }
    if (h == 0)
        return r + 1;
    // The last header at or above the row: k headers stand before it.
    int lo = 0, hi = h - 1, k = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (headers_.at(mid).firstRow - 1 + mid <= r) {
            k = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (k < 0)
        return r + 1;
    if (headers_.at(k).firstRow - 1 + k == r)
        return 0;  // a group header row
    // Record p below header k stands at row p + k, as headers 0 to k and p - 1 records come before
    // it. In the example of modelRowOf, row 6 less the top line is 5, header 1 stands at 4, and 5
    // - 1 gives position 4.
    return r - k;
}

// Gives 0 when there is no new line. Unlike newLineShown it does not look at the view, so the card
// too has a new-record position, though modelRowOf finds no row for it.
int GridControl::newRowPosition() const
{
    if (!allowAddNew_)
        return 0;
    return newRowPos_ == 0 ? -1 : (newRowPos_ == 1 ? itemCount() + 1 : 0);
}

bool GridControl::isNewRowPosition(int pos) const
{
    const int nr = newRowPosition();
    return nr != 0 && pos == nr;
}

int GridControl::rowTypeAt(int pos) const
{
    if (pos >= 1 && pos <= itemCount())
        return GridCodes::RowRecord;
    if (isNewRowPosition(pos))
        return GridCodes::RowNewRecord;
    return -1;
}

// Gives -1 for the new line, a group header or any position outside the records. An order_ of the
// wrong length is replaced by source order before it is read.
int GridControl::sourceRowAt(int pos) const
{
    const int n = itemCount();
    if (pos < 1 || pos > n)
        return -1;
    if (order_.size() != n)
        const_cast<GridControl *>(this)->resetOrder();
    return order_.at(pos - 1);
}

// Columns without a data field are computed when a hook is set, on the new line as well. The new
// line reads from newLine_, since the source has no row for it before the commit.
QVariant GridControl::value(int pos, const GridColumn *c) const
{
    if (!c || !source_)
        return QVariant();
    if (computedHook_ && c->dataField().isEmpty())
        return computedHook_(pos, c);
    if (isNewRowPosition(pos))
        return newLine_.value(c->index());
    const int r = sourceRowAt(pos);
    if (r < 0)
        return QVariant();
    return source_->value(r, *c);
}

// Stores a value without the edit signals, which editCell adds. On the new line it is only
// collected in newLine_; on the current row it waits in the source for the row's commit; on any
// other row it is committed at once.
bool GridControl::setValue(int pos, const GridColumn *c, const QVariant &v)
{
    if (!c || !source_)
        return false;
    if (isNewRowPosition(pos)) {
        newLine_.insert(c->index(), v);
        if (pos == row_)
            rowDirty_ = true;
    } else {
        const int r = sourceRowAt(pos);
        if (r < 0 || !source_->setValue(r, *c, v))
            return false;
        // A display text set earlier would go on hiding the value just stored.
        textOverride_.remove((quint64(r) << 16) | quint64(c->index()));
        if (pos == row_) {
            rowDirty_ = true;
        } else if (!source_->commitRow(r)) {
            // Another row is written at once: a refused value is not kept as if stored.
            source_->cancelRow(r);
            return false;
        }
        if (!headers_.isEmpty()) {
            groupDataChanged();  // captions and sums follow; the row keeps its place until a sort
            // The header rows get no dataChanged of their own, so the whole viewport is painted
            // again to show the new captions and sums.
            table_->viewport()->update();
        }
    }
    // A hidden column or a position without a model row has no cell to refresh. The signal also
    // marks the totals stale through the constructor's connection.
    const int mr = modelRowOf(pos), vc = viewIndexOf(c);
    if (mr >= 0 && vc >= 0)
        emit model_->dataChanged(model_->index(mr, vc), model_->index(mr, vc));
    if (view_ == 1)
        if (card_)
            card_->update();
    return true;
}

// The short way for painting, as the caller already has the cache entry. It goes through
// displayText as soon as any display text is set, because those are looked up per cell.
QString GridControl::cellText(int pos, const ColCache &cc) const
{
    if (!textOverride_.isEmpty())
        return displayText(pos, cc.col);
    const QVariant v = value(pos, cc.col);
    if (qx::isEmptyOrNull(v))
        return QString();
    if (cc.password)
        return gctlPasswordMask;
    if (cc.replace) {
        const int k = cc.col->valueList().find(v);
        if (k >= 0)
            return cc.col->valueList().item(k).text;
    }
    return cc.format.text(v);
}

// Picks the text in order: a text from setDisplayText, nothing for an empty value, the mask for a
// password column, the listed text for a replaced value, and last the formatted value.
QString GridControl::displayText(int pos, const GridColumn *c) const
{
    if (!c)
        return QString();
    if (!textOverride_.isEmpty()) {
        const int r = sourceRowAt(pos);
        auto it = textOverride_.constFind((quint64(r) << 16) | quint64(c->index()));
        if (r >= 0 && it != textOverride_.constEnd())
            return it.value();
    }
    const QVariant v = value(pos, c);
    if (qx::isEmptyOrNull(v))
        return QString();
    ensureLayout();
    const int vi = viewIndexOf(c);
    if (vi >= 0) {
        const ColCache &cc = cache_.at(vi);
        if (cc.password)
            return gctlPasswordMask;
        if (cc.replace) {
            const int k = c->valueList().find(v);
            if (k >= 0)
                return c->valueList().item(k).text;
        }
        return cc.format.text(v);
    }
    const bool date = c->sortType() == GridCodes::SortDate || c->editType() == GridCodes::EditCalendar;
    return GridFormat(c->format(), date).text(v);
}

void GridControl::setDisplayText(int pos, const GridColumn *c, const QString &t)
{
    const int r = sourceRowAt(pos);
    if (!c || r < 0)
        return;
    // The key packs the source row above the column index: row 3 and column 5 give 3 * 65536 + 5 =
    // 196613. The index must stay below 65536 to keep keys apart. Using the source row, not the
    // position, keeps the text with its record through a sort.
    textOverride_.insert((quint64(r) << 16) | quint64(c->index()), t);
    if (!headers_.isEmpty())
        groupDataChanged();
    const int mr = modelRowOf(pos), vc = viewIndexOf(c);
    if (mr >= 0 && vc >= 0)
        emit model_->dataChanged(model_->index(mr, vc), model_->index(mr, vc));
}

// The path of a value typed in a cell. The cursor must reach the row first, which may commit the
// row it leaves and be refused; then beforeCellCommit can change the value or cancel, and only an
// accepted value raises the after signals. False means nothing was taken.
bool GridControl::editCell(int modelRow, int viewCol, const QVariant &v)
{
    const auto &cache = colCache();
    if (viewCol < 0 || viewCol >= cache.size() || !allowEdit_)
        return false;
    GridColumn *c = cache.at(viewCol).col;
    const int pos = posOfModelRow(modelRow);
    if (pos != row_ && !changeRow(pos))
        return false;
    QVariant nv = v;
    bool cancel = false;
    emit beforeCellCommit(pos, c->index(), value(pos, c), &nv, &cancel);
    if (cancel)
        return false;
    if (!setValue(pos, c, nv)) {
        emit cellValueRefused(c->index(), nv.toString());
        return false;
    }
    c->setChanged(true);
    rowDirty_ = true;
    emit afterCellCommit(c->index());
    emit cellChanged(c->index());
    return true;
}

QList<int> GridControl::selectedPositions() const
{
    QList<int> out;
    // The card has no selection, so its current row stands for it.
    if (view_ != 0) {
        if (row_ != 0)
            out.append(row_);
        return out;
    }
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    // Header rows give 0 and drop out here. After sorting, a selected top new line (-1) comes
    // first.
    for (const QModelIndex &ix : rows)
        if (const int p = posOfModelRow(ix.row()))
            out.append(p);
    std::sort(out.begin(), out.end());
    return out;
}

// Selects whole rows, as selectedRows reports only rows selected across all columns. Positions
// without a model row are skipped, and an empty list clears the selection.
void GridControl::selectPositions(const QList<int> &positions)
{
    QItemSelection sel;
    const int lastCol = model_->columnCount() - 1;
    for (int p : positions) {
        const int mr = modelRowOf(p);
        if (mr >= 0 && lastCol >= 0)
            sel.select(model_->index(mr, 0), model_->index(mr, lastCol));
    }
    table_->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

int GridControl::rowHeightPx() const
{
    return table_->verticalHeader()->defaultSectionSize();
}

void GridControl::setRow(int pos)
{
    const int lastCol = col();
    const int last = row_;
    (void)changeRow(pos);  // a refused commit was named (rowCommitRefused) and keeps the cursor on its row
    // Needed after a refusal too: the table may already show another cell as current and is put
    // back on row_.
    syncViewCurrent();
    if (row_ != last)
        emit currentCellChanged(last, lastCol);
}

// The one way the cursor leaves a row with its edits looked after. On success the columns' changed
// marks are cleared and rowChanged carries the old position. The table's current index is not
// touched here; callers such as setRow sync it.
bool GridControl::changeRow(int pos)
{
    if (pos == row_)
        return true;
    const int last = row_;
    // A refused commit keeps the row, its changes and the cursor where they are.
    if (rowDirty_ && !commitCurrentRow())
        return false;
    for (int i = 1; i <= columns_.count(); ++i)
        columns_.item(i)->setChanged(false);
    row_ = pos;
    rowDirty_ = false;
    if (card_)
        card_->update();
    emit rowChanged(last);
    return true;
}

int GridControl::col() const
{
    const GridColumn *c = currentColumn();
    return c ? c->colPosition() : 0;
}

void GridControl::setCol(int pos)
{
    // Leaves no current column: colView_ becomes -1 and col() gives 0. A positive position that
    // matches no shown column leaves the cursor as it is.
    if (pos <= 0) {
        setViewCol(0);
        return;
    }
    const auto &v = viewColumns();
    for (int i = 0; i < v.size(); ++i)
        if (v.at(i)->colPosition() == pos) {
            setViewCol(i + 1);
            return;
        }
}

// Counts shown columns from 1, while col() gives the column's own position. With positions 1, 2, 3
// and the second hidden, the last column has viewCol() 2 but col() 3.
int GridControl::viewCol() const
{
    const auto &v = viewColumns();
    return (colView_ >= 0 && colView_ < v.size()) ? colView_ + 1 : 0;
}

void GridControl::setViewCol(int viewPos)
{
    // Read before colView_ changes, because the signal reports the column that was left.
    const int lastCol = col();
    colView_ = viewPos - 1;
    syncViewCurrent();
    if (card_) {
        if (view_ == 1)
            card_->ensureLineVisible(colView_);
        card_->update();
    }
    if (col() != lastCol)
        emit currentCellChanged(row_, lastCol);
}

GridColumn *GridControl::currentColumn() const
{
    const auto &v = viewColumns();
    return (colView_ >= 0 && colView_ < v.size()) ? v.at(colView_) : nullptr;
}

// Takes over a move of the table's current cell. Moves made by syncViewCurrent come with moving_
// set and are ignored.
void GridControl::currentMoved(int modelRow, int viewCol)
{
    if (moving_)
        return;
    const int lastRow = row_, lastCol = col();
    const int pos = posOfModelRow(modelRow);
    // A group header cannot hold the cursor, so it goes back to row_. The timer lets the view
    // finish its own move first, since setting the index from inside it would nest the two.
    if (pos == 0) {
        QTimer::singleShot(0, this, [this] { syncViewCurrent(); });
        return;
    }
    if (!changeRow(pos)) {
        // Back to the row that could not be written, once the view has settled.
        QTimer::singleShot(0, this, [this] { syncViewCurrent(); });
        return;
    }
    colView_ = viewCol;
    if (row_ != lastRow || col() != lastCol)
        emit currentCellChanged(lastRow, lastCol);
}

// Puts the table's current index on row_ and colView_, or clears it when there is no such cell.
// moving_ ends as false whatever it was before, so code that holds the flag must not call this
// midway; ensureLayout calls it before raising the flag.
void GridControl::syncViewCurrent()
{
    if (!table_)
        return;
    const int mr = modelRowOf(row_);
    const int vc = qMax(0, colView_);
    moving_ = true;
    if (mr >= 0 && vc < model_->columnCount())
        table_->setCurrentIndex(model_->index(mr, vc));
    else
        table_->setCurrentIndex(QModelIndex());
    moving_ = false;
    if (card_)
        card_->update();
}

// With a group header at the top edge the answer is the first record of that group, not 0.
int GridControl::firstRow() const
{
    const int mr = qMax(0, table_->rowAt(0));
    const int h = groupHeaderAt(mr);
    return h >= 0 ? headers_.at(h).firstRow : posOfModelRow(mr);
}

void GridControl::setFirstRow(int pos)
{
    const int mr = modelRowOf(pos);
    if (mr >= 0)
        table_->scrollTo(model_->index(mr, qMax(0, colView_)), QAbstractItemView::PositionAtTop);
}

int GridControl::leftCol() const
{
    return qMax(0, table_->columnAt(0)) + 1;
}

void GridControl::setLeftCol(int pos)
{
    if (pos >= 1 && pos <= model_->columnCount())
        table_->horizontalScrollBar()->setValue(table_->columnViewportPosition(pos - 1)
                                                + table_->horizontalScrollBar()->value());
}

void GridControl::sortByColumn(int colIndex, bool ascending)
{
    if (!columns_.item(colIndex))
        return;
    setSortKeys({SortKey{colIndex, ascending ? 1 : -1}});
}

void GridControl::setSortKeys(const QList<SortKey> &keys)
{
    // Keys for unknown columns are dropped, so resort can use the columns it looks up without a
    // null test.
    sortKeys_.clear();
    for (const SortKey &k : keys)
        if (columns_.item(k.colIndex))
            sortKeys_.append(k);
    resort();
}

void GridControl::setGroups(const QList<SortKey> &groups)
{
    groups_.clear();
    for (const SortKey &k : groups)
        if (columns_.item(k.colIndex))
            groups_.append(k);
    resort();
    if (groupBox_) {
        groupBox_->updateGeometry();
        groupBox_->update();
    }
}

namespace {
// One precomputed key per row of a sort column: a number, or a text for the Turkish order.
struct SortCol { bool numeric = false; int order = 1; std::vector<double> num; std::vector<QString> text; };

// Reads each value once, so that the many comparisons of the sort do not go to the source. The
// vectors are indexed by source row, not by position, and stay valid while order_ is being sorted.
SortCol sortColOf(const GridRowSource &src, const GridColumn *c, int order, int n)
{
    SortCol col;
    col.numeric = c->sortType() == GridCodes::SortNumeric || c->sortType() >= GridCodes::SortDate;
    col.order = order >= 0 ? 1 : -1;
    if (col.numeric) {
        col.num.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            bool ok = false;
            const double d = gctlNumberKey(src.value(i, *c), &ok);
            col.num[size_t(i)] = ok ? d : -1e300;  // empty cells first
        }
    } else {
        col.text.resize(size_t(n));
        // Replaced values sort by the text the user sees, not by the stored code; a code missing
        // from the list sorts as itself.
        const bool replace = c->replaceValues() && c->hasValueList();
        for (int i = 0; i < n; ++i) {
            const QVariant v = src.value(i, *c);
            if (replace) {
                const int k = c->valueList().find(v);
                col.text[size_t(i)] = k >= 0 ? c->valueList().item(k).text : v.toString();
            } else {
                col.text[size_t(i)] = v.toString();
            }
        }
    }
    return col;
}

// Compares two source rows in ascending sense and leaves the column's direction to the caller.
// Group building relies on that, as it only asks whether the result is 0.
int sortCompare(const SortCol &c, int a, int b)
{
    if (c.numeric)
        return c.num[size_t(a)] < c.num[size_t(b)] ? -1 : (c.num[size_t(a)] > c.num[size_t(b)] ? 1 : 0);
    return qx::compareTr(c.text[size_t(a)], c.text[size_t(b)]);
}

// Header rows of the groups over rows in their shown order: a group of a level
// starts where the keys of that level or an outer one change.
QVector<GridControl::GroupHeader> groupHeadersOf(const std::vector<SortCol> &keys, const QVector<int> &order)
{
    QVector<GridControl::GroupHeader> out;
    const int levels = int(keys.size());
    if (levels == 0 || order.isEmpty())
        return out;
    // Keys (A,x), (A,y), (B,x) open headers for A and x at record 1, y at 2, then B and x at 3,
    // with counts 2, 1, 1, 1, 1. Outer headers come before inner ones and firstRow does not fall,
    // which the binary searches need.
    QVector<int> open(levels, -1);   // the header index of each level's current group
    for (int p = 0; p < order.size(); ++p) {
        int from = 0;
        if (p > 0) {
            from = levels;
            for (int l = 0; l < levels; ++l)
                if (sortCompare(keys[size_t(l)], order.at(p - 1), order.at(p)) != 0) {
                    from = l;
                    break;
                }
        }
        // A change at one level also closes all inner groups, so every level from there inwards
        // gets a new header even if its own key is the same.
        for (int l = from; l < levels; ++l) {
            open[l] = int(out.size());
            out.append(GridControl::GroupHeader{l, p + 1, 0});
        }
        for (int l = 0; l < levels; ++l)
            ++out[open[l]].count;
    }
    return out;
}
}  // namespace

void GridControl::resort()
{
    // Group keys go first, so that records of one group end up next to each other; the sort keys
    // then order them inside it.
    const QList<SortKey> keys = groups_ + sortKeys_;
    sortCol_ = sortKeys_.isEmpty() ? (groups_.isEmpty() ? 0 : groups_.first().colIndex) : sortKeys_.first().colIndex;
    sortAsc_ = sortKeys_.isEmpty() ? (groups_.isEmpty() || groups_.first().order >= 0) : sortKeys_.first().order >= 0;
    // Without any keys the rows keep the order they had last, and only the header rows are taken
    // away.
    if (!source_ || keys.isEmpty()) {
        if (!headers_.isEmpty()) {
            model_->beginReset();
            headers_.clear();
            groupDataChanged();
            model_->endReset();
            syncViewCurrent();
        }
        return;
    }
    const int n = itemCount();
    // The cursor follows its record, so the source row is noted before order_ is reset. For the
    // new line or an empty grid it is -1 and row_ stays as it is.
    const int keepSource = sourceRowAt(row_);
    // Header rows come and go with the groups: the view is told of a new row set.
    const bool reset = !headers_.isEmpty() || !groups_.isEmpty();
    if (reset)
        model_->beginReset();
    // Starting from source order makes the result independent of earlier sorts: with the stable
    // sort, records with equal keys stay in source order.
    resetOrder();
    std::vector<SortCol> cols;
    cols.reserve(size_t(keys.size()));
    for (const SortKey &k : keys)
        cols.push_back(sortColOf(*source_, columns_.item(k.colIndex), k.order, n));
    std::stable_sort(order_.begin(), order_.end(), [&cols](int a, int b) {
        for (const SortCol &c : cols) {
            const int cmp = sortCompare(c, a, b);
            if (cmp != 0)
                return c.order * cmp < 0;
        }
        return false;
    });
    // The leading entries are the group keys, so the headers reuse them without reading the source
    // again.
    cols.resize(size_t(groups_.size()));
    headers_ = groupHeadersOf(cols, order_);
    groupDataChanged();
    if (keepSource >= 0)
        row_ = int(std::find(order_.begin(), order_.end(), keepSource) - order_.begin()) + 1;
    if (reset)
        model_->endReset();
    else
        model_->refreshAll();
    table_->horizontalHeader()->setSortIndicatorShown(!sortKeys_.isEmpty());
    if (!sortKeys_.isEmpty()) {
        const int vi = viewIndexOf(columns_.item(sortKeys_.first().colIndex));
        if (vi >= 0)
            table_->horizontalHeader()->setSortIndicator(vi, sortAsc_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    syncViewCurrent();
}

// Builds headers over the present order without sorting. A record of group A appended behind group
// B therefore gets a second A header at the end until the next sort. The number of model rows can
// change, so both callers wrap it in beginReset and endReset.
void GridControl::buildGroupHeaders()
{
    std::vector<SortCol> cols;
    if (source_) {
        const int n = itemCount();
        if (order_.size() != n)
            resetOrder();
        for (const SortKey &k : groups_)
            cols.push_back(sortColOf(*source_, columns_.item(k.colIndex), k.order, n));
    }
    headers_ = groupHeadersOf(cols, order_);
    groupDataChanged();
}

bool GridControl::groupByBoxVisible() const
{
    return groupBox_ && !groupBox_->isHidden();
}

void GridControl::setGroupByBoxVisible(bool v)
{
    if (groupBox_)
        groupBox_->setVisible(v);
}

void GridControl::dropOnGroupBox(int colIndex)
{
    if (!columns_.item(colIndex))
        return;
    for (const SortKey &k : groups_)
        if (k.colIndex == colIndex)
            return;
    bool cancel = false;
    emit groupAddRequested(colIndex, &cancel);
    if (cancel)
        return;
    // The new group becomes the innermost level, ascending. A column that already groups was
    // turned away above.
    setGroups(groups_ + QList<SortKey>{{colIndex, 1}});
}

// A header dragged up out of the header row, into the group-by box, carries its column.
bool GridControl::eventFilter(QObject *o, QEvent *e)
{
    // The table's viewport changes size also when its scroll bars come or go
    // after the grid's own resize (a maximised window): the frozen view follows.
    if (table_ && o == table_->viewport() && e->type() == QEvent::Resize && frozenColumns_ > 0 && frozen_)
        updateFrozen();
    if (table_ && o == table_->horizontalHeader()->viewport() && groupByBoxVisible()) {
        QHeaderView *h = table_->horizontalHeader();
        if (e->type() == QEvent::MouseButtonPress) {
            // Remembers the section under the press, or -1 when the press was beside the sections,
            // so that a later move knows which column is being dragged.
            headerPressSection_ = h->logicalIndexAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        } else if (e->type() == QEvent::MouseButtonRelease) {
            headerPressSection_ = -1;
        } else if (e->type() == QEvent::MouseMove && headerPressSection_ >= 0
                   && (static_cast<QMouseEvent *>(e)->buttons() & Qt::LeftButton)
                   && static_cast<QMouseEvent *>(e)->position().y() < 0) {
            const int section = headerPressSection_;
            // Cleared before exec, which runs its own event loop until the drop; the release that
            // would clear it does not reach the header.
            headerPressSection_ = -1;
            const auto &cols = viewColumns();
            if (section < cols.size()) {
                auto *mime = new QMimeData;
                // The payload is the column's index in the collection, as decimal text, not the
                // section number, which shifts when columns are hidden or moved.
                mime->setData(GridGroupByBox::mimeType(), QByteArray::number(cols.at(section)->index()));
                auto *drag = new QDrag(h);
                drag->setMimeData(mime);
                drag->exec(Qt::MoveAction);
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

// Forgets the captions and sums of all headers. It has to run after headers_ changes, since the
// flags are sized to it; groupHeaderInfo then works out again only what is asked for.
void GridControl::groupDataChanged()
{
    if (groupBox_) {
        groupBox_->updateGeometry();
        groupBox_->update();
    }
    headerInfo_.clear();
    headerInfoOk_.fill(false, headers_.size());
}

// Counts the headers standing above a record, its own included. With headers at records 1, 1, 2,
// 3, 3, position 2 gives 3, so modelRowOf puts it at row 1 + 3 = 4.
int GridControl::headersUpTo(int pos) const
{
    const auto it = std::upper_bound(headers_.cbegin(), headers_.cend(), pos,
                                     [](int p, const GroupHeader &h) { return p < h.firstRow; });
    return int(it - headers_.cbegin());
}

int GridControl::groupHeaderModelRow(int h) const
{
    if (h < 0 || h >= headers_.size())
        return -1;
    const bool top = newLineShown() && newRowPos_ == 0;
    return headers_.at(h).firstRow - 1 + h + (top ? 1 : 0);
}

// Finds the header shown at a model row, or -1 for a record or the new line.
int GridControl::groupHeaderAt(int modelRow) const
{
    if (headers_.isEmpty())
        return -1;
    int r = modelRow - ((newLineShown() && newRowPos_ == 0) ? 1 : 0);
    // The model row of header k is firstRow - 1 + k, rising with k.
    int lo = 0, hi = int(headers_.size()) - 1, found = -1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (headers_.at(mid).firstRow - 1 + mid <= r) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found >= 0 && headers_.at(found).firstRow - 1 + found == r ? found : -1;
}

// Works out caption and sums at the first request and keeps them until groupDataChanged. Painting
// asks for every header cell, and without this each one would add up the whole group again.
GridControl::GroupInfo GridControl::groupHeaderInfo(int h) const
{
    if (h < 0 || h >= headers_.size() || !source_)
        return GroupInfo();
    if (headerInfo_.size() != headers_.size()) {
        headerInfo_.resize(headers_.size());
        headerInfoOk_.fill(false, headers_.size());
    }
    if (headerInfoOk_.at(h))
        return headerInfo_.at(h);
    const GroupHeader &hd = headers_.at(h);
    GroupInfo gi;
    gi.firstRow = hd.firstRow;
    gi.count = hd.count;
    if (hd.level < groups_.size()) {
        const GridColumn *gc = columns_.item(groups_.at(hd.level).colIndex);
        // All records of the group share the key, so the first one supplies the group's text; an
        // empty text is replaced by the column's caption for empty groups.
        QString value = gc ? displayText(hd.firstRow, gc) : QString();
        if (value.isEmpty() && gc)
            value = gc->groupEmptyStringCaption();
        // Without a hook, caption City, value Ankara and 3 records give "City: Ankara (3 Adet)".
        gi.caption = groupCaptionHook_ ? groupCaptionHook_(hd.level, value, hd.count)
                                       : (gc ? gc->caption().trimmed() : QString()) + QStringLiteral(": ") + value
                                             + QStringLiteral(" (%1 Adet)").arg(hd.count);
    }
    QList<GridColumn *> sumCols;
    for (int i = 1; i <= columns_.count(); ++i)
        if (columns_.item(i)->aggregateFunction() == 2)
            sumCols << columns_.item(i);
    const int n = itemCount();
    for (GridColumn *sc : sumCols) {
        double sum = 0;
        // A group's records are consecutive and include those of its inner groups, so one run
        // gives the sum at any level. Cells that do not read as a number are left out.
        for (int pos = hd.firstRow; pos < hd.firstRow + hd.count && pos <= n; ++pos) {
            bool ok = false;
            const double d = gctlNumberKey(source_->value(sourceRowAt(pos), *sc), &ok);
            if (ok)
                sum += d;
        }
        gi.sums.insert(sc->index(), sum);
    }
    headerInfo_[h] = gi;
    headerInfoOk_[h] = true;
    return gi;
}

QVariant GridControl::groupHeaderData(int modelRow, const ColCache &cc, int role) const
{
    const int h = groupHeaderAt(modelRow);
    if (h < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const GroupInfo gi = groupHeaderInfo(h);
        // The first shown column carries the caption, so a sum of that same column is not shown in
        // the header row.
        if (!viewColumns().isEmpty() && viewColumns().first() == cc.col)
            return gi.caption;
        const auto it = gi.sums.constFind(cc.col->index());
        return it == gi.sums.constEnd() ? QVariant() : QVariant(cc.format.text(QVariant(it.value())));
    }
    case Qt::BackgroundRole:
        return QBrush(GridColors::toQColor(colors_[BackColorRowGroup], QColor(0xe4, 0xe9, 0xf2)));
    default:
        return QVariant();
    }
}

// Names a group by its level and the texts of all levels down to it, so the collapsed state
// outlives a sort that renumbers the headers. The separator and the outer texts keep equal inner
// groups under different outer ones apart.
QString GridControl::groupStateKey(int h) const
{
    const GroupHeader &hd = headers_.at(h);
    QString key = QString::number(hd.level);
    for (int l = 0; l <= hd.level && l < groups_.size(); ++l) {
        key += QChar(0x1f);
        key += displayText(hd.firstRow, columns_.item(groups_.at(l).colIndex));
    }
    return key;
}

bool GridControl::groupExpanded(int h) const
{
    if (h < 0 || h >= headers_.size())
        return true;
    // collapseToggled_ holds the exceptions to groupsCollapsed_. With all collapsed a listed group
    // is open; with all open a listed one is closed. An outer group that is closed does not show
    // here.
    return groupsCollapsed_ == collapseToggled_.contains(groupStateKey(h));
}

void GridControl::setGroupExpanded(int h, bool expanded)
{
    if (h < 0 || h >= headers_.size() || groupExpanded(h) == expanded)
        return;
    const QString key = groupStateKey(h);
    if (collapseToggled_.contains(key))
        collapseToggled_.remove(key);
    else
        collapseToggled_.insert(key);
    applyCollapsed();
    syncViewCurrent();
}

// Sets the state of all groups at once by changing the default and dropping the exceptions; the
// model reset inside resort then applies it.
void GridControl::refreshGroups(bool allCollapsed)
{
    groupsCollapsed_ = allCollapsed;
    collapseToggled_.clear();
    resort();
}

// Works out the hidden rows from all closed groups before touching the views, so nested groups
// need no order. A closed group hides its records and inner headers, while its own header stays to
// be opened again.
void GridControl::applyCollapsed()
{
    const int rows = model_->rowCount();
    QVector<bool> hide(rows, false);
    bool any = false;
    for (int h = 0; h < headers_.size(); ++h) {
        if (groupExpanded(h))
            continue;
        const GroupHeader &hd = headers_.at(h);
        const int end = hd.firstRow + hd.count;
        for (int p = hd.firstRow; p < end; ++p) {
            const int mr = modelRowOf(p);
            if (mr >= 0 && mr < rows)
                hide[mr] = any = true;
        }
        for (int k = h + 1; k < headers_.size() && headers_.at(k).firstRow < end; ++k) {
            const int mr = groupHeaderModelRow(k);
            if (headers_.at(k).level > hd.level && mr >= 0 && mr < rows)
                hide[mr] = true;
        }
    }
    // Hidden rows are kept by each view, not by the model, so the frozen view needs the same or
    // its rows would slip against the table's.
    for (GridTableView *t : {table_, frozen_}) {
        if (!t)
            continue;
        for (int r = 0; r < rows; ++r)
            if (t->isRowHidden(r) != hide[r])
                t->setRowHidden(r, hide[r]);
    }
    // The cursor never rests on a hidden record: the next shown one takes it, else the one before.
    if (!any || row_ < 1 || row_ > itemCount())
        return;
    const int cur = modelRowOf(row_);
    if (cur < 0 || cur >= rows || !hide[cur])
        return;
    const int n = itemCount();
    int to = 0;
    for (int p = row_ + 1; p <= n && !to; ++p)
        if (!hide[modelRowOf(p)])
            to = p;
    for (int p = row_ - 1; p >= 1 && !to; --p)
        if (!hide[modelRowOf(p)])
            to = p;
    // With all records hidden the cursor stays where it is, and so it does when the row's commit
    // is refused.
    if (to) {
        const int lastCol = col(), last = row_;
        if (changeRow(to))
            emit currentCellChanged(last, lastCol);
    }
}

QList<GridControl::GroupInfo> GridControl::groupInfo(int level) const
{
    QList<GroupInfo> out;
    if (level < 0 || level >= groups_.size() || !source_)
        return out;
    for (int h = 0; h < headers_.size(); ++h)
        if (headers_.at(h).level == level)
            out.append(groupHeaderInfo(h));
    return out;
}

void GridControl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (frozenColumns_ > 0)
        updateFrozen();
}

void GridControl::setTotalRow(bool on)
{
    totalRowOn_ = on;
    totalsOk_ = false;
    totals_->setVisible(on);
}

QWidget *GridControl::totalRowWidget() const { return totals_; }

// Gives 0 for a column that is not summed. The first call after a change adds up all summed
// columns in one go and later calls read the stored sums. Records in closed groups count too.
double GridControl::totalOf(const GridColumn *c) const
{
    if (!c || c->aggregateFunction() != 2 || !source_)
        return 0;
    if (!totalsOk_) {
        totalSums_.clear();
        QList<const GridColumn *> sumCols;
        for (int i = 1; i <= columns_.count(); ++i)
            if (columns_.item(i)->aggregateFunction() == 2)
                sumCols << columns_.item(i);
        const int n = itemCount();
        for (const GridColumn *sc : sumCols) {
            double sum = 0;
            for (int pos = 1; pos <= n; ++pos) {
                const int r = sourceRowAt(pos);
                if (r < 0)
                    continue;
                bool ok = false;
                const double d = gctlNumberKey(source_->value(r, *sc), &ok);
                if (ok)
                    sum += d;
            }
            totalSums_.insert(sc->index(), sum);
        }
        totalsOk_ = true;
    }
    return totalSums_.value(c->index());
}

#include "moc_GridControl.cpp"
