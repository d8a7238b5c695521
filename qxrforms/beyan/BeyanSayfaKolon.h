#pragma once
// The workbench's page grids: a column bound to its field, a column's
// drop-down list, and a page's lines in their definitions' order, as every
// kind's pages set them up.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

class GridColumn;
class GridControl;

namespace BeyanSayfa {

// The amount format of the pages.
QString tutarBicimi();

// A column of `g` bound to the field `key`; with a `format` the cells are
// right-aligned in it.
GridColumn *kolon(GridControl *g, const QString &key, const QString &caption, int width, bool visible = true,
                  const QString &format = QString());

// Makes `c` a drop-down column over `rows` (value, text): its cells show the
// text of their value; with `kodlu` the text is "value - text".
void liste(GridColumn *c, const QList<QVariantList> &rows, bool kodlu = false);

// `secim` (a select ending in its WHERE conditions) limited to the lines
// `refs` in that order; the numbers are the definitions' own, never their text.
QString satirlar(const QString &secim, const QList<qlonglong> &refs);

}  // namespace BeyanSayfa
