/*
 * Computes stock balances and monthly movements for the business ledger, prepares a work file for
 * stock reports, and writes or moves stock codes. A stock line belongs to an expense row (BA 0) or
 * an income row (BA 1) through its KayıtId, or to the separate tables of other movements. The
 * balance and the monthly detail share movementSql, so both count the same lines, while StkTmp_CN
 * gathers its lines in a copy of the tables. Card lookups and writes are handed to MdlMuhasebe.
 * The functions that need the year file themselves resolve the reference first and stop with a
 * reason when that fails.
 */
#include "isl/core/IslStokKart.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Stock.h"
#include "muh/core/MdlMuhasebe_Stok.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QLocale>

namespace MdlIsletme {

namespace {

using mdlMainLibrary::gf_dbl_round;
using mdlMainLibrary::gf_dbl_toDouble;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The default limit day: 31 December of the working year, as a day number.
qint32 yearEnd() { return qint32(qx::dayNumber(QDate(mdlQuxorDB::puYil_int(), 12, 31))); }

// Every counted line of one card up to a day, as BA, Tip, Miktar and the
// month of its row (the opening lines in January). Its values: the code
// four times and the day three times, in the order `movementParams` gives.
QString movementSql()
{
    // Four parts: opening lines, expense lines, income lines and other movements. The opening
    // lines have KayıtId 0 and no day limit; RowID <> 0 in the second part keeps them from being
    // counted twice. BA is tested beside the row number because the two books may use the same
    // numbers. The join to STK_Stok drops lines whose code has no card. UNION ALL is needed since
    // two equal lines, say 5 pieces each in the same month, are two movements; a plain UNION would
    // merge them.
    return QStringLiteral(
        "SELECT H.BA AS BA, H.Tip AS Tip, H.Miktar AS Miktar, 1 AS Ay FROM STK_Hareket AS H "
        "INNER JOIN STK_Stok AS S ON H.Kod = S.Kodu WHERE ( H.Kod = ? ) AND ( H.[KayıtId] = 0 ) AND ( H.BA = 0 ) "
        "UNION ALL SELECT H.BA, H.Tip, H.Miktar, MONTH( G.Tarih ) FROM ( STK_Hareket AS H "
        "INNER JOIN ISL_Gider AS G ON H.[KayıtId] = G.RowID ) INNER JOIN STK_Stok AS S ON H.Kod = S.Kodu "
        "WHERE ( H.Kod = ? ) AND ( H.BA = 0 ) AND ( G.RowID <> 0 ) AND ( G.Kontrol = True ) AND ( G.Tarih <= ? ) "
        "UNION ALL SELECT H.BA, H.Tip, H.Miktar, MONTH( G.Tarih ) FROM ( STK_Hareket AS H "
        "INNER JOIN ISL_Gelir AS G ON H.[KayıtId] = G.RowID ) INNER JOIN STK_Stok AS S ON H.Kod = S.Kodu "
        "WHERE ( H.Kod = ? ) AND ( H.BA = 1 ) AND ( G.Kontrol = True ) AND ( G.Tarih <= ? ) "
        "UNION ALL SELECT D.BA, D.Tip, D.Miktar, MONTH( A.Tarih ) FROM ( STK_SairHareket_Detay AS D "
        "INNER JOIN STK_SairHareket_Ana AS A ON D.[KayıtID] = A.RowID ) INNER JOIN STK_Stok AS S ON D.Kod = S.Kodu "
        "WHERE ( D.Kod = ? ) AND ( A.Tarih <= ? )");
}

// The marks are filled by position. The opening part has no day, which is why two codes stand
// first; any part added to or moved in movementSql has to be matched here.
QVariantList movementParams(const QString &code, qint32 day) { return {code, code, day, code, day, code, day}; }

// The three counted selections of Stk_Hareket_Temp, each up to the day: a
// book line by its book's side and the row's Kontrol, other movements always.
QString tmpMovementSql(const char *book, int side, const char *source)
{
    // Book, side and source are fixed texts from StkTmp_CN, and the day is the one bound value.
    // Row 0 is not shut out here, unlike in movementSql, because StkTmp_CN relies on it to bring
    // in the opening lines.
    return QStringLiteral(
               "INSERT INTO Stk_Hareket_Temp ( Tarih, Kod, [Adı], [Evrak No], [Açıklama], BA, Birim, [Birim Fiyat], Tip, "
               "[Toplam Tutar], Miktar, Kaynak, [İade] ) SELECT G.Tarih, H.Kod, S.[Adı], G.[Evrak No], G.[Açıklama], H.BA, "
               "S.Birim, H.[Birim Fiyat], H.Tip, H.[Toplam Tutar], H.Miktar, '%3', H.[İade] FROM ( STK_Hareket AS H "
               "INNER JOIN %1 AS G ON H.[KayıtId] = G.RowID ) INNER JOIN STK_Stok AS S ON H.Kod = S.Kodu "
               "WHERE ( G.Kontrol = True ) AND ( H.BA = %2 ) AND ( G.Tarih <= ? )")
        .arg(QString::fromLatin1(book))
        .arg(side)
        .arg(QString::fromUtf8(source));
}

}  // namespace

// Returns the open connection of a new work file and its path in `path`. On failure it returns
// null, and `path` stays empty because it is cleared first and set as the last step.
ServiceDb::Connection StkTmp_CN(QString &path, const ServiceDb::DbRef &sourceRef, const QVariant &date, QString *error)
{
    QX_TRACE("MdlIsletme", "StkTmp_CN");
    path.clear();
    QString openError;
    const ServiceDb::Connection source = ServiceDb::resolve(sourceRef, nullptr, &openError);
    if (!source) {
        fail(error, openError.isEmpty() ? QStringLiteral("Mükellef yıl dosyası açılamadı.") : openError);
        return nullptr;
    }
    // A date that gives no positive day number means the whole working year.
    qint32 day = MdlQuxorGenel::stockDay(date);
    if (day <= 0)
        day = yearEnd();
    const QString tpl = mdlQuxorDB::puIslTmpTemplate_str();
    if (!qx::DbConnection::exists(tpl, mdlDBVersion::engine())) {
        fail(error, QStringLiteral("'%1' Dosyası Bulunamadı.").arg(tpl));
        return nullptr;
    }
    // These tables are copied under their own names, so the delete and inserts below change the
    // copy and leave the year file as it is.
    QList<mdlQuxorDB::TmpTableSource> copies;
    for (const char *t : {"ISL_Gider", "ISL_Gelir", "STK_Stok", "STK_Hareket", "STK_SairHareket_Ana", "STK_SairHareket_Detay"})
        copies.append({nullptr, QString(), QString::fromLatin1(t), QString::fromLatin1(t)});
    const QString made = mdlQuxorDB::puStkRprTmpFilename_str(source, copies, tpl, QStringLiteral(".Stk"));
    if (made.isEmpty()) {
        const QString e = mdlDatabaseAdo::DBLastError();
        fail(error, e.isEmpty() ? QStringLiteral("Geçici stok veritabanı oluşturulamadı.") : e);
        return nullptr;
    }
    // Holds the connection together with its path until take() hands it to the caller; the error
    // returns in between leave without handing it over.
    MdlQuxorGenel::StockWorkDb work(qx::DbConnection::open(made, mdlDBVersion::engine()), made);
    if (!work) {
        fail(error, QStringLiteral("Geçici stok veritabanı açılamadı."));
        return nullptr;
    }
    const ServiceDb::Connection &tmp = work.connection();
    if (!mdlDatabaseAdo::DBCreateTable(tmp, QStringLiteral("Stk_Hareket_Temp"), MdlQuxorGenel::stockMovementFields(), true)) {
        fail(error, QStringLiteral("Geçici stok tablosu oluşturulamadı."));
        return nullptr;
    }
    // The opening lines always hang on a counted row at the year's start,
    // whatever the year file's opening row says.
    const double yearStart = qx::dayNumber(QDate(qx::dateOfDayNumber(day).year(), 1, 1));
    // The order matters. The old row 0 goes first so that the new one can take its number, and the
    // new one must exist before the expense lines are gathered, as the opening lines join to it.
    // It is counted and dated 1 January of the limit day's own year, so it passes the test Tarih
    // <= day for any limit. The first statement that fails ends the chain.
    if (!ServiceDb::exec(tmp, QStringLiteral("DELETE FROM ISL_Gider WHERE ( RowID = 0 )"), {}, error) ||
        !ServiceDb::exec(tmp,
                         QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Açıklama] ) VALUES ( 0, True, ?, 'Dönembaşı' )"),
                         {yearStart}, error) ||
        !ServiceDb::exec(tmp, tmpMovementSql("ISL_Gider", 0, "Gider"), {day}, error) ||
        !ServiceDb::exec(tmp, tmpMovementSql("ISL_Gelir", 1, "Gelir"), {day}, error) ||
        !ServiceDb::exec(tmp,
                         QStringLiteral("INSERT INTO Stk_Hareket_Temp ( Tarih, Kod, [Adı], [Açıklama], BA, Birim, [Birim Fiyat], "
                                        "Tip, [Toplam Tutar], Miktar, Kaynak, [İade] ) SELECT A.Tarih, D.Kod, S.[Adı], "
                                        "A.[Açıklama], D.BA, S.Birim, D.[Birim Fiyat], D.Tip, D.[Toplam Tutar], D.Miktar, "
                                        "'Sair Hareket', D.[İade] FROM ( STK_SairHareket_Detay AS D INNER JOIN "
                                        "STK_SairHareket_Ana AS A ON D.[KayıtID] = A.RowID ) INNER JOIN STK_Stok AS S "
                                        "ON D.Kod = S.Kodu WHERE ( A.Tarih <= ? )"),
                         {day}, error))
        return nullptr;
    path = made;
    return work.take();
}

