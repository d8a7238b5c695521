#include "ui/menus/cPopupMenu.h"

#include <gtest/gtest.h>

TEST(PopupMenuModel, FirstIdsCountFrom2049)
{
    cPopupMenu m;
    for (int i = 0; i < 10; ++i)
        m.addItem(QStringLiteral("Item %1").arg(i));
    EXPECT_EQ(m.IDForItem(1), 2049);
    EXPECT_EQ(m.IDForItem(10), 2058);
}
