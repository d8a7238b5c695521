// The freelance ledger's books on both engines: the grid rules over the
// firm's period and official print date, references that are never handed
// out twice, a save that writes all or nothing, the duplicate check with
// bound values, the shared duplicate choices, the lookups the books read,
// and the office-automation link of a year file.

#include "smd/core/MdlSMDefter.h"
#include "smd/core/SmdDefter.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QFile>

using namespace MdlSMDefter;

namespace {

// A double, as the books store dates, so a test can add a fraction for a time of day.
double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

// Each test gets a 2017 year file of the freelance kind and runs once per engine.
class SmdBooks : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{5, QStringLiteral("SMD"), 2017}}; }
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal assertion in the base class returns from that function alone, so its outcome has
        // to be asked for here before the year file is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Leaves exactly one firm row: the period is the whole of 2017 and the books count as
        // officially printed up to 31 March, the boundary the grid test probes.
        run("DELETE FROM SMD_Firma");
        run("INSERT INTO SMD_Firma ( [Adı], [Soyadı], [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] ) "
            "VALUES ( 'Can', 'Öztürk', ?, ?, ? )",
            {day(2017, 1, 1), day(2017, 12, 31), day(2017, 3, 31)});
    }
    // A saved income row; its RowID.
    qint32 gelir(Satir row)
    {
        QString error;
        // Without a RowID the row is saved as a new one. satirYaz writes the number it drew into
        // `row`, a copy, so the caller's values stay as they were.
        row.remove(QStringLiteral("RowID"));
        EXPECT_TRUE(SmdDefter::satirYaz(year(), Gelir, row, &error)) << error.toStdString();
        return row.value(QStringLiteral("RowID")).toInt();
    }
    // Reads a row back as the file holds it, limited to the book's own columns and found by name,
    // so the table's column order does not matter. An id that is not there gives an empty row.
    Satir stored(int defter, qint32 id)
    {
        Satir out;
        const QStringList &cols = SmdDefter::sutunlar(defter);
        qx::DbRows r;
        qx::DbStatus st;
        EXPECT_TRUE(DbStatements::rows(year(), QStringLiteral("SELECT * FROM %1 WHERE RowID = ?").arg(defterTablosu(defter)),
                                       {id}, &r, &st))
            << st.message.toStdString();
        if (r.rows.empty())
            return out;
        for (const QString &c : cols)
            out.insert(c, r.rows.front().value(r.column(c)));
        return out;
    }
};

