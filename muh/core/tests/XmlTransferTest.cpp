// The code maps of a front-office transfer and the posting of its staging
// rows: invoices, cash and other movements, grouped into vouchers.

#include "muh/core/MdlXmlImport.h"
#include "muh/core/MdlXmlImport_Transfer.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/tests/MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "qxrforms/core/MdlAcklm.h"
#include "testing/fixtures/CrashTrials.h"
#include "testing/fixtures/TransferFiles.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>

#include <cstdio>

namespace {

using namespace MdlXmlImport;

// Empty for a file that cannot be opened, so a missing file compares as different from one with
// content.
QByteArray xtBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Works on two databases: the year's books, reached by the base class helpers when no connection
// is given, and a staging database held open in staging_. Tests insert staging rows by hand with
// ana() and detay(), so posting is tested apart from reading files. They then call a posting
// function with calisma() and compare the books through lines(), moves(), vouchers() and dates().
class XmlTransfer : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // An ASSERT in the base class returns from its own SetUp() only. Without this check the
        // accounts would be inserted into books that may not exist.
        if (HasFatalFailure())
            return;
        for (const char *c : {"120.01", "120.02", "191.01", "391.01", "600.01", "610.01", "153.01", "610.02", "191.02",
                              "391.02", "102.01"})
            account(QString::fromLatin1(c), QStringLiteral("Hesap ") + QString::fromLatin1(c), true);
        // Creates an empty staging database with the version-2 layout, so no transfer file is
        // needed.
        stagingPath_ = Create_XML_Database(QLatin1String(kVersion2), year());
        ASSERT_FALSE(stagingPath_.isEmpty());
        staging_ = qx::DbConnection::open(stagingPath_, GetParam());
        ASSERT_TRUE(staging_);
    }
    void TearDown() override
    {
        // gtest calls TearDown() even when SetUp() failed, so both the connection and the path may
        // be missing. The connection is closed and released before its database is removed.
        if (staging_)
            staging_->close();
        staging_.reset();
        if (!stagingPath_.isEmpty())
            // tidying up after the test
            (void)qx::DbConnection::remove(stagingPath_, GetParam());
        MuhDbTest::TearDown();
    }

    // Filled by position in braces, so the order of the members is part of every call. The B
    // members are debit accounts and the A members credit accounts. By default both sides are
    // equal; a test that must tell the sides apart gives different codes.
    struct Ana {
        int id;
        const char *nf;    // Nakit / Fatura
        const char *kind;  // Tahsil, Tediye, Alis, Satis, AlisIade, SatisIade
        QDate date;
        double tutar = 0;
        const char *cariB = "120.01";
        const char *cariA = "120.01";
        const char *kasaB = "100.01";
        const char *kasaA = "100.01";
        bool checked = true;
        const char *aciklama = "";
    };
    // The document number comes from the id, E-1 for row 1. Party C1 and cash box K1 are the same
    // in all rows, so the code maps hold one entry for each however many rows are staged.
    void ana(const Ana &a)
    {
        // The values are bound by position and have to follow the order of the question marks;
        // 'C1', 'Cari Bir', 'OK' and 'K1' are fixed in the text and take no value.
        run(staging_,
            QStringLiteral("INSERT INTO XML_Hareket_Ana ( RowId, Nakit_Fatura, TahTed_AlsSts, [Cari Kod], [Cari Unvan], "
                           "Tarih, [Evrak No], [Açıklama], Tutar, [Özel Kod 1], Checked, MuhKod_Cari_B, MuhKod_Cari_A, "
                           "MuhKod_Kasa_B, MuhKod_Kasa_A, [Kasa Kodu] ) VALUES ( ?, ?, ?, 'C1', 'Cari Bir', ?, ?, ?, ?, "
                           "'OK', ?, ?, ?, ?, ?, 'K1' )"),
            {a.id, QString::fromLatin1(a.nf), QString::fromLatin1(a.kind), a.date, QStringLiteral("E-%1").arg(a.id),
             QString::fromUtf8(a.aciklama), a.tutar, a.checked, QString::fromLatin1(a.cariB),
             QString::fromLatin1(a.cariA), QString::fromLatin1(a.kasaB), QString::fromLatin1(a.kasaA)});
    }
    // The discount is an amount and the VAT a rate in percent: 10 pieces at 12.5 less 5 make 120,
    // and 20 percent of that is 24. An empty iskontoB means that no sales-discount account is
    // mapped.
    struct Detay {
        int ana;
        const char *stok;
        double miktar, fiyat, iskonto, kdv;
        const char *iskontoB = "";
    };
    // Tutar is stored as quantity times price, before the discount. The fixed accounts differ by
    // use, so a wrong column shows up in the result: a sale takes 600.01 and 391.01, a purchase
    // 153.01 and 191.01, a purchase return 153.01 and 391.02, a sales return 610.02 and 191.02.
    void detay(const Detay &d)
    {
        run(staging_,
            QStringLiteral("INSERT INTO XML_Hareket_Detay ( HareketAnaRowId, [Stok Kodu], [Stok Adı], Birimi, Miktar, "
                           "[Birim Fiyat], [İskonto], Tutar, [Kdv Oran], MuhKod_Stok_A, MuhKod_Stok_B, MuhKod_Kdv_A, "
                           "MuhKod_Kdv_B, MuhKod_Iade_A, MuhKod_Iade_B, MuhKod_IadeKdv_A, MuhKod_IadeKdv_B, "
                           "MuhKod_SatisIskonto_B ) VALUES ( ?, ?, ?, 'ADET', ?, ?, ?, ?, ?, '600.01', '153.01', "
                           "'391.01', '191.01', '153.01', '610.02', '391.02', '191.02', ? )"),
            {d.ana, QString::fromLatin1(d.stok), QStringLiteral("Ürün ") + QString::fromLatin1(d.stok), d.miktar, d.fiyat,
             d.iskonto, d.miktar * d.fiyat, d.kdv, QString::fromLatin1(d.iskontoB)});
    }
    // Gives a new work order with an empty error text. It shares the fixture's staging connection
    // and does not open its own. A Tarih of 0 dates each voucher by its own row.
    TransferCalisma calisma(int tarih = 0)
    {
        TransferCalisma w;
        w.staging = staging_;
        w.year = year();
        w.secenek.Tarih = tarih;
        return w;
    }
    // RowID order is the order of writing, so the tests also fix the sequence of lines within a
    // voucher. BA is 0 for debit and 1 for credit.
    QString lines()
    {
        return rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Evrak Türü] FROM MUH_YevmiyeDetay ORDER BY RowID"));
    }
    // The LEFT JOIN keeps a movement whose voucher line is missing; it would appear with an empty
    // account and not drop out of the comparison.
    QString moves()
    {
        return rows(QStringLiteral("SELECT M.Kod, M.Miktar, M.[Birim Fiyat], M.[Toplam Tutar], IIF(M.[İade], 1, 0), "
                                   "D.[Hesap Kodu] FROM STK_Hareket AS M LEFT JOIN MUH_YevmiyeDetay AS D ON "
                                   "D.RowID = M.[KayıtId] ORDER BY M.RowID"));
    }
    // The date comes out as a day number, which the tests build with day(). The last two columns
    // are the debit and credit totals.
    QString vouchers()
    {
        return rows(QStringLiteral("SELECT Tarih, [Açıklama], [Fiş Tipi], [Kaynak Program], IIF(Kontrol, 1, 0), "
                                   "[Borç], [Alacak] FROM MUH_YevmiyeAna ORDER BY RowID"));
    }
    QString dates()
    {
        QStringList out;
        // One column is selected, so each part between semicolons is one day number. It is turned
        // back into day and month, which keeps the expected lists readable.
        for (const QString &d : rows(QStringLiteral("SELECT Tarih FROM MUH_YevmiyeAna ORDER BY RowID")).split(u';'))
            out << qx::dateOfDayNumber(d.toDouble()).toString(QStringLiteral("dd.MM"));
        return out.join(u' ');
    }

    QString stagingPath_;
    qx::DbConnectionPtr staging_;
};

