// The period-end run on both engines over the taxpayer's 2024 and 2025: the
// year end posts the template, the closing and the next year's opening
// voucher; an interim period never closes and its after-action deletes only
// after a backup under a name of its own; no opening voucher inside the next
// year's printed journal; the fixed-asset register in its places.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/data/mdlDatabaseAdo.h"
#include "muh/core/MdlMuhasebe_DonemSonuIslem.h"
#include "testing/fixtures/CrashTrials.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <cstdio>

namespace {

using namespace MdlMuhasebe;

// Holds two ledger years: 2024, the working year the base fixture opens, and 2025, opened here
// through a handle of its own. Seeded vouchers have RowIDs from 9001 up, so a query for RowIDs
// below 9000 sees only what a run has written.
class PeriodEndRun : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A fatal failure or skip in the base SetUp only returns to this point, so it has to be
        // checked before a database that may not be open is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{3, "ABC", 2025}}, &err)) << err.toStdString();
        ASSERT_TRUE(next());
        run(next(), QStringLiteral("DELETE FROM MUH_HesapPlani"));
        // Gives 2025 its firm row with the year's first and last day and 1 as the first journal
        // number.
        run(next(), QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'ABC', ?, ?, 1 )"),
            {day(2025, 1, 1), day(2025, 12, 31)});
        // Before a run the balances are 100.01 debit 5000, 320.01 credit 5000, 120 debit 1000 and
        // 600 credit 1000. The amounts expected in the tests below follow from these.
        voucher(9001, QDate(2024, 1, 2), 1, {{"100.01", 0, 5000}, {"320.01", 1, 5000}});
        voucher(9002, QDate(2024, 2, 10), 4, {{"120", 0, 1000}, {"600", 1, 1000}});
        // "Satışları kapat": 600's credit balance to cash.
        template_(1, 100, 0);
        line(1, 1, "600", 3, 0, "");
        line(1, 2, "100.01", 1, 1, "={1}");
    }
    // The group decides at which step of the run the template is posted: 100 comes before the
    // closing, 300 after the next year's opening. The id also serves as the sort order.
    void template_(qint64 id, int grup, int enflasyonTipi, const char *name = "Satışları kapat")
    {
        run(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi], [Sihirbaz Grup], [Sıralama], "
                           "fld_00_enflasyonTipæ ) VALUES ( ?, ?, 4, ?, ?, ? )"),
            {id, QString::fromUtf8(name), grup, int(id), enflasyonTipi});
    }
    void line(qint64 tpl, qint64 row, const char *code, int kind, int ba, const char *deger)
    {
        run(QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], [Tutar Tipi], "
                           "fld_00_katsayiTipæ, BA, [Değer] ) VALUES ( ?, ?, True, ?, ?, 0, ?, ? )"),
            {row, tpl, QString::fromUtf8(code), kind, ba, QString::fromUtf8(deger)});
    }
    // Opens the 2025 file on first use and keeps the handle. After a close and reset the next call
    // opens it again, which the crash trial relies on.
    qx::DbConnectionPtr next()
    {
        if (!next_)
            next_ = mdlDatabaseAdo::DBCNOpen(mdlQuxorDB::puMukDir_str() + QStringLiteral("2025muh.wdb"));
        return next_;
    }
    // The 2025 handle belongs to this fixture, so it is closed before the base class takes down
    // the rest.
    void TearDown() override
    {
        if (next_)
            mdlDatabaseAdo::DBCNClose(next_);
        next_.reset();
        MuhDbTest::TearDown();
    }
    // The working year's connection: a run switches years, which closes the one before.
    static qx::DbConnectionPtr cur() { return mdlQuxorDB::puCn_ado(1); }
    // Builds the request for one quarter, 1 to 4, with the steps as the program offers them, for a
    // test to alter before the run. It uses EXPECT because a fatal ASSERT cannot be used in a
    // function that returns a value.
    DsonuIstek request(int ay)
    {
        DsonuIstek r;
        r.ay = ay;
        EXPECT_TRUE(dsonuSatirlari(cur(), ay, &r.satirlar));
        return r;
    }
    QStringList backups() const
    {
        return QDir(mdlQuxorDB::puMukDir_str()).entryList({QStringLiteral("kapanis *.csv")}, QDir::Files, QDir::Name);
    }

    qx::DbConnectionPtr next_;
};

