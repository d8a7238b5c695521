#pragma once

#include "common/data/broker/MasterSchema.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

// What a database holds now, as far as the repair compares it: tables with
// their columns, index names, and the stored views with the digest of the SQL
// they were made from. Names are compared by the Turkish case rule.
struct SchemaSnapshot {
    QHash<QString, QSet<QString>> columns;   // folded table name -> folded column names
    QSet<QString> indexes;                   // folded index names
    QHash<QString, QString> views;           // folded view name -> SQL digest ("" unknown)
    [[nodiscard]] bool hasTable(const QString &table) const;
    [[nodiscard]] bool hasColumn(const QString &table, const QString &column) const;
};

// The operations the repair needs from a database; the broker supplies one
// over a data-layer connection, tests may supply others.
class SchemaTarget
{
public:
    virtual ~SchemaTarget() = default;
    [[nodiscard]] virtual bool snapshot(SchemaSnapshot *out, QString *error) = 0;
    [[nodiscard]] virtual bool createTable(const MasterTable &table, QString *error) = 0;
    [[nodiscard]] virtual bool addField(const QString &table, const MasterField &field, QString *error) = 0;
    [[nodiscard]] virtual bool createIndex(const QString &table, const MasterIndex &index, QString *error) = 0;
    // Drops an index the master schema no longer has.
    [[nodiscard]] virtual bool dropIndex(const QString &table, const QString &index, QString *error)
    {
        Q_UNUSED(table);
        if (error)
            *error = QStringLiteral("dropping index ") + index + QStringLiteral(" is not supported");
        return false;
    }
    // Creates or replaces the view and remembers the digest of its SQL.
    [[nodiscard]] virtual bool createView(const MasterView &view, const QString &digest, QString *error) = 0;
    [[nodiscard]] virtual bool begin() = 0;
    [[nodiscard]] virtual bool commit() = 0;
    virtual void rollback() = 0;
    virtual QString version() = 0;
    [[nodiscard]] virtual bool setVersion(const QString &version) = 0;
    // "Copy" mode: runs the table's copy statement on the target.
    [[nodiscard]] virtual bool copyRows(const MasterTable &table, QString *error) = 0;
    // Runs the table's fill statement on the target.
    [[nodiscard]] virtual bool fillRows(const MasterTable &table, QString *error)
    {
        if (error)
            *error = QStringLiteral("filling ") + table.name + QStringLiteral(" is not supported");
        return false;
    }
};

// One step of a repair, kept for the progress notice and for tests.
struct RepairStep {
    enum Kind { CreateTable, AddField, CreateIndex, CreateView, CopyRows, DropIndex, FillRows };
    Kind kind;
    QString table;    // the table (or view) the step works on
    QString detail;   // field or index name
};

class SchemaRepair
{
public:
    enum Status {
        Ok = 0,
        BadMode = 1,          // neither "Repair" nor "Copy"
        TargetUnreadable = 2, // the target cannot be read: not a database
        NoMaster = 3,         // the common database holds no master schema
        StepFailed = 4,       // a step failed; everything was rolled back
    };

    // The steps that bring `now` to the master schema of that module and
    // database kind; empty when it is up to date.
    static QList<RepairStep> plan(const MasterSchema &master, int moduleKind, int dbKind,
                                  const SchemaSnapshot &now, bool copyMode);

    // Plans and applies in one transaction, then stamps `version` when the
    // target's version differs. A failure rolls back every step.
    static int run(const MasterSchema &master, int moduleKind, int dbKind, SchemaTarget &target,
                   const QString &mode, const QString &version, QString *error = nullptr,
                   QList<RepairStep> *done = nullptr,
                   const std::function<void(const RepairStep &)> &progress = {});

    static QString viewDigest(const MasterView &view);
};
