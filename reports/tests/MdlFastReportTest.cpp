/*
 * Drives the report functions through their global current report: fill a ledger database, load a
 * template, bind connection and variables, then export, print or mail, and check the PDF text, the
 * prepared pages or what a fake server received. The driver's state outlives a single call, so the
 * fixture resets it around the tests, and load() fixes the order of calls that the output tests
 * rely on. Success is signalled in two ways: FRP_ExportPDF and FRP_Print return true on failure,
 * while ReportEngine::prepare returns true on success. Printing runs through replaceable dialog
 * and sink functions, except in the CUPS test.
 */
#include "ReportTestSupport.h"

#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/mdlTracing.h"
#include "reports/MdlFastReport.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportOutput.h"
#include "reports/engine/ReportTemplate.h"
#include "testing/CupsPdfQueue.h"
#include "testing/fakes/FakeSmtpServer.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include "ui/forms/DialogScript.h"
#include "ui/forms/frmPrinters.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <QtCore/QSet>

using namespace MdlFastReport;
using namespace reporttest;

namespace {

// As a stored printer name the middle dot means the default printer. It differs from an empty
// name, which means nothing is remembered and makes FRP_Print(0) open the dialog.
const QString kDot = QString(QChar(0x00B7));

// A template over "CN01" / "RS1" with a variable, an amount in the Turkish
// format and the page count.
const char *const kTemplate = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
 <database name="CN01"/>
 <query name="RS1" database="CN01">SELECT * FROM [Hesaplar] ORDER BY [Hesap Kodu]</query>
 <page name="PG01">
  <band kind="title" name="TT" top="0" height="30">
   <memo name="Baslik" left="0" top="0" width="600" height="30"><font family="DejaVu Sans" size="14" bold="true"/><text>[Baslik] – [Firma]</text></memo>
  </band>
  <band kind="masterdata" name="MD01" top="15" height="20" dataset="RS1">
   <memo name="D1" left="0" top="0" width="80" height="20"><text>[RS1."Hesap Kodu"]</text></memo>
   <memo name="D2" left="80" top="0" width="250" height="20"><text>[RS1."Hesap Adı"]</text></memo>
   <memo name="D3" left="330" top="0" width="120" height="20" halign="1" formatkind="1" format="#,##0.00"><text>[RS1."Tutar"]</text></memo>
  </band>
  <band kind="pagefooter" name="PF" top="0" height="20">
   <memo name="PN" left="0" top="0" width="700" height="20" halign="1"><text>Sayfa Sayısı : [PAGE#] / [TotalPages#]</text></memo>
  </band>
 </page>
</report>
)XML";

// Gives the tests a closed ledger database and a template file on disk. The report itself is not
// loaded here, so a test can start with no report, with load(), or with FRP_NewReport.
class DriverTest : public EngineDbTest
{
protected:
    // The page takes ownership of the band; the returned pointer is only for adding memos and must
    // not be deleted. Top 30 places the summary after data bands at 10 and 20.
    static qxr::ReportBand *addSummary(qxr::ReportPage *page)
    {
        auto *b = page->add(std::make_unique<qxr::ReportBand>(qxr::BandKind::Summary, QStringLiteral("SM")));
        b->top = 30;
        b->height = 18;
        return b;
    }
    void SetUp() override
    {
        EngineDbTest::SetUp();
        // Runs even when the base fixture has skipped, so state left by an earlier test is dropped
        // in either case.
        FRP_Reset();
        // GTEST_SKIP in the base SetUp returns only from that function, so the derived one has to
        // stop by itself before it touches a database.
        if (IsSkipped())
            return;
        auto cn = createDb(QStringLiteral("defter.wdb"));
        ASSERT_TRUE(cn);
        QString err;
        // Passing 60 gives a table of 65 accounts, as the COUNT test shows. At a band height of 20
        // these need 1300 units, which is what spreads the template over two pages.
        ASSERT_TRUE(fillLedger(cn, 60, &err)) << err.toStdString();
        // Closed here so that the tests reach the data through the connection they hand to the
        // driver, not through this one.
        cn->close();
        // The file's base name matters: FRP_GetTemplateName later gives HesapListesi for it.
        templ = writeFile(QStringLiteral("_data/_rapor/_Muhasebe/_Normal/HesapListesi.qxr"), kTemplate);
    }
    void TearDown() override
    {
        // The driver lets go of its report before the base fixture tears down the database
        // environment that the report was bound to.
        FRP_Reset();
        EngineDbTest::TearDown();
    }
    // The calling order of the report callers, up to the output.
    void load()
    {
        // Init comes first because the calls below look up their targets by name in the current
        // report. ASSERT_EQ returns without a value, so this helper has to stay void.
        ASSERT_EQ(FRP_Init(templ, 0), 0);
        FRP_SetADO(QStringLiteral("CN01"), dbPath(QStringLiteral("defter.wdb")));
        FRP_SetVariable(QStringLiteral("Baslik"), QStringLiteral("Hesap Listesi"));
        FRP_SetVariable(QStringLiteral("Firma"), QStringLiteral("Işıklı Gıda Ltd. Şti."));
    }
    QString templ;
};

TEST_P(DriverTest, TemplateWithConnectionQueryAndVariablesExportsToPdf)
{
    load();
    const QString pdf = path(QStringLiteral("çıktı/liste.pdf"));
    // The folder is made beforehand because an export into a missing folder fails. The Turkish
    // letters in its name also put a non-ASCII path through the export.
    QDir().mkpath(path(QStringLiteral("çıktı")));
    // False is success here; FRP_LastError then has to be empty as well.
    ASSERT_FALSE(FRP_ExportPDF(pdf)) << FRP_LastError().toStdString();
    EXPECT_TRUE(FRP_LastError().isEmpty());
    // The report stays current after an export; a second one gives the same pages.
    ASSERT_TRUE(FRP_GetReport());
    ASSERT_FALSE(FRP_ExportPDF(path(QStringLiteral("ikinci.pdf"))));
    // The skip comes after both exports, so these are still checked on a machine without
    // pdftotext.
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Hesap Listesi – Işıklı Gıda Ltd. Şti."))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Çağdaş Ticaret")));
    // The format #,##0.00 comes out with Turkish separators: 1080 is printed as 1.080,00, with a
    // dot for thousands and a comma for decimals.
    EXPECT_TRUE(text.contains(QStringLiteral("1.080,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("3.000,00")));
    // Page 1 already shows the total of 2, so the page count has to be known before the footer
    // text of the first page is final.
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa Sayısı : 1 / 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa Sayısı : 2 / 2")));
    EXPECT_EQ(pdfText(path(QStringLiteral("ikinci.pdf"))), text);
}

TEST_P(DriverTest, SetAdoTakesAnOpenConnectionAndSetAdoQueryReplacesTheSql)
{
    load();
    auto cn = mdlDatabaseAdo::DBCNOpen(dbPath(QStringLiteral("defter.wdb")));
    ASSERT_TRUE(cn);
    FRP_SetADO(QStringLiteral("cn01"), cn);  // names are found without regard to case
    FRP_SetADOQuery(QStringLiteral("RS1"), QStringLiteral("SELECT * FROM [Hesaplar] WHERE Grup = '120 Alıcılar'"));
    // Unknown names and components of another kind are left alone.
    FRP_SetADO(QStringLiteral("RS1"), dbPath(QStringLiteral("yok.wdb")));
    FRP_SetADOQuery(QStringLiteral("CN01"), QStringLiteral("SELECT 1"));
    FRP_SetADOQuery(QStringLiteral("RS9"), QStringLiteral("SELECT 1"));
    // The engine is called directly on the current report, which allows the text to be checked
    // without pdftotext.
    ReportPtr r = FRP_GetReport();
    qxr::PageList pages;
    QString err;
    ASSERT_TRUE(qxr::ReportEngine::prepare(*r, pages, &err)) << err.toStdString();
    // The replaced SQL keeps one account group, so the two pages of the full list shrink to one.
    ASSERT_EQ(pages.count(), 1);
    const QString t = pages.pageText(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Işık Gıda")));
    EXPECT_FALSE(t.contains(QStringLiteral("Merkez Kasa")));
    EXPECT_TRUE(cn->isOpen());  // the caller's connection stays the caller's
    cn->close();
}

// Builds the whole report in code, without a template: the table and the query share one database
// component, and each feeds its own band.
TEST_P(DriverTest, RuntimeDataComponentsFeedTheBands)
{
    FRP_NewReport();
    auto *db = FRP_AddADODB(QStringLiteral("CN01"), dbPath(QStringLiteral("defter.wdb")));
    auto *tb = FRP_AddADOTable(QStringLiteral("TB1"), db, QStringLiteral("Hesaplar"));
    auto *rs = FRP_AddADOQuery(QStringLiteral("RS2"), db,
                               QStringLiteral("SELECT [Hesap Adı] AS Ad FROM [Hesaplar] WHERE Grup = '100 Kasa' "
                                              "ORDER BY [Hesap Kodu]"));
    auto *page = FRP_AddPage(QStringLiteral("PG01"));
    // Height 0 prints nothing, but the band still runs through all rows of TB1, which is what
    // gives COUNT(MD01) its value.
    auto *md1 = FRP_AddMasterData(QStringLiteral("MD01"), page, tb, 10, 0);  // counted, not shown
    auto *md2 = FRP_AddMasterData(QStringLiteral("MD02"), page, rs, 20, 18);
    FRP_AddMemo(QStringLiteral("AD"), md2, QStringLiteral("[RS2.Ad]"), 1, 0, 0, 0, 200, 18, false);
    auto *sm = addSummary(page);
    FRP_AddMemo(QStringLiteral("N"), sm, QStringLiteral("[COUNT(MD01)] hesap"), 1, 0, 0, 0, 200, 18, false);
    ASSERT_TRUE(md1 && md2);
    EXPECT_EQ(md1->dataSetName, QStringLiteral("TB1"));
    qxr::PageList pages;
    QString err;
    ASSERT_TRUE(qxr::ReportEngine::prepare(*FRP_GetReport(), pages, &err)) << err.toStdString();
    // The page text joins the printed memos with line breaks: two rows of RS2 from MD02, then the
    // summary. MD01 adds no line of its own, only the number 65.
    EXPECT_EQ(pages.pageText(0), QStringLiteral("Merkez Kasa\nŞube Kasası\n65 hesap"));
}

TEST_P(DriverTest, InitGivesMinusOneForMissingOrEmptyTemplatesAndKeepsTheReport)
{
    ASSERT_EQ(FRP_Init(templ, 0), 0);
    // Holding the ReportPtr keeps the first report alive, so the comparisons below cannot be
    // fooled by a new report at the same address.
    ReportPtr before = FRP_GetReport();
    const QString empty = writeFile(QStringLiteral("bos.qxr"), QByteArray());
    EXPECT_EQ(FRP_Init(empty, 200), -1);
    EXPECT_EQ(FRP_Init(path(QStringLiteral("yok.qxr")), 200), -1);
    EXPECT_EQ(FRP_Init(QString(), 200), -1);
    EXPECT_EQ(FRP_GetReport(), before);
    // The failed calls passed 200, yet the outline is still the 0 of the successful Init: a
    // refused template changes neither the report nor the outline.
    EXPECT_EQ(FRP_GetOutline(), 0);
    // A file that is no template: the engine's error number, a new empty report current.
    const QString junk = writeFile(QStringLiteral("bozuk.qxr"), "<rapor>");
    // Unlike the -1 cases, the file exists and has content, so the old report is already given up
    // when parsing fails.
    EXPECT_EQ(FRP_Init(junk, 0), 1);
    EXPECT_NE(FRP_GetReport(), before);
    EXPECT_TRUE(FRP_GetReport()->pages().empty());
}

TEST_P(DriverTest, PreviewButtonsGetTheOutlineBit)
{
    FRP_SetPreviewOptions(1464);
    ASSERT_EQ(FRP_Init(templ, 200), 0);
    // A non-zero outline argument adds bit 64. That bit is not set in 1464 (1024+256+128+32+16+8),
    // so the result is 1528; the Init with 0 below gives plain 1464 again.
    EXPECT_EQ(FRP_GetReport()->previewButtons, 1464 | 64);
    ASSERT_EQ(FRP_Init(templ, 0), 0);
    EXPECT_EQ(FRP_GetReport()->previewButtons, 1464);
    FRP_SetPreviewOptions(19888);  // applied to the current report at once
    EXPECT_EQ(FRP_GetReport()->previewButtons, 19888);
}

TEST_P(DriverTest, FailedExportIsReportedWithTheReasonAndLeavesTheTargetAlone)
{
    load();
    const QString target = writeFile(QStringLiteral("eski.pdf"), "eski içerik");
    // The table does not exist, so the export fails while opening the query, and the file already
    // at the target must keep its bytes.
    FRP_SetADOQuery(QStringLiteral("RS1"), QStringLiteral("SELECT * FROM [YokTablo]"));
    EXPECT_TRUE(FRP_ExportPDF(target));
    EXPECT_TRUE(FRP_LastError().startsWith(QStringLiteral("Sorgu açılamadı"))) << FRP_LastError().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("eski.pdf")), QByteArray("eski içerik"));
    // A folder that does not exist.
    FRP_SetADOQuery(QStringLiteral("RS1"), QStringLiteral("SELECT * FROM [Hesaplar]"));
    EXPECT_TRUE(FRP_ExportPDF(path(QStringLiteral("yok/klasor/x.pdf"))));
    EXPECT_TRUE(FRP_LastError().contains(QStringLiteral("yazılamıyor"))) << FRP_LastError().toStdString();
    // No report at all.
    FRP_SetReport(nullptr);
    EXPECT_TRUE(FRP_ExportPDF(path(QStringLiteral("x.pdf"))));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files), QStringList{QStringLiteral("eski.pdf")});
}

