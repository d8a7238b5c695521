#include "ui/grid/GridControl.h"
#include "ui/grid/GridControlSupport.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtCore/QDate>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QBitmap>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QValidator>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <string>

GridModel::GridModel(GridControl *grid) : QAbstractTableModel(grid), g_(grid) {}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return g_->modelRowOf(-2);  // total model rows
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(g_->viewColumns().size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    const auto &cache = g_->colCache();
    if (!index.isValid() || index.column() >= cache.size())
        return QVariant();
    const GridControl::ColCache &cc = cache.at(index.column());
    const int pos = g_->posOfModelRow(index.row());
    if (pos == 0)
        return g_->groupHeaderData(index.row(), cc, role);
    switch (role) {
    case Qt::DisplayRole:
        if (cc.check || cc.pictures)
            return QVariant();
        return QVariant(g_->cellText(pos, cc));
    case Qt::DecorationRole:
        if (!cc.pictures)
            return QVariant();
        if (const QPixmap px = g_->valuePicture(pos, cc); !px.isNull())
            return px;
        return QVariant();
    case Qt::ToolTipRole:
        if (!cc.pictures)
            return QVariant();
        return g_->cellText(pos, cc);
    case Qt::EditRole:
        return g_->value(pos, cc.col);
    case Qt::CheckStateRole:
        if (!cc.check)
            return QVariant();
        return gctlTruthy(g_->value(pos, cc.col)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return cc.align;
    case Qt::BackgroundRole:
        if (cc.back.isValid())
            return cc.back;
        if (const GridFormatStyle *st = g_->cellStyleAt(pos, cc.col); st && st->backColor >= 0)
            return QBrush(GridColors::toQColor(st->backColor, QColor()));
        return g_->rowBack(pos);
    case Qt::ForegroundRole:
        if (cc.fore.isValid())
            return cc.fore;
        if (const GridFormatStyle *st = g_->cellStyleAt(pos, cc.col); st && st->foreColor >= 0)
            return QBrush(GridColors::toQColor(st->foreColor, QColor()));
        return g_->foreBrush();
    case Qt::FontRole:
        if (cc.font.isValid())
            return cc.font;
        if (const GridFormatStyle *st = g_->cellStyleAt(pos, cc.col))
            return st->font(g_->font());
        return cc.font;
    default:
        return QVariant();
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::CheckStateRole)
        return g_->editCell(index.row(), index.column(),
                            QVariant(value.toInt() == Qt::Checked));
    if (role != Qt::EditRole)
        return false;
    return g_->editCell(index.row(), index.column(), value);
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal)
        return QVariant();
    const auto &cols = g_->viewColumns();
    if (section < 0 || section >= cols.size())
        return QVariant();
    const GridColumn *c = cols.at(section);
    switch (role) {
    case Qt::DisplayRole: return c->caption();
    case Qt::TextAlignmentRole: return QVariant::fromValue(gctlAlign(c->headerAlignment()));
    case Qt::ToolTipRole: return c->headerToolTip().isEmpty() ? QVariant() : c->headerToolTip();
    default: return QVariant();
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    const auto &cache = g_->colCache();
    if (!index.isValid() || index.column() >= cache.size())
        return Qt::NoItemFlags;
    const GridControl::ColCache &cc = cache.at(index.column());
    if (g_->groupHeaderAt(index.row()) >= 0)
        return Qt::NoItemFlags;  // cursor and clicks pass over group headers
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (cc.col->selectable())
        f |= Qt::ItemIsSelectable;
    const bool editable = g_->allowEdit() && cc.editable;
    if (editable && !cc.check)
        f |= Qt::ItemIsEditable;
    if (cc.check && editable)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void GridModel::refreshAll()
{
    const int r = rowCount(), c = columnCount();
    if (r > 0 && c > 0)
        emit dataChanged(index(0, 0), index(r - 1, c - 1));
    if (c > 0)
        emit headerDataChanged(Qt::Horizontal, 0, c - 1);
}

#include "moc_GridModel.cpp"
