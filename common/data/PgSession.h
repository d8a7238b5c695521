#pragma once
// The libpq side of a PostgreSQL connection of the layer: statements run on
// the session's own handle (the one the Qt driver opened), prepared once per
// session with typed parameters, and sent with their statement savepoint in
// one pipeline, so that a write inside a transaction costs one round trip.
// Used by DbConnection only.

#include "common/data/DbConnection.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>

#include <vector>

struct pg_conn;
struct pg_result;

namespace qx {

// The rows of one select as libpq keeps them, walked a row at a time by
// DbReader: no value is copied or converted before it is asked for, and then
// into the form the Qt driver's QVariant would give.
class PgRows
{
public:
    PgRows() = default;
    ~PgRows();
    PgRows(const PgRows &) = delete;
    PgRows &operator=(const PgRows &) = delete;

    [[nodiscard]] bool next();
    int columnCount() const;
    // Whether a row is current (after next() returned true).
    [[nodiscard]] bool onRow() const { return cur_ != nullptr; }
    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] bool isReal(int column) const;
    qint64 toLongLong(int column) const;
    double toDouble(int column) const;
    QString toString(int column) const;

private:
    friend class PgSession;
    // Single-row pieces first (see PsResult), then the final result.
    std::vector<pg_result *> parts_;
    std::vector<unsigned int> types_;
    size_t part_ = 0;
    int row_ = -1;
    const pg_result *cur_ = nullptr;
};

// What went wrong, in the terms the connection turns into a status.
struct PgFailure
{
    QString message;   // the server's text
    QString sqlState;  // five-character code, "" when the session was lost
    bool connectionLost = false;
};

class PgSession
{
public:
    explicit PgSession(pg_conn *conn) : conn_(conn) {}
    PgSession(const PgSession &) = delete;
    PgSession &operator=(const PgSession &) = delete;

    // False while the driver still reads a result or the transaction has
    // failed: the caller then takes the driver's own path.
    [[nodiscard]] bool usable();
    // False when the text uses markers this session does not convert.
    [[nodiscard]] static bool accepts(const QString &sql, int paramCount);

    // What run() sends around its statement in the same round trip: the
    // BEGIN of a transaction that waited for its first statement, the COMMIT
    // of one that ends with this statement.
    enum Wrap { WrapNone = 0, WrapBegin = 1, WrapCommit = 2 };

    // Runs one statement in the engine's form ("?" markers). With
    // `savepoint` the statement runs between SAVEPOINT dal_st and its
    // release, and a failure rolls back to it, so the transaction goes on.
    // Texts with parameters are prepared once per session, and with `keep`
    // a text without any too (a statement the layer runs again and again).
    // With WrapCommit a failed statement leaves the COMMIT unsent (the
    // transaction stays open, failed); a failed COMMIT ends it.
    [[nodiscard]] bool run(const QString &sql, const QVariantList &params, bool savepoint, DbRows *out, PgFailure *failure,
             bool keep = false, int wrap = WrapNone);
    // The same for a select whose rows are kept as the server sent them,
    // for a reader; `out` is filled only on success.
    [[nodiscard]] bool select(const QString &sql, const QVariantList &params, bool savepoint, PgRows *out, PgFailure *failure,
                int wrap = WrapNone);
    // BEGIN on its own, for a waiting transaction whose first statement
    // takes another path.
    [[nodiscard]] bool begin();
    // Whether the server holds a transaction open (also a failed one).
    [[nodiscard]] bool inTransaction() const;
    // A text already prepared on this session: accepted as it was when prepared.
    [[nodiscard]] bool knows(const QString &sql) const { return prepared_.contains(sql); }

    // Inside a transaction: runs one write statement ("?" markers) once for
    // each list of values, every row between SAVEPOINT dal_st and its
    // release as run() does, but up to a few hundred rows a round trip. Stops
    // at the first row that fails and rolls back to its savepoint, so the
    // rows before it stay written and the transaction goes on, as with one
    // run() a row; `done` gets the number of rows written. Without
    // `rowSavepoints` (a level that stands or falls whole) each round trip's
    // rows share one savepoint: a failure undoes that round trip's rows, and
    // `done` is then the failing row's place.
    [[nodiscard]] bool runMany(const QString &sql, const QList<QVariantList> &rows, int *done, PgFailure *failure,
                               bool rowSavepoints = true);

    // COPY … FROM STDIN of `data` (COPY's text form), between SAVEPOINT
    // dal_st and its release with `savepoint`: a failure takes every row
    // with it and the transaction goes on. WrapBegin sends the waiting BEGIN
    // first.
    [[nodiscard]] bool copyIn(const QByteArray &copySql, const QByteArray &data, bool savepoint, PgFailure *failure, int wrap = WrapNone);
    // Rows of `columns` values each in COPY's text form, every value as a
    // bound parameter would reach the server; false for a row of another
    // size or a value of bytes, which COPY's text form does not carry as is.
    [[nodiscard]] static bool copyText(const QList<QVariantList> &rows, int columns, QByteArray *out);

    // One statement ("?" markers) and its rows in one round trip, where the
    // driver's prepared query takes three (prepare, execute, deallocate).
    // False when the driver is still reading on `conn`, the text has other
    // markers or the statement failed: the caller then takes the driver's
    // path, which reports the failure as it always has.
    [[nodiscard]] static bool fetch(pg_conn *conn, const QString &sql, const QVariantList &params, DbRows *out);

    // Prepared statements may no longer match the tables (DDL, rollback).
    void forgetStatements();

    // The libpq connection under a Qt PostgreSQL connection; nullptr for
    // another driver or a closed connection.
    static pg_conn *handleOf(const QSqlDatabase &db);

    // A value of a result in text form as the Qt driver gives it (bool,
    // int, qlonglong, double, QByteArray, else QString); a Null keeps its type.
    static QVariant decodeValue(const char *value, int length, unsigned int type, bool null);

private:
    struct Prepared
    {
        QByteArray name;
        QByteArray text;  // with $n markers
    };
    [[nodiscard]] bool runOnce(const QString &sql, const QVariantList &params, bool savepoint, DbRows *out, PgFailure *failure,
                 bool keep, int wrap, bool *began);
    [[nodiscard]] bool runChunk(const QString &sql, const QList<QVariantList> &rows, int from, int count, int *done,
                  PgFailure *failure, bool rowSavepoints);
    void dropForgotten();
    // The kept statement for `sql`, or null with `fresh` named and numbered
    // for preparing.
    const Prepared *statementFor(const QString &sql, Prepared *fresh);
    // True, with the statement dropped for preparing again, when `f` says a
    // kept statement no longer fits its table.
    [[nodiscard]] bool forgetStale(const QString &sql, const PgFailure &f);
    static QByteArray numbered(const QString &sql);

    pg_conn *conn_ = nullptr;
    PgRows *keepInto_ = nullptr;  // set while select() runs
    QHash<QString, Prepared> prepared_;
    QList<QByteArray> forgotten_;  // names still to deallocate
    bool controlsPrepared_ = false;
    int counter_ = 0;
};

}  // namespace qx
