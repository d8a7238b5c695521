#pragma once
// What a module's main-window test asks of each key: the windows it opened
// (each closed as it shows), the messages it showed, answered by the scripted
// boxes; header-only for the module tests, which link the windows.

#include "common/helpers/MessageSeam.h"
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

}  // namespace quxor::testing
