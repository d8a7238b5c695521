/*
 * Drives the user report window as a user would: fields are double-clicked into a report, applied,
 * saved, listed, and run again from the list through to the PDF. The fixture fills a small ledger
 * whose three voucher lines explain nearly every number expected below. Dialogs that block are
 * answered by steps queued before the click that opens them, and messages are collected by a
 * ScriptedMessages object created ahead of the window. Handlers registered with MdlQuxorGenel
 * outlive a test body, so they have to be reset.
 */
#include "PreviewTestSupport.h"
#include "ReportDataSupport.h"
#include "ReportTestSupport.h"

#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlCtlForm.h"
#include "common/services/MdlQuxorGenel_Visual.h"
#include "reports/FrmQxrKulTnmRapor.h"
#include "reports/MdlGridToFrp.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridFilter.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace {

// Characters as the keyboard sends them (Turkish letters included).
void typeChars(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        // The key code is 0 and the letter travels in the event's text, so no key code is needed
        // for letters such as "ı" or "ş". sendEvent delivers at once, so the text has been handled
        // when the function returns.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// The designer over a general-ledger year with two vouchers.
class KulTnmRaporWindow : public ReportDataTest
{
protected:
    void SetUp() override
    {
        ReportDataTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so the failure has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        // The windows wear the shipped theme's chrome, as the module start gives it.
        MdlCtlForm::bindThemeReceiver();
        // False is the result expected from a load that worked.
        EXPECT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
        run(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '100.01', 'Merkez Kasa' ), "
                           "( '600.01', 'Yurtiçi Satışlar' ), ( '320.01', 'Satıcılar' )"));
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Açıklama] ) VALUES "
                           "( 1, True, ?, 'Satış' ), ( 2, True, ?, 'Alış' )"),
            {day(2024, 3, 5), day(2024, 4, 2)});
        // Two lines of 120 belong to the March voucher and one of 45.5 to the April voucher. A
        // report over voucher lines therefore has three rows, and 45.5 is the one amount below
        // 100, which the square root test needs.
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES "
                           "( 1, 1, '100.01', 0, 120 ), ( 2, 1, '600.01', 1, 120 ), ( 3, 2, '320.01', 1, 45.5 )"));
    }
    void TearDown() override
    {
        // The handler set by a test holds references to that test's local variables, so it must
        // not stay registered after the test.
        MdlQuxorGenel::setUserReportHandler({});
        ReportDataTest::TearDown();
    }
    static FrmQxrKulTnmRapor::Hooks hooks()
    {
        FrmQxrKulTnmRapor::Hooks h;
        h.module.goToMenu = QStringLiteral("&Git");
        return h;
    }
    static QTableView *table(GridControl *g) { return g->tableView(); }
    // Double-clicks the row of the grid that shows `text`, as a user does.
    static void doubleClickRow(GridControl *g, const QString &text)
    {
        // Takes the first cell whose text matches exactly, row by row. The clicks go to the
        // viewport because visualRect gives viewport coordinates, and a single click comes before
        // the double click as it does from a real mouse.
        QTableView *t = table(g);
        for (int r = 0; r < t->model()->rowCount(); ++r)
            for (int c = 0; c < t->model()->columnCount(); ++c)
                if (t->model()->index(r, c).data().toString() == text) {
                    const QRect rect = t->visualRect(t->model()->index(r, c));
                    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rect.center());
                    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, rect.center());
                    return;
                }
        // A missing row is recorded as a failure but doesn't stop the test, so later size checks
        // may fail as a consequence.
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    static QStringList column(GridControl *g, int colIndex)
    {
        // Grid rows count from 1, hence the loop up to and including rowCount(). The result holds
        // the displayed text, such as "120,00", not the stored number.
        QStringList out;
        for (int r = 1; r <= g->rowCount(); ++r)
            out << g->displayText(r, g->columns().item(colIndex));
        return out;
    }
    // The name the save asks for, typed into the input box.
    static void answerName(DialogScript &script, const QString &name)
    {
        // The step runs later, when the dialog is open, so the name is captured by value. Each
        // call queues the answer for one dialog, and several calls answer successive dialogs in
        // order.
        script.then([name](QDialog *d) {
            auto *f = qobject_cast<FrmWQInputBox *>(d);
            ASSERT_NE(f, nullptr);
            GridCardView *card = f->GridEX1->cardView();
            // The value has to be double-clicked first: the line edit is the card's cell editor
            // and is fetched after that.
            QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(0).center());
            auto *le = qobject_cast<QLineEdit *>(card->editor());
            ASSERT_NE(le, nullptr);
            le->selectAll();
            typeChars(le, name);
            QTest::keyClick(le, Qt::Key_Return);
            QApplication::processEvents();
            // Return may already have closed the box, so OK is clicked just when it is still
            // showing.
            if (f->isVisible())
                QTest::mouseClick(f->cmdOK, Qt::LeftButton);
        });
    }
};

