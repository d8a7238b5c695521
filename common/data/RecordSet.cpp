/*
 * Reads the whole result of a table or statement into memory and lets the caller walk, edit, add
 * and delete its rows. open decides how rows can be written back: by table row for a single table,
 * by key values for named targets and writable views, or not at all. requery runs the SELECT and
 * builds the Data block, which clones share until one of them reads again. setValue and addNew
 * collect values in edit_ with a flag per field, and update turns the flagged fields into a
 * statement; moving away from a row with a pending edit saves it first. PostgreSQL rows of a
 * single table carry their version, so a save or delete finds nothing when another session changed
 * the row, and reports DbRowChanged.
 */
#include "common/data/RecordSet.h"

#include "common/data/DbViews.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtSql/QSqlField>
#include <QtSql/QSqlRecord>

#include <cmath>

namespace qx {

namespace {

// Aliases of the hidden columns that selectSql puts in front of the select list. requery knows the
// columns by these names and keeps them out of the fields, so the SQL texts in this class must use
// the same spelling.
const QString rsRowIdName = QStringLiteral("dal_rowid");
const QString rsVersionName = QStringLiteral("dal_xmin");
const QString rsChangedMessage = QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş ya da silinmiş");

// The type of a result column as the driver reports it, used where no table column is known, as
// for an expression. requery and routeColumns replace it with the declared type when they find the
// column. Types not listed, dates among them, count as TXT here.
QString rsLogicalFromMeta(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return QStringLiteral("LNG");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("DBL");
    case QMetaType::QByteArray:
        return QStringLiteral("BLOB");
    case QMetaType::Bool:
        return QStringLiteral("BOOLEAN");
    default:
        return QStringLiteral("TXT");
    }
}

bool rsIsText(const QString &t) { return t == QLatin1String("TXT") || t == QLatin1String("MEMO"); }

// Gives the number behind a value, or false when there is none. True counts as -1, and dates
// become day numbers.
bool rsToNumber(const QVariant &v, double *out)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        *out = v.toBool() ? -1 : 0;
        return true;
    case QMetaType::QDate:
        *out = qx::dayNumber(v.toDate());
        return true;
    case QMetaType::QDateTime:
        *out = qx::dayNumber(v.toDateTime());
        return true;
    case QMetaType::QString: {
        bool ok = false;
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        *out = s.toDouble(&ok);
        return ok;
    }
    default: {
        bool ok = false;
        *out = v.toDouble(&ok);
        return ok;
    }
    }
}

// The logical types setValue converts without looking at the type name.
enum RsKind : unsigned char { RsKindOther, RsKindText, RsKindMemo, RsKindLong, RsKindReal, RsKindDate };

// Called once per field at each read and kept in Data::kinds, so that setValue compares a small
// number rather than type names. BOOLEAN, BLOB, INT, BYTE and COUNTER give RsKindOther and take
// the full conversion.
unsigned char rsKindOf(const QString &t)
{
    if (t == QLatin1String("TXT"))
        return RsKindText;
    if (t == QLatin1String("MEMO"))
        return RsKindMemo;
    if (t == QLatin1String("LNG"))
        return RsKindLong;
    if (t == QLatin1String("DBL") || t == QLatin1String("CURRENCY") || t == QLatin1String("SINGLE"))
        return RsKindReal;
    if (t == QLatin1String("DATE"))
        return RsKindDate;
    return RsKindOther;
}

// The common conversions, with the same results as the full one; false
// leaves the value to it (other types, refusals, Null).
bool rsFastConvert(unsigned char kind, const RsField &f, const QVariant &v, QVariant *out)
{
    // Each case reads constData() as exactly the type that typeId() has just confirmed. `out` is
    // written only when the result is true, and setValue relies on that when it passes a slot of
    // the edit buffer.
    switch (v.typeId()) {
    case QMetaType::Double:
        // A negative date is left to convertForField, which accepts whole days and refuses
        // fractions. A real number for a LNG field also goes there, to be rounded and checked.
        if (kind == RsKindReal || (kind == RsKindDate && *static_cast<const double *>(v.constData()) >= 0)) {
            *out = v;
            return true;
        }
        return false;
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qint64 n = v.typeId() == QMetaType::Int ? qint64(*static_cast<const int *>(v.constData()))
                                                      : *static_cast<const qlonglong *>(v.constData());
        // An integer beyond 32 bits is not taken here; the full conversion refuses it with the
        // allowed range in its message.
        if (kind == RsKindLong && n >= -2147483648LL && n <= 2147483647LL) {
            *out = v;
            return true;
        }
        // Stored as a real number, which is also what the full conversion returns for these types.
        if (kind == RsKindReal || kind == RsKindDate) {
            *out = QVariant(double(n));
            return true;
        }
        return false;
    }
    case QMetaType::QString: {
        if (kind != RsKindText && kind != RsKindMemo)
            return false;
        // A null string means Null, and convertForField turns it into the value used for that.
        if (v.isNull())
            return false;
        const QString &s = *static_cast<const QString *>(v.constData());
        // Too long for the field: the full conversion words the refusal. MEMO fields have no such
        // limit.
        if (kind == RsKindText && f.definedSize > 0 && s.size() > f.definedSize)
            return false;
        *out = v;
        return true;
    }
    default:
        return false;
    }
}

// Inserts "<columns>," (the hidden row address) after SELECT [TOP n] of the statement.
QString rsWithRowId(const QString &sql, const QString &columns)
{
    // TOP must stay directly behind SELECT, so the columns go in after it: "SELECT TOP 10 Ad FROM
    // T" becomes "SELECT TOP 10 ctid AS dal_rowid, xmin AS dal_xmin, Ad FROM T". A text that does
    // not begin with SELECT is returned unchanged.
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\s+(TOP\\s+\\d+\\s+)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        return sql;
    return sql.left(m.capturedEnd()) + columns + QStringLiteral(", ") + sql.mid(m.capturedEnd());
}

// Changes stars only in a literal that follows LIKE: "Ad LIKE 'A*' AND Kod = '5*'" becomes "Ad
// LIKE 'A%' AND Kod = '5*'".
QString rsLikeStars(const QString &filter)
{
    // The filter language takes * and % as wildcards in LIKE patterns.
    QString out;
    const int n = filter.size();
    // True from the word LIKE up to the next literal, word or sign; spaces between do not end it.
    bool afterLike = false;
    int i = 0;
    while (i < n) {
        const QChar c = filter[i];
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            QString body;
            while (j < n) {
                if (filter[j] == QLatin1Char('\'')) {
                    // A doubled quote is part of the literal. It stays doubled in the output, so
                    // the literal is still well formed.
                    if (j + 1 < n && filter[j + 1] == QLatin1Char('\'')) {
                        body += QLatin1String("''");
                        j += 2;
                        continue;
                    }
                    break;
                }
                body += filter[j++];
            }
            if (afterLike)
                body.replace(QLatin1Char('*'), QLatin1Char('%'));
            out += QLatin1Char('\'') + body + QLatin1Char('\'');
            // Continues behind the closing quote. If the text ended inside the literal, i is now
            // past n and the loop ends, with the quote already added.
            i = j + 1;
            afterLike = false;
            continue;
        }
        // Whole words are read at once, so that a field such as LikeSayisi is not taken for the
        // operator.
        if (c.isLetter()) {
            int j = i;
            while (j < n && (filter[j].isLetterOrNumber() || filter[j] == QLatin1Char('_')))
                ++j;
            const QString w = filter.mid(i, j - i);
            afterLike = w.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
            out += w;
            i = j;
            continue;
        }
        if (!c.isSpace())
            afterLike = false;
        out += c;
        ++i;
    }
    return out;
}

}  // namespace

std::shared_ptr<RecordSet> RecordSet::open(const DbConnectionPtr &cn, const QString &sqlOrTable, Mode mode, DbStatus *status)
{
    return open(cn, sqlOrTable, mode, UpdateTargets(), status);
}

