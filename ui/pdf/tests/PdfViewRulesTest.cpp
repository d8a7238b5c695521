/*
 * Checks the PdfViewRules functions through tables of input and expected result, without a window.
 * The first tests cover what the viewer does with zoom, pages, rotation, layout bits and
 * placeholder paths, the last two how the browser lists files and names copies and attachments.
 * The loops use EXPECT and print the input, so one failing row does not hide the rest.
 */
#include "ui/pdf/PdfViewRules.h"

#include "testing/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

TEST(PdfViewerRules, ZoomStepsInAndOutOfTheTable)
{
    // Zoom is counted with 72 as 100 percent. A value between two steps goes to its neighbour: 80
    // steps out to 72 and in to 98. Past the last step, 1000 comes back to 576 in both directions.
    struct Case { float from; bool in; float to; };
    const Case cases[] = {
        {72, false, 54}, {80, false, 72}, {80, true, 98}, {72, true, 98}, {18, false, 18},
        {576, true, 576}, {576, false, 288}, {1000, false, 576}, {1000, true, 576},
        // Below the table's first step: in and out both stay at the first step.
        {4.32f, true, 18}, {4.32f, false, 18},
    };
    for (const Case &c : cases) {
        const float got = c.in ? PdfViewRules::zoomIn(c.from) : PdfViewRules::zoomOut(c.from);
        EXPECT_FLOAT_EQ(got, c.to) << c.from << (c.in ? " in" : " out");
    }
}

TEST(PdfViewerRules, ZoomBoxIsAPercentKeptBetween6And1600)
{
    // The box's percent is multiplied by 0.72, so 100 gives 72 and 200 gives 144. The limits 6 and
    // 1600 become 4.32 and 1152. Text that is no number ends at the lower limit, and a trailing
    // percent sign is accepted.
    const std::pair<const char *, float> cases[] = {
        {"100", 72}, {"5", 6 * 0.72f}, {"0", 6 * 0.72f}, {"1601", 1600 * 0.72f}, {"200%", 144}, {"abc", 6 * 0.72f},
        {"-50", 6 * 0.72f}};
    for (const auto &[text, zoom] : cases)
        EXPECT_FLOAT_EQ(PdfViewRules::zoomFromPercentText(QString::fromLatin1(text)), zoom) << text;
    EXPECT_EQ(PdfViewRules::zoomText(72), QStringLiteral("100%"));
    // 98 / 0.72 is 136.1, shown as a whole percent.
    EXPECT_EQ(PdfViewRules::zoomText(98), QStringLiteral("136%"));
}

TEST(PdfViewerRules, PageBoxAndMovesStayWithinTheDocument)
{
    // Empty and negative text lead to page 1. The long number does not fit a 32-bit int and must
    // still end at the last page instead of wrapping or counting as 0.
    const std::tuple<const char *, int, int> cases[] = {
        {"0", 5, 1}, {"99", 5, 5}, {"3", 5, 3}, {"", 5, 1}, {"-2", 5, 1}, {"99999999999", 5, 5}};
    for (const auto &[text, count, page] : cases)
        EXPECT_EQ(PdfViewRules::pageFromText(QString::fromLatin1(text), count), page) << text;
    EXPECT_EQ(PdfViewRules::clampPage(6, 5), 5);
    // A document without pages still gives page 1, so the upper limit of 0 must not win over the
    // lower one.
    EXPECT_EQ(PdfViewRules::clampPage(0, 0), 1);
}