// What the main window's list shows.
class ListedReports : public MdlQuxorGenel::UserReportMenu
{
public:
    // Empties the whole list whatever group is named, so filling the menu twice doesn't double the
    // entries.
    void clearGroup(const QString &) override { menu.clear(); }
    void addMenuItem(const QString &caption, const QString &parent, int, const QString &key) override
    {
        // An entry is kept as "parent|caption|key", which lets a test compare the whole list in
        // one go.
        menu << parent + QLatin1Char('|') + caption + QLatin1Char('|') + key;
    }
    void addPanelItem(const QString &, const QString &, const QString &, const QString &, int, int) override {}
    QStringList menu;
};

TEST_P(KulTnmRaporWindow, DesignSaveAndRunFromTheList)
{
    qx::ScriptedMessages msgs;
    ListedReports listed;
    {
        // The designer lives in its own block and is gone before the report is run from the list.
        // What the second window shows must then come from the saved file.
        FrmQxrKulTnmRapor w(hooks(), 0);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.GridKokTablo()->rowCount(), 3);
        ASSERT_EQ(w.model().reportType(), QStringLiteral("Yevmiye Fişleri"));
        doubleClickRow(w.GridMevcutAlan(), QStringLiteral("[Hesap Kodu]"));
        doubleClickRow(w.GridMevcutAlan(), QStringLiteral("[Tutar]"));
        ASSERT_EQ(w.model().used().size(), 2);
        EXPECT_TRUE(w.CmdUygula()->isEnabled());
        // For the amounts 120, 120 and 45.5 the formula takes the roots of 20, 20 and -54.5. That
        // gives 4,47 twice and one cell that fails.
        ASSERT_TRUE(w.SanalAlan_Ekle(QStringLiteral("Kök"), QStringLiteral("KAREKÖK({Yevmiye Detay.Tutar} - 100)")));
        QTest::mouseClick(w.CmdUygula(), Qt::LeftButton);
        EXPECT_FALSE(w.CmdUygula()->isEnabled());
        ASSERT_EQ(w.GridEX1()->rowCount(), 3);
        EXPECT_EQ(w.failedCells(), 1) << "45.5 - 100 has no root";
        ASSERT_EQ(msgs.count(), 1) << "one message for the run, never one a row";
        EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("#HATA")));
        QStringList roots = column(w.GridEX1(), 3);
        // Sorted so that the check doesn't depend on row order; "#" comes before the digits.
        roots.sort();
        EXPECT_EQ(roots, QStringList({QStringLiteral("#HATA"), QStringLiteral("4,47"), QStringLiteral("4,47")}));

        // Page texts through the dialog, with a placeholder.
        DialogScript script;
        // Queued before menuClick, because the dialog blocks inside that call and the step has to
        // be waiting for it.
        script.then([](QDialog *d) {
            auto *box = d->findChild<QPlainTextEdit *>(QStringLiteral("TxtSolBas"));
            ASSERT_NE(box, nullptr);
            box->setFocus();
            typeChars(box, QStringLiteral("Yıl #Aktif Yıl#"));
            QDir().mkpath(previewtest::screenshotDir());
            d->grab().save(previewtest::screenshotDir() + QStringLiteral("/kullanici_raporu_sayfa_metinleri.png"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("CmdTamam")), Qt::LeftButton);
        });
        w.menuClick(QStringLiteral("Ön_İzleme_Ayar"));
        // The variable typed between "#" signs is stored between "¥" signs. The print side gets
        // the value instead, and the position differs too: stored header 2 is the left one, which
        // is index 0 of headerTexts.
        EXPECT_EQ(w.PrevHeader(2), QStringLiteral("Yıl ¥Aktif Yıl¥"));
        EXPECT_EQ(w.GridEX1()->printerProperties().headerTexts[0], QStringLiteral("Yıl 2024"));
        w.grab().save(previewtest::screenshotDir() + QStringLiteral("/kullanici_raporu_tasarim.png"));

        // A name with a path is refused before anything is written, then asked again.
        msgs.clear();
        // Two answers for one save: the first name is refused with a message, the box comes up
        // again and takes the second. A single message in total shows that the second name passed.
        answerName(script, QStringLiteral("../kasa"));
        answerName(script, QStringLiteral("Kasa Satırları"));
        ASSERT_TRUE(w.prRaporKaydet(false));
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.lastText(), MdlQuxorGenel::APP_message(QStringLiteral("kulRpr_adHatali")));
        EXPECT_EQ(w.currentReportName(), QStringLiteral("Kasa Satırları"));
        EXPECT_FALSE(QFile::exists(MdlQuxorGenel::reportFolder(true) + QStringLiteral("../kasa.rpr")));
        EXPECT_EQ(w.chrome()->form()->SBarCaption(), QStringLiteral("[Kasa Satırları]"));
        w.FormClosed(0);
    }
    MdlQuxorGenel::gKulTnmRapor_Doldur(&listed);
    // Comparing the whole list also proves that the refused name produced no entry.
    EXPECT_EQ(listed.menu, QStringList{QStringLiteral("group_kullanici_old|Kasa Satırları|KulRpr_Kasa Satırları")});

    // Run from the list: view mode loads the file, previews, prints to PDF.
    QString pdf = path(QStringLiteral("kasa.pdf"));
    // Starts at -1 so that a handler that was never called can't be mistaken for an empty report.
    int rows = -1;
    // Opens the window for the request made by gKulTnmRapor_Goster. It must run before that call
    // returns, since rows and the PDF are checked straight afterwards.
    MdlQuxorGenel::setUserReportHandler([&](const MdlQuxorGenel::UserReportRequest &r) {
        FrmQxrKulTnmRapor v(hooks(), r.mode);
        // Name and folder are set before show(), as the grid is expected to be filled once the
        // window is up.
        v.setYuklenecekRaporAdi(r.name);
        v.setRaporDizin(r.folder);
        v.show();
        QApplication::processEvents();
        rows = v.GridEX1()->rowCount();
        EXPECT_FALSE(v.CmdUygula()->isVisible());
        EXPECT_EQ(v.PrevHeader(2), QStringLiteral("Yıl ¥Aktif Yıl¥"));
        FrmWQOnIzle preview;
        MdlGridToFrp::puSetPreviewForm(&preview);
        // The preview is expected to hold menuClick until it is closed, so the step that takes the
        // picture and presses Escape is scheduled beforehand. With preview as the timer's context,
        // the step can't run on a destroyed window.
        QTimer::singleShot(0, &preview, [&] {
            preview.resize(900, 700);
            QApplication::processEvents();
            preview.grab().save(previewtest::screenshotDir() + QStringLiteral("/kullanici_raporu_onizleme.png"));
            QTest::keyClick(&preview, Qt::Key_Escape);
        });
        v.menuClick(QStringLiteral("Ön İzleme"));
        // The preview is a local object, so the pointer to it is withdrawn before it goes out of
        // scope.
        MdlGridToFrp::puSetPreviewForm(nullptr);
        EXPECT_EQ(v.printToPdf(pdf), 0);
        v.FormClosed(0);
    });
    // Clears the refusal message from the save, so that the count below belongs to this run alone.
    msgs.clear();
    MdlQuxorGenel::gKulTnmRapor_Goster(QStringLiteral("Kasa Satırları"), true);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(msgs.count(), 1) << "the failing cell is told once again on this run";
    // The codes show that rows from both vouchers were printed, and "Yıl 2024" that the variable
    // was saved with the report and replaced on output. If pdftotext fails the text is empty and
    // these checks fail.
    const QString text = reporttest::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("600.01"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Yıl 2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("320.01")));
}

