/*
 * Turns characters and Qt key codes into key events sent to the X server through the XTest
 * extension. open() has to succeed first; without a connection the other calls do nothing or
 * report failure. A character goes through keysymOf() and find(), which yield a keycode and a
 * level, and typeChar() holds the modifiers that level asks for; named keys go through
 * keysymOfKey() and key(). Both paths end in press(), whose events are queued until the XSync that
 * follows. The Qt headers stand before the Xlib ones, whose macros such as None and Bool would
 * break them.
 */
#include "XKeys.h"

#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace walk {

namespace {

Display *display(void *d) { return static_cast<Display *>(d); }

// The keysym of a character: Latin-1 is its own code; the Turkish letters
// have named keysyms; everything else the Unicode keysym.
unsigned long keysymOf(QChar ch)
{
    // The named letters must be caught before the Unicode rule, because find() compares keysyms
    // for equality: ş is U+015F and would become 0x0100015F, while XK_scedilla is a different
    // number.
    switch (ch.unicode()) {
    case u'ş': return XK_scedilla;
    case u'Ş': return XK_Scedilla;
    case u'ğ': return XK_gbreve;
    case u'Ğ': return XK_Gbreve;
    case u'ı': return XK_idotless;
    case u'İ': return XK_Iabovedot;
    case u'€': return XK_EuroSign;
    case u' ': return XK_space;
    default: break;
    }
    if (ch.unicode() < 0x100)
        return ch.unicode();
    return 0x01000000UL | ch.unicode();
}

// Gives 0 for a key it does not know, which key() turns into false without sending anything. Ctrl
// has no case here and can only be held through the ctrl flag of key().
unsigned long keysymOfKey(int k)
{
    switch (k) {
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Alt: return XK_Alt_L;
    case Qt::Key_Shift: return XK_Shift_L;
    case Qt::Key_Insert: return XK_Insert;
    default: break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return XK_F1 + (k - Qt::Key_F1);
    // Letters map to the lower-case keysym, so Qt::Key_C gives XK_a + 2, which is XK_c; a capital
    // comes from the shift flag of key().
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return XK_a + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return XK_0 + (k - Qt::Key_0);
    return 0;
}

}  // namespace

bool XKeys::open()
{
    if (dpy_)
        return true;
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_)
        return false;
    int ev = 0, err = 0, major = 0, minor = 0;
    // A non-null dpy_ has to mean that XTest is there too, since the guards in the other methods
    // test nothing else. A server without the extension therefore gets its connection closed and
    // the pointer reset.
    if (!XTestQueryExtension(display(dpy_), &ev, &err, &major, &minor)) {
        XCloseDisplay(display(dpy_));
        dpy_ = nullptr;
    }
    return dpy_ != nullptr;
}

XKeys::~XKeys()
{
    if (dpy_)
        XCloseDisplay(display(dpy_));
}

void XKeys::focus(unsigned long window)
{
    if (!dpy_ || !window)
        return;
    Window now = 0;
    int revert = 0;
    XGetInputFocus(display(dpy_), &now, &revert);
    if (now == Window(window))
        return;
    // The window has to be viewable, or the server answers with a BadMatch error. XSync waits
    // until the server has handled the request.
    XSetInputFocus(display(dpy_), Window(window), RevertToParent, CurrentTime);
    XSync(display(dpy_), False);
}

bool XKeys::hasKey(QChar ch) const
{
    unsigned kc = 0;
    int level = 0;
    return dpy_ && find(keysymOf(ch), &kc, &level);
}

QString XKeys::useTurkishQ()
{
    if (!dpy_)
        return QStringLiteral("no display");
    // The server copies a device's map into the core keyboard when that
    // device types next: the XTest keyboard types once first.
    key(Qt::Key_Shift, false, false, false);
    QProcess set;
    set.start(QStringLiteral("setxkbmap"), {QStringLiteral("tr")});
    // waitForFinished() is false after a failed start as well as after 20 seconds, so a missing
    // setxkbmap also ends here, with nothing behind the prefix.
    if (!set.waitForFinished(20000) || set.exitCode() != 0)
        return QStringLiteral("setxkbmap tr: ") + QString::fromLocal8Bit(set.readAllStandardError());
    // An exit code of 0 does not prove that the server took the map, so the layout itself is asked
    // before the fallback is tried.
    if (hasKey(u'ş') && hasKey(u'İ'))
        return QString();
    QProcess print;
    // The shell is there for the pipe; the exit code it returns is that of xkbcomp, the last
    // command.
    print.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("setxkbmap -print -layout tr | xkbcomp -w0 -xkb - -")});
    if (!print.waitForFinished(20000) || print.exitCode() != 0)
        return QStringLiteral("xkbcomp: ") + QString::fromLocal8Bit(print.readAllStandardError());
    const QString why = setKeys(print.readAllStandardOutput());
    if (!why.isEmpty())
        return why;
    // Turkish Q has '@' on AltGr+Q, so this check also covers the third-level column that
    // setKeys() writes.
    return hasKey(u'ş') && hasKey(u'İ') && hasKey(u'@') ? QString() : QStringLiteral("the Turkish keys did not take");
}

