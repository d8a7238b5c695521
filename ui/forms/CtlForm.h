#pragma once
// The form chrome every window owns: it makes its owner frameless and paints
// the title bar, borders and status bar from the theme's skin; raises the
// window's events in a fixed order; builds the window menu from MenuText,
// dispatches ShortKeys, themes the owner's controls, runs the general timer
// (hover, progress blocks, module quit) and the start-up mask, and keeps the
// window states (normal, minimised, maximised to the work area).

#include "ui/forms/ClsFormPicture.h"
#include "ui/forms/ClsFormToolTip.h"
#include "ui/forms/ClsShortKey.h"
#include "ui/forms/ShortKeyTable.h"
#include "ui/forms/SkinSlices.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <memory>
#include <optional>

class QFrame;
class QSystemTrayIcon;
class QPainter;
class QTabWidget;
class QWidget;
class cPopupMenu;
class ClsTAVOImageList;

class CtlForm : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool FormActivate READ FormActivate WRITE setFormActivate)
    Q_PROPERTY(bool EventEnable READ EventEnable WRITE setEventEnable)

public:
    enum HotElement { HotNone = 0, HotMin = 1, HotMaxNorm = 2, HotClose = 3, HotMenu = 4, HotSBar = 5 };
    enum Look { LookNormal = 0, LookHover = 1, LookPressed = 2 };

    // Sites the chrome on its owner: the owner becomes frameless, the mask is
    // laid over it and the general timer starts.
    explicit CtlForm(QWidget *owner, const QString &name = QStringLiteral("CtlForm1"));
    ~CtlForm() override;

    // The stored properties, read in their fixed order (missing ones keep the
    // default); WriteProperties leaves out values equal to their default.
    void ReadProperties(const QVariantMap &stored);
    QVariantMap WriteProperties() const;

    void init(std::shared_ptr<ClsFormPicture> xPictureForm, const QString &xMeasures, const QString &xColors,
              std::shared_ptr<ClsFormPicture> xPictureBack = nullptr,
              std::shared_ptr<ClsFormPicture> xPictureMenu = nullptr);
    // init with the module-wide theme values.
    void initFromTheme();
    void refresh();
    void FormKeyDown(int &KeyCode, int &Shift);
    void formMove(int left, std::optional<int> top = std::nullopt, std::optional<int> width = std::nullopt,
                  std::optional<int> height = std::nullopt);
    void WaitForAnyKey();
    void RestoreLastPress() { lastKey_ = 0; lastShift_ = 0; }
    QString ClipText(const QString &text, int maxWidth) const;
    void InitParentControlProperties(QWidget *form);

    // --- stored properties -------------------------------------------------
    int WindowState() const { return windowState_; }
    void setWindowState(int v);
    int MinWidth() const { return minWidth_; }
    void setMinWidth(int v) { minWidth_ = qMax(0, v); }
    int MinHeight() const { return minHeight_; }
    void setMinHeight(int v) { minHeight_ = qMax(0, v); }
    qint64 backColor() const { return backColor_; }
    void setBackColor(qint64 v) { backColor_ = v; }
    bool SBarVisible() const { return sbarVisible_; }
    void setSBarVisible(bool v) { sbarVisible_ = v; refresh(); }
    bool SBarBevel() const { return sbarBevel_; }
    void setSBarBevel(bool v) { sbarBevel_ = v; refresh(); }
    QString SBarCaption() const { return sbarCaption_; }
    void setSBarCaption(const QString &v) { sbarCaption_ = v; refresh(); }
    qint64 SBarBackColor() const { return sbarBackColor_; }
    void setSBarBackColor(qint64 v) { sbarBackColor_ = v; refresh(); }
    QString caption() const { return caption_; }
    void setCaption(const QString &v);
    int AlignCaption() const { return alignCaption_; }
    void setAlignCaption(int v) { alignCaption_ = v; refresh(); }
    bool FrameVisible() const { return frameVisible_; }
    void setFrameVisible(bool v) { frameVisible_ = v; refresh(); }
    bool FrameBevel() const { return frameBevel_; }
    void setFrameBevel(bool v) { frameBevel_ = v; refresh(); }
    bool Sizable() const { return sizable_; }
    void setSizable(bool v);
    bool ButtonMin() const { return buttonMin_; }
    void setButtonMin(bool v);
    bool ButtonMaxNorm() const { return buttonMaxNorm_; }
    void setButtonMaxNorm(bool v);
    bool ButtonClose() const { return buttonClose_; }
    void setButtonClose(bool v) { buttonClose_ = v; refresh(); }
    bool ButtonMenu() const { return buttonMenu_; }
    void setButtonMenu(bool v) { buttonMenu_ = v; refresh(); }
    int StartupPosition() const { return startupPosition_; }
    void setStartupPosition(int v) { startupPosition_ = v; }
    bool HasModulName() const { return hasModulName_; }
    void setHasModulName(bool v) { hasModulName_ = v; refresh(); }
    bool ShowInSysTray() const { return showInSysTray_; }
    void setShowInSysTray(bool v) { showInSysTray_ = v; }
    qint64 TitleTTipBackColor() const { return titleTip_.TipBackColor(); }
    void setTitleTTipBackColor(qint64 v) { titleTip_.setTipBackColor(v); }
    qint64 TitleTTipForeColor() const { return titleTip_.TipForeColor(); }
    void setTitleTTipForeColor(qint64 v) { titleTip_.setTipForeColor(v); }
    int TitleTTipStyle() const { return titleTip_.TipStyle(); }
    void setTitleTTipStyle(int v) { titleTip_.setTipStyle(v); }
    qint64 SBarTTipBackColor() const { return sbarTip_.TipBackColor(); }
    void setSBarTTipBackColor(qint64 v) { sbarTip_.setTipBackColor(v); }
    qint64 SBarTTipForeColor() const { return sbarTip_.TipForeColor(); }
    void setSBarTTipForeColor(qint64 v) { sbarTip_.setTipForeColor(v); }
    int SBarTTipStyle() const { return sbarTip_.TipStyle(); }
    void setSBarTTipStyle(int v) { sbarTip_.setTipStyle(v); }
    QString MenuText() const { return menuText_; }
    void setMenuText(const QString &v) { menuText_ = v; }
    int MenuHeaderStyle() const { return menuHeaderStyle_; }
    void setMenuHeaderStyle(int v) { menuHeaderStyle_ = v; }
    bool MenuHideItems() const { return menuHideItems_; }
    void setMenuHideItems(bool v) { menuHideItems_ = v; }
    int formTransparency() const { return formTransparency_; }
    void setFormTransparency(int v) { formTransparency_ = (v < 0 || v > 255) ? 255 : v; }
    bool PressEscToFormClose() const { return pressEscToClose_; }
    void setPressEscToFormClose(bool v) { pressEscToClose_ = v; }
    QString shortKeys() const { return shortKeysText_; }
    void setShortKeys(const QString &v) { shortKeysText_ = v; }
    QString menuFirstItem() const { return menuFirstItem_; }
    void setMenuFirstItem(const QString &v) { menuFirstItem_ = v; }

    // --- run-time properties ----------------------------------------------
    bool EventEnable() const { return eventEnable_; }
    void setEventEnable(bool v) { eventEnable_ = v; }
    bool FormActivate() const { return active_; }
    void setFormActivate(bool v);
    bool isFormTransparency() const { return isFormTransparency_; }
    void setIsFormTransparency(bool v) { isFormTransparency_ = v; }
    bool formInit() const { return formInit_; }
    void setFormInit(bool v) { formInit_ = v; }
    bool disabled() const;
    void setDisabled(bool v);
    bool AnyKey() const { return anyKey_; }
    int LastPressKeyCode() const { return lastKey_; }
    int LastPressKeyShift() const { return lastShift_; }
    void setIsBBarKeyPressed(bool v) { bbarKeyPressed_ = v; }
    void setColorText(const QString &v) { colors_ = v; }
    QString colorText() const { return colors_; }
    QWidget *OwnerForm() const { return owner_; }
    // The owner's position and size; a left or top before the work area is ignored.
    int formLeft() const;
    void setFormLeft(int v);
    int formTop() const;
    void setFormTop(int v);
    int formWidth() const;
    void setFormWidth(int v);
    int FormHeight() const;
    void setFormHeight(int v);
    int formState() const;
    QString formName() const;
    int FrameLeft() const { return frameLeft_; }
    int FrameTop() const { return frameTop_; }
    int FrameWidth();
    int FrameHeight();
    int titleHeight() const { return slices_.h(9); }
    int SBarHeight() const;
    int BorderThickness() const { return slices_.w(2); }

    int Progress_Type() const { return progressType_; }
    void setProgress_Type(int v);
    int Progress_Val() const { return progressVal_; }
    void setProgress_Val(int v);
    int Progress_MaxVal() const { return progressMax_; }
    void setProgress_MaxVal(int v);
    bool Progress_Visible() const { return progressVisible_; }
    void setProgress_Visible(bool v);
    QString Progress_Text() const { return progressText_; }
    void setProgress_Text(const QString &v) { progressText_ = v; refresh(); }
    int Progress_FuFu_Speed() const { return fufuSpeed_; }
    void setProgress_FuFu_Speed(int v) { fufuSpeed_ = qMax(0, v); }
    int progressBlockPosition() const { return fufuPos_; }
    QString SBarCaptionEX() const { return sbarCaptionEx_; }
    void setSBarCaptionEX(const QString &v) { sbarCaptionEx_ = v; }

    bool maskVisible() const;
    void setMaskVisible(bool v);
    QFrame *maskFrame() const { return mask_; }

    // The theme settings pushed in by the window's companion (names as
    // "CJ_CBar_VisualTheme"); applied at the next InitParentControlProperties.
    QVariant CJ(const QString &name) const { return cj_.value(name); }
    void setCJ(const QString &name, const QVariant &v);

    // --- menu ---------------------------------------------------------------
    int InitMenu();
    void InitMenuColor();
    cPopupMenu *menu() const { return menu_; }
    int showMenu(int left, int top, const QVariant &indexOrKey = QVariant(), int excLeft = 0, int excTop = 0,
                 int excRight = 0, int excBottom = 0, bool keepLeft = false);
    int menuPopupShow(const QString &key, int left, int top);
    void MenuEmulateClick(const QVariant &keyOrId);
    QString puRadioSelectedKey_str(const QString &group) const;
    std::shared_ptr<ClsFormPicture> PictureMenu() const { return pictureMenu_; }
    // Setting a picture rebuilds the menu's image list from the strip.
    void setPictureMenu(std::shared_ptr<ClsFormPicture> picture);
    ClsTAVOImageList *ImageList() const { return imageList_; }

    // --- shortcuts ---------------------------------------------------------
    bool ShortKeyAdd(int mask, const QString &key, bool enabled, const QString &tag)
    {
        return shortKeyTable_.ShortKeyAdd(mask, key, enabled, tag);
    }
    ClsShortKey *ShortKeyItem(int mask, const QString &key) const { return shortKeyTable_.ShortKeyItem(mask, key); }
    const ShortKeyTable &shortKeyTable() const { return shortKeyTable_; }

    // --- inside views for tests and the companions ----------------------------
    const QImage &surface() const { return surface_; }
    const SkinSlices &slices() const { return slices_; }
    int hotElement() const { return hot_; }
    int hotLook() const { return look_; }
    QRect buttonRect(int element) const;
    QRect captionArea() const { return captionArea_; }
    Q_INVOKABLE QRect statusRect() const { return statusRect_; }
    const ClsFormToolTip &titleToolTip() const { return titleTip_; }
    const ClsFormToolTip &sbarToolTip() const { return sbarTip_; }
    QRect workArea() const { return workArea_; }
    QRect savedNormalRect() const { return normalRect_; }
    bool generalTimerActive() const { return tmrGeneral_.isActive(); }
    bool ctrlTabFlag() const { return ctrlTabFlag_; }
    int dragMode() const { return dragMode_; }
    // One tick of the general timer (the timer calls it every 15 ms).
    void generalTick();
    // The hover step for a cursor position relative to the window.
    void hoverAt(const QPoint &rel, bool leftDown);

    static QString typeNameOf(const QObject *o);

    // A mouse message of the notification-area icon (515 double click
    // restores a minimised window; 512 to 514 are ignored).
    void trayMessage(int message);
    bool hasTrayIcon() const { return tray_ != nullptr; }

