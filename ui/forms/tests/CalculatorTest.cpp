/*
 * Tests the calculator at three levels: the engine alone, fed with key codes; the window, fed with
 * keyboard and mouse events; and the launcher functions, which show the window modally and hold
 * its closing value. Engine tests write their input as a short text that keys() translates, then
 * compare the display. Window tests send their keys through key(), which depends on the keyboard
 * focus, and read the display from the output label. The display ends in one blank, so a test
 * either cuts it off or spells it out in the expected text.
 */
#include "ui/forms/CtlForm.h"
#include "ui/forms/FrmWQHesMak.h"
#include "ui/forms/HesMakEngine.h"
#include "ui/forms/MdlWQForm_Tools.h"

#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/MdlCtlForm.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using K = HesMakEngine::Key;

namespace {

// "2+3*4=" style: digits, "." , + - * / %, "=", and named keys in braces.
QList<K> keys(const QString &text)
{
    QList<K> out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Relies on the ten digit codes following Digit0 without a gap: "7" becomes Digit0 + 7.
        if (c.isDigit())
            out << K(int(K::Digit0) + c.digitValue());
        else if (c == u'+') out << K::Add;
        else if (c == u'-') out << K::Subtract;
        else if (c == u'*') out << K::Multiply;
        else if (c == u'/') out << K::Divide;
        else if (c == u'%') out << K::Percent;
        else if (c == u'=') out << K::Equals;
        else if (c == u'.') out << K::Dot;
        else if (c == u'{') {
            // A "{" needs its "}" later in the text, since the scan resumes from the position
            // found here.
            const int end = text.indexOf(u'}', i);
            const QString name = text.mid(i + 1, end - i - 1);
            static const QHash<QString, K> named = {
                {"back", K::Back}, {"sign", K::Sign}, {"ce", K::ClearEntry}, {"c", K::ClearAll}, {"int", K::Integer},
                {"mc", K::MemoryClear}, {"mr", K::MemoryRecall}, {"ms", K::MemoryStore}, {"m+", K::MemoryAdd},
                {"m-", K::MemorySubtract}, {"sq", K::Square}, {"sqrt", K::SquareRoot}, {"copy", K::Copy}};
            // An unknown name gives K::None instead of stopping the test, so a misspelling shows
            // only in the result.
            out << named.value(name, K::None);
            // Leaves i on the closing brace and the loop's ++i steps past it: in "{back}7" i goes
            // from 0 to 5, and the next character read is the "7" at 6.
            i = end;
        }
    }
    return out;
}

// Keys go where a person's keys go: to the focused control.
void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // The focused control counts only when it belongs to w's window; with no focus, or focus in
    // another window, the event goes to w itself.
    QWidget *f = QApplication::focusWidget();
    QTest::keyClick(f && f->window() == w ? f : w, k, m);
}

struct Case {
    const char *keys;
    const char *display;  // after the last key, without the trailing blank
};

class CalcSequence : public ::testing::TestWithParam<Case> {};

// Each case gets its own engine, so memory, pending operation and error state never carry over
// from one row to the next.
TEST_P(CalcSequence, ShowsWhatTheKeysGive)
{
    HesMakEngine e(QStringLiteral(","));
    for (K k : keys(QString::fromUtf8(GetParam().keys)))
        e.press(k);
    // Converting to std::string makes this a comparison of the UTF-8 contents, which the Turkish
    // error texts need, and keeps failure messages readable.
    EXPECT_EQ(e.display().chopped(1).toStdString(), GetParam().display) << GetParam().keys;
}

