#pragma once
// Grid columns the module windows set up alike: drop-down columns of years
// and months, the value-list item lookups, the card-caption column and the
// one-call column set-up through the grid wrapper.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <initializer_list>

class GridColumn;
class GridControl;
class clsGridEX;

namespace MdlQuxorGenel {

// `grid` is the bare grid or its wrapper; the column is found by key.
void vListRead_year(QObject *grid, const QString &columnKey, qint16 firstYear, qint16 count);
void VListRead_Month(QObject *grid, const QString &columnKey);
// The number (image index) of the first item whose value is the text; 0 when none.
qint16 VListFindValue(const GridColumn *column, const QString &text);
// Marks every item of that value (only on a column with a value list).
void VListDefaultMark(GridColumn *column, const QVariant &value, bool flag);

// Tax and identity number columns (keys like "*TC*No*", then "*Vergi*No*")
// take the office's display formats.
void GridColFormat(std::initializer_list<GridControl *> grids);

// Adds the hidden card-caption column "CardCaption"; an existing one stays.
void GridCardColumnAdd(GridControl *grid);
// Adds one column with caption and key `key`: edit type `colType` (column
// type 3 for 2), selectable, default value and visibility; an ellipsis
// button; right-aligned "Standard" numbers for type -1; the separator tag
// "000001".
void ColumnsAta(clsGridEX *grid, qint32 colType, const QString &key, bool visible, bool selectable,
                const QVariant &defaultValue, bool separator, bool buttonEllipsis);

}  // namespace MdlQuxorGenel
