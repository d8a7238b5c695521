/*
 * Turns account expressions into ledger amounts, either singly with two SQL sums per expression or
 * in bulk from a grouped pass held in memory. puHesapIfadeKalemleri splits the text into signed
 * items, itemTerm asks the chart what an item is, and puBynTutarSql_str supplies the sum both ways
 * start from. BynToplamlar needs oku() before tutar() and hands an expression its groups cannot
 * answer to puBynHesapTutar_dbl, so the two ways must keep the same rules. BynOnbellek holds one
 * such pass per span, flags and set of filters.
 */
#include "muh/core/MdlMuhasebe_Beyan.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Accounts.h"

#include <algorithm>

namespace MdlMuhasebe {

namespace {

// Doubling the inner quotes keeps the text one SQL literal: A'B becomes 'A''B'. The parameter is a
// copy, so replace() leaves the caller's string alone.
QString literal(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// A "|" list is used as written, so it may hold only what codes and their
// patterns are made of: letters, digits, ".", "|" and the LIKE wildcards.
bool listCharactersOnly(const QString &text)
{
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('|') || c == QLatin1Char('%') ||
              c == QLatin1Char('_') || c == QLatin1Char(' ')))
            return false;
    return true;
}

// The term of one item on the column, "" when the item matches nothing;
// `error` set when the chart could not be read.
QString itemTerm(const QString &item, const QString &column, const ServiceDb::DbRef &cn, QString *error)
{
    // The kinds handled here are 1 for a group, 2 for a detail account and 3 for a "|" list.
    // Whatever else comes back gives "", which callers read as "matches nothing".
    const qint8 kind = MdlQuxorGenel::MUH_HesapKontrol(item, cn, error);
    // This "" looks like the one for an unmatched item, so a caller has to test `error` before it
    // trusts an empty term.
    if (kind == MdlQuxorGenel::kHesapOkunamadi)
        return QString();
    if (kind == 3)
        return listCharactersOnly(item) ? column + QStringLiteral(" LIKE ") + literal(item) : QString();
    if (kind != 1 && kind != 2)
        return QString();
    // The normaliser leaves no quote or wildcard in a code of the chart.
    const QString code = mdlTool::gsHesapKodOnar(item);
    if (code.isEmpty())
        return QString();
    if (kind == 2)
        return column + QStringLiteral(" = ") + literal(code);
    // A group covers itself and the codes below it by level (120.1 never 120.10).
    return QStringLiteral("( %1 = %2 OR %1 LIKE %3 )").arg(column, literal(code), literal(code + QStringLiteral(".%")));
}

// A main account of the uniform chart that the firm never opened holds no
// posting and reads 0 (the delivered definitions name them all); any other
// code the chart lacks is a mistyped or removed account.
bool acilmamisAnaHesap(const QString &code)
{
    // Only the shape of the code is tested, after normalising: "120" passes, "120.01" does not.
    // The caller must already know that the chart lacks the code.
    const QString c = mdlTool::gsHesapKodOnar(code);
    return c.size() == 3 && std::all_of(c.cbegin(), c.cend(), [](QChar ch) { return ch.isDigit(); });
}

// puHesapIfadeBulunamayan also lists main accounts that were never opened. Dropping them here lets
// such an item count as 0 instead of failing the whole amount.
QStringList bulunamayanlar(const QStringList &codes)
{
    QStringList out;
    for (const QString &c : codes)
        if (!acilmamisAnaHesap(c))
            out << c;
    return out;
}

QString bulunamayanMetni(const QStringList &codes)
{
    return QStringLiteral("hesap ifadesindeki %1 hesap planında yok; tanımı düzeltin ya da hesabı açın.")
        .arg(codes.join(QStringLiteral(", ")));
}

}  // namespace

// One pass over the characters, closing an item at each sign or comma. "120+191-391,note+600"
// gives +120, +191, -391 and +600: the comma clears the sign, so "note" is never collected.
QList<HesapIfadeKalemi> puHesapIfadeKalemleri(const QString &expression)
{
    QString text = expression.trimmed();
    QList<HesapIfadeKalemi> out;
    if (text.isEmpty())
        return out;
    // front() needs the empty check above. The added "+" gives the first item a sign, without
    // which its characters would be skipped.
    if (text.front() != QLatin1Char('+') && text.front() != QLatin1Char('-'))
        text.prepend(QLatin1Char('+'));
    QChar sign;  // null while no item is collected
    QString item;
    const auto finish = [&] {
        // The code is stored untrimmed, so later steps normalise or trim it themselves. Two signs
        // in a row, as in "120+-391", leave an empty item that is dropped here.
        if (!sign.isNull() && !item.trimmed().isEmpty())
            out.append({sign, item});
        item.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            finish();
            sign = c;
        } else if (c == QLatin1Char(',')) {
            finish();
            sign = QChar();
        } else if (!sign.isNull()) {
            item += c;
        }
    }
    // The last item has no sign or comma after it to close it.
    finish();
    return out;
}

