/*
 * An edit control for a grid cell that holds two line edits, one for numbers and one for plain or
 * password text, and shows the one for the current type. Key presses in the numeric box are caught
 * by eventFilter and mostly go to numericKey, which edits a copy of the text, reads it as a
 * number, formats it again and works out the new caret position. formatNumber and readNumber are
 * the two directions of that conversion and share the separators that detectSeparators derives
 * from the format. eventRaise_ switches the control's own Change reports on and off.
 */
#include "ui/forms/ctrlGridText.h"

#include "common/helpers/QxCore.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <cmath>

namespace {

// "#,##0.00" style pictures: grouping when the integer part holds ",", decimals
// from the placeholders after "."; the named formats as the grid reads them.
void cgtPicture(const QString &format, bool *grouping, int *decimals)
{
    // Only the part before the first ";" counts. "#,##0.00;(#,##0.00)" is read as "#,##0.00" and
    // gives grouping with two decimals.
    QString f = format.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString low = f.toLower();
    if (low == QLatin1String("standard"))
        f = QStringLiteral("#,##0.00");
    else if (low == QLatin1String("fixed"))
        f = QStringLiteral("0.00");
    else if (low == QLatin1String("general number") || f.isEmpty())
        f = QStringLiteral("0");
    // Without a point the whole picture is the integer part. Only a comma in that part switches
    // grouping on.
    const int dot = f.indexOf(QLatin1Char('.'));
    *grouping = f.left(dot < 0 ? f.size() : dot).contains(QLatin1Char(','));
    int d = 0;
    // Counting stops at the first character that is no placeholder, so "0.0#%" gives two decimals.
    if (dot >= 0)
        for (int i = dot + 1; i < f.size() && (f.at(i) == QLatin1Char('0') || f.at(i) == QLatin1Char('#')); ++i)
            ++d;
    *decimals = d;
}

}  // namespace

ctrlGridText::ctrlGridText(QWidget *parent)
    : QWidget(parent)
    , txtNumeric_(new QLineEdit(this))
    , txtString_(new QLineEdit(this))
    , cmdButton_(new QToolButton(this))
{
    setObjectName(QStringLiteral("ctrlGridText"));
    txtNumeric_->setObjectName(QStringLiteral("txtNumeric"));
    txtString_->setObjectName(QStringLiteral("txtString"));
    cmdButton_->setObjectName(QStringLiteral("cmdButton"));
    cmdButton_->setText(QStringLiteral("…"));
    cmdButton_->hide();
    for (QLineEdit *box : {txtNumeric_, txtString_}) {
        box->setFrame(false);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &ctrlGridText::textChanged);
    }
    // Nothing is pasted into the numeric box, nor copied out of the password box.
    txtNumeric_->setContextMenuPolicy(Qt::NoContextMenu);
    txtNumeric_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The focus goes back to the text box only after the slots of ButtonClick have run, so typing
    // can go on once they are done.
    connect(cmdButton_, &QToolButton::clicked, this, [this] {
        if (eventRaise_)
            emit ButtonClick();
        if (QLineEdit *b = activeBox())
            b->setFocus();
    });
    setFocusProxy(txtNumeric_);
    resize(118, 18);
    setTextType(Numeric);
}

// Returns null for a type outside the three known ones; callers have to test for it.
QLineEdit *ctrlGridText::activeBox() const
{
    if (textType_ == Numeric)
        return txtNumeric_;
    if (textType_ == Password || textType_ == PlainText)
        return txtString_;
    return nullptr;
}

