// The main window: every key of the table opens its window or says that it is
// not in this version, menu and panel share the dispatch, the write right
// closes every data-changing path, the tax-kind captions follow the firm and
// the year, and Ctrl+Tab walks the panel's groups.
#include "MuhMainWindowFixture.h"

#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Islem.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/MuhMenu.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_NewYear.h"
#include "qxrforms/FrmQxrAcklm.h"
#include "qxrforms/core/MdlAcklm.h"
#include "muh/MuhPencere.h"
#include "common/helpers/DialogSeams.h"
#include "ui/forms/DesktopSeams.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/services/MdlQuxorGenel_ModuleHost.h"

#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"

#include <gtest/gtest.h>

namespace {

// Gives the tests the two routes a user has to an action: a real mouse click on a panel item, and
// a choice in the chrome's menu. The window w_, the rights_ and the taxpayer come from the
// fixture, so a test here starts from an open main window.
class MainWindowTest : public MuhMainWindowFixture
{
protected:
    // Clicks the key's panel item with the mouse, its group opened first.
    void panelClick(const QString &key)
    {
        // A failed ASSERT leaves just this helper, not the test that called it; the caller runs on
        // and shows its own failures after this one.
        CtlTPanelItem *it = w_->CtlPanel1->findItem(key);
        ASSERT_TRUE(it) << key.toStdString();
        w_->CtlPanel1->setGroupExpanded(it->group()->key(), true);
        QWidget *item = w_->panelWidget(key);
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
    }
    // Chooses the key from the chrome's menu.
    void menuChoose(const QString &key) { w_->CtlForm1->MenuEmulateClick(key); }
};

TEST_F(MainWindowTest, EveryKeyOfTheMenuHasItsAction)
{
    // A key can stand in more than one row. A row that find() does not return for its own key is
    // skipped, so what must carry an action is the row that a lookup by key delivers.
    for (const ModuleMenu::Item &it : MuhMenu::table().items) {
        const QString key = QString::fromUtf8(it.key);
        // The numbering item only holds its sub-menu.
        if (key == QLatin1String("Numaralamalar") || MuhMenu::table().find(key) != &it)
            continue;
        EXPECT_TRUE(it.open) << key.toStdString();
    }
}

TEST_F(MainWindowTest, AnEmptyUserReportGroupSaysWhereReportsAreMade)
{
    // As long as it lives, the scripted box takes the place of the real message box: it records
    // each call and hands out queued answers, so no modal box stops the test.
    MdlWQForm::ScriptedMsgBox box;
    menuChoose(QStringLiteral("group_kullanici_old"));
    // ASSERT, not EXPECT, because first() below must not be called on an empty list.
    ASSERT_EQ(box.count(), 1);
    EXPECT_TRUE(box.calls().first().content.startsWith(QStringLiteral("Kayıtlı kullanıcı tanımlı rapor yok.")));
    // These words belong to the notice for a key that has no window. Their absence shows that the
    // empty group has a message of its own.
    EXPECT_FALSE(box.calls().first().content.contains(QStringLiteral("bu sürümde")));
    EXPECT_TRUE(w_->isVisible());
}

TEST_F(MainWindowTest, TheRegisterKeyOpensThePartyMaintenanceListOfTheTaxpayer)
{
    FrmQxrAcklm::bind();
    // Starts at -1 because 0 is the expected type; a window that never opened then fails the check
    // below.
    int type = -1;
    QString caption;
    // The menu choice does not return while the opened window runs, so the timer has to be going
    // beforehand. Its ticks arrive inside that window's loop, read what is to be checked and then
    // close it.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<FrmQxrAcklm *>(t); w && w->isVisible()) {
                // Stopped before the click so that no further tick handles the window while it
                // closes. The timer is inside its own signal here, hence deleteLater instead of
                // delete.
                timer->stop();
                timer->deleteLater();
                type = w->AckType();
                caption = w->chrome()->caption();
                // This click ends the window and lets menuChoose return; type and caption are read
                // first, while the window is still there.
                w->Kmt(0)->click();
            }
    });
    timer->start();
    menuChoose(QStringLiteral("Açıklama_Kayıt_İşlemleri"));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(caption, QStringLiteral("Açıklama Kayıt İşlemleri"));
    // The handlers are static and would outlive this test.
    MdlAcklm::setCardHandler(nullptr);
    MdlAcklm::setListHandler(nullptr);
}

