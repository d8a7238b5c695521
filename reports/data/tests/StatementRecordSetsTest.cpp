/*
 * Checks the record sets behind the income statement and the balance sheet, which join a year's
 * stored values with the lines of a shared template. Each test changes the year tables by plain
 * SQL, opens the sets through MUH_Tablo_GelirRS or MUH_Tablo_BilancoRS, and compares columns, row
 * counts and values. Writes made through a set are read back with a separate query, so the table
 * itself is checked. The expected row counts come from the template tables and not from fixed
 * numbers where a whole statement is opened.
 */
#include "ReportDataSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "reports/data/MdlQuxorOrtakRapor_Tablo.h"

#include <QtCore/QStringList>

namespace {

using namespace MdlQuxorOrtakRapor;

// Keeps the field order, so comparing two lists also checks the order of the columns.
QStringList names(const qx::RecordSetPtr &rs)
{
    QStringList out;
    for (int i = 0; i < rs->fieldCount(); ++i)
        out << rs->field(i).name;
    return out;
}

class StatementRecordSets : public ReportDataTest
{
protected:
    // Handle 6 holds the year tables such as 2024_GelirTablosu; handle 2 below holds the
    // templates.
    qx::DbConnectionPtr statements() const { return mdlQuxorDB::puCn_ado(6); }
    qx::DbConnectionPtr common() const { return mdlQuxorDB::puCn_ado(2); }
    // The condition is glued straight to the table name, so it must bring its own leading space
    // and WHERE.
    long long templateRows(const QString &table, const QString &where = QString())
    {
        return value(common(), QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where)).toLongLong();
    }
};

TEST_P(StatementRecordSets, IncomeStatementJoinsValuesAndTemplateUnderTheCondition)
{
    ASSERT_TRUE(statements());
    run(statements(), QStringLiteral("UPDATE [2024_GelirTablosu] SET [Dönem 4] = 1250.5 WHERE XMLKod = '5050'"));
    qx::DbStatus st;
    // The condition is written with the template's alias GTS, and the spaces around it must do no
    // harm. MUHKod 690 is the line whose XMLKod is 5050, the one updated above.
    qx::RecordSetPtr rs = MUH_Tablo_GelirRS(2024, QStringLiteral("  GTS.MUHKod = '690'  "), &st);
    ASSERT_TRUE(rs) << st.message.toStdString();
    EXPECT_EQ(names(rs), QStringList({"Dönem 1", "Dönem 2", "Dönem 3", "Dönem 4", "XMLKod", "MUHKod", "Açıklama",
                                      "Formül", "İşlem", "RowStyle", "AfterColUpdate_Tutar"}));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value("XMLKod").toString(), "5050");
    EXPECT_DOUBLE_EQ(rs->value("Dönem 4").toDouble(), 1250.5);
    EXPECT_EQ(rs->value("Açıklama").toString(), "DÖNEM KÂRI VEYA ZARARI");

    // The computations write the period values through it.
    ASSERT_TRUE(rs->setValue("Dönem 2", 77.25, &st)) << st.message.toStdString();
    ASSERT_TRUE(rs->update(&st)) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(value(statements(), QStringLiteral("SELECT [Dönem 2] FROM [2024_GelirTablosu] WHERE XMLKod = '5050'"))
                         .toDouble(),
                     77.25);

    // A condition over the values' alias, and every line in code order without one.
    rs = MUH_Tablo_GelirRS(2024, QStringLiteral("GTV.[Dönem 4] <> 0"), &st);
    ASSERT_TRUE(rs) << st.message.toStdString();
    EXPECT_EQ(rs->recordCount(), 1);
    rs = MUH_Tablo_GelirRS(2024, QString(), &st);
    ASSERT_TRUE(rs) << st.message.toStdString();
    EXPECT_EQ(rs->recordCount(), templateRows(QStringLiteral("MUH_GlrTablo_Sablon")));
    QStringList order;
    // Six rows are enough to tell the order: codes sort as text, so 600 comes before 61, while a
    // numeric sort would give 60, 61, 600.
    for (rs->moveFirst(); !rs->eof() && order.size() < 6; rs->moveNext())
        order << rs->value("MUHKod").toString();
    EXPECT_EQ(order, QStringList({"60", "600", "601", "602", "61", "610"}));
}

TEST_P(StatementRecordSets, ATemplateLineWithoutValuesIsLeftOut)
{
    // The template keeps both lines; only their 2024 values go. The join therefore has to drop
    // them, and not return them with null periods.
    run(statements(), QStringLiteral("DELETE FROM [2024_GelirTablosu] WHERE XMLKod = '5051'"));
    run(statements(), QStringLiteral("DELETE FROM [2024_Bilanco] WHERE XMLKod = '1003'"));
    qx::DbStatus st;
    qx::RecordSetPtr rs = MUH_Tablo_GelirRS(2024, QStringLiteral("GTS.MUHKod LIKE '69%'"), &st);
    ASSERT_TRUE(rs) << st.message.toStdString();
    EXPECT_EQ(rs->recordCount(), 2);
    qx::RecordSetPtr prev, cur;
    ASSERT_TRUE(MUH_Tablo_BilancoRS(prev, cur, 2023, 2024, QStringLiteral("BLS.MUHKod LIKE '10%'"), &st))
        << st.message.toStdString();
    EXPECT_EQ(prev->recordCount(), cur->recordCount() + 1);
}