TEST_P(PeriodEndRun, TheYearEndPostsTheTemplateTheClosingAndTheNextYearsOpening)
{
    DsonuIstek r = request(4);
    QStringList groups;
    // A "-" marks a step that is not ticked, so the plain list below says that at the year end
    // every step is on by default.
    for (const DsonuSatir &s : r.satirlar)
        groups << QString::number(s.Grup) + (s.Check ? QString() : QStringLiteral("-"));
    EXPECT_EQ(groups.join(u' '), QStringLiteral("100 150 220 240 260"));
    DsonuSonuc res;
    ASSERT_TRUE(DSONU_Islem(r, &res)) << res.mesajlar.join(u'\n').toStdString();
    EXPECT_TRUE(res.mesajlar.isEmpty()) << res.mesajlar.join(u'\n').toStdString();
    for (const DsonuSatir &s : r.satirlar)
        EXPECT_TRUE(s.IslemTamam) << s.Adi.toStdString();
    EXPECT_EQ(mdlQuxorDB::puYil_int(), 2024);  // back in the working year
    // The closing voucher totals 5000: 320.01 is debited with 5000, against credits of 4000 on
    // 100.01 and 1000 on 120. Account 600 is already at zero through the template.
    EXPECT_EQ(rows(cur(), QStringLiteral("SELECT [Fiş Tipi], [Kaynak Program], [Açıklama], [Borç] FROM MUH_YevmiyeAna WHERE RowID < 9000 "
                                  "ORDER BY RowID")),
              QStringLiteral("4|7|Satışları kapat|1000;5|7|Kapanış Fişimiz|5000"));
    // The closing voucher reverses the balances after the template.
    EXPECT_EQ(rows(cur(), QStringLiteral("SELECT YD.[Hesap Kodu], YD.BA, YD.Tutar FROM MUH_YevmiyeDetay YD INNER JOIN MUH_YevmiyeAna YA "
                                  "ON YA.RowID = YD.YevmiyeRowID WHERE YA.[Fiş Tipi] = 5 ORDER BY YD.[Hesap Kodu]")),
              QStringLiteral("100.01|1|4000;120|1|1000;320.01|0|5000"));
    // The opening carries the closing's accounts and amounts with the sides swapped, dated on the
    // first day of 2025. The single arg call fills all three date places.
    EXPECT_EQ(rows(next(), QStringLiteral("SELECT YD.[Hesap Kodu], YD.BA, YD.Tutar, YA.Tarih, YA.[Kaynak Program] FROM "
                                          "MUH_YevmiyeDetay YD INNER JOIN MUH_YevmiyeAna YA ON YA.RowID = YD.YevmiyeRowID "
                                          "WHERE YA.[Fiş Tipi] = 1 ORDER BY YD.[Hesap Kodu]")),
              QStringLiteral("100.01|0|4000|%1|1;120|0|1000|%1|1;320.01|1|5000|%1|1").arg(day(2025, 1, 1)));
    // The run also fills the fourth-period column of the year's balance sheet, which lives in
    // another database.
    EXPECT_GT(value(mdlQuxorDB::puCn_ado(6), QStringLiteral("SELECT MAX([Dönem 4]) FROM [2024_Bilanco]")).toDouble(), 0);
}