std::shared_ptr<RecordSet> RecordSet::open(const DbConnectionPtr &cn, const QString &sqlOrTable, Mode mode,
                                           const UpdateTargets &targets, DbStatus *status)
{
    // Stands in when the caller passes no status, so that the code below can write to `st` without
    // asking.
    DbStatus local;
    DbStatus &st = status ? *status : local;
    st = DbStatus();
    if (!cn || !cn->isOpen()) {
        st = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return nullptr;
    }
    std::shared_ptr<RecordSet> rs(new RecordSet());
    rs->cn_ = cn;
    rs->engine_ = cn->engine();
    rs->source_ = sqlOrTable;
    const QString src = SqlDialect::prepare(sqlOrTable);
    QString table;
    if (SqlDialect::isTableName(src)) {
        table = src;
        // "[Stok Kart]" becomes "Stok Kart"; quoteName then adds the quoting that the SQL needs.
        if (table.startsWith(QLatin1Char('[')))
            table = table.mid(1, table.size() - 2);
        rs->layerSql_ = QStringLiteral("SELECT * FROM ") + SqlDialect::quoteName(table);
    } else {
        rs->layerSql_ = src;
        const QStringList from = SqlDialect::fromTables(src);
        const QString up = src.toUpper();
        // With a join, union, grouping, DISTINCT or INTO a result row does not stand for one row
        // of one table. `table` then stays empty, and the set is read-only unless the caller names
        // targets.
        static const QRegularExpression multi(QStringLiteral("\\b(JOIN|UNION|GROUP\\s+BY|DISTINCT|INTO)\\b"));
        if (from.size() == 1 && !multi.match(up).hasMatch() && up.trimmed().startsWith(QLatin1String("SELECT")))
            table = from.first();
    }
    // Targets named by the caller come before the table derived from the statement.
    if (mode == Mode::Updatable && !targets.empty()) {
        for (const UpdateTarget &t : targets) {
            const DbTableInfo *info = cn->tableInfo(t.table);
            // Without a known table and at least one key field no UPDATE could address the target,
            // so the open fails here and not at the first save.
            if (!info || t.key.isEmpty()) {
                st = DbStatus::error(DbFailed, QStringLiteral("'%1' güncelleme hedefi geçersiz: tablo ya da anahtar alan yok").arg(t.table));
                return nullptr;
            }
            UpdateTarget r = t;
            // The name is taken in the spelling of the table information. The alias falls back to
            // it, which lets routeColumns match "table.column" in a statement without aliases.
            r.table = info->name;
            if (r.alias.isEmpty())
                r.alias = info->name;
            rs->targets_.push_back(r);
        }
        rs->updatable_ = true;
        rs->keyed_ = true;
    } else if (mode == Mode::Updatable && !table.isEmpty()) {
        const DbTableInfo *info = cn->tableInfo(table);
        // A plain table is written row by row through its address or key. A writable view has no
        // row address and becomes a single target with the view's own key. Any other source opens
        // read-only, without an error.
        if (info && !info->isView) {
            rs->updatable_ = true;
            rs->table_ = info->name;
        } else if (info && info->writable) {
            rs->updatable_ = true;
            rs->keyed_ = true;
            rs->viewTarget_ = true;
            rs->table_ = info->name;
            rs->targets_.push_back(UpdateTarget{info->name, info->name, info->key});
        }
    }
    if (!rs->requery(&st))
        return nullptr;
    // Set after the first read has succeeded. requery does not ask for this flag, so it can run
    // before it.
    rs->open_ = true;
    return rs;
}

// Builds the statement that requery runs, from the source, a condition and the sort. With names
// left unquoted, table Stok with the condition "Kod > 5" and the sort "Ad" gives "SELECT ctid AS
// dal_rowid, xmin AS dal_xmin, * FROM Stok WHERE ( Kod > 5 ) ORDER BY Ad" on PostgreSQL.
QString RecordSet::selectSql(const QString &where) const
{
    QString base = layerSql_;
    // Keyed sets get no hidden columns, since updateByKey finds their rows by key values.
    if (updatable_ && !keyed_)
        base = rsWithRowId(base, engine_ == DbEngine::Sqlite ? QStringLiteral("_rowid_ AS dal_rowid")
                                                             : QStringLiteral("ctid AS dal_rowid, xmin AS dal_xmin"));
    if (where.isEmpty() && sort_.isEmpty())
        return base;
    const QString order = sort_.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + sort_;
    const QString cond = where.isEmpty() ? QString() : QStringLiteral(" WHERE ( ") + where + QStringLiteral(" )");
    if (SqlDialect::isTableName(SqlDialect::prepare(source_)))
        return base + cond + order;
    // A statement may have its own WHERE or ORDER BY, so it is wrapped rather than extended. The
    // hidden columns sit in the inner SELECT and come out through the star.
    return QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(" ) AS dal_f") + cond + order;
}

bool RecordSet::setSort(const QString &sort, DbStatus *status)
{
    if (!open_)
        return fail(status, DbNotOpen, QStringLiteral("Kayıt kümesi kapalı"));
    // requery drops a pending edit, so it is saved beforehand. When that fails, sort and rows stay
    // as they were.
    if (editMode_ != EditNone && !update(status))
        return false;
    const QString old = sort_;
    sort_ = sort.trimmed();
    if (!requery(status)) {
        sort_ = old;
        // The failed sort is what the caller hears; the old order is a best try.
        (void)requery(nullptr);
        return false;
    }
    return true;
}

// Reads everything into a new Data block and puts it in place at the end, so a failed query leaves
// the old rows readable. A pending edit is gone in either case; callers that want it kept save it
// first.
bool RecordSet::requery(DbStatus *status)
{
    if (inMemory_)
        return fail(status, DbUnsupported, QStringLiteral("Bu kayıt kümesi yeniden okunamaz"));
    auto cn = cn_;
    if (!cn || !cn->isOpen())
        return fail(status, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    editMode_ = EditNone;
    QSqlQuery q;
    DbStatus st;
    if (!cn->exec(selectSql(filter_), {}, &st, ErrorPolicy::Report, &q))
        return setStatus(status, st);
    auto data = std::make_shared<Data>();
    const QSqlRecord rec = q.record();
    const DbTableInfo *info = nullptr;
    if (!table_.isEmpty()) {
        info = cn->tableInfo(table_);
    } else {
        // With no table chosen for writing, a statement over one table still gets declared types
        // and sizes from it.
        const QStringList from = SqlDialect::fromTables(layerSql_);
        if (from.size() == 1)
            info = cn->tableInfo(from.first());
    }
    QVector<int> map;  // record column → field index (-1 for the row id, -2 for its version)
    int rowIdCol = -1;
    int versionCol = -1;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        // The first column with the hidden name is taken as the row address; a further one would
        // be an ordinary field.
        if (f.name() == rsRowIdName && updatable_ && rowIdCol < 0) {
            rowIdCol = i;
            map << -1;
            continue;
        }
        if (f.name() == rsVersionName && updatable_ && engine_ == DbEngine::Postgres && versionCol < 0) {
            versionCol = i;
            map << -2;
            continue;
        }
        RsField rf;
        rf.name = f.name();
        rf.logicalType = rsLogicalFromMeta(f.metaType().id());
        // The driver's length is a first value for text fields on PostgreSQL; the declared size
        // replaces it when the table column is found.
        if (f.length() > 0 && rsIsText(rf.logicalType) && engine_ == DbEngine::Postgres)
            rf.definedSize = f.length();
        if (info) {
            const int ci = info->columnIndex(rf.name);
            if (ci >= 0) {
                const DbColumnInfo &c = info->columns[size_t(ci)];
                rf.logicalType = c.logicalType;
                rf.definedSize = c.size;
                rf.baseTable = info->name;
                rf.baseColumn = c.name;
                rf.key = c.primaryKey;
                rf.autoIncrement = c.autoIncrement;
                // A column with a default or a counter can be left out of a new row, so it does
                // not count as required.
                rf.required = c.required && !c.defaultValue.isValid() && !c.autoIncrement;
            }
        }
        map << int(data->fields.size());
        data->byName.insert(DbConnection::nameKey(rf.name), int(data->fields.size()));
        data->fields.push_back(rf);
    }
    // Must run before the kinds are worked out below, because it may replace the logical types
    // they depend on.
    if (keyed_)
        routeColumns(rec, map, *data);
    const int nf = int(data->fields.size());
    data->rows.nf = nf;
    data->kinds.reserve(size_t(nf));
    for (const RsField &f : data->fields)
        data->kinds.push_back(rsKindOf(f.logicalType));
    data->rows.versioned = versionCol >= 0;
    while (q.next()) {
        // Taken before appendRead, so that it marks where the cells of the new row begin. Field k
        // of the row then lies at base + k, whatever the order of the hidden columns.
        const size_t base = data->rows.cells.size();
        data->rows.appendRead();
        QVariant id;
        for (int i = 0; i < map.size(); ++i) {
            const QVariant v = q.value(i);
            if (map[i] == -1)
                id = v;
            else if (map[i] == -2)
                data->rows.versions.back() = v.toString();
            else
                data->rows.cells[base + size_t(map[i])] = v.isNull() ? qx::vbNull() : v;
        }
        // Stays an invalid QVariant when the statement has no address column; bookmark and moveTo
        // then go by position.
        data->rows.pushId(id);
    }
    q.finish();
    data_ = data;
    // What was derived from the old rows and fields is reset together: the cached row, the
    // template for new rows and the kept INSERT statements, whose masks count fields by position.
    cachedRow_ = -1;
    defaults_.clear();
    insertSql_.clear();
    lastInsertSql_.clear();
    lastChanged_.clear();
    autoKey_ = -1;
    for (int i = 0; i < nf; ++i)
        if (data_->fields[size_t(i)].autoIncrement)
            autoKey_ = i;
    // Rows are found again by the table's key when the statement reads all
    // of it; otherwise by their address.
    keyFields_.clear();
    if (updatable_ && engine_ == DbEngine::Postgres && info) {
        for (const DbColumnInfo &c : info->columns) {
            if (!c.primaryKey)
                continue;
            int found = -1;
            for (int i = 0; i < nf && found < 0; ++i)
                if (data_->fields[size_t(i)].baseColumn == c.name)
                    found = i;
            // Part of a key could match several rows. The list is emptied instead, and
            // pgRowCondition then falls back to ctid.
            if (found < 0) {
                keyFields_.clear();
                break;
            }
            keyFields_.push_back(found);
        }
    }
    // The first row, or the end when nothing was read, since eof() is true for an empty set.
    pos_ = 0;
    changed_.assign(size_t(nf), false);
    last_ = DbStatus();
    return true;
}

