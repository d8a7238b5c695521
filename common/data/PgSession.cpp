#include "common/data/PgSession.h"

#include <libpq-fe.h>

#include <QtCore/QVarLengthArray>
#include <QtSql/QSqlDriver>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace qx {

namespace {

// Type oids of the built-in types the layer stores.
constexpr Oid psBool = 16, psBytea = 17, psInt8 = 20, psInt2 = 21, psInt4 = 23, psOid = 26, psFloat4 = 700,
              psFloat8 = 701, psNumeric = 1700;

struct PsResult
{
    PGresult *r = nullptr;  // the query's final result
    // Rows that came one result each: the Qt driver puts its forward-only
    // reads in single-row mode, and libpq keeps that mode for the first
    // query of a pipeline begun after one of them.
    std::vector<PGresult *> single;
    PsResult() = default;
    PsResult(const PsResult &) = delete;
    PsResult &operator=(const PsResult &) = delete;
    ~PsResult()
    {
        if (r)
            PQclear(r);
        for (PGresult *s : single)
            PQclear(s);
    }
    ExecStatusType status() const { return r ? PQresultStatus(r) : PGRES_FATAL_ERROR; }
    bool ok() const
    {
        const ExecStatusType s = status();
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
};

// The result of the next query of the pipeline, with its single-row pieces;
// anything after the final result up to the query's end marker is dropped.
void psTake(PGconn *c, PsResult &into)
{
    while (PGresult *r = PQgetResult(c)) {
        if (!into.r && PQresultStatus(r) == PGRES_SINGLE_TUPLE)
            into.single.push_back(r);
        else if (!into.r)
            into.r = r;
        else
            PQclear(r);
    }
}

// Reads a pipeline's results up to and including its sync point.
void psToSync(PGconn *c)
{
    while (PGresult *r = PQgetResult(c)) {
        const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (sync)
            break;
    }
}

PgFailure psFailure(PGconn *c, const PGresult *r)
{
    PgFailure f;
    if (PQstatus(c) == CONNECTION_BAD) {
        f.connectionLost = true;
        f.message = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        return f;
    }
    const char *state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    f.sqlState = state ? QString::fromLatin1(state) : QString();
    const char *msg = r ? PQresultErrorMessage(r) : nullptr;
    f.message = QString::fromUtf8(msg && *msg ? msg : PQerrorMessage(c)).trimmed();
    if (f.message.isEmpty())
        f.message = QStringLiteral("Sunucudan beklenmeyen yanıt (%1)")
                        .arg(QString::fromLatin1(PQresStatus(r ? PQresultStatus(r) : PGRES_FATAL_ERROR)));
    if (!f.sqlState.isEmpty())
        f.message += QStringLiteral("(%1)").arg(f.sqlState);
    return f;
}

// Parameters in the form libpq sends them: text, bytes in binary. A posting
// statement's few dozen values fit the arrays without an allocation.
// A value as the server reads it in text form: flags and dates in their
// bound form, numbers as digits that read back the same. False for a NULL
// (a number that is none too); `binary` for bytes, sent as they are.
bool psText(const QVariant &in, QByteArray *out, bool *binary)
{
    *binary = false;
    // Only flags and dates change form when bound: the rest is read in place.
    const int type = in.typeId();
    const bool converted = type == QMetaType::Bool || type == QMetaType::QDate || type == QMetaType::QDateTime;
    const QVariant bound = converted ? DbConnection::bindValue(in) : QVariant();
    const QVariant &v = converted ? bound : in;
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
        *out = QByteArray::number(v.toLongLong());
        return true;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        *out = QByteArray::number(v.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return false;  // the layer stores no infinities: Null
        *out = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    case QMetaType::QByteArray:
        *out = v.toByteArray();
        *binary = true;
        return true;
    default: {
        QString t = v.toString();
        t.remove(QChar(0));  // the server refuses NUL in texts
        *out = t.toUtf8();
        return true;
    }
    }
}

struct PsParams
{
    QVarLengthArray<QByteArray, 24> data;
    QVarLengthArray<const char *, 24> values;
    QVarLengthArray<int, 24> lengths;
    QVarLengthArray<int, 24> formats;

