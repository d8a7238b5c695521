// One order of texts everywhere: SQLite's collation, PostgreSQL's, the
// program's own comparison (grids, in-memory sorts) and RecordSet::setSort
// give the same sequence, including letters outside the 29 (â, î, û, é) and
// punctuation.
#include "DataFixture.h"
#include "TurkishOrder.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>

using namespace datatest;
using namespace mdlDatabaseAdo;

// Two parameterised tests load names or generated strings into a fresh database and compare the
// order they come back in with a reference. The first starts from a scrambled copy of the fixed
// list and checks the SQL, record set and in-memory routes against it, then probes equality in
// WHERE clauses. The second has no expected list: it walks the sorted rows and asks qx::compareTr
// whether each neighbouring pair is in order.
class TurkishOrderTest : public DataTest
{
};

TEST_P(TurkishOrderTest, EnginesRecordSetsAndTheProgramSortAlike)
{
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(cn);
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Kisi"), QStringLiteral("No,LNG|Ad,TXT,40")));
    const QStringList expected = quxor::testing::turkishOrder();
    QStringList shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    // With 47 names, reversing and then rotating by 7 puts "Ümit" first and "Ünal" last, so
    // neither insertion order nor No matches the expected order.
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    for (int i = 0; i < shuffled.size(); ++i)
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO Kisi (No, Ad) VALUES (?, ?)"), {i, shuffled[i]}));

    // Reads Ad by name because its position differs: it is the sole column of the query but the
    // second one of the table.
    auto column = [](const RecordSetPtr &rs) {
        QStringList out;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            out << rs->value(QStringLiteral("Ad")).toString();
        return out;
    };
    DbStatus st;
    RecordSetPtr bySql = RecordSet::open(cn, QStringLiteral("SELECT Ad FROM Kisi ORDER BY Ad"), RecordSet::Mode::ReadOnly, &st);
    ASSERT_TRUE(bySql) << st.message.toStdString();
    EXPECT_EQ(column(bySql), expected) << "ORDER BY";

    // Opened by table name with no ORDER BY, so the sequence checked below has to come from
    // setSort.
    RecordSetPtr sorted = RecordSet::open(cn, QStringLiteral("Kisi"), RecordSet::Mode::Updatable, &st);
    ASSERT_TRUE(sorted) << st.message.toStdString();
    ASSERT_TRUE(sorted->setSort(QStringLiteral("Ad"), &st)) << st.message.toStdString();
    EXPECT_EQ(column(sorted), expected) << "RecordSet::setSort";

    QStringList inMemory = shuffled;
    std::sort(inMemory.begin(), inMemory.end(), [](const QString &a, const QString &b) { return qx::compareTr(a, b) < 0; });
    EXPECT_EQ(inMemory, expected) << "compareTr";

    // equal means equal by the Turkish rule, on both engines
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Kisi WHERE Ad = 'KÂZIM'")), QStringLiteral("1"));
    // Case folds but the circumflex counts: of "Kazım" and "Kâzım" only the first matches, hence 1
    // and not 2.
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Kisi WHERE Ad = 'KAZIM'")), QStringLiteral("1"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Kisi WHERE Ad = 'ILIK'")), QStringLiteral("1"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Kisi WHERE Ad = 'İLIK'")), QStringLiteral("0"));
}

// Texts of ASCII characters alone take a faster path in the SQLite
// collation; it must give the program's order, ties included.
TEST_P(TurkishOrderTest, AsciiTextsSortAsTheProgramDoes)
{
    if (pg())
        GTEST_SKIP() << "the fast path is SQLite's";
    DbConnectionPtr cn = fresh();
    ASSERT_TRUE(cn);
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("T"), QStringLiteral("No,LNG|Ad,TXT,10")));
    const QString alphabet = QStringLiteral(" -.,_'()/&019AaBbHhIiZzQqWw");
    // The fixed seed yields the same texts on every run, so a failure can be repeated.
    QRandomGenerator gen(4711);
    QStringList texts;
    for (int i = 0; i < 400; ++i) {
        QString t;
        // Lengths run from 0 to 4, so empty strings and duplicates occur and exercise ties.
        const int n = int(gen.bounded(5));
        for (int k = 0; k < n; ++k)
            t += alphabet[int(gen.bounded(alphabet.size()))];
        texts << t;
    }
    ASSERT_TRUE(cn->begin());
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO T (No, Ad) VALUES (?, ?)"), {i, texts[i]}));
    ASSERT_TRUE(cn->commit());
    DbStatus st;
    // No as second key makes the order of equal texts predictable, which the loop relies on.
    RecordSetPtr rs = RecordSet::open(cn, QStringLiteral("SELECT No, Ad FROM T ORDER BY Ad, No"), RecordSet::Mode::ReadOnly, &st);
    ASSERT_TRUE(rs) << st.message.toStdString();
    QString prev;
    int prevNo = -1;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString cur = rs->value(1).toString();
        const int no = rs->value(0).toInt();
        if (prevNo >= 0) {
            const int c = qx::compareTr(prev, cur);
            // On a tie No must rise; if the collation separated two texts that compareTr calls
            // equal, their numbers could come out falling.
            EXPECT_TRUE(c < 0 || (c == 0 && prevNo < no)) << '"' << prev.toStdString() << "\" / \"" << cur.toStdString() << '"';
        }
        prev = cur;
        prevNo = no;
    }
}

QUXOR_ENGINE_SUITE(TurkishOrderTest);
