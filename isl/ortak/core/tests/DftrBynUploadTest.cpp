// The upload of e-ledger documents against the fake service on 127.0.0.1,
// on both engines: the ids and upload times written back on headers and
// lines, an accepted delete carried out, a refused one keeping the rows.

#include "common/formats/FormatsSettings.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "testing/fakes/FakeDefterBeyanService.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDate>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <memory>

namespace dftrbyn_upload {

using quxor::testing::FakeDefterBeyanService;
using quxor::testing::FakeReply;

QString u8(const char *s) { return QString::fromUtf8(s); }
double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

class EUpload : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }
    void resetModuleState() override { MdlQuxorGenel::setFirmValues(nullptr); }
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(fake.start());
        run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = 'urlBaseReal'"), {fake.baseReal()});
        for (const auto &[key, path] : FakeDefterBeyanService::paths())
            run(common(), u8("UPDATE tbl_master_webAddressæ SET fld_00_urlæ = ? WHERE fld_00_keyæ = ?"), {path, key});
        fake.setDefterler({{"d-2024", "is", "2024-01-01", true, false}});
        auto f = std::make_shared<MdlQuxorGenel::FirmValues>();
        f->setValue(u8("Kdv Dönem"), 1);
        MdlQuxorGenel::setFirmValues(f);
    }

    // An expense document dated 10 February with its lines (description, amount).
    void expense(qint64 ref, const QList<QPair<const char *, double>> &lines)
    {
        run(u8("INSERT INTO tbl_isl_giderMacæ ( fld_00_refæ, fld_02_belgeTarihiæ, fld_02_kayitTarihiæ, fld_02_giderBelgeTuruKoduæ, "
               "fld_02_belgeSeriNoæ, fld_02_belgeSiraNoæ, fld_02_tcknVknæ, fld_02_adæ, fld_02_belgeTutariæ, fld_02_deletedæ ) "
               "VALUES ( ?, ?, ?, '1', 'A', ?, '1234567890', 'Örnek Ltd. Şti.', 1200, False )"),
            {ref, day(2024, 2, 10), day(2024, 2, 10), QString::number(ref)});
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
        return rows(u8("SELECT fld_00_refæ, COALESCE(fld_02_idæ, '') FROM ") + u8(table) + u8(" ORDER BY fld_00_refæ"));
    }
    void client(clsDftrByn &c)
    {
        c.setModulTip(2);
        c.puInit(QStringLiteral("KEY"), QStringLiteral("SECRET"), QStringLiteral("1234567890"), QStringLiteral("1234567890"));
    }
    QStringList sent(const QByteArray &pathPart) const
    {
        QStringList out;
        for (const quxor::testing::FakeRequest &r : fake.http.requests())
            if (r.path.contains(pathPart))
                out.append(QString::fromUtf8(r.body));
        return out;
    }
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
        c.setCountHandlers([&](int n) { total = n; }, [&](int, const QString &t) { steps.append(t); }, [&] { steps.append("end"); });
        c.puUpload(0, 1, QStringLiteral("7"));
        EXPECT_EQ(c.errorList(), QStringList());
        EXPECT_EQ(total, 1);
        EXPECT_EQ(steps, QStringList({"%100", "end"}));
    }
    ASSERT_EQ(sent("/gider/create").size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(sent("/gider/create").first().toUtf8()).object();
    ASSERT_EQ(body.value("giderBelge").toArray().size(), 1);
    EXPECT_EQ(body.value("giderBelge").toArray().at(0).toObject().value("giderBelgeDetay").toArray().size(), 3);
    EXPECT_EQ(sent("/gider/findById/B1").size(), 1);
    EXPECT_EQ(ids("tbl_isl_giderMacæ"), QStringLiteral("7|B1"));
    EXPECT_EQ(ids("tbl_isl_giderDacæ"), QStringLiteral("71|S2;72|S3;73|S4"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_00_uploadDateæ IS NULL")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_uploadDateæ IS NULL")), 0);

    // Changed locally; the service then returns only the first line: the
    // others keep their ids and their old upload dates.
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_belgeSiraNoæ = '99', fld_00_uploadDateæ = ?, fld_00_updateDateæ = ?"),
        {day(2024, 2, 11), day(2024, 2, 12)});
    run(u8("UPDATE tbl_isl_giderDacæ SET fld_00_uploadDateæ = ?"), {day(2024, 2, 11)});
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
    EXPECT_EQ(fake.belgeler().value("B1").record.value("belgeSiraNo").toString(), QStringLiteral("99"));
    EXPECT_EQ(ids("tbl_isl_giderDacæ"), QStringLiteral("71|S2;72|S3;73|S4"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_00_uploadDateæ > ?"), {day(2024, 2, 11)}), 1);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_uploadDateæ > fld_00_updateDateæ")), 1);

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
        ASSERT_EQ(c.errorList(), QStringList());
    }
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_deletedæ = True"));
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.what);
        fake.failNext("/gider/delete", tc.reply);
        clsDftrByn c;
        client(c);
        c.puUpload(0, 3, QStringLiteral("7"));
        // A dropped connection is also reported by the request itself.
        ASSERT_GE(c.errorCount(), 1);
        const QString said = c.errorList().last();
        EXPECT_TRUE(said.startsWith(u8("'7' numaralı belge gönderilemedi"))) << said.toStdString();
        EXPECT_TRUE(said.contains(u8(tc.says))) << said.toStdString();
        EXPECT_EQ(ids("tbl_isl_giderMacæ"), QStringLiteral("7|B1"));
        EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ")), 1);
    }
    EXPECT_EQ(fake.belgeler().size(), 1);
}

