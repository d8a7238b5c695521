// Peers that break off, answer with the wrong thing or send too much.
#include <gtest/gtest.h>

#include <QtNetwork/QTcpServer>

#include "common/formats/FormatsSettings.h"
#include "common/formats/HttpClient.h"
#include "common/formats/mdlWebApi.h"
#include "common/formats/mdlWebApiQuxor.h"
#include "testing/TempDirTest.h"
#include "testing/fakes/FakeHttpService.h"

using namespace quxor::testing;
using namespace qx::formats;

namespace {

// The values element holds a small table: a heading line, then one file and its version per line,
// split by a semicolon. Replies in these tests spell the success flag issucceded, so the name must
// be kept as it is.
const QByteArray kListReply = "<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><issucceded>1</issucceded>"
                              "<values>dosya;surum\nquxor.exe;01.02.0003\nmuh.dll;01.02.0004</values></webApi>";

// Points the web API at a local fake server, with its settings in a temporary folder. A test sets
// a route, sends a request through the real client and checks the result; setting the same route
// again replaces the earlier reply.
class ReplyFaults : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The folder is switched before the first setting is written, so the test address does not
        // land in the normal settings. The server must also be running before its base URL, which
        // contains the port, is used.
        setSettingsFolder(path(QStringLiteral("settings")));
        ASSERT_TRUE(fake.start());
        setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake.baseUrl() + QStringLiteral("/api"));
    }
    void TearDown() override
    {
        // Both values are emptied while the temporary folder is still in use. Once the folder is
        // switched back, these writes would go to a different place.
        setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        setSettingValue(QStringLiteral("Limits"), QStringLiteral("MaxReplyBytes"), QString());
        setSettingsFolder(QString());
    }
    // A cap of 0 leaves the limit to the installation's setting, which the size test relies on
    // when it calls get without a second argument.
    HttpResult get(const char *p, qint64 cap = 0)
    {
        HttpRequest req;
        req.url = fake.baseUrl() + QLatin1String(p);
        req.maxReplyBytes = cap;
        req.timeoutMs = 5000;
        return HttpClient().send(req);
    }
    FakeHttpService fake;
};

}  // namespace

TEST_F(ReplyFaults, ARepliesCutShortAreFailuresWithoutABody)
{
    const QByteArray body(1000, 'x');
    FakeReply lying = FakeReply::text("kısa gövde, uzun başlık");
    // Announces 1000 bytes for a much shorter text, so the connection ends before the promised
    // length is reached.
    lying.contentLength = 1000;
    // The last argument of chunkedCut is the number of 100-byte chunks sent. Ten chunks carry all
    // 1000 bytes, yet the reply is still incomplete because the closing zero chunk is missing; -1
    // sends that too.
    const std::pair<const char *, FakeReply> cases[] = {
        {"announced 1000, sent 23", FakeReply::cut(body, 23)},
        {"announced more than the body", lying},
        {"chunked, cut after the first chunk", FakeReply::chunkedCut(body, 100, 1)},
        {"chunked, every chunk but no end", FakeReply::chunkedCut(body, 100, 10)},
    };
    for (const auto &[name, reply] : cases) {
        fake.route("GET", "/x", reply);
        const HttpResult r = get("/x");
        EXPECT_FALSE(r.ok()) << name;
        EXPECT_TRUE(r.incomplete) << name;
        // The bytes that did arrive are thrown away, so a caller that looks only at the body can't
        // take a part for the whole.
        EXPECT_TRUE(r.body.isEmpty()) << name;
        EXPECT_TRUE(r.error.contains(QStringLiteral("eksik"))) << name << r.error.toStdString();
    }
    // The same replies sent whole are fine.
    FakeReply chunked = FakeReply::chunkedCut(body, 100, -1);
    fake.route("GET", "/x", chunked);
    const HttpResult whole = get("/x");
    EXPECT_TRUE(whole.ok());
    EXPECT_EQ(whole.body, body);
}

TEST_F(ReplyFaults, ACutReplyGivesNoDownloadList)
{
    // Cuts inside the first file name, after "quxor". The heading line and the start of an entry
    // have arrived by then, and they must not be returned as a short list.
    fake.route("POST", "/api", FakeReply::cut(kListReply, kListReply.indexOf("quxor.exe") + 5));
    // Starts with old text, so the check below proves that a failed call clears the output instead
    // of leaving the previous list in it.
    QString values = QStringLiteral("önceki");
    EXPECT_NE(mdlWebApiQuxor::puDownloadList_int(QStringLiteral("21"), values), 1);
    EXPECT_TRUE(values.isEmpty());
    fake.route("POST", "/api", FakeReply::text(kListReply, 200, "application/xml"));
    EXPECT_EQ(mdlWebApiQuxor::puDownloadList_int(QStringLiteral("21"), values), 1);
    EXPECT_TRUE(values.endsWith(QStringLiteral("01.02.0004")));
}

