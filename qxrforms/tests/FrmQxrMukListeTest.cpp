/*
 * Drives the taxpayer list window and its new-taxpayer card against a real data root that is built
 * in a temporary directory for each test. The fixture writes the year files and list names, lets
 * the list be built from them, hides one taxpayer and hooks in a rights value the tests can
 * change. A test then refreshes the window, works it by mouse, keys or menu commands, and checks
 * both the grids and the files on disk. Since exec() and the card block, steps for them are queued
 * on timers before the call, and message boxes are answered from a script set up in advance.
 */
#include "qxrforms/FrmQxrMukListe.h"
#include "qxrforms/FrmQxrYeniMukellef.h"
#include "qxrforms/core/DeletedFiles.h"
#include "qxrforms/core/ModelFirms.h"
#include "qxrforms/core/TaxpayerMaintenance.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

#include "ui/grid/tests/GridTestSupport.h"  // PrintTo of QString

namespace {

// Saves a picture of the window for people to look at; no test compares it. The folder is made
// first, because save() does not create one.
void shot(QWidget *w, const QString &name)
{
    QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
    w->grab().save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

// Three general-ledger taxpayers: ABC (2023, 2024), ÖRNEK (2024) and XYZ
// (2024, hidden).
class MukListeTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Qt takes its data location on Linux from this variable, so whatever is stored there
        // stays in the directory of this test. It is set before any window is made.
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
        // The closing slash is needed because tests append names straight to root, as in root +
        // "_deleted/MUH".
        root = path(QStringLiteral("root")) + QLatin1Char('/');
        qxrtest::pointAtRoot(root, path(QStringLiteral("tmp")), qx::DbEngine::Sqlite);
        QString err;
        // The two ABC entries share one folder and give it two year files, so ABC is the taxpayer
        // with a choice of years.
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(
            root, {{3, "ABC", 2023}, {3, "ABC", 2024}, {3, "ÖRNEK", 2024}, {3, "XYZ", 2024}}, &err))
            << err.toStdString();
        mod = mdlQuxorDB::puModulDir_str(3);
        // The list names differ from the folder names, so a test can tell which of the two a grid
        // or a getter returns.
        MdlQuxorGenel::gMukellefXmlYaz(mod + QStringLiteral("ABC.muh"), 3, QStringLiteral("ABC Ltd"));
        MdlQuxorGenel::gMukellefXmlYaz(mod + QStringLiteral("ÖRNEK.muh"), 3, QStringLiteral("ÖRNEK Ticaret"));
        MdlQuxorGenel::gMukellefXmlYaz(mod + QStringLiteral("XYZ.muh"), 3, QStringLiteral("XYZ İnşaat"));
        // Runs after the folders and names are written. The sorting test keeps the same order when
        // it adds taxpayers of its own.
        MdlQuxorGenel::MKLProcess(3, 0, 0);
        // Hiding renames the folder: XYZ.muh becomes XYZ.mux, the name the hidden grid shows.
        ASSERT_TRUE(TaxpayerMaintenance::moveTaxpayer(3, QStringLiteral("XYZ.muh"), 1).ok());
        // The lambda reads the member at each call, so a test can change rights while a window is
        // open and refresh it to see the effect.
        FrmQxrMukListe::setRightsProvider([this](int) { return rights; });
        MdlCtlForm::bindThemeReceiver();
        // False is the good result here.
        EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    }
    void TearDown() override
    {
        // The provider holds a pointer to this fixture and would outlast it, so it has to be
        // dropped before the fixture goes.
        FrmQxrMukListe::setRightsProvider(nullptr);
        FrmQxrMukListe::setNewTaxpayerAsker(nullptr);
        mdlQuxorDB::shutdown();
    }
    // Runs `step` once the window's modal loop is up.
    static void whenShown(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }
    // Runs `step` on the first shown window of type T (polling the top-level windows).
    template <class T>
    static void whenVisible(std::function<void(T *)> step)
    {
        // The timer has no parent and deletes itself after the first hit. Polling is needed
        // because the window is created inside a call that blocks, so the test has no pointer to
        // it beforehand.
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                    // Stopped before the step runs: the step may process events, and another
                    // timeout would then start it a second time.
                    timer->stop();
                    timer->deleteLater();
                    step(t);
                    return;
                }
            }
        });
        timer->start();
    }
    QString currentName(FrmQxrMukListe &w) { return w.gridMuk()->valueC(QStringLiteral("Açıklama")).toString(); }
    void selectName(FrmQxrMukListe &w, const QString &name) { w.positionOnName(name); }

    QString root, mod;
    // 1 gives the right to change the list, 0 takes it away. Tests that don't touch it run with
    // the right.
    int rights = 1;
};

