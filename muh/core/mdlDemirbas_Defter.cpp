/*
 * Runs the single-entry ledgers' register queries through MuhDb on the connection that a DbasRef
 * carries, and hands back rows or a success flag with a reason text. Dates enter SQL as day
 * numbers from qx::dayNumber and are turned back with qx::dateOfDayNumber; sums go through KURUS
 * so that whole kuruş are added. The movement writer and the rate table filler each keep their
 * statements in one DbUnitOfWork and return without committing when a statement fails. The report
 * builder fills a temporary database of its own in a fixed order: selection, cards, movements,
 * lookups, views. Nothing is remembered between calls.
 */
#include "muh/core/mdlDemirbas_Defter.h"

#include "common/data/DbUnitOfWork.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <algorithm>

namespace mdlDemirbas {

using mdlMainLibrary::gf_dbl_round;

namespace {

// Bare table name. Statements on the register pass it through reg.table(), because the register
// may be reached under a qualifier on another file's connection.
const QString kHareketler = QStringLiteral("DBS_Hareketler");

}  // namespace

// The tests run from the exact type to the loosest: real dates first, then empty values, then
// numbers, and text parsing last. A value that yields no date comes back as an invalid QDate, so
// callers test isValid().
QDate puDmrbsTarih_dat(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (qx::isEmptyOrNull(v))
        return QDate();
    // Numeric text also passes this conversion: "45000" is read as day number 45000, while
    // "01.02.2024" fails it and goes on to the text parser. Numbers below 1 mean no date.
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d >= 1 ? qx::dateOfDayNumber(d) : QDate();
    return mdlMainLibrary::gf_dat_toDate(v);
}

QString puHareketDonemDefter_str(int type, const QDate &date, const QDate &purchase)
{
    // YenidenDegerleme and DuzeltmeAmortisman have no case here and get the empty label. Purchases
    // and sales are labelled before the date is looked at, so they keep their label even with an
    // invalid date.
    switch (type) {
    case Alis:
        return QStringLiteral("Alış");
    case Satis:
        return QStringLiteral("Satış");
    case DuzeltmeDemirbas:
    case Amortisman:
        if (!date.isValid())
            return QString();
        if (purchase.isValid() && date == purchase)
            return type == Amortisman ? QStringLiteral("Birikmiş Amortisman") : QStringLiteral("Yeniden Değerleme/Düzeltme");
        // Integer division makes the quarter: May gives (5 - 1) / 3 + 1 = 2, December (12 - 1) / 3
        // + 1 = 4.
        return QStringLiteral("Dönem ") + QString::number((date.month() - 1) / 3 + 1);
    default:
        return QString();
    }
}

qx::DbRows puDmrbsHareketListeDefter(const DbasRef &reg, const QString &code, int year, const QDate &purchase, bool *ok)
{
    qx::DbRows out;
    qx::DbStatus st;
    // reg is tested first, so reg.cn is not touched when the register could not be reached. The
    // status text is not passed on; the caller learns of a failure through ok alone.
    const bool good =
        reg && MuhDb::rows(reg.cn,
                           QStringLiteral("SELECT RowID, [DemirbaşKodu], Tarih, Tipi, Tutar, EntegRowID, EntegRowID_Glr FROM ") +
                               reg.table(kHareketler) +
                               QStringLiteral(" WHERE [DemirbaşKodu] = ? AND Tarih <= ? ORDER BY Tarih, RowID"),
                           {code, qx::dayNumber(QDate(year, 12, 31))}, &out, &st);
    if (ok)
        *ok = good;
    // The two extra columns are named even after a failed read, so an empty result does not tell a
    // card without movements from an unreadable table; ok does.
    out.columns << QStringLiteral("Yıl") << QStringLiteral("Dönem");
    // The positions follow the SELECT list above: 2 is Tarih, 3 is Tipi. Adding or moving a column
    // there means changing them here.
    for (auto &row : out.rows) {
        const QDate d = qx::dateOfDayNumber(mdlMainLibrary::gf_dbl_toDouble(row.at(2)));
        row << d.year() << puHareketDonemDefter_str(row.at(3).toInt(), d, purchase);
    }
    return out;
}

bool puDmrbsListeDefter(const DbasRef &reg, int year, const QStringList &fields, qx::DbRows *out, QString *error)
{
    // The field names become statement text; the brackets let names with spaces such as Alış
    // Tarihi work. Each must be an existing column name, and the list must hold at least one, or
    // the SELECT would have no columns.
    QStringList cols;
    for (const QString &f : fields)
        cols << QLatin1Char('[') + f + QLatin1Char(']');
    qx::DbStatus st;
    if (!reg || !MuhDb::rows(reg.cn, QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                         reg.table(QStringLiteral("DBS_Demirbas")) +
                                         QStringLiteral(" WHERE [Alış Tarihi] <= ? ORDER BY Kodu"),
                             {qx::dayNumber(QDate(year, 12, 31))}, out, &st)) {
        // When reg is unset the query is skipped and st stays empty, so the reason is then a fixed
        // text instead of st.message.
        if (error)
            *error = reg ? st.message : QStringLiteral("Demirbaş veritabanına ulaşılamadı.");
        return false;
    }
    return true;
}

QDate puDmrbsKrediSonTarih_dat(const QDate &purchase, const QDate &creditEnd)
{
    // Without a purchase date there are no bounds to clamp to, so the end is returned unchanged.
    // Bought on 15.03.2022, an end of 10.06.2024 becomes 31.12.2022 and one of 01.02.2022 becomes
    // 15.03.2022. The purchase date cannot lie after the last day of its own year, which keeps the
    // bounds in the order std::clamp requires.
    if (!creditEnd.isValid() || !purchase.isValid())
        return creditEnd;
    return std::clamp(creditEnd, purchase, QDate(purchase.year(), 12, 31));
}

// Tries an UPDATE first and falls back to an INSERT when that touched no row, both in one unit of
// work. The amount is tested before the connection, so a zero amount succeeds even when the
// register cannot be reached.
bool puDmrbsHrktYaz(const DbasRef &reg, qint32 rowId, const QString &code, const QDate &date, int type, double amount,
                    qint32 link, qint32 linkIncome, qint32 *written, QString *error)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        if (written)
            *written = 0;
        return false;
    };
    if (written)
        *written = 0;
    if (amount <= 0)
        return true;
    if (!reg)
        return failed(QStringLiteral("Demirbaş veritabanına ulaşılamadı."));
    if (code.trimmed().isEmpty() || !date.isValid())
        return failed(QStringLiteral("Demirbaş hareketinin kodu veya tarihi yok."));
    // With a qualifier the register lies in another file than the connection's own, so the unit is
    // told both paths; without one the list stays empty.
    QStringList files;
    if (!reg.qualifier.isEmpty())
        files << reg.cn->path() << reg.path;
    qx::DbUnitOfWork unit(reg.cn, files);
    qx::DbStatus st;
    if (!unit.begin(&st))
        return failed(st.message);
    const QString t = reg.table(kHareketler);
    const double now = qx::dayNumber(QDateTime::currentDateTime());
    // Both statements share this order: seven values as listed, then RowID as the eighth, which is
    // the WHERE value of the UPDATE and the last column of the INSERT. Change the three places
    // together.
    const QVariantList values{code, qx::dayNumber(date), type, gf_dbl_round(amount, 2), link, linkIncome, now};
    int affected = 0;
    if (rowId > 0 &&
        !MuhDb::exec(reg.cn, QStringLiteral("UPDATE ") + t +
                                 QStringLiteral(" SET [DemirbaşKodu] = ?, Tarih = ?, Tipi = ?, Tutar = ?, EntegRowID = ?, "
                                                "EntegRowID_Glr = ?, [fld_00_recordTimeæ] = ? WHERE RowID = ?"),
                     values + QVariantList{rowId}, &st, &affected))
        return failed(st.message);
    qint32 id = rowId;
    // A movement that has vanished is not restored under its old number: with rowId 17 gone and a
    // highest RowID of 41, the new row becomes 42, and the caller must store the number it gets
    // back.
    if (rowId <= 0 || affected == 0) {
        // The next number inside the write's own transaction.
        QVariant maxId;
        if (!MuhDb::scalar(reg.cn, QStringLiteral("SELECT MAX( RowID ) FROM ") + t, {}, &maxId, &st))
            return failed(st.message);
        id = mdlMainLibrary::gf_lng_toLong(maxId) + 1;
        if (!MuhDb::exec(reg.cn, QStringLiteral("INSERT INTO ") + t +
                                     QStringLiteral(" ( [DemirbaşKodu], Tarih, Tipi, Tutar, EntegRowID, EntegRowID_Glr, "
                                                    "[fld_00_recordTimeæ], RowID ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
                         values + QVariantList{id}, &st))
            return failed(st.message);
    }
    if (!unit.commit(&st))
        return failed(st.message);
    // Set only after the commit, so that a caller does not keep the number of a movement that was
    // rolled back.
    if (written)
        *written = id;
    return true;
}

