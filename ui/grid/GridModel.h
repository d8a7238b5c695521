#pragma once

#include <QtCore/QModelIndex>
#include <QtCore/QAbstractTableModel>

class GridControl;

class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(GridControl *grid);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void resetAll() { beginResetModel(); endResetModel(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void rowsAdded(int first, int last) { beginInsertRows({}, first, last); endInsertRows(); }
    void rowsRemoved(int first, int last) { beginRemoveRows({}, first, last); endRemoveRows(); }
    void refreshAll();

private:
    GridControl *g_;
};
