// The business ledger's module run: the taxpayer switch and what it leaves
// (the status bar, the firm values, the commands of the year and the firm),
// the run's entry with its refusals, and the workstation link's endings.

#include "IslFixture.h"

#include "isl/FrmIsl_Ana.h"
#include "isl/IslKulRapor.h"
#include "isl/IslMenu.h"
#include "isl/IslRun.h"
#include "isl/MdlIsletme_Giris.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ModuleEntry.h"
#include "common/services/ServiceDb.h"
#include "istemci/ClsSMTP.h"
#include "qxrforms/FrmQxrAcklm.h"
#include "qxrforms/FrmQxrSecim.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "testing/ModuleTests.h"
#include "testing/fakes/FakeMainMachine.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <functional>

namespace {

class IslSwitch : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        IslRun::setRights(1, 1);
        IslKulRapor::bind();
        FrmQxrAcklm::bind();
        FrmQxrSecim::bind();
        w_ = std::make_unique<FrmIsl_Ana>();
    }
    void TearDown() override
    {
        w_.reset();
        IslFixture::TearDown();
    }
    std::unique_ptr<FrmIsl_Ana> w_;
};

TEST_P(IslSwitch, TheChoiceReachesTheStatusBarAndTheCommandsFollowTheYear)
{
    listChooses(2018);
    EXPECT_TRUE(IslMukellef::gMukSecim(w_.get()));
    EXPECT_EQ(w_->statusCaption(), taxpayer() + QStringLiteral(" [2018]"));
    EXPECT_EQ(MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString(), QStringLiteral("Örnek"));
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, qint32(qx::dayNumber(QDate(2018, 12, 31))));
    EXPECT_TRUE(w_->keyVisible(QStringLiteral("menu_gider_old")));
    EXPECT_TRUE(w_->keyVisible(QStringLiteral("menu_rprkdv1_old")));
    EXPECT_FALSE(w_->keyVisible(QStringLiteral("menu_giderGelir_new")));
    EXPECT_FALSE(w_->keyVisible(QStringLiteral("group_beyanWeb_new")));
    EXPECT_EQ(w_->menuCaption(QStringLiteral("menu_rprstp")), QStringLiteral("Gelir Stopaj Beyannamesi"));
    EXPECT_FALSE(w_->menuEnabled(QStringLiteral("menu_pos"))) << "no portal credentials";
    EXPECT_FALSE(w_->menuEnabled(QStringLiteral("menu_stokMaliyetDetay")));
    w_->show();
    QApplication::processEvents();
    saveScreenshot(w_.get(), QStringLiteral("FrmIsl_Ana-2018"));
    w_->hide();

    yearExec(2024, QStringLiteral("UPDATE ISL_Firma SET [Stopaj Dönem] = 9, [Kullanıcı Kodu] = 'k', [Parola] = 'p', "
                                  "[Şifre] = 's'"));
    listChooses(2024);
    w_->show();
    QApplication::processEvents();
    auto *scroll = w_->CtlPanel1->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    // The switch as the status bar's click runs it: its panel item lies at
    // the bottom, marked while the list is open.
    w_->menuClick(QStringLiteral("menu_mukGuncel"));
    QApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << "the task panel stays at its top after the year switch";
    w_->hide();
    EXPECT_EQ(w_->statusCaption(), taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_FALSE(w_->keyVisible(QStringLiteral("menu_gider_old")));
    EXPECT_TRUE(w_->keyVisible(QStringLiteral("menu_giderGelir_new")));
    EXPECT_TRUE(w_->keyVisible(QStringLiteral("group_beyanWeb_new")));
    EXPECT_FALSE(w_->menuEnabled(QStringLiteral("menu_rprWebkdv1_new"))) << "no accountant user";
    EXPECT_TRUE(w_->menuEnabled(QStringLiteral("menu_giderGelir_new")));
    EXPECT_EQ(w_->menuCaption(QStringLiteral("menu_rprstp")), QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi"));
    EXPECT_EQ(w_->panelCaption(QStringLiteral("menu_rprstp")), QStringLiteral("Muhtasar ve Prim Hizmet Beyannamesi"));
    EXPECT_FALSE(w_->menuEnabled(QStringLiteral("menu_rprstp"))) << "Stopaj Dönem 9";
    EXPECT_FALSE(w_->panelEnabled(QStringLiteral("menu_rprstp")));
    EXPECT_TRUE(w_->menuEnabled(QStringLiteral("menu_pos")));
    EXPECT_TRUE(w_->menuEnabled(QStringLiteral("menu_eArsiv")));
}

TEST_P(IslSwitch, CounterFilesGoOnlyWhenTheFileChangesAndAListClosedEmptyKeepsTheTaxpayer)
{
    listChooses(2018);
    bool changed = false;
    EXPECT_FALSE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_TRUE(changed);
    const QString inc = mukDir() + QStringLiteral("2018ISL_Gider.inc");
    QFile f(inc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The same taxpayer and year again: nothing changed, the counters stay.
    EXPECT_FALSE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_FALSE(changed);
    EXPECT_TRUE(QFileInfo::exists(inc));

    // A list closed without a choice: the taxpayer and its month stay, the
    // firm values are read again.
    mdlOlmazsaOlmaz::gTrhOnarAy_Set(3);
    MdlQuxorGenel::setFirmValues(nullptr);
    quxor::setTaxpayerListHandler([](bool, const QString &) { return quxor::TaxpayerChoice{}; });
    EXPECT_TRUE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_FALSE(changed);
    EXPECT_EQ(mdlOlmazsaOlmaz::giTrhOnarAy(), 3);
    EXPECT_EQ(mdlQuxorDB::puMukDos_str(), yearFileName(2018));
    EXPECT_EQ(MdlQuxorGenel::firmValue(QStringLiteral("Adı")).toString(), QStringLiteral("Örnek"));

    // "Sonlandır" ends the switch with no title.
    quxor::setTaxpayerListHandler([](bool, const QString &) {
        quxor::TaxpayerChoice c;
        c.tag = QStringLiteral("Sonlandır");
        return c;
    });
    EXPECT_TRUE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());

    // Another year: the counters of the folder go.
    listChooses(2024);
    EXPECT_FALSE(IslMukellef::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_TRUE(changed);
    EXPECT_FALSE(QFileInfo::exists(inc));
}

TEST_P(IslSwitch, CtrlTabWalksThePanelGroupsAndKeepsTheFocusInThePanel)
{
    listChooses(2018);
    ASSERT_TRUE(IslMukellef::gMukSecim(w_.get()));
    w_->show();
    quxor::testing::expectCtrlTabWalksPanelGroups(w_.get(), w_->CtlPanel1);
    w_->hide();
}

TEST_P(IslSwitch, AYearWithoutAFirmRecordSaysSo)
{
    yearExec(2018, QStringLiteral("DELETE FROM ISL_Firma"));
    listChooses(2018);
    qx::ScriptedMessages shown;
    bool changed = false;
    (void)IslMukellef::gsMukellef_Degistir(changed, w_.get());
    ASSERT_GE(shown.count(), 1);
    EXPECT_TRUE(shown.lastText().contains(QStringLiteral("firma bilgileri bölümünde hata var!")))
        << shown.lastText().toStdString();
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, 0) << "no window of an earlier taxpayer stays";
}

// Every key of the table, in both eras: a window opens, a message shows, or
// the key says its window is not in this version; none stays silent.
TEST_P(IslSwitch, EveryKeyOpensAWindowOrSaysSomething)
{
    for (const int year : {2018, 2024}) {
        listChooses(year);
        ASSERT_TRUE(IslMukellef::gMukSecim(w_.get()));
        w_->show();
        for (const ModuleMenu::Item &it : IslMenu::table().items) {
            const QString key = QString::fromUtf8(it.key);
            // The module switch leaves the module; the taxpayer list is answered
            // by the test (its key is the switch tested above).
            if (key.startsWith(QLatin1String("MDL_")) || key == QLatin1String("menu_mukGuncel") ||
                !w_->keyEnabled(key) || IslMenu::table().find(key) != &it)
                continue;
            SCOPED_TRACE(key.toStdString() + " " + std::to_string(year));
            EXPECT_GT(quxor::testing::keyAnswers(w_.get(), [&] { w_->menuClick(key); }), 0);
            EXPECT_FALSE(MdlCtlForm::puQuit_bln());
            MdlQuxorGenel::puModulKodAta(1);
            MdlCtlForm::puQuitAta(false);
        }
        w_->hide();
    }
}

QUXOR_ENGINE_SUITE(IslSwitch);

// The plugin's run, entered as the main program enters it.
class IslRunTest : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        quxor::ensureModuleStartKey();
        mdlQuxorDB::APP_DBClose(0);
    }
    QVariantList params(int usageMode, QObject *socket = nullptr) const
    {
        return quxor::testing::moduleParams(pg(), root(), usageMode, socket);
    }
    // Runs the module; `onMain` once the main window has been showing a while.
    int runWith(const QString &key, const QVariantList &p, const std::function<void(FrmIsl_Ana *)> &onMain)
    {
        bool hung = false;
        const int code = quxor::testing::runWhenShown(
            QStringLiteral("FrmIsl_Ana"), [&] { return IslGiris::QUXOR_MDLIsletme(key, p); },
            [&](QWidget *w) { onMain(static_cast<FrmIsl_Ana *>(w)); }, &hung);
        EXPECT_FALSE(hung) << "the run did not come back";
        return code;
    }
};

