/*
 * Checks the helpers that fill a grid column's drop-down, look up an entry, mark the default one
 * and set up whole columns. The tests share no state: each builds its own grid with the columns
 * Yil, Ay and Oran and a wrapper bound to it. A helper is called on the wrapper or on the grid,
 * and the outcome is read back from the grid's columns, so a call through the wrapper has to reach
 * the same grid.
 */
#include "ui/services/MdlQuxorGenel_GridColumns.h"

#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace MdlQuxorGenel;

namespace {

// The window owns the grid as its Qt parent. Members are destroyed in reverse order, so the
// wrapper goes before the window deletes the grid it was bound to.
struct GridFixture {
    QWidget win;
    GridControl *grid = new GridControl(&win);
    clsGridEX wrapper;
    GridFixture()
    {
        for (const char *k : {"Yil", "Ay", "Oran"})
            grid->columns().add(QString::fromUtf8(k));
        wrapper.init(grid);
    }
};

TEST(GridColumns, YearAndMonthDropDownsOnTheGridOrItsWrapper)
{
    GridFixture f;
    // Start 2022 and count 3 give 2022, 2023 and 2024, so the last entry is item 2.
    vListRead_year(&f.wrapper, "Yil", 2022, 3);
    const GridColumn *y = f.grid->columns().item("Yil");
    ASSERT_EQ(y->valueList().count(), 3);
    EXPECT_EQ(y->valueList().item(0).value.toInt(), 2022);
    EXPECT_EQ(y->valueList().item(2).text, "2024");
    EXPECT_TRUE(y->hasValueList());
    EXPECT_EQ(f.wrapper.clmnEditType("Yil"), GridCodes::EditDropDown);
    vListRead_year(f.grid, "Yil", 2030, 1);  // the list is replaced
    ASSERT_EQ(y->valueList().count(), 1);

    VListRead_Month(f.grid, "Ay");
    const GridColumn *m = f.grid->columns().item("Ay");
    ASSERT_EQ(m->valueList().count(), 12);
    EXPECT_EQ(m->valueList().item(0).text, "Ocak");
    EXPECT_EQ(m->valueList().item(7).text, "Ağustos");
    EXPECT_EQ(m->valueList().item(11).value.toInt(), 12);
    VListRead_Month(f.grid, "Yok");  // an unknown column changes nothing
}

TEST(GridColumns, ItemNumbersAndDefaultMarks)
{
    GridFixture f;
    GridColumn *c = f.grid->columns().item("Oran");
    VListDefaultMark(c, 18, true);  // no value list yet: nothing
    for (int rate : {1, 10, 20}) {
        // Only %1 is replaced, so the first percent sign stays and rate 10 reads %10.
        GridValueListItem &it = c->valueList().add(QString::number(rate), QStringLiteral("%%1").arg(rate));
        it.imageIndex = rate;
    }
    c->setHasValueList(true);
    // The result is the 10 stored as imageIndex, not the list position 1; 0 stands for no match
    // and for a null column.
    EXPECT_EQ(VListFindValue(c, "10"), 10);
    EXPECT_EQ(VListFindValue(c, "18"), 0);
    EXPECT_EQ(VListFindValue(nullptr, "10"), 0);
    VListDefaultMark(c, QString("20"), true);
    EXPECT_TRUE(c->valueList().item(2).isDefault);
    EXPECT_FALSE(c->valueList().item(0).isDefault);
    VListDefaultMark(c, QString("20"), false);
    EXPECT_FALSE(c->valueList().item(2).isDefault);
}

TEST(GridColumns, CardCaptionAndColumnSetUp)
{
    GridFixture f;
    GridCardColumnAdd(f.grid);
    GridCardColumnAdd(f.grid);  // a second call keeps the one column
    int cards = 0;
    // Columns are counted from 1 here, while value list items start at 0.
    for (int i = 1; i <= f.grid->columns().count(); ++i)
        cards += f.grid->columns().item(i)->key() == "CardCaption";
    EXPECT_EQ(cards, 1);
    const GridColumn *card = f.grid->columns().item("CardCaption");
    EXPECT_TRUE(card->cardCaption());
    EXPECT_FALSE(card->visible());

    ColumnsAta(&f.wrapper, -1, "Tutar", true, false, 0, true, true);
    const GridColumn *t = f.grid->columns().item("Tutar");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->caption(), "Tutar");
    EXPECT_EQ(t->textAlignment(), GridCodes::AlignRight);
    EXPECT_EQ(t->format(), "Standard");
    EXPECT_EQ(t->tag(), "000001");
    EXPECT_EQ(t->buttonStyle(), 1);
    EXPECT_FALSE(f.wrapper.colSelectable("Tutar"));
    EXPECT_EQ(f.wrapper.clmnEditType("Tutar"), -1);

    // The flags of the first call are turned over: the tag becomes empty and the column
    // selectable.
    ColumnsAta(&f.wrapper, 2, "Onay", false, true, true, false, false);
    const GridColumn *o = f.grid->columns().item("Onay");
    EXPECT_EQ(o->columnType(), 3);
    EXPECT_FALSE(o->visible());
    EXPECT_EQ(o->defaultValue(), QVariant(true));
    EXPECT_EQ(o->tag(), "");
    EXPECT_TRUE(f.wrapper.colSelectable("Onay"));
}

}  // namespace
