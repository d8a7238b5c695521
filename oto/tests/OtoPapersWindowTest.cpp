// The office's papers window in its three modes, as a user works it: a
// petition designed, saved under a typed name, opened and deleted only in
// its folder, and printed for the ticked clients; the notary records and the
// certification forms; the page numbers; the main window's petition entries.
#include "OtoFixture.h"

#include "oto/FrmOtoDilekce.h"
#include "oto/FrmOtoToolGrid.h"
#include "oto/FrmOto_Ana.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/core/OtoDilekce.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/RtfText.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/MdlFastReport.h"
#include "reports/ReportPdfCapture.h"
#include "testing/CupsPdfQueue.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/CtrlRichEdit.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTextEdit>

#include <functional>
#include <iostream>

namespace {

// Answers every input box `act` shows meanwhile: the fields by key, then
// OK (or Cancel when `ok` is false). How many boxes came.
int answeringInput(const std::function<void()> &act, const QList<QPair<QString, QVariant>> &fields, bool ok = true)
{
    // Counts the timer ticks that find a visible box. A box that stays open after its answer is
    // counted again on the next tick, so a result of 1 also says that it closed at once.
    int shown = 0;
    // act() does not return while its box is open, so the answering has to come from a timer that
    // fires inside the box's own event loop.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<FrmWQInputBox *>(t); b && b->isVisible()) {
                ++shown;
                // A key the box has no column for is passed over, and fields that are not named
                // keep the values the box proposes.
                for (const auto &[key, value] : fields)
                    if (const GridColumn *c = b->GridEX1->columns().item(key))
                        (void)b->GridEX1->editCell(0, b->GridEX1->viewIndexOf(c), value);
                if (ok)
                    b->cmdOK_Click();
                else
                    b->cmdCancel->click();
            }
    });
    // The timer starts before act() and stops after it, so boxes outside the call are left alone.
    driver.start(20);
    act();
    driver.stop();
    return shown;
}

// While alive, a report sent to the preview opens the real preview, whose
// print button prints it on the CUPS queue "PDF"; then it closes.
class QueuePrint
{
public:
    // Hooks itself into the print dialog and into the report engine's set-up, then lets a timer
    // play the user in front of the preview. The object has to outlive the report call it serves.
    QueuePrint()
    {
        // The choice is made here in place of a dialog: the queue "PDF" is filled in and true
        // means accepted.
        FrmWQOnIzle::setPrintDialog([](QWidget *, PrintChoice *c) {
            *c = PrintChoice{QStringLiteral("PDF"), 1, QString()};
            return true;
        });
        // The preview is handed over at each engine set-up rather than once, so every report run
        // during this object's life finds it.
        MdlFastReport::FRP_SetEngineSetup([this](int) { MdlFastReport::FRP_SetPreviewForm(&preview_); });
        QObject::connect(&driver_, &QTimer::timeout, [this] {
            // Acts only while the preview is the active modal window. With another modal window in
            // front of it, a click would go to a blocked window.
            if (!preview_.isVisible() || QApplication::activeModalWidget() != &preview_)
                return;
            if (auto *print = preview_.findChild<QAbstractButton *>(QStringLiteral("Pre_CmdPrint")))
                QTest::mouseClick(print, Qt::LeftButton);
            // Printing may already have closed the preview, so Escape is sent only if it is still
            // there. Without it the report call would not return.
            if (preview_.isVisible())
                QTest::keyClick(&preview_, Qt::Key_Escape);
        });
        driver_.start(20);
    }
    ~QueuePrint()
    {
        // The timer and the set-up hook hold this object, so both are taken away before its
        // members go. The preview is unset only if it is still this one, which leaves a form set
        // by someone else in place.
        driver_.stop();
        MdlFastReport::FRP_SetEngineSetup({});
        if (MdlFastReport::FRP_GetPreviewForm() == &preview_)
            MdlFastReport::FRP_SetPreviewForm(nullptr);
        FrmWQOnIzle::resetSeams();
    }
    // The hooks captured this address, so a copy could not take them over.
    QueuePrint(const QueuePrint &) = delete;
    QueuePrint &operator=(const QueuePrint &) = delete;

    // The text of each sheet of a printed file (pdftotext -layout).
    static QStringList sheets(const QString &pdf)
    {
        // The "-" sends the text to standard output, so no file is left behind.
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // A missing tool, a timeout of 30 seconds or a failed run all give an empty list, which
        // the callers' checks on the number of sheets report.
        if (!text.waitForFinished(30000) || text.exitCode() != 0)
            return {};
        // pdftotext ends each page with a form feed, so "A\fB\f" splits into A and B, and the
        // empty rest is dropped.
        return QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    }

private:
    // The preview is declared before the timer and therefore destroyed after it.
    FrmWQOnIzle preview_;
    QTimer driver_;
};

// Why a print on the queue cannot be read back here ("" when it can).
QString queueMissing()
{
    // The queue is asked first. A queue without pdftotext is not enough either, since the printed
    // sheets are read back as text.
    if (const QString missing = quxor::testing::CupsPdfQueue::missing(); !missing.isEmpty())
        return missing;
    return ReportPdfCapture::havePdfToText() ? QString() : QStringLiteral("no pdftotext");
}

// Makes a petition file as the editor would save it: the text goes through a document, so a line
// break becomes a new paragraph in the RTF.
QByteArray letterRtf(const QString &text)
{
    QTextDocument d;
    d.setPlainText(text);
    return RtfText::write(d);
}

