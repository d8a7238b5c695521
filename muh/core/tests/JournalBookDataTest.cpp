/*
 * Seeds one accounting year with a few vouchers, has the journal book's temporary table YEV_Defter
 * built from them and compares its rows as text. SetUp posts the data, build makes the table and
 * opens its file, listing reads it in printing order and drop closes and deletes it, so each case
 * goes through them in that order. The cases differ in the filter text and the merge switch, while
 * the posted data stays the same.
 */
#include "MuhTestSupport.h"

#include "muh/core/MdlMuhasebe_YevmiyeRapor.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QStringList>

namespace {

// Vouchers with lines under main, intermediate and detail accounts (121.1
// beside 121.10, so a prefix without the "." would mix them), a zero line,
// lines straight on a main account, an inactive voucher and one of an
// unknown source program.
class JournalBookData : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function, so it is asked
        // for here before the year is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto &[code, detail] : std::initializer_list<std::pair<const char *, bool>>{
                 {"121", false}, {"121.1", false}, {"121.1.001", true}, {"121.2", false}, {"121.2.005", true},
                 {"121.10", false}, {"121.10.001", true}, {"601", false}, {"601.01", true}})
            account(QString::fromUtf8(code), QStringLiteral("H ") + QString::fromUtf8(code), detail);
        // 100 + 50.5 + 0.25 = 150.75 balances 601.01 and is the total due on the group row 121.
        // Group 121.1 must show 100; 100.25 would mean that 121.10 was taken in by its prefix.
        voucher(11, QDate(2024, 2, 1), 4,
                {{"121.1.001", 0, 100}, {"121.2.005", 0, 50.5}, {"121.10.001", 0, 0.25}, {"601.01", 1, 150.75}}, true, 1);
        // The lines of 10 and 5 on 120 stay two rows unless merging is asked for, which gives one
        // of 15. The zero line on 100.01 must not print.
        voucher(12, QDate(2024, 2, 2), 2, {{"120", 0, 10}, {"120", 0, 5}, {"100.01", 0, 0}, {"100.01", 0, 3}, {"600", 1, 18}},
                true, 2);
        voucher(13, QDate(2024, 2, 3), 4, {{"120", 0, 7}, {"600", 1, 7}}, false, 3);
        voucher(14, QDate(2024, 2, 4), 4, {{"120", 0, 9}, {"600", 1, 9}}, true, 4, 999);
        run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Türü] = 1, [Evrak No] = 'A-1', [Açıklama] = 'mal', "
                           "[Özel Kod 1] = 'X' WHERE [Hesap Kodu] = '121.1.001'"));
        // No name is found for document type 77: its row shows null where type 1 shows Fatura.
        run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Türü] = 77 WHERE [Hesap Kodu] = '601.01'"));
    }

    struct Built
    {
        long rc = -1;
        QString path, tail;
        qx::DbConnectionPtr cn;
    };
    Built build(const QString &extra, bool merge)
    {
        Built b;
        qx::DbStatus st;
        b.rc = MdlMuhasebe::MUH_ReportTemp(year(), QStringLiteral("YEV_Defter"), extra, merge, &b.path, &b.tail, {}, &st);
        EXPECT_EQ(b.rc, 0) << st.message.toStdString();
        if (b.rc == 0) {
            b.cn = qx::DbConnection::open(b.path, GetParam(), &st);
            EXPECT_TRUE(b.cn) << st.message.toStdString();
        }
        return b;
    }
    // The connection is closed and released before its file is removed. A build that failed early
    // leaves cn or path empty, and both are checked.
    void drop(Built &b)
    {
        if (b.cn)
            b.cn->close();
        b.cn.reset();
        if (!b.path.isEmpty())
            // tidying up after the test
            (void)qx::DbConnection::remove(b.path, GetParam());
    }
    // "yevNo/side code:kind:amount" in the order the book prints.
    static QString listing(const Built &b, const QString &columns = QStringLiteral("YA_YevNo, YD_BA, YD_HKodu, YD_Tip, YD_Tutar"))
    {
        qx::DbRows r;
        qx::DbStatus st;
        // The SELECT ends in a comma: b.tail, filled by build, supplies the last sort key. A
        // failure comes back as text, so it cannot pass for the empty listing that NothingMatches
        // expects.
        if (!b.cn || !MuhDb::rows(b.cn, QStringLiteral("SELECT %1 FROM YEV_Defter ORDER BY YA_YevNo, YD_BA, YD_HKodu,").arg(columns) + b.tail,
                                  {}, &r, &st))
            return QStringLiteral("error: ") + st.message;
        QStringList out;
        for (const auto &row : r.rows) {
            QStringList f;
            for (const QVariant &v : row)
                f << (v.isNull() ? QStringLiteral("null") : v.toString());
            out << f.join(u':');
        }
        return out.join(u' ');
    }
};