// The expected texts are what the display holds, which is not always the textbook answer:
// "200+10%" gives 220, yet a following "=" gives 420, and "3+4{sq}=" ends at 32. Whole-number
// entry stops at 15 digits. In "12.34" the third {back} removes the 2, because the separator does
// not take a step of its own. {c} leaves the memory alone, as "5{m+}{c}{mr}" shows.
INSTANTIATE_TEST_SUITE_P(
    Keys, CalcSequence,
    ::testing::Values(
        // left to right, no precedence
        Case{"2+3*4=", "20,"}, Case{"2+3=", "5,"}, Case{"2+3==", "8,"}, Case{"2+3===", "11,"},
        // after "=", a new number and "=" compute nothing, and later "=" neither
        Case{"2+3=4=", "4,"}, Case{"2+3=4==", "4,"}, Case{"2+3=4==+1=", "5,"},
        // an operator right after another only replaces it
        Case{"6+*2=", "12,"},
        // sums drop the floating-point noise, products keep precision
        Case{"0.1+0.2=", "0,3"}, Case{"1.15-1.05=", "0,1"}, Case{"1/3=", "0,333333333333"},
        // percent with each pending operation
        Case{"200+10%", "220,"}, Case{"50-10%", "45,"}, Case{"50*10%", "5,"}, Case{"50/10%", "500,"},
        Case{"200+10%=", "420,"}, Case{"7%", "0,"},
        // errors, and what ends them
        Case{"5/0=", "Sıfırla Bölme Hatası!.."}, Case{"5/0=+", "Sıfırla Bölme Hatası!.."}, Case{"5/0=7", "7,"},
        Case{"50/0%", "Sıfırla Bölme Hatası!.."}, Case{"9{sign}{sqrt}", "Negatif Karekök Alma Hatası..."},
        Case{"5/0={ce}", "0,"}, Case{"5/0={c}3+4=", "7,"},
        // entry limits and editing
        Case{"1234567890123456789", "123.456.789.012.345,"}, Case{"00", "0,"}, Case{"0{sign}", "0,"},
        Case{"12.5{sign}", "-12,5"}, Case{"12.34{back}{back}{back}", "1,"}, Case{"7{back}", "0,"},
        Case{"12.75{int}", "12,"}, Case{"9{sq}", "81,"}, Case{"2{sqrt}", "1,414213562373"},
        Case{"3+4{sq}=", "32,"},
        // memory
        Case{"5{m+}{c}{mr}", "5,"}, Case{"5{ms}3{m-}{mr}", "2,"}, Case{"5{ms}{mc}{mr}", "0,"},
        Case{"1000000*1000000=", "1.000.000.000.000,"}));

// Sends 40 decimals, more than fit. The 29 counts the whole text, including the leading "1" and
// the separator.
TEST(Calculator, FractionEntryStopsAtTwentyNineCharacters)
{
    HesMakEngine e(QStringLiteral(","));
    for (K k : keys(QStringLiteral("1.") + QString(40, u'7')))
        e.press(k);
    const QString d = e.display().chopped(1);
    EXPECT_EQ(d.size(), 29) << d.toStdString();
}

// The indicator tells whether the memory differs from zero, not whether something was stored:
// storing 0 leaves it off, adding 5 turns it on.
TEST(Calculator, MemoryIndicatorFollowsTheMemory)
{
    HesMakEngine e(QStringLiteral(","));
    e.press(K::MemoryStore);  // 0 shown
    EXPECT_FALSE(e.memoryShown());
    for (K k : keys(QStringLiteral("5{m+}")))
        e.press(k);
    EXPECT_TRUE(e.memoryShown());
    e.press(K::MemoryClear);
    EXPECT_FALSE(e.memoryShown());
}

// One number in three forms: grouped on the display, a plain double from value(), and on the
// clipboard with the decimal comma but without the thousands point.
TEST(Calculator, ClosingValueAndCopyUseTheRegionalNotation)
{
    HesMakEngine e(QStringLiteral(","));
    for (K k : keys(QStringLiteral("1234.5")))
        e.press(k);
    EXPECT_EQ(e.display(), QStringLiteral("1.234,5 "));
    EXPECT_DOUBLE_EQ(e.value(), 1234.5);
    e.press(K::Copy);
    EXPECT_EQ(e.clipboardText(), QStringLiteral("1234,5"));
    // Continues from the 1234.5 still shown, so this divides it by zero and puts the engine in its
    // error state.
    for (K k : keys(QStringLiteral("/0=")))
        e.press(k);
    e.press(K::Copy);
    EXPECT_TRUE(e.clipboardText().isEmpty()) << "an error text is not a number";
}

// A preset value acts as a finished operand: -42.25 + 2 gives -40.25. A digit pressed right after
// a preset replaces it, so 7 followed by 3 shows 3 and not 73.
TEST(Calculator, TheLaunchersValueIsShownAndTheNextDigitStartsAfresh)
{
    HesMakEngine e(QStringLiteral(","));
    e.setValue(-42.25);
    EXPECT_EQ(e.display(), QStringLiteral("-42,25 "));
    e.press(K::Add);
    for (K k : keys(QStringLiteral("2=")))
        e.press(k);
    EXPECT_EQ(e.display(), QStringLiteral("-40,25 "));
    e.setValue(7);
    e.press(K::Digit3);
    EXPECT_EQ(e.display(), QStringLiteral("3, "));
}

