// The payroll register window over March 2024 of the first employer: the
// register of the month, the extra-payment captions, the design page's
// items stored by "Uygula", the special and common designs, the layout
// against the design rows, the employee register, and the print to PDF
// with its page texts.
#include "PrsFixture.h"

#include "prs/FrmPrsBordro.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/clsPrsBordro.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "reports/MdlGridToFrp.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

// Each test seeds rows with staff(), builds the window with open() and reads the grid back by
// column key through column() and col(). Tests that skip open() have no window, so grid() may be
// used only after it.
class PrsRegisterWindow : public PrsFixture
{
protected:
    void TearDown() override
    {
        // The order matters: FormClosed() needs the live window, and the window is constructed on
        // the fixture's w_, so it has to be gone before the base TearDown().
        if (bw_)
            bw_->FormClosed(0);
        bw_.reset();
        // The opener is shared by the whole program, and the employee test's lambda captures a
        // local list by reference. Left in place, it would be called in a later test with a
        // dangling reference.
        MdlPersonel::puOpeners().prsSelect = nullptr;
        PrsFixture::TearDown();
    }
    void run(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        // A failing statement ends only this helper, since ASSERT returns from run() alone;
        // staff() and the test go on with the failure recorded.
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, params, &e)) << e.toStdString();
    }
    // Two employees of department 1 with March timesheets, one with April's too.
    void staff()
    {
        run(QStringLiteral("UPDATE PRS_Firma SET [Adres] = 'Liman Cad. 7', [Vergi Daire] = 'ANTALYA KURUMLAR'"));
        for (const char *code : {"A1", "A2"}) {
            // A1 becomes Kaya and A2 Demir, so surname order is the reverse of code order and the
            // sorting can be told from insertion order.
            run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi] ) VALUES ( ?, 'Ayşe', ?, ? )"),
                {QString::fromLatin1(code), code[1] == '1' ? QStringLiteral("Kaya") : QStringLiteral("Demir"),
                 qx::dayNumber(QDate(2020, 1, 1))});
            run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu, [Departman] ) VALUES ( ?, 1 )"), {QString::fromLatin1(code)});
        }
        // Rows 1 and 2 belong to month 3. Row 3 gives A1 a month 1 gross of 29000, which the March
        // register must leave out and the January register must show alone.
        const struct {
            int id;
            const char *code;
            int month;
            double gross;
        } rows[] = {{1, "A1", 3, 30000}, {2, "A2", 3, 25000}, {3, "A1", 1, 29000}};
        // Every row carries both extra payments, 500 and 100, whether or not their definitions are
        // in use. The net is 70 percent of the gross, so 30000 gives 21000.
        for (const auto &r : rows)
            run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Brüt Kazanç], "
                               "[Net Ücret], EkOdeme_01, EkOdeme_03 ) VALUES ( ?, ?, ?, 1, ?, ?, 500, 100 )"),
                {r.id, QString::fromLatin1(r.code), r.month, r.gross, r.gross * 0.7});
        // Only definition 1 is named and switched on. EkOdeme_03 keeps its 100 in the rows but
        // stays undefined, which is what the caption test compares.
        run(QStringLiteral("UPDATE PRS_EkOdeme SET [Uygula] = True, [Adı] = 'Yol Yardımı' WHERE RowId = 1"));
    }
    void open(int type, int month = 3)
    {
        openMain(linked(), month);
        // A fatal failure inside openMain() returns only from openMain(), so it has to be looked
        // for here before w_ is used.
        if (HasFatalFailure())
            return;
        bw_ = std::make_unique<FrmPrsBordro>(w_.get());
        // The type must be set before load(): type 1 is the employer register, while type 2 makes
        // load() ask for employees and fail when the pick is cancelled.
        bw_->pupBordroType = type;
        ASSERT_TRUE(bw_->load());
        bw_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bw_.get()));
    }
    GridControl *grid() const { return bw_->grid(); }
    // Collects the displayed text from top to bottom, formatted as the user sees it. Positions
    // count from 1, and rows without a source row, such as group headers, are skipped. A missing
    // column gives a marker text, so it cannot pass for an empty register.
    QStringList column(const char *key) const
    {
        QStringList out;
        const GridColumn *c = grid()->columns().item(QString::fromUtf8(key));
        if (!c)
            return {QStringLiteral("<no column>")};
        for (int pos = 1; pos <= grid()->rowCount(); ++pos)
            if (grid()->sourceRowAt(pos) >= 0)
                out << grid()->displayText(pos, c);
        return out;
    }
    // Gives null for an unknown key, which the layout test relies on to prove that a column is
    // gone.
    GridColumn *col(const char *key) const { return grid()->columns().item(QString::fromUtf8(key)); }
    // The caller picks the connection, and with it whose setting is read: 1 for the employer's own
    // design, 3 for the common one. A missing row reads as an empty string.
    QString stored(const qx::DbConnectionPtr &cn, const char *key)
    {
        return ServiceDb::value(cn, QStringLiteral("SELECT [Value] FROM PRM_Values WHERE Section = 'Personel' AND [Key] = ?"),
                                {QString::fromUtf8(key)}, 0)
            .toString();
    }
    void press(const char *key) { bw_->chrome()->form()->MenuEmulateClick(QString::fromUtf8(key)); }

    std::unique_ptr<FrmPrsBordro> bw_;
};

