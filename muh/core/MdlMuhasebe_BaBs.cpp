/*
 * Turns a month's accounting vouchers into declaration rows and an XML file, and condenses a
 * year's vouchers into one checked row per three-digit account. For the monthly lists, an account
 * expression becomes an SQL condition that is put into stored query texts; the sums are classified
 * against a limit and the party register, then saved in Byn_Frm. The XML step reads those saved
 * rows, not the vouchers, so the build has to run first. Both rebuilds delete and insert inside
 * one transaction, so a failed run leaves the earlier rows in place. State between calls lives in
 * the database tables and in the register object the caller fills.
 */
#include "muh/core/MdlMuhasebe_BaBs.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/MdlXML.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Counters.h"
#include "common/services/MdlQuxorGenel_DeclarationXml.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Formatters.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Utilities.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDir>
#include <QtCore/QSaveFile>

#include <cmath>

namespace MdlMuhasebe {

namespace {

const QString kFrm = QStringLiteral("Byn_Frm");

// Every title key goes through here, on storing as well as on looking up; a lookup that skipped it
// would miss titles differing only in case or outer spaces.
QString bbKey(const QString &title) { return mdlString::gf_str_upperTr(title.trimmed()); }

// Database nulls become empty text, so callers can test isEmpty() without looking at the variant
// again.
QString bbText(const QVariant &v) { return qx::isEmptyOrNull(v) ? QString() : v.toString(); }

QString bbDate(qint32 day) { return qx::dateOfDayNumber(day).toString(QStringLiteral("dd.MM.yyyy")); }

// The stored query of the key with its view names standing for the earlier
// queries of the build, every placeholder value bound.
struct BbQuery {
    QString sql;
    QVariantList params;
    QString error;
};

// Joins four stored texts as named subqueries in front of a fifth, the final select. A missing
// text is reported in `error`, and the caller must test that before using `sql`.
BbQuery bbSonucQuery(qint32 side, qint32 firstDay, qint32 lastDay, const QString &hkod)
{
    BbQuery q;
    // The account condition is built from chart codes only; the values go bound.
    const QList<std::pair<QString, QVariant>> values = {{QStringLiteral("{date1}"), firstDay},
                                                        {QStringLiteral("{date2}"), lastDay},
                                                        {QStringLiteral("{ba}"), side}};
    QString with;
    // The key's last part also names the subquery: muh_babs_count becomes babs_count. The final
    // text refers to these names, so renaming a part here means changing the stored texts too.
    for (const char *k : {"aciklama", "count", "limit", "tutar"}) {
        const QString key = QStringLiteral("muh_babs_") + QString::fromLatin1(k);
        QString text = MdlQuxorGenel::prSpecialQuery_str(key, QStringLiteral("tbl_wq_queriesæ"));
        if (text.trimmed().isEmpty()) {
            q.error = QStringLiteral("'") + key + QStringLiteral("' sorgusu bulunamadı.");
            return q;
        }
        // {hkod} is replaced as text because it is a piece of SQL and cannot be bound as a value.
        // This happens in the four subqueries only, not in the final text.
        text.replace(QStringLiteral("{hkod}"), hkod);
        with += (with.isEmpty() ? QStringLiteral("WITH ") : QStringLiteral(", ")) + QStringLiteral("babs_") +
                QString::fromLatin1(k) + QStringLiteral(" AS ( ") + text + QStringLiteral(" )");
    }
    const QString sonuc = MdlQuxorGenel::prSpecialQuery_str(QStringLiteral("muh_babs_sonuc"), QStringLiteral("tbl_wq_queriesæ"));
    if (sonuc.trimmed().isEmpty()) {
        q.error = QStringLiteral("'muh_babs_sonuc' sorgusu bulunamadı.");
        return q;
    }
    // Binding waits until the whole statement is joined, so that the parameter list follows the
    // placeholders of the complete text.
    const MdlQuxorGenel::BoundStatement b = MdlQuxorGenel::bindPlaceholders(with + QLatin1Char(' ') + sonuc, values);
    q.sql = b.sql;
    q.params = b.params;
    return q;
}

// The taxpayer's name in the list: its folder without the module's ending.
QString bbListeAdi()
{
    QString name = mdlQuxorDB::puMukFolder_str();
    const QString ext = mdlQuxorDB::puModulExt_str(mdlQuxorDB::moduleKind());
    // Only an ending is cut, in any letter case; a folder name without it is used whole.
    if (!ext.isEmpty() && name.endsWith(ext, Qt::CaseInsensitive))
        name.chop(ext.size());
    return name;
}

}  // namespace

// Any value other than BaBsSatis counts as the purchase list, here and in babsAltKod.
// babsXmlHazirla also has '1' and '2' written out in its check query, so a change of codes must
// reach that too.
QString babsUstKod(qint32 liste) { return liste == BaBsSatis ? QStringLiteral("2") : QStringLiteral("1"); }
QString babsAltKod(qint32 liste) { return liste == BaBsSatis ? QStringLiteral("4") : QStringLiteral("3"); }

QString babsIfadeTemizle(const QString &expression)
{
    QString s = expression.trimmed();
    // The trim inside the loop lets signs separated by spaces go as well: "600+391- +" becomes
    // "600+391-" and then "600+391". An expression of signs alone ends up empty.
    while (s.endsWith(QLatin1Char('+')) || s.endsWith(QLatin1Char('-')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

// The result has three states the callers must keep apart: no value for a failed read, an empty
// string for no item of the wanted sign, and otherwise a condition ready for a WHERE clause.
std::optional<QString> prBaBsHspQuery_str(const QString &expression, qint32 kind, const qx::DbConnectionPtr &year)
{
    QX_TRACE("MdlMuhasebe", "prBaBsHspQuery_str");
    bool any = false;
    for (const HesapIfadeKalemi &k : puHesapIfadeKalemleri(expression))
        any = any || (k.sign == QLatin1Char(kind == 0 ? '+' : '-'));
    // This returns an optional that holds an empty string, not an empty optional. It also leaves
    // early, so that an empty text further down can only mean the failed read.
    if (!any)
        return QString();
    // "" is the chart read's failure here, never "no accounts".
    const QString sql = puHesapIfadeSql_str(expression, QStringLiteral("YD.[Hesap Kodu]"), kind, ServiceDb::DbRef(year));
    if (sql.isEmpty())
        return std::nullopt;
    return sql;
}

// --- the register ------------------------------------------------------------------

void BaBsCariListesi::ekle(const BaBsCari &c)
{
    // The first party of a title answers for it, as the build compares titles.
    const int i = int(list_.size());
    // The maps hold positions in the list, not pointers, so they stay right when the list grows
    // and moves its items.
    list_ << c;
    const QString key = bbKey(c.unvan);
    if (!byTitle_.contains(key))
        byTitle_.insert(key, i);
    // The cut can leave a space at the end; bbKey trims it here and again in bul60, so both sides
    // arrive at the same key.
    const QString k60 = bbKey(c.unvan.trimmed().left(60));
    if (!byTitle60_.contains(k60))
        byTitle60_.insert(k60, i);
}

const BaBsCari *BaBsCariListesi::bul(const QString &unvan) const
{
    const auto it = byTitle_.constFind(bbKey(unvan));
    // The pointer leads into the list itself: use it at once and do not keep it across ekle or
    // oku, which may move or drop the items.
    return it == byTitle_.cend() ? nullptr : &list_.at(*it);
}

const BaBsCari *BaBsCariListesi::bul60(const QString &unvan60) const
{
    const auto it = byTitle60_.constFind(bbKey(unvan60));
    return it == byTitle60_.cend() ? nullptr : &list_.at(*it);
}

bool BaBsCariListesi::oku(const qx::DbConnectionPtr &shared, QString *error)
{
    QX_TRACE("MdlMuhasebe", "BaBsCariListesi::oku");
    // Emptied before the first possible failure, so a failed read leaves an empty register and not
    // the previous one. An empty register makes prBaBsAcklm_enm decide by the limit alone.
    list_.clear();
    byTitle_.clear();
    byTitle60_.clear();
    if (!shared) {
        if (error)
            *error = QStringLiteral("Açıklama kayıtları açılamadı.");
        return false;
    }
    qx::DbRows r;
    qx::DbStatus st;
    // The sort order decides which party answers for a repeated title: ekle keeps the first, so
    // among equal titles it is the one with the lowest Ref. The row.at() positions below follow
    // the order of the selected columns.
    if (!MuhDb::rows(shared,
                     QStringLiteral("SELECT [Ünvanı], [BA BS], [Vergi Sicil No], [TC Kimlik No], Telefon, Faks, [E-Posta], "
                                    "[Ülkesi], Mutabakat FROM GNL_Aciklama ORDER BY [Ünvanı], Ref"),
                     {}, &r, &st)) {
        if (error)
            *error = st.message;
        return false;
    }
    for (const auto &row : r.rows) {
        BaBsCari c;
        c.unvan = bbText(row.at(0));
        // An unset flag becomes 2, which leaves the choice to the limit. Reading it as 0 would
        // drop the party from the lists.
        c.baBs = qx::isEmptyOrNull(row.at(1)) ? 2 : mdlMainLibrary::gf_lng_toLong(row.at(1));
        c.vergiNo = bbText(row.at(2));
        c.tcNo = bbText(row.at(3));
        c.telefon = bbText(row.at(4));
        c.faks = bbText(row.at(5));
        c.ePosta = bbText(row.at(6));
        // Only an unset country becomes 52 here. A stored 0 passes through and is replaced when
        // the XML is written.
        c.ulke = qx::isEmptyOrNull(row.at(7)) ? 52 : mdlMainLibrary::gf_lng_toLong(row.at(7));
        c.mutabakat = mdlMainLibrary::gf_lng_toLong(row.at(8));
        ekle(c);
    }
    return true;
}

qint32 prBaBsAcklm_enm(const BaBsCariListesi &cariler, const QString &unvan, double limit, double tutarTaban)
{
    // Rounding comes before the comparison, so a tiny remainder in the sum cannot tip the class.
    // With a limit of 5000, 4999.996 rounds to 5000.00 and gives 2, while 4999.99 gives 1.
    qint32 result = mdlMainLibrary::gf_dbl_round(limit, 2) < tutarTaban ? 1 : 2;
    if (!unvan.trimmed().isEmpty() && !cariler.bos()) {
        // Only the flags 0 and 1 override the limit; with any other flag, or a title not in the
        // register, the class worked out above stands.
        if (const BaBsCari *c = cariler.bul(unvan)) {
            if (c->baBs == 0)
                return 0;
            if (c->baBs == 1)
                return 1;
        }
    }
    return result;
}

// --- the build -----------------------------------------------------------------------

BaBsOkuma prAutomaticRead(qint32 liste, qint32 firstDay, qint32 lastDay, qint32 month, const QString &expression,
                          double tutarTaban, const qx::DbConnectionPtr &year, const BaBsCariListesi &cariler)
{
    QX_TRACE("MdlMuhasebe", "prAutomaticRead");
    BaBsOkuma out;
    if (!year) {
        out.error = QStringLiteral("Mükellef dosyası açık değil.");
        return out;
    }
    const QString ust = babsUstKod(liste), alt = babsAltKod(liste);
    const qint32 side = liste == BaBsSatis ? 1 : 0;
    // No "+" item sums nothing: the month's rows are still replaced.
    const std::optional<QString> plus = prBaBsHspQuery_str(expression, 0, year);
    if (!plus) {
        out.error = QStringLiteral("Hesap planı okunamadı: form hesap kodları denetlenemedi.");
        return out;
    }
    // An always-false condition keeps the stored queries valid when there is no "+" item and
    // selects no voucher lines.
    const QString hkod = plus->isEmpty() ? QStringLiteral("1 = 0") : *plus;
    // The query is put together before the transaction starts, so a missing stored text ends the
    // build without touching a row.
    const BbQuery q = bbSonucQuery(side, firstDay, lastDay, hkod);
    if (!q.error.isEmpty()) {
        out.error = q.error;
        return out;
    }

    qx::DbStatus st;
    qx::DbUnitOfWork unit(year);
    if (!unit.begin(&st)) {
        out.error = st.message;
        return out;
    }
    // Every failure after begin must leave through here. The rollback gets a status of its own
    // because `message` is often a reference to st.message; reusing st could overwrite the text
    // before it is copied to the result.
    auto fail = [&](const QString &message) {
        qx::DbStatus ignored;
        unit.rollback(&ignored);
        out.ok = false;
        out.satir = 0;
        out.error = message;
        return out;
    };
    // The old rows go first so that a repeated build does not double the month. The delete becomes
    // final only with the commit at the end.
    if (!MuhDb::exec(year,
                     QStringLiteral("DELETE FROM Byn_Frm WHERE ( [Dönem] = ? ) AND ( [AS] IN ( 'A', 'S', ?, ? ) )"),
                     {month, ust, alt}, &st))
        return fail(st.message);

    qx::DbRows sums;
    if (!MuhDb::rows(year, q.sql, q.params, &sums, &st))
        return fail(st.message);
    // The columns are looked up by name because the select is a stored text whose column order is
    // not fixed here. A negative position means the name is missing, and reading on would index
    // outside the row.
    const int cTitle = sums.column(QStringLiteral("Açıklama")), cCount = sums.column(QStringLiteral("countNum"));
    const int cLimit = sums.column(QStringLiteral("sumLimit")), cTutar = sums.column(QStringLiteral("sumTutar"));
    if (cTitle < 0 || cCount < 0 || cLimit < 0 || cTutar < 0)
        return fail(QStringLiteral("'muh_babs_sonuc' sorgusu Açıklama, countNum, sumLimit ve sumTutar alanlarını vermiyor."));

    // The order must match the row literal in the loop below, and also the numbered assignments
    // row[2] to row[12] that fill in the register's details.
    const QStringList cols = {QStringLiteral("RowId"),
                              QStringLiteral("Soyadı-Adı (Ünvanı)"),
                              QStringLiteral("Ülkesi"),
                              QStringLiteral("Vergi Kimlik Numarası"),
                              QStringLiteral("TC Kimlik No"),
                              QStringLiteral("Belge Sayısı"),
                              QStringLiteral("Mal ve Hizmetlerin Toplam Bedeli (Kdv Hariç)"),
                              QStringLiteral("AS"),
                              QStringLiteral("Dönem"),
                              QStringLiteral("Telefon"),
                              QStringLiteral("Faks"),
                              QStringLiteral("E-Posta"),
                              QStringLiteral("Mutabakat"),
                              QStringLiteral("IsMutabakat")};
    std::vector<QVariantList> rows;
    QSet<QString> detailed;  // the register's details go to the first row of a title only
    for (const auto &s : sums.rows) {
        const QString title = bbText(s.at(cTitle));
        const qint64 count = mdlMainLibrary::gf_lng_toLong(s.at(cCount));
        // The class is decided on sumLimit, while the amount written to the row comes from
        // sumTutar; the two sums may differ.
        qint32 kind = prBaBsAcklm_enm(cariler, title, mdlMainLibrary::gf_dbl_toDouble(s.at(cLimit)), tutarTaban);
        // A title without documents is left out even when the register's flag would have listed
        // it.
        if (count == 0)
            kind = 0;
        if (kind == 0)
            continue;
        const QString title60 = title.left(60);
        // Whole liras, cut and not rounded (the amount is already at kuruş).
        const double amount = std::trunc(mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(s.at(cTutar)), 2));
        // The leading 0 holds the place of the row number, which is set once the number of rows is
        // known. The other fixed values stay for titles the register does not know.
        QVariantList row = {0, title60, 52, QString(), QString(), count, amount,
                            kind == 2 ? ust : alt, month, QString(), QString(), QString(), 0, MuhDb::flag(false)};
        const QString k = bbKey(title60);
        // Different long titles can share their first 60 characters and so the same key. The set
        // keeps one party's tax number from being repeated on several rows; later rows keep the
        // defaults.
        if (!title60.trimmed().isEmpty() && !detailed.contains(k)) {
            if (const BaBsCari *c = cariler.bul60(title60)) {
                // These are copies because remove() changes the string in place and the register
                // must stay as read. "123 456 7890" is stored as "1234567890"; spaces go before
                // the cut, so they use up none of the 10 or 11 places.
                QString vk = c->vergiNo, tc = c->tcNo;
                row[3] = vk.remove(QLatin1Char(' ')).left(10);
                row[4] = tc.remove(QLatin1Char(' ')).left(11);
                row[2] = c->ulke;
                row[9] = c->telefon;
                row[10] = c->faks;
                row[11] = c->ePosta;
                row[12] = c->mutabakat;
                detailed.insert(k);
            }
        }
        rows.push_back(row);
    }
    if (!rows.empty()) {
        // The month's numbers are taken at once, one run for all its rows.
        const MdlQuxorGenel::RowId first = MdlQuxorGenel::glYeniRowIDs(4, qint32(rows.size()), ServiceDb::DbRef(year));
        if (!first.ok())
            return fail(first.error.isEmpty() ? QStringLiteral("Byn_Frm için kayıt numarası alınamadı.") : first.error);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i][0] = first.id + qint32(i);
    }
    if (!rows.empty() && !MuhDb::insertRows(year, kFrm, cols, rows, &st))
        return fail(st.message);
    // A failed commit also goes through fail, so the caller never sees ok set or a row count for
    // rows that were not kept.
    if (!unit.commit(&st))
        return fail(st.message);
    out.ok = true;
    out.satir = int(rows.size());
    return out;
}

bool babsBelgeler(qint32 liste, qint32 firstDay, qint32 lastDay, const QString &expression, const QString &unvan,
                  const qx::DbConnectionPtr &year, qx::DbRows *out, QString *error)
{
    QX_TRACE("MdlMuhasebe", "babsBelgeler");
    out->clear();
    const std::optional<QString> plusSql = prBaBsHspQuery_str(expression, 0, year);
    // The "-" items are read only when the "+" read succeeded; one missing value is enough for the
    // error below.
    const std::optional<QString> minusSql = plusSql ? prBaBsHspQuery_str(expression, 1, year) : std::nullopt;
    if (!plusSql || !minusSql) {
        if (error)
            *error = QStringLiteral("Hesap planı okunamadı: form hesap kodları denetlenemedi.");
        return false;
    }
    const QString plus = *plusSql;
    // Here a missing "+" item is an error shown to the user, whereas prAutomaticRead accepts it
    // and writes an empty month.
    if (plus.isEmpty()) {
        if (error)
            *error = QStringLiteral("Hesap kod(lar) girilmemiş!..");
        return false;
    }
    // The second half of the union stays in place but selects nothing, so the number of bound
    // values is the same with or without "-" items.
    const QString minus = minusSql->isEmpty() ? QStringLiteral("1 = 0") : *minusSql;
    const qint32 side = liste == BaBsSatis ? 1 : 0;
    // The title and the dates go bound; the account conditions are built from chart codes.
    const QString part = QStringLiteral(
        "SELECT YA.[Referans No] AS Ref, YA.Tarih AS Tarih, YA.[Açıklama] AS FisAciklama, YD.[Hesap Kodu] AS [Hesap Kodu], "
        "HP.[Hesap Adı] AS [Hesap Adı], YD.[Evrak Tarihi] AS [Evrak Tarihi], YD.[Evrak No] AS [Evrak No], "
        "IIF( YD.BA = 0, YD.Tutar, 0 ) AS [Borç], IIF( YD.BA = 1, YD.Tutar, 0 ) AS Alacak "
        "FROM ( MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YA.RowID = YD.YevmiyeRowID ) "
        "LEFT JOIN MUH_HesapPlani AS HP ON HP.[Hesap Kodu] = YD.[Hesap Kodu] "
        "WHERE ( YA.Kontrol = True ) AND ( YA.Tarih BETWEEN ? AND ? ) AND ( YD.BA = ? ) AND ( YD.[Açıklama] = ? ) AND ( %1 )");
    qx::DbStatus st;
    // Each half takes four values in the order of its question marks: two days, side, title. For
    // sales, side is 1, so the "+" half reads credit lines and the "-" half reads debit lines. The
    // sort uses column positions, 7 for Evrak No and 4 for Hesap Kodu, so moving a selected column
    // changes the order.
    if (!MuhDb::rows(year, part.arg(plus) + QStringLiteral(" UNION ALL ") + part.arg(minus) + QStringLiteral(" ORDER BY 7, 4"),
                     {firstDay, lastDay, side, unvan, firstDay, lastDay, 1 - side, unvan}, out, &st)) {
        if (error)
            *error = st.message;
        return false;
    }
    return true;
}

// --- the XML file ----------------------------------------------------------------------

QString babsXmlDosyaAdi(const QString &version, qint32 firstDay, qint32 lastDay)
{
    using MdlQuxorGenel::firmValue;
    const auto text = [](const QVariant &v) { return qx::isEmptyOrNull(v) ? QString() : v.toString().trimmed(); };
    // The identity number is preferred; the tax number is used only when no digit is left in the
    // first.
    QString number = mdlString::gf_str_digitsOnly(text(firmValue(QStringLiteral("TC Kimlik No"))));
    if (number.isEmpty())
        number = mdlString::gf_str_digitsOnly(text(firmValue(QStringLiteral("Vergi Sicil No"))));
    // Only digits are kept, and the padding below gives the part a fixed width: "12345" becomes
    // "012345". Padding never shortens, so an 11-digit identity number stays whole in its 10-place
    // field, and a missing number shows as zeros.
    const QString office = mdlString::gf_str_digitsOnly(text(firmValue(QStringLiteral("Vergi Daire Kodu"))));
    const QStringList parts = {
        // Typed on the accountant's card: an older card may hold any text.
        MdlQuxorGenel::gsFileNamePart_Repair(text(firmValue(QStringLiteral("SM Kullanıcı Kodu")))),
        QStringLiteral("Muhasebe"),
        MdlQuxorGenel::gsFileNamePart_Repair(bbListeAdi()),
        office.rightJustified(6, QLatin1Char('0')),
        number.rightJustified(10, QLatin1Char('0')),
        version,
        bbDate(firstDay),
        bbDate(lastDay),
    };
    // The conversion runs over the joined name, so the fixed part and the version go through it as
    // well.
    return mdlOlmazsaOlmaz::gsConv_Turkish_English(parts.join(QLatin1Char('-')) + QStringLiteral(".xml"), true);
}

// Returns early with `hatalar` filled and `icerik` empty when something prevents the file; callers
// should look at `hatalar` before handing the result to babsXmlYaz.
BaBsXml babsXmlHazirla(qint32 liste, qint32 month, qint32 firstDay, qint32 lastDay, bool gonderen,
                       const qx::DbConnectionPtr &year)
{
    QX_TRACE("MdlMuhasebe", "babsXmlHazirla");
    BaBsXml out;
    const bool ba = liste != BaBsSatis;
    const QString version =
        MdlQuxorGenel::gsBynXmlVersion_str(ba ? QStringLiteral("FORMBA") : QStringLiteral("FORMBS")).trimmed();
    if (version.isEmpty()) {
        out.hatalar << (ba ? QStringLiteral("FORMBA") : QStringLiteral("FORMBS")) +
                           QStringLiteral(" beyanname sürüm bilgisi bulunamadı.");
        return out;
    }
    qx::DbRows all;
    qx::DbStatus st;
    // This check reads the month's rows of both lists, whichever list is being built, so a BA file
    // can come with warnings about BS parties.
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT [Soyadı-Adı (Ünvanı)], [Vergi Kimlik Numarası], [TC Kimlik No], [AS] FROM Byn_Frm "
                                    "WHERE ( [Dönem] = ? ) AND ( [AS] IN ( '1', '2' ) ) ORDER BY [AS], [Soyadı-Adı (Ünvanı)]"),
                     {month}, &all, &st)) {
        out.hatalar << st.message;
        return out;
    }
    for (const auto &r : all.rows) {
        QString vk = bbText(r.at(1)), tc = bbText(r.at(2));
        const qint8 check = MdlQuxorGenel::Checked_VrgNo_TCKNo(vk, tc);
        // The check code is used directly as the index. Slot 0 is empty and never read because of
        // the range test below; a new code needs both a text here and a wider range there.
        static const char *const texts[] = {nullptr,
                                            "TC Kimlik veya Vergi Dairesi Sicil Numarası Hatalı.",
                                            "Vergi Dairesi Sicil Numarası Hatalı.",
                                            "TC Kimlik Numarası Hatalı.",
                                            "TC Kimlik veya Vergi Dairesi Sicil Numarasından Enaz Biri Girilmeli."};
        if (check >= 1 && check <= 4)
            out.uyarilar << (bbText(r.at(3)) == QLatin1String("1") ? QStringLiteral("BA") : QStringLiteral("BS")) +
                                QStringLiteral(" - ") + mdlString::gf_str_fitWidth(bbText(r.at(0)), 50, 0) +
                                QStringLiteral(" - ") + QString::fromUtf8(texts[check]);
    }

    qx::DbRows rows;
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT [Soyadı-Adı (Ünvanı)], [Ülkesi], [Vergi Kimlik Numarası], [TC Kimlik No], "
                                    "[Belge Sayısı], [Mal ve Hizmetlerin Toplam Bedeli (Kdv Hariç)] FROM Byn_Frm "
                                    "WHERE ( [Dönem] = ? ) AND ( [AS] = ? ) "
                                    "ORDER BY [Mal ve Hizmetlerin Toplam Bedeli (Kdv Hariç)], RowId"),
                     {month, babsUstKod(liste)}, &rows, &st)) {
        out.hatalar << st.message;
        return out;
    }
    // The XML functions take no document argument and work on one common document, so the calls
    // must keep this order and two files cannot be built interleaved.
    MdlQuxorGenel::Byn_XML_Basla(version);
    MdlQuxorGenel::Byn_XML_Genel_Hallet(0, gonderen, out.hatalar, month);
    // Errors in the general section stop the work before any row is written and before the bytes
    // are fetched.
    if (!out.hatalar.isEmpty())
        return out;
    MdlXML::XML_Begin(QStringLiteral("ozel"));
    qint64 total = 0;
    // Without rows the "ozel" element stays empty: neither the list element nor a total is
    // written.
    if (!rows.rows.empty()) {
        MdlXML::XML_Begin(ba ? QStringLiteral("alisBildirimi") : QStringLiteral("satisBildirimi"));
        int n = 0;
        for (const auto &r : rows.rows) {
            MdlXML::XML_Begin(ba ? QStringLiteral("ba") : QStringLiteral("bs"));
            MdlXML::XML_Set(QStringLiteral("siraNo"), QString::number(++n));
            QString title = bbText(r.at(0)).simplified();
            // An empty title is written as a single space, so the element always has content.
            MdlXML::XML_Set(QStringLiteral("unvan"), title.isEmpty() ? QStringLiteral(" ") : title);
            const qint64 ulke = qx::isEmptyOrNull(r.at(1)) ? 52 : mdlMainLibrary::gf_lng_toLong(r.at(1));
            // An unset or zero country becomes 52, and the code is padded to three places, giving
            // "052".
            MdlXML::XML_Set(QStringLiteral("ulke"), QString::number(ulke == 0 ? 52 : ulke).rightJustified(3, QLatin1Char('0')));
            if (!bbText(r.at(2)).trimmed().isEmpty())
                MdlXML::XML_Set(QStringLiteral("vkno"), bbText(r.at(2)));
            if (!bbText(r.at(3)).trimmed().isEmpty())
                MdlXML::XML_Set(QStringLiteral("tckimlikno"), bbText(r.at(3)));
            MdlXML::XML_Set(QStringLiteral("belgeSayisi"), QString::number(mdlMainLibrary::gf_lng_toLong(r.at(4))));
            // The total adds up the cut amounts, not the stored ones, so it always equals the sum
            // of the malHizmetBedeli values in the file.
            const qint64 amount = qint64(std::trunc(mdlMainLibrary::gf_dbl_toDouble(r.at(5))));
            total += amount;
            MdlXML::XML_Set(QStringLiteral("malHizmetBedeli"), QString::number(amount));
            MdlXML::XML_End();
        }
        // Closes the list element before the total is set, which makes the total its sibling
        // inside "ozel" and not another entry of the list.
        MdlXML::XML_End();
        MdlXML::XML_Set(ba ? QStringLiteral("toplamAlimBedeli") : QStringLiteral("toplamSatisBedeli"), QString::number(total));
    }
    MdlXML::XML_End();
    MdlXML::XML_End();  // beyanname
    // The bytes are taken only after the last element is closed; earlier the document would be
    // incomplete.
    out.icerik = MdlQuxorGenel::bynXmlBytes();
    out.dosyaAdi = babsXmlDosyaAdi(version, firstDay, lastDay);
    return out;
}

