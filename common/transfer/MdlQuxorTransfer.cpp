/*
 * Writes movements and stock cards not yet marked as transferred into one text of four sections,
 * and stages such a text in a ledger's TRF tables. The sending half notes the ids and codes it
 * wrote; gTransfer_Qux_SendOK later marks those that the receiver's Kabul also contains. The
 * receiving half works in one transaction and one QtRun, which hands out row ids, caches lookups
 * and batches inserts, so a text is stored whole or not at all. The serial number must be set
 * before receiving, because staged rows and account codes are filed under it.
 */
#include "common/transfer/MdlQuxorTransfer.h"

#include "common/data/RecordSet.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace MdlQuxorTransfer {

namespace {

// What outlives a single call. movements and stockCodes grow with each text built and are emptied
// by gTransfer_Qux_Reset, so without a reset the entries of an earlier text are still there when
// gTransfer_Qux_SendOK runs.
struct QtState {
    QString serial;
    QList<qint64> movements;
    QStringList stockCodes;
};

// Built on first use, so it does not depend on the order in which static objects of other units
// are set up.
QtState &qtState()
{
    static QtState s;
    return s;
}

const QString kQtNotSent = QStringLiteral("( [QUXOR Aktarıldı] = False OR [QUXOR Aktarıldı] IS NULL )");

QString qtText(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }
double qtDbl(const QVariant &v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; }

// Numbers travel with "." whatever the user's locale, without group marks.
QString qtNum(double v)
{
    // Negative zero equals 0 as well and would otherwise be written as -0.
    if (v == 0)
        return QStringLiteral("0");
    // Fifteen significant digits drop binary noise, so 0.1 + 0.2 travels as 0.3. Very large values
    // come out in exponent form, but qtAmount refuses anything from 1e12 on.
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

QString qtNum(const QVariant &v) { return qtNum(qtDbl(v)); }

// Cuts off the time of day: 45292.75 travels as 45292. A missing date becomes 0, which qtDayOk
// refuses on the receiving side.
QString qtDay(const QVariant &v) { return QString::number(qint64(std::floor(qtDbl(v)))); }

QString qtTitle(const QVariant &name, const QVariant &surname)
{
    // With both parts missing the title is empty. With one missing, the trimming below removes the
    // joining blank.
    if ((!name.isValid() || name.isNull()) && (!surname.isValid() || surname.isNull()))
        return QString();
    return (qtText(name) + QLatin1Char(' ') + qtText(surname)).trimmed();
}

// Keeps an id once, even when several texts are built before a reset.
void qtSent(qint64 rowId)
{
    QtState &s = qtState();
    if (!s.movements.contains(rowId))
        s.movements.append(rowId);
}

ServiceDb::Rows qtRows(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &p = {})
{
    return ServiceDb::query(cn, sql, p);
}

// The escaped characters: the separators and the escape mark itself.
const QString kQtEscaped = QStringLiteral("%øæ¤®©¡");

}  // namespace

QString gTransfer_Escape(const QString &field)
{
    // An escaped character becomes % and its two-digit upper-case hex code, so "50%" travels as
    // "50%25" and a separator inside a name cannot split a record. Two digits are enough because
    // the characters in kQtEscaped lie below U+0100; a character above that would get a longer
    // code, which gTransfer_Unescape does not read.
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        if (kQtEscaped.contains(c))
            out += QLatin1Char('%') + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString gTransfer_Unescape(const QString &field)
{
    if (!field.contains(QLatin1Char('%')))
        return field;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Two characters must follow the mark, so a % at the very end stays as it is. A code is
        // turned back if it names an escaped character: %25 becomes %, while %41 remains %41
        // because A is not escaped by the sender.
        if (field[i] == QLatin1Char('%') && i + 2 < field.size()) {
            bool ok = false;
            const ushort code = field.mid(i + 1, 2).toUShort(&ok, 16);
            if (ok && kQtEscaped.contains(QChar(code))) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

QStringList xxSplit(const QString &text, const QString &separator, int limit, int compare)
{
    // An empty separator means a blank, and compare 1 ignores case.
    const QString sep = separator.isEmpty() ? QStringLiteral(" ") : separator;
    const Qt::CaseSensitivity cs = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QStringList out = (text + sep).split(sep, Qt::KeepEmptyParts, cs);
    // The appended separator gives the final empty piece.
    if (limit > 0 && out.size() > limit) {
        // The first limit - 1 pieces stay and the rest is joined again, with the appended
        // separator: "a;b;c" with limit 2 gives "a" and "b;c;".
        const QStringList head = out.mid(0, limit - 1);
        QStringList rest = out.mid(limit - 1);
        out = head;
        out << rest.join(sep);
    }
    return out;
}

// Finds the group with exactly this rate or appends a new one, and returns its index. A new group
// does not carry the rate yet: the caller must set it, or the next line with the same rate would
// not find the group.
int KdvGrupBul(QList<KdvGrup> &groups, double rate)
{
    for (int i = 0; i < groups.size(); ++i)
        if (groups[i].rate == rate)
            return i;
    groups.append(KdvGrup{});
    return int(groups.size()) - 1;
}

// --- sender ----------------------------------------------------------------------

void gTransfer_SetSeriNo(const QString &serialNumber) { qtState().serial = serialNumber; }
QString gTransfer_SeriNo() { return qtState().serial; }

// Empties the notes of what was sent; the serial number stays.
void gTransfer_Qux_Reset()
{
    qtState().movements.clear();
    qtState().stockCodes.clear();
}

QList<qint64> gTransfer_SentMovements() { return qtState().movements; }
QStringList gTransfer_SentStockCodes() { return qtState().stockCodes; }

// Builds the first section for DefterMuhasebe. A movement starts with kHareket and eight fields,
// then come kKalemBas and its lines of five fields, each closed by kKalem. kKalemBas is written
// even without lines, because Transfer_Quxor_Yeni_Hallet_Muh refuses a record that does not split
// into two parts there.
QString TransferText_Qux_Yeni_Muh(const ServiceDb::Connection &cn)
{
    QX_TRACE("MdlQuxorTransfer", "TransferText_Qux_Yeni_Muh");
    const auto head = qtRows(cn, QStringLiteral("SELECT HA.RowId, HA.Tarih, HA.[Evrak No], C.[Adı], C.[Soyadı], HA.BA, HA.Tutar, "
                                                "HA.Kdv, C.Kodu, HA.Tipi FROM Hareket_Ana AS HA INNER JOIN Cari AS C ON "
                                                "HA.[Cari Kodu] = C.Kodu WHERE HA.[Kayıt Durum] = 1 AND "
                                                "( HA.[QUXOR Aktarıldı] = False OR HA.[QUXOR Aktarıldı] IS NULL ) "
                                                "ORDER BY HA.BA, HA.RowId"));
    if (!head.ok)
        return QString();
    QString out;
    for (const QVariantList &r : head.rows) {
        const qint64 id = r.value(0).toLongLong();
        // The reader goes by position, f[0] to f[7]: id, day, document number, title, BA, total,
        // party code, type. The total is amount plus VAT rounded to two places, so 100 and 18
        // travel as 118.
        QStringList f{QString::number(id), qtDay(r.value(1)), gTransfer_Escape(qtText(r.value(2))),
                      gTransfer_Escape(qtTitle(r.value(3), r.value(4))), QString::number(r.value(5).toInt()),
                      qtNum(mdlMainLibrary::gf_dbl_round(qtDbl(r.value(6)) + qtDbl(r.value(7)), 2)),
                      gTransfer_Escape(qtText(r.value(8))), QString::number(r.value(9).toInt())};
        out += kHareket + f.join(kAlan) + kKalemBas;
        const auto items = qtRows(cn, QStringLiteral("SELECT D.[Stok Kodu], S.Tipi, D.Miktar, D.[Birim Fiyat], D.Kdv FROM "
                                                     "Hareket_Detay AS D INNER JOIN Stok AS S ON D.[Stok Kodu] = S.Kodu "
                                                     "WHERE D.FaturaId = ?"),
                                  {id});
        for (const QVariantList &d : items.rows)
            out += QStringList{gTransfer_Escape(qtText(d.value(0))), QString::number(d.value(1).toInt()), qtNum(d.value(2)),
                               qtNum(d.value(3)), qtNum(d.value(4))}
                       .join(kAlan)
                + kKalem;
        qtSent(id);
    }
    return out;
}

// Builds the first section for DefterIsletme. The lines of a movement are summed by VAT rate,
// goods (S.Tipi 1) apart from the rest, and group i of both lists shares one record. With three
// goods groups and two service groups up to three records leave under the same id, the last one
// with zeros for the services.
QString TransferText_Qux_Yeni_Isl(const ServiceDb::Connection &cn)
{
    QX_TRACE("MdlQuxorTransfer", "TransferText_Qux_Yeni_Isl");
    const auto head = qtRows(cn, QStringLiteral("SELECT HA.RowId, HA.Tarih, HA.[Evrak No], C.[Adı], C.[Soyadı], HA.BA, "
                                                "HA.[Kredi Kartı] FROM Hareket_Ana AS HA INNER JOIN Cari AS C ON "
                                                "HA.[Cari Kodu] = C.Kodu WHERE HA.[Kayıt Durum] = 1 AND HA.Tipi = 2 AND "
                                                "( HA.[QUXOR Aktarıldı] = False OR HA.[QUXOR Aktarıldı] IS NULL ) "
                                                "ORDER BY HA.BA, HA.RowId"));
    if (!head.ok)
        return QString();
    // Records with BA 0 go to the first side and others to the second. kTaraf stands between them
    // even when both are empty, since the receiver insists on exactly two groups.
    QStringList sides[2];
    for (const QVariantList &r : head.rows) {
        const qint64 id = r.value(0).toLongLong();
        // Both lists start with a default group, so index 0 exists even for a movement without
        // lines.
        QList<KdvGrup> goods{KdvGrup{}}, services{KdvGrup{}};
        const auto lines = qtRows(cn, QStringLiteral("SELECT D.[Stok Kodu], S.Tipi, D.Miktar, D.[Birim Fiyat], D.[İndirim], "
                                                     "D.[Kdv Oran], D.Kdv FROM Hareket_Detay AS D INNER JOIN Stok AS S ON "
                                                     "D.[Stok Kodu] = S.Kodu WHERE D.FaturaId = ?"),
                                  {id});
        for (const QVariantList &d : lines.rows) {
            QList<KdvGrup> &list = d.value(1).toInt() == 1 ? goods : services;
            const double rate = qtDbl(d.value(5));
            const int g = KdvGrupBul(list, rate);
            // KdvGrupBul may just have appended a group without a rate, so it is set here each
            // time.
            list[g].rate = rate;
            // Net of the line discount: 2 pieces at 50 with a discount of 10 add 90.
            list[g].amount += qtDbl(d.value(2)) * qtDbl(d.value(3)) - qtDbl(d.value(4));
            list[g].vat += qtDbl(d.value(6));
            if (d.value(1).toInt() == 1)
                list[g].items << QStringList{gTransfer_Escape(qtText(d.value(0))), qtNum(d.value(2)), qtNum(d.value(3))}.join(kAlan);
        }
        // A list that has no group i is filled up with three zeros. The record thus keeps its
        // eleven fields, five for the head and three for each group, which the receiver counts.
        const auto group = [](const QList<KdvGrup> &l, int i) {
            if (i >= l.size() || !(l[i].amount > 0))
                return QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
            return QStringList{qtNum(l[i].amount), qtNum(l[i].rate), qtNum(l[i].vat)};
        };
        const int last = int(std::max(goods.size(), services.size())) - 1;
        for (int i = 0; i <= last; ++i) {
            // Index 0 holds the default groups; if no line put an amount into either of them,
            // there is nothing to send for it.
            if (i == 0 && !(goods[0].amount > 0) && !(services[0].amount > 0))
                continue;
            QStringList f{QString::number(id), qtDay(r.value(1)), gTransfer_Escape(qtText(r.value(2))),
                          gTransfer_Escape(qtTitle(r.value(3), r.value(4))),
                          mdlMainLibrary::gf_bln_toBoolean(r.value(6)) ? QStringLiteral("1") : QStringLiteral("0")};
            f << group(services, i) << group(goods, i);
            QString rec = f.join(kAlan);
            // Item lines exist for goods alone, so a record of services ends without kKalemBas and
            // the reader accepts a missing second part.
            if (i < goods.size() && !goods[i].items.isEmpty())
                rec += kKalemBas + goods[i].items.join(kKalem);
            sides[r.value(5).toInt() == 0 ? 0 : 1] << rec;
        }
        // Noted once for the movement, however many records it was divided into.
        qtSent(id);
    }
    return sides[0].join(kHareket) + kTaraf + sides[1].join(kHareket);
}

// Builds the section of changed (state 2) or deleted (state 3) movements. When ledgerKind is 2 the
// test "? = 2" holds for all rows and the type filter drops out; otherwise movements of Tipi 2 are
// taken alone.
QString TransferText_Qux_SilDeg(const ServiceDb::Connection &cn, int state, int ledgerKind)
{
    QX_TRACE("MdlQuxorTransfer", "TransferText_Qux_SilDeg");
    const auto rs = qtRows(cn, QStringLiteral("SELECT HA.RowId, HA.BA, HA.Tarih, HA.[Evrak No], C.[Adı], C.[Soyadı], HA.Tutar, "
                                              "HA.Kdv FROM Hareket_Ana AS HA INNER JOIN Cari AS C ON HA.[Cari Kodu] = C.Kodu "
                                              "WHERE HA.[Kayıt Durum] = ? AND ( HA.Tipi = 2 OR ? = 2 ) AND "
                                              "( HA.[QUXOR Aktarıldı] = False OR HA.[QUXOR Aktarıldı] IS NULL ) "
                                              "ORDER BY HA.BA, HA.RowId"),
                           {state, ledgerKind});
    if (!rs.ok)
        return QString();
    QStringList recs;
    for (const QVariantList &r : rs.rows) {
        const qint64 id = r.value(0).toLongLong();
        // Both forms end up with the seven fields that Transfer_Quxor_GuncelSil_Hallet demands:
        // these five, then either the total and the state or the amount and the VAT.
        QStringList f{QString::number(id), QString::number(r.value(1).toInt()), qtDay(r.value(2)),
                      gTransfer_Escape(qtText(r.value(3))), gTransfer_Escape(qtTitle(r.value(4), r.value(5)))};
        if (ledgerKind == DefterMuhasebe)
            // The amount the record now holds, as the new-record form sends it.
            f << qtNum(mdlMainLibrary::gf_dbl_round(qtDbl(r.value(6)) + qtDbl(r.value(7)), 2)) << QString::number(state);
        else
            f << qtNum(r.value(6)) << qtNum(r.value(7));
        recs << f.join(kAlan);
        qtSent(id);
    }
    return recs.join(kKalem);
}

// Builds the section of stock cards, six fields a card, joined by kKalem without one at the end.
QString TransferText_Qux_StokKart(const ServiceDb::Connection &cn)
{
    QX_TRACE("MdlQuxorTransfer", "TransferText_Qux_StokKart");
    const auto rs = qtRows(cn, QStringLiteral("SELECT Kodu, [Adı], Birim, [Kdv Oranı], [Alış Fiyatı], [Satış Fiyatı] FROM Stok "
                                              "WHERE ") + kQtNotSent + QStringLiteral(" ORDER BY Kodu"));
    if (!rs.ok)
        return QString();
    QStringList recs;
    for (const QVariantList &r : rs.rows) {
        const QString code = qtText(r.value(0));
        recs << QStringList{gTransfer_Escape(code), gTransfer_Escape(qtText(r.value(1))), gTransfer_Escape(qtText(r.value(2))),
                            qtNum(r.value(3)), qtNum(r.value(4)), qtNum(r.value(5))}
                    .join(kAlan);
        // Noted as it stands in the database, not escaped, because the receiver unescapes a code
        // before it reports it as accepted.
        if (!qtState().stockCodes.contains(code))
            qtState().stockCodes << code;
    }
    return recs.join(kKalem);
}

QString gTransfer_Qux_Text(const QString &kestranePath, int ledgerKind, bool *ok)
{
    QX_TRACE("MdlQuxorTransfer", "gTransfer_Qux_Text");
    // Set to false first, so an early return is told apart from a text that merely has no records.
    // Even that text is not empty, as it still holds the section marks.
    if (ok)
        *ok = false;
    QString err;
    bool opened = false;
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef(kestranePath), &opened, &err);
    // The count itself is not used; the query shows whether the movement table can be read before
    // any section is built.
    if (!cn || !ServiceDb::query(cn, QStringLiteral("SELECT COUNT(*) FROM Hareket_Ana")).ok)
        return QString();
    QString s1;
    if (ledgerKind == DefterMuhasebe)
        s1 = TransferText_Qux_Yeni_Muh(cn);
    else if (ledgerKind == DefterIsletme)
        s1 = TransferText_Qux_Yeni_Isl(cn);
    // The sections have fixed places: new, changed, deleted, stock cards. The receiver finds them
    // by index, so an empty one must keep its place.
    const QString s2 = TransferText_Qux_SilDeg(cn, 2, ledgerKind);
    const QString s3 = TransferText_Qux_SilDeg(cn, 3, ledgerKind);
    const QString s4 = TransferText_Qux_StokKart(cn);
    // Closes a connection that was opened here; one that was already open stays open for its
    // owner.
    if (opened)
        cn->close();
    if (ok)
        *ok = true;
    return QStringList{s1, s2, s3, s4}.join(kBolum);
}

// Marks as transferred what this side sent and the receiver accepted. An id that is in one of the
// two sets alone is not marked and therefore goes into the next text again.
bool gTransfer_Qux_SendOK(const QString &kestranePath, const Kabul &accepted)
{
    QX_TRACE("MdlQuxorTransfer", "gTransfer_Qux_SendOK");
    QString err;
    bool opened = false;
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef(kestranePath), &opened, &err);
    if (!cn)
        return false;
    bool good = true;
    {
        // The inner block ends the transaction object before the connection is closed below.
        ServiceDb::Transaction tx(cn);
        good = tx.isActive();
        QList<qint64> ids = qtState().movements;
        // Sorts a copy, so the rows are updated in ascending order and the noted list keeps its
        // own. After the first failed update the && chain skips the remaining ones and the commit.
        std::sort(ids.begin(), ids.end());
        for (const qint64 id : ids)
            if (accepted.movements.contains(id))
                good = good && ServiceDb::exec(cn, QStringLiteral("UPDATE Hareket_Ana SET [QUXOR Aktarıldı] = True WHERE RowId = ?"), {id});
        QStringList codes = qtState().stockCodes;
        std::sort(codes.begin(), codes.end());
        for (const QString &c : codes)
            if (accepted.stockCodes.contains(c))
                good = good && ServiceDb::exec(cn, QStringLiteral("UPDATE Stok SET [QUXOR Aktarıldı] = True WHERE Kodu = ?"), {c});
        good = good && tx.commit();
    }
    if (opened)
        cn->close();
    return good;
}

// --- receiver --------------------------------------------------------------------

namespace {

// The receiving run: the connection, the first free RowIds of the two
// staging tables kept in memory, today and the credit-card column's kind.
struct QtRun {
    // The run serves this connection alone: the id, staging and map helpers compare theirs with it
    // and go directly to the database when it differs.
    ServiceDb::Connection cn;
    // The ids the tables held when the run began, sorted; `next` is the
    // first of them not yet passed.
    std::vector<qint64> used[2];
    size_t next[2] = {0, 0};
    // Below it every id is taken: ids are only added during a run, so the
    // search for the next free one goes on from there, never from 1 again.
    qint64 freeFrom[2] = {1, 1};
    bool loaded[2] = {false, false};
    bool failed = false;
    QString error;               // the first failure, naming its record
    int creditCardNumeric = -1;  // -1 not looked at yet
    // Staged rows not yet written, by statement: they go in batches of one
    // prepared statement (on PostgreSQL a few hundred a round trip), each
    // with the record it stages, so that a refused row still names it.
    struct Pending {
        // The statement in the engine's own dialect, rewritten once. rows, order and records run
        // in parallel: the same index in all three means the same row.
        QString engineSql;
        QList<QVariantList> rows;
        QList<qint64> order;
        QStringList records;
        QString why;
    };
    QHash<QString, Pending> pending;
    // Both counters run across all statements: staged numbers the rows in the order they came, and
    // pendingRows decides when a batch is written.
    qint64 staged = 0;
    qsizetype pendingRows = 0;
    // The code maps as this run has read or written them; a run is their
    // only writer while it holds its transaction.
    QHash<QString, bool> mapHas;
    // Looked-up accounts by qtKey, empty results included; qtAddMap clears them when a map row may
    // have been added.
    QHash<QString, QString> accounts;
};

// Points to the run on the stack of TrnsfrKestraneToQxr and is null outside it. There is one
// pointer for the whole process, so two receiving runs must not overlap.
QtRun *&qtRun()
{
    static QtRun *run = nullptr;
    return run;
}

const char *const kQtTables[2] = {"TRF_Hareket_Ana", "TRF_Hareket_Detay"};

// Reads a table's ids once in a run. Rows staged later are not added to the list, because freeFrom
// already lies above the ids handed out.
bool qtLoadIds(QtRun &run, int kind)
{
    if (run.loaded[kind])
        return true;
    const auto rs = ServiceDb::query(run.cn, QStringLiteral("SELECT RowId FROM ") + QString::fromLatin1(kQtTables[kind]));
    if (!rs.ok)
        return false;
    std::vector<qint64> &ids = run.used[kind];
    ids.reserve(size_t(rs.rows.size()));
    for (const QVariantList &r : rs.rows)
        ids.push_back(r.value(0).toLongLong());
    std::sort(ids.begin(), ids.end());
    run.loaded[kind] = true;
    return true;
}

// The lowest id from `from` on that is not among the sorted `used`, whose
// ids below `used[at]` are all below `from`; `at` moves past the ids passed.
// Ids taken during a run are never below the next `from`, so they need no set.
qint64 qtFreeId(const std::vector<qint64> &used, size_t &at, qint64 from = 1)
{
    // With ids 1, 2 and 4 in the table the first call returns 3. The next one starts from 4,
    // passes the taken 4 and returns 5. The list must be sorted and free of duplicates, since the
    // walk advances one entry for each id.
    qint64 next = std::max<qint64>(from, 1);
    while (at < used.size() && used[at] < next)
        ++at;
    while (at < used.size() && used[at] == next) {
        ++next;
        ++at;
    }
    return next;
}

qint64 qtNewId(const ServiceDb::Connection &cn, int kind)
{
    QtRun *run = qtRun();
    // Without a run on this connection the table is read anew for each id, which is right when
    // rows are written at once. In a run it would give the same id again, as staged rows are not
    // in the table yet.
    if (!run || run->cn != cn) {
        const qint64 id = prNewRowId_lng(kind, cn);
        return id;
    }
    if (!qtLoadIds(*run, kind))
        return -1;
    // Moving freeFrom past the id reserves it, though its row may still wait in memory.
    const qint64 id = qtFreeId(run->used[kind], run->next[kind], run->freeFrom[kind]);
    run->freeFrom[kind] = id + 1;
    return id;
}

// The rows written in one batch at most, so that memory stays bounded.
constexpr qsizetype kQtBatchRows = 4000;

// The key of a lookup in a run's caches: its statement and its values.
QString qtKey(const QString &sql, const QVariantList &p)
{
    // The control character between the values keeps ("ab", "c") and ("a", "bc") from sharing a
    // key.
    QString k = sql;
    for (const QVariant &v : p)
        k += QChar(0x1f) + v.toString();
    return k;
}

// Writes the run's pending rows. A row that fails fails the run, and of the
// rows that failed the one staged first names its record.
bool qtFlush(QtRun &run)
{
    // With nothing to write the result still reports an earlier failure of the run.
    if (run.pendingRows == 0)
        return !run.failed;
    qint64 firstOrder = -1;
    QString firstError;
    // A hash has no useful order, so the first failing statement met here need not hold the
    // earliest row. If row 7 fails in one statement and row 3 in another, the comparison of order
    // below picks the record of row 3.
    for (auto it = run.pending.begin(); it != run.pending.end(); ++it) {
        QtRun::Pending &p = it.value();
        if (p.rows.isEmpty())
            continue;
        qx::DbStatus st;
        int failedRow = -1;
        bool ok = true;
        if (run.cn->engine() == qx::DbEngine::Sqlite) {
            // The file's own handle, the statement prepared once.
            for (qsizetype r = 0; ok && r < p.rows.size(); ++r)
                if (!(ok = run.cn->execSqliteWrite(p.engineSql, p.rows[r], nullptr, &st)))
                    failedRow = int(r);
        } else {
            ok = run.cn->execEngineMany(p.engineSql, p.rows, &st, &failedRow);
        }
        if (!ok) {
            // When the engine names no row, or one out of range, the first row of the batch stands
            // for the failure.
            const qsizetype i = failedRow >= 0 && failedRow < p.rows.size() ? failedRow : 0;
            if (firstOrder < 0 || p.order[i] < firstOrder) {
                firstOrder = p.order[i];
                firstError = QStringLiteral("%1: %2").arg(p.records[i], p.why);
            }
        }
        // The entry stays with its rewritten statement and reason; its rows are dropped whether
        // they were written or not, so a later flush does not write them twice.
        p.rows.clear();
        p.order.clear();
        p.records.clear();
    }
    run.pendingRows = 0;
    if (firstOrder >= 0) {
        run.failed = true;
        // An error already noted is kept, so the message names the first failure.
        if (run.error.isEmpty())
            run.error = firstError;
    }
    return !run.failed;
}

// Writes a staged row: in a run it waits for its batch, otherwise it goes at once.
bool qtStage(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &p, const QString &record,
             const QString &why)
{
    // In a run, true means that the row was taken up, not that it is in the table. A refusal by
    // the database shows up at a later qtFlush, at the latest before the commit.
    QtRun *run = qtRun();
    if (!run || run->cn != cn)
        return ServiceDb::exec(cn, sql, p);
    auto it = run->pending.find(sql);
    if (it == run->pending.end()) {
        QtRun::Pending fresh;
        qx::DbStatus st;
        if (!cn->rewrite(sql, &fresh.engineSql, &st)) {
            // Rows staged earlier are written first, so if one of them fails, its record is named
            // rather than this one.
            qtFlush(*run);
            run->failed = true;
            if (run->error.isEmpty())
                run->error = QStringLiteral("%1: %2").arg(record, why);
            return false;
        }
        fresh.why = why;
        it = run->pending.insert(sql, fresh);
    }
    // A null text is stored as NULL, as a statement of its own binds it
    // (the batch path of PostgreSQL would send it as an empty text).
    QVariantList bound = p;
    for (QVariant &v : bound)
        v = v.typeId() == QMetaType::QString && v.toString().isNull() ? QVariant() : qx::DbConnection::bindValue(v);
    // The three lists grow together, or a failed row would be reported under another record's
    // name.
    it->rows.append(bound);
    it->order.append(++run->staged);
    it->records.append(record);
    // The limit counts the rows of all statements together, and reaching it writes them all.
    if (++run->pendingRows >= kQtBatchRows)
        return qtFlush(*run);
    return true;
}

// For statements that must take effect at once, such as stock cards and code maps, which later
// lookups have to find. A failure is noted in the run, since several callers pass over the result.
bool qtExec(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &p)
{
    QString err;
    const bool ok = ServiceDb::exec(cn, sql, p, &err);
    if (!ok && qtRun())
        qtRun()->failed = true;
    return ok;
}

double qtToday() { return qx::dayNumber(QDate::currentDate()); }

double qtDateOf(const QString &dayText)
{
    // Text that is not a whole number gives 0; the handlers check the day with qtDayOk before they
    // come here.
    bool ok = false;
    const qint64 d = dayText.trimmed().toLongLong(&ok);
    return ok ? double(d) : 0.0;
}

// The columns shared by all staged movements, with the rest in extra under their names without
// brackets. A QVariantMap goes through its keys in sorted order, so rows with the same columns
// yield the same statement text and share a batch in qtStage.
struct QtAnaRow {
    qint64 quxRowId = 0;
    int status = 1;
    QString dayText, evrakNo, title;
    int ba = 0;
    QVariantMap extra;  // further columns by name
};

bool qtFail(const QString &record, const QString &why);

qint64 qtStageAna(const ServiceDb::Connection &cn, const QtAnaRow &r, const QString &record)
{
    // The id is settled before the row is written, so detail rows can refer to it while the
    // movement itself still waits in its batch.
    const qint64 id = qtNewId(cn, 0);
    // qtFail returns false, so the result here is -1; callers treat anything up to 0 as failure.
    if (id <= 0)
        return qtFail(record, QStringLiteral("aktarım tablosuna yazılamadı")) ? 0 : -1;
    QStringList cols{QStringLiteral("RowId"), QStringLiteral("Qux_RowId"), QStringLiteral("[Transfer Tarihi]"),
                     QStringLiteral("Status"), QStringLiteral("Tarih"), QStringLiteral("[Evrak No]"),
                     QStringLiteral("[Açıklama]"), QStringLiteral("BA"), QStringLiteral("[Qux Program Seri No]")};
    // The values stand in the same order as the columns above; a new column needs its value at the
    // same place.
    QVariantList vals{id, r.quxRowId, qtToday(), r.status, qtDateOf(r.dayText), r.evrakNo, r.title, r.ba, gTransfer_SeriNo()};
    for (auto it = r.extra.cbegin(); it != r.extra.cend(); ++it) {
        cols << QLatin1Char('[') + it.key() + QLatin1Char(']');
        vals << it.value();
    }
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    if (!qtStage(cn, QStringLiteral("INSERT INTO TRF_Hareket_Ana ( %1 ) VALUES ( %2 )").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 vals, record, QStringLiteral("aktarım tablosuna yazılamadı")))
        return -1;
    return id;
}

// Stages a line under the movement anaId. With the column "Stok Kod" the stock type and VAT are
// stored too, which makes eight values; with another column name both arguments go unused and six
// remain. The total is price times quantity, rounded to two places.
bool qtStageDetay(const ServiceDb::Connection &cn, qint64 anaId, const QString &codeColumn, const QString &code,
                  int stockType, double quantity, double price, const QVariant &vat, const QString &record)
{
    const qint64 id = qtNewId(cn, 1);
    if (id <= 0)
        return qtFail(record, QStringLiteral("aktarım satır tablosuna yazılamadı"));
    QString sql = QStringLiteral("INSERT INTO TRF_Hareket_Detay ( RowId, Hareket_Ana_RowId, [%1], Miktar, [Birim Fiyat], [Toplam Tutar]")
                      .arg(codeColumn);
    QVariantList p{id, anaId, code, quantity, price, mdlMainLibrary::gf_dbl_round(price * quantity, 2)};
    if (codeColumn == QLatin1String("Stok Kod")) {
        sql += QStringLiteral(", [Stok Tipi], [Toplam Kdv] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )");
        p << stockType << vat;
    } else {
        sql += QStringLiteral(" ) VALUES ( ?, ?, ?, ?, ?, ? )");
    }
    return qtStage(cn, sql, p, record, QStringLiteral("aktarım satır tablosuna yazılamadı"));
}

// Tells whether the credit card column takes a number or something else, since the ledgers differ
// in this. In a run the table is asked once and the answer kept.
bool qtCreditCardNumeric(const ServiceDb::Connection &cn)
{
    QtRun *run = qtRun();
    if (run && run->creditCardNumeric >= 0)
        return run->creditCardNumeric == 1;
    bool numeric = false;
    // No staged row has the id -1, so this fetches the column's type without any data.
    const auto rs = qx::RecordSet::open(cn, QStringLiteral("SELECT [Kredi Kartı] FROM TRF_Hareket_Ana WHERE RowId = -1"),
                                        qx::RecordSet::Mode::ReadOnly);
    if (rs && rs->fieldCount() == 1) {
        const QString t = rs->field(0).logicalType;
        numeric = t != QLatin1String("BOOLEAN") && !t.startsWith(QLatin1String("TXT")) && t != QLatin1String("MEMO");
    }
    if (run)
        run->creditCardNumeric = numeric ? 1 : 0;
    return numeric;
}

// The pieces of an xxSplit without its final empty piece.
QStringList qtPieces(const QString &text, const QString &sep)
{
    // Empty text still gives one empty piece, so callers either skip empty pieces or are not
    // called for an empty section.
    QStringList p = xxSplit(text, sep);
    p.removeLast();
    return p;
}

// A received text is staged whole or not at all: the first record that
// cannot be staged fails the run and is named in its message.
bool qtFail(const QString &record, const QString &why)
{
    if (QtRun *run = qtRun()) {
        // A row staged before this record that cannot be written is the first failure.
        qtFlush(*run);
        run->failed = true;
        if (run->error.isEmpty())
            run->error = QStringLiteral("%1: %2").arg(record, why);
    }
    return false;
}

// Values as the sender writes them, refused when they are not: amounts are
// finite numbers below a trillion, days whole day numbers up to 31.12.9999,
// ids whole numbers of the 32-bit key.
bool qtAmount(const QString &text, double *out)
{
    bool ok = false;
    // Words such as "inf" and "nan" can be read as numbers, hence the test for a finite value. On
    // failure *out keeps its old value.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) >= 1e12)
        return false;
    *out = v;
    return true;
}

bool qtDayOk(const QString &text)
{
    bool ok = false;
    const qint64 d = text.trimmed().toLongLong(&ok);
    return ok && d >= 1 && d <= 2958465;
}

bool qtIdOf(const QString &text, qint64 *out)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 1 || v > 2147483647)
        return false;
    *out = v;
    return true;
}

// Reads the amounts of a record's fields `from`..`to`, or fails naming the first bad one.
bool qtAmounts(const QString &record, const QStringList &f, int from, int to, double *out)
{
    // Reads f without checking its size, so qtFieldCount has to come first, and out needs room for
    // to - from + 1 values. The message counts fields from 1 and quotes at most 40 characters.
    for (int i = from; i <= to; ++i)
        if (!qtAmount(f[i], &out[i - from]))
            return qtFail(record, QStringLiteral("%1. alan ('%2') geçerli bir tutar değil").arg(i + 1).arg(f[i].left(40)));
    return true;
}

// Run before any field is read by index: a short record would be read past its end, and a long one
// points to a separator that was not escaped.
bool qtFieldCount(const QString &record, const QStringList &f, int want)
{
    return f.size() == want || qtFail(record, QStringLiteral("%1 alan var, %2 olmalı").arg(f.size()).arg(want));
}

}  // namespace

