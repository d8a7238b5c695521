// The book groups on both engines: the group report of a date against
// figures worked out by hand, the period-end columns of a date's quarter,
// the name rule and the delete that hands the rows to group 1.

#include "IslTestSupport.h"

#include "common/data/DbConnection.h"
#include "common/data/DbStatements.h"
#include "isl/core/IslGrup.h"

namespace {

// Each test starts from two added groups and six ledger rows with known sums. Group 1 is not
// inserted here, as the new book already has it.
class Groups : public IslDbTest
{
protected:
    void SetUp() override
    {
        IslDbTest::SetUp();
        // A fatal failure or a skip in the base only ends the base's SetUp, so it has to be
        // checked here before anything is inserted.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Group 2 has opening figures and may be deleted (-1); group 3 has neither, which makes it
        // the refused case of the delete test.
        run("INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Başı Sütun1], [Dönem Başı Sütun2], [Silinebilir] ) "
            "VALUES ( 2, 'Mal', 100, 200, -1 ), ( 3, 'Kira', 0, 0, 0 )");
        // Rows 12 and 13 are traps: each would be summed if the date limit or the Kontrol test
        // were dropped. a1 and a2 go into different amount columns depending on the book.
        const struct {
            bool income;
            int id, m, d, grup;
            double a1, a2;
            bool kontrol;
        } rows[] = {
            {false, 11, 3, 10, 2, 1000, 0, true},  // counted
            {false, 12, 4, 5, 2, 500, 0, true},    // after 31 March
            {false, 13, 3, 12, 2, 70, 0, false},   // cancelled
            {false, 14, 3, 15, 3, 40, 60, true},
            {true, 21, 3, 20, 2, 0, 300, true},
            {true, 22, 3, 21, 3, 25, 0, true},
        };
        // Both statements list their columns in the same order, so one parameter list serves
        // either book.
        for (const auto &r : rows)
            run(r.income ? "INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, Grup, [Diğer Gelirler], [Mal Satışları] ) VALUES ( ?, ?, ?, ?, ?, ? )"
                         : "INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, Grup, Giderler, [Mal Alış] ) VALUES ( ?, ?, ?, ?, ?, ? )",
                {r.id, r.kontrol ? -1 : 0, day(2024, r.m, r.d), r.grup, r.a1, r.a2});
    }
};

TEST_P(Groups, TheReportOfADateSumsEachGroupAndItsDifference)
{
    qx::DbStatus st;
    // The report comes back as the path of a database of its own, which the caller must open,
    // close and remove.
    const QString path = IslGrup::raporHazirla(year(), QDate(2024, 3, 31), &st);
    ASSERT_FALSE(path.isEmpty()) << st.message.toStdString();
    const qx::DbConnectionPtr tmp = qx::DbConnection::open(path, engine(), &st);
    ASSERT_TRUE(tmp) << st.message.toStdString();
    // The difference is the first two sums less the last two: group 2 gives 1100 + 200 - 0 - 300 =
    // 1000, group 3 gives 40 + 60 - 25 - 0 = 75. With the two trap rows, the first sum of group 2
    // would be 1670 instead of 1100.
    const struct {
        int grup;
        double s1, s2, s3, s4, fark;
    } expected[] = {
        {2, 1100, 200, 0, 300, 1000},  // opening 100/200 with 1000 of expenses, 300 of sales
        {3, 40, 60, 25, 0, 75},
    };
    for (const auto &e : expected) {
        qx::DbRows r;
        ASSERT_TRUE(DbStatements::rows(tmp, QStringLiteral("SELECT SUMSutun1, SUMSutun2, SUMSutun3, SUMSutun4, Sutun5, Toplam "
                                                          "FROM ISL_GrupSum WHERE RowId = ?"),
                                       {e.grup}, &r, &st))
            << st.message.toStdString();
        ASSERT_EQ(r.rows.size(), 1u) << e.grup;
        const auto &v = r.rows.front();
        EXPECT_DOUBLE_EQ(v.value(0).toDouble(), e.s1) << e.grup;
        EXPECT_DOUBLE_EQ(v.value(1).toDouble(), e.s2) << e.grup;
        EXPECT_DOUBLE_EQ(v.value(2).toDouble(), e.s3) << e.grup;
        EXPECT_DOUBLE_EQ(v.value(3).toDouble(), e.s4) << e.grup;
        EXPECT_DOUBLE_EQ(v.value(4).toDouble(), e.fark) << e.grup;
        EXPECT_EQ(v.value(5).toString(), QStringLiteral("Gruplar"));
    }
    // Closed before the removal, which an open connection could block.
    tmp->close();
    EXPECT_TRUE(qx::DbConnection::remove(path, engine()));

    EXPECT_EQ(IslGrup::donemSonuSutunlari(QDate(2024, 8, 15)),
              (QStringList{QStringLiteral("Dönem Sonu 3 Sütun1"), QStringLiteral("Dönem Sonu 3 Sütun2")}));
    EXPECT_EQ(IslGrup::donemSonuSutunlari(QDate(2024, 3, 31)).front(), QStringLiteral("Dönem Sonu 1 Sütun1"));
}

TEST_P(Groups, NamesAreUniqueOnceTrimmedAndADeleteHandsTheRowsToGroupOne)
{
    qx::DbStatus st;
    // The row id is that of the group being named, 0 for a new one. A group may keep its own name,
    // so "Mal  " passes for group 2 but "Mal" fails for 3. The apostrophe in O'Brien would break a
    // query that pasted the name in unescaped.
    const struct {
        const char *name;
        int rowId;
        bool ok;
    } names[] = {{" Mal ", 0, false}, {"Mal  ", 2, true}, {"Mal", 3, false}, {"   ", 0, false}, {"Yeni", 0, true}, {"O'Brien", 0, true}};
    for (const auto &n : names) {
        bool ok = false;
        ASSERT_TRUE(IslGrup::adUygun(year(), QString::fromUtf8(n.name), n.rowId, &ok, &st)) << st.message.toStdString();
        EXPECT_EQ(ok, n.ok) << n.name << " for " << n.rowId;
    }
    ASSERT_TRUE(IslGrup::grupSil(year(), 2, &st)) << st.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Grup WHERE RowId = 2"), 0);
    // All three expense rows move, the cancelled one included; a row left behind would point to a
    // group that no longer exists.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE Grup = 1 AND RowID IN ( 11, 12, 13 )"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gelir WHERE Grup = 1 AND RowID = 21"), 1);
    EXPECT_FALSE(IslGrup::grupSil(year(), 3, &st)) << "not deletable";
    EXPECT_FALSE(IslGrup::grupSil(year(), 1, &st)) << "Genel";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Grup WHERE RowId IN ( 1, 3 )"), 2);
}

}  // namespace

QUXOR_ENGINE_SUITE(Groups);
