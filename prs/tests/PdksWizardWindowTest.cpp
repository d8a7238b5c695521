// The attendance definition wizard (FrmPrsForms type 0) over the first demo
// employer's 2024 file: the defaults without a definition and their saving,
// the file-type rule, the choose-once field, the finish rules of the chosen
// fields, the close question and the copy to another employer.
#include "PrsFixture.h"

#include "prs/FrmPrsForms.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "ui/forms/CtlWizard.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

class PdksWizardWindow : public PrsEmployerFixture
{
protected:
    // Reads the saved definition. The default DbRef means the current employer's year file; with
    // another DbRef the parameter is read from that database instead, which lets the copy test
    // look into the target employer.
    QString stored(const ServiceDb::DbRef &db = ServiceDb::DbRef())
    {
        bool ok = false;
        const QVariant v = MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("PDKS"), QStringLiteral("FIELDS"),
                                                   db.kind() == ServiceDb::DbRef::Current ? MdlQuxorGenel::PrmTaxpayerYear
                                                                                          : MdlQuxorGenel::PrmGivenDatabase,
                                                   QVariant(), db, &ok);
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns a string.
        EXPECT_TRUE(ok);
        return v.toString();
    }
    void store(const QString &value)
    {
        bool ok = false;
        (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PDKS"), QStringLiteral("FIELDS"),
                                      MdlQuxorGenel::PrmTaxpayerYear, value, ServiceDb::DbRef(), &ok);
        ASSERT_TRUE(ok);
    }
    std::unique_ptr<FrmPrsForms> open()
    {
        auto f = std::make_unique<FrmPrsForms>();
        // The form type is set before load(), so that load() already finds the wizard it has to
        // prepare.
        f->FormsType = 0;
        EXPECT_TRUE(f->load());
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }
    // The definition card is grid 11 with a single row, number 1. The keys hold Turkish letters,
    // hence fromUtf8 and not fromLatin1.
    static QString card(FrmPrsForms &f, const char *key) { return f.pdksGrid(11)->ubValues(QString::fromUtf8(key), 1).toString(); }
    // Lists the chosen fields of grid n as code and column number, rows parted by semicolons. Grid
    // 32, of the fixed-width page, has a length as a third cell: "000,1,5" there against "000,1"
    // in grid 22.
    static QString chosen(FrmPrsForms &f, int n)
    {
        clsGridEX *g = f.pdksGrid(n);
        QStringList out;
        for (int r = 1; r <= g->itemCount(); ++r) {
            QStringList cells{g->ubValues(QStringLiteral("Code"), r).toString(), g->ubValues(QStringLiteral("ColumnNumber"), r).toString()};
            if (n == 32)
                cells << g->ubValues(QStringLiteral("ColumnLenght"), r).toString();
            out << cells.join(u',');
        }
        return out.join(u';');
    }
    // Picks a source row by its code and presses the page's add button.
    static void add(FrmPrsForms &f, int page, const char *code)
    {
        // A page's source grid ends in 1 and its chosen grid in 2, so page 3 picks from grid 31
        // and the result is read from grid 32.
        clsGridEX *src = f.pdksGrid(page * 10 + 1);
        for (int r = 1; r <= src->itemCount(); ++r)
            if (src->ubValues(QStringLiteral("Code"), r).toString() == QString::fromLatin1(code))
                src->setRow(r);
        // A real click is sent, so the window's own add rules run, including the refusal of a
        // field that may be chosen once.
        QTest::mouseClick(f.pdksAdd(page), Qt::LeftButton);
    }
};

// The definition is a row of the employer-year file: each case on both engines.
class PdksWizardWindowDb : public quxor::testing::OnEngines<PdksWizardWindow>
{
};

TEST_P(PdksWizardWindowDb, WithoutADefinitionTheXmlDefaultsGoStraightToTheFinishAndAreSaved)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("P.D.K.S. Bağlantı Tanımları"));
    EXPECT_EQ(card(*f, "Eşleştirme Alanı"), QStringLiteral("Kodu"));
    EXPECT_EQ(card(*f, "DosyaTipi"), QStringLiteral("0"));
    EXPECT_EQ(card(*f, "VeriTuru"), QString());
    saveScreenshot(f.get(), QStringLiteral("FrmPrsForms-pdks.png"));
    f->pdksWizard()->Press_Next();
    // Tab 3 is the finish page. One step from the card lands on it, so tabs 1 and 2 are both
    // passed over.
    EXPECT_EQ(f->pdksTabs()->currentIndex(), 3) << "an XML definition has no field pages";
    EXPECT_TRUE(f->pdksWizard()->ButtonFinish_Enabled());
    f->pdksWizard()->Press_Finish();
    EXPECT_FALSE(f->isVisible());
    // The text holds the three card values checked above, "Kodu", "0" and an empty one, and after
    // the bar an empty field list.
    EXPECT_EQ(stored(), QStringLiteral("Kodu©0©|"));
}

