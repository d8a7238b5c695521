/*
 * Posts small sets of vouchers, lets the statement functions carry the account movements into the
 * yearly statement tables, and compares single cells with totals that can be worked out by hand. A
 * cell is found in two steps: the account or sort key gives a line code in the template on the
 * common connection, and that line code gives the row in the year's table on the statements
 * connection. An Oku call fills the lines that come from accounts and a Hesapla call then works
 * out the formula lines from them, so the two run in that order for a period. Values stay in the
 * tables between calls, and several tests rely on this to show which columns or lines a call
 * leaves alone.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>

namespace {

using namespace MdlMuhasebe;

class StatementComputation : public MuhDbTest
{
protected:
    qx::DbConnectionPtr statements() const { return mdlQuxorDB::puCn_ado(6); }
    qx::DbConnectionPtr common() const { return mdlQuxorDB::puCn_ado(2); }
    // The line code of a template line by its account or sort key.
    QString xml(bool bilanco, const char *muhKod)
    {
        // The table name has to go into the SQL text because a bound parameter can only stand for
        // a value; the key itself is bound.
        return value(common(), QStringLiteral("SELECT XMLKod FROM %1 WHERE MUHKod = ?")
                                   .arg(bilanco ? QStringLiteral("MUH_Bilanco_Sablon") : QStringLiteral("MUH_GlrTablo_Sablon")),
                     {QString::fromUtf8(muhKod)})
            .toString();
    }
    double cell(const QString &table, const char *column, const QString &code)
    {
        return value(statements(), QStringLiteral("SELECT [%1] FROM [%2] WHERE XMLKod = ?").arg(QString::fromUtf8(column), table),
                     {code})
            .toDouble();
    }
    double gelir(int donem, const char *muhKod)
    {
        return cell(QStringLiteral("2024_GelirTablosu"), qPrintable(QStringLiteral("Dönem %1").arg(donem)), xml(false, muhKod));
    }
    // The column is passed by its full name and not as a period number, because the balance sheet
    // also has a column that belongs to no period, used for the inflation adjustment.
    double bilanco(const char *column, const char *muhKod, const char *table = "2024_Bilanco")
    {
        return cell(QString::fromUtf8(table), column, xml(true, muhKod));
    }
};

TEST_P(StatementComputation, TheIncomeStatementIsReadAndComputedPeriodByPeriod)
{
    // Each voucher line is an account, a side (0 debit, 1 credit) and an amount. The number after
    // the date is the voucher kind: 1 for an opening, 4 for an ordinary one and 5 for a closing
    // one.
    voucher(1, QDate(2024, 2, 15), 4, {{"120", 0, 1000}, {"600.01", 1, 1000}});
    voucher(2, QDate(2024, 2, 20), 4, {{"610", 0, 100}, {"120", 1, 100}});
    voucher(3, QDate(2024, 3, 10), 4, {{"621", 0, 400}, {"153", 1, 400}});
    voucher(4, QDate(2024, 5, 10), 4, {{"632", 0, 150}, {"100.01", 1, 150}});
    // With the last argument false the voucher is left out of the read. If it counted, 600 would
    // come to 1999 instead of 1000.
    voucher(5, QDate(2024, 3, 11), 4, {{"120", 0, 999}, {"600", 1, 999}}, false);
    qx::DbStatus st;
    // This function returns 0 for success, unlike the bool of the other statement functions; 1
    // means that there was no income movement to read.
    ASSERT_EQ(Tablo_GelirOku(1, false, &st), 0) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(gelir(1, "600"), 1000);
    EXPECT_DOUBLE_EQ(gelir(1, "610"), -100);  // credit minus debit, as read
    ASSERT_TRUE(Tablo_GelirHesapla(2024, 1, &st)) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(gelir(1, "610"), 100);  // read lines made positive
    EXPECT_DOUBLE_EQ(gelir(1, "621"), 400);
    EXPECT_DOUBLE_EQ(gelir(1, "60"), 1000);
    // Net sales are 1000 - 100 = 900, and taking off the 400 on 621 leaves 500. Nothing else was
    // posted in the first quarter, so 690 and 692 carry the same 500.
    EXPECT_DOUBLE_EQ(gelir(1, "6199"), 900);   // net sales
    EXPECT_DOUBLE_EQ(gelir(1, "6299"), 500);   // gross profit
    EXPECT_DOUBLE_EQ(gelir(1, "690"), 500);
    EXPECT_DOUBLE_EQ(gelir(1, "692"), 500);
    // A period runs from the start of the year and not from the start of its quarter: the result
    // is 500 - 150 = 350, while May alone would give -150.
    ASSERT_EQ(Tablo_GelirOku(2, false, &st), 0);
    ASSERT_TRUE(Tablo_GelirHesapla(2024, 2, &st)) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(gelir(2, "63"), 150);
    EXPECT_DOUBLE_EQ(gelir(2, "6399"), 350);
    EXPECT_DOUBLE_EQ(gelir(2, "692"), 350);
    EXPECT_DOUBLE_EQ(gelir(1, "692"), 500);  // the other period stays

    // The tax-provision read: the period's last month's credits on 691, its line alone.
    voucher(6, QDate(2024, 5, 31), 4, {{"370", 0, 10}, {"691", 1, 10}});
    voucher(7, QDate(2024, 6, 30), 4, {{"370", 0, 75}, {"691", 1, 75}});
    ASSERT_EQ(Tablo_GelirOku(2, true, &st), 0) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(gelir(2, "691"), 75);
    EXPECT_EQ(xml(false, "691"), "5051");
    EXPECT_DOUBLE_EQ(gelir(2, "632"), 150);
    // Still 350 because the provision read recomputes nothing; 691 enters the totals only with the
    // next Hesapla call.
    EXPECT_DOUBLE_EQ(gelir(2, "692"), 350);
}

TEST_P(StatementComputation, AYearWithoutIncomeAccountsReadsNothing)
{
    voucher(1, QDate(2024, 2, 15), 4, {{"120", 0, 1000}, {"100.01", 1, 1000}});
    // Debit and credit on the same income account cancel out, and such a year still counts as
    // having no income movement.
    voucher(2, QDate(2024, 2, 16), 4, {{"600", 0, 50}, {"600", 1, 50}});
    // The 7 is a marker in the whole column: where it survives, the call has written nothing.
    run(statements(), QStringLiteral("UPDATE [2024_GelirTablosu] SET [Dönem 1] = 7"));
    EXPECT_FALSE(GLRTablo_KayitKontrol(QDate(2024, 3, 31)));
    qx::DbStatus st;
    EXPECT_EQ(Tablo_GelirOku(1, false, &st), 1);
    EXPECT_DOUBLE_EQ(gelir(1, "600"), 7);
    // Dated just after the first quarter, so the same question is answered false for 31 March and
    // true for 2 April, the voucher's own day included.
    voucher(3, QDate(2024, 4, 2), 4, {{"120", 0, 20}, {"649", 1, 20}});
    EXPECT_FALSE(GLRTablo_KayitKontrol(QDate(2024, 3, 31)));
    EXPECT_TRUE(GLRTablo_KayitKontrol(QDate(2024, 4, 2)));
    // The tax-provision read never asks.
    EXPECT_EQ(Tablo_GelirOku(1, true, &st), 0);
    EXPECT_DOUBLE_EQ(gelir(1, "691"), 0);
    EXPECT_DOUBLE_EQ(gelir(1, "600"), 7);
}

TEST_P(StatementComputation, TheBalanceSheetIsReadBySideAndItsTotalsLevelByLevel)
{
    voucher(1, QDate(2024, 1, 1), 1, {{"100.01", 0, 5000}, {"500", 1, 5000}});
    voucher(2, QDate(2024, 2, 1), 4, {{"253", 0, 2000}, {"320.01", 1, 2000}});
    voucher(3, QDate(2024, 3, 1), 4, {{"320.01", 0, 300}, {"103", 1, 300}});
    voucher(4, QDate(2024, 12, 31), 5, {{"500", 0, 999}, {"100.01", 1, 999}});  // closing vouchers never count
    qx::DbStatus st;
    ASSERT_TRUE(Tablo_BilancoOku(4, &st)) << st.message.toStdString();
    // The opening voucher counts here. Had the closing voucher counted too, this would be 5000 -
    // 999 = 4001.
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "100"), 5000);
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "103"), -300);  // a (-) line stays negative
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "320"), 1700);  // liabilities: credit minus debit
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "500"), 5000);
    ASSERT_TRUE(Tablo_BilancoHesapla(0, 2024, 4, &st)) << st.message.toStdString();
    // Totals climb from group to class to side: 5000 - 300 = 4700 for 10 and 1, plus 2000 for 25
    // gives 6700 in assets. The other side reaches 1700 + 5000 = 6700, so the sheet balances.
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "10"), 4700);
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "1"), 4700);
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "25"), 2000);
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "2999"), 6700);
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "3"), 1700);
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "5999"), 6700);
    // Period 1 reads up to 31 March.
    ASSERT_TRUE(Tablo_BilancoOku(1, &st));
    ASSERT_TRUE(Tablo_BilancoHesapla(2023, 2024, 1, &st)) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(bilanco("Dönem 1", "2999"), 6700);

    // The opening read fills the year before's year end, totals by the next computation.
    qx::ScriptedMessages msgs;
    // The message recorder has to exist before this call, which reports its result in a message.
    // Only the opening voucher is taken over: 100 gets its 5000, while 253, bought in February,
    // stays at 0.
    ASSERT_TRUE(prMenuReadAcilis(&st)) << st.message.toStdString();
    EXPECT_EQ(msgs.lastText(), "Açılış Fişinden Değerler Atandı.");
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "100", "2023_Bilanco"), 5000);
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "253", "2023_Bilanco"), 0);
    // Naming 2023 as the first year has its table totalled along with 2024. The opening read
    // filled account lines only, so 5999 gets the 5000 of account 500 here.
    ASSERT_TRUE(Tablo_BilancoHesapla(2023, 2024, 4, &st)) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "5999", "2023_Bilanco"), 5000);
}

TEST_P(StatementComputation, The2023YearEndIsReadBeforeAndWithItsInflationAdjustment)
{
    QString err;
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{3, "ABC", 2023}}, &err)) << err.toStdString();
    // Connection 1 is closed before the year and the file are switched, so that the puCn_ado(1)
    // below opens the 2023 file.
    mdlQuxorDB::APP_DBClose(1);
    mdlQuxorDB::puYilSet(2023);
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2023muh.wdb")));
    const qx::DbConnectionPtr y = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(y);
    run(y, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( 1, True, ?, 4 )"),
        {day(2023, 6, 1)});
    run(y, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                          "( 1, 1, '253', 0, 1000 ), ( 2, 1, '500', 1, 1000 )"));
    run(y, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( 2, True, ?, 4 )"),
        {day(2023, 12, 31)});
    // The {ENF} mark in the special code tells the adjustment lines from ordinary ones; without it
    // the 600 would be part of the plain year-end figure.
    run(y, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Özel Kod 2] ) "
                          "VALUES ( 3, 2, '253', 0, 600, '{ENF}' ), ( 4, 2, '698', 1, 600, '{ENF}' )"));
    qx::DbStatus st;
    ASSERT_TRUE(Tablo_BilancoOku(4, &st)) << st.message.toStdString();
    // This overload takes a column name instead of a period. It writes 1000 + 600 = 1600 to its
    // own column, so the unadjusted 1000 in period 4 stays beside it.
    ASSERT_TRUE(Tablo_BilancoOku(QStringLiteral("fld_00_enflasyonæ"), &st)) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "253", "2023_Bilanco"), 1000);
    EXPECT_DOUBLE_EQ(bilanco("fld_00_enflasyonæ", "253", "2023_Bilanco"), 1600);
    // Any other period keeps the adjustment lines.
    ASSERT_TRUE(Tablo_BilancoOku(3, &st));
    // The adjustment is dated 31 December, past the end of period 3, so it is the date that keeps
    // the 600 out here.
    EXPECT_DOUBLE_EQ(bilanco("Dönem 3", "253", "2023_Bilanco"), 1000);
}

TEST_P(StatementComputation, EveryFormulaOfTheShippedTemplatesNamesLinesOfItsOwn)
{
    for (const char *t : {"MUH_GlrTablo_Sablon", "MUH_Bilanco_Sablon"}) {
        QSqlQuery q;
        qx::DbStatus st;
        ASSERT_TRUE(common()->exec(QStringLiteral("SELECT XMLKod, [Formül], [İşlem], MUHKod FROM %1").arg(QString::fromUtf8(t)),
                                   {}, &st, qx::ErrorPolicy::Report, &q));
        QSet<QString> codes;
        QList<QPair<QString, QString>> formulas;
        int reads = 0;
        while (q.next()) {
            codes.insert(q.value(0).toString());
            if (q.value(2).toString() == QLatin1String("Hesapla"))
                formulas << qMakePair(q.value(3).toString(), q.value(1).toString());
            else if (q.value(2).toString() == QLatin1String("Oku")) {
                ++reads;
                EXPECT_EQ(q.value(3).toString().size(), 3) << t << " " << q.value(3).toString().toStdString();
            } else
                ADD_FAILURE() << t << " " << q.value(3).toString().toStdString() << " has no İşlem";
        }
        // Guards against an empty or nearly empty template, for which the loops would pass without
        // checking anything.
        EXPECT_GT(reads, 20) << t;
        static const QRegularExpression ref(QStringLiteral("\\[([^\\]]+)\\]"));
        // Formulas are checked only after the whole template has been read, because a formula may
        // name a line that comes later in the result.
        for (const auto &[muh, f] : formulas) {
            EXPECT_FALSE(f.isEmpty()) << t << " " << muh.toStdString();
            for (auto it = ref.globalMatch(f); it.hasNext();)
                EXPECT_TRUE(codes.contains(it.next().captured(1))) << t << " " << muh.toStdString() << ": " << f.toStdString();
        }
    }
    // Both compute on a year with a line on every kind of account.
    voucher(1, QDate(2024, 1, 1), 1, {{"100.01", 0, 100}, {"500", 1, 100}});
    voucher(2, QDate(2024, 2, 1), 4, {{"120", 0, 50}, {"600", 1, 50}});
    qx::DbStatus st;
    ASSERT_EQ(Tablo_GelirOku(4, false, &st), 0) << st.message.toStdString();
    ASSERT_TRUE(Tablo_GelirHesapla(2024, 4, &st)) << st.message.toStdString();
    ASSERT_TRUE(Tablo_BilancoOku(4, &st)) << st.message.toStdString();
    ASSERT_TRUE(Tablo_BilancoHesapla(2023, 2024, 4, &st)) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(gelir(4, "692"), 50);
    // Assets are 100 on 100.01 and 50 on 120, together 150; the 50 on 600 belongs to the income
    // statement.
    EXPECT_DOUBLE_EQ(bilanco("Dönem 4", "2999"), 150);
}

QUXOR_ENGINE_SUITE(StatementComputation);

}  // namespace
