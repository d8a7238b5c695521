/*
 * Checks the message box from its markup up to the modal dialog and the calls that open it. Text
 * becomes markup in MdlWQForm, MarkupRenderer turns that into rich text, and FrmWQTools shows it
 * with a button set. The dialog tests set the Tools_ values first, then prepare the box, then feed
 * it button ids or elapsed milliseconds by hand, so a result can be checked without a modal loop.
 * While a ScriptedMsgBox is alive, MsgBoxEX takes its answers from it and the calls are recorded.
 */
#include "common/helpers/MessageSeam.h"
#include "ui/forms/FrmWQTools.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlWQForm.h"

#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Compares what a reader sees instead of the HTML itself: QTextDocument parses the rich text and
// gives back its characters, with a line feed between blocks.
QString shownText(const QString &markup)
{
    QTextDocument doc;
    doc.setHtml(MarkupRenderer::toRichText(markup));
    return doc.toPlainText();
}

// The whole string is compared, so the order of attributes and the space before the closing
// bracket count. The two empty arguments leave no attribute behind.
TEST(MsgBoxMarkup, BlockTextKeepsAttributeOrder)
{
    EXPECT_EQ(MdlWQForm::MsgBox_MrkpBlkText(QStringLiteral("Liste, belleğe kopyalandı."),
                                             QStringLiteral("Consolas"), QStringLiteral("15"), QString(),
                                             QString(), QStringLiteral("DarkBlue")),
              QStringLiteral("<TextBlock TextWrapping='Wrap' FontFamily='Consolas' FontSize='15' "
                             "Foreground='DarkBlue' Text='Liste, belleğe kopyalandı.' ></TextBlock>"));
}

TEST(MsgBoxMarkup, PlainTextBecomesOneBlockPerLine)
{
    struct Case { const char *text; QStringList lines; };
    const Case cases[] = {
        {"Bir</NL>İki", {"Bir", "İki"}},
        {"Bir\r\nİki", {"Bir", "İki"}},
        {"Bir\nİki", {"Bir", "İki"}},
        {"Tek", {"Tek"}},
    };
    for (const Case &c : cases) {
        const QString m = MdlWQForm::plainTextToMarkup(QString::fromUtf8(c.text), QStringLiteral("Consolas"),
                                                       QStringLiteral("15"), QString(), QString(),
                                                       QStringLiteral("DarkBlue"));
        EXPECT_TRUE(m.startsWith(QStringLiteral("<StackPanel><TextBlock "))) << c.text;
        EXPECT_TRUE(m.endsWith(QStringLiteral("</TextBlock>\r\n</StackPanel>"))) << c.text;
        EXPECT_EQ(m.count(QStringLiteral("<TextBlock ")), c.lines.size()) << c.text;
        EXPECT_EQ(shownText(m), c.lines.join(QLatin1Char('\n'))) << c.text;
    }
}

TEST(MsgBoxMarkup, PlainTextShowsAsTyped)
{
    // Firm names with "&", "<" and quotes must neither break the markup nor change.
    const QString firm = QStringLiteral("Ayşe & Oğlu 'Ltd' \"Şti\" <Merkez>");
    // The apostrophe matters most here, since attribute values are set in single quotes and a bare
    // one would end the Text value early.
    const QString m = MdlWQForm::plainTextToMarkup(firm, QStringLiteral("Consolas"), QStringLiteral("15"),
                                                   QString(), QString(), QStringLiteral("DarkBlue"));
    EXPECT_TRUE(MarkupRenderer::isWellFormed(m));
    EXPECT_EQ(shownText(m), firm);
}

// The test is for element names anywhere in the text, not for angle brackets: a stray TextBlock in
// plain words counts as markup, while an HTML bold element does not.
TEST(MsgBoxMarkup, MarkupIsRecognisedByItsWords)
{
    EXPECT_TRUE(MdlWQForm::isMarkupText(QStringLiteral("<StackPanel/>")));
    EXPECT_TRUE(MdlWQForm::isMarkupText(QStringLiteral("x TextBlock y")));
    EXPECT_FALSE(MdlWQForm::isMarkupText(QStringLiteral("<b>kalın</b>")));
}

