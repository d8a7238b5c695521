// The window kit: a window's messages carry its name, caption and choices
// to the message box, and the wait cursor stays until the last wait ends.
#include "ui/forms/WindowKit.h"

#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(WindowKit, AMessageCarriesTheWindowsNameCaptionAndChoices)
{
    qx::ScriptedMessages box;
    // One answer is queued for two messages. The first takes it and returns ResNo; the second has
    // none left and comes back with ResOk, its single button.
    box.answer(qx::ResNo);
    const WindowKit::Messages say(QStringLiteral("FrmMuhHesap"), QStringLiteral("Hesap Planı"));
    EXPECT_EQ(say.say(QStringLiteral("Silinsin mi?"), qx::IconQuestion, qx::MsgYesNo, 1, 3), qx::ResNo);
    EXPECT_EQ(say.sayTitled(QStringLiteral("Başka"), QStringLiteral("Bitti")), qx::ResOk);
    // An ASSERT, because the lines below index shown() and would read past its end if a message
    // were absent.
    ASSERT_EQ(box.count(), 2);
    const qx::MessageRequest &q = box.shown()[0];
    EXPECT_EQ(q.source, QStringLiteral("FrmMuhHesap"));
    EXPECT_EQ(q.title, QStringLiteral("Hesap Planı"));
    EXPECT_EQ(q.text, QStringLiteral("Silinsin mi?"));
    EXPECT_EQ(q.icon, int(qx::IconQuestion));
    EXPECT_EQ(q.buttons, int(qx::MsgYesNo));
    EXPECT_EQ(q.defaultButton, 1);
    EXPECT_EQ(q.timeoutSeconds, 3);
    EXPECT_EQ(box.shown()[1].title, QStringLiteral("Başka"));
    // sayTitled was given no buttons, so this pins OK alone as its default.
    EXPECT_EQ(box.shown()[1].buttons, int(qx::MsgOk));
}

// An unanswered question takes its default: No when asked so.
TEST(WindowKit, AQuestionIsYesOnlyWhenAnsweredYes)
{
    qx::ScriptedMessages box;
    const WindowKit::Messages say(QStringLiteral("w"));
    // The one queued Yes is used up by "a". Question "b" passes true, which makes button 1 (No,
    // counted from 0) its default, so it yields false. Question "c" goes unanswered too, but its
    // default is Yes.
    box.answer(qx::ResYes);
    EXPECT_TRUE(say.ask(QStringLiteral("a")));
    EXPECT_FALSE(say.ask(QStringLiteral("b"), true));
    EXPECT_TRUE(say.ask(QStringLiteral("c")));
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.shown()[1].defaultButton, 1);
    EXPECT_EQ(box.shown()[1].icon, int(qx::IconQuestion));
}

TEST(WindowKit, TheWaitCursorStaysUntilTheLastWaitEnds)
{
    // The override cursor belongs to the whole application, so one left behind by an earlier test
    // would spoil the checks below. Stop here rather than report a misleading failure.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WindowKit::BusyCursor outer;
        {
            WindowKit::BusyCursor inner;
            // Qt keeps override cursors on a stack. The inner wait gives its entry back on the
            // first release; a second release, or its destructor, must not pop another, since that
            // would take away the outer wait's cursor while it is still running.
            inner.release();
            inner.release();  // once only
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    // The outer wait calls no release, so this shows that leaving the scope is enough to restore
    // the cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