TEST_P(PdksWizardWindowDb, ATextFileTakesTheFixedWidthPageWhoseRulesKeepTheFinish)
{
    auto f = open();
    f->pdksGrid(11)->setUbValues(QStringLiteral("DosyaTipi"), 1, 1);
    // Setting the value from code is followed by the signal a user's edit would send; the form
    // reacts to it by filling VeriTuru with 301.
    emit f->pdksGrid(11)->afterColUpdate(f->pdksGrid(11)->columnIndex(QStringLiteral("DosyaTipi")));
    EXPECT_EQ(card(*f, "VeriTuru"), QStringLiteral("301"));
    f->pdksWizard()->Press_Next();
    // Data type 301 leads to tab 2, the page with field lengths, whereas 203 in the closing test
    // leads to tab 1.
    EXPECT_EQ(f->pdksTabs()->currentIndex(), 2);
    add(*f, 3, "000");
    // The first field added is proposed at position 1 with length 5.
    EXPECT_EQ(chosen(*f, 32), QStringLiteral("000,1,5"));
    // A choose-once field picked again: said, nothing added.
    {
        qx::ScriptedMessages box;
        add(*f, 3, "000");
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.lastText(), QStringLiteral("İlgili alan bir kez seçilebilir!"));
    }
    EXPECT_EQ(chosen(*f, 32), QStringLiteral("000,1,5"));
    f->pdksWizard()->Press_Next();
    EXPECT_FALSE(f->pdksWizard()->ButtonFinish_Enabled()) << "the days field (001) is required";
    // Fields can be added only on their own page, so the test steps back from the finish page and
    // forward again; the rules are looked at anew after each return.
    f->pdksWizard()->Press_Previous();
    add(*f, 3, "001");
    // Field 001 was added second, so it is row 2 of the chosen grid.
    f->pdksGrid(32)->setUbValues(QStringLiteral("ColumnLenght"), 2, 0);
    emit f->pdksGrid(32)->afterColUpdate(2);
    f->pdksWizard()->Press_Next();
    EXPECT_FALSE(f->pdksWizard()->ButtonFinish_Enabled()) << "a field of length 0";
    f->pdksWizard()->Press_Previous();
    // Field 000 takes positions 1 to 5, so the days start at 6, and a length of 2 has room for a
    // number such as 20.
    f->pdksGrid(32)->setUbValues(QStringLiteral("ColumnNumber"), 2, 6);
    f->pdksGrid(32)->setUbValues(QStringLiteral("ColumnLenght"), 2, 2);
    emit f->pdksGrid(32)->afterColUpdate(2);
    f->pdksWizard()->Press_Next();
    ASSERT_TRUE(f->pdksWizard()->ButtonFinish_Enabled());
    f->pdksWizard()->Press_Finish();
    // Each chosen row is saved as code, position and length, in the order the fields were added:
    // 000 at 1 for 5, then 001 at 6 for 2.
    EXPECT_EQ(stored(), QStringLiteral("Kodu©1©301|000©1©5®001©6©2"));
}

TEST_P(PdksWizardWindowDb, ClosingAfterAnEditAsksAndNoKeepsItOpen)
{
    // The definition is stored before the form is opened, because the form takes its fields from
    // it while loading.
    store(QStringLiteral("Kodu©1©203|000©1®001©3"));
    auto f = open();
    EXPECT_EQ(chosen(*f, 22), QStringLiteral("000,1;001,3"));
    f->pdksWizard()->Press_Next();
    EXPECT_EQ(f->pdksTabs()->currentIndex(), 1);
    // Adding a field is enough to mark the definition as changed, and that flag is what brings up
    // the question on closing.
    add(*f, 2, "007");
    EXPECT_TRUE(f->pdksChanged());
    {
        qx::ScriptedMessages box;
        // The answer is queued before the key press, since the question is asked and answered
        // while the key is being handled.
        box.answer(qx::ResNo);
        QTest::keyClick(f.get(), Qt::Key_Escape);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.lastText(), QStringLiteral("Yapılan değişiklikler iptal edilecek.\r\nÇıkmak istediğinize emin misiniz?"));
    }
    EXPECT_TRUE(f->isVisible());
    {
        // A new script replaces the first, so the second Escape gets Yes and the form really
        // closes.
        qx::ScriptedMessages box;
        box.answer(qx::ResYes);
        QTest::keyClick(f.get(), Qt::Key_Escape);
    }
    EXPECT_FALSE(f->isVisible());
    // Edits stay in the form's grids until Finish, so closing with Yes leaves the stored text
    // without field 007.
    EXPECT_EQ(stored(), QStringLiteral("Kodu©1©203|000©1®001©3")) << "the edit is dropped";
}