qint64 prNewRowId_lng(int tableKind, const ServiceDb::Connection &cn)
{
    // Table kind 0 is the movement table, 1 the detail table. Any other kind, a missing connection
    // or a failed query gives -1, which is no valid id.
    if (tableKind < 0 || tableKind > 1 || !cn)
        return -1;
    const auto rs = ServiceDb::query(cn, QStringLiteral("SELECT RowId FROM ") + QString::fromLatin1(kQtTables[tableKind]));
    if (!rs.ok)
        return -1;
    std::vector<qint64> used;
    used.reserve(size_t(rs.rows.size()));
    for (const QVariantList &r : rs.rows)
        used.push_back(r.value(0).toLongLong());
    std::sort(used.begin(), used.end());
    size_t at = 0;
    // Fills the lowest gap: ids 1, 2 and 4 give 3, and an empty table gives 1. Nothing is
    // reserved, so the row must be written before the next call.
    return qtFreeId(used, at);
}

// Adds a stock card if its code is new. An existing card is left as it is, so false can mean
// "already there" as well as "failed"; the caller tells them apart by the run's failed flag.
bool Quxor_StokKart_Kayit(const ServiceDb::Connection &cn, const QString &code, const QString &name, const QString &unit,
                          double vatRate, double purchasePrice, double salesPrice)
{
    bool ok = false;
    const QVariant n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM STK_Stok WHERE Kodu = ?"), {code}, 1, 0, &ok);
    // A card that could not be looked up fails the run, as a failed write does.
    if (!ok && qtRun())
        qtRun()->failed = true;
    if (!ok || n.toLongLong() > 0)
        return false;
    return qtExec(cn, QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Kdv Oranı (%)], [Alış Fiyatı], [Satış Fiyatı] ) "
                                     "VALUES ( ?, ?, ?, ?, ?, ? )"),
                  {code, name, unit, vatRate, purchasePrice, salesPrice});
}

