// The monthly rent of the books up to 2018 on both engines: a period renewed
// forwards and backwards, the booking day lowered to the month's end, a run
// repeated booking nothing twice, months on or before the official print day
// left out, a contract renewed once to book the rest of the year, and
// contracts no period can cover named instead of booked.

#include "IslTestSupport.h"

#include "isl/core/IslKira.h"

#include "common/services/ServiceDb.h"

namespace {

// The working year 2023, a common year.
class Rent : public IslDbTest
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2023}}; }
    void SetUp() override
    {
        IslDbTest::SetUp();
        // A fatal assertion or a skip in the base SetUp only leaves that function, so both are
        // asked for here, before a statement runs on a year file that may not have been set up.
        if (HasFatalFailure() || IsSkipped())
            return;
        run(QStringLiteral("UPDATE ISL_Firma SET [İlk Tarih] = ?, [Son Tarih] = ?"), {day(2023, 1, 1), day(2023, 12, 31)});
    }
    // The parameter day is the day of the month on which the rent is booked. Inside this method it
    // hides the fixture's date helper of the same name.
    void contract(const qx::DbConnectionPtr &cn, int id, const char *name, int day)
    {
        run(cn, QStringLiteral("INSERT INTO ISL_KiraAna ( RowId, [Açıklama], [Kayıt Günü] ) VALUES ( ?, ?, ? )"),
            {id, QString::fromUtf8(name), day});
    }
    // The rate column is fixed at 18, so the caller passes a tax amount that fits it: 180 for
    // 1000, 90 for 500. The given id must not be taken yet, by a renewal either, and columns not
    // listed here are left to the table.
    void period(const qx::DbConnectionPtr &cn, int id, int kira, QDate from, QDate to, double rate, double amount, double vat)
    {
        run(cn,
            QStringLiteral("INSERT INTO ISL_KiraDetay ( RowID, KiraID, [İlk Tarih], [Son Tarih], [Artış Oranı], Giderler, [Kdv Oran1], "
                           "[Kdv Tutar1], [Evrak Tipi], Grup, [Özel Kod 1] ) VALUES ( ?, ?, ?, ?, ?, ?, 18, ?, 1, 1, 'KİRA' )"),
            {id, kira, qx::dayNumber(from), qx::dayNumber(to), rate, amount, vat});
    }
    // The condition goes into the statement as it stands, so callers pass SQL text of their own.
    // One line per row comes back, oldest first.
    static QStringList rows(const qx::DbConnectionPtr &cn, const QString &where)
    {
        const ServiceDb::Rows r = ServiceDb::query(
            cn, QStringLiteral("SELECT Tarih, [Evrak No], Giderler, [Kdv Tutar1], [Açıklama], [Özel Kod 1] FROM ISL_Gider WHERE ") + where +
                    QStringLiteral(" ORDER BY Tarih"));
        // A function that returns a value cannot use ASSERT, so a failed query is reported here
        // and the caller then compares with an empty list.
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &v : r.rows)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(qx::dateOfDayNumber(v.value(0).toDouble()).toString(QStringLiteral("dd.MM.yyyy")), v.value(1).toString())
                       .arg(v.value(2).toDouble())
                       .arg(v.value(3).toDouble())
                       .arg(v.value(4).toString(), v.value(5).toString());
        return out;
    }
};

