// The upload of e-ledger documents against the fake service on 127.0.0.1,
// on both engines: the ids and upload times written back on headers and
// lines, an accepted delete carried out, a refused one keeping the rows.

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "isl/ortak/core/DftrBynAltTur.h"
#include "isl/ortak/core/DftrBynGirisKural.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "testing/fakes/FakeDefterBeyanService.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDate>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <functional>
#include <memory>

namespace dftrbyn_upload {

using quxor::testing::FakeDefterBeyanService;
using quxor::testing::FakeReply;

QString u8(const char *s) { return QString::fromUtf8(s); }
// Dates are bound as day numbers, which is why a test can compare them in SQL and add 1 to move a
// date on by one day.
double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

// The download and code list fixtures further down build on this one and share its fake, its
// client setup and its row helpers.
class EUpload : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }
    // The firm values that SetUp installs belong to the module and not to the fixture object, so
    // they would outlive a test if they were not taken away here.
    void resetModuleState() override { MdlQuxorGenel::setFirmValues(nullptr); }
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(fake.start());
        // Redirecting the real base is enough, as the tests' key and secret lead to real mode. The
        // routes set later for single tests start with /real for the same reason.
        run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = 'urlBaseReal'"), {fake.baseReal()});
        for (const auto &[key, path] : FakeDefterBeyanService::paths())
            run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = ?"), {path, key});
        // One active business ledger of 2024 lets the chain reach the ledger's token in these
        // tests.
        fake.setDefterler({{"d-2024", "is", "2024-01-01", true, false}});
        auto f = std::make_shared<MdlQuxorGenel::FirmValues>();
        f->setValue(u8("Kdv Dönem"), 1);
        MdlQuxorGenel::setFirmValues(f);
    }

    // An expense document dated 10 February with its lines (description, amount).
    void expense(qint64 ref, const QList<QPair<const char *, double>> &lines)
    {
        // The document's number is its reference as text, and the id and the upload date are left
        // out, so the row counts as one that has never been sent.
        run(u8("INSERT INTO tbl_isl_giderMacæ ( fld_00_refæ, fld_02_belgeTarihiæ, fld_02_kayitTarihiæ, fld_02_giderBelgeTuruKoduæ, "
               "fld_02_belgeSeriNoæ, fld_02_belgeSiraNoæ, fld_02_tcknVknæ, fld_02_adæ, fld_02_belgeTutariæ, fld_02_deletedæ ) "
               "VALUES ( ?, ?, ?, '1', 'A', ?, '1234567890', 'Örnek Ltd. Şti.', 1200, False )"),
            {ref, day(2024, 2, 10), day(2024, 2, 10), QString::number(ref)});
        // Line references are the document's times ten plus a running number: document 7 gets 71,
        // 72 and 73. Up to ten lines fit; an eleventh would be 81, the first line of document 8.
        // The tax is a fifth of the amount, so 500 gives 100.
        qint64 line = ref * 10;
        for (const auto &[text, amount] : lines)
            run(u8("INSERT INTO tbl_isl_giderDacæ ( fld_00_refæ, fld_01_refæ, fld_02_alisTuruKoduæ, fld_02_giderKayitTuruKoduæ, "
                   "fld_02_tutaræ, fld_02_kdvOraniæ, fld_02_kdvæ, fld_02_kdvsizIslemæ, fld_02_aciklamaæ, fld_02_deletedæ ) "
                   "VALUES ( ?, ?, '1', '3', ?, 20, ?, False, ?, False )"),
                {++line, ref, amount, amount / 5, u8(text)});
    }
    // "ref|id;…" of the rows of a table.
    QString ids(const char *table)
    {
        // A missing id is read as empty text, so an unsent line shows as "71|" and can be compared
        // like the others.
        return rows(u8("SELECT fld_00_refæ, COALESCE(fld_02_idæ, '') FROM ") + u8(table) + u8(" ORDER BY fld_00_refæ"));
    }
    void client(clsDftrByn &c)
    {
        // Module type 2 must be set along with the login data, since the ledger is chosen by it.
        c.setModulTip(2);
        // Accountant and taxpayer are the same number here, so the token chain goes without a user
        // change.
        c.puInit(QStringLiteral("KEY"), QStringLiteral("SECRET"), QStringLiteral("1234567890"), QStringLiteral("1234567890"));
    }
    // Collects the bodies of requests whose path contains the given part, in order. Refused
    // attempts are in it too, so its size counts tries and not successes.
    QStringList sent(const QByteArray &pathPart) const
    {
        QStringList out;
        for (const quxor::testing::FakeRequest &r : fake.http.requests())
            if (r.path.contains(pathPart))
                out.append(QString::fromUtf8(r.body));
        return out;
    }
    // The body of the last request to a path.
    QString sent_(const QByteArray &pathPart) const { return sent(pathPart).value(sent(pathPart).size() - 1); }
    FakeDefterBeyanService fake;
};

