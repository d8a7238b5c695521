/*
 * Drives the transfer wizard window with real button clicks against a 2024 year database and
 * checks page keys, button states, messages, files and table rows. The fixture opens the year and
 * loads the firm values; a test then sets a mode, shows the window and walks its pages with Next
 * up to Finish. Mode 0 starts at a job list, mode 1 at the e-ledger page, and mode 2 is run
 * modally. Prompts are answered by scripted objects, which have to be alive before the click or
 * signal that raises the prompt. Firm values and the go-to request live outside the window, so a
 * test that changes their source has to reload or reset them itself.
 */
#include "MuhFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/core/MdlMuhYevmiye_EXP_IMP.h"
#include "muh/transfer/FrmMuhXMLAlVer.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

namespace J = MdlMuhYevmiye_EXP_IMP;

class XmlAlVerWindow : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure is
        // looked up here before the year database is touched.
        if (HasFatalFailure())
            return;
        // Order matters: directory and year file are chosen first, then the connection is fetched,
        // then the firm values are read through it.
        ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mukDir()));
        ASSERT_TRUE(mdlQuxorDB::puMukDosSet(yearFileName(2024)));
        year_ = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(year_);
        // This is a snapshot of the firm's row. A test that updates MUH_Firma later has to repeat
        // this call, or the wizard goes on with the old values.
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(year_));
        EXPECT_TRUE(MdlQuxorGenel::MinMaxDateCheck(year_, true));
    }
    void TearDown() override
    {
        // The fixture's own reference to the connection is dropped before the base class tears
        // down, so it is not held across that cleanup.
        year_.reset();
        MuhFixture::TearDown();
    }
    // The mode is set while the window is still hidden, because it decides the caption and the
    // start page: PAGE_00 for 0, EDF_E_01 for 1. A window that does not become active is reported
    // without ending the test.
    void show(FrmMuhXMLAlVer &w, int mode)
    {
        w.setPupAlVerType_enm(mode);
        w.resize(660, 520);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    // The click is delivered before this returns, so the page can be checked on the next line. A
    // disabled button ignores it; the page then stays where it was and the following pageKey check
    // shows it.
    void next(FrmMuhXMLAlVer &w) { QTest::mouseClick(w.Wiz1()->cmdNext(), Qt::LeftButton); }
    void previous(FrmMuhXMLAlVer &w) { QTest::mouseClick(w.Wiz1()->cmdPre(), Qt::LeftButton); }
    // The job list's row of a job.
    void pick(FrmMuhXMLAlVer &w, const char *job)
    {
        // Rows count from 1. Moving the current row is what changes prSelected_str, so the loop
        // stops on the matching row and leaves it selected. With no match the last row stays
        // current and the assertion below reports it.
        for (int r = 1; r <= w.gridSelect()->rowCount(); ++r) {
            w.cGridSelect()->setRow(r);
            if (w.prSelected_str() == QString::fromUtf8(job))
                break;
        }
        ASSERT_EQ(w.prSelected_str(), QString::fromUtf8(job));
    }
    // Turns a column key into the index that colButtonClick carries, so tests do not depend on the
    // column order.
    int col(GridControl *g, const QString &key) { return g->columns().item(key)->index(); }
    // The assertion returns from this helper only; the calling test is marked as failed but
    // carries on with its next statement.
    void exec(const QString &sql, const QVariantList &p = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(year_, sql, p, &e)) << e.toStdString();
    }
    void voucher(qint64 id, const QDate &d, double amount)
    {
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Borç], [Alacak], [Fiş Tipi] ) VALUES ( ?, True, ?, ?, ?, 4 )"),
             {id, qx::dayNumber(d), amount, amount});
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama] ) VALUES ( ?, ?, '100', 0, ?, 'Kasa' )"),
             {id * 10, id, amount});
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, '600', 1, ? )"),
             {id * 10 + 1, id, amount});
    }
    qx::DbConnectionPtr year_;
};

