// Preparing a month's timesheet row: the days split from the defaults and the
// employment window (January 2025: 31 days, Sundays the employer's only
// weekly rest, four of them), the modes, the branch check, the card's warning,
// the manual card's answer, attendance hours and the minimum-wage exemption.
// Every figure is worked by hand.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_PuanHazirla.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MessageHistory.h"

#include <optional>

namespace {

using namespace MdlPersonel;

// Every test starts in January 2025 with employee P1 on file and '1' as the weekly rest setting.
// Tests that expect a row go through prepared(), while those that expect a refusal or look at the
// messages call prepare() and read its result themselves.
class PuanHazirla : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        run(QStringLiteral("UPDATE PRS_Firma SET [Haftasonu Tatil Günleri] = '1'"));
        window(1);
        employee(QStringLiteral("P1"));
    }
    // The manual card test installs a callback that holds references to its own locals. An empty
    // callback takes its place here, or a later test could call into variables that no longer
    // exist.
    void TearDown() override
    {
        (void)setPuantajKarti({});
        PrsDbTest::TearDown();
    }
    void window(int m)
    {
        // This is a reference to shared state, so the assignments below change the period at once
        // for the code under test. The limits are day serials counted from 30 December 1899:
        // January 2025 runs from 45658 to 45688.
        auto &w = MdlQuxorGenel::MinMaxDate();
        const QDate first(2025, m, 1);
        w.month = qint16(m);
        w.minDate = qint32(day(2025, m, 1));
        w.maxDate = qint32(day(2025, m, first.daysInMonth()));
    }
    // An entry date of 0 stands for 1 January 2020, long before the window, so the employment
    // dates do not shorten the month unless a test passes its own date.
    void employee(const QString &code, int method = 1, double entry = 0, qint64 law = 0)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Kazanç Hesaplama Tipi], "
                           "[İndirim Kanunu] ) VALUES ( ?, 'Ali', 'Kaya', ?, ?, ? )"),
            {code, entry > 0 ? entry : day(2020, 1, 1), method, law});
        // A table name cannot be bound to a placeholder, so it is put into the text, while the
        // code is still bound.
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {code});
        // The cards were written by plain SQL, so the module's employee query is run again before
        // anything is prepared. A failure here leaves only this helper, not the test that called
        // it.
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    }
    // A defaults row: branch, wage (monthly), days and the leave days.
    void defaults(const QString &code, int month, int puanNo, int branch, double wage, int days, int holiday = 0,
                  int annual = 0, int unpaid = 0, int netGross = 0)
    {
        // Besides the arguments, each row carries fixed extras: 2.5 hours of overtime, 150 a day
        // for meals over 31 days, and 400 in EkOdeme_03. Several expected figures below rest on
        // them, and a test that needs the wage alone has to clear them afterwards.
        run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Ücret Tipi], "
                           "[Gün], [Genel Tatil], [Yıllık İzin], [Ücretsiz İzin], [Net_Brüt], [Mesai Normal], "
                           "[Günlük Yemek Bedeli], [Yemek Gün Sayısı], EkOdeme_03 ) "
                           "VALUES ( ?, ?, ?, ?, ?, 4, ?, ?, ?, ?, ?, 2.5, 150, 31, 400 )"),
            {code, month, puanNo, QString::number(branch), wage, days, holiday, annual, unpaid, netGross});
    }
    // The row is the caller's own, so a test can fill it beforehand and see whether a refusal left
    // it alone. The message in `why` is overwritten on each call, also on success.
    bool prepare(int mode, Record *row, quxor::MessageHistory *h = nullptr, QString *why = nullptr, int puanNo = 1,
                 bool interactive = false, const QString &code = QStringLiteral("P1"))
    {
        QString e;
        const bool ok = puPuanRsHazirla_bln(code, mode, interactive, row, puanNo, year(), 0, year(), h, &e);
        if (why)
            *why = e;
        return ok;
    }
    // A failed preparation is recorded with its message but does not stop the test, so the checks
    // after it may then run on an empty row.
    Record prepared(int mode = 0, int puanNo = 1, const QString &code = QStringLiteral("P1"))
    {
        Record row;
        QString why;
        quxor::MessageHistoryList h;
        EXPECT_TRUE(prepare(mode, &row, &h, &why, puanNo, false, code)) << why.toStdString();
        return row;
    }
    // Column names hold letters such as ş, ı and æ, which take more than one byte in UTF-8.
    // Reading them as Latin-1 would give names that match no column.
    static QString s(const char *t) { return QString::fromUtf8(t); }
};

