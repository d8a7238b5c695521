#pragma once
// One table between Qt keys and the Windows virtual-key codes that stored
// texts (menu shortcuts, shortcut-key definitions) keep. Shift masks are the
// stored form too: 1 Shift, 2 Ctrl, 4 Alt.

#include <Qt>

namespace VirtualKeys {

enum : int {
    VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
    VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34,
    VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
    VK_SNAPSHOT = 44, VK_INSERT = 45, VK_DELETE = 46, VK_LWIN = 91, VK_APPS = 93,
    VK_NUMPAD0 = 96, VK_MULTIPLY = 106, VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110,
    VK_DIVIDE = 111, VK_F1 = 112, VK_F12 = 123, VK_F24 = 135
};

enum ShiftMask : int { MaskShift = 1, MaskCtrl = 2, MaskAlt = 4 };

// Virtual-key code of a Qt key; the keypad modifier selects the numeric-pad
// codes. 0 when the key has no code.
int fromQtKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Qt key of a virtual-key code (numeric-pad codes give the digit keys);
// 0 when unknown.
int toQtKey(int vk);
// True for the numeric-pad codes, which need Qt::KeypadModifier.
bool isKeypadCode(int vk);

int shiftMaskOf(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers modifiersOf(int shiftMask);

}  // namespace VirtualKeys