TEST_P(EUpload, CreateUpdateAndDeleteWriteBackIdsAndDatesOnHeadersAndLines)
{
    // Two identical lines must get two service ids.
    expense(7, {{"Kırtasiye", 500}, {"Kırtasiye", 500}, {"Toner", 250}});
    {
        clsDftrByn c;
        client(c);
        QStringList steps;
        int total = -1;
        // The handlers receive the number of documents, then a count and a percentage for each one
        // done, then the end. One document gives a total of 1 and the steps "%100" and "end".
        c.setCountHandlers([&](int n) { total = n; }, [&](int, const QString &t) { steps.append(t); }, [&] { steps.append("end"); });
        // The first argument chooses expenses, the second the action (1 create, 2 update, 3
        // delete), and the third lists local references separated by commas.
        c.puUpload(0, 1, QStringLiteral("7"));
        EXPECT_EQ(c.errorList(), QStringList());
        EXPECT_EQ(total, 1);
        EXPECT_EQ(steps, QStringList({"%100", "end"}));
    }
    ASSERT_EQ(sent("/gider/create").size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sent("/gider/create").first().toUtf8()).object();
    ASSERT_EQ(body.value("giderBelge").toArray().size(), 1);
    // The three lines travel inside their document in a single request.
    EXPECT_EQ(body.value("giderBelge").toArray().at(0).toObject().value("giderBelgeDetay").toArray().size(), 3);
    // After the create, the document is fetched back once by its new id B1. That reply is where
    // the ids of the lines come from.
    EXPECT_EQ(sent("/gider/findById/B1").size(), 1);
    EXPECT_EQ(ids("tbl_isl_giderMacæ"), QStringLiteral("7|B1"));
    EXPECT_EQ(ids("tbl_isl_giderDacæ"), QStringLiteral("71|S2;72|S3;73|S4"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_00_uploadDateæ IS NULL")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_uploadDateæ IS NULL")), 0);

    // Changed locally; the service then returns only the first line: the
    // others keep their ids and their old upload dates.
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_belgeSiraNoæ = '99', fld_00_uploadDateæ = ?, fld_00_updateDateæ = ?"),
        {day(2024, 2, 11), day(2024, 2, 12)});
    // The lines get an old upload date as well, so that a line refreshed by the update can be told
    // from one left alone.
    run(u8("UPDATE tbl_isl_giderDacæ SET fld_00_uploadDateæ = ?"), {day(2024, 2, 11)});
    // Replaces the reply to the next fetch alone. Despite the method's name it is an accepted
    // reply here, but one that lists S2 and leaves out S3 and S4.
    fake.failNext("/gider/findById",
                  FakeReply::json(R"({"status":200,"resultContainer":{"id":"B1","kayitlar":[
                      {"id":"S2","aciklama":"Kırtasiye","tutar":500.0,"alisTuruKodu":"1","giderKayitTuruKodu":"3"}]}})"));
    {
        clsDftrByn c;
        client(c);
        c.puUpload(0, 2, QStringLiteral("7"));
        EXPECT_EQ(c.errorList(), QStringList());
    }
    ASSERT_EQ(sent("/gider/update").size(), 1);
    // Read from the fake's own record: the changed number has reached the service and has not just
    // been stored here.
    EXPECT_EQ(fake.belgeler().value("B1").record.value("belgeSiraNo").toString(), QStringLiteral("99"));
    EXPECT_EQ(ids("tbl_isl_giderDacæ"), QStringLiteral("71|S2;72|S3;73|S4"));
    // One line is newer than 11 February, the one the reply named. A line missing from the reply
    // is neither stamped nor stripped of its id.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_00_uploadDateæ > ?"), {day(2024, 2, 11)}), 1);
    // The header had an update date of the 12th after an upload on the 11th, that is, a change not
    // yet sent. The new upload date is later than the change, which marks it as sent.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_uploadDateæ > fld_00_updateDateæ")), 1);

    // A delete starts with the local mark; the rows themselves go once the service has accepted,
    // headers and lines together.
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_deletedæ = True"));
    {
        clsDftrByn c;
        client(c);
        c.puUpload(0, 3, QStringLiteral("7"));
        EXPECT_EQ(c.errorList(), QStringList());
    }
    EXPECT_TRUE(fake.belgeler().isEmpty());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ")), 0);
}

TEST_P(EUpload, AFailedDeleteKeepsTheDocumentAndSaysSo)
{
    struct Case {
        const char *what;
        FakeReply reply;
        const char *says;
    };
    // Five ways in which a delete does not count as accepted. A reply with HTTP 200 is not enough:
    // it must be JSON, without a failing status and without an error. Where the service gives no
    // text of its own, the message falls back on the HTTP status.
    const Case cases[] = {
        {"HTTP 500, empty body", FakeReply::text("", 500), "HTTP 500"},
        {"dropped connection", FakeReply::dropped(), "yanıt vermedi"},
        {"200 and not JSON", FakeReply::text("<html>bakım</html>"), "HTTP 200"},
        {"status 500 in the reply", FakeReply::json(R"({"status":500})"), "HTTP 200"},
        {"an errorCode", FakeReply::json(R"({"errorCode":"77","errorMessage":"Belge kilitli."})"), "Belge kilitli."},
    };
    expense(7, {{"Kırtasiye", 500}});
    {
        clsDftrByn c;
        client(c);
        c.puUpload(0, 1, QStringLiteral("7"));
        // The document must be at the service under B1 first, otherwise the deletes below would
        // have nothing to be refused.
        ASSERT_EQ(c.errorList(), QStringList());
    }
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_deletedæ = True"));
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.what);
        // The fault holds for one request to this path, so it is set anew in each round, and the
        // login and token requests before it are answered as usual.
        fake.failNext("/gider/delete", tc.reply);
        // A new client in each round keeps the errors of the previous case out of the count and
        // the list.
        clsDftrByn c;
        client(c);
        c.puUpload(0, 3, QStringLiteral("7"));
        // A dropped connection is also reported by the request itself.
        ASSERT_GE(c.errorCount(), 1);
        const QString said = c.errorList().last();
        EXPECT_TRUE(said.startsWith(u8("'7' numaralı belge gönderilemedi"))) << said.toStdString();
        EXPECT_TRUE(said.contains(u8(tc.says))) << said.toStdString();
        // The row keeps its id after a refusal. This is also what lets the next round try the same
        // delete again.
        EXPECT_EQ(ids("tbl_isl_giderMacæ"), QStringLiteral("7|B1"));
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ")), 1);
    }
    EXPECT_EQ(fake.belgeler().size(), 1);
}