// Starts each test with the office's 2024 chosen, two tax offices, three clients and an existing
// petition folder. rows() and run() work on the year's database, so they can be used only after
// that choice.
class OtoPapersWindow : public OtoFixture
{
protected:
    void SetUp() override
    {
        OtoFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        listChooses(2024);
        // Takes any box the switch might show, so that the set-up cannot stop at one.
        MdlWQForm::ScriptedMsgBox box;
        ASSERT_TRUE(OtoMukellef::gMukSecim(nullptr));
        // The clients below point to these rows by code: M1 and M3 to ÇAPA, M2 to ÇANKAYA. The
        // prints are later checked for the names, not the codes.
        run(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( '034250', 'ÇAPA' ), ( '006250', 'ÇANKAYA' )"));
        // The three clients differ on purpose: ledger numbers 3, 2 and 0 give three different book
        // types, and M2 has no first name, so a NULL goes through the name fields as well.
        run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], [Vergi Dairesi], Entegrasyon ) VALUES "
                           "( 'M1', 'Yılmaz', 'Ayşe', '034250', 3 ), ( 'M2', 'Demir Ltd', NULL, '006250', 2 ), "
                           "( 'M3', 'Kaya', 'Can', '034250', 0 )"));
        folder_ = MdlOto::dilekceKlasoru();
        ASSERT_TRUE(QDir().mkpath(folder_));
    }
    void TearDown() override
    {
        // File dialog and report hooks outlive a test, and some of them refer to its local
        // variables. They are cleared before the base tear-down so that the next test does not
        // meet them.
        qx::setFileDialogHandler({});
        MdlFastReport::FRP_Reset();
        OtoFixture::TearDown();
    }
    // The connection is fetched at each call instead of being kept, so it is the one of the office
    // chosen at that moment.
    qx::DbConnectionPtr year() const { return mdlQuxorDB::puCn_ado(1); }
    QString rows(const QString &sql, const QVariantList &p = {}) { return OtoFixture::rows(year(), sql, p); }
    void run(const QString &sql, const QVariantList &p = {}) { OtoFixture::run(year(), sql, p); }
    // The answer stays in force for all later file dialogs until it is replaced. The path is
    // therefore captured by value, and an empty one plays a cancelled dialog.
    void chooseFile(const QString &path)
    {
        qx::setFileDialogHandler([path](qx::FileRequest &r) {
            r.fileName = path;
            return !path.isEmpty();
        });
    }
    // Sets the tick of each row, so clients not named in codes lose theirs. Rows count from 1. The
    // values are written straight into the grid, without a click.
    static void tick(FrmOtoDilekce &w, const QStringList &codes)
    {
        clsGridEX *g = w.gridMukEX();
        for (int r = 1; r <= g->ubItemCount(); ++r)
            g->setUbValues(QStringLiteral("Check"), r, codes.contains(g->ubValues(QStringLiteral("Kodu"), r).toString()));
    }
    // The process number keeps test runs that go on side by side out of each other's folder.
    static QString tempFolder() { return QDir::tempPath() + QStringLiteral("/oto-papers-") + QString::number(QCoreApplication::applicationPid()); }
    QString folder_;
};

// The design and the page numbers touch files and settings only.
class OtoPapersDesign : public OtoPapersWindow
{
};

