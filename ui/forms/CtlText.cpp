/*
 * Wraps a line edit and a push button in one widget and turns the line edit's events into signals
 * of that widget. Text, colours, the read-only flag and the echo mode live in the child itself,
 * and the accessors read and write them there. Button visibility is kept in a flag as well,
 * because layoutChildren() needs it to divide the width. An event filter on the line edit supplies
 * the key signals, and the two property methods save and restore the state under matching keys.
 */
#include "ui/forms/CtlText.h"

#include "ui/menus/VirtualKeys.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

CtlText::CtlText(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlText"));
    setFont(QFont(QStringLiteral("Verdana"), 7));
    resize(235, 28);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrame(false);
    cmdButton = new QPushButton(QStringLiteral("..."), this);
    cmdButton->setObjectName(QStringLiteral("cmdButton"));
    cmdButton->setFocusPolicy(Qt::NoFocus);
    cmdButton->hide();
    setFocusProxy(Text1);
    Text1->installEventFilter(this);
    // textChanged also fires for setText(), so setValue() and ReadProperties() raise Change()
    // whenever they alter the text, just as typing does.
    connect(Text1, &QLineEdit::textChanged, this, [this] { emit Change(); });
    connect(cmdButton, &QPushButton::clicked, this, [this] {
        emit ButtonClick();
        // A ButtonClick() slot has already run here and may have hidden the box, so visibility is
        // tested afterwards.
        if (Text1->isVisible())
            Text1->setFocus();
    });
    // A hidden widget gets no resizeEvent() yet from the resize() above, so the children are
    // placed by hand.
    layoutChildren();
}

void CtlText::setButtonVisible(bool v)
{
    // Stored before the layout runs, because layoutChildren() reads it. cmdButton->isVisible()
    // could not replace it: that stays false until the parents are shown too.
    buttonVisible_ = v;
    cmdButton->setVisible(v);
    layoutChildren();
}

bool CtlText::buttonEnabled() const { return cmdButton->isEnabled(); }
void CtlText::setButtonEnabled(bool v) { cmdButton->setEnabled(v); }
bool CtlText::Locked() const { return Text1->isReadOnly(); }
void CtlText::setLocked(bool v) { Text1->setReadOnly(v); }
QString CtlText::value() const { return Text1->text(); }
void CtlText::setValue(const QString &v) { Text1->setText(v); }
QColor CtlText::backColor() const { return Text1->palette().color(QPalette::Base); }
QColor CtlText::foreColor() const { return Text1->palette().color(QPalette::Text); }

void CtlText::setBackColor(const QColor &c)
{
    // Changing one role in a copy of the palette keeps the other roles, including a text colour
    // set through setForeColor().
    QPalette p = Text1->palette();
    p.setColor(QPalette::Base, c);
    Text1->setPalette(p);
}

void CtlText::setForeColor(const QColor &c)
{
    QPalette p = Text1->palette();
    p.setColor(QPalette::Text, c);
    Text1->setPalette(p);
}

QString CtlText::passwordChar() const { return Text1->echoMode() == QLineEdit::Password ? QStringLiteral("*") : QString(); }
// A non-empty string just switches masking on and the character itself is dropped: after
// setPasswordChar("x"), passwordChar() returns "*".
void CtlText::setPasswordChar(const QString &c) { Text1->setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password); }

QVariantMap CtlText::WriteProperties() const
{
    return {{QStringLiteral("Font"), font()},
            {QStringLiteral("ButtonVisible"), ButtonVisible()},
            {QStringLiteral("ButtonEnabled"), buttonEnabled()},
            {QStringLiteral("Locked"), Locked()},
            {QStringLiteral("Value"), value()},
            {QStringLiteral("BackColor"), backColor()},
            {QStringLiteral("ForeColor"), foreColor()},
            {QStringLiteral("PasswordChar"), passwordChar()}};
}

void CtlText::ReadProperties(const QVariantMap &s)
{
    // Each default is the current value, so a key missing from the map leaves its property as it
    // was.
    setFont(s.value(QStringLiteral("Font"), font()).value<QFont>());
    setButtonVisible(s.value(QStringLiteral("ButtonVisible"), ButtonVisible()).toBool());
    setButtonEnabled(s.value(QStringLiteral("ButtonEnabled"), buttonEnabled()).toBool());
    setLocked(s.value(QStringLiteral("Locked"), Locked()).toBool());
    setValue(s.value(QStringLiteral("Value"), value()).toString());
    setBackColor(s.value(QStringLiteral("BackColor"), backColor()).value<QColor>());
    setForeColor(s.value(QStringLiteral("ForeColor"), foreColor()).value<QColor>());
    setPasswordChar(s.value(QStringLiteral("PasswordChar"), passwordChar()).toString());
}

void CtlText::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutChildren();
}

void CtlText::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    layoutChildren();
}

void CtlText::layoutChildren()
{
    // At width 235 with a 22 pixel button, the edit is 213 wide and the button starts at x = 213;
    // without the button the edit takes all 235.
    const int b = buttonVisible_ ? buttonWidth_ : 0;
    Text1->setGeometry(0, 0, width() - b, height());
    if (buttonVisible_)
        cmdButton->setGeometry(width() - b, 0, b, height());
}

bool CtlText::eventFilter(QObject *o, QEvent *e)
{
    if (o == Text1) {
        if (e->type() == QEvent::FocusIn) {
            // Deferred to the next event loop pass, because a mouse press that gives the focus is
            // handled after FocusIn and would clear a selection made at once.
            QTimer::singleShot(0, Text1, &QLineEdit::selectAll);
        } else if (e->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(e);
            int code = VirtualKeys::fromQtKey(ke->key(), ke->modifiers());
            int shift = VirtualKeys::shiftMaskOf(ke->modifiers());
            // Keys without a code of their own ("(" is Shift+8, "Ş" a key of
            // its own) are typed like any other.
            emit KeyDown(code, shift);
            // Keys without text, such as the arrows, raise KeyDown() but not KeyPress(). The
            // number sent is a UTF-16 unit, so "Ş" arrives as 350.
            if (!ke->text().isEmpty()) {
                int ascii = ke->text().at(0).unicode();
                emit KeyPress(ascii);
            }
        } else if (e->type() == QEvent::KeyRelease) {
            auto *ke = static_cast<QKeyEvent *>(e);
            emit KeyUp(VirtualKeys::fromQtKey(ke->key(), ke->modifiers()), VirtualKeys::shiftMaskOf(ke->modifiers()));
        }
    }
    return QWidget::eventFilter(o, e);
}

#include "moc_CtlText.cpp"