namespace {

// Adds a code map's row unless the map has one: false when it had one (or
// could not be looked at, which fails the run). A run asks the engine once a code.
bool qtAddMap(const ServiceDb::Connection &cn, const QString &countSql, const QVariantList &p, const QString &insertSql,
              const QVariantList &insertParams)
{
    // The cache and its key belong to the run's connection; on another one the count is asked of
    // the database each time.
    QtRun *run = qtRun();
    const bool cached = run && run->cn == cn;
    const QString key = cached ? qtKey(countSql, p) : QString();
    if (cached && run->mapHas.contains(key))
        return false;
    bool ok = false;
    const QVariant n = ServiceDb::value(cn, countSql, p, 1, 0, &ok);
    if (!ok) {
        if (run)
            run->failed = true;
        return false;
    }
    if (n.toLongLong() == 0 && !qtExec(cn, insertSql, insertParams))
        return false;
    if (cached) {
        // Stored once the row is known to exist, whether it was found or just added, so the next
        // record with this code needs no query.
        run->mapHas.insert(key, true);
        // An account asked for before its map row existed was cached as empty. Clearing the cache
        // lets the next Transfer_Quxor_HesapKod read the new row.
        run->accounts.clear();
    }
    return n.toLongLong() == 0;
}

}  // namespace

