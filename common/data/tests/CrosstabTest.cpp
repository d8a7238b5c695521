// Crosstabs: the grouped sums of the obligations table spread over one
// column per tax code, on a small fixture whose codes sort differently as
// numbers and as texts.
#include "DataFixture.h"

using namespace datatest;
using namespace mdlDatabaseAdo;

namespace {

// Runs RecordSet::crosstab on a fresh eight-row table and compares the whole result, headings
// included, as one text. The tests share the same seed rows, so a changed row shifts expected
// values in more than one of them. The result is also used as a record set that can be searched
// and walked but not changed, and bad input has to end in a status with no record set.
class CrosstabTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be tested
        // here before a database is created.
        if (IsSkipped())
            return;
        cn_ = fresh();
        ASSERT_TRUE(cn_);
        ASSERT_TRUE(DBCreateTable(cn_, QStringLiteral("Vergi_Hareketleri"),
                                  QStringLiteral("Mükellef Kodu,TXT,20|Vergi Kodu,LNG|Tipi,TXT,5|Beyan Tutar,DBL|Gecikme,DBL|Yıl,LNG")));
        // The two ŞEN rows with code 2 must be added up, the CAN row of 2023 must fall to the year
        // filter, and the CAN row without a code needs a column of its own. Codes 1, 2 and 10 tell
        // numeric order from text order, which would give 1, 10, 2.
        const char *rowsIn[] = {
            "'ŞEN', 10, '1', 100, 1, 2024", "'ŞEN', 2, '2', 20, 0, 2024",  "'ŞEN', 2, '2', 5, 0, 2024",
            "'ÇAM', 1, '1', 7.5, 0, 2024",  "'CAN', 2, '4', 30, 0.5, 2024", "'CAN', 10, '1', 1, 0, 2023",
            "'CAN', NULL, '1', 4, 0, 2024", "'ıŞIK', 1, '2', 2, 0, 2024",
        };
        for (const char *r : rowsIn)
            run(cn_, QStringLiteral("INSERT INTO Vergi_Hareketleri ([Mükellef Kodu], [Vergi Kodu], Tipi, [Beyan Tutar], Gecikme, [Yıl]) VALUES (%1)")
                         .arg(QString::fromUtf8(r)));
    }

    // Puts the column names before the rows, so that column order is compared along with the
    // values. It leaves the cursor past the last row.
    static QString shape(const RecordSetPtr &rs)
    {
        if (!rs)
            return QStringLiteral("<null>");
        QStringList names;
        for (int i = 0; i < rs->fieldCount(); ++i)
            names << rs->field(i).name;
        QStringList out{names.join(QLatin1Char('|'))};
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i)
                cells << cellText(rs->value(i));
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }

    DbConnectionPtr cn_;
};

struct CrossCase
{
    const char *what;
    QStringList rowKeys;
    const char *pivot;
    const char *agg;
    const char *fromWhere;
    // Pivot values that get a column whether or not rows have them; when the list is empty, the
    // columns come from the values found.
    QStringList fixed;
    const char *expected;
};

TEST_P(CrosstabTest, SpreadsGroupsOverOneColumnPerPivotValue)
{
    // In the first case ŞEN gets 20 + 0 + 5 + 0 = 25 under code 2 and 100 + 1 = 101 under code 10,
    // and the Null code is headed "<>". A group without rows gives Null rather than 0, for the
    // count too. The source text may start with FROM or directly with the table.
    const CrossCase cases[] = {
        {"sum per taxpayer and code: codes in numeric order, a Null code first, taxpayers by the Turkish alphabet",
         {"[Mükellef Kodu]"}, "[Vergi Kodu]", "SUM([Beyan Tutar] + [Gecikme])",
         "FROM [Vergi_Hareketleri] WHERE ( [Yıl] = 2024 )", {},
         "Mükellef Kodu|<>|1|2|10;CAN|4|∅|30.5|∅;ÇAM|∅|7.5|∅|∅;ıŞIK|∅|2|∅|∅;ŞEN|∅|∅|25|101"},
        {"fixed columns are present even when empty, in the given order, others left out",
         {"[Mükellef Kodu] AS Kod"}, "Tipi", "SUM([Beyan Tutar])", "[Vergi_Hareketleri] WHERE [Yıl] = 2024",
         {"1", "2", "3", "4"},
         "Kod|1|2|3|4;CAN|4|∅|∅|30;ÇAM|7.5|∅|∅|∅;ıŞIK|∅|2|∅|∅;ŞEN|100|25|∅|∅"},
        {"two row keys and a count; text pivot values in Turkish order",
         {"[Yıl]", "[Vergi Kodu]"}, "[Mükellef Kodu]", "COUNT(*)", "FROM Vergi_Hareketleri WHERE [Vergi Kodu] IS NOT NULL", {},
         "Yıl|Vergi Kodu|CAN|ÇAM|ıŞIK|ŞEN;2023|10|1|∅|∅|∅;2024|1|∅|1|1|∅;2024|2|1|∅|∅|2;2024|10|∅|∅|∅|1"},
        {"no rows: only the row keys", {"[Mükellef Kodu]"}, "[Vergi Kodu]", "SUM([Beyan Tutar])",
         "FROM [Vergi_Hareketleri] WHERE [Yıl] = 1999", {}, "Mükellef Kodu"},
        {"no rows with fixed columns", {"[Mükellef Kodu]"}, "Tipi", "SUM([Beyan Tutar])",
         "FROM [Vergi_Hareketleri] WHERE [Yıl] = 1999", {"1", "2"}, "Mükellef Kodu|1|2"},
    };
    for (const CrossCase &c : cases) {
        DbStatus st;
        RecordSetPtr rs = RecordSet::crosstab(cn_, c.rowKeys, QString::fromUtf8(c.pivot), QString::fromUtf8(c.agg),
                                              QString::fromUtf8(c.fromWhere), c.fixed, &st);
        // A missing record set ends the test, whereas a wrong shape is reported and the next case
        // still runs.
        ASSERT_TRUE(rs) << c.what << ": " << st.message.toStdString();
        EXPECT_EQ(shape(rs), QString::fromUtf8(c.expected)) << c.what;
    }
}

