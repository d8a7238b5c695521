// The declaration workbench through real events: pages and panes per kind,
// the period list, arrow keys over the pages, the read and calculate buttons
// with a test kind's steps (on both engines), the firm check before the
// shortcut keys, the menu per kind, the kept settings, the taxpayer change,
// no-declaration and the stamp-duty box.
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "qxrforms/beyan/core/BeyanAyar.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"
#include "qxrforms/beyan/tests/BeyanWindowTestSupport.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/helpers/DialogSeams.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/dialogs/MdlWQInputBox.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/menus/cPopupMenu.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/DockingPane.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridDataLayer.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

using namespace BeyanDongu;

namespace {

// Opens the declaration window for the various kinds and works it with mouse clicks, key presses
// and menu actions. The fixture supplies firm values that pass the check and, where a test asks
// for them, small steps for VAT 1 that note their calls and write one row per period. A test
// changes what it needs, opens the window, acts, and then compares the window, the list of calls
// or the stored rows. Steps and firm values are global, so they have to be set before they are
// used and are removed after each test. The cycle tests at the end run the same fixture on more
// than one database engine.
class WorkbenchTest : public qxrformstest::LedgerRootTest
{
protected:
    // A failed or skipped base SetUp does not stop this method by itself, hence the check. The
    // first call of firm() also loads the remaining valid fields, with VAT by months.
    void SetUp() override
    {
        LedgerRootTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        firm(QStringLiteral("Kdv Dönem"), 0);
    }
    void TearDown() override
    {
        // Covers all the kinds opened here, 0 to 5, whichever of them a test registered. The steps
        // capture the fixture, so none may outlive it.
        for (int t = 0; t <= 5; ++t)
            kaydiSil(t);
        MdlQuxorGenel::setFirmValues(nullptr);
        LedgerRootTest::TearDown();
    }
    // Sets a loaded firm value (the firm check's fields pass unless changed).
    void firm(const QString &field, const QVariant &value)
    {
        // The valid set is built once; later calls change one field in it and hand the same object
        // over again, so earlier changes in the same test stay in force.
        if (!values_) {
            values_ = std::make_shared<MdlQuxorGenel::FirmValues>();
            const std::pair<const char *, const char *> ok[] = {
                {"Vergi Sicil No", "1234567890"}, {"SM TC Kimlik No", "12345678901"}, {"Vergi Daire Kodu", "34250"},
                {"Soyadı", "Ticaret A.Ş"},       {"Adı", "ABC"},                      {"Telefon Kod", "212"},
                {"Telefon No", "5551234"},        {"SM Soyadı", "Yılmaz"},             {"SM Adı", "Ali"},
                {"SM Telefon Kod", "216"},        {"SM Telefon No", "4440000"},        {"Stopaj Dönem", "0"}};
            for (const auto &[k, v] : ok)
                values_->Add(QString::fromUtf8(k), QString::fromUtf8(v));
        }
        values_->setValue(field, value);
        MdlQuxorGenel::setFirmValues(values_);
    }
    // Key presses and focus need an active window, so this waits for activation and not merely for
    // showing. The wait is checked with EXPECT because the method returns a value.
    std::unique_ptr<FrmQxrBeyan> open(int tip, FrmQxrBeyan::Acilis a = {})
    {
        auto w = std::make_unique<FrmQxrBeyan>(tip, a);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get())) << "the window never became active";
        return w;
    }
    static QStringList visiblePaneTitles(FrmQxrBeyan &w)
    {
        QStringList out;
        // Pane 0 is the period list and is left out. isHidden tells whether the pane itself was
        // hidden, which does not depend on its parent being shown.
        for (int i = 1; i <= 5; ++i)
            if (QDockWidget *p = w.pane(i); p && !p->isHidden())
                out << p->windowTitle();
        return out;
    }
    // Test steps of VAT 1 on the year file: each reader writes its period's row.
    void registerVat1(int failOn = 0)
    {
        TurAdimlari a;
        // The number is captured by value, since the step runs long after this method has
        // returned. The row is written before the failure is reported, so a test can see whether a
        // failed period's writing is undone. Period 2 writes 10 * 2 = 20.
        a.oku = [this, failOn](int p) {
            calls << QStringLiteral("oku%1").arg(p);
            EXPECT_TRUE(ServiceDb::exec(year, QStringLiteral("INSERT INTO Byn_Kdv (Id, [Dönem], Matrah) VALUES (9, ?, ?)"), {p, 10.0 * p}));
            return p == failOn ? Sonuc::basarisiz(QStringLiteral("Tanım yok.")) : Sonuc{};
        };
        a.hesapla = [this](int p) {
            calls << QStringLiteral("hesapla%1").arg(p);
            return Sonuc{};
        };
        // Both arguments are put into the text, so a test can tell from the result which period
        // and which target were asked for.
        a.metin = [this](int p, int hedef) { return QStringLiteral("<beyan donem='%1' hedef='%2'/>").arg(p).arg(hedef); };
        kaydet(0, a);
        // The stored clearing query is replaced by one that works on the test table. The old entry
        // goes first so that the key is not there twice, and the table is emptied so that stored()
        // shows the test's own rows.
        exec(common, QStringLiteral("DELETE FROM [tbl_wq_queriesæ] WHERE fld_00_keyæ = 'byn_kdv1_screenClear'"));
        exec(year, QStringLiteral("DELETE FROM Byn_Kdv"));
        exec(common, QStringLiteral("INSERT INTO [tbl_wq_queriesæ] (fld_00_refæ, fld_00_keyæ, fld_00_commandæ) VALUES (?, ?, ?)"),
             {9902, QStringLiteral("byn_kdv1_screenClear"), QStringLiteral("DELETE FROM Byn_Kdv WHERE [Dönem] = {period_int}")});
    }
    // Gives the table as text, for example "1=10 2=20", with period and base in period order. An
    // empty table gives an empty string.
    QString stored()
    {
        const ServiceDb::Rows r = ServiceDb::query(year, QStringLiteral("SELECT [Dönem], Matrah FROM Byn_Kdv ORDER BY [Dönem], Id"));
        QStringList out;
        for (const QVariantList &row : r.rows)
            out << row.value(0).toString() + QLatin1Char('=') + QString::number(row.value(1).toDouble());
        return out.join(QLatin1Char(' '));
    }
    static void popupChoose(FrmQxrBeyan &w, int button, int item) { beyantest::popupChoose(w, button, item); }
    // Takes the row counted from 1, as the grid does, and turns it into the view's index from 0. A
    // real click is used so that the window reacts as it does to a user's choice of period.
    static void rowClick(FrmQxrBeyan &w, int row)
    {
        GridControl *g = w.periodGrid();
        QTableView *v = g->tableView();
        const QRect r = v->visualRect(v->model()->index(row - 1, 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Null until the first call of firm(); afterwards shared with the global firm values.
    std::shared_ptr<MdlQuxorGenel::FirmValues> values_;
    // The steps in the order they ran, as in "oku1" or "hesapla1"; tests clear it between two
    // actions.
    QStringList calls;
};

TEST_F(WorkbenchTest, EveryKindOpensWithItsPagesPeriodsAndCaption)
{
    // One expected opening: the kind and taxpayer type going in, then the caption, page count,
    // pane titles joined by a bar, number of periods and name of the period grid.
    struct C {
        int tip;
        int vergiTur;
        const char *caption;
        int pages;
        const char *titles;
        int periods;
        const char *grid;
    };
    // The page count and the number of titles can differ: kind 2 has a single page made of two
    // panes. The taxpayer type changes the caption of kinds 2 and 3, and for kind 3 also the
    // pages, from 2 to 4.
    const C cases[] = {
        {0, 0, "Kdv1 Beyannamesi", 5,
         "Matrah|İhraç / İstisnalar - Diğer İadeler|Kısmi Tevkifat İşlemlerine ait Bildirim|109 Sorumlu Sıfatıyla Ödenen Kdv|Özel Matrah",
         12, "GridEX1"},
        {1, 0, "Muhtasar ve Prim Hizmet Beyannamesi", 3, "Vergiye Tabi İşlemler|Ödemeler|SGK Bildirimleri", 12,
         "gridPeriodMuhSgk"},
        {2, 0, "Geçici Vergi Beyannamesi (Gelir)", 1, "Matrah Bildirimi|Kazanç Dağılımı", 4, "GridEX1"},
        {2, 1, "Geçici Vergi Beyannamesi (Kurum)", 1, "Matrah Bildirimi|Kazanç Dağılımı", 4, "GridEX1"},
        {3, 0, "Gelir Vergisi Beyannamesi", 2, "Sayfa [1]|Sayfa [2]", 1, "GridEX1"},
        {3, 1, "Kurumlar Vergisi Beyannamesi", 4, "Sayfa [1]|Sayfa [2]|Sayfa [3]|Sayfa [4]", 1, "GridEX1"},
        {4, 0, "Kdv2 Beyannamesi", 2, "Vergi Bildirimi|Kesinti Yapılan Satıcılar", 12, "GridEX1"},
        {5, 0, "Kdv4 Beyannamesi", 1, "Hasılat/Yapılandırma", 12, "GridEX1"},
    };
    for (const C &c : cases) {
        // Set before the window is built, because the caption and the pages are compared as they
        // stand after opening.
        firm(QStringLiteral("Vergi Türü"), c.vergiTur);
        auto w = open(c.tip);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->chrome()->form()->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->sayfaSayisi(), c.pages) << c.tip;
        EXPECT_EQ(visiblePaneTitles(*w).join(QLatin1Char('|')), QString::fromUtf8(c.titles)) << c.tip;
        EXPECT_EQ(w->periodGrid()->objectName(), QString::fromUtf8(c.grid));
        EXPECT_EQ(w->periodWrapper()->ubItemCount(), c.periods) << c.tip;
        EXPECT_EQ(w->AktifSayfa(), 1);
        // The first row is chosen: its range is the period pane's caption.
        EXPECT_EQ(w->DonemNo(), 1);
        EXPECT_EQ(w->pane(0)->windowTitle(), w->DonemBilgi());
        EXPECT_EQ(w->action(QStringLiteral("XML"))->text(),
                  QStringLiteral("Xml dosyası hazırla - (") + w->DonemBilgi() + QStringLiteral(")"));
        // The window's menu shows it so from the first showing.
        const int xml = w->chrome()->itemOf(w->action(QStringLiteral("XML")));
        // Fatal, because the caption below is looked up with this number and means nothing without
        // a valid item.
        ASSERT_GT(xml, 0);
        EXPECT_EQ(w->chrome()->form()->menu()->caption(xml),
                  QStringLiteral("Xml dosyası hazırla - (") + w->DonemBilgi() + QStringLiteral(")"))
            << c.tip;
        if (c.tip == 0 && c.vergiTur == 0) {
            EXPECT_EQ(w->pane(1)->property("paneTag").toString(), QStringLiteral("kdv_on"));
            EXPECT_TRUE(w->wrapper(QStringLiteral("grid_kdvcmb")));
            EXPECT_EQ(w->wrapper(QStringLiteral("grid_kdv109"))->Tag(), QStringLiteral("2"));
            qxrformstest::shot(w.get(), QStringLiteral("FrmQxrBeyan-kdv1"));
        }
        if (c.tip == 1)
            qxrformstest::shot(w.get(), QStringLiteral("FrmQxrBeyan-muhsgk"));
        // The closing work is called by hand; the window object itself goes at the end of the
        // pass.
        w->FormClosed(0);
    }
}

// Closing the window while a page has the focus: the focus leaving its
// widgets during their destruction no longer reaches the window's pages.
TEST_F(WorkbenchTest, TheWindowGoesWhileAPageHasTheFocus)
{
    for (int tip : {0, 4}) {
        auto w = open(tip);
        QWidget *focus = nullptr;
        // No break: the last visible widget that accepts the focus is taken. Any of them would do,
        // as long as it sits inside the page.
        for (QWidget *c : w->pane(1)->findChildren<QWidget *>())
            if (c->isVisible() && c->focusPolicy() != Qt::NoFocus)
                focus = c;
        ASSERT_TRUE(focus) << tip;
        focus->setFocus();
        QApplication::processEvents();
        // Destroys the window while the focus is still inside it, without FormClosed before.
        // Coming through this line is the whole test, so nothing is compared afterwards.
        w.reset();
        SUCCEED();
    }
}

TEST_F(WorkbenchTest, PeriodAccessorsFollowTheChosenRow)
{
    // With VAT by quarters there are four rows, and row 3 runs from July to September.
    firm(QStringLiteral("Kdv Dönem"), 1);
    auto w = open(0);
    ASSERT_EQ(w->periodWrapper()->ubItemCount(), 4);
    rowClick(*w, 3);
    EXPECT_EQ(w->DonemNo(), 3);
    EXPECT_EQ(w->DonemIlkTarih(), QDate(2024, 7, 1));
    // For VAT the index makes no difference: 7 still gives the end of the chosen period, unlike
    // the withholding kind below.
    EXPECT_EQ(w->DonemSonTarih(7), QDate(2024, 9, 30));
    EXPECT_EQ(w->DonemBilgi(), QStringLiteral("01.07.2024 - 30.09.2024"));
    EXPECT_EQ(w->pane(0)->windowTitle(), QStringLiteral("01.07.2024 - 30.09.2024"));
    qint32 a = 0, b = 0;
    w->prDonemAralik(a, b);
    // The range comes back as day numbers counted from 30 December 1899, so 1 July 2024 is 45474
    // and 30 September 2024 is 45565.
    EXPECT_EQ(QDate(1899, 12, 30).addDays(a), QDate(2024, 7, 1));
    EXPECT_EQ(QDate(1899, 12, 30).addDays(b), QDate(2024, 9, 30));
    w->FormClosed(0);

    // MUHSGK: index 0 the month, 1 the declared span, others nothing.
    firm(QStringLiteral("Stopaj Dönem"), 4);
    auto m = open(1);
    // Row 6 is June, the end of a quarter: the month itself starts on 1 June, but the declared
    // span starts on 1 April, and the caption shows the span.
    rowClick(*m, 6);
    EXPECT_EQ(m->DonemIlkTarih(0), QDate(2024, 6, 1));
    EXPECT_EQ(m->DonemIlkTarih(1), QDate(2024, 4, 1));
    EXPECT_FALSE(m->DonemIlkTarih(2).isValid());
    EXPECT_EQ(m->DonemBilgi(), QStringLiteral("01.04.2024-30.06.2024"));
    m->FormClosed(0);
}

TEST_F(WorkbenchTest, ArrowKeysInThePeriodListWrapOverPagesAndSkipADisabledPane)
{
    auto w = open(1);
    QWidget *grid = w->periodGrid()->tableView();
    grid->setFocus();
    QStringList seen;
    // Starts from page 1 of three: right gives 2, 3 and round to 1, then left goes round the other
    // way to 3.
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
        QTest::keyClick(grid, k);
        seen << QString::number(w->AktifSayfa());
    }
    EXPECT_EQ(seen.join(QLatin1Char(',')), QStringLiteral("2,3,1,3"));
    EXPECT_EQ(w->periodWrapper()->row(), 1);  // the row stays
    EXPECT_TRUE(grid->hasFocus());
    // The SGK page disabled (the MUHSGK period rule): the keys step over it.
    w->prSayfaEnabled(true, false);
    EXPECT_FALSE(w->pane(3)->isEnabled());
    seen.clear();
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
        QTest::keyClick(grid, k);
        seen << QString::number(w->AktifSayfa());
    }
    EXPECT_EQ(seen.join(QLatin1Char(',')), QStringLiteral("1,2,1"));
    w->FormClosed(0);

    // Annual income tax cycles over its two pages only.
    auto y = open(3);
    y->periodGrid()->tableView()->setFocus();
    // Left from page 1 has to land on 2, the last page of this kind, and not on a higher number.
    QTest::keyClick(y->periodGrid()->tableView(), Qt::Key_Left);
    EXPECT_EQ(y->AktifSayfa(), 2);
    QTest::keyClick(y->periodGrid()->tableView(), Qt::Key_Right);
    EXPECT_EQ(y->AktifSayfa(), 1);
    y->FormClosed(0);
}

