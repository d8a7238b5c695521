/*
 * Runs the monthly e-ledger from seeded vouchers to its delivery. Preparing a month checks the
 * firm data and voucher totals, renumbers the journal and fills a build with rows and CSV text;
 * the export then either packs a given text into a ZIP or posts it to an integrator, here a fake
 * HTTP service. The fixture supplies the firm, the field list and three vouchers, and single tests
 * change just what they need. Debug mode, the settings folders, the service address and the list
 * handler are process-wide, so they are reset between tests or at the end of a test.
 */
#include "MuhTestSupport.h"

#include "muh/core/MdlMuhasebe_EDefter.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/XmlNode.h"
#include "common/formats/mdlWebApi.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/ZipArchive.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "muh/core/MdlMuhYevmiye_EXP_IMP.h"
#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

namespace J = MdlMuhYevmiye_EXP_IMP;
using quxor::testing::FakeHandler;
using quxor::testing::FakeHttpService;
using quxor::testing::FakeReply;
using quxor::testing::FakeRequest;

class EDefter : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A fatal failure or a skip in the base set-up only returns from that function, so it has
        // to be tested here before the statements below use the database.
        if (HasFatalFailure() || IsSkipped())
            return;
        MdlReg::setStoreFolder(path(QStringLiteral("reg")));
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        // The dash in the tax number shows that only digits reach the output, as 123456789. The
        // first journal number 5 makes the renumbering visible, since it starts there and not at
        // 1.
        run(QStringLiteral("UPDATE MUH_Firma SET [Vergi Türü] = 1, [Vergi Sicil No] = '12-3456789', [İlk Yevmiye No] = 5"));
        // Our shipped field list, as the field definitions store it.
        QStringList lines{QStringLiteral("Caption\tSQL Field\tAlias Name")};
        // Three kinds of field are mixed here: the running number, expressions over the voucher
        // tables, and quoted constants. {VergiNo} is filled with the firm's tax number, and the
        // semicolon in 'A;B' has to vanish because it separates the CSV columns, which gives AB.
        for (const char *row : {"Sıra No\tfld_identityæ\tSiraNo", "Yevmiye No\tYA.[Yevmiye No]\tYevmiyeNo",
                                "Yevmiye Tarihi\tYA.Tarih\tYevmiyeTarihi", "Hesap Kodu\tYD.[Hesap Kodu]\tHesapKodu",
                                "Ana Hesap Adı\tAH.[Hesap Adı]\tAnaHesapAdi", "Borç\tIIF(YD.BA = 0, YD.Tutar, 0)\tBorc",
                                "Alacak\tIIF(YD.BA = 1, YD.Tutar, 0)\tAlacak", "Evrak Türü\tET.[E-Defter]\tEvrakTuru",
                                "Satır Açıklaması\tYD.[Açıklama]\tAciklama", "Vergi Kimlik No\t'{VergiNo}'\tVKN",
                                "Özel Alan (sabit)\t'A;B'\tOzel"})
            lines << QString::fromUtf8(row);
        design(QStringLiteral("<edefter:tanim><csvData version=\"1\">") + lines.join(QLatin1Char('\n'))
               + QStringLiteral("</csvData><dateFormat>dd.mm.yyyy</dateFormat></edefter:tanim>"));
        // Voucher 10 is dated after voucher 11, so numbering by date and numbering by RowID give
        // different results. Voucher 12 lies in April: it takes part in the year's numbering but
        // not in the March table.
        voucher(10, QDate(2024, 3, 4), 4, {{"120", 0, 118}, {"600", 1, 100}, {"320.01", 1, 18}});
        voucher(11, QDate(2024, 3, 2), 2, {{"100.01", 0, 50.5}, {"120", 1, 50.5}});
        voucher(12, QDate(2024, 4, 1), 4, {{"100.01", 0, 7}, {"600", 1, 7}});
        run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Açıklama] = 'x'"));
        run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Açıklama] = 'Satış; fatura' WHERE YevmiyeRowID = 10 AND BA = 0"));
        run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Türü] = 1 WHERE YevmiyeRowID = 10"));
        // One test turns debug mode on, and the setting would otherwise carry over into the tests
        // that follow it.
        J::setEdefterDebugMode(0);
    }
    void TearDown() override
    {
        qx::formats::setSettingsFolder(QString());
        // The send test points this address at its own fake server, which no longer exists once
        // that test is over.
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        MdlReg::setStoreFolder(QString());
        MuhDbTest::TearDown();
    }
    // Writes the definition text straight into the parameter, so a test can also store the older
    // form or no definition at all.
    void design(const QString &text)
    {
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("E-DEFTER"), QStringLiteral("DESIGN"),
                                MdlQuxorGenel::PrmTaxpayerYear, text);
    }
    // The password is stored enciphered, as the send expects it. An empty one stays an empty
    // string, so that it still counts as missing.
    void integrator(const QString &code, const QString &user, const QString &password)
    {
        run(QStringLiteral("UPDATE MUH_Firma SET [fld_00_edefterEntegratoræ] = ?, [fld_00_edefterUsernameæ] = ?, "
                           "[fld_00_edefterPasswordæ] = ?"),
            {code, user, password.isEmpty() ? QString() : MdlQuxorGenel::gs_xxx_sifreYaz(password)});
    }
    QString evrakTuru(int ref)
    {
        return value(mdlQuxorDB::puCn_ado(3), QStringLiteral("SELECT [E-Defter] FROM GNL_EvrakTur WHERE Ref = ?"), {ref}).toString();
    }
};

