// The outside document service's transfer against a fake of the maker's web
// API: fetch in XML and in JSON, choose, post per document and per kind and
// span of days, the feedback of documents and new accounts, documents taken
// over before, the counterparties' register numbers and the time limit.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/mdlTool.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "muh/core/MdlMuhasebe_Mihsap.h"
#include "muh/core/clsMihsap.h"
#include "testing/fakes/FakeMihsapService.h"

namespace {

using quxor::testing::FakeMihsapService;

const QString kMtUser = QStringLiteral("ofis.mihsap");
// SetUp stores this pair in the SM1 row and the fake is constructed with it, so both sides must
// keep taking it from these two constants.
const QString kMtPass = QStringLiteral("Gizli;Şifre-42");

// One row per document under a header of field names. The number columns differ on purpose of
// CounterpartiesAreRegisteredWithCleanNumbers: M1's tax number has ten digits once its spaces go,
// M2's has nine, and M3 carries an eleven-digit identity number instead.
const QString kMtDocs = QStringLiteral(
    "fld_str_mihsapIDæ;fld_str_quxorIDæ;fld_str_eTuræ;fld_dat_trhæ;fld_str_eNoæ;fld_str_firmaæ;fld_str_ackæ;fld_str_vNoæ;fld_str_tckNoæ\n"
    "M1;Q1;Alış Faturası;02.03.2024;A-1;Deniz Ltd;Mal alımı;123 456 7890;\n"
    "M2;Q2;Alış Faturası;03.03.2024;A-2;Kara A.Ş.;;123456789;\n"
    "M3;Q3;Satış Faturası;03.03.2024;S-1;Ege Ltd;Satış;;111 222 333 44\n"
    "M4;Q4;Alış Faturası;31.03.2024;A-3;Deniz Ltd;;1234567890;\n");
// Debit and credit balance within each document: M1 100+20=120, M2 50=50, M3 236=200+36, M4 10=10.
// The expected voucher totals are sums of these rows. The code 191-01 comes with a dash and is
// expected in the journal as 191.01.
const QString kMtLines = QStringLiteral(
    "fld_str_mihsapIDæ;fld_str_hKodæ;fld_dbl_brcæ;fld_dbl_alcæ\n"
    "M1;153;100;0\nM1;191-01;20;0\nM1;320.01;0;120\n"
    "M2;770.01;50;0\nM2;320.01;0;50\n"
    "M3;120;236;0\nM3;600;0;200\nM3;391.01;0;36\n"
    "M4;153;10;0\nM4;320.02;0;10\n");
// 320.01 is already in the fixture's chart, so only 191.01 and 770.01 count as new. Their names
// carry an asterisk, quotes and brackets that must not reach the chart.
const QString kMtAccounts = QStringLiteral("fld_str_hKodæ;fld_str_hAdiæ\n320.01;SATICI A\n191.01;İndirilecek* KDV\n770.01;GENEL 'YÖNETİM' [GİDERLERİ]\n");

class MihsapTransfer : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A fatal assertion or a skip in the base SetUp ends only that function, so it has to be
        // checked here before the connections are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        // This row must exist before clsMihsap is built below: the firm names it by the code SM1,
        // on the same connection the object receives.
        run(mdlQuxorDB::puCn_ado(3), QStringLiteral("INSERT INTO SMM_Bilgileri ( [SM Kullanıcı Kodu], [SM Adı], [mihsap user], [mihsap password] ) "
                                                    "VALUES ( 'SM1', 'Ayşe', ?, ? )"),
            {kMtUser, MdlQuxorGenel::gs_xxx_sifreYaz(kMtPass)});
        ClsVals firm;
        firm.setValue(QStringLiteral("Adı"), QStringLiteral("ABC"));
        firm.setValue(QStringLiteral("Vergi Türü"), 1);
        firm.setValue(QStringLiteral("Vergi Sicil No"), QStringLiteral("1234567890"));
        firm.setValue(QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("SM1"));
        who_ = std::make_unique<clsMihsap>(&firm, mdlQuxorDB::puCn_ado(3));
        // Fatal, because without this authority none of the fetches below could be expected to
        // succeed.
        ASSERT_EQ(who_->pupAuthority_int(), 1);
        ASSERT_TRUE(fake_.start());
        // Must follow start(), since the address is taken from the running fake. It points the
        // transfer at the fake for the length of the test.
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.address());
        // The tables go in the order documents, lines, accounts, with the fourth left empty. A
        // test that changes one of them passes all four again.
        fake_.setDocuments(QStringLiteral("fatura"), {kMtDocs, kMtLines, kMtAccounts, QString()});
        ayar_.month = 3;
        ayar_.date1 = QDate(2024, 3, 1);
        // M4 is dated 31 March, so the last day of the range has to be included.
        ayar_.date2 = QDate(2024, 3, 31);
        qx::DbConnectionPtr parties = mdlQuxorDB::puCn_ado(4);
        ASSERT_TRUE(parties);
        // Emptied so that the counterparties test, which reads the whole table, finds only the
        // rows its own posting registered.
        run(parties, QStringLiteral("DELETE FROM GNL_Aciklama"));
    }
    void TearDown() override
    {
        // The values are cleared while the test's settings folder is still in force; the folder
        // itself is put back after them.
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("MihsapTimeout"), QString());
        qx::formats::setSettingsFolder(QString());
        // Released before the base TearDown because it was built on one of the fixture's
        // connections. An early return from SetUp leaves it null, which reset() accepts.
        who_.reset();
        MuhDbTest::TearDown();
    }
    // Fetches and posts the checked documents; the posting's result.
    int fetchAndPost(clsMihsapTransfer &t, const std::function<void(clsMihsapTransfer &)> &choose = {})
    {
        QString message;
        // A fatal assertion cannot be used in a function that returns int, so a failed fetch is
        // recorded here and the posting is still attempted. The fetch's message stays local;
        // message_ holds the text of the posting alone.
        EXPECT_EQ(t.prMihsapDataBegin_int(ayar_, *who_, message), 1) << message.toStdString();
        // The choice belongs between fetch and posting. Without a callback the documents keep the
        // state the fetch gave them, which is checked.
        if (choose)
            choose(t);
        const int rc = t.prMihsapDataEnd_int(ayar_, *who_, message_);
        return rc;
    }
    QString vouchers()
    {
        // One entry per voucher: date, description, debit, credit and number of lines. The inner
        // join leaves out a voucher without lines. Ordering by date and then description puts a
        // purchase before a sale of the same day.
        return rows(QStringLiteral("SELECT YA.Tarih, YA.[Açıklama], YA.[Borç], YA.[Alacak], COUNT(*) FROM MUH_YevmiyeAna AS YA "
                                   "INNER JOIN MUH_YevmiyeDetay AS YD ON YD.YevmiyeRowID = YA.RowID "
                                   "GROUP BY YA.RowID, YA.Tarih, YA.[Açıklama], YA.[Borç], YA.[Alacak] ORDER BY YA.Tarih, YA.[Açıklama]"));
    }
    static QString d(int m, int dd) { return QString::number(day(2024, m, dd)); }
    // GoogleTest builds a new fixture object for each test, so the call log starts empty every
    // time. Within one test it keeps growing, so a second posting adds a second feedback entry.
    FakeMihsapService fake_{kMtUser, kMtPass};
    std::unique_ptr<clsMihsap> who_;
    MihsapAyar ayar_;
    QString message_;
};

