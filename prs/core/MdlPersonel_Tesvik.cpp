/*
 * Turns the incentive law of a timesheet row into write-off amounts, changing the row in place.
 * The law's row id is first resolved to its number in the common database, and the dispatcher at
 * the end picks the rule by that number. Many laws first get the 5510 amount, whose rate is then
 * handed to several rules so that the same points are not credited twice. Most rules price a
 * throwaway copy of the row recalculated at the minimum wage and add the result to `SSK Terkin
 * Tutar`. For most laws the dispatcher finally limits that amount to the employer's share and
 * deducts it there.
 */
#include "prs/core/MdlPersonel_Tesvik.h"

#include "prs/core/MdlPersonel_Sgk.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MessageHistory.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

namespace MdlPersonel {

namespace {

ServiceDb::Connection common() { return mdlQuxorDB::puCn_ado(2); }

QString noCommon() { return QStringLiteral("Teşvik kanunları için ortak veri dosyası açılamadı."); }

// The law type's row (RowId) read from the common database.
ServiceDb::Rows lawRow(qint64 rowId, const QString &columns)
{
    // Only the row id is bound. `columns` goes into the statement as text, so callers pass fixed
    // column names. A database that cannot be opened comes back as a failed result, which lets
    // callers test `ok` alone.
    const ServiceDb::Connection cn = common();
    if (!cn) {
        ServiceDb::Rows r;
        r.error = noCommon();
        return r;
    }
    return ServiceDb::query(cn, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM PRS_XXIndirimKanunTip WHERE RowId = ?"),
                            {rowId});
}

}  // namespace

double pr5510oran_dbl(QString &period)
{
    return pr5510oran_dbl(period, MdlQuxorGenel::firmValue(QStringLiteral("Faaliyet Kodu(NACE Kodu)")).toString());
}

double pr5510oran_dbl(QString &period, const QString &activityCode)
{
    // The zero-padded month matters because periods are compared as text below: "2025.2" would
    // sort after "2025.12", while "2025.02" sorts before it.
    if (period.isEmpty())
        period = QStringLiteral("%1.%2")
                     .arg(mdlQuxorDB::puYil_int())
                     .arg(MdlQuxorGenel::MinMaxDate().month, 2, 10, QLatin1Char('0'));
    // Only the first two characters decide, compared as text: "25.11" gives "25" and the rate 5 in
    // every period. A code of a single character never counts as manufacturing.
    const QString two = activityCode.trimmed().left(2);
    if (two.size() == 2 && two >= QLatin1String("10") && two <= QLatin1String("33"))
        return 5;
    if (period < QLatin1String("2025.02"))
        return 5;
    // 2025.12 still gives 4, and 2026.01 falls through to 2.
    if (period <= QLatin1String("2025.12"))
        return 4;
    return 2;
}

Amount puIndirimOran_dbl(qint64 lawRowId, int kind)
{
    Amount out;
    const ServiceDb::Rows r = lawRow(lawRowId, kind == 0 ? QStringLiteral("[Oran (SGK)]") : QStringLiteral("[Oran (GV)]"));
    if (!r.ok) {
        out.error = QStringLiteral("Teşvik kanununun indirim oranı okunamadı: ") + r.error;
        return out;
    }
    out.ok = true;
    // A law type that is not found is a successful answer of 0; only a failed read is an error.
    out.value = r.rows.isEmpty() ? 0.0 : r.rows.first().at(0).toDouble();
    return out;
}

Count puTesvikRowid2kanunNo_lng(qint64 lawRowId)
{
    Count out;
    // A row without a law is answered without touching the common database, so it does not fail
    // when that database cannot be opened.
    if (lawRowId == 0) {
        out.ok = true;
        return out;
    }
    const ServiceDb::Rows r = lawRow(lawRowId, QStringLiteral("[XML Kanun No]"));
    if (!r.ok) {
        out.error = QStringLiteral("Teşvik kanununun numarası okunamadı: ") + r.error;
        return out;
    }
    out.ok = true;
    out.value = r.rows.isEmpty() ? 0 : r.rows.first().at(0).toLongLong();
    return out;
}

Text puTesvikkanunNo2rowids_str(const QList<qint64> &lawNumbers)
{
    Text out;
    // Without numbers the statement would hold an empty IN list, so the answer is given before any
    // query.
    if (lawNumbers.isEmpty()) {
        out.ok = true;
        return out;
    }
    const ServiceDb::Connection cn = common();
    if (!cn) {
        out.error = noCommon();
        return out;
    }
    QStringList marks;
    QVariantList params;
    // One placeholder per number keeps marks and values in step; duplicates in the list are
    // harmless to IN.
    for (qint64 n : lawNumbers) {
        marks << QStringLiteral("?");
        params << n;
    }
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        QStringLiteral("SELECT RowId FROM PRS_XXIndirimKanunTip WHERE [XML Kanun No] IN ( ") + marks.join(QStringLiteral(", "))
            + QStringLiteral(" ) ORDER BY RowId"),
        params);
    if (!r.ok) {
        out.error = QStringLiteral("Teşvik kanunları okunamadı: ") + r.error;
        return out;
    }
    QStringList ids;
    for (const QVariantList &v : r.rows)
        ids << v.at(0).toString();
    out.ok = true;
    out.value = ids.join(QStringLiteral(", "));
    return out;
}

