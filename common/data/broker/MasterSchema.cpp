/*
 * Reads the line-based schema text into tables and views and picks those that belong to a module
 * and database kind. An unindented line opens a table or view, indented lines add to the open
 * table, and an open view takes raw lines up to its end line. New definitions gather in local
 * lists and join the members only once the whole text has passed, so a failed parse leaves the
 * schema as it was. One tag test drives both selections, and the digest hashes what they select,
 * so tags and order shape it too.
 */
#include "common/data/broker/MasterSchema.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRegularExpression>

namespace {

// The names are held in upper case, and parse raises the word it read to upper case before looking
// it up here, so "txt" and "TXT" are the same type.
const QStringList &schemaKnownTypes()
{
    static const QStringList t = {
        QStringLiteral("TXT"),  QStringLiteral("MEMO"), QStringLiteral("BYTE"),
        QStringLiteral("INT"),  QStringLiteral("LNG"),  QStringLiteral("DBL"),
        QStringLiteral("SNG"),  QStringLiteral("CUR"),  QStringLiteral("DATE"),
        QStringLiteral("BOOLEAN"), QStringLiteral("COUNTER"), QStringLiteral("BLOB")};
    return t;
}

// Reads one name at the front of `s`: [bracketed name] or a bare word.
bool schemaTakeName(QString &s, QString *name)
{
    // What is read is also removed from s, so repeated calls walk along a line: "[Kod No] TXT(20)"
    // gives "Kod No" and leaves " TXT(20)".
    s = s.trimmed();
    if (s.startsWith(u'[')) {
        const int end = s.indexOf(u']');
        // end is -1 without a closing bracket and 1 for "[]", so unclosed and empty names are both
        // refused; the shortest name that passes, "[a]", has end 2.
        if (end < 2)
            return false;
        *name = s.mid(1, end - 1);
        s = s.mid(end + 1);
        return true;
    }
    int i = 0;
    // Commas and parentheses end a bare word, so "a,b" splits without blanks. A name that holds
    // one of them, or a blank, has to be written in brackets.
    while (i < s.size() && !s.at(i).isSpace() && s.at(i) != u'(' && s.at(i) != u',' && s.at(i) != u')')
        ++i;
    if (i == 0)
        return false;
    *name = s.left(i);
    s = s.mid(i);
    return true;
}

// key=value options after a table or view line.
bool schemaOptions(const QString &rest, QMap<QString, QString> *opts)
{
    // Options are cut at white space, so a value cannot hold blanks. Of a repeated key the last
    // value wins.
    const QStringList words = rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &w : words) {
        // Only the first '=' separates: "link=a=b" gives the key "link" with the value "a=b". A
        // word without '=' becomes a key with an empty value, which is how flags such as "all"
        // arrive.
        const int eq = w.indexOf(u'=');
        if (eq < 0)
            opts->insert(w, QString());
        else
            opts->insert(w.left(eq), w.mid(eq + 1));
    }
    return true;
}

// Takes "*" alone or a run of braced numbers such as "{3}{5}". Empty text fails, which makes dbs=
// mandatory in parse, while a missing modules= falls back to "*" there.
bool schemaValidTags(const QString &tags)
{
    static const QRegularExpression re(QStringLiteral("^(\\*|(\\{[0-9]+\\})+)$"));
    return re.match(tags).hasMatch();
}

}  // namespace

// Names are compared by the Turkish case rule. The pointer leads into fields, so it holds only
// until that list changes; null means there is no such field.
const MasterField *MasterTable::field(const QString &fieldName) const
{
    for (const MasterField &f : fields) {
        if (qx::equalsTr(f.name, fieldName))
            return &f;
    }
    return nullptr;
}

// The braces are part of the text searched for, so kind 3 looks for "{3}" and does not hit "{13}".
bool MasterSchema::tagMatches(const QString &tags, int kind)
{
    if (kind == 0)
        return true;
    return tags == QLatin1String("*") || tags.contains(u'{' + QString::number(kind) + u'}');
}

// Both tags have to match, and the tables come in the order they were parsed. The pointers lead
// into the member list, so a later parse may leave them dangling.
QList<const MasterTable *> MasterSchema::tablesFor(int moduleKind, int dbKind) const
{
    QList<const MasterTable *> out;
    for (const MasterTable &t : tables) {
        if (tagMatches(t.modules, moduleKind) && tagMatches(t.dbs, dbKind))
            out.append(&t);
    }
    return out;
}

