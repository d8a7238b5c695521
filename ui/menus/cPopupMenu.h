#pragma once
// The system's owner-drawn popup menu. The model is one flat, 1-based array
// of item records for all levels; the menus themselves are kept as small
// entry lists addressed by handles, and are shown through QMenu with our own
// drawing (PopupMenuStyle). Items are addressed by index (1..count) or by key
// (a text, compared without regard to case).

#include "ui/menus/PopupMenuItem.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QPainter;
class ClsMenuStoreMenu;
class ClsTAVOImageList;
class PopupMenuStyle;
class PopupMenuWidget;

class cPopupMenu : public QObject
{
    Q_OBJECT

public:
    // Entry flags of the menus, as the stored flag values give them.
    enum EntryFlag : int {
        MF_GRAYED = 1, MF_DISABLED = 2, MF_CHECKED = 8, MF_POPUP = 16, MF_MENUBARBREAK = 32,
        MF_MENUBREAK = 64, MF_OWNERDRAW = 256, MF_RADIOCHECK = 512, MF_SEPARATOR = 2048
    };
    static constexpr qint32 ChevronItemData = qint32(0xCAFECAFEu);
    static constexpr qint32 ToolbarItemData = 0x56291024;
    static constexpr int MenuCharExecute = 131072;

    explicit cPopupMenu(QObject *parent = nullptr);
    ~cPopupMenu() override;

    // --- object settings --------------------------------------------------------
    int firstItem() const { return firstItem_; }
    void setFirstItem(int v) { firstItem_ = v; }
    void setImageList(ClsTAVOImageList *list);
    ClsTAVOImageList *imageList() const;
    bool AcceleratorsActive() const;
    qint32 ActiveMenuBackgroundColor() const { return activeBack_; }
    void setActiveMenuBackgroundColor(qint32 c) { activeBack_ = c; }
    qint32 ActiveMenuForeColor() const { return activeFore_; }
    void setActiveMenuForeColor(qint32 c) { activeFore_ = c; }
    qint32 InActiveMenuForeColor() const { return inactiveFore_; }
    void setInActiveMenuForeColor(qint32 c) { inactiveFore_ = c; }
    qint32 MenuBackgroundColor() const { return menuBack_; }
    void setMenuBackgroundColor(qint32 c) { menuBack_ = c; }
    QImage BackgroundPicture() const { return picture_; }
    void setBackgroundPicture(const QImage &picture);
    void ClearBackgroundPicture();
    bool ButtonHighlight() const { return buttonHighlight_; }
    void setButtonHighlight(bool v) { buttonHighlight_ = v; }
    bool GradientHighlight() const { return gradientHighlight_; }
    void setGradientHighlight(bool v) { gradientHighlight_ = v; }
    int HeaderStyle() const { return headerStyle_ ? 1 : 0; }
    void setHeaderStyle(const QVariant &v);
    bool HideInfrequentlyUsed() const { return !showingInfrequent_; }
    void setHideInfrequentlyUsed(bool v);
    bool HighlightCheckedItems() const { return highlightChecked_; }
    void setHighlightCheckedItems(bool v) { highlightChecked_ = v; }
    bool ImageProcessHighlights() const { return imageProcess_; }
    void setImageProcessHighlights(bool v);
    bool NoMenuAnimation() const { return noAnimation_; }
    void setNoMenuAnimation(bool v) { noAnimation_ = v; }
    bool OfficeXpStyle() const { return officeXp_; }
    void setOfficeXpStyle(bool v) { officeXp_ = v; }
    int OptionIconIndex() const { return optionIcon_; }
    void setOptionIconIndex(int v) { optionIcon_ = v; }
    int TickIconIndex() const { return tickIcon_; }
    void setTickIconIndex(int v) { tickIcon_ = v; }
    QString Tag() const { return tag_; }
    void setTag(const QString &v) { tag_ = v; }
    // The item font; without one set, the application's menu font.
    QFont font() const;
    void setFont(const std::optional<QFont> &font);
    int textHeight() const { return textHeight_; }
    QWidget *hWndOwner() const { return owner_; }
    // Clears the menu first, then sets the owner.
    void setHWndOwner(QWidget *owner);
    QString CurrentlyRestoredKey() const { return restoredKey_; }