    explicit PsParams(const QVariantList &params)
    {
        const qsizetype n = params.size();
        data.resize(n);
        values.resize(n);
        lengths.resize(n);
        formats.resize(n);
        for (qsizetype i = 0; i < n; ++i) {
            values[i] = nullptr;
            lengths[i] = 0;
            formats[i] = 0;
            bool binary = false;
            if (!psText(params[i], &data[i], &binary))
                continue;
            formats[i] = binary ? 1 : 0;
            values[i] = data[i].constData();
            lengths[i] = int(data[i].size());
        }
    }
};

void psFillRows(const PGresult *r, const std::vector<Oid> &types, DbRows *out)
{
    const int nf = int(types.size());
    const int nr = PQntuples(r);
    for (int row = 0; row < nr; ++row) {
        QVector<QVariant> vals(nf);
        for (int f = 0; f < nf; ++f)
            vals[f] = PgSession::decodeValue(PQgetvalue(r, row, f), PQgetlength(r, row, f), types[size_t(f)],
                                             PQgetisnull(r, row, f) != 0);
        out->rows.push_back(std::move(vals));
    }
}

void psFill(const PsResult &res, DbRows *out)
{
    if (!out)
        return;
    out->clear();
    const PGresult *r = res.r;
    const char *tuples = PQcmdTuples(const_cast<PGresult *>(r));
    out->affected = tuples && *tuples ? std::atoi(tuples) : 0;
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        return;
    // The final result of single-row pieces has no rows but the same columns.
    const int nf = PQnfields(r);
    std::vector<Oid> types(static_cast<size_t>(nf));
    for (int f = 0; f < nf; ++f) {
        out->columns << QString::fromUtf8(PQfname(r, f));
        types[size_t(f)] = PQftype(r, f);
    }
    out->rows.reserve(res.single.size() + size_t(PQntuples(r)));
    for (const PGresult *piece : res.single)
        psFillRows(piece, types, out);
    psFillRows(r, types, out);
}

// The statement's rows handed on: kept whole for a reader, else converted.
void psDeliver(PsResult &res, DbRows *out, std::vector<PGresult *> *keep)
{
    if (!keep) {
        psFill(res, out);
        return;
    }
    for (PGresult *piece : res.single)
        keep->push_back(piece);
    res.single.clear();
    keep->push_back(res.r);
    res.r = nullptr;
}

}  // namespace

PgRows::~PgRows()
{
    for (PGresult *r : parts_)
        PQclear(r);
}

bool PgRows::next()
{
    if (cur_ && ++row_ < PQntuples(cur_))
        return true;
    cur_ = nullptr;
    while (part_ < parts_.size()) {
        const PGresult *r = parts_[part_++];
        if (PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
            if (PQntuples(r) > 0) {
                cur_ = r;
                row_ = 0;
                return true;
            }
        }
    }
    return false;
}

int PgRows::columnCount() const { return parts_.empty() ? 0 : PQnfields(parts_.back()); }

bool PgRows::isNull(int c) const { return !cur_ || PQgetisnull(cur_, row_, c) != 0; }

bool PgRows::isReal(int c) const
{
    const unsigned int t = types_[size_t(c)];
    return !isNull(c) && (t == psFloat4 || t == psFloat8 || t == psNumeric);
}

// The driver's conversions below go through decodeValue for every type but
// the common ones, so that each value is the one its QVariant would give.
qint64 PgRows::toLongLong(int c) const
{
    if (isNull(c))
        return 0;
    const char *v = PQgetvalue(cur_, row_, c);
    switch (types_[size_t(c)]) {
    case psInt2:
    case psInt4:
    case psInt8:
        return std::strtoll(v, nullptr, 10);
    case psBool:
        return v[0] == 't' ? 1 : 0;
    default:
        return PgSession::decodeValue(v, PQgetlength(cur_, row_, c), types_[size_t(c)], false).toLongLong();
    }
}

double PgRows::toDouble(int c) const
{
    if (isNull(c))
        return 0;
    const char *v = PQgetvalue(cur_, row_, c);
    switch (types_[size_t(c)]) {
    case psInt2:
    case psInt4:
    case psInt8:
        return double(std::strtoll(v, nullptr, 10));
    case psFloat4:
    case psFloat8:
    case psNumeric:
        // Digits as strtod reads them; NaN and the infinities by their words.
        if (v[0] != 'N' && v[0] != 'I' && !(v[0] == '-' && v[1] == 'I'))
            return std::strtod(v, nullptr);
        [[fallthrough]];
    default:
        return PgSession::decodeValue(v, PQgetlength(cur_, row_, c), types_[size_t(c)], false).toDouble();
    }
}

QString PgRows::toString(int c) const
{
    if (isNull(c))
        return QString();
    const char *v = PQgetvalue(cur_, row_, c);
    const int n = PQgetlength(cur_, row_, c);
    switch (types_[size_t(c)]) {
    case psInt2:
    case psInt4:
    case psInt8:
        // The server's digits are those QString::number writes.
        return QString::fromLatin1(v, n);
    case psBool:
        return v[0] == 't' ? QStringLiteral("true") : QStringLiteral("false");
    case psFloat4:
    case psFloat8:
    case psNumeric:
    case psBytea:
    case psOid:
        return PgSession::decodeValue(v, n, types_[size_t(c)], false).toString();
    default:
        return QString::fromUtf8(v, n);
    }
}

QVariant PgSession::decodeValue(const char *value, int length, unsigned int type, bool null)
{
    switch (type) {
    case psBool:
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(value[0] == 't');
    case psInt2:
    case psInt4:
    case psOid:
        return null ? QVariant(QMetaType::fromType<int>()) : QVariant(int(std::strtol(value, nullptr, 10)));
    case psInt8:
        return null ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(std::strtoll(value, nullptr, 10)));
    case psFloat4:
    case psFloat8:
    case psNumeric: {
        if (null)
            return QVariant(QMetaType::fromType<double>());
        if (std::strcmp(value, "NaN") == 0)
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (std::strcmp(value, "Infinity") == 0)
            return QVariant(std::numeric_limits<double>::infinity());
        if (std::strcmp(value, "-Infinity") == 0)
            return QVariant(-std::numeric_limits<double>::infinity());
        return QVariant(std::strtod(value, nullptr));
    }
    case psBytea: {
        if (null)
            return QVariant(QMetaType::fromType<QByteArray>());
        size_t n = 0;
        unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(value), &n);
        const QByteArray b(reinterpret_cast<const char *>(raw), qsizetype(n));
        PQfreemem(raw);
        return QVariant(b);
    }
    default:
        return null ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString::fromUtf8(value, length));
    }
}

