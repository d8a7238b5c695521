/*
 * Translates SQL in a Jet-style dialect (bracketed names, #dates#, &, TOP, IIF) into text for
 * PostgreSQL or SQLite. SqlDialect::rewrite() cleans the text, cuts it into tokens, nests them by
 * parentheses, lets SdRewriter edit that tree in place and then renders it; CREATE and ALTER
 * statements, views aside, skip the tree and only get their bracketed or quoted names requoted.
 * Translated pieces are stored as Raw tokens, which later passes no longer recognise as words,
 * commas or operators and which render() prints unchanged. The passes therefore depend on their
 * order: inner groups first, then functions and literals, then TOP, &, LIKE and ORDER BY. Errors
 * come back as a message, with the half-edited tree dropped.
 */
#include "common/data/SqlDialect.h"

#include "common/helpers/QxCore.h"

#include <algorithm>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <vector>

namespace qx {

namespace {

using SdTok = SqlToken;

// A leaf with one token, or a group standing for a pair of parentheses. The parentheses themselves
// are not stored: f(a, 1) becomes the word f followed by a group whose kids are a, a comma and 1,
// and render() puts the brackets back.
struct SdNode
{
    bool group = false;
    SdTok tok;                  // when !group
    std::vector<SdNode> kids;   // when group: the content between the parentheses
};

// isLetter() accepts letters of all scripts, so a Turkish column name needs no brackets to be read
// as one word.
bool sdIsWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool sdIsWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

struct SdError
{
    QString text;
};

// Needs a non-null `error`. A failure returns an empty vector, but so does blank input, so callers
// have to test the message and not the vector.
std::vector<SdTok> sdTokenise(const QString &s, QString *error)
{
    std::vector<SdTok> out;
    const int n = s.size();
    int i = 0;
    auto push = [&](SdTok::Kind k, const QString &t) { out.push_back(SdTok{k, t}); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // The token keeps its outer quotes and its doubled inner ones, so 'it''s' can be printed
        // again without any escaping.
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            QString body;
            bool closed = false;
            while (j < n) {
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        body += QLatin1String("''");
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                body += s[j++];
            }
            if (!closed) {
                *error = QStringLiteral("Kapanmamış metin sabiti");
                return {};
            }
            push(SdTok::Text, QLatin1Char('\'') + body + QLatin1Char('\''));
            i = j + 1;
            continue;
        }
        // Brackets have no escape, so the name ends at the first "]". A body that starts with ";"
        // is a reference to another database and keeps its brackets for qualifierPath(); other
        // bodies become a Name without them.
        if (c == QLatin1Char('[')) {
            const int j = s.indexOf(QLatin1Char(']'), i + 1);
            if (j < 0) {
                *error = QStringLiteral("Kapanmamış köşeli parantez");
                return {};
            }
            const QString body = s.mid(i + 1, j - i - 1);
            if (body.startsWith(QLatin1Char(';')))
                push(SdTok::Qualifier, s.mid(i, j - i + 1));
            else
                push(SdTok::Name, body);
            i = j + 1;
            continue;
        }
        // Unlike texts, names are stored unescaped: "a""b" becomes a"b. quoteName() doubles the
        // quote again on output.
        if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            int j = i + 1;
            QString body;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        body += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                body += s[j++];
            }
            if (!closed) {
                *error = QStringLiteral("Kapanmamış tırnaklı ad");
                return {};
            }
            push(SdTok::Name, body);
            i = j + 1;
            continue;
        }
        // A date needs a closing # with 1 to 38 characters between the two. Otherwise the # is a
        // plain operator and scanning goes on right behind it. The content is checked only later,
        // by sdDateToDay().
        if (c == QLatin1Char('#')) {
            const int j = s.indexOf(QLatin1Char('#'), i + 1);
            if (j > i + 1 && j - i < 40) {
                push(SdTok::Date, s.mid(i + 1, j - i - 1));
                i = j + 1;
                continue;
            }
            push(SdTok::Op, QStringLiteral("#"));
            ++i;
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            // The exponent is taken only when a digit follows the optional sign: 1.5e-3 is one
            // number, while 2e is the number 2 followed by the word e.
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    j = k;
                    while (j < n && s[j].isDigit())
                        ++j;
                }
            }
            push(SdTok::Number, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (sdIsWordStart(c)) {
            int j = i + 1;
            while (j < n && sdIsWordChar(s[j]))
                ++j;
            push(SdTok::Word, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (c == QLatin1Char('?')) {
            push(SdTok::Param, QStringLiteral("?"));
            ++i;
            continue;
        }
        // The second character must start a word, which leaves "::" to the operator table below.
        if (c == QLatin1Char(':') && i + 1 < n && sdIsWordStart(s[i + 1])) {
            int j = i + 2;
            while (j < n && sdIsWordChar(s[j]))
                ++j;
            push(SdTok::Param, s.mid(i, j - i));
            i = j;
            continue;
        }
        if (c == QLatin1Char('(')) { push(SdTok::LParen, QStringLiteral("(")); ++i; continue; }
        if (c == QLatin1Char(')')) { push(SdTok::RParen, QStringLiteral(")")); ++i; continue; }
        if (c == QLatin1Char(',')) { push(SdTok::Comma, QStringLiteral(",")); ++i; continue; }
        if (c == QLatin1Char('.')) { push(SdTok::Dot, QStringLiteral(".")); ++i; continue; }
        // Pairs are tried before single characters. Taken apart, "<=" would be printed as "< =",
        // which neither engine accepts.
        static const char *two[] = {"<>", "<=", ">=", "!=", "||", "::", "==", nullptr};
        bool done = false;
        for (int k = 0; two[k]; ++k) {
            if (s.mid(i, 2) == QLatin1String(two[k])) {
                push(SdTok::Op, s.mid(i, 2));
                i += 2;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        // prepare() has already cut the semicolons at the end, and those inside quotes or brackets
        // were consumed above, so one that turns up here separates two statements.
        if (c == QLatin1Char(';')) {
            *error = QStringLiteral("Bir metinde birden fazla komut");
            return {};
        }
        // Whatever is left becomes a one-character operator, among them the & that rewriteConcat()
        // looks for and the * of DELETE *.
        push(SdTok::Op, QString(c));
        ++i;
    }
    return out;
}

// Fills `out` with one level and calls itself for each opening parenthesis. `pos` is shared by the
// whole recursion: an inner call returns with its closing parenthesis consumed, and the caller
// goes on right behind it. The first call must pass depth 0, since that is how a surplus ")" is
// told from a matching one.
bool sdBuildTree(const std::vector<SdTok> &toks, size_t &pos, std::vector<SdNode> &out, int depth, QString *error)
{
    while (pos < toks.size()) {
        const SdTok &t = toks[pos];
        if (t.kind == SdTok::RParen) {
            if (depth == 0) {
                *error = QStringLiteral("Fazla kapanan parantez");
                return false;
            }
            ++pos;
            return true;
        }
        ++pos;
        if (t.kind == SdTok::LParen) {
            SdNode g;
            g.group = true;
            if (!sdBuildTree(toks, pos, g.kids, depth + 1, error))
                return false;
            out.push_back(std::move(g));
            continue;
        }
        SdNode nd;
        nd.tok = t;
        out.push_back(std::move(nd));
    }
    // The tokens ran out inside a group, so a parenthesis was never closed.
    if (depth > 0) {
        *error = QStringLiteral("Kapanmamış parantez");
        return false;
    }
    return true;
}

const QSet<QString> &sdKeywords()
{
    // Words that render() prints unquoted and that cannot start or continue a table name. Entries
    // are upper case, so callers convert first; QString::toUpper() ignores the locale, which keeps
    // "in" matching IN under Turkish settings. A column spelled like an entry has to be bracketed
    // or stand after a dot to be taken as a name.
    static const QSet<QString> k = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "NULL", "LIKE", "ILIKE", "BETWEEN", "AS",
        "ON", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "FULL", "CROSS", "GROUP", "BY", "ORDER", "HAVING",
        "UNION", "ALL", "DISTINCT", "INSERT", "INTO", "VALUES", "UPDATE", "SET", "DELETE", "CREATE", "TABLE",
        "VIEW", "DROP", "ALTER", "ADD", "COLUMN", "INDEX", "UNIQUE", "PRIMARY", "DEFAULT", "ASC", "DESC",
        "CASE", "WHEN", "THEN", "ELSE", "END", "EXISTS", "LIMIT", "OFFSET", "IF", "TEMP", "TEMPORARY",
        "BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE", "TO", "WITH", "COLLATE", "ESCAPE", "NULLS",
        "RETURNING", "CAST", "EXCEPT", "INTERSECT", "TRUE", "FALSE", "TOP", "USING", "CONFLICT", "DO",
        "NOTHING", "OVER", "PARTITION", "RECURSIVE", "CASCADE", "REPLACE", "TRIGGER", "INSTEAD", "OF",
        "FOR", "EACH", "ROW", "VACUUM", "ATTACH", "DETACH", "DATABASE", "PRAGMA", "MOD", "_ROWID_", "CTID", "DEFAULT"};
    return k;
}

// Functions of the engines that pass through unchanged (and never name a table).
const QSet<QString> &sdPassFunctions()
{
    // Most calls are Raw before render() sees them. The list decides for a word with a parenthesis
    // after FROM, JOIN, INTO and the like, which is not mapped as a function and would otherwise
    // be quoted as a table.
    static const QSet<QString> k = {
        "SUM", "COUNT", "MAX", "MIN", "AVG", "COALESCE", "ABS", "LENGTH", "SUBSTR", "TRIM", "LTRIM", "RTRIM",
        "IFNULL", "NULLIF", "TOTAL", "GROUP_CONCAT", "STRING_AGG", "CONCAT", "ROW_NUMBER", "PRINTF",
        "SIGN", "NEXTVAL", "SETVAL", "CURRVAL", "JET_ROUND", "YUVARLA", "JET_KURUS", "JET_CLNG", "JET_CINT", "JET_CAT", "JET_YEAR",
        "JET_MONTH", "JET_DAY", "JET_DATESERIAL", "JET_UPPER", "JET_LOWER", "JET_LIKE", "TYPEOF",
        "LAST_INSERT_ROWID", "CHANGES", "RANDOM", "HEX", "QUOTE", "INSTR_", "PG_GET_SERIAL_SEQUENCE"};
    return k;
}

// Jet forms that neither engine can take and the layer does not translate.
const QSet<QString> &sdUnsupportedFunctions()
{
    // Checked only for a word with a parenthesis behind it, so a column called Format still
    // passes. Refusing here gives a clear message instead of an engine's syntax error.
    static const QSet<QString> k = {"DLOOKUP", "DCOUNT", "DSUM", "DMAX", "DMIN", "DAVG", "DFIRST", "DLAST",
                                    "SWITCH", "CHOOSE", "DATEDIFF", "DATEADD", "DATEPART", "STRCOMP", "MID",
                                    "INSTR", "FORMAT", "CDATE", "CVDATE", "PARTITION"};
    return k;
}

// Only Word tokens match. A bracketed [From] is a Name and a translated piece is Raw, so neither
// can be mistaken for a keyword.
bool sdIsWord(const SdNode &n, const char *w)
{
    return !n.group && n.tok.kind == SdTok::Word && n.tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

// Groups and other tokens give an empty string, which equals no keyword, so callers can compare
// the result without checking the node first.
QString sdUpper(const SdNode &n) { return (!n.group && n.tok.kind == SdTok::Word) ? n.tok.text.toUpper() : QString(); }

bool sdIsOp(const SdNode &n, const char *op) { return !n.group && n.tok.kind == SdTok::Op && n.tok.text == QLatin1String(op); }

bool sdIsComma(const SdNode &n) { return !n.group && n.tok.kind == SdTok::Comma; }

// The text may hold several words, such as "CASE WHEN", and is final: no pass translates it again
// and render() does not quote it.
SdNode sdRaw(const QString &text)
{
    SdNode n;
    n.tok = SdTok{SdTok::Raw, text};
    return n;
}

SdNode sdGroup(std::vector<SdNode> kids)
{
    SdNode g;
    g.group = true;
    g.kids = std::move(kids);
    return g;
}

// Only commas of this level split, since those of nested calls sit inside their groups. f() gives
// no argument at all, while "a," gives two, the second one empty.
std::vector<std::vector<SdNode>> sdSplitArgs(const std::vector<SdNode> &kids)
{
    std::vector<std::vector<SdNode>> args;
    std::vector<SdNode> cur;
    for (const SdNode &k : kids) {
        if (sdIsComma(k)) {
            args.push_back(std::move(cur));
            // A moved-from vector has no guaranteed content, so it is cleared before it collects
            // the next argument.
            cur.clear();
        } else {
            cur.push_back(k);
        }
    }
    if (!cur.empty() || !args.empty())
        args.push_back(std::move(cur));
    return args;
}

// The separators are Raw commas, which sdIsComma() does not see, so a list joined here cannot be
// split a second time. render() treats a Raw "," like a real one and sets no blank before it.
std::vector<SdNode> sdJoinArgs(const std::vector<std::vector<SdNode>> &args)
{
    std::vector<SdNode> out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            out.push_back(sdRaw(QStringLiteral(",")));
        out.insert(out.end(), args[i].begin(), args[i].end());
    }
    return out;
}

// A date literal of the layer dialect: #mm/dd/yyyy[ hh:mm[:ss]]# or #yyyy-mm-dd#.
bool sdDateToDay(const QString &text, double *day)
{
    static const QRegularExpression us(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    // The slash form puts the month first, so 3/4/2024 is 4 March. Only when it does not match is
    // the year-first form tried; both patterns keep the time in groups 4 to 6.
    QRegularExpressionMatch m = us.match(text);
    int y, mo, d;
    if (m.hasMatch()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
    } else {
        m = iso.match(text);
        if (!m.hasMatch())
            return false;
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    }
    // The patterns check digits only; QDate refuses days that do not exist, such as 2/30/2024.
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    double v = qx::dayNumber(date);
    // The time becomes a fraction of the day: 18:30 is (18 * 3600 + 30 * 60) / 86400 = 0.7708.
    // Missing seconds are captured as an empty string, which toInt() reads as 0.
    if (!m.captured(4).isEmpty())
        v += (m.captured(4).toInt() * 3600 + m.captured(5).toInt() * 60 + m.captured(6).toInt()) / 86400.0;
    *day = v;
    return true;
}

QString sdNumberText(double v)
{
    // Seventeen significant digits let a double be read back unchanged. Whole values below 1e15 go
    // through qint64 instead and get no decimal point.
    QString s = QString::number(v, 'g', 17);
    if (v == double(qint64(v)) && std::abs(v) < 1e15)
        s = QString::number(qint64(v));
    return s;
}

// Holds the state of one statement, so a new rewriter is needed for each. rewriteList() runs first
// over the whole tree; render() then only reads that tree, looking up the spelling of names as it
// goes.
class SdRewriter
{
public:
    SdRewriter(DbEngine e, const SqlDialect::QualifierResolver &q, const SqlDialect::NameResolver &n)
        : engine_(e), qualifiers_(q), names_(n)
    {
    }

    bool pg() const { return engine_ == DbEngine::Postgres; }

    // Set when rewriteList() returns false; the tree is then only partly translated and must not
    // be rendered.
    QString error;
    // Turns false once the output holds the current time or the resolved place of another
    // database, because the same input may give different text the next time.
    bool cacheable = true;
    QHash<QString, QString> aliases;  // folded → spelling of names defined by AS
    // Shared by all nesting levels, so the generated names dal_q1, dal_q2 and so on stay distinct
    // within one statement.
    int derivedCount = 0;

    bool rewriteList(std::vector<SdNode> &list, bool conditionContext, bool topLevel);
    QString render(const std::vector<SdNode> &list) const;

    // A name as a table, else as a column of any table, else an alias.
    QString canonical(const QString &name) const
    {
        // An empty second argument asks for a table, "*" for a column of any table, and an empty
        // answer means unknown. Without a resolver only the aliases are consulted, and an unknown
        // name stays as it was written.
        if (names_) {
            QString known = names_(name, QString());
            if (known.isEmpty())
                known = names_(name, QStringLiteral("*"));
            if (!known.isEmpty())
                return known;
        }
        const auto it = aliases.constFind(qx::foldTr(name));
        if (it != aliases.constEnd())
            return *it;
        return name;
    }

    // The tables a statement level reads or writes, with their aliases.
    struct ScopeTable
    {
        QString table;  // as written
        QString alias;  // folded; empty when none
        // Points into the tree being rendered, so that tree must not change while a scope exists.
        const std::vector<SdNode> *derived = nullptr;  // a derived table's SELECT
        bool otherFile = false;  // a table of another file: its columns are not known here
    };
    using Scope = std::vector<ScopeTable>;

    // A column of one of the scopes' tables (innermost first); with
    // `qualifier`, only of the table it names or aliases.
    QString columnSpelling(const QString &name, const QString &qualifier) const
    {
        // An empty result means "not found here" and sends nameText() on to canonical().
        if (!names_)
            return QString();
        const QString q = qualifier.isEmpty() ? QString() : qx::foldTr(qualifier);
        bool other = false;
        // By index and copy: a derived table's lookup pushes its own level.
        for (size_t si = scopes_.size(); si-- > 0;) {
            for (size_t ti = 0; ti < scopes_[si].size(); ++ti) {
                const ScopeTable t = scopes_[si][ti];
                // A table with an alias answers only to that alias: after FROM Orders o, the
                // qualifier o matches and Orders does not. Without an alias the folded table name
                // is compared.
                if (!q.isEmpty() && q != t.alias && (!t.alias.isEmpty() || q != qx::foldTr(t.table)))
                    continue;
                if (t.otherFile) {
                    // Another file's column keeps its spelling: the spelling of
                    // a like-named column of this file's tables may differ.
                    if (!q.isEmpty())
                        return name;
                    other = true;
                    continue;
                }
                const QString known = t.derived ? derivedColumn(*t.derived, name)
                                      : t.table.isEmpty() ? QString()
                                                          : names_(name, t.table);
                // With a qualifier the first matching table decides, even when it does not know
                // the column. Without one the search goes on through the other tables and then the
                // outer levels, which is how a subquery finds columns of the query around it.
                if (!known.isEmpty() || !q.isEmpty())
                    return known;
            }
        }
        // If a table of another file was passed on the way, the unknown column may belong to it,
        // so the name is returned as written instead of being respelled by canonical().
        return other ? name : QString();
    }

    // A column of a derived table as its own SELECT spells it: an item's
    // name or alias as that level renders it, or through its tables for "*".
    QString derivedColumn(const std::vector<SdNode> &select, const QString &name) const
    {
        // Its own items resolve inside it, where it is in scope again.
        if (std::find(resolving_.begin(), resolving_.end(), &select) != resolving_.end())
            return QString();
        // The SELECT's own tables go on top of the stack, because nameText() and columnSpelling()
        // resolve its items through `scopes_`.
        Scope inner;
        collectScope(select, inner);
        scopes_.push_back(std::move(inner));
        resolving_.push_back(&select);
        // Takes back both pushes on every return path below, so the two stacks stay in step with
        // the nesting.
        struct Pop
        {
            std::vector<Scope> &s;
            std::vector<const std::vector<SdNode> *> &r;
            ~Pop()
            {
                s.pop_back();
                r.pop_back();
            }
        } pop{scopes_, resolving_};
        // The items lie between SELECT at index 0 and the first FROM or UNION. Stopping at UNION
        // is enough, as a union takes its column names from its first part.
        size_t end = select.size();
        for (size_t j = 1; j < select.size(); ++j)
            if (sdIsWord(select[j], "FROM") || sdIsWord(select[j], "UNION")) {
                end = j;
                break;
            }
        const QString folded = qx::foldTr(name);
        bool star = false;
        size_t first = 1;
        // An item ends at a comma or at `end`, and its last node names the column: y in "a.x AS
        // y", x in "a.x". For SELECT a, b FROM t the nodes are 0 to 5 and `end` is 4, so j = 2
        // checks node 1 and j = 4 checks node 3. The loop includes `end` so that the last item is
        // seen too.
        for (size_t j = 1; j <= end; ++j) {
            if (j < end && !sdIsComma(select[j]))
                continue;
            const size_t last = j - 1;
            if (j > first && !select[last].group) {
                const SdTok &t = select[last].tok;
                if (t.kind == SdTok::Op && t.text == QLatin1String("*"))
                    star = true;
                else if ((t.kind == SdTok::Name || (t.kind == SdTok::Word && !sdKeywords().contains(t.text.toUpper())))
                         && qx::foldTr(t.text) == folded)
                    return nameText(select, last);
            }
            first = j + 1;
        }
        // "*" is followed only after all items were compared, so a column named explicitly wins
        // over one that comes through the star.
        if (!star)
            return QString();
        // The recursive call below pushes onto `scopes_` and may move its storage, so the level is
        // kept as an index and each table is copied.
        const size_t level = scopes_.size() - 1;
        for (size_t ti = 0; ti < scopes_[level].size(); ++ti) {
            const ScopeTable t = scopes_[level][ti];
            const QString known = t.derived ? derivedColumn(*t.derived, name)
                                  : t.table.isEmpty() || !names_ ? QString()
                                                                 : names_(name, t.table);
            if (!known.isEmpty())
                return known;
        }
        return QString();
    }

private:
    DbEngine engine_;
    // References, not copies: both callables given to the constructor have to outlive the
    // rewriter, as they do inside SqlDialect::rewrite().
    const SqlDialect::QualifierResolver &qualifiers_;
    const SqlDialect::NameResolver &names_;
    // Mutable because render() and the lookups are const but push and pop levels while they run.
    mutable std::vector<Scope> scopes_;  // while rendering: one per level
    mutable std::vector<const std::vector<SdNode> *> resolving_;  // derived tables being looked into

    static void collectScope(const std::vector<SdNode> &list, Scope &out);
    static void collectTables(const std::vector<SdNode> &list, size_t k, bool commas, Scope &out);
    QString nameText(const std::vector<SdNode> &list, size_t i) const;

    bool mapFunction(std::vector<SdNode> &list, size_t i);
    void rewriteConcat(std::vector<SdNode> &list);
    void rewriteLike(std::vector<SdNode> &list);
    void rewriteTop(std::vector<SdNode> &list);
    void rewriteOrderNulls(std::vector<SdNode> &list);
};

// True when the AND at index `i` closes a "BETWEEN low AND high" range: the
// nearest BETWEEN before it comes before any other condition word.
bool sdIsBetweenAnd(const std::vector<SdNode> &list, size_t i)
{
    // In "x BETWEEN 1 AND 5 AND y" the first AND walks back to BETWEEN and gives true; the second
    // meets the first AND and gives false.
    while (i > 0) {
        --i;
        const QString w = sdUpper(list[i]);
        if (w == QLatin1String("BETWEEN"))
            return true;
        if (w == QLatin1String("AND") || w == QLatin1String("OR") || w == QLatin1String("WHERE") ||
            w == QLatin1String("ON") || w == QLatin1String("HAVING") || w == QLatin1String("WHEN") ||
            w == QLatin1String("THEN") || w == QLatin1String("ELSE") || w == QLatin1String("SELECT") ||
            w == QLatin1String("SET") || sdIsComma(list[i]))
            return false;
    }
    return false;
}

// True when the WHEN at index `i` belongs to "CASE x WHEN value": its operand
// is compared with x, so a 0 or True after it stays a value.
bool sdIsSimpleCaseWhen(const std::vector<SdNode> &list, size_t i)
{
    // Walking backwards, an END announces an inner CASE that has to be skipped, and `depth--`
    // settles it when that CASE is reached. In "CASE x WHEN 1 THEN CASE y WHEN 2 THEN 3 END WHEN
    // 0" the last WHEN passes the inner CASE with depth 1, reaches the outer one with 0 and finds
    // x behind it, so the result is true.
    int depth = 0;
    while (i > 0) {
        --i;
        if (sdIsWord(list[i], "END"))
            ++depth;
        else if (sdIsWord(list[i], "CASE") && depth-- == 0)
            return i + 1 < list.size() && !sdIsWord(list[i + 1], "WHEN");
    }
    return false;
}

// Together with sdIsConditionEnd() this tells whether a single node is a whole condition. In
// "WHERE 1 = 1" the first 1 starts one but does not end it, so it stays a number; in "WHERE 1 AND
// y" it does both. The first node of a list has nothing before it and takes the answer from the
// surrounding group.
bool sdIsConditionStart(const std::vector<SdNode> &list, size_t i, bool conditionContext)
{
    if (i == 0)
        return conditionContext;
    const QString w = sdUpper(list[i - 1]);
    if (w == QLatin1String("AND") && sdIsBetweenAnd(list, i - 1))
        return false;
    if (w == QLatin1String("WHEN") && sdIsSimpleCaseWhen(list, i - 1))
        return false;
    return w == QLatin1String("WHERE") || w == QLatin1String("AND") || w == QLatin1String("OR") ||
           w == QLatin1String("NOT") || w == QLatin1String("ON") || w == QLatin1String("HAVING") ||
           w == QLatin1String("WHEN");
}

// The last node of a list counts as an end, which covers both the end of the statement and a
// closing parenthesis.
bool sdIsConditionEnd(const std::vector<SdNode> &list, size_t i)
{
    if (i + 1 >= list.size())
        return true;
    const QString w = sdUpper(list[i + 1]);
    return w == QLatin1String("AND") || w == QLatin1String("OR") || w == QLatin1String("THEN") ||
           w == QLatin1String("ORDER") || w == QLatin1String("GROUP") || w == QLatin1String("UNION") ||
           w == QLatin1String("HAVING") || w == QLatin1String("LIMIT");
}

// Tells where an operand of & stops. Comparisons are listed but arithmetic is not, so "a + 1 & b =
// c" joins "a + 1" with b and compares the result with c.
bool sdIsDelimiter(const SdNode &n)
{
    if (n.group)
        return false;
    if (n.tok.kind == SdTok::Comma)
        return true;
    // rewriteTop() has run by then and may have appended its Raw "LIMIT n", which would otherwise
    // be swallowed by a concatenation at the end of the statement.
    if (n.tok.kind == SdTok::Raw && n.tok.text.startsWith(QLatin1String("LIMIT ")))
        return true;
    if (n.tok.kind == SdTok::Op) {
        static const QSet<QString> ops = {"=", "<>", "<", ">", "<=", ">=", "!=", "=="};
        return ops.contains(n.tok.text);
    }
    if (n.tok.kind == SdTok::Word) {
        static const QSet<QString> kw = {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "AS", "ON", "WHEN",
                                         "THEN", "ELSE", "END", "LIKE", "BETWEEN", "IN", "IS", "ORDER",
                                         "GROUP", "BY", "HAVING", "UNION", "ALL", "DISTINCT", "SET", "VALUES",
                                         "INTO", "JOIN", "LEFT", "INNER", "RIGHT", "CASE", "ESCAPE", "LIMIT",
                                         "ASC", "DESC", "TOP", "NULLS", "RETURNING"};
        return kw.contains(n.tok.text.toUpper());
    }
    return false;
}

// The extent [from, to) of the operand that ends at index `end` (inclusive).
size_t sdOperandStart(const std::vector<SdNode> &list, size_t end)
{
    // From y in "x.y LIKE" the start moves back to x, and from the group in "f(a) LIKE" to f. The
    // keyword test keeps "WHERE (a) LIKE" from taking WHERE for a function name; a translated
    // function stands there as Raw and is accepted as well.
    size_t s = end;
    // a group preceded by a function word
    if (list[s].group && s > 0 && !list[s - 1].group && list[s - 1].tok.kind == SdTok::Word &&
        !sdKeywords().contains(list[s - 1].tok.text.toUpper()))
        --s;
    else if (list[s].group && s > 0 && !list[s - 1].group && list[s - 1].tok.kind == SdTok::Raw)
        --s;
    // qualified names a.b.c
    while (s >= 2 && !list[s - 1].group && list[s - 1].tok.kind == SdTok::Dot)
        s -= 2;
    return s;
}

// Returns the index of the operand's last node, inclusive, and needs `start` to be inside the
// list. It takes one sign, one call and a dotted name, but no arithmetic: from b in "b + c" it
// stops at b.
size_t sdOperandEnd(const std::vector<SdNode> &list, size_t start)
{
    size_t e = start;
    if (!list[e].group && (list[e].tok.kind == SdTok::Op) && (list[e].tok.text == QLatin1String("-") || list[e].tok.text == QLatin1String("+")) && e + 1 < list.size())
        ++e;
    if (e + 1 < list.size() && list[e + 1].group && !list[e].group &&
        (list[e].tok.kind == SdTok::Word || list[e].tok.kind == SdTok::Raw))
        ++e;
    while (e + 2 < list.size() && !list[e + 1].group && list[e + 1].tok.kind == SdTok::Dot)
        e += 2;
    return e;
}

// The arguments are already translated, because rewriteList() handles groups before the functions
// of their level. Some branches fold the call into a single group and erase list[i + 1]; `kids`
// refers into that node, so the erase has to come last.
bool SdRewriter::mapFunction(std::vector<SdNode> &list, size_t i)
{
    // list[i] is a word, list[i+1] a group: a function call
    const QString f = list[i].tok.text.toUpper();
    std::vector<SdNode> &kids = list[i + 1].kids;
    auto args = sdSplitArgs(kids);
    // Replaces only the function word and leaves the argument group where it is.
    auto call = [&](const QString &name) {
        list[i] = sdRaw(name);
    };
    if (sdUnsupportedFunctions().contains(f)) {
        error = QStringLiteral("Katman SQL'inde desteklenmeyen yapı: %1()").arg(list[i].tok.text);
        return false;
    }
    if (f == QLatin1String("IIF")) {
        if (args.size() != 3) {
            error = QStringLiteral("IIF üç değer ister");
            return false;
        }
        if (!pg()) {
            call(QStringLiteral("iif"));
            return true;
        }
        std::vector<SdNode> cond = args[0];
        // a flag used alone as the condition
        const bool bare = (cond.size() == 1 && !cond[0].group && (cond[0].tok.kind == SdTok::Name || cond[0].tok.kind == SdTok::Word)) ||
                          (cond.size() == 3 && !cond[1].group && cond[1].tok.kind == SdTok::Dot);
        std::vector<SdNode> out;
        out.push_back(sdRaw(QStringLiteral("CASE WHEN")));
        out.insert(out.end(), cond.begin(), cond.end());
        // PostgreSQL accepts only a boolean after WHEN, while a flag column holds a number.
        // IIF([Paid], 1, 0) becomes (CASE WHEN "Paid" <> 0 THEN 1 ELSE 0 END); t.Paid, three nodes
        // with a dot in the middle, is treated the same way.
        if (bare)
            out.push_back(sdRaw(QStringLiteral("<> 0")));
        out.push_back(sdRaw(QStringLiteral("THEN")));
        out.insert(out.end(), args[1].begin(), args[1].end());
        out.push_back(sdRaw(QStringLiteral("ELSE")));
        out.insert(out.end(), args[2].begin(), args[2].end());
        out.push_back(sdRaw(QStringLiteral("END")));
        // The group's parentheses keep the CASE one operand for whatever stands next to it.
        list[i] = sdGroup(std::move(out));
        list.erase(list.begin() + i + 1);
        return true;
    }
    if (f == QLatin1String("ISNULL")) {
        if (args.size() != 1) {
            error = QStringLiteral("ISNULL bir değer ister");
            return false;
        }
        // ISNULL(a) becomes (a IS NULL); the parentheses keep a comparison or NOT outside from
        // binding to only a part of it.
        std::vector<SdNode> out = args[0];
        out.push_back(sdRaw(QStringLiteral("IS NULL")));
        list[i] = sdGroup(std::move(out));
        list.erase(list.begin() + i + 1);
        return true;
    }
    if (f == QLatin1String("NZ")) {
        // With one argument a missing value turns into the empty text: Nz(x) becomes coalesce(x,
        // ''). A second argument is used as written.
        if (args.size() == 1)
            args.push_back({sdRaw(QStringLiteral("''"))});
        call(QStringLiteral("coalesce"));
        kids = sdJoinArgs(args);
        return true;
    }
    if (f == QLatin1String("CDBL") || f == QLatin1String("CSNG") || f == QLatin1String("CCUR")) {
        // The cast is spelled out in Raw pieces around the argument, and render() recognises the
        // group by its first piece, "CAST(". CDbl(a) gives CAST("a" AS REAL) on SQLite.
        std::vector<SdNode> out;
        out.push_back(sdRaw(QStringLiteral("CAST(")));
        out.insert(out.end(), kids.begin(), kids.end());
        out.push_back(sdRaw(pg() ? QStringLiteral("AS double precision)") : QStringLiteral("AS REAL)")));
        list[i] = sdGroup(std::move(out));
        list.erase(list.begin() + i + 1);
        return true;
    }
    if (f == QLatin1String("CSTR")) {
        std::vector<SdNode> out;
        out.push_back(sdRaw(QStringLiteral("CAST(")));
        out.insert(out.end(), kids.begin(), kids.end());
        out.push_back(sdRaw(QStringLiteral("AS TEXT)")));
        list[i] = sdGroup(std::move(out));
        list.erase(list.begin() + i + 1);
        return true;
    }
    // SQLite has no left(), so Left(x, 3) becomes substr(x, 1, 3).
    if (f == QLatin1String("LEFT") && !pg()) {
        if (args.size() != 2) {
            error = QStringLiteral("LEFT iki değer ister");
            return false;
        }
        call(QStringLiteral("substr"));
        kids = sdJoinArgs({args[0], {sdRaw(QStringLiteral("1"))}, args[1]});
        return true;
    }
    if (f == QLatin1String("RIGHT") && !pg()) {
        if (args.size() != 2) {
            error = QStringLiteral("RIGHT iki değer ister");
            return false;
        }
        call(QStringLiteral("substr"));
        // A negative start counts from the end in SQLite's substr(), and without a length the rest
        // is returned: Right(x, 3) becomes substr(x, - (3)). The group makes the minus cover a
        // whole expression such as n + 1.
        std::vector<SdNode> neg{sdRaw(QStringLiteral("-")), sdGroup(args[1])};
        kids = sdJoinArgs({args[0], neg});
        return true;
    }
    // Pure renames that keep their arguments. LEFT and RIGHT get this far only for PostgreSQL, as
    // SQLite returned above. The jet_ functions are built into neither engine, so the database
    // connection has to provide them.
    static const QHash<QString, QString> simple = {
        {"CLNG", "jet_clng"}, {"CINT", "jet_cint"}, {"LEN", "length"}, {"MONTH", "jet_month"},
        {"YEAR", "jet_year"}, {"DAY", "jet_day"}, {"DATESERIAL", "jet_dateserial"}, {"ROUND", "jet_round"}, {"KURUS", "jet_kurus"},
        {"UCASE", "jet_upper"}, {"UPPER", "jet_upper"}, {"LCASE", "jet_lower"}, {"LOWER", "jet_lower"},
        {"LEFT", "left"}, {"RIGHT", "right"}};
    const auto it = simple.constFind(f);
    if (it != simple.constEnd()) {
        call(*it);
        return true;
    }
    if (f == QLatin1String("NOW") || f == QLatin1String("DATE") || f == QLatin1String("TIME")) {
        // The clock is read once, so TIME subtracts the date of the same moment even around
        // midnight and keeps only the fraction of the day.
        const QDateTime now = QDateTime::currentDateTime();
        double v = f == QLatin1String("DATE") ? qx::dayNumber(now.date()) : qx::dayNumber(now);
        if (f == QLatin1String("TIME"))
            v -= qx::dayNumber(now.date());
        list[i] = sdRaw(sdNumberText(v));
        list.erase(list.begin() + i + 1);
        // The moment is now fixed in the text, so running this text again later would use an old
        // time.
        cacheable = false;
        return true;
    }
    // any other function of the engines passes through, never quoted as a name
    list[i] = sdRaw(list[i].tok.text);
    return true;
}

// Turns "a & '-' & b = c" into concat(a, '-', b) = c, or jet_cat(...) on SQLite. A call is used
// and not ||, because || gives NULL as soon as one side is NULL, while PostgreSQL's concat() takes
// a NULL as empty.
void SdRewriter::rewriteConcat(std::vector<SdNode> &list)
{
    // Segments between delimiters; a segment holding & becomes one call.
    bool any = false;
    for (const SdNode &n : list)
        if (sdIsOp(n, "&"))
            any = true;
    if (!any)
        return;
    // The END closing the CASE at index k, or the list's end when it is open.
    auto caseEnd = [&list](size_t k) {
        // Counts inner CASE words so that their END is not taken for the one looked for; `depth--`
        // both tests and settles the count.
        int depth = 0;
        for (size_t e = k + 1; e < list.size(); ++e) {
            if (sdIsWord(list[e], "CASE"))
                ++depth;
            else if (sdIsWord(list[e], "END") && depth-- == 0)
                return e;
        }
        return list.size() - 1;
    };
    // A segment that joins a CASE ... END with & takes the whole CASE as one
    // operand; its own & are joined inside it.
    auto caseSegment = [&](size_t from, size_t *to) {
        // CASE is a delimiter in general, so the scan lets it through explicitly and then jumps
        // behind its END. An & inside the CASE is not counted; only one beside it makes the
        // segment a join.
        bool joins = false;
        size_t j = from;
        while (j < list.size() && (!sdIsDelimiter(list[j]) || sdIsWord(list[j], "CASE"))) {
            if (sdIsWord(list[j], "CASE")) {
                j = caseEnd(j) + 1;
                continue;
            }
            if (sdIsOp(list[j], "&"))
                joins = true;
            ++j;
        }
        *to = j;
        return joins;
    };
    std::vector<SdNode> out;
    size_t i = 0;
    while (i < list.size()) {
        size_t caseTo = 0;
        if ((!sdIsDelimiter(list[i]) || sdIsWord(list[i], "CASE")) && caseSegment(i, &caseTo)) {
            std::vector<std::vector<SdNode>> parts(1);
            for (size_t k = i; k < caseTo; ++k) {
                if (sdIsOp(list[k], "&")) {
                    parts.emplace_back();
                } else if (sdIsWord(list[k], "CASE")) {
                    const size_t e = caseEnd(k);
                    std::vector<SdNode> body(list.begin() + k, list.begin() + e + 1);
                    // Joins the & inside the CASE. This ends, because the body starts with its own
                    // CASE and has no & beside it: that CASE is copied as a delimiter and only the
                    // nodes after it are examined.
                    rewriteConcat(body);
                    parts.back().push_back(sdGroup(std::move(body)));
                    // Continue behind the END; the loop adds the one.
                    k = e;
                } else {
                    parts.back().push_back(list[k]);
                }
            }
            out.push_back(sdRaw(pg() ? QStringLiteral("concat") : QStringLiteral("jet_cat")));
            out.push_back(sdGroup(sdJoinArgs(parts)));
            i = caseTo;
            continue;
        }
        // A CASE that is not joined with anything also comes through here. Only the word itself is
        // copied, so the parts between its WHEN, THEN and ELSE are then scanned as ordinary
        // segments.
        if (sdIsDelimiter(list[i])) {
            out.push_back(list[i++]);
            continue;
        }
        size_t j = i;
        bool has = false;
        while (j < list.size() && !sdIsDelimiter(list[j])) {
            if (sdIsOp(list[j], "&"))
                has = true;
            ++j;
        }
        if (!has) {
            out.insert(out.end(), list.begin() + i, list.begin() + j);
        } else {
            std::vector<std::vector<SdNode>> parts(1);
            for (size_t k = i; k < j; ++k) {
                if (sdIsOp(list[k], "&"))
                    parts.emplace_back();
                else
                    parts.back().push_back(list[k]);
            }
            out.push_back(sdRaw(pg() ? QStringLiteral("concat") : QStringLiteral("jet_cat")));
            out.push_back(sdGroup(sdJoinArgs(parts)));
        }
        i = j;
    }
    list = std::move(out);
}

// The bounds of a prefix pattern both engines' text rule orders as the code
// points do: 'P%' with P of digits and dots, its last one not a 9 (the next
// character after a 9 sorts elsewhere). Every text that begins with P lies
// in [P, Q), Q being P with its last character the next one.
bool sdPrefixBounds(const SdNode &n, QString *low, QString *high)
{
    // Four characters are the least that can hold a prefix: '1%' with its quotes.
    if (n.group || n.tok.kind != SdTok::Text || n.tok.text.size() < 4 || !n.tok.text.startsWith(u'\'') ||
        !n.tok.text.endsWith(QLatin1String("%'")))
        return false;
    const QString p = n.tok.text.mid(1, n.tok.text.size() - 3);
    // isDigit() also accepts digits of other scripts, hence the limit to ASCII. A wildcard inside
    // the prefix is refused here too, since only digits and dots pass.
    for (const QChar c : p)
        if (!(c.isDigit() && c.unicode() < 0x80) && c != QLatin1Char('.'))
            return false;
    if (p.back() == QLatin1Char('9'))
        return false;
    *low = u'\'' + p + u'\'';
    QString q = p;
    // '12.3%' gives the bounds '12.3' and '12.4'. After a final dot the next character is the
    // slash, so '12.%' gives '12.' and '12/'.
    q.back() = QChar(q.back().unicode() + 1);
    *high = u'\'' + q + u'\'';
    return true;
}

// A column or a qualified column, nothing that would cost to repeat.
bool sdIsPlainName(const std::vector<SdNode> &list, size_t from, size_t to)
{
    // Both bounds are inclusive. Names have to stand at even offsets and dots at odd ones, and the
    // check at the end demands that the last node is a name: t.code has offsets 0 to 2.
    for (size_t k = from; k <= to; ++k) {
        const SdNode &n = list[k];
        if (n.group)
            return false;
        const bool name = (k - from) % 2 == 0;
        if (name ? !(n.tok.kind == SdTok::Name || (n.tok.kind == SdTok::Word && !sdKeywords().contains(n.tok.text.toUpper())))
                 : n.tok.kind != SdTok::Dot)
            return false;
    }
    return (to - from) % 2 == 0;
}

void SdRewriter::rewriteLike(std::vector<SdNode> &list)
{
    for (size_t i = 1; i + 1 < list.size(); ++i) {
        if (!sdIsWord(list[i], "LIKE"))
            continue;
        // In "x NOT LIKE y" the operand lies before the NOT, which has to move in front of the
        // call: NOT jet_like(x, y).
        size_t leftEnd = i - 1;
        bool negate = false;
        if (sdIsWord(list[leftEnd], "NOT") && leftEnd > 0) {
            negate = true;
            --leftEnd;
        }
        const size_t leftStart = sdOperandStart(list, leftEnd);
        const size_t rightEnd = sdOperandEnd(list, i + 1);
        std::vector<SdNode> left(list.begin() + leftStart, list.begin() + leftEnd + 1);
        std::vector<SdNode> right(list.begin() + i + 1, list.begin() + rightEnd + 1);
        std::vector<SdNode> call;
        if (negate)
            call.push_back(sdRaw(QStringLiteral("NOT")));
        if (pg()) {
            call.push_back(sdRaw(QStringLiteral("jet_like")));
            call.push_back(sdGroup(sdJoinArgs({left, right})));
        } else {
            // SQLite: like() is overridden with the same rule
            call.insert(call.end(), left.begin(), left.end());
            call.push_back(sdRaw(QStringLiteral("LIKE")));
            call.insert(call.end(), right.begin(), right.end());
        }
        // A prefix on a column is also given as a range, which the column's
        // index serves (no index serves the text rule's LIKE); the LIKE
        // itself stays for the exact rule.
        QString low, high;
        // With ESCAPE the pattern's characters can mean something else, so no range is derived
        // from it.
        const bool escaped = rightEnd + 1 < list.size() && sdIsWord(list[rightEnd + 1], "ESCAPE");
        // `rightEnd == i + 1` makes sure the pattern is one literal. code LIKE '12.3%' becomes
        // (code >= '12.3' AND code < '12.4' AND code LIKE '12.3%'), with jet_like() as the last
        // term on PostgreSQL. The column is written three times, which is why it has to be a plain
        // name, and the group keeps the ANDs together next to an OR.
        if (!negate && !escaped && rightEnd == i + 1 && sdPrefixBounds(list[i + 1], &low, &high) &&
            sdIsPlainName(list, leftStart, leftEnd)) {
            std::vector<SdNode> range = left;
            range.push_back(sdRaw(QStringLiteral(">= ") + low + QStringLiteral(" AND")));
            range.insert(range.end(), left.begin(), left.end());
            range.push_back(sdRaw(QStringLiteral("< ") + high + QStringLiteral(" AND")));
            range.insert(range.end(), call.begin(), call.end());
            call = {sdGroup(std::move(range))};
        } else if (!pg()) {
            // On SQLite a LIKE without a range stays exactly as written, NOT included.
            continue;
        }
        list.erase(list.begin() + leftStart, list.begin() + rightEnd + 1);
        list.insert(list.begin() + leftStart, call.begin(), call.end());
        // The list has changed length, so the loop goes on from the replacement. Its LIKE, where
        // it has one, is Raw or inside a group and is not matched again.
        i = leftStart;
    }
}

// SELECT TOP 5 a FROM t ORDER BY a becomes SELECT a FROM t ORDER BY a LIMIT 5. The limit is one
// Raw token, which sdIsDelimiter() and rewriteOrderNulls() recognise by how its text begins.
void SdRewriter::rewriteTop(std::vector<SdNode> &list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (!sdIsWord(list[i], "SELECT"))
            continue;
        size_t j = i + 1;
        if (j < list.size() && (sdIsWord(list[j], "DISTINCT") || sdIsWord(list[j], "ALL")))
            ++j;
        // Only a plain number directly after TOP is accepted; with anything else there the words
        // are left as they are.
        if (j + 1 < list.size() && sdIsWord(list[j], "TOP") && !list[j + 1].group && list[j + 1].tok.kind == SdTok::Number) {
            const QString n = list[j + 1].tok.text;
            list.erase(list.begin() + j, list.begin() + j + 2);
            // the end of this select: the next UNION of this level, or the end
            size_t k = j;
            while (k < list.size() && !sdIsWord(list[k], "UNION"))
                ++k;
            list.insert(list.begin() + k, sdRaw(QStringLiteral("LIMIT ") + n));
        }
    }
}

void SdRewriter::rewriteOrderNulls(std::vector<SdNode> &list)
{
    // PostgreSQL sorts NULL above all values and SQLite below them. An explicit NULLS FIRST, or
    // NULLS LAST after DESC, gives the server the order SQLite has by default.
    if (!pg())
        return;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (!(sdIsWord(list[i], "ORDER") && sdIsWord(list[i + 1], "BY")))
            continue;
        size_t k = i + 2;
        // Returns how many nodes it inserted, so that the caller can correct its position.
        auto finishKey = [&](size_t end) {
            // end: index after the key's last node
            if (end == 0)
                return size_t(0);
            const SdNode &last = list[end - 1];
            // The clauses added here are Raw, so this search finds only a NULLS that the statement
            // itself contains.
            for (size_t q = i + 2; q < end; ++q)
                if (sdIsWord(list[q], "NULLS"))
                    return size_t(0);
            const bool desc = sdIsWord(last, "DESC");
            list.insert(list.begin() + end, sdRaw(desc ? QStringLiteral("NULLS LAST") : QStringLiteral("NULLS FIRST")));
            return size_t(1);
        };
        while (k < list.size()) {
            if (sdIsWord(list[k], "UNION") || sdIsWord(list[k], "LIMIT") || (!list[k].group && list[k].tok.kind == SdTok::Raw && list[k].tok.text.startsWith(QLatin1String("LIMIT"))))
                break;
            if (sdIsComma(list[k])) {
                // The insertion pushes the comma one place to the right; adding its count and one
                // more lands on the first node of the next key.
                k += finishKey(k) + 1;
                continue;
            }
            ++k;
        }
        // The last key has no comma behind it, so it is finished here, in front of a LIMIT or
        // UNION if there is one.
        finishKey(k);
    }
}

// Translates one level in place and calls itself for the groups inside it. `conditionContext` says
// that the list begins where a condition is expected, as in WHERE ( ... ). `topLevel` is true only
// for the whole statement, where SELECT ... INTO can become CREATE TABLE.
bool SdRewriter::rewriteList(std::vector<SdNode> &list, bool conditionContext, bool topLevel)
{
    // refusals first
    for (size_t i = 0; i < list.size(); ++i) {
        const QString w = sdUpper(list[i]);
        // These words are matched unbracketed, so a column with such a name has to be written in
        // brackets.
        if (w == QLatin1String("TRANSFORM") || w == QLatin1String("PIVOT") || w == QLatin1String("DISTINCTROW")) {
            error = QStringLiteral("Katman SQL'inde desteklenmeyen yapı: %1").arg(w);
            return false;
        }
        if (w == QLatin1String("UNION")) {
            size_t j = i + 1;
            if (j < list.size() && sdIsWord(list[j], "ALL"))
                ++j;
            if (j < list.size() && list[j].group && !list[j].kids.empty() && sdIsWord(list[j].kids[0], "SELECT")) {
                error = QStringLiteral("Katman SQL'inde desteklenmeyen yapı: parantezli UNION parçası");
                return false;
            }
        }
    }

    // DELETE * FROM
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (sdIsWord(list[i], "DELETE") && sdIsOp(list[i + 1], "*"))
            list.erase(list.begin() + i + 1);

    // A unary "+" before a column keeps SQLite from planning by that
    // column's index; the server plans by its statistics, and there the
    // sign only hides the column's figures from the planner.
    if (pg()) {
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            if (!sdIsOp(list[i], "+"))
                continue;
            // The sign is unary at the start of a list and after a comma, an operator or a
            // keyword. It is dropped in "WHERE +a = 1" and kept in "b + a", where b is no keyword.
            const bool unary = i == 0 || sdIsComma(list[i - 1]) ||
                               (!list[i - 1].group && list[i - 1].tok.kind == SdTok::Op) ||
                               (!list[i - 1].group && list[i - 1].tok.kind == SdTok::Word &&
                                sdKeywords().contains(sdUpper(list[i - 1])));
            const SdNode &next = list[i + 1];
            const bool column = !next.group && (next.tok.kind == SdTok::Name ||
                                                (next.tok.kind == SdTok::Word && !sdKeywords().contains(sdUpper(next))));
            if (unary && column)
                list.erase(list.begin() + i);
        }
    }

    // recurse into groups with their own context
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].group)
            continue;
        // The content of a group after WHERE, AND or NOT is itself a condition, so the True in
        // WHERE (True) becomes (1=1). After IN or a function name it is a list of values and its
        // numbers stay numbers.
        const bool cond = sdIsConditionStart(list, i, conditionContext) ||
                          (i > 0 && list[i - 1].group == false && list[i - 1].tok.kind == SdTok::Word &&
                           sdUpper(list[i - 1]) == QLatin1String("NOT"));
        const bool isCall = i > 0 && !list[i - 1].group && (list[i - 1].tok.kind == SdTok::Word) &&
                            !sdKeywords().contains(sdUpper(list[i - 1]));
        // Groups come before the functions of this level, because mapFunction() moves its
        // arguments into new nodes without translating them.
        if (!rewriteList(list[i].kids, cond && !isCall, false))
            return false;
    }

    // derived tables need an alias on PostgreSQL
    for (size_t i = 1; i < list.size(); ++i) {
        if (!list[i].group || list[i].kids.empty() || !sdIsWord(list[i].kids[0], "SELECT"))
            continue;
        // Only a SELECT used as a table gets a name; one after IN or used as a value must not have
        // one.
        const QString prev = sdUpper(list[i - 1]);
        if (prev != QLatin1String("FROM") && prev != QLatin1String("JOIN"))
            continue;
        const bool named = i + 1 < list.size() && !list[i + 1].group &&
                           ((list[i + 1].tok.kind == SdTok::Word && (!sdKeywords().contains(sdUpper(list[i + 1])) || sdUpper(list[i + 1]) == QLatin1String("AS"))) ||
                            list[i + 1].tok.kind == SdTok::Name);
        if (!named)
            list.insert(list.begin() + i + 1, sdRaw(QStringLiteral("AS dal_q%1").arg(++derivedCount)));
    }

    // functions, literals, booleans
    for (size_t i = 0; i < list.size(); ++i) {
        // A reference into the list: mapFunction() can erase nodes, so `n` must not be used after
        // that call.
        SdNode &n = list[i];
        if (n.group)
            continue;
        const QString upw = n.tok.kind == SdTok::Word ? n.tok.text.toUpper() : QString();
        if (upw == QLatin1String("CAST") && i + 1 < list.size() && list[i + 1].group) {
            std::vector<SdNode> &kids = list[i + 1].kids;
            // Searching from the end finds the AS that introduces the type. The words behind it
            // become Raw, as render() would otherwise quote INTEGER like a column name.
            for (size_t k = kids.size(); k-- > 0;) {
                if (sdIsWord(kids[k], "AS")) {
                    for (size_t t = k + 1; t < kids.size(); ++t)
                        if (!kids[t].group && kids[t].tok.kind == SdTok::Word)
                            kids[t] = sdRaw(kids[t].tok.text);
                    break;
                }
            }
            continue;
        }
        // REPLACE after OR belongs to a statement such as INSERT OR REPLACE and is no function.
        if (pg() && upw == QLatin1String("REPLACE") && i + 1 < list.size() && list[i + 1].group &&
            !(i > 0 && sdIsWord(list[i - 1], "OR"))) {
            auto args = sdSplitArgs(list[i + 1].kids);
            if (!args.empty()) {
                // COLLATE "C" makes replace() match by exact characters whatever collation the
                // column has. The inner group makes it apply to the whole first argument and not
                // just to its last operand.
                std::vector<SdNode> first{sdGroup(args[0]), sdRaw(QStringLiteral("COLLATE \"C\""))};
                args[0] = std::move(first);
                list[i + 1].kids = sdJoinArgs(args);
                list[i] = sdRaw(QStringLiteral("replace"));
            }
            continue;
        }
        // LEFT and RIGHT are in the keyword list because of the joins, so they have to be let
        // through here when a parenthesis makes them functions.
        if (n.tok.kind == SdTok::Word && i + 1 < list.size() && list[i + 1].group &&
            (!sdKeywords().contains(upw) || upw == QLatin1String("LEFT") || upw == QLatin1String("RIGHT"))) {
            const QString prev = i > 0 ? sdUpper(list[i - 1]) : QString();
            // After these words a name with a parenthesis is a table with its column list, as T in
            // INSERT INTO T (a, b), and must not be mapped as a function.
            const bool tableCtx = prev == QLatin1String("INTO") || prev == QLatin1String("TABLE") ||
                                  prev == QLatin1String("VIEW") || prev == QLatin1String("UPDATE") ||
                                  prev == QLatin1String("FROM") || prev == QLatin1String("JOIN");
            if (!tableCtx) {
                if (!mapFunction(list, i))
                    return false;
                continue;
            }
        }
        if (n.tok.kind == SdTok::Word) {
            const QString w = n.tok.text.toUpper();
            if (w == QLatin1String("TRUE") || w == QLatin1String("FALSE")) {
                const bool t = w == QLatin1String("TRUE");
                // As a whole condition the word needs a boolean form, which PostgreSQL insists on:
                // WHERE True becomes WHERE (1=1). Elsewhere it is compared with or stored as a
                // number, and Jet's True is -1: Paid = True becomes Paid = -1.
                if (sdIsConditionStart(list, i, conditionContext) && sdIsConditionEnd(list, i))
                    n = sdRaw(t ? QStringLiteral("(1=1)") : QStringLiteral("(1=0)"));
                else
                    n = sdRaw(t ? QStringLiteral("-1") : QStringLiteral("0"));
            } else if (w == QLatin1String("NOW") || w == QLatin1String("DATE")) {
                const bool prevDot = i > 0 && !list[i - 1].group && list[i - 1].tok.kind == SdTok::Dot;
                const bool nextDot = i + 1 < list.size() && !list[i + 1].group && list[i + 1].tok.kind == SdTok::Dot;
                // Next to a dot the word is part of a qualified name and stays one. A bare Date is
                // left alone as well, so it is treated as a column; only Date() with parentheses
                // gives the current day.
                if (!prevDot && !nextDot && w == QLatin1String("NOW")) {
                    n = sdRaw(sdNumberText(qx::dayNumber(QDateTime::currentDateTime())));
                    cacheable = false;
                }
            }
        } else if (n.tok.kind == SdTok::Number) {
            // WHERE 0 becomes WHERE (1=0). The 0 after the AND of a BETWEEN or after the WHEN of a
            // "CASE x" is no condition start and keeps its value.
            if (sdIsConditionStart(list, i, conditionContext) && sdIsConditionEnd(list, i))
                n = sdRaw(n.tok.text.toDouble() != 0 ? QStringLiteral("(1=1)") : QStringLiteral("(1=0)"));
        } else if (n.tok.kind == SdTok::Date) {
            double day = 0;
            if (!sdDateToDay(n.tok.text, &day)) {
                error = QStringLiteral("Geçersiz tarih sabiti: #%1#").arg(n.tok.text);
                return false;
            }
            n = sdRaw(sdNumberText(day));
        } else if (n.tok.kind == SdTok::Op && n.tok.text == QLatin1String("/")) {
            // Both engines divide whole numbers without a fraction: 7 / 2 would be 3. With the
            // factor in between, evaluated from left to right, 7 * 1.0 / 2 is 3.5.
            n = sdRaw(pg() ? QStringLiteral("* CAST(1 AS double precision) /") : QStringLiteral("* 1.0 /"));
        } else if (n.tok.kind == SdTok::Qualifier) {
            const QString path = SqlDialect::qualifierPath(n.tok.text);
            cacheable = false;
            // The resolver's answer is printed as it is, in front of the dot and the table name,
            // so it has to be valid SQL already. No resolver and an empty answer both end in the
            // error below.
            const QString resolved = qualifiers_ ? qualifiers_(path) : QString();
            if (resolved.isEmpty()) {
                error = QStringLiteral("Dış veritabanına ulaşılamadı: %1").arg(path);
                return false;
            }
            n = sdRaw(resolved);
        }
    }

    // TOP first: its count must not be taken into a concatenation after it.
    rewriteTop(list);
    rewriteConcat(list);
    // The & must be joined by now, as sdOperandEnd() takes a single operand: in x LIKE a & '%' the
    // right side is then one concat or jet_cat call.
    rewriteLike(list);
    rewriteOrderNulls(list);

    // SELECT … INTO target FROM … → CREATE TABLE target AS SELECT … FROM …
    if (topLevel && !list.empty() && sdIsWord(list[0], "SELECT")) {
        // INTO stands between the items and FROM, so the search can stop at the first FROM or
        // UNION.
        for (size_t i = 1; i + 1 < list.size(); ++i) {
            if (sdIsWord(list[i], "FROM") || sdIsWord(list[i], "UNION"))
                break;
            if (sdIsWord(list[i], "INTO")) {
                // The target may be several nodes, for instance a resolved database, a dot and a
                // table. It is copied before the erase and put in front; having lost its INTO, it
                // is no longer collected as a table that columns are looked up in.
                size_t e = sdOperandEnd(list, i + 1);
                std::vector<SdNode> target(list.begin() + i + 1, list.begin() + e + 1);
                list.erase(list.begin() + i, list.begin() + e + 1);
                std::vector<SdNode> head{sdRaw(QStringLiteral("CREATE TABLE"))};
                head.insert(head.end(), target.begin(), target.end());
                head.push_back(sdRaw(QStringLiteral("AS")));
                list.insert(list.begin(), head.begin(), head.end());
                break;
            }
        }
    }
    return true;
}