TEST_F(PrsRegisterWindow, TheEmployerRegisterShowsTheMonthWithTheEmployersExtraPaymentCaptions)
{
    staff();
    open(1);
    saveScreenshot(bw_.get(), QStringLiteral("FrmPrsBordro.png"));
    EXPECT_EQ(bw_->windowTitle(), QStringLiteral("Ücret Bordrosu ( İşveren Bazlı )"));
    // A1 also has a timesheet in month 1, so a single month here shows that the period filter
    // works.
    EXPECT_EQ(bw_->months(), QList<int>{3});
    EXPECT_EQ(column("Clmn_0030"), QStringList({"Demir", "Kaya"})) << "ordered by department and surname";
    // The amounts follow the surname order, so Demir's 25000 comes before Kaya's 30000 although it
    // was inserted second.
    EXPECT_EQ(column("Clmn_0300"), QStringList({"25.000,00", "30.000,00"}));
    EXPECT_TRUE(bw_->action(QStringLiteral("Ortak_Tasarım"))->isChecked());
    EXPECT_FALSE(bw_->action(QStringLiteral("menuIsciSelect"))->isVisible());
    EXPECT_EQ(grid()->frozenColumns(), 2);
    struct Case {
        const char *key, *caption;
        bool visible;
    };
    // A defined payment shows its own name and is visible. An undefined one gets "Tanımsız_" with
    // its number and is hidden, even EkOdeme_03, whose rows hold 100.
    const Case cases[] = {{"EkOdeme_01", "Yol Yardımı (Ek Ödeme)", true},
                          {"EkOdeme_03", "Tanımsız_03 (Ek Ödeme)", false},
                          {"EkKesinti_02", "Tanımsız_02 (Ek Kesinti)", false}};
    for (const Case &c : cases) {
        ASSERT_TRUE(col(c.key)) << c.key;
        EXPECT_EQ(col(c.key)->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(col(c.key)->visible(), c.visible) << c.key;
    }
    // The department groups the rows.
    ASSERT_EQ(grid()->groups().size(), 1);
    EXPECT_EQ(grid()->groups().front().colIndex, col("Clmn_0080")->index());
}

TEST_F(PrsRegisterWindow, AnItemTickedWithSpaceAndAppliedIsStoredForItsPosition)
{
    staff();
    open(1);
    bw_->tabs()->setCurrentIndex(1);
    QListWidget *left = bw_->hfList(0);
    ASSERT_TRUE(left);
    QApplication::processEvents();
    saveScreenshot(bw_.get(), QStringLiteral("FrmPrsBordro-tasarim.png"));
    // The defaults come ticked: the title, address and workplace number.
    int vno = -1;
    // The item is found by its stored key, not by its text or place. If it is missing, vno stays
    // -1 and the assertion stops the test before a null item is used.
    for (int r = 0; r < left->count(); ++r)
        if (left->item(r)->data(Qt::UserRole).toString() == QStringLiteral("vno"))
            vno = r;
    ASSERT_GE(vno, 0);
    EXPECT_EQ(left->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(left->item(vno)->checkState(), Qt::Unchecked);
    // Space acts on the list's current row, so focus and row are set first, and the tick then
    // passes through the real key handling.
    left->setFocus();
    left->setCurrentRow(vno);
    QTest::keyClick(left, Qt::Key_Space);
    EXPECT_EQ(left->item(vno)->checkState(), Qt::Checked);
    QTest::mouseClick(bw_->findChild<QPushButton *>(QStringLiteral("CmdApply")), Qt::LeftButton);
    // The value is the keys of the ticked items joined by "|": the three defaults followed by vno.
    EXPECT_EQ(stored(mdlQuxorDB::puCn_ado(3), "bordro_headerLeft_isvrn"), QStringLiteral("unvan|adres|sicil|vno"));
}

TEST_F(PrsRegisterWindow, SpecialDesignIsKeptByTheEmployerAndCommonDeletesItOnlyAfterYes)
{
    staff();
    open(1);
    const qx::DbConnectionPtr employer = mdlQuxorDB::puCn_ado(1);
    press("Özel_Tasarım");
    // A stored layout is markup, so a leading "<" is enough to tell that the employer now has a
    // design of its own.
    EXPECT_TRUE(stored(employer, "bordro_layout_isvrn").startsWith(u'<'));
    EXPECT_TRUE(bw_->action(QStringLiteral("Özel_Tasarım"))->isChecked());
    // 7 answers No and 6 answers Yes. No has to come first: Yes deletes the employer's design, and
    // the second round needs it still there for the question to be asked again.
    for (int answer : {7, 6}) {
        MdlWQForm::ScriptedMsgBox box;
        box.answer(answer);
        press("Ortak_Tasarım");
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().front().content, QStringLiteral("İşverene ait bordro tasarımı silinecek eminmisiniz?"));
        const bool yes = answer == 6;
        EXPECT_EQ(stored(employer, "bordro_layout_isvrn").isEmpty(), yes) << answer;
        EXPECT_EQ(bw_->action(QStringLiteral("Ortak_Tasarım"))->isChecked(), yes) << answer;
    }
    EXPECT_EQ(column("Clmn_0030"), QStringList({"Demir", "Kaya"})) << "the register stays after the switch";
}

TEST_F(PrsRegisterWindow, TheSavedLayoutGainsTheDesignsNewColumnsAndLosesItsOldOnes)
{
    staff();
    open(1);
    clsPrsBordro *r = bw_->register_();
    GridColumns &cols = grid()->columns();
    // The grid is made to differ from the design both ways, one column short and one too many, and
    // is saved like that. Reading it back has to repair both.
    cols.remove(col("Clmn_0020")->index());
    cols.add(QStringLiteral("EskiKolon"))->setCaption(QStringLiteral("Eski"));
    ASSERT_TRUE(r->puLayoutSave());
    r->puLayoutRead(false);
    EXPECT_TRUE(col("Clmn_0020")) << "a design column the layout lacked";
    EXPECT_FALSE(col("EskiKolon")) << "a layout column the design no longer names";
    // A stored value that is not markup: every column again from the design.
    bool ok = false;
    (void)r->data().prLYTvalue_var(2, mdlQuxorDB::puCn_ado(3), QStringLiteral("bozuk"), &ok);
    ASSERT_TRUE(ok);
    r->puLayoutRead(false);
    EXPECT_EQ(cols.count(), int(r->data().fields().size()));
}

TEST_F(PrsRegisterWindow, TheEmployeeRegisterInJanuaryHoldsOnlyJanuaryAndACancelledPickCloses)
{
    staff();
    QStringList asked;
    // Stands in for the pick dialog: it notes the status text it was given, fills in the chosen
    // codes and returns true for an accepted pick.
    MdlPersonel::puOpeners().prsSelect = [&](QWidget *, MdlPersonel::PrsSelection &s) {
        asked << s.statusText;
        s.codes = {QStringLiteral("A1")};
        return true;
    };
    open(2, 1);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Ücret Bordroları")});
    EXPECT_EQ(bw_->months(), QList<int>{1});
    EXPECT_EQ(bw_->windowTitle(), QStringLiteral("Ücret Bordroları ( Ayşe Kaya ) "));
    // Of A1's two timesheets only the 29000 of January appears, not the 30000 of March.
    EXPECT_EQ(column("Clmn_0300"), QStringList{"29.000,00"});
    EXPECT_TRUE(bw_->action(QStringLiteral("menuIsciSelect"))->isVisible());
    bw_->FormClosed(0);
    bw_.reset();
    MdlPersonel::puOpeners().prsSelect = [](QWidget *, MdlPersonel::PrsSelection &) { return false; };
    // A second window on the same main window, local to the test. It is never shown, because
    // load() already reports the cancelled pick.
    FrmPrsBordro w(w_.get());
    w.pupBordroType = 2;
    EXPECT_FALSE(w.load());
}

TEST_F(PrsRegisterWindow, ThePrintedRegisterCarriesTheHeaderItemsAndTheTotals)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    staff();
    open(1);
    clsPrsBordro *r = bw_->register_();
    // Fills the header texts that the print takes from the printer properties, so it must run
    // before the report is made. The height of 1080 twips is three quarters of an inch.
    r->puPreviewHFValueSet();
    EXPECT_EQ(r->headerTwips(), 3 * 360);
    // A few columns, so that the totals fit the page's width.
    for (int i = 1; i <= grid()->columns().count(); ++i) {
        GridColumn *c = grid()->columns().item(i);
        c->setVisible(c->key() == QStringLiteral("Clmn_0010") || c->key() == QStringLiteral("Clmn_0030")
                      || c->key() == QStringLiteral("Clmn_0300"));
    }
    const QString pdf = path(QStringLiteral("bordro.pdf"));
    // A result of 0 means that the PDF was written to the given path.
    EXPECT_EQ(MdlGridToFrp::puGridFastReport_lng(MdlGridToFrp::puGridPreviewSource(grid(), bw_->gridWrapper()), 3, {}, pdf), 0);
    // The texts live in the grid's printer properties and would otherwise stay there after this
    // print.
    r->puPreviewHFClear();
    EXPECT_TRUE(bw_->gridWrapper()->printerProperties()->headerTexts[0].isEmpty());
    QProcess p;
    // "-layout" keeps the text of a line together as on the page, and the last "-" sends it to
    // standard output instead of a file.
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The total is 25000 + 30000 = 55.000,00, and "Adet : 2" counts the two employees.
    for (const char *want : {"Liman Cad. 7", "ANTALYA KURUMLAR", "3 / 2024", "ÜCRET BORDROSU", "Adet : 2", "55.000,00", "Kaya"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

}  // namespace
