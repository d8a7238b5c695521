// The office's tax reports and payment plans on both engines: what each work
// table holds for a small office (paid, collected, inactive and zero
// obligations, a code without a client row, balances on the current
// account), the straight report SQL run on its files, the work database
// reused and deleted, and the report window's setup and print header by kind.
#include "oto/core/OtoCari.h"
#include "oto/core/OtoRapor.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace MdlOto;

// Builds one small office in SetUp and lets each test fill a report's work table from it, then
// compares the table with literal rows. The data flows from the year file (tax types, clients,
// obligations) and the current account connection into a RaporDb, which the report functions write
// and table() reads back. Since all tests share these rows, changing one amount or flag in SetUp
// shifts the expected strings of several reports. The tests after the suite macro need no database
// and check only headers, grouping and captions.
class OtoTaxReports : public OtoDbTest
{
protected:
    // The base class opens the files, so it runs first. A fatal assertion there only leaves the
    // base function, so its outcome has to be checked before any SQL runs here.
    void SetUp() override
    {
        OtoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        workingYearWindow();
        // The year is fixed at 2024, the year of the movements below, so the result does not
        // depend on the day the test runs.
        mdlQuxorDB::setCashYearProvider([] { return 2024; });
        // Starts from an empty obligation table, so each expected sum comes from the rows added
        // here alone.
        run(QStringLiteral("DELETE FROM Vergi_Hareketleri"));
        // One code contains a quote on purpose: reports build column names and SQL from codes, as
        // in [Ttr_M'HT]. SGK gets no obligation and must therefore appear in no report.
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], Tipi, [Ödeme Son Günü], [Tahakkuk Son Günü], [Dönemi] ) "
                           "VALUES ( 'KDV', 'Katma Değer', 1, 26, 26, 4 ), ( 'M''HT', 'Muhtasar', 1, 26, 26, 4 ), "
                           "( 'SGK', 'Sigorta', 2, 26, 26, 4 )"));
        run(QStringLiteral("INSERT INTO Mukellef_Grup ( Kodu, [Grup Adı] ) VALUES ( 'A', 'Birinci' ), ( 'B', 'İkinci' )"));
        // The clients differ in what the reports branch on: M01 has a phone, M02 has no current
        // account card, M03 and M04 belong to the second group and have no obligations at all.
        run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], Grup, [Cari Hesap Kartı], "
                           "[Telefon Kod], [Telefon No], [Özel Kod 1] ) VALUES "
                           "( 'M01', 'Demir', 'Ali', 'A', True, '0312', '1112233', 'X' ), "
                           "( 'M02', 'Kaya', 'Ayşe', 'A', False, '', '', '' ), "
                           "( 'M03', 'Arslan', 'Can', 'B', True, '', '', '' ), "
                           "( 'M04', 'Öz', 'Eda', 'B', True, '', '', '' )"));
        // client, tax, month, active, declared, accrued, collected, paid, declared amount, collected, paid
        obligation("M01", "KDV", 3, 1, 1, 1, 0, 0, 1000, 0, 0);
        // A February row that is fully paid: reports for March must leave it out, while the yearly
        // plan and the surcharge report must show it.
        obligation("M01", "KDV", 2, 1, 1, 1, 1, 1, 300, 300, 300);
        // Active but with no amount and no stage, which tells a zero obligation from an inactive
        // one.
        obligation("M01", "KDV", 4, 1, 0, 0, 0, 0, 0, 0, 0);
        obligation("M01", "M'HT", 3, 1, 1, 1, 1, 1, 500, 500, 500);
        // Collected from the client but not yet paid on, the one row that produces money held for
        // a client in the general state.
        obligation("M02", "KDV", 3, 1, 1, 0, 1, 0, 200, 200, 0);
        // The inactive row: it must not count as a tax to write, collect or pay.
        obligation("M02", "M'HT", 3, 0, 0, 0, 0, 0, 0, 0, 0);
        // X99 has no row in Mukellef. Some reports drop it and others list it without a name, so
        // it exposes a changed join.
        obligation("X99", "KDV", 3, 1, 1, 0, 0, 0, 70, 0, 0);
        cari = mdlQuxorDB::puCn_ado(7);
        ASSERT_TRUE(cari);
        // M01: 150 owed, fee 40; M03: fee only 60; M04: in credit.
        movement(1, "M01", 2, 0, 250);
        // With ba 1 the amount is subtracted: 250 - 100 leaves the 150 owed. Type 3 is kept apart
        // as the fee.
        movement(2, "M01", 1, 1, 100);
        movement(3, "M01", 3, 0, 40);
        movement(4, "M03", 3, 0, 60);
        movement(5, "M04", 1, 1, 80);
    }
    // The provider lives outside the fixture object, so it is replaced by an empty one to keep
    // 2024 from reaching other tests.
    void resetModuleState() override { mdlQuxorDB::setCashYearProvider({}); }

    void obligation(const char *client, const char *tax, int month, int active, int declared, int accrued, int collected, int paid,
                    double amount, double collectedAmount, double paidAmount)
    {
        // Flags come in as 0 or 1 and are stored as 0 or -1. The checks read them through IIF( x,
        // 1, 0 ), so the expected text does not depend on how a true value is stored.
        run(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISBeyan, ISTahakkuk, "
                           "ISTahsilat, [ISÖdeme], [Beyan Tutar], [Tahsilat Tutar], [Ödeme Tutar] ) "
                           "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
            {QString::fromUtf8(client), QString::fromUtf8(tax), month, -active, -declared, -accrued, -collected, -paid, amount,
             collectedAmount, paidAmount});
    }
    void movement(int id, const char *client, int type, int ba, double amount)
    {
        // All movements fall on 1 March 2024, written as a day number, so they precede the end of
        // the month the reports are asked for.
        run(cari, QStringLiteral("INSERT INTO Cari_Hareket ( RowID, [Mükellef Kodu], Tarih, Tipi, BA, Tutar ) VALUES ( ?, ?, ?, ?, ?, ? )"),
            {id, QString::fromUtf8(client), qx::dayNumber(QDate(2024, 3, 1)), type, ba, amount});
    }
    // The rows of a work table, as the fixture prints them.
    QString table(const RaporDb &db, const QString &sql) { return rows(db.cn(), sql); }

    // Opened in SetUp and handed to the reports that add balances; the others work from year()
    // alone.
    qx::DbConnectionPtr cari;
};

