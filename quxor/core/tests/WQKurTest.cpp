// The installation-and-users document: creation, the two format steps, user
// accounts and rights, and the rule that an unreadable file is never touched.
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/PasswordHash.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/CipherKit.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlCrypto.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "testing/TempDirTest.h"
#include "testing/fakes/MainMachineLink.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtXml/QDomDocument>

namespace {

using namespace MdlNewWQKur;

// Runs the installation-and-users document through its life: creation, format upgrades, accounts,
// rights and logins. A test starts either from create(), which has the program make a fresh file,
// or from writePlain(), which enciphers XML given by the test; it then calls the WQKur functions
// and checks the result through their getters or in the XML that readPlain() deciphers. Document
// path, settings folders, data root, run mode and hash cost are process-wide, so the fixture sets
// them all before a test and clears the paths after it. The run mode starts at 1, single user, and
// tests about a user's own rights have to switch it to 0.
class WQKurTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The rights queries answer through the services' reader seam.
        bindReader();
        // The cipher key depends on this folder, so it must be set before a document is written or
        // read. The registry store is put into the same place.
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        MdlReg::setStoreFolder(path(QStringLiteral("settings")));
        // PBKDF2 takes time in proportion to this count, and these tests hash many passwords; 1000
        // keeps them quick.
        PasswordHash::setIterations(1000);
        QDir().mkpath(path(QStringLiteral("root")));
        mdlQuxorDB::puDataRootSet(path(QStringLiteral("root")));
        doc_ = path(QStringLiteral("prog/wqkur.wq"));
        QDir().mkpath(path(QStringLiteral("prog")));
        // Only names the file. Nothing exists there until create() or writePlain() runs, though
        // the folder is already made for them.
        WQKur_SetPath(doc_);
        bindReader();
        MdlQuxorGenel::puCalismaModuAta(1);
    }
    void TearDown() override
    {
        // An empty path sends later lookups back to the data root, so no later test can reach this
        // one's document through a leftover path.
        WQKur_SetPath(QString());
        qx::formats::setSettingsFolder(QString());
        MdlReg::setStoreFolder(QString());
    }

    // The values are handed over through static setters first, and WQKurCreateFile then picks them
    // up, returning 0 on success. A failing ASSERT here leaves only this helper, not the test that
    // called it.
    void create()
    {
        MDLCreateWqkur::puPathAta(mdlQuxorDB::puDataRoot_str());
        // One bit per module: 31 = 1 + 2 + 4 + 8 + 16 allows all five.
        MDLCreateWqkur::puModuleMaskAta(31);
        MDLCreateWqkur::puProgramVersionAta(QStringLiteral("01.00"));
        // 01.02 is the format at which Main_WQKur_Version has nothing left to do, so a created
        // document needs no upgrade.
        MDLCreateWqkur::puVersionAta(QStringLiteral("01.02"));
        ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(doc_), 0);
    }

    // Writes a document of our own text, enciphered as the program does.
    void writePlain(const QString &xml)
    {
        QString sealed;
        // Here a non-zero result means success, the reverse of WQKurCreateFile. The key is the one
        // of the current settings folder, so a test that changes the folder afterwards can no
        // longer read this file.
        ASSERT_NE(mdlCrypto::puStringEncrypt_lng(xml, sealed, mdlCrypto::puCommonKey_str(), QStringLiteral("IMP")), 0);
        // This relative name is the same file as doc_. Latin-1 is enough since Turkish letters are
        // inside the ciphertext; readPlain() uses the same coding on the way back.
        writeFile(QStringLiteral("prog/wqkur.wq"), sealed.toLatin1());
    }

    // Uses EXPECT because ASSERT needs a function returning void. If deciphering or parsing fails,
    // the test is marked failed and the caller goes on with an empty document, whose lookups give
    // null elements instead of crashing.
    QDomDocument readPlain()
    {
        QString plain;
        const QString sealed = QString::fromLatin1(readFile(doc_));
        EXPECT_NE(mdlCrypto::puStringDecrypt_lng(sealed, plain, mdlCrypto::puCommonKey_str(), QStringLiteral("IMP")), 0);
        QDomDocument d;
        EXPECT_TRUE(bool(d.setContent(plain)));
        return d;
    }

    // Gives a null element when no module has the ID. subsOf() turns that into an empty list, so a
    // missing module shows up as a plain mismatch.
    static QDomElement moduleOf(const QDomElement &modules, const QString &id)
    {
        for (QDomElement m = modules.firstChildElement(QStringLiteral("Module")); !m.isNull();
             m = m.nextSiblingElement(QStringLiteral("Module")))
            if (m.attribute(QStringLiteral("ID")) == id)
                return m;
        return {};
    }

    // Renders the sub-modules in document order as "ID=AllowUse", for example "2=0"; a missing
    // attribute would give "2=". Comparing whole lists therefore checks number, order and rights
    // at once.
    static QStringList subsOf(const QDomElement &module)
    {
        QStringList out;
        const QDomElement subs = module.firstChildElement(QStringLiteral("SubModules"));
        for (QDomElement s = subs.firstChildElement(QStringLiteral("SubModule")); !s.isNull();
             s = s.nextSiblingElement(QStringLiteral("SubModule")))
            out << s.attribute(QStringLiteral("ID")) + QLatin1Char('=') + s.attribute(QStringLiteral("AllowUse"));
        return out;
    }

    QString doc_;
};

