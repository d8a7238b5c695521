#pragma once
// The grid wrapper every list and card window talks to: set-up and theme,
// typed columns and value lists, the bound and unbound data modes with the
// CSV store, and value access by column key.
//
// Events. Windows connect to the signals below instead of the grid's. An
// argument passed "by reference" is a pointer the handler may write through
// (int *keyCode, bool *cancel); it is read back after the handlers ran, so
// connect with the default (direct) connection. Order of one cell entry:
//   beforeColEdit → [typing: change per edit] → afterColEdit →
//   (validation) firstChangeInRow once per row → beforeColUpdate (cancel keeps
//   the old value) → afterColUpdate → change (with changeCheckBefore /
//   changeCheck or changeList first, and the column-enabling rules);
// leaving the row: beforeUpdate (cancel stays) → afterUpdate, or, when the
// data layer refuses the row, a message and the cursor stays on the row.
// Position: rowColChange, colChange, rowChange; while Up or Down is held they
// are held back and raised once on the key-up, followed by selectionChange.
// Keys: keyDownBefore → the wrapper's keys (Enter moves on, enterInLastCol at
// the last column; Esc cancels the edit, then closes through the form chrome;
// Home/End, F4/F8 colButtonClick, F5 commits) → keyDown; keyPressBefore →
// keyPress; keyUp (an Esc that ends a change of an unchanged row raises
// cancelUpdate).

#include "common/formats/CsvTable.h"
#include "ui/grid/GridConnection.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVector>
#include <functional>
#include <memory>

class CtlForm;
class QLineEdit;
class QListWidget;
class QTimer;
class ctrlGridText;
namespace GridFilter { struct Row; }

// A column argument: a key, an index (from 1) or the column object.
class GridColRef
{
public:
    GridColRef() = default;
    GridColRef(const QString &key) : kind_(Key), key_(key) {}
    GridColRef(const char *key) : kind_(Key), key_(QString::fromUtf8(key)) {}
    GridColRef(int index) : kind_(Index), index_(index) {}
    GridColRef(GridColumn *col) : kind_(Object), col_(col) {}
    bool isMissing() const { return kind_ == Missing; }
    GridColumn *resolve(const GridControl *grid) const;

private:
    enum Kind { Missing, Key, Index, Object } kind_ = Missing;
    QString key_;
    int index_ = 0;
    GridColumn *col_ = nullptr;
};

// Anything that gives a grid its pictures.
class GridPictureProvider
{
public:
    virtual ~GridPictureProvider() = default;
    virtual void SetGridPictures(GridControl *grid) = 0;
};

// Custom-edit columns (EditType -1) are edited through the wrapper's own
// editors, by the column's custom kind: 1 the numeric box and 2 the password
// box of the in-cell editor (ctrlGridText), 3 the multi-select list box (the
// values of the chosen items joined by " , "), 4 the mask editor (a QLineEdit;
// the column's Format "mask|literal"). One cell's cycle raises initCustomEdit,
// showCustomEdit (visible), endCustomEdit once the value was written, then
// showCustomEdit (hidden). A window that gives no editor gets one of the
// wrapper's own for kinds 1, 2 and 4.
class clsGridEX : public QObject, private GridCustomEditing
{
    Q_OBJECT
public:
    static constexpr int colTagLen_ = 12;

    explicit clsGridEX(QObject *parent = nullptr);
    ~clsGridEX() override;

    // --- set-up, colours, styles ---------------------------------------------
    void init(GridControl *grid, QWidget *numEditor = nullptr, QWidget *ctlForm = nullptr,
              const QString &colorText = QString(), bool defaultInitFlag = false,
              GridPictureProvider *pictures = nullptr, QListWidget *listBox = nullptr,
              QWidget *maskEdit = nullptr);
    void defaultInit(int state = 0);
    void initColors();
    // 0, or the error number of a refused style setting (error 5 is skipped).
    int addFormats();
    void setColorText(const QString &t) { colorText_ = t; }
    QString colorText() const { return colorText_; }
    void setObject(GridControl *grid) { grid_ = grid; }
    void setGridNum(QWidget *editor) { numEditor_ = editor; }
    void setListbox(QListWidget *lb) { listBox_ = lb; }
    // The window's own box for the "{maskEdit}" columns (the wrapper's own
    // one when none is given).
    void setMaskEdit(QWidget *ed);
    void fastQuit_ctlForm(bool fastQuit, bool updateWhenQuit);
    bool fastQuit() const { return fastQuit_; }
    bool updateWhenQuit() const { return updateWhenQuit_; }
    QVariant pupSpecialProp(const QString &key) const;
    void setPupSpecialProp(const QString &key, const QVariant &v);
    // False (the dictionary's error) when the key is missing.
    bool puSpecialPropRemove(const QString &key);
    // The owner window's form chrome: Esc on an unchanged row closes through it,
    // and its window's close commits the current row first.
    void setFormChrome(CtlForm *chrome);
    CtlForm *formChrome() const { return chrome_; }
    // On: the grid follows its window's client area (the chrome's frame, or
    // the whole window without one) with a 45-twip margin on every side, as
    // the window is shown or resized; the grid leaves a layout it was in.
    bool fitForm() const { return fitForm_; }
    void setFitForm(bool on);
    QVariant specialTag() const { return specialTag_; }
    void setSpecialTag(const QVariant &v) { specialTag_ = v; }