TEST_P(OtoTaxReports, AccrualCollectionPaymentCarriesTheSurchargeOfAnUnpaidObligationToThePaymentDate)
{
    RaporDb db;
    QString error;
    ASSERT_TRUE(db.ac(&error)) << error.toStdString();
    // Only the March KDV is unpaid with an amount, so only it gets a rate: 3.5 + 3.5 + 0.15 =
    // 7.15, and 1000 * 7.15 / 100 = 71.5. Paid rows and the zero row of April keep rate 0 although
    // their due dates have passed too.
    ASSERT_TRUE(TahTahOde_Hazirla(QStringLiteral("M01"), QDate(2024, 5, 27), db, year(), &error)) << error.toStdString();
    // KDV of March is due 26.03.2024: two months at 3.5 % and a day at 0.15 % (the 4.5 % decision of 17.05.2024).
    EXPECT_EQ(table(db, QStringLiteral("SELECT [Vergi Adı], Ay, [Thk Tutar], [Öde Tutar], [Gck Oran], [Gck Tutar], Toplam "
                                       "FROM TahTahOde ORDER BY [Vergi Kodu], Ay")),
              QStringLiteral("KDV - Katma Değer|02 - Şubat|300|300|0|0|300;"
                             "KDV - Katma Değer|03 - Mart|1000|0|7.15|71.5|1071.5;"
                             "KDV - Katma Değer|04 - Nisan|0|0|0|0|0;"
                             "M'HT - Muhtasar|03 - Mart|500|500|0|0|500"));
}