TEST_P(IslRunTest, ARunShowsTheChosenTaxpayerAndEscReturnsToTheLauncher)
{
    listChooses(2024);
    QString status, title, heading;
    const int code = runWith(quxor::moduleStartKey(), params(1), [&](FrmIsl_Ana *main) {
        status = main->statusCaption();
        title = main->windowTitle();
        if (auto *l = main->findChild<QLabel *>(QStringLiteral("lblBaslik")))
            heading = l->text();
        saveScreenshot(main, QStringLiteral("FrmIsl_Ana-2024"));
        QTest::keyClick(main, Qt::Key_Escape);
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(status, taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_EQ(title, QStringLiteral("İşletme Defteri"));
    EXPECT_EQ(heading, QStringLiteral("İşletme Defteri\n") + taxpayer() + QStringLiteral(" [2024]")) << "the first entry's heading";
    EXPECT_FALSE(MdlCtlForm::puQuit_bln());
}

// A workstation's run on the loopback main machine: the year's firm row
// with "Stopaj Dönem" 9 greys the withholding declaration; the status bar's
// switch to the same taxpayer and year keeps the counter files, and a list
// closed without a choice keeps the taxpayer and its month; the close order
// then ends the run with 0.
TEST_P(IslRunTest, TheSwitchInsideAWorkstationsRunKeepsWhatItMust)
{
    yearExec(2024, QStringLiteral("UPDATE ISL_Firma SET [Stopaj Dönem] = 9"));
    quxor::testing::FakeMainMachine machine;
    ASSERT_TRUE(machine.start());
    ClsSMTP sock;
    ASSERT_TRUE(machine.connectWorkstation(&sock));
    listChooses(2024);
    const QString inc = mukDir() + QStringLiteral("2024ISL_Gider.inc");
    bool stopaj = true, incKept = false;
    QString statusAfterSame, statusAfterEmpty;
    int monthAfterEmpty = 0;
    qx::ScriptedMessages shown;
    MdlWQForm::ScriptedMsgBox box;
    const int code = runWith(quxor::moduleStartKey(), params(0, &sock), [&](FrmIsl_Ana *w) {
        stopaj = w->menuEnabled(QStringLiteral("menu_rprstp"));
        QFile f(inc);
        if (f.open(QIODevice::WriteOnly))
            f.close();
        w->menuClick(QStringLiteral("menu_mukGuncel"));
        statusAfterSame = w->statusCaption();
        incKept = QFileInfo::exists(inc);
        mdlOlmazsaOlmaz::gTrhOnarAy_Set(3);
        quxor::setTaxpayerListHandler([](bool, const QString &) { return quxor::TaxpayerChoice{}; });
        w->menuClick(QStringLiteral("menu_mukGuncel"));
        statusAfterEmpty = w->statusCaption();
        monthAfterEmpty = mdlOlmazsaOlmaz::giTrhOnarAy();
        machine.send(QStringLiteral("KAPAT"), QString(8, QChar(0)));
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(stopaj) << "Stopaj Dönem 9";
    EXPECT_EQ(statusAfterSame, taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_TRUE(incKept) << "the same taxpayer and year keep the counter files";
    EXPECT_EQ(statusAfterEmpty, taxpayer() + QStringLiteral(" [2024]"));
    EXPECT_EQ(monthAfterEmpty, 3);
    EXPECT_TRUE(quxor::testing::shownTexts(shown, box).isEmpty()) << quxor::testing::shownTexts(shown, box).join(u'|').toStdString();
    sock.Bitir();
}

// The start refusals: a wrong start key ends the run with 1 before any list
// and says nothing (the start contract's own rule); a year without its firm
// row says "firma bilgileri bölümünde hata var!"; a year file that cannot
// be read or repaired says so once and opens no window. None writes into
// the year file.
TEST_P(IslRunTest, ARefusedStartOrAnUnusableYearSaysWhatAndWritesNothing)
{
    const auto rowsOf = [this](int year) {
        const qx::DbConnectionPtr cn = qx::DbConnection::open(mukDir() + yearFileName(year), engine());
        if (!cn)
            return -1;
        const int n = ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM ISL_Gider")).toInt() +
                      ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM ISL_Gelir")).toInt() +
                      ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM ISL_Firma")).toInt();
        cn->close();
        return n;
    };
    const int before2024 = rowsOf(2024);
    {
        int listShown = 0;
        quxor::setTaxpayerListHandler([&](bool, const QString &) {
            ++listShown;
            return quxor::TaxpayerChoice{};
        });
        qx::ScriptedMessages shown;
        MdlWQForm::ScriptedMsgBox box;
        bool mainShown = false;
        EXPECT_EQ(runWith(QStringLiteral("yanlış anahtar"), params(1), [&](FrmIsl_Ana *) { mainShown = true; }), 1);
        EXPECT_EQ(listShown, 0);
        EXPECT_FALSE(mainShown);
        EXPECT_TRUE(quxor::testing::shownTexts(shown, box).isEmpty());
    }
    {
        yearExec(2018, QStringLiteral("DELETE FROM ISL_Firma"));
        listChooses(2018);
        qx::ScriptedMessages shown;
        MdlWQForm::ScriptedMsgBox box;
        (void)runWith(quxor::moduleStartKey(), params(1), [&](FrmIsl_Ana *w) { QTest::keyClick(w, Qt::Key_Escape); });
        const QString texts = quxor::testing::shownTexts(shown, box).join(u'|');
        EXPECT_TRUE(texts.contains(QStringLiteral("firma bilgileri bölümünde hata var!"))) << texts.toStdString();
        EXPECT_EQ(rowsOf(2018), 1) << "only the opening row stays";
    }
    EXPECT_EQ(rowsOf(2024), before2024);
    if (!pg()) {
        // A year file that is no database (the server's years are schemas the
        // repair rebuilds, so this one is the file engine's).
        QFile f(mukDir() + yearFileName(2024));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
        f.close();
        listChooses(2024);
        qx::ScriptedMessages shown;
        MdlWQForm::ScriptedMsgBox box;
        bool mainShown = false;
        (void)runWith(quxor::moduleStartKey(), params(1), [&](FrmIsl_Ana *w) {
            mainShown = true;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        const QStringList texts = quxor::testing::shownTexts(shown, box);
        const QString broken = mdlQuxorDB::brokenFileMessage(mukDir() + yearFileName(2024));
        EXPECT_EQ(texts.count(broken), 1) << texts.join(u'|').toStdString();
        EXPECT_FALSE(mainShown) << "no window on a year that cannot be used";
        QFile g(mukDir() + yearFileName(2024));
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_EQ(g.readAll(), QByteArray(4096, 'x')) << "the file is left as it was";
    }
}

TEST_P(IslRunTest, AWrongKeyOrNoTaxpayerEndsTheRunWithoutAWindow)
{
    int listShown = 0;
    quxor::setTaxpayerListHandler([&](bool, const QString &) {
        ++listShown;
        quxor::TaxpayerChoice c;
        c.tag = QStringLiteral("Sonlandır");
        return c;
    });
    bool mainShown = false;
    EXPECT_EQ(runWith(QStringLiteral("yanlış anahtar"), params(1), [&](FrmIsl_Ana *) { mainShown = true; }), 1);
    EXPECT_EQ(listShown, 0);
    EXPECT_EQ(runWith(quxor::moduleStartKey(), params(1), [&](FrmIsl_Ana *) { mainShown = true; }), 1);
    EXPECT_EQ(listShown, 1);
    EXPECT_FALSE(mainShown);
}

TEST_P(IslRunTest, TheMainMachineEndsTheModuleThroughTheLink)
{
    quxor::testing::expectLinkEndings([&](QObject *sock, const std::function<void(QWidget *)> &act) {
        listChooses(2024);
        return runWith(quxor::moduleStartKey(), params(0, sock), [&](FrmIsl_Ana *w) { act(w); });
    });
}

// The real client socket connected to the loopback main machine, handed to
// the run as the program hands it over; the chosen taxpayer shows in each run.
TEST_P(IslRunTest, TheLoopbackMainMachineEndsTheRunThroughTheLink)
{
    ClsSMTP sock;
    quxor::testing::expectLoopbackEndings(sock, [&](QObject *s, const std::function<void(QWidget *)> &act) {
        listChooses(2024);
        QString status;
        const int code = runWith(quxor::moduleStartKey(), params(0, s), [&](FrmIsl_Ana *w) {
            status = w->statusCaption();
            act(w);
        });
        EXPECT_EQ(status, taxpayer() + QStringLiteral(" [2024]"));
        return code;
    });
}

QUXOR_ENGINE_SUITE(IslRunTest);

}  // namespace