    GridControl *gridObject() const { return grid_; }
    GridColumns *columns() const { return grid_ ? &grid_->columns() : nullptr; }
    GridPrinterProperties *printerProperties() const { return grid_ ? &grid_->printerProperties() : nullptr; }
    QString name() const;
    WId hWnd() const;
    QString Tag() const { return grid_ ? grid_->tag() : QString(); }
    void setTag(const QString &t) { if (grid_) grid_->setTag(t); }
    QWidget *ctlNumber() const { return numEditor_; }
    QWidget *puCtrlForm() const { return ctlForm_; }
    QTimer *searchTimer() const { return searchTimer_; }

    bool serialInput() const { return serialInput_; }
    void setSerialInput(bool v) { serialInput_ = v; }
    void setDateYearChecked(bool v) { dateYearChecked_ = v; }
    // Columns made not selectable take the disabled style (on by default).
    bool isCellDisable() const { return isCellDisable_; }
    void setIsCellDisable(bool v) { isCellDisable_ = v; }
    bool dateYearChecked() const { return dateYearChecked_; }
    void setIsRowValueBase(bool v) { isRowValueBase_ = v; }
    void setIsDefaultValuesCopies(bool v) { isDefaultValuesCopies_ = v; }
    void setIsHoldRowColPosition(bool v) { isHoldRowColPosition_ = v; }
    void setAllValuesChangeChecked(bool v) { allValuesChangeChecked_ = v; }
    void setCardFontSizeChecked(bool v) { cardFontSizeChecked_ = v; }
    void setColMoveFirst_On_Init(bool v) { colMoveFirst_On_Init_ = v; }
    bool colMoveFirst_On_Init() const { return colMoveFirst_On_Init_; }
    bool colMoveFirst_On_KeyPress() const { return colMoveFirst_On_KeyPress_; }
    void setColMoveFirst_On_KeyPress(bool v) { colMoveFirst_On_KeyPress_ = v; }
    bool findNewRec() const { return findNewRec_; }
    void setFindNewRec(bool v) { findNewRec_ = v; }
    // Set by a handler (or the window) to keep Enter and F5 from moving back to
    // the first column; cleared at the end of every key.
    void setKeyDownMovefirstCancel(bool v) { moveFirstCancel_ = v; }
    // A number or a date; anything else is ignored.
    void setMaxDate(const QVariant &v);
    qint32 maxDate() const { return maxDate_; }
    int colTagLen() const { return colTagLen_; }
    qint32 layoutVersion() const { return layoutVersion_; }
    bool noEditableColumn() const { return noEditableColumn_; }
    QString illegalChars() const { return illegalChars_; }
    // The characters removed from a text typed into a text-box column.
    void setIllegalChars(const QString &chars) { illegalChars_ = chars; }

    // --- columns --------------------------------------------------------------
    void puRestoreClmns(const QString &definitions, GridConnection *valueListDb);
    void importGridColumns(GridControl *source, bool keepPositions);
    GridColumn *importColumn(GridColumn *source, const QString &key = QString());
    void clmnsImportValueList(GridControl *source);
    void clmnImportValueList(GridColumn *source, GridColumn *target);
    // items[0][i] value, items[1][i] text, for i from 1.
    void colValueListSet(bool clear, const GridColRef &col, const QVector<QVariantList> &items);
    int clmnEditType(const GridColRef &col) const;
    void setClmnEditType(const GridColRef &col, int editType);
    void colFormatAyar();
    void colFormatGeriAl();
    void xmlColumnsClear() { cacheBuilt_ = false; colCache_.clear(); }
    // Replaces the column's value list by the rows of the SQL (value, text, image).
    void VListRead(const QString &key, const QString &sql, GridConnection *db);
    // The stored query of a key (value-list sources "key:<name>").
    static void setStoredQueryReader(std::function<QString(const QString &)> reader);

