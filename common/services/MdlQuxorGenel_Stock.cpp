/*
 * Builds a temporary stock database as of a day and works out unit costs from it. gf_ado_stokCN
 * and gf_ado_stokTotalsCN both run stockWork, which reads the year's tables in place or copies
 * them, fills the work tables and hands over the open connection and its path. The first stores
 * single movements and sums them afterwards; the second sums at the source and collects purchases.
 * STK_MaliyetHesapla reads stored movements, so it needs a database of the first form or one from
 * a builder of that form. Until the handover a StockWorkDb owns the new database, so early returns
 * remove it.
 */
#include "common/services/MdlQuxorGenel_Stock.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/SqlDialect.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QDate>

#include <utility>

namespace MdlQuxorGenel {

namespace {

using mdlMainLibrary::gf_dbl_round;
using mdlMainLibrary::gf_dbl_toDouble;

// The module kind without stock: stockWork hands back just the source connection for it, and
// costing gives 0.
constexpr int kFreelance = 5;

// The columns are filled and queried by name further down and also handed to other builders
// through stockMovementFields, so a renamed column must change in the insert lists and the queries
// too.
const QString kHareketTemp = QStringLiteral(
    "Tarih,Date|Kod,TXT|Adı,TXT|Evrak No,TXT|Açıklama,TXT|BA,Byte|Birim,Txt|Birim Fiyat,DOUBLE|Tip,LONG|"
    "Toplam Tutar,DOUBLE|Miktar,DOUBLE|Kaynak,TXT|İade,BOOLEAN|");
const QString kDrmEnv = QStringLiteral(
    "Kodu,TXT|Adı,TXT|Birim,TXT|Giren Toplam,DOUBLE|Çıkan Toplam,DOUBLE|Stokta Kalan,DOUBLE|"
    "Ortalama Maliyet,DOUBLE|Maliyet Toplamı,DOUBLE|");
const QString kEnflasyon =
    QStringLiteral("Tarih, DATE| Stok Kodu, TXT| Miktar, DOUBLE| Birim Fiyat, DOUBLE| Maliyet Toplamı, DOUBLE ");

// Returns false in every case, so a caller can report and leave in one statement; with a null
// error pointer the text is dropped.
bool stkFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString stkDbError(const QString &fallback)
{
    const QString e = mdlDatabaseAdo::DBLastError();
    return e.isEmpty() ? fallback : e;
}

// One source of movements up to a date: the ledger's stock lines, the
// opening stock and the other movements, each joined to its card.
struct MovementPart {
    const char *alias;  // of the movement table
    QString date, document, text, source;
    QString from;        // FROM … WHERE …, its parameter the day
    QString sourceOnly;  // the same without the card
};

// Opening stock (KayıtId 0) hangs on the opening line 0 of the first
// controlled opening voucher up to the date, or of one dated 1 January of
// the date's year when there is none, unless the year has a line 0 of its own.
std::optional<QList<MovementPart>> movementParts(const ServiceDb::Connection &from, qint32 day, QString *error)
{
    // ok separates a failed read from an empty answer. Without a matching voucher the inner MIN is
    // NULL, no row fits, and the fallback date below applies; a failed read ends the whole fill
    // instead.
    bool ok = false;
    const QVariant opening = ServiceDb::value(
        from,
        QStringLiteral("SELECT Tarih FROM MUH_YevmiyeAna WHERE RowID = ( SELECT MIN( RowID ) FROM MUH_YevmiyeAna "
                       "WHERE ( [Fiş Tipi] = 1 ) AND ( Kontrol = True ) AND ( Tarih <= ? ) )"),
        {day}, 0, 0, &ok);
    if (!ok) {
        stkFail(error, stkDbError(QStringLiteral("Dönembaşı stok fişi okunamadı.")));
        return std::nullopt;
    }
    const double openingDay = !opening.isValid() || opening.isNull()
        ? qx::dayNumber(QDate(qx::dateOfDayNumber(day).year(), 1, 1))
        : gf_dbl_toDouble(opening);
    // A day number of our own, written as a number (a bound value in the
    // select list has no type on PostgreSQL).
    const auto part = [](const char *alias, QString date, QString document, QString text, QString source,
                         const QString &tables, const QString &where) {
        // Each condition passed in holds exactly one placeholder, the day. fillWorkTables binds
        // one value per part, so a second placeholder here would need a change there as well.
        const QString card = QStringLiteral("( %1.Kod = S.Kodu ) AND ").arg(QString::fromLatin1(alias));
        return MovementPart{alias,
                            std::move(date),
                            std::move(document),
                            std::move(text),
                            std::move(source),
                            QStringLiteral("FROM STK_Stok AS S, ") + tables + QStringLiteral(" WHERE ") + card + where,
                            QStringLiteral("FROM ") + tables + QStringLiteral(" WHERE ") + where};
    };
    // The first two parts must not overlap. Once a controlled voucher up to the day has a line
    // with RowID 0, the first part joins the KayıtId 0 movements to it and NOT EXISTS empties the
    // second part; without such a line only the second part delivers them. Dropping the NOT EXISTS
    // would count the opening stock twice.
    return QList<MovementPart>{
        part("SH", QStringLiteral("YA.Tarih"), QStringLiteral("YD.[Evrak No]"), QStringLiteral("YD.[Açıklama]"),
             QStringLiteral("'Muhasebe'"), QStringLiteral("STK_Hareket AS SH, MUH_YevmiyeAna AS YA, MUH_YevmiyeDetay AS YD"),
             QStringLiteral("( SH.[KayıtId] = YD.RowID ) AND ( YD.YevmiyeRowID = YA.RowID ) AND ( YA.Kontrol = True ) "
                            "AND ( YA.Tarih <= ? )")),
        part("SH", QString::number(openingDay, 'f', 0), QStringLiteral("'----------'"), QStringLiteral("'Dönembaşı'"),
             QStringLiteral("'Muhasebe'"), QStringLiteral("STK_Hareket AS SH"),
             QStringLiteral("( SH.[KayıtId] = 0 ) AND NOT EXISTS ( SELECT 1 FROM MUH_YevmiyeDetay AS YD, MUH_YevmiyeAna AS YA "
                            "WHERE ( YD.RowID = 0 ) AND ( YD.YevmiyeRowID = YA.RowID ) AND ( YA.Kontrol = True ) "
                            "AND ( YA.Tarih <= ? ) )")),
        part("SD", QStringLiteral("SA.Tarih"), QStringLiteral("NULL"), QStringLiteral("SA.[Açıklama]"),
             QStringLiteral("'Sair Hareket'"), QStringLiteral("STK_SairHareket_Detay AS SD, STK_SairHareket_Ana AS SA"),
             QStringLiteral("( SD.[KayıtID] = SA.RowID ) AND ( SA.Tarih <= ? )"))};
}

// Every card's row is updated by its code (twice with costs).
bool indexCards(const ServiceDb::Connection &tmp, QString *error)
{
    // Both callers run this after the cards are inserted and before writeTotals, whose updates
    // look rows up by Kodu.
    return ServiceDb::execEngine(tmp,
                                 QStringLiteral("CREATE INDEX ") + qx::SqlDialect::quoteName(QStringLiteral("ix_stk_rpr_drmenv_kodu")) +
                                     QStringLiteral(" ON ") + qx::SqlDialect::quoteName(QStringLiteral("STK_Rpr_DrmEnv")) +
                                     QStringLiteral(" (") + qx::SqlDialect::quoteName(QStringLiteral("Kodu")) + u')',
                                 {}, error);
}

// Writes each card's totals (code, in, out[, purchased, paid]) into
// STK_Rpr_DrmEnv, then makes the empty STK_Enflasyon. Returns and every
// movement type count alike in the totals; codes without a card have no row
// to update.
bool writeTotals(const ServiceDb::Connection &tmp, const ServiceDb::Rows &totals, StockPurchases *purchases, QString *error)
{
    // The callers pass their query result in unchecked, so a failed read is reported here, before
    // a transaction is opened.
    if (!totals.ok)
        return stkFail(error, totals.error);
    ServiceDb::Transaction tx(tmp);
    if (!tx.isActive())
        return stkFail(error, QStringLiteral("Geçici stok veritabanında işlem başlatılamadı."));
    QList<QVariantList> updates;
    updates.reserve(totals.rows.size());
    for (const QVariantList &r : totals.rows) {
        const double in = gf_dbl_round(gf_dbl_toDouble(r.value(1)), 4);
        const double out = gf_dbl_round(gf_dbl_toDouble(r.value(2)), 4);
        // The values follow the placeholder order of the UPDATE below: in, out, remaining, code.
        // The difference is rounded again because subtraction leaves binary residue: 0.3 in and
        // 0.1 out would otherwise store 0.19999999999999998 instead of 0.2.
        updates.append({in, out, gf_dbl_round(in - out, 4), r.value(0)});
        // Five columns come only from the grouped read; the query over Stk_Hareket_Temp has three
        // and its caller passes null. Keys are folded by foldTr, so a lookup has to fold the code
        // the same way.
        if (purchases && r.size() > 4)
            purchases->insert(qx::foldTr(r.value(0).toString()), {gf_dbl_toDouble(r.value(3)), gf_dbl_toDouble(r.value(4))});
    }
    // One statement prepared once for every code.
    qx::DbStatus st;
    if (!tmp->execMany(QStringLiteral("UPDATE STK_Rpr_DrmEnv SET [Giren Toplam] = ?, [Çıkan Toplam] = ?, [Stokta Kalan] = ? "
                                      "WHERE ( Kodu = ? )"),
                       updates, &st))
        return stkFail(error, st.message);
    if (!tx.commit())
        return stkFail(error, QStringLiteral("Geçici stok durumu yazılamadı."));

    // Runs after the commit, so a failure here leaves the totals written while the caller still
    // gets false; stockWork then discards the whole database.
    if (!mdlDatabaseAdo::DBCreateTable(tmp, QStringLiteral("STK_Enflasyon"), kEnflasyon, true))
        return stkFail(error, stkDbError(QStringLiteral("Geçici stok tablosu oluşturulamadı.")));
    return true;
}

// The totals of a work database whose Stk_Hareket_Temp is filled and whose
// STK_Rpr_DrmEnv holds every card.
bool totalsOfMovements(const ServiceDb::Connection &tmp, QString *error)
{
    if (!indexCards(tmp, error))
        return false;
    // The costing reads the movements of one code at a time.
    QStringList ixCols;
    // The order fits the filter in STK_MaliyetHesapla: equality on Kod and BA first, then the
    // range on Tarih. With Tarih placed earlier, the range would keep the columns after it from
    // narrowing the search.
    for (const char *c : {"Kod", "BA", "Tarih"})
        ixCols << qx::SqlDialect::quoteName(QString::fromUtf8(c));
    if (!ServiceDb::execEngine(tmp,
                               QStringLiteral("CREATE INDEX ") + qx::SqlDialect::quoteName(QStringLiteral("ix_stk_hareket_temp_kod")) +
                                   QStringLiteral(" ON ") + qx::SqlDialect::quoteName(QStringLiteral("Stk_Hareket_Temp")) +
                                   QStringLiteral(" (") + ixCols.join(QStringLiteral(", ")) + u')',
                               {}, error))
        return false;
    // BA 0 counts as in and BA 1 as out. Rows of 10 and 5 with BA 0 and one of 4 with BA 1 give 15
    // in and 4 out, and writeTotals stores 11 as remaining. The column order is what writeTotals
    // reads by position.
    return writeTotals(tmp,
                       ServiceDb::query(tmp, QStringLiteral("SELECT Kod, ROUND( SUM( IIF( BA = 0, Miktar, 0 ) ), 4 ) AS Giren, "
                                                            "ROUND( SUM( IIF( BA = 1, Miktar, 0 ) ), 4 ) AS [Çıkan] "
                                                            "FROM Stk_Hareket_Temp GROUP BY Kod")),
                       nullptr, error);
}

// Fills the working tables of the temporary database `tmp` from the tables
// `from` reads: the year's own connection (the tables where they are) or
// `tmp` itself when it holds copies of them. With `movements` every movement
// goes into Stk_Hareket_Temp and the totals are read from there; without,
// the totals come from one grouped read of the sources and `purchases` (when
// given) gets every card's purchases that are not returns.
bool fillWorkTables(const ServiceDb::Connection &from, const ServiceDb::Connection &tmp, const QString &tmpPath, qint32 day,
                    bool movements, StockPurchases *purchases, QString *error)
{
    // The target tables have to exist before puWorkInsert fills them. Without movements
    // Stk_Hareket_Temp is left out, so costing by STK_MaliyetHesapla is not possible on that form.
    for (const auto &[name, fields] : {std::pair{QStringLiteral("Stk_Hareket_Temp"), kHareketTemp},
                                       std::pair{QStringLiteral("STK_Rpr_DrmEnv"), kDrmEnv}})
        if ((movements || name != QLatin1String("Stk_Hareket_Temp")) && !mdlDatabaseAdo::DBCreateTable(tmp, name, fields, true))
            return stkFail(error, stkDbError(QStringLiteral("Geçici stok tablosu oluşturulamadı.")));
    const std::optional<QList<MovementPart>> parts = movementParts(from, day, error);
    if (!parts)
        return false;

    // Codes and keys only travel as bound values; the joins require the card.
    QList<mdlQuxorDB::WorkInsert> inserts;
    // Filled only when no movements are stored: one select and one bound day for each part, kept
    // in step.
    QStringList grouped;
    QVariantList groupedParams;
    for (const MovementPart &p : *parts) {
        const QString m = QString::fromLatin1(p.alias) + u'.';
        if (movements) {
            // The thirteen target columns and the select list match by position, so both must
            // change together. Name and unit come from the card S, the other columns from the
            // movement table or from the part's own expressions.
            inserts.append({QStringLiteral("Stk_Hareket_Temp"),
                            {QStringLiteral("Tarih"), QStringLiteral("Kod"), QStringLiteral("Adı"), QStringLiteral("Evrak No"),
                             QStringLiteral("Açıklama"), QStringLiteral("BA"), QStringLiteral("Birim"),
                             QStringLiteral("Birim Fiyat"), QStringLiteral("Tip"), QStringLiteral("Toplam Tutar"),
                             QStringLiteral("Miktar"), QStringLiteral("İade"), QStringLiteral("Kaynak")},
                            QStringLiteral("SELECT %1, %2Kod, S.[Adı], %3, %4, %2BA, S.Birim, %2[Birim Fiyat], %2Tip, "
                                           "%2[Toplam Tutar], %2Miktar, %2[İade], %5 ")
                                    .arg(p.date, m, p.document, p.text, p.source) +
                                p.from,
                            {day}});
        } else {
            // Summed by the code's bytes: a scan in the table's order and a
            // sort of plain bytes cost a fraction of the code index's order
            // (a random read a row). The cards' join below merges what the
            // Turkish rule takes for one code (the card's code on the left:
            // SQLite compares by the left side's rule).
            grouped << QStringLiteral("SELECT MIN( %1Kod ) AS Kod, SUM( CASE WHEN %1BA = 0 THEN %1Miktar ELSE 0 END ) AS Giren, "
                                      "SUM( CASE WHEN %1BA = 1 THEN %1Miktar ELSE 0 END ) AS Cikan, "
                                      "SUM( CASE WHEN ( %1BA = 0 ) AND ( %1[İade] = False ) THEN %1Miktar ELSE 0 END ) AS Alinan, "
                                      "SUM( CASE WHEN ( %1BA = 0 ) AND ( %1[İade] = False ) THEN %1[Toplam Tutar] ELSE 0 END ) AS Tutar ")
                               .arg(m) +
                    p.sourceOnly + QStringLiteral(" GROUP BY %1Kod & ''").arg(m);
            // The placeholders are bound in the order of the selects joined by UNION ALL below, so
            // three parts need the day three times.
            groupedParams << day;
        }
    }
    // Added in both modes. Cards without movements keep these zeros, because writeTotals updates
    // only codes that occur in the totals.
    inserts.append({QStringLiteral("STK_Rpr_DrmEnv"),
                    {QStringLiteral("Kodu"), QStringLiteral("Adı"), QStringLiteral("Birim"), QStringLiteral("Giren Toplam"),
                     QStringLiteral("Çıkan Toplam"), QStringLiteral("Stokta Kalan"), QStringLiteral("Ortalama Maliyet"),
                     QStringLiteral("Maliyet Toplamı")},
                    QStringLiteral("SELECT Kodu, [Adı], Birim, 0, 0, 0, 0, 0 FROM STK_Stok ORDER BY Kodu"),
                    {}});
    qx::DbStatus fed;
    if (!mdlQuxorDB::puWorkInsert(from, tmp, tmpPath, inserts, &fed))
        return stkFail(error, fed.message.isEmpty() ? QStringLiteral("Stok hareketleri okunamadı.") : fed.message);

    // The totals are taken from the rows just stored, not from the sources again, so they agree
    // with the movements a reader finds in the table.
    if (movements)
        return totalsOfMovements(tmp, error);
    if (!indexCards(tmp, error))
        return false;
    // The inner selects give partial sums for each source and spelling of a code, and the outer
    // one adds them up: 10 in from vouchers and 3 from the opening make 13. It returns the card's
    // own spelling S.Kodu, which the later update compares with Kodu, and the five columns in the
    // order writeTotals reads.
    const ServiceDb::Rows totals = ServiceDb::query(
        from,
        QStringLiteral("SELECT S.Kodu, ROUND( SUM( T.Giren ), 4 ), ROUND( SUM( T.Cikan ), 4 ), ROUND( SUM( T.Alinan ), 4 ), "
                       "ROUND( SUM( T.Tutar ), 4 ) FROM STK_Stok AS S, ( ") +
            grouped.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ) AS T WHERE ( S.Kodu = T.Kod ) GROUP BY S.Kodu"),
        groupedParams);
    return writeTotals(tmp, totals, purchases, error);
}

// gf_ado_stokCN's work, with or without the movements.
ServiceDb::Connection stockWork(QString &path, const ServiceDb::DbRef &sourceRef, const QVariant &date, bool movements,
                                StockPurchases *purchases, QString *error)
{
    // Cleared first, so that a path is left only when a work database was really handed over.
    path.clear();
    bool opened = false;
    QString e;
    const ServiceDb::Connection source = ServiceDb::resolve(sourceRef, &opened, &e);
    // The caller then holds the source connection itself and an empty path, so there is no work
    // file to delete.
    if (mdlQuxorDB::moduleKind() == kFreelance)  // no stock: only the connection
        return source;
    if (!source) {
        stkFail(error, e);
        return nullptr;
    }
    qint32 day = stockDay(date);
    // A day number of zero or below counts as a missing date and becomes the last day of the
    // working year.
    if (day <= 0)
        day = qint32(qx::dayNumber(QDate(mdlQuxorDB::puYil_int(), 12, 31)));
    // The engine reads the year's tables where they are; with a transaction
    // open on the year its rows are read through that connection, copied.
    const bool direct = source->isOpen() && source->depth() == 0 && source->engine() == mdlDBVersion::engine();
    // Stays empty for a direct read. Besides an open transaction, a source engine other than the
    // work database's also leads to copying.
    QList<mdlQuxorDB::TmpTableSource> copies;
    if (!direct) {
        QString dateFilter, voucherFilter;
        puMuhMacDacWhere4dates(QVariant(), double(day), dateFilter, voucherFilter);
        // The stock tables are copied whole and only the voucher tables carry a filter. Movements
        // whose voucher line was left out drop away later, because movementParts joins on that
        // line and tests the date again.
        copies = {{nullptr, QString(), QStringLiteral("STK_Stok"), QStringLiteral("STK_Stok")},
                  {nullptr, QString(), QStringLiteral("STK_Hareket"), QStringLiteral("STK_Hareket")},
                  {nullptr, QString(), QStringLiteral("STK_SairHareket_Ana"), QStringLiteral("STK_SairHareket_Ana")},
                  {nullptr, QString(), QStringLiteral("STK_SairHareket_Detay"), QStringLiteral("STK_SairHareket_Detay")},
                  {nullptr, QString(), QStringLiteral("SELECT * FROM MUH_YevmiyeAna WHERE ") + dateFilter,
                   QStringLiteral("MUH_YevmiyeAna")},
                  {nullptr, QString(), QStringLiteral("SELECT * FROM MUH_YevmiyeDetay WHERE ") + voucherFilter,
                   QStringLiteral("MUH_YevmiyeDetay")}};
    }
    // An empty path is the sign of failure here, so it is tested before anything is opened.
    const QString made = mdlQuxorDB::puStkRprTmpFilename_str(source, copies);
    if (made.isEmpty()) {
        stkFail(error, stkDbError(QStringLiteral("Geçici stok veritabanı oluşturulamadı.")));
        return nullptr;
    }
    // From here on the guard owns connection and file, and each return before take() closes and
    // deletes them. That includes a failed open: the connection is null then, but the path is set
    // and release() still removes the file.
    StockWorkDb work(qx::DbConnection::open(made, mdlDBVersion::engine()), made);
    if (!work) {
        stkFail(error, QStringLiteral("Geçici stok veritabanı açılamadı."));
        return nullptr;
    }
    // The copies get their opening voucher and line as rows; read where they
    // are, the year's tables get them in the statements (the same figures).
    if (!direct && !ps_xxx_stkDonemBasiTemp(work.connection(), qint16(qx::dateOfDayNumber(day).year()))) {
        stkFail(error, stkDbError(QStringLiteral("Dönembaşı stok fişi yazılamadı.")));
        return nullptr;
    }
    if (!fillWorkTables(direct ? source : work.connection(), work.connection(), made, day, movements, purchases, error))
        return nullptr;
    // The path is published only after everything succeeded. take() then empties the guard, so its
    // destructor at the end of this function no longer closes or deletes what the caller receives.
    path = made;
    return work.take();
}

}  // namespace

