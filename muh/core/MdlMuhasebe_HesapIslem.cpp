/*
 * Works on the accounts of the chart through SQL: it totals and lists their voucher lines, edits
 * and recases names, proposes the next free code, moves lines between accounts and deletes unused
 * ones. Each public function resolves its database argument first, and the functions that write do
 * so inside a transaction and report success only after the commit. The totals are made in two
 * steps: one query fills a hash keyed by the folded code, and group totals are then computed from
 * that hash without going back to the database. Moving lines relies on the private kind lookup and
 * on the stock check that precedes it.
 */
#include "muh/core/MdlMuhasebe_HesapIslem.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

namespace MdlMuhasebe {

namespace {

// Codes that differ only in case or outer blanks get the same key. Hash entries and lookups must
// both go through this function, or they will not meet.
QString hiKey(const QString &code) { return qx::upperTr(code.trimmed()); }

// The code itself or a code below it by level, with its two values.
QString hiUnder(const QString &column, const QString &code, QVariantList &params)
{
    // The closing dot keeps neighbours apart. For 120.1 the prefix is "120.1." with 6 characters;
    // the first 6 of 120.10 are "120.10", which differ, while those of 120.1.05 match.
    const QString prefix = code + QLatin1Char('.');
    // The values are appended in the order of the two placeholders, so a caller with other
    // placeholders must add its own values in the order they stand in the statement.
    params << code << prefix;
    return QStringLiteral("( ( %1 = ? ) OR ( LEFT( %1, %2 ) = ? ) )").arg(column).arg(prefix.size());
}

// -1 the chart could not be read, 0 no such account, 1 group, 2 detail.
int hiKind(const ServiceDb::Connection &cn, const QString &code, bool *stock = nullptr)
{
    qx::DbRows r;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT [Muavin Hesap], [Stok Girişi] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"),
                     {code}, &r, nullptr))
        return -1;
    // Several rows for one code count as no account, just as none does; `stock` is then left
    // untouched.
    if (r.rows.size() != 1)
        return 0;
    if (stock)
        *stock = mdlMainLibrary::gf_bln_toBoolean(r.rows.front().value(1));
    return mdlMainLibrary::gf_bln_toBoolean(r.rows.front().value(0)) ? 2 : 1;
}

}  // namespace

// Fills `out` with one total per account that has lines in vouchers with Kontrol set; an account
// without such lines gets no entry. On a failed read it returns false and `out` is empty.
bool HesapToplamlari(const DbRef &cnRef, QHash<QString, HesapToplam> &out)
{
    QX_TRACE("MdlMuhasebe", "HesapToplamlari");
    out.clear();
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    qx::DbRows r;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT YD.[Hesap Kodu], %1, %2 FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA "
                                    "ON YD.YevmiyeRowID = YA.RowID WHERE ( YA.Kontrol = True ) GROUP BY YD.[Hesap Kodu]")
                         .arg(MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 0),
                              MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 1)),
                     {}, &r, nullptr))
        return false;
    out.reserve(qsizetype(r.rows.size()));
    for (const auto &row : r.rows) {
        HesapToplam t;
        t.borc = mdlMainLibrary::gf_dbl_toDouble(row.value(1));
        t.alacak = mdlMainLibrary::gf_dbl_toDouble(row.value(2));
        t.bakiye = mdlMainLibrary::gf_dbl_round(t.borc - t.alacak, 2);
        // A new key starts a fresh entry, while rows whose codes fold to the same key are added
        // together: debits of 100.50 and 20.25 become 120.75. The balance is therefore recomputed
        // from the merged sides.
        HesapToplam &slot = out[hiKey(row.value(0).toString())];
        slot.borc = mdlMainLibrary::gf_dbl_round(slot.borc + t.borc, 2);
        slot.alacak = mdlMainLibrary::gf_dbl_round(slot.alacak + t.alacak, 2);
        slot.bakiye = mdlMainLibrary::gf_dbl_round(slot.borc - slot.alacak, 2);
    }
    return true;
}

