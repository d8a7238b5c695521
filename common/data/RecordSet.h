#pragma once
// The small record set the program works with: the rows of one statement,
// read whole, with a cursor (EOF/BOF, absolute position, bookmarks), fields
// by name or index with their logical type and defined size, and, over a
// single table, adding, editing and deleting rows. Record sets are shared
// objects (std::shared_ptr); a clone shares the rows and has its own cursor.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVector>

#include <memory>
#include <vector>

class QSqlRecord;

namespace qx {

struct RsField
{
    QString name;
    QString logicalType;  // TXT, MEMO, LNG, INT, BYTE, DBL, SINGLE, DATE, BOOLEAN, BLOB, COUNTER
    int definedSize = 0;  // texts: the maximum length; 0 when not known
    QString baseTable;
    QString baseColumn;
    bool key = false;
    bool autoIncrement = false;
    bool required = false;
};

// A table a joined statement writes to: its alias in the statement (or its
// name when it has none), the table and its key columns, which the select
// list must carry. Columns of other tables and expressions stay read-only.
struct UpdateTarget
{
    QString alias;
    QString table;
    QStringList key;
};
using UpdateTargets = std::vector<UpdateTarget>;

class RecordSet : public std::enable_shared_from_this<RecordSet>
{
public:
    enum class Mode { ReadOnly, Updatable };
    enum EditMode { EditNone = 0, EditInProgress = 1, EditAdd = 2 };

    // SQL of the layer dialect or a bare table name. Updatable record sets
    // need a single table (or a table name); other texts open read-only.
    static std::shared_ptr<RecordSet> open(const DbConnectionPtr &cn, const QString &sqlOrTable, Mode mode,
                                           DbStatus *status = nullptr);
    // A view with update triggers is updatable with its key. A join is
    // updatable through declared targets: each column goes to the target
    // whose table the engine reports as its origin (or whose alias prefixes
    // it in the select list), and update() writes the changed columns of each
    // target by its key, in one transaction.
    static std::shared_ptr<RecordSet> open(const DbConnectionPtr &cn, const QString &sqlOrTable, Mode mode,
                                           const UpdateTargets &targets, DbStatus *status = nullptr);

    // The rows of `fromWhere` ("FROM … WHERE …" in the layer dialect)
    // grouped by the row keys and spread over one column per value of
    // `pivotExpr`, each cell holding `aggExpr` of its group. Columns: the row
    // keys, then the pivot values named by their text in ascending order
    // (numbers in numeric order, texts by the Turkish rule, a Null value
    // first as "<>"); rows in row-key order; Null where no row fell. With
    // `pivotValues` the pivot columns are exactly these, in this order, even
    // when no row has the value, and other values are left out. Read-only;
    // requery, filter and sort are refused.
    static std::shared_ptr<RecordSet> crosstab(const DbConnectionPtr &cn, const QStringList &rowKeys,
                                               const QString &pivotExpr, const QString &aggExpr,
                                               const QString &fromWhere, const QStringList &pivotValues = {},
                                               DbStatus *status = nullptr);

    [[nodiscard]] bool isOpen() const { return open_; }
    // Discards a pending edit or new row.
    void close();
    [[nodiscard]] bool updatable() const;
    DbConnectionPtr connection() const { return cn_; }
    QString source() const { return source_; }

    // Cursor
    [[nodiscard]] bool eof() const;
    [[nodiscard]] bool bof() const;
    bool moveFirst();
    bool moveNext();
    bool movePrevious();
    bool moveLast();
    int recordCount() const;
    int absolutePosition() const;  // 1-based; -1 at EOF/BOF or when empty
    [[nodiscard]] bool setAbsolutePosition(int position);
    QVariant bookmark() const;
    [[nodiscard]] bool moveTo(const QVariant &bookmark);

    // Fields
    int fieldCount() const;
    const RsField &field(int index) const;
    int fieldIndex(const QString &name) const;  // -1 when absent
    QList<RsField> fields() const;
    QVariant value(int index) const;
    QVariant value(const QString &name) const;
    // A Null or missing value gives the default; without one "" for texts.
    QVariant valueOr(const QString &name, const QVariant &def = QVariant()) const;
    [[nodiscard]] bool setValue(int index, const QVariant &v, DbStatus *status = nullptr);
    [[nodiscard]] bool setValue(const QString &name, const QVariant &v, DbStatus *status = nullptr);