TEST_P(OtoTaxReports, TheMonthlyStateByClientSumsTheChosenMonthAndSkipsCodesWithoutAClient)
{
    RaporDb db;
    QString error;
    ASSERT_TRUE(db.ac(&error));
    // The spaces around the codes are deliberate: the list must be trimmed, or the columns would
    // not be named Ttr_KDV and so on.
    ASSERT_TRUE(AylikDurumCn(QStringLiteral(" KDV , M'HT"), 3, db, year(), &error)) << error.toStdString();
    // Each tax code has its own set of columns. M02 shows 0 for M'HT because its row is inactive,
    // and the 300 of February is not added to M01's 1000.
    EXPECT_EQ(table(db, QStringLiteral("SELECT [Mükellef Kodu], [Ünvanı], Ttr_KDV, IIF( Yaz_KDV, 1, 0 ), IIF( Tah_KDV, 1, 0 ), "
                                       "[Ttr_M'HT], IIF( [Ode_M'HT], 1, 0 ), [Özel Kod 1] FROM Aylik_Durum ORDER BY 1")),
              QStringLiteral("M01|Demir Ali|1000|1|0|500|1|X;M02|Kaya Ayşe|200|1|1|0|0|"));
}

TEST_P(OtoTaxReports, TheGeneralStateShowsATaxOnlyWithActiveObligationsAndZeroForMissingCounts)
{
    RaporDb db;
    QString error;
    ASSERT_TRUE(db.ac(&error));
    ASSERT_TRUE(Genel_Durum_RaporuCn(3, db, year(), &error)) << error.toStdString();
    // KDV counts three active rows in March, X99 included. None is left to declare, M02 and X99
    // lack the accrual, M01 and X99 are uncollected, and M02's 200 is collected but unpaid, hence
    // 2, 2, 1 and 200.
    EXPECT_EQ(table(db, QStringLiteral("SELECT Vergi, Toplam, [Yazılacak], Verilecek, Tahsilat, [Ödenecek], [Emanet Para], Parent "
                                       "FROM Durum ORDER BY Vergi")),
              QStringLiteral("KDV Katma Değer|3|0|2|2|1|200|03 - Mart;M'HT Muhtasar|1|0|0|0|0|0|03 - Mart"));
}

TEST_P(OtoTaxReports, BulkCollectionListsOpenTaxesAndWithBalancesAlsoClientsOnlyInDebt)
{
    // The same call runs with and without balances. Collected taxes give no open amount, so M02 is
    // absent both times and M01's M'HT shows 0.
    const struct {
        bool balances;
        QString rows;
    } cases[] = {
        {false, QStringLiteral("M01|Demir Ali|0312/1112233|1000|0|1000;X99| ||70|0|70")},
        // M01's current account 150 and fee 40; M03 only its fee (no phone); M04's credit is no row.
        {true, QStringLiteral("M01|Demir Ali|0312/1112233|1000|0|150|40|1190;M03|Arslan Can|null|0|0|0|60|60;"
                              "X99| ||70|0|0|0|70")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.balances);
        // Each case gets its own work database, so the table of the first layout cannot be
        // mistaken for that of the second.
        RaporDb db;
        QString error;
        ASSERT_TRUE(db.ac(&error));
        ASSERT_TRUE(xxTplThslCN(QStringLiteral("KDV,M'HT"), 3, c.balances, db, year(), cari, &error)) << error.toStdString();
        // Cari and Muhasebe are read only when balances were asked for. Toplam then includes them:
        // 1000 + 0 + 150 + 40 = 1190 for M01.
        const QString money = c.balances ? QStringLiteral("Cari, Muhasebe, ") : QString();
        EXPECT_EQ(table(db, QStringLiteral("SELECT [Mükellef Kodu], Mükellef, Telefon, KDV, [M'HT], ") + money +
                                QStringLiteral("Toplam FROM TopluTahsilRaporu ORDER BY [Mükellef Kodu]")),
                  c.rows);
        // Runs on the table just filled, so a column renamed on one side only would show up here.
        EXPECT_FALSE(table(db, topluTahsilSQL()).isEmpty()) << "the window's own SQL reads the table";
    }
}

