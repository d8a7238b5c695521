// The payroll module from the real main program's launcher: the plugin is
// loaded from the program's plugin folder, the employer list is answered by a
// click, the main window shows the employer, year and month, Esc ends the
// module with 1 and the general-ledger switch with 3. Also the refused
// starts, an employer without its record and the main machine's close order.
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
#include "testing/fakes/FakeLinkSocket.h"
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

// A workstation's run: the main machine's close order with its text padded
// by NUL characters ends the module after showing the text; the entry
// returns 0.
TEST_F(PrsModuleEntry, TheMainMachinesCloseOrderEndsTheRunWithZero)
{
    quxor::testing::FakeLinkSocket sock;
    QVariantList params = ModuleLauncher::prParameters_var();
    params[quxor::ModuleParam::UsageMode] = 0;
    params[quxor::ModuleParam::Socket] = QVariant::fromValue<QObject *>(&sock);
    listAnswers(linked(), 5);
    qx::ScriptedMessages shown;
    MdlWQForm::ScriptedMsgBox box;
    // Once the main window shows (and its own loop runs), the main machine
    // sends its close order.
    QTimer order;
    int settled = 0;
    QObject::connect(&order, &QTimer::timeout, [&] {
        settled = visibleTop(QStringLiteral("FrmPrs_Ana")) ? settled + 1 : 0;
        if (settled < 3)
            return;
        order.stop();
        QString info = QStringLiteral("Sunucu kapatılıyor");
        info += QString(20, QChar(0));
        sock.arrive(QStringLiteral("KAPAT"), info);
    });
    order.start(25);
    QTimer::singleShot(8000, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
    });
    EXPECT_EQ(PrsGiris::QUXOR_MDLPersonel(quxor::moduleStartKey(), params), 0);
    QStringList texts;
    for (const auto &m : shown.shown())
        texts << m.text;
    for (const auto &c : box.calls())
        texts << c.content;
    EXPECT_TRUE(texts.contains(QStringLiteral("Sunucu kapatılıyor"))) << texts.join(u'|').toStdString();
}

}  // namespace

