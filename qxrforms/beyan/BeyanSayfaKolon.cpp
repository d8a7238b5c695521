/*
 * Builds page-grid columns, fills their drop-down lists and completes select texts so that the
 * lines come back in the order of their definitions. The functions keep no state of their own;
 * they work on the grid, column or text handed to them.
 */
#include "qxrforms/beyan/BeyanSayfaKolon.h"

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QStringList>

namespace BeyanSayfa {

QString tutarBicimi() { return QStringLiteral("#,##0.00"); }

GridColumn *kolon(GridControl *g, const QString &key, const QString &caption, int width, bool visible, const QString &format)
{
    GridColumn *c = g->columns().add(key);
    c->setCaption(caption);
    c->setDataField(key);
    c->setWidth(width);
    c->setVisible(visible);
    if (!format.isEmpty()) {
        c->setFormat(format);
        c->setTextAlignment(GridCodes::AlignRight);
    }
    return c;
}

void liste(GridColumn *c, const QList<QVariantList> &rows, bool kodlu)
{
    c->setHasValueList(true);
    c->setReplaceValues(true);
    c->setEditType(GridCodes::EditDropDown);
    // Emptied first, so a second call for the same column replaces its entries instead of doubling
    // them.
    c->valueList().clear();
    for (const QVariantList &r : rows)
        c->valueList().add(r.value(0), kodlu ? r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString()
                                             : r.value(1).toString());
    c->valueListChanged();
}

QString satirlar(const QString &secim, const QList<qlonglong> &refs)
{
    QStringList in, sira;
    for (qlonglong r : refs) {
        in << QString::number(r);
        // The size is read before the append, so ranks start at 1: refs 40 and 12 give " WHEN 40
        // THEN 1 WHEN 12 THEN 2".
        sira << QStringLiteral(" WHEN %1 THEN %2").arg(r).arg(sira.size() + 1);
    }
    // A CASE without any WHEN is not valid SQL, so an empty list leaves the ordering out.
    if (in.isEmpty())
        return secim + QStringLiteral("AND ( Ref IN ( -1 ) )");
    return secim + QStringLiteral("AND ( Ref IN ( %1 ) ) ORDER BY CASE Ref%2 END").arg(in.join(QStringLiteral(", ")), sira.join(QString()));
}

}  // namespace BeyanSayfa
