/*
 * Turns ledger records into the JSON documents of an upload, driven by mapping tables in the
 * shared database instead of fixed column lists. An upload picks the relations of its process,
 * side and module and walks them depth-first, one relation for each nesting level. Columns come
 * from the cached field mapping, and for document and line tables rule rows decide which members
 * go out. A document row leaves its type and return flag in the object for its lines, so an object
 * builds one upload at a time. The same mapping also gives defaults, required fields, value lists
 * and SELECT texts.
 */
#include "isl/ortak/core/clsDftrByn.h"

#include "common/formats/mdlChlString.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QDate>
#include <QtCore/QXmlStreamReader>

#include <cmath>

namespace {

// Key column that belgeKur reads first from each table: it ties child rows to their parent and is
// left out of the JSON.
const QString kRef = QString::fromUtf8("fld_00_refæ");

QString unbracket(const QString &name)
{
    return mdlMainLibrary::gf_str_bracketName(name, false);
}

// Null, or a string of zero length. A string of blanks is not empty here, although metin below
// trims it down to an empty one.
bool bos(const QVariant &v)
{
    return qx::isEmptyOrNull(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QString metin(const QVariant &v)
{
    return bos(v) ? QString() : v.toString().trimmed();
}

// The brackets go first, or the closing one would hide the ending. Only the name is lower-cased,
// so the suffix has to be given in lower case.
bool endsWithTr(const QString &name, const char *suffix)
{
    return qx::lowerTr(unbracket(name)).endsWith(QString::fromUtf8(suffix));
}

// Takes out every occurrence of each name. The braces are part of the match, so removing kdv
// leaves {kdvOrani} in place.
void removeTags(QString &list, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        list.remove(u'{' + QString::fromUtf8(n) + u'}');
}

// Adds {name} only if the list does not hold it yet, so several rules may ask for the same member.
void addTag(QString &list, const char *name)
{
    const QString tag = u'{' + QString::fromUtf8(name) + u'}';
    if (!list.contains(tag))
        list += tag;
}

}  // namespace

// The module kind is read once, at construction; an object made before the kind changes goes on
// with the old one.
clsDftrByn::clsDftrByn() : modulTip_(mdldftrbynconst::gf_int_moduleKind()) {}

// The caches hold what was read through the earlier connections, so they are dropped here;
// otherwise the keys, mappings and rules of the old shared database would be answered for the new
// one.
void clsDftrByn::puSetConnections(const ServiceDb::Connection &yil, const ServiceDb::Connection &ortak,
                                  const ServiceDb::Connection &demirbas, const ServiceDb::Connection &tanim)
{
    yil_ = yil;
    ortak_ = ortak;
    demirbas_ = demirbas;
    tanim_ = tanim;
    alanCache_.clear();
    keyCache_.clear();
    ruleCache_.clear();
}

// A connection given to puSetConnections wins; a null one falls back to a numbered broker slot,
// resolved again on each call. cnOrtak and cnDemirbas work the same way.
ServiceDb::Connection clsDftrByn::cnYil() const
{
    return yil_ ? yil_ : ServiceDb::resolve(ServiceDb::DbRef::broker(1));
}

ServiceDb::Connection clsDftrByn::cnOrtak() const
{
    return ortak_ ? ortak_ : ServiceDb::resolve(ServiceDb::DbRef::broker(2));
}

ServiceDb::Connection clsDftrByn::cnDemirbas() const
{
    return demirbas_ ? demirbas_ : ServiceDb::resolve(ServiceDb::DbRef::broker(4));
}

// A text already in the list is not passed on again, so a query that fails for many rows with the
// same message reaches the handler once.
void clsDftrByn::reportError(const QString &text)
{
    if (text.isEmpty() || errors_.contains(text))
        return;
    errors_.append(text);
    if (onError_)
        onError_(text);
}

// Resolves a table number or ADO name, bracketed or not, to both of them. A numeric string such as
// "45" counts as a number. An empty or unknown key, or one that matches several rows, comes back
// unresolved, which callers test as ref 0. Such results are not cached and are looked up again
// next time.
clsDftrByn::TabloAnahtari clsDftrByn::tabloAnahtari(const QVariant &key) const
{
    bool isNumber = false;
    const int ref = key.toInt(&isNumber);
    const QString cacheKey = isNumber ? QString::number(ref) : unbracket(key.toString());
    const auto hit = keyCache_.constFind(cacheKey);
    if (hit != keyCache_.cend())
        return *hit;
    TabloAnahtari out;
    const ServiceDb::Connection cn = cnOrtak();
    if (!cn || cacheKey.isEmpty())
        return out;
    const ServiceDb::Rows rows =
        isNumber ? ServiceDb::query(cn, QStringLiteral("SELECT fld_00_refæ, fld_00_tableNameAdoæ FROM tbl_master_tablesæ "
                                                       "WHERE fld_00_refæ = ?"),
                                    {ref})
                 : ServiceDb::query(cn, QStringLiteral("SELECT fld_00_refæ, fld_00_tableNameAdoæ FROM tbl_master_tablesæ "
                                                       "WHERE fld_00_tableNameAdoæ = ?"),
                                    {cacheKey});
    if (!rows.ok) {
        const_cast<clsDftrByn *>(this)->reportError(QStringLiteral("Eşleştirme tablosu okunamadı: ") + rows.error);
        return out;
    }
    if (rows.rows.size() != 1)
        return out;
    out.ref = rows.rows.first().value(0).toInt();
    // A number gives the bracketed name from the table, a name keeps the caller's spelling, and a
    // later hit returns the spelling cached first. The SELECT builders therefore have to unbracket
    // and bracket it again.
    out.name = isNumber ? mdlMainLibrary::gf_str_bracketName(rows.rows.first().value(1).toString(), true) : key.toString();
    keyCache_.insert(cacheKey, out);
    return out;
}

QString clsDftrByn::puTableAdoName_str(int ref) const
{
    return tabloAnahtari(ref).name;
}

// An unknown table, a failed read and a blank JSON name all give an empty string and cannot be
// told apart by the result.
QString clsDftrByn::puTableJsonName_str(const QVariant &key) const
{
    const TabloAnahtari k = tabloAnahtari(key);
    if (k.ref == 0)
        return QString();
    const ServiceDb::Rows rows = ServiceDb::query(
        cnOrtak(), QStringLiteral("SELECT fld_00_tableNameJsonæ FROM tbl_master_tablesæ WHERE fld_00_refæ = ?"), {k.ref});
    return rows.ok && rows.rows.size() == 1 ? metin(rows.rows.first().value(0)) : QString();
}

// The active field mappings of a table in their set order, read once and kept until
// puSetConnections. A table without fields is cached as well; a failed read is reported but not
// cached, so the next call tries again.
QList<clsDftrByn::Alan> clsDftrByn::alanlar(const QVariant &table) const
{
    const TabloAnahtari k = tabloAnahtari(table);
    if (k.ref == 0)
        return {};
    const auto hit = alanCache_.constFind(k.ref);
    if (hit != alanCache_.cend())
        return *hit;
    const ServiceDb::Rows rows = ServiceDb::query(
        cnOrtak(),
        QStringLiteral("SELECT fld_00_adoNameæ, fld_00_jsonNameæ, fld_00_jsonDownloadNameæ, fld_00_processæ, "
                       "fld_00_isJsonNameæ, fld_00_adoDefaultæ, fld_00_requiredæ, fld_00_valueListQueryæ, fld_00_dataTypeæ "
                       "FROM tbl_master_fieldsæ WHERE fld_01_tableæ = ? AND fld_00_stateæ = 1 ORDER BY fld_00_orderæ"),
        {k.ref});
    if (!rows.ok) {
        const_cast<clsDftrByn *>(this)->reportError(QStringLiteral("Eşleştirme alanları okunamadı: ") + rows.error);
        return {};
    }
    QList<Alan> out;
    for (const QVariantList &r : rows.rows) {
        Alan a;
        a.adoName = metin(r.value(0));
        a.jsonName = metin(r.value(1));
        a.jsonDownloadName = metin(r.value(2));
        a.process = metin(r.value(3));
        // Only -1 counts as set. With 1 the field stays out of a {create} selection even when its
        // process text names it.
        a.sentInAll = mdlMainLibrary::gf_lng_toLong(r.value(4)) == -1;
        a.adoDefault = metin(r.value(5));
        a.required = mdlMainLibrary::gf_bln_toBoolean(r.value(6));
        a.valueListQuery = metin(r.value(7));
        a.dataType = metin(r.value(8)).toUpper();
        out.append(a);
    }
    alanCache_.insert(k.ref, out);
    return out;
}

// An unresolved table passes 0, for which alanlar returns no fields, so the result is an invalid
// QVariant, just as for a column without a default.
QVariant clsDftrByn::puFieldDefault(const QVariant &table, const QString &column) const
{
    for (const auto &[c, v] : puFieldDefaults(tabloAnahtari(table).ref))
        if (qx::equalsTr(c, column))
            return v;
    return QVariant();
}

QList<QPair<QString, QVariant>> clsDftrByn::puFieldDefaults(int ref) const
{
    QList<QPair<QString, QVariant>> out;
    for (const Alan &a : alanlar(ref)) {
        if (a.adoDefault.isEmpty())
            continue;
        // now(), in any letter case, becomes today's day number at the time of the call. Other
        // defaults go out as the text stored in the mapping, not converted to the column's data
        // type.
        if (a.adoDefault.compare(QLatin1String("now()"), Qt::CaseInsensitive) == 0)
            out.append({a.adoName, qx::dayNumber(QDate::currentDate())});
        else
            out.append({a.adoName, a.adoDefault});
    }
    return out;
}

// Each name stands in its own angle brackets, so a search for fld1 with its brackets does not
// match fld10.
QString clsDftrByn::puRequiredFields_str(int ref) const
{
    QString out;
    for (const Alan &a : alanlar(ref))
        if (a.required)
            out += u'<' + a.adoName + u'>';
    return out;
}

// A query that cannot be worked out is left out, already reported by listeSorgusuCoz, and the
// other columns still get theirs.
QList<clsDftrByn::ListeSorgusu> clsDftrByn::puValueListQueries(int ref) const
{
    QList<ListeSorgusu> out;
    for (const Alan &a : alanlar(ref)) {
        if (a.valueListQuery.isEmpty())
            continue;
        ListeSorgusu q;
        if (!listeSorgusuCoz(a.valueListQuery, &q))
            continue;
        q.column = a.adoName;
        out.append(q);
    }
    return out;
}

// Plain SQL passes through without parameters. Markup names a stored query by its key and pairs
// placeholders with values, which end up as bound parameters. On a failure the reason is reported
// and *out stays as it was.
bool clsDftrByn::listeSorgusuCoz(const QString &query, ListeSorgusu *out) const
{
    if (!mdlChlString::puIsMarkup_bln(query)) {
        out->sql = query;
        out->params.clear();
        return true;
    }
    // <…><key>k</key><params><p><a>{ph}</a><b>value</b></p>…</params></…>
    QXmlStreamReader xml(query);
    QString key;
    QList<QPair<QString, QString>> pairs;
    QStringList current;
    int depth = 0, paramsDepth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QString tag = xml.name().toString();
            if (depth == 2 && tag == QLatin1String("key")) {
                key = xml.readElementText().trimmed();
                // readElementText has already consumed the end tag, so the end branch below never
                // sees it and the depth is stepped back here. Without this, the following siblings
                // would be taken for deeper elements.
                --depth;
            } else if (depth == 2 && tag == QLatin1String("params")) {
                paramsDepth = depth;
            } else if (paramsDepth > 0 && depth == paramsDepth + 1) {
                // Each entry directly under params starts a new pair. Its first child is the
                // placeholder and its second the value, by position; a child's name matters only
                // for the firm lookup below.
                current.clear();
            } else if (paramsDepth > 0 && depth == paramsDepth + 2) {
                QString text = xml.readElementText().trimmed();
                --depth;
                if (tag == QLatin1String("value") && text.startsWith(QLatin1String("firma."), Qt::CaseInsensitive)) {
                    const QVariant v = MdlQuxorGenel::firmValue(unbracket(text.mid(6)));
                    text = metin(v);
                    // The leading \x01 tells the second pass to split this value. A blank firm
                    // value keeps the mark too, so it is handled as an empty list and not bound as
                    // an empty text.
                    current.append(QStringLiteral("\x01") + text);  // a list of codes
                } else {
                    current.append(text);
                }
            }
        } else if (xml.isEndElement()) {
            if (paramsDepth > 0 && depth == paramsDepth + 1 && current.size() >= 2)
                pairs.append({current.at(0), current.at(1)});
            if (depth == paramsDepth)
                paramsDepth = -1;
            --depth;
        }
    }
    if (xml.hasError() || key.isEmpty()) {
        const_cast<clsDftrByn *>(this)->reportError(QStringLiteral("Değer listesi sorgusu okunamadı: ") + query);
        return false;
    }
    QString sql = MdlQuxorGenel::prSpecialQuery_str(key, QStringLiteral("tbl_wq_queriesæ"));
    if (sql.isEmpty()) {
        const_cast<clsDftrByn *>(this)->reportError(QStringLiteral("'") + key + QStringLiteral("' sorgusu bulunamadı."));
        return false;
    }
    QList<std::pair<QString, QVariant>> values;
    for (const auto &[ph, value] : pairs) {
        if (!value.startsWith(u'\x01')) {
            values.append({ph, value});
            continue;
        }
        // A firm value is a list of codes: one bound value per code.
        const QStringList codes = value.mid(1).split(u',', Qt::SkipEmptyParts);
        QStringList marks;
        // For a placeholder ph and the firm value "1, 2" the marks are ph#0# and ph#1#, bound to 1
        // and 2. The closing # keeps mark 1 from matching the start of mark 10.
        for (int i = 0; i < codes.size(); ++i) {
            const QString mark = ph + u'#' + QString::number(i) + u'#';
            marks.append(mark);
            values.append({mark, codes.at(i).trimmed()});
        }
        // Without codes NULL takes the place of the list: an IN list stays valid SQL and matches
        // no row.
        const QString joined = marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QStringLiteral(", "));
        sql.replace(u'\'' + ph + u'\'', joined);
        sql.replace(ph, joined);
    }
    const MdlQuxorGenel::BoundStatement bound = MdlQuxorGenel::bindPlaceholders(sql, values);
    out->sql = bound.sql;
    out->params = bound.params;
    return true;
}