TEST_P(EUpload, ARefusedDocumentIsNamedAndTheNextOneStillGoes)
{
    expense(7, {{"Kırtasiye", 500}});
    expense(8, {{"Toner", 250}});
    fake.failNext("/gider/create", FakeReply::json(R"({"errorCode":"1010","errorMessage":"Belge tarihi dönem dışında."})"));
    clsDftrByn c;
    client(c);
    QStringList steps;
    c.setCountHandlers([](int) {}, [&](int n, const QString &t) { steps.append(QString::number(n) + t); }, [] {});
    c.puUpload(0, 1, QStringLiteral("7,8"));
    EXPECT_EQ(c.errorList(), QStringList({u8("'7' numaralı belge gönderilemedi: Belge tarihi dönem dışında.")}));
    EXPECT_EQ(steps, QStringList({"1%50", "2%100"}));
    EXPECT_EQ(ids("tbl_isl_giderMacæ"), QStringLiteral("7|;8|B1"));
    EXPECT_EQ(ids("tbl_isl_giderDacæ"), QStringLiteral("71|;81|S2"));
}

TEST_P(EUpload, AnEmptyReferenceTextSendsNothing)
{
    clsDftrByn c;
    client(c);
    int total = -1;
    c.setCountHandlers([&](int n) { total = n; }, [](int, const QString &) {}, [] {});
    c.puUpload(0, 1, QStringLiteral(" , "));
    EXPECT_EQ(total, 0);
    EXPECT_EQ(fake.http.requestCount(), 0);
    EXPECT_EQ(c.errorCount(), 0);
}

TEST_P(EUpload, AServiceLineMatchingNoLocalLineIsReportedAndTheHeaderStillMarked)
{
    expense(7, {{"Kırtasiye", 500}});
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

QUXOR_ENGINE_SUITE(EUpload);

}  // namespace dftrbyn_upload