// Probes both sides of the print date. 31 March itself is closed, 1 April is open, and a time of
// day on 1 April changes nothing. A cancelled row can still be edited and its `Kontrol` cell
// selected, but it cannot be deleted and its amount cell is shut. Kind 18 alone opens `Tevkifat`,
// and a withholding code other than 0 opens the two withholding cells.
TEST_P(SmdBooks, RowsOnOrBeforeTheOfficialPrintDateAreClosedAndTheNewRowIsOpen)
{
    ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(year(), true));
    const auto &w = MdlQuxorGenel::MinMaxDate();
    ASSERT_EQ(w.officialDate, qint32(day(2017, 3, 31)));
    const struct {
        const char *what;
        int rowType;
        Satir row;
        bool edit, del, kontrolCol, tutarCol, tevkifatCol, stopajCol;
    } cases[] = {
        {"15 March", kVeriSatiri, {{"Tarih", day(2017, 3, 15)}, {"Kontrol", -1}}, false, false, false, false, false, false},
        {"31 March", kVeriSatiri, {{"Tarih", day(2017, 3, 31)}, {"Kontrol", -1}}, false, false, false, false, false, false},
        {"1 April", kVeriSatiri, {{"Tarih", day(2017, 4, 1)}, {"Kontrol", -1}}, true, true, true, true, false, false},
        {"1 April late", kVeriSatiri, {{"Tarih", day(2017, 4, 1) + 0.75}, {"Kontrol", -1}}, true, true, true, true, false, false},
        {"new row", kYeniSatir, {}, true, true, true, true, false, false},
        {"cancelled", kVeriSatiri, {{"Tarih", day(2017, 5, 1)}, {"Kontrol", 0}}, true, false, true, false, false, false},
        {"kind 18", kVeriSatiri, {{"Tarih", day(2017, 5, 1)}, {"Evrak Tipi", 18}}, true, true, true, true, true, false},
        {"kind 14", kVeriSatiri, {{"Tarih", day(2017, 5, 1)}, {"Evrak Tipi", 14}}, true, true, true, true, false, false},
        {"withholding", kVeriSatiri, {{"Tarih", day(2017, 5, 1)}, {"Stopaj", 21}}, true, true, true, true, false, true},
        {"no withholding", kVeriSatiri, {{"Tarih", day(2017, 5, 1)}, {"Stopaj", 0}}, true, true, true, true, false, false},
        {"group row", 1, {{"Tarih", day(2017, 5, 1)}}, false, false, false, false, false, false},
    };
    for (const auto &c : cases) {
        const GridKurallari k = gridKontrol(c.rowType, c.row, w.officialDate, w.maxDate);
        EXPECT_EQ(k.duzenlenebilir, c.edit) << c.what;
        EXPECT_EQ(k.silinebilir, c.del) << c.what;
        // Whether rows may be added does not depend on the current row: it holds even on closed
        // and group rows, as long as the print date lies before the period's end.
        EXPECT_TRUE(k.eklenebilir) << c.what;
        EXPECT_EQ(k.secilebilir("Kontrol"), c.kontrolCol) << c.what;
        EXPECT_EQ(k.secilebilir("Brüt Tutar"), c.tutarCol) << c.what;
        EXPECT_EQ(k.secilebilir("Tevkifat"), c.tevkifatCol) << c.what;
        EXPECT_EQ(k.secilebilir("Stopaj (Gelir Vergisi)"), c.stopajCol) << c.what;
        EXPECT_EQ(k.secilebilir("Stopaj (Damga Vergisi)"), c.stopajCol) << c.what;
        EXPECT_FALSE(k.secilebilir("Aylar")) << c.what;
    }
    // An official print date on the period's last day: no row can be added.
    run("UPDATE SMD_Firma SET [Resmi Döküm Tarihi] = ?", {day(2017, 12, 31)});
    // The dates have to be loaded again after the firm row changed. The expectation below reads
    // `w` once more and so counts on it following the reload.
    ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(year(), true));
    EXPECT_FALSE(gridKontrol(kYeniSatir, {}, w.officialDate, w.maxDate).eklenebilir);
}

// Deleting the highest row is the telling case: a number taken as the highest stored one plus 1
// would hand out b again, since only a is left. c must therefore lie above b, and the table ends
// with the two rows a and c.
TEST_P(SmdBooks, AReferenceIsNeverHandedOutTwiceNotEvenAfterTheHighestRowIsDeleted)
{
    const qint32 a = gelir({{"Tarih", day(2017, 4, 2)}, {"Brüt Tutar", 100}});
    const qint32 b = gelir({{"Tarih", day(2017, 4, 3)}, {"Brüt Tutar", 200}});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, a);
    QString error;
    ASSERT_TRUE(SmdDefter::satirSil(year(), Gelir, b, &error)) << error.toStdString();
    const qint32 c = gelir({{"Tarih", day(2017, 4, 4)}, {"Brüt Tutar", 300}});
    EXPECT_GT(c, b);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SMD_Gelir"), 2);
    // The books draw apart.
    const SmdDefter::RowIdSonucu g = SmdDefter::gf_lng_RowIdAl(Gider);
    // The income book has used three numbers by now, yet the expense book begins at 1.
    ASSERT_TRUE(g.ok()) << g.hata.toStdString();
    EXPECT_EQ(g.rowId, 1);
    // No book has the number 7, so the draw must report failure instead of a number.
    EXPECT_FALSE(SmdDefter::gf_lng_RowIdAl(7).ok());
}

