// The data table's design page: loading, row and column actions, copy and
// paste with their count checks, and writing the table back.

#include "ui/dialogs/tests/DialogsTestSupport.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "ui/dialogs/PrpData.h"
#include "ui/forms/CtlData.h"

#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QString prpTable(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.join(QStringLiteral("©"));
    return out.join(QStringLiteral("®"));
}

class DataPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.setValues(prpTable({{"k1", "a", "x"}, {"k2", "b", "y"}, {"k3", "c", "z"}, {"k4", "d", "w"}}));
        page.resize(600, 300);
        page.show();
        page.SelectionChanged({&data});
    }
    void at(int row, int col)
    {
        page.gridEX->setRow(row);
        page.gridEX->setCol(col);
    }
    void click(const char *name) { QTest::mouseClick(page.button(QLatin1String(name)), Qt::LeftButton); }
    CtlData data;
    PrpData page;
};

TEST_F(DataPageTest, LoadsTheTableInNamedColumns)
{
    EXPECT_EQ(page.rowCount(), 4);
    EXPECT_EQ(page.colCount(), 3);
    EXPECT_EQ(page.GridEX1->columns().item(2)->key(), QStringLiteral("COL_002"));
    EXPECT_EQ(page.cell(3, 2), QStringLiteral("c"));
    EXPECT_FALSE(page.changed());
}

TEST_F(DataPageTest, RowAndColumnActionsRewriteTheTable)
{
    at(2, 1);
    click("CmdRowDown");
    EXPECT_EQ(page.cell(3, 1), QStringLiteral("k2"));
    EXPECT_EQ(page.gridEX->row(), 3);  // the cursor follows
    click("CmdRowIns");
    EXPECT_EQ(page.rowCount(), 5);
    EXPECT_EQ(page.cell(3, 1), QString());
    click("CmdRowDel");
    EXPECT_EQ(page.rowCount(), 4);
    at(1, 3);
    EXPECT_FALSE(page.button(QStringLiteral("CmdRight"))->isEnabled());
    click("CmdLeft");
    EXPECT_EQ(page.cell(1, 2), QStringLiteral("x"));
    EXPECT_EQ(page.cell(1, 3), QStringLiteral("a"));
    click("CmdColIns");
    EXPECT_EQ(page.colCount(), 4);
    EXPECT_EQ(page.cell(1, 2), QString());
    click("CmdColDel");
    click("CmdColAdd");
    EXPECT_EQ(page.colCount(), 4);
    page.ApplyChanges();
    EXPECT_EQ(data.Values(), prpTable({{"k1", "x", "a", ""}, {"k3", "z", "c", ""}, {"k2", "y", "b", ""},
                                       {"k4", "w", "d", ""}}));
    EXPECT_TRUE(page.changedProperties().contains(QStringLiteral("Values")));
}

TEST_F(DataPageTest, CopyAndPasteCheckTheirCounts)
{
    qx::ScriptedDialogs desk;
    qx::ScriptedMessages messages;
    data.setValues(prpTable({{"", "a", "b"}, {"k2", "c", "d"}}));
    page.SelectionChanged({&data});
    at(1, 1);
    click("CmdRowCopy");
    ASSERT_EQ(desk.clipboard.size(), 1);
    EXPECT_EQ(desk.clipboard[0], QStringLiteral("\ta\tb"));
    at(2, 1);
    page.CmdRowPaste(desk.clipboard[0]);  // an empty first cell survives the round trip
    EXPECT_EQ(page.cell(2, 1), QString());
    EXPECT_EQ(page.cell(2, 3), QStringLiteral("b"));
    page.CmdRowPaste(QStringLiteral("1\t2"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Column Count Error!"));
    EXPECT_EQ(page.cell(2, 2), QStringLiteral("a"));
    page.CmdColPaste(QStringLiteral("p\r\nq\r\nr\r\n"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Row Count Error!"));
    page.CmdColPaste(QStringLiteral("p\nq\n"));
    EXPECT_EQ(page.cell(1, 1), QStringLiteral("p"));
    EXPECT_EQ(page.cell(2, 1), QStringLiteral("q"));
    click("cmdXlsData");
    EXPECT_EQ(desk.clipboard.last(), QStringLiteral("\"p\"\t\"a\"\t\"b\"\r\n\"q\"\t\"a\"\t\"b\""));
}

}  // namespace