TEST_P(PuanHazirla, DaysOfANewRowFromTheDefaultsAndTheWindow)
{
    // The first four numbers go into the defaults row, the last five are the split expected from
    // them. In the first case 30 days less 4 Sundays, 1 holiday and 2 days of leave give 23 normal
    // days. In the third, 20 to 31 January is 12 days with one Sunday, the 26th, which leaves 11.
    struct Case {
        const char *what;
        int method;
        double entry;
        int days, holiday, annual, unpaid;
        int normal, weekend, holidays, annuals, unpaids;
    } cases[] = {
        {"30 days, a holiday and 2 days of annual leave in a whole month", 1, 0, 30, 1, 2, 0, 23, 4, 1, 2, 0},
        {"unpaid leave above the days takes them all", 1, 0, 30, 1, 2, 40, 0, 0, 0, 0, 30},
        {"joined on the 20th: 12 days, one Sunday", 1, day(2025, 1, 20), 30, 0, 0, 0, 11, 1, 0, 0, 0},
        {"calendar days: 30 becomes 31", 2, 0, 30, 0, 0, 0, 27, 4, 0, 0, 0},
        {"fewer days than the month: the Sundays of the days", 1, 0, 10, 0, 0, 0, 9, 1, 0, 0, 0},
    };
    int i = 0;
    for (const Case &c : cases) {
        // Each case gets its own employee, C1 to C5, so that no case finds the card or the
        // defaults of another.
        const QString code = QStringLiteral("C%1").arg(++i);
        employee(code, c.method, c.entry);
        // Only the branch and the days are filled in here, without the wage and extras that
        // defaults() would add.
        run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Gün], [Genel Tatil], "
                           "[Yıllık İzin], [Ücretsiz İzin] ) VALUES ( ?, 1, 1, '1', ?, ?, ?, ? )"),
            {code, c.days, c.holiday, c.annual, c.unpaid});
        const Record r = prepared(0, 1, code);
        EXPECT_EQ(num(r, s("Normal Gün")), c.normal) << c.what;
        EXPECT_EQ(num(r, s("Hafta Tatil Gün")), c.weekend) << c.what;
        EXPECT_EQ(num(r, s("Genel Tatil Gün")), c.holidays) << c.what;
        EXPECT_EQ(num(r, s("Yıllık İzin Gün")), c.annuals) << c.what;
        EXPECT_EQ(num(r, s("Ücretsiz İzin Gün")), c.unpaids) << c.what;
    }
}

TEST_P(PuanHazirla, ANewRowCarriesTheCardTheDefaultsAndTheMinimumWage)
{
    // No defaults row: no days, no wage, and uninsured so not raised.
    Record bare = prepared();
    EXPECT_EQ(num(bare, s("Normal Gün")), 0);
    EXPECT_DOUBLE_EQ(dbl(bare, s("Birim Ücret")), 0);
    EXPECT_EQ(num(bare, s("Sigorta Kolu")), 0);
    EXPECT_EQ(num(bare, s("Ait Olduğu Ay")), 1);
    // The row already has its key although it has not been stored, which lets the caller save it
    // later as it stands.
    EXPECT_GT(num(bare, s("RowID")), 0);
    // Insured at 100 a month: the month's minimum wage; the defaults' extras,
    // meal days cut to the normal days.
    employee(QStringLiteral("P2"));
    defaults(QStringLiteral("P2"), 1, 1, 1, 100, 30, 1, 2);
    const Record r = prepared(0, 1, QStringLiteral("P2"));
    EXPECT_DOUBLE_EQ(dbl(r, s("Birim Ücret")), 26005.5);
    // The defaults ask for 31 meal days, but the normal days are 30 − 4 − 1 − 2 = 23, and the
    // smaller figure is kept.
    EXPECT_EQ(num(r, s("Yemek Gün Sayısı")), 23);
    EXPECT_DOUBLE_EQ(dbl(r, s("Günlük Yemek Bedeli")), 150);
    EXPECT_DOUBLE_EQ(dbl(r, s("EkOdeme_03")), 400);
    EXPECT_DOUBLE_EQ(dbl(r, s("Mesai Normal")), 2.5);
    EXPECT_EQ(r.value(s("Personel Kodu")).toString(), QStringLiteral("P2"));
    EXPECT_EQ(num(r, s("IzinCalisma")), 0);
    // Nothing was saved.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj")).toInt(), 0);
    // The row saves by its own columns.
    QString why;
    // Saving is a separate step for the caller. It takes the prepared record unchanged, so every
    // key in the record has to be a column the table knows.
    ASSERT_TRUE(puPuantajKaydet(year(), r, &why)) << why.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT [Normal Gün] FROM PRS_Puantaj WHERE [Personel Kodu] = 'P2'")).toInt(), 23);
}