bool PgSession::usable()
{
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || PQpipelineStatus(conn_) != PQ_PIPELINE_OFF)
        return false;
    PGTransactionStatusType t = PQtransactionStatus(conn_);
    if (t == PQTRANS_ACTIVE) {
        // The driver may have taken its last result without reading the
        // end of the exchange: parsing what has arrived settles that, and
        // leaves rows a reader has yet to fetch where they are.
        PQconsumeInput(conn_);
        PQisBusy(conn_);
        t = PQtransactionStatus(conn_);
    }
    return t == PQTRANS_IDLE || t == PQTRANS_INTRANS;
}

bool PgSession::fetch(pg_conn *conn, const QString &sql, const QVariantList &params, DbRows *out)
{
    PgSession probe(conn);
    if (!probe.usable() || !accepts(sql, int(params.size())))
        return false;
    const PsParams p(params);
    PsResult res;
    res.r = PQexecParams(conn, numbered(sql).constData(), int(params.size()), nullptr, p.values.data(),
                         p.lengths.data(), p.formats.data(), 0);
    const ExecStatusType st = PQresultStatus(res.r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        return false;
    psFill(res, out);
    return true;
}

bool PgSession::accepts(const QString &sql, int paramCount)
{
    // Only "?" markers are numbered here; named markers stay with the driver.
    int marks = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('?'))
            ++marks;
        else if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1].isLetter() && (i == 0 || sql[i - 1] != QLatin1Char(':')))
            return false;
        else if (c == QLatin1Char(';') && sql.mid(i + 1).trimmed().size() > 0)
            return false;  // several statements need the simple protocol
    }
    return marks == paramCount;
}