// The text is not moved from one box to the other. Any other mode hides both boxes, and value() is
// then an invalid QVariant.
void ctrlGridText::setTextType(int mode)
{
    textType_ = mode;
    txtNumeric_->hide();
    txtString_->hide();
    // Resets the echo mode on each change of type, so an echo mode chosen through setPasswordChar
    // lasts only until the next call.
    txtString_->setEchoMode(QLineEdit::Normal);
    if (mode == Password) {
        txtString_->setEchoMode(QLineEdit::Password);
        txtString_->setContextMenuPolicy(Qt::NoContextMenu);
        txtString_->show();
        setFocusProxy(txtString_);
    } else if (mode == PlainText) {
        txtString_->setContextMenuPolicy(Qt::DefaultContextMenu);
        txtString_->show();
        setFocusProxy(txtString_);
    } else if (mode == Numeric) {
        txtNumeric_->show();
        setFocusProxy(txtNumeric_);
        detectSeparators();
    }
}

void ctrlGridText::setTextFormat(const QString &format)
{
    format_ = format;
    detectSeparators();
}

void ctrlGridText::detectSeparators()
{
    bool grouping = false;
    int d = 0;
    cgtPicture(format_, &grouping, &d);
    // Under the Turkish settings "." groups and "," is the decimal sign.
    decimals_ = d;
    // An empty separator stands for "no decimals", and numericKey tests for exactly that.
    decSep_ = d > 0 ? QStringLiteral(",") : QString();
    thouSep_ = grouping ? QStringLiteral(".") : QString();
    if (textType_ == Numeric) {
        bool ok = false;
        // The old text can still be read under the new separators because readNumber drops every
        // point anyway: "1.234,00" under the new format "0.00" becomes "1234,00".
        const double v = readNumber(txtNumeric_->text(), &ok);
        // Reformatting is no edit by the user, so Change is held back. The former state is put
        // back rather than plain true, in case the events were already off.
        const bool keep = eventRaise_;
        eventRaise_ = false;
        txtNumeric_->setText(txtNumeric_->text().isEmpty() ? QString() : formatNumber(ok ? v : 0));
        eventRaise_ = keep;
    }
}

QString ctrlGridText::formatNumber(double v) const
{
    // The sign is taken after rounding, so a small negative value that rounds to 0 shows no minus.
    const double r = qx::roundApp(v, decimals_);
    const bool neg = r < 0;
    const double a = std::fabs(r);
    QString digits = QString::number(a, 'f', decimals_);
    QString ip = digits.section(QLatin1Char('.'), 0, 0);
    const QString fp = decimals_ > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    // Works from the right and stops before index 0, so three digits get no leading separator.
    // "1234567" takes one at 4 and then at 1, giving "1.234.567"; -1234.5 with two decimals ends
    // up as "-1.234,50".
    if (!thouSep_.isEmpty())
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, thouSep_);
    QString out = ip;
    if (decimals_ > 0)
        out += decSep_ + fp;
    return (neg && a != 0 ? QStringLiteral("-") : QString()) + out;
}

double ctrlGridText::readNumber(const QString &t, bool *ok) const
{
    QString n = t.trimmed();
    if (!thouSep_.isEmpty())
        n.remove(thouSep_);
    // A point is never a decimal sign here, even without grouping: "1.234,50" is read as 1234.5
    // but "12.5" as 125. Text made from a C-style number must have its point turned into a comma
    // first.
    n.remove(QLatin1Char('.'));
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    double d = n.toDouble(&good);
    // An empty text or a lone "-" gives 0, but ok stays false, so a caller can tell it from a
    // typed zero.
    if (!good && (n == QLatin1String("-") || n.isEmpty()))
        d = 0;
    if (ok)
        *ok = good;
    return good ? d : 0;
}

