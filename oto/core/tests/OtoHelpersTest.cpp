// The helpers every office window shares: address joining, the next receipt
// number, the office's integration kind and the posting date a client's
// linked company allows.
#include "oto/core/MdlOto.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include <QtCore/QDate>
#include <gtest/gtest.h>

namespace {

TEST(OtoHelpers, AddressPartsJoinWithSingleBlanksUpTo255)
{
    // The text alone is longer than the limit, so the cut falls inside it and neither "B" nor "C"
    // appears in the result.
    const QString longText(300, u'x');
    // The parts are variants because a field may hold a Null. A typed Null, an empty variant and a
    // text of blanks all count as missing and bring no blank of their own: "A", Null, "C" gives "A
    // C" with one blank, not two.
    struct Case {
        const char *name;
        QVariant a, b, c;
        QString expected;
    } const cases[] = {
        {"a Null in the middle", QStringLiteral("A"), QVariant(QMetaType(QMetaType::QString)), QStringLiteral("C"), QStringLiteral("A C")},
        {"Empty and blanks", QVariant(), QStringLiteral("  "), QStringLiteral(""), QString()},
        {"phone code and number", QStringLiteral("0212"), QStringLiteral("555 12 12"), QVariant(), QStringLiteral("0212 555 12 12")},
        {"too long", longText, QStringLiteral("B"), QStringLiteral("C"), longText.left(255)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MdlOto::puAdresBirlestir_str(c.a, c.b, c.c), c.expected);
    }
}

TEST(OtoHelpers, OnlyAGeneralOrFreelanceLedgerIsTheOfficesIntegration)
{
    // The stored value may be a number or a text, so "5" counts as 5. Everything other than 3 and
    // 5, including Null and a text that is no number, gives 0.
    struct Case {
        QVariant stored;
        int expected;
    } const cases[] = {
        {3, 3}, {5, 5}, {QStringLiteral("5"), 5}, {0, 0}, {2, 0}, {6, 0}, {QVariant(), 0}, {QStringLiteral("x"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(MdlOto::entegrasyonTipi(c.stored), c.expected);
    }
}

class OtoHelpersDb : public OtoDbTest
{
protected:
    // The firm values are kept by the module and not by the fixture, so those set in the last test
    // are dropped through this hook.
    void resetModuleState() override { MdlQuxorGenel::setFirmValues(nullptr); }
    double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }
    // The firm row of a linked ledger kind, the table made in the tax file.
    void firm(const QString &table, const QDate &first, const QDate &last, const QDate &printed)
    {
        // Any earlier row is deleted first, so the table holds exactly one firm row however often
        // a loop calls this. An invalid print date is stored as Null, meaning that nothing has
        // been printed yet.
        table_(table);
        run(QStringLiteral("DELETE FROM [%1]").arg(table));
        run(QStringLiteral("INSERT INTO [%1] ( [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] ) VALUES ( ?, ?, ? )").arg(table),
            {qx::dayNumber(first), qx::dayNumber(last), printed.isValid() ? QVariant(qx::dayNumber(printed)) : QVariant()});
    }
    void table_(const QString &name)
    {
        // The check lets the loops call this repeatedly without creating the table twice.
        if (!year()->tableInfo(name))
            table(year(), name, QStringLiteral("[İlk Tarih] DATE, [Son Tarih] DATE, [Resmi Döküm Tarihi] DATE"));
    }
};

TEST_P(OtoHelpersDb, ThePostingDateOfALinkedCompany)
{
    // The first open day is the later of the firm's first day and the day after the last print. An
    // earlier date is raised to it and a date after the last day is lowered to that: printed to
    // 31.03.2024, the 15th of March becomes 01.04.2024. Printed to 31.12.2024, the first open day
    // would be 01.01.2025, past the last day, so every date gives "Error".
    const QDate jan1(2024, 1, 1), dec31(2024, 12, 31);
    struct Case {
        const char *name;
        QDate printed;
        const char *date;
        const char *expected;
    } const cases[] = {
        {"inside, nothing printed", QDate(), "15.06.2024", "15.06.2024"},
        {"before the first day", QDate(), "15.06.2023", "01.01.2024"},
        {"after the last day", QDate(), "10.01.2025", "31.12.2024"},
        {"printed to 31 March, a date in March", QDate(2024, 3, 31), "15.03.2024", "01.04.2024"},
        {"printed to 31 March, a later date", QDate(2024, 3, 31), "15.05.2024", "15.05.2024"},
        {"printed to 31 March, the print day itself", QDate(2024, 3, 31), "31.03.2024", "01.04.2024"},
        {"printed to 31 December, the first day", dec31, "01.01.2024", "Error"},
        {"printed to 31 December, a day inside", dec31, "15.06.2024", "Error"},
        {"printed to 31 December, the last day", dec31, "31.12.2024", "Error"},
        {"printed to 31 December, a later year", dec31, "05.01.2025", "Error"},
        {"not a date", QDate(), "31.02.2024", "Error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        firm(QStringLiteral("MUH_Firma"), jan1, dec31, c.printed);
        EXPECT_EQ(MdlOto::OTO_EntTarihKontrol(3, year(), QString::fromUtf8(c.date)), QString::fromUtf8(c.expected));
    }
    // Without a database there is no firm row to read, and the answer is "Error" as for an
    // unusable date.
    EXPECT_EQ(MdlOto::OTO_EntTarihKontrol(3, nullptr, QStringLiteral("15.06.2024")), QStringLiteral("Error"));
}

TEST_P(OtoHelpersDb, TheLinkedKindChoosesTheFirmTable)
{
    // Each table has its own first day, and the date asked for lies before all of them. The date
    // that comes back therefore tells which table was read: 2 gives ISL_Firma, 3 MUH_Firma and 5
    // SMD_Firma.
    firm(QStringLiteral("ISL_Firma"), QDate(2024, 2, 1), QDate(2024, 12, 31), QDate());
    firm(QStringLiteral("MUH_Firma"), QDate(2024, 3, 1), QDate(2024, 12, 31), QDate());
    firm(QStringLiteral("SMD_Firma"), QDate(2024, 5, 1), QDate(2024, 12, 31), QDate());
    struct Case {
        int kind;
        const char *expected;
    } const cases[] = {{2, "01.02.2024"}, {3, "01.03.2024"}, {5, "01.05.2024"}, {4, "Error"}, {0, "Error"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(MdlOto::OTO_EntTarihKontrol(c.kind, year(), QStringLiteral("01.01.2024")), QString::fromUtf8(c.expected));
    }
    run(QStringLiteral("DELETE FROM SMD_Firma"));
    EXPECT_EQ(MdlOto::OTO_EntTarihKontrol(5, year(), QStringLiteral("01.06.2024")), QStringLiteral("Error"))
        << "a linked company without its firm row allows no date";
}

TEST_P(OtoHelpersDb, TheNextReceiptNumber)
{
    // Stores A-0041 as the number to continue from. It is used only when no number is given;
    // "B-0009" is counted on by itself and gives "B-0010".
    bool ok = false;
    (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("MAKBUZ"), QStringLiteral("FATURA NO"),
                                  MdlQuxorGenel::PrmGivenDatabase, QStringLiteral("A-0041"), ServiceDb::DbRef(year()), &ok);
    ASSERT_TRUE(ok);
    struct Case {
        const char *given;
        const char *expected;
        bool ok;
    } const cases[] = {
        {"", "A-0042", true},
        {"B-0009", "B-0010", true},
        {"ABC2024000000009", "ABC2024000000010", true},
        {"ABC2024999999999", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        // Set to false before each call, so a true result can only come from the call itself.
        bool next = false;
        // One more than ABC2024999999999 would carry into the 2024 in front, so the call returns
        // an empty text and reports false instead of a changed prefix.
        EXPECT_EQ(MdlOto::puSonrakiBelgeNo_str(QString::fromUtf8(c.given), {}, &next), QString::fromUtf8(c.expected));
        EXPECT_EQ(next, c.ok);
    }
}

TEST_P(OtoHelpersDb, TheOfficesOwnRowGivesItsIntegrationAndIntegrator)
{
    client(MdlOto::maliMusavirKodu(), QStringLiteral("Büro"), 5);
    // A second client with another kind shows that the 5 comes from the office's own row and not
    // from whichever row is read first.
    client(QStringLiteral("M1"), QStringLiteral("Müşteri"), 3);
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
    EXPECT_EQ(MdlOto::puEntegrasyonTip_int(), 5);
    EXPECT_EQ(MdlOto::puEntegratorVar_int(), 0);
    run(QStringLiteral("UPDATE Mukellef SET fld_00_entegratoræ = ?, Entegrasyon = 2 WHERE ( [Mükellef Kodu] = ? )"),
        {QStringLiteral("EntegratörA"), MdlOto::maliMusavirKodu()});
    // The firm values are taken again after the UPDATE, so the two functions answer from the
    // changed row.
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
    EXPECT_EQ(MdlOto::puEntegrasyonTip_int(), 0) << "a business ledger issues neither receipts nor invoices";
    // The integrator is reported as 0 while its field has not been set and as 1 once it holds a
    // name.
    EXPECT_EQ(MdlOto::puEntegratorVar_int(), 1);
}

// Only the TEST_P cases on OtoHelpersDb need this; the plain OtoHelpers tests run without it.
QUXOR_ENGINE_SUITE(OtoHelpersDb);

}  // namespace
