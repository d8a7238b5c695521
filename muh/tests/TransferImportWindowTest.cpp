// The front-office transfer window: reading a file, the documents, the checks
// before the wizard, the wizard's steps, its code grid and the posting.

#include "BookFixture.h"

#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Run.h"
#include "muh/transfer/FrmQxrXMLImport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/helpers/DialogSeams.h"
#include "common/services/ServiceDb.h"
#include "testing/fixtures/TransferFiles.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/DockingPane.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QPushButton>

namespace {

using MdlXmlImport::KodSatiri;
using quxor::testing::TransferFileSpec;

// The tests drive the transfer window with key presses, clicks and typed cells, from a generated
// file to the posted vouchers. Ctrl+D reads a file into a staging database, and only then can
// Ctrl+M enter the wizard, which turns ekranModu() from 0 to 1. The wizard walks the steps listed
// in diziler().AsamaDizi, and the accounts typed into its grid land in the rows of
// diziler().of(step), whose validity switches Next on or off. Dialogs and messages are answered by
// scripts that must be in place before the key or click that raises them. Results are checked in
// the window, the staging database and the year's tables.
class TransferImportWindow : public BookFixture
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // The accounts below need a working year, so a fatal failure in the base SetUp ends the
        // preparation here.
        if (HasFatalFailure())
            return;
        // The wizard accepts only detail accounts, so codes the tests type, such as 153.01 and
        // 191.02, must exist before a page can be completed.
        for (const char *c : {"153.01", "191.01", "610.01", "610.02", "191.02", "391.02", "102.01"})
            account(QString::fromLatin1(c), QStringLiteral("Hesap ") + QString::fromLatin1(c), true);
        // The fixture's vouchers bypass the numbering the posting reserves from.
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        // Voucher lines are deleted before the vouchers, an order that also holds where the two
        // tables are tied by a foreign key.
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    }
    // Writes the spec under the test's own path and returns that path even if writing failed,
    // since the expectation is not fatal. The writer's last argument follows the spec's version;
    // the failed-read test calls the writer directly because it needs the two to differ.
    QString file(const TransferFileSpec &spec, const QString &name)
    {
        const QString p = path(name);
        EXPECT_TRUE(quxor::testing::writeTransferFile(p, quxor::testing::transferXml(spec), spec.version == 2));
        return p;
    }
    // Opens the window and reads the file through the open dialog.
    void open(FrmQxrXMLImport &w, int formType)
    {
        w.setFormType(formType);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with a
        // window that may not be loaded.
        ASSERT_TRUE(w.load());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // The file dialog opens inside the key press, so its answer is queued beforehand. The list of
    // opened items is copied to the fixture because the script object ends with this function.
    void read(FrmQxrXMLImport &w, const QString &path)
    {
        qx::ScriptedDialogs d;
        d.answerFile(path);
        QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
        QApplication::processEvents();
        opened = d.opened;
    }
    // Joins the group captions in display order, so one string comparison covers the order of the
    // groups, their nesting and their counts.
    static QString captions(GridControl *g)
    {
        QStringList out;
        for (int h = 0; h < g->groupHeaders().size(); ++h)
            out << g->groupHeaderInfo(h).caption;
        return out.join(u'|');
    }
    // Types the accounts of every row of the step shown.
    static void fill(FrmQxrXMLImport &w, const QString &debit, const QString &credit)
    {
        // Positions run from 1 to itemCount(). The credit account is typed only where its column
        // is visible, because the discount step hides it.
        GridControl *g = w.GridEX2();
        for (int pos = 1; pos <= g->itemCount(); ++pos) {
            typeInto(*g, pos, QStringLiteral("Borç Hesap Kodu"), debit);
            if (g->columns().item(QStringLiteral("Alacak Hesap Kodu"))->visible())
                typeInto(*g, pos, QStringLiteral("Alacak Hesap Kodu"), credit);
        }
    }
    // Clicks the real button. Qt ignores a click on a disabled one, so an incomplete page shows up
    // as an unchanged currentStep().
    static void next(FrmQxrXMLImport &w) { QTest::mouseClick(w.Wiz1()->cmdNext(), Qt::LeftButton); }

    QStringList opened;
};

