#pragma once
// The window-frame metrics reader without a font cache; `font` gives font n
// itself (1..6), nothing for other numbers.

#include "ui/menus/ClsMenuNCMetrics.h"

class clsWinMetrics
{
public:
    bool GetMetrics()
    {
        m_ = ClsMenuNCMetrics::standardMetrics();
        return true;
    }
    int borderWidth() const { return m_.borderWidth; }
    int ScrollWidth() const { return m_.scrollWidth; }
    int ScrollHeight() const { return m_.scrollHeight; }
    int CaptionWIdth() const { return m_.captionWidth; }
    int CaptionHeight() const { return m_.captionHeight; }
    int SMCaptionWIdth() const { return m_.smCaptionWidth; }
    int SMCaptionHeight() const { return m_.smCaptionHeight; }
    int MenuWidth() const { return m_.menuWidth; }
    int MenuHeight() const { return m_.menuHeight; }
    std::optional<QFont> font(int n) const { return ClsMenuNCMetrics::standardFont(n); }

private:
    WindowMetricsValues m_;
};
