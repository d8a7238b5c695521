// The document-service wizard offscreen: the settings card's rules, the
// fetch from a fake of the maker's web API into the choice page, the header
// tick, the posting with Kaydet, and a fetch past the time limit.
#include "MuhFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/FormatsSettings.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/MdlQuxorGenel_StoredPassword.h"
#include "muh/core/clsMihsap.h"
#include "muh/transfer/frmQxrWizard_Mihsap.h"
#include "qxrforms/frmQxrWizard.h"
#include "testing/fakes/FakeMihsapService.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

using quxor::testing::FakeMihsapService;

const QString kMwUser = QStringLiteral("ofis.mihsap");
// Contains a semicolon and a letter outside ASCII, so storing the password and logging in are
// tried with more than plain letters.
const QString kMwPass = QStringLiteral("Gizli;Şifre-42");

// Runs the wizard against a local fake of the service with a 2024 firm. The base fixture supplies
// the databases; SetUp adds the login and points the web address at the fake, and TearDown undoes
// the static settings.
class MihsapWizardWindow : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before its databases are used.
        if (HasFatalFailure())
            return;
        // Must come before the first setSettingValue, so that the settings are written to the
        // test's own folder.
        qx::formats::setSettingsFolder(path(QStringLiteral("settings")));
        setFirm(2024, QStringLiteral("Vergi Sicil No"), QStringLiteral("1234567890"), QStringLiteral("TEXT"));
        // This code ties the firm to the SMM_Bilgileri row inserted below, which holds the login
        // for the service.
        setFirm(2024, QStringLiteral("SM Kullanıcı Kodu"), QStringLiteral("SM1"), QStringLiteral("TEXT"));
        setFirm(2024, QStringLiteral("Vergi Türü"), 1);
        ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mukDir()));
        ASSERT_TRUE(mdlQuxorDB::puMukDosSet(yearFileName(2024)));
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(3),
                                    QStringLiteral("INSERT INTO SMM_Bilgileri ( [SM Kullanıcı Kodu], [SM Adı], [mihsap user], [mihsap password] ) "
                                                   "VALUES ( 'SM1', 'Ayşe', ?, ? )"),
                                    {kMwUser, MdlQuxorGenel::gs_xxx_sifreYaz(kMwPass)}, &e))
            << e.toStdString();
        // Reads the firm's values back from the database, so it has to follow the setFirm calls.
        // The service object is renewed after that, when firm and login are both in place.
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(mdlQuxorDB::puCn_ado(1)));
        EXPECT_TRUE(MdlQuxorGenel::MinMaxDateCheck(mdlQuxorDB::puCn_ado(1), true));
        MdlMuhasebe::puMihsapYenile();
        ASSERT_EQ(MdlMuhasebe::puMihsap_obj()->pupAuthority_int(), 1);
        ASSERT_TRUE(fake_.start());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), fake_.address());
        // Semicolon-separated tables with a heading row: documents, their lines, and accounts, the
        // last with no rows. Each document balances: M1 has 1000 against 1000, M2 has 500 against
        // 500.
        fake_.setDocuments(QStringLiteral("fatura"),
                           {QStringLiteral("fld_str_mihsapIDæ;fld_str_quxorIDæ;fld_str_eTuræ;fld_dat_trhæ;fld_str_eNoæ;fld_str_firmaæ;"
                                           "fld_str_ackæ;fld_str_vNoæ;fld_str_tckNoæ\n"
                                           "M1;Q1;Alış Faturası;05.03.2024;A-1;Deniz Ltd;Mal alımı;1234567890;\n"
                                           "M2;Q2;Satış Faturası;06.03.2024;S-1;Ege Ticaret;;;\n"),
                            QStringLiteral("fld_str_mihsapIDæ;fld_str_hKodæ;fld_dbl_brcæ;fld_dbl_alcæ\n"
                                           "M1;153;1000;0\nM1;320.01;0;1000\nM2;120;500;0\nM2;600;0;500\n"),
                            QStringLiteral("fld_str_hKodæ;fld_str_hAdiæ\n"), QString()});
        frmQxrWizardMihsap::bind();
    }
    void TearDown() override
    {
        // Steps, settings, service object and firm values are static and would reach the next
        // test. The setting values are emptied while the settings folder is still the test's own.
        frmQxrWizard::setDocumentServiceSteps({});
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("BaseAddress"), QString());
        qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("MihsapTimeout"), QString());
        qx::formats::setSettingsFolder(QString());
        MdlMuhasebe::puMihsapSifirla();
        MdlQuxorGenel::setFirmValues(nullptr);
        MuhFixture::TearDown();
    }
    // Returns null when the wizard's steps are not those of this service, so callers assert the
    // result before using it.
    frmQxrWizardMihsap *show(frmQxrWizard &w)
    {
        w.setFormType(1);
        w.resize(760, 540);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
        return dynamic_cast<frmQxrWizardMihsap *>(w.steps());
    }
    void march(frmQxrWizardMihsap *s)
    {
        // Values set from code do not raise the grid's update signal, so the two dates are written
        // along with the month and not left to follow from it.
        s->cGridMihsap1()->setValueC(QStringLiteral("month"), 3);
        s->cGridMihsap1()->setValueC(QStringLiteral("date1"), QStringLiteral("01.03.2024"));
        s->cGridMihsap1()->setValueC(QStringLiteral("date2"), QStringLiteral("31.03.2024"));
    }
    int vouchers()
    {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt();
    }
    // Knows the same user and password that SetUp stores, so a fetch succeeds only if the login
    // arrives unchanged.
    FakeMihsapService fake_{kMwUser, kMwPass};
};