TEST_P(CrosstabTest, ResultWorksAsARecordSetAndStaysReadOnly)
{
    DbStatus st;
    RecordSetPtr rs = RecordSet::crosstab(cn_, {QStringLiteral("[Mükellef Kodu]")}, QStringLiteral("[Vergi Kodu]"),
                                          QStringLiteral("SUM([Beyan Tutar])"),
                                          QStringLiteral("FROM [Vergi_Hareketleri] WHERE [Yıl] = 2024"), {}, &st);
    ASSERT_TRUE(rs) << st.message.toStdString();
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->field(0).logicalType, QStringLiteral("TXT"));
    // Column 0 is the row key; the spread columns take the number type of the sum.
    for (int i = 1; i < rs->fieldCount(); ++i)
        EXPECT_EQ(rs->field(i).logicalType, QStringLiteral("DBL")) << rs->field(i).name.toStdString();
    // by name (Turkish case rule), by position, find and bookmarks
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("MÜKELLEF KODU")), 0);
    // The lower-case text must find ŞEN, the fourth and last row; positions count from 1.
    ASSERT_TRUE(rs->find(QStringLiteral("[Mükellef Kodu] = 'şen'")));
    EXPECT_EQ(rs->absolutePosition(), 4);
    // The texts "10" and "1" name columns, not positions. This sum leaves Gecikme out, hence 100
    // and not 101.
    EXPECT_EQ(cellText(rs->value(QStringLiteral("10"))), QStringLiteral("100"));
    EXPECT_TRUE(rs->value(QStringLiteral("1")).isNull());
    // Taken on ŞEN; once the clone and this set have both gone to their first row, it must still
    // lead back there.
    const QVariant bm = rs->bookmark();
    RecordSetPtr other = rs->clone();
    other->moveFirst();
    EXPECT_EQ(other->value(0).toString(), QStringLiteral("CAN"));
    rs->moveFirst();
    ASSERT_TRUE(rs->moveTo(bm));
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("ŞEN"));
    rs->moveLast();
    EXPECT_FALSE(rs->moveNext());
    EXPECT_TRUE(rs->eof());

    EXPECT_FALSE(rs->updatable());
    EXPECT_FALSE(rs->addNew(&st));
    // The walk above ended past the last row; with a current row again, the refusal cannot come
    // from having none.
    rs->moveFirst();
    EXPECT_FALSE(rs->setValue(1, 5.0, &st));
    EXPECT_FALSE(rs->requery(&st));
    EXPECT_EQ(st.code, qx::DbUnsupported);
    EXPECT_FALSE(rs->setFilter(QStringLiteral("[Mükellef Kodu] = 'CAN'"), &st));
    EXPECT_EQ(rs->recordCount(), 4);  // the rows are untouched
}

TEST_P(CrosstabTest, BadInputGivesAStatusAndNoRecordSet)
{
    DbStatus st;
    EXPECT_FALSE(RecordSet::crosstab(cn_, {}, QStringLiteral("Tipi"), QStringLiteral("SUM(Gecikme)"),
                                     QStringLiteral("FROM Vergi_Hareketleri"), {}, &st));
    EXPECT_EQ(st.code, qx::DbSyntax);
    // An unknown pivot column has to fail, but the exact code is left open.
    EXPECT_FALSE(RecordSet::crosstab(cn_, {QStringLiteral("Tipi")}, QStringLiteral("Yok"), QStringLiteral("SUM(Gecikme)"),
                                     QStringLiteral("FROM Vergi_Hareketleri"), {}, &st));
    EXPECT_NE(st.code, qx::DbOk);
    EXPECT_FALSE(RecordSet::crosstab(cn_, {QStringLiteral("Tipi")}, QStringLiteral("[Vergi Kodu]"), QStringLiteral("SUM(Gecikme)"),
                                     QStringLiteral("FROM Vergi_Hareketleri WHERE ((("), {}, &st));
    EXPECT_EQ(st.code, qx::DbSyntax) << st.message.toStdString();
    // the Jet form itself stays refused with a clear message
    EXPECT_FALSE(cn_->exec(QStringLiteral("TRANSFORM SUM([Beyan Tutar]) AS [Toplam] SELECT [Mükellef Kodu] FROM [Vergi_Hareketleri] "
                                          "GROUP BY [Mükellef Kodu] PIVOT [Vergi Kodu]"),
                           {}, &st));
    EXPECT_EQ(st.code, qx::DbUnsupported) << st.message.toStdString();
    // A second connection to the same database is closed here, so that cn_ itself stays open.
    DbConnectionPtr closed = reopen();
    closed->close();
    EXPECT_FALSE(RecordSet::crosstab(closed, {QStringLiteral("Tipi")}, QStringLiteral("[Vergi Kodu]"), QStringLiteral("SUM(Gecikme)"),
                                     QStringLiteral("FROM Vergi_Hareketleri"), {}, &st));
    EXPECT_EQ(st.code, qx::DbNotOpen);
}

QUXOR_ENGINE_SUITE(CrosstabTest);

}  // namespace
