#pragma once
// One column of the grid control with the design properties the windows and the
// layout store read and write, and its value list.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

class GridControl;

// Codes of the column settings (kept as the stored layouts and the windows use them).
namespace GridCodes {
enum ColumnType { ColText = 0, ColTypeNone = 1, ColCheckBox = 3 };
enum EditType { EditCustom = -1, EditNone = 0, EditTextBox = 1, EditCheckBox = 2, EditDropDown = 3,
                EditCalendar = 4, EditCombo = 5 };
enum SortType { SortText = 1, SortNumeric = 2, SortDate = 3 };
enum Alignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
enum RowType { RowRecord = 0, RowGroupHeader = 1, RowNewRecord = 2, RowGroupFooter = 3 };
}

struct GridValueListItem {
    QVariant value;
    QString text;
    int imageIndex = -1;
    bool isDefault = false;
};

// Items found by value: numbers compare as numbers, anything else as text.
class GridValueList
{
public:
    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.isEmpty(); }
    void clear() { items_.clear(); }
    GridValueListItem &add(const QVariant &value, const QString &text = QString());
    const GridValueListItem &item(int i) const { return items_.at(i); }
    GridValueListItem &item(int i) { return items_[i]; }
    // -1 when no item has the value.
    int find(const QVariant &value) const;
    const QList<GridValueListItem> &items() const { return items_; }

    static bool sameValue(const QVariant &a, const QVariant &b);

private:
    QList<GridValueListItem> items_;
};

#define QXG_COL_PROP(Type, get, Set, def)                                    \
public:                                                                      \
    Type get() const { return m_##get; }                                     \
    void set##Set(const Type &v)                                             \
    {                                                                        \
        if (m_##get == v) return;                                            \
        m_##get = v;                                                         \
        touch();                                                             \
    }                                                                        \
private:                                                                     \
    Type m_##get = def;

class GridColumn
{
public:
    explicit GridColumn(GridControl *owner, const QString &key = QString());

    GridControl *owner() const { return owner_; }
    // 1-based, fixed for the column's life (its place in the collection).
    int index() const { return index_; }

    QXG_COL_PROP(QString, key, Key, QString())
    QXG_COL_PROP(int, colPosition, ColPosition, 0)
    QXG_COL_PROP(QString, caption, Caption, QString())
    QXG_COL_PROP(QString, dataField, DataField, QString())
    QXG_COL_PROP(bool, visible, Visible, true)
    QXG_COL_PROP(bool, selectable, Selectable, true)
    QXG_COL_PROP(int, width, Width, 1500)
    QXG_COL_PROP(QString, format, Format, QString())
    QXG_COL_PROP(QString, groupFormat, GroupFormat, QString())
    QXG_COL_PROP(QString, totalRowFormat, TotalRowFormat, QString())
    QXG_COL_PROP(QString, totalRowPrefix, TotalRowPrefix, QString())
    QXG_COL_PROP(QString, groupPrefix, GroupPrefix, QString())
    QXG_COL_PROP(QString, groupEmptyStringCaption, GroupEmptyStringCaption, QString())
    QXG_COL_PROP(int, textAlignment, TextAlignment, 0)
    QXG_COL_PROP(int, headerAlignment, HeaderAlignment, 0)
    QXG_COL_PROP(int, sortType, SortType, 1)
    QXG_COL_PROP(int, columnType, ColumnType, 0)
    QXG_COL_PROP(int, editType, EditType, 1)
    QXG_COL_PROP(bool, hasValueList, HasValueList, false)
    QXG_COL_PROP(QVariant, defaultValue, DefaultValue, QVariant())
    QXG_COL_PROP(int, maxLength, MaxLength, 0)
    QXG_COL_PROP(int, nullBehavior, NullBehavior, 0)
    QXG_COL_PROP(bool, cardCaption, CardCaption, false)
    QXG_COL_PROP(QString, tag, Tag, QString())
    QXG_COL_PROP(bool, fetchData, FetchData, false)
    QXG_COL_PROP(bool, fetchIcon, FetchIcon, false)
    QXG_COL_PROP(int, aggregateFunction, AggregateFunction, 0)
    QXG_COL_PROP(bool, allowSizing, AllowSizing, true)
    QXG_COL_PROP(int, buttonStyle, ButtonStyle, 0)
    QXG_COL_PROP(QString, cellStyle, CellStyle, QString())
    QXG_COL_PROP(int, defaultIcon, DefaultIcon, 0)
    QXG_COL_PROP(int, headerIcon, HeaderIcon, 0)
    QXG_COL_PROP(QString, headerStyle, HeaderStyle, QString())
    QXG_COL_PROP(QString, headerToolTip, HeaderToolTip, QString())
    QXG_COL_PROP(bool, replaceValues, ReplaceValues, false)
    QXG_COL_PROP(bool, wordWrap, WordWrap, false)
    QXG_COL_PROP(bool, frozen, Frozen, false)

public:
    // Set when the column's cell of the current row was edited; no repaint.
    bool changed() const { return changed_; }
    void setChanged(bool v) { changed_ = v; }

    GridValueList &valueList() { return valueList_; }
    const GridValueList &valueList() const { return valueList_; }
    // Call after changing the value list so that shown texts follow.
    void valueListChanged() { touch(); }

    // Copies every design property and the value list (not key and index).
    void copyDesignFrom(const GridColumn &src);

private:
    friend class GridColumns;
    void touch();

    GridControl *owner_;
    int index_ = 0;
    bool changed_ = false;
    GridValueList valueList_;
};

#undef QXG_COL_PROP

// The control's column collection; indexes are 1-based.
class GridColumns
{
public:
    explicit GridColumns(GridControl *owner) : owner_(owner) {}
    ~GridColumns();
    GridColumns(const GridColumns &) = delete;
    GridColumns &operator=(const GridColumns &) = delete;

    int count() const { return int(cols_.size()); }
    // nullptr when out of range.
    GridColumn *item(int index) const;
    // Key lookup without regard to case; nullptr when none.
    GridColumn *item(const QString &key) const;
    GridColumn *add(const QString &key = QString(), int position = 0);
    void remove(int index);
    void clear();

private:
    void renumber();
    GridControl *owner_;
    QList<GridColumn *> cols_;
};