// True means that the query worked, not that a law was found, so the caller sets both texts
// beforehand. `start` and `end` must point to strings, whereas `error` may be null. Of several
// types with the number, the lowest RowId counts.
bool prIndKanunTarih(qint64 lawNumber, QString *start, QString *end, QString *error)
{
    const ServiceDb::Connection cn = common();
    if (!cn) {
        if (error)
            *error = noCommon();
        return false;
    }
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT startDate, endDate FROM PRS_XXIndirimKanunTip WHERE [XML Kanun No] = ? ORDER BY RowId"),
        {lawNumber});
    if (!r.ok) {
        if (error)
            *error = QStringLiteral("Teşvik kanununun geçerlilik tarihleri okunamadı: ") + r.error;
        return false;
    }
    if (!r.rows.isEmpty()) {
        *start = r.rows.first().at(0).toString();
        *end = r.rows.first().at(1).toString();
    }
    return true;
}

Text puIndKanunSql_str(bool withNone, const QString &condition)
{
    Text out;
    const QString none = withNone ? MdlQuxorGenel::APP_query(QStringLiteral("prs_indirimKanunSql1")) : QString();
    const QString laws = MdlQuxorGenel::APP_query(QStringLiteral("prs_indirimKanunSql2"));
    // The message names the missing stored query; when both are missing it names number 2.
    if (laws.isEmpty() || (withNone && none.isEmpty())) {
        out.error = QStringLiteral("Teşvik kanunu listesinin kayıtlı sorgusu (prs_indirimKanunSql%1) bulunamadı.")
                        .arg(laws.isEmpty() ? 2 : 1);
        return out;
    }
    out.ok = true;
    // `condition` follows the second stored query inside the parentheses, so it narrows the laws
    // but not the "none" row, and it has to bring its own WHERE. The outer SELECT lets the sort
    // apply to the union as a whole.
    out.value = QStringLiteral("SELECT * FROM ( ") + (withNone ? none + QStringLiteral(" UNION ") : QString()) + laws
                + QStringLiteral(" ") + condition + QStringLiteral(" ) ") + QStringLiteral(" ORDER BY [Sort] ");
    return out;
}