// Tables named after FROM, JOIN, INTO and UPDATE on this level (and inside
// a parenthesised join), each with the alias that follows it.
void SdRewriter::collectScope(const std::vector<SdNode> &list, Scope &out)
{
    for (size_t i = 0; i < list.size(); ++i) {
        // Only FROM may be followed by a comma list. After UPDATE, JOIN or INTO a comma belongs to
        // something else, for example to the assignments. The parts of a UNION are on one level
        // and so share one scope.
        const QString w = sdUpper(list[i]);
        if (w == QLatin1String("FROM") || w == QLatin1String("JOIN") || w == QLatin1String("INTO") ||
            w == QLatin1String("UPDATE"))
            collectTables(list, i + 1, w == QLatin1String("FROM"), out);
    }
}

// "T [AS] a, U b, ( V LEFT JOIN W ON … )" from index `k`.
void SdRewriter::collectTables(const std::vector<SdNode> &list, size_t k, bool commas, Scope &out)
{
    // Keywords are refused, so SET, WHERE or LEFT behind a table is not taken for its alias.
    auto isName = [&](size_t j) {
        return j < list.size() && !list[j].group &&
               (list[j].tok.kind == SdTok::Name ||
                (list[j].tok.kind == SdTok::Word && !sdKeywords().contains(list[j].tok.text.toUpper())));
    };
    auto isDot = [&](size_t j) { return j < list.size() && !list[j].group && list[j].tok.kind == SdTok::Dot; };
    while (k < list.size()) {
        ScopeTable t;
        if (list[k].group) {
            const std::vector<SdNode> &kids = list[k].kids;
            // A parenthesised join contributes its tables to this same level: the first one has no
            // JOIN word before it and is read directly, the others are found by collectScope().
            if (!kids.empty() && !sdIsWord(kids[0], "SELECT")) {
                collectTables(kids, 0, true, out);  // the join's first table
                collectScope(kids, out);
            } else if (!kids.empty()) {
                t.derived = &kids;  // its columns are those of its own SELECT
            }
            ++k;
        } else if (isDot(k + 1)) {
            k += 2;  // another file's table: its columns are not known here
            if (!isName(k) && !(k < list.size() && list[k].tok.kind == SdTok::Name))
                break;
            t.otherFile = true;
            ++k;
        } else if (isName(k)) {
            t.table = list[k].tok.text;
            ++k;
        } else {
            break;
        }
        if (k < list.size() && sdIsWord(list[k], "AS"))
            ++k;
        if (isName(k)) {
            // Stored folded, because columnSpelling() compares it with the folded qualifier.
            t.alias = qx::foldTr(list[k].tok.text);
            ++k;
        }
        // A parenthesised join without an alias leaves `t` empty, since its tables have been added
        // already.
        if (!t.table.isEmpty() || !t.alias.isEmpty() || t.derived || t.otherFile)
            out.push_back(t);
        if (!commas || k >= list.size() || !sdIsComma(list[k]))
            break;
        ++k;
    }
}