// ---------------------------------------------------------------- printing

struct PrintLog
{
    // Counted before cancelDialog is looked at, so a cancelled dialog counts too.
    int dialogs = 0;
    QStringList printedOn;  // "" the default printer
    // Makes the dialog return false without touching the name.
    bool cancelDialog = false;
    QString dialogChoice = QStringLiteral("Muhasebe Yazıcısı");
};

// Replaces the print dialog and the printer by functions that write to log, so the choice of
// printer can be followed without printing.
class PrintRulesTest : public DriverTest
{
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        // Both functions are installed after DriverTest::SetUp because that resets the driver.
        // They capture this and so write into the log of the running test.
        FRP_SetPrintDialog([this](QString *name) {
            ++log.dialogs;
            if (log.cancelDialog)
                return false;
            *name = log.dialogChoice;
            return true;
        });
        // True means printed, the opposite of FRP_Print's result. An empty printer name stands for
        // the default printer, and the sink then reports a name of its own through used.
        FRP_SetPrintSink([this](const qxr::PageList &pages, const QString &printer, QString *used, QString *) {
            EXPECT_EQ(pages.count(), 2);
            log.printedOn << printer;
            *used = printer.isEmpty() ? QStringLiteral("Varsayılan") : printer;
            return true;
        });
    }
    PrintLog log;
};