bool prIndirimKanunKontrol(Record &row, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const ServiceDb::Connection cn = common();
    if (!cn)
        return fail(noCommon());
    QString allowed;
    const qint64 branch = num(row, QStringLiteral("Sigorta Kolu"));
    const ServiceDb::Rows b =
        ServiceDb::query(cn, QStringLiteral("SELECT [Kanun] FROM PRS_XXSigortaKolTip WHERE RowId = ?"), {branch});
    if (!b.ok)
        return fail(QStringLiteral("Sigorta kolunun teşvik kanunları okunamadı: ") + b.error);
    // A branch type that is not found leaves `allowed` empty, so a law that the list does hold is
    // then cleared.
    if (!b.rows.isEmpty())
        allowed = b.rows.first().at(0).toString();
    const Count law = puTesvikRowid2kanunNo_lng(num(row, QStringLiteral("İndirim Kanunu")));
    if (!law.ok)
        return fail(law.error);
    // The number is ours, never typed text.
    const Text sql = puIndKanunSql_str(false, QStringLiteral("WHERE ( [XML Kanun No] = %1 ) ").arg(law.value));
    if (!sql.ok)
        return fail(sql.error);
    const ServiceDb::Rows l = ServiceDb::query(cn, sql.value);
    if (!l.ok)
        return fail(QStringLiteral("Teşvik kanunu listesi okunamadı: ") + l.error);
    // With no list row or several, the value stays empty. Every text contains the empty text, so
    // the test below then leaves the law in place.
    const QString listValue = l.rows.size() == 1 ? l.rows.first().at(0).toString() : QString();
    if (!allowed.contains(listValue)) {
        // The law and both rates go together, since the rules read the rates from the row and not
        // from the law type.
        row.insert(QStringLiteral("İndirim Kanunu"), 0);
        row.insert(QStringLiteral("İndirim Oranı (SGK)"), 0.0);
        row.insert(QStringLiteral("İndirim Oranı (GV)"), 0.0);
    }
    return true;
}

// Whatever is not set to 0 here, such as the days and the insurance branch, goes into the
// recalculation as it stands in the row. A new payment field that must not raise the minimum-wage
// base has to be added to this list. The source row is not changed.
Record prPuanRsTesvikCopy_ado(const Record &row)
{
    Record copy = row;
    for (const char *f : {"Mesai Normal", "Mesai Ücretli İzin", "Mesai Hafta Tatil", "Mesai Genel Tatil", "Mesai Yıllık İzin",
                          "Kasa Tazminatı", "Eğitim Öğretim Tazminatı", "Günlük Yemek Bedeli", "Bireysel Emeklilik Primi",
                          "Özel Sağlık Primi", "Özel Hayat Primi", "Özel Sigorta Muafiyeti", "Kıdem Tazminatı",
                          "İhbar Tazminatı", "Aylık Yemek Bedeli", "Aile (Eş) Yardımı", "Çocuk Yardımı"})
        copy.insert(QString::fromUtf8(f), 0.0);
    for (int i = 1; i <= 15; ++i)
        copy.insert(QStringLiteral("EkOdeme_%1").arg(i, 2, 10, QLatin1Char('0')), 0.0);
    return copy;
}

bool prRsIsleTesvik_5510(Record &row, const ParamRow &param, qint64 tag, double *rate, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Left empty, so the working year and active month decide the ceiling.
    QString period;
    const double ceiling = pr5510oran_dbl(period);
    const ServiceDb::Connection c = common();
    const ServiceDb::Connection prs = mdlQuxorDB::puCn_ado(9);
    if (!c || !prs)
        return fail(noCommon());
    // The braces are part of the stored tag and keep numbers apart: the pattern for 5510 looks for
    // {5510} and does not match {15510}.
    const ServiceDb::Rows types = ServiceDb::query(
        c, QStringLiteral("SELECT RowId FROM PRS_XXSigortaPrimTip WHERE fld_00_5510æ LIKE ? ORDER BY RowId"),
        {QStringLiteral("%{%1}%").arg(tag)});
    if (!types.ok)
        return fail(QStringLiteral("Prim türleri okunamadı: ") + types.error);
    // Without a tagged premium type or a matching parameter row the rate stays 0; the function
    // then succeeds and writes nothing off.
    double employerRate = 0;
    if (!types.rows.isEmpty()) {
        QStringList marks;
        QVariantList params;
        for (const QVariantList &t : types.rows) {
            marks << QStringLiteral("?");
            params << t.at(0);
        }
        // The three values come after those of the IN list, in the order of the placeholders in
        // the statement.
        params << puPuanNo(row) << num(row, QStringLiteral("Sigorta Kolu")) << param.value(QStringLiteral("RowID"));
        const ServiceDb::Rows r = ServiceDb::query(
            prs,
            QStringLiteral("SELECT [Oranİşveren] FROM PRS_ParametreDetayIsci WHERE ( SigortaPrimTip IN ( ")
                + marks.join(QStringLiteral(", "))
                + QStringLiteral(" ) ) AND ( PuanNo = ? ) AND ( SigortaKolTip = ? ) AND ( ParamDetayID = ? ) ORDER BY SigortaPrimTip"),
            params);
        if (!r.ok)
            return fail(QStringLiteral("İşveren prim oranı okunamadı: ") + r.error);
        // When several premium types match, the one with the lowest SigortaPrimTip gives the rate.
        if (!r.rows.isEmpty())
            employerRate = r.rows.first().at(0).toDouble();
    }
    const double used = std::min(employerRate, ceiling);
    // Handed back even when no amount results, because later rules subtract these points from
    // their own rate.
    if (rate)
        *rate = used;
    // With a base of 30000, an employer rate of 11 and a ceiling of 4, the amount is 1200. An
    // employer's share of 1000 would limit it to 1000. It is added to what the row already holds.
    const double amount = puYuvarla2(dbl(row, QStringLiteral("SSK Matrahı")) * used / 100);
    if (amount > 0)
        row.insert(QStringLiteral("SSK Terkin Tutar"),
                   puYuvarla2(dbl(row, QStringLiteral("SSK Terkin Tutar"))
                              + std::min(amount, dbl(row, QStringLiteral("SSK İşveren Payı")))));
    return true;
}