// Writes whatever content it is given and does not look at `hatalar` or `uyarilar`; that decision
// belongs to the caller.
QString babsXmlYaz(const BaBsXml &xml, QString *error)
{
    const QString folder = mdlQuxorDB::puDataDir_str() + QStringLiteral("_e-beyanname/xml/");
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("'") + folder + QStringLiteral("' klasörü oluşturulamadı.");
        return QString();
    }
    const QString path = folder + xml.dosyaAdi;
    QSaveFile f(path);
    // The conditions run from left to right, so the commit comes only after every byte was
    // accepted. Until then QSaveFile leaves an existing file of that name untouched, and a short
    // write counts as a failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(xml.icerik) != xml.icerik.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("'") + xml.dosyaAdi + QStringLiteral("' dosyası yazılamadı: ") + f.errorString();
        return QString();
    }
    return path;
}

// --- the final trial balance --------------------------------------------------------------

KesinMizanDurum kesinMizanDurum(const QVariant &borc, const QVariant &alacak, const QVariant &ba)
{
    // The difference is debit minus credit, rounded so that leftovers of floating-point sums count
    // as a closed account.
    const double diff = mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(borc) -
                                                         mdlMainLibrary::gf_dbl_toDouble(alacak), 2);
    const int s = diff > 0 ? 1 : diff < 0 ? -1 : 0;
    // 1 expects a debit balance, -1 a credit balance, and 0 or an unset value expects none. With
    // debit 500, credit 800 and side 1 the difference is -300, its sign -1 differs from 1, and the
    // row is a reverse balance. A zero balance passes for either side.
    const qint32 side = qx::isEmptyOrNull(ba) ? 0 : mdlMainLibrary::gf_lng_toLong(ba);
    switch (side) {
    case 0:
        return s != 0 ? KesinMizanDurum{2, QStringLiteral("Kapatılmalı")} : KesinMizanDurum{};
    case 1:
    case -1:
        return s != 0 && s != side ? KesinMizanDurum{1, QStringLiteral("Ters Bakiye")} : KesinMizanDurum{};
    // -2 is the value BynRead stores for an account without a definition, so such a row is refused
    // whatever its balance.
    case -2:
        return {3, QStringLiteral("Gönderilemez")};
    default:
        return {};
    }
}

