/*
 * Reads the voucher tables for the list and the content view, and deletes a voucher with all that
 * hangs on it. Headers sit in MUH_YevmiyeAna, lines in MUH_YevmiyeDetay under YevmiyeRowID, and
 * stock movements point at a line through [KayıtId]. The two list readers share one column list
 * and hand back raw rows addressed by position, while fisIcerikOku builds typed rows and adds
 * group and total rows in memory before one final sort.
 */
#include "muh/core/MdlMuhasebe_FisListe.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisKayit.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QHash>

#include <algorithm>

namespace MdlMuhasebe {
namespace {

// The order must match fisListeKolonlari, since rows are relabelled by position, and the half
// voucher's cells in fisListeOku, which are set by index. A column added or moved here changes in
// all three places.
const QString kListCols = QStringLiteral(
    "RowID, Kontrol, [Referans No], [Yevmiye No], Tarih, [Açıklama], [Borç], [Alacak], [Özel Kod 1], [Özel Kod 2], "
    "[Özel Kod 3], [Fiş Tipi], [Kaynak Program], [Kayıt Sahibi], SpclTag");

double flR2(double v) { return mdlMainLibrary::gf_dbl_round(v, 2); }

}  // namespace

const QStringList &fisListeKolonlari()
{
    static const QStringList c{QStringLiteral("RowID"),      QStringLiteral("Kontrol"),       QStringLiteral("Referans No"),
                               QStringLiteral("Yevmiye No"), QStringLiteral("Tarih"),         QStringLiteral("Açıklama"),
                               QStringLiteral("Borç"),       QStringLiteral("Alacak"),        QStringLiteral("Özel Kod 1"),
                               QStringLiteral("Özel Kod 2"), QStringLiteral("Özel Kod 3"),    QStringLiteral("Fiş Tipi"),
                               QStringLiteral("Kaynak Program"), QStringLiteral("Kayıt Sahibi"), QStringLiteral("SpclTag")};
    return c;
}

bool fisListeOku(const qx::DbConnectionPtr &cn, qint32 firstDay, qint32 lastDay, const QString &leftoverPath,
                 qx::DbRows *out)
{
    QX_TRACE("FrmMuhFisAna", "prQueryMac_str");
    qx::DbStatus st;
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT %1 FROM MUH_YevmiyeAna WHERE ( Tarih BETWEEN ? AND ? ) ORDER BY Tarih, RowID")
                         .arg(kListCols),
                     {firstDay, lastDay}, out, &st))
        return false;
    out->columns = fisListeKolonlari();
    if (!leftoverPath.isEmpty()) {
        // One cell per column, filled by index: 0 to 3 get -1, which no stored RowID is mistaken
        // for, 5 the description and 11 the kind told from the path.
        QVector<QVariant> half(fisListeKolonlari().size());
        half[0] = -1;
        half[1] = -1;
        half[2] = -1;
        half[3] = -1;
        half[4] = 0;
        half[5] = QStringLiteral("Yarım Fiş");
        half[6] = 0.0;
        half[7] = 0.0;
        half[8] = half[9] = half[10] = QString();
        half[11] = fisTipiDosyadan(leftoverPath);
        half[12] = 1;
        half[13] = half[14] = QString();
        // Put in after the query has sorted the rest, so it stays on top although its date cell is
        // 0, whatever date range was asked for.
        out->rows.insert(out->rows.begin(), half);
    }
    return true;
}

bool fisListeBakiyesiz(const qx::DbConnectionPtr &cn, qx::DbRows *out)
{
    qx::DbStatus st;
    // Both totals are rounded before they are compared, so a stored 100.001 against 100.00 is not
    // reported. No date range applies.
    const bool ok = MuhDb::rows(cn,
                                QStringLiteral("SELECT %1 FROM MUH_YevmiyeAna WHERE ( ROUND( [Borç], 2 ) <> ROUND( [Alacak], 2 ) ) "
                                               "ORDER BY Tarih, RowID")
                                    .arg(kListCols),
                                {}, out, &st);
    out->columns = fisListeKolonlari();
    return ok;
}

QString prTmpFileChecked_str()
{
    // Every kind's work file of this taxpayer, session and year; the first found.
    for (int kind = 0; kind <= 5; ++kind) {
        // The lowest kind wins when several files exist: with files for kinds 2 and 4, the path of
        // kind 2 is returned.
        const QString path = mdlQuxorDB::prMuhFisTmpFilename_str(kind);
        if (!path.isEmpty() && qx::DbConnection::exists(path, mdlDBVersion::engine()))
            return path;
    }
    return QString();
}