namespace {

// The copy of the row at the minimum wage (daily), recalculated in mode 1.
bool tsMinimumWageCopy(const Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, Record *copy,
                       QString *error, double wageTimes = 1, bool uninsured = false)
{
    *copy = prPuanRsTesvikCopy_ado(row);
    // A missing minimum wage is an error; taken as 0, it would price the incentive at nothing
    // without a word.
    const QVariant minWage = records.param.value(QStringLiteral("Asgari Ücret"));
    if (minWage.isNull()) {
        if (error)
            *error = QStringLiteral("'%1' parametresinde asgari ücret tanımlı değil.").arg(records.param.code);
        return false;
    }
    const double hours = records.param.dailyHours > 0 ? records.param.dailyHours : 1;
    // The target type of the conversion and the wage type stored on the next line must stay the
    // same, or the recalculation would read the wage in another unit. `wageTimes` multiplies the
    // converted wage, 40 for the income-tax limit of law 5746.
    copy->insert(QStringLiteral("Birim Ücret"), puUcretTipCevirTutar_dbl(minWage.toDouble(), 4, 2, hours) * wageTimes);
    copy->insert(QStringLiteral("Ücret Tipi"), 2);
    // Branch 0 takes the copy out of insurance before it is recalculated; the income-tax limit of
    // law 5746 asks for this.
    if (uninsured)
        copy->insert(QStringLiteral("Sigorta Kolu"), 0);
    // Messages of the recalculation concern the copy and not the user's row, so they go into a
    // local list that is dropped. Only the reason of a failure is passed on.
    quxor::MessageHistoryList quiet;
    QString why;
    if (!puPuanRsIsle_bln(*copy, 1, records, cn, &quiet, &why)) {
        if (error)
            *error = QStringLiteral("Teşvik hesabı için asgari ücretli puantaj hesaplanamadı: ") + why;
        return false;
    }
    return true;
}

bool tsRates(const Record &row, HesapKayitlari &records, Oranlar *sgk, Oranlar *issiz, QString *error)
{
    // Branch and period number come from the real row, not from the minimum-wage copy.
    const int branch = int(num(row, QStringLiteral("Sigorta Kolu")));
    *sgk = prOranIscIsv(0, records.param, records.employer, branch, puPuanNo(row));
    *issiz = prOranIscIsv(1, records.param, records.employer, branch, puPuanNo(row));
    if (!sgk->ok || !issiz->ok) {
        if (error)
            *error = sgk->ok ? issiz->error : sgk->error;
        return false;
    }
    return true;
}

}  // namespace

