// The reverse-balance window over the book fixture: a payable in debit and
// a receivable in credit are printed, the accounts on their own side are not.
#include "BookFixture.h"

#include "muh/FrmMuhRprTersBakiye.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include "ui/forms/CtlDateBox.h"

#include <gtest/gtest.h>

namespace {

class ReverseBalanceWindow : public BookFixture
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // 320.01 paid beyond its balance, 120.10.001 collected twice.
        voucher(6, QDate(2024, 5, 5), 3, 6, QStringLiteral("Fazla ödeme"),
                {{QStringLiteral("320.01"), 0, 6000}, {QStringLiteral("100.01"), 1, 6000}});
        voucher(7, QDate(2024, 6, 5), 2, 7, QStringLiteral("Mükerrer tahsilat"),
                {{QStringLiteral("100.01"), 0, 1000}, {QStringLiteral("120.10.001"), 1, 1000}});
    }
};

TEST_F(ReverseBalanceWindow, PrintsTheDetailAccountsOnTheWrongSide)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmMuhRprTersBakiye w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ters Bakiye Kontrol Raporu"));
    auto *date = qobject_cast<CtlDateBox *>(w.kartAlan(QStringLiteral("Tarih")));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->date(), QDate(2024, 12, 31));
    QStringList pages = printed([&] { QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier); });
    ASSERT_EQ(pages.size(), 1) << messages->lastText().toStdString();
    const QString &p = pages.first();
    EXPECT_TRUE(p.contains(QStringLiteral("TERS BAKİYE KONTROL RAPORU")));
    EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("320\\.01 +ÇAĞLAR LTD +6\\.000,00 +5\\.000,00 +1\\.000,00"))))
        << p.toStdString();
    EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("120\\.10\\.001 +MEHMET ÖZ +590,00 +1\\.000,00 +-410,00"))))
        << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("100.01")));  // cash stays in debit
    EXPECT_FALSE(p.contains(QStringLiteral("600.01")));  // the closing voucher is not counted
    EXPECT_FALSE(previewScreenshot([&] { QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier); },
                                   QStringLiteral("ters_bakiye.png"))
                     .isEmpty());
    // Before the over-payment only the receivable is listed; without the
    // balance-sheet class nothing is.
    w.activateWindow();  // the preview was the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    date->setDate(QDate(2024, 6, 30));
    QTest::mouseClick(w.kartAlan(QStringLiteral("Bilanço Hesapları")), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_FALSE(qobject_cast<QCheckBox *>(w.kartAlan(QStringLiteral("Bilanço Hesapları")))->isChecked());
    pages = printed([&] { QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier); });
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages.first().contains(QStringLiteral("320.01")));
    EXPECT_FALSE(pages.first().contains(QStringLiteral("120.10.001")));
}

}  // namespace
