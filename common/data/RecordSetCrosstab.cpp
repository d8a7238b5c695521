// Crosstabs: neither engine pivots a column's values into columns, so the
// grouped rows are read once and spread in memory.
#include "common/data/RecordSet.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlRecord>

#include <algorithm>
#include <cmath>

namespace qx {

namespace {

// Column name of a Null pivot value. Callers put the same text in `pivotValues` to ask for that
// column.
const QString ctNullColumn = QStringLiteral("<>");

// Bool counts as a number, so callers that need its own text, such as ctText, must test for Bool
// first.
bool ctIsNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool ctNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// The text a pivot value gives its column: integral numbers without a
// fraction, other numbers with a point.
QString ctText(const QVariant &v)
{
    if (ctNull(v))
        return ctNullColumn;
    if (v.typeId() == QMetaType::Bool)
        return QString::number(v.toBool() ? vbTrue : vbFalse);
    // 3.0 gives "3" and 2.5 gives "2.5". The 1e15 bound keeps the cast to qint64 within range and
    // the digits exact; larger values go through the 15-digit form.
    if (ctIsNumber(v)) {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

// Row keys are one row when equal by the engine's rule: texts by the Turkish
// rule (the grouping collation), numbers by value.
bool ctSameKey(const QVariant &a, const QVariant &b)
{
    // Two Nulls are the same key, as GROUP BY treats them; a Null never equals a value, not even
    // an empty text.
    if (ctNull(a) || ctNull(b))
        return ctNull(a) && ctNull(b);
    if (ctIsNumber(a) && ctIsNumber(b))
        return a.toDouble() == b.toDouble();
    // A number and a text stay apart even when they read alike: 1 and "1" are two rows.
    if (ctIsNumber(a) != ctIsNumber(b))
        return false;
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return qx::equalsTr(a.toString(), b.toString());
}

// "expr AS name" → "expr": grouping and ordering take the expression.
QString ctKeyExpression(const QString &key)
{
    // The alias must end the text, so "YEAR([Tarih]) AS Yil" gives "YEAR([Tarih])", while "CAST(x
    // AS INT)" stays whole because of its closing parenthesis. The first group is greedy, so the
    // last AS is the one cut.
    static const QRegularExpression alias(
        QStringLiteral("^(.*\\S)\\s+AS\\s+(\\[[^\\]]*\\]|\"[^\"]*\"|[\\w]+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = alias.match(key);
    return m.hasMatch() ? m.captured(1).trimmed() : key.trimmed();
}

// The logical type of a column from the values it holds.
struct CtTypes
{
    bool anyInt = false, anyDouble = false, anyText = false, anyBlob = false, anyBool = false;
    void add(const QVariant &v)
    {
        // Nulls leave the type open, so one real value is enough to decide it.
        if (ctNull(v))
            return;
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            anyDouble = true;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            anyInt = true;
            break;
        case QMetaType::Bool:
            anyBool = true;
            break;
        case QMetaType::QByteArray:
            anyBlob = true;
            break;
        // Whatever is neither number, Bool nor bytes counts as text, date values included.
        default:
            anyText = true;
        }
    }
    // "" when every value was Null
    QString logical() const
    {
        // The widest type wins: any text makes the column TXT, as do bytes mixed with numbers.
        // Below that, a double among integers gives DBL, and an integer among Bools gives LNG.
        if (anyText || (anyBlob && (anyInt || anyDouble || anyBool)))
            return QStringLiteral("TXT");
        if (anyBlob)
            return QStringLiteral("BLOB");
        if (anyDouble)
            return QStringLiteral("DBL");
        if (anyInt)
            return QStringLiteral("LNG");
        if (anyBool)
            return QStringLiteral("BOOLEAN");
        return QString();
    }
};

struct CtColumn
{
    QString name;
    QVariant value;  // the value that made the column (for ordering)
};

// Null first, then numbers by value, then texts by the Turkish rule.
bool ctColumnLess(const CtColumn &a, const CtColumn &b)
{
    // The rank (0 Null, 1 number, 2 text) is compared first, so the value comparisons below only
    // meet two values of one kind.
    const int ra = ctNull(a.value) ? 0 : ctIsNumber(a.value) ? 1 : 2;
    const int rb = ctNull(b.value) ? 0 : ctIsNumber(b.value) ? 1 : 2;
    if (ra != rb)
        return ra < rb;
    if (ra == 1)
        return a.value.toDouble() < b.value.toDouble();
    if (ra == 2)
        return qx::compareTr(a.value.toString(), b.value.toString()) < 0;
    // Two Nulls are equivalent; the sort needs a strict order, in which neither precedes the
    // other.
    return false;
}

// The identity of a pivot value: one column per value by the engine's rule.
QString ctColumnKey(const QVariant &v)
{
    if (ctNull(v))
        return QStringLiteral("0");
    if (ctIsNumber(v))
        return QStringLiteral("1") + QString::number(v.toDouble(), 'g', 17);
    return QStringLiteral("2") + qx::foldTr(v.toString());
}

// The identity of a pivot value against a fixed column list: by its text.
QString ctListedKey(const QVariant &v)
{
    if (ctNull(v))
        return ctColumnKey(v);
    return QStringLiteral("t") + qx::foldTr(ctText(v));
}

}  // namespace

// Takes its rows by position: cell f of a row belongs to field f. Fields that already have a
// logical type keep it.
std::shared_ptr<RecordSet> RecordSet::fromRows(const DbConnectionPtr &cn, std::vector<RsField> fields,
                                               const std::vector<QVector<QVariant>> &rows)
{
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<RecordSet> rs(new RecordSet());
    rs->cn_ = cn;
    rs->engine_ = cn ? cn->engine() : DbEngine::Sqlite;
    rs->inMemory_ = true;
    auto data = std::make_shared<Data>();
    const int fieldTotal = int(fields.size());
    for (int f = 0; f < fieldTotal; ++f) {
        RsField &field = fields[size_t(f)];
        if (field.logicalType.isEmpty()) {
            CtTypes types;
            for (const QVector<QVariant> &r : rows)
                if (f < r.size())
                    types.add(r[f]);
            field.logicalType = types.logical();
            // A column holding nothing but Nulls, or one without any rows, falls back to TXT.
            if (field.logicalType.isEmpty())
                field.logicalType = QStringLiteral("TXT");
        }
        const QString key = DbConnection::nameKey(field.name);
        // When two fields share a name, the first one is found by name; the later one is reachable
        // by index only.
        if (!data->byName.contains(key))
            data->byName.insert(key, f);
    }
    data->fields = std::move(fields);
    data->rows.nf = fieldTotal;
    data->rows.cells.reserve(rows.size() * size_t(fieldTotal));
    for (const QVector<QVariant> &r : rows) {
        // Taken before appendRead, which grows the array by one row; the new row's cells start at
        // the old size.
        const size_t base = data->rows.cells.size();
        data->rows.appendRead(QVariant());
        for (int f = 0; f < fieldTotal; ++f) {
            // A row shorter than the field list is filled up with Nulls, and every Null is stored
            // in the one form vbNull() gives.
            const QVariant v = f < r.size() ? r[f] : QVariant();
            data->rows.cells[base + size_t(f)] = ctNull(v) ? qx::vbNull() : v;
        }
    }
    rs->data_ = data;
    // With no rows, 0 equals the row count, which is the EOF position, so an empty set needs no
    // special case.
    rs->pos_ = 0;
    rs->changed_.assign(size_t(fieldTotal), false);
    rs->open_ = true;
    return rs;
}

// Runs one grouped select that yields a record per row key and pivot value, folds neighbouring
// records with equal keys into one row, then orders the columns and hands the finished rows to
// fromRows. Returns null with the status set when the connection is closed, an argument is blank
// or the select fails.
std::shared_ptr<RecordSet> RecordSet::crosstab(const DbConnectionPtr &cn, const QStringList &rowKeys,
                                               const QString &pivotExpr, const QString &aggExpr,
                                               const QString &fromWhere, const QStringList &pivotValues,
                                               DbStatus *status)
{
    DbStatus local;
    DbStatus &st = status ? *status : local;
    st = DbStatus();
    if (!cn || !cn->isOpen()) {
        st = DbStatus::error(DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return nullptr;
    }
    QStringList select, group;
    for (const QString &k : rowKeys) {
        // Blank keys are dropped, so the number of key columns is that of `select`, not of
        // `rowKeys`.
        if (k.trimmed().isEmpty())
            continue;
        select << k.trimmed();
        group << ctKeyExpression(k);
    }
    if (select.isEmpty() || pivotExpr.trimmed().isEmpty() || aggExpr.trimmed().isEmpty()) {
        st = DbStatus::error(DbSyntax, QStringLiteral("Çapraz sorgu eksik: satır başlığı, sütun başlığı ve değer gerekir"));
        return nullptr;
    }
    QString from = SqlDialect::prepare(fromWhere).trimmed();
    static const QRegularExpression fromHead(QStringLiteral("^FROM\\b"), QRegularExpression::CaseInsensitiveOption);
    if (!fromHead.match(from).hasMatch())
        from = QStringLiteral("FROM ") + from;
    // The parentheses keep a compound expression whole; the identical text serves in SELECT and
    // GROUP BY.
    const QString pivot = QStringLiteral("(") + pivotExpr.trimmed() + QLatin1Char(')');
    // The reading loop depends on this column order: the row keys, the pivot value at index nk,
    // the aggregate at nk + 1. ORDER BY names the row keys because only neighbouring records are
    // merged.
    const QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(", ") + pivot +
                        QStringLiteral(" AS dal_pivot, (") + aggExpr.trimmed() + QStringLiteral(") AS dal_agg ") + from +
                        QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", ")) + QStringLiteral(", ") + pivot +
                        QStringLiteral(" ORDER BY ") + group.join(QStringLiteral(", "));
    QSqlQuery q;
    if (!cn->exec(sql, {}, &st, ErrorPolicy::Report, &q))
        return nullptr;

    const int nk = int(select.size());
    const QSqlRecord rec = q.record();
    std::vector<RsField> fields;
    for (int i = 0; i < nk; ++i) {
        RsField f;
        f.name = rec.fieldName(i);
        fields.push_back(f);
    }

    // Pivot columns by identity; with a fixed list only the listed ones.
    std::vector<CtColumn> columns;
    QHash<QString, int> columnOf;
    const bool fixed = !pivotValues.isEmpty();
    for (const QString &v : pivotValues) {
        // A listed "<>" takes the key of Null, so it collects the Null group and not a text "<>"
        // in the data.
        const QString key = v == ctNullColumn ? ctColumnKey(QVariant()) : QStringLiteral("t") + qx::foldTr(v);
        // Listed values equal under the Turkish folding share one column, named by the first of
        // them.
        if (!columnOf.contains(key)) {
            columnOf.insert(key, int(columns.size()));
            columns.push_back(CtColumn{v, v});
        }
    }
    struct CtRow
    {
        QVector<QVariant> keys;
        // Pairs of column index and value. The index is the order of discovery, since the final
        // position is unknown until all records are read.
        std::vector<std::pair<int, QVariant>> cells;
    };
    std::vector<CtRow> out;
    CtTypes aggTypes;
    std::vector<bool> filled(columns.size(), false);
    while (q.next()) {
        QVector<QVariant> keys(nk);
        for (int i = 0; i < nk; ++i)
            keys[i] = q.value(i);
        const QVariant pv = q.value(nk);
        const QVariant av = q.value(nk + 1);
        int col = -1;
        if (fixed) {
            col = columnOf.value(ctListedKey(pv), -1);
        } else {
            const QString key = ctColumnKey(pv);
            col = columnOf.value(key, -1);
            if (col < 0) {
                col = int(columns.size());
                columnOf.insert(key, col);
                columns.push_back(CtColumn{ctText(pv), pv});
            }
        }
        // Comparing with the last row alone is enough because the records arrive sorted by the row
        // keys. The first record always starts a row.
        bool same = !out.empty();
        for (int i = 0; same && i < nk; ++i)
            same = ctSameKey(out.back().keys[i], keys[i]);
        // The row is added before the column is checked, so a row whose pivot values are all
        // unlisted still appears, with Nulls.
        if (!same)
            out.push_back(CtRow{keys, {}});
        if (col >= 0) {
            out.back().cells.emplace_back(col, av);
            aggTypes.add(av);
            // Without a fixed list, columns appear during reading, so the flags must grow with
            // them.
            if (size_t(col) >= filled.size())
                filled.resize(size_t(col) + 1, false);
            if (!ctNull(av))
                filled[size_t(col)] = true;
        }
    }
    q.finish();

    // Columns in ascending order of their values, unless the caller fixed them.
    std::vector<int> order(columns.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    if (!fixed)
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return ctColumnLess(columns[size_t(a)], columns[size_t(b)]); });
    // The inverse of `order`, shifted past the keys. With one key and 2024 found before 2023,
    // `order` is {1, 0} and `position` {2, 1}: 2023 becomes field 1 and 2024 field 2.
    std::vector<int> position(columns.size());
    for (size_t i = 0; i < order.size(); ++i)
        position[size_t(order[i])] = nk + int(i);

    // A pivot column no row filled takes the type of the other cells.
    QString aggType = aggTypes.logical();
    // No aggregate held a value at all, so the pivot columns are declared numeric.
    if (aggType.isEmpty())
        aggType = QStringLiteral("DBL");
    for (int c : order) {
        RsField f;
        f.name = columns[size_t(c)].name;
        // Columns with a value keep an empty type here; fromRows works it out from their own
        // cells.
        if (size_t(c) >= filled.size() || !filled[size_t(c)])
            f.logicalType = aggType;
        fields.push_back(f);
    }

    const int nf = int(fields.size());
    std::vector<QVector<QVariant>> rows;
    rows.reserve(out.size());
    for (CtRow &r : out) {
        // Starting from Null covers the combinations for which the select returned no record.
        QVector<QVariant> vals(nf, qx::vbNull());
        for (int i = 0; i < nk; ++i)
            vals[i] = r.keys[i];
        for (const auto &cell : r.cells)
            vals[position[size_t(cell.first)]] = cell.second;
        rows.push_back(std::move(vals));
    }
    std::shared_ptr<RecordSet> rs = fromRows(cn, std::move(fields), rows);
    rs->source_ = sql;
    rs->layerSql_ = sql;
    return rs;
}

}  // namespace qx