// Example: a purchase of 10000, type 2 of 500, type 5 of 1000, type 3 of 2000 and type 6 of 100
// give 10000 + 1500 - 2100 = 9400. The purchase amount comes from the caller, since type 1
// movements count as 0 here. value must not be null and is left untouched on failure.
bool puDmrbsDefterDegeri(const DbasRef &reg, const QString &code, double purchaseAmount, const QDate &saleDate, double *value,
                         QString *error)
{
    QVariant v;
    qx::DbStatus st;
    // Whole kuruş summed as integers, the cost base's types added and the
    // accumulated depreciation's taken away in one pass.
    if (!reg || !MuhDb::scalar(reg.cn,
                               QStringLiteral("SELECT ROUND( SUM( CASE WHEN Tipi IN ( 2, 5 ) THEN KURUS( Tutar ) "
                                              "WHEN Tipi IN ( 3, 6 ) THEN -KURUS( Tutar ) ELSE 0 END ) / 100, 2 ) FROM ") +
                                   reg.table(kHareketler) + QStringLiteral(" WHERE [DemirbaşKodu] = ? AND Tarih <= ?"),
                               {code, qx::dayNumber(saleDate)}, &v, &st)) {
        if (error)
            *error = reg ? st.message : QStringLiteral("Demirbaş veritabanına ulaşılamadı.");
        return false;
    }
    *value = gf_dbl_round(purchaseAmount + mdlMainLibrary::gf_dbl_toDouble(v), 2);
    return true;
}