namespace {

// Shared access for the rules. It holds references only, so it must not outlive the call that
// builds it. The getters read the row anew each time, so `t()` after `write()` gives the new
// amount.
struct TsRule {
    Record &row;
    HesapKayitlari &records;
    const ServiceDb::Connection &cn;
    QString *error;
    double rs() const { return dbl(row, QStringLiteral("İndirim Oranı (SGK)")); }
    double rg() const { return dbl(row, QStringLiteral("İndirim Oranı (GV)")); }
    double sh() const { return dbl(row, QStringLiteral("SSK İşveren Payı")); }
    double t() const { return dbl(row, QStringLiteral("SSK Terkin Tutar")); }
    void write(double v) { row.insert(QStringLiteral("SSK Terkin Tutar"), v); }
    bool copy(Record *c, double wageTimes = 1, bool uninsured = false)
    {
        return tsMinimumWageCopy(row, records, cn, c, error, wageTimes, uninsured);
    }
    bool rates(Oranlar *sgk, Oranlar *issiz) { return tsRates(row, records, sgk, issiz, error); }
};

// The whole premium of the minimum wage (2828 on top of the 5510 amount, 7316
// alone); no cap by the employer's share.
bool tsWholePremium(TsRule &&r, double r5510, bool onTop)
{
    Record c;
    Oranlar sgk, issiz;
    if (!r.copy(&c) || !r.rates(&sgk, &issiz))
        return false;
    const double base = dbl(c, QStringLiteral("SSK Gün")) * dbl(c, QStringLiteral("Birim Ücret"));
    const double rates = sgk.employee + sgk.employer + issiz.employee + issiz.employer;
    // On top of 5510, its points are left out of the sum. Take a base of 30000, rates of 37.5 in
    // total, r5510 of 5 and 1500 already written off: 1500 + 30000 x 32.5% = 11250, the full
    // 37.5%. Otherwise the earlier amount is replaced.
    const double x = onTop ? r.t() + base * (rates - r5510) / 100 : base * rates / 100;
    // Rounded like every amount of the row: it reaches the premium document and the ledger.
    if (x > 0)
        r.write(puYuvarla2(x));
    return true;
}

}  // namespace

bool prRsIsleTesvik02828(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, double r5510,
                         QString *error)
{
    return tsWholePremium({row, records, cn, error}, r5510, true);
}

bool prRsIsleTesvik07316(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, QString *error)
{
    // The 0 is not used in this mode, as the earlier write-off is ignored.
    return tsWholePremium({row, records, cn, error}, 0, false);
}

bool prRsIsleTesvik05746(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, QString *error)
{
    TsRule r{row, records, cn, error};
    // The rate applies to the part of the share that is still open: with a share of 3000, 600
    // written off and a rate of 50, the total is 600 + 1200 = 1800.
    if (r.rs() > 0)
        r.write(puYuvarla2(r.t() + mdlOlmazsaOlmaz::gDownRound((r.sh() - r.t()) * r.rs() / 100, 2)));
    if (r.rg() > 0) {
        // The income-tax part is capped at 40 daily minimum wages.
        Record c;
        if (!r.copy(&c, 40, true))
            return false;
        // Tax base and tax are taken from the same record, the row up to the limit and the copy
        // above it, so the two never mix.
        const bool own = dbl(row, QStringLiteral("Gelir Vergisi Matrahı")) <= dbl(c, QStringLiteral("Gelir Vergisi Matrahı"));
        const Record &from = own ? row : c;
        const double tax = dbl(from, QStringLiteral("Gelir Vergisi"));
        // Both fields keep the base and tax that were used, before the GV rate is applied.
        row.insert(QStringLiteral("fld_dbl_argeTesvikAzamiUcretæ"), dbl(from, QStringLiteral("Gelir Vergisi Matrahı")));
        row.insert(QStringLiteral("fld_dbl_argeTesvikAzamiUcretGvæ"), tax);
        row.insert(QStringLiteral("GV Terkin Tutar"),
                   puYuvarla2(dbl(row, QStringLiteral("GV Terkin Tutar")) + puYuvarla2(tax * r.rg() / 100)));
    }
    return true;
}

