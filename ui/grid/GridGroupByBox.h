#pragma once

#include <QtCore/QModelIndex>
#include <QtWidgets/QWidget>

class GridControl;

// The strip over the table that shows the groups: a column header dragged
// onto it is offered as a new group, a click on a group asks for its order
// to turn. Without groups it shows the grid's group-by prompt.
class GridGroupByBox : public QWidget
{
    Q_OBJECT
public:
    explicit GridGroupByBox(GridControl *grid);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // A group's place in the box (index into the grid's groups).
    QRect chipRect(int group) const;
    // Drags of a column header carry its column index under this type.
    static QString mimeType();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    QString chipText(int group) const;
    GridControl *g_;
};
