/*
 * Changes the letter case of description and document number texts across a year's database, and
 * reads and saves the chosen modes as parameters of the taxpayer year. A rewrite goes through the
 * selected tables in a fixed order, one pass for each. A pass loads the rows, converts the texts
 * in memory and sends only changed rows back, in batched UPDATE statements inside its own
 * transaction. The passes share one result, one progress counter and one database status, from
 * which the error text is built when a pass fails.
 */
#include "muh/core/MdlMuhasebe_AciklamaBicim.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <vector>

namespace MdlMuhasebe {

namespace {

const QString AcfSection = QStringLiteral("DEFTER");
// The position matters: reading and saving both pair index 0 with macAck, 1 with dacAck and 2 with
// dacEvr.
const char *const AcfKeys[] = {"YAACIKLAMA", "YDACIKLAMA", "YDEVRAKNO"};

int acfStoredMode(const char *key)
{
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, AcfSection, QString::fromUtf8(key),
                                               MdlQuxorGenel::PrmTaxpayerYear, 0);
    bool ok = false;
    // Text that is not a number, or a number outside 0 to 3, counts as 0, so a bad stored value
    // such as "7" leaves texts unchanged.
    const int m = v.toString().trimmed().toInt(&ok);
    return ok && m >= 0 && m <= 3 ? m : 0;
}

// The UPDATE of `n` changed rows at once: each field set by a CASE over the
// batch's keys, the rows picked by their keys. Every value is bound; full
// batches share one text, so the statement is prepared once.
QString acfBatchSql(const QString &table, const QString &key, const QStringList &fields, int n)
{
    // With key K, one field F and n = 2 the result is: UPDATE T SET F = CASE K WHEN ? THEN ? WHEN
    // ? THEN ? ELSE F END WHERE ( K IN ( ?, ? ) ). Each further field repeats the whole WHEN list,
    // so it needs its own 2n values, and the n keys come last.
    QString whens;
    for (int i = 0; i < n; ++i)
        whens += QStringLiteral(" WHEN ? THEN ?");
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    for (int f = 0; f < fields.size(); ++f)
        sql += (f ? QStringLiteral(", ") : QString()) + fields.at(f) + QStringLiteral(" = CASE ") + key + whens +
               QStringLiteral(" ELSE ") + fields.at(f) + QStringLiteral(" END");
    QStringList marks(n, QStringLiteral("?"));
    return sql + QStringLiteral(" WHERE ( ") + key + QStringLiteral(" IN ( ") + marks.join(QStringLiteral(", ")) +
           QStringLiteral(" ) )");
}

// One table's pass: the rows' key and fields, each field rewritten in its
// mode (0 leaves it), the rows whose text changed written back in batches.
bool acfPass(const qx::DbConnectionPtr &cn, const QString &table, const QString &key, const QStringList &allFields,
             const QList<int> &allModes, AciklamaBicimSonuc *res, const std::function<void()> &advance, qx::DbStatus *st)
{
    // A field in mode 0 keeps its text: it is neither read nor written.
    QStringList fields;
    QList<int> modes;
    // The two input lists run in parallel, so a field and its mode are kept or dropped together.
    // If none is left, the pass still visits the rows but finds no change to write.
    for (int i = 0; i < allFields.size(); ++i) {
        if (allModes.at(i) >= 1) {
            fields << allFields.at(i);
            modes << allModes.at(i);
        }
    }
    QString select = QStringLiteral("SELECT ") + key;
    for (const QString &f : fields)
        select += QStringLiteral(", ") + f;
    select += QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY ") + key;
    qx::DbRows r;
    if (!MuhDb::rows(cn, select, {}, &r, st))
        return false;
    ServiceDb::Transaction t(cn);
    if (!t.isActive())
        return false;
    const int batch = aciklamaBicimPartiSatiri(int(fields.size()));
    const QString fullSql = acfBatchSql(table, key, fields, batch);
    // Changed rows of the batch: their keys, and per field its key/text pairs.
    QVariantList keys;
    std::vector<QVariantList> pairs(size_t(fields.size()));
    // Binds in the order of the placeholders: all key/text pairs of the first field, then those of
    // the next, then the keys for the IN list. A batch of 100 rows with two fields gives 2 * 200 +
    // 100 = 500 values. The last, shorter batch needs its own statement text.
    const auto flush = [&]() {
        const int n = int(keys.size());
        if (n == 0)
            return true;
        QVariantList params;
        params.reserve(n * (2 * fields.size() + 1));
        for (const QVariantList &p : pairs)
            params += p;
        params += keys;
        const bool ok = MuhDb::exec(cn, n == batch ? fullSql : acfBatchSql(table, key, fields, n), params, st);
        res->yazilan += ok ? n : 0;
        keys.clear();
        for (QVariantList &p : pairs)
            p.clear();
        return ok;
    };
    QVariantList after(fields.size());
    for (const auto &row : r.rows) {
        advance();
        ++res->satirlar;
        bool changed = false;
        for (int i = 0; i < fields.size(); ++i) {
            // Column 0 is the key, so field i is read from column i + 1.
            const QVariant v = row.value(i + 1);
            const QString before = v.isNull() ? QString() : v.toString();
            const QString text = before.isEmpty() ? before : aciklamaBicimle(before, modes.at(i));
            changed = changed || text != before;
            // A row is written whole when one of its fields changed, so an unchanged NULL beside
            // it must go back as NULL and not as empty text.
            after[i] = v.isNull() ? QVariant() : QVariant(text);
        }
        if (!changed)
            continue;
        keys << row.value(0);
        for (int i = 0; i < fields.size(); ++i)
            pairs[size_t(i)] << row.value(0) << after.at(i);
        // Returning here skips the commit, so batches already sent for this table are not kept.
        if (keys.size() == batch && !flush())
            return false;
    }
    // Writes the rows left over from the last full batch. With nothing pending flush returns true,
    // and the commit still runs.
    return flush() && t.commit();
}

// Only feeds the progress total: a failed count gives 0 and does not stop the rewrite.
qint64 acfRowCount(const qx::DbConnectionPtr &cn, const QString &table)
{
    QVariant v;
    return cn && MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, &v, nullptr) ? v.toLongLong() : 0;
}

}  // namespace