// Lets the database refuse the insert after a number may have been reserved. The reservation count
// must stay as it was, which holds only if the reservation and the row are undone together.
TEST_P(SmdBooks, ASaveTheFileRefusesLeavesNeitherRowNorReservation)
{
    const qint32 first = gelir({{"Tarih", day(2017, 4, 2)}, {"Brüt Tutar", 100}});
    const qint64 reserved = count("SELECT COUNT(*) FROM [(R)SMD_Gelir]");
    qx::DbStatus st;
    // The trigger is written in each engine's own language; PostgreSQL needs a function for it
    // first.
    if (pg()) {
        ASSERT_TRUE(year()->execEngine("CREATE OR REPLACE FUNCTION qx_refused() RETURNS trigger LANGUAGE plpgsql AS "
                                       "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$",
                                       {}, &st))
            << st.message.toStdString();
        ASSERT_TRUE(year()->execEngine("CREATE TRIGGER qx_refused BEFORE INSERT ON \"SMD_Gelir\" FOR EACH ROW EXECUTE "
                                       "FUNCTION qx_refused()",
                                       {}, &st))
            << st.message.toStdString();
    } else {
        ASSERT_TRUE(year()->execEngine("CREATE TRIGGER qx_refused BEFORE INSERT ON \"SMD_Gelir\" BEGIN SELECT "
                                       "RAISE(ABORT, 'refused by the test'); END",
                                       {}, &st))
            << st.message.toStdString();
    }
    year()->schemaChanged();
    Satir row{{"Tarih", day(2017, 4, 5)}, {"Brüt Tutar", 500}};
    QString error;
    EXPECT_FALSE(SmdDefter::satirYaz(year(), Gelir, row, &error));
    EXPECT_FALSE(error.isEmpty());
    // A number left in the row would make it look like one already stored.
    EXPECT_FALSE(row.contains("RowID") && row.value("RowID").toInt() > 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SMD_Gelir"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [(R)SMD_Gelir]"), reserved);
    // The failed save must not leave its transaction open on the shared connection.
    EXPECT_EQ(year()->depth(), 0);
    // A rewrite of the existing row still goes through.
    Satir again = stored(Gelir, first);
    // The trigger is still in place and refuses inserts, so this passes only when an existing row
    // is saved by an update and not by deleting and inserting it again.
    again.insert("Açıklama", "düzeltildi");
    EXPECT_TRUE(SmdDefter::satirYaz(year(), Gelir, again, &error)) << error.toStdString();
    EXPECT_EQ(value("SELECT [Açıklama] FROM SMD_Gelir WHERE RowID = ?", {first}).toString(), "düzeltildi");
}

// The draw and the save both depend on the reservation table. The save must name that table in its
// error, and the draw must give number 0 together with a reason.
TEST_P(SmdBooks, AMissingReservationTableSaysSoAndWritesNothing)
{
    qx::DbStatus st;
    ASSERT_TRUE(year()->execEngine(QStringLiteral("DROP TABLE \"(R)SMD_Gider\""), {}, &st)) << st.message.toStdString();
    year()->schemaChanged();
    Satir row{{"Tarih", day(2017, 4, 5)}, {"Giderler", 500}};
    QString error;
    EXPECT_FALSE(SmdDefter::satirYaz(year(), Gider, row, &error));
    EXPECT_TRUE(error.contains("(R)SMD_Gider")) << error.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SMD_Gider"), 0);
    const SmdDefter::RowIdSonucu r = SmdDefter::gf_lng_RowIdAl(Gider, year());
    EXPECT_EQ(r.rowId, 0);
    EXPECT_FALSE(r.hata.isEmpty());
}

// One save shows the conversions: 7 June 15:30 is stored as 7 June, 300 characters are cut to 255
// and 120 to 100, 100.456 becomes 100.46 and 18.004 becomes 18, and the text "21" is stored as a
// number. The kind and `Kontrol` are not given, so their defaults are checked too.
TEST_P(SmdBooks, StoredValuesAreWholeDaysRoundedAmountsAndCutTexts)
{
    QString error;
    Satir row{{"Tarih", QDateTime(QDate(2017, 6, 7), QTime(15, 30))},
              {"Evrak No", QString(300, QLatin1Char('7'))},
              {"Açıklama", QString(120, QLatin1Char('x'))},
              {"Giderler", 100.456},
              {"Kdv Tutar1", 18.004},
              {"Stopaj", "21"}};
    ASSERT_TRUE(SmdDefter::satirYaz(year(), Gider, row, &error)) << error.toStdString();
    const Satir s = stored(Gider, row.value("RowID").toInt());
    EXPECT_DOUBLE_EQ(s.value("Tarih").toDouble(), day(2017, 6, 7));
    EXPECT_EQ(s.value("Evrak No").toString().size(), 255);
    EXPECT_EQ(s.value("Açıklama").toString().size(), 100);
    EXPECT_DOUBLE_EQ(s.value("Giderler").toDouble(), 100.46);
    EXPECT_DOUBLE_EQ(s.value("Kdv Tutar1").toDouble(), 18);
    EXPECT_EQ(s.value("Stopaj").toInt(), 21);
    EXPECT_EQ(s.value("Evrak Tipi").toInt(), 1);  // the expense book's default kind
    EXPECT_TRUE(s.value("Kontrol").toBool());
}

