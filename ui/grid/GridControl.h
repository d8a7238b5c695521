#pragma once
// Our grid control: typed columns with value lists, a bound or virtual row
// source, the new-row line, sorting, multi-select, named styles and a card
// view, over QTableView. clsGridEX drives it for the windows.

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridFormat.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/GridRowSource.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridDelegate.h"
#include "ui/grid/GridGroupByBox.h"
#include "ui/grid/GridModel.h"
#include "ui/grid/GridTableView.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class GridControl;
class QStackedWidget;

// Editors of custom-edit columns (EditType -1) that the grid's owner lays over
// a cell: it prepares one for the column, places it, and gives back the value
// to write when the edit ends. The widget stays the owner's; the grid only hides it.
class GridCustomEditing
{
public:
    virtual ~GridCustomEditing() = default;
    // nullptr lets the grid edit the cell with its own editor.
    virtual QWidget *customEditInit(GridColumn *c, QWidget *parent) = 0;
    // cell: the cell's rectangle in the parent given to customEditInit.
    virtual void customEditShow(GridColumn *c, const QRect &cell, bool visible) = 0;
    // The value to write; false when the editor holds no change.
    virtual bool customEditEnd(GridColumn *c, QVariant *value) = 0;
    // After the value was written (or refused).
    virtual void customEditEnded(GridColumn *c) = 0;
};

// A number typed in a cell: "." groups and "," is the decimal sign; an invalid
// QVariant when the text is no number ("abc", "(250)", "1 500").
QVariant gridParseNumber(const QString &text);
// A date typed as Turkish users write it: "15.03.2024", "15.3.2024", "15032024",
// "15.03.24", or "15.03" in `defaultYear`. A date that does not exist
// ("31.02.2024") or a text that is no date gives an invalid QDate, *ok false;
// an empty text gives an invalid QDate with *ok true.
QDate gridParseDate(const QString &text, int defaultYear, bool *ok);

struct GridPrinterProperties {
    QString fontName = QStringLiteral("Arial");
    QString headerFontName = QStringLiteral("Arial");
    QString footerFontName = QStringLiteral("Arial");
    int orientation = 1;
    bool fitColumns = false;
    // Page texts of a print: left, centre, right.
    QString headerTexts[3], footerTexts[3];
};

class GridControl : public QWidget
{
    Q_OBJECT
public:
    enum ColorRole {
        BackColor, BackColorRowGroup, BackColorBkg, BackColorGBBox, BackColorHeader,
        BackColorInfoText, ForeColor, ForeColorHeader, ForeColorInfoText, ForeColorRowGroup,
        GridLinesColor, RowColorOdd, RowColorEven, ColorRoleCount
    };

    explicit GridControl(QWidget *parent = nullptr);
    ~GridControl() override;

    GridColumns &columns() { return columns_; }
    const GridColumns &columns() const { return columns_; }
    GridFormatStyles &formatStyles() { return styles_; }
    const GridFormatStyles &formatStyles() const { return styles_; }
    GridPrinterProperties &printerProperties() { return printer_; }

    // --- data -------------------------------------------------------------
    int dataMode() const { return dataMode_; }
    void setDataMode(int m) { dataMode_ = m; }
    std::shared_ptr<GridRecordSet> recordSet() const { return recordSet_; }
    // Bound mode: takes the record set and shows its rows (keeping the sort on request).
    void setRecordSet(std::shared_ptr<GridRecordSet> rs, bool holdSort = false);
    QString recordSource() const { return recordSource_; }
    void setRecordSource(const QString &s) { recordSource_ = s; }
    // Unbound mode: rows are asked of the callbacks up to itemCount.
    void setVirtualSource(VirtualRowCallbacks cb);
    bool hasDataSource() const { return source_ != nullptr; }
    int itemCount() const;
    void setItemCount(int n);
    void rebind(bool holdSort = false);
    void refetch(bool holdSort = false) { rebind(holdSort); }
    // Commits the current row; false when the source refused it.
    [[nodiscard]] bool updateRow();
    // Deletes the current row when deleting is allowed.
    [[nodiscard]] bool deleteCurrent();

