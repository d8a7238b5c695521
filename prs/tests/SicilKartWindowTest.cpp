// The employee card window offscreen with real events: a new employee typed
// into the cards and saved with Ctrl+K, the required fields and the OK
// button, the identity-number and digit checks at the cell, a failed save
// keeping the card open, the monthly copy to the following months and the
// photograph. The employer Akdeniz Gıda of 2024 starts on 1 January 2015.
#include "PrsFixture.h"

#include "prs/FrmPrsSicilKart1.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

// Day number as the tables store it, counted from 30 December 1899: 10 March 2024 is 45361 and 1
// May 1990 is 32994.
double dayOf(int y, int m, int d) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

// Every test works on one card at a time, created by open() for the linked employer's year 2024
// with March as the month. Values are typed through the grids, read from the wrappers before
// saving, and read from the year's database with stored() afterwards.
class SicilKartWindow : public PrsFixture
{
protected:
    void SetUp() override
    {
        PrsFixture::SetUp();
        // A failed or skipped base SetUp() returns here normally, so it must be checked before an
        // employer is chosen.
        if (HasFatalFailure() || IsSkipped())
            return;
        choose(4, linked(), 2024);
        MdlQuxorGenel::MinMaxDate().month = 3;
    }
    void TearDown() override
    {
        // The card goes before the base TearDown() takes away what the fixture set up under it.
        card_.reset();
        PrsFixture::TearDown();
    }
    // Mode 0 with an empty code is a new employee. The reference stays valid until the next open()
    // or TearDown(), since card_ owns the window. EXPECT is used because ASSERT cannot return from
    // a function that gives back a value.
    FrmPrsSicilKart1 &open(int mode = 0, const QString &code = QString(), bool autoDate = true)
    {
        card_ = std::make_unique<FrmPrsSicilKart1>();
        EXPECT_FALSE(card_->SetProperties(mode, 1, ServiceDb::DbRef(), code, ServiceDb::DbRef(), false, nullptr));
        EXPECT_TRUE(card_->load(dayOf(2024, 3, 10)));
        // Switching the option off does not rely on load() having left the date empty; the entry
        // date is cleared as well.
        if (!autoDate) {
            card_->action(QStringLiteral("Otomatik_Tarih"))->setChecked(false);
            card_->wrapper(2)->setValueC(QStringLiteral("Giriş Tarihi"), QVariant());
        }
        card_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(card_.get()));
        card_->activateWindow();
        // The tests type keys and ask for the focus widget, which needs an active window. The
        // result of the wait is dropped, as not every platform reports activation.
        QApplication::setActiveWindow(card_.get());
        (void)QTest::qWaitForWindowActive(card_.get());
        return *card_;
    }
    static void typeInto(GridControl *g, const QString &key, const QString &text)
    {
        // On failure ASSERT leaves only this helper, so the key is printed to show which cell
        // refused the text while the test runs on.
        ASSERT_TRUE(gridtest::typeIntoCard(*g, key, text)) << key.toStdString();
    }
    // The fields of a row come back joined by "|", as in "12|1000".
    QString stored(const QString &sql) { return rows(year(), sql); }

    std::unique_ptr<FrmPrsSicilKart1> card_;
};