TEST_F(ReplyFaults, RepliesPastTheSizeCapAreRefused)
{
    const QByteArray big(200000, 'y');
    fake.route("GET", "/buyuk", FakeReply::text(big));
    // A chunked reply names no total size, so its excess can only be noticed by counting while it
    // arrives. The other route covers a reply sent in one piece.
    fake.route("GET", "/parcali", FakeReply::chunkedCut(big, 8192, -1));
    for (const char *p : {"/buyuk", "/parcali"}) {
        const HttpResult r = get(p, 100000);
        EXPECT_FALSE(r.ok()) << p;
        EXPECT_TRUE(r.tooLarge) << p;
        EXPECT_TRUE(r.body.isEmpty()) << p;
        EXPECT_TRUE(r.error.contains(QStringLiteral("sınırını aşıyor"))) << r.error.toStdString();
        // The body has 200000 bytes: over the cap of 100000 and under 300000. The second call
        // shows that the cap caused the refusal, not the route.
        EXPECT_TRUE(get(p, 300000).ok()) << p;
    }
    // The installation's setting is the default cap.
    setSettingValue(QStringLiteral("Limits"), QStringLiteral("MaxReplyBytes"), QStringLiteral("150000"));
    // The changed setting is in effect at once, so the limit is not kept from an earlier request.
    // At 150000 the same 200000 bytes are refused; once the setting is emptied, the default lets
    // them through.
    EXPECT_EQ(maxReplyBytes(), 150000);
    EXPECT_TRUE(get("/buyuk").tooLarge);
    setSettingValue(QStringLiteral("Limits"), QStringLiteral("MaxReplyBytes"), QString());
    EXPECT_EQ(maxReplyBytes(), kDefaultMaxReplyBytes);
    EXPECT_TRUE(get("/buyuk").ok());
}

TEST_F(ReplyFaults, TransportErrorsAndTimeOutsSpeakTurkish)
{
    // A port nobody listens on.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closed = probe.serverPort();
    // The port was free a moment ago and now has no listener, so connecting to it is refused
    // quickly and does not run into a timeout.
    probe.close();
    HttpRequest req;
    req.url = QStringLiteral("http://127.0.0.1:%1/x").arg(closed);
    HttpResult r = HttpClient().send(req);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, QStringLiteral("Sunucuya ulaşılamadı: sunucu bağlantıyı reddetti."));
    EXPECT_FALSE(r.detail.isEmpty());  // Qt's own words stay for the log

    FakeReply slow = FakeReply::text("geç");
    // The answer comes after 3 seconds while the client waits 1.5, so the timeout is what ends the
    // request.
    slow.delayMs = 3000;
    fake.route("GET", "/yavas", slow);
    req.url = fake.baseUrl() + QStringLiteral("/yavas");
    req.timeoutMs = 1500;
    r = HttpClient().send(req);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.error, QStringLiteral("Sunucu 1,5 saniye içinde yanıt vermedi."));
    // Whole seconds are written without decimals and fractions with a decimal comma: 2000 ms gives
    // 2, 1500 gives 1,5 and 250 gives 0,25.
    EXPECT_EQ(HttpResult::secondsText(2000), QStringLiteral("2 saniye"));
    EXPECT_EQ(HttpResult::secondsText(250), QStringLiteral("0,25 saniye"));
}

TEST_F(ReplyFaults, WebPagesAndServerErrorsKeepThePeersMessage)
{
    QString m, d;
    fake.route("POST", "/api", FakeReply::html("<html><body><p>Bakım çalışması</p></body></html>"));
    // puPost_lng returns 0 on failure and puts the reason into m. A page with status 200 is still
    // a failure, because only a reply document counts as an answer.
    EXPECT_EQ(mdlWebApi::puPost_lng(QStringLiteral("<webApi/>"), m, d, 5), 0);
    EXPECT_TRUE(m.contains(QStringLiteral("web sayfası"))) << m.toStdString();
    // Well-formed XHTML sent as XML is no reply document either.
    fake.route("POST", "/api", FakeReply::text("<html><body>x</body></html>", 200, "application/xml"));
    EXPECT_EQ(mdlWebApi::puPost_lng(QStringLiteral("<webApi/>"), m, d, 5), 0);
    EXPECT_FALSE(m.isEmpty());

    fake.route("POST", "/api", FakeReply::text("<webApi><issucceded>0</issucceded><message>Veritabanı hatası</message></webApi>",
                                               500, "application/xml"));
    EXPECT_EQ(mdlWebApi::puPost_lng(QStringLiteral("<webApi/>"), m, d, 5), 0);
    // The peer's own words are kept behind the HTTP status, whether they come from an XML message
    // element, a JSON member or, as with 502, the plain body.
    EXPECT_EQ(m, QStringLiteral("Web servis hata bildirdi (HTTP 500): Veritabanı hatası"));
    fake.route("POST", "/api", FakeReply::json(R"({"issucceded":false,"message":"Bakımda"})", 503));
    EXPECT_EQ(mdlWebApi::puPost_lng(QStringLiteral("<webApi/>"), m, d, 5), 0);
    EXPECT_EQ(m, QStringLiteral("Web servis hata bildirdi (HTTP 503): Bakımda"));
    fake.route("POST", "/api", FakeReply::text("Geçici arıza", 502));
    EXPECT_EQ(mdlWebApi::puPost_lng(QStringLiteral("<webApi/>"), m, d, 5), 0);
    EXPECT_EQ(m, QStringLiteral("Web servis hata bildirdi (HTTP 502): Geçici arıza"));
}