TEST_P(OtoTaxReports, TheMonthlyPlanOfAGroupNamesItOnEveryRowAndListsOnlyPositiveBalancesOfCardClients)
{
    QString error;
    // The note is stored in the year file first; each plan must then copy it into its own work
    // database.
    ASSERT_TRUE(aylikPlanNotuYaz(QStringLiteral("Ödemelerinizi son ödeme gününden önce yapınız."), year(), &error));
    RaporDb db;
    // Type 1 reads the codes as groups and type 0 as clients. The second case expects no tax rows,
    // so rows left over from the first plan would fail it.
    const struct {
        int type;
        QString codes, taxes, balances;
    } cases[] = {
        // M02's collected KDV stays with Tahsil 0; its inactive and zero rows are not listed; M02 has no card.
        {1, QStringLiteral("A"),
         QStringLiteral("A Birinci|M01|M01 Demir Ali|KDV|KDV Katma Değer|26.03.2024|1000|0|1000;"
                        "A Birinci|M01|M01 Demir Ali|M'HT|M'HT Muhtasar|26.03.2024|500|1|0;"
                        "A Birinci|M02|M02 Kaya Ayşe|KDV|KDV Katma Değer|26.03.2024|200|1|0"),
         QStringLiteral("A Birinci|M01|( Cari )|Cari Hesap|150;A Birinci|M01|( Muhasebe )|Muhasebe Ücreti|40")},
        // The same box again, by client codes: no group, M04's credit gives no row.
        {0, QStringLiteral("M03,M04"), QString(), QStringLiteral("|M03|( Muhasebe )|Muhasebe Ücreti|60")},
    };
    QString firstPath;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codes.toStdString());
        // db is not opened beforehand here: the plan function prepares it, and the first call
        // decides the path that the next one must keep.
        ASSERT_TRUE(pf_str_AylkOdmDB(c.type, c.codes, 3, db, year(), cari, &error)) << error.toStdString();
        if (firstPath.isEmpty())
            firstPath = db.yol();
        EXPECT_EQ(db.yol(), firstPath) << "the box's next plan reuses its database";
        // The group is null when the plan was made by client, and IIF turns that into an empty
        // text. Tahsil is what is still to be collected, so it is 0 once IsTahsilat is set.
        EXPECT_EQ(table(db, QStringLiteral("SELECT IIF( Grup IS NULL, '', Grup ), [Mükellef Kodu], Mükellef, [Vergi Kodu], Vergi, "
                                           "Vade, Tutar, IIF( IsTahsilat, 1, 0 ), Tahsil FROM Aylik_Odeme "
                                           "ORDER BY [Mükellef Kodu], [Vergi Kodu]")),
                  c.taxes);
        EXPECT_EQ(table(db, QStringLiteral("SELECT IIF( Grup IS NULL, '', Grup ), [Mükellef Kodu], [Vergi Kodu], Vergi, Tahsil "
                                           "FROM Aylik_Odeme_Cari ORDER BY [Mükellef Kodu], [Vergi Kodu]")),
                  c.balances);
        EXPECT_EQ(table(db, QStringLiteral("SELECT Notlar FROM Aylik_Odeme_Not")),
                  QStringLiteral("Ödemelerinizi son ödeme gününden önce yapınız."));
    }
    // Checks that the file is there before closing, since otherwise its absence afterwards would
    // prove nothing. The path was copied because yol() is empty after kapat().
    ASSERT_TRUE(qx::DbConnection::exists(firstPath, engine()));
    db.kapat();
    EXPECT_TRUE(db.yol().isEmpty());
    EXPECT_FALSE(qx::DbConnection::exists(firstPath, engine())) << "deleted when the box closes";
}