// Adds up the account and the levels below it from the hash made by HesapToplamlari. The whole
// hash is scanned on each call. An empty code returns the default total.
HesapToplam HesapToplamAltlar(const QHash<QString, HesapToplam> &sums, const QString &code)
{
    HesapToplam t;
    const QString key = hiKey(code);
    if (key.isEmpty())
        return t;
    const QString prefix = key + QLatin1Char('.');
    // Summed in whole kuruş, so that thousands of accounts add up exactly.
    qint64 b = 0, a = 0;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.key() != key && !it.key().startsWith(prefix))
            continue;
        // Rounding is needed before the integer sum: 1.15 * 100 is slightly below 115 in binary,
        // and a plain cast would drop a kuruş.
        b += qRound64(it.value().borc * 100);
        a += qRound64(it.value().alacak * 100);
    }
    t.borc = double(b) / 100;
    t.alacak = double(a) / 100;
    t.bakiye = double(b - a) / 100;
    return t;
}

// Lists the lines of an account and its lower levels by date, then code, then line id. An empty
// code is not an error: it returns true with an empty list, whereas false means the read failed.
bool HesapHareketleri(const DbRef &cnRef, const QString &code, std::vector<HesapHareket> &out)
{
    QX_TRACE("MdlMuhasebe", "HesapHareketleri");
    out.clear();
    if (code.trimmed().isEmpty())
        return true;
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    QVariantList params;
    // The condition comes back in its own parentheses, so its OR stays inside when it is joined to
    // the Kontrol test with AND.
    const QString cond = hiUnder(QStringLiteral("YD.[Hesap Kodu]"), code.trimmed(), params);
    qx::DbRows r;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT YA.Tarih, YD.[Evrak No], YD.[Açıklama], YD.BA, YD.Tutar, YA.RowID, YD.RowID, "
                                    "YD.[Hesap Kodu], YA.[Fiş Tipi] FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA "
                                    "ON YD.YevmiyeRowID = YA.RowID WHERE ( YA.Kontrol = True ) AND ") +
                         cond + QStringLiteral(" ORDER BY YA.Tarih, YD.[Hesap Kodu], YD.RowID"),
                     params, &r, nullptr))
        return false;
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    out.reserve(r.rows.size());
    for (const auto &row : r.rows) {
        HesapHareket h;
        h.tarih = row.value(0).toDouble();
        h.evrakNo = row.value(1).toString();
        h.aciklama = row.value(2).toString();
        // Only the value 1 is credit; anything else, including null, goes to the debit side. The
        // opposite side stays a null QVariant instead of 0, so it can be told from a zero amount.
        const bool credit = row.value(3).toInt() == 1;
        const double amount = mdlMainLibrary::gf_dbl_toDouble(row.value(4));
        h.borc = credit ? QVariant() : QVariant(amount);
        h.alacak = credit ? QVariant(amount) : QVariant();
        const int month = qx::dateOfDayNumber(h.tarih).month();
        // The month number is padded to two digits, so March gives "03-Mart ayı hareketleri". The
        // year is not part of the text.
        h.ay = QStringLiteral("%1-%2 ayı hareketleri").arg(month, 2, 10, QLatin1Char('0')).arg(tr.monthName(month));
        h.fisRowId = row.value(5).toLongLong();
        h.satirRowId = row.value(6).toLongLong();
        h.hesapKodu = row.value(7).toString();
        h.fisTipi = row.value(8).toInt();
        out.push_back(std::move(h));
    }
    return true;
}