    bool valueListItemExist(const GridColRef &col, const QVariant &value) const;
    // Empty when the current value has no list item (the caller's error).
    QString valListText(const GridColRef &col, bool *found = nullptr) const;
    int getColDataType(const GridColRef &col) const;
    int colDataTypeCode(const GridColRef &col) const;
    int colCustomType(const GridColRef &col) const;
    QWidget *customControl(const GridColRef &col = GridColRef()) const;
    QString columnKey(int index) const;
    int columnIndex(const GridColRef &col = GridColRef()) const;
    QString intToKey(int index) const { return columnKey(index); }
    int colPosToIndex(int position) const;
    QString colPosToKey(int position) const;
    GridColumn *colByPosition(int position) const;
    QString getColCaption(const GridColRef &col = GridColRef()) const;
    QString colCaption(const GridColRef &col) const;
    void setColCaption(const GridColRef &col, const QString &caption);
    bool colVisible(const GridColRef &col) const;
    void setColVisible(const GridColRef &col, bool v);
    bool colSelectable(const GridColRef &col) const;
    void setColSelectable(const GridColRef &col, bool v);
    bool isColumsExist(const GridColRef &col, bool visibleOnly = false) const;
    int visibleColCount() const;
    int colRemovable(const GridColRef &col) const;
    QString colMainGroup(const GridColRef &col) const;
    QString colSubGroup(const GridColRef &col) const;
    GridColumn *dataField2clmn(const QString &dataField) const;
    QString dataFieldToKey(const QString &dataField) const;
    int DatafieldTOIndex(const QString &dataField) const;
    // One character of the column tag (1-based); "0" beyond its length.
    QString tagFlag(const GridColRef &col, int position) const;
    bool colIsPassword(const GridColRef &col) const { return tagFlag(col, 7) == QLatin1String("5"); }
    bool colIsCopyVisible(const GridColRef &col) const { return tagFlag(col, 8) == QLatin1String("1"); }
    bool colIsNumericDbl(const GridColRef &col) const { return tagFlag(col, 7) == QLatin1String("7"); }
    bool colIsNumericLong(const GridColRef &col) const { return tagFlag(col, 7) == QLatin1String("3"); }
    // The value in the column's data type (empty text and Null give Empty).
    QVariant convertValue(const GridColRef &col, const QVariant &v) const;
    bool setCellValue(const GridColRef &col, const QVariant &v);

