#pragma once
// The in-cell editor: one value edited in place, as a numeric box with live
// formatting (thousands separators, fixed decimals, optional sign, an upper
// limit), a password box or a plain text box, with an optional button at the
// right. The grid lays it over a cell; forms may place it directly.
//
// Numeric box: every key goes through numericKey(); the box never inserts a
// character itself, so letters, paste and other control codes are swallowed.
// "," and "." both jump behind the decimal sign; a digit typed behind the last
// decimal is dropped; Delete makes the number 0; Esc puts back the number the
// box held when it got the focus and raises Cancel.

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QLineEdit;
class QToolButton;

class ctrlGridText : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Numeric = 1, Password = 2, PlainText = 5 };

    explicit ctrlGridText(QWidget *parent = nullptr);

    int textType() const { return textType_; }
    void setTextType(int mode);
    QString TextFormat() const { return format_; }
    void setTextFormat(const QString &format);
    double MaxValue() const { return maxValue_; }
    void setMaxValue(double v);
    bool negativeValue() const { return negative_; }
    void setNegativeValue(bool v);
    bool EventRaise() const { return eventRaise_; }
    void setEventRaise(bool v) { eventRaise_ = v; }
    bool changed() const { return changed_; }
    bool ButtonVisible() const { return buttonVisible_; }
    void setButtonVisible(bool v);
    QString ToolTipText() const;
    void setToolTipText(const QString &t);
    void setMaxLength(int n);
    QString passwordChar() const { return passwordChar_; }
    void setPasswordChar(const QString &c);
    bool Locked() const;
    void setLocked(bool v);
    double oldValue() const { return oldValue_; }
    // Mode 1: the number (0 when the text is none); modes 2 and 5: the text.
    QVariant value() const;
    void setValue(const QVariant &v);
    QString DisplayValue() const;
    int SelStart() const;
    // Feeds one key code to the numeric handling as if typed (255 places the caret).
    void SpacialKeyPress(int keyAscii);
    void Move(int left, int top = -1, int width = -1, int height = -1);
    void SetFocus();

    // The separators and decimals found in the format ("" when none).
    QString decimalSeparator() const { return decSep_; }
    QString thousandsSeparator() const { return thouSep_; }
    int decimalCount() const { return decimals_; }
    QLineEdit *numericBox() const { return txtNumeric_; }
    QLineEdit *textBox() const { return txtString_; }

signals:
    void ButtonClick();
    void Cancel();
    void Change();
    void KeyDown(int &keyCode, int &shift);
    void KeyPress(int &keyAscii);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void detectSeparators();
    QString formatNumber(double v) const;
    double readNumber(const QString &t, bool *ok = nullptr) const;
    void numericKey(int code);
    void textChanged();
    void layoutChildren();
    QLineEdit *activeBox() const;

    QLineEdit *txtNumeric_, *txtString_;
    QToolButton *cmdButton_;
    int textType_ = 0;
    QString format_, decSep_, thouSep_, passwordChar_ = QStringLiteral("*");
    int decimals_ = 0;
    double oldValue_ = 0, maxValue_ = 0;
    bool negative_ = false, eventRaise_ = true, changed_ = false, buttonVisible_ = false;
    bool inKey_ = false;
};
