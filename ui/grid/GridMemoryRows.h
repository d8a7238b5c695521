#pragma once
// Rows held only by a window (a card, the default values of a tool): typed
// fields, every edit kept in memory until the window reads it back.

#include "ui/grid/GridControl.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVector>

class GridMemoryRows : public GridRecordSet
{
public:
    GridMemoryRows(QStringList fields, QList<int> types) : fields_(std::move(fields)), types_(std::move(types)) {}
    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int f) const override { return fields_.value(f); }
    int fieldType(int f) const override { return types_.value(f, GridDataType::Text); }
    int recordCount() const override { return int(rows_.size()); }
    QVariant value(int r, int f) const override { return rows_.value(r).value(f); }
    [[nodiscard]] bool setValue(int r, int f, const QVariant &v) override
    {
        if (r < 0 || r >= rows_.size() || f < 0 || f >= fields_.size())
            return false;
        rows_[r][f] = v;
        return true;
    }
    bool isDirty(int) const override { return false; }
    [[nodiscard]] bool update(int) override { return true; }
    void cancelUpdate(int) override {}
    [[nodiscard]] int addNew() override
    {
        rows_.append(QVector<QVariant>(fields_.size()));
        return int(rows_.size()) - 1;
    }
    [[nodiscard]] bool remove(int r) override
    {
        if (r < 0 || r >= rows_.size())
            return false;
        rows_.removeAt(r);
        return true;
    }
    QString source() const override { return QString(); }

private:
    QStringList fields_;
    QList<int> types_;
    QList<QVector<QVariant>> rows_;
};
