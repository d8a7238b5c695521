#include "common/formats/clsCsvSpecial.h"

#include <cmath>

#include "common/helpers/QxCore.h"

using qx::formats::CsvTable;

namespace {

enum class CsKind { Text, Date, Double, Long, Bool };

CsKind csKindOf(const QString &name)
{
    const QString n = name.toLower();
    if (n.contains(QLatin1String("_dat_")))
        return CsKind::Date;
    if (n.contains(QLatin1String("_dbl_")) || n.contains(QLatin1String("_sng_")) || n.contains(QLatin1String("_cur_")))
        return CsKind::Double;
    if (n.contains(QLatin1String("_lng_")) || n.contains(QLatin1String("_int_")) || n.contains(QLatin1String("_byt_")))
        return CsKind::Long;
    if (n.contains(QLatin1String("_bln_")))
        return CsKind::Bool;
    return CsKind::Text;
}

double csNumber(const QString &s)
{
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        return v;
    const QString l = t.toLower();
    if (l == QLatin1String("true") || l == QStringLiteral("doğru"))
        return -1;
    return 0;
}

QDate csDate(const QString &s)
{
    const QString t = s.trimmed();
    if (t.isEmpty())
        return qx::dayZero();
    for (const char *fmt : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "yyyyMMdd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(t.left(t.indexOf(QLatin1Char(' ')) < 0 ? t.size() : t.indexOf(QLatin1Char(' '))),
                                          QLatin1String(fmt));
        if (d.isValid())
            return d;
    }
    bool ok = false;
    const double n = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok)
        return qx::dateOfDayNumber(n);
    return qx::dayZero();
}

bool csBool(const QString &s)
{
    const QString t = s.trimmed().toLower();
    if (t == QLatin1String("t") || t == QLatin1String("true"))
        return true;
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && v != 0;
}

// ---- filter expressions ----------------------------------------------------
struct CsTok {
    enum K { End, Col, Str, Num, Op, LParen, RParen, And, Or, Not, Like, Bad } k = End;
    QString v;
};