    // --- bound data mode ---------------------------------------------------------
    // connection: nullptr keeps the current one; source may instead be a CSV store.
    [[nodiscard]] bool rebindEX(GridConnection *connection = nullptr, const QString &sql = QString(),
                  bool holdSort = false);
    [[nodiscard]] bool rebindEX(std::shared_ptr<qx::formats::CsvTable> table, const QString &condition = QString(),
                  bool holdSort = false);
    void rebind(bool holdSort = false);
    void refetch(bool holdSort = false);
    [[nodiscard]] bool rebindBefore();
    [[nodiscard]] bool update();
    [[nodiscard]] bool Delete();
    int dataMode() const { return grid_ ? grid_->dataMode() : 0; }
    GridConnection *connection() const;
    QString recordSource() const;
    void setRecordSource(const QString &sql);
    std::shared_ptr<GridRecordSet> adoRecordSet() const;
    bool isConnection() const;
    bool isConnectionOpen() const;
    void connectionClose();
    bool isRebind() const { return isRebind_; }
    bool allowEdit() const { return grid_ && grid_->allowEdit(); }
    void setAllowEdit(bool v);
    bool allowAddnew() const { return grid_ && grid_->allowAddNew(); }
    void setAllowAddnew(bool v) { if (grid_) grid_->setAllowAddNew(v); }
    bool allowDelete() const { return grid_ && grid_->allowDelete(); }
    void setAllowDelete(bool v) { if (grid_) grid_->setAllowDelete(v); }
    int editMode() const { return grid_ ? grid_->editMode() : 0; }
    void setEditMode(int m) { if (grid_) grid_->setEditMode(m); }
    bool dataChanged() const { return grid_ && grid_->dataChanged(); }
    void setDataChanged(bool v) { if (grid_) grid_->setDataChanged(v); }
    int newRowPos() const { return grid_ ? grid_->newRowPos() : 0; }
    void setNewRowPos(int p) { if (grid_) grid_->setNewRowPos(p); }
    int itemCount() const { return grid_ ? grid_->itemCount() : 0; }
    void setItemCount(int n) { if (grid_) grid_->setItemCount(n); }
    int row() const { return grid_ ? grid_->row() : 0; }
    void setRow(int r) { if (grid_) grid_->setRow(r); }
    int col() const { return grid_ ? grid_->col() : 0; }
    void setCol(int c) { if (grid_) grid_->setCol(c); }
    int rowCount() const { return grid_ ? grid_->rowCount() : 0; }
    int newRow() const;
    bool isNewRow() const;
    QString updateQuery() const;
    QString colQueryValue(const GridColRef &col) const;
    // Name → SQL literal, in column order, for an INSERT or UPDATE of the owner.
    QList<QPair<QString, QString>> puQueryCommandItems_scr(
        bool onlyVisible = false, const QList<QPair<QString, QString>> &into = {}) const;
    // Statements joined by "|" in one transaction: the records the last one
    // affected; on a failure everything is rolled back and -1 returned.
    int executeQueries(const QString &statements);
    bool puValuesChanged_bln() const;
    // Digest of every shown value (the snapshot compares these).
    QString puInstantStatus_str(bool digest = true) const;

    // --- unbound data mode ---------------------------------------------------------
    bool ubIsData() const { return ubIsData_; }
    void setUbIsData(bool on);
    void ubErase();
    // Unbound with one row holding each column's default value (a card's
    // start); false when the grid refused the rebind (it named why).
    [[nodiscard]] bool SetUBValuesInDefault();
    bool ubDataChanged() const { return ubDataChanged_; }
    void setUbDataChanged(bool v) { ubDataChanged_ = v; }
    QVariant ubValues(const GridColRef &col, int row) const;
    void setUbValues(const GridColRef &col, int row, const QVariant &v);
    int ubRowAdd(const QVariantList &values = {});
    int ubItemCount() const;
    // [column][row], both from 1 (index 0 unused).
    QVector<QVector<QString>> ubAryData() const;
    void setUbAryData(const QVector<QVector<QVariant>> &data);
    std::shared_ptr<qx::formats::CsvTable> ubCsvData() const { return store_; }
    void setUbCsvData(const qx::formats::CsvTable &table);
    std::shared_ptr<qx::formats::CsvTable> csvObject() const { return store_; }
    void ubValuesAllRows(const QString &text, const QString &colSep, const QString &rowSep);
    int ubSortRow(int offset);
    const qx::formats::CsvTable *ubDeletedRows() const { return deleted_.get(); }
    QString ubDeletedRowsString(const QVariant &column, const QString &delimiter) const;
    void ubPsswrdClmnSet(const QStringList &names);
    bool isPasswordName(const QString &name) const;
    bool ubRead2rs(GridRecordSet *rs, int fromRecord = 0);
    bool ubSave2rs(GridRecordSet *rs, int record);
    QString valueCsv(int row, int colIndex) const;
    QString csvSaveToString(const QString &delimiter = QStringLiteral(";"));
    // The cipher of password columns; empty functions restore the field cipher.
    static void setPasswordCipher(std::function<QString(const QString &)> encipher,
                                  std::function<QString(const QString &)> decipher);

