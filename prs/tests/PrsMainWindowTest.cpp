// The payroll main window "Personel": every key of its table answers, the
// check items and their settings, the department switch of the employer, the
// task panel's groups by keyboard, the go-to loop and the employer switch.
#include "PrsFixture.h"

#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Mukellef.h"
#include "prs/MdlPersonel_Pencere.h"
#include "prs/PrsMenu.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MdlReg.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "qxrforms/FrmQxrMukListe.h"
#include "reports/data/MdlQuxorOrtakRapor_Personel.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "testing/ModuleTests.h"
#include "ui/forms/MdlWQForm.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace {

class PrsMainWindow : public PrsFixture
{
protected:
    // What a click on the key did: the boxes shown, the windows that opened.
    struct Answer {
        QStringList boxes;
        QStringList windows;
        bool checkChanged = false;
        int lists = 0;
    };
    Answer press(const QString &key)
    {
        Answer a;
        const bool checked = w_->menuChecked(key);
        const int lists = listShown_;
        MdlWQForm::ScriptedMsgBox box;
        box.answer(7);  // a question is answered No
        a.windows = closingWindowsDuring([&] { w_->CtlForm1->MenuEmulateClick(key); }, w_.get());
        for (const auto &c : box.calls())
            a.boxes << c.content;
        a.checkChanged = w_->menuChecked(key) != checked;
        a.lists = listShown_ - lists;
        return a;
    }
};

// The keys whose windows later payroll work builds: they say so, by name.
const QStringList kLaterKeys = {
    "Toplu_Puantajlama", "Toplu_E-Bildirge_İşlemleri", "Toplu_İşlemler", "Toplu_Tazminat", "Toplu_Raporlar"};
// Keys whose opener is bound at start to a window not in this version yet.
const QStringList kUnboundOpeners = {};

TEST_F(PrsMainWindow, EveryKeyOfTheTableAnswers)
{
    openMain();
    saveScreenshot(w_.get(), QStringLiteral("FrmPrs_Ana.png"));
    ASSERT_TRUE(w_->gpDepEnable_bln());
    EXPECT_EQ(PrsMenu::boundKeys(), kLaterKeys);
    int checked = 0;
    for (const ModuleMenu::Item &it : PrsMenu::table().items) {
        const QString key = QString::fromUtf8(it.key);
        // The tools and the module switch are the shared table's own.
        if (key.startsWith(QLatin1String("MDL_")) || key == QStringLiteral("Not Sayfası") ||
            key == QStringLiteral("Hesap Makinası") || key == QStringLiteral("Hakkında"))
            continue;
        SCOPED_TRACE(key.toStdString());
        const Answer a = press(key);
        const bool said = !a.boxes.isEmpty() || !a.windows.isEmpty() || a.checkChanged || a.lists > 0;
        EXPECT_TRUE(said) << "silent key";
        const QString notHere = MdlWQForm::notInThisVersionText(QString::fromUtf8(it.caption));
        if (kLaterKeys.contains(key)) {
            EXPECT_EQ(a.boxes, QStringList{notHere});
        } else if (kUnboundOpeners.contains(key)) {
            ASSERT_EQ(a.boxes.size(), 1);
            EXPECT_TRUE(a.boxes.front().contains(QStringLiteral("bu sürümde bulunmuyor"))) << a.boxes.front().toStdString();
        } else {
            for (const QString &b : a.boxes)
                EXPECT_NE(b, notHere) << "a key whose window exists says it does not";
        }
        if (it.flags & ModuleMenu::Check)
            ++checked;
    }
    EXPECT_EQ(checked, 2);
    // The employer switch shows the list; the new year asks first.
    EXPECT_EQ(press(QStringLiteral("İşveren_Kayıt_İşlemleri")).lists, 1);
    const Answer newYear = press(QStringLiteral("Yeni_Çalışma_Yılı"));
    ASSERT_FALSE(newYear.boxes.isEmpty());
    EXPECT_TRUE(newYear.boxes.front().contains(QStringLiteral("2025 yılı oluşturulacak. Emin misiniz?")))
        << newYear.boxes.front().toStdString();
    EXPECT_EQ(press(QStringLiteral("Yeni_Çalışma_Yılı_(Toplu)")).windows, QStringList{QStringLiteral("FrmQxrTopluIslem")});
    // The government sites are not part of this installation, and say so.
    const Answer site = press(QStringLiteral("SGK_isveren"));
    ASSERT_EQ(site.boxes.size(), 1);
    // The AGİ run has no key in any working year.
    EXPECT_EQ(PrsMenu::table().find(QStringLiteral("Asgari_Geçim_İndirim_Hesapla")), nullptr);
}