// The spelling of the name token at `i`: a qualified column through its
// table or alias, a plain one through the tables in scope.
QString SdRewriter::nameText(const std::vector<SdNode> &list, size_t i) const
{
    const QString &name = list[i].tok.text;
    const bool afterDot = i >= 2 && !list[i - 1].group && list[i - 1].tok.kind == SdTok::Dot && !list[i - 2].group &&
                          (list[i - 2].tok.kind == SdTok::Name || list[i - 2].tok.kind == SdTok::Word);
    const bool beforeDot = i + 1 < list.size() && !list[i + 1].group && list[i + 1].tok.kind == SdTok::Dot;
    // A name before a dot is a table or an alias, and one that the resolver knows as a table is
    // spelled as that table; both go straight to canonical().
    if (!beforeDot && names_ && names_(name, QString()).isEmpty()) {
        const QString col = columnSpelling(name, afterDot ? list[i - 2].tok.text : QString());
        if (!col.isEmpty())
            return col;
    }
    return canonical(name);
}

QString SdRewriter::render(const std::vector<SdNode> &list) const
{
    // The tables have to be known before the first item is printed, although FROM comes after it.
    // The scope stays on the stack while nested groups are rendered, so subqueries can also
    // resolve names of the levels around them.
    Scope scope;
    collectScope(list, scope);
    scopes_.push_back(std::move(scope));
    struct Pop
    {
        std::vector<Scope> &s;
        ~Pop() { s.pop_back(); }
    } pop{scopes_};
    QString out;
    // Puts one blank between two pieces, except after "(" or "." and where `glueLeft` asks for
    // none.
    auto append = [&](const QString &piece, bool glueLeft) {
        if (!out.isEmpty() && !glueLeft && !out.endsWith(QLatin1Char('(')) && !out.endsWith(QLatin1Char('.')))
            out += QLatin1Char(' ');
        out += piece;
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const SdNode &n = list[i];
        if (n.group) {
            // A parenthesis is attached to a function name, as in sum("a"). After a keyword such
            // as IN or an operator it keeps its blank.
            const bool call = i > 0 && !list[i - 1].group &&
                              ((list[i - 1].tok.kind == SdTok::Raw && !list[i - 1].tok.text.isEmpty() &&
                                list[i - 1].tok.text.back().isLetter()) ||
                               (list[i - 1].tok.kind == SdTok::Word && !sdKeywords().contains(list[i - 1].tok.text.toUpper())));
            // Such a group brings its own opening and closing bracket in its Raw pieces, so a
            // second pair must not be added.
            const bool castForm = !n.kids.empty() && !n.kids.front().group && n.kids.front().tok.kind == SdTok::Raw &&
                                  n.kids.front().tok.text == QLatin1String("CAST(");
            if (castForm)
                append(render(n.kids), false);
            else
                append(QLatin1Char('(') + render(n.kids) + QLatin1Char(')'), call);
            continue;
        }
        const SdTok &t = n.tok;
        switch (t.kind) {
        case SdTok::Name:
            append(SqlDialect::quoteName(nameText(list, i)), false);
            break;
        case SdTok::Word: {
            const QString up = t.text.toUpper();
            const bool afterDot = i > 0 && !list[i - 1].group && list[i - 1].tok.kind == SdTok::Dot;
            const bool beforeGroup = i + 1 < list.size() && list[i + 1].group;
            // After a dot even a keyword is a column: in t.Order the second word is quoted, while
            // a free ORDER is printed as it is.
            if (!afterDot && sdKeywords().contains(up)) {
                append(t.text, false);
            } else if (!afterDot && beforeGroup && sdPassFunctions().contains(up)) {
                append(t.text, false);
            } else {
                // PostgreSQL folds unquoted names to lower case and compares quoted ones exactly,
                // so the text that gets quoted must have the stored spelling, which nameText()
                // looks up.
                append(SqlDialect::quoteName(nameText(list, i)), false);
            }
            break;
        }
        case SdTok::Comma:
            append(QStringLiteral(","), true);
            break;
        case SdTok::Dot:
            append(QStringLiteral("."), true);
            break;
        case SdTok::Raw:
            if (t.text == QLatin1String(","))
                append(t.text, true);
            else if (!t.text.isEmpty())
                append(t.text, false);
            break;
        default:
            append(t.text, false);
            break;
        }
    }
    return out;
}

