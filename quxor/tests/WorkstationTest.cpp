// The workstation start and its link against a fake main machine on
// 127.0.0.1: the handshake that gives the data root, refusals and close
// orders, the module reports and a lost link while a module runs.
#include "testing/fakes/FakeMainMachine.h"
#include "StartFixture.h"

#include "quxor/FrmWQ_Ana.h"
#include "quxor/FrmWQ_SMTP.h"
#include "quxor/MdlWQ_Quxor.h"
#include "quxor/ModuleLauncher.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/ProgramState.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/mdlCrypto.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/TextCodec.h"
#include "common/formats/IstemciSocket.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <memory>
#include <string>
#include <unordered_set>

#include <openssl/evp.h>

namespace {

using namespace quxor::testing;

class WorkstationTest : public StartFixture
{
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        ASSERT_TRUE(main_.start());
        main_.dataRoot = dataRoot();
        install(0, QStringLiteral("<prog>"), main_.address());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_BUILD_DIR "/quxor/quxor_istemci.so"),
                                programFolder() + QStringLiteral("quxor_istemci.so")));
    }
    void TearDown() override
    {
        qunsetenv("QUXOR_TEST_MODULE_MODE");
        qunsetenv("QUXOR_TEST_MODULE_CODES");
        qunsetenv("QUXOR_TEST_MODULE_LOG");
        MdlWQ_Quxor::shutdown();
        FrmWQ_SMTP::release();
        QDir(ModuleLauncher::pluginFolder()).removeRecursively();
        StartFixture::TearDown();
    }
    int start()
    {
        login_ = typedLogin(QStringLiteral("ayşe"), QStringLiteral("gizli"));
        answerNextLogin(&login_);
        return MdlWQ_Quxor::Main({});
    }
    static QStringList shown(const MdlWQForm::ScriptedMsgBox &box)
    {
        QStringList s;
        for (const auto &c : box.calls())
            s << c.content;
        return s;
    }

    FakeMainMachine main_;
    LoginAnswer login_;
};

TEST_F(WorkstationTest, HandshakeGivesTheDataRootAndTheMainWindowOpens)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(login_.shown);
    ASSERT_NE(MdlWQ_Quxor::mainWindow(), nullptr);
    EXPECT_EQ(mdlQuxorDB::puDataRoot_str(), dataRoot());
    EXPECT_TRUE(ProgramState::linkReady());
    EXPECT_EQ(ProgramState::mainState(), 1);
    EXPECT_EQ(FrmWQ_SMTP::instance()->stage(), FrmWQ_SMTP::Ready);
    const QList<NetDataStruct> got = main_.records();
    ASSERT_GE(got.size(), 4);
    // First the proof of the office secret, without the user field.
    EXPECT_EQ(got[0].Command, QStringLiteral("DOGRULAMA"));
    EXPECT_TRUE(got[0].UserID.isEmpty());
    EXPECT_TRUE(main_.link.workstationProven());
    EXPECT_EQ(got[1].Command, QStringLiteral("CALISMA_ISTEMI"));
    EXPECT_EQ(got[2].Command, QStringLiteral("VERI_KAYNAGI"));
    EXPECT_EQ(got[3].Command, QStringLiteral("PROG_KULLANICI_ADI"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(got[i].Version, QStringLiteral("01.00.0000"));
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(got[i].UserID, ProgramState::APP_UserId());
        // No record repeats the info of the one before.
        EXPECT_NE(got[i].Info, got[i - 1].Info.isEmpty() ? QStringLiteral("-") : got[i - 1].Info);
    }
    EXPECT_TRUE(got[2].Info.isEmpty());
    EXPECT_TRUE(got[3].Info.isEmpty());
    EXPECT_EQ(ProgramState::userName(), QStringLiteral("AYŞE"));
    // The greeting stored the main machine as this workstation's data source.
    EXPECT_EQ(MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("DataSource"), QString(),
                               MdlReg::HKEY_LOCAL_MACHINE)
                  .toString(),
              main_.address());
    // No password of the user travels in the records.
    EXPECT_FALSE(main_.peer().received().contains("GİZLİ"));
}

