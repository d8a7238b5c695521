/*
 * Checks which free rectangle the containers report through ReSize when their border style, docked
 * panes or size change. A signal spy records the four numbers of each report and lastResize turns
 * the newest into a rectangle. Further tests cover the scale values, the silence at design time
 * and the stored properties.
 */
#include "ui/forms/CtlCont.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace {

// Needs at least one recorded signal, since last() on an empty spy is not allowed. The arguments
// are left, top, width and height.
QRect lastResize(const QSignalSpy &spy)
{
    const QList<QVariant> a = spy.last();
    return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
}

TEST(Containers, FreeRectangleByEdgeStyle)
{
    QWidget holder;
    holder.resize(400, 300);
    auto *c = new CtlCont(&holder);
    c->setGeometry(0, 0, 400, 300);
    QSignalSpy spy(c, &CtlCont::ReSize);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    struct Case {
        int style;
        QRect want;
    } cases[] = {{0, {3, 0, 395, 300}}, {2, {5, 2, 391, 296}}, {6, {5, 2, 391, 296}}};
    // At 400 by 300, style 0 leaves 3 pixels on the left and 2 on the right. Styles 2 and 6 take
    // two more from every side: 395 - 4 = 391 and 300 - 4 = 296.
    for (const Case &k : cases) {
        c->setBorderStyle(k.style);
        ASSERT_FALSE(spy.isEmpty());
        EXPECT_EQ(lastResize(spy), k.want) << k.style;
    }
    // Panes take their part of the area.
    c->setBorderStyle(0);
    QDockWidget *pane = dPaneCreate(c->dockingPane(), DockingPane::DockLeft, new QLabel(QStringLiteral("Rapor")), 0,
                                    QStringLiteral("Rapor"), nullptr, 0, 120, 120);
    // Gives the dock layout time to settle before the rectangle is asked for again.
    QTest::qWait(50);
    c->refresh();
    EXPECT_GE(lastResize(spy).left(), 120 + 3);
    EXPECT_LT(lastResize(spy).width(), 395 - 100);
    EXPECT_TRUE(pane->isVisible());

    // Smaller than its insets: never a negative size.
    c->setGeometry(0, 0, 4, 3);
    c->dockingPane()->removeDockWidget(pane);
    // Style 2 takes 9 pixels across and 4 down, which would leave -5 by -1 in a container of 4 by
    // 3.
    c->setBorderStyle(2);
    EXPECT_GE(lastResize(spy).width(), 0);
    EXPECT_GE(lastResize(spy).height(), 0);
}

TEST(Containers, ScaleValuesDesignModeAndStoredProperties)
{
    CtlCont c;
    c.resize(200, 100);
    struct Case {
        int style;
        QRect scale;
    } cases[] = {{0, {0, 0, 200, 100}}, {2, {15, 15, 170, 70}}, {4, {15, 15, 170, 70}}, {3, {0, 0, 0, 0}}};
    // Styles 2 and 4 take 15 off each side, so 200 by 100 becomes 170 by 70. Style 3 reports zeros
    // throughout.
    for (const Case &k : cases) {
        c.setBorderStyle(k.style);
        EXPECT_EQ(QRect(c.scaleLeft(), c.scaleTop(), c.scaleWidth(), c.scaleHeight()), k.scale) << k.style;
    }
    QSignalSpy spy(&c, &CtlCont::ReSize);
    c.setDesignMode(true);
    c.refresh();
    EXPECT_TRUE(spy.isEmpty()) << "at design time no ReSize";

    c.setBorderStyle(4);
    c.setSpacialTag(QStringLiteral("stp_arka"));
    QVariantMap stored = c.WriteProperties();
    // Style 4 is left out on writing and comes back as the default on reading, so both sides must
    // agree on it.
    EXPECT_FALSE(stored.contains(QStringLiteral("borderStyle"))) << "the default is not written";
    EXPECT_TRUE(stored.contains(QStringLiteral("color")));
    CtlCont back;
    back.ReadProperties(stored);
    EXPECT_EQ(back.borderStyle(), 4);
    EXPECT_EQ(back.spacialTag().toString(), QStringLiteral("stp_arka"));
    // The theming hands a colour; stored colours keep red in the low byte.
    back.setProperty("color", QColor(10, 20, 30));
    EXPECT_EQ(back.color(), 10 | (20 << 8) | (30 << 16));
}

TEST(Containers, BareContainerReportsPixels)
{
    ctlContainer c;
    QSignalSpy spy(&c, &ctlContainer::ReSize);
    c.resize(250, 150);
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    c.refresh();
    ASSERT_FALSE(spy.isEmpty());
    EXPECT_EQ(lastResize(spy), QRect(0, 0, 250, 150));
}

}  // namespace
