/*
 * Carries the services' SQL to the data layer: a DbRef is resolved to a connection, statements run
 * on it with bound values, and Transaction brackets several of them into one unit. Statements in
 * the layer dialect that go through query() or exec() are first offered to the recorder; read-only
 * and engine-form statements bypass it. Failures come back as flags and error texts, so a caller
 * has to look at them before it uses a result.
 */
#include "common/services/ServiceDb.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"


namespace ServiceDb {

namespace {

// A function-local static is built on first use, so the recorder exists whenever it is first asked
// for, even during static initialisation elsewhere. It is an empty std::function until one is set.
Recorder &recorder()
{
    static Recorder r;
    return r;
}

}  // namespace

void setRecorder(Recorder r) { recorder() = std::move(r); }

void record(const Connection &cn, const QString &layerSql, const QVariantList &params)
{
    if (!recorder() || !cn)
        return;
    QString engineSql;
    qx::DbStatus st;
    // A text that cannot be rewritten is left out of the recording; query() and exec() still run
    // it and report the failure from there.
    if (cn->rewrite(layerSql, &engineSql, &st))
        recorder()(cn, engineSql, params);
}

qx::DbEngine engine() { return mdlDBVersion::engine(); }
void setEngine(qx::DbEngine e) { mdlDBVersion::setEngine(e); }

Connection resolve(const DbRef &database, bool *openedHere, QString *error)
{
    // Cleared before any branch, so that only a path opened below reports true.
    if (openedHere)
        *openedHere = false;
    QString path;
    switch (database.kind()) {
    case DbRef::Open: return database.connection();
    case DbRef::Current:
    case DbRef::BrokerKind: {
        Connection cn = mdlQuxorDB::puCn_ado(database.kind() == DbRef::Current ? 1 : database.brokerKind());
        if (!cn && error)
            *error = QStringLiteral("Veritabanı bağlantısı açılamadı.");
        return cn;
    }
    case DbRef::Path: path = database.path(); break;
    }
    // DbRef's constructor already turns an empty text into Current, so this catches a kind the
    // switch does not handle.
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Veritabanı bağlantısı yok.");
        return Connection();
    }
    qx::DbStatus st;
    Connection cn = qx::DbConnection::open(path, engine(), &st);
    if (!cn && error)
        *error = st.message;
    if (cn && openedHere)
        *openedHere = true;
    return cn;
}

Rows query(const Connection &cn, const QString &sql, const QVariantList &params)
{
    Rows r;
    if (!cn || !cn->isOpen()) {
        r.error = QStringLiteral("Veritabanı bağlantısı yok.");
        return r;
    }
    // Recorded after the open check but before the run, so a statement the engine then refuses is
    // in the recording too.
    record(cn, sql, params);
    // Kept prepared by the connection: a calculation runs the same few
    // texts thousands of times.
    qx::DbRows rows;
    qx::DbStatus st;
    if (!cn->execKept(sql, params, &rows, &st)) {
        r.error = st.message;
        return r;
    }
    r.columns = std::move(rows.columns);
    r.rows.reserve(qsizetype(rows.rows.size()));
    for (QVector<QVariant> &row : rows.rows)
        r.rows << std::move(row);
    r.ok = true;
    return r;
}

Rows queryReadOnly(const Connection &cn, const QString &sql, const QVariantList &params)
{
    Rows r;
    if (!cn || !cn->isOpen()) {
        r.error = QStringLiteral("Veritabanı bağlantısı yok.");
        return r;
    }
    qx::DbRows rows;
    qx::DbStatus st;
    if (!cn->readOnlyRows(sql, params, &rows, &st)) {
        r.error = st.message;
        return r;
    }
    r.columns = rows.columns;
    r.rows.reserve(qsizetype(rows.rows.size()));
    for (const QVector<QVariant> &row : rows.rows)
        r.rows << QVariantList(row.begin(), row.end());
    r.ok = true;
    return r;
}

QVariant value(const Connection &cn, const QString &sql, const QVariantList &params, int mode, int field,
               bool *ok)
{
    const Rows r = query(cn, sql, params);
    if (ok)
        *ok = r.ok;
    if (!r.ok || r.rows.isEmpty())
        return QVariant();
    // In mode 1 two matching rows are no answer: the result is an invalid QVariant while *ok is
    // true, which tells this case from a failed statement.
    if (mode == 1 && r.rows.size() != 1)
        return QVariant();
    // QList::value() returns an invalid QVariant for a position outside the row, so a field number
    // too large does not crash.
    return r.rows.first().value(field);
}

bool exec(const Connection &cn, const QString &sql, const QVariantList &params, QString *error, int *affected)
{
    if (!cn || !cn->isOpen()) {
        if (error)
            *error = QStringLiteral("Veritabanı bağlantısı yok.");
        return false;
    }
    record(cn, sql, params);
    qx::DbRows rows;
    qx::DbStatus st;
    const bool ok = cn->execKept(sql, params, &rows, &st);
    if (!ok && error)
        *error = st.message;
    // Written on success alone; after a failure the caller's variable keeps what it held.
    if (ok && affected)
        *affected = rows.affected;
    return ok;
}

bool execEngine(const Connection &cn, const QString &engineSql, const QVariantList &params, QString *error)
{
    if (!cn || !cn->isOpen())
        return false;
    qx::DbStatus st;
    const bool ok = cn->execEngine(engineSql, params, &st);
    if (!ok && error)
        *error = st.message;
    return ok;
}

Transaction::Transaction(const Connection &cn) : cn_(cn)
{
    if (!cn_ || !cn_->isOpen()) {
        error_ = QStringLiteral("Veri tabanı bağlantısı açık değil.");
        return;
    }
    qx::DbStatus st;
    active_ = cn_->begin(&st);
    // The fallback text keeps error() from being empty when begin() fails without a message.
    if (!active_)
        error_ = st.message.isEmpty() ? QStringLiteral("Veri tabanı işlemi başlatılamadı.") : st.message;
}

Transaction::~Transaction()
{
    // Covers an early return or an exception between begin and commit; once the unit has ended,
    // active_ is false and nothing happens here.
    if (active_)
        rollback();
}

bool Transaction::commit()
{
    if (!active_)
        return false;
    active_ = false;
    qx::DbStatus st;
    if (cn_->commit(&st))
        return true;
    error_ = st.message;
    return false;
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    cn_->rollback();
}

}  // namespace ServiceDb