// The voucher lines and stock movements of one invoice, by kind and mapping.
TEST_P(XmlTransfer, InvoiceLinesFollowTheKindAndTheMappedAccounts)
{
    // With a discount account, 600.01 is credited the full 125 and 610.01 debited 5. VAT is (125 -
    // 5) * 20% = 24 and the party owes 144, so both sides reach 149. Without that account the 5
    // comes off the revenue line: 120 on 600.01 and a movement price of 120 / 10 = 12. A VAT rate
    // of 0 writes no VAT line.
    struct Case {
        const char *name;
        const char *kind;
        QList<Detay> lines;
        const char *expectLines;  // code|side|amount|document type
        const char *expectMoves;  // code|qty|price|total|return|line account
    } cases[] = {
        {"sale with a sales-discount account", "Satis", {{1, "S1", 10, 12.5, 5, 20, "610.01"}},
         "600.01|1|125|4;610.01|0|5|4;391.01|1|24|4;120.01|0|144|4", "S1|10|12.5|125|0|600.01;S1|0|0|5|0|610.01"},
        {"sale without one", "Satis", {{1, "S1", 10, 12.5, 5, 20}}, "600.01|1|120|4;391.01|1|24|4;120.01|0|144|4",
         "S1|10|12|120|0|600.01"},
        {"two lines, a counterparty line each", "Satis", {{1, "S1", 1, 100, 0, 20}, {1, "S2", 2, 50, 0, 10}},
         "600.01|1|100|4;391.01|1|20|4;120.01|0|120|4;600.01|1|100|4;391.01|1|10|4;120.01|0|110|4",
         "S1|1|100|100|0|600.01;S2|2|50|100|0|600.01"},
        {"purchase", "Alis", {{1, "A1", 5, 40, 0, 10}}, "153.01|0|200|4;191.01|0|20|4;120.01|1|220|4",
         "A1|5|40|200|0|153.01"},
        {"purchase return", "AlisIade", {{1, "A1", 1, 100, 0, 20}}, "153.01|1|100|4;391.02|1|20|4;120.01|0|120|4",
         "A1|1|100|100|1|153.01"},
        {"sales return", "SatisIade", {{1, "S1", 1, 100, 0, 20}}, "610.02|0|100|4;191.02|0|20|4;120.01|1|120|4",
         "S1|1|100|100|1|610.02"},
        {"VAT rate 0", "Satis", {{1, "S1", 2, 30, 0, 0}}, "600.01|1|60|4;120.01|0|60|4", "S1|2|30|60|0|600.01"},
        // A line without a price writes no voucher line, so it gets no movement either.
        {"zero-priced sale line", "Satis", {{1, "S1", 1, 100, 0, 20}, {1, "S9", 3, 0, 0, 20}},
         "600.01|1|100|4;391.01|1|20|4;120.01|0|120|4", "S1|1|100|100|0|600.01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // lines() and moves() read whole tables, so both the staging rows and the books must be
        // emptied before the next case.
        run(staging_, QStringLiteral("DELETE FROM XML_Hareket_Ana"));
        run(staging_, QStringLiteral("DELETE FROM XML_Hareket_Detay"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(QStringLiteral("DELETE FROM STK_Hareket"));
        ana({1, "Fatura", c.kind, QDate(2024, 3, 5)});
        for (const Detay &d : c.lines)
            detay(d);
        TransferCalisma w = calisma();
        // The return value counts posted invoices, not lines: the case with two lines also gives
        // 1.
        EXPECT_EQ(Transfer_Muhasebe_Fatura(w, 0, {}), 1) << w.error.toStdString();
        EXPECT_EQ(lines(), QString::fromLatin1(c.expectLines));
        EXPECT_EQ(moves(), QString::fromLatin1(c.expectMoves));
        // Every movement must point to a voucher line that exists, because its account is found
        // through that line.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket AS M WHERE NOT EXISTS ( SELECT 1 FROM "
                                       "MUH_YevmiyeDetay AS D WHERE D.RowID = M.[KayıtId] )")),
                  0);
        // Posted vouchers arrive already approved, with type 4 and source program 201.
        EXPECT_EQ(rows(QStringLiteral("SELECT [Fiş Tipi], [Kaynak Program], IIF(Kontrol, 1, 0) FROM MUH_YevmiyeAna")),
                  QStringLiteral("4|201|1"));
    }
}

