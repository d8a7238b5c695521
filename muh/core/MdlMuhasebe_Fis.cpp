/*
 * Numbers the vouchers of MUH_YevmiyeAna, rebuilds their debit and credit totals and counts those
 * that do not balance. Numbering removes orphaned rows, sorts the vouchers by date, type rank and
 * RowID and writes only the numbers that differ, all in one unit of work; MUH_YevNo_Kontrol offers
 * it to the user when the smallest number is 0. puFisKontrol_lng repairs the totals before it
 * counts, because the count reads the totals stored on the vouchers and not their lines. The rest
 * hands out row keys by table kind and keeps the setting that runs the chart repair before
 * numbering.
 */
#include "muh/core/MdlMuhasebe_Fis.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

#include <algorithm>
#include <functional>
#include <limits>

namespace MdlMuhasebe {

namespace {

// Turns a date in whatever form the caller holds into a day number. Dates and date-times are
// converted, other non-text values that read as a number are taken as day numbers already, and
// text is tried as dd.MM.yyyy before the looser gdtTrhOnar. Empty, blank or unreadable input gives
// the fallback.
double mfDay(const QVariant &v, double fallback)
{
    if (qx::isEmptyOrNull(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return fallback;
    if (v.typeId() == QMetaType::QDate)
        return qx::dayNumber(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return qx::dayNumber(v.toDateTime());
    if (v.typeId() != QMetaType::QString) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return d;
    }
    const QDate fixed = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (fixed.isValid())
        return qx::dayNumber(fixed);
    const QVariant parsed = mdlOlmazsaOlmaz::gdtTrhOnar(v, false);
    return parsed.typeId() == QMetaType::QDate && parsed.toDate().isValid() ? qx::dayNumber(parsed.toDate()) : fallback;
}

void mfProgress(const Progress &p, int value, int maximum)
{
    if (p)
        p(value, maximum);
}

// Ranks of the voucher types; types missing from the table rank after all
// others, so that their vouchers are numbered last on their day.
bool mfTypeRanks(QHash<qint64, qint64> *ranks, qint64 *unknownRank)
{
    // The types come from broker connection 3, not from the connection whose vouchers are
    // numbered. A null rank reads as 0 and so sorts ahead of the positive ranks.
    qx::DbRows r;
    if (!MuhDb::rows(mdlQuxorDB::puCn_ado(3), QStringLiteral("SELECT RowID, [Sıralama] FROM MUH_FisTipi"), {}, &r, nullptr))
        return false;
    qint64 top = 0;
    for (const auto &row : r.rows) {
        const qint64 rank = row.value(1).toLongLong();
        ranks->insert(row.value(0).toLongLong(), rank);
        top = std::max(top, rank);
    }
    *unknownRank = top + 1;
    return true;
}

// Sets `column` of each (RowID, number) pair, kMfChunk rows a statement
// (three bound values a row, well under the oldest SQLite limit of 999).
constexpr int kMfChunk = 100;

// The CASE has no ELSE, so the WHERE list must hold exactly the same RowIDs; a row outside the
// CASE would have its number set to null. An empty list runs no statement and succeeds. The caller
// must hold the transaction, since earlier chunks are already written when a later one fails.
bool mfWriteNumbers(const qx::DbConnectionPtr &cn, const QString &column,
                    const std::vector<std::pair<qint64, qint64>> &changed, const std::function<void(int)> &written)
{
    // The statement text depends only on the row count, so it is built once per size: 250 changes
    // run as 100, 100 and 50 rows with two texts.
    QHash<int, QString> texts;
    // The returned reference points into the hash and holds only until the next insert, so use it
    // at once and do not keep it.
    const auto textFor = [&](int n) -> const QString & {
        auto it = texts.find(n);
        if (it == texts.end()) {
            QString sql = QStringLiteral("UPDATE MUH_YevmiyeAna SET ") + column + QStringLiteral(" = CASE RowID");
            for (int i = 0; i < n; ++i)
                sql += QStringLiteral(" WHEN ? THEN CAST( ? AS INTEGER )");
            sql += QStringLiteral(" END WHERE RowID IN ( ?");
            for (int i = 1; i < n; ++i)
                sql += QStringLiteral(", ?");
            sql += QStringLiteral(" )");
            it = texts.insert(n, sql);
        }
        return *it;
    };
    QVariantList params;
    for (size_t from = 0; from < changed.size(); from += kMfChunk) {
        const int n = int(std::min<size_t>(kMfChunk, changed.size() - from));
        params.clear();
        params.reserve(3 * n);
        // The pairs for the CASE come first, then the RowIDs again for the IN list: two rows bind
        // id1, no1, id2, no2, id1, id2.
        for (int i = 0; i < n; ++i)
            params << changed[from + size_t(i)].first << changed[from + size_t(i)].second;
        for (int i = 0; i < n; ++i)
            params << changed[from + size_t(i)].first;
        if (!MuhDb::exec(cn, textFor(n), params, nullptr))
            return false;
        written(int(from) + n);
    }
    return true;
}

}  // namespace

namespace {
// Declared ahead because the public function below calls it before its definition.
qint32 mfNumarala(qint32 start, qint32 kind, bool showMessage, const Progress &progress, const ServiceDb::DbRef &cnRef);
}

// Wraps mfNumarala and adds the message for a failed run; the result passes through unchanged, 0
// for success and negative for failure. With showMessage false both outcomes stay silent.
qint32 puYAnumarala_lng(qint32 start, qint32 kind, bool showMessage, const Progress &progress,
                        const ServiceDb::DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "puYAnumarala_lng");
    const qint32 r = mfNumarala(start, kind, showMessage, progress, cnRef);
    if (r < 0 && showMessage) {
        // A numbering that failed says so: the vouchers keep their numbers.
        const ServiceDb::Connection cn = ServiceDb::resolve(cnRef.kind() == ServiceDb::DbRef::Current
                                                                ? ServiceDb::DbRef::broker(1)
                                                                : cnRef);
        qx::MessageRequest req;
        req.text = QStringLiteral("Numaralama yapılamadı; fiş numaraları değişmedi.");
        // mfNumarala reports only -1, so a missing or lost connection is the one cause that can
        // still be named here.
        if (!cn || cn->lost())
            req.text += QStringLiteral(" (") + qx::dbErrorCause(qx::DbConnectionLost) + u')';
        req.buttons = qx::MsgOk;
        req.icon = qx::IconCritical;
        req.source = QStringLiteral("MdlMuhasebe.puYAnumarala_lng");
        qx::showMessage(req);
    }
    return r;
}

namespace {

// Renumbers one column for all vouchers with Kontrol set: kind 0 fills [Yevmiye No], kind 1
// [Referans No], and another kind is refused. A reference to the current connection is taken as
// broker connection 1.
qint32 mfNumarala(qint32 start, qint32 kind, bool showMessage, const Progress &progress, const ServiceDb::DbRef &cnRef)
{
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef.kind() == ServiceDb::DbRef::Current
                                                            ? ServiceDb::DbRef::broker(1)
                                                            : cnRef);
    if (!cn || (kind != 0 && kind != 1))
        return -1;
    QString column, message;
    qint64 running = start;
    if (kind == 0) {
        // The chart repair runs before the unit of work begins, so a later rollback of the
        // numbering does not cover it. Without an installed handler the step is skipped; a handler
        // that returns false stops the numbering.
        if (puYevNumHspBakim_bln()) {
            if (const ChartRepairHandler h = chartRepairHandler(); h && !h(cn))
                return -1;
        }
        column = QStringLiteral("[Yevmiye No]");
        message = QStringLiteral("Yevmiye numaralama işlemi tamamlandı...");
        // The loop below raises the counter before using it, so a start of 1 must become 0 to give
        // the first voucher 1. A start of 0 also gives 1. For kind 1 there is no such step: start
        // is the last number in use, and 5 makes the first voucher 6.
        if (running > 0)
            --running;
    } else {
        column = QStringLiteral("[Referans No]");
        message = QStringLiteral("Referans numaralama işlemi tamamlandı...");
    }
    QHash<qint64, qint64> ranks;
    qint64 unknownRank = 0;
    if (!mfTypeRanks(&ranks, &unknownRank))
        return -1;

