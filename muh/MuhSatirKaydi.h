/*
 * Keeps a grid's records in a list of rows, each with its current cells, a snapshot for undo and
 * two flags. Records that were read enter through append, and new ones through addNew. The first
 * grid edit takes the snapshot, then update hands the record to the window's write step or
 * cancelUpdate puts the snapshot back. Records are addressed by position, so removing one shifts
 * the numbers of those after it.
 */
#pragma once
// Rows a window holds and writes itself: typed fields in memory, and a
// write step the window gives for a record when the grid commits it. A
// refused write keeps the record's edits on screen with the reason; a new
// record that could not be written goes again.

#include "ui/grid/GridControl.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <functional>

class MuhSatirKaydi : public GridRecordSet
{
public:
    // `write(record, &error)`: true when the record is stored.
    using Write = std::function<bool(int record, QString *error)>;
    MuhSatirKaydi(QStringList fields, QList<int> types, Write write = {})
        : fields_(std::move(fields)), types_(std::move(types)), write_(std::move(write)) {}
    int fieldCount() const override { return int(fields_.size()); }
    QString fieldName(int f) const override { return fields_.value(f); }
    int fieldType(int f) const override { return types_.value(f, GridDataType::Text); }
    int recordCount() const override { return int(rows_.size()); }
    // An index out of range gives an empty value instead of failing, for the record as well as the
    // field.
    QVariant value(int r, int f) const override { return rows_.value(r).cells.value(f); }
    QVariant value(int r, const QString &field) const { return value(r, fieldIndex(field)); }
    [[nodiscard]] bool setValue(int r, int f, const QVariant &v) override
    {
        if (r < 0 || r >= rows_.size() || f < 0 || f >= fields_.size())
            return false;
        Row &row = rows_[r];
        // Only the first edit takes the snapshot. If a cell goes 5, 7, 9 before the commit,
        // cancelUpdate returns it to 5, not 7.
        if (!row.dirty) {
            row.saved = row.cells;
            row.dirty = true;
        }
        row.cells[f] = v;
        return true;
    }
    // Sets a cell without marking the record pending, so no commit follows from it. On a record
    // that is already dirty, cancelUpdate undoes this value too, because the whole row is
    // restored.
    void setValue(int r, const QString &field, const QVariant &v)
    {
        const int f = fieldIndex(field);
        if (r >= 0 && r < rows_.size() && f >= 0)
            rows_[r].cells[f] = v;
    }
    // A record as read, not pending.
    int append(const QVariantList &cells)
    {
        Row row;
        // The row always gets one cell per field: missing values stay empty and surplus ones are
        // ignored.
        row.cells = QVector<QVariant>(fields_.size());
        for (int i = 0; i < cells.size() && i < fields_.size(); ++i)
            row.cells[i] = cells.at(i);
        row.stored = true;
        rows_.append(row);
        return int(rows_.size()) - 1;
    }
    void clear() { rows_.clear(); }
    bool isDirty(int r) const override { return rows_.value(r).dirty; }
    bool isStored(int r) const { return rows_.value(r).stored; }
    [[nodiscard]] bool update(int r) override
    {
        if (r < 0 || r >= rows_.size())
            return false;
        error_.clear();
        // The write step gets the record's index and reads the cells through value(). The record
        // must still be at that index when it returns, since the flags are set there. Without a
        // write step the commit succeeds in memory.
        if (write_ && !write_(r, &error_))
            return false;
        rows_[r].dirty = false;
        rows_[r].stored = true;
        return true;
    }
    void cancelUpdate(int r) override
    {
        if (r < 0 || r >= rows_.size())
            return;
        // A record that was never written has no earlier state to return to, so the whole row
        // goes.
        if (!rows_[r].stored) {
            rows_.removeAt(r);
            return;
        }
        if (rows_[r].dirty)
            rows_[r].cells = rows_[r].saved;
        rows_[r].dirty = false;
    }
    [[nodiscard]] int addNew() override
    {
        Row row;
        row.cells = QVector<QVariant>(fields_.size());
        rows_.append(row);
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
    QString lastError() const override { return error_; }

private:
    struct Row
    {
        QVector<QVariant> cells, saved;
        bool dirty = false, stored = false;
    };
    QStringList fields_;
    QList<int> types_;
    Write write_;
    QList<Row> rows_;
    QString error_;
};
