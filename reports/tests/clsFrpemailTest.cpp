/*
 * Sends mail through clsFrpemail to a fake SMTP server on this machine and checks what arrived and
 * what the job reports. The fixture starts a fresh server for each test, and each job is given its
 * server, then its message, before sendMail. Two tests follow mails that arrive, one with a file
 * from disk and one with a PDF made from the job's own report. The last follows sends that fail
 * and expects a number, a Turkish reason and no mail.
 */
#include "common/helpers/mdlTracing.h"
#include "reports/MdlFastReport.h"
#include "reports/clsFrpemail.h"
#include "reports/engine/ReportTemplate.h"
#include "testing/TempDirTest.h"
#include "testing/fakes/FakeSmtpServer.h"

#include <gtest/gtest.h>

namespace {

using namespace MdlFastReport;

// A one-page report of a title only: it needs no data.
const char *const kPage = R"XML(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
 <page name="PG01">
  <band kind="title" name="TT" top="0" height="30">
   <memo name="Baslik" left="0" top="0" width="600" height="30"><font family="DejaVu Sans" size="12"/><text>Mart bordrosu</text></memo>
  </band>
 </page>
</report>
)XML";

// Each test gets its own instance, so mails() starts empty and the counts below are exact.
class MailJob : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base comes first, as writeFile relies on its set-up. A failed ASSERT here makes
        // gtest skip the test body, so no test talks to a server that did not start.
        TempDirTest::SetUp();
        ASSERT_TRUE(smtp.start());
    }
    void TearDown() override { FRP_Reset(); }
    // As text, because setServer takes the port as a string; that is what lets the last test pass
    // values that are no number.
    QString port() const { return QString::number(smtp.port()); }
    quxor::testing::FakeSmtpServer smtp;
};

TEST_F(MailJob, SendsSubjectTextAndTheNamedFileAlone)
{
    const QString file = writeFile(QStringLiteral("bordro.pdf"), "%PDF-1.4 bordro");
    clsFrpemail job;
    job.setServer(QStringLiteral("127.0.0.1"), port(), QString(), QString(), QStringLiteral("ik@ornek.com"));
    job.setMessage(QStringLiteral("personel@ornek.com"), QStringLiteral("Bordro"), QStringLiteral("Bordronuz ektedir."),
                   file, QStringLiteral("Bordro_Mart.pdf"));
    ASSERT_EQ(job.sendMail(), 0) << job.lastError().toStdString();
    ASSERT_EQ(smtp.mails().size(), 1);
    const quxor::testing::ReceivedMail m = smtp.mails()[0];
    EXPECT_EQ(m.from, QStringLiteral("<ik@ornek.com>"));
    EXPECT_EQ(m.recipients, QStringList{QStringLiteral("<personel@ornek.com>")});
    EXPECT_TRUE(m.data.contains("Subject: Bordro"));
    // The text travels as base64 of its UTF-8.
    EXPECT_TRUE(m.data.contains(QByteArray("Bordronuz ektedir.").toBase64()));
    // An empty report adds nothing of its own.
    EXPECT_TRUE(m.data.contains("filename=\"Bordro_Mart.pdf\""));
    EXPECT_EQ(m.data.count("filename="), 1);
    // Twelve base64 characters hold exactly nine bytes, here "%PDF-1.4 ", so the check does not
    // depend on the bytes after them or on where the encoded lines are broken.
    EXPECT_TRUE(m.data.contains(QByteArray("%PDF-1.4 bordro").toBase64().left(12)));
}

TEST_F(MailJob, ItsOwnReportTravelsAndTheDriversStaysAsItWas)
{
    FRP_NewReport();
    const ReportPtr current = FRP_GetReport();
    ASSERT_TRUE(current);
    clsFrpemail job;
    // Reading kPage into the job must not touch the driver's current report, so the two have to be
    // different objects.
    ASSERT_NE(job.report(), current);
    ASSERT_TRUE(qxr::ReportTemplate::read(*job.report(), kPage));
    job.setServer(QStringLiteral("127.0.0.1"), port(), QString(), QString(), QStringLiteral("eski@ornek.com"));
    // Called after setServer, so the later sender wins: yeni@ arrives, not eski@.
    job.mailFrom(QStringLiteral("yeni@ornek.com"));
    job.setMessage(QStringLiteral("a@ornek.com"), QStringLiteral("Rapor"), QStringLiteral("x"), QString(),
                   QStringLiteral("Puantaj"));
    ASSERT_EQ(job.sendMail(), 0) << job.lastError().toStdString();
    ASSERT_EQ(smtp.mails().size(), 1);
    EXPECT_EQ(smtp.mails()[0].from, QStringLiteral("<yeni@ornek.com>"));
    // With no file given, the attachment is the report's PDF, and "Puantaj" gains the ending
    // ".pdf".
    EXPECT_TRUE(smtp.mails()[0].data.contains("filename=\"Puantaj.pdf\""));
    EXPECT_EQ(FRP_GetReport(), current);
    EXPECT_TRUE(FRP_LastError().isEmpty());
    // Sent twice, the same report makes one PDF each time.
    ASSERT_EQ(job.sendMail(), 0) << job.lastError().toStdString();
    ASSERT_EQ(smtp.mails().size(), 2);
    EXPECT_EQ(smtp.mails()[1].data.count("filename="), 1);
}

TEST_F(MailJob, ARefusedLoginOrABadPortIsANumberWithATurkishReason)
{
    smtp.setAccount(QStringLiteral("ik"), QStringLiteral("doğru-şifre"));
    QStringList trace;
    mdlTracing::setTraceOverride(1);
    // The sink holds a reference to the local trace, so the old one is put back right after the
    // send, before any check.
    auto old = mdlTracing::setTraceSink([&](const mdlTracing::TraceLine &l) { trace << l.text; });
    clsFrpemail job;
    job.setServer(QStringLiteral("127.0.0.1"), port(), QStringLiteral("ik"), QStringLiteral("yanlış-şifre"),
                  QStringLiteral("ik@ornek.com"));
    job.setMessage(QStringLiteral("a@ornek.com"), QStringLiteral("x"), QStringLiteral("y"), QString(), QString());
    const long rc = job.sendMail();
    mdlTracing::setTraceSink(old);
    mdlTracing::setTraceOverride(-1);
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(job.lastError().startsWith(QStringLiteral("Posta sunucusu kullanıcı adını veya şifreyi kabul etmedi")))
        << job.lastError().toStdString();
    EXPECT_FALSE(job.lastError().contains(QStringLiteral("yanlış")));
    // Without at least one traced line the loop below would pass having checked nothing.
    EXPECT_FALSE(trace.isEmpty());
    for (const QString &line : trace)
        EXPECT_FALSE(line.contains(QStringLiteral("yanlış-şifre"))) << line.toStdString();
    EXPECT_TRUE(smtp.mails().isEmpty());

    // Empty, not a number, and above 65535, the highest TCP port: each gives 3. The message set
    // earlier still serves.
    for (const char *bad : {"", "yirmibeş", "70000"}) {
        job.setServer(QStringLiteral("127.0.0.1"), QString::fromUtf8(bad), QString(), QString(),
                      QStringLiteral("ik@ornek.com"));
        EXPECT_EQ(job.sendMail(), 3) << bad;
        EXPECT_TRUE(job.lastError().startsWith(QStringLiteral("Posta sunucusunun kapı numarası geçersiz"))) << bad;
    }
    EXPECT_TRUE(smtp.mails().isEmpty());
}

}  // namespace