TEST_P(MihsapTransfer, FetchChooseAndPostPerDocumentInXmlAndJson)
{
    for (const auto format : {FakeMihsapService::Format::Xml, FakeMihsapService::Format::Json}) {
        SCOPED_TRACE(format == FakeMihsapService::Format::Xml ? "xml" : "json");
        // Both tables are emptied between the rounds, lines before headers. If the lines stayed,
        // their tags would mark the documents as taken over and the JSON round would post nothing.
        // The chart is not reset, which the new-account check below relies on.
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        fake_.setFormat(format);
        clsMihsapTransfer t(year());
        ASSERT_EQ(fetchAndPost(t, [](clsMihsapTransfer &x) {
                      EXPECT_EQ(x.documentCount(), 4);
                      // Unchecking M2 leaves M1, M3 and M4, hence three vouchers and no entry for
                      // 50.
                      EXPECT_TRUE(x.setChecked(QStringLiteral("M2"), false));
                  }),
                  1)
            << message_.toStdString();
        EXPECT_EQ(message_, QStringLiteral("İşlem tamamlandı."));
        EXPECT_EQ(t.vouchersPosted(), 3);
        EXPECT_EQ(vouchers(), QStringLiteral("%1|Alış Faturası|120|120|3;%2|Satış Faturası|236|236|3;%3|Alış Faturası|10|10|2")
                                  .arg(d(3, 2), d(3, 3), d(3, 31)));
        // Each line: the document's date, number, counterparty, kind 4 and the tag.
        EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Evrak Tarihi], [Evrak No], [Açıklama], [Evrak Türü], SpclTag "
                                      "FROM MUH_YevmiyeDetay WHERE [Evrak No] = 'A-1' ORDER BY RowID")),
                  QStringLiteral("153|0|100|%1|A-1|Deniz Ltd|4|mihsap{ mihsapId:M1 quxorId:Q1 };"
                                 "191.01|0|20|%1|A-1|Deniz Ltd|4|mihsap{ mihsapId:M1 quxorId:Q1 };"
                                 "320.01|1|120|%1|A-1|Deniz Ltd|4|mihsap{ mihsapId:M1 quxorId:Q1 }")
                      .arg(d(3, 2)));
    }
    // The chosen ids go back in the posting's order; the two accounts the chart lacked were opened and reported.
    EXPECT_EQ(fake_.dataOf(QStringLiteral("mihsap[feedbackFatura]")), QStringList({"[M1,M4,M3]", "[M1,M4,M3]"}));
    // One entry for two rounds: the first opened both accounts and the second found them in the
    // chart. 770.01 is used only by the unchecked M2, so accounts are opened from the fetched list
    // and not from the posted documents.
    EXPECT_EQ(fake_.dataOf(QStringLiteral("mihsap[feedbackNewHesapPlan]")), QStringList({"191.01,770.01"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] IN ('191.01', '770.01') "
                                  "ORDER BY [Hesap Kodu]")),
              QStringLiteral("191.01|İndirilecek KDV;770.01|GENEL YÖNETİM GİDERLERİ"));
    for (const auto &c : fake_.calls())
        EXPECT_TRUE(c.credentialsEnciphered) << c.command.toStdString();
}