// The argument 0 opens the dialog only when no printer is remembered, and 1 opens it regardless. A
// print releases the report, hence the load() before each one; the remembered printer survives
// that.
TEST_P(PrintRulesTest, RememberedPrinterRules)
{
    // Nothing remembered: the dialog once, then its printer is remembered.
    load();
    EXPECT_FALSE(FRP_Print(0));
    EXPECT_EQ(log.dialogs, 1);
    EXPECT_EQ(FRP_GetPrinter(), QStringLiteral("Muhasebe Yazıcısı"));
    EXPECT_FALSE(FRP_GetReport());  // released
    // Next time straight to that printer, no dialog.
    load();
    EXPECT_FALSE(FRP_Print(0));
    EXPECT_EQ(log.dialogs, 1);
    // With the dialog asked for, the remembered printer does not change.
    log.dialogChoice = QStringLiteral("Başka Yazıcı");
    load();
    EXPECT_FALSE(FRP_Print(1));
    EXPECT_EQ(log.dialogs, 2);
    EXPECT_EQ(FRP_GetPrinter(), QStringLiteral("Muhasebe Yazıcısı"));
    // "·": the default printer, without a dialog.
    FRP_SetPrinter(kDot);
    load();
    EXPECT_FALSE(FRP_Print(0));
    EXPECT_EQ(log.dialogs, 2);
    EXPECT_EQ(FRP_GetPrinter(), kDot);
    // Four prints with only two dialogs: chosen, remembered, chosen for one print, and default.
    // The default printer reaches the sink as an empty string, not as the dot.
    EXPECT_EQ(log.printedOn, (QStringList{QStringLiteral("Muhasebe Yazıcısı"), QStringLiteral("Muhasebe Yazıcısı"),
                                          QStringLiteral("Başka Yazıcı"), QString()}));
}