TEST_F(WorkstationTest, RefusalIsShownAndEndsTheStart)
{
    main_.refuseWith = QStringLiteral("Lisans sayısı aşıldı");
    MdlWQForm::ScriptedMsgBox box;
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
    EXPECT_EQ(shown(box), (QStringList{"Lisans sayısı aşıldı", "Ana Makina ile iletişim kurulamıyor!"}));
    EXPECT_EQ(main_.count(QStringLiteral("VERI_KAYNAGI")), 0);
}

TEST_F(WorkstationTest, DataRootIsTakenOnlyAsTheAnswerToTheRequest)
{
    // Sent unasked before acceptance: ignored; the answer to the request counts.
    main_.earlyDataRoot = path(QStringLiteral("baska"));
    QDir().mkpath(main_.earlyDataRoot);
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(mdlQuxorDB::puDataRoot_str(), dataRoot());
    // Later data roots are not taken either.
    main_.send(QStringLiteral("VERI_KAYNAGI"), main_.earlyDataRoot);
    spinUntil([]() { return false; }, 200);
    EXPECT_EQ(mdlQuxorDB::puDataRoot_str(), dataRoot());
}

TEST_F(WorkstationTest, DataRootThatIsMissingOrNoPlainPathFailsTheStart)
{
    const struct {
        QString root;
        QString told;
    } cases[] = {
        {QStringLiteral("/quxor-yok/veri/"), QStringLiteral("'/quxor-yok/veri/' bulunamıyor!")},
        {QStringLiteral("../../etc/"), QString()},
        {QStringLiteral("/etc/"), QStringLiteral("'/etc/' bir sistem klasörü; veri kaynağı olarak kullanılamaz!..")},
        {QStringLiteral("/proc/self/"), QStringLiteral("'/proc/self/' bir sistem klasörü; veri kaynağı olarak kullanılamaz!..")},
        // An existing folder without the data layout is no office's data folder.
        {QStringLiteral("<bos>"), QStringLiteral("bir veri klasörü değil ('_data' klasörü yok)!..")},
    };
    QDir().mkpath(path(QStringLiteral("bos")));
    for (const auto &c : cases) {
        main_.dataRoot = c.root == QLatin1String("<bos>") ? path(QStringLiteral("bos/")) : c.root;
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(start(), 1) << c.root.toStdString();
        EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr);
        ASSERT_GE(box.count(), 1);
        if (!c.told.isEmpty()) {
            EXPECT_TRUE(box.calls().last().content.endsWith(c.told)) << box.calls().last().content.toStdString();
        }
        EXPECT_NE(mdlQuxorDB::puDataRoot_str(), main_.dataRoot);
        MdlWQ_Quxor::shutdown();
        FrmWQ_SMTP::release();
        ProgramState::reset();
        mdlQuxorDB::puDataRootSet(QString());
    }
}

