// The e-SMM client against the fake integrator on 127.0.0.1: the upload
// with its required-value check and the row it marks, the status table,
// the cancellation, the PDF download into the folder, refusals as the
// task-dialog document, a late or unreadable answer, the api key kept out
// of the log, and an empty key leaving every operation inert.
#include "oto/core/clsSmmWebApi.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/formats/FormatsSettings.h"
#include "common/formats/clsWebApi.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/formats/XmlNode.h"
#include "common/formats/mdlChlString.h"
#include "common/formats/mdlWebApi.h"
#include "common/helpers/mdlLog.h"
#include "testing/PrintQt.h"
#include "testing/fakes/FakeEsmmService.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace {

using quxor::testing::FakeEsmmService;

// These are the uuids SetUp stores on receipts 1 and 2. The upload test compares the sent uuid
// with the same text written out as a literal, so a change here has to be made there as well.
const QString kGuid = QStringLiteral("5f1c2a9e-0b7d-4c1e-9a11-3e0f5d6c7b80");
const QString kOther = QStringLiteral("0a0a0a0a-1111-2222-3333-444444444444");

// A script with the given fields changed.
template <class F>
FakeEsmmService::Script script(F change)
{
    // Each script starts from a default-built Script, so fields set for an earlier case of a loop
    // do not carry over into the next one.
    FakeEsmmService::Script s;
    change(s);
    return s;
}

// One expMessage signal as the lambda in connect() received it. The tests check how many entries
// there are as well as their text, so an extra message fails them just as a missing one does.
struct Said {
    int result;
    QString title, message;
};

// Every test starts with an office row, client A, two unsent receipts, a running fake service and
// a connected client. Most calls name receipt 1 by kGuid; receipt 2 is there to show that an
// operation leaves other receipts alone.
class OtoEsmm : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so without
        // this check the lines below would run on a fixture that was not set up.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The order matters: the address is taken from the started service and stored in the
        // setting before connect(), at the end of SetUp, creates the client that is to use it.
        ASSERT_TRUE(fake_.start());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.baseAddress());
        // The log test lists this same folder after the flush and expects exactly one file in it.
        mdlLog::setLogFolder(path(QStringLiteral("log")));
        mdlLog::setLogEnabledOverride(1);
        // The office row is added only when the database does not have one yet. The UPDATE below
        // runs in both cases, so the supplier's title and tax number are known values either way.
        if (count(QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE [Mükellef Kodu] = '( MALİ MÜŞAVİR )'")) == 0)
            client(QStringLiteral("( MALİ MÜŞAVİR )"), QStringLiteral("Mali Müşavir Ofisi"));
        run(QStringLiteral("UPDATE Mukellef SET [Soyadı (Ünvanı)] = 'Yıldız Müşavirlik', [Vergi Sicil No] = '1234567890' "
                           "WHERE [Mükellef Kodu] = '( MALİ MÜŞAVİR )'"));
        client(QStringLiteral("A"), QStringLiteral("Alfa Ltd"));
        run(QStringLiteral("UPDATE Mukellef SET [Vergi Dairesi] = 'KADIKÖY', [Vergi Sicil No] = '9876543210' WHERE [Mükellef Kodu] = 'A'"));
        // Both receipts belong to client A and start in state 0, which row() shows as "A-1|0" and
        // "A-2|0".
        receipt(1, kGuid, 0);
        receipt(2, kOther, 0);
        connect();
    }
    void TearDown() override
    {
        // The client was given year() in puInit, so it is released before the base TearDown runs.
        api_.reset();
        mdlLog::setLogEnabledOverride(-1);
        // The time-out cap lives outside the fixture and one test lowers it to 400 ms. Putting it
        // back here, not at the end of that test, also covers a test that an ASSERT ended early.
        mdlWebApi::setTimeoutCapMs(0);
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        OtoDbTest::TearDown();
    }
    // Stores a receipt of 1000 gross with 20 percent VAT and 20 percent withholding, 200 each. The
    // document number is built from the id, so id 1 gives "A-1", and the guid goes into the column
    // by which the client's calls find the row.
    void receipt(qint32 id, const QString &guid, int state)
    {
        run(QStringLiteral("INSERT INTO Musavir_Gelir_Hareket ( RowId, [Mükellef Kodu], Tarih, [Evrak No], fld_02_belgeSeriNoæ, "
                           "[Brüt Tutar], [Kdv Oran], [Kdv Tutar], [Stopaj Oran], [Stopaj Tutar], fld_00_esmmIdæ, fld_00_stateæ ) "
                           "VALUES ( ?, 'A', ?, ?, 'A', 1000, 20, 200, 20, 200, ?, ? )"),
            {id, QDate(2024, 3, 15), QStringLiteral("A-%1").arg(id), guid, state});
    }
    // The default key has blanks on both sides, so each test that uses it also depends on the key
    // being trimmed. A second call replaces the client made in SetUp.
    void connect(const QString &key = QStringLiteral("  gizli-anahtar-42 "))
    {
        // Messages of a client made earlier are dropped, so a test that connects again counts from
        // zero.
        said_.clear();
        api_ = std::make_unique<clsSmmWebApi>();
        // The signal is connected before puInit because puInit itself reports an empty key through
        // it; connected afterwards, that message would be lost. The QObject:: prefix is needed
        // since the fixture's own connect() hides the other one.
        QObject::connect(api_.get(), &clsSmmWebApi::expMessage,
                         [this](int r, const QString &t, const QString &m) { said_.append({r, t, m}); });
        api_->puInit(year(), key, QStringLiteral("NES"));
    }
    // Gives document number and state joined by a bar, so one comparison shows both whether a
    // number was written and whether the state moved.
    QString row(qint32 id)
    {
        return rows(QStringLiteral("SELECT [Evrak No], fld_00_stateæ FROM Musavir_Gelir_Hareket WHERE RowId = ?"), {id});
    }
    FakeEsmmService fake_;
    std::unique_ptr<clsSmmWebApi> api_;
    QList<Said> said_;
};

