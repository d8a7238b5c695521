/*
 * Checks the property pages in two layers: the row model, which parses, edits and writes back
 * delimited text, and the pages that put a grid and buttons over such a model. A page takes its
 * rows from a control with selectionChanged, edits them, and writes them back with applyChanges,
 * which refuses broken rows and leaves the control as it was. The model counts rows and cells from
 * one, while the grid counts from zero. Tests that expect a refusal from a page set up a
 * ScriptedMsgBox first, which answers the error box and records it.
 */
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/PrpCtlformPage.h"
#include "ui/forms/PrpCtlformRows.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace {

// Ten fields make a record, and each field, the last one too, ends with a comma. The fourth is the
// level: "Dosya" is at 0 and the three records after it are at 1. The round trip compares this
// text exactly, so its trailing comma matters.
const QString kMenu = QStringLiteral("Dosya,Dosya,,0,0,0,1,1,0,0,Kaydet,Kaydet,Ctrl+K,1,0,0,1,1,0,10,"
                                     "-,Ayrac,,1,0,0,1,1,0,0,Kapat,Kapat,Esc,1,0,0,1,1,0,0,");

TEST(PropertyPageRows, MenuTextRoundTripsAndLevelsAreChecked)
{
    PrpCtlformRows rows(PrpCtlformRows::Menu);
    // The leading blanks must be gone after the round trip, since the result is compared with the
    // text without them.
    rows.load(QStringLiteral("  ") + kMenu);
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.cell(2, 3), QStringLiteral("Ctrl+K"));
    QString out;
    ASSERT_TRUE(rows.apply(&out));
    EXPECT_EQ(out, kMenu);

    // The first row must be at level 0, and a row may lie at most one level below the row above
    // it. Coming back up is free: "0121" passes, "02" skips a level, and "1" has no parent. No
    // rows at all are valid.
    struct Case {
        const char *levels;  // one digit per row
        bool ok;
    } cases[] = {{"0", true}, {"01", true}, {"012", true}, {"0121", true}, {"02", false}, {"1", false}, {"", true}};
    for (const Case &c : cases) {
        PrpCtlformRows r(PrpCtlformRows::Menu);
        for (const char *p = c.levels; *p; ++p) {
            r.add();
            // Rows count from one, so rowCount() is the row just added.
            r.setCell(r.rowCount(), 4, QString(QLatin1Char(*p)));
        }
        QString t;
        EXPECT_EQ(r.apply(&t), c.ok) << c.levels;
    }
}

TEST(PropertyPageRows, ShortKeysDropBrokenRecordsAndRefuseTwins)
{
    PrpCtlformRows rows(PrpCtlformRows::Shortkey);
    // Records end with ® and fields are parted by ©. The second record has an empty fourth field
    // and is kept; the third has only three fields and is dropped.
    rows.load(QStringLiteral("2©F5©True©Yenile®3©F5©True©®1©A©True®"));
    ASSERT_EQ(rows.rowCount(), 2) << "a record of three fields is dropped";
    QString out;
    ASSERT_TRUE(rows.apply(&out)) << "mask 2 and 3 with F5 differ";
    EXPECT_EQ(out, QStringLiteral("2©F5©True©Yenile®3©F5©True©®"));
    // Mask and key together must be unique. Changing the mask of row 2 from 3 to 2 makes its pair
    // equal to that of row 1.
    rows.setCell(2, 1, QStringLiteral("2"));
    EXPECT_FALSE(rows.apply(&out)) << "two rows of mask 2 with F5";
}