TEST_F(TransferImportWindow, ReadingAFileShowsItsDocumentsGroupedAndCounted)
{
    FrmQxrXMLImport w;
    open(w, 1);
    EXPECT_EQ(w.action(QStringLiteral("XML_Dosya_Al"))->text(), QStringLiteral("WQT Dosya Al"));
    EXPECT_FALSE(w.action(QStringLiteral("XML_Muhasebeleştir"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("Boşsa_Yapıştır"))->isEnabled());
    TransferFileSpec spec;
    spec.version = 2;
    read(w, file(spec, QStringLiteral("a.wqt")));
    ASSERT_FALSE(w.stagingPath().isEmpty());
    // Kept for the end of the test, where reading a second file must have removed this database.
    const QString first = w.stagingPath();
    EXPECT_TRUE(w.action(QStringLiteral("XML_Muhasebeleştir"))->isEnabled());
    EXPECT_EQ(w.ProgramSeriNo(), QStringLiteral("PSN-0001"));
    EXPECT_EQ(w.chrome()->form()->caption(), QStringLiteral("Transfer [ Oluşturulma Tarihi : 31.01.2024 18:30 ]"));
    // Only documents count as rows, not group headers: three invoices and two cash slips make 5,
    // matching the (3) and (2) in the captions below.
    EXPECT_EQ(w.GridEX1()->rowCount(), 5);
    EXPECT_EQ(captions(w.GridEX1()),
              QStringLiteral("Fatura (3) Adet|Alış Faturaları (1) Adet|Satış Faturaları (1) Adet|Satış İade Faturaları "
                             "(1) Adet|Nakit (2) Adet|Tahsil Fişleri (1) Adet|Tediye Fişleri (1) Adet"));
    EXPECT_EQ(w.firmaPanel().valueOf(QStringLiteral("Unvanı")), QStringLiteral("Örnek Ticaret Ltd."));
    // An invoice shows its card, lines and totals.
    w.GridEX1()->setRow(2);
    // The detail frames follow the selected row, so pending events are run before their visibility
    // is checked.
    QApplication::processEvents();
    EXPECT_TRUE(w.FaturaFrame()->isVisible());
    EXPECT_FALSE(w.GridGenel()->isVisible());
    EXPECT_EQ(w.GridFatura2()->rowCount(), 2);
    EXPECT_EQ(w.GridFatura3()->displayText(1, w.GridFatura3()->columns().item(QStringLiteral("Matrah"))),
              QStringLiteral("190,51"));
    saveScreenshot(&w, QStringLiteral("FrmQxrXMLImport.png"));

    // The first header click ticks every row, the next unticks them all.
    QTest::mouseClick(w.GridEX1()->tableView()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w.GridEX1()->tableView()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    QApplication::processEvents();
    // A connection of its own reads the staging database, so the count shows what was stored and
    // not merely what the grid displays.
    const qx::DbConnectionPtr cn = qx::DbConnection::open(w.stagingPath(), mdlDBVersion::engine());
    ASSERT_TRUE(cn);
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM XML_Hareket_Ana WHERE Checked = True")).toInt(), 5);
    QTest::mouseClick(w.GridEX1()->tableView()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w.GridEX1()->tableView()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    QApplication::processEvents();
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM XML_Hareket_Ana WHERE Checked = True")).toInt(), 0);
    cn->close();

    // A single row is ticked in the list itself, on its check box.
    GridControl *g = w.GridEX1();
    QTableView *v = g->tableView();
    const QModelIndex check = cellIndex(*g, 1, QStringLiteral("Checked"));
    // The cell must lie inside the viewport, or the rectangle used for the click would point
    // outside it.
    v->scrollTo(check);
    QStyleOptionViewItem opt;
    opt.rect = v->visualRect(check);
    // Without this feature the style reserves no room for a check box, and the rectangle asked for
    // below would not mark one. The exact box matters because a click elsewhere in the cell need
    // not toggle it.
    opt.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, v);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, box.center());
    // Leaving row 1 ends any edit still open there before the database is queried. Since the
    // header click had unticked all five, exactly one tick is expected.
    g->setRow(2);
    QApplication::processEvents();
    const qx::DbConnectionPtr cn2 = qx::DbConnection::open(w.stagingPath(), mdlDBVersion::engine());
    ASSERT_TRUE(cn2);
    EXPECT_EQ(ServiceDb::value(cn2, QStringLiteral("SELECT COUNT(*) FROM XML_Hareket_Ana WHERE Checked = True")).toInt(), 1);
    // Closed before the next read, which has to delete this database; an open connection could
    // hold on to the file.
    cn2->close();

    // A second file replaces the first one's staging database.
    read(w, file(spec, QStringLiteral("b.wqt")));
    EXPECT_NE(w.stagingPath(), first);
    EXPECT_FALSE(qx::DbConnection::exists(first, mdlDBVersion::engine()));
    w.FormClosed(0);
    EXPECT_TRUE(w.stagingPath().isEmpty());
}

TEST_F(TransferImportWindow, AFailedReadSaysWhyInTheWindowAndLeavesNoStaging)
{
    FrmQxrXMLImport w;
    open(w, 0);
    TransferFileSpec spec;
    spec.version = 2;  // a version-2 file where version 1 is expected
    // A file left from an earlier run must not stand in for the one written next.
    QFile::remove(path(QStringLiteral("x.xml")));
    const QString p = path(QStringLiteral("x.xml"));
    ASSERT_TRUE(quxor::testing::writeTransferFile(p, quxor::testing::transferXml(spec), false));
    // Set up before the read, because the error is raised while the key press is still being
    // handled.
    qx::ScriptedMessages said;
    read(w, p);
    EXPECT_TRUE(w.stagingPath().isEmpty());
    EXPECT_FALSE(w.action(QStringLiteral("XML_Muhasebeleştir"))->isEnabled());
    // Filled by read() from the dialog script, so it covers just this one attempt.
    EXPECT_TRUE(opened.isEmpty()) << "nothing handed to the desktop";
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.lastText(), QStringLiteral("Hatalı XML Dosyası."));
    EXPECT_EQ(said.shown().first().icon, qx::IconCritical);
}

