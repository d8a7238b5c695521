/*
 * Checks how a window's place is written as JSON, how a stored place is fitted to a screen, and
 * how both work through the settings store with a live dialog. The first two tests call
 * formPosJson and formPosPlace with plain numbers. The fixture points the store at a temporary
 * folder and pins the screen to 1920 x 1080, so the round trip gives the same figures on any
 * machine.
 */
#include "common/helpers/MdlReg.h"
#include "testing/TempDirTest.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlQuxorGenel_FormPos.h"

#include <QtWidgets/QDialog>

using MdlQuxorGenel::FormPlacement;

namespace {

// Width and height are written only for a sizable window, and state 2 drops the bounds altogether,
// so a reader must cope with members that are absent.
TEST(FormPosJson, MembersByWindowStateAndSizing)
{
    EXPECT_EQ(MdlQuxorGenel::formPosJson(0, 10, 20, 300, 200, true),
              QStringLiteral("{\"form\":{\"left\":10,\"top\":20,\"width\":300,\"height\":200,\"state\":0}}"));
    EXPECT_EQ(MdlQuxorGenel::formPosJson(0, 10, 20, 300, 200, false),
              QStringLiteral("{\"form\":{\"left\":10,\"top\":20,\"state\":0}}"));
    EXPECT_EQ(MdlQuxorGenel::formPosJson(2, 10, 20, 300, 200, true), QStringLiteral("{\"form\":{\"state\":2}}"));
}

// On a 1920 x 1080 screen a window of 800 x 600 is centred at 560, 240.
TEST(FormPosPlace, StoredPlacementsAreKeptOnTheScreen)
{
    const QSize screen(1920, 1080);
    const QRect current(0, 0, 800, 600);
    auto j = [](int l, int t, int w, int h) { return MdlQuxorGenel::formPosJson(0, l, t, w, h, true); };
    struct Case {
        const char *what;
        QString stored;
        bool enabled, sizable;
        FormPlacement want;
    } cases[] = {
        {"as stored", j(100, 50, 900, 700), true, true, {100, 50, 900, 700, 0}},
        {"right edge beyond the screen: centred left, top kept", j(1500, 50, 900, 700), true, true, {560, 50, 900, 700, 0}},
        {"left on a screen that is gone", j(2500, 900, 800, 600), true, true, {560, 240, 800, 600, 0}},
        {"negative left", j(-20, 30, 800, 600), true, true, {560, 30, 800, 600, 0}},
        {"too small for the minimum", j(10, 10, 20, 20), true, true, {10, 10, 67, 67, 0}},
        {"not sizable keeps its size", j(10, 10, 300, 300), true, false, {10, 10, 800, 600, 0}},
        {"maximised keeps the current bounds", MdlQuxorGenel::formPosJson(2, 1, 2, 3, 4, true), true, true,
         {560, 240, 800, 600, 2}},
        {"reading disabled", j(100, 50, 900, 700), false, true, {560, 240, 800, 600, 0}},
        {"nothing stored", QString(), true, true, {560, 240, 800, 600, 0}},
        {"unreadable text", QStringLiteral("{form"), true, true, {560, 240, 800, 600, 0}},
        {"missing left", QStringLiteral("{\"form\":{\"top\":5,\"state\":0}}"), true, true, {560, 5, 800, 600, 0}},
    };
    for (const Case &c : cases) {
        // Each axis is judged alone. Stored left 1500 plus width 900 gives 2400, past 1920, so
        // left falls back to 560 while top 50 stays. That 560 is (1920 - 800) / 2: the centre is
        // worked out from the current width, not the stored 900. The two 67s are the least width
        // and height, which is why 20 x 20 comes out as 67 x 67.
        const FormPlacement p = MdlQuxorGenel::formPosPlace(c.stored, c.enabled, c.sizable, screen, current, 0, 67, 67);
        EXPECT_EQ(QRect(p.left, p.top, p.width, p.height), QRect(c.want.left, c.want.top, c.want.width, c.want.height))
            << c.what;
        EXPECT_EQ(p.state, c.want.state) << c.what;
    }
}

class FormPosStore : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path());
        MdlQuxorGenel::setFormPosScreenSizeOverride(QSize(1920, 1080));
    }
    void TearDown() override
    {
        // The save runs while the store still points at the temporary folder; after the reset it
        // would no longer go there.
        MdlReg::RegXmlSave();
        MdlReg::setStoreFolder(QString());
        MdlQuxorGenel::setFormPosScreenSizeOverride(QSize());
    }
};

TEST_F(FormPosStore, WindowComesBackWhereItWasLeft)
{
    const QString section = QStringLiteral("Muhasebe\\FrmDeneme");
    {
        QDialog w;
        w.setObjectName(QStringLiteral("FrmDeneme"));
        CtlForm chrome(&w);
        w.setGeometry(140, 90, 700, 500);
        MdlQuxorGenel::FormPOSSave(&chrome, section, false);
        EXPECT_EQ(MdlReg::RegValue(MdlReg::RegRead, section, QStringLiteral("FrmDeneme"), QStringLiteral("yok"), 0),
                  QVariant(QStringLiteral("yok")))
            << "saving disabled writes nothing";
        MdlQuxorGenel::FormPOSSave(&chrome, section, true);
    }
    MdlReg::RegXmlSave();
    QDialog w;
    w.setObjectName(QStringLiteral("FrmDeneme"));
    CtlForm chrome(&w);
    w.resize(400, 300);
    MdlQuxorGenel::FormPOSRead(&chrome, section, true);
    EXPECT_EQ(w.geometry(), QRect(140, 90, 700, 500));
    MdlQuxorGenel::FormPOSRead(&chrome, section, false);
    // The window is 700 x 500 by now, so the centre is (1920 - 700) / 2 = 610 and (1080 - 500) / 2
    // = 290; the size stays.
    EXPECT_EQ(w.geometry(), QRect(610, 290, 700, 500)) << "reading disabled centres the window";
}

}  // namespace