// Follows one petition through the design window. The steps share the editor, the name and the
// folder, so each one starts from the text and files the step before it left.
TEST_P(OtoPapersDesign, ThePetitionIsTypedSavedUnderACleanedNameAndOpenedOrDeletedOnlyInItsFolder)
{
    FrmOtoDilekce w;
    // The mode is set before load(), which builds the window for it: 0 for the notary forms, 1 for
    // the design, 2 for printing petitions.
    w.setFormTip(1);
    w.load();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Dilekçe Dizaynı"));
    EXPECT_EQ(w.durum(), QStringLiteral("[Yeni Dilekçe]"));
    QTextEdit *t = w.editor()->TextBox();
    t->setFocus();
    QTest::keyClicks(t, QStringLiteral("Sayin "));
    EXPECT_EQ(w.durum(), QStringLiteral("* [Yeni Dilekçe]")) << "every change marks the name";
    // The part of the key after "DLK_" is what lands between the brackets, so this one inserts
    // [MK."Vergi Daire Adı"] and DLK_Date inserts [Date].
    w.menuClick(QStringLiteral("DLK_MK.\"Vergi Daire Adı\""));
    QTest::keyClicks(t, QStringLiteral(" ile "));
    w.menuClick(QStringLiteral("DLK_Date"));
    EXPECT_EQ(t->toPlainText(), QStringLiteral("Sayin [MK.\"Vergi Daire Adı\"] ile [Date]"));

    // The caret inside a placeholder takes it whole; between "]" and "[" nothing.
    QTextCursor c = t->textCursor();
    // "Sayin " is 6 characters and the placeholder 22, so it covers positions 6 to 28 and 10 lies
    // inside. The selection then grows to the whole placeholder, so it cannot be edited in part.
    c.setPosition(10);
    t->setTextCursor(c);
    EXPECT_EQ(t->textCursor().selectedText(), QStringLiteral("[MK.\"Vergi Daire Adı\"]"));
    // The next placeholder starts at 33, after the 5 characters of " ile ". Position 31 is plain
    // text between the two, where the caret stays a caret.
    c.setPosition(31);
    t->setTextCursor(c);
    EXPECT_FALSE(t->textCursor().hasSelection());

    // A new petition always asks for its name; cancelled, nothing is written.
    EXPECT_EQ(answeringInput([&] { w.menuClick(QStringLiteral("DLK_Kaydet")); }, {}, false), 1);
    EXPECT_TRUE(MdlOto::dilekceDosyalari().isEmpty());
    // The slash and the typed ending are removed from the name and ".rtf" is added again:
    // "a/b.rtf" becomes "ab", saved as "ab.rtf". The slash cannot lead into another folder.
    EXPECT_EQ(answeringInput([&] { w.menuClick(QStringLiteral("DLK_Kaydet")); }, {{QStringLiteral("VALUE"), QStringLiteral("a/b.rtf")}}), 1);
    EXPECT_EQ(MdlOto::dilekceDosyalari(), QStringList{QStringLiteral("ab.rtf")});
    EXPECT_EQ(w.DilekceAdi(), QStringLiteral("ab"));
    EXPECT_EQ(w.durum(), QStringLiteral("ab"));
    QTest::keyClicks(t, QStringLiteral("x"));
    EXPECT_EQ(answeringInput([&] { w.menuClick(QStringLiteral("DLK_Kaydet")); }, {}), 0) << "a named one is saved under its name";
    EXPECT_FALSE(w.editor()->Dirty());
    // Kept for the reopening further down, which has to give back exactly this text.
    const QString saved = t->toPlainText();

    // "Yeni" answered Cancel keeps text and name; No clears.
    QTest::keyClicks(t, QStringLiteral("y"));
    // Differs from the saved text by the "y", so a Cancel that reloaded the file would be noticed.
    const QString typed = t->toPlainText();
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResCancel);
        w.menuClick(QStringLiteral("DLK_Yeni"));
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.shown().front().text, QStringLiteral("Değişikliği Kayıt Edelim mi?"));
        EXPECT_EQ(told.shown().front().defaultButton, 1) << "No is the default";
    }
    EXPECT_EQ(t->toPlainText(), typed);
    EXPECT_EQ(w.DilekceAdi(), QStringLiteral("ab"));
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResNo);
        w.menuClick(QStringLiteral("DLK_Yeni"));
    }
    // No throws the change away and also drops the name, so the next save would ask for one again.
    EXPECT_TRUE(t->toPlainText().isEmpty());
    EXPECT_EQ(w.DilekceAdi(), QStringLiteral("[Yeni Dilekçe]"));

    // Opening: a file outside the folder is ignored; one that is no RTF leaves the text.
    const QString outside = QFileInfo(folder_ + QStringLiteral("../dis.rtf")).absoluteFilePath();
    // The copy is a valid petition, so only its place can be the reason for refusing it.
    QFile::copy(folder_ + QStringLiteral("ab.rtf"), outside);
    chooseFile(outside);
    w.menuClick(QStringLiteral("DLK_Yükle"));
    EXPECT_TRUE(t->toPlainText().isEmpty());
    {
        // The inner block closes the file before the window reads it; otherwise the bytes might
        // still be in the buffer.
        QFile bad(folder_ + QStringLiteral("bozuk.rtf"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("düz metin");
    }
    QTest::keyClicks(t, QStringLiteral("kalsin"));
    // Marked as unchanged so that opening does not first ask about saving. The one message counted
    // below is then the refusal of the file.
    w.editor()->setDirty(false);
    chooseFile(folder_ + QStringLiteral("bozuk.rtf"));
    {
        qx::ScriptedMessages told;
        w.menuClick(QStringLiteral("DLK_Yükle"));
        EXPECT_EQ(told.count(), 1) << "the reason is told";
    }
    EXPECT_EQ(t->toPlainText(), QStringLiteral("kalsin"));
    chooseFile(folder_ + QStringLiteral("ab.rtf"));
    w.menuClick(QStringLiteral("DLK_Yükle"));
    // Text and placeholders come back unchanged from RTF, and the window takes its name from the
    // file again.
    EXPECT_EQ(t->toPlainText(), saved);
    EXPECT_EQ(w.DilekceAdi(), QStringLiteral("ab"));

    // Deleting: outside ignored without a question; inside asked, Yes deletes.
    chooseFile(outside);
    {
        qx::ScriptedMessages told;
        w.menuClick(QStringLiteral("DLK_Sil"));
        EXPECT_EQ(told.count(), 0);
    }
    EXPECT_TRUE(QFile::exists(outside));
    // The outside copy lies beside the petition folder and would otherwise stay behind.
    QFile::remove(outside);
    chooseFile(folder_ + QStringLiteral("bozuk.rtf"));
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResYes);
        w.menuClick(QStringLiteral("DLK_Sil"));
        ASSERT_EQ(told.count(), 1);
        // The question comes before the file is touched; the Yes scripted above lets the deletion
        // go on.
        EXPECT_EQ(told.lastText(), QStringLiteral("Seçili Dilekçe Silinecek Emin misiniz?"));
    }
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("bozuk.rtf")));
    // Deleting some other petition leaves the design window open.
    EXPECT_TRUE(w.isVisible());

    // Closing with changes: Cancel keeps the window; No closes it.
    QTest::keyClicks(t, QStringLiteral("z"));
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResCancel);
        w.close();
        EXPECT_TRUE(w.isVisible());
        // The same script gets a second answer, so the two close() calls meet Cancel and then No.
        told.answer(qx::ResNo);
        w.close();
    }
    EXPECT_FALSE(w.isVisible());
    saveScreenshot(&w, QStringLiteral("FrmOtoDilekce-dizayn"));
}

