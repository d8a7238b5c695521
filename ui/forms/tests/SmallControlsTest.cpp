// The label, header and group-box controls: placement, clicks, the header's
// markup with its text escaped, the group box's free area and what each
// keeps of its design.

#include "ui/forms/CtrlLabel.h"
#include "ui/forms/ctrlGroupbox.h"
#include "ui/forms/ctrlHeader.h"

#include <QtGui/QTextDocument>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

TEST(CtrlLabelTest, LabelIsPlacedByAlignmentAndReportsClicks)
{
    CtrlLabel c;
    c.resize(200, 30);
    c.setCaption(QStringLiteral(" Kayıt Sayısı : 1.250"));
    const int lw = c.label()->width();
    struct Case { int align; int left; };
    // Alignment 0 is left, 2 centre and 1 right, with a 3 pixel margin at either side. nearbyint
    // rounds halves to the even number: a label 103 wide gives 48.5 and so 48, where rounding
    // halves up would give 49.
    const Case cases[] = {{0, 3}, {2, int(std::nearbyint((200 - lw) / 2.0))}, {1, 200 - (lw + 3)}};
    for (const Case &k : cases) {
        c.setAlignment(k.align);
        EXPECT_EQ(c.label()->x(), k.left) << k.align;
        EXPECT_EQ(c.label()->y(), int(std::nearbyint((30 - c.label()->height()) / 2.0)));
    }
    QSignalSpy clicks(&c, &CtrlLabel::click);
    QSignalSpy redrawn(&c, &CtrlLabel::Redrawn);
    c.show();
    // The first click lands on the inner label and the second on the bare surface beside it; both
    // must raise click. The right button must not, hence 2 from three clicks.
    QTest::mouseClick(&c, Qt::LeftButton, {}, c.label()->geometry().center());
    QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&c, Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks.count(), 2);
    c.setBorderStyle(6);
    EXPECT_GE(redrawn.count(), 1);
}

TEST(CtrlLabelTest, DesignKeepsOnlyWhatDiffersFromTheDefaults)
{
    CtrlLabel c;
    EXPECT_FALSE(c.WriteProperties().contains(QStringLiteral("caption")));  // "ctrlLabel" is the default
    CtrlLabel read;
    read.ReadProperties(c.WriteProperties());
    EXPECT_EQ(read.caption(), QStringLiteral("CtlLabel"));
    EXPECT_EQ(read.borderStyle(), 0);  // a new control's edge differs from the saved default
    // Style 4 is the value left out of the stored map, whereas the 0 of an untouched control is
    // written and so survives the round trip above.
    read.setBorderStyle(4);
    EXPECT_FALSE(read.WriteProperties().contains(QStringLiteral("BorderStyle")));
    c.setCaption(QStringLiteral("Sayfa Başı"));
    c.setAlignment(0);
    CtrlLabel again;
    again.ReadProperties(c.WriteProperties());
    EXPECT_EQ(again.caption(), QStringLiteral("Sayfa Başı"));
    EXPECT_EQ(again.alignment(), 0);
}

// Lets Qt's rich text parser read the label's markup and returns the plain text a user would see,
// so that escaping is checked by its effect and not just by its spelling.
QString headerShownText(const QLabel *l)
{
    QTextDocument d;
    d.setHtml(l->text());
    return d.toPlainText();
}