QList<const MasterView *> MasterSchema::viewsFor(int moduleKind, int dbKind) const
{
    QList<const MasterView *> out;
    for (const MasterView &v : views) {
        if (tagMatches(v.modules, moduleKind) && tagMatches(v.dbs, dbKind))
            out.append(&v);
    }
    // The sort is stable, so views with the same order number stay in the order they were parsed.
    // A view without order= has 0 and comes before those with positive numbers.
    std::stable_sort(out.begin(), out.end(),
                     [](const MasterView *a, const MasterView *b) { return a->order < b->order; });
    return out;
}

const MasterTable *MasterSchema::table(const QString &name) const
{
    for (const MasterTable &t : tables) {
        if (qx::equalsTr(t.name, name))
            return &t;
    }
    return nullptr;
}

bool MasterSchema::parse(const QString &text, const QString &source, QString *error)
{
    QList<MasterTable> newTables;
    QList<MasterView> newViews;
    // These point at the last element of the lists above. An append may move the elements, so the
    // pointer is taken again after each append and never kept across one.
    MasterTable *curTable = nullptr;
    MasterView *curView = nullptr;
    const QStringList lines = text.split(u'\n');
    int lineNo = 0;
    // lineNo is captured by reference, so the message carries the line being read at the time of
    // the call. The result is false so that callers can return it directly.
    auto fail = [&](const QString &why) {
        if (error)
            *error = source + u':' + QString::number(lineNo) + QStringLiteral(": ") + why;
        return false;
    };
    for (QString raw : lines) {
        ++lineNo;
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        // This comes before the test for blank and '#' lines, because inside a view such lines
        // belong to the SQL and are kept.
        if (curView) {
            // A view's SQL runs up to a line holding only "end".
            if (raw.trimmed() == QLatin1String("end")) {
                // The trimmed text is what gets hashed, so blank lines around the SQL do not
                // change a digest.
                curView->sql = curView->sql.trimmed();
                if (curView->sql.isEmpty())
                    return fail(QStringLiteral("view without SQL"));
                curView = nullptr;
            } else {
                curView->sql += raw + u'\n';
            }
            continue;
        }
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // raw has a first character here, since its trimmed text is not empty.
        const bool indented = raw.at(0).isSpace();
        if (!indented) {
            curTable = nullptr;
            QString rest = line;
            QString word;
            schemaTakeName(rest, &word);
            QString name;
            if (!schemaTakeName(rest, &name))
                return fail(QStringLiteral("name missing"));
            QMap<QString, QString> opts;
            schemaOptions(rest, &opts);
            const QString modules = opts.value(QStringLiteral("modules"), QStringLiteral("*"));
            const QString dbs = opts.value(QStringLiteral("dbs"));
            if (!schemaValidTags(modules) || !schemaValidTags(dbs))
                return fail(QStringLiteral("bad modules= or dbs= tags"));
            if (word == QLatin1String("table")) {
                MasterTable t;
                t.name = name;
                t.modules = modules;
                t.dbs = dbs;
                t.jsonName = opts.value(QStringLiteral("json"));
                t.link = opts.value(QStringLiteral("link"));
                bool ok = false;
                t.ref = opts.value(QStringLiteral("ref")).toInt(&ok);
                // A missing ref= converts from empty text, which sets ok to false, so absent,
                // non-numeric, zero and negative numbers all end here.
                if (!ok || t.ref <= 0)
                    return fail(QStringLiteral("table needs ref=<number>"));
                // Tables from earlier parse calls are compared as well as those of this text,
                // because each call adds to the same schema. The ref has to be unique just like
                // the name.
                for (const MasterTable &o : tables + newTables) {
                    if (qx::equalsTr(o.name, t.name) || o.ref == t.ref)
                        return fail(QStringLiteral("duplicate table name or ref: ") + t.name);
                }
                newTables.append(t);
                curTable = &newTables.last();
            } else if (word == QLatin1String("view")) {
                MasterView v;
                v.name = name;
                v.modules = modules;
                v.dbs = dbs;
                v.order = opts.value(QStringLiteral("order")).toInt();
                newViews.append(v);
                curView = &newViews.last();
            } else {
                return fail(QStringLiteral("expected table or view"));
            }
            continue;
        }
        // A view's opening line also clears curTable, so an indented line after its "end" fails
        // here instead of joining the table above the view.
        if (!curTable)
            return fail(QStringLiteral("field outside a table"));
        QString rest = line;
        // The directive words are tested before the line is taken for a field. A field with the
        // name copy, fill, map or index therefore needs brackets: "[index] LNG" does not start
        // with "index ".
        if (rest.startsWith(QLatin1String("copy "))) {
            // Several copy lines make one statement.
            curTable->copySql += (curTable->copySql.isEmpty() ? QString() : QStringLiteral(" ")) + rest.mid(5).trimmed();
            continue;
        }
        if (rest.startsWith(QLatin1String("fill "))) {
            curTable->fillSql += (curTable->fillSql.isEmpty() ? QString() : QStringLiteral(" ")) + rest.mid(5).trimmed();
            continue;
        }
        if (rest.startsWith(QLatin1String("map "))) {
            // map <field> json=<member> down=<member> process=<tags> all
            //     required init=<default> list=<value-list query to the end>
            rest = rest.mid(4);
            QString name;
            if (!schemaTakeName(rest, &name))
                return fail(QStringLiteral("map needs a field"));
            MasterField *mf = nullptr;
            // Only fields already read can be found, so a map line has to stand below the line of
            // its field.
            for (MasterField &f : curTable->fields)
                if (qx::equalsTr(f.name, name))
                    mf = &f;
            if (!mf)
                return fail(QStringLiteral("map of unknown field ") + name);
            rest = rest.trimmed();
            // The query holds blanks, so it is cut off before the rest is split into options.
            // Anything written after list= becomes part of the query, so the other options go
            // before it.
            const qsizetype list = rest.indexOf(QLatin1String("list="));
            if (list >= 0) {
                mf->valueListQuery = rest.mid(list + 5).trimmed();
                rest = rest.left(list);
            }
            QMap<QString, QString> opts;
            schemaOptions(rest, &opts);
            // An unknown key stops the load, so a misspelt option is reported and not silently
            // dropped.
            for (auto it = opts.cbegin(); it != opts.cend(); ++it) {
                if (it.key() == QLatin1String("json"))
                    mf->jsonName = it.value();
                else if (it.key() == QLatin1String("down"))
                    mf->jsonDownloadName = it.value();
                else if (it.key() == QLatin1String("process"))
                    mf->process = it.value();
                else if (it.key() == QLatin1String("all"))
                    mf->sentInAll = true;
                else if (it.key() == QLatin1String("required"))
                    mf->required = true;
                else if (it.key() == QLatin1String("init"))
                    mf->mapDefault = it.value();
                else
                    return fail(QStringLiteral("unknown map option ") + it.key());
            }
            continue;
        }
        if (rest.startsWith(QLatin1String("drop index "))) {
            rest = rest.mid(11);
            QString name;
            if (!schemaTakeName(rest, &name) || !rest.trimmed().isEmpty())
                return fail(QStringLiteral("drop index takes one name"));
            // An index that is both kept and dropped would be created by one repair and dropped by
            // the next, over and over.
            for (const MasterIndex &ix : curTable->indexes)
                if (qx::equalsTr(ix.name, name))
                    return fail(QStringLiteral("index both kept and dropped: ") + name);
            curTable->droppedIndexes.append(name);
            continue;
        }
        if (rest.startsWith(QLatin1String("index "))) {
            rest = rest.mid(6);
            MasterIndex ix;
            if (!schemaTakeName(rest, &ix.name))
                return fail(QStringLiteral("index name missing"));
            rest = rest.trimmed();
            if (rest.startsWith(QLatin1String("unique"))) {
                ix.unique = true;
                rest = rest.mid(6).trimmed();
            }
            if (!rest.startsWith(u'(') || !rest.endsWith(u')'))
                return fail(QStringLiteral("index fields must be in parentheses"));
            QString inner = rest.mid(1, rest.size() - 2);
            // Each pass removes at least one character or fails, so the loop ends. "Kod, [Yil No]"
            // gives "Kod" in the first pass and "Yil No" in the second.
            while (!inner.trimmed().isEmpty()) {
                QString f;
                if (!schemaTakeName(inner, &f))
                    return fail(QStringLiteral("bad index field"));
                if (!curTable->field(f))
                    return fail(QStringLiteral("index on unknown field ") + f);
                // The spelling of the field's own line is stored, not that of the index line,
                // which may differ in case.
                ix.fields.append(curTable->field(f)->name);
                inner = inner.trimmed();
                if (inner.startsWith(u','))
                    inner = inner.mid(1);
            }
            if (ix.fields.isEmpty())
                return fail(QStringLiteral("index without fields"));
            curTable->indexes.append(ix);
            continue;
        }
        MasterField f;
        if (!schemaTakeName(rest, &f.name))
            return fail(QStringLiteral("field name missing"));
        rest = rest.trimmed();
        QString type;
        int i = 0;
        // Only letters count as the type, so "TXT(50)" stops at the parenthesis and leaves "(50)"
        // for the size.
        while (i < rest.size() && rest.at(i).isLetter())
            ++i;
        type = rest.left(i).toUpper();
        rest = rest.mid(i);
        if (!schemaKnownTypes().contains(type))
            return fail(QStringLiteral("unknown type for ") + f.name);
        f.type = type;
        if (rest.startsWith(u'(')) {
            const int end = rest.indexOf(u')');
            bool ok = false;
            f.size = rest.mid(1, end - 1).toInt(&ok);
            // Without a ')' end is -1, which is caught here together with a size that is no
            // positive number and a size on a type other than TXT. Without parentheses the size
            // stays 0.
            if (end < 0 || !ok || f.size <= 0 || type != QLatin1String("TXT"))
                return fail(QStringLiteral("bad size for ") + f.name);
            rest = rest.mid(end + 1);
        }
        rest = rest.trimmed();
        while (!rest.isEmpty()) {
            if (rest.startsWith(QLatin1String("key"))) {
                f.key = true;
                rest = rest.mid(3).trimmed();
            } else if (rest.startsWith(QLatin1String("default "))) {
                // The default takes the rest of the line, so the literal may hold blanks and key
                // has to come first, as in "TXT(5) key default 'A B'".
                f.dbDefault = rest.mid(8).trimmed();
                rest.clear();
            } else {
                return fail(QStringLiteral("unexpected text after field ") + f.name + QStringLiteral(": ") + rest);
            }
        }
        if (curTable->field(f.name))
            return fail(QStringLiteral("duplicate field ") + f.name);
        // Positions count from 1 in the order of the field lines; directive lines do not use up a
        // number.
        f.order = curTable->fields.size() + 1;
        curTable->fields.append(f);
    }
    if (curView)
        return fail(QStringLiteral("view without end"));
    // Whether a table got any fields is known only when the text has ended. The message names the
    // table, as its line number was not kept.
    for (const MasterTable &t : newTables) {
        if (t.fields.isEmpty()) {
            if (error)
                *error = source + QStringLiteral(": table without fields: ") + t.name;
            return false;
        }
    }
    tables += newTables;
    views += newViews;
    return true;
}