QString puHesapIfadeSql_str(const QString &expression, const QString &column, qint32 mode, const ServiceDb::DbRef &cn)
{
    QX_TRACE("MdlMuhasebe", "puHesapIfadeSql_str");
    const QString col = mdlMainLibrary::gf_str_bracketName(column, true);
    // Mode 0 picks the "+" items and every other value the "-" items.
    const QChar wanted = mode == 0 ? QLatin1Char('+') : QLatin1Char('-');
    QStringList terms;
    for (const HesapIfadeKalemi &k : puHesapIfadeKalemleri(expression)) {
        if (k.sign != wanted)
            continue;
        QString error;
        const QString term = itemTerm(k.code, col, cn, &error);
        // One unreadable item gives up the whole condition, because a partial one would sum too
        // few accounts without a sign of it.
        if (!error.isEmpty())
            return QString();
        if (!term.isEmpty())
            terms << term;
    }
    // "False" keeps the caller's "AND ( … )" valid SQL that selects no line. Joining with OR also
    // means that a line covered by two items, as in "120+120.01", is summed once.
    return terms.isEmpty() ? QStringLiteral("False") : terms.join(QStringLiteral(" OR "));
}

std::optional<QStringList> puHesapIfadeBulunamayan(const QString &expression, const ServiceDb::DbRef &cn, QString *error)
{
    QStringList out;
    for (const HesapIfadeKalemi &k : puHesapIfadeKalemleri(expression)) {
        QString why;
        // The column name does not matter here, since only the emptiness of the term is used.
        // Sharing itemTerm keeps this check in step with the condition that is summed later.
        if (itemTerm(k.code, QStringLiteral("[Hesap Kodu]"), cn, &why).isEmpty()) {
            if (!why.isEmpty()) {
                if (error)
                    *error = why;
                // No value means the chart could not be read. An empty list means that every item
                // was found, so the two must not be mixed up.
                return std::nullopt;
            }
            out << k.code.trimmed();
        }
    }
    return out;
}

BynSql puBynTutarSql_str(qint32 side, const QString &ozelKod1, const QString &ozelKod2, const QString &ozelKod3,
                         qint32 flags, qint32 firstDay, qint32 lastDay)
{
    BynSql s;
    // Whole kuruş summed as integers, so that a year of lines loses no kuruş.
    s.sql = QStringLiteral("SELECT ROUND( SUM( KURUS( YD.Tutar ) ) / 100, 2 ) AS Toplam "
                           "FROM MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YA.RowID = YD.YevmiyeRowID "
                           "WHERE ( YA.Kontrol = True ) AND ( YD.BA = %1 ) ")
                .arg(side);
    // Without this flag the sum has no date limit at all, which is how opening vouchers count
    // whatever their date.
    if (flags & BynDonemIci)
        s.sql += QStringLiteral("AND ( YA.[Tarih] BETWEEN %1 AND %2 ) ").arg(firstDay).arg(lastDay);
    // Type 100 is in the list for any flags. Both flags together give "100, 1, 2, 3, 4".
    QString types = QStringLiteral("100");
    if (flags & BynAcilis)
        types += QStringLiteral(", 1");
    if (flags & BynDonemIci)
        types += QStringLiteral(", 2, 3, 4");
    s.sql += QStringLiteral("AND ( YA.[Fiş Tipi] IN ( %1 ) ) ").arg(types);
    // A line without special code 2 is no correction line.
    s.sql += QStringLiteral("AND ( YD.[Özel Kod 2] IS NULL OR NOT ( YD.[Özel Kod 2] LIKE '%{DUZELTME}%' ) ) ");
    const QString filters[3] = {ozelKod1, ozelKod2, ozelKod3};
    for (int i = 0; i < 3; ++i) {
        // An empty filter sets no restriction; it does not look for lines with an empty special
        // code.
        if (filters[i].isEmpty())
            continue;
        // The "?" and its value are added in the same step, so their order agrees even when only
        // filters 1 and 3 are given. The other values are numbers written into the text.
        s.sql += QStringLiteral("AND ( YD.[Özel Kod %1] = ? ) ").arg(i + 1);
        s.params << filters[i];
    }
    return s;
}

