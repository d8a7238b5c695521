#include "ui/menus/ClsTAVOImageList.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace {

// A strip of `n` 16 x 16 cells in distinct colours on a pure red background
// corner (the transparent colour of the form chrome's strips).
QImage strip(int n)
{
    QImage img(16 * n, 16, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 0));
    QPainter p(&img);
    for (int i = 0; i < n; ++i)
        p.fillRect(QRect(16 * i + 4, 4, 8, 8), QColor(0, 40 * i, 200));
    return img;
}

}  // namespace

TEST(ImageList, StripIsCutIntoImagesWithTheKeyOnTheFirst)
{
    ClsTAVOImageList list;
    EXPECT_EQ(list.iconSizeX(), 16);
    EXPECT_EQ(list.hIml(), 0u);
    EXPECT_FALSE(list.AddFromHandle(strip(1), ClsTAVOImageList::TypeBitmap));
    ASSERT_TRUE(list.Create());
    EXPECT_NE(list.hIml(), 0u);
    ASSERT_TRUE(list.AddFromHandle(strip(4), ClsTAVOImageList::TypeBitmap, QStringLiteral("ilk"), 255));
    EXPECT_EQ(list.ImageCount(), 4);
    EXPECT_EQ(list.ItemIndex(QStringLiteral("ilk")), 0);
    EXPECT_EQ(list.ItemKey(2), QString());
    // The back colour is transparent, the cell colours stay.
    EXPECT_EQ(qAlpha(list.image(2).pixel(0, 0)), 0);
    EXPECT_EQ(list.image(2).pixel(8, 8), qRgb(0, 80, 200));
    EXPECT_FALSE(list.AddFromHandle(strip(1), 7));
}

TEST(ImageList, KeysAndPositions)
{
    ClsTAVOImageList list;
    ASSERT_TRUE(list.Create());
    ASSERT_TRUE(list.AddFromHandle(strip(1), 0, QStringLiteral("a"), 255));
    ASSERT_TRUE(list.AddFromHandle(strip(1), 0, QStringLiteral("b"), 255));
    ASSERT_TRUE(list.AddFromHandle(strip(1), 0, QStringLiteral("c"), 255));
    struct Case {
        QVariant key;
        int index;
    } cases[] = {
        {3, 2}, {QStringLiteral("3"), 2}, {0, -1}, {4, -1}, {QStringLiteral("a"), 0},
        {QStringLiteral("A"), -1}, {QStringLiteral("c"), 2}, {QStringLiteral("z"), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(list.ItemIndex(c.key), c.index) << c.key.toString().toStdString();
    // A key another image holds is refused; blank keys may repeat.
    list.setItemKey(2, QStringLiteral("a"));
    EXPECT_EQ(list.ItemKey(2), QStringLiteral("b"));
    list.setItemKey(1, QString());
    list.setItemKey(2, QString());
    EXPECT_EQ(list.ItemKey(1), QString());
    EXPECT_EQ(list.ItemKey(2), QString());
    list.ItemKey(9);
    EXPECT_EQ(list.lastError(), 9);
    EXPECT_TRUE(list.lastErrorSource().endsWith(QStringLiteral(".tavoImageList")));
}

TEST(ImageList, RemovingAndInsertingMoveTheKeys)
{
    ClsTAVOImageList list;
    ASSERT_TRUE(list.Create());
    ASSERT_TRUE(list.AddFromHandle(strip(1), 0, QStringLiteral("a"), 255));
    ASSERT_TRUE(list.AddFromHandle(strip(1), 0, QStringLiteral("b"), 255));
    ASSERT_TRUE(list.AddFromHandle(strip(1), 0, QStringLiteral("c"), 255));
    list.RemoveImage(2);
    EXPECT_EQ(list.ImageCount(), 2);
    EXPECT_EQ(list.ItemKey(2), QStringLiteral("c"));
    list.RemoveImage(QStringLiteral("yok"));
    EXPECT_EQ(list.ImageCount(), 2);
    // Two new images before "c": they take its place, "c" moves on.
    ASSERT_TRUE(list.AddFromHandle(strip(2), 0, QStringLiteral("yeni"), 255, QStringLiteral("c")));
    EXPECT_EQ(list.ImageCount(), 4);
    EXPECT_EQ(list.ItemIndex(QStringLiteral("yeni")), 1);
    EXPECT_EQ(list.ItemIndex(QStringLiteral("c")), 3);
    EXPECT_FALSE(list.AddFromHandle(strip(1), 0, QStringLiteral("x"), 255, QStringLiteral("yok")));
    list.SwapOrCopyImage(QStringLiteral("a"), QStringLiteral("c"), 1);
    EXPECT_EQ(list.ItemIndex(QStringLiteral("c")), 0);
    EXPECT_EQ(list.ItemIndex(QStringLiteral("a")), 3);
}

TEST(ImageList, PictureStripNeedsTwoImages)
{
    ClsTAVOImageList list;
    ASSERT_TRUE(list.Create());
    ASSERT_TRUE(list.AddFromHandle(strip(1), 0, QString(), 255));
    EXPECT_TRUE(list.ImagePictureStrip(QVariant(), QVariant(), 0xFFFFFF).isNull());
    ASSERT_TRUE(list.AddFromHandle(strip(1), 0, QString(), 255));
    const QImage s = list.ImagePictureStrip(QVariant(), QVariant(), 0xFFFFFF);
    EXPECT_EQ(s.size(), QSize(32, 16));
    EXPECT_EQ(s.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(s.pixel(20, 8), qRgb(0, 0, 200));
}

#include "ui/menus/MdlMenuDeclares.h"

TEST(ImageList, DrawnNormalAndDisabled)
{
    ClsTAVOImageList list;
    ASSERT_TRUE(list.Create());
    ASSERT_TRUE(list.AddFromHandle(strip(2), 0, QString(), 255));
    QImage out(40, 20, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    MdlMenuDeclares::DrawListImage(&list, p, 1, 0, 0, false, false);
    EXPECT_EQ(MdlMenuDeclares::DrawListImageDisabled(&list, p, 1, 20, 0, 16, true), 1);
    EXPECT_EQ(MdlMenuDeclares::DrawListImageDisabled(&list, p, 5, 20, 0, 16, true), 0);
    p.end();
    // Transparent corners keep the background; the cell keeps its colour,
    // the disabled copy is one shadow colour.
    EXPECT_EQ(out.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(8, 8), qRgb(0, 40, 200));
    EXPECT_EQ(out.pixel(28, 8), MdlMenuDeclares::toQColor(MdlMenuDeclares::sysColour(MdlMenuDeclares::COLOR_BTNSHADOW)).rgb());
    EXPECT_EQ(out.pixel(21, 1), qRgb(255, 255, 255));
}
