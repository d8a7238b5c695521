// The layer dialect on both engines: each construct the program writes, run
// on a small seeded fixture and compared with the rows the original engine
// gives.
#include "DataFixture.h"

#include "common/helpers/QxCore.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

using namespace datatest;
using namespace mdlDatabaseAdo;

// Sends statements in the layer's dialect through one connection and compares the rows, written as
// compact text, with fixed expectations for both engines. Each test gets a newly seeded database,
// so writes in one test do not reach another. Beyond the rows, some tests look at the engine SQL
// that rewrite() produces or at the query plan, and the rounding tests hold the SQL functions
// against their C++ counterparts. The expected texts depend on the seed values and, for RowId, on
// the order of the inserts.
class DialectTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A skip or a fatal failure in the base SetUp ends that function alone; without this
        // return the code below would go on without a usable engine.
        if (IsSkipped() || HasFatalFailure())
            return;
        cn = fresh();
        ASSERT_TRUE(cn);
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("MUH_HesapPlani"),
                                  QStringLiteral("Hesap Kodu,TXT,20|Hesap Adı,TXT,50|Ana Hesap,BOOLEAN|Seviye,BYTE")));
        // The inserts below leave RowId out, so the counter numbers the four rows 1 to 4 in the
        // order they are written. Many cases pick rows by these numbers, so a new row belongs at
        // the end.
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("MUH_YevmiyeDetay"),
                                  QStringLiteral("RowId,COUNTER|Hesap Kodu,TXT,20|BA,LNG|Tutar,DBL|Tarih,DATE|Açıklama,TXT,100|Kontrol,BOOLEAN")));
        ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("Cari"), QStringLiteral("Kod,TXT,5|Adı,TXT,40|Şehir,TXT,20")));
        // Dates are day numbers: 45383 is 1 April 2024, 39721 is 30 September 2008, and the .75 in
        // 45400.75 is 18:00 on 18 April 2024. The Cari rows pair dotted with dotless i and ç with
        // c, and add a Null city and a name with a single backslash, which the C++ literal has to
        // double.
        const char *seed[] = {
            "INSERT INTO MUH_HesapPlani VALUES ('100', 'KASA', True, 1)",
            "INSERT INTO MUH_HesapPlani VALUES ('100.01', 'Merkez Kasa', False, 2)",
            "INSERT INTO MUH_HesapPlani VALUES ('191.01', 'İndirilecek KDV', False, 2)",
            "INSERT INTO MUH_HesapPlani VALUES ('391.02', 'Hesaplanan KDV', False, 2)",
            "INSERT INTO MUH_HesapPlani VALUES ('120', 'ALICILAR', True, 1)",
            "INSERT INTO MUH_HesapPlani VALUES ('600', 'Yurt İçi Satışlar', True, 1)",
            "INSERT INTO MUH_YevmiyeDetay ([Hesap Kodu], BA, Tutar, Tarih, Açıklama, Kontrol) VALUES ('100.01', 0, 100.10, 45383, 'Nakit', True)",
            "INSERT INTO MUH_YevmiyeDetay ([Hesap Kodu], BA, Tutar, Tarih, Açıklama, Kontrol) VALUES ('600', 1, 100.10, 45383, NULL, True)",
            "INSERT INTO MUH_YevmiyeDetay ([Hesap Kodu], BA, Tutar, Tarih, Açıklama, Kontrol) VALUES ('191.01', 0, 18.0, 45400.75, 'KDV', False)",
            "INSERT INTO MUH_YevmiyeDetay ([Hesap Kodu], BA, Tutar, Tarih, Açıklama, Kontrol) VALUES ('100.01', 1, 50.0, 39721, 'Ödeme', True)",
            "INSERT INTO Cari VALUES ('C1', 'IŞIK Ltd', 'İSTANBUL')",
            "INSERT INTO Cari VALUES ('C2', 'ışık Gıda', 'istanbul')",
            "INSERT INTO Cari VALUES ('C3', 'Çam AŞ', 'ANKARA')",
            "INSERT INTO Cari VALUES ('C4', 'cam evi', 'İzmir')",
            "INSERT INTO Cari VALUES ('C5', 'Işıl', NULL)",
            "INSERT INTO Cari VALUES ('C6', 'a\\b', 'ISPARTA')",
        };
        for (const char *s : seed)
            run(cn, QString::fromUtf8(s));
    }

    DbConnectionPtr cn;
};

// One statement and the text that rows() must give for it: cells split by "|", rows by ";", Null
// as "∅". An empty text means no rows, and for a write it is just a filler.
struct DialectCase
{
    const char *what;
    const char *sql;
    const char *rows;
};