TEST_F(MukListeTest, ShowsLiveAndHiddenTaxpayersWithTheirYears)
{
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    // XYZ is missing here because it is hidden; it is looked for in the other grid below.
    EXPECT_EQ(w.taxpayerNames(), (QStringList{QStringLiteral("ABC Ltd"), QStringLiteral("ÖRNEK Ticaret")}));
    ASSERT_EQ(w.gridGizli()->rowCount(), 1);
    EXPECT_EQ(w.gridGizli()->valueRC(1, QStringLiteral("Kayıt Bölümü")).toString(), QStringLiteral("XYZ.mux"));
    selectName(w, QStringLiteral("ABC Ltd"));
    ASSERT_EQ(w.gridYil()->rowCount(), 2);
    EXPECT_EQ(w.gridYil()->valueRC(1, QStringLiteral("Yıl")).toString(), QStringLiteral("2023"));
    // The last year is current when nothing is remembered.
    EXPECT_EQ(w.gridYil()->row(), 2);
    EXPECT_EQ(w.yearIcon(1), 3);
    EXPECT_EQ(w.CtlLabel1()->text(), QStringLiteral(" Kayıt Sayısı : 2"));
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Mükellef Kayıt İşlemleri"));
    // A year of an older version shows the other icon.
    ASSERT_EQ(MdlQuxorGenel::MKLNodeUpdate(QStringLiteral("ABC.muh"), 2023, QStringLiteral("Surum"), QStringLiteral("00.01.0000")), 1);
    // The version was changed behind the window's back, so the list has to be read again before
    // the icon can differ.
    w.RefResh_MUK();
    selectName(w, QStringLiteral("ABC Ltd"));
    EXPECT_EQ(w.yearIcon(1), 1);
    EXPECT_EQ(w.yearIcon(2), 3);
    shot(&w, QStringLiteral("FrmQxrMukListe"));
}

// A header click sorts the taxpayers by that column in Turkish order, a second
// click the other way; the header's arrow shows the order the rows are in.
TEST_F(MukListeTest, HeaderClicksSortTheTaxpayersAndTheArrowFollows)
{
    // Two more taxpayers whose names sort apart only in Turkish: Ç after C, İ after I.
    QString err;
    // Builds into the same root a second time. The taxpayers from SetUp stay, which makes two
    // shown before and four added, six in all.
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root, {{3, "CAM", 2024}, {3, "CINAR", 2024}, {3, "IRMAK", 2024},
                                                              {3, "ILKE", 2024}},
                                                       &err))
        << err.toStdString();
    for (const auto &[folder, name] : {std::pair{"CAM", "Cam Evi"}, std::pair{"CINAR", "Çınar Gıda"},
                                       std::pair{"IRMAK", "Irmak Yapı"}, std::pair{"ILKE", "İlke Danışmanlık"}})
        MdlQuxorGenel::gMukellefXmlYaz(mod + QString::fromUtf8(folder) + QStringLiteral(".muh"), 3, QString::fromUtf8(name));
    MdlQuxorGenel::MKLProcess(3, 0, 0);
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.taxpayerNames().size(), 6) << w.taxpayerNames().join(u';').toStdString();
    GridControl &g = *w.gridMuk()->gridObject();
    QHeaderView *h = g.tableView()->horizontalHeader();
    // The header works with positions in the view, so the column key is turned into one. A
    // negative value would mean the column isn't shown.
    const int section = g.viewIndexOf(g.columns().item(QStringLiteral("Açıklama")));
    ASSERT_GE(section, 0);
    // Sorting by character code would put Ç, Ö and İ after all plain letters: ABC, Cam, Irmak,
    // Çınar, ÖRNEK, İlke. The Turkish order below differs from that, so the test can tell the two
    // apart.
    const QStringList up = {QStringLiteral("ABC Ltd"),    QStringLiteral("Cam Evi"),          QStringLiteral("Çınar Gıda"),
                            QStringLiteral("Irmak Yapı"), QStringLiteral("İlke Danışmanlık"), QStringLiteral("ÖRNEK Ticaret")};
    // A plain reversal is enough because no two names are equal, so there are no ties whose order
    // could vary.
    QStringList down = up;
    std::reverse(down.begin(), down.end());
    struct Case {
        Qt::SortOrder order;
        QStringList names;
    };
    // The third click shows that the order goes back to ascending and doesn't stop after two.
    for (const Case &c : {Case{Qt::AscendingOrder, up}, Case{Qt::DescendingOrder, down}, Case{Qt::AscendingOrder, up}}) {
        // sectionViewportPosition takes scrolling into account, so the click lands in the right
        // section, a few pixels in from its left edge.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
        QApplication::processEvents();
        EXPECT_EQ(w.taxpayerNames(), c.names);
        EXPECT_TRUE(h->isSortIndicatorShown());
        EXPECT_EQ(h->sortIndicatorSection(), section);
        EXPECT_EQ(h->sortIndicatorOrder(), c.order);
    }
    shot(&w, QStringLiteral("FrmQxrMukListe-sirali"));
}