TEST_F(WorkstationTest, CloseOrderEndsTheProgramWithItsText)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    FrmWQ_Ana *w = MdlWQ_Quxor::mainWindow();
    ASSERT_NE(w, nullptr);
    QTimer::singleShot(0, []() {});
    main_.send(QStringLiteral("KAPAT"), QStringLiteral("Ana makina bakıma alınıyor"));
    QTimer::singleShot(10000, qApp, []() { QApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(w->ended());
    EXPECT_TRUE(shown(box).contains(QStringLiteral("Ana makina bakıma alınıyor")));
    EXPECT_EQ(ProgramState::mainState(), 0);
}

// What a password looks like in the simple encodings someone reading the
// loopback would try: the texts, their scrambled forms, hex and base64.
QList<QByteArray> simpleEncodings(const QString &password)
{
    QList<QByteArray> plain = {password.toUtf8(), qx::encodeWindows1254(password),
                               QByteArray(reinterpret_cast<const char *>(password.utf16()), password.size() * 2)};
    QList<QByteArray> out;
    for (const QByteArray &p : plain) {
        out << p << p.toHex() << p.toHex().toUpper() << p.toBase64();
        out << NetWire::scramble(QString::fromUtf8(p)).toUtf8();
    }
    out << NetWire::scramble(password).toUtf8();
    return out;
}

TEST_F(WorkstationTest, PasswordChangeTravelsEncipheredAndIsTakenOnlyAsTheAnswerToItsRequest)
{
    const QString newPassword = QStringLiteral("YENİPAROLA93");
    main_.link.confirmPasswordChange = false;
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    const QString before = ProgramState::currentPassword();
    main_.send(QStringLiteral("SIFRE_DEGIS"), QStringLiteral("DAYATILAN"));
    spinUntil([]() { return false; }, 200);
    EXPECT_EQ(ProgramState::currentPassword(), before);

    ASSERT_TRUE(FrmWQ_SMTP::instance()->requestPasswordChange(newPassword));
    ASSERT_TRUE(spinUntil([this]() { return main_.count(QStringLiteral("SIFRE_DEGIS")) == 1; }));
    // The main machine opened it with the connection's key ...
    EXPECT_TRUE(spinUntil([&]() { return main_.link.passwordChange() == newPassword; }))
        << main_.records().last().Command.toStdString() << " " << main_.records().last().Info.toStdString();
    // ... and nobody else reads it off the socket, nor in the records after it.
    const int reports = main_.count(QStringLiteral("MODUL"));
    ASSERT_TRUE(FrmWQ_SMTP::instance()->sendModuleReport(QStringLiteral("Genel Muhasebe"), QStringLiteral("Ana")));
    ASSERT_TRUE(spinUntil([&]() { return main_.count(QStringLiteral("MODUL")) == reports + 1; }));
    const QByteArray wire = main_.peer().received();
    QByteArray fields;
    for (const NetDataStruct &r : main_.records())
        fields += r.toFixedText().toUtf8();
    for (const QByteArray &e : simpleEncodings(newPassword)) {
        EXPECT_FALSE(wire.contains(e)) << e.constData();
        EXPECT_FALSE(fields.contains(e)) << e.constData();
    }
    EXPECT_TRUE(main_.records().last().Info.isEmpty()) << main_.records().last().Command.toStdString() << " "
                                                        << main_.records().last().Info.toStdString();

    // Forged answers: in clear, sealed as the workstation seals, another password.
    main_.send(QStringLiteral("SIFRE_DEGIS"), newPassword);
    main_.send(QStringLiteral("SIFRE_DEGIS"), main_.link.sealForWorkstation(QStringLiteral("W:SIFRE_DEGIS"), newPassword));
    main_.send(QStringLiteral("SIFRE_DEGIS"), main_.link.sealForWorkstation(QStringLiteral("A:SIFRE_DEGIS"), QStringLiteral("BAŞKA")));
    spinUntil([]() { return false; }, 200);
    EXPECT_EQ(ProgramState::currentPassword(), before);
    main_.send(QStringLiteral("SIFRE_DEGIS"), main_.link.sealForWorkstation(QStringLiteral("A:SIFRE_DEGIS"), newPassword));
    ASSERT_TRUE(spinUntil([&]() { return ProgramState::currentPassword() == newPassword; }));
    EXPECT_TRUE(shown(box).contains(QStringLiteral("Parola başarı ile değiştirildi.")));
}

// A main machine that cannot prove the office secret, one of an older kind
// that sends no challenge, and a workstation without the secret: each is
// refused with its reason before any user field travels.
TEST_F(WorkstationTest, PeerWithoutTheOfficeSecretIsRefusedAndLearnsNoUserField)
{
    const QString notProven = QStringLiteral("Ana makina ofis anahtarıyla doğrulanamadı; bağlantı reddedildi.");
    const struct {
        const char *what;
        QByteArray mainSecret;
        bool oldKind;
        bool workstationSecret;
        QString told;
    } cases[] = {
        {"taklitçi", QByteArray(64, 'e'), false, true, notProven},
        {"sırsız", QByteArray(), false, true, notProven},
        {"eski tür", testOfficeSecret(), true, true, notProven},
        {"anahtarsız iş istasyonu", testOfficeSecret(), false, false,
         QStringLiteral("Bu bilgisayarda ofis anahtarı tanımlı değil; ana makinaya bağlanılmadı.")},
    };
    for (const auto &c : cases) {
        main_.link.secret = c.mainSecret;
        main_.link.impostor = true;
        main_.greet = !c.oldKind;
        if (!c.workstationSecret)
            QFile::remove(path(QStringLiteral("settings/keys/OfficeSecret.key")));
        main_.peer().clearReceived();
        std::unique_ptr<QTimer> oldGreeting;
        if (c.oldKind) {
            oldGreeting = std::make_unique<QTimer>();
            QObject::connect(oldGreeting.get(), &QTimer::timeout, [this, &oldGreeting]() {
                if (main_.peer().isClientConnected()) {
                    main_.send(QStringLiteral("ILK_BAGLANTI"));
                    oldGreeting->stop();
                }
            });
            oldGreeting->start(10);
        }
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(start(), 1) << c.what;
        EXPECT_EQ(MdlWQ_Quxor::mainWindow(), nullptr) << c.what;
        const QStringList texts = shown(box);
        EXPECT_TRUE(!texts.isEmpty() && texts.first().startsWith(c.told)) << c.what << ": " << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(texts.last(), QStringLiteral("Ana Makina ile iletişim kurulamıyor!")) << c.what;
        for (const NetDataStruct &r : main_.records())
            EXPECT_TRUE(r.UserID.isEmpty()) << c.what << " " << r.Command.toStdString();
        EXPECT_EQ(main_.count(QStringLiteral("CALISMA_ISTEMI")), 0) << c.what;
        EXPECT_FALSE(main_.peer().received().contains(ProgramState::APP_UserId().toLatin1())) << c.what;
        EXPECT_EQ(main_.count(QStringLiteral("DOGRULAMA")), c.workstationSecret && !c.oldKind ? 1 : 0) << c.what;
        MdlWQ_Quxor::shutdown();
        FrmWQ_SMTP::release();
        ProgramState::reset();
        ASSERT_TRUE(writeOfficeSecret(path(QStringLiteral("settings"))));
    }
}

// Every digest of 16, 20 or 32 bytes that a text could hold as hex digits.
std::unordered_set<std::string> hexDigests(const QByteArray &text)
{
    std::unordered_set<std::string> out;
    static const QRegularExpression run(QStringLiteral("[0-9A-Fa-f]{32,}"));
    for (auto it = run.globalMatch(QString::fromLatin1(text)); it.hasNext();) {
        const QByteArray h = it.next().captured(0).toLatin1();
        for (int len : {32, 40, 64})
            for (qsizetype at = 0; at + len <= h.size(); ++at)
                out.insert(QByteArray::fromHex(h.mid(at, len)).toStdString());
    }
    return out;
}

// A four-letter password tried a million ways against all that the users
// document keeps and the link sends: no fast hash of it is there.
TEST_F(WorkstationTest, NoFastHashOfAFourLetterPasswordIsStoredOrSent)
{
    const QString doc = dataRoot() + QStringLiteral("wqkur.wq");
    struct Cleanup {
        QString file;
        ~Cleanup() { QFile::remove(file); }
    } cleanup{doc};
    MDLCreateWqkur::puPathAta(dataRoot());
    MDLCreateWqkur::puModuleMaskAta(31);
    MDLCreateWqkur::puVersionAta(QStringLiteral("01.02"));
    ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(doc), 0);
    MdlNewWQKur::WQKur_User_Add(QStringLiteral("AYŞE"), QStringLiteral("GİZL"), doc);
    login_ = typedLogin(QStringLiteral("ayşe"), QStringLiteral("gizl"));
    answerNextLogin(&login_);
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(MdlWQ_Quxor::Main({}), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(MdlNewWQKur::GET_WQKur_User(0, ProgramState::APP_UserId(), doc), QStringLiteral("AYŞE"));
    const int reports = main_.count(QStringLiteral("MODUL"));
    ASSERT_TRUE(FrmWQ_SMTP::instance()->sendModuleReport(QStringLiteral("Genel Muhasebe"), QStringLiteral("Ana")));
    ASSERT_TRUE(spinUntil([&]() { return main_.count(QStringLiteral("MODUL")) == reports + 1; }));

    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString plain;
    ASSERT_NE(mdlCrypto::puStringDecrypt_lng(QString::fromLatin1(f.readAll()), plain, mdlCrypto::puCommonKey_str(),
                                             QStringLiteral("IMP")),
              0);
    QByteArray seen = plain.toUtf8() + main_.peer().received();
    for (const NetDataStruct &r : main_.records())
        seen += r.toFixedText().toUtf8();
    const std::unordered_set<std::string> digests = hexDigests(seen);
    ASSERT_FALSE(digests.empty());  // the identifiers themselves are there

    // The 32 capitals of Turkish in windows-1254; name and separator as the
    // older identifier joined them.
    QByteArray letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    letters += qx::encodeWindows1254(QStringLiteral("ÇĞİÖŞÜ"));
    ASSERT_EQ(letters.size(), 32);
    const QByteArray prefix = qx::encodeWindows1254(QStringLiteral("AYŞE*QXRUSR*"));
    const EVP_MD *kinds[] = {EVP_md5(), EVP_sha1(), EVP_sha256()};
    QByteArray joined = prefix + "....";
    char *word = joined.data() + prefix.size();
    int tried = 0, found = 0;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    for (char a : letters)
        for (char b : letters)
            for (char c : letters)
                for (char d : letters) {
                    word[0] = a, word[1] = b, word[2] = c, word[3] = d;
                    ++tried;
                    EVP_Digest(joined.constData(), size_t(joined.size()), md, &n, EVP_md5(), nullptr);
                    found += digests.count(std::string(reinterpret_cast<const char *>(md), n)) > 0;
                    for (const EVP_MD *k : kinds) {
                        EVP_Digest(word, 4, md, &n, k, nullptr);
                        found += digests.count(std::string(reinterpret_cast<const char *>(md), n)) > 0;
                    }
                }
    EXPECT_GE(tried, 1000000);
    EXPECT_EQ(found, 0);
}

// A broken or oversized record from the main machine is skipped: it is told
// once, and the program and its link go on.
TEST_F(WorkstationTest, MalformedFramesAreSkippedAndTheProgramStaysUp)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    const int before = box.count();
    main_.peer().send(QByteArray("QXN1zz000001x"));
    main_.peer().send(QByteArray("QXN1") + QByteArray::number(1 << 24, 16).rightJustified(8, '0') + QByteArray(300, 'y'));
    // A whole frame whose text is longer than any record.
    main_.peer().send(NetWire::frame(QByteArray(NetDataStruct::kTotal + 5, 'z')));
    spinUntil([&]() { return box.count() > before; }, 2000);
    spinUntil([]() { return false; }, 300);
    EXPECT_EQ(box.count(), before + 1);
    EXPECT_TRUE(box.calls().last().content.contains(QStringLiteral("bozuk bir kayıt"))) << box.calls().last().content.toStdString();
    EXPECT_EQ(FrmWQ_SMTP::instance()->stage(), FrmWQ_SMTP::Ready);
    EXPECT_FALSE(ProgramState::endingFlag());
    EXPECT_TRUE(ProgramState::linkReady());
    // The records after them still count.
    main_.send(QStringLiteral("KAPAT"), QStringLiteral("Ana makina bakıma alınıyor"));
    ASSERT_TRUE(spinUntil([]() { return ProgramState::endingFlag(); }));
    EXPECT_TRUE(shown(box).contains(QStringLiteral("Ana makina bakıma alınıyor")));
}

