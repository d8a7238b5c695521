// The selection list over a query: the picked row's value, or nothing.

#include "ui/dialogs/tests/DialogsTestSupport.h"
#include "testing/TempDirTest.h"
#include "ui/dialogs/FrmWQSelect.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/SkinSlices.h"
#include "ui/forms/tests/ChromeTestSkin.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Gives each test its own database file with a table of two rows, and pick() to run one selection
// over it.
class SelectTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base comes first, as path() on the next line names a file in the directory it
        // provides.
        TempDirTest::SetUp();
        db = std::make_unique<SqlGridConnection>(path(QStringLiteral("secim.wdb")));
        ASSERT_TRUE(db->isOpen());
        // execute() may well return 0 for a statement that changes no rows, so success is tested
        // as not negative. A fatal failure in SetUp keeps the test body from running.
        ASSERT_GE(db->execute(QStringLiteral("CREATE TABLE Cari (Kod TEXT(10), Unvan TEXT(50))")), 0);
        ASSERT_GE(db->execute(QStringLiteral("INSERT INTO Cari VALUES ('120.01', 'Ayşe & Oğlu')")), 0);
        ASSERT_GE(db->execute(QStringLiteral("INSERT INTO Cari VALUES ('120.02', 'İnci Ltd.')")), 0);
    }
    // Runs the dialog modally with one scripted step and returns the Kod value of the picked row,
    // or an invalid QVariant when nothing was picked.
    QVariant pick(const QString &sql, DialogScript::Step step)
    {
        FrmWQSelect frm;
        frm.setDBSql(sql);
        frm.setSelColKey(QStringLiteral("Kod"));
        // The dialog gets a plain pointer; the fixture keeps ownership, and its connection
        // outlives the local form.
        frm.setDBCn(db.get());
        DialogScript script;
        script.then(std::move(step));
        execDialog(&frm);
        return frm.SelValue();
    }
    std::unique_ptr<SqlGridConnection> db;
};

// Gives null when the dialog is of another class.
FrmWQSelect *sel(QDialog *d) { return qobject_cast<FrmWQSelect *>(d); }

TEST_F(SelectTest, ThePickedRowGivesItsColumnValue)
{
    const QString sql = QStringLiteral("SELECT Kod, Unvan FROM Cari ORDER BY Kod");
    EXPECT_EQ(pick(sql,
                   [](QDialog *d) {
                       FrmWQSelect *f = sel(d);
                       EXPECT_EQ(f->CtlForm1->caption(), QStringLiteral("Seçiminiz"));
                       EXPECT_TRUE(f->cmdOK->isEnabled());
                       // setRow counts from 1, so with the rows ordered by Kod, row 2 is 120.02.
                       f->gridEX->setRow(2);
                       QTest::mouseClick(f->cmdOK, Qt::LeftButton);
                   }),
              QVariant(QStringLiteral("120.02")));
    EXPECT_EQ(pick(sql,
                   [](QDialog *d) {
                       FrmWQSelect *f = sel(d);
                       QTableView *v = f->GridEX1->tableView();
                       // The Qt model counts from 0, unlike setRow: this is the first row and its
                       // second column, Unvan. The result is still 120.01, as the value comes from
                       // the key column and not from the clicked cell.
                       const QModelIndex ix = v->model()->index(0, 1);
                       // visualRect() is in viewport coordinates, so the clicks go to the viewport
                       // and not to the view.
                       QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
                       QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
                       QApplication::processEvents();
                   }),
              QVariant(QStringLiteral("120.01")));
    EXPECT_EQ(pick(sql,
                   [](QDialog *d) {
                       FrmWQSelect *f = sel(d);
                       f->gridEX->setRow(2);
                       QTest::keyClick(f->GridEX1->tableView(), Qt::Key_Return);
                       QApplication::processEvents();
                   }),
              QVariant(QStringLiteral("120.02")));
    // Closing and cancelling both leave the value invalid, which a caller can tell apart from a
    // picked but empty text.
    EXPECT_FALSE(pick(sql, [](QDialog *d) { emit sel(d)->CtlForm1->CloseClick(); }).isValid());
    EXPECT_FALSE(pick(sql, [](QDialog *d) { QTest::mouseClick(sel(d)->cmdCancel, Qt::LeftButton); }).isValid());
}

TEST_F(SelectTest, NoRowsOffersNothingToPick)
{
    // The condition matches neither row, so the query succeeds with an empty list. That is a
    // different case from the failed query below.
    const QString sql = QStringLiteral("SELECT Kod, Unvan FROM Cari WHERE Kod = 'yok'");
    EXPECT_FALSE(pick(sql,
                      [](QDialog *d) {
                          FrmWQSelect *f = sel(d);
                          EXPECT_FALSE(f->cmdOK->isEnabled());
                          // Enter picks a row elsewhere, but with no rows it must not close the
                          // dialog; Escape still does.
                          QTest::keyClick(f->GridEX1->tableView(), Qt::Key_Return);
                          QApplication::processEvents();
                          EXPECT_TRUE(f->isVisible());
                          QTest::keyClick(f->GridEX1->tableView(), Qt::Key_Escape);
                          QApplication::processEvents();
                          EXPECT_FALSE(f->isVisible());
                      })
                     .isValid());
}

TEST_F(SelectTest, AFailedQuerySaysWhy)
{
    FrmWQSelect frm;
    frm.setDBSql(QStringLiteral("SELECT Kod FROM Yok"));
    frm.setDBCn(db.get());
    // Loaded directly, without a show. The table does not exist, so the call returns false, the
    // reason is kept in loadError() and OK stays off.
    EXPECT_FALSE(frm.loadRows());
    EXPECT_FALSE(frm.loadError().isEmpty());
    EXPECT_FALSE(frm.cmdOK->isEnabled());
}

}  // namespace

namespace {

TEST_F(SelectTest, Screenshot)
{
    // The theme a module run loads, so the chrome draws its frame.
    MdlCtlForm::puPictureFormAta(chrometest::drawnSkin());
    // The theme is set before pick() builds its form and cleared after it returns. The picked
    // value is not used.
    MdlCtlForm::puMeasuresAta(SkinSlices::builtInMeasures());
    MdlCtlForm::puColorsAta(chrometest::colorText());
    pick(QStringLiteral("SELECT Kod, Unvan FROM Cari ORDER BY Kod"), [](QDialog *d) {
        d->resize(420, 260);
        d->activateWindow();
        QApplication::setActiveWindow(d);
        // The picture waits for the mask to go, for three seconds at most, so that the rows are
        // visible in it.
        EXPECT_TRUE(QTest::qWaitFor([d] { return !sel(d)->CtlForm1->maskVisible(); }, 3000));
        QApplication::processEvents();
        const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/select_list.png")));
    });
    MdlCtlForm::puPictureFormAta(nullptr);
    MdlCtlForm::puMeasuresAta(QString());
    MdlCtlForm::puColorsAta(QString());
}

}  // namespace