// Notes the error for the object and, if asked, for the caller. It returns false so that a method
// can pass the result straight on; being const, it also serves the reading methods.
bool RecordSet::fail(DbStatus *status, int code, const QString &message) const
{
    last_ = DbStatus::error(code, message);
    if (status)
        *status = last_;
    return false;
}

bool RecordSet::setStatus(DbStatus *status, const DbStatus &st) const
{
    last_ = st;
    if (status)
        *status = st;
    return st.ok();
}

// Drops a pending edit without saving it. Clones keep the rows, because each holds its own share
// of the Data block.
void RecordSet::close()
{
    editMode_ = EditNone;
    open_ = false;
    data_.reset();
    pos_ = -1;
}

bool RecordSet::updatable() const { return updatable_; }

// pos_ runs from -1, before the first row, to the row count, behind the last; values between are a
// current row. A closed or empty set answers true to both eof() and bof().
bool RecordSet::eof() const { return !data_ || data_->rows.empty() || pos_ >= int(data_->rows.size()); }
bool RecordSet::bof() const { return !data_ || data_->rows.empty() || pos_ < 0; }

// Like the other moves, it saves a pending edit first and does not move when the save fails. The
// result tells whether there is a row to stand on.
bool RecordSet::moveFirst()
{
    if (editMode_ != EditNone && !update())
        return false;
    pos_ = 0;
    return data_ && !data_->rows.empty();
}

bool RecordSet::moveNext()
{
    if (editMode_ != EditNone && !update())
        return false;
    if (!data_)
        return false;
    // Stops at one place behind the last row, so further calls do not run on. Saving a new row
    // puts pos_ on it, at the end, so a moveNext after addNew arrives at the end of the set.
    if (pos_ < int(data_->rows.size()))
        ++pos_;
    return !eof();
}

bool RecordSet::movePrevious()
{
    if (editMode_ != EditNone && !update())
        return false;
    if (!data_)
        return false;
    // Stops at -1, so that one moveNext returns to the first row however often this was called.
    if (pos_ >= 0)
        --pos_;
    return !bof();
}

bool RecordSet::moveLast()
{
    if (editMode_ != EditNone && !update())
        return false;
    if (!data_)
        return false;
    // Gives -1 for an empty set, and the result is then false.
    pos_ = int(data_->rows.size()) - 1;
    return !data_->rows.empty();
}

int RecordSet::recordCount() const { return data_ ? int(data_->rows.size()) : 0; }

// Counts from 1; -1 means there is no current row.
int RecordSet::absolutePosition() const
{
    if (eof() || bof())
        return -1;
    return pos_ + 1;
}

bool RecordSet::setAbsolutePosition(int position)
{
    // Tested before the save, so a position out of range leaves a pending edit open.
    if (!data_ || position < 1 || position > int(data_->rows.size()))
        return false;
    if (editMode_ != EditNone && !update())
        return false;
    pos_ = position - 1;
    return true;
}

// The row's address, or its position counted from 1 when it has none. PostgreSQL gives a row a new
// ctid with each update, so there a bookmark holds until the row is next saved and read back.
QVariant RecordSet::bookmark() const
{
    if (eof() || bof())
        return QVariant();
    const QVariant id = data_->rows.id(size_t(pos_));
    return id.isValid() ? id : QVariant(pos_ + 1);
}

bool RecordSet::moveTo(const QVariant &bm)
{
    if (!data_ || !bm.isValid())
        return false;
    for (size_t i = 0; i < data_->rows.size(); ++i) {
        const QVariant id = data_->rows.id(i);
        // Mirrors bookmark(): rows with an address compare the address, the others their position
        // counted from 1.
        const bool hit = id.isValid() ? id == bm : bm.toInt() == int(i) + 1;
        if (hit) {
            // Saved once the target is known to exist, so an unknown bookmark leaves the edit
            // open. A new row is appended at the end, so index i still means the same row
            // afterwards.
            if (editMode_ != EditNone && !update())
                return false;
            pos_ = int(i);
            return true;
        }
    }
    return false;
}

// Gives a field of a row whether its values are stored or, for a row added here, held in the
// one-row cache. In the second case the reference points into that cache and holds only until
// another added row is asked for or the cache is refilled.
const QVariant &RecordSet::cell(size_t r, int f) const
{
    if (data_->rows.stored(r))
        return data_->rows.at(r, f);
    if (cachedRow_ != qint64(r)) {
        // A row added through this record set: read it back by its id.
        cachedRow_ = qint64(r);
        // Filled with Null first: a field without a base column, or a row that can no longer be
        // read, shows Null and not the values of the row cached before.
        cachedValues_ = QVector<QVariant>(int(data_->fields.size()), qx::vbNull());
        QStringList cols;
        QVector<int> idx;
        for (int i = 0; i < int(data_->fields.size()); ++i) {
            if (data_->fields[size_t(i)].baseColumn.isEmpty())
                continue;
            cols << SqlDialect::quoteName(data_->fields[size_t(i)].baseColumn);
            // `cols` leaves out fields that have no column in the table, so idx keeps the field
            // that each result column belongs to. For fields 0 and 2 it holds 0, 2, and result
            // column 1 goes to field 2.
            idx << i;
        }
        if (cn_ && cn_->isOpen() && !cols.isEmpty()) {
            const QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                SqlDialect::quoteName(table_) +
                                (engine_ == DbEngine::Sqlite ? QStringLiteral(" WHERE _rowid_ = ?") : QStringLiteral(" WHERE ctid = CAST(? AS tid)"));
            DbStatus st;
            if (engine_ == DbEngine::Postgres) {
                DbRows back;
                if (cn_->execRows(sql, {data_->rows.id(r)}, &back, &st, ErrorPolicy::Swallow) && !back.rows.empty())
                    for (int k = 0; k < idx.size() && k < back.rows.front().size(); ++k) {
                        const QVariant &v = back.rows.front()[k];
                        cachedValues_[idx[k]] = v.isNull() ? qx::vbNull() : v;
                    }
            } else {
                QSqlQuery *q = cn_->execCached(sql, {data_->rows.id(r)}, &st, ErrorPolicy::Swallow);
                if (q && q->next())
                    for (int k = 0; k < idx.size(); ++k) {
                        const QVariant v = q->value(k);
                        cachedValues_[idx[k]] = v.isNull() ? qx::vbNull() : v;
                    }
                // The query belongs to the connection, which keeps it for the next use of the same
                // text; finish lets go of its result.
                if (q)
                    q->finish();
            }
        }
    }
    return cachedValues_[f];
}

// An independent copy with values, address and version, so edits made in it do not touch the
// shared rows.
RecordSet::Row RecordSet::rowAt(size_t r) const
{
    Row x;
    x.values.resize(int(data_->fields.size()));
    for (int f = 0; f < int(data_->fields.size()); ++f)
        x.values[f] = cell(r, f);
    x.rowId = data_->rows.id(r);
    x.version = data_->rows.version(r);
    return x;
}

int RecordSet::fieldCount() const { return data_ ? int(data_->fields.size()) : 0; }

const RsField &RecordSet::field(int index) const
{
    // Returned for a closed set or an index out of range, so callers always get a usable
    // reference.
    static const RsField none;
    if (!data_ || index < 0 || index >= int(data_->fields.size()))
        return none;
    return data_->fields[size_t(index)];
}

int RecordSet::fieldIndex(const QString &name) const
{
    if (!data_)
        return -1;
    // Names are compared in the form nameKey gives them, the same as when requery filled the
    // table; -1 means unknown.
    return data_->byName.value(DbConnection::nameKey(name), -1);
}

QList<RsField> RecordSet::fields() const
{
    QList<RsField> out;
    if (data_)
        for (const RsField &f : data_->fields)
            out << f;
    return out;
}

