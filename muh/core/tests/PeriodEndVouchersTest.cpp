// The closing and opening vouchers of the period-end run, the guard of the
// next year's opening voucher and the cancel of a period's vouchers, on
// both engines, over the taxpayer's 2024 and 2025.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_FisUret.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_DonemSonu.h"
#include "testing/fixtures/DataRootBuilder.h"

namespace {

using namespace MdlMuhasebe;

// Adds the taxpayer's 2025 file to the 2024 year that the base fixture opens. Tests write 2024
// through voucher() and account(), and 2025 through nextAccount(), then compare the stored rows as
// text.
class PeriodEndVouchers : public MuhDbTest
{
protected:
    void SetUp() override
    {
        // The base goes first because root() is used below. A fatal failure or skip in it only
        // returns here, so it has to be looked for before building on a half-made root.
        MuhDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{3, "ABC", 2025}}, &err)) << err.toStdString();
        next_ = mdlDatabaseAdo::DBCNOpen(mdlQuxorDB::puMukDir_str() + QStringLiteral("2025muh.wdb"));
        ASSERT_TRUE(next_);
        // The chart of 2025 starts empty, so a test's nextAccount calls are the whole chart and a
        // missing account is missing on purpose.
        run(next_, QStringLiteral("DELETE FROM MUH_HesapPlani"));
        run(next_, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'ABC', ?, ?, 1 )"),
            {day(2025, 1, 1), day(2025, 12, 31)});
    }
    void TearDown() override
    {
        // work_ is still null in tests that never opened a work file, and so is next_ when SetUp
        // stopped early, since GoogleTest runs TearDown even then.
        DSONU_TmpfileClose(work_);
        if (next_)
            mdlDatabaseAdo::DBCNClose(next_);
        next_.reset();
        MuhDbTest::TearDown();
    }
    void nextAccount(const char *code, const char *name, bool detail)
    {
        // A detail account is stored as -1 and a group as 0, the same values the chart queries
        // below expect back.
        run(next_, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
            {QString::fromUtf8(code), QString::fromUtf8(name), detail ? -1 : 0});
    }
    // "code side amount" of a voucher's lines, in code order.
    QString lines(const qx::DbConnectionPtr &cn, qint64 id)
    {
        // Fields are joined with | and rows with ; so a credit of 5000 on 100.01 followed by one
        // of 1180 on 120 reads "100.01|1|5000;120|1|1180". BA 0 is the debit side and 1 the credit
        // side.
        return rows(cn, QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY [Hesap Kodu]"),
                    {id});
    }
    // The closing voucher of 2024 built and saved.
    qint32 close2024()
    {
        QString err;
        // A second call in the same test fills the same work file again. The lines of the earlier
        // run must not add up with the new ones: 120 has to come out as 1200, not 1180 + 1200.
        if (!work_)
            work_ = DSONU_TmpfileOpen(year(), &err);
        EXPECT_TRUE(work_) << err.toStdString();
        if (!work_)
            return 0;
        EXPECT_TRUE(DSONU_FisKpns(work_, year(), &err)) << err.toStdString();
        // 5 and 7 are stored as [Fiş Tipi] and [Kaynak Program]. The id alone does not tell a
        // failure from an empty work file, which also gives 0, so err is looked at as well.
        const qint32 id = DSONU_SaveMainFile(work_, year(), QStringLiteral("Kapanış Fişimiz"), QDate(2024, 12, 31), 5, 7, 0, nullptr, &err);
        EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        return id;
    }

    // The opening lines of 2024's closing voucher in 2025's chart.
    QString opening()
    {
        QString table, err;
        // The result is text with a header line and then one "code;side;amount" line for each
        // opening line. The call also writes to 2025: accounts missing from its chart are copied
        // from 2024, so a second call may start from a different chart.
        EXPECT_TRUE(puAcilisSatirlari_obj(year(), next_, &table, &err)) << err.toStdString();
        return table;
    }

    qx::DbConnectionPtr next_, work_;
};