TEST_F(WorkbenchTest, SgkPageFollowsTheYearAndTheChosenMonth)
{
    // 2024: enabled whatever the month or province.
    firm(QStringLiteral("Vergi Daire Kodu"), QStringLiteral("999999"));
    auto w = open(1);
    EXPECT_TRUE(w->pane(3)->isEnabled());
    // February is not the end of a quarter, so this shows that the month does not matter either.
    rowClick(*w, 2);
    EXPECT_TRUE(w->pane(3)->isEnabled());
    w->FormClosed(0);
}

TEST_F(WorkbenchTest, KindsWithoutTheirStepsSayItOnReadAndCalculate)
{
    // No steps are registered for kind 5 here, and that is what leads to the messages.
    auto w = open(5);
    MdlWQForm::ScriptedMsgBox box;
    popupChoose(*w, 0, 0);
    // Item 1 asks for all periods, yet a single message is expected and not one for each of the
    // twelve.
    popupChoose(*w, 1, 1);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("'Kdv4 Beyannamesi okuma işlemi' bu sürümde bulunmuyor."));
    EXPECT_EQ(box.calls().at(1).content, QStringLiteral("'Kdv4 Beyannamesi hesaplama işlemi' bu sürümde bulunmuyor."));
    w->FormClosed(0);
}

