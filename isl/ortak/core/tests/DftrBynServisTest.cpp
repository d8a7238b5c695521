// The ledger-declaration client's token chain against the fake service on
// 127.0.0.1: the requests each level sends, the mode's base address, the
// texts of a refused step and the logout on release.

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/mdlLog.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "testing/fakes/FakeDefterBeyanService.h"
#include "testing/fixtures/EngineTest.h"

namespace dftrbyn_servis {

using quxor::testing::FakeDefterBeyanService;

// Table and column names and the expected texts hold letters outside ASCII, such as æ and ı.
// Reading the literal as UTF-8 keeps each one a single character, so the SQL names and the
// compared texts match.
QString u8(const char *s) { return QString::fromUtf8(s); }

class DftrBynServis : public quxor::testing::EngineFixture
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }
    void SetUp() override
    {
        EngineFixture::SetUp();
        // A fatal failure or a skip inside the base SetUp leaves only that function, so it has to
        // be asked for here. Without this the lines below would write to a fixture that is not
        // ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(fake.start());
        // The two modes get separate bases on the fake, which show up as the prefixes /test and
        // /real of a request path. That prefix is how the tests tell which base the client chose.
        run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = 'urlBaseTest'"), {fake.baseTest()});
        run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = 'urlBaseReal'"), {fake.baseReal()});
        // The client finds its endpoints by key in this table, so each path of the fake is stored
        // under its key. An UPDATE adds no row: a key that the table lacks would stay without an
        // address.
        for (const auto &[key, path] : FakeDefterBeyanService::paths())
            run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = ?"), {path, key});
        // This stored pair decides the mode. A client given the same key and the same secret works
        // in test mode (0); one whose secret differs, or the pair K and S, goes to the real base
        // (1).
        qx::formats::setSettingValue(QStringLiteral("EDefter"), QStringLiteral("TestApiKey"), QStringLiteral("TESTKEY0000000000001"));
        qx::formats::setSettingValue(QStringLiteral("EDefter"), QStringLiteral("TestApiSecret"),
                                     QStringLiteral("TESTSECRET00000000000000000001"));
        // The tests pass this number as the fourth argument of puInit when the taxpayer is someone
        // other than the accountant. Its user change ends in the token muk-9876543210.
        fake.addMukellef(QStringLiteral("9876543210"));
    }
    // Gives "METHOD path" for each request in order of arrival, so comparing with a list checks
    // the order and the number of requests together.
    static QStringList paths(const FakeDefterBeyanService &f)
    {
        QStringList out;
        for (const quxor::testing::FakeRequest &r : f.http.requests())
            out.append(QString::fromLatin1(r.method + ' ' + r.path));
        return out;
    }
    // GoogleTest builds a new fixture object for each test, so the request log and the replies set
    // in one test do not reach the next.
    FakeDefterBeyanService fake;
};

TEST_F(DftrBynServis, LevelZeroSendsTwoRequestsOnceAndTheModeChoosesTheBase)
{
    {
        // The inner block ends the client's life before the logout is checked, because the logout
        // is sent on release.
        clsDftrByn c;
        c.puInit(QStringLiteral("TESTKEY0000000000001"), QStringLiteral("TESTSECRET00000000000000000001"), QStringLiteral("1234567890"),
                 QStringLiteral("9876543210"));
        EXPECT_EQ(c.apiTestReal(), 0);
        ASSERT_TRUE(c.puAuthorize_bln(0)) << c.errorList().join(u'\n').toStdString();
        // The second call finds the level already reached and sends nothing. If it asked again,
        // the list below would hold four requests and not two.
        ASSERT_TRUE(c.puAuthorize_bln(0));
        EXPECT_EQ(paths(fake), (QStringList{"POST /test/login", "POST /test/smmToken"}));
        // Request 0 is the login and request 1 asks for the accountant's token, carrying the token
        // that the login gave.
        EXPECT_EQ(fake.http.requests().at(1).header("Token"), QByteArray("ent/test"));
        EXPECT_EQ(c.token(), QStringLiteral("smm-1"));
        // The login documents, members in order.
        EXPECT_EQ(fake.http.requests().at(1).body,
                  QByteArray("{\"apiKey\":\"TESTKEY0000000000001\",\"apiSecret\":\"TESTSECRET00000000000000000001\",\"loginType\":\"API\"}"));
    }
    // Released with a token: the accountant logs out.
    EXPECT_EQ(paths(fake).last(), QStringLiteral("POST /test/logout"));
    // The logout carries the very token it ends, so the client must still hold it while it is
    // being released.
    EXPECT_EQ(fake.http.lastRequest().header("Token"), QByteArray("smm-1"));
    // Emptied so that first() below is the login of the second client and not that of the first.
    fake.http.clearRequests();
    {
        clsDftrByn c;
        c.puInit(QStringLiteral("TESTKEY0000000000001"), QStringLiteral("OTHERSECRET0000000000000000001"), QStringLiteral("1234567890"),
                 QStringLiteral("9876543210"));
        EXPECT_EQ(c.apiTestReal(), 1);
        ASSERT_TRUE(c.puAuthorize_bln(0)) << c.errorList().join(u'\n').toStdString();
        EXPECT_EQ(paths(fake).first(), QStringLiteral("POST /real/login"));
    }
    fake.http.clearRequests();
    {
        clsDftrByn c;  // never authorised: nothing to log out of
        c.puInit(QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("2"));
        // A PUT gives back an empty text and sends nothing, not even the login that level 0 would
        // need. So no token is held and the release adds no logout, which is why the count is read
        // after the block.
        EXPECT_EQ(c.puRequest_str(fake.baseReal() + QStringLiteral("/x"), QStringLiteral("PUT"), 0), QString());
    }
    EXPECT_EQ(fake.http.requestCount(), 0);
}