TEST_P(PdksWizardWindowDb, TheSavedDefinitionIsCopiedOnlyToAnotherEmployer)
{
    store(QStringLiteral("Kodu©1©203|000©1®001©3"));
    auto f = open();
    const QString here = mdlQuxorDB::puMukDir_str(), file = mdlQuxorDB::puMukDos_str();
    // The same employer and year: nothing asked or written.
    {
        // The list handler is global to the process; the earlier one is kept and put back at the
        // end of each block.
        const auto before = quxor::setTaxpayerListHandler(quxor::choosesTaxpayer(here, file, 2024, linked()));
        qx::ScriptedMessages box;
        f->menuClick(QStringLiteral("PDKS_TnmKopyala"));
        EXPECT_EQ(box.count(), 0);
        (void)quxor::setTaxpayerListHandler(before);
    }
    const QString there = mukDir(other());
    {
        // The file name is the same for both employers because the year is the same; only the
        // folder tells the target from the source.
        const auto before = quxor::setTaxpayerListHandler(quxor::choosesTaxpayer(there, file, 2024, other()));
        qx::ScriptedMessages box;
        box.answer(qx::ResYes);
        f->menuClick(QStringLiteral("PDKS_TnmKopyala"));
        // Two messages are due: the question that names the target employer and year, then the
        // notice that the copy is done.
        ASSERT_EQ(box.count(), 2);
        EXPECT_EQ(box.shown().first().text, QStringLiteral("P.D.K.S. tanımı '") + other()
                                                 + QStringLiteral("' adlı işverenin '2024' yılına kopyalanacak. Emin misiniz?"));
        EXPECT_EQ(box.lastText(), QStringLiteral("Kopyalama işlemi tamamlandı."));
        (void)quxor::setTaxpayerListHandler(before);
    }
    EXPECT_EQ(stored(ServiceDb::DbRef(there + file)), QStringLiteral("Kodu©1©203|000©1®001©3"));
    // The source is read once more to show that copying leaves the employer's own definition as it
    // was.
    EXPECT_EQ(stored(), QStringLiteral("Kodu©1©203|000©1®001©3"));
}

// The layout follows the window: the step bar 45 twips under the tab control
// with its left edge and width, the card's fields as wide as the page, and
// never smaller than the chrome's minimum.
TEST_F(PdksWizardWindow, TheStepBarAndTheCardFollowTheWindowsSize)
{
    auto f = open();
    // One wide and one narrow size are tried on the same form, so the layout has to shrink as well
    // as grow.
    for (const QSize size : {QSize(1200, 500), QSize(700, 420)}) {
        f->resize(size);
        // Pending resize and layout events must be handled first, or the geometry read below could
        // still be that of the former size.
        QApplication::processEvents();
        QWidget *bar = f->pdksWizard();
        const QRect tabs = f->pdksTabs()->geometry(), step = bar->geometry();
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: with a bottom
        // of 99 and a step bar at 103, the gap is 3 pixels, which is 45 twips at 96 DPI.
        EXPECT_EQ(step.top() - tabs.bottom() - 1, GridControl::twipsToPx(45)) << size.width();
        EXPECT_EQ(step.left(), tabs.left());
        EXPECT_EQ(step.width(), tabs.width());
        const QRect value = GridCardView::fieldRect(f.get(), f->pdksGrid(11)->gridObject(), QStringLiteral("VeriTuru"));
        // Both edges are compared in the form's coordinates. With the card's right edge at 680,
        // the value must end beyond 660.
        const QWidget *card = f->pdksGrid(11)->gridObject()->cardView();
        // The value ends near the card view's right edge, not at the card's former cap.
        EXPECT_GT(value.right(), card->mapTo(f.get(), QPoint(card->width(), 0)).x() - 20) << size.width();
    }
    // The request is far below the minimum on both sides, so the size that results is the minimum
    // itself.
    f->resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(f->size(), QSize(GridControl::twipsToPx(4995), GridControl::twipsToPx(3000)));
}

// The TEST_P cases run only through this instantiation; the layout test is a TEST_F on the plain
// fixture and does not depend on it.
QUXOR_ENGINE_SUITE(PdksWizardWindowDb);

}  // namespace
