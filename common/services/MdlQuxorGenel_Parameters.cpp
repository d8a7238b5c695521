/*
 * Reads and writes small settings in the PRM_Values table and fetches SQL texts and message texts
 * by key from the shared database, filling in placeholders given as name and value pairs. Texts
 * take one of two paths: plain replacement, which returns the text to the caller, or binding,
 * which runs the stored query and returns its single value. The named lookups further down are
 * stored queries with fixed keys, and the XML version lookup in turn parses the value of one such
 * parameter. A missing or unreadable text is told to the user at the fetch, so the callers above
 * it simply pass on an empty string.
 */
#include "common/services/MdlQuxorGenel_Parameters.h"

#include "common/helpers/mdlTracing.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QXmlStreamReader>

namespace MdlQuxorGenel {

namespace {

// This name also selects the column in prSpecialQueryRead, so callers pass it from here rather
// than spell it again.
const QString &prmQueriesTable()
{
    static const QString t = QStringLiteral("tbl_wq_queriesæ");
    return t;
}
const QString &prmMessagesTable()
{
    static const QString t = QStringLiteral("tbl_wq_messageæ");
    return t;
}

// Pairs are applied in order over the whole text, so a later pair also changes what an earlier one
// put in: "a" with the pairs a, b, b, c ends as "c". An odd number of entries is told under the
// name in `who` and the text comes back unchanged.
QString prmReplacePairs(const QString &text, const QStringList &pairs, const QString &who)
{
    if (text.isEmpty() || pairs.isEmpty())
        return text;
    if (pairs.size() % 2 != 0) {
        const QString line = who + QStringLiteral(" : parametre hatası");
        qx::showMessage(line + QLatin1Char('\n') + line, QString(), qx::MsgOk, qx::IconCritical);
        return text;
    }
    QString out = text;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        out.replace(pairs.at(i), pairs.at(i + 1), Qt::CaseSensitive);
    return out;
}

}  // namespace

// `ok` turns true only after the commit, so it separates a failure from a valid but empty result.
// Both return an invalid value when, for example, a delete finds no row, but only the delete sets
// `ok`.
QVariant PRMValue(qint32 op, const QString &section, const QString &key, qint32 location, const QVariant &value,
                  const ServiceDb::DbRef &database, bool *ok)
{
    QX_TRACE("MdlQuxorGenel", "PRMValue");
    if (ok)
        *ok = false;
    // The range test relies on PrmDelete being the lowest and PrmWrite the highest operation
    // value.
    if (op < PrmDelete || op > PrmWrite)
        return QVariant();
    // A location other than the two tested leaves the reference default-constructed, and resolve
    // then decides what it means.
    ServiceDb::DbRef ref;
    if (location == PrmGivenDatabase)
        ref = database;
    else if (location == PrmCommonDefinitions)
        ref = ServiceDb::DbRef::broker(3);
    const ServiceDb::Connection cn = ServiceDb::resolve(ref);
    if (!cn)
        return QVariant();
    // A null or empty value is stored as empty text.
    const QVariant safeValue = qx::isEmptyOrNull(value) ? QVariant(QString()) : value;

    // The unit of work on the shared connection: any failure rolls it back
    // (the destructor), so no transaction is left open behind the caller.
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return QVariant();
    // The row is looked up inside the transaction for each operation: the write picks UPDATE or
    // INSERT by it, and the delete reports by it whether there was something to remove.
    const ServiceDb::Rows rs = ServiceDb::query(
        cn, QStringLiteral("SELECT [Value] FROM PRM_Values WHERE ( [Section] = ? ) AND ( [Key] = ? )"),
        {section, key});
    if (!rs.ok)
        return QVariant();
    QVariant result;
    const bool found = !rs.rows.isEmpty();
    switch (op) {
    case PrmRead:
        if (found) {
            const QVariant v = rs.rows.first().value(0);
            result = v.isNull() ? QVariant(QString()) : v;
        } else {
            // With no row, a read returns the caller's `value` untouched as the default, while a
            // stored null reads as empty text.
            result = value;
        }
        break;
    case PrmWrite:
        if (found) {
            if (!ServiceDb::exec(cn,
                                 QStringLiteral("UPDATE PRM_Values SET [Value] = ? WHERE ( [Section] = ? ) AND "
                                                "( [Key] = ? )"),
                                 {safeValue, section, key}))
                return QVariant();
        } else if (!ServiceDb::exec(cn,
                                    QStringLiteral("INSERT INTO PRM_Values ( [Section], [Key], [Value] ) VALUES "
                                                   "( ?, ?, ? )"),
                                    {section, key, safeValue})) {
            return QVariant();
        }
        result = safeValue;
        break;
    case PrmDelete:
        if (found &&
            !ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRM_Values WHERE ( [Section] = ? ) AND ( [Key] = ? )"),
                             {section, key}))
            return QVariant();
        // Empty text means a row was deleted, an invalid value that none existed.
        result = found ? QVariant(QString()) : QVariant();
        break;
    }
    if (!tx.commit())
        return QVariant();
    if (ok)
        *ok = true;
    return result;
}