namespace dftrbyn_download {

using dftrbyn_upload::day;
using dftrbyn_upload::u8;
using quxor::testing::FakeReply;

class EDownload : public dftrbyn_upload::EUpload
{
protected:
    // A document of the service dated in February with two lines.
    QString onService(const char *sira, double first, double second)
    {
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
        return rows(u8("SELECT fld_02_idæ, fld_02_aciklamaæ, fld_02_tutaræ FROM tbl_isl_giderDacæ ORDER BY fld_02_idæ"));
    }
    const QString from = QStringLiteral("2024-02-01 00:00:00"), to = QStringLiteral("2024-02-29 23:59:59");
};

TEST_P(EDownload, AServiceDocumentArrivesAndTheDateRuleGuardsLocalChanges)
{
    const QString id = onService("7001", 1000.004, 250);
    {
        clsDftrByn c;
        client(c);
        EXPECT_EQ(c.puDownload_str(0, from, to), QStringLiteral("1 kayıt bulundu."));
        EXPECT_EQ(c.errorList(), QStringList());
    }
    EXPECT_EQ(header(), id + QStringLiteral("|7001|1250"));
    EXPECT_EQ(lines(), QStringLiteral("S2|Kira|1000;S3|Aidat|250"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_uploadDateæ IS NULL OR fld_00_createDateæ IS NULL")), 0);

    // Changed on the service: a row untouched here is overwritten, an amount
    // of 0 leaves its column; a header changed here since is kept while its
    // unchanged lines still refresh.
    QJsonObject changed = fake.belgeler().value(id).record;
    changed.insert("belgeSiraNo", "7002");
    changed.insert("belgeTutari", 0);
    QJsonArray detail = changed.value("giderBelgeDetay").toArray();
    QJsonObject l0 = detail.at(0).toObject();
    l0.insert("tutar", 1100);
    detail.replace(0, l0);
    changed.insert("giderBelgeDetay", detail);
    (void)fake.addBelge(QStringLiteral("gider"), changed);
    {
        clsDftrByn c;
        client(c);
        (void)c.puDownload_str(0, from, to);
    }
    EXPECT_EQ(header(), id + QStringLiteral("|7002|1250"));
    EXPECT_EQ(lines(), QStringLiteral("S2|Kira|1100;S3|Aidat|250"));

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
    EXPECT_EQ(header(), id + QStringLiteral("|YEREL|1250"));
    EXPECT_EQ(lines(), QStringLiteral("S2|Kira|1200;S3|Aidat|250"));
}

TEST_P(EDownload, EqualiseDeletesOnlyOnAnExplicitNotFound)
{
    expense(7, {{"Kırtasiye", 500}});  // never uploaded: no id, never deleted
    expense(8, {{"Toner", 250}});
    expense(9, {{"Kağıt", 100}});
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_idæ = 'gone-8', fld_00_uploadDateæ = ? WHERE fld_00_refæ = 8"), {day(2024, 2, 11)});
    // Changed here after its upload: kept and named.
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_idæ = 'gone-9', fld_00_uploadDateæ = ?, fld_00_updateDateæ = ? WHERE fld_00_refæ = 9"),
        {day(2024, 2, 11), day(2024, 2, 12)});
    // First a transient failure of each find-by-id, then "not found".
    fake.http.route("POST", "/real/gider/findById/gone-8", QList<FakeReply>{FakeReply::text("", 500),
                                                                           FakeReply::json(R"({"status":200,"resultContainer":null})")});
    fake.http.route("POST", "/real/gider/findById/gone-9", QList<FakeReply>{FakeReply::text("", 500),
                                                                           FakeReply::json(R"({"status":200,"resultContainer":null})")});
    {
        clsDftrByn c;
        client(c);
        EXPECT_EQ(c.puEqualise_str(0, from, to), QStringLiteral("0 kayıt bulundu."));
        EXPECT_EQ(c.errorCount(), 2);  // both named, neither deleted
    }
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ")), 3);
    {
        clsDftrByn c;
        client(c);
        EXPECT_EQ(c.puEqualise_str(0, from, to),
                  u8("Sistemden silinmiş toplam '1' kayıt bulundu.\nBu kayıtlar sisteminizden silindi."));
        ASSERT_EQ(c.errorCount(), 1);
        EXPECT_TRUE(c.errorList().first().contains(QStringLiteral("'gone-9'"))) << c.errorList().first().toStdString();
    }
    EXPECT_EQ(rows(u8("SELECT fld_00_refæ FROM tbl_isl_giderMacæ ORDER BY 1")), QStringLiteral("7;9"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_01_refæ = 8")), 0);
}

QUXOR_ENGINE_SUITE(EDownload);

}  // namespace dftrbyn_download
