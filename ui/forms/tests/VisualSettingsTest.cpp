/*
 * Tests the visual settings and the theme loader of MdlQuxorGenel against a settings store in a
 * folder of the test's own. Writers put a value into the store and, where one is kept, the cache;
 * readers answer from the cache or the store and fall back to a default. Theme loading reads a
 * package file whose path lies in the same store and hands its entries to MdlCtlForm, which must
 * be bound as receiver beforehand. The cache outlives a single test, so the fixture resets it
 * before and after.
 */
#include "ChromeTestSkin.h"

#include "common/formats/ClsPackage.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "testing/TempDirTest.h"
#include "ui/forms/MdlCtlForm.h"
#include "common/services/MdlQuxorGenel_Visual.h"

#include <QtCore/QBuffer>
#include <gtest/gtest.h>

namespace {

class VisualSettings : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The store is moved first and the cache emptied second, so that values read from here on
        // come from the new folder and not from an earlier test.
        MdlReg::setStoreFolder(path(QStringLiteral("settings")));
        MdlQuxorGenel::gAyarCacheReset();
    }
    void TearDown() override { MdlQuxorGenel::gAyarCacheReset(); }
    // Reads the store directly, past the readers and their cache. The fallback "yok" makes a value
    // that was not written differ from any number the tests expect.
    QString stored(const char *section, const char *key)
    {
        return MdlReg::RegValue(0, QLatin1String(section), QLatin1String(key), QStringLiteral("yok"), 0).toString();
    }
};

TEST_F(VisualSettings, WritersKeepTheirRanges)
{
    using namespace MdlQuxorGenel;
    // Each row writes one number and names the text the store must then hold. A value out of range
    // is replaced by a fixed one and not moved to the nearest limit: panel font size 20 becomes 10
    // although 16 is allowed, and transparency -5 becomes 255, not 0.
    struct Case { std::function<void(int)> write; const char *section; const char *key; int given; const char *kept; };
    const Case cases[] = {
        {[](int v) { gAyarYaz_CBarVisualTheme(qint16(v)); }, "Araclar\\Codejock\\CBar", "VisualTheme", 9, "1"},
        {[](int v) { gAyarYaz_CBarVisualTheme(qint16(v)); }, "Araclar\\Codejock\\CBar", "VisualTheme", -1, "1"},
        {[](int v) { gAyarYaz_CBarVisualTheme(qint16(v)); }, "Araclar\\Codejock\\CBar", "VisualTheme", 7, "7"},
        {[](int v) { gAyarYaz_CBarFontSize(qint16(v)); }, "Araclar\\Codejock\\CBar", "FontSize", 13, "8"},
        {[](int v) { gAyarYaz_TPanelFontSize(qint16(v)); }, "Araclar\\Codejock\\TPanel", "FontSize", 20, "10"},
        {[](int v) { gAyarYaz_TPanelFontSize(qint16(v)); }, "Araclar\\Codejock\\TPanel", "FontSize", 16, "16"},
        {[](int v) { gAyarYaz_TPanelItemLayout(qint16(v)); }, "Araclar\\Codejock\\TPanel", "ItemLayout", 1, "3"},
        {[](int v) { gAyarYaz_TPanelItemLayout(qint16(v)); }, "Araclar\\Codejock\\TPanel", "ItemLayout", 2, "2"},
        {[](int v) { gAyarYaz_TPanelHotTrackStyle(qint16(v)); }, "Araclar\\Codejock\\TPanel", "HotTrackStyle", 0, "3"},
        {[](int v) { gAyarYaz_PopUpVisualTheme(qint16(v)); }, "Araclar\\Codejock\\PopUp", "VisualTheme", 6, "0"},
        {[](int v) { gAyarYaz_PopUpAnimation(qint16(v)); }, "Araclar\\Codejock\\PopUp", "Animation", 4, "0"},
        {[](int v) { gAyarYaz_PopUpAllowMove(qint16(v)); }, "Araclar\\Codejock\\PopUp", "AllowMove", 2, "1"},
        {[](int v) { gAyarYaz_FormTransparency(v); }, "Araclar\\Form", "Transparency", 300, "255"},
        {[](int v) { gAyarYaz_FormTransparency(v); }, "Araclar\\Form", "Transparency", -5, "255"},
        {[](int v) { gAyarYaz_FormTransparency(v); }, "Araclar\\Form", "Transparency", 0, "0"},
        {[](int v) { gAyarYaz_TPanelShortKeys(v != 0); }, "Araclar\\Codejock\\TPanel", "ShortKeys", -1, "1"},
        {[](int v) { gAyarYaz_AramaPeriod(qint16(v)); }, "Araclar\\Arama", "Period", 1234, "1234"},
    };
    // The rows run in order on one store, and several share a key, so each result is checked right
    // after its write.
    for (const Case &c : cases) {
        c.write(c.given);
        EXPECT_EQ(stored(c.section, c.key), QLatin1String(c.kept)) << c.key << " " << c.given;
    }
}