// Gives a new stock code its row with the preset accounts of the statement. Existing rows are not
// touched, so accounts changed there stay as they are. The serial number is part of the key, so
// the same code from two senders can have different accounts.
bool Quxor_StokMuhKod_Kayit(const ServiceDb::Connection &cn, const QString &code)
{
    const QString s = gTransfer_SeriNo();
    return qtAddMap(cn, QStringLiteral("SELECT COUNT(*) FROM TRF_Stok_Kod WHERE [Qux Program Seri No] = ? AND Kod = ?"), {s, code},
                    QStringLiteral("INSERT INTO TRF_Stok_Kod ( [Qux Program Seri No], Kod, [Hesap Kod Stok (B)], [Hesap Kod Stok (A)], "
                                   "[Hesap Kod Kdv (B)], [Hesap Kod Kdv (A)] ) VALUES ( ?, ?, '153', '600', '191', '391' )"),
                    {s, code});
}

// The same for a party's code, with one account for each side.
bool Quxor_CariMuhKod_Kayit(const ServiceDb::Connection &cn, const QString &code)
{
    const QString s = gTransfer_SeriNo();
    return qtAddMap(cn, QStringLiteral("SELECT COUNT(*) FROM TRF_Cari_Kod WHERE [Qux Program Seri No] = ? AND Kod = ?"), {s, code},
                    QStringLiteral("INSERT INTO TRF_Cari_Kod ( [Qux Program Seri No], Kod, [Hesap Kod (B)], [Hesap Kod (A)] ) "
                                   "VALUES ( ?, ?, '120', '120' )"),
                    {s, code});
}

