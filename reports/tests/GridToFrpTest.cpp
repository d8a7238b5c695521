/*
 * Checks that a grid description becomes the right report: its bands and views, its data set, its
 * page texts, and the outcome of a PDF, preview or refused run. The tests start from a hand-made
 * GridPrintSource whose rows are callbacks, and either look up named objects in the built report,
 * walk the data set alone, or run the whole print and read the PDF text back. A second fixture
 * feeds the same builder from a real GridControl and its clsGridEX, and also drives the preview
 * window. The current report, the preview form and the printer check are shared by all tests, so
 * the fixtures reset them around each one.
 */
#include "reports/MdlGridToFrp.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/tests/ReportTestSupport.h"
#include "reports/tests/PreviewTestSupport.h"
#include "ui/grid/GridControl.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

using namespace MdlFastReport;
using namespace MdlGridToFrp;
using namespace previewtest;

namespace {

// The index is the 1-based column number that report names are made from: index 4 becomes
// ITEM_0004 in the data set, DT_ITEM_0004 in the data band and H_ITEM_0004 in the header. It must
// match the position of the value in each row passed to setRows.
GridPrintColumn col(int index, const QString &caption, int widthTwips, int align = 0, int aggregate = 0,
                    const QString &format = QString())
{
    GridPrintColumn c;
    c.index = index;
    c.caption = caption;
    c.widthTwips = widthTwips;
    c.textAlignment = align;
    c.aggregateFunction = aggregate;
    c.format = format;
    return c;
}

// A source over fixed rows; a row whose first value is "#" is a group row.
void setRows(GridPrintSource &s, QVector<QVariantList> rows)
{
    auto data = std::make_shared<QVector<QVariantList>>(std::move(rows));
    s.rows.count = [data] { return int(data->size()); };
    // Rows and columns count from 1 here, hence the r - 1 and c - 1. QList::value gives a null
    // QVariant past the end, so a short row such as {"#"} can be asked for any column from 1 up
    // without a range error.
    s.rows.type = [data](int r) { return (*data)[r - 1].value(0) == QStringLiteral("#") ? 1 : 0; };
    s.rows.value = [data](int r, int c) { return (*data)[r - 1].value(c - 1); };
    // The « » marks tell display text from the raw value: for 7 the display text is «7» and the
    // raw value is 7, so a test sees which callback was used. Null gives an empty string without
    // marks.
    s.rows.displayText = [data](int r, int c) {
        const QVariant v = (*data)[r - 1].value(c - 1);
        return v.isNull() ? QString() : QStringLiteral("«%1»").arg(v.toString());
    };
}

// Accounts grouped by group and sub-group, with a total and a count.
GridPrintSource ledger()
{
    GridPrintSource s;
    s.columns << col(1, QStringLiteral("Grup"), 1200) << col(2, QStringLiteral("Alt Grup"), 1200)
              << col(3, QStringLiteral("Hesap Adı"), 3000)
              << col(4, QStringLiteral("Tutar"), 1800, 2, 2, QStringLiteral("#,##0.00"))
              << col(5, QStringLiteral("Adet"), 1000, 2, 1) << col(6, QStringLiteral("Onay"), 800);
    // Belongs to the amount column, where the Banka row holds 0.0; the PDF test expects that
    // amount to be left blank.
    s.columns[3].defaultValue = QStringLiteral("{HIDEZEROS}");
    s.columns[3].totalRowPrefix = QStringLiteral("Toplam: ");
    s.columns[4].totalRowPrefix = QStringLiteral("Say: ");
    s.columns[4].format = QStringLiteral("General Number");
    // Edit type 2 turns the column into a check box: its object is then named CHK_DT_ITEM_0006 and
    // no DT_ITEM_0006 exists.
    s.columns[5].editType = 2;
    s.groups << GridPrintGroup{1} << GridPrintGroup{2};
    setRows(s, {
                   {QStringLiteral("#")},
                   {QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("Kasa"), 100.5, 1, true},
                   {QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("Banka"), 0.0, 1, false},
                   {QStringLiteral("A"), QStringLiteral("A2"), QStringLiteral("Alıcılar"), 250.0, 1, true},
                   {QStringLiteral("#")},
                   {QStringLiteral("B"), QStringLiteral("B1"), QStringLiteral("Satıcılar"), 1000.0, 1, false},
               });
    s.headerTexts[0] = QStringLiteral("\u00A5Aktif Yıl\u00A5 yılı");
    s.headerTexts[1] = QStringLiteral("GRUP LİSTESİ");
    s.headerTexts[2] = QStringLiteral("\u00A5Vergi Daire Adı\u00A5 V.D.");
    s.footerTexts[0] = QStringLiteral("\u00A5İşveren Adı\u00A5 \u00A5İşveren Soyadı\u00A5");
    s.footerTexts[1] = QStringLiteral("Sicil: \u00A5Vergi Sicil No\u00A5");
    s.footerTexts[2] = QStringLiteral("Hazırlayan");
    // The key "işveren adı" is in lower case on purpose, while the footer writes "İşveren Adı".
    // The printed "Ayşe Yılmaz" therefore also proves that names match without regard to case, the
    // dotted Turkish İ included.
    s.variables = {{QStringLiteral("Aktif Yıl"), QStringLiteral("2026")},
                   {QStringLiteral("Vergi Daire Adı"), QStringLiteral("Kadıköy")},
                   {QStringLiteral("işveren adı"), QStringLiteral("Ayşe")},
                   {QStringLiteral("İşveren Soyadı"), QStringLiteral("Yılmaz")},
                   {QStringLiteral("Vergi Sicil No"), QStringLiteral("1234567890")}};
    return s;
}

class GridToFrpTest : public ::testing::Test
{
protected:
    // Starts every test from the same state: no current report, default preview seams, no printer
    // check of a former test, and raw values unless a column asks for display text.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        FRP_Reset();
        FrmWQOnIzle::resetSeams();
        puSetPrinterCheck({});
        puAllDsplyValSet(false);
    }
    // Tests install callbacks that capture their own locals by reference, such as the printer
    // check in RefusedGridsBuildNothing. They are removed here so that no later test calls one
    // after those locals are gone.
    void TearDown() override
    {
        FrmWQOnIzle::resetSeams();
        puSetPrinterCheck({});
        FRP_Reset();
    }
    // Builds the report of a source in a fresh current report.
    ReportPtr build(const GridPrintSource &s, UserDataPtr *ds = nullptr)
    {
        FRP_NewReport();
        UserDataPtr d = puBuildReport(s, false);
        if (ds)
            *ds = d;
        return FRP_GetReport();
    }
    // A missing object is recorded as a failure but the test runs on, and null is returned. Some
    // tests call this only for that check and drop the result.
    static qxr::ReportObject *obj(const ReportPtr &r, const QString &name)
    {
        qxr::ReportObject *o = r->find(name);
        EXPECT_TRUE(o) << name.toStdString();
        return o;
    }
    // Returns -1 for a missing object, which no expected side mask equals. The named object must
    // be a ReportView, since the cast is not checked.
    static int sides(const ReportPtr &r, const QString &name)
    {
        auto *o = obj(r, name);
        return o ? static_cast<qxr::ReportView *>(o)->frame.sides : -1;
    }
    // Width of a band's docked row: every view is docked left, so they stack.
    static double rowWidth(const ReportPtr &r, const QString &band)
    {
        double w = 0;
        if (auto *b = obj(r, band))
            for (const auto &c : b->children())
                w += c->width;
        return w;
    }
    QString path(const QString &n) const { return dir.filePath(n); }
    QTemporaryDir dir;
};

}  // namespace