TEST_F(MihsapWizardWindow, FetchChooseAndPostWithKaydet)
{
    frmQxrWizard w;
    frmQxrWizardMihsap *s = show(w);
    ASSERT_TRUE(s);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Mihsap Transfer İşlemleri"));
    EXPECT_EQ(s->pages()->currentIndex(), 0);
    EXPECT_EQ(w.wiz1()->cmdNext()->text(), QStringLiteral("İ&leri"));
    EXPECT_EQ(s->cGridMihsap1()->valueRC(1, QStringLiteral("type")).toString(), QStringLiteral("fatura"));
    march(s);
    qx::ScriptedMessages msgs;
    // The fetch runs inside this click. Had it failed, the wizard would still be on page 0 and the
    // message would say why.
    QTest::mouseClick(w.wiz1()->cmdNext(), Qt::LeftButton);
    ASSERT_EQ(s->pages()->currentIndex(), 1) << msgs.lastText().toStdString();
    ASSERT_EQ(s->gridMihsapYA()->rowCount(), 2);
    EXPECT_EQ(s->gridMihsapYD()->rowCount(), 2) << "the lines of the current document";
    EXPECT_EQ(s->cGridMihsapYA()->valueRC(1, QStringLiteral("fld_str_firmaæ")).toString(), QStringLiteral("Deniz Ltd"));
    QTest::qWait(800);  // the chrome's start-up mask
    saveScreenshot(&w, QStringLiteral("frmQxrWizard-belge.png"));
    // The header of the tick column unticks and ticks every document by turns.
    QHeaderView *header = s->gridMihsapYA()->tableView()->horizontalHeader();
    // Section 0 is the tick column; the point lies 5 pixels inside it, in the coordinates of the
    // header's viewport, which receives the click.
    const QPoint at(header->sectionViewportPosition(0) + 5, 5);
    ASSERT_TRUE(header->isVisible());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    // Read from the temporary table and not from the grid, because the click on the header has to
    // reach the stored ticks.
    EXPECT_EQ(ServiceDb::value(s->transfer()->temp(), QStringLiteral("SELECT COUNT(*) FROM tbl_mihsapYAæ WHERE xxCheck = True")).toInt(), 0);
    EXPECT_TRUE(w.wiz1()->cmdNext()->isEnabled()) << "nothing ticked still lets the user go on";
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    EXPECT_EQ(ServiceDb::value(s->transfer()->temp(), QStringLiteral("SELECT COUNT(*) FROM tbl_mihsapYAæ WHERE xxCheck = True")).toInt(), 2);
    QTest::mouseClick(w.wiz1()->cmdNext(), Qt::LeftButton);
    ASSERT_EQ(s->pages()->currentIndex(), 2);
    // Taken before finishing, since the transfer is not to be asked for its path once the window
    // has closed.
    const QString temp = s->transfer()->tempPath();
    QTest::mouseClick(w.wiz1()->cmdFinish(), Qt::LeftButton);
    EXPECT_EQ(vouchers(), 2);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("İşlem tamamlandı."));
    EXPECT_FALSE(w.isVisible()) << "the window closes after Kaydet";
    EXPECT_FALSE(qx::DbConnection::exists(temp, qx::DbEngine::Sqlite)) << "the temporary database goes with it";
    // Both posted documents are reported back to the service in one list.
    EXPECT_EQ(fake_.dataOf(QStringLiteral("mihsap[feedbackFatura]")), QStringList({QStringLiteral("[M1,M2]")}));
}

