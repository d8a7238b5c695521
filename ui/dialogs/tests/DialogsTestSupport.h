#pragma once
// What the dialog tests share: readable failure output for Qt values, and
// typing into the input box's card as a user does.

#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <ostream>

#include "testing/PrintQt.h"

namespace dlgtest {

inline FrmWQInputBox *box(QDialog *d) { return qobject_cast<FrmWQInputBox *>(d); }

// Characters as the keyboard sends them (Turkish letters included).
inline void typeChars(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Opens the editor of a line (from 0) with a double click, as a user does.
inline QWidget *openLine(FrmWQInputBox *f, int line)
{
    GridCardView *card = f->GridEX1->cardView();
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(line).center());
    return card->editor();
}

// Types a text into a line's editor without leaving it.
inline QLineEdit *typeLine(FrmWQInputBox *f, int line, const QString &text)
{
    auto *le = qobject_cast<QLineEdit *>(openLine(f, line));
    if (!le)
        return nullptr;
    le->selectAll();
    QTest::keyClick(le, Qt::Key_Backspace);
    typeChars(le, text);
    return le;
}


// Types into a line and presses Enter there.
inline void enterLine(FrmWQInputBox *f, int line, const QString &text)
{
    if (QLineEdit *le = typeLine(f, line, text))
        QTest::keyClick(le, Qt::Key_Return);
}

}  // namespace dlgtest
