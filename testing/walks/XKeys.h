#pragma once
// Keys typed through the X server, as a keyboard types them: each character
// is looked up in the server's current layout (the Turkish Q one under the
// walks) and sent by XTest with Shift or AltGr held where the layout puts it.

#include <QtCore/QString>

namespace walk {

class XKeys
{
public:
    // Opens its own connection to the display of $DISPLAY; false when there is none.
    bool open();
    bool isOpen() const { return dpy_ != nullptr; }
    ~XKeys();
    // Sends the character's key with its level; false when the layout has no key for it.
    bool typeChar(QChar ch);
    // A named key (Qt key code) with Shift, Ctrl and Alt as given.
    bool key(int qtKey, bool shift, bool ctrl, bool alt);
    // True when the server's layout has the key of `ch` (Ş tells a Turkish one).
    bool hasKey(QChar ch) const;
    // Writes the main keys of a compiled keymap (xkbcomp's text) into the
    // server's key map; for servers that take no XKB keymap upload. Empty on
    // success, else what failed.
    QString setKeys(const QByteArray &keymapText);
    // Sets the Turkish Q layout (setxkbmap tr); where the server keeps its
    // old map, its keys are written from the compiled layout. Empty on
    // success, else what failed.
    QString useTurkishQ();
    // Gives the X input focus to `window` (an X window id) when it lacks it:
    // without a window manager nothing else moves it to a new window.
    void focus(unsigned long window);
    // X key presses sent so far (modifiers included).
    int sent() const { return sent_; }

private:
    bool find(unsigned long keysym, unsigned *keycode, int *level) const;
    void press(unsigned keycode, bool down);
    void *dpy_ = nullptr;
    int sent_ = 0;
};

}  // namespace walk