// Ties three things together: the list of petitions in the main window, the merge of one petition
// with the ticked clients, and the printed sheets, first captured as PDF and then sent through a
// real queue.
TEST_P(OtoPapersWindow, APetitionPrintsOncePerTickedClientFromTheListedFileAndTheMainWindowListsTheFolder)
{
    // A name with a "." the cleaning would remove: the listed file prints.
    {
        // The two names of this petition differ later on: the window shows "VergiDairesine", while
        // the file on disk keeps its dot. A print that used the shown name would not find the
        // file.
        QFile f(folder_ + QStringLiteral("Vergi.Dairesine.rtf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(letterRtf(QStringLiteral("Sayın [MK.\"Soyadı (Ünvanı)\"] [MK.\"Adı\"]\n[MK.\"Vergi Daire Adı\"] Vergi Dairesi Müdürlüğüne")));
    }
    // Built after the petition is written, so its lists already hold it.
    FrmOto_Ana main;
    main.show();
    // Collects the petition keys of the panel group and compares each caption with the menu's on
    // the way. It is called again at the end, after the folder has changed.
    const auto petitionKeys = [&main] {
        QStringList keys;
        if (const CtlTPanelGroup *grp = main.CtlPanel1->findGroup(QStringLiteral("Dilekce")))
            for (const CtlTPanelItem *it : grp->items())
                if (it->key().startsWith(QLatin1String("KulRpr_"))) {
                    keys << it->key();
                    EXPECT_EQ(main.menuCaption(it->key()), main.panelCaption(it->key())) << "on the menu as well";
                }
        return keys;
    };
    // The key is "KulRpr_" and the full file name, ending included, while the caption below leaves
    // the ending out.
    EXPECT_EQ(petitionKeys(), QStringList{QStringLiteral("KulRpr_Vergi.Dairesine.rtf")});
    EXPECT_EQ(main.panelCaption(QStringLiteral("KulRpr_Vergi.Dairesine.rtf")), QStringLiteral("Vergi.Dairesine"));
    EXPECT_TRUE(main.menuCaption(QStringLiteral("Dilekçe_Dizaynı")).contains(QStringLiteral("Dilekçe Dizaynı"))) << "the group's own item stays";

    FrmOtoDilekce w;
    w.setFormTip(2);
    // The file is given before load(), like the mode, since loading is what opens it.
    w.setDilekceDosyasi(QStringLiteral("Vergi.Dairesine.rtf"));
    w.load();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Dilekçe İşlemleri"));
    EXPECT_EQ(w.durum(), QStringLiteral("VergiDairesine"));
    clsGridEX *g = w.gridMukEX();
    // Fatal, because the rows are walked and compared from here on.
    ASSERT_EQ(g->ubItemCount(), 4) << "the office's own record and three clients";
    // Pairs each code with its book type: ledger number 3 gives Muhasebe, 2 gives İşletme and 0
    // gives (YOK). The order of the rows is left open.
    QStringList kinds;
    for (int r = 1; r <= g->ubItemCount(); ++r)
        kinds << g->ubValues(QStringLiteral("Kodu"), r).toString() + u'=' + g->ubValues(QStringLiteral("Defter Tipi"), r).toString();
    EXPECT_TRUE(kinds.contains(QStringLiteral("M1=Muhasebe")) && kinds.contains(QStringLiteral("M2=İşletme")) &&
                kinds.contains(QStringLiteral("M3=(YOK)")))
        << kinds.join(u' ').toStdString();
    const auto ticked = [g] {
        int n = 0;
        for (int r = 1; r <= g->ubItemCount(); ++r)
            n += g->ubValues(QStringLiteral("Check"), r).toBool();
        return n;
    };
    EXPECT_FALSE(w.action(QStringLiteral("Dilekçe1"))->isEnabled()) << "nothing ticked: greyed";
    // A click on the tick column's header: with nothing ticked it ticks all four rows, and a
    // second one clears them.
    w.tikBasligi();
    EXPECT_EQ(ticked(), 4);
    EXPECT_TRUE(w.action(QStringLiteral("Dilekçe1"))->isEnabled());
    w.tikBasligi();
    EXPECT_EQ(ticked(), 0);
    EXPECT_FALSE(w.action(QStringLiteral("Dilekçe1"))->isEnabled());

    const QString out = tempFolder();
    // Removes what an earlier stopped run may have left, so that the files counted are from this
    // run.
    QDir(out).removeRecursively();
    {
        qx::ScriptedMessages told;
        // While it lives, reports end up as PDF files in this folder instead of on a printer.
        ReportPdfCapture capture(out);
        w.menuClick(QStringLiteral("Dilekçe1"));
        EXPECT_TRUE(capture.files().isEmpty()) << "no tick, nothing printed";
        EXPECT_EQ(told.count(), 0);
        // The office's own record stays unticked, so three sheets are expected and not four.
        tick(w, {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")});
        w.menuClick(QStringLiteral("Dilekçe1"));
        ASSERT_EQ(capture.files().size(), 1) << capture.errors().join(u' ').toStdString() << told.lastText().toStdString();
        // The number of files is checked everywhere, the text of the pages only where pdftotext is
        // installed.
        if (ReportPdfCapture::havePdfToText()) {
            const QStringList pages = capture.pages();
            ASSERT_EQ(pages.size(), 3) << "three petitions from one run";
            EXPECT_TRUE(pages[0].contains(QStringLiteral("Sayın Yılmaz Ayşe")) && pages[0].contains(QStringLiteral("ÇAPA Vergi Dairesi")))
                << pages[0].toStdString();
            // M2 has no first name; its petition still has to carry the title and the name of its
            // own tax office.
            EXPECT_TRUE(pages[1].contains(QStringLiteral("Demir Ltd")) && pages[1].contains(QStringLiteral("ÇANKAYA"))) << pages[1].toStdString();
            EXPECT_TRUE(pages[2].contains(QStringLiteral("Kaya Can"))) << pages[2].toStdString();
        }
    }
    QDir(out).removeRecursively();
    // Printed for real from the preview: each client's title and tax office on its sheet.
    if (const QString missing = queueMissing(); missing.isEmpty()) {
        // Made before printing, so that it can tell the new file from those already in the queue's
        // folder.
        quxor::testing::CupsPdfQueue queue;
        {
            qx::ScriptedMessages told;
            // Ends with the inner block, before the waiting starts, so the hooks are gone by the
            // time the file is read.
            QueuePrint printing;
            w.menuClick(QStringLiteral("Dilekçe1"));
            EXPECT_EQ(told.count(), 0) << told.lastText().toStdString();
        }
        // The queue writes its file after the print call has returned, so the test waits for a PDF
        // of three pages.
        const QString printed = queue.waitForPages(3);
        ASSERT_FALSE(printed.isEmpty()) << "CUPS wrote no three-page PDF; new files: "
                                        << queue.others().join(QStringLiteral(", ")).toStdString();
        const QStringList sheets = QueuePrint::sheets(printed);
        ASSERT_EQ(sheets.size(), 3);
        EXPECT_TRUE(sheets[0].contains(QStringLiteral("Sayın Yılmaz Ayşe")) && sheets[0].contains(QStringLiteral("ÇAPA Vergi Dairesi")))
            << sheets[0].toStdString();
        EXPECT_TRUE(sheets[1].contains(QStringLiteral("Demir Ltd")) && sheets[1].contains(QStringLiteral("ÇANKAYA"))) << sheets[1].toStdString();
        EXPECT_TRUE(sheets[2].contains(QStringLiteral("Kaya Can")) && sheets[2].contains(QStringLiteral("ÇAPA"))) << sheets[2].toStdString();
    } else {
        // Only a note and no skip, because the rest of the test does not need the queue.
        std::cout << "petition not printed on the queue: " << missing.toStdString() << std::endl;
    }
    QDir().mkpath(MdlOto::dilekceKlasoru());
    // The template missing: told, nothing shown.
    const QString templ = MdlOto::otoRaporKlasoru() + QStringLiteral("Oto.Dilekce.qxr");
    // The template is renamed rather than deleted, and put back below, so the later steps and
    // tests still find it.
    ASSERT_TRUE(QFile::rename(templ, templ + QStringLiteral(".yok")));
    {
        qx::ScriptedMessages told;
        ReportPdfCapture capture(out);
        w.menuClick(QStringLiteral("Dilekçe1"));
        // The message alone would not prove it; the empty capture shows that no report was made
        // either.
        EXPECT_EQ(told.lastText(), QStringLiteral("Rapor Dosyası Bulunamadı!"));
        EXPECT_TRUE(capture.files().isEmpty());
    }
    ASSERT_TRUE(QFile::rename(templ + QStringLiteral(".yok"), templ));
    QDir(out).removeRecursively();
    w.FormClosed(0);

    // The main window follows the folder when the design window closes.
    QFile::copy(folder_ + QStringLiteral("Vergi.Dairesine.rtf"), folder_ + QStringLiteral("SGK.rtf"));
    // With the copy above, the petition now has another name on disk while the main window still
    // lists the old one.
    QFile::remove(folder_ + QStringLiteral("Vergi.Dairesine.rtf"));
    // The design window is opened through the main window's own menu, because its closing is the
    // moment the list is built again.
    ASSERT_TRUE(whenShown<FrmOtoDilekce>(QStringLiteral("FrmOtoDilekce"), [&] { main.menuClick(QStringLiteral("Dilekçe_Dizaynı")); },
                                         [](FrmOtoDilekce *d) { EXPECT_EQ(d->FormTip(), 1); }));
    EXPECT_EQ(petitionKeys(), QStringList{QStringLiteral("KulRpr_SGK.rtf")});
}

// Works through the life of the notary records and the form that prints the current one. The
// database is read after each step, so the grid and the table are both held to the same result.
TEST_P(OtoPapersWindow, NotariesAreAddedEditedAndDeletedAndTheFormsCarryTheCurrentOne)
{
    FrmOtoDilekce w;
    w.setFormTip(0);
    w.load();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Noter Form Dökümü (D.Tasdik)"));
    // The form and both changes need a current notary, so they are greyed in an empty list; adding
    // is the way out.
    for (const char *k : {"Noter1", "NTR_Güncelle", "NTR_Sil"})
        EXPECT_FALSE(w.action(QString::fromUtf8(k))->isEnabled()) << k << " with no notary";
    EXPECT_TRUE(w.action(QStringLiteral("NTR_Ekle"))->isEnabled());
    EXPECT_EQ(w.gridDefter()->columns().count(), 5);

    // The entry form: OK stays off while "Noterlik" is empty; Cancel writes nothing.
    const auto entry = [&](const QString &noterlik, const QString &noter, bool ok) {
        // Opens the entry form, checks its empty state each time, and gives back whether the form
        // came. With ok false it is left without OK, which plays a cancel.
        return whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"), [&] { w.menuClick(QStringLiteral("NTR_Ekle")); },
                                         [&](FrmOtoToolGrid *f) {
                                             EXPECT_EQ(f->windowTitle(), QStringLiteral("Noter Bilgileri"));
                                             EXPECT_FALSE(f->okEnabled()) << "an empty notary name";
                                             if (!ok)
                                                 return;
                                             // The name has to be filled in before OK can work, as
                                             // the check above shows OK off for an empty one.
                                             f->setValue(QStringLiteral("Noterlik"), noterlik);
                                             f->setValue(QStringLiteral("Noter"), noter);
                                             f->pressOK();
                                         });
    };
    ASSERT_TRUE(entry(QString(), QString(), false));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Noter_Bilgi")), QStringLiteral("0"));
    ASSERT_TRUE(entry(QStringLiteral("Kadıköy 3. Noterliği"), QStringLiteral("Ali Veli"), true));
    ASSERT_TRUE(entry(QStringLiteral("Beşiktaş 1. Noterliği"), QStringLiteral("Ayşe Kara"), true));
    // Sorted by row number, which shows the order of entry: the second notary comes behind the
    // first.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Noterlik] FROM Noter_Bilgi ORDER BY RowId")),
              QStringLiteral("Kadıköy 3. Noterliği;Beşiktaş 1. Noterliği"));
    EXPECT_EQ(w.gridNoter()->rowCount(), 2);
    for (const char *k : {"Noter1", "NTR_Güncelle", "NTR_Sil"})
        EXPECT_TRUE(w.action(QString::fromUtf8(k))->isEnabled()) << k;

    // No client ticked: the self-closing notice, nothing printed.
    const QString out = tempFolder();
    QDir(out).removeRecursively();
    {
        // The notary actions are live at this point, so the missing client is found when the form
        // is asked for, and told, instead of the action being greyed.
        qx::ScriptedMessages told;
        ReportPdfCapture capture(out);
        w.menuClick(QStringLiteral("Noter1"));
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.lastText(), QStringLiteral("Seçili mükellef bulunamadı!.."));
        // The notice closes itself after two seconds, so it does not hold the user up.
        EXPECT_EQ(told.shown().front().timeoutSeconds, 2);
        EXPECT_TRUE(capture.files().isEmpty());
    }
    // Two clients with the second notary current, 120,6 pages.
    tick(w, {QStringLiteral("M1"), QStringLiteral("M3")});
    // The number is typed with a decimal comma. 120,6 pages have to be printed as 121, so the
    // value is rounded and not cut off at 120. editCell counts rows from 0, while setRow below
    // counts from 1.
    ASSERT_TRUE(w.gridDefter()->editCell(0, w.gridDefter()->viewIndexOf(w.gridDefter()->columns().item(QStringLiteral("Sayfa Adedi"))),
                                         QStringLiteral("120,6")));
    (void)w.gridDefter()->endCellEdit(true);
    // Row 2 is the notary entered last. A form that took the first record would print Kadıköy and
    // fail.
    w.gridNoter()->setRow(2);
    {
        ReportPdfCapture capture(out);
        w.menuClick(QStringLiteral("Noter1"));
        ASSERT_EQ(capture.files().size(), 1) << capture.errors().join(u' ').toStdString();
        if (ReportPdfCapture::havePdfToText()) {
            const QStringList pages = capture.pages();
            ASSERT_EQ(pages.size(), 2);
            for (const QString &p : pages) {
                EXPECT_TRUE(p.contains(QStringLiteral("Beşiktaş 1. Noterliği"))) << p.toStdString();
                EXPECT_TRUE(p.contains(QStringLiteral("121 / Tek"))) << p.toStdString();
                // The book period is the whole of the office year chosen in SetUp.
                EXPECT_TRUE(p.contains(QStringLiteral("01.01.2024 - 31.12.2024"))) << p.toStdString();
            }
            // Notary, page count and period are the same on both sheets; only the client and the
            // tax office change.
            EXPECT_TRUE(pages[0].contains(QStringLiteral("Yılmaz Ayşe")) && pages[0].contains(QStringLiteral("ÇAPA")));
            EXPECT_TRUE(pages[1].contains(QStringLiteral("Kaya Can")));
        }
    }
    QDir(out).removeRecursively();
    // Printed for real from the preview: the notary and each client on its sheet.
    if (const QString missing = queueMissing(); missing.isEmpty()) {
        quxor::testing::CupsPdfQueue queue;
        {
            // Prints through the real preview again, which is closed before the waiting starts.
            QueuePrint printing;
            w.menuClick(QStringLiteral("Noter1"));
        }
        const QString printed = queue.waitForPages(2);
        ASSERT_FALSE(printed.isEmpty()) << "CUPS wrote no two-page PDF; new files: "
                                        << queue.others().join(QStringLiteral(", ")).toStdString();
        const QStringList sheets = QueuePrint::sheets(printed);
        ASSERT_EQ(sheets.size(), 2);
        for (const QString &p : sheets)
            EXPECT_TRUE(p.contains(QStringLiteral("Beşiktaş 1. Noterliği")) && p.contains(QStringLiteral("121 / Tek"))) << p.toStdString();
        EXPECT_TRUE(sheets[0].contains(QStringLiteral("Yılmaz Ayşe")) && sheets[0].contains(QStringLiteral("ÇAPA"))) << sheets[0].toStdString();
        EXPECT_TRUE(sheets[1].contains(QStringLiteral("Kaya Can"))) << sheets[1].toStdString();
    } else {
        std::cout << "notary form not printed on the queue: " << missing.toStdString() << std::endl;
    }
    // The form's template missing: told, nothing shown.
    const QString templ = MdlOto::otoRaporKlasoru() + QStringLiteral("Oto.NoterForm.qxr");
    // Same method as with the petition's template: renamed for this one check and put back after
    // it.
    ASSERT_TRUE(QFile::rename(templ, templ + QStringLiteral(".yok")));
    {
        qx::ScriptedMessages told;
        ReportPdfCapture capture(out);
        w.menuClick(QStringLiteral("Noter1"));
        EXPECT_EQ(told.lastText(), QStringLiteral("Rapor dosyası bulunamadı!"));
        EXPECT_TRUE(capture.files().isEmpty());
    }
    ASSERT_TRUE(QFile::rename(templ + QStringLiteral(".yok"), templ));
    QDir(out).removeRecursively();

    // Editing the current notary whose row went meanwhile adds it again.
    w.gridNoter()->setRow(1);
    // The row is deleted behind the window's back, so the grid still shows a notary the table no
    // longer has. The edit then finds nothing to update.
    run(QStringLiteral("DELETE FROM Noter_Bilgi WHERE [Noterlik] = 'Kadıköy 3. Noterliği'"));
    ASSERT_TRUE(whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"), [&] { w.menuClick(QStringLiteral("NTR_Güncelle")); },
                                          [](FrmOtoToolGrid *f) {
                                              // The form is filled from the grid's current row, so
                                              // the old name is still there.
                                              EXPECT_EQ(f->value(QStringLiteral("Noterlik")).toString(), QStringLiteral("Kadıköy 3. Noterliği"));
                                              f->setValue(QStringLiteral("Noterlik"), QStringLiteral("Kadıköy 4. Noterliği"));
                                              f->pressOK();
                                          }));
    // The edited notary stands behind Beşiktaş now, which shows a newly added row and not a change
    // to the old one.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Noterlik] FROM Noter_Bilgi ORDER BY RowId")),
              QStringLiteral("Beşiktaş 1. Noterliği;Kadıköy 4. Noterliği"));
    // An edit cancelled writes nothing and leaves the grid as it was.
    const auto shown = [g = w.gridNoter()] {
        // Reads the names as the grid shows them, row by row from 1, to compare the screen as well
        // as the table.
        QStringList names;
        for (int r = 1; r <= g->rowCount(); ++r)
            names << g->value(r, g->columns().item(QStringLiteral("Noterlik"))).toString();
        return names.join(u';');
    };
    w.gridNoter()->setRow(1);
    const QString before = shown();
    // The name is changed in the form but OK is never pressed, so the typed value has to be lost.
    ASSERT_TRUE(whenShown<FrmOtoToolGrid>(QStringLiteral("FrmOtoToolGrid"), [&] { w.menuClick(QStringLiteral("NTR_Güncelle")); },
                                          [](FrmOtoToolGrid *f) { f->setValue(QStringLiteral("Noterlik"), QStringLiteral("Şişli 9. Noterliği")); }));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Noterlik] FROM Noter_Bilgi ORDER BY RowId")),
              QStringLiteral("Beşiktaş 1. Noterliği;Kadıköy 4. Noterliği"));
    EXPECT_EQ(shown(), before);
    // The current row matters as much as the content: the form and the deletion both work on it.
    EXPECT_EQ(w.gridNoter()->row(), 1);

    // Deleting asks; No keeps the row.
    w.gridNoter()->setRow(1);
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResNo);
        w.menuClick(QStringLiteral("NTR_Sil"));
        // The text is compared to the letter, the double blank included.
        EXPECT_EQ(told.lastText(), QStringLiteral("Seçili Kayıt Silinecek  Eminmisiniz?"));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Noter_Bilgi")), QStringLiteral("2"));
    {
        qx::ScriptedMessages told;
        told.answer(qx::ResYes);
        w.menuClick(QStringLiteral("NTR_Sil"));
    }
    // Row 1 was Beşiktaş, so the other notary is the one left.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Noterlik] FROM Noter_Bilgi")), QStringLiteral("Kadıköy 4. Noterliği"));
    saveScreenshot(&w, QStringLiteral("FrmOtoDilekce-noter"));
}