// Translates a local column name to its JSON member name. A column that is not mapped, or is
// mapped without such a name, gives an empty string, which the rule readers take as nothing to
// add.
QString clsDftrByn::jsonAdi(const QVariant &table, const QString &column, bool download) const
{
    for (const Alan &a : alanlar(table))
        if (qx::equalsTr(a.adoName, column))
            return download ? a.jsonDownloadName : a.jsonName;
    return QString();
}

// Selects by local names without aliases. Here sentInAll is asked for {download} too, unlike in
// secilenAlanlar, while "all" takes every active field. Empty when the table is unknown or no
// field fits, so that no SELECT without columns is built.
QString clsDftrByn::selectDuz(const QVariant &table, const QString &process) const
{
    const TabloAnahtari k = tabloAnahtari(table);
    if (k.ref == 0)
        return QString();
    QStringList cols;
    for (const Alan &a : alanlar(k.ref)) {
        if (process == QLatin1String("all") || (a.process.contains(process) && a.sentInAll))
            cols.append(mdlMainLibrary::gf_str_bracketName(a.adoName, true));
    }
    if (cols.isEmpty())
        return QString();
    return QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM ") +
           mdlMainLibrary::gf_str_bracketName(unbracket(k.name), true);
}

// {download} takes a field by its process text alone; the other processes also need sentInAll, and
// "all" looks at neither.
QList<clsDftrByn::Alan> clsDftrByn::secilenAlanlar(const QVariant &table, const QString &process) const
{
    const bool download = process == QLatin1String("{download}");
    QList<Alan> out;
    for (const Alan &a : alanlar(table))
        if (process == QLatin1String("all") || (a.process.contains(process) && (download || a.sentInAll)))
            out.append(a);
    return out;
}

