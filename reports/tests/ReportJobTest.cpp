// A report job through the driver: its data reach the PDF, the printer and
// the mail, and a missing template, a failed print, a refused mail or a
// missing choice are told, never taken for a printed report.

#include "ReportTestSupport.h"

#include "common/helpers/MessageSeam.h"
#include "reports/MdlFastReport.h"
#include "reports/ReportJob.h"
#include "testing/fakes/FakeSmtpServer.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// The title from a variable over the rows of the job's own query.
const char *const kListe = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
 <database name="CN1"/>
 <query name="RS1" database="CN1">SELECT * FROM [Hesaplar]</query>
 <page name="PG01">
  <band kind="title" name="TT" top="0" height="30">
   <memo name="Baslik" left="0" top="0" width="600" height="30"><text>[_Title]</text></memo>
  </band>
  <band kind="masterdata" name="MD01" top="15" height="20" dataset="RS1">
   <memo name="D1" left="0" top="0" width="300" height="20"><text>[RS1."Hesap Adı"]</text></memo>
  </band>
 </page>
</report>
)XML";

// Prepares one complete job that the tests run with different outputs. Tests that need a broken
// job change a copy.
class ReportJobTest : public EngineDbTest
{
protected:
    void SetUp() override
    {
        EngineDbTest::SetUp();
        MdlFastReport::FRP_Reset();
        // A skip in the base SetUp does not end this function, so it is checked before the
        // database is created.
        if (IsSkipped())
            return;
        auto cn = createDb(QStringLiteral("defter.wdb"));
        ASSERT_TRUE(cn);
        QString err;
        // With 0 the ledger still holds the accounts the tests look for, among them Çağdaş Ticaret
        // and Merkez Kasa.
        ASSERT_TRUE(fillLedger(cn, 0, &err)) << err.toStdString();
        cn->close();
        job.templatePath = writeFile(QStringLiteral("MUH_Liste.qxr"), kListe);
        job.database = dbPath(QStringLiteral("defter.wdb"));
        // Replaces the template's unfiltered SQL for RS1, so the rows in the output tell which of
        // the two was used.
        job.queries = {{QStringLiteral("RS1"), QStringLiteral("SELECT * FROM [Hesaplar] WHERE Grup = '120 Alıcılar'")}};
        job.variables = {{QStringLiteral("_Title"), QStringLiteral("Alıcılar Listesi")}};
    }
    void TearDown() override
    {
        // The installed functions capture locals of a test by reference, so they must not stay in
        // place after it.
        resetReportJobSeams();
        MdlFastReport::FRP_Reset();
        EngineDbTest::TearDown();
    }
    // Records the messages a job would show, so a test can count them and read the last one.
    qx::ScriptedMessages messages;
    ReportJob job;
};

