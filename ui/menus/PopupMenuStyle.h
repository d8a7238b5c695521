#pragma once
// How a cPopupMenu appears on screen: each of its menus becomes a
// PopupMenuWidget (a QMenu) whose entries are measured and drawn by the
// menu object itself through this style.

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProxyStyle>

class cPopupMenu;

class PopupMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit PopupMenuStyle(cPopupMenu *menu);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr, QStyleHintReturn *returnData = nullptr) const override;

private:
    QPointer<cPopupMenu> menu_;
};

class PopupMenuWidget : public QMenu
{
    Q_OBJECT

public:
    PopupMenuWidget(cPopupMenu *owner, int menuHandle, QWidget *parent);
    int menuHandle() const { return handle_; }
    QAction *actionForCommand(int commandId) const;
    // Opens the submenu of `action` as the keyboard would.
    void openSubmenu(QAction *action);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<cPopupMenu> owner_;
    int handle_;
};