TEST_F(ReplyFaults, CredentialsNeverGoOverPlainHttpOrToAnotherHost)
{
    fake.route("POST", "/x", FakeReply::text("tamam"));
    HttpRequest req;
    req.method = "POST";
    req.url = fake.baseUrl() + QStringLiteral("/x");
    req.sensitive = true;
    HttpResult r = HttpClient().send(req);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("şifresiz"))) << r.error.toStdString();
    // The refusal comes before anything is sent. Had the request gone out and only the reply been
    // rejected, the credentials would already have crossed the network in the clear.
    EXPECT_EQ(fake.requestCount(), 0);
    req.allowPlainHttp = true;
    EXPECT_TRUE(HttpClient().send(req).ok());

    // A redirect to another host name is not followed with credentials; one
    // on the same host is.
    FakeHttpService other;
    ASSERT_TRUE(other.start());
    other.route("POST", "/y", FakeReply::text("öteki"));
    // Status 307 keeps method and body, so following it would repeat the POST, contents included,
    // at the new address.
    FakeReply away = FakeReply::text("", 307);
    away.headers.append(qMakePair(QByteArray("Location"), QStringLiteral("http://localhost:%1/y").arg(other.port()).toUtf8()));
    fake.route("POST", "/git", away);
    FakeReply near = FakeReply::text("", 307);
    // A relative address stays on the same server, so it may be followed even with a sensitive
    // request.
    near.headers.append(qMakePair(QByteArray("Location"), QByteArray("/x")));
    fake.route("POST", "/yakin", near);
    req.url = fake.baseUrl() + QStringLiteral("/git");
    r = HttpClient().send(req);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("yönlendirdi"))) << r.error.toStdString();
    EXPECT_EQ(other.requestCount(), 0);
    req.url = fake.baseUrl() + QStringLiteral("/yakin");
    r = HttpClient().send(req);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body, QByteArray("tamam"));
    // The same redirect is followed once the request is no longer sensitive, which shows that this
    // flag alone made the difference above.
    req.sensitive = false;
    req.url = fake.baseUrl() + QStringLiteral("/git");
    EXPECT_EQ(HttpClient().send(req).body, QByteArray("öteki"));

    // The web API: an address without scheme means https, so the plain
    // fake is never sent the request.
    setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"),
                    QStringLiteral("127.0.0.1:%1/api").arg(fake.port()));
    EXPECT_EQ(mdlWebApi::baseAddress(), QStringLiteral("https://127.0.0.1:%1/api").arg(fake.port()));
    fake.clearRequests();
    QString m, d;
    // The client opens TLS to a server that speaks plain HTTP, so the handshake fails and the call
    // returns 0 with a transport message.
    EXPECT_EQ(mdlWebApi::puPost_lng(QStringLiteral("<webApi/>"), m, d, 5), 0);
    EXPECT_TRUE(m.startsWith(QStringLiteral("Web servis çağrısı başarısız"))) << m.toStdString();
}

