/*
 * Translates key codes both ways between Qt and the Windows virtual-key numbering, and packs Qt
 * modifiers into a small bit mask and back. Digits, letters and function keys go by range
 * arithmetic, while the remaining keys are looked up in two tables that both directions share, so
 * a row added to a table serves both. Several rows share a code, and the first match decides the
 * way back, so row order is part of the behaviour. No state is kept between calls.
 */
#include "ui/menus/VirtualKeys.h"

#include <array>

namespace VirtualKeys {

namespace {

struct VkPair {
    int qt;
    int vk;
};

// Keys whose codes are not the letter, digit or function-key ranges.
constexpr std::array<VkPair, 37> kVkTable{{
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},        {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},        {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},       {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},    {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},        {Qt::Key_Semicolon, 186},      {Qt::Key_Equal, 187},
    {Qt::Key_Comma, 188},           {Qt::Key_Minus, 189},          {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},           {Qt::Key_QuoteLeft, 192},      {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220},       {Qt::Key_BracketRight, 221},   {Qt::Key_Apostrophe, 222},
    {Qt::Key_Plus, 187},
}};

// Keypad operators when the keypad modifier is set.
constexpr std::array<VkPair, 6> kVkKeypad{{
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
}};

}  // namespace

int fromQtKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + (qtKey - Qt::Key_0) : '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    // The keypad table is asked first because Plus, Minus, Period, Comma and Slash stand in
    // kVkTable too: Plus gives 107 with the keypad modifier and 187 without it. A keypad key
    // missing here, such as Enter, falls through to the general table.
    if (keypad) {
        for (const auto &p : kVkKeypad)
            if (p.qt == qtKey)
                return p.vk;
    }
    for (const auto &p : kVkTable)
        if (p.qt == qtKey)
            return p.vk;
    return 0;
}

int toQtKey(int vk)
{
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    // The digit alone is returned, so 101 gives Key_5; a caller that must know it came from the
    // keypad asks isKeypadCode about the same code.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F24)
        return Qt::Key_F1 + (vk - VK_F1);
    for (const auto &p : kVkKeypad)
        if (p.vk == vk)
            return p.qt;
    // The first row with the code wins: 9 gives Key_Tab rather than Key_Backtab, 13 gives
    // Key_Return, and 187 gives Key_Equal although Key_Plus maps to it as well.
    for (const auto &p : kVkTable)
        if (p.vk == vk)
            return p.qt;
    return 0;
}

bool isKeypadCode(int vk)
{
    return vk >= VK_NUMPAD0 && vk <= VK_DIVIDE;
}

int shiftMaskOf(Qt::KeyboardModifiers modifiers)
{
    // Modifiers other than these three, such as Meta or the keypad flag, are dropped. Ctrl with
    // Shift gives 3.
    int mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        mask |= MaskShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        mask |= MaskCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        mask |= MaskAlt;
    return mask;
}

Qt::KeyboardModifiers modifiersOf(int shiftMask)
{
    Qt::KeyboardModifiers m;
    if (shiftMask & MaskShift)
        m |= Qt::ShiftModifier;
    if (shiftMask & MaskCtrl)
        m |= Qt::ControlModifier;
    if (shiftMask & MaskAlt)
        m |= Qt::AltModifier;
    return m;
}

}  // namespace VirtualKeys