TEST_P(EDefter, TheTableOfAMonthFromTheDefinitions)
{
    J::EDefterBuild b;
    QStringList steps;
    // The callback also reports calls with a step value of zero; only those above zero are
    // collected as steps.
    ASSERT_EQ(J::pf_int_eDefterVeriHazirla(3, b, [&](int v, int, const QString &t) {
                  if (v > 0)
                      steps << t;
              }),
              1)
        << b.message.toStdString();
    EXPECT_EQ(steps.size(), 11);
    EXPECT_EQ(steps.first(), QStringLiteral("fiş toplamları kontrol ediliyor..."));
    // Renumbered from the firm's first journal number, the whole year.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Yevmiye No] FROM MUH_YevmiyeAna ORDER BY RowID")),
              QStringLiteral("10|6;11|5;12|7"));
    const QString e = evrakTuru(1), e5 = evrakTuru(5);
    // Lines follow the new journal numbers, so voucher 11 comes first with 5, and SiraNo runs on
    // from 1 to 5 across both vouchers. The semicolon in 'Satış; fatura' is dropped like the one
    // in the constant, and no line break follows the last row.
    EXPECT_EQ(b.csvText,
              QStringLiteral("SiraNo;YevmiyeNo;YevmiyeTarihi;HesapKodu;AnaHesapAdi;Borc;Alacak;EvrakTuru;Aciklama;VKN;Ozel\r\n"
                             "1;5;02.03.2024;100.01;KASA;50.5;0;%2;x;123456789;AB\r\n"
                             "2;5;02.03.2024;120;ALICILAR;0;50.5;%2;x;123456789;AB\r\n"
                             "3;6;04.03.2024;120;ALICILAR;118;0;%1;Satış fatura;123456789;AB\r\n"
                             "4;6;04.03.2024;600;YURT İÇİ SATIŞLAR;0;100;%1;x;123456789;AB\r\n"
                             "5;6;04.03.2024;320.01;SATICILAR;0;18;%1;x;123456789;AB")
                  .arg(e, e5));
    EXPECT_EQ(b.rows.size(), 5);
    // The work database is gone.
    EXPECT_TRUE(QDir(mdlQuxorDB::tempRoot()).entryList({QStringLiteral("wq*")}, QDir::Files).isEmpty());
}

// Voucher 13 balances as 0.05 + 1234567.8 = 1234567.85, and 14 has the same negative amount on
// both sides. This guards against exponent notation, lost cents and padded zeros, and a negative
// amount has to stay on its own side.
TEST_P(EDefter, AmountsReachTheTableWithTheirCentsAndNoTrailingZeros)
{
    voucher(13, QDate(2024, 3, 20), 4, {{"100.01", 0, 0.05}, {"100.01", 0, 1234567.8}, {"600", 1, 1234567.85}});
    voucher(14, QDate(2024, 3, 25), 4, {{"120", 0, -2.5}, {"600", 1, -2.5}});
    J::EDefterBuild b;
    ASSERT_EQ(J::pf_int_eDefterVeriHazirla(3, b), 1) << b.message.toStdString();
    QStringList sides;
    // Column 1 is the journal number, 5 the debit and 6 the credit. Vouchers 11 and 10 take
    // numbers 5 and 6, so the two vouchers added here are 7 and 8.
    for (const QStringList &r : std::as_const(b.rows))
        if (r.value(1) == QLatin1String("7") || r.value(1) == QLatin1String("8"))
            sides << r.value(5) + u'/' + r.value(6);
    EXPECT_EQ(sides, (QStringList{"0.05/0", "1234567.8/0", "0/1234567.85", "-2.5/0", "0/-2.5"}));
}