TEST(CalculatorWindow, KeyboardDrivesTheKeysAndClosingHandsBackTheValue)
{
    // The shipped theme, as a module start loads it, for the screenshot.
    MdlCtlForm::bindThemeReceiver();
    // Theme_Load returns false when it succeeds, hence ASSERT_FALSE.
    ASSERT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    FrmWQHesMak w;
    w.show();
    QApplication::setActiveWindow(&w);
    // Without an active window there is no focus widget, and key() would fall back to the window
    // itself instead of the control that normally has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The preset 10 is the left operand of the sum typed next: 10 + 5.2 = 15.2. Keypad and
    // main-row keys are mixed because both have to work.
    w.setHesMak_Deger(10);
    key(&w, Qt::Key_Plus, Qt::KeypadModifier);
    key(&w, Qt::Key_5, Qt::KeypadModifier);
    key(&w, Qt::Key_Period);
    key(&w, Qt::Key_2);
    key(&w, Qt::Key_Return);
    EXPECT_EQ(w.LblOut()->text(), QStringLiteral("15,2 "));
    EXPECT_TRUE(w.isVisible()) << "Enter is \"=\", not the dialog's default button";
    // Squares the result on display: 15.2 * 15.2 = 231.04.
    key(&w, Qt::Key_PageUp);  // x²
    EXPECT_EQ(w.LblOut()->text(), QStringLiteral("231,04 "));
    key(&w, Qt::Key_End);  // +/-
    EXPECT_EQ(w.LblOut()->text(), QStringLiteral("-231,04 "));
    key(&w, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-231,04"));
    key(&w, Qt::Key_Delete, Qt::ShiftModifier);  // CE
    EXPECT_EQ(w.LblOut()->text(), QStringLiteral("0, "));
    // The mask has to be gone before the window is grabbed, or it would be in the screenshot.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.chrome()->maskVisible(); }, 3000)) << "the start-up mask never lifted";
    QDir().mkpath(QStringLiteral(QUXOR_BUILD_DIR "/screenshots"));
    w.grab().save(QStringLiteral(QUXOR_BUILD_DIR "/screenshots/FrmWQHesMak.png"));
    key(&w, Qt::Key_A);  // nothing
    // "," is the decimal key of a Turkish keyboard.
    key(&w, Qt::Key_Delete);
    key(&w, Qt::Key_7);
    key(&w, Qt::Key_Comma);
    key(&w, Qt::Key_5);
    EXPECT_EQ(w.LblOut()->text(), QStringLiteral("7,5 "));
    // Clears the 7,5 so that the two clicks below start a new number and give 99.
    key(&w, Qt::Key_Delete);
    QTest::mouseClick(w.button(K::Digit9), Qt::LeftButton);
    QTest::mouseClick(w.button(K::Digit9), Qt::LeftButton);
    EXPECT_EQ(w.LblOut()->text(), QStringLiteral("99, "));
    EXPECT_TRUE(w.focusWidget() && w.focusWidget()->objectName() == QLatin1String("PicFocus"))
        << "a clicked key hands the focus back";
    // Closes the window while 99 is still an unfinished entry, with no "=" pressed; that entry
    // counts as the closing value, and it stays readable on the hidden window.
    key(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(w.HesMak_Deger(), 99);
}

TEST(CalculatorWindow, TheLauncherRemembersTheClosingValue)
{
    // Windows list the framework's own tools by asking for them.
    EXPECT_TRUE(MdlWQForm::hasTool(QStringLiteral("Hesap Makinası")));
    EXPECT_TRUE(MdlWQForm::hasTool(QStringLiteral("Not Sayfası")));
    EXPECT_FALSE(MdlWQForm::hasTool(QStringLiteral("Yok Böyle Araç")));
    MdlWQForm::gHesMak_DegerAta(12.5);
    // Whatever happens, the modal loop ends.
    QTimer guard;
    // gAracAl() below blocks until the calculator closes, so both timers must be running before
    // the call. This one closes whatever window is modal every five seconds, which turns a hang
    // into a failed expectation.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    guard.start(5000);
    // Plays the keys once the calculator is the modal window.
    QTimer player;
    // Polls until the active modal window is a visible calculator; earlier ticks do nothing.
    QObject::connect(&player, &QTimer::timeout, [&player] {
        auto *w = qobject_cast<FrmWQHesMak *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        // Stopped before typing, since a repeating timer could otherwise play the keys a second
        // time.
        player.stop();
        EXPECT_EQ(w->LblOut()->text(), QStringLiteral("12,5 "));
        // Works on the remembered start value: 12.5 * 2 = 25, then Escape ends the modal loop with
        // 25 as the closing value.
        key(w, Qt::Key_Asterisk, Qt::KeypadModifier);
        key(w, Qt::Key_2);
        key(w, Qt::Key_Enter, Qt::KeypadModifier);
        key(w, Qt::Key_Escape);
    });
    player.start(20);
    MdlWQForm::gAracAl(QStringLiteral("Hesap Makinası"));
    EXPECT_DOUBLE_EQ(MdlWQForm::gHesMak_Deger(), 25);
    MdlWQForm::gHesMak_Forget();
    EXPECT_DOUBLE_EQ(MdlWQForm::gHesMak_Deger(), 25) << "kept in the settings";
}

}  // namespace