TEST_F(WorkbenchTest, ThePopupNamesThePeriodAndTheAnnualKindActsAtOnce)
{
    registerVat1();
    auto w = open(0);
    rowClick(*w, 2);
    // The captions checked below depend on the chosen row, so February is clicked before the popup
    // is opened.
    QTest::mouseClick(w->kmtPopUp(0), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->popup()));
    EXPECT_EQ(w->action(QStringLiteral("PopUp1"))->text(), QStringLiteral("Okunacak Dönem : Şubat"));
    EXPECT_EQ(w->action(QStringLiteral("PopUp2"))->text(), QStringLiteral("Okunacak Dönem : Tümü"));
    // Escape leaves the popup without choosing, so no step of VAT 1 runs and the list of calls is
    // still empty for the second half.
    QTest::keyClick(w->popup(), Qt::Key_Escape);
    w->FormClosed(0);

    TurAdimlari a;
    a.oku = [this](int p) {
        calls << QStringLiteral("yillik%1").arg(p);
        return Sonuc{};
    };
    kaydet(3, a);
    auto y = open(3);
    // The annual kind has a single period, so there is nothing to choose: the click runs the
    // reading of period 1 without showing the popup.
    QTest::mouseClick(y->kmtPopUp(0), Qt::LeftButton);
    EXPECT_FALSE(y->popup()->isVisible());
    EXPECT_EQ(calls, QStringList{QStringLiteral("yillik1")});
    y->FormClosed(0);
}