// Takes a command or a character code: 1 moves to the start, 8 deletes backwards, 127 clears, 255
// moves to the end of the integer part, and a code without a case of its own, such as 0, only
// reformats.
void ctrlGridText::numericKey(int code)
{
    QString t = txtNumeric_->text();
    int p = txtNumeric_->cursorPosition();
    // q is the caret position just after the decimal sign, or 0 if there is none. In "12,50" q is
    // 3, so caret positions 0 to 2 belong to the integer side.
    const int q = decSep_.isEmpty() ? 0 : int(t.indexOf(decSep_)) + 1;
    const bool intSide = q == 0 || p < q;
    switch (code) {
    case 1:
        p = t.startsWith(QLatin1Char('-')) ? 1 : 0;
        break;
    case 8:
        if (p > 0) {
            // The decimal sign is never deleted; the caret just steps over it. Among the decimals
            // the caret needs one step more, because formatting pads the lost digit: from the end
            // of "12,50" p goes from 5 to 3, the text grows from 4 back to 5 characters, and the
            // caret lands on 4.
            if (QString(t.at(p - 1)) != decSep_) {
                t.remove(p - 1, 1);
                if (!intSide)
                    --p;
            }
            --p;
        }
        break;
    case 44:
    case 46:
        // The sign is already in the text whenever there are decimals, so the key only moves the
        // caret behind it.
        if (decimals_ > 0 && q > 0)
            p = q;
        break;
    case 45:
        if (t.startsWith(QLatin1Char('-'))) {
            t.remove(0, 1);
            --p;
        } else if (negative_) {
            t.prepend(QLatin1Char('-'));
            ++p;
        }
        break;
    case 127:
        t.clear();
        break;
    case 255:
        p = q > 0 ? q - 1 : int(t.size());
        break;
    default:
        if (code >= '0' && code <= '9') {
            QString c = t;
            c.insert(p, QChar(code));
            // The digit is tried on a copy first, so a refusal leaves the text untouched. The
            // limit applies to the size without the sign, and a limit of 0 or less means none.
            const double v = readNumber(c);
            if (maxValue_ > 0 && std::fabs(v) > maxValue_)
                return;  // over the limit: refused, the caret stays
            // At the end of the decimals there is no room left, so the digit is ignored.
            if (!(q > 0 && p == t.size())) {
                t = c;
                ++p;
                // Inserting among the decimals makes the text one longer than its formatted form,
                // and the second step makes up for it. Typing 7 after the comma in "12,50" gives
                // "12,750" with p at 5; formatted back to 5 characters, the caret ends at 4, just
                // behind the 7.
                if (!intSide)
                    ++p;
            }
        }
        break;
    }
    if (t.isEmpty()) {
        t = formatNumber(0);
        p = 1;
    }
    // Matters when negative values are switched off while a negative number is shown:
    // setNegativeValue calls in with code 0, and the sign goes here.
    if (t.startsWith(QLatin1Char('-')) && !negative_) {
        t.remove(0, 1);
        --p;
    }
    // Deleting the 1 of "1.234" leaves ".234"; the separator at the front has to go so that the
    // length comparison below counts right.
    if (!thouSep_.isEmpty() && t.startsWith(thouSep_))
        t.remove(0, thouSep_.size());
    const bool neg = t.startsWith(QLatin1Char('-'));
    QString f = formatNumber(readNumber(t));
    if (neg && !f.startsWith(QLatin1Char('-')))
        f.prepend(QLatin1Char('-'));  // a sign typed before the digits stays
    // The caret shifts by as much as formatting lengthened or shortened the text. Typing 5 after
    // "234" in "234,00" gives "2345,00" with p at 4; "2.345,00" is one longer, so the caret goes
    // to 5.
    int np = p + int(f.size()) - int(t.size());
    if (np < 0) {
        const int at = decSep_.isEmpty() ? -1 : int(format_.indexOf(QLatin1Char('.')));
        np = at >= 0 ? at : int(format_.size());
    }
    inKey_ = true;
    txtNumeric_->setText(f);
    // Has to follow setText, which moves the caret to the end.
    txtNumeric_->setCursorPosition(qBound(0, np, int(f.size())));
    inKey_ = false;
}

void ctrlGridText::SpacialKeyPress(int keyAscii)
{
    numericKey(keyAscii);
}

void ctrlGridText::textChanged()
{
    if (!eventRaise_)
        return;
    changed_ = true;
    emit Change();
}

