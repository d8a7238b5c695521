/*
 * Checks notes from the RTF text up to the window that edits and saves them. RtfText turns a
 * document into bytes and back, CtrlRichEdit shows such a document and tracks whether it was
 * changed, and FrmWQNot ties the editor to a file. fillNote supplies one sample note for all
 * three. The window tests call setVariables before show, type through QTest, and put a
 * ScriptedMsgBox in place where closing asks a question, since a real modal box would wait for a
 * click.
 */
#include "testing/TempDirTest.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtrlRichEdit.h"
#include "ui/forms/FrmWQNot.h"
#include "ui/forms/MdlWQForm.h"
#include "common/formats/RtfText.h"

#include "common/services/MdlQuxorGenel_Visual.h"
#include "ui/forms/MdlCtlForm.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTextEdit>

namespace {

// A note with Turkish text, a bold word, a coloured word, a centred line and
// a character outside code page 1254.
void fillNote(QTextDocument *doc)
{
    doc->setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    QTextCursor c(doc);
    QTextCharFormat plain;
    c.insertText(QStringLiteral("Şirket ödemeleri: "), plain);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("İÇĞÜÖŞ ığüşöç"), bold);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    red.setFontPointSize(14);
    red.setFontItalic(true);
    // Braces and the backslash are RTF's own control characters, so they come back right only if
    // the writer escapes them.
    c.insertText(QStringLiteral(" {acil} \\ €"), red);
    c.insertBlock();
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // Follows insertBlock so that only the second paragraph is centred.
    c.setBlockFormat(centre);
    QTextCharFormat under;
    under.setFontUnderline(true);
    under.setFontFamilies({QStringLiteral("DejaVu Serif")});
    c.insertText(QStringLiteral("Kira 15.000,00 TL ✓"), under);
}