TEST_F(WorkbenchTest, ShortcutKeysRunOnlyAfterTheFirmCheck)
{
    registerVat1();
    // Two digits where the check wants three; the other fields keep their valid values, so this is
    // the one complaint.
    firm(QStringLiteral("Telefon Kod"), QStringLiteral("21"));
    auto w = open(0);
    // Collects what would go to the clipboard. It stays in place for both blocks, so the single
    // entry expected later also shows that the refused key added nothing.
    qx::ScriptedDialogs desk;
    {
        MdlWQForm::ScriptedMsgBox box;
        QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_1, Qt::ShiftModifier | Qt::ControlModifier);
        ASSERT_EQ(box.count(), 1);
        EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral("bilgisi 3 haneli olmalıdır.")))
            << box.calls().first().content.toStdString();
        EXPECT_TRUE(desk.clipboard.isEmpty());
    }
    firm(QStringLiteral("Telefon Kod"), QStringLiteral("212"));
    {
        MdlWQForm::ScriptedMsgBox box;
        // Key 3 produces the text for target 1, and the first row is the chosen period, hence
        // donem='1' and hedef='1'.
        QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
        ASSERT_EQ(box.count(), 1);
        EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral("E-beyan Portalı")))
            << box.calls().first().content.toStdString();
        EXPECT_EQ(desk.clipboard, QStringList{QStringLiteral("<beyan donem='1' hedef='1'/>")});
        // Not a key of VAT 1: nothing happens.
        QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_2, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(box.count(), 1);
    }
    w->FormClosed(0);
}

