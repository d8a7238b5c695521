#pragma once
// The grid's connection and record set over the data layer (DbConnection,
// RecordSet): the form every window uses, on both engines.

#include "common/data/DbConnection.h"
#include "common/data/RecordSet.h"
#include "ui/grid/GridConnection.h"

#include <QtCore/QVector>

// Random access over the layer's cursor record set; edits are kept here until
// update() writes them through the record set.
class RecordSetGridSource : public GridRecordSet
{
public:
    explicit RecordSetGridSource(qx::RecordSetPtr rs) : rs_(std::move(rs)) {}
    qx::RecordSetPtr recordSet() const { return rs_; }

    int fieldCount() const override { return rs_ ? rs_->fieldCount() : 0; }
    QString fieldName(int f) const override { return rs_->field(f).name; }
    int fieldType(int f) const override;
    QString fieldBaseTable(int f) const override
    {
        return rs_ && f >= 0 && f < rs_->fieldCount() ? rs_->field(f).baseTable : QString();
    }
    int fieldSize(int f) const override
    {
        return rs_ && f >= 0 && f < rs_->fieldCount() && rs_->field(f).logicalType == QLatin1String("TXT")
                   ? rs_->field(f).definedSize : 0;
    }
    int fieldIndex(const QString &name) const override { return rs_ ? rs_->fieldIndex(name) : -1; }
    int recordCount() const override { return (rs_ ? rs_->recordCount() : 0) + int(added_.size()); }
    QVariant value(int r, int f) const override;
    [[nodiscard]] bool setValue(int r, int f, const QVariant &v) override;
    bool isDirty(int r) const override;
    [[nodiscard]] bool update(int r) override;
    void cancelUpdate(int r) override;
    [[nodiscard]] int addNew() override;
    [[nodiscard]] bool remove(int r) override;
    QString source() const override { return rs_ ? rs_->source() : QString(); }
    QString lastError() const override { return error_; }

private:
    bool seek(int r) const;
    [[nodiscard]] bool store(const QHash<int, QVariant> &fields);
    qx::RecordSetPtr rs_;
    QHash<int, QHash<int, QVariant>> pending_;      // record → field → value
    QVector<QHash<int, QVariant>> added_;           // new records not yet written
    QString error_;
};

class DbGridConnection : public GridConnection
{
public:
    explicit DbGridConnection(qx::DbConnectionPtr cn) : cn_(std::move(cn)) {}
    qx::DbConnectionPtr connection() const { return cn_; }
    bool isOpen() const override { return cn_ && cn_->isOpen(); }
    // Open levels are rolled back first: closing never commits a failed batch.
    void close() override;
    [[nodiscard]] bool beginTrans() override;
    [[nodiscard]] bool commitTrans() override;
    bool rollbackTrans() override;
    int transactionLevel() const override { return cn_ ? cn_->depth() : 0; }
    int execute(const QString &sql) override;
    std::shared_ptr<GridRecordSet> openRecordSet(const QString &sql, bool updatable) override;
    std::shared_ptr<GridRecordSet> openRecordSet(const QString &sql, const QVariantList &params) override;
    QString lastError() const override { return error_; }
    QString dataSource() const override { return cn_ ? cn_->path() : QString(); }

private:
    bool take(const qx::DbStatus &st);
    qx::DbConnectionPtr cn_;
    QString error_;
};