QString stockMovementFields() { return kHareketTemp; }

// Does for a builder's database what fillWorkTables does with movements: card rows with zero
// totals first, then the shared totalsOfMovements. Stk_Hareket_Temp must already be filled, since
// later rows would be missing from the totals. It is meant for one run per database, as the index
// on the movements is created under a fixed name.
bool stockTotalsOfMovements(const ServiceDb::Connection &tmp, QString *error)
{
    QX_TRACE("MdlQuxorGenel", "stockTotalsOfMovements");
    if (!mdlDatabaseAdo::DBCreateTable(tmp, QStringLiteral("STK_Rpr_DrmEnv"), kDrmEnv, true))
        return stkFail(error, stkDbError(QStringLiteral("Geçici stok tablosu oluşturulamadı.")));
    if (!ServiceDb::exec(tmp, QStringLiteral("INSERT INTO STK_Rpr_DrmEnv ( Kodu, [Adı], Birim, [Giren Toplam], [Çıkan Toplam], "
                                             "[Stokta Kalan], [Ortalama Maliyet], [Maliyet Toplamı] ) "
                                             "SELECT Kodu, [Adı], Birim, 0, 0, 0, 0, 0 FROM STK_Stok ORDER BY Kodu"),
                         {}, error))
        return false;
    return totalsOfMovements(tmp, error);
}