TEST_F(MukListeTest, ChoosingGivesTheFolderYearAndNameAndReopeningLandsThere)
{
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    // Queued before exec(), which blocks until the window closes. The zero timer fires once the
    // modal loop is running.
    whenShown([&] {
        selectName(w, QStringLiteral("ABC Ltd"));
        // Row 1 is 2023. Without a choice the last year, 2024, would be current, so picking the
        // first proves that the selection is what counts.
        w.gridYil()->setRow(1);
        QTest::mouseClick(w.Kmt(), Qt::LeftButton);
    });
    w.exec();
    EXPECT_EQ(w.Tag(), QStringLiteral("Mükellef Seçildi"));
    EXPECT_EQ(w.MukDIR(), mod + QStringLiteral("ABC.muh/"));
    EXPECT_EQ(w.MukDOS(), QStringLiteral("2023muh.wdb"));
    EXPECT_EQ(w.AktifYIL(), 2023);
    EXPECT_EQ(w.AktifMUK(true), QStringLiteral("ABC Ltd [2023]"));
    EXPECT_EQ(w.AktifMUK(false), QStringLiteral("ABC Ltd"));
    EXPECT_FALSE(w.isVisible());
    // Reopened: the remembered taxpayer and year file are current again.
    w.RefResh_MUK();
    EXPECT_EQ(currentName(w), QStringLiteral("ABC Ltd"));
    EXPECT_EQ(w.gridYil()->valueC(QStringLiteral("Dosya")).toString(), QStringLiteral("2023muh.wdb"));
    // Closing while a taxpayer is open keeps the choice.
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(w.MukDIR()));
    whenShown([&] { w.closeClick(); });
    w.exec();
    EXPECT_EQ(w.Tag(), QStringLiteral("Mükellef Seçildi"));
    EXPECT_EQ(w.MukDOS(), QStringLiteral("2023muh.wdb"));
}

TEST_F(MukListeTest, ClosingWithNoTaxpayerOpenEndsTheModule)
{
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    // No taxpayer has been set as open, so Escape can't fall back on an earlier choice.
    whenShown([&] { QTest::keyClick(&w, Qt::Key_Escape); });
    w.exec();
    EXPECT_EQ(w.Tag(), QStringLiteral("Sonlandır"));
}