// As selectDuz, but with the fields of secilenAlanlar and each JSON name as the column's alias. A
// field without a JSON name keeps its local one.
QString clsDftrByn::selectTakmaAdli(const QVariant &table, const QString &process) const
{
    const TabloAnahtari k = tabloAnahtari(table);
    if (k.ref == 0)
        return QString();
    QStringList cols;
    for (const Alan &a : secilenAlanlar(k.ref, process)) {
        const QString local = mdlMainLibrary::gf_str_bracketName(a.adoName, true);
        cols.append(a.jsonName.isEmpty() ? local : local + QStringLiteral(" AS [") + a.jsonName + u']');
    }
    if (cols.isEmpty())
        return QString();
    return QStringLiteral("SELECT ") + cols.join(u',') + QStringLiteral(" FROM ") +
           mdlMainLibrary::gf_str_bracketName(unbracket(k.name), true);
}

// Sorts the mapping's data type words into the kinds that uyeYaz and jsonDegeri handle, whatever
// their letter case. A word not listed gives Bilinmiyor, for which both produce no value.
clsDftrByn::Tur clsDftrByn::turOf(const QString &dataType)
{
    const QString t = dataType.toUpper();
    if (t == QLatin1String("INT") || t == QLatin1String("LNG") || t == QLatin1String("BYTE") || t == QLatin1String("COUNTER"))
        return Tur::Tamsayi;
    if (t == QLatin1String("DBL") || t == QLatin1String("SNG") || t == QLatin1String("CUR"))
        return Tur::Sayi;
    if (t == QLatin1String("TXT") || t == QLatin1String("MEMO"))
        return Tur::Metin;
    if (t == QLatin1String("DATE"))
        return Tur::Tarih;
    if (t == QLatin1String("BOOLEAN"))
        return Tur::Mantiksal;
    return Tur::Bilinmiyor;
}

