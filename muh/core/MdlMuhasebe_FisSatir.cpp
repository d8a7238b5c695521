/*
 * Works on the lines of the voucher being edited: totals, balancing amounts, deletion and a search
 * for lines entered twice. The work connection holds the open voucher, whose RowState marks a line
 * as unchanged (0), new (1), changed (2) or deleted (3); the main connection holds the stored
 * vouchers. For the duplicate search, dblRecHazirla turns a text into account prefixes,
 * MUH_DblRec_Check counts matches and prepares a listing query, and dblRecDevam puts the question.
 * The listing itself is left to one process-wide handler, for which dblRecSatirlar can fetch the
 * rows.
 */
#include "muh/core/MdlMuhasebe_FisSatir.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_FisUret.h"
#include "muh/core/MuhDb.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QSet>

#include <cmath>

namespace MdlMuhasebe {
namespace {

double r2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

DblRecShowHandler &showHandler()
{
    // Created on first use, so it can be set from other files' start-up code whatever order that
    // runs in.
    static DblRecShowHandler h;
    return h;
}

// "( YD.[Hesap Kodu] LIKE ? OR … )" with one bound prefix pattern per code.
QString prefixCondition(const DblRecKodlar &codes, QVariantList &params)
{
    // Appends to params in the order of its marks, so values for marks further left must already
    // be there. Without prefixes the bracket would be empty; MUH_DblRec_Check returns before that
    // can happen.
    QStringList parts;
    for (const QString &p : codes.prefixes) {
        parts << QStringLiteral("YD.[Hesap Kodu] LIKE ?");
        params << p + QLatin1Char('%');
    }
    return QStringLiteral("( %1 )").arg(parts.join(QStringLiteral(" OR ")));
}

}  // namespace

bool prFisToplam(const qx::DbConnectionPtr &work, int fisTip, double &borc, double &alacak)
{
    qx::DbRows r;
    qx::DbStatus st;
    // Null is read as state 0, because in SQL a comparison of Null with 3 is not true and the line
    // would drop out of the sums.
    if (!MuhDb::rows(work,
                     QStringLiteral("SELECT %1, %2 FROM MUH_YevmiyeDetay WHERE ( IIF( RowState IS NULL, 0, RowState ) <> 3 )")
                         .arg(MuhDb::sideSum(QStringLiteral("BA"), QStringLiteral("Tutar"), 0),
                              MuhDb::sideSum(QStringLiteral("BA"), QStringLiteral("Tutar"), 1)),
                     {}, &r, &st))
        return false;
    // The caller's borc and alacak are written only after a successful read.
    const double b = r.rows.empty() ? 0 : r2(r.rows.front().at(0).toDouble());
    const double a = r.rows.empty() ? 0 : r2(r.rows.front().at(1).toDouble());
    // Collection and payment vouchers count their hidden cash side too: a
    // twin that did not follow its line leaves the voucher unbalanced.
    (void)fisTip;
    borc = b;
    alacak = a;
    return true;
}

bool fisKaydetEnabled(double borc, double alacak, bool changed)
{
    // 0 against 0 cannot be saved even when changed. Sides are compared rounded, so sums of 0.1 +
    // 0.2 and 0.3 count as equal.
    return (borc > 0 || alacak > 0) && r2(borc) == r2(alacak) && changed;
}

SatirTutar fisBakiyeTutari(const qx::DbConnectionPtr &work, qint32 currentRowId)
{
    SatirTutar out;
    QVariant v;
    qx::DbStatus st;
    if (!MuhDb::scalar(work,
                       QStringLiteral("SELECT %1 FROM MUH_YevmiyeDetay "
                                      "WHERE ( RowID <> ? ) AND ( IIF( RowState IS NULL, 0, RowState ) <> 3 )")
                           .arg(MuhDb::balanceSum(QStringLiteral("BA"), QStringLiteral("Tutar"))),
                       {currentRowId}, &v, &st))
        return out;
    // The current line is left out of the sum, so this is what it has to offset: 50 gives side 1
    // with 50, -50 gives side 0 with 50. At 0 the result goes back as constructed, as after a
    // failed read.
    const double sum = r2(v.toDouble());
    if (sum == 0)
        return out;
    out.change = true;
    out.ba = sum > 0 ? 1 : 0;
    out.tutar = std::fabs(sum);
    return out;
}

SatirTutar hesapKapatmaTutari(const QString &hesapKodu, const qx::DbConnectionPtr &mainDB)
{
    SatirTutar out;
    double b = 0, a = 0, bakiye = 0;
    MUH_HesapBakiye(hesapKodu, b, a, bakiye, QStringLiteral("ADK"), mainDB);
    // Taken again from the two sides, replacing the balance the call filled in. With b 300 and a
    // 120 the closing line is 180 on side 1. Unlike fisBakiyeTutari, a zero balance still sets
    // change, with amount 0.
    bakiye = r2(b - a);
    out.change = true;
    out.ba = bakiye > 0 ? 1 : 0;
    out.tutar = std::fabs(bakiye);
    return out;
}

bool fisSatirSil(const qx::DbConnectionPtr &work, const QList<qint32> &rowIds)
{
    qx::DbStatus st;
    // A line's cash twin goes with it: marked deleted with a stored line, removed with a new one.
    const bool twins = kasaBagVar(work);
    // Handles either the line itself or the rows whose KasaRowID points at it. New rows are
    // removed, their stock movements first because those are found through the rows; the update
    // then meets only stored rows, which stay as state 3 and hidden, with their movements kept.
    const auto remove = [&](qint32 id, bool byLink) {
        const QString where = byLink ? QStringLiteral("KasaRowID") : QStringLiteral("RowID");
        return MuhDb::exec(work,
                           QStringLiteral("DELETE FROM STK_Hareket WHERE [KayıtId] IN ( SELECT RowID FROM MUH_YevmiyeDetay "
                                          "WHERE ( %1 = ? ) AND ( RowState = 1 ) )").arg(where),
                           {id}, &st) &&
               MuhDb::exec(work, QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE ( %1 = ? ) AND ( RowState = 1 )").arg(where),
                           {id}, &st) &&
               MuhDb::exec(work,
                           QStringLiteral("UPDATE MUH_YevmiyeDetay SET RowState = 3, RowVisible = 0 WHERE ( %1 = ? )").arg(where),
                           {id}, &st);
    };
    ServiceDb::Transaction tx(work);
    if (!tx.isActive())
        return false;
    for (qint32 id : rowIds) {
        if (twins && !remove(id, true))
            return false;
        if (!remove(id, false))
            return false;
    }
    return tx.commit();
}

bool fisEvrakTarihiSinirla(const qx::DbConnectionPtr &work, double headerDay)
{
    qx::DbStatus st;
    // Only later dates are pulled back: with header day 45000, a line of 45010 becomes 45000 and
    // one of 44990 stays. An unchanged line turns into a changed one, while new and deleted lines
    // keep their state.
    return MuhDb::exec(work,
                       QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Tarihi] = ?, RowState = IIF( RowState = 0, 2, RowState ) "
                                      "WHERE ( [Evrak Tarihi] > ? )"),
                       {headerDay, headerDay}, &st);
}

