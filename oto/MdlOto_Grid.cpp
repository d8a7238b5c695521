/*
 * Prepares the office's grids and turns their cells into data. It fills value lists from the tax
 * file and the common database, hides columns, and reads defaults or the current row into an array
 * or a field map. Column positions count from 1 and the arrays from 0, so position i lands at i -
 * 1. The functions that take a grid do nothing with a null one.
 */
#include "oto/MdlOto_Grid.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

namespace MdlOtoGrid {
namespace {

// "(Yok)" first, then the offices of a table by name.
void officeList(clsGridEX *grid, const QString &column, const QString &table)
{
    // A grid without the column is left before any query runs, which lets VListRead_Muk serve
    // grids that have just some of these columns.
    if (!grid || !grid->isColumsExist(column))
        return;
    QList<mdlQuxorDB::ValueListItem> items{{QString(), QStringLiteral("(Yok)")}};
    items += mdlQuxorDB::puValueListItems(QStringLiteral("SELECT Kodu, Adı, 0 FROM ") + table + QStringLiteral(" ORDER BY Adı "),
                                          mdlQuxorDB::puCn_ado(1));
    mdlQuxorDB::VListSet(grid, column, items);
}

}  // namespace

void VListRead_VD(clsGridEX *grid) { officeList(grid, QStringLiteral("Vergi Dairesi"), QStringLiteral("Vergi_Daireleri")); }

void VListRead_SD(clsGridEX *grid) { officeList(grid, QStringLiteral("SSK Müdürlüğü"), QStringLiteral("SSK_Mudurlukleri")); }

void VListRead_Muk(clsGridEX *grid)
{
    VListRead_VD(grid);
    VListRead_SD(grid);
    if (grid && grid->isColumsExist(QStringLiteral("Entegrasyon")))
        mdlQuxorDB::VListRead(grid, QStringLiteral("Entegrasyon"), QStringLiteral("SELECT RowId, Adı, 0 FROM PRS_XXEntegrasyon "),
                              mdlQuxorDB::puCn_ado(2));
}

void OTO_Mukellef_GridDuzenle(clsGridEX *grid)
{
    GridColumns *cols = grid ? grid->columns() : nullptr;
    if (!cols)
        return;
    static const QStringList hidden = {QStringLiteral("Bağlantılı Firma"), QStringLiteral("Entegrasyon"),
                                       QStringLiteral("CardCaption"), QStringLiteral("Cari Hesap Kartı"),
                                       QStringLiteral("Muhasebe Hesap Kartı")};
    for (int i = 1; i <= cols->count(); ++i) {
        GridColumn *c = cols->item(i);
        const QString key = c ? c->key() : QString();
        // A null column has an empty key and drops out here. The two prefixes are matched with
        // case.
        if (!c || !(hidden.contains(key) || key.startsWith(QLatin1String("MuhKod")) || key.startsWith(QLatin1String("Sep"))))
            continue;
        c->setVisible(false);
        c->setTag(QString());
    }
}

QVariantList SetGridtoVariant(clsGridEX *grid, bool currentRow)
{
    GridColumns *cols = grid ? grid->columns() : nullptr;
    if (!cols || cols->count() == 0)
        return {};
    QVariantList out;
    for (int i = 1; i <= cols->count(); ++i) {
        const GridColumn *c = cols->item(i);
        QVariant v = c ? c->defaultValue() : QVariant();
        // A numeric column's default "12,5" becomes 12.5, and text that is no number, the empty
        // text included, becomes 0. A default that is not text passes as it is.
        if (c && (grid->colIsNumericDbl(i) || grid->colIsNumericLong(i)) && v.typeId() == QMetaType::QString) {
            bool number = false;
            const double d = v.toString().trimmed().replace(u',', u'.').toDouble(&number);
            v = number ? QVariant(d) : QVariant(0.0);
        }
        out << v;
    }
    // The row replaces the defaults completely, empty cells included. gs_xxx_setGridToRs differs
    // here: it falls back to the default cell by cell.
    if (currentRow && grid->rowCount() > 0)
        for (int i = 1; i <= cols->count(); ++i)
            out[i - 1] = grid->valueC(i);
    return out;
}

void gs_xxx_setGridToRs(clsGridEX *grid, const QStringList &fields, QVariantMap *record)
{
    GridColumns *cols = grid ? grid->columns() : nullptr;
    if (!cols)
        return;
    for (int i = 1; i <= cols->count(); ++i) {
        const GridColumn *c = cols->item(i);
        if (!c)
            continue;
        QString field;
        // The record's key is the name as the field list spells it, not the column's spelling. Of
        // two names that differ just in case, the last one wins.
        for (const QString &f : fields)
            if (f.compare(c->key(), Qt::CaseInsensitive) == 0)
                field = f;
        if (field.isEmpty())
            continue;
        QVariant v = grid->valueC(i);
        if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            v = c->defaultValue();
        record->insert(field, v);
    }
}

QList<OtoGrid::Kolon> sablonKolonlari(const QString &name)
{
    QList<OtoGrid::Kolon> cols = OtoGrid::kolonlar(name);
    for (OtoGrid::Kolon &k : cols) {
        // Only lists that are a SELECT on connection 2 are resolved; the others stay as the
        // template gives them.
        if (k.tur != OtoGrid::Tur::Liste || k.listeBaglanti != 2 || !k.liste.startsWith(QLatin1String("SELECT")))
            continue;
        QStringList items;
        // The rows become one inline text: value 1 with text A and value 2 with text B give
        // "1=A|2=B". The connection number then goes to 0, as the text is no longer a query.
        for (const mdlQuxorDB::ValueListItem &v : mdlQuxorDB::puValueListItems(k.liste, mdlQuxorDB::puCn_ado(2)))
            items << v.value.toString() + QLatin1Char('=') + v.text;
        k.liste = items.join(u'|');
        k.listeBaglanti = 0;
    }
    return cols;
}

}  // namespace MdlOtoGrid