// Reads the flat tokens, so it finds aliases at all depths, and has to run before render(). It
// lets "AS Total ... ORDER BY total" print "Total" in both places. When two aliases fold to the
// same key, the later one is kept.
void sdCollectAliases(const std::vector<SdTok> &toks, QHash<QString, QString> &aliases)
{
    for (size_t i = 0; i + 1 < toks.size(); ++i) {
        if (toks[i].kind == SdTok::Word && toks[i].text.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0 &&
            (toks[i + 1].kind == SdTok::Name ||
             (toks[i + 1].kind == SdTok::Word && !sdKeywords().contains(toks[i + 1].text.toUpper()))))
            aliases.insert(qx::foldTr(toks[i + 1].text), toks[i + 1].text);
    }
}

// DROP and the other commands take the normal path. VIEW is looked for up to the fourth token,
// which covers CREATE OR REPLACE VIEW.
bool sdIsDdl(const std::vector<SdTok> &toks)
{
    if (toks.empty() || toks[0].kind != SdTok::Word)
        return false;
    const QString w = toks[0].text.toUpper();
    if (w == QLatin1String("ALTER"))
        return true;
    if (w != QLatin1String("CREATE"))
        return false;
    // CREATE VIEW … AS SELECT is rewritten like a query
    for (size_t i = 1; i < toks.size() && i < 4; ++i)
        if (toks[i].kind == SdTok::Word && toks[i].text.compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

}  // namespace

std::vector<SqlToken> SqlDialect::tokens(const QString &sql, QString *error)
{
    // sdTokenise() writes to its error pointer without a test, so a caller who passes null gets
    // this throwaway string.
    QString local;
    return sdTokenise(sql, error ? error : &local);
}

QString SqlDialect::prepare(const QString &sql)
{
    // Trims after each semicolon removed, so endings such as "; ;" disappear as well. What remains
    // inside is refused by the tokeniser.
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    // " ·" marks where the grid puts its filter; it stands before ORDER or
    // GROUP of each UNION part and is removed there (as a blank).
    // Texts in quotes keep their characters.
    static const QChar dot(0x00B7);
    if (!s.contains(dot))
        return s;
    QString out;
    out.reserve(s.size());
    // Null outside quotes, otherwise the character that closes the current one. A doubled quote
    // closes and reopens at once, which leaves the state right.
    QChar quote;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quote.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            else if (c == QLatin1Char('[') )
                quote = QLatin1Char(']');
            else if (c == QLatin1Char(' ') && i + 1 < s.size() && s[i + 1] == dot) {
                // Only a blank directly followed by the mark is handled: the blank is kept and the
                // mark skipped. A mark without a blank before it stays in the text.
                out += QLatin1Char(' ');
                ++i;
                continue;
            }
        } else if (c == quote) {
            quote = QChar();
        }
        out += c;
    }
    return out;
}