// The field definitions store a typed constant quoted as typed; the run
// binds it as a value, so an apostrophe neither breaks nor extends the SQL.
TEST_P(EDefter, AManualFieldReachesTheTableAsTypedAndNeverAsSql)
{
    // Pasted into the SQL, the text x', 'y would read as two constants and shift the columns; as a
    // bound value it stays one cell.
    design(MdlMuhasebe::eDefterTanimYaz({{"Sıra No", "fld_identityæ", "SiraNo"},
                                         {"Hesap Kodu", "YD.[Hesap Kodu]", "HesapKodu"},
                                         {"Özel Alan", MdlMuhasebe::eDefterManuelSql(QStringLiteral("O'Neil")), "Ozel"},
                                         {"Kötü", MdlMuhasebe::eDefterManuelSql(QStringLiteral("x', 'y")), "Kotu"}}));
    J::EDefterBuild b;
    ASSERT_EQ(J::pf_int_eDefterVeriHazirla(3, b), 1) << b.message.toStdString();
    ASSERT_EQ(b.rows.size(), 5);
    EXPECT_EQ(b.rows.first().mid(2), (QStringList{"O'Neil", "x', 'y"}));
}

TEST_P(EDefter, AVoucherWithTwoDocumentsStopsTheRunWithItsList)
{
    // The debit line of voucher 10 gets A-1 and its two credit lines get A-2, which makes two
    // documents in one voucher.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak No] = IIF( BA = 0, 'A-1', 'A-2' ) WHERE YevmiyeRowID = 10"));
    int listed = 0;
    MdlMuhasebe::setEDefterListeHandler([&](const QString &, const QString &, const qx::formats::CsvTable &t) {
        // The first row of the table carries column formats, so it is not counted as a voucher.
        listed = t.rowCount() - 1;
    });
    J::EDefterBuild b;
    EXPECT_EQ(J::pf_int_eDefterVeriHazirla(3, b), 0);
    EXPECT_TRUE(b.openVoucherList);
    EXPECT_EQ(listed, 1);
    // The handler refers to a local variable, so it is taken out before the test returns.
    MdlMuhasebe::setEDefterListeHandler({});
}

TEST_P(EDefter, AnImbalanceOfACentStopsTheRunUnlessDebugMode)
{
    // Voucher 10 now has 118 on the debit side against 100 + 18.01 = 118.01 on the credit side.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = 18.01 WHERE YevmiyeRowID = 10 AND [Hesap Kodu] = '320.01'"));
    J::EDefterBuild b;
    EXPECT_EQ(J::pf_int_eDefterVeriHazirla(3, b), 0);
    EXPECT_TRUE(b.openVoucherList);
    EXPECT_TRUE(b.message.isEmpty());
    // The totals are checked before the journal is renumbered, so a stopped run leaves the numbers
    // at 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Yevmiye No] <> 0")), 0);
    // Two vouchers each off by a cent the other way round balance the month, not themselves.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = 50.49 WHERE YevmiyeRowID = 11 AND BA = 0"));
    EXPECT_EQ(J::pf_int_eDefterVeriHazirla(3, b), 0);
    EXPECT_TRUE(b.openVoucherList);

    // Debug mode lets the unbalanced vouchers through and still builds the five March lines, but
    // it leaves the journal numbers in the database alone.
    J::setEdefterDebugMode(1);
    EXPECT_EQ(J::pf_int_eDefterVeriHazirla(3, b), 1);
    EXPECT_EQ(b.rows.size(), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Yevmiye No] <> 0")), 0) << "no renumbering";
}

TEST_P(EDefter, StopsBeforeTheRun)
{
    qx::ScriptedMessages script;
    // The last case ends in a question to the user; the scripted No answers it, so the test does
    // not wait for input.
    script.answer(qx::ResNo);
    // The cases run in this order on the same firm row, and the third relies on the company type
    // set by the second. An identity number of blanks and a dash counts as missing.
    const struct {
        const char *name;
        const char *update;
        const char *message;
    } cases[] = {
        {"a person without an identity number", "UPDATE MUH_Firma SET [Vergi Türü] = 0, [TC Kimlik No] = ' - '", "'Tc kimlik no' girilmeli!"},
        {"a company without a tax number", "UPDATE MUH_Firma SET [Vergi Türü] = 1, [Vergi Sicil No] = ''", "'Vergi sicil no' girilmeli!"},
        {"an integrator without credentials",
         "UPDATE MUH_Firma SET [Vergi Sicil No] = '1', [fld_00_edefterEntegratoræ] = 'ICE', [fld_00_edefterUsernameæ] = 'u'",
         "'kullanıcı adı' ve 'parola' girilmeden devam edilemez!"},
    };
    for (const auto &c : cases) {
        run(QString::fromUtf8(c.update));
        J::EDefterBuild b;
        EXPECT_EQ(J::pf_int_eDefterVeriHazirla(3, b), 0) << c.name;
        EXPECT_EQ(b.message, QString::fromUtf8(c.message)) << c.name;
    }
    // The integrator is cleared and the tax number filled in, so the earlier checks pass and the
    // empty definition is the only reason left to stop.
    run(QStringLiteral("UPDATE MUH_Firma SET [fld_00_edefterEntegratoræ] = '', [Vergi Sicil No] = '1'"));
    design(QString());
    J::EDefterBuild b;
    EXPECT_EQ(J::pf_int_eDefterVeriHazirla(3, b), 0);
    EXPECT_EQ(b.message, QStringLiteral("'e-defter' alanları tanımlanmamış.\r\nTanımlamak istermisiniz?"));
}