TEST_P(PeriodEndVouchers, TheClosingVoucherReversesEveryBalanceAndIsRewrittenInPlace)
{
    // The arguments are the RowID, the date, the voucher type and the lines as code, side and
    // amount. Then come the active flag, the journal number and the source program where a test
    // needs them.
    voucher(9001, QDate(2024, 1, 2), 1, {{"100.01", 0, 5000}, {"320.01", 1, 5000}});
    voucher(9002, QDate(2024, 3, 5), 4, {{"120", 0, 1180}, {"600", 1, 1180}});
    voucher(9003, QDate(2024, 4, 1), 4, {{"120", 0, 777}, {"600", 1, 777}}, false);  // cancelled: left out
    // These amounts vanish at two decimals. 153 is left with 1.002 - 0.998 = 0.004 and 320.02 with
    // 0.004, so neither gets a closing line, and 100.01 with 4999.996 still closes at 5000.
    voucher(9004, QDate(2024, 5, 1), 4, {{"153", 0, 1.002}, {"153", 1, 0.998}, {"100.01", 1, 0.004}, {"320.02", 0, 0.004}});
    const qint32 id = close2024();
    ASSERT_GT(id, 0);
    // Each balance stands on its opposite side: the debit of 1180 on 120 is closed by a credit.
    // With the cancelled voucher counted it would have been 1957.
    EXPECT_EQ(lines(year(), id), QStringLiteral("100.01|1|5000;120|1|1180;320.01|0|5000;600|0|1180"));
    // "Kapanış" in [Özel Kod 1] was not passed by close2024; the save adds it by itself.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Fiş Tipi], [Kaynak Program], [Açıklama], [Özel Kod 1] FROM MUH_YevmiyeAna WHERE RowID = ?"),
                   {id}),
              QStringLiteral("5|7|Kapanış Fişimiz|Kapanış"));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [Açıklama] FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ?"), {id}),
              QStringLiteral("Kapanış Fişimiz"));
    // A rerun keeps the RowID and starts the journal number again.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Yevmiye No] = 9 WHERE RowID = ?"), {id});
    // The new sale raises 120 and 600 from 1180 to 1200. The rerun has to leave the stored closing
    // voucher out of the balances, or only this 20 would remain to be closed.
    voucher(9005, QDate(2024, 6, 1), 4, {{"120", 0, 20}, {"600", 1, 20}});
    EXPECT_EQ(close2024(), id);
    EXPECT_EQ(lines(year(), id), QStringLiteral("100.01|1|5000;120|1|1200;320.01|0|5000;600|0|1200"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Fiş Tipi] = 5")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT [Yevmiye No] FROM MUH_YevmiyeAna WHERE RowID = ?"), {id}), 0);
    // No work line: nothing is saved and the voucher stays.
    QString err;
    DSONU_TmpfileClose(work_);
    work_ = DSONU_TmpfileOpen(year(), &err);
    ASSERT_TRUE(work_) << err.toStdString();
    EXPECT_EQ(DSONU_SaveMainFile(work_, year(), QStringLiteral("Kapanış Fişimiz"), QDate(2024, 12, 31), 5, 7), 0);
    EXPECT_EQ(lines(year(), id), QStringLiteral("100.01|1|5000;120|1|1200;320.01|0|5000;600|0|1200"));
}