TEST_F(MukListeTest, PickerModeKeepsTheRememberedChoice)
{
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    selectName(w, QStringLiteral("ABC Ltd"));
    // Makes a normal choice first, so there is something remembered that the picker could
    // overwrite.
    w.choose();
    ASSERT_EQ(w.MukDOS(), QStringLiteral("2024muh.wdb"));
    w.DataCopyOrMove(true, QStringLiteral("Kopyalanacak Mükellef"));
    w.RefResh_MUK();
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Kopyalanacak Mükellef"));
    // The refresh clears the result of the earlier choice, so a picker closed without choosing
    // can't be taken for a selection.
    EXPECT_TRUE(w.Tag().isEmpty());
    EXPECT_FALSE(w.commandEnabled(QStringLiteral("Mükellef_Yeni")));
    whenShown([&] {
        selectName(w, QStringLiteral("ÖRNEK Ticaret"));
        // Return in the year grid chooses just as the button does.
        QTest::keyClick(w.GridYil()->tableView(), Qt::Key_Return);
    });
    w.exec();
    EXPECT_EQ(w.Tag(), QStringLiteral("Mükellef Seçildi"));
    EXPECT_EQ(w.MukDIR(), mod + QStringLiteral("ÖRNEK.muh/"));
    EXPECT_EQ(w.AktifMUK(false), QStringLiteral("ÖRNEK Ticaret"));
    // While the picker is on, the getters give the picked taxpayer. They have to be read before
    // this call, which brings the remembered ones back.
    w.DataCopyOrMove(false, QString());
    // Normal mode again: the earlier choice is untouched.
    EXPECT_EQ(w.MukDIR(), mod + QStringLiteral("ABC.muh/"));
    EXPECT_EQ(w.MukDOS(), QStringLiteral("2024muh.wdb"));
    EXPECT_EQ(w.AktifMUK(true), QStringLiteral("ABC Ltd [2024]"));
}

TEST_F(MukListeTest, WithoutTheListRightTheListIsReadOnly)
{
    rights = 0;
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    for (const char *key : {"Mükellef_Yeni", "Mükellef_Güncelle", "Mükellef_Sil", "Yıl_Sil", "Rezerve", "Geri_Al"})
        EXPECT_FALSE(w.commandEnabled(QString::fromUtf8(key))) << key;
    EXPECT_FALSE(w.ChkEdit()->isEnabled());
    // Opening a taxpayer needs no list right, so the choose button stays usable.
    EXPECT_TRUE(w.Kmt()->isEnabled());
    MdlWQForm::ScriptedMsgBox box;
    // Deleting is tried through the menu command and through the Delete key, as both have to
    // respect the missing right. A count of 0 means that not even the question came up.
    w.menuClick(QStringLiteral("Mükellef_Sil"));
    QTest::keyClick(w.GridMuk()->tableView(), Qt::Key_Delete);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(w.taxpayerNames().size(), 2);
    rights = 1;
    // The window asks for the rights again on refresh, so no new window is needed.
    w.RefResh_MUK();
    EXPECT_TRUE(w.commandEnabled(QStringLiteral("Mükellef_Sil")));
    EXPECT_TRUE(w.ChkEdit()->isEnabled());
}

TEST_F(MukListeTest, TypingQuicklySelectsTheTaxpayer)
{
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    selectName(w, QStringLiteral("ABC Ltd"));
    QWidget *view = w.GridMuk()->tableView();
    // The event carries the letter "ö" as its text. The R follows without a pause, so the two add
    // up to "ör" and match ÖRNEK in spite of the difference in case.
    QTest::sendKeyEvent(QTest::Click, view, Qt::Key_Odiaeresis, QStringLiteral("ö"), Qt::NoModifier);
    QTest::keyClick(view, Qt::Key_R);
    EXPECT_EQ(currentName(w), QStringLiteral("ÖRNEK Ticaret"));
    EXPECT_EQ(w.gridYil()->valueC(QStringLiteral("Dosya")).toString(), QStringLiteral("2024muh.wdb"));
    w.closeClick();
}

// Down to the taxpayer, Right into its years, Delete: both questions say whose year goes.
TEST_F(MukListeTest, TheYearDeleteQuestionNamesTheTaxpayerChosenWithKeys)
{
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // ABC stands directly above ÖRNEK in the list, so one Down key gets there.
    selectName(w, QStringLiteral("ABC Ltd"));
    QWidget *names = w.GridMuk()->tableView();
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    ASSERT_EQ(currentName(w), QStringLiteral("ÖRNEK Ticaret"));
    QTest::keyClick(names, Qt::Key_Right);
    // The focus is read back instead of set, since moving it into the year grid is the job of the
    // Right key.
    QWidget *years = QApplication::focusWidget();
    ASSERT_EQ(years, w.GridYil()->tableView());
    MdlWQForm::ScriptedMsgBox box;
    // 6 is Yes and 7 is No, so the first question is accepted and the second refused. The third
    // answer is a spare, should another box follow.
    box.answer(6);
    box.answer(7);
    box.answer(1);
    QTest::keyClick(years, Qt::Key_Delete);
    ASSERT_GE(box.count(), 2);
    EXPECT_EQ(box.calls().at(0).content,
              QStringLiteral("Seçili 'ÖRNEK Ticaret' adlı mükellefin '2024' Yılı Silinecek. Emin misiniz?"));
    EXPECT_TRUE(box.calls().at(1).content.contains(QStringLiteral("'ÖRNEK Ticaret'")));
    EXPECT_EQ(w.taxpayerNames().size(), 2) << "No keeps the year";
    w.closeClick();
}

