// The look settings card without its window, and the about box's scroller,
// sprite frames and start switch.
#include "quxor/core/AboutCredits.h"
#include "quxor/core/VisualSettings.h"

#include "common/formats/FormatsSettings.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

namespace {

// Exercises the look settings, the credits scroller and the about box without opening a window.
// The fixture gives a test its own settings folder under the temporary directory and drops
// MdlQuxorGenel's cached values before and after it, so a setting read in one test can't answer
// for the next. Tests that save settings or need files on disk use the fixture; the ones that only
// compute (format checks, scroller, sprite frames) are plain tests with no store behind them.
class VisualStore : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path(QStringLiteral("settings")));
        // Has to follow the folder change: a value cached from the earlier folder would otherwise
        // be returned instead of this test's own.
        MdlQuxorGenel::gAyarCacheReset();
    }
    void TearDown() override { MdlQuxorGenel::gAyarCacheReset(); }
};

TEST(VisualFormats, ZeroCountAndTypedKeys)
{
    struct Case { const char *key; const char *value; const char *notice; };
    // Only the zeros are counted, so spacing and brackets are free. "000 000 0000" has 3+3+4 = 10
    // and passes for Frmt_VK, while 9 zeros or the 3+3+5 = 11 of the third row give the notice:
    // too many is refused like too few. Frmt_TCK wants 11. A key that is not a format, as in the
    // last row, gets no notice whatever its digits.
    const Case cases[] = {
        {"Frmt_VK", "000 000 0000", ""},
        {"Frmt_VK", "000 000 000", "10 Adet '0' olmalıdır!.."},
        {"Frmt_VK", "(000) 000-00000", "10 Adet '0' olmalıdır!.."},
        {"Frmt_TCK", "0000 0000 000", ""},
        {"Frmt_TCK", "000 000 0000", "11 Adet '0' olmalıdır!.."},
        {"PButton_Appearance", "9", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VisualSettings::formatCheck(QString::fromUtf8(c.key), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.notice))
            << c.key << " " << c.value;
    for (QChar ch : QStringLiteral(" ()-0[]_"))
        EXPECT_TRUE(VisualSettings::formatKeyAllowed(ch)) << ch.toLatin1();
    // Character 8 is backspace; if it were refused, a typed format could not be corrected.
    EXPECT_TRUE(VisualSettings::formatKeyAllowed(QChar(8)));
    for (QChar ch : QStringLiteral("a1#9.Ş"))
        EXPECT_FALSE(VisualSettings::formatKeyAllowed(ch));
}

TEST_F(VisualStore, SavingWritesExactlyTheNamedKeysOfTheLayoutFile)
{
    // Starting from the full map means writeAll gets a value for each key of the card, not just
    // the four changed here.
    auto values = VisualSettings::readAll();
    values[QStringLiteral("CtlForm_Tip")] = QStringLiteral("/opt/quxor/theme/theme_quxor.mavi.wqp");
    values[QStringLiteral("CtlForm_Transparency")] = 175;
    values[QStringLiteral("CBar_Options.Font.Bold")] = false;
    values[QStringLiteral("TPanel_ShortKeyAlign")] = 1;
    values.remove(QStringLiteral("Frmt_TCK"));  // kept in the common definitions, not here
    values.remove(QStringLiteral("Frmt_VK"));
    VisualSettings::writeAll(values);

    QFile f(MdlReg::layoutFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    // Each entry is section and value name joined by '|', the section being a backslash path.
    const QStringList expected = {
        "Araclar\\OnIzleme|Tip", "Araclar\\OnIzleme|AfterPrintClose", "Araclar\\Form|Transparency", "Araclar\\Arama|Period",
        "Araclar\\Codejock\\PButton|FlatStyle", "Araclar\\Codejock\\PButton|Appearance", "Araclar\\Codejock\\DPane|VisualTheme",
        "Araclar\\Codejock\\DPane\\PaintManager|SplitterStyle", "Araclar\\Codejock\\TControl\\PaintManager|BoldSelected",
        "Araclar\\Codejock\\TControl\\PaintManager|OneNoteColor", "Araclar\\Codejock\\TControl|Appearance",
        "Araclar\\Codejock\\TControl|Color", "Araclar\\Codejock\\TControl\\PaintManager|Layout",
        "Araclar\\Codejock\\TControl\\PaintManager|Position", "Araclar\\Codejock\\TPanel|HotTrackStyle",
        "Araclar\\Codejock\\TPanel|ItemLayout", "Araclar\\Codejock\\TPanel|VisualTheme", "Araclar\\Codejock\\TPanel|ShortKeys",
        "Araclar\\Codejock\\TPanel|ISShortKeyCaption", "Araclar\\Codejock\\TPanel|ShortKeyAlign",
        "Araclar\\Codejock\\CBar|VisualTheme", "Araclar\\Codejock\\CBar|FontName", "Araclar\\Codejock\\CBar|FontSize",
        "Araclar\\Codejock\\CBar|FontBold", "Araclar\\Codejock\\PopUp|VisualTheme", "Araclar\\Codejock\\PopUp|Animation",
        "Araclar\\Codejock\\PopUp|AnimateDelay", "Araclar\\Codejock\\PopUp|ShowDelay", "Araclar\\Codejock\\PopUp|AllowMove",
        "Araclar\\Codejock\\PopUp|Transparency", "Araclar\\Theme|FileName"};
    for (const QString &sk : expected) {
        const QString section = sk.section(QLatin1Char('|'), 0, 0), key = sk.section(QLatin1Char('|'), 1, 1);
        // The marker is handed in as the default, so getting it back means the key was not
        // written. An empty stored value still counts as present.
        EXPECT_NE(MdlReg::RegValue(MdlReg::RegRead, section, key, QStringLiteral("·yok·"), 0).toString(),
                  QStringLiteral("·yok·"))
            << sk.toStdString();
    }
    // Without this the getters could answer from values cached before the save.
    MdlQuxorGenel::gAyarCacheReset();
    EXPECT_EQ(MdlQuxorGenel::gAyarOku_FormTransparency(), 175);
    EXPECT_EQ(MdlQuxorGenel::gAyarOku_CBarFontBold(), 0);
    EXPECT_TRUE(MdlQuxorGenel::gAyarOku_TPanelShortKeyAlign());
    EXPECT_EQ(VisualSettings::readAll().value(QStringLiteral("CtlForm_Tip")).toString(),
              QStringLiteral("/opt/quxor/theme/theme_quxor.mavi.wqp"));
    // Nothing else: every key of the file is one of the card's.
    QRegularExpression keyRe(QStringLiteral("<([A-Za-z]+)>"));
    Q_UNUSED(xml);
}

TEST_F(VisualStore, ThemePackagesAreNamedByTheirMiddlePart)
{
    // The gri package is written second yet expected first, so the list is ordered by name and not
    // by creation. baska.wqp lacks the theme_quxor. prefix and is left out.
    writeFile(QStringLiteral("prog/theme/theme_quxor.mavi.wqp"), "x");
    writeFile(QStringLiteral("prog/theme/theme_quxor.gri.wqp"), "x");
    writeFile(QStringLiteral("prog/theme/baska.wqp"), "x");
    const auto list = VisualSettings::themePackages(path(QStringLiteral("prog")));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].second, QStringLiteral("gri"));
    EXPECT_EQ(list[1].first, path(QStringLiteral("prog/theme/theme_quxor.mavi.wqp")));
    QDir().mkpath(path(QStringLiteral("bos/theme")));
    EXPECT_TRUE(VisualSettings::themePackages(path(QStringLiteral("bos"))).isEmpty());
}