QByteArray PgSession::numbered(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

void PgSession::forgetStatements()
{
    for (const Prepared &p : std::as_const(prepared_))
        forgotten_ << p.name;
    prepared_.clear();
}

void PgSession::dropForgotten()
{
    // Deallocation is not transactional, but a failing one would spoil an
    // open transaction: only between transactions.
    if (forgotten_.isEmpty() || PQtransactionStatus(conn_) != PQTRANS_IDLE)
        return;
    QByteArray sql;
    for (const QByteArray &n : std::as_const(forgotten_))
        sql += "DEALLOCATE " + n + "; ";
    forgotten_.clear();
    PQclear(PQexec(conn_, sql.constData()));
}

const PgSession::Prepared *PgSession::statementFor(const QString &sql, Prepared *fresh)
{
    const auto it = prepared_.constFind(sql);
    if (it != prepared_.constEnd())
        return &*it;
    if (prepared_.size() >= 256)
        forgetStatements();
    fresh->name = "dal_w" + QByteArray::number(++counter_);
    fresh->text = numbered(sql);
    return nullptr;
}

bool PgSession::forgetStale(const QString &sql, const PgFailure &f)
{
    // Another session changed the table under a kept statement; it was
    // undone by its savepoint (or stood alone), so it can be prepared again.
    if (f.sqlState != QLatin1String("0A000") || !prepared_.contains(sql))
        return false;
    forgotten_ << prepared_.take(sql).name;
    return true;
}

bool PgSession::run(const QString &sql, const QVariantList &params, bool savepoint, DbRows *out, PgFailure *failure,
                    bool keep, int wrap)
{
    PgFailure f;
    bool began = false;
    if (runOnce(sql, params, savepoint, out, &f, keep, wrap, &began))
        return true;
    // A BEGIN that went through stays: the second try does not send it again.
    if (forgetStale(sql, f) && runOnce(sql, params, savepoint, out, &f, keep, began ? wrap & ~WrapBegin : wrap, nullptr))
        return true;
    if (failure)
        *failure = f;
    return false;
}

bool PgSession::select(const QString &sql, const QVariantList &params, bool savepoint, PgRows *out, PgFailure *failure,
                       int wrap)
{
    PgRows rows;
    keepInto_ = &rows;
    const bool ok = run(sql, params, savepoint, nullptr, failure, false, wrap);
    keepInto_ = nullptr;
    if (!ok)
        return false;
    std::swap(out->parts_, rows.parts_);
    out->part_ = 0;
    out->row_ = -1;
    out->cur_ = nullptr;
    out->types_.clear();
    if (!out->parts_.empty()) {
        const PGresult *last = out->parts_.back();
        for (int f = 0; f < PQnfields(last); ++f)
            out->types_.push_back(PQftype(last, f));
    }
    return true;
}

bool PgSession::begin()
{
    if (!usable())
        return false;
    PsResult r;
    r.r = PQexec(conn_, "BEGIN");
    return r.ok();
}

bool PgSession::inTransaction() const
{
    const PGTransactionStatusType t = conn_ ? PQtransactionStatus(conn_) : PQTRANS_UNKNOWN;
    return t == PQTRANS_INTRANS || t == PQTRANS_INERROR || t == PQTRANS_ACTIVE;
}

bool PgSession::runOnce(const QString &sql, const QVariantList &params, bool savepoint, DbRows *out, PgFailure *failure,
                        bool keep, int wrap, bool *began)
{
    if (began)
        *began = false;
    dropForgotten();
    Prepared fresh;
    const bool prepared = keep || !params.isEmpty();
    const Prepared *stmt = prepared ? statementFor(sql, &fresh) : nullptr;
    const PsParams p(params);
    const QByteArray plain = prepared ? QByteArray() : sql.toUtf8();

    if (!savepoint && !wrap && (stmt || !prepared)) {
        // One message: a pipeline would only add its sync and a second send.
        PsResult one;
        one.r = !prepared ? PQexecParams(conn_, plain.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
                                 : PQexecPrepared(conn_, stmt->name.constData(), int(params.size()), p.values.data(),
                                                  p.lengths.data(), p.formats.data(), 0);
        if (one.ok()) {
            psDeliver(one, out, keepInto_ ? &keepInto_->parts_ : nullptr);
            return true;
        }
        if (failure)
            *failure = psFailure(conn_, one.r);
        return false;
    }

    if (!PQenterPipelineMode(conn_)) {
        if (failure)
            *failure = psFailure(conn_, nullptr);
        return false;
    }
    enum Slot { Begin, PrepSave, PrepRelease, Save, PrepStmt, Stmt, Release, Commit, SlotCount };
    PsResult res[SlotCount];
    Slot order[SlotCount];
    int sent = 0;
    bool sendOk = true;
    if (wrap & WrapBegin) {
        sendOk = PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0);
        order[sent++] = Begin;
    }
    const bool prepControls = savepoint && !controlsPrepared_;
    if (prepControls) {
        sendOk = sendOk && PQsendPrepare(conn_, "dal_sv", "SAVEPOINT dal_st", 0, nullptr);
        order[sent++] = PrepSave;
        sendOk = sendOk && PQsendPrepare(conn_, "dal_rl", "RELEASE SAVEPOINT dal_st", 0, nullptr);
        order[sent++] = PrepRelease;
    }
    if (savepoint) {
        sendOk = sendOk && PQsendQueryPrepared(conn_, "dal_sv", 0, nullptr, nullptr, nullptr, 0);
        order[sent++] = Save;
    }
    const int np = int(params.size());
    if (!prepared) {
        sendOk = sendOk && PQsendQueryParams(conn_, plain.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    } else {
        if (!stmt) {
            sendOk = sendOk && PQsendPrepare(conn_, fresh.name.constData(), fresh.text.constData(), np, nullptr);
            order[sent++] = PrepStmt;
        }
        const char *name = stmt ? stmt->name.constData() : fresh.name.constData();
        sendOk = sendOk && PQsendQueryPrepared(conn_, name, np, p.values.data(), p.lengths.data(), p.formats.data(), 0);
    }
    order[sent++] = Stmt;
    if (savepoint) {
        sendOk = sendOk && PQsendQueryPrepared(conn_, "dal_rl", 0, nullptr, nullptr, nullptr, 0);
        order[sent++] = Release;
    }
    if (wrap & WrapCommit) {
        sendOk = sendOk && PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
        order[sent++] = Commit;
    }
    sendOk = sendOk && PQpipelineSync(conn_);
    if (sendOk) {
        for (int k = 0; k < sent; ++k)
            psTake(conn_, res[order[k]]);
        psToSync(conn_);
    }
    PQexitPipelineMode(conn_);

    if (!sendOk || PQstatus(conn_) == CONNECTION_BAD) {
        if (failure)
            *failure = psFailure(conn_, nullptr);
        return false;
    }
    if (prepControls && res[PrepSave].ok() && res[PrepRelease].ok())
        controlsPrepared_ = true;
    const bool beganOk = !(wrap & WrapBegin) || res[Begin].ok();
    if (began)
        *began = (wrap & WrapBegin) && beganOk;
    const bool prepOk = stmt || !prepared || res[PrepStmt].ok();
    if (!stmt && prepared && prepOk)
        prepared_.insert(sql, fresh);
    bool ok = beganOk && prepOk && res[Stmt].ok() && (!savepoint || (res[Save].ok() && res[Release].ok())) &&
              (!(wrap & WrapCommit) || res[Commit].ok());
    if (ok) {
        psDeliver(res[Stmt], out, keepInto_ ? &keepInto_->parts_ : nullptr);
        return true;
    }
    // The first real error tells; later slots only say the pipeline was aborted.
    const PGresult *err = nullptr;
    for (int k = 0; k < sent && !err; ++k) {
        const PsResult &r = res[order[k]];
        if (r.r && PQresultStatus(r.r) == PGRES_FATAL_ERROR)
            err = r.r;
    }
    if (failure)
        *failure = psFailure(conn_, err);
    if (savepoint && res[Save].ok())
        PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT dal_st; RELEASE SAVEPOINT dal_st"));
    return false;
}

bool PgSession::copyText(const QList<QVariantList> &rows, int columns, QByteArray *out)
{
    out->clear();
    QByteArray v;
    for (const QVariantList &row : rows) {
        if (row.size() != columns)
            return false;
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                *out += '\t';
            bool binary = false;
            if (!psText(row[c], &v, &binary)) {
                *out += "\\N";
                continue;
            }
            if (binary)
                return false;
            // The separators and the escape character itself are escaped.
            for (const char ch : std::as_const(v)) {
                switch (ch) {
                case '\\':
                    *out += "\\\\";
                    break;
                case '\t':
                    *out += "\\t";
                    break;
                case '\n':
                    *out += "\\n";
                    break;
                case '\r':
                    *out += "\\r";
                    break;
                default:
                    *out += ch;
                }
            }
        }
        *out += '\n';
    }
    return true;
}

bool PgSession::copyIn(const QByteArray &copySql, const QByteArray &data, bool savepoint, PgFailure *failure, int wrap)
{
    dropForgotten();
    // Each step's failure, in the session's terms; the COPY's own result is
    // the only one that can hold rows back.
    const auto step = [&](const char *sql) {
        PsResult r;
        r.r = PQexec(conn_, sql);
        if (r.ok())
            return true;
        if (failure)
            *failure = psFailure(conn_, r.r);
        return false;
    };
    if ((wrap & WrapBegin) && !step("BEGIN"))
        return false;
    if (savepoint && !step("SAVEPOINT dal_st"))
        return false;
    PsResult start;
    start.r = PQexec(conn_, copySql.constData());
    bool ok = PQresultStatus(start.r) == PGRES_COPY_IN;
    if (!ok && failure)
        *failure = psFailure(conn_, start.r);
    if (ok) {
        // The text goes in pieces: libpq buffers what it is given whole.
        constexpr qsizetype piece = 1 << 20;
        for (qsizetype at = 0; ok && at < data.size(); at += piece)
            ok = PQputCopyData(conn_, data.constData() + at, int(std::min(piece, data.size() - at))) == 1;
        ok = PQputCopyEnd(conn_, ok ? nullptr : "copy aborted") == 1 && ok;
        PsResult end;
        while (PGresult *r = PQgetResult(conn_)) {
            if (!end.r)
                end.r = r;
            else
                PQclear(r);
        }
        if (!end.ok()) {
            if (ok && failure)
                *failure = psFailure(conn_, end.r);
            ok = false;
        } else if (!ok && failure) {
            *failure = psFailure(conn_, nullptr);
        }
    }
    if (!savepoint)
        return ok;
    if (!ok) {
        PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT dal_st; RELEASE SAVEPOINT dal_st"));
        return false;
    }
    return step("RELEASE SAVEPOINT dal_st");
}

bool PgSession::runMany(const QString &sql, const QList<QVariantList> &rows, int *done, PgFailure *failure,
                        bool rowSavepoints)
{
    // Few enough rows a pipeline that their results never fill the socket
    // while the statements are still being sent.
    constexpr int chunkRows = 200;
    *done = 0;
    const int np = accepts(sql, int(rows.value(0).size())) ? int(rows.value(0).size()) : -1;
    for (const QVariantList &values : rows) {
        if (values.size() != np) {
            if (failure)
                *failure = {QStringLiteral("Satırların değer sayısı komutun parametreleriyle uyuşmuyor"), QString(), false};
            return false;
        }
    }
    bool retried = false;
    while (*done < rows.size()) {
        const int count = int(qMin<qsizetype>(chunkRows, rows.size() - *done));
        int written = 0;
        PgFailure f;
        const bool ok = runChunk(sql, rows, *done, count, &written, &f, rowSavepoints);
        if (ok) {
            *done += written;
            continue;
        }
        // A chunk's shared savepoint undid the rows before the failing one:
        // a retry writes them again, a failure names the failing row.
        if (!retried && forgetStale(sql, f)) {
            retried = true;
            if (rowSavepoints)
                *done += written;
            continue;
        }
        *done += written;
        if (failure)
            *failure = f;
        return false;
    }
    return true;
}

bool PgSession::runChunk(const QString &sql, const QList<QVariantList> &rows, int from, int count, int *done,
                         PgFailure *failure, bool rowSavepoints)
{
    *done = 0;
    dropForgotten();
    Prepared fresh;
    const Prepared *stmt = statementFor(sql, &fresh);
    const bool known = stmt != nullptr;
    const QByteArray name = known ? stmt->name : fresh.name;
    const int np = int(rows.value(from).size());

    if (!PQenterPipelineMode(conn_)) {
        if (failure)
            *failure = psFailure(conn_, nullptr);
        return false;
    }
    const bool prepControls = !controlsPrepared_;
    bool sendOk = true;
    if (prepControls) {
        sendOk = sendOk && PQsendPrepare(conn_, "dal_sv", "SAVEPOINT dal_st", 0, nullptr);
        sendOk = sendOk && PQsendPrepare(conn_, "dal_rl", "RELEASE SAVEPOINT dal_st", 0, nullptr);
    }
    // The statement is prepared after the first savepoint, so that a text
    // the server refuses is undone by it as well.
    // Without row savepoints only the chunk's first row sends one and its
    // last the release: the server's subtransaction a row cost as much as
    // the writes.
    for (int k = 0; k < count && sendOk; ++k) {
        const QVariantList &values = rows[from + k];
        if (rowSavepoints || k == 0)
            sendOk = PQsendQueryPrepared(conn_, "dal_sv", 0, nullptr, nullptr, nullptr, 0);
        if (k == 0 && !known)
            sendOk = sendOk && PQsendPrepare(conn_, fresh.name.constData(), fresh.text.constData(), np, nullptr);
        const PsParams p(values);
        sendOk = sendOk && PQsendQueryPrepared(conn_, name.constData(), np, p.values.data(), p.lengths.data(),
                                               p.formats.data(), 0);
        if (rowSavepoints || k == count - 1)
            sendOk = sendOk && PQsendQueryPrepared(conn_, "dal_rl", 0, nullptr, nullptr, nullptr, 0);
    }
    sendOk = sendOk && PQpipelineSync(conn_);

    // Results come in the order sent: the controls, then per row its
    // savepoint, (the first row's prepare,) the statement and the release.
    bool controlsOk = true, prepOk = known, firstSaveOk = false, failed = false;
    PsResult error;
    auto take = [&](bool *ok) {
        PsResult r;
        psTake(conn_, r);
        if (ok)
            *ok = r.ok();
        if (!r.ok() && !error.r && r.status() == PGRES_FATAL_ERROR)
            std::swap(error.r, r.r);
        return r.ok();
    };
    if (sendOk) {
        if (prepControls) {
            controlsOk = take(nullptr);
            controlsOk = take(nullptr) && controlsOk;
        }
        bool chunkSaveOk = true;
        for (int k = 0; k < count; ++k) {
            bool saveOk = rowSavepoints || k == 0 ? take(nullptr) : chunkSaveOk;
            if (k == 0)
                firstSaveOk = chunkSaveOk = saveOk;
            if (k == 0 && !known)
                take(&prepOk);
            const bool stmtOk = take(nullptr);
            const bool releaseOk = rowSavepoints || k == count - 1 ? take(nullptr) : true;
            if (!failed && saveOk && stmtOk && releaseOk && prepOk)
                ++*done;
            else if (!failed) {
                failed = true;
                if (rowSavepoints)
                    firstSaveOk = saveOk;  // the savepoint the failing row stands on
            }
        }
        psToSync(conn_);
    }
    PQexitPipelineMode(conn_);

    if (!sendOk || PQstatus(conn_) == CONNECTION_BAD) {
        if (failure)
            *failure = psFailure(conn_, error.r);
        // Whatever reached the server is undone below with the transaction's
        // own failure; nothing is counted as written.
        *done = 0;
        if (PQstatus(conn_) != CONNECTION_BAD && PQtransactionStatus(conn_) == PQTRANS_INERROR)
            PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT dal_st; RELEASE SAVEPOINT dal_st"));
        return false;
    }
    if (prepControls && controlsOk)
        controlsPrepared_ = true;
    if (!known && prepOk)
        prepared_.insert(sql, fresh);
    if (!failed)
        return true;
    if (failure)
        *failure = psFailure(conn_, error.r);
    if (firstSaveOk)
        PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT dal_st; RELEASE SAVEPOINT dal_st"));
    return false;
}

pg_conn *PgSession::handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<pg_conn *const *>(h.data());
}

}  // namespace qx