TEST_F(WQKurTest, NewDocumentHoldsAllModulesNoUsersAndNoBuiltInPassword)
{
    create();
    EXPECT_EQ(WQKur_State(), DocState::Loaded);
    EXPECT_EQ(GET_WQKur_General(0), QStringLiteral("01.02"));
    EXPECT_EQ(GET_WQKur_General(1), mdlQuxorDB::puDataRoot_str());
    EXPECT_EQ(GET_WQKur_Program_Modules(), 31);
    // The sum of sub-modules 1, 2 and 4, the same set that module 16 is shown to hold below.
    EXPECT_EQ(GET_WQKur_Program_SubModules(), 7);
    EXPECT_FALSE(WQKur_ServerHasPassword());
    EXPECT_FALSE(WQKur_ServerPasswordCheck(QStringLiteral("JQ")));
    // Having no password is not the same as having an empty one: the empty string must fail too.
    EXPECT_FALSE(WQKur_ServerPasswordCheck(QString()));
    const QDomDocument d = readPlain();
    const QDomElement mods = d.documentElement().firstChildElement(QStringLiteral("Program")).firstChildElement(
        QStringLiteral("Modules"));
    EXPECT_EQ(subsOf(moduleOf(mods, QStringLiteral("16"))), (QStringList{"1=1", "2=1", "4=1"}));
    EXPECT_EQ(subsOf(moduleOf(mods, QStringLiteral("8"))), (QStringList{"1=1"}));
    EXPECT_TRUE(d.documentElement().firstChildElement(QStringLiteral("Users")).childNodes().isEmpty());
}

TEST_F(WQKurTest, FileIsEncipheredWithThisInstallationsKey)
{
    create();
    // The root element's name would be visible in the raw bytes if the XML had been stored as it
    // is.
    EXPECT_FALSE(readFile(doc_).contains("WqKur"));
    // Another installation (another key) cannot read it, and leaves it alone.
    const QByteArray before = readFile(doc_);
    // A different settings folder means a different key, which stands in for a second installation
    // opening the same file.
    qx::formats::setSettingsFolder(path(QStringLiteral("other-installation")));
    EXPECT_EQ(WQKur_State(), DocState::Unreadable);
    WQKur_User_Add(QStringLiteral("ALİ"), QStringLiteral("X"));
    // A byte comparison, because saving under the other key would leave the first installation
    // unable to read its own users.
    EXPECT_EQ(readFile(doc_), before);
}

TEST_F(WQKurTest, ServerPasswordIsKeptAsASaltedHashOnly)
{
    create();
    // Field 1 of the server record is the password. The setter takes it in clear, while the getter
    // returns the stored form.
    SET_WQKur_Server(1, QStringLiteral("GİZLİ123"));
    EXPECT_TRUE(WQKur_ServerHasPassword());
    const QString stored = GET_WQKur_Server(1);
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_FALSE(readPlain().toString().contains(QStringLiteral("GİZLİ123")));
    EXPECT_TRUE(WQKur_ServerPasswordCheck(QStringLiteral("GİZLİ123")));
    // Letter case counts, and so does the full length: the next line drops just the last digit.
    EXPECT_FALSE(WQKur_ServerPasswordCheck(QStringLiteral("gizli123")));
    EXPECT_FALSE(WQKur_ServerPasswordCheck(QStringLiteral("GİZLİ12")));
    // Two hashes of one password differ by their salt.
    SET_WQKur_Server(1, QStringLiteral("GİZLİ123"));
    EXPECT_NE(GET_WQKur_Server(1), stored);
}

