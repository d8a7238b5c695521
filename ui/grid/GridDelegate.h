/*
 * Connects Qt's item editing and painting to one GridControl through a QStyledItemDelegate
 * subclass. The overrides follow an editor widget from its creation, through loading its value and
 * writing it back, to its destruction. Two members, the current editor and the refusal of the last
 * write, carry state between those calls.
 */
#pragma once

#include <QtCore/QModelIndex>
#include <QtWidgets/QStyledItemDelegate>

class GridControl;

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(GridControl *grid);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &opt,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &opt,
                              const QModelIndex &index) const override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override;
    void paintCell(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const;
    QWidget *activeEditor() const { return active_; }
    // The last write of an editor's value was refused (validation or a handler).
    bool lastCommitRefused() const { return refused_; }
    static bool isCustomEditor(const QWidget *w);

private:
    void focusMoved(QWidget *now);
    GridControl *g_;
    // Mutable, since createEditor, setModelData and destroyEditor are const in Qt's interface and
    // could not otherwise change members.
    mutable QWidget *active_ = nullptr;
    mutable bool refused_ = false;
};