// Rewrites the card values of one account; the code itself is only the search key. Overlong texts
// are cut, the name to 100 characters and the three özel kod values to 25.
bool HesapGuncelle(const DbRef &cnRef, const QString &code, const QString &name, const QString &ozelKod1,
                   const QString &ozelKod2, const QString &ozelKod3, bool stock)
{
    QX_TRACE("MdlMuhasebe", "HesapGuncelle");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    if (!cn || code.trimmed().isEmpty())
        return false;
    ServiceDb::Transaction tx(cn);
    int n = 0;
    // The order of the chain matters: when no row carries the code, n stays 0 and the function
    // returns false before the commit is reached.
    return tx.isActive() &&
           MuhDb::exec(cn,
                       QStringLiteral("UPDATE MUH_HesapPlani SET [Hesap Adı] = ?, [Özel Kod 1] = ?, [Özel Kod 2] = ?, "
                                      "[Özel Kod 3] = ?, [Stok Girişi] = ? WHERE ( [Hesap Kodu] = ? )"),
                       {name.left(100), ozelKod1.left(25), ozelKod2.left(25), ozelKod3.left(25), MuhDb::flag(stock), code},
                       nullptr, &n) &&
           n > 0 && tx.commit();
}

// Proposes the code after the highest detail account beside `current`. With 120.01.005 given and
// 120.01.017 the highest, the prefix is "120.01.", the level "017", and the result 120.01.018. A
// code without a dot is taken as the parent, so 120 looks below "120.". When nothing is found or
// the read fails, the bare prefix is returned for the user to complete.
QString HesapSonrakiKod(const DbRef &cnRef, const QString &current)
{
    QX_TRACE("MdlMuhasebe", "HesapSonrakiKod");
    const QString code = current.trimmed();
    const qsizetype dot = code.lastIndexOf(QLatin1Char('.'));
    const QString prefix = (dot < 0 ? code : code.left(dot)) + QLatin1Char('.');
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    QVariant last;
    if (!MuhDb::scalar(cn,
                       QStringLiteral("SELECT MAX( [Hesap Kodu] ) FROM MUH_HesapPlani WHERE ( [Muavin Hesap] = True ) AND "
                                      "( LEFT( [Hesap Kodu], %1 ) = ? )")
                           .arg(prefix.size()),
                       {prefix}, &last, nullptr) ||
        qx::isEmptyOrNull(last))
        return prefix;
    const QString rest = last.toString().mid(prefix.size());
    // The highest account may lie deeper; only its first level after the prefix counts, so
    // "017.03" gives "017".
    const QString level = rest.section(QLatin1Char('.'), 0, 0);
    bool ok = false;
    const qlonglong n = level.toLongLong(&ok);
    if (!ok)
        return prefix;
    // Padding keeps the width of the level found but never cuts: 009 becomes 010, and 999 becomes
    // 1000.
    return prefix + QString::number(n + 1).rightJustified(level.size(), QLatin1Char('0'));
}

// Recases every account name: mode 0 upper case, 1 lower case, any other value proper case.
// Returns the number of rows processed, unchanged names included, or -1 on failure; an empty chart
// gives 0.
int HesapAdBicimlendir(const DbRef &cnRef, int mode)
{
    QX_TRACE("MdlMuhasebe", "HesapAdBicimlendir");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    qx::DbRows r;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]"), {},
                     &r, nullptr))
        return -1;
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return -1;
    int n = 0;
    for (const auto &row : r.rows) {
        const QString name = row.value(1).toString();
        const QString next = mode == 0   ? mdlString::gf_str_upperTr(name)
                             : mode == 1 ? mdlString::gf_str_lowerTr(name)
                                         : mdlTool::TextProperCase(name);
        // One failed update leaves the loop before the commit, so no partial count is reported.
        if (!MuhDb::exec(cn, QStringLiteral("UPDATE MUH_HesapPlani SET [Hesap Adı] = ? WHERE ( [Hesap Kodu] = ? )"),
                         {next, row.value(0)}, nullptr))
            return -1;
        ++n;
    }
    return tx.commit() ? n : -1;
}

bool HesapTasi_Kontrol(const DbRef &cnRef, const QString &source, const QString &target)
{
    QX_TRACE("MdlMuhasebe", "HesapTasi_Kontrol");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    bool s = false, t = false;
    // A flag counts as false unless exactly one row answers.
    if (hiKind(cn, source.trimmed(), &s) <= 0)
        s = false;
    if (hiKind(cn, target.trimmed(), &t) <= 0)
        t = false;
    // The one refused pair is a source with the stock flag and a target without it.
    return s == t || (!s && t);
}