    qx::DbUnitOfWork unit(cn);
    if (!unit.begin())
        return -1;
    // Orphans first: headers without a line, then lines without a header
    // (no header id included: it matches no header) together with their
    // stock movements. Anti-joins (NOT EXISTS): a NOT IN over a subselect
    // that outgrows the server's work memory is checked row by row there,
    // which never finishes on a large year.
    const QString orphanLines =
        QStringLiteral("SELECT OD.RowID FROM MUH_YevmiyeDetay AS OD WHERE NOT EXISTS "
                       "( SELECT 1 FROM MUH_YevmiyeAna AS OA WHERE OA.RowID = OD.YevmiyeRowID )");
    // Stock movements must go before the lines: their subselect finds the orphans in
    // MUH_YevmiyeDetay, and once those lines were deleted it would match nothing and leave the
    // movements behind. These deletes do not look at Kontrol, and they are undone with the
    // numbering if a later step fails.
    if (!unit.exec(QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE NOT EXISTS ( SELECT 1 FROM MUH_YevmiyeDetay AS OD "
                                  "WHERE OD.YevmiyeRowID = MUH_YevmiyeAna.RowID )")) ||
        !unit.exec(QStringLiteral("DELETE FROM STK_Hareket WHERE [KayıtId] IN ( ") + orphanLines + QStringLiteral(" )")) ||
        !unit.exec(QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE RowID IN ( ") + orphanLines + QStringLiteral(" )")))
        return -1;

    qx::DbRows r;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT RowID, Tarih, [Fiş Tipi], ") + column +
                         QStringLiteral(" FROM MUH_YevmiyeAna WHERE ( Kontrol = True )"),
                     {}, &r, nullptr))
        return -1;
    struct Row {
        qint64 id;
        double date;
        qint64 rank;
        qint64 number;
    };
    std::vector<Row> rows;
    rows.reserve(r.rows.size());
    for (const auto &v : r.rows) {
        const qint64 type = v.value(2).toLongLong();
        // A voucher without a date gets the lowest possible value and is numbered before all dated
        // ones. A missing number becomes -1, which no counter value equals when start is 0 or
        // more, so such a voucher is always written.
        rows.push_back({v.value(0).toLongLong(), v.value(1).isNull() ? -std::numeric_limits<double>::max() : v.value(1).toDouble(),
                        ranks.value(type, unknownRank), v.value(3).isNull() ? -1 : v.value(3).toLongLong()});
    }
    // RowID settles ties, so the order is complete and a second run over unchanged vouchers finds
    // the same numbers and writes nothing.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.id < b.id;
    });
    const int total = int(rows.size());
    mfProgress(progress, 0, total);
    // The changed numbers are written a chunk at a time: one statement per
    // row costs a round trip each on the server engine.
    std::vector<std::pair<qint64, qint64>> changed;  // RowID, number
    // The counter moves on for unchanged vouchers too. With start 1 and stored numbers 1, 3, 4 in
    // sorted order, the new ones are 1, 2, 3 and only the last two rows are written.
    for (const Row &row : rows) {
        ++running;
        if (row.number != running)
            changed.emplace_back(row.id, running);
    }
    // Progress is scaled from changed rows to all vouchers: with 1000 vouchers and 250 changes,
    // the first 100 written show as 400. The product is taken in 64 bits because it can exceed an
    // int.
    if (!mfWriteNumbers(cn, column, changed, [&](int written) {
            mfProgress(progress, int(qint64(total) * written / qMax<qint64>(1, qint64(changed.size()))), total);
        }))
        return -1;  // the unit rolls back
    mfProgress(progress, total, total);
    if (!unit.commit())
        return -1;
    mfProgress(progress, 0, 0);
    if (showMessage) {
        qx::MessageRequest req;
        req.text = message;
        req.buttons = qx::MsgOk;
        req.timeoutSeconds = 1;
        req.source = QStringLiteral("MdlMuhasebe.puYAnumarala_lng");
        qx::showMessage(req);
    }
    return 0;
}

}  // namespace

