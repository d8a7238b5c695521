/*
 * Runs a ledger report from a real database through the whole chain: template, query, layout, and
 * then PDF or printer output. The fixture creates and fills the database, reads the template and
 * points its connection at the new file; each test then prepares or prints that report, some after
 * changing its query. Output is reached in two ways, from a prepared list of pages or by streaming
 * pages straight from the layout, and both must give the same text and page count. PDF files are
 * checked by extracting their text, so those parts are skipped where pdftotext is not installed.
 */
#include "ReportTestSupport.h"

#include "common/data/mdlDatabaseAdo.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportObjects.h"
#include "reports/engine/ReportOutput.h"
#include "reports/engine/ReportTemplate.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtPrintSupport/QPrinter>
#include <gtest/gtest.h>

using namespace qxr;
using namespace reporttest;

namespace {

// A ledger listing: page header with a variable, column headers reprinted on
// each page, one group a "Grup", its sum in the group footer, a grand total,
// and a page footer with the page's own sum and "Sayfa n / m".
const char *const kLedgerTemplate = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
 <variable name="Firma" type="text" value="Deneme A.Ş."/>
 <database name="CN01" connection=""/>
 <query name="RS1" database="CN01">SELECT * FROM [Hesaplar] ORDER BY [Hesap Kodu]</query>
 <page name="PG01" paperwidth="210" paperheight="297" marginleft="10" marginright="10" margintop="10" marginbottom="10">
  <band kind="pageheader" name="PH" top="0" height="30">
   <memo name="Baslik" left="0" top="0" width="500" height="24" halign="0" valign="2">
    <font family="DejaVu Sans" size="12" bold="true"/>
    <text>Hesap Listesi – [Firma] – [Donem]</text>
   </memo>
  </band>
  <band kind="header" name="HD01" top="1" height="20" reprint="true">
   <memo name="H1" left="0" top="0" width="80" height="20"><text>Kod</text></memo>
   <memo name="H2" left="80" top="0" width="250" height="20"><text>Hesap Adı</text></memo>
   <memo name="H3" left="330" top="0" width="120" height="20" halign="1"><text>Tutar</text></memo>
  </band>
  <band kind="groupheader" name="GH" top="10" height="20" condition="[RS1.&quot;Grup&quot;]">
   <memo name="G1" left="0" top="0" width="400" height="20"><font family="DejaVu Sans" size="10" bold="true"/><text>Grup: [RS1."Grup"]</text></memo>
  </band>
  <band kind="masterdata" name="MD01" top="15" height="20" dataset="RS1">
   <memo name="D1" left="0" top="0" width="80" height="20"><text>[RS1."Hesap Kodu"]</text></memo>
   <memo name="D2" left="80" top="0" width="250" height="20"><text>[RS1."Hesap Adı"]</text></memo>
   <memo name="D3" left="330" top="0" width="120" height="20" halign="1" formatkind="1" format="#,##0.00"><text>[RS1."Tutar"]</text></memo>
   <memo name="D4" left="450" top="0" width="90" height="20" formatkind="2" format="dd.mm.yyyy"><text>[RS1."Tarih"]</text></memo>
   <checkbox name="C1" left="545" top="0" width="20" height="20" dataset="RS1" field="Aktif"/>
  </band>
  <band kind="groupfooter" name="GF" top="20" height="20">
   <memo name="GT" left="80" top="0" width="370" height="20" halign="1" formatkind="1" format="#,##0.00"><text>Grup Toplamı: [SUM(&lt;RS1."Tutar"&gt;, MD01)]</text></memo>
   <memo name="GC" left="450" top="0" width="100" height="20"><text>[COUNT(MD01)] hesap</text></memo>
  </band>
  <band kind="footer" name="FT01" top="21" height="20">
   <memo name="FT" left="80" top="0" width="370" height="20" halign="1" formatkind="1" format="#,##0.00"><text>Genel Toplam: [SUM(&lt;RS1."Tutar"&gt;)]</text></memo>
  </band>
  <band kind="pagefooter" name="PF" top="0" height="20">
   <memo name="PS" left="0" top="0" width="300" height="20" formatkind="1" format="#,##0.00"><text>Sayfa toplamı: [SUM(&lt;RS1."Tutar"&gt;)]</text></memo>
   <memo name="PN" left="400" top="0" width="150" height="20" halign="1"><text>Sayfa [PAGE#] / [TotalPages#]</text></memo>
  </band>
 </page>
</report>
)XML";

// Gives each test its own filled database and a freshly read report. GoogleTest makes a new
// fixture object for every test, so a test may change the query or a memo without undoing it.
class ReportRenderTest : public EngineDbTest
{
protected:
    void SetUp() override
    {
        EngineDbTest::SetUp();
        // A skip in the base class only leaves the base SetUp(), so it has to be asked for here
        // before a database is used.
        if (IsSkipped())
            return;
        auto cn = createDb(QStringLiteral("defter.wdb"));
        ASSERT_TRUE(cn);
        QString err;
        ASSERT_TRUE(fillLedger(cn, 100, &err)) << err.toStdString();
        // Closed before the report opens the same file through its own connection.
        cn->close();
        ASSERT_TRUE(ReportTemplate::read(report, kLedgerTemplate, &err)) << err.toStdString();
        auto *db = static_cast<DatabaseComponent *>(report.find(QStringLiteral("CN01")));
        ASSERT_TRUE(db);
        // The template leaves the connection empty because the path is known only at run time. It
        // must be set before the first preparation.
        db->connectionString = dbPath(QStringLiteral("defter.wdb"));
        // The page header uses Donem, which the template does not declare, unlike Firma; it exists
        // only through this call.
        report.setVariable(QStringLiteral("Donem"), QStringLiteral("Mart 2024"));
    }
    Report report;
};

// Checks the prepared pages first and the PDF made from them afterwards. The ledger prints 2 + 3 +
// 100 = 105 accounts in its three groups.
TEST_P(ReportRenderTest, QueryWithGroupsRendersToSearchablePdf)
{
    PageList pages;
    QString err;
    ASSERT_TRUE(ReportEngine::prepare(report, pages, &err)) << err.toStdString();
    // A sheet has about 1046 units between its margins, and about 996 without the page header and
    // page footer. 105 rows, three group headers, three group footers and the closing footer at 20
    // each, with 20 more on each page for the reprinted column headers, come to about 2300, so
    // three pages.
    ASSERT_EQ(pages.count(), 3);

    const QString first = pages.pageText(0);
    EXPECT_TRUE(first.contains(QStringLiteral("Hesap Listesi – Deneme A.Ş. – Mart 2024")));
    EXPECT_TRUE(first.contains(QStringLiteral("1.080,00")));
    EXPECT_TRUE(first.contains(QStringLiteral("15.03.2024")));
    // The sum and the count are two memos of one footer band, hence the line break between them.
    // The count must start again for each group: 2 here, 3 in the next.
    EXPECT_TRUE(first.contains(QStringLiteral("Grup Toplamı: 1.330,50\n2 hesap")));
    EXPECT_TRUE(first.contains(QStringLiteral("Grup Toplamı: 4.920,00\n3 hesap")));
    EXPECT_TRUE(first.contains(QStringLiteral("Sayfa 1 / 3")));
    // Column headers are reprinted on every page; the footer closes the last.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages.pageText(i).contains(QStringLiteral("Hesap Adı"))) << i;
    const QString last = pages.pageText(2);
    EXPECT_TRUE(last.contains(QStringLiteral("Grup Toplamı: 1.000,00\n100 hesap")));
    // The same SUM expression stands in the footer, where it covers the whole report, and in the
    // page footer, where it covers one page. Here 1.330,50 + 4.920,00 + 1.000,00 = 7.250,50.
    EXPECT_TRUE(last.contains(QStringLiteral("Genel Toplam: 7.250,50")));
    EXPECT_TRUE(last.contains(QStringLiteral("Sayfa 3 / 3")));

    // Page sums add up to the grand total.
    double sum = 0;
    static const QRegularExpression re(QStringLiteral("Sayfa toplamı: ([0-9.,]+)"));
    for (int i = 0; i < 3; ++i) {
        const auto m = re.match(pages.pageText(i));
        ASSERT_TRUE(m.hasMatch()) << i;
        // Thousands dots are removed before the comma becomes a point: 1.330,50 turns into 1330,50
        // and then 1330.50. The other way round the decimal point would be removed too.
        sum += m.captured(1).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    EXPECT_DOUBLE_EQ(sum, 7250.5);

    // Check boxes follow the Boolean field.
    int checked = 0, boxes = 0;
    for (const PageItem &it : pages.pages[0].items)
        if (it.kind == PageItem::CheckBox) {
            ++boxes;
            checked += it.checked;
        }
    // The first two groups have five accounts together, so more than five boxes means that the
    // page also reaches into the third group.
    EXPECT_GT(boxes, 5);
    EXPECT_EQ(boxes - checked, 2);  // two accounts are not active

    // Only the PDF part depends on the tool. The checks above have run by now, and a failure among
    // them still counts in spite of the skip.
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = path(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(ReportOutput::exportPdf(pages, pdf, QStringLiteral("Hesap Listesi"), &err)) << err.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Şube Kasası")));
    EXPECT_TRUE(text.contains(QStringLiteral("Çağdaş Ticaret")));
    EXPECT_TRUE(text.contains(QStringLiteral("Öztürk İnşaat")));
    EXPECT_TRUE(text.contains(QStringLiteral("1.080,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa 2 / 3")));
    // pdftotext ends each page with a form feed, so counting them counts the pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3);
    if (GetParam() == qx::DbEngine::Sqlite)
        pdfScreenshot(pdf, QStringLiteral("report_ledger_page1"));
}

// Prints a prepared list through a QPrinter limited to pages 2 and 3 of 3.
TEST_P(ReportRenderTest, PrinterGetsThePagesOfItsRangeWithProgress)
{
    if (GetParam() != qx::DbEngine::Sqlite || !havePdfToText())
        GTEST_SKIP() << "one engine and pdftotext";
    PageList pages;
    QString err;
    ASSERT_TRUE(ReportEngine::prepare(report, pages, &err)) << err.toStdString();
    // A printer that writes a file stands in for a real one.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("yazici.pdf")));
    printer.setFromTo(2, 3);
    QList<QPair<int, int>> steps;
    ASSERT_TRUE(ReportOutput::print(pages, printer, QStringLiteral("Liste"), &err,
                                    [&](int page, int count) { steps.append({page, count}); }))
        << err.toStdString();
    // Progress counts within the range, not by page number: sheet 2 is step 1 of 2 and sheet 3 is
    // step 2 of 2.
    EXPECT_EQ(steps, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
    const QString text = pdfText(path(QStringLiteral("yazici.pdf")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sayfa 1 / 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa 2 / 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Genel Toplam: 7.250,50")));
    // Nothing to print is a failure with a reason.
    EXPECT_FALSE(ReportOutput::print(PageList(), printer, QString(), &err));
    EXPECT_EQ(err, QStringLiteral("Yazdırılacak sayfa yok"));
}

// No rows is not an error: one page still comes out, with its page header and page footer. Only
// the bands tied to the data, the column headers and the closing footer, stay away.
TEST_P(ReportRenderTest, EmptyResultPrintsNoHeaderOrFooter)
{
    static_cast<QueryComponent *>(report.find(QStringLiteral("RS1")))->sql =
        QStringLiteral("SELECT * FROM [Hesaplar] WHERE Tutar < 0");
    PageList pages;
    QString err;
    ASSERT_TRUE(ReportEngine::prepare(report, pages, &err)) << err.toStdString();
    ASSERT_EQ(pages.count(), 1);
    const QString t = pages.pageText(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Hesap Listesi")));
    EXPECT_FALSE(t.contains(QStringLiteral("Hesap Adı")));
    EXPECT_FALSE(t.contains(QStringLiteral("Genel Toplam")));
    EXPECT_TRUE(t.contains(QStringLiteral("Sayfa 1 / 1")));
}

TEST_P(ReportRenderTest, BrokenQueryIsAFailureWithTheReason)
{
    static_cast<QueryComponent *>(report.find(QStringLiteral("RS1")))->sql = QStringLiteral("SELECT * FROM [Yok]");
    PageList pages;
    QString err;
    EXPECT_FALSE(ReportEngine::prepare(report, pages, &err));
    // A query the database refuses must stop the preparation and carry a message, unlike a query
    // that merely finds nothing.
    EXPECT_TRUE(err.startsWith(QStringLiteral("Sorgu açılamadı"))) << err.toStdString();
    // The query is still the broken one, but now the database file does not exist either. The
    // message must name the database, so it has to be opened before the query runs, and the
    // changed connection string must take effect on a report that was prepared before.
    static_cast<DatabaseComponent *>(report.find(QStringLiteral("CN01")))->connectionString =
        path(QStringLiteral("yok.wdb"));
    EXPECT_FALSE(ReportEngine::prepare(report, pages, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("veri tabanı açılamadı"))) << err.toStdString();
}

// Keeps what a streamed layout hands over, to compare it with a prepared list.
class KeepingSink : public PageSink
{
public:
    bool page(Page &&pg, const std::vector<QImage> &images) override
    {
        kept.pages.push_back(std::move(pg));
        // Replaces the list taken with the page before, so after a run kept holds the images
        // handed over with the last page.
        kept.images = images;
        return true;
    }
    PageList kept;
};

// Lays out the same report twice, once into a list and once page by page into a sink. A streamed
// page has left the layout before the later ones exist, yet it must already carry the right total.
TEST_P(ReportRenderTest, StreamedPagesAreThePreparedPagesWithTheirCount)
{
    // Fixed rows, and rows whose name grows over several lines: the page
    // count of the counting pass must be the count the pages then have.
    struct Case
    {
        const char *name;
        bool grow;
    };
    // The order matters: the changes for the growing case stay in the report, so the fixed case
    // has to come first.
    for (const Case c : {Case{"fixed", false}, Case{"growing", true}}) {
        SCOPED_TRACE(c.name);
        if (c.grow) {
            auto *memo = static_cast<MemoView *>(report.find(QStringLiteral("D2")));
            ASSERT_TRUE(memo);
            memo->stretch = true;
            memo->wordWrap = true;
            // A second field in the same memo adds at least one more word to every name, so with
            // the narrow width below each row takes several lines.
            memo->text = QStringLiteral("[RS1.\"Hesap Adı\"] [RS1.\"Hesap Kodu\"]");
            memo->width = 60;  // a word a line
        }
        PageList prepared;
        QString err;
        ASSERT_TRUE(ReportEngine::prepare(report, prepared, &err)) << err.toStdString();
        KeepingSink sink;
        int made = 0;
        ASSERT_TRUE(ReportEngine::run(report, sink, &err, &made)) << err.toStdString();
        // Both counts are asserted before pages are read by index, since the loop runs over the
        // prepared list and reads the kept one at the same positions.
        ASSERT_EQ(made, prepared.count());
        ASSERT_EQ(sink.kept.count(), prepared.count());
        // Fixed rows fill three pages. The growing case must need more than three, or the rows did
        // not grow and the case would prove nothing new.
        EXPECT_GT(prepared.count(), c.grow ? 3 : 2);
        for (int i = 0; i < prepared.count(); ++i)
            EXPECT_EQ(sink.kept.pageText(i), prepared.pageText(i)) << i;
        // One arg() call fills both marks, so the last page must read, for three pages, "Sayfa 3 /
        // 3".
        EXPECT_TRUE(sink.kept.pageText(made - 1).contains(QStringLiteral("Sayfa %1 / %1").arg(made)));
    }
}

// Uses the overloads that take the report itself, with no prepared list in between: to a PDF file,
// to bytes in memory and to a printer. The steps share one report, and the one that breaks its
// query has to stay last.
TEST_P(ReportRenderTest, ReportLaidOutStraightIntoPdfAndPrinter)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QString err;
    const QString pdf = path(QStringLiteral("akis.pdf"));
    int pages = 0;
    ASSERT_TRUE(ReportOutput::exportPdf(report, pdf, QStringLiteral("Hesap Listesi"), &err, &pages)) << err.toStdString();
    // The page count comes back through the last argument, as there is no page list to ask.
    EXPECT_EQ(pages, 3);
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Sayfa %1 / 3").arg(i))) << i;
    EXPECT_TRUE(text.contains(QStringLiteral("Genel Toplam: 7.250,50")));
    QByteArray bytes;
    ASSERT_TRUE(ReportOutput::pdfBytes(report, &bytes, QString(), &err)) << err.toStdString();
    EXPECT_TRUE(bytes.startsWith("%PDF"));

    // The printer's range: pages 2 and 3 only, still numbered of 3.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(QStringLiteral("yazici.pdf")));
    printer.setFromTo(2, 3);
    ASSERT_TRUE(ReportOutput::print(report, printer, QStringLiteral("Liste"), &err)) << err.toStdString();
    const QString printed = pdfText(path(QStringLiteral("yazici.pdf")));
    EXPECT_EQ(printed.count(QLatin1Char('\f')), 2);
    EXPECT_FALSE(printed.contains(QStringLiteral("Sayfa 1 / 3")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Sayfa 3 / 3")));
    // The report has three pages, so a range of 5 to 6 selects none. That is the same failure,
    // with the same message, as printing an empty list.
    printer.setFromTo(5, 6);
    EXPECT_FALSE(ReportOutput::print(report, printer, QString(), &err));
    EXPECT_EQ(err, QStringLiteral("Yazdırılacak sayfa yok"));

    // A query that fails leaves the earlier PDF as it was, with the reason.
    QFile before(pdf);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The whole content is kept for the comparison. For it to be equal afterwards, the export must
    // not empty or replace the target file before the layout has succeeded.
    const QByteArray old = before.readAll();
    before.close();
    static_cast<QueryComponent *>(report.find(QStringLiteral("RS1")))->sql = QStringLiteral("SELECT * FROM [Yok]");
    EXPECT_FALSE(ReportOutput::exportPdf(report, pdf, QString(), &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Sorgu açılamadı"))) << err.toStdString();
    QFile after(pdf);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
}

// TEST_P bodies run only for a suite that is instantiated with parameters. The parameter here is
// the database engine that GetParam() returns in the tests above.
QUXOR_ENGINE_SUITE(ReportRenderTest);

}  // namespace