TEST_F(MukListeTest, AWidenedColumnStaysWidened)
{
    {
        FrmQxrMukListe w(3);
        w.RefResh_MUK();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The width is set on the header directly. The inner block then ends the first window's
        // life before the second one is made, so 333 can only come from what was stored.
        w.GridMuk()->tableView()->horizontalHeader()->resizeSection(1, 333);
        w.closeClick();
    }
    FrmQxrMukListe again(3);
    again.RefResh_MUK();
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.GridMuk()->tableView()->horizontalHeader()->sectionSize(1), 333);
    again.closeClick();
}

// A column widened with the mouse is in the settings file once the list is
// closed with Esc, not only when the program ends: what another program reads.
TEST_F(MukListeTest, AColumnWidenedWithTheMouseIsOnDiskOnceTheListCloses)
{
    FrmQxrMukListe w(3);
    int widened = 0;
    whenShown([&] {
        QHeaderView *h = w.GridMuk()->tableView()->horizontalHeader();
        const int before = h->sectionSize(1);
        // Two pixels inside the right border, where the header takes a press as the start of a
        // resize. With a section at 100 that is 120 wide, edge is 218.
        const int edge = h->sectionViewportPosition(1) + before - 2, y = h->height() / 2;
        QTest::mousePress(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
        QTest::mouseMove(h->viewport(), QPoint(edge + 30, y));
        QTest::mouseMove(h->viewport(), QPoint(edge + 60, y));
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 60, y));
        // The width is read back, not worked out from the 60 pixels dragged, as the header decides
        // what it really becomes.
        widened = h->sectionSize(1);
        EXPECT_GT(widened, before) << "the drag did not widen the column";
        // Sent to the widget with the focus, as a real key would be, or to the window if nothing
        // has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    });
    w.exec();
    EXPECT_FALSE(w.isVisible());
    // The window object still exists at this point, so the file can't owe its content to the
    // destructor.
    QFile f(MdlReg::layoutFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "nothing on disk after the list closed";
    QString widths;
    QXmlStreamReader r(&f);
    bool list = false;
    // The flag is set anew at each section start, so a "Widths" entry counts only inside the
    // section of this list and not in that of another grid.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("section"))
            list = r.attributes().value(QLatin1String("name")).toString().endsWith(QLatin1String("mukliste"), Qt::CaseInsensitive);
        else if (list && r.isStartElement() && r.attributes().value(QLatin1String("key")) == QLatin1String("Widths"))
            widths = r.readElementText();
    }
    // The widths are joined by commas and counted from 0: "40,333,80" gives 333 for section 1. A
    // missing entry turns into 0 and fails the comparison.
    EXPECT_EQ(widths.split(QLatin1Char(',')).value(1).toInt(), widened) << widths.toStdString();
}

TEST_F(MukListeTest, NewGeneralLedgerTaxpayerThroughTheCard)
{
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    w.show();
    bool sawCard = false;
    // Set up before the menu command, which creates the card and returns only when it is closed.
    whenVisible<FrmQxrYeniMukellef>([&](FrmQxrYeniMukellef *card) {
        sawCard = true;
        QTest::keyClicks(card->listNameEdit(), QStringLiteral("Yeni Firma AS"));
        // The folder name follows the list name as long as the user hasn't typed one.
        EXPECT_EQ(card->folderEdit()->text(), QStringLiteral("Yeni Firma AS"));
        card->folderEdit()->clear();
        QTest::keyClicks(card->folderEdit(), QStringLiteral("YENI"));
        // The list name grows to "Yeni Firma AS Ltd", but the folder keeps "YENI": once typed by
        // hand it no longer follows.
        QTest::keyClicks(card->listNameEdit(), QStringLiteral(" Ltd"));
        EXPECT_EQ(card->folderEdit()->text(), QStringLiteral("YENI"));
        EXPECT_EQ(card->modelBox()->currentText(), QStringLiteral("Tekdüzen Hesap Planı"));
        QTest::keyClicks(card->taxOfficeEdit(), QStringLiteral("Zincirlikuyu"));
        // Digits only: the letters typed do not reach the number.
        QTest::keyClicks(card->taxNumberEdit(), QStringLiteral("12a34567890"));
        EXPECT_EQ(card->taxNumberEdit()->text(), QStringLiteral("1234567890"));
        // Looked up by the year stored with the entry, so the test doesn't depend on how many
        // years the box offers.
        card->yearBox()->setCurrentIndex(card->yearBox()->findData(2024));
        shot(card, QStringLiteral("FrmQxrYeniMukellef"));
        QTest::mouseClick(card->okButton(), Qt::LeftButton);
    });
    w.menuClick(QStringLiteral("Mükellef_Yeni"));
    // Without this, a card that never came up would leave all the checks inside the step unrun and
    // unnoticed.
    ASSERT_TRUE(sawCard);
    EXPECT_EQ(currentName(w), QStringLiteral("Yeni Firma AS Ltd"));
    EXPECT_EQ(w.gridYil()->valueC(QStringLiteral("Dosya")).toString(), QStringLiteral("2024muh.wdb"));
    const QString file = mod + QStringLiteral("YENI.muh/2024muh.wdb");
    ASSERT_TRUE(QFileInfo::exists(file));
    // Opened directly with a connection of its own, so the checks read what is in the file and not
    // what the window remembers. It is closed again before the list opens the taxpayer.
    qx::DbConnectionPtr cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"),
                               {QStringLiteral("100")}).toString(),
              QStringLiteral("KASA"));
    // The firm row the books print: the name, tax office and number of the card.
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Adı] || '/' || [Vergi Daire] || '/' || [Vergi Sicil No] "
                                                  "FROM MUH_Firma")).toString(),
              QStringLiteral("Yeni Firma AS Ltd/Zincirlikuyu/1234567890"));
    cn->close();
    // No name is selected first: the new taxpayer has to be the current one already for the button
    // to choose it.
    whenShown([&] {
        QTest::mouseClick(w.Kmt(), Qt::LeftButton);
    });
    w.exec();
    EXPECT_EQ(w.MukDIR(), mod + QStringLiteral("YENI.muh/"));
    EXPECT_EQ(w.MukDOS(), QStringLiteral("2024muh.wdb"));
    EXPECT_EQ(w.AktifYIL(), 2024);
}

