#pragma once
// A read-only column of the ledger's list grids: caption, data field, width
// in twips, sort type and format; numbers right-aligned.

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QString>

namespace MuhGrid {

inline GridColumn *col(GridControl *g, const QString &key, const QString &caption, int width,
                       int sortType = GridCodes::SortText, const QString &format = QString())
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setEditType(GridCodes::EditNone);
    c->setSortType(sortType);
    c->setFormat(format);
    if (sortType == GridCodes::SortNumeric)
        c->setTextAlignment(GridCodes::AlignRight);
    return c;
}

}  // namespace MuhGrid
