// The payroll and office variants of the taxpayer list: the month grid and
// its parameter guard, the new employer after the parameter check, the new
// office with its calendar, and the office's cash-closing date.
#include "qxrforms/FrmQxrMukListe.h"
#include "qxrforms/core/TaxpayerMaintenance.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"
#include "qxrforms/tests/QxrFormsTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "common/services/ServiceDb.h"
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/menus/cPopupMenu.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "ui/grid/tests/GridTestSupport.h"  // PrintTo of QString

namespace {

// Fixture for the list window on a fresh data root holding one employer, ISV, of kind 4 with the
// year 2024. The rights provider, the new-taxpayer asker and the remembered month are static to
// FrmQxrMukListe and outlive a window, so they are set or cleared around every test.
class MukListeVariants : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // On Linux Qt takes its per-user data location from XDG_DATA_HOME, so what is stored there
        // lands in the test's own directory. It has to be set before anything below asks for that
        // location.
        qputenv("XDG_DATA_HOME", path(QStringLiteral("xdg")).toUtf8());
        root = path(QStringLiteral("root")) + QLatin1Char('/');
        qxrtest::pointAtRoot(root, path(QStringLiteral("tmp")), qx::DbEngine::Sqlite);
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root, {{4, "ISV", 2024}}, &err)) << err.toStdString();
        FrmQxrMukListe::setRightsProvider([](int) { return 1; });
        // A month left by an earlier test would win over the preset taken from today's date, which
        // PayrollMonthGridAndItsParameterGuard checks. Zero stands for no remembered month.
        FrmQxrMukListe::setPrsRememberedMonth(0);
        MdlCtlForm::bindThemeReceiver();
        // Theme_Load answers true on failure here, hence the inverted check.
        EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    }
    // The hooks are dropped first so that no lambda of a finished test can be called by the next
    // one. The database broker is shut down last, which lets go of the files under the temporary
    // root.
    void TearDown() override
    {
        FrmQxrMukListe::setRightsProvider(nullptr);
        FrmQxrMukListe::setNewTaxpayerAsker(nullptr);
        FrmQxrMukListe::setPrsRememberedMonth(0);
        mdlQuxorDB::shutdown();
    }
    // ASSERT_TRUE leaves this helper alone, not the test that called it: a failed statement marks
    // the test as failed, but the lines after the call still run.
    void run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(cn, sql, params, &e)) << e.toStdString();
    }
    // The employer ISV on the parameter set GENEL, whose main timesheet
    // covers January to June 2024.
    void payrollEmployer()
    {
        qxrtest::setKind(4);
        const QString dir = mdlQuxorDB::puModulDir_str(4) + QStringLiteral("ISV.prs");
        MdlQuxorGenel::gMukellefXmlYaz(dir, 4, QStringLiteral("İşveren Ltd"));
        MdlQuxorGenel::MKLProcess(4, 0, 0);
        const qx::DbConnectionPtr year = qx::DbConnection::open(dir + QStringLiteral("/2024prs.wdb"), qx::DbEngine::Sqlite);
        ASSERT_TRUE(year);
        // 'GENEL' is the link between the two databases: the firm row of the year file names the
        // set, and the rows written to the common database below carry the same code. If the codes
        // differ, the guard finds no range for any month.
        run(year, QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [Parametre Kodu] ) VALUES ( 'İşveren Ltd', 'GENEL' )"));
        year->close();
        const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(9);
        ASSERT_TRUE(common);
        // In place of the shipped set, one whose main timesheet stops in June.
        run(common, QStringLiteral("DELETE FROM PRS_ParametreDetay"));
        run(common, QStringLiteral("DELETE FROM PRS_ParametreAna"));
        run(common, QStringLiteral("INSERT INTO PRS_ParametreAna ( Kodu ) VALUES ( 'GENEL' )"));
        // One range under PuanNo 1, with its ends stored as day numbers. 1 January to 30 June 2024
        // puts March inside and August outside, the two months that the guard test picks.
        run(common, QStringLiteral("INSERT INTO PRS_ParametreDetay ( RowID, ParametreKodu, PuanNo, [İlk Tarih], [Son Tarih] ) "
                                   "VALUES ( 1, 'GENEL', 1, ?, ? )"),
            {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 6, 30))});
    }
    // A zero timer fires once an event loop runs, and exec() starts that loop. The step must
    // therefore be queued before exec(), which blocks until the window closes.
    static void whenShown(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }
    QString root;
};

