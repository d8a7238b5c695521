/*
 * Tests the checks on the regional date and number formats, the browser control version and the
 * PDF reader version. The fixture points the registry helper at a settings folder in the test's
 * own temp directory, so a value is missing until a test writes it. The format tests set an
 * override and catch the message boxes a check raises. The format and browser checks return true
 * when they refuse. Store folder and override are shared state outside the fixture, so TearDown
 * resets both.
 */
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "ServicesTestSupport.h"
#include "testing/TempDirTest.h"

#include <QtCore/QLocale>
#include <gtest/gtest.h>

using namespace MdlQuxorGenel;

namespace {

class Regional : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        svctest::resetModule();
        MdlReg::setStoreFolder(path(QStringLiteral("settings")));
    }
    void TearDown() override
    {
        MdlReg::setStoreFolder(QString());
        clearRegionalFormatOverride();
    }
    // Starts from the Turkish format and replaces four fields, so a case differs only in what it
    // names. The override stays in force until the next call or TearDown.
    static void useFormat(const char *date, const char *sep, const char *dec, const char *group)
    {
        RegionalFormat f = turkishRegionalFormat();
        f.shortDateFormat = QString::fromUtf8(date);
        f.dateSeparator = QString::fromUtf8(sep);
        f.decimalSymbol = QString::fromUtf8(dec);
        f.groupSymbol = QString::fromUtf8(group);
        setRegionalFormatOverride(f);
    }
};

TEST_F(Regional, ShortDateFormat)
{
    // Letter case does not matter and a slash is accepted when format and separator agree.
    // One-digit days, two-digit years and year-first order are refused, and so is a separator that
    // differs from the one inside the format.
    struct Case {
        const char *format, *sep;
        bool bad;
    } cases[] = {
        {"dd.MM.yyyy", ".", false}, {"DD/mm/YYYY", "/", false}, {"d.M.yyyy", ".", true},
        {"dd.MM.yy", ".", true},    {"yyyy-MM-dd", "-", true},  {"dd.MM.yyyy", "/", true},
    };
    for (const Case &c : cases) {
        useFormat(c.format, c.sep, ",", ".");
        // A new box each turn, so the count below covers this case alone.
        qx::ScriptedMessages box;
        EXPECT_EQ(Main_DateFormat(true), c.bad) << c.format;
        EXPECT_EQ(box.count(), c.bad ? 1 : 0);
        if (c.bad) {
            EXPECT_EQ(box.lastText(), QStringLiteral("Bölgesel ayarlarda \nKısa tarih biçimi 'gg.aa.yyyy' Olmalı!.."));
            EXPECT_EQ(box.shown().first().icon, qx::IconCritical);
        }
    }
    // With false the check still returns its verdict but shows no message.
    useFormat("d.M.yyyy", ".", ",", ".");
    qx::ScriptedMessages quiet;
    EXPECT_TRUE(Main_DateFormat(false));
    EXPECT_EQ(quiet.count(), 0);
}

TEST_F(Regional, StockSystemLocalesPass)
{
    // The program's own formats decide, whatever the system locale: a stock
    // Turkish or C.UTF-8 system must not stop the start checks.
    const QLocale before = QLocale();
    for (const QLocale &loc : {QLocale(QLocale::Turkish, QLocale::Turkey), QLocale::c(), QLocale::system(),
                               QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // The default locale is process-wide. The loop uses EXPECT, not ASSERT, so a failure
        // cannot return before the old locale is put back.
        QLocale::setDefault(loc);
        clearRegionalFormatOverride();
        qx::ScriptedMessages box;
        EXPECT_FALSE(Main_DateFormat(true)) << loc.name().toStdString();
        EXPECT_FALSE(Main_NumberFormat(true)) << loc.name().toStdString();
        EXPECT_EQ(box.count(), 0);
        EXPECT_EQ(regionalFormat().shortDateFormat, QStringLiteral("dd.MM.yyyy"));
        EXPECT_EQ(regionalFormat().decimalSymbol, QStringLiteral(","));
        EXPECT_EQ(regionalFormat().groupSymbol, QStringLiteral("."));
    }
    QLocale::setDefault(before);
}

TEST_F(Regional, NumberSymbols)
{
    useFormat("dd.MM.yyyy", ".", ",", ".");
    EXPECT_FALSE(Main_NumberFormat(true));
    // A comma for both decimals and grouping is the refused case.
    useFormat("dd.MM.yyyy", ".", ",", ",");
    qx::ScriptedMessages box;
    EXPECT_TRUE(Main_NumberFormat(true));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("Bölgesel ayarlarda \nOndalık simgesi ile basamak gruplandırma "
                                             "simgesi\naynı olamaz!.."));
}

