/*
 * Drives the task panel through its item text, its public calls and real key and mouse events. The
 * text becomes groups and items on refresh, and from then on keys, captions and tooltips are
 * worked out from their positions. CTRL with a label picks a group and makes it current; ALT with
 * a label clicks an item of that current group. Tests therefore depend on order: set the text,
 * refresh, show the window, then send input. The last part covers the editor's row checks and the
 * text it writes.
 */
#include "ui/forms/CtlTPanel.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// F parts the fields of a row and R parts the rows. R stands between rows, with none needed after
// the last one.
const QString F = QStringLiteral("©"), R = QStringLiteral("®");

// Builds one row in the stored order: caption, key, kind, tip, icon. Empty tip and icon still get
// their separators, so the row keeps five fields.
QString row(const QString &caption, const QString &key, const QString &kind, const QString &tip = QString(),
            const QString &icon = QString())
{
    return caption + F + key + F + kind + F + tip + F + icon;
}

// The beginning of the main window's launcher, as stored.
const QString kLauncher = QStringLiteral(
    "Modüller©Modüller©1©Modüller©100®Genel Muhasebe©Muhasebe©0©Muhasebe©101®İşletme Defteri©İşletme©0©İşletme©102");

// A dialog with one panel filled from the given text. The panel is a child of the dialog, so Qt
// deletes it together with w and the raw pointer stays usable as long as this struct lives. A text
// that fails to refresh is reported here, so tests of failing text use a bare CtlTPanel instead.
struct PanelWindow {
    QDialog w;
    CtlTPanel *panel;
    explicit PanelWindow(const QString &text, bool shortKeys = true)
    {
        w.resize(300, 500);
        auto *v = new QVBoxLayout(&w);
        panel = new CtlTPanel(&w);
        v->addWidget(panel);
        // Set before the refresh, so the first build already knows whether short keys are in use.
        panel->setShortKeys(shortKeys);
        panel->setItemText(text);
        EXPECT_TRUE(panel->refresh());
    }
    // Needed before keys or clicks are sent: the shortcut tests press keys on the window itself,
    // so it is activated and the test waits until it is exposed.
    void show()
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
};

TEST(TaskPanelText, TableIdsAndLookups)
{
    PanelWindow p(kLauncher + R + row(QStringLiteral("Araçlar"), QStringLiteral("Araclar"), QStringLiteral("2")) + R
                  + row(QStringLiteral("Yedek"), QStringLiteral("Yedek"), QStringLiteral("False"), QString(),
                        QStringLiteral("105x"))
                  + R + row(QStringLiteral("Not"), QStringLiteral("Not"), QStringLiteral("0")) + R
                  + row(QStringLiteral("Hesap"), QStringLiteral("Hesap"), QStringLiteral("0")));
    // The table is column first: t[1] is the key column and t[1][1] the key of the second row.
    // Seven rows come from the launcher's three plus Araclar, Yedek, Not and Hesap.
    const QList<QStringList> t = p.panel->getItems();
    ASSERT_EQ(t.size(), 5) << "columns";
    EXPECT_EQ(t[0].size(), 7) << "rows";
    EXPECT_EQ(t[1][1], QStringLiteral("Muhasebe")) << "indexed (column, row)";
    // The kind may be a number or a truth word: 1 and 2 start a group, while 0 and "False" make an
    // item of the group before it.
    EXPECT_EQ(p.panel->groupsCount(), 2) << "kind 2 is a group";
    EXPECT_EQ(p.panel->itemsCount(QStringLiteral("Modüller")), 2);
    EXPECT_EQ(p.panel->itemsCount(p.panel->findGroup(QStringLiteral("Araclar"))), 3);
    // An unknown group key counts 0 items and is no error.
    EXPECT_EQ(p.panel->itemsCount(QStringLiteral("Yok")), 0);
    ASSERT_TRUE(p.panel->findItem(QStringLiteral("Hesap")));
    // An id is the group's position times 1000 plus the item's position, both from 1: 2 * 1000 + 3
    // = 2003 here, and 1 * 1000 + 2 = 1002 below.
    EXPECT_EQ(p.panel->findItem(QStringLiteral("Hesap"))->id(), 2003) << "third item of the second group";
    EXPECT_EQ(p.panel->findItem(QStringLiteral("İşletme"))->id(), 1002);
    EXPECT_EQ(p.panel->findItem(QStringLiteral("Yedek"))->icon(), 105) << "icon from the leading digits";
    EXPECT_EQ(p.panel->findItem(QStringLiteral("Not"))->icon(), 0) << "empty icon is 0";
    // The tag joins caption and key with a bar.
    EXPECT_EQ(p.panel->findItem(QStringLiteral("Muhasebe"))->tag(), QStringLiteral("Genel Muhasebe|Muhasebe"));
    EXPECT_EQ(p.panel->findGroup(QStringLiteral("Yok")), nullptr);
}

