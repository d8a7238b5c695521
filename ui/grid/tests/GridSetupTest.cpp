/*
 * Checks how clsGridEX sets up a GridControl, how GridColors and GridFormat compute colours and
 * display texts, and how a grid follows its window. The setup tests first put their input on the
 * grid itself (tool tip, column tags, design colours, the grid's tag), then call init, and read
 * the results back from the grid or from the clsGridEX object. That order matters because init
 * consumes what is already there. Column defaults and named styles come from later steps,
 * defaultInit and addFormats, though init can apply the defaults itself when its last argument is
 * true. The window tests show real dialogs and wait on the event loop, so they need a running Qt
 * application.
 */
#include "ui/grid/tests/GridTestSupport.h"
#include "ui/grid/GridFormat.h"
#include "ui/forms/CtlForm.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace gridtest;

namespace {
// Both sections hold a BackColor, 111 and 16777215, so reading the wrong one shows up in the
// result. There is no entry for BackColorRowGroup, BackColorGBBox or BackColorBkg, which the
// missing-key checks rely on. Values are decimal with red in the low byte: 255 is pure red, 65280
// pure green.
const QString kTheme = QStringLiteral(
    "\"Form\"\r\n BackColor = 111\r\n"
    "\"GridEX\"\r\n BackColor = 16777215\r\n ForeColor = 4210752\r\n BackColorHeader = 14737632\r\n"
    " RowColorOdd = 16119285\r\n RowColorEven = 16777215\r\n GridLinesColor = 12632256\r\n"
    " BackColorRowSelect = 13421772\r\n ForeColorRowSelect = 255\r\n BackColorAlt = 65280\r\n");
}

// Each test gets a fresh pair. The grid is declared first, so it is destroyed last and outlives
// the gx that was attached to it.
struct GridSetupTest : public ::testing::Test {
    GridControl grid;
    clsGridEX gx;
};

TEST_F(GridSetupTest, LayoutVersionComesFromTheToolTipWhichIsCleared)
{
    // Text that is not a number counts as version 0, and surrounding blanks are ignored. The same
    // gx is initialised for each row, so a version left over from the row before would fail the
    // "abc" case, which follows 3.
    const struct { const char *tip; int version; } cases[] = {{"3", 3}, {"abc", 0}, {"", 0}, {" 12 ", 12}};
    for (const auto &c : cases) {
        grid.setToolTipText(QString::fromUtf8(c.tip));
        gx.init(&grid);
        EXPECT_EQ(gx.layoutVersion(), c.version) << c.tip;
        EXPECT_TRUE(grid.toolTipText().isEmpty());
    }
}

TEST_F(GridSetupTest, DefaultInitPadsTagsAndSetsColumnDefaults)
{
    GridColumn *a = addCol(grid, QStringLiteral("a"), QStringLiteral("a"));
    a->setTag(QStringLiteral("1"));
    GridColumn *b = addCol(grid, QStringLiteral("b"), QStringLiteral("b"), 2, 0, 1);
    b->setTag(QStringLiteral("1234567890123"));
    GridColumn *d = addCol(grid, QStringLiteral("d"), QStringLiteral("d"), 3, 2, 4);
    GridColumn *chk = addCol(grid, QStringLiteral("chk"), QStringLiteral("chk"), 2, 0, 2);
    chk->setColumnType(3);
    GridColumn *g = addCol(grid, QStringLiteral("g"), QStringLiteral("g"));
    // Two middle dots ask for an empty group caption; a column that sets nothing, like a, gets
    // "(Yok)" instead.
    g->setGroupEmptyStringCaption(QStringLiteral("··"));
    gx.init(&grid, nullptr, nullptr, QString(), true);

    // Short tags are filled with zeros on the right up to 12 characters. The 13-character tag of b
    // is already longer and must not be cut.
    EXPECT_EQ(a->tag(), QStringLiteral("100000000000"));
    EXPECT_EQ(b->tag(), QStringLiteral("1234567890123"));
    EXPECT_EQ(b->textAlignment(), 2);     // numeric text box: right
    EXPECT_EQ(d->textAlignment(), 0);     // calendar: left, 10 characters
    EXPECT_EQ(d->maxLength(), 10);
    EXPECT_EQ(chk->defaultValue(), QVariant(false));
    EXPECT_EQ(a->groupEmptyStringCaption(), QStringLiteral("(Yok)"));
    EXPECT_TRUE(g->groupEmptyStringCaption().isEmpty());
    EXPECT_EQ(a->headerAlignment(), 1);
    EXPECT_EQ(grid.newRowPos(), 0);
    EXPECT_EQ(grid.recordNavigatorString(), QStringLiteral("KAYIT:|-"));
    EXPECT_EQ(grid.groupByBoxPrompt(), QStringLiteral("Gruplamak istediğiniz alanı sürükleyin..."));
    EXPECT_EQ(grid.printerProperties().fontName, QStringLiteral("Lucida Console"));
    // The tag was one character long, so the flag read here exists only thanks to the padding.
    EXPECT_EQ(gx.tagFlag(QStringLiteral("a"), 10), QStringLiteral("0"));
}