// stockWork replaces the 0 of an empty date by the year's end, but STK_MaliyetHesapla compares
// with it as it stands, so a caller of the costing has to give a real date.
qint32 stockDay(const QVariant &date)
{
    if (!date.isValid() || date.isNull())
        return 0;
    if (date.typeId() == QMetaType::QDate)
        return qint32(qx::dayNumber(date.toDate()));
    if (date.typeId() == QMetaType::QDateTime)
        return qint32(qx::dayNumber(date.toDateTime().date()));
    // Text such as 15.03.2024 is read as day, month, year. Text in another form falls through to
    // the number conversion below, which lets a day number arrive as text.
    if (date.typeId() == QMetaType::QString) {
        const QDate d = QDate::fromString(date.toString(), QStringLiteral("dd.MM.yyyy"));
        if (d.isValid())
            return qint32(qx::dayNumber(d));
    }
    // The cast cuts off a time fraction: 45000.75 becomes day 45000.
    return qint32(gf_dbl_toDouble(date));
}

StockWorkDb &StockWorkDb::operator=(StockWorkDb &&o) noexcept
{
    // The old database is released before the new one is taken over. Without this test a move onto
    // itself would delete the very file it should keep. The move constructor comes through here
    // too, with nothing yet to release.
    if (this != &o) {
        release();
        cn_ = std::move(o.cn_);
        path_ = std::move(o.path_);
        // The source must end up empty, or its destructor would remove the file that now belongs
        // to this object.
        o.cn_.reset();
        o.path_.clear();
    }
    return *this;
}