// Each stage that can fail, tokenising, nesting and rewriting, returns at once with `ok` false and
// its message in `error`, and `sql` is then not filled.
SqlDialect::Result SqlDialect::rewrite(const QString &sqlIn, DbEngine engine, const QualifierResolver &qualifiers,
                                       const NameResolver &names)
{
    Result r;
    const QString sql = prepare(sqlIn);
    QString err;
    std::vector<SdTok> toks = sdTokenise(sql, &err);
    if (!err.isEmpty()) {
        r.ok = false;
        r.error = err;
        return r;
    }
    SdRewriter rw(engine, qualifiers, names);
    if (sdIsDdl(toks)) {
        // Data definition passes through, names quoted; types are the caller's.
        QString out;
        for (const SdTok &t : toks) {
            QString piece;
            // Only bracketed or quoted names are resolved and quoted here. Bare words may be
            // types, so they stay as written: CREATE TABLE [T] ([A] INTEGER) gives CREATE TABLE
            // "T" ("A" INTEGER) when no other spelling of the names is known.
            if (t.kind == SdTok::Name)
                piece = quoteName(rw.canonical(t.text));
            else
                piece = t.text;
            if (!out.isEmpty() && t.kind != SdTok::Comma && t.kind != SdTok::RParen && t.kind != SdTok::Dot &&
                !out.endsWith(QLatin1Char('(')) && !out.endsWith(QLatin1Char('.')))
                out += QLatin1Char(' ');
            out += piece;
        }
        r.sql = out;
        return r;
    }
    sdCollectAliases(toks, rw.aliases);
    std::vector<SdNode> tree;
    size_t pos = 0;
    if (!sdBuildTree(toks, pos, tree, 0, &err)) {
        r.ok = false;
        r.error = err;
        return r;
    }
    if (!rw.rewriteList(tree, false, true)) {
        r.ok = false;
        r.error = rw.error;
        return r;
    }
    r.sql = rw.render(tree);
    r.cacheable = rw.cacheable;
    return r;
}