TEST_F(GridSetupTest, DefaultInitStateThreeKeepsLinesRowsBorderAndPrintFonts)
{
    addCol(grid, QStringLiteral("a"), QStringLiteral("a"));
    grid.setGridLines(0);
    grid.setBorderStyle(0);
    grid.setEmptyRows(false);
    gx.init(&grid);
    // State 3 leaves lines, rows, border and print font as they were. The later call with 0 on the
    // same grid overwrites the first three, which shows that the values were kept by the state and
    // not by init.
    gx.defaultInit(3);
    EXPECT_EQ(grid.gridLines(), 0);
    EXPECT_EQ(grid.borderStyle(), 0);
    EXPECT_FALSE(grid.emptyRows());
    EXPECT_EQ(grid.printerProperties().fontName, QStringLiteral("Arial"));
    gx.defaultInit(0);
    EXPECT_EQ(grid.gridLines(), 1);
    EXPECT_EQ(grid.gridLineStyle(), 2);
    EXPECT_TRUE(grid.emptyRows());
    EXPECT_EQ(grid.borderStyle(), 2);
}

TEST_F(GridSetupTest, CardViewGetsOneHiddenCaptionColumnOnly)
{
    addCol(grid, QStringLiteral("a"), QStringLiteral("a"));
    grid.setView(1);
    gx.init(&grid, nullptr, nullptr, QString(), true);
    // The init above has already run the defaults once, so this second run has to recognise the
    // existing caption column instead of adding another.
    gx.defaultInit(0);
    int n = 0;
    // Column positions start at 1, so the last valid index is count() itself.
    for (int i = 1; i <= grid.columns().count(); ++i)
        if (grid.columns().item(i)->key() == QStringLiteral("·cardcaption·")) {
            ++n;
            EXPECT_FALSE(grid.columns().item(i)->visible());
        }
    EXPECT_EQ(n, 1);
}

TEST_F(GridSetupTest, ColoursComeFromTheThemeSectionAndTheTagMayRenameTheGroupKey)
{
    addCol(grid, QStringLiteral("a"), QStringLiteral("a"));
    grid.formatStyles().add(QStringLiteral("SelectedRow"));
    // The part in braces redirects a colour to another theme key: the group row colour is looked
    // up as BackColorAlt and becomes 65280. The text around the braces is ignored.
    grid.setTag(QStringLiteral("x{BackColorRowGroup=BackColorAlt}y"));
    gx.init(&grid, nullptr, nullptr, kTheme);
    EXPECT_EQ(grid.color(GridControl::BackColor), 16777215);    // the GridEX section, not Form's
    EXPECT_EQ(grid.color(GridControl::ForeColor), 4210752);
    EXPECT_EQ(grid.color(GridControl::RowColorOdd), 16119285);
    EXPECT_EQ(grid.color(GridControl::BackColorRowGroup), 65280);
    // Unlike the group row and group box colours below, a background colour missing from the theme
    // ends up as 0.
    EXPECT_EQ(grid.color(GridControl::BackColorBkg), 0);        // missing key
    EXPECT_EQ(grid.formatStyles().item(QStringLiteral("SelectedRow"))->foreColor, 255);
    // A theme without a group-row or group-box colour leaves the grid's own, not black bands.
    GridControl plain;
    clsGridEX gp;
    const long long own = plain.color(GridControl::BackColorRowGroup), box = plain.color(GridControl::BackColorGBBox);
    gp.init(&plain, nullptr, nullptr, kTheme);
    EXPECT_EQ(plain.color(GridControl::BackColorRowGroup), own);
    EXPECT_EQ(plain.color(GridControl::BackColorGBBox), box);
    // If the grid's own colours were 0, keeping them and overwriting them with 0 would look the
    // same, so the two comparisons above would prove nothing.
    EXPECT_NE(own, 0);
    EXPECT_NE(box, 0);
}