TEST_P(PeriodEndRun, AnInterimPeriodNeverClosesAndDeletesOnlyAfterABackupOfItsOwn)
{
    DsonuIstek r = request(1);
    for (DsonuSatir &s : r.satirlar) {
        // Groups 240 and 260 are the closing and the next year's opening, and an interim period
        // offers them unticked.
        if (s.Grup >= 240) {
            EXPECT_FALSE(s.Check) << s.Adi.toStdString();
        }
        s.Check = true;  // even ticked, an interim run writes neither
    }
    // Selects the after-action: 1 posts a correction, 2 cancels the vouchers for the time being, 3
    // deletes them after a backup, and -1 leaves the choice to the template.
    r.digerSecim = 3;
    DsonuSonuc res;
    ASSERT_TRUE(DSONU_Islem(r, &res)) << res.mesajlar.join(u'\n').toStdString();
    // The template was posted and then deleted again, so the year holds no voucher of the run; the
    // backup file is what shows that there was one.
    EXPECT_EQ(value(cur(), QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID < 9000")).toLongLong(), 0);
    EXPECT_EQ(value(next(), QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toLongLong(), 0);
    // The name carries the year and the last month of the quarter, so period 1 gives 03.
    ASSERT_EQ(backups(), QStringList{QStringLiteral("kapanis 2024.03.csv")});
    EXPECT_EQ(res.yedekDosya, mdlQuxorDB::puMukDir_str() + QStringLiteral("kapanis 2024.03.csv"));
    QFile f(res.yedekDosya);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString first = QString::fromUtf8(f.readAll());
    // The owner column holds whoever the session's user is.
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("Satışları kapat;[^;]*;600;Satışları kapat;1000.00;"))))
        << first.toStdString();
    // A second run keeps the first backup and writes one of its own.
    DsonuIstek again = request(1);
    again.digerSecim = 3;
    ASSERT_TRUE(DSONU_Islem(again, &res));
    // Sorted by name, the numbered file comes first because the blank after "03" sorts before the
    // dot.
    EXPECT_EQ(backups(), (QStringList{QStringLiteral("kapanis 2024.03 (2).csv"), QStringLiteral("kapanis 2024.03.csv")}));
    QFile f1(mdlQuxorDB::puMukDir_str() + QStringLiteral("kapanis 2024.03.csv"));
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    // Compares the whole content, so a second run that rewrote or appended to the first backup
    // would be noticed.
    EXPECT_EQ(QString::fromUtf8(f1.readAll()), first);
    // The correction after-action posts the mirror instead.
    DsonuIstek fix = request(1);
    fix.digerSecim = 1;
    ASSERT_TRUE(DSONU_Islem(fix, &res));
    // The template debited 600 and credited 100.01; the correction has the sides the other way
    // round. It is found by the text in the header's code field, while its lines carry a marker of
    // their own.
    EXPECT_EQ(rows(cur(), QStringLiteral("SELECT YA.[Açıklama], YD.[Hesap Kodu], YD.BA, YD.[Özel Kod 2] FROM MUH_YevmiyeAna YA INNER JOIN "
                                  "MUH_YevmiyeDetay YD ON YA.RowID = YD.YevmiyeRowID WHERE YA.[Özel Kod 2] = 'Düzeltme Kaydı' "
                                  "ORDER BY YD.[Hesap Kodu]")),
              QStringLiteral("Satışları kapat ( Düzeltme Kaydı )|100.01|0|{DUZELTME};Satışları kapat ( Düzeltme Kaydı )|600|1|{DUZELTME}"));
}

