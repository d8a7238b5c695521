#pragma once
// The few database operations the common services need, over the data layer.
// SQL is written in the layer dialect and every value travels as a bound
// parameter.

#include "common/data/DbConnection.h"

#include <functional>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace ServiceDb {

using Connection = qx::DbConnectionPtr;

// What the callers of the services hand in as "database": nothing (the current
// taxpayer-year database), a connection kind of the broker, an open
// connection, or a database file path.
class DbRef
{
public:
    enum Kind { Current, BrokerKind, Open, Path };
    DbRef() = default;
    DbRef(const Connection &cn) : kind_(cn ? Open : Current), cn_(cn) {}
    DbRef(const QString &path) : kind_(path.isEmpty() ? Current : Path), path_(path) {}
    DbRef(const char *path) : DbRef(QString::fromUtf8(path)) {}
    static DbRef broker(int connectionKind)
    {
        DbRef r;
        r.kind_ = BrokerKind;
        r.brokerKind_ = connectionKind;
        return r;
    }
    Kind kind() const { return kind_; }
    const Connection &connection() const { return cn_; }
    const QString &path() const { return path_; }
    int brokerKind() const { return brokerKind_; }

private:
    Kind kind_ = Current;
    Connection cn_;
    QString path_;
    int brokerKind_ = 0;
};

// Resolves a database argument; `openedHere` tells whether a path was opened
// (the connection then closes when the last copy goes).
[[nodiscard]] Connection resolve(const DbRef &database, bool *openedHere = nullptr, QString *error = nullptr);
// The engine new connections of a path use (the data layer's engine kind).
qx::DbEngine engine();
void setEngine(qx::DbEngine engine);

// While set, every statement the services run is handed over in its engine
// form with its values and its connection, before it runs (a benchmark
// replays a calculation's statements on the raw engine). Not for production.
using Recorder = std::function<void(const Connection &, const QString &engineSql, const QVariantList &params)>;
void setRecorder(Recorder recorder);
// Hands a layer statement to the recorder, when one is set.
void record(const Connection &cn, const QString &layerSql, const QVariantList &params);

struct Rows {
    bool ok = false;
    QString error;
    QStringList columns;
    QList<QVariantList> rows;
};

[[nodiscard]] Rows query(const Connection &cn, const QString &sql, const QVariantList &params = QVariantList());
// The same for stored SQL that only needs to read (a template's): the engine
// refuses writes, schema changes, ATTACH and functions with side effects
// (DbConnection::readOnlyRows), and the refusal is the error.
[[nodiscard]] Rows queryReadOnly(const Connection &cn, const QString &sql, const QVariantList &params = QVariantList());
// Mode 0: field of the first row; mode 1: only when exactly one row comes back.
// Empty (invalid QVariant) otherwise; NULL stays a null QVariant.
[[nodiscard]] QVariant value(const Connection &cn, const QString &sql, const QVariantList &params = QVariantList(),
               int mode = 1, int field = 0, bool *ok = nullptr);
[[nodiscard]] bool exec(const Connection &cn, const QString &sql, const QVariantList &params = QVariantList(),
                        QString *error = nullptr, int *affected = nullptr);
// A statement already in the engine's own form (DDL the dialect has no form for).
[[nodiscard]] bool execEngine(const Connection &cn, const QString &engineSql, const QVariantList &params = QVariantList(),
                              QString *error = nullptr);

// One unit of work; rolls back unless committed. A BEGIN that failed is a
// failure: the unit is not active, nothing may be written under it, and
// error() gives the data layer's text; commit() then fails too.
class Transaction
{
public:
    explicit Transaction(const Connection &cn);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    [[nodiscard]] bool isActive() const { return active_; }
    // Why the unit did not begin (or its commit failed); "" otherwise.
    const QString &error() const { return error_; }
    [[nodiscard]] bool commit();
    void rollback();

private:
    Connection cn_;
    bool active_ = false;
    QString error_;
};

}  // namespace ServiceDb