// An empty value leaves the member out, except for a boolean, which is written as JSON null. Zero
// is a real value for a number, but for a date it means that there is none.
bool clsDftrByn::uyeYaz(qx::formats::JsonObject &obj, const QString &name, const QVariant &value, Tur tur) const
{
    switch (tur) {
    case Tur::Metin:
        if (bos(value))
            return false;
        return obj.setText(name, value.toString());
    case Tur::Tarih: {
        if (bos(value) || value.toDouble() == 0)
            return false;
        // A fraction of the day number is dropped: 45000.75 is written as day 45000.
        return obj.setText(name, qx::dateOfDayNumber(std::floor(value.toDouble())).toString(QStringLiteral("yyyy-MM-dd")));
    }
    case Tur::Sayi:
        if (qx::isEmptyOrNull(value))
            return false;
        return obj.setNumber(name, mdlMainLibrary::gf_dbl_round(value.toDouble(), 2), 2);
    case Tur::Tamsayi:
        if (qx::isEmptyOrNull(value))
            return false;
        return obj.setInteger(name, value.toLongLong());
    case Tur::Mantiksal:
        if (qx::isEmptyOrNull(value))
            return obj.setNull(name);
        return obj.setBool(name, mdlMainLibrary::gf_bln_toBoolean(value));
    case Tur::Bilinmiyor:
        return false;
    }
    return false;
}