TEST_P(PuanHazirla, ASecondTimesheetHasTheWeekendDaysTheFirstLeft)
{
    // The first timesheet has used 3 of January's 4 Sundays. The second may take only the one
    // left, and its 30 days then split into 1 and 29.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Hafta Tatil Gün] ) "
                       "VALUES ( 900, 'P1', 1, 1, 3 )"));
    defaults(QStringLiteral("P1"), 1, 2, 1, 30000, 30);
    const Record r = prepared(0, 2);
    EXPECT_EQ(num(r, s("Hafta Tatil Gün")), 1);
    EXPECT_EQ(num(r, s("Normal Gün")), 29);
    EXPECT_EQ(num(r, s("Puantaj No")), 2);
}

TEST_P(PuanHazirla, ModesOpenTheStoredRowOrMakeANewOne)
{
    defaults(QStringLiteral("P1"), 1, 1, 1, 30000, 30);
    // Mode 1 without a row prepares a new one.
    const Record fresh = prepared(1);
    // 30 days less the 4 Sundays.
    EXPECT_EQ(num(fresh, s("Normal Gün")), 26);
    // A mode outside 0..4 prepares nothing.
    Record untouched{{s("RowID"), 5}};
    QString why;
    // The 5 put in beforehand must survive both calls, on either side of the range, which shows
    // that a refused mode does not write to the caller's row.
    EXPECT_FALSE(prepare(5, &untouched, nullptr, &why));
    EXPECT_FALSE(prepare(-1, &untouched, nullptr, &why));
    EXPECT_EQ(untouched.value(s("RowID")).toInt(), 5);

    // A stored row: mode 1 opens it as it is, mode 2 takes the card's law and its rates.
    run(mdlQuxorDB::puCn_ado(2), QStringLiteral("UPDATE PRS_XXIndirimKanunTip SET [Oran (SGK)] = 50, [Oran (GV)] = 80 "
                                                "WHERE RowId = 8"));
    run(QStringLiteral("UPDATE PRS_Isci01 SET [İndirim Kanunu] = 8 WHERE Kodu = 'P1'"));
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    // The stored values differ on purpose from what a new row would get: 17 normal days against
    // 26, and law 0 against the card's 8. Each check below can therefore tell where its value came
    // from.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Normal Gün], "
                       "[Sigorta Kolu], [İndirim Kanunu] ) VALUES ( 900, 'P1', 1, 1, 17, 1, 0 )"));
    const Record open = prepared(1);
    EXPECT_EQ(num(open, s("RowID")), 900);
    EXPECT_EQ(num(open, s("Normal Gün")), 17);
    EXPECT_EQ(num(open, s("İndirim Kanunu")), 0);
    EXPECT_DOUBLE_EQ(dbl(open, s("İndirim Oranı (SGK)")), 0);
    // The same stored row comes back, known by its RowID 900, but the law is now the card's 8 with
    // the rates 50 and 80 set above. Mode 1 left both the law and the rate at 0.
    const Record law = prepared(2);
    EXPECT_EQ(num(law, s("RowID")), 900);
    EXPECT_EQ(num(law, s("İndirim Kanunu")), 8);
    EXPECT_DOUBLE_EQ(dbl(law, s("İndirim Oranı (SGK)")), 50);
    EXPECT_DOUBLE_EQ(dbl(law, s("İndirim Oranı (GV)")), 80);
}

