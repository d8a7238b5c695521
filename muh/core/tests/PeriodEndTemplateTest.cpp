// The evaluation of period-end templates into work lines, on both engines:
// balances over a group's detail accounts, the one account picked for a
// group and kept for the lines after it, an inflation template over the
// detail accounts of its base, the manual values asked only where the
// account moved, the stock's moving-average coefficient, and the
// movement-by-movement restatement of one account.
#include "MuhTestSupport.h"

#include "muh/core/MdlMuhasebe_DonemSonu.h"
#include "muh/core/clsEnfProcessList.h"
#include "muh/core/mdlDemirbas.h"
#include "common/helpers/mdlMainLibrary.h"

namespace {

using namespace MdlMuhasebe;

// Two databases are in play, and both hold a table named MUH_YevmiyeDetay: the accounting database
// that run() and voucher() write to, and the work file behind work_, which receives the lines a
// template produces. Passing work_ or leaving it out therefore decides which journal a statement
// touches. b_ carries the settings and callbacks of a run and points at messages_, so both live in
// the fixture and stay alive across repeated runs in one test.
class PeriodEndTemplate : public MuhDbTest
{
protected:
    // The base set-up has to come first. A fatal assertion or a skip inside it only leaves that
    // function, so its outcome is checked here before the work file is opened.
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        work_ = DSONU_TmpfileOpen(year(), &err);
        ASSERT_TRUE(work_) << err.toStdString();
        b_.work = work_;
        // The tests that move the period end change b_.E and pass the same value as the date
        // argument, so the context and the call agree on one period.
        b_.E = QDate(2024, 12, 31);
        b_.grup = 200;
        b_.mesajlar = &messages_;
        b_.sablonAdi = QStringLiteral("Deneme");
    }
    // googletest calls TearDown even when SetUp stopped early, so this can run without a work file
    // ever having been opened. The work file is closed before the base class takes down its own
    // part.
    void TearDown() override
    {
        DSONU_TmpfileClose(work_);
        MuhDbTest::TearDown();
    }
    // The inflation type decides how the lines are run: 0 evaluates them once, 1 repeats them for
    // the detail accounts of the base, 4 goes through the movements of one account. Type 2 is used
    // here for the templates with a coefficient line.
    void templateRow(qint64 id, int enflasyonTipi = 0)
    {
        run(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi], fld_00_enflasyonTipæ ) "
                           "VALUES ( ?, 'Deneme', 4, ? )"),
            {id, enflasyonTipi});
    }
    // The row number is also what formulas refer to: {1} reads the result of row 1. With kayit
    // false a line is still evaluated and can feed later lines, but leaves no work line. The
    // coefficient type is written as 0, so tests that need another one update the row afterwards.
    void line(qint64 tpl, qint64 row, const char *code, int kind, int ba, const char *deger, bool kayit = true,
              const char *ok3 = "")
    {
        run(QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], [Tutar Tipi], "
                           "fld_00_katsayiTipæ, BA, [Değer], [Özel Kod 3] ) VALUES ( ?, ?, ?, ?, ?, 0, ?, ?, ? )"),
            {row, tpl, kayit ? -1 : 0, QString::fromUtf8(code), kind, ba, QString::fromUtf8(deger), QString::fromUtf8(ok3)});
    }
    // The expectations compare whole strings, columns joined by | and rows by ;, so the order has
    // to be fixed by RowID.
    QString workLines() { return rows(work_, QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay ORDER BY RowID")); }
    // Holds the value of the evaluated lines, including those that post nothing, which makes
    // intermediate amounts visible to a test.
    QString results() { return rows(work_, QStringLiteral("SELECT RowID, [Sonuç] FROM MUH_SihirbazHesap ORDER BY RowID")); }

    qx::DbConnectionPtr work_;
    DsonuSihBaglam b_;
    QStringList messages_;
};

TEST_P(PeriodEndTemplate, BalancesOfAGroupGiveALinePerDetailAccountWithAPositiveAmount)
{
    voucher(9001, QDate(2024, 2, 1), 4, {{"320.01", 0, 100}, {"100.01", 1, 100}});
    voucher(9002, QDate(2024, 3, 1), 4, {{"100.01", 0, 50}, {"320.02", 1, 50}});
    voucher(9003, QDate(2024, 12, 31), 5, {{"320.01", 1, 100}, {"100.01", 0, 100}});  // closing vouchers never count
    templateRow(1);
    line(1, 1, "320", 2, 1, "");
    // Takes the summed result of row 1 and not the posted amount: 50 * 2 = 100. Had it read the
    // work line, it would give 200.
    line(1, 2, "", 1, 0, "={1}*2", false);
    // 999 is not in the chart. That does not fail the run: the line counts as 0 and leaves one
    // message.
    line(1, 3, "999", 2, 0, "");
    QString err;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    EXPECT_EQ(workLines(), QStringLiteral("320.01|1|100"));
    EXPECT_EQ(results(), QStringLiteral("1|50;2|100;3|0"));  // the balances of both, a negative one too
    ASSERT_EQ(messages_.size(), 1);
    // The message begins with the template's name padded to 70 characters, so the account text
    // follows in a fixed column.
    EXPECT_TRUE(messages_.first().startsWith(QStringLiteral("Deneme sihirbazında").leftJustified(70)));
    EXPECT_TRUE(messages_.first().endsWith(QStringLiteral("'999' hesap kodu bulunamadı!.")));
    // Only the opening vouchers with {donemBasi}: nothing.
    run(QStringLiteral("UPDATE MUH_SihirbazDetay SET [Değer] = '{donemBasi}' WHERE RowID = 1"));
    // The same work file is used again, and the line of the first run is gone afterwards: a run
    // replaces the earlier lines and does not add to them.
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
    EXPECT_EQ(workLines(), QString());
    const auto total = [&](const char *code, int kind, int set) {
        // Starts at -1 so that a call which never writes its output cannot pass for a genuine
        // total of 0, which the last check below expects.
        double v = -1;
        EXPECT_TRUE(prTutarToplam_dbl(QString::fromUtf8(code), b_.E, kind, set, year(), &v));
        return v;
    };
    // Kind 4 gives the 100 debited to 320.01 and kind 3 the 50 credited to 320.02. The last
    // argument but two picks the vouchers: 320.02 moved only in an ordinary voucher, so set 2
    // finds its 50 and set 1 finds nothing.
    EXPECT_DOUBLE_EQ(total("320.01", 4, 3), 100);
    EXPECT_DOUBLE_EQ(total("320.02", 3, 2), 50);
    EXPECT_DOUBLE_EQ(total("320.02", 3, 1), 0);
}

// A journal that cannot be read stops the template at the line it feeds, with
// a message naming the account: no balance is taken for 0.
TEST_P(PeriodEndTemplate, AJournalThatCannotBeReadStopsTheTemplateAtItsLine)
{
    voucher(9001, QDate(2024, 2, 1), 4, {{"320.01", 0, 100}, {"100.01", 1, 100}});
    templateRow(1);
    line(1, 1, "320", 2, 1, "");
    line(1, 2, "", 1, 0, "={1}*2", false);
    // Drops the journal of the accounting database only. The table of the same name in the work
    // file remains, so workLines() can still show that nothing was written.
    run(QStringLiteral("DROP TABLE MUH_YevmiyeDetay"));
    QString err;
    EXPECT_FALSE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
    // The line asks for the group 320, but the message names 320.01, the detail account whose
    // totals were being read.
    EXPECT_TRUE(err.startsWith(QStringLiteral("'320.01' hesabının toplamları okunamadı: "))) << err.toStdString();
    EXPECT_EQ(workLines(), QString());
    double total = -1;
    // Cleared before each direct call, since text left from the previous failure would satisfy the
    // check that this call reports its own.
    err.clear();
    EXPECT_FALSE(prTutarToplam_dbl(QStringLiteral("320.01"), b_.E, 2, 3, year(), &total, &err));
    EXPECT_FALSE(err.isEmpty());
    double k = -1;
    err.clear();
    EXPECT_FALSE(DSONU_IslemSIH_StokHrkOrt(QStringLiteral("153"), b_.E, year(), &k, nullptr, nullptr, &err));
    EXPECT_FALSE(err.isEmpty());
}

// A chart that cannot be read stops the template at its line with the read's
// message, whatever kind of line asks it: no line posts as "no such account".
TEST_P(PeriodEndTemplate, AChartThatCannotBeReadStopsTheTemplateAtItsLine)
{
    voucher(9001, QDate(2024, 2, 1), 4, {{"320.01", 0, 100}, {"100.01", 1, 100}});
    // The second case is a plain constant that needs no balance, yet its account still has to be
    // looked up, so it must stop as well.
    struct Case {
        const char *what, *code;
        int kind;
        const char *deger;
    } cases[] = {{"balance of a group", "320", 2, ""}, {"formula on a detail account", "320.01", 1, "=100"}};
    for (const Case &c : cases) {
        // Both cases insert the same row numbers, so the template of the previous case has to go
        // first.
        run(QStringLiteral("DELETE FROM MUH_SihirbazDetay"));
        run(QStringLiteral("DELETE FROM MUH_SihirbazAna"));
        templateRow(1);
        line(1, 1, c.code, c.kind, 1, c.deger);
        if (c.kind == 2)  // the chart goes once; the second case finds it gone
            run(QStringLiteral("DROP TABLE MUH_HesapPlani"));
        QString err;
        EXPECT_FALSE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << c.what;
        EXPECT_TRUE(err.contains(QStringLiteral("'%1' hesabı için hesap planı okunamadı").arg(QString::fromLatin1(c.code))))
            << c.what << ": " << err.toStdString();
        EXPECT_EQ(workLines(), QString()) << c.what;
        // b_ outlives the loop pass, so the error kept in it is emptied and the next case has to
        // produce its own.
        b_.hata.clear();
    }
}

TEST_P(PeriodEndTemplate, TheAccountPickedForAGroupIsAskedOnceAndKeptForTheLinesAfter)
{
    voucher(9001, QDate(2024, 2, 1), 4, {{"320.01", 0, 100}, {"320.02", 0, 70}, {"100.01", 1, 170}});
    templateRow(1);
    line(1, 1, "320", 2, 1, "`tek_hesap");
    line(1, 2, "320", 4, 0, "`tek_hesap");
    // 100.01 was credited with 170, a negative balance, so this line adds no work line to the two
    // expected ones.
    line(1, 3, "100.01", 2, 0, "", true, "320");
    int asked = 0;
    QStringList offered;
    b_.hesapSec = [&](const QString &group, const QString &desc) {
        ++asked;
        offered << group + u' ' + desc;
        return QStringLiteral("320.02");
    };
    QString err;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    EXPECT_EQ(asked, 1) << offered.join(u';').toStdString();
    EXPECT_EQ(workLines(), QStringLiteral("320.02|1|70;320.02|0|70"));
    // Without the label every detail account is taken, none asked.
    run(QStringLiteral("UPDATE MUH_SihirbazDetay SET [Değer] = '' WHERE RowID = 1"));
    run(QStringLiteral("DELETE FROM MUH_SihirbazDetay WHERE RowID > 1"));
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
    // The counter runs on from the first evaluation, so a value still at 1 means the second one
    // asked nothing.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(workLines(), QStringLiteral("320.01|1|100;320.02|1|70"));
}

TEST_P(PeriodEndTemplate, AnInflationTemplateRunsForEveryDetailAccountWithABalanceIntoOneVoucher)
{
    account(QStringLiteral("254"), QStringLiteral("TAŞITLAR"), false);
    for (const char *c : {"254.01", "254.02", "254.03"})
        account(QString::fromUtf8(c), QString::fromUtf8(c), true);
    voucher(9001, QDate(2024, 1, 1), 1, {{"254.01", 0, 1000}, {"254.02", 0, 400}, {"254.03", 0, 300}, {"500", 1, 1700}});
    voucher(9002, QDate(2024, 6, 1), 4, {{"100.01", 0, 300}, {"254.03", 1, 300}});  // 254.03 back to 0
    templateRow(1, 1);
    // The label marks the base whose detail accounts the template is repeated for. The line itself
    // posts nothing and only supplies {1} for the account at hand.
    line(1, 1, "254", 2, 0, "`Enf_Matrah", false);
    // The group code stands for the detail account of the current pass: 1000 * 0.5 = 500 on 254.01
    // and 400 * 0.5 = 200 on 254.02. 254.03 is back at 0 and gets no pass.
    line(1, 2, "254", 1, 0, "={1}*0.5", true, "254");
    QString err;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    EXPECT_EQ(workLines(), QStringLiteral("254.01|0|500;254.02|0|200"));
    const qint32 id = DSONU_SaveMainFile(work_, year(), QStringLiteral("Enflasyon"), b_.E, 4, 7, 0, nullptr, &err);
    ASSERT_GT(id, 0) << err.toStdString();
    // The lines of both passes were collected in one work file before saving, so both must hang on
    // the single voucher id returned.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ?"), {id}), 2);
}

TEST_P(PeriodEndTemplate, ManualValuesAreAskedOnlyWhereTheAccountMoved)
{
    voucher(9001, QDate(2024, 2, 1), 4, {{"320.01", 0, 100}, {"100.01", 1, 100}});
    templateRow(1);
    line(1, 1, "320.02", 6, 0, "");
    line(1, 2, "320", 6, 1, "");
    int asked = 0;
    QStringList patterns;
    // A line on a group asks once with a pattern (320%) and gets back a list of accounts with
    // amounts. An account returned with 0 posts nothing, so only 320.01 with 60 reaches the work
    // lines.
    b_.manuelDegerler = [&](const QString &pattern, const QDate &, bool chSorma) {
        ++asked;
        patterns << pattern + (chSorma ? QStringLiteral(" sorma") : QString());
        return QList<DsonuManuelDeger>{{QStringLiteral("320.01"), 60}, {QStringLiteral("320.02"), 0}};
    };
    b_.dsmSor = true;
    QString err;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    // 320.02 never moved: no window for it.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(patterns, QStringList{QStringLiteral("320% sorma")});
    EXPECT_EQ(workLines(), QStringLiteral("320.01|1|60"));
    EXPECT_EQ(results(), QStringLiteral("1|0;2|60"));
    // With the flag off, movement no longer matters: both lines ask, the one on the unmoved 320.02
    // too, and the counter goes from 1 to 3.
    b_.dsmSor = false;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
    EXPECT_EQ(asked, 3);
    // A line without an account asks one number, and posts nothing.
    run(QStringLiteral("DELETE FROM MUH_SihirbazDetay"));
    line(1, 1, "", 6, 0, "Kira farkı");
    // The line's text is handed over as the question, so 12.5 comes back only if it arrives
    // unchanged.
    b_.sayiSor = [](const QString &q, const QString &, double *v) {
        *v = q == QStringLiteral("Kira farkı") ? 12.5 : 0;
        return true;
    };
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
    EXPECT_EQ(results(), QStringLiteral("1|12.5"));
    EXPECT_EQ(workLines(), QString());
}

// Index 100 at the end of 2023, then 110, 120, 130 … 156 in June 2024.
void periodEndIndex()
{
    // An empty cell is a month without an index. The loaded table stays in force after the call,
    // so tests that use it put the shipped one back with puUfeTabloSifirla.
    mdlDemirbas::puUfeTabloYukle(QStringLiteral("YIL;1;2;3;4;5;6;7;8;9;10;11;12\n"
                                                "2023;90;90;90;90;90;90;90;90;90;90;90;100\n"
                                                "2024;110;120;130;140;150;156;;;;;;\n"));
}

TEST_P(PeriodEndTemplate, AStockMovingAverageWeighsEachMonthsDebitsByItsIndex)
{
    periodEndIndex();
    clsEnfProcessList list;
    b_.liste = &list;
    b_.E = QDate(2024, 3, 31);
    templateRow(1, 2);
    // None of the three lines posts. Base, coefficient and difference are checked through
    // results() alone.
    line(1, 1, "153", 2, 0, "`Enf_Matrah", false);
    line(1, 2, "", 0, 0, "", false);
    line(1, 3, "153", 1, 0, "={1}*{2}-{1}", false);
    // Coefficient type 500 is the moving average. line() always writes 0 there, so it is set
    // afterwards.
    run(QStringLiteral("UPDATE MUH_SihirbazDetay SET fld_00_katsayiTipæ = 500 WHERE RowID = 2"));
    struct Case
    {
        bool moved;
        const char *results;
    } cases[] = {
        // (1000 × 1.3 + 600 × 1.08333 + 300 × 1) / 1900; the sale and the cancelled purchase do not weigh.
        {true, "1|1700;2|1.18421;3|313.16"},
        // Nothing bought and no opening: 1.
        {false, "1|0;2|1;3|0"},
    };
    for (const Case &c : cases) {
        // The journal is emptied for each case, otherwise the second would still find the
        // purchases of the first.
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        if (c.moved) {
            voucher(9001, QDate(2024, 1, 1), 1, {{"153", 0, 1000}, {"320.01", 1, 1000}});
            voucher(9002, QDate(2024, 2, 10), 4, {{"153", 0, 600}, {"320.01", 1, 600}});
            voucher(9003, QDate(2024, 3, 5), 4, {{"153", 0, 300}, {"320.01", 1, 300}});
            voucher(9004, QDate(2024, 3, 20), 4, {{"100.01", 0, 200}, {"153", 1, 200}});
            voucher(9005, QDate(2024, 2, 1), 4, {{"153", 0, 999}, {"320.01", 1, 999}}, false);
        }
        QString err;
        ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
        EXPECT_EQ(results(), QString::fromUtf8(c.results));
        if (c.moved) {
            // The list shows the rate as the moving average's, not an index.
            EXPECT_EQ(list.cell(1, QStringLiteral("oran1")), QStringLiteral("**SHO**"));
            EXPECT_EQ(list.cell(1, QStringLiteral("tarih1")), QStringLiteral("31.12.2023"));
            EXPECT_DOUBLE_EQ(mdlMainLibrary::gf_dbl_toDouble(list.cell(1, QStringLiteral("katsayı"))), 1.18421);
        }
    }
    mdlDemirbas::puUfeTabloSifirla();
}

TEST_P(PeriodEndTemplate, AMovementByMovementTemplateRestatesEachMovementFromItsDayOrTheLastAdjustment)
{
    periodEndIndex();
    clsEnfProcessList list;
    b_.liste = &list;
    account(QStringLiteral("255"), QStringLiteral("DEMİRBAŞLAR"), true);
    account(QStringLiteral("698"), QStringLiteral("ENFLASYON DÜZELTME HESABI"), true);
    voucher(9001, QDate(2024, 1, 1), 1, {{"255", 0, 1000}, {"320.01", 1, 1000}});
    voucher(9002, QDate(2024, 2, 10), 4, {{"255", 0, 600}, {"320.01", 1, 600}});
    voucher(9003, QDate(2024, 3, 5), 4, {{"100.01", 0, 200}, {"255", 1, 200}});  // against the balance: left out
    voucher(9004, QDate(2024, 2, 1), 4, {{"255", 0, 999}, {"320.01", 1, 999}}, false);
    // The order matters: all rows get F-2 first, then the opening voucher is overwritten, so each
    // restated line can be traced to its movement by document number.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak No] = 'F-2'"));
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak No] = 'AÇ-1' WHERE YevmiyeRowID = 9001"));
    templateRow(1, 4);
    line(1, 1, "255", 2, 0, "`Enf_Matrah");
    // The counter line has no formula. It takes the sum of the differences, 300 + 50 = 350, and
    // the document number of the last movement.
    line(1, 2, "698", 1, 1, "");
    const QString lines = QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, [Evrak No], [Özel Kod 2], [Özel Kod 3] FROM MUH_YevmiyeDetay ORDER BY RowID");
    b_.E = QDate(2024, 3, 31);
    QString err;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    // The opening at the prices of the year before's end (× 1.3), the purchase from February (× 1.08333).
    EXPECT_EQ(rows(work_, lines), QStringLiteral("255|0|300|AÇ-1|{ENF}|698;255|0|50|F-2|{ENF}|698;698|1|350|F-2|{ENF}|255"));
    EXPECT_EQ(list.cell(1, QStringLiteral("kod")), QStringLiteral("AÇ-1"));
    EXPECT_DOUBLE_EQ(mdlMainLibrary::gf_dbl_toDouble(list.cell(1, QStringLiteral("düzeltme farkı"))), 300);
    // Saving is needed for the next step: the March adjustment becomes part of the journal, and
    // the June run starts from it.
    ASSERT_GT(DSONU_SaveMainFile(work_, year(), QStringLiteral("Enflasyon"), b_.E, 4, 4, 0, nullptr, &err), 0) << err.toStdString();
    // The next quarter restates everything up to the kept adjustment from its day (× 1.2).
    b_.E = QDate(2024, 6, 30);
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    // The ratio is 156 / 130 = 1.2 for all four movements, the two March adjustments included:
    // 1000, 600, 300 and 50 give 200, 120, 60 and 10, together 390.
    EXPECT_EQ(rows(work_, lines), QStringLiteral("255|0|200|AÇ-1|{ENF}|698;255|0|120|F-2|{ENF}|698;255|0|60|AÇ-1|{ENF}|698;"
                                                 "255|0|10|F-2|{ENF}|698;698|1|390|F-2|{ENF}|255"));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
    // The base must be one detail account.
    account(QStringLiteral("254"), QStringLiteral("TAŞITLAR"), false);
    // A group account, an account missing from the chart and two codes joined by | are each
    // refused with one message. The run still returns true and simply leaves no work lines.
    for (const auto &c : {std::make_pair("254", "'254' hesap kodu 'Muavin' düzeyinde olmalı!."),
                          std::make_pair("259", "'259' hesap kodu bulunamadı!."),
                          std::make_pair("255|254", "'255|254' hesap kod(ları) kullanılamaz!.")}) {
        run(QStringLiteral("UPDATE MUH_SihirbazDetay SET [Hesap Kodu] = ? WHERE RowID = 1"), {QString::fromUtf8(c.first)});
        messages_.clear();
        ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
        EXPECT_EQ(rows(work_, lines), QString());
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_.first().endsWith(QString::fromUtf8(c.second))) << messages_.first().toStdString();
    }
    mdlDemirbas::puUfeTabloSifirla();
}

