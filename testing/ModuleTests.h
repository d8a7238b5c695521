#pragma once
// What the module tests share, header-only (they link the windows): a key's
// answer (the windows it opened, each closed as it shows, and the messages it
// showed, answered by the scripted boxes), the entry's parameters as the
// program hands them over, a run driven once its main window shows, and the
// main machine's endings of a workstation's run through the link, and the
// task panel's walk between its groups.

#include "common/helpers/MessageSeam.h"
#include "common/services/ModuleEntry.h"
#include "testing/fakes/FakeLinkSocket.h"
#include "testing/fakes/FakeMainMachine.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace quxor::testing {

// Runs `click` with every window but `main` closed as soon as it shows; the
// number of windows opened and messages shown (0: the key stayed silent).
inline int keyAnswers(QWidget *main, const std::function<void()> &click, QStringList *windows = nullptr)
{
    QStringList opened;
    QTimer closer;
    QList<QPointer<QDialog>> closed, endedAgain;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *t : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QDialog *>(t);
            if (t != main && t->isVisible() && t->isWindow() && !t->inherits("QMenu")) {
                opened << t->objectName();
                t->close();
                if (d) {
                    d->reject();
                    closed << d;
                }
            } else if (d && closed.contains(d) && !endedAgain.contains(d) && !d->isVisible() && d->testAttribute(Qt::WA_ShowModal)) {
                // Closed while it was being shown, before exec() ran its loop
                // (a timer due inside the show): that loop would wait for a
                // hidden dialog. Shown again once, so that ending it ends the loop.
                endedAgain << d;
                d->show();
                d->done(QDialog::Rejected);
            }
        }
    });
    closer.start(30);
    MdlWQForm::ScriptedMsgBox box;
    qx::ScriptedMessages messages;
    click();
    closer.stop();
    if (windows)
        *windows = opened;
    return int(opened.size()) + box.count() + messages.count();
}

// The entry's parameters: the engine (1 PostgreSQL), the data root, the
// usage mode (0 workstation, 1 single user), the user and the socket.
inline QVariantList moduleParams(bool pg, const QString &root, int usageMode, QObject *socket = nullptr)
{
    using namespace quxor::ModuleParam;
    QVariantList p = quxor::emptyModuleParams();
    p[DbEngine] = pg ? 1 : 0;
    p[DataRoot] = root;
    p[UsageMode] = usageMode;
    p[UserName] = QStringLiteral("AYŞE");
    if (socket)
        p[Socket] = QVariant::fromValue(socket);
    return p;
}

// Runs `entry` (the module's run); `onMain` once the shown top window named
// `mainName` has been showing a while. A run that does not come back is let
// go after 15 s (every dialog ended, shown or not) and *hung set.
inline int runWhenShown(const QString &mainName, const std::function<int()> &entry,
                        const std::function<void(QWidget *)> &onMain, bool *hung)
{
    *hung = false;
    QTimer driver;
    int seen = 0;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget *main = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == mainName && w->isVisible())
                main = w;
        if (!main || ++seen != 3)
            return;
        driver.stop();
        onMain(main);
    });
    driver.start(25);
    QTimer letGo;
    letGo.setSingleShot(true);
    QObject::connect(&letGo, &QTimer::timeout, [&] {
        *hung = true;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && (d->isVisible() || d->testAttribute(Qt::WA_ShowModal))) {
                d->show();
                d->done(QDialog::Rejected);
            }
        letGo.start(500);
    });
    letGo.start(15000);
    return entry();
}

// With the focus in `panel` of the shown and active `window`: Ctrl+Tab goes
// to a group and, again, to another, the focus staying in the panel;
// Ctrl+Shift+Tab goes back to the first.
inline void expectCtrlTabWalksPanelGroups(QWidget *window, CtlTPanel *panel)
{
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    panel->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    const QString first = panel->lastGroupKey();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    const QString second = panel->lastGroupKey();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(second, first);
    QWidget *f = QApplication::focusWidget();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f == panel || panel->isAncestorOf(f)) << f->metaObject()->className();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(panel->lastGroupKey(), first);
}