TEST_F(MukListeTest, AUsedFolderNameKeepsTheCardOpen)
{
    FrmQxrYeniMukellef card(nullptr);
    card.show();
    // Typing the list name also fills in the folder, so the card now asks for ABC, which SetUp has
    // already created.
    QTest::keyClicks(card.listNameEdit(), QStringLiteral("ABC"));
    MdlWQForm::ScriptedMsgBox box;
    card.confirm();
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Bu kayıt bölümü daha önce kullanılmış!"));
    EXPECT_TRUE(card.isVisible());
    // The tag is "0" until the card is accepted and "1" afterwards, so it shows the outcome even
    // while the card is open.
    EXPECT_EQ(card.Tag(), QStringLiteral("0"));
    // A name that is not one plain folder is refused the same way.
    card.folderEdit()->setText(QStringLiteral(".."));
    card.confirm();
    EXPECT_EQ(box.count(), 2);
    EXPECT_TRUE(card.isVisible());
    // A free and valid folder name, so that from here on only the tax number can hold the card
    // back. Space and Turkish letters are allowed in it.
    card.folderEdit()->setText(QStringLiteral("BAŞKA FİRMA"));
    // A tax number of neither ten nor eleven digits keeps it open too.
    for (const char *number : {"123", "123456789"}) {
        card.taxNumberEdit()->setText(QString::fromLatin1(number));
        card.confirm();
        EXPECT_EQ(card.Tag(), QStringLiteral("0")) << number;
    }
    EXPECT_EQ(box.calls().last().content, QStringLiteral("Vergi numarası 10, T.C. kimlik numarası 11 haneli olmalıdır!"));
    // Eleven digits pass. The other valid length, ten, is covered by the test that creates a
    // taxpayer.
    card.taxNumberEdit()->setText(QStringLiteral("12345678901"));
    card.confirm();
    EXPECT_EQ(card.Tag(), QStringLiteral("1"));
}