bool ctrlGridText::eventFilter(QObject *o, QEvent *e)
{
    auto *box = qobject_cast<QLineEdit *>(o);
    if (!box)
        return QWidget::eventFilter(o, e);
    const bool numeric = box == txtNumeric_;
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        // Special keys get a number for KeyDown, with F1 to F12 as 112 to 123. A code of 0 marks
        // an ordinary character key.
        int code = 0;
        switch (k->key()) {
        case Qt::Key_Return: case Qt::Key_Enter: code = 13; break;
        case Qt::Key_Escape: code = 27; break;
        case Qt::Key_Home: code = 36; break;
        case Qt::Key_End: code = 35; break;
        case Qt::Key_Left: code = 37; break;
        case Qt::Key_Up: code = 38; break;
        case Qt::Key_Right: code = 39; break;
        case Qt::Key_Down: code = 40; break;
        case Qt::Key_Delete: code = 46; break;
        case Qt::Key_Backspace: code = 8; break;
        default:
            if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12)
                code = 112 + (k->key() - Qt::Key_F1);
            break;
        }
        int shift = ((k->modifiers() & Qt::ShiftModifier) ? 1 : 0) | ((k->modifiers() & Qt::ControlModifier) ? 2 : 0);
        if ((code != 0 || shift != 0) && eventRaise_) {
            emit KeyDown(code, shift);
            // One of the two was non-zero before the signal, so both can be zero here only if a
            // slot cleared them; the key is then swallowed.
            if (code == 0 && shift == 0)
                return true;
        }
        const bool blocked = numeric || textType_ == Password;
        if (blocked && (k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Copy)
                        || k->matches(QKeySequence::Cut)))
            return true;
        if (!numeric || !eventRaise_)
            return false;
        // A digit inserted before the minus would give text such as "5-12", which cannot be read
        // as a number.
        if (txtNumeric_->text().startsWith(QLatin1Char('-')) && txtNumeric_->cursorPosition() == 0)
            txtNumeric_->setCursorPosition(1);
        switch (code) {
        case 27:
            // Brings back the number noted at FocusIn. The comma is needed because readNumber
            // drops points and would turn 12.5 into 125. Slots of Cancel see the plain text;
            // numericKey(0) gives it its format afterwards.
            txtNumeric_->setText(QString::number(oldValue_, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
            emit Cancel();
            numericKey(0);
            return false;
        case 36:
            numericKey(1);
            return true;
        case 37:
            if (txtNumeric_->text().startsWith(QLatin1Char('-')) && txtNumeric_->cursorPosition() == 1)
                return true;
            return false;
        case 46:
            numericKey(127);
            return true;
        case 8:
            numericKey(8);
            return true;
        default:
            break;
        }
        if (code != 0)
            return false;  // arrows and function keys move the caret as usual
        if (k->text().isEmpty())
            return false;
        int ch = k->text().at(0).unicode();
        // The keypad's decimal key is the decimal sign whatever the layout sends.
        if ((k->modifiers() & Qt::KeypadModifier) && (ch == '.' || ch == ','))
            ch = ',';
        emit KeyPress(ch);
        // Control characters, those below 32, are reported through KeyPress but never reach the
        // text.
        if (ch != 0 && ch >= 32)
            numericKey(ch);
        return true;  // the box never inserts a character itself
    }
    case QEvent::FocusIn:
        if (numeric && eventRaise_) {
            bool ok = false;
            const double v = readNumber(txtNumeric_->text(), &ok);
            oldValue_ = (!txtNumeric_->text().isEmpty() && ok) ? v : 0;
            // Queued because this filter runs before the line edit handles the focus event itself,
            // which may select the text or move the caret. Placing the caret at once would be
            // undone.
            QMetaObject::invokeMethod(this, [this] { numericKey(255); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The selection paste of the middle button is refused where paste is.
        if (static_cast<QMouseEvent *>(e)->button() == Qt::MiddleButton && (numeric || textType_ == Password))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

// An empty or unreadable numeric box gives a 16-bit 0, while a readable number comes back as a
// double.
QVariant ctrlGridText::value() const
{
    if (textType_ == Numeric) {
        bool ok = false;
        const double d = readNumber(txtNumeric_->text(), &ok);
        return ok ? QVariant(d) : QVariant(qint16(0));
    }
    if (textType_ == Password || textType_ == PlainText)
        return txtString_->text();
    return QVariant();
}

void ctrlGridText::setValue(const QVariant &v)
{
    const bool empty = qx::isEmptyOrNull(v);
    if (textType_ == Numeric) {
        bool ok = false;
        // Strings are read by the rules of readNumber, other types are converted directly: the
        // string "12.5" becomes 125, the double 12.5 stays 12.5.
        const double d = empty ? 0 : (v.typeId() == QMetaType::QString ? readNumber(v.toString(), &ok) : v.toDouble());
        txtNumeric_->setText(empty ? QString() : formatNumber(d));
    } else if (textType_ == Password || textType_ == PlainText) {
        txtString_->setText(empty ? QString() : v.toString());
        txtString_->setCursorPosition(int(txtString_->text().size()));
    }
    if (eventRaise_) {
        // Reports Change even when the new value left the text as it was, a case in which the line
        // edit sends no signal of its own.
        changed_ = true;
        emit Change();
    }
    // The flag ends up set only for a visible control, so filling it while hidden does not count
    // as a change.
    changed_ = isVisible();
}

QString ctrlGridText::DisplayValue() const
{
    const QLineEdit *b = activeBox();
    return b ? b->text() : QString();
}

int ctrlGridText::SelStart() const
{
    const QLineEdit *b = activeBox();
    return b ? b->cursorPosition() : 0;
}

// The limit is checked only as digits are typed. Setting it reformats the present text but does
// not cut down a larger value.
void ctrlGridText::setMaxValue(double v)
{
    maxValue_ = v;
    if (textType_ == Numeric && !txtNumeric_->text().isEmpty())
        numericKey(0);
}

void ctrlGridText::setNegativeValue(bool v)
{
    negative_ = v;
    if (textType_ == Numeric && !txtNumeric_->text().isEmpty())
        numericKey(0);
}

void ctrlGridText::setButtonVisible(bool v)
{
    buttonVisible_ = v;
    cmdButton_->setVisible(v);
    layoutChildren();
}

QString ctrlGridText::ToolTipText() const { return cmdButton_->toolTip(); }
void ctrlGridText::setToolTipText(const QString &t) { cmdButton_->setToolTip(t); }
// Affects the text box only; 0 or less is ignored and keeps the earlier length.
void ctrlGridText::setMaxLength(int n) { if (n > 0) txtString_->setMaxLength(n); }

void ctrlGridText::setPasswordChar(const QString &c)
{
    passwordChar_ = c;
    txtString_->setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

bool ctrlGridText::Locked() const
{
    const QLineEdit *b = activeBox();
    return b && b->isReadOnly();
}

void ctrlGridText::setLocked(bool v)
{
    if (QLineEdit *b = activeBox())
        b->setReadOnly(v);
}

// A negative top and a width or height of 0 or less keep the present value; left is always
// applied.
void ctrlGridText::Move(int left, int top, int width, int height)
{
    setGeometry(left, top < 0 ? y() : top, width <= 0 ? this->width() : width, height <= 0 ? this->height() : height);
    layoutChildren();
}

void ctrlGridText::SetFocus()
{
    if (!isVisible())
        return;
    if (QLineEdit *b = activeBox())
        b->setFocus();
}

void ctrlGridText::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
}

void ctrlGridText::layoutChildren()
{
    // The button is square but at least 17 wide. At the initial 118 by 18 it takes 18 and leaves
    // 100 for the text; without it the box has the full width. Both boxes get the same place
    // because at most one of them is shown.
    const int b = buttonVisible_ ? qMax(17, height()) : 0;
    txtNumeric_->setGeometry(0, 0, width() - b, height());
    txtString_->setGeometry(0, 0, width() - b, height());
    if (buttonVisible_)
        cmdButton_->setGeometry(width() - b, 0, b, height());
}

#include "moc_ctrlGridText.cpp"
