/*
 * Builds joined views that accept UPDATE, and later tells from the database whether a view is one
 * of them. Creation resolves names against the base tables, composes the view and trigger SQL as
 * text, then runs it in one transaction and stores the key in dal_views. Reading back needs both
 * the update trigger and the dal_views row, so the trigger name and the newline-separated key text
 * must be formed the same way on both sides. The select list reader at the end stands apart: it
 * works on tokens alone and uses no connection.
 */
#include "common/data/DbViews.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>

namespace qx {

namespace {

// The update trigger of a view (and on PostgreSQL its function) carry this
// name; the schema knowledge looks for it to call a view writable.
const QString dvTriggerPrefix = QStringLiteral("dal_vu_");

// Creation, dropping and reading back each derive the name here, so a change of the rule would
// orphan the triggers already in a database.
QString dvTriggerName(const QString &view)
{
    // The limit counts UTF-8 bytes, not characters: the prefix takes 7, so view names up to 56
    // bytes stay readable. A hashed name is 7 + 32 = 39 bytes.
    const QString name = dvTriggerPrefix + view;
    if (name.toUtf8().size() <= 63)
        return name;
    // PostgreSQL cuts names at 63 bytes; a long view name gets a hashed one.
    return dvTriggerPrefix + QString::fromLatin1(QCryptographicHash::hash(view.toUtf8(), QCryptographicHash::Sha1).toHex().left(32));
}

bool dvFail(DbStatus *status, int code, const QString &message)
{
    if (status)
        *status = DbStatus::error(code, message);
    return false;
}

bool dvIsText(const QString &logicalType)
{
    return logicalType == QLatin1String("TXT") || logicalType == QLatin1String("MEMO");
}

struct DvColumn
{
    // Index into the caller's parts and the resolved tables; part 0 is the one that supplies the
    // key columns.
    int part = 0;
    DbColumnInfo info;  // canonical name, logical type and size of the base column
};

// "NEW.x differs from OLD.x", exactly: texts compared byte for byte, so that
// a change of letter case is not lost to the case-insensitive collation.
QString dvChanged(DbEngine engine, const DbColumnInfo &c)
{
    // IS NOT and IS DISTINCT FROM treat NULL as a value, so a change from NULL to 5 counts; with
    // <> the comparison would give NULL and the change would be missed.
    const QString n = SqlDialect::quoteName(c.name);
    if (engine == DbEngine::Sqlite)
        return QStringLiteral("NEW.%1 IS NOT OLD.%1 COLLATE BINARY").arg(n);
    // PostgreSQL refuses COLLATE on a type without collations, so only text columns get it; in
    // SQLite the clause has no effect on numbers and can stand on every column.
    if (dvIsText(c.logicalType))
        return QStringLiteral("NEW.%1 COLLATE \"C\" IS DISTINCT FROM OLD.%1 COLLATE \"C\"").arg(n);
    return QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1").arg(n);
}

bool dvEnsureCatalogue(const DbConnectionPtr &cn, DbStatus *status)
{
    const QString sql = cn->engine() == DbEngine::Sqlite
        ? QStringLiteral("CREATE TABLE IF NOT EXISTS dal_views (name TEXT NOT NULL COLLATE TR_CI PRIMARY KEY, keycols TEXT NOT NULL)")
        : QStringLiteral("CREATE TABLE IF NOT EXISTS dal_views (name text COLLATE dal.tr_ci PRIMARY KEY, keycols text NOT NULL)");
    return cn->execEngine(sql, {}, status);
}

bool dvHasCatalogue(DbConnection &cn)
{
    QSqlQuery q(cn.database());
    q.setForwardOnly(true);
    const QString sql = cn.engine() == DbEngine::Sqlite
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'dal_views'")
        : QStringLiteral("SELECT to_regclass('dal_views') IS NOT NULL");
    // One test serves both engines: SQLite yields the literal 1 or no row, PostgreSQL a boolean
    // that converts to 1 or 0.
    return q.exec(sql) && q.next() && q.value(0).toInt() == 1;
}

}  // namespace

// A name the connection doesn't know counts as success, so callers can drop before creating
// without asking first. The dal_views row is left in place; readViewWriting looks for the trigger
// before it reads that row.
bool dropViewOrTable(const DbConnectionPtr &cn, const QString &name, DbStatus *status)
{
    if (!cn || !cn->isOpen())
        return dvFail(status, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    const DbTableInfo *info = cn->tableInfo(name);
    if (!info)
        return true;
    const QString canonical = info->name;
    const bool isView = info->isView;
    const bool pg = cn->engine() == DbEngine::Postgres;
    // A view's triggers go with it; on PostgreSQL so do views built on it.
    const QString drop = QStringLiteral("DROP %1 %2%3")
                             .arg(isView ? QStringLiteral("VIEW") : QStringLiteral("TABLE"), SqlDialect::quoteName(canonical),
                                  pg ? QStringLiteral(" CASCADE") : QString());
    if (!cn->execEngine(drop, {}, status))
        return false;
    // Dropping the view removes its trigger, but the trigger function is an object of its own on
    // PostgreSQL and needs a separate DROP.
    if (pg && isView) {
        DbStatus ignored;
        // A trigger function left behind is harmless: the view that ran it is gone.
        (void)cn->execEngine(QStringLiteral("DROP FUNCTION IF EXISTS %1.%2()")
                           .arg(SqlDialect::quoteName(cn->schema()), SqlDialect::quoteName(dvTriggerName(canonical))),
                       {}, &ignored);
    }
    cn->forgetColumns(canonical);
    cn->schemaChanged();
    return true;
}

bool createWritableView(const DbConnectionPtr &cn, const QString &view, const std::vector<ViewPart> &parts,
                        const QStringList &keyIn, DbStatus *status)
{
    // With no status from the caller a local one takes its place, so the steps below can report
    // into st and the failure path can read it without null checks.
    DbStatus local;
    DbStatus &st = status ? *status : local;
    st = DbStatus();
    if (!cn || !cn->isOpen())
        return dvFail(&st, DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
    if (parts.empty() || keyIn.isEmpty() || view.trimmed().isEmpty())
        return dvFail(&st, DbFailed, QStringLiteral("'%1' görünümü için tablo ve anahtar alan gerekli").arg(view));
    const DbEngine engine = cn->engine();
    const bool pg = engine == DbEngine::Postgres;

    // Resolve every name against the tables, so that the view and its
    // triggers use the spelling the database has.
    std::vector<QString> tables;
    std::vector<DvColumn> columns;
    // Each part's own spelling of the key columns, in the order of keyIn; entry k of every part
    // therefore names the same key field, which the join and the trigger rely on.
    std::vector<std::vector<QString>> keyPerPart;
    QStringList key;
    QSet<QString> taken;
    for (size_t p = 0; p < parts.size(); ++p) {
        const DbTableInfo *info = cn->tableInfo(parts[p].table);
        if (!info || info->isView)
            return dvFail(&st, DbFailed, QStringLiteral("'%1' tablosu bulunamadı").arg(parts[p].table));
        tables.push_back(info->name);
        std::vector<QString> keyCols;
        for (const QString &k : keyIn) {
            const int ci = info->columnIndex(k);
            if (ci < 0)
                return dvFail(&st, DbFailed, QStringLiteral("'%1' tablosunda '%2' anahtar alanı yok").arg(info->name, k));
            keyCols.push_back(info->columns[size_t(ci)].name);
        }
        keyPerPart.push_back(keyCols);
        QStringList wanted = parts[p].columns;
        if (p == 0) {
            for (const QString &k : keyCols)
                key << k;
            // Key columns the caller left out are added, since the trigger needs OLD values of the
            // key from the view. Each is prepended, so K1 and K2 missing before X give the columns
            // K2, K1, X, while `key` keeps the order K1, K2.
            for (const QString &k : keyCols) {
                bool listed = false;
                for (const QString &w : wanted)
                    listed = listed || DbConnection::nameKey(w) == DbConnection::nameKey(k);
                if (!listed)
                    wanted.prepend(k);
            }
        }
        for (const QString &w : wanted) {
            const int ci = info->columnIndex(w);
            if (ci < 0)
                return dvFail(&st, DbFailed, QStringLiteral("'%1' tablosunda '%2' alanı yok").arg(info->name, w));
            const DbColumnInfo &c = info->columns[size_t(ci)];
            const QString nk = DbConnection::nameKey(c.name);
            // The first part to show a name owns it: a column of the same name in a later part is
            // neither selected nor updated by the trigger.
            if (taken.contains(nk))
                continue;  // the key of the later parts and any repeated name
            taken.insert(nk);
            columns.push_back(DvColumn{int(p), c});
        }
    }

    const QString qv = SqlDialect::quoteName(view);
    QStringList select;
    for (const DvColumn &c : columns)
        select << SqlDialect::quoteName(tables[size_t(c.part)]) + QLatin1Char('.') + SqlDialect::quoteName(c.info.name);
    QString from = SqlDialect::quoteName(tables[0]);
    // Every further table joins to the first, nested to the left: A, B, C become ((A INNER JOIN B
    // ON ...) INNER JOIN C ON ...). A single part skips the loop and gives a view over the bare
    // table.
    for (size_t p = 1; p < tables.size(); ++p) {
        QStringList on;
        for (size_t k = 0; k < keyPerPart[p].size(); ++k)
            on << QStringLiteral("%1.%2 = %3.%4")
                      .arg(SqlDialect::quoteName(tables[0]), SqlDialect::quoteName(keyPerPart[0][k]),
                           SqlDialect::quoteName(tables[p]), SqlDialect::quoteName(keyPerPart[p][k]));
        from = QLatin1Char('(') + from + QStringLiteral(" INNER JOIN ") + SqlDialect::quoteName(tables[p]) +
               QStringLiteral(" ON ") + on.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    const QString createView = QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3").arg(qv, select.join(QStringLiteral(", ")), from);

    // The trigger body: the key stays, each part's columns go to its table.
    const QString keyMessage = QStringLiteral("'%1' anahtar alanı '%2' görünümü üzerinden değiştirilemez")
                                   .arg(key.join(QStringLiteral(", ")), view);
    // The key columns were put among part 0's columns above, so the condition joined from this
    // list has at least one term.
    QStringList keyChanged;
    for (const DvColumn &c : columns)
        if (c.part == 0 && key.contains(c.info.name))
            keyChanged << dvChanged(engine, c.info);
    // On PostgreSQL the trigger body names its tables with their schema, so it doesn't depend on
    // the search path of the session that fires it. SQLite forbids qualified table names in a
    // trigger's UPDATE, hence the empty prefix.
    const QString schemaPrefix = pg ? SqlDialect::quoteName(cn->schema()) + QLatin1Char('.') : QString();
    QStringList body;
    // The key check goes first, ahead of any UPDATE. USING MESSAGE takes the text as an
    // expression, so a percent sign in a name isn't read as a RAISE placeholder. SQLite triggers
    // have no IF: the SELECT raises only when its WHERE lets a row through.
    if (pg)
        body << QStringLiteral("IF %1 THEN RAISE EXCEPTION USING MESSAGE = '%2'; END IF;")
                    .arg(keyChanged.join(QStringLiteral(" OR ")), QString(keyMessage).replace(QLatin1Char('\''), QLatin1String("''")));
    else
        body << QStringLiteral("SELECT RAISE(ABORT, %1) WHERE %2;").arg(SqlDialect::quoteText(keyMessage), keyChanged.join(QStringLiteral(" OR ")));
    for (size_t p = 0; p < tables.size(); ++p) {
        QStringList sets, changed;
        for (const DvColumn &c : columns) {
            if (c.part != int(p) || key.contains(c.info.name))
                continue;
            sets << QStringLiteral("%1 = NEW.%1").arg(SqlDialect::quoteName(c.info.name));
            changed << dvChanged(engine, c.info);
        }
        // A part that contributes nothing beyond the key would give an UPDATE with an empty SET
        // list, so it gets no statement.
        if (sets.isEmpty())
            continue;
        const QString qt = schemaPrefix + SqlDialect::quoteName(tables[p]);
        QStringList where;
        // The left side uses the part's own spelling, the right side that of part 0, the one the
        // view shows: with Id in the first table and ID in the second, the second is matched by ID
        // = OLD.Id. In the SQLite form below, the change test needs its parentheses because OR
        // binds more loosely than AND.
        for (size_t k = 0; k < keyPerPart[p].size(); ++k)
            where << QStringLiteral("%1.%2 = OLD.%3").arg(qt, SqlDialect::quoteName(keyPerPart[p][k]), SqlDialect::quoteName(key[int(k)]));
        // A part whose columns did not change is not written at all.
        if (pg)
            body << QStringLiteral("IF %1 THEN UPDATE %2 SET %3 WHERE %4; END IF;")
                        .arg(changed.join(QStringLiteral(" OR ")), qt, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
        else
            body << QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND (%4);")
                        .arg(qt, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")), changed.join(QStringLiteral(" OR ")));
    }
    const QString trig = SqlDialect::quoteName(dvTriggerName(view));
    QStringList ddl;
    if (pg) {
        // The function must exist before the trigger that names it, and OR REPLACE copes with one
        // left from an earlier view. RETURN NEW makes the server count the row as updated;
        // returning NULL would report it as untouched.
        const QString fn = schemaPrefix + trig;
        ddl << QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $dal$\nBEGIN\n%2\nRETURN NEW;\nEND\n$dal$")
                   .arg(fn, body.join(QLatin1Char('\n')))
            << QStringLiteral("CREATE TRIGGER %1 INSTEAD OF UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %3()").arg(trig, qv, fn);
    } else {
        ddl << QStringLiteral("CREATE TRIGGER %1 INSTEAD OF UPDATE ON %2 FOR EACH ROW BEGIN\n%3\nEND").arg(trig, qv, body.join(QLatin1Char('\n')));
    }

    if (!cn->begin(&st))
        return false;
    // Whatever already has this name is dropped, a table with its rows included. Both engines roll
    // back DDL, so a failure in a later step brings the old object back.
    bool ok = dropViewOrTable(cn, view, &st) && cn->execEngine(createView, {}, &st);
    for (int i = 0; ok && i < ddl.size(); ++i)
        ok = cn->execEngine(ddl[i], {}, &st);
    cn->schemaChanged();
    // The name is the primary key, so creating a view again replaces its stored key instead of
    // adding a row. Key columns K1 and K2 are stored as K1, a newline, K2, which readViewWriting
    // splits again.
    if (ok)
        ok = dvEnsureCatalogue(cn, &st) &&
             cn->execEngine(pg ? QStringLiteral("INSERT INTO dal_views (name, keycols) VALUES (?, ?) "
                                                "ON CONFLICT (name) DO UPDATE SET keycols = EXCLUDED.keycols")
                               : QStringLiteral("INSERT OR REPLACE INTO dal_views (name, keycols) VALUES (?, ?)"),
                            {view, key.join(QLatin1Char('\n'))}, &st);
    // The view's columns keep the logical types of their base columns.
    if (ok) {
        std::vector<DbColumnInfo> infos;
        infos.reserve(columns.size());
        for (const auto &c : columns)
            infos.push_back(c.info);
        ok = cn->recordColumns(view, infos, &st);
    }
    // The failure is set aside across the rollback so that the caller gets the step that failed.
    if (!ok) {
        const DbStatus failed = st;
        cn->rollback(nullptr);
        st = failed;
        return false;
    }
    ok = cn->commit(&st);
    cn->schemaChanged();
    return ok;
}

// Starts from read-only, and each early return leaves it so: a view becomes writable only after
// its trigger, its stored key and every key column have been found.
void readViewWriting(DbConnection &cn, DbTableInfo &info)
{
    info.writable = false;
    info.key.clear();
    if (!info.isView || !cn.isOpen())
        return;
    QSqlQuery q(cn.database());
    q.setForwardOnly(true);
    // to_regclass gives NULL for an unknown name instead of an error, so the query then returns no
    // row; quote_ident keeps the name's letter case.
    if (cn.engine() == DbEngine::Sqlite)
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ? AND tbl_name = ?"));
    else
        q.prepare(QStringLiteral("SELECT 1 FROM pg_trigger t WHERE t.tgname = ? AND t.tgrelid = to_regclass(quote_ident(?))"));
    q.addBindValue(dvTriggerName(info.name));
    q.addBindValue(info.name);
    if (!q.exec() || !q.next())
        return;
    q.finish();
    // Asked first because selecting from a missing dal_views would fail, and on PostgreSQL a
    // failed statement spoils an open transaction.
    if (!dvHasCatalogue(cn))
        return;
    q.prepare(QStringLiteral("SELECT keycols FROM dal_views WHERE name = ?"));
    q.addBindValue(info.name);
    if (!q.exec() || !q.next())
        return;
    const QStringList key = q.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    q.finish();
    // The whole key is checked before the loop below marks anything, so a missing column can't
    // leave a half-marked key in info.
    for (const QString &k : key) {
        const int ci = info.columnIndex(k);
        if (ci < 0)
            return;  // the view no longer shows its key: read-only
    }
    for (const QString &k : key) {
        DbColumnInfo &c = info.columns[size_t(info.columnIndex(k))];
        c.primaryKey = true;
        info.key << c.name;
    }
    info.writable = !info.key.isEmpty();
}

namespace {

struct DvTok
{
    enum Kind { Name, Dot, Star, Comma, Open, Close, Other } kind = Other;
    QString text;
    // Keeps a column written as [From] or [Top] from being taken for the keyword.
    bool bare = false;  // a word, not a bracketed or quoted name
};

// The dialect's tokens, reduced to what a select list needs.
std::vector<DvTok> dvTokens(const QString &s)
{
    std::vector<DvTok> out;
    for (const SqlToken &k : SqlDialect::tokens(s)) {
        DvTok t;
        t.text = k.text;
        switch (k.kind) {
        case SqlToken::Word: t.kind = DvTok::Name; t.bare = true; break;
        case SqlToken::Name: t.kind = DvTok::Name; break;
        case SqlToken::Dot: t.kind = DvTok::Dot; break;
        case SqlToken::Comma: t.kind = DvTok::Comma; break;
        case SqlToken::LParen: t.kind = DvTok::Open; break;
        case SqlToken::RParen: t.kind = DvTok::Close; break;
        case SqlToken::Op: t.kind = k.text == QLatin1String("*") ? DvTok::Star : DvTok::Other; break;
        default: t.kind = DvTok::Other; break;
        }
        out.push_back(t);
    }
    return out;
}

bool dvIsWord(const DvTok &t, const char *word)
{
    return t.kind == DvTok::Name && t.bare && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Splits off the result name first, then judges what remains by its length. MK.Ünvan AS Ad is five
// tokens: the last two give the name Ad and the other three an alias and a column. Sum(x) AS T
// leaves four tokens, which fit no column form, so only the name T is set.
SelectItem dvItem(const std::vector<DvTok> &t)
{
    SelectItem item;
    const size_t n = t.size();
    // [AS] name at the end
    size_t end = n;
    QString as;
    if (n >= 3 && t[n - 1].kind == DvTok::Name && dvIsWord(t[n - 2], "AS")) {
        as = t[n - 1].text;
        end = n - 2;
    } else if (n == 4 && t[0].kind == DvTok::Name && t[1].kind == DvTok::Dot && t[2].kind == DvTok::Name &&
               t[3].kind == DvTok::Name) {
        as = t[3].text;
        end = 3;
    }
    // The star counts as a column only directly after an alias and a dot and without a result
    // name; elsewhere, as in a multiplication, it is part of an expression.
    if (end == 3 && t[0].kind == DvTok::Name && t[1].kind == DvTok::Dot &&
        (t[2].kind == DvTok::Name || (t[2].kind == DvTok::Star && as.isEmpty()))) {
        item.alias = t[0].text;
        item.column = t[2].kind == DvTok::Star ? QStringLiteral("*") : t[2].text;
        item.name = t[2].kind == DvTok::Star ? QString() : as.isEmpty() ? t[2].text : as;
        return item;
    }
    if (end == 1 && t[0].kind == DvTok::Name) {
        item.column = t[0].text;
        item.name = as.isEmpty() ? t[0].text : as;
    } else {
        item.name = as;
    }
    return item;
}

}  // namespace

// Text without a SELECT gives an empty list. Words before the first SELECT are skipped.
std::vector<SelectItem> selectListItems(const QString &sql)
{
    std::vector<SelectItem> out;
    const std::vector<DvTok> toks = dvTokens(sql);
    size_t i = 0;
    while (i < toks.size() && !dvIsWord(toks[i], "SELECT"))
        ++i;
    if (i == toks.size())
        return out;
    ++i;
    while (i < toks.size() && (dvIsWord(toks[i], "DISTINCT") || dvIsWord(toks[i], "DISTINCTROW") || dvIsWord(toks[i], "ALL")))
        ++i;
    // Steps over TOP and the one token after it, then an optional PERCENT: TOP 10 PERCENT A.X
    // starts the list at A.
    if (i + 1 < toks.size() && dvIsWord(toks[i], "TOP")) {
        i += 2;
        if (i < toks.size() && dvIsWord(toks[i], "PERCENT"))
            ++i;
    }
    // Commas, FROM and INTO count only outside parentheses, so IIf(a, b, c) AS X, Y gives two
    // items and the FROM of a subquery in the list doesn't end it.
    int depth = 0;
    std::vector<DvTok> cur;
    for (; i < toks.size(); ++i) {
        const DvTok &t = toks[i];
        if (depth == 0 && (dvIsWord(t, "FROM") || dvIsWord(t, "INTO")))
            break;
        if (t.kind == DvTok::Open)
            ++depth;
        else if (t.kind == DvTok::Close)
            --depth;
        if (depth == 0 && t.kind == DvTok::Comma) {
            out.push_back(dvItem(cur));
            cur.clear();
            continue;
        }
        cur.push_back(t);
    }
    // No comma follows the last item, so it is still waiting in cur when the loop ends.
    if (!cur.empty())
        out.push_back(dvItem(cur));
    return out;
}

}  // namespace qx
