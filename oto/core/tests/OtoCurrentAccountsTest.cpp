// The clients' current accounts: the movement cards' start values and
// writes, the monthly fee accrual in one unit, the window's enabling and
// balance texts, the balance list by type and the statements.
#include "oto/core/OtoCariIslem.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

namespace {

using MdlOto::HareketKartAcilisi;

MdlOto::KasaDonemi closedOn(const char *day) { return MdlOto::kasaDonemi(qint32(qx::dayNumber(dmy(day)))); }

TEST(OtoMovementCardsRules, TheCardOpensWithTheModesPresetsAndTheDateInTheCashWindow)
{
    const MdlOto::KasaDonemi w = closedOn("20.06.2024");
    const QDate today = dmy("10.06.2024");
    // An empty QVariant means that the card opens without a preset for that field. With serbest
    // on, the side loses its preset and the side and the counterpart become selectable. In mode 2
    // the type stays at 3 and locked either way.
    const struct {
        int mode;
        bool serbest;
        QVariant tipi, karsilik, ba;
        bool tipiSecilir, karsilikSecilir, baSecilir;
    } cases[] = {
        {1, true, 1, 2, QVariant(), true, true, true},
        {1, false, 1, 2, 1, false, false, false},
        {2, false, 3, 2, 1, false, false, false},  // the fee collection: nothing changeable
        {2, true, 3, 2, QVariant(), false, true, true},
        {3, true, QVariant(), 2, QVariant(), true, true, true},  // the window's card
    };
    for (const auto &c : cases) {
        // The trace number joins both inputs: 21 is mode 2 with serbest on, 10 is mode 1 with it
        // off.
        SCOPED_TRACE(c.mode * 10 + c.serbest);
        const HareketKartAcilisi a = MdlOto::cariKartAcilisi(c.mode, c.serbest, false, today, w);
        EXPECT_EQ(a.baslik, QStringLiteral("Yeni Cari Hareket"));
        EXPECT_EQ(a.tipi, c.tipi);
        EXPECT_EQ(a.karsilik, c.karsilik);
        EXPECT_EQ(a.ba, c.ba);
        EXPECT_EQ(a.tipiSecilir, c.tipiSecilir);
        EXPECT_EQ(a.karsilikSecilir, c.karsilikSecilir);
        EXPECT_EQ(a.baSecilir, c.baSecilir);
        EXPECT_EQ(a.tarih, dmy("21.06.2024")) << "today before the window: its first day";
    }
    // The third argument marks an existing row. It changes the title and leaves the date invalid,
    // so a caller has to take the date from the stored row.
    const HareketKartAcilisi changed = MdlOto::cariKartAcilisi(2, false, true, today, w);
    EXPECT_EQ(changed.baslik, QStringLiteral("Cari Hareket Güncelle"));
    EXPECT_FALSE(changed.tarih.isValid()) << "an existing row keeps its own date";

    // The proposed day is today, held inside the window: 10.06 moves up to the first open day,
    // 30.06 stays, and a day in the next year falls back to 31.12.2024.
    const struct {
        const char *today, *proposed;
    } days[] = {{"10.06.2024", "21.06.2024"}, {"30.06.2024", "30.06.2024"}, {"03.01.2025", "31.12.2024"}};
    for (const auto &d : days)
        EXPECT_EQ(MdlOto::kasaKartAcilisi(false, dmy(d.today), w).tarih, dmy(d.proposed)) << d.today;
    // The type of a cash card is preset to 1 and locked, which agrees with kasaKartYaz writing
    // type 1 even over a row of another type.
    const HareketKartAcilisi cash = MdlOto::kasaKartAcilisi(true, today, w);
    EXPECT_EQ(cash.baslik, QStringLiteral("Kasa Hareket Güncelle"));
    EXPECT_EQ(cash.tipi, QVariant(1));
    EXPECT_FALSE(cash.tipiSecilir);
    EXPECT_EQ(MdlOto::kasaKartAcilisi(false, today, w).baslik, QStringLiteral("Yeni Kasa Hareketi"));
}

TEST(OtoFeeAccrualsRules, TheAccrualDayFallsInsideTheMonthAndTheQuestionsNameIt)
{
    // A day past the end of the month becomes its last day, so 30 in February of the leap year
    // 2024 gives the 29th. Zero and negative days also mean the last day: -3 in January gives the
    // 31st.
    const struct {
        int day, month;
        const char *date;
    } cases[] = {{31, 4, "30.04.2024"}, {0, 4, "30.04.2024"}, {15, 4, "15.04.2024"}, {1, 3, "01.03.2024"},
                 {30, 2, "29.02.2024"}, {29, 2, "29.02.2024"}, {31, 12, "31.12.2024"}, {-3, 1, "31.01.2024"}};
    for (const auto &c : cases)
        EXPECT_EQ(MdlOto::tahakkukTarihi(c.day, c.month, 2024), dmy(c.date)) << c.day << "/" << c.month;
    // The month number is turned into its Turkish name. The line breaks, and the blank before the
    // first one, are part of the compared text.
    EXPECT_EQ(MdlOto::tahakkukSorusu(3), QStringLiteral("Tüm mükelleflere Mart ayına ait \nmuhasebe tahakkukları yapılacak. Eminmisiniz?"));
    EXPECT_EQ(MdlOto::tahakkukSilmeSorusu(8),
              QStringLiteral("Ağustos ayına ait \nönceki (eğer var ise) muhasebe tahakkukları silinecek.\nDevam etmek istiyormusunuz?"));
}

TEST(OtoCurrentAccountsRules, AMovementChangesOnlyOutsideTaxesAndInsideTheWindowAndBalancesReadTheTurkishWay)
{
    const MdlOto::KasaDonemi w = closedOn("20.06.2024");
    // Both values are variants because they come as they are stored: the date may be a QDate or a
    // day number. An empty type or an empty date makes the movement unchangeable. Type 2 is
    // refused even on a day inside the window.
    const struct {
        QVariant tipi, tarih;
        bool ok;
    } cases[] = {
        {1, QDate(2024, 6, 21), true},
        {3, QDate(2024, 12, 31), true},
        {2, QDate(2024, 7, 1), false},   // a tax obligation's movement
        {1, QDate(2024, 6, 20), false},  // on the closing day
        {4, QDate(2024, 1, 5), false},
        {1, QDate(2025, 1, 1), false},   // after the cash year
        {1, qx::dayNumber(QDate(2024, 8, 1)), true},  // a stored day number
        {1, QVariant(), false},
        {QVariant(), QDate(2024, 8, 1), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MdlOto::hareketDegisebilir(c.tipi, c.tarih, w), c.ok) << c.tipi.toInt() << " " << c.tarih.toString().toStdString();

    // Negative amounts stand in parentheses instead of carrying a minus. The sign is judged after
    // rounding to two decimals, so -0.001 reads 0,00 and not (0,00).
    const struct {
        double amount;
        const char *text;
    } texts[] = {{1234.5, "1.234,50"}, {-20, "(20,00)"}, {0, "0,00"}, {-1234567.891, "(1.234.567,89)"}, {-0.001, "0,00"}};
    for (const auto &t : texts)
        EXPECT_EQ(MdlOto::bakiyeMetni(t.amount), QString::fromUtf8(t.text)) << t.amount;
}

// The office with three clients (M01 and M02 on accounting cards, M01 with
// a fee of 100 and M02 of 0; M03 without the card but a fee of 50), the
// cash closed on 31.12.2023.
class OtoCariDb : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        // Assertions in the base SetUp do not leave this function, so it has to stop here itself
        // before it uses a database that may not be there.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The provider reads the member at each call, so a test can switch the cash year by
        // assigning cashYear. It captures this and must be taken out again before the fixture is
        // gone, which resetModuleState does.
        mdlQuxorDB::setCashYearProvider([this] { return cashYear; });
        MdlOto::bindLogSave();
        // A fixed day keeps the log independent of the day on which the tests run.
        MdlOto::setLogTarihi(QDate(2024, 4, 2));
        messages = std::make_unique<qx::ScriptedMessages>();
        workingYearWindow();
        const struct {
            const char *code, *title;
            bool card;
            double fee;
        } clients[] = {{"M01", "Demir", true, 100}, {"M02", "Arslan", true, 0}, {"M03", "Yılmaz", false, 50}};
        // Each client differs only in the card flag and the fee, the two things that decide
        // whether an accrual run writes a movement for it. Group and address are the same for all
        // three and come back in the balance list.
        for (const auto &c : clients) {
            client(QString::fromLatin1(c.code), QString::fromUtf8(c.title));
            run(QStringLiteral("UPDATE Mukellef SET [Cari Hesap Kartı] = True, [Muhasebe Hesap Kartı] = ?, [Muhasebe Ücreti 2] = ?, "
                               "Grup = 'G1', Adres = 'Atatürk Cad.', fld_00_ilæ = 'İzmir', fld_00_ilceæ = 'Konak' "
                               "WHERE [Mükellef Kodu] = ?"),
                {c.card, c.fee, QString::fromLatin1(c.code)});
        }
        // Connection 7 holds the movements and their cash rows, connection 8 the log copies. These
        // handles belong to the cash year 2024. A test that closes the databases must fetch the
        // connection again instead of using them.
        cari = mdlQuxorDB::puCn_ado(7);
        log = mdlQuxorDB::puCn_ado(8);
        // Fatal, because the tests use both handles without checking them again.
        ASSERT_TRUE(cari && log);
    }
    // Takes back the three module-wide settings made in SetUp: the log handler, the log date and
    // the cash year provider. Left in place, they would reach into the next test, and the provider
    // would point to a destroyed fixture.
    void resetModuleState() override
    {
        MdlQuxorGenel::setOtoLogSaveHandler({});
        MdlOto::setLogTarihi(QDate());
        mdlQuxorDB::setCashYearProvider({});
    }
    void TearDown() override
    {
        // Members live until the fixture's destructor, which runs after TearDown. Without this
        // reset the scripted messages would outlast the base class's clean-up.
        messages.reset();
        OtoDbTest::TearDown();
    }
    // Writes one new movement through the same function the card uses, so its cash twin is made
    // too, and returns the new RowID. ba 0 is a debit and 1 a credit; karsilik 2 passes through
    // the cash and 3 stays outside it. otomatik 2 marks an accrual and 0 an entry by hand.
    qint32 move(const char *code, const char *day, int tipi, int ba, double amount, int karsilik = 2, int otomatik = 0,
                const char *text = "Tahsilat")
    {
        MdlQuxorGenel::OtoCariHareket m;
        m.mukKod = QString::fromLatin1(code);
        m.tarih = dmy(day);
        m.tipi = tipi;
        m.ba = ba;
        m.cariTutar = m.kasaTutar = amount;
        m.kasaHrktTip = karsilik;
        m.aciklama = QString::fromUtf8(text);
        m.otomatik = otomatik;
        // An id of 0 asks for a new row. cariKartYaz puts the number of the written row into it.
        qint32 id = 0;
        QString error;
        EXPECT_TRUE(MdlOto::cariKartYaz(id, m, &error)) << error.toStdString();
        return id;
    }

