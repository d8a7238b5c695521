// The run's end every module shares: only the module's own windows go, an
// owned one with its owner, and the module's hook runs after its windows and
// before its connections are closed.

#include "ui/services/ModuleStart.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

namespace {

QDialog *windowOf(int kind, QWidget *owner = nullptr)
{
    auto *d = new QDialog(owner);
    d->setProperty("quxorModule", kind);
    return d;
}

TEST(ModuleStart, TheRunsEndTakesTheModulesWindowsOnlyAndRunsItsHookBetween)
{
    QPointer<QDialog> main = windowOf(3);
    QPointer<QDialog> owned = windowOf(3, main);
    QPointer<QDialog> other = windowOf(2);
    QPointer<QDialog> plain = new QDialog;
    owned->show();
    bool hookSawWindowsGone = false;
    quxor::closeModule(3, [&] { hookSawWindowsGone = main.isNull() && owned.isNull() && !other.isNull(); });
    EXPECT_TRUE(hookSawWindowsGone);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(owned.isNull());
    ASSERT_FALSE(other.isNull());
    ASSERT_FALSE(plain.isNull());
    delete other.data();
    delete plain.data();
}

}  // namespace