DblRecKodlar dblRecHazirla(const QString &codesText)
{
    DblRecKodlar out;
    out.text = codesText;
    QString t = codesText;
    // "320*,120+100" becomes "320,120,100". A star left at the end of the text is dropped by the
    // character filter below.
    for (const QString &sep : {QStringLiteral("+"), QStringLiteral("*,"), QStringLiteral(",*")})
        t.replace(sep, QStringLiteral(","));
    QSet<QString> seen;
    for (const QString &raw : t.split(QLatin1Char(','))) {
        // A "-" inside a code is a level separator to the normaliser; a list
        // separator only between codes.
        QString code = mdlTool::gsHesapKodOnar(raw);
        // Only letters, digits and dots remain, so a prefix brings no % or _ into the LIKE
        // pattern. An empty one is skipped, since it would match every account.
        QString clean;
        for (const QChar c : code)
            if (c.isLetterOrNumber() || c == QLatin1Char('.'))
                clean += c;
        if (clean.isEmpty() || seen.contains(clean))
            continue;
        seen.insert(clean);
        out.prefixes << clean;
    }
    return out;
}

bool dblRecKontrolEdilir(const DblRecKodlar &codes, const QString &hesapKodu)
{
    // The account passes through the same normaliser as the listed codes, so both are compared in
    // one form.
    const QString code = mdlTool::gsHesapKodOnar(hesapKodu);
    if (code.isEmpty())
        return false;
    for (const QString &p : codes.prefixes)
        if (code.startsWith(p, Qt::CaseInsensitive))
            return true;
    return false;
}

