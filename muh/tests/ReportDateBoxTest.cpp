// The period boxes of the trial balance and the journal take a date as a
// person types it, whether the box was entered by Tab (its text selected),
// by a click (the caret somewhere in the old date) or emptied first; a date
// that does not exist is refused with a message and the date before stays.

#include "BookFixture.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "muh/FrmMuhRprMizan.h"
#include "muh/FrmMuhRprYevmiye.h"
#include "testing/TurkishKeys.h"
#include "ui/forms/CtlDateBox.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

class ReportDateBox : public BookFixture
{
protected:
    void TearDown() override
    {
        mdlOlmazsaOlmaz::gTrhOnarAy_Set(0);
        BookFixture::TearDown();
    }
};

enum class Entry { Tab, Click, Emptied };

struct Case {
    Entry entry;
    const char *typed;
    QDate want;  // invalid: refused, the date before stays
};

void typeCases(ReportWindow &w, const QString &key, qx::ScriptedMessages &msgs)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *box = qobject_cast<CtlDateBox *>(w.kartAlan(key));
    ASSERT_TRUE(box) << key.toStdString();
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(5);  // the working month, for a day typed alone
    const Case cases[] = {
        {Entry::Tab, "01.02.2024", QDate(2024, 2, 1)},
        {Entry::Tab, "15.03.2024", QDate(2024, 3, 15)},
        {Entry::Click, "15.03.2024", QDate(2024, 3, 15)},
        {Entry::Click, "15032024", QDate(2024, 3, 15)},
        {Entry::Emptied, "15.3.24", QDate(2024, 3, 15)},
        {Entry::Tab, "7/4/2024", QDate(2024, 4, 7)},
        {Entry::Click, "9", QDate(2024, 5, 9)},
        {Entry::Emptied, "21", QDate(2024, 5, 21)},
        {Entry::Tab, "3.6", QDate(2024, 6, 3)},
        {Entry::Tab, "31.02.2024", QDate()},
        {Entry::Click, "32", QDate()},
        {Entry::Tab, "15.13.2024", QDate()},
        {Entry::Emptied, "150320", QDate(2020, 3, 15)},  // refused where the box keeps to the working year
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QDate before(2024, 1, 1);
        box->setDate(before);
        QWidget *other = w.kartAlan(key == QStringLiteral("İlk Tarih") ? QStringLiteral("Son Tarih") : QStringLiteral("İlk Tarih"));
        other->setFocus(Qt::TabFocusReason);
        switch (c.entry) {
        case Entry::Tab:
            box->setFocus(Qt::TabFocusReason);
            break;
        case Entry::Click:
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 3, box->height() / 2));
            break;
        case Entry::Emptied:
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            break;
        }
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        const int shown = msgs.count();
        quxor::testing::typeTr(QString::fromUtf8(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        // Leaving the box takes nothing further.
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const bool refused = !c.want.isValid() || c.want < box->minimumDate() || c.want > box->maximumDate();
        EXPECT_EQ(box->date(), refused ? before : c.want);
        EXPECT_EQ(box->text(), (refused ? before : c.want).toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_EQ(msgs.count() - shown, refused ? 1 : 0) << msgs.lastText().toStdString();
        if (refused && msgs.count() > shown)
            EXPECT_TRUE(msgs.lastText().contains(QString::fromUtf8(c.typed))) << msgs.lastText().toStdString();
    }
}

TEST_F(ReportDateBox, TheTrialBalanceTakesTypedDates)
{
    FrmMuhRprMizan w;
    for (const char *key : {"İlk Tarih", "Son Tarih"})
        typeCases(w, QString::fromUtf8(key), *messages);
}

TEST_F(ReportDateBox, TheJournalTakesTypedDatesInsideTheWorkingYear)
{
    FrmMuhRprYevmiye w;
    typeCases(w, QStringLiteral("İlk Tarih"), *messages);
    // A date of another year is refused: the journal is the working year's.
    auto *box = qobject_cast<CtlDateBox *>(w.kartAlan(QStringLiteral("Son Tarih")));
    ASSERT_TRUE(box);
    box->setFocus(Qt::TabFocusReason);
    const int shown = messages->count();
    quxor::testing::typeTr(QStringLiteral("15.03.2025"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->date(), QDate(2024, 12, 31));
    EXPECT_EQ(messages->count() - shown, 1);
    EXPECT_TRUE(messages->lastText().contains(QStringLiteral("31.12.2024"))) << messages->lastText().toStdString();
}

}  // namespace