TEST_P(ReportJobTest, PdfCarriesTheJobsQueryAndVariables)
{
    ReportTarget to;
    to.pdfPath = path(QStringLiteral("liste.pdf"));
    bool shown = false;
    // True is success for runReport, the reverse of FRP_ExportPDF and FRP_Print.
    ASSERT_TRUE(runReport(job, nullptr, ReportOutput::Pdf, to, &shown)) << messages.lastText().toStdString();
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages.count(), 0);
    ASSERT_TRUE(QFile::exists(to.pdfPath));
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = pdfText(to.pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("Alıcılar Listesi"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Çağdaş Ticaret"))) << text.toStdString();
    // Merkez Kasa belongs to another group; it would appear if the template's own SQL had run.
    EXPECT_FALSE(text.contains(QStringLiteral("Merkez Kasa"))) << text.toStdString();
}

TEST_P(ReportJobTest, MissingTemplateAndUnwritablePdfAreToldAndGiveFalse)
{
    ReportJob missing = job;
    missing.templatePath = path(QStringLiteral("yok.qxr"));
    missing.missingText = QStringLiteral("'%1' Dosyası Bulunamadı.");
    // Starts as true so that the check below proves runReport wrote false into it.
    bool shown = true;
    EXPECT_FALSE(runReport(missing, nullptr, ReportOutput::Preview, {}, &shown));
    EXPECT_FALSE(shown);
    // %1 is filled with the file name alone, without its folder.
    EXPECT_EQ(messages.lastText(), QStringLiteral("'yok.qxr' Dosyası Bulunamadı."));

    messages.clear();
    ReportTarget to;
    to.pdfPath = path(QStringLiteral("klasör-yok/alt/liste.pdf"));
    // The flag for shown is left out here; it is optional. The missing folder makes the export
    // fail, and exactly one message has to tell it.
    EXPECT_FALSE(runReport(job, nullptr, ReportOutput::Pdf, to));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_FALSE(messages.lastText().isEmpty());
}

TEST_P(ReportJobTest, MailSendsTheReportAndARefusalIsTold)
{
    quxor::testing::FakeSmtpServer smtp;
    ASSERT_TRUE(smtp.start());
    smtp.setAccount(QStringLiteral("muhasebe"), QStringLiteral("doğru"));
    ReportTarget to;
    to.server = QStringLiteral("127.0.0.1");
    to.port = smtp.port();
    to.user = QStringLiteral("muhasebe");
    to.password = QStringLiteral("doğru");
    to.sender = QStringLiteral("ofis@ornek.com.tr");
    to.recipient = QStringLiteral("musteri@ornek.com.tr");
    to.subject = QStringLiteral("Alıcılar");
    ASSERT_TRUE(runReport(job, nullptr, ReportOutput::Mail, to)) << messages.lastText().toStdString();
    ASSERT_EQ(smtp.mails().size(), 1);
    EXPECT_TRUE(smtp.mails()[0].data.contains("filename=\"Rapor.pdf\""));

    // Only the password changes, so the refusal has no other cause. The server's list still holds
    // the first mail, which is why the count stays at 1.
    to.password = QStringLiteral("yanlış");
    EXPECT_FALSE(runReport(job, nullptr, ReportOutput::Mail, to));
    EXPECT_EQ(smtp.mails().size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Posta sunucusu kullanıcı adını veya şifreyi kabul etmedi")))
        << messages.lastText().toStdString();
}

TEST_P(ReportJobTest, PrintGoesToTheChosenPrinterAndACancelIsNoFailureToTell)
{
    QString answer = QStringLiteral("Muhasebe Yazıcısı");
    bool confirm = true;
    // Both functions capture by reference, so changing confirm and sinkOk further down steers the
    // later runs without installing them again.
    MdlFastReport::FRP_SetPrintDialog([&](QString *name) {
        *name = answer;
        // The name is filled in even on a cancel, so only the false result can keep the job from
        // printing.
        return confirm;
    });
    QStringList printedOn;
    bool sinkOk = true;
    MdlFastReport::FRP_SetPrintSink([&](const qxr::PageList &, const QString &printer, QString *used, QString *error) {
        printedOn << printer;
        *used = printer;
        if (!sinkOk)
            *error = QStringLiteral("Yazıcıda kâğıt yok");
        return sinkOk;
    });
    EXPECT_TRUE(runReport(job, nullptr, ReportOutput::Print));
    EXPECT_EQ(printedOn, QStringList{answer});
    EXPECT_EQ(messages.count(), 0);

    confirm = false;
    // The cancel takes effect although a printer was chosen in the run before, so the job asks
    // again each time here. It gives false, but without a message: the user already knows.
    EXPECT_FALSE(runReport(job, nullptr, ReportOutput::Print));
    EXPECT_EQ(printedOn.size(), 1);
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();

    confirm = true;
    sinkOk = false;
    // The sink's own error text has to reach the message, not just the fact that printing failed.
    EXPECT_FALSE(runReport(job, nullptr, ReportOutput::Print));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("kâğıt yok"))) << messages.lastText().toStdString();
}

TEST_P(ReportJobTest, TemplateChoiceTellsWhenNoneExistsAndAsksAmongSeveral)
{
    // An empty list gives an empty path and a message, so the caller can stop without telling the
    // user again.
    EXPECT_TRUE(chooseReportTemplate({}, nullptr).isEmpty());
    EXPECT_EQ(messages.lastText(), QStringLiteral("Dosya Bulunamadı!.."));
    // A single template is returned as it is; no chooser has been set at this point.
    EXPECT_EQ(chooseReportTemplate({QStringLiteral("/a/MUH_Mizan.qxr")}, nullptr), QStringLiteral("/a/MUH_Mizan.qxr"));
    QStringList offered;
    setReportTemplateChooser([&](QWidget *, const QStringList &files) {
        offered = files;
        // Picks the last file, so a result that simply took the first one would fail the test.
        return files.last();
    });
    const QStringList two{QStringLiteral("/a/MUH_Mizan.qxr"), QStringLiteral("/a/MUH_Mizan_Yatay.qxr")};
    EXPECT_EQ(chooseReportTemplate(two, nullptr), two.last());
    EXPECT_EQ(offered, two);
}

QUXOR_ENGINE_SUITE_ON(ReportJobTest, qx::DbEngine::Sqlite);

}  // namespace