TEST_F(MainWindowTest, GoToLoopHandsOverAndThePanelItemIsMarkedMeanwhile)
{
    // An opener is a lambda without captures, so what it shares with the test has to be static.
    // Statics keep their value when the test is repeated, hence the clear().
    static QStringList seen;
    static FrmMuh_Ana *win;
    seen.clear();
    win = w_.get();
    // The first run asks for go-to 2, and the window must carry on with that opener by itself,
    // without another click. The size check limits this to the first run: the panel click adds two
    // entries, then menu and shortcut add one each, which gives the counts 2, 3 and 4.
    FrmMuh_Ana::setGoToOpener(1, [](FrmMuh_Ana &) {
        seen << QStringLiteral("hesap:%1").arg(win->panelSelected(QStringLiteral("Hesap_Planı")));
        if (seen.size() == 1)
            MuhRun::setGoTo(2);  // the chart asked for the voucher list
    });
    // Records both marks: "fis:1:0" means that the mark has moved to the voucher item and has left
    // the chart item, although the click was on the chart.
    FrmMuh_Ana::setGoToOpener(2, [](FrmMuh_Ana &) {
        seen << QStringLiteral("fis:%1:%2")
                    .arg(win->panelSelected(QStringLiteral("Fiş_İşlemleri")))
                    .arg(win->panelSelected(QStringLiteral("Hesap_Planı")));
    });
    MdlWQForm::ScriptedMsgBox box;
    panelClick(QStringLiteral("Hesap_Planı"));
    EXPECT_EQ(seen, QStringList({QStringLiteral("hesap:1"), QStringLiteral("fis:1:0")}));
    // The same key from the menu runs the same action.
    menuChoose(QStringLiteral("Hesap_Planı"));
    EXPECT_EQ(seen.size(), 3);
    // And its shortcut.
    QTest::keyClick(w_.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(seen.size(), 4);
    EXPECT_EQ(box.count(), 0);
    // The mark lasts as long as the action runs; afterwards neither item may keep it.
    EXPECT_FALSE(w_->panelSelected(QStringLiteral("Fiş_İşlemleri")));
    EXPECT_FALSE(w_->panelSelected(QStringLiteral("Hesap_Planı")));
}

TEST_F(MainWindowTest, WithoutTheWriteRightNoPathChangesData)
{
    // The 0 takes the write right away. applyRights() then carries the change into the menu and
    // the panel, whose states are checked key by key below.
    MuhRun::setRights(31, 0);
    w_->applyRights();
    // Counts runs of opener 1, the chart's. It must still be 0 after each data-changing key has
    // been tried by panel, menu and direct call.
    static int opened;
    opened = 0;
    FrmMuh_Ana::setGoToOpener(1, [](FrmMuh_Ana &) { ++opened; });
    int dataKeys = 0;
    MdlWQForm::ScriptedMsgBox box;
    for (const ModuleMenu::Item &it : MuhMenu::table().items) {
        const QString key = QString::fromUtf8(it.key);
        // The flag in the table decides what is tried here, so a new row is covered as soon as it
        // carries ChangesData.
        if (!(it.flags & ModuleMenu::ChangesData))
            continue;
        ++dataKeys;
        EXPECT_FALSE(w_->menuEnabled(key)) << key.toStdString();
        // Not every key need have a panel item; one without it is tried through the menu and the
        // direct call alone.
        if (w_->panelWidget(key)) {
            EXPECT_FALSE(w_->panelEnabled(key)) << key.toStdString();
            panelClick(key);
        }
        menuChoose(key);
        w_->menuClick(key);  // even asked for directly, it does nothing
    }
    // Guards the loop itself: if no row carried the flag, the checks inside it would never run and
    // the test would pass without proving anything.
    EXPECT_GT(dataKeys, 30);
    EXPECT_EQ(opened, 0);
    // A closed key stays silent; it neither opens a window nor explains itself in a message.
    EXPECT_EQ(box.count(), 0);
    // The operations refuse by themselves, before any confirmation.
    const struct {
        // Each run turns the operation's own sign of refusal into false: -1 for the numbering,
        // false for the switch, Failed for the totals. So numarala(0) returning -1 gives false,
        // which is what the loop expects.
        const char *what;
        std::function<bool()> run;
    } ops[] = {{"journal numbering", [] { return MuhIslem::numarala(0) != -1; }},
               {"reference numbering", [] { return MuhIslem::numarala(1) != -1; }},
               {"chart repair switch", [] { return MuhIslem::hesapBakimiAyarla(false); }},
               {"totals repair", [] { return MuhIslem::fisToplamlariYenile() != MdlMuhasebe::TotalsRepair::Failed; }}};
    for (const auto &op : ops) {
        // A new box for each operation, so the count must be exactly 1: the refusal. A
        // confirmation asked before it would make it 2 or put another text first.
        MdlWQForm::ScriptedMsgBox refused;
        EXPECT_FALSE(op.run()) << op.what;
        ASSERT_EQ(refused.count(), 1) << op.what;
        EXPECT_TRUE(refused.calls().first().content.contains(QStringLiteral("yetkiniz"))) << op.what;
    }
    // The refused call asked for false, so a switch that is still on shows that nothing was
    // written.
    EXPECT_TRUE(MdlMuhasebe::puYevNumHspBakim_bln());
    // Keys that only read stay open.
    EXPECT_TRUE(w_->keyEnabled(QStringLiteral("Mizan")));
    EXPECT_TRUE(w_->keyEnabled(QStringLiteral("Mükellef_Kayıt_İşlemleri")));
}

TEST_F(MainWindowTest, NumberingAsksFirstAndNoChangesNothing)
{
    MdlWQForm::ScriptedMsgBox box;
    // 7 is the answer that declines and 6, further down, the one that accepts. Declined, the
    // numbering returns -1, the same value as when the right is missing.
    box.answer(7);
    EXPECT_EQ(MuhIslem::numarala(0), -1);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Numaralama yapılacak Emin misiniz?"));
    box.answer(6);
    EXPECT_EQ(MuhIslem::numarala(0), 0);
    // The box keeps its calls over both rounds, so the second question is at index 1.
    EXPECT_EQ(box.calls().at(1).content, QStringLiteral("Numaralama yapılacak Emin misiniz?"));
}

TEST_F(MainWindowTest, TaxKindCaptionsFollowTheFirmAndTheYear)
{
    // The withholding caption depends on the year alone: 2019 and 2024 differ whatever the kind.
    // The annual caption depends on the kind alone: 0 gives the income tax, 1 the corporate tax,
    // and a value that is neither, such as 7, the caption naming both.
    const struct {
        int year;
        QVariant kind;
        const char *withholding;
        const char *annual;
    } cases[] = {
        {2019, 0, "Gelir Stopaj Beyannamesi", "Gelir Vergisi Beyannamesi"},
        {2024, 0, "Muhtasar ve Prim Hizmet Beyannamesi", "Gelir Vergisi Beyannamesi"},
        {2024, 1, "Muhtasar ve Prim Hizmet Beyannamesi", "Kurumlar Vergisi Beyannamesi"},
        {2019, 1, "Gelir Stopaj Beyannamesi", "Kurumlar Vergisi Beyannamesi"},
        {2024, 7, "Muhtasar ve Prim Hizmet Beyannamesi", "Kurumlar / Gelir Vergisi Beyannamesi"},
    };
    for (const auto &c : cases) {
        // The kind must be stored before the taxpayer is chosen, because the captions checked
        // below are the ones the choice leaves behind. choose() prepares which year will be picked
        // and gMukSecim() carries the choice out.
        setFirm(c.year, QStringLiteral("Vergi Türü"), c.kind);
        choose(c.year);
        MuhMukellef::gMukSecim(w_.get());
        const QString y = QString::number(c.year);
        EXPECT_EQ(w_->statusCaption(), taxpayer() + QStringLiteral(" [") + y + QStringLiteral("]"));
        const QString w = QString::fromUtf8(c.withholding), a = QString::fromUtf8(c.annual);
        // Panel and menu are compared with the same text, since a caption changed in just one of
        // them would show the user two names for one key.
        EXPECT_EQ(w_->panelCaption(QStringLiteral("Gelir_Stopaj_Beyannamesi")), w) << c.year;
        EXPECT_EQ(w_->menuCaption(QStringLiteral("Gelir_Stopaj_Beyannamesi")), w) << c.year;
        EXPECT_EQ(w_->panelCaption(QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi")), a) << c.year;
        EXPECT_EQ(w_->menuCaption(QStringLiteral("Kurumlar_Gelir_Vergisi_Beyannamesi")), a);
    }
    saveScreenshot(w_.get(), QStringLiteral("muh_ana.png"));
}

TEST_F(MainWindowTest, CtrlTabWalksThePanelGroupsAndKeepsTheFocus)
{
    CtlTPanel *p = w_->CtlPanel1;
    // The focus is put on a known panel item and its widget remembered, so that the walk can be
    // shown to move the open group and not the focus.
    w_->panelWidget(QStringLiteral("Hesap_Planı"))->setFocus();
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(w_.get(), Qt::Key_Tab, Qt::ControlModifier);
    const QString first = p->lastGroupKey();
    QTest::keyClick(w_.get(), Qt::Key_Tab, Qt::ControlModifier);
    const QString second = p->lastGroupKey();
    EXPECT_EQ(first, QStringLiteral("Genel"));
    EXPECT_EQ(second, QStringLiteral("Ay_Sonu"));
    EXPECT_TRUE(p->groupExpanded(second));
    EXPECT_EQ(QApplication::focusWidget(), focus);
    // Qt reports Shift+Tab as Key_Backtab. Two steps back from Ay_Sonu pass Genel and end on
    // Dönemsonu, so the walk does not stop at the group where it began.
    QTest::keyClick(w_.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w_.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(p->lastGroupKey(), QStringLiteral("Dönemsonu"));
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

TEST_F(MainWindowTest, ModuleKeysSetTheNextCodeAndProgramExitAsksFirst)
{
    {
        // The inner block ends this box before the accepted runs below create their own. Declining
        // must leave all three as they were: the quit flag, the visible window and module code 1.
        MdlWQForm::ScriptedMsgBox box;
        box.answer(7);
        w_->menuClick(QStringLiteral("MDL_None"));
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls()[0].content, QStringLiteral("Program Çalışmasına Son Verilecek.\r\nEmin misiniz?"));
        EXPECT_EQ(box.calls()[0].title, QStringLiteral("Program Sonlandırma"));
        EXPECT_FALSE(MdlCtlForm::puQuit_bln());
        EXPECT_TRUE(w_->isVisible());
        EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), 1);
    }
    const struct {
        // The code is the one that must be set after the key has been accepted; 0 stands for
        // leaving the program, the others for the module to start next.
        const char *key;
        int code;
    } cases[] = {{"MDL_Personel", 4}, {"MDL_İşletme", 2}, {"MDL_None", 0}};
    for (const auto &c : cases) {
        // An accepted key sets the quit flag and hides the window, so both are put back before the
        // next case; otherwise its checks would pass on the state left by the one before.
        MdlCtlForm::puQuitAta(false);
        w_->show();
        MdlWQForm::ScriptedMsgBox box;
        // Answers the exit question of MDL_None. Whether the module keys ask as well is not
        // checked here.
        box.answer(6);
        w_->menuClick(QString::fromUtf8(c.key));
        EXPECT_TRUE(MdlCtlForm::puQuit_bln()) << c.key;
        EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), c.code) << c.key;
        EXPECT_FALSE(w_->isVisible()) << c.key;
    }
}