// The cash row has no code. The insert leaves KasaKodu out, and the count accepts both NULL and an
// empty text for it.
bool Quxor_KasaMuhKod_Kayit(const ServiceDb::Connection &cn)
{
    const QString s = gTransfer_SeriNo();
    return qtAddMap(cn, QStringLiteral("SELECT COUNT(*) FROM TRF_Kasa_Kod WHERE [Qux Program Seri No] = ? AND "
                                       "( KasaKodu IS NULL OR KasaKodu = '' )"),
                    {s},
                    QStringLiteral("INSERT INTO TRF_Kasa_Kod ( [Qux Program Seri No], [Hesap Kod (B)], [Hesap Kod (A)] ) "
                                   "VALUES ( ?, '100', '100' )"),
                    {s});
}

// Looks up the account for one side of a booking. Side 0 reads the (B) column, any other the (A)
// column; kind 0 is the party, 1 the stock, 2 the cash and 3 the VAT, which shares the stock
// table. An empty serial number means the one set for the process.
QString Transfer_Quxor_HesapKod(const ServiceDb::Connection &cn, int side, int kind, const QString &code,
                                const QString &serialNumber)
{
    const QString s = serialNumber.isEmpty() ? gTransfer_SeriNo() : serialNumber;
    const QString b = side == 0 ? QStringLiteral("(B)") : QStringLiteral("(A)");
    QString table, column;
    switch (kind) {
    case 0: table = QStringLiteral("TRF_Cari_Kod"); column = QStringLiteral("Hesap Kod ") + b; break;
    case 1: table = QStringLiteral("TRF_Stok_Kod"); column = QStringLiteral("Hesap Kod Stok ") + b; break;
    case 2: table = QStringLiteral("TRF_Kasa_Kod"); column = QStringLiteral("Hesap Kod ") + b; break;
    case 3: table = QStringLiteral("TRF_Stok_Kod"); column = QStringLiteral("Hesap Kod Kdv ") + b; break;
    default: return QString();
    }
    QString sql = QStringLiteral("SELECT [%1] FROM %2 WHERE [Qux Program Seri No] = ?").arg(column, table);
    QVariantList p{s};
    if (!code.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Kod = ?");
        p << code;
    } else if (kind == 2) {
        sql += QStringLiteral(" AND ( KasaKodu IS NULL OR KasaKodu = '' )");
    }
    QtRun *run = qtRun();
    const bool cached = run && run->cn == cn;
    const QString key = cached ? qtKey(sql, p) : QString();
    if (cached) {
        const auto it = run->accounts.constFind(key);
        if (it != run->accounts.constEnd())
            return *it;
    }
    const auto rs = ServiceDb::query(cn, sql, p);
    if (!rs.ok)
        return QString();
    // The account counts if exactly one row matches; none or several give an empty text, which is
    // staged as it is.
    const QString account = rs.rows.size() == 1 ? qtText(rs.rows.front().value(0)) : QString();
    if (cached)
        run->accounts.insert(key, account);
    return account;
}