TEST(TaskPanelText, EdgeRowsAndFailures)
{
    // An item before any group is dropped; a group without a key shows but
    // cannot be found.
    PanelWindow p(row(QStringLiteral("Yetim"), QStringLiteral("Yetim"), QStringLiteral("0")) + R
                  + row(QStringLiteral("Seçenekler"), QString(), QStringLiteral("1"), QString(), QStringLiteral("101"))
                  + R + row(QStringLiteral("Bir"), QStringLiteral("Bir"), QStringLiteral("0")));
    EXPECT_EQ(p.panel->groupsCount(), 1);
    EXPECT_EQ(p.panel->findItem(QStringLiteral("Yetim")), nullptr);
    // Looking for an empty key gives null even though a group with an empty key exists.
    EXPECT_EQ(p.panel->findGroup(QString()), nullptr);
    // Positions start at 1. The group without a key is still reachable this way, and "Bir" went
    // into it.
    EXPECT_EQ(p.panel->groupAt(1)->items().size(), 1);

    CtlTPanel dup;
    // "Muhasebe" is already a key in the launcher; the differing caption "Tekrar" does not help,
    // since the key decides.
    dup.setItemText(kLauncher + R + row(QStringLiteral("Tekrar"), QStringLiteral("Muhasebe"), QStringLiteral("0")));
    EXPECT_FALSE(dup.refresh()) << "a repeated key fails the refresh";
    dup.setItemText(row(QStringLiteral("G"), QStringLiteral("G"), QStringLiteral("belki")));
    EXPECT_FALSE(dup.refresh()) << "a kind that is neither number nor truth word";

    // No text is a valid state: refresh succeeds with no groups, settings made before it are kept,
    // and stepping to the last group leaves the current key empty.
    CtlTPanel empty;
    empty.setIconSizeX(24);
    EXPECT_TRUE(empty.refresh());
    EXPECT_EQ(empty.groupsCount(), 0);
    EXPECT_EQ(empty.iconSizeX(), 24);
    empty.groupLast();
    EXPECT_EQ(empty.lastGroupKey(), QString());
}