// The main window keeps its size: no maximise button on its chrome, and a
// double click on the title does not maximise it either.
TEST_F(PrsMainWindow, TheMainWindowHasNoMaximiseButton)
{
    openMain();
    EXPECT_FALSE(w_->CtlForm1->ButtonMaxNorm());
    const QSize before = w_->size();
    QTest::mouseDClick(w_.get(), Qt::LeftButton, {}, QPoint(w_->width() / 2, w_->CtlForm1->titleHeight() / 2));
    QApplication::processEvents();
    EXPECT_FALSE(w_->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w_->size(), before);
}

TEST_F(PrsMainWindow, CheckItemsComeUpTickedAndCloseKeepsThem)
{
    openMain();
    EXPECT_TRUE(w_->menuChecked(QStringLiteral("Son_Seçileni_Direkt_Aç")));
    EXPECT_TRUE(MdlQuxorOrtakRapor::gSonSecileniDirektAc_bln()) << "the first tick is handed on";
    EXPECT_TRUE(w_->menuChecked(QStringLiteral("Otomasyon_Entegrasyonu")));
    EXPECT_EQ(w_->otoEntegrasyon(), 1);
    QTest::keyClick(w_.get(), Qt::Key_Escape);
    EXPECT_FALSE(w_->isVisible());
    EXPECT_EQ(MdlReg::RegValue(0, FrmPrs_Ana::settingsSection(), QStringLiteral("SonSecileniDirektAc")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(MdlReg::RegValue(0, FrmPrs_Ana::settingsSection(), QStringLiteral("OtomasyonEntegrasyonu")).toString(),
              QStringLiteral("1"));

    // Unticked, the integration stays unticked in the next run; the bulk
    // commands hand on 0.
    openMain();
    w_->CtlForm1->MenuEmulateClick(QStringLiteral("Otomasyon_Entegrasyonu"));
    w_->CtlForm1->MenuEmulateClick(QStringLiteral("Son_Seçileni_Direkt_Aç"));
    EXPECT_FALSE(MdlQuxorOrtakRapor::gSonSecileniDirektAc_bln());
    int handedOn = -1;
    PrsMenu::bindAction(QStringLiteral("Toplu_İşlemler"), [&](FrmPrs_Ana &w) { handedOn = w.otoEntegrasyon(); });
    w_->CtlForm1->MenuEmulateClick(QStringLiteral("Toplu_İşlemler"));
    EXPECT_EQ(handedOn, 0);
    QTest::keyClick(w_.get(), Qt::Key_Escape);
    openMain();
    EXPECT_FALSE(w_->menuChecked(QStringLiteral("Otomasyon_Entegrasyonu")));
    EXPECT_FALSE(w_->menuChecked(QStringLiteral("Son_Seçileni_Direkt_Aç")));
    PrsMenu::TopluArgs args;
    ASSERT_TRUE(PrsMenu::topluArgs(QStringLiteral("Toplu_E-Bildirge_İşlemleri"), &args));
    EXPECT_EQ(args.formTip, 10);
    EXPECT_EQ(args.caption, QStringLiteral("Toplu XML İşlemleri (Aylık Prim Hizmet Belgesi)"));
    EXPECT_FALSE(PrsMenu::topluArgs(QStringLiteral("E-APHB"), nullptr));
}

TEST_F(PrsMainWindow, DepartmentCommandsFollowTheEmployersLedgerLink)
{
    openMain();
    const QString key = QStringLiteral("Departman_İşlemleri");
    EXPECT_TRUE(w_->gpDepEnable_bln());
    EXPECT_TRUE(w_->menuEnabled(key));
    EXPECT_TRUE(w_->panelEnabled(key));
    EXPECT_TRUE(w_->statusCaption().startsWith(linked() + QStringLiteral(" [2024 - Mart]")))
        << w_->statusCaption().toStdString();

    // The status bar's click switches to the other employer.
    listAnswers(other(), 2);
    {
        MdlWQForm::ScriptedMsgBox box;
        const QPoint at = w_->CtlForm1->statusRect().center();
        ASSERT_FALSE(w_->CtlForm1->statusRect().isEmpty());
        QTest::mouseMove(w_.get(), at);
        QTest::mouseClick(w_.get(), Qt::LeftButton, Qt::NoModifier, at);
        // February lies before the employer's start in March: moved, and said.
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content, QStringLiteral("Seçili ay 'Mart' olarak değiştirildi.!"));
    }
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().month, 3);
    EXPECT_EQ(FrmQxrMukListe::prsRememberedMonth(), 3);
    EXPECT_TRUE(w_->statusCaption().startsWith(other())) << w_->statusCaption().toStdString();
    EXPECT_FALSE(w_->gpDepEnable_bln());
    EXPECT_FALSE(w_->menuEnabled(key));
    EXPECT_FALSE(w_->panelEnabled(key));
    // A click on the greyed panel item does nothing.
    {
        MdlWQForm::ScriptedMsgBox box;
        QWidget *item = w_->panelWidget(key);
        ASSERT_TRUE(item);
        for (const char *g : {"Genel", "Raporlar", "E-Devlet"})
            w_->CtlPanel1->setGroupExpanded(QString::fromUtf8(g), false);
        w_->CtlPanel1->setGroupExpanded(QStringLiteral("Servis"), true);
        QApplication::processEvents();
        w_->CtlPanel1->EnsureVisible(key);  // scrolled to, as a person does
        QApplication::processEvents();
        const QPoint inPanel = item->mapTo(w_->CtlPanel1, item->rect().center());
        ASSERT_TRUE(item->isVisible() && w_->CtlPanel1->rect().contains(inPanel));
        // At the item's place on the screen, as a person clicks.
        QTest::mouseClick(w_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          item->mapTo(w_.get(), item->rect().center()));
        EXPECT_EQ(box.count(), 0) << (box.count() ? box.calls().first().content.toStdString() : std::string());
    }
}