    // --- items ------------------------------------------------------------------
    int count() const { return int(items_.size()); }
    int IndexForKey(const QVariant &indexOrKey) const;
    int IDForItem(const QVariant &indexOrKey) const;
    int ItemForID(int id) const;
    const PopupMenuItem &item(int index) const { return items_[index - 1]; }

    QString caption(const QVariant &ik) const;
    void setCaption(const QVariant &ik, const QString &v);
    bool checked(const QVariant &ik);
    void setChecked(const QVariant &ik, bool v);
    bool Default(const QVariant &ik) const;
    void setDefault(const QVariant &ik, bool v);
    bool enabled(const QVariant &ik) const;
    void setEnabled(const QVariant &ik, bool v);
    bool Header(const QVariant &ik) const;
    void setHeader(const QVariant &ik, bool v);
    QString HelpText(const QVariant &ik) const;
    void setHelpText(const QVariant &ik, const QString &v);
    int ItemData(const QVariant &ik) const;
    void setItemData(const QVariant &ik, int v);
    int ItemIcon(const QVariant &ik) const;
    void setItemIcon(const QVariant &ik, int v);
    bool ItemInfrequentlyUsed(const QVariant &ik) const;
    void setItemInfrequentlyUsed(const QVariant &ik, bool v);
    QString ItemKey(int index) const;
    void setItemKey(int index, const QString &v);
    int ItemParentIndex(const QVariant &ik) const;
    int MenuItemHeight(const QVariant &ik) const;
    int MenuItemWidth(const QVariant &ik) const;
    bool OwnerDraw(const QVariant &ik) const;
    void setOwnerDraw(const QVariant &ik, bool v);
    bool RadioCheck(const QVariant &ik) const;
    void setRadioCheck(const QVariant &ik, bool v);
    bool RedisplayMenuOnClick(const QVariant &ik) const;
    void setRedisplayMenuOnClick(const QVariant &ik, bool v);
    bool ShowCheckAndIcon(const QVariant &ik) const;
    void setShowCheckAndIcon(const QVariant &ik, bool v);
    bool Visible(const QVariant &ik) const;
    void setVisible(const QVariant &ik, bool v);
    int hMenu(const QVariant &ik) const;
    // Visible and not hidden as infrequently used.
    bool ISVisible(int index) const;

    int addItem(const QString &sCaption, const QString &sHelptext = QString(), int lItemData = 0,
                int lParentIndex = 0, int lIconIndex = -1, bool bChecked = false,
                bool bEnabled = true, const QString &sKey = QString());
    int InsertItem(const QString &sCaption, const QVariant &vKeyBefore,
                   const QString &sHelptext = QString(), int lItemData = 0, int lIconIndex = -1,
                   bool bChecked = false, bool bEnabled = true, const QString &sKey = QString());
    int ReplaceItem(const QVariant &ik, const std::optional<QString> &sCaption = std::nullopt,
                    const std::optional<QString> &sHelpText = std::nullopt,
                    std::optional<int> lItemData = std::nullopt,
                    std::optional<int> lIconIndex = std::nullopt,
                    std::optional<bool> bChecked = std::nullopt,
                    std::optional<bool> bEnabled = std::nullopt);
    void RemoveItem(const QVariant &ik);
    int ClearSubMenusOfItem(const QVariant &ik);
    void clear();
    void GroupToggle(const QVariant &ik, bool xv_bln_Radio = true);
    QString puRadioSelectedKey_str(const QString &xv_str_group) const;
    bool IsMenuItemExist(const QVariant &ik) const;
    void initKeys();
    QString keyList() const { return keyList_; }

    // 9 after an access with an index or key that no item has; 0 otherwise.
    int lastError() const { return lastError_; }

