#pragma once
// The task panel: collapsible groups of clickable items described by one
// persisted text (itemText: rows "caption©key©kind©tooltip©icon" joined by
// "®"), found by key, with numbered shortcuts (CTRL plus a digit or letter
// expands a group, ALT plus one clicks an item of the current group) shown
// as labels such as "[Ctrl+1]" in tooltips and, when asked, in captions.
// Captions are markup built from templates and drawn by the markup renderer.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class CtlTPanel;
class TPanelGroupWidget;
class TPanelItemWidget;

class CtlTPanelGroup;

class CtlTPanelItem
{
public:
    int id() const { return id_; }
    QString key() const { return key_; }
    QString caption() const { return caption_; }
    QString toolTip() const { return toolTip_; }
    QString tag() const { return tag_; }
    int icon() const { return icon_; }
    int kind() const { return kind_; }
    bool enabled() const { return enabled_; }
    bool visible() const { return visible_; }
    bool selected() const { return selected_; }
    // 1-based position within its group.
    int index() const;
    // The digit of its Alt shortcut: its 1-based position among the shown
    // items of its group; 0 (no shortcut) while hidden.
    int keyIndex() const;
    CtlTPanelGroup *group() const { return group_; }
    QWidget *widget() const;

private:
    friend class CtlTPanel;
    int id_ = 0, icon_ = 0, kind_ = 1;
    QString key_, caption_, toolTip_, tag_;
    bool enabled_ = true, visible_ = true, selected_ = false;
    CtlTPanelGroup *group_ = nullptr;
    TPanelItemWidget *w_ = nullptr;
};

class CtlTPanelGroup
{
public:
    int id() const { return id_; }
    QString key() const { return key_; }
    QString caption() const { return caption_; }
    QString toolTip() const { return toolTip_; }
    int icon() const { return icon_; }
    bool enabled() const { return enabled_; }
    bool visible() const { return visible_; }
    bool expanded() const { return expanded_; }
    // 1-based position in the panel.
    int index() const;
    const QList<CtlTPanelItem *> &items() const { return itemPtrs_; }
    QWidget *widget() const;

private:
    friend class CtlTPanel;
    int id_ = 0, icon_ = 0;
    QString key_, caption_, toolTip_;
    bool enabled_ = true, visible_ = true, expanded_ = false;
    std::vector<std::unique_ptr<CtlTPanelItem>> items_;
    QList<CtlTPanelItem *> itemPtrs_;
    CtlTPanel *panel_ = nullptr;
    TPanelGroupWidget *w_ = nullptr;
};

class CtlTPanel : public QWidget
{
    Q_OBJECT
    // What the chrome's theming pushes in.
    Q_PROPERTY(int hotTrackStyle READ hotTrackStyle WRITE setHotTrackStyle)
    Q_PROPERTY(int itemLayout READ itemLayout WRITE setItemLayout)
    Q_PROPERTY(int visualTheme READ visualTheme WRITE setVisualTheme)
    Q_PROPERTY(bool shortKeys READ shortKeys WRITE setShortKeys)
    Q_PROPERTY(bool isShortKeyCaption READ isShortKeyCaption WRITE setIsShortKeyCaption)
    Q_PROPERTY(int shortKeyAlign READ shortKeyAlign WRITE setShortKeyAlign)
    Q_PROPERTY(QString fontName READ fontName WRITE setFontName)
    Q_PROPERTY(double fontSize READ fontSizeF WRITE setFontSize)
public:
    explicit CtlTPanel(QWidget *parent = nullptr);
    ~CtlTPanel() override;

    // --- persisted description and properties ---------------------------
    QString itemText() const { return itemText_; }
    void setItemText(const QString &text);
    void ReadProperties(const QVariantMap &stored);
    QVariantMap WriteProperties() const;
    // Names of the properties changed since creation ("ItemText", …).
    const QStringList &changedProperties() const { return changed_; }

