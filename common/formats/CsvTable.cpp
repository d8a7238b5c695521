/*
 * Turns delimited text into rows of text cells, edits, sorts and filters them in memory, and
 * writes them back as text. Text from either loader goes through one parser, and its first record
 * is split off as column names when the header switch is on, so the delimiter must be set before a
 * load. Rows may differ in length: reading treats a missing cell as empty, and writing pads each
 * record to the widest one. Name lookups use a folded index built on demand, so code that touches
 * the names has to clear it. Sorting and filtering share one rule for what counts as a number.
 */
#include "common/formats/CsvTable.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include "common/helpers/TextCodec.h"
#include "common/helpers/QxCore.h"

namespace qx::formats {

namespace {

// Splits CSV text into records; false when a quoted cell never closes.
// Unquoted cells are cut as slices; quoted ones are built between the
// doubled quotes.
bool ctParse(const QString &text, QChar delim, QList<QStringList> &out)
{
    out.clear();
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    const char16_t dl = delim.unicode();
    QStringList rec;
    qsizetype i = 0;
    bool lineHasContent = false;
    while (i < n) {
        // One cell starting at i.
        QString cell;
        // Only a quote at the very start of a cell opens quoting; in ab"c it is ordinary text.
        if (d[i].unicode() == u'"') {
            ++i;
            qsizetype start = i;
            for (;;) {
                if (i >= n)
                    return false;
                if (d[i].unicode() == u'"') {
                    // Appends the run since start. A doubled quote then adds one quote and opens a
                    // new run, so "a""b" is built from a, one quote and b.
                    cell.append(d + start, i - start);
                    if (i + 1 < n && d[i + 1].unicode() == u'"') {
                        cell.append(QLatin1Char('"'));
                        i += 2;
                        start = i;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // Anything up to the next delimiter or line end belongs to the cell.
            const qsizetype tail = i;
            while (i < n && d[i].unicode() != dl && d[i].unicode() != u'\r' && d[i].unicode() != u'\n')
                ++i;
            if (i > tail)
                cell.append(d + tail, i - tail);
        } else {
            const qsizetype start = i;
            while (i < n && d[i].unicode() != dl && d[i].unicode() != u'\r' && d[i].unicode() != u'\n')
                ++i;
            cell = QString(d + start, i - start);
        }
        rec.append(cell);
        lineHasContent = true;
        // The text ended without a line break; the open record is added after the loop.
        if (i >= n)
            break;
        const char16_t c = d[i].unicode();
        ++i;
        // Within the text the next pass yields the empty cell after a delimiter by itself; at the
        // very end there is no next pass, so it is added here.
        if (c == dl) {
            if (i >= n)
                rec.append(QString());  // a trailing delimiter ends with an empty cell
            continue;
        }
        // CR LF counts as one break, and a lone CR or LF ends a record too. An empty line becomes
        // a record with one empty cell.
        if (c == u'\r' && i < n && d[i].unicode() == u'\n')
            ++i;
        out.append(rec);
        rec.clear();
        lineHasContent = false;
    }
    // Still set only when the last line had no break, so a closing line break adds no extra row.
    if (lineHasContent)
        out.append(rec);
    return true;
}

// Accepts a decimal comma by turning commas into points: "3,5" is 3.5, while "1,234,5" becomes
// "1.234.5" and is no number. Neither is an empty cell.
bool ctIsNumber(const QString &s, double *v)
{
    bool ok = false;
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    *v = t.toDouble(&ok);
    return ok;
}

// Compares as numbers only when both sides are numbers: "10" is above "9", but "10" against "9a"
// is compared as text.
int ctCompare(const QString &a, const QString &b)
{
    double x = 0, y = 0;
    if (ctIsNumber(a, &x) && ctIsNumber(b, &y))
        return x < y ? -1 : (x > y ? 1 : 0);
    return qx::compareTr(a, b);
}

// The comparison signs all rest on the sign of one ctCompare() result, so "=" is numeric as well
// and "1,0" equals "1". An unknown operator matches nothing.
bool ctTest(const QString &cell, const QString &op, const QString &value)
{
    const QString o = op.trimmed().toUpper();
    if (o == QLatin1String("LIKE"))
        return qx::likeMatch(cell, value);
    if (o == QLatin1String("NOT LIKE"))
        return !qx::likeMatch(cell, value);
    const int c = ctCompare(cell, value);
    if (o == QLatin1String("=") || o == QLatin1String("=="))
        return c == 0;
    if (o == QLatin1String("<>") || o == QLatin1String("!="))
        return c != 0;
    if (o == QLatin1String("<"))
        return c < 0;
    if (o == QLatin1String(">"))
        return c > 0;
    if (o == QLatin1String("<="))
        return c <= 0;
    if (o == QLatin1String(">="))
        return c >= 0;
    return false;
}

}  // namespace

int CsvTable::loadText(const QString &text)
{
    names_.clear();
    index_.clear();
    rows_.clear();
    QList<QStringList> recs;
    // Parsed into a local list, so records read before an unclosed quote never reach the table.
    if (!ctParse(text, delim_, recs)) {
        status_ = UnbalancedQuotes;
        return status_;
    }
    if (hasNames_ && !recs.isEmpty())
        names_ = recs.takeFirst();
    rows_ = std::move(recs);
    status_ = Ok;
    return status_;
}

int CsvTable::loadFile(const QString &path, const QString &charset)
{
    QFile f(path);
    if (!f.exists()) {
        // clear() sets the status to Ok, so the failure code has to be stored after it.
        clear();
        status_ = FileMissing;
        return status_;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        clear();
        status_ = ReadError;
        return status_;
    }
    const QByteArray bytes = f.readAll();
    const QString cs = charset.trimmed();
    if (cs.isEmpty() || cs.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        // Files of older versions are windows-1254; newer ones UTF-8.
        bool utf8 = true;
        const QString text = decodeText(bytes, QStringLiteral("UTF-8"), &utf8);
        return loadText(utf8 ? text : decodeText(bytes, QStringLiteral("windows-1254")));
    }
    return loadText(decodeText(bytes, cs));
}

void CsvTable::clear()
{
    names_.clear();
    index_.clear();
    rows_.clear();
    status_ = Ok;
}

void CsvTable::setHasColumnNames(bool on)
{
    // Without this return, switching on twice would take a second data row as names.
    if (on == hasNames_)
        return;
    hasNames_ = on;
    index_.clear();
    if (on) {
        names_ = rows_.isEmpty() ? QStringList() : rows_.takeFirst();
    } else if (!names_.isEmpty()) {
        rows_.prepend(names_);
        names_.clear();
    }
}

// Walks all rows on each call, since a row may be longer than the header; keep it out of inner
// loops.
int CsvTable::columnCount() const
{
    qsizetype n = names_.size();
    for (const auto &r : rows_)
        n = std::max(n, r.size());
    return int(n);
}

QString CsvTable::columnName(int index) const
{
    return names_.value(index);
}

// Turns the header switch on without taking the first row as names, unlike setHasColumnNames();
// rows already loaded stay data. Gaps before the index get empty names.
bool CsvTable::setColumnName(int index, const QString &name)
{
    if (index < 0)
        return false;
    while (names_.size() <= index)
        names_.append(QString());
    names_[index] = name;
    index_.clear();
    hasNames_ = true;
    return true;
}

int CsvTable::columnIndex(const QString &name) const
{
    // Filled from the last column to the first, so the leftmost of equal names overwrites the
    // others: with A, B, A the name A gives 0.
    if (index_.isEmpty() && !names_.isEmpty())
        for (int i = int(names_.size()) - 1; i >= 0; --i)
            index_.insert(qx::foldTr(names_[i].trimmed()), i);
    return index_.value(qx::foldTr(name.trimmed()), -1);
}

QString CsvTable::cell(int row, int column) const
{
    if (row < 0 || row >= rows_.size())
        return {};
    return rows_[row].value(column);
}

QString CsvTable::cell(int row, const QString &columnName) const
{
    // An unknown name arrives as -1, which value() answers with an empty cell.
    return cell(row, columnIndex(columnName));
}

bool CsvTable::setCell(int row, int column, const QString &value)
{
    if (row < 0 || column < 0)
        return false;
    // On an empty table, setting row 5, column 2 creates rows 0 to 5, but only row 5 gets cells;
    // the rest stay empty lists.
    while (rows_.size() <= row)
        rows_.append(QStringList());
    QStringList &r = rows_[row];
    while (r.size() <= column)
        r.append(QString());
    r[column] = value;
    return true;
}

bool CsvTable::setCell(int row, const QString &columnName, const QString &value)
{
    const int c = columnIndex(columnName);
    // An unknown name fails here instead of adding a column.
    return c >= 0 && setCell(row, c, value);
}

bool CsvTable::deleteRow(int row)
{
    if (row < 0 || row >= rows_.size())
        return false;
    rows_.removeAt(row);
    return true;
}

bool CsvTable::deleteColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return false;
    if (column < names_.size())
        names_.removeAt(column);
    // Later columns move one place left, so the stored positions no longer hold.
    index_.clear();
    for (auto &r : rows_)
        if (column < r.size())
            r.removeAt(column);
    return true;
}

bool CsvTable::sortByColumn(int column, bool ascending)
{
    if (column < 0 || column >= columnCount())
        return false;
    // Decided once for the whole column: switching between number and text order from pair to pair
    // could break the consistent ordering that stable_sort() requires.
    bool numeric = true;
    for (const auto &r : rows_) {
        double v = 0;
        const QString c = r.value(column);
        if (!c.trimmed().isEmpty() && !ctIsNumber(c, &v)) {
            numeric = false;
            break;
        }
    }
    std::stable_sort(rows_.begin(), rows_.end(), [&](const QStringList &a, const QStringList &b) {
        int c = 0;
        if (numeric) {
            // An empty or missing cell counts as 0 here, so it sorts between negative and positive
            // numbers.
            double x = 0, y = 0;
            ctIsNumber(a.value(column), &x);
            ctIsNumber(b.value(column), &y);
            c = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            c = qx::compareTr(a.value(column), b.value(column));
        }
        // Descending tests c > 0 instead of reversing the result, so equal rows keep their order
        // in both directions.
        return ascending ? c < 0 : c > 0;
    });
    return true;
}

QList<int> CsvTable::filterRows(const QStringList &conditions) const
{
    QList<int> out;
    // Entries beyond the last full group of four are ignored: seven strings make one condition.
    const int groups = int(conditions.size() / 4);
    for (int r = 0; r < rows_.size(); ++r) {
        bool result = true;
        for (int g = 0; g < groups; ++g) {
            const QString join = conditions[g * 4].trimmed().toUpper();
            const QString col = conditions[g * 4 + 1];
            int ci = columnIndex(col);
            bool isIndex = false;
            const int asIndex = col.trimmed().toInt(&isIndex);
            // A name wins over a number: "2" means the column called 2 if there is one, else the
            // zero-based index 2.
            if (ci < 0 && isIndex)
                ci = asIndex;
            // A column that cannot be resolved makes the condition false, whatever the operator.
            const bool t = ci >= 0 && ctTest(cell(r, ci), conditions[g * 4 + 2], conditions[g * 4 + 3]);
            // There is no precedence: A OR B AND C is taken as (A OR B) AND C. A joining word
            // other than OR or VEYA works as AND.
            if (g == 0)
                result = t;
            else if (join == QLatin1String("OR") || join == QLatin1String("VEYA"))
                result = result || t;
            else
                result = result && t;
        }
        if (result)
            out.append(r);
    }
    return out;
}

QString CsvTable::quoteCell(const QString &cell, QChar delimiter)
{
    // Leading and trailing blanks need no quotes, because ctParse() keeps them.
    if (cell.contains(delimiter) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\r'))
        || cell.contains(QLatin1Char('\n'))) {
        QString q = cell;
        q.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    return cell;
}

QString CsvTable::toCsv(const QString &lineBreak) const
{
    const int cols = columnCount();
    // No columns, no text: an empty line would read back as one empty column.
    if (cols == 0)
        return {};
    QString out;
    auto writeRecord = [&](const QStringList &rec) {
        // Short rows are padded, so a row holding only x in a three-column table is written as x,,
        // with the comma as delimiter.
        for (int c = 0; c < cols; ++c) {
            if (c)
                out += delim_;
            out += quoteCell(rec.value(c), delim_);
        }
        out += lineBreak;
    };
    if (hasNames_)
        writeRecord(names_);
    for (const auto &r : rows_)
        writeRecord(r);
    return out;
}

bool CsvTable::saveFile(const QString &path, const QString &charset) const
{
    bool ok = true;
    // Encoding comes before the file is opened, so text that fails to encode leaves the existing
    // file untouched.
    const QByteArray bytes = encodeText(toCsv(), charset, Unmappable::Question, &ok);
    if (!ok)
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    // QSaveFile writes to a temporary file and replaces the target only here; commit() also
    // returns false when the write before it failed.
    return f.commit();
}

}  // namespace qx::formats