TEST_P(PuanHazirla, TheBranchCheckAndTheWarningOfItsMonth)
{
    // The branch types are reached through another connection than the employer's own tables.
    // Branch 902 carries the mark 'before', and preparing January 2025 with it must be refused.
    run(mdlQuxorDB::puCn_ado(2),
        QStringLiteral("INSERT INTO PRS_XXSigortaKolTip ( RowId, [Adı], fld_00_5510æ ) VALUES ( 902, 'Yalnız öncesi', 'before' )"));
    defaults(QStringLiteral("P1"), 1, 1, 902, 30000, 30);
    Record row{{s("RowID"), 5}};
    quxor::MessageHistoryList h;
    QString why;
    EXPECT_FALSE(prepare(0, &row, &h, &why));
    EXPECT_EQ(why, QStringLiteral("Sigorta kolu hatalı girilmiş!..."));
    EXPECT_EQ(row.value(s("RowID")).toInt(), 5);
    // This has to be a fatal check, because the lines after it read the first message and the list
    // must not be empty there.
    ASSERT_EQ(h.texts.size(), 1);
    EXPECT_TRUE(h.texts.front().startsWith(QStringLiteral("Puantaj İşlemleri    ABC LTD")));
    EXPECT_TRUE(h.texts.front().endsWith(QStringLiteral("Sigorta kolu hatalı girilmiş!...")));
    EXPECT_TRUE(h.texts.front().contains(QStringLiteral("Ali Kaya (1.puantaj)")));

    // The warning shows in January 2025 only.
    run(QStringLiteral("UPDATE PRS_Isci02 SET [Uyarı Yıl] = 2025, [Uyarı Ay] = 1, [Uyarı Metni] = 'Rapor getirecek' "
                       "WHERE Kodu = 'P1'"));
    // With a valid branch the preparation goes through again, so that a message found below can
    // only be the card's warning.
    run(QStringLiteral("UPDATE PRS_PuanDef SET [Sigorta Kolu] = '1'"));
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    // The warning is a notice and not a refusal: the preparation succeeds in both months. February
    // has no defaults row, and that does not stop it either.
    for (int month : {1, 2}) {
        window(month);
        quxor::MessageHistoryList shown;
        ASSERT_TRUE(prepare(0, &row, &shown, &why)) << why.toStdString();
        EXPECT_EQ(shown.texts.size(), month == 1 ? 1 : 0) << month;
        if (month == 1)
            EXPECT_TRUE(shown.texts.front().endsWith(QStringLiteral("Rapor getirecek")));
    }
}

TEST_P(PuanHazirla, TheManualCardConfirmsOrCancels)
{
    defaults(QStringLiteral("P1"), 1, 1, 1, 30000, 30);
    // Stays empty unless the callback runs, so it also proves that the card was asked at all.
    std::optional<PuantajKartiIstek> seen;
    // The callback reads this by reference, so changing it later turns the same card from
    // confirming to cancelling.
    bool confirm = true;
    (void)setPuantajKarti([&](const PuantajKartiIstek &ask) {
        seen = ask;
        PuantajKartiSonuc out;
        out.confirmed = confirm;
        out.values = {{s("Normal Gün"), 20}, {s("Mesai Normal"), 7.5}};
        return out;
    });
    Record row;
    QString why;
    ASSERT_TRUE(prepare(0, &row, nullptr, &why, 1, true)) << why.toStdString();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->caption, QStringLiteral("Yeni 1.  Puantaj İşlemi"));
    EXPECT_TRUE(seen->status.endsWith(QStringLiteral(" [ 2025 Ocak ]"))) << seen->status.toStdString();
    EXPECT_EQ(seen->keys.value(1).toString(), QStringLiteral("P1"));
    EXPECT_EQ(seen->keys.value(0).toInt(), 1);
    EXPECT_EQ(seen->keys.value(13).toInt(), 1);
    // The card is offered the computed split, 30 − 4 = 26 normal days, and its answer of 20 then
    // replaces that in the row. The overtime goes the same way, from the default 2.5 to 7.5.
    EXPECT_EQ(num(seen->defaults, s("Normal Gün")), 26);
    EXPECT_EQ(num(row, s("Normal Gün")), 20);
    EXPECT_DOUBLE_EQ(dbl(row, s("Mesai Normal")), 7.5);

    confirm = false;
    Record kept{{s("RowID"), 5}};
    // A cancelled card counts as a failed preparation, and the values the callback still returned
    // are not copied into the row.
    EXPECT_FALSE(prepare(0, &kept, nullptr, &why, 1, true));
    EXPECT_EQ(kept.value(s("RowID")).toInt(), 5);
}

