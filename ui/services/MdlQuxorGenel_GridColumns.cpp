/*
 * Sets up grid columns and their value lists. The year and month fills share gcDropDown, which
 * finds the column, turns it into a drop-down and empties its list; they then add their items and
 * report the change once at the end. A missing grid or column ends the work quietly, so a mistyped
 * key shows up only as a column that was not set up.
 */
#include "ui/services/MdlQuxorGenel_GridColumns.h"

#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QLocale>

namespace MdlQuxorGenel {

namespace {

// Accepts the bare grid or its wrapper; null or an object of another class gives null, which
// gcDropDown passes on as "no column".
GridControl *gcGrid(QObject *grid)
{
    if (auto *g = qobject_cast<GridControl *>(grid))
        return g;
    if (auto *w = qobject_cast<clsGridEX *>(grid))
        return w->gridObject();
    return nullptr;
}

// Switches the column to a drop-down list and empties it; the wrapper sets
// the edit type through its own setting.
GridColumn *gcDropDown(QObject *grid, const QString &key)
{
    GridControl *g = gcGrid(grid);
    GridColumn *c = g ? g->columns().item(key) : nullptr;
    if (!c)
        return nullptr;
    c->setHasValueList(true);
    c->setTextAlignment(GridCodes::AlignLeft);
    if (auto *w = qobject_cast<clsGridEX *>(grid))
        w->setClmnEditType(key, GridCodes::EditDropDown);
    else
        c->setEditType(GridCodes::EditDropDown);
    // Emptying the list here lets a fill be repeated, for example with another first year, without
    // doubling the items.
    c->valueList().clear();
    return c;
}

}  // namespace

void vListRead_year(QObject *grid, const QString &columnKey, qint16 firstYear, qint16 count)
{
    QX_TRACE("MdlQuxorGenel", "vListRead_year");
    GridColumn *c = gcDropDown(grid, columnKey);
    if (!c)
        return;
    // The sum is computed as int, so it cannot wrap in 16 bits. First year 2020 with count 3 gives
    // 2020, 2021 and 2022; a count of 0 or less leaves the list empty.
    for (int y = firstYear; y < firstYear + count; ++y)
        c->valueList().add(y, QString::number(y));
    c->valueListChanged();
}

void VListRead_Month(QObject *grid, const QString &columnKey)
{
    QX_TRACE("MdlQuxorGenel", "VListRead_Month");
    GridColumn *c = gcDropDown(grid, columnKey);
    if (!c)
        return;
    // The locale is fixed so that the month names stay Turkish whatever the system language is.
    // The stored values are the numbers 1 to 12, not padded texts.
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    for (int m = 1; m <= 12; ++m)
        c->valueList().add(m, tr.standaloneMonthName(m, QLocale::LongFormat));
    c->valueListChanged();
}

qint16 VListFindValue(const GridColumn *column, const QString &text)
{
    if (!column)
        return 0;
    for (const GridValueListItem &it : column->valueList().items()) {
        // Values are compared as text: a month stored as the number 3 is found by "3" but not by
        // "03". An item whose image index is 0 cannot be told from no match.
        if (it.value.toString() == text)
            return qint16(it.imageIndex);
    }
    return 0;
}

void VListDefaultMark(GridColumn *column, const QVariant &value, bool flag)
{
    if (!column || !column->hasValueList())
        return;
    GridValueList &list = column->valueList();
    for (int i = 0; i < list.count(); ++i) {
        // Items with other values keep their mark, so moving a default takes two calls: false for
        // the old value and true for the new one.
        if (GridValueList::sameValue(list.item(i).value, value))
            list.item(i).isDefault = flag;
    }
    column->valueListChanged();
}

void GridCardColumnAdd(GridControl *grid)
{
    QX_TRACE("MdlQuxorGenel", "GridCardColumnAdd");
    if (!grid || grid->columns().item(QStringLiteral("CardCaption")))
        return;
    GridColumn *c = grid->columns().add(QStringLiteral("CardCaption"));
    if (!c)
        return;
    c->setCaption(QString());
    c->setCardCaption(true);
    c->setVisible(false);
}

void GridColFormat(std::initializer_list<GridControl *> grids)
{
    QX_TRACE("MdlQuxorGenel", "GridColFormat");
    for (GridControl *g : grids) {
        if (!g)
            continue;
        // Columns are counted from 1 here, while the value-list items in VListDefaultMark are
        // counted from 0.
        for (int i = 1; i <= g->columns().count(); ++i) {
            GridColumn *c = g->columns().item(i);
            const QString format = gridColumnNoFormat(c->key());
            // An empty format means the key has no special format; the column then keeps the one
            // it has.
            if (!format.isEmpty())
                c->setFormat(format);
        }
    }
}

void ColumnsAta(clsGridEX *grid, qint32 colType, const QString &key, bool visible, bool selectable,
                const QVariant &defaultValue, bool separator, bool buttonEllipsis)
{
    QX_TRACE("MdlQuxorGenel", "ColumnsAta");
    GridColumns *columns = grid ? grid->columns() : nullptr;
    if (!columns)
        return;
    // The column has to be added first, because the wrapper's settings below address it by its
    // key.
    GridColumn *c = columns->add(key);
    if (!c)
        return;
    c->setCaption(key);
    c->setColumnType(colType == 2 ? 3 : 0);
    grid->setClmnEditType(key, colType);
    grid->setColSelectable(key, selectable);
    c->setDefaultValue(defaultValue);
    c->setVisible(visible);
    if (buttonEllipsis)
        c->setButtonStyle(1);
    if (colType == -1) {
        c->setTextAlignment(GridCodes::AlignRight);
        c->setFormat(QStringLiteral("Standard"));
    }
    if (separator)
        c->setTag(QStringLiteral("000001"));
}

}  // namespace MdlQuxorGenel
