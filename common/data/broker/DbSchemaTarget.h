#pragma once

#include "common/data/DbConnection.h"
#include "common/data/broker/SchemaRepair.h"

#include <functional>

// The repair's view of a data-layer connection: tables and columns through
// the layer's DDL (which keeps its column catalogue), and the record of the
// stored views it made (table `dal_views`: name, digest of the SQL).
class DbSchemaTarget : public SchemaTarget
{
public:
    // `common` is the database "Copy" mode reads rows from (may be null).
    DbSchemaTarget(qx::DbConnectionPtr target, qx::DbConnectionPtr common);

    [[nodiscard]] bool snapshot(SchemaSnapshot *out, QString *error) override;
    [[nodiscard]] bool createTable(const MasterTable &table, QString *error) override;
    [[nodiscard]] bool addField(const QString &table, const MasterField &field, QString *error) override;
    [[nodiscard]] bool createIndex(const QString &table, const MasterIndex &index, QString *error) override;
    [[nodiscard]] bool dropIndex(const QString &table, const QString &index, QString *error) override;
    [[nodiscard]] bool createView(const MasterView &view, const QString &digest, QString *error) override;
    [[nodiscard]] bool begin() override;
    [[nodiscard]] bool commit() override;
    void rollback() override;
    QString version() override;
    [[nodiscard]] bool setVersion(const QString &version) override;
    [[nodiscard]] bool copyRows(const MasterTable &table, QString *error) override;
    [[nodiscard]] bool fillRows(const MasterTable &table, QString *error) override;

    // Replaces the placeholders of copy statements ("{olddb}", "{newdb}",
    // "{year}"); a statement that still holds "{olddb}" is refused.
    void setPlaceholders(std::function<QString(const QString &)> replace) { replace_ = std::move(replace); }

    static qx::DbColumnInfo columnInfo(const MasterField &field);

private:
    [[nodiscard]] bool run(const QString &sql, QString *error);
    qx::DbConnectionPtr cn_;
    qx::DbConnectionPtr common_;
    std::function<QString(const QString &)> replace_;
};