TEST_F(WorkbenchTest, MenuItemsShowPerKind)
{
    struct C { int tip; const char *shown; const char *hidden; };
    // The keys are separated by commas. Only the differences worth telling apart are listed, so an
    // action not named here is not checked for that kind.
    const C cases[] = {
        {0, "menu_pos,menu_beyanyokBuChecked,menu_duzeltmeChecked,Yazıcı,Beyan_Tanımlamaları,Mükellef Seçimi",
         "Beyanname_Damga_Vergisi,XML_Gönderen,Kayıt_Detayları,MDL_Muhasebe,Geçmiş_Yıl_Zararları"},
        {1, "Beyanname_Damga_Vergisi,Kayıt_Detayları,menu_beyanyokSonrakiChecked", "menu_pos,menu_beyanyokBuChecked"},
        {3, "XML_Gönderen,Beyanname_Damga_Vergisi", "Yazıcı,Önİzle,bilancoEk,menu_duzeltmeChecked"},
    };
    for (const C &c : cases) {
        auto w = open(c.tip);
        for (const QString &k : QString::fromUtf8(c.shown).split(QLatin1Char(',')))
            EXPECT_TRUE(w->action(k)->isVisible()) << c.tip << " " << k.toStdString();
        for (const QString &k : QString::fromUtf8(c.hidden).split(QLatin1Char(',')))
            EXPECT_FALSE(w->action(k)->isVisible()) << c.tip << " " << k.toStdString();
        EXPECT_EQ(w->action(QStringLiteral("ModulYonlendir1"))->text(), QStringLiteral("Hesap Planı"));
        w->FormClosed(0);
    }
    // The same window opened for the other kind of ledger: the taxpayer choice and the definitions
    // disappear, and the second module link leads to the income records.
    FrmQxrBeyan::Acilis isl;
    isl.defter = BeyanTur::Isletme;
    auto w = open(2, isl);
    EXPECT_TRUE(w->action(QStringLiteral("Geçmiş_Yıl_Zararları"))->isVisible());
    EXPECT_FALSE(w->action(QStringLiteral("Mükellef Seçimi"))->isVisible());
    EXPECT_FALSE(w->action(QStringLiteral("Beyan_Tanımlamaları"))->isVisible());
    EXPECT_EQ(w->action(QStringLiteral("ModulYonlendir2"))->text(), QStringLiteral("Gelir Kayıtları"));
    w->FormClosed(0);
}

// "Pos Bilgisi" runs the portal's POS task, as the ledgers' POS command does.
TEST_F(WorkbenchTest, PosInformationRunsThePortalsPosTask)
{
    auto w = open(0);
    // This command reports through the general message seam and not through the window's own
    // message box, so a different catcher is used than in the other tests.
    qx::ScriptedMessages box;
    w->action(QStringLiteral("menu_pos"))->trigger();
    ASSERT_EQ(box.shown().size(), 1);
    // The text names the portal's program, which shows that the command got as far as starting the
    // task.
    EXPECT_TRUE(box.shown().first().text.contains(QStringLiteral("quxSelenium"))) << box.shown().first().text.toStdString();
    EXPECT_FALSE(box.shown().first().text.contains(QStringLiteral("bu sürümde bulunmuyor")));
    w->FormClosed(0);
}

TEST_F(WorkbenchTest, TheCorporateDeclarationOpensThePartnersAndBeneficiariesLists)
{
    // The taxpayer type has to be corporate before opening; the two list commands are looked for
    // on that form of the annual declaration.
    firm(QString::fromUtf8("Vergi Türü"), 1);
    auto w = open(3);
    const struct {
        const char *key, *caption;
    } cases[] = {{"ortakBilgi", "Ortak Bilgileri"}, {"menu_faydalaniciProcess", "Faydalanıcı Bilgileri"}};
    for (const auto &c : cases) {
        QAction *a = w->action(QString::fromUtf8(c.key));
        ASSERT_TRUE(a && a->isVisible()) << c.key;
        // Stays empty when no list opens, so the comparison below fails in that case too.
        QString shown;
        QTimer poll;
        // The action does not return while its modal list is open. The timer keeps firing inside
        // the list's own event loop, where it notes the caption and closes the list.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *list = qobject_cast<FrmQxrFaaliyet *>(QApplication::activeModalWidget())) {
                shown = list->chrome()->caption();
                list->reject();
            }
        });
        // Started before the action, since nothing after trigger() runs until the list has closed.
        poll.start(20);
        a->trigger();
        poll.stop();
        EXPECT_EQ(shown, QString::fromUtf8(c.caption)) << c.key;
    }
    w->FormClosed(0);
}

