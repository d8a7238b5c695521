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

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    int lineAt(int y) const;
    int captionWidth() const;
    GridControl *g_;
    QWidget *editor_ = nullptr;
    QModelIndex editIndex_;
};