// The open voucher is searched first, and a hit there returns with display untouched; a hit among
// stored vouchers fills it. dblRecDevam tells the cases apart by that, so display must come in
// empty.
int MUH_DblRec_Check(DblRecSorgu &display, qint32 fisRowId, qint32 lineRowId, const QString &hesapKodu,
                     const QString &evrakNo, const QString &aciklama, int ba, double tutar,
                     const DblRecKodlar &codes, const qx::DbConnectionPtr &work, const qx::DbConnectionPtr &mainIn)
{
    QX_TRACE("MdlMuhasebe", "MUH_DblRec_Check");
    if (!dblRecKontrolEdilir(codes, hesapKodu))
        return 0;
    // An empty text is bound as an empty text, never as Null (which equals nothing).
    const QString no = evrakNo.isNull() ? QStringLiteral("") : evrakNo;
    const QString ack = aciklama.isNull() ? QStringLiteral("") : aciklama;
    QVariantList params{no, ack, ba, r2(tutar)};
    const QString base = QStringLiteral("FROM MUH_YevmiyeDetay AS YD WHERE ( IIF( YD.[Evrak No] IS NULL, '', YD.[Evrak No] ) = ? ) "
                                        "AND ( IIF( YD.[Açıklama] IS NULL, '', YD.[Açıklama] ) = ? ) AND ( YD.BA = ? ) "
                                        "AND ( ROUND( YD.Tutar, 2 ) = ? ) AND ") +
                         prefixCondition(codes, params);
    qx::DbStatus st;
    if (work) {
        QString sql = QStringLiteral("SELECT COUNT(*) ") + base +
                      QStringLiteral(" AND ( IIF( YD.RowState IS NULL, 0, YD.RowState ) <> 3 )");
        QVariantList p = params;
        // A line already in the work table would otherwise match itself.
        if (lineRowId > 0) {
            sql += QStringLiteral(" AND ( YD.RowID <> ? )");
            p << lineRowId;
        }
        QVariant n;
        if (MuhDb::scalar(work, sql, p, &n, &st) && n.toInt() > 0)
            return n.toInt();
    }
    const qx::DbConnectionPtr main = mainIn ? mainIn : mdlQuxorDB::puCn_ado(1);
    if (!main)
        return 0;
    QVariantList p = params;
    // Keeps the stored copy of the voucher being edited from counting as a duplicate. Its mark
    // stands last, so its value does too.
    p << fisRowId;
    qx::DbRows found;
    if (!MuhDb::rows(main, QStringLiteral("SELECT YD.YevmiyeRowID ") + base + QStringLiteral(" AND ( YD.YevmiyeRowID <> ? )"), p,
                     &found, &st) ||
        found.rows.empty())
        return 0;
    QStringList marks;
    QVariantList ids;
    QSet<qint64> seen;
    for (const auto &r : found.rows) {
        // There is one row per matching line, but each voucher is listed once. Two lines in
        // voucher 12 and one in 15 give ids 12 and 15 and a returned count of 3.
        const qint64 id = r.at(0).toLongLong();
        if (seen.contains(id))
            continue;
        seen.insert(id);
        marks << QStringLiteral("?");
        ids << id;
    }
    // Side, amount and account are not conditions here, so the listing shows all lines with that
    // document number and description in the vouchers found. dblRecSatirlar reads these columns by
    // position.
    display.sql = QStringLiteral(
                      "SELECT YA.[Referans No], YA.Tarih, YA.[Açıklama] AS FisAciklama, YD.[Hesap Kodu], HP.[Hesap Adı], "
                      "YD.[Evrak No], YD.[Açıklama], IIF( YD.BA = 0, YD.Tutar, 0 ) AS [Borç], "
                      "IIF( YD.BA = 1, YD.Tutar, 0 ) AS Alacak "
                      "FROM ( MUH_YevmiyeDetay AS YD INNER JOIN MUH_YevmiyeAna AS YA ON YD.YevmiyeRowID = YA.RowID ) "
                      "LEFT JOIN MUH_HesapPlani AS HP ON YD.[Hesap Kodu] = HP.[Hesap Kodu] "
                      "WHERE ( IIF( YD.[Evrak No] IS NULL, '', YD.[Evrak No] ) = ? ) AND "
                      "( IIF( YD.[Açıklama] IS NULL, '', YD.[Açıklama] ) = ? ) AND ( YA.RowID IN ( %1 ) ) "
                      "ORDER BY YA.Tarih, YA.RowID, YD.RowID")
                      .arg(marks.join(QStringLiteral(", ")));
    display.params = QVariantList{no, ack} + ids;
    return int(found.rows.size());
}

