// The declaration definitions editor on a small fixture: the kind's tables,
// the column rules of the chosen table, a typed expression stored with the
// comma rule, and an expression whose accounts the chart lacks refused with
// a warning that names the row and the column.
#include "MuhFixture.h"

#include "muh/FrmMuhBynTanim.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

namespace {

// Fixture with four ledger accounts and three definition rows, one each for tables 1, 5 and 3, so
// a chosen table shows either one row or none. The tests use cn_ both to open the window and to
// read back what it stored.
class DeclarationDefinitionsWindow : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        MuhRun::setRights(31, 1);
        ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mukDir()));
        ASSERT_TRUE(mdlQuxorDB::puMukDosSet(yearFileName(2024)));
        mdlQuxorDB::puYilSet(2024);
        cn_ = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(cn_);
        // 391 is the one account entered with 0 in the detail column, the others get -1. That lets
        // a test type an expression over a group account as well as over detail accounts.
        for (const auto &[code, detail] : {std::pair{"600", true}, std::pair{"601", true}, std::pair{"391", false},
                                           std::pair{"391.01", true}})
            ASSERT_TRUE(ServiceDb::exec(cn_, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) "
                                                            "VALUES ( ?, ?, ? )"),
                                        {QString::fromUtf8(code), QString::fromUtf8(code), detail ? -1 : 0}));
        // The table number decides where a row shows: row 2 appears under table 5 and nowhere
        // else. All three rows start with '600' as Matrah and '391' as Vergi, so a later
        // difference comes from the window.
        const struct
        {
            int id, table, code;
            const char *text;
        } rows[] = {{1, 1, 1, "Teslim ve hizmetler"}, {2, 5, 38, "Devreden Kdv"}, {3, 3, 22, "Diğer işlemler"}};
        // Emptied first, so the fixed RowIds cannot collide with rows already there and the row
        // counts in the tests are exact.
        ASSERT_TRUE(ServiceDb::exec(cn_, QStringLiteral("DELETE FROM Byn_Kdv_Tanim")));
        for (const auto &r : rows)
            ASSERT_TRUE(ServiceDb::exec(cn_, QStringLiteral("INSERT INTO Byn_Kdv_Tanim ( RowId, [Tablo No], [Sırala], Kod, [Açıklama], "
                                                            "[HKod Matrah], [HKod Vergi] ) VALUES ( ?, ?, 1, ?, ?, '600', '391' )"),
                                        {r.id, r.table, r.code, QString::fromUtf8(r.text)}));
    }
    void TearDown() override
    {
        // The connection reference is dropped before the base class tears down, so this fixture no
        // longer holds it by then.
        cn_.reset();
        MuhFixture::TearDown();
    }

    // A failed ASSERT here leaves this helper but not its caller, so the test goes on and can
    // report further failures.
    static void typeInto(FrmMuhBynTanim &w, int pos, const QString &key, const QString &text)
    {
        ASSERT_TRUE(gridtest::typeInto(*w.grid(), pos, key, text)) << "no editor on " << key.toStdString();
    }
    // The column name is put into the SQL text because an identifier cannot be bound as a
    // parameter; the row id is bound.
    QString stored(int id, const char *col)
    {
        return ServiceDb::value(cn_, QStringLiteral("SELECT [%1] FROM Byn_Kdv_Tanim WHERE RowId = ?").arg(QString::fromUtf8(col)),
                                {id})
            .toString();
    }

    qx::DbConnectionPtr cn_;
};