TEST_F(XmlAlVerWindow, TheJobListAndThePreviousRules)
{
    FrmMuhXMLAlVer w;
    show(w, 0);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Alma / Verme Sihirbazı"));
    EXPECT_EQ(w.pageKey(), QStringLiteral("PAGE_00"));
    EXPECT_EQ(w.gridSelect()->rowCount(), 3) << "the staging job is not offered";
    // Next is already on before pick has run, while Previous and Finish are off on the job list.
    EXPECT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    EXPECT_FALSE(w.Wiz1()->cmdPre()->isEnabled());
    EXPECT_FALSE(w.Wiz1()->cmdFinish()->isEnabled());
    EXPECT_TRUE(w.LabelSelect()->text().contains(QStringLiteral("dış veri al [import] (*.wql)")));
    QTest::qWait(800);  // the chrome's start-up mask
    saveScreenshot(&w, QStringLiteral("FrmMuhXMLAlVer-0.png"));

    pick(w, "WQL_E");
    next(w);
    EXPECT_EQ(w.pageKey(), QStringLiteral("WQL_E_01"));
    EXPECT_TRUE(w.Wiz1()->cmdPre()->isEnabled());
    // The card holds the period and every type ticked, but no file yet.
    EXPECT_EQ(w.cGridExprtWQL()->valueRC(1, QStringLiteral("İlk Tarih")).toString(), QStringLiteral("01.01.2024"));
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled());
    // The cell is set from code here, so prCmdEnabled is called to recompute the buttons before
    // their state is read.
    w.cGridExprtWQL()->setValueC(QStringLiteral("Veri Dosyası"), path(QStringLiteral("a.WQL")));
    w.prCmdEnabled();
    saveScreenshot(&w, QStringLiteral("FrmMuhXMLAlVer-0-ver.png"));
    EXPECT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    for (const char *t : {"Açılış Fişi", "Tahsil Fişi", "Tediye Fişi", "Mahsup Fişi", "Kapanış Fişi"})
        w.cGridExprtWQL()->setValueC(QString::fromUtf8(t), 0);
    // The file name is still in place, so it is the lack of a voucher type that turns Next off.
    w.prCmdEnabled();
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled()) << "no voucher type ticked";
    // Ticked is -1 and unticked is 0. One ticked type is enough to bring Next back.
    w.cGridExprtWQL()->setValueC(QStringLiteral("Mahsup Fişi"), -1);
    w.prCmdEnabled();
    next(w);
    EXPECT_EQ(w.pageKey(), QStringLiteral("PAGE_99"));
    EXPECT_TRUE(w.Wiz1()->cmdFinish()->isEnabled());
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled());
    // Previous on the start page leads to the job list, not the job's last page.
    previous(w);
    EXPECT_EQ(w.pageKey(), QStringLiteral("PAGE_00"));
}

