/*
 * Runs the HTTP helpers against a fake service inside the test process. Each test first gives the
 * service a route with a canned, delayed or computed reply, then sends a request through
 * puHttpJson_str, HttpClient or clsHttpEvents. It checks what came back and, where the request
 * matters, what the service recorded. Routes must be in place before the call, since an unknown
 * path is answered with 404.
 */
#include <gtest/gtest.h>

#include "common/formats/HttpClient.h"
#include "common/formats/clsHttpEvents.h"
#include "common/formats/mdlChlString.h"
#include "testing/fakes/FakeHttpService.h"

using namespace quxor::testing;
using namespace qx::formats;

namespace {
// The framework builds a new fixture for each test, so routes and recorded requests do not carry
// over. If the service fails to start, the test body is skipped.
class Http : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fake.start()); }
    QString url(const char *p) const { return fake.baseUrl() + QLatin1String(p); }
    FakeHttpService fake;
};
}  // namespace

TEST_F(Http, JsonPostSendsBodyAndHeadersInOrderAndReadsTheNamedReplyHeader)
{
    FakeReply reply = FakeReply::json(R"({"ok":true})");
    reply.headers.append(qMakePair(QByteArray("X-Token"), QByteArray("abc123")));
    fake.route("POST", "/api/gonder", reply);
    // This argument works both ways: it names the wanted reply header, in any case, and comes back
    // holding its value.
    QString header = QStringLiteral("x-token");
    const QString body = mdlChlString::puHttpJson_str(
        QStringLiteral("post"), url("/api/gonder"), QStringLiteral(R"({"a":"ğ"})"), header,
        {QStringLiteral("X-B"), QStringLiteral("2"), QStringLiteral("X-A"), QStringLiteral("1")});
    EXPECT_EQ(body, QStringLiteral(R"({"ok":true})"));
    EXPECT_EQ(header, QStringLiteral("abc123"));
    const FakeRequest got = fake.lastRequest();
    EXPECT_EQ(got.method, QByteArray("POST"));
    EXPECT_EQ(got.body, QStringLiteral(R"({"a":"ğ"})").toUtf8());
    EXPECT_TRUE(got.header("Content-Type").startsWith("application/json"));
    // X-B is passed before X-A, against the alphabet, so a sorted header list would fail. A
    // missing X-A stays at -1 and fails the last comparison too.
    int xb = -1, xa = -1;
    for (int i = 0; i < got.headers.size(); ++i) {
        if (got.headers[i].first == "X-B")
            xb = i;
        if (got.headers[i].first == "X-A")
            xa = i;
    }
    ASSERT_GE(xb, 0);
    EXPECT_LT(xb, xa);

    fake.route("GET", "/api/liste", FakeReply::json("[1,2]"));
    QString none = QStringLiteral("X-Yok");
    // A body given to a GET is not sent. When the call succeeds but the header is absent, the name
    // is replaced by empty text.
    EXPECT_EQ(mdlChlString::puHttpJson_str(QStringLiteral("GET"), url("/api/liste"), QStringLiteral("{\"x\":1}"), none),
              QStringLiteral("[1,2]"));
    EXPECT_EQ(none, QString());
    EXPECT_TRUE(fake.lastRequest().body.isEmpty());
    EXPECT_EQ(fake.lastRequest().method, QByteArray("GET"));
}

TEST_F(Http, FailedCallsGiveEmptyTextAndKeepTheHeaderName)
{
    FakeReply slow = FakeReply::json("{}");
    slow.delayMs = 1500;
    // An empty body or one that is not JSON counts as a failure even without an error status. The
    // slow reply waits 1500 ms, past the limit of 1 given below.
    const std::pair<const char *, FakeReply> cases[] = {
        {"500", FakeReply::json(R"({"error":"x"})", 500)},
        {"404", FakeReply::json("{}", 404)},
        {"empty", FakeReply::json("")},
        {"not-json", FakeReply::text("<html>hata</html>")},
        {"dropped", FakeReply::dropped()},
        {"timeout", slow},
    };
    for (const auto &[name, reply] : cases) {
        fake.route("POST", "/x", reply);
        QString header = QStringLiteral("X-Token");
        int status = -1;
        const QString body = mdlChlString::puHttpJson_str(QStringLiteral("POST"), url("/x"), QStringLiteral("{}"),
                                                          header, {}, 1, &status);
        EXPECT_TRUE(body.isEmpty()) << name;
        EXPECT_EQ(header, QStringLiteral("X-Token")) << name;
    }
    QString h;
    EXPECT_TRUE(mdlChlString::puHttpJson_str(QStringLiteral("POST"), QStringLiteral("ftp://127.0.0.1/x"), {}, h).isEmpty());
}