TEST_P(EUpload, ARefusedDocumentIsNamedAndTheNextOneStillGoes)
{
    expense(7, {{"Kırtasiye", 500}});
    expense(8, {{"Toner", 250}});
    // Hits the first create, which is that of document 7, because the documents are sent in the
    // order of the reference text.
    fake.failNext("/gider/create", FakeReply::json(R"({"errorCode":"1010","errorMessage":"Belge tarihi dönem dışında."})"));
    clsDftrByn c;
    client(c);
    QStringList steps;
    // The count and the percentage are joined into one text. The refused document moves the
    // progress on as well: 1 of 2 gives "1%50", then "2%100".
    c.setCountHandlers([](int) {}, [&](int n, const QString &t) { steps.append(QString::number(n) + t); }, [] {});
    c.puUpload(0, 1, QStringLiteral("7,8"));
    EXPECT_EQ(c.errorList(), QStringList({u8("'7' numaralı belge gönderilemedi: Belge tarihi dönem dışında.")}));
    EXPECT_EQ(steps, QStringList({"1%50", "2%100"}));
    // Document 7 stays without an id and can be sent again later. B1 goes to document 8, the first
    // one the service took.
    EXPECT_EQ(ids("tbl_isl_giderMacæ"), QStringLiteral("7|;8|B1"));
    EXPECT_EQ(ids("tbl_isl_giderDacæ"), QStringLiteral("71|;81|S2"));
}

TEST_P(EUpload, AnEmptyReferenceTextSendsNothing)
{
    clsDftrByn c;
    client(c);
    // Starting at -1 tells a handler that was called with 0 from one that was not called at all.
    int total = -1;
    c.setCountHandlers([&](int n) { total = n; }, [](int, const QString &) {}, [] {});
    c.puUpload(0, 1, QStringLiteral(" , "));
    EXPECT_EQ(total, 0);
    // With no reference left after splitting, even the login is skipped.
    EXPECT_EQ(fake.http.requestCount(), 0);
    EXPECT_EQ(c.errorCount(), 0);
}

TEST_P(EUpload, AServiceLineMatchingNoLocalLineIsReportedAndTheHeaderStillMarked)
{
    expense(7, {{"Kırtasiye", 500}});
    // The amount is 499 where the local line has 500, while text and codes agree. The amount is
    // thus part of the match, and a near miss is not accepted.
    fake.failNext("/gider/findById",
                  FakeReply::json(R"({"status":200,"resultContainer":{"id":"B1","kayitlar":[
                      {"id":"S9","aciklama":"Kırtasiye","tutar":499.0,"alisTuruKodu":"1","giderKayitTuruKodu":"3"}]}})"));
    clsDftrByn c;
    client(c);
    c.puUpload(0, 1, QStringLiteral("7"));
    ASSERT_EQ(c.errorCount(), 1);
    EXPECT_TRUE(c.errorList().first().contains(QStringLiteral("'S9'"))) << c.errorList().first().toStdString();
    EXPECT_EQ(ids("tbl_isl_giderMacæ"), QStringLiteral("7|B1"));
    EXPECT_EQ(ids("tbl_isl_giderDacæ"), QStringLiteral("71|"));
}