// The lines are read whole and filtered afterwards, because the total row needs the hidden ones as
// well. Group sums grow while the lines are copied, and the order comes only from the sort at the
// end.
bool fisIcerikOku(const qx::DbConnectionPtr &cn, qint32 rowId, const QString &filter, const QString &fisAciklama,
                  QList<FisIcerikSatir> *result, QString *error)
{
    QX_TRACE("FrmMuhFisAna", "prQueryDac_str");
    QList<FisIcerikSatir> &out = *result;
    out.clear();
    qx::DbRows r;
    qx::DbStatus st;
    const auto fail = [&] {
        out.clear();
        return !error || (*error = QStringLiteral("Fişin satırları okunamadı: ") + st.message, false);
    };
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT D.Stok, D.[Hesap Kodu], H.[Hesap Adı], D.[Evrak Türü], D.[Evrak Tarihi], D.[Evrak No], "
                                    "D.[Açıklama], D.BA, D.Tutar, D.[Özel Kod 1], D.[Özel Kod 2], D.[Özel Kod 3] "
                                    "FROM MUH_YevmiyeDetay AS D LEFT JOIN MUH_HesapPlani AS H ON D.[Hesap Kodu] = H.[Hesap Kodu] "
                                    "WHERE ( D.YevmiyeRowID = ? )"),
                     {rowId}, &r, &st))
        return fail();
    // "320*" becomes "320%" and finds the codes beginning with 320; "320" without a star finds
    // that code alone. A blank filter skips the second query and lets every code through.
    QString like = filter.trimmed();
    like.replace(QLatin1Char('*'), QLatin1Char('%'));
    // Lines are matched like the text, with the layer's own LIKE: the text is bound.
    QStringList allowed;
    if (!like.isEmpty()) {
        qx::DbRows m;
        if (!MuhDb::rows(cn,
                         QStringLiteral("SELECT DISTINCT [Hesap Kodu] FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? ) AND "
                                        "( [Hesap Kodu] LIKE ? )"),
                         {rowId, like}, &m, &st))
            return fail();
        for (const auto &v : m.rows)
            allowed << v.at(0).toString();
    }
    double totB = 0, totA = 0;
    int longest = 0;
    struct Group {
        double b = 0, a = 0;
    };
    QHash<QString, Group> groups;  // main code + side
    // Totals and the longest code are taken before the two skips below, so the total row covers
    // the whole voucher. With debit lines of 100 and 50 and a filter that hides the 50, the total
    // still shows 150.
    for (const auto &v : r.rows) {
        const QString code = v.at(1).toString();
        const int ba = v.at(7).toInt();
        const double t = v.at(8).toDouble();
        (ba == 0 ? totB : totA) += t;
        longest = std::max(longest, int(code.size()));
        if (!like.isEmpty() && !allowed.contains(code))
            continue;
        if (v.at(2).isNull())
            continue;  // an account missing from the chart is not shown
        FisIcerikSatir s;
        s.stok = v.at(0).toInt() != 0 ? -1 : 0;
        s.hesapKodu = code;
        s.hesapAdi = v.at(2).toString();
        s.evrakTuru = v.at(3);
        s.evrakTarihi = v.at(4);
        s.evrakNo = v.at(5).toString();
        s.aciklama = v.at(6).toString();
        s.ba = ba;
        s.borc = ba == 0 ? t : 0;
        s.alacak = ba == 1 ? t : 0;
        s.ozelKod1 = v.at(9).toString();
        s.ozelKod2 = v.at(10).toString();
        s.ozelKod3 = v.at(11).toString();
        s.rowStyle = code.size() == 3 ? QStringLiteral("bold") : QString();
        out << s;
        // The key is the first three characters and the side, so 320.01 on credit goes to "320|1".
        // An account used on both sides gives two groups, and each sorts in front of the lines of
        // its own side.
        Group &g = groups[code.left(3) + QLatin1Char('|') + QString::number(ba)];
        (ba == 0 ? g.b : g.a) += t;
    }
    // When no code is longer than three characters the lines are main accounts themselves, and
    // group rows would only repeat them.
    if (longest > 3 && !groups.isEmpty()) {
        QHash<QString, QString> names;
        qx::DbRows n;
        QStringList mains;
        for (auto it = groups.constBegin(); it != groups.constEnd(); ++it)
            if (!mains.contains(it.key().section(QLatin1Char('|'), 0, 0)))
                mains << it.key().section(QLatin1Char('|'), 0, 0);
        QStringList marks;
        QVariantList params;
        for (const QString &m : mains) {
            marks << QStringLiteral("?");
            params << m;
        }
        if (!MuhDb::rows(cn,
                         QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] IN ( %1 ) )")
                             .arg(marks.join(QStringLiteral(", "))),
                         params, &n, &st))
            return fail();
        for (const auto &v : n.rows)
            names.insert(v.at(0).toString(), v.at(1).toString());
        for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
            const QString main = it.key().section(QLatin1Char('|'), 0, 0);
            // A main account the chart does not hold gets no group row; its lines stay.
            if (!names.contains(main))
                continue;
            FisIcerikSatir s;
            s.hesapKodu = main;
            s.hesapAdi = names.value(main);
            s.ba = it.key().section(QLatin1Char('|'), 1).toInt();
            s.borc = flR2(it->b);
            s.alacak = flR2(it->a);
            s.rowStyle = QStringLiteral("bold");
            s.grup = true;
            out << s;
        }
    }
    // Side 2 sorts after debit (0) and credit (1), which is what puts this row last.
    FisIcerikSatir total;
    total.stok = 2;
    total.hesapAdi = fisAciklama;
    total.aciklama = QStringLiteral("Fiş Toplamı");
    total.ba = 2;
    total.borc = flR2(totB);
    total.alacak = flR2(totA);
    total.rowStyle = QStringLiteral("total");
    out << total;
    // BA, Hesap Kodu, Evrak No, Açıklama: a group's 3-character code sorts ahead of its lines.
    std::stable_sort(out.begin(), out.end(), [](const FisIcerikSatir &x, const FisIcerikSatir &y) {
        if (x.ba != y.ba)
            return x.ba < y.ba;
        if (x.hesapKodu != y.hesapKodu)
            return x.hesapKodu < y.hesapKodu;
        // A line booked on main account 320 itself has the same side and code as its group row, so
        // the flag decides that the group comes first.
        if (x.grup != y.grup)
            return x.grup;
        if (x.evrakNo != y.evrakNo)
            return x.evrakNo < y.evrakNo;
        return x.aciklama < y.aciklama;
    });
    return true;
}