    // --- settings ---------------------------------------------------------
    bool allowEdit() const { return allowEdit_; }
    void setAllowEdit(bool v);
    bool allowAddNew() const { return allowAddNew_; }
    void setAllowAddNew(bool v);
    bool allowDelete() const { return allowDelete_; }
    void setAllowDelete(bool v) { allowDelete_ = v; }
    int editMode() const;
    GridDelegate *delegate() const { return delegate_; }
    void setEditMode(int m);
    bool dataChanged() const { return rowDirty_; }
    void setDataChanged(bool v) { rowDirty_ = v; }
    int newRowPos() const { return newRowPos_; }
    void setNewRowPos(int p);
    int view() const { return view_; }
    void setView(int v);
    bool multiSelect() const { return multiSelect_; }
    void setMultiSelect(bool v);
    int frozenColumns() const { return frozenColumns_; }
    void setFrozenColumns(int n);
    QString tag() const { return tag_; }
    void setTag(const QString &t) { tag_ = t; }
    QString toolTipText() const { return toolTip(); }
    void setToolTipText(const QString &t) { setToolTip(t); }
    long long color(ColorRole r) const { return colors_[r]; }
    void setColor(ColorRole r, long long c);
    // The colour-keeping setting: the designed colours stay, the theme is not applied.
    bool keepColors() const { return keepColors_; }
    void setKeepColors(bool v) { keepColors_ = v; }
    int gridLines() const { return gridLines_; }
    void setGridLines(int v);
    int gridLineStyle() const { return gridLineStyle_; }
    void setGridLineStyle(int v);
    bool emptyRows() const { return emptyRows_; }
    void setEmptyRows(bool v) { emptyRows_ = v; }
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    int headerStyle() const { return headerStyle_; }
    void setHeaderStyle(int v) { headerStyle_ = v; }
    QString groupByBoxPrompt() const { return groupByBoxPrompt_; }
    void setGroupByBoxPrompt(const QString &t) { groupByBoxPrompt_ = t; }
    QString recordNavigatorString() const { return navigatorText_; }
    void setRecordNavigatorString(const QString &t) { navigatorText_ = t; }
    QString calendarNoneText() const { return calNone_; }
    QString calendarTodayText() const { return calToday_; }
    void setCalendarTexts(const QString &none, const QString &today) { calNone_ = none; calToday_ = today; }
    int cardSpacing() const { return cardSpacing_; }
    void setCardSpacing(int twips) { cardSpacing_ = twips; QWidget::update(); }
    int cardWidth() const { return cardWidth_; }
    void setCardWidth(int twips);
    bool allowCardSizing() const { return allowCardSizing_; }
    void setAllowCardSizing(bool v) { allowCardSizing_ = v; }
    double fontSize() const { return font().pointSizeF(); }
    void setRedraw(bool on);

    // --- rows and cells (positions from 1 in the shown order; -1 the new-row line on top)
    int rowCount() const { return itemCount(); }
    int row() const { return row_; }
    void setRow(int pos);
    // The current column's ColPosition (hidden and separator columns keep
    // theirs), 0 none; setCol ignores a position no shown column has.
    int col() const;
    void setCol(int pos);
    // The current column's place among the shown columns (1-based), 0 none.
    int viewCol() const;
    void setViewCol(int viewPos);
    GridColumn *currentColumn() const;
    int firstRow() const;
    void setFirstRow(int pos);
    int leftCol() const;
    void setLeftCol(int pos);
    int newRowPosition() const;
    bool isNewRowPosition(int pos) const;
    int rowTypeAt(int pos) const;
    // Source row of a position; -1 for the new-row line or outside.
    int sourceRowAt(int pos) const;
    QVariant value(int pos, const GridColumn *c) const;
    [[nodiscard]] bool setValue(int pos, const GridColumn *c, const QVariant &v);
    QString displayText(int pos, const GridColumn *c) const;
    struct ColCache;
    // The shown text of a cell of a shown column (the painting path).
    QString cellText(int pos, const ColCache &cc) const;
    void setDisplayText(int pos, const GridColumn *c, const QString &t);
    QList<int> selectedPositions() const;
    void selectPositions(const QList<int> &positions);
    // Height of a cell in pixels (uniform).
    int rowHeightPx() const;