signals:
    void Activate();
    void Deactivate();
    void Load();
    void Resize();
    void Unload(int &xv_int_Cncl);
    void CloseClick();
    void SBarClick();
    void MenuClick(const QString &xv_str_Item, int xv_int_Item);
    void BeforeMenuShow();
    void AfterMenuShow();
    void Init();
    void ButtonClick(int &xv_enm_wndState);
    void MaskAfter();
    void ShortKeyClick(const QString &xv_str_shortKey, ClsShortKey *xv_cls_item);
    void timerTick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyStartPosition();
    void applyWindowState();
    void toggleMaxNorm();
    void toggleMin();
    void readWorkArea();
    void ownerLoad();
    void ownerResize();
    void ownerKeyDown(int &keyCode, int shift);
    void ownerKeyUp(int keyCode);
    void mouseDown(const QPoint &rel, Qt::MouseButton button);
    void mouseUp(const QPoint &rel, Qt::MouseButton button);
    void dragStep(const QPoint &global, bool released);
    void statusClick();
    void onMenuClick(int &index);
    void moveMask();
    QColor theme(const char *section, const char *key) const;

    void paintAll();
    void drawSlice(QPainter &p, int slice, int x, int y) const;
    void drawTitle(QPainter &p);
    void drawBevel(QPainter &p);
    void drawBorders(QPainter &p);
    void drawCaption(QPainter &p);
    void drawStatusBar(QPainter &p);
    void drawStatusText(QPainter &p);
    void drawProgress(QPainter &p, bool forced);
    void progressRedraw(bool forced);
    void progressBlocksStep();

    QPointer<QWidget> owner_;
    QImage surface_;
    SkinSlices slices_;
    std::shared_ptr<ClsFormPicture> skin_;
    std::shared_ptr<ClsFormPicture> back_;
    std::shared_ptr<ClsFormPicture> pictureMenu_;
    QString measures_;
    QString colors_;
    bool initDone_ = false;

    int windowState_ = 0;
    int previousState_ = 0;
    int minWidth_ = 0, minHeight_ = 0;
    qint64 backColor_ = 0;
    bool sbarVisible_ = true, sbarBevel_ = true;
    QString sbarCaption_, sbarCaptionEx_;
    qint64 sbarBackColor_ = 0;
    QString caption_ = QStringLiteral("Graphical Form");
    int alignCaption_ = 0;
    bool frameVisible_ = true, frameBevel_ = true, sizable_ = true;
    bool buttonMin_ = true, buttonMaxNorm_ = true, buttonClose_ = true, buttonMenu_ = true;
    int startupPosition_ = 0;
    bool hasModulName_ = true, showInSysTray_ = false;
    QString menuText_;
    int menuHeaderStyle_ = 0;
    bool menuHideItems_ = false;
    int formTransparency_ = 225;
    bool pressEscToClose_ = true;
    QString shortKeysText_;
    QString menuFirstItem_;

    bool eventEnable_ = true;
    bool active_ = false;
    bool isFormTransparency_ = true;
    bool formInit_ = false;
    bool anyKey_ = false;
    int lastKey_ = 0, lastShift_ = 0;
    bool bbarKeyPressed_ = false;
    bool altFlag_ = false;
    bool keyDownFlag_ = false;
    bool ctrlTabFlag_ = false;
    QPointer<QObject> formExtender_;
    bool loaded_ = false;

    int frameLeft_ = 0, frameTop_ = 0;
    int rowOffset_ = 0;
    QRect menuRect_, minRect_, maxRect_, closeRect_, captionArea_, statusRect_, gripRect_;
    int hot_ = HotNone, look_ = LookNormal;
    int edges_ = 0;
    int dragMode_ = 0;
    QPoint downPoint_;
    QRect downRect_, dragRect_;
    bool leftHeld_ = false;
    Qt::MouseButton lastButton_ = Qt::NoButton;
    QPoint lastRel_{-1, -1};
    bool lastLeft_ = false;
    QRect workArea_;
    QRect normalRect_;

    bool progressVisible_ = false;
    int progressType_ = 0, progressVal_ = 0, progressMax_ = 1;
    QString progressText_;
    int fufuSpeed_ = 200, fufuPos_ = 0, fufuDir_ = 1, fufuTicks_ = 0;
    int lastBarWidth_ = -1;
    bool statusBusy_ = false;
    bool menuClickBusy_ = false;

    ClsFormToolTip titleTip_, sbarTip_;
    ShortKeyTable shortKeyTable_;
    QHash<QString, QVariant> cj_;
    cPopupMenu *menu_ = nullptr;
    ClsTAVOImageList *imageList_ = nullptr;

    QTimer tmrGeneral_;
    QTimer maskTimer_;
    QFrame *mask_ = nullptr;
    QSystemTrayIcon *tray_ = nullptr;
};
