#pragma once
// A rich text box with its formatting toolbar (bold, italic, underline,
// alignment, font, size, colour), a flag of unsaved changes, and loading and
// saving as an RTF file. The notes page and the petition window use it.

#include <QtCore/QMap>
#include <QtWidgets/QWidget>

class QComboBox;
class QTextEdit;
class QToolBar;
class QToolButton;
class QAction;
class QTextCharFormat;

class CtrlRichEdit : public QWidget
{
    Q_OBJECT
public:
    // Toolbar command ids.
    enum { IdBold = 1020, IdItalic = 1021, IdUnderline = 1022, IdLeft = 1030, IdCenter = 1031, IdRight = 1032,
           IdFontName = 1040, IdFontSize = 1041, IdColor = 1090 };

    explicit CtrlRichEdit(QWidget *parent = nullptr);

    void setFonts(const QMap<QString, QString> &fonts);
    bool Dirty() const { return dirty_; }
    void setDirty(bool v) { dirty_ = v; }
    QString FileName() const { return fileName_; }
    void setFileName(const QString &v) { fileName_ = v; }
    int Position() const { return position_; }
    void setPosition(int v);
    QTextEdit *TextBox() const { return Text1; }
    QString Text() const;
    void setText(const QString &v);
    QByteArray TextRTF() const;
    // False (and nothing changed) for bytes that are not RTF.
    [[nodiscard]] bool setTextRTF(const QByteArray &rtf);
    // False with a Turkish reason in *error when the file cannot be read or written.
    [[nodiscard]] bool loadFile(const QString &fileName = QString(), QString *error = nullptr);
    [[nodiscard]] bool saveFile(const QString &fileName = QString(), QString *error = nullptr);
    void SetFocus();

    // The toolbar, for tests and the owner window.
    QAction *command(int id) const;
    QComboBox *CmbFontName() const { return cmbFontName_; }
    QComboBox *CmbFontSize() const { return cmbFontSize_; }
    QToolButton *Color1() const { return color_; }
    // Applies a colour to the selection as the colour picker does.
    void applyColor(const QColor &c);

signals:
    void Change();
    void KeyDown(int &KeyCode, int &Shift);
    void MouseUp(int &Button, int &Shift, float &x, float &y);
    void MenuClickBefore(QAction *control);
    void MenuClickAfter(QAction *control);
    void SelChange();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;

private:
    void commandTriggered(QAction *a);
    void followSelection();
    void mergeFormat(const QTextCharFormat &f);
    void placeCaretAtEnd();

    QTextEdit *Text1 = nullptr;
    QToolBar *bar_ = nullptr;
    QComboBox *cmbFontName_ = nullptr;
    QComboBox *cmbFontSize_ = nullptr;
    QToolButton *color_ = nullptr;
    QMap<int, QAction *> commands_;
    QMap<QString, QString> fonts_;
    QString fileName_;
    int position_ = 0;
    bool dirty_ = false;
    bool loading_ = false;
};