TEST_P(OtoEsmm, AnUploadSendsTheReceiptAndMarksItsRowSentWithTheReturnedNumber)
{
    // The number in the answer differs from the stored "A-1", so the row shows that the service's
    // number replaced it while the state went from 0 to 1.
    fake_.setScript(script([](FakeEsmmService::Script &s) { s.documentNumber = QStringLiteral("SMM2024000000017"); }));
    ASSERT_EQ(api_->puUpload_bln(kGuid), 1L);
    EXPECT_EQ(row(1), QStringLiteral("SMM2024000000017|1"));
    EXPECT_EQ(row(2), QStringLiteral("A-2|0")) << "the other receipt untouched";
    EXPECT_TRUE(said_.isEmpty()) << "a success without a message says nothing";

    ASSERT_EQ(fake_.requests().size(), 1);
    const FakeEsmmService::Request q = fake_.requests().first();
    EXPECT_EQ(q.command, QStringLiteral("esmm.upload"));
    EXPECT_EQ(q.apiKey, QStringLiteral("gizli-anahtar-42")) << "trimmed";
    EXPECT_EQ(q.contractor, QStringLiteral("NES"));
    // The sent body is parsed again and read by path, which leaves the order of its elements open.
    // The stored 1000 and 200 must appear as "1000.00" and "200.00", the date as year-month-day,
    // and the supplier's number must be the one SetUp gave the office row.
    clsWebApi sent;
    ASSERT_EQ(sent.puLoad_lng(QString::fromUtf8(q.body)), clsWebApi::FormatXml);
    const struct {
        const char *path, *value;
    } values[] = {{"parameters|receipt|uuid", "5f1c2a9e-0b7d-4c1e-9a11-3e0f5d6c7b80"},
                  {"parameters|receipt|issueDate", "2024-03-15"},
                  {"parameters|receipt|grossAmount", "1000.00"},
                  {"parameters|receipt|withholdingAmount", "200.00"},
                  {"parameters|customer|title", "Alfa Ltd"},
                  {"parameters|customer|taxOffice", "KADIKÖY"},
                  {"parameters|supplier|vkn", "1234567890"}};
    for (const auto &v : values)
        EXPECT_EQ(sent.puGetValue_var(QString::fromUtf8(v.path)).toString(), QString::fromUtf8(v.value)) << v.path;
    EXPECT_FALSE(QString::fromUtf8(q.body).contains(QStringLiteral("customer|name")) ||
                 sent.puGetValue_var(QStringLiteral("parameters|customer|name")).isValid())
        << "an empty value is not sent";
}

