/*
 * Builds a QMainWindow used as a child widget, with docks around a plain central widget.
 * createPane() numbers and places a dock, and dPaneCreate() wraps it for callers that also bring a
 * control, options and size limits. Identifier and object name are set together, because
 * findPane() goes by the first and a saved layout by the second; panes must therefore exist with
 * their final identifiers before loadStateFromString() runs. Dock signals and the manager's own
 * layout and resize events lead to layoutChanged().
 */
#include "ui/forms/DockingPane.h"

#include "ui/forms/CtlForm.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>

namespace {
const char *kPaneId = "quxorPaneId";
}

DockingPane::DockingPane(QWidget *parent) : QMainWindow(parent)
{
    // QMainWindow makes itself a top-level window even with a parent; this turns it back into an
    // embedded child.
    setWindowFlags(Qt::Widget);
    setDockNestingEnabled(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    centre_ = new QWidget(this);
    centre_->setObjectName(QStringLiteral("dpaneClient"));
    setCentralWidget(centre_);
}

// 0 means no pane or no identifier yet; createPane() counts from 1, which leaves 0 free for this.
int DockingPane::paneId(const QDockWidget *pane) { return pane ? pane->property(kPaneId).toInt() : 0; }

void DockingPane::setPaneId(QDockWidget *pane, int id)
{
    pane->setProperty(kPaneId, id);
    // The saved layout finds panes by object name.
    pane->setObjectName(QStringLiteral("dpane_%1").arg(id));
}

QDockWidget *DockingPane::createPane(int direction, QDockWidget *neighbour)
{
    auto *pane = new QDockWidget(this);
    // Skips numbers already taken through setPaneId(): with the counter at 5 and a pane 5 present,
    // the new pane gets 6 and the counter moves to 7.
    while (findPane(nextId_))
        ++nextId_;
    setPaneId(pane, nextId_++);
    pane->resize(300, 300);
    static const Qt::DockWidgetArea areas[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                               Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea};
    const Qt::DockWidgetArea area = areas[qBound(0, direction, 3)];
    if (neighbour && neighbour->parent() == this) {
        addDockWidget(dockWidgetArea(neighbour), pane);
        splitDockWidget(neighbour, pane,
                        direction == DockTop || direction == DockBottom ? Qt::Vertical : Qt::Horizontal);
    } else {
        addDockWidget(area, pane);
        // resizeDocks() works along one axis: a pane at the top gets its height set to 300, one at
        // the left its width.
        resizeDocks({pane}, {300}, direction == DockTop || direction == DockBottom ? Qt::Vertical : Qt::Horizontal);
    }
    connect(pane, &QDockWidget::dockLocationChanged, this, &DockingPane::layoutChanged);
    connect(pane, &QDockWidget::visibilityChanged, this, &DockingPane::layoutChanged);
    connect(pane, &QDockWidget::topLevelChanged, this, &DockingPane::layoutChanged);
    return pane;
}

QDockWidget *DockingPane::findPane(int id) const
{
    for (QDockWidget *d : panes())
        if (paneId(d) == id)
            return d;
    return nullptr;
}

QList<QDockWidget *> DockingPane::panes() const { return findChildren<QDockWidget *>(Qt::FindDirectChildrenOnly); }

QString DockingPane::saveStateToString() const { return QString::fromLatin1(saveState().toBase64()); }

bool DockingPane::loadStateFromString(const QString &state)
{
    if (state.isEmpty())
        return false;
    // With this option a character outside Base64 fails the decoding instead of being skipped, so
    // such a text does not reach restoreState().
    const auto decoded = QByteArray::fromBase64Encoding(state.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && restoreState(*decoded);
}

QRect DockingPane::clientRect() const { return centre_->geometry(); }

void DockingPane::setClientHidden(bool hidden)
{
    // A hidden central widget takes no room: the dock areas share it all.
    centre_->setVisible(!hidden);
}

bool DockingPane::event(QEvent *e)
{
    // The base class handles the event first, so listeners that read clientRect() see the state
    // after it.
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize)
        emit layoutChanged();
    return r;
}

QDockWidget *dPaneCreate(DockingPane *manager, int direction, QWidget *handle, int options, const QString &caption,
                         QDockWidget *neighbour, int id, int minWidth, int maxWidth, int minHeight, int maxHeight)
{
    QDockWidget *pane = manager->createPane(direction, neighbour);
    QWidget *content = handle;
    if (handle && CtlForm::typeNameOf(handle) == QLatin1String("GridEX") && handle->parentWidget())
        content = handle->parentWidget();
    QDockWidget::DockWidgetFeatures f = QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable
                                      | QDockWidget::DockWidgetMovable;
    if (options & DockingPane::NoCloseable)
        f &= ~QDockWidget::DockWidgetClosable;
    if (options & DockingPane::NoFloatable)
        f &= ~QDockWidget::DockWidgetFloatable;
    if (options & DockingPane::NoDockable)
        f &= ~QDockWidget::DockWidgetMovable;
    pane->setFeatures(f);
    pane->setWindowTitle(caption);
    if (content)
        pane->setWidget(content);
    // Replaces the number createPane() gave: in a new manager, a first pane with id 5 is 1 for a
    // moment, then 5, and the next pane without an id gets 2.
    if (id > 0)
        DockingPane::setPaneId(pane, id);
    if (minWidth > 0)
        pane->setMinimumWidth(minWidth);
    if (maxWidth > 0)
        pane->setMaximumWidth(maxWidth);
    if (minHeight > 0)
        pane->setMinimumHeight(minHeight);
    if (maxHeight > 0)
        pane->setMaximumHeight(maxHeight);
    return pane;
}

#include "moc_DockingPane.cpp"
