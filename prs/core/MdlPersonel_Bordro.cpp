/*
 * Builds the payroll register as one table in a temporary work database. The design rows in the
 * common database say which tables to copy, how to join them and which formulas become columns;
 * puInit reads them and must come first. puStart then copies the common and employer tables and
 * creates the register, and puRefresh repeats only what a new employer or month choice requires.
 * The header and footer texts are queries run on the same work database, so they need it open.
 */
#include "prs/core/MdlPersonel_Bordro.h"

#include "common/data/DbSchema.h"
#include "common/data/SqlDialect.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace MdlPersonel {

namespace {

const QString kBordroSection = QStringLiteral("Personel");
const QString kBordroTable = QStringLiteral("Bordro");
// A caption longer than this is cut, "..." marking the cut.
constexpr int kBordroCaptionMax = 30;

// Returns false, so a caller can store the text and leave in one statement.
bool bordroFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Only the first and last characters are tested after trimming; the text is not parsed.
bool bordroMarkup(const QString &text)
{
    const QString t = text.trimmed();
    return t.startsWith(u'<') && t.endsWith(u'>');
}

// Engine number and path together identify a database, so two connection objects on the same file
// compare as equal. A null connection gives an empty text.
QString bordroConnectionText(const qx::DbConnectionPtr &cn)
{
    return cn ? QString::number(int(cn->engine())) + u'|' + cn->path() : QString();
}

// The type word is matched anywhere in the cell, so a design row whose type cell holds both "isci"
// and "isvrn" serves both registers. `error` is written only when the read fails.
ServiceDb::Rows bordroDesignRows(const QString &sql, const QString &word, QString *error)
{
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    ServiceDb::Rows rs;
    if (!common) {
        rs.error = QStringLiteral("Ortak veritabanı açılamadı.");
    } else {
        rs = ServiceDb::query(common, sql, {u'%' + word + u'%'});
    }
    if (!rs.ok && error)
        *error = QStringLiteral("Bordro tasarımı okunamadı: ") + rs.error;
    return rs;
}

QString bordroText(const QVariantList &row, int i) { return i < row.size() ? row.at(i).toString() : QString(); }

}  // namespace

// Any type other than 2 gives the employer's word, in line with puInit, which turns other values
// into 1.
QString bordroTypeWord(int type) { return type == 2 ? QStringLiteral("isci") : QStringLiteral("isvrn"); }

// These words become part of the stored parameter keys and are looked up in the defaults table, so
// changing one loses the choices saved under it.
const QStringList &bordroHfPositions()
{
    static const QStringList p{QStringLiteral("headerLeft"), QStringLiteral("headerCenter"), QStringLiteral("headerRight"),
                               QStringLiteral("footerLeft"), QStringLiteral("footerCenter"), QStringLiteral("footerRight")};
    return p;
}

// The pattern is tied to the end of the caption only and wants exactly two digits there.
// "EkOdeme_07" returns 1 with nn 7, and "X_EkKesinti_12" returns 2 with nn 12. "EkOdeme_7" returns
// 0 and leaves *nn untouched.
int bordroEkKolon(const QString &caption, int *nn)
{
    static const QRegularExpression re(QStringLiteral("(EkOdeme|EkKesinti)_(\\d\\d)$"));
    const QRegularExpressionMatch m = re.match(caption);
    if (!m.hasMatch())
        return 0;
    if (nn)
        *nn = m.captured(2).toInt();
    return m.captured(1) == QStringLiteral("EkOdeme") ? 1 : 2;
}

PrsBordroData::~PrsBordroData() { puTempDbClose(); }