TEST_P(OtoEsmm, MissingRequiredValuesAreListedByCaptionAndNothingIsSent)
{
    // One value is removed from the client and one from the receipt, so the single message has to
    // collect gaps from both records, the receipt's caption first.
    run(QStringLiteral("UPDATE Mukellef SET [Vergi Dairesi] = NULL WHERE [Mükellef Kodu] = 'A'"));
    run(QStringLiteral("UPDATE Musavir_Gelir_Hareket SET [Brüt Tutar] = NULL WHERE RowId = 1"));
    EXPECT_EQ(api_->puUpload_bln(kGuid), 0L);
    ASSERT_EQ(said_.size(), 1);
    // A message from the client's own check carries result 1 and plain text. A refusal or a failed
    // call carries 0 and an XML document instead.
    EXPECT_EQ(said_[0].result, 1);
    EXPECT_EQ(said_[0].title, QStringLiteral("Bilgi gönder (upload)"));
    EXPECT_EQ(said_[0].message, QStringLiteral("'Brüt Tutar', 'Mükellef Vergi Dairesi' (bilgisi/bilgileri) bulunamadı!.."));
    EXPECT_TRUE(fake_.requests().isEmpty());
    EXPECT_EQ(row(1), QStringLiteral("A-1|0"));
}

TEST_P(OtoEsmm, ARequiredValueWithoutACaptionIsListedAsTwoQuotes)
{
    // The caption is cut out of the stored definition by an exact text match. If the definition is
    // ever written differently, nothing is replaced, the caption stays and the message comparison
    // below fails.
    QString xml = MdlQuxorGenel::APP_parameter(QStringLiteral("otoProcess"), QStringLiteral("eSmmWeb"));
    xml.replace(QStringLiteral("<brutTutar caption=\"Brüt Tutar\" required=\"1\">"), QStringLiteral("<brutTutar required=\"1\">"));
    // The client was already initialised in SetUp, so this test also relies on the upload reading
    // the definition when it is called and not keeping a copy from puInit.
    run(common(), QString::fromUtf8("UPDATE tbl_wq_parametersæ SET fld_00_valueæ = ? WHERE fld_00_sectionæ = 'otoProcess' AND fld_00_keyæ = 'eSmmWeb'"),
        {xml});
    run(QStringLiteral("UPDATE Musavir_Gelir_Hareket SET [Brüt Tutar] = NULL WHERE RowId = 1"));
    EXPECT_EQ(api_->puUpload_bln(kGuid), 0L);
    ASSERT_EQ(said_.size(), 1);
    EXPECT_EQ(said_[0].message, QStringLiteral("'' (bilgisi/bilgileri) bulunamadı!.."));
}

TEST_P(OtoEsmm, AReplyNamingAnotherReceiptChangesNoRow)
{
    // The answer names kOther, which is a real receipt here. Neither the row that was asked for
    // nor the row that was named may change, and the message has to contain the foreign uuid.
    fake_.setScript(script([](FakeEsmmService::Script &s) { s.foreignUuid = kOther; }));
    EXPECT_EQ(api_->puUpload_bln(kGuid), 0L);
    EXPECT_EQ(row(1), QStringLiteral("A-1|0"));
    EXPECT_EQ(row(2), QStringLiteral("A-2|0"));
    ASSERT_EQ(said_.size(), 1);
    EXPECT_TRUE(said_[0].message.contains(kOther)) << said_[0].message.toStdString();
}