TEST(CtrlHeaderTest, MarkupOfBothOrientationsWithTheCaptionEscaped)
{
    ctrlHeader h;
    h.setCaption(QStringLiteral("AB"));
    EXPECT_TRUE(h.markup().startsWith(QStringLiteral("<TextBlock FontFamily='")));
    // Orientation 0 puts a space after each character, so "AB" becomes "A B " with a trailing
    // space.
    EXPECT_TRUE(h.markup().endsWith(QStringLiteral(">A B </TextBlock> ")));
    EXPECT_TRUE(h.markup().contains(QStringLiteral("FontSize='15'")));
    EXPECT_TRUE(h.markup().contains(QStringLiteral("Background='#E0E0E0'")));
    h.setOrientation(1);
    // Orientation 1 stacks the caption: one TextBlock per character, thus 2 for "AB".
    EXPECT_EQ(h.markup().count(QStringLiteral("<TextBlock TextAlignment='Center' Foreground='Black' Text='")), 2);
    EXPECT_TRUE(h.markup().contains(QStringLiteral("Text='A'/><TextBlock")));
    EXPECT_TRUE(h.markup().endsWith(QStringLiteral("</UniformGrid>")));
    h.setOrientation(3);
    EXPECT_TRUE(h.markup().isEmpty());
    // A firm name with markup characters shows as typed.
    h.setOrientation(0);
    h.setCaption(QStringLiteral("A&B <Ltd>"));
    // Spacing has to work on the typed characters, not on the escaped text, or a space would split
    // "&amp;". The typed space gets its own extra space too, which makes three between B and the
    // bracket.
    EXPECT_TRUE(h.markup().contains(QStringLiteral("A &amp; B   &lt; L t d &gt; ")));
    EXPECT_EQ(headerShownText(h.label()).trimmed(), QStringLiteral("A & B   < L t d >"));
    h.setOrientation(1);
    h.setCaption(QStringLiteral("'<"));
    // The text sits in an attribute with single quotes, so a raw apostrophe would end it early.
    EXPECT_FALSE(h.markup().contains(QStringLiteral("Text='''")));
    // Stacked characters come back on separate lines; both the newline and the Unicode line
    // separator are removed before comparing.
    EXPECT_EQ(headerShownText(h.label()).remove(QLatin1Char('\n')).remove(QChar(0x2028)), QStringLiteral("'<"));
}

TEST(CtrlHeaderTest, BorderLeavesTwoPixelsOnEverySide)
{
    ctrlHeader h;
    h.resize(120, 40);
    h.setBorderStyle(0);
    EXPECT_EQ(h.label()->geometry(), QRect(0, 0, 120, 40));
    // With an edge the label loses 2 pixels at both ends: 120 - 4 = 116 and 40 - 4 = 36.
    h.setBorderStyle(4);
    EXPECT_EQ(h.label()->geometry(), QRect(2, 2, 116, 36));
}

TEST(CtrlGroupboxTest, ReportsTheAreaBelowItsTitle)
{
    ctrlGroupbox g;
    QList<QList<int>> areas;
    // Every report is recorded, but the checks read the last one, since a single change may raise
    // several.
    QObject::connect(&g, &ctrlGroupbox::ClientResize,
                     [&](int l, int t, int w, int h) { areas.append({l, t, w, h}); });
    g.setBorder(false);
    g.setTitle(QString());
    g.setBorderStyle(0);
    g.show();
    g.resize(300, 200);
    ASSERT_FALSE(areas.isEmpty());
    EXPECT_EQ(areas.last(), (QList<int>{0, 0, 300, 200}));
    g.setBorder(true);
    g.setTitleHeight(18);
    g.setTitle(QStringLiteral("Dönem & Ay"));
    // The top comes to 23, leaving 200 - 23 = 177 in height. Across, 2 + 297 = 299, so one pixel
    // stays free at the right.
    const int top = 2 + 1 + 18 + 2;
    EXPECT_EQ(areas.last(), (QList<int>{2, top, 297, 200 - top}));
    EXPECT_EQ(g.titleLabel()->text(), QStringLiteral("Dönem & Ay"));  // plain text, shown as typed
    EXPECT_EQ(g.titleLabel()->textFormat(), Qt::PlainText);
    ctrlGroupbox read;
    read.ReadProperties(g.WriteProperties());
    EXPECT_EQ(read.Title(), QStringLiteral("Dönem & Ay"));
    EXPECT_EQ(read.titleHeight(), 18);
    EXPECT_TRUE(read.border());
}

}  // namespace
