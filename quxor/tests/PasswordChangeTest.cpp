// The password change of the main window in single-user mode, through its
// boxes with real key events.
#include "StartFixture.h"

#include "quxor/FrmWQ_Ana.h"
#include "quxor/MdlWQ_Quxor.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/ProgramState.h"

#include "ui/forms/MdlWQForm.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>

namespace {

using namespace quxor::testing;

// Answers the next password boxes in turn with these texts (null: cancel).
void answerPasswordBoxes(QStringList *answers, QStringList *seen)
{
    auto *t = new QTimer(qApp);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [answers, seen, t]() {
        auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!d || d->property("answered").toBool())
            return;
        d->setProperty("answered", true);
        *seen << d->objectName();
        if (answers->isEmpty()) {
            t->deleteLater();
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        const QString a = answers->takeFirst();
        if (answers->isEmpty())
            t->deleteLater();
        if (a.isNull()) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        QLineEdit *edit = d->findChild<QLineEdit *>();
        typeText(edit, a);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    t->start();
}

class PasswordChangeTest : public StartFixture
{
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        install();
        usersDocumentWithPassword(QStringLiteral("ESKİ"));
        LoginAnswer login = typedLogin(QStringLiteral("ali"), QStringLiteral("eski"));
        answerNextLogin(&login);
        ASSERT_EQ(MdlWQ_Quxor::Main({}), 0);
        ASSERT_NE(MdlWQ_Quxor::mainWindow(), nullptr);
    }
};

TEST_F(PasswordChangeTest, RightOldPasswordAndTwoEqualNewOnesChangeIt)
{
    MdlWQForm::ScriptedMsgBox box;
    QStringList answers{QStringLiteral("eski"), QStringLiteral("yeni"), QStringLiteral("yeni")}, seen;
    answerPasswordBoxes(&answers, &seen);
    MdlWQ_Quxor::mainWindow()->menuClick(QStringLiteral("Şifre"));
    EXPECT_EQ(seen, (QStringList{"EskiParola", "YeniParola", "YeniParolaTekrar"}));
    EXPECT_TRUE(MdlNewWQKur::WQKur_ServerPasswordCheck(QStringLiteral("YENİ"), usersDocument()));
    EXPECT_FALSE(MdlNewWQKur::WQKur_ServerPasswordCheck(QStringLiteral("ESKİ"), usersDocument()));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Parola başarı ile değiştirildi."));
    EXPECT_EQ(ProgramState::APP_UserId(), MdlNewWQKur::puUserID_str(QStringLiteral("ALİ")));
}

TEST_F(PasswordChangeTest, WrongOldPasswordEndsTheChangeSilently)
{
    MdlWQForm::ScriptedMsgBox box;
    QStringList answers{QStringLiteral("yanlis")}, seen;
    answerPasswordBoxes(&answers, &seen);
    MdlWQ_Quxor::mainWindow()->menuClick(QStringLiteral("Şifre"));
    EXPECT_EQ(seen, (QStringList{"EskiParola"}));
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(MdlNewWQKur::WQKur_ServerPasswordCheck(QStringLiteral("ESKİ"), usersDocument()));
}

TEST_F(PasswordChangeTest, DifferingNewPasswordsAreAskedAgain)
{
    MdlWQForm::ScriptedMsgBox box;
    QStringList answers{QStringLiteral("eski"), QStringLiteral("bir"), QStringLiteral("iki"), QStringLiteral("üç"),
                        QStringLiteral("üç")},
        seen;
    answerPasswordBoxes(&answers, &seen);
    MdlWQ_Quxor::mainWindow()->menuClick(QStringLiteral("Şifre"));
    EXPECT_EQ(seen.size(), 5);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Parolalar birbirini tutmuyor."));
    EXPECT_TRUE(MdlNewWQKur::WQKur_ServerPasswordCheck(QStringLiteral("ÜÇ"), usersDocument()));
}

}  // namespace
