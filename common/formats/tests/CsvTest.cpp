/*
 * Drives CsvTable directly, then through the loader functions of mdlChlString and mdlChilkat, and
 * then clsCsvSpecial, which types cells by markers in the column names. Tests load literal text
 * and compare cells, names and row counts; the round trips also write a table and load the result
 * into a second one. That second table needs the same delimiter and header switch set before
 * loading, since the text carries neither. The last test reads real files to cover the choice of
 * encoding.
 */
#include <gtest/gtest.h>

#include "common/formats/CsvTable.h"
#include "common/formats/clsCsvSpecial.h"
#include "common/formats/mdlChilkat.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/QxCore.h"
#include "testing/TempDirTest.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using qx::formats::CsvTable;

namespace {
CsvTable csvSample()
{
    CsvTable t;
    t.setDelimiter(QLatin1Char(';'));
    t.setHasColumnNames(true);
    t.setColumnName(0, QStringLiteral("Kod"));
    t.setColumnName(1, QStringLiteral("Açıklama"));
    t.setCell(0, 0, QStringLiteral("100"));
    t.setCell(0, 1, QStringLiteral("Kasa; merkez"));
    t.setCell(1, 0, QStringLiteral("102"));
    t.setCell(1, 1, QStringLiteral("Banka \"Ziraat\""));
    t.setCell(2, 0, QStringLiteral("120"));
    t.setCell(2, 1, QStringLiteral("Alıcılar\r\nikinci satır"));
    t.setCell(3, 0, QStringLiteral(""));
    t.setCell(3, 1, QStringLiteral(" boşluklu "));
    return t;
}
}  // namespace

TEST(CsvTable, QuotingRoundTripsDelimitersQuotesAndLineBreaks)
{
    const CsvTable t = csvSample();
    const QString text = t.toCsv();
    // Quotes go just around cells holding the delimiter, a quote (doubled inside) or a line break.
    // The last row shows that an empty cell and outer spaces are written bare.
    EXPECT_EQ(text, QStringLiteral("Kod;Açıklama\r\n100;\"Kasa; merkez\"\r\n102;\"Banka \"\"Ziraat\"\"\"\r\n"
                                   "120;\"Alıcılar\r\nikinci satır\"\r\n; boşluklu \r\n"));
    CsvTable back;
    back.setDelimiter(QLatin1Char(';'));
    back.setHasColumnNames(true);
    ASSERT_EQ(back.loadText(text), CsvTable::Ok);
    ASSERT_EQ(back.rowCount(), t.rowCount());
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(back.cell(r, c), t.cell(r, c)) << r << "," << c;
    // Writing again gives the same text: the export changed nothing.
    EXPECT_EQ(t.toCsv(), text);
    EXPECT_EQ(back.toCsv(), text);
}

TEST(CsvTable, AnEmptyTableWritesNothingAndReadsBackEmpty)
{
    // Without columns there is no header line to write, and loading the empty text must not invent
    // a row with one empty cell.
    for (bool names : {true, false}) {
        CsvTable t;
        t.setDelimiter(QLatin1Char(';'));
        t.setHasColumnNames(names);
        EXPECT_EQ(t.toCsv(), QString()) << names;
        CsvTable back;
        back.setDelimiter(QLatin1Char(';'));
        back.setHasColumnNames(names);
        ASSERT_EQ(back.loadText(t.toCsv()), CsvTable::Ok);
        EXPECT_EQ(back.columnCount(), 0) << names;
        EXPECT_EQ(back.rowCount(), 0) << names;
    }
    // Named columns without rows keep their names.
    CsvTable named;
    named.setDelimiter(QLatin1Char(';'));
    named.setHasColumnNames(true);
    named.setColumnName(0, QStringLiteral("Kod"));
    named.setColumnName(1, QStringLiteral("Ad"));
    CsvTable back;
    back.setDelimiter(QLatin1Char(';'));
    back.setHasColumnNames(true);
    ASSERT_EQ(back.loadText(named.toCsv()), CsvTable::Ok);
    EXPECT_EQ(back.columnCount(), 2);
    EXPECT_EQ(back.rowCount(), 0);
}