    // Sorts by a column (index), in the column's sort type.
    void sortByColumn(int colIndex, bool ascending = true);
    // Sort keys and groups: (column index, order 1 ascending / -1 descending).
    // Rows are ordered by the groups first, then by the sort keys; texts by the
    // Turkish order, numbers and dates as numbers, empty cells first.
    struct SortKey { int colIndex = 0; int order = 1; };
    QList<SortKey> sortKeys() const { return sortKeys_; }
    void setSortKeys(const QList<SortKey> &keys);
    QList<SortKey> groups() const { return groups_; }
    void setGroups(const QList<SortKey> &groups);
    // The groups of the shown rows at one level (0 the outermost): each with
    // its first row position, row count, caption "<caption>: <value> (n Adet)"
    // and the sums of the columns whose aggregate function is sum (2).
    struct GroupInfo { int firstRow = 0, count = 0; QString caption; QHash<int, double> sums; };
    QList<GroupInfo> groupInfo(int level = 0) const;
    // The table shows a header row in front of each group's first row, one per
    // level, outermost first. Header rows sit between the records of the view
    // but take no row position: positions stay those of the records.
    struct GroupHeader { int level = 0, firstRow = 0, count = 0; };
    const QVector<GroupHeader> &groupHeaders() const { return headers_; }
    // The header shown at a model row; -1 for a record or the new-row line.
    int groupHeaderAt(int modelRow) const;
    int groupHeaderModelRow(int header) const;
    // Caption and sums of a header, as groupInfo gives them.
    GroupInfo groupHeaderInfo(int header) const;
    bool groupByBoxVisible() const;
    void setGroupByBoxVisible(bool v);
    GridGroupByBox *groupByBox() const { return groupBox_; }
    // A collapsed group hides its records and inner groups; its header stays
    // with its count and sums. The state follows the group (by its values)
    // through re-sorts and edits of other rows.
    bool groupExpanded(int header) const;
    void setGroupExpanded(int header, bool expanded);
    // Regroups the rows with every group collapsed or every group expanded.
    void refreshGroups(bool allCollapsed);
    // What a header row's cell shows: the sums of summed columns, the group colours.
    QVariant groupHeaderData(int modelRow, const ColCache &cc, int role) const;
    // Re-sorts the rows by the groups and sort keys as they stand.
    void resort();
    int sortColumn() const { return sortCol_; }
    bool sortAscending() const { return sortAsc_; }

    // --- the total row: a line under the rows with the sum of each column
    // whose aggregate function is 2, over the rows the grid holds ----------
    bool totalRow() const { return totalRowOn_; }
    void setTotalRow(bool on);
    // The sum a summed column shows there (0 for any other column).
    double totalOf(const GridColumn *c) const;
    QWidget *totalRowWidget() const;

    // --- the views ---------------------------------------------------------
    GridTableView *tableView() const { return table_; }
    GridCardView *cardView() const { return card_; }
    GridModel *model() const { return model_; }
    // Visible columns in shown order (built on demand).
    const QVector<GridColumn *> &viewColumns() const;
    int viewIndexOf(const GridColumn *c) const;

    // Called by columns when a property changed.
    void columnChanged(GridColumn *c);
    void ensureLayout() const;
    static int twipsToPx(int twips) { return twips / 15; }
    static int pxToTwips(int px) { return px * 15; }

    // Cached per shown column: what painting needs without allocation.
    struct ColCache {
        GridColumn *col = nullptr;
        GridFormat format;
        QVariant align;
        QVariant back, fore, font;
        bool check = false, replace = false, password = false, sep = false, editable = false;
        bool numeric = false, date = false;
        bool pictures = false;  // a value-list column that shows pictures
    };
    const QVector<ColCache> &colCache() const { ensureLayout(); return cache_; }
    QVariant rowBack(int pos) const;
    QVariant foreBrush() const { return fore_; }
    QFont styleFont(const QString &style) const;
    // The style the row style hook gives a record row; nullptr for none.
    const GridFormatStyle *rowStyle(int pos) const;
    // The style of a cell: the cell style hook's, else the row's.
    const GridFormatStyle *cellStyleAt(int pos, const GridColumn *c) const;
    // The picture a value-list column shows for the cell instead of its text
    // (the text is then the cell's tip); null when the column shows text.
    QPixmap valuePicture(int pos, const ColCache &cc) const;