TEST_P(MihsapTransfer, IntervalThreeGivesAVoucherAKindAndASpan)
{
    const auto spans = mdlTool::gDatePeriods(QDate(2024, 3, 1), QDate(2024, 3, 31), 3);
    // 31 days in steps of three give ten full spans, 1-3 up to 28-30 March, and an eleventh that
    // holds only the 31st.
    ASSERT_EQ(spans.size(), 11);
    EXPECT_EQ(spans.first().start, QDate(2024, 3, 1));
    EXPECT_EQ(spans.first().end, QDate(2024, 3, 3));
    EXPECT_EQ(spans[1].start, QDate(2024, 3, 4));
    EXPECT_EQ(spans.last().start, QDate(2024, 3, 31));
    EXPECT_EQ(spans.last().end, QDate(2024, 3, 31));
    ayar_.dateInterval = 3;
    ayar_.yaAciklama = 1;  // locked to the document kind with an interval
    clsMihsapTransfer t(year());
    // Nothing is unchecked here, so M1 and M2 fall together in the first span: 120+50=170 with
    // 3+2=5 lines. M3 lies in the same span but is a sale, so it gets its own voucher.
    ASSERT_EQ(fetchAndPost(t), 1) << message_.toStdString();
    // 1-3 March: the two purchases in one voucher, the sale in its own;
    // 31 March alone. Each dated with its span's last day.
    EXPECT_EQ(vouchers(), QStringLiteral("%1|Alış Faturası|170|170|5;%1|Satış Faturası|236|236|3;%2|Alış Faturası|10|10|2")
                              .arg(d(3, 3), d(3, 31)));
    // A line keeps its own document's date.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [Evrak Tarihi] FROM MUH_YevmiyeDetay WHERE [Evrak No] = 'A-1'")), d(3, 2));
    // Asked through the class and not through t, so the interval has to outlive the transfer that
    // used it. A kind that was never posted with one gives 0.
    EXPECT_EQ(clsMihsapTransfer::prMihsapAralik(QStringLiteral("fatura")), 3) << "the interval is remembered per kind";
    EXPECT_EQ(clsMihsapTransfer::prMihsapAralik(QStringLiteral("banka")), 0);
}