TEST(CsvTable, BrokenInputGivesAStatusAndAnEmptyTable)
{
    CsvTable t;
    t.setDelimiter(QLatin1Char(';'));
    // The first line is well formed, but the open quote in the second fails the whole load, so no
    // row is kept.
    EXPECT_EQ(t.loadText(QStringLiteral("a;b\r\n\"open;c\r\n")), CsvTable::UnbalancedQuotes);
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_EQ(t.loadFile(QStringLiteral("/nonexistent/x.csv")), CsvTable::FileMissing);
}

TEST(CsvTable, LineEndingsAndEmptyCellsAreRead)
{
    CsvTable t;
    // Nothing is set here, so the defaults apply: comma as delimiter, first line as data. A
    // delimiter at the end of a line opens one more, empty cell.
    ASSERT_EQ(t.loadText(QStringLiteral("a,b,c\n1,,3\r\n\"\",x,\n")), CsvTable::Ok);
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.row(1), (QStringList{QStringLiteral("1"), QString(), QStringLiteral("3")}));
    EXPECT_EQ(t.row(2), (QStringList{QString(), QStringLiteral("x"), QString()}));
    // Loading again replaces the earlier rows. A blank line is a row with one empty cell, and the
    // last line counts without a line break. Text after a closing quote is joined on, giving a"bc.
    ASSERT_EQ(t.loadText(QStringLiteral("1,2,\n\n\"a\"\"b\"c,")), CsvTable::Ok);
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.row(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QString()}));
    EXPECT_EQ(t.row(1), QStringList{QString()});
    EXPECT_EQ(t.row(2), (QStringList{QStringLiteral("a\"bc"), QString()}));
}

TEST(CsvTable, ColumnIndexIgnoresTurkishCaseAndHeaderSwitchMovesNames)
{
    CsvTable t = csvSample();
    EXPECT_EQ(t.columnIndex(QStringLiteral("AÇIKLAMA")), 1);
    EXPECT_EQ(t.columnIndex(QStringLiteral("kod")), 0);
    EXPECT_EQ(t.columnIndex(QStringLiteral("ACIKLAMA")), -1);  // ç and c differ
    EXPECT_EQ(mdlChilkat::puCsvColumnIndex_int(t, QStringLiteral("açıklama")), 1);
    // Switching off puts the names back as row 0, so 4 rows become 5; switching on takes row 0 as
    // names again.
    t.setHasColumnNames(false);
    EXPECT_EQ(t.rowCount(), 5);
    EXPECT_EQ(t.cell(0, 0), QStringLiteral("Kod"));
    t.setHasColumnNames(true);
    EXPECT_EQ(t.columnName(1), QStringLiteral("Açıklama"));
    EXPECT_EQ(t.rowCount(), 4);
}

