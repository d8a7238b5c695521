/*
 * Puts the menus of a cPopupMenu on screen through Qt's own menu window while the menu object
 * keeps control of sizes, looks and typed letters. The widget tags each entry's style option with
 * its QAction, and the style reads the command id from that action's data to have the menu object
 * measure and draw the entry. Typed characters go to the menu object too, and its answer is played
 * back into QMenu as an ordinary key press. Both classes hold the menu by QPointer, so after its
 * destruction drawing falls back to Fusion and keys to plain QMenu handling.
 */
#include "ui/menus/PopupMenuStyle.h"

#include "ui/menus/MdlMenuDeclares.h"
#include "ui/menus/cPopupMenu.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

namespace {

constexpr int MenuCheckWidth = 15;

// Gives 0 when there is no option, when its styleObject is not a QAction, or when the action's
// data holds no number. Callers take 0 as "not an entry of ours" and leave it to Fusion, so an
// entry needs a non-zero command id to be drawn by the menu object.
int styleCommandOf(const QStyleOption *option)
{
    if (!option)
        return 0;
    const auto *action = qobject_cast<const QAction *>(option->styleObject);
    return action ? action->data().toInt() : 0;
}

}  // namespace

PopupMenuStyle::PopupMenuStyle(cPopupMenu *menu)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), menu_(menu)
{
}