TEST_P(PrintRulesTest, CancelledDialogIsNoPrintAndRemembersNothing)
{
    load();
    log.cancelDialog = true;
    // A cancel gives true just like a failed print, since nothing was printed; the sink was not
    // reached.
    EXPECT_TRUE(FRP_Print(0));
    EXPECT_TRUE(FRP_GetPrinter().isEmpty());
    EXPECT_TRUE(log.printedOn.isEmpty());
    EXPECT_EQ(FRP_GetOutline(), 0);
}

// Without a dialog of its own the driver asks through the framework's print
// dialog, which offers the template's last printer first.
TEST_P(DriverTest, FrameworkPrintDialogOffersTheTemplatesLastPrinter)
{
    // A fixed list of two printers makes the dialog independent of the machine. The source is
    // static, so it is cleared at the end of the test.
    frmPrinters::setPrinterSource([] {
        return QList<frmPrinters::PrinterEntry>{{QStringLiteral("Muhasebe Lazer"), true, {{9, "A4"}}},
                                                {QStringLiteral("Depo Yazıcısı"), false, {{9, "A4"}}}};
    });
    QStringList printedOn;
    FRP_SetPrintSink([&printedOn](const qxr::PageList &, const QString &printer, QString *used, QString *) {
        printedOn << printer;
        *used = printer;
        return true;
    });
    DialogScript script;
    // The step is queued before FRP_Print because that call does not return until the dialog has
    // been answered.
    script.then([](QDialog *d) {
        auto *f = qobject_cast<frmPrinters *>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->GroupCopy->isEnabled());  // only the printer is asked for here
        // Index 1 is Depo Yazıcısı, deliberately not the first entry, so the later offer cannot be
        // mistaken for the top of the list.
        f->cmbPrinter->setCurrentIndex(1);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    });
    load();
    EXPECT_FALSE(FRP_Print(1));
    EXPECT_EQ(printedOn, QStringList{QStringLiteral("Depo Yazıcısı")});
    EXPECT_EQ(FRP_GetTemplateName(), QStringLiteral("HesapListesi"));
    QString offered;
    script.then([&offered](QDialog *d) {
        auto *f = qobject_cast<frmPrinters *>(d);
        // Read before the click on cancel, while the dialog still shows what it proposes.
        offered = f->cmbPrinter->currentText();
        QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
    });
    load();
    EXPECT_TRUE(FRP_Print(1));
    EXPECT_EQ(offered, QStringLiteral("Depo Yazıcısı"));
    // Still one entry: the cancelled second print did not reach the sink.
    EXPECT_EQ(printedOn.size(), 1);
    frmPrinters::setPrinterSource({});
}