TEST(TaskPanelShortKeys, LabelsTooltipsAndCaptions)
{
    // Positions 1 to 9 use their digit and later ones a letter from A on: 10 is A, 12 is C and 35
    // = 10 + 25 is Z, the last letter.
    struct Label {
        const char *prefix;
        int index;
        const char *text;
    } labels[] = {{"Ctrl", 1, "[Ctrl+1]"}, {"Ctrl", 9, "[Ctrl+9]"}, {"Ctrl", 10, "[Ctrl+A]"},
                  {"Alt", 12, "[Alt+C]"},   {"Alt", 35, "[Alt+Z]"},  {"Ctrl", 0, "[Ctrl+0]"}};
    for (const Label &l : labels)
        EXPECT_EQ(CtlTPanel::shortKeyLabel(QLatin1String(l.prefix), l.index), QLatin1String(l.text));

    // One group with two items, so the labels to expect are Ctrl+1 for the group and Alt+1 and
    // Alt+2 for the items. The last tip already holds its label in lower case; the comparison
    // ignores case, or the label would show twice.
    PanelWindow p(row(QStringLiteral("Genel"), QStringLiteral("Genel"), QStringLiteral("1"), QStringLiteral("Genel"))
                  + R + row(QStringLiteral("Fiş"), QStringLiteral("Fis"), QStringLiteral("0"), QStringLiteral("Fiş girişi"))
                  + R + row(QStringLiteral("Hesap"), QStringLiteral("Hesap"), QStringLiteral("0"),
                            QStringLiteral("Planı göster [alt+2]")));
    EXPECT_EQ(p.panel->groupToolTip(QStringLiteral("Genel")), QStringLiteral("[Ctrl+1] - Genel"));
    EXPECT_EQ(p.panel->itemToolTip(QStringLiteral("Fis")), QStringLiteral("[Alt+1] - Fiş girişi"));
    EXPECT_EQ(p.panel->itemToolTip(QStringLiteral("Hesap")), QStringLiteral("Planı göster [alt+2]"))
        << "a tooltip holding its own label stays";
    EXPECT_FALSE(p.panel->groupCaption(QStringLiteral("Genel")).contains(QStringLiteral("[Ctrl+1]")))
        << "captions carry labels only when asked";
    // A group's label stands inside its caption text, while an item's label is a separate grey
    // block of its own.
    p.panel->setIsShortKeyCaption(true);
    EXPECT_TRUE(p.panel->groupCaption(QStringLiteral("Genel")).contains(QStringLiteral(" [Ctrl+1] ")));
    EXPECT_TRUE(p.panel->itemCaption(QStringLiteral("Fis")).contains(
        QStringLiteral("<TextBlock TextAlignment='Center' Foreground='Gray'>[Alt+1]</TextBlock>")));
    // With alignment 2 the group caption comes back empty, which is why the alignment returns to 0
    // before captions are examined again below.
    p.panel->setShortKeyAlign(2);
    EXPECT_EQ(p.panel->groupCaption(QStringLiteral("Genel")), QString());
    // Without short keys the tooltip falls back to the stored text, with no label and no dash.
    p.panel->setShortKeys(false);
    EXPECT_EQ(p.panel->groupToolTip(QStringLiteral("Genel")), QStringLiteral("Genel"));

    // A disabled item's coloured runs turn grey.
    p.panel->setShortKeyAlign(0);
    p.panel->setItemEnabled(QStringLiteral("Fis"), false);
    // The label is off by now because short keys were switched off, so the grey found here comes
    // from the item's own text and not from the [Alt+1] block.
    const QString grey = p.panel->itemCaption(QStringLiteral("Fis"));
    EXPECT_TRUE(grey.contains(QStringLiteral("Foreground='Gray'")));
    EXPECT_FALSE(grey.contains(QStringLiteral("Foreground='Black'")));
}

// Keys pressed on the window: CTRL expands a group by its label, ALT clicks
// an item of the current group (or of the only one).
TEST(TaskPanelShortKeys, KeysOnTheWindowExpandAndClick)
{
    // Ten groups are the fewest that reach a letter label: the tenth answers to CTRL+A. Keys run
    // G1 to G10, with items such as I10a and I10b, so a wrong target shows up by name.
    QString text;
    for (int g = 1; g <= 10; ++g) {
        text += (g > 1 ? R : QString()) + row(QStringLiteral("Grup %1").arg(g), QStringLiteral("G%1").arg(g), QStringLiteral("1"));
        text += R + row(QStringLiteral("Bir %1").arg(g), QStringLiteral("I%1a").arg(g), QStringLiteral("0"));
        text += R + row(QStringLiteral("İki %1").arg(g), QStringLiteral("I%1b").arg(g), QStringLiteral("0"));
    }
    PanelWindow p(text);
    p.panel->setLook(QStringLiteral("Behaviour"), 1);  // one group open at a time
    ASSERT_TRUE(p.panel->refresh());
    p.show();
    QSignalSpy clicks(p.panel, &CtlTPanel::ItemClick);
    // With one group open at a time, the first is the open one after a refresh.
    EXPECT_TRUE(p.panel->groupExpanded(QStringLiteral("G1")));

    // A stands for position 10, so G10 opens and becomes the current group.
    QTest::keyClick(&p.w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(p.panel->groupExpanded(QStringLiteral("G10")));
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("G10"));
    // Zero belongs to no group, because positions start at 1; the current group must stay as it
    // was.
    QTest::keyClick(&p.w, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("G10")) << "CTRL+0 does nothing";

    // ALT+2 carries no group of its own. It takes the second item of the current group G10, which
    // is I10b and not I1b.
    QTest::keyClick(&p.w, Qt::Key_2, Qt::AltModifier);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(p.panel->lastItemKey(), QStringLiteral("I10b"));

    p.panel->setGroupEnabled(QStringLiteral("G3"), false);
    QTest::keyClick(&p.w, Qt::Key_3, Qt::ControlModifier);
    EXPECT_FALSE(p.panel->groupExpanded(QStringLiteral("G3"))) << "a disabled group is not expanded";
    // I10a is the first item of the group still current, so ALT+1 would reach it if it were
    // enabled. The count stays at the one click made before.
    p.panel->setItemEnabled(QStringLiteral("I10a"), false);
    QTest::keyClick(&p.w, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1) << "a disabled item is not clicked";

    // Stepping skips disabled and hidden groups and wraps.
    p.panel->setGroupExpanded(QStringLiteral("G1"), true);
    p.panel->groupPrevious();
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("G10"));
    p.panel->groupNext();
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("G1"));
    p.panel->groupNext();
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("G2"));
    p.panel->groupNext();
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("G4"));
    // With the whole list hidden the search has no group to stop at. It has to end after one round
    // and leave G4 current, although G4 itself is hidden now.
    for (int g = 1; g <= 10; ++g)
        p.panel->setGroupVisible(QStringLiteral("G%1").arg(g), false);
    p.panel->groupPrevious();
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("G4")) << "nothing qualifies: nothing changes";
}