// Gives the smallest voucher number, -1 when there is none to read and -2 when the query failed.
// Callers that treat every negative result alike cannot tell an empty year from an error.
qint32 MinYevNoAl(const ServiceDb::DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "MinYevNoAl");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    QVariant v;
    if (!MuhDb::scalar(cn, QStringLiteral("SELECT MIN( [Yevmiye No] ) FROM MUH_YevmiyeAna WHERE ( Kontrol = True )"), {}, &v,
                       nullptr))
        return -2;
    return qx::isEmptyOrNull(v) ? -1 : v.toInt();
}

// True when the smallest number is above 0, or when the user agreed to number the vouchers and
// that succeeded. An empty year, a failed read and a declined question all give false.
bool MUH_YevNo_Kontrol(const QString &caption, const Progress &progress)
{
    QX_TRACE("MdlMuhasebe", "MUH_YevNo_Kontrol");
    const qint32 min = MinYevNoAl();
    if (min < 0)
        return false;
    if (min != 0)
        return true;
    qx::MessageRequest ask;
    ask.text = QStringLiteral("Numaralanmamış fiş(ler) var. Numaralamak ister misiniz?");
    ask.title = caption;
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconQuestion;
    ask.defaultButton = 1;
    ask.source = QStringLiteral("MdlMuhasebe.MUH_YevNo_Kontrol");
    if (qx::showMessage(ask) != qx::ResYes)
        return false;
    QVariant first = MdlQuxorGenel::firmValue(QStringLiteral("İlk Yevmiye No"));
    // The firm value is preferred; only when it is invalid is the number read from MUH_Firma, and
    // a failed read stops here before any voucher is touched.
    qx::DbStatus st;
    if (!first.isValid() &&
        !MuhDb::scalar(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT TOP 1 [İlk Yevmiye No] FROM MUH_Firma"), {}, &first, &st)) {
        qx::showMessage(QStringLiteral("Firmanın ilk yevmiye numarası okunamadı: ") + st.message, caption, qx::MsgOk,
                        qx::IconCritical);
        return false;
    }
    // A null first number converts to 0, which numbers from 1 just as a stored 1 does.
    const qint32 result = puYAnumarala_lng(first.toInt(), 0, true, progress);
    if (result == 0)
        return true;
    if (result == -1)
        qx::showMessage(QStringLiteral("Numaralama sırasında bir problem oluştu!"), caption, qx::MsgOk, qx::IconCritical);
    return false;
}

// Runs two stored queries over a day range, first the rounding of the lines, then the one that
// returns vouchers with their new totals. A missing or unreadable date falls back to the first or
// last day of the working year.
TotalsRepair puYevAnaToplamYenile_bln(const ServiceDb::DbRef &cnRef, const Progress &progress, const QVariant &firstDate,
                                      const QVariant &lastDate)
{
    QX_TRACE("MdlMuhasebe", "puYevAnaToplamYenile_bln");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    if (!cn)
        return TotalsRepair::Failed;
    const int year = mdlQuxorDB::puYil_int();
    // The cast drops any time of day, so both limits are whole day numbers and can be put into the
    // query text as plain digits.
    const qint64 d1 = qint64(mfDay(firstDate, qx::dayNumber(QDate(year, 1, 1))));
    const qint64 d2 = qint64(mfDay(lastDate, qx::dayNumber(QDate(year, 12, 31))));
    const QStringList pairs{QStringLiteral("{date1_lng}"), QString::number(d1), QStringLiteral("{date2_lng}"),
                            QString::number(d2)};
    const QString roundSql = MdlQuxorGenel::APP_query(QStringLiteral("muhYevmiyeDetayRound"), pairs);
    const QString totalsSql = MdlQuxorGenel::APP_query(QStringLiteral("muh_yevmiyeAnaToplamOnarim"), pairs);
    // Without both query texts nothing is started, so lines are never rounded without the totals
    // being followed up.
    if (roundSql.isEmpty() || totalsSql.isEmpty())
        return TotalsRepair::Failed;
    mfProgress(progress, 0, 2);
    qx::DbUnitOfWork unit(cn);
    if (!unit.begin())
        return TotalsRepair::Failed;
    mfProgress(progress, 1, 2);
    // Must run before the totals query, which then reads the lines as this statement left them in
    // the same transaction.
    if (!unit.exec(roundSql))
        return TotalsRepair::Failed;
    mfProgress(progress, 2, 2);
    qx::DbRows r;
    if (!MuhDb::rows(cn, totalsSql, {}, &r, nullptr))
        return TotalsRepair::Failed;
    // Columns are read by position: RowID, debit, credit. One failed update returns before the
    // commit, so the totals are corrected together or not at all.
    for (const auto &row : r.rows) {
        if (!MuhDb::exec(cn, QStringLiteral("UPDATE MUH_YevmiyeAna SET [Borç] = ?, [Alacak] = ? WHERE ( RowID = ? )"),
                         {mdlMainLibrary::gf_dbl_toDouble(row.value(1)), mdlMainLibrary::gf_dbl_toDouble(row.value(2)),
                          row.value(0)},
                         nullptr))
            return TotalsRepair::Failed;
    }
    if (!unit.commit())
        return TotalsRepair::Failed;
    mfProgress(progress, 0, 0);
    // Only the totals query decides the result: a run that returned no voucher is Unchanged, even
    // if the rounding statement altered lines.
    return r.rows.empty() ? TotalsRepair::Unchanged : TotalsRepair::Corrected;
}

// Compares the totals stored on the voucher, rounded to two decimals so that binary remainders do
// not count: 100.004 against 100.00 balances, 100.01 does not. Gives the number of differing
// vouchers, or -1 when the query failed.
qint32 puBakiyeKontrol_lng(const ServiceDb::DbRef &cnRef, const QVariant &firstDate, const QVariant &lastDate)
{
    QX_TRACE("MdlMuhasebe", "puBakiyeKontrol_lng");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE ( Kontrol = True ) AND "
                                 "( ROUND( [Borç], 2 ) <> ROUND( [Alacak], 2 ) )");
    QVariantList params;
    // The range applies only when both dates are given; a single date is ignored and all vouchers
    // are counted.
    if (!qx::isEmptyOrNull(firstDate) && !qx::isEmptyOrNull(lastDate)) {
        sql += QStringLiteral(" AND ( Tarih >= ? ) AND ( Tarih <= ? )");
        params << qint64(mfDay(firstDate, 0)) << qint64(mfDay(lastDate, 0));
    }
    QVariant v;
    if (!MuhDb::scalar(cn, sql, params, &v, nullptr))
        return -1;
    return v.toInt();
}

