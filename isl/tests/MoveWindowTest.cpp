// The move window of a book: only its movable rows listed, the selected one
// moved to the other book after Yes (nothing after No), the window dirty,
// and the option to close after a move kept for the next opening.

#include "IslFixture.h"

#include "isl/FrmIslTasi.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridControl.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace {

// Opens the 2018 book with two income rows that differ above all in Stok: 301 may move, 302 may
// not. The tests look for the first by RowID 301 in its own book and by its number G-1 wherever it
// arrives, because they do not rely on the RowID being kept.
class MoveWindow : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        // Tarih is a day number: 43170 is 11 March 2018 and 43171 the day after. Both rows have
        // Grup 1, so the stock flag alone decides which one the window lists.
        for (const char *sql :
             {"INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Diğer Gelirler], [Kdv Oran1], [Kdv Tutar1], Grup, Stok, "
              "[Evrak Tipi] ) VALUES ( 301, True, 43170, 'G-1', 100, 18, 18, 1, False, 14 )",
              "INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Diğer Gelirler], Grup, Stok, [Evrak Tipi] ) "
              "VALUES ( 302, True, 43171, 'G-2', 50, 1, True, 14 )"})
            ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), QString::fromUtf8(sql)));
    }
    static int count(const QString &sql) { return ServiceDb::value(mdlQuxorDB::puCn_ado(1), sql).toInt(); }
};

