#pragma once
// "Not Sayfası": free notes for the current taxpayer, kept as an RTF file
// in the taxpayer's folder ("quxornot.doc"). Asks before losing changes.

#include <QtCore/QMap>
#include <QtWidgets/QDialog>

class ClsWQForm;
class CtlForm;
class CtrlRichEdit;

class FrmWQNot : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQNot(QWidget *parent = nullptr);

    void setVariables(const QString &fileName, const QString &caption, const QMap<QString, QString> &fonts);
    void setFormCaption(const QString &v) { formCaption_ = v; }
    void setFonts(const QMap<QString, QString> &fonts);
    void setNotType(int v) { notType_ = v; }
    bool ISChanged() const;
    QByteArray TextRTF() const;
    [[nodiscard]] bool setTextRTF(const QByteArray &rtf);
    // "Kaydet": writes the notes when they changed; false (reported) when the
    // file could not be written.
    [[nodiscard]] bool ps_xx_NotlarKayit();

    CtrlRichEdit *CtrlRich1() const { return rich_; }
    CtlForm *chrome() const { return CtlForm1; }

protected:
    void reject() override;

private:
    void onInit();
    void onResize();
    void onClose();

    CtlForm *CtlForm1 = nullptr;
    ClsWQForm *companion_ = nullptr;
    CtrlRichEdit *rich_ = nullptr;
    QString formCaption_;
    int notType_ = 0;
    bool closing_ = false;
};

namespace MdlWQForm {
// Opens the notes page of the current taxpayer.
void gNotSayfasi(QWidget *owner = nullptr);
}  // namespace MdlWQForm
