// Key events as the X server sends them for a Turkish Q keyboard: each
// character comes with the key that gives it and Shift or AltGr held, the way
// Qt's X platform reports them. Header-only, for window tests.
#pragma once

#include <QtCore/QString>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace quxor::testing {

struct TrKey {
    int key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods;
    QString text;
};

// How AltGr reaches the program: Qt on X reports it as the group switch (as
// the walks under Xvfb see), on Windows as Ctrl+Alt.
enum class AltGrAs { GroupSwitch, CtrlAlt };

inline TrKey trKey(QChar ch, AltGrAs altGr = AltGrAs::GroupSwitch)
{
    const Qt::KeyboardModifiers ag =
        altGr == AltGrAs::GroupSwitch ? Qt::GroupSwitchModifier : (Qt::ControlModifier | Qt::AltModifier);
    const QString t(ch);
    const char16_t u = ch.unicode();
    // Letters: the key is the letter's capital without the Turkish rule
    // ("i" and "ı" are both Key_I, "İ" is its own); Shift gives the capital.
    static const QString turkish = QStringLiteral("çğıöşüÇĞİÖŞÜ");
    if ((u >= 'a' && u <= 'z') || (turkish.contains(ch) && ch.isLower()))
        return {int(ch.toUpper().unicode()), Qt::NoModifier, t};
    if ((u >= 'A' && u <= 'Z') || turkish.contains(ch))
        return {int(u), Qt::ShiftModifier, t};
    if (u >= '0' && u <= '9')
        return {Qt::Key_0 + (u - '0'), Qt::NoModifier, t};
    struct Sym {
        char16_t ch;
        int key;
        int level;  // 0 plain, 1 Shift, 2 AltGr
    };
    static const Sym syms[] = {
        {u' ', Qt::Key_Space, 0},     {u'.', Qt::Key_Period, 0},     {u',', Qt::Key_Comma, 0},
        {u'-', Qt::Key_Minus, 0},     {u'*', Qt::Key_Asterisk, 0},   {u'<', Qt::Key_Less, 0},
        {u'"', Qt::Key_QuoteDbl, 0},  {u'!', Qt::Key_Exclam, 1},     {u'\'', Qt::Key_Apostrophe, 1},
        {u'^', Qt::Key_AsciiCircum, 1}, {u'+', Qt::Key_Plus, 1},     {u'%', Qt::Key_Percent, 1},
        {u'&', Qt::Key_Ampersand, 1}, {u'/', Qt::Key_Slash, 1},      {u'(', Qt::Key_ParenLeft, 1},
        {u')', Qt::Key_ParenRight, 1}, {u'=', Qt::Key_Equal, 1},     {u'?', Qt::Key_Question, 1},
        {u'_', Qt::Key_Underscore, 1}, {u':', Qt::Key_Colon, 1},     {u';', Qt::Key_Semicolon, 1},
        {u'>', Qt::Key_Greater, 1},   {u'@', Qt::Key_At, 2},         {u'#', Qt::Key_NumberSign, 2},
        {u'$', Qt::Key_Dollar, 2},    {u'{', Qt::Key_BraceLeft, 2},  {u'[', Qt::Key_BracketLeft, 2},
        {u']', Qt::Key_BracketRight, 2}, {u'}', Qt::Key_BraceRight, 2}, {u'\\', Qt::Key_Backslash, 2},
        {u'|', Qt::Key_Bar, 2},       {u'€', 0x20ac, 2},
    };
    for (const Sym &s : syms)
        if (s.ch == u)
            return {s.key, s.level == 0 ? Qt::NoModifier : (s.level == 1 ? Qt::ShiftModifier : ag), t};
    return {Qt::Key_unknown, Qt::NoModifier, t};
}

// Each character to the widget that has the focus at that moment, press and release.
inline void typeTr(const QString &text, AltGrAs altGr = AltGrAs::GroupSwitch)
{
    for (const QChar ch : text) {
        QWidget *w = QApplication::focusWidget();
        if (!w)
            return;
        const TrKey k = trKey(ch, altGr);
        QKeyEvent press(QEvent::KeyPress, k.key, k.mods, k.text);
        QApplication::sendEvent(w, &press);
        if (QWidget *now = QApplication::focusWidget())
            w = now;
        QKeyEvent release(QEvent::KeyRelease, k.key, k.mods, k.text);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
}

}  // namespace quxor::testing
