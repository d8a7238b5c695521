// The payroll module from the real main program's launcher: the plugin is
// loaded from the program's plugin folder, the employer list is answered by a
// click, the main window shows the employer, year and month, Esc ends the
// module with 1 and the general-ledger switch with 3. Also the refused
// starts, an employer without its record, and a workstation's runs against
// the loopback main machine.
#include "PrsFixture.h"

#include "prs/MdlPersonel_Giris.h"
#include "prs/MdlPersonel_Mukellef.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/ModuleEntry.h"
#include "quxor/ModuleLauncher.h"
#include "quxor/core/MdlNewWQKur.h"
#include "quxor/core/ProgramState.h"
#include "testing/ModuleTests.h"
#include "testing/fakes/FakeMainMachine.h"
#include "testing/fakes/FakeTcpPeer.h"
#include "istemci/ClsSMTP.h"
#include "prs/FrmPrs_Ana.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace {

QWidget *visibleTop(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

class PrsModuleEntry : public PrsFixture
{
protected:
    void SetUp() override
    {
        PrsFixture::SetUp();
        if (HasFatalFailure())
            return;
        savedProgram_ = qx::programFolder();
        qx::setProgramFolder(path(QStringLiteral("prog/bin/")));
        QDir().mkpath(ModuleLauncher::pluginFolder());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUXOR_PRS_PLUGIN), ModuleLauncher::pluginFile(4)));
        MdlReg::setSettingsRoot(ProgramState::programKey());
        // The user's id is worked out from the installation's key, which is
        // the test's own: none kept from an earlier test.
        ProgramState::reset();
        ProgramState::setUsageMode(1);
        ProgramState::setUserName(QStringLiteral("AYŞE"));
        ProgramState::setPassword(QStringLiteral("GİZLİ"));
        MdlNewWQKur::setUsersDocumentReader(nullptr);
        MdlNewWQKur::WQKur_SetPath(path(QStringLiteral("prog/wqkur.wq")));
        ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(path(QStringLiteral("prog/wqkur.wq"))), 0);
        quxor::ensureModuleStartKey();
        mdlQuxorDB::APP_DBClose(0);
    }
    void TearDown() override
    {
        qx::setProgramFolder(savedProgram_);
        PrsFixture::TearDown();
    }
    // Drives the plugin's windows: picks the first employer's row and its
    // newest year in the list, then runs `onMain` on the settled main window.
    int runWithDriver(const std::function<void(QWidget *main)> &onMain, const QString &employer = linked())
    {
        QTimer driver;
        int ticks = 0, shown = 0;
        bool picked = false;
        QObject::connect(&driver, &QTimer::timeout, [&]() {
            if (++ticks > 400) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                        d->reject();
                return;
            }
            if (QWidget *list = visibleTop(QStringLiteral("FrmQxrMukListe")); list && !picked) {
                QWidget *g = list->findChild<QWidget *>(QStringLiteral("GridMuk"));
                auto *view = g ? g->findChild<QTableView *>() : nullptr;
                if (!view)
                    return;
                for (int r = 0; r < view->model()->rowCount(); ++r)
                    if (view->model()->index(r, 1).data().toString() == employer) {
                        const QModelIndex ix = view->model()->index(r, 1);
                        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(ix).center());
                    }
                if (auto *kmt = list->findChild<QPushButton *>(QStringLiteral("Kmt")))
                    QTest::mouseClick(kmt, Qt::LeftButton);
                picked = true;
                return;
            }
            QWidget *main = visibleTop(QStringLiteral("FrmPrs_Ana"));
            shown = main ? shown + 1 : 0;
            if (shown < 3)
                return;
            driver.stop();
            onMain(main);
        });
        driver.start(25);
        return ModuleLauncher::QUXOR_ModulYukle(4);
    }
    QString savedProgram_;
};