// Moves the lines of one detail account to another for vouchers dated from `firstDay` to
// `lastDay`, both included, whatever their Kontrol value. The chart is not changed, so the source
// account remains. Finding no lines to move still returns Tamam, with a count of 0.
TasimaSonuc HesapTasi(const DbRef &cnRef, const QString &sourceIn, const QString &targetIn, double firstDay,
                      double lastDay, int *count)
{
    QX_TRACE("MdlMuhasebe", "HesapTasi");
    if (count)
        *count = 0;
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    const QString source = sourceIn.trimmed(), target = targetIn.trimmed();
    // Comparing folded keys also rejects a target that differs from the source only in case. A
    // group, a missing account and an unreadable chart all end here as GecersizHesap.
    if (!cn || source.isEmpty() || hiKey(source) == hiKey(target) || hiKind(cn, source) != 2 || hiKind(cn, target) != 2)
        return TasimaSonuc::GecersizHesap;
    if (!HesapTasi_Kontrol(cn, source, target))
        return TasimaSonuc::StokUyumsuz;
    ServiceDb::Transaction tx(cn);
    int n = 0;
    // The date is stored on the voucher and not on the line, hence the subquery.
    if (!tx.isActive() ||
        !MuhDb::exec(cn,
                     QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Hesap Kodu] = ? WHERE ( [Hesap Kodu] = ? ) AND YevmiyeRowID IN "
                                    "( SELECT RowID FROM MUH_YevmiyeAna WHERE ( Tarih >= ? ) AND ( Tarih <= ? ) )"),
                     {target, source, firstDay, lastDay}, nullptr, &n) ||
        !tx.commit())
        return TasimaSonuc::Hata;
    if (count)
        *count = n;
    return TasimaSonuc::Tamam;
}

// Lists detail accounts that no voucher line uses: the left join leaves YD.RowID null for them.
// Codes without a dot, the main accounts, are left out.
bool HesapTemizle_Oku(const DbRef &cnRef, std::vector<TemizHesap> &out)
{
    QX_TRACE("MdlMuhasebe", "HesapTemizle_Oku");
    out.clear();
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    qx::DbRows r;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT HP.[Hesap Kodu], HP.[Hesap Adı] FROM MUH_HesapPlani AS HP LEFT JOIN MUH_YevmiyeDetay AS YD "
                                    "ON HP.[Hesap Kodu] = YD.[Hesap Kodu] WHERE ( HP.[Muavin Hesap] = True ) AND "
                                    "( HP.[Hesap Kodu] LIKE '%.%' ) AND ( YD.RowID IS NULL ) ORDER BY HP.[Hesap Adı]"),
                     {}, &r, nullptr))
        return false;
    for (const auto &row : r.rows)
        out.push_back({row.value(0).toString(), row.value(1).isNull() ? QString() : row.value(1).toString()});
    return true;
}

// True means the account row was deleted and committed. False covers both a database failure and
// an account that was kept because the conditions no longer held.
bool HesapTemizle_Sil(const DbRef &cnRef, const QString &code)
{
    QX_TRACE("MdlMuhasebe", "HesapTemizle_Sil");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    ServiceDb::Transaction tx(cn);
    int n = 0;
    // The conditions are repeated in the statement: a line posted since the
    // list was read keeps its account.
    return tx.isActive() &&
           MuhDb::exec(cn,
                       QStringLiteral("DELETE FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? ) AND ( [Muavin Hesap] = True ) AND "
                                      "NOT EXISTS ( SELECT 1 FROM MUH_YevmiyeDetay WHERE ( [Hesap Kodu] = ? ) )"),
                       {code, code}, nullptr, &n) &&
           tx.commit() && n > 0;
}

}  // namespace MdlMuhasebe
