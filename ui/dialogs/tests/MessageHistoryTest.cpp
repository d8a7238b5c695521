// The message history: distinct messages by the Turkish case rule, and its
// page, list, box and log forms.

#include "ui/dialogs/tests/DialogsTestSupport.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "ui/dialogs/ClsMssgHstry.h"
#include "ui/dialogs/FrmMssgHstry.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(MessageHistory, SameMessageInOtherCaseIsKeptOnce)
{
    ClsMssgHstry h;
    // A message is stored trimmed, in lower case and with its first letter raised, so this one
    // becomes Işık yandı and the next two are found to be the same.
    h.mssgAdd(QStringLiteral("  ışık YANDI  "));
    h.mssgAdd(QStringLiteral("IŞIK yandı"));
    h.mssgAdd(QStringLiteral("ıŞIK YANDI"));
    h.mssgAdd(QStringLiteral("izin tarihi eksik"));
    h.mssgAdd(QStringLiteral("İZİN TARİHİ EKSİK"));
    ASSERT_EQ(h.mssgCount(), 2);
    EXPECT_EQ(h.messages(), (QStringList{"Işık yandı", "İzin tarihi eksik"}));
    EXPECT_TRUE(h.mssgExists(QStringLiteral("Işık yandı")));
    EXPECT_FALSE(h.mssgExists(QStringLiteral("ışık yandı")));  // asked as given, not normalised
    h.setMssgTitle(QStringLiteral("Aktarım"));
    // The argument true puts the title on a line of its own in front. Lines are joined with CRLF,
    // with none after the last.
    EXPECT_EQ(h.mssgText(true), QStringLiteral("Aktarım\r\nIşık yandı\r\nİzin tarihi eksik"));
    EXPECT_EQ(h.mssgText(false), QStringLiteral("Işık yandı\r\nİzin tarihi eksik"));
    h.mssgClear();
    EXPECT_EQ(h.mssgCount(), 0);
}

// Renders the markup and reads it back as plain text, so a test compares what a reader would see
// and not the escaped source.
QString plainOf(const QString &markup)
{
    QTextDocument d;
    d.setHtml(MarkupRenderer::toRichText(markup));
    return d.toPlainText();
}

