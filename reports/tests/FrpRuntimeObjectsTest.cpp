/*
 * Builds reports at run time through the FRP_ routines and checks what the engine makes of them,
 * along with the text, file and folder helpers. The routines work on one current report, which
 * FRP_NewReport() or FRP_Init() creates, so the fixture resets that shared state around each test.
 * The largest test takes a report all the way from objects and properties to rendered pages, then
 * through a template round trip and, where the tool exists, a PDF. The last one puts a fake window
 * in place of the preview to watch how FRP_ShowReport() hands the report over and releases it.
 */
#include "ReportTestSupport.h"

#include "reports/MdlFastReport.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportOutput.h"
#include "reports/engine/ReportTemplate.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

using namespace MdlFastReport;
using namespace reporttest;

namespace {

// Stands in for a double quote in texts and expressions passed to the FRP_ routines. A group
// condition given with middle dots around ITEM_0001 reads back with quotes, and the page title
// renders as "Özet" in quotes.
const QString kMiddleDot = QString(QChar(0x00B7));

class RuntimeTest : public quxor::testing::TempDirTest
{
protected:
    // The override replaces the base SetUp, so it has to be called by hand; path() and writeFile()
    // rely on the folder it prepares.
    void SetUp() override
    {
        TempDirTest::SetUp();
        FRP_Reset();
    }
    void TearDown() override { FRP_Reset(); }

    // Returns the first item with that name on a page counted from 0, or null, so callers check
    // before use. Objects of a repeated band occur once a row, and only the first is found. The
    // pointer leads into the page list and lasts only as long as that list stays unchanged.
    const qxr::PageItem *item(const qxr::PageList &pages, const QString &name, int page = 0)
    {
        for (const qxr::PageItem &it : pages.pages[size_t(page)].items)
            if (it.objectName == name)
                return &it;
        return nullptr;
    }
};

TEST_F(RuntimeTest, UserDataSetTakesItsFieldsOneALine)
{
    // Works without FRP_NewReport(), unlike adding a page. The bar after the last name must not
    // produce a third, empty field.
    UserDataPtr ds = FRP_AddUserData(QStringLiteral("GRID_PREV"), QStringLiteral("ITEM_0001|ITEM_0002|"));
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds->name, QStringLiteral("GRID_PREV"));
    EXPECT_EQ(ds->fieldNames(), (QStringList{QStringLiteral("ITEM_0001"), QStringLiteral("ITEM_0002")}));
    EXPECT_TRUE(FRP_AddUserData(QStringLiteral("X"), QStringLiteral("  ")).get()->fieldNames().isEmpty());
}