// Ctrl+digit chooses its group when it is open already: Alt+digit then clicks its items.
TEST(TaskPanelShortKeys, CtrlDigitChoosesAnOpenGroupToo)
{
    const QString text = row(QStringLiteral("Grup 1"), QStringLiteral("G1"), QStringLiteral("1")) + R +
                         row(QStringLiteral("Bir 1"), QStringLiteral("I1a"), QStringLiteral("0")) + R +
                         row(QStringLiteral("Grup 2"), QStringLiteral("G2"), QStringLiteral("1")) + R +
                         row(QStringLiteral("Bir 2"), QStringLiteral("I2a"), QStringLiteral("0"));
    // The look is left alone here, so both groups can be open at once, unlike the test above with
    // one open group.
    PanelWindow p(text);
    ASSERT_TRUE(p.panel->refresh());
    p.show();
    QSignalSpy clicks(p.panel, &CtlTPanel::ItemClick);
    QTest::keyClick(&p.w, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("G2"));
    // G1 is open already, so expanding changes nothing on screen; what counts is that it becomes
    // current. Otherwise ALT+1 below would still click I2a in G2.
    QTest::keyClick(&p.w, Qt::Key_1, Qt::ControlModifier);
    ASSERT_TRUE(p.panel->groupExpanded(QStringLiteral("G1")));
    ASSERT_TRUE(p.panel->groupExpanded(QStringLiteral("G2")));
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("G1"));
    QTest::keyClick(&p.w, Qt::Key_1, Qt::AltModifier);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(p.panel->lastItemKey(), QStringLiteral("I1a"));
}

// A hidden item gives up its digit: the shown items below it move up one, in
// the key and in the tip, and move back when it is shown again.
TEST(TaskPanelShortKeys, AHiddenItemTakesNoDigit)
{
    // The three items have a hyphenated tip, a plain tip and no tip, so the tooltip is seen with
    // and without text after its label.
    const QString text = row(QStringLiteral("Genel"), QStringLiteral("G1"), QStringLiteral("1")) + R +
                         row(QStringLiteral("Yeni"), QStringLiteral("Yeni"), QStringLiteral("0"), QStringLiteral("e-defter")) + R +
                         row(QStringLiteral("Gider"), QStringLiteral("Gider"), QStringLiteral("0"), QStringLiteral("Gider defteri")) + R +
                         row(QStringLiteral("Gelir"), QStringLiteral("Gelir"), QStringLiteral("0"));
    PanelWindow p(text);
    p.show();
    QSignalSpy clicks(p.panel, &CtlTPanel::ItemClick);
    // Hiding the first item moves Gider from 2 to 1 and Gelir from 3 to 2. Gelir has no tip of its
    // own and shows the bare label, without a dash. The hidden item keeps its text but loses its
    // label.
    p.panel->setItemVisible(QStringLiteral("Yeni"), false);
    EXPECT_EQ(p.panel->itemToolTip(QStringLiteral("Gider")), QStringLiteral("[Alt+1] - Gider defteri"));
    EXPECT_EQ(p.panel->itemToolTip(QStringLiteral("Gelir")), QStringLiteral("[Alt+2]"));
    EXPECT_EQ(p.panel->itemToolTip(QStringLiteral("Yeni")), QStringLiteral("e-defter"));
    QTest::keyClick(&p.w, Qt::Key_1, Qt::AltModifier);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(p.panel->lastItemKey(), QStringLiteral("Gider"));
    QTest::keyClick(&p.w, Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1) << "no third shown item";

    // Showing the item again restores the old numbering, so ALT+3, which found nothing a moment
    // ago, now clicks Gelir. Key and tooltip must use the same count, or the tip would name the
    // wrong key.
    p.panel->setItemVisible(QStringLiteral("Yeni"), true);
    EXPECT_EQ(p.panel->itemToolTip(QStringLiteral("Yeni")), QStringLiteral("[Alt+1] - e-defter"));
    EXPECT_EQ(p.panel->itemToolTip(QStringLiteral("Gider")), QStringLiteral("[Alt+2] - Gider defteri"));
    QTest::keyClick(&p.w, Qt::Key_3, Qt::AltModifier);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(p.panel->lastItemKey(), QStringLiteral("Gelir"));
}

