/*
 * Takes window-frame metrics and standard fonts from QApplication and its style, keeping fixed
 * defaults where no style is set. GetMetrics empties the font cache and then refills m_, the
 * values behind the inherited getters. FontHandle fills the cache on first use, so a changed
 * desktop font shows up there only after ClearUp or GetMetrics. BoldenedFontHandle and font ask
 * standardFont directly and leave the cache alone.
 */
#include "ui/menus/ClsMenuNCMetrics.h"

#include "common/helpers/mdlTracing.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

std::optional<QFont> ClsMenuNCMetrics::standardFont(int n)
{
    switch (n) {
    case IconTitleFont:
        return QApplication::font("QListView");
    case CaptionFont:
    case SmallCaptionFont:
        return QApplication::font("QMdiSubWindowTitleBar");
    case MenuFont:
        return QApplication::font("QMenu");
    case StatusFont:
        return QApplication::font("QStatusBar");
    case MessageFont:
        return QApplication::font("QMessageBox");
    default:
        return std::nullopt;
    }
}

WindowMetricsValues ClsMenuNCMetrics::standardMetrics()
{
    WindowMetricsValues v;
    if (QStyle *s = QApplication::style()) {
        v.scrollWidth = s->pixelMetric(QStyle::PM_ScrollBarExtent);
        v.scrollHeight = v.scrollWidth;
        // The style can only raise the default of 22: a title bar of 18 keeps 22, one of 30 gives
        // 30.
        v.captionHeight = std::max(v.captionHeight, s->pixelMetric(QStyle::PM_TitleBarHeight));
    }
    const int menuText = QFontMetrics(QApplication::font("QMenu")).height();
    v.menuHeight = std::max(v.menuHeight, menuText + 4);
    v.menuWidth = v.menuHeight;
    return v;
}

bool ClsMenuNCMetrics::GetMetrics()
{
    QX_TRACE("ClsMenuNCMetrics", "GetMetrics");
    ClearUp();
    m_ = standardMetrics();
    read_ = true;
    return true;
}

void ClsMenuNCMetrics::ClearUp()
{
    QX_TRACE("ClsMenuNCMetrics", "ClearUp");
    for (auto &f : cache_)
        f.reset();
}

std::optional<QFont> ClsMenuNCMetrics::FontHandle(int n)
{
    if (n < 1 || n > 6)
        return std::nullopt;
    // The slot is n - 1, so the range check above must come first to keep 0 and 7 out of the
    // array.
    if (!cache_[n - 1])
        cache_[n - 1] = standardFont(n);
    return cache_[n - 1];
}

std::optional<QFont> ClsMenuNCMetrics::BoldenedFontHandle(int n)
{
    std::optional<QFont> f = standardFont(n);
    if (!f)
        return std::nullopt;
    f->setWeight(f->weight() >= QFont::Bold ? QFont::Black : QFont::Bold);
    return f;
}

QFont ClsMenuNCMetrics::font(int)
{
    return *standardFont(MenuFont);
}