TEST_F(DftrBynServis, ARefusedAccountantTokenSaysWhyAndTheChainStops)
{
    // The code decides how much is said. For 90000005 the service's message, the advice to check
    // the key and the token line form one entry joined by line breaks; for 10000001 the message
    // stands alone. The closing entry of the chain follows in both.
    const struct {
        const char *code, *message;
        QStringList errors;
    } cases[] = {
        {"90000005", "Hatalı anahtar",
         {u8("Hatalı anahtar\nDefter Beyan Sistemi 'ApiKey' ve 'ApiSecret' bilgilerini kontrol edin.\nS.M.M.M. Token'ı alınamadı."),
          u8("SMMM veya mükellef token alınamıyor!.")}},
        {"10000001", "Yetkisiz kullanıcı", {u8("Yetkisiz kullanıcı"), u8("SMMM veya mükellef token alınamıyor!.")}},
    };
    for (const auto &tc : cases) {
        fake.setSmmError(u8(tc.code), u8(tc.message));
        // A new client for each case, since its error list must start empty for the exact
        // comparison.
        clsDftrByn c;
        c.puInit(QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("1234567890"), QStringLiteral("9876543210"));
        // Level 2 is asked for, yet the two expected entries speak of the accountant's step alone:
        // nothing is tried or reported for the taxpayer or the ledger after it.
        EXPECT_FALSE(c.puAuthorize_bln(2));
        EXPECT_EQ(c.errorList(), tc.errors) << tc.code;
    }
    fake.setSmmError(QString(), QString());
    fake.setLiteralToken(true);
    clsDftrByn c;
    c.puInit(QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("1234567890"), QStringLiteral("9876543210"));
    // The chain now breaks one step earlier, at the login, and both texts name the integrator's
    // token instead of the accountant's.
    EXPECT_FALSE(c.puAuthorize_bln(0));
    EXPECT_EQ(c.errorList(), (QStringList{u8("Entegratör Token'ı alınamadı."), u8("Entegratör (WQ Yazılım) token alınamıyor!.")}));
    clsDftrByn none;  // not initialised
    EXPECT_FALSE(none.puAuthorize_bln(0));
    EXPECT_EQ(none.errorList(), QStringList{u8("Yetkiliye ait (SMMM veya mükellef) 'apiKey' ve 'apiSecret' girilmeli!.")});
}

