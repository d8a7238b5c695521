/*
 * Gives the grid its SQLite access: nested transactions, plain statements and record sets. Opening
 * a record set reads the whole result into memory; edits then collect per row as pending values
 * until update() writes that row, or cancelUpdate() drops them. Both classes refer to the Qt
 * connection by name and fetch a handle for each operation, so a record set can outlive its
 * connection and will then refuse to write. Rows are addressed by their place in memory, which
 * shifts when an earlier row is removed.
 */
#include "ui/grid/GridConnection.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

namespace {
// Makes each connection name unique within the process, since Qt replaces an existing connection
// when a name is used again.
QAtomicInt gconnSerial;

int gconnAdoType(const QSqlField &f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return GridDataType::Integer;
    case QMetaType::Double: case QMetaType::Float:
        return GridDataType::Double;
    case QMetaType::Bool:
        return GridDataType::Boolean;
    case QMetaType::QDate: case QMetaType::QDateTime:
        return GridDataType::Date;
    // Whatever has no case above, binary data included, is reported as text.
    default:
        return GridDataType::Text;
    }
}

// A trailing ";" is not part of the statement.
QString gconnPrepare(QString sql)
{
    sql = sql.trimmed();
    // The one-table pattern in SqlGridRecordSet::open() relies on this: "SELECT a FROM t;" would
    // not match it with the semicolon left on, and the set would be read-only.
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}
}  // namespace