// The forward renewal multiplies by the rate, 1000 * 110 / 100 = 1100 and 180 to 198. The backward
// one divides by the same factor instead of taking ten percent off: 1100 * 100 / 110 = 1000, where
// a deduction would give 990.
TEST_P(Rent, APeriodIsRenewedForwardsAndBackwardsByItsRate)
{
    contract(year(), 1, "Dükkan", 1);
    period(year(), 1, 1, QDate(2017, 1, 1), QDate(2017, 12, 31), 10, 1000, 180);
    qx::DbStatus st;
    const qint32 forwards = IslKira::KIRA_KontratKayit(year(), 1, IslKira::Ileri, &st);
    ASSERT_GT(forwards, 1) << st.message.toStdString();
    // The result has the same dates as period 1, so a renewal is not held back by a period that
    // already covers its year.
    const qint32 backwards = IslKira::KIRA_KontratKayit(year(), 1, IslKira::Geri, &st);
    ASSERT_GT(backwards, forwards) << st.message.toStdString();
    // Backwards starts from the latest period, 2018: the two made one after the other.
    const struct {
        qint32 id;
        QDate from, to;
        double amount, vat;
    } cases[] = {{forwards, QDate(2018, 1, 1), QDate(2018, 12, 31), 1100, 198},
                 {backwards, QDate(2017, 1, 1), QDate(2017, 12, 31), 1100 * 100 / 110.0, 180}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const ServiceDb::Rows r = ServiceDb::query(
            year(), QStringLiteral("SELECT [İlk Tarih], [Son Tarih], Giderler, [Kdv Tutar1], [Mal Alış], [Artış Oranı], [Kdv Oran1], "
                                   "[Özel Kod 1], [Evrak Türü] FROM ISL_KiraDetay WHERE RowID = ?"),
            {c.id});
        ASSERT_TRUE(r.ok && r.rows.size() == 1) << r.error.toStdString();
        const QVariantList &v = r.rows.front();
        // Dates are stored as day numbers, read back as doubles and compared as whole days.
        EXPECT_EQ(qint32(v.value(0).toDouble()), qint32(qx::dayNumber(c.from)));
        EXPECT_EQ(qint32(v.value(1).toDouble()), qint32(qx::dayNumber(c.to)));
        EXPECT_DOUBLE_EQ(v.value(2).toDouble(), c.amount) << "Giderler stays unrounded";
        EXPECT_DOUBLE_EQ(v.value(3).toDouble(), c.vat);
        EXPECT_DOUBLE_EQ(v.value(4).toDouble(), 0) << "an amount of 0 is not renewed";
        EXPECT_DOUBLE_EQ(v.value(5).toDouble(), 10);
        EXPECT_DOUBLE_EQ(v.value(6).toDouble(), 18);
        EXPECT_EQ(v.value(7).toString(), QStringLiteral("KİRA"));
        EXPECT_EQ(v.value(8).toInt(), 5) << "the document type is the table's default";
    }
    // The example of a single period renewed backwards: 909.0909… and 163.64.
    contract(year(), 2, "Depo", 1);
    // RowID 90 keeps this period clear of the numbers the two renewals above have taken.
    period(year(), 90, 2, QDate(2017, 1, 1), QDate(2017, 12, 31), 10, 1000, 180);
    const qint32 back = IslKira::KIRA_KontratKayit(year(), 2, IslKira::Geri, &st);
    const ServiceDb::Rows b = ServiceDb::query(year(), QStringLiteral("SELECT [İlk Tarih], Giderler, [Kdv Tutar1] FROM ISL_KiraDetay WHERE RowID = ?"),
                                               {back});
    ASSERT_TRUE(b.ok && b.rows.size() == 1);
    // The start moves back 365 days and not by a calendar year: 2016 is a leap year, so 1 January
    // 2017 becomes 2 January 2016.
    EXPECT_EQ(qint32(b.rows.front().value(0).toDouble()), qint32(qx::dayNumber(QDate(2016, 1, 2))));
    // The rent keeps all its digits, 1000 * 100 / 110, while the tax, 163.636…, is rounded to two
    // places.
    EXPECT_DOUBLE_EQ(b.rows.front().value(1).toDouble(), 100000 / 110.0);
    EXPECT_DOUBLE_EQ(b.rows.front().value(2).toDouble(), 163.64);
    contract(year(), 3, "Boş", 1);
    EXPECT_EQ(IslKira::KIRA_KontratKayit(year(), 3, IslKira::Ileri, &st), 0) << "a contract without periods gets none";
}