// The same host on another port is another origin: a sensitive request is
// not followed there, and any other request goes without its credentials.
TEST_F(ReplyFaults, CredentialsStayWithTheSameSchemeHostAndPort)
{
    FakeHttpService other;
    ASSERT_TRUE(other.start());
    other.route("POST", "/y", FakeReply::text("öteki"));
    other.route("GET", "/y", FakeReply::text("öteki"));
    fake.route("POST", "/x", FakeReply::text("tamam"));
    for (const char *method : {"POST", "GET"}) {
        FakeReply away = FakeReply::text("", 307);
        // Same host as the first server, only the port differs. A comparison of host names alone
        // would let this redirect pass.
        away.headers.append(qMakePair(QByteArray("Location"), QStringLiteral("http://127.0.0.1:%1/y").arg(other.port()).toUtf8()));
        fake.route(method, "/git", away);
    }
    FakeReply near = FakeReply::text("", 307);
    // An absolute address with the same scheme, host and port counts as the same origin, just like
    // a relative one.
    near.headers.append(qMakePair(QByteArray("Location"), QStringLiteral("http://127.0.0.1:%1/x").arg(fake.port()).toUtf8()));
    fake.route("POST", "/yakin", near);

    HttpRequest req;
    req.method = "POST";
    req.url = fake.baseUrl() + QStringLiteral("/git");
    req.sensitive = true;
    req.allowPlainHttp = true;
    // Authorization and Cookie are the credentials; X-Is is an ordinary header that must survive,
    // so removing all headers on a redirect would fail the test.
    req.headers = {{"Authorization", "Bearer gizli"}, {"Cookie", "oturum=gizli"}, {"X-Is", "1"}};
    HttpResult r = HttpClient().send(req);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(QStringLiteral("yönlendirdi"))) << r.error.toStdString();
    EXPECT_EQ(other.requestCount(), 0) << "another port of the same host is another server";

    req.url = fake.baseUrl() + QStringLiteral("/yakin");
    // Forgets the earlier requests, so the header check below can only see those of this redirect.
    fake.clearRequests();
    r = HttpClient().send(req);
    EXPECT_EQ(r.body, QByteArray("tamam"));
    EXPECT_EQ(fake.lastRequest().header("Authorization"), QByteArray("Bearer gizli")) << "the same origin keeps them";

    // Run for both methods, since a redirected POST has to be built again with its body while a
    // GET has none; the credentials must be dropped in either case.
    for (const char *method : {"POST", "GET"}) {
        req.sensitive = false;
        req.method = method;
        req.url = fake.baseUrl() + QStringLiteral("/git");
        other.clearRequests();
        r = HttpClient().send(req);
        EXPECT_EQ(r.body, QByteArray("öteki")) << method;
        // Cleared on each pass, so exactly one request must arrive. This also makes sure that
        // lastRequest belongs to the current method.
        ASSERT_EQ(other.requestCount(), 1) << method;
        const FakeRequest got = other.lastRequest();
        EXPECT_TRUE(got.header("Authorization").isEmpty()) << method;
        EXPECT_TRUE(got.header("Cookie").isEmpty()) << method;
        EXPECT_EQ(got.header("X-Is"), QByteArray("1")) << method;
    }
}

TEST_F(ReplyFaults, RepliesAreFramedByTheirOwnRules)
{
    // Each raw reply goes out byte for byte. In the first one, 4;x=1 announces four bytes (abcd),
    // 2 announces two (ef), and 0 ends the body; the extension and the trailer X-Son must not end
    // up in it.
    struct Case {
        const char *name;
        QByteArray raw;
        bool ok;
        QByteArray body;
    } cases[] = {
        {"chunked with extension and trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=1\r\nabcd\r\n2\r\nef\r\n0\r\nX-Son: 1\r\n\r\n", true,
         "abcdef"},
        {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", true, "abc"},
        {"no length: the close ends the body", "HTTP/1.1 200 OK\r\n\r\nbitene kadar", true, "bitene kadar"},
        {"length shorter than what follows", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nabcdef", true, "ab"},
        {"chunk size with a sign", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n+4\r\nabcd\r\n0\r\n\r\n", false, ""},
        {"chunk size in 0x form", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n0x4\r\nabcd\r\n0\r\n\r\n", false, ""},
        {"chunk longer than announced", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabcd\r\n0\r\n\r\n", false, ""},
        {"last chunk but no closing line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n", false, ""},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc", false, ""},
        {"length as a float", "HTTP/1.1 200 OK\r\nContent-Length: 1e3\r\n\r\nabc", false, ""},
        {"not HTTP at all", "SSH-2.0-OpenSSH_9.2\r\n\r\n", false, ""},
        {"status line only, cut", "HTTP/1.1 200 OK\r\nContent-Le", false, ""},
    };
    for (const auto &c : cases) {
        // With no length and no chunking the closed connection ends the body, so that case is
        // complete. Where a length or chunks are given, an early close is a failure instead.
        fake.route("GET", "/ham", FakeReply::verbatim(c.raw));
        const HttpResult r = get("/ham");
        EXPECT_EQ(r.ok(), c.ok) << c.name << " " << r.error.toStdString();
        // Signs, 0x and 1e3 are refused although many number parsers accept them. A refused reply
        // must have an empty body, while a length of 2 before abcdef is valid and yields just ab.
        EXPECT_EQ(r.body, c.body) << c.name;
        if (!c.ok) {
            EXPECT_FALSE(r.error.isEmpty()) << c.name;
        }
    }
}
