/*
 * Drives the wizard window over a ledger with two taxpayers and checks page state, messages and
 * the bytes of the written CSV file. The fixture first builds the data; a test then creates its
 * own window and moves through it with button clicks or direct method calls. Message boxes and
 * file dialogs are answered by scripted objects, created before the step that asks. The last test
 * goes through the ledger's own command, whose modal window is closed from a timer.
 */
#include "QxrFormsTestSupport.h"

#include "qxrforms/frmQxrWizard.h"

#include "common/formats/CsvTable.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {



// The ledger's ABC and XYZ in 2024, each with its firm row.
class TaxpayerListWizard : public qxrformstest::LedgerRootTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the steps below use its root and its year
        // connection.
        LedgerRootTest::SetUp();
        // A failed assertion in the base returns from that function alone, so without this check
        // the set-up would go on with a broken root.
        if (HasFatalFailure())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root, {{3, "XYZ", 2024}}, &err)) << err.toStdString();
        MdlQuxorGenel::MKLProcess(3, 0, 0);
        // Name and tax number go in for ABC; the file expected further down has them for ABC and
        // two empty cells for XYZ.
        exec(year, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [Vergi Sicil No] ) VALUES ( 'ABC Gıda', '1234567890' )"));
        MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Demo Kullanıcı"));
    }
    void showWindow(frmQxrWizard &w)
    {
        // The form type is set before the window is shown; the wait comes last so that the clicks
        // of a test meet an active window.
        w.setFormType(0);
        w.resize(640, 520);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    void clickNext(frmQxrWizard &w) { QTest::mouseClick(w.wiz1()->cmdNext(), Qt::LeftButton); }
    int column(frmQxrWizard &w, const char *key) { return w.gridMuklist1()->columns().item(QString::fromUtf8(key))->index(); }
};

TEST_F(TaxpayerListWizard, TheThreePagesWriteTheListAsUtf8WithItsHeading)
{
    frmQxrWizard w;
    showWindow(w);
    EXPECT_EQ(w.chrome()->caption(), "mükellef listesi");
    EXPECT_FALSE(w.wiz1()->cmdPre()->isEnabled());
    EXPECT_FALSE(w.wiz1()->cmdFinish()->isEnabled());
    EXPECT_EQ(w.TControlMuklist()->currentIndex(), 0);
    EXPECT_EQ(w.cGridEX1()->valueRC(1, QStringLiteral("year")).toInt(), 2024);
    EXPECT_TRUE(mdlMainLibrary::gf_bln_toBoolean(w.cGridEX1()->valueRC(1, QStringLiteral("Vergi Sicil No"))));
    EXPECT_FALSE(mdlMainLibrary::gf_bln_toBoolean(w.cGridEX1()->valueRC(1, QStringLiteral("Adı"))));
    // A stored -1 ticks the name row. The tax number is ticked from the start, so the list gets
    // both columns beside the description.
    w.cGridEX1()->setValueC(QStringLiteral("Adı"), -1);
    // The chrome's start-up mask goes after 750 ms.
    QTest::qWait(800);
    qxrformstest::shot(&w, QStringLiteral("muklist_card"));

    clickNext(w);
    EXPECT_EQ(w.wiz1()->Step(), 1);
    EXPECT_EQ(w.TControlMuklist()->currentIndex(), 1);
    ASSERT_TRUE(w.listTable());
    EXPECT_EQ(w.gridMuklist2()->rowCount(), 2);
    // Column names count from 0: Açıklama is 0, Adı is 1 and the tax number is 2, the order of the
    // header line checked below.
    EXPECT_EQ(w.listTable()->columnName(1), "Adı");
    qxrformstest::shot(&w, QStringLiteral("muklist_list"));

    // Without a file the wizard stays and the card shows again.
    {
        // A script of its own for this block keeps its message count apart from the later one.
        MdlWQForm::ScriptedMsgBox msgs;
        clickNext(w);
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.calls().last().content, "kayıt edilecek dosya belirtilmeli!..");
        EXPECT_EQ(msgs.calls().last().seconds, 2);
    }
    EXPECT_EQ(w.wiz1()->Step(), 1);
    EXPECT_EQ(w.TControlMuklist()->currentIndex(), 0);
    EXPECT_EQ(w.gridMuklist1()->col(), column(w, "filePath"));

    // The file button takes the saved name, ".csv" added.
    const QString target = path(QStringLiteral("cikti/liste"));
    {
        qx::ScriptedDialogs dialogs;
        dialogs.answerFile(target);
        // The button signal is sent directly; the scripted dialog must already exist, as the
        // handler asks for the file during this call.
        emit w.cGridEX1()->colButtonClick(column(w, "filePath"));
        ASSERT_EQ(dialogs.fileRequests.size(), 1);
        EXPECT_EQ(dialogs.fileRequests.first().mode, 1);
        EXPECT_EQ(dialogs.fileRequests.first().filter, "Text dosyası (*.csv)|*.csv");
    }
    EXPECT_EQ(w.cGridEX1()->valueRC(1, QStringLiteral("filePath")).toString(), target + ".csv");
    clickNext(w);
    EXPECT_EQ(w.wiz1()->Step(), 2);
    EXPECT_EQ(w.TControlMuklist()->currentIndex(), 2);
    EXPECT_TRUE(w.wiz1()->cmdFinish()->isEnabled());
    EXPECT_TRUE(w.lblMukList()->text().contains(QStringLiteral("<b>[Kaydet]</b>")));
    qxrformstest::shot(&w, QStringLiteral("muklist_save"));

    MdlWQForm::ScriptedMsgBox msgs;
    QTest::mouseClick(w.wiz1()->cmdFinish(), Qt::LeftButton);
    ASSERT_GE(msgs.count(), 1);
    EXPECT_EQ(msgs.calls().last().content, "liste hazırlandı.");
    EXPECT_FALSE(w.isVisible());
    QFile f(target + ".csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the UTF-8 mark are skipped, so the heading is compared from its first
    // letter.
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(text.startsWith(QStringLiteral("kullanıcı : Demo Kullanıcı\r\nmodül     : Genel Muhasebe\r\nYıl       : 2024\r\n\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Açıklama;Adı;Vergi Sicil No\r\nABC;ABC Gıda;1234567890\r\nXYZ;;\r\n")))
        << text.toStdString();
    // The written file as a text editor shows it.
    QPlainTextEdit view;
    view.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    view.setPlainText(text);
    view.resize(520, 200);
    qxrformstest::shot(&view, QStringLiteral("muklist_result"));
}