TEST_F(WorkbenchTest, SettingsAreKeptFromOneOpeningToTheNext)
{
    // VAT 4 starts cleared and, closed so, leaves VAT 1's check alone.
    auto w = open(5);
    EXPECT_FALSE(w->action(QStringLiteral("Otomasyon_Entegrasyonu"))->isChecked());
    w->FormClosed(0);
    // The new window is built before the assignment destroys the old one, so the settings must
    // have been written by FormClosed and not by the destructor.
    w = open(0);
    EXPECT_TRUE(w->action(QStringLiteral("Otomasyon_Entegrasyonu"))->isChecked());
    // The tick was on, so triggering the action clears it, and the next opening has to show it
    // cleared.
    w->action(QStringLiteral("Otomasyon_Entegrasyonu"))->trigger();
    w->FormClosed(0);
    w = open(0);
    EXPECT_FALSE(w->action(QStringLiteral("Otomasyon_Entegrasyonu"))->isChecked());
    w->FormClosed(0);
    // The provisional kind: "bilancoEk" per user, "XML_Gönderen" per taxpayer year.
    w = open(2);
    EXPECT_FALSE(w->action(QStringLiteral("bilancoEk"))->isChecked());
    w->action(QStringLiteral("bilancoEk"))->trigger();
    w->action(QStringLiteral("XML_Gönderen"))->trigger();
    w->FormClosed(0);
    // Read straight from the stored parameters at the taxpayer-year level, which the tick in a
    // reopened window could not prove.
    EXPECT_EQ(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("BEYAN"), QStringLiteral("XML_Gönderen"),
                                      MdlQuxorGenel::PrmTaxpayerYear)
                  .toInt(),
              1);
    w = open(2);
    EXPECT_TRUE(w->action(QStringLiteral("bilancoEk"))->isChecked());
    EXPECT_TRUE(w->action(QStringLiteral("XML_Gönderen"))->isChecked());
    w->FormClosed(0);
}

TEST_F(WorkbenchTest, TaxpayerChangeRebuildsThePeriodsOnlyWhenTheirSettingOrYearChanged)
{
    registerVat1();  // the changed setting reads the new periods
    int switches = 0;
    int setting = 0;
    FrmQxrBeyan::Acilis a;
    // Stands in for the taxpayer choice and returns true, as if one had been made. The locals are
    // captured by reference, so a later change of setting takes effect at the next key press.
    a.mukSecim = [&](QWidget *) {
        ++switches;
        firm(QStringLiteral("Kdv Dönem"), setting);
        return true;
    };
    auto w = open(0, a);
    rowClick(*w, 5);
    // Same setting and year: the list and the chosen row stay.
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(w->periodWrapper()->ubItemCount(), 12);
    EXPECT_EQ(w->DonemNo(), 5);
    // Quarterly now: four rows.
    setting = 1;
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(w->periodWrapper()->ubItemCount(), 4);
    // Row 5 does not exist in a list of four, so the window has to settle on a valid period; which
    // one is left open.
    EXPECT_GE(w->DonemNo(), 1);
    w->FormClosed(0);
}

TEST_F(WorkbenchTest, NoDeclarationAsksBeforeClearingAndRebuildsOnlyThatPeriod)
{
    registerVat1();
    // One row each for periods 1 and 2. Period 2's value of 7 is the witness that work on period 1
    // leaves the rest alone.
    exec(year, QStringLiteral("INSERT INTO Byn_Kdv (Id, [Dönem], Matrah) VALUES (1, 1, 5), (1, 2, 7)"));
    auto w = open(0);
    QAction *yok = w->action(QStringLiteral("menu_beyanyokBuChecked"));
    {
        MdlWQForm::ScriptedMsgBox box;
        // The answer 7 is No and 6 is Yes, as the two outcomes below show.
        box.answer(7);
        yok->trigger();
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content, QStringLiteral("İlgili döneme ait beyanname verileri silinecek. Emin misiniz?"));
        // Triggering has already toggled the tick, so a refusal has to put it back.
        EXPECT_FALSE(yok->isChecked());
        EXPECT_EQ(stored(), QStringLiteral("1=5 2=7"));
        box.answer(6);
        yok->trigger();
        EXPECT_TRUE(yok->isChecked());
        EXPECT_EQ(stored(), QStringLiteral("2=7"));
    }
    {
        // Clearing the tick asks to build the period, and builds only it.
        MdlWQForm::ScriptedMsgBox box;
        box.answer(6);
        yok->trigger();
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content, QStringLiteral("İlgili döneme ait beyanname verileri oluşturulsun mu?"));
        // Rebuilding runs the reading and the calculation for period 1 and for no other; the
        // reader writes 10 * 1 in place of the deleted 5.
        EXPECT_EQ(calls, QStringList({"oku1", "hesapla1"}));
        EXPECT_EQ(stored(), QStringLiteral("1=10 2=7"));
    }
    {
        // An empty period: ticking asks nothing and clears nothing.
        MdlWQForm::ScriptedMsgBox box;
        // Period 4 has no rows, so there is nothing to lose and nothing to ask about.
        rowClick(*w, 4);
        yok->trigger();
        EXPECT_EQ(box.count(), 0);
        EXPECT_TRUE(yok->isChecked());
        // A period with values unticks it when chosen.
        rowClick(*w, 2);
        EXPECT_FALSE(yok->isChecked());
    }
    w->FormClosed(0);
}

