#pragma once
// What the module tests share, header-only (they link the windows): a key's
// answer (the windows it opened, each closed as it shows, and the messages it
// showed, answered by the scripted boxes), the entry's parameters as the
// program hands them over, and a run driven once its main window shows.

#include "common/helpers/MessageSeam.h"
#include "common/services/ModuleEntry.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>

namespace quxor::testing {

// Runs `click` with every window but `main` closed as soon as it shows; the
// number of windows opened and messages shown (0: the key stayed silent).
inline int keyAnswers(QWidget *main, const std::function<void()> &click, QStringList *windows = nullptr)
{
    QStringList opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t != main && t->isVisible() && t->isWindow() && !t->inherits("QMenu")) {
                opened << t->objectName();
                t->close();
                if (auto *d = qobject_cast<QDialog *>(t))
                    d->reject();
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

}  // namespace quxor::testing
