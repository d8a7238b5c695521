#include <gtest/gtest.h>

#include <functional>

#include "common/formats/FormatsSettings.h"
#include "common/formats/XmlNode.h"
#include "common/formats/clsHttpEvents.h"
#include "common/formats/clsWebApi.h"
#include "common/formats/mdlChlString.h"
#include "common/formats/mdlQuxSelenium.h"
#include "common/formats/mdlWebApi.h"
#include "common/formats/mdlWebApiQuxor.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "testing/TempDirTest.h"
#include "testing/fakes/FakeHttpService.h"

using namespace quxor::testing;
using qx::formats::XmlNode;

namespace {

// Answers like the maker's service: a reply document per command.
FakeReply waAnswer(const FakeRequest &req)
{
    XmlNode doc;
    if (!doc.loadBytes(req.body))
        return FakeReply::text("bad request", 400);
    const QString cmd = doc.childContent(QStringLiteral("header|command"));
    QString extra;
    if (cmd == QLatin1String("background"))
        extra = QStringLiteral("<value>https://quxor.test/arka.html</value>");
    else if (cmd == QLatin1String("download[list]"))
        extra = QStringLiteral("<values>dosya;surum\nquxor.exe;01.02.0003</values>");
    else if (cmd == QLatin1String("download[process]"))
        extra = QStringLiteral("<values><islem ad=\"yedek\"/></values>");
    else if (doc.childContent(QStringLiteral("header|program")) == QLatin1String("quxor[downloader]"))
        extra = QStringLiteral("<values>3</values>");
    else if (cmd == QLatin1String("edefter[durum]"))
        extra = QStringLiteral("<logitems><item>gönderildi</item></logitems>");
    else
        extra = QStringLiteral("<value>REF-1</value><data><satir no=\"1\"/></data>");
    const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><issucceded>1</issucceded>"
                                        "<title>Sonuç</title><message>İşlem tamam</message>")
        + extra + QStringLiteral("</webApi>");
    return FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8");
}

// One operation: runs it, tells whether it reported success.
struct WaOp {
    const char *name;
    const char *command;
    std::function<bool()> run;
};