TEST_P(Rent, TheBookingDayFallsOnTheMonthsEndOnceAMonthAfterTheOfficialPrint)
{
    // Printed up to 31 January.
    run(QStringLiteral("UPDATE ISL_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2023, 1, 31)});
    // Booking day 31 puts January's rent exactly on the print day, which is the edge case: a date
    // equal to it is left out, only later ones are booked.
    contract(year(), 1, "Dükkan Kirası", 31);
    period(year(), 1, 1, QDate(2023, 1, 1), QDate(2023, 12, 31), 10, 1000, 180);
    qx::DbStatus st;
    // The second pass runs with the same arguments and has to find the rows of the first, so it
    // writes none.
    for (int pass = 0; pass < 2; ++pass) {
        IslKira::Sonuc r;
        // The lists are the months and the contracts of the run. Of January, February and April
        // the last two remain, so two rows are expected.
        ASSERT_TRUE(IslKira::KiraIslem(year(), 2023, {1, 2, 4}, {1}, &r, &st)) << st.message.toStdString();
        EXPECT_EQ(r.yazilan, pass == 0 ? 2 : 0) << "pass " << pass;
        EXPECT_TRUE(r.yenilenen.isEmpty());
    }
    // Day 31 becomes 28 in February 2023 and 30 in April. Comparing the whole list also shows that
    // March, which was not asked for, got no row.
    EXPECT_EQ(rows(year(), QStringLiteral("KiraID = 1 AND [Kaynak Modül] = 1")),
              (QStringList{QStringLiteral("28.02.2023 02. Ay 1000 180 Dükkan Kirası KİRA"),
                           QStringLiteral("30.04.2023 04. Ay 1000 180 Dükkan Kirası KİRA")}));
}

TEST_P(Rent, AContractEndingInJuneIsRenewedOnceAndOthersNoPeriodCoversAreNamed)
{
    contract(year(), 1, "Dükkan", 1);
    // The period ends the day before the first month asked for, so July needs the renewed one and
    // all six months are booked at 1000 * 110 / 100 = 1100.
    period(year(), 1, 1, QDate(2022, 7, 1), QDate(2023, 6, 30), 10, 1000, 180);
    contract(year(), 2, "Depo", 15);         // no periods at all
    contract(year(), 3, "Gelecek Ofis", 1);  // two periods ahead: one renewal backwards does not reach 2023
    period(year(), 3, 3, QDate(2025, 1, 1), QDate(2025, 12, 31), 10, 500, 90);
    QList<qint32> told;
    IslKira::Sonuc r;
    qx::DbStatus st;
    // The callback is told of each renewal as it is made. Contract 2 has no period to renew from
    // and so does not appear in the list.
    ASSERT_TRUE(IslKira::KiraIslem(year(), 2023, {7, 8, 9, 10, 11, 12}, {1, 2, 3}, &r, &st,
                                   [&](qint32 kira, const QString &) { told << kira; }))
        << st.message.toStdString();
    EXPECT_EQ(r.yazilan, 6);
    EXPECT_EQ(told, (QList<qint32>{1, 3})) << "each renewed once: 1 then covered, 3 given up for the run";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE KiraID = 1 AND Giderler = 1100"), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE KiraID IN ( 2, 3 )"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_KiraDetay WHERE KiraID = 1"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_KiraDetay WHERE KiraID = 2"), 0);
    // The backward renewal of 2025 reaches only 2024. The new period stays in the table although
    // it books nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_KiraDetay WHERE KiraID = 3"), 2);
    // An uncovered month is named as the contract's name with the month in brackets; the first
    // month asked for is checked here and the last one below.
    EXPECT_TRUE(r.kapsanmayan.contains(QStringLiteral("Depo (Temmuz)"))) << r.kapsanmayan.join(u'|').toStdString();
    EXPECT_TRUE(r.kapsanmayan.contains(QStringLiteral("Gelecek Ofis (Aralık)"))) << r.kapsanmayan.join(u'|').toStdString();
}

TEST_P(Rent, AFailedWriteBooksNothingOfTheRun)
{
    contract(year(), 1, "Dükkan", 1);
    period(year(), 1, 1, QDate(2023, 1, 1), QDate(2023, 12, 31), 0, 1000, 180);
    // March's row refused: January's and February's, written before it, go with the run.
    qx::DbStatus ts;
    // The condition matches the document number that the run gives March's row, so the inserts for
    // January and February pass and there is something to take back.
    const QString when = QStringLiteral("NEW.\"Evrak No\" = '03. Ay'");
    if (pg()) {
        // PostgreSQL triggers call a function, so that has to exist before the trigger that names
        // it.
        ASSERT_TRUE(year()->execEngine(QStringLiteral("CREATE OR REPLACE FUNCTION qx_refused() RETURNS trigger LANGUAGE plpgsql AS "
                                                      "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"),
                                       {}, &ts));
        ASSERT_TRUE(year()->execEngine(QStringLiteral("CREATE TRIGGER qx_refused_march BEFORE INSERT ON \"ISL_Gider\" FOR EACH ROW "
                                                      "WHEN ( %1 ) EXECUTE FUNCTION qx_refused()").arg(when),
                                       {}, &ts))
            << ts.message.toStdString();
    } else {
        // In SQLite, ABORT undoes only the refused statement and leaves the transaction with its
        // earlier rows open. January and February therefore vanish only if the run itself rolls
        // back.
        ASSERT_TRUE(year()->execEngine(QStringLiteral("CREATE TRIGGER qx_refused_march BEFORE INSERT ON \"ISL_Gider\" WHEN %1 BEGIN "
                                                      "SELECT RAISE(ABORT, 'refused by the test'); END").arg(when),
                                       {}, &ts))
            << ts.message.toStdString();
    }
    year()->schemaChanged();
    IslKira::Sonuc r;
    qx::DbStatus st;
    EXPECT_FALSE(IslKira::KiraIslem(year(), 2023, {1, 2, 3}, {1}, &r, &st));
    EXPECT_FALSE(st.message.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE KiraID = 1"), 0);
}

}  // namespace

// The TEST_P cases above have no parameter, and so do not run, until their suite is instantiated.
QUXOR_ENGINE_SUITE(Rent);