TEST_F(DftrBynServis, TheTaxpayerAndLedgerStepsFollowTheFirmAndTheYear)
{
    // The ledger is picked by this year, so it must be set before a client asks for level 2.
    mdlQuxorDB::puYilSet(2024);
    // The taxpayer is the accountant: no user change, the accountant's token.
    {
        clsDftrByn c;
        c.setModulTip(2);
        // The third argument is the accountant's number and the fourth the taxpayer's. As they are
        // equal, level 1 is met by the token of level 0.
        c.puInit(QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("1234567890"), QStringLiteral("1234567890"));
        ASSERT_TRUE(c.puAuthorize_bln(1)) << c.errorList().join(u'\n').toStdString();
        EXPECT_FALSE(paths(fake).join(u' ').contains(QStringLiteral("userChange")));
        EXPECT_EQ(c.token(), QStringLiteral("smm-1"));
    }
    fake.http.clearRequests();
    // The active business ledger of the year is chosen, not last year's or the freelance one.
    fake.setDefterler({{"d-2023", "is", "2023-01-01", true, false},
                       {"d-sm", "sm", "2024-01-01", true, false},
                       {"d-2024", "is", "2024-01-01", true, false}});
    {
        // Two ledgers that must be passed over stand before the right one: d-2023 has the type but
        // not the year, d-sm the year but not the type. Taking the first entry would give
        // defter-d-2023.
        clsDftrByn c;
        c.setModulTip(2);
        c.puInit(QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("1234567890"), QStringLiteral("9876543210"));
        ASSERT_TRUE(c.puAuthorize_bln(2)) << c.errorList().join(u'\n').toStdString();
        EXPECT_EQ(c.token(), QStringLiteral("defter-d-2024"));
        EXPECT_TRUE(paths(fake).contains(QStringLiteral("GET /real/userChange/9876543210")));
        EXPECT_TRUE(paths(fake).contains(QStringLiteral("GET /real/defterChange/d-2024")));
    }
    fake.http.clearRequests();
    // No active ledger of the year and type: the taxpayer's token stands in.
    fake.setDefterler({{"d-x", "is", "2024-01-01", false, false}});
    {
        clsDftrByn c;
        c.setModulTip(2);
        c.puInit(QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("1234567890"), QStringLiteral("9876543210"));
        // Authorising for level 2 succeeds even though no ledger was opened; a caller learns the
        // difference from the token and not from the result.
        ASSERT_TRUE(c.puAuthorize_bln(2)) << c.errorList().join(u'\n').toStdString();
        EXPECT_EQ(c.token(), QStringLiteral("muk-9876543210"));
        EXPECT_FALSE(paths(fake).join(u' ').contains(QStringLiteral("defterChange")));
    }
}

TEST_F(DftrBynServis, ACodeListIsPostedToItsLinkUnderTheLedgerToken)
{
    mdlQuxorDB::puYilSet(2024);
    fake.setDefterler({{"d-2024", "is", "2024-01-01", true, false}});
    // The shipped link of the expense document types names its endpoint key.
    run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = '/kod/giderBelgeTuru' WHERE fld_00_keyæ = 'giderBelgeTuru'"));
    // The path is the real base's prefix followed by the link stored above, which shows that the
    // client joins the two.
    fake.http.route("POST", "/real/kod/giderBelgeTuru", quxor::testing::FakeReply::json("{\"status\":200,\"resultContainer\":[{\"kod\":\"011\"}]}"));
    clsDftrByn c;
    c.setModulTip(2);
    c.puInit(QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("1234567890"), QStringLiteral("9876543210"));
    const int ref = c.tabloAnahtari(u8("tbl_giderBelgeTuruæ")).ref;
    // No authorisation was asked for before this call. The request goes through the whole chain to
    // level 2 by itself, as the ledger token in its header shows.
    const QString reply = c.puTableRequest_str(ref, 2);
    EXPECT_TRUE(reply.contains(QStringLiteral("\"011\""))) << c.errorList().join(u'\n').toStdString();
    const quxor::testing::FakeRequest last = fake.http.lastRequest();
    EXPECT_EQ(last.path, QByteArray("/real/kod/giderBelgeTuru"));
    EXPECT_EQ(last.header("Token"), QByteArray("defter-d-2024"));
    // A code list is asked for with an empty attributes object, not with an empty body.
    EXPECT_EQ(last.body, QByteArray("{\"attributes\":{}}"));
    // The web reports' base of the mode, or the key it lacks.
    EXPECT_EQ(c.puWebReportUrl_str(), QString());
    EXPECT_EQ(c.errorList().last(), u8("Defter-Beyan adres tablosunda 'urlBaseWebreportReal' adresi tanımlı değil."));
}

TEST_F(DftrBynServis, AMissingAddressIsNamed)
{
    run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = NULL WHERE fld_00_keyæ = 'urlSmmToken'"));
    clsDftrByn c;
    c.puInit(QStringLiteral("K"), QStringLiteral("S"), QStringLiteral("1234567890"), QStringLiteral("9876543210"));
    EXPECT_FALSE(c.puAuthorize_bln(0));
    ASSERT_FALSE(c.errorList().isEmpty());
    EXPECT_EQ(c.errorList().first(), u8("Defter-Beyan adres tablosunda 'urlSmmToken' adresi tanımlı değil."));
    // Addresses are looked up step by step: the login has its own and is sent, and the chain stops
    // before the second request.
    EXPECT_EQ(paths(fake), QStringList{"POST /real/login"});
}

}  // namespace dftrbyn_servis