// Documents dated up to the year's last day pass; a day later, or no ticked document, do not.
TEST_F(TransferImportWindow, TheWizardNeedsTheTickedDocumentsInsideTheYear)
{
    // The third case uses a date inside the year, so its refusal comes from the missing ticks
    // alone. It gets the same message as the document dated one day too late.
    struct Case {
        const char *saleDate;
        bool untickAll;
        bool enters;
    } cases[] = {{"31.12.2024", false, true}, {"01.01.2025", false, false}, {"05.01.2024", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saleDate);
        FrmQxrXMLImport w;
        open(w, 1);
        TransferFileSpec spec;
        spec.version = 2;
        spec.withCash = false;
        spec.saleDate = QString::fromLatin1(c.saleDate);
        read(w, file(spec, QStringLiteral("r.wqt")));
        ASSERT_FALSE(w.stagingPath().isEmpty());
        // The first case enters the wizard without any ticking by hand, so an empty selection has
        // to be made on purpose. Ticking all and then unticking all ends with none, whatever the
        // state after reading.
        if (c.untickAll) {
            w.CheckedAll(true);
            w.CheckedAll(false);
        }
        // Emptied so that the count of 1 below refers to this key press and not to anything said
        // during the read.
        messages->clear();
        QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(w.ekranModu(), c.enters ? 1 : 0);
        if (!c.enters) {
            ASSERT_EQ(messages->count(), 1);
            EXPECT_EQ(messages->lastText(), QStringLiteral("Transfer dosyasında kayıt aralıkları dışında kalan hareket "
                                                           "var.\r\nİşlem gerçekleştirilemez!"));
        }
        // Returns the window from the wizard to its main view before it is destroyed at the end of
        // the round; the refused cases take the same path.
        w.ReturnMain();
    }
}

