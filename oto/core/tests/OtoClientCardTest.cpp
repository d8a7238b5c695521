// The client card's rules and writes on both engines: the proposed code of
// the day, the tax-type grid of a new and of an existing client, the
// defaults a saved row takes, a new client with its twelve obligation rows
// per tax type in one transaction (a used code or a failed obligation write
// leaving nothing), and an update that changes only the tracked months,
// collect-and-pay and the difference of the obligations.
#include "oto/core/OtoMukellefKart.h"
#include "oto/core/tests/OtoTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from exactly two tax types, KDV and GEC, so a grid has two entries and a new
// client gets 2 x 12 = 24 obligation rows. Adding a type in SetUp changes those counts and the
// grid positions the tests index.
class OtoClientCard : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        // A fatal assertion or a skip in the base SetUp returns only from that function, so
        // without this check the statements below would run with no database set up.
        if (HasFatalFailure() || IsSkipped())
            return;
        run(QStringLiteral("DELETE FROM Vergi_Hareketleri"));
        run(QStringLiteral("DELETE FROM Vergi_Turleri"));
        // KDV goes in before GEC, so a grid that lists GEC first must have been sorted by code.
        // The month columns left out here, such as March, must read as not tracked. KDV has three
        // tracked months and GEC one.
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], [01 - Ocak], [02 - Şubat], [12 - Aralık] ) "
                           "VALUES ( 'KDV', 'Katma Değer', True, True, True ), ( 'GEC', 'Geçici', False, True, False )"));
    }
    // ASSERT_TRUE cannot be used here because it needs a function returning void. A failed read is
    // therefore recorded, and the list is returned as it is.
    QList<MdlOto::KartVergisi> newGrid()
    {
        QList<MdlOto::KartVergisi> out;
        QString error;
        EXPECT_TRUE(MdlOto::yeniKartVergileri(year(), &out, &error)) << error.toStdString();
        return out;
    }
    // The keys are the column names of Mukellef, since the card's values travel as a map from
    // column to value. A test inserts further columns into the returned map before it writes the
    // client.
    QVariantMap client(const char *code, const char *title, const char *name = "")
    {
        return {{QStringLiteral("Mükellef Kodu"), QString::fromUtf8(code)},
                {QStringLiteral("Soyadı (Ünvanı)"), QString::fromUtf8(title)},
                {QStringLiteral("Adı"), QString::fromUtf8(name)}};
    }
};

TEST_P(OtoClientCard, TheProposedCodeIsTheDayAndItsNextNumber)
{
    const QDate day(2024, 3, 15);
    // The row of the 14th must not count: with it the proposal would be 0004 instead of 0003. The
    // 16th has no code yet, so its numbering starts at 0001.
    run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu] ) VALUES ( '20240315-0001' ), ( '20240315-0002' ), ( '20240314-0001' )"));
    EXPECT_EQ(MdlOto::mukellefKodOnerisi(year(), day), QStringLiteral("20240315-0003"));
    EXPECT_EQ(MdlOto::mukellefKodOnerisi(year(), QDate(2024, 3, 16)), QStringLiteral("20240316-0001"));
}