DblRecShowHandler setDblRecShowHandler(DblRecShowHandler handler)
{
    DblRecShowHandler old = std::move(showHandler());
    showHandler() = std::move(handler);
    return old;
}

bool MUH_DblRec_Show(const DblRecSorgu &display)
{
    QX_TRACE("MdlMuhasebe", "MUH_DblRec_Show");
    qx::MessageRequest note;
    note.text = QStringLiteral("Aynı Değerlere Sahip Kayıt(lar)a Rastlandı.");
    note.icon = qx::IconNone;
    note.timeoutSeconds = 1;
    qx::showMessage(note);
    if (showHandler())
        showHandler()(display);
    qx::MessageRequest ask;
    ask.text = QStringLiteral("İşleme Devam Etmek İstiyor musunuz?");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconCritical;
    ask.defaultButton = 1;
    // True means stop; dblRecDevam turns it round.
    return qx::showMessage(ask) == qx::ResNo;
}

QList<DblRecSatir> dblRecSatirlar(const DblRecSorgu &display, const qx::DbConnectionPtr &mainIn)
{
    QList<DblRecSatir> out;
    const qx::DbConnectionPtr main = mainIn ? mainIn : mdlQuxorDB::puCn_ado(1);
    qx::DbRows r;
    qx::DbStatus st;
    if (display.isEmpty() || !main || !MuhDb::rows(main, display.sql, display.params, &r, &st))
        return out;
    for (const auto &v : r.rows) {
        DblRecSatir s;
        // The three texts are filled in by one arg call, so a "%1" inside a description is not
        // taken for a place mark.
        s.fis = QStringLiteral("%1 - %2 - %3")
                    .arg(v.at(0).toString(), qx::dateOfDayNumber(v.at(1).toDouble()).toString(QStringLiteral("dd.MM.yyyy")),
                         v.at(2).toString());
        s.hesap = v.at(3).toString() + QStringLiteral(" - ") + v.at(4).toString();
        s.aciklama = v.at(5).toString() + QLatin1Char(' ') + v.at(6).toString();
        s.borc = v.at(7).toDouble();
        s.alacak = v.at(8).toDouble();
        out << s;
    }
    return out;
}

bool dblRecDevam(int count, const DblRecSorgu &display)
{
    if (count <= 0)
        return true;
    if (!display.isEmpty())
        return !MUH_DblRec_Show(display);
    // Reached when the match lies in the open voucher itself, for which no listing query exists.
    qx::MessageRequest ask;
    ask.text = QStringLiteral("Bu fişte ilgili kayıta rastlandı.\r\nİşleme devam etmek istiyor musunuz?");
    ask.buttons = qx::MsgYesNo;
    ask.icon = qx::IconCritical;
    ask.defaultButton = 1;
    return qx::showMessage(ask) == qx::ResYes;
}

}  // namespace MdlMuhasebe
