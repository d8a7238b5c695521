/*
 * Decides which codes a document or line may carry, which grid columns may be edited, and how
 * amounts in a row are recalculated. Code lists come either from fixed tables in the code or from
 * rule tables in the database, and use one text form: "*" for every code, empty for none,
 * otherwise codes parted by commas. The editing rules go through a shared reader that turns a rule
 * row into a flag per column. Formulas are computed by replacing column names with the row's
 * values and evaluating the resulting text. Firm credentials and the register month live in one
 * process-wide state that must be filled before its getters return anything useful.
 */
#include "isl/ortak/core/mdlDftrByn.h"

#include "common/formats/mdlChlString.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Formula.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include <QtCore/QDate>
#include <QtCore/QXmlStreamReader>

#include <cmath>

namespace mdlDftrByn {
namespace {

// Starts out empty, with month 0; setRegisterAyi keeps the month within 0 to 12.
struct ModulDurumu {
    QString apiKey, apiSecret, smVergiNo, mukVergiNo;
    int ay = 0;
};
// Created on first use and shared by every caller; there is no lock around it.
ModulDurumu &durum()
{
    static ModulDurumu d;
    return d;
}

QString u8(const char *s) { return QString::fromUtf8(s); }

QString metin(const QVariant &v)
{
    return qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed();
}

// An exact comparison without trimming, so a caller whose value may carry blanks has to trim it
// first.
bool oneOf(const QString &v, std::initializer_list<const char *> list)
{
    for (const char *s : list)
        if (v == QLatin1String(s))
            return true;
    return false;
}

QString modTag(int kind) { return kind == mdldftrbynconst::KindSMDefter ? QStringLiteral("Smd") : QStringLiteral("Isl"); }

// The columns of the rule tables by side: document type, sale or purchase
// type, record type, record sub-type.
QStringList kuralSutunlari(int side)
{
    // The order matters: kodListesi takes a column's index as its depth in the rule chain, and
    // dacKurali pairs the first three with the document, sale or purchase, and record type.
    if (side == Gelir)
        return {u8("fld_02_gelirBelgeTuruKoduæ"), u8("fld_02_satisTuruKoduæ"), u8("fld_02_gelirKayitTuruKoduæ"),
                u8("fld_02_gelirKayitAltTuruKoduæ")};
    return {u8("fld_02_giderBelgeTuruKoduæ"), u8("fld_02_alisTuruKoduæ"), u8("fld_02_giderKayitTuruKoduæ"),
            u8("fld_02_giderKayitAltTuruKoduæ")};
}

// Joins the non-blank codes of a table in code order. False means that the read failed, was
// reported and left codes untouched; an empty table gives true and an empty string.
[[nodiscard]] bool okunanKodlar(clsDftrByn &client, const ServiceDb::Connection &cn, const QString &table, QString *codes)
{
    const ServiceDb::Rows rows =
        ServiceDb::query(cn, QStringLiteral("SELECT fld_02_kodæ FROM ") + table + QStringLiteral(" ORDER BY fld_02_kodæ"));
    if (!rows.ok) {
        client.reportError(QStringLiteral("'") + table + QStringLiteral("' okunamadı: ") + rows.error);
        return false;
    }
    QStringList out;
    for (const QVariantList &r : rows.rows)
        if (!metin(r.value(0)).isEmpty())
            out.append(metin(r.value(0)));
    *codes = out.join(u',');
    return true;
}

// The first row of a selection rule: small-integer columns of the grid, 1
// selectable; without a row every such column is not.
[[nodiscard]] bool kuralUygula(clsDftrByn &client, const QString &sql, const QVariantList &params,
                               const QStringList &columns, const QStringList &skip, Secilebilir *out,
                               const QStringList &openWithoutRow = {})
{
    const ServiceDb::Connection cn = client.cnOrtak();
    const ServiceDb::Rows rows = ServiceDb::query(cn, sql, params);
    if (!rows.ok) {
        client.reportError(QStringLiteral("Seçim kuralı okunamadı: ") + rows.error);
        return false;
    }
    // The table name is cut out of the statement itself, so sql must contain " FROM " in capitals
    // followed by a name without spaces: "SELECT TOP 1 * FROM tbl_x WHERE ..." gives tbl_x.
    const QString from = sql.section(QStringLiteral(" FROM "), 1).section(u' ', 0, 0);
    // The column types come from the table's description and not from the result, because they are
    // needed even when no row matched.
    const qx::DbTableInfo *info = cn ? cn->tableInfo(mdlMainLibrary::gf_str_bracketName(from, false)) : nullptr;
    if (!info) {
        client.reportError(QStringLiteral("'") + from + QStringLiteral("' kural tablosu bulunamadı."));
        return false;
    }
    for (const qx::DbColumnInfo &c : info->columns) {
        // Only integer columns that the grid also has are written. Other entries of out keep what
        // the caller put there, which puSelectablesGelirDac relies on.
        if (c.logicalType != QLatin1String("INT") || skip.contains(c.name) || !columns.contains(c.name))
            continue;
        // openWithoutRow counts only while no row was found; a row that exists overrides it, and
        // any non-zero value in it opens the column.
        bool v = openWithoutRow.contains(c.name);
        if (!rows.rows.isEmpty()) {
            const int i = int(rows.columns.indexOf(c.name));
            v = i >= 0 && mdlMainLibrary::gf_lng_toLong(rows.rows.first().value(i)) != 0;
        }
        out->insert(c.name, v);
    }
    return true;
}

// Gives the text a value takes inside a formula. Empty becomes 0 so that the expression stays
// complete, "12,5" becomes 12.5 because the comma parts arguments there, and a true Boolean
// becomes -1.
QString sayiMetni(const QVariant &v)
{
    if (qx::isEmptyOrNull(v))
        return QStringLiteral("0");
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? QStringLiteral("0") : QString(s).replace(u',', u'.');
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return mdlChlString::puNumberText_str(v);
}

// Replaces each column name of order found in the formula by its value in row, or by 0 when the
// row lacks it. The closing æ belongs to the name and keeps fld_02_kdvæ from matching inside
// fld_02_kdvOraniæ.
void yerlestir(QString &formula, const Satir &row, const QStringList &order, const FormulBaglami &ctx, bool isSource)
{
    for (const QString &key : order) {
        // Column names end in æ, so without that letter there is nothing left to replace.
        if (!formula.contains(u'æ'))
            return;
        if (!formula.contains(key))
            continue;
        QVariant v = row.value(key, QStringLiteral("0"));
        // While a cell is being edited, the row may still hold the old value, so the editor's
        // value takes its place. This applies to the source row only.
        if (isSource && ctx.editorGorunur && key == ctx.aktifSutun)
            v = ctx.editorDegeri;
        formula.replace(key, sayiMetni(v));
    }
}

}  // namespace

// Replaces all four values at once. Without a callback the lookups yield empty text, so key and
// secret are cleared rather than kept from the previous firm.
void gs_xxx_firmaDegerleriAl(const std::function<QVariant(const QString &)> &firmValue)
{
    auto get = [&](const char *name) { return firmValue ? metin(firmValue(u8(name))) : QString(); };
    durum().apiKey = get("SM apiKey");
    durum().apiSecret = get("SM apiSecret");
    durum().smVergiNo = mdlString::gf_str_digitsOnly(get("SM Vergi Sicil No"));
    durum().mukVergiNo = mdlString::gf_str_digitsOnly(get("Vergi Sicil No"));
}

QString gf_str_smApiKey() { return durum().apiKey; }
QString gf_str_smApiSecret() { return durum().apiSecret; }
QString gf_str_smVergiNo() { return durum().smVergiNo; }
QString gf_str_mukVergiNo() { return durum().mukVergiNo; }
int registerAyi() { return durum().ay; }
// A month outside 0 to 12 is stored as 0: 13 and -1 both reset it.
void setRegisterAyi(int month) { durum().ay = month >= 0 && month <= 12 ? month : 0; }

// Returns 0 for a blank code and for 013, and 1 for every other code.
int gf_int_stopajTutarVar(const QString &code)
{
    const QString c = code.trimmed();
    return c.isEmpty() || c == QLatin1String("013") ? 0 : 1;
}

// Fills the {tg} mark of a query by the test/real setting: t when it is 0, g for any other value.
QString pf_str_setTestRealInQuery(const QString &query)
{
    return QString(query).replace(QStringLiteral("{tg}"), MdlQuxorGenel::puApiTestReal_lng() == 0 ? QStringLiteral("t")
                                                                                                   : QStringLiteral("g"));
}

// Code lists that are fixed in the program and need no database. An empty result is ambiguous on
// its own: with known true no code is allowed, with known false there is no rule for the column
// here.
QString sabitKodListesi(int side, const QString &column, const Kodlar &k, bool *known)
{
    auto is = [&](const char *name) { return column == u8(name); };
    if (known)
        *known = true;
    if (is("fld_02_kismiTevkifatKoduæ"))
        return QStringLiteral("*");
    if (side == Gider) {
        if (is("fld_02_odemeTuruKoduæ"))
            return QStringLiteral("*");
    } else {
        if (is("fld_02_kismiIstisnaKoduæ") || is("fld_02_tamIstisnaKoduæ"))
            return QStringLiteral("*");
        // The list depends on the record type alone: type 2 allows 501, 503, 504 and 550, type 3
        // only 503, and a type not named here none.
        if (is("fld_02_digerIslemlerKoduæ")) {
            const QString r = k.kayitTuru;
            if (r == QLatin1String("1"))
                return QStringLiteral("501,504,550");
            if (r == QLatin1String("2") || r == QLatin1String("4"))
                return QStringLiteral("501,503,504,550");
            if (r == QLatin1String("3"))
                return QStringLiteral("503");
            return QString();
        }
        if (is("fld_02_ihracKayitliTeslimKoduæ")) {
            // Two separate openings, both for sale type 1. Document type 13 takes record types 2
            // and 4 but not 1, which is why it is not simply part of the first list.
            const bool a = oneOf(k.belgeTuru, {"1", "2", "3", "7", "8"}) && k.tur == QLatin1String("1") &&
                           oneOf(k.kayitTuru, {"1", "2", "4"});
            const bool b = k.belgeTuru == QLatin1String("13") && k.tur == QLatin1String("1") && oneOf(k.kayitTuru, {"2", "4"});
            return a || b ? QStringLiteral("*") : QString();
        }
        if (is("fld_02_tevkifatUygulanmayanKoduæ"))
            return oneOf(k.tur, {"1", "10"}) ? QStringLiteral("1100,1101") : QString();
        if (is("fld_02_ozelMatrahKoduæ")) {
            // The key is record type and sub-type joined by a bar: type 1 with sub-type 99043
            // looks up "1|99043" and gets 1004,1005. A pair that is not listed gives an empty
            // text, the same as the listed "4|99001", and the column still counts as known.
            static const QHash<QString, QString> table = {
                // record type 1
                {"1|99021", "1011"}, {"1|99028", "1011"}, {"1|99031", "1001"}, {"1|99032", "1007"}, {"1|99033", "1006"},
                {"1|99034", "1002"}, {"1|99035", "1008"}, {"1|99038", "1009"}, {"1|99043", "1004,1005"}, {"1|99098", "*"},
                {"1|99121", "1003"},
                // record type 2
                {"2|99022", "1011"}, {"2|99024", "1011"}, {"2|99026", "1011"}, {"2|99029", "1011"}, {"2|99036", "1008"},
                {"2|99039", "1010"}, {"2|99041", "1009"}, {"2|99044", "1004,1005"},
                {"2|99099", "1001,1002,1003,1004,1005,1006,1007,1008,1009"},
                // record type 4
                {"4|99001", ""}, {"4|99023", "1011"}, {"4|99025", "1011"}, {"4|99027", "1011"}, {"4|99030", "1011"},
                {"4|99037", "1008"}, {"4|99040", "1010"}, {"4|99042", "1009"}, {"4|99045", "1004,1005"}, {"4|99100", "*"},
                {"4|99122", "1003"},
            };
            return table.value(k.kayitTuru + u'|' + k.altTuru);
        }
    }
    // Reached by columns without a fixed rule, including income columns asked for on the expense
    // side.
    if (known)
        *known = false;
    return QString();
}

// On the expense side every code is allowed except in three cases: document and purchase type both
// blank, document 11 with purchase 1, and document 8 with purchase 3. The income side works the
// other way round, with nothing allowed unless a combination below names it.
QString stopajKodListesi(int moduleKind, int side, const Kodlar &k)
{
    if (side == Gider) {
        const bool none = (k.belgeTuru.isEmpty() && k.tur.isEmpty()) ||
                          (k.belgeTuru == QLatin1String("11") && k.tur == QLatin1String("1")) ||
                          (k.belgeTuru == QLatin1String("8") && k.tur == QLatin1String("3"));
        return none ? QString() : QStringLiteral("*");
    }
    if (moduleKind != mdldftrbynconst::KindSMDefter)
        return oneOf(k.belgeTuru, {"1", "7", "8"}) && oneOf(k.kayitTuru, {"1", "4", "8"}) ? QStringLiteral("*") : QString();
    if (k.belgeTuru == QLatin1String("11") && oneOf(k.kayitTuru, {"2", "4"}))
        return QStringLiteral("011,012,013,014,015,016,017,018,019,020,021,022,023,031,032,041,042,043,052,053,054,055,056,061,"
                              "062,065,071,081,082,083,091,092,093,094,095,096,097,101,102,103,111,121,131,132,134,135,136,141,"
                              "142,143,144,145,146,151,221,231,232,233,241,242,243,251,252,253");
    // Document type 10 with record type 2 allows three codes; the same document with record type 7
    // is left with 021 alone.
    if (oneOf(k.belgeTuru, {"4", "10", "12"}) && oneOf(k.kayitTuru, {"2", "4"}))
        return QStringLiteral("021,022,023");
    if (oneOf(k.belgeTuru, {"4", "10", "12"}) && k.kayitTuru == QLatin1String("7"))
        return QStringLiteral("021");
    return QString();
}

// Finds the codes allowed in a column given the choices made before it. The return value tells
// only whether the reads succeeded; whether a rule exists for the column is reported through
// ruled.
bool kodListesi(clsDftrByn &client, int side, const QString &column, const Kodlar &k, QString *codes, bool *ruled)
{
    const QStringList cols = kuralSutunlari(side);
    const int level = int(cols.indexOf(column));
    if (ruled)
        *ruled = true;
    // Not one of the four chained columns: the fixed lists answer, and ruled takes over their
    // known flag.
    if (level < 0) {
        *codes = sabitKodListesi(side, column, k, ruled);
        return true;
    }
    const QString table = QStringLiteral("tbl_om_vlist") + (side == Gelir ? QStringLiteral("Gelir") : QStringLiteral("Gider")) +
                          modTag(client.modulTip()) + u'æ';
    const QStringList keys = {k.belgeTuru, k.tur, k.kayitTuru};
    QString sql = QStringLiteral("SELECT DISTINCT [") + column + QStringLiteral("] FROM ") + table;
    QVariantList params;
    // Each level is narrowed by the ones above it. Level 0, the document type, has no condition;
    // level 2, the record type, is filtered by document type and sale or purchase type.
    for (int i = 0; i < level; ++i) {
        sql += (i == 0 ? QStringLiteral(" WHERE [") : QStringLiteral(" AND [")) + cols.at(i) + QStringLiteral("] = ?");
        params.append(keys.at(i));
    }
    const ServiceDb::Rows rows = ServiceDb::query(client.cnOrtak(), sql, params);
    if (!rows.ok) {
        client.reportError(QStringLiteral("'") + table + QStringLiteral("' okunamadı: ") + rows.error);
        return false;
    }
    QStringList out;
    for (const QVariantList &r : rows.rows)
        if (!metin(r.value(0)).isEmpty())
            out.append(metin(r.value(0)));
    QString list = out.join(u',');
    if (level == 3) {
        // The taxpayer's own sub-types stand in for their marks, when it has any.
        const ServiceDb::Connection dmr = client.cnDemirbas();
        for (const auto &[mark, t] : {std::pair{QStringLiteral("{mal}"), u8("tbl_ticariMalAltTuruæ")},
                                      std::pair{QStringLiteral("{hzmt}"), u8("tbl_hizmetSatisiAltTuruæ")}}) {
            // The table of own sub-types is read only when its mark occurs in the list. If that
            // table has no codes, the mark stays in the list as it is.
            if (!list.contains(mark))
                continue;
            QString own;
            if (!okunanKodlar(client, dmr, t, &own))
                return false;
            if (!own.isEmpty())
                list.replace(mark, own);
        }
    }
    *codes = list;
    return true;
}

// Tells whether a value is in a code list, where "*" accepts everything and an empty list nothing.
bool listedeVar(const QString &codes, const QString &value)
{
    const QString c = codes.trimmed();
    if (c == QLatin1String("*"))
        return true;
    // Each code is wrapped in braces so that only whole codes match: "11,21" becomes {11}{21}, in
    // which {1} is not found although the digit occurs.
    QString wrapped;
    for (const QString &code : c.split(u',', Qt::SkipEmptyParts))
        wrapped += u'{' + code.trimmed() + u'}';
    return wrapped.contains(u'{' + value.trimmed() + u'}');
}

QList<bool> gorunurler(const QString &codes, const QStringList &values)
{
    QList<bool> out;
    for (const QString &v : values)
        out.append(listedeVar(codes, v));
    return out;
}

// Fills one flag per value and returns how many are on. Unlike listedeVar it gives "*" no special
// meaning; the text for everything is the one compared below.
int gf_lng_itemsVisible(const QString &codes, const QStringList &values, QList<bool> *visible)
{
    visible->clear();
    if (codes == QString::fromUtf8("{·allItems·}")) {
        for (int i = 0; i < values.size(); ++i)
            visible->append(true);
        // Returns 0 although every item is visible, so a caller cannot read 0 as "nothing to show"
        // without looking at the flags.
        return 0;
    }
    QString wrapped;
    for (const QString &code : codes.split(u',', Qt::SkipEmptyParts))
        wrapped += u'<' + code.trimmed() + u'>';
    int n = 0;
    for (const QString &v : values) {
        const bool on = wrapped.contains(u'<' + v.trimmed() + u'>');
        visible->append(on);
        n += on ? 1 : 0;
    }
    return n;
}

// Header rule, looked up by document type alone, for instance in tbl_om_selectedGelirIslMacæ. The
// document type column is the lookup key and is therefore left out of the result.
bool puSelectablesMac(clsDftrByn &client, const QString &docType, int side, const QStringList &columns, Secilebilir *out)
{
    const QString key = kuralSutunlari(side).first();
    const QString table = QStringLiteral("tbl_om_selected") + (side == Gelir ? QStringLiteral("Gelir") : QStringLiteral("Gider")) +
                          modTag(client.modulTip()) + QString::fromUtf8("Macæ");
    return kuralUygula(client, QStringLiteral("SELECT TOP 1 * FROM ") + table + QStringLiteral(" WHERE [") + key + QStringLiteral("] = ?"),
                       {docType}, columns, {key}, out);
}

namespace {
[[nodiscard]] bool dacKurali(clsDftrByn &client, int side, const Kodlar &k, const QStringList &columns, Secilebilir *out,
                             const QStringList &openWithoutRow = {})
{
    // A rule row may hold '*' in any of its three key columns to apply to every code there. Each
    // condition takes one parameter, so the loop bound and the three values passed below must stay
    // in step.
    const QStringList keys = kuralSutunlari(side);
    const QString table = QStringLiteral("tbl_om_selected") + (side == Gelir ? QStringLiteral("Gelir") : QStringLiteral("Gider")) +
                          modTag(client.modulTip()) + QString::fromUtf8("Dacæ");
    QString sql = QStringLiteral("SELECT TOP 1 * FROM ") + table;
    for (int i = 0; i < 3; ++i)
        sql += (i == 0 ? QStringLiteral(" WHERE ( [") : QStringLiteral(" AND ( [")) + keys.at(i) + QStringLiteral("] = ? OR [") +
               keys.at(i) + QStringLiteral("] = '*' )");
    // Only the three key columns are skipped; the sub-type, fourth in the list, can still be
    // governed by the rule row.
    return kuralUygula(client, sql, {k.belgeTuru, k.tur, k.kayitTuru}, columns, keys.mid(0, 3), out, openWithoutRow);
}
}  // namespace

bool puSelectablesGiderDac(clsDftrByn &client, const Kodlar &k, const QStringList &columns, Secilebilir *out)
{
    return dacKurali(client, Gider, k, columns, out);
}

// Works in two passes: first every column gets a default, then the rule row overrides the integer
// columns it holds. If reading the rule fails the result is false, but out already contains the
// defaults.
bool puSelectablesGelirDac(clsDftrByn &client, const Kodlar &k, const QStringList &columns, Secilebilir *out)
{
    static const QStringList always = {u8("fld_02_satisTuruKoduæ"), u8("fld_02_gelirKayitTuruKoduæ"),
                                       u8("fld_02_gelirKayitAltTuruKoduæ"), u8("fld_02_kdvsizIslemæ"),
                                       u8("fld_00_okod1æ"), u8("fld_00_okod2æ"), u8("fld_00_okod3æ"), u8("fld_02_aciklamaæ")};
    for (const QString &c : columns)
        out->insert(c, always.contains(c));
    // Without a matching row the rule columns are not selectable, as the
    // header and expense-line rules leave them; the columns of the first
    // pass stay open.
    return dacKurali(client, Gelir, k, columns, out, always);
}

// A second income line rule, by sub-type and VAT-free flag. The flag is matched as -1 for true,
// and the table name is fixed, whatever the client's module.
bool puSelectablesGelirDac2(clsDftrByn &client, const QString &subType, bool noVat, const QStringList &columns, Secilebilir *out)
{
    return kuralUygula(client,
                       QString::fromUtf8("SELECT TOP 1 * FROM tbl_om_selectedGelirIslDac2æ WHERE ( [fld_02_gelirKayitAltTuruKoduæ] = ? "
                                         "OR [fld_02_gelirKayitAltTuruKoduæ] = '*' ) AND [fld_02_kdvsizIslemæ] = ?"),
                       {subType, noVat ? -1 : 0}, columns, {u8("fld_02_gelirKayitAltTuruKoduæ"), u8("fld_02_kdvsizIslemæ")}, out);
}

// The same sale types, 1 and 10, open the codes of fld_02_tevkifatUygulanmayanKoduæ in
// sabitKodListesi; the two places have to agree.
bool puSelectablesGelirDacTevkUygulanmayan(const QString &saleType)
{
    return oneOf(saleType.trimmed(), {"1", "10"});
}

// A {sel} mark in the tag hands the decision to the template flag, and the rule is then ignored.
bool prSelectable(const QString &tag, bool rule, bool templateFlag)
{
    return tag.contains(QStringLiteral("{sel}")) ? templateFlag : rule;
}

// Maps a code column to the column that holds its rate; a column without one gives an empty
// string.
QString oranSutunu(const QString &codeColumn)
{
    static const QHash<QString, QString> map = {
        {u8("fld_02_stopajKoduæ"), u8("fld_02_stopajOraniæ")},
        {u8("fld_02_kismiTevkifatKoduæ"), u8("fld_02_kismiTevkifatOraniæ")},
        {u8("fld_02_digerIslemlerKoduæ"), u8("fld_02_digerIslemlerOraniæ")},
        {u8("fld_02_kismiIstisnaKoduæ"), u8("fld_02_kismiIstisnaOraniæ")},
    };
    return map.value(codeColumn);
}

// Computes a formula over the source row and, if it is a different one, the target row. With
// fld_02_tutaræ 200 and fld_02_kdvOraniæ 18, (fld_02_tutaræ*fld_02_kdvOraniæ)/100 is evaluated as
// (200*18)/100, which is 36.
QVariant prFormulaValue_var(const QString &formula, const FormulBaglami &ctx)
{
    QString f = formula;
    if (ctx.kaynak)
        yerlestir(f, *ctx.kaynak, ctx.kaynakSutunlari.isEmpty() ? ctx.kaynak->keys() : ctx.kaynakSutunlari, ctx, true);
    // The source is substituted first, so a name found in both rows takes the source's value.
    // Within one grid the second pass is left out.
    if (!ctx.ayniGrid && ctx.hedef)
        yerlestir(f, *ctx.hedef, ctx.hedefSutunlari.isEmpty() ? ctx.hedef->keys() : ctx.hedefSutunlari, ctx, false);
    // A name that neither row knows is still in the text, so the result is an empty value instead
    // of an evaluation of a broken expression.
    if (f.contains(u'æ'))
        return QVariant();
    const MdlQuxorGenel::FormulSonuc r = MdlQuxorGenel::gFormulHesapla(f);
    return r.ok ? QVariant(r.value) : QVariant();
}

// Works out a value and stores it in the target row. By kind, value is the result itself (0), the
// name of a source column (1), a SQL statement (2) or a formula (3). A column the target lacks is
// left alone and nothing is run; otherwise the column is written even when no value came out,
// which empties it.
QVariant ps_xxx_clmnValue(clsDftrByn &client, FormulBaglami ctx, Satir &target, const QString &column, const QVariant &value,
                          int kind)
{
    if (!target.contains(column))
        return QVariant();
    QVariant out;
    switch (kind) {
    case 0:
        out = value;
        break;
    case 1:
        out = ctx.kaynak ? ctx.kaynak->value(value.toString()) : QVariant();
        break;
    case 2: {
        const ServiceDb::Rows rows = ServiceDb::query(client.cnOrtak(), value.toString());
        // Only a result of exactly one row counts; none or several leave the value empty without a
        // message.
        if (!rows.ok)
            client.reportError(QStringLiteral("Sütun sorgusu çalıştırılamadı: ") + rows.error);
        else if (rows.rows.size() == 1)
            out = rows.rows.first().value(0);
        break;
    }
    case 3:
        // ctx is a copy, so filling in the target here does not change the caller's context.
        if (!ctx.hedef)
            ctx.hedef = &target;
        out = prFormulaValue_var(value.toString(), ctx);
        break;
    default:
        break;
    }
    target.insert(column, out);
    return out;
}

// Recalculates the amounts that depend on the column just changed. Source and target are the same
// row, so each result is written where the next formula can read it, and columns the row does not
// have are skipped by ps_xxx_clmnValue.
void gs_xxx_clmnCalc(clsDftrByn &client, Satir &row, const QString &column, const FormulBaglami &editor)
{
    FormulBaglami ctx = editor;
    ctx.kaynak = &row;
    ctx.hedef = &row;
    ctx.ayniGrid = true;
    auto write = [&](const char *target, const char *formula) {
        (void)ps_xxx_clmnValue(client, ctx, row, u8(target), u8(formula), 3);  // written into the row; the value is not needed
    };
    auto stopaj = [&] { write("fld_02_stopajTutariæ", "ROUND((fld_02_tutaræ*fld_02_stopajOraniæ)/100,2)"); };
    auto kdv = [&] { write("fld_02_kdvæ", "ROUND((fld_02_tutaræ*fld_02_kdvOraniæ)/100,2)"); };
    auto kismi = [&] { write("fld_00_kismiTevkifatTutariæ", "ROUND((fld_02_kdvæ*fld_02_kismiTevkifatOraniæ)/100,2)"); };
    if (column == u8("fld_02_alisTuruKoduæ")) {
        // The value still in the editor wins over the row's. Purchase type 2 sets fld_02_iadeæ to
        // -1, anything else to 0.
        const QVariant v = editor.editorGorunur && editor.aktifSutun == column ? editor.editorDegeri : row.value(column);
        (void)ps_xxx_clmnValue(client, ctx, row, u8("fld_02_iadeæ"), metin(v) == QLatin1String("2") ? -1 : 0, 0);
    } else if (column == u8("fld_02_stopajKoduæ") || column == u8("fld_02_stopajOraniæ")) {
        // Uses the rate that is already in the row; a changed code is not turned into a rate here,
        // so the rate has to be set beforehand.
        stopaj();
    } else if (column == u8("fld_02_kdvOraniæ")) {
        // kdv must run before kismi, whose formula reads fld_02_kdvæ. With an amount of 1000, a
        // rate of 20 and a kismiTevkifat rate of 50, the first gives 200 and the second 100; the
        // other way round it would use the old kdv.
        kdv();
        kismi();
    } else if (column == u8("fld_02_kismiTevkifatKoduæ")) {
        kismi();
    } else if (column == u8("fld_02_tutaræ")) {
        stopaj();
        kdv();
        kismi();
    }
}

// Looks up the version number valid on a given day. The XML is expected as a module element, in it
// the collection, and in that entries with begin and end months whose text is the version. 0
// stands for no text, no day, no matching period or a version that is not a number.
int belgeVersiyonu(const QString &parameterXml, int moduleKind, const QString &jsonCollection, double day)
{
    if (parameterXml.trimmed().isEmpty() || day <= 0)
        return 0;
    // The fraction of the day number is the time of day and is dropped; only year and month take
    // part in the comparison.
    const QString period = qx::dateOfDayNumber(std::floor(day)).toString(QStringLiteral("yyyy.MM"));
    const QString moduleTag = moduleKind == mdldftrbynconst::KindSMDefter ? QStringLiteral("smDefter") : QStringLiteral("isletme");
    QXmlStreamReader xml(parameterXml);
    // A depth of -1 means "not inside". The module may stand at any depth, but the collection must
    // be its direct child and the entries direct children of the collection.
    int moduleDepth = -1, collDepth = -1, depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QString tag = xml.name().toString();
            if (moduleDepth < 0 && tag == moduleTag) {
                moduleDepth = depth;
            } else if (moduleDepth > 0 && collDepth < 0 && depth == moduleDepth + 1 && tag == jsonCollection) {
                collDepth = depth;
            } else if (collDepth > 0 && depth == collDepth + 1) {
                // The attributes have to be read before readElementText moves the reader on to the
                // end of the element.
                const QString begin = xml.attributes().value(QStringLiteral("begin")).toString().trimmed();
                const QString end = xml.attributes().value(QStringLiteral("end")).toString().trimmed();
                const QString content = xml.readElementText().trimmed();
                // readElementText has already consumed the closing tag, so the end branch below
                // will not see it and the depth is lowered here.
                --depth;
                // "yyyy.mm" texts compare in date order.
                if (!begin.isEmpty() && !end.isEmpty() && begin <= period && period <= end) {
                    bool ok = false;
                    const int v = content.toInt(&ok);
                    return ok ? v : 0;
                }
            }
        } else if (xml.isEndElement()) {
            // Compared before the depth is lowered, while it is still that of the closing element.
            // Leaving the module or collection makes the search open again for a later one of the
            // same name.
            if (depth == collDepth)
                collDepth = -1;
            if (depth == moduleDepth)
                moduleDepth = -1;
            --depth;
        }
    }
    return 0;
}

}  // namespace mdlDftrByn
