/*
 * Turns what a user types or picks as a filter into SQL text with separately bound values, and
 * places it in a grid's SELECT. AliasMap::fromSql reads tables and aliases from a SELECT, and
 * columnQualifier uses them with the grid's record set to qualify a column. The type word from
 * columnDataType steers rowPredicate, which hands typed conditions to predicate and picked values
 * to listPredicate; apply then joins the row results. Throughout, params must follow the order of
 * the "?" marks, so text and values are appended in step.
 */
#include "ui/grid/GridFilter.h"

#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QRegularExpression>

namespace GridFilter {

namespace {

// Text before the first whole word `word` (bounded by blanks or the ends).
QString gfBeforeWord(const QString &text, const QString &word)
{
    const QRegularExpression re(QStringLiteral("(^|\\s)") + QRegularExpression::escape(word) + QStringLiteral("(\\s|$)"));
    const QRegularExpressionMatch m = re.match(text);
    // Keeps the blank before the word: "orders o on x" cut at "on" gives "orders o " with its
    // trailing blank. A text without the word comes back whole.
    return m.hasMatch() ? text.left(m.capturedStart() + m.capturedLength(1)) : text;
}

// The operators of an item's front; "=<" and "=>" read as "<=" and ">=".
QString gfTakeOperator(QString *item, bool turnAround)
{
    // Two-character operators are tried first; otherwise ">=5" would match ">" and leave "=5" as
    // the value.
    static const char *const two[] = {">=", "<=", "<>", "=<", "=>"};
    for (const char *op : two)
        if (item->startsWith(QLatin1String(op))) {
            QString o = QString::fromLatin1(op);
            *item = item->mid(2);
            if (turnAround && o == QLatin1String("=<"))
                o = QStringLiteral("<=");
            if (turnAround && o == QLatin1String("=>"))
                o = QStringLiteral(">=");
            return o;
        }
    for (const char *op : {">", "<", "="})
        if (item->startsWith(QLatin1String(op))) {
            *item = item->mid(1);
            return QString::fromLatin1(op);
        }
    return QString();
}

// The leading number of a text ("." as decimal point), 0 when it has none.
double gfLeadingNumber(const QString &t)
{
    // "12abc" gives 12 and "abc" gives 0, so a condition that is no number still binds a numeric
    // value.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = re.match(t);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

QString gfNumberText(double v)
{
    return QString::number(v, 'g', 15);
}

// A user's text value: "*" and "?" are the wildcards; "%", "_" and "[" the
// user typed match as themselves. Without a wildcard the value is compared
// with "=", which the layer compares without case as LIKE would.
void gfTextValue(const QString &value, QString *op, QVariant *bound)
{
    // An operator in front wins: "=a*" is compared with the literal text "a*", while plain "a*"
    // becomes LIKE with "a%".
    const bool wild = value.contains(QLatin1Char('*')) || value.contains(QLatin1Char('?'));
    if (op->isEmpty())
        *op = wild ? QStringLiteral("LIKE") : QStringLiteral("=");
    if (*op != QLatin1String("LIKE")) {
        *bound = value;
        return;
    }
    QString p;
    for (const QChar ch : value) {
        switch (ch.unicode()) {
        case '*': p += QLatin1Char('%'); break;
        case '?': p += QLatin1Char('_'); break;
        // Brackets make a LIKE wildcard literal, so "50%*" is bound as "50[%]%": a real percent
        // sign, then anything.
        case '%': p += QStringLiteral("[%]"); break;
        case '_': p += QStringLiteral("[_]"); break;
        case '[': p += QStringLiteral("[[]"); break;
        default: p += ch; break;
        }
    }
    *bound = p;
}

QVariant gfDateValue(const QString &value)
{
    const QVariant d = mdlOlmazsaOlmaz::gdtTrhOnar(value.trimmed(), false);
    if (d.typeId() == QMetaType::QDate && d.toDate().isValid())
        return qx::dayNumber(d.toDate());
    return QVariant(QMetaType(QMetaType::Double));  // no such date: matches nothing
}

}  // namespace

QString bracketName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QString();
    // Split at dots outside brackets.
    QStringList parts;
    QString cur;
    // Keeps dots inside brackets: "[a.b].c" splits into "[a.b]" and "c" and ends as "[a.b].[c]".
    // The floor of 0 lets splitting go on after a stray "]".
    int depth = 0;
    for (const QChar ch : t) {
        if (ch == QLatin1Char('['))
            ++depth;
        else if (ch == QLatin1Char(']'))
            depth = qMax(0, depth - 1);
        if (ch == QLatin1Char('.') && depth == 0) {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += ch;
    }
    parts << cur;
    for (QString &p : parts) {
        p = p.trimmed();
        if (!p.startsWith(QLatin1Char('[')))
            p.prepend(QLatin1Char('['));
        if (!p.endsWith(QLatin1Char(']')))
            p.append(QLatin1Char(']'));
    }
    return parts.join(QLatin1Char('.'));
}

// Reads the part after FROM, up to WHERE, ORDER or GROUP. If the prepared text is "select * from
// dbo.[Orders] o left join Lines as l on o.id = l.id where x = 1", the map holds orders → o and
// lines → l. Without a FROM it stays empty.
AliasMap AliasMap::fromSql(const QString &sql)
{
    AliasMap map;
    QString t = mdlDatabaseAdo::DBSQLPrepare(sql);
    if (t.isEmpty())
        return map;
    // The searches for "left join" and " as " below depend on single blanks between words.
    t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    t = t.toLower();
    static const QRegularExpression from(QStringLiteral("(^|\\s)from(\\s|$)"));
    const QRegularExpressionMatch m = from.match(t);
    if (!m.hasMatch())
        return map;
    t = t.mid(m.capturedEnd());
    for (const char *w : {"where", "order", "group"})
        t = gfBeforeWord(t, QString::fromLatin1(w));
    t.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QChar sep(0x1F);
    for (const char *j : {"left join", "right join", "inner join"})
        t.replace(QString::fromLatin1(j), QString(sep));
    t.replace(QLatin1Char(','), sep);
    for (QString part : t.split(sep)) {
        // The join condition must go before the dot search, since "o.id = l.id" would otherwise
        // supply the last dot.
        part = gfBeforeWord(part, QStringLiteral("on")).trimmed();
        // A database or owner prefix goes: the text after the last dot outside brackets.
        int depth = 0, lastDot = -1;
        for (int i = 0; i < part.size(); ++i) {
            if (part.at(i) == QLatin1Char('['))
                ++depth;
            else if (part.at(i) == QLatin1Char(']'))
                depth = qMax(0, depth - 1);
            else if (part.at(i) == QLatin1Char('.') && depth == 0)
                lastDot = i;
        }
        if (lastDot >= 0)
            part = part.mid(lastDot + 1);
        // Brackets can go only now: the dot search needed them to tell a separator from a dot
        // inside a name.
        part.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        QString table = part, alias;
        const int as = part.indexOf(QStringLiteral(" as "));
        if (as >= 0) {
            table = part.left(as).trimmed();
            alias = part.mid(as + 4).trimmed();
        } else if (const int sp = part.lastIndexOf(QLatin1Char(' ')); sp >= 0) {
            // "[Table with blanks] t": the last word is the alias.
            table = part.left(sp).trimmed();
            alias = part.mid(sp + 1).trimmed();
        }
        if (alias.isEmpty())
            alias = table;
        bool known = false;
        for (const auto &it : map.items_)
            known = known || it.first == table;
        if (!known)  // a table named twice keeps its first alias
            map.items_.append({table, alias});
    }
    return map;
}

QString AliasMap::alias(const QString &table) const
{
    QString t = table.trimmed().toLower();
    t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (const auto &it : items_)
        if (it.first == t)
            return it.second;
    return QString();
}

Descriptor Descriptor::parse(const QString &toolTip)
{
    // value() gives an empty string past the end, so a tool-tip with fewer than five parts leaves
    // the remaining fields empty.
    const QStringList p = toolTip.split(QLatin1Char(','));
    Descriptor d;
    d.table = p.value(0).trimmed();
    d.field = p.value(1).trimmed();
    d.dataType = p.value(2).trimmed();
    d.outerKey = p.value(3).trimmed();
    d.innerKey = p.value(4).trimmed();
    return d;
}

// With a single table in the map its alias is used without asking the record set. With several,
// the record set names the field's base table; the first alias stands in when there is no record
// set, the field is not in it or the table is not in the map. An empty map gives an empty
// qualifier for a column with a data field.
QString columnQualifier(const clsGridEX &grid, const AliasMap &map, int colIndex)
{
    GridColumn *c = grid.columns() ? grid.columns()->item(colIndex) : nullptr;
    if (!c)
        return QString();
    if (c->dataField().isEmpty())
        return bracketName(Descriptor::parse(c->headerToolTip()).table);
    QString q;
    if (map.count() == 1) {
        q = map.firstAlias();
    } else {
        QString base;
        if (auto rs = grid.adoRecordSet()) {
            const int f = rs->fieldIndex(c->dataField());
            if (f >= 0)
                base = rs->fieldBaseTable(f);
        }
        q = map.alias(base);
        if (q.isEmpty())
            q = map.firstAlias();
    }
    q.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return bracketName(q);
}

QString columnFieldName(const clsGridEX &grid, int colIndex)
{
    GridColumn *c = grid.columns() ? grid.columns()->item(colIndex) : nullptr;
    if (!c)
        return QString();
    return bracketName(c->dataField().isEmpty() ? Descriptor::parse(c->headerToolTip()).field : c->dataField());
}

QString columnDataType(const clsGridEX &grid, int colIndex)
{
    GridColumn *c = grid.columns() ? grid.columns()->item(colIndex) : nullptr;
    if (!c)
        return QString();
    if (c->dataField().isEmpty())
        return Descriptor::parse(c->headerToolTip()).dataType;
    // A value list takes precedence over a drop-down. DATE and BOOLEAN are returned without the
    // prefix, so those columns are filtered by their base type even with a list.
    QString prefix;
    if (c->hasValueList() && c->replaceValues())
        prefix = QStringLiteral("VALUELIST_");
    else if (c->editType() == GridCodes::EditDropDown)
        prefix = QStringLiteral("DROPDOWN_");
    // Stays 0 without a record set or when the field is not found; the switch then returns the
    // bare prefix, which rowPredicate turns into no condition.
    int type = 0;
    if (auto rs = grid.adoRecordSet()) {
        const int f = rs->fieldIndex(c->dataField());
        if (f >= 0)
            type = rs->fieldType(f);
    }
    switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 17: case 20:
        return prefix + QStringLiteral("NUMERIC");
    case 7: case 133: case 135:
        return QStringLiteral("DATE");
    case 11:
        return QStringLiteral("BOOLEAN");
    case 200: case 201: case 202: case 203:
        return prefix + QStringLiteral("TEXT");
    default:
        return prefix;
    }
}

// Splits at "," and "-" and writes the items back evenly spaced: as numbers, "10-20,>5" becomes
// "10 - 20 , >5". predicate has its own loop with the same separator rules, so change both
// together or the shown text and the query drift apart.
QString normalise(const QString &condition, int kind)
{
    QString text = condition;
    if (text.trimmed().isEmpty())
        return QString();
    if (!text.endsWith(QLatin1Char(',')))
        text += QLatin1Char(',');
    QString out, item;
    QChar sep = QLatin1Char(','), prev = QLatin1Char(',');
    for (const QChar ch : text) {
        if (ch != QLatin1Char(',') && ch != QLatin1Char('-')) {
            item += ch;
            continue;
        }
        prev = sep;
        // A dash after the end of a range counts as a comma: "1-2-3" reads as the range 1 to 2 and
        // the single value 3.
        sep = (ch == QLatin1Char('-') && prev == QLatin1Char('-')) ? QLatin1Char(',') : ch;
        QString it = item.trimmed();
        item.clear();
        if (it.isEmpty())
            continue;
        QString op = gfTakeOperator(&it, true);
        if (prev == QLatin1Char('-'))
            op.clear();  // the end of a range
        else if (!op.isEmpty() && sep == QLatin1Char('-'))
            sep = QLatin1Char(',');  // an item with an operator opens no range
        QString value = it;
        if (kind == KindNumber) {
            value = gfNumberText(gfLeadingNumber(it));
        } else if (kind == KindDate) {
            const QVariant d = mdlOlmazsaOlmaz::gdtTrhOnar(it.trimmed(), true);
            value = d.typeId() == QMetaType::QDate ? d.toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
        }
        out += op + value + QLatin1Char(' ') + sep + QLatin1Char(' ');
    }
    out.chop(3);
    return out;
}

// For the number condition "10-20,>5" on [t].[a] the text is "( ([t].[a] BETWEEN ? AND ?) OR
// [t].[a] > ? )" with the params 10, 20 and 5.
Sql predicate(const QString &condition, const QString &field, int kind)
{
    Sql r;
    if (condition.trimmed().isEmpty())
        return r;
    const QString text = condition + QLatin1Char(',');
    QString out = QStringLiteral("( ");
    QString item;
    QChar sep = QLatin1Char(','), prev = QLatin1Char(',');
    const bool texts = kind == KindText || kind == KindListText || kind == KindDropText;
    int items = 0;
    for (const QChar ch : text) {
        if (ch != QLatin1Char(',') && ch != QLatin1Char('-')) {
            item += ch;
            continue;
        }
        prev = sep;
        sep = (ch == QLatin1Char('-') && prev == QLatin1Char('-')) ? QLatin1Char(',') : ch;
        QString it = item.trimmed();
        item.clear();
        const bool closing = prev == QLatin1Char('-');
        // An empty item is skipped, except as the end of a range: BETWEEN is already written and
        // still needs its second "?" and value.
        if (it.isEmpty() && !closing)
            continue;
        QString op = gfTakeOperator(&it, true);
        // Thus ">5-9" reads as "> 5" or "= 9".
        if (!op.isEmpty() && sep == QLatin1Char('-'))
            sep = QLatin1Char(',');  // an item with an operator opens no range
        const bool opening = sep == QLatin1Char('-');
        QVariant bound;
        if (texts && !opening && !closing)
            gfTextValue(it, &op, &bound);
        else if (texts)
            bound = it;  // the ends of a range are compared as they stand
        else if (kind == KindDate)
            bound = gfDateValue(it);
        else
            bound = gfLeadingNumber(it);
        if (op.isEmpty())
            op = QStringLiteral("=");
        if (opening)
            out += QLatin1Char('(') + field + QStringLiteral(" BETWEEN ? AND ");
        else if (closing)
            out += QStringLiteral("?) OR ");
        else
            out += field + QLatin1Char(' ') + op + QStringLiteral(" ? OR ");
        r.params << bound;
        ++items;
    }
    // A condition of separators only, such as ", ,", has no items and counts as no condition.
    if (items == 0)
        return Sql();
    // Removes the last " OR ". The comma added to the text closes a pending range, so the text
    // cannot end in "AND " here.
    out.chop(4);
    out += QStringLiteral(" )");
    r.text = out;
    return r;
}

Sql listPredicate(const QVariantList &values, const QString &field, bool numeric)
{
    Sql r;
    // Nothing picked means no condition, not one that matches nothing.
    if (values.isEmpty())
        return r;
    QStringList parts;
    for (const QVariant &v : values) {
        parts << field + QStringLiteral(" = ?");
        r.params << (numeric ? QVariant(gfLeadingNumber(v.toString().trimmed())) : QVariant(v.toString().trimmed()));
    }
    r.text = QStringLiteral("( ") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
    return r;
}

Sql rowPredicate(const Row &row)
{
    QString field = row.field;
    // A field that already holds a dot counts as qualified. The name is joined in as text, since
    // only values can be bound, so it has to arrive bracketed, as bracketName returns it.
    if (!field.contains(QLatin1Char('.')) && !row.table.isEmpty())
        field = row.table + QLatin1Char('.') + field;
    const QString type = row.dataType;
    if (type == QLatin1String("BOOLEAN")) {
        Sql r;
        // Only "Var", apart from outer blanks, selects True; any other text, even an empty one,
        // selects False, so a BOOLEAN row carries a condition either way.
        r.text = QStringLiteral("( ") + field + QStringLiteral(" = ")
                 + (row.condition.trimmed() == QLatin1String("Var") ? QStringLiteral("True") : QStringLiteral("False"))
                 + QStringLiteral(" )");
        return r;
    }
    if (type == QLatin1String("VALUELIST_NUMERIC") || type == QLatin1String("VALUELIST_TEXT")) {
        if (row.allPicked)
            return Sql();
        return listPredicate(row.picked, field, type.endsWith(QLatin1String("NUMERIC")));
    }
    if (type == QLatin1String("DROPDOWN_NUMERIC") || type == QLatin1String("DROPDOWN_TEXT"))
        return listPredicate(row.picked, field, type.endsWith(QLatin1String("NUMERIC")));
    if (type == QLatin1String("DATE"))
        return predicate(row.condition, field, KindDate);
    if (type == QLatin1String("NUMERIC"))
        return predicate(row.condition, field, KindNumber);
    if (type == QLatin1String("TEXT"))
        return predicate(row.condition, field, KindText);
    return Sql();
}

// Rows with a data field are joined by AND; the others gather in one sub-select per table, placed
// after them. Two rows of table lines give "( [id] IN ( SELECT [orderid] FROM [lines] WHERE p1 AND
// p2 ) )", so both conditions must hold for the same row of lines.
Sql apply(const QString &gridSql, const QList<Row> &rows)
{
    Sql main;
    struct Block { QString table; Sql sql; };
    QList<Block> blocks;
    for (const Row &row : rows) {
        if (!row.used)
            continue;
        const Sql p = rowPredicate(row);
        if (p.isEmpty())
            continue;
        if (row.hasDataField) {
            main.text += p.text + QStringLiteral(" AND ");
            main.params += p.params;
            continue;
        }
        const QString table = bracketName(row.descriptor.table);
        Block *b = nullptr;
        for (Block &x : blocks)
            if (x.table.compare(table, Qt::CaseInsensitive) == 0)
                b = &x;
        if (!b) {
            // The first row of a table sets the key fields for its block; later rows add only
            // their predicate.
            blocks.append({table, Sql{QStringLiteral("( ") + bracketName(row.descriptor.outerKey)
                                          + QStringLiteral(" IN ( SELECT ") + bracketName(row.descriptor.innerKey)
                                          + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE "),
                                      {}}});
            // Taken after the append, which may move the list's elements, and used only within
            // this pass of the loop.
            b = &blocks.last();
        }
        b->sql.text += p.text + QStringLiteral(" AND ");
        b->sql.params += p.params;
    }
    for (Block &b : blocks) {
        b.sql.text.chop(5);
        b.sql.text += QStringLiteral(" ) )");
        main.text += b.sql.text + QStringLiteral(" AND ");
        main.params += b.sql.params;
    }
    if (!main.text.isEmpty()) {
        main.text.chop(4);  // " AND " less its blank, which parts it from what follows the marker
        // A SELECT that already contains "where" is extended by AND, another gets WHERE. With no
        // conditions the text stays empty and the markers simply vanish.
        main.text.prepend(gridSql.contains(QLatin1String("where"), Qt::CaseInsensitive) ? QStringLiteral(" AND ")
                                                                                     : QStringLiteral(" WHERE "));
    }
    Sql out;
    const int markers = int(gridSql.count(QChar(0x00B7)));
    out.text = gridSql;
    out.text.replace(QChar(0x00B7), main.text);
    // The same conditions stand at each marker, so two markers with three "?" each need six
    // params.
    for (int i = 0; i < markers; ++i)
        out.params += main.params;
    out.text = mdlDatabaseAdo::DBSQLPrepare(out.text);
    return out;
}

}  // namespace GridFilter
