// The tax calendar: due dates moved off weekends, the periods of the five
// kinds with months counted back into the year before, the due-day choices,
// and a new tax type's twelve rows for every client in the caller's
// transaction.
#include "oto/core/OtoTakvim.h"
#include "oto/core/tests/OtoTestSupport.h"

#include <gtest/gtest.h>

using MdlOto::VergiTarihleri;

namespace {

TEST(OtoCalendar, DueDatesAndPeriodsOfEveryKind)
{
    const QVariant null;
    // Day 100 means the last day of the month, and a due day on a weekend moves to the Monday
    // after, even into the next month. Period ends do not move: 31 May 2025 is a Saturday and
    // stays the end of its period, while the payment goes to 2 June. Kind 3 takes the month
    // before, kind 5 the three months before, kind 1 the year before, and kinds 2 and 4 the
    // current year and month.
    const struct {
        const char *name;
        QVariant accrual, payment, kind;
        int month, year;
        const char *tahakkuk, *odeme, *from, *to;
    } cases[] = {
        {"day 100 of February 2020 is a Saturday", 100, 100, 4, 2, 2020, "02.03.2020", "02.03.2020", "01.02.2020", "29.02.2020"},
        {"a Sunday 29 February", 100, 29, 4, 2, 2004, "01.03.2004", "01.03.2004", "01.02.2004", "29.02.2004"},
        {"Saturday 31 May across the month end", 26, 100, 4, 5, 2025, "26.05.2025", "02.06.2025", "01.05.2025", "31.05.2025"},
        {"kind 3 in January: December before", 26, 26, 3, 1, 2024, "26.01.2024", "26.01.2024", "01.12.2023", "31.12.2023"},
        {"kind 3 in March of a leap year", 26, 26, 3, 3, 2024, "26.03.2024", "26.03.2024", "01.02.2024", "29.02.2024"},
        {"kind 5 in January", 20, 20, 5, 1, 2024, "22.01.2024", "22.01.2024", "01.10.2023", "31.12.2023"},
        {"kind 5 in February", 20, 20, 5, 2, 2024, "20.02.2024", "20.02.2024", "01.11.2023", "31.01.2024"},
        {"kind 1 in July: the whole year before", 100, 100, 1, 7, 2024, "31.07.2024", "31.07.2024", "01.01.2023", "31.12.2023"},
        {"kind 2: the year", 10, 10, 2, 3, 2024, "11.03.2024", "11.03.2024", "01.01.2024", "31.12.2024"},
        {"kind 4: the month", 100, 100, 4, 4, 2024, "30.04.2024", "30.04.2024", "01.04.2024", "30.04.2024"},
        {"another kind: the unshifted due days", 26, 28, 9, 10, 2024, "28.10.2024", "28.10.2024", "26.10.2024", "28.10.2024"},
        {"Null days are the 1st, a Null kind 1", null, null, null, 6, 2024, "03.06.2024", "03.06.2024", "01.01.2023", "31.12.2023"},
        {"a stored 0 is the 1st", 0, 0, 4, 9, 2024, "02.09.2024", "02.09.2024", "01.09.2024", "30.09.2024"},
    };
    for (const auto &c : cases) {
        // Adds the case's name to a failure, since all the cases share the same four checks.
        SCOPED_TRACE(c.name);
        const VergiTarihleri t = MdlOto::vergiTarihleri(c.accrual, c.payment, c.kind, c.month, c.year);
        EXPECT_EQ(t.tahakkuk, dmy(c.tahakkuk));
        EXPECT_EQ(t.odeme, dmy(c.odeme));
        EXPECT_EQ(t.donemBaslangic, dmy(c.from));
        EXPECT_EQ(t.donemBitis, dmy(c.to));
    }
}

TEST(OtoCalendar, TheDueDayChoicesAreTheDaysUpTo29AndTheMonthsLast)
{
    const QList<MdlOto::VadeGunu> days = MdlOto::vadeGunleri();
    // Days 1 to 29 and the value 100 make thirty entries, so index 28 holds day 29 and the last
    // entry is the month's end. The size is asserted because at(28) and back() need the entries to
    // exist.
    ASSERT_EQ(days.size(), 30);
    EXPECT_EQ(days.front().value, 1);
    EXPECT_EQ(days.front().text, QStringLiteral("01"));
    EXPECT_EQ(days.at(28).text, QStringLiteral("29"));
    EXPECT_EQ(days.back().value, 100);
    EXPECT_EQ(days.back().text, QStringLiteral("Ayın Son Günü"));
    // 0 is refused as a choice although vergiTarihleri reads a stored 0 as the 1st. 30 and 31 are
    // refused too; the month's end is chosen through 100. A number given as text, such as "15", is
    // accepted.
    for (const QVariant &bad : {QVariant(0), QVariant(30), QVariant(31), QVariant(99), QVariant(QStringLiteral("x")), QVariant()})
        EXPECT_FALSE(MdlOto::vadeGunuGecerli(bad)) << bad.toString().toStdString();
    for (const QVariant &good : {QVariant(1), QVariant(29), QVariant(100), QVariant(QStringLiteral("15"))})
        EXPECT_TRUE(MdlOto::vadeGunuGecerli(good)) << good.toString().toStdString();
}

class OtoCalendarFile : public OtoDbTest
{
protected:
    // Stores only what the date calculation needs: the two due days and the period kind. The
    // values are bound, so a code with an apostrophe can be used.
    void taxType(const QString &code, int accrual, int payment, int kind)
    {
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], [Tahakkuk Son Günü], [Ödeme Son Günü], [Dönemi] ) "
                           "VALUES ( ?, ?, ?, ?, ? )"),
            {code, QStringLiteral("Tür ") + code, accrual, payment, kind});
    }
};