// Stores the received stock cards directly in STK_Stok and, for DefterMuhasebe, adds the accounts
// of their codes. The return values of both calls are passed over, because an existing entry also
// gives false; failures are read from the run at the end.
bool Transfer_Quxor_StokKart_Hallet(const QString &section, const ServiceDb::Connection &cn, Kabul &accepted, int ledgerKind)
{
    QX_TRACE("MdlQuxorTransfer", "Transfer_Quxor_StokKart_Hallet");
    int n = 0;
    for (const QString &item : qtPieces(section, kKalem)) {
        const QStringList f = item.split(kAlan);
        const QString record = QStringLiteral("Stok kartı %1").arg(++n);
        if (!qtFieldCount(record, f, 6))
            return false;
        const QString code = gTransfer_Unescape(f[0]);
        double v[3];
        if (!qtAmounts(record + QStringLiteral(" (") + code + u')', f, 3, 5, v))
            return false;
        Quxor_StokKart_Kayit(cn, code, gTransfer_Unescape(f[1]), gTransfer_Unescape(f[2]), v[0], v[1], v[2]);
        if (ledgerKind == DefterMuhasebe)
            Quxor_StokMuhKod_Kayit(cn, code);
        // A card the ledger already had is accepted too, so the sender stops offering it.
        accepted.stockCodes.insert(code);
    }
    return !(qtRun() && qtRun()->failed);
}

