#pragma once

#include <QtCore/QModelIndex>
#include <QtWidgets/QWidget>

class GridControl;

// One record as labelled lines: caption on the left, value on the right.
class GridCardView : public QWidget
{
    Q_OBJECT
public:
    explicit GridCardView(GridControl *grid);
    QSize sizeHint() const override { return QSize(400, 300); }
    int lineHeight() const;
    // Opens the cell editor on the current line; false when the line cannot be edited.
    bool editCurrent();
    // false (the editor stays) when a committed value was refused.
    [[nodiscard]] bool finishEdit(bool commit);
    bool isEditing() const { return editor_ != nullptr; }
    QWidget *editor() const { return editor_; }
    // The rectangle of a line's value (line from 0).
    QRect valueRect(int line) const;
    // Where the card of `grid` shows `field`'s value, in `window`'s coordinates;
    // empty when the field is hidden, its card is not shown or the line is scrolled away.
    static QRect fieldRect(const QWidget *window, const GridControl *grid, const QString &field);
    // A card taller than the view scrolls: the grid keeps its current line
    // in sight (GridControl::setViewCol), and the wheel scrolls the lines.
    void ensureLineVisible(int line);
    int scrollOffset() const { return scrollY_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    int lineAt(int y) const;
    int captionWidth() const;
    int contentHeight() const;
    void setScroll(int y);
    GridControl *g_;
    QWidget *editor_ = nullptr;
    QModelIndex editIndex_;
    int scrollY_ = 0;  // pixels of the card above the view
};