// A user with the ledger's right only: the other modules are not offered in
// the menu, the panel or the working windows' switch, and their keys say why
// instead of switching.
TEST_F(MainWindowTest, ALedgerOnlyUserIsNotOfferedTheOtherModules)
{
    // Quit flag and module code are static and may still hold what an earlier test left, while the
    // checks below compare with false and 1.
    MdlCtlForm::puQuitAta(false);
    MdlQuxorGenel::puModulKodAta(1);
    rights_->modules = 2;
    w_->applyRights();
    for (const char *key : {"MDL_İşletme", "MDL_Personel"}) {
        const QString k = QString::fromUtf8(key);
        EXPECT_FALSE(w_->menuEnabled(k)) << key;
        EXPECT_FALSE(MdlQuxorGenel::moduleOffered(k)) << key;
        MdlWQForm::ScriptedMsgBox box;
        // Calls the action directly, past the disabled menu entry, so the action itself has to
        // refuse and give the reason.
        w_->menuClick(k);
        ASSERT_EQ(box.count(), 1) << key;
        EXPECT_TRUE(box.calls()[0].content.contains(QStringLiteral("yetkiniz bulunmuyor"))) << key;
        EXPECT_FALSE(MdlCtlForm::puQuit_bln()) << key;
        EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), 1) << key;
        EXPECT_TRUE(w_->isVisible()) << key;
    }
    EXPECT_TRUE(MdlQuxorGenel::moduleOffered(QStringLiteral("MDL_Muhasebe")));
    // A working window's "Modüller" menu offers the same.
    QDialog working;
    // A plain dialog with a chrome serves as the working window; the shared menu builder needs no
    // more than that here.
    ModuleChrome chrome(&working, QStringLiteral("Test"));
    // Several entries arrive with the same menu; the set keeps each menu once.
    QSet<QMenu *> menus;
    // The callback does the work of a window's own adder. It stores the key as the object name, by
    // which the entries are found again below.
    MuhPencere::aracVeModulMenuleri(&chrome, [&menus](QMenu *m, const QString &key, const QString &caption,
                                                      const QKeySequence &) {
        m->addAction(caption)->setObjectName(key);
        menus.insert(m);
    });
    // Read after the builder has returned, so a state set on an entry after the callback is seen
    // too.
    QHash<QString, bool> offered;
    for (QMenu *m : std::as_const(menus))
        for (QAction *a : m->actions())
            if (a->objectName().startsWith(QLatin1String("MDL_")))
                offered.insert(a->objectName(), a->isEnabled());
    // The default is the wrong answer on purpose: a missing entry yields true here and fails. For
    // the two expected to be enabled, the plain default false does the same.
    EXPECT_FALSE(offered.value(QStringLiteral("MDL_İşletme"), true));
    EXPECT_FALSE(offered.value(QStringLiteral("MDL_Personel"), true));
    EXPECT_TRUE(offered.value(QStringLiteral("MDL_EBeyan")));
    EXPECT_TRUE(offered.value(QStringLiteral("MDL_None")));
    // With the right the same key switches, and e-declarations give -1.
    rights_->modules = 31;
    EXPECT_TRUE(MdlQuxorGenel::gModulDegistir(QStringLiteral("MDL_Personel")));
    EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), 4);
    EXPECT_TRUE(MdlQuxorGenel::gModulDegistir(QStringLiteral("MDL_EBeyan")));
    EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), -1);
    // The switches above set the quit flag; it is cleared for whatever runs next.
    MdlCtlForm::puQuitAta(false);
}