TEST_F(WorkstationTest, AfterTheProofOnlySignedRecordsInTheirOrderAreRead)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    // The workstation signed every record after the proof, and in order.
    EXPECT_EQ(main_.link.refusedRecords(), 0);
    for (const NetDataStruct &r : main_.records())
        EXPECT_EQ(r.Modul3.isEmpty(), r.Command == QLatin1String("DOGRULAMA")) << r.Command.toStdString();
    const int before = box.count();
    // A relay that saw the handshake injects records without the key.
    main_.peer().send(MainMachineLink::plainWire({QStringLiteral("KAPAT"), QStringLiteral("Sahte kapanış")}));
    main_.peer().send(MainMachineLink::plainWire({QStringLiteral("RED"), QStringLiteral("Sahte ret")}));
    spinUntil([&]() { return box.count() > before; }, 2000);
    spinUntil([]() { return false; }, 300);
    EXPECT_EQ(box.count(), before + 1) << shown(box).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(box.calls().last().content.contains(QStringLiteral("bozuk bir kayıt"))) << box.calls().last().content.toStdString();
    EXPECT_FALSE(shown(box).contains(QStringLiteral("Sahte kapanış")));
    EXPECT_EQ(FrmWQ_SMTP::instance()->stage(), FrmWQ_SMTP::Ready);
    EXPECT_FALSE(ProgramState::endingFlag());
    // The main machine's own next record still counts.
    main_.send(QStringLiteral("KAPAT"), QStringLiteral("Ana makina bakıma alınıyor"));
    ASSERT_TRUE(spinUntil([]() { return ProgramState::endingFlag(); }));
    EXPECT_TRUE(shown(box).contains(QStringLiteral("Ana makina bakıma alınıyor")));
}

