// The e-declaration site's macro table and the accountant's site
// credentials looked up by the typed code.
#include "qxrforms/core/AccountantStore.h"
#include "quxor/core/EBeyanSite.h"
#include "quxor/core/tests/EngineRoot.h"

#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"

namespace {

// Compares the whole table exactly, keys, order and line ends, because the macro texts are run as
// they stand.
TEST(EBeyanMacros, TheTableHoldsTheSiteMacrosInStoredOrder)
{
    // The address ends in "/" because the table appends its paths directly. It appears in three
    // macros: the start page, the picture of the login button and the announcements page.
    const QString home = QStringLiteral("https://site.example/");
    const QString text = EBeyanSite::macroTableText(home);
    // Sixteen rows with fifteen signs: the sign stands between rows and none follows the last one.
    EXPECT_EQ(text.count(QStringLiteral("®")), 15);
    const auto rows = EBeyanSite::readTable(text);
    // Must be fatal, since the loop below reads rows 0 to 15 without asking again.
    ASSERT_EQ(rows.size(), 16);
    // Details that are easy to lose: the login macro ends in a bare \n where the others end in
    // \r\n, and its {{Var2}} fills the field password2 while {{Var3}} fills password1. A _CHK
    // macro reads its element through EXTRACT; the _CMD macro of the same step addresses the same
    // element without it.
    const struct {
        const char *key;
        const char *text;
    } expected[] = {
        {"IM_TAX_HOME_CMD", "URL GOTO=https://site.example/\r\nTAG POS=1 TYPE=IMG ATTR=ALT:Giriş\r\nTAB T=2\r\n"
                            "TAB CLOSEALLOTHERS\r\nTAB T=1\r\n"},
        {"IM_TAX_LOGIN_CMD",
         "TAG POS=1 TYPE=INPUT:TEXT FORM=NAME:NoFormName ATTR=ID:username CONTENT={{Var1}}\r\n"
         "TAG POS=1 TYPE=INPUT:PASSWORD FORM=NAME:NoFormName ATTR=ID:password2 CONTENT={{Var2}}\r\n"
         "TAG POS=1 TYPE=INPUT:PASSWORD FORM=NAME:NoFormName ATTR=ID:password1 CONTENT={{Var3}}\r\n"
         "TAG POS=1 TYPE=INPUT:IMAGE FORM=ID:loginForm ATTR=SRC:https://site.example/images/gt1.jpg\r\nWAIT SECONDS=2\n"},
        {"IM_TAX_ISLOGIN_CHK", "TAG POS=1 TYPE=B ATTR=TXT:Güvenli<SP>Çıkış EXTRACT=TXT\r\n"},
        {"IM_TAX_FIND_BEYAN_CHK", "TAG POS=1 TYPE=SPAN ATTR=TXT:Beyanname<SP>Ara EXTRACT=TXT\r\n"},
        {"IM_TAX_FIND_BEYAN_CMD", "TAG POS=1 TYPE=SPAN ATTR=TXT:Beyanname<SP>Ara\r\n"},
        {"IM_TAX_FIND_PAKET_CHK", "TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara EXTRACT=TXT\r\n"},
        {"IM_TAX_FIND_PAKET_CMD", "TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Ara\r\n"},
        {"IM_TAX_SEND_PAKET_S1_CHK", "TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Gönder EXTRACT=TXT\r\n"},
        {"IM_TAX_SEND_PAKET_S1_CMD", "TAG POS=1 TYPE=SPAN ATTR=TXT:Paket<SP>Gönder\r\n"},
        {"IM_TAX_SEND_PAKET_S2_CMD",
         "FRAME F=1\r\nTAG POS=1 TYPE=INPUT:FILE FORM=NAME:NoFormName ATTR=NAME:paket CONTENT={{Var1}}\r\n"
         "TAG POS=1 TYPE=INPUT:BUTTON FORM=NAME:NoFormName ATTR=NAME:gonderButton\r\nWAIT SECONDS=5\r\n"},
        {"IM_TAX_SEND_PAKET_S3_CHK", "FRAME F=1\r\nTAG POS=1 TYPE=INPUT:BUTTON ATTR=VALUE:Kontrol<SP>Et EXTRACT=HTM\r\n"},
        {"IM_TAX_SEND_PAKET_S3_CMD", "FRAME F=1\r\nTAG POS=1 TYPE=INPUT:BUTTON ATTR=VALUE:Kontrol<SP>Et\r\n"},
        {"IM_TAX_SEND_PAKET_S4_CHK", "TAG POS=1 TYPE=A ATTR=TXT:buraya EXTRACT=TXT\r\n"},
        {"IM_TAX_SEND_PAKET_S4_CMD", "TAG POS=1 TYPE=A ATTR=TXT:buraya\r\n"},
        {"IM_TAX_LOGOUT_CMD", "TAG POS=1 TYPE=B ATTR=TXT:Güvenli<SP>Çıkış\r\n"},
        {"IM_TAX_DEFAULT_CMD", "TAB T=1\r\nURL GOTO=https://site.example/duyurular.html?v=20110425\r\n"},
    };
    for (int i = 0; i < 16; ++i) {
        // The keys are plain ASCII; the texts hold Turkish letters and need UTF-8.
        EXPECT_EQ(rows.at(i).first, QString::fromLatin1(expected[i].key));
        EXPECT_EQ(rows.at(i).second, QString::fromUtf8(expected[i].text)) << expected[i].key;
    }
}

// Blanks around the address are trimmed and a missing "/" at the end is added, so that the macros
// can append their paths.
TEST(EBeyanMacros, TheHomeAddressIsAnInstallationSetting)
{
    EXPECT_EQ(EBeyanSite::siteHome(), EBeyanSite::kDefaultHome);
    EBeyanSite::setSiteHome(QStringLiteral(" http://127.0.0.1:8080 "));
    EXPECT_EQ(EBeyanSite::siteHome(), QStringLiteral("http://127.0.0.1:8080/"));
    // The default expected at the start holds only in a store without a saved address, hence the
    // delete at the end.
    MdlReg::RegValue(MdlReg::RegDelete, QStringLiteral("ebeyan"), QString(), QVariant(), MdlReg::HKEY_LOCAL_MACHINE);
}

// Each test gets an empty data root and a connection to the common definitions file, where the
// accountants' records are kept.
class SiteCredentials : public EngineRoot
{
protected:
    void SetUp() override
    {
        SetUpRoot({});
        // ASSERT and skip in SetUpRoot do not end this function, so the state is asked for before
        // the connection is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        cn_ = open(mdlQuxorDB::puOrtakTanimFile_str());
        ASSERT_TRUE(cn_);
    }
    void TearDown() override
    {
        // Closes the connection while the engine and the root behind it still exist.
        cn_.reset();
        EngineRoot::TearDown();
    }
    qx::DbConnectionPtr cn_;
};

TEST_P(SiteCredentials, TheTypedPasswordMustMatchTheStoredOne)
{
    using namespace AccountantStore;
    // A code with a quote is no longer typed, but an older card may hold one.
    EXPECT_EQ(save(cn_, QString(), {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("SM'01")}}), BadCode);
    qx::DbStatus st;
    // The record goes in past save, which refuses the quote in the code. The values are bound as
    // parameters, so the quote needs no doubling, and both passwords are enciphered first because
    // checkCredentials expects them stored that way.
    ASSERT_TRUE(cn_->exec(QStringLiteral("INSERT INTO [SMM_Bilgileri] ( [SM Kullanıcı Kodu], [SM Parola], [SM Şifre] ) "
                                         "VALUES ( ?, ?, ? )"),
                          {QStringLiteral("SM'01"), MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("parola 123")),
                           MdlQuxorGenel::gs_xxx_sifreYaz(QStringLiteral("şifre9"))},
                          &st))
        << st.message.toStdString();
    // This record has no password at all. Together with the empty typed text in the last case it
    // shows that nothing typed against nothing stored does not pass as a match.
    ASSERT_EQ(save(cn_, QString(), {{QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("BOS")}}), Saved);
    // The typed text is compared with "SM Şifre", exactly and with its letter case; "SM Parola" is
    // only handed back. An unknown code has its own result, apart from a wrong password. The code
    // "' OR 1=1 --" is treated as a plain value that no record has, not as part of the statement.
    const struct {
        const char *code;
        const char *typed;
        EBeyanSite::CredentialResult result;
    } cases[] = {
        {"SM'01", "şifre9", EBeyanSite::CredentialsOk},
        {"SM'01", "ŞİFRE9", EBeyanSite::NotVerified},
        {"SM'01", "", EBeyanSite::NotVerified},
        {"sm'01x", "şifre9", EBeyanSite::CodeNotFound},
        {"' OR 1=1 --", "şifre9", EBeyanSite::CodeNotFound},
        {"BOS", "", EBeyanSite::NotVerified},
    };
    for (const auto &c : cases) {
        QString parola, sifre;
        EXPECT_EQ(EBeyanSite::checkCredentials(cn_, QString::fromUtf8(c.code), QString::fromUtf8(c.typed), &parola, &sifre),
                  c.result)
            << c.code << " / " << c.typed;
        // The two passwords are looked at only after a match; the test expects nothing of them in
        // the other cases.
        if (c.result == EBeyanSite::CredentialsOk) {
            EXPECT_EQ(parola, QStringLiteral("parola 123"));
            EXPECT_EQ(sifre, QStringLiteral("şifre9"));
        }
    }
}

QUXOR_ENGINE_SUITE(SiteCredentials);

}  // namespace