TEST_P(SmdBooks, TheDuplicateCheckCountsOtherRowsOfTheWholeYearWithBoundValues)
{
    // The apostrophe would end a quoted text early if the value were pasted into the statement.
    const Satir base{{"Tarih", day(2017, 5, 15)}, {"Evrak No", "41"}, {"Açıklama", "O'Brien Hukuk"},
                     {"Brüt Tutar", 1000}, {"Kdv Oran1", 18}};
    const qint32 first = gelir(base);
    // A row of January, outside any month the window shows, still counts.
    gelir({{"Tarih", day(2017, 1, 10)}, {"Evrak No", "7"}, {"Açıklama", "Ocak"}, {"Brüt Tutar", 50}});
    const CiftKayitSecimi defaults;
    // Keeps the three default choices and adds amount and VAT, so all five must agree.
    CiftKayitSecimi all;
    all.tutar = all.kdv = true;
    // With nothing ticked there is no condition left; the answer must be 0, not the count of the
    // whole book.
    CiftKayitSecimi none;
    none.tarih = none.evrakNo = none.aciklama = false;
    Satir other = base;
    other.insert("Brüt Tutar", 999);
    // Carrying its own RowID, the stored row is left out of the count: 0, where the same values
    // without it give 1.
    Satir itself = base;
    itself.insert("RowID", first);
    Satir jan{{"Tarih", day(2017, 1, 10)}, {"Evrak No", "7"}, {"Açıklama", "Ocak"}};
    const struct {
        const char *what;
        CiftKayitSecimi secim;
        Satir row;
        qint64 n;
    } cases[] = {
        {"same date, number and apostrophe description", defaults, base, 1},
        {"the row itself", defaults, itself, 0},
        {"another amount, amount not ticked", defaults, other, 1},
        {"another amount, amount ticked", all, other, 0},
        {"nothing ticked", none, base, 0},
        {"a January row", defaults, jan, 1},
    };
    for (const auto &c : cases) {
        const Satir &row = c.row;
        // Starts at -1 so that a count the function never wrote cannot pass for 0.
        qint64 n = -1;
        QString error;
        ASSERT_TRUE(SmdDefter::DblRec_Check(year(), Gelir, c.secim, row, &n, &error)) << c.what << error.toStdString();
        EXPECT_EQ(n, c.n) << c.what;
    }
    // An empty number matches a Null one.
    gelir({{"Tarih", day(2017, 7, 1)}, {"Açıklama", "Numarasız"}});
    qint64 n = 0;
    QString error;
    ASSERT_TRUE(SmdDefter::DblRec_Check(year(), Gelir, defaults,
                                        {{"Tarih", day(2017, 7, 1)}, {"Evrak No", ""}, {"Açıklama", "Numarasız"}}, &n, &error));
    EXPECT_EQ(n, 1);
    // The expense book compares its own amount column.
    QString e2;
    Satir g{{"Tarih", day(2017, 5, 15)}, {"Evrak No", "41"}, {"Giderler", 75}};
    ASSERT_TRUE(SmdDefter::satirYaz(year(), Gider, g, &e2)) << e2.toStdString();
    // With its RowID the row would leave itself out and the count would be 0 instead of 1.
    g.remove("RowID");
    ASSERT_TRUE(SmdDefter::DblRec_Check(year(), Gider, all, g, &n, &e2)) << e2.toStdString();
    EXPECT_EQ(n, 1);
}

// The first read finds no saved choices and gives the defaults: date, number and description on,
// amount and VAT off.
TEST_P(SmdBooks, TheDuplicateChoicesAreSharedThroughTheCommonDefinitions)
{
    const CiftKayitSecimi d = SmdDefter::DblRec_RegRead();
    EXPECT_TRUE(d.tarih && d.evrakNo && d.aciklama);
    EXPECT_FALSE(d.tutar || d.kdv);
    CiftKayitSecimi s;
    // Turns off a choice that is on by default. It must be stored as "0", for a value left out
    // would come back as true.
    s.tarih = false;
    s.kdv = true;
    ASSERT_TRUE(SmdDefter::DblRec_RegSave(s));
    const CiftKayitSecimi back = SmdDefter::DblRec_RegRead();
    EXPECT_FALSE(back.tarih);
    EXPECT_TRUE(back.evrakNo && back.aciklama && back.kdv);
    EXPECT_FALSE(back.tutar);
    EXPECT_EQ(rows(mdlQuxorDB::puCn_ado(3), "SELECT [Value] FROM PRM_Values WHERE Section = 'SMDefter' AND [Key] = 'CHK_Tarih'"),
              "0");
}

