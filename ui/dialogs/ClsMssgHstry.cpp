/*
 * Keeps a list of key and text pairs in which a normalised message occurs once, and hands it to
 * several kinds of output. mssgAdd() puts a text through normalise() and keyOf() before comparing.
 * The outputs read the list through messages(), mssgText() or markupPage(), except mssgShowCsv(),
 * which shows the table it is given. title_ and caption_ are shared by the show calls: a non-empty
 * argument replaces the stored value and stays for later calls, an empty one leaves it alone.
 */
#include "ui/dialogs/ClsMssgHstry.h"

#include "common/formats/mdlChilkat.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTool.h"
#include "common/helpers/mdlTracing.h"
#include "ui/dialogs/FrmMssgHstry.h"
#include "ui/forms/DialogScript.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlWQForm.h"

#include <QtWidgets/QApplication>

// Decides which texts count as the same message: "KAYIT YOK" and " kayıt yok " both become "Kayıt
// yok".
QString ClsMssgHstry::normalise(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return t;
    return qx::upperTr(t.left(1)) + qx::lowerTr(t.mid(1));
}

// Works on the text as it comes, so a caller that wants to match a stored key has to normalise
// first, as mssgAdd() does.
QString ClsMssgHstry::keyOf(const QString &text) { return QStringLiteral("KEY") + mdlChilkat::puMd5Hex_str(text); }

void ClsMssgHstry::mssgAdd(const QString &text)
{
    const QString n = normalise(text);
    const QString key = keyOf(n);
    // A repeat leaves the list untouched, so a message keeps the place of its first arrival. Blank
    // text is not filtered out: it normalises to an empty string and is stored once, as an empty
    // line.
    for (const auto &it : items_)
        if (it.first == key)
            return;
    items_.append({key, n});
}

bool ClsMssgHstry::mssgExists(const QString &text) const
{
    // After mssgAdd("KAYIT YOK") the stored text is "Kayıt yok", so asking for "KAYIT YOK" gives
    // false and asking for "Kayıt yok" gives true.
    const QString key = keyOf(text);
    for (const auto &it : items_)
        if (it.first == key)
            return true;
    return false;
}

QStringList ClsMssgHstry::messages() const
{
    QStringList out;
    for (const auto &it : items_)
        out << it.second;
    return out;
}

QString ClsMssgHstry::mssgText(bool withTitle) const
{
    QStringList lines;
    if (withTitle && !title_.isEmpty())
        lines << title_;
    lines << messages();
    return lines.join(QStringLiteral("\r\n"));
}

void ClsMssgHstry::mssgShowMsgBox(const QString &title)
{
    if (!title.isEmpty())
        title_ = title;
    qx::showMessage(messages().join(QStringLiteral("\r\n")), title_, qx::MsgOk, qx::IconCritical);
}

QString ClsMssgHstry::markupPage() const
{
    QString header;
    if (!title_.isEmpty())
        header = QStringLiteral("<TextBlock Margin='4, 4, 4, 4' FontWeight='Bold' Foreground='Blue' Text='{·header·}'>"
                                "</TextBlock>")
                     .replace(QStringLiteral("{·header·}"), MarkupRenderer::escape(title_));
    QString rows;
    for (const auto &it : items_)
        rows += QStringLiteral("\r\n<TextBlock Margin='4, 0, 2, 2' VerticalAlignment='Center' Foreground='Black' >"
                               "<Run FontFamily='Symbol'>·</Run> {·row·}</TextBlock>")
                    .replace(QStringLiteral("{·row·}"), MarkupRenderer::escape(it.second));
    QString page = QStringLiteral(
        "<Page><ScrollViewer VerticalScrollBarVisibility='Auto' HorizontalScrollBarVisibility='Auto'><Border "
        "Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#F3E5F7'><StackPanel "
        "TextBlock.FontFamily='Lucida Console' TextBlock.FontSize='14'>{·headerMarkup·}<Border Height='1' "
        "Background='Gray' /><Border Height='1' Background='White' />{·rowMarkup·}</StackPanel></Border>"
        "</ScrollViewer></Page>");
    // Each placeholder once, the header first: a message holding "{·rowMarkup·}" stays as typed.
    const int h = page.indexOf(QStringLiteral("{·headerMarkup·}"));
    // Replaced by position and length; a replace by text would also hit placeholders that came in
    // with the title. Without a title the header is empty and the placeholder just disappears.
    page.replace(h, QStringLiteral("{·headerMarkup·}").size(), header);
    // The search starts behind the inserted header, so a title containing the row placeholder is
    // not mistaken for the real one.
    const int r = page.indexOf(QStringLiteral("{·rowMarkup·}"), h + header.size());
    page.replace(r, QStringLiteral("{·rowMarkup·}").size(), rows);
    return page;
}

void ClsMssgHstry::mssgShowMarkup(const QString &title, const QString &caption)
{
    QX_TRACE("ClsMssgHstry", "mssgShowMarkup");
    if (!title.isEmpty())
        title_ = title;
    if (!caption.isEmpty())
        caption_ = caption;
    MdlWQForm::MsgBoxEX(markupPage(), QString(), QString(), caption_, 0, 0, 7);
}

void ClsMssgHstry::mssgShowList(const QString &title)
{
    QX_TRACE("ClsMssgHstry", "mssgShowList");
    if (!title.isEmpty())
        title_ = title;
    // Stands after the title is stored, so a call that opens no window still changes title_.
    if (items_.isEmpty())
        return;
    FrmMssgHstry frm(QApplication::activeWindow());
    frm.setMssgCaption(caption_);
    frm.setMssgTitle(title_);
    frm.setMssgItems(messages());
    execDialog(&frm);
}

void ClsMssgHstry::mssgShowCsv(const QString &title, const qx::formats::CsvTable &table)
{
    QX_TRACE("ClsMssgHstry", "mssgShowCsv");
    if (!title.isEmpty())
        title_ = title;
    // The collected messages play no part here, so the window opens even when there are none.
    FrmMssgHstry frm(QApplication::activeWindow());
    frm.setMssgCaption(caption_);
    frm.setMssgTitle(title_);
    frm.setMssgCsvData(table);
    execDialog(&frm);
}

// Takes no title; a stored one becomes the first line of the file. The path is returned even when
// writing or opening failed, and the file is not deleted here.
QString ClsMssgHstry::mssgShowLog()
{
    QX_TRACE("ClsMssgHstry", "mssgShowLog");
    const QString file = mdlTool::FSO_TMPFileName(QStringLiteral(".log"));
    // A failed write is not reported: the viewer opens on the path all the same.
    (void)mdlOlmazsaOlmaz::FileSave(file, mssgText(true), 0);
    (void)qx::openWithDesktop(file); // best effort: a desktop that cannot shows nothing, and the program goes on
    return file;
}