TEST_P(DriverTest, PrintsOnTheCupsPdfPrinter)
{
    if (GetParam() != qx::DbEngine::Sqlite)
        GTEST_SKIP() << "one engine is enough for the printer";
    if (!qxr::ReportOutput::printerNames().contains(QStringLiteral("PDF")))
        GTEST_SKIP() << "no CUPS printer named PDF (see README: printing tests)";
    // Other tests print on the same queue at the same time: only a file that
    // was not there before and holds this report's two pages is ours.
    quxor::testing::CupsPdfQueue queue;
    // With a remembered name FRP_Print(0) goes straight to that printer; no dialog is scripted
    // here.
    FRP_SetPrinter(QStringLiteral("PDF"));
    load();
    ASSERT_FALSE(FRP_Print(0)) << FRP_LastError().toStdString();
    EXPECT_EQ(FRP_GetPrinter(), QStringLiteral("PDF"));
    // CUPS prints in the background; wait for its file. The PDF printer draws
    // glyphs as pictures, so only its pages are counted.
    EXPECT_FALSE(queue.waitForPages(2).isEmpty())
        << "CUPS wrote no two-page PDF into " << quxor::testing::CupsPdfQueue::folder().toStdString()
        << "; new files: " << queue.others().join(QStringLiteral(", ")).toStdString();
}

// ---------------------------------------------------------------- mail