QStringList prCalisanHesaplar(const qx::DbConnectionPtr &cn)
{
    qx::DbRows r;
    qx::DbStatus st;
    QStringList out;
    // A failed read gives an empty list, the same answer as a year without lines.
    if (!MuhDb::rows(cn,
                     QStringLiteral("SELECT DISTINCT TRIM( [Hesap Kodu] ) FROM MUH_YevmiyeDetay WHERE ( [Hesap Kodu] IS NOT NULL ) "
                                    "AND ( TRIM( [Hesap Kodu] ) <> '' )"),
                     {}, &r, &st))
        return out;
    for (const auto &v : r.rows)
        out << v.at(0).toString();
    return out;
}

bool fisSil(const qx::DbConnectionPtr &cn, qint32 rowId, bool log)
{
    QX_TRACE("FrmMuhFisAna", "prFisDelete_bln");
    // The log entry and the three deletions share this transaction, and commit is reached only
    // when each of them worked.
    ServiceDb::Transaction unit(cn);
    if (!unit.isActive())
        return false;
    qx::DbStatus st;
    // The log comes first, while the voucher's rows still exist; a voucher that cannot be logged
    // is not deleted.
    if (log && !LOGSave(1, rowId, cn))
        return false;
    // Stock movements go first because they are found through the lines, then the lines, then the
    // header. Only the header's delete is counted: a RowID without a header ends in false and no
    // commit.
    int affected = 0;
    if (!MuhDb::exec(cn,
                     QStringLiteral("DELETE FROM STK_Hareket WHERE [KayıtId] IN ( SELECT RowID FROM MUH_YevmiyeDetay WHERE "
                                    "YevmiyeRowID = ? )"),
                     {rowId}, &st) ||
        !MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE ( YevmiyeRowID = ? )"), {rowId}, &st) ||
        !MuhDb::exec(cn, QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE ( RowID = ? )"), {rowId}, &st, &affected) ||
        affected == 0)
        return false;
    return unit.commit();
}

}  // namespace MdlMuhasebe