TEST_F(WQKurTest, ClearServerPasswordOfAnOlderDocumentIsReplacedByItsHash)
{
    writePlain(QStringLiteral("<WqKur Version='01.02' Path=''><Server PassWord='ESKİ'/><Program Version='01.00'/>"
                              "<Users/></WqKur>"));
    // A wrong guess must leave the stored text alone. Were it hashed at this point, the real
    // password would be lost.
    EXPECT_FALSE(WQKur_ServerPasswordCheck(QStringLiteral("YENİ")));
    EXPECT_EQ(GET_WQKur_Server(1), QStringLiteral("ESKİ"));
    // The first right answer is what triggers the replacement, so the check two lines on goes
    // through the hash and no longer through the clear text.
    EXPECT_TRUE(WQKur_ServerPasswordCheck(QStringLiteral("ESKİ")));
    EXPECT_TRUE(PasswordHash::isHash(GET_WQKur_Server(1)));
    EXPECT_TRUE(WQKur_ServerPasswordCheck(QStringLiteral("ESKİ")));
}

TEST_F(WQKurTest, FormatUpgradesOneStepPerCall)
{
    // The input covers the cases the steps treat differently: a program module holding only
    // sub-module 2 with right 0, a computer named in lower case, a module with an unexpected
    // sub-module 9, one with no sub-modules, and a computer marked invalid.
    writePlain(QStringLiteral(
        "<WqKur Version='01.00' Path='/veri/'><Server/><Program Version='01.00'><Modules>"
        "<Module ID='16' AllowUse='1'><SubModules><SubModule ID='2' AllowUse='0'/></SubModules></Module>"
        "</Modules></Program><Computers>"
        "<Computer Name='ayşe' PassWord='şifre' IsValid='1'><Modules>"
        "<Module ID='2' Name='Muhasebe' AllowUse='1'><SubModules><SubModule ID='9' AllowUse='0'/></SubModules></Module>"
        "<Module ID='16' Name='Oto' AllowUse='1'/></Modules></Computer>"
        "<Computer Name='ESKİ' PassWord='X' IsValid='0'/>"
        "</Computers></WqKur>"));

    // Goes from 01.00 to 01.01 and stops there. Users are not made yet, and no .0101 file is left
    // behind.
    EXPECT_EQ(Main_WQKur_Version(), 0);
    EXPECT_EQ(GET_WQKur_General(0), QStringLiteral("01.01"));
    QDomDocument d = readPlain();
    EXPECT_TRUE(d.documentElement().firstChildElement(QStringLiteral("Users")).isNull());
    QDomElement cmods = d.documentElement()
                            .firstChildElement(QStringLiteral("Computers"))
                            .firstChildElement(QStringLiteral("Computer"))
                            .firstChildElement(QStringLiteral("Modules"));
    EXPECT_FALSE(moduleOf(cmods, QStringLiteral("2")).hasAttribute(QStringLiteral("Name")));
    // The computer's sub-modules are set anew: 9 is gone from module 2, and module 16, which had
    // none, now has 1 and 2.
    EXPECT_EQ(subsOf(moduleOf(cmods, QStringLiteral("2"))), (QStringList{"1=1"}));
    EXPECT_EQ(subsOf(moduleOf(cmods, QStringLiteral("16"))), (QStringList{"1=1", "2=1"}));
    EXPECT_FALSE(QFileInfo::exists(doc_ + QStringLiteral(".0101")));

    // The second call goes from 01.01 to 01.02. This is the step that leaves a file with the .0101
    // suffix beside the document and turns computers into users.
    EXPECT_EQ(Main_WQKur_Version(), 0);
    EXPECT_EQ(GET_WQKur_General(0), QStringLiteral("01.02"));
    EXPECT_TRUE(QFileInfo::exists(doc_ + QStringLiteral(".0101")));
    d = readPlain();
    // The program's module 16 gains sub-module 4 with the right of its sub-module 2.
    const QDomElement pmods =
        d.documentElement().firstChildElement(QStringLiteral("Program")).firstChildElement(QStringLiteral("Modules"));
    // Sub-module 4 takes over the 0 of sub-module 2, so the upgrade doesn't grant a right that was
    // withheld. For the user below the same rule gives 4=1, as its sub-module 2 is allowed.
    EXPECT_EQ(subsOf(moduleOf(pmods, QStringLiteral("16"))), (QStringList{"2=0", "4=0"}));
    // Only the valid computer became a user, upper-cased, with a hashed password.
    const QString id = puUserID_str(QStringLiteral("AYŞE"));
    EXPECT_EQ(GET_WQKur_User(FieldName, id), QStringLiteral("AYŞE"));
    // The password is upper-cased as well, by Turkish rules: the i of şifre becomes İ, so ŞİFRE is
    // what has to match.
    EXPECT_TRUE(WQKur_User_PasswordCheck(id, QStringLiteral("ŞİFRE")));
    // ESKİ has IsValid='0' and is dropped, leaving one of the two computers.
    EXPECT_EQ(d.documentElement().firstChildElement(QStringLiteral("Users")).childNodes().count(), 1);
    const QDomElement umods = d.documentElement()
                                  .firstChildElement(QStringLiteral("Users"))
                                  .firstChildElement(QStringLiteral("User"))
                                  .firstChildElement(QStringLiteral("Modules"));
    EXPECT_EQ(subsOf(moduleOf(umods, QStringLiteral("16"))), (QStringList{"1=1", "2=1", "4=1"}));
    // The older accounts keep no password in clear.
    EXPECT_FALSE(d.toString().contains(QStringLiteral("şifre")));
    EXPECT_FALSE(d.toString().contains(QStringLiteral("ŞİFRE")));

    // At 01.02 a further call must be without effect, down to the bytes of the file.
    const QByteArray done = readFile(doc_);
    EXPECT_EQ(Main_WQKur_Version(), 0);
    EXPECT_EQ(readFile(doc_), done);
}