TEST(PropertyPageRows, RowButtonsAndTheirStates)
{
    PrpCtlformRows rows(PrpCtlformRows::Menu);
    rows.load(kMenu);
    rows.setCurrent(3);
    // The new row takes the current place and pushes the separator from row 3 to row 4; the
    // selection stays on the new row.
    rows.insert();
    EXPECT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.current(), 3);
    EXPECT_EQ(rows.cell(3, 1), QStringLiteral("New Item"));
    EXPECT_EQ(rows.cell(4, 1), QStringLiteral("-"));
    // The selection moves along with the row, so the next button acts on the same item.
    rows.up();
    EXPECT_EQ(rows.current(), 2);
    EXPECT_EQ(rows.cell(2, 1), QStringLiteral("New Item"));
    rows.left();
    EXPECT_EQ(rows.cell(2, 4), QStringLiteral("0")) << "never below 0";
    rows.right();
    EXPECT_EQ(rows.cell(2, 4), QStringLiteral("1"));
    rows.setCurrent(1);
    EXPECT_FALSE(rows.upEnabled());
    EXPECT_TRUE(rows.downEnabled());
    // The row below moves up into the gap, and the current row number stays 1.
    rows.remove();
    EXPECT_EQ(rows.cell(1, 1), QStringLiteral("New Item"));
    EXPECT_EQ(rows.current(), 1);
    // This ends only because removing always leaves a valid current row while rows remain.
    while (rows.rowCount())
        rows.remove();
    EXPECT_FALSE(rows.insDelEnabled());
    EXPECT_FALSE(rows.upEnabled());
    EXPECT_FALSE(rows.downEnabled());
    // With this switch on, writing the caption also fills the key in cell 2: blanks become
    // underscores, while Turkish letters stay.
    rows.keyUpdate = true;
    rows.add();
    rows.setCell(1, 1, QStringLiteral("Yeni Fiş"));
    EXPECT_EQ(rows.cell(1, 2), QStringLiteral("Yeni_Fiş"));
}

TEST(PropertyPages, TheMenuPageWritesTheChromeOrRefuses)
{
    QDialog owner;
    auto *chrome = new CtlForm(&owner);
    chrome->setMenuText(kMenu);
    PrpCtlformMenu page;
    // Loading the rows must not count as an edit, so changed() is still false before the first
    // click.
    page.selectionChanged(chrome);
    ASSERT_EQ(page.grid()->rowCount(), 4);
    EXPECT_EQ(page.grid()->item(1, 0)->text(), QStringLiteral("  Kaydet")) << "the level as indent";
    EXPECT_FALSE(page.changed());
    QTest::mouseClick(page.button(QStringLiteral("CmdAdd")), Qt::LeftButton);
    EXPECT_TRUE(page.changed());
    // The new row starts at level 0 and three clicks take it to 3. The row above is at level 1, so
    // 2 is the deepest level allowed, and a single click to the left makes the rows valid.
    QTest::mouseClick(page.button(QStringLiteral("CmdRight")), Qt::LeftButton);
    QTest::mouseClick(page.button(QStringLiteral("CmdRight")), Qt::LeftButton);
    QTest::mouseClick(page.button(QStringLiteral("CmdRight")), Qt::LeftButton);
    MdlWQForm::ScriptedMsgBox box;
    EXPECT_FALSE(page.applyChanges()) << "level 3 after level 1";
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Error..."));
    EXPECT_EQ(chrome->MenuText(), kMenu) << "nothing written";
    QTest::mouseClick(page.button(QStringLiteral("CmdLeft")), Qt::LeftButton);
    ASSERT_TRUE(page.applyChanges());
    EXPECT_EQ(chrome->MenuText(), kMenu + QStringLiteral("New Item,,,2,0,0,1,1,0,0,"));
    EXPECT_FALSE(page.changed());
    // The check box acts on the control at once, without applyChanges.
    page.ChkHideItems()->setChecked(true);
    EXPECT_TRUE(chrome->MenuHideItems());
    QTest::keyClick(page.grid(), Qt::Key_Delete);
    EXPECT_EQ(page.rows().rowCount(), 4) << "the grid's delete key deletes through the page";
}

}  // namespace

#include "ui/forms/CtlTPanel.h"
#include "ui/forms/PrpTPanel.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace {

TEST(TaskPanelPages, ItemsRoundTripAndTheChecks)
{
    CtlTPanel panel;
    // Unlike the short key text, the last record here has no ® behind it, and the round trip must
    // not add one. The third field is the kind: 1 for a group, 0 for an item.
    const QString F = QStringLiteral("©"), R = QStringLiteral("®");
    const QString text = QStringLiteral("Fişler") + F + QStringLiteral("Fisler") + F + QStringLiteral("1") + F + F + QStringLiteral("0") + R +
                         QStringLiteral("Yeni Fiş") + F + QStringLiteral("Yeni_Fis") + F + QStringLiteral("0") + F +
                         QStringLiteral("Ctrl+N") + F + QStringLiteral("12");
    panel.setItemText(text);
    PrpTPanel1 page;
    page.selectionChanged(&panel);
    ASSERT_EQ(page.rows().rowCount(), 2);
    EXPECT_EQ(page.grid()->item(1, 0)->text(), QStringLiteral("  Yeni Fiş")) << "items shown indented";
    ASSERT_TRUE(page.applyChanges());
    EXPECT_EQ(panel.itemText(), text);

    // Up on the first row and down on the last change nothing.
    page.rows().setCurrent(1);
    page.rows().up();
    page.rows().setCurrent(2);
    page.rows().down();
    EXPECT_EQ(page.rows().cell(1, 2), QStringLiteral("Fisler"));

    // A new row repeats the caption and kind of the row above; deleting and adding shows no old row.
    QTest::mouseClick(page.button(QStringLiteral("CmdRowAdd")), Qt::LeftButton);
    EXPECT_EQ(page.rows().cell(3, 1), QStringLiteral("Yeni Fiş"));
    EXPECT_EQ(page.rows().cell(3, 3), QStringLiteral("0"));
    EXPECT_TRUE(page.rows().cell(3, 2).isEmpty());
    // Keys are compared with regard to case: "yeni_fis" may stand beside "Yeni_Fis", but the same
    // spelling twice is refused.
    page.rows().setCell(3, 2, QStringLiteral("yeni_fis"));
    EXPECT_TRUE(page.applyChanges()) << "keys differing in letter case are accepted";
    page.rows().setCell(3, 2, QStringLiteral("Yeni_Fis"));
    MdlWQForm::ScriptedMsgBox box;
    EXPECT_FALSE(page.applyChanges()) << "a repeated key";
    EXPECT_EQ(box.calls().value(0).content, QStringLiteral("Error !.."));
    EXPECT_EQ(box.calls().value(0).icons, 16);
    page.rows().setCurrent(1);
    QTest::mouseClick(page.button(QStringLiteral("CmdRowDel")), Qt::LeftButton);
    EXPECT_FALSE(page.applyChanges()) << "the first row is no group";
    page.ChkKeyUpdate()->setChecked(true);
    page.rows().setCell(1, 1, QStringLiteral("Hesap Planı"));
    EXPECT_EQ(page.rows().cell(1, 2), QStringLiteral("Hesap_Planı"));
    page.rows().setCell(1, 4, QStringLiteral("ipucu"));
    EXPECT_EQ(page.rows().cell(1, 2), QStringLiteral("Hesap_Planı")) << "other cells leave the key";
    // An empty list has no first row to check, so it is applied and clears the control's text.
    while (page.rows().rowCount())
        QTest::mouseClick(page.button(QStringLiteral("CmdRowDel")), Qt::LeftButton);
    ASSERT_TRUE(page.applyChanges());
    EXPECT_TRUE(panel.itemText().isEmpty());
}

TEST(TaskPanelPages, OtherPageWritesTheLookAndRefusesLetters)
{
    CtlTPanel panel;
    PrpTPanel2 page;
    page.selectionChanged(&panel);
    page.number(6)->setFocus();
    page.number(6)->clear();
    // Real key events are needed here, because setText would get the letter past the validator.
    QTest::keyClicks(page.number(6), QStringLiteral("1a2"));
    EXPECT_EQ(page.number(6)->text(), QStringLiteral("12"));
    // The index in the list is itself the value written: entry 13 becomes visual theme 13.
    page.list(5)->setCurrentIndex(13);
    page.applyChanges();
    EXPECT_EQ(panel.marginL(), 12);
    EXPECT_EQ(panel.visualTheme(), 13);
    EXPECT_TRUE(panel.changedProperties().contains(QStringLiteral("MarginL")));
}

}  // namespace