bool PrsBordroData::puInit(int type, bool alwaysCommon, QString *error)
{
    QX_TRACE("clsPrsBordro", "puInit");
    type_ = type == 2 ? 2 : 1;
    alwaysCommon_ = alwaysCommon;
    built_ = false;
    const QString word = typeWord();
    const ServiceDb::Rows t = bordroDesignRows(
        QStringLiteral("SELECT fld_str_pathæ, fld_str_nameæ, fld_str_aliasæ, fld_str_linkTypeæ, fld_str_linkæ, fld_str_whereæ, "
                       "fld_str_tableOrderæ FROM tbl_prsBrdTablesæ WHERE fld_str_bordroTypeæ LIKE ? ORDER BY fld_str_orderæ"),
        word, error);
    if (!t.ok)
        return false;
    tables_.clear();
    // The link type is upper-cased because join() compares it with exact upper-case words. The row
    // order matters as well, since join() nests the tables in this sequence.
    for (const QVariantList &r : t.rows)
        tables_ << BordroTablo{bordroText(r, 0).trimmed(), bordroText(r, 1).trimmed(), bordroText(r, 2).trimmed(), bordroText(r, 3).trimmed().toUpper(),
                               bordroText(r, 4), bordroText(r, 5), bordroText(r, 6)};
    const ServiceDb::Rows f = bordroDesignRows(
        QStringLiteral("SELECT fld_str_formulaæ, fld_str_refæ, fld_str_captionæ, fld_str_formatæ, fld_str_clmnTagæ, "
                       "fld_int_aggFunctionæ, fld_int_clmnTypeæ, fld_int_sortTypeæ, fld_int_textAlignæ, fld_int_groupæ, "
                       "fld_bln_clmnVisibleæ FROM tbl_prsBrdFieldsæ WHERE fld_str_bordroTypeæ LIKE ? ORDER BY fld_str_orderæ"),
        word, error);
    if (!f.ok)
        return false;
    fields_.clear();
    for (const QVariantList &r : f.rows) {
        BordroAlan a;
        a.formula = bordroText(r, 0);
        a.ref = bordroText(r, 1).trimmed();
        a.caption = bordroText(r, 2);
        a.format = bordroText(r, 3);
        a.tag = bordroText(r, 4);
        a.aggFunction = r.value(5).toInt();
        a.clmnType = r.value(6).toInt();
        // A missing or zero sort type becomes 1, and a missing visibility below counts as visible.
        a.sortType = r.value(7).isNull() || r.value(7).toInt() == 0 ? 1 : r.value(7).toInt();
        a.textAlign = r.value(8).toInt();
        a.group = r.value(9).toInt();
        a.visible = r.value(10).isNull() || r.value(10).toBool();
        // Both parts are needed, as fieldList() writes each field as "formula AS ref"; a row
        // lacking one would break the whole statement.
        if (!a.ref.isEmpty() && !a.formula.trimmed().isEmpty())
            fields_ << a;
    }
    // Without a field the register's SELECT would have no columns, so the design is refused here.
    if (fields_.isEmpty())
        return bordroFail(error, QStringLiteral("Bordro tasarımında '%1' için alan tanımı yok.").arg(word));
    const ServiceDb::Rows h = bordroDesignRows(
        QStringLiteral("SELECT fld_str_keyæ, fld_str_formulaæ, fld_str_captionæ, fld_str_prefixæ FROM tbl_prsBrdHfFieldsæ "
                       "WHERE fld_str_bordroTypeæ LIKE ? ORDER BY fld_str_orderæ"),
        word, error);
    if (!h.ok)
        return false;
    hfItems_.clear();
    for (const QVariantList &r : h.rows)
        if (!bordroText(r, 0).trimmed().isEmpty())
            hfItems_ << BordroHfItem{bordroText(r, 0).trimmed(), bordroText(r, 1), bordroText(r, 2), bordroText(r, 3)};
    const ServiceDb::Rows d = bordroDesignRows(
        QStringLiteral("SELECT fld_str_nameæ, fld_str_defaultsæ FROM tbl_prsBrdHfDefaultsæ WHERE fld_str_bordroTypeæ LIKE ?"),
        word, error);
    if (!d.ok)
        return false;
    hfDefaults_.clear();
    for (const QVariantList &r : d.rows)
        hfDefaults_.insert(bordroText(r, 0).trimmed(), bordroText(r, 1));
    return true;
}

// The flag is only raised here; a successful rebuild lowers it. Months are compared as joined
// text, so the same list costs nothing, while {1,2} and {2,1} count as different.
void PrsBordroData::setPupMonths(const QList<int> &months)
{
    QStringList parts;
    for (int m : months)
        parts << QString::number(m);
    const QString joined = parts.join(u',');
    if (joined != months_)
        monthsChanged_ = true;
    months_ = joined;
}