    // --- values ------------------------------------------------------------------
    QVariant value(const QVariant &defaultIfNull = QVariant()) const;
    void setValue(const QVariant &v);
    QVariant valueC(const GridColRef &col, const QVariant &defaultIfNull = QVariant()) const;
    void setValueC(const GridColRef &col, const QVariant &v);
    QVariant valueRC(int row, const GridColRef &col, const QVariant &defaultIfNull = QVariant()) const;
    QVariant displayValueRC(int row, const GridColRef &col, const QVariant &defaultIfNull = QVariant()) const;
    void setDisplayValueRC(int row, const GridColRef &col, const QVariant &v);
    QVariant defValueC(const GridColRef &col, const QVariant &defaultIfNull = QVariant()) const;
    QVariant rowValueBase(const GridColRef &col) const;
    void takeRowValueBase();
    // The row's type (0 record, 2 new record), or -1 when there is no such row.
    int getRowData(int row = 0) const;
    int rowType(int row = 0) const;
    int RowIndex(int row = 0) const;
    QString selectedValues_str(const GridColRef &col, const QString &delimiter = QStringLiteral(","),
                               const QString &prefixSuffix = QString(),
                               const QString &condition = QString()) const;
    void colSum_SET(const QString &target, const QStringList &sources);
    void colSum_Erase() { sums_.clear(); }
    void columsSum();
    int selected_lng(const GridColRef &col = GridColRef(), bool stopAtFirst = false);
    bool selected_bln(const GridColRef &col = GridColRef()) { return selected_lng(col, true) > 0; }

    // --- typed-column flags, validation and required columns ------------------
    bool colIsSortPreview(const GridColRef &c) const { return tagFlag(c, 1) == QLatin1String("1"); }
    bool colIsFilter(const GridColRef &c) const { return tagFlag(c, 3) == QLatin1String("1"); }
    bool colIsFilterCheck(const GridColRef &c) const { return tagFlag(c, 4) == QLatin1String("1"); }
    void setColIsFilterCheck(const GridColRef &c, bool on);
    bool colIsFind(const GridColRef &c) const { return tagFlag(c, 5) == QLatin1String("1"); }
    bool colIsSep(const GridColRef &c) const { return tagFlag(c, 6) == QLatin1String("1"); }
    bool colIsHesKod(const GridColRef &c) const { return tagFlag(c, 7) == QLatin1String("1"); }
    bool colIsFoldername(const GridColRef &c) const { return tagFlag(c, 7) == QLatin1String("2"); }
    bool colIsStandartText(const GridColRef &c) const { return tagFlag(c, 7) == QLatin1String("4"); }
    bool colIsBuyukHarf(const GridColRef &c) const { return tagFlag(c, 7) == QLatin1String("6"); }
    bool colIsAlfaNumeric(const GridColRef &c) const { return tagFlag(c, 7) == QLatin1String("8"); }
    bool colIsTckn(const GridColRef &c) const { return tagFlag(c, 7).toUpper() == QLatin1String("T"); }
    bool colIsVkn(const GridColRef &c) const { return tagFlag(c, 7).toUpper() == QLatin1String("V"); }
    bool colIsPlaka(const GridColRef &c) const { return tagFlag(c, 7).toUpper() == QLatin1String("P"); }
    bool colIsNotGrouped(const GridColRef &c) const { return tagFlag(c, 9) == QLatin1String("1"); }
    bool colIsNotExpDrop(const GridColRef &c) const { return tagFlag(c, 12).toInt() & 1; }
    bool colIsNotExpFrp(const GridColRef &c) const { return tagFlag(c, 12).toInt() & 2; }
    // A column whose caption holds "(*)".
    bool colIsRequired(const GridColRef &c) const;
    // Required columns found empty in the current row (all columns, or the listed ones).
    int requiredCheck(const QList<GridColRef> &cols = {}) const;
    static QString errRequiredColumn(const QString &caption);
    static QString errRequiredTitle();
    // Shows the required-field message for the column and puts the cursor on it.
    void showRequiredField(const GridColRef &col);
    // The character a column lets through when typed (0 drops it).
    int keyFilter(int charCode, int colIndex) const;

    // --- keyboard navigation ------------------------------------------------------
    // which: 0 first, 1 last, 2 previous, 3 next; the current position when there is none.
    int getColPos(int which, bool selectableOnly = true) const;
    bool colMoveFirst();
    bool colMoveLast();
    bool ColMoveNext();
    bool ColMovePrev();
    bool rowMoveFirst();
    bool rowMoveLast();
    bool rowMoveNext(bool toNewRow = false);
    bool rowMovePrev(bool toNewRow = false);
    int newRowPosition() const;
    void ensureActiveColVisible();