TEST_F(SicilKartWindow, ANewEmployeeTypedIntoTheCardsIsSavedWithCtrlK)
{
    FrmPrsSicilKart1 &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Personel Sicil Kartı"));
    EXPECT_FALSE(w.okButton()->isEnabled());
    GridControl *genel = w.grid(2);
    // Typed in lower case on purpose: the saved code is expected as P100.
    typeInto(genel, QStringLiteral("Kodu"), QStringLiteral("p100"));
    // Ş, ı and ş lie outside Latin-1, so the comparison after the save also shows that the text
    // reaches the database unharmed.
    typeInto(genel, QStringLiteral("Adı"), QStringLiteral("Şule"));
    typeInto(genel, QStringLiteral("Soyadı"), QStringLiteral("Işık"));
    // The identity card's required cells are still empty.
    EXPECT_FALSE(w.okButton()->isEnabled());
    w.panes()->setCurrentIndex(0);
    GridControl *kimlik = w.grid(3);
    // This number satisfies the public check-digit rule. The odd places sum to 2 and the even ones
    // to 0, so 2 * 7 - 0 = 14 gives the tenth digit 4; the first ten digits sum to 6, the
    // eleventh.
    typeInto(kimlik, QStringLiteral("TC Kimlik No"), QStringLiteral("10000000146"));
    typeInto(kimlik, QStringLiteral("Doğum Tarihi"), QStringLiteral("01.05.1990"));
    // The card shows the date read, not a day number.
    EXPECT_EQ(w.wrapper(3)->valueC(QStringLiteral("Doğum Tarihi")).toDate(), QDate(1990, 5, 1));
    // A gross monthly wage of month 1 reaches the following months.
    w.panes()->setCurrentIndex(3);
    GridControl *m1 = w.monthlyGrid(1);
    ASSERT_TRUE(gridtest::typeInto(*m1, 1, QStringLiteral("Birim Ücret"), QStringLiteral("1000")));
    // Month 12 already holds the wage before anything is saved, so the copy happens in the card
    // and not in the save.
    EXPECT_EQ(w.wrapper(6)->ubValues(QStringLiteral("Birim Ücret"), 12).toDouble(), 1000);
    ASSERT_TRUE(w.okButton()->isEnabled());
    QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(w.isOK());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.prsKod(), QStringLiteral("P100"));
    // The entry date and the entry type 2 were never typed; they come from the card's own
    // defaults. The day numbers have five digits, so arg() prints them in full without an
    // exponent.
    EXPECT_EQ(stored(QStringLiteral("SELECT Kodu, [Adı], [Soyadı], [Giriş Tarihi], [İşe Giriş Tipi] FROM PRS_Isci01")),
              QStringLiteral("P100|Şule|Işık|%1|2").arg(dayOf(2024, 3, 10)));
    EXPECT_EQ(stored(QStringLiteral("SELECT [TC Kimlik No], [Doğum Tarihi] FROM PRS_Isci02")),
              QStringLiteral("10000000146|%1").arg(dayOf(1990, 5, 1)));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM PRS_Isci03 WHERE Kodu = 'P100'")), QStringLiteral("1"));
    // Every month of the first timesheet carries the copied wage.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*), MIN([Birim Ücret]) FROM PRS_PuanDef WHERE fld_00_puanNoæ = 1")),
              QStringLiteral("12|1000"));
}

TEST_F(SicilKartWindow, BadInputIsRefusedAtTheCellAndAFailedSaveKeepsTheCard)
{
    // Takes the code P1 in advance, so that saving a new employee with the same code has to fail.
    yearExec(linked(), QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu ) VALUES ( 'P1' )"));
    FrmPrsSicilKart1 &w = open();
    w.panes()->setCurrentIndex(0);
    GridControl *kimlik = w.grid(3);
    // The first number has eleven digits but a wrong tenth: 25 * 7 - 20 = 155 asks for 5, not 0.
    // The other two hide a letter among digits, an "a" and a capital O in place of a zero.
    struct Case {
        const char *column, *typed, *message;
    } cases[] = {
        {"TC Kimlik No", "12345678901", "Geçersiz TC kimlik no!"},
        {"Adr Posta Kodu", "07a10", "Bu alana yalnızca rakam yazılabilir."},
        {"Mezuniyet Yılı", "199O", "Bu alana yalnızca rakam yazılabilir."},
    };
    for (const Case &k : cases) {
        // A new box for each case, so a message from the case before cannot satisfy this one.
        qx::ScriptedMessages box;
        typeInto(kimlik, QString::fromUtf8(k.column), QString::fromUtf8(k.typed));
        // Escape goes to the cell's editor and not to the card, where it would start closing the
        // window.
        if (QWidget *ed = kimlik->cardView()->editor())
            QTest::keyClick(ed, Qt::Key_Escape);
        QApplication::processEvents();
        // The refused text must not remain in the cell, not even in part.
        EXPECT_TRUE(w.wrapper(3)->valueC(QString::fromUtf8(k.column)).toString().isEmpty()) << k.column;
        EXPECT_EQ(box.count() > 0 ? box.shown().first().text : QString(), QString::fromUtf8(k.message)) << k.column;
    }
    typeInto(kimlik, QStringLiteral("TC Kimlik No"), QStringLiteral("10000000146"));
    typeInto(kimlik, QStringLiteral("Doğum Tarihi"), QStringLiteral("01.05.1990"));
    typeInto(w.grid(2), QStringLiteral("Kodu"), QStringLiteral("P1"));
    // The surname is left empty and the entry date comes from the automatic date, yet OK is
    // enabled: neither has to be typed.
    typeInto(w.grid(2), QStringLiteral("Adı"), QStringLiteral("Veli"));
    ASSERT_TRUE(w.okButton()->isEnabled());
    qx::ScriptedMessages box;
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    // The card must stay open with its values, because they exist nowhere else after a failed
    // save.
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isOK());
    EXPECT_EQ(box.lastText(), QStringLiteral("Kayıt sırasında hata !.."));
    EXPECT_EQ(w.wrapper(2)->valueC(QStringLiteral("Adı")).toString(), QStringLiteral("Veli"));
    EXPECT_EQ(w.wrapper(3)->valueC(QStringLiteral("TC Kimlik No")).toString(), QStringLiteral("10000000146"));
    // The identity row belongs to the same save, so a count of 0 shows that the failure on the
    // code left no partial employee.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM PRS_Isci02")), QStringLiteral("0"));
    // Another code goes through: the first attempt left nothing behind.
    typeInto(w.grid(2), QStringLiteral("Kodu"), QStringLiteral("P2"));
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    EXPECT_TRUE(w.isOK());
    // One timesheet has 12 monthly rows, so 36 are three timesheets of P2 alone; leftovers of the
    // refused P1 would raise the number.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM PRS_PuanDef")), QStringLiteral("36"));
}

