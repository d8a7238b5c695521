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

GridTableView::GridTableView(GridControl *grid) : QTableView(grid), g_(grid)
{
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
}

bool GridTableView::finishEdit()
{
    auto *d = qobject_cast<GridDelegate *>(itemDelegate());
    if (d && d->activeEditor()) {
        QWidget *ed = d->activeEditor();
        commitData(ed);
        if (d->lastCommitRefused() && d->activeEditor() == ed)
            return false;
        closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
    return true;
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        g_->currentMoved(current.row(), current.column());
}

void GridTableView::keyReleaseEvent(QKeyEvent *e)
{
    if (g_->runKeyHook(nullptr, e))
        return;
    QTableView::keyReleaseEvent(e);
}

void GridTableView::focusOutEvent(QFocusEvent *e)
{
    QTableView::focusOutEvent(e);
    emit g_->focusLost();
}

void GridTableView::keyPressEvent(QKeyEvent *e)
{
    if (g_->runKeyHook(nullptr, e))
        return;
    if (e->key() == Qt::Key_Delete && state() != EditingState && g_->allowDelete()) {
        (void)g_->deleteCurrent();  // a refusal was named (rowDeleteRefused or the handler that cancelled)
        return;
    }
    QTableView::keyPressEvent(e);
}

void GridTableView::paintEvent(QPaintEvent *e)
{
    QTableView::paintEvent(e);
    if (!g_->groupHeaders().isEmpty())
        paintGroupHeaders();
}

QRect GridTableView::expandMarkRect(int modelRow) const
{
    const int h = g_->groupHeaderAt(modelRow);
    if (h < 0)
        return QRect();
    QFont bold = font();
    bold.setBold(true);
    const int indent = QFontMetrics(bold).height();
    const int side = qMax(7, qMin(11, rowHeight(modelRow) - 6)) | 1;  // odd: the cross sits in the middle
    const int top = rowViewportPosition(modelRow) + (rowHeight(modelRow) - side) / 2;
    return QRect(4 + g_->groupHeaders().at(h).level * indent, top, side, side);
}

void GridTableView::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        const int r = rowAt(e->position().toPoint().y());
        const int h = r >= 0 ? g_->groupHeaderAt(r) : -1;
        if (h >= 0 && expandMarkRect(r).adjusted(-2, -2, 2, 2).contains(e->position().toPoint())) {
            g_->setGroupExpanded(h, !g_->groupExpanded(h));
            e->accept();
            return;
        }
    }
    QTableView::mousePressEvent(e);
}

// A header row is one band over all columns: the caption from its level's
// indent, the group sums under their columns.
void GridTableView::paintGroupHeaders()
{
    const int rows = model()->rowCount();
    if (rows <= 0)
        return;
    int first = rowAt(0), last = rowAt(viewport()->height() - 1);
    if (first < 0)
        return;
    if (last < 0)
        last = rows - 1;
    QPainter p(viewport());
    const QColor back = GridColors::toQColor(g_->color(GridControl::BackColorRowGroup), QColor(0xe4, 0xe9, 0xf2));
    const QColor fore = GridColors::toQColor(g_->color(GridControl::ForeColorRowGroup), palette().color(QPalette::Text));
    const QColor line = GridColors::toQColor(g_->color(GridControl::GridLinesColor), QColor(0xb0, 0xb0, 0xb0));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics fm(bold);
    const auto &cache = g_->colCache();
    const int indent = fm.height();
    for (int r = first; r <= last; ++r) {
        const int h = g_->groupHeaderAt(r);
        if (h < 0 || isRowHidden(r))
            continue;
        const GridControl::GroupInfo gi = g_->groupHeaderInfo(h);
        const QRect band(0, rowViewportPosition(r), viewport()->width(), rowHeight(r));
        p.fillRect(band, back);
        p.setPen(line);
        p.drawLine(band.bottomLeft(), band.bottomRight());
        const QRect mark = expandMarkRect(r);
        p.setBrush(palette().color(QPalette::Base));
        p.drawRect(mark.adjusted(0, 0, -1, -1));
        p.setPen(fore);
        const int midY = mark.center().y(), midX = mark.center().x();
        p.drawLine(mark.left() + 2, midY, mark.right() - 3, midY);
        if (!g_->groupExpanded(h))
            p.drawLine(midX, mark.top() + 2, midX, mark.bottom() - 3);
        const int textLeft = mark.right() + 5;
        int captionRight = band.right() - 4;
        for (int vc = 0; vc < cache.size(); ++vc) {
            if (isColumnHidden(vc))
                continue;
            const auto it = gi.sums.constFind(cache.at(vc).col->index());
            if (it == gi.sums.constEnd())
                continue;
            const QRect cell(columnViewportPosition(vc), band.top(), columnWidth(vc), band.height());
            p.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                       cache.at(vc).format.text(QVariant(it.value())));
            if (cell.left() > textLeft + indent)
                captionRight = qMin(captionRight, cell.left() - 4);
        }
        const QRect cap(textLeft, band.top(), qMax(0, captionRight - textLeft), band.height());
        p.drawText(cap, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(gi.caption, Qt::ElideRight, cap.width()));
    }
}

#include "moc_GridTableView.cpp"