TEST_P(OtoEsmm, TheStatusTableMapsTheServicesTextAndAnUnknownTextKeepsTheState)
{
    // Starting from 1 makes the first case, which expects 2, a visible change.
    run(QStringLiteral("UPDATE Musavir_Gelir_Hareket SET fld_00_stateæ = 1 WHERE RowId = 1"));
    // The cases run in order on the same row, so each starts from the state the one before left: 1
    // becomes 2, 0, 1 and 2 again, and the last two texts must leave that 2 alone. The lower-case
    // "onaylandi" counts as unknown, so the comparison respects case. Moving a line changes what
    // the later ones prove.
    const struct {
        const char *incoming;
        long result;
        const char *state;
    } cases[] = {{"ONAYLANDI", 1, "2"}, {"HATALI", 1, "0"}, {"GONDERILDI", 1, "1"}, {"ONAYLANDI", 1, "2"},
                 {"BEKLEMEDE", 0, "2"}, {"onaylandi", 0, "2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.incoming);
        said_.clear();
        fake_.setScript(script([&c](FakeEsmmService::Script &s) { s.documentStatus = QString::fromUtf8(c.incoming); }));
        EXPECT_EQ(api_->puGetStatus_bln(kGuid), c.result);
        EXPECT_EQ(value(QStringLiteral("SELECT fld_00_stateæ FROM Musavir_Gelir_Hareket WHERE RowId = 1")).toString(),
                  QString::fromUtf8(c.state));
        // An unknown text must be repeated in the message, so the user can see what the portal
        // sent.
        if (c.result == 0) {
            ASSERT_EQ(said_.size(), 1);
            EXPECT_EQ(said_[0].message, QStringLiteral("Portaldan bilinmeyen durum geldi: ") + QString::fromUtf8(c.incoming));
        }
    }
    EXPECT_EQ(row(2), QStringLiteral("A-2|0"));
}

TEST_P(OtoEsmm, AStatusRequestCarriesExactlyTheFixedPathsAndTheGuid)
{
    ASSERT_EQ(api_->puGetStatus_bln(kGuid), 1L);
    ASSERT_EQ(fake_.requests().size(), 1);
    qx::formats::XmlNode doc;
    ASSERT_TRUE(doc.loadXml(QString::fromUtf8(fake_.requests().first().body)));
    QStringList paths;
    // Flattens the request to one text per value: a childless element gives "tag=content", and an
    // element with children gives "tag|child=content" for each of them.
    for (int i = 0; i < doc.childCount(); ++i) {
        const qx::formats::XmlNode c = doc.child(i);
        if (c.childCount() == 0)
            paths << c.tag() + u'=' + c.content();
        for (int j = 0; j < c.childCount(); ++j)
            paths << c.tag() + u'|' + c.child(j).tag() + u'=' + c.child(j).content();
    }
    // The whole list is compared in order, so an added, missing or moved element fails the test,
    // not just a wrong value.
    EXPECT_EQ(paths, (QStringList{QStringLiteral("version=1"), QStringLiteral("program=quxor"), QStringLiteral("command=esmm.getStatus"),
                                  QStringLiteral("parameters|fld_str_contractoræ=NES"),
                                  QStringLiteral("parameters|fld_str_apiKeyæ=gizli-anahtar-42"),
                                  QStringLiteral("parameters|fld_str_guidæ=") + kGuid}));
}

TEST_P(OtoEsmm, ACancellationSetsStateThreeAndASuccessMessageIsShownUnderItsTitle)
{
    // The receipt starts as approved, state 2, and the cancellation moves it to 3 while its
    // document number stays "A-1".
    run(QStringLiteral("UPDATE Musavir_Gelir_Hareket SET fld_00_stateæ = 2 WHERE RowId = 1"));
    fake_.setScript(script([](FakeEsmmService::Script &s) { s.message = QStringLiteral("Makbuz iptal edildi."); }));
    ASSERT_EQ(api_->puCancel_bln(kGuid), 1L);
    EXPECT_EQ(row(1), QStringLiteral("A-1|3"));
    ASSERT_EQ(said_.size(), 1);
    EXPECT_EQ(said_[0].result, 1);
    EXPECT_EQ(said_[0].title, QStringLiteral("İptal et"));
    // Only the end of the text is fixed, which leaves room for words in front of the service's own
    // message.
    EXPECT_TRUE(said_[0].message.endsWith(QStringLiteral("Makbuz iptal edildi."))) << said_[0].message.toStdString();
}

TEST_P(OtoEsmm, TheDownloadWritesThePdfIntoTheFolderAndReturnsItsPath)
{
    // The test makes neither "pdf" nor "yeni" itself, so the download has to work with a folder
    // that has not been prepared for it.
    const QString folder = path(QStringLiteral("pdf/yeni"));
    const QString written = api_->puDownloadPdf_str(kGuid, QStringLiteral("SMM2024000000017"), folder);
    // The returned path is absolute and cleaned, and the file name is the document number with
    // ".pdf" added.
    EXPECT_EQ(written, QDir::cleanPath(QDir(folder).absolutePath()) + QStringLiteral("/SMM2024000000017.pdf"));
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), FakeEsmmService::samplePdf());
    EXPECT_EQ(fake_.requests().first().command, QStringLiteral("esmm.download"));
}