// The account codes are checked in the employer's linked general ledger.
TEST_F(SicilKartWindow, AnAccountCodeIsCheckedInTheLinkedLedger)
{
    // The ledger is a separate file of the same employer and year. 335.01 is a detail account,
    // while 335 is only its heading.
    runOnFile(yearFile(3, linked(), 2024),
              QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES "
                             "( '335.01', 'PERSONELE BORÇLAR', True ), ( '335', 'PERSONELE BORÇLAR', False )"));
    FrmPrsSicilKart1 &w = open();
    // One case for each outcome: a code that does not exist, a heading that has accounts below it,
    // and a detail account that is accepted without a message.
    const struct {
        const char *typed, *message;
    } cases[] = {{"999.99", "'999.99' kodu bulunamadı!..."}, {"335", "'335' koda ait alt hesap var!..."}, {"335.01", ""}};
    for (const auto &k : cases) {
        qx::ScriptedMessages box;
        typeInto(w.grid(4), QStringLiteral("HKod Net Ücret (A)"), QString::fromUtf8(k.typed));
        // A refused code keeps its editor open: Esc leaves it, as the user does.
        if (QWidget *ed = w.grid(4)->cardView()->editor())
            QTest::keyClick(ed, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(box.count() > 0 ? box.shown().first().text : QString(), QString::fromUtf8(k.message)) << k.typed;
    }
}