TEST_P(OtoClientCard, ANewClientGetsTwelveObligationRowsPerTaxTypeWithItsDefaults)
{
    const QList<MdlOto::KartVergisi> grid = newGrid();
    ASSERT_EQ(grid.size(), 2);
    EXPECT_EQ(grid.at(0).adi, QStringLiteral("GEC - Geçici")) << "in code order";
    // aylar counts from 0: index 0 is January, 1 February and 11 December. Index 2 is March, which
    // SetUp left out.
    EXPECT_TRUE(grid.at(1).aylar[0] && grid.at(1).aylar[1] && grid.at(1).aylar[11] && !grid.at(1).aylar[2]);
    EXPECT_TRUE(grid.at(1).tahsilatOdeme) << "collect-and-pay ticked";

    // The integration goes into the row and the office is an argument of its own. The blank before
    // the first bar in the expected text belongs to the description, which is the title, a blank
    // and here an empty name. With 0 for both, the three codes stay null and only the purchase
    // kind is set.
    const struct {
        const char *code;
        int integration, office;
        const char *expect;  // description | purchase | document | expense kind | expense sub-kind
    } cases[] = {
        {"M001", 2, 3, "DEMİR İNŞAAT LTD. ŞTİ. |1|1|4|179"},
        {"M002", 5, 5, "DEMİR İNŞAAT LTD. ŞTİ. |1|13|3|180"},
        {"M003", 0, 0, "DEMİR İNŞAAT LTD. ŞTİ. |1|null|null|null"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        QVariantMap row = client(c.code, "DEMİR İNŞAAT LTD. ŞTİ.");
        row.insert(QStringLiteral("Entegrasyon"), c.integration);
        // Starting at -1 shows a progress callback that was never called. The last call must
        // report 24 of 24.
        int lastDone = -1, total = -1;
        QString error;
        ASSERT_TRUE(MdlOto::mukellefEkle(year(), row, grid, 2024, c.office,
                                         [&](int done, int all) {
                                             lastDone = done;
                                             total = all;
                                         },
                                         &error))
            << error.toStdString();
        EXPECT_EQ(lastDone, 24);
        EXPECT_EQ(total, 24);
        EXPECT_EQ(rows(QStringLiteral("SELECT [Entegrasyon Açıklama], fld_02_alisTuruKoduæ, fld_02_giderBelgeTuruKoduæ, "
                                      "fld_02_giderKayitTuruKoduæ, fld_02_giderKayitAltTuruKoduæ FROM Mukellef WHERE ( [Mükellef Kodu] = ? )"),
                       {QString::fromUtf8(c.code)}),
                  QString::fromUtf8(c.expect));
    }
    // The row given to mukellefEkle holds no year, so the 2024 stored here can only come from the
    // argument.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Yıl] FROM Mukellef WHERE ( [Mükellef Kodu] = 'M001' )")), QStringLiteral("2024"));
    // The 4 is KDV's three months plus GEC's one. The months that are not tracked get a row too,
    // with ISIslem off, which is why the total is still 24.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN ISIslem = True THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN ISBeyan = True OR ISTahakkuk = True OR ISTahsilat = True OR [ISÖdeme] = True THEN 1 ELSE 0 END) "
                                  "FROM Vergi_Hareketleri WHERE ( [Mükellef Kodu] = 'M001' )")),
              QStringLiteral("24|4|0"))
        << "twelve rows per type, the type's months tracked, every stage 0";
}

TEST_P(OtoClientCard, AUsedCodeOrAFailedObligationWriteLeavesNothing)
{
    const QList<MdlOto::KartVergisi> grid = newGrid();
    QString error;
    ASSERT_TRUE(MdlOto::mukellefEkle(year(), client("M001", "Bir"), grid, 2024, 0, {}, &error)) << error.toStdString();
    // The second title differs from the first, so reading "Bir" back below proves that the
    // existing client was not overwritten.
    EXPECT_FALSE(MdlOto::mukellefEkle(year(), client("M001", "İki"), grid, 2024, 0, {}, &error));
    EXPECT_EQ(error, QStringLiteral("Bu kod daha önce kullanılmış!"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Soyadı (Ünvanı)] FROM Mukellef WHERE ( [Mükellef Kodu] = 'M001' )")), QStringLiteral("Bir"));

    // An obligation row the table's key refuses (the same type twice): the
    // client row written before it goes too.
    QList<MdlOto::KartVergisi> twice = grid;
    // The list is now GEC, KDV, GEC. M002 itself is an unused code, so the client row gets past
    // the check for used codes and the refusal comes from the obligations.
    twice.append(grid.front());
    EXPECT_FALSE(MdlOto::mukellefEkle(year(), client("M002", "Üç"), twice, 2024, 0, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE ( [Mükellef Kodu] = 'M002' )")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Mükellef Kodu] = 'M002' )")), 0);
}