TEST_F(WorkbenchTest, StampDutyBoxShowsTheKindsAmountsAndCancelWritesNothing)
{
    auto w = open(3);
    DialogScript script;
    // Stays at -1 if the dialog never opens, which differs from 0, a dialog without the expected
    // columns.
    int fields = -1;
    // The handler is queued before the action, because the dialog is modal and has to be answered
    // from within its own run.
    script.then([&](QDialog *d) {
        fields = 0;
        for (int i = 1; i <= MdlWQInputBox::grid()->columns()->count(); ++i)
            fields += MdlWQInputBox::grid()->columnKey(i).startsWith(QStringLiteral("BEYANNAME/")) ? 1 : 0;
        // Leaves the dialog as Cancel does; the amounts asked for afterwards have to be the ones
        // that were there before.
        d->reject();
    });
    w->action(QStringLiteral("Beyanname_Damga_Vergisi"))->trigger();
    EXPECT_EQ(script.count(), 1);
    EXPECT_EQ(fields, 6);
    EXPECT_DOUBLE_EQ(BeyanAyar::damgaTutari(QStringLiteral("BEYANNAME/KURUM"), QDate(2025, 1, 1)).tutar, 898.20);
    // A kind without an amount for that date is reported as not found, through ok, instead of as a
    // zero amount.
    EXPECT_FALSE(BeyanAyar::damgaTutari(QStringLiteral("BEYANNAME/KURUM-GELIR/EK-BILANCO"), QDate(2025, 1, 1)).ok);
    w->FormClosed(0);
}

