// The design-time data table: its defaults, separators and the filtered
// table it hands out.

#include "ui/forms/CtlData.h"

#include <gtest/gtest.h>

namespace {

const QString kDtCol = QStringLiteral("©");
const QString kDtRow = QStringLiteral("®");

QString dtTable(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.join(kDtCol);
    return out.join(kDtRow);
}

QStringList dtColumn(const CtlData::Table &t, int col, int rows)
{
    QStringList out;
    for (int r = 1; r <= rows; ++r)
        out << t[col][r];
    return out;
}

TEST(CtlDataTest, NewControlIsTwoByTwoOfEmptyTexts)
{
    CtlData d;
    int rows = -1, cols = -1;
    CtlData::Table t;
    ASSERT_TRUE(d.GETValues(rows, cols, {}, t));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(t[2][2], QString());
    d.setValues(QString());
    EXPECT_EQ(d.Values(), QStringLiteral("©®©"));
    d.setValues(QStringLiteral("Abc©x®Def©y"));
    d.setValues(QStringLiteral("ABC©X®DEF©Y"));  // the same text in other case changes nothing
    EXPECT_EQ(d.Values(), QStringLiteral("Abc©x®Def©y"));
    EXPECT_TRUE(d.WriteProperties().contains(QStringLiteral("Values")));
    EXPECT_FALSE(d.WriteProperties().contains(QStringLiteral("ColSep")));
}

TEST(CtlDataTest, SeparatorsRewriteTheTable)
{
    CtlData d;
    d.setValues(dtTable({{"a", "b"}, {"c", "d"}}));
    d.setColSep(QStringLiteral(";x"));
    EXPECT_EQ(d.ColSep(), QStringLiteral(";"));
    EXPECT_EQ(d.Values(), QStringLiteral("a;b®c;d"));
    d.setColSep(QStringLiteral("®"));  // the row separator is refused
    EXPECT_EQ(d.ColSep(), QStringLiteral(";"));
    d.setColSep(QStringLiteral(" "));
    EXPECT_EQ(d.ColSep(), kDtCol);
    EXPECT_EQ(d.Values(), dtTable({{"a", "b"}, {"c", "d"}}));
    d.setRowSep(QStringLiteral("|"));
    EXPECT_EQ(d.Values(), QStringLiteral("a©b|c©d"));
}

TEST(CtlDataTest, FiltersByColumnPatterns)
{
    CtlData d;
    d.setValues(dtTable({{"alma", "x"}, {"Armut", "y"}, {"ırgat", "x"}, {"kiraz", "z"}, {"İncir", "x"}}));
    struct Case { QVariantList filter; QStringList firstColumn; };
    const Case cases[] = {
        {{1, "a*"}, {"alma", "Armut"}},
        {{1, "a*", "", 2, "x", "OR"}, {"alma", "Armut", "ırgat", "İncir"}},
        {{1, "a*", "", 2, "x", "and"}, {"alma"}},
        {{1, "a*", "", 2, "x", "XOR"}, {"alma", "Armut"}},  // another joiner counts for nothing
        {{1, "[!a]*", "", 2, "[xz]", "AND"}, {"ırgat", "kiraz", "İncir"}},
        {{1, "i*"}, {"İncir"}},  // Turkish case: i matches İ, not ı
        {{2, "q"}, {}},
        {{QVariantList{1, "k?raz"}}, {"kiraz"}},  // one value that is itself the list
    };
    for (const Case &c : cases) {
        int rows = -1, cols = -1;
        CtlData::Table t;
        ASSERT_TRUE(d.GETValues(rows, cols, c.filter, t));
        EXPECT_EQ(cols, 2);
        EXPECT_EQ(dtColumn(t, 1, rows), c.firstColumn) << QVariant(c.filter).toString().toStdString();
    }
}

TEST(CtlDataTest, RaggedTablesAndBrokenFiltersAreRefused)
{
    CtlData d;
    d.setValues(dtTable({{"a", "b", "c"}, {"d", "e"}}));
    int rows = 0, cols = 0;
    CtlData::Table t;
    QString why;
    EXPECT_FALSE(d.GETValues(rows, cols, {}, t, &why));
    EXPECT_FALSE(why.isEmpty());
    d.setValues(dtTable({{"a", "b"}, {"d", "e", "fazla"}}));  // further fields are ignored
    ASSERT_TRUE(d.GETValues(rows, cols, {}, t));
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(t[2][2], QStringLiteral("e"));
    EXPECT_FALSE(d.GETValues(rows, cols, {3, "x"}, t));            // a column the rows lack
    EXPECT_FALSE(d.GETValues(rows, cols, {1, "a", "", 2}, t));     // an incomplete group
    EXPECT_FALSE(d.GETValues(rows, cols, {QStringLiteral("a*")}, t));  // one value that is no list
}

}  // namespace
