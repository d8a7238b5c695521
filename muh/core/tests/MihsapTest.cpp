// The outside document service: which taxpayer and accountant records give
// the link its credentials, and the chart upload against a fake of the web
// API that opens the enciphered credentials as the real peer does.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "muh/core/clsMihsap.h"
#include "testing/fakes/FakeMihsapService.h"

namespace {

using quxor::testing::FakeMihsapService;

const QString kUser = QStringLiteral("ofis.mihsap");
// Holds a semicolon and a letter outside ASCII, so a loss in enciphering or in text conversion
// shows in the comparison.
const QString kPass = QStringLiteral("Gizli;Şifre-42");

// The link, the current firm, the trace sink and the settings belong to the process and not to the
// fixture, so what a test sets would reach the next one unless it is put back.
class Mihsap : public MuhDbTest
{
protected:
    void TearDown() override
    {
        MdlMuhasebe::puMihsapSifirla();
        MdlQuxorGenel::setFirmValues(nullptr);
        mdlTracing::setTraceSink({});
        mdlTracing::setTraceOverride(-1);
        // The address is cleared while the settings folder chosen by the test is still in force;
        // the next call takes that folder away.
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        qx::formats::setSettingsFolder(QString());
        MuhDbTest::TearDown();
    }
    qx::DbConnectionPtr defs() const { return mdlQuxorDB::puCn_ado(3); }
    // Writes one accountant record. The password is stored enciphered, as the link expects to read
    // it, and an empty one is stored as null to stand for a record without a password.
    void accountant(const QString &code, const QVariant &user, const QString &password)
    {
        run(defs(), QStringLiteral("INSERT INTO SMM_Bilgileri ( [SM Kullanıcı Kodu], [SM Adı], [mihsap user], [mihsap password] ) "
                                   "VALUES ( ?, 'Ayşe', ?, ? )"),
            {code, user, password.isEmpty() ? QVariant() : QVariant(MdlQuxorGenel::gs_xxx_sifreYaz(password))});
    }
    // The names carry outer blanks on purpose: the title has to come out as "Deniz Ticaret A.Ş."
    // with a single blank between the parts.
    static std::shared_ptr<ClsVals> firm(const QVariant &kind, const QString &tckn, const QString &vkn, const QString &smm)
    {
        auto f = std::make_shared<ClsVals>();
        f->setValue(QStringLiteral("Adı"), QStringLiteral("  Deniz"));
        f->setValue(QStringLiteral("Soyadı"), QStringLiteral("Ticaret A.Ş. "));
        f->setValue(QStringLiteral("Vergi Türü"), kind);
        f->setValue(QStringLiteral("TC Kimlik No"), tckn);
        f->setValue(QStringLiteral("Vergi Sicil No"), vkn);
        f->setValue(QStringLiteral("SM Kullanıcı Kodu"), smm);
        return f;
    }
    void useFirm(const std::shared_ptr<ClsVals> &f)
    {
        // The firm is set before the link is renewed, so that the renewed link works from these
        // values and not from the previous firm's.
        MdlQuxorGenel::setFirmValues(f);
        MdlMuhasebe::puMihsapYenile();
    }
};

// Authority 1 needs all of it together: a number for the firm's kind, an accountant code, and a
// record under that code with both user name and password. The cases take away one piece at a
// time.
TEST_P(Mihsap, TheFirmAndTheAccountantRecordGiveTheCredentials)
{
    accountant(QStringLiteral("SM1"), kUser, kPass);
    accountant(QStringLiteral("SM2"), kUser, QString());  // no password
    accountant(QStringLiteral("SM3"), QVariant(), kPass);  // no user name
    // Kind 1 takes the tax number and kind 0 the identity number, reduced to digits: "123
    // 456.78-90" becomes 1234567890. The kind 0 row also fills in a tax number, to show that it is
    // not picked up.
    const struct {
        const char *name;
        QVariant kind;
        const char *tckn, *vkn, *smm;
        const char *number;
        int authority;
    } cases[] = {
        {"tax number with blanks and dots", 1, "", "123 456.78-90", "SM1", "1234567890", 1},
        {"identity number for kind 0", 0, "111 222 333 44", "9999999999", "SM1", "11122233344", 1},
        {"another kind has no number", 2, "11122233344", "1234567890", "SM1", "", 0},
        {"no kind at all", QVariant(), "11122233344", "1234567890", "SM1", "", 0},
        {"no accountant code", 1, "", "1234567890", "", "1234567890", 0},
        {"an accountant without a record", 1, "", "1234567890", "SM9", "1234567890", 0},
        {"a record without a password", 1, "", "1234567890", "SM2", "1234567890", 0},
        {"a record without a user name", 1, "", "1234567890", "SM3", "1234567890", 0},
    };
    for (const auto &c : cases) {
        useFirm(firm(c.kind, QString::fromUtf8(c.tckn), QString::fromUtf8(c.vkn), QString::fromUtf8(c.smm)));
        const auto m = MdlMuhasebe::puMihsap_obj();
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->pupVkTckNo_str(), QString::fromUtf8(c.number)) << c.name;
        EXPECT_EQ(m->pupAuthority_int(), c.authority) << c.name;
        EXPECT_EQ(m->pupTitle_str(), QStringLiteral("Deniz Ticaret A.Ş.")) << c.name;
        // User name and password are compared only where the link is usable; the other rows
        // promise nothing about them.
        if (c.authority) {
            EXPECT_EQ(m->pupUserName_str(), kUser) << c.name;
            EXPECT_EQ(m->pupPassword_str(), kPass) << c.name;
        }
    }
    // The switch replaces the object: the next firm's settings, not the last one's.
    useFirm(firm(1, QString(), QStringLiteral("1234567890"), QStringLiteral("SM1")));
    const auto before = MdlMuhasebe::puMihsap_obj();
    useFirm(firm(1, QString(), QStringLiteral("1234567890"), QString()));
    EXPECT_NE(MdlMuhasebe::puMihsap_obj(), before);
    // The number is the same as before and only the accountant code is gone, so authority kept
    // from the previous firm would show here.
    EXPECT_EQ(MdlMuhasebe::puMihsap_obj()->pupAuthority_int(), 0);
}