TEST_P(DriverTest, MailCarriesTheReportPdfAndTheNamedFile)
{
    quxor::testing::FakeSmtpServer smtp;
    ASSERT_TRUE(smtp.start());
    smtp.setAccount(QStringLiteral("muhasebe"), QStringLiteral("gizli-Şifre"));
    const QString extra = writeFile(QStringLiteral("not.txt"), "ek dosya içeriği");
    load();
    // The password comes as the settings keep it, enciphered.
    const QString stored = mdlChlString::puFieldCrypto_str(QStringLiteral("gizli-Şifre"), QString(), QStringLiteral("E"));
    ASSERT_FALSE(stored.isEmpty());
    // The round trip is checked first, so a refused login further down cannot come from the cipher
    // helper.
    ASSERT_EQ(mdlChlString::puFieldCrypto_str(stored, QString(), QStringLiteral("D")), QStringLiteral("gizli-Şifre"));
    QStringList trace;
    mdlTracing::setTraceOverride(1);
    // The sink collects the trace lines written during the mail, which are searched for the
    // password at the end.
    auto old = mdlTracing::setTraceSink([&](const mdlTracing::TraceLine &l) { trace << l.text; });
    const long rc = FRP_SendMail(QStringLiteral("127.0.0.1"), smtp.port(), QStringLiteral("muhasebe"), stored,
                                 QStringLiteral("ofis@ornek.com.tr"), QStringLiteral("musteri@ornek.com.tr"),
                                 QStringLiteral("Hesap listesi – Mart"), QStringLiteral("Ekte rapor var.\nSaygılar"),
                                 extra, QStringLiteral("Not.txt"));
    // Restored before the ASSERT on rc: a failing ASSERT leaves the test, and the sink would keep
    // a reference to the local trace list.
    mdlTracing::setTraceSink(old);
    mdlTracing::setTraceOverride(-1);
    ASSERT_EQ(rc, 0) << FRP_LastError().toStdString();
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1);
    const auto &m = mails[0];
    EXPECT_EQ(m.user, QStringLiteral("muhasebe"));
    // The server sees the clear password although the enciphered one was passed in, so
    // FRP_SendMail deciphers it before the login.
    EXPECT_EQ(m.password, QStringLiteral("gizli-Şifre"));
    EXPECT_EQ(m.from, QStringLiteral("<ofis@ornek.com.tr>"));
    EXPECT_EQ(m.recipients, QStringList{QStringLiteral("<musteri@ornek.com.tr>")});
    EXPECT_TRUE(m.data.contains("filename=\"Not.txt\""));
    EXPECT_TRUE(m.data.contains("filename=\"Rapor.pdf\""));
    EXPECT_TRUE(m.data.contains("=?UTF-8?B?"));  // the Turkish subject, encoded
    // Base64 turns 3 bytes into 4 characters, so the first 16 characters cover exactly 12 bytes,
    // up to and including the ç, and do not depend on the rest.
    EXPECT_TRUE(m.data.contains(QByteArray("ek dosya içeriği").toBase64().left(16)));
    // The PDF travels as base64 and starts as a PDF does.
    EXPECT_TRUE(m.data.contains(QByteArray("%PDF-").toBase64().left(4)));
    for (const QString &line : trace) {
        EXPECT_FALSE(line.contains(QStringLiteral("gizli"))) << line.toStdString();
        EXPECT_FALSE(line.contains(stored)) << line.toStdString();
    }
    // Without this check the loop above would also pass when no line had been traced at all.
    EXPECT_FALSE(trace.isEmpty());
}