TEST_P(PeriodEndVouchers, OpeningLinesFollowTheNextYearsChart)
{
    account(QStringLiteral("120.90"), QStringLiteral("ALICI GRUBU"), false);
    account(QStringLiteral("120.90.01"), QStringLiteral("ALICI 1"), true);
    // A voucher of type 5 written straight to the tables serves as the closing voucher, so the
    // test can name accounts and sides freely without a closing run.
    voucher(9001, QDate(2024, 12, 31), 5,
            {{"100.01", 1, 5000}, {"120", 1, 1180}, {"120.90.01", 1, 50}, {"320.01", 0, 5000}, {"320.02", 0, 1230}});
    nextAccount("100", "KASA", false);
    nextAccount("100.01", "TL KASASI", true);
    nextAccount("120", "ALICILAR", false);  // a group now
    nextAccount("120.01", "YENİ ALICI", true);
    nextAccount("320", "SATICILAR", false);
    nextAccount("320.01", "SATICI A", true);
    QStringList got = opening().split(u'\n');
    EXPECT_EQ(got.takeFirst(), QStringLiteral("Hesap Kodu;BA;Tutar"));
    // 120 goes to its first detail account; 120.90.01 and its group come over.
    EXPECT_EQ(got, (QStringList{QStringLiteral("100.01;0;5000.00"), QStringLiteral("120.01;0;1180.00"),
                                QStringLiteral("120.90.01;0;50.00"), QStringLiteral("320.01;1;5000.00"),
                                QStringLiteral("320.02;1;1230.00")}));
    // 120.90.01 arrives with its missing group 120.90, and each copied account keeps its 2024 name
    // and its group or detail mark.
    EXPECT_EQ(rows(next_, QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] IN "
                                         "( '120.90', '120.90.01', '320.02' ) ORDER BY [Hesap Kodu]")),
              QStringLiteral("120.90|ALICI GRUBU|0;120.90.01|ALICI 1|-1;320.02|SATICI B|-1"));
    // The first detail account under the group, whatever its level; none drops the line.
    run(next_, QStringLiteral("DELETE FROM MUH_HesapPlani WHERE [Hesap Kodu] = '120.01'"));
    // The copy made by the first call is still in 2025's chart, so with 120.01 gone the 1180 of
    // account 120 lands on 120.90.01, two levels down.
    EXPECT_TRUE(opening().contains(QStringLiteral("\n120.90.01;0;1180.00\n")));
    run(next_, QStringLiteral("DELETE FROM MUH_HesapPlani WHERE [Hesap Kodu] = '120.90.01'"));
    // Five closing lines give four here. Account 120 finds no detail account when its turn comes
    // and is dropped; 120.90.01 comes later in code order and is copied over again for its own
    // line.
    EXPECT_EQ(acilisSatirlariOku(opening()).size(), 4);
    // No closing voucher: an empty table.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False"));
    // An inactive closing voucher counts as none. The call still succeeds, which opening()
    // expects, and gives no lines.
    EXPECT_EQ(acilisSatirlariOku(opening()).size(), 0);
}

// A detail account that became a group opens on its lowest sub-account,
// whatever order the chart's rows were stored in.
TEST_P(PeriodEndVouchers, ARegroupedAccountOpensOnItsLowestSubAccount)
{
    account(QStringLiteral("102"), QStringLiteral("BANKALAR"), false);
    account(QStringLiteral("102.03"), QStringLiteral("BANKA C"), true);
    voucher(9001, QDate(2024, 12, 31), 5, {{"102.03", 1, 750}, {"320.01", 0, 750}});
    nextAccount("102", "BANKALAR", false);
    nextAccount("102.03", "BANKA C", false);
    // .02 is stored before .01 on purpose: a lookup that took the first row in storage order would
    // return the wrong account.
    nextAccount("102.03.02", "BANKA C USD", true);
    nextAccount("102.03.01", "BANKA C TL", true);
    nextAccount("320", "SATICILAR", false);
    nextAccount("320.01", "SATICI A", true);
    QString found;
    ASSERT_TRUE(ACL_AltHesapBul(ServiceDb::DbRef(next_), QStringLiteral("102.03"), &found));
    EXPECT_EQ(found, QStringLiteral("102.03.01"));
    EXPECT_TRUE(opening().contains(QStringLiteral("\n102.03.01;0;750.00"))) << opening().toStdString();
}

