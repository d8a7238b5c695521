/*
 * Declares a composite widget that keeps its state in two child widgets plus a flag and a width
 * for the layout.
 */
#pragma once
// The payroll windows' text box with an optional push button at its right
// edge (the employer card opens its day picker from it).

#include <QtWidgets/QWidget>

class QLineEdit;
class QPushButton;

class CtlText : public QWidget
{
    Q_OBJECT
public:
    explicit CtlText(QWidget *parent = nullptr);

    bool ButtonVisible() const { return buttonVisible_; }
    void setButtonVisible(bool v);
    bool buttonEnabled() const;
    void setButtonEnabled(bool v);
    bool Locked() const;
    void setLocked(bool v);
    QString value() const;
    void setValue(const QString &v);
    QColor backColor() const;
    void setBackColor(const QColor &c);
    QColor foreColor() const;
    void setForeColor(const QColor &c);
    QString passwordChar() const;
    void setPasswordChar(const QString &c);
    // Both pointers lead to children owned by this widget, so callers must not delete them or use
    // them after it is gone.
    QLineEdit *textObject() const { return Text1; }
    QPushButton *button() const { return cmdButton; }

    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap &stored);

signals:
    void ButtonClick();
    void Change();
    // The reference names a local variable of eventFilter() that lives only during the emit, so
    // slots need a direct connection.
    void KeyPress(int &KeyAscii);
    void KeyDown(int &KeyCode, int &Shift);
    void KeyUp(int KeyCode, int Shift);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void layoutChildren();

    QLineEdit *Text1 = nullptr;
    QPushButton *cmdButton = nullptr;
    // The requested state, valid even while the whole widget is still hidden.
    bool buttonVisible_ = false;
    // Pixels taken from the right edge while the button is shown.
    int buttonWidth_ = 22;
};