TEST(RtfText, WhatItWritesItReadsBackIdentically)
{
    QTextDocument doc;
    fillNote(&doc);
    const QByteArray first = RtfText::write(doc);
    EXPECT_TRUE(first.contains("\\ansicpg1254"));
    EXPECT_TRUE(first.contains("\\'de")) << "ş as a code-page byte";
    EXPECT_TRUE(first.contains("\\u10003?")) << "a letter outside the code page";
    QTextDocument back;
    // The same default font on both sides keeps the byte comparison below about the note itself.
    back.setDefaultFont(doc.defaultFont());
    ASSERT_TRUE(RtfText::read(first, &back));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_EQ(RtfText::write(back), first);

    // The formats where they were.
    QTextCursor c(&back);
    // A cursor reports the format of the character before it. The plain part has 18 characters, so
    // position 20 looks at the second bold one.
    c.setPosition(QStringLiteral("Şirket ödemeleri: ").size() + 2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(back.toPlainText().indexOf(u'{') + 1);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(200, 0, 0));
    EXPECT_TRUE(c.charFormat().fontItalic());
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 14);
    EXPECT_EQ(back.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(RtfText, ReadsOtherWritersAndRefusesWhatIsNotRtf)
{
    // As another word processor writes it: groups it skips, \uc and \u.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 Arial;}}"
        "{\\*\\generator Writer 9;}{\\info{\\title Gizli}}{\\colortbl;\\red0\\green0\\blue255;}"
        "\\pard\\qr\\f0\\fs24 Sa\\'f0 \\b kal\\b0\\cf1 \\'fdn\\uc2\\u351**\\par Son}";
    QTextDocument doc;
    ASSERT_TRUE(RtfText::read(rtf, &doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Sağ kalınş\nSon"));
    EXPECT_EQ(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // A refused text must leave the document as it was, so it is filled first to show that nothing
    // was cleared.
    QTextDocument kept;
    kept.setPlainText(QStringLiteral("eski"));
    QString err;
    EXPECT_FALSE(RtfText::read("Merhaba", &kept, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(kept.toPlainText(), QStringLiteral("eski"));
}

TEST(RichEdit, SettingTextIsNotAChangeButTypingAndCommandsAre)
{
    CtrlRichEdit e;
    e.show();
    e.setText(QStringLiteral("ilk"));
    EXPECT_FALSE(e.Dirty());
    QTextDocument d;
    fillNote(&d);
    ASSERT_TRUE(e.setTextRTF(RtfText::write(d)));
    EXPECT_FALSE(e.Dirty());
    e.SetFocus();
    QTest::keyClicks(e.TextBox(), QStringLiteral("x"));
    EXPECT_TRUE(e.Dirty());
    e.setText(QStringLiteral("yeni"));
    e.TextBox()->selectAll();
    e.command(CtrlRichEdit::IdBold)->trigger();
    EXPECT_TRUE(e.Dirty());
    QTextCursor c = e.TextBox()->textCursor();
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
}

TEST(RichEdit, AMixedSelectionLeavesTheButtonAsItWas)
{
    CtrlRichEdit e;
    QTextDocument d;
    fillNote(&d);  // plain words, then bold ones
    ASSERT_TRUE(e.setTextRTF(RtfText::write(d)));
    QTextCursor c = e.TextBox()->textCursor();
    c.setPosition(2);
    e.TextBox()->setTextCursor(c);
    EXPECT_FALSE(e.command(CtrlRichEdit::IdBold)->isChecked());
    c.setPosition(QStringLiteral("Şirket ödemeleri: ").size() + 1);
    e.TextBox()->setTextCursor(c);
    EXPECT_TRUE(e.command(CtrlRichEdit::IdBold)->isChecked());
    // From plain into bold: mixed, the button stays checked.
    c.setPosition(3);
    c.setPosition(QStringLiteral("Şirket ödemeleri: ").size() + 4, QTextCursor::KeepAnchor);
    e.TextBox()->setTextCursor(c);
    // The selection runs from 3 to 22, with 15 plain characters and 4 bold ones. The button was
    // checked just before, so this tells "left alone" from "cleared".
    EXPECT_TRUE(e.command(CtrlRichEdit::IdBold)->isChecked());
}

class NotesPage : public quxor::testing::TempDirTest {};

TEST_F(NotesPage, NoFileOpensEmptyAndTheFirstSaveCreatesIt)
{
    // The shipped theme, as a module start loads it, for the screenshot.
    MdlCtlForm::bindThemeReceiver();
    // Here false means that the theme did load.
    ASSERT_FALSE(MdlQuxorGenel::Theme_Load(false)) << "the shipped theme did not load";
    const QString file = path(QStringLiteral("quxornot.doc"));
    FrmWQNot f;
    f.setVariables(file, QStringLiteral("Not Sayfası"), {{QStringLiteral("Verdana"), QStringLiteral("Verdana")}});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    QTest::qWait(20);
    EXPECT_TRUE(f.CtrlRich1()->Text().isEmpty());
    EXPECT_TRUE(f.ps_xx_NotlarKayit());
    EXPECT_FALSE(QFile::exists(file)) << "no change, nothing written";
    QTest::keyClicks(f.CtrlRich1()->TextBox(), QStringLiteral("Beyanname 26 Mart"));
    EXPECT_TRUE(f.ISChanged());
    QTest::keyClick(f.CtrlRich1()->TextBox(), Qt::Key_K, Qt::ControlModifier);  // Kaydet
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(f.ISChanged());

    // A second window on the same path proves that the text came from the file, not from the first
    // editor.
    FrmWQNot again;
    again.setVariables(file, QStringLiteral("Not Sayfası"), {});
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    QApplication::setActiveWindow(&again);
    QTest::qWait(20);
    EXPECT_EQ(again.CtrlRich1()->Text(), QStringLiteral("Beyanname 26 Mart"));
    QTextDocument note;
    fillNote(&note);
    ASSERT_TRUE(again.setTextRTF(RtfText::write(note)));
    // The mask has to be gone before grab, or the picture would show it instead of the note.
    EXPECT_TRUE(QTest::qWaitFor([&again] { return !again.chrome()->maskVisible(); }, 3000)) << "the start-up mask never lifted";
    // QPixmap::save makes no folders, so the path is created first.
    QDir().mkpath(QStringLiteral(QUXOR_BUILD_DIR "/screenshots"));
    again.grab().save(QStringLiteral(QUXOR_BUILD_DIR "/screenshots/FrmWQNot.png"));
}

TEST_F(NotesPage, ClosingAChangedNoteAsksYesNoCancel)
{
    const QString file = path(QStringLiteral("quxornot.doc"));
    struct Case {
        // 2 cancels the close, 7 drops the change, 6 saves and closes.
        int answer;
        bool staysOpen;
        bool written;
    } cases[] = {{2, true, false}, {7, false, false}, {6, false, true}};
    for (const Case &c : cases) {
        // Each case starts without the file, so its existence afterwards is due to this case
        // alone.
        QFile::remove(file);
        // Declared before the window, so it outlives it, and a question raised while the window
        // goes away would still be scripted.
        MdlWQForm::ScriptedMsgBox box;
        box.answer(c.answer);
        FrmWQNot f;
        f.setVariables(file, QStringLiteral("Not Sayfası"), {});
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QApplication::setActiveWindow(&f);
        QTest::qWait(20);
        QTest::keyClicks(f.CtrlRich1()->TextBox(), QStringLiteral("not"));
        QTest::keyClick(f.CtrlRich1()->TextBox(), Qt::Key_Escape);
        ASSERT_EQ(box.count(), 1) << c.answer;
        EXPECT_EQ(box.calls().first().content, QStringLiteral("Değişikliği Kayıt Edelim mi?"));
        EXPECT_EQ(box.calls().first().type, 3);
        EXPECT_EQ(box.calls().first().icons, 32);
        EXPECT_EQ(box.calls().first().defButton, 6);
        EXPECT_EQ(f.isVisible(), c.staysOpen) << c.answer;
        EXPECT_EQ(QFile::exists(file), c.written) << c.answer;
        if (c.staysOpen)
            EXPECT_EQ(f.CtrlRich1()->Text(), QStringLiteral("not"));
    }
}

TEST_F(NotesPage, AFailedSaveKeepsTheNoteOpen)
{
    // The taxpayer's folder is gone: the file cannot be written.
    const QString file = path(QStringLiteral("yok/quxornot.doc"));
    MdlWQForm::ScriptedMsgBox box;
    box.answer(6);
    FrmWQNot f;
    f.setVariables(file, QStringLiteral("Not Sayfası"), {});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    QTest::qWait(20);
    QTest::keyClicks(f.CtrlRich1()->TextBox(), QStringLiteral("yeni"));
    QTest::keyClick(f.CtrlRich1()->TextBox(), Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    // Only the question has a scripted answer; the failure box that follows takes the fallback,
    // and is counted all the same.
    ASSERT_EQ(box.count(), 2) << "the question, then the failure";
    EXPECT_TRUE(box.calls().at(1).content.contains(QStringLiteral("yazılamadı")));
    // Still changed, so the typed text isn't taken for saved.
    EXPECT_TRUE(f.ISChanged());
    EXPECT_EQ(f.CtrlRich1()->Text(), QStringLiteral("yeni"));
}

}  // namespace
