// The withholding and social-security declaration's pages: a month read and
// calculated through the buttons shows its front page by levels and its
// back page; the back page's type code sets the payment kind and the VAT
// withholding choice; the quarterly mode leaves the worker pane disabled.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/core/BeyanDonem.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"
#include "qxrforms/beyan/tests/BeyanWindowTestSupport.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/formats/XsdKontrol.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/TextCodec.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QDockWidget>

namespace {

// Drives the window of declaration kind 1 over a test ledger. A test puts documents or worker rows
// into the year file, chooses the period mode through the firm values, opens the window and works
// it with buttons, keys and direct calls. The fixture registers the real read and calculate steps
// for the kind, and these steps look the mode up when they run. The mode has to be set before the
// window is opened, because the period list and the enabled panes are checked right after opening.
QString mw(const char *s) { return QString::fromUtf8(s); }

class MuhsgkPagesTest : public qxrformstest::LedgerRootTest
{
protected:
    // A fatal failure or a skip inside the base SetUp returns from that method alone, so it is
    // asked for here before the firm values and the steps are set up.
    void SetUp() override
    {
        LedgerRootTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        mod(0);
        // The reading of the documents already in the file, and the calculation.
        BeyanDongu::kaydet(1, {[this](int donem) {
                                   // The setting is read when the step runs and not when it is
                                   // registered, so a test that calls mod() afterwards is
                                   // followed.
                                   const int ayar = BeyanDonem::donemAyari(1);
                                   // Periods count from 1 and the list from 0, so period 1 is
                                   // found at index 0.
                                   const BeyanDonem::Satir s = BeyanDonem::DonemDoldur(1, ayar, 2024)->at(donem - 1);
                                   const BeyanMuhsgk::Donem d{donem, s.ilk3, s.son3, BeyanMuhsgk::okumaVar(ayar, s.readType)};
                                   BeyanDongu::Sonuc r = BeyanMuhsgk::Stp_Tablo01_Kisim1_Oku(year, common, d);
                                   // The back page is read only after the front page succeeded;
                                   // otherwise the first failure is handed back unchanged.
                                   return r.ok ? BeyanMuhsgk::Stp_ArkaSayfa_Oku(year, d) : r;
                               },
                               [this](int donem) { return BeyanMuhsgk::StpCalc(year, donem, 665, nullptr); }, {}});
    }
    void TearDown() override
    {
        // The registered steps hold this fixture's pointer and its databases, so they are taken
        // out before the base class tears those down.
        BeyanDongu::kaydiSil(1);
        MdlQuxorGenel::setFirmValues(nullptr);
        LedgerRootTest::TearDown();
    }
    // Replaces the whole set of firm values with a new one holding this single field. The tests
    // pass 0 for months, 1 for quarters and 4 for the mode with twelve periods and panes that
    // change with the month.
    void mod(int ayar)
    {
        auto v = std::make_shared<MdlQuxorGenel::FirmValues>();
        v->Add(mw("Stopaj Dönem"), QString::number(ayar));
        MdlQuxorGenel::setFirmValues(v);
    }
    // The first name is the same in each document, so the surname is what tells payees apart. The
    // date is stored as a day number, not as text.
    void belge(const QDate &tarih, const char *kod, const char *soyadi, double tutar, double vergi)
    {
        exec(year,
             mw("INSERT INTO tbl_bynMuhtasarDataæ ( fld_00_tarihæ, fld_00_adiæ, fld_00_soyadiæ, fld_00_stopajKoduæ, fld_00_tutaræ, "
                "fld_00_stopajTutariæ, fld_00_odemeTuræ, fld_00_kdvTevkifatiæ, fld_00_ulkeKoduæ ) VALUES ( ?, 'ALİ', ?, ?, ?, ?, 0, "
                "0, 52 )"),
             {qx::dayNumber(tarih), mw(soyadi), mw(kod), tutar, vergi});
    }
    // The check is an EXPECT because a fatal assertion needs a void function, and this one returns
    // the window.
    std::unique_ptr<FrmQxrBeyan> open()
    {
        auto w = std::make_unique<FrmQxrBeyan>(1, FrmQxrBeyan::Acilis{});
        w->resize(1150, 720);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get())) << "the window never became shown";
        return w;
    }
    // Compares as text, so the integer 8 finds a cell whatever numeric type the database gave it.
    // Returns the first match, counted from 1, or 0 when there is none.
    static int satir(GridControl *g, const char *kolon, const QVariant &deger)
    {
        for (int r = 1; r <= g->rowCount(); ++r)
            if (g->value(r, g->columns().item(mw(kolon))).toString() == deger.toString())
                return r;
        return 0;
    }
};