class CsFilter
{
public:
    CsFilter(const QString &text, const CsvTable &t) : s_(text), t_(t) { next(); }
    bool ok() const { return ok_; }
    bool evalAll(int row, bool *good)
    {
        pos_ = 0;
        depth_ = 0;
        next();
        row_ = row;
        const bool r = orExpr();
        *good = ok_ && tok_.k == CsTok::End;
        return r;
    }

private:
    void next()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
        tok_ = CsTok();
        if (pos_ >= s_.size())
            return;
        const QChar c = s_[pos_];
        if (c == QLatin1Char('{')) {
            const int e = int(s_.indexOf(QLatin1Char('}'), pos_));
            if (e < 0) {
                tok_.k = CsTok::Bad;
                ok_ = false;
                return;
            }
            tok_ = {CsTok::Col, s_.mid(pos_ + 1, e - pos_ - 1)};
            pos_ = e + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString v;
            int i = pos_ + 1;
            for (; i < s_.size(); ++i) {
                if (s_[i] == c) {
                    if (i + 1 < s_.size() && s_[i + 1] == c) {
                        v += c;
                        ++i;
                        continue;
                    }
                    break;
                }
                v += s_[i];
            }
            if (i >= s_.size()) {
                tok_.k = CsTok::Bad;
                ok_ = false;
                return;
            }
            tok_ = {CsTok::Str, v};
            pos_ = i + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit())) {
            int i = pos_ + 1;
            while (i < s_.size() && (s_[i].isDigit() || s_[i] == QLatin1Char('.')))
                ++i;
            tok_ = {CsTok::Num, s_.mid(pos_, i - pos_)};
            pos_ = i;
        } else if (c == QLatin1Char('(')) {
            tok_.k = CsTok::LParen;
            ++pos_;
        } else if (c == QLatin1Char(')')) {
            tok_.k = CsTok::RParen;
            ++pos_;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('!')) {
            int len = 1;
            if (pos_ + 1 < s_.size()) {
                const QString two = s_.mid(pos_, 2);
                if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")
                    || two == QLatin1String("!=") || two == QLatin1String("=="))
                    len = 2;
            }
            tok_ = {CsTok::Op, s_.mid(pos_, len)};
            pos_ += len;
        } else if (c.isLetter()) {
            int i = pos_;
            while (i < s_.size() && s_[i].isLetter())
                ++i;
            const QString w = qx::upperTr(s_.mid(pos_, i - pos_));
            pos_ = i;
            if (w == QLatin1String("AND") || w == QStringLiteral("VE"))
                tok_.k = CsTok::And;
            else if (w == QLatin1String("OR") || w == QStringLiteral("VEYA"))
                tok_.k = CsTok::Or;
            else if (w == QLatin1String("NOT"))
                tok_.k = CsTok::Not;
            else if (w == QLatin1String("LIKE"))
                tok_.k = CsTok::Like;
            else if (w == QLatin1String("TRUE") || w == QLatin1String("FALSE"))
                tok_ = {CsTok::Num, w == QLatin1String("TRUE") ? QStringLiteral("-1") : QStringLiteral("0")};
            else {
                tok_.k = CsTok::Bad;
                ok_ = false;
            }
        } else {
            tok_.k = CsTok::Bad;
            ok_ = false;
        }
    }
    bool orExpr()
    {
        bool v = andExpr();
        while (tok_.k == CsTok::Or) {
            next();
            const bool r = andExpr();
            v = v || r;
        }
        return v;
    }
    bool andExpr()
    {
        bool v = notExpr();
        while (tok_.k == CsTok::And) {
            next();
            const bool r = notExpr();
            v = v && r;
        }
        return v;
    }
    bool notExpr()
    {
        if (tok_.k == CsTok::Not) {
            next();
            if (!deeper())
                return false;
            const bool v = !notExpr();
            --depth_;
            return v;
        }
        return compare();
    }
    // Nesting is bounded so that a hostile filter cannot exhaust the stack.
    bool deeper()
    {
        if (++depth_ <= kMaxDepth)
            return true;
        --depth_;
        ok_ = false;
        tok_.k = CsTok::Bad;
        return false;
    }
    // A value: {column}, 'text' or a number; `isCol` tells a column.
    QString operand(bool *isNum, QString *colName)
    {
        *isNum = false;
        QString v;
        if (tok_.k == CsTok::Col) {
            *colName = tok_.v;
            const int ci = t_.columnIndex(tok_.v);
            if (ci < 0)
                ok_ = false;
            v = t_.cell(row_, ci);
        } else if (tok_.k == CsTok::Str) {
            v = tok_.v;
        } else if (tok_.k == CsTok::Num) {
            v = tok_.v;
            *isNum = true;
        } else {
            ok_ = false;
        }
        next();
        return v;
    }
    bool compare()
    {
        if (tok_.k == CsTok::LParen) {
            next();
            if (!deeper())
                return false;
            const bool v = orExpr();
            --depth_;
            if (tok_.k != CsTok::RParen)
                ok_ = false;
            next();
            return v;
        }
        bool lNum = false, rNum = false;
        QString lCol, rCol;
        const QString l = operand(&lNum, &lCol);
        if (tok_.k == CsTok::Like || (tok_.k == CsTok::Not)) {
            bool neg = false;
            if (tok_.k == CsTok::Not) {
                neg = true;
                next();
                if (tok_.k != CsTok::Like) {
                    ok_ = false;
                    return false;
                }
            }
            next();
            const QString r = operand(&rNum, &rCol);
            return neg != qx::likeMatch(l, r);
        }
        if (tok_.k != CsTok::Op) {
            // A lone Boolean column.
            return !lCol.isEmpty() && csBool(l);
        }
        const QString op = tok_.v;
        next();
        const QString r = operand(&rNum, &rCol);
        int c = 0;
        const CsKind kind = lCol.isEmpty() ? CsKind::Text : csKindOf(lCol);
        if (lNum || rNum || kind == CsKind::Double || kind == CsKind::Long || kind == CsKind::Bool) {
            const double a = kind == CsKind::Bool ? (csBool(l) ? -1 : 0) : csNumber(l);
            const double b = csNumber(r);
            c = a < b ? -1 : (a > b ? 1 : 0);
        } else if (kind == CsKind::Date) {
            const QDate a = csDate(l), b = csDate(r);
            c = a < b ? -1 : (a > b ? 1 : 0);
        } else {
            c = qx::compareTr(l, r);
        }
        if (op == QLatin1String("=") || op == QLatin1String("=="))
            return c == 0;
        if (op == QLatin1String("<>") || op == QLatin1String("!="))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String(">"))
            return c > 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        if (op == QLatin1String(">="))
            return c >= 0;
        ok_ = false;
        return false;
    }

    static constexpr int kMaxDepth = 200;
    QString s_;
    const CsvTable &t_;
    int depth_ = 0;
    int pos_ = 0;
    int row_ = 0;
    CsTok tok_;
    bool ok_ = true;
};

}  // namespace

