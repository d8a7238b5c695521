#pragma once
// One SQL text in, each engine's form out. The program writes its SQL in the
// Jet-flavoured layer dialect (bracketed names, TOP, IIf, &, True/False,
// #dates#, Jet functions, external-file qualifiers); this class tokenises and
// rewrites it for SQLite or PostgreSQL. Rewriting is pure: caching and the
// resolution of names and file qualifiers are supplied by the connection.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <vector>

namespace qx {

enum class DbEngine { Sqlite = 0, Postgres = 1 };

// One token of the layer dialect.
struct SqlToken
{
    enum Kind { Word, Name, Text, Number, Date, Qualifier, Param, Op, LParen, RParen, Comma, Dot, Raw };
    Kind kind = Raw;
    QString text;  // Name: the bare name; Text: with quotes; others: as written
};

class SqlDialect
{
public:
    // Turns "[;database=<path>]" into the engine's name for that database
    // ("a2" for an attached SQLite file, the schema on PostgreSQL), already
    // quoted. An empty result means the file cannot be reached.
    using QualifierResolver = std::function<QString(const QString &path)>;
    // Canonical spelling of a name (case variants of one name are one name);
    // an empty result when the name is not known. `table` empty: `name` as a
    // table or view; `table` a table: `name` as a column of that table;
    // `table` "*": `name` as a column of any table.
    using NameResolver = std::function<QString(const QString &name, const QString &table)>;

    struct Result
    {
        bool ok = true;
        QString sql;
        QString error;          // Turkish text naming the construct
        bool cacheable = true;  // false when the text carried a qualifier or "now"
    };

    // The preparation every statement passes first: a trailing ";" dropped and
    // the grid filter marker " ·" before ORDER/GROUP of each UNION part removed.
    static QString prepare(const QString &sql);

    // The tokens of a layer-dialect text; empty with `error` set when a
    // literal, name or bracket is left open or the text holds two statements.
    static std::vector<SqlToken> tokens(const QString &sql, QString *error = nullptr);

    static Result rewrite(const QString &sql, DbEngine engine,
                          const QualifierResolver &qualifiers = {},
                          const NameResolver &names = {});

    // Identifier quoting of the engine (always double quotes, doubled inside).
    static QString quoteName(const QString &name);
    // A text as an SQL literal, single quotes doubled.
    static QString quoteText(const QString &text);
    // The path inside an external qualifier "[;pwd=..;database=<path>;]".
    static QString qualifierPath(const QString &qualifier);
    // The qualifier text for a database path (never with a password).
    static QString qualifierFor(const QString &path);
    // The tables a statement reads directly after FROM / JOIN / UPDATE / INTO
    // (unquoted, as written); used to decide updatability of a record set.
    static QStringList fromTables(const QString &sql);
    // True when the text is a bare table name rather than a statement.
    [[nodiscard]] static bool isTableName(const QString &text);
};

}  // namespace qx
