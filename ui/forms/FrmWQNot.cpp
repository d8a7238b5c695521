/*
 * Puts a rich-text editor into a framed dialog and asks about unsaved changes on the way out.
 * setVariables() hands over names and fonts without reading the file; that happens in onInit(), so
 * the names have to be set before the window is run. Menu and shortcut both save through
 * ps_xx_NotlarKayit(), and the close button and reject() both lead to onClose(). The editor's
 * Dirty() flag decides whether there is anything to write or to ask about.
 */
#include "ui/forms/FrmWQNot.h"
#include "ui/forms/WindowKit.h"

#include "ui/forms/ClsWQForm.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtrlRichEdit.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"

#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QTextEdit>

FrmWQNot::FrmWQNot(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmWQNot"));
    setProperty("HelpContextID", 1000490);
    resize(640, 480);
    CtlForm1 = new CtlForm(this);
    CtlForm1->ReadProperties({{QStringLiteral("Caption"), QStringLiteral("Not Defteri")},
                              {QStringLiteral("Sizable"), true},
                              {QStringLiteral("MenuText"), QStringLiteral("Kaydet,Kaydet,Ctrl+K,0,0,0,1,1,0,10,")},
                              {QStringLiteral("PressEscToFormClose"), true}});
    rich_ = new CtrlRichEdit(this);
    rich_->setObjectName(QStringLiteral("CtrlRich1"));
    companion_ = new ClsWQForm(this);
    companion_->init(CtlForm1, QStringLiteral("Araçlar\\Not Defteri"));
    CtlForm1->InitMenu();
    connect(CtlForm1, &CtlForm::Init, this, &FrmWQNot::onInit);
    connect(CtlForm1, &CtlForm::Resize, this, &FrmWQNot::onResize);
    connect(CtlForm1, &CtlForm::CloseClick, this, &FrmWQNot::onClose);
    connect(CtlForm1, &CtlForm::MenuClick, this, [this](const QString &key, int) {
        if (key == QLatin1String("Kaydet"))
            (void)ps_xx_NotlarKayit();  // a failed save was named to the user; the note stays unsaved
    });
    connect(CtlForm1, &CtlForm::ShortKeyClick, this, [this](const QString &key, ClsShortKey *) {
        if (key == QLatin1String("Kaydet"))
            (void)ps_xx_NotlarKayit();  // a failed save was named to the user; the note stays unsaved
    });
    // The click position is relative to the editor, so the editor's own offset is added: an editor
    // at 7, 30 clicked at 10.6, 20.2 opens the menu at 17, 50.
    connect(rich_, &CtrlRichEdit::MouseUp, this, [this](int &button, int &, float &x, float &y) {
        if (button == 2)
            CtlForm1->showMenu(rich_->x() + int(x), rich_->y() + int(y));
    });
    onResize();
}

void FrmWQNot::setVariables(const QString &fileName, const QString &caption, const QMap<QString, QString> &fonts)
{
    rich_->setFileName(fileName);
    rich_->setFonts(fonts);
    formCaption_ = caption;
}

void FrmWQNot::setFonts(const QMap<QString, QString> &fonts) { rich_->setFonts(fonts); }

bool FrmWQNot::ISChanged() const { return rich_->Dirty(); }

QByteArray FrmWQNot::TextRTF() const { return rich_->TextRTF(); }

bool FrmWQNot::setTextRTF(const QByteArray &rtf) { return rich_->setTextRTF(rtf); }

void FrmWQNot::onInit()
{
    unsetCursor();
    // An empty caption keeps the one set in the constructor.
    if (!formCaption_.isEmpty())
        CtlForm1->setCaption(formCaption_);
    // A file that does not exist yet is no error: nothing is loaded and nothing is reported.
    if (!rich_->FileName().isEmpty() && QFileInfo::exists(rich_->FileName())) {
        QString err;
        if (!rich_->loadFile(QString(), &err))
            MdlWQForm::MsgBoxEX(err, QString(), QString(), QString(), 0, 16);
    }
    rich_->SetFocus();
}

void FrmWQNot::onResize()
{
    // 45 twips are three pixels.
    rich_->setGeometry(CtlForm1->FrameLeft() + 3, CtlForm1->FrameTop() + 3, CtlForm1->FrameWidth() - 6,
                       CtlForm1->FrameHeight() - 6);
}

bool FrmWQNot::ps_xx_NotlarKayit()
{
    // Unchanged notes count as saved, so onClose() may go on after a true result.
    if (!rich_->Dirty())
        return true;
    QString err;
    WindowKit::BusyCursor busy;
    const bool ok = rich_->saveFile(QString(), &err);
    // The wait cursor ends before the message box opens, so the user answers it with a normal
    // pointer.
    busy.release();
    if (!ok)
        MdlWQForm::MsgBoxEX(err, QString(), QString(), QString(), 0, 16);
    return ok;
}

void FrmWQNot::onClose()
{
    if (rich_->Dirty()) {
        const int r = MdlWQForm::MsgBoxEX(QStringLiteral("Değişikliği Kayıt Edelim mi?"), QString(), QString(), QString(),
                                          3, 32, 6);
        // 6 saves and then closes, 7 closes without saving, and another answer leaves the window
        // open.
        if (r == 6) {
            if (!ps_xx_NotlarKayit())
                return;  // the notes stay open rather than lost
        } else if (r != 7) {
            return;
        }
    }
    // Set before done(), so that a reject() arriving from then on does not ask again.
    closing_ = true;
    done(QDialog::Accepted);
}

void FrmWQNot::reject()
{
    // QDialog's own reject would drop the changes without a question, so it is sent through
    // onClose() instead.
    if (!closing_)
        onClose();
}

namespace MdlWQForm {

void gNotSayfasi(QWidget *owner)
{
    FrmWQNot f(owner);
    f.setVariables(gNotDosyaAdi(), QStringLiteral("Not Sayfası"), gFonts());
    f.exec();
}

}  // namespace MdlWQForm

#include "moc_FrmWQNot.cpp"