// Can be called repeatedly: the reset makes a later call, such as the one in release(), do
// nothing. The path is kept because release() needs it to delete the file.
void StockWorkDb::close()
{
    if (cn_) {
        mdlDatabaseAdo::DBCNClose(cn_);
        cn_.reset();
    }
}

// The stored path is lost here, so a caller that needs it must copy it beforehand, as stockWork
// does with its local name. With both members empty the destructor has nothing left to do.
ServiceDb::Connection StockWorkDb::take()
{
    path_.clear();
    return std::exchange(cn_, nullptr);
}

// The connection is closed before the file is removed, so this object does not hold the database
// open during the deletion. After take() or an earlier release() both steps are skipped.
void StockWorkDb::release()
{
    close();
    if (!path_.isEmpty()) {
        // A work database left behind is replaced at the next fill.
        (void)qx::DbConnection::remove(path_, mdlDBVersion::engine());
        path_.clear();
    }
}

// Adds only what is missing, so a second run on the same database changes nothing. Voucher and
// line are written in separate transactions: if the line fails, the voucher stays, and a later run
// finds it and adds just the line.
bool ps_xxx_stkDonemBasiTemp(const ServiceDb::DbRef &tmpRef, qint16 year)
{
    QX_TRACE("MdlQuxorGenel", "ps_xxx_stkDonemBasiTemp");
    bool opened = false;
    const ServiceDb::Connection tmp = ServiceDb::resolve(tmpRef, &opened);
    if (!tmp)
        return false;
    const ServiceDb::Rows v =
        ServiceDb::query(tmp, QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna WHERE ( [Fiş Tipi] = 1 ) ORDER BY RowID"));
    if (!v.ok)
        return false;
    // Zero is also the RowID of the voucher inserted below, so the line written later points to
    // the right voucher in either case.
    qint32 voucher = 0;
    if (v.rows.isEmpty()) {
        ServiceDb::Transaction tx(tmp);
        if (!tx.isActive() ||
            !ServiceDb::exec(tmp,
                             QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], Tarih, [Fiş Tipi] ) "
                                            "VALUES ( 0, True, 0, ?, 1 )"),
                             {qx::dayNumber(QDate(year, 1, 1))}) ||
            !tx.commit())
            return false;
    } else {
        // Rows are sorted by RowID, so with several opening vouchers the one with the lowest RowID
        // gets the line.
        voucher = v.rows.front().value(0).toInt();
    }
    bool ok = false;
    const QVariant line = ServiceDb::value(tmp, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE ( RowID = 0 )"),
                                           {}, 1, 0, &ok);
    if (!ok)
        return false;
    if (line.toLongLong() == 0) {
        ServiceDb::Transaction tx(tmp);
        if (!tx.isActive() ||
            !ServiceDb::exec(tmp,
                             QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Evrak No], [Açıklama], BA, Stok ) "
                                            "VALUES ( 0, ?, '----------', 'Dönembaşı', 0, True )"),
                             {voucher}) ||
            !tx.commit())
            return false;
    }
    return true;
}

