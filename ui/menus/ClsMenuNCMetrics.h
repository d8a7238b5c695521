#pragma once
// The system's window-frame metrics and its six standard fonts, as the
// popup menu and the form chrome read them. Font numbers: 1 icon title,
// 2 caption, 3 small caption, 4 menu, 5 status, 6 message.

#include <QtGui/QFont>
#include <optional>

struct WindowMetricsValues {
    int borderWidth = 1;
    int scrollWidth = 17;
    int scrollHeight = 17;
    int captionWidth = 36;
    int captionHeight = 22;
    int smCaptionWidth = 22;
    int smCaptionHeight = 22;
    int menuWidth = 19;
    int menuHeight = 19;
};

// The metric getters both metrics readers offer.
class WindowMetricsGetters
{
public:
    int borderWidth() const { return m_.borderWidth; }
    int ScrollWidth() const { return m_.scrollWidth; }
    int ScrollHeight() const { return m_.scrollHeight; }
    int CaptionWIdth() const { return m_.captionWidth; }
    int CaptionHeight() const { return m_.captionHeight; }
    int SMCaptionWIdth() const { return m_.smCaptionWidth; }
    int SMCaptionHeight() const { return m_.smCaptionHeight; }
    int MenuWidth() const { return m_.menuWidth; }
    int MenuHeight() const { return m_.menuHeight; }

protected:
    WindowMetricsValues m_;
};

class ClsMenuNCMetrics : public WindowMetricsGetters
{
public:
    enum FontNumber { IconTitleFont = 1, CaptionFont, SmallCaptionFont, MenuFont, StatusFont,
                      MessageFont };

    bool GetMetrics();
    void ClearUp();
    // Font `n` (1..6), kept until ClearUp; none for other numbers.
    std::optional<QFont> FontHandle(int n);
    // Font `n` made bold (weight 700, or 900 when it is bold already).
    std::optional<QFont> BoldenedFontHandle(int n);
    // The menu font, whatever number is asked for.
    QFont font(int n);

    // The standard font of a number, as the desktop gives it.
    static std::optional<QFont> standardFont(int n);
    static WindowMetricsValues standardMetrics();

private:
    std::optional<QFont> cache_[6];
    bool read_ = false;
};