TEST_P(DriverTest, MailWithoutAnyReportSendsOnlyTheAttachment)
{
    quxor::testing::FakeSmtpServer smtp;
    ASSERT_TRUE(smtp.start());
    const QString file = writeFile(QStringLiteral("bordro.pdf"), "%PDF-1.4 bordro");
    // The case depends on there being no current report; with one, Rapor.pdf would be attached as
    // well.
    ASSERT_FALSE(FRP_GetReport());
    // No account is set on the server, and the mail goes out with an empty user and password.
    const long rc = FRP_SendMail(QStringLiteral("127.0.0.1"), smtp.port(), QString(), QString(),
                                 QStringLiteral("ik@ornek.com"), QStringLiteral("personel@ornek.com"),
                                 QStringLiteral("Bordro"), QStringLiteral("Bordronuz ektedir."), file,
                                 QStringLiteral("Bordro_Mart.pdf"));
    ASSERT_EQ(rc, 0) << FRP_LastError().toStdString();
    ASSERT_EQ(smtp.mails().size(), 1);
    const QByteArray data = smtp.mails()[0].data;
    EXPECT_TRUE(data.contains("filename=\"Bordro_Mart.pdf\""));
    EXPECT_EQ(data.count("filename="), 1);
    // An attachment name cannot add headers to its part.
    ASSERT_EQ(FRP_SendMail(QStringLiteral("127.0.0.1"), smtp.port(), QString(), QString(), QStringLiteral("ik@ornek.com"),
                           QStringLiteral("personel@ornek.com"), QStringLiteral("Bordro"), QStringLiteral("x"), file,
                           QStringLiteral("a.pdf\"\r\nX-Eklenen: evet")),
              0)
        << FRP_LastError().toStdString();
    ASSERT_EQ(smtp.mails().size(), 2);
    EXPECT_FALSE(smtp.mails()[1].data.contains("\r\nX-Eklenen"));
    // The quote and the line break are removed and the rest is kept, so the text after them stays
    // inside the file name instead of starting a header line.
    EXPECT_TRUE(smtp.mails()[1].data.contains("filename=\"a.pdfX-Eklenen: evet\""));
}

TEST_P(DriverTest, RefusedMailIsAFailureWithATurkishReason)
{
    quxor::testing::FakeSmtpServer smtp;
    ASSERT_TRUE(smtp.start());
    smtp.setAccount(QStringLiteral("muhasebe"), QStringLiteral("doğru"));
    load();
    long rc = FRP_SendMail(QStringLiteral("127.0.0.1"), smtp.port(), QStringLiteral("muhasebe"),
                           QStringLiteral("yanlış-parola"), QStringLiteral("a@b.com"), QStringLiteral("c@d.com"),
                           QStringLiteral("x"), QStringLiteral("y"), QString(), QString());
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(FRP_LastError().startsWith(QStringLiteral("Posta sunucusu kullanıcı adını veya şifreyi kabul etmedi")))
        << FRP_LastError().toStdString();
    // The reason is shown to the user, so it must not repeat the password.
    EXPECT_FALSE(FRP_LastError().contains(QStringLiteral("yanlış-parola")));
    EXPECT_TRUE(smtp.mails().isEmpty());
    // A closed port, a missing attachment and a header injection attempt are failures too.
    const quint16 port = smtp.port();
    smtp.stop();
    rc = FRP_SendMail(QStringLiteral("127.0.0.1"), port, QString(), QString(), QStringLiteral("a@b.com"),
                      QStringLiteral("c@d.com"), QStringLiteral("x"), QStringLiteral("y"), QString(), QString());
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(FRP_LastError().startsWith(QStringLiteral("Posta sunucusuna bağlanılamadı"))) << FRP_LastError().toStdString();
    // The port is still closed, yet the reason names the attachment, so the file is read before a
    // connection is tried.
    rc = FRP_SendMail(QStringLiteral("127.0.0.1"), port, QString(), QString(), QStringLiteral("a@b.com"),
                      QStringLiteral("c@d.com"), QStringLiteral("x"), QStringLiteral("y"), path(QStringLiteral("yok.pdf")),
                      QString());
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(FRP_LastError().contains(QStringLiteral("eki okunamadı"))) << FRP_LastError().toStdString();
    // Between angle brackets this recipient would close the address early and begin a Bcc line. It
    // is refused as an address, again ahead of the connection error.
    rc = FRP_SendMail(QStringLiteral("127.0.0.1"), port, QString(), QString(), QStringLiteral("a@b.com"),
                      QStringLiteral("c@d.com>\r\nBcc: <e@f.com"), QStringLiteral("x"), QStringLiteral("y"), QString(),
                      QString());
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(FRP_LastError().startsWith(QStringLiteral("Posta adresi geçersiz"))) << FRP_LastError().toStdString();
}

QUXOR_ENGINE_SUITE(DriverTest);
// These tests differ only in how the printer is chosen, so SQLite alone is used for them.
QUXOR_ENGINE_SUITE_ON(PrintRulesTest, qx::DbEngine::Sqlite);

}  // namespace