ServiceDb::Connection gf_ado_stokCN(QString &path, const ServiceDb::DbRef &sourceRef, const QVariant &date,
                                    QString *error)
{
    QX_TRACE("MdlQuxorGenel", "gf_ado_stokCN");
    return stockWork(path, sourceRef, date, true, nullptr, error);
}

ServiceDb::Connection gf_ado_stokTotalsCN(QString &path, StockPurchases &purchases, const ServiceDb::DbRef &source,
                                          const QVariant &date, QString *error)
{
    QX_TRACE("MdlQuxorGenel", "gf_ado_stokTotalsCN");
    // Emptied first, so no figures of an earlier call remain. Use the map only when a connection
    // comes back, because writeTotals fills it before its update and commit have succeeded.
    purchases.clear();
    return stockWork(path, source, date, false, &purchases, error);
}

// The result has two kinds of emptiness. 0.0 means there is nothing to cost: no stock kept, no
// remaining quantity, no purchases or an unknown method. An empty optional means that a database
// could not be reached, read or written, and must not be shown as a zero cost.
std::optional<double> STK_MaliyetHesapla(const QString &code, const QVariant &date, int method, double remaining,
                                         const ServiceDb::DbRef &sourceRef, const ServiceDb::DbRef &detailRef)
{
    QX_TRACE("MdlQuxorGenel", "STK_MaliyetHesapla");
    if (mdlQuxorDB::moduleKind() == kFreelance || remaining <= 0)
        return 0.0;
    const ServiceDb::Connection cn = ServiceDb::resolve(sourceRef);
    if (!cn)
        return std::nullopt;
    const QVariantList params{code, stockDay(date)};
    // Both methods share this filter and bind code and day in its placeholder order. It takes
    // incoming rows that are not returns, the same basis as the purchases collected by
    // gf_ado_stokTotalsCN.
    const QString where = QStringLiteral("FROM Stk_Hareket_Temp WHERE ( BA = 0 ) AND ( Kod = ? ) AND ( Tarih <= ? ) "
                                         "AND ( [İade] = False ) ");
    if (method == MaliyetOrtalama) {
        const ServiceDb::Rows r = ServiceDb::query(
            cn, QStringLiteral("SELECT ROUND( SUM( Miktar ), 4 ) AS TopMiktar, ROUND( SUM( [Toplam Tutar] ), 4 ) AS TopFiyat ") +
                    where,
            params);
        if (!r.ok)
            return std::nullopt;
        const double qty = r.rows.isEmpty() ? 0 : gf_dbl_toDouble(r.rows.front().value(0));
        const double value = r.rows.isEmpty() ? 0 : gf_dbl_toDouble(r.rows.front().value(1));
        // The average covers all purchases up to the date; the remaining quantity has no effect on
        // it. 10 units for 100 and 30 units for 180 give 280 / 40 = 7. The test avoids dividing by
        // zero.
        return qty == 0 ? 0.0 : gf_dbl_round(value / qty, 4);
    }
    if (method != MaliyetFifo)
        return 0.0;

    // The remaining stock is taken to be the most recent purchases.
    const ServiceDb::Rows r = ServiceDb::query(
        cn, QStringLiteral("SELECT Tarih, Miktar, [Birim Fiyat], [Toplam Tutar] ") + where +
                QStringLiteral("ORDER BY Tarih DESC, BA ASC"),
        params);
    if (!r.ok)
        return std::nullopt;
    struct Layer {
        QVariant date;
        double qty, price, value;
    };
    QList<Layer> layers;
    // Counts down what is still to be covered, newest purchase first. With 15 remaining, purchases
    // of 10 at 6 and then 8 at 5 give layers of 10 and 5 worth 60 and 25; need goes 15, 5, -3, and
    // the unit cost is 85 / 15 = 5.6667.
    double need = remaining;
    for (const QVariantList &row : r.rows) {
        const double amount = gf_dbl_toDouble(row.value(3));
        // A row without a positive amount is skipped before it can lower need, so its quantity is
        // covered by older purchases instead.
        if (amount <= 0)
            continue;
        const double qty = gf_dbl_round(gf_dbl_toDouble(row.value(1)), 4);
        const double price = gf_dbl_round(gf_dbl_toDouble(row.value(2)), 4);
        double layerQty;
        if (need > 0) {
            layerQty = need - qty < 0 ? need : qty;
            // Zero or below means covered, and older rows with a quantity are then passed over.
            // Rounding keeps a tiny binary remainder from opening one more layer.
            need = gf_dbl_round(need - qty, 4);
        } else if (qty == 0) {
            layerQty = 0;  // a pure cost row still adds to the value
        } else {
            continue;
        }
        // Quantity times price would lose a row that has an amount but no quantity, so its amount
        // is taken whole: a cost row of 20 lifts 85 over 15 units to 105, or 7 each. Other rows
        // count by the part taken, not by their full amount.
        const double value = qty == 0 ? gf_dbl_round(amount, 4) : gf_dbl_round(layerQty * price, 4);
        layers.append({row.value(0), layerQty, price, value});
    }
    double qtyTotal = 0, valueTotal = 0;
    for (const Layer &l : layers) {
        qtyTotal += l.qty;
        valueTotal += l.value;
    }
    // For this argument the default reference means that no detail is wanted, whereas for the
    // source it means the current database.
    if (detailRef.kind() != ServiceDb::DbRef::Current) {
        const ServiceDb::Connection detail = ServiceDb::resolve(detailRef);
        if (!detail)
            return std::nullopt;
        ServiceDb::Transaction tx(detail);
        if (!tx.isActive())
            return std::nullopt;
        // Nothing here clears earlier layers, so rows of several codes collect in the table. A
        // failed insert gives up the result as well, although the cost could already be computed.
        for (const Layer &l : layers)
            if (!ServiceDb::exec(detail,
                                 QStringLiteral("INSERT INTO STK_Enflasyon ( Tarih, [Stok Kodu], Miktar, [Birim Fiyat], "
                                                "[Maliyet Toplamı] ) VALUES ( ?, ?, ?, ?, ? )"),
                                 {l.date, code, l.qty, l.price, l.value}))
                return std::nullopt;
        if (!tx.commit())
            return std::nullopt;
    }
    // Divides by the quantity really found, not by the one asked for: if purchases cover 12 of 15
    // units, the cost is the average over those 12. With no quantity at all the result is 0.
    return qtyTotal == 0 ? 0.0 : gf_dbl_round(valueTotal / qtyTotal, 4);
}

}  // namespace MdlQuxorGenel