    // --- quick find and search -------------------------------------------------------
    // Type-ahead: characters typed on a grid without editable columns collect
    // and, once typing pauses for the search period, find the first row
    // beginning with them (shortened from the end while nothing matches).
    void setIsSearchKey(bool on);
    bool isSearchKey() const { return isSearchKey_; }
    void setSearchColumn(const GridColRef &col);
    void searchAutoOrder(const GridColRef &numericCol, const GridColRef &alphaCol);
    // Finds the value on the column after the typing pause, as if typed.
    void searchTimer(const GridColRef &col, const QVariant &value);
    void search(const QString &text);
    // op 0 equal, 1 begins with, 2 contains; true when a row was found. A bound
    // numeric column compares numbers.
    bool findQuick_bln(const GridColRef &col, int op, const QString &text);
    // The grid's own find: op 0 equal, 4 begins with, 8 contains; start row -1 the top.
    bool find(const GridColRef &col, int op, const QVariant &value1, const QVariant &value2 = QVariant(),
              int startRow = -1, int direction = 1);
    bool rebindFindRow(const QVariant &value, const GridColRef &col);
    void searchNewRecords();
    // A bound grid over a query with bound values ("?" in order); read-only rows.
    [[nodiscard]] bool rebindEX(GridConnection *connection, const QString &sql, const QVariantList &params,
                  bool holdSort = false);
    // The grid re-read with the filter rows' conditions at the markers of its Tag; cancel drops them.
    [[nodiscard]] bool filterApply(const QList<GridFilter::Row> &rows);
    [[nodiscard]] bool filterCancel();

    // --- sorting and groups ---------------------------------------------------------
    // Header clicks sort when autoSort is on and the column's tag flag 1 is set:
    // a plain click sorts by the column (again: the other way), Shift adds it as
    // a further key (at most four), Ctrl removes it; columnHeaderClick follows.
    void headerClickSort(GridColumn *col, int shift);
    // Groups the rows by the column; refused (false) for a not-grouped column.
    bool groupAdd(const GridColRef &col, int order = 1);
    void groupsClear();
    // A group's order reversed, as a click on its header in the group-by box does.
    void groupToggleOrder(const GridColRef &col);
    // Regroups the rows, every group collapsed (true) or expanded.
    void refreshGroups(bool allCollapsed);
    // The group operations count the table's lines from 1, group headers
    // included (a record's line: lineOfRow). A header's level is from 1
    // (outermost); a record's line has level 0 and is always expanded.
    int groupRowLevel(int line) const;
    bool isGroupItem(int line) const;
    bool rowExpanded(int line) const;
    void setRowExpanded(int line, bool expanded);
    // The line of a record position (0 none).
    int lineOfRow(int row) const;
    // The group-by box over the table: a header dragged onto it groups by its
    // column (refused for a not-grouped column), a click on a group turns its order.
    bool groupByBoxVisible() const;
    void setGroupByBoxVisible(bool visible);

    // A printed page: every page text holding "Sayfa Sayısı : " ends with the
    // page and the page count; the right footer gets one when it has none.
    void printPageTexts(int page, int count);

    // --- layout store -------------------------------------------------------------
    // Switches to a layout key (saving under the previous one first) and applies
    // what is stored under it; true when a layout of this version was applied.
    bool lytLoad(const QString &key, bool rebind = false);
    void lytSave(const QString &key = QString());
    QString layoutKey() const { return layoutKey_; }
    // The layout as XML, its tree zlib-compressed into the root; the let applies
    // a text without the version test.
    QString layoutString() const;
    void setLayoutString(const QString &text);
    void setLayoutVersion(qint32 v);
    QString lytDocument(bool compress) const;
    bool autoSort() const { return autoSort_; }
    // Set by a window, it also switches the grid's own header sort off.
    void setAutoSort(bool v)
    {
        autoSort_ = v;
        ownSortOff_ = true;
    }

    // --- in-cell editors -----------------------------------------------------------
    // 2 while one of the wrapper's editors is shown over a cell, else 0.
    int customEditState() const { return customEditState_; }
    // Column maximum lengths from the record set's text field sizes (after every binding).
    void maxLenAyar(bool allowEditFlag = false, GridRecordSet *rs = nullptr);