TEST_P(OtoClientCard, AnUpdateChangesOnlyTheTrackedMonthsCollectAndPayAndTheDifference)
{
    const QList<MdlOto::KartVergisi> grid = newGrid();
    QString error;
    QVariantMap row = client("M001", "Bir", "Ali");
    row.insert(QStringLiteral("Entegrasyon"), 2);
    ASSERT_TRUE(MdlOto::mukellefEkle(year(), row, grid, 2024, 3, {}, &error)) << error.toStdString();
    // January of KDV gets a stage and an amount because the update below unticks that very month.
    // An update that deleted and rewrote the obligation rows would lose both.
    run(QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = True, [Tahsilat Tutar] = 150 WHERE ( [Vergi Kodu] = 'KDV' ) AND ( Ay = 1 )"));

    QList<MdlOto::KartVergisi> shown;
    ASSERT_TRUE(MdlOto::kayitliKartVergileri(year(), QStringLiteral("M001"), &shown, &error)) << error.toStdString();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1).adi, QStringLiteral("KDV - Katma Değer"));
    EXPECT_EQ(shown.at(1).aylar, grid.at(1).aylar) << "twelve obligation rows make one grid row";

    // One tracked month goes off and another on (index 5 is June), so both directions are covered
    // in a single update.
    shown[1].aylar[0] = false;
    shown[1].aylar[5] = true;
    shown[1].tahsilatOdeme = false;
    shown[1].tahsilatFarki = 12.5;
    // The year 1999 is in the map to be ignored: the row must still say 2024 afterwards.
    QVariantMap changed{{QStringLiteral("Soyadı (Ünvanı)"), QStringLiteral("Bir Ltd.")}, {QStringLiteral("Entegrasyon"), 5},
                        {QStringLiteral("Yıl"), 1999}, {QStringLiteral("Entegrasyon Açıklama"), QStringLiteral("Bağlı")}};
    ASSERT_TRUE(MdlOto::mukellefGuncelle(year(), QStringLiteral("M001"), changed, shown, &error)) << error.toStdString();
    // The expense codes were 4 and 179 after the insert with integration 2. They follow the new
    // integration 5 to 3 and 180, while the document kind stays at the 1 it got when the client
    // was added.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Soyadı (Ünvanı)], [Yıl], fld_02_giderBelgeTuruKoduæ, fld_02_giderKayitTuruKoduæ, "
                                  "fld_02_giderKayitAltTuruKoduæ FROM Mukellef WHERE ( [Mükellef Kodu] = 'M001' )")),
              QStringLiteral("Bir Ltd.|2024|1|3|180"))
        << "the year and the document kind kept, the expense codes set again";
    // A true flag reads back as -1 here. The difference of 12.5 appears in both months because it
    // belongs to the tax type, not to one month, while January alone keeps its stage and its 150.
    EXPECT_EQ(rows(QStringLiteral("SELECT Ay, ISIslem, ISTahsilat_Odeme, [Tahsilat Tutar Fark], ISBeyan, [Tahsilat Tutar] FROM Vergi_Hareketleri "
                                  "WHERE ( [Vergi Kodu] = 'KDV' ) AND ( Ay IN ( 1, 6 ) ) ORDER BY Ay")),
              QStringLiteral("1|0|0|12.5|-1|150;6|-1|0|12.5|0|0"))
        << "the stages and amounts stay";
}

TEST(OtoClientCardRules, TheIntegrationDescriptionIsTitleBlankName)
{
    // The separating blank stays even when the name is empty, and the stored descriptions in the
    // tests above rely on it.
    EXPECT_EQ(MdlOto::entegrasyonAciklamasi(QStringLiteral("DEMİR İNŞAAT"), QString()), QStringLiteral("DEMİR İNŞAAT "));
    EXPECT_EQ(MdlOto::entegrasyonAciklamasi(QStringLiteral("Yılmaz"), QStringLiteral("Ahmet")), QStringLiteral("Yılmaz Ahmet"));
}

// A TEST_P body does not run until its suite is instantiated. OtoClientCardRules is a plain TEST
// that needs no database and therefore no line here.
QUXOR_ENGINE_SUITE(OtoClientCard);

}  // namespace