TEST_F(WorkstationTest, BeforeTheProofARefusalIsToldInOurOwnWords)
{
    main_.greet = false;
    QTimer early;
    QObject::connect(&early, &QTimer::timeout, [this, &early]() {
        if (main_.peer().isClientConnected()) {
            main_.send(QStringLiteral("ILK_BAGLANTI"), main_.link.greeting().info);
            main_.send(QStringLiteral("RED"), QStringLiteral("Sahte ret: şu adrese bağlanın"));
            early.stop();
        }
    });
    early.start(10);
    MdlWQForm::ScriptedMsgBox box;
    EXPECT_EQ(start(), 1);
    const QStringList texts = shown(box);
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("Sahte"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(!texts.isEmpty() && texts.first().startsWith(QStringLiteral("Ana makina ofis anahtarıyla doğrulanamadı")))
        << texts.join(QLatin1Char('|')).toStdString();
}

class WorkstationModuleTest : public WorkstationTest
{
protected:
    void SetUp() override
    {
        WorkstationTest::SetUp();
        QDir().mkpath(ModuleLauncher::pluginFolder());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_TEST_MODULE_DIR "/quxor_test_muhasebe.so"),
                                ModuleLauncher::pluginFile(3)));
        qputenv("QUXOR_TEST_MODULE_LOG", path(QStringLiteral("module.log")).toLocal8Bit());
        // The office's users document: the user may use every module.
        MDLCreateWqkur::puPathAta(dataRoot());
        MDLCreateWqkur::puModuleMaskAta(31);
        ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(usersDocument_), 0);
        MdlNewWQKur::WQKur_User_Add(QStringLiteral("AYŞE"), QStringLiteral("GİZLİ"), usersDocument_);
    }
    void TearDown() override
    {
        QFile::remove(usersDocument_);
        WorkstationTest::TearDown();
    }
    const QString usersDocument_ = dataRoot() + QStringLiteral("wqkur.wq");
};