// A chart that cannot be read is a failure that names it, never "no
// sub-account" or an opening without the line.
TEST_P(PeriodEndVouchers, AChartThatCannotBeReadFailsTheOpeningLines)
{
    voucher(9001, QDate(2024, 12, 31), 5, {{"102.03", 1, 750}, {"320.01", 0, 750}});
    nextAccount("102.03", "BANKA C", false);
    nextAccount("102.03.01", "BANKA C TL", true);
    run(next_, QStringLiteral("DROP TABLE MUH_HesapPlani"));
    // The preset "x" proves that a failed lookup clears its result, so a caller cannot go on with
    // an old code.
    QString found = QStringLiteral("x"), err;
    EXPECT_FALSE(ACL_AltHesapBul(ServiceDb::DbRef(next_), QStringLiteral("102.03"), &found, &err));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(err.startsWith(QStringLiteral("'102.03' hesabının alt hesapları okunamadı: "))) << err.toStdString();
    QString table;
    err.clear();
    EXPECT_FALSE(puAcilisSatirlari_obj(year(), next_, &table, &err));
    // The header line is there even on failure, so an empty opening and a failed one look alike in
    // the table. The return value and err tell them apart.
    EXPECT_EQ(table, QStringLiteral("Hesap Kodu;BA;Tutar"));
    EXPECT_FALSE(err.isEmpty());
}

TEST_P(PeriodEndVouchers, TheOpeningVoucherIsWrittenIntoTheNextYearFromTheClosing)
{
    voucher(9001, QDate(2024, 1, 2), 1, {{"100.01", 0, 5000}, {"320.01", 1, 5000}});
    ASSERT_GT(close2024(), 0);
    nextAccount("100", "KASA", false);
    nextAccount("100.01", "TL KASASI", true);
    nextAccount("320", "SATICILAR", false);
    nextAccount("320.01", "SATICI A", true);
    qx::ScriptedMessages msgs;
    // Working in 2025: the lines come from 2024's closing voucher.
    mdlQuxorDB::APP_DBClose(1);
    // Order matters: the old year connection is closed, the year is changed, then the file is
    // chosen. From here on puCn_ado(1) is the 2025 file.
    mdlQuxorDB::puYilSet(2025);
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2025muh.wdb")));
    QString err;
    DSONU_TmpfileClose(work_);
    // The work file is opened anew against 2025, because the one left by close2024 was opened for
    // 2024 and holds the closing lines.
    work_ = DSONU_TmpfileOpen(mdlQuxorDB::puCn_ado(1), &err);
    ASSERT_TRUE(work_) << err.toStdString();
    // An empty text means the opening voucher may be written; any other text is the reason to
    // refuse.
    EXPECT_EQ(DSONU_AcilisKontrol(mdlQuxorDB::puCn_ado(1), QDate(2025, 1, 1)), QString());
    ASSERT_TRUE(MUH_FisAcls(work_, &err)) << err.toStdString();
    const qint32 id = DSONU_SaveMainFile(work_, mdlQuxorDB::puCn_ado(1), QStringLiteral("Açılış Fişimiz"), QDate(2025, 1, 1), 1, 1, 0,
                                         nullptr, &err);
    ASSERT_GT(id, 0) << err.toStdString();
    // The sides are turned once more, so 100.01 opens with the debit of 5000 it had before the
    // closing.
    EXPECT_EQ(lines(mdlQuxorDB::puCn_ado(1), id), QStringLiteral("100.01|0|5000;320.01|1|5000"));
    EXPECT_EQ(rows(mdlQuxorDB::puCn_ado(1),
                   QStringLiteral("SELECT [Fiş Tipi], [Kaynak Program], [Özel Kod 1] FROM MUH_YevmiyeAna WHERE RowID = ?"), {id}),
              QStringLiteral("1|1|Açılış"));
    EXPECT_EQ(msgs.count(), 0);

    // In 2024 the year before is missing.
    mdlQuxorDB::APP_DBClose(1);
    mdlQuxorDB::puYilSet(2024);
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    // The source year is the working year minus one, here 2023, which the data root does not have.
    // No message had been shown until now, so the text below belongs to this call.
    EXPECT_FALSE(MUH_FisAcls(work_, &err));
    EXPECT_EQ(msgs.lastText(), QStringLiteral("'2023' yılı bulunamadı!.."));
}