TEST_F(VisualSettings, ReadersGiveDefaultsAndKeepTheirCache)
{
    using namespace MdlQuxorGenel;
    // The store is empty here, so these are the defaults. The calls matter as well: reading the
    // font size now puts 12 into the cache for the steps below.
    EXPECT_EQ(gAyarOku_TPanelFontSize(), 12);
    EXPECT_EQ(gAyarOku_CBarFontName(), QStringLiteral("Verdana"));
    EXPECT_EQ(gAyarOku_PopUpTransparency(), 255);
    EXPECT_EQ(gAyarOku_TControlColor(), 32);
    EXPECT_TRUE(gAyarOku_TPanelISShortKeyCaption());
    EXPECT_FALSE(gAyarOku_OnIzlemeAfterPrintClose());
    EXPECT_EQ(gAyarOku_OnIzlemeTip(), 2);
    // Another program changes the store: cached values stay, uncached ones follow.
    MdlReg::RegValue(1, QStringLiteral("Araclar\\Codejock\\TPanel"), QStringLiteral("FontSize"), QStringLiteral("9"), 0);
    MdlReg::RegValue(1, QStringLiteral("Araclar\\OnIzleme"), QStringLiteral("Tip"), QStringLiteral("5"), 0);
    // The store holds 9 by now, yet the reader still answers 12 from its cache. The preview type
    // is read afresh and follows from 2 to 5.
    EXPECT_EQ(gAyarOku_TPanelFontSize(), 12);
    EXPECT_EQ(gAyarOku_OnIzlemeTip(), 5);
    // The writer updates cache and store together.
    gAyarYaz_TPanelFontSize(14);
    EXPECT_EQ(gAyarOku_TPanelFontSize(), 14);
    // With the cache emptied, 14 can come from nowhere but the store, which proves that the writer
    // reached both.
    gAyarCacheReset();
    EXPECT_EQ(gAyarOku_TPanelFontSize(), 14);
}

TEST_F(VisualSettings, ThemeLoadHandsTheEntriesToTheChrome)
{
    const QString pkgPath = path(QStringLiteral("tema.qxt"));
    // The skin picture is saved as BMP into memory, since the package takes its entries as bytes.
    QByteArray skinBmp;
    {
        QBuffer b(&skinBmp);
        b.open(QIODevice::WriteOnly);
        chrometest::drawnSkin()->Picture().save(&b, "BMP");
    }
    QString err;
    // Two of the three entry names begin with the current theme's prefix, so it is asked for and
    // not written out; the colours are shared under a fixed name.
    const QString prefix = MdlQuxorGenel::themePrefix();
    ASSERT_TRUE(ClsPackage::Build(pkgPath,
                                  {{QStringLiteral("GNL_TxtColors"), ClsPackage::KindText, chrometest::colorText().toUtf8()},
                                   {prefix + QStringLiteral("_TxtCtlForm"), ClsPackage::KindText, SkinSlices::builtInMeasures().toUtf8()},
                                   {prefix + QStringLiteral("_BmpCtlForm"), ClsPackage::KindBmp, skinBmp}},
                                  &err))
        << qPrintable(err);
    // Binding comes before the load, because the entries are handed over while Theme_Load runs.
    MdlCtlForm::bindThemeReceiver();
    // The machine-wide path serves when the user has none, and is copied to the user.
    MdlReg::RegValue(1, QStringLiteral("Araçlar\\Theme"), QStringLiteral("FileName"), pkgPath, MdlReg::HKEY_LOCAL_MACHINE);
    // False means that a theme was loaded. The machine-wide section is spelled with "ç" and the
    // user's with "c"; the two are separate names, and the path must turn up under the second.
    EXPECT_FALSE(MdlQuxorGenel::Theme_Load(true));
    EXPECT_EQ(MdlReg::RegValue(0, QStringLiteral("Araclar\\Theme"), QStringLiteral("FileName"), QString(), 0).toString(), pkgPath);
    EXPECT_EQ(MdlCtlForm::puMeasures_str(), SkinSlices::builtInMeasures());
    EXPECT_EQ(MdlCtlForm::puColors_str(), chrometest::colorText());
    ASSERT_TRUE(MdlCtlForm::puPictureForm_obj());
    EXPECT_EQ(MdlCtlForm::puPictureForm_obj()->Width(), chrometest::drawnSkin()->Width());
}

TEST_F(VisualSettings, MissingThemeFileCountsAsNoTheme)
{
    MdlReg::RegValue(1, QStringLiteral("Araclar\\Theme"), QStringLiteral("FileName"), path(QStringLiteral("yok.qxt")), 0);
    // Catches the messages in place of a dialog, so it must exist before the first load.
    qx::ScriptedMessages messages;
    // True stands for no theme. The argument decides whether the failure is shown: the first call
    // adds a message, the second gives the same result in silence, so the count stays at 1.
    EXPECT_TRUE(MdlQuxorGenel::Theme_Load(true));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Tema yüklenemedi!."));
    EXPECT_TRUE(MdlQuxorGenel::Theme_Load(false));
    EXPECT_EQ(messages.count(), 1);
}

}  // namespace