TEST_F(WorkstationModuleTest, ModuleRunIsReportedAndTheLinkComesBack)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    FrmWQ_Ana *w = MdlWQ_Quxor::mainWindow();
    qputenv("QUXOR_TEST_MODULE_CODES", "1");
    const int before = main_.count(QStringLiteral("MODUL"));
    w->menuClick(QStringLiteral("Muhasebe"));
    ASSERT_TRUE(spinUntil([&]() { return main_.count(QStringLiteral("MODUL")) == before + 1; }));
    const NetDataStruct last = main_.records().last();
    EXPECT_EQ(last.Command, QStringLiteral("MODUL"));
    EXPECT_EQ(last.Modul2, QStringLiteral("QUXOR 1.0"));
    EXPECT_EQ(last.UserID, ProgramState::APP_UserId());
    auto *sock = qobject_cast<quxor::IstemciSocket *>(FrmWQ_SMTP::instance()->socketObject());
    ASSERT_NE(sock, nullptr);
    EXPECT_EQ(sock->sink(), static_cast<SockSink *>(&FrmWQ_SMTP::instance()->SMTP()));
    EXPECT_TRUE(sock->IsOnline());
}

TEST_F(WorkstationModuleTest, ModuleWindowsReportEachActivationAndALostLinkEndsTheModuleWithZero)
{
    MdlWQForm::ScriptedMsgBox box;
    ASSERT_EQ(start(), 0) << shown(box).join(QLatin1Char('|')).toStdString();
    FrmWQ_Ana *w = MdlWQ_Quxor::mainWindow();
    qputenv("QUXOR_TEST_MODULE_MODE", "socket");
    qputenv("QUXOR_TEST_MODULE_CODES", "1");
    auto moduleReports = [this]() {
        int n = 0;
        for (const NetDataStruct &r : main_.records())
            n += r.Command == QLatin1String("MODUL") && r.Modul2 == QStringLiteral("Test Modülü Ana Pencere");
        return n;
    };
    // The link breaks once the module window was activated twice.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&]() {
        if (moduleReports() >= 2) {
            watch.stop();
            main_.closeClient();
        }
    });
    watch.start();
    w->menuClick(QStringLiteral("Muhasebe"));
    EXPECT_EQ(moduleReports(), 2);
    // The module ended with 0 and with it the program.
    EXPECT_EQ(ProgramState::mainState(), 0);
    EXPECT_TRUE(ProgramState::endingFlag());
    EXPECT_TRUE(w->closeTimerActive() || w->ended());
}

}  // namespace
