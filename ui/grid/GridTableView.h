#pragma once

#include <QtCore/QModelIndex>
#include <QtWidgets/QTableView>

class GridControl;

class GridTableView : public QTableView
{
    Q_OBJECT
public:
    explicit GridTableView(GridControl *grid);
    // Ends a cell edit, writing the editor's value; false (the editor stays)
    // when the value was refused.
    [[nodiscard]] bool finishEdit();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    int viewState() const { return int(state()); }

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

public:
    // The expand mark of a header row ("+" collapsed, "-" expanded) in the
    // viewport; empty for a record row.
    QRect expandMarkRect(int modelRow) const;

private:
    void paintGroupHeaders();
    GridControl *g_;
};