// Catches the pages in a sink instead of printing them, so the numbering can be checked without a
// queue. The runs build on one another, since the settings kept by one are proposed by the next.
TEST_P(OtoPapersDesign, PageNumbersPrintOneSheetEachAndABackwardRangeStoresNothing)
{
    // One entry per print run, each with the text of its pages, so an empty list means that
    // nothing was printed.
    QList<QStringList> printed;
    MdlFastReport::FRP_SetPrintDialog([](QString *printer) {
        *printer = QStringLiteral("PDF");
        return true;
    });
    // The sink stands in for the printer: it takes the finished pages, names the printer used and
    // reports success. It writes to a local list, so it must not outlive this test.
    MdlFastReport::FRP_SetPrintSink([&printed](const qxr::PageList &pages, const QString &, QString *used, QString *) {
        QStringList texts;
        for (int i = 0; i < pages.count(); ++i)
            texts << pages.pageText(i);
        printed << texts;
        *used = QStringLiteral("PDF");
        return true;
    });
    // Fills all four fields of the box: left margin, caption, first and last number.
    const auto numbers = [](int first, int last, int left) {
        return QList<QPair<QString, QVariant>>{{QStringLiteral("Sol"), left},
                                               {QStringLiteral("Aciklama"), QStringLiteral("No : ")},
                                               {QStringLiteral("Ilk"), first},
                                               {QStringLiteral("Son"), last}};
    };
    {
        qx::ScriptedMessages told;
        // 10 to 9 runs backward. The box still closes after its one answer, and the refusal comes
        // as a message.
        EXPECT_EQ(answeringInput([] { OtoPencere::SayfaNumaralama(); }, numbers(10, 9, 30)), 1);
        EXPECT_EQ(told.lastText(), QStringLiteral("Son sayfa numarası ilk sayfa numarasından küçük olamaz!"));
    }
    EXPECT_TRUE(printed.isEmpty());
    // 30 was typed, but the margin still reads 10, so the range is checked before anything is
    // stored.
    EXPECT_EQ(MdlOto::sayfaNumarasiAyari().sol, 10) << "not stored";
    EXPECT_EQ(answeringInput([] { OtoPencere::SayfaNumaralama(); }, numbers(1, 3, 30)), 1);
    ASSERT_EQ(printed.size(), 1);
    // Both ends belong to the range: 1 to 3 gives three pages.
    EXPECT_EQ(printed.front(), QStringList({QStringLiteral("No : 1"), QStringLiteral("No : 2"), QStringLiteral("No : 3")}));
    const MdlOto::SayfaNumarasi s = MdlOto::sayfaNumarasiAyari();
    EXPECT_EQ(s.sol, 30);
    EXPECT_EQ(s.aciklama, QStringLiteral("No : "));
    // The last number typed was 3, yet 25 is read back. Margin and caption are remembered, the
    // range starts from its default again.
    EXPECT_EQ(s.son, 25) << "the range is not kept";
    printed.clear();
    // Only the range is given here, so the caption on the page can come from the stored setting
    // alone. Equal ends are a valid range and give one page.
    EXPECT_EQ(answeringInput([] { OtoPencere::SayfaNumaralama(); }, {{QStringLiteral("Ilk"), 5}, {QStringLiteral("Son"), 5}}), 1);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed.front(), QStringList{QStringLiteral("No : 5")}) << "the caption proposed again";
}