// The three stock-movement writers put a movement per selected staging row on
// the line just written, each with its own total, and write no voucher line.
TEST_P(XmlTransfer, StockMovementWritersPutEachSelectedRowOnTheCurrentLine)
{
    ana({1, "Fatura", "Satis", QDate(2024, 3, 5)});
    // The fourth decimal of the price makes rounding visible: 3 * 12.3456 = 37.0368 becomes 37.04.
    // S2 has no quantity but a discount of 2, which tests the writers where a price cannot be
    // divided out.
    detay({1, "S1", 3, 12.3456, 1.5, 20});
    detay({1, "S2", 0, 10, 2, 20});
    // The writers receive the selection as text and run it on the staging connection themselves.
    const QString query = QStringLiteral(
        "SELECT [Stok Kodu], Miktar, [Birim Fiyat], [İskonto] FROM XML_Hareket_Detay ORDER BY [Stok Kodu]");
    enum Writer { Satis, Iskonto, Diger };
    // The last writer takes the discount off and rounds first: 37.0368 - 1.5 = 35.5368 becomes
    // 35.54, and the price is 35.54 / 3 = 11.8467. For S2 the total is 0 - 2 = -2 and the price
    // stays 0. The sale writer ignores the discount, so its S2 total is 0.
    struct Case {
        const char *name;
        Writer writer;
        bool iade;
        const char *expectMoves;  // code|qty|price|total|return|line account
        const char *expectSides;
    } cases[] = {
        {"sale: quantity times price", Satis, false, "S1|3|12.3456|37.04|0|600.01;S2|0|10|0|0|600.01", "1;1"},
        {"discount: the discount alone, on the debit side", Iskonto, true, "S1|0|0|1.5|0|600.01;S2|0|0|2|0|600.01",
         "0;0"},
        {"other: less the discount, price derived", Diger, true, "S1|3|11.8467|35.54|1|600.01;S2|0|0|-2|1|600.01",
         "1;1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(QStringLiteral("DELETE FROM STK_Hareket"));
        // A new object per case, so no voucher or line state is carried over from the case before.
        ClsMUH m;
        m.setCNHsp(year());
        m.setCN(year());
        m.setInteractive(false);
        m.setYA_tarih(QDate(2024, 3, 5));
        m.setYA_fTip(4);
        // The header fields have to be set before this call, which begins the voucher; the lines
        // follow, and YA_saveEnd() closes it.
        ASSERT_NE(m.YA_saveStart(0, false, true, QString()), 0) << m.lastStatus().message.toStdString();
        m.setYD_tarih(QDate(2024, 3, 5));
        m.setYD_hKod(QStringLiteral("600.01"));
        m.setYD_ba(1);
        m.setYD_tutar(100.0);
        m.setYD_stok(true);
        // After this save the 600.01 line is the current one, and the writer below hangs its
        // movements on it.
        ASSERT_GT(m.YD_save(0), 0) << m.lastStatus().message.toStdString();
        QString error;
        // Must run between the two line saves. After the 120.01 line was saved, the movements
        // would belong to that line instead. The discount writer takes no return flag, so the true
        // in its case has no effect and its rows show 0.
        const bool ok = c.writer == Satis     ? Transfer_Stok_HareketSatis_MUH(query, staging_, m, c.iade, &error)
                        : c.writer == Iskonto ? Transfer_Stok_HareketIskonto_MUH(query, staging_, m, &error)
                                              : Transfer_Stok_HareketDiger_MUH(query, staging_, m, c.iade, &error);
        EXPECT_TRUE(ok) << error.toStdString();
        // The debit of 100 that balances the credit on 600.01; the amount is still the one set for
        // the first line.
        m.setYD_hKod(QStringLiteral("120.01"));
        m.setYD_ba(0);
        m.setYD_stok(false);
        ASSERT_GT(m.YD_save(0), 0);
        EXPECT_NE(m.YA_saveEnd(), 0) << m.lastStatus().message.toStdString();
        EXPECT_EQ(moves(), QString::fromLatin1(c.expectMoves));
        EXPECT_EQ(rows(QStringLiteral("SELECT BA FROM STK_Hareket ORDER BY RowID")), QString::fromLatin1(c.expectSides));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 2) << "no voucher line of their own";
    }
    // A selection that cannot be read says so and writes nothing.
    ClsMUH m;
    // This object has no voucher begun, and the selection names a column that does not exist. The
    // writer must report the failed read and return false.
    m.setCN(year());
    QString error;
    EXPECT_FALSE(Transfer_Stok_HareketDiger_MUH(QStringLiteral("SELECT Yok FROM XML_Hareket_Detay"), staging_, m, false, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Aktarım veritabanı okunamadı"))) << error.toStdString();
}

// Collections and payments: the kind's header, two lines of document type 5.
TEST_P(XmlTransfer, CashRowsBecomeCollectionAndPaymentVouchers)
{
    // All four accounts differ, so a swapped side or a swapped party and cash account changes the
    // result.
    ana({1, "Nakit", "Tahsil", QDate(2024, 2, 1), 100, "120.02", "120.01", "100.01", "102.01"});
    ana({2, "Nakit", "Tediye", QDate(2024, 2, 1), 40, "120.02", "120.01", "100.01", "102.01"});
    ana({3, "Nakit", "Tahsil", QDate(2024, 2, 1), 10, "120.02", "120.01", "100.01", "102.01", false});
    TransferCalisma w = calisma();
    EXPECT_EQ(Transfer_Muhasebe_Nakit(w, 0, {}), 2) << w.error.toStdString();
    // A collection credits the party's A account, 120.01, and debits the cash B account, 100.01. A
    // payment turns it round: cash A, 102.01, is credited and party B, 120.02, debited. Row 3 is
    // unticked and leaves no trace.
    EXPECT_EQ(lines(), QStringLiteral("120.01|1|100|5;100.01|0|100|5;102.01|1|40|5;120.02|0|40|5"));
    const QString d = QString::number(day(2024, 2, 1));
    // The rows have no description of their own, so each voucher takes the heading of its kind.
    // Both are dated the same day but stay two vouchers.
    EXPECT_EQ(vouchers(), d + QStringLiteral("|Tahsilatlarımız|4|201|1|100|100;") + d
                              + QStringLiteral("|Ödemelerimiz|4|201|1|40|40"));
    // Nothing ticked: nothing posted, no progress.
    run(staging_, QStringLiteral("UPDATE XML_Hareket_Ana SET Checked = False"));
    int shown = 0;
    // The callback must not be called at all when there is nothing to post, and shown would reveal
    // a single call.
    w.progress = [&](const QString &, int, int) { ++shown; };
    EXPECT_EQ(Transfer_Muhasebe_Nakit(w, 0, {}), 0);
    EXPECT_EQ(Transfer_Muhasebe_Fatura(w, 0, {}), 0);
    EXPECT_EQ(shown, 0);
}

// Voucher dates by the option Tarih: every row its own with 0, else the end of its period.
TEST_P(XmlTransfer, RowsShareAVoucherByTheDaysOfItsPeriod)
{
    // With 7 a month is cut into blocks of seven days from its first day, so the 15th goes to the
    // 21st. The last block is cut off at the end of the month: 30 January goes to the 31st. With
    // 31 the purchase of 1 February goes to 29.02, as 2024 is a leap year. The sale of 2 January
    // cannot join the January purchases because the February purchase lies between them.
    struct Case {
        int tarih;
        const char *dates;
    } cases[] = {
        {0, "02.01 02.01 06.01 30.01 01.02 02.01 15.01"},
        {1, "02.01 06.01 30.01 01.02 02.01 15.01"},
        {7, "07.01 31.01 07.02 07.01 21.01"},
        {31, "31.01 29.02 31.01 31.01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tarih);
        run(staging_, QStringLiteral("DELETE FROM XML_Hareket_Ana"));
        run(staging_, QStringLiteral("DELETE FROM XML_Hareket_Detay"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        // Purchases first (by kind, then date), then sales; cash before invoices.
        const QList<std::pair<const char *, QDate>> invoices = {
            {"Alis", QDate(2024, 1, 2)}, {"Alis", QDate(2024, 1, 2)}, {"Alis", QDate(2024, 1, 6)},
            {"Alis", QDate(2024, 1, 30)}, {"Alis", QDate(2024, 2, 1)}, {"Satis", QDate(2024, 1, 2)}};
        // Invoices and cash rows share one staging table, so one counter numbers both.
        int id = 0;
        for (const auto &[kind, date] : invoices) {
            ana({++id, "Fatura", kind, date});
            // A total of 10 without VAT or discount keeps each invoice to one line and its
            // counterparty.
            detay({id, "S1", 1, 10, 0, 0});
        }
        ana({++id, "Nakit", "Tahsil", QDate(2024, 1, 15), 10});
        TransferCalisma w = calisma(c.tarih);
        // The count is of documents, six invoices and one cash row, and stays 7 however few
        // vouchers they share; with 31 there are four vouchers.
        EXPECT_EQ(Transfer_Muhasebe(w, QDate(2024, 1, 1), QDate(2024, 12, 31)), 7) << w.error.toStdString();
        // The cash voucher comes first.
        QStringList got = dates().split(u' ');
        // Moves the cash voucher's date to the end, so the expected lists give the invoices first
        // and the cash row last.
        got.move(0, got.size() - 1);
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(c.dates));
    }
}

// The adjacent last purchase and first sale of a period share one voucher, with the first row's header.
TEST_P(XmlTransfer, AdjacentKindsOfOnePeriodShareAVoucher)
{
    // 2 and 5 January both fall in the block ending on the 7th. The second row has no description,
    // so the text of the voucher can only come from the first.
    ana({1, "Fatura", "Alis", QDate(2024, 1, 2), 0, "120.01", "120.01", "", "", true, "İlk alış"});
    detay({1, "A1", 1, 10, 0, 0});
    ana({2, "Fatura", "Satis", QDate(2024, 1, 5), 0, "120.01", "120.01", "", "", true, ""});
    detay({2, "S1", 1, 20, 0, 0});
    TransferCalisma w = calisma(7);
    EXPECT_EQ(Transfer_Muhasebe(w, QDate(2024, 1, 1), QDate(2024, 12, 31)), 2);
    // One voucher for two documents: 10 + 20 = 30 on each side.
    EXPECT_EQ(vouchers(), QString::number(day(2024, 1, 7)) + QStringLiteral("|İlk alış|4|201|1|30|30"));
}

// Other movements: a sheet of source 201 with its lines at zero price; unticked ones stay out.
TEST_P(XmlTransfer, OtherMovementsAreCopiedIntoStockSheets)
{
    // Sheet 5 is unticked and has a line of its own, so a line copied without regard to its
    // sheet's tick would show as Z.
    run(staging_, QStringLiteral("INSERT INTO XML_SairHareket_Ana ( RowId, Tarih, [Açıklama], [Özel Kod 1], Checked ) "
                                 "VALUES ( 4, ?, 'Sayım', 'X', True ), ( 5, ?, 'Dışarıda', '', False )"),
        {QDate(2024, 4, 2), QDate(2024, 4, 3)});
    run(staging_, QStringLiteral("INSERT INTO XML_SairHareket_Detay ( HareketAnaRowId, [Stok Kodu], BA, Miktar, [İade] ) "
                                 "VALUES ( 4, 'A2', 0, 3, False ), ( 4, 'S3', 1, 2, True ), ( 5, 'Z', 0, 1, False )"));
    TransferCalisma w = calisma();
    EXPECT_EQ(Transfer_Sair_Hareket(w), 1) << w.error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarih, [Açıklama], [Özel Kod 1], [Kaynak Program] FROM STK_SairHareket_Ana")),
              QString::number(day(2024, 4, 2)) + QStringLiteral("|Sayım|X|201"));
    // The inner join ties every line to the new sheet's own number; a line that kept the staging
    // number 4 could drop out of the result.
    EXPECT_EQ(rows(QStringLiteral("SELECT D.Kod, D.BA, D.Miktar, D.[Birim Fiyat], D.[Toplam Tutar], D.Tip, "
                                  "IIF(D.[İade], 1, 0) FROM STK_SairHareket_Detay AS D INNER JOIN STK_SairHareket_Ana AS A "
                                  "ON A.RowID = D.[KayıtID] ORDER BY D.RowID")),
              QStringLiteral("A2|0|3|0|0|1|0;S3|1|2|0|0|1|1"));
}

// Code maps per program serial: a first transfer is all new; its saved accounts come back
// for the same program only, and unchanged rows still fill the staging rows.
TEST_P(XmlTransfer, CodeMapsAreKeptPerProgramSerial)
{
    // S1 has a VAT rate and S0 has none, so the two codes part on the VAT page. The cash row gives
    // the cash page its one code.
    ana({1, "Fatura", "Satis", QDate(2024, 1, 2)});
    detay({1, "S1", 1, 10, 0, 20});
    detay({1, "S0", 1, 10, 0, 0});
    ana({2, "Nakit", "Tahsil", QDate(2024, 1, 3), 5});
    // A card for S1 exists with another name, unit and price, to show later that saving the map
    // does not overwrite it.
    run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı] ) VALUES ( 'S1', 'Eski ad', 'KG', 7 )"));
    TransferDizileri d;
    ASSERT_TRUE(DiziDoldur_WQT(d, staging_, year(), QStringLiteral("P1")));
    // These are the pages in the order in which they are shown; the read for a version-1 file
    // further down gives a shorter list.
    EXPECT_EQ(d.AsamaDizi, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A code only on rows without VAT is not on the VAT page.
    ASSERT_EQ(d.of(AsamaKdv).size(), 1);
    EXPECT_EQ(d.of(AsamaKdv).at(0).Kod, QStringLiteral("S1"));
    for (int k = AsamaCari; k <= AsamaKasa; ++k)
        for (const KodSatiri &s : d.of(k)) {
            // Kayit marks a row that is still to be written to the map. The program is not known
            // yet, so that holds for every code, and with no valid accounts each row is marked
            // invalid.
            EXPECT_TRUE(s.Kayit);
            EXPECT_EQ(s.RowStyle, QStringLiteral("Gecersiz"));
        }
    // Stock codes without accounts hold the page back. The discount page lets the user go on,
    // since a sale can be posted without a discount account.
    EXPECT_FALSE(IsCmdIleriEnabled(AsamaStok, d.of(AsamaStok)));
    EXPECT_TRUE(IsCmdIleriEnabled(AsamaIskonto, d.of(AsamaIskonto)));

    // One debit and one credit account for each page, and no credit account for the discount.
    // std::map runs through them in ascending order of the page constants.
    const std::map<int, std::pair<const char *, const char *>> accounts = {
        {AsamaCari, {"120.02", "120.01"}}, {AsamaStok, {"153.01", "600.01"}}, {AsamaKdv, {"191.01", "391.01"}},
        {AsamaIade, {"610.02", "153.01"}}, {AsamaIadeKdv, {"191.02", "391.02"}}, {AsamaKasa, {"100.01", "102.01"}},
        {AsamaIskonto, {"610.01", ""}}};
    for (const auto &[kind, acc] : accounts) {
        // By reference, because the accounts entered here are what AsamaKaydet is given just
        // below.
        for (KodSatiri &s : d.of(kind)) {
            s.BorcHesapKodu = QString::fromLatin1(acc.first);
            s.AlacakHesapKodu = QString::fromLatin1(acc.second);
        }
        QString error;
        // Saves a page in two places: in the map tables of the year's books under the serial P1,
        // and in the account columns of the staging rows, which posting reads.
        ASSERT_TRUE(AsamaKaydet(kind, {d.of(kind), staging_, year(), QStringLiteral("P1"), &error, {}}))
            << error.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Kod, [Hesap Kod (B)], [Hesap Kod (A)] FROM TRF_Cari_Kod WHERE "
                                  "[Qux Program Seri No] = 'P1'")),
              QStringLiteral("C1|120.02|120.01"));
    EXPECT_EQ(rows(QStringLiteral("SELECT KasaKodu, [Hesap Kod (B)], [Hesap Kod (A)] FROM TRF_Kasa_Kod")),
              QStringLiteral("K1|100.01|102.01"));
    // All stock pages write to one row per code. S0 was not on the VAT page, so its VAT account
    // stays null while its other accounts are filled.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kod, [Hesap Kod Stok (B)], [Hesap Kod Stok (A)], [Hesap Kod Kdv (B)], "
                                  "[Hesap Kod Satis Iskonto (B)], [Hesap Kod Iade (B)], [Hesap Kod Iade Kdv (A)] FROM "
                                  "TRF_Stok_Kod ORDER BY Kod")),
              QStringLiteral("S0|153.01|600.01|null|610.01|610.02|391.02;S1|153.01|600.01|191.01|610.01|610.02|391.02"));
    // The stock card of S1 stays as it was; S0 gets one.
    EXPECT_EQ(rows(QStringLiteral("SELECT Kodu, [Adı], Birim, [Alış Fiyatı] FROM STK_Stok ORDER BY Kodu")),
              QStringLiteral("S0|Ürün S0|ADET|0;S1|Eski ad|KG|7"));
    // ana() had staged 100.01 here, so 102.01 can only have come from the saved cash page.
    EXPECT_EQ(value(staging_, QStringLiteral("SELECT MuhKod_Kasa_A FROM XML_Hareket_Ana WHERE RowId = 2")).toString(),
              QStringLiteral("102.01"));

    // The same program again: known and valid, not to be written; the staging rows still filled.
    run(staging_, QStringLiteral("UPDATE XML_Hareket_Detay SET MuhKod_Stok_A = ''"));
    TransferDizileri again;
    // The accounts now come from the map saved for P1.
    ASSERT_TRUE(DiziDoldur_WQT(again, staging_, year(), QStringLiteral("P1")));
    for (int k = AsamaCari; k <= AsamaKasa; ++k)
        for (const KodSatiri &s : again.of(k)) {
            SCOPED_TRACE(k);
            EXPECT_FALSE(s.Kayit);
            EXPECT_EQ(s.RowStyle, QString());
        }
    EXPECT_TRUE(IsCmdIleriEnabled(AsamaStok, again.of(AsamaStok)));
    // The VAT of returns is proposed from the return VAT columns.
    EXPECT_EQ(again.of(AsamaIadeKdv).at(0).BorcHesapKodu, QStringLiteral("191.02"));
    // No row of this page is marked for writing, yet the staging rows blanked above must get their
    // account back. Otherwise a second file of the same program would be posted without accounts.
    ASSERT_TRUE(KodSayfasiKaydet(AsamaStok, again.of(AsamaStok), staging_, year(), QStringLiteral("P1")));
    EXPECT_EQ(value(staging_, QStringLiteral("SELECT COUNT(*) FROM XML_Hareket_Detay WHERE MuhKod_Stok_A = '600.01'"))
                  .toInt(),
              2);

    // Another program's serial starts empty; a group account is invalid.
    TransferDizileri other;
    // Same staging rows, another serial: the accounts saved for P1 must not be offered.
    ASSERT_TRUE(DiziDoldur_XML(other, staging_, year(), QStringLiteral("P2")));
    EXPECT_EQ(other.AsamaDizi, (QList<int>{1, 2, 4, 7, 8, 9}));
    EXPECT_TRUE(other.of(AsamaCari).at(0).Kayit);
    // One bad code makes the whole list invalid, whether it is a group account or empty; an empty
    // result means that all codes can be posted to.
    EXPECT_EQ(HesapKodlariKontrol({QStringLiteral("120.01"), QStringLiteral("320")}, year()), QStringLiteral("Gecersiz"));
    EXPECT_EQ(HesapKodlariKontrol({QStringLiteral("120.01"), QString()}, year()), QStringLiteral("Gecersiz"));
    EXPECT_EQ(HesapKodlariKontrol({QStringLiteral("120.01"), QStringLiteral("600.01")}, year()), QString());
}