TEST_F(MuhsgkPagesTest, AReadAndCalculatedMonthShowsItsPages)
{
    // Code 041 is entered before 021, yet the front page is expected to list 021 in row 8 and 041
    // in row 9, so the order comes from the reading and not from the insertion.
    belge(QDate(2024, 1, 10), "041", "YILMAZ", 25000, 5000);
    belge(QDate(2024, 1, 12), "021", "KAYA", 10000, 2000);
    auto w = open();
    ASSERT_EQ(w->DonemNo(), 1);
    // Button 0 reads and button 1 calculates; item 0 limits both to the chosen period. Reading
    // goes first because the calculation works on what was read.
    beyantest::popupChoose(*w, 0, 0);
    beyantest::popupChoose(*w, 1, 0);
    clsGridEX *on = w->wrapper(QStringLiteral("Grid_StpOn"));
    ASSERT_TRUE(on);
    GridControl *g = on->gridObject();
    ASSERT_EQ(g->rowCount(), 29);
    const GridColumn *kod = g->columns().item(QStringLiteral("Kod")), *vergi = g->columns().item(QStringLiteral("Vergi"));
    EXPECT_EQ(g->displayText(satir(g, "No", 8), kod), QStringLiteral("021"));
    EXPECT_EQ(g->displayText(satir(g, "No", 9), kod), QStringLiteral("041"));
    EXPECT_EQ(g->displayText(satir(g, "No", 10), kod), QString()) << "a free slot shows no code";
    // The withheld amounts of both documents add up here: 5000 + 2000 = 7000.
    EXPECT_EQ(g->value(satir(g, "No", 17), vergi).toDouble(), 7000);
    EXPECT_EQ(g->value(satir(g, "No", 204), g->columns().item(QStringLiteral("Matrah"))).toDouble(), 7000);
    // The format is asked for directly by grid row, and the answer is the name of a style; an
    // empty name leaves the row plain.
    EXPECT_EQ(w->Grid2_Stp_RowFormat(on, satir(g, "No", 17)), QStringLiteral("TPLM"));
    EXPECT_EQ(w->Grid2_Stp_RowFormat(on, satir(g, "No", 23)), QStringLiteral("TPLM"));
    EXPECT_EQ(w->Grid2_Stp_RowFormat(on, satir(g, "No", 201)), QStringLiteral("TBL2"));
    EXPECT_EQ(w->Grid2_Stp_RowFormat(on, satir(g, "No", 24)), QString());
    QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
    EXPECT_TRUE(w->grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/FrmQxrBeyan-muhsgk.png")));

    // The back page: one row per payee; code 21 asks a payment kind and
    // allows the VAT withholding, 41 clears it again.
    clsGridEX *arka = w->wrapper(QStringLiteral("Grid_StpArka"));
    ASSERT_TRUE(arka);
    GridControl *a = arka->gridObject();
    ASSERT_EQ(a->rowCount(), 2);
    w->setAktifSayfa(2);
    // The current row has to be set first, because the values below are read and written without
    // naming a row.
    a->setRow(satir(a, "Soyadı", "KAYA"));
    w->Grid3_Stp_ChangeList(mw("Tür Kodu"), 1, QStringLiteral("021"));
    EXPECT_EQ(arka->valueC(QStringLiteral("OdemeTur")).toInt(), 5);
    const GridColumn *odeme = a->columns().item(QStringLiteral("OdemeTur"));
    EXPECT_EQ(odeme->valueList().find(0), -1) << "no kind is not offered";
    EXPECT_EQ(a->columns().item(QStringLiteral("kdvTevkifati"))->editType(), GridCodes::EditDropDown);
    // Set to 1 beforehand, so that the 0 expected after code 041 can only come from the change of
    // code.
    arka->setValueC(QStringLiteral("kdvTevkifati"), 1);
    w->Grid3_Stp_ChangeList(mw("Tür Kodu"), 1, QStringLiteral("041"));
    EXPECT_EQ(arka->valueC(QStringLiteral("kdvTevkifati")).toInt(), 0);
    EXPECT_EQ(a->columns().item(QStringLiteral("kdvTevkifati"))->editType(), GridCodes::EditNone);
    EXPECT_GE(odeme->valueList().find(0), 0);
}

TEST_F(MuhsgkPagesTest, TheFileCarriesTheTypedWorkerCountsAndTheMonthsNotifications)
{
    // Leaves a single firm row, so the file's identity fields come from the row inserted next.
    exec(year, QStringLiteral("DELETE FROM MUH_Firma"));
    exec(year, mw("INSERT INTO MUH_Firma ( [Adı], [Soyadı], [Vergi Sicil No], [Vergi Daire Kodu] ) VALUES ( 'Ayşe', 'Yıldız', "
                  "'1234567890', '034203' )"));
    // The tax base is 85 percent of the wage and the tax 15 percent of that: 20002.50 gives
    // 17002.125 and 2550.31875, so both carry more decimals than the wage.
    const auto isci = [&](const char *ay, const char *tc, const char *soyadi, int gun, double ucret) {
        exec(year,
             mw("INSERT INTO tbl_bynMuhtasarIsciBildirimæ ( hizmetYil, hizmetAy, tcKimlikNo, adi, soyadi, meslekKod, Kanun, "
                "belgeTuru, primGun, hakEdilenUcret, primIkramiye, gvMatrah, gvKesinti ) VALUES ( 2024, ?, ?, 'ALİ', ?, "
                "'2411.01', '05510', '1', ?, ?, 0, ?, ? )"),
             {mw(ay), mw(tc), mw(soyadi), gun, ucret, ucret * 0.85, ucret * 0.85 * 0.15});
    };
    isci("01", "12345678901", "YILMAZ", 30, 20002.50);
    // A February worker with a surname used nowhere else in this test, so that finding it in
    // January's file would prove the month was ignored.
    isci("02", "10000000146", "KAYA", 28, 25000);
    belge(QDate(2024, 1, 10), "041", "YILMAZ", 25000, 5000);
    auto w = open();
    ASSERT_EQ(w->DonemNo(), 1);
    beyantest::popupChoose(*w, 0, 0);
    beyantest::popupChoose(*w, 1, 0);
    ASSERT_EQ(w->wrapper(QStringLiteral("Grid_StpIsci"))->rowCount(), 1);

    // The counts typed into the front page's person rows, as the office does.
    GridControl *on = w->wrapper(QStringLiteral("Grid_StpOn"))->gridObject();
    // The front page must be the active one before its cells can be clicked.
    w->setAktifSayfa(1);
    for (const auto &[no, sayi] : {std::pair{1, "3"}, std::pair{2, "2"}}) {
        QTableView *v = on->tableView();
        // The grid's row and column numbers are not those of the view, so both are mapped before
        // an index is made.
        const QModelIndex ix =
            on->model()->index(on->modelRowOf(satir(on, "No", no)), on->viewIndexOf(on->columns().item(QStringLiteral("Matrah"))));
        // Scrolled into view first; the click below needs the cell's rectangle to lie inside the
        // viewport.
        v->scrollTo(ix);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        // The click may have opened the editor already, so F2 is sent only while no edit is
        // running.
        if (on->editMode() == 0)
            QTest::keyClick(v, Qt::Key_F2);
        QLineEdit *le = nullptr;
        // Hidden editors can remain among the viewport's children, so the first visible one is
        // taken.
        for (QLineEdit *e : v->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible() && !le)
                le = e;
        ASSERT_TRUE(le) << "row " << no;
        // Selecting the old content makes the typed digits replace it; otherwise they would be
        // added to the number already there.
        le->selectAll();
        QTest::keyClicks(le, QString::fromLatin1(sayi));
        QTest::keyClick(le, Qt::Key_Return);
        // Lets the closed editor go before the next pass looks for a visible one.
        QApplication::processEvents();
    }
    // The last count is still in its cell: the file's text saves it first.
    const QString xml = w->beyanMetni(0);
    // Read after beyanMetni on purpose: asking for the text is what stores the pending count of
    // row 2.
    EXPECT_EQ(ServiceDb::value(year, mw("SELECT Matrah FROM Byn_Stp_On WHERE [Dönem] = 1 AND [No] = 2")).toInt(), 2);
    ASSERT_FALSE(xml.isEmpty());
    const QString sade = beyantest::xmlSade(xml);
    // Row 3 was not typed into and still has to appear, with a count of 0. The fragments are
    // compared after xmlSade, and the wage keeps its two decimals.
    for (const char *part : {"<calisanSayilari><satir><satirNo>1</satirNo><sayi>3</sayi></satir><satir><satirNo>2</satirNo>"
                             "<sayi>2</sayi></satir><satir><satirNo>3</satirNo><sayi>0</sayi></satir>",
                             "<isciBildirimleri><isci><hizmetYil>2024</hizmetYil><hizmetAy>01</hizmetAy><tcKimlikNo>12345678901"
                             "</tcKimlikNo><adi>ALİ</adi><soyadi>YILMAZ</soyadi><meslekKod>2411.01</meslekKod><kanun>05510</kanun>"
                             "<belgeTuru>1</belgeTuru><primGun>30</primGun><hakEdilenUcret>20002.50</hakEdilenUcret>"})
        EXPECT_TRUE(sade.contains(mw(part))) << part << "\n" << sade.toStdString();
    EXPECT_FALSE(sade.contains(QStringLiteral("KAYA"))) << "February's worker is not January's";
    // The encoded bytes are validated, not the string in memory, so the Turkish letters are
    // checked in the encoding they are written in.
    const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(xml, QStringLiteral("ISO-8859-9")),
                                                            beyantest::kaynak(QStringLiteral("/data/xsd/MUHSGK_1.xsd")));
    EXPECT_TRUE(v.ok) << v.satir << " " << v.neden.toStdString();

    // The quarterly mode keeps no notifications: its file carries none.
    mod(1);
    auto q = open();
    EXPECT_FALSE(beyantest::xmlSade(q->beyanMetni(0)).contains(QStringLiteral("isciBildirimleri")));
}

