// The e-ledger column rules on a real grid: lists from the mapping's queries
// with their item numbers, the item filters and selectability.

#include "isl/ortak/mdlDftrBynGrid.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "testing/fixtures/EngineTest.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QWidget>

namespace egrid_test {

QString u8(const char *s) { return QString::fromUtf8(s); }

class EGridRules : public quxor::testing::EngineFixture
{
protected:
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}}; }

    // An unbound grid of the columns with one empty row.
    void lineGrid(GridControl &g, clsGridEX &gx, std::initializer_list<const char *> columns)
    {
        for (const char *k : columns) {
            GridColumn *c = g.columns().add(u8(k));
            c->setCaption(u8(k));
        }
        g.setDataMode(99);
        gx.init(&g);
        gx.setUbIsData(true);
        (void)gx.ubRowAdd(QVariantList(int(columns.size()), QString()));
        g.setRow(1);
    }
    static QStringList values(const GridControl &g, const char *column)
    {
        QStringList out;
        for (const GridValueListItem &i : g.columns().item(u8(column))->valueList().items())
            out.append(i.value.toString());
        return out;
    }
};

TEST_F(EGridRules, ListsCarryTheirNumbersAndFiltersHideOrRemove)
{
    QWidget host;
    GridControl lines(&host);
    clsGridEX lx;
    lineGrid(lines, lx, {"fld_02_kismiTevkifatKoduæ", "fld_02_kismiTevkifatOraniæ", "fld_02_tutaræ", "fld_02_kdvOraniæ", "fld_02_kdvæ",
                     "fld_00_kismiTevkifatTutariæ", "fld_02_stopajKoduæ"});
    GridControl header(&host);
    clsGridEX hx;
    lineGrid(header, hx, {"fld_02_giderBelgeTuruKoduæ"});
    clsDftrByn c;
    mdlDftrByn::gs_xxx_clmnVListFill(c, &lines, 48);
    mdlDftrByn::gs_xxx_clmnVListFill(c, &header, 47);
    ASSERT_EQ(c.errorCount(), 0) << c.errorList().join(u'\n').toStdString();
    EXPECT_EQ(lines.columns().item(u8("fld_02_kismiTevkifatKoduæ"))->editType(), 3);
    EXPECT_EQ(mdlDftrByn::listeOgeleri(&lines, u8("fld_02_kismiTevkifatKoduæ")).size(), 53);
    EXPECT_EQ(values(header, "fld_02_giderBelgeTuruKoduæ").size(), 9);

    // The item numbers are the codes' rates: 603 withholds 70 %.
    for (const mdlDftrByn::ListeOgesi &i : mdlDftrByn::listeOgeleri(&lines, u8("fld_02_kismiTevkifatKoduæ")))
        if (i.value.toString() == QStringLiteral("603"))
            EXPECT_EQ(i.number, 70);

    // Other columns hide their items and get them back; the document types lose them.
    mdlDftrByn::ps_xxx_clmnSetItemVisible(&lines, u8("fld_02_kismiTevkifatKoduæ"), QStringLiteral("601,603"));
    EXPECT_EQ(values(lines, "fld_02_kismiTevkifatKoduæ"), (QStringList{"601", "603"}));
    mdlDftrByn::ps_xxx_clmnSetItemVisible(&lines, u8("fld_02_kismiTevkifatKoduæ"), QStringLiteral("*"));
    EXPECT_EQ(values(lines, "fld_02_kismiTevkifatKoduæ").size(), 53);
    mdlDftrByn::gs_xxx_vListItemsGider(c, &header, &lines, u8("fld_02_giderBelgeTuruKoduæ"));
    EXPECT_EQ(values(header, "fld_02_giderBelgeTuruKoduæ"), (QStringList{"8"}));  // the shipped rent combination
    mdlDftrByn::ps_xxx_clmnSetItemVisible(&header, u8("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("*"));
    EXPECT_EQ(values(header, "fld_02_giderBelgeTuruKoduæ"), (QStringList{"8"}));
    EXPECT_EQ(mdlDftrByn::gf_lng_clmnItemsVisible(&lines, u8("fld_02_kismiTevkifatKoduæ"), QStringLiteral("601,650")), 2);

    // A "{sel}" column follows the template flag whatever the rule says.
    lines.columns().item(u8("fld_02_stopajKoduæ"))->setTag(QStringLiteral("{i}{s}{sel}"));
    mdlDftrByn::secilebilirUygula(&lines, {{u8("fld_02_kismiTevkifatKoduæ"), false}, {u8("fld_02_stopajKoduæ"), false}}, true);
    EXPECT_FALSE(lines.columns().item(u8("fld_02_kismiTevkifatKoduæ"))->selectable());
    EXPECT_TRUE(lines.columns().item(u8("fld_02_stopajKoduæ"))->selectable());
}

// Rows read into an unbound grid by field name: none found with the empty-row
// flag gives one row of the defaults; rows found keep their own values.
TEST_F(EGridRules, TheUnboundReadFillsByFieldNameAndAnEmptyReadGivesOneRowOfTheDefaults)
{
    run(u8("INSERT INTO tbl_isl_giderMacæ ( fld_00_refæ, fld_02_belgeSiraNoæ, fld_02_versiyonæ ) VALUES ( 7, 'A-1', 3 ), ( 8, 'A-2', NULL )"));
    QWidget host;
    GridControl g(&host);
    clsGridEX gx;
    for (const char *k : {"fld_00_refæ", "fld_02_belgeSiraNoæ", "fld_02_versiyonæ", "yalnizEkranda"})
        g.columns().add(u8(k))->setCaption(u8(k));
    g.setDataMode(99);
    gx.init(&g);
    const QString sql = u8("SELECT * FROM [tbl_isl_giderMacæ] WHERE [fld_00_refæ] >= ? ORDER BY [fld_00_refæ]");
    const QList<QPair<QString, QVariant>> defaults = {{u8("fld_02_versiyonæ"), 1}, {u8("yok"), 5}};
    const struct {
        int from;
        bool addEmpty;
        const char *rows;  // "sira:versiyon" by row
    } cases[] = {{100, true, ":1"}, {100, false, ""}, {7, true, "A-1:3;A-2:"}};
    for (const auto &c : cases) {
        EXPECT_EQ(mdlDftrByn::gf_lng_readUBGridToDb(year(), sql, {c.from}, &gx, c.addEmpty, defaults), 0) << c.from;
        QStringList rows;
        for (int pos = 1; pos <= g.rowCount(); ++pos)
            rows << g.value(pos, g.columns().item(u8("fld_02_belgeSiraNoæ"))).toString() + u':' +
                        g.value(pos, g.columns().item(u8("fld_02_versiyonæ"))).toString();
        EXPECT_EQ(rows.join(u';'), u8(c.rows)) << c.from << ' ' << c.addEmpty;
        EXPECT_EQ(g.columns().item(u8("fld_02_versiyonæ"))->defaultValue().toInt(), 1);
    }
    // A query the engine refuses says so and is not a read.
    qx::ScriptedMessages msgs;
    EXPECT_NE(mdlDftrByn::gf_lng_readUBGridToDb(year(), u8("SELECT * FROM [yokTablo]"), {}, &gx, true, {}), 0);
    EXPECT_EQ(msgs.count(), 1);
}

}  // namespace egrid_test
