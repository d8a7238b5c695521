// Asking for a password, and for a new one twice, through the input box.

#include "common/helpers/MessageSeam.h"
#include "ui/dialogs/tests/DialogsTestSupport.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/services/MdlQuxorGenel_Passwords.h"

#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace dlgtest;
using namespace MdlQuxorGenel;

namespace {

// A confirmed entry returns false and a cancelled one true. The upper case follows Turkish rules:
// the i of "gizli" becomes a dotted capital, which a plain conversion would not give.
TEST(PasswordBox, ConfirmedEntryComesBackInUpperCase)
{
    DialogScript script;
    script.then([](QDialog *d) {
        FrmWQInputBox *f = box(d);
        EXPECT_EQ(f->CtlForm1->caption(), QStringLiteral("Parola"));
        EXPECT_TRUE(f->gridEX->colIsPassword(QStringLiteral("Parola")));
        EXPECT_EQ(f->GridEX1->columns().item(1)->caption(), QStringLiteral("Eski Parola"));
        enterLine(f, 0, QStringLiteral("gizli"));  // Enter in the only field confirms
        QApplication::processEvents();
    });
    QString password;
    EXPECT_FALSE(App_ParolaSor(password, QStringLiteral("Eski Parola")));
    EXPECT_EQ(password, QStringLiteral("GİZLİ"));
    // Cancelling must leave the caller's string as it was, hence a variable with a value already
    // in it.
    script.then([](QDialog *d) { QTest::mouseClick(box(d)->cmdCancel, Qt::LeftButton); });
    QString untouched = QStringLiteral("ESKI");
    EXPECT_TRUE(App_ParolaSor(untouched, QStringLiteral("Parola")));
    EXPECT_EQ(untouched, QStringLiteral("ESKI"));
}

// The first round differs in its last letter, which brings one message and the box again. The
// second differs only in case and is accepted, giving the upper-case form. The result is 0 for an
// accepted password and 1 for a cancelled box.
TEST(PasswordBox, NewPasswordIsAskedUntilBothEntriesMatch)
{
    qx::ScriptedMessages messages;
    DialogScript script;
    // The returned step runs after this call has ended, so it keeps its own copies of both
    // entries.
    auto twice = [](const QString &a, const QString &b) {
        return [a, b](QDialog *d) {
            FrmWQInputBox *f = box(d);
            EXPECT_EQ(f->CtlForm1->caption(), QStringLiteral("Yeni Parola"));
            enterLine(f, 0, a);
            enterLine(f, 1, b);
            QApplication::processEvents();
        };
    };
    script.then(twice(QStringLiteral("abc"), QStringLiteral("abd")));
    script.then(twice(QStringLiteral("abc"), QStringLiteral("ABC")));
    QString password;
    EXPECT_EQ(App_ParolaYeniSor(password), 0);
    EXPECT_EQ(password, QStringLiteral("ABC"));
    EXPECT_EQ(script.count(), 2);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Girdiğiniz Şifre Uyuşmuyor Lütfen Takrar Deneyin."));
    script.then([](QDialog *d) { QTest::mouseClick(box(d)->cmdCancel, Qt::LeftButton); });
    EXPECT_EQ(App_ParolaYeniSor(password), 1);
}

}  // namespace