void clsDftrByn::satirJson(const QList<QPair<QString, QVariant>> &row, const QHash<QString, Tur> &types,
                           qx::formats::JsonObject &obj)
{
    // uyeYaz needs an object to be called on but reads none of its fields, so a blank one will do.
    clsDftrByn writer;
    for (const auto &[name, value] : row) {
        // Testing for empty values here means that a null boolean is left out, where uyeYaz alone
        // would write null. A column missing from types is written as text.
        if (qx::equalsTr(name, kRef) || bos(value))
            continue;
        (void)writer.uyeYaz(obj, name, value, types.value(name, Tur::Metin));  // false only for an empty value
    }
}

// The way back from uyeYaz: a JSON member as the value to store. An empty member, an unreadable
// date and an unknown type give nullopt, which keeps them apart from a real 0 or false.
std::optional<QVariant> clsDftrByn::jsonDegeri(const qx::formats::JsonObject &obj, const QString &member, Tur tur)
{
    const QVariant v = obj.value(member);
    if (bos(v))
        return std::nullopt;
    switch (tur) {
    case Tur::Metin:
        // turOf puts MEMO under Metin as well, so long memo texts are cut to 255 characters too.
        return QVariant(v.toString().left(255));
    case Tur::Tarih: {
        // The first ten characters hold the day, so "2024-03-15T08:30:00" is read as 2024-03-15
        // and its time is dropped.
        const QString s = v.toString().left(10);
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return std::nullopt;
        return QVariant(qx::dayNumber(d));
    }
    case Tur::Tamsayi:
        // Cut towards zero, not rounded: 3.9 gives 3 and -3.9 gives -3.
        return QVariant(qlonglong(std::trunc(v.toDouble())));
    case Tur::Sayi:
        return QVariant(v.toDouble());
    case Tur::Mantiksal:
        // True is stored as -1, as Access does.
        return QVariant(v.toBool() ? -1 : 0);
    case Tur::Bilinmiyor:
        break;
    }
    return std::nullopt;
}

// Gives the first row of a rule query and, if asked, its INT columns. False means that the query
// failed, with *row and *found untouched; no matching row is a success with *found false and is
// cached too. The column list is kept with the row, so callers of the same statement have to agree
// on asking for it.
bool clsDftrByn::ilkSatir(const QString &sql, const QVariantList &params, Satir *row, bool *found,
                          QStringList *intColumns) const
{
    // The rule tables do not change while a client builds documents: each
    // combination of codes is read once.
    QString key = sql;
    // The separator keeps the values apart: without it "1" and "23" would make the same key as
    // "12" and "3".
    for (const QVariant &p : params)
        key += u'\x1f' + p.toString();
    if (const auto hit = ruleCache_.constFind(key); hit != ruleCache_.cend()) {
        *row = hit->row;
        *found = hit->found;
        if (intColumns)
            *intColumns = hit->ints;
        return true;
    }
    const ServiceDb::Connection cn = cnOrtak();
    const ServiceDb::Rows rows = ServiceDb::query(cn, sql, params);
    if (!rows.ok) {
        const_cast<clsDftrByn *>(this)->reportError(QStringLiteral("Seçim tablosu okunamadı: ") + rows.error);
        return false;
    }
    *found = !rows.rows.isEmpty();
    row->clear();
    if (*found)
        for (int c = 0; c < rows.columns.size(); ++c)
            row->insert(rows.columns.at(c), rows.rows.first().value(c));
    if (intColumns) {
        intColumns->clear();
        // The rule columns are the table's small-integer ones.
        const QString from = sql.section(QStringLiteral(" FROM "), 1).section(u' ', 0, 0);
        // The table name is the word after FROM, so the statement needs that keyword in capitals
        // between blanks and a table name without blanks. If the table's columns are not known,
        // the list stays empty and no rule column counts.
        if (const qx::DbTableInfo *info = cn ? cn->tableInfo(unbracket(from)) : nullptr)
            for (const QString &c : rows.columns) {
                const int i = info->columnIndex(c);
                if (i >= 0 && info->columns.at(i).logicalType == QLatin1String("INT"))
                    intColumns->append(c);
            }
    }
    ruleCache_.insert(key, {*row, *found, intColumns ? *intColumns : QStringList()});
    return true;
}