    QString lastGroupKey() const { return lastGroupKey_; }
    QString lastItemKey() const { return lastItemKey_; }
    int groupsCount() const { return int(groups_.size()); }
    int itemsCount(const QString &groupKey) const;
    int itemsCount(const CtlTPanelGroup *group) const;

    QString groupCaption(const QString &key) const;
    void setGroupCaption(const QString &key, const QString &text);
    QString itemCaption(const QString &key) const;
    void setItemCaption(const QString &key, const QString &text);
    QString groupToolTip(const QString &key) const;
    QString itemToolTip(const QString &key) const;
    void setItemToolTip(const QString &key, const QString &text);
    bool groupEnabled(const QString &key) const;
    void setGroupEnabled(const QString &key, bool v);
    bool groupVisible(const QString &key) const;
    void setGroupVisible(const QString &key, bool v);
    bool groupExpanded(const QString &key) const;
    void setGroupExpanded(const QString &key, bool v);
    bool itemEnabled(const QString &key) const;
    void setItemEnabled(const QString &key, bool v);
    bool itemVisible(const QString &key) const;
    void setItemVisible(const QString &key, bool v);
    void setItemSelected(const QString &key, bool v);

    bool shortKeys() const { return shortKeys_; }
    void setShortKeys(bool v);
    bool isShortKeyCaption() const { return isShortKeyCaption_; }
    void setIsShortKeyCaption(bool v);
    int shortKeyAlign() const { return shortKeyAlign_; }
    void setShortKeyAlign(int v);
    QString fontName() const { return font_.family(); }
    void setFontName(const QString &v);
    qint16 fontSize() const;
    void setFontSize(double v);

    int iconSizeX() const { return iconX_; }
    int iconSizeY() const { return iconY_; }
    int groupIconSizeX() const { return gIconX_; }
    int groupIconSizeY() const { return gIconY_; }
    void setIconSizeX(int v);
    void setIconSizeY(int v);
    void setGroupIconSizeX(int v);
    void setGroupIconSizeY(int v);
    int marginL() const { return margins_[0]; }
    int marginT() const { return margins_[1]; }
    int marginR() const { return margins_[2]; }
    int marginB() const { return margins_[3]; }
    int marginM() const { return margins_[4]; }
    void setMarginL(int v) { setMargin(0, v, "MarginL"); }
    void setMarginT(int v) { setMargin(1, v, "MarginT"); }
    void setMarginR(int v) { setMargin(2, v, "MarginR"); }
    void setMarginB(int v) { setMargin(3, v, "MarginB"); }
    void setMarginM(int v) { setMargin(4, v, "MarginM"); }
    int pictureType() const { return pictureType_; }
    void setPictureType(int v);
    QString Version() const { return version_.isEmpty() ? QStringLiteral("00.00.0000") : version_; }
    void setVersion(const QString &v);
    // Look properties of the panel (behaviour, visualTheme, …) by their stored name.
    QVariant look(const QString &name) const { return look_.value(name); }
    void setLook(const QString &name, const QVariant &v);
    int hotTrackStyle() const { return look_.value(QStringLiteral("HotTrackStyle")).toInt(); }
    void setHotTrackStyle(int v) { setLook(QStringLiteral("HotTrackStyle"), v); }
    int itemLayout() const { return look_.value(QStringLiteral("ItemLayout")).toInt(); }
    void setItemLayout(int v) { setLook(QStringLiteral("ItemLayout"), v); }
    int visualTheme() const { return look_.value(QStringLiteral("VisualTheme")).toInt(); }
    void setVisualTheme(int v) { setLook(QStringLiteral("VisualTheme"), v); }
    double fontSizeF() const { return font_.pointSizeF(); }
    int behaviour() const { return look_.value(QStringLiteral("Behaviour")).toInt(); }
    bool singleSelection() const { return look_.value(QStringLiteral("SingleSelection")).toBool(); }

    // Icons by number (the window's image manager).
    void setIconProvider(std::function<QIcon(int)> provider);