TEST_F(GridSetupTest, EmptyColourTextKeepsDesignColoursAndStylesStillComeFromThem)
{
    addCol(grid, QStringLiteral("a"), QStringLiteral("a"));
    grid.setColor(GridControl::BackColor, 0x808080);
    grid.setColor(GridControl::ForeColor, 0x101010);
    gx.init(&grid);
    EXPECT_EQ(grid.color(GridControl::BackColor), 0x808080);
    ASSERT_EQ(gx.addFormats(), 0);
    const QStringList names = {"CardHeader", "ActiveCellStyle_Card", "ActiveCellStyle_Table", "ActiveColumnStyle",
                               "ActiveColumnStyleRequired", "CardSep", "CardDisable", "CellDisable",
                               "CardRequired", "Table_CellDisable"};
    for (const QString &n : names)
        EXPECT_TRUE(grid.formatStyles().exists(n)) << n.toStdString();
    const GridFormatStyles &st = grid.formatStyles();
    EXPECT_EQ(st.item(QStringLiteral("CardHeader"))->backColor, 0x717171);         // -15 on each channel
    EXPECT_EQ(st.item(QStringLiteral("CardHeader"))->textAlignment, 2);
    // This background is a fixed colour, unrelated to the grey set on the grid; only the text
    // colour is taken from the grid.
    EXPECT_EQ(st.item(QStringLiteral("ActiveCellStyle_Card"))->backColor, 15924977);
    EXPECT_EQ(st.item(QStringLiteral("ActiveCellStyle_Card"))->foreColor, 0x101010);
    EXPECT_DOUBLE_EQ(st.item(QStringLiteral("ActiveCellStyle_Table"))->fontSize, grid.fontSize() + 1);
    EXPECT_EQ(st.item(QStringLiteral("ActiveColumnStyleRequired"))->fontBold, 1);
    // The shifts are per channel: 0x80 is 128, and 128 - 5 = 123 = 0x7B. For the text colour
    // below, 0x10 is 16, and 16 + 75 = 91 = 0x5B.
    EXPECT_EQ(st.item(QStringLiteral("CellDisable"))->backColor, 0x7B7B7B);        // -5
    EXPECT_EQ(st.item(QStringLiteral("Table_CellDisable"))->foreColor, 0x5B5B5B);  // +75
    EXPECT_EQ(st.item(QStringLiteral("CardHeader"))->fontCharset, 162);
    // Running again replaces, never duplicates.
    const int count = st.count();
    gx.addFormats();
    EXPECT_EQ(grid.formatStyles().count(), count);
}

TEST(GridColors, AdjustKeepsChannelsInRangeAndSystemColours)
{
    // Red is already 255 and stays there, while green and blue rise from 0 to 0x0A; nothing
    // carries over into the neighbouring channel.
    EXPECT_EQ(GridColors::adjustRGB(0x0000FF, 10), 0x0A0AFF);
    EXPECT_EQ(GridColors::adjustRGB(0x050505, -10), 0);
    // A value with the high bit set names a system colour, not channels, so it has to come back
    // unchanged.
    EXPECT_EQ(GridColors::adjustRGB(0x8000000FLL, 20), 0x8000000FLL);
    EXPECT_EQ(GridColors::toQColor(15924977), QColor(241, 254, 242));
}

TEST_F(GridSetupTest, SpecialPropertiesAndMaxDate)
{
    gx.init(&grid);
    EXPECT_FALSE(gx.pupSpecialProp(QStringLiteral("x")).isValid());
    gx.setPupSpecialProp(QStringLiteral("x"), 1);
    gx.setPupSpecialProp(QStringLiteral("x"), 2);
    EXPECT_EQ(gx.pupSpecialProp(QStringLiteral("x")), QVariant(2));
    EXPECT_FALSE(gx.pupSpecialProp(QStringLiteral("X")).isValid());  // keys are case-sensitive
    EXPECT_TRUE(gx.puSpecialPropRemove(QStringLiteral("x")));
    EXPECT_FALSE(gx.puSpecialPropRemove(QStringLiteral("x")));
    gx.setMaxDate(QDate(2024, 12, 31));
    // Dates are kept as day numbers counted from 30 December 1899, which makes 31 December 2024
    // day 45657. Text that is no date leaves the previous value, and a plain number is taken as
    // the day number itself.
    EXPECT_EQ(gx.maxDate(), 45657);
    gx.setMaxDate(QStringLiteral("yarın"));
    EXPECT_EQ(gx.maxDate(), 45657);
    gx.setMaxDate(45000);
    EXPECT_EQ(gx.maxDate(), 45000);
}

