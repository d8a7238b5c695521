/*
 * Drives ctrlGridText as a user would, with key and mouse events sent to its inner line edits, and
 * checks the text, the caret and the value that come out. The fixture gives each test a shown
 * window with the control focused and formatted as "#,##0.00". Typing goes through keys() into
 * numericBox(), and shown() and caret() read the result back from the control. The numeric tests
 * expect a decimal comma and a thousands point, whatever characters the format uses. The later
 * ones switch to textBox() for password and plain text, and try pasting and the owner's signals.
 */
#include "ui/forms/ctrlGridText.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

// The control is a child of win, which owns and deletes it, so there is no TearDown. Tests that
// need a fresh entry into the box must clear its focus first, because SetUp has already focused
// it.
class CtrlGridTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        win.resize(300, 80);
        ed = new ctrlGridText(&win);
        ed->Move(10, 10, 200, 22);
        ed->setTextFormat(QStringLiteral("#,##0.00"));
        win.show();
        win.activateWindow();
        // Focus events reach a widget only in an active window, and the control's caret handling
        // starts from them.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&win)) << "the window never became active";
        focus();
    }
    void focus()
    {
        ed->SetFocus();
        QApplication::processEvents();  // the focus entry places the caret
    }
    // A key sequence: letters as typed characters, '<' Backspace, 'D' Delete, 'H' Home, 'E' Esc.
    void keys(const QString &s)
    {
        QLineEdit *b = ed->numericBox();
        // The four command characters cannot be typed as text through this helper; '<', 'D', 'H'
        // and 'E' turn into keys.
        for (const QChar c : s) {
            switch (c.unicode()) {
            case '<': QTest::keyClick(b, Qt::Key_Backspace); break;
            case 'D': QTest::keyClick(b, Qt::Key_Delete); break;
            case 'H': QTest::keyClick(b, Qt::Key_Home); break;
            case 'E': QTest::keyClick(b, Qt::Key_Escape); break;
            default: {
                // Key code 0 with the character as text makes the control go by the text alone,
                // whatever the keyboard layout. sendEvent delivers at once, so the box has handled
                // one character before the next is sent.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(b, &press);
            }
            }
        }
    }
    QString shown() const { return ed->DisplayValue(); }
    int caret() const { return ed->SelStart(); }
    QWidget win;
    ctrlGridText *ed = nullptr;
};

TEST_F(CtrlGridTextTest, SeparatorsComeFromTheFormat)
{
    struct Case { const char *format; const char *dec; const char *thou; int decimals; };
    // In the format a comma asks for grouping and a point for decimals, but the separators shown
    // are the other way round. A part the format lacks gives an empty separator: "#0.0" has no
    // grouping, "#,##0" no decimals.
    const Case cases[] = {
        {"#,##0.00", ",", ".", 2},
        {"#0.0", ",", "", 1},
        {"Standard", ",", ".", 2},
        {"#,##0", "", ".", 0},
        {"0", "", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        ed->setTextFormat(QString::fromLatin1(c.format));
        EXPECT_EQ(ed->decimalSeparator(), QString::fromLatin1(c.dec));
        EXPECT_EQ(ed->thousandsSeparator(), QString::fromLatin1(c.thou));
        EXPECT_EQ(ed->decimalCount(), c.decimals);
    }
}

TEST_F(CtrlGridTextTest, NumericKeysFormatLive)
{
    struct Case { const char *start; const char *typed; bool negative; double max; const char *shown; int caret; };
    // A maximum of 0 means no limit, as 1234 passes with it. In the "1,59" row the 7 goes in
    // behind the comma, giving 1,759, which rounds to 1,76. With a maximum of 100 the third 9
    // would make 999, so it is refused and 99 stays. A minus typed after the digit still lands in
    // front.
    const Case cases[] = {
        {"", "", false, 0, "0,00", 1},
        {"", "1234", false, 0, "1.234,00", 5},
        {"", "1234.5", false, 0, "1.234,50", 7},
        {"", "1234,5", false, 0, "1.234,50", 7},
        {"", "1234,500", false, 0, "1.234,50", 8},       // a digit behind the last decimal is dropped
        {"1,59", ",7", false, 0, "1,76", 3},             // the decimals are replaced by rounding
        {"", "99", false, 100, "99,00", 2},
        {"", "999", false, 100, "99,00", 2},             // over the limit: refused
        {"", "-5", false, 0, "5,00", 1},                 // no sign allowed
        {"", "-5", true, 0, "-5,00", 2},
        {"", "5-", true, 0, "-5,00", 2},
        {"12", "H", true, 0, "12,00", 0},
        {"1234", "D", false, 0, "0,00", 1},
        {"", "abc", false, 0, "0,00", 1},                // letters are swallowed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.typed);
        // One control serves all the rows, so sign and limit are set anew before the value.
        ed->setNegativeValue(c.negative);
        ed->setMaxValue(c.max);
        // The box is still focused from the row before. Without leaving it, focus() would be no
        // new entry and the caret would stay where the last row left it.
        ed->numericBox()->clearFocus();
        // An empty start stands for no value at all and is passed as an invalid QVariant, not as
        // an empty string.
        ed->setValue(QString::fromLatin1(c.start).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(c.start)));
        focus();
        keys(QString::fromLatin1(c.typed));
        EXPECT_EQ(shown(), QString::fromLatin1(c.shown));
        EXPECT_EQ(caret(), c.caret);
    }
}

