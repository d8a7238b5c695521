// The payroll month: which months timesheets may be worked in, the active
// period's window, the reform date, the parameter row of a day and the edit
// rules of a parameter period.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Donem.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtSql/QSqlQuery>

namespace {

using namespace MdlPersonel;

// Fixture of the month and parameter tests. Besides the database behind PrsDbTest, the tests work
// with two pieces of shared state: the working year set by puYilSet and the active period that
// MinMaxDate() hands out by reference. A test that depends on either sets it before the call it
// checks.
class PayrollMonth : public PrsDbTest
{
protected:
    // Writes the activity dates straight into PRS_Firma; the UPDATE has no WHERE, so it reaches
    // whatever rows the table holds. choose() must come after it, so that ABC is selected with the
    // new dates already stored. An invalid QVariant is bound as NULL and stands for a missing
    // date.
    void employerDates(const QVariant &start, const QVariant &leave)
    {
        run(QStringLiteral("UPDATE PRS_Firma SET [İşe Başlama Tarihi] = ?, [İşi Bırakma Tarihi] = ?"), {start, leave});
        choose(QStringLiteral("ABC"));
    }
    // Asks for the twelve months of 2025 in turn and returns one digit a month, January first.
    // "111110111111" therefore means that June alone is refused.
    QString allowedMonths()
    {
        QString s;
        for (int m = 1; m <= 12; ++m) {
            const MonthAnswer a = puPuanIzinMonth_bln(2025, m);
            // A refused month is a normal answer with ok set; only a failed lookup trips this
            // check. The loop goes on after a failure, so the string still has twelve digits to
            // compare.
            EXPECT_TRUE(a.ok) << a.error.toStdString();
            s += a.allowed ? u'1' : u'0';
        }
        return s;
    }
};

TEST_P(PayrollMonth, MonthsAllowedByLocksAndActivity)
{
    const QVariant none;
    // The lock strings and the expected string have opposite senses: a 1 in office or own closes
    // the month, a 1 in allowed opens it. An office lock of "000001000000" thus gives
    // "111110111111". The activity cases show that a month worked only in part stays open: March
    // for a start on the 15th, July for a leave on the 10th. Without a start date no month is
    // open.
    struct Case {
        const char *what;
        QVariant start, leave;
        const char *office, *own;  // lock strings, nullptr: no row
        const char *allowed;
    } cases[] = {
        {"no lock rows", day(2020, 1, 1), none, nullptr, nullptr, "111111111111"},
        {"office lock of June", day(2020, 1, 1), none, "000001000000", "000000000000", "111110111111"},
        {"employer lock of March", day(2020, 1, 1), none, nullptr, "001000000000", "110111111111"},
        {"start 15 March 2025", day(2025, 3, 15), none, nullptr, nullptr, "001111111111"},
        {"leave 10 July 2025", day(2020, 1, 1), day(2025, 7, 10), nullptr, nullptr, "111111100000"},
        {"no start date", none, none, nullptr, nullptr, "000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both lock rows are removed first, because nullptr in a case means that the row does not
        // exist. Were the June office lock left over, the March case would give "110110111111"
        // instead of "110111111111".
        for (int scope : {1, 2})
            (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmDelete, QStringLiteral("Personel"),
                                          QStringLiteral("2025_Puantaj_Izin"),
                                          scope == 2 ? MdlQuxorGenel::PrmCommonDefinitions : MdlQuxorGenel::PrmTaxpayerYear);
        // A stored row of twelve zeros and a missing row are different inputs with the same
        // result: neither closes a month. The June case stores such a row for the employer, the
        // first case has none at all.
        if (c.office) {
            ASSERT_TRUE(puPuanKilit(2, 2025, QString::fromLatin1(c.office)));
        }
        if (c.own) {
            ASSERT_TRUE(puPuanKilit(1, 2025, QString::fromLatin1(c.own)));
        }
        employerDates(c.start, c.leave);
        EXPECT_EQ(allowedMonths(), QString::fromLatin1(c.allowed));
        // Month numbers just outside 1 to 12 are refused whatever the locks and dates of the case
        // are.
        EXPECT_FALSE(puPuanIzinMonth_bln(2025, 0).allowed);
        EXPECT_FALSE(puPuanIzinMonth_bln(2025, 13).allowed);
    }
    // The office lock holds for the other employer too.
    ASSERT_TRUE(puPuanKilit(2, 2025, QStringLiteral("000001000000")));
    // Changing the employer leaves the office lock in force, so June is closed for XYZ as well,
    // while the employer's own lock string reads as twelve zeros.
    choose(QStringLiteral("XYZ"));
    EXPECT_EQ(allowedMonths(), QStringLiteral("111110111111"));
    EXPECT_EQ(puPuanKilit_str(1, 2025).value, QStringLiteral("000000000000"));
    // A lock string of four characters is refused instead of being filled up to twelve.
    EXPECT_FALSE(puPuanKilit(1, 2025, QStringLiteral("0101")));
}

// The window is the part of the month that lies inside the activity: March with a start on the
// 15th runs from 15 to 31 March, July with a leave on the 10th from 1 to 10 July. Month 0 skips
// the cut to a month and takes the activity dates themselves.
TEST_P(PayrollMonth, ActivePeriodWindow)
{
    // Dates are day numbers. A leave of 0 means that the employer is still active and is turned
    // into NULL before it is stored.
    struct Case {
        const char *what;
        double start, leave;
        qint16 month;
        double first, last;
    } cases[] = {
        {"March from a start on the 15th", day(2025, 3, 15), 0, 3, day(2025, 3, 15), day(2025, 3, 31)},
        {"July to a leave on the 10th", day(2020, 1, 1), day(2025, 7, 10), 7, day(2025, 7, 1), day(2025, 7, 10)},
        {"December of a year-round employer", day(2020, 1, 1), 0, 12, day(2025, 12, 1), day(2025, 12, 31)},
        {"month 0: the whole activity range", day(2025, 3, 15), day(2025, 7, 10), 0, day(2025, 3, 15), day(2025, 7, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        employerDates(c.start, c.leave == 0 ? QVariant() : QVariant(c.leave));
        puAktifAyAyarla(c.month);
        // MinMaxDate() returns a reference to the shared period, so what is read here is what
        // puAktifAyAyarla has just set. The limits are whole day numbers, hence the casts of the
        // expected doubles.
        const auto &p = MdlQuxorGenel::MinMaxDate();
        EXPECT_EQ(p.month, c.month);
        EXPECT_EQ(p.minDate, qint32(c.first));
        EXPECT_EQ(p.maxDate, qint32(c.last));
    }
    // A month outside the activity is moved into it, said so, and handed back.
    employerDates(day(2025, 3, 15), QVariant());
    // Created after the loop, so that its count covers only the two month changes below.
    qx::ScriptedMessages msgs;
    qint16 back = 0;
    // January lies before the start on 15 March, so the month becomes 3. The new month comes back
    // twice, as the return value and through the callback, and both must agree.
    EXPECT_EQ(puAktifAyDegistir(1, [&](qint16 m) { back = m; }), 3);
    EXPECT_EQ(back, 3);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Seçili ay 'Mart' olarak değiştirildi.!"));
    EXPECT_EQ(msgs.shown().front().timeoutSeconds, 1);
    // The window has to move along with the month and begins on the start date, not on 1 March.
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().minDate, qint32(day(2025, 3, 15)));
    // May lies inside the activity, so it is taken as asked. The count is cumulative: staying at 1
    // means that no second message was shown.
    EXPECT_EQ(puAktifAyDegistir(5, [&](qint16 m) { back = m; }), 5);
    EXPECT_EQ(msgs.count(), 1);
}

TEST_P(PayrollMonth, ReformDate)
{
    // The limit is inclusive: 30 September 2008 is before the reform, 1 October 2008 already after
    // it. A date given as day.month.year text is judged like a day number.
    EXPECT_FALSE(pu5510after_bln(day(2008, 9, 30)));
    EXPECT_TRUE(pu5510after_bln(day(2008, 10, 1)));
    EXPECT_TRUE(pu5510after_bln(QStringLiteral("01.10.2008")));
    // Without an argument the function judges the working year and the active month, so both are
    // set before each call. Only the month is written here; the window's dates are left as they
    // are.
    mdlQuxorDB::puYilSet(2008);
    MdlQuxorGenel::MinMaxDate().month = 10;
    EXPECT_TRUE(pu5510after_bln());
    MdlQuxorGenel::MinMaxDate().month = 9;
    EXPECT_FALSE(pu5510after_bln());
    mdlQuxorDB::puYilSet(2009);
    MdlQuxorGenel::MinMaxDate().month = 0;  // 1 December of the year before
    EXPECT_TRUE(pu5510after_bln());
}

TEST_P(PayrollMonth, ParameterRowOfADay)
{
    // Asserted, because the statements below run on this connection to the payroll common
    // database.
    const qx::DbConnectionPtr prs = mdlQuxorDB::puCn_ado(9);
    ASSERT_TRUE(prs);
    // A set of the office whose code holds an apostrophe, one range.
    run(prs, QStringLiteral("INSERT INTO PRS_ParametreAna ( Kodu ) VALUES ( 'O''NEIL' )"));
    // Timesheet numbers 1 and 2 get rows with the same RowID 90, so a row is identified by RowID
    // and PuanNo together. Their minimum wages are 1001 and 1002; number 1 has empty daily hours,
    // number 2 has 08:30.
    for (int puan : {1, 2})
        run(prs, QStringLiteral("INSERT INTO PRS_ParametreDetay ( RowID, ParametreKodu, PuanNo, [İlk Tarih], [Son Tarih], "
                                "[Asgari Ücret], [Günlük Çalışma Saati] ) VALUES ( 90, 'O''NEIL', ?, ?, ?, ?, ? )"),
            {puan, day(2025, 1, 1), day(2025, 12, 31), 1000.0 + puan, puan == 1 ? QVariant(QString()) : QVariant("08:30")});
    // Both ends of a range belong to it: 30 June 2025 still finds row 3, 1 January 2026 already
    // row 5. An empty code stands for the employer's own set, and blanks around a code do not
    // matter. Daily hours come back as a decimal number, so 07:30 is 7.5 and 08:30 is 8.5. For
    // None the last two members are not looked at.
    struct Case {
        const char *what;
        double day;
        QString code;
        int puan;
        ParamRow::Status status;
        int rowId;
        double hours;
    } cases[] = {
        {"shipped set, second 2025 range, timesheet 2", day(2025, 8, 15), QStringLiteral("GENEL"), 2, ParamRow::Found, 4, 7.5},
        {"the employer's own code", day(2025, 6, 30), QString(), 1, ParamRow::Found, 3, 7.5},
        {"first day of a range", day(2026, 1, 1), QStringLiteral(" GENEL "), 3, ParamRow::Found, 5, 7.5},
        {"outside every range", day(2026, 7, 1), QStringLiteral("GENEL"), 1, ParamRow::None, 0, 0},
        {"before every range", day(2023, 12, 31), QStringLiteral("GENEL"), 1, ParamRow::None, 0, 0},
        {"a timesheet number without rows", day(2025, 3, 1), QStringLiteral("O'NEIL"), 3, ParamRow::None, 0, 0},
        {"apostrophe in the code", day(2025, 3, 1), QStringLiteral("O'NEIL"), 2, ParamRow::Found, 90, 8.5},
        {"empty daily hours are repaired", day(2025, 3, 1), QStringLiteral("O'NEIL"), 1, ParamRow::Found, 90, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ParamRow r = puParamRsOpen_ado(c.day, c.code, ServiceDb::DbRef(), c.puan);
        ASSERT_EQ(r.status, c.status) << r.error.toStdString();
        // Without a row there are no fields to compare.
        if (c.status != ParamRow::Found)
            continue;
        EXPECT_EQ(r.value(QStringLiteral("RowID")).toInt(), c.rowId);
        // RowID 90 alone would also fit the other timesheet number's row.
        EXPECT_EQ(r.value(QStringLiteral("PuanNo")).toInt(), c.puan);
        EXPECT_DOUBLE_EQ(r.dailyHours, c.hours);
    }
    // The repair of empty daily hours is written back to the table and not just applied to the
    // returned row: 1 hour is stored as 01:00.
    EXPECT_EQ(value(prs, QStringLiteral("SELECT [Günlük Çalışma Saati] FROM PRS_ParametreDetay WHERE RowID = 90 AND PuanNo = 1"))
                  .toString(),
              QStringLiteral("01:00"));
    // The caller's extra condition narrows the rows.
    EXPECT_EQ(puParamRsOpen_ado(day(2025, 3, 1), QStringLiteral("O'NEIL"), ServiceDb::DbRef(), 2,
                                QStringLiteral("[Asgari Ücret] > 5000"))
                  .status,
              ParamRow::None);
    // The month is named in Turkish: 7 becomes Temmuz.
    const QString text = puParamYokMesaj_str(QStringLiteral("ABC LTD"), 2026, 7);
    EXPECT_TRUE(text.contains(QStringLiteral("'ABC LTD'")) && text.contains(QStringLiteral("2026 Temmuz")))
        << text.toStdString();
}

// The shipped first range of 2025 against the figures of its sources, typed here.
TEST_P(PayrollMonth, ShippedFirstHalfOf2025)
{
    // 10 February lies in the range that ends on 30 June. The database and the timesheet number
    // are left to their defaults.
    const ParamRow r = puParamRsOpen_ado(day(2025, 2, 10), QStringLiteral("GENEL"));
    ASSERT_EQ(r.status, ParamRow::Found) << r.error.toStdString();
    // Some figures can be recomputed from others. 312066.00 is twelve times 26005.50. The ceiling
    // follows from the daily wage: 26005.50 / 30 is 866.85, times 7.5 is 6501.38 after rounding,
    // times 30 is 195041.40. Multiplying the monthly wage by 7.5 gives 195041.25, which the
    // tolerance below rejects.
    const struct {
        const char *field;
        double expected;
    } figures[] = {{"Asgari Ücret", 26005.50},        {"SSK Taban", 26005.50},
                   {"SSK Tavan", 195041.40},          {"Damga Vergisi", 0.759},
                   {"Normal Mesai Çarpanı", 1.5},     {"AGİ Oran", 0},
                   {"AGİ Tutar", 312066.00},          {"Sakatlık İndirimi 1 Derece", 9900},
                   {"Sakatlık İndirimi 2 Derece", 5700}, {"Sakatlık İndirimi 3 Derece", 2400},
                   {"Günlük Yemek Muafiyeti (Gelir)", 240}, {"Günlük Yemek Muafiyeti (SSK)", 158},
                   {"Yıllık Kıdem Tazminatı Tavanı", 46655.43}};
    for (const auto &f : figures) {
        const QVariant v = r.value(QString::fromUtf8(f.field));
        // A null converts to 0 and would pass for the expected 0 of "AGİ Oran", so the value must
        // first prove to be present.
        EXPECT_FALSE(v.isNull()) << f.field;
        EXPECT_NEAR(v.toDouble(), f.expected, 0.001) << f.field;
    }
    EXPECT_EQ(r.value(QStringLiteral("Günlük Çalışma Saati")).toString(), QStringLiteral("07:30"));
    EXPECT_EQ(qint32(r.value(QStringLiteral("İlk Tarih")).toDouble()), qint32(day(2025, 1, 1)));
    EXPECT_EQ(qint32(r.value(QStringLiteral("Son Tarih")).toDouble()), qint32(day(2025, 6, 30)));
    // Unpublished figures stay empty, never 0.
    EXPECT_TRUE(r.value(QStringLiteral("Hafta Tatil Çarpanı")).isNull());
    EXPECT_TRUE(r.value(QStringLiteral("Çocuk Yardımı 6 yaşından küçük (Gelir)")).isNull());
    const qx::DbConnectionPtr prs = mdlQuxorDB::puCn_ado(9);
    QSqlQuery q;
    qx::DbStatus st;
    // ParamDetayID 3 is the RowID of the first range of 2025. Sorting by the lower limit gives the
    // joined text below a fixed order.
    ASSERT_TRUE(prs->exec(QStringLiteral("SELECT [Tutar Taban], [Tutar Tavan], Oran FROM PRS_VergiDilimleri "
                                         "WHERE ParamDetayID = 3 AND PuanNo = 1 ORDER BY [Tutar Taban]"),
                          {}, &st, qx::ErrorPolicy::Report, &q))
        << st.message.toStdString();
    // Written as lower-upper:rate. The last bracket holds 0 as its upper limit, less than its
    // lower limit of 4300000, so code that walks the brackets must not take that 0 for a real
    // limit.
    QStringList brackets;
    while (q.next())
        brackets << QStringLiteral("%1-%2:%3").arg(q.value(0).toLongLong()).arg(q.value(1).toLongLong()).arg(q.value(2).toInt());
    EXPECT_EQ(brackets.join(u' '), QStringLiteral("0-158000:15 158000-330000:20 330000-1200000:27 1200000-4300000:35 "
                                                  "4300000-0:40"));
    EXPECT_EQ(value(prs, QStringLiteral("SELECT SUM([Oranİşveren]) FROM PRS_ParametreDetayIsci WHERE ParamDetayID = 3 "
                                        "AND PuanNo = 1 AND SigortaKolTip = 1"))
                  .toDouble(),
              20.5);
    // 2024 holds one minimum wage for the year; the July range carries its
    // own severance ceiling.
    struct Y2024 { int month; double ceilingSeverance; } halves[] = {{3, 35058.58}, {9, 41828.42}};
    // One day from each half of 2024. The wage and the floor and ceiling must be equal in both
    // halves; the severance ceiling must differ.
    for (const Y2024 &h : halves) {
        const ParamRow y2024 = puParamRsOpen_ado(day(2024, h.month, 1), QStringLiteral("GENEL"));
        ASSERT_EQ(y2024.status, ParamRow::Found) << h.month;
        EXPECT_DOUBLE_EQ(y2024.value(QStringLiteral("Asgari Ücret")).toDouble(), 20002.50) << h.month;
        EXPECT_DOUBLE_EQ(y2024.value(QStringLiteral("SSK Taban")).toDouble(), 20002.50) << h.month;
        EXPECT_DOUBLE_EQ(y2024.value(QStringLiteral("SSK Tavan")).toDouble(), 150018.90) << h.month;
        EXPECT_DOUBLE_EQ(y2024.value(QStringLiteral("Yıllık Kıdem Tazminatı Tavanı")).toDouble(), h.ceilingSeverance)
            << h.month;
        EXPECT_TRUE(y2024.value(QStringLiteral("fld_00_gvIstisnaæ")).toString().contains(QStringLiteral("<gv>2550.32</gv>")))
            << h.month;
    }
}

TEST_P(PayrollMonth, ParameterPeriodEditRules)
{
    qx::ScriptedMessages msgs;
    // first and last are the period's dates before the edit, old is the value the edited cell had.
    // A first date moves to the first of its month (17 March to 1 March), a last date to the end
    // (3 February to 28 February). A first date beyond the period's end falls back to the first of
    // the last date's month: 9 September against 30 June gives 1 June. A period reaching across 1
    // October 2008 is refused and the old value returned.
    struct Case {
        const char *what;
        const char *column;
        QVariant typed, old;
        double first, last;
        QVariant stored;
        bool refused;
    } cases[] = {
        {"first date to the first of its month", "İlk Tarih", day(2025, 3, 17), day(2025, 1, 1), day(2025, 1, 1),
         day(2025, 6, 30), day(2025, 3, 1), false},
        {"first date over the reform", "İlk Tarih", day(2008, 9, 20), day(2008, 10, 1), day(2008, 10, 1),
         day(2008, 12, 31), day(2008, 10, 1), true},
        {"first date after the last date", "İlk Tarih", day(2025, 9, 9), day(2025, 1, 1), day(2025, 1, 1),
         day(2025, 6, 30), day(2025, 6, 1), false},
        {"last date to the end of its month", "Son Tarih", day(2025, 2, 3), day(2025, 6, 30), day(2025, 1, 1),
         day(2025, 6, 30), day(2025, 2, 28), false},
        {"last date over the reform", "Son Tarih", day(2008, 11, 5), day(2008, 9, 30), day(2008, 7, 1),
         day(2008, 9, 30), day(2008, 9, 30), true},
        {"empty date stays empty", "Son Tarih", QVariant(), day(2025, 6, 30), day(2025, 1, 1), day(2025, 6, 30),
         QVariant(), false},
        {"daily hours normalised", "Günlük Çalışma Saati", QStringLiteral("7:5"), QString(), 0, 0,
         QStringLiteral("07:05"), false},
        {"another column untouched", "Asgari Ücret", 123.0, 0.0, 0, 0, 123.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder outlives the loop, so it is emptied to let the count below speak for one
        // case.
        msgs.clear();
        const ParamDateCheck r = puParamDateCheck(QString::fromUtf8(c.column), c.typed, c.old, c.first, c.last);
        EXPECT_EQ(r.refused, c.refused);
        // Compared before the content, because an invalid value also converts to an empty text. A
        // cleared date has to stay invalid.
        EXPECT_EQ(r.value.isValid(), c.stored.isValid());
        if (c.stored.isValid()) {
            // Compared as text, since the expected values mix day numbers and strings. For the
            // hours "7:5" this shows that the 5 is read as five minutes, giving 07:05.
            EXPECT_EQ(r.value.toString(), c.stored.toString());
        }
        EXPECT_EQ(msgs.count(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(msgs.lastText(), QStringLiteral("Girilen Tarih Aralığı 01.10.2008 Tarihini Kapsayamaz (Kanun:5510)"));
        }
    }
}

// A missing prsortak.wdb or employer record is a failure the caller sees, not a row.
TEST_P(PayrollMonth, MissingFilesAreFailures)
{
    // With the employer's record gone, the empty code in the next call has no set to stand for.
    run(QStringLiteral("DELETE FROM PRS_Firma"));
    const ParamRow noFirm = puParamRsOpen_ado(day(2025, 3, 1), QString());
    EXPECT_EQ(noFirm.status, ParamRow::None);  // no code, so no range
    const MonthAnswer a = puAyFaaliyetIcinde_bln(2025, 3, ServiceDb::DbRef());
    // A missing employer record is not an error for the activity check: the question is answered,
    // and the answer is no.
    EXPECT_TRUE(a.ok);
    EXPECT_FALSE(a.allowed);
    // Without the payroll common database nothing is read and nothing made.
    mdlQuxorDB::APP_DBClose(9);
    // The connection was closed just before, so that the file is not held open while it is
    // removed.
    ASSERT_TRUE(DbFiles::remove(mdlQuxorDB::puPrsOrtakFile_str()).ok());
    const ParamRow noFile = puParamRsOpen_ado(day(2025, 3, 1), QStringLiteral("GENEL"));
    // Failed and None must stay apart: None says that the parameters were searched without a
    // match, Failed that they could not be read at all.
    EXPECT_EQ(noFile.status, ParamRow::Failed);
    EXPECT_EQ(noFile.error, QStringLiteral("Personel ortak veri dosyası (prsortak.wdb) açılamadı."));
    EXPECT_FALSE(DbFiles::exists(mdlQuxorDB::puPrsOrtakFile_str()));
}

QUXOR_ENGINE_SUITE(PayrollMonth);

}  // namespace