// No value means the database could not be opened or read, with the reason in `error`; empty text
// means the read worked but found no row or an empty field.
std::optional<QString> prSpecialQueryRead(const QString &key, const QString &table, QString *error)
{
    QX_TRACE("MdlQuxorGenel", "prSpecialQueryRead");
    const QString column = table == prmQueriesTable() ? QStringLiteral("fld_00_commandæ")
                                                      : QStringLiteral("fld_00_valueæ");
    QString openError;
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef::broker(2), nullptr, &openError);
    if (!cn) {
        if (error)
            *error = QStringLiteral("'ortak.wdb' açılamadı: ") + openError;
        return std::nullopt;
    }
    // A table or column name cannot be a bound parameter, so these are joined into the statement
    // and only the key is bound.
    const ServiceDb::Rows r = ServiceDb::query(cn,
                                               QStringLiteral("SELECT TOP 1 ") + column + QStringLiteral(" FROM [") + table +
                                                   QStringLiteral("] WHERE ( fld_00_keyæ = ? ) "),
                                               {key});
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("'") + table + QStringLiteral("' tablosu okunamadı: ") + r.error;
        return std::nullopt;
    }
    if (r.rows.isEmpty() || r.rows.first().isEmpty() || qx::isEmptyOrNull(r.rows.first().first()))
        return QString();
    return r.rows.first().first().toString();
}

// Both outcomes without a text return an empty string; only the message, shown with a two-second
// timeout, tells a missing key from a failed read.
QString prSpecialQuery_str(const QString &key, const QString &table)
{
    QX_TRACE("MdlQuxorGenel", "prSpecialQuery_str");
    QString error;
    const std::optional<QString> read = prSpecialQueryRead(key, table, &error);
    const QString text = read.value_or(QString());
    if (text.isEmpty()) {
        qx::MessageRequest r;
        r.text = read ? QStringLiteral("key=") + key + QStringLiteral("'") + table + QStringLiteral("' tablosunda ") +
                            QStringLiteral(" bulunamadı.") +
                            QStringLiteral("'ortak.wdb' dosyasının güncel olduğundan emin olunuz.")
                      : QStringLiteral("key=") + key + QStringLiteral(" okunamadı: ") + error;
        r.buttons = qx::MsgOk;
        r.timeoutSeconds = 2;
        qx::showMessage(r);
    }
    return text;
}

// The pairs go in as plain text; storedQueryValue is the path that binds them as parameters.
QString APP_query(const QString &key, const QStringList &pairs)
{
    QX_TRACE("MdlQuxorGenel", "APP_query");
    return prmReplacePairs(prSpecialQuery_str(key, prmQueriesTable()), pairs, QStringLiteral("APP_query"));
}

QString APP_message(const QString &key, const QStringList &pairs)
{
    QX_TRACE("MdlQuxorGenel", "APP_message");
    return prmReplacePairs(prSpecialQuery_str(key, prmMessagesTable()), pairs, QStringLiteral("APP_message"));
}

QString storedQueryValue(const QString &queryKey, const QStringList &pairs)
{
    QX_TRACE("MdlQuxorGenel", "storedQueryValue");
    return storedQueryValueOn(ServiceDb::DbRef::broker(2), queryKey, pairs);
}