TEST_P(PeriodEndRun, NoOpeningVoucherOrAfterOpeningPostingInsideTheNextYearsPrintedJournal)
{
    // Marks January 2025 as officially printed. The opening is dated 1 January and would fall
    // inside that range.
    run(next(), QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2025, 1, 31)});
    // A template of the group after the opening. If only the opening were held back, this one
    // would still post into the printed month.
    template_(2, 300, 0, "Açılış sonrası");
    line(2, 1, "100.01", 2, 1, "");
    line(2, 2, "120", 1, 0, "={1}");
    qx::ScriptedMessages msgs;
    DsonuIstek r = request(4);
    DsonuSonuc res;
    // The run as a whole still succeeds: a refused opening is reported as a message and does not
    // count as a failed step.
    ASSERT_TRUE(DSONU_Islem(r, &res));
    EXPECT_EQ(msgs.lastText(), QStringLiteral("2025'a ait açılış fişi resmi döküm tarihi içinde.\r\nişlem yapılamıyor!."));
    EXPECT_EQ(value(next(), QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toLongLong(), 0);
    EXPECT_TRUE(res.mesajlar.last().contains(QStringLiteral("resmi döküm tarihi içinde"))) << res.mesajlar.join(u'\n').toStdString();
    EXPECT_EQ(value(cur(), QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Fiş Tipi] = 5")).toLongLong(), 1);  // the closing still
}

TEST_P(PeriodEndRun, TheFixedAssetRegisterRunsInItsPlaces)
{
    // Template 3 is of the inflation type, the one the fixed-asset register takes over once the
    // user agrees. The ordinary template 1 still runs beside it.
    template_(3, 200, 1, "Enflasyon");
    line(3, 1, "120", 2, 0, "`Enf_Matrah");
    // The value is what the comparison with the 2023 year end returns; 0 means the period is that
    // year end and changes the order of the two register runs.
    for (const int cmp : {0, 1}) {
        QStringList calls;
        DsonuIstek r = request(4);
        r.enflasyonDuzeltmesi = true;
        r.demirbas.tarihteKayit = [](const QDate &) { return 2; };
        r.demirbas.enf2023Karsilastir = [cmp](const QDate &) { return cmp; };
        // Stands in for the register and logs the type and date range of each call. Type 3 is the
        // depreciation and type 2 the inflation adjustment, both over the last quarter.
        r.demirbas.donemIslem = [&](int type, const QDate &s, const QDate &e, QStringList &, clsEnfProcessList *) {
            calls << QStringLiteral("%1 %2-%3").arg(type).arg(s.toString(QStringLiteral("MM.dd")), e.toString(QStringLiteral("MM.dd")));
            return 2;
        };
        QString asked;
        r.demirbasSor = [&](const QString &q) {
            asked = q;
            return true;
        };
        // Returning false lets the run go on. The entry it logs appears once per run and marks
        // where the ordinary template falls among the register's calls.
        r.cikis = [&] {
            calls << QStringLiteral("şablon");
            return false;
        };
        DsonuSonuc res;
        ASSERT_TRUE(DSONU_Islem(r, &res)) << res.mesajlar.join(u'\n').toStdString();
        EXPECT_TRUE(asked.startsWith(QStringLiteral("'Demirbaş İşlemleri' nde kayıtlara rastlandı.")));
        // On the 2023 year end the depreciation runs first; otherwise both at the inflation template's place.
        const QString order = cmp == 0 ? QStringLiteral("3 10.01-12.31,şablon,2 10.01-12.31")
                                       : QStringLiteral("şablon,2 10.01-12.31,3 10.01-12.31");
        EXPECT_EQ(calls.join(u','), order);
        for (const DsonuSatir &s : r.satirlar) {
            if (s.RowID == 3) {
                EXPECT_FALSE(s.Check || s.IslemTamam);  // the register's route replaces the template
            }
        }
        // The second pass uses the same databases, so all that the run wrote is removed from both
        // years, lines before headers, while the seeded vouchers stay.
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE YevmiyeRowID < 9000"));
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID < 9000"));
        run(next(), QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(next(), QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    }
}

TEST_P(PeriodEndRun, ATemporaryCancelLeavesTheInterimVouchersInactive)
{
    // Chosen for the run, or the template's own.
    for (const int secim : {2, -1}) {
        // When the run makes the choice, the template's own setting is 0, and when the choice is
        // left to the template it is 2. Each pass thus has only one source for the cancel.
        run(cur(), QStringLiteral("UPDATE MUH_SihirbazAna SET fld_00_digeræ = ?"), {secim == -1 ? 2 : 0});
        DsonuIstek r = request(1);
        r.digerSecim = secim;
        DsonuSonuc res;
        ASSERT_TRUE(DSONU_Islem(r, &res)) << res.mesajlar.join(u'\n').toStdString();
        // The cancelled voucher stays in the year with Kontrol off, so it can be told from a
        // deleted one, and no backup is needed.
        EXPECT_EQ(value(cur(), QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID < 9000 AND Kontrol = False AND "
                                              "[Kaynak Program] = 4")).toLongLong(),
                  1);
        EXPECT_EQ(value(cur(), QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID < 9000 AND Kontrol = True")).toLongLong(), 0);
        EXPECT_TRUE(backups().isEmpty());
        // Cancelled already: cancelling the period's closings leaves it.
        EXPECT_EQ(DSonu_IslemSil(cur(), 1), 0);
        EXPECT_EQ(value(cur(), QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID < 9000")).toLongLong(), 1);
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE YevmiyeRowID < 9000"));
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID < 9000"));
    }
}

TEST_P(PeriodEndRun, WithoutTheNextYearsFileTheYearEndStillCloses)
{
    // This template posts into the next year, so the run has a step after the opening that must
    // also be passed over without the file.
    template_(2, 300, 0, "Açılış sonrası");
    line(2, 1, "100.01", 2, 1, "");
    line(2, 2, "120", 1, 0, "={1}");
    // The handle has to be closed and dropped before the file or database behind it can be
    // removed.
    mdlDatabaseAdo::DBCNClose(next_);
    next_.reset();
    const QString N = mdlQuxorDB::puMukDir_str() + QStringLiteral("2025muh.wdb");
    qx::DbStatus st;
    ASSERT_TRUE(qx::DbConnection::remove(N, GetParam(), &st)) << st.message.toStdString();
    DsonuIstek r = request(4);
    DsonuSonuc res;
    ASSERT_TRUE(DSONU_Islem(r, &res)) << res.mesajlar.join(u'\n').toStdString();
    // A missing next year is no fault to report: the opening and what follows it are left out
    // without a message.
    EXPECT_TRUE(res.mesajlar.isEmpty()) << res.mesajlar.join(u'\n').toStdString();
    EXPECT_EQ(mdlQuxorDB::puYil_int(), 2024);
    EXPECT_EQ(rows(cur(), QStringLiteral("SELECT [Fiş Tipi], [Kaynak Program] FROM MUH_YevmiyeAna WHERE RowID < 9000 ORDER BY RowID")),
              QStringLiteral("4|7;5|7"));
    EXPECT_FALSE(qx::DbConnection::exists(N, GetParam()));  // nor made by the run
}

// A save the database refuses stops the run at its step: the step is named,
// nothing after it is done, and what it would have replaced stays as it was.
TEST_P(PeriodEndRun, ARefusedSaveStopsTheRunAtItsStep)
{
    // The rerun case is the delicate one, because a valid closing from the first run already
    // exists and must outlive the refused attempt to replace it.
    const struct
    {
        const char *refused;  // the voucher description whose lines the year file refuses
        bool rerun;           // refused on a second run, after a whole first one
        const char *step;
        const char *done;  // IslemTamam of the steps in order
        const char *vouchers;  // the year's vouchers the run wrote, after it
    } cases[] = {
        {"Satışları kapat", false, "Satışları kapat", "-----", ""},
        {"Kapanış Fişimiz", false, "Kapanış Fişi Oluştur", "+++--", "4|Satışları kapat|1000"},
        {"Kapanış Fişimiz", true, "Kapanış Fişi Oluştur", "+++--", "4|Satışları kapat|1000;5|Kapanış Fişimiz|5000;4|Satışları kapat|500"},
    };
    // Reads types 1 and 5, opening and closing, in either year's file, so one query can be
    // compared before and after the run.
    const QString closingAndOpening = QStringLiteral("SELECT YA.[Fiş Tipi], YD.[Hesap Kodu], YD.BA, YD.Tutar FROM MUH_YevmiyeDetay YD "
                                                     "INNER JOIN MUH_YevmiyeAna YA ON YA.RowID = YD.YevmiyeRowID WHERE YA.[Fiş Tipi] "
                                                     "IN ( 1, 5 ) ORDER BY YA.[Fiş Tipi], YD.[Hesap Kodu]");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.refused) + (c.rerun ? " on a rerun" : ""));
        if (c.rerun) {
            DsonuIstek first = request(4);
            DsonuSonuc res;
            ASSERT_TRUE(DSONU_Islem(first, &res)) << res.mesajlar.join(u'\n').toStdString();
            // On the working year's connection: the run's year switches closed the fixture's.
            run(cur(), QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], Tarih, [Borç], [Alacak], [Fiş Tipi], "
                                      "[Kaynak Program] ) VALUES ( 9003, -1, 9003, ?, 500, 500, 4, 1 )"),
                {day(2024, 3, 1)});
            // Adds 500 to the credit of 600 after the first run. The rerun's template therefore
            // posts a second voucher over 500, and the old closing no longer matches the balances
            // when its replacement is refused.
            run(cur(), QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                                      "( 990001, 9003, '120', 0, 500 ), ( 990002, 9003, '600', 1, 500 )"));
        }
        // Taken before the refusal is set up, so the comparison after the run covers exactly what
        // the failed run did.
        const QString closingBefore = rows(cur(), closingAndOpening), openingBefore = rows(next(), closingAndOpening);
        // The refusal is on the detail lines, while the list of vouchers checked below comes from
        // the headers. A header left behind without its lines would show up there.
        refuseInsert(cur(), QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("NEW.\"Açıklama\" = '%1'").arg(QString::fromUtf8(c.refused)));
        DsonuIstek r = request(4);
        DsonuSonuc res;
        EXPECT_FALSE(DSONU_Islem(r, &res));
        // Lifted before anything is checked, so that the cleanup and the following cases can write
        // lines again.
        dropRefusal(cur(), QStringLiteral("MUH_YevmiyeDetay"));
        EXPECT_EQ(res.hataAdim, QString::fromUtf8(c.step));
        EXPECT_TRUE(res.mesajlar.join(u'\n').contains(QStringLiteral("'%1' adımı yapılamadı").arg(QString::fromUtf8(c.step))))
            << res.mesajlar.join(u'\n').toStdString();
        QString done;
        for (const DsonuSatir &s : r.satirlar)
            done += s.IslemTamam ? u'+' : u'-';
        // "+++--" means the three steps before the closing were done, while the closing and the
        // opening after it were not.
        EXPECT_EQ(done, QString::fromUtf8(c.done));
        EXPECT_EQ(mdlQuxorDB::puYil_int(), 2024);
        EXPECT_EQ(rows(cur(), QStringLiteral("SELECT [Fiş Tipi], [Açıklama], [Borç] FROM MUH_YevmiyeAna WHERE RowID < 9000 ORDER BY RowID")),
                  QString::fromUtf8(c.vouchers));
        // No closing written or rewritten, and no next-year opening built on a stale or missing one.
        EXPECT_EQ(rows(cur(), closingAndOpening), closingBefore);
        EXPECT_EQ(rows(next(), closingAndOpening), openingBefore);
        // Voucher 9003 goes as well, since it belongs to the rerun case alone; 9001 and 9002 stay
        // as the starting point for the next case.
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE YevmiyeRowID < 9000 OR YevmiyeRowID = 9003"));
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID < 9000 OR RowID = 9003"));
        run(next(), QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(next(), QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    }
}

QUXOR_ENGINE_SUITE(PeriodEndRun);

// The run killed right after any of its commits, then run again: the years
// end as one whole run leaves them, nothing posted twice.
class PeriodEndCrashTrial : public PeriodEndRun
{
};

TEST_P(PeriodEndCrashTrial, AKillAfterAnyCommitLeavesYearsTheNextRunCompletes)
{
    // Sorted by content and without the RowID, because a run completed after a kill may give its
    // vouchers other ids than an undisturbed one.
    const QString vouchers = QStringLiteral("SELECT YA.[Fiş Tipi], YA.[Açıklama], YA.[Kaynak Program], YD.[Hesap Kodu], YD.BA, YD.Tutar "
                                            "FROM MUH_YevmiyeAna YA INNER JOIN MUH_YevmiyeDetay YD ON YA.RowID = YD.YevmiyeRowID "
                                            "WHERE YA.RowID < 9000 ORDER BY 1, 2, 4, 5, 6");
    // Joins both years into one text, so a year left incomplete or posted twice makes the
    // comparison fail.
    const auto state = [&] { return rows(cur(), vouchers) + QStringLiteral(" / ") + rows(next(), vouchers); };
    const auto reset = [&] {
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE YevmiyeRowID < 9000"));
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID < 9000"));
        run(next(), QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(next(), QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    };
    // No SQLite handle may cross the fork.
    const auto closeAll = [&] {
        // Both the fixture's own handle and the program's connections have to go. cur() and next()
        // open them again when next used.
        if (next_)
            mdlDatabaseAdo::DBCNClose(next_);
        next_.reset();
        mdlQuxorDB::APP_DBClose(0);
    };
    // Prints to stderr because it also runs in the forked child, where a recorded test failure
    // would never reach the parent process.
    const auto runOnce = [&] {
        DsonuIstek r = request(4);
        DsonuSonuc res;
        if (!DSONU_Islem(r, &res) || !res.mesajlar.isEmpty())
            std::fprintf(stderr, "run: %s\n", qPrintable(res.mesajlar.join(u' ')));
    };
    // A first run makes what later runs find made (the statements file, its
    // tables): the steps are counted on a second, as every trial runs.
    runOnce();
    const QString whole = state();
    // Guards the reference itself: had the first run stopped before the opening, every trial could
    // match an incomplete state.
    ASSERT_TRUE(whole.contains(QStringLiteral("Açılış Fişimiz"))) << whole.toStdString();
    reset();
    int steps = 0;
    // The check gets k = 0 for a run that was not killed, so the state must be whole at once. For
    // a higher k the run is repeated first and has to complete what the kill left.
    const int kills = quxor::testing::runCrashTrials(30, closeAll, runOnce, [&](int k) {
        SCOPED_TRACE(k);
        if (k > 0)
            runOnce();  // the next run, in this process
        EXPECT_EQ(state(), whole);
        reset();
    }, &steps);
    // More than three commits mean the kills can fall at really different points of the run, and
    // the count of 30 says that every trial did end in a kill.
    EXPECT_GT(steps, 3);
    EXPECT_EQ(kills, 30);
}

// The derived fixture inherits the setup and helpers but not the tests of PeriodEndRun, so the
// kill trial is a suite of its own and is instantiated separately.
QUXOR_ENGINE_SUITE(PeriodEndCrashTrial);

}  // namespace