void PopupMenuStyle::drawControl(ControlElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    if (menu_ && element == CE_MenuItem) {
        const int cmd = styleCommandOf(option);
        if (cmd) {
            // DrawItem may change pen, brush or font; the save and restore keep that from reaching
            // the next entry.
            painter->save();
            menu_->DrawItem(*painter, cmd, option->rect, option->state & State_Selected);
            painter->restore();
            return;
        }
    }
    if (menu_ && element == CE_MenuEmptyArea) {
        // -1 stands for "no colour set" and must be tested first: it has the top bit set, so it
        // would otherwise count as a system-colour index.
        painter->fillRect(option->rect, MdlMenuDeclares::toQColor(
                                            menu_->MenuBackgroundColor() == -1
                                                ? MdlMenuDeclares::sysColour(
                                                      menu_->OfficeXpStyle()
                                                          ? MdlMenuDeclares::COLOR_WINDOW
                                                          : MdlMenuDeclares::COLOR_MENU)
                                                : menu_->MenuBackgroundColor()));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PopupMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    if (menu_ && (element == PE_PanelMenu || element == PE_FrameMenu)) {
        using namespace MdlMenuDeclares;
        const qint32 back = menu_->MenuBackgroundColor() == -1
                                ? sysColour(menu_->OfficeXpStyle() ? COLOR_WINDOW : COLOR_MENU)
                                : menu_->MenuBackgroundColor();
        const QRect r = option->rect;
        // Only the panel pass fills the background; the edge below is drawn in both passes.
        if (element == PE_PanelMenu) {
            if (!menu_->BackgroundPicture().isNull())
                TileArea(*painter, r.left(), r.top(), r.width(), r.height(),
                         menu_->BackgroundPicture(), 0);
            else
                painter->fillRect(r, toQColor(back));
        }
        // A one-pixel frame in the shadow colour (flat) or the raised edge.
        if (menu_->OfficeXpStyle()) {
            painter->setPen(toQColor(sysColour(COLOR_BTNSHADOW)));
            painter->setBrush(Qt::NoBrush);
            // A one-pixel pen draws one pixel past the rectangle's width and height, so a 100 x 50
            // area is outlined as 99 x 49 to keep the right and bottom lines inside.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            DrawMenuEdge(*painter, r, BDR_RAISEDOUTER | BDR_RAISEDINNER, BF_RECT, false);
        }
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize PopupMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                       const QSize &size, const QWidget *widget) const
{
    if (menu_ && type == CT_MenuItem) {
        const int cmd = styleCommandOf(option);
        if (cmd) {
            int w = 0, h = 0;
            // If MeasureItem gives a width of 100, the entry becomes 115 wide; the height is
            // passed on as it is.
            menu_->MeasureItem(cmd, w, h);
            // Menus add the width of a check mark to what an owner-drawn
            // entry asks for; the shortcut column relies on it.
            return QSize(w + MenuCheckWidth, h);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int PopupMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                                const QWidget *widget) const
{
    // The border must leave room for the edge drawn in drawPrimitive: 2 + 1 pixels for the raised
    // look, 1 + 0 for the flat one. Without a menu object the flat values apply.
    switch (metric) {
    case PM_MenuPanelWidth:
        return menu_ && !menu_->OfficeXpStyle() ? 2 : 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return menu_ && !menu_->OfficeXpStyle() ? 1 : 0;
    case PM_SubMenuOverlap:
        return 2;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int PopupMenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const
{
    switch (hint) {
    // Milliseconds the pointer rests on an entry before its submenu opens.
    case SH_Menu_SubMenuPopupDelay:
        return 200;
    case SH_Menu_FlashTriggeredItem:
    case SH_Menu_FadeOutOnHide:
        return 0;
    // Lets the selection rest on disabled entries too.
    case SH_Menu_AllowActiveAndDisabled:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

// --- the menu window --------------------------------------------------------------

PopupMenuWidget::PopupMenuWidget(cPopupMenu *owner, int menuHandle, QWidget *parent)
    : QMenu(parent), owner_(owner), handle_(menuHandle)
{
    // QMenu would otherwise merge neighbouring separators and hide those at either end.
    setSeparatorsCollapsible(false);
    setToolTipsVisible(false);
}

// The first match wins, and an action without data counts as command 0.
QAction *PopupMenuWidget::actionForCommand(int commandId) const
{
    for (QAction *a : actions())
        if (a->data().toInt() == commandId)
            return a;
    return nullptr;
}

void PopupMenuWidget::openSubmenu(QAction *action)
{
    if (!action || !action->menu())
        return;
    setActiveAction(action);
    // Calling the QMenu handler directly skips this class's own keyPressEvent, so the made-up key
    // is not offered to the menu object.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QMenu::keyPressEvent(&right);
}

void PopupMenuWidget::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // The base call fills the option first, so that the action set afterwards is what the style
    // receives.
    QMenu::initStyleOption(option, action);
    // The style finds the item behind the entry through its action.
    option->styleObject = const_cast<QAction *>(action);
}

void PopupMenuWidget::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Shift is left out on purpose of the test, so capitals count as typed characters, while Ctrl
    // and Alt combinations go to QMenu. Space is printable and is handled here as well; arrows,
    // Return and Esc are not.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (owner_ && plain && text.size() == 1 && text.at(0).isPrint()) {
        const int reply = owner_->plParseMenuChar(handle_, text.at(0));
        if (reply >= cPopupMenu::MenuCharExecute) {
            // The reply carries a position on top of MenuCharExecute: MenuCharExecute + 2 means
            // the third entry. The command id then leads from the menu object's list to the
            // matching action.
            const int position = reply - cPopupMenu::MenuCharExecute;
            const QList<cPopupMenu::MenuEntry> entries = owner_->menuEntries(handle_);
            if (position < entries.size()) {
                QAction *a = actionForCommand(entries[position].commandId);
                // A disabled entry or a separator is not run; the key is still swallowed below.
                if (a && a->isEnabled() && !a->isSeparator()) {
                    if (a->menu()) {
                        openSubmenu(a);
                    } else {
                        setActiveAction(a);
                        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                        QMenu::keyPressEvent(&enter);
                    }
                    event->accept();
                    return;
                }
            }
        }
        // Typed characters that name no entry do nothing, as with the
        // system menus.
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

// The handle tells the menu object which of its menus has come up, once QMenu has done its own
// show handling.
void PopupMenuWidget::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    if (owner_)
        owner_->onMenuShown(handle_, this);
}

#include "moc_PopupMenuStyle.cpp"
