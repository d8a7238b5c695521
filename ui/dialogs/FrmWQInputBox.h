#pragma once
// The framework's input box: its fields as the lines of one record in the
// card view of a grid, OK ("&TAMAM"), cancel ("&Vazgeç") and an optional
// extra button. MdlWQInputBox builds and shows it; a calling window set as
// its parent form takes part through callbacks called by name
// (Q_INVOKABLE methods; a missing one is skipped, by-reference arguments
// are pointers).

#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtWidgets/QDialog>

class CtlForm;
class ClsWQForm;
class GridControl;
class QPushButton;
class clsGridEX;

class FrmWQInputBox : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQInputBox(QWidget *parent = nullptr);
    ~FrmWQInputBox() override;

    bool NonClosable() const { return nonClosable_; }
    void setNonClosable(bool v);
    bool CustomRequired() const { return customRequired_; }
    void setCustomRequired(bool v);
    bool enterInLastCol() const { return enterInLastCol_; }
    void setEnterInLastCol(bool v) { enterInLastCol_ = v; }
    int FirstFocusColl() const { return firstFocus_; }
    void setFirstFocusColl(int field) { firstFocus_ = field; }
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    void setAlwaysOnTop(bool v) { alwaysOnTop_ = v; }
    bool extraButtonVisible() const { return extraVisible_; }
    void setExtraButtonVisible(bool v) { extraVisible_ = v; }
    QString extraButtonCaption() const { return extraCaption_; }
    void setExtraButtonCaption(const QString &v) { extraCaption_ = v; }
    QObject *parentForm() const { return parentForm_; }
    void setParentForm(QObject *form) { parentForm_ = form; }
    bool InputXIfOk() const { return ifOk_; }
    int helpContextId() const { return helpId_; }
    void setHelpContextId(int id) { helpId_ = id; }
    // Required flags by field number (from 1).
    void setRequired(int field, bool required);
    bool required(int field) const { return field >= 1 && field < required_.size() && required_[field]; }

    // Enables OK when every required field holds a value (the field being
    // edited judged by its editor), unless the caller rules OK itself.
    void CheckforRequired();
    // Lays the card and the buttons out: width in pixels (-1: 400), left and
    // top in pixels (-1: centred on the screen).
    void FormResize(int left, int top, int width, int height);

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdExtra_Click();

    CtlForm *CtlForm1 = nullptr;
    GridControl *GridEX1 = nullptr;
    clsGridEX *gridEX = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdExtra = nullptr;

    // Calls a callback of the parent form by name; false when there is none.
    bool hasParentCallback(const char *name) const;
    bool callParent(const char *name, QGenericArgument a = QGenericArgument(), QGenericArgument b = QGenericArgument(),
                    QGenericArgument c = QGenericArgument(), QGenericArgument d = QGenericArgument());

signals:
    void opened();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    void onEditorOpened(QWidget *editor, int colIndex);
    QString currentKey() const;
    bool fieldFilled(int field) const;
    void enterKey();
    int fieldCount() const;

    ClsWQForm *companion_ = nullptr;
    QPointer<QWidget> editor_;
    int editorField_ = 0;
    bool nonClosable_ = false, customRequired_ = false, enterInLastCol_ = false, alwaysOnTop_ = false;
    bool extraVisible_ = false;
    QString extraCaption_;
    int firstFocus_ = 0;
    int helpId_ = 0;
    QPointer<QObject> parentForm_;
    bool ifOk_ = false;
    bool shownOnce_ = false;
    QVector<bool> required_;
};