QList<WaOp> waOps()
{
    const QDate d1(2024, 1, 1), d2(2024, 1, 31);
    return {
        {"background", "background", [] { return !mdlWebApiQuxor::puBackground_str().isEmpty(); }},
        {"downloadList", "download[list]",
         [] {
             QString v;
             return mdlWebApiQuxor::puDownloadList_int(QStringLiteral("21"), v) == 1 && !v.isEmpty();
         }},
        {"downloadProcess", "download[process]",
         [] {
             QString v;
             return mdlWebApiQuxor::puDownloadProcess_int(QStringLiteral("5"), v) == 1 && !v.isEmpty();
         }},
        {"downloaderQueue", "update", [] { return mdlWebApiQuxor::puDownloaderQueue_int(QStringLiteral("UPDATE"), QStringLiteral("begin")) == 3; }},
        {"beyanname", "beyanname[kdv1]",
         [] {
             QString m;
             return mdlWebApiQuxor::puBeyannameGonder_int(QStringLiteral("KDV1"), QStringLiteral("{}"), QStringLiteral("anahtar"), m) == 1
                 && !m.isEmpty();
         }},
        {"edefterDurum", "edefter[durum]",
         [] {
             QString m, d;
             return mdlWebApiQuxor::puEDefterDurum_int(m, QStringLiteral("uyumbilgi"), QStringLiteral("k"), QStringLiteral("p"),
                                                        QStringLiteral("REF"), d) == 1 && d.contains(QStringLiteral("gönderildi"));
         }},
        {"edefterIce", "edefter[ice]",
         [d1, d2] {
             QString m;
             return mdlWebApiQuxor::puEDefterGonderIce_int(m, QStringLiteral("a;b"), QStringLiteral("k"), QStringLiteral("p"),
                                                            QStringLiteral("1234567890"), d1, d2) == 1;
         }},
        {"edefterUyumsoft", "edefter[uyumkurumsal]",
         [d1, d2] {
             QString m, d;
             return mdlWebApiQuxor::puEDefterGonderUyumsoft_int(m, QStringLiteral("uyumkurumsal"), QStringLiteral("a;b"),
                                                                 QStringLiteral("k"), QStringLiteral("p"), QStringLiteral("1234567890"),
                                                                 d1, d2, d) == 1 && d.contains(QStringLiteral("REF-1"));
         }},
        {"mihsapGetData", "mihsap[getBankaData]",
         [d1, d2] {
             QString m, d;
             return mdlWebApiQuxor::puMihsapGetData_int(m, QStringLiteral("banka"), QStringLiteral("Firma"), QStringLiteral("k"),
                                                         QStringLiteral("p"), QStringLiteral("11111111111"), d1, d2, d) == 1
                 && d.contains(QStringLiteral("satir"));
         }},
        {"mihsapCommand", "mihsap[feedbackFatura]",
         [] {
             QString m;
             return mdlWebApiQuxor::puMihsapCommand_int(m, QStringLiteral("mihsap[feedbackFatura]"), QStringLiteral("Firma"),
                                                         QStringLiteral("k"), QStringLiteral("p"), QStringLiteral("1"),
                                                         QStringLiteral("<x/>")) == 1
                 && m.contains(QStringLiteral("İşlem tamam"));
         }},
        {"mihsapHesapPlan", "mihsap[sendHesapPlan]",
         [] {
             QString m, d;
             return mdlWebApiQuxor::puMihsapSendHesapPlan_int(m, QStringLiteral("Firma"), QStringLiteral("k"), QStringLiteral("p"),
                                                               QStringLiteral("1"), QStringLiteral("100;Kasa"), d) == 1
                 && !d.isEmpty();
         }},
        {"post", "ham",
         [] {
             QString m, d;
             return mdlWebApi::puPost_lng(QStringLiteral("<webApi><header><command>ham</command></header></webApi>"), m, d, 5) == 1
                 && d.contains(QStringLiteral("satir"));
         }},
    };
}

class WebApi : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        ASSERT_TRUE(fake.start());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake.baseUrl() + QStringLiteral("/api"));
    }
    void TearDown() override
    {
        mdlWebApi::setTimeoutCapMs(0);
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        qx::formats::setSettingsFolder(QString());
    }
    FakeHttpService fake;
};

}  // namespace

TEST_F(WebApi, EveryOperationSucceedsAgainstTheServiceAndSendsItsCommand)
{
    fake.route("POST", "/api", FakeHandler(waAnswer));
    for (const auto &op : waOps()) {
        fake.clearRequests();
        EXPECT_TRUE(op.run()) << op.name;
        ASSERT_EQ(fake.requestCount(), 1) << op.name;
        XmlNode sent;
        ASSERT_TRUE(sent.loadBytes(fake.lastRequest().body)) << op.name;
        EXPECT_EQ(sent.tag(), QStringLiteral("webApi"));
        EXPECT_EQ(sent.childContent(QStringLiteral("header|command")), QString::fromUtf8(op.command)) << op.name;
    }
}

TEST_F(WebApi, FailuresOfTheServiceAreNeverSuccess)
{
    FakeReply slow = FakeReply::text("<webApi><issucceded>1</issucceded></webApi>");
    slow.delayMs = 1500;
    const std::pair<const char *, FakeReply> modes[] = {
        {"500", FakeReply::text("<webApi><issucceded>1</issucceded></webApi>", 500)},
        {"empty", FakeReply::text("")},
        {"not-a-document", FakeReply::text("Service Unavailable")},
        {"broken-json", FakeReply::json(R"({"issucceded":true,)")},
        {"refused-by-service", FakeReply::json(R"({"issucceded":false,"message":"Yetkisiz"})")},
        {"dropped", FakeReply::dropped()},
        {"timeout", slow},
    };
    // Only the slow answer needs a short time-out; the others fail on their own.
    mdlWebApi::setTimeoutCapMs(300);
    for (const auto &[mode, reply] : modes) {
        fake.route("POST", "/api", reply);
        for (const auto &op : waOps())
            EXPECT_FALSE(op.run()) << op.name << " / " << mode;
    }
}