    // --- column-enabling rules ------------------------------------------------------
    // Sub-columns are selectable only while the condition over the current row
    // holds; "value(key)" stands for a cell of the row. Evaluated by the
    // expression evaluator (qx::scriptEvaluator), never by a database.
    void clmnEnbldAddEX(const GridColRef &mainCol, const QString &condition, const QStringList &subCols);
    void clmnEnbldProcessEX(const QString &activeKey, const QVariant &activeValue);
    bool evalCondition(const QString &condition, const QString &activeKey, const QVariant &activeValue) const;
    void clmnEnbldProcessAll();

signals:
    void afterColEdit(int colIndex);
    void afterColMove();
    void afterColUpdate(int colIndex);
    void afterDelete();
    void afterUpdate();
    void beforeColEdit(int colIndex, bool *cancel);
    void beforeColUpdate(int row, int colIndex, const QString &oldValue, bool *cancel);
    void beforeDelete(bool *cancel);
    void beforeDeleteEX(int rowIndex, const QVariant &bookmark, bool *cancel);
    void beforeUpdate(bool *cancel);
    void change();
    void colButtonClick(int colIndex);
    void columnHeaderClick(GridColumn *col);
    void endCustomEdit(int colIndex);
    void fetchData(int rowIndex, int colIndex, const QVariant &bookmark, QVariant *value);
    void initCustomEdit(int colIndex, long long backColor, long long foreColor, const QFont &font);
    void keyDown(int *keyCode, int *shift);
    void keyPress(int *charCode);
    void keyUp(int keyCode, int shift);
    void listSelected(int colIndex, int listIndex, const QVariant &value);
    void lostFocus();
    void mouseDown(int button, int shift, int x, int y);
    void mouseMove(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void notInList(int colIndex, const QString &newText, bool *cancel);
    void printingProgress(float progress, QObject *object);
    void rowColChange(int lastRow, int lastCol);
    void rowDrag(int a, int b);
    void rowFormat(QVariantList *rowBuffer);
    void selectionChange();
    void showCustomEdit(int colIndex, float left, float top, float width, float height, bool visible);
    void unboundReadData(int rowIndex, const QVariant &bookmark, const QVariantList &values);
    void unboundUpdate(int rowIndex, const QVariant &bookmark, const QVariantList &values);
    void unboundDelete(int rowIndex, const QVariant &bookmark);
    void colChange(int lastCol);
    void cancelUpdate();
    void changeCheck(QString *colKey, bool *value);
    void changeCheckBefore(QString *colKey, bool newValue, bool *cancel);
    void changeList(GridColumn *col, int listIndex, const QVariant &value);
    void clickCell();
    void colEnbldProcess(GridColumn *mainCol, GridColumn *subCol, bool enabled);
    void dblClickCell();
    void enterInLastCol(bool *moveFirstCancel);
    void firstChangeInRow();
    void groupboxVisible(bool visible);
    void keyDownBefore(int *keyCode, int *shift);
    void keyPressBefore(int *charCode);
    void rowChange(int lastRow);
    void rowFormatBefore(QVariantList *rowBuffer);
    void selectionChangeGH();
    void listSelectEX(GridColumn *col, int listIndex, const QVariant &value);
    void popupMenuShow(int x, int y, int rowType);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void ensureColCache() const;
    int dataTypeOf(GridColumn *c) const;
    int customTypeOf(GridColumn *c) const;
    void afterBinding();
    void applyPrintDefaults();
    void bindVirtual();
    void storeNameColumns();
    void rebuildColumnIndex();
    int storeColumnOf(const GridColumn *c) const;
    int storeStatus() const;
    [[nodiscard]] bool loadStoreFromSql(GridConnection *conn, const QString &sql, bool holdSort);
    void replaceColumnsByStore();
    void finishUnboundBind(bool holdSort);
    QString editorValueText(int customType) const;
    void connectGrid();
    void onBeforeCellCommit(int pos, int colIndex, const QVariant &oldValue, QVariant *value, bool *cancel);
    void onCellChanged(int colIndex);
    void onCurrentCellChanged(int lastRow, int lastCol);
    void positionEvents(int lastRow, int lastCol);
    void onRowRefused(const QString &reason);
    // A list whose rows cannot be read says so: it would otherwise stay empty without a word.
    void listUnreadable(const GridConnection *c) const;
    void onCellRefused(int colIndex, const QString &text);
    void onEditorOpened(QWidget *editor, int colIndex);
    // The grid's keys; true when the key is taken (or dropped).
    bool keyHook(QWidget *editor, QKeyEvent *e);
    bool keyDownPart(QWidget *editor, int &key, int &shift);
    bool typedChar(QWidget *editor, QKeyEvent *e);
    // Key handling; false drops the key.
    bool gridKeyDown(int &key, int &shift);
    bool editorKeyDown(QWidget *editor, int &key, int &shift);
    void gridKeyUp(int key, int shift);
    void enterAtLastCol(bool raiseEvent);
    [[nodiscard]] bool commitRow();
    [[nodiscard]] bool ownerClosing();
    bool gridMouseEvent(QEvent *e);
    bool evalCondition(const QString &expr) const;
    // The custom-edit cycle (GridCustomEditing).
    QWidget *customEditInit(GridColumn *c, QWidget *parent) override;
    void customEditShow(GridColumn *c, const QRect &cell, bool visible) override;
    bool customEditEnd(GridColumn *c, QVariant *value) override;
    void customEditEnded(GridColumn *c) override;
    bool noEditableColumnNow() const;
    int lytApply(const QString &text, bool versionTest);
    // True when the type-ahead search took the character.
    bool searchKeyTyped(int ch);
    void onSearchTick();
    bool findUnbound(GridColumn *c, int op, const QString &text);
    int binarySearch(GridColumn *c, int low, int high, const QString &text, int op);
    ctrlGridText *textEditor();
    QLineEdit *maskEditor();
    void wireTextEditor(ctrlGridText *ed);
    void wireMaskEditor(QLineEdit *ed);
    void editorChanged(const QVariant &newRowValue, const QVariant &ruleValue, bool visible);
    void focusGrid();

    GridControl *grid_ = nullptr;
    QPointer<GridControl> gridGuard_;
    CtlForm *chrome_ = nullptr;
    QWidget *watchedWindow_ = nullptr;
    int pendingRow_ = 0, lastColPos_ = 0, lastRowPos_ = 0, lastShift_ = 0, upColumn_ = -1;
    bool retyping_ = false;
    bool firstChange_ = false, insideValidation_ = false, escDown_ = false, moveFirstCancel_ = false;
    bool findNewRec_ = false, afterColUpdateGuard_ = false, buttonGuard_ = false;
    bool clickGuard_ = false, dblGuard_ = false;
    int mouseArea_ = 0;
    struct EnableRule { int mainIndex; QString condition; QList<int> subs; };
    QList<EnableRule> rules_;
    QWidget *numEditor_ = nullptr, *ctlForm_ = nullptr, *maskEdit_ = nullptr;
    QListWidget *listBox_ = nullptr;
    ctrlGridText *ownText_ = nullptr;
    QLineEdit *ownMask_ = nullptr;
    QObject *wiredText_ = nullptr, *wiredMask_ = nullptr;
    int customEditState_ = 0, customKind_ = 0;
    QString searchBuffer_, searchSnapshot_, searchColumn_, autoOrderNum_, autoOrderAlpha_;
    bool isSearchKey_ = false, pendingQuick_ = false, autoOrder_ = false;
    QVariantList sourceParams_;
    QString layoutKey_;
    bool autoSort_ = false;
    bool ownSortOff_ = false;
    bool customShown_ = false;
    GridPictureProvider *pictures_ = nullptr;
    QString colorText_, illegalChars_;
    QTimer *searchTimer_ = nullptr;
    qint32 layoutVersion_ = 0, maxDate_ = 0;
    bool noEditableColumn_ = true;
    QString passwordCols_;
    QHash<QString, QVariant> *special_ = nullptr;
    QVariant specialTag_;

    bool isRebind_ = false, colMoveFirst_On_Init_ = true, colMoveFirst_On_KeyPress_ = true;
    bool fitForm_ = false;
    void fitToForm();
    bool isCellDisable_ = true, fastQuit_ = false, updateWhenQuit_ = false, serialInput_ = true;
    bool allValuesChangeChecked_ = true, cardFontSizeChecked_ = true, dateYearChecked_ = false;
    bool isRowValueBase_ = false, isDefaultValuesCopies_ = false, isHoldRowColPosition_ = false;

    struct ColInfo { int customType = 0, dataType = 0; };
    mutable QHash<int, ColInfo> colCache_;
    mutable bool cacheBuilt_ = false;

    // Connection and record set of our own (unbound loads and CSV texts).
    GridConnection *connection_ = nullptr;
    std::shared_ptr<GridRecordSet> ownRecordSet_;
    QString ownSource_;

    bool ubIsData_ = false, ubDataChanged_ = false;
    std::shared_ptr<qx::formats::CsvTable> store_, deleted_;
    QHash<QString, int> storeIndex_;
    QVector<int> storeColOf_;

    QString snapshot_;
    bool hasSnapshot_ = false;
    QVector<QVariant> rowBase_;
    QList<QPair<QString, QString>> sums_;
};