// Stages changed (2) or deleted (3) movements as one row each, with the state in Status. The field
// checks come first, so nothing of a malformed record is staged.
bool Transfer_Quxor_GuncelSil_Hallet(const QString &section, const ServiceDb::Connection &cn, int state, int ledgerKind,
                                     Kabul &accepted)
{
    QX_TRACE("MdlQuxorTransfer", "Transfer_Quxor_GuncelSil_Hallet");
    int n = 0;
    for (const QString &item : qtPieces(section, kKalem)) {
        const QStringList f = item.split(kAlan);
        QString record = QStringLiteral("%1 kayıt %2").arg(state == 3 ? QStringLiteral("Silinen") : QStringLiteral("Değişen")).arg(++n);
        if (!qtFieldCount(record, f, 7))
            return false;
        QtAnaRow r;
        if (!qtIdOf(f[0], &r.quxRowId))
            return qtFail(record, QStringLiteral("kayıt numarası ('%1') geçersiz").arg(f[0].left(40)));
        // From here messages can name the movement by its id instead of its position in the
        // section.
        record = QStringLiteral("Hareket %1").arg(r.quxRowId);
        if (!qtDayOk(f[2]))
            return qtFail(record, QStringLiteral("tarih ('%1') geçersiz").arg(f[2].left(40)));
        double v[2];
        if (!qtAmounts(record, f, 5, 6, v))
            return false;
        r.status = state;
        r.ba = f[1].toInt();
        r.dayText = f[2];
        r.evrakNo = gTransfer_Unescape(f[3]);
        r.title = gTransfer_Unescape(f[4]);
        // For DefterIsletme the two amounts are the sum and its VAT, and the second column pair is
        // filled with zeros. Otherwise the first is the total with VAT; the second is the state
        // repeated by the sender, which has to be a number but is not stored.
        if (ledgerKind == DefterIsletme) {
            r.extra.insert(QStringLiteral("Sutun1"), v[0]);
            r.extra.insert(QStringLiteral("Kdv Tutar1"), v[1]);
            for (const char *z : {"Sutun2", "Kdv Oran1", "Kdv Oran2", "Kdv Tutar2"})
                r.extra.insert(QString::fromUtf8(z), 0.0);
        } else {
            r.extra.insert(QStringLiteral("Tutar"), v[0]);
        }
        if (qtStageAna(cn, r, record) <= 0)
            return false;
        accepted.movements.insert(r.quxRowId);
    }
    return !(qtRun() && qtRun()->failed);
}

// Turns each new movement into balanced bookings. Type 1 gives two rows, the party against cash.
// Type 2 gives three rows for a line, stock and VAT on one side and the party on the other, so
// both sides add up to the same amount.
bool Transfer_Quxor_Yeni_Hallet_Muh(const QString &section, const ServiceDb::Connection &cn, Kabul &accepted)
{
    QX_TRACE("MdlQuxorTransfer", "Transfer_Quxor_Yeni_Hallet_Muh");
    int n = 0;
    for (const QString &rec : mdlOlmazsaOlmaz::SplitEX(section, kHareket)) {
        if (rec.isEmpty())
            continue;  // before the first record's mark
        QString record = QStringLiteral("Yeni kayıt %1").arg(++n);
        // Exactly one kKalemBas is expected; the sender writes it even for a movement without
        // lines.
        const QStringList parts = rec.split(kKalemBas);
        if (parts.size() != 2)
            return qtFail(record, QStringLiteral("satır bölümü yok"));
        const QStringList f = parts[0].split(kAlan);
        if (!qtFieldCount(record, f, 8))
            return false;
        qint64 quxId = 0;
        if (!qtIdOf(f[0], &quxId))
            return qtFail(record, QStringLiteral("kayıt numarası ('%1') geçersiz").arg(f[0].left(40)));
        record = QStringLiteral("Hareket %1 (%2)").arg(quxId).arg(gTransfer_Unescape(f[2]));
        if (!qtDayOk(f[1]))
            return qtFail(record, QStringLiteral("tarih ('%1') geçersiz").arg(f[1].left(40)));
        if (f[7] != QLatin1String("1") && f[7] != QLatin1String("2"))
            return qtFail(record, QStringLiteral("hareket tipi ('%1') bilinmiyor").arg(f[7].left(40)));
        // s is the side given by the sender and opp the one facing it: "0" gives 0 and 1, anything
        // else 1 and 0.
        const int s = f[4] == QLatin1String("0") ? 0 : 1;
        const int opp = f[4] == QLatin1String("0") ? 1 : 0;
        const QString party = gTransfer_Unescape(f[6]);
        QtAnaRow base;
        base.quxRowId = quxId;
        base.dayText = f[1];
        base.evrakNo = gTransfer_Unescape(f[2]);
        base.title = gTransfer_Unescape(f[3]);
        // Stages one booking from a copy of base, so values set for one row do not leak into the
        // next. The account is looked up here, which is why the code's map row has to be added
        // before the call.
        const auto stage = [&](int side, int accountKind, const QString &code, int stockType, double amount) {
            QtAnaRow r = base;
            r.ba = side;
            r.extra.insert(QStringLiteral("Stok Tipi"), stockType);
            r.extra.insert(QStringLiteral("Hesap Kod Tipi"), accountKind);
            r.extra.insert(QStringLiteral("Stok_Cari Kodu"), code);
            r.extra.insert(QStringLiteral("Hesap Kodu"), Transfer_Quxor_HesapKod(cn, side, accountKind, code));
            r.extra.insert(QStringLiteral("Tutar"), amount);
            return qtStageAna(cn, r, record) > 0;
        };
        if (f[7] == QLatin1String("1")) {
            double total = 0;
            if (!qtAmounts(record, f, 5, 5, &total))
                return false;
            // The map row comes first; for a new party the lookup in stage() would otherwise find
            // no account.
            Quxor_CariMuhKod_Kayit(cn, party);
            if (!stage(s, 0, party, 1, total))
                return false;
            Quxor_KasaMuhKod_Kayit(cn);
            // Cash faces the party with the same total, under an empty code.
            if (!stage(opp, 2, QString(), 1, total))
                return false;
            accepted.movements.insert(quxId);
            continue;
        }
        int line = 0;
        for (const QString &item : mdlOlmazsaOlmaz::SplitEX(parts[1], kKalem)) {
            if (item.isEmpty())
                continue;  // an invoice without lines stages nothing
            const QStringList d = item.split(kAlan);
            // Names the line within its movement, so a refused value can be found in the sender's
            // invoice.
            const QString lineRecord = record + QStringLiteral(" satır %1").arg(++line);
            if (!qtFieldCount(lineRecord, d, 5))
                return false;
            const QString code = gTransfer_Unescape(d[0]);
            const int type = d[1].toInt();
            double v[3];
            if (!qtAmounts(lineRecord, d, 2, 4, v))
                return false;
            const double qty = v[0], price = v[1], vat = v[2];
            const double amount = mdlMainLibrary::gf_dbl_round(price * qty, 2);
            Quxor_StokMuhKod_Kayit(cn, code);
            // Not done through stage(), because the detail row below needs the id of this row and
            // not just its success.
            const qint64 stockRow = [&] {
                QtAnaRow r = base;
                r.ba = s;
                r.extra.insert(QStringLiteral("Stok Tipi"), type);
                r.extra.insert(QStringLiteral("Hesap Kod Tipi"), 1);
                r.extra.insert(QStringLiteral("Stok_Cari Kodu"), code);
                r.extra.insert(QStringLiteral("Hesap Kodu"), Transfer_Quxor_HesapKod(cn, s, 1, code));
                r.extra.insert(QStringLiteral("Tutar"), amount);
                return qtStageAna(cn, r, lineRecord);
            }();
            if (stockRow <= 0)
                return false;
            // Quantity and price are kept for goods, type 1; lines of other types have their
            // booking alone.
            if (d[1] == QLatin1String("1") && !qtStageDetay(cn, stockRow, QStringLiteral("Stok Kod"), code, type, qty, price, vat, lineRecord))
                return false;
            // VAT goes on the same side as the stock. A line of 2 at 50 with VAT 18 books 100 and
            // 18 on side s, and 118 for the party on the other side.
            if (!stage(s, 3, code, type, vat))
                return false;
            Quxor_CariMuhKod_Kayit(cn, party);
            if (!stage(opp, 0, party, type, mdlMainLibrary::gf_dbl_round(amount + vat, 2)))
                return false;
            // Inside the loop, so an invoice without lines is not reported as accepted and
            // gTransfer_Qux_SendOK leaves it unmarked. Adding the id again for further lines
            // changes nothing.
            accepted.movements.insert(quxId);
        }
    }
    return !(qtRun() && qtRun()->failed);
}