bool prRsIsleTesvik06111(Record &row)
{
    const double rs = dbl(row, QStringLiteral("İndirim Oranı (SGK)"));
    const double sh = dbl(row, QStringLiteral("SSK İşveren Payı"));
    // Unlike 5746, the rate applies to the whole share, without first taking off the earlier
    // write-off: a share of 3000 at 50 adds 1500 to it.
    if (rs > 0 && sh > 0)
        row.insert(QStringLiteral("SSK Terkin Tutar"),
                   puYuvarla2(dbl(row, QStringLiteral("SSK Terkin Tutar")) + mdlOlmazsaOlmaz::gDownRound(sh * rs / 100, 2)));
    return true;
}

bool prRsIsleTesvik06322(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, double r5510,
                         QString *error)
{
    TsRule r{row, records, cn, error};
    Record c;
    Oranlar sgk, issiz;
    if (!r.copy(&c) || !r.rates(&sgk, &issiz))
        return false;
    const double b = dbl(c, QStringLiteral("SSK Matrahı"));
    if (b > 0) {
        const double a = puYuvarla2(b * (sgk.employer - r5510) / 100);
        // The limit covers the sum, including the 5510 part. A base of 30000 with 20 employer
        // points and r5510 of 5 gives 4500; at a rate of 100 and 1500 already there the sum is
        // 6000, which a share of 5000 cuts to 5000.
        r.write(std::min(puYuvarla2(r.t() + a * r.rs() / 100), r.sh()));
    }
    return true;
}

bool prRsIsleTesvik_6486(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, QString *error)
{
    TsRule r{row, records, cn, error};
    // Without a rate there is nothing to add, so the recalculation of a copy is spared.
    if (r.rs() <= 0)
        return true;
    Record c;
    if (!r.copy(&c))
        return false;
    const double a = puYuvarla2(dbl(c, QStringLiteral("SSK Matrahı")) * r.rs() / 100);
    // Only this law's own amount is limited here; the sum with the 5510 part is limited at the end
    // of `prRsIsleTesvik`.
    if (a > 0)
        r.write(puYuvarla2(r.t() + std::min(a, r.sh())));
    return true;
}

bool prRsIsleTesvik15921(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, double r5510,
                         QString *error)
{
    TsRule r{row, records, cn, error};
    Record c;
    if (!r.copy(&c))
        return false;
    // An accident rate of 8 with r5510 of 5 leaves 2 points to take off the copy's employer share;
    // a rate of 2 would give -4 and is held at 0.
    const double k = std::max(0.0, dbl(records.employer, QStringLiteral("İş Kazaları")) - 1 - r5510);
    const double d = puYuvarla2(dbl(c, QStringLiteral("SSK Matrahı İş Kaza")) * k / 100);
    const double p = dbl(c, QStringLiteral("SSK İşveren Payı")) - d;
    // The employee's premium moves into the write-off by `u`, at most what the row holds, so the
    // row's share cannot fall below 0 when it is positive. With 4200 on the copy and 5000 on the
    // row, 800 stays and 4200 moves.
    const double u = std::min(dbl(c, QStringLiteral("SSK İşçi Payı")), dbl(row, QStringLiteral("SSK İşçi Payı")));
    row.insert(QStringLiteral("SSK İşçi Payı"), dbl(row, QStringLiteral("SSK İşçi Payı")) - u);
    r.write(puYuvarla2(r.t() + p + u));
    return true;
}

bool prRsIsleTesvikStandart(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, double r5510,
                            QString *error)
{
    TsRule r{row, records, cn, error};
    Oranlar sgk, issiz;
    // The rates are read before the test of the incentive rate, so a failed rate lookup is
    // reported even for a row whose rate is 0.
    if (!r.rates(&sgk, &issiz))
        return false;
    const double k = std::max(0.0, sgk.employer - r5510);
    if (r.rs() <= 0)
        return true;
    Record c;
    if (!r.copy(&c))
        return false;
    const double a = puYuvarla2(dbl(c, QStringLiteral("SSK Matrahı")) * k / 100);
    // The share limits the amount before the percentage is applied: 4500 against a share of 4000
    // at a rate of 50 gives 2000, not 2250.
    if (a > 0)
        r.write(puYuvarla2(r.t() + mdlOlmazsaOlmaz::gDownRound(std::min(a, r.sh()) * r.rs() / 100, 2)));
    return true;
}