TEST_P(JournalBookData, GroupRowsPrecedeTheirLinesWithTheSideTotals)
{
    const struct
    {
        const char *name;
        const char *extra;
        bool merge;
        const char *expected;
    } cases[] = {
        {"EveryActiveVoucher", "", false,
         "1:0:121:1:150.75 1:0:121.1:2:100 1:0:121.1.001:3:100 1:0:121.10:2:0.25 1:0:121.10.001:3:0.25 "
         "1:0:121.2:2:50.5 1:0:121.2.005:3:50.5 1:1:601:1:150.75 1:1:601.01:3:150.75 "
         "2:0:100:1:3 2:0:100.01:3:3 2:0:120:1:10 2:0:120:1:5 2:1:600:1:18"},
        {"JournalNumberRange", "AND ( YA.[Yevmiye No] BETWEEN 2 AND 3 ) ", false,
         "2:0:100:1:3 2:0:100.01:3:3 2:0:120:1:10 2:0:120:1:5 2:1:600:1:18"},
        {"MergedLines", "AND ( YA.[Yevmiye No] = 2 ) ", true, "2:0:100:1:3 2:0:100.01:3:3 2:0:120:1:15 2:1:600:1:18"},
        {"NothingMatches", "AND ( YA.[Tarih] > 100000 ) ", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Built b = build(QString::fromUtf8(c.extra), c.merge);
        EXPECT_EQ(b.tail, QStringLiteral(" YD_RowId "));
        EXPECT_EQ(listing(b), QString::fromUtf8(c.expected));
        drop(b);
    }
}

TEST_P(JournalBookData, HeaderLookupsAndDocumentFieldsOfLinesAndGroups)
{
    Built b = build(QStringLiteral("AND ( YA.[Yevmiye No] = 1 ) "), false);
    qx::DbRows r;
    qx::DbStatus st;
    ASSERT_TRUE(b.cn);
    ASSERT_TRUE(MuhDb::rows(b.cn,
                            QStringLiteral("SELECT YD_HKodu, YA_RowId, YA_FisTip, YA_KaynakProgram, YA_Borc, YD_HAdı, YD_EvrTur, "
                                           "YD_EvrNo, YD_Ack, YD_OKod1, YD_Tarih, YD_YevRowId, YD_RowId FROM YEV_Defter "
                                           "WHERE YD_HKodu IN ('121', '121.1.001', '601.01') ORDER BY YD_HKodu"),
                            {}, &r, &st))
        << st.message.toStdString();
    QStringList out;
    for (const auto &row : r.rows) {
        QStringList f;
        // The loop stops before the last column, YD_RowId, which is shown as a word: above 0 it is
        // a posted line, otherwise a group row.
        for (int i = 0; i + 1 < row.size(); ++i)
            f << (row[i].isNull() ? QStringLiteral("null") : row[i].toString());
        f << (row.last().toLongLong() > 0 ? QStringLiteral("line") : QStringLiteral("group"));
        out << f.join(u'|');
    }
    // Group rows carry empty texts and a date of 0 where a line without document data has nulls,
    // so the two kinds differ in more than YD_RowId.
    EXPECT_EQ(out.join(u';'), QStringLiteral("121|11|Mahsup Fişi|Muhasebe|150.75|H 121|||||0|11|group;"
                                             "121.1.001|11|Mahsup Fişi|Muhasebe|150.75|H 121.1.001|Fatura|A-1|mal|X|null|11|line;"
                                             "601.01|11|Mahsup Fişi|Muhasebe|150.75|H 601.01|null|null|null|null|null|11|line"));
    drop(b);
}

QUXOR_ENGINE_SUITE(JournalBookData);

}  // namespace
