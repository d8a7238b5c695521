/*
 * Edits a date as text while keeping a separate accepted date, value_. Typing changes the text
 * alone; commit(), run on Enter and on leaving the box, passes the text through limited() and
 * writes the result back into the box. The calendar popup goes through setValue() as well, so its
 * dates are limited in the same way. The event filter on the line edit drives all this: it tracks
 * whether an edit is open in editing_, filters characters and raises the key and mouse signals.
 */
#include "ui/forms/CtlTxtDate.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTool.h"
#include "ui/menus/VirtualKeys.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
const QString kFormat = QStringLiteral("dd.MM.yyyy");

// Bit values, one per button: left 1, right 2, middle 4, and 0 for the others.
int buttonOf(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0; }
}  // namespace

CtlTxtDate::CtlTxtDate(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CtlTxtDate"));
    setFrameShape(QFrame::StyledPanel);
    if (parent)
        setFont(parent->window()->font());
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(1, 1, 1, 1);
    h->setSpacing(0);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("GridEX1"));
    edit_->setFrame(false);
    drop_ = new QToolButton(this);
    drop_->setObjectName(QStringLiteral("cmdDrop"));
    drop_->setArrowType(Qt::DownArrow);
    drop_->setFocusPolicy(Qt::NoFocus);
    h->addWidget(edit_, 1);
    h->addWidget(drop_);
    setFocusProxy(edit_);
    setFixedHeight(21);  // 315 twips
    edit_->installEventFilter(this);
    // textEdited stays silent on setText(), so showKept() can rewrite the box without raising
    // Change(). Code that sets a new date for the user therefore emits Change() itself.
    connect(edit_, &QLineEdit::textEdited, this, [this] { emit Change(); });
    connect(drop_, &QToolButton::clicked, this, &CtlTxtDate::showCalendar);
    showKept();
}

QDate CtlTxtDate::limited(const QVariant &v, const QDate &min, const QDate &max)
{
    // Whatever the reader returns that is not a QDate counts as unreadable and ends as min. With
    // limits 01.01.1900 and 31.12.2100, a date in 1850 gives 01.01.1900 and one in 2150 gives
    // 31.12.2100. The upper test comes last, so max wins if the limits are ever crossed.
    const QVariant d = mdlOlmazsaOlmaz::gdtTrhOnar(v, true);
    QDate out = d.typeId() == QMetaType::QDate ? d.toDate() : QDate();
    if (!out.isValid() || out < min)
        out = min;
    if (out > max)
        out = max;
    return out;
}

QDate CtlTxtDate::value() const
{
    // A complete date in the box is returned as it stands, even before commit() has limited it.
    // Half-typed text or an impossible day such as 31.02.2024 falls back to the last accepted
    // date.
    const QDate d = QDate::fromString(edit_->text(), kFormat);
    return d.isValid() ? d : value_;
}

void CtlTxtDate::setValue(const QVariant &v)
{
    value_ = limited(v, min_, max_);
    showKept();
}

void CtlTxtDate::setMinDate(const QDate &d)
{
    min_ = d;
    // Limits the text in the box and not value_, so moving a limit also accepts an edit in
    // progress.
    setValue(edit_->text());
}

void CtlTxtDate::setMaxDate(const QDate &d)
{
    max_ = d;
    setValue(edit_->text());
}

void CtlTxtDate::setEnabled(bool v)
{
    QFrame::setEnabled(v);
    edit_->setEnabled(v);
}

void CtlTxtDate::refresh() { showKept(); }

void CtlTxtDate::showKept() { edit_->setText(value_.toString(kFormat)); }

void CtlTxtDate::commit()
{
    // Before the typed value is taken, it is limited.
    setValue(edit_->text());
    editing_ = false;
}

void CtlTxtDate::showCalendar()
{
    auto *pop = new QFrame(this, Qt::Popup);
    // The popup deletes itself on closing. It is also the context object of the connections below,
    // so they end with it.
    pop->setAttribute(Qt::WA_DeleteOnClose);
    pop->setObjectName(QStringLiteral("CalendarDrop"));
    pop->setFrameShape(QFrame::Box);
    auto *v = new QVBoxLayout(pop);
    auto *cal = new QCalendarWidget(pop);
    cal->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The range is set before the selection, since the selected date has to lie within it.
    cal->setMinimumDate(min_);
    cal->setMaximumDate(max_);
    cal->setSelectedDate(value());
    v->addWidget(cal);
    auto *row = new QHBoxLayout;
    auto *today = new QPushButton(QStringLiteral("Bugün"), pop);
    auto *none = new QPushButton(QStringLiteral("Boş"), pop);
    row->addWidget(today);
    row->addWidget(none);
    v->addLayout(row);
    // Moving the selection or paging through the months does not emit activated, so the popup
    // stays open while the user browses.
    connect(cal, &QCalendarWidget::activated, pop, [this, pop](QDate d) {
        setValue(d);
        emit Change();
        pop->close();
    });
    connect(today, &QPushButton::clicked, pop, [this, pop] {
        setValue(QDate::currentDate());
        emit Change();
        pop->close();
    });
    connect(none, &QPushButton::clicked, pop, [this, pop] {
        setValue(QString());
        emit Change();
        pop->close();
    });
    pop->move(mapToGlobal(QPoint(0, height())));
    pop->show();
}