TEST_F(PrsModuleEntry, LauncherOpensTheEmployerAndEscReturnsOne)
{
    QString title, status;
    const int code = runWithDriver([&](QWidget *main) {
        title = main->windowTitle();
        status = main->property("statusCaption").toString();
        saveScreenshot(main, QStringLiteral("FrmPrs_Ana_launcher.png"));
        QTest::keyClick(main, Qt::Key_Escape);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(title, QStringLiteral("Personel"));
    EXPECT_TRUE(status.startsWith(linked() + QStringLiteral(" [2024 - "))) << status.toStdString();
    QApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("FrmPrs_Ana"));
}

TEST_F(PrsModuleEntry, TheGeneralLedgerKeyEndsTheRunWithThree)
{
    const int code = runWithDriver([&](QWidget *main) {
        // The module switch as the chrome's menu gives it: Ctrl+Alt+1.
        QTest::keyClick(main, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier);
    });
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(MdlCtlForm::puQuit_bln()) << "the run's end puts the quit flag down";
}

TEST_F(PrsModuleEntry, RefusedStartsAndAMissingEmployerRecordWriteNothing)
{
    QVariantList params = ModuleLauncher::prParameters_var();
    int listShown = 0;
    quxor::setTaxpayerListHandler([&](bool, const QString &) {
        ++listShown;
        quxor::TaxpayerChoice c;
        c.tag = QStringLiteral("Sonlandır");
        return c;
    });
    {
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(PrsGiris::QUXOR_MDLPersonel(QStringLiteral("yanlış anahtar"), params), 1);
        ASSERT_EQ(box.count(), 1);
        EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral("başlatma anahtarı olmadan")));
    }
    EXPECT_EQ(listShown, 0);
    EXPECT_EQ(MdlReg::RegValue(0, QStringLiteral("Personel\\ana"), QStringLiteral("OtomasyonEntegrasyonu"),
                               QStringLiteral("yok"))
                  .toString(),
              QStringLiteral("yok"));
    EXPECT_EQ(PrsGiris::QUXOR_MDLPersonel(quxor::moduleStartKey(), params), 1);
    EXPECT_EQ(listShown, 1);

    // The chosen employer's year file holds no employer record: said, the
    // module ends, nothing is written there.
    yearExec(other(), QStringLiteral("DELETE FROM PRS_Firma"));
    listAnswers(other(), 4);
    MdlWQForm::ScriptedMsgBox box;
    EXPECT_EQ(PrsGiris::QUXOR_MDLPersonel(quxor::moduleStartKey(), params), 1);
    bool said = false;
    for (const auto &c : box.calls())
        said = said || c.content.startsWith(QStringLiteral("İşveren bilgileri (PRS_Firma) okunamadı"));
    EXPECT_TRUE(said);
    qx::DbConnectionPtr cn = qx::DbConnection::open(mukDir(other()) + QStringLiteral("2024prs.wdb"), qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRS_Firma")).toInt(), 0);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM PRM_Values")).toInt(), 0);
    cn->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName().startsWith(QStringLiteral("FrmPrs"))) << w->objectName().toStdString();
}

// A workstation's run, the link handed over by the program: the real client
// socket connected to the loopback main machine. `onMain` runs once the main
// window has settled; a run that does not come back within 15 s is let go
// (every dialog ended, shown or not) and counted as hung.
class PrsWorkstationRun : public PrsModuleEntry
{
protected:
    void SetUp() override
    {
        PrsModuleEntry::SetUp();
        if (HasFatalFailure())
            return;
        // A workstation's user has the rights of the users document's entry.
        MDLCreateWqkur::puModuleMaskAta(31);
        ASSERT_EQ(MDLCreateWqkur::WQKurCreateFile(path(QStringLiteral("prog/wqkur.wq"))), 0);
        MdlNewWQKur::WQKur_User_Add(QStringLiteral("AYŞE"), QStringLiteral("GİZLİ"), path(QStringLiteral("prog/wqkur.wq")));
        ASSERT_TRUE(main_.start());
        ASSERT_TRUE(main_.connectWorkstation(&sock_));
    }
    void TearDown() override
    {
        sock_.Bitir();
        PrsModuleEntry::TearDown();
    }
    int run(const std::function<void(FrmPrs_Ana *main)> &onMain, QObject *socket = nullptr)
    {
        QVariantList params = ModuleLauncher::prParameters_var();
        params[quxor::ModuleParam::UsageMode] = 0;
        params[quxor::ModuleParam::Socket] = QVariant::fromValue<QObject *>(socket ? socket : &sock_);
        listAnswers(linked(), 5);
        hung_ = false;
        QTimer driver;
        int settled = 0;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto *main = qobject_cast<FrmPrs_Ana *>(visibleTop(QStringLiteral("FrmPrs_Ana")));
            settled = main ? settled + 1 : 0;
            if (settled < 3)
                return;
            driver.stop();
            onMain(main);
        });
        driver.start(25);
        QTimer letGo;
        letGo.setSingleShot(true);
        QObject::connect(&letGo, &QTimer::timeout, [&] {
            hung_ = true;
            // A hidden dialog whose modal loop runs leaves it only when shown
            // and hidden again.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && (d->isVisible() || d->testAttribute(Qt::WA_ShowModal))) {
                    d->show();
                    d->done(QDialog::Rejected);
                }
            letGo.start(500);
        });
        letGo.start(15000);
        return PrsGiris::QUXOR_MDLPersonel(quxor::moduleStartKey(), params);
    }
    quxor::testing::FakeMainMachine main_;
    ClsSMTP sock_;
    bool hung_ = false;
};

// The ways every module's workstation run ends (the user's Esc, the close
// order with and without its text, a lost link), on a link of its own.
TEST_F(PrsWorkstationRun, TheMainMachineEndsAWorkstationsRunWithItsCode)
{
    ClsSMTP sock;
    quxor::testing::expectLoopbackEndings(sock, [&](QObject *s, const std::function<void(QWidget *)> &act) {
        const int code = run([&](FrmPrs_Ana *w) { act(w); }, s);
        EXPECT_FALSE(hung_);
        return code;
    });
}