int aciklamaBicimPartiSatiri(int fields)
{
    // At most 999 bound values a statement (the oldest SQLite limit), and
    // no more than 100 rows: each row's CASE is read from the top, so a
    // longer batch costs more in the engine than it saves in statements.
    return std::clamp(999 / (2 * std::max(fields, 1) + 1), 1, 100);
}

QString aciklamaBicimle(const QString &text, int mode)
{
    switch (mode) {
    case AckBicimBuyuk:
        return qx::upperTr(text);
    case AckBicimKucuk:
        return qx::lowerTr(text);
    case AckBicimBaslik:
        return mdlString::gf_str_titleCase(text);
    default:
        return text;
    }
}

AciklamaBicimSecim aciklamaBicimOku()
{
    AciklamaBicimSecim s;
    s.macAck = acfStoredMode(AcfKeys[0]);
    s.dacAck = acfStoredMode(AcfKeys[1]);
    s.dacEvr = acfStoredMode(AcfKeys[2]);
    return s;
}

// Saves the modes one by one and stops at the first failed write, so false can mean that the
// earlier keys were written and the later ones were not. The ticks are not part of what is saved.
bool aciklamaBicimKaydet(const AciklamaBicimSecim &s)
{
    const int modes[] = {s.macAck, s.dacAck, s.dacEvr};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, AcfSection, QString::fromUtf8(AcfKeys[i]),
                                MdlQuxorGenel::PrmTaxpayerYear, modes[i], {}, &ok);
        if (!ok)
            return false;
    }
    return true;
}

AciklamaBicimSonuc prAciklamaBicimlendir(const qx::DbConnectionPtr &year, int headerMode, int lineMode, int docNoMode,
                                         bool headerList, bool partyList, const Progress &progress,
                                         const qx::DbConnectionPtr &partiesIn)
{
    QX_TRACE("MdlMuhasebe", "prAciklamaBicimlendir");
    AciklamaBicimSonuc res;
    if (!year) {
        res.error = QStringLiteral("Açıklama biçimlendirilemedi: veritabanı açık değil.");
        return res;
    }
    // The party connection is looked up only when party titles are wanted, and a missing one ends
    // the call before any table is touched.
    const qx::DbConnectionPtr parties = partyList ? (partiesIn ? partiesIn : mdlQuxorDB::puCn_ado(4)) : nullptr;
    if (partyList && !parties) {
        res.error = QStringLiteral("Açıklama biçimlendirilemedi: mükellefin açıklama dosyası açılamadı.");
        return res;
    }
    // The ready-made list follows the header mode, so headerList has no effect when headerMode is
    // 0. The line table is visited if either of its two modes is set.
    const bool headers = headerMode >= 1, list = headers && headerList, lines = lineMode >= 1 || docNoMode >= 1;
    qint64 total = (headers ? acfRowCount(year, QStringLiteral("MUH_YevmiyeAna")) : 0) +
                   (list ? acfRowCount(year, QStringLiteral("MUH_YAAcklm")) : 0) +
                   (lines ? acfRowCount(year, QStringLiteral("MUH_YevmiyeDetay")) : 0) +
                   (partyList ? acfRowCount(parties, QStringLiteral("GNL_Aciklama")) : 0);
    qint64 done = 0;
    // Shared by all passes, so the count runs on from table to table. With 600 rows progress is
    // called at 256, 512 and 600. The counts are capped because the callback takes int.
    const auto advance = [&] {
        ++done;
        if (progress && (done % 256 == 0 || done == total))
            progress(int(std::min<qint64>(done, INT_MAX)), int(std::min<qint64>(total, INT_MAX)));
    };
    qx::DbStatus st;
    const QString ack = QStringLiteral("[Açıklama]");
    // The && chain stops at the first failing pass. Tables finished before it are already
    // committed and keep their new texts.
    bool ok = (!headers || acfPass(year, QStringLiteral("MUH_YevmiyeAna"), QStringLiteral("RowID"), {ack}, {headerMode}, &res,
                                advance, &st)) &&
              (!list || acfPass(year, QStringLiteral("MUH_YAAcklm"), QStringLiteral("Ref"), {ack}, {headerMode}, &res, advance,
                             &st)) &&
              (!lines || acfPass(year, QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("RowID"),
                              {ack, QStringLiteral("[Evrak No]")}, {lineMode, docNoMode}, &res, advance, &st)) &&
              (!partyList || acfPass(parties, QStringLiteral("GNL_Aciklama"), QStringLiteral("Ref"),
                                  {QStringLiteral("[Ünvanı]")}, {lineMode}, &res, advance, &st));
    res.ok = ok;
    if (!ok)
        res.error = st.message.isEmpty() ? QStringLiteral("Açıklama biçimlendirilemedi.")
                                         : QStringLiteral("Açıklama biçimlendirilemedi: ") + st.message;
    return res;
}

}  // namespace MdlMuhasebe
