/*
 * Builds the journal report as one flat table in a temporary database, where each row repeats its
 * voucher's header beside a line or a group total. Small lookups are loaded into hashes first,
 * then the vouchers are read page by page, joined with their lines in memory, sorted and inserted.
 * Merging, when asked for, happens before the group totals are formed. The work table is created
 * and filled in a single transaction, committed after the last page. The source connection is only
 * read.
 */
#include "muh/core/MdlMuhasebe_YevmiyeRapor.h"

#include "muh/core/MdlMuhasebe_Sirala.h"

#include "common/data/DbSchema.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <algorithm>
#include <map>
#include <vector>

namespace MdlMuhasebe {

namespace {

using mdlMainLibrary::gf_dbl_round;

// A voucher line as read. The fields stay QVariant so that a null in the source reaches the report
// table as null.
struct Line
{
    QVariant rowId, code, evrTur, evrTarih, evrNo, ack, ok[3];
    int ba = 0;
    double tutar = 0;
};

// A finished report row: values holds all columns in table order, and the other members are copies
// of the sort keys, so that sorting need not dig into the list.
struct Out
{
    qint64 yevNo = 0;
    QString code;
    QVariantList values;
    int ba = 0;
    qint64 rowId = 0;
};

qx::DbColumnInfo col(const char *name, const char *type, int size = 0)
{
    qx::DbColumnInfo c;
    // Names are decoded as UTF-8 because one of them, YD_HAdı, has a letter outside ASCII.
    c.name = QString::fromUtf8(name);
    c.logicalType = QString::fromLatin1(type);
    c.size = size;
    return c;
}

// The order here is a contract with the row lambda in MUH_ReportTemp, which appends values by
// position: 12 header values, then 14 line values, 26 in all. A column added or moved here must be
// added or moved there too.
const std::vector<qx::DbColumnInfo> &resultColumns()
{
    static const std::vector<qx::DbColumnInfo> cols = {
        col("YA_RowId", "LNG"),          col("YA_RefNo", "LNG"),        col("YA_YevNo", "LNG"),
        col("YA_Tarih", "DATE"),         col("YA_Ack", "TXT", 100),     col("YA_Borc", "DBL"),
        col("YA_Alacak", "DBL"),         col("YA_OKod1", "TXT", 25),    col("YA_OKod2", "TXT", 25),
        col("YA_OKod3", "TXT", 25),      col("YA_FisTip", "TXT", 50),   col("YA_KaynakProgram", "TXT", 100),
        col("YD_RowId", "LNG"),          col("YD_YevRowId", "LNG"),     col("YD_HKodu", "TXT", 25),
        col("YD_HAdı", "TXT", 100),      col("YD_EvrTur", "TXT", 100),  col("YD_Tarih", "DATE"),
        col("YD_EvrNo", "TXT", 255),     col("YD_Ack", "TXT", 100),     col("YD_BA", "INT"),
        col("YD_OKod1", "TXT", 25),      col("YD_OKod2", "TXT", 25),    col("YD_OKod3", "TXT", 25),
        col("YD_Tip", "INT"),            col("YD_Tutar", "DBL")};
    return cols;
}

// The groups a line falls under: its own code and every part before a "."
// (so 120.1 never takes 120.10.x), where the chart has a group account.
template<typename F>
void forEachGroup(const QString &code, const QHash<QString, std::pair<QString, bool>> &chart, F &&f)
{
    // The bool of a chart entry is true for a detail account, so only accounts known to the chart
    // as groups are passed on.
    const auto visit = [&](const QString &g) {
        const auto it = chart.constFind(g);
        if (it != chart.constEnd() && !it->second)
            f(g, it->first);
    };
    // For "120.01.005" this visits "120" and "120.01", and the call after the loop visits the full
    // code. A code without a dot gets only that last visit.
    for (qsizetype p = code.indexOf(u'.'); p > 0; p = code.indexOf(u'.', p + 1))
        visit(code.left(p));
    visit(code);
}

// Loads a two-column query, id then value, into the hash. A closed connection is reported as an
// error, so an empty hash after success means that the table had no rows.
bool lookup(int kind, const QString &sql, QHash<qint64, QVariant> *out, qx::DbStatus *st)
{
    const qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(kind);
    qx::DbRows r;
    if (!cn) {
        *st = qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı"));
        return false;
    }
    if (!MuhDb::rows(cn, sql, {}, &r, st))
        return false;
    for (const auto &row : r.rows)
        out->insert(row.value(0).toLongLong(), row.value(1));
    return true;
}

}  // namespace

// Returns 0 on success and a nonzero code on failure. extraCondition is appended as it is to the
// WHERE clause, so it must be empty or go on with its own AND. It may hold no "?" placeholder,
// because the page queries bind nothing but RowIDs. It must also refer only to YA, as the same
// text is used inside the subquery of the line query.
long MUH_ReportTemp(const qx::DbConnectionPtr &cn, const QString &table, const QString &extraCondition, bool merge,
                    QString *tmpPath, QString *orderTail, const std::function<void(int, int)> &progress,
                    qx::DbStatus *status)
{
    int step = 0;
    const auto advance = [&] {
        if (progress)
            progress(++step, 9);
    };
    qx::DbStatus st;
    // Every failure passes through here: it hands over the status, ends the progress display with
    // -1, and replaces a zero code with DbFailed so that a failure can't look like the 0 of
    // success.
    const auto failed = [&](const qx::DbStatus &e) -> long {
        if (status)
            *status = e;
        if (progress)
            progress(-1, 9);
        return e.code != 0 ? long(e.code) : long(qx::DbFailed);
    };
    if (progress)
        progress(0, 9);
    if (!cn || !cn->isOpen())
        return failed(qx::DbStatus::error(qx::DbNotOpen, QStringLiteral("Veritabanı bağlantısı kapalı")));

    // Only the keys of the order window's field set reach the ORDER BY.
    const QString tail = puYevmiyeIcerikSirala_str();
    // The caller gets a tail it can put after ORDER BY; without a chosen order it is the line's
    // RowID.
    if (orderTail)
        *orderTail = tail.isEmpty() ? QStringLiteral(" YD_RowId ") : u' ' + tail + u' ';
    advance();

    // The small lookups are read whole; the vouchers go through in pages of
    // headers by RowID, each page's lines read by the line index and its
    // rows written to the work table before the next page is read, so that
    // memory holds one page whatever the size of the year. The print orders
    // the table itself; a page is sorted only to keep the rows' order of one
    // pass.
    const QString where = QStringLiteral("WHERE ( YA.[Kontrol]=-1 ) ") + extraCondition;
    qx::DbRows chartRows;
    if (!MuhDb::rows(cn, QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Muavin Hesap] FROM [MUH_HesapPlani]"), {}, &chartRows, &st))
        return failed(st);
    QHash<qint64, QVariant> sources, types, docs;
    const qx::DbConnectionPtr defs = mdlQuxorDB::puCn_ado(3);
    // The printed name of a document type where the definitions keep one.
    const QString docName = defs && mdlDatabaseAdo::DBFieldExists(defs, QStringLiteral("GNL_EvrakTur"), QStringLiteral("Matbu Defter"))
        ? QStringLiteral("[Matbu Defter]")
        : QStringLiteral("[Adı]");
    if (!lookup(2, QStringLiteral("SELECT [RowID], [Adı] FROM [MUH_XX_KaynakModul]"), &sources, &st) ||
        !lookup(3, QStringLiteral("SELECT [RowID], [Adı] FROM [MUH_FisTipi]"), &types, &st) ||
        !lookup(3, QStringLiteral("SELECT [Ref], %1 FROM [GNL_EvrakTur]").arg(docName), &docs, &st))
        return failed(st);
    advance();

    // Account code to its name and a flag that is true for a detail account; forEachGroup and the
    // line rows both read it.
    QHash<QString, std::pair<QString, bool>> chart;
    for (const auto &c : chartRows.rows)
        chart.insert(c.value(0).toString(), {c.value(1).toString(), c.value(2).toInt() != 0});
    chartRows.clear();
    advance();

    QString path;
    qx::DbConnectionPtr work = mdlDatabaseAdo::DBTempCreate(path);
    // Handed over before the work database is filled, so a set path alone doesn't mean success;
    // the return value decides.
    if (tmpPath)
        *tmpPath = path;
    if (!work)
        return failed(mdlDatabaseAdo::DBLastStatus());
    advance();
    QStringList names;
    for (const auto &c : resultColumns())
        names << c.name;
    // For failures once the work database is open: undoes an open transaction and closes the
    // connection before reporting.
    const auto abandon = [&](const qx::DbStatus &e) -> long {
        if (work->depth() > 0)
            work->rollback();
        work->close();
        return failed(e);
    };
    if (!work->begin(&st) || !qx::createTable(work, table, resultColumns(), &st))
        return abandon(st);
    advance();

    constexpr int kPage = 2000;  // vouchers a page
    const QString headSql = QStringLiteral("SELECT TOP %1 YA.[RowID], YA.[Referans No], YA.[Yevmiye No], YA.[Tarih], YA.[Açıklama], "
                                           "YA.[Borç], YA.[Alacak], YA.[Özel Kod 1], YA.[Özel Kod 2], YA.[Özel Kod 3], YA.[Fiş Tipi], "
                                           "YA.[Kaynak Program] FROM [MUH_YevmiyeAna] AS YA ")
                                .arg(kPage) +
        where;
    // Paging goes by the last RowID seen and not by a row offset, so every page starts directly at
    // its first voucher. The ORDER BY is essential: without it the last row of a page would not be
    // its highest id, and vouchers could be skipped or repeated.
    const QString firstPage = headSql + QStringLiteral(" ORDER BY YA.[RowID]");
    const QString nextPage = headSql + QStringLiteral(" AND ( YA.[RowID] > ? ) ORDER BY YA.[RowID]");
    // The voucher condition is repeated inside the subquery because the id range of a page may
    // also span vouchers that the filter left out.
    const QString lineSql = QStringLiteral("SELECT YD.[RowID], YD.[YevmiyeRowID], YD.[Hesap Kodu], YD.[Evrak Türü], YD.[Evrak Tarihi], "
                                           "YD.[Evrak No], YD.[Açıklama], YD.[BA], YD.[Tutar], YD.[Özel Kod 1], YD.[Özel Kod 2], "
                                           "YD.[Özel Kod 3] FROM [MUH_YevmiyeDetay] AS YD WHERE ( YD.[YevmiyeRowID] IN ( SELECT YA.[RowID] "
                                           "FROM [MUH_YevmiyeAna] AS YA ") +
        where + QStringLiteral(" AND ( YA.[RowID] BETWEEN ? AND ? ) ) ) ORDER BY YD.[YevmiyeRowID], YD.[RowID]");
    qx::DbRows heads, lines;
    QHash<qint64, std::vector<Line>> byVoucher;
    std::vector<Out> out;
    QVariant after;  // the last RowID read; none before the first page
    for (;;) {
        heads.clear();
        if (!(after.isValid() ? MuhDb::rows(cn, nextPage, {after}, &heads, &st) : MuhDb::rows(cn, firstPage, {}, &heads, &st)))
            return abandon(st);
        if (heads.rows.empty())
            break;
        // The heads are in RowID order, so the first and last row bound the page's id range.
        const QVariant firstId = heads.rows.front().value(0), lastId = heads.rows.back().value(0);
        after = lastId;
        lines.clear();
        if (!MuhDb::rows(cn, lineSql, {firstId, lastId}, &lines, &st))
            return abandon(st);

        // The lines of each voucher of the page, merged per account and side when asked.
        byVoucher.clear();
        for (const auto &r : lines.rows) {
            Line l;
            l.rowId = r.value(0);
            l.code = r.value(2);
            const auto doc = docs.constFind(r.value(3).toLongLong());
            // The null test matters because a null converts to 0 and could otherwise match a
            // definition with the number 0.
            l.evrTur = doc != docs.constEnd() && !r.value(3).isNull() ? *doc : QVariant();
            l.evrTarih = r.value(4);
            l.evrNo = r.value(5);
            l.ack = r.value(6);
            l.ba = r.value(7).toInt();
            l.tutar = r.value(8).toDouble();
            for (int i = 0; i < 3; ++i)
                l.ok[i] = r.value(9 + i);
            byVoucher[r.value(1).toLongLong()].push_back(std::move(l));
        }
        lines.clear();
        if (merge) {
            for (auto &v : byVoucher) {
                std::vector<Line> merged;
                // Position in merged of the row for each account and side, so rows keep the order
                // in which their account and side first appear in the voucher.
                QHash<std::pair<QString, int>, size_t> at;
                for (const Line &l : v) {
                    const auto key = std::make_pair(l.code.toString(), l.ba);
                    const auto it = at.constFind(key);
                    if (it != at.constEnd()) {
                        // Added as whole kuruş, so repeated additions gather no floating-point
                        // error: 0.10 and 0.20 become 10 + 20 = 30 kuruş, then 0.30.
                        merged[*it].tutar = qx::fromKurus(qx::kurus(merged[*it].tutar) + qx::kurus(l.tutar));
                        continue;
                    }
                    Line m;
                    // A merged row stands for several lines, so it has no line id, document,
                    // description or special codes of its own. A single unmatched line is blanked
                    // in the same way.
                    m.rowId = 0;
                    m.code = l.code;
                    m.evrTur = QString();
                    m.evrTarih = 0;
                    m.evrNo = QString();
                    m.ack = QString();
                    for (auto &o : m.ok)
                        o = QString();
                    m.ba = l.ba;
                    m.tutar = l.tutar;
                    at.insert(key, merged.size());
                    merged.push_back(std::move(m));
                }
                for (Line &m : merged)
                    m.tutar = gf_dbl_round(m.tutar, 2);
                v = std::move(merged);
            }
        }

        out.clear();
        for (const auto &h : heads.rows) {
            const qint64 id = h.value(0).toLongLong();
            const auto type = types.constFind(h.value(10).toLongLong());
            const auto source = sources.constFind(h.value(11).toLongLong());
            // A voucher prints only when both its type and its source module are found. The null
            // tests keep a missing value from matching an entry with id 0.
            if (type == types.constEnd() || source == sources.constEnd() || h.value(10).isNull() || h.value(11).isNull())
                continue;
            const QVariantList head = {h.value(0), h.value(1), h.value(2), h.value(3), h.value(4), h.value(5), h.value(6),
                                       h.value(7), h.value(8), h.value(9), *type, *source};
            // Appends one report row behind the shared header values. The order of the values must
            // match resultColumns exactly.
            const auto row = [&](const QVariant &lineId, const QString &code, const QString &name, const QVariant &evrTur,
                                 const QVariant &tarih, const QVariant &evrNo, const QVariant &ack, int ba, const QVariant *ok,
                                 int kind, double amount) {
                Out o;
                o.yevNo = h.value(2).toLongLong();
                o.code = code;
                o.ba = ba;
                o.rowId = lineId.toLongLong();
                o.values = head;
                // The given kind holds only for codes with a dot; a code without one, such as
                // "120", is marked YevAnaHesap even when it comes from a voucher line.
                o.values << lineId << id << code << name << evrTur << tarih << evrNo << ack << ba << ok[0] << ok[1] << ok[2]
                         << (code.contains(u'.') ? kind : int(YevAnaHesap)) << amount;
                out.push_back(std::move(o));
            };
            const auto vl = byVoucher.constFind(id);
            // A voucher without lines gives no row at all, not even one with its header.
            if (vl == byVoucher.constEnd())
                continue;
            // Group totals per (group, side), in the order the groups first appear.
            std::map<std::pair<QString, int>, std::pair<QString, qint64>> groups;  // kuruş
            for (const Line &l : *vl) {
                const QString code = l.code.toString();
                const auto acc = chart.constFind(code);
                // The line itself prints only when its account is in the chart, which supplies the
                // name, and its amount is positive.
                if (acc != chart.constEnd() && l.tutar > 0)
                    row(l.rowId, code, acc->first, l.evrTur, l.evrTarih, l.evrNo, l.ack, l.ba, l.ok, YevSatir, l.tutar);
                forEachGroup(code, chart, [&](const QString &g, const QString &name) {
                    // A new entry starts at zero. Debit and credit of the same group are separate
                    // entries, so a voucher can print a group twice, once for each side.
                    auto &s = groups[{g, l.ba}];
                    s.first = name;
                    s.second += qx::kurus(l.tutar);
                });
            }
            static const QVariant none[3] = {QString(), QString(), QString()};
            // Group rows carry line id 0 and empty line fields; their sum turns from kuruş back
            // into an amount only here.
            for (const auto &[key, g] : groups)
                row(0, key.first, g.first, QString(), 0, QString(), QString(), key.second, none,
                    key.first.contains(u'.') ? YevGrupHesap : YevAnaHesap, qx::fromKurus(g.second));
        }
        // Within a journal number the rows go by side, then by code as text, so a group comes
        // right before what lies under it: "120", "120.01", "120.01.005". The line id decides
        // between lines of the same account.
        std::stable_sort(out.begin(), out.end(), [](const Out &a, const Out &b) {
            if (a.yevNo != b.yevNo)
                return a.yevNo < b.yevNo;
            if (a.ba != b.ba)
                return a.ba < b.ba;
            if (a.code != b.code)
                return a.code < b.code;
            return a.rowId < b.rowId;
        });
        // The callback returns references into out, so the rows are handed over without first
        // building a second list; out must not change during the call.
        if (!MuhDb::insertRows(work, table, names, out.size(), [&out](size_t i) -> const QVariantList & { return out[i].values; },
                               &st))
            return abandon(st);
        // A page that isn't full is the last one. With exactly 4000 vouchers both pages are full,
        // and a third read comes back empty and ends the loop above.
        if (heads.rows.size() < size_t(kPage))
            break;
    }
    advance();
    // Until this succeeds the table and its rows are only pending; a failed commit goes the same
    // way as a failed insert.
    if (!work->commit(&st))
        return abandon(st);
    work->close();
    advance();
    advance();
    advance();
    if (progress)
        progress(-1, 9);
    return 0;
}

}  // namespace MdlMuhasebe