// Covers three answers of the file dialog: "yedek" becomes "yedek.WQL", "kopya.wql" keeps its
// lower-case extension without a second one being added, and an existing file that is refused
// leaves the cell as it was.
TEST_F(XmlAlVerWindow, TheExportFileGetsItsExtensionAndAnExistingOneIsAskedFor)
{
    FrmMuhXMLAlVer w;
    show(w, 0);
    pick(w, "WQL_E");
    next(w);
    const int fileCol = col(w.gridExprtWQL(), QStringLiteral("Veri Dosyası"));
    {
        qx::ScriptedDialogs d;
        d.answerFile(path(QStringLiteral("yedek")));
        // Emitting the signal stands in for a click on the cell's button. The handler runs inside
        // the emit, so the request and the new cell value can be checked straight after it.
        emit w.cGridExprtWQL()->colButtonClick(fileCol);
        ASSERT_EQ(d.fileRequests.size(), 1);
        EXPECT_EQ(d.fileRequests.first().filter, QStringLiteral("Quxor Transfer Dosyaları (*.WQL)|*.WQL"));
    }
    EXPECT_EQ(w.cGridExprtWQL()->valueRC(1, QStringLiteral("Veri Dosyası")).toString(), path(QStringLiteral("yedek.WQL")));
    {
        qx::ScriptedDialogs d;
        d.answerFile(path(QStringLiteral("kopya.wql")));
        emit w.cGridExprtWQL()->colButtonClick(fileCol);
    }
    EXPECT_EQ(w.cGridExprtWQL()->valueRC(1, QStringLiteral("Veri Dosyası")).toString(), path(QStringLiteral("kopya.wql")));
    // An empty file is enough to raise the overwrite question.
    QFile f(path(QStringLiteral("var.WQL")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    {
        qx::ScriptedDialogs d;
        qx::ScriptedMessages m;
        m.answer(qx::ResNo);
        d.answerFile(path(QStringLiteral("var.WQL")));
        emit w.cGridExprtWQL()->colButtonClick(fileCol);
        EXPECT_EQ(m.lastText(), QStringLiteral("Seçtiğiniz dosya var. Üzerine yazılsın mı?"));
    }
    // After No the cell still holds the path from the previous step, neither var.WQL nor an empty
    // value.
    EXPECT_EQ(w.cGridExprtWQL()->valueRC(1, QStringLiteral("Veri Dosyası")).toString(), path(QStringLiteral("kopya.wql")));
}

// A round trip: two vouchers are exported, removed from the tables and imported again, so the rows
// compared at the end can only come from the file.
TEST_F(XmlAlVerWindow, AnExportAndItsImportThroughTheWizard)
{
    voucher(1, QDate(2024, 2, 1), 100);
    voucher(2, QDate(2024, 3, 1), 25.5);
    const QString file = path(QStringLiteral("yedek.WQL"));
    {
        FrmMuhXMLAlVer w;
        show(w, 0);
        pick(w, "WQL_E");
        next(w);
        w.cGridExprtWQL()->setValueC(QStringLiteral("Veri Dosyası"), file);
        w.prCmdEnabled();
        next(w);
        // Installed before Finish is clicked, because the closing message is raised during the
        // click.
        qx::ScriptedMessages m;
        QTest::mouseClick(w.Wiz1()->cmdFinish(), Qt::LeftButton);
        EXPECT_EQ(m.lastText(), QStringLiteral("Transfer dosyası oluşturuldu."));
        EXPECT_FALSE(w.isVisible());
    }
    ASSERT_TRUE(QFile::exists(file));
    // Lines go before their headers, as they refer to them through YevmiyeRowID.
    exec(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
    exec(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));

    FrmMuhXMLAlVer w;
    show(w, 0);
    pick(w, "WQL_I");
    next(w);
    EXPECT_EQ(w.pageKey(), QStringLiteral("WQL_I_01"));
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled());
    {
        qx::ScriptedDialogs d;
        qx::ScriptedMessages m;
        // A file that does not exist is refused with a message; the same scripted dialog then
        // supplies the real one.
        d.answerFile(path(QStringLiteral("yok.WQL")));
        emit w.cGridImprtWQL()->colButtonClick(col(w.gridImprtWQL(), QStringLiteral("Veri Dosyası")));
        EXPECT_EQ(m.lastText(), QStringLiteral("Dosya bulunamıyor!..."));
        d.answerFile(file);
        emit w.cGridImprtWQL()->colButtonClick(col(w.gridImprtWQL(), QStringLiteral("Veri Dosyası")));
    }
    // No prCmdEnabled call is needed here, unlike after setValueC: choosing a file through the
    // cell's button refreshes the buttons as well.
    EXPECT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    next(w);
    EXPECT_EQ(w.pageKey(), QStringLiteral("WQL_I_02"));
    EXPECT_TRUE(w.LabelImprtWQL2()->text().contains(QStringLiteral("Örnek Ticaret A.Ş"))) << w.LabelImprtWQL2()->text().toStdString();
    EXPECT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    next(w);
    qx::ScriptedMessages m;
    QTest::mouseClick(w.Wiz1()->cmdFinish(), Qt::LeftButton);
    EXPECT_EQ(m.lastText(), QStringLiteral("2 fiş aktarıldı."));
    // Expected text has columns split by | and rows by ;, such as day|100|201. The voucher helper
    // does not fill [Kaynak Program], so the 201 is not a leftover of its inserts.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT Tarih, [Borç], [Kaynak Program] FROM MUH_YevmiyeAna ORDER BY Tarih")),
              QStringLiteral("%1|100|201;%2|25.5|201").arg(qx::dayNumber(QDate(2024, 2, 1))).arg(qx::dayNumber(QDate(2024, 3, 1))));
}