// "Masaüstünü Göster" puts the window aside and the module goes on.
TEST_F(MainWindowTest, ShowDesktopMinimisesTheWindowAndTheModuleStays)
{
    // Installs the real desktop action, which is static and is therefore taken out again at the
    // end of the test.
    DesktopSeams::bindDesktopSeams();
    MdlCtlForm::puQuitAta(false);
    MdlQuxorGenel::puModulKodAta(1);
    w_->menuClick(QStringLiteral("MDL_Desktop"));
    EXPECT_TRUE(w_->isMinimized());
    EXPECT_FALSE(MdlCtlForm::puQuit_bln());
    EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), 1);
    qx::setDesktopActionHandler(nullptr);
    w_->showNormal();
}

TEST_F(MainWindowTest, StatusBarClickSwitchesTheTaxpayer)
{
    // This only prepares the choice. Year and caption change when the click on the bar has gone
    // through the taxpayer selection, so reading 2019 afterwards proves that the click started it.
    choose(2019);
    const QPoint bar = w_->CtlForm1->statusRect().center();
    QTest::mouseMove(w_.get(), bar);
    QTest::mouseClick(w_.get(), Qt::LeftButton, Qt::NoModifier, bar);
    EXPECT_EQ(w_->statusCaption(), taxpayer() + QStringLiteral(" [2019]"));
    EXPECT_EQ(mdlQuxorDB::puYil_int(), 2019);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, EscClosesTheWindowLikeItsCloseButton)
{
    QTest::keyClick(w_.get(), Qt::Key_Escape);
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(w_->result(), QDialog::Rejected);
    // Closing the window is no module switch, so the code stays at the ledger's 1.
    EXPECT_EQ(MdlQuxorGenel::puModulKod_int(), 1);
}

}  // namespace

