/*
 * Carries out the schema repair's steps on one data-layer connection, for SQLite and PostgreSQL
 * alike. A snapshot reads tables, columns, indexes and views under names folded by qx::foldTr, so
 * lookups in it need folded names too. The create and add methods then change the database: tables
 * and columns through the layer's DDL functions, indexes as engine SQL, view bodies and row
 * statements through the connection's dialect rewriting. Creating a view also records its digest,
 * which the next snapshot hands back beside the view's name.
 */
#include "common/data/broker/DbSchemaTarget.h"

#include "common/data/DbSchema.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/helpers/QxCore.h"

namespace {

// Names are joined into the DDL text, where they cannot be bound as parameters, so they are quoted
// first.
QString stq(const QString &name) { return qx::SqlDialect::quoteName(name); }

// Master defaults are layer literals; booleans are stored as -1/0.
QString stDefault(const MasterField &f)
{
    // Case and outer blanks do not matter: " true " gives "-1" and "FALSE" gives "0". Other text
    // passes on trimmed, with its quotes still on for columnInfo to take apart.
    const QString d = f.dbDefault.trimmed();
    if (d.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("-1");
    if (d.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return d;
}

}  // namespace

DbSchemaTarget::DbSchemaTarget(qx::DbConnectionPtr target, qx::DbConnectionPtr common)
    : cn_(std::move(target)), common_(std::move(common))
{
}

qx::DbColumnInfo DbSchemaTarget::columnInfo(const MasterField &f)
{
    qx::DbColumnInfo c;
    // Two master codes are spelled out for the parser; the rest go to it as they stand. A size of
    // zero or less is passed as an empty string, that is, as no size.
    const QString code = f.type == QLatin1String("SNG") ? QStringLiteral("SINGLE")
        : f.type == QLatin1String("CUR")                ? QStringLiteral("CURRENCY")
                                                        : f.type;
    // An unknown type code keeps the column as text, as the master schema's reader allowed it.
    (void)qx::parseColumnType(code, f.size > 0 ? QString::number(f.size) : QString(), &c);
    c.name = f.name;
    // A COUNTER field becomes the primary key even when the master does not flag it as a key.
    c.primaryKey = f.key || f.type == QLatin1String("COUNTER");
    c.autoIncrement = f.type == QLatin1String("COUNTER");
    if (!f.dbDefault.isEmpty()) {
        const QString d = stDefault(f);
        // Numbers are tried first, then quoted text: "True" has become "-1" and is stored as the
        // number -1, while 'it''s' loses its outer quotes and is stored as it's. Text that is
        // neither, such as a function call, sets no default. The size test keeps a single quote
        // character, which both starts and ends with a quote, from counting as quoted text.
        bool ok = false;
        const double v = d.toDouble(&ok);
        if (ok)
            c.defaultValue = v;
        else if (d.startsWith(u'\'') && d.endsWith(u'\'') && d.size() >= 2)
            c.defaultValue = d.mid(1, d.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    }
    return c;
}

// For SQL already in the engine's own dialect, as it is not rewritten here. *error is written only
// on failure and may be null.
bool DbSchemaTarget::run(const QString &sql, QString *error)
{
    qx::DbStatus st;
    if (cn_->execEngine(sql, {}, &st))
        return true;
    if (error)
        *error = st.message;
    return false;
}

// Adds to *out without clearing it. A failed read of the columns or the indexes fails the
// snapshot; the view and digest reads only add what they can get.
bool DbSchemaTarget::snapshot(SchemaSnapshot *out, QString *error)
{
    if (!cn_ || !cn_->isOpen()) {
        if (error)
            *error = QStringLiteral("no connection");
        return false;
    }
    const bool pg = cn_->engine() == qx::DbEngine::Postgres;
    qx::DbStatus st;
    QSqlQuery q;
    // One statement for every table and column: the no-op repair at module
    // start must stay cheap.
    // On the server the catalogue tables, not information_schema: the views
    // of information_schema cost a hundred milliseconds and more.
    const QString cols = pg
        ? QStringLiteral("SELECT c.relname, a.attname FROM pg_catalog.pg_class c "
                         "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                         "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                         "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')")
        : QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                         "WHERE m.type = 'table'");
    if (!cn_->execEngine(cols, {}, &st, qx::ErrorPolicy::Report, &q)) {
        if (error)
            *error = st.message;
        return false;
    }
    while (q.next())
        out->columns[qx::foldTr(q.value(0).toString())].insert(qx::foldTr(q.value(1).toString()));
    // Tables without columns do not exist on SQLite; on PostgreSQL a table
    // may have none, list the tables too.
    if (pg) {
        // Indexing the map is enough to enter a table with an empty column set; a table already
        // entered keeps its columns.
        QSqlQuery t;
        if (cn_->execEngine(QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c "
                                           "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                           "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')"),
                            {}, &st, qx::ErrorPolicy::Report, &t)) {
            while (t.next())
                out->columns[qx::foldTr(t.value(0).toString())];
        }
    }
    QSqlQuery ix;
    const QString ixSql = pg ? QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c "
                                              "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                              "WHERE n.nspname = current_schema() AND c.relkind = 'i'")
                             : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'");
    if (!cn_->execEngine(ixSql, {}, &st, qx::ErrorPolicy::Report, &ix)) {
        if (error)
            *error = st.message;
        return false;
    }
    while (ix.next())
        out->indexes.insert(qx::foldTr(ix.value(0).toString()));
    QSqlQuery vw;
    // Materialized views ('m') count as views on the server. Each view is entered with an empty
    // digest, which stays empty unless a recorded one is found below.
    const QString vwSql = pg ? QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c "
                                              "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                              "WHERE n.nspname = current_schema() AND c.relkind IN ('v', 'm')")
                             : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'");
    if (cn_->execEngine(vwSql, {}, &st, qx::ErrorPolicy::Report, &vw)) {
        while (vw.next())
            out->views.insert(qx::foldTr(vw.value(0).toString()), QString());
    }
    // The test looks in the columns read above, so it must come after them. A recorded digest
    // counts only for a view that still exists: when the view is gone but its row remains, the row
    // is passed over and the view stays absent from the snapshot.
    if (out->hasTable(QStringLiteral("dal_views"))) {
        QSqlQuery dv;
        if (cn_->execEngine(QStringLiteral("SELECT \"name\", \"digest\" FROM \"dal_views\""), {}, &st,
                            qx::ErrorPolicy::Report, &dv)) {
            while (dv.next()) {
                const QString key = qx::foldTr(dv.value(0).toString());
                if (out->views.contains(key))
                    out->views[key] = dv.value(1).toString();
            }
        }
    }
    return true;
}

bool DbSchemaTarget::createTable(const MasterTable &t, QString *error)
{
    std::vector<qx::DbColumnInfo> cols;
    for (const MasterField &f : t.fields)
        cols.push_back(columnInfo(f));
    qx::DbStatus st;
    if (!qx::createTable(cn_, t.name, cols, &st)) {
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

bool DbSchemaTarget::addField(const QString &table, const MasterField &f, QString *error)
{
    qx::DbStatus st;
    if (!qx::addColumn(cn_, table, columnInfo(f), &st)) {
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

bool DbSchemaTarget::createIndex(const QString &table, const MasterIndex &ix, QString *error)
{
    // Each field is quoted by itself before joining, so the commas stay separators. The fields
    // keep the master's order, which matters for an index over several columns.
    QStringList f;
    for (const QString &n : ix.fields)
        f.append(stq(n));
    return run(QStringLiteral("CREATE ") + (ix.unique ? QStringLiteral("UNIQUE ") : QString())
                   + QStringLiteral("INDEX ") + stq(ix.name) + QStringLiteral(" ON ") + stq(table) + QStringLiteral(" (")
                   + f.join(QStringLiteral(", ")) + u')',
               error);
}

// The table is not needed, as both engines find an index by its own name. An index that is already
// gone counts as success.
bool DbSchemaTarget::dropIndex(const QString &, const QString &index, QString *error)
{
    return run(QStringLiteral("DROP INDEX IF EXISTS ") + stq(index), error);
}

bool DbSchemaTarget::createView(const MasterView &v, const QString &digest, QString *error)
{
    // The old view is dropped first, since a plain CREATE VIEW fails on an existing name.
    // PostgreSQL refuses to drop a view that others depend on unless told CASCADE, which drops
    // those as well; a view must therefore be created after the views it reads.
    const bool pg = cn_->engine() == qx::DbEngine::Postgres;
    if (!run(QStringLiteral("DROP VIEW IF EXISTS ") + stq(v.name) + (pg ? QStringLiteral(" CASCADE") : QString()), error))
        return false;
    // The view's SQL is layer dialect: the connection rewrites it.
    qx::DbStatus st;
    if (!cn_->exec(QStringLiteral("CREATE VIEW ") + stq(v.name) + QStringLiteral(" AS ") + v.sql, {}, &st)) {
        if (error)
            *error = st.message;
        return false;
    }
    // The view, and the record table below, are made by plain SQL and not through qx::createTable,
    // so the connection is told of each change.
    cn_->schemaChanged();
    if (!cn_->tableExists(QStringLiteral("dal_views"))) {
        const QString text = pg ? QStringLiteral("text") : QStringLiteral("TEXT");
        if (!run(QStringLiteral("CREATE TABLE \"dal_views\" (\"name\" %1 PRIMARY KEY, \"digest\" %1)").arg(text), error))
            return false;
        cn_->schemaChanged();
    }
    // Delete and insert together replace an earlier record. This comes after the view was made, so
    // a view whose creation failed gets no new digest.
    if (!cn_->execEngine(QStringLiteral("DELETE FROM \"dal_views\" WHERE \"name\" = ?"), {v.name}, &st)
        || !cn_->execEngine(QStringLiteral("INSERT INTO \"dal_views\" (\"name\", \"digest\") VALUES (?, ?)"),
                            {v.name, digest}, &st)) {
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

bool DbSchemaTarget::begin() { return cn_->begin(); }
bool DbSchemaTarget::commit() { return cn_->commit(); }
void DbSchemaTarget::rollback()
{
    // Tables, columns and views made since begin() are gone again, so what the connection knows of
    // the schema has to be refreshed after the rollback, not before.
    cn_->rollback();
    cn_->schemaChanged();
}

QString DbSchemaTarget::version() { return mdlDBVersion::versionOf(cn_); }
bool DbSchemaTarget::setVersion(const QString &version) { return mdlDBVersion::writeVersion(cn_, version); }

bool DbSchemaTarget::fillRows(const MasterTable &t, QString *error)
{
    qx::DbStatus st;
    // The counter is seeded once, at the first COUNTER field, because the call names the table and
    // not the field. When the insert has failed the seeding is skipped, and st still holds the
    // insert's message.
    bool ok = cn_->exec(t.fillSql, {}, &st);
    // Rows that bring their own counter values: the counter goes on after them.
    for (const MasterField &f : t.fields)
        if (ok && f.type == QLatin1String("COUNTER")) {
            ok = cn_->seedCounter(t.name, 1, &st);
            break;
        }
    if (!ok && error)
        *error = st.message;
    return ok;
}

bool DbSchemaTarget::copyRows(const MasterTable &t, QString *error)
{
    // The replacer runs first, so it can still put a real qualifier in place of "{newdb}"; only
    // what it leaves is removed. Without a replacer, "INSERT INTO {newdb}.T SELECT * FROM
    // {olddb}.T" becomes "INSERT INTO T SELECT * FROM {olddb}.T" and is refused below, before
    // anything is written.
    QString sql = replace_ ? replace_(t.copySql) : t.copySql;
    // Without a new-database qualifier the statement writes into the target itself.
    sql.replace(QLatin1String("{newdb}."), QString());
    if (sql.contains(QLatin1String("{olddb}")) || sql.contains(QLatin1String("{newdb}"))) {
        if (error)
            *error = QStringLiteral("copy statement needs the previous database");
        return false;
    }
    qx::DbStatus st;
    if (!cn_->exec(sql, {}, &st)) {
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}