int puDmrbsTkfoHazirla(const qx::DbConnectionPtr &cn, int year, QString *error)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return -1;
    };
    if (!cn)
        return failed(QStringLiteral("Ortak tanımlar veritabanına ulaşılamadı."));
    qx::DbUnitOfWork unit(cn);
    qx::DbStatus st;
    if (!unit.begin(&st))
        return failed(st.message);
    int made = 0;
    for (const int y : {year - 1, year}) {
        QVariant n;
        if (!MuhDb::scalar(cn, QStringLiteral("SELECT COUNT(*) FROM DBS_TKFO WHERE [Yıl] = ?"), {y}, &n, &st))
            return failed(QStringLiteral("Ticari kredi faiz oranları okunamadı: ") + st.message);
        // One existing row is enough to leave the year alone, so rates already entered are not
        // doubled or reset. A year with fewer than twelve rows is not topped up.
        if (mdlMainLibrary::gf_lng_toLong(n) > 0)
            continue;
        for (int m = 1; m <= 12; ++m) {
            if (!MuhDb::exec(cn, QStringLiteral("INSERT INTO DBS_TKFO ( [Yıl], Ay, Oran ) VALUES ( ?, ?, 0 )"), {y, m}, &st))
                return failed(QStringLiteral("Ticari kredi faiz oranları yazılamadı: ") + st.message);
            ++made;
        }
    }
    if (!unit.commit(&st))
        return failed(QStringLiteral("Ticari kredi faiz oranları yazılamadı: ") + st.message);
    return made;
}