TEST(PdfViewerRules, NavigationIsEnabledOnlyWhereAMoveLeadsSomewhere)
{
    using N = PdfViewRules::Navigation;
    // The first two flags are on once there is an earlier page, the last three while a later one
    // exists. A count of 0 or 1 turns all five off.
    struct Case { int page, count; N nav; };
    const Case cases[] = {
        {1, 1, N{false, false, false, false, false}},
        {1, 0, N{false, false, false, false, false}},
        {1, 5, N{false, false, true, true, true}},
        {3, 5, N{true, true, true, true, true}},
        {5, 5, N{true, true, false, false, false}},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(PdfViewRules::navigation(c.page, c.count) == c.nav) << c.page << "/" << c.count;
}

TEST(PdfViewerRules, RotationWrapsWithinTheFourQuarters)
{
    // A quarter is 90 degrees: 0 to the left wraps to 270 instead of -90, and 270 to the right
    // gives 0, not 360.
    EXPECT_EQ(PdfViewRules::rotateLeft(0), 270);
    EXPECT_EQ(PdfViewRules::rotateRight(270), 0);
    EXPECT_EQ(PdfViewRules::rotateLeft(90), 0);
    EXPECT_EQ(PdfViewRules::rotateRight(90), 180);
}

TEST(PdfViewerRules, LayoutBitsOneAndTwoExcludeEachOtherTheRestToggle)
{
    const int open = PdfViewRules::kOpenFlags;
    EXPECT_EQ(open, 1 | 4 | 64);
    // Choosing 2 clears 1 and keeps the other bits, 69 to 70. Choosing the bit already set changes
    // nothing, unlike layoutToggle, where 4 turns 69 into 65.
    EXPECT_EQ(PdfViewRules::layoutChoose(open, 2), 2 | 4 | 64);
    EXPECT_EQ(PdfViewRules::layoutChoose(2 | 4 | 64, 1), open);
    EXPECT_EQ(PdfViewRules::layoutChoose(open, 1), open);
    EXPECT_EQ(PdfViewRules::layoutToggle(open, 4), 1 | 64);
    EXPECT_EQ(PdfViewRules::layoutToggle(PdfViewRules::layoutToggle(open, 16), 32), open | 16 | 32);
}

TEST(PdfViewerRules, LayoutTextCarriesItsVersionInTenDigits)
{
    EXPECT_EQ(PdfViewRules::layoutHeader(2), QStringLiteral("<!-- {·0000000002·} -->"));
    // The version is read from the front of a longer text, as a layout carries its XML after the
    // header.
    const QString text = PdfViewRules::layoutHeader(17) + QStringLiteral("\r\n<DesignerFile/>");
    EXPECT_EQ(PdfViewRules::layoutVersion(text), 17L);
    // No header, a letter among the digits and a header cut short all give nullopt, so a bad
    // layout cannot pass for version 0.
    EXPECT_EQ(PdfViewRules::layoutVersion(QStringLiteral("<DesignerFile/>")), std::nullopt);
    EXPECT_EQ(PdfViewRules::layoutVersion(QStringLiteral("<!-- {·00000x0002·} -->")), std::nullopt);
    EXPECT_EQ(PdfViewRules::layoutVersion(QStringLiteral("<!-- {·0000")), std::nullopt);
}

TEST(PdfViewerRules, PlaceholderPathsUnderTheProgramFolderOrEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("_data/_rapor"));
    const QString file = dir.filePath(QStringLiteral("_data/_rapor/empty.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An absolute path is taken as it is, whatever the folder. A path starting with a dot and a
    // slash of either kind is resolved under the folder, with backslashes turned round.
    EXPECT_EQ(PdfViewRules::placeholderPath(file, QStringLiteral("/nowhere")), file);
    EXPECT_EQ(PdfViewRules::placeholderPath(QStringLiteral(".\\_data\\_rapor\\empty.pdf"), dir.path()), file);
    EXPECT_EQ(PdfViewRules::placeholderPath(QStringLiteral("./_data/_rapor/none.pdf"), dir.path()), QString());
    // The file exists under the folder, but without the leading dot the path is not taken as
    // relative to it and gives an empty result.
    EXPECT_EQ(PdfViewRules::placeholderPath(QStringLiteral("_data/_rapor/empty.pdf"), dir.path()), QString());
    EXPECT_EQ(PdfViewRules::placeholderPath(QString(), dir.path()), QString());
}

TEST(PdfBrowserRules, FileNamesOfFourPartsAreListed)
{
    const auto tf = PdfViewRules::listEntry(QStringLiteral("TF_2024_03-Mart_[1].pdf"), QStringLiteral("/k/_pdf"));
    ASSERT_TRUE(tf);
    EXPECT_EQ(tf->type, QStringLiteral("TF"));
    EXPECT_EQ(tf->year, QStringLiteral("2024"));
    EXPECT_EQ(tf->month, QStringLiteral("03-Mart"));
    EXPECT_EQ(tf->title, QStringLiteral("Dosya [1].pdf"));
    EXPECT_EQ(tf->fileName, QStringLiteral("TF_2024_03-Mart_[1].pdf"));
    EXPECT_EQ(tf->filePath, QStringLiteral("/k/_pdf"));
    // These split at the underscores into one, three, five and five parts; in the last name the
    // empty parts at both ends count too.
    for (const char *name : {"rapor.pdf", "TF_2024_03-Mart.pdf", "TF_2024_03_Mart_[1].pdf", "_2024_03-Mart_[1].pdf_"})
        EXPECT_FALSE(PdfViewRules::listEntry(QString::fromLatin1(name), QString())) << name;
}

TEST(PdfBrowserRules, WorkingYearPatternAndNamesOfTheDialogAndTheAttachment)
{
    // The two question marks stand for the type, as TF or HL, so the year is matched at its own
    // place in the name.
    EXPECT_EQ(PdfViewRules::listPattern(true, 2024, QStringLiteral("*.pdf")), QStringLiteral("??_2024_*.pdf"));
    EXPECT_EQ(PdfViewRules::listPattern(false, 2024, QStringLiteral("*.pdf")), QStringLiteral("*.pdf"));
    EXPECT_EQ(PdfViewRules::attachmentName(QStringLiteral("Tahakkuk Fişi"), QStringLiteral("2024"),
                                           QStringLiteral("03-Mart")),
              QStringLiteral("TAHAKKUK FISI (2024/03)"));
    EXPECT_EQ(PdfViewRules::attachmentName(QStringLiteral("Onaylı Hizmet Listesi"), QStringLiteral("2023"),
                                           QStringLiteral("12-Aralık")),
              QStringLiteral("ONAYLI HIZMET LISTESI (2023/12)"));
    EXPECT_EQ(PdfViewRules::dialogInitialName(QString(300, u'a')).size(), 254);
    // The extension is added when missing and recognised in either case, blanks around the name
    // are trimmed, and text from a null character on is dropped. An empty name stays empty instead
    // of becoming ".pdf".
    const std::pair<QString, QString> chosen[] = {
        {QStringLiteral("/t/kopya"), QStringLiteral("/t/kopya.pdf")},
        {QStringLiteral("  /t/kopya.pdf  "), QStringLiteral("/t/kopya.pdf")},
        {QStringLiteral("/t/KOPYA.PDF"), QStringLiteral("/t/KOPYA.PDF")},
        {QStringLiteral("/t/a") + QChar(0) + QStringLiteral("junk"), QStringLiteral("/t/a.pdf")},
        {QString(), QString()},
    };
    for (const auto &[in, out] : chosen)
        EXPECT_EQ(PdfViewRules::dialogChosenName(in), out) << in.toStdString();
}

}  // namespace