TEST_F(WQKurTest, DocumentWithoutComputersGetsNoUsersElement)
{
    // Starts at 01.01 so that one call runs the users step. The version still advances, but with
    // no computers to convert no Users element is made.
    writePlain(QStringLiteral("<WqKur Version='01.01' Path=''><Server/><Program Version='01.00'><Modules>"
                              "<Module ID='1' AllowUse='1'/></Modules></Program></WqKur>"));
    Main_WQKur_Version();
    EXPECT_EQ(GET_WQKur_General(0), QStringLiteral("01.02"));
    EXPECT_TRUE(readPlain().documentElement().firstChildElement(QStringLiteral("Users")).isNull());
}

TEST_F(WQKurTest, UsersAreAddedAndDeletedByValueEvenWithApostrophes)
{
    create();
    // Names have to be compared as values. Pasted into a quoted query, the second one would close
    // the quote and add a condition that is true for each user.
    const struct {
        QString name, password;
    } users[] = {{QStringLiteral("O'NEİL"), QStringLiteral("A'B")},
                 {QStringLiteral("X' or '1'='1"), QStringLiteral("P")},
                 {QStringLiteral("AYŞE"), QStringLiteral("P")}};
    for (const auto &u : users)
        WQKur_User_Add(u.name, u.password);
    WQKur_User_Add(QStringLiteral("   "), QStringLiteral("P"));            // blank: nothing
    WQKur_User_Add(QStringLiteral("AYŞE"), QStringLiteral("BAŞKA"));       // taken: nothing
    for (const auto &u : users) {
        const QString id = puUserID_str(u.name);
        EXPECT_EQ(GET_WQKur_User(FieldName, id), u.name);
        EXPECT_TRUE(WQKur_User_Exists(FieldName, u.name));
        EXPECT_TRUE(WQKur_User_Exists(FieldUserID, id));
        // The same id must lead to the right account for each name, including the ones holding
        // apostrophes.
        EXPECT_TRUE(WQKur_User_PasswordCheck(id, u.password));
        // A new user starts with the program's rights.
        EXPECT_EQ(GET_WQKur_User_Modules(id), 31);
    }
    // The refused second AYŞE must not have replaced the first one's password.
    EXPECT_FALSE(WQKur_User_PasswordCheck(puUserID_str(QStringLiteral("AYŞE")),
                                          QStringLiteral("BAŞKA")));
    // X is only the start of the second name; finding it would mean the name had been cut at its
    // apostrophe.
    EXPECT_FALSE(WQKur_User_Exists(FieldName, QStringLiteral("X")));
    EXPECT_EQ(readPlain().documentElement().firstChildElement(QStringLiteral("Users")).childNodes().count(), 3);

    const QString odd = puUserID_str(users[1].name);
    // Deleting the odd name must take out that one user and leave its neighbours, so three become
    // two.
    EXPECT_EQ(WQKur_User_Delete(odd), 0);
    EXPECT_FALSE(WQKur_User_Exists(FieldName, users[1].name));
    EXPECT_TRUE(WQKur_User_Exists(FieldName, users[0].name));
    EXPECT_TRUE(WQKur_User_Exists(FieldName, users[2].name));
    EXPECT_EQ(WQKur_User_Delete(QStringLiteral("0000")), 0);  // no such user: saved, nothing removed
    EXPECT_EQ(readPlain().documentElement().firstChildElement(QStringLiteral("Users")).childNodes().count(), 2);
}