// Covers names, field types, sizes, defaults and keys, indexes, and the copy, fill and view SQL.
// The ref, link and map options are not fed in, so a change to them alone keeps the digest.
QByteArray MasterSchema::digest(int moduleKind, int dbKind) const
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const MasterTable *t : tablesFor(moduleKind, dbKind)) {
        h.addData(t->name.toUtf8());
        for (const MasterField &f : t->fields)
            h.addData((f.name + u'|' + f.type + u'|' + QString::number(f.size) + u'|' + f.dbDefault
                       + (f.key ? QStringLiteral("|k") : QStringLiteral("|")))
                          .toUtf8());
        for (const MasterIndex &ix : t->indexes)
            h.addData((ix.name + ix.fields.join(u',') + (ix.unique ? QStringLiteral("u") : QString())).toUtf8());
        for (const QString &ix : t->droppedIndexes)
            h.addData((QStringLiteral("-") + ix).toUtf8());
        h.addData(t->copySql.toUtf8());
        // Nothing is added for an empty fill text, so a table without one hashes as if this step
        // did not exist.
        if (!t->fillSql.isEmpty())
            h.addData((QStringLiteral("fill|") + t->fillSql).toUtf8());
    }
    for (const MasterView *v : viewsFor(moduleKind, dbKind))
        h.addData((v->name + u'|' + v->sql).toUtf8());
    return h.result().toHex();
}