// Lists the members a document may carry as a run of {name} tags. The rule table's name is put
// together from side and module: income under KindSMDefter reads tbl_om_selectedGelirSmdMacæ. A
// '*' row serves any document type. With no row at all, only the document type is listed.
bool clsDftrByn::belgeUyeListesi(int side, const Satir &row, QString *list)
{
    const bool gelir = side == 1;
    const QString mod = modulTip_ == mdldftrbynconst::KindSMDefter ? QStringLiteral("Smd") : QStringLiteral("Isl");
    const QString typeJson = gelir ? QStringLiteral("gelirBelgeTuruKodu") : QStringLiteral("giderBelgeTuruKodu");
    const QString key = gelir ? QString::fromUtf8("fld_02_gelirBelgeTuruKoduæ") : QString::fromUtf8("fld_02_giderBelgeTuruKoduæ");
    const QString table = QStringLiteral("tbl_om_selected") + (gelir ? QStringLiteral("Gelir") : QStringLiteral("Gider")) + mod +
                          QString::fromUtf8("Macæ");
    const int docRef = tabloAnahtari(mdldftrbynconst::gf_str_tableName(
                                         modulTip_ == mdldftrbynconst::KindSMDefter ? (gelir ? 22 : 24) : (gelir ? 45 : 47)))
                           .ref;
    *list = u'{' + typeJson + u'}';
    Satir sel;
    bool found = false;
    QStringList ints;
    if (!ilkSatir(QStringLiteral("SELECT TOP 1 * FROM ") + table + QStringLiteral(" WHERE [") + key + QStringLiteral("] = ? OR [") +
                      key + QStringLiteral("] = '*'"),
                  {metin(row.value(typeJson))}, &sel, &found, &ints))
        return false;
    if (!found)
        return true;
    // A 1 in a rule column lets the member mapped to that column go out. The key column is no
    // flag, so it is passed over.
    for (const QString &c : ints) {
        if (qx::equalsTr(c, key) || mdlMainLibrary::gf_lng_toLong(sel.value(c)) != 1)
            continue;
        const QString j = jsonAdi(docRef, c);
        if (!j.isEmpty())
            addTag(*list, j.toUtf8().constData());
    }
    return true;
}

// Relies on belgeTuru_ and iade_ of the document the line belongs to, which belgeKur sets
// beforehand. The steps work on one list in turn: the members of the rule row first, then removals
// and additions that depend on the line's own codes.
bool clsDftrByn::satirUyeListesi(int side, const Satir &row, QString *list)
{
    const bool gelir = side == 1;
    const bool smd = modulTip_ == mdldftrbynconst::KindSMDefter;
    const QString mod = smd ? QStringLiteral("Smd") : QStringLiteral("Isl");
    const int lineRef = tabloAnahtari(mdldftrbynconst::gf_str_tableName(smd ? (gelir ? 23 : 25) : (gelir ? 46 : 48))).ref;
    const QString kindCol = gelir ? QString::fromUtf8("fld_02_satisTuruKoduæ") : QString::fromUtf8("fld_02_alisTuruKoduæ");
    const QString recCol = gelir ? QString::fromUtf8("fld_02_gelirKayitTuruKoduæ") : QString::fromUtf8("fld_02_giderKayitTuruKoduæ");
    const QString subCol =
        gelir ? QString::fromUtf8("fld_02_gelirKayitAltTuruKoduæ") : QString::fromUtf8("fld_02_giderKayitAltTuruKoduæ");
    const QString docCol = gelir ? QString::fromUtf8("fld_02_gelirBelgeTuruKoduæ") : QString::fromUtf8("fld_02_giderBelgeTuruKoduæ");
    const QString kindJson = jsonAdi(lineRef, kindCol), recJson = jsonAdi(lineRef, recCol), subJson = jsonAdi(lineRef, subCol);
    *list = gelir ? QStringLiteral("{gelirBelgeTuruKodu}") : QStringLiteral("{giderBelgeTuruKodu}");
    for (const QString &j : {kindJson, recJson, subJson})
        if (!j.isEmpty())
            *list += u'{' + j + u'}';
    // The row is keyed by JSON names, so the local column names had to be translated before their
    // values could be read.
    const QString kind = metin(row.value(kindJson)), rec = metin(row.value(recJson)), sub = metin(row.value(subJson));
    Satir sel;
    bool found = false;
    QStringList ints;
    const QString table = QStringLiteral("tbl_om_selected") + (gelir ? QStringLiteral("Gelir") : QStringLiteral("Gider")) + mod +
                          QString::fromUtf8("Dacæ");
    if (!ilkSatir(QStringLiteral("SELECT TOP 1 * FROM ") + table + QStringLiteral(" WHERE ( [") + docCol + QStringLiteral("] = ? OR [") +
                      docCol + QStringLiteral("] = '*' ) AND ( [") + kindCol + QStringLiteral("] = ? OR [") + kindCol +
                      QStringLiteral("] = '*' ) AND ( [") + recCol + QStringLiteral("] = ? OR [") + recCol + QStringLiteral("] = '*' )"),
                  {belgeTuru_, kind, rec}, &sel, &found, &ints))
        return false;
    // ints is filled from the table's structure even when no row matched, so found has to be
    // tested first.
    if (found)
        for (const QString &c : ints)
            if (mdlMainLibrary::gf_lng_toLong(sel.value(c)) == 1) {
                const QString j = jsonAdi(lineRef, c);
                if (!j.isEmpty())
                    addTag(*list, j.toUtf8().constData());
            }
    if (iade_ || (gelir && kind == QLatin1String("3")))
        addTag(*list, "kdvsizIslem");
    // Has to follow the rule row, since a removal only reaches tags already in the list; a later
    // step may still add one.
    if (mdlMainLibrary::gf_bln_toBoolean(row.value(QStringLiteral("kdvsizIslem"))))
        removeTags(*list, {"kdv", "kdvOrani", "kismiTevkifatKodu", "kismiTevkifatOrani"});
    const bool kismi = !metin(row.value(QStringLiteral("kismiTevkifatKodu"))).isEmpty();
    if (!kismi)
        removeTags(*list, {"kismiTevkifatKodu", "kismiTevkifatOrani"});
    // Without a code its rate and amount go as well; with one, all three are listed whatever the
    // rule row said. A tag may then stand twice, which changes nothing, because the list is only
    // searched.
    if (metin(row.value(QStringLiteral("stopajKodu"))).isEmpty())
        removeTags(*list, {"stopajKodu", "stopajOrani", "stopajTutari"});
    else
        *list += QStringLiteral("{stopajKodu}{stopajOrani}{stopajTutari}");
    // For a year before 2020 naceKodu is taken out even if the rule row above listed it.
    if (mdlQuxorDB::puYil_int() < 2020)
        removeTags(*list, {"naceKodu"});
    if (gelir) {
        // A line with an exemption code also lists the matching rate, whether or not the rule row
        // did.
        if (!metin(row.value(QStringLiteral("tamIstisnaKodu"))).isEmpty())
            addTag(*list, "tamIstisnaOrani");
        if (!metin(row.value(QStringLiteral("kismiIstisnaKodu"))).isEmpty())
            addTag(*list, "kismiIstisnaOrani");
        if (kismi)
            addTag(*list, "kismiTevkifatOrani");
    } else {
        if (!smd) {
            // A second rule table adds members by record type and sub-type. It is matched on the
            // exact codes, without a '*' row, and sel, found and ints are filled anew.
            if (!ilkSatir(QString::fromUtf8("SELECT TOP 1 * FROM tbl_om_selectedGiderIslDac2æ WHERE [fld_02_giderKayitTuruKoduæ] = ? "
                                            "AND [fld_02_giderKayitAltTuruKoduæ] = ?"),
                          {rec, sub}, &sel, &found, &ints))
                return false;
            if (found)
                for (const QString &c : ints)
                    if (mdlMainLibrary::gf_lng_toLong(sel.value(c)) == 1) {
                        const QString j = jsonAdi(lineRef, c);
                        if (!j.isEmpty())
                            addTag(*list, j.toUtf8().constData());
                    }
        }
        if (kismi)
            addTag(*list, "sorumluSifatiylaBeyanEdilecekKDVTutari");
    }
    return true;
}