TEST_P(OtoTaxReports, TheYearlyPlanGivesEachTaxItsMonthsAndTheClientTwoTotalRows)
{
    RaporDb db;
    QString error;
    ASSERT_TRUE(db.ac(&error));
    // Type 0 with a client code, so the Grup column holds the client's code instead of a group.
    ASSERT_TRUE(Yillik_Odeme_Plani_Hazirla(0, QStringLiteral("M01"), db, year(), &error)) << error.toStdString();
    // For KDV the year is 300 + 1000 = 1300 and 1000 is still to pay. The two total rows sum by
    // month: 1500 accrued in March, of which M'HT's 500 is paid, leaving 1000. They are marked by
    // RowFormat and have null in the yearly columns.
    EXPECT_EQ(table(db, QStringLiteral("SELECT Grup, Mukellef, Vergi, Tutar_2, IIF( Odeme_2, 1, 0 ), Tutar_3, IIF( Odeme_3, 1, 0 ), "
                                       "Tutar_12, [Tahakuk Toplamı], [Ödenecek Toplam], IIF( RowFormat, 1, 0 ) "
                                       "FROM YillikOdemePlan")),
              QStringLiteral("M01 |M01 Demir Ali|KDV - Katma Değer|300|1|1000|0|0|1300|1000|0;"
                             "M01 |M01 Demir Ali|M'HT - Muhtasar|0|0|500|1|0|500|0|0;"
                             "M01 |M01 Demir Ali|( Tahakkuk Toplamı )|300|0|1500|0|0|null|null|1;"
                             "M01 |M01 Demir Ali|( Ödenecek Toplamı )|0|0|1000|0|0|null|null|1"));
}

// These reports have no work table: their SQL runs directly on the year file, the current account
// and the log.
TEST_P(OtoTaxReports, TheStraightReportsRunOnTheirFiles)
{
    // The monthly state of a quoted code lists active rows only.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Mükellef Kodu], [Ünvanı], [Tahakkuk Tutarı], [Ödeme Tutarı] FROM ( ") +
                   VergiDurumSQL(QStringLiteral("M'HT"), 3) + QStringLiteral(" ) T")),
              QStringLiteral("M01|Demir Ali|500|500"));
    const qx::DbConnectionPtr log = mdlQuxorDB::puCn_ado(8);
    ASSERT_TRUE(log);
    // Only success is checked, not rows, so this catches a misspelt table or column on either
    // engine. Each statement is paired with the connection whose tables it reads.
    for (const auto &[cn, sql] : {std::pair{cari, kasaTahakkukSQL()}, std::pair{log, silDegisCariSQL()},
                                  std::pair{log, silDegisKasaSQL()}}) {
        SCOPED_TRACE(sql.toStdString());
        const ServiceDb::Rows r = ServiceDb::query(cn, sql);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
    }
}

// Ends the part that runs per engine; the plain TEST cases below run once.
QUXOR_ENGINE_SUITE(OtoTaxReports);

// --- the report window by kind (no database) ----------------------------------------