// A grid-like report built the way the grid builder builds one: a page with
// header, a group on the first column, master data fed by a user data set,
// group footers with sums, a footer and a page footer with the page count.
TEST_F(RuntimeTest, RuntimeObjectsBuildWhatTheRenderShows)
{
    FRP_NewReport();
    UserDataPtr ds = FRP_AddUserData(QStringLiteral("GRID_PREV"), QStringLiteral("ITEM_0001|ITEM_0002|ITEM_0003|"));
    // Each row has four values although the set names only three fields so far; the fourth gets
    // its name further down. The İstanbul rows stand together so that they form one group, with
    // the sum 1080 + 920 = 2000.
    const QList<QVariantList> rows = {
        {QStringLiteral("İstanbul"), QStringLiteral("Çelik A.Ş."), 1080.0, true},
        {QStringLiteral("İstanbul"), QStringLiteral("Ilgaz Ltd."), 920.0, false},
        {QStringLiteral("Ankara"), QStringLiteral("Güneş Tic."), 0.0, true},
    };
    ds->setRows(rows);
    auto *page = FRP_AddPage(QStringLiteral("PG01"));
    ASSERT_TRUE(page);
    // The docking checks near the end calculate the band edges from these default margins of 10
    // mm.
    EXPECT_EQ(page->marginLeft, 10);
    EXPECT_EQ(page->marginRight, 10);
    FRP_SetProp(page, 22, 1);  // landscape
    // The numbers before the heights rise from header 1 over group header 10, master data 15 and
    // group footer 20 to footer 21. The group footer is added before the master data, yet carries
    // the higher number.
    auto *ph = FRP_AddPageHeader(QStringLiteral("PG01_H"), page, 24);
    auto *hd = FRP_AddHeader(QStringLiteral("HD01"), page, 1, 36);
    auto *gh = FRP_AddGrpHeader(QStringLiteral("GR00_H_10"), page, QStringLiteral("[GRID_PREV.") + kMiddleDot +
                                                                    QStringLiteral("ITEM_0001") + kMiddleDot + QStringLiteral("]"),
                                10, 18, true);
    auto *gf = FRP_AddGrpFooter(QStringLiteral("GR00_F_20"), page, 20, 18);
    auto *md = FRP_AddMasterData(QStringLiteral("MD01"), page, ds, 15, 18);
    auto *ft = FRP_AddFooter(QStringLiteral("FT01"), page, 21, 18);
    auto *pf = FRP_AddPageFooter(QStringLiteral("PG01_F"), page, 20);
    ASSERT_TRUE(ph && hd && gh && gf && md && ft && pf);
    EXPECT_EQ(gh->condition, QStringLiteral("[GRID_PREV.\"ITEM_0001\"]"));
    EXPECT_TRUE(hd->reprintOnNewPage);
    EXPECT_EQ(md->dataSetName, QStringLiteral("GRID_PREV"));

    FRP_AddMemo(QStringLiteral("PG01_H_C"), ph, QStringLiteral("Cari Listesi ") + kMiddleDot + QStringLiteral("Özet") + kMiddleDot, 3, 2,
                0, 0, 300, 24, false);
    // Both header memos are docked left with a left position of 0, so the second must be moved to
    // the right edge of the first and not drawn over it.
    auto *h1 = FRP_AddMemo(QStringLiteral("H_ITEM_0002"), hd, QStringLiteral("Unvan"), 1, 0, 0, 0, 200, 36, true);
    // Becomes the fill colour of the rendered item. All three bytes are equal, so the later check
    // says nothing about the order of red, green and blue.
    FRP_SetProp(h1, 24, 0xE6E6E6);
    QFont headerFont(QStringLiteral("DejaVu Serif"), 11);
    headerFont.setBold(true);
    headerFont.setUnderline(true);
    FRP_MemoSetFont(h1, headerFont);
    // 15 is expected again as frame.sides of the rendered item.
    FRP_SetProp(h1, 10, 15);
    FRP_AddMemo(QStringLiteral("H_ITEM_0003"), hd, QStringLiteral("Tutar"), 1, 1, 0, 0, 120, 36, true);
    FRP_AddMemo(QStringLiteral("GR00_H_ITEM_0001"), gh, QStringLiteral("</b>Şehir : <b>[GRID_PREV.\"ITEM_0001\"]</b>"), 1,
                0, 0, 0, 400, 18, false);
    // back() is the memo added just above. With this property on, its <b> tags are read as markup:
    // the page shows "Şehir : İstanbul" and no tag.
    FRP_SetProp(gh->children().back().get(), 25, true);
    FRP_AddMemo(QStringLiteral("DT_ITEM_0002"), md, QStringLiteral("[GRID_PREV.\"ITEM_0002\"]"), 1, 0, 0, 0, 200, 18, false);
    auto *amount = FRP_AddMemo(QStringLiteral("DT_ITEM_0003"), md, QStringLiteral("[GRID_PREV.\"ITEM_0003\"]"), 1, 1, 0,
                               0, 120, 18, false);
    FRP_SetProp(amount, 23, 1);
    // The pattern uses a comma for thousands and a point for decimals, but the output is Turkish:
    // 2000 prints as "2.000,00".
    FRP_SetProp(amount, 6, QStringLiteral("#,##0.00"));
    // Hides a zero, so Ankara's detail row shows no amount. The group sum below has the same
    // format but not this property.
    FRP_SetProp(amount, 7, true);
    auto *chk = FRP_AddCheckBox(QStringLiteral("CHK_DT_ITEM_0004"), md, ds, QStringLiteral("ITEM_0003"), 330, 0, 18, 18);
    ASSERT_TRUE(chk);
    // The field does not exist in the data set yet. The box keeps only its name, so it is enough
    // that the next statement adds it before the report is prepared.
    FRP_SetProp(chk, 2, QStringLiteral("ITEM_0004"));  // the data field, changed afterwards
    // Names belong to the values by position, so the fourth value of each row already set, the
    // true or false, becomes ITEM_0004.
    ds->setFieldNames({QStringLiteral("ITEM_0001"), QStringLiteral("ITEM_0002"), QStringLiteral("ITEM_0003"),
                       QStringLiteral("ITEM_0004")});
    // The sum starts afresh with each group. IIF with ValidFloat counts a value that is no number
    // as 0, so one empty cell does not spoil the total.
    auto *sum = FRP_AddMemo(QStringLiteral("F_ITEM_0003_00"), gf,
                            QStringLiteral("[SUM( IIF( ValidFloat( <GRID_PREV.\"ITEM_0003\"> ), <GRID_PREV.\"ITEM_0003\"> , 0 ) )]"),
                            1, 1, 0, 0, 320, 18, false);
    FRP_SetProp(sum, 23, 1);
    FRP_SetProp(sum, 6, QStringLiteral("#,##0.00"));
    // Counts the rows printed by band MD01, over all groups because it stands in the report
    // footer: two for İstanbul and one for Ankara give 3.
    FRP_AddMemo(QStringLiteral("F_COUNT"), ft, QStringLiteral("Kayıt: [COUNT( MD01, 1 )]"), 1, 0, 0, 0, 200, 18, false);
    // The total is known only after the last page is laid out, so this text cannot be finished
    // while its own page is being built.
    auto *pn = FRP_AddMemo(QStringLiteral("PG01_F_R"), pf, QStringLiteral("Sayfa Sayısı : [PAGE#] / [TotalPages#]"), 2, 1,
                           0, 0, 250, 20, false);
    auto *hidden = FRP_AddMemo(QStringLiteral("GIZLI"), pf, QStringLiteral("görünmez"), 1, 0, 0, 0, 100, 20, false);
    // An invisible object must leave no trace on the page; the render check looks for its text.
    FRP_SetProp(hidden, 21, false);
    // The declaration gives the name by which expressions call the function, and the arguments
    // arrive as a list. Kdv(1000) gives 1000 * 0.2 = 200. value(0) yields an invalid variant, and
    // so 0, when no argument is passed.
    FRP_AddFunction(QStringLiteral("function Kdv(x: Extended): Extended"), QStringLiteral("KDV tutarı"),
                    [](const QVariantList &a) { return a.value(0).toDouble() * 0.2; });
    FRP_AddMemo(QStringLiteral("KDV"), ft, QStringLiteral("KDV: [Kdv(1000)]"), 2, 1, 0, 0, 150, 18, false);

    // Properties read back.
    EXPECT_EQ(FRP_GetProp(amount, 0).toString(), QStringLiteral("DT_ITEM_0003"));
    EXPECT_EQ(FRP_GetProp(amount, 19).toString(), QStringLiteral("TfrxMemoView"));
    EXPECT_EQ(FRP_GetProp(chk, 2).toString(), QStringLiteral("ITEM_0004"));
    EXPECT_EQ(FRP_GetProp(chk, 3).toString(), QStringLiteral("GRID_PREV"));
    EXPECT_EQ(FRP_GetProp(h1, 10).toInt(), 15);
    EXPECT_EQ(FRP_GetProp(h1, 24).toLongLong(), 0xE6E6E6);
    // An unknown property number gives an invalid variant and not a default, so a caller can tell
    // the two apart.
    EXPECT_FALSE(FRP_GetProp(amount, 99).isValid());
    // Only the top of 2 is read back. The left of 1 has no effect in the render, because the memo
    // is docked right and still ends at the band's right edge.
    FRP_ObjMove(pn, 1, 2, 250, 20);
    EXPECT_EQ(FRP_GetProp(pn, 16).toDouble(), 2);

    ReportPtr r = FRP_GetReport();
    qxr::PageList pages;
    QString err;
    ASSERT_TRUE(qxr::ReportEngine::prepare(*r, pages, &err)) << err.toStdString();
    ASSERT_EQ(pages.count(), 1);
    // Wider than high: the landscape property set on the page reached the rendered sheet.
    EXPECT_GT(pages.pages[0].sizeMm.width(), pages.pages[0].sizeMm.height());
    const QString t = pages.pageText(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Cari Listesi \"Özet\""))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Şehir : İstanbul")));
    EXPECT_TRUE(t.contains(QStringLiteral("Şehir : Ankara")));
    EXPECT_TRUE(t.contains(QStringLiteral("2.000,00")));  // İstanbul's sum
    EXPECT_TRUE(t.contains(QStringLiteral("Kayıt: 3")));
    EXPECT_TRUE(t.contains(QStringLiteral("KDV: 200")));
    EXPECT_TRUE(t.contains(QStringLiteral("Sayfa Sayısı : 1 / 1")));
    EXPECT_FALSE(t.contains(QStringLiteral("görünmez")));
    EXPECT_FALSE(t.contains(QStringLiteral("<b>")));
    // Ankara's zero is hidden, Ankara's group sum is not.
    EXPECT_TRUE(t.contains(QStringLiteral("0,00")));
    // İstanbul has two rows, so 1.080,00 may stand only in its detail row. A second hit would mean
    // that the group broke after each row and printed a sum for one row.
    EXPECT_EQ(t.count(QStringLiteral("1.080,00")), 1);

    // Docking: left-docked memos stack from the band's left edge; the right
    // docked page number ends at the band's right edge; centred is centred.
    const double bandLeft = 10 * qxr::kUnitsPerMm;
    // Landscape A4 is 297 mm wide, so with the 10 mm margin the bands end at 287 mm, converted
    // here to the engine's units.
    const double bandRight = (297 - 10) * qxr::kUnitsPerMm;
    const auto *unvan = item(pages, QStringLiteral("H_ITEM_0002"));
    const auto *tutar = item(pages, QStringLiteral("H_ITEM_0003"));
    ASSERT_TRUE(unvan && tutar);
    EXPECT_NEAR(unvan->rect.left(), bandLeft, 0.01);
    EXPECT_NEAR(tutar->rect.left(), unvan->rect.right(), 0.01);
    EXPECT_EQ(unvan->fill, QColor(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(unvan->frame.sides, 15);
    EXPECT_EQ(unvan->font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(unvan->font.pointSizeF(), 11);
    EXPECT_TRUE(unvan->font.bold());
    EXPECT_TRUE(unvan->font.underline());
    EXPECT_FALSE(unvan->font.italic());
    EXPECT_TRUE(unvan->wordWrap);
    const auto *pageNo = item(pages, QStringLiteral("PG01_F_R"));
    ASSERT_TRUE(pageNo);
    EXPECT_NEAR(pageNo->rect.right(), bandRight, 0.01);
    const auto *title = item(pages, QStringLiteral("PG01_H_C"));
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->rect.center().x(), (bandLeft + bandRight) / 2, 0.01);
    EXPECT_EQ(title->vAlign, 2);
    // Check boxes follow their field row by row.
    int checked = 0, boxes = 0;
    for (const qxr::PageItem &it : pages.pages[0].items)
        if (it.kind == qxr::PageItem::CheckBox) {
            ++boxes;
            checked += it.checked;
        }
    // Three data rows give three boxes, and their fourth values true, false and true give two
    // ticks. Had the box kept its first field, ITEM_0003, it would follow the amounts instead.
    EXPECT_EQ(boxes, 3);
    EXPECT_EQ(checked, 2);

    // The built report survives a template round trip unchanged.
    const QByteArray xml = qxr::ReportTemplate::write(*r);
    qxr::Report again;
    ASSERT_TRUE(qxr::ReportTemplate::read(again, xml, &err)) << err.toStdString();
    // Comparing the written bytes covers everything the template stores in one check, without
    // comparing the two object trees field by field.
    EXPECT_EQ(qxr::ReportTemplate::write(again), xml);

    if (havePdfToText()) {
        const QString pdf = path(QStringLiteral("grid.pdf"));
        ASSERT_TRUE(qxr::ReportOutput::exportPdf(pages, pdf, QString(), &err)) << err.toStdString();
        pdfScreenshot(pdf, QStringLiteral("report_runtime_grid"));
        EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Şehir : Ankara")));
    }
}

TEST_F(RuntimeTest, ObjectsNeedAReportAndTheRightParent)
{
    // No report exists yet, so the routines return null instead of creating one on their own.
    EXPECT_EQ(FRP_AddPage(QStringLiteral("PG01")), nullptr);
    EXPECT_EQ(FRP_AddADODB(QStringLiteral("CN01"), QStringLiteral("x.wdb")), nullptr);
    FRP_NewReport();
    auto *page = FRP_AddPage(QStringLiteral("PG01"));
    // A memo needs a band as its parent, not the page itself, and a band needs a page; the wrong
    // parent gives null.
    EXPECT_EQ(FRP_AddMemo(QStringLiteral("M"), page, QStringLiteral("x"), 0, 0, 0, 0, 1, 1, false), nullptr);
    EXPECT_EQ(FRP_AddHeader(QStringLiteral("H"), nullptr, 0, 1), nullptr);
    auto *db = FRP_AddADODB(QStringLiteral("CN01"), QStringLiteral("Provider=QUXOR;Engine=0;Data Source=/tmp/a.wdb"));
    ASSERT_TRUE(db);
    // Only the file path is kept from the connection string; provider and engine are dropped. The
    // object is created without opening the database, so connected stays false.
    EXPECT_EQ(db->connectionString, QStringLiteral("/tmp/a.wdb"));
    EXPECT_FALSE(db->connected);
    auto *q = FRP_AddADOQuery(QStringLiteral("RS1"), db, QStringLiteral("SELECT 1"));
    auto *t = FRP_AddADOTable(QStringLiteral("TB1"), db, QStringLiteral("Hesaplar"));
    ASSERT_TRUE(q && t);
    // The query refers to its database by name and not by pointer.
    EXPECT_EQ(q->databaseName, QStringLiteral("CN01"));
    EXPECT_TRUE(FRP_GetReport()->dataSetNames().contains(QStringLiteral("RS1")));
    EXPECT_TRUE(FRP_GetReport()->dataSetNames().contains(QStringLiteral("TB1")));
    // Setting and getting on nothing is harmless.
    FRP_SetProp(nullptr, 1, 1);
    EXPECT_FALSE(FRP_GetProp(nullptr, 0).isValid());
}

TEST_F(RuntimeTest, PdfFolderKeepsOneTrailingBackslash)
{
    // Spaces around the path are cut and one backslash is added unless it is there already, even
    // after a path with forward slashes. An empty or blank folder stays empty, so that "no folder"
    // does not turn into a lone backslash.
    const struct { const char *in, *out; } cases[] = {
        {"  C:\\Raporlar  ", "C:\\Raporlar\\"},
        {"C:\\Raporlar\\", "C:\\Raporlar\\"},
        {"", ""},
        {"   ", ""},
        {"/tmp/pdf", "/tmp/pdf\\"},
    };
    for (const auto &c : cases) {
        FRP_SetPdfFolder(QString::fromUtf8(c.in));
        EXPECT_EQ(FRP_GetPdfFolder().toStdString(), c.out) << c.in;
    }
}

TEST_F(RuntimeTest, TextAndFileRoutines)
{
    // The suffix is first removed without regard to case and then, if the flag is true, added as
    // given. So ".PDF" becomes ".pdf" and is not doubled, and false returns the bare name.
    EXPECT_EQ(xxTextSuffix(QStringLiteral(" Rapor.PDF "), true, QStringLiteral(".pdf")), QStringLiteral("Rapor.pdf"));
    EXPECT_EQ(xxTextSuffix(QStringLiteral("Rapor.pdf"), false, QStringLiteral(".pdf")), QStringLiteral("Rapor"));
    EXPECT_EQ(xxTextSuffix(QStringLiteral("Rapor"), true, QStringLiteral(".pdf")), QStringLiteral("Rapor.pdf"));
    EXPECT_EQ(xxTextConvert(QStringLiteral("a[B]c"), QStringLiteral("|"), {QStringLiteral("["), QStringLiteral("]")}),
              QStringLiteral("a|B|c"));
    // Case is ignored and the Turkish dotless ı must be handled too. The two spellings together
    // still replace the word only once.
    EXPECT_EQ(xxTextConvert(QStringLiteral("Sayfa SAYISI"), QStringLiteral("x"), {QStringLiteral("sayısı"), QStringLiteral("sayisi")}),
              QStringLiteral("Sayfa x"));
    EXPECT_TRUE(xxTextIsExist(QStringLiteral("Provider=X;Data Source=a"), {QStringLiteral("data source=")}));
    // A pattern may hold asterisks; one without them, as above, is looked for anywhere in the
    // text.
    EXPECT_TRUE(xxTextIsExist(QStringLiteral("abc.DMX.qxr"), {QStringLiteral("*.dmx.*")}));
    // An empty pattern must count as no match; as a plain substring it would be found in any text.
    EXPECT_FALSE(xxTextIsExist(QStringLiteral("abc"), {QStringLiteral("x"), QString()}));
    EXPECT_TRUE(xxDBConStr(QStringLiteral(" /veri/2024muh.wdb ")).contains(QStringLiteral("Data Source=/veri/2024muh.wdb")));

    const QString full = writeFile(QStringLiteral("dolu.txt"), "x");
    const QString empty = writeFile(QStringLiteral("bos.txt"), QByteArray());
    // The flag asks for content as well: an empty file exists only when it is false, and a missing
    // file in neither case.
    EXPECT_TRUE(xxFileIsExist(full, true));
    EXPECT_FALSE(xxFileIsExist(empty, true));
    EXPECT_TRUE(xxFileIsExist(empty, false));
    EXPECT_FALSE(xxFileIsExist(path(QStringLiteral("yok.txt")), false));
    EXPECT_TRUE(xxFileDelete(full));
    // The second call finds nothing to delete and says so by returning false.
    EXPECT_FALSE(xxFileDelete(full));
}

// The preview window hands the report back and reports whether it printed;
// the driver releases the report and resets the outline afterwards.
class FakePreview : public PreviewForm
{
public:
    // outline and printPic start at -1, a value the driver does not pass here, so the checks show
    // that the setters were really called.
    int outline = -1, printPic = -1, type = 0, output = 0, shown = 0, unloaded = 0;
    ReportPtr seen;
    void setOutline(int s) override { outline = s; }
    void setPrintPic(int f) override { printPic = f; }
    void init(int t, ReportPtr &r, const UserDataPtr &, bool, int o) override
    {
        type = t;
        output = o;
        // A second reference to the same report. Unlike the real window, the fake leaves the
        // caller's pointer alone, so the test can see the driver release its own.
        seen = r;
    }
    // Returns at once, so FRP_ShowReport() runs through without an event loop.
    void showModal() override { ++shown; }
    bool isPrinted() const override { return true; }
    void unload() override { ++unloaded; }
};

TEST_F(RuntimeTest, ShowReportHandsTheReportToThePreviewAndReleasesIt)
{
    FakePreview form;
    int setups = 0;
    // Runs inside FRP_ShowReport() with the value given to it, and supplies the window there. The
    // driver forgets the window at the end, so each show needs it set again.
    FRP_SetEngineSetup([&](int pic) {
        ++setups;
        EXPECT_EQ(pic, 1);
        FRP_SetPreviewForm(&form);
    });
    const QString t = writeFile(QStringLiteral("r.qxr"), "<report><page name=\"PG01\"/></report>");
    ASSERT_EQ(FRP_Init(t, 200), 0);
    // Taken before the show, because afterwards the driver no longer has the report; it is
    // compared with the one the window received.
    ReportPtr r = FRP_GetReport();
    EXPECT_TRUE(FRP_ShowReport(1));
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(form.outline, 200);
    EXPECT_EQ(form.printPic, 1);
    EXPECT_EQ(form.type, 2);
    EXPECT_EQ(form.output, 1);
    EXPECT_EQ(form.seen, r);
    EXPECT_EQ(form.shown, 1);
    EXPECT_EQ(form.unloaded, 1);
    EXPECT_FALSE(FRP_GetReport());
    EXPECT_EQ(FRP_GetPreviewForm(), nullptr);
    EXPECT_EQ(FRP_GetOutline(), 0);
    // Without a preview window nothing is shown and nothing printed.
    FRP_SetEngineSetup({});
    ASSERT_EQ(FRP_Init(t, 0), 0);
    EXPECT_FALSE(FRP_ShowReport(0));
}

}  // namespace