TEST_F(WebApi, NoBaseAddressFailsWithoutTraffic)
{
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
    QString m, d;
    EXPECT_EQ(mdlWebApi::puPost_lng(QStringLiteral("<webApi/>"), m, d), 0);
    EXPECT_EQ(m, QStringLiteral("Web servis adresi tanımlı değil."));
    EXPECT_EQ(fake.requestCount(), 0);
}

TEST_F(WebApi, CredentialsTravelEncipheredAndMissingOnesAreRefused)
{
    fake.route("POST", "/api", FakeHandler(waAnswer));
    QString m, d;
    ASSERT_EQ(mdlWebApiQuxor::puMihsapGetData_int(m, QStringLiteral("fatura"), QStringLiteral("Firma"), QStringLiteral("kullanici1"),
                                                  QStringLiteral("çokGizliParola"), QStringLiteral("1234567890"),
                                                  QDate(2024, 2, 1), QDate(2024, 2, 29), d),
              1);
    const QByteArray body = fake.lastRequest().body;
    EXPECT_FALSE(body.contains("GizliParola"));
    EXPECT_FALSE(body.contains("kullanici1"));
    XmlNode sent;
    ASSERT_TRUE(sent.loadBytes(body));
    const XmlNode pass = sent.childByPath(QStringLiteral("parameters|fld_str_passwordæ"));
    EXPECT_EQ(pass.attr(QStringLiteral("_crypto")), QStringLiteral("1"));
    EXPECT_EQ(sent.childContent(QStringLiteral("header|module")), QStringLiteral("muh"));
    EXPECT_EQ(sent.childContent(QStringLiteral("parameters|fld_str_beginDateæ")), QStringLiteral("20240201"));
    EXPECT_EQ(sent.childContent(QStringLiteral("parameters|fld_str_endDateæ")), QStringLiteral("20240229"));
    // The receiving side with the same content password reads them back.
    ASSERT_TRUE(mdlChlString::puXmlUnpack(sent));
    EXPECT_EQ(sent.childContent(QStringLiteral("parameters|fld_str_passwordæ")), QStringLiteral("çokGizliParola"));

    fake.clearRequests();
    EXPECT_EQ(mdlWebApiQuxor::puEDefterDurum_int(m, QStringLiteral("uyumbilgi"), QString(), QStringLiteral("p"), QStringLiteral("r"), d), 0);
    EXPECT_EQ(m, QStringLiteral("Kullanıcı Adı Girilmeli!"));
    EXPECT_EQ(mdlWebApiQuxor::puEDefterDurum_int(m, QStringLiteral("uyumbilgi"), QStringLiteral("k"), QString(), QStringLiteral("r"), d), 0);
    EXPECT_EQ(m, QStringLiteral("Şifre Girilmeli!"));
    EXPECT_EQ(fake.requestCount(), 0);
}

TEST_F(WebApi, BookStatusTwoAndDeclarationMessageComeFromTheReply)
{
    fake.route("POST", "/api", FakeReply::json(R"({"issucceded":false,"status":2,"title":"Durum","message":"Defter bulunamadı"})"));
    QString m, d;
    EXPECT_EQ(mdlWebApiQuxor::puEDefterDurum_int(m, QStringLiteral("uyumbilgi"), QStringLiteral("k"), QStringLiteral("p"), QStringLiteral("r"), d), 2);
    EXPECT_EQ(m, QStringLiteral("Durum\r\nDefter bulunamadı"));
    EXPECT_TRUE(d.isEmpty());
    fake.route("POST", "/api", FakeReply::dropped());
    QString msg = QStringLiteral("önceki");
    EXPECT_EQ(mdlWebApiQuxor::puBeyannameGonder_int(QStringLiteral("muhsgk"), QStringLiteral("{}"), QStringLiteral("k"), msg), 0);
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_EQ(mdlWebApiQuxor::puBeyannameGonder_int(QStringLiteral("kdv9"), QStringLiteral("{}"), QStringLiteral("k"), msg), 0);
}

