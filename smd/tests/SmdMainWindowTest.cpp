// The freelance ledger's main window and taxpayer switch: what the choice
// leaves (the status bar, the firm values, the period window), the commands
// each working year and firm show, enable and name, the counter files, a
// year without a firm record, and every key of the table answering.

#include "SmdFixture.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdMenu.h"
#include "smd/SmdRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_ModuleStart.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "qxrforms/FrmQxrAcklm.h"
#include "qxrforms/FrmQxrSecim.h"
#include "qxrforms/TaxpayerSwitch.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlCtlForm.h"
#include "testing/ModuleTests.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <iostream>
#include <memory>

namespace {

// Unlike SmdYearFixture, this leaves the main window without a chosen taxpayer, because the switch
// is what is tested here. Each test picks a year with listChooses and then starts the switch
// itself.
class SmdSwitch : public SmdFixture
{
protected:
    void SetUp() override
    {
        SmdFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SmdRun::setRights(8, 1);
        FrmQxrAcklm::bind();
        FrmQxrSecim::bind();
        w_ = std::make_unique<FrmSmd_Ana>();
    }
    void TearDown() override
    {
        // The window goes before the base class takes down the data it works on.
        w_.reset();
        SmdFixture::TearDown();
    }
    std::unique_ptr<FrmSmd_Ana> w_;
};

TEST_P(SmdSwitch, TheCommandsFollowTheWorkingYearAndTheFirm)
{
    // The firm rows are changed before the switch, which reads them. 2017 keeps the plain row as
    // the base case, while the other years differ in the fields that the expected flags below
    // depend on.
    yearExec(2018, "UPDATE SMD_Firma SET [Kullanıcı Kodu] = 'k', [Parola] = 'p', [Şifre] = 's'");
    yearExec(2019, "UPDATE SMD_Firma SET [SM Kullanıcı Kodu] = 'sm', [Kullanıcı Kodu] = 'k', [Parola] = 'p'");
    yearExec(2021, "UPDATE SMD_Firma SET [Stopaj Dönem] = 9");
    // 2018 is the overlap, where the old and the new commands show together; 2017 has only the old
    // ones, 2019 and 2021 only the new.
    const struct {
        int year;
        bool oldShown, newShown, webEnabled, kiraShown, kiraEnabled, otoKiraEnabled, posEnabled, stpEnabled;
        const char *stpCaption;
    } cases[] = {
        {2017, true, false, false, false, false, false, false, true, "Gelir Stopaj Beyannamesi"},
        {2018, true, true, false, true, false, false, true, true, "Gelir Stopaj Beyannamesi"},
        {2019, false, true, true, true, true, true, false, true, "Gelir Stopaj Beyannamesi"},
        {2021, false, true, false, true, true, true, false, false, "Muhtasar ve Prim Hizmet Beyannamesi"},
    };
    // One window goes through the years in turn, so each pass also checks that the state of the
    // year before is replaced: menu_pos, for example, is enabled for 2018 and must be disabled
    // again for 2019.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.year);
        listChooses(c.year);
        ASSERT_TRUE(SmdGiris::gMukSecim(w_.get()));
        EXPECT_EQ(w_->statusCaption(), taxpayer() + QStringLiteral(" [%1]").arg(c.year));
        EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, qint32(qx::dayNumber(QDate(c.year, 12, 31))));
        for (const char *k : {"menu_gelir_old", "menu_gider_old", "menu_rprdefter_old", "menu_demirbas_old"})
            EXPECT_EQ(w_->keyVisible(QString::fromUtf8(k)), c.oldShown) << k;
        for (const char *k : {"menu_giderGelir_new", "group_beyanWeb_new", "menu_rprstp_new", "menu_cari_new"})
            EXPECT_EQ(w_->keyVisible(QString::fromUtf8(k)), c.newShown) << k;
        // Whether a command is enabled is asked only where it shows, so this flag in the 2017 line
        // of the table is not checked.
        if (c.newShown)
            EXPECT_EQ(w_->menuEnabled(QStringLiteral("menu_rprWebkdv1_new")), c.webEnabled);
        EXPECT_EQ(w_->keyVisible(QStringLiteral("menu_aysonuKiraCard_new")), c.kiraShown);
        if (c.kiraShown)
            EXPECT_EQ(w_->menuEnabled(QStringLiteral("menu_aysonuKiraCard_new")), c.kiraEnabled);
        EXPECT_TRUE(w_->keyVisible(QStringLiteral("menu_aysonuOtoKira")));
        EXPECT_EQ(w_->menuEnabled(QStringLiteral("menu_aysonuOtoKira")), c.otoKiraEnabled);
        EXPECT_EQ(w_->menuEnabled(QStringLiteral("menu_pos")), c.posEnabled);
        EXPECT_EQ(w_->panelEnabled(QStringLiteral("menu_eArsiv")), c.posEnabled);
        // Asked in each year, also in 2017 where the command is hidden: its state and caption are
        // set whether or not it shows.
        EXPECT_EQ(w_->menuEnabled(QStringLiteral("menu_rprstp_new")), c.stpEnabled);
        EXPECT_EQ(w_->menuCaption(QStringLiteral("menu_rprstp_new")), QString::fromUtf8(c.stpCaption));
        // The menu and the panel are asked separately, so a caption changed in only one of them is
        // noticed.
        EXPECT_EQ(w_->panelCaption(QStringLiteral("menu_rprstp_new")), QString::fromUtf8(c.stpCaption));
        EXPECT_TRUE(w_->menuEnabled(QStringLiteral("menu_mukGuncel")));
    }
}