TEST_P(EDefter, DefinitionsAndTheirColumns)
{
    // The older text form and a caption beginning with "Özel Alan".
    design(QStringLiteral("Sıra No©fld_identityæ©No®Borç©YD.Tutar©Tutar®Özel Alan 1©'x'©Ozel®Yevmiye Tarihi©YA.Tarih©Tarih"));
    J::EDefterBuild b;
    ASSERT_EQ(J::pf_int_eDefterVeriHazirla(4, b), 1) << b.message.toStdString();
    // These functions take no build: they describe the definitions read by the run above and have
    // to be called after it. Form 0 reads the work table by alias and includes the running number;
    // form 1 gives the source expressions and leaves that number out, because its COUNTER column
    // fills itself.
    EXPECT_EQ(J::pf_str_eDefterSelectList(0), QStringLiteral("SELECT fld_identityæ AS [No], [Tutar], [Ozel], [Tarih]"));
    EXPECT_EQ(J::pf_str_eDefterSelectList(1), QStringLiteral("SELECT YD.Tutar AS [Tutar], 'x' AS [Ozel], YA.Tarih AS [Tarih]"));
    const QList<QStringList> cols = J::eDefterColumns();
    ASSERT_EQ(cols.size(), 4);
    EXPECT_EQ(cols.at(0), QStringList({QStringLiteral("fld_identityæ"), QStringLiteral("COUNTER"), QString()}));
    // The column type follows the source: an amount becomes DBL, a typed constant TXT(255) and a
    // voucher date DATE.
    EXPECT_EQ(cols.at(1).value(1), QStringLiteral("DBL"));
    EXPECT_EQ(cols.at(2).value(1), QStringLiteral("TXT(255)"));
    EXPECT_EQ(cols.at(3).value(1), QStringLiteral("DATE"));
    // The older form holds no date format, so the date is written as yyyy-mm-dd. Voucher 12 is the
    // only one in April, and its two lines of 7 make the two rows.
    EXPECT_EQ(b.csvText, QStringLiteral("No;Tutar;Ozel;Tarih\r\n1;7;x;2024-04-01\r\n2;7;x;2024-04-01"));
}