// Stages one side of the new movements for DefterIsletme, expenses with side 0 and income with
// side 1. A record is one pair of VAT groups, so a movement with several rates arrives as several
// records with the same id and gets a row for each.
bool Transfer_Quxor_Yeni_GdrGlr_Isl(const QString &group, const ServiceDb::Connection &cn, int side, Kabul &accepted)
{
    QX_TRACE("MdlQuxorTransfer", "Transfer_Quxor_Yeni_GdrGlr_Isl");
    int n = 0;
    for (const QString &rec : qtPieces(group, kHareket)) {
        // An empty side still yields one empty piece.
        if (rec.isEmpty())
            continue;
        QString record = QStringLiteral("%1 kayıt %2").arg(side == 0 ? QStringLiteral("Gider") : QStringLiteral("Gelir")).arg(++n);
        const QStringList parts = rec.split(kKalemBas);
        const QStringList f = parts[0].split(kAlan);
        if (!qtFieldCount(record, f, 11))
            return false;
        QtAnaRow r;
        if (!qtIdOf(f[0], &r.quxRowId))
            return qtFail(record, QStringLiteral("kayıt numarası ('%1') geçersiz").arg(f[0].left(40)));
        record = QStringLiteral("Hareket %1 (%2)").arg(r.quxRowId).arg(gTransfer_Unescape(f[2]));
        if (!qtDayOk(f[1]))
            return qtFail(record, QStringLiteral("tarih ('%1') geçersiz").arg(f[1].left(40)));
        double v[6];
        // Fields 5 to 7 are amount, rate and VAT of the services and go to the first column set; 8
        // to 10 are the same for goods and go to the second.
        if (!qtAmounts(record, f, 5, 10, v))
            return false;
        r.dayText = f[1];
        r.evrakNo = gTransfer_Unescape(f[2]);
        r.title = gTransfer_Unescape(f[3]);
        r.ba = side;
        r.extra.insert(QStringLiteral("Sutun1"), v[0]);
        r.extra.insert(QStringLiteral("Kdv Oran1"), v[1]);
        r.extra.insert(QStringLiteral("Kdv Tutar1"), v[2]);
        r.extra.insert(QStringLiteral("Sutun2"), v[3]);
        r.extra.insert(QStringLiteral("Kdv Oran2"), v[4]);
        r.extra.insert(QStringLiteral("Kdv Tutar2"), v[5]);
        if (qtCreditCardNumeric(cn))
            r.extra.insert(QStringLiteral("Kredi Kartı"), mdlMainLibrary::gf_dbl_round(v[0] + v[3] + v[2] + v[5], 2));
        else
            r.extra.insert(QStringLiteral("Kredi Kartı"), f[4] == QLatin1String("1"));
        const qint64 ana = qtStageAna(cn, r, record);
        if (ana <= 0)
            return false;
        accepted.movements.insert(r.quxRowId);
        // No second part means no goods in this record; the movement row alone is complete.
        if (parts.size() != 2)
            continue;
        int line = 0;
        for (const QString &item : qtPieces(parts[1], kKalem)) {
            const QStringList d = item.split(kAlan);
            const QString lineRecord = record + QStringLiteral(" satır %1").arg(++line);
            if (!qtFieldCount(lineRecord, d, 3))
                return false;
            double q[2];
            if (!qtAmounts(lineRecord, d, 1, 2, q))
                return false;
            // With the column "Kod" the stock type and VAT are not stored, so 0 and an empty value
            // merely fill the arguments.
            if (!qtStageDetay(cn, ana, QStringLiteral("Kod"), gTransfer_Unescape(d[0]), 0, q[0], q[1], QVariant(), lineRecord))
                return false;
        }
    }
    return !(qtRun() && qtRun()->failed);
}

bool Transfer_Quxor_Yeni_Hallet_Isl(const QString &section, const ServiceDb::Connection &cn, Kabul &accepted)
{
    QX_TRACE("MdlQuxorTransfer", "Transfer_Quxor_Yeni_Hallet_Isl");
    // The separator is escaped inside fields, so a proper section holds it exactly once. The
    // income side is not started if the expense side fails.
    const QStringList groups = section.split(kTaraf);
    if (groups.size() != 2)
        return qtFail(QStringLiteral("Yeni kayıtlar"), QStringLiteral("gider ve gelir ayracı yok"));
    return Transfer_Quxor_Yeni_GdrGlr_Isl(groups[0], cn, 0, accepted)
        && Transfer_Quxor_Yeni_GdrGlr_Isl(groups[1], cn, 1, accepted);
}

// Stages a received text in the ledger and returns what was accepted. Nothing is kept unless all
// four sections succeed, the waiting rows are written and the commit goes through; received is set
// in that case alone.
Kabul TrnsfrKestraneToQxr(const QString &text, const ServiceDb::DbRef &ledger, int ledgerKind)
{
    QX_TRACE("MdlQuxorTransfer", "TrnsfrKestraneToQxr");
    Kabul out;
    const QStringList sections = text.split(kBolum);
    // Checked before the ledger is opened, so a truncated text does not touch the database.
    if (sections.size() != 4) {
        out.error = QStringLiteral("Aktarım metninde %1 bölüm var, 4 olmalı.").arg(sections.size());
        return out;
    }
    QString err;
    bool opened = false;
    const ServiceDb::Connection cn = ServiceDb::resolve(ledger, &opened, &err);
    if (!cn)
        return out;
    QtRun run;
    run.cn = cn;
    // From here the helpers find the run through the pointer. No return may be added before it is
    // set back to null, or it would point to a dead stack object.
    qtRun() = &run;
    {
        ServiceDb::Transaction tx(cn);
        // Filled while the sections are handled and handed out after the commit, so a failed run
        // does not report ids whose rows were rolled back.
        Kabul got;
        bool good = tx.isActive();
        // Handled from the last section to the first: stock cards, deleted, changed, then new
        // movements. An empty section is skipped, as splitting it would give one empty record that
        // fails the field count.
        if (good && !sections[3].isEmpty())
            good = Transfer_Quxor_StokKart_Hallet(sections[3], cn, got, ledgerKind);
        if (good && !sections[2].isEmpty())
            good = Transfer_Quxor_GuncelSil_Hallet(sections[2], cn, 3, ledgerKind, got);
        if (good && !sections[1].isEmpty())
            good = Transfer_Quxor_GuncelSil_Hallet(sections[1], cn, 2, ledgerKind, got);
        if (good && !sections[0].isEmpty())
            good = ledgerKind == DefterMuhasebe ? Transfer_Quxor_Yeni_Hallet_Muh(sections[0], cn, got)
                : ledgerKind == DefterIsletme   ? Transfer_Quxor_Yeni_Hallet_Isl(sections[0], cn, got)
                                                : true;
        // A failed statement or a refused record stages nothing of the text.
        if (good && !run.failed && qtFlush(run) && tx.commit()) {
            // The condition above writes the waiting rows before it commits; the other way round
            // they would still be in memory when the transaction ends.
            out = got;
            out.received = true;
        } else {
            tx.rollback();
            // Not every failure leaves a message, for instance a failed lookup sets just the flag,
            // so a general one takes its place.
            out.error = run.error.isEmpty() ? QStringLiteral("Aktarım metni veritabanına yazılamadı.") : run.error;
        }
    }
    qtRun() = nullptr;
    if (opened)
        cn->close();
    return out;
}

}  // namespace MdlQuxorTransfer