bool BynRead(qint32 year, const qx::DbConnectionPtr &yearCn, const qx::DbConnectionPtr &common, QString *error)
{
    QX_TRACE("MdlMuhasebe", "BynRead");
    // Serves the exits before the transaction begins; after that, `fail` below must be used, which
    // rolls back first.
    auto failWith = [&](const QString &m) {
        if (error)
            *error = m;
        return false;
    };
    if (!yearCn || !common)
        return failWith(QStringLiteral("Mükellef dosyası açık değil."));
    qx::DbRows defs;
    qx::DbStatus st;
    if (!MuhDb::rows(common, QStringLiteral("SELECT hKod, BA FROM MUH_Byn_KesinMizan ORDER BY hKod"), {}, &defs, &st))
        return failWith(st.message);
    QHash<QString, qint32> expected;
    for (const auto &d : defs.rows) {
        const QString k = bbText(d.at(0)).trimmed();
        // The first definition of a code counts and later duplicates are ignored. Codes are
        // trimmed so that they match the three-character codes from the vouchers.
        if (!expected.contains(k))
            expected.insert(k, mdlMainLibrary::gf_lng_toLong(d.at(1)));
    }
    const double d1 = qx::dayNumber(QDate(year, 1, 1)), d2 = qx::dayNumber(QDate(year, 12, 31));
    qx::DbRows sums;
    // Lines are grouped by the first three characters of the account, so 120.01.005 and 120.02
    // both add to 120. The range '100' to '799' is compared as text.
    const QString sql =
        QStringLiteral("SELECT LEFT( YDTY.[Hesap Kodu], 3 ) AS [hKod], ") + MuhDb::sideSum(QStringLiteral("YDTY.[BA]"), QStringLiteral("YDTY.[Tutar]"), 0) +
        QStringLiteral(" AS [bToplam], ") + MuhDb::sideSum(QStringLiteral("YDTY.[BA]"), QStringLiteral("YDTY.[Tutar]"), 1) +
        QStringLiteral(" AS [aToplam] FROM MUH_YevmiyeDetay AS YDTY, MUH_YevmiyeAna AS YANA "
                       "WHERE ( YANA.[RowID] = YDTY.[YevmiyeRowID] ) AND ( YANA.[Kontrol] = True ) "
                       "AND ( YANA.[Tarih] BETWEEN ? AND ? ) AND ( YANA.[Fiş Tipi] IN ( 1, 4, 2, 3 ) ) "
                       "AND ( LEFT( YDTY.[Hesap Kodu], 3 ) BETWEEN '100' AND '799' ) "
                       "GROUP BY LEFT( YDTY.[Hesap Kodu], 3 ) ORDER BY LEFT( YDTY.[Hesap Kodu], 3 )");
    qx::DbUnitOfWork unit(yearCn);
    if (!unit.begin(&st))
        return failWith(st.message);
    auto fail = [&](const QString &m) {
        qx::DbStatus ignored;
        unit.rollback(&ignored);
        return failWith(m);
    };
    // The table is emptied without a year condition: it holds one year's result at a time, and a
    // year without matching vouchers leaves it empty.
    if (!MuhDb::exec(yearCn, QStringLiteral("DELETE FROM Byn_KesinMizan"), {}, &st))
        return fail(st.message);
    if (!MuhDb::rows(yearCn, sql, {d1, d2}, &sums, &st))
        return fail(st.message);
    std::vector<QVariantList> rows;
    for (const auto &s : sums.rows) {
        const QString code = bbText(s.at(0));
        // The code is looked up among the definitions; an account not found there gets -2, which
        // kesinMizanDurum turns into check code 3.
        rows.push_back({code, mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(s.at(1)), 2),
                        mdlMainLibrary::gf_dbl_round(mdlMainLibrary::gf_dbl_toDouble(s.at(2)), 2),
                        expected.value(code, -2)});
    }
    if (!rows.empty() &&
        !MuhDb::insertRows(yearCn, QStringLiteral("Byn_KesinMizan"),
                           {QStringLiteral("hesapKodu"), QStringLiteral("borcToplami"), QStringLiteral("alacakToplami"),
                            QStringLiteral("_BA")},
                           rows, &st))
        return fail(st.message);
    if (!unit.commit(&st))
        return fail(st.message);
    return true;
}

}  // namespace MdlMuhasebe