// The employee code goes in as a quoted SQL text, the months and year as plain numbers. With no
// months chosen the list becomes "0", which keeps a condition such as IN ({months_str}) valid.
QString PrsBordroData::placeholders(const QString &textIn) const
{
    QString s = textIn;
    s.replace(QStringLiteral("{prsKod_str}"), qx::SqlDialect::quoteText(prsKod_));
    s.replace(QStringLiteral("{months_str}"), months_.isEmpty() ? QStringLiteral("0") : months_);
    s.replace(QStringLiteral("{year_int}"), QString::number(year_));
    return s;
}

// Formula "P.Net" with ref "NetTutar" gives "P.Net AS NetTutar". The text can be kept between
// rebuilds because its placeholders stay in it and are filled in by rebuild().
QString PrsBordroData::fieldList()
{
    if (fieldList_.isEmpty()) {
        QStringList items;
        for (const BordroAlan &a : fields_)
            items << a.formula.trimmed() + QStringLiteral(" AS ") + a.ref;
        fieldList_ = items.join(QStringLiteral(", "));
    }
    return fieldList_;
}

// Each join wraps everything before it in brackets. TABLE P followed by LEFT JOIN K with link "ON
// P.a = K.a" gives "( P LEFT JOIN K ON P.a = K.a )", and a further join would enclose that whole.
// A second TABLE row is added after a comma instead. The design must therefore begin with a TABLE
// row.
QString PrsBordroData::join()
{
    if (join_.isEmpty()) {
        QString j;
        for (const BordroTablo &t : tables_) {
            // A row of another kind is copied for the page texts only.
            if (t.alias.isEmpty() || t.name.isEmpty())
                continue;
            if (t.linkType == QStringLiteral("TABLE"))
                j = j.isEmpty() ? t.alias : j + QStringLiteral(", ") + t.alias;
            else if (t.linkType == QStringLiteral("INNER JOIN") || t.linkType == QStringLiteral("LEFT JOIN"))
                j = QStringLiteral(" ( ") + j + u' ' + t.linkType + u' ' + t.alias + u' ' + t.link + QStringLiteral(" ) ");
        }
        join_ = j;
    }
    return join_;
}

// Conditions of all the design tables are joined with AND, but only the first non-blank order is
// used. The dot between the two parts is written even when there is no order, so the text after it
// may be empty.
QString PrsBordroData::prSqlRead_str() const
{
    QStringList where;
    QString order;
    for (const BordroTablo &t : tables_) {
        if (!t.where.trimmed().isEmpty())
            where << t.where.trimmed();
        if (order.isEmpty() && !t.tableOrder.trimmed().isEmpty())
            order = t.tableOrder.trimmed();
    }
    QString sql = QStringLiteral("SELECT * FROM ") + kBordroTable;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" · ");
    if (!order.isEmpty())
        sql += QStringLiteral("ORDER BY ") + order;
    return placeholders(sql);
}

// An open work database is reused, which keeps the tables already copied. The path is kept as a
// member because puTempDbClose needs it to delete the file.
bool PrsBordroData::ensureTemp(QString *error)
{
    if (temp_ && temp_->isOpen())
        return true;
    tempPath_.clear();
    temp_ = mdlDatabaseAdo::DBTempCreate(tempPath_);
    if (!temp_)
        return bordroFail(error, QStringLiteral("Bordro çalışma veritabanı oluşturulamadı: ") + mdlDatabaseAdo::DBLastStatus().message);
    return true;
}

// The copy is stored under the design's alias, not the source name, because the formulas and
// join() refer to the alias. Columns are listed one by one from the schema so that the BLOB ones
// can be left out.
bool PrsBordroData::prTable_bln(const BordroTablo &t, QString *error)
{
    const bool own = t.path == QStringLiteral("ISVRN_FILE");
    const qx::DbConnectionPtr source = own ? employer_ : mdlQuxorDB::puCn_ado(2);
    if (!source)
        return bordroFail(error, own ? QStringLiteral("İşveren yıl dosyası açılamadı.") : QStringLiteral("Ortak veritabanı açılamadı."));
    const qx::DbTableInfo *info = source->tableInfo(t.name);
    if (!info)
        return bordroFail(error, QStringLiteral("Bordro kaynağı '%1' bulunamadı.").arg(t.name));
    QStringList cols;
    for (const qx::DbColumnInfo &c : info->columns)
        if (c.logicalType != QStringLiteral("BLOB"))  // long byte data never reaches the register
            cols << u'[' + c.name + u']';
    if (cols.isEmpty())
        return bordroFail(error, QStringLiteral("Bordro kaynağı '%1' alan içermiyor.").arg(t.name));
    const QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + t.name + u']';
    if (!mdlDatabaseAdo::DBQueryToTable(source, temp_, t.alias, sql, 0))
        return bordroFail(error, QStringLiteral("Bordro kaynağı '%1' kopyalanamadı: %2")
                               .arg(t.name, mdlDatabaseAdo::DBLastStatus().message));
    return true;
}