TEST_F(XmlAlVerWindow, AFileOutsideTheYearKeepsNextOff)
{
    const QString file = path(QStringLiteral("eski.WQL"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text is plain ASCII, so its bytes are valid in the declared ISO-8859-9. The header's
    // range, December 2023, lies wholly before the open year 2024, and the voucher list is empty.
    f.write("<?xml version='1.0' encoding='ISO-8859-9'?>\r\n<QuxorMuhasebe Unvan=\"Eski\" Versiyon=\"01.00.00.0003\" "
            "IlkTarih=\"01.12.2023\" SonTarih=\"31.12.2023\"><Yevmiyeler/></QuxorMuhasebe>");
    f.close();
    FrmMuhXMLAlVer w;
    show(w, 0);
    pick(w, "WQL_I");
    next(w);
    w.cGridImprtWQL()->setValueC(QStringLiteral("Veri Dosyası"), file);
    w.prCmdEnabled();
    // The first import page lets the file through; its range is judged on the second page, which
    // shows the reason and keeps Next off.
    next(w);
    EXPECT_EQ(w.pageKey(), QStringLiteral("WQL_I_02"));
    EXPECT_TRUE(w.LabelImprtWQL2()->text().contains(QStringLiteral("Tüm fişler kayıt tarih aralığı dışında!")));
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled());
}

TEST_F(XmlAlVerWindow, TheELedgerWizardBuildsTheMonthOnItsSecondPage)
{
    exec(QStringLiteral("UPDATE MUH_Firma SET [Vergi Türü] = 1, [Vergi Sicil No] = '1234567890'"));
    // The firm values were read in SetUp, so they are loaded again to pick up the tax type and
    // number just written.
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(year_));
    // The field list is one string: ® separates fields, and © separates a field's title, its
    // expression and its name. The two IIF expressions split Tutar by BA, so a debit line of 100
    // gives Borc 100 and Alacak 0.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("E-DEFTER"), QStringLiteral("DESIGN"),
                            MdlQuxorGenel::PrmTaxpayerYear,
                            QStringLiteral("Sıra No©fld_identityæ©SiraNo®Yevmiye No©YA.[Yevmiye No]©YevmiyeNo®"
                                           "Hesap Kodu©YD.[Hesap Kodu]©HesapKodu®Borç©IIF(YD.BA = 0, YD.Tutar, 0)©Borc®"
                                           "Alacak©IIF(YD.BA = 1, YD.Tutar, 0)©Alacak®Satır Açıklaması©YD.[Açıklama]©Aciklama"));
    voucher(1, QDate(2024, 3, 4), 100);
    voucher(2, QDate(2024, 3, 9), 40);
    FrmMuhXMLAlVer w;
    show(w, 1);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("E-Defter Verisi oluşturma"));
    EXPECT_EQ(w.pageKey(), QStringLiteral("EDF_E_01"));
    EXPECT_FALSE(w.Wiz1()->cmdPre()->isEnabled()) << "no way back in mode 1";
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled()) << "no month chosen";
    EXPECT_TRUE(w.gridExprtEDF()->columns().item(QStringLiteral("edefterFolder"))->visible());
    w.cGridExprtEDF()->setValueC(QStringLiteral("Dönem"), 3);
    w.prCmdEnabled();
    ASSERT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    next(w);
    EXPECT_EQ(w.pageKey(), QStringLiteral("EDF_E_02"));
    EXPECT_FALSE(w.Wiz1()->cmdPre()->isEnabled());
    // Two vouchers with two lines each give four preview rows.
    EXPECT_EQ(w.gridPreview()->rowCount(), 4);
    EXPECT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    QTest::qWait(800);
    saveScreenshot(&w, QStringLiteral("FrmMuhXMLAlVer-1.png"));
    next(w);
    EXPECT_EQ(w.pageKey(), QStringLiteral("PAGE_99"));
    EXPECT_TRUE(w.Wiz1()->cmdPre()->isEnabled()) << "on the start page Previous is on";
    qx::ScriptedMessages m;
    const QString folder = path(QStringLiteral("edefter"));
    // The folder is filled in on the last page, just before Finish; the test does not create it
    // itself.
    w.cGridExprtEDF()->setValueC(QStringLiteral("edefterFolder"), folder);
    QTest::mouseClick(w.Wiz1()->cmdFinish(), Qt::LeftButton);
    // The archive name is built from the tax number, the year and the Turkish name of month 3.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/1234567890.2024.Mart.zip"))) << m.lastText().toStdString();
    // The voucher helper leaves [Yevmiye No] out, so the numbers 1 and 2 were given during the
    // run.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT [Yevmiye No] FROM MUH_YevmiyeAna ORDER BY RowID")), QStringLiteral("1;2"));
}