TEST(TaskPanelShortKeys, AltWithSeveralGroupsNeedsACurrentOne)
{
    // Two groups and no key or click yet, so no group is current. ALT+1 could mean Muhasebe or
    // Yedek, and the panel clicks neither.
    PanelWindow two(kLauncher + R + row(QStringLiteral("Araçlar"), QStringLiteral("Araclar"), QStringLiteral("1")) + R
                    + row(QStringLiteral("Yedek"), QStringLiteral("Yedek"), QStringLiteral("0")));
    two.show();
    QSignalSpy twoClicks(two.panel, &CtlTPanel::ItemClick);
    QTest::keyClick(&two.w, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(twoClicks.size(), 0);

    // A single group needs no choosing: ALT+1 goes to its first item straight away.
    PanelWindow one(kLauncher);
    one.show();
    QSignalSpy oneClicks(one.panel, &CtlTPanel::ItemClick);
    QTest::keyClick(&one.w, Qt::Key_1, Qt::AltModifier);
    ASSERT_EQ(oneClicks.size(), 1);
    EXPECT_EQ(one.panel->lastItemKey(), QStringLiteral("Muhasebe"));
}

// A click where a person sees the item's caption: it goes to whatever widget
// the window has at that point, as the window system delivers it.
TEST(TaskPanelItems, AClickOnTheCaptionTextClicksTheItem)
{
    PanelWindow p(kLauncher);
    p.show();
    QSignalSpy clicks(p.panel, &CtlTPanel::ItemClick);
    QWidget *item = p.panel->findItem(QStringLiteral("Muhasebe"))->widget();
    ASSERT_TRUE(item);
    // The item draws its caption in a child label, found by its text because the markup around the
    // caption is not fixed here.
    QLabel *caption = nullptr;
    for (QLabel *l : item->findChildren<QLabel *>())
        if (l->text().contains(QStringLiteral("Genel Muhasebe")))
            caption = l;
    ASSERT_TRUE(caption);
    // The point lies behind the first three letters and at half the label's height, so it is on
    // the drawn text and not on empty space beside it. It is mapped to the window because childAt
    // looks from there.
    const QPoint inWindow = caption->mapTo(&p.w, QPoint(caption->fontMetrics().horizontalAdvance(QStringLiteral("Gen")),
                                                         caption->height() / 2));
    // Sending the events straight to the item would pass even if the label kept the click for
    // itself. Asking the window for the widget at that point sends them where a user's click would
    // go.
    QWidget *under = p.w.childAt(inWindow);
    ASSERT_TRUE(under);
    const QPoint local = under->mapFrom(&p.w, inWindow);
    QTest::mousePress(under, Qt::LeftButton, Qt::NoModifier, local);
    QTest::mouseRelease(under, Qt::LeftButton, Qt::NoModifier, local);
    ASSERT_EQ(clicks.size(), 1) << "the click went to " << under->metaObject()->className();
    EXPECT_EQ(p.panel->lastItemKey(), QStringLiteral("Muhasebe"));
}

TEST(TaskPanelItems, MouseClickSelectionAndPersistence)
{
    PanelWindow p(kLauncher);
    p.show();
    QSignalSpy clicks(p.panel, &CtlTPanel::ItemClick);
    QWidget *item = p.panel->findItem(QStringLiteral("İşletme"))->widget();
    ASSERT_TRUE(item);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(p.panel->lastItemKey(), QStringLiteral("İşletme"));

    // Despite its name, SingleSelection does not clear the earlier choice: after both calls
    // Muhasebe is still selected. Selecting by call also sets the current group, here Modüller.
    p.panel->setLook(QStringLiteral("SingleSelection"), true);
    p.panel->setItemSelected(QStringLiteral("Muhasebe"), true);
    p.panel->setItemSelected(QStringLiteral("İşletme"), true);
    EXPECT_TRUE(p.panel->findItem(QStringLiteral("Muhasebe"))->selected()) << "others stay selected";
    EXPECT_EQ(p.panel->lastGroupKey(), QStringLiteral("Modüller"));
    // Taking the selection off the last item empties the last item key and does not go back to
    // Muhasebe, which is still selected.
    p.panel->setItemSelected(QStringLiteral("İşletme"), false);
    EXPECT_EQ(p.panel->lastItemKey(), QString());

    // The text is stored exactly as it was given, not rebuilt from the groups. Other settings are
    // written when they differ from their default, as ShortKeys does here and IconSizeX does not.
    const QVariantMap stored = p.panel->WriteProperties();
    EXPECT_EQ(stored.value(QStringLiteral("ItemText")).toString(), kLauncher);
    EXPECT_TRUE(stored.contains(QStringLiteral("ShortKeys")));
    EXPECT_FALSE(stored.contains(QStringLiteral("IconSizeX"))) << "defaults are not written";
    EXPECT_FALSE(stored.contains(QStringLiteral("fontSize"))) << "a whole-number size is the control's own";
    CtlTPanel back;
    // Reading rebuilds the groups by itself; no refresh call is needed. What the map lacks, such
    // as the font size, takes its default.
    back.ReadProperties(stored);
    EXPECT_EQ(back.groupsCount(), 1);
    EXPECT_TRUE(back.shortKeys());
    EXPECT_EQ(back.fontName(), QStringLiteral("Verdana"));
    EXPECT_EQ(back.fontSize(), 14) << "the design font of 13.5 loads as 14";
    EXPECT_EQ(back.Version(), QStringLiteral("00.00.0000"));
}

}  // namespace