TEST(CsvTable, DeleteSortAndFilter)
{
    CsvTable t;
    t.setDelimiter(QLatin1Char(';'));
    t.setHasColumnNames(true);
    ASSERT_EQ(t.loadText(QStringLiteral("ad;tutar;şehir\nÇetin;10;İzmir\ncan;9;Ankara\nIşık;100;izmir\nılgaz;2;Bursa\n")),
              CsvTable::Ok);
    // A condition is a flat list in groups of four: connector, column, operator, value. The first
    // connector is empty.
    struct Case {
        QStringList cond;
        QList<int> rows;
    } cases[] = {
        {{}, {0, 1, 2, 3}},
        {{"", "şehir", "=", "İZMİR"}, {0, 2}},
        {{"", "tutar", ">", "9"}, {0, 2}},  // numeric, not text order
        {{"", "tutar", "<=", "9", "OR", "ad", "LIKE", "ç*"}, {0, 1, 3}},
        {{"", "ad", "like", "*ı*", "AND", "tutar", "<>", "2"}, {2}},
        {{"", "yok", "=", "x"}, {}},
    };
    // No condition keeps all rows, an unknown column none. In the LIKE case on ı, both Işık and
    // ılgaz match, then the second test drops ılgaz because its amount is 2.
    for (const auto &c : cases)
        EXPECT_EQ(t.filterRows(c.cond), c.rows) << c.cond.join(QLatin1Char(' ')).toStdString();

    // By number the amounts run 2, 9, 10, 100; as text 10 would lead and Çetin would come first.
    ASSERT_TRUE(t.sortByColumn(1, true));
    EXPECT_EQ(t.cell(0, 0), QStringLiteral("ılgaz"));
    EXPECT_EQ(t.cell(3, 0), QStringLiteral("Işık"));
    ASSERT_TRUE(t.sortByColumn(0, true));  // Turkish alphabet: c < ç < ı < ...
    EXPECT_EQ(t.cell(0, 0), QStringLiteral("can"));
    EXPECT_EQ(t.cell(1, 0), QStringLiteral("Çetin"));
    ASSERT_TRUE(t.deleteColumn(1));
    EXPECT_EQ(t.columnName(1), QStringLiteral("şehir"));
    ASSERT_TRUE(t.deleteRow(0));
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_FALSE(t.deleteRow(7));
}

TEST(CsvLoad, ModuleLoadersAndDelimiterChange)
{
    auto t = mdlChlString::puCsvLoad_obj(QStringLiteral("a;b\n1;2\n"), false, true, QStringLiteral(";"));
    EXPECT_EQ(t->rowCount(), 1);
    EXPECT_EQ(t->cell(0, QStringLiteral("B")), QStringLiteral("2"));
    EXPECT_EQ(mdlChlString::puCsvLoad_obj(QString())->rowCount(), 0);

    auto c = mdlChilkat::puCsvLoad_obj(QStringLiteral("x|y\n3|4\n"), false, QStringLiteral("utf-8"), 0,
                                       QStringLiteral("|"), true);
    EXPECT_EQ(c->cell(0, 1), QStringLiteral("4"));
    auto wide = mdlChlString::puCsvLoad_obj(QStringLiteral("a;b,c\n1;2,3\n"), false, true, QStringLiteral(","));
    EXPECT_EQ(wide->columnCount(), 2);
    // The table passed in is split anew, header included: under the comma the names were a;b and
    // c, under the semicolon they are a and b,c.
    mdlChilkat::puCsvDelimiterChange_obj(wide, QStringLiteral(";"));
    EXPECT_EQ(wide->columnName(1), QStringLiteral("b,c"));
    EXPECT_EQ(wide->cell(0, 1), QStringLiteral("2,3"));
}

TEST(CsvSpecial, CellsAreTypedByColumnMarkers)
{
    clsCsvSpecial t;
    ASSERT_EQ(t.puLoad(QStringLiteral("ad;_dat_tarih;_dbl_tutar;_lng_adet;_bln_aktif\n"
                                      "Ali;31.12.2024;1,5;3;-1\nVeli;;x;7.9;0\n")),
              0);
    EXPECT_EQ(t.pupRowCount_lng(), 2);
    EXPECT_EQ(t.pupColumnCount_lng(), 5);
    EXPECT_EQ(t.puCellValue_var(0, QStringLiteral("_dat_tarih")).toDate(), QDate(2024, 12, 31));
    EXPECT_DOUBLE_EQ(t.puCellValue_var(0, QStringLiteral("_DBL_TUTAR")).toDouble(), 1.5);
    EXPECT_EQ(t.puCellValue_var(0, 3).toLongLong(), 3);
    EXPECT_TRUE(t.puCellValue_var(0, 4).toBool());
    // Cells that do not parse fall back by type: an empty date gives day zero, x gives 0.0. The
    // 7.9 in a whole-number column is cut to 7, not rounded.
    EXPECT_EQ(t.puCellValue_var(1, 1).toDate(), qx::dayZero());
    EXPECT_DOUBLE_EQ(t.puCellValue_var(1, 2).toDouble(), 0.0);
    EXPECT_EQ(t.puCellValue_var(1, 3).toLongLong(), 7);
    EXPECT_FALSE(t.puCellValue_var(1, 4).toBool());
    EXPECT_EQ(t.puCellValue_var(0, 0).toString(), QStringLiteral("Ali"));
    EXPECT_TRUE(qx::isEmpty(t.puCellValue_var(0, QStringLiteral("yok"))));
    EXPECT_TRUE(qx::isEmpty(t.puCellValue_var(0, 9)));
}