    // --- display ----------------------------------------------------------------
    // Shows the menu holding item lIndex at a screen point; returns the chosen
    // item's index, 0 when nothing was chosen.
    int ShowPopupAbsolute(int lLeftPixel, int lTopPixel, int lIndex, bool bTryToKeepLeft = false);
    // Twips in the owner's client area, an optional rectangle to keep clear.
    int ff_lng_ShowMenu(int xv_lng_left, int xv_lng_top, int xv_lng_ExcLeft = 0,
                        int xv_lng_ExcTop = 0, int xv_lng_ExcRight = 0, int xv_lng_ExcBottom = 0,
                        bool xv_bln_TrayToKeepLeft = false, int itemIndex = 0);
    void CreateSubClass(QWidget *window);
    void DestroySubClass();
    QWidget *subclassedWindow() const { return subclassed_; }
    void EmulateMenuClick(int wID);
    bool CanRaiseClick(int id) const;
    bool RaiseClickEvent(int id);
    // A shortcut key from the key filter; true when an item took it.
    bool AcceleratorPress(int keyCode, int shiftMask);
    // The reply to a typed menu character: items before the match plus
    // MenuCharExecute, 0 when no item of that menu has the accelerator.
    int plParseMenuChar(int menuHandle, QChar ch) const;
    void ToolbarMenuChevronPress();
    bool isTracking() const { return tracking_; }
    // The open menu window while a menu is shown (for tests and drivers).
    QMenu *activeMenuWidget() const;

    static int twipsPerPixelX();
    static int twipsPerPixelY();
    // Where a popup of `size` goes: at `pt`, kept on `screen`, and, when
    // `exclude` is not empty, moved off it (below or above it when `vertical`,
    // else beside it).
    static QPoint clampedPopupPosition(const QPoint &pt, const QSize &size, const QRect &screen,
                                       const QRect &exclude, bool vertical);

    // --- the menus behind the items -------------------------------------------------
    struct MenuEntry {
        int id = 0;        // command id, or the submenu handle of a popup entry
        int commandId = 0;
        int flags = 0;
        int itemData = 0;
        int subMenu = 0;
    };
    int topMenu() const { return topMenu_; }
    QList<MenuEntry> menuEntries(int menuHandle) const { return menus_.value(menuHandle); }
    bool menuExists(int menuHandle) const { return menus_.contains(menuHandle); }
    // Changes an entry's check mark directly, as another owner of the menu could.
    void setEntryCheckedState(int id, bool checked);
    int itemIndexOfEntry(const MenuEntry &e) const;

    // --- drawing and measuring (PopupMenuStyle) ----------------------------------------
    void MeasureItem(int commandId, int &width, int &height);
    // Draws the entry into `p` at `rect`; false when an owner-draw handler
    // declined the default drawing.
    bool DrawItem(QPainter &p, int commandId, const QRect &rect, bool highlighted);
    QImage imageForIcon(int iconIndex) const;
    int imageHeight() const;

    // --- stored menus ---------------------------------------------------------------
    void Store(const QString &sKey);
    void Restore(const QString &sKey);
    int storedMenuCount() const { return int(stored_.size()); }
    ClsMenuStoreMenu *storedMenu(int index) const;
    // `file` open for binary writing, or null to open `sFile` here. 0 on
    // success, else the error number (lastErrorDescription tells why).
    int StoreToFile(QIODevice *file, const QString &sFile);
    [[nodiscard]] bool RestoreFromFile(QIODevice *file, const QString &sFile);
    int lastErrorNumber() const { return errNumber_; }
    QString lastErrorDescription() const { return errDescription_; }
    QString lastErrorSource() const { return errSource_; }

    // --- infrequently used items ------------------------------------------------------
    void showInfrequentlyUsed(bool show);
    void setInfrequentSeparatorsAndChevrons(int menuHandle);
    int chevronPress(int itemIndex);
    // The hover rule, with the clock exposed so that it can be driven.
    void chevronHover(int itemIndex, bool on);
    void chevronHoverTick(qint64 elapsedMs);
    int hoveredItem() const { return hoverItem_; }
    bool hoverTimerActive() const { return hoverTimer_.isActive(); }
    QRect recordedMenuRect(int menuHandle) const { return menuRects_.value(menuHandle); }

