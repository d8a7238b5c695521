// The base of module windows: keyed items and the module's go-to menu in the
// chrome's menu, the check items kept as options, and the one close that
// saves them and leaves the next-window code.

#include "common/helpers/MdlReg.h"
#include "testing/TempDirTest.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/ModuleWindow.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

int &leftGoTo()
{
    static int code = -1;
    return code;
}

const QString kSection = QStringLiteral("Deneme\\Pencere");

class Window : public ModuleWindow
{
public:
    Window() : ModuleWindow(nullptr, module())
    {
        setWindowTitle(QStringLiteral("Deneme"));
        setOptionsKey(kSection, UserSettings);
        new QVBoxLayout(this);
        makeChrome(kSection);
        QMenu *m = chrome_->addMenu(QStringLiteral("&Deneme"));
        addItem(m, QStringLiteral("Seviyelendir"), QStringLiteral("Seviyelendir"), {}, true);
        addGoToMenu(QStringLiteral("Mükellef"));
        finishChrome(QStringLiteral("Mükellef"));
        keepChecked(QStringLiteral("Seviyelendir"));
    }
    void menuClick(const QString &key) override { clicks << key; }
    QStringList clicks;
    int saves = 0, closings = 0;
    int closeOnShow = -1;  // a next-window code: the window closes while it is being shown

protected:
    void showEvent(QShowEvent *e) override
    {
        ModuleWindow::showEvent(e);
        if (closeOnShow >= 0)
            FormClosed(closeOnShow);
    }
    void saveOptions() override { ++saves; }
    void closing() override { ++closings; }

private:
    static const Module &module()
    {
        static const Module m = [] {
            Module v;
            v.setGoTo = [](int code) { leftGoTo() = code; };
            v.goToMenu = QStringLiteral("&Git");
            v.goToItems = {{QStringLiteral("Hesap Planı"), QKeySequence(Qt::SHIFT | Qt::Key_F2), 1, QStringLiteral("Hesap_Planı")},
                           {QStringLiteral("Mükellef Seçimi"), QKeySequence(Qt::SHIFT | Qt::Key_F5), 0, QString()}};
            return v;
        }();
        return m;
    }
};

class ModuleWindowTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path());
        leftGoTo() = -1;
    }
    void TearDown() override
    {
        MdlReg::RegXmlSave();
        MdlReg::setStoreFolder(QString());
    }
};

TEST_F(ModuleWindowTest, GoToItemClosesWithItsCodeOnceAndKeepsTheCheckItems)
{
    Window w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.action(QStringLiteral("Seviyelendir"))->setChecked(true);
    ASSERT_TRUE(w.action(QStringLiteral("Hesap_Planı")));
    QTest::keyClick(&w, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_TRUE(w.clicks.isEmpty());
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(leftGoTo(), 1);
    EXPECT_EQ(w.goToCode(), 1);
    EXPECT_EQ(MdlReg::RegValue(0, kSection, QStringLiteral("Seviyelendir"), 0).toInt(), 1);
    // The close button after the close changes nothing.
    w.close();
    w.FormClosed(0);
    EXPECT_EQ(leftGoTo(), 1);
    EXPECT_EQ(w.saves, 1);
    EXPECT_EQ(w.closings, 1);

    // The next window starts with the kept state.
    Window again;
    EXPECT_TRUE(again.action(QStringLiteral("Seviyelendir"))->isChecked());
}

TEST_F(ModuleWindowTest, EscapeClosesWithoutANextWindowAndTheTaxpayerItemRunsTheWindowsKey)
{
    Window w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_F5, Qt::ShiftModifier);
    emit w.chrome()->form()->SBarClick();
    EXPECT_EQ(w.clicks, (QStringList{QStringLiteral("Mükellef"), QStringLiteral("Mükellef")}));
    EXPECT_FALSE(w.isHidden());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(leftGoTo(), 0);
    EXPECT_EQ(w.saves, 1);
    EXPECT_EQ(MdlReg::RegValue(0, kSection, QStringLiteral("Seviyelendir"), 9).toInt(), 0);
}

// The modal loop ends whenever the window closes: while it is being shown
// (before any loop runs), from a timer once it runs, by Esc.
TEST_F(ModuleWindowTest, TheModalLoopEndsHoweverEarlyTheWindowCloses)
{
    const struct {
        const char *how;
        int code;
    } cases[] = {{"while shown", 4}, {"from a timer", 2}, {"by Esc", 0}};
    for (const auto &c : cases) {
        Window w;
        bool hung = false;
        const QString how = QString::fromUtf8(c.how);
        if (how == QLatin1String("while shown"))
            w.closeOnShow = c.code;
        else if (how == QLatin1String("from a timer"))
            QTimer::singleShot(0, &w, [&w, &c] { w.FormClosed(c.code); });
        else
            QTimer::singleShot(0, &w, [&w] { QTest::keyClick(&w, Qt::Key_Escape); });
        // A loop left waiting is ended the hard way after 3 s, and counts as hung.
        QTimer::singleShot(3000, &w, [&w, &hung] {
            hung = true;
            w.show();
            w.hide();
        });
        EXPECT_EQ(w.runModal(), c.code) << c.how;
        EXPECT_FALSE(hung) << c.how;
        EXPECT_TRUE(w.isHidden()) << c.how;
        EXPECT_EQ(w.saves, 1) << c.how;
    }
}

}  // namespace
