/*
 * Works out how wide the cards of one grid may be, in twips, and keeps two desktop metrics that go
 * into the sum. gs_xxx_cardFit stores the grid and its visible column count in file-wide
 * variables; gf_lng_cardWidth then reads them, compares the result of gf_lng_cardHeight with the
 * room, and narrows the cards when they overflow. The size functions therefore answer for the grid
 * stored last, and give 0 when there is none.
 */
#include "ui/grid/mdlJanusGridModules.h"

#include "ui/grid/GridControl.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QGroupBox>

namespace {
// A QPointer turns null when the grid is destroyed, so later calls return 0 instead of touching a
// dead widget.
QPointer<GridControl> gjgCurrent;
int gjgVisibleCols = 0;
// 0 stands for "not read yet" here and in gjgScroll.
int gjgBorder = 0;
int gjgScroll = 0;
std::function<int(const char *)> gjgReader;

// The desktop's metrics in the system's stored form: -15 twips per pixel.
int gjgDefaultMetric(const char *name)
{
    // A scroll bar 17 pixels wide gives -15 * 17 = -255.
    QStyle *st = QApplication::style();
    if (qstrcmp(name, "ScrollWidth") == 0)
        return -15 * (st ? st->pixelMetric(QStyle::PM_ScrollBarExtent) : 16);
    if (qstrcmp(name, "BorderWidth") == 0)
        return -15 * (st ? st->pixelMetric(QStyle::PM_DefaultFrameWidth) : 1);
    return 0;
}

int gjgRead(const char *name)
{
    return gjgReader ? gjgReader(name) : gjgDefaultMetric(name);
}
}  // namespace

namespace mdlJanusGridModules {

void setMetricReader(std::function<int(const char *)> reader)
{
    gjgReader = std::move(reader);
    gjgBorder = 0;
    gjgScroll = 0;
}

int gf_int_borderWidth()
{
    if (gjgBorder == 0)
        gjgBorder = gjgRead("BorderWidth");
    return gjgBorder;
}

int gf_int_scrollWidth()
{
    if (gjgScroll == 0)
        gjgScroll = gjgRead("ScrollWidth");
    return gjgScroll;
}

void gs_xxx_gridSet(GridControl *grid)
{
    gjgCurrent = grid;
}

bool gf_bln_isFormOrContainer(const QObject *object)
{
    if (!object)
        return false;
    const QString type = QString::fromLatin1(object->metaObject()->className()).toLower();
    static const char *containers[] = {"tabcontrolpage", "ctlcont", "ctlcontainer", "ctrlcontainer", "ctrlgroupbox"};
    for (const char *c : containers)
        if (type == QLatin1String(c))
            return true;
    // A tab page or group box of our own widgets counts as a container too.
    if (object->property("isContainer").toBool() || qobject_cast<const QGroupBox *>(object))
        return true;
    if (const auto *w = qobject_cast<const QWidget *>(object)) {
        // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
        // grandparent, not its parent.
        if (w->parentWidget() && w->parentWidget()->parentWidget()
            && qobject_cast<const QTabWidget *>(w->parentWidget()->parentWidget()))
            return true;
        return w->isWindow();
    }
    return false;
}

long gf_lng_cardHeight()
{
    GridControl *g = gjgCurrent;
    if (!g)
        return 0;
    const long spacing = g->cardSpacing();
    const auto &cols = g->viewColumns();
    if (cols.isEmpty())
        return 2 * spacing;
    const long cell = GridControl::pxToTwips(g->cardView()->lineHeight());
    // One line is added to the visible columns: 5 columns, a 300-twip line and spacing 60 give 300
    // * 6 + 120 = 1920.
    return cell * (gjgVisibleCols + 1) + 2 * spacing;
}

long gf_lng_cardWidth()
{
    GridControl *g = gjgCurrent;
    if (!g)
        return 0;
    QWidget *container = g->parentWidget();
    long w, h;
    // Any other parent is taken as a wrapper around the grid, and its size counts instead.
    if (!container || gf_bln_isFormOrContainer(container)) {
        w = GridControl::pxToTwips(g->width());
        h = GridControl::pxToTwips(g->height());
    } else {
        w = GridControl::pxToTwips(container->width());
        h = GridControl::pxToTwips(container->height());
    }
    // Asking for the width can move the current row: a grid with rows but none current goes to row
    // 1.
    if (g->rowCount() > 0 && g->row() <= 0)
        g->setRow(1);
    long width = w - 2L * g->cardSpacing();
    // The scroll width is negative, so adding it narrows the card: 6000 - 120 - 255 = 5625. An
    // overflow of up to 40 twips is ignored.
    if (gf_lng_cardHeight() - h > 40)
        width += gf_int_scrollWidth();
    return width;
}

void gs_xxx_cardFit(GridControl *grid, int visibleColumns)
{
    gjgCurrent = grid;
    gjgVisibleCols = visibleColumns;
    // The state above is stored even when the grid is not in card view or sizes its own cards.
    if (grid && grid->view() == 1 && !grid->allowCardSizing())
        grid->setCardWidth(int(gf_lng_cardWidth()));
}

}  // namespace mdlJanusGridModules