TEST_F(Http, ResultCarriesStatusAndTimeoutIsReported)
{
    fake.route("GET", "/durum", FakeReply::text("hata", 503));
    HttpClient http;
    HttpRequest req;
    req.url = url("/durum");
    HttpResult r = http.send(req);
    // An error status still counts as transferred; only ok() and the error text tell it from
    // success.
    EXPECT_TRUE(r.transferred);
    EXPECT_EQ(r.status, 503);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());

    FakeReply slow = FakeReply::text("geç");
    slow.delayMs = 1000;
    fake.route("GET", "/yavas", slow);
    req.url = url("/yavas");
    req.timeoutMs = 200;
    r = http.send(req);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.ok());
    // No reply came within 200 ms, so the status stays 0.
    EXPECT_EQ(r.status, 0);
}

TEST_F(Http, ProgressEventsRunAndPercentCanAbort)
{
    fake.route("GET", "/buyuk", FakeReply::text(QByteArray(4 << 20, 'x')));
    clsHttpEvents events;
    QStringList seen;
    int percents = 0;
    bool abortAt50 = false;
    QObject::connect(&events, &clsHttpEvents::BeginReceive, [&] { seen << QStringLiteral("begin"); });
    // The slot writes through the abort pointer, which works because a lambda connected without a
    // context object runs directly inside the emit. The flag is captured by reference, so the
    // second send aborts without connecting again.
    QObject::connect(&events, &clsHttpEvents::PercentDone, [&](int p, bool *abort) {
        ++percents;
        if (abortAt50 && p >= 50)
            *abort = true;
    });
    QObject::connect(&events, &clsHttpEvents::EndReceive,
                     [&](bool ok) { seen << (ok ? QStringLiteral("end:ok") : QStringLiteral("end:fail")); });
    HttpRequest req;
    req.url = url("/buyuk");
    HttpResult r = events.httpObject()->send(req);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body.size(), 4 << 20);
    EXPECT_GT(percents, 0);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("begin"), QStringLiteral("end:ok")}));

    seen.clear();
    abortAt50 = true;
    r = events.httpObject()->send(req);
    EXPECT_TRUE(r.aborted);
    EXPECT_FALSE(r.ok());
    // An aborted transfer still ends with one EndReceive, carrying false.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("begin"), QStringLiteral("end:fail")}));
}

TEST_F(Http, FakeServiceAnswersItsScriptInOrderAndRecordsRequests)
{
    // Each request takes the next reply and the last one repeats, so four requests give bir, iki,
    // son, son. The query is not part of the route match.
    fake.route("POST", "/kuyruk", QList<FakeReply>{FakeReply::text("bir", 500), FakeReply::text("iki"), FakeReply::text("son")});
    fake.route("GET", "/dinamik", FakeHandler([](const FakeRequest &r) { return FakeReply::text("yol=" + r.path); }));
    HttpClient http;
    HttpRequest req;
    req.method = "POST";
    req.url = url("/kuyruk?x=1");
    req.body = "gövde";
    QList<int> statuses;
    QByteArrayList bodies;
    for (int i = 0; i < 4; ++i) {
        const HttpResult r = http.send(req);
        statuses << r.status;
        bodies << r.body;
    }
    EXPECT_EQ(statuses, (QList<int>{500, 200, 200, 200}));
    EXPECT_EQ(bodies, (QByteArrayList{"bir", "iki", "son", "son"}));
    req.method = "GET";
    req.url = url("/dinamik?a=b");
    EXPECT_EQ(http.send(req).body, QByteArray("yol=/dinamik?a=b"));
    req.url = url("/yok");
    EXPECT_EQ(http.send(req).status, 404);
    const auto all = fake.requests();
    // Four POSTs and two GETs; the one answered with 404 is recorded too.
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all[0].path, QByteArray("/kuyruk?x=1"));
    EXPECT_EQ(all[0].body, QByteArray("gövde"));
    EXPECT_EQ(all[5].method, QByteArray("GET"));
}