// Expects the bare name without quotes: a"b becomes "a""b". Giving it a name that is already
// quoted would quote it twice.
QString SqlDialect::quoteName(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Expects the raw value: it's becomes 'it''s'.
QString SqlDialect::quoteText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Takes the qualifier with or without brackets: "[;database=x.mdb;]" gives x.mdb. The key may be
// in any case, and only the first "=" splits, so the path itself may contain one. Without a
// database part the result is empty.
QString SqlDialect::qualifierPath(const QString &qualifier)
{
    QString q = qualifier;
    if (q.startsWith(QLatin1Char('[')))
        q = q.mid(1);
    if (q.endsWith(QLatin1Char(']')))
        q.chop(1);
    const QStringList parts = q.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &p : parts) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq > 0 && p.left(eq).trimmed().compare(QLatin1String("database"), Qt::CaseInsensitive) == 0)
            return p.mid(eq + 1).trimmed();
    }
    return QString();
}

// The counterpart of qualifierPath(). The path must contain neither ";" nor "]", because reading
// it back stops at these.
QString SqlDialect::qualifierFor(const QString &path)
{
    return QStringLiteral("[;database=") + path + QStringLiteral(";]");
}

// Works on the flat tokens, so tables of subqueries are listed as well, in the order they appear,
// with repeats and as spelled in the text. SQL that cannot be tokenised gives an empty list.
QStringList SqlDialect::fromTables(const QString &sql)
{
    QString err;
    const std::vector<SdTok> toks = sdTokenise(prepare(sql), &err);
    QStringList out;
    for (size_t i = 0; i + 1 < toks.size(); ++i) {
        if (toks[i].kind != SdTok::Word)
            continue;
        const QString w = toks[i].text.toUpper();
        if (w != QLatin1String("FROM") && w != QLatin1String("JOIN") && w != QLatin1String("UPDATE") &&
            w != QLatin1String("INTO"))
            continue;
        size_t j = i + 1;
        // Steps over the reference to another database and the dot behind it to reach the table
        // name.
        if (toks[j].kind == SdTok::Qualifier && j + 2 < toks.size())
            j += 2;
        if (toks[j].kind == SdTok::Name || (toks[j].kind == SdTok::Word && !sdKeywords().contains(toks[j].text.toUpper()))) {
            out << toks[j].text;
            // comma joins: FROM a, b
            size_t k = j + 1;
            // For FROM a x, b y WHERE the alias x is stepped over, the comma brings in b, y is
            // stepped over and WHERE ends the list. A parenthesis ends it too, which keeps the
            // column list of INSERT INTO T (a, b) out.
            while (k < toks.size()) {
                if (toks[k].kind == SdTok::Comma && k + 1 < toks.size() &&
                    (toks[k + 1].kind == SdTok::Name || toks[k + 1].kind == SdTok::Word)) {
                    out << toks[k + 1].text;
                    k += 2;
                    continue;
                }
                if (toks[k].kind == SdTok::Word && sdKeywords().contains(toks[k].text.toUpper()) &&
                    toks[k].text.compare(QLatin1String("AS"), Qt::CaseInsensitive) != 0)
                    break;
                if (toks[k].kind == SdTok::LParen || toks[k].kind == SdTok::RParen)
                    break;
                ++k;
            }
        }
    }
    return out;
}

bool SqlDialect::isTableName(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The first "]" must also be the last character; otherwise the text holds more than one
    // bracketed name, as in "[a] x [b]". Inside one pair of brackets blanks are allowed.
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')) && t.indexOf(QLatin1Char(']')) == t.size() - 1)
        return true;
    // Without brackets a blank rules the text out, so "SELECT 1" fails here, and the verb list
    // below is needed only for a command word standing alone, such as VACUUM.
    for (QChar c : t)
        if (!sdIsWordChar(c) && c != QLatin1Char('(') && c != QLatin1Char(')'))
            return false;
    static const QSet<QString> verbs = {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER", "WITH", "PRAGMA", "VACUUM"};
    return !verbs.contains(t.toUpper());
}

}  // namespace qx