// Every item of the window's menus in its three modes and the main window's
// petition items: each opens a window, shows a message, changes what the
// window shows or is greyed; none is silent. The windows they open are
// closed as they come, every question answered No.
TEST_P(OtoPapersDesign, EveryEntryOpensShowsChangesOrIsGreyed)
{
    {
        // The petition is written before the main window is built, so that its item is there to be
        // clicked at the end.
        QFile f(folder_ + QStringLiteral("ab.rtf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(letterRtf(QStringLiteral("Sayın [MK.\"Adı\"]")));
    }
    // With a notary present, the notary form, the edit and the deletion are enabled and get tried.
    run(QStringLiteral("INSERT INTO Noter_Bilgi ( RowId, [Noterlik] ) VALUES ( 1, 'Kadıköy 3. Noterliği' )"));
    // One standing answer for all file dialogs the items open, pointing to a file that can be
    // read.
    chooseFile(folder_ + QStringLiteral("ab.rtf"));
    FrmOto_Ana main;
    main.show();
    QStringList silent, reacted;
    // Presses one item and files its name under silent or reacted. An item counts as reacted when
    // a window came, a message was shown, or the text from state() differs from the one taken
    // before.
    const auto probe = [&](QWidget *w, const QString &name, const std::function<QString()> &state,
                           const std::function<void()> &press) {
        const QString before = state();
        QStringList opened;
        qx::ScriptedMessages messages;
        // With No as the answer, questions about deleting or saving leave the data as it is for
        // the items that follow.
        messages.answer(qx::ResNo);
        QTimer driver;
        // Runs inside the event loops of the windows that open and closes them, since press() may
        // not return before that. The tested window, the main window and popup menus are left
        // open.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t != w && t != &main && t->isVisible() && t->isWindow() && !qobject_cast<QMenu *>(t)) {
                    opened << t->objectName();
                    // The kind of window decides how it is closed: module windows by their own
                    // closing method, dialogs by reject, the others by close().
                    if (auto *m = qobject_cast<ModuleWindow *>(t))
                        m->FormClosed(0);
                    else if (auto *d = qobject_cast<QDialog *>(t))
                        d->reject();
                    else
                        t->close();
                }
        });
        driver.start(20);
        press();
        // Stopped before the result is judged, so no window is recorded after that.
        driver.stop();
        (opened.isEmpty() && messages.count() == 0 && state() == before ? silent : reacted) << name;
        return opened;
    };
    // A new window for each mode, because the mode has to be set before load().
    for (int mode : {0, 1, 2}) {
        FrmOtoDilekce w;
        w.setFormTip(mode);
        if (mode == 2)
            w.setDilekceDosyasi(QStringLiteral("ab.rtf"));
        w.load();
        w.show();
        if (mode == 2) {  // a client ticked, so the print is live
            tick(w, {QStringLiteral("M1")});
            // The ticks were written straight into the grid, so the menu's state is worked out
            // again here; a greyed print item would be passed over by the loop.
            w.dilekceMenuDurumu();
        }
        // Puts what a user could see change into one text: title, name, letter, row counts and the
        // check marks. The HTML shows changes of format that the plain text would hide. Editor and
        // grids may be missing in a mode, hence the null checks.
        const auto state = [&w] {
            QStringList s{w.windowTitle(), w.durum(), w.editor() ? w.editor()->TextBox()->toHtml() : QString()};
            for (GridControl *g : {w.gridMuk(), w.gridNoter(), w.gridDefter()})
                s << (g ? QString::number(g->rowCount()) : QString());
            for (QAction *a : w.findChildren<QAction *>())
                if (a->isCheckable())
                    s << (a->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            return s.join(u'|');
        };
        // The menus are taken from the window itself, so a new item is tried without being named
        // here.
        for (QAction *a : w.findChildren<QAction *>()) {
            // Separators and items that only open a submenu have nothing to do. Enabling is asked
            // at each item's turn, since an earlier item may have changed it.
            if (a->text().isEmpty() || a->isSeparator() || a->menu() || !a->isEnabled())
                continue;
            // The design's items work on a changed letter, all of it selected.
            if (QTextEdit *t = mode == 1 ? w.editor()->TextBox() : nullptr) {
                // The letter is typed before probe() takes its first state, so the typing itself
                // does not count as a reaction. The selection gives the format items something to
                // work on.
                QTest::keyClicks(t, QStringLiteral("x"));
                t->selectAll();
            }
            probe(&w, QString::number(mode) + QStringLiteral(": ") + a->text(), state, [a] { a->trigger(); });
        }
        // A format set again is no change: such an item is tried once more
        // on a bold, centred letter.
        if (QTextEdit *t = mode == 1 ? w.editor()->TextBox() : nullptr)
            for (QAction *a : w.findChildren<QAction *>()) {
                const QString name = QStringLiteral("1: ") + a->text();
                if (!silent.contains(name))
                    continue;
                // The first verdict is removed, so that the second try alone decides where the
                // name ends up.
                silent.removeAll(name);
                reacted.removeAll(name);
                t->selectAll();
                // Setting normal weight or left alignment on a plain letter changes nothing. On a
                // bold, centred letter the same items leave a visible trace.
                QTextCharFormat bold;
                bold.setFontWeight(QFont::Bold);
                t->mergeCurrentCharFormat(bold);
                t->setAlignment(Qt::AlignHCenter);
                probe(&w, name, state, [a] { a->trigger(); });
            }
        // Marked as unchanged, so that closing does not ask about saving while no script is there
        // to answer.
        if (w.editor())
            w.editor()->setDirty(false);
        w.FormClosed(0);
    }
    // The main window's petition item opens the petition in print mode.
    const QStringList opened =
        probe(&main, QStringLiteral("KulRpr_ab.rtf"), [] { return QString(); }, [&] { main.menuClick(QStringLiteral("KulRpr_ab.rtf")); });
    // Its state() is a fixed text, so only a window or a message can count, and the window has to
    // be the petition window.
    EXPECT_TRUE(opened.contains(QStringLiteral("FrmOtoDilekce"))) << opened.join(u' ').toStdString();
    EXPECT_TRUE(silent.isEmpty()) << silent.join(QStringLiteral(", ")).toStdString();
    // A greyed item is passed over without a word, so these five are asked for by name. If they
    // were all greyed, the check for silent items would pass without having tried them.
    for (const char *item : {"0: Rapor Hazırla", "0: Güncelle", "1: Kaydet", "1: Vergi Dairesi Adı", "2: Dilekçe Hazırla"})
        EXPECT_TRUE(reacted.contains(QString::fromUtf8(item))) << item << " not tried: " << reacted.join(QStringLiteral(", ")).toStdString();
}