TEST_P(MoveWindow, TheSelectedIncomeRowGoesToExpensesAfterYesAndTheCloseOptionIsKept)
{
    // Stands before the window is built, so that a message from load is caught too and can be
    // shown when the load fails.
    qx::ScriptedMessages messages;
    {
        // 1 opens the window on the income book and 0 on the expense book, as the two titles
        // checked in this test show. The block ends the first window before the second one is
        // created.
        FrmIslTasi w(1);
        ASSERT_TRUE(w.load()) << messages.lastText().toStdString();
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Gelir Kayıtlarını Taşıma"));
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("SBar"))->text(),
                  QStringLiteral("Grubu 'Genel', stok kaydı olmayan kayıtlar taşınabilir!.."));
        EXPECT_FALSE(w.action(QStringLiteral("Giderden Gelire Taşı"))->isVisible());
        ASSERT_EQ(w.grid()->itemCount(), 1) << "the row with stock lines stays out";
        w.grid()->selectPositions({1});
        // No comes first, while the row is still there to move; the same selection then serves for
        // Yes without being set again.
        messages.answer(qx::ResNo);
        w.menuClick(QStringLiteral("Gelirden Gidere Taşı"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID = 301")), 1) << "No moves nothing";
        EXPECT_FALSE(w.Dirty());
        messages.answer(qx::ResYes);
        w.menuClick(QStringLiteral("Gelirden Gidere Taşı"));
        EXPECT_EQ(messages.lastText(), QStringLiteral("Seçilen kayıt(lar) taşındı."));
        EXPECT_TRUE(w.Dirty());
        EXPECT_EQ(w.grid()->itemCount(), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE [Evrak No] = 'G-1' AND Giderler = 100")), 1);
        // The move also leaves a trace in the log of the book the row came from, exactly one entry
        // for G-1.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOG_Gelir WHERE [Evrak No] = 'G-1' AND [İşlem Tipi] = 2")), 1);
        saveScreenshot(&w, QStringLiteral("FrmIslTasi"));
        // The option is set only after the move; set earlier, it would apply to that move and the
        // checks on the open window could not follow.
        w.action(QStringLiteral("CLOSED"))->setChecked(true);
        w.close();
    }
    // The second window is for the other book, so the kept option is shown to be shared by both
    // books.
    FrmIslTasi again(0);
    ASSERT_TRUE(again.load());
    EXPECT_TRUE(again.action(QStringLiteral("CLOSED"))->isChecked());
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Gider Kayıtlarını Taşıma"));
}

// The row of 11 March 2018 moved to the demo taxpayer's 2024 file arrives
// there on 11 March 2024 and is gone from 2018.
TEST_P(MoveWindow, ARowMovedToAnotherYearArrivesOnTheSameDayAndLeavesHere)
{
    qx::ScriptedMessages messages;
    FrmIslTasi w(1);
    ASSERT_TRUE(w.load()) << messages.lastText().toStdString();
    w.show();
    QApplication::processEvents();
    w.grid()->selectPositions({1});
    // Replaces the 2018 answer left by openYear, so the list opened by the command now names 2024
    // as the target.
    listChooses(2024);
    messages.answer(qx::ResYes);
    w.menuClick(QStringLiteral("Popup_MUK"));
    ASSERT_GE(messages.count(), 1);
    // The question is looked up as the first message, because another may follow it once the move
    // is done.
    EXPECT_EQ(messages.shown().first().text, QStringLiteral("Seçili Tüm Kayıtlar '") + taxpayer() +
                                                 QStringLiteral("' Adlı Mükellefin '2024' Yılına taşınacak. Emin misiniz?"));
    EXPECT_TRUE(w.Dirty()) << messages.lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID = 301")), 0);
    qx::DbStatus st;
    // The 2024 file is not the open book, so it gets a connection of its own, with the engine of
    // the open one.
    const qx::DbConnectionPtr y2024 = qx::DbConnection::open(mukDir() + yearFileName(2024), mdlQuxorDB::puCn_ado(1)->engine(), &st);
    ASSERT_TRUE(y2024) << st.message.toStdString();
    // The date is read as a double and cut to whole days before the comparison. Six years with two
    // leap days are 2192 days, so 43170 becomes 45362.
    EXPECT_EQ(qint32(ServiceDb::value(y2024, QStringLiteral("SELECT Tarih FROM ISL_Gelir WHERE [Evrak No] = 'G-1'")).toDouble()),
              qint32(qx::dayNumber(QDate(2024, 3, 11))));
}

// A target year file that is missing or has no firm row is named in Turkish
// after the question; nothing moves, here or there, and the window stays clean.
TEST_P(MoveWindow, ATargetThatCannotTakeTheRowsIsSaidAndNothingMoves)
{
    // Makes 2024 a file that exists but has no firm row. 2019 needs no preparation, as the fixture
    // creates only 2018 and 2024.
    yearExec(2024, QStringLiteral("DELETE FROM ISL_Firma"));
    const struct {
        int year;
        const char *said;
    } cases[] = {{2019, "Hedef dosya bulunamadı: "}, {2024, "firma bilgileri bölümünde hata var!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        // Messages and window are new in each pass, so neither a text nor a dirty mark from the
        // first case can satisfy the second.
        qx::ScriptedMessages messages;
        FrmIslTasi w(1);
        ASSERT_TRUE(w.load()) << messages.lastText().toStdString();
        w.grid()->selectPositions({1});
        listChooses(c.year);
        messages.answer(qx::ResYes);
        w.menuClick(QStringLiteral("Popup_MUK"));
        EXPECT_TRUE(messages.lastText().contains(QString::fromUtf8(c.said))) << messages.lastText().toStdString();
        EXPECT_FALSE(w.Dirty());
        EXPECT_EQ(w.grid()->itemCount(), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISL_Gelir WHERE RowID = 301")), 1);
        // The log is checked as well as the book: a row deleted and then put back would leave the
        // count right but an entry here.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOG_Gelir")), 0);
    }
    // Only 2024 can be looked into afterwards, since 2019 has no file; G-1 must not have arrived
    // there either.
    qx::DbStatus st;
    const qx::DbConnectionPtr y2024 = qx::DbConnection::open(mukDir() + yearFileName(2024), mdlQuxorDB::puCn_ado(1)->engine(), &st);
    ASSERT_TRUE(y2024) << st.message.toStdString();
    EXPECT_EQ(ServiceDb::value(y2024, QStringLiteral("SELECT COUNT(*) FROM ISL_Gelir WHERE [Evrak No] = 'G-1'")).toInt(), 0);
}

}  // namespace

// TEST_P cases run only when their suite is instantiated, so the name here must be that of the
// fixture class.
QUXOR_ENGINE_SUITE(MoveWindow);
