/*
 * Holds documents in staging tables (TMP_EvrakSih for lines, TMP_StkHareket for their stock
 * movements) and later books them as vouchers. evrakSihYaz fills both tables in one transaction,
 * the list and edit functions work on what is staged, and puEvrakMuhasebelestir reads it back by
 * group and date and deletes what it has booked. EvrakID ties the lines of a document together,
 * while a movement's [KayıtId] is the RowID of its line. The duplicate check looks only at staged
 * lines, and the user's choices are kept as parameters in the year database.
 */
#include "muh/core/MdlMuhasebe_EvrakSih.h"

#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MuhDb.h"

#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QPair>

namespace MdlMuhasebe {

namespace {

// Accepts the forms a date cell can take: a date, a date with time, a day number, or ISO text. The
// number is tried before the text because "2024-03-31" does not convert to a number and so falls
// through. Only the first ten characters of a text are read, which drops a time behind them.
QDate esDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return qx::dateOfDayNumber(d);
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

qint32 esDay(const QDate &d) { return qint32(qx::dayNumber(d)); }

// EsRun and the grouping below read these columns by position: 0 is RowID, 1 the account code, 3
// the description, 6 the date, 8 the stock flag, 11 the last code. The document query adds EvrakID
// as 12. A new column in the middle would shift them all.
const QString kEsCols = QStringLiteral("RowID, [Hesap Kodu], [Evrak No], [Açıklama], BA, Tutar, Tarih, [Evrak Türü], Stok, "
                                       "[Özel Kod 1], [Özel Kod 2], [Özel Kod 3]");

}  // namespace

// Writes one document, or nothing at all: any failure, a stop by the user or an imbalance rolls
// back the lines already inserted. After a false result the caller looks at `stopped` and
// `unbalanced` first, since in those cases the status carries no error. An empty document is
// refused with neither flag set.
bool evrakSihYaz(const qx::DbConnectionPtr &year, const qx::DbConnectionPtr &work, const EvrakSihGiris &g, qint32 *evrakId,
                 bool *unbalanced, qx::DbStatus *status, bool *stopped)
{
    QX_TRACE("MdlMuhasebe", "evrakSihYaz");
    qx::DbStatus st;
    if (unbalanced)
        *unbalanced = false;
    if (stopped)
        *stopped = false;
    if (g.satirlar.isEmpty())
        return false;
    double borc = 0, alacak = 0;
    // A ba of 0 adds to borc and any other value to alacak.
    for (const FisUretSatir &s : g.satirlar)
        (s.ba == 0 ? borc : alacak) += s.tutar;
    // Both sums are rounded before the comparison because adding doubles leaves residues: 0.1 +
    // 0.2 is not exactly 0.3, but both round to 0.30.
    const bool balanced = mdlMainLibrary::gf_dbl_round(borc, 2) == mdlMainLibrary::gf_dbl_round(alacak, 2);
    // Without a question on the way an unbalanced entry needs no statement.
    if (!balanced && !g.devam) {
        if (unbalanced)
            *unbalanced = true;
        return false;
    }
    // Also serves a begin that failed, which is why the depth is checked before rolling back.
    const auto fail = [&] {
        if (year->depth() > 0)
            year->rollback();
        if (status)
            *status = st;
        return false;
    };
    if (!year->begin(&st))
        return fail();
    // The first argument selects the number series: 6 for the document, 5 for its lines and 7 for
    // stock movements. A result of 0 means no number was given and ends the write.
    const qint32 doc = puYeniRowId_lng(6, year);
    if (doc == 0) {
        st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Evrak numarası ayrılamadı."));
        return fail();
    }
    for (int i = 0; i < g.satirlar.size(); ++i) {
        const FisUretSatir &s = g.satirlar.at(i);
        const qint32 id = puYeniRowId_lng(5, year);
        if (id == 0) {
            st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Evrak satırına numara verilemedi."));
            return fail();
        }
        if (!MuhDb::exec(year,
                         QStringLiteral("INSERT INTO TMP_EvrakSih ( RowID, EvrakID, Tarih, [Hesap Kodu], [Evrak Türü], [Evrak No], "
                                        "[Açıklama], [Evrak Tipi], Stok, BA, Tutar, [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] ) "
                                        "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                         {id, doc, s.evrakTarihi.isNull() ? QVariant() : QVariant(qint32(s.evrakTarihi.toDouble())), s.hesapKodu,
                          s.evrakTuru, s.evrakNo, s.aciklama, g.evrakTipi, MuhDb::flag(s.stok), s.ba, s.tutar, s.ozelKod1,
                          s.ozelKod2, s.ozelKod3},
                         &st))
            return fail();
        // stokBag is looked up by the line's position in satirlar, not by a row number. A position
        // without a link gives 0, and the line is then staged without movements.
        const qint32 link = g.stokBag.value(i);
        if (s.stok && link != 0 && work) {
            qx::DbRows mv;
            if (!MuhDb::rows(work,
                             QStringLiteral("SELECT Kod, BA, [Birim Fiyat], Tip, [Toplam Tutar], Miktar, [İade] FROM STK_Hareket "
                                            "WHERE ( [KayıtId] = ? ) ORDER BY RowID"),
                             {link}, &mv, &st))
                return fail();
            // Each movement is copied from the work database under a new number and tied to the
            // new line. The seven selected columns are appended as they come, so their order must
            // stay that of the INSERT after its two ids.
            for (const auto &m : mv.rows) {
                const qint32 mid = puYeniRowId_lng(7, year);
                if (mid == 0) {
                    st = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Stok satırına numara verilemedi."));
                    return fail();
                }
                QVariantList p{mid, id};
                for (const QVariant &v : m)
                    p << v;
                if (!MuhDb::exec(year,
                                 QStringLiteral("INSERT INTO TMP_StkHareket ( RowID, [KayıtId], Kod, BA, [Birim Fiyat], Tip, "
                                                "[Toplam Tutar], Miktar, [İade] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                                 p, &st))
                    return fail();
            }
        }
        // The question comes after the line and its movements are written, so the callback
        // receives a row number that exists on this connection. A refusal takes back the earlier
        // lines too.
        if (g.devam && !g.devam(i, id)) {
            if (stopped)
                *stopped = true;
            return fail();
        }
    }
    // With a callback the imbalance is reported only here, after the question has been put for
    // every line.
    if (!balanced) {
        if (unbalanced)
            *unbalanced = true;
        return fail();
    }
    if (!year->commit(&st))
        return fail();
    // Set after the commit, so a caller never holds the number of a document that was rolled back.
    if (evrakId)
        *evrakId = doc;
    return true;
}

// Turns a typed list of account codes into LIKE conditions. "100*+120, 100" becomes "100*,120,
// 100", then the codes 100, 120 and 100; the repeat is dropped, leaving the patterns "100*" and
// "120*" with two conditions joined by OR. Input without a usable code gives an empty query, which
// evrakSihDblRecSay takes as nothing to check.
EvrakSihDblRec evrakSihDblRecHazirla(const QString &hesapKod)
{
    QString t = hesapKod;
    // A minus sign separates codes just as a comma does, so "100-120" means the two codes 100 and
    // 120, not the range between them.
    for (const QString &sep : {QStringLiteral("*,"), QStringLiteral(",*"), QStringLiteral("+"), QStringLiteral("-")})
        t.replace(sep, QStringLiteral(","));
    QStringList patterns, marks;
    for (const QString &part : t.split(QLatin1Char(','))) {
        QString code = part.trimmed();
        while (code.endsWith(QLatin1Char('*')))
            code.chop(1);
        // An empty code would be a pattern of every account.
        if (code.isEmpty() || patterns.contains(code + QLatin1Char('*')))
            continue;
        patterns << code + QLatin1Char('*');
        marks << QStringLiteral("YD.[Hesap Kodu] LIKE ?");
    }
    return evrakSihDblRecOf(patterns, marks.isEmpty() ? QString()
                                                      : QStringLiteral("( ") + marks.join(QStringLiteral(" OR ")) + QStringLiteral(" ) "));
}

// HKodQuery must hold exactly one "?" for each entry of HKods, in the same order, because the
// parameters are built from that list: "100*" is bound as "100%".
EvrakSihDblRec evrakSihDblRecOf(const QStringList &HKods, const QString &HKodQuery)
{
    EvrakSihDblRec out{HKods, HKodQuery, {}};
    for (QString p : HKods) {
        if (p.endsWith(QLatin1Char('*')))
            p.chop(1);
        out.params << p + QLatin1Char('%');
    }
    return out;
}

bool evrakSihDblRecEslesir(const QStringList &HKods, const QString &hesapKodu)
{
    const QString code = hesapKodu.trimmed();
    if (code.isEmpty())
        return false;
    for (QString p : HKods) {
        // A pattern counts as a prefix only with its closing star; others are passed over. "120*"
        // matches "120.01", and a lone "*" matches nothing because its prefix is empty.
        if (!p.endsWith(QLatin1Char('*')))
            continue;
        p.chop(1);
        if (!p.isEmpty() && code.startsWith(p, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Counts the staged lines with the same document number, description, side and amount under the
// watched accounts. The result is 0 when the line's account is not watched, without asking the
// database, and -1 when the query failed, so a caller must not read every non-zero value as a
// duplicate.
int evrakSihDblRecSay(const qx::DbConnectionPtr &year, const EvrakSihDblRec &d, const FisUretSatir &s, qx::DbStatus *status)
{
    QX_TRACE("MdlMuhasebe", "evrakSihDblRecSay");
    if (d.HKodQuery.isEmpty() || !evrakSihDblRecEslesir(d.HKods, s.hesapKodu))
        return 0;
    // An empty text is bound as an empty text, never as Null (which equals nothing).
    QVariantList p{s.evrakNo.isNull() ? QStringLiteral("") : s.evrakNo, s.aciklama.isNull() ? QStringLiteral("") : s.aciklama, s.ba,
                   mdlMainLibrary::gf_dbl_round(s.tutar, 2)};
    // The pattern values come last because HKodQuery is appended at the end of the statement.
    p << d.params;
    QVariant n;
    qx::DbStatus st;
    // Stored Nulls are compared as empty texts, to match the values bound above. The amount is
    // rounded to 2 decimals on both sides, so 10.004 and 10 count as equal.
    if (!MuhDb::scalar(year,
                       QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih AS YD WHERE ( IIF( YD.[Evrak No] IS NULL, '', YD.[Evrak No] ) = ? ) "
                                      "AND ( IIF( YD.[Açıklama] IS NULL, '', YD.[Açıklama] ) = ? ) AND ( YD.BA = ? ) "
                                      "AND ( ROUND( YD.Tutar, 2 ) = ? ) AND ") +
                           d.HKodQuery,
                       p, &n, &st)) {
        if (status)
            *status = st;
        return -1;
    }
    return n.toInt();
}

bool evrakSihListe(const qx::DbConnectionPtr &year, QList<EvrakSihBelge> *out, qx::DbStatus *status)
{
    out->clear();
    qx::DbRows r;
    // DISTINCT works on the document fields, not on EvrakID alone: a document whose lines differ
    // in date or number appears once for each combination, under the same EvrakID.
    if (!MuhDb::rows(year,
                     QStringLiteral("SELECT DISTINCT EvrakID, Tarih, [Evrak No], [Açıklama], [Evrak Tipi], [Evrak Türü] FROM TMP_EvrakSih "
                                    "ORDER BY EvrakID, Tarih, [Evrak No], [Açıklama], [Evrak Tipi], [Evrak Türü]"),
                     {}, &r, status))
        return false;
    // The values follow the member order of EvrakSihBelge. The date stays a day number, and a
    // missing one becomes an invalid QVariant, which evrakSihBelgeGuncelle writes back as Null.
    for (const auto &v : r.rows)
        out->append({v.value(0).toInt(), v.value(1).isNull() ? QVariant() : QVariant(v.value(1).toDouble()), v.value(2).toString(),
                     v.value(3).toString(), v.value(4).toInt(), v.value(5).toInt()});
    return true;
}

bool evrakSihSatirlar(const qx::DbConnectionPtr &year, qint32 evrakId, qx::DbRows *out, qx::DbStatus *status)
{
    // The stock mark is worked out from the movements present, not from the stored Stok column.
    // The inner join leaves out lines whose account is not in the chart, so the rows shown may be
    // fewer than those staged.
    return MuhDb::rows(year,
                       QStringLiteral("SELECT ES.RowID, IIF( ( SELECT COUNT(*) FROM TMP_StkHareket AS SH WHERE SH.[KayıtId] = ES.RowID ) > 0, "
                                      "-1, 0 ) AS Stok, ES.[Hesap Kodu], HP.[Hesap Adı], ES.BA, ES.Tutar, ES.[Özel Kod 1], ES.[Özel Kod 2], "
                                      "ES.[Özel Kod 3] FROM TMP_EvrakSih AS ES INNER JOIN MUH_HesapPlani AS HP "
                                      "ON ES.[Hesap Kodu] = HP.[Hesap Kodu] WHERE ( ES.EvrakID = ? ) ORDER BY ES.RowID"),
                       {evrakId}, out, status);
}

bool evrakSihBelgeGuncelle(const qx::DbConnectionPtr &year, const EvrakSihBelge &b, qx::DbStatus *status)
{
    QX_TRACE("MdlMuhasebe", "evrakSihBelgeGuncelle");
    // The document fields are repeated on each line, so the update goes by EvrakID and gives all
    // lines of the document the same values, also where they differed before.
    return MuhDb::exec(year,
                       QStringLiteral("UPDATE TMP_EvrakSih SET Tarih = ?, [Evrak No] = ?, [Açıklama] = ?, [Evrak Tipi] = ?, "
                                      "[Evrak Türü] = ? WHERE ( EvrakID = ? )"),
                       {b.tarih.isNull() ? QVariant() : QVariant(qint32(b.tarih.toDouble())), b.evrakNo, b.aciklama, b.evrakTipi,
                        b.evrakTuru, b.evrakId},
                       status);
}

bool evrakSihSatirKodlari(const qx::DbConnectionPtr &year, qint32 rowId, const QString &ozelKod1, const QString &ozelKod2,
                          const QString &ozelKod3, qx::DbStatus *status)
{
    // Goes by RowID and so changes a single line, unlike the document update above.
    return MuhDb::exec(year,
                       QStringLiteral("UPDATE TMP_EvrakSih SET [Özel Kod 1] = ?, [Özel Kod 2] = ?, [Özel Kod 3] = ? WHERE ( RowID = ? )"),
                       {ozelKod1, ozelKod2, ozelKod3, rowId}, status);
}

bool evrakSihBelgeSil(const qx::DbConnectionPtr &year, qint32 evrakId, qx::DbStatus *status)
{
    QX_TRACE("MdlMuhasebe", "evrakSihBelgeSil");
    qx::DbStatus st;
    const auto fail = [&] {
        if (year->depth() > 0)
            year->rollback();
        if (status)
            *status = st;
        return false;
    };
    if (!year->begin(&st))
        return fail();
    // The movements must go first: they are found through the line rows, and once those are
    // deleted nothing would lead to them any more. The transaction keeps the two deletions
    // together.
    if (!MuhDb::exec(year,
                     QStringLiteral("DELETE FROM TMP_StkHareket WHERE [KayıtId] IN ( SELECT RowID FROM TMP_EvrakSih WHERE "
                                    "( EvrakID = ? ) )"),
                     {evrakId}, &st) ||
        !MuhDb::exec(year, QStringLiteral("DELETE FROM TMP_EvrakSih WHERE ( EvrakID = ? )"), {evrakId}, &st) || !year->commit(&st))
        return fail();
    return true;
}

bool evrakMuhGruplari(const qx::DbConnectionPtr &definitions, QList<EvrakMuhGrup> *out, qx::DbStatus *status)
{
    out->clear();
    qx::DbRows r;
    if (!MuhDb::rows(definitions,
                     QStringLiteral("SELECT Ref, [Adı], [Açıklama], [Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM MUH_SihirbazGrup "
                                    "ORDER BY Ref"),
                     {}, &r, status))
        return false;
    // The name is selected second but stored last, so the indices do not run in order; they follow
    // the member order of EvrakMuhGrup.
    for (const auto &v : r.rows)
        out->append({v.value(0).toInt(), v.value(2).toString(), v.value(3).toString(), v.value(4).toString(), v.value(5).toString(),
                     v.value(1).toString()});
    return true;
}

// `secili` runs parallel to `refs`: entry i is 1 or 0 for refs[i]. Any non-zero number stored
// counts as chosen, and a text that is no number counts as 0.
EvrakMuhVarsayilan evrakMuhVarsayilanOku(const qx::DbConnectionPtr &year, const QList<qint32> &refs)
{
    using namespace MdlQuxorGenel;
    EvrakMuhVarsayilan out;
    const ServiceDb::DbRef db(year);
    out.gun = PRMValue(PrmRead, QStringLiteral("EVRSIH"), QStringLiteral("GUN"), PrmGivenDatabase, QStringLiteral("0"), db).toInt();
    for (const qint32 ref : refs)
        out.secili << (PRMValue(PrmRead, QStringLiteral("EVRSIH"), QStringLiteral("REF_%1").arg(ref), PrmGivenDatabase,
                                QStringLiteral("0"), db)
                                   .toInt() != 0
                           ? 1
                           : 0);
    return out;
}

QString evrakMuhDefVal1(const QDate &ilk, const QDate &son, int gun)
{
    const QString f = QStringLiteral("dd.MM.yyyy");
    // Gives for example "01.01.2024|31.03.2024|15".
    return ilk.toString(f) + QLatin1Char('|') + son.toString(f) + QLatin1Char('|') + QString::number(gun);
}

QString evrakMuhDefVal2(const QList<int> &secili)
{
    QStringList parts;
    // The list 1, 0, 1 becomes "1|0|1"; the position alone tells which group a mark belongs to.
    for (const int v : secili)
        parts << QString::number(v);
    return parts.join(QLatin1Char('|'));
}

// Saves the interval and the marks in one transaction, under the keys evrakMuhVarsayilanOku reads,
// so a failure half way leaves the former choices in place.
bool evrakMuhSecimKaydet(const qx::DbConnectionPtr &year, int gun, const QList<QPair<qint32, bool>> &gruplar,
                         qx::DbStatus *status)
{
    using namespace MdlQuxorGenel;
    qx::DbStatus st;
    const auto fail = [&] {
        if (year->depth() > 0)
            year->rollback();
        if (status)
            *status = st.ok() ? qx::DbStatus::error(qx::DbFailed, QStringLiteral("Seçimler kaydedilemedi.")) : st;
        return false;
    };
    if (!year->begin(&st))
        return fail();
    const ServiceDb::DbRef db(year);
    bool ok = true;
    PRMValue(PrmWrite, QStringLiteral("EVRSIH"), QStringLiteral("GUN"), PrmGivenDatabase, QString::number(gun), db, &ok);
    for (const auto &[ref, on] : gruplar) {
        // Checked before each write, because the next call takes the same flag and could hide an
        // earlier failure.
        if (!ok)
            break;
        PRMValue(PrmWrite, QStringLiteral("EVRSIH"), QStringLiteral("REF_%1").arg(ref), PrmGivenDatabase, on ? QStringLiteral("1") : QStringLiteral("0"),
                 db, &ok);
    }
    if (!ok || !year->commit(&st))
        return fail();
    return true;
}

namespace {

// The state shared by the vouchers of one run. It holds references to the caller's arguments, so
// it must not outlive puEvrakMuhasebelestir, and it is filled there by position, so the order of
// the members matters.
struct EsRun {
    qx::DbConnectionPtr year;
    const EvrakMuhSecim &secim;
    const EvrakMuhKontrol &kontrol;
    const std::function<void(int, int)> &progress;
    EvrakMuhSonuc &out;
    qx::DbStatus st;
    int done = 0, total = 0;
    // Whether a code is in the chart, asked once a run.
    QHash<QString, bool> chart;

    // A voucher date inside the working period and after the printed journal.
    bool open(const QDate &d) const
    {
        // Both ends of the working period are open days, while the day of the printed journal
        // itself is closed: with an officialDate of 31.01.2024, that day is refused and 01.02.2024
        // accepted. An officialDate of 0 sets no such limit.
        const MdlQuxorGenel::MinMaxDateRecord w = MdlQuxorGenel::MinMaxDate();
        const double S = qx::dayNumber(d);
        return d.isValid() && S >= w.minDate && S <= w.maxDate && !(w.officialDate > 0 && S <= w.officialDate);
    }

    bool accepted(const qx::DbRows &rows)
    {
        // One refused row refuses the whole voucher. A given kontrol replaces the chart lookup and
        // sees the first six columns of kEsCols. False can also mean that the lookup failed;
        // write() tells the two apart by st.
        for (const auto &r : rows.rows) {
            const QVariantList row{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5)};
            if (kontrol) {
                if (!kontrol(row))
                    return false;
                continue;
            }
            const QString code = r.value(1).toString();
            auto known = chart.constFind(code);
            if (known == chart.constEnd()) {
                QVariant n;
                if (!MuhDb::scalar(year, QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = ? )"), {code},
                                   &n, &st))
                    return false;
                // The answer is kept for unknown codes as well, so a code missing from the chart
                // is not looked up again for later vouchers.
                known = chart.insert(code, n.toLongLong() > 0);
            }
            if (!*known)
                return false;
        }
        return true;
    }

    // One voucher of the rows; false only when a statement failed.
    bool write(const qx::DbRows &rows, const QDate &date, const QString &desc, const EvrakMuhGrup &g)
    {
        // No rows means no voucher and no error.
        if (rows.rows.empty())
            return true;
        if (!accepted(rows)) {
            ++out.reddedilen;
            // A refusal leaves st in order and gives true, so the run goes on with the next
            // voucher and the rows stay staged; a failed lookup gives false and ends the run.
            return st.ok();
        }
        // A new object for each voucher, so no header or line value carries over from the one
        // before. Once YA_saveStart has succeeded, each error exit below must call YA_saveCancel
        // before returning.
        ClsMUH m;
        m.setInteractive(false);
        m.setCN(year);
        m.setCNHsp(year);
        m.setYA_fTip(4);
        m.setYA_kaynak(8);
        m.setYA_tarih(date);
        m.setYA_ack(desc);
        m.setYA_oKod1(g.ozelKod1);
        m.setYA_oKod2(g.ozelKod2);
        m.setYA_oKod3(g.ozelKod3);
        // A result of 0 means the voucher was not started, so there is nothing to cancel here.
        if (m.YA_saveStart(0, false, false, MdlQuxorGenel::APP_UserName()) == 0) {
            st = m.lastStatus();
            return false;
        }
        int lines = 0;
        QVariantList ids;
        for (const auto &r : rows.rows) {
            const bool stok = r.value(8).toBool() || r.value(8).toInt() != 0;
            m.setYD_hKod(r.value(1));
            m.setYD_no(r.value(2));
            m.setYD_ack(r.value(3));
            m.setYD_ba(r.value(4));
            m.setYD_tutar(r.value(5));
            m.setYD_tarih(r.value(6).isNull() ? QVariant() : QVariant(esDate(r.value(6))));
            m.setYD_tur(r.value(7));
            m.setYD_stok(stok);
            m.setYD_oKod1(r.value(9));
            m.setYD_oKod2(r.value(10));
            m.setYD_oKod3(r.value(11));
            m.setYD_Ref(0);
            const qint32 line = m.YD_save(0);
            if (line < 0) {
                // The status is taken before the cancel, which works on the same object.
                st = m.lastStatus();
                m.YA_saveCancel();
                return false;
            }
            ++lines;
            if (stok && m.STK()) {
                qx::DbRows mv;
                // The staged movements hang on the RowID of the staged line. They are saved again
                // through m.STK() under the number YD_save has just returned, which becomes their
                // link to the booked line.
                if (!MuhDb::rows(year,
                                 QStringLiteral("SELECT Kod, Miktar, [Birim Fiyat], [İade], [Toplam Tutar], Tip FROM TMP_StkHareket "
                                                "WHERE ( [KayıtId] = ? ) ORDER BY RowID"),
                                 {r.value(0)}, &mv, &st)) {
                    m.YA_saveCancel();
                    return false;
                }
                for (const auto &s : mv.rows) {
                    m.STK()->setYD_Ref(line);
                    m.STK()->setKod(s.value(0));
                    m.STK()->setMiktar(s.value(1));
                    m.STK()->setBFiyat(s.value(2));
                    m.STK()->setIade(s.value(3));
                    m.STK()->setTutarT(s.value(4));
                    m.STK()->setTip(s.value(5));
                    // Here 0 counts as a failure too, whereas YD_save above fails only below 0.
                    if (m.STK()->Save() <= 0) {
                        st = m.STK()->lastStatus();
                        m.YA_saveCancel();
                        return false;
                    }
                }
            }
            // Runs for each stock line, also when m.STK() gives nothing to save through, so no
            // movement is left behind without its staged line.
            if (stok && !MuhDb::exec(year, QStringLiteral("DELETE FROM TMP_StkHareket WHERE ( [KayıtId] = ? )"), {r.value(0)}, &st)) {
                m.YA_saveCancel();
                return false;
            }
            // Collected rather than deleted at once, so the lines go in a few statements after the
            // loop.
            ids << r.value(0);
        }
        // The staged rows go in the voucher's own transaction, a few hundred a statement.
        for (qsizetype at = 0; at < ids.size(); at += 500) {
            // mid() gives a shorter last part by itself: 1200 ids make statements of 500, 500 and
            // 200 marks.
            const QVariantList part = ids.mid(at, 500);
            QStringList marks;
            for (qsizetype i = 0; i < part.size(); ++i)
                marks << QStringLiteral("?");
            if (!MuhDb::exec(year,
                             QStringLiteral("DELETE FROM TMP_EvrakSih WHERE ( RowID IN ( %1 ) )").arg(marks.join(QStringLiteral(", "))),
                             part, &st)) {
                m.YA_saveCancel();
                return false;
            }
        }
        // Advances by staged rows, the unit in which the total was counted. Refused or closed
        // vouchers do not add to it, so a run may finish below the total.
        done += int(rows.rows.size());
        if (progress)
            progress(done, total);
        if (m.YA_saveEnd() != 0) {
            ++out.fis;
            out.satir += lines;
        }
        return true;
    }
};

}  // namespace

// Books the staged rows of the chosen groups, one voucher per document or one per period. There is
// no transaction around the run: vouchers finished before a failure stay booked, and their counts
// stand in `sonuc` even when the result is false. Refused vouchers and closed dates are not
// failures; they are reported in `sonuc` and the run continues.
bool puEvrakMuhasebelestir(const qx::DbConnectionPtr &year, const EvrakMuhSecim &secim, const EvrakMuhKontrol &kontrol,
                           const std::function<void(int, int)> &progress, EvrakMuhSonuc *sonuc, qx::DbStatus *status)
{
    QX_TRACE("MdlMuhasebe", "puEvrakMuhasebelestir");
    EvrakMuhSonuc local;
    EvrakMuhSonuc &out = sonuc ? *sonuc : local;
    // Cleared first, so a result object used for an earlier run does not add its counts to this
    // one.
    out = EvrakMuhSonuc();
    // The working period and the printed journal as the year file holds them now.
    if (!MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(year), true)) {  // it said what failed
        if (status)
            *status = qx::DbStatus::error(qx::DbFailed, QStringLiteral("Çalışma dönemi tarihleri okunamadı."));
        return false;
    }
    EsRun run{year, secim, kontrol, progress, out, {}, 0, 0};
    const auto fail = [&] {
        if (status)
            *status = run.st;
        return false;
    };
    const qint32 ilk = esDay(secim.ilk), son = esDay(secim.son);
    QVariant n;
    QStringList refs;
    // The dates come before the group numbers because the statement below has its BETWEEN marks
    // ahead of the IN list.
    QVariantList refParams{ilk, son};
    for (const EvrakMuhGrup &g : secim.gruplar) {
        refs << QStringLiteral("?");
        refParams << g.ref;
    }
    // Without a group the IN list would be empty, which is no valid condition; there is nothing to
    // book and the run ends well.
    if (refs.isEmpty())
        return true;
    if (!MuhDb::scalar(year,
                       QStringLiteral("SELECT COUNT(*) FROM TMP_EvrakSih WHERE ( Tarih BETWEEN ? AND ? ) AND ( [Evrak Tipi] IN ( %1 ) )")
                           .arg(refs.join(QStringLiteral(", "))),
                       refParams, &n, &run.st))
        return fail();
    run.total = n.toInt();
    for (const EvrakMuhGrup &g : secim.gruplar) {
        // An interval of 0 or below means one voucher per document; a positive one collects the
        // rows of each period into a single voucher.
        if (secim.aralik <= 0) {
            // The group's rows once, then document by document in the order
            // of their descriptions.
            qx::DbRows all;
            if (!MuhDb::rows(year,
                             QStringLiteral("SELECT %1, EvrakID FROM TMP_EvrakSih WHERE ( [Evrak Tipi] = ? ) AND ( Tarih BETWEEN ? AND ? ) "
                                            "ORDER BY Tarih, [Evrak No], RowID")
                                 .arg(kEsCols),
                             {g.ref, ilk, son}, &all, &run.st))
                return fail();
            // The map sorts by description and then by EvrakID, which sets the booking order. The
            // id in the key keeps two documents with the same description apart, and lines of one
            // document with different descriptions become separate vouchers.
            QMap<QPair<QString, qint64>, qx::DbRows> docs;
            for (const auto &r : all.rows) {
                qx::DbRows &d = docs[{r.value(3).toString(), r.value(12).toLongLong()}];
                d.rows.push_back(r);
            }
            for (auto it = docs.cbegin(); it != docs.cend(); ++it) {
                const qx::DbRows &rows = it.value();
                // The rows keep the order of the query, so the first one carries the earliest date
                // of the document, and the voucher takes that date.
                const QDate date = esDate(rows.rows.front().value(6));
                // A document dated into a closed period stays staged, as a period's would.
                if (!run.open(date)) {
                    // Group number and date in one text, for example "3|31.01.2024".
                    out.kapaliDonem << QStringLiteral("%1|%2").arg(g.ref).arg(date.toString(QStringLiteral("dd.MM.yyyy")));
                    continue;
                }
                // The voucher text is either the document's own description, taken from the map
                // key, or the one of the group.
                const QString desc = secim.evrakAciklama ? it.key().first : g.aciklama;
                if (!run.write(rows, date, desc, g))
                    return fail();
            }
            continue;
        }
        // Here the voucher is dated to the last day of its period, and that day alone is tested
        // against the working period. The group's description is used, since the rows may come
        // from several documents.
        for (const mdlString::DatePeriod &p : mdlString::datePeriods(secim.ilk, secim.son, secim.aralik)) {
            qx::DbRows rows;
            if (!MuhDb::rows(year,
                             QStringLiteral("SELECT %1 FROM TMP_EvrakSih WHERE ( [Evrak Tipi] = ? ) AND ( Tarih BETWEEN ? AND ? ) "
                                            "ORDER BY Tarih, [Evrak No], RowID")
                                 .arg(kEsCols),
                             {g.ref, esDay(p.start), esDay(p.end)}, &rows, &run.st))
                return fail();
            // Comes before the date test, so a closed period without staged rows is not reported
            // as left out.
            if (rows.rows.empty())
                continue;
            if (!run.open(p.end)) {
                out.kapaliDonem << QStringLiteral("%1|%2").arg(g.ref).arg(p.end.toString(QStringLiteral("dd.MM.yyyy")));
                continue;
            }
            if (!run.write(rows, p.end, g.aciklama, g))
                return fail();
        }
    }
    return true;
}

}  // namespace MdlMuhasebe