// During an edit this reads the edit buffer, otherwise the current row. Errors are kept in last_,
// and the result is then an invalid QVariant, not Null.
QVariant RecordSet::value(int index) const
{
    if (!data_ || index < 0 || index >= int(data_->fields.size())) {
        last_ = DbStatus::error(DbFailed, QStringLiteral("Alan bulunamadı: %1").arg(index));
        return QVariant();
    }
    if (editMode_ != EditNone) {
        // Reading the counter field of a new row draws its number at that moment. The field is
        // flagged as changed with it, so the later INSERT writes the very number the caller has
        // seen.
        if (editMode_ == EditAdd && index == autoKey_ && !keyAllocated_) {
            DbStatus st;
            // An unallocated key reads as empty; update() allocates again and reports.
            (void)const_cast<RecordSet *>(this)->ensureKeyAllocated(&st);
        }
        return edit_.values[index];
    }
    if (eof() || bof()) {
        last_ = DbStatus::error(DbNoCurrentRow, QStringLiteral("Geçerli kayıt yok (dosya sonu veya başı)"));
        return QVariant();
    }
    return cell(size_t(pos_), index);
}

QVariant RecordSet::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0) {
        last_ = DbStatus::error(DbFailed, QStringLiteral("'%1' alanı bulunamadı").arg(name));
        return QVariant();
    }
    return value(i);
}

// Takes the first that fits: a value that is not Null, the caller's default, an empty text for
// text fields, and last the Null itself. Without a default a Null LNG field therefore still gives
// Null. An unknown name gives the default, or an invalid QVariant.
QVariant RecordSet::valueOr(const QString &name, const QVariant &def) const
{
    const int i = fieldIndex(name);
    const QVariant v = i >= 0 ? value(i) : QVariant();
    if (v.isValid() && !v.isNull())
        return v;
    if (def.isValid())
        return def;
    if (i >= 0 && rsIsText(field(i).logicalType))
        return QString(QLatin1String(""));
    return v;
}

// Brings a value into the form its field keeps, or refuses it with DbFieldRefused. A refusal
// returns an invalid QVariant, so the caller has to look at the status, which must be ok
// beforehand.
QVariant RecordSet::convertForField(const RsField &f, const QVariant &v, DbStatus *status) const
{
    if (!v.isValid() || v.isNull())
        return qx::vbNull();
    const QString t = f.logicalType;
    auto refuse = [&](const QString &why) {
        fail(status, DbFieldRefused, QStringLiteral("'%1' alanına yazılan değer reddedildi: %2").arg(f.name, why));
        return QVariant();
    };
    const int tid = v.typeId();
    // The early returns here cover cases that rsFastConvert also takes, and the two must agree,
    // since setValue tries the fast one first.
    if (tid == QMetaType::Double && (t == QLatin1String("DBL") || t == QLatin1String("CURRENCY") || t == QLatin1String("SINGLE") ||
                                     (t == QLatin1String("DATE") && v.toDouble() >= 0)))
        return v;
    if ((tid == QMetaType::Int || tid == QMetaType::LongLong) && t == QLatin1String("LNG")) {
        const qint64 n = v.toLongLong();
        if (n >= -2147483648LL && n <= 2147483647LL)
            return v;
    }
    if (rsIsText(t)) {
        if (tid == QMetaType::QString) {
            if (t == QLatin1String("TXT") && f.definedSize > 0 && v.toString().size() > f.definedSize)
                return refuse(QStringLiteral("en fazla %1 karakter olabilir").arg(f.definedSize));
            return v;
        }
        // Fifteen digits hide the noise of binary fractions: the sum 0.1 + 0.2 is written as "0.3"
        // and not as "0.30000000000000004".
        const QString s = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
        if (t == QLatin1String("TXT") && f.definedSize > 0 && s.size() > f.definedSize)
            return refuse(QStringLiteral("en fazla %1 karakter olabilir").arg(f.definedSize));
        return s;
    }
    if (t == QLatin1String("BLOB"))
        return v.toByteArray();
    double d = 0;
    // True is kept as -1 and false as 0. The words true, t, false and f are known in any case, and
    // empty text is false. Other text must be a number: "5" gives -1, "evet" is refused.
    if (t == QLatin1String("BOOLEAN")) {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("t"))
                return QVariant(-1);
            if (s == QLatin1String("false") || s == QLatin1String("f") || s.isEmpty())
                return QVariant(0);
        }
        if (!rsToNumber(v, &d))
            return refuse(QStringLiteral("mantıksal değer olmalı"));
        return QVariant(d != 0 ? -1 : 0);
    }
    if (!rsToNumber(v, &d)) {
        if (t == QLatin1String("DATE") && v.typeId() == QMetaType::QString) {
            const QDate date = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
            if (date.isValid())
                return qx::dayNumber(date);
        }
        return refuse(QStringLiteral("sayı olmalı"));
    }
    if (t == QLatin1String("LNG") || t == QLatin1String("INT") || t == QLatin1String("BYTE") || t == QLatin1String("COUNTER")) {
        // A whole number is taken as it is; a fraction is rounded first, and the range is tested
        // on the result. 255.4 thus fits a BYTE field as 255.
        const double r = d == std::floor(d) ? d : qx::roundHalfEven15(d, 0);
        // LNG and COUNTER share the 32-bit range; BYTE and INT have their own narrower ones.
        const double lo = t == QLatin1String("BYTE") ? 0 : t == QLatin1String("INT") ? -32768 : -2147483648.0;
        const double hi = t == QLatin1String("BYTE") ? 255 : t == QLatin1String("INT") ? 32767 : 2147483647.0;
        if (r < lo || r > hi)
            return refuse(QStringLiteral("%1 ile %2 arasında olmalı").arg(qint64(lo)).arg(qint64(hi)));
        return QVariant(qint64(r));
    }
    // Whole negative days are accepted, negative days with a time part are not: -2 passes, -1.5 is
    // refused.
    if (t == QLatin1String("DATE") && d < 0 && d != std::floor(d))
        return refuse(QStringLiteral("geçersiz tarih"));
    return QVariant(d);
}

// Writes into the edit buffer; the database sees nothing before update(). The first value set on a
// row starts its edit.
bool RecordSet::setValue(int index, const QVariant &v, DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!open_ || !data_)
        return fail(status, DbNotOpen, QStringLiteral("Kayıt kümesi kapalı"));
    if (index < 0 || index >= int(data_->fields.size()))
        return fail(status, DbFailed, QStringLiteral("Alan bulunamadı: %1").arg(index));
    if (!updatable_)
        return fail(status, DbFailed, QStringLiteral("Kayıt kümesi salt okunur"));
    const RsField &f = data_->fields[size_t(index)];
    // An expression, or a column whose table is not known, has no column that an UPDATE could
    // name.
    if (f.baseColumn.isEmpty())
        return fail(status, DbFailed, QStringLiteral("'%1' alanı değiştirilemez").arg(f.name));
    // In a keyed set routeColumns marks with -1 the fields that belong to no target it can
    // address.
    if (keyed_ && (size_t(index) >= data_->fieldTarget.size() || data_->fieldTarget[size_t(index)] < 0))
        return fail(status, DbFailed,
                    QStringLiteral("'%1' alanı değiştirilemez: tablosu güncelleme hedefi değil ya da anahtar alanları sorguda yok").arg(f.name));
    const unsigned char kind = size_t(index) < data_->kinds.size() ? data_->kinds[size_t(index)] : static_cast<unsigned char>(RsKindOther);
    // With an edit open the value goes straight into its slot. When the fast conversion declines,
    // the slot is unchanged and the longer way below is taken.
    if (editMode_ != EditNone && rsFastConvert(kind, f, v, edit_.values.data() + index)) {
        changed_[size_t(index)] = true;
        // A number set by the caller counts as allocated, so none is drawn from the counter.
        if (index == autoKey_)
            keyAllocated_ = true;
        return true;
    }
    QVariant cv;
    // Converted before an edit is started, so a refused value leaves the set exactly as it was.
    if (!rsFastConvert(kind, f, v, &cv)) {
        DbStatus st;
        cv = convertForField(f, v, &st);
        if (!st.ok())
            return setStatus(status, st);
    }
    if (editMode_ == EditNone) {
        if (eof() || bof())
            return fail(status, DbNoCurrentRow, QStringLiteral("Geçerli kayıt yok (dosya sonu veya başı)"));
        // The edit works on a copy of the row, because the stored rows are shared with clones and
        // must not show unsaved values.
        edit_ = rowAt(size_t(pos_));
        changed_.assign(data_->fields.size(), false);
        editMode_ = EditInProgress;
    }
    edit_.values[index] = std::move(cv);
    changed_[size_t(index)] = true;
    if (index == autoKey_)
        keyAllocated_ = true;
    return true;
}