qint32 puFisKontrol_lng(bool showMessage, const ServiceDb::DbRef &cnRef, const QVariant &firstDate,
                        const QVariant &lastDate)
{
    QX_TRACE("MdlMuhasebe", "puFisKontrol_lng");
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    // With either date missing the repair gets neither and covers the working year, while the
    // count then has no date limit.
    const bool both = !qx::isEmptyOrNull(firstDate) && !qx::isEmptyOrNull(lastDate);
    // A failed repair ends the check, since counting over outdated totals could report the wrong
    // vouchers.
    if (puYevAnaToplamYenile_bln(cn, {}, both ? firstDate : QVariant(), both ? lastDate : QVariant()) ==
        TotalsRepair::Failed)
        return -1;
    const qint32 n = puBakiyeKontrol_lng(cn, firstDate, lastDate);
    if (n > 0 && showMessage) {
        qx::MessageRequest req;
        req.text = QStringLiteral("bakiyesi tutmayan fişler var!...");
        req.buttons = qx::MsgOk;
        req.icon = qx::IconNone;
        req.source = QStringLiteral("MdlMuhasebe.puFisKontrol_lng");
        qx::showMessage(req);
    }
    return n;
}

// The kind is the position in this list, so entries must keep their order and a new one belongs at
// the end, with the bound 8 raised to match. A kind outside 0 to 7 gives an empty name.
QString reservationTable(qint32 kind)
{
    static const char *const tables[] = {"(R)LOG_YevmiyeAna",      "(R)MUH_YevmiyeDetay", "(R)STK_Hareket",
                                         "(R)STK_SairHareket_Ana", "(R)STK_SairHareket_Detay", "(R)TMP_EvrakSih",
                                         "(R)TMP_EvrakId",         "(R)TMP_StkHareket"};
    return kind >= 0 && kind < 8 ? QString::fromUtf8(tables[kind]) : QString();
}