// A month without its index stops the movement-by-movement template, naming
// the month, and writes no work line; with the shipped 2024 index the same
// movements are restated (12/2023 2915.02, 03/2024 3252.79, 02/2024 3149.03).
TEST_P(PeriodEndTemplate, AMovementByMovementTemplateStopsOnAMissingIndexMonth)
{
    account(QStringLiteral("255"), QStringLiteral("DEMİRBAŞLAR"), true);
    account(QStringLiteral("698"), QStringLiteral("ENFLASYON DÜZELTME HESABI"), true);
    voucher(9001, QDate(2024, 1, 1), 1, {{"255", 0, 1000}, {"320.01", 1, 1000}});
    voucher(9002, QDate(2024, 2, 10), 4, {{"255", 0, 600}, {"320.01", 1, 600}});
    templateRow(1, 4);
    line(1, 1, "255", 2, 0, "`Enf_Matrah");
    line(1, 2, "698", 1, 1, "");
    b_.E = QDate(2024, 3, 31);
    // The second case has the period's own month but lacks December 2023, which the opening is
    // valued at. With the shipped index, 1000 * 3252.79 / 2915.02 - 1000 = 115.87 and 600 *
    // 3252.79 / 3149.03 - 600 = 19.77.
    const struct {
        const char *hat, *index, *error, *lines;
    } cases[] = {
        {"the period's month missing", "YIL;1;2;3;4;5;6;7;8;9;10;11;12\n2023;90;90;90;90;90;90;90;90;90;90;90;100\n2024;110;120;;;;;;;;;;\n",
         "03/2024 Yİ-ÜFE endeksi tanımlı değil", ""},
        {"a movement's month missing", "YIL;1;2;3;4;5;6;7;8;9;10;11;12\n2023;90;90;90;90;90;90;90;90;90;90;90;\n2024;110;120;130;;;;;;;;;\n",
         "12/2023 Yİ-ÜFE endeksi tanımlı değil", ""},
        {"the shipped index", nullptr, "", "255|0|115.87;255|0|19.77;698|1|135.64"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hat);
        // Going back to the shipped index before each case keeps the tables apart. A case with no
        // table of its own runs on the shipped one.
        mdlDemirbas::puUfeTabloSifirla();
        if (c.index)
            mdlDemirbas::puUfeTabloYukle(QString::fromUtf8(c.index));
        QString err;
        // A case that names an error must fail, and one without must succeed.
        EXPECT_EQ(DSONU_IslemSIH(year(), 1, b_.E, b_, &err), !*c.error) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.error))) << err.toStdString();
        EXPECT_EQ(workLines(), QString::fromUtf8(c.lines));
    }
    mdlDemirbas::puUfeTabloSifirla();
}

