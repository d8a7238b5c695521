/*
 * Holds the rules of the screen on which the declarations' account definitions are edited; the
 * declaration kind selects the branch in nearly every function. bynTanimTablolari lists the tables
 * to choose from, bynTanimSql reads the rows of one, bynTanimTabloKurali says which columns show
 * and take input, and bynTanimSatirKurali narrows that for a single row. Typed text goes through
 * bynTanimHucre, and bynTanimIfadeHatali checks its codes against the chart with
 * puHesapIfadeBulunamayan. The functions keep no state between calls.
 */
#include "muh/core/MdlMuhasebe_BeyanTanim.h"

#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_Beyan.h"

#include <QtCore/QSet>

namespace MdlMuhasebe {

namespace {

// These names are the keys of the column rules and are also compared with the column being edited,
// so they must match the database fields letter for letter.
const QString kMatrah = QStringLiteral("HKod Matrah"), kVergi = QStringLiteral("HKod Vergi"),
              kKod = QStringLiteral("Kod"), kMadde = QStringLiteral("Madde No"), kOran = QStringLiteral("Oran Kdv"),
              kAck = QStringLiteral("Açıklama");

QStringList ozelKodlar() { return {QStringLiteral("Özel Kod 1"), QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3")}; }

int kod(const QHash<QString, QVariant> &row) { return mdlMainLibrary::gf_lng_toLong(row.value(kKod)); }

// A second call for the same column replaces the first. kdv1Tablo relies on this: it sets defaults
// and then lets the table's case override them.
void set(BynKolonlar &k, const QString &col, bool visible, bool editable)
{
    k[col].visible = visible;
    k[col].editable = editable;
}

BynKolonlar kdv1Tablo(qint32 t)
{
    BynKolonlar k;
    // These five start hidden, and a table shows only the ones its case below names. A table
    // number without a case keeps just the columns common to all.
    for (const QString &c : {kKod, kMadde, kMatrah, kOran, kVergi})
        set(k, c, false, false);
    set(k, kAck, true, false);
    for (const QString &c : {QStringLiteral("BA Matrah"), QStringLiteral("BA Vergi")})
        set(k, c, true, true);
    // Shown but locked at table level; kdv1Satir opens them for the rows that can hold an amount.
    for (const QString &c : ozelKodlar())
        set(k, c, true, false);
    // S shows a column read-only and E shows it open for input.
    const auto S = [&k](const QString &c) { set(k, c, true, false); };
    const auto E = [&k](const QString &c) { set(k, c, true, true); };
    switch (t) {
    case 1: E(kMatrah); S(kOran); break;
    case 2: E(kMadde); E(kMatrah); E(kOran); break;
    case 3: E(kMatrah); E(kVergi); break;
    case 4:
    case 5: E(kVergi); break;
    case 6: E(kMatrah); break;
    case 7:
    case 8:
    case 9: S(kKod); S(kMadde); E(kMatrah); E(kVergi); break;
    case 10: E(kMadde); E(kMatrah); S(kOran); S(kVergi); break;
    case 11: S(kOran); E(kVergi); break;
    case 12: E(kMatrah); S(kOran); E(kVergi); break;
    default: break;
    }
    // Captions are set for hidden columns too, which does no harm. Table 12 renames both columns
    // and table 9 only the second.
    k[kMatrah].caption = t == 12 ? QStringLiteral("İşlem Bedeli") : QStringLiteral("Matrah");
    k[kVergi].caption = t == 12 ? QStringLiteral("Düşülecek Tutar") : t == 9 ? QStringLiteral("Yük. Kdv") : QStringLiteral("Kdv");
    return k;
}

// Refines the table's rule by the row's code. It can also open what the table locked: in table 10
// the tax column is read-only in kdv1Tablo and opened here.
void kdv1Satir(BynKolonlar &k, qint32 t, int code)
{
    const auto in = [code](std::initializer_list<int> l) { return std::find(l.begin(), l.end(), code) != l.end(); };
    // References into the rule itself, starting from the table's answer, so a case that assigns
    // only one of them leaves the other as the table set it.
    bool &m = k[kMatrah].editable, &v = k[kVergi].editable;
    switch (t) {
    case 3: {
        // In table 3 a row with code 22 takes both expressions, code 30 only the tax one, and a
        // code in neither list takes none.
        const bool both = in({22, 24, 25, 26, 102});
        m = both;
        v = both || in({30, 113, 114, 115});
        break;
    }
    case 4: v = in({32, 34, 35, 36, 101}); break;
    // The table rule opens this column, but no row of table 5 accepts input in it.
    case 5: v = false; break;
    case 6: v = false; m = code == 45; break;
    // Only the base is closed for code 83; the tax column keeps the table's setting.
    case 9: m = code != 83; break;
    case 10: v = true; break;
    case 12: if (code == 2027) v = false; break;
    default: break;
    }
    // Special codes filter an amount, so they open only where an expression can be entered.
    // Visibility is tested as well, because a hidden column may still carry an editable flag at
    // this point.
    const bool codes = (k[kMatrah].visible && m) || (k[kVergi].visible && v);
    for (const QString &c : ozelKodlar())
        k[c].editable = codes;
}

bool flag(const QVariant &v) { return mdlMainLibrary::gf_bln_toBoolean(v); }

}  // namespace

// The word is also search text: bynTanimTablolari and bynTanimSql match it against the stored
// Kurum_Gelir, so changing it would change which rows are found. Every value other than 1 gives
// "Gelir".
QString bynTanimAltTurKelime(int geciciTip) { return geciciTip == 1 ? QStringLiteral("Kurum") : QStringLiteral("Gelir"); }

QString bynTanimBaslik(int beyanTip, int geciciTip)
{
    switch (beyanTip) {
    case BynKdv1: return QStringLiteral("Kdv1 Beyan Tanımları");
    case BynStopaj: return QStringLiteral("Stopaj Beyan Tanımları");
    case BynGecici: return bynTanimAltTurKelime(geciciTip) + QStringLiteral(" Geçici Vergi Beyan Tanımları");
    case BynYillik:
        return geciciTip == 1 ? QStringLiteral("Kurumlar Vergisi Beyanı Tanımları") : QStringLiteral("Gelir Vergisi Beyanı Tanımları");
    case BynKdv2: return QStringLiteral("Kdv2 Beyan Tanımları");
    case BynKdv4: return QStringLiteral("Kdv4 Beyan Tanımları");
    default: return QString();
    }
}

QString bynTanimLayoutKey(int beyanTip)
{
    // Indexed by the declaration kind, so the entries must stay in the order of the kinds 0 to 5.
    // Kind 1 gives "Muhasebe\Beyanname\stopaj\tanim".
    static const char *const keys[] = {"\\Beyanname\\kdv1\\tanim", "\\Beyanname\\stopaj\\tanim", "\\Beyanname\\gecici\\tanim",
                                       "\\Beyanname\\kurumGelir\\tanim", "\\Beyanname\\Kdv2\\tanim", "\\Beyanname\\Kdv4\\tanim"};
    return beyanTip >= 0 && beyanTip <= 5 ? QStringLiteral("Muhasebe") + QString::fromUtf8(keys[beyanTip]) : QString();
}

int bynTanimYardim(int beyanTip) { return beyanTip == 0 ? 103115 : beyanTip == 1 ? 103125 : beyanTip == 2 ? 103135 : 0; }

QString bynTanimTablo(int beyanTip)
{
    // The order is again that of the kinds. The last name has a letter outside ASCII, which is why
    // the text is read as UTF-8.
    static const char *const tables[] = {"Byn_Kdv_Tanim",    "Byn_Stp_Tanim",  "Byn_Gec_Tanim_20",
                                         "Byn_Yil_Tanim_20", "Byn_Kdv2_Tanim", "tbl_bynKdv4Tanimæ"};
    return beyanTip >= 0 && beyanTip <= 5 ? QString::fromUtf8(tables[beyanTip]) : QString();
}

// The key field differs from table to table, so code that addresses a definition row has to ask
// for it by kind.
QString bynTanimAnahtar(int beyanTip)
{
    switch (beyanTip) {
    case BynKdv1:
    case BynStopaj: return QStringLiteral("RowId");
    case BynKdv4: return QStringLiteral("fld_str_refæ");
    default: return QStringLiteral("Ref");
    }
}

// The two kinds excluded here have a single list of definitions; bynTanimSql ignores the table
// number for them.
bool bynTanimTabloListesi(int beyanTip) { return beyanTip != BynKdv2 && beyanTip != BynKdv4; }

// The table names come from the common database and the definitions that use them from `cn`. Both
// queries must succeed, and then only the tables some definition refers to are kept.
bool bynTanimTablolari(int beyanTip, int geciciTip, const qx::DbConnectionPtr &common, const qx::DbConnectionPtr &cn,
                       QList<BynTablo> *out, QString *error)
{
    // Emptied first, so that after a failure the caller does not go on with the list of an earlier
    // call.
    out->clear();
    // The fourth entry is blank because the annual declaration has two names, chosen below. qBound
    // keeps a kind out of range from reading past the array.
    static const char *const types[] = {"KDV1", "STP", "GEC", "", "KDV2", "KDV4"};
    const QString tip = beyanTip == BynYillik ? (geciciTip == 1 ? QStringLiteral("YIL_KRM") : QStringLiteral("YIL_GLR"))
                                              : QString::fromUtf8(types[qBound(0, beyanTip, 5)]);
    // Sorts by the order field when the table has one and by name otherwise. The text joined to
    // the query is one of these two constants, not input.
    const QString order = mdlDatabaseAdo::DBFieldExists(common, QStringLiteral("MUH_Byn_Tablolar"), QStringLiteral("fld_str_orderæ"))
        ? QStringLiteral("fld_str_orderæ")
        : QStringLiteral("[Adı]");
    const ServiceDb::Rows tables = ServiceDb::query(
        common, QStringLiteral("SELECT RowId, [Adı] FROM MUH_Byn_Tablolar WHERE ( Tip = ? ) ORDER BY ") + order, {tip});
    if (!tables.ok) {
        if (error)
            *error = tables.error;
        return false;
    }
    // The definitions name the tables of the kinds that hold only some.
    QString used;
    const QString word = bynTanimAltTurKelime(geciciTip);
    QVariantList params;
    if (beyanTip == BynStopaj) {
        used = QStringLiteral("SELECT DISTINCT [Tablo No] FROM Byn_Stp_Tanim");
    } else if (beyanTip == BynGecici) {
        // LIKE lets a row whose Kurum_Gelir holds both words serve both sorts of taxpayer; the
        // annual query below asks for equality instead.
        used = QStringLiteral("SELECT DISTINCT [Tablo_No] FROM Byn_Gec_Tanim_20 WHERE ( [Selectable_Tanim] = True ) "
                              "AND ( [İşlem] = 'Oku' ) AND ( [Kurum_Gelir] LIKE ? )");
        params << QStringLiteral("%") + word + QStringLiteral("%");
    } else if (beyanTip == BynYillik) {
        used = QStringLiteral("SELECT DISTINCT Tablo_No FROM Byn_Yil_Tanim_20 WHERE ( Selectable_Tanim = True ) "
                              "AND ( Kurum_Gelir = ? )");
        params << word;
    }
    QSet<qint32> numbers;
    if (!used.isEmpty()) {
        const ServiceDb::Rows rs = ServiceDb::query(cn, used, params);
        if (!rs.ok) {
            if (error)
                *error = rs.error;
            return false;
        }
        for (const QVariantList &r : rs.rows)
            numbers.insert(r.value(0).toInt());
    }
    for (const QVariantList &r : tables.rows) {
        const qint32 n = r.value(0).toInt();
        // Applies only to the kinds that have a query of used tables. If that query finds no rows,
        // the resulting list is empty, which is not an error.
        if (!used.isEmpty() && !numbers.contains(n))
            continue;
        // For "Kurum" only tables 1, 2 and 4 are offered, even when definitions name others.
        if (beyanTip == BynGecici && geciciTip == 1 && n != 1 && n != 2 && n != 4)
            continue;
        out->append({n, r.value(1).toString()});
    }
    return true;
}

// Gives the query for the rows of one table. Its conditions for the provisional and annual kinds
// repeat those of bynTanimTablolari, so a listed table has rows to show; change them together.
QString bynTanimSql(int beyanTip, int geciciTip, qint32 table)
{
    const QString word = bynTanimAltTurKelime(geciciTip);  // a constant of two words
    switch (beyanTip) {
    case BynKdv1:
        return QStringLiteral("SELECT * FROM Byn_Kdv_Tanim WHERE ( [Tablo No] = %1 ) ORDER BY [Sırala]").arg(table);
    case BynStopaj:
        return QStringLiteral("SELECT * FROM Byn_Stp_Tanim WHERE ( [Tablo No] = %1 ) ORDER BY Kod").arg(table);
    case BynGecici:
        // In '%%2%' only the inner %2 is a place marker. The outer signs stay as LIKE wildcards,
        // so the text becomes '%Kurum%' or '%Gelir%'.
        return QStringLiteral("SELECT * FROM Byn_Gec_Tanim_20 WHERE ( [Tablo_No] = %1 ) AND ( [İşlem] = 'Oku' ) AND "
                              "( [Selectable_Tanim] = True ) AND ( [Kurum_Gelir] LIKE '%%2%' ) ORDER BY [fld00_sortScreenæ]")
            .arg(table)
            .arg(word);
    case BynYillik:
        return QStringLiteral("SELECT * FROM Byn_Yil_Tanim_20 WHERE ( Tablo_No = %1 ) AND ( Selectable_Tanim = True ) AND "
                              "( Kurum_Gelir = '%2' ) ORDER BY Sort_Row")
            .arg(table)
            .arg(word);
    case BynKdv2: return QStringLiteral("SELECT * FROM Byn_Kdv2_Tanim");
    case BynKdv4:
        // No arg() is applied to this text, so its percent signs reach the database as written.
        return QStringLiteral("SELECT * FROM tbl_bynKdv4Tanimæ WHERE ( fld_str_processæ LIKE '%oku%' ) ORDER BY fld_str_orderæ");
    default: return QString();
    }
}

BynKolonlar bynTanimTabloKurali(int beyanTip, qint32 table)
{
    BynKolonlar k;
    switch (beyanTip) {
    case BynKdv1: return kdv1Tablo(table);
    case BynStopaj: {
        // Tables 2 and 12 show neither the code nor the base. The base still gets an editable
        // flag, which bynTanimSatirKurali clears because the column is hidden.
        const bool twoCols = table == 2 || table == 12;
        set(k, kKod, !twoCols, false);
        set(k, kMatrah, !twoCols, true);
        set(k, kVergi, true, true);
        set(k, kAck, true, false);
        for (const QString &c : {QStringLiteral("BA Matrah"), QStringLiteral("BA Vergi")})
            set(k, c, true, true);
        for (const QString &c : ozelKodlar())
            set(k, c, true, true);
        break;
    }
    // Table 4 is laid out by activity code, and the other tables show the description in that
    // place.
    case BynGecici:
        set(k, QStringLiteral("Faaliyet Kodu"), table == 4, table == 4);
        set(k, kAck, table != 4, false);
        set(k, QStringLiteral("HKod"), true, true);
        for (const QString &c : ozelKodlar())
            set(k, c, true, true);
        break;
    case BynYillik:
        set(k, kAck, true, false);
        set(k, QStringLiteral("HKod"), true, true);
        for (const QString &c : ozelKodlar())
            set(k, c, true, true);
        break;
    // This kind and the next ignore the table number, having only one list.
    case BynKdv2:
        for (const QString &c : {QStringLiteral("İşlemTür"), QStringLiteral("HKod_Mtrh"), QStringLiteral("HKod_Vrg"),
                                 QStringLiteral("KdvOran")})
            set(k, c, true, true);
        for (const QString &c : ozelKodlar())
            set(k, c, true, true);
        break;
    case BynKdv4:
        set(k, QStringLiteral("fld_str_infoæ"), true, false);
        set(k, QStringLiteral("fld_dbl_oranæ"), true, false);
        for (const QString &c : {QStringLiteral("fld_str_hKodæ"), QStringLiteral("fld_str_oKod1æ"),
                                 QStringLiteral("fld_str_oKod2æ"), QStringLiteral("fld_str_oKod3æ")})
            set(k, c, true, true);
        break;
    default: break;
    }
    return k;
}

BynKolonlar bynTanimSatirKurali(int beyanTip, qint32 table, const BynKolonlar &tableRule, const QHash<QString, QVariant> &row)
{
    // Works on a copy, so the table's rule stays unchanged and can be used again for the next row.
    BynKolonlar k = tableRule;
    switch (beyanTip) {
    case BynKdv1: kdv1Satir(k, table, kod(row)); break;
    case BynStopaj:
        // A 2 in the row's own BA field closes the expression beside it. The flags depend on the
        // row's current values, so the rule has to be asked for again after an edit.
        k[kMatrah].editable = mdlMainLibrary::gf_lng_toLong(row.value(QStringLiteral("BA Matrah"))) != 2;
        k[kVergi].editable = mdlMainLibrary::gf_lng_toLong(row.value(QStringLiteral("BA Vergi"))) != 2;
        break;
    case BynGecici: {
        // Three cases follow: an empty type locks the row's inputs, "[HK]" opens the expression
        // and the special codes, and any other type opens the HKod field alone.
        const QString type = row.value(QStringLiteral("TanimType")).toString().trimmed();
        k[QStringLiteral("HKod")].editable = !type.isEmpty();
        for (const QString &c : ozelKodlar())
            k[c].editable = type == QLatin1String("[HK]");
        if (type.isEmpty())
            k[QStringLiteral("Faaliyet Kodu")].editable = false;
        break;
    }
    case BynYillik: {
        const bool on = flag(row.value(QStringLiteral("Selectable_Tanim")));
        k[QStringLiteral("HKod")].editable = on;
        for (const QString &c : ozelKodlar())
            k[c].editable = on;
        break;
    }
    default: break;
    }
    // Runs last for every kind, because the steps above set editable without looking at visible.
    for (BynKolon &c : k)
        c.editable = c.editable && c.visible;  // a hidden column takes no input
    return k;
}

bool bynTanimKodBos(int beyanTip, qint32 table) { return beyanTip == BynKdv1 && ((table >= 1 && table <= 6) || table == 10 || table == 11); }

// bynTanimIfadeHatali checks only the columns named here, so an expression column missing from
// this list would be accepted without a look at the chart.
QStringList bynTanimIfadeKolonlari(int beyanTip)
{
    switch (beyanTip) {
    case BynKdv1:
    case BynStopaj: return {kMatrah, kVergi};
    case BynGecici:
    case BynYillik: return {QStringLiteral("HKod")};
    case BynKdv2: return {QStringLiteral("HKod_Mtrh"), QStringLiteral("HKod_Vrg")};
    case BynKdv4: return {QStringLiteral("fld_str_hKodæ")};
    default: return {};
    }
}

// A comma ends an item in an account expression, so "120,01" would be read as account 120 alone;
// it is turned into "120.01". The comparison counts on Kdv2 and Kdv4 being numbered above
// BynYillik, and their text is returned unchanged.
QString bynTanimHucre(int beyanTip, const QString &column, const QString &text)
{
    if (beyanTip > BynYillik || !(column == kMatrah || column == kVergi || column == QLatin1String("HKod")))
        return text;
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

QStringList bynTanimIfadeHatali(int beyanTip, const QString &column, const QString &text,
                                const QHash<QString, QVariant> &row, const qx::DbConnectionPtr &cn)
{
    // An empty list means there is nothing to object to, which is also the answer for a blank cell
    // and for a column without expressions.
    if (!bynTanimIfadeKolonlari(beyanTip).contains(column) || text.trimmed().isEmpty())
        return {};
    if (beyanTip == BynGecici && row.value(QStringLiteral("TanimType")).toString().trimmed() != QLatin1String("[HK]"))
        return {};  // a number, or a fixed row
    if (beyanTip == BynYillik && (text.contains(QStringLiteral("·")) || text.contains(QLatin1Char('('))))
        return {};  // a special expression of the annual reader
    // Filled by the call below before value_or's argument is built, since C++17 evaluates the
    // object of a member call before the arguments.
    QString error;
    // The warning names the failed read where it would name missing codes.
    return puHesapIfadeBulunamayan(text, ServiceDb::DbRef(cn), &error).value_or(QStringList{error});
}

QString bynTanimIfadeUyari(const QString &rowName, const QString &columnCaption, const QStringList &codes)
{
    // The three texts go in with one arg() call, so a percent sign and digit inside a row name are
    // not taken for a place marker.
    return QStringLiteral("'%1' satırının '%2' alanındaki hesap ifadesi okunamıyor: %3\n"
                          "Bu hesaplar hesap planında bulunamadı; ifade kaydedilmedi.")
        .arg(rowName, columnCaption, codes.join(QStringLiteral(", ")));
}

// Adds a picked account to the cell with a "+" unless a sign is already waiting: "120" and 320
// give "120+320", while "120-" and 320 give "120-320".
QString bynTanimHesapEkle(const QString &cell, const QString &code)
{
    const QString c = cell.trimmed();
    if (c.isEmpty())
        return code;
    if (c.endsWith(QLatin1Char('+')) || c.endsWith(QLatin1Char('-')))
        return c + code;
    return c + QLatin1Char('+') + code;
}

bool kdv2Tekrar(const qx::DbConnectionPtr &cn, const QVariant &ref, const QVariant &islemTur, double kdvOran, bool *failed)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv2_Tanim WHERE ( [İşlemTür] = ? ) AND ( KdvOran = ? )");
    QVariantList params{islemTur.toInt(), kdvOran};
    // A new row has no Ref yet: every other row counts.
    if (ref.isValid() && !ref.isNull()) {
        // Leaves the row itself out of the count; otherwise saving an existing row with the same
        // type and rate would report it as its own duplicate.
        sql += QStringLiteral(" AND ( Ref <> ? )");
        params << ref.toInt();
    }
    bool ok = false;
    const QVariant n = ServiceDb::value(cn, sql, params, 0, 0, &ok);
    // The function returns false both for "no duplicate" and for a failed query, so a caller that
    // must tell them apart has to pass `failed`.
    if (failed)
        *failed = !ok;
    return ok && n.toInt() > 0;
}

QString kdv2TekrarMesaj() { return QStringLiteral("Bu işlem tipi ve oran daha önce kullanılmış!."); }

// Replaces a "[YearN]" mark with the year N years back: with year 2024, "[Year1]" becomes "2023"
// and "[Year0]" becomes "2024".
QString bynYilYerTutucu(const QString &text, int year)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    if (digits.isEmpty())
        return text;
    bool ok = false;
    const int n = digits.toInt(&ok);
    // A digit run too large for an int leaves the text unchanged, as does a text without digits.
    if (!ok)
        return text;
    return QString(text).replace(QStringLiteral("[Year") + QString::number(n) + QLatin1Char(']'), QString::number(year - n));
}

}  // namespace MdlMuhasebe