TEST_F(MukListeTest, DeletingTheLastYearDeletesTheTaxpayerAfterBackups)
{
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    selectName(w, QStringLiteral("ÖRNEK Ticaret"));
    MdlWQForm::ScriptedMsgBox box;
    // Two questions are expected, and both are answered with Yes. ÖRNEK has only the year 2024, so
    // the taxpayer goes with it.
    box.answer(6);
    box.answer(6);
    w.menuClick(QStringLiteral("Yıl_Sil"));
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.calls().at(0).content,
              QStringLiteral("Seçili 'ÖRNEK Ticaret' adlı mükellefin '2024' Yılı Silinecek. Emin misiniz?"));
    EXPECT_EQ(w.taxpayerNames(), QStringList{QStringLiteral("ABC Ltd")});
    EXPECT_FALSE(QFileInfo::exists(mod + QStringLiteral("ÖRNEK.muh")));
    const QStringList zips = QDir(root + QStringLiteral("_deleted/MUH")).entryList({QStringLiteral("*.zip")});
    // One backup is for the year file and one for the whole folder, so removing the last year
    // leaves two.
    ASSERT_EQ(zips.size(), 2);
    EXPECT_TRUE(zips.at(0).startsWith(QStringLiteral("ÖRNEK.muh_")));
    // Both names start with "ÖRNEK.muh_", and the time of writing may affect which sorts first, so
    // the longer name of the year backup is accepted in either place.
    EXPECT_TRUE(zips.at(1).startsWith(QStringLiteral("ÖRNEK.muh_2024muh.wdb_")) ||
                zips.at(0).startsWith(QStringLiteral("ÖRNEK.muh_2024muh.wdb_")));
    // A "No" leaves the year.
    selectName(w, QStringLiteral("ABC Ltd"));
    // One No is enough, as the second question comes only after a Yes. ABC keeps both its years.
    box.answer(7);
    w.menuClick(QStringLiteral("Yıl_Sil"));
    EXPECT_EQ(w.gridYil()->rowCount(), 2);
}

TEST_F(MukListeTest, HideAndRestoreMoveTheRowBetweenThePages)
{
    FrmQxrMukListe w(3);
    w.RefResh_MUK();
    selectName(w, QStringLiteral("ABC Ltd"));
    MdlWQForm::ScriptedMsgBox box;
    box.answer(6);
    w.menuClick(QStringLiteral("Rezerve"));
    EXPECT_EQ(w.taxpayerNames(), QStringList{QStringLiteral("ÖRNEK Ticaret")});
    // XYZ from SetUp and now ABC. The window also switches to the page with the hidden ones.
    EXPECT_EQ(w.gridGizli()->rowCount(), 2);
    EXPECT_EQ(w.TabControl1()->currentIndex(), 1);
    EXPECT_TRUE(QFileInfo::exists(mod + QStringLiteral("ABC.mux")));
    // The row is found by its folder name, so the test doesn't rely on the order of the hidden
    // grid.
    for (int r = 1; r <= w.gridGizli()->rowCount(); ++r) {
        if (w.gridGizli()->valueRC(r, QStringLiteral("Kayıt Bölümü")).toString() == QLatin1String("XYZ.mux"))
            w.gridGizli()->setRow(r);
    }
    box.answer(6);
    w.menuClick(QStringLiteral("Geri_Al"));
    EXPECT_TRUE(w.taxpayerNames().contains(QStringLiteral("XYZ İnşaat")));
    // Restoring renames the folder from .mux back to .muh, and the year file comes back with it.
    EXPECT_TRUE(QFileInfo::exists(mod + QStringLiteral("XYZ.muh/2024muh.wdb")));
}

}  // namespace