TEST_P(EUpload, AServiceThatCannotBeUsedSaysWhyAndChangesNoDocument)
{
    struct Case {
        const char *what;
        // The fault is a function so that it can be brought about after the service has been put
        // in order for the case, and not when the table of cases is built.
        std::function<void()> fault;
        const char *says;
    };
    const Case cases[] = {
        {"unreachable",
         [&] { run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = 'http://127.0.0.1:9' WHERE fld_00_keyæ = 'urlBaseReal'")); },
         "Defter-Beyan sistemine bağlanılamadı"},
        {"address missing",
         [&] { run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = '' WHERE fld_00_keyæ = 'urlGiderCreate'")); },
         "'urlGiderCreate' adresi tanımlı değil"},
        {"credentials refused", [&] { fake.setSmmError(QStringLiteral("90000005"), u8("Yetkisiz erişim.")); }, "S.M.M.M. Token'ı alınamadı."},
    };
    expense(7, {{"Kırtasiye", 500}});
    // A picture of all that an upload writes back: id and upload date of the header, and the id of
    // the line. It is compared as a whole after each case.
    const QString before = rows(u8("SELECT m.fld_00_refæ, COALESCE(m.fld_02_idæ, ''), COALESCE(m.fld_00_uploadDateæ, 0), "
                                   "COALESCE(d.fld_02_idæ, '') FROM tbl_isl_giderMacæ m JOIN tbl_isl_giderDacæ d ON d.fld_01_refæ = m.fld_00_refæ"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a healthy service but its own fault.
        run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = 'urlBaseReal'"), {fake.baseReal()});
        run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = '/gider/create' WHERE fld_00_keyæ = 'urlGiderCreate'"));
        fake.setSmmError(QString(), QString());
        c.fault();
        clsDftrByn client;
        QStringList said;
        // Collects the messages through the handler, set before the login data so that nothing
        // said from then on is missed.
        client.setErrorHandler([&](const QString &t) { said.append(t); });
        // The local variable hides the fixture's method of the same name, so the method has to be
        // called through this.
        this->client(client);
        client.puUpload(0, 1, QStringLiteral("7"));
        // One fault may bring several messages, so the expected words are looked for in all of
        // them together.
        EXPECT_TRUE(said.join(u'\n').contains(u8(c.says))) << said.join(u'\n').toStdString();
        EXPECT_EQ(rows(u8("SELECT m.fld_00_refæ, COALESCE(m.fld_02_idæ, ''), COALESCE(m.fld_00_uploadDateæ, 0), "
                          "COALESCE(d.fld_02_idæ, '') FROM tbl_isl_giderMacæ m JOIN tbl_isl_giderDacæ d ON d.fld_01_refæ = m.fld_00_refæ")),
                  before);
    }
    // Checked on the service's side too: none of the three cases left a document there.
    EXPECT_TRUE(fake.belgeler().isEmpty());
}

QUXOR_ENGINE_SUITE(EUpload);

}  // namespace dftrbyn_upload

namespace dftrbyn_download {

using dftrbyn_upload::day;
using dftrbyn_upload::u8;
using quxor::testing::FakeReply;

// Takes over the rows, the client and the fake of EUpload, but not its tests: GoogleTest registers
// those under the fixture they were written for. That is why this class needs a suite of its own
// below.
class EDownload : public dftrbyn_upload::EUpload
{
protected:
    // A document of the service dated in February with two lines.
    QString onService(const char *sira, double first, double second)
    {
        // Gives the id under which the fake keeps the document. The header's amount is the sum of
        // the two lines, as 1000 and 250 make 1250.
        return fake.addBelge(QStringLiteral("gider"),
                             QJsonObject{{"belgeTarihi", "2024-02-15"},
                                         {"kayitTarihi", "2024-02-15"},
                                         {"giderBelgeTuruKodu", "1"},
                                         {"belgeSeriNo", "W"},
                                         {"belgeSiraNo", sira},
                                         {"tcknVkn", "1234567890"},
                                         {"ad", "Web Ltd."},
                                         {"belgeTutari", first + second},
                                         {"giderBelgeDetay", QJsonArray{QJsonObject{{"alisTuruKodu", "1"},
                                                                                    {"giderKayitTuruKodu", "3"},
                                                                                    {"tutar", first},
                                                                                    {"aciklama", "Kira"}},
                                                                        QJsonObject{{"alisTuruKodu", "1"},
                                                                                    {"giderKayitTuruKodu", "3"},
                                                                                    {"tutar", second},
                                                                                    {"aciklama", "Aidat"}}}}});
    }
    QString header()
    {
        return rows(u8("SELECT fld_02_idæ, fld_02_belgeSiraNoæ, fld_02_belgeTutariæ FROM tbl_isl_giderMacæ ORDER BY fld_00_refæ"));
    }
    QString lines()
    {
        // Ordered by the service's id and not by the local reference, so the expected text does
        // not depend on the references given on arrival.
        return rows(u8("SELECT fld_02_idæ, fld_02_aciklamaæ, fld_02_tutaræ FROM tbl_isl_giderDacæ ORDER BY fld_02_idæ"));
    }
    // The range covers the whole of February 2024, a leap year, up to the last second of the 29th.
    // The documents dated the 15th lie inside it.
    const QString from = QStringLiteral("2024-02-01 00:00:00"), to = QStringLiteral("2024-02-29 23:59:59");
};

TEST_P(EDownload, AServiceDocumentArrivesAndTheDateRuleGuardsLocalChanges)
{
    // The extra 0.004 checks the rounding on the way in: the line is expected as 1000 and the
    // header, sent as 1250.004, as 1250.
    const QString id = onService("7001", 1000.004, 250);
    {
        clsDftrByn c;
        client(c);
        EXPECT_EQ(c.puDownload_str(0, from, to), QStringLiteral("1 kayıt bulundu."));
        EXPECT_EQ(c.errorList(), QStringList());
    }
    EXPECT_EQ(header(), id + QStringLiteral("|7001|1250"));
    EXPECT_EQ(lines(), QStringLiteral("S2|Kira|1000;S3|Aidat|250"));
    // The upload date must be set on arrival, since it is what a later change is measured against.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_uploadDateæ IS NULL OR fld_00_createDateæ IS NULL")), 0);

    // Changed on the service: a row untouched here is overwritten, an amount
    // of 0 leaves its column; a header changed here since is kept while its
    // unchanged lines still refresh.
    QJsonObject changed = fake.belgeler().value(id).record;
    changed.insert("belgeSiraNo", "7002");
    // The header's expected amount further down is still 1250, which shows that the 0 was passed
    // over.
    changed.insert("belgeTutari", 0);
    QJsonArray detail = changed.value("giderBelgeDetay").toArray();
    // The object taken from the array is a copy, so the changed one has to be put back into the
    // array and the array back into the document. Without these steps the service would still
    // offer 1000.
    QJsonObject l0 = detail.at(0).toObject();
    l0.insert("tutar", 1100);
    detail.replace(0, l0);
    // The record still carries its own id and those of its lines. Storing it again therefore
    // replaces the document, and the download finds the same local rows.
    changed.insert("giderBelgeDetay", detail);
    (void)fake.addBelge(QStringLiteral("gider"), changed);
    {
        clsDftrByn c;
        client(c);
        (void)c.puDownload_str(0, from, to);
    }
    // Number 7002 is taken over, as the header has not been changed here since its upload, and
    // there is still one header and not two.
    EXPECT_EQ(header(), id + QStringLiteral("|7002|1250"));
    EXPECT_EQ(lines(), QStringLiteral("S2|Kira|1100;S3|Aidat|250"));

    // The change is dated one day after the upload, which makes the header newer than what was
    // last exchanged. The lines get no such date and remain open to the download.
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_belgeSiraNoæ = 'YEREL', fld_00_updateDateæ = fld_00_uploadDateæ + 1"));
    l0.insert("tutar", 1200);
    detail.replace(0, l0);
    changed.insert("giderBelgeDetay", detail);
    changed.insert("belgeSiraNo", "7003");
    (void)fake.addBelge(QStringLiteral("gider"), changed);
    {
        clsDftrByn c;
        client(c);
        (void)c.puDownload_str(0, from, to);
    }
    // Header and lines are judged apart: YEREL stays although the service now says 7003, while the
    // amount of line S2 moves from 1100 to 1200.
    EXPECT_EQ(header(), id + QStringLiteral("|YEREL|1250"));
    EXPECT_EQ(lines(), QStringLiteral("S2|Kira|1200;S3|Aidat|250"));
}

TEST_P(EDownload, EqualiseDeletesOnlyOnAnExplicitNotFound)
{
    expense(7, {{"Kırtasiye", 500}});  // never uploaded: no id, never deleted
    expense(8, {{"Toner", 250}});
    expense(9, {{"Kağıt", 100}});
    // The fake has no document by this id. Having been uploaded once, the row looks to the
    // comparison like one deleted at the service.
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_idæ = 'gone-8', fld_00_uploadDateæ = ? WHERE fld_00_refæ = 8"), {day(2024, 2, 11)});
    // Changed here after its upload: kept and named.
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_idæ = 'gone-9', fld_00_uploadDateæ = ?, fld_00_updateDateæ = ? WHERE fld_00_refæ = 9"),
        {day(2024, 2, 11), day(2024, 2, 12)});
    // First a transient failure of each find-by-id, then "not found".
    fake.http.route("POST", "/real/gider/findById/gone-8", QList<FakeReply>{FakeReply::text("", 500),
                                                                           FakeReply::json(R"({"status":200,"resultContainer":null})")});
    // The two replies are given in turn, one for each run below: the first run meets HTTP 500, the
    // second a successful reply whose container is null. That null is what counts as "not found".
    fake.http.route("POST", "/real/gider/findById/gone-9", QList<FakeReply>{FakeReply::text("", 500),
                                                                           FakeReply::json(R"({"status":200,"resultContainer":null})")});
    {
        clsDftrByn c;
        client(c);
        // A failed question proves nothing about the document, so the row is neither counted nor
        // deleted.
        EXPECT_EQ(c.puEqualise_str(0, from, to), QStringLiteral("0 kayıt bulundu."));
        EXPECT_EQ(c.errorCount(), 2);  // both named, neither deleted
    }
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ")), 3);
    {
        clsDftrByn c;
        client(c);
        // Document 8 alone is deleted. Document 9 is missing at the service too, but its update
        // date of the 12th is later than its upload on the 11th, so it is kept and named in a
        // message.
        EXPECT_EQ(c.puEqualise_str(0, from, to),
                  u8("Sistemden silinmiş toplam '1' kayıt bulundu.\nBu kayıtlar sisteminizden silindi."));
        ASSERT_EQ(c.errorCount(), 1);
        EXPECT_TRUE(c.errorList().first().contains(QStringLiteral("'gone-9'"))) << c.errorList().first().toStdString();
    }
    // Document 7 has no service id, so it cannot be missing at the service and is left out of the
    // comparison.
    EXPECT_EQ(rows(u8("SELECT fld_00_refæ FROM tbl_isl_giderMacæ ORDER BY 1")), QStringLiteral("7;9"));
    // The line of the deleted document goes with it and is not left behind without a header.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_01_refæ = 8")), 0);
}

TEST_P(EDownload, ADownloadedDocumentAddsThenUpdatesItsCounterpartyCard)
{
    QJsonObject doc{{"belgeTarihi", "2024-02-15"}, {"kayitTarihi", "2024-02-15"}, {"giderBelgeTuruKodu", "1"},
                    {"belgeSiraNo", "1"},          {"tcknVkn", "12345678901"},   {"ad", u8("Ayşe")},
                    {"soyad", u8("Yılmaz")},       {"adresBilgisi", "Ankara"},  {"vergiDairesiKodu", "006252"},
                    {"belgeTutari", 10}};
    // The id is put into the local object so that storing it again later changes this document
    // instead of adding another.
    doc.insert("id", fake.addBelge(QStringLiteral("gider"), doc));
    const auto cards = [&] {
        return rows(mdlQuxorDB::puCn_ado(4), u8("SELECT fld_02_tcknVknæ, fld_02_soyadæ, fld_02_adæ, fld_02_adresBilgisiæ, "
                                                "fld_02_vergiDairesiKoduæ FROM tbl_cariCrdæ ORDER BY fld_00_refæ"));
    };
    // The table may already hold cards. They are remembered and expected unchanged in front of the
    // new one, so the test does not depend on what the file starts with.
    const QString before = cards();
    const QString prefix = before.isEmpty() ? QString() : before + u';';
    {
        clsDftrByn c;
        client(c);
        (void)c.puDownload_str(0, from, to);
        EXPECT_EQ(c.errorList(), QStringList());
    }
    // One download has added one card, filled from the surname, name, address and tax office of
    // the document.
    EXPECT_EQ(cards(), prefix + u8("12345678901|Yılmaz|Ayşe|Ankara|006252"));
    // The identity number stays the same and the address changes. The card must then be found by
    // its number and rewritten, as a second card would lengthen the list.
    doc.insert("adresBilgisi", u8("İzmir"));
    (void)fake.addBelge(QStringLiteral("gider"), doc);
    {
        clsDftrByn c;
        client(c);
        (void)c.puDownload_str(0, from, to);
    }
    EXPECT_EQ(cards(), prefix + u8("12345678901|Yılmaz|Ayşe|İzmir|006252"));
}

QUXOR_ENGINE_SUITE(EDownload);

}  // namespace dftrbyn_download

namespace dftrbyn_kod {

using dftrbyn_upload::u8;
using quxor::testing::FakeReply;

// Code lists, sub-types and the identity lookup against the fake service.
class EKodListe : public dftrbyn_upload::EUpload
{
protected:
    void resetModuleState() override
    {
        // The base drops the firm values first. The lookup function is a second piece of module
        // state, which the identity test below replaces, so it is put back to one that answers
        // with nothing.
        EUpload::resetModuleState();
        mdlDftrByn::gs_xxx_firmaDegerleriAl([](const QString &) { return QVariant(); });
    }
    qx::DbConnectionPtr perTaxpayer() const { return mdlQuxorDB::puCn_ado(4); }
    // Gives name, code and id of each sub-type, ordered by name. A sub-type that has not been
    // accepted shows as the name followed by two empty places.
    QString subTypes() { return rows(perTaxpayer(), u8("SELECT fld_02_kayitTuruæ, COALESCE(fld_02_kodæ, ''), COALESCE(fld_02_idæ, '') "
                                                       "FROM tbl_hizmetSatisiAltTuruæ ORDER BY fld_02_kayitTuruæ")); }
    qint64 addSubType(const char *name)
    {
        // Code and id are left out, which is the state of a sub-type that the service has not yet
        // seen.
        run(perTaxpayer(), u8("INSERT INTO tbl_hizmetSatisiAltTuruæ ( fld_02_kayitTuruæ, fld_02_gelirKayitTuruKoduæ ) VALUES ( ?, '1' )"),
            {u8(name)});
        // The highest reference is that of the row just added, as long as references rise and no
        // other row comes in between.
        return value(perTaxpayer(), u8("SELECT MAX(fld_00_refæ) FROM tbl_hizmetSatisiAltTuruæ")).toLongLong();
    }
};

TEST_P(EKodListe, ASystemListIsWrittenByCodeAndASecondDownloadChangesNothing)
{
    // Leaves 601 as the known code; together with 699, added next, the starting list has one code
    // that the service still lists and one that it has dropped.
    run(common(), u8("DELETE FROM tbl_gelirKismiTevkifatæ WHERE fld_02_kodæ <> '601'"));
    run(common(), u8("INSERT INTO tbl_gelirKismiTevkifatæ ( fld_02_kodæ, fld_02_aciklamaæ, fld_02_oranæ ) VALUES ( '699', 'Eski', 10 )"));
    // The entries differ in form on purpose: 602 is a number and not a text and has no group, and
    // the rate 40.9 has to fit a column of whole numbers.
    fake.setKodListe(QStringLiteral("gelirKismiTevkifat"),
                     QJsonArray{QJsonObject{{"kod", "601"}, {"grup", "601"}, {"aciklama", "Yapım işleri"}, {"oran", 40.9}},
                                QJsonObject{{"kod", 602}, {"aciklama", "Etüt"}, {"oran", 90}},
                                QJsonObject{{"kod", ""}, {"aciklama", "Kodsuz"}, {"oran", 50}}});
    const auto list = [&] {
        return rows(common(), u8("SELECT fld_00_refæ, fld_02_kodæ, COALESCE(fld_02_grupæ, ''), fld_02_aciklamaæ, fld_02_oranæ "
                                 "FROM tbl_gelirKismiTevkifatæ ORDER BY fld_02_kodæ"));
    };
    // The row's reference is kept to show that a known code is rewritten in place. Deleting and
    // adding it again would give another reference.
    const QString ref601 = value(common(), u8("SELECT fld_00_refæ FROM tbl_gelirKismiTevkifatæ WHERE fld_02_kodæ = '601'")).toString();
    QString first;
    // The whole list with its references is compared between the rounds, so rows added twice or
    // replaced in the second download would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        clsDftrByn c;
        client(c);
        // Table number 68 stands for the list of gelirKismiTevkifat. No authorisation is asked for
        // beforehand; the call obtains the tokens it needs.
        EXPECT_TRUE(c.puSistemKodListe(68)) << c.errorList().join(u'\n').toStdString();
        EXPECT_EQ(c.errorList(), QStringList());
        const QString now = list();
        // The known code keeps its row; the number column takes the integer
        // part; the code without a code is gone; a code the service no
        // longer lists stays.
        EXPECT_TRUE(now.startsWith(ref601 + u8("|601|601|Yapım işleri|40;"))) << now.toStdString();
        EXPECT_TRUE(now.contains(u8("|602||Etüt|90;"))) << now.toStdString();
        EXPECT_TRUE(now.endsWith(u8("|699||Eski|10"))) << now.toStdString();
        EXPECT_EQ(value(common(), u8("SELECT COUNT(*) FROM tbl_gelirKismiTevkifatæ")).toLongLong(), 3);
        if (round == 0)
            first = now;
        else
            EXPECT_EQ(now, first);
    }
    // System lists ask for the accountant's level only.
    for (const quxor::testing::FakeRequest &r : fake.http.requests())
        EXPECT_FALSE(r.path.contains("userChange") || r.path.contains("defterList")) << r.path.toStdString();
}

TEST_P(EKodListe, EverySystemListComesWithItsCountsAndAFailedOneLeavesItsTable)
{
    fake.setKodListe(QStringLiteral("odemeTuru"), QJsonArray{QJsonObject{{"kod", "9"}, {"ad", "Takas"}}});
    const qint64 before = value(common(), u8("SELECT COUNT(*) FROM tbl_giderBelgeTuruæ")).toLongLong();
    clsDftrByn c;
    client(c);
    // The -1 shows that the total was reported; the other two count how often their handlers are
    // called.
    int total = -1, steps = 0, ends = 0;
    c.setCountHandlers([&](int n) { total = n; }, [&](int, const QString &) { ++steps; }, [&] { ++ends; });
    // The fake knows one list only: each other one is refused and named.
    EXPECT_FALSE(c.puSistemKodListeAll());
    EXPECT_EQ(total, 17);
    // A refused list counts as a step too, so the progress reaches the total of 17.
    EXPECT_EQ(steps, 17);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(value(common(), u8("SELECT COUNT(*) FROM tbl_odemeTuruæ WHERE fld_02_kodæ = '9' AND fld_02_adæ = 'Takas'")).toLongLong(), 1);
    // A refused list leaves its rows as they were; the table is not emptied ahead of the reply.
    EXPECT_EQ(value(common(), u8("SELECT COUNT(*) FROM tbl_giderBelgeTuruæ")).toLongLong(), before);
    EXPECT_GE(c.errorCount(), 1);
    // value(0) gives an empty text if there is no entry, so the check fails with a message instead
    // of reading past the end of the list.
    EXPECT_TRUE(c.errorList().value(0).contains(u8("HTTP 404"))) << c.errorList().value(0).toStdString();
    // One token chain for all lists: login and accountant's token once each.
    int logins = 0;
    for (const quxor::testing::FakeRequest &r : fake.http.requests())
        logins += r.path.endsWith("/login") || r.path.endsWith("/smmToken");
    // One login and one request for the accountant's token. Seventeen lists with a chain each
    // would make 34.
    EXPECT_EQ(logins, 2);
}

TEST_P(EKodListe, TheTaxpayersListGoesIntoThePerTaxpayerFile)
{
    QString message;
    {
        clsDftrByn c;
        client(c);
        // The sub-type is first created through a client so that the fake holds it with code HS1
        // and id H1; otherwise the download would have nothing to bring.
        const qint64 ref = addSubType("Danışmanlık");
        ASSERT_TRUE(c.puAltTurIslem_bln(2, 1, ref, &message)) << c.errorList().join(u'\n').toStdString();
    }
    // Another installation of the taxpayer: the list brings the sub-type with its code and id.
    run(perTaxpayer(), u8("DELETE FROM tbl_hizmetSatisiAltTuruæ"));
    clsDftrByn c;
    client(c);
    // Number 2 stands for the same table here as in the call above, the sub-types of hizmetSatis.
    ASSERT_TRUE(c.puKodListeDownload(2)) << c.errorList().join(u'\n').toStdString();
    EXPECT_EQ(subTypes(), u8("Danışmanlık|HS1|H1"));
}

TEST_P(EKodListe, SubTypesAreCreatedRenamedAndDeletedAtTheService)
{
    const qint64 ref = addSubType("Danışmanlık");
    QString message;
    {
        clsDftrByn c;
        client(c);
        // The service answers "0" as errorCode when it accepts.
        ASSERT_TRUE(c.puAltTurIslem_bln(2, 1, ref, &message)) << c.errorList().join(u'\n').toStdString();
        EXPECT_EQ(message, u8("Alt tür kaydedildi."));
        EXPECT_EQ(c.errorList(), QStringList());
    }
    // The code and the id from the reply are now on the local row. The later rename and delete
    // find the service's record by that id.
    EXPECT_EQ(subTypes(), u8("Danışmanlık|HS1|H1"));
    const QJsonObject created = QJsonDocument::fromJson(sent_("/hizmetSatis/create").toUtf8()).object();
    EXPECT_EQ(created.value("kayitTuru").toString(), u8("Danışmanlık"));
    EXPECT_EQ(created.value("gelirKayitTuruKodu").toString(), QStringLiteral("1"));

    // The name is changed in the local row first; the call then sends what the row holds.
    run(perTaxpayer(), u8("UPDATE tbl_hizmetSatisiAltTuruæ SET fld_02_kayitTuruæ = 'Eğitim' WHERE fld_00_refæ = ?"), {ref});
    {
        clsDftrByn c;
        client(c);
        ASSERT_TRUE(c.puAltTurIslem_bln(2, 2, ref, &message)) << c.errorList().join(u'\n').toStdString();
    }
    EXPECT_EQ(fake.altTurler("hizmetSatis").value("H1").value("kayitTuru").toString(), u8("Eğitim"));

    struct Refusal {
        const char *what;
        FakeReply reply;
        const char *says;
    };
    // These refusals must leave the sub-type at the service and give their reason in the message,
    // just as for documents. The service's own text is preferred, with the HTTP status where there
    // is none.
    const Refusal refusals[] = {
        {"HTTP 500, empty body", FakeReply::text("", 500), "HTTP 500"},
        {"200 and not JSON", FakeReply::text("<html>bakım</html>"), "HTTP 200"},
        {"an errorCode", FakeReply::json(R"({"errorCode":"2009","errorMessage":"Alt tür kullanımda."})"), "Alt tür kullanımda."},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        // Set for one request, so that the accepted delete after the loop meets the fake's normal
        // answer.
        fake.failNext("/hizmetSatis/delete", r.reply);
        clsDftrByn c;
        client(c);
        EXPECT_FALSE(c.puAltTurIslem_bln(2, 3, ref, &message));
        EXPECT_TRUE(message.contains(u8(r.says))) << message.toStdString();
        EXPECT_EQ(fake.altTurler("hizmetSatis").size(), 1);
    }
    {
        clsDftrByn c;
        client(c);
        ASSERT_TRUE(c.puAltTurIslem_bln(2, 3, ref, &message)) << c.errorList().join(u'\n').toStdString();
    }
    // Three refused tries and the accepted one, all with the id H1 in the path.
    EXPECT_EQ(sent("/hizmetSatis/delete/H1").size(), 4);
    EXPECT_TRUE(fake.altTurler("hizmetSatis").isEmpty());
}

TEST_P(EKodListe, ARefusedCreateWritesNothingBackAndOnlySixCombinationsAreServed)
{
    const qint64 ref = addSubType("Danışmanlık");
    fake.failNext("/hizmetSatis/create", FakeReply::json(R"({"errorCode":"2003","errorMessage":"Bu alt tür zaten kayıtlı."})"));
    clsDftrByn c;
    client(c);
    QString message;
    // The same client is used for the rest of the test, so the later counts include no further
    // login.
    EXPECT_FALSE(c.puAltTurIslem_bln(2, 1, ref, &message));
    EXPECT_EQ(message, u8("Bu alt tür zaten kayıtlı."));
    // Code and id are still empty, so the row can be sent again as a new one.
    EXPECT_EQ(subTypes(), u8("Danışmanlık||"));
    // Never uploaded: the delete names no identifier.
    EXPECT_FALSE(c.puAltTurIslem_bln(2, 3, ref, &message));
    EXPECT_TRUE(fake.http.lastRequest().path.endsWith("/hizmetSatis/delete/")) << fake.http.lastRequest().path.toStdString();
    const int sentBefore = fake.http.requestCount();
    // Table 4 does not exist here, and actions 0 and 4 lie on either side of the served range from
    // 1 to 3. All are turned down before a request is made.
    for (const auto &[table, process] : {std::pair{4, 1}, std::pair{2, 0}, std::pair{3, 4}})
        EXPECT_FALSE(c.puAltTurIslem_bln(table, process, ref, &message)) << table << ' ' << process;
    EXPECT_EQ(fake.http.requestCount(), sentBefore);
}

TEST_P(EKodListe, TheIdentityLookupGivesTheFourValuesAndAnUnknownNumberNothing)
{
    // Only this number is known to the fake, so any other valid number gives the case of a person
    // not found.
    fake.addKisi(QStringLiteral("12345678901"), QJsonObject{{"ad", u8("Ayşe")},
                                                           {"soyad", u8("Yılmaz")},
                                                           {"adresBilgisi", u8("Atatürk Cd. 1 Çankaya/Ankara")},
                                                           {"vergiDairesiKodu", "006252"}});
    clsDftrByn c;
    client(c);
    // The optional separates "found" from "nothing known"; it must be tested before the values are
    // read.
    const std::optional<qx::formats::JsonObject> found = c.puTcknFind(QStringLiteral("12345678901"));
    ASSERT_TRUE(found) << c.errorList().join(u'\n').toStdString();
    EXPECT_EQ(found->text("ad") + u'|' + found->text("soyad") + u'|' + found->text("adresBilgisi") + u'|' + found->text("vergiDairesiKodu"),
              u8("Ayşe|Yılmaz|Atatürk Cd. 1 Çankaya/Ankara|006252"));
    EXPECT_TRUE(fake.http.lastRequest().path.endsWith("/adres/findByTckno/12345678901"));
    // The taxpayer's level: no ledger asked for.
    for (const quxor::testing::FakeRequest &r : fake.http.requests())
        EXPECT_FALSE(r.path.contains("defterList")) << r.path.toStdString();
    // An unknown number is an ordinary answer and not a failure: the result is empty and no error
    // is recorded.
    EXPECT_FALSE(c.puTcknFind(QStringLiteral("11111111111")));
    EXPECT_EQ(c.errorList(), QStringList());
    // Through the card's helper, with the module's firm values: the four values, or none left changed.
    mdlDftrByn::gs_xxx_firmaDegerleriAl([](const QString &k) -> QVariant {
        // Answers the key and the secret by name and gives every other question the same number.
        // The accountant and the taxpayer are therefore one, as with the fixture's own client.
        return k == QLatin1String("SM apiKey") ? QStringLiteral("KEY") : k == QLatin1String("SM apiSecret") ? QStringLiteral("SECRET")
                                                                                                           : QStringLiteral("1234567890");
    });
    // Filled beforehand so that a failed lookup which emptied or half filled the fields would be
    // noticed.
    mdlDftrByn::Kimlik person{u8("önce"), u8("önce"), u8("önce"), u8("önce")};
    EXPECT_FALSE(mdlDftrByn::gs_xxx_adresToTckno(QStringLiteral("11111111111"), &person));
    EXPECT_EQ(person.ad + person.soyad + person.adresBilgisi + person.vergiDairesiKodu, u8("önceönceönceönce"));
    ASSERT_TRUE(mdlDftrByn::gs_xxx_adresToTckno(QStringLiteral("12345678901"), &person));
    EXPECT_EQ(person.ad + u'|' + person.soyad + u'|' + person.adresBilgisi + u'|' + person.vergiDairesiKodu,
              u8("Ayşe|Yılmaz|Atatürk Cd. 1 Çankaya/Ankara|006252"));
    // Anything but 10 or 11 digits never reaches the address.
    const int sent = fake.http.requestCount();
    // A number with a slash would change the path of the request it is put into, and one of 13
    // digits is too long. Both are stopped before any request.
    for (const char *bad : {"123/../x", "1234567890123", ""})
        EXPECT_FALSE(c.puTcknFind(u8(bad))) << bad;
    EXPECT_EQ(fake.http.requestCount(), sent);
}

TEST_P(EKodListe, TheSubTypeListAddsOnlyWhatTheServiceTookAndEqualiseSendsFirst)
{
    clsDftrByn c;
    client(c);
    // The list works through the client given to it, so the refusals and tokens are those of c,
    // and c must outlive it.
    DftrBynAltTur list(c, 2, perTaxpayer());
    qint64 ref = 0;
    QString message;
    // The row is kept because the service accepted it, and it already carries the code and id from
    // the reply.
    ASSERT_EQ(list.yeni(u8("Danışmanlık"), &ref, &message), DftrBynAltTur::Sonuc::Eklendi) << message.toStdString();
    EXPECT_EQ(subTypes(), u8("Danışmanlık|HS1|H1"));
    int sent = fake.http.requestCount();
    // The same name again: refused here, the service never asked.
    EXPECT_EQ(list.yeni(u8("Danışmanlık"), &ref, &message), DftrBynAltTur::Sonuc::ZatenVar);
    EXPECT_EQ(fake.http.requestCount(), sent);
    // Refused by the service: no row is left.
    fake.failNext("/hizmetSatis/create", FakeReply::json(R"({"errorCode":"2003","errorMessage":"Kabul edilmedi."})"));
    // The refusal is told apart from a duplicate by its result, and the service's own text is
    // passed on as the message.
    EXPECT_EQ(list.yeni(u8("Eğitim"), &ref, &message), DftrBynAltTur::Sonuc::Reddedildi);
    EXPECT_EQ(message, u8("Kabul edilmedi."));
    EXPECT_EQ(subTypes(), u8("Danışmanlık|HS1|H1"));
    // A row the service never had goes without asking it.
    const qint64 local = addSubType("Yerel");
    sent = fake.http.requestCount();
    // Without a service id there is nothing to delete at the service, so the local row goes at
    // once and the request count stands still.
    ASSERT_TRUE(list.sil(local, &message)) << message.toStdString();
    EXPECT_EQ(fake.http.requestCount(), sent);
    EXPECT_EQ(subTypes(), u8("Danışmanlık|HS1|H1"));
    // Rows without a code are sent before the list comes.
    (void)addSubType("Başka yerden");
    fake.http.clearRequests();
    int pushed = 0;
    // Gives success as its result and the number of rows it sent through the pointer, here the one
    // row without a code.
    ASSERT_TRUE(list.esitle(&pushed)) << c.errorList().join(u'\n').toStdString();
    EXPECT_EQ(pushed, 1);
    QStringList order;
    // Login and token requests are left out, and the base's prefix is cut off at the second slash:
    // "/real/hizmetSatis/create" becomes "/hizmetSatis/create".
    for (const quxor::testing::FakeRequest &r : fake.http.requests())
        if (r.path.contains("/hizmetSatis/") || r.path.contains("/kod/"))
            order.append(QString::fromLatin1(r.path.mid(r.path.indexOf('/', 1))));
    // The order matters: the list fetched afterwards already contains the sub-type just sent, so
    // local rows and service agree at the end.
    EXPECT_EQ(order, (QStringList{"/hizmetSatis/create", "/kod/hizmetSatisiAltTuru"}));
    // The sent row got the next code and id, HS2 and H2. The list that followed added no second
    // row for either name.
    EXPECT_EQ(subTypes(), u8("Başka yerden|HS2|H2;Danışmanlık|HS1|H1"));
}

// Runs the tests of this fixture on the engines; those inherited from EUpload have their own suite
// above.
QUXOR_ENGINE_SUITE(EKodListe);

}  // namespace dftrbyn_kod