TEST_P(OtoCalendarFile, TheDatesOfATaxTypeComeFromItsRow)
{
    taxType(QStringLiteral("K'DV"), 26, 28, 3);
    VergiTarihleri t;
    QString error;
    ASSERT_TRUE(MdlOto::CodeToDate(QStringLiteral("K'DV"), 1, 2024, &t, year(), &error)) << error.toStdString();
    // The texts come in the order accrual, payment, period start, period end. 26 January 2024 is a
    // Friday and stays, the 28th is a Sunday and becomes the 29th, and kind 3 gives December 2023.
    EXPECT_EQ(MdlOto::tarihMetinleri(t),
              (QStringList{"26.01.2024", "29.01.2024", "01.12.2023", "31.12.2023"}));
    EXPECT_FALSE(MdlOto::CodeToDate(QStringLiteral("YOK"), 1, 2024, &t, year(), &error));
    EXPECT_EQ(error, QStringLiteral("'YOK' vergi türü bulunamadı."));
    // The tax type exists, so it is the month 13 that makes this call fail.
    EXPECT_FALSE(MdlOto::CodeToDate(QStringLiteral("K'DV"), 13, 2024, &t, year(), &error));
}

TEST_P(OtoCalendarFile, ANewTaxTypeWritesTwelveRowsForEveryClientInTheCallersTransaction)
{
    std::array<bool, 12> months{};
    // The array counts from 0, so index 2 is month 3 and index 6 is month 7 in the rows read back
    // below.
    months[2] = months[6] = true;  // March and July
    // Starts at -1 so that the 0 expected below proves the function set it.
    int calls = 0, written = -1;
    QString error;
    const auto progress = [&calls](int, int) { ++calls; };
    // The caller begins and commits around the call, which is what lets a cancelled card undo the
    // rows together with its own change.
    ASSERT_TRUE(year()->begin());
    EXPECT_TRUE(MdlOto::KayitIslem_VergiTurleri(year(), QStringLiteral("YENİ"), months, progress, &written, &error));
    ASSERT_TRUE(year()->commit());
    EXPECT_EQ(written, 0);
    EXPECT_EQ(calls, 0) << "no clients, no progress";

    // One code holds an apostrophe, to show that client codes reach the statements intact.
    for (const char *c : {"M'1", "M2", "M3"})
        client(QString::fromUtf8(c), QStringLiteral("Müşteri"));
    QList<std::pair<int, int>> steps;
    ASSERT_TRUE(year()->begin());
    EXPECT_TRUE(MdlOto::KayitIslem_VergiTurleri(year(), QStringLiteral("YENİ"), months,
                                                [&steps](int done, int total) { steps.append({done, total}); }, &written, &error))
        << error.toStdString();
    ASSERT_TRUE(year()->commit());
    // Three clients with twelve months each give 36 rows. Progress counts clients and not rows, so
    // its last step is 3 of 3.
    EXPECT_EQ(written, 36);
    EXPECT_EQ(steps.back(), std::make_pair(3, 3));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = 'YENİ' )")), QStringLiteral("36"));
    // All twelve months get a row, but only the ticked ones have ISIslem set: March and July for
    // each of the three clients.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Mükellef Kodu], Ay FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = 'YENİ' ) "
                                  "AND ( ISIslem = True ) ORDER BY [Mükellef Kodu], Ay")),
              QStringLiteral("M'1|3;M'1|7;M2|3;M2|7;M3|3;M3|7"));
    // A new row must start with none of its four stages done, in the ticked months as well.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = 'YENİ' ) AND ( ( ISBeyan = True ) "
                                  "OR ( ISTahakkuk = True ) OR ( ISTahsilat = True ) OR ( [ISÖdeme] = True ) )")),
              QStringLiteral("0"));

    // A card cancelled after the rows were written: its rollback takes them.
    ASSERT_TRUE(year()->begin());
    // An empty progress function is accepted here, so callers without a progress display can pass
    // none.
    EXPECT_TRUE(MdlOto::KayitIslem_VergiTurleri(year(), QStringLiteral("İPTAL"), months, {}, &written, &error));
    ASSERT_TRUE(year()->rollback());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( [Vergi Kodu] = 'İPTAL' )")), QStringLiteral("0"));
}

// Runs the two database tests; the plain calendar tests above work on values alone.
QUXOR_ENGINE_SUITE(OtoCalendarFile);

}  // namespace