SqlGridConnection::SqlGridConnection(const QString &path) : path_(path)
{
    name_ = QStringLiteral("quxor_grid_%1").arg(gconnSerial.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    // A failed open leaves the object usable for isOpen() and lastError() only; the constructor
    // does not throw.
    if (!db.open())
        error_ = db.lastError().text();
}

SqlGridConnection::~SqlGridConnection()
{
    // close() must come first, and its local handle is gone when it returns; Qt warns about a
    // connection still in use if a handle is alive at removeDatabase().
    close();
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase SqlGridConnection::database() const
{
    // The false stops Qt from reopening a closed connection just because someone asks for its
    // handle.
    return QSqlDatabase::database(name_, false);
}

bool SqlGridConnection::isOpen() const
{
    return database().isOpen();
}

void SqlGridConnection::close()
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        return;
    // An open transaction is abandoned, never committed: closing must not write
    // half of a failed batch.
    while (level_ > 0)
        rollbackTrans();
    db.close();
}

bool SqlGridConnection::beginTrans()
{
    QSqlQuery q(database());
    // SQLite has no nested BEGIN, so inner levels are savepoints named after the level they start
    // from: three calls in a row run BEGIN, SAVEPOINT lvl1 and SAVEPOINT lvl2, and leave level_ at
    // 3.
    const bool ok = level_ == 0 ? q.exec(QStringLiteral("BEGIN"))
                                : q.exec(QStringLiteral("SAVEPOINT lvl%1").arg(level_));
    if (!ok) {
        error_ = q.lastError().text();
        return false;
    }
    ++level_;
    return true;
}

bool SqlGridConnection::commitTrans()
{
    if (level_ <= 0)
        return false;
    QSqlQuery q(database());
    // Only the outermost commit makes changes permanent. At level 3 this releases lvl2, which
    // merges its changes into the enclosing level, where a later rollback can still undo them.
    const bool ok = level_ == 1 ? q.exec(QStringLiteral("COMMIT"))
                                : q.exec(QStringLiteral("RELEASE SAVEPOINT lvl%1").arg(level_ - 1));
    if (!ok) {
        error_ = q.lastError().text();
        return false;
    }
    // A failed commit returns before this line, so the transaction still counts as open and can be
    // retried or rolled back.
    --level_;
    return true;
}

bool SqlGridConnection::rollbackTrans()
{
    if (level_ <= 0)
        return false;
    QSqlQuery q(database());
    bool ok;
    if (level_ == 1) {
        ok = q.exec(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the changes but keeps the savepoint on SQLite's stack; the RELEASE
        // takes it off so that the stack matches level_ again.
        ok = q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT lvl%1").arg(level_ - 1))
             && q.exec(QStringLiteral("RELEASE SAVEPOINT lvl%1").arg(level_ - 1));
    }
    --level_;
    if (!ok)
        error_ = q.lastError().text();
    return ok;
}

int SqlGridConnection::execute(const QString &sql)
{
    QSqlQuery q(database());
    if (!q.exec(gconnPrepare(sql))) {
        error_ = q.lastError().text();
        return -1;
    }
    return q.numRowsAffected();
}

std::shared_ptr<GridRecordSet> SqlGridConnection::openRecordSet(const QString &sql, bool updatable)
{
    auto rs = SqlGridRecordSet::open(database(), gconnPrepare(sql), updatable, &error_);
    return rs;
}

std::shared_ptr<GridRecordSet> SqlGridConnection::openRecordSet(const QString &sql, const QVariantList &params)
{
    // Passing false leaves the set without a table name, which update(), addNew() and remove()
    // treat as read-only.
    return SqlGridRecordSet::open(database(), gconnPrepare(sql), false, &error_, params);
}

QSqlDatabase SqlGridRecordSet::database() const
{
    return QSqlDatabase::database(connName_, false);
}

std::shared_ptr<SqlGridRecordSet> SqlGridRecordSet::open(const QSqlDatabase &db, const QString &sql,
                                                         bool updatable, QString *error, const QVariantList &params)
{
    auto rs = std::shared_ptr<SqlGridRecordSet>(new SqlGridRecordSet);
    rs->connName_ = db.connectionName();
    rs->sql_ = sql;
    QString run = sql;
    // A plain select of one table can be written back; its rows carry their rowid.
    static const QRegularExpression oneTable(
        QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+\\[?([A-Za-z0-9_ÇĞİÖŞÜçğıöşü]+)\\]?"
                       "(\\s+(WHERE|ORDER)\\b.*)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    bool keyed = false;
    if (updatable) {
        const auto m = oneTable.match(sql);
        // A parenthesis in the column list, as in COUNT(*) or a subquery, keeps the set read-only,
        // as do joins and unions: their rows need not stand for single table rows.
        if (m.hasMatch() && !m.captured(1).contains(QLatin1String("("))
            && !sql.contains(QLatin1String(" JOIN "), Qt::CaseInsensitive)
            && !sql.contains(QLatin1String("UNION"), Qt::CaseInsensitive)) {
            rs->table_ = m.captured(2);
            // Puts the key in front of the original column list: "SELECT a, b FROM t WHERE a=1"
            // runs as "SELECT rowid AS qxg_rowid, a, b FROM t WHERE a=1".
            run = QStringLiteral("SELECT rowid AS qxg_rowid, ") + sql.mid(m.capturedStart(1));
            keyed = true;
        }
    }
    QSqlQuery q(db);
    // The rows are copied out in one pass, so Qt need not cache them for moving back.
    q.setForwardOnly(true);
    bool ran = false;
    if (params.isEmpty()) {
        ran = q.exec(run);
    } else if (q.prepare(run)) {
        for (const QVariant &v : params)
            q.addBindValue(v);
        ran = q.exec();
    }
    if (!ran) {
        if (error)
            *error = q.lastError().text();
        return nullptr;
    }
    const QSqlRecord rec = q.record();
    // Hides the added rowid from callers: in a keyed set, field 0 is result column 1.
    const int first = keyed ? 1 : 0;
    for (int i = first; i < rec.count(); ++i) {
        rs->names_.append(rec.fieldName(i));
        rs->types_.append(gconnAdoType(rec.field(i)));
    }
    const int nf = int(rs->names_.size());
    while (q.next()) {
        Rec r;
        r.values.resize(nf);
        for (int i = 0; i < nf; ++i)
            r.values[i] = q.value(i + first);
        if (keyed)
            r.rowid = q.value(0).toLongLong();
        rs->rows_.append(std::move(r));
    }
    return rs;
}

QVariant SqlGridRecordSet::value(int r, int f) const
{
    if (r < 0 || r >= rows_.size() || f < 0 || f >= names_.size())
        return QVariant();
    const Rec &rec = rows_.at(r);
    // A pending edit hides the stored value. A typed null is valid as a QVariant, so a field
    // edited to null reads as null and not as its old value.
    if (!rec.pending.isEmpty() && rec.pending.at(f).isValid())
        return rec.pending.at(f);
    return rec.values.at(f);
}

bool SqlGridRecordSet::setValue(int r, int f, const QVariant &v)
{
    if (r < 0 || r >= rows_.size() || f < 0 || f >= names_.size())
        return false;
    Rec &rec = rows_[r];
    // The list is created at the first edit and then has one entry per field; an empty list means
    // an unedited row.
    if (rec.pending.isEmpty())
        rec.pending.resize(names_.size());
    // A null edit is kept as a typed null so that it stays distinct from "unchanged".
    rec.pending[f] = v.isValid() ? v : QVariant(QMetaType::fromType<QString>());
    rec.dirty = true;
    return true;
}

bool SqlGridRecordSet::isDirty(int r) const
{
    return r >= 0 && r < rows_.size() && rows_.at(r).dirty;
}

bool SqlGridRecordSet::update(int r)
{
    if (r < 0 || r >= rows_.size())
        return false;
    Rec &rec = rows_[r];
    if (!rec.dirty)
        return true;
    if (table_.isEmpty()) {
        error_ = QStringLiteral("Bu kayıt kümesi güncellenemez.");
        return false;
    }
    QStringList sets, names, marks;
    QVariantList vals;
    // Only edited fields are written, so columns left alone keep whatever the database holds now.
    // The lists grow together, which keeps the placeholders and bound values in the same order.
    for (int f = 0; f < names_.size(); ++f) {
        if (rec.pending.isEmpty() || !rec.pending.at(f).isValid())
            continue;
        const QString field = QLatin1Char('[') + names_.at(f) + QLatin1Char(']');
        sets << field + QStringLiteral("=?");
        names << field;
        marks << QStringLiteral("?");
        vals << rec.pending.at(f);
    }
    const QSqlDatabase db = database();
    if (!db.isOpen()) {
        error_ = QStringLiteral("Veritabanı bağlantısı kapalı.");
        return false;
    }
    QSqlQuery q(db);
    if (rec.isNew) {
        // A new row without edits has no columns to name, and SQLite accepts no empty column list,
        // hence DEFAULT VALUES.
        q.prepare(names.isEmpty()
                      ? QStringLiteral("INSERT INTO [%1] DEFAULT VALUES").arg(table_)
                      : QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                            .arg(table_, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    } else {
        if (sets.isEmpty()) {
            rec.dirty = false;
            return true;
        }
        q.prepare(QStringLiteral("UPDATE [%1] SET %2 WHERE rowid=?").arg(table_, sets.join(QLatin1Char(','))));
        // Bound last because its placeholder stands last, in the WHERE clause.
        vals << rec.rowid;
    }
    for (const QVariant &v : vals)
        q.addBindValue(v);
    if (!q.exec()) {
        error_ = q.lastError().text();
        // The pending values and the dirty flag survive a failure, so the caller can correct the
        // row and call update() again, or cancel it.
        return false;
    }
    // In SQLite the last insert id is the rowid, so later updates and removals of this row find
    // it.
    if (rec.isNew)
        rec.rowid = q.lastInsertId().toLongLong();
    // The edits become the stored values without a new read from the database; a typed null turns
    // back into an invalid QVariant.
    for (int f = 0; f < names_.size(); ++f)
        if (!rec.pending.isEmpty() && rec.pending.at(f).isValid())
            rec.values[f] = rec.pending.at(f).isNull() ? QVariant() : rec.pending.at(f);
    rec.pending.clear();
    rec.dirty = false;
    rec.isNew = false;
    return true;
}

void SqlGridRecordSet::cancelUpdate(int r)
{
    if (r < 0 || r >= rows_.size())
        return;
    // A row that was never written disappears altogether, and the rows after it move down by one
    // index.
    if (rows_.at(r).isNew) {
        rows_.removeAt(r);
        return;
    }
    rows_[r].pending.clear();
    rows_[r].dirty = false;
}

int SqlGridRecordSet::addNew()
{
    if (table_.isEmpty())
        return -1;
    Rec rec;
    rec.values.resize(names_.size());
    rec.isNew = true;
    // Dirty from the start, so that update() inserts the row even if no field was set; nothing
    // reaches the database before that.
    rec.dirty = true;
    rows_.append(rec);
    return int(rows_.size()) - 1;
}

bool SqlGridRecordSet::remove(int r)
{
    if (r < 0 || r >= rows_.size() || table_.isEmpty())
        return false;
    // A new row exists only in memory, so no DELETE runs for it. For a stored row the DELETE comes
    // first, and a failure leaves the row in the set.
    if (!rows_.at(r).isNew) {
        const QSqlDatabase db = database();
        if (!db.isOpen()) {
            error_ = QStringLiteral("Veritabanı bağlantısı kapalı.");
            return false;
        }
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM [%1] WHERE rowid=?").arg(table_));
        q.addBindValue(rows_.at(r).rowid);
        if (!q.exec()) {
            error_ = q.lastError().text();
            return false;
        }
    }
    rows_.removeAt(r);
    return true;
}