TEST_F(Regional, BrowserControlVersion)
{
    // A 64-bit build (8-byte pointers) uses the WOW6432Node branch; the test has to write where
    // the check reads.
    const QString key = sizeof(void *) == 8 ? QStringLiteral("SOFTWARE\\WOW6432Node\\Microsoft\\Internet Explorer")
                                            : QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer");
    const QString emu = key + QStringLiteral("\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");
    EXPECT_TRUE(gf_bln_TarayiciKontrol(false)) << "missing version";
    // A last argument of 1 writes the value, 0 reads it.
    MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, key, QStringLiteral("svcVersion"), MdlReg::REG_SZ,
                        QStringLiteral("9.0.8112"), 1);
    EXPECT_TRUE(gf_bln_TarayiciKontrol(false));
    MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, key, QStringLiteral("svcVersion"), MdlReg::REG_SZ,
                        QStringLiteral("11.0.19041"), 1);
    EXPECT_FALSE(gf_bln_TarayiciKontrol(false));
    // The passing check also left the emulation entry for quxor.exe, although it was called with
    // false.
    EXPECT_EQ(MdlReg::RegApiValue(MdlReg::HKEY_LOCAL_MACHINE, emu, QStringLiteral("quxor.exe"), MdlReg::REG_DWORD,
                                  QVariant(), 0),
              QStringLiteral("11000"));
}

TEST_F(Regional, PdfReaderStateAndSwitch)
{
    EXPECT_EQ(PDFVersion(), QStringLiteral("0.0"));
    EXPECT_EQ(PDFState(0), 255);
    auto setVersion = [](const QString &v) {
        MdlReg::RegApiValue(MdlReg::HKEY_CLASSES_ROOT, QStringLiteral("AcroExch.FDFDoc\\AcrobatVersion"), QString(),
                            MdlReg::REG_SZ, v, 1);
    };
    // The fallback "-" tells an entry that was never written from one holding zeros.
    auto editFlags = [](const char *doc) {
        return MdlReg::RegApiValue(MdlReg::HKEY_CLASSES_ROOT, QString::fromLatin1(doc), QStringLiteral("EditFlags"),
                                   MdlReg::REG_SZ, QVariant(), 0, QStringLiteral("-"));
    };
    // Version 8.1 gives state 1 and leaves the document flags unwritten.
    setVersion(QStringLiteral("8.1"));
    EXPECT_EQ(PDFState(1), 1);
    EXPECT_EQ(editFlags("AcroExch.Document.7"), QStringLiteral("-"));

    setVersion(QStringLiteral("10.0"));
    EXPECT_EQ(PDFState(1), 0);
    EXPECT_EQ(editFlags("AcroExch.Document.7"), QStringLiteral("00000001"));
    EXPECT_EQ(MdlReg::RegApiValue(MdlReg::HKEY_CURRENT_USER,
                                  QStringLiteral("Software\\Adobe\\Acrobat Reader\\10.0\\Originals"),
                                  QStringLiteral("bBrowserIntegration"), MdlReg::REG_DWORD, QVariant(), 0),
              QStringLiteral("1"));
    // Version 11.0 moves the flags to Document.11, and argument 2 writes zeros. The 2015.1 step
    // then has a different value to overwrite, which proves its write.
    setVersion(QStringLiteral("11.0"));
    EXPECT_EQ(PDFState(2), 0);
    EXPECT_EQ(editFlags("AcroExch.Document.11"), QStringLiteral("00000000"));
    setVersion(QStringLiteral("2015.1"));
    EXPECT_EQ(PDFState(1), 0);
    EXPECT_EQ(editFlags("AcroExch.Document.11"), QStringLiteral("00000001"));
}

}  // namespace