TEST_F(SicilKartWindow, WithoutTheAutomaticDateTheEntryStaysEmptyAndOkDisabled)
{
    FrmPrsSicilKart1 &w = open(0, QString(), false);
    typeInto(w.grid(2), QStringLiteral("Kodu"), QStringLiteral("P5"));
    w.panes()->setCurrentIndex(0);
    typeInto(w.grid(3), QStringLiteral("TC Kimlik No"), QStringLiteral("10000000146"));
    typeInto(w.grid(3), QStringLiteral("Doğum Tarihi"), QStringLiteral("01.05.1990"));
    EXPECT_TRUE(qx::isEmptyOrNull(w.wrapper(2)->valueC(QStringLiteral("Giriş Tarihi"))));
    // Code, identity number and birth date are filled in, so the empty entry date alone holds OK
    // back; it is enabled below once that date is there.
    EXPECT_FALSE(w.okButton()->isEnabled());
    // An exit date gets the reason 22 and the end notice; the entry date
    // after it becomes the exit date.
    typeInto(w.grid(2), QStringLiteral("Çıkış Tarihi"), QStringLiteral("20.03.2024"));
    EXPECT_EQ(w.wrapper(2)->valueC(QStringLiteral("İşten Çıkış Nedeni")).toInt(), 22);
    EXPECT_EQ(w.wrapper(2)->valueC(QStringLiteral("E-Çıkış")).toInt(), 1);
    // 25 March lies after the exit on 20 March, so the card stores 20 March instead of refusing
    // the input.
    typeInto(w.grid(2), QStringLiteral("Giriş Tarihi"), QStringLiteral("25.03.2024"));
    EXPECT_EQ(w.wrapper(2)->valueC(QStringLiteral("Giriş Tarihi")).toDate(), QDate(2024, 3, 20));
    EXPECT_TRUE(w.okButton()->isEnabled());
    // Closing asks; No closes without a row.
    qx::ScriptedMessages box;
    // The answer must be set before the key is pressed, since the question is asked while Escape
    // is being handled.
    box.answer(qx::ResNo);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(box.lastText(), QStringLiteral("Değişiklikler kayıt edilsin mi?"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM PRS_Isci01")), QStringLiteral("0"));
}

TEST_F(SicilKartWindow, ThePhotographTakesJpegAndBitmapOnly)
{
    FrmPrsSicilKart1 &w = open();
    QTemporaryDir dir;
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The upper-case extension checks that case does not matter, and b.jpg has an allowed name
    // without picture data, so a name alone is not enough.
    const QString jpg = dir.filePath(QStringLiteral("a.JPG")), png = dir.filePath(QStringLiteral("a.png")),
                  fake = dir.filePath(QStringLiteral("b.jpg"));
    ASSERT_TRUE(img.save(jpg, "JPEG"));
    ASSERT_TRUE(img.save(png, "PNG"));
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closing flushes the buffered text, so the loader reads the full content and not an empty
    // file.
    f.close();
    for (const QString &bad : {png, fake}) {
        qx::ScriptedMessages box;
        EXPECT_FALSE(w.prPictureLoad(bad));
        EXPECT_EQ(box.lastText(), QStringLiteral("Desteklenmeyen resim formatı!"));
    }
    // Refused files must leave the card without a picture, not with a half-loaded one.
    EXPECT_FALSE(w.hasPicture());
    EXPECT_TRUE(w.prPictureLoad(jpg));
    EXPECT_TRUE(w.hasPicture());
    // The bytes kept for the employee are decoded again, which shows that they are a complete JPEG
    // of the original size.
    EXPECT_TRUE(QImage::fromData(w.current().resim, "JPEG").size() == QSize(20, 20));
    // A chosen gender does not replace a photograph of the employee's own.
    w.wrapper(3)->setValueC(QStringLiteral("Cinsiyet"), 2);
    EXPECT_TRUE(w.hasPicture());
    saveScreenshot(&w, QStringLiteral("FrmPrsSicilKart1.png"));
    w.prPictureErase();
    EXPECT_FALSE(w.hasPicture());
}

TEST_F(SicilKartWindow, CtrlLeftAndRightMoveBetweenThePanes)
{
    FrmPrsSicilKart1 &w = open();
    // The focus usually sits in a child of the grid, such as its view or an editor, so descendants
    // count as well.
    const auto focusIn = [](GridControl *g) {
        QWidget *f = QApplication::focusWidget();
        return f && (f == g || g->isAncestorOf(f));
    };
    QApplication::processEvents();
    ASSERT_TRUE(focusIn(w.grid(2)));
    // Four steps right lead from pane 2 to 6 and four back to 2. Panes 3 to 6 are tabs 0 to 3;
    // pane 2 lies outside the tabs, so the last step leaves tab 0 selected.
    struct Step {
        Qt::Key key;
        int pane, tab;
    } steps[] = {{Qt::Key_Right, 3, 0}, {Qt::Key_Right, 4, 1}, {Qt::Key_Right, 5, 2}, {Qt::Key_Right, 6, 3},
                 {Qt::Key_Left, 5, 2}, {Qt::Key_Left, 4, 1}, {Qt::Key_Left, 3, 0}, {Qt::Key_Left, 2, 0}};
    for (const Step &s : steps) {
        QWidget *before = QApplication::focusWidget();
        // The key goes to whatever has the focus, as from a keyboard, so it also has to get past
        // the grid's own key handling. The window is the target only when nothing has the focus.
        QTest::keyClick(before ? before : static_cast<QWidget *>(&w), s.key, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_TRUE(focusIn(w.grid(s.pane))) << s.pane;
        EXPECT_EQ(w.panes()->currentIndex(), s.tab) << s.pane;
    }
}

}  // namespace