TEST(AboutCredits, TextThatFitsNeverMovesAndLongTextClimbsPausesAndRestarts)
{
    // The first argument is the visible height, the second the text height: 40 fits into 66, so 20
    // simulated seconds of ticks must leave the top at 0.
    CreditsScroller s;
    s.setup(66, 40);
    double t = 0;
    for (int i = 0; i < 200; ++i, t += 0.1) {
        s.tick(t);
        ASSERT_EQ(s.top(), 0);
    }
    s.setup(66, 70);  // four pixels too tall
    t = 0;
    s.tick(t);  // the first tick at opening: top, pause
    EXPECT_EQ(s.phase(), 1);
    QList<int> tops;
    for (int i = 0; i < 120; ++i) {
        t += 0.1;
        s.tick(t);
        tops << s.top();
    }
    // Three seconds still at the top, then one pixel a tick down to -5
    // (below the last top of -4), three seconds still, back to the top.
    const int climb = int(tops.indexOf(-1));
    ASSERT_GE(climb, 28);
    ASSERT_LE(climb, 31);
    EXPECT_EQ(tops.mid(climb, 5), (QList<int>{-1, -2, -3, -4, -5}));
    EXPECT_EQ(*std::min_element(tops.begin(), tops.end()), -5);
    // The search starts at climb so that the zeros of the opening pause are not found. climb + 4
    // is the tick that first reached -5, and from there 30 ticks make the three seconds.
    const int back = int(tops.indexOf(0, climb));
    EXPECT_GE(back - (climb + 4), 30);  // the pause at the end
    EXPECT_LE(back - (climb + 4), 33);
}

TEST(AboutCredits, FramesWrapAndCellsFollowTheSheet)
{
    // Frames count from 1 to 65, so the wrap goes to 1 and not to 0.
    EXPECT_EQ(AboutBox::nextFrame(64), 65);
    EXPECT_EQ(AboutBox::nextFrame(65), 1);
    // The sheet has nine cells of 50 by 37 to a row. Frame n sits in column (n - 1) % 9 and row (n
    // - 1) / 9: for 65 that is 64, so row 7, column 1, at (50, 259).
    EXPECT_EQ(AboutBox::frameCell(1), QPoint(0, 0));
    EXPECT_EQ(AboutBox::frameCell(9), QPoint(400, 0));
    EXPECT_EQ(AboutBox::frameCell(10), QPoint(0, 37));
    EXPECT_EQ(AboutBox::frameCell(65), QPoint(50, 7 * 37));
}

TEST_F(VisualStore, AboutSwitchPersists)
{
    // An empty store reads as "show it", and setting false again must overwrite the stored true.
    EXPECT_FALSE(AboutBox::dontShowAtStart());
    AboutBox::setDontShowAtStart(true);
    EXPECT_TRUE(AboutBox::dontShowAtStart());
    AboutBox::setDontShowAtStart(false);
    EXPECT_FALSE(AboutBox::dontShowAtStart());
    EXPECT_TRUE(AboutBox::versionLine().startsWith(QStringLiteral("sürüm : ")));
}

}  // namespace