TEST_F(MukListeVariants, PayrollMonthGridAndItsParameterGuard)
{
    payrollEmployer();
    FrmQxrMukListe w(4);
    w.RefResh_MUK();
    w.show();
    ASSERT_TRUE(w.gridAy());
    ASSERT_EQ(w.gridAy()->rowCount(), 12);
    EXPECT_EQ(w.gridAy()->valueRC(1, QStringLiteral("ID")).toString(), QStringLiteral("01"));
    EXPECT_EQ(w.gridAy()->valueRC(2, QStringLiteral("Ay")).toString(), QStringLiteral("Şubat"));
    // Grid rows count from 1, so row and month number agree. In July the expected row is 6; in
    // January it stays 1, since the month before would belong to another year.
    const int now = QDate::currentDate().month();
    EXPECT_EQ(w.gridAy()->row(), now == 1 ? 1 : now - 1) << "January presets January, any other month the one before";
    EXPECT_TRUE(w.chrome()->menu()->Visible(QStringLiteral("Genel_Parametreler")));
    qxrformstest::shot(&w, QStringLiteral("FrmQxrMukListe_personel"));

    // August lies outside every range of the employer's set: refused, the tag empty.
    w.gridAy()->setRow(8);
    {
        // The scripted box has to be alive while the click is handled, because it takes the
        // refusal message in place of a real modal box that would wait for a user.
        MdlWQForm::ScriptedMsgBox box;
        whenShown([&] { QTest::mouseClick(w.Kmt(), Qt::LeftButton); });
        w.exec();
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content,
                  QStringLiteral("Bu Mükellefin Bağlı Olduğu Parametre Kaydında,\r\nSeçili Yıl ve Aya Denk Düşen Bir Tarih Aralığı Bulunamıyor."));
        // A refusal also ends exec() and hides the window, so a caller tells it from a choice by
        // the tag and not by the window having closed.
        EXPECT_EQ(w.Tag(), QString());
        EXPECT_FALSE(w.isVisible());
    }
    // The same window object is run a second time, which shows that a refusal leaves it usable.
    // March lies between 1 January and 30 June, so no message is expected and no scripted box is
    // set up.
    w.gridAy()->setRow(3);
    whenShown([&] { QTest::mouseClick(w.Kmt(), Qt::LeftButton); });
    w.exec();
    EXPECT_EQ(w.Tag(), QStringLiteral("Mükellef Seçildi"));
    EXPECT_EQ(w.AktifAY(), 3);
    EXPECT_EQ(w.AktifYIL(), 2024);
    EXPECT_EQ(FrmQxrMukListe::prsRememberedMonth(), 3) << "the next list of the run starts on the chosen month";
}