TEST_F(MainWindowTest, TheToolKeysOpenTheNotesPageAndTheCalculator)
{
    // The windows are recognised by their class name as text, so the test does not need their
    // headers.
    const struct {
        const char *key;
        const char *window;
    } cases[] = {{"Not Sayfası", "FrmWQNot"}, {"Hesap Makinası", "FrmWQHesMak"}};
    for (const auto &c : cases) {
        bool opened = false;
        // The loop depth before the key is chosen. A tick that finds a greater depth knows that
        // the opened window has entered its own loop.
        const int base = QThread::currentThread()->loopLevel();
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Only from the window's own loop: a close while it is still being
            // shown would leave its loop waiting for a hidden window.
            if (QThread::currentThread()->loopLevel() <= base)
                return;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->isVisible() && QLatin1String(t->metaObject()->className()) == QLatin1String(c.window)) {
                    opened = true;
                    timer.stop();
                    if (auto *d = qobject_cast<QDialog *>(t))
                        d->done(QDialog::Rejected);  // past the notes page's own question
                    else
                        t->close();
                }
        });
        timer.start();
        MdlWQForm::ScriptedMsgBox box;
        menuChoose(QString::fromUtf8(c.key));
        timer.stop();
        EXPECT_TRUE(opened) << c.key;
        EXPECT_EQ(box.count(), 0) << c.key;
    }
}