TEST(OtoReportWindowSetup, ThePrintHeaderOfEachKind)
{
    // These stand in for the name lookups and return an empty text for any other code, so the
    // header can be built without a file.
    const auto tax = [](const QString &c) { return c == QLatin1String("KDV") ? QStringLiteral("Katma Değer") : QString(); };
    const auto client = [](const QString &c) { return c == QLatin1String("M01") ? QStringLiteral("Demir Ali") : QString(); };
    // Kinds 9 and 10 use the date range itself as title, kind 8 shows the month and no date, and
    // kinds without a header leave both texts empty.
    const struct {
        int kind;
        QString title, subtitle;
        bool date;
    } cases[] = {
        {1, QStringLiteral("Vergi Takip Raporu\r\n( Yapılacak Ödeme )"),
         QStringLiteral("Vergi : KDV - Katma Değer\r\nDönem : Ocak 2024 - Mart 2024"), true},
        {2, QStringLiteral("Tahakkuk - Tahsilat - Ödeme Raporu"),
         QStringLiteral("Mükellef : M01 - Demir Ali\r\nÖdeme Tarihi : Ocak 2024 - Mart 2024"), true},
        {4, QStringLiteral("Yıllık Ödeme Planı"), QStringLiteral("Mükellef : M01 - Demir Ali"), true},
        {7, QStringLiteral("Genel Durum Raporu"), QStringLiteral("Ait Olduğu Yıl : 2024"), true},
        {8, QStringLiteral("Toplu Tahsilat Raporu"), QStringLiteral("Ait Olduğu Ay : 03 - Mart"), false},
        {9, QStringLiteral("Ocak 2024 - Mart 2024"), QString(), true},
        {10, QStringLiteral("Ocak 2024 - Mart 2024"), QString(), true},
        {11, QString(), QString(), false},
        {13, QStringLiteral("Silinen Değiştirilen Kayıtlar\r\nKasa Hareketler"), QString(), true},
        {3, QString(), QString(), false},
        {15, QString(), QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // Every property is filled for every kind, so a header that picks up a field belonging to
        // another kind fails. With asama 4, kind 1 adds the stage in brackets to its title.
        RaporOzellik p;
        p.tip = c.kind;
        p.mukKod = QStringLiteral("M01");
        p.vrgKod = QStringLiteral("KDV");
        p.aitAy = QStringLiteral("03 - Mart");
        p.extra = QStringLiteral("Ocak 2024 - Mart 2024");
        p.asama = 4;
        p.calismaYili = 2024;
        const RaporBasligi b = GridBaslikAta(p, tax, client);
        EXPECT_EQ(b.baslik, c.title);
        EXPECT_EQ(b.altBaslik, c.subtitle);
        EXPECT_EQ(b.tarih, c.date);
        // Of the kinds listed here, fitting to the page is expected for the first alone.
        EXPECT_EQ(b.sayfayaSigdir, c.kind == 1);
    }
}

// Grouping of the yearly plan depends on the extra text being "1"; with an empty one neither
// groups nor sort fields are set.
TEST(OtoReportWindowSetup, TheYearlyPlanGroupsOnlyWhenAskedAndTheCaptionsOfMonthAndStateFields)
{
    EXPECT_TRUE(raporAyari(4, QString(), 2024).gruplar.isEmpty());
    EXPECT_TRUE(raporAyari(4, QString(), 2024).siralar.isEmpty());
    EXPECT_EQ(raporAyari(4, QStringLiteral("1"), 2024).gruplar, (QStringList{QStringLiteral("Grup"), QStringLiteral("Mukellef")}));
    EXPECT_EQ(raporAyari(4, QStringLiteral("1"), 2024).siralar, QStringList{QStringLiteral("-Vergi")});
    // Kinds 3 and 15 have no report settings, which matches their empty headers above, and var is
    // how a caller learns that.
    EXPECT_FALSE(raporAyari(3, QString(), 2024).var);
    EXPECT_FALSE(raporAyari(15, QString(), 2024).var);
    // An empty caption means that the function has no heading for the field. Tutar_12 must become
    // Aralık and not be cut to month 1, and Ttr_KDV takes its heading from the tax name lookup.
    const struct {
        const char *field, *yearly, *monthly;
    } cases[] = {
        {"Tutar_1", "Ocak", ""},     {"Tutar_12", "Aralık", ""}, {"Odeme_7", "Ö", "Ö"}, {"Ttr_KDV", "", "Katma Değer"},
        {"Yaz_KDV", "", "Y"},        {"Ver_KDV", "", "V"},       {"Tah_KDV", "", "T"},  {"Ünvanı", "", ""},
    };
    const auto tax = [](const QString &c) { return c == QLatin1String("KDV") ? QStringLiteral("Katma Değer") : QString(); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // Each field goes through both functions, which also shows that month fields of one report
        // get no caption from the other.
        EXPECT_EQ(yillikPlanBasligi(QString::fromUtf8(c.field)), QString::fromUtf8(c.yearly));
        EXPECT_EQ(aylikDurumBasligi(QString::fromUtf8(c.field), tax), QString::fromUtf8(c.monthly));
    }
}

}  // namespace