TEST_F(MukListeVariants, ANewEmployerFollowsTheParameterCheck)
{
    qxrtest::setKind(4);
    MdlQuxorGenel::MKLProcess(4, 0, 0);
    // An office that removed the shipped parameter set.
    {
        const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(9);
        ASSERT_TRUE(common);
        run(common, QStringLiteral("DELETE FROM PRS_ParametreDetay"));
        run(common, QStringLiteral("DELETE FROM PRS_ParametreAna"));
    }
    FrmQxrMukListe w(4);
    w.RefResh_MUK();
    w.show();
    // Stands in for the dialog: the values are filled in as a user would type them, and returning
    // true accepts them.
    FrmQxrMukListe::setNewTaxpayerAsker([](QWidget *, FrmQxrMukListe::NewTaxpayerValues &v) {
        v.listName = QStringLiteral("Yeni İşveren");
        v.folderName = QStringLiteral("YENI");
        v.year = 2024;
        return true;
    });
    MdlWQForm::ScriptedMsgBox box;
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    // Further messages may follow the check, so the count is a lower bound and the first message
    // alone is compared.
    ASSERT_GE(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Öncelikle Bir Genel Parametre Kaydı Yapmalısınız."));
    EXPECT_TRUE(w.taxpayerNames().contains(QStringLiteral("Yeni İşveren"))) << "the new employer whatever the check said";
    // The year 2024 given by the asker becomes the file name 2024prs.wdb, which shows that the
    // year database was listed and not just the name.
    EXPECT_EQ(w.gridYil()->valueC(QStringLiteral("Dosya")).toString(), QStringLiteral("2024prs.wdb"));
}

// With the payroll's parameters window bound, the check opens it with a new
// set to add, and "Genel Parametreler" opens it as it is.
TEST_F(MukListeVariants, TheParameterCheckOpensTheParametersWindowToAddASet)
{
    qxrtest::setKind(4);
    MdlQuxorGenel::MKLProcess(4, 0, 0);
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(9);
    ASSERT_TRUE(common);
    run(common, QStringLiteral("DELETE FROM PRS_ParametreDetay"));
    run(common, QStringLiteral("DELETE FROM PRS_ParametreAna"));
    // Collects the flag of each call in order, so one comparison at the end covers both the number
    // of openings and how each was made.
    QList<bool> opened;
    FrmQxrMukListe::setParameterOpener([&](QWidget *, bool addParameter) { opened << addParameter; });
    FrmQxrMukListe w(4);
    w.RefResh_MUK();
    w.show();
    FrmQxrMukListe::setNewTaxpayerAsker([](QWidget *, FrmQxrMukListe::NewTaxpayerValues &v) {
        v.listName = QStringLiteral("Yeni İşveren");
        v.folderName = QStringLiteral("YENI");
        v.year = 2024;
        return true;
    });
    MdlWQForm::ScriptedMsgBox box;
    // Ctrl+Y starts a new employer and, with no parameter set left, must open the window with
    // true. The menu entry after it must pass false, so the order of these two lines fixes the
    // expected list.
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    w.menuClick(QStringLiteral("Genel_Parametreler"));
    // The opener refers to the local list by reference and TearDown does not reset it, so it has
    // to be dropped before this test returns.
    FrmQxrMukListe::setParameterOpener({});
    FrmQxrMukListe::setNewTaxpayerAsker({});
    EXPECT_EQ(opened, (QList<bool>{true, false}));
    // Once an opener is bound, no message may tell the user that the window is not available in
    // this release.
    for (const auto &c : box.calls())
        EXPECT_FALSE(c.content.contains(QStringLiteral("bu sürümde bulunmuyor"))) << c.content.toStdString();
}

TEST_F(MukListeVariants, ANewOfficeShowsItsCashDateAndAMissingOneIsWritten)
{
    qxrtest::setKind(6);
    // SetUp builds data for kind 4 alone, so the folder of kind 6 is created here before the list
    // reads it.
    QDir().mkpath(mdlQuxorDB::puModulDir_str(6));
    FrmQxrMukListe w(6);
    w.RefResh_MUK();
    w.show();
    EXPECT_FALSE(w.chrome()->menu()->Visible(QStringLiteral("mukList_csv")));
    FrmQxrMukListe::setNewTaxpayerAsker([](QWidget *, FrmQxrMukListe::NewTaxpayerValues &v) {
        v.listName = QStringLiteral("Mali Müşavirlik Ofisi");
        v.folderName = QStringLiteral("OFIS");
        // The cash date expected below follows from this year: 2025 gives 31.12.2024, the day
        // before its first day.
        v.year = 2025;
        return true;
    });
    {
        MdlWQForm::ScriptedMsgBox box;
        w.menuClick(QStringLiteral("Mükellef_Yeni"));
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.calls().first().content, QStringLiteral("'Ofis Kaydı Güncelle' bu sürümde bulunmuyor."));
    }
    ASSERT_EQ(w.taxpayerNames(), QStringList{QStringLiteral("Mali Müşavirlik Ofisi")});
    EXPECT_EQ(w.CtlLabel1()->text(), QStringLiteral(" Kasa Tarihi : 31.12.2024"));
    qxrformstest::shot(&w, QStringLiteral("FrmQxrMukListe_ofis"));

    const QString dir = mdlQuxorDB::puModulDir_str(6) + QStringLiteral("OFIS.oto/");
    // QFile::remove fails on a file that does not exist, so this line also proves that creating
    // the office had written kasa.oto.
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("kasa.oto")));
    w.RefResh_MUK();
    EXPECT_EQ(w.CtlLabel1()->text(), QStringLiteral(" Kasa Tarihi : 31.12.2024"))
        << "written as a new office writes it: 1 January's movements stay inside the cash window";
    // The label alone could still show a date held in memory. Asking for the date by folder checks
    // that the refresh wrote the file again.
    EXPECT_EQ(TaxpayerMaintenance::ofisKasaTarihi(dir), qint32(qx::dayNumber(QDate(2024, 12, 31))));
}

}  // namespace