BynTutar puBynHesapTutar_dbl(const QString &expression, qint32 side, const QString &ozelKod1,
                             const QString &ozelKod2, const QString &ozelKod3, qint32 flags, qint32 firstDay,
                             qint32 lastDay, const ServiceDb::DbRef &cn)
{
    QX_TRACE("MdlMuhasebe", "puBynHesapTutar_dbl");
    BynTutar r;
    if (expression.trimmed().isEmpty()) {
        r.ok = true;
        return r;
    }
    QString error;
    const ServiceDb::Connection c = ServiceDb::resolve(cn, nullptr, &error);
    if (!c) {
        r.error = error.isEmpty() ? QStringLiteral("Mükellef yılı veritabanı açılamadı.") : error;
        return r;
    }
    // A code the chart does not know would read as 0 and change the tax unseen.
    const std::optional<QStringList> eksik = puHesapIfadeBulunamayan(expression, c, &error);
    // Checked before any sum is run, and on the connection resolved above, so the chart and the
    // ledger lines come from the same database.
    if (!eksik) {
        r.error = error;
        return r;
    }
    if (const QStringList yok = bulunamayanlar(*eksik); !yok.isEmpty()) {
        r.error = bulunamayanMetni(yok);
        return r;
    }
    double sums[2] = {0, 0};
    for (int mode = 0; mode < 2; ++mode) {
        // The "+" items are read on `side` and the "-" items on the opposite one. For "600-610"
        // with side 1, 600 is summed where BA = 1 and 610 where BA = 0.
        const qint32 s = mode == 0 ? side : (side == 0 ? 1 : 0);
        BynSql q = puBynTutarSql_str(s, ozelKod1, ozelKod2, ozelKod3, flags, firstDay, lastDay);
        const QString kosul = puHesapIfadeSql_str(expression, QStringLiteral("Hesap Kodu"), mode, c);
        // An expression without items of this sign yields "False", so an empty text can only mean
        // a failed chart read.
        if (kosul.isEmpty()) {
            r.error = QStringLiteral("Hesap planı okunamadı: ") + expression;
            return r;
        }
        // The brackets are needed because the condition may hold several terms joined by OR, which
        // binds weaker than AND; without them the later terms would escape the date, type and side
        // limits.
        q.sql += QStringLiteral("AND ( ") + kosul + QStringLiteral(" )");
        const ServiceDb::Rows rows = ServiceDb::query(c, q.sql, q.params);
        if (!rows.ok) {
            r.error = rows.error;
            return r;
        }
        // SUM over no lines is NULL, which counts as 0 here; a failed query has already returned
        // above.
        const QVariant v = rows.rows.isEmpty() ? QVariant() : rows.rows.first().value(0);
        sums[mode] = mdlMainLibrary::gf_dbl_round(v.isNull() ? 0.0 : v.toDouble(), 2);
    }
    r.value = sums[0] - sums[1];
    r.ok = true;
    return r;
}

// A failed connection is kept in `error_`, which oku() and tutar() then report. No sums are read
// here: before oku() there are no groups to take an amount from.
BynToplamlar::BynToplamlar(qint32 flags, qint32 firstDay, qint32 lastDay, std::array<bool, 3> ozelKodlar,
                           const ServiceDb::DbRef &cn)
    : flags_(flags), first_(firstDay), last_(lastDay), ozel_(ozelKodlar)
{
    QString error;
    cn_ = ServiceDb::resolve(cn, nullptr, &error);
    if (!cn_)
        error_ = error.isEmpty() ? QStringLiteral("Mükellef yılı veritabanı açılamadı.") : error;
}