TEST_P(StatementRecordSets, BalanceSheetOpensBothYearsUnderOneCondition)
{
    // The same line gets different values in different periods of the two years, so a set opened
    // on the wrong year shows up at once.
    run(statements(), QStringLiteral("UPDATE [2023_Bilanco] SET [Dönem 4] = 10 WHERE XMLKod = '3003'"));
    run(statements(), QStringLiteral("UPDATE [2024_Bilanco] SET [Dönem 1] = 20, fld_00_enflasyonæ = 3 WHERE XMLKod = '3003'"));
    qx::DbStatus st;
    qx::RecordSetPtr prev, cur;
    ASSERT_TRUE(MUH_Tablo_BilancoRS(prev, cur, 2023, 2024, QStringLiteral("BLS.AP = 'P'"), &st)) << st.message.toStdString();
    const QStringList cols({"Dönem 1", "Dönem 2", "Dönem 3", "Dönem 4", "fld_00_enflasyonæ", "XMLKod", "MUHKod",
                            "Açıklama", "Formül", "İşlem", "RowStyle", "AfterColUpdate_Tutar", "AP"});
    EXPECT_EQ(names(prev), cols);
    EXPECT_EQ(names(cur), cols);
    const long long pRows = templateRows(QStringLiteral("MUH_Bilanco_Sablon"), QStringLiteral(" WHERE AP = 'P'"));
    // Keeps the two comparisons below from passing on a filter that matches next to nothing.
    EXPECT_GT(pRows, 50);
    EXPECT_EQ(prev->recordCount(), pRows);
    EXPECT_EQ(cur->recordCount(), pRows);
    ASSERT_TRUE(prev->find(QStringLiteral("[XMLKod] = '3003'")));
    EXPECT_DOUBLE_EQ(prev->value("Dönem 4").toDouble(), 10);
    ASSERT_TRUE(cur->find(QStringLiteral("[XMLKod] = '3003'")));
    EXPECT_DOUBLE_EQ(cur->value("Dönem 1").toDouble(), 20);
    EXPECT_DOUBLE_EQ(cur->value("fld_00_enflasyonæ").toDouble(), 3);
    EXPECT_EQ(cur->value("MUHKod").toString(), "300");
    EXPECT_EQ(cur->value("RowStyle").toString(), "3");

    // Each set writes into its own year.
    ASSERT_TRUE(cur->setValue("Dönem 3", 5.5, &st) && cur->update(&st)) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(value(statements(), QStringLiteral("SELECT [Dönem 3] FROM [2024_Bilanco] WHERE XMLKod = '3003'"))
                         .toDouble(),
                     5.5);
    // The 2023 row of the same XMLKod must still hold 0 after the write to 2024.
    EXPECT_DOUBLE_EQ(value(statements(), QStringLiteral("SELECT [Dönem 3] FROM [2023_Bilanco] WHERE XMLKod = '3003'"))
                         .toDouble(),
                     0);
}

TEST_P(StatementRecordSets, PreviousYearZeroGivesAnEmptySetWithEveryColumn)
{
    qx::DbStatus st;
    qx::RecordSetPtr prev, cur;
    // Year 0 asks for no previous year, yet prev must still be a usable set with the same columns
    // as cur.
    ASSERT_TRUE(MUH_Tablo_BilancoRS(prev, cur, 0, 2024, QString(), &st)) << st.message.toStdString();
    EXPECT_EQ(prev->recordCount(), 0);
    EXPECT_EQ(prev->fieldCount(), 13);
    EXPECT_EQ(names(prev), names(cur));
    EXPECT_EQ(cur->recordCount(), templateRows(QStringLiteral("MUH_Bilanco_Sablon")));
    cur->moveFirst();
    EXPECT_EQ(cur->value("MUHKod").toString(), "1");
    EXPECT_EQ(cur->value("RowStyle").toString(), "1");

    // Also when the year before was never made.
    run(statements(), QStringLiteral("DROP TABLE [2023_Bilanco]"));
    // The table was dropped by plain SQL, so the connection is told that its schema changed before
    // the sets are opened again.
    statements()->schemaChanged();
    ASSERT_TRUE(MUH_Tablo_BilancoRS(prev, cur, 0, 2024, QStringLiteral("BLS.AP = 'A'"), &st)) << st.message.toStdString();
    EXPECT_EQ(prev->recordCount(), 0);
    EXPECT_EQ(prev->fieldCount(), 13);
}

TEST_P(StatementRecordSets, AMissingYearIsToldByItsYear)
{
    qx::DbStatus st;
    EXPECT_FALSE(MUH_Tablo_GelirRS(2019, QString(), &st));
    EXPECT_EQ(st.code, qx::DbNotFound);
    EXPECT_TRUE(st.message.startsWith("2019 yılına ait gelir tablosu")) << st.message.toStdString();

    qx::RecordSetPtr prev, cur;
    // Cleared so that the message checked next can only come from the next call.
    st = {};
    EXPECT_FALSE(MUH_Tablo_BilancoRS(prev, cur, 2019, 2024, QString(), &st));
    // When one year is missing neither set is handed out, even though 2024 exists.
    EXPECT_FALSE(prev);
    EXPECT_FALSE(cur);
    EXPECT_TRUE(st.message.startsWith("2019 yılına ait bilanço")) << st.message.toStdString();
    st = {};
    // With the previous year 0 only the current year can be missing, so the message has to name
    // 2031.
    EXPECT_FALSE(MUH_Tablo_BilancoRS(prev, cur, 0, 2031, QString(), &st));
    EXPECT_TRUE(st.message.startsWith("2031 yılına ait bilanço")) << st.message.toStdString();
}

QUXOR_ENGINE_SUITE(StatementRecordSets);

}  // namespace