void prRsIsleTesvik_7256(Record &row, int year)
{
    // Any other year gives 0 a day. The amount replaces the earlier write-off instead of adding to
    // it: 30 days in 2021 give 1610.10.
    const double perDay = year == 2020 ? 44.15 : year == 2021 ? 53.67 : 0;
    row.insert(QStringLiteral("SSK Terkin Tutar"), puYuvarla2(dbl(row, QStringLiteral("SSK Gün")) * perDay));
}

// Most rules add to the write-off and the end deducts it from the employer's share, so a second
// run on its own result would count again. The row is changed in place, also by steps that come
// before a failing one.
bool prRsIsleTesvik(Record &row, HesapKayitlari &records, const ServiceDb::Connection &cn, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const Count lawNo = puTesvikRowid2kanunNo_lng(num(row, QStringLiteral("İndirim Kanunu")));
    if (!lawNo.ok)
        return fail(lawNo.error);
    const qint64 L = lawNo.value;
    const auto among = [&](std::initializer_list<qint64> laws) { return std::find(laws.begin(), laws.end(), L) != laws.end(); };
    QString why;
    double r5510 = 0;
    // These laws start from the 5510 amount, which must be in the row before their rule runs.
    // 3294, 14857, 26322 and 54857 have no rule of their own below and keep just that amount. 5921
    // is not listed, so its standard rule works with r5510 of 0.
    if (among({2828, 3294, 5746, 6111, 6645, 14447, 14857, 15921, 16322, 24447, 26322, 44447, 46486, 54857, 56486, 64447,
               66486, 84447})
        && !prRsIsleTesvik_5510(row, records.param, 5510, &r5510, &why))
        return fail(why);

    bool ok = true;
    double used = 0;
    // A number without a branch, 0 for no law included, passes through as a success.
    if (L == 2828)
        ok = prRsIsleTesvik02828(row, records, cn, r5510, &why);
    else if (L == 5510 || L == 6486 || L == 15510)
        ok = prRsIsleTesvik_5510(row, records.param, L, &used, &why);
    else if (L == 5746)
        ok = prRsIsleTesvik05746(row, records, cn, &why);
    else if (among({5921, 6645, 14447, 24447, 44447, 64447, 84447}))
        ok = prRsIsleTesvikStandart(row, records, cn, r5510, &why);
    else if (L == 6111)
        ok = prRsIsleTesvik06111(row);
    else if (L == 7316)
        ok = prRsIsleTesvik07316(row, records, cn, &why);
    else if (L == 15921)
        ok = prRsIsleTesvik15921(row, records, cn, r5510, &why);
    else if (L == 16322)
        ok = prRsIsleTesvik06322(row, records, cn, r5510, &why);
    else if (L == 17256 || L == 27256)
        prRsIsleTesvik_7256(row, mdlQuxorDB::puYil_int());
    else if (among({46486, 56486, 66486}))
        ok = prRsIsleTesvik_6486(row, records, cn, &why);
    if (!ok)
        return fail(why);

    // For these laws the write-off may exceed the employer's share, as 2828 and 7316 also cover
    // the employee's premiums, so neither the limit nor the deduction below applies.
    if (among({687, 1687, 2828, 7316, 17103, 17256, 27103, 27256, 37103}))
        return true;
    // Share and write-off together keep the earlier share: a write-off of 6000 against a share of
    // 5000 leaves a share of 0 and a write-off of 5000.
    const double cap = std::min(dbl(row, QStringLiteral("SSK Terkin Tutar")), dbl(row, QStringLiteral("SSK İşveren Payı")));
    row.insert(QStringLiteral("SSK İşveren Payı"), puYuvarla2(dbl(row, QStringLiteral("SSK İşveren Payı")) - cap));
    row.insert(QStringLiteral("SSK Terkin Tutar"), cap);
    return true;
}

}  // namespace MdlPersonel