// With the option Açıklama the lines carry the register's title of the party
// (by identity, else tax number); a party not in the register is added.
TEST_P(XmlTransfer, TheDescriptionOptionTakesTheRegistersTitleOrAddsTheParty)
{
    QString registered = QStringLiteral("Kayıtlı Ünvan A.Ş.");
    // Puts the first party into the register under a title other than the staged "Cari Bir", so
    // the two sources can be told apart.
    ASSERT_TRUE(MdlAcklm::AcklmIslem(0, false, registered, QString(), QString(), QStringLiteral("12345678901"),
                                     QString(), 52, 2, QString(), QString(), QString(), 0, QString()));
    ana({1, "Fatura", "Satis", QDate(2024, 3, 5)});
    detay({1, "S1", 1, 100, 0, 0});
    ana({2, "Fatura", "Satis", QDate(2024, 3, 6)});
    detay({2, "S1", 1, 50, 0, 0});
    // Row 1 is to be found by its identity number. Row 2 carries a tax number that the register
    // does not have yet.
    run(staging_, QStringLiteral("UPDATE XML_Hareket_Ana SET [Cari TC Kimlik No] = '12345678901' WHERE RowId = 1"));
    run(staging_, QStringLiteral("UPDATE XML_Hareket_Ana SET [Cari Unvan] = 'Yeni Müşteri', [Cari Vergi Kimlik No] = "
                                 "'5555555555', [Cari Vergi Dairesi] = 'Çankaya' WHERE RowId = 2"));
    TransferCalisma w = calisma();
    w.secenek.Aciklama = true;
    EXPECT_EQ(Transfer_Muhasebe_Fatura(w, 0, {}), 2) << w.error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [Açıklama] FROM MUH_YevmiyeDetay ORDER BY [Açıklama]")),
              QStringLiteral("Kayıtlı Ünvan A.Ş.;Yeni Müşteri"));
    // The register is in another database than the year's books, so it needs its own connection.
    const qx::DbConnectionPtr parties = mdlQuxorDB::puCn_ado(4);
    ASSERT_TRUE(parties);
    // The added party must bring its tax office along, not its title alone.
    EXPECT_EQ(value(parties, QStringLiteral("SELECT [Vergi Dairesi] FROM GNL_Aciklama WHERE [Vergi Sicil No] = "
                                            "'5555555555'"))
                  .toString(),
              QStringLiteral("Çankaya"));
    // Without the option the staged title stands.
    run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
    run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    w.secenek.Aciklama = false;
    // Posting does not use up the staging rows: the same two invoices are posted again, and only
    // the option differs.
    EXPECT_EQ(Transfer_Muhasebe_Fatura(w, 0, {}), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [Açıklama] FROM MUH_YevmiyeDetay ORDER BY [Açıklama]")),
              QStringLiteral("Cari Bir;Yeni Müşteri"));
}