TEST_F(TransferImportWindow, APostedFileAsksBeforeTheWizard)
{
    FrmQxrXMLImport w;
    open(w, 1);
    TransferFileSpec spec;
    spec.version = 2;
    spec.withCash = false;
    // Gives the file the stamp of an earlier posting, which is what makes the window ask. The date
    // comes back unchanged in the question.
    spec.importDate = QStringLiteral("10.02.2024");
    read(w, file(spec, QStringLiteral("p.wqt")));
    messages->clear();
    // The question is asked and answered within the key press, so the reply is set first. No must
    // leave the window in mode 0 with the file still loaded, since the second press uses the same
    // file.
    messages->answer(qx::ResNo);
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->lastText(), QStringLiteral("'10.02.2024' tarihinde muhasebeleştirilmiş.\r\nİşleme devam etmek "
                                                   "istediğinize eminmisiniz?"));
    EXPECT_EQ(messages->shown().last().buttons, int(qx::MsgYesNo));
    EXPECT_EQ(messages->shown().last().defaultButton, 1);
    EXPECT_EQ(w.ekranModu(), 0);
    messages->answer(qx::ResYes);
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(w.ekranModu(), 1);
    EXPECT_FALSE(w.DPane1()->isVisible());
    EXPECT_TRUE(w.Resizer1()->isVisible());
}

// The steps of each version; an invalid row keeps Next off; Previous is off on the first step.
TEST_F(TransferImportWindow, EachVersionHasItsStepsAndInvalidRowsKeepNextOff)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        FrmQxrXMLImport w;
        // Form type 0 takes version 1 files and form type 1 takes version 2 files, hence version -
        // 1.
        open(w, version - 1);
        TransferFileSpec spec;
        spec.version = version;
        spec.withCash = false;
        // Account codes are stored by serial number, so a separate one for each round keeps the
        // codes of one version from filling the rows of the other.
        spec.serial = QStringLiteral("PSN-V%1").arg(version);
        read(w, file(spec, version == 1 ? QStringLiteral("s.xml") : QStringLiteral("s.wqt")));
        ASSERT_FALSE(w.stagingPath().isEmpty());
        // Version 1 lacks steps 3, 5 and 6, and neither version has a step 7. Step numbers are
        // thus names and not positions: in version 1, Next leads from 2 to 4.
        EXPECT_EQ(w.diziler().AsamaDizi, version == 1 ? (QList<int>{1, 2, 4, 8, 9}) : (QList<int>{1, 2, 3, 4, 5, 6, 8, 9}));
        QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
        ASSERT_EQ(w.ekranModu(), 1);
        EXPECT_EQ(w.currentStep(), 1);
        EXPECT_FALSE(w.Wiz1()->ButtonPrevious_Enabled());
        EXPECT_FALSE(w.Wiz1()->ButtonNext_Enabled());
        EXPECT_EQ(w.chrome()->form()->SBarCaption(), QStringLiteral("Cari Hesap Muhasebe Kod(lar)"));
        fill(w, QStringLiteral("120.1.001"), QStringLiteral("320.01"));
        EXPECT_TRUE(w.Wiz1()->ButtonNext_Enabled());
        // A group account makes the row invalid.
        typeInto(*w.GridEX2(), 1, QStringLiteral("Borç Hesap Kodu"), QStringLiteral("120"));
        // Grid positions start at 1 but the list starts at 0, so the row typed into at position 1
        // is at(0) here.
        EXPECT_EQ(w.diziler().of(1).at(0).RowStyle, QStringLiteral("Gecersiz"));
        EXPECT_FALSE(w.Wiz1()->ButtonNext_Enabled());
        // The valid account is put back, because Next has to be enabled again for the click that
        // follows.
        typeInto(*w.GridEX2(), 1, QStringLiteral("Borç Hesap Kodu"), QStringLiteral("120.1.001"));
        next(w);
        EXPECT_EQ(w.currentStep(), 2);
        EXPECT_TRUE(w.Wiz1()->ButtonPrevious_Enabled());
        // Only version 2 has the discount step, so the walk beyond step 2 is made for that version
        // alone.
        if (version == 2) {
            fill(w, QStringLiteral("153.01"), QStringLiteral("600.01"));
            next(w);
            // The discount page may stay empty.
            EXPECT_EQ(w.currentStep(), 3);
            EXPECT_TRUE(w.Wiz1()->ButtonNext_Enabled());
            // The discount step takes a single account: the credit column is hidden and the debit
            // column is reused under its own caption.
            EXPECT_FALSE(w.GridEX2()->columns().item(QStringLiteral("Alacak Hesap Kodu"))->visible());
            EXPECT_EQ(w.GridEX2()->columns().item(QStringLiteral("Borç Hesap Kodu"))->caption(),
                      QStringLiteral("SATIŞ İSKONTOLARI (-)"));
            saveScreenshot(&w, QStringLiteral("FrmQxrXMLImport-wizard.png"));
        }
        w.ReturnMain();
    }
}