TEST_P(PeriodEndVouchers, NoOpeningVoucherInsideTheNextYearsPrintedJournal)
{
    EXPECT_EQ(DSONU_AcilisKontrol(next_, QDate(2025, 1, 1)), QString());
    // A print date of 31 January covers the opening date of 1 January, so the voucher is refused;
    // a print date of 31 December 2024, further down, ends before it and does not stand in the
    // way.
    run(next_, QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2025, 1, 31)});
    EXPECT_EQ(DSONU_AcilisKontrol(next_, QDate(2025, 1, 1)),
              QStringLiteral("2025'a ait açılış fişi resmi döküm tarihi içinde.\r\nişlem yapılamıyor!."));
    run(next_, QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2024, 12, 31)});
    EXPECT_EQ(DSONU_AcilisKontrol(next_, QDate(2025, 1, 1)), QString());
    // An opening voucher already inside the print date is not rewritten either.
    run(next_, QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2025, 1, 1)});
    run(next_, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( 1, True, ?, 1 )"),
        {day(2025, 1, 1)});
    // The asked date of 2 January is itself after the print date of 1 January. The refusal comes
    // from the stored opening voucher, whose own date is inside the printed part.
    EXPECT_FALSE(DSONU_AcilisKontrol(next_, QDate(2025, 1, 2)).isEmpty());
    // Clearing the print date takes that guard away, so the next refusal can only come from the
    // two active opening vouchers.
    run(next_, QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = Null"));
    run(next_, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( 2, True, ?, 1 )"),
        {day(2025, 1, 1)});
    EXPECT_EQ(DSONU_AcilisKontrol(next_, QDate(2025, 1, 1)),
              QStringLiteral("2025 yılında birden fazla açılış fişi var, açılış fişi yazılamıyor!."));
    // Inactive vouchers are not counted. One active opening voucher is no obstacle, since a new
    // run may rewrite it.
    run(next_, QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE RowID = 2"));
    EXPECT_EQ(DSONU_AcilisKontrol(next_, QDate(2025, 1, 1)), QString());
}

TEST_P(PeriodEndVouchers, CancellingAPeriodDeletesItsActiveVouchersOnly)
{
    // The last argument is the source program, and it ties a voucher to its period: 4 belongs to
    // period 1 and 5 to period 2. 9004 has the same date as 9001 but source 1, so it must stay.
    voucher(9001, QDate(2024, 3, 31), 4, {{"120", 0, 10}, {"600", 1, 10}}, true, 0, 4);
    voucher(9002, QDate(2024, 3, 31), 4, {{"120", 0, 20}, {"600", 1, 20}}, false, 0, 4);  // temporarily cancelled
    voucher(9003, QDate(2024, 6, 30), 4, {{"120", 0, 30}, {"600", 1, 30}}, true, 0, 5);
    voucher(9004, QDate(2024, 3, 31), 4, {{"120", 0, 40}, {"600", 1, 40}}, true, 0, 1);
    QString err;
    // The result is the number of vouchers deleted. Period 4 has none and gives 0, while 0 is not
    // a period and gives -1, so callers can tell "nothing to do" from a wrong argument.
    EXPECT_EQ(DSonu_IslemSil(year(), 1, &err), 1) << err.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna ORDER BY RowID")), QStringLiteral("9002;9003;9004"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 9001")), 0);
    EXPECT_EQ(DSonu_IslemSil(year(), 2, &err), 1);
    EXPECT_EQ(DSonu_IslemSil(year(), 4, &err), 0);
    EXPECT_EQ(DSonu_IslemSil(year(), 0, &err), -1);
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna ORDER BY RowID")), QStringLiteral("9002;9004"));
}

// Runs the TEST_P bodies above once for each engine; without it they would not run at all.
QUXOR_ENGINE_SUITE(PeriodEndVouchers);

}  // namespace