// process is 1 create, 2 update or 3 delete and indexes tags, so it is checked first; side 1 is
// income. where takes the place of {manuelWhere} in the relations' clauses as plain SQL text and
// has to fit there. *json is written only on success.
bool clsDftrByn::puUploadBelge(int process, int side, const QString &where, QString *json)
{
    static const char *const tags[] = {"", "{create}", "{update}", "{delete}"};
    if (process < 1 || process > 3) {
        reportError(QStringLiteral("Bilinmeyen gönderim işlemi: ") + QString::number(process));
        return false;
    }
    // Clears what an earlier call left behind; its relations would otherwise stay in front of the
    // new ones and its document type and return flag would carry over.
    process_ = process;
    side_ = side;
    iliskiler_.clear();
    refs_.clear();
    belgeTuru_.clear();
    iade_ = false;
    const QString tag = QString::fromLatin1(tags[process]);
    const ServiceDb::Rows rel = ServiceDb::query(
        cnOrtak(),
        QStringLiteral("SELECT fld_01_moduleæ, fld_00_tableNameAdoæ, fld_00_tableNameJsonæ, fld_00_whereæ FROM sql_master_relationTablesæ "
                       "WHERE fld_00_gelirGideræ = ? AND fld_00_processæ = ? ORDER BY fld_00_orderæ"),
        {side, tag});
    if (!rel.ok) {
        reportError(QStringLiteral("İlişki tabloları okunamadı: ") + rel.error);
        return false;
    }
    const QString moduleTag = u'{' + QString::number(modulTip_) + u'}';
    // The braces make the module match exact: {5} is not found in {15}. The kept rows stay in
    // query order, and their position becomes the nesting level in belgeKur.
    for (const QVariantList &r : rel.rows) {
        if (!metin(r.value(0)).contains(moduleTag))
            continue;
        iliskiler_.append({metin(r.value(1)), metin(r.value(2)), metin(r.value(3)).replace(QStringLiteral("{manuelWhere}"), where)});
    }
    if (iliskiler_.isEmpty()) {
        reportError(QStringLiteral("'") + tag + (side == 1 ? QStringLiteral("' gelir") : QStringLiteral("' gider")) +
                    QStringLiteral(" belgesi için ilişki tablosu tanımı bulunamadı."));
        return false;
    }
    const Iliski &top = iliskiler_.first();
    // Runs the top relation's clause once on its own to note the keys of the chosen records in
    // refs_. {curRef} is not filled in here, so the top clause cannot use it. Finding no record is
    // not an error.
    const ServiceDb::Rows docs =
        ServiceDb::query(cnYil(), QStringLiteral("SELECT fld_00_refæ FROM ") + mdlMainLibrary::gf_str_bracketName(top.table, true) +
                                      u' ' + top.where);
    if (!docs.ok) {
        reportError(QStringLiteral("Belgeler okunamadı: ") + docs.error);
        return false;
    }
    for (const QVariantList &r : docs.rows)
        refs_.append({r.value(0).toLongLong(), QString()});
    qx::formats::JsonObject root;
    if (!belgeKur(0, 0, root))
        return false;
    *json = root.toText(false);
    return true;
}

