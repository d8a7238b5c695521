/*
 * Draws the grid's groups as a staircase of chips joined by lines, and turns clicks and header
 * drops into calls on the grid. No group state is kept here: painting, hit testing and sizing read
 * g_->groups() afresh, and painting and clicking share chipRect(), so what is drawn is what can be
 * hit. A drop travels as a column index in the mime data to the grid, which decides what becomes
 * of it.
 */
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

GridGroupByBox::GridGroupByBox(GridControl *grid) : QWidget(grid), g_(grid)
{
    setObjectName(QStringLiteral("GroupByBox"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
}

QString GridGroupByBox::mimeType()
{
    return QStringLiteral("application/x-quxor-grid-column");
}

QSize GridGroupByBox::sizeHint() const
{
    // The 4 pixels for each group after the first match the downward step in chipRect().
    return QSize(200, fontMetrics().height() * 2 + 8 + qMax(0, int(g_->groups().size()) - 1) * 4);
}

QString GridGroupByBox::chipText(int group) const
{
    const auto groups = g_->groups();
    const GridColumn *c = g_->columns().item(groups.at(group).colIndex);
    // A column that is not found leaves just the arrow. An order of zero or more points up, a
    // negative one down.
    return (c ? c->caption().trimmed() : QString()) + (groups.at(group).order >= 0 ? QStringLiteral("  ▲") : QStringLiteral("  ▼"));
}

QRect GridGroupByBox::chipRect(int group) const
{
    // Each group stands a step right of the one it is inside.
    const QFontMetrics fm = fontMetrics();
    // With captions 40 and 60 pixels wide, the second chip starts at 6 + 40 + 16 + 10 = 72 and the
    // third at 72 + 60 + 16 + 10 = 158. The 16 is the text padding, 8 on both sides, and the 10 is
    // the gap that the connecting line crosses.
    int x = 6;
    for (int i = 0; i < group; ++i)
        x += fm.horizontalAdvance(chipText(i)) + 16 + 10;
    const int h = fm.height() + 6;
    return QRect(x, 3 + group * 4, fm.horizontalAdvance(chipText(group)) + 16, h);
}

void GridGroupByBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor back = GridColors::toQColor(g_->color(GridControl::BackColorGBBox), QColor(0xc8, 0xcf, 0xdc));
    p.fillRect(rect(), back);
    const auto groups = g_->groups();
    if (groups.isEmpty()) {
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, g_->groupByBoxPrompt());
        return;
    }
    const QColor chipBack = GridColors::toQColor(g_->color(GridControl::BackColorHeader), QColor(0xf0, 0xf0, 0xf0));
    const QColor chipFore = GridColors::toQColor(g_->color(GridControl::ForeColorHeader), QColor(Qt::black));
    for (int i = 0; i < groups.size(); ++i) {
        const QRect r = chipRect(i);
        if (i > 0) {
            const QRect prev = chipRect(i - 1);
            p.setPen(QColor(0x70, 0x70, 0x70));
            p.drawLine(prev.right() + 1, prev.center().y(), r.left() - 1, prev.center().y());
        }
        p.fillRect(r, chipBack);
        p.setPen(QColor(0x90, 0x90, 0x90));
        // A one pixel pen draws the right and bottom edges just outside the given size, so the
        // rectangle is shrunk to keep the frame inside the chip.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(chipFore);
        p.drawText(r.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, chipText(i));
    }
}

void GridGroupByBox::mousePressEvent(QMouseEvent *e)
{
    const auto groups = g_->groups();
    for (int i = 0; i < groups.size(); ++i)
        if (chipRect(i).contains(e->position().toPoint())) {
            emit g_->groupByBoxClicked(groups.at(i).colIndex);
            return;
        }
    QWidget::mousePressEvent(e);
}

void GridGroupByBox::dragEnterEvent(QDragEnterEvent *e)
{
    // Qt sends the move and drop events only after the enter event was accepted, so foreign drags
    // end here.
    if (e->mimeData()->hasFormat(mimeType()))
        e->acceptProposedAction();
}

void GridGroupByBox::dragMoveEvent(QDragMoveEvent *e)
{
    if (e->mimeData()->hasFormat(mimeType()))
        e->acceptProposedAction();
}

void GridGroupByBox::dropEvent(QDropEvent *e)
{
    if (!e->mimeData()->hasFormat(mimeType()))
        return;
    bool ok = false;
    // The payload is the column index as decimal text; anything else is dropped without being
    // accepted.
    const int colIndex = QString::fromLatin1(e->mimeData()->data(mimeType())).toInt(&ok);
    if (!ok)
        return;
    e->acceptProposedAction();
    g_->dropOnGroupBox(colIndex);
}

#include "moc_GridGroupByBox.cpp"
