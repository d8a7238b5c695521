// The timesheet window's "P.D.K.S. Puantajlama" over March 2024 of the first
// demo employer: without a definition, or in a locked month, it says so before
// any file is asked; with one, the chosen text file's month is built for the
// window's timesheet number, said done and listed.
#include "PrsFixture.h"

#include "prs/FrmPrsPuantaj.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/core/MdlPersonel_Donem.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

namespace {

// The file dialog is replaced by a handler, so a test sees in asked_ whether a file was asked for
// and decides through file_ what the answer is. The helpers prepare the employees and the window,
// and sheets() reads back what was built.
class PdksWindow : public PrsFixture
{
protected:
    void SetUp() override
    {
        PrsFixture::SetUp();
        // A fatal failure or skip in the base SetUp only leaves that function, so it is checked
        // here before anything relies on the data root.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The handler captures this, so it must not outlive the test object; the earlier handler
        // is kept for TearDown to put back.
        previous_ = qx::setFileDialogHandler([this](qx::FileRequest &r) {
            asked_ << r.filter;
            // The filter is recorded before this check, so a refused request still shows in
            // asked_. An empty file_ acts as a cancelled dialog.
            if (file_.isEmpty())
                return false;
            r.fileName = file_;
            return true;
        });
    }
    void TearDown() override
    {
        (void)qx::setFileDialogHandler(previous_);
        // The window was constructed with w_, so it goes first, while the main window that the
        // base TearDown destroys still exists.
        pw_.reset();
        PrsFixture::TearDown();
    }
    void run(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, params, &e)) << e.toStdString();
    }
    // Flattens March's timesheets into one comparable string, as in "A1|1|20;A2|1|18" for
    // employee, timesheet number and normal days. The ORDER BY makes the text stable, and no rows
    // give an empty string.
    QString sheets()
    {
        const ServiceDb::Rows r = ServiceDb::query(
            mdlQuxorDB::puCn_ado(1),
            QStringLiteral("SELECT [Personel Kodu], [Puantaj No], [Normal Gün] FROM PRS_Puantaj WHERE [Ait Olduğu Ay] = 3 "
                           "ORDER BY [Personel Kodu], [Puantaj No]"));
        QStringList out;
        for (const QVariantList &v : r.rows)
            out << v.at(0).toString() + u'|' + v.at(1).toString() + u'|' + v.at(2).toString();
        return out.join(u';');
    }
    void open()
    {
        // The employer comes first because the statements below go through puCn_ado(1), the
        // connection to the chosen employer's year file.
        openMain(linked(), 3);
        figures2024();
        for (const char *c : {"A1", "A2"}) {
            const QString code = QString::fromLatin1(c);
            run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Meslek Kodu (İşkur)] ) "
                               "VALUES ( ?, 'Ayşe', 'Kaya', ?, 11001 )"),
                {code, qx::dayNumber(QDate(2020, 1, 1))});
            for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
                run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {code});
            // The definition carries 30 days, while the text file used later gives 20 and 18, so
            // the expected sheets cannot be mistaken for these defaults.
            run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Ücret Tipi], [Gün] ) "
                               "VALUES ( ?, 3, 1, '1', 30000, 4, 30 )"),
                {code});
        }
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(mdlQuxorDB::puCn_ado(1)), 0);
        pw_ = std::make_unique<FrmPrsPuantaj>(w_.get());
        ASSERT_TRUE(pw_->load());
        pw_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pw_.get()));
    }
    // PRMValue's return value is discarded; the success of the write is read from ok.
    void definition(const QString &value)
    {
        bool ok = false;
        (void)MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("PDKS"), QStringLiteral("FIELDS"),
                                      MdlQuxorGenel::PrmTaxpayerYear, value, ServiceDb::DbRef(), &ok);
        ASSERT_TRUE(ok);
    }

    std::unique_ptr<FrmPrsPuantaj> pw_;
    qx::FileDialogHandler previous_;
    QStringList asked_;
    QString file_;
};

TEST_F(PdksWindow, WithoutADefinitionOrInALockedMonthNoFileIsAsked)
{
    open();
    {
        qx::ScriptedMessages box;
        pw_->menuClick(QStringLiteral("Puantaj_PDKS"));
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.lastText(), QStringLiteral("Servis/P.D.K.S. bağlantı tanımları yapılmalı!"));
    }
    // With a definition stored, the message of the first case no longer applies and the lock is
    // what remains to stop the run.
    definition(QStringLiteral("Kodu©1©203|000©1®001©2"));
    ASSERT_TRUE(MdlPersonel::puPuanKilit(1, 2024, QStringLiteral("001000000000"), ServiceDb::DbRef(mdlQuxorDB::puCn_ado(1))));
    {
        // Both message seams are scripted because the lock may be said through either one; the sum
        // of their counts must be one.
        MdlWQForm::ScriptedMsgBox lockBox;
        qx::ScriptedMessages box;
        pw_->menuClick(QStringLiteral("Puantaj_PDKS"));
        EXPECT_EQ(lockBox.count() + box.count(), 1) << "the lock is said";
    }
    // asked_ is not cleared between the two cases, so this covers both of them.
    EXPECT_TRUE(asked_.isEmpty());
    EXPECT_EQ(sheets(), QString());
}

TEST_F(PdksWindow, ATextFileBuildsTheMonthOfTheWindowsNumberAndTheListShowsIt)
{
    open();
    // Field 000 is taken from column 1 and field 001 from column 2, so the line "A1;20" gives
    // employee A1 and 20 days.
    definition(QStringLiteral("Kodu©1©203|000©1®001©2"));
    file_ = path(QStringLiteral("mart.txt"));
    QFile f(file_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A1;20\r\nA2;18\r\n");
    // Closing flushes the buffered bytes, so the whole file is on disk before the window reads it.
    f.close();
    qx::ScriptedMessages box;
    pw_->menuClick(QStringLiteral("Puantaj_PDKS"));
    // A list of one entry also proves that the file was asked for just once.
    EXPECT_EQ(asked_, QStringList{QStringLiteral("PDKS (*.txt;*.csv)|*.txt;*.csv")});
    ASSERT_GE(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("Puantajlama tamamlandı.")) << box.lastText().toStdString();
    EXPECT_EQ(sheets(), QStringLiteral("A1|1|20;A2|1|18"));
    const GridColumn *icon = pw_->grid()->columns().item(QStringLiteral("Icon"));
    ASSERT_TRUE(icon);
    for (int pos = 1; pos <= pw_->grid()->rowCount(); ++pos)
        EXPECT_EQ(pw_->grid()->displayText(pos, icon), QStringLiteral("+")) << pos;
}

}  // namespace