    // Edit entry from the views: writes a value typed in a cell.
    [[nodiscard]] bool editCell(int modelRow, int viewCol, const QVariant &v);
    int modelRowOf(int pos) const;
    int posOfModelRow(int modelRow) const;

    // Why the source refused the last row commit (empty when it gave none).
    QString lastCommitError() const { return lastCommitError_; }
    // The number of decimals a numeric column keeps (from its format), -1 when unlimited.
    int columnDecimals(const GridColumn *c) const;
    // The in-cell editor of the table view, or nullptr while no cell is edited.
    QWidget *cellEditor() const;
    // Ends the cell edit: commit writes the editor's value, otherwise it is dropped.
    // false when the written value was refused: the editor stays open with the text.
    [[nodiscard]] bool endCellEdit(bool commit);
    // The owner's editors of custom-edit columns (nullptr: the grid's own).
    void setCustomEditing(GridCustomEditing *h) { customEditing_ = h; }
    GridCustomEditing *customEditing() const { return customEditing_; }
    // Commits the current row when it holds changes; false (and rowCommitRefused)
    // when a handler or the source refused it.
    [[nodiscard]] bool commitCurrentRow();
    // Drops the current row's uncommitted changes (the new-row line empties).
    void cancelRowEdit();
    // From an afterRowCommit handler whose own part of the commit failed after
    // the source wrote the row (its transaction did not commit): the commit
    // counts as refused, commitCurrentRow gives false and the cursor stays on
    // the row the handler put back in edit.
    void refuseWrittenRow() { writtenRowRefused_ = true; }
    // The wrapper's key handling: editor nullptr for keys on the grid itself;
    // true consumes the key.
    using KeyHook = std::function<bool(QWidget *editor, QKeyEvent *e)>;
    void setKeyHook(KeyHook h) { keyHook_ = std::move(h); }
    bool runKeyHook(QWidget *editor, QKeyEvent *e) const { return keyHook_ && keyHook_(editor, e); }
    // The owner's style of a record row: the key of one of formatStyles()
    // (unknown or empty keys keep the default look). Column styles win.
    using RowStyleHook = std::function<QString(int pos)>;
    void setRowStyleHook(RowStyleHook h) { rowStyleHook_ = std::move(h); }
    // The owner's style of one cell of a record row (wins over the row's).
    using CellStyleHook = std::function<QString(int pos, const GridColumn *c)>;
    void setCellStyleHook(CellStyleHook h) { cellStyleHook_ = std::move(h); }
    // The owner's value of a computed column (one without a data field) on a
    // record row; the grid shows, sums and sorts it, and never writes it.
    using ComputedHook = std::function<QVariant(int pos, const GridColumn *c)>;
    void setComputedHook(ComputedHook h) { computedHook_ = std::move(h); }
    // Pictures by image index (the theme's grid pictures). A value-list column
    // whose items name pictures shows the picture of the cell's item and no
    // text; an item without a picture shows an empty cell.
    void setValuePictures(const QHash<int, QImage> &pictures);
    // The owner's caption of a group header: the level, the group's value as
    // shown and its row count (nullptr: "<caption>: <value> (n Adet)").
    using GroupCaptionHook = std::function<QString(int level, const QString &value, int count)>;
    void setGroupCaptionHook(GroupCaptionHook h) { groupCaptionHook_ = std::move(h); }

signals:
    void rowChanged(int lastRow);
    // The current cell moved: the row and the column position (1-based, 0 none) before.
    void currentCellChanged(int lastRow, int lastCol);
    // A cell value is about to be written: a handler may correct *value or set *cancel.
    void beforeCellCommit(int pos, int colIndex, const QVariant &oldValue, QVariant *value, bool *cancel);
    void afterCellCommit(int colIndex);
    void beforeRowCommit(bool *cancel);
    void afterRowCommit(bool wasNew);
    // A row commit was refused; the row keeps its changes and stays current.
    void rowCommitRefused(const QString &reason);
    // The source refused to delete the current row; it stays.
    void rowDeleteRefused(const QString &reason);
    // A typed cell text the column's type cannot take; nothing was written.
    void cellValueRefused(int colIndex, const QString &text);
    // The current row's changes were given up (cancelRowEdit).
    void rowEditCancelled();
    void beforeCellEdit(int colIndex, bool *cancel);
    void afterCellEdit(int colIndex);
    void editorOpened(QWidget *editor, int colIndex);
    void cellChanged(int colIndex);
    void focusLost();
    void rowCommitted(int pos);
    // Before the current row is deleted; a handler that sets *cancel keeps it.
    void beforeRowDelete(int pos, int sourceRow, bool *cancel);
    void rowDeleted(int sourceRow);
    void viewChanged(int view);
    // A column was dropped on the group-by box; unless a handler cancels, it
    // becomes the last group.
    void groupAddRequested(int colIndex, bool *cancel);
    // A group's chip in the group-by box was clicked.
    void groupByBoxClicked(int colIndex);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    friend class GridTableView;
    friend class GridCardView;
    friend class GridGroupByBox;
    bool eventFilter(QObject *o, QEvent *e) override;
    void dropOnGroupBox(int colIndex);
    void currentMoved(int modelRow, int viewCol);
    void applyPalette();
    void applySelectionMode();
    void resetOrder();
    void updateFrozen();
    bool newLineShown() const;
    [[nodiscard]] bool changeRow(int newPos);
    void syncViewCurrent();
    [[nodiscard]] bool commitNewLine();
    void buildCache() const;
    // Header rows from the group keys of the rows in their shown order.
    void buildGroupHeaders();
    void groupDataChanged();
    int headersUpTo(int pos) const;
    QString groupStateKey(int header) const;
    // Hides the rows of collapsed groups; a current record hidden moves to the nearest shown one.
    void applyCollapsed();