TEST_P(OtoEsmm, ADocumentNumberThatIsNoPlainFileNameWritesNothing)
{
    const QString folder = path(QStringLiteral("pdf"));
    // The numbers cover parent steps, both kinds of slash, an empty text and a blank inside. Each
    // must give one message and an empty path.
    for (const char *number : {"../SMM1", "..", "a/b", "a\\b", "", "SMM 1"}) {
        SCOPED_TRACE(number);
        said_.clear();
        EXPECT_EQ(api_->puDownloadPdf_str(kGuid, QString::fromUtf8(number), folder), QString());
        ASSERT_EQ(said_.size(), 1);
        EXPECT_EQ(said_[0].message, QStringLiteral("Belge numarası geçersiz; PDF kaydedilmedi."));
    }
    // Checked after the loop, so it holds for all six numbers: the document number is judged
    // before any request goes out.
    EXPECT_TRUE(fake_.requests().isEmpty());
    // Joined to the "pdf" folder, "../SMM1" would name SMM1.pdf one level up, which is the file
    // looked for here.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("SMM1.pdf"))));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_P(OtoEsmm, ARefusalGivesTheTaskDialogDocumentWithTheRepliesDetailsAndChangesNothing)
{
    fake_.setScript(script([](FakeEsmmService::Script &s) { s.refuse = true; }));
    EXPECT_EQ(api_->puUpload_bln(kGuid), 0L);
    EXPECT_EQ(row(1), QStringLiteral("A-1|0"));
    ASSERT_EQ(said_.size(), 1);
    // Result 0 tells the receiver that the message is an XML document to be parsed, not a text to
    // show as it is.
    EXPECT_EQ(said_[0].result, 0);
    qx::formats::XmlNode doc;
    ASSERT_TRUE(doc.loadXml(said_[0].message)) << said_[0].message.toStdString();
    EXPECT_EQ(doc.tag(), QStringLiteral("messages"));
    const qx::formats::XmlNode m = doc.childByTag(QStringLiteral("message"));
    EXPECT_EQ(m.attr(QStringLiteral("name")), QStringLiteral("001"));
    EXPECT_EQ(m.childContent(QStringLiteral("WindowTitle")), QStringLiteral("Bilgi gönder (upload)"));
    // The two parts of the refusal are joined by a carriage return and line feed. The details
    // further down end every line that way, the last one included.
    EXPECT_EQ(m.childContent(QStringLiteral("Content")), QStringLiteral("Belge reddedildi\r\nAlıcı bilgileri hatalı"));
    EXPECT_EQ(m.childByTag(QStringLiteral("MainInstruction")).attr(QStringLiteral("Image")), QStringLiteral("*Warning"));
    EXPECT_EQ(m.childByPath(QStringLiteral("Buttons|Button")).attr(QStringLiteral("ID")), QStringLiteral("1"));
    EXPECT_EQ(m.childContent(QStringLiteral("ExpandedInformation")),
              QStringLiteral("errorcode : E102\r\nfield : customer|taxOffice\r\n"));
}

TEST_P(OtoEsmm, ALateOrUnreadableAnswerIsToldAndTheRowStays)
{
    // The cap of 400 ms lies well below the 1500 ms the fake waits in the first case, so the call
    // gives up long before the answer comes and the test stays short.
    mdlWebApi::setTimeoutCapMs(400);
    // The last member is only a part of the expected text, since the rest of the message may
    // differ between the two failures.
    const struct {
        const char *name;
        FakeEsmmService::Script script;
        const char *contains;
    } cases[] = {
        {"after the time-out", script([](FakeEsmmService::Script &s) { s.delayMs = 1500; }), "Web servis çağrısı başarısız"},
        {"neither XML nor JSON", script([](FakeEsmmService::Script &s) { s.notADocument = true; }), "anlaşılmayan bir yanıt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        said_.clear();
        fake_.setScript(c.script);
        EXPECT_EQ(api_->puUpload_bln(kGuid), 0L);
        EXPECT_EQ(row(1), QStringLiteral("A-1|0"));
        ASSERT_EQ(said_.size(), 1);
        EXPECT_EQ(said_[0].result, 0);
        qx::formats::XmlNode doc;
        ASSERT_TRUE(doc.loadXml(said_[0].message));
        EXPECT_TRUE(doc.childContent(QStringLiteral("message|Content")).contains(QString::fromUtf8(c.contains)))
            << doc.childContent(QStringLiteral("message|Content")).toStdString();
    }
}

TEST_P(OtoEsmm, AJsonEnvelopeIsReadLikeXml)
{
    // Only the form of the answer changes. The row must end up just as after an XML answer, with
    // the new number and state 1.
    fake_.setScript(script([](FakeEsmmService::Script &s) { s.documentNumber = QStringLiteral("SMM9"); s.json = true; }));
    ASSERT_EQ(api_->puUpload_bln(kGuid), 1L);
    EXPECT_EQ(row(1), QStringLiteral("SMM9|1"));
}

TEST_P(OtoEsmm, TheLogHoldsTheExchangeButNeverTheApiKey)
{
    ASSERT_EQ(api_->puUpload_bln(kGuid), 1L);
    ASSERT_EQ(api_->puGetStatus_bln(kGuid), 1L);
    // The pending text has to be taken before puLogFlush, which empties it. Two operations must
    // leave an outgoing and an incoming entry each.
    const QString pending = mdlLog::pendingText();
    for (const char *title : {"upLoad_outGoing", "upLoad_inComing", "getStatus_outGoing", "getStatus_inComing"})
        EXPECT_TRUE(pending.contains(QString::fromUtf8(title))) << title;
    // The stars show that the key's place was masked; without this check, a log that left the
    // field out would pass too.
    EXPECT_TRUE(pending.contains(QStringLiteral("***")));
    EXPECT_FALSE(pending.contains(QStringLiteral("gizli-anahtar-42")));
    // The key is looked for in three places: the pending entries, the last logged request and,
    // after the flush, the file on disk.
    EXPECT_FALSE(api_->lastLoggedRequest().contains(QStringLiteral("gizli-anahtar-42")));
    api_->puLogFlush();
    EXPECT_EQ(mdlLog::pendingEntries(), 0);
    const QStringList files = QDir(path(QStringLiteral("log"))).entryList(QDir::Files);
    // Both operations end up in a single file, so reading the first one covers the whole exchange.
    ASSERT_EQ(files.size(), 1);
    QFile f(QDir(path(QStringLiteral("log"))).filePath(files.first()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("gizli-anahtar-42")));
}

TEST_P(OtoEsmm, AKeyInTheFieldCiphersFormIsSentDeciphered)
{
    // The key goes through puFieldCrypto_str before it reaches puInit, yet the fake must receive
    // the plain text. The default key of the other tests is plain, so both forms have to be
    // accepted.
    connect(mdlChlString::puFieldCrypto_str(QStringLiteral("gizli-anahtar-42"), QString(), QStringLiteral("E")));
    ASSERT_TRUE(api_->ready());
    ASSERT_EQ(api_->puGetStatus_bln(kGuid), 1L);
    EXPECT_EQ(fake_.requests().first().apiKey, QStringLiteral("gizli-anahtar-42"));
}

TEST_P(OtoEsmm, AnEmptyApiKeySaysSoOnceAndEveryOperationIsInert)
{
    // A key of blanks only is trimmed to nothing, so it counts as empty. The one message comes
    // from puInit, before any operation is called.
    connect(QStringLiteral("   "));
    ASSERT_EQ(said_.size(), 1);
    EXPECT_EQ(said_[0].result, 1);
    EXPECT_EQ(said_[0].title, QStringLiteral("Portal İşlemleri"));
    EXPECT_EQ(said_[0].message, QStringLiteral("Api Key boş bırakılamaz!."));
    EXPECT_FALSE(api_->ready());
    // Each operation returns its failure value, 0 or an empty text, without a message of its own.
    // That is why the count of one is checked again at the end.
    EXPECT_EQ(api_->puUpload_bln(kGuid), 0L);
    EXPECT_EQ(api_->puGetStatus_bln(kGuid), 0L);
    EXPECT_EQ(api_->puCancel_bln(kGuid), 0L);
    EXPECT_EQ(api_->puDownloadPdf_str(kGuid, QStringLiteral("SMM1"), path(QStringLiteral("pdf"))), QString());
    api_->puLogFlush();
    EXPECT_EQ(said_.size(), 1) << "no further message";
    EXPECT_TRUE(fake_.requests().isEmpty());
    EXPECT_EQ(row(1), QStringLiteral("A-1|0"));
}

// googletest runs TEST_P bodies only for a fixture that has been instantiated with parameters; the
// fixture is named here.
QUXOR_ENGINE_SUITE(OtoEsmm);

}  // namespace