TEST_P(MihsapTransfer, DocumentsTakenOverBefore)
{
    {
        clsMihsapTransfer t(year());
        ASSERT_EQ(fetchAndPost(t), 1);
        EXPECT_EQ(t.vouchersPosted(), 4);
    }
    // The same pair of ids again, fetched for another range: nothing new.
    ayar_.date1 = QDate(2024, 4, 1);
    // The range stays in April for the rest of the test, yet M1, dated 2 March, is posted again
    // below. So the zero that follows comes from the matching ids and not from the dates.
    ayar_.date2 = QDate(2024, 4, 30);
    {
        clsMihsapTransfer t(year());
        // A posting that finds nothing new still succeeds with 1; only vouchersPosted() shows that
        // nothing was written.
        ASSERT_EQ(fetchAndPost(t), 1);
        EXPECT_EQ(t.vouchersPosted(), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 4);
    }
    // A new second id: the earlier lines go with their voucher, the document is posted anew.
    QString docs = kMtDocs;
    // Only M1's second id changes. The other three pairs still match their tags, so exactly one
    // voucher is posted.
    docs.replace(QStringLiteral("M1;Q1;"), QStringLiteral("M1;Q1b;"));
    fake_.setDocuments(QStringLiteral("fatura"), {docs, kMtLines, kMtAccounts, QString()});
    {
        clsMihsapTransfer t(year());
        ASSERT_EQ(fetchAndPost(t), 1);
        EXPECT_EQ(t.vouchersPosted(), 1);
    }
    // Still four, because M1's old voucher went when the new one came.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 4);
    // The space after M1 in the pattern ends the id, so an id such as M10 would not match. A
    // single distinct tag shows that no line with the old id is left.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT SpclTag FROM MUH_YevmiyeDetay WHERE SpclTag LIKE 'mihsap{ mihsapId:M1 %'")),
              QStringLiteral("mihsap{ mihsapId:M1 quxorId:Q1b }"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Evrak No] = 'A-1'")), 3);
}

