/*
 * Checks key names, stored shortcut records and key dispatch against ShortKeyTable and MdlCtlForm.
 * A record holds mask, key name, enabled flag and tag, parted by © and closed by ®; load turns
 * such text into entries, and dispatch compares a pressed code and mask with them. The mask adds 1
 * for SHIFT, 2 for CTRL and 4 for ALT, so 6 reads CTRL+ALT. Dispatch takes the key by reference,
 * because a handled key is set to 0 for the caller.
 */
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/ShortKeyTable.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyTable, NamesAndCodes)
{
    EXPECT_EQ(MdlCtlForm::puKeys_obj().size(), 55);
    const std::pair<const char *, int> cases[] = {{"A", 65}, {"Z", 90}, {"0", 48}, {"9", 57}, {"F1", 112},
                                                  {"F12", 123}, {"INS", 45}, {"DELETE", 46}, {"PAGEUP", 33},
                                                  {"PAGEDOWN", 34}, {"HOME", 36}, {"END", 35}, {"ESCAPE", 27},
                                                  {"TAB", 9}, {"I", 0}, {"DEL", 0}, {"a", 0}};
    for (const auto &[name, code] : cases)
        EXPECT_EQ(MdlCtlForm::gKeyCode(QLatin1String(name)), code) << name;
}

TEST(ShortKeys, DefinitionRecords)
{
    // Five records go in and three stay: HOME, the disabled CTRL+F5 with flag 0, and mask 7 =
    // 1+2+4 with "o", whose key is raised to "O".
    ShortKeyTable t;
    // Three and five fields are skipped; the last record lacks its closing mark.
    t.load(QStringLiteral("0©HOME©True©®2©F5©True®1©F6©True©x©y®2©F5©0©ikinci®7©o©True©Kmt(1)"));
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t.keyTextAt(0), QStringLiteral("HOME"));
    EXPECT_EQ(t.keyTextAt(1), QStringLiteral("CTRL+F5"));
    EXPECT_FALSE(t.itemAt(1)->enabled());
    EXPECT_EQ(t.keyTextAt(2), QStringLiteral("SHIFT+CTRL+ALT+O"));
    EXPECT_EQ(t.itemAt(2)->Key(), QStringLiteral("O"));
    EXPECT_EQ(t.itemAt(2)->Tag(), QStringLiteral("Kmt(1)"));
    // A second load replaces the three entries. Mask and key together identify an entry: the later
    // F5 is dropped, so the tag stays "birinci" and the entry stays enabled. The lookup ignores
    // case, as "f5" shows.
    t.load(QStringLiteral("2©F5©True©birinci®2©F5©0©ikinci®"));
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(t.ShortKeyItem(2, QStringLiteral("f5"))->Tag(), QStringLiteral("birinci"));
    EXPECT_FALSE(t.ShortKeyAdd(2, QStringLiteral("F5"), true, QStringLiteral("üçüncü")));
    EXPECT_TRUE(t.ShortKeyItem(2, QStringLiteral("F5"))->enabled());
}

TEST(ShortKeys, UnknownNamesGiveNoKey)
{
    ShortKeyTable t;
    // A name outside the key table still makes an entry that shows its text, but its code is 0.
    t.load(QStringLiteral("2©I©True©®2©DEL©True©®2©delete©True©®"));
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t.keyTextAt(1), QStringLiteral("CTRL+DEL"));
    EXPECT_EQ(t.itemAt(0)->KeyCode(), 0);
    EXPECT_EQ(t.itemAt(1)->Key(), QString());
    EXPECT_EQ(t.keyTextAt(2), QStringLiteral("CTRL+DELETE"));
    EXPECT_EQ(t.itemAt(2)->KeyCode(), 46);
    // An entry without key never matches, not even a swallowed key.
    int key = 0;
    EXPECT_FALSE(t.dispatch(key, 2, {}));
}

TEST(ShortKeys, CtrlAltNeedsBothModifiers)
{
    ShortKeyTable t;
    t.load(QStringLiteral("6©Q©True©@®"));
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(t.keyTextAt(0), QStringLiteral("CTRL+ALT+Q"));
    EXPECT_EQ(t.itemAt(0)->Mask(), 6);
    QStringList fired;
    auto h = [&](const QString &text, ClsShortKey *) { fired << text; };
    int bare = 81;
    EXPECT_FALSE(t.dispatch(bare, 0, h));
    EXPECT_EQ(bare, 81);
    int combo = 81;
    EXPECT_TRUE(t.dispatch(combo, 6, h));
    EXPECT_EQ(combo, 0);
    EXPECT_EQ(fired, QStringList{"CTRL+ALT+Q"});
}

TEST(ShortKeys, MaskRule)
{
    // Masks 0 to 7 are accepted; 8 and -1 leave the earlier 3 in place.
    const int cases[][2] = {{0, 0}, {5, 5}, {6, 6}, {7, 7}, {8, 3}, {-1, 3}};
    for (const auto &c : cases) {
        ClsShortKey k;
        k.setMask(3);
        k.setMask(c[0]);
        EXPECT_EQ(k.Mask(), c[1]) << c[0];
    }
}

TEST(ShortKeys, NoDispatchWhileAHandlerRuns)
{
    ShortKeyTable t;
    t.load(QStringLiteral("0©F2©True©®0©F3©True©®"));
    QStringList fired;
    // 113 is F2 and 114 is F3, so the inner call would match if the outer handler were not still
    // running.
    int key = 113;
    t.dispatch(key, 0, [&](const QString &text, ClsShortKey *) {
        fired << text;
        int inner = 114;
        t.dispatch(inner, 0, [&](const QString &innerText, ClsShortKey *) { fired << innerText; });
    });
    EXPECT_EQ(fired, QStringList{"F2"});
}

}  // namespace