TEST(MarkupRender, ElementsBecomeRichText)
{
    const QString m = QStringLiteral(
        "<Border Background='#FFF8DC' BorderBrush='Gray' BorderThickness='1' Padding='4'><StackPanel>"
        "<TextBlock FontWeight='Bold' Foreground='Red' Text='Başlık'/>"
        "<TextBlock Text='Tutar: '><Run Foreground='DarkBlue' FontSize='15' Text='1.250,00'/> TL</TextBlock>"
        "<StackPanel Orientation='Horizontal'><TextBlock Text='A'/><TextBlock Text='B'/></StackPanel>"
        "</StackPanel></Border>");
    const QString html = MarkupRenderer::toRichText(m);
    EXPECT_TRUE(html.contains(QStringLiteral("color:#ff0000")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:700")));
    EXPECT_TRUE(html.contains(QStringLiteral("bgcolor=\"#fff8dc\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("color:#00008b")));
    const QString shown = shownText(m);
    EXPECT_LT(shown.indexOf(QStringLiteral("Başlık")), shown.indexOf(QStringLiteral("Tutar: 1.250,00 TL")));
    // indexOf gives -1 for a missing word, which would pass the order check above, so the heading
    // must also be shown to be present.
    EXPECT_GE(shown.indexOf(QStringLiteral("Başlık")), 0);
}

TEST(MarkupRender, CountdownMarksShowAsSymbolFontHearts)
{
    EXPECT_EQ(shownText(MsgBoxCountdown::footerFor(QString(2, QChar(0x00A9)))),
              QStringLiteral("Lütfen bekleyin (♥♥)"));
}

TEST(MarkupRender, BrokenMarkupShowsAsPlainText)
{
    const QString broken = QStringLiteral("<TextBlock Text='a' <b>");
    EXPECT_FALSE(MarkupRenderer::isWellFormed(broken));
    // Markup that can't be parsed is shown letter for letter, so its angle brackets have to reach
    // the document escaped; otherwise QTextDocument would take them as HTML.
    EXPECT_EQ(shownText(broken), broken);
}

// --- the dialog --------------------------------------------------------------

struct SetCase {
    int type;
    QList<int> ids;
    // A result code, not a button id: 7 asks for button 107. With 0, sets 1 and 3 fall to 102.
    int defButton;
    // 0 when the set has no buttons, as for type 9.
    int expectedDefaultId;
};

TEST(MsgBoxDialog, ButtonSetsAndDefaults)
{
    const SetCase cases[] = {
        {0, {101}, 7, 101},          // no 107 in an OK box: the first button stays default
        {1, {101, 102}, 0, 102},
        {3, {106, 107, 102}, 6, 106},
        {3, {106, 107, 102}, 0, 102},
        {4, {106, 107}, 7, 107},
        {4, {106, 107}, 6, 106},
        {9, {}, 1, 0},
    };
    for (const SetCase &c : cases) {
        FrmWQTools frm;
        frm.setTools_msgBoxType(c.type);
        frm.setTools_msgBoxDefButton(c.defButton);
        frm.prepareMessageBox();
        EXPECT_EQ(frm.buttonIds(), c.ids) << c.type;
        EXPECT_EQ(frm.defaultButtonId(), c.expectedDefaultId) << c.type << " " << c.defButton;
    }
    FrmWQTools yn;
    yn.setTools_msgBoxType(4);
    yn.prepareMessageBox();
    EXPECT_EQ(yn.button(106)->text(), QStringLiteral("&Evet"));
    EXPECT_EQ(yn.button(107)->text(), QStringLiteral("&Hayır"));
}

TEST(MsgBoxDialog, ResultsOfButtonsAndOwnClose)
{
    // (type, reported id, result): buttons give id - 100; the dialog's own
    // close gives 1 / 2 / 2 / 7 by set.
    const int cases[][3] = {{0, 101, 1}, {1, 102, 2}, {3, 106, 6}, {3, 107, 7}, {4, 107, 7},
                            {0, 2, 1},   {1, 2, 2},   {3, 2, 2},   {4, 2, 7},   {9, 2, 0}};
    for (const auto &c : cases) {
        FrmWQTools frm;
        frm.setTools_msgBoxType(c[0]);
        frm.prepareMessageBox();
        // The dialog is never shown: prepareMessageBox is enough for a reported id to be turned
        // into a result. Id 2 isn't a button, so it is mapped by set, as with set 4, where closing
        // counts as 7.
        frm.reportButton(c[1]);
        EXPECT_EQ(frm.Tools_msgBoxResult(), c[2]) << c[0] << " " << c[1];
    }
}

TEST(MsgBoxDialog, ClickAndEscapeThroughTheModalLoop)
{
    {
        FrmWQTools frm;
        frm.setTools_msgBoxType(3);
        // The timer is queued before the call that blocks and fires once its loop runs.
        // button(107) is looked up inside the lambda because the buttons aren't prepared yet at
        // this point.
        QTimer::singleShot(0, &frm, [&] { QTest::mouseClick(frm.button(107), Qt::LeftButton); });
        frm.Tools_MsgBoxShow();
        EXPECT_EQ(frm.Tools_msgBoxResult(), 7);
    }
    {
        FrmWQTools frm;
        frm.setTools_msgBoxType(4);
        QTimer::singleShot(0, &frm, [&] { QTest::keyClick(&frm, Qt::Key_Escape); });
        frm.Tools_MsgBoxShow();
        EXPECT_EQ(frm.Tools_msgBoxResult(), 7);
    }
}

TEST(MsgBoxDialog, EmptyTitlesShowTheDefaults)
{
    FrmWQTools frm;
    frm.setTools_msgBoxWinTitle(QString());
    frm.setTools_msgBoxTitleText(QString());
    frm.prepareMessageBox();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Quxor"));
    EXPECT_TRUE(frm.titleMarkup().contains(QStringLiteral("Text='UYARI'")));
    EXPECT_TRUE(frm.titleMarkup().contains(QStringLiteral("FontWeight='Bold'")));
    EXPECT_TRUE(frm.titleMarkup().contains(QStringLiteral("Foreground='Red'")));
}

TEST(MsgBoxCountdownRule, StepsOnlyAfterMoreThan700ms)
{
    MsgBoxCountdown c;
    c.start(3);
    EXPECT_TRUE(c.running());
    // The limit is exclusive: 700 is ignored, 701 steps. Each value counts afresh: 800 right after
    // 701 is a full step, not 99 ms more. From 3 the marks go to 2, then 1, and the third step
    // finishes.
    EXPECT_EQ(c.report(700), MsgBoxCountdown::Ignored);
    EXPECT_EQ(c.report(701), MsgBoxCountdown::Stepped);
    EXPECT_EQ(c.marks(), QString(2, QChar(0x00A9)));
    EXPECT_TRUE(c.footerMarkup().contains(QStringLiteral("Text='") + c.marks() + QLatin1Char('\'')));
    EXPECT_EQ(c.report(800), MsgBoxCountdown::Stepped);
    EXPECT_EQ(c.report(800), MsgBoxCountdown::Finished);
    EXPECT_FALSE(c.running());
    EXPECT_EQ(c.footerMarkup(), QStringLiteral(" "));
    EXPECT_EQ(c.report(5000), MsgBoxCountdown::Ignored);
    for (int s : {0, -1, 11}) {
        MsgBoxCountdown none;
        none.start(s);
        EXPECT_FALSE(none.running()) << s;
    }
}

TEST(MsgBoxDialog, CountdownHoldsButtonsThenAutoCloses)
{
    FrmWQTools frm;
    frm.setTools_msgBoxType(0);
    frm.setTools_msgBoxFooterText(QStringLiteral("alt bilgi"));
    frm.setTools_msgBoxSecond(3);
    frm.setTools_msgBoxAutoClose(true);
    frm.prepareMessageBox();
    frm.show();
    EXPECT_FALSE(frm.button(101)->isEnabled());
    EXPECT_TRUE(frm.shownFooterMarkup().contains(QStringLiteral("Lütfen bekleyin (")));
    frm.reject();  // Escape is refused during the countdown
    EXPECT_TRUE(frm.isVisible());
    // Three seconds need three reports over 700 ms. After two the box is still open; the third
    // finishes the count and, as auto-close is on, gives 1 as if 101 had been pressed.
    frm.countdownReport(900);
    frm.countdownReport(900);
    EXPECT_TRUE(frm.isVisible());
    frm.countdownReport(900);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(frm.Tools_msgBoxResult(), 1);
}

// Auto-close is asked for, yet a box with a real choice must not answer itself: in set 4 the end
// of the countdown only enables the buttons and clears the footer to a single space.
TEST(MsgBoxDialog, CountdownInYesNoOnlyEnablesButtons)
{
    FrmWQTools frm;
    frm.setTools_msgBoxType(4);
    frm.setTools_msgBoxSecond(2);
    frm.setTools_msgBoxAutoClose(true);
    frm.prepareMessageBox();
    frm.show();
    frm.countdownReport(701);
    EXPECT_FALSE(frm.button(106)->isEnabled());
    frm.countdownReport(701);
    EXPECT_TRUE(frm.button(106)->isEnabled());
    EXPECT_TRUE(frm.button(107)->isEnabled());
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(frm.shownFooterMarkup(), QStringLiteral(" "));
    frm.reject();
    EXPECT_EQ(frm.Tools_msgBoxResult(), 7);
}

TEST(MsgBoxDialog, NoCountdownLeavesFooterAndButtons)
{
    for (int s : {0, -3, 11}) {
        FrmWQTools frm;
        frm.setTools_msgBoxType(0);
        frm.setTools_msgBoxFooterText(QStringLiteral("alt"));
        frm.setTools_msgBoxSecond(s);
        frm.prepareMessageBox();
        EXPECT_TRUE(frm.button(101)->isEnabled()) << s;
        // With no countdown the caller's footer text stays, where a running one would show the
        // waiting text in its place.
        EXPECT_EQ(frm.shownFooterMarkup(), QStringLiteral("alt")) << s;
    }
}

TEST(MsgBoxDialog, RealTimerClosesAnOkBoxByItself)
{
    // One step needs more than 700 ms of the dialog's own clock.
    const int r = MdlWQForm::MsgBoxEX(QStringLiteral("Kaydedildi."), QString(), QString(), QString(), 0, 64,
                                      7, std::nullopt, 1, true);
    EXPECT_EQ(r, 1);
}

TEST(MsgBoxEX, ScriptedCallsRecordWhatWasAsked)
{
    MdlWQForm::ScriptedMsgBox script;
    script.answer(6);
    EXPECT_EQ(MdlWQForm::MsgBoxEX(QStringLiteral("Silinsin mi?"), QString(), QString(), QString(), 4, 32), 6);
    // The one scripted answer is used up, so from here the script falls back by type: 7 for type 4
    // and 1 for type 0, the same results as the dialog's own close. Unanswered calls are recorded
    // too, hence the count of 3.
    EXPECT_EQ(MdlWQForm::MsgBoxEX(QStringLiteral("Devam?"), QString(), QString(), QString(), 4, 48), 7);
    EXPECT_EQ(MdlWQForm::MsgBoxEX(QStringLiteral("Tamam"), QString(), QString(), QString(), 0, 0), 1);
    ASSERT_EQ(script.count(), 3);
    EXPECT_EQ(script.calls()[0].icons, 32);
    EXPECT_EQ(script.calls()[1].content, QStringLiteral("Devam?"));
}

TEST(MsgBoxEX, SeamCallersReachTheBox)
{
    MdlWQForm::bindMessageSeam();
    MdlWQForm::ScriptedMsgBox script;
    script.answer(7);
    EXPECT_EQ(qx::showMessage(QStringLiteral("Çıkılsın mı?"), QStringLiteral("Başlık"), qx::MsgYesNo,
                              qx::IconQuestion),
              7);
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.calls()[0].winTitle, QStringLiteral("Başlık"));
    EXPECT_EQ(script.calls()[0].type, 4);
    EXPECT_EQ(script.calls()[0].defButton, 6);
    // The handler is global, so it is cleared here; otherwise later tests would still reach the
    // box through the seam.
    qx::setMessageHandler({});
}

TEST(SelectBox, ResultIsTheItemNumberOrZero)
{
    {
        FrmWQTools frm;
        frm.setTools_SelectBoxCancellation(true);
        frm.prepareSelectBox({QStringLiteral("Bir"), QStringLiteral("İki"), QStringLiteral("Üç")});
        frm.reportButton(101);
        EXPECT_EQ(frm.Tools_SelectBoxResult(), 1);
    }
    {
        FrmWQTools frm;
        frm.setTools_SelectBoxCancellation(true);
        frm.prepareSelectBox({QStringLiteral("Bir"), QStringLiteral("İki")});
        // 1102 picks the second item without settling the result; 101 then confirms it. With no
        // pick, as above, 101 returns the first item.
        frm.reportButton(1102);
        frm.reportButton(101);
        EXPECT_EQ(frm.Tools_SelectBoxResult(), 2);
    }
    {
        FrmWQTools frm;
        frm.setTools_SelectBoxCancellation(true);
        frm.prepareSelectBox({QStringLiteral("Bir")});
        // 102 cancels: 0 can't be mistaken for an item because items are numbered from 1.
        frm.reportButton(102);
        EXPECT_EQ(frm.Tools_SelectBoxResult(), 0);
    }
}

}  // namespace

TEST(MarkupRender, AGridSetsItsCellsSideBySideByRowAndColumn)
{
    const QString m = QStringLiteral(
        "<StackPanel TextBlock.FontFamily='Verdana' TextBlock.FontSize='15'><Grid><Grid.ColumnDefinitions>"
        "<ColumnDefinition Width='auto'/><ColumnDefinition Width='auto'/></Grid.ColumnDefinitions>"
        "<Grid.RowDefinitions><RowDefinition/><RowDefinition/></Grid.RowDefinitions>"
        "<TextBlock Grid.Row='1' Grid.Column='0' TextAlignment='Right' Text='Toplam Ay :'/>"
        "<TextBlock Grid.Row='1' Grid.Column='1' TextAlignment='Right' Text='12'/>"
        "<TextBlock Grid.Row='0' Grid.Column='0' TextAlignment='Right' Text='Ocak :'/>"
        "<TextBlock Grid.Row='0' Grid.Column='1' TextAlignment='Right' Text='3'/>"
        "</Grid></StackPanel>");
    const QString html = MarkupRenderer::toRichText(m);
    EXPECT_TRUE(html.contains(QStringLiteral("font-family:'Verdana'")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-size:15px")));
    QTextDocument doc;
    doc.setHtml(html);
    // Each cell becomes a block of its own, so two rows of two give four lines. Empty parts are
    // dropped so that blank lines around the table don't shift the indexes below.
    const QStringList lines = doc.toPlainText().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << doc.toPlainText().toStdString();
    // One table row a grid row, in row order, the label before its value.
    EXPECT_EQ(lines[0], QStringLiteral("Ocak :"));
    EXPECT_EQ(lines[1], QStringLiteral("3"));
    EXPECT_EQ(lines[2], QStringLiteral("Toplam Ay :"));
    // Counts the rows after QTextDocument has parsed them, which proves a real table. The source
    // gives row 1 before row 0, so the order checked above can't come from copying the source
    // order.
    EXPECT_EQ(doc.toHtml().count(QStringLiteral("<tr>")), 2);
}
