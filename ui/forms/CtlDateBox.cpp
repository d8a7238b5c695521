/*
 * Lets a person type a date freely and holds the last accepted one in date_. Typing edits the
 * text; commit, run by Enter and by losing the focus, has readTyped interpret it, then either
 * passes it to setDate or puts the kept date back with a message. setDate is the one place where
 * date_ changes, which keeps it within min_ and max_ and ties dateChanged to real changes. fresh_
 * tells the key handler that the next character replaces the text.
 */
#include "ui/forms/CtlDateBox.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kDateBoxFormat = QStringLiteral("dd.MM.yyyy");

int dateBoxYear(const QString &t)
{
    const int y = t.toInt();
    // 24 becomes 2024, 49 becomes 2049 and 50 becomes 1950. Year 0, for three digits, makes no
    // valid QDate.
    if (t.size() <= 2)
        return y + (y < 50 ? 2000 : 1900);
    return t.size() == 4 ? y : 0;
}
}  // namespace

CtlDateBox::CtlDateBox(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("CtlDateBox"));
    setMaxLength(10);
    showKept();
}

CtlDateBox::CtlDateBox(const QDate &date, QWidget *parent) : CtlDateBox(parent) { setDate(date); }

QDate CtlDateBox::readTyped(const QString &typed, const QDate &reference)
{
    QString t = typed.trimmed();
    for (QChar &c : t)
        if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char(','))
            c = QLatin1Char('.');
    const QStringList parts = t.split(QLatin1Char('.'));
    // The test for an empty part refuses doubled or trailing separators, such as 15..3 or 15.
    // alone, and in a dotted date no part may pass four digits.
    for (const QString &p : parts)
        if (p.isEmpty() || (parts.size() > 1 && p.size() > 4) || !std::all_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); }))
            return QDate();
    QString d, m, y;
    if (parts.size() == 1) {
        // Digits alone: a day, a day and month, or the whole date without dots.
        const QString &s = parts.at(0);
        // Lengths of 1, 2, 4, 6 and 8 divide clearly: 1503 is day 15 of month 3, 150324 is
        // 15.03.2024. With 3, 5 or 7 digits the split would be a guess.
        if (s.size() > 8 || s.size() == 3 || s.size() == 5 || s.size() == 7)
            return QDate();
        d = s.left(2);
        m = s.mid(2, 2);
        y = s.mid(4);
        if (s.size() <= 2) {
            d = s;
            m.clear();
        }
    } else if (parts.size() <= 3) {
        d = parts.at(0);
        m = parts.at(1);
        y = parts.value(2);
    } else {
        return QDate();
    }
    if (d.size() > 2 || m.size() > 2 || y.size() == 3)
        return QDate();
    const int day = d.toInt();
    const int month = m.isEmpty() ? reference.month() : m.toInt();
    const int year = y.isEmpty() ? reference.year() : dateBoxYear(y);
    return QDate(year, month, day);  // invalid for 31.02 or month 13
}

QDate CtlDateBox::date() const
{
    // Reads half-typed text without changing or refusing anything; what is no date in range yields
    // the kept one.
    if (text().trimmed() == date_.toString(kDateBoxFormat) || text().trimmed().isEmpty())
        return date_;
    const QDate d = readTyped(text(), reference());
    return d.isValid() && d >= min_ && d <= max_ ? d : date_;
}

void CtlDateBox::setDate(const QDate &d)
{
    if (!d.isValid())
        return;
    const QDate v = qBound(min_, d, max_);
    const bool changed = v != date_;
    date_ = v;
    // Also when the date is unchanged, so that 15.3.24 turns into 15.03.2024.
    showKept();
    if (changed)
        emit dateChanged(date_);
}

// The other limit moves along when the new one passes it, so the range is never inverted.
void CtlDateBox::setMinimumDate(const QDate &d) { setDateRange(d, qMax(d, max_)); }
void CtlDateBox::setMaximumDate(const QDate &d) { setDateRange(qMin(min_, d), d); }

void CtlDateBox::setDateRange(const QDate &min, const QDate &max)
{
    if (!min.isValid() || !max.isValid() || max < min)
        return;
    min_ = min;
    max_ = max;
    // Pulls the kept date into the new range and emits dateChanged if it had to move.
    setDate(date_);
}

void CtlDateBox::showKept()
{
    setText(date_.toString(kDateBoxFormat));
    fresh_ = true;
}

QDate CtlDateBox::reference() const
{
    // A day alone falls in the working month; the year is the box's own.
    const int workMonth = mdlOlmazsaOlmaz::giTrhOnarAy();
    // Day 1 exists in every month, so the reference stays valid.
    return QDate(date_.year(), workMonth >= 1 && workMonth <= 12 ? workMonth : date_.month(), 1);
}