QVariantMap CtlTxtDate::WriteProperties() const
{
    // Saves value_, the accepted date, so text not yet committed is not stored.
    return {{QStringLiteral("Enabled"), isEnabled()},   {QStringLiteral("Value"), value_},
            {QStringLiteral("MinDATE"), min_},           {QStringLiteral("MaxDATE"), max_},
            {QStringLiteral("BorderStyle"), borderStyle()}, {QStringLiteral("Font"), font()}};
}

void CtlTxtDate::ReadProperties(const QVariantMap &s)
{
    // Missing keys fall back to fixed defaults here, not to the current state; the font alone is
    // left as it was.
    setEnabled(s.value(QStringLiteral("Enabled"), true).toBool());
    // Read back into the fields as stored, without limiting.
    value_ = s.value(QStringLiteral("Value"), QDate(1963, 1, 27)).toDate();
    min_ = s.value(QStringLiteral("MinDATE"), QDate(1900, 1, 1)).toDate();
    max_ = s.value(QStringLiteral("MaxDATE"), QDate(2100, 12, 31)).toDate();
    setBorderStyle(s.value(QStringLiteral("BorderStyle"), 1).toInt());
    if (s.contains(QStringLiteral("Font")))
        setFont(s.value(QStringLiteral("Font")).value<QFont>());
    showKept();
}

bool CtlTxtDate::eventFilter(QObject *o, QEvent *e)
{
    if (o != edit_)
        return QFrame::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        // Set on entry, before anything is typed, so the first Esc after entering counts as a
        // cancel and leaving the box commits.
        editing_ = true;
        QTimer::singleShot(0, edit_, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut:
        // The comparison catches changes that do not set editing_, such as the Delete key or a
        // paste with the mouse.
        if (editing_ || edit_->text() != value_.toString(kFormat))
            commit();
        break;
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(e);
        int code = VirtualKeys::fromQtKey(ke->key(), ke->modifiers());
        int shift = VirtualKeys::shiftMaskOf(ke->modifiers());
        // Sent for each key press before any handling, while KeyDown() is kept for an Esc that has
        // nothing to cancel.
        emit KeyDownAll(code, shift);
        if (ke->key() == Qt::Key_Escape) {
            // Enter the box and press Esc twice: the first press restores the kept date and clears
            // editing_, the second finds nothing open and emits KeyDown() with 27. After Enter has
            // committed, a single Esc is enough.
            if (editing_ || edit_->text() != value_.toString(kFormat)) {
                showKept();  // cancels the edit, the owner does not see it
                editing_ = false;
            } else {
                int c = 27, s = shift;
                emit KeyDown(c, s);
            }
            return true;
        }
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            commit();
            // The key still goes on to the line edit, by which time the value is already limited.
            return false;
        }
        if (ke->key() == Qt::Key_F4 || (ke->key() == Qt::Key_Down && ke->modifiers() & Qt::AltModifier)) {
            showCalendar();
            return true;
        }
        const QString t = ke->text();
        // Control characters other than backspace skip the filter unless Ctrl is held, so Delete
        // goes straight to the line edit.
        if (!t.isEmpty() && (t.at(0).isPrint() || t.at(0).unicode() == 8 || ke->modifiers() & Qt::ControlModifier)) {
            int ascii = t.at(0).unicode();
            ascii = mdlTool::giKeyAscii(ascii, 3);
            // A directly connected slot can change the code: 0 swallows the key, and another code
            // from 32 up is inserted in place of the typed character.
            emit KeyPress(ascii);
            if (ascii == 0)
                return true;
            if (ascii != t.at(0).unicode() && ascii >= 32) {
                // A blank, "+", ",", "-", "." or "/" typed as the date separator.
                edit_->insert(QString(QChar(ascii)));
                editing_ = true;
                emit Change();
                return true;
            }
            // A code changed into 42 was already inserted above, so this is reached when "*"
            // itself was typed. value_ is not touched until the next commit.
            if (ascii == 42) {  // "*": today
                edit_->setText(QDate::currentDate().toString(kFormat));
                emit Change();
                return true;
            }
            editing_ = true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(e);
        emit KeyUp(VirtualKeys::fromQtKey(ke->key(), ke->modifiers()), VirtualKeys::shiftMaskOf(ke->modifiers()));
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(e);
        int b = buttonOf(me->button()), s = VirtualKeys::shiftMaskOf(me->modifiers());
        float x = float(me->position().x()), y = float(me->position().y());
        // Qt sends press, release, double click, release, so one double click gives MouseDown,
        // MouseUp, Click, DblClick, MouseUp, Click. The second press raises no MouseDown().
        if (e->type() == QEvent::MouseButtonPress)
            emit MouseDown(b, s, x, y);
        else if (e->type() == QEvent::MouseButtonRelease) {
            emit MouseUp(b, s, x, y);
            emit Click();
        } else
            emit DblClick();
        break;
    }
    default:
        break;
    }
    return QFrame::eventFilter(o, e);
}

void CtlTxtDate::resizeEvent(QResizeEvent *e) { QFrame::resizeEvent(e); }

#include "moc_CtlTxtDate.cpp"
