// The first VAT declaration's pages in the workbench: the period's lines
// with their styles and editable cells, the packed 109 and special-base
// pages per period (an unchanged page is never written, another layout
// version shows an empty page), the withholding list's row rule, the 109
// page's key filter, the VAT work database and the export database.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanKdv1.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"

#include <QtCore/QDir>
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFileInfo>
#include <QtTest/QTest>

namespace {

// The fixture for the first VAT declaration. SetUp publishes the firm values the window runs with,
// and each test writes its lines or packed pages into the databases before it calls open, because
// the window loads them from there. Afterwards the tests drive the form's handlers directly, then
// compare the grids with what the year database holds. The firm values outlive a fixture, so
// TearDown clears them.
class Kdv1PagesTest : public qxrformstest::LedgerRootTest
{
protected:
    void SetUp() override
    {
        LedgerRootTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this check the firm values would be set on a half-built root.
        if (HasFatalFailure() || IsSkipped())
            return;
        auto v = std::make_shared<MdlQuxorGenel::FirmValues>();
        v->Add(QStringLiteral("Kdv Dönem"), QStringLiteral("0"));
        MdlQuxorGenel::setFirmValues(v);
    }
    void TearDown() override
    {
        // The values are cleared before the base takes its root down, so the next test does not
        // start with this one's firm.
        MdlQuxorGenel::setFirmValues(nullptr);
        LedgerRootTest::TearDown();
    }
    // The caller owns the window, and the end of its scope destroys it. The exposure check is an
    // EXPECT because an ASSERT cannot stand in a function that returns a value, so a window is
    // handed back even when the wait fails.
    std::unique_ptr<FrmQxrBeyan> open(int tip = 0)
    {
        auto w = std::make_unique<FrmQxrBeyan>(tip, FrmQxrBeyan::Acilis{});
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get())) << "the window never became shown";
        return w;
    }
    // Reads the packed text as it lies in the year database, without unpacking it, so two states
    // can be compared character for character.
    QString stored(const QString &key)
    {
        return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("BEYAN"), key, MdlQuxorGenel::PrmGivenDatabase,
                                       QString(), year)
            .toString();
    }
    // Grid rows count from 1, so 0 can stand for "no such line". The row is looked up by ID
    // because a line's place may differ after a reload.
    static int rowOf(clsGridEX *gx, int id)
    {
        GridControl *g = gx->gridObject();
        for (int r = 1; r <= g->rowCount(); ++r)
            if (g->value(r, g->columns().item(QStringLiteral("ID"))).toInt() == id)
                return r;
        return 0;
    }
};

TEST_F(Kdv1PagesTest, FrontAndBackPagesShowThePeriodsLinesWithTheirStyles)
{
    // Only period 2 gets the 77, and before the window opens, so the value seen at the end proves
    // that the page followed the period.
    EXPECT_TRUE(ServiceDb::exec(year, QStringLiteral("UPDATE Byn_Kdv SET Matrah = 77 WHERE Id = 1 AND [Dönem] = 2")));
    auto w = open();
    clsGridEX *on = w->wrapper(QStringLiteral("Grid_KdvOn"));
    clsGridEX *arka = w->wrapper(QStringLiteral("Grid_KdvArka"));
    ASSERT_TRUE(on && arka);
    // The expected count comes from the same database the page is filled from, so the test holds
    // when lines are added to the front page.
    const qint64 front = ServiceDb::value(year, QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv WHERE [Dönem] = 1 AND Level LIKE "
                                                               "'%Sayfa01%'"))
                             .toLongLong();
    EXPECT_EQ(on->gridObject()->rowCount(), front);
    EXPECT_GT(arka->gridObject()->rowCount(), 20);
    // Totals and results carry their style; a detail line none.
    EXPECT_EQ(w->Grid_Kdv_RowFormat(on, rowOf(on, 28), true), "Toplam");
    EXPECT_EQ(w->Grid_Kdv_RowFormat(on, rowOf(on, 39), true), "Sonuc");
    EXPECT_EQ(w->Grid_Kdv_RowFormat(on, rowOf(on, 1), true), "");
    // Another period's lines after the period list moves.
    w->periodGrid()->setRow(2);
    w->GridDonem_Kdv_RowChange();
    GridControl *g = on->gridObject();
    EXPECT_EQ(g->value(rowOf(on, 1), g->columns().item(QStringLiteral("Matrah"))).toDouble(), 77);
}