TEST(MessageHistory, MarkupPageShowsTextsAsTyped)
{
    ClsMssgHstry h;
    h.mssgAdd(QStringLiteral("ayşe & oğlu <ltd> aktarılmadı"));
    // This text looks like a placeholder of the page. It must come out as text, without rows being
    // put in its place.
    h.mssgAdd(QStringLiteral("{·rowMarkup·} yer tutucu"));
    // Empty refers to the title: both messages are already in, but with no title the page has no
    // bold blue heading.
    const QString empty = h.markupPage();
    EXPECT_TRUE(empty.contains(QStringLiteral("<StackPanel TextBlock.FontFamily='Lucida Console' TextBlock.FontSize='14'>"
                                              "<Border Height='1' Background='Gray' />")));
    EXPECT_FALSE(empty.contains(QStringLiteral("FontWeight='Bold' Foreground='Blue'")));
    EXPECT_TRUE(MarkupRenderer::isWellFormed(empty));
    h.setMssgTitle(QStringLiteral("Firma: A&B <C>"));
    const QString page = h.markupPage();
    EXPECT_TRUE(MarkupRenderer::isWellFormed(page));
    const QString shown = plainOf(page);
    EXPECT_TRUE(shown.contains(QStringLiteral("Firma: A&B <C>")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Ayşe & oğlu <ltd> aktarılmadı")));
    // The M is lowered like the rest of the message, and the leading brace has no upper case to
    // take.
    EXPECT_TRUE(shown.contains(QStringLiteral("{·rowmarkup·} yer tutucu")));
    MdlWQForm::ScriptedMsgBox box;
    // The empty first argument keeps the title set earlier, since the content equals the page
    // built above. The second argument is the window title.
    h.mssgShowMarkup(QString(), QStringLiteral("Toplu Aktarım"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls()[0].winTitle, QStringLiteral("Toplu Aktarım"));
    EXPECT_EQ(box.calls()[0].type, 0);
    EXPECT_EQ(box.calls()[0].icons, 0);
    EXPECT_EQ(box.calls()[0].content, page);
}

TEST(MessageHistory, ListWindowShowsOneRowPerMessage)
{
    ClsMssgHstry h;
    DialogScript script;
    // No step is queued for this call, as with no messages the window must not open.
    h.mssgShowList(QStringLiteral("Boş"));
    EXPECT_EQ(script.count(), 0);  // nothing collected: nothing opens
    h.mssgAdd(QStringLiteral("birinci; ikinci yarısı"));
    h.mssgAdd(QStringLiteral("üçüncü"));
    h.setMssgCaption(QStringLiteral("Kontrol"));
    // Both recorders have to exist before the window is shown: one collects the copied text, the
    // other the notice that follows the copy.
    qx::ScriptedDialogs desk;
    MdlWQForm::ScriptedMsgBox notice;
    script.then([](QDialog *d) {
        auto *f = qobject_cast<FrmMssgHstry *>(d);
        // The caption set on the history becomes the window title, while the argument of
        // mssgShowList becomes the header label.
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Kontrol"));
        EXPECT_EQ(f->lblHeader->text(), QStringLiteral("Uyarılar"));
        EXPECT_EQ(f->gridEX->rowCount(), 2);
        // Rows and columns count from 1. The semicolon inside the message does not split it into
        // two cells.
        EXPECT_EQ(f->gridEX->valueRC(1, 1).toString(), QStringLiteral("Birinci; ikinci yarısı"));
        EXPECT_FALSE(f->GridEX1->tableView()->horizontalHeader()->isVisible());
        QTest::mouseClick(f->cmdKopyala, Qt::LeftButton);
        QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    });
    h.mssgShowList(QStringLiteral("Uyarılar"));
    EXPECT_EQ(script.count(), 1);
    ASSERT_EQ(desk.clipboard.size(), 1);
    // The first message contains the separator and is therefore quoted; the second is not. Rows
    // are joined with CRLF, with none at the end.
    EXPECT_EQ(desk.clipboard[0], QStringLiteral("\"Birinci; ikinci yarısı\"\r\nÜçüncü"));
    ASSERT_EQ(notice.count(), 1);
    EXPECT_EQ(notice.calls()[0].content, QStringLiteral("Liste, belleğe kopyalandı."));
    EXPECT_EQ(notice.calls()[0].seconds, 1);
    EXPECT_TRUE(notice.calls()[0].autoClose);
}

TEST(MessageHistory, CsvTableWithLayoutHints)
{
    qx::formats::CsvTable t;
    t.setDelimiter(QLatin1Char(';'));
    t.setHasColumnNames(true);
    // Line one holds the names, line two the layout hints, and two data rows follow. The hints are
    // split at the semicolon too, so the second column gets both align:[R] and width:[12].
    t.loadText(QStringLiteral("Hesap;Tutar\r\nwidth:[20];align:[R] width:[12]\r\n100;1.250,00\r\n120.01;75,50"));
    ClsMssgHstry h;
    DialogScript script;
    script.then([](QDialog *d) {
        auto *f = qobject_cast<FrmMssgHstry *>(d);
        EXPECT_EQ(f->gridEX->rowCount(), 2);  // the hint row is not shown
        EXPECT_EQ(f->gridEX->valueRC(1, 1).toString(), QStringLiteral("100"));
        EXPECT_EQ(f->GridEX1->columns().item(2)->textAlignment(), GridCodes::AlignRight);
        // A hinted width is multiplied by 100: 12 gives 1200 here and 20 gives 2000 for the first
        // column.
        EXPECT_EQ(f->GridEX1->columns().item(2)->width(), 1200);
        EXPECT_EQ(f->GridEX1->columns().item(1)->width(), 2000);
        EXPECT_TRUE(f->GridEX1->tableView()->horizontalHeader()->isVisible());
        // The copy carries the column names and the data but leaves out the hint row. 1.250,00
        // stays unquoted because it has no semicolon.
        EXPECT_EQ(f->copyText(), QStringLiteral("Hesap;Tutar\r\n100;1.250,00\r\n120.01;75,50"));
    });
    h.mssgShowCsv(QStringLiteral("Mizan farkları"), t);
    EXPECT_EQ(script.count(), 1);
}

TEST(MessageHistory, BoxAndLogForms)
{
    ClsMssgHstry h;
    h.mssgAdd(QStringLiteral("dosya okunamadı"));
    h.mssgAdd(QStringLiteral("fiş kaydedilmedi"));
    qx::ScriptedMessages shown;
    h.mssgShowMsgBox(QStringLiteral("Hatalar"));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.shown()[0].title, QStringLiteral("Hatalar"));
    EXPECT_EQ(shown.shown()[0].icon, qx::IconCritical);
    EXPECT_EQ(shown.lastText(), QStringLiteral("Dosya okunamadı\r\nFiş kaydedilmedi"));
    qx::ScriptedDialogs desk;
    // No title is passed here, yet the log begins with Hatalar: the title given to mssgShowMsgBox
    // above is kept in the history.
    const QString log = h.mssgShowLog();
    EXPECT_TRUE(log.endsWith(QLatin1String(".log")));
    EXPECT_EQ(desk.opened, QStringList{log});
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Compared as raw bytes, so this also shows that no byte order mark stands before the title.
    EXPECT_TRUE(bytes.startsWith("Hatalar\r\n"));
    // Closed before the removal, because Windows does not delete a file that is still open this
    // way.
    f.close();
    QFile::remove(log);
}

}  // namespace

namespace {

TEST(MessageHistory, Screenshot)
{
    ClsMssgHstry h;
    h.mssgAdd(QStringLiteral("120.01 hesabı planda yok"));
    // Holds an ampersand and angle brackets, so the picture shows how the list draws them.
    h.mssgAdd(QStringLiteral("ayşe & oğlu <ltd>: vergi numarası eksik"));
    h.mssgAdd(QStringLiteral("15.03.2024 tarihli fiş dönem dışında"));
    h.setMssgCaption(QStringLiteral("Aktarım"));
    DialogScript script;
    script.then([](QDialog *d) {
        // Lets pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        const QString dir = QStringLiteral(QUXOR_BUILD_DIR "/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(d->grab().save(dir + QStringLiteral("/message_list.png")));
    });
    h.mssgShowList(QStringLiteral("Aktarımda karşılaşılan durumlar"));
}

}  // namespace