// A code that is not in the table is an answer and not an error: tevkifatPayi still succeeds and
// gives 0, and stopajOranlari succeeds with `found` false. A false result is thereby left for a
// lookup that could not be read.
TEST_P(SmdBooks, TheLookupsGiveTheWithheldShareAndTheWithholdingRates)
{
    double pay = -1;
    QString error;
    ASSERT_TRUE(SmdDefter::tevkifatPayi(4, &pay, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(pay, 0.5);
    ASSERT_TRUE(SmdDefter::tevkifatPayi(0, &pay, &error));
    EXPECT_DOUBLE_EQ(pay, 0);
    ASSERT_TRUE(SmdDefter::tevkifatPayi(99999, &pay, &error));
    EXPECT_DOUBLE_EQ(pay, 0);  // a missing code withholds nothing
    bool found = false;
    StopajOranlari o;
    ASSERT_TRUE(SmdDefter::stopajOranlari(21, &found, &o, &error)) << error.toStdString();
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(o.gelirVergisi, 20);
    ASSERT_TRUE(SmdDefter::stopajOranlari(777, &found, &o, &error));
    EXPECT_FALSE(found);
    // The shipped kinds: only those the books name, each on its side.
    EXPECT_EQ(rows(common(), "SELECT RowId FROM SMD_XX_EvrakTip WHERE Gider_Gelir = 1 ORDER BY RowId"), "14;15;17;18;19;20");
    EXPECT_EQ(rows(common(), "SELECT RowId FROM SMD_XX_EvrakTip WHERE Gider_Gelir = 0 ORDER BY RowId"),
              "1;2;3;5;6;10;11;12;13");
    EXPECT_EQ(rows(common(), "SELECT RowId, Kod FROM BYN_Tevkifat WHERE RowId = 1"), "1|601");
}

// Covers the result codes: 0 when folder and code are both there, 3 when both are empty, 4 without
// the code, 5 without the folder, 2 without a firm row and 1 without the file.
TEST_P(SmdBooks, TheOfficeLinkOfAYearFileByWhatItsFirmRowHolds)
{
    const QString dir = mdlQuxorDB::puMukDir_str();
    const QString dos = mdlQuxorDB::puMukDos_str();
    const qint16 engine = pg() ? 1 : 0;
    const struct {
        const char *dizin, *kod;
        int result;
    } cases[] = {{"D:/oto", "K1", 0}, {"", "", 3}, {"D:/oto", "", 4}, {"", "K1", 5}};
    for (const auto &c : cases) {
        run("UPDATE SMD_Firma SET OTO_Dizin = ?, OTO_MukKod = ?", {QString::fromUtf8(c.dizin), QString::fromUtf8(c.kod)});
        // Filled beforehand so that an empty stored value is seen to overwrite them.
        QString path = "x", code = "y";
        EXPECT_EQ(SmdDefter::EntInfo(engine, dir, dos, path, code), c.result) << c.dizin << "/" << c.kod;
        EXPECT_EQ(path, QString::fromUtf8(c.dizin));
        EXPECT_EQ(code, QString::fromUtf8(c.kod));
    }
    run("DELETE FROM SMD_Firma");
    // Shared by the two calls below and compared after the second, so neither a missing firm row
    // nor a missing file may touch them.
    QString path = "x", code = "y";
    EXPECT_EQ(SmdDefter::EntInfo(engine, dir, dos, path, code), 2);
    // A year file that does not exist: 1, the out-values untouched.
    EXPECT_EQ(SmdDefter::EntInfo(engine, dir, "2099smd.wdb", path, code), 1);
    EXPECT_EQ(path, "x");
    EXPECT_EQ(code, "y");
}

}  // namespace

// TEST_P bodies run only for a suite that is instantiated with parameters, here the engines.
QUXOR_ENGINE_SUITE(SmdBooks);