// One upload is followed from the chart to the peer and back to the text shown, then repeated with
// a wrong password, without a peer and without an account.
TEST_P(Mihsap, TheChartGoesToTheServiceAndARefusedLoginSaysSoInTurkish)
{
    run(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
        {QStringLiteral("102.01"), QStringLiteral("BANKA; VADESİZ\r\nTL"), true});
    FakeMihsapService peer(kUser, kPass);
    ASSERT_TRUE(peer.start());
    // The folder comes first, so that the address written next lands in the test's own settings.
    qx::formats::setSettingsFolder(path(QStringLiteral("ayarlar")));
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), peer.address());
    QStringList traced;
    // Tracing is forced on and collected, so the search for passwords at the end has real lines to
    // look through.
    mdlTracing::setTraceOverride(1);
    mdlTracing::setTraceSink([&](const mdlTracing::TraceLine &l) { traced << l.moduleName + QLatin1Char(' ') + l.text; });

    accountant(QStringLiteral("SM1"), kUser, kPass);
    useFirm(firm(1, QString(), QStringLiteral("123.456.78 90"), QStringLiteral("SM1")));
    const QString shown = MdlMuhasebe::puMihsapHesapPlanGonder_str(year());
    // Fatal on purpose, as the next line takes the first call from the list.
    ASSERT_EQ(peer.calls().size(), 1);
    const FakeMihsapService::Call sent = peer.calls().first();
    EXPECT_TRUE(sent.accepted);
    EXPECT_EQ(sent.command, QStringLiteral("mihsap[sendHesapPlan]"));
    EXPECT_EQ(sent.module, QStringLiteral("muh"));
    EXPECT_TRUE(sent.credentialsEnciphered);
    // Searches the raw request, not the fields the peer has already opened.
    EXPECT_FALSE(sent.body.contains(kPass.toUtf8()));
    EXPECT_EQ(sent.vkTckNo, QStringLiteral("1234567890"));
    EXPECT_EQ(sent.title, QStringLiteral("Deniz Ticaret A.Ş."));
    // Header line, then every account by code; the value's ';' and line break taken out.
    const QStringList lines = sent.data.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.first(), QStringLiteral("Hesap Kodu;Hesap Adı;Muavin Hesap"));
    // One header and nine accounts. A line break left in the name of 102.01 would split its row
    // and give eleven.
    EXPECT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines.contains(QStringLiteral("100;KASA;False")));
    EXPECT_TRUE(lines.contains(QStringLiteral("100.01;TL KASASI;True")));
    // The semicolon and the line break are removed, not replaced by a blank, so "VADESİZ" and "TL"
    // run together.
    EXPECT_TRUE(lines.contains(QStringLiteral("102.01;BANKA VADESİZTL;True")));
    EXPECT_LT(lines.indexOf(QStringLiteral("100.01;TL KASASI;True")), lines.indexOf(QStringLiteral("320;SATICILAR;False")));
    EXPECT_EQ(shown, FakeMihsapService::acceptedText(9));

    // The service refuses another password: its Turkish answer is shown, nothing else.
    run(defs(), QStringLiteral("UPDATE SMM_Bilgileri SET [mihsap password] = ?"),
        {MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("eski-şifre"))});
    // The record was changed behind the link's back; renewing makes it take up the new password
    // for the next upload.
    MdlMuhasebe::puMihsapYenile();
    const QString refused = MdlMuhasebe::puMihsapHesapPlanGonder_str(year());
    // A refused call still reaches the peer and is counted, which shows that the refusal came from
    // the service and not from a check before sending.
    ASSERT_EQ(peer.calls().size(), 2);
    EXPECT_FALSE(peer.calls().last().accepted);
    EXPECT_EQ(refused, FakeMihsapService::refusedText());

    // No peer at all: the transport's own Turkish text, still without the password.
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QStringLiteral("http://127.0.0.1:1/api"));
    // The link is not renewed after the address changes, so the address has to be read at the time
    // of sending.
    const QString unreachable = MdlMuhasebe::puMihsapHesapPlanGonder_str(year());
    EXPECT_TRUE(unreachable.startsWith(QStringLiteral("Web servis"))) << unreachable.toStdString();

    // Without an account the upload sends nothing and says why.
    useFirm(firm(1, QString(), QStringLiteral("1234567890"), QString()));
    EXPECT_TRUE(MdlMuhasebe::puMihsapHesapPlanGonder_str(year()).contains(QStringLiteral("tanımlı değil")));
    EXPECT_EQ(peer.calls().size(), 2);

    // The deciphered password shows in no trace line and no text the user saw.
    EXPECT_FALSE(traced.isEmpty());
    // Both passwords are searched for, since the second one was in use for the refused and the
    // unreachable upload.
    for (const QString &t : traced + QStringList{shown, refused, unreachable}) {
        EXPECT_FALSE(t.contains(kPass)) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("eski-şifre"))) << t.toStdString();
    }
}

}  // namespace

// A TEST_P body runs only for an instantiated suite; this line supplies the engines.
QUXOR_ENGINE_SUITE(Mihsap);