// Copies one half of the design: the employer's tables or the common ones. A half without any
// usable table is an error, so the design needs at least one of each.
bool PrsBordroData::prTables_bln(bool employerFile, QString *error)
{
    if (!ensureTemp(error))
        return false;
    int copied = 0;
    for (const BordroTablo &t : tables_) {
        if (t.name.isEmpty() || t.alias.isEmpty() || (t.path == QStringLiteral("ISVRN_FILE")) != employerFile)
            continue;
        if (!prTable_bln(t, error))
            return false;
        ++copied;
    }
    if (copied == 0)
        return bordroFail(error, employerFile ? QStringLiteral("Bordro tasarımında işveren tablosu yok.")
                                        : QStringLiteral("Bordro tasarımında ortak tablo yok."));
    return true;
}

bool PrsBordroData::rebuild(QString *error)
{
    if (!ensureTemp(error))
        return false;
    const QString sql = placeholders(QStringLiteral("SELECT ") + fieldList() + QStringLiteral(" FROM ") + join());
    // One statement inside the work database: the rows never leave the engine.
    qx::DbStatus st;
    QString engineSql;
    // The steps stop at the first failure. Drop and create share one transaction, so a failed
    // create also undoes the drop and the former register remains.
    const bool ok = temp_->rewrite(sql, &engineSql, &st) && temp_->begin(&st)
                    && (!temp_->tableExists(kBordroTable) || qx::dropTable(temp_, kBordroTable, &st))
                    && temp_->execEngine(QStringLiteral("CREATE TABLE ") + qx::SqlDialect::quoteName(kBordroTable)
                                             + QStringLiteral(" AS ") + engineSql,
                                         {}, &st)
                    && temp_->commit(&st);
    temp_->schemaChanged();  // the layer reads the new table's columns again
    if (!ok) {
        // The failure may have come from the rewrite, before the transaction began; then there is
        // nothing to roll back.
        if (temp_->depth() > 0)
            temp_->rollback();
        return bordroFail(error, QStringLiteral("Bordro tablosu oluşturulamadı: ") + st.message);
    }
    // Cleared only after success, so a failed rebuild for new months is tried again at the next
    // refresh.
    monthsChanged_ = false;
    ++rebuilds_;
    return true;
}

// 1 means the layout lies in the employer's own file, 2 the common place. The employer's file
// counts only if its stored value was read and looks like markup; an empty or other value falls
// back to 2.
int PrsBordroData::locationOf(const qx::DbConnectionPtr &employer)
{
    if (alwaysCommon_ || !employer)
        return 2;
    bool ok = false;
    const QVariant v = prLYTvalue_var(1, employer, QString(), &ok);
    return ok && bordroMarkup(v.toString()) ? 1 : 2;
}

qx::DbConnectionPtr PrsBordroData::layoutConnection(int location) const
{
    return location == 1 ? employer_ : mdlQuxorDB::puCn_ado(3);
}

// `op` is passed straight on, so the same call serves whichever operation the caller names.
// Without a connection the given value comes back and *ok stays false.
QVariant PrsBordroData::prLYTvalue_var(int op, const qx::DbConnectionPtr &cn, const QVariant &value, bool *ok) const
{
    if (ok)
        *ok = false;
    if (!cn)
        return value;
    return MdlQuxorGenel::PRMValue(op, kBordroSection, layoutKey(), MdlQuxorGenel::PrmGivenDatabase, value, ServiceDb::DbRef(cn), ok);
}