// The texts a run showed, through the message seam and the module's boxes.
inline QStringList shownTexts(const qx::ScriptedMessages &shown, const MdlWQForm::ScriptedMsgBox &box)
{
    QStringList t;
    for (const auto &m : shown.shown())
        t << m.text;
    for (const auto &b : box.calls())
        t << b.content;
    return t;
}

// A workstation's run of the module: entered with `socket` as the run's
// socket (usage mode 0) on a taxpayer and year chosen, `act` called with the
// main window once it shows; the next-module code.
using LinkRun = std::function<int(QObject *socket, const std::function<void(QWidget *)> &act)>;

// The main machine's endings as the link's socket reports them (the fake
// socket): the close order without and with a text, the link closed, socket
// error 0 and another error. Each ends the run with 0, shows its text or
// nothing, and the link lets go of the socket.
inline void expectLinkEndings(const LinkRun &run)
{
    const struct {
        const char *name;
        std::function<void(FakeLinkSocket &)> event;
        const char *shown;  // nullptr: ends silently
    } cases[] = {
        {"close order without a text", [](FakeLinkSocket &s) { s.arrive(QStringLiteral("KAPAT"), QString()); }, nullptr},
        {"close order with a text",
         [](FakeLinkSocket &s) { s.arrive(QStringLiteral("KAPAT"), QStringLiteral("  Sunucu kapatılıyor  ")); },
         "Sunucu kapatılıyor"},
        {"link closed", [](FakeLinkSocket &s) { s.sink()->Raise_Close(); },
         "Sunucu ile iletişim kesildi! Program sonlandırılıyor!..."},
        {"socket error 0",
         [](FakeLinkSocket &s) {
             bool cancel = false;
             s.sink()->Raise_Error(0, QStringLiteral("yok"), 0, {}, {}, 0, cancel);
         },
         nullptr},
        {"socket error",
         [](FakeLinkSocket &s) {
             bool cancel = false;
             s.sink()->Raise_Error(10054, QStringLiteral("bağlantı koptu"), 0, {}, {}, 0, cancel);
         },
         "10054:bağlantı koptu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeLinkSocket sock;
        qx::ScriptedMessages shown;
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(run(&sock, [&](QWidget *) { c.event(sock); }), 0);
        const QStringList texts = shownTexts(shown, box);
        if (c.shown)
            EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.shown)});
        else
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
        EXPECT_EQ(sock.sink(), nullptr) << "the link lets go of the socket";
        EXPECT_FALSE(MdlCtlForm::puQuit_bln());
    }
}

// The same run on the real client socket (`sock`, not yet connected),
// connected to the loopback main machine as the program hands it over: the
// user's Esc goes back to the launcher with 1; the close order, padded with
// NUL as the wire pads it, ends with 0 and its text trimmed, or silently
// without a text; a lost link ends with 0 and its message.
template <class Socket>
void expectLoopbackEndings(Socket &sock, const LinkRun &run)
{
    FakeMainMachine machine;
    ASSERT_TRUE(machine.start());
    const struct {
        const char *name;
        std::function<void(QWidget *)> act;
        int code;
        QString told;
    } cases[] = {
        {"Esc", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }, 1, {}},
        {"close order padded with NUL",
         [&](QWidget *) { machine.send(QStringLiteral("KAPAT"), QStringLiteral("  Gün sonu") + QString(30, QChar(0))); }, 0,
         QStringLiteral("Gün sonu")},
        {"close order without a text", [&](QWidget *) { machine.send(QStringLiteral("KAPAT"), QString(12, QChar(0))); }, 0,
         {}},
        {"link lost", [&](QWidget *) { machine.closeClient(); }, 0,
         QStringLiteral("Sunucu ile iletişim kesildi! Program sonlandırılıyor!...")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!sock.IsOnline())
            ASSERT_TRUE(machine.connectWorkstation(&sock));
        qx::ScriptedMessages shown;
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(run(&sock, c.act), c.code);
        const QStringList texts = shownTexts(shown, box);
        if (c.told.isEmpty())
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
        else
            EXPECT_EQ(texts, QStringList{c.told});
        EXPECT_FALSE(MdlCtlForm::puQuit_bln());
    }
    sock.Bitir();
}

}  // namespace quxor::testing