TEST_F(TaxpayerListWizard, AnExistingFileIsKeptUnlessTheUserSaysYesAndDeletionsAreAsked)
{
    const QString target = path(QStringLiteral("var.csv"));
    // The file exists beforehand with known content, so an overwrite shows in its bytes.
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("eski");
    f.close();
    frmQxrWizard w;
    showWindow(w);
    w.cGridEX1()->setValueC(QStringLiteral("filePath"), target);
    clickNext(w);
    {
        MdlWQForm::ScriptedMsgBox msgs;
        msgs.answer(7);
        w.gridMuklist2()->setRow(1);
        EXPECT_TRUE(w.prMukListDelete_bln());
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.calls().last().content, "seçili kayıt silinecek. Eminmisiniz?");
        EXPECT_EQ(msgs.calls().last().type, 4);
    }
    clickNext(w);
    QString mesaj;
    {
        MdlWQForm::ScriptedMsgBox msgs;
        msgs.answer(7);
        // Answer 7 gives 0 and leaves "eski" in the file; the question itself comes back in mesaj.
        // Answer 6 further down gives 1 and replaces the content.
        EXPECT_EQ(w.prMukListFinish_int(mesaj), 0);
        EXPECT_EQ(mesaj, "bu isimde bir dosya var.\nÜzerine yazılsın mı?");
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "eski");
    f.close();
    {
        MdlWQForm::ScriptedMsgBox msgs;
        msgs.answer(6);
        EXPECT_EQ(w.prMukListFinish_int(mesaj), 1);
        EXPECT_EQ(mesaj, "liste hazırlandı.");
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\xEF\xBB\xBF"));
    // Hidden, the window asks nothing and writes nothing over the file.
    w.hide();
    EXPECT_FALSE(w.prMukListDelete_bln());
    EXPECT_EQ(w.prMukListFinish_int(mesaj), 0);
}

TEST_F(TaxpayerListWizard, TheLedgerCommandOpensTheWizardOnTheRebuiltList)
{
    frmQxrWizard::bind();
    bool seen = false;
    // The timer must be armed before the command runs, because the command blocks in the modal
    // loop until the window closes. Rejecting the window ends that loop.
    qxrformstest::whenVisible<frmQxrWizard>([&](frmQxrWizard *w) {
        seen = w->formType() == 0 && w->TControlMuklist()->currentIndex() == 0;
        w->reject();
    });
    MdlQuxorGenel::gMukListSihirbaz();
    EXPECT_TRUE(seen);
    // With an empty handler the command has no window to open and says so in a message.
    MdlQuxorGenel::setMukListSihirbazHandler({});
    qx::ScriptedMessages msgs;
    MdlQuxorGenel::gMukListSihirbaz();
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("bu sürümde bulunmuyor")));
}

}  // namespace