TEST_F(Kdv1PagesTest, UnchangedPackedPageIsNeverWrittenAndAnotherVersionShowsEmpty)
{
    const QString key1 = BeyanKdv1::sayfa109Anahtari(2024, 1), key2 = BeyanKdv1::sayfa109Anahtari(2024, 2);
    const QString csv = QStringLiteral("fld_int_odemeTuræ;fld_str_vergilendirmeDonemiæ;fld_dat_odemeMahsupDilekceTarihiæ;"
                                       "fld_str_belgeNoæ;fld_dbl_tutaræ\r\n1;2024/01;15.02.2024;Kira;1250.50");
    // A text as another program version wrote it: an attribute more.
    QString packed = BeyanKdv1::pf_str_veriPaketle(csv, key1, BeyanKdv1::kSayfa109Surum);
    // The extra attribute leaves the version readable but makes the text differ from what the
    // packer writes. Even a rewrite with the same data would then show in the comparison below.
    // The replacement finds its place only while the version prints as 1.
    packed.replace(QStringLiteral("version=\"1\""), QStringLiteral("version=\"1\" x=\"1\""));
    // Written straight as a parameter, since sayfaYaz takes the bare lines and would not keep the
    // altered wrapping.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("BEYAN"), key1, MdlQuxorGenel::PrmGivenDatabase, packed, year);
    ASSERT_TRUE(BeyanKdv1::sayfaYaz(year, key2, csv, BeyanKdv1::kSayfa109Surum + 1));
    {
        // Going from period 1 to 2, back to 1 and then closing passes the points where a changed
        // page could be written, and nothing has been edited.
        auto w = open();
        clsGridEX *gx = w->wrapper(QStringLiteral("grid_kdv109"));
        ASSERT_EQ(gx->ubItemCount(), 1);
        EXPECT_EQ(gx->ubValues(QStringLiteral("fld_dbl_tutaræ"), 1).toString(), "1250.50");
        w->periodGrid()->setRow(2);
        w->GridDonem_Kdv_RowChange();
        EXPECT_EQ(gx->ubItemCount(), 0);  // stored with another layout
        w->periodGrid()->setRow(1);
        w->GridDonem_Kdv_RowChange();
        w->close();
    }
    EXPECT_EQ(stored(key1), packed);
    // A changed page is written under its own period's key when the period changes.
    {
        auto w = open();
        clsGridEX *gx = w->wrapper(QStringLiteral("grid_kdv109"));
        gx->setUbValues(QStringLiteral("fld_dbl_tutaræ"), 1, QStringLiteral("99"));
        // This flag marks the page as changed. The first window never set it and left the stored
        // text alone.
        gx->setUbDataChanged(true);
        // The list already stands on period 3 when the handler runs, while the grid still holds
        // period 1's lines. The write must therefore use the period the page was loaded for, not
        // the current row.
        w->periodGrid()->setRow(3);
        w->GridDonem_Kdv_RowChange();
        w->close();
    }
    EXPECT_NE(stored(key1), packed);
    // Document number and amount are neighbouring fields, so "Kira;99" shows that 1250.50 was
    // replaced in the right line.
    EXPECT_TRUE(BeyanKdv1::sayfaOku(year, key1, BeyanKdv1::kSayfa109Surum).contains(QStringLiteral("Kira;99")));
    // A write under the newly chosen period would have left text here.
    EXPECT_EQ(stored(BeyanKdv1::sayfa109Anahtari(2024, 3)), QString());
}