// Printed for real on the CUPS PDF queue with the default caption, one
// number a sheet, read back from the printed file.
TEST_P(OtoPapersDesign, PageNumbersReachThePdfQueueOneNumberASheet)
{
    // Skipped as a whole: without the queue or pdftotext this test has nothing to check.
    if (const QString missing = queueMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    MdlFastReport::FRP_SetPrintDialog([](QString *printer) {
        *printer = QStringLiteral("PDF");
        return true;
    });
    // Caption and margin are left out, so the box's own proposals are printed.
    const QList<QPair<QString, QVariant>> oneToThree{{QStringLiteral("Ilk"), 1}, {QStringLiteral("Son"), 3}};
    quxor::testing::CupsPdfQueue queue;
    {
        qx::ScriptedMessages told;
        EXPECT_EQ(answeringInput([] { OtoPencere::SayfaNumaralama(); }, oneToThree), 1);
        // A message here would be a reason not to print, so its text is shown with the failure.
        EXPECT_EQ(told.count(), 0) << told.lastText().toStdString();
    }
    // Waits for the queue's file, which is written after the call has returned.
    const QString printed = queue.waitForPages(3);
    ASSERT_FALSE(printed.isEmpty()) << "CUPS wrote no three-page PDF into " << quxor::testing::CupsPdfQueue::folder().toStdString()
                                    << "; new files: " << queue.others().join(QStringLiteral(", ")).toStdString();
    const QStringList sheets = QueuePrint::sheets(printed);
    ASSERT_EQ(sheets.size(), 3);
    // The layout option of pdftotext fills lines with blanks, so they are drawn together before
    // comparing. Number 2 stands on sheets[1] and has to read "Sayfa No : 2".
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(sheets[n - 1].simplified(), QStringLiteral("Sayfa No : ") + QString::number(n));
}

// The window suite reads and writes clients and notaries, so it takes the general engine macro.
QUXOR_ENGINE_SUITE(OtoPapersWindow);
// The design suite is tied to SQLite alone, so its tests are not repeated for other engines.
QUXOR_ENGINE_SUITE_ON(OtoPapersDesign, qx::DbEngine::Sqlite);

}  // namespace