bool RecordSet::setValue(const QString &name, const QVariant &v, DbStatus *status)
{
    const int i = fieldIndex(name);
    if (i < 0)
        return fail(status, DbFailed, QStringLiteral("'%1' alanı bulunamadı").arg(name));
    return setValue(i, v, status);
}

// Starts a new row in the edit buffer. pos_ stays on the old row until update() has written the
// new one, so cancelUpdate returns to where the caller was.
bool RecordSet::addNew(DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!open_ || !data_)
        return fail(status, DbNotOpen, QStringLiteral("Kayıt kümesi kapalı"));
    if (!updatable_)
        return fail(status, DbFailed, QStringLiteral("Kayıt kümesi salt okunur; yeni kayıt eklenemez"));
    if (keyed_)
        return fail(status, DbFailed, QStringLiteral("Birleşik sorguya ya da görünüme yeni kayıt eklenemez"));
    if (editMode_ != EditNone && !update(status))
        return false;
    if (defaults_.size() != int(data_->fields.size())) {
        // The new-row template: column defaults, computed once per read.
        const DbTableInfo *info = cn_ ? cn_->tableInfo(table_) : nullptr;
        defaults_.clear();
        for (const RsField &f : data_->fields) {
            QVariant def = qx::vbNull();
            if (info) {
                // A column's default is shown in the new row when the table information knows a
                // value for it; other fields start as Null.
                const int ci = info->columnIndex(f.baseColumn);
                if (ci >= 0 && info->columns[size_t(ci)].defaultValue.isValid())
                    def = info->columns[size_t(ci)].defaultValue;
            }
            defaults_ << def;
        }
    }
    if (edit_.values.size() == defaults_.size()) {
        // Fills the buffer of the previous new row instead of sharing the
        // template, which the first setValue would copy again.
        QVariant *dst = edit_.values.data();
        const QVariant *src = defaults_.constData();
        for (qsizetype i = 0; i < defaults_.size(); ++i)
            dst[i] = src[i];
    } else {
        edit_.values = defaults_;
    }
    edit_.rowId = QVariant();
    // The defaults are in the buffer but not flagged, so the INSERT leaves those columns out and
    // the database applies its own defaults.
    changed_.assign(data_->fields.size(), false);
    editMode_ = EditAdd;
    keyAllocated_ = false;
    return true;
}

// Draws the counter's number ahead of the INSERT and flags the field, so that the INSERT carries
// it. Does nothing when the number is there already or the table has no counter. A row cancelled
// afterwards does not give its number back.
bool RecordSet::ensureKeyAllocated(DbStatus *status)
{
    if (keyAllocated_ || autoKey_ < 0)
        return true;
    auto cn = cn_;
    if (!cn || !cn->isOpen())
        return fail(status, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    const RsField &f = data_->fields[size_t(autoKey_)];
    QVariant key;
    QSqlQuery q;
    DbStatus st;
    if (engine_ == DbEngine::Sqlite) {
        // SQLite keeps the counters of AUTOINCREMENT columns in sqlite_sequence. Raising seq from
        // 41 to 42 reserves 42, and RETURNING gives it back in the same statement.
        QSqlQuery *u = cn->execCached(QStringLiteral("UPDATE sqlite_sequence SET seq = seq + 1 WHERE name = ? RETURNING seq"),
                                      {table_}, &st);
        if (!u)
            return setStatus(status, st);
        if (u->next())
            key = u->value(0);
        u->finish();
        // SQLite has no entry for a table before its first counted insert. The entry is then made
        // from the largest number present: 7 leads to 8, and an empty table starts at 1.
        if (!key.isValid()) {
            const QString sql = QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, (SELECT COALESCE(MAX(%1), 0) FROM %2) + 1) RETURNING seq")
                                    .arg(SqlDialect::quoteName(f.baseColumn), SqlDialect::quoteName(table_));
            if (!cn->execEngine(sql, {table_}, &st, ErrorPolicy::Report, &q))
                return setStatus(status, st);
            if (q.next())
                key = q.value(0);
        }
    } else {
        // pg_get_serial_sequence reads its first argument as an identifier, so the name is passed
        // quoted and with its schema; the column is passed as plain text.
        const QString rel = SqlDialect::quoteName(cn->schema()) + QLatin1Char('.') + SqlDialect::quoteName(table_);
        DbRows next;
        if (!cn->execRows(QStringLiteral("SELECT nextval(pg_get_serial_sequence(?, ?))"), {rel, f.baseColumn}, &next, &st))
            return setStatus(status, st);
        if (!next.rows.empty() && !next.rows.front().isEmpty())
            key = next.rows.front().front();
    }
    if (!key.isValid())
        return fail(status, DbFailed, QStringLiteral("Yeni kayıt numarası alınamadı"));
    edit_.values[autoKey_] = QVariant(key.toLongLong());
    // Without this flag the INSERT would leave the column out, and the database would draw a
    // second number.
    changed_[size_t(autoKey_)] = true;
    keyAllocated_ = true;
    return true;
}

// Copies the row a RETURNING clause gave back into `row`. False means the statement met no row,
// which update() reports as a changed record.
bool RecordSet::applyReturned(QSqlQuery &q, Row &row)
{
    if (!q.next())
        return false;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString n = rec.fieldName(i);
        const QVariant v = q.value(i);
        if (n == rsRowIdName) {
            row.rowId = v;
            continue;
        }
        const int fi = fieldIndex(n);
        // The name must match the field's base column too. A field that merely carries this name
        // as an alias for another column keeps its value.
        if (fi >= 0 && data_->fields[size_t(fi)].baseColumn.compare(n, Qt::CaseInsensitive) == 0)
            row.values[fi] = v.isNull() ? qx::vbNull() : v;
    }
    return true;
}