// The whole visit to the window is scripted beforehand and runs while ac() has the dialog open.
// The stored values are read from the database once ac() has returned.
TEST_F(DeclarationDefinitionsWindow, Kdv1TablesRulesCommaRuleAndUnreadableExpressions)
{
    DialogScript script;
    // Proves that the script ran. Without it, a dialog that never opened would skip the
    // expectations inside the lambda unnoticed.
    bool shown = false;
    script.then([&](QDialog *d) {
        auto *w = qobject_cast<FrmMuhBynTanim *>(d);
        ASSERT_TRUE(w);
        shown = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kdv1 Beyan Tanımları"));
        ASSERT_EQ(w->tableList()->count(), 12);
        EXPECT_EQ(w->currentTable(), 1);
        // Of the three rows, just RowId 1 belongs to table 1.
        ASSERT_EQ(w->gridEX()->rowCount(), 1);
        EXPECT_FALSE(w->gridEX()->colVisible(QStringLiteral("HKod Vergi")));
        EXPECT_TRUE(w->gridEX()->colSelectable(QStringLiteral("HKod Matrah")));
        {
            // "600,601" is stored as "600.601", which the chart does not have.
            MdlWQForm::ScriptedMsgBox box;
            // The comma becomes a dot, so two existing accounts turn into the single unknown
            // account 600.601 and the entry is refused.
            typeInto(*w, 1, QStringLiteral("HKod Matrah"), QStringLiteral("600,601"));
            // Asserted before first() is called, which needs a non-empty list.
            ASSERT_EQ(box.count(), 1);
            const QString text = box.calls().first().content;
            // The row is named by its description and the column as 'Matrah', without the HKod
            // prefix of its key.
            EXPECT_TRUE(text.contains(QStringLiteral("'Teslim ve hizmetler'"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("'Matrah'"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("600.601"))) << text.toStdString();
        }
        // Ends the edit left from the refused entry, so the next text is typed into the same cell
        // afresh.
        EXPECT_TRUE(w->grid()->endCellEdit(false));
        // All three accounts are in the chart, so this is accepted, including the group account
        // 391.
        typeInto(*w, 1, QStringLiteral("HKod Matrah"), QStringLiteral("600+601-391"));
        // Table 5 is shown but takes no input.
        QListWidget *list = w->tableList();
        // List items count from zero and tables from one: item 4 is table 5, item 2 further down
        // is table 3. Item rectangles are in viewport coordinates, hence the click on the
        // viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
        QApplication::processEvents();
        EXPECT_EQ(w->currentTable(), 5);
        ASSERT_EQ(w->gridEX()->rowCount(), 1);
        EXPECT_TRUE(w->gridEX()->colVisible(QStringLiteral("HKod Vergi")));
        // Being visible and being selectable are separate rules: here the tax column shows but the
        // cursor cannot enter it.
        EXPECT_FALSE(w->gridEX()->colSelectable(QStringLiteral("HKod Vergi")));
        EXPECT_FALSE(w->gridEX()->colSelectable(QStringLiteral("Özel Kod 1")));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QApplication::processEvents();
        EXPECT_TRUE(w->gridEX()->colSelectable(QStringLiteral("HKod Vergi")));  // table 3, line 22
        saveScreenshot(w, QStringLiteral("beyan_tanim.png"));
        // Closes the dialog, without which ac() would not return.
        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
    });
    EXPECT_TRUE(MuhBynTanim::ac(nullptr, 0, 0, cn_));
    EXPECT_TRUE(shown);
    // The expression reached the database although the window was left with Escape, and nothing of
    // the refused 600.601 remains.
    EXPECT_EQ(stored(1, "HKod Matrah"), QStringLiteral("600+601-391"));
    // Looking at table 5 must leave its row as it was.
    EXPECT_EQ(stored(2, "HKod Vergi"), QStringLiteral("391"));
}

TEST_F(DeclarationDefinitionsWindow, KindsWithoutTableListAndCaptionsOfVariants)
{
    const struct
    {
        int kind, variant;
        const char *caption;
        bool list;
    } cases[] = {{1, 0, "Stopaj Beyan Tanımları", true},
                 {2, 1, "Kurum Geçici Vergi Beyan Tanımları", true},
                 {3, 0, "Gelir Vergisi Beyanı Tanımları", true},
                 {4, 0, "Kdv2 Beyan Tanımları", false},
                 {5, 0, "Kdv4 Beyan Tanımları", false}};
    // A new window for each case, so no state carries over. Kind, variant and connection are set
    // before load(), and the caption is checked after it.
    for (const auto &c : cases) {
        FrmMuhBynTanim w;
        w.setBeyanTip(c.kind);
        w.setGeciciTip(c.variant);
        w.setCNTnm(cn_);
        ASSERT_TRUE(w.load()) << c.kind;
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        // A child widget reports isVisible() as false while its window is hidden, so the window
        // has to be shown before the list is checked.
        w.show();
        EXPECT_EQ(w.tableList()->isVisible(), c.list) << c.kind;
    }
}

}  // namespace
