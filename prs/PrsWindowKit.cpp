/*
 * Gives the list windows a shared module entry, columns built from table rows, and task panel text
 * packed with separator characters.
 */
#include "prs/PrsWindowKit.h"

#include "prs/core/MdlPersonel_Hizmet.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

namespace PrsWindowKit {

namespace {
void setGoTo(int code) { MdlPersonel::setYonlendirKodu(qint16(code)); }
}  // namespace

const ModuleWindow::Module &goToModule()
{
    static const ModuleWindow::Module m{&setGoTo, QString(), {}};
    return m;
}

GridColumn *addColumn(GridControl *grid, const Column &column)
{
    GridColumn *c = grid->columns().add(QString::fromUtf8(column.key));
    c->setCaption(QString::fromUtf8(column.caption));
    c->setDataField(QString::fromUtf8(column.field));
    c->setWidth(column.width);
    c->setVisible(column.visible);
    c->setEditType(0);
    // The key decides this, not the caption or field: "Giriş Tarihi" becomes a date column.
    if (c->key().endsWith(QStringLiteral("Tarihi"))) {
        c->setSortType(GridCodes::SortDate);
        c->setFormat(QStringLiteral("dd.mm.yyyy"));
    }
    return c;
}

// Caption "Liste", key "L1", kind 0, no tip and icon 3 give "Liste©L1©0©©3". Nothing is escaped,
// so no part may contain © or the row separator ®.
QString panelRow(const QString &caption, const QString &key, int kind, const QString &tip, int icon)
{
    const QString f = QStringLiteral("©");
    return caption + f + key + f + QString::number(kind) + f + tip + f + QString::number(icon);
}

QString panelText(const QStringList &rows) { return rows.join(QStringLiteral("®")); }

}  // namespace PrsWindowKit