TEST_P(SmdSwitch, CounterFilesGoOnlyWhenTheFileChanges)
{
    listChooses(2017);
    bool changed = false;
    // A filled result means the switch succeeded; whether another file was opened comes back
    // separately in changed.
    EXPECT_FALSE(SmdGiris::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_TRUE(changed);
    // Created after the first switch, since a switch that changes the file removes counters. An
    // empty file is enough, as only its existence is checked.
    const QString inc = mukDir() + QStringLiteral("2017SMD_Gelir.inc");
    QFile f(inc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The list still answers 2017, so this switch succeeds without a change of file.
    EXPECT_FALSE(SmdGiris::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_FALSE(changed);
    EXPECT_TRUE(QFileInfo::exists(inc)) << "the same taxpayer and year keep their counters";
    // Moving to 2018 must remove the counter file of 2017, the year being left.
    listChooses(2018);
    EXPECT_FALSE(SmdGiris::gsMukellef_Degistir(changed, w_.get()).isEmpty());
    EXPECT_TRUE(changed);
    EXPECT_FALSE(QFileInfo::exists(inc));
}

TEST_P(SmdSwitch, AYearWithoutAFirmRecordSaysSo)
{
    yearExec(2017, "DELETE FROM SMD_Firma");
    listChooses(2017);
    // Installed before the switch so that its message is collected here.
    qx::ScriptedMessages shown;
    bool changed = false;
    (void)SmdGiris::gsMukellef_Degistir(changed, w_.get());
    ASSERT_GE(shown.count(), 1);
    EXPECT_TRUE(shown.lastText().contains(QStringLiteral("firma bilgileri bölümünde hata var!")))
        << shown.lastText().toStdString();
    // Zero stands for no period; a date left from another taxpayer would wrongly limit entries in
    // this one.
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, 0) << "no window of an earlier taxpayer stays";
}

TEST_P(SmdSwitch, CtrlTabWalksThePanelGroupsAndKeepsTheFocusInThePanel)
{
    listChooses(2017);
    ASSERT_TRUE(SmdGiris::gMukSecim(w_.get()));
    // Shown before the walk, because keyboard focus can only move in a visible window.
    w_->show();
    quxor::testing::expectCtrlTabWalksPanelGroups(w_.get(), w_->CtlPanel1);
    w_->hide();
}

// Every key of the table, in the books' years and after them: a window
// opens, a message shows, or the key says its window is not in this version;
// none stays silent. The keys that say so are those of windows not built yet.
TEST_P(SmdSwitch, EveryKeyOpensAWindowOrSaysSomething)
{
    const QStringList later{"menu_rprKdvdurum_new", "menu_rprhozet_new"};
    // The old commands show in 2017 and the new ones in 2019, so the two years together reach both
    // sets.
    for (const int year : {2017, 2019}) {
        listChooses(year);
        ASSERT_TRUE(SmdGiris::gMukSecim(w_.get()));
        w_->show();
        for (const ModuleMenu::Item &it : SmdMenu::table().items) {
            const QString key = QString::fromUtf8(it.key);
            // Keys that are hidden or disabled in the current year are passed over, so the set
            // walked differs between the two years. The module switches and the two named commands
            // are left out in both.
            if (key.startsWith(QLatin1String("MDL_")) || key == QLatin1String("menu_mukGuncel") ||
                key == QLatin1String("menu_newYearCreate") || !w_->keyEnabled(key) || !w_->keyVisible(key))
                continue;
            SCOPED_TRACE(key.toStdString() + " " + std::to_string(year));
            // Seen only when the test fails: a key that never comes back is named before CTest's timeout.
            std::cerr << "key " << key.toStdString() << ' ' << year << std::endl;
            // Holds in both directions: a key without a window must be in the list, and a key that
            // gains its window must be taken out of it.
            EXPECT_EQ(it.open == nullptr, later.contains(key));
            EXPECT_GT(quxor::testing::keyAnswers(w_.get(), [&] { w_->menuClick(key); }), 0);
            EXPECT_FALSE(MdlCtlForm::puQuit_bln());
            // A command may change the module code or the quit flag, which are shared by the whole
            // program, so both are put back before the next key.
            MdlQuxorGenel::puModulKodAta(1);
            MdlCtlForm::puQuitAta(false);
        }
        // Taken while the window is still shown, and for one year only because both would be saved
        // under the same name.
        if (year == 2017)
            saveScreenshot(w_.get(), QStringLiteral("FrmSmd_Ana"));
        w_->hide();
    }
}

}  // namespace

QUXOR_ENGINE_SUITE(SmdSwitch);