TEST(CsvSpecial, CellSetAppendsAtTheEndAndFilteredKeepsColumns)
{
    clsCsvSpecial t;
    t.puLoad();
    t.puColumnNameSet(0, QStringLiteral("_lng_grup"));
    t.puColumnNameSet(1, QStringLiteral("ad"));
    for (int i = 0; i < 4; ++i) {
        // A row index equal to the row count appends a row, so this call grows the table and the
        // next one fills the same row.
        t.puCellSet(i, 0, i % 2);
        t.puCellSet(i, QStringLiteral("ad"), QStringLiteral("ad%1").arg(i));
    }
    t.puCellSet(9, 0, 5);  // past the end: ignored
    t.puCellSet(0, QStringLiteral("yazim_hatasi"), 5);  // unknown column: ignored
    EXPECT_EQ(t.pupRowCount_lng(), 4);
    EXPECT_EQ(t.pupColumnCount_lng(), 2);

    // Rows 1 and 3 are in group 1; the negated LIKE drops ad3, which leaves ad1.
    auto f = t.puFiltered_obj(QStringLiteral("{_lng_grup} = 1 AND NOT ({ad} LIKE '*3')"));
    ASSERT_EQ(f->pupRowCount_lng(), 1);
    EXPECT_EQ(f->puCellValue_var(0, QStringLiteral("ad")).toString(), QStringLiteral("ad1"));
    EXPECT_EQ(f->pupColumnCount_lng(), 2);
    // A condition that breaks off keeps no row but does keep the columns, while an empty filter
    // keeps all rows.
    auto bad = t.puFiltered_obj(QStringLiteral("{_lng_grup} = "));
    EXPECT_EQ(bad->pupRowCount_lng(), 0);
    EXPECT_EQ(bad->pupColumnCount_lng(), 2);
    EXPECT_EQ(t.puFiltered_obj(QString())->pupRowCount_lng(), 4);
}

TEST(CsvFiles, OlderSingleByteFilesAndUtf8FilesBothRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString oldFile = dir.filePath(QStringLiteral("eski.csv"));
    const QString newFile = dir.filePath(QStringLiteral("yeni.csv"));
    {
        QFile f(oldFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The literal is split where the letter e follows an escape, since e is a hex digit and
        // would be read into it. FE, C7 and DD are ş, Ç and İ.
        f.write("ad;\xfe" "ehir\r\n\xc7" "etin;\xddzmir\r\n");  // windows-1254
        QFile g(newFile);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("\xEF\xBB\xBF" "ad;şehir\r\nÇetin;İzmir\r\n");
    }
    for (const QString &p : {oldFile, newFile}) {
        auto t = mdlChlString::puCsvLoad_obj(p, true, true, QStringLiteral(";"));
        ASSERT_EQ(t->rowCount(), 1) << p.toStdString();
        EXPECT_EQ(t->columnName(1), QStringLiteral("şehir"));
        EXPECT_EQ(t->cell(0, QStringLiteral("ŞEHİR")), QStringLiteral("İzmir"));
        EXPECT_EQ(t->cell(0, 0), QStringLiteral("Çetin"));
    }
}
