#pragma once
// A date box that takes a date as a person types it: "15.03.2024",
// "15032024", "15.3.24", "15/03/2024", or a day alone (in the working month)
// or a day and month (in the box's year). The first character typed replaces
// the shown date, whether the text was selected, clicked into or empty. A
// date that does not exist, or lies outside the box's range, is refused with
// a message and the date before it stays. F4 or Alt+Down opens a calendar.

#include <QtCore/QDate>
#include <QtWidgets/QLineEdit>

class CtlDateBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit CtlDateBox(QWidget *parent = nullptr);
    CtlDateBox(const QDate &date, QWidget *parent);

    // The kept date, or the one typed so far when it is a real date in range.
    QDate date() const;
    void setDate(const QDate &d);
    QDate minimumDate() const { return min_; }
    QDate maximumDate() const { return max_; }
    void setMinimumDate(const QDate &d);
    void setMaximumDate(const QDate &d);
    void setDateRange(const QDate &min, const QDate &max);
    // Takes the typed text now (as Enter and leaving the box do); false when
    // it was refused.
    [[nodiscard]] bool commit();
    void showCalendar();

    // The date a typed text names; `reference` gives the month and year a
    // shorter text leaves out. Invalid when the text names no real date.
    static QDate readTyped(const QString &text, const QDate &reference);

signals:
    void dateChanged(const QDate &d);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    void showKept();
    QDate reference() const;

    QDate date_ = QDate::currentDate();
    QDate min_ = QDate(1900, 1, 1);
    QDate max_ = QDate(2100, 12, 31);
    bool fresh_ = true;  // the shown text is the kept date: the next character replaces it
    bool refusing_ = false;
};