TEST_F(CtrlGridTextTest, BackspaceOverSeparatorsAndEscPutsBackTheOldValue)
{
    ed->numericBox()->clearFocus();
    ed->setValue(1234.5);
    focus();
    // This is the value Esc has to bring back, so it must already be held before any key is
    // pressed.
    EXPECT_DOUBLE_EQ(ed->oldValue(), 1234.5);
    QLineEdit *b = ed->numericBox();
    // In "1.234,50" the comma is at index 5, so position 6 is just behind it. Backspace there
    // steps over the comma to 5 and deletes nothing.
    b->setCursorPosition(6);  // just right of the decimal comma
    keys(QStringLiteral("<"));
    EXPECT_EQ(shown(), QStringLiteral("1.234,50"));
    EXPECT_EQ(caret(), 5);
    b->setCursorPosition(2);  // right of the thousands point: removed and put back
    keys(QStringLiteral("<"));
    EXPECT_EQ(shown(), QStringLiteral("1.234,50"));
    // What the 9 produces does not matter, just that the text differs, so that Esc has something
    // to undo.
    keys(QStringLiteral("9"));
    EXPECT_NE(shown(), QStringLiteral("1.234,50"));
    int cancels = 0;
    QObject::connect(ed, &ctrlGridText::Cancel, [&] { ++cancels; });
    keys(QStringLiteral("E"));
    EXPECT_EQ(cancels, 1);
    EXPECT_DOUBLE_EQ(ed->value().toDouble(), 1234.5);
}

TEST_F(CtrlGridTextTest, ValueChangeAndModes)
{
    int changes = 0;
    QObject::connect(ed, &ctrlGridText::Change, [&] { ++changes; });
    ed->setEventRaise(false);
    ed->setValue(12.5);
    EXPECT_EQ(changes, 0);
    // Turning events off silences the Change signal but not the changed mark.
    EXPECT_TRUE(ed->changed());  // the control is visible
    ed->setEventRaise(true);
    ed->setValue(QVariant());
    EXPECT_EQ(shown(), QString());
    EXPECT_GE(changes, 1);
    // Empty and zero are kept apart on screen but not in the value: the box shows nothing while
    // value() gives a 16-bit zero.
    EXPECT_EQ(ed->value(), QVariant(qint16(0)));

    ed->setTextType(ctrlGridText::Password);
    ed->setValue(QStringLiteral("gizli"));
    EXPECT_EQ(ed->textBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ed->value(), QVariant(QStringLiteral("gizli")));
    ed->setTextType(ctrlGridText::PlainText);
    EXPECT_EQ(ed->textBox()->echoMode(), QLineEdit::Normal);
    // A type that is none of the known ones hides both boxes, and value() then has nothing to
    // return.
    ed->setTextType(9);
    EXPECT_FALSE(ed->numericBox()->isVisible());
    EXPECT_FALSE(ed->textBox()->isVisible());
    EXPECT_FALSE(ed->value().isValid());
}

TEST_F(CtrlGridTextTest, PasteIsRefusedAndARightClickLeavesTheClipboard)
{
    QApplication::clipboard()->setText(QStringLiteral("777"));
    // The 5 typed and the 777 on the clipboard differ, so a paste by any of the routes below would
    // show. The middle button is among them because it pastes the selection on X11.
    keys(QStringLiteral("5"));
    QTest::keyClick(ed->numericBox(), Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(ed->numericBox(), Qt::RightButton);
    QTest::mouseClick(ed->numericBox(), Qt::MiddleButton);
    EXPECT_EQ(shown(), QStringLiteral("5,00"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("777"));
    ed->setTextType(ctrlGridText::Password);
    ed->SetFocus();
    QTest::keyClick(ed->textBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed->textBox()->text(), QString());
    ed->setTextType(ctrlGridText::PlainText);
    ed->SetFocus();
    QTest::keyClick(ed->textBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ed->textBox()->text(), QStringLiteral("777"));  // plain text may be pasted
}

TEST_F(CtrlGridTextTest, KeyDownMayDropAKeyAndTheButtonReturnsTheFocus)
{
    // The code arrives by reference, and setting it to 0 tells the control to drop the key. Delete
    // comes in as 46 here, not as Qt's own key value.
    QObject::connect(ed, &ctrlGridText::KeyDown, [](int &code, int &) {
        if (code == 46)
            code = 0;
    });
    keys(QStringLiteral("42"));
    keys(QStringLiteral("D"));
    EXPECT_EQ(shown(), QStringLiteral("42,00"));  // Delete was taken by the owner
    int clicks = 0;
    QObject::connect(ed, &ctrlGridText::ButtonClick, [&] { ++clicks; });
    ed->setButtonVisible(true);
    auto *btn = ed->findChild<QWidget *>(QStringLiteral("cmdButton"));
    ASSERT_TRUE(btn);
    // The button takes its room from the box, which must get narrower than the control.
    EXPECT_LT(ed->numericBox()->width(), ed->width());
    QTest::mouseClick(btn, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ed->numericBox()->hasFocus());
}