QString XKeys::setKeys(const QByteArray &keymapText)
{
    if (!dpy_)
        return QStringLiteral("no display");
    const QString text = QString::fromUtf8(keymapText);
    QHash<QString, int> codes;
    static const QRegularExpression code(QStringLiteral("^\\s*<([A-Z0-9+-]+)>\\s*=\\s*(\\d+)\\s*;"),
                                         QRegularExpression::MultilineOption);
    // A line such as <AE01> = 10; gives codes["AE01"] = 10. Digits must follow the equals sign, so
    // alias lines are passed over.
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        codes.insert(m.captured(1), m.captured(2).toInt());
    }
    const qsizetype at = text.indexOf(QStringLiteral("xkb_symbols"));
    if (codes.isEmpty() || at < 0)
        return QStringLiteral("keymap text without keycodes or symbols");
    // The typing block: the digits row, the three letter rows and their neighbours.
    static const QRegularExpression key(QStringLiteral("key\\s+<((?:AE|AD|AC|AB)\\d\\d|TLDE|BKSL|LSGT)>\\s*\\{[^\\[]*\\[([^\\]]*)\\]"));
    int written = 0;
    for (auto it = key.globalMatch(text, at); it.hasNext();) {
        const auto m = it.next();
        // A key name without a keycode yields 0 and is skipped; 255 is the highest keycode the X
        // protocol has.
        const int kc = codes.value(m.captured(1), 0);
        if (kc <= 0 || kc > 255)
            continue;
        std::vector<KeySym> levels;
        for (const QString &name : m.captured(2).split(QLatin1Char(','))) {
            const QByteArray n = name.trimmed().toLatin1();
            const KeySym sym = n == "VoidSymbol" ? NoSymbol : XStringToKeysym(n.constData());
            levels.push_back(sym);
        }
        // A key may list fewer than four symbols; the padding keeps the reads below in range, and
        // longer lists are cut. A key with q, Q, at gets the columns q, Q, q, Q, at, NoSymbol.
        levels.resize(4, NoSymbol);
        // Core columns: group 1 levels 1-2, group 2 levels 1-2, group 1 levels 3-4.
        KeySym cols[6] = {levels[0], levels[1], levels[0], levels[1], levels[2], levels[3]};
        XChangeKeyboardMapping(display(dpy_), kc, 6, cols, 1);
        ++written;
    }
    XSync(display(dpy_), False);
    return written > 40 ? QString() : QStringLiteral("only %1 keys in the keymap text").arg(written);
}

// Levels form the outer loop, so the lowest level holding the keysym wins, whatever the keycode: a
// character found both plain and under AltGr is typed plain. The outputs are written only on
// success. The connection must be open, which the callers check.
bool XKeys::find(unsigned long keysym, unsigned *keycode, int *level) const
{
    int lo = 0, hi = 0;
    XDisplayKeycodes(display(dpy_), &lo, &hi);
    hi = qMin(hi, 97);  // the keyboard's main block, not the media keys
    // Levels: 0 plain, 1 Shift, 2 AltGr, 3 Shift+AltGr (of the first group).
    for (int l = 0; l < 4; ++l)
        for (int kc = lo; kc <= hi; ++kc)
            if (XkbKeycodeToKeysym(display(dpy_), KeyCode(kc), 0, l) == keysym) {
                *keycode = unsigned(kc);
                *level = l;
                return true;
            }
    return false;
}

// Releases are not counted, so a capital typed with Shift adds 2 to sent_: one for Shift, one for
// the letter.
void XKeys::press(unsigned keycode, bool down)
{
    XTestFakeKeyEvent(display(dpy_), keycode, down ? True : False, CurrentTime);
    if (down)
        ++sent_;
}

bool XKeys::typeChar(QChar ch)
{
    if (!dpy_)
        return false;
    unsigned kc = 0;
    int level = 0;
    if (!find(keysymOf(ch), &kc, &level))
        return false;
    const unsigned shift = XKeysymToKeycode(display(dpy_), XK_Shift_L);
    const unsigned altGr = XKeysymToKeycode(display(dpy_), XK_ISO_Level3_Shift);
    // Tested before the first press, so that giving up leaves no modifier held down. The bits of
    // the level name the modifiers, 1 for Shift and 2 for AltGr; level 3 is 2 + 1 and holds both.
    if ((level & 2) && !altGr)
        return false;
    if (level & 1)
        press(shift, true);
    if (level & 2)
        press(altGr, true);
    press(kc, true);
    press(kc, false);
    // Modifiers go up after the key and in reverse order; one left down would change whatever is
    // typed next.
    if (level & 2)
        press(altGr, false);
    if (level & 1)
        press(shift, false);
    XSync(display(dpy_), False);
    return true;
}

bool XKeys::key(int qtKey, bool shift, bool ctrl, bool alt)
{
    if (!dpy_)
        return false;
    const unsigned long sym = keysymOfKey(qtKey);
    const unsigned kc = sym ? XKeysymToKeycode(display(dpy_), sym) : 0;
    if (!kc)
        return false;
    // A zero entry is not pressed: either its flag is off or the layout has no such key. Alt is
    // left out when it is the key itself, so that it is not pressed twice.
    const unsigned mods[] = {shift ? unsigned(XKeysymToKeycode(display(dpy_), XK_Shift_L)) : 0u,
                             ctrl ? unsigned(XKeysymToKeycode(display(dpy_), XK_Control_L)) : 0u,
                             alt && qtKey != Qt::Key_Alt ? unsigned(XKeysymToKeycode(display(dpy_), XK_Alt_L)) : 0u};
    for (unsigned m : mods)
        if (m)
            press(m, true);
    press(kc, true);
    press(kc, false);
    for (int i = 2; i >= 0; --i)
        if (mods[i])
            press(mods[i], false);
    XSync(display(dpy_), False);
    return true;
}

}  // namespace walk