TEST_P(PuanHazirla, AMissingParameterRowOrCardStops)
{
    defaults(QStringLiteral("P1"), 1, 1, 1, 30000, 30);
    Record row{{s("RowID"), 5}};
    QString why;
    // No card has this code, and the message must name it so that the user can tell which employee
    // is meant.
    EXPECT_FALSE(prepare(0, &row, nullptr, &why, 1, false, QStringLiteral("YOK")));
    EXPECT_TRUE(why.contains(QStringLiteral("YOK"))) << why.toStdString();
    // From here on the employee and the defaults are in order, and only the employer's parameter
    // code leads nowhere.
    run(QStringLiteral("UPDATE PRS_Firma SET [Parametre Kodu] = 'BOS'"));
    EXPECT_FALSE(prepare(0, &row, nullptr, &why));
    EXPECT_FALSE(why.isEmpty());
    // Holds for both refusals above: the caller's row is untouched and nothing was stored.
    EXPECT_EQ(row.value(s("RowID")).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj")).toInt(), 0);
}

TEST_P(PuanHazirla, ANetWageDefaultIsTurnedIntoItsGross)
{
    // 31,000 gross a month gives 22,162.21 net on the 2025 parameters (worked
    // in the calculation's own case).
    defaults(QStringLiteral("P1"), 1, 1, 1, 22162.21, 30, 0, 0, 0, 1);
    // Overtime, meals and the extra payment are cleared so that the wage is the only earning to
    // convert. The last argument of defaults() above marks that wage as net.
    run(QStringLiteral("UPDATE PRS_PuanDef SET EkOdeme_03 = 0, [Günlük Yemek Bedeli] = 0, [Mesai Normal] = 0"));
    const Record r = prepared();
    // The net figure is rounded to two decimals, so the gross can be recovered only to within a
    // small tolerance.
    EXPECT_NEAR(dbl(r, s("Birim Ücret")), 31000, 0.02);
}

TEST_P(PuanHazirla, AttendanceHoursBecomeDaysAndOvertime)
{
    // An end before the start runs past midnight, so 22:00 to 06:00 is 8 hours. Equal times mean a
    // full day of 24 hours, not zero.
    struct Shift {
        const char *start, *end;
        double hours;
    } shifts[] = {{"22:00", "06:00", 8}, {"08:30", "17:00", 8.5}, {"09:00", "09:00", 24}, {"23:45", "00:15", 0.5}};
    for (const Shift &c : shifts)
        EXPECT_DOUBLE_EQ(puPdksSaat_dbl(QString::fromLatin1(c.start), QString::fromLatin1(c.end)), c.hours) << c.start;

    run(QStringLiteral("CREATE TABLE [tbl_pdksxmlæ] ( [fld_000_kodæ] VARCHAR(50), [fld_000_gunæ] INTEGER, "
                       "[fld_000_baslamaæ] VARCHAR(5), [fld_000_bitisæ] VARCHAR(5) )"));
    // 20 weekdays of January 2025 at 10 hours (200), one Sunday (the 5th) of 4.
    int added = 0;
    // Only Sundays are skipped, so Saturdays count as working days here. The twentieth day added
    // is 23 January.
    for (int d = 1; added < 20; ++d) {
        if (QDate(2025, 1, d).dayOfWeek() == Qt::Sunday)
            continue;
        run(QStringLiteral("INSERT INTO [tbl_pdksxmlæ] VALUES ( 'P1', ?, '08:00', '18:00' )"), {d});
        ++added;
    }
    // Four hours across midnight, entered under the Sunday on which the shift starts.
    run(QStringLiteral("INSERT INTO [tbl_pdksxmlæ] VALUES ( 'P1', 5, '22:00', '02:00' )"));
    struct Case {
        int unit;
        int maxDays;
        int days;
        double overtime, weekend;
    } cases[] = {
        {1, 26, 26, 5, 4},      // 200 / 7.5 = 26.67 → 27, over 26: 200 − 195
        {4, 30, 27, 1, 4},      // under the maximum: the passed overtime stays
        {2, 30, 20, 51, 6},     // daily: 20 days, 2.5 above 7.5 each added to 1; Sunday 4 added to 2
    };
    for (const Case &c : cases) {
        int days = -1;
        // The starting values tell three outcomes apart: unit 1 replaces the overtime of 1 with 5,
        // unit 4 keeps it, and unit 2 adds 20 × 2.5 = 50 to it for 51. In the same way the
        // weekend's 2 is replaced by 4 or raised to 6.
        double ot = 1, wot = 2;
        ASSERT_EQ(prPuanPdksXmlSetValues(year(), c.unit, 7.5, c.maxDays, QStringLiteral("P1"), &days, &ot, &wot), 0);
        EXPECT_EQ(days, c.days) << c.unit;
        EXPECT_DOUBLE_EQ(ot, c.overtime) << c.unit;
        EXPECT_DOUBLE_EQ(wot, c.weekend) << c.unit;
    }
    // Mode 3 writes them on a new row; no such employee leaves the defaults.
    defaults(QStringLiteral("P1"), 1, 1, 1, 30000, 30);
    // The 200 hours round up to 27 days, under the 30 of the defaults, so the overtime of 2.5 from
    // the defaults stays and only the Sunday's 4 hours are added.
    const Record r = prepared(3);
    EXPECT_EQ(num(r, s("Normal Gün")), 27);
    EXPECT_DOUBLE_EQ(dbl(r, s("Mesai Normal")), 2.5);
    EXPECT_DOUBLE_EQ(dbl(r, s("Mesai Hafta Tatil")), 4);

    // Text attendance replaces the days and overtime (mode 4).
    run(QStringLiteral("CREATE TABLE [tbl_pdkstxtæ] ( [PrsKod] VARCHAR(50), fld_001æ INTEGER, fld_002æ INTEGER, "
                       "fld_003æ INTEGER, fld_004æ INTEGER, fld_005æ INTEGER, fld_006æ INTEGER, fld_007æ DOUBLE PRECISION, "
                       "fld_008æ DOUBLE PRECISION, fld_009æ DOUBLE PRECISION, fld_010æ DOUBLE PRECISION, "
                       "fld_011æ DOUBLE PRECISION )"));
    // The figures differ from the defaults and from the hourly attendance, 20 days against 27 and
    // 3.5 hours of overtime against 2.5, so the checks show which source was used.
    run(QStringLiteral("INSERT INTO [tbl_pdkstxtæ] VALUES ( 'P1', 20, 4, 1, 2, 1, 2, 3.5, 1, 0.5, 0, 0 )"));
    const Record t = prepared(4);
    EXPECT_EQ(num(t, s("Normal Gün")), 20);
    EXPECT_EQ(num(t, s("Hafta Tatil Gün")), 4);
    EXPECT_EQ(num(t, s("Ücretsiz İzin Gün")), 2);
    EXPECT_DOUBLE_EQ(dbl(t, s("Mesai Normal")), 3.5);
    EXPECT_DOUBLE_EQ(dbl(t, s("Mesai Genel Tatil")), 0.5);
}

TEST_P(PuanHazirla, TheExemptionCountsTheMonthsAlreadyExempted)
{
    // July: exemptions in March, April and June, one month carried from an
    // earlier employer: the first half counts 4, the second 1 with July.
    window(7);
    for (int m : {3, 4, 6})
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], "
                           "fld_00_asgUcrGvIstTutariæ ) VALUES ( ?, 'P1', ?, 1, 3315.7 )"),
            {900 + m, m});
    run(QStringLiteral("UPDATE PRS_Isci01 SET fld_00_asgUcrVrgIstDbasiæ = 1 WHERE Kodu = 'P1'"));
    // March, April and June plus the one month on the card make 4 for the first half. The second
    // half is still 0, because July has no stored row yet.
    const IstisnaAySayi n = puAsgUcrIstisnaAySay(year(), QStringLiteral("P1"), 7);
    ASSERT_TRUE(n.ok) << n.error.toStdString();
    EXPECT_EQ(n.h1, 4);
    EXPECT_EQ(n.h2, 0);
    defaults(QStringLiteral("P1"), 7, 1, 1, 26005.5, 30);
    // The exemption is switched on in the defaults row, which defaults() itself leaves unset.
    run(QStringLiteral("UPDATE PRS_PuanDef SET fld_00_asgUcrVrgIstUygulaæ = True"));
    const Record r = prepared();
    // The sixth month of exemption in 2025: still in the 15 % bracket.
    EXPECT_DOUBLE_EQ(dbl(r, s("fld_00_asgUcrGvIstTutariæ")), 3315.7);
    // Both amounts follow from the wage of 26,005.5. Less 15 % for premiums it is 22,104.68, and
    // 15 % of that is 3,315.70, while 0.759 % of the whole wage is 197.38.
    EXPECT_DOUBLE_EQ(dbl(r, s("fld_00_asgUcrDvIstTutariæ")), 197.38);
}

// Tests written with TEST_P have no parameters of their own and run only once the suite is
// instantiated, so this line has to stay.
QUXOR_ENGINE_SUITE(PuanHazirla);

}  // namespace