// The payroll's own endings: a record that is not the close order changes
// nothing, and the ledger's module key ends the run with its code.
TEST_F(PrsWorkstationRun, AnotherRecordChangesNothingAndTheLedgerKeyEndsWithThree)
{
    const struct {
        const char *name;
        std::function<void(FrmPrs_Ana *, quxor::testing::FakeMainMachine &)> act;
        int code;
    } cases[] = {
        {"another record, then Esc",
         [](FrmPrs_Ana *w, auto &m) {
             m.send(QStringLiteral("MODUL"), QStringLiteral("Muhasebe"));
             QTest::qWait(200);
             QTest::keyClick(w, Qt::Key_Escape);
         },
         1},
        {"MDL_Muhasebe by its key Ctrl+Alt+1",
         [](FrmPrs_Ana *w, auto &) { QTest::keyClick(w, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier); }, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!sock_.IsOnline())
            ASSERT_TRUE(main_.connectWorkstation(&sock_));
        qx::ScriptedMessages shown;
        MdlWQForm::ScriptedMsgBox box;
        EXPECT_EQ(run([&](FrmPrs_Ana *w) { c.act(w, main_); }), c.code);
        EXPECT_FALSE(hung_);
        const QStringList texts = quxor::testing::shownTexts(shown, box);
        EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
        QApplication::processEvents();
        EXPECT_EQ(visibleTop(QStringLiteral("FrmPrs_Ana")), nullptr);
        EXPECT_FALSE(MdlCtlForm::puQuit_bln());
    }
}

// The close order that arrives while the main window is being shown (its
// show event, before its modal loop runs) still ends the run.
TEST_F(PrsWorkstationRun, ACloseOrderWhileTheMainWindowShowsEndsTheRun)
{
    struct ShowWatch : QObject {
        std::function<void()> onShow;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show && o->objectName() == QLatin1String("FrmPrs_Ana") && onShow) {
                auto f = std::move(onShow);
                onShow = nullptr;
                f();
            }
            return false;
        }
    } watch;
    bool handled = false;
    watch.onShow = [&] {
        main_.send(QStringLiteral("KAPAT"), QStringLiteral("Bakım"));
        handled = quxor::testing::spinUntil([] { return MdlCtlForm::puQuit_bln(); }, 5000);
    };
    qApp->installEventFilter(&watch);
    qx::ScriptedMessages shown;
    const int code = run([](FrmPrs_Ana *w) { QTest::keyClick(w, Qt::Key_Escape); });
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(handled) << "the close order reached the run while the window showed";
    EXPECT_FALSE(hung_) << "the run came back only when let go";
    EXPECT_EQ(code, 0);
}

// The two check items over runs on the workstation: a first start without
// settings ticks both and its close writes 1 and 1; the integration unticked
// stays unticked in the next run.
TEST_F(PrsWorkstationRun, CheckItemsKeepTheirStateFromRunToRun)
{
    const QString son = QStringLiteral("Son_Seçileni_Direkt_Aç"), oto = QStringLiteral("Otomasyon_Entegrasyonu");
    auto stored = [](const char *name) {
        return MdlReg::RegValue(0, FrmPrs_Ana::settingsSection(), QString::fromUtf8(name), QStringLiteral("yok")).toString();
    };
    ASSERT_EQ(stored("OtomasyonEntegrasyonu"), QStringLiteral("yok"));
    bool sonTicked = false, otoTicked = false, afterClick = true;
    EXPECT_EQ(run([&](FrmPrs_Ana *w) {
                  sonTicked = w->menuChecked(son);
                  otoTicked = w->menuChecked(oto);
                  w->CtlForm1->MenuEmulateClick(oto);
                  afterClick = w->menuChecked(oto);
                  QTest::keyClick(w, Qt::Key_Escape);
              }),
              1);
    EXPECT_TRUE(sonTicked);
    EXPECT_TRUE(otoTicked);
    EXPECT_FALSE(afterClick);
    EXPECT_EQ(stored("SonSecileniDirektAc"), QStringLiteral("1"));
    EXPECT_EQ(stored("OtomasyonEntegrasyonu"), QStringLiteral("0"));
    // In the same run Ctrl+Tab walks the panel's groups and the focus stays there.
    QStringList groups;
    bool focusInPanel = false;
    EXPECT_EQ(run([&](FrmPrs_Ana *w) {
                  sonTicked = w->menuChecked(son);
                  otoTicked = w->menuChecked(oto);
                  w->CtlPanel1->setFocus();
                  for (int i = 0; i < 2; ++i) {
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
                      groups << w->CtlPanel1->lastGroupKey();
                  }
                  QWidget *f = QApplication::focusWidget();
                  focusInPanel = f && (f == w->CtlPanel1 || w->CtlPanel1->isAncestorOf(f));
                  QTest::keyClick(w, Qt::Key_Escape);
              }),
              1);
    EXPECT_TRUE(sonTicked);
    EXPECT_FALSE(otoTicked);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_FALSE(groups.first().isEmpty());
    EXPECT_NE(groups.first(), groups.last());
    EXPECT_TRUE(focusInPanel);
    EXPECT_FALSE(hung_);
}

}  // namespace