TEST_P(MihsapTransfer, AnEarlierCopyThatCannotBeRemovedIsSkippedAndReported)
{
    {
        clsMihsapTransfer t(year());
        ASSERT_EQ(fetchAndPost(t), 1);
    }
    // One of M2's lines moved into M4's voucher: M2 now sits in two
    // vouchers; M1's voucher lies on the official print date.
    const qint64 m4 = value(QStringLiteral("SELECT MAX(YevmiyeRowID) FROM MUH_YevmiyeDetay WHERE [Evrak No] = 'A-3'")).toLongLong();
    // The lowest RowID of A-2 is its 770.01 line, a debit of 50. That amount is what M4's old
    // voucher is left with at the end.
    const qint64 line = value(QStringLiteral("SELECT MIN(RowID) FROM MUH_YevmiyeDetay WHERE [Evrak No] = 'A-2'")).toLongLong();
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET YevmiyeRowID = ? WHERE RowID = ?"), {m4, line});
    // Set to the very day of M1's voucher, so the test covers the limit itself: a voucher dated on
    // the print date is already closed to changes.
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2024, 3, 2)});
    QString docs = kMtDocs;
    // M1, M2 and M4 get new second ids, such as Q1 to X1, and so have an earlier copy to remove.
    // M3 keeps Q3 and counts as taken over unchanged.
    for (const char *id : {"M1;Q1;", "M2;Q2;", "M4;Q4;"})
        docs.replace(QString::fromUtf8(id), QString::fromUtf8(id).replace(QStringLiteral(";Q"), QStringLiteral(";X")));
    fake_.setDocuments(QStringLiteral("fatura"), {docs, kMtLines, kMtAccounts, QString()});
    // The RowIDs are kept along with the amounts, because lines deleted and posted again could
    // show equal amounts under new ids.
    const QString printed = rows(QStringLiteral("SELECT YD.RowID, YD.Tutar FROM MUH_YevmiyeDetay AS YD WHERE [Evrak No] = 'A-1' ORDER BY YD.RowID"));
    clsMihsapTransfer t(year());
    ASSERT_EQ(fetchAndPost(t), 1);
    // M4 alone could be taken out of its voucher: posted again under its new id.
    EXPECT_EQ(t.vouchersPosted(), 1);
    EXPECT_EQ(t.skipped().size(), 2);
    EXPECT_TRUE(message_.contains(QStringLiteral("Aktarılmayan evraklar: M1"))) << message_.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT YD.RowID, YD.Tutar FROM MUH_YevmiyeDetay AS YD WHERE [Evrak No] = 'A-1' ORDER BY YD.RowID")), printed)
        << "nothing on or before the print date changes";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Evrak No] = 'A-2'")), 2) << "not posted twice";
    // M4's old voucher keeps the moved line, with its totals recomputed.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE RowID = ?"), {m4}), QStringLiteral("50|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT SpclTag FROM MUH_YevmiyeDetay WHERE [Evrak No] = 'A-3'")),
              QStringLiteral("mihsap{ mihsapId:M4 quxorId:X4 }"));
    // The skipped M1 and M2 are not confirmed to the service, while M3 is, although nothing new
    // was posted for it. last() is needed because the first posting left an entry too.
    EXPECT_EQ(fake_.dataOf(QStringLiteral("mihsap[feedbackFatura]")).last(), QStringLiteral("[M4,M3]"));
}

TEST_P(MihsapTransfer, CounterpartiesAreRegisteredWithCleanNumbers)
{
    ayar_.aciklama = true;
    clsMihsapTransfer t(year());
    ASSERT_EQ(fetchAndPost(t), 1);
    // M1 and M4 name the same party with its number written in two ways, and it is registered
    // once. Kara A.Ş. is registered although its nine-digit number is dropped.
    EXPECT_EQ(rows(mdlQuxorDB::puCn_ado(4), QStringLiteral("SELECT [Ünvanı], COALESCE([Vergi Sicil No], ''), COALESCE([TC Kimlik No], ''), "
                                                           "[Ülkesi], [BA BS] FROM GNL_Aciklama ORDER BY [Ünvanı]")),
              QStringLiteral("Deniz Ltd|1234567890||52|2;Ege Ltd||11122233344|52|2;Kara A.Ş.|||52|2"));
    // Once spaces are removed, a tax number is kept only with ten digits and an identity number
    // only with eleven. A wrong length or a letter empties the value; it is never cut or padded.
    const struct {
        const char *tax, *id, *taxOut, *idOut;
    } cases[] = {
        {"123 456 7890", "", "1234567890", ""}, {"123456789", "", "", ""},     {"12345678901", "", "", ""},
        {"12345A7890", "", "", ""},             {"", "111 222 333 44", "", "11122233344"}, {"", "1112223334", "", ""},
    };
    for (const auto &c : cases) {
        QString tax = QString::fromUtf8(c.tax), id = QString::fromUtf8(c.id);
        // Both arguments are rewritten in place, so each case needs fresh copies.
        clsMihsapTransfer::prNumbersRestore(tax, id);
        EXPECT_EQ(tax, QString::fromUtf8(c.taxOut)) << c.tax;
        EXPECT_EQ(id, QString::fromUtf8(c.idOut)) << c.id;
    }
}