    // Internal to the display: events from the open menu windows.
    void onEntryHovered(int commandId);
    void onMenuAboutToShow(int menuHandle, QMenu *menu);
    void onMenuAboutToHide(int menuHandle);
    void onMenuShown(int menuHandle, QMenu *menu);

signals:
    void Click(int &ItemNumber);
    void ItemHighlight(int &ItemNumber, bool &bEnabled, bool &bSeparator);
    void MenuExit();
    void InitPopupMenu(int &ParentItemNumber);
    void UnInitPopupMenu(int &ParentItemNumber);
    void DrawItemRequested(QPainter *hdc, int lMenuIndex, int &lLeft, int &lTop, int &lRight,
                           int &lBottom, bool bSelected, bool bChecked, bool bDisabled,
                           bool &bDoDefault);
    void MeasureItemRequested(int lMenuIndex, int &lWidth, int &lHeight);

private:
    friend class ClsMenuStoreMenu;
    int resolve(const QVariant &ik) const;
    int resolveOrFail(const QVariant &ik) const;
    int plGetNewID();
    bool pbIDIsUnique(int id) const;
    int newMenuHandle();
    void pSetMenuCaption(int index, const QString &text, bool separator);
    void pParseMenuShortcut(PopupMenuItem &it, const QString &text);
    int plMenuFlags(int index) const;
    bool pAddNewMenuItem(int index);
    MenuEntry *entryForId(int id, int *menuHandle = nullptr, int *position = nullptr);
    const MenuEntry *entryForId(int id, int *menuHandle = nullptr, int *position = nullptr) const;
    void pSetMenuFlag(int index, int setFlags, int clearFlags);
    void ResetMenuForRecalc(int index);
    void addKey(const QString &key);
    bool keyListHas(const QString &enclosed) const;
    void removeKey(const QString &key);
    void pRemoveItem(int index);
    void collectDescendants(int index, QList<int> &out) const;
    bool ancestorsEnabledAndVisible(int index) const;
    void raiseClickEventSub(int index);
    void RaiseHighlightEvent(int id);
    void RaiseMenuExitEvent();
    void RaiseInitMenuEvent(int menuHandle, bool init);
    void pSetFont();
    void buildPictureCopies();
    int trackMenu(int menuHandle, const QPoint &pt, const QRect &exclude, bool vertical);
    QMenu *buildMenu(int menuHandle, QWidget *parent);
    void populateMenu(int menuHandle, QMenu *menu);
    int finishShow(int result, bool wasSubclassed);
    void drawFill(QPainter &p, int kind, int left, int top, int right, int bottom, int offset);
    void drawTextRule(QPainter &p, const QRect &r, const QString &text, bool disabled, int flags);
    int itemIndexForCommand(int commandId) const;
    void setError(int number, const QString &description);

    QList<PopupMenuItem> items_;
    mutable QHash<int, int> commandIndex_;  // command id -> index, rebuilt after changes
    mutable bool commandIndexDirty_ = true;
    // Text widths of the entries, kept while caption, shortcut and font stay.
    struct TextWidths {
        QString caption;
        QString shortcut;
        bool bold = false;
        int captionWidth = 0;
        int shortcutWidth = 0;
    };
    QHash<int, TextWidths> widthCache_;
    int idSeed_ = 2048;
    QHash<int, QList<MenuEntry>> menus_;
    QList<int> createdMenus_;
    int topMenu_ = 0;
    QString keyList_;
    QString keyListFolded_;
    QPointer<QWidget> owner_;
    QPointer<QWidget> subclassed_;
    QMetaObject::Connection ownerGone_;
    QMetaObject::Connection subclassGone_;
    int firstItem_ = 1;
    QString tag_;
    int lastError_ = 0;

    qint32 activeBack_ = -1, activeFore_ = -1, inactiveFore_ = -1, menuBack_ = -1;
    bool buttonHighlight_ = false, gradientHighlight_ = false, headerStyle_ = false;
    bool highlightChecked_ = true, imageProcess_ = true, noAnimation_ = false, officeXp_ = true;
    int optionIcon_ = -1, tickIcon_ = -1;
    std::optional<QFont> font_;
    int textHeight_ = 0;
    QPointer<QObject> imageListObj_;
    ClsTAVOImageList *imageList_ = nullptr;
    QImage picture_, lightCopy_, fadeCopy_;

    bool tracking_ = false;
    QPointer<QMenu> activeMenu_;
    QHash<int, QPointer<QMenu>> openMenus_;
    QHash<int, QRect> menuRects_;
    QHash<int, QRect> snapshot_;
    QList<int> pendingNav_;
    bool subclassActive_ = false;
    PopupMenuStyle *style_ = nullptr;

    QList<ClsMenuStoreMenu *> stored_;
    QString restoredKey_;
    int errNumber_ = 0;
    QString errDescription_, errSource_;

    bool showingInfrequent_ = true;
    int hoverItem_ = 0;
    QElapsedTimer hoverClock_;
    QTimer hoverTimer_;
};