    int cashYear = 2024;
    qx::DbConnectionPtr cari, log;
    std::unique_ptr<qx::ScriptedMessages> messages;
};

using OtoMovementCards = OtoCariDb;

TEST_P(OtoMovementCards, AMovementIsWrittenWithItsCashTwinOnTheOppositeSide)
{
    const qint32 through = move("M01", "05.03.2024", 1, 1, 150);
    const qint32 outside = move("M01", "06.03.2024", 3, 0, 80, 3);
    ASSERT_GT(through, 0);
    // The second id must be the higher one, because the expected text below lists the rows in
    // RowID order.
    ASSERT_GT(outside, through);
    // The inner join through KasaRowId drops a movement without a twin, so two rows here mean two
    // linked pairs. The twin takes its type from the movement's counterpart kind, not from the
    // movement's own type.
    EXPECT_EQ(rows(cari, QStringLiteral("SELECT C.RowID, C.Tutar, C.BA, C.Otomatik, K.Tipi, K.BA, K.Tutar, K.Otomatik, K.[Mükellef Kodu] "
                                        "FROM Cari_Hareket AS C INNER JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId ) "
                                        "ORDER BY C.RowID")),
              QStringLiteral("%1|150|1|0|2|0|150|0|M01;%2|80|0|0|3|1|80|0|M01").arg(through).arg(outside))
        << "kind 2 enters the cash, kind 3 stays outside; each twin on the other side";
    // The join cannot show a cash row that no movement points to, so the table is counted on its
    // own as well.
    EXPECT_EQ(value(cari, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket")).toInt(), 2);
}

TEST_P(OtoMovementCards, ARefusedMovementWritesNothingAndSaysWhy)
{
    // Each case breaks one rule only: the first two have a known client and a bad amount, the last
    // two a good amount and a bad code. The expected reason therefore cannot come from another
    // check.
    const struct {
        const char *code;
        double amount;
        const char *reason;
    } cases[] = {
        {"M01", 0, "Tutar sıfırdan büyük olmalı"},
        {"M01", -5, "Tutar sıfırdan büyük olmalı"},
        {"", 10, "Mükellef kodu olmayan"},
        {"X99", 10, "'X99' kodlu mükellef kaydı bulunamadı"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        MdlQuxorGenel::OtoCariHareket m;
        m.mukKod = QString::fromLatin1(c.code);
        m.tarih = QDate(2024, 3, 1);
        m.cariTutar = m.kasaTutar = c.amount;
        qint32 id = 0;
        QString error;
        EXPECT_FALSE(MdlOto::cariKartYaz(id, m, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        // The id must still be 0, so that a caller does not take a refused movement for a stored
        // one.
        EXPECT_EQ(id, 0);
    }
    EXPECT_EQ(value(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket")).toInt() +
                  value(cari, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket")).toInt(),
              0);
}

TEST_P(OtoMovementCards, AGoneRowIdAddsANewMovementAndTheCashCardAlwaysWritesType1)
{
    QVariantMap row;
    QString error;
    // A missing row is not an error: the read succeeds and returns an empty map. Callers tell the
    // two apart by the map, not by the result. The first argument picks the table, false being the
    // current accounts.
    ASSERT_TRUE(MdlOto::hareketOku(false, 4711, &row, &error)) << error.toStdString();
    EXPECT_TRUE(row.isEmpty());
    MdlQuxorGenel::OtoCariHareket m;
    m.mukKod = QStringLiteral("M02");
    m.tarih = QDate(2024, 3, 9);
    m.cariTutar = m.kasaTutar = 40;
    // This is the RowID that was just shown to be missing, as when a row is deleted while its card
    // is open. The write must add a movement instead of updating nothing, and the id is then used
    // to read that row back.
    qint32 id = 4711;
    ASSERT_TRUE(MdlOto::cariKartYaz(id, m, &error)) << error.toStdString();
    ASSERT_TRUE(MdlOto::hareketOku(false, id, &row, &error));
    EXPECT_EQ(row.value(QStringLiteral("Tutar")).toDouble(), 40);
    EXPECT_EQ(value(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket")).toInt(), 1);
    EXPECT_EQ(value(log, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket_Log")).toInt(), 0) << "a new row logs nothing";

    // A cash row of another type, rewritten on the cash card.
    run(cari, QStringLiteral("INSERT INTO Kasa_Hareket ( RowID, [Mükellef Kodu], Tipi, Tarih, BA, Tutar, Otomatik ) "
                             "VALUES ( 900, 'M01', 3, ?, 0, 12, 2 )"),
        {QDate(2024, 2, 1)});
    // Row 900 holds type 3 and the automatic mark 2. Neither is set in these values, yet the row
    // must end with type 1 and mark 0.
    MdlOto::KasaKartDegerleri k;
    k.mukKod = QStringLiteral("M01");
    k.tarih = QDate(2024, 2, 2);
    k.ba = 1;
    k.tutar = 15;
    k.aciklama = QStringLiteral("Kırtasiye");
    qint32 cash = 900;
    ASSERT_TRUE(MdlOto::kasaKartYaz(cash, k, &error)) << error.toStdString();
    EXPECT_EQ(cash, 900);
    // The second write uses the same values with id 0, so one call replaces a row and the other
    // adds one. Their amounts 7 and 15 fix the order of the result.
    qint32 fresh = 0;
    k.tutar = 7;
    ASSERT_TRUE(MdlOto::kasaKartYaz(fresh, k, &error)) << error.toStdString();
    EXPECT_EQ(rows(cari, QStringLiteral("SELECT Tipi, BA, Tutar, Otomatik FROM Kasa_Hareket WHERE RowID IN ( 900, ? ) ORDER BY Tutar"),
                   {fresh}),
              QStringLiteral("1|1|7|0;1|1|15|0"));
    // The log holds the state before the write, type 3 and amount 12. A single row also shows that
    // adding the 7 logged nothing.
    EXPECT_EQ(rows(log, QStringLiteral("SELECT RowID, Tipi, Tutar FROM Kasa_Hareket_Log")), QStringLiteral("900|3|12"))
        << "the replaced state logged";
    // fresh now names a stored row, so the amount is checked on a change too, not only on a new
    // row.
    k.tutar = 0;
    EXPECT_FALSE(MdlOto::kasaKartYaz(fresh, k, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Tutar sıfırdan büyük olmalı"))) << error.toStdString();
}

using OtoFeeAccruals = OtoCariDb;

// A run for a month first deletes that month's earlier accruals, with their cash twins, and then
// writes the new ones. Repeating it must not charge a client twice or touch other movements.
TEST_P(OtoFeeAccruals, ARunReplacesTheMonthsEarlierAccrualsWithTheirCounterpartsAndLogCopies)
{
    // Rows that the March run must leave: February's accrual, March's fee
    // entered by hand and a March credit.
    move("M01", "10.02.2024", 3, 0, 100, 3, 2, "Muhasebe Ücreti");
    move("M01", "11.03.2024", 3, 0, 30, 3, 0, "Elle");
    move("M01", "12.03.2024", 3, 1, 60);
    MdlOto::TahakkukSonucu first, second;
    QString error;
    int steps = 0;
    ASSERT_TRUE(MdlOto::muhTahakkukYap(3, dmy("31.03.2024"), &first, &error, [&](int, int) { ++steps; })) << error.toStdString();
    // Nothing is deleted although March already has a fee of type 3: that one was entered by hand
    // with mark 0, and only marked accruals are replaced.
    EXPECT_EQ(first.silinen, 0);
    EXPECT_EQ(first.yazilan, 1) << "M02 has no fee, M03 no accounting card";
    // The progress callback ran once, for the one client that gets an accrual, and not for all
    // three.
    EXPECT_EQ(steps, 1);
    // The second run names another day of the same month. The accrual dated 31.03 must still be
    // found, so the deletion goes by the month and not by the exact date.
    ASSERT_TRUE(MdlOto::muhTahakkukYap(3, dmy("15.03.2024"), &second, &error)) << error.toStdString();
    EXPECT_EQ(second.silinen, 1);
    EXPECT_EQ(second.yazilan, 1);

    // Only the row written by the run carries "03. Ay Tahakkuk". The February row came from move,
    // which leaves that field empty. Both have their twin of type 3 with the same amount.
    EXPECT_EQ(rows(cari, QStringLiteral("SELECT C.[Mükellef Kodu], C.Tarih, C.Tipi, C.BA, C.Tutar, C.[Karşılık], C.Otomatik, C.[Açıklama], "
                                        "C.[Özel Kod 1], K.Tipi, K.Tutar FROM Cari_Hareket AS C "
                                        "INNER JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId ) "
                                        "WHERE C.Otomatik = 2 ORDER BY C.Tarih")),
              QStringLiteral("M01|%1|3|0|100|3|2|Muhasebe Ücreti||3|100;M01|%2|3|0|100|3|2|Muhasebe Ücreti|03. Ay Tahakkuk|3|100")
                  .arg(qx::dayNumber(QDate(2024, 2, 10)))
                  .arg(qx::dayNumber(QDate(2024, 3, 15))))
        << "February's accrual kept, March's once, on the second run's day";
    // The four are February's accrual, the fee by hand, the credit and the one accrual of the
    // second run.
    EXPECT_EQ(value(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket")).toInt(), 4);
    EXPECT_EQ(value(cari, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket")).toInt(), 4) << "no counterpart left behind";
    // Only the accrual of the first run was deleted, so the log holds that one row with its old
    // date 31.03 and the deletion mark -1.
    EXPECT_EQ(rows(log, QStringLiteral("SELECT Tarih, Tutar, Silindi FROM Cari_Hareket_Log")),
              QStringLiteral("%1|100|-1").arg(qx::dayNumber(QDate(2024, 3, 31))));
    EXPECT_EQ(rows(log, QStringLiteral("SELECT Tipi, Tutar, Silindi FROM Kasa_Hareket_Log")), QStringLiteral("3|100|-1"));
}

TEST_P(OtoFeeAccruals, AFailureInsideTheRunLeavesTheEarlierAccrualsAsTheyWere)
{
    MdlOto::TahakkukSonucu done;
    QString error;
    ASSERT_TRUE(MdlOto::muhTahakkukYap(3, dmy("31.03.2024"), &done, &error)) << error.toStdString();
    // The RowIDs of both tables are part of the snapshot, so rows deleted and written again under
    // new numbers would not pass as unchanged.
    const QString before = rows(cari, QStringLiteral("SELECT C.RowID, C.Tutar, K.RowID FROM Cari_Hareket AS C "
                                                     "INNER JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId )"));
    // The counterpart's log copy cannot be written: the run fails after
    // the movement itself was deleted.
    run(log, QStringLiteral("DROP TABLE Kasa_Hareket_Log"));
    log->schemaChanged();
    EXPECT_FALSE(MdlOto::muhTahakkukYap(3, dmy("31.03.2024"), &done, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Önceki tahakkuk silinemedi; işlem yapılmadı."))) << error.toStdString();
    EXPECT_EQ(rows(cari, QStringLiteral("SELECT C.RowID, C.Tutar, K.RowID FROM Cari_Hareket AS C "
                                        "INNER JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId )")),
              before);
    // The movements and the log are on two connections, so undoing the run on the first one alone
    // is not enough: a copy left here would report a deletion that never took effect.
    EXPECT_EQ(value(log, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket_Log")).toInt(), 0) << "the deletion's log copy went back too";
}

TEST_P(OtoFeeAccruals, TheAccrualDayIsKeptInTheCommonDefinitions)
{
    EXPECT_EQ(MdlOto::tahakkukGunu(), 1) << "the default";
    ASSERT_TRUE(MdlOto::tahakkukGunuYaz(0));
    // 0 is a real setting and must not be read as missing, which would bring back the default 1.
    // tahakkukTarihi turns it into the last day of the month.
    EXPECT_EQ(MdlOto::tahakkukGunu(), 0);
    ASSERT_TRUE(MdlOto::tahakkukGunuYaz(25));
    EXPECT_EQ(MdlOto::tahakkukGunu(), 25);
}

using OtoCurrentAccounts = OtoCariDb;

TEST_P(OtoCurrentAccounts, TheMovementListHoldsTheChosenClientsWithDebitAndCredit)
{
    // The days run against the order of entry, so M02 coming before M01 in the result shows
    // sorting by date and not by RowID.
    move("M01", "05.03.2024", 1, 0, 10);
    move("M02", "04.03.2024", 3, 1, 20);
    move("M03", "03.03.2024", 1, 0, 30);
    // An empty choice must give no rows. Leaving the client condition out in that case would list
    // everybody.
    const struct {
        QStringList codes;
        const char *rows;
    } cases[] = {
        {{QStringLiteral("M01")}, "M01|10|0"},
        {{QStringLiteral("M01"), QStringLiteral("M02")}, "M02|0|20;M01|10|0"},
        {{}, ""},
    };
    for (const auto &c : cases) {
        const MdlOto::WhereKosul q = MdlOto::hareketSorgusu(c.codes);
        const ServiceDb::Rows r = ServiceDb::query(cari, q.sql, q.params);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        QStringList got;
        // Positions 1, 9 and 10 are the client code, the debit and the credit. The movement's
        // single amount and side become two columns, with 0 in the one that does not apply.
        for (const QVariantList &row : r.rows)
            got << QStringLiteral("%1|%2|%3").arg(row.value(1).toString()).arg(row.value(9).toDouble()).arg(row.value(10).toDouble());
        EXPECT_EQ(got.join(u';'), QString::fromLatin1(c.rows)) << c.codes.join(u',').toStdString();
        // The column names are checked for the empty choice too, since a window needs its headings
        // even when there are no rows.
        EXPECT_EQ(r.columns.value(9), QStringLiteral("Borç"));
        EXPECT_EQ(r.columns.value(11), QStringLiteral("Otomatik"));
    }
}

// Two years of the office: 2024 chosen, 2023 beside it.
class OtoStatements : public OtoCariDb
{
protected:
    // The first entry is the year the tests work in. The second gives the office a 2023 file as
    // well, which the yearly statement needs.
    Taxpayers taxpayers() const override { return {{6, QStringLiteral("OFIS"), 2024}, {6, QStringLiteral("OFIS"), 2023}}; }
    // Turns a result into one text per row. Null becomes "-", so it cannot be mistaken for an
    // empty text, and doubles are printed with at most six significant digits, which hides binary
    // remainders.
    QStringList report(const MdlOto::RaporDb &db, const QString &sql)
    {
        QStringList out;
        const ServiceDb::Rows r = ServiceDb::query(db.cn(), sql);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        for (const QVariantList &row : r.rows) {
            QStringList f;
            for (const QVariant &v : row)
                f << (v.isNull() ? QStringLiteral("-") : v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
            out << f.join(u'|');
        }
        return out;
    }
};

TEST_P(OtoStatements, TheBalanceListHoldsEveryClientsNetByTypeAndListsOnlyDebitBalances)
{
    // Types 1 to 4 fill the columns Diger, Vergi, Muhasebe Ücreti and Emanet, debits plus and
    // credits minus. For M03 that is 10.556 rounded to 10.56, 20, 0 and -70, with a balance of
    // -39.44.
    move("M01", "05.03.2024", 1, 0, 100);
    move("M01", "06.03.2024", 1, 1, 100);  // nets to 0
    move("M02", "07.03.2024", 3, 0, 50, 3);
    move("M03", "08.03.2024", 4, 1, 70);
    move("M03", "09.03.2024", 2, 0, 20);
    move("M03", "10.03.2024", 1, 0, 10.556);
    MdlOto::RaporDb db;
    QString error;
    ASSERT_TRUE(db.ac(&error)) << error.toStdString();
    // The preparing call fills a table in the report database and the list is then read from
    // there, so db has to be opened first.
    ASSERT_TRUE(MdlOto::cariBakiyeListesiHazirla(db, &error)) << error.toStdString();
    EXPECT_EQ(report(db, QStringLiteral("SELECT Mükellef, Grup, Adres, [İl İlçe], Diger, Vergi, [Muhasebe Ücreti], Emanet, Bakiye "
                                        "FROM [Cari Durum Raporu] ORDER BY Mükellef")),
              (QStringList{QStringLiteral("Arslan |G1|Atatürk Cad.|İzmir Konak|0|0|50|0|50"),
                           QStringLiteral("Demir |G1|Atatürk Cad.|İzmir Konak|0|0|0|0|0"),
                           QStringLiteral("Yılmaz |G1|Atatürk Cad.|İzmir Konak|10.56|20|0|-70|-39.44")}));
    // The prepared table keeps all three clients, and the filter sits in the list's own query:
    // Demir's 0 and Yılmaz's -39.44 are left out there.
    EXPECT_EQ(report(db, MdlOto::cariBakiyeListesiSQL()).size(), 1) << "only Arslan owes";
}

TEST_P(OtoStatements, AStatementCarriesEachClientsEarlierMonthsThenListsTheRangeByDate)
{
    move("M01", "15.01.2024", 3, 0, 100, 3);
    move("M01", "20.02.2024", 1, 1, 30);
    // Entered before the movement of 02.03, so that the statement has to sort by date to put the
    // two in order.
    move("M01", "20.03.2024", 1, 1, 50);
    move("M01", "02.03.2024", 3, 0, 100, 3);
    move("M01", "02.04.2024", 3, 0, 100, 3);
    move("M02", "10.03.2024", 1, 0, 5);
    move("M03", "11.03.2024", 1, 0, 9);
    MdlOto::RaporDb db;
    QString error;
    ASSERT_TRUE(db.ac(&error)) << error.toStdString();
    ASSERT_TRUE(MdlOto::ekstreHazirla({QStringLiteral("M01"), QStringLiteral("M02")}, dmy("01.03.2024"), dmy("31.03.2024"), db, &error))
        << error.toStdString();
    const QString mar2 = QString::number(qx::dayNumber(QDate(2024, 3, 2)));
    // Each chosen client gets one "Devreden" line without a date, even with nothing to carry, like
    // Arslan's 0 and 0. Demir's earlier months stay apart as 100 debit and 30 credit instead of a
    // net 70. Arslan comes first although M01 was named first.
    EXPECT_EQ(report(db, QStringLiteral("SELECT Mükellef, Tarih, Açıklama, Tipi, Borç, Alacak FROM CariEkstre ORDER BY Sayi")),
              (QStringList{QStringLiteral("Arslan |-|Devreden||0|0"),
                           QStringLiteral("Arslan |%1|Tahsilat|Diğer|5|0").arg(qx::dayNumber(QDate(2024, 3, 10))),
                           QStringLiteral("Demir |-|Devreden||100|30"),
                           QStringLiteral("Demir |%1|Tahsilat|Muhasebe Ücreti|100|0").arg(mar2),
                           QStringLiteral("Demir |%1|Tahsilat|Diğer|0|50").arg(qx::dayNumber(QDate(2024, 3, 20)))}))
        << "M03 not chosen, April after the range";
    EXPECT_EQ(report(db, MdlOto::ekstreRaporSQL()).size(), 5);

    MdlOto::RaporDb none;
    ASSERT_TRUE(none.ac(&error));
    ASSERT_TRUE(MdlOto::ekstreHazirla({}, dmy("01.03.2024"), dmy("31.03.2024"), none, &error)) << error.toStdString();
    EXPECT_TRUE(report(none, MdlOto::ekstreRaporSQL()).isEmpty()) << "no client chosen: no rows";
}

TEST_P(OtoStatements, TheYearlyStatementReadsTheChosenYearsOwnFiles)
{
    // 2023's money file, then the 2024 one of the cash year.
    cashYear = 2023;
    // Both connections are closed after the year is switched, so that the next puCn_ado opens the
    // files of 2023. An open connection would still be the one of 2024.
    mdlQuxorDB::APP_DBClose(7);
    mdlQuxorDB::APP_DBClose(8);
    // The rows of M01 are numbered against their dates: row 1 is of 2 May and row 2 of 1 May. The
    // statement below must turn them round.
    run(mdlQuxorDB::puCn_ado(7), QStringLiteral("INSERT INTO Cari_Hareket ( RowID, [Mükellef Kodu], Tarih, Tipi, BA, Tutar ) "
                                                "VALUES ( 1, 'M01', ?, 1, 0, 70 ), ( 2, 'M01', ?, 1, 1, 20 ), ( 3, 'M02', ?, 3, 0, 5 )"),
        {QDate(2023, 5, 2), QDate(2023, 5, 1), QDate(2023, 6, 1)});
    const qx::DbConnectionPtr tax2023 = qx::DbConnection::open(yearFile(6, QStringLiteral("OFIS"), 2023), ServiceDb::engine());
    ASSERT_TRUE(tax2023);
    // The group differs from the G1 of the 2024 clients, so the report shows which year's client
    // table it was read from.
    run(tax2023, QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], Grup ) VALUES ( 'M01', 'Demir', 'ESKİ' ), "
                                "( 'M02', 'Arslan', 'ESKİ' )"));
    tax2023->close();
    // Closed once more before going back to 2024, or the movement of 999 would land in the money
    // file of 2023.
    mdlQuxorDB::APP_DBClose(7);
    mdlQuxorDB::APP_DBClose(8);
    cashYear = 2024;
    move("M01", "05.03.2024", 1, 0, 999);

    const QString office = mdlQuxorDB::puMukDir_str();
    MdlOto::RaporDb db;
    QString error;
    ASSERT_TRUE(db.ac(&error));
    ASSERT_TRUE(MdlOto::yillikEkstreHazirla(office, 2023, QStringLiteral("M01"), db, &error)) << error.toStdString();
    // Bakiye is each row's own debit minus credit and not a running balance: the second line says
    // 70, where a running sum would say 50.
    EXPECT_EQ(report(db, QStringLiteral("SELECT Grup, [Mükellef Kodu], Tipi, Borç, Alacak, Bakiye FROM CariYillik ORDER BY Sayi")),
              (QStringList{QStringLiteral("ESKİ|M01|1|0|20|-20"), QStringLiteral("ESKİ|M01|1|70|0|70")}))
        << "2023's rows of M01 by date; 2024's 999 not among them";
    MdlOto::RaporDb all;
    ASSERT_TRUE(all.ac(&error));
    // An empty client code means all clients here, giving two rows of M01 and one of M02.
    // ekstreHazirla differs: its empty list chooses nobody.
    ASSERT_TRUE(MdlOto::yillikEkstreHazirla(office, 2023, QString(), all, &error)) << error.toStdString();
    EXPECT_EQ(report(all, MdlOto::yillikEkstreRaporSQL()).size(), 3);

    MdlOto::RaporDb missing;
    ASSERT_TRUE(missing.ac(&error));
    // The text is set beforehand so that an empty error afterwards proves the call cleared it. A
    // caller tells a missing year from a real failure by false with an empty error.
    error = QStringLiteral("x");
    EXPECT_FALSE(MdlOto::yillikEkstreHazirla(office, 2021, QString(), missing, &error));
    EXPECT_TRUE(error.isEmpty()) << "a year without its file: no report and no message";
}

// The first three names are aliases of the same fixture class, but a suite goes by its name, so
// each one needs its own line for its tests to run.
QUXOR_ENGINE_SUITE(OtoMovementCards);
QUXOR_ENGINE_SUITE(OtoFeeAccruals);
QUXOR_ENGINE_SUITE(OtoCurrentAccounts);
QUXOR_ENGINE_SUITE(OtoStatements);

}  // namespace