// A date field shows as a date, whatever number it is kept as; an amount as an amount.
TEST_P(KulTnmRaporWindow, ADateFieldShowsAsADate)
{
    qx::ScriptedMessages msgs;
    FrmQxrKulTnmRapor w(hooks(), 0);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.model().reportType(), QStringLiteral("Yevmiye Fişleri"));
    // The order of the double clicks sets the column order: date 1, account code 2, amount 3. The
    // column numbers used below rely on it.
    doubleClickRow(w.GridMevcutAlan(), QStringLiteral("[Tarih]"));
    doubleClickRow(w.GridMevcutAlan(), QStringLiteral("[Hesap Kodu]"));
    doubleClickRow(w.GridMevcutAlan(), QStringLiteral("[Tutar]"));
    ASSERT_EQ(w.model().used().size(), 3);
    QTest::mouseClick(w.CmdUygula(), Qt::LeftButton);
    ASSERT_EQ(w.GridEX1()->rowCount(), 3);
    QStringList dates = column(w.GridEX1(), 1), amounts = column(w.GridEX1(), 3);
    // This sorts text, not dates or numbers. "02.04.2024" therefore comes before "05.03.2024", and
    // "120,00" before "45,50".
    dates.sort();
    amounts.sort();
    EXPECT_EQ(dates, QStringList({QStringLiteral("02.04.2024"), QStringLiteral("05.03.2024"), QStringLiteral("05.03.2024")}));
    EXPECT_EQ(amounts, QStringList({QStringLiteral("120,00"), QStringLiteral("120,00"), QStringLiteral("45,50")}));
    EXPECT_EQ(w.GridEX1()->columns().item(1)->aggregateFunction(), 0) << "dates are not summed";
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
    QDir().mkpath(previewtest::screenshotDir());
    w.grab().save(previewtest::screenshotDir() + QStringLiteral("/kullanici_raporu_tarih_sutunu.png"));
    w.FormClosed(0);
}