bool PrsBordroData::employerSwitch(const qx::DbConnectionPtr &employer, bool first, bool *applyLayout, QString *error)
{
    *applyLayout = false;
    if (!employer)
        return bordroFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    // The location is worked out even for an unchanged employer, since a layout may have been
    // stored in or removed from its file meanwhile.
    const int location = locationOf(employer);
    const QString id = bordroConnectionText(employer);
    if (first || id != employerText_) {
        const int old = location_;
        // The members are set before the steps below, because readEkler and prTables_bln read from
        // employer_. The rebuild comes last, as it selects from the copied tables.
        employer_ = employer;
        employerText_ = id;
        location_ = location;
        if (!readEkler(error) || !prTables_bln(true, error) || !rebuild(error))
            return false;
        *applyLayout = first || old == 1 || location_ == 1;
        return true;
    }
    location_ = location;
    // The employer's tables are already in the work database, so new months need only the register
    // built again, not another copy.
    if (monthsChanged_)
        return rebuild(error);
    return true;
}

// The common tables are copied here once and stay for later employers. `applyLayout` may be null;
// a local flag then takes the result.
bool PrsBordroData::puStart(const qx::DbConnectionPtr &employer, bool *applyLayout, QString *error)
{
    QX_TRACE("clsPrsBordro", "puStart");
    bool dummy = false;
    bool *apply = applyLayout ? applyLayout : &dummy;
    *apply = false;
    if (!prTables_bln(false, error))
        return false;
    return employerSwitch(employer, true, apply, error);
}

// Does not copy the common tables, so puStart must have succeeded before. The employer's tables
// are copied again only when its engine or path differs.
bool PrsBordroData::puRefresh(const qx::DbConnectionPtr &employer, bool *applyLayout, QString *error)
{
    QX_TRACE("clsPrsBordro", "puRefresh");
    bool dummy = false;
    bool *apply = applyLayout ? applyLayout : &dummy;
    return employerSwitch(employer, employer_ == nullptr, apply, error);
}

// The engine is noted before the connection is released, since removing the file needs it, and the
// connection is closed before the removal. A second call finds neither connection nor path and
// returns at once, so the destructor may follow an explicit close.
void PrsBordroData::puTempDbClose()
{
    if (!temp_ && tempPath_.isEmpty())
        return;
    const qx::DbEngine engine = temp_ ? temp_->engine() : qx::DbEngine::Sqlite;
    if (temp_)
        temp_->close();
    temp_.reset();
    if (!tempPath_.isEmpty())
        (void)qx::DbConnection::remove(tempPath_, engine);  // silently: a left file is only a temporary one
    tempPath_.clear();
}

// The key joins position and type, for example "bordro_headerLeft_isci" for type 2. An unreadable
// or empty value falls back to the design's defaults, while a stored "|" splits into no keys and
// so means a deliberately empty choice. "a| b||c" gives a, b and c.
QStringList PrsBordroData::hfKeys(const QString &position) const
{
    const QString key = QStringLiteral("bordro_") + position + u'_' + typeWord();
    bool ok = false;
    const QString v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, kBordroSection, key, MdlQuxorGenel::PrmCommonDefinitions,
                                              QVariant(), ServiceDb::DbRef(), &ok)
                          .toString();
    const QString stored = ok && !v.isNull() && !v.isEmpty() ? v : hfDefaults_.value(position);
    QStringList keys;
    for (const QString &k : stored.split(u'|', Qt::SkipEmptyParts))
        if (!k.trimmed().isEmpty())
            keys << k.trimmed();
    return keys;
}

bool PrsBordroData::puSetHFcontent(const QString &position, const QStringList &keys)
{
    const QString key = QStringLiteral("bordro_") + position + u'_' + typeWord();
    bool ok = false;
    // An empty choice is kept as "|": an empty value would read as "use the defaults".
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, kBordroSection, key, MdlQuxorGenel::PrmCommonDefinitions,
                                  keys.isEmpty() ? QStringLiteral("|") : keys.join(u'|'), ServiceDb::DbRef(), &ok);
    return ok;
}

// Lists every item of the design, marked 1 when chosen for this position. Semicolons are taken out
// of captions because they separate the columns.
QString PrsBordroData::puHFitems_csv(const QString &position) const
{
    const QStringList chosen = hfKeys(position);
    QStringList lines{QStringLiteral("fld_bln_checkedæ;fld_str_captionæ;fld_str_keyæ")};
    for (const BordroHfItem &it : hfItems_) {
        QString caption = it.caption;
        caption.remove(u';');
        lines << (chosen.contains(it.key) ? QStringLiteral("1") : QStringLiteral("0")) + u';' + caption + u';' + it.key;
    }
    return lines.join(u'\n');
}

