#pragma once
// The docking pane manager of a window or container: panes are QDockWidgets
// around a free central area; the layout is saved and loaded as one text,
// and the manager tells its host when the free area changed.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMainWindow>

class DockingPane : public QMainWindow
{
    Q_OBJECT
public:
    // Docking directions as the windows pass them.
    enum Direction { DockLeft = 0, DockRight = 1, DockTop = 2, DockBottom = 3 };
    // Pane options: bits that forbid closing, floating and moving.
    enum Option { NoCloseable = 1, NoFloatable = 2, NoDockable = 4 };

    explicit DockingPane(QWidget *parent = nullptr);

    // A new pane with the manager's next identifier and a width and height
    // of 300, docked at the direction or, with a neighbour, beside it.
    QDockWidget *createPane(int direction, QDockWidget *neighbour = nullptr);
    QDockWidget *findPane(int id) const;
    QList<QDockWidget *> panes() const;
    static int paneId(const QDockWidget *pane);
    static void setPaneId(QDockWidget *pane, int id);

    // The layout as one text ("" for none) and back; false when the text
    // is not a layout of this manager (the layout then stays as it is).
    QString saveStateToString() const;
    [[nodiscard]] bool loadStateFromString(const QString &state);

    // The version text of the designed layout (the pane control's tag).
    QString tag() const { return tag_; }
    void setTag(const QString &tag) { tag_ = tag; }

    // The free area the panes leave, in the manager's own pixels.
    QRect clientRect() const;
    // The option that hides the free area, so that the panes fill the manager.
    void setClientHidden(bool hidden);

signals:
    void layoutChanged();

protected:
    bool event(QEvent *e) override;

private:
    int nextId_ = 1;
    QString tag_;
    QWidget *centre_ = nullptr;
};

// Adds a pane for a control to the manager: the control itself, or for a
// grid ("GridEX") its container window; identifier and tracking sizes only
// where given (> 0).
QDockWidget *dPaneCreate(DockingPane *manager, int direction, QWidget *handle, int options, const QString &caption,
                         QDockWidget *neighbour = nullptr, int id = 0, int minWidth = 0, int maxWidth = 0,
                         int minHeight = 0, int maxHeight = 0);