TEST_F(MainWindowTest, TheNewYearKeyBuildsTheOpenTaxpayersNextYearAndAsksForTheChoice)
{
    const QString next = mdlQuxorDB::puMukDir_str() + QStringLiteral("2025muh.wdb");
    // If the file existed beforehand, its presence at the end would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(next));
    int choices = 0;
    // The handler holds references to locals of this test, so it must be removed before the test
    // returns. It takes the place of the dialog that lets the user choose the taxpayer again.
    MdlQuxorGenel::setNewYearChoiceHandler([&](QObject *window) {
        EXPECT_EQ(window, w_.get());
        ++choices;
    });
    {
        qx::ScriptedMessages msgs;  // No to the question builds nothing
        menuChoose(QStringLiteral("Yeni_Çalışma_Yılı"));
        ASSERT_GE(msgs.count(), 1);
        EXPECT_EQ(msgs.shown().at(0).text, QStringLiteral("2025 yılı oluşturulacak. Emin misiniz?"));
        EXPECT_FALSE(QFileInfo::exists(next));
    }
    {
        qx::ScriptedMessages msgs;
        // Two answers for two messages, in this order: Yes to the question, OK to the closing
        // notice.
        msgs.answer(qx::ResYes);
        msgs.answer(qx::ResOk);
        menuChoose(QStringLiteral("Yeni_Çalışma_Yılı"));
        EXPECT_EQ(msgs.lastText(), QStringLiteral("2025 yılı oluşturuldu.\nYeni yılda iyi çalışmalar."));
    }
    EXPECT_TRUE(QFileInfo::exists(next));
    // Counted over both rounds: the declined one must not ask for a choice, the accepted one asks
    // once.
    EXPECT_EQ(choices, 1);
    MdlQuxorGenel::setNewYearChoiceHandler(nullptr);
}

TEST_F(MainWindowTest, TheGovernmentPortalKeysRunTheirTasks)
{
    const struct {
        const char *key;
        // The task name comes back in quotes in the message, for instance 'POS' for menu_pos. The
        // task cannot be carried out here, and the failure text shows which one the key started.
        const char *task;
    } cases[] = {{"menu_pos", "POS"}, {"menu_eArsiv", "EARSIV"}, {"menu_eTebligat", "ETEBLIGAT"}};
    for (const auto &c : cases) {
        qx::ScriptedMessages msgs;
        menuChoose(QString::fromUtf8(c.key));
        ASSERT_EQ(msgs.count(), 1) << c.key;
        EXPECT_TRUE(msgs.lastText().endsWith(QStringLiteral("'%1' işlemi yapılamadı.").arg(QString::fromLatin1(c.task))))
            << msgs.lastText().toStdString();
    }
}