bool CtlDateBox::commit()
{
    const QString typed = text().trimmed();
    if (typed.isEmpty() || typed == date_.toString(kDateBoxFormat)) {
        showKept();
        return true;
    }
    const QDate d = readTyped(typed, reference());
    QString why;
    if (!d.isValid())
        why = QStringLiteral("'%1' geçerli bir tarih değil!\nTarihi gg.aa.yyyy biçiminde yazın (15.03.2024, 15032024, 15.3.24 ya da yalnız gün).")
                  .arg(typed);
    else if (d < min_ || d > max_)
        why = QStringLiteral("Yazılan tarih '%1' (%2) %3 ile %4 arasında olmalı!")
                  .arg(typed, d.toString(kDateBoxFormat), min_.toString(kDateBoxFormat), max_.toString(kDateBoxFormat));
    if (why.isEmpty()) {
        setDate(d);
        return true;
    }
    // Restored before the message opens, and refusing_ blocks focusOutEvent meanwhile, so losing
    // the focus to the message brings no second one.
    showKept();  // the date before stays
    if (!refusing_) {
        refusing_ = true;
        qx::MessageRequest m;
        m.text = why;
        m.icon = qx::IconExclamation;
        m.source = QStringLiteral("CtlDateBox");
        qx::showMessage(m);
        refusing_ = false;
    }
    return false;
}

void CtlDateBox::showCalendar()
{
    auto *pop = new QFrame(this, Qt::Popup);
    pop->setAttribute(Qt::WA_DeleteOnClose);
    pop->setObjectName(QStringLiteral("CalendarDrop"));
    pop->setFrameShape(QFrame::Box);
    auto *v = new QVBoxLayout(pop);
    v->setContentsMargins(1, 1, 1, 1);
    auto *cal = new QCalendarWidget(pop);
    cal->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    cal->setDateRange(min_, max_);
    cal->setSelectedDate(date_);
    v->addWidget(cal);
    // With pop as context the connection ends with the popup, which deletes itself on close. Both
    // signals are taken so that a click and Enter each choose.
    connect(cal, &QCalendarWidget::activated, pop, [this, pop](QDate d) {
        setDate(d);
        pop->close();
    });
    connect(cal, &QCalendarWidget::clicked, pop, [this, pop](QDate d) {
        setDate(d);
        pop->close();
    });
    pop->move(mapToGlobal(QPoint(0, height())));
    pop->show();
    cal->setFocus();
}

void CtlDateBox::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (void)commit();  // a refused date was named to the user, and the one before stays
        e->ignore();  // the window's Enter goes on (next box, report)
        return;
    case Qt::Key_Escape:
        // The first Esc undoes the typing; with the kept date shown, Esc goes on to the window.
        if (text() != date_.toString(kDateBoxFormat)) {
            showKept();
            return;
        }
        e->ignore();
        return;
    case Qt::Key_F4:
        showCalendar();
        return;
    case Qt::Key_Down:
        if (e->modifiers() & Qt::AltModifier) {
            showCalendar();
            return;
        }
        break;
    default:
        break;
    }
    const QString t = e->text();
    // AltGr can arrive as Ctrl+Alt and still types a character, so Alt cancels the command test.
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)
                         && !(e->modifiers() & Qt::AltModifier);
    if (!t.isEmpty() && t.at(0).isPrint() && !command) {
        const QChar c = t.at(0);
        if (c == QLatin1Char('*')) {  // today
            setText(QDate::currentDate().toString(kDateBoxFormat));
            fresh_ = false;
            return;
        }
        const bool sep = QStringLiteral(" ./-,").contains(c);
        if (!c.isDigit() && !sep)
            return;  // letters have no place in a date
        if (fresh_) {
            clear();  // the first character replaces the shown date
            fresh_ = false;
        }
        insert(sep ? QStringLiteral(".") : QString(c));
        return;
    }
    // The user edits the shown date, so the next character must no longer replace it.
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        fresh_ = false;
    QLineEdit::keyPressEvent(e);
}

void CtlDateBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    selectAll();
}

void CtlDateBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // The calendar takes the focus as a popup; half-typed text is not judged then.
    if (e->reason() != Qt::PopupFocusReason && !refusing_)
        (void)commit();  // a refused date was named to the user, and the one before stays
}

void CtlDateBox::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    // A click puts the caret where it fell; a date typed now still replaces the shown one.
    if (text() == date_.toString(kDateBoxFormat))
        fresh_ = true;
}

#include "moc_CtlDateBox.cpp"