// Output 3 writes a PDF, and its text is searched for page texts, group headers, and totals at
// both group levels. The zero amount has to be checked on the Banka line alone, since "0,00" is
// also part of the correct total "1.000,00" elsewhere on the page.
TEST_F(GridToFrpTest, GroupedGridPrintsGroupsTotalsAndPageTexts)
{
    if (!reporttest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = path(QStringLiteral("grup.pdf"));
    ASSERT_EQ(puGridFastReport_lng(ledger(), 3, false, pdf), 0);
    const QString text = reporttest::pdfText(pdf);
    for (const char *want : {"2026 yılı", "GRUP LİSTESİ", "Kadıköy V.D.", "Ayşe Yılmaz", "Sicil: 1234567890",
                             "Hazırlayan", "Sayfa Sayısı : 1 / 1", "Grup : A", "Alt Grup : A1", "Alt Grup : A2",
                             "Grup : B", "Toplam: 100,50", "Toplam: 250,00", "Toplam: 350,50", "Toplam: 1.000,00",
                             "Say: 2", "Say: 3", "Say: 1", "Kasa", "Satıcılar"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // The zero amount prints empty; group rows of the grid print nothing.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("Banka")))
            EXPECT_FALSE(line.contains(QStringLiteral("0,00"))) << line.toStdString();
    // Besides the grid's own group rows, this would catch a page macro such as [PAGE#] left
    // unreplaced in the output.
    EXPECT_FALSE(text.contains(QStringLiteral("#")));
    // One page-number line only, in the right footer text.
    EXPECT_EQ(text.count(QStringLiteral("Sayfa Sayısı")), 1);
    reporttest::pdfScreenshot(pdf, QStringLiteral("grid_report_page1"));
}

// Hiding column 1 takes away its cells, yet the groups still break on it and print its value in
// their headers, so the data set has to serve hidden columns too.
TEST_F(GridToFrpTest, AGroupOnAHiddenColumnStillPrintsItsValue)
{
    if (!reporttest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    GridPrintSource s = ledger();
    s.columns[0].visible = false;
    const QString pdf = path(QStringLiteral("gizli.pdf"));
    ASSERT_EQ(puGridFastReport_lng(s, 3, false, pdf), 0);
    const QString text = reporttest::pdfText(pdf);
    for (const char *want : {"Grup : A", "Grup : B", "Alt Grup : A1", "Kasa"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

// Two groups give the bands different numbers of indent views, and the last ones differ in width
// to make up for it. The test pins the indent names first, then compares the total width of each
// band with that of the data band.
TEST_F(GridToFrpTest, IndentsLineUpEveryBandOfTwoGroups)
{
    ReportPtr r = build(ledger());
    // Master rows carry three indents, the outer group header one, the inner two.
    for (const char *name : {"GRP_E_00", "GRP_E_01", "GRP_E_02", "GRP_E_GR00_ITEM_000100", "GRP_E_GR01_ITEM_000200",
                             "GRP_E_GR01_ITEM_000201", "GRP_E_GR0000", "GRP_E_GR0100", "GRP_E_GR0101"})
        obj(r, QString::fromUtf8(name));
    // With the names found above, these two absences make the count exact: the data band has
    // indents 00 to 02 and no fourth, and the outer group header has only its first.
    EXPECT_FALSE(r->find(QStringLiteral("GRP_E_03")));
    EXPECT_FALSE(r->find(QStringLiteral("GRP_E_GR00_ITEM_000101")));
    // The data band is the reference. Without the check that it is above 0, bands that are all
    // missing or empty would compare as equal.
    const double edge = rowWidth(r, QStringLiteral("MD01"));
    EXPECT_GT(edge, 0);
    for (const char *band : {"HD01", "GR00_H_10", "GR01_H_11", "GR00_F_20", "GR01_F_19"})
        EXPECT_DOUBLE_EQ(rowWidth(r, QString::fromUtf8(band)), edge) << band;
    // Bands: kinds, tops, the group conditions and the data set.
    auto *md = static_cast<qxr::ReportBand *>(obj(r, QStringLiteral("MD01")));
    EXPECT_EQ(md->dataSetName, QStringLiteral("GRID_PREV"));
    auto *g1 = static_cast<qxr::ReportBand *>(obj(r, QStringLiteral("GR01_H_11")));
    EXPECT_EQ(g1->bandKind, qxr::BandKind::GroupHeader);
    // The inner group breaks on grid column 2, the second entry of s.groups, and the condition
    // names it by its data set field.
    EXPECT_EQ(g1->condition, QStringLiteral("[GRID_PREV.\"ITEM_0002\"]"));
    // The check-box column prints a check box, not a text.
    EXPECT_EQ(obj(r, QStringLiteral("CHK_DT_ITEM_0006"))->kind(), qxr::ObjectKind::CheckBox);
    EXPECT_FALSE(r->find(QStringLiteral("DT_ITEM_0006")));
    // The suffix _01 is the inner group and _00 the outer one. The sum goes through ValidFloat so
    // that a value that is no number adds 0, and the column's total prefix stands before the
    // bracketed expression.
    EXPECT_EQ(static_cast<qxr::MemoView *>(obj(r, QStringLiteral("F_ITEM_0004_01")))->text,
              QStringLiteral("Toplam: [SUM( IIF( ValidFloat( <GRID_PREV.\"ITEM_0004\"> ), <GRID_PREV.\"ITEM_0004\"> , 0 ) )]"));
    EXPECT_EQ(static_cast<qxr::MemoView *>(obj(r, QStringLiteral("F_ITEM_0005_00")))->text,
              QStringLiteral("Say: [COUNT( MD01, 1 )]"));
}

TEST_F(GridToFrpTest, GridLinesGiveTheFrameSides)
{
    struct Case
    {
        int gridLines;
        int data, header, groupTotal;
    };
    for (const Case &c : {Case{0, 0, 8, 12}, Case{1, 3, 11, 15}, Case{2, 10, 10, 14}, Case{-1, 7, 15, 15}}) {
        SCOPED_TRACE(c.gridLines);
        GridPrintSource s = ledger();
        s.gridLines = c.gridLines;
        ReportPtr r = build(s);
        EXPECT_EQ(sides(r, QStringLiteral("DT_ITEM_0003")), c.data);
        EXPECT_EQ(sides(r, QStringLiteral("H_ITEM_0003")), c.header);
        EXPECT_EQ(sides(r, QStringLiteral("F_ITEM_0004_00")), c.groupTotal);
        // Indents and group header texts keep their left and right lines.
        EXPECT_EQ(sides(r, QStringLiteral("GRP_E_01")), 3);
        EXPECT_EQ(sides(r, QStringLiteral("GR00_ITEM_0001")), 3);
    }
}

// Two rules meet here. A line that already speaks of the page number is replaced by the standard
// one in whatever text it stands, matched without regard to case; only when there is none does the
// right footer text get the line added at its end. In the third case the \r after the old line
// goes with it, so "Alt" follows directly.
TEST_F(GridToFrpTest, PageNumberRule)
{
    const QString line = QStringLiteral("Sayfa Sayısı : [PAGE#] / [TotalPages#]");
    struct Case
    {
        QString text;
        bool rightFooter;
        QString want;
    };
    const Case cases[] = {
        {QStringLiteral("Hazırlayan"), true, QStringLiteral("Hazırlayan\n") + line},
        {QStringLiteral("Hazırlayan"), false, QStringLiteral("Hazırlayan")},
        {QStringLiteral("Üst\rSAYFA SAYISI : 9 / 9\rAlt"), true, QStringLiteral("Üst\r") + line + QStringLiteral("Alt")},
        {QStringLiteral("Sayfa Sayısı : x"), false, line},
    };
    for (const Case &c : cases)
        EXPECT_EQ(puPageNumberRule(c.text, c.rightFooter), c.want) << c.text.toStdString();
}

// A known name is replaced together with its two signs, in any letter case. An unknown name stays
// as written with its signs, a single sign without a partner is plain text, and an empty text
// stays empty.
TEST_F(GridToFrpTest, PageTextVariablesAreFilled)
{
    const QMap<QString, QString> v{{QStringLiteral("Aktif Yıl"), QStringLiteral("2026")},
                                   {QStringLiteral("İşveren Adı"), QStringLiteral("Ayşe")}};
    struct Case
    {
        QString text, want;
    };
    const Case cases[] = {
        {QStringLiteral("\u00A5Aktif Yıl\u00A5 Mizanı"), QStringLiteral("2026 Mizanı")},
        {QStringLiteral("\u00A5aktif yıl\u00A5/\u00A5İşveren Adı\u00A5"), QStringLiteral("2026/Ayşe")},
        {QStringLiteral("\u00A5Bilinmeyen\u00A5 kalır"), QStringLiteral("\u00A5Bilinmeyen\u00A5 kalır")},
        {QStringLiteral("tek \u00A5 işaret"), QStringLiteral("tek \u00A5 işaret")},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(puFillVariables(c.text, v), c.want) << c.text.toStdString();
}

// Covers the stages of fitting in order: sizable columns shrink alone, then fixed ones join when
// the sizable ones have reached 35, and nothing goes below 35 even if the row stays too wide. The
// lambda builds a report per source and reads back the data band's widths in whole units.
TEST_F(GridToFrpTest, FitColumnsShrinksSizableColumnsFirstAndKeepsTheFloor)
{
    auto widths = [&](const GridPrintSource &s) {
        ReportPtr r = build(s);
        QList<int> w;
        for (const GridPrintColumn &c : s.columns)
            w << int(obj(r, QStringLiteral("DT_") + prItemName_str(c.index))->width);
        return w;
    };
    // The width to fit into is 190 mm in report units. The sums below are taken times 1.01 before
    // they are compared with it.
    const double usable = 190 * qxr::kUnitsPerMm;
    // Three wide columns, the first not sizable: only the others shrink.
    GridPrintSource s;
    s.fitColumns = true;
    s.columns << col(1, QStringLiteral("A"), 6000) << col(2, QStringLiteral("B"), 6000) << col(3, QStringLiteral("C"), 6000);
    s.columns[0].allowSizing = false;
    QList<int> w = widths(s);
    // 6000 twips come out as 404 units when nothing shrinks, so 404 means untouched in this test.
    EXPECT_EQ(w[0], 404);
    EXPECT_EQ(w[1], w[2]);
    EXPECT_LT(w[1], 404);
    EXPECT_LE((w[0] + w[1] + w[2]) * 1.01, usable);
    // The 2 is one unit for each of the two sizable columns: had both stayed one unit wider, the
    // row would no longer fit.
    EXPECT_GT((w[0] + w[1] + w[2] + 2) * 1.01, usable);  // no more than needed
    // Two fixed columns too wide on their own: the sizable one stops at the
    // floor, then all shrink.
    s.columns << col(4, QStringLiteral("D"), 6000);
    // Columns 1 and 4 are now fixed and take 2 × 404 = 808 units, more than the page offers, so
    // shrinking B and C cannot be enough.
    s.columns[3].allowSizing = false;
    w = widths(s);
    EXPECT_EQ(w[1], 35);
    EXPECT_LT(w[0], 404);
    EXPECT_LE((w[0] + w[1] + w[2] + w[3]) * 1.01, usable);
    // Too many columns: all stop at the floor.
    GridPrintSource many;
    // Thirty columns at the floor need 30 × 35 = 1050 units, which is wider than the page. The
    // floor wins over fitting, so the row's sum is not checked here.
    many.fitColumns = true;
    for (int i = 1; i <= 30; ++i)
        many.columns << col(i, QStringLiteral("K%1").arg(i), 3000);
    for (int x : widths(many))
        EXPECT_EQ(x, 35);
    // Fitting off: the widths stay.
    s.fitColumns = false;
    EXPECT_EQ(widths(s), (QList<int>{404, 404, 404, 404}));
}

// Walks four grid rows of which two are group rows, so first() must land on row 2 and next() on
// row 4. Values are asked for by field name, and the column number is read from the name's last
// four characters, whatever stands before them.
TEST_F(GridToFrpTest, DataSetWalksRecordRowsAndReadsColumnsByTheLastFourDigits)
{
    GridPrintSource s = ledger();
    s.columns[2].editType = 0;  // display text passed
    s.columns[2].sortType = 1;
    QVector<QVariantList> rows = {{QStringLiteral("#")},
                                  {QStringLiteral("A"), QStringLiteral("A1"), QStringLiteral("Kasa"), 1.5},
                                  {QStringLiteral("#")},
                                  {QStringLiteral("A"), QVariant(), QStringLiteral("Banka"), 2.5}};
    setRows(s, rows);
    qxr::UserDataSet ds({QStringLiteral("ITEM_0003")});
    // The data set gets its own copy of the source, so the later setRows(s, {}) does not disturb
    // the walk of ds.
    puAttachRows(ds, std::make_shared<GridPrintSource>(s), false);
    QString err;
    ASSERT_TRUE(ds.first(&err));
    EXPECT_EQ(ds.onGetValue(QStringLiteral("ITEM_0003")).toString(), QStringLiteral("«Kasa»"));
    EXPECT_EQ(ds.onGetValue(QStringLiteral("KOLON0003")).toString(), QStringLiteral("«Kasa»"));  // the last four digits
    // The last four characters are "X003", which are not all digits, so no column is found and the
    // value is empty rather than an error.
    EXPECT_EQ(ds.onGetValue(QStringLiteral("X003")).toString(), QString());
    EXPECT_EQ(ds.onGetValue(QStringLiteral("ITEM_0004")).toDouble(), 1.5);                  // raw number
    EXPECT_EQ(ds.onGetValue(QStringLiteral("ITEM_03")).toString(), QString());               // not four digits
    // Four digits, but columns count from 1, so number 0 names no column and gives an empty value.
    EXPECT_EQ(ds.onGetValue(QStringLiteral("ITEM_0000")).toString(), QString());
    ds.next();
    ASSERT_FALSE(ds.eof());
    EXPECT_EQ(ds.onGetValue(QStringLiteral("ITEM_0003")).toString(), QStringLiteral("«Banka»"));
    EXPECT_EQ(ds.onGetValue(QStringLiteral("ITEM_0002")).toString(), QStringLiteral(" "));  // Null → one blank
    ds.next();
    EXPECT_TRUE(ds.eof());
    // A second walk starts again from the first record.
    ASSERT_TRUE(ds.first(&err));
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.onGetValue(QStringLiteral("ITEM_0003")).toString(), QStringLiteral("«Kasa»"));
    // No rows: at the end at once, values empty.
    setRows(s, {});
    qxr::UserDataSet empty({QStringLiteral("ITEM_0003")});
    puAttachRows(empty, std::make_shared<GridPrintSource>(s), false);
    // first() succeeds even with no rows; only eof() tells that there is nothing to read. A caller
    // must ask eof() before it takes values.
    ASSERT_TRUE(empty.first(&err));
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(empty.onGetValue(QStringLiteral("ITEM_0003")).toString(), QString());
}

// Edit type is looked at first. Types 3 and 5 give display text here and type 2 the raw value;
// type 0 depends on the rest: sort type 1 or a value list gives display text, sort type 2 without
// a list the raw value. The all-display switch turns type 1 to display text, but type 4 stays raw
// even then.
TEST_F(GridToFrpTest, DisplayTextOrRawValueByEditType)
{
    struct Case
    {
        int editType, sortType;
        bool valueList, allDisplay, display;
    };
    const Case cases[] = {
        {1, 1, false, false, false}, {1, 1, false, true, true},   {4, 1, false, true, false},
        {0, 2, false, false, false}, {0, 2, true, false, true},   {0, 1, false, false, true},
        {3, 1, false, false, true},  {5, 2, false, false, true},  {2, 1, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.editType << "/" << c.sortType << "/" << c.valueList << "/" << c.allDisplay);
        GridPrintSource s;
        s.columns << col(1, QStringLiteral("K"), 1000);
        s.columns[0].editType = c.editType;
        s.columns[0].sortType = c.sortType;
        s.columns[0].hasValueList = c.valueList;
        setRows(s, {{7}});
        qxr::UserDataSet ds({QStringLiteral("ITEM_0001")});
        puAttachRows(ds, std::make_shared<GridPrintSource>(s), c.allDisplay);
        QString err;
        EXPECT_TRUE(ds.first(&err)) << err.toStdString();
        EXPECT_EQ(ds.onGetValue(QStringLiteral("ITEM_0001")).toString(),
                  c.display ? QStringLiteral("«7»") : QStringLiteral("7"));
    }
}

// The grid's format names are translated into the engine's kind and text: "Standard" becomes kind
// 1 with the program's own number format, a right-aligned column without a format gets "##0", the
// date column becomes kind 2 with no text of its own, and "@" passes through as kind 0.
TEST_F(GridToFrpTest, DisplayFormatsByColumnKind)
{
    GridPrintSource s;
    s.columns << col(1, QStringLiteral("Standart"), 1000, 2, 0, QStringLiteral("Standard"))
              << col(2, QStringLiteral("Genel"), 1000, 2, 0, QString())
              << col(3, QStringLiteral("Tarih"), 1000, 0, 0, QStringLiteral("dd.mm.yyyy"))
              << col(4, QStringLiteral("Metin"), 1000, 0, 0, QStringLiteral("@"));
    s.columns[2].editType = 4;
    ReportPtr r = build(s);
    auto memo = [&](int i) { return static_cast<qxr::MemoView *>(obj(r, QStringLiteral("DT_") + prItemName_str(i))); };
    EXPECT_EQ(memo(1)->formatKind, 1);
    EXPECT_EQ(memo(1)->formatText, mdlOlmazsaOlmaz::GetNumberFormat());
    EXPECT_EQ(memo(2)->formatText, QStringLiteral("##0"));
    EXPECT_EQ(memo(3)->formatKind, 2);
    EXPECT_EQ(memo(3)->formatText, QString());
    EXPECT_EQ(memo(4)->formatKind, 0);
    EXPECT_EQ(memo(4)->formatText, QStringLiteral("@"));
    // Right-aligned columns align right in the engine (1), centred ones centre (2).
    EXPECT_EQ(memo(1)->hAlign, 1);
    EXPECT_EQ(memo(4)->hAlign, 0);
}

// Each case spoils one condition and expects a nonzero result, no PDF and no current report left
// behind. The result alone does not name the reason: 1 comes from a missing record source as well
// as from a missing printer, and 2 from no visible column as well as from printer error 2.
TEST_F(GridToFrpTest, RefusedGridsBuildNothing)
{
    struct Case
    {
        const char *what;
        int output;
        int dataMode;
        bool recordSource, visible;
        int printer;
        long want;
    };
    const Case cases[] = {
        {"no record source", 3, 1, false, true, 0, 1},
        {"no visible column", 3, 1, true, false, 0, 2},
        {"no printer installed", 2, 1, true, true, 1, 1},
        {"another printer error", 2, 1, true, true, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GridPrintSource s = ledger();
        s.dataMode = c.dataMode;
        s.hasRecordSource = c.recordSource;
        for (GridPrintColumn &k : s.columns)
            k.visible = c.visible;
        // The check's answer 0 means the printer is fine; 1 means none is installed, the one
        // answer for which the notice text is checked below.
        puSetPrinterCheck([&] { return c.printer; });
        QStringList messages;
        FrmWQOnIzle::setMessage([&](QWidget *, const QString &t) { messages << t; });
        const QString pdf = path(QStringLiteral("yok.pdf"));
        EXPECT_EQ(puGridFastReport_lng(s, c.output, false, pdf), c.want);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(FRP_GetReport());
        if (c.printer == 1)
            EXPECT_EQ(messages, QStringList{QStringLiteral("Sisteminizde tanımlı yazıcı yok!")});
    }
}

// Output 1 returns only after the preview has been closed, so what it shows must be read while it
// is open.
TEST_F(GridToFrpTest, PreviewOutputShowsTheGridReportAndReleasesIt)
{
    FrmWQOnIzle w;
    puSetPreviewForm(&w);
    QString shown;
    int pages = 0;
    // Queued before the call because the call blocks; the preview's event loop runs it. The status
    // and page count are taken before Escape closes the window, since afterwards the pages are
    // gone.
    QTimer::singleShot(0, &w, [&] {
        shown = w.statusText();
        pages = w.pageCount();
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(puGridFastReport_lng(ledger(), 1, false), 0);
    // The form is a local of this test, so the shared pointer to it has to be cleared before it is
    // destroyed.
    puSetPreviewForm(nullptr);
    EXPECT_EQ(shown, QStringLiteral("Sayfa 1 - 1"));
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.pageCount(), 0);  // unloaded
    EXPECT_FALSE(FRP_GetReport());
}

// A grid of the system: columns, fonts and rows come from the grid itself.
class GridControlPrintTest : public GridToFrpTest
{
protected:
    void SetUp() override
    {
        GridToFrpTest::SetUp();
        auto add = [&](const char *key, const char *caption, int width, int align, int edit, const char *format) {
            GridColumn *c = grid.columns().add(QString::fromUtf8(key));
            c->setCaption(QString::fromUtf8(caption));
            c->setWidth(width);
            c->setTextAlignment(align);
            c->setEditType(edit);
            c->setFormat(QString::fromUtf8(format));
            return c;
        };
        // The helper returns the column so that the amount column can be given its sum on the same
        // line.
        add("kod", "Hesap Kodu", 1500, 0, 1, "");
        add("ad", "Hesap Adı", 3600, 0, 1, "");
        add("tutar", "Bakiye", 1800, 2, 1, "#,##0.00")->setAggregateFunction(2);
        grid.setDataMode(99);
        grid.resize(700, 300);
        gx.init(&grid);
        gx.setUbIsData(true);
        gx.ubRowAdd({QStringLiteral("100.01"), QStringLiteral("Kasa - Merkez şube"), 12500.5});
        gx.ubRowAdd({QStringLiteral("102.01"), QStringLiteral("Bankalar - İş Bankası"), 3400.25});
        gx.ubRowAdd({QStringLiteral("320.01"), QStringLiteral("Satıcılar - Çağlar Gıda"), 1234567.89});
        // Rows are added to gx first and reach the grid with this call; the PDF test then expects
        // grid.rowCount() to be 3.
        EXPECT_TRUE(gx.rebindEX());
    }
    // The grid is declared before gx, which holds on to it from init(). Members are destroyed in
    // reverse order, so gx goes first.
    GridControl grid;
    clsGridEX gx;
};

TEST_F(GridControlPrintTest, GridPrintsToPdfThroughTheBuilder)
{
    if (!reporttest::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(grid.rowCount(), 3);
    const QString pdf = path(QStringLiteral("grid.pdf"));
    ASSERT_EQ(puGridFastReport_lng(gx, 3, {}, pdf), 0);
    const QString text = reporttest::pdfText(pdf);
    for (const char *want : {"Hesap Kodu", "Hesap Adı", "Bakiye", "100.01", "Satıcılar - Çağlar Gıda", "12.500,50",
                             "1.234.567,89"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // A hidden column is left out.
    grid.columns().item(QStringLiteral("ad"))->setVisible(false);
    // The same source object is printed again into the same file, which shows that the column's
    // visibility is read anew at each print and not kept from the first.
    ASSERT_EQ(puGridFastReport_lng(gx, 3, {}, pdf), 0);
    EXPECT_FALSE(reporttest::pdfText(pdf).contains(QStringLiteral("Hesap Adı")));
}

// Runs the preview on the grid itself, with no report built from a source: it checks the window's
// state for a single page, then prints from its button and reads the resulting PDF.
TEST_F(GridControlPrintTest, GridPreviewShowsPagesAndPrintsThem)
{
    MdlQuxorGenel::gAyarYaz_OnIzlemeAfterPrintClose(true);
    const QString pdf = path(QStringLiteral("onizleme.pdf"));
    // The target and the dialog's answer are arranged before the print button is clicked, so that
    // the click runs through without a user and its pages can be read from the file.
    printToPdf(pdf);
    answerPrintDialog(true);
    // The grid's page texts are on the preview's pages, as on its print.
    grid.printerProperties().headerTexts[1] = QStringLiteral("HESAP LİSTESİ");
    FrmWQOnIzle w;
    w.initGrid(&grid);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.type(), 1);
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("LblStatus"))->text(), QStringLiteral("Sayfa 1 - 1"));
    // With one page there is nowhere to go, so all four page buttons must be off.
    for (const char *b : {"Pre_CmdHome", "Pre_CmdPre", "Pre_CmdNext", "Pre_CmdEnd"})
        EXPECT_FALSE(w.findChild<QToolButton *>(QString::fromUtf8(b))->isEnabled()) << b;
    EXPECT_TRUE(w.findChild<QToolButton *>(QStringLiteral("Pre_CmdPageSetup"))->isVisible());
    QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("Pre_CmdZoom1")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(screenshotDir() + QStringLiteral("/preview_grid.png")));
    QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("Pre_CmdPrint")), Qt::LeftButton);
    EXPECT_TRUE(w.IsPrinted);
    EXPECT_FALSE(w.isVisible());  // closed after the print
    if (reporttest::havePdfToText()) {
        const QString text = reporttest::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Kasa - Merkez şube")));
        EXPECT_TRUE(text.contains(QStringLiteral("HESAP LİSTESİ"))) << text.toStdString();
    }
}

// The tools launcher's "Ön İzleme" on a grid: the user's preview kind picks
// the grid's pages or its report; an empty list and a missing printer say so
// and open nothing.
TEST_F(GridControlPrintTest, ThePreviewToolShowsTheGridOrSaysWhyNot)
{
    ASSERT_TRUE(MdlWQForm::hasTool(QStringLiteral("Ön İzleme")));
    // The preview kind is a stored setting, so its value is kept here and written back at the end.
    const int keep = MdlQuxorGenel::gAyarOku_OnIzlemeTip();
    FrmWQOnIzle w;
    puSetPreviewForm(&w);
    struct Case {
        int kind, printer;
        bool empty;
        const char *said;  // the notice, "" when the preview shows
        int type;          // the preview's type while it shows
    };
    for (const Case &c : {Case{1, 0, false, "", 1}, Case{2, 0, false, "", 2}, Case{1, 1, false, "Sisteminizde tanımlı yazıcı yok!", 0},
                          Case{2, 0, true, "Ön izlemede gösterilecek kayıt yok.", 0},
                          Case{1, 0, true, "Ön izlemede gösterilecek kayıt yok.", 0}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " printer " << c.printer << " empty " << c.empty);
        MdlQuxorGenel::gAyarYaz_OnIzlemeTip(c.kind);
        puSetPrinterCheck([&] { return c.printer; });
        if (c.empty) {
            gx.ubErase();
            ASSERT_TRUE(gx.rebindEX());
        }
        // A fresh box for each case, in place before the tool runs, catches the notice and starts
        // counting from 0.
        MdlWQForm::ScriptedMsgBox box;
        int shownType = 0, pages = 0;
        // Runs in the preview's event loop if one opens, and then notes type and page count and
        // closes it. If no preview opened, it does nothing and both stay 0, which is what the
        // refused cases expect.
        QTimer::singleShot(0, &w, [&] {
            if (!w.isVisible())
                return;
            shownType = w.type();
            pages = w.pageCount();
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        MdlWQForm::gAracAl(QStringLiteral("Ön İzleme"), &gx);
        // The timer captures this pass's locals by reference, so it must have fired before the
        // pass ends; left pending, it would run in a later case and close that case's preview.
        QApplication::processEvents();  // the close above, when nothing showed
        EXPECT_EQ(shownType, c.type);
        EXPECT_EQ(pages > 0, c.type != 0);
        if (*c.said) {
            ASSERT_EQ(box.count(), 1);
            EXPECT_EQ(box.calls().first().content, QString::fromUtf8(c.said));
        } else {
            EXPECT_EQ(box.count(), 0);
        }
        EXPECT_FALSE(w.isVisible());
    }
    puSetPreviewForm(nullptr);
    MdlQuxorGenel::gAyarYaz_OnIzlemeTip(keep);
}