    // --- methods ------------------------------------------------------------
    // Null for a key already present (the call fails), as for itemAdd with
    // a group that is not there.
    CtlTPanelGroup *groupAdd(const QString &key, const QString &caption, const QString &toolTip, int icon);
    CtlTPanelItem *itemAdd(const QString &key, const QString &caption, const QString &groupKey,
                           const QString &toolTip, int kind, int icon);
    CtlTPanelItem *itemAdd(const QString &key, const QString &caption, CtlTPanelGroup *group,
                           const QString &toolTip, int kind, int icon);
    CtlTPanelGroup *findGroup(const QString &key) const;
    CtlTPanelItem *findItem(const QString &key) const;
    CtlTPanelGroup *groupAt(int index) const;
    void groupRemove(const QString &key);
    void groupItemsClear(const QString &key);
    void itemRemove(const QString &key);
    void clearAll();
    // Rebuilds the panel from itemText; false when a row failed (a repeated
    // key or a kind that reads as neither a number nor a truth word).
    Q_INVOKABLE bool refresh();
    // itemText as a table indexed (column, row), both from 1: result[c-1][r-1].
    QList<QStringList> getItems() const;
    void groupNext();
    void groupPrevious();
    void groupLast();
    void EnsureVisible(const QString &key);
    void SetFocusPanel();

    // The checks of the item editor before it writes itemText: a table with
    // rows starts with a group row (flag 1) and holds no key twice (letter
    // case counts). Rows as (caption, key, flag, tooltip, icon).
    static bool itemTableValid(const QList<QStringList> &rows);
    // The key the editor fills in from a caption: blanks become "_".
    static QString keyFromCaption(const QString &caption);
    // The rows joined as itemText.
    static QString itemTextOf(const QList<QStringList> &rows);

    // The label for CTRL ("Ctrl") or ALT ("Alt") and an index: "[Ctrl+1]", "[Alt+C]".
    static QString shortKeyLabel(const QString &prefix, int index);
    // The group caption template result and the item caption for a caption.
    QString groupCaptionMarkup(const QString &caption, int index) const;
    QString itemCaptionMarkup(CtlTPanelItem *item, const QString &caption);
    QString toolTipWithKey(const QString &prefix, int index, const QString &toolTip) const;

    // The window's key press (the host previews keys): shift 2 CTRL, 4 ALT.
    void windowKeyDown(int keyCode, int shift);
    // A click on an item (mouse, or an ALT shortcut).
    void clickItem(CtlTPanelItem *item);
    void clickGroupHeader(CtlTPanelGroup *group);

signals:
    void ClientHeightChanged();
    void GroupExpandChanged(CtlTPanelGroup *group);
    void ItemClick(CtlTPanelItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void mark(const char *name);
    void setMargin(int i, int v, const char *name);
    void redecorate();
    // One item's caption and tooltip made again from its tag, and shown.
    void redecorateItem(CtlTPanelItem *it);
    void applyGroup(CtlTPanelGroup *g);
    void applyItem(CtlTPanelItem *it);
    void hookWindow();
    int indexOfGroup(const QString &key) const;
    void expandGroup(CtlTPanelGroup *g, bool expanded);

    QString itemText_;
    QHash<QString, QString> groupKeys_, itemKeys_;
    QString lastGroupKey_, lastItemKey_;
    bool shortKeys_ = false, isShortKeyCaption_ = false;
    int shortKeyAlign_ = 0;
    int iconX_ = 16, iconY_ = 16, gIconX_ = 16, gIconY_ = 16;
    int margins_[5] = {0, 0, 0, 0, 0};
    int pictureType_ = 0;
    QString version_;
    QFont font_;
    QHash<QString, QVariant> look_;
    QStringList changed_;
    bool clickGuard_ = false;
    std::vector<std::unique_ptr<CtlTPanelGroup>> groups_;
    std::function<QIcon(int)> icons_;
    QPointer<QWidget> hooked_;
    QScrollArea *scroll_ = nullptr;
    QWidget *canvas_ = nullptr;
    QVBoxLayout *column_ = nullptr;
};