TEST_F(MihsapWizardWindow, TheSettingsCardsRules)
{
    frmQxrWizard w;
    frmQxrWizardMihsap *s = show(w);
    ASSERT_TRUE(s);
    clsGridEX *gx = s->cGridMihsap1();
    gx->setValueC(QStringLiteral("yaAciklama"), 2);
    // Setting the value from code does not announce it, so the test sends the signal that follows
    // a user's edit; the card's rules hang on it.
    emit gx->afterColUpdate(s->gridMihsap1()->columns().item(QStringLiteral("yaAciklama"))->index());
    EXPECT_TRUE(s->gridMihsap1()->columns().item(QStringLiteral("yaAciklama2"))->selectable());
    // Interval 3 sets yaAciklama back from 2 to 0 and locks it, and the interval is remembered for
    // the kind "fatura".
    gx->setValueC(QStringLiteral("dateInterval"), 3);
    emit gx->afterColUpdate(s->gridMihsap1()->columns().item(QStringLiteral("dateInterval"))->index());
    EXPECT_EQ(gx->valueRC(1, QStringLiteral("yaAciklama")).toInt(), 0);
    EXPECT_FALSE(s->gridMihsap1()->columns().item(QStringLiteral("yaAciklama"))->selectable());
    EXPECT_EQ(clsMihsapTransfer::prMihsapAralik(QStringLiteral("fatura")), 3);
    // The interval is kept per kind: the 3 stored for "fatura" must not carry over, so "banka"
    // shows 0.
    gx->setValueC(QStringLiteral("type"), QStringLiteral("banka"));
    emit gx->afterColUpdate(s->gridMihsap1()->columns().item(QStringLiteral("type"))->index());
    EXPECT_EQ(gx->valueRC(1, QStringLiteral("dateInterval")).toInt(), 0) << "the bank kind's own interval";
    EXPECT_FALSE(s->gridMihsap1()->columns().item(QStringLiteral("aciklama"))->selectable());
    // Choosing a month fills in its first and last day; 2024 is a leap year, so February ends on
    // the 29th.
    gx->setValueC(QStringLiteral("month"), 2);
    emit gx->afterColUpdate(s->gridMihsap1()->columns().item(QStringLiteral("month"))->index());
    EXPECT_EQ(gx->valueRC(1, QStringLiteral("date1")).toString(), QStringLiteral("01.02.2024"));
    EXPECT_EQ(gx->valueRC(1, QStringLiteral("date2")).toString(), QStringLiteral("29.02.2024"));
    w.reject();
}

TEST_F(MihsapWizardWindow, AFetchPastTheTimeLimitStaysOnTheFirstPage)
{
    // The limit is 1 second and the fake answers after 2500 ms, so the reply is certain to come
    // too late.
    qx::formats::setSettingValue(QStringLiteral("WebApi"), QStringLiteral("MihsapTimeout"), QStringLiteral("1"));
    fake_.setFetchDelayMs(2500);
    frmQxrWizard w;
    frmQxrWizardMihsap *s = show(w);
    ASSERT_TRUE(s);
    march(s);
    qx::ScriptedMessages msgs;
    QTest::mouseClick(w.wiz1()->cmdNext(), Qt::LeftButton);
    EXPECT_EQ(s->pages()->currentIndex(), 0);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("1 saniye içinde yanıt vermedi"))) << msgs.lastText().toStdString();
    EXPECT_EQ(msgs.shown().first().icon, int(qx::IconCritical));
    // How long the message itself stays up, separate from the fetch limit of 1 second.
    EXPECT_EQ(msgs.shown().first().timeoutSeconds, 2);
    w.reject();
}

TEST_F(MihsapWizardWindow, WithoutTheLedgersStepsTheModeIsNotInThisVersion)
{
    // Takes away the steps that SetUp has bound, so the wizard has nothing to run for this form
    // type.
    frmQxrWizard::setDocumentServiceSteps({});
    MdlWQForm::ScriptedMsgBox box;
    frmQxrWizard w;
    w.setFormType(1);
    // exec() has to come back by itself: no script closes a window here, and the one notice is the
    // scripted box's.
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    ASSERT_EQ(box.calls().size(), 1);
    EXPECT_TRUE(box.calls().first().content.contains(QStringLiteral("bu sürümde bulunmuyor")));
}

}  // namespace
