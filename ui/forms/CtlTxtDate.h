#pragma once
// The payroll windows' one-line date box: its value stays between a lower
// and an upper limit, typed characters are filtered to those of a date, the
// whole text is selected on entry, and a calendar drops down ("Bugün",
// "Boş"). Esc first cancels the edit, then reaches the owner.

#include <QtCore/QDate>
#include <QtWidgets/QFrame>

class QLineEdit;
class QToolButton;

class CtlTxtDate : public QFrame
{
    Q_OBJECT
public:
    explicit CtlTxtDate(QWidget *parent = nullptr);

    QDate value() const;
    // Empty or unreadable values become MinDate; the working year of the
    // date reader applies when one is set.
    void setValue(const QVariant &v);
    QDate MinDate() const { return min_; }
    void setMinDate(const QDate &d);
    QDate maxDate() const { return max_; }
    void setMaxDate(const QDate &d);
    bool enabled() const { return isEnabled(); }
    void setEnabled(bool v);
    int borderStyle() const { return frameShape() == QFrame::NoFrame ? 0 : 1; }
    void setBorderStyle(int v) { setFrameShape(v ? QFrame::StyledPanel : QFrame::NoFrame); }
    void refresh();

    QLineEdit *editor() const { return edit_; }
    QToolButton *dropButton() const { return drop_; }
    bool editing() const { return editing_; }
    // Opens the calendar (the drop-down button does the same).
    void showCalendar();

    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap &stored);

    static QDate limited(const QVariant &v, const QDate &min, const QDate &max);

signals:
    void Change();
    void Click();
    void DblClick();
    void KeyDown(int &KeyCode, int &Shift);
    void KeyDownAll(int &KeyCode, int &Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int &Button, int &Shift, float &x, float &y);
    void MouseUp(int &Button, int &Shift, float &x, float &y);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void commit();
    void showKept();

    QLineEdit *edit_ = nullptr;
    QToolButton *drop_ = nullptr;
    QDate value_ = QDate(1963, 1, 27);
    QDate min_ = QDate(1900, 1, 1);
    QDate max_ = QDate(2100, 12, 31);
    bool editing_ = false;
};
