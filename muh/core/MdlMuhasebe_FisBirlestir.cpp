/*
 * Shortens vouchers by replacing lines of one voucher that agree in ten key fields with a single
 * new line carrying their summed amount. An entry point opens one transaction, repairs the date
 * range and starts a pass, which collects the voucher ids and merges them in batches. Each batch
 * reads its lines, groups them in memory, deletes the old lines, inserts the merged ones and
 * recalculates the affected headers. When stock movements exist, fisBirlestir runs two passes,
 * first over accounts without the stock flag and then over those with it, where movements are
 * moved to the new line. The result object travels through the passes and collects the counts,
 * which are cleared if anything fails.
 */
#include "muh/core/MdlMuhasebe_FisBirlestir.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <cmath>
#include <functional>
#include <vector>

namespace MdlMuhasebe {

namespace {

// Vouchers read and merged together; their ids are bound values, well under
// the 999 a statement may carry.
constexpr int FsbBatch = 400;

// The key fields of a merge group, in the order the line query selects them
// after RowID and YevmiyeRowID.
const char *const FsbKeyFields[] = {"[Hesap Kodu]", "[Evrak No]", "[Açıklama]", "BA",     "[Özel Kod 1]",
                                  "[Özel Kod 2]", "[Özel Kod 3]", "[Evrak Türü]", "[Evrak Tarihi]", "SpclTag"};
// Ten at present. The row offsets in fsbMergeBatch follow from this count, but the index constants
// below are written by hand and must be adjusted when FsbKeyFields is reordered.
constexpr int FsbKeys = int(std::size(FsbKeyFields));
constexpr int FsbNumeric[] = {3, 7};  // BA, Evrak Türü
constexpr int FsbDate = 8;

bool fsbIsNumeric(int i) { return i == FsbNumeric[0] || i == FsbNumeric[1]; }

// NULL and 0 both mean no date, so lines with either can merge, and the merged line then stores
// NULL.
bool fsbEmptyDate(const QVariant &v) { return v.isNull() || !v.isValid() || v.toDouble() == 0; }

// One field's part of a group key: texts folded as the database's text
// comparison folds them, a missing value apart from every present one.
void FsbeyPart(QString &key, int i, const QVariant &v)
{
    // Dates are compared as whole day numbers: 45000 becomes the mark 2 followed by "45000".
    if (i == FsbDate) {
        key += fsbEmptyDate(v) ? QStringLiteral("\x01") : QStringLiteral("\x02") + QString::number(v.toDouble(), 'f', 0);
    } else if (v.isNull() || !v.isValid()) {
        // The mark 1 stands for a missing value and 2 precedes a present one, so a NULL text and
        // an empty text, or a NULL number and 0, land in different groups.
        key += QChar(1);
    } else if (fsbIsNumeric(i)) {
        key += QChar(2) + QString::number(v.toLongLong());
    } else {
        key += QChar(2) + qx::foldTr(v.toString());
    }
    // The separator keeps neighbouring fields apart; without it "1" followed by "23" would give
    // the same key as "12" followed by "3".
    key += QChar(0x1f);
}

struct FsbGroup {
    std::vector<qint64> lines;  // in RowID order; the first gives the texts
    qint64 kurus = 0;           // the amounts summed as whole kuruş
    // The key fields as the first line holds them. Texts are folded for comparison only, so the
    // other lines may be spelled differently and their spelling is dropped.
    QVector<QVariant> fields;
    qint64 voucher = 0;
};

QString fsbPlaceholders(size_t n)
{
    // A count of 3 gives "?, ?, ?". The count must equal the number of values bound at that place.
    QString s;
    s.reserve(int(n) * 3);
    for (size_t i = 0; i < n; ++i)
        s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

QString fsbFail(const qx::DbStatus &st)
{
    return st.message.isEmpty() ? QStringLiteral("Fiş içeriği birleştirilemedi.")
                                : QStringLiteral("Fiş içeriği birleştirilemedi: ") + st.message;
}

// The ids of the vouchers the criteria take, in RowID order.
bool fsbVoucherIds(const qx::DbConnectionPtr &cn, const FisBirlestirKriter &k, std::vector<qint64> *out,
                qx::DbStatus *st)
{
    // The codes are fixed literals chosen by the flags, so they are joined into the statement;
    // dates and patterns are bound.
    QStringList types, sources;
    if (k.ftMah)
        types << QStringLiteral("4");
    if (k.ftTah)
        types << QStringLiteral("2");
    if (k.ftTdy)
        types << QStringLiteral("3");
    if (k.kyMuh)
        sources << QStringLiteral("1");
    if (k.kyEvrk)
        sources << QStringLiteral("8");
    if (k.kyTrnsfr)
        sources << QStringLiteral("200");
    if (k.kyXml)
        sources << QStringLiteral("201");
    // An empty IN list would not be valid SQL. With no type or no source chosen there is nothing
    // to merge, which counts as success with no ids.
    if (types.isEmpty() || sources.isEmpty())
        return true;
    QString sql = QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna WHERE ( Tarih >= ? AND Tarih <= ? AND Kontrol = True "
                                 "AND [Kaynak Program] IN ( %1 ) AND [Fiş Tipi] IN ( %2 )")
                      .arg(sources.join(QStringLiteral(", ")), types.join(QStringLiteral(", ")));
    QVariantList params{qx::dayNumber(k.ilkTarih), qx::dayNumber(k.sonTarih)};
    // Patterns are appended in the order of their conditions, after the two dates. They go to LIKE
    // as given, so wildcards are up to the caller, and an empty pattern sets no condition.
    const QString *patterns[] = {&k.oKod1, &k.oKod2, &k.oKod3};
    for (int i = 0; i < 3; ++i)
        if (!patterns[i]->isEmpty()) {
            sql += QStringLiteral(" AND [Özel Kod %1] LIKE ?").arg(i + 1);
            params << *patterns[i];
        }
    sql += QStringLiteral(" ) ORDER BY RowID");
    qx::DbRows r;
    if (!MuhDb::rows(cn, sql, params, &r, st))
        return false;
    out->reserve(r.rows.size());
    for (const auto &row : r.rows)
        out->push_back(row.value(0).toLongLong());
    return true;
}

// Merges the groups of one batch of vouchers.
bool fsbMergeBatch(const qx::DbConnectionPtr &cn, const QVariantList &ids, int kind, FisBirlestirSonuc *res,
                qx::DbStatus *st)
{
    QString sql = QStringLiteral("SELECT YD.RowID, YD.YevmiyeRowID");
    for (const char *f : FsbKeyFields)
        sql += QStringLiteral(", YD.") + QString::fromUtf8(f);
    // The LEFT JOIN keeps lines whose account is not in the chart; the joined account code is then
    // NULL, which the loop below tests. The sort by voucher and RowID decides which line comes
    // first in a group and keeps a voucher's groups next to each other.
    sql += QStringLiteral(", YD.Tutar, HP.[Stok Girişi], HP.[Hesap Kodu] FROM MUH_YevmiyeDetay AS YD "
                          "LEFT JOIN MUH_HesapPlani AS HP ON YD.[Hesap Kodu] = HP.[Hesap Kodu] "
                          "WHERE ( YD.YevmiyeRowID IN ( ") +
           fsbPlaceholders(size_t(ids.size())) + QStringLiteral(" ) ) ORDER BY YD.YevmiyeRowID, YD.RowID");
    qx::DbRows r;
    if (!MuhDb::rows(cn, sql, ids, &r, st))
        return false;
    // With ten key fields after the two ids, the amount is column 12, the stock flag 13 and the
    // chart's account code 14.
    const int amount = 2 + FsbKeys, stock = amount + 1, inChart = amount + 2;
    QHash<QString, size_t> byKey;
    std::vector<FsbGroup> groups;
    for (const auto &row : r.rows) {
        // FsbTumu takes every line. The other kinds leave out lines whose account is missing from
        // the chart and split the rest by the stock flag, so no line belongs to both passes.
        if (kind != FsbTumu) {
            if (row.value(inChart).isNull())
                continue;
            const bool isStock = row.value(stock).toInt() != 0;
            if (isStock != (kind == FsbStoklu))
                continue;
        }
        // The key begins with the voucher id, so lines of different vouchers never share a group.
        QString key = row.value(1).toString() + QChar(0x1e);
        for (int i = 0; i < FsbKeys; ++i)
            FsbeyPart(key, i, row.value(2 + i));
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            // The map stores an index and not a pointer, since the vector may move its elements as
            // it grows.
            it = byKey.insert(key, groups.size());
            FsbGroup g;
            g.voucher = row.value(1).toLongLong();
            g.fields = row.mid(2, FsbKeys);
            groups.push_back(std::move(g));
        }
        FsbGroup &g = groups[*it];
        g.lines.push_back(row.value(0).toLongLong());
        // Each amount is rounded to kuruş before adding, which keeps binary fractions from piling
        // up: 10.10, 20.20 and 0.05 add up as 1010 + 2020 + 5 = 3035, written back as 30.35.
        g.kurus += std::llround(row.value(amount).toDouble() * 100.0);
    }

    std::vector<QVariantList> inserts;
    QVariantList deletes, touched;
    qint64 lastVoucher = 0;
    for (FsbGroup &g : groups) {
        const size_t xCount = g.lines.size();  // only groups of more than one line merge
        if (xCount < 2)
            continue;
        // The merged line gets a fresh id instead of reusing a member's, so it exists before the
        // movements are pointed at it. Failing to get one ends the run, and the transaction undoes
        // the earlier batches too.
        const qint64 id = cn->reserveId(reservationTable(1), st);
        if (id <= 0)
            return false;
        bool moved = false;
        QVariantList members;
        for (qint64 l : g.lines)
            members << l;
        // Movements refer to lines through [KayıtId]. They are moved to the new id here, while the
        // old ids are still at hand; otherwise they would point at deleted lines. The new id is
        // bound first because SET precedes the IN list.
        if (kind == FsbStoklu) {
            QVariantList p{id};
            p += members;
            int changed = 0;
            if (!MuhDb::exec(cn, QStringLiteral("UPDATE STK_Hareket SET [KayıtId] = ? WHERE ( [KayıtId] IN ( ") +
                                     fsbPlaceholders(g.lines.size()) + QStringLiteral(" ) )"),
                             p, st, &changed))
                return false;
            // Written to the Stok column: set only if at least one movement was actually moved.
            moved = changed > 0;
        }
        deletes += members;
        // The values must follow the order of cols below: the two ids, Stok, the ten key fields,
        // then Tutar.
        QVariantList line{id, g.voucher, MuhDb::flag(moved)};
        for (int i = 0; i < FsbKeys; ++i) {
            const QVariant &v = g.fields.at(i);
            // Missing values are kept apart while grouping but written in a uniform way: no date
            // as NULL, a missing number as 0 and a missing text as an empty string.
            if (i == FsbDate)
                line << (fsbEmptyDate(v) ? QVariant() : v);
            else if (v.isNull() || !v.isValid())
                line << (fsbIsNumeric(i) ? QVariant(0) : QVariant(QString()));
            else
                line << v;
        }
        line << double(g.kurus) / 100.0;
        inserts.push_back(std::move(line));
        ++res->gruplar;
        // Comparing with the last voucher is enough to avoid duplicates because the groups come in
        // voucher order. The list cannot exceed one batch of vouchers, which bounds the header
        // update's placeholders.
        if (g.voucher != lastVoucher) {
            touched << g.voucher;
            lastVoucher = g.voucher;
        }
    }
    // No group had two lines, so neither the lines nor the headers of this batch need a write.
    if (inserts.empty())
        return true;
    // One voucher can have many lines, so the deletes are split into parts of 800: 1000 ids go as
    // 800 and 200.
    for (qsizetype from = 0; from < deletes.size(); from += FsbBatch * 2) {
        const QVariantList part = deletes.mid(from, FsbBatch * 2);
        int n = 0;
        if (!MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE ( RowID IN ( ") +
                                 fsbPlaceholders(size_t(part.size())) + QStringLiteral(" ) )"),
                         part, st, &n))
            return false;
        // Counts the rows the database reports as deleted, not the ids sent.
        res->silinen += n;
    }
    QStringList cols{QStringLiteral("RowID"), QStringLiteral("YevmiyeRowID"), QStringLiteral("Stok")};
    for (const char *f : FsbKeyFields)
        cols << QString::fromUtf8(f).remove(u'[').remove(u']');
    cols << QStringLiteral("Tutar");
    if (!MuhDb::insertRows(cn, QStringLiteral("MUH_YevmiyeDetay"), cols, inserts, st))
        return false;
    // The touched headers' totals follow their lines (a sum of amounts with
    // more than two decimals is rounded on the merged line).
    return MuhDb::exec(cn,
                       QStringLiteral("UPDATE MUH_YevmiyeAna SET [Borç] = ( SELECT ") +
                           MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 0) +
                           QStringLiteral(" FROM MUH_YevmiyeDetay AS YD WHERE YD.YevmiyeRowID = MUH_YevmiyeAna.RowID ), "
                                          "[Alacak] = ( SELECT ") +
                           MuhDb::sideSum(QStringLiteral("YD.BA"), QStringLiteral("YD.Tutar"), 1) +
                           QStringLiteral(" FROM MUH_YevmiyeDetay AS YD WHERE YD.YevmiyeRowID = MUH_YevmiyeAna.RowID ) "
                                          "WHERE ( RowID IN ( ") +
                           fsbPlaceholders(size_t(touched.size())) + QStringLiteral(" ) )"),
                       touched, st);
}

FisBirlestirKriter fsbRepaired(const FisBirlestirKriter &k, const qx::DbConnectionPtr &cn)
{
    // Done once per run, before any pass, so that both passes of fisBirlestir work on the same
    // range.
    FisBirlestirKriter out = k;
    out.ilkTarih = fisBirlestirTarih(k.ilkTarih, cn);
    out.sonTarih = fisBirlestirTarih(k.sonTarih, cn);
    return out;
}

FisBirlestirSonuc fsbRunPass(const qx::DbConnectionPtr &cn, const FisBirlestirKriter &k, int kind,
                          const Progress &progress, FisBirlestirSonuc res)
{
    // The incoming result may carry the counts of an earlier pass. Its success flag is reset so
    // that every early return below reports a failure.
    res.ok = false;
    // Without the working period no date can be trusted to lie after the
    // official print date: nothing is merged.
    if (!k.ilkTarih.isValid() || !k.sonTarih.isValid() || k.ilkTarih.year() < 1901) {
        res.error = QStringLiteral("Fiş içeriği birleştirilemedi: çalışma dönemi okunamadı.");
        return res;
    }
    qx::DbStatus st;
    std::vector<qint64> ids;
    if (!fsbVoucherIds(cn, k, &ids, &st)) {
        res.error = fsbFail(st);
        return res;
    }
    const int total = int(ids.size());
    // Batches are cut between vouchers, never inside one, so a group cannot be split. With 1000
    // vouchers the batches hold 400, 400 and 200, and progress reports 400, 800 and 1000 of 1000.
    for (size_t from = 0; from < ids.size(); from += FsbBatch) {
        QVariantList part;
        for (size_t i = from; i < std::min(ids.size(), from + FsbBatch); ++i)
            part << ids[i];
        if (!fsbMergeBatch(cn, part, kind, &res, &st)) {
            res.error = fsbFail(st);
            return res;
        }
        if (progress)
            progress(int(std::min(ids.size(), from + FsbBatch)), total);
    }
    res.ok = true;
    return res;
}

}  // namespace

bool FisBirlestirKriter::calistirilabilir() const
{
    // The same test as the early return in fsbVoucherIds: when this is false, a run with a
    // readable period succeeds and merges nothing.
    return (ftMah || ftTah || ftTdy) && (kyMuh || kyEvrk || kyTrnsfr || kyXml);
}

QDate fisBirlestirTarih(const QVariant &date, const qx::DbConnectionPtr &cn)
{
    return MdlQuxorGenel::gdtTrhONAR_MinMax(date, true, cn);
}

namespace {

// A merge's work in one transaction: committed only when the work went
// through, else rolled back and reported with no counts.
FisBirlestirSonuc fsbInTransaction(const qx::DbConnectionPtr &cn,
                                   const std::function<FisBirlestirSonuc()> &work)
{
    FisBirlestirSonuc res;
    if (!cn) {
        res.error = QStringLiteral("Fiş içeriği birleştirilemedi: veritabanı açık değil.");
        return res;
    }
    ServiceDb::Transaction t(cn);
    if (!t.isActive()) {
        res.error = QStringLiteral("Fiş içeriği birleştirilemedi: işlem başlatılamadı.");
        return res;
    }
    res = work();
    // A failed commit turns a successful merge into a failure, so ok means that the changes were
    // stored.
    if (res.ok && !t.commit()) {
        res.ok = false;
        res.error = QStringLiteral("Fiş içeriği birleştirilemedi: kayıt tamamlanamadı.");
    }
    // The counts gathered before the failure describe rows that the rollback restores.
    if (!res.ok)
        res.gruplar = res.silinen = 0;
    return res;
}

}  // namespace

FisBirlestirSonuc FSB_Birlestir(const qx::DbConnectionPtr &cn, const FisBirlestirKriter &k, int kind,
                                const Progress &progress)
{
    QX_TRACE("MdlMuhasebe", "FSB_Birlestir");
    // Runs a single pass of the given kind without looking at the movements; only FsbStoklu moves
    // them to the merged lines.
    return fsbInTransaction(cn, [&] { return fsbRunPass(cn, fsbRepaired(k, cn), kind, progress, {}); });
}

FisBirlestirSonuc fisBirlestir(const qx::DbConnectionPtr &cn, const FisBirlestirKriter &k, const Progress &progress)
{
    QX_TRACE("MdlMuhasebe", "fisBirlestir");
    return fsbInTransaction(cn, [&] {
        FisBirlestirSonuc res;
        qx::DbStatus st;
        QVariant movements;
        // Counted inside the transaction that also does the merging. The answer decides whether
        // stock accounts need their own pass.
        if (!MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM STK_Hareket"), {}, &movements, &st)) {
            res.error = fsbFail(st);
            return res;
        }
        const FisBirlestirKriter card = fsbRepaired(k, cn);
        // With no movements nothing can lose its line, so one pass takes all lines, including
        // those whose account is not in the chart.
        if (movements.toLongLong() == 0)
            return fsbRunPass(cn, card, FsbTumu, progress, res);
        // The result is handed on, so the second pass adds to the first one's counts. If the first
        // fails the second is skipped, and a failure in either undoes both. Progress starts again
        // from the beginning for the second pass.
        res = fsbRunPass(cn, card, FsbStoksuz, progress, res);
        return res.ok ? fsbRunPass(cn, card, FsbStoklu, progress, res) : res;
    });
}

QString fisBirlestirRapor(const FisBirlestirSonuc &r)
{
    // With 5 deleted lines and 2 groups the text is "Toplam 5 Satır, 2 satırda birleştirildi." The
    // ok flag is not consulted here, so the caller has to check it before showing this text.
    if (r.gruplar > 0)
        return QStringLiteral("Toplam ") + QString::number(r.silinen) + QStringLiteral(" Satır, ") +
               QString::number(r.gruplar) + QStringLiteral(" satırda birleştirildi.");
    return QStringLiteral("Birleştirilecek kayıt bulunamadı.");
}

}  // namespace MdlMuhasebe
