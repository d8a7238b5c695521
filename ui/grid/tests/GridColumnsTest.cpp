/*
 * Checks how clsGridEX fills and queries the columns of a GridControl: building them from a
 * definitions text, copying them between grids, finding them by key, index, position or field, and
 * working out data type, editor and number format. The fixture joins a grid to its clsGridEX and
 * opens a database file, so that value lists are read with real SQL. Several column settings are
 * packed into the tag, a string whose characters count by position. Column indexes start at 1,
 * value-list items at 0.
 */
#include "ui/grid/tests/GridTestSupport.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/GridFormat.h"

#include <gtest/gtest.h>

using namespace gridtest;

namespace {
// The first record names the fields and each later one defines a column, with ; between fields and
// \r\n between records. No field states a type: the expected formats and editors follow from the
// key, whose middle part is str, int, dbl, bln or dat. fld_turæ has no such part and is shaped by
// its value-list source.
const QString kDefs = QStringLiteral(
    "clmn_str_keyæ;clmn_str_captionæ;clmn_str_vListæ;clmn_int_visibleæ;clmn_int_selectableæ;clmn_int_widthæ\r\n"
    "fld_str_adæ;Adı;;1;1;2000\r\n"
    "fld_int_adetæ;Adet;;1;0;900\r\n"
    "fld_dbl_tutaræ;Tutar;;1;1;1200\r\n"
    "fld_bln_aktifæ;Aktif;;0;1;600\r\n"
    "clmn_dat_date1æ;Tarih;;1;1;1100\r\n"
    "fld_turæ;Tür;sql:SELECT Kod, Ad FROM Tur ORDER BY Kod;1;1;1500\r\n"
    "fld_str_digeræ;Diğer;xyz:nothing;1;1;800\r\n");
}

class GridColumnsTest : public quxor::testing::TempDirTest
{
protected:
    // The base set-up runs before the first use of path(). An ASSERT_ that fails in here ends the
    // set-up, and gtest then skips the test body.
    void SetUp() override
    {
        TempDirTest::SetUp();
        db = std::make_unique<SqlGridConnection>(path(QStringLiteral("v.wdb")));
        ASSERT_TRUE(db->isOpen());
        db->execute(QStringLiteral("CREATE TABLE Tur (Kod INTEGER, Ad TEXT)"));
        // The comma in the first name is there for the check on commas shown as blanks, and the
        // missing Kod 3 gives the look-ups a value they must not find.
        db->execute(QStringLiteral("INSERT INTO Tur VALUES (1, 'Alış, iade'), (2, 'Satış')"));
        gx.init(&grid);
    }
    // Members are destroyed in reverse order, so the connection goes first, then gx, and the grid
    // that gx was given goes last. All three are gone before the base class is torn down.
    GridControl grid;
    clsGridEX gx;
    std::unique_ptr<SqlGridConnection> db;
};

TEST_F(GridColumnsTest, DefinitionsTextBuildsTypedColumns)
{
    gx.puRestoreClmns(kDefs, db.get());
    ASSERT_EQ(grid.columns().count(), 7);
    struct Want { const char *key; const char *format; int align, colType, sortType, editType; bool visible, sel; int width; };
    // One row for each typed key. For example, the int key gives the format #,##0, right alignment
    // (2) and the custom edit type -1, while the dbl key differs only in having the format
    // Standard.
    const Want want[] = {
        {"fld_str_adæ", "", 0, 0, 1, 1, true, true, 2000},
        {"fld_int_adetæ", "#,##0", 2, 0, 1, -1, true, false, 900},
        {"fld_dbl_tutaræ", "Standard", 2, 0, 1, -1, true, true, 1200},
        {"fld_bln_aktifæ", "", 0, 3, 2, 2, false, true, 600},
        {"clmn_dat_date1æ", "", 0, 0, 3, 4, true, true, 1100},
    };
    for (const Want &w : want) {
        const GridColumn *c = grid.columns().item(QString::fromUtf8(w.key));
        // A missing column ends the test here, since the lines below go through the pointer. The
        // key is added to the message because the loop would otherwise hide which row failed.
        ASSERT_NE(c, nullptr) << w.key;
        EXPECT_EQ(c->format(), QString::fromUtf8(w.format)) << w.key;
        EXPECT_EQ(c->textAlignment(), w.align) << w.key;
        EXPECT_EQ(c->columnType(), w.colType) << w.key;
        EXPECT_EQ(c->sortType(), w.sortType) << w.key;
        EXPECT_EQ(c->editType(), w.editType) << w.key;
        EXPECT_EQ(c->visible(), w.visible) << w.key;
        EXPECT_EQ(c->selectable(), w.sel) << w.key;
        EXPECT_EQ(c->width(), w.width) << w.key;
        // The definitions have no field for a data field name, so the key itself is expected to
        // serve as one.
        EXPECT_EQ(c->dataField(), QString::fromUtf8(w.key));
        EXPECT_EQ(c->headerAlignment(), 1);
    }
    EXPECT_EQ(grid.columns().item(1)->caption(), QStringLiteral("Adı"));
}