bool BynToplamlar::ogren(const QStringList &expressions)
{
    // The chart's kind of every code named, in one query.
    QStringList codes;
    for (const QString &e : expressions)
        for (const HesapIfadeKalemi &k : puHesapIfadeKalemleri(e)) {
            // A list has no single kind in the chart; tutar() sends such an expression to its own
            // queries.
            if (k.code.contains(QLatin1Char('|')))
                continue;
            const QString c = mdlTool::gsHesapKodOnar(k.code);
            if (!c.isEmpty() && !turler_.contains(c) && !codes.contains(c))
                codes << c;
        }
    // Asked in batches of 200 bound values, so 450 codes take three queries of 200, 200 and 50.
    for (int from = 0; from < codes.size(); from += 200) {
        const QStringList part = codes.mid(from, 200);
        QVariantList params(part.cbegin(), part.cend());
        const ServiceDb::Rows rows = ServiceDb::query(
            cn_,
            QStringLiteral("SELECT [Hesap Kodu], [Muavin Hesap] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] IN ( %1 ) )")
                .arg(QStringList(part.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            params);
        if (!rows.ok) {
            error_ = rows.error;
            return false;
        }
        // Every code asked first gets 0, and the rows found then overwrite it with 1 or 2. A code
        // the chart lacks stays known as 0 and is not asked for again.
        for (const QString &c : part)
            turler_.insert(c, 0);
        for (const QVariantList &r : rows.rows)
            turler_.insert(r.value(0).toString(), mdlMainLibrary::gf_bln_toBoolean(r.value(1)) ? 2 : 1);
    }
    return true;
}

bool BynToplamlar::oku(const QStringList &expressions)
{
    QX_TRACE("MdlMuhasebe", "BynToplamlar::oku");
    if (!cn_ || !ogren(expressions))
        return false;
    // The span's lines by account, side and the filtered special codes.
    BynSql q = puBynTutarSql_str(0, {}, {}, {}, flags_, first_, last_);
    QString keys = QStringLiteral("YD.[Hesap Kodu], YD.BA");
    for (int i = 0; i < 3; ++i)
        if (ozel_[i])
            keys += QStringLiteral(", YD.[Özel Kod %1]").arg(i + 1);
    // Must equal, blank included, the side condition that puBynTutarSql_str writes for side 0. If
    // that wording changes, change it here too, or the check below fails every pass.
    const QString side = QStringLiteral("AND ( YD.BA = 0 ) ");
    const int at = q.sql.indexOf(side);
    if (at < 0 || !q.sql.startsWith(QStringLiteral("SELECT "))) {
        error_ = QStringLiteral("Beyan toplamlarının sorgusu kurulamadı.");
        return false;
    }
    // With the side condition gone, one query brings both sides, told apart by YD.BA in the
    // grouping.
    q.sql.remove(at, side.size());
    const int from = q.sql.indexOf(QStringLiteral("FROM "));
    // Everything from FROM on is kept, so the dates, types and correction rule stay those of the
    // single query. The sum stays in whole kuruş and is divided only in tutar().
    q.sql = QStringLiteral("SELECT ") + keys + QStringLiteral(", SUM( KURUS( YD.Tutar ) ) AS Toplam ") + q.sql.mid(from) +
            QStringLiteral("GROUP BY ") + keys;
    const ServiceDb::Rows rows = ServiceDb::query(cn_, q.sql, q.params);
    if (!rows.ok) {
        error_ = rows.error;
        return false;
    }
    gruplar_.clear();
    gruplar_.reserve(rows.rows.size());
    for (const QVariantList &r : rows.rows) {
        Grup g;
        g.hesap = r.value(0).toString();
        g.ba = r.value(1).toInt();
        // The special codes present shift the sum to the right. With only the first one grouped,
        // it is read from column 2 and the sum from column 3.
        int col = 2;
        for (int i = 0; i < 3; ++i)
            if (ozel_[i])
                g.ozel[i] = r.value(col++);
        g.kurus = r.value(col).toLongLong();
        gruplar_.append(g);
    }
    return true;
}

bool BynToplamlar::kapsar(const QList<HesapIfadeKalemi> &items, QChar sign, const QString &account) const
{
    // `items` hold normalised codes.
    for (const HesapIfadeKalemi &k : items) {
        if (k.sign != sign)
            continue;
        const int t = turler_.value(k.code, 0);
        // The character after the prefix must be a dot or the end. Group "120.1" covers "120.1"
        // and "120.1.05", but not "120.10", whose next character is "0".
        if ((t == 2 && account == k.code) ||
            (t == 1 && account.startsWith(k.code) &&
             (account.size() == k.code.size() || account.at(k.code.size()) == QLatin1Char('.'))))
            return true;
    }
    return false;
}

BynTutar BynToplamlar::tutar(const QString &expression, qint32 side, const QString &ozelKod1, const QString &ozelKod2,
                             const QString &ozelKod3)
{
    BynTutar r;
    if (expression.trimmed().isEmpty()) {
        r.ok = true;
        return r;
    }
    if (!cn_ || !error_.isEmpty()) {
        r.error = error_;
        return r;
    }
    // Codes not named before are looked up now (one chart query).
    if (!ogren({expression})) {
        r.error = error_;
        // A failed lookup fails this amount only. Left set, the error would make the check at the
        // top refuse every later amount.
        error_.clear();
        return r;
    }
    const QList<HesapIfadeKalemi> items = puHesapIfadeKalemleri(expression);
    QStringList yok;
    // The default -1 keeps a code that was never looked up, such as one that normalises to
    // nothing, apart from 0, which means looked up and not in the chart.
    for (const HesapIfadeKalemi &k : items)
        if (!k.code.contains(QLatin1Char('|')) && turler_.value(mdlTool::gsHesapKodOnar(k.code), -1) == 0 &&
            !acilmamisAnaHesap(k.code))
            yok << k.code.trimmed();
    if (!yok.isEmpty()) {
        r.error = bulunamayanMetni(yok);
        return r;
    }
    const QString filters[3] = {ozelKod1, ozelKod2, ozelKod3};
    bool own = false;
    for (const HesapIfadeKalemi &k : items)
        own = own || k.code.contains(QLatin1Char('|')) || !turler_.contains(mdlTool::gsHesapKodOnar(k.code));
    // Groups not split by a special code cannot be filtered on it, so such a request needs its own
    // queries as well.
    for (int i = 0; i < 3; ++i)
        own = own || (!filters[i].isEmpty() && !ozel_[i]);
    if (own)
        return puBynHesapTutar_dbl(expression, side, ozelKod1, ozelKod2, ozelKod3, flags_, first_, last_, cn_);
    QList<HesapIfadeKalemi> codes;
    for (const HesapIfadeKalemi &k : items)
        codes.append({k.sign, mdlTool::gsHesapKodOnar(k.code)});
    qint64 kurus[2] = {0, 0};
    const qint32 other = side == 0 ? 1 : 0;
    for (const Grup &g : std::as_const(gruplar_)) {
        bool match = true;
        for (int i = 0; i < 3 && match; ++i)
            // As the column's own "=" compares: case variants are one code.
            match = filters[i].isEmpty() || (!g.ozel[i].isNull() && qx::equalsTr(g.ozel[i].toString(), filters[i]));
        if (!match)
            continue;
        if (g.ba == side && kapsar(codes, QLatin1Char('+'), g.hesap))
            kurus[0] += g.kurus;
        if (g.ba == other && kapsar(codes, QLatin1Char('-'), g.hesap))
            kurus[1] += g.kurus;
    }
    // Each side is rounded before the subtraction, as in puBynHesapTutar_dbl: 12345 and 5000 kuruş
    // give 123.45 - 50.00 = 73.45.
    r.value = mdlMainLibrary::gf_dbl_round(double(kurus[0]) / 100, 2) - mdlMainLibrary::gf_dbl_round(double(kurus[1]) / 100, 2);
    r.ok = true;
    return r;
}

BynTutar BynOnbellek::tutar(const QString &expression, qint32 side, const QString &ozelKod1, const QString &ozelKod2,
                            const QString &ozelKod3, qint32 flags, qint32 firstDay, qint32 lastDay)
{
    const std::array<bool, 3> ozel{!ozelKod1.isEmpty(), !ozelKod2.isEmpty(), !ozelKod3.isEmpty()};
    // The key holds which filters are used, not their values, so amounts for different values of
    // special code 1 share a pass. Filters 1 and 3 give 1 | 4 = 5.
    const Anahtar key{flags, firstDay, lastDay, ozel[0] | (ozel[1] << 1) | (ozel[2] << 2)};
    auto it = gecisler_.find(key);
    if (it == gecisler_.end()) {
        auto top = std::make_unique<BynToplamlar>(flags, firstDay, lastDay, ozel, cn_);
        // No codes are named in advance; tutar() looks them up as they come. A pass that fails is
        // not stored, so the next request tries again, while a stored one does not see vouchers
        // posted later.
        if (!top->oku({})) {
            BynTutar r;
            r.error = top->error();
            return r;
        }
        it = gecisler_.emplace(key, std::move(top)).first;
    }
    return it->second->tutar(expression, side, ozelKod1, ozelKod2, ozelKod3);
}

bool puEvrakTurStopaj_bln(qint32 documentType, const ServiceDb::DbRef &cn)
{
    QX_TRACE("MdlMuhasebe", "puEvrakTurStopaj_bln");
    const ServiceDb::Connection c = ServiceDb::resolve(cn);
    if (!c)
        return false;
    const QVariant v =
        ServiceDb::value(c, QStringLiteral("SELECT [Stopaj] FROM [GNL_EvrakTur] WHERE ( [Ref] = ? )"), {documentType}, 1);
    // A missing row or a NULL flag is read as 0 and so as not subject to withholding.
    return mdlMainLibrary::gf_lng_toLong(v.isNull() || !v.isValid() ? QVariant(0) : v) != 0;
}

}  // namespace MdlMuhasebe