TEST_P(KulTnmRaporWindow, TakingBackWithNoFieldInTheReportSaysSo)
{
    qx::ScriptedMessages msgs;
    FrmQxrKulTnmRapor w(hooks(), 0);
    w.show();
    QApplication::processEvents();
    // The empty field list is the precondition: the click on the take-back button has nothing to
    // act on and must answer with the message.
    ASSERT_TRUE(w.model().used().isEmpty());
    auto *back = w.findChild<QPushButton *>(QStringLiteral("CmdGeriAl"));
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Geri alınacak alan seçilmedi."));
    w.FormClosed(0);
}

TEST_P(KulTnmRaporWindow, LoadingRebuildsFieldsAndDeleteClearsTheName)
{
    qx::ScriptedMessages msgs;
    // The report file is built with the model alone, without a window, so that a column the model
    // didn't offer can be put into it.
    UserReportModel m;
    ASSERT_TRUE(m.AgacDoldur(QStringLiteral("Hesap Planı")));
    m.MoveSelectedItems(0, {m.availableIndex(QStringLiteral("MUH_HesapPlani.[Hesap Adı]"))});
    UserReportFile f = m.fileContent();
    // This column goes straight into the file content. Loading is expected to drop it with one
    // message naming it, and not to bring its table into the work database.
    f.columns.append(UserReportColumn{QStringLiteral("MUH_Firma.[Şifre]"), false, {}, {}, true, 0});
    f.groups = {{QStringLiteral("MUH_HesapPlani.[Hesap Adı]"), 1}};
    QDir().mkpath(MdlQuxorGenel::reportFolder(true));
    ASSERT_TRUE(UserReportModel::writeFile(MdlQuxorGenel::reportFolder(true) + QStringLiteral("Hesaplar.rpr"), f));

    FrmQxrKulTnmRapor w(hooks(), 0);
    w.setYuklenecekRaporAdi(QStringLiteral("Hesaplar"));
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.model().reportType(), QStringLiteral("Hesap Planı"));
    // Two columns are in the file and one survives. The three rows are the three accounts of the
    // fixture.
    EXPECT_EQ(w.GridKullanAlan()->rowCount(), 1);
    EXPECT_EQ(w.GridEX1()->rowCount(), 3);
    EXPECT_EQ(w.GridEX1()->groups().size(), 1) << "the file's groups come back";
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("MUH_Firma.[Şifre]")));
    EXPECT_FALSE(w.model().workDb()->tableExists(QStringLiteral("MUH_Firma")));
    EXPECT_FALSE(w.CmdUygula()->isEnabled());

    // The grid's filter on a report column: the typed value is bound, and a
    // quote in it is a character of the value, nothing of the query.
    auto filterBy = [&](const QString &condition) {
        // The field, table and type of the filter row are read from the grid's own SQL and
        // columns, so the filter names the column the way the running query does.
        const GridFilter::AliasMap map = GridFilter::AliasMap::fromSql(w.GridEX1()->tag());
        GridFilter::Row r;
        r.used = true;
        r.colIndex = 1;
        r.field = GridFilter::columnFieldName(*w.cGridEX1(), 1);
        r.table = GridFilter::columnQualifier(*w.cGridEX1(), map, 1);
        r.dataType = GridFilter::columnDataType(*w.cGridEX1(), 1);
        r.condition = condition;
        return w.cGridEX1()->filterApply({r});
    };
    // The star is a wildcard, and "Merkez Kasa" is the one account name of the three that begins
    // this way.
    ASSERT_TRUE(filterBy(QStringLiteral("Merkez*")));
    EXPECT_EQ(column(w.GridEX1(), 1), QStringList{QStringLiteral("Merkez Kasa")});
    // No account has this text as its name, so 0 rows are right. A result of 3 would mean that the
    // quote had ended the value and the OR had become part of the condition.
    ASSERT_TRUE(filterBy(QStringLiteral("x' OR '1'='1")));
    EXPECT_EQ(w.GridEX1()->rowCount(), 0);
    ASSERT_TRUE(w.cGridEX1()->filterCancel());
    EXPECT_EQ(w.GridEX1()->rowCount(), 3);

    // Deleting the open report: chosen, confirmed, gone, the name cleared.
    MdlQuxorGenel::setTemplateChoiceHandler([](const QString &, const QString &, const QString &) {
        return QStringLiteral("Hesaplar");
    });
    msgs.clear();
    // The answer is queued before the menu click, because the confirmation is asked inside that
    // call.
    msgs.answer(qx::ResYes);
    w.menuClick(QStringLiteral("Sil"));
    // The handler is global, so it is taken off as soon as the deletion is done.
    MdlQuxorGenel::setTemplateChoiceHandler({});
    EXPECT_FALSE(QFile::exists(MdlQuxorGenel::reportFolder(true) + QStringLiteral("Hesaplar.rpr")));
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Rapor Dosyası Silindi."));
    // The caption falls back to that of a new report, so the window no longer carries the deleted
    // report's name.
    EXPECT_EQ(w.chrome()->form()->SBarCaption(), QStringLiteral("[Yeni Rapor]"));
    w.FormClosed(0);
}

QUXOR_ENGINE_SUITE(KulTnmRaporWindow);

}  // namespace