TEST_F(GridColumnsTest, ValueListSourcesReadThroughTheConnection)
{
    // Definitions with an sql: source need the connection at this call, as the list is filled
    // while the columns are built.
    gx.puRestoreClmns(kDefs, db.get());
    const GridColumn *tur = grid.columns().item(QStringLiteral("fld_turæ"));
    ASSERT_TRUE(tur->hasValueList());
    EXPECT_EQ(tur->editType(), 3);
    EXPECT_EQ(tur->textAlignment(), 0);
    ASSERT_EQ(tur->valueList().count(), 2);
    EXPECT_EQ(tur->valueList().item(0).text, QStringLiteral("Alış  iade"));  // commas shown as blanks
    EXPECT_TRUE(gx.valueListItemExist(QStringLiteral("fld_turæ"), 2));
    // The code is matched whether it comes as the number 2 or as the text "2". Below, a code not
    // in the list and a column not in the grid both give false.
    EXPECT_TRUE(gx.valueListItemExist(QStringLiteral("fld_turæ"), QStringLiteral("2")));
    EXPECT_FALSE(gx.valueListItemExist(QStringLiteral("fld_turæ"), 3));
    EXPECT_FALSE(gx.valueListItemExist(QStringLiteral("yok"), 1));
    // A source that is neither "key" nor "sql" still makes a (empty) value-list column.
    const GridColumn *other = grid.columns().item(QStringLiteral("fld_str_digeræ"));
    EXPECT_TRUE(other->hasValueList());
    EXPECT_EQ(other->editType(), 3);
    EXPECT_EQ(other->valueList().count(), 0);
}

TEST_F(GridColumnsTest, StoredQueryKeySourceAsksTheReader)
{
    QString asked;
    // The reader belongs to the class and not to gx, so it would outlive this test while holding a
    // reference to the local variable. It is therefore removed right after the call that uses it,
    // before the checks.
    clsGridEX::setStoredQueryReader([&](const QString &key) {
        asked = key;
        return QStringLiteral("SELECT Kod, Ad FROM Tur");
    });
    // This header has just two fields, so fields are found by the names in the header and not by a
    // fixed place. The reader gets what follows "key:" and returns the SQL to run.
    gx.puRestoreClmns(QStringLiteral("clmn_str_keyæ;clmn_str_vListæ\r\nk;key:turListesi\r\n"), db.get());
    clsGridEX::setStoredQueryReader(nullptr);
    EXPECT_EQ(asked, QStringLiteral("turListesi"));
    EXPECT_EQ(grid.columns().item(1)->valueList().count(), 2);
}