TEST_F(WQKurTest, RightsComeFromTheProgramInSingleUserModeAndFromTheUserOtherwise)
{
    create();
    WQKur_User_Add(QStringLiteral("ALİ"), QStringLiteral("P"));
    const QString id = puUserID_str(QStringLiteral("ALİ"));
    // A new user starts with the program's 31 and 7. Taking away module 2 leaves 29, and taking
    // sub-module 4 from module 16 leaves 3, but this shows only once the mode is 0.
    SET_WQKur_User_Module(2, id, false);
    SET_WQKur_User_Sub_Module(16, 4, id, false);

    // In mode 1 the user id plays no part: the program's rights are returned even for an id that
    // doesn't exist.
    MdlQuxorGenel::puCalismaModuAta(1);
    EXPECT_EQ(GET_WQKur_User_Modules(id), 31);
    EXPECT_EQ(GET_WQKur_User_Modules(QStringLiteral("unknown")), 31);
    EXPECT_EQ(GET_WQKur_User_Sub_Modules(16, id), 7);

    MdlQuxorGenel::puCalismaModuAta(0);
    EXPECT_EQ(GET_WQKur_User_Modules(id), 29);
    EXPECT_EQ(GET_WQKur_User_Sub_Modules(16, id), 3);
    // The module's own right is not consulted for its sub-modules.
    EXPECT_EQ(GET_WQKur_User_Sub_Modules(2, id), 1);
    // Once rights come from the user, an unknown id has none, and neither has a module number that
    // isn't in the document.
    EXPECT_EQ(GET_WQKur_User_Modules(QStringLiteral("unknown")), 0);
    EXPECT_EQ(GET_WQKur_User_Sub_Modules(0, id), 0);
}

TEST_F(WQKurTest, MissingAllowUseCountsAsNotAllowed)
{
    writePlain(QStringLiteral("<WqKur Version='01.02' Path=''><Server/><Program Version='01.00'><Modules>"
                              "<Module ID='1' AllowUse='True'/><Module ID='2'/><Module ID='4' AllowUse='0'/>"
                              "<Module ID='8' AllowUse='-1'/></Modules></Program><Users/></WqKur>"));
    // 'True' and '-1' count as allowed beside '1', giving 1 + 8 = 9. Module 2 without the
    // attribute and module 4 with '0' add nothing.
    EXPECT_EQ(GET_WQKur_Program_Modules(), 9);
}

TEST_F(WQKurTest, UnreadableDocumentIsNeverChanged)
{
    const QByteArray garbage = QByteArray("QXS1:not really a document") + QByteArray(199990, 'x');
    writeFile(QStringLiteral("prog/wqkur.wq"), garbage);
    EXPECT_EQ(WQKur_State(), DocState::Unreadable);
    QString p;
    EXPECT_FALSE(WQKur_Open(p));
    // The resolved path is handed back even though opening fails.
    EXPECT_EQ(p, doc_);
    // From here each writing call must give up before saving; the byte comparison at the end
    // covers them all together.
    Main_WQKur_Version();
    WQKur_User_Add(QStringLiteral("ALİ"), QStringLiteral("P"));
    SET_WQKur_Server(1, QStringLiteral("P"));
    SET_WQKur_User_Module(2, QStringLiteral("X"), false);
    // Deleting from an unreadable document reports an error, whereas an unknown user in a readable
    // one returns 0.
    EXPECT_NE(WQKur_User_Delete(QStringLiteral("X")), 0);
    EXPECT_EQ(GET_WQKur_General(0), QString());
    // Rights fall to 0 when the document can't be read, not to the full set.
    EXPECT_EQ(GET_WQKur_Program_Modules(), 0);
    EXPECT_EQ(readFile(doc_), garbage);
}