TEST_F(MuhsgkPagesTest, TheQuarterlyModeHasNoWorkerPane)
{
    mod(1);
    auto w = open();
    ASSERT_EQ(w->periodGrid()->rowCount(), 4);
    EXPECT_TRUE(w->pane(1)->isEnabled());
    EXPECT_TRUE(w->pane(2)->isEnabled());
    EXPECT_FALSE(w->pane(3)->isEnabled());
    EXPECT_EQ(w->wrapper(QStringLiteral("Grid_StpIsci"))->rowCount(), 0);
    QAction *duzeltme = w->action(QStringLiteral("menu_duzeltmeChecked"));
    duzeltme->setChecked(true);
    // Moving down a row is the period change that has to clear the tick set just above.
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_Down);
    ASSERT_EQ(w->DonemNo(), 2);
    EXPECT_FALSE(duzeltme->isChecked()) << "a period change clears the correction tick";
}

TEST_F(MuhsgkPagesTest, ModeFourShowsOnlyTheWorkersOutsideTheQuarterEnd)
{
    // January lies inside a quarter, so the front and back pages are disabled there. Two steps
    // down reach March, the end of the quarter, where the front page opens and January's worker is
    // no longer listed.
    mod(4);
    exec(year, mw("INSERT INTO tbl_bynMuhtasarIsciBildirimæ ( hizmetYil, hizmetAy, tcKimlikNo, adi, soyadi ) VALUES ( 2024, '01', "
                  "'12345678901', 'ALİ', 'YILMAZ' )"));
    auto w = open();
    ASSERT_EQ(w->periodGrid()->rowCount(), 12);
    EXPECT_FALSE(w->pane(1)->isEnabled());
    EXPECT_FALSE(w->pane(2)->isEnabled());
    EXPECT_EQ(w->wrapper(QStringLiteral("Grid_StpIsci"))->rowCount(), 1);
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_Down);
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_Down);
    ASSERT_EQ(w->DonemNo(), 3);
    EXPECT_TRUE(w->pane(1)->isEnabled());
    EXPECT_EQ(w->wrapper(QStringLiteral("Grid_StpIsci"))->rowCount(), 0);
}

