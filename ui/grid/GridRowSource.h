#pragma once
// Where the grid control's rows come from: a bound record set (rows written
// back through it) or a virtual source fed by callbacks (the unbound store).

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QVector>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class GridColumn;

// ADO data type codes, as the column cache and SQL quoting read them.
namespace GridDataType {
enum { None = 0, SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Date = 7,
       Boolean = 11, Byte = 16, BigInt = 20, DBDate = 133, DBTimeStamp = 135, Text = 200 };
}

// The record set a bound grid holds. Records are 0-based; edits are pending
// until update() writes them.
class GridRecordSet
{
public:
    virtual ~GridRecordSet() = default;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;
    virtual int fieldType(int field) const = 0;
    // The defined size of a text field; 0 when not known.
    virtual int fieldSize(int) const { return 0; }
    // The table a field comes from, as the engine reports it; empty when not known.
    virtual QString fieldBaseTable(int) const { return QString(); }
    // -1 when there is no such field (compared without case).
    virtual int fieldIndex(const QString &name) const;
    virtual int recordCount() const = 0;
    virtual QVariant value(int record, int field) const = 0;
    [[nodiscard]] virtual bool setValue(int record, int field, const QVariant &value) = 0;
    virtual bool isDirty(int record) const = 0;
    // Writes the pending edits of the record; false (edits kept) when refused.
    [[nodiscard]] virtual bool update(int record) = 0;
    virtual void cancelUpdate(int record) = 0;
    // Appends an empty record (pending until update); its index, -1 when refused.
    [[nodiscard]] virtual int addNew() = 0;
    [[nodiscard]] virtual bool remove(int record) = 0;
    virtual QString source() const = 0;
    // Last error text of a refused operation.
    virtual QString lastError() const { return QString(); }
};

// A record set held in memory: each record's stored values and its pending
// edits. Subclasses load the records and write update() and remove() to
// their tables; a new record starts from `defaults`.
class BufferedRecordSet : public GridRecordSet
{
public:
    QHash<int, QVariant> defaults;

    int recordCount() const override { return int(recs_.size()); }
    QVariant value(int r, int f) const override { return has(r) ? get(r, f) : QVariant(); }
    [[nodiscard]] bool setValue(int r, int f, const QVariant &v) override
    {
        if (!has(r))
            return false;
        recs_[r].pending[f] = v;
        return true;
    }
    bool isDirty(int r) const override { return has(r) && (!recs_[r].pending.isEmpty() || recs_[r].isNew); }
    void cancelUpdate(int r) override
    {
        if (has(r))
            recs_[r].pending.clear();
    }
    [[nodiscard]] int addNew() override
    {
        Record rec;
        rec.v = QVector<QVariant>(fieldCount());
        for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it)
            rec.v[it.key()] = it.value();
        rec.isNew = true;
        recs_ << rec;
        return int(recs_.size()) - 1;
    }
    QString lastError() const override { return error_; }

    // The value as the grid shows it: the pending edit, else the stored one.
    QVariant get(int r, int f) const
    {
        const Record &rec = recs_.at(r);
        return rec.pending.contains(f) ? rec.pending.value(f) : rec.v.value(f);
    }

protected:
    struct Record {
        QVector<QVariant> v;
        QHash<int, QVariant> pending;
        bool isNew = false;
    };
    bool has(int r) const { return r >= 0 && r < recs_.size(); }
    // After update() wrote them: the values are the record's stored ones.
    void written(int r, const QVector<QVariant> &v)
    {
        Record &rec = recs_[r];
        rec.v = v;
        rec.pending.clear();
        rec.isNew = false;
    }

    QList<Record> recs_;
    QString error_;
};

class GridRowSource
{
public:
    virtual ~GridRowSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const GridColumn &col) const = 0;
    [[nodiscard]] virtual bool setValue(int row, const GridColumn &col, const QVariant &value) = 0;
    virtual bool isRowDirty(int row) const { return false; }
    [[nodiscard]] virtual bool commitRow(int row) { return true; }
    virtual void cancelRow(int row) {}
    // Why the last commit or write was refused.
    virtual QString lastError() const { return QString(); }
    // Index of the new row, -1 when refused.
    [[nodiscard]] virtual int addRow() = 0;
    [[nodiscard]] virtual bool deleteRow(int row) = 0;
    // Columns changed: drop cached field mappings.
    virtual void columnsChanged() {}
};

// Bound rows: each grid column reads the record set's field named by its DataField.
class RecordSetRowSource : public GridRowSource
{
public:
    explicit RecordSetRowSource(std::shared_ptr<GridRecordSet> rs) : rs_(std::move(rs)) {}
    GridRecordSet *recordSet() const { return rs_.get(); }
    std::shared_ptr<GridRecordSet> shared() const { return rs_; }

    int rowCount() const override { return rs_ ? rs_->recordCount() : 0; }
    QVariant value(int row, const GridColumn &col) const override;
    [[nodiscard]] bool setValue(int row, const GridColumn &col, const QVariant &value) override;
    bool isRowDirty(int row) const override { return rs_ && rs_->isDirty(row); }
    [[nodiscard]] bool commitRow(int row) override { return !rs_ || !rs_->isDirty(row) || rs_->update(row); }
    void cancelRow(int row) override { if (rs_) rs_->cancelUpdate(row); }
    [[nodiscard]] int addRow() override { return rs_ ? rs_->addNew() : -1; }
    [[nodiscard]] bool deleteRow(int row) override { return rs_ && rs_->remove(row); }
    void columnsChanged() override { fieldOf_.clear(); }
    QString lastError() const override { return rs_ ? rs_->lastError() : QString(); }
    int fieldOf(const GridColumn &col) const;

private:
    std::shared_ptr<GridRecordSet> rs_;
    mutable QHash<const GridColumn *, int> fieldOf_;
};

// Virtual rows: the owner answers reads, updates, additions and deletions; the
// control's item count says how many rows there are.
struct VirtualRowCallbacks {
    std::function<QVariant(int row, const GridColumn &col)> read;
    std::function<bool(int row, const GridColumn &col, const QVariant &value)> update;
    std::function<int()> add;  // new row index or -1
    std::function<bool(int row)> remove;
};

class VirtualRowSource : public GridRowSource
{
public:
    explicit VirtualRowSource(VirtualRowCallbacks cb) : cb_(std::move(cb)) {}
    int rowCount() const override { return 0; }
    QVariant value(int row, const GridColumn &col) const override
    {
        return cb_.read ? cb_.read(row, col) : QVariant();
    }
    [[nodiscard]] bool setValue(int row, const GridColumn &col, const QVariant &value) override
    {
        return cb_.update && cb_.update(row, col, value);
    }
    [[nodiscard]] int addRow() override { return cb_.add ? cb_.add() : -1; }
    [[nodiscard]] bool deleteRow(int row) override { return cb_.remove && cb_.remove(row); }

private:
    VirtualRowCallbacks cb_;
};