TEST_F(WQKurTest, EmptyPathResolvesToTheDataRoot)
{
    WQKur_SetPath(QString());
    QString p;
    EXPECT_FALSE(WQKur_Open(p));
    EXPECT_EQ(p, mdlQuxorDB::puDataRoot_str() + QStringLiteral("wqkur.wq"));
    // No file at all is told apart from a file that can't be deciphered.
    EXPECT_EQ(WQKur_State(), DocState::Missing);
}

// The identifier is a keyed digest of the name alone: the same whatever the
// password, another under another office's secret, never the older digest.
TEST_F(WQKurTest, UserIdIsAKeyedDigestOfTheNameAlone)
{
    const QString a = puUserID_str(QStringLiteral("AYŞE"));
    EXPECT_EQ(a.size(), 32);
    EXPECT_EQ(a, a.toUpper());
    EXPECT_EQ(a, puUserID_str(QStringLiteral("AYŞE")));
    // Ş and S must stay different, or two names would share one account.
    EXPECT_NE(a, puUserID_str(QStringLiteral("AYSE")));
    // The older digest was also 32 hexadecimal digits, so length can't tell them apart; the value
    // itself is compared, here for the password P.
    EXPECT_NE(a, QString::fromLatin1(qx::formats::md5(qx::encodeWindows1254(QStringLiteral("AYŞE*QXRUSR*P"))).toHex()).toUpper());
    // Before this line the settings folder has no office secret and identifiers still work.
    // Writing one, or exchanging it as below, changes the result of the very next call.
    ASSERT_TRUE(quxor::testing::writeOfficeSecret(path(QStringLiteral("settings"))));
    const QString office = puUserID_str(QStringLiteral("AYŞE"));
    EXPECT_NE(office, a);
    ASSERT_TRUE(quxor::testing::writeOfficeSecret(path(QStringLiteral("settings")), QByteArray(64, '7')));
    EXPECT_NE(puUserID_str(QStringLiteral("AYŞE")), office);
}