TEST_F(GridColumnsTest, TheBrokersValueListReaderFillsTheGrid)
{
    // Opens the same file that the fixture's connection already holds open, so the rows of Tur are
    // there without being added again.
    auto cn = qx::DbConnection::open(path(QStringLiteral("v.wdb")), qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    addCol(grid, QStringLiteral("tur"), QStringLiteral("Tur"));
    mdlQuxorDB::VListRead(&gx, QStringLiteral("tur"), QStringLiteral("SELECT Kod, Ad FROM Tur ORDER BY Kod"), cn);
    const GridColumn *c = grid.columns().item(QStringLiteral("tur"));
    ASSERT_EQ(c->valueList().count(), 2);
    EXPECT_EQ(c->valueList().item(1).text, QStringLiteral("Satış"));
    EXPECT_EQ(c->editType(), 3);
    // Through the wrapper over the data layer's connection as well.
    DbGridConnection layer(cn);
    addCol(grid, QStringLiteral("tur2"), QStringLiteral("Tur2"));
    // The same query now goes through clsGridEX and a DbGridConnection wrapped around cn, and must
    // give the same two entries.
    gx.VListRead(QStringLiteral("tur2"), QStringLiteral("SELECT Kod, Ad FROM Tur"), &layer);
    EXPECT_EQ(grid.columns().item(QStringLiteral("tur2"))->valueList().count(), 2);
}

TEST_F(GridColumnsTest, ImportColumnNamesBlankKeysAfterTheCount)
{
    GridControl src;
    GridColumn *s = addCol(src, QString(), QStringLiteral("f"), 2, 2, 1, QStringLiteral("#,##0"));
    // The eighth character is the copy-visible flag. The source is hidden on the next line, so a
    // visible copy shows that the flag was obeyed.
    s->setTag(QStringLiteral("000000010000"));
    s->setVisible(false);
    s->valueList().add(1, QStringLiteral("bir")).isDefault = true;
    s->setHasValueList(true);
    // Four columns are put in first, so the blank key of the import must become Key4, made from
    // the count before the new column is added.
    for (int i = 0; i < 4; ++i)
        addCol(grid, QStringLiteral("c%1").arg(i), QString());
    GridColumn *c = gx.importColumn(s, QString());
    EXPECT_EQ(c->key(), QStringLiteral("Key4"));
    EXPECT_EQ(c->format(), QStringLiteral("#,##0"));
    EXPECT_TRUE(c->visible());  // the copy-visible flag of the tag
    ASSERT_EQ(c->valueList().count(), 1);
    EXPECT_TRUE(c->valueList().item(0).isDefault);
    EXPECT_EQ(gx.importColumn(s, QStringLiteral("yeni"))->key(), QStringLiteral("yeni"));
}

TEST_F(GridColumnsTest, ImportGridColumnsKeepsPositionsOnRequest)
{
    GridControl src;
    // The positions run against the order of adding: a is first but stands at 2. With true,
    // position 1 must therefore be b; with false the order of adding counts and it must be a.
    addCol(src, QStringLiteral("a"), QString())->setColPosition(2);
    addCol(src, QStringLiteral("b"), QString())->setColPosition(1);
    gx.importGridColumns(&src, true);
    ASSERT_EQ(grid.columns().count(), 2);
    EXPECT_EQ(gx.colPosToKey(1), QStringLiteral("b"));
    gx.importGridColumns(&src, false);
    EXPECT_EQ(gx.colPosToKey(1), QStringLiteral("a"));
}

TEST_F(GridColumnsTest, LookUpsBetweenKeysIndexesPositionsAndFields)
{
    addCol(grid, QStringLiteral("a"), QStringLiteral("FieldA"));
    GridColumn *b = addCol(grid, QStringLiteral("b"), QStringLiteral("FieldB"));
    // The second character is read by colRemovable (3), the tenth by colSubGroup (X) and the
    // eleventh by colMainGroup (Y).
    b->setTag(QStringLiteral("030000000XY"));
    // Keys and field names are matched without regard to case, and a number given as the column
    // comes back as the index.
    EXPECT_EQ(gx.columnIndex(QStringLiteral("B")), 2);
    EXPECT_EQ(gx.columnIndex(2), 2);
    EXPECT_EQ(gx.columnKey(1), QStringLiteral("a"));
    EXPECT_TRUE(gx.columnKey(0).isEmpty());          // no current column yet
    EXPECT_TRUE(gx.colPosToKey(0).isEmpty());
    EXPECT_EQ(gx.colPosToIndex(-1), 0);
    EXPECT_EQ(gx.colByPosition(-3), nullptr);
    EXPECT_EQ(gx.DatafieldTOIndex(QStringLiteral("fieldb")), 2);
    EXPECT_EQ(gx.dataFieldToKey(QStringLiteral("FIELDA")), QStringLiteral("a"));
    EXPECT_EQ(gx.dataField2clmn(QStringLiteral("none")), nullptr);
    EXPECT_EQ(gx.colRemovable(QStringLiteral("b")), 3);
    EXPECT_EQ(gx.colSubGroup(QStringLiteral("b")), QStringLiteral("X"));
    EXPECT_EQ(gx.colMainGroup(QStringLiteral("b")), QStringLiteral("Y"));
    EXPECT_FALSE(gx.colVisible(QStringLiteral("none")));
    gx.setColVisible(QStringLiteral("none"), true);  // nothing happens
    gx.setColVisible(QStringLiteral("a"), false);
    EXPECT_EQ(gx.visibleColCount(), 1);
    // With true as its second argument the call counts only a visible column as existing, and a
    // has just been hidden.
    EXPECT_FALSE(gx.isColumsExist(QStringLiteral("a"), true));
    EXPECT_TRUE(gx.isColumsExist(QStringLiteral("a"), false));
    // Without init there is no grid behind the object, and the count must still come back as 0.
    clsGridEX bare;
    EXPECT_EQ(bare.visibleColCount(), 0);
}

TEST_F(GridColumnsTest, DataTypeRulesWithoutARecordSet)
{
    struct Case { int colType, editType, sortType, align; const char *format; const char *tag; int want; };
    // Each row is one path through the rules. With sort type 2 and right alignment, the format
    // #,##0.00 gives 5 and no format gives 3. A 7 or 3 as the tag's seventh character gives 5 or 3
    // even though the sort type is 1.
    const Case cases[] = {
        {3, 2, 2, 0, "", "", 11},        // check box
        {1, 1, 1, 0, "", "", 0},
        {0, 1, 2, 2, "#,##0.00", "", 5},
        {0, 1, 2, 2, "", "", 3},
        {0, 1, 1, 0, "", "0000007", 5},  // numeric-double flag
        {0, 1, 1, 2, "", "0000003", 3},  // numeric-long flag, right aligned
        {0, 1, 1, 0, "", "", 200},
        {0, 3, 2, 0, "", "", 3},         // drop-down without list: by sort type
        {0, 3, 3, 0, "", "", 7},
        {0, 4, 1, 0, "", "", 7},
        {0, -1, 1, 2, "#,##0", "", 200}, // custom edit without numeric editor
        {0, 5, 2, 0, "#", "", 5},
    };
    int i = 0;
    for (const Case &c : cases) {
        GridColumn *col = addCol(grid, QStringLiteral("c%1").arg(i++), QString(), c.sortType, c.align, c.editType,
                                 QString::fromUtf8(c.format));
        col->setColumnType(c.colType);
        col->setTag(QString::fromUtf8(c.tag));
    }
    gx.xmlColumnsClear();
    for (int k = 0; k < i; ++k)
        EXPECT_EQ(gx.colDataTypeCode(k + 1), cases[k].want) << "case " << k;
    // getColDataType folds the codes into fewer groups: column 1 has code 11 and gives 1, column 3
    // has 5 and gives 2, column 10 has 7 and gives 3, column 7 has 200 and gives 4.
    EXPECT_EQ(gx.getColDataType(1), 1);
    EXPECT_EQ(gx.getColDataType(3), 2);
    EXPECT_EQ(gx.getColDataType(10), 3);
    EXPECT_EQ(gx.getColDataType(7), 4);
    // A value list decides by its first value's kind.
    gx.colValueListSet(true, 7, {{QVariant(), 1.5}, {QVariant(), QStringLiteral("x")}});
    // Column 7 gave 200 above. Its list now starts with the value 1.5, which turns the code into
    // 5.
    EXPECT_EQ(gx.colDataTypeCode(7), 5);
}

TEST_F(GridColumnsTest, CustomEditorKindsByMarker)
{
    QWidget num;
    QListWidget list;
    // Only two editor widgets are handed over, num and list. That is why the mask column gets no
    // control at the end, while the password column gets num.
    gx.init(&grid, &num, nullptr, QString(), false, nullptr, &list);
    addCol(grid, QStringLiteral("mask"), QString())->setTotalRowPrefix(QStringLiteral("{maskEdit}"));
    addCol(grid, QStringLiteral("pw"), QString())->setTotalRowPrefix(QStringLiteral("{password}"));
    addCol(grid, QStringLiteral("num"), QString())->setTotalRowPrefix(QStringLiteral("{number}"));
    addCol(grid, QStringLiteral("flag"), QString())->setTag(QStringLiteral("0000005"));
    addCol(grid, QStringLiteral("plain"), QString());
    GridColumn *vl = addCol(grid, QStringLiteral("vl"), QString());
    vl->setHasValueList(true);
    // In column order: the three markers give 4, 2 and 1, a 5 as the tag's seventh character gives
    // 2 like the password marker, a plain column gives 1, and a value list gives 3.
    const int want[] = {4, 2, 1, 2, 1, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gx.colCustomType(i + 1), want[i]) << i;
    EXPECT_EQ(gx.customControl(QStringLiteral("vl")), &list);
    EXPECT_EQ(gx.customControl(QStringLiteral("pw")), &num);
    EXPECT_EQ(gx.customControl(QStringLiteral("mask")), nullptr);
}

TEST_F(GridColumnsTest, ValueListCopyAndSet)
{
    GridColumn *a = addCol(grid, QStringLiteral("a"), QString());
    GridColumn *b = addCol(grid, QStringLiteral("b"), QString());
    // The two inner lists run in parallel, values first and texts second, and are read from
    // element 1 on. True starts the list afresh; false, further down, adds to it, taking the count
    // from 2 to 3.
    gx.colValueListSet(true, QStringLiteral("a"),
                       {{QStringLiteral("skip"), 1, 2}, {QStringLiteral("skip"), QStringLiteral("bir"), QStringLiteral("iki")}});
    ASSERT_EQ(a->valueList().count(), 2);  // element 0 is not read
    EXPECT_EQ(a->editType(), 3);
    a->valueList().item(1).imageIndex = 7;
    gx.clmnImportValueList(a, b);
    EXPECT_FALSE(b->hasValueList());       // the target's flag stays
    ASSERT_EQ(b->valueList().count(), 2);
    EXPECT_EQ(b->valueList().item(1).imageIndex, 7);
    gx.colValueListSet(false, QStringLiteral("a"), {{QVariant(), 3}, {QVariant(), QStringLiteral("üç")}});
    EXPECT_EQ(a->valueList().count(), 3);
    // There is no such column, and the call has only to return without harm to the test.
    gx.colValueListSet(true, QStringLiteral("missing"), {{QVariant(), 3}, {QVariant(), QStringLiteral("x")}});
}

TEST_F(GridColumnsTest, NumberFormatRoundTrip)
{
    GridFormat::setUserNumberFormat(QStringLiteral("#,##0.00"));
    // The two spellings of Standard show that the name is matched in any case. The way back writes
    // "Standard" for both, so b does not regain its lower-case form.
    GridColumn *a = addCol(grid, QStringLiteral("a"), QString(), 2, 2, 1, QStringLiteral("Standard"));
    GridColumn *b = addCol(grid, QStringLiteral("b"), QString(), 2, 2, 1, QStringLiteral("standard"));
    GridColumn *c = addCol(grid, QStringLiteral("c"), QString(), 2, 2, 1, QStringLiteral("#,##0"));
    gx.colFormatAyar();
    // The three parts are for positive, negative and zero values: 5 shows as 5.00, -5 as (5.00),
    // and zero as a blank.
    EXPECT_EQ(a->format(), QStringLiteral("#,##0.00;(#,##0.00); "));
    EXPECT_EQ(b->totalRowFormat(), QStringLiteral("#,##0.00;(#,##0.00); "));
    EXPECT_EQ(a->groupFormat(), a->format());
    EXPECT_EQ(c->format(), QStringLiteral("#,##0"));
    gx.colFormatGeriAl();
    EXPECT_EQ(a->format(), QStringLiteral("Standard"));
    EXPECT_EQ(b->format(), QStringLiteral("Standard"));
    EXPECT_EQ(b->groupFormat(), QStringLiteral("Standard"));
    EXPECT_EQ(c->format(), QStringLiteral("#,##0"));
}