    // Editing (updatable record sets)
    [[nodiscard]] bool addNew(DbStatus *status = nullptr);
    [[nodiscard]] bool update(DbStatus *status = nullptr);
    void cancelUpdate();
    [[nodiscard]] bool deleteCurrent(DbStatus *status = nullptr);
    EditMode editMode() const { return editMode_; }

    // Filter in the layer dialect's condition form ("[Kod] = 'x' AND [Tarih] > #1/31/2024#",
    // LIKE with % or *); an empty text clears it.
    [[nodiscard]] bool setFilter(const QString &filter, DbStatus *status = nullptr);
    QString filter() const { return filter_; }
    // Sort order in the layer dialect ("[Kod] DESC, Tutar"); the rows are read
    // again in that order. An empty text restores the statement's own order.
    [[nodiscard]] bool setSort(const QString &sort, DbStatus *status = nullptr);
    QString sort() const { return sort_; }
    // Moves to the first row (from the first record, or forward from the
    // current one) that meets a one-column criterion: "[Kod] = 'x'", "[Ad] LIKE 'a*'".
    [[nodiscard]] bool find(const QString &criterion, bool fromStart = true);
    [[nodiscard]] bool requery(DbStatus *status = nullptr);
    // Reads the current row again from its table. A pending edit stays: its
    // changed fields keep the user's values over the row as it now is, so
    // that update() can store them after a refused one; cancelUpdate() first
    // drops them.
    [[nodiscard]] bool resync(DbStatus *status = nullptr);
    std::shared_ptr<RecordSet> clone() const;

    DbStatus lastStatus() const { return last_; }

private:
    struct Row
    {
        QVector<QVariant> values;
        QVariant rowId;
        QString version;  // PostgreSQL: the row version (xmin) as read
    };
    struct Data
    {
        std::vector<RsField> fields;
        std::vector<unsigned char> kinds;  // conversion class of each field
        QHash<QString, int> byName;
        // Writing by key: the target of each field (-1: read-only) and the
        // fields holding each target's key.
        std::vector<int> fieldTarget;
        std::vector<std::vector<int>> targetKey;
        // Rows read from the database keep their cells in one array; rows
        // added through the record set keep only their id and are read back
        // when visited, so that adding many rows does not grow memory.
        struct Rows
        {
            int nf = 0;
            std::vector<QVariant> cells;
            // Vectors, not deques: many small blocks kept among the short-lived
            // allocations of a bulk insert slow every later allocation down.
            std::vector<qint64> offset;  // first cell of each row, -1 for an added row
            // Row ids: while every id is an integer (SQLite row ids) only the
            // numbers are kept, a quarter of the memory of values.
            std::vector<qint64> numIds;
            std::vector<QVariant> ids;
            bool numeric = true;
            std::vector<QString> versions;  // kept only when `versioned`
            bool versioned = false;
            QString version(size_t r) const { return versioned ? versions[r] : QString(); }
            size_t size() const { return offset.size(); }
            [[nodiscard]] bool empty() const { return offset.empty(); }
            [[nodiscard]] bool stored(size_t r) const { return offset[r] >= 0; }
            const QVariant &at(size_t r, int f) const { return cells[size_t(offset[r]) + size_t(f)]; }
            QVariant id(size_t r) const { return numeric ? QVariant(numIds[r]) : ids[r]; }
            void pushId(const QVariant &id)
            {
                if (numeric && id.typeId() == QMetaType::LongLong) {
                    numIds.push_back(*static_cast<const qlonglong *>(id.constData()));
                    return;
                }
                if (numeric)
                    toValues();
                ids.push_back(id);
            }
            void setId(size_t r, const QVariant &id)
            {
                if (numeric && id.typeId() == QMetaType::LongLong) {
                    numIds[r] = *static_cast<const qlonglong *>(id.constData());
                    return;
                }
                if (numeric)
                    toValues();
                ids[r] = id;
            }
            void toValues()
            {
                numeric = false;
                ids.reserve(numIds.size() + 1);
                for (qint64 n : numIds)
                    ids.push_back(QVariant(n));
                numIds = std::vector<qint64>();
            }
            // A row read from the database: its cells follow, its id comes with pushId.
            void appendRead()
            {
                offset.push_back(qint64(cells.size()));
                cells.resize(cells.size() + size_t(nf));
                if (versioned)
                    versions.emplace_back();
            }
            void appendRead(const QVariant &id)
            {
                appendRead();
                pushId(id);
            }
            void appendAdded(const QVariant &id, const QString &version = QString())
            {
                offset.push_back(-1);
                pushId(id);
                if (versioned)
                    versions.push_back(version);
            }
            void set(size_t r, const QVector<QVariant> &vals, const QVariant &id, const QString &version = QString())
            {
                if (offset[r] < 0) {
                    offset[r] = qint64(cells.size());
                    cells.resize(cells.size() + size_t(nf));
                }
                for (int f = 0; f < nf; ++f)
                    cells[size_t(offset[r]) + size_t(f)] = vals[f];
                setId(r, id);
                if (versioned)
                    versions[r] = version;
            }
            void erase(size_t r)
            {
                offset.erase(offset.begin() + qsizetype(r));
                if (numeric)
                    numIds.erase(numIds.begin() + qsizetype(r));
                else
                    ids.erase(ids.begin() + qsizetype(r));
                if (versioned)
                    versions.erase(versions.begin() + qsizetype(r));
            }
        } rows;
    };