QString puDmrbsRaporSablon_str(RaporTuru kind)
{
    switch (kind) {
    case RaporListe:
        return QStringLiteral("DBS_Liste");
    case RaporHareket:
        return QStringLiteral("DBS_Hareket");
    case RaporAmrtDzltm:
        // Breaks out to the return after the switch, so a value outside the enum gets the same
        // template name.
        break;
    }
    return QStringLiteral("DBS_AmrtDzltm");
}

QString puDmrbsRaporDb(RaporTuru kind, const qx::DbConnectionPtr &dbas, const qx::DbConnectionPtr &common,
                       const QStringList &codes, int y, QString *error)
{
    QString path;
    qx::DbConnectionPtr work = mdlDatabaseAdo::DBTempCreate(path);
    if (!work) {
        *error = QStringLiteral("Rapor çalışma veritabanı oluşturulamadı.");
        return QString();
    }
    // The kind decides what goes in: the list takes only the selected cards; the movement report
    // takes all cards and movements and selects in its view; the third takes the selected cards,
    // the movements and seven sum views. error is written without a null test and must point to a
    // string.
    const bool list = kind == RaporListe;
    const bool moves = kind == RaporHareket;
    qx::DbStatus st;
    // A selection that was not written whole would print other cards than
    // the selected ones, and a table not copied a report without its rows.
    const auto failed = [&](const QString &what) {
        *error = what + QStringLiteral(": ") + (st.message.isEmpty() ? mdlDatabaseAdo::DBLastError() : st.message);
        // st is captured by reference, so the message of a failed exec wins; the mdlDatabaseAdo
        // helpers do not fill it, and their reason comes from DBLastError(). The work database is
        // closed on each of these exits.
        work->close();
        return QString();
    };
    // The codes go in as rows, so that no code becomes statement text.
    if (!mdlDatabaseAdo::DBCreateTable(work, QStringLiteral("DBS_Secili"), QStringLiteral("Kodu,TXT,50")))
        return failed(QStringLiteral("Seçili demirbaşlar tablosu oluşturulamadı"));
    for (const QString &c : codes)
        if (!MuhDb::exec(work, QStringLiteral("INSERT INTO DBS_Secili ( Kodu ) VALUES ( ? )"), {c}, &st))
            return failed(QStringLiteral("Seçili demirbaşlar rapora yazılamadı"));
    if (!mdlDatabaseAdo::DBQueryToTable(dbas, work, QStringLiteral("DBS_Demirbas"), QStringLiteral("SELECT * FROM DBS_Demirbas"), 0))
        return failed(QStringLiteral("Demirbaş kartları rapora kopyalanamadı"));
    // Skipped for the movement report, whose view picks the cards through DBS_Secili itself.
    if (!moves && !MuhDb::exec(work, QStringLiteral("DELETE FROM DBS_Demirbas WHERE NOT EXISTS ( SELECT 1 FROM DBS_Secili AS S "
                                                     "WHERE S.Kodu = DBS_Demirbas.Kodu )"),
                               {}, &st))
        return failed(QStringLiteral("Seçilmeyen demirbaşlar rapordan çıkarılamadı"));
    if (!list && !mdlDatabaseAdo::DBQueryToTable(dbas, work, QStringLiteral("DBS_Hareketler"),
                                                 QStringLiteral("SELECT * FROM DBS_Hareketler"), 0))
        return failed(QStringLiteral("Demirbaş hareketleri rapora kopyalanamadı"));
    QStringList lookups{QStringLiteral("DBS_XX_DemirbasTip"), QStringLiteral("DBS_XX_AmortYontem")};
    if (moves)
        lookups << QStringLiteral("DBS_XX_HareketTip");
    for (const QString &t : lookups)
        if (!mdlDatabaseAdo::DBQueryToTable(common, work, t, QStringLiteral("SELECT RowId, [Adı] FROM ") + t, 0))
            return failed(QStringLiteral("'%1' listesi rapora kopyalanamadı").arg(t));
    // Writes a date bound into the text of a view, for example DATESERIAL( 2024, 6, 30 ).
    const auto day = [](int year, int month, int d) { return QStringLiteral("DATESERIAL( %1, %2, %3 )").arg(year).arg(month).arg(d); };
    if (moves) {
        // The inner join leaves out cards without movements, while the left joins keep a movement
        // whose type or method has no lookup row; its name is then null.
        mdlDatabaseAdo::DBCreateView(
            work, QStringLiteral("DBas_Hareket"),
            QStringLiteral("SELECT DBS.Kodu AS DBas_Kodu, DBS.[Adı] AS DBas_Adi, COALESCE( DBS.[Satıldı], 0 ) AS DBas_Satildi, "
                           "COALESCE( DBS.[Düzeltme], 0 ) AS DBas_Duzelt, DBS.[Amortisman Oranı] AS DBas_AmortOran, DBS.[Ömrü] AS DBas_Omru, "
                           "DTP.[Adı] AS DBas_Tipi, AMR.[Adı] AS DBas_AmortTipi, HRK.Tarih AS Hrkt_Tarih, HRK.Tipi AS Hrkt_TipId, "
                           "DHT.[Adı] AS Hrkt_TipAdi, HRK.Tutar AS Hrkt_Tutar "
                           "FROM DBS_Demirbas AS DBS INNER JOIN DBS_Hareketler AS HRK ON DBS.Kodu = HRK.[DemirbaşKodu] "
                           "LEFT JOIN DBS_XX_DemirbasTip AS DTP ON DBS.Tipi = DTP.RowId "
                           "LEFT JOIN DBS_XX_HareketTip AS DHT ON HRK.Tipi = DHT.RowId "
                           "LEFT JOIN DBS_XX_AmortYontem AS AMR ON DBS.[Amortisman Yöntemi] = AMR.RowId "
                           "WHERE DBS.Kodu IN ( SELECT Kodu FROM DBS_Secili ) AND HRK.Tarih <= ") +
                day(y, 12, 31) + QStringLiteral(" ORDER BY DBS.Kodu, HRK.Tipi, HRK.Tarih"));
    } else if (!list) {
        struct View
        {
            const char *name, *types;
            int from, to;  // months of the working year; 0: from the beginning
        };
        // AMRTX reaches back to the first movement, AMRT0 holds the working year alone and AMRT1
        // to AMRT4 its quarters. For 2024, AMRT2 runs from 1 April to 30 June, the last day coming
        // from daysInMonth().
        for (const View &v : {View{"DZLTM", "2, 5", 0, 12}, View{"AMRTX", "3, 6", 0, 12}, View{"AMRT0", "3, 6", 1, 12},
                              View{"AMRT1", "3, 6", 1, 3}, View{"AMRT2", "3, 6", 4, 6}, View{"AMRT3", "3, 6", 7, 9},
                              View{"AMRT4", "3, 6", 10, 12}}) {
            QString where = QStringLiteral("Tipi IN ( %1 ) AND Tarih <= ").arg(QLatin1String(v.types)) +
                            day(y, v.to, QDate(y, v.to, 1).daysInMonth());
            if (v.from > 0)
                where += QStringLiteral(" AND Tarih >= ") + day(y, v.from, 1);
            // Grouping by card means that a card without matching movements has no row in the
            // view, rather than a 0.
            mdlDatabaseAdo::DBCreateView(work, QString::fromLatin1(v.name),
                                         QStringLiteral("SELECT [DemirbaşKodu] AS Kodu, ROUND( SUM( KURUS( Tutar ) ) / 100, 2 ) "
                                                        "AS xxValue FROM DBS_Hareketler WHERE ") +
                                             where + QStringLiteral(" GROUP BY [DemirbaşKodu]"));
        }
    }
    work->close();
    return path;
}

}  // namespace mdlDemirbas