TEST_F(WorkbenchTest, CopiedPaymentRowsArePastedIntoTheChosenPeriodAgainAndAgain)
{
    // The payments page bound to a table of its own, as the MUHSGK pages bind theirs.
    exec(year, QStringLiteral("CREATE TABLE OdemeDeneme (RowID INTEGER PRIMARY KEY, [Dönem] INTEGER, Kod TEXT(10), Tutar DOUBLE)"));
    exec(year, QStringLiteral("INSERT INTO OdemeDeneme (RowID, [Dönem], Kod, Tutar) VALUES (1, 1, 'A', 10), (2, 1, 'B', 20), "
                              "(3, 1, 'C', 30), (4, 1, 'D', 40)"));
    DbGridConnection link(year);  // outlives the window that reads through it
    auto w = open(1);
    clsGridEX *odeme = w->wrapper(QStringLiteral("grid_stparka"));
    // The columns are added by hand, since the grid is bound to a table made for this test. Kod
    // comes third, which is the column clicked later by index 2.
    for (const char *f : {"RowID", "Dönem", "Kod", "Tutar"}) {
        GridColumn *c = odeme->gridObject()->columns().add(QString::fromUtf8(f));
        c->setDataField(QString::fromUtf8(f));
        c->setCaption(QString::fromUtf8(f));
    }
    // Reads the period chosen at the time of the call, so it has to be called again after each
    // change of period or of the table from outside.
    auto bind = [&] {
        ASSERT_TRUE(odeme->rebindEX(&link, QStringLiteral("SELECT RowID, [Dönem], Kod, Tutar FROM OdemeDeneme WHERE [Dönem] = ")
                                               + QString::number(w->DonemNo())));
    };
    bind();
    w->setAktifSayfa(2);
    QTableView *v = odeme->gridObject()->tableView();
    // The row here counts from 0 in the view, unlike the grid's own rows.
    auto cell = [&](int row) { return v->visualRect(v->model()->index(row, 2)).center(); };
    auto *menu = w->findChild<QMenu *>(QStringLiteral("PopUpKopyala"));
    // The popup is offered only while editing is allowed.
    QTest::mouseClick(v->viewport(), Qt::RightButton, {}, cell(0));
    EXPECT_FALSE(menu->isVisible());
    w->action(QStringLiteral("Güncellemeye İzin Ver/Verme"))->trigger();
    // While editing, the line for a new row stands first; three rows chosen
    // with the mouse below it: the first, then Ctrl on two more.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell(1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(2));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(4));
    auto choose = [&](int item) {
        QTest::mouseClick(v->viewport(), Qt::RightButton, {}, cell(1));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // Nothing is highlighted when the menu opens, so item 0 takes one step down and item 1
        // takes two.
        for (int i = 0; i <= item; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    };
    choose(0);
    EXPECT_FALSE(w->action(QStringLiteral("PopUp_Yapıştır"))->isEnabled());
    EXPECT_TRUE(w->pasteEnabled());
    rowClick(*w, 2);
    bind();
    exec(year, QStringLiteral("INSERT INTO OdemeDeneme (RowID, [Dönem], Kod, Tutar) VALUES (9, 2, 'X', 1)"));
    bind();
    MdlWQForm::ScriptedMsgBox box;
    choose(1);
    // Pasting a second time without copying again: the copied rows have to survive the first
    // paste.
    choose(1);
    EXPECT_EQ(box.count(), 0) << (box.count() ? box.calls().first().content.toStdString() : std::string());
    const ServiceDb::Rows r =
        ServiceDb::query(year, QStringLiteral("SELECT Kod, Tutar, [Dönem] FROM OdemeDeneme ORDER BY [Dönem], Kod, RowID"));
    QStringList rows;
    for (const QVariantList &x : r.rows)
        rows << x.value(2).toString() + QLatin1Char(':') + x.value(0).toString() + QLatin1Char('=') + QString::number(x.value(1).toDouble());
    // Period 1 keeps its four rows, and period 2 gets A, B and D twice with the period number
    // changed to 2.
    EXPECT_EQ(rows.join(QLatin1Char(' ')),
              QStringLiteral("1:A=10 1:B=20 1:C=30 1:D=40 2:A=10 2:A=10 2:B=20 2:B=20 2:D=40 2:D=40 2:X=1"));
    // The row of its own plus two pastes of three: 1 + 2 * 3 = 7. The line for a new row is not
    // counted.
    EXPECT_EQ(odeme->rowCount(), 7);
    w->FormClosed(0);
}

// The cycle through the window, on both engines.
class WorkbenchCycleTest : public quxor::testing::OnEngines<WorkbenchTest>
{
};

TEST_P(WorkbenchCycleTest, ReadAllGoesInOrderAndReturnsToTheChosenRow)
{
    registerVat1();
    auto w = open(0);
    rowClick(*w, 4);
    // Item 1 reads all periods. Row 4 is chosen first, so that returning to it can be told from
    // simply ending on the first or the last row.
    popupChoose(*w, 0, 1);
    EXPECT_EQ(calls.size(), 12);
    EXPECT_EQ(calls.first(), QStringLiteral("oku1"));
    EXPECT_EQ(calls.last(), QStringLiteral("oku12"));
    EXPECT_EQ(w->DonemNo(), 4);
    EXPECT_EQ(w->periodWrapper()->row(), 4);
    calls.clear();
    popupChoose(*w, 1, 0);
    // Item 0 of the calculate button works on the chosen period alone, which also confirms that
    // the return to row 4 holds for later commands.
    EXPECT_EQ(calls, QStringList{QStringLiteral("hesapla4")});
    w->FormClosed(0);
}

// Period 3 has its old row cleared and a new one of 30 written before the step reports failure.
// Both have to be undone, so 33 is back, while periods 1 and 2 keep their new values and period 4
// is not reached.
TEST_P(WorkbenchCycleTest, AFailedPeriodKeepsItsRowsAndStopsTheReadAll)
{
    registerVat1(3);
    exec(year, QStringLiteral("INSERT INTO Byn_Kdv (Id, [Dönem], Matrah) VALUES (1, 3, 33), (1, 4, 44)"));
    auto w = open(0);
    // In place before the reading starts, because the failure message appears in the middle of it.
    MdlWQForm::ScriptedMsgBox box;
    popupChoose(*w, 0, 1);
    EXPECT_EQ(calls, QStringList({"oku1", "oku2", "oku3"}));
    EXPECT_EQ(stored(), QStringLiteral("1=10 2=20 3=33 4=44"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.calls().first().content.startsWith(QStringLiteral("\"Mart\" dönemi okunamadı")))
        << box.calls().first().content.toStdString();
    EXPECT_EQ(w->DonemNo(), 1);
    w->FormClosed(0);
}

// VAT switched from monthly to quarterly (and back) for the same year: every
// period of the new list is read again, so the first quarter never shows
// January's figures.
TEST_P(WorkbenchCycleTest, ASwitchOfTheVatPeriodReadsTheNewPeriodsAgain)
{
    registerVat1();
    int setting = 0;
    FrmQxrBeyan::Acilis a;
    a.mukSecim = [&](QWidget *) {
        firm(QStringLiteral("Kdv Dönem"), setting);
        return true;
    };
    auto w = open(0, a);
    popupChoose(*w, 0, 1);
    ASSERT_EQ(calls.size(), 12);
    calls.clear();
    // Active again once the read-all's progress window has gone, as the window manager makes it.
    w->activateWindow();
    // Key presses go to the active window, so it is made active again before Shift+F5 is sent.
    QApplication::setActiveWindow(w.get());
    setting = 1;
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(w->periodWrapper()->ubItemCount(), 4);
    // No button was pressed: the change of setting alone has to read the four quarters, in order,
    // and without calculating them.
    EXPECT_EQ(calls, (QStringList{"oku1", "oku2", "oku3", "oku4"}));
    // The same setting again: nothing is read.
    calls.clear();
    // Goes through the same taxpayer change as before, but with the setting unchanged, so the
    // rebuilding must not start.
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();
    // Back to monthly: the twelve months.
    setting = 0;
    QTest::keyClick(w->periodGrid()->tableView(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(calls.size(), 12);
    EXPECT_EQ(w->periodWrapper()->ubItemCount(), 12);
    w->FormClosed(0);
}

// Supplies the engines for the parameterised tests above; without such a line they would have no
// parameters to run with.
QUXOR_ENGINE_SUITE(WorkbenchCycleTest);

}  // namespace