// The ticked documents' first and last day; none ticked counts as day 0.
TEST_P(XmlTransfer, TheTickedRangeIsReadAsWholeDays)
{
    ana({1, "Fatura", "Satis", QDate(2024, 3, 5)});
    ana({2, "Nakit", "Tahsil", QDate(2024, 1, 9), 5});
    // This row is the earliest of all but unticked; if it were counted, the range would begin in
    // 2023.
    ana({3, "Nakit", "Tahsil", QDate(2023, 1, 9), 5, "", "", "", "", false});
    // Starts at -1, a value the function is not expected to give, so a result that was not written
    // would be noticed.
    qint32 a = -1, b = -1;
    ASSERT_TRUE(CheckedMinMaxTarih(staging_, a, b));
    EXPECT_EQ(a, qint32(day(2024, 1, 9)));
    EXPECT_EQ(b, qint32(day(2024, 3, 5)));
    run(staging_, QStringLiteral("UPDATE XML_Hareket_Ana SET Checked = False"));
    // Having nothing ticked is a success with an empty range, not a failure, and both values left
    // from the call before must be overwritten.
    ASSERT_TRUE(CheckedMinMaxTarih(staging_, a, b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

// Goes the whole way from a sealed file to the books: readMapped() reads it, maps its codes and
// returns the staging path, and the tests pass that path to TransferBasla. This staging database
// is a second one beside the inherited staging_.
class XmlTransferRun : public XmlTransfer
{
protected:
    // A version-2 file read and mapped to the test chart.
    QString readMapped(QString *file)
    {
        // The schemas must be in place before the read, which refuses a file whose schema is
        // missing.
        EXPECT_TRUE(installSchemas());
        quxor::testing::TransferFileSpec spec;
        spec.version = 2;
        *file = path(QStringLiteral("run.wqt"));
        EXPECT_TRUE(quxor::testing::writeTransferFile(*file, quxor::testing::transferXml(spec), true));
        QString error;
        const QString db = XML_Quxor_Other(1, *file, nullptr, nullptr, error, year());
        EXPECT_FALSE(db.isEmpty()) << error.toStdString();
        // Noted before the database is opened, so TearDown() removes it even if a later step
        // fails.
        readPaths_ << db;
        qx::DbConnectionPtr cn = qx::DbConnection::open(db, GetParam());
        TransferDizileri d;
        EXPECT_TRUE(DiziDoldur_WQT(d, cn, year(), XmlProgramSeriNo()));
        // Each page is filled and saved, since posting takes its accounts from the staging rows.
        // One pair of accounts serves all pages but cash, which is enough for tests that look at
        // counts and balance and not at account codes.
        for (int kind : d.AsamaDizi) {
            for (KodSatiri &s : d.of(kind)) {
                s.BorcHesapKodu = kind == AsamaKasa ? QStringLiteral("100.01") : QStringLiteral("120.01");
                s.AlacakHesapKodu = kind == AsamaKasa ? QStringLiteral("100.01") : QStringLiteral("600.01");
            }
            EXPECT_TRUE(AsamaKaydet(kind, {d.of(kind), cn, year(), XmlProgramSeriNo(), nullptr, {}}));
        }
        // The run is given a path and not this connection, so the handle is released first.
        cn->close();
        return db;
    }
    void TearDown() override
    {
        // The databases of the file reads go first; the base class then closes and removes its
        // own.
        for (const QString &p : readPaths_)
            // tidying up after the test
            (void)qx::DbConnection::remove(p, GetParam());
        XmlTransfer::TearDown();
    }
    QStringList readPaths_;
};

// The run posts everything and stamps the file; a failure anywhere leaves no voucher and the file as it was.
TEST_P(XmlTransferRun, TheRunIsOneUnitAndStampsTheFileOnlyWhenItLands)
{
    QString file;
    const QString db = readMapped(&file);
    const QByteArray before = xtBytes(file);
    // The other movements fail after every voucher was written.
    run(QStringLiteral("DROP TABLE STK_SairHareket_Detay"));
    TransferSonuc r = TransferBasla(1, file, db, {}, QDate(2024, 1, 1), QDate(2024, 12, 31), year());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // All four tables must be empty: one transaction has to cover the vouchers, their lines, the
    // stock movements and the sheets.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STK_SairHareket_Ana")), 0);
    // The stamp is written to the file after the books are committed, so a failed run may not
    // change a byte.
    EXPECT_EQ(xtBytes(file), before);
    EXPECT_TRUE(XML_Transfer_Kontrol(file).isEmpty());
}

TEST_P(XmlTransferRun, ASuccessfulRunPostsAndStamps)
{
    QString file;
    const QString db = readMapped(&file);
    TransferSonuc r = TransferBasla(1, file, db, {}, QDate(2024, 1, 1), QDate(2024, 12, 31), year());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.muhasebe, 5);  // two cash rows, three priced invoices
    // Documents 4, 5 and 6 of the fixture each have a line that version 2 stages as another
    // movement.
    EXPECT_EQ(r.sair, 3);
    // The default options date each document by itself, so five documents give five vouchers.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 201")), 5);
    // Debit and credit are floating-point sums, so they are compared with a tolerance of 0.001.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE ABS([Borç] - [Alacak]) > 0.001")), 0);
    EXPECT_EQ(XML_Transfer_Kontrol(file), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// A kill between the run's commit and the file's stamp leaves the file as it
// was read: the record the run wrote with its postings still tells it was
// posted, so the next run asks first.
TEST_P(XmlTransferRun, ThePostedRecordOutlivesAnUnstampedFile)
{
    QString file;
    const QString db = readMapped(&file);
    // Kept before the run, because a successful run rewrites the file with its stamp.
    const QByteArray unstamped = xtBytes(file);
    TransferSonuc r = TransferBasla(1, file, db, {}, QDate(2024, 1, 1), QDate(2024, 12, 31), year());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // The file as the kill would have left it.
    {
        // QSaveFile replaces the whole file at commit(), so no part of the stamped content
        // remains. The block ends its life before the file is checked.
        QSaveFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(unstamped);
        ASSERT_TRUE(f.commit());
    }
    // Given the books as well, the check finds the record there although the file carries no
    // stamp.
    EXPECT_EQ(XML_Transfer_Kontrol(file, year()), today);
    // Another file, or the same file on another year, was never posted.
    EXPECT_TRUE(XML_Transfer_Kayit(year(), QStringLiteral("0")).isEmpty());
    // With the record gone the answer turns empty, which proves that the date came from the books
    // and not from the file.
    run(QStringLiteral("DELETE FROM PRM_Values WHERE Section = 'XMLTransfer'"));
    EXPECT_TRUE(XML_Transfer_Kontrol(file, year()).isEmpty());
}

// The schemas go into the data root once; files that match stay untouched.
TEST_P(XmlTransfer, SchemasAreInstalledOnceAndLeftAsTheyAre)
{
    const QString dir = root() + QStringLiteral("_data/_xml_transfer/");
    // The results are ignored because the files need not exist yet; the install below must start
    // without them.
    QFile::remove(dir + QStringLiteral("Transfer_01000001.xsd"));
    QFile::remove(dir + QStringLiteral("Transfer_01000002.xsd"));
    ASSERT_TRUE(installSchemas());
    const QFileInfo one(dir + QStringLiteral("Transfer_01000001.xsd"));
    ASSERT_TRUE(one.exists());
    EXPECT_EQ(xtBytes(one.filePath()),
              xtBytes(QStringLiteral(QUXOR_SOURCE_DIR "/data/xml_transfer/Transfer_01000001.xsd")));
    // A sealed copy of the same schema (as an installation ships it) is kept too.
    ASSERT_TRUE(quxor::testing::installTransferSchemas(root()));
    const QByteArray sealed = xtBytes(dir + QStringLiteral("Transfer_01000002.xsd"));
    ASSERT_TRUE(sealed.startsWith("<FHD>"));
    // Taken after the sealed copies were put in place, so it is the time that the next install
    // must leave alone.
    const QDateTime stamp = QFileInfo(one.filePath()).lastModified();
    // Lets enough time pass for a rewritten file to get a later time stamp.
    QThread::msleep(20);
    ASSERT_TRUE(installSchemas());
    // A new QFileInfo is built because an existing one may answer from its cache.
    EXPECT_EQ(QFileInfo(one.filePath()).lastModified(), stamp);
    EXPECT_EQ(xtBytes(dir + QStringLiteral("Transfer_01000002.xsd")), sealed);
    // A changed one is written again.
    QFile f(one.filePath());
    // Opening with WriteOnly empties the file, and close() writes the new content out before the
    // install compares it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<old/>");
    f.close();
    ASSERT_TRUE(installSchemas());
    EXPECT_EQ(xtBytes(one.filePath()),
              xtBytes(QStringLiteral(QUXOR_SOURCE_DIR "/data/xml_transfer/Transfer_01000001.xsd")));
}

// The run killed right after any of its commits: the file's documents are
// posted once, whole, or not at all, and the next run (which asks before
// posting a file already posted, and is told No) completes it.
class XmlTransferCrashTrial : public XmlTransferRun
{
};

TEST_P(XmlTransferCrashTrial, AKillAfterAnyCommitNeverPostsTheFileTwice)
{
    QString file;
    const QString db = readMapped(&file);
    const QByteArray unstamped = xtBytes(file);
    // Asks for the connection at each use. closeAll() closes the program's databases, so a pointer
    // kept from before would be of no use afterwards.
    const auto cur = [] { return mdlQuxorDB::puCn_ado(1); };
    // The books as one text: the vouchers sorted by their content, so row numbers do not matter,
    // then the number of voucher lines and of other-movement sheets. A document posted twice or in
    // part changes it.
    const auto state = [&] {
        return rows(cur(), QStringLiteral("SELECT [Fiş Tipi], [Açıklama], [Borç], [Alacak] FROM MUH_YevmiyeAna ORDER BY 1, 2, 3, 4")) +
               QStringLiteral(" / %1 / %2")
                   .arg(value(cur(), QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")).toLongLong())
                   .arg(value(cur(), QStringLiteral("SELECT COUNT(*) FROM STK_SairHareket_Ana")).toLongLong());
    };
    // Brings back the state before any run: empty books, no posted record and the file without its
    // stamp. Each of the three must go, since the record or the stamp alone would make the file
    // count as posted.
    const auto reset = [&] {
        for (const char *t : {"MUH_YevmiyeDetay", "MUH_YevmiyeAna", "STK_Hareket", "STK_SairHareket_Detay", "STK_SairHareket_Ana"})
            run(cur(), QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        run(cur(), QStringLiteral("DELETE FROM PRM_Values WHERE Section = 'XMLTransfer'"));
        QSaveFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(unstamped);
        ASSERT_TRUE(f.commit());
    };
    // Closes the staging connection as well as the program's own databases, so nothing stays open
    // across a trial.
    const auto closeAll = [&] {
        if (staging_)
            staging_->close();
        mdlQuxorDB::APP_DBClose(0);
    };
    // A failed run is printed and not asserted; the comparison of the books afterwards decides
    // whether the trial passed.
    const auto runOnce = [&] {
        const TransferSonuc r = TransferBasla(1, file, db, {}, QDate(2024, 1, 1), QDate(2024, 12, 31), mdlQuxorDB::puCn_ado(1));
        if (!r.ok)
            std::fprintf(stderr, "run failed: %s\n", qPrintable(r.error));
    };
    runOnce();  // what a first run makes, later runs find made: the steps are counted on a second
    const QString whole = state();
    ASSERT_TRUE(whole.contains(QStringLiteral(" / 3"))) << whole.toStdString();
    reset();
    // The last function checks the books after a trial. Where the file counts as posted it does
    // not run again, which stands for the answer No; otherwise one more run must complete the
    // work. For k = 0 there is no second run, so the books must be whole already.
    const int kills = quxor::testing::runCrashTrials(30, closeAll, runOnce, [&](int k) {
        SCOPED_TRACE(k);
        if (k > 0 && XML_Transfer_Kontrol(file, cur()).isEmpty())
            runOnce();
        // If a kill had left postings without their record, the second run would have added to
        // them and this text would differ.
        EXPECT_EQ(state(), whole);
        EXPECT_FALSE(XML_Transfer_Kontrol(file, cur()).isEmpty());
        reset();
    });
    // Each of the 30 trials has to have ended in a kill; fewer would mean that some commits were
    // not tried.
    EXPECT_EQ(kills, 30);
}

// Each fixture needs its own instantiation: a derived fixture inherits the helpers of its base but
// not the TEST_P bodies, so no test runs twice.
QUXOR_ENGINE_SUITE(XmlTransfer);
QUXOR_ENGINE_SUITE(XmlTransferRun);
QUXOR_ENGINE_SUITE(XmlTransferCrashTrial);

}  // namespace