TEST_F(MuhsgkPagesTest, TheResetKeyDeletesThePeriodsWorkersAfterYes)
{
    // Two workers in January and one in February: the period's deletion has to take the count from
    // 3 to 1, not to 0.
    for (const char *ay : {"01", "01", "02"})
        exec(year, mw("INSERT INTO tbl_bynMuhtasarIsciBildirimæ ( hizmetYil, hizmetAy, tcKimlikNo ) VALUES ( 2024, ?, '12345678901' )"),
             {mw(ay)});
    auto w = open();
    ASSERT_EQ(w->wrapper(QStringLiteral("Grid_StpIsci"))->rowCount(), 2);
    const auto sayi = [&] {
        return ServiceDb::value(year, mw("SELECT COUNT(*) FROM tbl_bynMuhtasarIsciBildirimæ")).toInt();
    };
    // No is answered first, while the rows are still there for the second pass to delete.
    for (const int cevap : {int(qx::ResNo), int(qx::ResYes)}) {
        // Created anew in each pass, so the count and the first message belong to this key press.
        qx::ScriptedMessages m;
        m.answer(cevap);
        QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
        ASSERT_GE(m.count(), 1);
        EXPECT_EQ(m.shown().first().title, mw("DİKKAT !..."));
        EXPECT_EQ(m.shown().first().buttons, int(qx::MsgYesNo));
        if (cevap == qx::ResNo) {
            EXPECT_EQ(sayi(), 3) << "No keeps them";
        } else {
            EXPECT_EQ(sayi(), 1) << "February's stays";
            EXPECT_EQ(m.lastText(), mw("Seçili döneme ait işçi bildirimleri silindi."));
            EXPECT_EQ(w->wrapper(QStringLiteral("Grid_StpIsci"))->rowCount(), 0);
        }
    }
}

TEST_F(MuhsgkPagesTest, TheWithholdingSlotsStyleIsAShadeLighterThanTheGrid)
{
    auto w = open();
    GridControl *g = w->wrapper(QStringLiteral("Grid_StpOn"))->gridObject();
    // Worked by channel: F0 + 20 is 260 and stops at FF, E0 + 20 gives F4, D0 + 20 gives E4. The
    // first channel is chosen to pass the limit.
    g->setColor(GridControl::BackColor, 0xF0E0D0);
    // The style is derived from the grid's colour at the time of this call, so the colour must be
    // set first.
    w->prGridRenkAyarla();
    EXPECT_EQ(g->formatStyles().item(QStringLiteral("TBL11"))->backColor, 0xFFF4E4) << "each channel plus 20, at most 255";
}

}  // namespace