QString STK_AdiBul(const QString &code, double &price, double &vatRate, int priceKind, const ServiceDb::DbRef &cn)
{
    QX_TRACE("MdlIsletme", "STK_AdiBul");
    return MdlMuhasebe::STK_StokAdiBul(code, price, vatRate, priceKind, cn);
}

// BA 0 counts as in and BA 1 as out, up to the end of the working year, with the opening lines
// among the first. Lines of 10 and 5 in and 4 out give 15, 4 and 11. The three results are left
// untouched when the file or the query fails, and they are not rounded, unlike those of the
// monthly detail.
bool STK_StokBakiye(const QString &codeIn, double &giren, double &cikan, double &kalan, const ServiceDb::DbRef &cnRef,
                    QString *error)
{
    QX_TRACE("MdlIsletme", "STK_StokBakiye");
    const QString code = codeIn.trimmed();
    QString openError;
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef, nullptr, &openError);
    if (!cn)
        return fail(error, openError.isEmpty() ? QStringLiteral("Mükellef yıl dosyası açılamadı.") : openError);
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        QStringLiteral("SELECT SUM( IIF( M.BA = 0, M.Miktar, 0 ) ), SUM( IIF( M.BA = 1, M.Miktar, 0 ) ) FROM ( ") +
            movementSql() + QStringLiteral(" ) AS M"),
        movementParams(code, yearEnd()));
    if (!r.ok)
        return fail(error, r.error);
    giren = r.rows.isEmpty() ? 0 : gf_dbl_toDouble(r.rows.front().value(0));
    cikan = r.rows.isEmpty() ? 0 : gf_dbl_toDouble(r.rows.front().value(1));
    kalan = giren - cikan;
    return true;
}

