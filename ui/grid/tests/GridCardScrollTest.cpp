// A card taller than its view scrolls: Down keeps the current line in sight
// (the walks and the user reach a field far down), a click lands on the line
// under it once scrolled, and the wheel scrolls back to the top.
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

TEST(GridCardScroll, DownKeepsTheCurrentLineInSightAndClicksFollowTheScroll)
{
    GridControl grid;
    for (int i = 1; i <= 40; ++i)
        grid.columns().add(QStringLiteral("c%1").arg(i))->setCaption(QStringLiteral("Alan %1").arg(i));
    grid.setDataMode(99);
    grid.setView(1);
    grid.setAllowEdit(true);
    grid.resize(400, 240);
    clsGridEX gx;
    gx.init(&grid);
    gx.setUbIsData(true);
    QVariantList values;
    for (int i = 1; i <= 40; ++i)
        values << QStringLiteral("v%1").arg(i);
    gx.ubRowAdd(values);
    (void)gx.rebindEX();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setRow(1);
    grid.setViewCol(1);
    GridCardView *card = grid.cardView();
    ASSERT_TRUE(card);
    EXPECT_TRUE(GridCardView::fieldRect(&grid, &grid, QStringLiteral("c40")).isEmpty()) << "far below the view at first";
    card->setFocus();
    for (int i = 1; i < 40; ++i)
        QTest::keyClick(card, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(grid.viewCol(), 40);
    const QRect last = GridCardView::fieldRect(card, &grid, QStringLiteral("c40"));
    ASSERT_FALSE(last.isEmpty()) << "the current line is in sight";
    EXPECT_TRUE(card->rect().contains(last)) << "wholly";
    EXPECT_GT(card->scrollOffset(), 0);

    // A click on a scrolled line makes that line current.
    const QRect r35 = GridCardView::fieldRect(card, &grid, QStringLiteral("c35"));
    ASSERT_FALSE(r35.isEmpty());
    QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, r35.center());
    EXPECT_EQ(grid.viewCol(), 35);

    // The wheel scrolls back up to the first line (the click's editor closed first).
    if (card->isEditing())
        (void)card->finishEdit(false);
    QApplication::processEvents();
    for (int i = 0; i < 20; ++i) {
        QWheelEvent up(QPointF(50, 50), card->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(card, &up);
    }
    EXPECT_EQ(card->scrollOffset(), 0);
    EXPECT_FALSE(GridCardView::fieldRect(card, &grid, QStringLiteral("c1")).isEmpty());
}

}  // namespace