    RecordSet() = default;
    // A read-only record set over rows already in memory; fields without a
    // logical type get it from their values.
    static std::shared_ptr<RecordSet> fromRows(const DbConnectionPtr &cn, std::vector<RsField> fields,
                                               const std::vector<QVector<QVariant>> &rows);
    [[nodiscard]] bool load(const QString &engineSql, DbStatus *status);
    bool fail(DbStatus *status, int code, const QString &message) const;
    bool setStatus(DbStatus *status, const DbStatus &st) const;
    QVariant convertForField(const RsField &f, const QVariant &v, DbStatus *status) const;
    [[nodiscard]] bool ensureKeyAllocated(DbStatus *status);
    [[nodiscard]] bool applyReturned(QSqlQuery &q, Row &row);
    QString selectSql(const QString &where) const;
    void routeColumns(const QSqlRecord &rec, const QVector<int> &map, Data &data);
    [[nodiscard]] bool updateByKey(DbStatus *status);
    // PostgreSQL: the condition that finds a row of the table by its key
    // (or its address in key-less tables), with the row version when asked.
    QString pgRowCondition(size_t row, bool withVersion, QVariantList *params) const;
    void applyRows(const DbRows &rows, Row &row) const;

    DbConnectionPtr cn_;  // keeps a connection opened for this record set alive
    QString source_;        // as given
    QString layerSql_;      // the statement (table names become SELECT * FROM)
    QString filter_;
    QString sort_;
    bool open_ = false;
    bool updatable_ = false;
    bool inMemory_ = false;  // built from rows, not from a statement
    DbEngine engine_ = DbEngine::Sqlite;
    QString table_;         // base table (canonical)
    std::shared_ptr<Data> data_;
    int pos_ = -1;          // index of the current row; rows.size() = EOF, -1 = BOF
    EditMode editMode_ = EditNone;
    Row edit_;
    std::vector<bool> changed_;
    int autoKey_ = -1;      // index of the auto-increment key field
    std::vector<int> keyFields_;  // PostgreSQL: fields of the table's primary key, empty when not all read
    QVector<QVariant> defaults_;             // the new-row template
    QHash<QByteArray, QString> insertSql_;   // insert statement per set of given columns
    QByteArray mask_;
    QVariantList params_;
    std::vector<bool> lastChanged_;          // columns of the last added row
    QString lastInsertSql_;                  // and its statement
    std::vector<const QVariant *> bindPtrs_;
    DbRows returned_;  // what the last write returned
    // The last added (or read-back) row that keeps only its id.
    mutable qint64 cachedRow_ = -1;
    mutable QVector<QVariant> cachedValues_;
    const QVariant &cell(size_t row, int field) const;
    Row rowAt(size_t row) const;
    bool keyAllocated_ = false;
    // Rows written by key rather than by row address: a view with update
    // triggers (one target, the view itself) or a join's declared targets.
    bool keyed_ = false;
    bool viewTarget_ = false;
    UpdateTargets targets_;
    mutable DbStatus last_;
};

using RecordSetPtr = std::shared_ptr<RecordSet>;

}  // namespace qx