// Builds the array of one relation in obj and, inside each of its elements, the array of the next
// relation, so three relations give a document three levels deep. The first failure ends the whole
// build.
bool clsDftrByn::belgeKur(int level, qint64 parentRef, qx::formats::JsonObject obj)
{
    static const char *const tags[] = {"", "{create}", "{update}", "{delete}"};
    const Iliski &rel = iliskiler_.at(level);
    // {curRef} ties the rows to their parent: under the parent with key 17, "= {curRef}" becomes
    // "= 17". The top level gets 0.
    const QString where = QString(rel.where).replace(QStringLiteral("{curRef}"), QString::number(parentRef));
    qx::formats::JsonObject array = obj.setArray(rel.json);
    const QString tag = QString::fromLatin1(tags[process_]);
    // The local columns are read by their own names and renamed here: the
    // data layer spells an alias that matches a column of another table as
    // that column is spelled ("tutar" as "Tutar").
    const QList<Alan> cols = secilenAlanlar(rel.table, tag);
    if (cols.isEmpty()) {
        reportError(QStringLiteral("'") + rel.table + QStringLiteral("' tablosunun eşleştirme tanımı yok."));
        return false;
    }
    // names and locals run in parallel with the key at index 0, so r.value(c) is the value of
    // names.at(c) in the loops below.
    QStringList names{kRef}, locals{QStringLiteral("[fld_00_refæ]")};
    QHash<QString, Tur> types;
    for (const Alan &a : cols) {
        const QString n = a.jsonName.isEmpty() ? a.adoName : a.jsonName;
        names.append(n);
        locals.append(mdlMainLibrary::gf_str_bracketName(a.adoName, true));
        types.insert(n, turOf(a.dataType));
    }
    const QString sql = QStringLiteral("SELECT ") + locals.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                        mdlMainLibrary::gf_str_bracketName(unbracket(rel.table), true) + u' ' + where;
    const ServiceDb::Rows rows = ServiceDb::query(cnYil(), sql);
    if (!rows.ok) {
        reportError(QStringLiteral("'") + rel.table + QStringLiteral("' okunamadı: ") + rows.error);
        return false;
    }
    const bool kdvDonem9 = mdlMainLibrary::gf_lng_toLong(MdlQuxorGenel::firmValue(QStringLiteral("Kdv Dönem"))) == 9;
    const bool mac = endsWithTr(rel.table, "macæ"), dac = endsWithTr(rel.table, "dacæ");
    // Stays empty for a delete and for tables ending in neither macæ nor dacæ, and an empty list
    // means that no member is filtered out.
    QString members;
    for (const QVariantList &r : rows.rows) {
        Satir row;
        for (int c = 0; c < names.size(); ++c)
            row.insert(names.at(c), r.value(c));
        if (process_ != 3) {
            if (mac) {
                // Both are set before going down to the lines, because satirUyeListesi reads them.
                // A document's lines are finished before the next document row replaces the
                // values.
                belgeTuru_ = metin(row.value(side_ == 1 ? QStringLiteral("gelirBelgeTuruKodu") : QStringLiteral("giderBelgeTuruKodu")));
                iade_ = mdlMainLibrary::gf_bln_toBoolean(row.value(QStringLiteral("iade")));
                if (!belgeUyeListesi(side_, row, &members))
                    return false;
            } else if (dac) {
                if (!satirUyeListesi(side_, row, &members))
                    return false;
            }
        }
        qx::formats::JsonObject element = array.appendObject();
        for (int c = 0; c < names.size(); ++c) {
            const QString name = names.at(c);
            if (c == 0 || qx::equalsTr(name, kRef))
                continue;
            // When the firm's "Kdv Dönem" is 9 these five members are left out, even where the
            // rules list them.
            if (kdvDonem9 && (name == QLatin1String("kdvsizIslem") || name == QLatin1String("kdv") ||
                              name == QLatin1String("kdvOrani") || name == QLatin1String("kismiTevkifatKodu") ||
                              name == QLatin1String("kismiTevkifatOrani")))
                continue;
            // The service's identifier names the record in every process.
            if (!members.isEmpty() && name != QLatin1String("id") && !members.contains(u'{' + name + u'}'))
                continue;
            (void)uyeYaz(element, name, r.value(c), types.value(name, Tur::Bilinmiyor));  // false: nothing to write
        }
        // This row's key becomes {curRef} one level down. The child array is set before its rows
        // are read, so a record without children still gets one, empty.
        if (level + 1 < iliskiler_.size() && !belgeKur(level + 1, r.value(0).toLongLong(), element))
            return false;
    }
    return true;
}