TEST_P(MihsapTransfer, NothingChosenAndNoNewAccount)
{
    account(QStringLiteral("191"), QStringLiteral("KDV"), false);
    // With 191.01 and 770.01 opened beforehand, every account in the service's list is already in
    // the chart.
    account(QStringLiteral("191.01"), QStringLiteral("KDV"), true);
    account(QStringLiteral("770"), QStringLiteral("GİDER"), false);
    account(QStringLiteral("770.01"), QStringLiteral("GİDER"), true);
    clsMihsapTransfer t(year());
    ASSERT_EQ(fetchAndPost(t, [](clsMihsapTransfer &x) { EXPECT_TRUE(x.setAllChecked(false)); }), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);
    // An empty choice is still reported, as an empty list, whereas the new-account feedback is not
    // sent at all when there is nothing to tell.
    EXPECT_EQ(fake_.dataOf(QStringLiteral("mihsap[feedbackFatura]")), QStringList({"[]"}));
    EXPECT_TRUE(fake_.dataOf(QStringLiteral("mihsap[feedbackNewHesapPlan]")).isEmpty());
}

TEST_P(MihsapTransfer, AFetchPastTheTimeLimitAndARefusedOne)
{
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("MihsapTimeout"), QStringLiteral("1"));
    // The reply takes 2.5 seconds against a limit of 1 second, so the fetch has to give up while
    // the fake is still waiting.
    fake_.setFetchDelayMs(2500);
    clsMihsapTransfer t(year());
    QString message;
    EXPECT_EQ(t.prMihsapDataBegin_int(ayar_, *who_, message), 0);
    EXPECT_TRUE(message.contains(QStringLiteral("1 saniye içinde yanıt vermedi"))) << message.toStdString();
    EXPECT_FALSE(t.temp());
    // With the delay gone, the refusal below cannot be put down to the time limit.
    fake_.setFetchDelayMs(0);
    ClsVals firm;
    firm.setValue(QStringLiteral("Vergi Türü"), 1);
    firm.setValue(QStringLiteral("Vergi Sicil No"), QStringLiteral("1234567890"));
    // This firm has no SM Kullanıcı Kodu and the object gets no connection, so there are no
    // credentials to fetch with.
    clsMihsap stranger(&firm, nullptr);
    EXPECT_EQ(t.prMihsapDataBegin_int(ayar_, stranger, message), 0);
    EXPECT_FALSE(message.isEmpty());
}

TEST_P(MihsapTransfer, TheTemporaryDatabaseGoesWithTheTransfer)
{
    // Declared outside the block so that the path can still be checked once the transfer has been
    // destroyed.
    QString path;
    {
        clsMihsapTransfer t(year());
        QString message;
        ASSERT_EQ(t.prMihsapDataBegin_int(ayar_, *who_, message), 1);
        path = t.tempPath();
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(qx::DbConnection::exists(path, GetParam()));
        // A fetch marks all its documents as checked, which is why a posting without a choice
        // takes all four.
        EXPECT_EQ(value(t.temp(), QStringLiteral("SELECT COUNT(*) FROM tbl_mihsapYAæ WHERE xxCheck = True")).toInt(), 4);
    }
    EXPECT_FALSE(qx::DbConnection::exists(path, GetParam()));
}

QUXOR_ENGINE_SUITE(MihsapTransfer);

}  // namespace
