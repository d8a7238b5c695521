#pragma once
// The connection a grid reads its rows over and runs owner statements on:
// transactions, statements and record sets. SqlGridConnection is the one over
// Qt Sql (SQLite files, the default engine).

#include "ui/grid/GridRowSource.h"

#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtSql/QSqlDatabase>
#include <memory>

class GridConnection
{
public:
    virtual ~GridConnection() = default;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool beginTrans() = 0;
    [[nodiscard]] virtual bool commitTrans() = 0;
    virtual bool rollbackTrans() = 0;
    virtual int transactionLevel() const = 0;
    // Affected rows, -1 on error (text in lastError).
    virtual int execute(const QString &sql) = 0;
    // Rows of a query; updatable sets write edits back. nullptr on error.
    virtual std::shared_ptr<GridRecordSet> openRecordSet(const QString &sql, bool updatable) = 0;
    // Rows of a query with bound values ("?" in order), read-only.
    virtual std::shared_ptr<GridRecordSet> openRecordSet(const QString &sql, const QVariantList &params) = 0;
    virtual QString lastError() const = 0;
    virtual QString dataSource() const = 0;
};

class SqlGridConnection : public GridConnection
{
public:
    // Opens a SQLite file; check isOpen().
    explicit SqlGridConnection(const QString &path);
    ~SqlGridConnection() override;
    bool isOpen() const override;
    void close() override;
    [[nodiscard]] bool beginTrans() override;
    [[nodiscard]] bool commitTrans() override;
    bool rollbackTrans() override;
    int transactionLevel() const override { return level_; }
    int execute(const QString &sql) override;
    std::shared_ptr<GridRecordSet> openRecordSet(const QString &sql, bool updatable) override;
    std::shared_ptr<GridRecordSet> openRecordSet(const QString &sql, const QVariantList &params) override;
    QString lastError() const override { return error_; }
    QString dataSource() const override { return path_; }
    QSqlDatabase database() const;

private:
    QString name_, path_, error_;
    int level_ = 0;
};

// Rows already read, as a read-only record set (queries with bound values).
class GridRowsRecordSet : public GridRecordSet
{
public:
    GridRowsRecordSet(QStringList names, QVector<int> types, QVector<QVector<QVariant>> rows, QString source)
        : names_(std::move(names)), types_(std::move(types)), rows_(std::move(rows)), source_(std::move(source)) {}
    int fieldCount() const override { return int(names_.size()); }
    QString fieldName(int f) const override { return names_.value(f); }
    int fieldType(int f) const override { return types_.value(f); }
    int recordCount() const override { return int(rows_.size()); }
    QVariant value(int r, int f) const override { return rows_.value(r).value(f); }
    [[nodiscard]] bool setValue(int, int, const QVariant &) override { return false; }
    bool isDirty(int) const override { return false; }
    [[nodiscard]] bool update(int) override { return false; }
    void cancelUpdate(int) override {}
    [[nodiscard]] int addNew() override { return -1; }
    [[nodiscard]] bool remove(int) override { return false; }
    QString source() const override { return source_; }
    QString lastError() const override { return QStringLiteral("Bu kayıt kümesi güncellenemez."); }

private:
    QStringList names_;
    QVector<int> types_;
    QVector<QVector<QVariant>> rows_;
    QString source_;
};

// Rows of one query held in memory; an updatable set over one table writes
// each changed record with one UPDATE (INSERT, DELETE) keyed by its rowid.
class SqlGridRecordSet : public GridRecordSet
{
public:
    static std::shared_ptr<SqlGridRecordSet> open(const QSqlDatabase &db, const QString &sql,
                                                  bool updatable, QString *error,
                                                  const QVariantList &params = {});
    int fieldCount() const override { return int(names_.size()); }
    QString fieldName(int f) const override { return names_.value(f); }
    int fieldType(int f) const override { return types_.value(f); }
    int recordCount() const override { return int(rows_.size()); }
    QVariant value(int r, int f) const override;
    [[nodiscard]] bool setValue(int r, int f, const QVariant &v) override;
    bool isDirty(int r) const override;
    [[nodiscard]] bool update(int r) override;
    void cancelUpdate(int r) override;
    [[nodiscard]] int addNew() override;
    [[nodiscard]] bool remove(int r) override;
    QString source() const override { return sql_; }
    QString lastError() const override { return error_; }
    bool isUpdatable() const { return !table_.isEmpty(); }

private:
    struct Rec {
        QVector<QVariant> values;
        QVector<QVariant> pending;  // invalid = unchanged
        qint64 rowid = 0;
        bool isNew = false, dirty = false;
    };
    // By name: a held handle would keep the connection "in use" after its owner
    // removed it; a write after that finds no open connection and says so.
    QSqlDatabase database() const;
    QString connName_;
    QString sql_, table_, error_;
    QVector<QString> names_;
    QVector<int> types_;
    QVector<Rec> rows_;
};