// Every coefficient kind of a template line stops the template on a month
// without its index, naming the month, and writes no work line; with every
// month there the same line books its difference.
TEST_P(PeriodEndTemplate, EveryCoefficientKindStopsOnAMissingIndexAndBooksNothing)
{
    voucher(9001, QDate(2024, 1, 1), 1, {{"153", 0, 1000}, {"320.01", 1, 1000}});
    voucher(9002, QDate(2024, 2, 10), 4, {{"153", 0, 600}, {"320.01", 1, 600}});
    templateRow(1, 2);
    line(1, 1, "153", 2, 0, "`Enf_Matrah", false);
    line(1, 2, "", 0, 0, "", false);
    // This line does post, unlike its like in the moving-average test, so a wrongly continued run
    // would show up as a work line.
    line(1, 3, "153", 1, 0, "={1}*{2}-{1}");
    const char *marchMissing = "YIL;1;2;3;4;5;6;7;8;9;10;11;12\n2023;90;90;90;90;90;90;90;90;90;90;90;100\n2024;110;120;;;;;;;;;;\n";
    const char *novemberMissing = "YIL;1;2;3;4;5;6;7;8;9;10;11;12\n2023;90;90;90;90;90;90;90;90;90;90;;100\n2024;110;120;130;;;;;;;;;\n";
    const char *whole = "YIL;1;2;3;4;5;6;7;8;9;10;11;12\n2023;90;90;90;90;90;90;90;90;90;90;90;100\n2024;110;120;130;;;;;;;;;\n";
    // Kinds 200 and 300 also need the index of three months before the period, so a February
    // period fails on November 2023 although February itself is there. In the last case that month
    // is December: 1600 * 130 / 100 - 1600 = 480.
    const struct {
        int kind;
        QDate E;
        const char *index, *error;
    } cases[] = {
        {100, QDate(2024, 3, 31), marchMissing, "03/2024"},  {200, QDate(2024, 3, 31), marchMissing, "03/2024"},
        {250, QDate(2024, 3, 31), marchMissing, "03/2024"},  {300, QDate(2024, 3, 31), marchMissing, "03/2024"},
        {350, QDate(2024, 3, 31), marchMissing, "03/2024"},  {500, QDate(2024, 3, 31), marchMissing, "03/2024"},
        {200, QDate(2024, 2, 29), novemberMissing, "11/2023"}, {300, QDate(2024, 2, 29), novemberMissing, "11/2023"},
        {200, QDate(2024, 3, 31), whole, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.E.toString(Qt::ISODate).toStdString());
        mdlDemirbas::puUfeTabloSifirla();
        mdlDemirbas::puUfeTabloYukle(QString::fromUtf8(c.index));
        // Emptied by hand so that a line found after a failed run can only come from that run.
        run(work_, QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(QStringLiteral("UPDATE MUH_SihirbazDetay SET fld_00_katsayiTipæ = ? WHERE RowID = 2"), {c.kind});
        b_.E = c.E;
        QString err;
        const bool ok = DSONU_IslemSIH(year(), 1, b_.E, b_, &err);
        if (!c.error) {
            EXPECT_TRUE(ok) << err.toStdString();
            EXPECT_EQ(workLines(), QStringLiteral("153|0|480")) << "the 1600 at 130 / 100";
            continue;
        }
        EXPECT_FALSE(ok);
        // Compared in full and not by its beginning: the message must name the month and also say
        // that no adjustment was made.
        EXPECT_EQ(err, QString::fromUtf8(c.error) + QString::fromUtf8(" Yİ-ÜFE endeksi tanımlı değil; enflasyon düzeltmesi yapılmadı."));
        EXPECT_EQ(workLines(), QString());
    }
    mdlDemirbas::puUfeTabloSifirla();
}

// TEST_P only describes the cases. This line supplies the database engines they are run on.
QUXOR_ENGINE_SUITE(PeriodEndTemplate);

}  // namespace