// On success the list has 13 lines: the opening and one for each month, also for months without
// movement. It is cleared at the start, so a failure leaves it empty.
bool STK_DetayDegerSatirlari(const QString &codeIn, QList<MdlMuhasebe::StokDetaySatir> &out, QString *error,
                             const ServiceDb::DbRef &cnRef)
{
    QX_TRACE("MdlIsletme", "STK_DetayDeger");
    out.clear();
    const QString code = codeIn.trimmed();
    if (code.isEmpty())
        return fail(error, QStringLiteral("Stok kodu boş."));
    QString openError;
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef, nullptr, &openError);
    if (!cn)
        return fail(error, openError.isEmpty() ? QStringLiteral("Mükellef yıl dosyası açılamadı.") : openError);
    // Ay 0 gathers the opening (kind 0) lines, 1 to 12 the months of the rest.
    const ServiceDb::Rows r = ServiceDb::query(
        cn,
        QStringLiteral("SELECT IIF( M.Tip = 0, 0, M.Ay ), SUM( IIF( M.BA = 0, M.Miktar, 0 ) ), SUM( IIF( M.BA = 1, M.Miktar, 0 ) ) "
                       "FROM ( ") +
            movementSql() + QStringLiteral(" ) AS M GROUP BY IIF( M.Tip = 0, 0, M.Ay )"),
        movementParams(code, yearEnd()));
    if (!r.ok)
        return fail(error, r.error);
    // Keyed by month, with 0 for the opening. A month without lines has no entry, and value() then
    // gives a pair of zeros. An opening line whose Tip is not 0 is counted in January, the month
    // movementSql gives it.
    QHash<int, QPair<double, double>> sums;
    for (const QVariantList &row : r.rows)
        sums.insert(row.value(0).toInt(), {gf_dbl_round(gf_dbl_toDouble(row.value(1)), 2), gf_dbl_round(gf_dbl_toDouble(row.value(2)), 2)});
    // The opening is what came in at the start, whichever side a line names.
    const auto o = sums.value(0);
    const double opening = gf_dbl_round(o.first + o.second, 2);
    // Just the name is used here; price and rate are further results that the lookup asks room
    // for.
    double price = 0, rate = 0;
    const QString label = QStringLiteral("(") + code + QStringLiteral(") ") + STK_AdiBul(code, price, rate, 0, cn);
    // The two zeros at the end stand where the month lines have their first and last day, so the
    // opening line has no date range.
    out.append({label, QStringLiteral("Dönembaşı"), opening, 0, 0, opening, 0, 0});
    const int year = mdlQuxorDB::puYil_int();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    double running = opening;
    for (int m = 1; m <= 12; ++m) {
        const QDate first(year, m, 1);
        const auto s = sums.value(m);
        // The balance runs on from month to month: opening 10, January 5 in and 3 out gives 12,
        // and an empty February stays at 12. Rounding at each step keeps small binary errors from
        // adding up over the year.
        running = gf_dbl_round(running + s.first - s.second, 2);
        // The month number is padded to two digits and the name is Turkish whatever the system
        // language is, as in "03-Mart". The last day comes from the next month's first day minus
        // one, which suits months of any length.
        out.append({label, QStringLiteral("%1-%2").arg(m, 2, 10, QLatin1Char('0')).arg(tr.monthName(m)), s.first, s.second,
                    gf_dbl_round(s.first - s.second, 2), running, qint32(qx::dayNumber(first)),
                    qint32(qx::dayNumber(first.addMonths(1).addDays(-1)))});
    }
    return true;
}