TEST_F(TransferImportWindow, PastingFillsEmptyCellsOrAllCellsOfTheColumn)
{
    FrmQxrXMLImport w;
    open(w, 1);
    TransferFileSpec spec;
    spec.version = 2;
    spec.withCash = false;
    read(w, file(spec, QStringLiteral("c.wqt")));
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    // Step 1 has to be completed first, since Next stays off while a row is invalid.
    fill(w, QStringLiteral("120.1.001"), QStringLiteral("320.01"));
    next(w);
    ASSERT_EQ(w.currentStep(), 2);
    GridControl *g = w.GridEX2();
    ASSERT_GE(g->itemCount(), 3);
    // Row 2 gets an account of its own and row 3 stays empty, so the two ways of pasting give
    // different results.
    typeInto(*g, 2, QStringLiteral("Borç Hesap Kodu"), QStringLiteral("100.01"));
    typeInto(*g, 1, QStringLiteral("Borç Hesap Kodu"), QStringLiteral("153.01"));
    const QModelIndex cell = cellIndex(*g, 1, QStringLiteral("Borç Hesap Kodu"));
    // The click makes the cell current, and copying takes its value from there.
    QTest::mouseClick(g->tableView()->viewport(), Qt::LeftButton, {}, g->tableView()->visualRect(cell).center());
    w.action(QStringLiteral("Kopyala"))->trigger();
    EXPECT_EQ(w.KopyaDeger(), QStringLiteral("153.01"));
    EXPECT_TRUE(w.action(QStringLiteral("Boşsa_Yapıştır"))->isEnabled());
    w.action(QStringLiteral("Boşsa_Yapıştır"))->trigger();
    // Pasting into empty cells keeps 100.01 in row 2, which is at(1), and puts 153.01 into the
    // empty row 3, which is at(2).
    EXPECT_EQ(w.diziler().of(2).at(1).BorcHesapKodu, QStringLiteral("100.01"));
    EXPECT_EQ(w.diziler().of(2).at(2).BorcHesapKodu, QStringLiteral("153.01"));
    // This paste also overwrites filled cells, so the 100.01 that survived the first one has to be
    // gone.
    w.action(QStringLiteral("Tümüne_Yapıştır"))->trigger();
    for (const KodSatiri &s : w.diziler().of(2))
        EXPECT_EQ(s.BorcHesapKodu, QStringLiteral("153.01")) << s.Kod.toStdString();
    w.ReturnMain();
}