clsCsvSpecial::clsCsvSpecial()
{
    table_.setHasColumnNames(true);
    table_.setDelimiter(QLatin1Char(';'));
}

int clsCsvSpecial::puLoad(const QString &source, bool fromFile, bool hasColumnNames, const QString &delimiter)
{
    table_ = CsvTable();
    table_.setDelimiter(delimiter.isEmpty() ? QLatin1Char(';') : delimiter.at(0));
    table_.setHasColumnNames(hasColumnNames);
    if (source.isEmpty())
        return CsvTable::Ok;
    return fromFile ? table_.loadFile(source, QStringLiteral("auto")) : table_.loadText(source);
}

long clsCsvSpecial::pupRowCount_lng() const
{
    return table_.rowCount();
}

long clsCsvSpecial::pupColumnCount_lng() const
{
    return table_.columnCount();
}

QString clsCsvSpecial::puColumnName_str(int index) const
{
    return table_.columnName(index);
}

bool clsCsvSpecial::puColumnExists_bln(const QString &name) const
{
    return table_.columnIndex(name) >= 0;
}

QVariant clsCsvSpecial::typed(int row, int col) const
{
    if (col < 0 || col >= table_.columnCount())
        return QVariant();
    const QString text = table_.cell(row, col);
    switch (csKindOf(table_.columnName(col))) {
    case CsKind::Date: return csDate(text);
    case CsKind::Double: return csNumber(text);
    case CsKind::Long: {
        // A value no whole number can hold is bad input, not a wrapped number.
        const double d = std::trunc(csNumber(text));
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return QVariant();
        return qlonglong(d);
    }
    case CsKind::Bool: return csBool(text);
    case CsKind::Text: break;
    }
    return text;
}

QVariant clsCsvSpecial::puCellValue_var(int row, const QString &column) const
{
    return typed(row, table_.columnIndex(column));
}

QVariant clsCsvSpecial::puCellValue_var(int row, int column) const
{
    return typed(row, column);
}

namespace {
QString csText(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    default: return v.toString();
    }
}
}  // namespace

void clsCsvSpecial::puCellSet(int row, const QString &column, const QVariant &value)
{
    // An unknown name sets nothing: a misspelt column must not grow the table.
    const int c = table_.columnIndex(column);
    if (c >= 0)
        puCellSet(row, c, value);
}

void clsCsvSpecial::puCellSet(int row, int column, const QVariant &value)
{
    if (row < 0 || row > table_.rowCount())
        return;
    table_.setCell(row, column, csText(value));
}

void clsCsvSpecial::puColumnNameSet(int index, const QString &name)
{
    table_.setColumnName(index, name);
}

std::unique_ptr<clsCsvSpecial> clsCsvSpecial::puFiltered_obj(const QString &filter) const
{
    auto out = std::make_unique<clsCsvSpecial>();
    out->table_.setDelimiter(table_.delimiter());
    for (int c = 0; c < table_.columnCount(); ++c)
        out->table_.setColumnName(c, table_.columnName(c));
    if (filter.trimmed().isEmpty()) {
        for (int r = 0; r < table_.rowCount(); ++r)
            for (int c = 0; c < table_.columnCount(); ++c)
                out->table_.setCell(r, c, table_.cell(r, c));
        return out;
    }
    CsFilter f(filter, table_);
    int outRow = 0;
    for (int r = 0; r < table_.rowCount(); ++r) {
        bool good = true;
        const bool hit = f.evalAll(r, &good);
        if (!good) {
            auto empty = std::make_unique<clsCsvSpecial>();
            empty->table_.setDelimiter(table_.delimiter());
            for (int c = 0; c < table_.columnCount(); ++c)
                empty->table_.setColumnName(c, table_.columnName(c));
            return empty;
        }
        if (hit) {
            const QStringList row = table_.row(r);
            for (int c = 0; c < row.size(); ++c)
                out->table_.setCell(outRow, c, row[c]);
            if (row.isEmpty())
                out->table_.setCell(outRow, 0, QString());
            ++outRow;
        }
    }
    return out;
}