// Writes the pending edit and ends it; with none open it succeeds at once. On the table path a
// failed save leaves the edit and its values in place, so the caller can correct them and try
// again, or call cancelUpdate().
bool RecordSet::update(DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (editMode_ == EditNone)
        return true;
    if (keyed_)
        return updateByKey(status);
    auto cn = cn_;
    if (!cn || !cn->isOpen())
        return fail(status, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    const QString rowIdExpr = engine_ == DbEngine::Sqlite ? QStringLiteral("_rowid_") : QStringLiteral("ctid");
    QString sql;
    QVariantList &params = params_;
    params.clear();
    if (editMode_ == EditAdd) {
        // Rows added one after another give the same columns: the statement
        // of the last one is taken without building its key.
        if (lastInsertSql_.isNull() || changed_ != lastChanged_) {
            // One character per field, '1' where it was set: fields 0 and 2 of four give "1010". A
            // statement is built once for each such set and kept until the next requery.
            QByteArray &mask = mask_;
            mask.fill('0', int(changed_.size()));
            for (size_t i = 0; i < changed_.size(); ++i)
                if (changed_[i])
                    mask[int(i)] = '1';
            auto it = insertSql_.constFind(mask);
            if (it == insertSql_.constEnd()) {
                QStringList cols, marks;
                for (size_t i = 0; i < data_->fields.size(); ++i) {
                    if (!changed_[i])
                        continue;
                    cols << SqlDialect::quoteName(data_->fields[i].baseColumn);
                    marks << QStringLiteral("?");
                }
                // With no field set the row consists of defaults alone. An empty pair of column
                // and value lists is not valid SQL, so DEFAULT VALUES is used.
                QString ins = QStringLiteral("INSERT INTO ") + SqlDialect::quoteName(table_) +
                              (cols.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                                              : QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                                    marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
                // SQLite reports the new row id itself; PostgreSQL returns the
                // row's address, its version and the counter's number.
                if (engine_ == DbEngine::Postgres) {
                    ins += QStringLiteral(" RETURNING ctid AS dal_rowid, xmin AS dal_xmin");
                    if (autoKey_ >= 0)
                        ins += QStringLiteral(", ") + SqlDialect::quoteName(data_->fields[size_t(autoKey_)].baseColumn);
                }
                it = insertSql_.insert(mask, ins);
            }
            lastChanged_ = changed_;
            lastInsertSql_ = *it;
        }
        DbStatus st;
        QVariant rowId;
        QString version;
        if (engine_ == DbEngine::Sqlite) {
            // These point into edit_.values, which must not change or grow before execSqliteWrite
            // has returned.
            bindPtrs_.clear();
            const QVariant *vals = edit_.values.constData();
            for (size_t i = 0; i < changed_.size(); ++i)
                if (changed_[i])
                    bindPtrs_.push_back(vals + i);
            qint64 id = 0;
            if (!cn->execSqliteWrite(lastInsertSql_, bindPtrs_.data(), int(bindPtrs_.size()), &id, &st))
                return setStatus(status, st);
            rowId = QVariant(id);
            // An AUTOINCREMENT column in SQLite is another name for the row id, so the new id is
            // also the number of the counter.
            if (autoKey_ >= 0 && !changed_[size_t(autoKey_)])
                edit_.values[autoKey_] = QVariant(id);
        } else {
            for (size_t i = 0; i < changed_.size(); ++i)
                if (changed_[i])
                    params << edit_.values[int(i)];
            DbRows &ret = returned_;
            if (!cn->execRows(lastInsertSql_, params, &ret, &st))
                return setStatus(status, st);
            // The columns stand in the order of the RETURNING clause: address, version and, if the
            // table has one, the counter.
            if (!ret.rows.empty() && ret.rows.front().size() >= 2) {
                const QVector<QVariant> &r = ret.rows.front();
                rowId = r[0].toString();
                version = r[1].toString();
                if (autoKey_ >= 0 && r.size() >= 3)
                    edit_.values[autoKey_] = QVariant(r[2].toLongLong());
            }
        }
        // Only the address and version are handed to the stored rows. The values go to the one-row
        // cache, and cell() reads them from the database when they are needed after the cache has
        // moved on.
        data_->rows.appendAdded(rowId, version);
        // The new row stands at the end, whatever the sort or filter, until the next requery.
        pos_ = int(data_->rows.size()) - 1;
        cachedRow_ = pos_;
        // The buffers change places, so that the next new row reuses one.
        cachedValues_.swap(edit_.values);
        edit_.rowId = QVariant();
        editMode_ = EditNone;
        keyAllocated_ = false;
        return true;
    } else {
        QStringList sets;
        for (size_t i = 0; i < data_->fields.size(); ++i) {
            if (!changed_[i])
                continue;
            sets << SqlDialect::quoteName(data_->fields[i].baseColumn) + QStringLiteral(" = ?");
            params << edit_.values[int(i)];
        }
        if (sets.isEmpty()) {
            editMode_ = EditNone;
            return true;
        }
        // The columns read back are named: a kept statement then keeps its
        // shape when another connection adds a column to the table.
        QStringList back;
        for (const RsField &f : data_->fields)
            if (!f.baseColumn.isEmpty())
                back << SqlDialect::quoteName(f.baseColumn);
        const QString backList = back.join(QStringLiteral(", "));
        if (engine_ == DbEngine::Postgres) {
            // Only the row as it was read is written: a row another session
            // changed or deleted since has another version, or none.
            const QString cond = pgRowCondition(size_t(pos_), true, &params);
            // pgRowCondition has added its values behind those of the SET part, which is the order
            // of the question marks in the statement.
            if (cond.isEmpty())
                return fail(status, DbNoCurrentRow, QStringLiteral("Geçerli kayıt yok (dosya sonu veya başı)"));
            sql = QStringLiteral("UPDATE ") + SqlDialect::quoteName(table_) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE ") + cond + QStringLiteral(" RETURNING ctid AS dal_rowid, xmin AS dal_xmin, ") + backList;
            DbStatus st;
            DbRows &ret = returned_;
            if (!cn->execRows(sql, params, &ret, &st))
                return setStatus(status, st);
            // No row answered the condition: it was deleted, or its version differs. A row read
            // with xmin 700 and since rewritten by transaction 705 no longer meets "xmin = 700".
            if (ret.rows.empty())
                return fail(status, DbRowChanged, rsChangedMessage);
            // Starts from the edited values and takes over what the database returned, such as
            // values a trigger changed. The new ctid and xmin matter most: with the old version
            // the next save of this row would be refused.
            Row row = edit_;
            applyRows(ret, row);
            data_->rows.set(size_t(pos_), row.values, row.rowId, row.version);
            cachedRow_ = -1;
            editMode_ = EditNone;
            keyAllocated_ = false;
            return true;
        }
        // The SQLite form. Its rows carry no version, so the save is refused only when no row has
        // this _rowid_ any more.
        sql = QStringLiteral("UPDATE ") + SqlDialect::quoteName(table_) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE ") + rowIdExpr +
              (engine_ == DbEngine::Sqlite ? QStringLiteral(" = ?") : QStringLiteral(" = CAST(? AS tid)")) +
              QStringLiteral(" RETURNING ") + rowIdExpr + QStringLiteral(" AS dal_rowid, ") + backList;
        params << edit_.rowId;
    }
    DbStatus st;
    QSqlQuery *q = cn->execCached(sql, params, &st);
    if (!q)
        return setStatus(status, st);
    Row row = edit_;
    // The RETURNING row serves as proof that the update met its row, and brings back the values as
    // stored.
    const bool got = applyReturned(*q, row);
    q->finish();
    if (!got)
        return fail(status, DbRowChanged, rsChangedMessage);
    if (editMode_ == EditAdd) {
        data_->rows.appendAdded(row.rowId);
        pos_ = int(data_->rows.size()) - 1;
    } else {
        data_->rows.set(size_t(pos_), row.values, row.rowId);
    }
    cachedRow_ = -1;
    editMode_ = EditNone;
    keyAllocated_ = false;
    return true;
}

// Settles for keyed sets which target each field is written to. fieldTarget holds the target's
// index, or -1 for a field that cannot be changed; targetKey holds the positions of each target's
// key fields, which updateByKey uses for its WHERE.
void RecordSet::routeColumns(const QSqlRecord &rec, const QVector<int> &map, Data &data)
{
    const size_t nf = data.fields.size();
    data.fieldTarget.assign(nf, -1);
    data.targetKey.assign(targets_.size(), {});
    if (viewTarget_) {
        // The view's own columns, as its schema knowledge gave them.
        for (size_t i = 0; i < nf; ++i)
            if (!data.fields[i].baseColumn.isEmpty())
                data.fieldTarget[i] = 0;
    } else {
        // "alias.column [AS name]" in the select list names the origin
        // outright; other columns go by the table the engine reports.
        QHash<QString, SelectItem> named;
        QSet<QString> repeated;
        for (const SelectItem &it : selectListItems(layerSql_)) {
            if (it.column.isEmpty() || it.column == QLatin1String("*"))
                continue;
            const QString k = DbConnection::nameKey(it.name);
            // A name given twice in the select list does not tell where the result column comes
            // from, so fields with that name stay unchangeable.
            if (named.contains(k))
                repeated.insert(k);
            named.insert(k, it);
        }
        for (int c = 0; c < rec.count() && c < map.size(); ++c) {
            const int fi = map[c];
            // The hidden columns have negative entries and are no fields.
            if (fi < 0)
                continue;
            RsField &f = data.fields[size_t(fi)];
            const QString nk = DbConnection::nameKey(f.name);
            if (repeated.contains(nk))
                continue;
            const SelectItem item = named.value(nk);
            int t = -1;
            const QString column = item.column.isEmpty() ? f.name : item.column;
            // An alias prefix decides alone: if it names no target, the field is not writable, and
            // the table reported by the driver is not asked.
            if (!item.alias.isEmpty()) {
                for (size_t k = 0; k < targets_.size() && t < 0; ++k)
                    if (DbConnection::nameKey(targets_[k].alias) == DbConnection::nameKey(item.alias))
                        t = int(k);
            } else {
                // No table is reported for an expression, so such a column stays without a target.
                const QString origin = rec.field(c).tableName();
                if (origin.isEmpty())
                    continue;
                int hits = 0;
                for (size_t k = 0; k < targets_.size(); ++k)
                    if (DbConnection::nameKey(targets_[k].table) == DbConnection::nameKey(origin)) {
                        t = int(k);
                        ++hits;
                    }
                if (hits != 1)
                    continue;  // the same table twice: only an alias prefix tells them apart
            }
            if (t < 0)
                continue;
            const DbTableInfo *info = cn_ ? cn_->tableInfo(targets_[size_t(t)].table) : nullptr;
            const int ci = info ? info->columnIndex(column) : -1;
            if (ci < 0)
                continue;
            const DbColumnInfo &col = info->columns[size_t(ci)];
            f.logicalType = col.logicalType;
            f.definedSize = col.size;
            f.baseTable = info->name;
            f.baseColumn = col.name;
            // Set anew, because for these fields the key is the one named by the target, which may
            // differ from the table's primary key that requery marked.
            f.key = false;
            for (const QString &k : targets_[size_t(t)].key)
                f.key = f.key || DbConnection::nameKey(k) == DbConnection::nameKey(col.name);
            f.autoIncrement = col.autoIncrement;
            f.required = col.required && !col.defaultValue.isValid() && !col.autoIncrement;
            data.fieldTarget[size_t(fi)] = t;
        }
    }
    // A target whose key is not in the result cannot be addressed.
    for (size_t t = 0; t < targets_.size(); ++t) {
        std::vector<int> keyFields;
        for (const QString &k : targets_[t].key) {
            int found = -1;
            for (size_t i = 0; i < nf && found < 0; ++i)
                if (data.fieldTarget[i] == int(t) && DbConnection::nameKey(data.fields[i].baseColumn) == DbConnection::nameKey(k))
                    found = int(i);
            // With key fields FisNo and Sira but only FisNo in the result, an UPDATE would reach
            // all lines of that number. The key is dropped as a whole, and the target's fields
            // become unchangeable below.
            if (found < 0) {
                keyFields.clear();
                break;
            }
            keyFields.push_back(found);
        }
        if (keyFields.empty())
            for (size_t i = 0; i < nf; ++i)
                if (data.fieldTarget[i] == int(t))
                    data.fieldTarget[i] = -1;
        data.targetKey[t] = keyFields;
    }
}

// Writes one edited row as one UPDATE for each target that has changed fields. A joined row with
// changes in two tables gives two statements, which succeed or fail together.
bool RecordSet::updateByKey(DbStatus *status)
{
    auto cn = cn_;
    if (!cn || !cn->isOpen())
        return fail(status, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    // Keyed sets take no new rows, so the only edit that can be saved is one on a current row;
    // anything else is cancelled and reported.
    if (editMode_ != EditInProgress || eof() || bof()) {
        cancelUpdate();
        return fail(status, DbNoCurrentRow, QStringLiteral("Geçerli kayıt yok (dosya sonu veya başı)"));
    }
    // Rows are found by the key values as read, so that a changed key of a
    // table moves that row.
    const Row old = rowAt(size_t(pos_));
    struct Stmt
    {
        QString sql;
        QVariantList params;
    };
    std::vector<Stmt> stmts;
    for (size_t t = 0; t < targets_.size(); ++t) {
        Stmt s;
        QStringList sets, where;
        for (size_t i = 0; i < data_->fields.size(); ++i) {
            if (!changed_[i] || data_->fieldTarget[i] != int(t))
                continue;
            sets << SqlDialect::quoteName(data_->fields[i].baseColumn) + QStringLiteral(" = ?");
            s.params << edit_.values[int(i)];
        }
        // Nothing changed in this target, so it gets no statement and its row is not checked
        // either.
        if (sets.isEmpty())
            continue;
        // There is at least one key field here: a target without a complete key has lost its
        // fields in routeColumns and was passed over above. The key values follow the SET values,
        // as the question marks do.
        for (int k : data_->targetKey[t]) {
            where << SqlDialect::quoteName(data_->fields[size_t(k)].baseColumn) + QStringLiteral(" = ?");
            s.params << old.values[k];
        }
        // RETURNING 1 gives a row for each one updated, so a single next() tells whether the
        // target's row was found.
        s.sql = QStringLiteral("UPDATE ") + SqlDialect::quoteName(targets_[t].table) + QStringLiteral(" SET ") +
                sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) +
                QStringLiteral(" RETURNING 1");
        stmts.push_back(s);
    }
    DbStatus st;
    // One statement is a whole by itself; a transaction is opened only for two or more.
    const bool own = stmts.size() > 1;
    if (own && !cn->begin(&st))
        return setStatus(status, st);
    for (const Stmt &s : stmts) {
        QSqlQuery *q = cn->execCached(s.sql, s.params, &st);
        bool hit = false;
        if (q) {
            hit = q->next();
            q->finish();
            if (!hit)
                st = DbStatus::error(DbRowChanged, QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş ya da silinmiş"));
        }
        if (!hit) {
            // Undoes the targets already written. It is called with nullptr so that `st` keeps the
            // reason of the failure.
            if (own)
                cn->rollback(nullptr);
            return setStatus(status, st);
        }
    }
    if (own && !cn->commit(&st))
        return setStatus(status, st);
    // The stored row takes the edited values as they are; nothing is read back here.
    data_->rows.set(size_t(pos_), edit_.values, edit_.rowId);
    cachedRow_ = -1;
    editMode_ = EditNone;
    return true;
}

// Ends the edit without writing. The buffer and the flags may keep their contents, as the next
// addNew or first setValue fills both again.
void RecordSet::cancelUpdate()
{
    editMode_ = EditNone;
    keyAllocated_ = false;
}

// Deletes the current row in the database first and removes it from the stored rows only when that
// has succeeded.
bool RecordSet::deleteCurrent(DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!updatable_)
        return fail(status, DbFailed, QStringLiteral("Kayıt kümesi salt okunur; kayıt silinemez"));
    if (keyed_)
        return fail(status, DbFailed, QStringLiteral("Birleşik sorgudan ya da görünümden kayıt silinemez"));
    // An unsaved new row exists only in the buffer, so ending the edit is enough and the row at
    // pos_ is left alone.
    if (editMode_ == EditAdd) {
        cancelUpdate();
        return true;
    }
    // Changes pending on the row are dropped, not saved, since the row itself is to go.
    editMode_ = EditNone;
    if (eof() || bof())
        return fail(status, DbNoCurrentRow, QStringLiteral("Geçerli kayıt yok (dosya sonu veya başı)"));
    auto cn = cn_;
    if (!cn || !cn->isOpen())
        return fail(status, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    if (engine_ == DbEngine::Postgres) {
        QVariantList params;
        const QString cond = pgRowCondition(size_t(pos_), true, &params);
        DbStatus st;
        DbRows &ret = returned_;
        if (!cn->execRows(QStringLiteral("DELETE FROM ") + SqlDialect::quoteName(table_) + QStringLiteral(" WHERE ") + cond, params,
                          &ret, &st))
            return setStatus(status, st);
        // The condition includes the version, so a row changed by another session since it was
        // read is kept and reported.
        if (ret.affected == 0)
            return fail(status, DbRowChanged, rsChangedMessage);
        // pos_ is left as it is and now means the row that followed: deleting B from A, B, C
        // leaves the set on C, and deleting the last row leaves it at the end. A loop that deletes
        // must not call moveNext after a deletion. The cache is reset because the row numbers have
        // shifted.
        data_->rows.erase(size_t(pos_));
        cachedRow_ = -1;
        return true;
    }
    const QString sql = QStringLiteral("DELETE FROM ") + SqlDialect::quoteName(table_) +
                        (engine_ == DbEngine::Sqlite ? QStringLiteral(" WHERE _rowid_ = ?") : QStringLiteral(" WHERE ctid = CAST(? AS tid)"));
    DbStatus st;
    QSqlQuery *q = cn->execCached(sql, {data_->rows.id(size_t(pos_))}, &st);
    if (!q)
        return setStatus(status, st);
    // Read before finish(), which makes the query inactive and its count unavailable.
    const int affected = q->numRowsAffected();
    q->finish();
    if (affected == 0)
        return fail(status, DbRowChanged, QStringLiteral("Kayıt başka bir kullanıcı tarafından silinmiş"));
    data_->rows.erase(size_t(pos_));
    cachedRow_ = -1;
    return true;
}

// Builds the condition that finds row r again and appends its values to `params`. Callers with
// values of their own must add them before or after in the order of their question marks. A row
// out of range gives an empty text.
QString RecordSet::pgRowCondition(size_t r, bool withVersion, QVariantList *params) const
{
    if (!data_ || r >= data_->rows.size())
        return QString();
    QStringList parts;
    // Without a complete key in the result the row goes by its ctid, which changes whenever the
    // row is updated.
    if (keyFields_.empty()) {
        parts << QStringLiteral("ctid = CAST(? AS tid)");
        *params << data_->rows.id(r);
    } else {
        // The key values come from the row as read and not from the edit buffer, so a row whose
        // key is being changed is still found.
        for (int k : keyFields_) {
            parts << SqlDialect::quoteName(data_->fields[size_t(k)].baseColumn) + QStringLiteral(" = ?");
            *params << cell(r, k);
        }
    }
    // Adding the version turns the search into a check: the condition then holds only while nobody
    // else has rewritten the row.
    if (withVersion && data_->rows.versioned) {
        parts << QStringLiteral("xmin = CAST(? AS xid)");
        *params << data_->rows.version(r);
    }
    return parts.join(QStringLiteral(" AND "));
}

// Does for DbRows what applyReturned does for a query, and also takes over the version. Without a
// row it leaves `row` unchanged.
void RecordSet::applyRows(const DbRows &rows, Row &row) const
{
    if (rows.rows.empty())
        return;
    const QVector<QVariant> &vals = rows.rows.front();
    for (int i = 0; i < rows.columns.size() && i < vals.size(); ++i) {
        const QString &n = rows.columns[i];
        const QVariant &v = vals[i];
        if (n == rsRowIdName) {
            // An address such as "(0,5)" is kept as text, the form in which it is later bound to
            // CAST(? AS tid).
            row.rowId = engine_ == DbEngine::Postgres ? QVariant(v.toString()) : v;
            continue;
        }
        if (n == rsVersionName) {
            row.version = v.toString();
            continue;
        }
        const int fi = fieldIndex(n);
        if (fi >= 0 && data_->fields[size_t(fi)].baseColumn.compare(n, Qt::CaseInsensitive) == 0)
            row.values[fi] = v.isNull() ? qx::vbNull() : v;
    }
}

// Reads the current row anew and adopts its present version, while values the caller has set stay
// pending. After a save was refused with DbRowChanged, this makes a second attempt possible.
bool RecordSet::resync(DbStatus *status)
{
    if (status)
        *status = DbStatus();
    if (!open_ || !data_)
        return fail(status, DbNotOpen, QStringLiteral("Kayıt kümesi kapalı"));
    if (!updatable_ || keyed_)
        return fail(status, DbFailed, QStringLiteral("Kayıt kümesi tek bir tablonun kayıtlarını okumuyor; kayıt yeniden okunamaz"));
    // A new row is not in the database yet, so there is nothing to read again.
    if (editMode_ == EditAdd || eof() || bof())
        return fail(status, DbNoCurrentRow, QStringLiteral("Geçerli kayıt yok (dosya sonu veya başı)"));
    auto cn = cn_;
    if (!cn || !cn->isOpen())
        return fail(status, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    QStringList cols;
    for (const RsField &f : data_->fields)
        if (!f.baseColumn.isEmpty())
            cols << SqlDialect::quoteName(f.baseColumn);
    QVariantList params;
    QString sql;
    // Searched without the version, since the row may well have a newer one. In a table read
    // without its key the search goes by ctid, so there a row updated elsewhere is reported as
    // changed.
    if (engine_ == DbEngine::Postgres) {
        sql = QStringLiteral("SELECT ctid AS dal_rowid, xmin AS dal_xmin") + (cols.isEmpty() ? QString() : QStringLiteral(", ")) +
              cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + SqlDialect::quoteName(table_) + QStringLiteral(" WHERE ") +
              pgRowCondition(size_t(pos_), false, &params);
    } else {
        sql = QStringLiteral("SELECT _rowid_ AS dal_rowid") + (cols.isEmpty() ? QString() : QStringLiteral(", ")) +
              cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + SqlDialect::quoteName(table_) +
              QStringLiteral(" WHERE _rowid_ = ?");
        params << data_->rows.id(size_t(pos_));
    }
    DbStatus st;
    DbRows rows;
    if (!cn->execRows(sql, params, &rows, &st))
        return setStatus(status, st);
    if (rows.rows.empty())
        return fail(status, DbRowChanged, rsChangedMessage);
    // Begins with the values held so far, so that fields without a base column, which are not read
    // again, keep theirs.
    Row now = rowAt(size_t(pos_));
    applyRows(rows, now);
    data_->rows.set(size_t(pos_), now.values, now.rowId, now.version);
    cachedRow_ = -1;
    // If the caller changed the price and another session the name, the edit ends up with the new
    // name and the caller's price. Fields the caller has not set must follow the database, or the
    // buffer would go on showing old values.
    if (editMode_ == EditInProgress) {
        for (size_t i = 0; i < changed_.size(); ++i)
            if (!changed_[i])
                edit_.values[int(i)] = now.values[int(i)];
        // The open edit gets the new address and version too, so that it matches the stored row it
        // will replace.
        edit_.rowId = now.rowId;
        edit_.version = now.version;
    }
    last_ = DbStatus();
    return true;
}

bool RecordSet::setFilter(const QString &filter, DbStatus *status)
{
    if (!open_)
        return fail(status, DbNotOpen, QStringLiteral("Kayıt kümesi kapalı"));
    // Saved before the new filter is read in, because requery drops a pending edit.
    if (editMode_ != EditNone && !update(status))
        return false;
    const QString old = filter_;
    filter_ = rsLikeStars(filter.trimmed());
    if (!requery(status)) {
        // Putting the old text back is enough: a failed requery leaves the earlier rows in place.
        filter_ = old;
        return false;
    }
    return true;
}

// Looks for the next row that meets one comparison, such as "[Stok Adı] LIKE 'A*'", "Tarih >=
// #1/31/2024#" or "Kod <> NULL", and moves there. Works on the rows in memory, without a new query
// for the stored ones.
bool RecordSet::find(const QString &criterion, bool fromStart)
{
    // The operators of two characters stand before "<" and ">"; otherwise "<=5" would be read as
    // "<" with the value "=5".
    static const QRegularExpression re(
        QStringLiteral("^\\s*\\[?([^\\]=<>!]+?)\\]?\\s*(=|<>|<=|>=|<|>|\\bLIKE\\b)\\s*(.+?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(criterion);
    if (!m.hasMatch() || !data_)
        return false;
    const int fi = fieldIndex(m.captured(1).trimmed());
    if (fi < 0)
        return false;
    const QString op = m.captured(2).toUpper();
    QString lit = m.captured(3);
    QVariant target;
    bool isText = false;
    if (lit.startsWith(QLatin1Char('\'')) && lit.endsWith(QLatin1Char('\'')) && lit.size() >= 2) {
        // The outer quotes go, and a doubled quote inside becomes a single one.
        target = lit.mid(1, lit.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        isText = true;
    } else if (lit.startsWith(QLatin1Char('#')) && lit.endsWith(QLatin1Char('#'))) {
        // Between number signs the month comes first: #1/31/2024# is 31 January. It is compared as
        // a day number, like the field's value.
        const QDate d = QDate::fromString(lit.mid(1, lit.size() - 2), QStringLiteral("M/d/yyyy"));
        if (!d.isValid())
            return false;
        target = qx::dayNumber(d);
    } else if (lit.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        target = qx::vbNull();
    } else {
        bool ok = false;
        target = lit.toDouble(&ok);
        if (!ok)
            return false;
    }
    // Saved after the criterion has been understood, so a text that cannot be read leaves the edit
    // open.
    if (editMode_ != EditNone && !update())
        return false;
    // The search begins with the current row itself. To go on from a hit the caller must move one
    // row further first, or the same row is found again.
    const int start = fromStart ? 0 : std::max(0, pos_);
    for (int i = start; i < int(data_->rows.size()); ++i) {
        const QVariant v = cell(size_t(i), fi);
        bool hit = false;
        if (target.isNull()) {
            // "= NULL" finds the empty values; any other operator with NULL finds those that are
            // not empty.
            hit = (op == QLatin1String("=")) == v.isNull();
        } else if (v.isNull()) {
            // An empty value meets no comparison with a real one, not even "<>".
            hit = false;
        } else if (op == QLatin1String("LIKE")) {
            QString p = target.toString();
            // The star is accepted as a wildcard beside the percent sign, as in setFilter.
            p.replace(QLatin1Char('*'), QLatin1Char('%'));
            hit = qx::likeMatch(v.toString(), p, qx::LikeSyntax::Sql, true);
        } else {
            int c;
            if (isText) {
                // A quoted value makes it a comparison of texts, even when the field holds a
                // number.
                c = qx::compareTr(v.toString(), target.toString());
            } else {
                double d = 0;
                // A value that is no number cannot be compared with one, so its row is passed
                // over.
                if (!rsToNumber(v, &d))
                    continue;
                const double t = target.toDouble();
                c = d < t ? -1 : d > t ? 1 : 0;
            }
            hit = (op == QLatin1String("=") && c == 0) || (op == QLatin1String("<>") && c != 0) ||
                  (op == QLatin1String("<") && c < 0) || (op == QLatin1String(">") && c > 0) ||
                  (op == QLatin1String("<=") && c <= 0) || (op == QLatin1String(">=") && c >= 0);
        }
        if (hit) {
            pos_ = i;
            return true;
        }
    }
    pos_ = int(data_->rows.size());  // not found: EOF, as ADO leaves it
    return false;
}

// Gives a second cursor over the same rows. The Data block is shared and not copied, so a row
// saved or deleted through one set changes the rows of the other, until one of them reads again
// and gets a block of its own.
std::shared_ptr<RecordSet> RecordSet::clone() const
{
    std::shared_ptr<RecordSet> c(new RecordSet());
    c->cn_ = cn_;
    c->source_ = source_;
    c->layerSql_ = layerSql_;
    c->filter_ = filter_;
    c->open_ = open_;
    c->updatable_ = updatable_;
    c->inMemory_ = inMemory_;
    c->engine_ = engine_;
    c->table_ = table_;
    c->keyed_ = keyed_;
    c->viewTarget_ = viewTarget_;
    c->targets_ = targets_;
    c->data_ = data_;
    // The clone starts at the first row, wherever the original stands.
    c->pos_ = 0;
    c->autoKey_ = autoKey_;
    c->keyFields_ = keyFields_;
    // Needs one flag per field from the start, since setValue and update index it by field.
    c->changed_.assign(data_ ? data_->fields.size() : 0, false);
    return c;
}

}  // namespace qx