    GridColumns columns_;
    GridFormatStyles styles_;
    GridPrinterProperties printer_;
    GridModel *model_ = nullptr;
    GridDelegate *delegate_ = nullptr;
    GridTableView *table_ = nullptr;
    GridTableView *frozen_ = nullptr;
    GridCardView *card_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    GridGroupByBox *groupBox_ = nullptr;
    QWidget *totals_ = nullptr;
    bool totalRowOn_ = false;
    mutable bool totalsOk_ = false;
    mutable QHash<int, double> totalSums_;
    int headerPressSection_ = -1;

    int dataMode_ = 1;
    std::shared_ptr<GridRecordSet> recordSet_;
    std::unique_ptr<GridRowSource> source_;
    QString recordSource_;
    int virtualCount_ = 0;
    QVector<int> order_;
    int sortCol_ = 0;
    bool sortAsc_ = true;
    QList<SortKey> sortKeys_, groups_;
    QVector<GroupHeader> headers_;   // by first row, then level
    bool groupsCollapsed_ = false;    // the state of every group not in collapseToggled_
    QSet<QString> collapseToggled_;
    mutable QVector<GroupInfo> headerInfo_;
    mutable QVector<bool> headerInfoOk_;
    QHash<quint64, QString> textOverride_;
    QHash<int, QVariant> newLine_;   // values typed on the new-row line, by column index

    bool allowEdit_ = true, allowAddNew_ = false, allowDelete_ = false;
    bool rowDirty_ = false, multiSelect_ = false, keepColors_ = false;
    bool writtenRowRefused_ = false;
    bool emptyRows_ = false, allowCardSizing_ = false;
    int newRowPos_ = 0, view_ = 0, frozenColumns_ = 0;
    int gridLines_ = 1, gridLineStyle_ = 1, borderStyle_ = 1, headerStyle_ = 1;
    int cardSpacing_ = 45, cardWidth_ = 6000;
    QString tag_, groupByBoxPrompt_, navigatorText_, calNone_, calToday_;
    long long colors_[ColorRoleCount];

    int row_ = 0;
    int colView_ = -1;
    bool moving_ = false;

    mutable bool layoutDirty_ = true;
    mutable QVector<GridColumn *> viewCols_;
    mutable QVector<ColCache> cache_;
    mutable int styleRev_ = -1;
    mutable QVariant oddBack_, evenBack_, newBack_, fore_;
    bool refreshQueued_ = false;
    QString lastCommitError_;
    GridCustomEditing *customEditing_ = nullptr;
    KeyHook keyHook_;
    ComputedHook computedHook_;
    RowStyleHook rowStyleHook_;
    CellStyleHook cellStyleHook_;
    QHash<int, QPixmap> valuePictures_;
    GroupCaptionHook groupCaptionHook_;
};