// Cancel at step 5 keeps what was typed; the wizard starts again at its first step.
TEST_F(TransferImportWindow, CancelKeepsTheTypedAccountsAndRestartsAtTheFirstStep)
{
    FrmQxrXMLImport w;
    open(w, 1);
    TransferFileSpec spec;
    spec.version = 2;
    spec.withCash = false;
    read(w, file(spec, QStringLiteral("k.wqt")));
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    fill(w, QStringLiteral("120.1.001"), QStringLiteral("320.01"));
    next(w);
    fill(w, QStringLiteral("153.01"), QStringLiteral("600.01"));
    next(w);
    // The second click in a row passes the discount step, which may be left empty, and arrives at
    // step 4.
    next(w);
    fill(w, QStringLiteral("191.01"), QStringLiteral("391.01"));
    next(w);
    ASSERT_EQ(w.currentStep(), 5);
    typeInto(*w.GridEX2(), 1, QStringLiteral("Borç Hesap Kodu"), QStringLiteral("610.02"));
    QTest::keyClick(w.GridEX2()->tableView(), Qt::Key_Escape);
    QApplication::processEvents();
    // Escape may be used up by the open cell editor and leave the wizard running. Cancel is
    // clicked only in that case, so both ways must end in mode 0 with 610.02 kept.
    if (w.ekranModu() != 0)
        QTest::mouseClick(w.Wiz1()->cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(w.ekranModu(), 0);
    EXPECT_EQ(w.diziler().of(5).at(0).BorcHesapKodu, QStringLiteral("610.02"));
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(w.currentStep(), 1);
    // The accounts of step 1 are still there on the second entry, so going back to the first step
    // does not clear the lists.
    EXPECT_EQ(w.diziler().of(1).at(0).BorcHesapKodu, QStringLiteral("120.1.001"));
    w.ReturnMain();
}

// Through every step to the posting: the vouchers are written, the file is stamped.
TEST_F(TransferImportWindow, TheLastStepPostsTheDocumentsAndStampsTheFile)
{
    FrmQxrXMLImport w;
    open(w, 1);
    TransferFileSpec spec;
    spec.version = 2;
    spec.withCash = false;
    const QString p = file(spec, QStringLiteral("post.wqt"));
    read(w, p);
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    // One pair for each of steps 1 to 6, debit first. The empty pair stands for the discount step,
    // which is passed without typing.
    const QList<std::pair<const char *, const char *>> pages = {
        {"120.1.001", "320.01"}, {"153.01", "600.01"}, {"", ""}, {"191.01", "391.01"},
        {"610.02", "153.01"},    {"191.02", "391.02"}};
    for (const auto &[debit, credit] : pages) {
        // Tests the first character, which is the terminator in an empty string, so that page is
        // skipped and only Next is clicked.
        if (*debit)
            fill(w, QString::fromLatin1(debit), QString::fromLatin1(credit));
        next(w);
    }
    // Six clicks lead from step 1 to step 8, because 7 is not among the steps of this version.
    ASSERT_EQ(w.currentStep(), 8);
    EXPECT_TRUE(w.Wiz1()->ButtonFinish_Enabled());
    EXPECT_TRUE(w.GridSon()->isVisible());
    // The count is taken before Finish, so the test checks the increase: one voucher for each of
    // the three invoices, the spec having no cash slips.
    const int before = yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt();
    messages->clear();
    QTest::mouseClick(w.Wiz1()->cmdFinish(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w.ekranModu(), 0);
    EXPECT_EQ(messages->lastText(), QStringLiteral("3 kayıt muhasebeleştirildi, 3 sair hareket envantere işlendi."));
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), before + 3);
    // Debit and credit are compared with a tolerance below half of a hundredth, so rounding in
    // floating-point sums does not count as an imbalance.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 201 AND "
                                      "ABS([Borç] - [Alacak]) < 0.005")),
              QStringLiteral("3"));
    // The accounts typed for the goods are kept as transfer codes under the file's serial number,
    // one row for each of the three codes.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM TRF_Stok_Kod WHERE [Qux Program Seri No] = 'PSN-0001'")),
              QStringLiteral("3"));
    // The stamp is read back from the file itself, the same mark that makes the window ask when a
    // posted file is read again.
    EXPECT_EQ(MdlXmlImport::XML_Transfer_Kontrol(p), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// The ledger's menu keys open the window in its form type.
TEST_F(TransferImportWindow, TheMenuKeysOpenTheWindowOfTheirFormType)
{
    MuhRun::setRights(31, 1);
    FrmMuh_Ana main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    for (const auto &[key, caption] : {std::pair{"Transfer_Al_OnMuhasebe_XML", "XML Dosya Al"},
                                       std::pair{"Transfer_Al_OnMuhasebe_WQT", "WQT Dosya Al"}}) {
        // A new script for each key, so that shown() lists only the dialog opened in this round.
        DialogScript script;
        QString shown;
        // Registered before the menu click because the dialog runs inside that call. A failed
        // ASSERT leaves only the lambda; the caption then stays empty and the comparison below
        // fails as well.
        script.then([&shown](QDialog *d) {
            auto *w = qobject_cast<FrmQxrXMLImport *>(d);
            ASSERT_TRUE(w);
            shown = w->action(QStringLiteral("XML_Dosya_Al"))->text();
        });
        main.menuClick(QString::fromLatin1(key));
        EXPECT_EQ(script.shown(), QStringList{QStringLiteral("FrmQxrXMLImport")});
        EXPECT_EQ(shown, QString::fromUtf8(caption));
    }
}

}  // namespace