// Works in two passes: the first collects the lines that have a value, the second pads them to
// common widths found in between. Lines follow the order of the chosen keys, not that of the
// design.
QString PrsBordroData::hfText(const QString &position) const
{
    struct Line {
        QString prefix, caption, value;
    };
    QList<Line> lines;
    for (const QString &key : hfKeys(position)) {
        const auto it = std::find_if(hfItems_.cbegin(), hfItems_.cend(), [&](const BordroHfItem &i) { return i.key == key; });
        // A stored key may name an item the design no longer has, and an item may lack a formula;
        // both are passed over.
        if (it == hfItems_.cend() || it->formula.trimmed().isEmpty())
            continue;
        QString value;
        if (temp_) {
            bool ok = false;
            const QVariant v = ServiceDb::value(temp_, placeholders(it->formula), {}, 0, 0, &ok);
            value = ok ? v.toString().trimmed() : QString();
        }
        if (value.isEmpty())
            continue;  // an item without a value is left out of the page
        QString caption = placeholders(it->caption);
        // The three dots count towards the limit: a caption of 34 characters keeps its first 27
        // and ends up at 30.
        if (caption.size() > kBordroCaptionMax)
            caption = caption.left(kBordroCaptionMax - 3) + QStringLiteral("...");
        lines << Line{it->prefix, caption, value};
    }
    qsizetype capWidth = 0, valWidth = 0;
    for (const Line &l : lines) {
        // Only captions that their prefix really shows may widen the column. With "Ad" and "Kodu"
        // shown, both are padded to 4 characters, which lines up the values in a fixed-width font.
        if (l.prefix.contains(QStringLiteral("{C}")))
            capWidth = std::max(capWidth, l.caption.size());
        valWidth = std::max(valWidth, l.value.size());
    }
    QStringList out;
    for (const Line &l : lines) {
        QString head = l.prefix;
        head.replace(QStringLiteral("{C}"), l.caption.leftJustified(capWidth));
        out << head + l.value.leftJustified(valWidth);
    }
    return out.join(u'\n');
}

// The tallest text decides: "a\nb" has one break, so two lines and 720 twips. Empty texts count as
// no lines. A line is 360 twips, a quarter of an inch.
int PrsBordroData::headerTwips(const QStringList &texts)
{
    qsizetype lines = 0;
    for (const QString &t : texts)
        lines = std::max(lines, t.isEmpty() ? qsizetype(0) : t.count(u'\n') + 1);
    return int(lines) * 360;
}

// One line more than the same texts would take as a header, so even an empty footer is 360 twips
// high.
int PrsBordroData::footerTwips(const QStringList &texts) { return headerTwips(texts) + 360; }

// Both maps are emptied first, so nothing of the former employer remains. They are keyed by RowId,
// the number ekName looks up.
bool PrsBordroData::readEkler(QString *error)
{
    ekOdeme_.clear();
    ekKesinti_.clear();
    if (!employer_)
        return bordroFail(error, QStringLiteral("İşveren yıl dosyası açılamadı."));
    for (int kind : {1, 2}) {
        const QString table = kind == 1 ? QStringLiteral("PRS_EkOdeme") : QStringLiteral("PRS_EkKesinti");
        const ServiceDb::Rows rs =
            ServiceDb::query(employer_, QStringLiteral("SELECT RowId, [Uygula], [Adı] FROM ") + table + QStringLiteral(" ORDER BY RowId"));
        if (!rs.ok)
            return bordroFail(error, QStringLiteral("%1 okunamadı: %2").arg(table, rs.error));
        QHash<int, Ek> &into = kind == 1 ? ekOdeme_ : ekKesinti_;
        for (const QVariantList &r : rs.rows)
            into.insert(r.value(0).toInt(), Ek{r.value(2).toString().trimmed(), r.value(1).toBool()});
    }
    return true;
}

// A number without a row, an entry not applied and a blank name all give a placeholder with two
// digits, such as "Tanımsız_07" for 7. *applied reports the entry's own flag, which can be true
// even when the name is blank.
QString PrsBordroData::ekName(int kind, int nn, bool *applied) const
{
    const Ek e = (kind == 1 ? ekOdeme_ : ekKesinti_).value(nn);
    if (applied)
        *applied = e.applied;
    return e.applied && !e.name.isEmpty() ? e.name : QStringLiteral("Tanımsız_%1").arg(nn, 2, 10, QLatin1Char('0'));
}

}  // namespace MdlPersonel
