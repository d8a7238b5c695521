// The date-range and period dialogs: what they give back, the limit, and
// the repair of entered dates into the period window.

#include "common/services/tests/ServicesTestSupport.h"
#include "ui/dialogs/tests/DialogsTestSupport.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/services/MdlQuxorGenel_DateDialogs.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace dlgtest;
using namespace MdlQuxorGenel;

namespace {

// Types a date into a line's date box, as dd.mm.yyyy, and leaves it with Enter.
void pickDate(FrmWQInputBox *f, int line, const QDate &d)
{
    auto *de = qobject_cast<QLineEdit *>(openLine(f, line));
    ASSERT_NE(de, nullptr);
    de->selectAll();
    QTest::keyClicks(de, d.toString(QStringLiteral("dd.MM.yyyy")));
    QTest::keyClick(de, Qt::Key_Return);
}

class DateDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        svctest::resetModule(3, 2024);
        setRunMode(1);  // the window stays as loaded here
    }
    void window(QDate first, QDate last)
    {
        MinMaxDate().month = 0;
        MinMaxDateApply(qx::dayNumber(first), qx::dayNumber(last), qx::vbNull());
    }
};

TEST_F(DateDialogs, RangeIsWrittenBackOnlyWhenConfirmed)
{
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        EXPECT_EQ(f->CtlForm1->caption(), QStringLiteral("Mizan Tarihleri"));
        EXPECT_EQ(f->GridEX1->columns().item(1)->caption(), QStringLiteral("İlk Tarih"));
        pickDate(f, 0, QDate(2024, 2, 1));
        pickDate(f, 1, QDate(2024, 2, 29));
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    QDate first(2024, 1, 1), last(2024, 1, 31);
    ASSERT_TRUE(gf_bln_getDates(first, last, QStringLiteral("Mizan Tarihleri")));
    EXPECT_EQ(first, QDate(2024, 2, 1));
    EXPECT_EQ(last, QDate(2024, 2, 29));
    script.then([](QDialog *d) {
        pickDate(box(d), 0, QDate(2024, 5, 5));
        QTest::mouseClick(box(d)->cmdCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(gf_bln_getDates(first, last, QStringLiteral("Mizan Tarihleri")));
    EXPECT_EQ(first, QDate(2024, 2, 1));
}

TEST_F(DateDialogs, EnteredDatesAreRepairedIntoThePeriodWindow)
{
    window(QDate(2024, 3, 1), QDate(2024, 9, 30));
    DialogScript script;
    script.then([](QDialog *d) {
        pickDate(box(d), 0, QDate(2024, 1, 15));
        pickDate(box(d), 1, QDate(2024, 12, 20));
        QTest::mouseClick(box(d)->cmdOK, Qt::LeftButton);
    });
    QDate first(2024, 3, 1), last(2024, 3, 31);
    ASSERT_TRUE(gf_bln_getDates(first, last, QStringLiteral("Fiş Listesi")));
    EXPECT_EQ(first, QDate(2024, 3, 1));
    EXPECT_EQ(last, QDate(2024, 9, 30));
}

TEST_F(DateDialogs, LimitedRangeIsCutBackToItsLength)
{
    const QDate today = QDate::currentDate();
    const QDate start(2024, today.month(), qMin(today.day(), QDate(2024, today.month(), 1).daysInMonth()));
    DialogScript script;
    QDate seenFirst;
    script.then([&seenFirst, start](QDialog *d) {
        FrmWQInputBox *f = box(d);
        EXPECT_EQ(f->CtlForm1->caption(), QStringLiteral("Tarih Aralıkları"));
        auto *de = qobject_cast<QLineEdit *>(openLine(f, 0));
        ASSERT_NE(de, nullptr);
        seenFirst = QDate::fromString(de->text(), QStringLiteral("dd.MM.yyyy"));
        QTest::keyClick(de, Qt::Key_Escape);
        pickDate(f, 1, start.addDays(30));
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    QDate first, last;
    ASSERT_TRUE(gf_bln_getDatesLimit(first, last, QStringLiteral("d"), 6));
    EXPECT_EQ(seenFirst, start);
    EXPECT_EQ(first, start);
    EXPECT_EQ(last, start.addDays(6));  // at most seven days
    script.then([](QDialog *d) { QTest::mouseClick(box(d)->cmdCancel, Qt::LeftButton); });
    QDate f2, l2;
    EXPECT_FALSE(gf_bln_getDatesLimit(f2, l2, QStringLiteral("m"), 1));
    EXPECT_EQ(f2, start);  // the defaults are already there
    EXPECT_EQ(l2, start.addMonths(1));
    svctest::setKind(4);  // payroll: no dialog at all
    EXPECT_FALSE(gf_bln_getDatesLimit(f2, l2, QString(), 0));
    EXPECT_EQ(script.count(), 2);
}

TEST_F(DateDialogs, PeriodOffersTwelveMonthsAndFiveYears)
{
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        EXPECT_EQ(f->CtlForm1->caption(), QStringLiteral("Dönem Bilgisi"));
        auto *months = qobject_cast<QComboBox *>(openLine(f, 0));
        ASSERT_NE(months, nullptr);
        EXPECT_EQ(months->count(), 12);
        EXPECT_EQ(months->itemText(11), QStringLiteral("Aralık"));
        months->setCurrentIndex(5);
        QTest::keyClick(months, Qt::Key_Return);
        auto *years = qobject_cast<QComboBox *>(openLine(f, 1));
        ASSERT_NE(years, nullptr);
        EXPECT_EQ(years->count(), 5);
        EXPECT_EQ(years->itemText(0), QStringLiteral("2024"));
        EXPECT_EQ(years->itemText(4), QStringLiteral("2020"));
        years->setCurrentIndex(2);
        QTest::keyClick(years, Qt::Key_Return);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    QString month, year;
    ASSERT_TRUE(gf_bln_DonemSor(month, year));
    EXPECT_EQ(month, QStringLiteral("06"));
    EXPECT_EQ(year, QStringLiteral("2022"));
    svctest::setKind(6);
    EXPECT_FALSE(gf_bln_DonemSor(month, year));
}

}  // namespace