// Reserves the next key of the chosen table. 0 means no key: the kind is unknown, the connection
// is missing, the reservation failed, or the key exceeds 2147483647 and would not fit the 32-bit
// result.
qint32 puYeniRowId_lng(qint32 kind, const ServiceDb::DbRef &cnRef)
{
    QX_TRACE("MdlMuhasebe", "puYeniRowId_lng");
    const QString table = reservationTable(kind);
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef);
    if (table.isEmpty() || !cn)
        return 0;
    const qint64 id = cn->reserveId(table);
    return id > 0 && id <= std::numeric_limits<qint32>::max() ? qint32(id) : 0;
}

// Swaps the side: 0 becomes 1, and 1 or any other value becomes 0.
qint32 puBaTers_int(qint32 side) { return side == 0 ? 1 : 0; }

// On unless the stored value is exactly 0: a missing setting defaults to 1, and any other text
// also counts as on.
bool puYevNumHspBakim_bln()
{
    const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("YevNumaralama"),
                                               QStringLiteral("HesapBakimi"), MdlQuxorGenel::PrmTaxpayerYear, 1);
    return v.toString().trimmed() != QLatin1String("0");
}

// Only 1 switches the repair on; any other value, 2 included, is stored as 0.
void setPuYevNumHspBakim_bln(qint32 value)
{
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("YevNumaralama"), QStringLiteral("HesapBakimi"),
                            MdlQuxorGenel::PrmTaxpayerYear, value == 1 ? 1 : 0);
}

}  // namespace MdlMuhasebe