// Passes the result of the shared card writer through and adds a text for the two failures, a code
// already in use and a write that did not succeed.
MdlMuhasebe::KartKayit STK_KartYaz(const MdlMuhasebe::StokKart &card, const ServiceDb::DbRef &cnRef, QString *error)
{
    QX_TRACE("MdlIsletme", "STK_KartKayit");
    using MdlMuhasebe::KartKayit;
    QString openError;
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef, nullptr, &openError);
    if (!cn) {
        (void)fail(error, openError.isEmpty() ? QStringLiteral("Mükellef yıl dosyası açılamadı.") : openError);
        return KartKayit::Hata;
    }
    const KartKayit k = MdlMuhasebe::STK_KartYaz(card, cn);
    // The writer returns the same Hata for a blank code and for a failed write; the code is looked
    // at again here so that the text can tell them apart.
    if (k == KartKayit::KodVar)
        (void)fail(error, QStringLiteral("Bu kodda bir stok var!"));
    else if (k == KartKayit::Hata)
        (void)fail(error, card.kodu.trimmed().isEmpty() ? QStringLiteral("Stok kodu boş.") : QStringLiteral("Stok kartı yazılamadı."));
    return k;
}

// Gives the lines of one code to another for rows dated from `firstDay` to `lastDay`, both
// included. Returns the number of lines changed, where 0 is a valid answer, and -1 on failure.
// Kontrol is not asked, so lines of uncounted rows move too.
int STK_StokTasi(const QString &sourceIn, const QString &targetIn, qint32 firstDay, qint32 lastDay, const ServiceDb::DbRef &cnRef,
                 QString *error)
{
    QX_TRACE("MdlIsletme", "StokTasi");
    const QString source = sourceIn.trimmed(), target = targetIn.trimmed();
    // The comma sets the reason first and then makes -1 the returned value, as fail itself gives
    // just false.
    if (source.isEmpty() || target.isEmpty() || source == target)
        return fail(error, QStringLiteral("Kaynak ve hedef stok kodları dolu ve farklı olmalı.")), -1;
    QString e;
    const ServiceDb::Connection cn = ServiceDb::resolve(cnRef, nullptr, &e);
    if (!cn)
        return fail(error, e.isEmpty() ? QStringLiteral("Mükellef yıl dosyası açılamadı.") : e), -1;
    // Opened before the first update, so that the three tables change together; a failed step
    // returns before the commit.
    ServiceDb::Transaction tx(cn);
    if (!tx.isActive())
        return fail(error, tx.error()), -1;
    // A line's row is named by its number and its side together: an expense
    // row and an income row may share a number.
    const struct {
        const char *sql;
    } steps[] = {
        {"UPDATE STK_Hareket SET Kod = ? WHERE ( Kod = ? ) AND ( BA = 1 ) AND [KayıtId] IN ( SELECT RowID FROM ISL_Gelir "
         "WHERE ( Tarih >= ? ) AND ( Tarih <= ? ) )"},
        {"UPDATE STK_Hareket SET Kod = ? WHERE ( Kod = ? ) AND ( BA = 0 ) AND [KayıtId] IN ( SELECT RowID FROM ISL_Gider "
         "WHERE ( Tarih >= ? ) AND ( Tarih <= ? ) )"},
        {"UPDATE STK_SairHareket_Detay SET Kod = ? WHERE ( Kod = ? ) AND [KayıtID] IN ( SELECT RowID FROM STK_SairHareket_Ana "
         "WHERE ( Tarih >= ? ) AND ( Tarih <= ? ) )"},
    };
    int total = 0;
    for (const auto &s : steps) {
        int n = 0;
        // The target comes before the source because SET stands before WHERE in the statements;
        // swapped, the lines would move the other way. All three statements must keep these four
        // marks in this order.
        if (!ServiceDb::exec(cn, QString::fromUtf8(s.sql), {target, source, firstDay, lastDay}, &e, &n))
            return fail(error, e), -1;
        // Adds up the lines of all three steps: 2 from income, 3 from expense and 0 others give 5.
        total += n;
    }
    // The count is returned after the commit has succeeded; if it fails the answer is -1, even
    // though the updates themselves ran.
    if (!tx.commit())
        return fail(error, tx.error().isEmpty() ? QStringLiteral("Stok hareketleri taşınamadı.") : tx.error()), -1;
    return total;
}

}  // namespace MdlIsletme