TEST_F(XmlAlVerWindow, AnUnbalancedMonthClosesTheWindowAndAsksForTheVoucherList)
{
    exec(QStringLiteral("UPDATE MUH_Firma SET [Vergi Türü] = 1, [Vergi Sicil No] = '1234567890'"));
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(year_));
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("E-DEFTER"), QStringLiteral("DESIGN"),
                            MdlQuxorGenel::PrmTaxpayerYear, QStringLiteral("Sıra No©fld_identityæ©No®Hesap©YD.[Hesap Kodu]©Hesap"));
    voucher(1, QDate(2024, 3, 4), 100);
    exec(QStringLiteral("UPDATE MUH_YevmiyeDetay SET Tutar = 99.99 WHERE BA = 1"));
    FrmMuhXMLAlVer w;
    show(w, 1);
    w.cGridExprtEDF()->setValueC(QStringLiteral("Dönem"), 3);
    w.prCmdEnabled();
    next(w);
    // Runs the event loop for a moment, so a close that was queued during the click has happened
    // before the check.
    QTest::qWait(50);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(MuhRun::goTo(), 2);
    // The request outlives the window and would otherwise carry over into later tests.
    MuhRun::setGoTo(0);
}

// Without the e-ledger's fields the build asks to define them; Yes opens
// their window (then the wizard closes, as the run has nothing to show).
TEST_F(XmlAlVerWindow, WithoutItsFieldsTheELedgerOpensTheirWindowOnYes)
{
    exec(QStringLiteral("UPDATE MUH_Firma SET [Vergi Türü] = 1, [Vergi Sicil No] = '1234567890'"));
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(year_));
    // No E-DEFTER/DESIGN parameter is written in this test, which is what leads to the question
    // instead of a preview.
    voucher(1, QDate(2024, 3, 4), 100);
    FrmMuhXMLAlVer w;
    show(w, 1);
    w.cGridExprtEDF()->setValueC(QStringLiteral("Dönem"), 3);
    w.prCmdEnabled();
    // The message answer, the message box recorder and the dialog script all have to be in place
    // before next, since the question and the window it opens come up within that one click.
    qx::ScriptedMessages m;
    m.answer(qx::ResYes);
    MdlWQForm::ScriptedMsgBox box;
    DialogScript script;
    QString opened;
    script.then([&](QDialog *d) { opened = d->windowTitle(); });
    next(w);
    EXPECT_EQ(m.lastText(), QStringLiteral("'e-defter' alanları tanımlanmamış.\r\nTanımlamak istermisiniz?"));
    EXPECT_EQ(opened, QStringLiteral("E-Defter Alanları"));
    // The title alone would not show a "not available in this version" notice, so the recorded
    // boxes are searched for it too.
    for (const auto &c : box.calls())
        EXPECT_FALSE(c.content.contains(QStringLiteral("bu sürümde bulunmuyor"))) << c.content.toStdString();
}

TEST_F(XmlAlVerWindow, TheStatusModeOpensTheStatusWindowModally)
{
    FrmMuhXMLAlVer w;
    w.setPupAlVerType_enm(2);
    QString caption;
    bool shown = false;
    // exec blocks, so the checks are queued first and run inside its event loop. The state is
    // copied to locals while the window is up, and reject is what lets exec return.
    QTimer::singleShot(0, &w, [&] {
        caption = w.chrome()->caption();
        shown = w.isVisible();
        w.reject();
    });
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, QStringLiteral("E-Defter Durum Sorgulama"));
}

}  // namespace