TEST(GridFormat, DisplayTexts)
{
    // Output uses a dot for thousands and a comma for decimals. Semicolons split a format into
    // positive, negative and zero parts, and the negative part brings its own brackets, so no
    // minus sign is added. 2.675 is stored slightly below its written value, yet must round up to
    // 2,68. Masks of zeros and blanks spread the digits over the groups, for text as well as
    // numbers. Text that is not a number passes through unchanged, and a null value gives an empty
    // string.
    const struct { const char *format; bool date; QVariant value; const char *want; } cases[] = {
        {"#,##0.00", false, 1234567.891, "1.234.567,89"},
        {"Standard", false, -12.5, "-12,50"},
        {"#,##0.00;(#,##0.00); ", false, -12.5, "(12,50)"},
        {"#,##0.00;(#,##0.00); ", false, 0.0, " "},
        {"#,##0", false, 2.675e3, "2.675"},
        {"0.00", false, 2.675, "2,68"},
        {"000 000 0000", false, QVariant(QStringLiteral("1234567890")), "123 456 7890"},
        {"0000 0000 000", false, 12345678901.0, "1234 5678 901"},
        {"", true, 45657.0, "31.12.2024"},
        {"dd.mm.yyyy", false, QDate(2024, 2, 9), "09.02.2024"},
        {"", false, QVariant(QStringLiteral("metin")), "metin"},
        {"#,##0.00", false, QVariant(QStringLiteral("abc")), "abc"},
        {"#,##0.00", false, QVariant(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GridFormat(QString::fromUtf8(c.format), c.date).text(c.value), QString::fromUtf8(c.want))
            << c.format << " " << c.value.toString().toStdString();
}

// fitForm: the grid leaves its layout and follows the window (or the chrome's
// client frame) 45 twips inside as the window is resized; off, it stays put.
TEST(GridFitForm, TheGridFollowsItsWindowsClientAreaWhileOn)
{
    QDialog win;
    auto *lay = new QVBoxLayout(&win);
    auto *g = new GridControl(&win);
    // The grid starts inside a layout, which would keep setting its geometry on each resize if
    // setFitForm did not take it out.
    lay->addWidget(g);
    clsGridEX gx;
    gx.init(g);
    gx.setFitForm(true);
    EXPECT_TRUE(gx.fitForm());
    const auto text = [](QRect r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString(); };
    // The new geometry may arrive only after events are processed, so the check polls for up to
    // two seconds. At 96 dpi 45 twips are 3 pixels, taken off on both sides: 500 x 220 leaves 494
    // x 214.
    const auto settles = [&](QSize size, QRect want) {
        win.resize(size);
        return QTest::qWaitFor([&] { return g->geometry() == want; }, 2000);
    };
    win.resize(400, 300);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->geometry() == QRect(3, 3, 394, 294); }, 2000)) << text(g->geometry());
    EXPECT_TRUE(settles({500, 220}, QRect(3, 3, 494, 214))) << text(g->geometry());
    const QRect kept = g->geometry();
    gx.setFitForm(false);
    win.resize(600, 400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return win.size() == QSize(600, 400); }, 2000));
    EXPECT_EQ(g->geometry(), kept);
}

// Under a chrome the grid takes its client frame, not the whole window.
TEST(GridFitForm, UnderAChromeTheGridTakesItsClientFrame)
{
    QDialog win;
    auto *chrome = new CtlForm(&win);
    chrome->setSBarVisible(true);
    auto *g = new GridControl(&win);
    clsGridEX gx;
    gx.init(g);
    gx.setFormChrome(chrome);
    gx.setFitForm(true);
    win.resize(420, 300);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    // Read after the window is exposed, and from the chrome itself, so the expected rectangle
    // follows whatever space its parts take up.
    const QRect frame(chrome->FrameLeft() + 3, chrome->FrameTop() + 3, chrome->FrameWidth() - 6, chrome->FrameHeight() - 6);
    // 414 x 294 is what the grid would get from the whole 420 x 300 window. The two must differ,
    // or the last check would also pass with the chrome ignored.
    EXPECT_NE(frame, QRect(3, 3, 414, 294)) << "the status bar takes its part";
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->geometry() == frame; }, 2000));
}
