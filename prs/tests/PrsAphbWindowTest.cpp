// "XML Oluşturma (E-Bildirge)" of the payroll main window over March 2024:
// the declaration written and said, then the overwrite question answered No.
#include "PrsFixture.h"

#include "prs/FrmPrs_Ana.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDate>
#include <QtCore/QDir>

namespace {

// Works through the main window's menu, with the messages scripted and their texts collected, so
// each run can be compared as a list of what was said.
class PrsAphbWindow : public PrsFixture
{
protected:
    void run(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, params, &e)) << e.toStdString();
    }
    // Runs the menu command once with the given answer and returns the message texts in the order
    // they came. Dialogs that open on the way are closed, so the command cannot wait for a user;
    // the main window is exempt.
    QStringList press(int answer)
    {
        MdlWQForm::ScriptedMsgBox box;
        box.answer(answer);
        (void)closingWindowsDuring([&] { w_->CtlForm1->MenuEmulateClick(QStringLiteral("E-APHB")); }, w_.get());
        QStringList said;
        for (const auto &c : box.calls())
            said << c.content;
        return said;
    }
};

TEST_F(PrsAphbWindow, TheMonthsDeclarationIsWrittenAndASecondRunAsksBeforeReplacingIt)
{
    // The employer has to be open before the UPDATE, which goes through the connection to its year
    // file.
    openMain(linked(), 3);
    run(QStringLiteral("UPDATE PRS_Firma SET [Adres] = 'Liman Cad. 7', [TC Kimlik No] = '10000000146', "
                       "[( SSK SİCİL NO ) M] = '2', [( SSK SİCİL NO ) İş Kolu] = '1071', [( SSK SİCİL NO ) Sıra No] = '1234567', "
                       "[( SSK SİCİL NO ) Kontrol] = '41'"));
    openMain(linked(), 3);  // the employer's values read again
    run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi] ) VALUES ( 'A1', 'Ayşe', 'Kaya', ? )"),
        {qx::dayNumber(QDate(2020, 1, 1))});
    run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No] ) VALUES ( 'A1', '10000000146' )"));
    // One employee with one March timesheet of 30 days gives the declaration something to contain.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], [SSK Gün], "
                       "[SSK Matrahı] ) VALUES ( 1, 'A1', 3, 1, 1, 30, 20002.5 )"));
    // A single message also shows that no overwrite question came up, as the folder had no such
    // file yet.
    EXPECT_EQ(press(6), QStringList{QStringLiteral("XML dosyası başarıyla kaydedildi.")});
    const QString folder = mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_e-bildirge/");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << folder.toStdString();
    // The name begins with the employer's name in plain capitals without the space, and carries
    // year and month as 202403.
    EXPECT_TRUE(files.front().startsWith(QStringLiteral("AKDENIZGIDA")) && files.front().contains(QStringLiteral("_APHB_202403_")))
        << files.front().toStdString();
    // This run depends on the file left by the first one. The refusal is followed by the notice
    // that no XML was made, so two texts are expected in this order.
    EXPECT_EQ(press(7), QStringList({QStringLiteral("Böyle bir dosya zaten var.\r\nDevam ederseniz üzerine yazılacak. Emin misiniz?"),
                                     QStringLiteral("XML oluşturulamadı.")}));
}

}  // namespace