TEST_F(WebApi, TransfersReportProgressThroughTheRegisteredCompanion)
{
    fake.route("POST", "/api", FakeHandler(waAnswer));
    clsHttpEvents events;
    int begins = 0, ends = 0;
    QObject::connect(&events, &clsHttpEvents::BeginReceive, [&] { ++begins; });
    QObject::connect(&events, &clsHttpEvents::EndReceive, [&](bool) { ++ends; });
    clsHttpEvents::setRegistered(&events);
    EXPECT_FALSE(mdlWebApiQuxor::puBackground_str().isEmpty());
    clsHttpEvents::setRegistered(nullptr);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
}

TEST(WebApiDocument, RequestPathsAndRepliesInBothFormats)
{
    clsWebApi req;
    req.setPupPathNormalize_bln(false);
    EXPECT_EQ(req.puSet_lng(QStringLiteral("header|command"), QStringLiteral("a&b")), 1);
    EXPECT_EQ(req.puSet_lng(QStringLiteral("parameters|Tutar"), 12.5), 1);
    EXPECT_EQ(req.puSet_lng(QString(), 1), 0);
    EXPECT_EQ(req.puToString_str(1), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><header><command>a&amp;b</command>"
                                                    "</header><parameters><Tutar>12.5</Tutar></parameters></webApi>"));
    clsWebApi rep;
    EXPECT_EQ(rep.puLoad_lng(QStringLiteral(R"( {"issucceded":true,"message":"m","value":{"ref":"R1"}} )")), 2);
    EXPECT_EQ(rep.puGetValue_var(QStringLiteral("value|ref")).toString(), QStringLiteral("R1"));
    EXPECT_EQ(rep.puGetValue_var(QStringLiteral("value")).toString(), QStringLiteral(R"({"ref":"R1"})"));
    EXPECT_TRUE(qx::isEmpty(rep.puGetValue_var(QStringLiteral("yok"))));
    EXPECT_EQ(rep.replyStatus(), 1);
    EXPECT_EQ(rep.puLoad_lng(QStringLiteral("<r><message>x</message><data><a/><b>1</b></data></r>")), 1);
    EXPECT_EQ(rep.puGetValue_var(QStringLiteral("data"), true).toString(), QStringLiteral("<a/><b>1</b>"));
    EXPECT_EQ(rep.puGetValue_var(QStringLiteral("r|message")).toString(), QStringLiteral("x"));
    EXPECT_EQ(rep.replyStatus(), 0);
    EXPECT_EQ(rep.puLoad_lng(QStringLiteral("düz metin")), 0);
    EXPECT_EQ(rep.puLoad_lng(QStringLiteral("<kırık>")), 0);
}

TEST(Selenium, EntryPointsSayTheComponentIsMissingAndFail)
{
    qx::ScriptedMessages msgs;
    EXPECT_EQ(mdlQuxSelenium::puEdevletQxrSelenium(0, nullptr), 0);
    EXPECT_EQ(mdlQuxSelenium::puEdevletDfbSelenium(8, nullptr), 0);
    EXPECT_EQ(mdlQuxSelenium::puEdevletPrsSelenium(4, {}, nullptr), 0);
    EXPECT_EQ(mdlQuxSelenium::puEdevletPrsDownloadPdfSelenium(nullptr), 0);
    ASSERT_EQ(msgs.count(), 4);
    EXPECT_TRUE(msgs.shown()[1].text.contains(QStringLiteral("DEFTERBEYAN_BYN_MUHTASAR")));
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("kurulu değil")));
    EXPECT_EQ(mdlQuxSelenium::puEdevletPrsUploadSelenium(1, nullptr, QStringLiteral("/yok/isegiris.xml")), 0);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("xml dosyası bulunamadı.\r\nÖnce xml oluşturulmalı!.."));
    EXPECT_EQ(mdlQuxSelenium::puDfbTaskName_str(0), QStringLiteral("DEFTERBEYAN_DEFTER"));
    EXPECT_EQ(mdlQuxSelenium::puQxrTaskName_str(2), QStringLiteral("ETEBLIGAT"));
}