TEST_P(DialectTest, StatementsGiveTheOriginalRows)
{
    // Flags count as -1 when true, so three set flags sum to -3 and "= -1" finds them. ROUND SUM
    // IIF adds the debit rows, 100.10 + 18 = 118.1; the HAVING case nets account 100.01 to 100.10
    // - 50 = 50.1. CLNG(45400.75) is 45401, so row 3 starts after day 45390 and drops out of the
    // day-number case. DATESERIAL carries over: month 13 of 2023 is 1 January 2024 (45292), and
    // day 0 of March 2024 is 29 February (45351).
    const DialectCase cases[] = {
        {"TOP 1", "SELECT TOP 1 [Hesap Adı] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]", "KASA"},
        {"TOP 1 in a subselect", "SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = ( SELECT TOP 1 [Hesap Kodu] FROM MUH_YevmiyeDetay WHERE BA = 1 ORDER BY RowId DESC )", "Merkez Kasa"},
        {"= True", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Ana Hesap] = True ORDER BY [Hesap Kodu]", "100;120;600"},
        {"= False and", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE ( [Ana Hesap] = False ) AND Seviye = 2 ORDER BY [Hesap Kodu]", "100.01;191.01;391.02"},
        {"= -1 on flags", "SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE ( Kontrol=-1 ) AND ( Tarih<=45383 )", "3"},
        {"WHERE FALSE", "SELECT COUNT(*) FROM MUH_HesapPlani WHERE FALSE", "0"},
        {"WHERE 0", "SELECT COUNT(*) FROM MUH_HesapPlani WHERE 0", "0"},
        {"WHERE ( 0 )", "SELECT COUNT(*) FROM MUH_HesapPlani WHERE ( 0 )", "0"},
        {"WHERE TRUE", "SELECT COUNT(*) FROM MUH_HesapPlani WHERE TRUE", "6"},
        {"IN (0) stays a value", "SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE BA IN (0)", "2"},
        {"& concatenation", "SELECT [Hesap Kodu] & ' - ' & [Hesap Adı] AS [Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '100'", "100 - KASA"},
        {"& with Null and numbers", "SELECT '(' & BA & ') ' & Açıklama & '!' FROM MUH_YevmiyeDetay WHERE RowId = 2", "(1) !"},
        {"ROUND SUM IIF", "SELECT ROUND( SUM( IIF( [BA]=0, [Tutar],0 ) ), 2 ) FROM MUH_YevmiyeDetay", "118.1"},
        {"IIF on a bare flag", "SELECT IIF([Kontrol], 'E', 'H') FROM MUH_YevmiyeDetay ORDER BY RowId", "E;E;H;E"},
        {"ISNULL", "SELECT RowId FROM MUH_YevmiyeDetay WHERE ISNULL(Açıklama)", "2"},
        {"IIF ISNULL", "SELECT IIF( ISNULL( Açıklama ), '-', Açıklama ) FROM MUH_YevmiyeDetay ORDER BY RowId", "Nakit;-;KDV;Ödeme"},
        {"CLNG halves to even", "SELECT CLNG(2.5), CLNG(3.5), CLNG(-2.5), CLNG(45400.75)", "2|4|-2|45401"},
        {"CLNG of day numbers", "SELECT RowId FROM MUH_YevmiyeDetay WHERE 45390 BETWEEN CLNG(Tarih) AND CLNG(Tarih) + 20 ORDER BY RowId", "1;2"},
        {"LEFT and LEN", "SELECT LEFT( [Hesap Kodu], 3 ) FROM MUH_HesapPlani WHERE LEN( [Hesap Kodu] ) = 6 ORDER BY 1", "100;191;391"},
        {"MONTH YEAR DAY", "SELECT MONTH( Tarih ), YEAR(Tarih), DAY(Tarih) FROM MUH_YevmiyeDetay WHERE RowId IN (1, 4) ORDER BY RowId", "4|2024|1;9|2008|30"},
        {"month of a time", "SELECT MONTH(Tarih) FROM MUH_YevmiyeDetay WHERE RowId = 3", "4"},
        {"date literal", "SELECT RowId FROM MUH_YevmiyeDetay WHERE Tarih = #04/01/2024# ORDER BY RowId", "1;2"},
        {"derived table without alias, alias case", "SELECT hKod FROM ( SELECT [Hesap Kodu] AS hkod FROM MUH_YevmiyeDetay WHERE BA = 1 ) ORDER BY hKod", "100.01;600"},
        {"UNION ALL", "SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay WHERE ( RowId = 1 ) UNION ALL SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '120'", "100.01;120"},
        {"Nulls sort first", "SELECT RowId FROM MUH_YevmiyeDetay ORDER BY Açıklama, RowId", "2;3;1;4"},
        {"Nulls sort last descending", "SELECT RowId FROM MUH_YevmiyeDetay ORDER BY Açıklama DESC", "4;1;3;2"},
        {"LIKE prefix", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] LIKE '100%' ) ORDER BY 1", "100;100.01"},
        {"LIKE class", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '[13]91%' ORDER BY 1", "191.01;391.02"},
        {"NOT LIKE", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE NOT( [Hesap Kodu] LIKE '%.%' ) ORDER BY 1", "100;120;600"},
        {"LIKE between columns",
         "SELECT DISTINCT YD.[Hesap Kodu] FROM MUH_YevmiyeDetay AS YD, MUH_HesapPlani AS HP WHERE HP.[Ana Hesap] = True AND YD.[Hesap Kodu] LIKE HP.[Hesap Kodu] & '%' ORDER BY 1",
         "100.01;600"},
        {"HAVING ROUND SUM IIF",
         "SELECT [Hesap Kodu], ROUND( SUM( IIF( BA = 0, Tutar, -Tutar ) ), 2 ) FROM MUH_YevmiyeDetay GROUP BY [Hesap Kodu] HAVING ROUND( SUM( IIF (BA = 0, Tutar, -Tutar) ), 2 ) <> 0 ORDER BY [Hesap Kodu]",
         "100.01|50.1;191.01|18;600|-100.1"},
        {"comma join", "SELECT HP.[Hesap Adı], YD.Tutar FROM [MUH_HesapPlani] AS HP, [MUH_YevmiyeDetay] AS YD WHERE HP.[Hesap Kodu] = YD.[Hesap Kodu] AND YD.RowId = 3", "İndirilecek KDV|18"},
        {"parenthesised LEFT JOIN",
         "SELECT HP.[Hesap Kodu], COUNT(YD.RowId) FROM ( MUH_HesapPlani AS HP LEFT JOIN MUH_YevmiyeDetay AS YD ON HP.[Hesap Kodu] = YD.[Hesap Kodu] ) WHERE HP.Seviye = 1 GROUP BY HP.[Hesap Kodu] ORDER BY 1",
         "100|0;120|0;600|1"},
        {"IN subselect and NOT IN", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE NOT [Hesap Kodu] IN ( SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay ) AND Seviye = 2", "391.02"},
        {"case and dotless-i variants of names", "SELECT [hesap kodu] FROM muh_hesapplani WHERE [HESAP ADI] = 'KASA'", "100"},
        {"unbracketed Turkish names", "SELECT Açıklama FROM MUH_YevmiyeDetay WHERE RowId = 3", "KDV"},
        {"float division", "SELECT 7 / 2", "3.5"},
        {"SUM of flags", "SELECT SUM(Kontrol) FROM MUH_YevmiyeDetay", "-3"},
        {"Turkish upper and lower", "SELECT UCASE('istanbul ışık'), LCASE('İSTANBUL IŞIK')", "İSTANBUL IŞIK|istanbul ışık"},
        {"DATESERIAL overflow", "SELECT DATESERIAL(2023, 13, 1), DATESERIAL(2024, 3, 0)", "45292|45351"},
        {"engine functions pass through", "SELECT ABS(-2), Trim('  x '), COALESCE(Açıklama, '?'), length(Kod) FROM MUH_YevmiyeDetay AS Y, Cari WHERE Y.RowId = 2 AND Kod = 'C1'", "2|x|?|2"},
        {"the marker inside a text stays", "SELECT 'a \u00B7b'", "a \u00B7b"},
        {"simple CASE", "SELECT CASE BA WHEN 0 THEN 'B' WHEN 1 THEN 'A' ELSE '?' END FROM MUH_YevmiyeDetay ORDER BY RowId", "B;A;B;A"},
        {"simple CASE on a text", "SELECT CASE [Hesap Kodu] WHEN '100' THEN 1 WHEN '120' THEN 2 ELSE 0 END FROM MUH_HesapPlani WHERE Seviye = 1 ORDER BY [Hesap Kodu]", "1;2;0"},
        {"& with a CASE operand", "SELECT 'x' & CASE WHEN BA = 0 THEN 'B' ELSE 'A' END & 'y' FROM MUH_YevmiyeDetay WHERE RowId = 2", "xAy"},
        {"& with a simple CASE operand", "SELECT [Hesap Kodu] & CASE BA WHEN 0 THEN '/B' ELSE '/A' END FROM MUH_YevmiyeDetay WHERE RowId = 1", "100.01/B"},
        {"REPLACE on a text column", "SELECT REPLACE([Hesap Kodu], '.', '') FROM MUH_HesapPlani WHERE Seviye = 2 ORDER BY 1", "10001;19101;39102"},
        {"CAST AS INTEGER", "SELECT CAST([Hesap Kodu] AS INTEGER) + 1 FROM MUH_HesapPlani WHERE [Hesap Kodu] = '120'", "121"},
        {"trailing ; and the filter marker", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE Seviye = 1 \u00B7ORDER BY [Hesap Kodu];", "100;120;600"},
    };
    for (const DialectCase &c : cases) {
        DbStatus st;
        // A statement that fails comes back from rows() as an "<error: ...>" text, so it shows up
        // as a mismatch and the remaining cases still run.
        EXPECT_EQ(rows(cn, QString::fromUtf8(c.sql), &st), QString::fromUtf8(c.rows)) << c.what << ": " << st.message.toStdString();
    }
}

// A number or True/False after the AND of a BETWEEN is the upper bound, not a
// condition of its own; TOP before an & expression stays a limit.
TEST_P(DialectTest, BetweenBoundsAndTopBeforeConcatenation)
{
    // Taken as a condition of its own, the number after AND would cut the range in two and let
    // other rows through. True to False runs from -1 to 0 and so covers both flag values, hence 4
    // rows. In the select-list case row 3 gives H because 45400.75 lies above the bound 45400. In
    // the last case TOP 1 keeps the subselect to a single 'KASA' although Cari has six rows.
    const DialectCase cases[] = {
        {"BETWEEN day numbers", "SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE Tarih BETWEEN 45292 AND 45383", "2"},
        {"NOT BETWEEN", "SELECT RowId FROM MUH_YevmiyeDetay WHERE Tarih NOT BETWEEN 45292 AND 45383 ORDER BY RowId", "3;4"},
        {"bracketed BETWEEN and a condition after it",
         "SELECT RowId FROM MUH_YevmiyeDetay WHERE ( [BA] BETWEEN 0 AND 0 ) AND 1 ORDER BY RowId", "1;3"},
        {"two BETWEENs", "SELECT RowId FROM MUH_YevmiyeDetay WHERE RowId BETWEEN 1 AND 3 AND BA BETWEEN 1 AND 1", "2"},
        {"BETWEEN flags", "SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE Kontrol BETWEEN True AND False", "4"},
        {"a stand-alone True after AND stays a condition", "SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE BA = 0 AND True", "2"},
        {"BETWEEN in a select list", "SELECT IIF( Tarih BETWEEN 45383 AND 45400, 'E', 'H' ) FROM MUH_YevmiyeDetay ORDER BY RowId", "E;E;H;H"},
        {"TOP 1 before &", "SELECT TOP 1 'Kopya - ' & [Hesap Adı] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]", "Kopya - KASA"},
        {"TOP 1 before & with a WHERE",
         "SELECT TOP 1 [Hesap Kodu] & '/' & Seviye FROM MUH_HesapPlani WHERE [Hesap Adı] = 'kasa' & ''", "100/1"},
        {"TOP 1 & in a subselect",
         "SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Adı] = ( SELECT TOP 1 'KA' & 'SA' FROM Cari )", "1"},
    };
    for (const DialectCase &c : cases) {
        DbStatus st;
        EXPECT_EQ(rows(cn, QString::fromUtf8(c.sql), &st), QString::fromUtf8(c.rows)) << c.what << ": " << st.message.toStdString();
    }
    // writes by a BETWEEN range touch exactly the rows in it
    DbStatus st;
    // Twenty numbered rows make a misread bound visible as a wrong count, for the update first and
    // then for the delete.
    ASSERT_TRUE(cn->exec(QStringLiteral("CREATE TABLE Sira ([No] INTEGER, Ad TEXT)"), {}, &st)) << st.message.toStdString();
    for (int i = 1; i <= 20; ++i)
        run(cn, QStringLiteral("INSERT INTO Sira VALUES (%1, 'x')").arg(i));
    // Both bounds belong to the range: 8 to 16 is nine rows.
    run(cn, QStringLiteral("UPDATE Sira SET Ad = 'y' WHERE ( [No] BETWEEN 8 AND 16 )"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT COUNT(*) FROM Sira WHERE Ad = 'y'")), QStringLiteral("9"));
    // The complement goes, 1 to 7 and 17 to 20, which leaves nine rows with 8 and 16 still among
    // them.
    run(cn, QStringLiteral("DELETE * FROM Sira WHERE [No] NOT BETWEEN 8 AND 16"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT MIN([No]), MAX([No]), COUNT(*) FROM Sira")), QStringLiteral("8|16|9"));
}

// One file holds MUH_YevmiyeAna.RowID and STK_Hareket.RowId: every reference
// is spelt as the table it belongs to spells it, whichever table came first.
TEST_P(DialectTest, EachTableKeepsItsOwnSpellingOfAColumn)
{
    // The three tables differ just in the case of the last letter: RowID against RowId, KayıtID
    // against KayıtId. An engine that takes quoted names literally finds a column by its exact
    // spelling alone.
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("MUH_YevmiyeAna"), QStringLiteral("RowID,LNG|Fiş No,LNG")));
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("STK_Hareket"), QStringLiteral("RowId,LNG|KayıtID,LNG|Miktar,DBL")));
    ASSERT_TRUE(DBCreateTable(cn, QStringLiteral("STK_SairHareket"), QStringLiteral("KayıtId,LNG|Tutar,DBL")));
    // The order matters, since the cases build on each other: the inserts supply the rows that the
    // selects read, and the update comes before the select that expects 5. The delete for RowID 5
    // matches no row; it checks that the statement is accepted under another spelling. The join
    // meets on KayıtId 11, the one value that both tables hold.
    const DialectCase cases[] = {
        {"insert with the other table's spelling", "INSERT INTO STK_Hareket (RowID, KayıtId, Miktar) VALUES (1, 10, 2.5)", ""},
        {"insert with its own spelling", "INSERT INTO STK_Hareket ( [RowId], [KayıtID], Miktar ) VALUES (2, 11, 4)", ""},
        {"insert into the first table", "INSERT INTO MUH_YevmiyeAna ( RowId, [Fiş No] ) VALUES (2, 7)", ""},
        {"insert into the third table", "INSERT INTO STK_SairHareket ( KayıtID, Tutar ) VALUES (11, 9)", ""},
        {"select", "SELECT RowID, Miktar FROM STK_Hareket ORDER BY RowID", "1|2.5;2|4"},
        {"table-qualified", "SELECT STK_Hareket.rowid FROM STK_Hareket WHERE STK_Hareket.ROWID = 2", "2"},
        {"aliases of two tables",
         "SELECT A.RowId, S.RowID, S.Miktar FROM MUH_YevmiyeAna AS A, STK_Hareket AS S WHERE A.RowId = S.RowID", "2|2|4"},
        {"join without AS", "SELECT H.KayıtId, SH.Tutar FROM STK_Hareket H INNER JOIN STK_SairHareket SH ON H.KayıtId = SH.KayıtID", "11|9"},
        {"subselect over the other table",
         "SELECT RowID FROM STK_Hareket WHERE RowID IN ( SELECT RowId FROM MUH_YevmiyeAna WHERE RowId > 0 )", "2"},
        {"unqualified, found in the one table that has it",
         "SELECT [Fiş No], Miktar FROM MUH_YevmiyeAna, STK_Hareket WHERE MUH_YevmiyeAna.RowId = STK_Hareket.RowID", "7|4"},
        {"update and delete", "UPDATE STK_Hareket SET Miktar = 5 WHERE RowID = 1", ""},
        {"delete", "DELETE * FROM STK_Hareket WHERE ROWID = 5", ""},
        {"after the update", "SELECT Miktar FROM STK_Hareket WHERE [RowID] = 1", "5"},
    };
    for (const DialectCase &c : cases) {
        DbStatus st;
        // Statements that start with SELECT, in capitals, are compared by their rows; others
        // merely have to run, and their effect is seen through the selects after them.
        if (QByteArray(c.sql).startsWith("SELECT"))
            EXPECT_EQ(rows(cn, QString::fromUtf8(c.sql), &st), QString::fromUtf8(c.rows)) << c.what << ": " << st.message.toStdString();
        else
            EXPECT_TRUE(cn->exec(QString::fromUtf8(c.sql), {}, &st)) << c.what << ": " << st.message.toStdString();
    }
    // a record set filtered and written by the other spelling
    DbStatus st;
    // Opened by the bare table name, so the filter and the value lookup below have to match the
    // column by themselves, without a statement that spells it.
    RecordSetPtr rs = RecordSet::open(cn, QStringLiteral("STK_Hareket"), RecordSet::Mode::Updatable, &st);
    ASSERT_TRUE(rs) << st.message.toStdString();
    ASSERT_TRUE(rs->setFilter(QStringLiteral("RowID = 2"), &st)) << st.message.toStdString();
    // The table holds rows 1 and 2 by now, so a count of one shows that the filter was applied.
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(cellText(rs->value(QStringLiteral("ROWID"))), QStringLiteral("2"));
}

TEST_P(DialectTest, TurkishComparisonAndLike)
{
    const DialectCase cases[] = {
        {"IŞIK = ışık", "SELECT Kod FROM Cari WHERE Adı = 'ışık ltd'", "C1"},
        {"İSTANBUL = istanbul", "SELECT Kod FROM Cari WHERE Şehir = 'istanbul' ORDER BY Kod", "C1;C2"},
        {"ISTANBUL is not istanbul", "SELECT Kod FROM Cari WHERE Şehir = 'ISTANBUL'", ""},
        {"accents count", "SELECT Kod FROM Cari WHERE Adı = 'CAM AŞ'", ""},
        {"IN by the rule", "SELECT Kod FROM Cari WHERE Şehir IN ('İZMİR', 'ankara') ORDER BY Kod", "C3;C4"},
        {"İSTANBUL LIKE ist%", "SELECT Kod FROM Cari WHERE Şehir LIKE 'ist%' ORDER BY Kod", "C1;C2"},
        {"LIKE with dotless letters", "SELECT Kod FROM Cari WHERE Adı LIKE 'IŞI%' ORDER BY Kod", "C1;C2;C5"},
        {"ç is not c in LIKE", "SELECT Kod FROM Cari WHERE Adı LIKE 'çam%'", "C3"},
        {"class pattern", "SELECT Kod FROM Cari WHERE Adı LIKE '[cç]am%' ORDER BY Kod", "C3;C4"},
        {"negated class", "SELECT Kod FROM Cari WHERE Adı LIKE '[!c]am%'", "C3"},
        {"one character", "SELECT Kod FROM Cari WHERE Adı LIKE '_am %' ORDER BY Kod", "C3;C4"},
        {"Null never matches", "SELECT COUNT(*) FROM Cari WHERE Şehir LIKE '%'", "5"},
        {"backslash is literal", "SELECT Kod FROM Cari WHERE Adı LIKE 'a\\b'", "C6"},
        {"LIKE without wildcards is equality", "SELECT Kod FROM Cari WHERE Adı LIKE 'çam aş'", "C3"},
        {"Turkish alphabet order", "SELECT Kod FROM Cari ORDER BY Adı", "C6;C4;C3;C2;C1;C5"},
        {"DISTINCT folds case", "SELECT COUNT(*) FROM ( SELECT DISTINCT Şehir FROM Cari WHERE Şehir LIKE 'i%' )", "2"},
        {"GROUP BY folds case", "SELECT MIN(Kod), COUNT(*) FROM Cari WHERE Şehir = 'İstanbul' GROUP BY Şehir", "C1|2"},
        {"two literals compare exactly", "SELECT COUNT(*) FROM Cari WHERE 'abc' = 'ABC'", "0"},
    };
    for (const DialectCase &c : cases) {
        DbStatus st;
        EXPECT_EQ(rows(cn, QString::fromUtf8(c.sql), &st), QString::fromUtf8(c.rows)) << c.what << ": " << st.message.toStdString();
    }
    // parameters follow the column's rule too
    QSqlQuery q;
    DbStatus st;
    // The bound text is in capitals and the stored name is 'ışık Gıda', so a match shows that the
    // rule also reaches values that are not part of the SQL text.
    ASSERT_TRUE(cn->exec(QStringLiteral("SELECT Kod FROM Cari WHERE Adı = ? ORDER BY Kod"), {QStringLiteral("IŞIK GIDA")}, &st,
                         qx::ErrorPolicy::Report, &q))
        << st.message.toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("C2"));
}

// A prefix pattern on a column is served by the column's index on both
// engines (the text rule's LIKE alone is checked row by row), and still
// gives the rows of the rule: other prefixes, qualified columns, a NOT.
TEST_P(DialectTest, APrefixLikeIsServedByTheColumnsIndex)
{
    // These rows are compared before the index exists; the plan is looked at afterwards. The
    // prefix '19' ends in the highest digit, so no digit follows it to mark the end of the range,
    // and 191.01 must still be found. NOT LIKE has to give the rows outside the range, here 391.02
    // and 600.
    const DialectCase cases[] = {
        {"group prefix", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '100.%' ORDER BY 1", "100.01"},
        {"digit prefix", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '1%' ORDER BY 1", "100;100.01;120;191.01"},
        {"a prefix ending in 9", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '19%'", "191.01"},
        {"qualified", "SELECT HP.[Hesap Kodu] FROM MUH_HesapPlani AS HP WHERE HP.[Hesap Kodu] LIKE '10%' ORDER BY 1", "100;100.01"},
        {"inside OR", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '600' OR [Hesap Kodu] LIKE '12%' ORDER BY 1", "120;600"},
        {"NOT LIKE", "SELECT [Hesap Kodu] FROM MUH_HesapPlani WHERE [Hesap Kodu] NOT LIKE '1%' ORDER BY 1", "391.02;600"},
    };
    for (const DialectCase &c : cases) {
        DbStatus st;
        EXPECT_EQ(rows(cn, QString::fromUtf8(c.sql), &st), QString::fromUtf8(c.rows)) << c.what << ": " << st.message.toStdString();
    }
    DbStatus st;
    // Written with the engine's own double-quoted names, as execEngine is given engine SQL
    // throughout this test. The index name is what the plan is searched for below.
    ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE INDEX ix_hp_kod ON \"MUH_HesapPlani\" ( \"Hesap Kodu\" )"), {}, &st)) << st.message.toStdString();
    // On a table of six rows PostgreSQL would rather read the whole table than use an index. With
    // sequential scans discouraged, the plan shows whether the condition can use the index at all.
    if (pg())
        ASSERT_TRUE(cn->execEngine(QStringLiteral("SET enable_seqscan = off"), {}, &st)) << st.message.toStdString();
    QString engineSql;
    // Rewritten without being run, so that EXPLAIN can be put in front of the very SQL the engine
    // would receive.
    ASSERT_TRUE(cn->rewrite(QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '100.%'"), &engineSql, &st))
        << st.message.toStdString();
    QSqlQuery q;
    ASSERT_TRUE(cn->execEngine((pg() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + engineSql, {}, &st,
                               qx::ErrorPolicy::Report, &q))
        << st.message.toStdString();
    QString plan;
    // SQLite gives several columns per plan step with the description last, PostgreSQL a single
    // text column; the last column serves both.
    while (q.next())
        plan += q.value(q.record().count() - 1).toString() + u'\n';
    EXPECT_TRUE(plan.contains(QStringLiteral("ix_hp_kod"), Qt::CaseInsensitive)) << plan.toStdString();
    // The index name alone is not enough, since an engine can also walk a whole index and filter
    // row by row. "Index Cond" on PostgreSQL and "SEARCH" on SQLite mean that the prefix really
    // bounds the part of the index that is read.
    EXPECT_TRUE(plan.contains(pg() ? QStringLiteral("Index Cond") : QStringLiteral("SEARCH"))) << plan.toStdString();
    // The setting lasts for the session, so it is put back once the plan has been checked.
    if (pg())
        ASSERT_TRUE(cn->execEngine(QStringLiteral("RESET enable_seqscan"), {}, &st));
}

TEST_P(DialectTest, RoundHalvesToEvenOnTheDecimalValue)
{
    struct R
    {
        double x;
        int n;
        double expected;
    };
    // Ties are judged on the decimal value, not on the binary one. The double for 2.675 lies
    // slightly below the tie, yet it counts as 267.5 hundredths and goes to the even 268. By the
    // same rule 1.005 is 100.5 hundredths and goes to 100, and 12.50 * 1 / 100 is 12.5 hundredths
    // and goes to 12.
    const R cases[] = {{0.125, 2, 0.12},  {2.5, 0, 2},         {-2.5, 0, -2},       {3.5, 0, 4},      {2.675, 2, 2.68},
                       {1.005, 2, 1.0},   {1234.565, 2, 1234.56}, {12.50 * 1 / 100, 2, 0.12}, {0.1 + 0.2, 15, 0.3},
                       {-1234.5678, 3, -1234.568}};
    for (const R &c : cases) {
        QVariant v;
        // Seventeen significant digits carry a double through text unchanged, so the SQL function
        // gets the same number as the C++ call below.
        DBValue(v, cn, QStringLiteral("SELECT ROUND(%1, %2)").arg(QString::number(c.x, 'g', 17)).arg(c.n));
        EXPECT_DOUBLE_EQ(v.toDouble(), c.expected) << c.x << " " << c.n << " " << DBLastError().toStdString();
        // The C++ function is held to the same table: a change to one side alone fails here.
        EXPECT_DOUBLE_EQ(qx::roundHalfEven15(c.x, c.n), c.expected);
    }
    // a float sum whose binary value sits just off the cents
    run(cn, QStringLiteral("CREATE TABLE Noisy (v REAL)"));
    // Added one after another as doubles, ten times 0.1 gives 0.9999999999999999 and not 1.
    for (int i = 0; i < 10; ++i)
        run(cn, QStringLiteral("INSERT INTO Noisy VALUES (0.1)"));
    QVariant s;
    DBValue(s, cn, QStringLiteral("SELECT ROUND(SUM(v), 2) FROM Noisy"));
    EXPECT_DOUBLE_EQ(s.toDouble(), 1.0);
}

// YUVARLA is the application's rule in SQL: ties go away from zero where
// ROUND keeps halving to even; both agree off the ties.
TEST_P(DialectTest, YuvarlaHalvesAwayFromZeroAsTheApplicationDoes)
{
    struct R
    {
        double x;
        int n;
        double yuvarla, round;
    };
    // 77166.85 * 10 / 100 is 7716.685, a tie: YUVARLA goes up to 7716.69, ROUND to the even
    // 7716.68. For 2.675 the two agree although it is a tie, because the even neighbour is also
    // the one farther from zero. The sign of -0.0 plays no part, as EXPECT_DOUBLE_EQ takes both
    // zeros as equal.
    const R cases[] = {{0.005, 2, 0.01, 0.0},           {-0.005, 2, -0.01, -0.0},      {0.125, 2, 0.13, 0.12},
                       {77166.85 * 10 / 100, 2, 7716.69, 7716.68}, {41388.02 * 25 / 100, 2, 10347.01, 10347.0},
                       {2.5, 0, 3, 2},                  {2.675, 2, 2.68, 2.68},        {1.2345, 2, 1.23, 1.23},
                       {-1234.5678, 3, -1234.568, -1234.568}, {0.1 + 0.2, 15, 0.3, 0.3}};
    for (const R &c : cases) {
        QVariant y, r;
        // Both functions get the same text, so a difference between the results comes from the
        // rule and not from the number passed in.
        const QString x = QString::number(c.x, 'g', 17);
        DBValue(y, cn, QStringLiteral("SELECT YUVARLA(%1, %2)").arg(x).arg(c.n));
        DBValue(r, cn, QStringLiteral("SELECT ROUND(%1, %2)").arg(x).arg(c.n));
        EXPECT_DOUBLE_EQ(y.toDouble(), c.yuvarla) << c.x << " " << c.n << " " << DBLastError().toStdString();
        EXPECT_DOUBLE_EQ(r.toDouble(), c.round) << c.x << " " << c.n;
        // The application's own C++ rounding must agree with YUVARLA, otherwise amounts rounded in
        // a query and in code would drift apart by a cent.
        EXPECT_DOUBLE_EQ(qx::roundApp(c.x, c.n), c.yuvarla) << c.x << " " << c.n;
    }
    QVariant bos;
    // Null stays Null; a 0 here would turn a missing amount into a real one.
    DBValue(bos, cn, QStringLiteral("SELECT YUVARLA(NULL, 2)"));
    EXPECT_TRUE(bos.isNull());
}

TEST_P(DialectTest, DeleteStarAndMakeTableWithDeclaredTypes)
{
    // The star between DELETE and FROM is part of the dialect. Rows 1 and 2 go, while 3 and 4 keep
    // their numbers.
    run(cn, QStringLiteral("DELETE * FROM MUH_YevmiyeDetay WHERE ( RowId IN ( 1, 2 ) )"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT RowId FROM MUH_YevmiyeDetay ORDER BY RowId")), QStringLiteral("3;4"));

    // a make-table whose numeric expression column later takes fractions
    run(cn, QStringLiteral("SELECT [Hesap Kodu], CDBL(0) AS Sonuç INTO MUH_SihirbazHesap FROM MUH_HesapPlani WHERE Seviye = 1"));
    // The column was filled with zeros only, so 1.5 survives just if CDBL gave it a floating-point
    // type; an integer column on the server could not hold the fraction.
    run(cn, QStringLiteral("UPDATE MUH_SihirbazHesap SET Sonuç = 1.5 WHERE [Hesap Kodu] = '120'"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT [Hesap Kodu], Sonuç FROM MUH_SihirbazHesap ORDER BY 1")), QStringLiteral("100|0;120|1.5;600|0"));
}

// A unary "+" (SQLite's way of keeping an index out of a plan) changes no
// row; on the server it is dropped, so that the planner sees the column.
TEST_P(DialectTest, AUnaryPlusBeforeAColumnChangesNoRowAndTheServerDropsIt)
{
    // The last member tells whether a "+" is still expected in the SQL for PostgreSQL. It is false
    // where each plus is a unary one before a column, and true for an addition or a sign before a
    // number. In the first case the amount leaves rows 1 and 2, and BA = 0 leaves row 1, account
    // 100.01.
    const struct {
        const char *sql;
        const char *rows;
        bool plusStaysOnTheServer;
    } cases[] = {
        {"SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay WHERE ( +[Tutar] > 60 ) AND ( +MUH_YevmiyeDetay.BA IN ( 0 ) ) ORDER BY 1",
         "100.01", false},
        {"SELECT BA + 1 FROM MUH_YevmiyeDetay WHERE RowId = 2", "2", true},
        {"SELECT +2 * BA FROM MUH_YevmiyeDetay WHERE RowId = 2", "2", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        // The rows are compared on both engines first: with or without the plus, the answer must
        // be the same.
        EXPECT_EQ(rows(cn, QString::fromUtf8(c.sql)), QString::fromUtf8(c.rows));
        QString engineSql;
        DbStatus st;
        ASSERT_TRUE(cn->rewrite(QString::fromUtf8(c.sql), &engineSql, &st)) << st.message.toStdString();
        // On SQLite a plus has to remain in every case, and on the server just where the case says
        // so. The check looks for the character anywhere in the SQL, so a case must not have a "+"
        // in a text or a name.
        EXPECT_EQ(engineSql.contains(QLatin1Char('+')), !pg() || c.plusStaysOnTheServer) << engineSql.toStdString();
    }
}

TEST_P(DialectTest, CrossFileReferences)
{
    // A second database beside the seeded one, with its own connection. Statements run on cn reach
    // its tables by reference, and what they wrote is read back through this connection.
    DbConnectionPtr other = fresh(QStringLiteral("ortak.wdb"));
    ASSERT_TRUE(DBCreateTable(other, QStringLiteral("MUH_FisTipi"), QStringLiteral("Kod,LNG|Adı,TXT,30")));
    run(other, QStringLiteral("INSERT INTO MUH_FisTipi VALUES (0, 'Tahsil'), (1, 'Tediye')"));

    // Stands in a FROM list as a table with the alias FT. The text ends up inside SQL, so it must
    // not carry a "pwd" part.
    const QString ref = DBExtTableRef(other, QStringLiteral("MUH_FisTipi"), QStringLiteral("FT"));
    EXPECT_FALSE(ref.contains(QStringLiteral("pwd")));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT YD.RowId, FT.[Adı] FROM MUH_YevmiyeDetay AS YD, ") + ref +
                           QStringLiteral(" WHERE YD.BA = FT.Kod AND YD.RowId IN (1, 2) ORDER BY YD.RowId")),
              QStringLiteral("1|Tahsil;2|Tediye"));
    // the plain qualifier form and a write inside a transaction
    const QString q = DBExtDbRef(other);
    // The transaction is opened on cn, but the insert goes to the other database. The rollback
    // must undo it there too, so the count read through the other connection stays at 2.
    ASSERT_TRUE(cn->begin());
    run(cn, QStringLiteral("INSERT INTO ") + q + QStringLiteral(".[MUH_FisTipi] ( Kod, [Adı] ) SELECT 2, [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '100'"));
    ASSERT_TRUE(cn->rollback());
    EXPECT_EQ(rows(other, QStringLiteral("SELECT COUNT(*) FROM MUH_FisTipi")), QStringLiteral("2"));
    // a column of the other file's table keeps its own spelling, not that of
    // a like-named column here (RowId of MUH_YevmiyeDetay)
    ASSERT_TRUE(DBCreateTable(other, QStringLiteral("Hareket"), QStringLiteral("RowID,LNG|Tutar,DBL")));
    run(other, QStringLiteral("INSERT INTO Hareket VALUES (7, 2.5)"));
    EXPECT_EQ(rows(cn, QStringLiteral("SELECT RowID, H.Tutar FROM ") + q + QStringLiteral(".[Hareket] AS H WHERE ( H.RowID = 7 )")),
              QStringLiteral("7|2.5"));
    // Here the column is named without an alias, and the new value must be visible through the
    // other database's own connection.
    run(cn, QStringLiteral("UPDATE ") + q + QStringLiteral(".[Hareket] SET Tutar = 3 WHERE ( RowID = 7 )"));
    EXPECT_EQ(rows(other, QStringLiteral("SELECT Tutar FROM Hareket")), QStringLiteral("3"));
    // a missing file is a clear error, not an empty result
    DbStatus st;
    // The reference is spelt out by hand, as no connection exists to build it from.
    EXPECT_FALSE(cn->exec(QStringLiteral("SELECT * FROM [;database=") + path(QStringLiteral("yok.wdb")) + QStringLiteral(";].[T]"), {}, &st));
    // The message has to name the file, so that the user can tell which database is missing.
    EXPECT_TRUE(st.message.contains(QStringLiteral("yok.wdb"))) << st.message.toStdString();
}

QUXOR_ENGINE_SUITE(DialectTest);