namespace {

TEST(TaskPanelEditor, ChecksBeforeTheTextIsWritten)
{
    // Builds an editor row of caption, key, flag, empty tip and icon 0. The texts go through
    // fromUtf8 because the names hold Turkish letters.
    auto r = [](const char *caption, const char *key, const char *flag) {
        return QStringList{QString::fromUtf8(caption), QString::fromUtf8(key), QString::fromUtf8(flag), QString(),
                           QStringLiteral("0")};
    };
    // The rules for a table: the first row must be a group and a key that is not empty may occur
    // once. Keys are compared with case, so "Fis" and "FIS" can stand together, and empty keys are
    // exempt. These tables are lists of rows, unlike getItems, which is column first.
    struct Case {
        const char *what;
        QList<QStringList> rows;
        bool valid;
    } cases[] = {
        {"empty table", {}, true},
        {"starts with an item", {r("Fiş", "Fis", "0"), r("Genel", "Genel", "1")}, false},
        {"repeated key", {r("Genel", "Genel", "1"), r("Fiş", "Fis", "0"), r("Fiş 2", "Fis", "0")}, false},
        {"keys differ in case", {r("Genel", "Genel", "1"), r("Fiş", "Fis", "0"), r("FİŞ", "FIS", "0")}, true},
        {"empty keys repeat freely", {r("Genel", "", "1"), r("A", "", "0"), r("B", "", "0")}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CtlTPanel::itemTableValid(c.rows), c.valid) << c.what;
    // The proposed key swaps the space for an underscore and leaves the Turkish letters alone.
    EXPECT_EQ(CtlTPanel::keyFromCaption(QStringLiteral("Hesap Planı")), QStringLiteral("Hesap_Planı"));
    EXPECT_EQ(CtlTPanel::itemTextOf({}), QString());
    // What the editor writes, the panel reads back.
    CtlTPanel p;
    // itemTextOf has to use the same separators and field order the panel parses; finding the item
    // by its key proves both.
    p.setItemText(CtlTPanel::itemTextOf({r("Genel", "Genel", "1"), r("Hesap Planı", "Hesap_Planı", "0")}));
    ASSERT_TRUE(p.refresh());
    EXPECT_TRUE(p.findItem(QStringLiteral("Hesap_Planı")));
}

}  // namespace