// A document of the version before: identifiers that were digests of name and
// password, one password still in clear. The next login checks the typed
// password and brings every user over with its rights and its password.
TEST_F(WQKurTest, LoginUpgradesAnOlderDocumentAndLosesNoUser)
{
    const auto oldId = [](const QString &name, const QString &pw) {
        return QString::fromLatin1(qx::formats::md5(qx::encodeWindows1254(name + QStringLiteral("*QXRUSR*") + pw)).toHex())
            .toUpper();
    };
    const QString ayseOld = oldId(QStringLiteral("AYŞE"), QStringLiteral("GİZLİ"));
    const QString mehmetOld = oldId(QStringLiteral("MEHMET"), QStringLiteral("AÇIK"));
    // AYŞE has a hashed password and MEHMET a clear one. Passing all three strings to a single
    // arg() call fills the places in one pass, so text inside the hash can't be mistaken for a
    // placeholder.
    writePlain(QStringLiteral("<WqKur Version='01.02' Path=''><Server/><Program Version='01.00'><Modules>"
                              "<Module ID='1' AllowUse='1'/><Module ID='2' AllowUse='1'/></Modules></Program><Users>"
                              "<User Name='AYŞE' PassWord='%1' UserID='%2'><Modules><Module ID='2' AllowUse='1'>"
                              "<SubModules><SubModule ID='1' AllowUse='1'/></SubModules></Module>"
                              "<Module ID='1' AllowUse='0'/></Modules></User>"
                              "<User Name='MEHMET' PassWord='AÇIK' UserID='%3'><Modules><Module ID='1' AllowUse='1'/>"
                              "</Modules></User></Users></WqKur>")
                   .arg(PasswordHash::make(QStringLiteral("GİZLİ")), ayseOld, mehmetOld));
    MdlQuxorGenel::puCalismaModuAta(0);
    EXPECT_EQ(WQKur_User_Login(QStringLiteral("AYŞE"), QStringLiteral("YANLIŞ")), LoginCheck::Wrong);
    // One successful login converts the whole document: MEHMET, who hasn't logged in, is found
    // under his new id just below.
    EXPECT_EQ(WQKur_User_Login(QStringLiteral("AYŞE"), QStringLiteral("GİZLİ")), LoginCheck::Right);
    const QString ayse = puUserID_str(QStringLiteral("AYŞE")), mehmet = puUserID_str(QStringLiteral("MEHMET"));
    EXPECT_EQ(GET_WQKur_User(FieldName, ayse), QStringLiteral("AYŞE"));
    EXPECT_EQ(GET_WQKur_User(FieldName, mehmet), QStringLiteral("MEHMET"));
    // AYŞE's module 1 is denied and module 2 allowed, so the mask is 2; the modules are listed out
    // of order in the input, which must not matter.
    EXPECT_EQ(GET_WQKur_User_Modules(ayse), 2);
    EXPECT_EQ(GET_WQKur_User_Sub_Modules(2, ayse), 1);
    EXPECT_EQ(GET_WQKur_User_Modules(mehmet), 1);
    EXPECT_TRUE(WQKur_User_PasswordCheck(ayse, QStringLiteral("GİZLİ")));
    EXPECT_TRUE(WQKur_User_PasswordCheck(mehmet, QStringLiteral("AÇIK")));
    const QString plain = readPlain().toString();
    // The old identifiers were computed from the passwords, so no trace of them may stay anywhere
    // in the document.
    EXPECT_FALSE(plain.contains(ayseOld));
    EXPECT_FALSE(plain.contains(mehmetOld));
    EXPECT_FALSE(plain.contains(QStringLiteral("AÇIK")));
    EXPECT_EQ(readPlain().documentElement().firstChildElement(QStringLiteral("Users")).childNodes().count(), 2);
    EXPECT_EQ(WQKur_User_Login(QStringLiteral("MEHMET"), QStringLiteral("AÇIK")), LoginCheck::Right);
    // An unknown name has a result of its own, apart from a wrong password and, at the end, from a
    // missing document.
    EXPECT_EQ(WQKur_User_Login(QStringLiteral("YOK"), QStringLiteral("X")), LoginCheck::NoUser);
    // Up to date: a later login writes nothing.
    const QByteArray done = readFile(doc_);
    EXPECT_EQ(WQKur_User_Login(QStringLiteral("AYŞE"), QStringLiteral("GİZLİ")), LoginCheck::Right);
    EXPECT_EQ(readFile(doc_), done);
    WQKur_SetPath(path(QStringLiteral("yok.wq")));
    EXPECT_EQ(WQKur_User_Login(QStringLiteral("AYŞE"), QStringLiteral("GİZLİ")), LoginCheck::NoDocument);
}

TEST(PasswordHashTest, VerifiesOnlyTheSamePasswordAndRejectsDamagedHashes)
{
    // Set again because this plain test doesn't run the fixture's SetUp.
    PasswordHash::setIterations(1000);
    const QString h = PasswordHash::make(QStringLiteral("ŞİFRE"));
    EXPECT_TRUE(PasswordHash::isHash(h));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("ŞİFRE"), h));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("ŞIFRE"), h));
    EXPECT_NE(PasswordHash::make(QStringLiteral("ŞİFRE")), h);
    QString damaged = h;
    // Swaps in B when the character is already A, so the hash is sure to change. The third place
    // from the end also stays clear of the '=' padding base64 may end in.
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("ŞİFRE"), damaged));
    // isHash() is what separates a hashed password from one still in clear, so ordinary text, an
    // empty string, a stub with a tiny count and another scheme's name all have to be turned down.
    for (const QString &bad : {QString(), QStringLiteral("ŞİFRE"), QStringLiteral("pbkdf2-sha256$10$AAAA$AAAA"),
                               QStringLiteral("md5$1000$c2FsdHNhbHQ=$AAAA")})
        EXPECT_FALSE(PasswordHash::isHash(bad)) << bad.toStdString();
}

}  // namespace