TEST_P(EDefter, TheZipHoldsOneUtf8EntryAndTheOfficialDateMoves)
{
    J::EDefterBuild b;
    ASSERT_EQ(J::pf_int_eDefterVeriHazirla(3, b), 1);
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2024, 2, 29)});
    const QString chosen = path(QStringLiteral("secilen"));
    // With true the text is packed and not sent. The ZIP goes to the firm's _edefter folder, and a
    // copy goes to the chosen folder when one is given.
    const J::EDefterSendResult r = J::prEdfExport(3, true, b.csvText, chosen);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The name is built from the tax number in digits, the year and the Turkish month name, and
    // the CSV inside the ZIP has the same stem.
    const QString base = QStringLiteral("123456789.2024.Mart");
    EXPECT_EQ(r.zipPath, mdlQuxorDB::puMukDir_str() + QStringLiteral("_edefter/") + base + QStringLiteral(".zip"));
    const auto entries = qx::ZipArchive::readAll(r.zipPath);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(QString::fromUtf8(entries.value(base + QStringLiteral(".csv"))), b.csvText);
    EXPECT_TRUE(QFile::exists(chosen + QLatin1Char('/') + base + QStringLiteral(".zip")));
    // The official date moves from 29 February to the last day of the exported month. It only
    // moves forward: 30 June, set below, survives another export of March.
    EXPECT_EQ(value(QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM MUH_Firma")).toDouble(), day(2024, 3, 31));
    // A later official date stays.
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2024, 6, 30)});
    ASSERT_TRUE(J::prEdfExport(3, true, b.csvText, QString()).ok);
    EXPECT_EQ(value(QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM MUH_Firma")).toDouble(), day(2024, 6, 30));
}

TEST_P(EDefter, BothIntegratorSendsAndTheStatusRecord)
{
    FakeHttpService fake;
    ASSERT_TRUE(fake.start());
    // The address is known only once the fake server has started, so it is set after start() and
    // before the first send.
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake.baseUrl() + QStringLiteral("/api"));
    int next = 0;
    // Replies are numbered in the order of the requests, which lets a stored reference be traced
    // to its send: ICE gets REF-1, the months 1 to 3 get REF-2 to REF-4, and the repeated February
    // gets REF-5.
    fake.route("POST", "/api", FakeHandler([&next](const FakeRequest &) {
                   const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><webApi><issucceded>1</issucceded>"
                                                       "<message>Defter alındı</message><value>REF-%1</value></webApi>")
                                            .arg(++next);
                   return FakeReply::text(body.toUtf8(), 200, "application/xml; charset=utf-8");
               }));
    integrator(QStringLiteral("ICE"), QStringLiteral("kullanici"), QStringLiteral("gizli"));
    J::EDefterSendResult r = J::prEdfExport(3, false, QStringLiteral("a;b\r\n1;2"), QString());
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("Defter alındı"));
    ASSERT_EQ(fake.requestCount(), 1);
    qx::formats::XmlNode sent;
    ASSERT_TRUE(sent.loadBytes(fake.lastRequest().body));
    EXPECT_EQ(sent.childContent(QStringLiteral("header|command")), QStringLiteral("edefter[ice]"));
    EXPECT_FALSE(QString::fromUtf8(fake.lastRequest().body).contains(QStringLiteral("gizli"))) << "the password travels enciphered";
    // A send through ICE leaves no status record; the records below come from the UYUMSOFT_KURUM
    // sends.
    EXPECT_TRUE(J::eDefterDurum().isEmpty());

    integrator(QStringLiteral("UYUMSOFT_KURUM"), QStringLiteral("kullanici"), QStringLiteral("gizli"));
    for (const int month : {1, 2, 3})
        ASSERT_TRUE(J::prEdfExport(month, false, QStringLiteral("a;b"), QString()).ok) << month;
    EXPECT_TRUE(fake.lastRequest().body.contains("edefter[uyumkurumsal]"));
    // The file name stem is the tax id in digits only.
    EXPECT_TRUE(fake.lastRequest().body.contains("123456789")) << fake.lastRequest().body.toStdString();
    EXPECT_FALSE(fake.lastRequest().body.contains("12-345"));
    QList<J::SendBook> books = J::eDefterDurum();
    ASSERT_EQ(books.size(), 3);
    EXPECT_EQ(books.at(2).id, QStringLiteral("REF-4"));
    EXPECT_EQ(books.at(2).date1, QStringLiteral("01.03.2024"));
    EXPECT_EQ(books.at(2).date2, QStringLiteral("31.03.2024"));
    // Sending a month again replaces its record: there are still three, and February now holds the
    // new reference REF-5.
    ASSERT_TRUE(J::prEdfExport(2, false, QStringLiteral("a;b"), QString()).ok);
    books = J::eDefterDurum();
    ASSERT_EQ(books.size(), 3);
    EXPECT_EQ(books.at(1).id, QStringLiteral("REF-5"));
    EXPECT_EQ(books.at(1).date1, QStringLiteral("01.02.2024"));

    // A refusal packs nothing and shows the service's message.
    fake.route("POST", "/api", FakeReply::text("<webApi><issucceded>0</issucceded><message>Yetkisiz</message></webApi>"));
    r = J::prEdfExport(4, false, QStringLiteral("a;b"), QString());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.zipPath.isEmpty());
    EXPECT_FALSE(QFile::exists(mdlQuxorDB::puMukDir_str() + QStringLiteral("_edefter/123456789.2024.Nisan.zip")));

    // Missing credentials at the send.
    integrator(QStringLiteral("UYUMSOFT_BILGI"), QStringLiteral("kullanici"), QString());
    QString m;
    // The send function is called directly here, so its own credential check has to answer: it
    // returns 0 and puts the reason into the last argument.
    EXPECT_EQ(J::pf_int_eDefterGonderUyumsoft(QStringLiteral("uyumbilgi"), QStringLiteral("a"), 3, QStringLiteral("1"), m), 0);
    EXPECT_EQ(m, QStringLiteral("Şifre Girilmeli!"));
}

QUXOR_ENGINE_SUITE(EDefter);

}  // namespace