TEST_F(PrsMainWindow, CtrlTabWalksThePanelGroupsAndKeepsTheFocus)
{
    openMain();
    quxor::testing::expectCtrlTabWalksPanelGroups(w_.get(), w_->CtlPanel1);
}

TEST_F(PrsMainWindow, GoToLoopOpensWhatTheClosingWindowAsksFor)
{
    openMain();
    QStringList opened;
    MdlPersonel::puOpeners().sicilKart = [&](QWidget *) {
        opened << QStringLiteral("liste:") + QString::number(w_->panelSelected(QStringLiteral("Personel_Kayıtları")));
        if (opened.size() == 1)
            MdlPersonel::setYonlendirKodu(2);  // the list hands over to the timesheets
    };
    MdlPersonel::puOpeners().puantaj = [&](QWidget *) {
        opened << QStringLiteral("puantaj:") + QString::number(w_->panelSelected(QStringLiteral("Puantaj_İşlemleri")));
        if (opened.size() == 2)
            MdlPersonel::setYonlendirKodu(1);
    };
    QTest::keyClick(w_.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(opened, QStringList({"liste:1", "puantaj:1", "liste:1"}));
    EXPECT_EQ(MdlPersonel::YonlendirKodu(), 0);
    EXPECT_FALSE(w_->panelSelected(QStringLiteral("Personel_Kayıtları")));
    EXPECT_FALSE(w_->panelSelected(QStringLiteral("Puantaj_İşlemleri")));
}

}  // namespace
