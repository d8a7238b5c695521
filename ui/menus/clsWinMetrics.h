#pragma once
// The window-frame metrics reader without a font cache; `font` gives font n
// itself (1..6), nothing for other numbers.

#include "ui/menus/ClsMenuNCMetrics.h"

class clsWinMetrics : public WindowMetricsGetters
{
public:
    bool GetMetrics()
    {
        m_ = ClsMenuNCMetrics::standardMetrics();
        return true;
    }
    std::optional<QFont> font(int n) const { return ClsMenuNCMetrics::standardFont(n); }
};