// Parameters are collected left to right, matching the order of the question marks. With {k} and
// {n} given, "a = '{k}' AND b = {n}" becomes "a = ? AND b = ?" with k as text and n in its own
// type. Inserted values are not scanned again, and the first matching pair wins, so a placeholder
// that begins with another one must be listed before it.
BoundStatement bindPlaceholders(const QString &sql, const QList<std::pair<QString, QVariant>> &values)
{
    // Placeholders outside literals become bound parameters (a quoted
    // placeholder takes its quotes along); inside a longer literal the value
    // is written with its quotes doubled, so it can never end the literal.
    BoundStatement out;
    bool inLiteral = false;
    int i = 0;
    while (i < sql.size()) {
        bool matched = false;
        for (const auto &[ph, value] : values) {
            // An empty placeholder would match everywhere without moving `i` forward, and the loop
            // would not end.
            if (ph.isEmpty())
                continue;
            const QString quoted = QLatin1Char('\'') + ph + QLatin1Char('\'');
            if (!inLiteral && QStringView(sql).mid(i).startsWith(quoted)) {
                out.sql += QLatin1Char('?');
                out.params << (value.isNull() ? QVariant(QString()) : QVariant(value.toString()));
                i += int(quoted.size());
                matched = true;
            } else if (QStringView(sql).mid(i).startsWith(ph)) {
                if (inLiteral) {
                    // For example, 'x{k}' with the value O'Neil becomes 'xO''Neil' and adds no
                    // parameter.
                    out.sql += value.toString().replace(QLatin1Char('\''), QStringLiteral("''"));
                } else {
                    out.sql += QLatin1Char('?');
                    out.params << value;
                }
                i += int(ph.size());
                matched = true;
            }
            if (matched)
                break;
        }
        if (matched)
            continue;
        const QChar c = sql.at(i);
        // A doubled quote copied here toggles twice, so the scan is still inside the literal after
        // it.
        if (c == QLatin1Char('\''))
            inLiteral = !inLiteral;
        out.sql += c;
        ++i;
    }
    return out;
}

// The query text comes from the shared database, but it runs on `database`. Empty text comes back
// for a missing query, an odd number of pairs, a failed run, a null value, or any row count other
// than one.
QString storedQueryValueOn(const ServiceDb::DbRef &database, const QString &queryKey, const QStringList &pairs)
{
    const QString sql = prSpecialQuery_str(queryKey, prmQueriesTable());
    if (sql.isEmpty() || pairs.size() % 2 != 0)
        return QString();
    QList<std::pair<QString, QVariant>> values;
    for (int p = 0; p + 1 < pairs.size(); p += 2)
        values.append({pairs.at(p), pairs.at(p + 1)});
    const BoundStatement bound = bindPlaceholders(sql, values);
    const ServiceDb::Connection cn = ServiceDb::resolve(database);
    // The queries lie in the shared database: one that asks for a value only reads.
    const ServiceDb::Rows r = ServiceDb::queryReadOnly(cn, bound.sql, bound.params);
    if (!r.ok || r.rows.size() != 1 || r.rows.first().isEmpty())
        return QString();
    const QVariant v = r.rows.first().first();
    return qx::isEmptyOrNull(v) ? QString() : v.toString();
}

QString APP_parameter(const QString &section, const QString &key)
{
    return storedQueryValue(QStringLiteral("parameters"), {QStringLiteral("{section}"), section,
                                                           QStringLiteral("{key}"), key});
}

QString APP_gridUboundData(const QString &form, const QString &grid)
{
    return storedQueryValue(QStringLiteral("gridUboundData"),
                            {QStringLiteral("{form}"), form, QStringLiteral("{grid}"), grid});
}

QString APP_libraryFormAndObject(const QString &form, const QString &object)
{
    return storedQueryValue(QStringLiteral("library_formAndObject"),
                            {QStringLiteral("{form}"), form, QStringLiteral("{object}"), object});
}

QString gsEntegratorSablon_str(const QString &entKod)
{
    return storedQueryValue(QStringLiteral("gnl_entegratorSablon"), {QStringLiteral("{entKod_str}"), entKod});
}

// Only direct children of the root element are compared, by exact name: for <v><A>5</A></v>, kind
// "A" gives "5".
QString gsBynXmlVersion_str(const QString &kind)
{
    const QString xml = APP_parameter(QStringLiteral("beyanname"), QStringLiteral("byn_xmlVersion"));
    if (xml.isEmpty())
        return QString();
    QXmlStreamReader r(xml);
    int depth = 0;
    // A parse error also makes atEnd true, so malformed XML ends the loop and gives empty text
    // unless the element was met before the error.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            // The root has depth 1, so depth 2 keeps out both the root and deeper elements of the
            // same name.
            if (depth == 2 && r.name() == kind)
                return r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return QString();
}

}  // namespace MdlQuxorGenel