// The 109 and "Özel Matrah" pages keep their captions once a stored page is loaded.
TEST_F(Kdv1PagesTest, LoadedPagesShowCaptionsNotFieldNames)
{
    ASSERT_TRUE(BeyanKdv1::sayfaYaz(year, BeyanKdv1::sayfa109Anahtari(2024, 1),
                                    QStringLiteral("fld_int_odemeTuræ;fld_str_vergilendirmeDonemiæ;fld_dbl_tutaræ\r\n1;2024/01;1250.50"),
                                    BeyanKdv1::kSayfa109Surum));
    ASSERT_TRUE(BeyanKdv1::sayfaYaz(year, BeyanKdv1::ozelMatrahAnahtari(2024, 1),
                                    QString::fromUtf8("fld_str_islemTuruæ;fld_dbl_matrahæ;fld_dbl_vergiæ\r\nALTIN;900;162"),
                                    BeyanKdv1::kOzelMatrahSurum));
    auto w = open();
    for (const char *grid : {"grid_kdv109", "grid_kdvOzelMatrah"}) {
        clsGridEX *gx = w->wrapper(QString::fromUtf8(grid));
        ASSERT_TRUE(gx) << grid;
        ASSERT_EQ(gx->ubItemCount(), 1) << grid;
        const GridColumns &cols = gx->gridObject()->columns();
        // Columns count from 1. Hidden ones are passed over, as their captions are never seen.
        for (int i = 1; i <= cols.count(); ++i)
            if (cols.item(i)->visible())
                EXPECT_FALSE(cols.item(i)->caption().startsWith(QStringLiteral("fld_")))
                    << grid << ": " << cols.item(i)->caption().toStdString();
    }
    // An empty caption would also pass the prefix check above, so two captions are compared with
    // their full text.
    const GridColumns &cols109 = w->wrapper(QStringLiteral("grid_kdv109"))->gridObject()->columns();
    EXPECT_EQ(cols109.item(QString::fromUtf8("fld_dbl_tutaræ"))->caption(), QStringLiteral("Tutar"));
    EXPECT_EQ(cols109.item(QString::fromUtf8("fld_str_vergilendirmeDonemiæ"))->caption(), QStringLiteral("Vergi Dönemi"));
    GridControl *g = w->wrapper(QStringLiteral("grid_kdv109"))->gridObject();
    g->resize(1100, 240);
    // Saving a picture does not create its folder.
    QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
    EXPECT_TRUE(g->grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/beyan_kdv1_109.png")));
    w->close();
}

TEST_F(Kdv1PagesTest, WithholdingRowIsRecomputedFromKindBaseAndRate)
{
    // The row has a base and a rate but no kind yet, and goes in before the window opens so that
    // the page loads it.
    EXPECT_TRUE(ServiceDb::exec(year, QStringLiteral("INSERT INTO Byn_Kdv1_KsmTvk ( [Dönem], [Ünvanı], Tutar, [Kdv Oranı] ) VALUES ( 1, 'A', "
                                         "1000, 20 )")));
    auto w = open();
    clsGridEX *gx = w->wrapper(QStringLiteral("Grid_KdvTvk"));
    ASSERT_EQ(gx->gridObject()->rowCount(), 1);
    // The calls below name a column but no row, so the current row must be set first.
    gx->setRow(1);
    GridControl *g = gx->gridObject();
    // The update handler tells columns apart by index, not by name.
    const auto col = [g](const char *k) { return g->columns().item(QString::fromUtf8(k))->index(); };
    // Kind 4 is 604 with five tenths withheld.
    gx->setValueC(QString::fromUtf8("Cinsi (İşlem Türü)"), 4);
    // The tax is 1000 * 20 / 100 = 200, and five tenths of it, 100, is withheld.
    w->Grid_Kdv_AfterColUpdate(gx, col("Cinsi (İşlem Türü)"));
    EXPECT_EQ(gx->valueC(QStringLiteral("Tvk Kesir")).toString(), "5/10");
    EXPECT_EQ(gx->valueC(QStringLiteral("Kdv")).toDouble(), 200);
    EXPECT_EQ(gx->valueC(QStringLiteral("Tvk Tutar")).toDouble(), 100);
    // An emptied base counts as zero, so the earlier 200 must not stay behind.
    gx->setValueC(QStringLiteral("Tutar"), QVariant());
    w->Grid_Kdv_AfterColUpdate(gx, col("Tutar"));
    EXPECT_EQ(gx->valueC(QStringLiteral("Kdv")).toDouble(), 0);
    // Other columns change nothing.
    gx->setValueC(QStringLiteral("Tutar"), 500);
    // With a base of 500 and the rate of 20 a recalculation would give 100. The 0 that remains
    // shows the handler ignored this column.
    w->Grid_Kdv_AfterColUpdate(gx, col("Sıra No"));
    EXPECT_EQ(gx->valueC(QStringLiteral("Kdv")).toDouble(), 0);
}

TEST_F(Kdv1PagesTest, MinusIsRefusedOnlyInTheTaxPeriodOf109)
{
    auto w = open();
    clsGridEX *gx = w->wrapper(QStringLiteral("grid_kdv109"));
    GridControl *g = gx->gridObject();
    // Each pair is a column and the key code expected after the handler. 45 is the minus sign, and
    // 0 means the key was swallowed.
    for (const auto &[col, kept] : {std::pair{"fld_str_vergilendirmeDonemiæ", 0}, std::pair{"fld_str_belgeNoæ", 45}}) {
        gx->setCol(g->columns().item(QString::fromUtf8(col))->index());
        // The handler changes the code in place, so each pass starts with a fresh one.
        int code = 45;
        w->cGridKdv109_keyPress(code);
        EXPECT_EQ(code, kept) << col;
    }
}

TEST_F(Kdv1PagesTest, WorkDatabaseLivesWithTheFormAndTheExportDatabaseGoes)
{
    ASSERT_TRUE(BeyanKdv1::sayfaYaz(year, BeyanKdv1::ozelMatrahAnahtari(2024, 1),
                                    QString::fromUtf8("fld_str_islemTuruæ;fld_dbl_matrahæ;fld_dbl_vergiæ\r\nALTIN;900;162"),
                                    BeyanKdv1::kOzelMatrahSurum));
    // Declared outside the block because the path is needed once the window is gone.
    QString work;
    {
        auto w = open();
        ASSERT_TRUE(w->kdvTmp());
        work = w->kdvTmpYol();
        EXPECT_TRUE(qx::DbConnection::exists(work, mdlDBVersion::engine()));
        ASSERT_EQ(w->wrapper(QStringLiteral("grid_kdvOzelMatrah"))->ubItemCount(), 1);
        const QString q = w->prKdv1tempCreate_str();
        ASSERT_FALSE(q.isEmpty());
        // The path is taken before the delete, since the form is not asked for it afterwards.
        const QString path = w->kdvIhracYol();
        {
            // The test reads through its own connection and closes it before the delete, as an
            // open connection can keep a database from being removed.
            qx::DbConnectionPtr tmp = qx::DbConnection::open(path, mdlDBVersion::engine());
            ASSERT_TRUE(tmp);
            // The 900 stored as packed text has become a table row. No 109 page was stored for the
            // period, so that table stays empty.
            EXPECT_EQ(ServiceDb::value(tmp, QString::fromUtf8("SELECT fld_dbl_matrahæ FROM tbl_ozelMatrahæ")).toDouble(), 900);
            EXPECT_EQ(ServiceDb::value(tmp, QString::fromUtf8("SELECT COUNT(*) FROM tbl_kdv109æ")).toInt(), 0);
            tmp->close();
        }
        w->prKdv1tempDelete();
        EXPECT_FALSE(qx::DbConnection::exists(path, mdlDBVersion::engine()));
        w->close();
    }
    // Checked after the window is both closed and destroyed.
    EXPECT_FALSE(qx::DbConnection::exists(work, mdlDBVersion::engine()));
}

TEST_F(Kdv1PagesTest, ExportHandsThePeriodAndItsPagesToTheTemplateAndDropsTheirDatabase)
{
    ASSERT_TRUE(BeyanKdv1::sayfaYaz(year, BeyanKdv1::ozelMatrahAnahtari(2024, 1),
                                    QString::fromUtf8("fld_str_islemTuruæ;fld_dbl_matrahæ;fld_dbl_vergiæ\r\nALTIN;900;162"),
                                    BeyanKdv1::kOzelMatrahSurum));
    const QString header = QString::fromUtf8("clmn_str_tagPathæ;clmn_str_fieldæ;clmn_var_valueæ;clmn_str_typeæ;clmn_int_requiredæ");
    // Removing the key first leaves the template below as the only one under it.
    EXPECT_TRUE(ServiceDb::exec(common, QString::fromUtf8("DELETE FROM tbl_wq_parametersæ WHERE fld_00_keyæ = 'byn_kdv1_exportXml'")));
    // The first action sums the special-base table of the export database, reached through
    // {tempDb_str}. The second is a list of lines in the header's order: path, field, value, type
    // and required, with the path left empty.
    EXPECT_TRUE(ServiceDb::exec(common,
                    QString::fromUtf8("INSERT INTO tbl_wq_parametersæ ( fld_00_sectionæ, fld_00_keyæ, fld_00_valueæ ) VALUES ( "
                                      "'beyanname', 'byn_kdv1_exportXml', ? )"),
                    {QString::fromUtf8("<s tag='beyanname'><action name='om' type='sql' tagPath='ozel'><sql>SELECT 'matrah' AS "
                                       "clmn_str_fieldæ, SUM( fld_dbl_matrahæ ) AS clmn_var_valueæ, 'dbl' AS clmn_str_typeæ FROM "
                                       "{tempDb_str}.tbl_ozelMatrahæ</sql></action><action name='p' type='csv' tagPath='donem'>"
                                       "<csv>") +
                     header + QStringLiteral("\n;ay;{month1_str};str;0\n;no;{period_int};int;0\n;yok;{beyanimYok_int};int;1</csv>"
                                             "</action></s>")}));
    auto w = open();
    const QString out = w->prExportKdv1_str(0);
    // The type decides the form of a value: 900 as "dbl" is written 900.00, while the period as
    // "int" stays 1.
    for (const char *part : {"<matrah>900.00</matrah>", "<ay>OCAK</ay>", "<no>1</no>", "<yok>0</yok>"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(part))) << part << "\n" << out.toStdString();
    EXPECT_TRUE(w->kdvIhracYol().isEmpty());
    // Table 2 and the withholding page must agree: 1000.00 against 999.99 gives no document.
    EXPECT_TRUE(ServiceDb::exec(year, QStringLiteral("UPDATE Byn_Kdv SET Matrah = 1000 WHERE Id = 11 AND [Dönem] = 1")));
    EXPECT_TRUE(ServiceDb::exec(year, QStringLiteral("INSERT INTO Byn_Kdv1_KsmTvk ( [Dönem], Tutar ) VALUES ( 1, 999.99 )")));
    // Must exist before the export is called, so that the message is recorded here.
    MdlWQForm::ScriptedMsgBox box;
    EXPECT_EQ(w->prExportKdv1_str(0), QString());
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.calls().first().content.startsWith(QStringLiteral("Kısmi tevkifat alanları")));
    // The refused export leaves no database behind either.
    EXPECT_TRUE(w->kdvIhracYol().isEmpty());
}

}  // namespace
