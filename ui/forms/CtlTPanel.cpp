/*
 * Builds a panel of groups and clickable items from one packed text and keeps its captions, tool
 * tips and shortcut digits current. ReadProperties takes in the settings and then calls refresh(),
 * which splits itemText_ into a table and adds groups and items row by row. Raw captions stay in
 * key maps and item tags, from which redecorate() builds the markup again when a setting changes.
 * Mouse clicks come from the two widget classes, keys from an event filter on the window; both end
 * in clickItem() or expandGroup(). Stepping and Alt keys start from the group in lastGroupKey_.
 */
#include "ui/forms/CtlTPanel.h"

#include "common/formats/mdlChlString.h"
#include "ui/forms/MarkupRenderer.h"

#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// Separators of the item text: ® between rows, © between the fields caption, key, kind, tool tip
// and icon. For example Files©f©1©©0®Open©o©0©Opens a file©3 makes a group Files holding one item
// Open.
const QString kField = QStringLiteral("©");
const QString kRecord = QStringLiteral("®");

// Template 0 puts the shortcut before the caption, template 1 after it. The blanks around
// {·ShortKey·} are part of what groupCaptionMarkup looks for, so they must stay.
const QString kGroupTpl0 = QStringLiteral(
    "<StackPanel TextBlock.FontFamily='{·fontName·}' TextBlock.FontSize='{·fontSize·}' VerticalAlignment='Center' "
    "TextBlock.Foreground='Black'><TextBlock TextAlignment='Left'><Run BaselineAlignment='Center' "
    "Foreground='#767676' FontFamily='{·fontName·}' > {·ShortKey·} </Run> {·ItemCaption·} </TextBlock></StackPanel>");
const QString kGroupTpl1 = QStringLiteral(
    "<StackPanel TextBlock.FontFamily='{·fontName·}' TextBlock.FontSize='{·fontSize·}' VerticalAlignment='Center' "
    "TextBlock.Foreground='Black'><TextBlock TextAlignment='Left'> {·ItemCaption·} <Run BaselineAlignment='Bottom' "
    "Foreground='#767676' FontFamily='Verdana' > {·ShortKey·} </Run></TextBlock></StackPanel>");
const QString kItemTpl = QStringLiteral(
    "<StackPanel TextBlock.FontFamily='{·fontName·}' TextBlock.FontSize='{·fontSize·}' VerticalAlignment='Center' "
    "TextBlock.Foreground='Black'><TextBlock TextAlignment='Center' "
    "TextWrapping='Wrap'>{·caption·}</TextBlock>{·shortKey·}</StackPanel>");
const QString kItemKeyBlock = QStringLiteral("<TextBlock TextAlignment='Center' Foreground='Gray'>{·index·}</TextBlock>");

// A caption counts as markup when it starts with "<", ends with ">" and
// holds as many of each, blanks ignored.
bool captionIsMarkup(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    return t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>'))
        && t.count(QLatin1Char('<')) == t.count(QLatin1Char('>'));
}

// The kind field: 0 / False an item, any other number / True a group.
std::optional<bool> kindIsGroup(const QString &field)
{
    const QString f = field.trimmed();
    if (f.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (f.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = f.toDouble(&ok);
    // An empty field or other text has no kind; refresh() then stops at that row.
    if (!ok)
        return std::nullopt;
    return n != 0;
}

// Reads an optional sign and the digits after it and ignores the rest: "12abc" gives 12. With no
// digits toInt fails and the result is 0.
int leadingNumber(const QString &field)
{
    const QString f = field.trimmed();
    int i = 0;
    if (i < f.size() && (f[i] == QLatin1Char('-') || f[i] == QLatin1Char('+')))
        ++i;
    while (i < f.size() && f[i].isDigit())
        ++i;
    return f.left(i).toInt();
}

// The entry kept for a key is "id|caption|tip", such as "2003|Open|Opens a file". The caption must
// hold no bar, since readers split there; the tip may, because it is read to the end of the entry.
QString joinEntry(int id, const QString &caption, const QString &toolTip)
{
    return QString::number(id) + QLatin1Char('|') + caption + QLatin1Char('|') + toolTip;
}

int entryId(const QString &entry) { return entry.section(QLatin1Char('|'), 0, 0).toInt(); }

}  // namespace

// --- widgets -------------------------------------------------------------------

class TPanelItemWidget : public QWidget
{
public:
    TPanelItemWidget(CtlTPanel *panel, CtlTPanelItem *item, QWidget *parent)
        : QWidget(parent), panel_(panel), item_(item)
    {
        auto *h = new QHBoxLayout(this);
        h->setContentsMargins(10, 2, 6, 2);
        h->setSpacing(6);
        icon_ = new QLabel(this);
        text_ = new QLabel(this);
        text_->setTextFormat(Qt::RichText);
        text_->setWordWrap(true);
        // The caption and the bullet are parts of the item: a click on them is a
        // click on the item (a rich-text label would keep it for itself).
        text_->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(icon_);
        h->addWidget(text_, 1);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    void show(const QString &markup, const QIcon &icon, QSize iconSize, bool enabled, bool selected)
    {
        text_->setText(MarkupRenderer::toRichText(markup));
        icon_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(iconSize));
        icon_->setVisible(!icon.isNull());
        setEnabled(enabled);
        setAutoFillBackground(selected);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(204, 228, 247));
        setPalette(p);
    }
    QLabel *text_ = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The click counts on release, and only inside the widget, so dragging off the item before
        // letting go cancels it.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            panel_->clickItem(item_);
    }

private:
    CtlTPanel *panel_;
    CtlTPanelItem *item_;
    QLabel *icon_ = nullptr;
};

class TPanelGroupWidget : public QFrame
{
public:
    TPanelGroupWidget(CtlTPanel *panel, CtlTPanelGroup *group, QWidget *parent)
        : QFrame(parent), panel_(panel), group_(group)
    {
        setFrameShape(QFrame::NoFrame);
        auto *v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 4);
        v->setSpacing(0);
        header_ = new QLabel(this);
        header_->setTextFormat(Qt::RichText);
        header_->setAutoFillBackground(true);
        header_->setMargin(4);
        header_->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the group widget watches the header's mouse release
        // itself.
        header_->installEventFilter(this);
        QPalette hp = header_->palette();
        hp.setColor(QPalette::Window, QColor(214, 223, 236));
        header_->setPalette(hp);
        body_ = new QWidget(this);
        body_->setAutoFillBackground(true);
        QPalette bp = body_->palette();
        bp.setColor(QPalette::Window, QColor(246, 248, 252));
        body_->setPalette(bp);
        bodyLayout_ = new QVBoxLayout(body_);
        bodyLayout_->setContentsMargins(0, 2, 0, 2);
        bodyLayout_->setSpacing(0);
        v->addWidget(header_);
        v->addWidget(body_);
    }
    QLabel *header_;
    QWidget *body_;
    QVBoxLayout *bodyLayout_;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == header_ && e->type() == QEvent::MouseButtonRelease)
            panel_->clickGroupHeader(group_);
        return QFrame::eventFilter(o, e);
    }

private:
    CtlTPanel *panel_;
    CtlTPanelGroup *group_;
};

// Widgets of removed entries go at the next turn of the event loop: the
// chrome's theming walks the window's controls and may rebuild the panel
// halfway through its list.
static void retire(QWidget *w)
{
    if (!w)
        return;
    // Until then it is hidden and nameless, so that no lookup finds it.
    w->hide();
    w->setObjectName(QString());
    // The search goes through all levels, so retiring a group also frees the tpItem_ names of its
    // items for the widgets built next.
    for (QObject *o : w->findChildren<QObject *>())
        o->setObjectName(QString());
    w->deleteLater();
}

// --- items and groups ---------------------------------------------------------

int CtlTPanelItem::index() const
{
    // Positions count from 1, so 0 can mean no group. indexOf returns -1 for an item missing from
    // the list, which also gives 0.
    return group_ ? int(group_->items().indexOf(const_cast<CtlTPanelItem *>(this))) + 1 : 0;
}
// Counts only the shown items up to this one, since these get the Alt digits. Of A, hidden B and
// C, A gets 1, B 0 and C 2.
int CtlTPanelItem::keyIndex() const
{
    if (!group_ || !visible_)
        return 0;
    int n = 0;
    for (const CtlTPanelItem *o : group_->items()) {
        n += o->visible_ ? 1 : 0;
        if (o == this)
            return n;
    }
    return 0;
}
QWidget *CtlTPanelItem::widget() const { return w_; }

int CtlTPanelGroup::index() const
{
    if (!panel_)
        return 0;
    for (int i = 0; i < panel_->groupsCount(); ++i)
        if (panel_->groupAt(i + 1) == this)
            return i + 1;
    return 0;
}
QWidget *CtlTPanelGroup::widget() const { return w_; }

// --- the panel -----------------------------------------------------------------

CtlTPanel::CtlTPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CtlTPanel"));
    font_ = QFont(QStringLiteral("Verdana"));
    // fontSize() rounds a half to the even neighbour, so 13.5 becomes 14.
    font_.setPointSizeF(13.5);
    // Loading reads the size back as a whole number.
    font_.setPointSizeF(fontSize());
    // These starting values are repeated as defaults in WriteProperties and must stay the same
    // there. If VisualTheme started at 7 here but kept the default 8 there, a stored 8 would be
    // left out and come back as 7.
    look_ = {{QStringLiteral("BorderStyle"), 0},         {QStringLiteral("Animation"), 1},
             {QStringLiteral("Behaviour"), 0},           {QStringLiteral("DrawFocusRect"), true},
             {QStringLiteral("EnabledAnimation"), false}, {QStringLiteral("Expantable"), true},
             {QStringLiteral("HotTrackStyle"), 0},       {QStringLiteral("ItemLayout"), 0},
             {QStringLiteral("MultiColumn"), false},     {QStringLiteral("SelectItemOnFocus"), true},
             {QStringLiteral("SingleSelection"), false}, {QStringLiteral("VisualTheme"), 8}};
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    canvas_ = new QWidget(scroll_);
    canvas_->setAutoFillBackground(true);
    QPalette p = canvas_->palette();
    p.setColor(QPalette::Window, QColor(233, 238, 246));
    canvas_->setPalette(p);
    column_ = new QVBoxLayout(canvas_);
    column_->setContentsMargins(6, 6, 6, 6);
    column_->setSpacing(6);
    // The stretch must stay the last entry of the column: it takes the spare height and keeps the
    // groups at the top, and groupAdd inserts in front of it.
    column_->addStretch(1);
    scroll_->setWidget(canvas_);
    v->addWidget(scroll_);
}

CtlTPanel::~CtlTPanel()
{
    if (hooked_)
        hooked_->removeEventFilter(this);
}

void CtlTPanel::mark(const char *name)
{
    const QString n = QLatin1String(name);
    if (!changed_.contains(n))
        changed_.append(n);
}

void CtlTPanel::setItemText(const QString &text)
{
    if (text == itemText_)
        return;
    // Only the text is stored here; the groups and items follow at the next refresh().
    itemText_ = text;
    mark("ItemText");
}

// --- persistence ---------------------------------------------------------------

QVariantMap CtlTPanel::WriteProperties() const
{
    QVariantMap m;
    // Values equal to their default are left out. The three shortcut settings below go around this
    // and are stored whatever they hold.
    auto put = [&](const QString &name, const QVariant &v, const QVariant &def) {
        if (v != def)
            m.insert(name, v);
    };
    put(QStringLiteral("BorderStyle"), look_.value(QStringLiteral("BorderStyle")), 0);
    put(QStringLiteral("Animation"), look_.value(QStringLiteral("Animation")), 1);
    put(QStringLiteral("Behaviour"), look_.value(QStringLiteral("Behaviour")), 0);
    put(QStringLiteral("DrawFocusRect"), look_.value(QStringLiteral("DrawFocusRect")), true);
    put(QStringLiteral("EnabledAnimation"), look_.value(QStringLiteral("EnabledAnimation")), false);
    put(QStringLiteral("Enabled"), isEnabled(), true);
    put(QStringLiteral("Expantable"), look_.value(QStringLiteral("Expantable")), true);
    put(QStringLiteral("HotTrackStyle"), look_.value(QStringLiteral("HotTrackStyle")), 0);
    put(QStringLiteral("ItemLayout"), look_.value(QStringLiteral("ItemLayout")), 0);
    put(QStringLiteral("MultiColumn"), look_.value(QStringLiteral("MultiColumn")), false);
    put(QStringLiteral("SelectItemOnFocus"), look_.value(QStringLiteral("SelectItemOnFocus")), true);
    put(QStringLiteral("SingleSelection"), look_.value(QStringLiteral("SingleSelection")), false);
    put(QStringLiteral("VisualTheme"), look_.value(QStringLiteral("VisualTheme")), 8);
    put(QStringLiteral("Version"), version_, QString());
    m.insert(QStringLiteral("ShortKeys"), shortKeys_);
    m.insert(QStringLiteral("ISShortKeyCaption"), isShortKeyCaption_);
    m.insert(QStringLiteral("ShortKeyAlign"), shortKeyAlign_);
    // The defaults are the control's own font, so these reach the store only
    // for a fractional size.
    put(QStringLiteral("fontName"), font_.family(), font_.family());
    if (double(fontSize()) != font_.pointSizeF())
        m.insert(QStringLiteral("fontSize"), fontSize());
    put(QStringLiteral("ItemText"), itemText_, QString());
    put(QStringLiteral("IconSizeX"), iconX_, 16);
    put(QStringLiteral("IconSizeY"), iconY_, 16);
    put(QStringLiteral("GroupIconSizeX"), gIconX_, 16);
    put(QStringLiteral("GroupIconSizeY"), gIconY_, 16);
    // The array follows Qt's order left, top, right, bottom, so MarginR is index 2 and MarginT
    // index 1; index 4 is the added spacing between groups.
    put(QStringLiteral("MarginL"), margins_[0], 0);
    put(QStringLiteral("MarginR"), margins_[2], 0);
    put(QStringLiteral("MarginT"), margins_[1], 0);
    put(QStringLiteral("MarginB"), margins_[3], 0);
    put(QStringLiteral("MarginM"), margins_[4], 0);
    put(QStringLiteral("PictureType"), pictureType_, 0);
    return m;
}

void CtlTPanel::ReadProperties(const QVariantMap &s)
{
    auto get = [&](const char *name, const QVariant &def) { return s.value(QLatin1String(name), def); };
    // A missing name keeps the value the panel has now, which on a new panel is the constructor's
    // default.
    for (const char *n : {"BorderStyle", "Animation", "Behaviour", "DrawFocusRect", "EnabledAnimation"})
        setLook(QLatin1String(n), get(n, look_.value(QLatin1String(n))));
    setEnabled(get("Enabled", true).toBool());
    for (const char *n : {"Expantable", "HotTrackStyle", "ItemLayout", "MultiColumn", "SelectItemOnFocus",
                          "SingleSelection", "VisualTheme"})
        setLook(QLatin1String(n), get(n, look_.value(QLatin1String(n))));
    setVersion(get("Version", QString()).toString());
    setShortKeys(get("ShortKeys", false).toBool());
    setIsShortKeyCaption(get("ISShortKeyCaption", false).toBool());
    setShortKeyAlign(get("ShortKeyAlign", 0).toInt());
    setFontName(get("fontName", font_.family()).toString());
    setFontSize(get("fontSize", font_.pointSizeF()).toDouble());
    setItemText(get("ItemText", QString()).toString());
    setIconSizeX(get("IconSizeX", 16).toInt());
    setIconSizeY(get("IconSizeY", 16).toInt());
    setGroupIconSizeX(get("GroupIconSizeX", 16).toInt());
    setGroupIconSizeY(get("GroupIconSizeY", 16).toInt());
    setMarginL(get("MarginL", 0).toInt());
    setMarginR(get("MarginR", 0).toInt());
    setMarginT(get("MarginT", 0).toInt());
    setMarginB(get("MarginB", 0).toInt());
    setMarginM(get("MarginM", 0).toInt());
    setPictureType(get("PictureType", 0).toInt());
    // The setters above have filled changed_ by loading, not by editing, so the list is emptied.
    // The rebuild comes last because refresh() builds with the font, icon sizes and shortcut
    // settings read before it.
    changed_.clear();
    refresh();
}

// --- simple properties ------------------------------------------------------------

qint16 CtlTPanel::fontSize() const { return qint16(std::nearbyint(font_.pointSizeF())); }

void CtlTPanel::setFontName(const QString &v)
{
    if (v.isEmpty() || v == font_.family())
        return;
    font_.setFamily(v);
    mark("fontName");
    redecorate();
}

void CtlTPanel::setFontSize(double v)
{
    if (v <= 0 || v == font_.pointSizeF())
        return;
    font_.setPointSizeF(v);
    mark("fontSize");
    redecorate();
}

// With shortKeys_ on, tool tips carry the key labels, and windowKeyDown finds its target by them;
// turning it off ends both. The captions show the label only when isShortKeyCaption_ is on as
// well.
void CtlTPanel::setShortKeys(bool v)
{
    if (v == shortKeys_)
        return;
    shortKeys_ = v;
    redecorate();
}

void CtlTPanel::setIsShortKeyCaption(bool v)
{
    if (v == isShortKeyCaption_)
        return;
    isShortKeyCaption_ = v;
    redecorate();
}

void CtlTPanel::setShortKeyAlign(int v)
{
    if (v == shortKeyAlign_)
        return;
    shortKeyAlign_ = v;
    redecorate();
}

void CtlTPanel::setIconSizeX(int v)
{
    if (v != iconX_) {
        iconX_ = v;
        mark("IconSizeX");
        redecorate();
    }
}
void CtlTPanel::setIconSizeY(int v)
{
    if (v != iconY_) {
        iconY_ = v;
        mark("IconSizeY");
        redecorate();
    }
}
// No redecoration is needed: applyGroup draws no icon for a group, so the size changes nothing on
// screen.
void CtlTPanel::setGroupIconSizeX(int v)
{
    if (v != gIconX_) {
        gIconX_ = v;
        mark("GroupIconSizeX");
    }
}
void CtlTPanel::setGroupIconSizeY(int v)
{
    if (v != gIconY_) {
        gIconY_ = v;
        mark("GroupIconSizeY");
    }
}

void CtlTPanel::setMargin(int i, int v, const char *name)
{
    if (margins_[i] == v)
        return;
    margins_[i] = v;
    mark(name);
    // Each margin is added to a base of 6, so MarginL 4 gives 10 pixels on the left. All four are
    // set again because Qt takes them in one call.
    column_->setContentsMargins(6 + margins_[0], 6 + margins_[1], 6 + margins_[2], 6 + margins_[3]);
    column_->setSpacing(6 + margins_[4]);
}

void CtlTPanel::setPictureType(int v)
{
    if (v != pictureType_) {
        pictureType_ = v;
        mark("PictureType");
    }
}

void CtlTPanel::setVersion(const QString &v)
{
    if (v != version_) {
        version_ = v;
        mark("Version");
    }
}

void CtlTPanel::setLook(const QString &name, const QVariant &v)
{
    if (look_.value(name) == v)
        return;
    look_.insert(name, v);
    changed_.append(name);
}

void CtlTPanel::setIconProvider(std::function<QIcon(int)> provider)
{
    icons_ = std::move(provider);
    redecorate();
}

// --- captions ------------------------------------------------------------------------

QString CtlTPanel::shortKeyLabel(const QString &prefix, int index)
{
    // Indexes 0 to 9 give digits; from 10 on 55 is added, so 10 gives A (code 65) and 35 gives Z
    // (90). Index 3 with the prefix Ctrl gives [Ctrl+3].
    const QChar c = index >= 0 && index <= 9 ? QChar('0' + index) : QChar(index + 55);
    return QLatin1Char('[') + prefix + QLatin1Char('+') + c + QLatin1Char(']');
}

// Puts the key label before the tip, as in "[Alt+2] - Opens a file"; an empty tip becomes the
// label alone. windowKeyDown searches the finished tips for this label, so changing its form
// breaks the shortcuts.
QString CtlTPanel::toolTipWithKey(const QString &prefix, int index, const QString &toolTip) const
{
    if (!shortKeys_ || index <= 0)
        return toolTip;
    const QString label = shortKeyLabel(prefix, index);
    // A tip that already holds the label is returned as it is, so repeated calls add it once.
    if (toolTip.contains(label, Qt::CaseInsensitive))
        return toolTip;
    return toolTip.isEmpty() ? label : label + QStringLiteral(" - ") + toolTip;
}

QString CtlTPanel::groupCaptionMarkup(const QString &caption, int index) const
{
    QString t = shortKeyAlign_ == 0 ? kGroupTpl0 : shortKeyAlign_ == 1 ? kGroupTpl1 : QString();
    t.replace(QStringLiteral("{·ItemCaption·}"), MarkupRenderer::escape(caption));
    // The blanks are replaced together with the placeholder, so without a label the Run is left
    // with no text at all.
    t.replace(QStringLiteral(" {·ShortKey·} "), shortKeys_ && isShortKeyCaption_
                                                   ? QLatin1Char(' ') + shortKeyLabel(QStringLiteral("Ctrl"), index)
                                                         + QLatin1Char(' ')
                                                   : QString());
    t.replace(QStringLiteral("{·fontName·}"), font_.family());
    t.replace(QStringLiteral("{·fontSize·}"), QString::number(font_.pointSizeF()));
    return t;
}

QString CtlTPanel::itemCaptionMarkup(CtlTPanelItem *item, const QString &caption)
{
    // A caption that is markup serves as its own template and is not escaped; any other text, such
    // as "a < b", is escaped and put into kItemTpl.
    const bool markup = captionIsMarkup(caption);
    QString t = kItemTpl;
    if (markup) {
        t = caption;
        // Markup holding this pair of closing tags gets the same slot for the key block as the
        // item template has.
        t.replace(QStringLiteral("</TextBlock></StackPanel>"), QStringLiteral("</TextBlock>{·shortKey·}</StackPanel>"));
    }
    QString block;
    if (shortKeys_ && isShortKeyCaption_ && item->keyIndex() > 0) {
        block = kItemKeyBlock;
        block.replace(QStringLiteral("{·index·}"), shortKeyLabel(QStringLiteral("Alt"), item->keyIndex()));
        if (t.contains(block))
            block.clear();
        // The tag keeps the raw caption, because redecorateItem must start from it and not from
        // finished markup.
        item->tag_ = caption + QLatin1Char('|') + item->toolTip_;
    }
    t.replace(QStringLiteral("{·shortKey·}"), block);
    if (!markup)
        t.replace(QStringLiteral("{·caption·}"), MarkupRenderer::escape(caption));
    t.replace(QStringLiteral("{·fontName·}"), font_.family());
    t.replace(QStringLiteral("{·fontSize·}"), QString::number(font_.pointSizeF()));
    if (!item->enabled_)
        t = mdlChlString::puReplaceBetween_str(t, QStringLiteral("Foreground='"), QStringLiteral("'"), QStringLiteral("*"),
                                 QStringLiteral("Gray"));
    return t;
}

// Copies the group's state to its widgets. The flags and texts in the group object are the master,
// so a change to them shows only after this call.
void CtlTPanel::applyGroup(CtlTPanelGroup *g)
{
    if (!g->w_)
        return;
    g->w_->header_->setText(MarkupRenderer::toRichText(g->caption_));
    g->w_->header_->setToolTip(g->toolTip_);
    g->w_->header_->setEnabled(g->enabled_);
    g->w_->setVisible(g->visible_);
    g->w_->body_->setVisible(g->expanded_);
}

void CtlTPanel::applyItem(CtlTPanelItem *it)
{
    if (!it->w_)
        return;
    it->w_->show(it->caption_, icons_ ? icons_(it->icon_) : QIcon(), QSize(iconX_, iconY_), it->enabled_,
                 it->selected_);
    it->w_->setToolTip(it->toolTip_);
    it->w_->setVisible(it->visible_);
}

void CtlTPanel::redecorate()
{
    for (auto &g : groups_) {
        // The raw caption is taken from the key map, since caption_ already holds finished markup.
        // A group without a key has no entry there and keeps the caption and tip it was built
        // with.
        if (!g->key_.isEmpty() && groupKeys_.contains(g->key_)) {
            const QString entry = groupKeys_.value(g->key_);
            const QString caption = entry.section(QLatin1Char('|'), 1, 1);
            const QString tip = entry.section(QLatin1Char('|'), 2);
            g->caption_ = groupCaptionMarkup(caption, g->index());
            g->toolTip_ = toolTipWithKey(QStringLiteral("Ctrl"), g->index(), tip);
        }
        applyGroup(g.get());
        for (auto &it : g->items_)
            redecorateItem(it.get());
    }
}

// Rebuilds tool tip and caption from the tag "caption|tip". From "Open|[Alt+3] - Opens a file"
// come "Open" and "Opens a file"; with shortcuts on and the item now second among the shown ones,
// its tip becomes "[Alt+2] - Opens a file".
void CtlTPanel::redecorateItem(CtlTPanelItem *it)
{
    const int bar = int(it->tag_.indexOf(QLatin1Char('|')));
    const QString caption = bar < 0 ? it->tag_ : it->tag_.left(bar);
    QString tip = bar < 0 ? QString() : it->tag_.mid(bar + 1);
    // The tag may hold the tip with the digit it had before a neighbour was
    // shown or hidden.
    static const QRegularExpression oldKey(QStringLiteral("^\\[Alt\\+.\\](?: - )?"), QRegularExpression::CaseInsensitiveOption);
    // Without this the old label would stay: toolTipWithKey looks only for the new digit and would
    // put a second label in front.
    tip.remove(oldKey);
    // The tip must be set before the caption is built, because itemCaptionMarkup can write it into
    // the tag.
    it->toolTip_ = toolTipWithKey(QStringLiteral("Alt"), it->keyIndex(), tip);
    it->caption_ = itemCaptionMarkup(it, caption);
    applyItem(it);
}

// --- lookups -----------------------------------------------------------------------------

CtlTPanelGroup *CtlTPanel::findGroup(const QString &key) const
{
    // The key leads to the id in its entry, and the groups are then searched for that id. The
    // result is null for an empty or unknown key and for an id of 0, which is what an unreadable
    // number gives.
    const auto e = groupKeys_.constFind(key);
    if (key.isEmpty() || e == groupKeys_.cend())
        return nullptr;
    const int id = entryId(*e);
    if (id == 0)
        return nullptr;
    for (auto &g : groups_)
        if (g->id_ == id)
            return g.get();
    return nullptr;
}

CtlTPanelItem *CtlTPanel::findItem(const QString &key) const
{
    const auto e = itemKeys_.constFind(key);
    if (key.isEmpty() || e == itemKeys_.cend())
        return nullptr;
    const int id = entryId(*e);
    if (id == 0)
        return nullptr;
    for (auto &g : groups_)
        for (auto &it : g->items_)
            if (it->id_ == id)
                return it.get();
    return nullptr;
}

CtlTPanelGroup *CtlTPanel::groupAt(int index) const
{
    return index >= 1 && index <= int(groups_.size()) ? groups_[index - 1].get() : nullptr;
}

int CtlTPanel::itemsCount(const QString &groupKey) const { return itemsCount(findGroup(groupKey)); }
int CtlTPanel::itemsCount(const CtlTPanelGroup *group) const { return group ? int(group->items_.size()) : 0; }

QString CtlTPanel::groupCaption(const QString &key) const
{
    CtlTPanelGroup *g = findGroup(key);
    return g ? g->caption_ : QString();
}
QString CtlTPanel::groupToolTip(const QString &key) const
{
    CtlTPanelGroup *g = findGroup(key);
    return g ? g->toolTip_ : QString();
}
QString CtlTPanel::itemCaption(const QString &key) const
{
    CtlTPanelItem *it = findItem(key);
    return it ? it->caption_ : QString();
}
QString CtlTPanel::itemToolTip(const QString &key) const
{
    CtlTPanelItem *it = findItem(key);
    return it ? it->toolTip_ : QString();
}

void CtlTPanel::setGroupCaption(const QString &key, const QString &text)
{
    CtlTPanelGroup *g = findGroup(key);
    if (!g || text == g->caption_)
        return;
    g->caption_ = groupCaptionMarkup(text, g->index());
    applyGroup(g);
}

void CtlTPanel::setItemCaption(const QString &key, const QString &text)
{
    CtlTPanelItem *it = findItem(key);
    if (!it || text == it->caption_)
        return;
    it->caption_ = itemCaptionMarkup(it, text);
    applyItem(it);
}

void CtlTPanel::setItemToolTip(const QString &key, const QString &text)
{
    CtlTPanelItem *it = findItem(key);
    if (!it || text == it->toolTip_)
        return;
    it->toolTip_ = text;
    const int bar = int(it->tag_.indexOf(QLatin1Char('|')));
    // The tag gets the new tip too, because the next redecorateItem builds toolTip_ from the tag
    // and would bring the old one back.
    it->tag_ = (bar < 0 ? it->tag_ : it->tag_.left(bar)) + QLatin1Char('|') + text;
    applyItem(it);
}

bool CtlTPanel::groupEnabled(const QString &key) const
{
    CtlTPanelGroup *g = findGroup(key);
    return g && g->enabled_;
}
void CtlTPanel::setGroupEnabled(const QString &key, bool v)
{
    if (CtlTPanelGroup *g = findGroup(key)) {
        g->enabled_ = v;
        applyGroup(g);
    }
}
bool CtlTPanel::groupVisible(const QString &key) const
{
    CtlTPanelGroup *g = findGroup(key);
    return g && g->visible_;
}
void CtlTPanel::setGroupVisible(const QString &key, bool v)
{
    if (CtlTPanelGroup *g = findGroup(key)) {
        g->visible_ = v;
        applyGroup(g);
    }
}
bool CtlTPanel::groupExpanded(const QString &key) const
{
    CtlTPanelGroup *g = findGroup(key);
    return g && g->expanded_;
}
void CtlTPanel::setGroupExpanded(const QString &key, bool v)
{
    // This goes through expandGroup so that other groups close where only one may be open, and the
    // signals are sent.
    if (CtlTPanelGroup *g = findGroup(key))
        expandGroup(g, v);
}
bool CtlTPanel::itemEnabled(const QString &key) const
{
    CtlTPanelItem *it = findItem(key);
    return it && it->enabled_;
}
void CtlTPanel::setItemEnabled(const QString &key, bool v)
{
    // Only the item's own look changes: redrawing the whole panel for each
    // item made a window that sets its rights item by item slow to open.
    if (CtlTPanelItem *it = findItem(key)) {
        it->enabled_ = v;
        // The caption is rebuilt, not just applied, because the enabled state changes its markup.
        redecorateItem(it);
    }
}
bool CtlTPanel::itemVisible(const QString &key) const
{
    CtlTPanelItem *it = findItem(key);
    return it && it->visible_;
}
void CtlTPanel::setItemVisible(const QString &key, bool v)
{
    CtlTPanelItem *it = findItem(key);
    if (!it)
        return;
    // An unchanged flag moves no digits, so redrawing this item is enough.
    if (it->visible_ == v) {
        applyItem(it);
        return;
    }
    it->visible_ = v;
    // The shown items after it move up or down one digit.
    for (CtlTPanelItem *o : it->group_->items())
        redecorateItem(o);
}

void CtlTPanel::setItemSelected(const QString &key, bool v)
{
    CtlTPanelItem *it = key.isEmpty() ? nullptr : findItem(key);
    if (!it)
        return;
    // Selecting through the property never clears other items' selection,
    // single selection or not.
    if (v && !it->selected_) {
        it->selected_ = true;
        // The item's group becomes the current one, so that stepping and Alt keys go on from it.
        lastGroupKey_ = it->group_->key_;
        lastItemKey_ = it->key_;
        applyItem(it);
        EnsureVisible(key);
    } else if (!v && it->selected_) {
        it->selected_ = false;
        lastItemKey_.clear();
        applyItem(it);
    }
}

// --- building ------------------------------------------------------------------------------

CtlTPanelGroup *CtlTPanel::groupAdd(const QString &key, const QString &caption, const QString &toolTip, int icon)
{
    // A key may be used by one group only; groups without a key can be added freely, but no lookup
    // by key finds them.
    if (!key.isEmpty() && groupKeys_.contains(key))
        return nullptr;
    auto g = std::make_unique<CtlTPanelGroup>();
    g->panel_ = this;
    CtlTPanelGroup *gp = g.get();
    // The group goes into the list first, because index(), used below for the label, searches the
    // list for it. Its id is the new size, 1 for the first group, so it is never the 0 that
    // findGroup rejects.
    groups_.push_back(std::move(g));
    gp->id_ = int(groups_.size());
    gp->key_ = key;
    gp->icon_ = icon;
    // An explorer panel shows its groups open; list and toolbox panels open
    // one at a time.
    gp->expanded_ = behaviour() == 0;
    gp->caption_ = groupCaptionMarkup(caption, gp->index());
    gp->toolTip_ = toolTipWithKey(QStringLiteral("Ctrl"), gp->index(), toolTip);
    if (!key.isEmpty())
        groupKeys_.insert(key, joinEntry(gp->id_, caption, toolTip));
    gp->w_ = new TPanelGroupWidget(this, gp, canvas_);
    gp->w_->header_->setObjectName(QStringLiteral("tpGroup_") + key);
    gp->w_->header_->setFont(font_);
    // count() - 1 is the place just before the stretch: with two groups in the column, count() is
    // 3 and the new one goes in at 2.
    column_->insertWidget(column_->count() - 1, gp->w_);
    applyGroup(gp);
    return gp;
}

CtlTPanelItem *CtlTPanel::itemAdd(const QString &key, const QString &caption, const QString &groupKey,
                                  const QString &toolTip, int kind, int icon)
{
    return itemAdd(key, caption, findGroup(groupKey), toolTip, kind, icon);
}

CtlTPanelItem *CtlTPanel::itemAdd(const QString &key, const QString &caption, CtlTPanelGroup *group,
                                  const QString &toolTip, int kind, int icon)
{
    if (!group || (!key.isEmpty() && itemKeys_.contains(key)))
        return nullptr;
    auto it = std::make_unique<CtlTPanelItem>();
    CtlTPanelItem *ip = it.get();
    ip->group_ = group;
    // index() and keyIndex() look the item up in its group, so it must be listed there before the
    // id and labels are worked out.
    group->items_.push_back(std::move(it));
    group->itemPtrs_.append(ip);
    // The third item of group 2 gets id 2003.
    ip->id_ = group->index() * 1000 + ip->index();
    ip->key_ = key;
    ip->icon_ = icon;
    ip->kind_ = kind;
    ip->tag_ = caption + QLatin1Char('|') + toolTip;
    ip->toolTip_ = toolTipWithKey(QStringLiteral("Alt"), ip->keyIndex(), toolTip);
    ip->caption_ = itemCaptionMarkup(ip, caption);
    if (!key.isEmpty())
        itemKeys_.insert(key, joinEntry(ip->id_, caption, toolTip));
    if (group->w_) {
        ip->w_ = new TPanelItemWidget(this, ip, group->w_->body_);
        ip->w_->setObjectName(QStringLiteral("tpItem_") + key);
        ip->w_->text_->setFont(font_);
        group->w_->bodyLayout_->addWidget(ip->w_);
    }
    applyItem(ip);
    return ip;
}

void CtlTPanel::itemRemove(const QString &key)
{
    CtlTPanelItem *it = findItem(key);
    itemKeys_.remove(key);
    if (!it)
        return;
    CtlTPanelGroup *g = it->group_;
    // The widget is retired first, since erasing the unique_ptr destroys the item that holds the
    // pointer to it.
    retire(it->w_);
    g->itemPtrs_.removeOne(it);
    for (auto i = g->items_.begin(); i != g->items_.end(); ++i)
        if (i->get() == it) {
            g->items_.erase(i);
            break;
        }
}

void CtlTPanel::groupItemsClear(const QString &key)
{
    CtlTPanelGroup *g = findGroup(key);
    if (!g)
        return;
    // Taking items from the back moves none of the others. Their keys are given up as well, so
    // that new items can use them again.
    while (!g->items_.empty()) {
        CtlTPanelItem *it = g->items_.back().get();
        if (!it->key_.isEmpty())
            itemKeys_.remove(it->key_);
        retire(it->w_);
        g->itemPtrs_.removeOne(it);
        g->items_.pop_back();
    }
}

void CtlTPanel::groupRemove(const QString &key)
{
    CtlTPanelGroup *g = findGroup(key);
    if (g) {
        // The items go while the group's key is still registered, because groupItemsClear finds
        // the group through it; that is why the key is removed last.
        groupItemsClear(key);
        retire(g->w_);
        for (auto i = groups_.begin(); i != groups_.end(); ++i)
            if (i->get() == g) {
                groups_.erase(i);
                break;
            }
    }
    if (!key.isEmpty())
        groupKeys_.remove(key);
}

void CtlTPanel::clearAll()
{
    // Item widgets are children of their group's body and go with it, so only the group widgets
    // are retired. lastGroupKey_ is kept, so after a rebuild with the same keys the current group
    // is still known.
    for (auto &g : groups_)
        retire(g->w_);
    groups_.clear();
    groupKeys_.clear();
    itemKeys_.clear();
}

// Turns the item text into one list per column, so a cell is table[column][row]: two rows of five
// fields give five lists of two. The first row sets the number of columns; longer rows are cut and
// shorter ones filled with empty strings.
QList<QStringList> CtlTPanel::getItems() const
{
    QList<QStringList> table;
    if (itemText_.isEmpty())
        return table;
    const QStringList rows = itemText_.split(kRecord);
    const int columns = int(rows.front().split(kField).size());
    for (int c = 0; c < columns; ++c)
        table.append(QStringList());
    for (const QString &row : rows) {
        const QStringList f = row.split(kField);
        for (int c = 0; c < columns; ++c)
            table[c].append(f.value(c));
    }
    return table;
}

// Throws the groups away and builds them again from itemText_, with columns 0 to 4 as caption,
// key, kind, tool tip and icon. A row with an unreadable kind or a key already taken stops the
// build: the rows before it stay and the result is false. An empty text gives an empty panel and
// true.
bool CtlTPanel::refresh()
{
    clearAll();
    const QList<QStringList> t = getItems();
    if (t.isEmpty())
        return true;
    const int rows = int(t.front().size());
    auto cell = [&](int c, int r) { return c < t.size() ? t[c].value(r) : QString(); };
    CtlTPanelGroup *group = nullptr;
    bool ok = true;
    for (int r = 0; r < rows && ok; ++r) {
        const std::optional<bool> isGroup = kindIsGroup(cell(2, r));
        if (!isGroup) {
            ok = false;
            break;
        }
        const int icon = leadingNumber(cell(4, r));
        if (*isGroup) {
            group = groupAdd(cell(1, r), cell(0, r), cell(3, r), icon);
            ok = group != nullptr;
        } else if (group) {
            ok = itemAdd(cell(1, r), cell(0, r), group, cell(3, r), 1, icon) != nullptr;
        }
        // An item row before the first group is dropped.
    }
    // groupAdd leaves groups closed in these panels, so the first one is opened here.
    if (behaviour() != 0 && !groups_.empty())
        expandGroup(groups_.front().get(), true);
    return ok;
}

// Takes one list per row, unlike the columns getItems gives. The first row must be a group written
// exactly as "1"; True, which kindIsGroup accepts, is refused. Groups and items share one set of
// keys here, while groupAdd and itemAdd check them apart.
bool CtlTPanel::itemTableValid(const QList<QStringList> &rows)
{
    if (rows.isEmpty())
        return true;
    if (rows.front().value(2) != QLatin1String("1"))
        return false;
    QSet<QString> keys;
    for (const QStringList &r : rows) {
        const QString key = r.value(1);
        if (key.isEmpty())
            continue;
        if (keys.contains(key))
            return false;
        keys.insert(key);
    }
    return true;
}

// Only blanks change: "New order" gives New_order. The captions "a b" and "a_b" give the same key,
// so the result need not be unique.
QString CtlTPanel::keyFromCaption(const QString &caption)
{
    QString k = caption;
    return k.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Packs rows into the form getItems reads, each cut or filled to five cells. The cells must not
// hold © or ®, since getItems splits on them.
QString CtlTPanel::itemTextOf(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows) {
        QStringList cells = r.mid(0, 5);
        while (cells.size() < 5)
            cells.append(QString());
        out.append(cells.join(kField));
    }
    return out.join(kRecord);
}

// --- stepping, clicks and keys -----------------------------------------------------------------

int CtlTPanel::indexOfGroup(const QString &key) const
{
    CtlTPanelGroup *g = findGroup(key);
    return g ? g->index() : 0;
}

// Redraws the group in any case but sends the signals only on a real change, and after the state
// is set, so a slot sees the new state. Groups closed to make room send no signal of their own.
void CtlTPanel::expandGroup(CtlTPanelGroup *g, bool expanded)
{
    if (!g)
        return;
    // List and toolbox panels keep one group open.
    if (expanded && behaviour() != 0)
        for (auto &o : groups_)
            if (o.get() != g && o->expanded_) {
                o->expanded_ = false;
                applyGroup(o.get());
            }
    const bool changed = g->expanded_ != expanded;
    g->expanded_ = expanded;
    applyGroup(g);
    if (changed) {
        if (expanded)
            lastGroupKey_ = g->key_;
        emit GroupExpandChanged(g);
        emit ClientHeightChanged();
    }
}

void CtlTPanel::groupNext()
{
    const int n = groupsCount();
    if (n == 0)
        return;
    // With no current group the index is 0 and the walk starts at 1. With three groups and group 3
    // current it tries 1, 2 and then 3 itself; if none is enabled and shown, nothing changes.
    int i = indexOfGroup(lastGroupKey_);
    for (int visited = 0; visited < n; ++visited) {
        i = i + 1 > n ? 1 : i + 1;
        CtlTPanelGroup *g = groupAt(i);
        if (g->enabled_ && g->visible_) {
            expandGroup(g, true);
            // expandGroup leaves the key alone when the group was open already, so without this
            // line stepping through open groups would not move on.
            lastGroupKey_ = g->key_;
            return;
        }
    }
}

void CtlTPanel::groupPrevious()
{
    const int n = groupsCount();
    if (n == 0)
        return;
    int i = indexOfGroup(lastGroupKey_);
    if (i == 0)
        i = 1;  // no current group: start before the first, so the last comes next
    for (int visited = 0; visited < n; ++visited) {
        // From group 1 of three the order is 3, 2, 1.
        i = i - 1 < 1 ? n : i - 1;
        CtlTPanelGroup *g = groupAt(i);
        if (g->enabled_ && g->visible_) {
            expandGroup(g, true);
            lastGroupKey_ = g->key_;
            return;
        }
    }
}

void CtlTPanel::groupLast()
{
    if (groups_.empty())
        return;
    CtlTPanelGroup *g = groups_.back().get();
    expandGroup(g, true);
    lastGroupKey_ = g->key_;
}

void CtlTPanel::EnsureVisible(const QString &key)
{
    if (key.isEmpty())
        return;
    CtlTPanelItem *it = findItem(key);
    if (it && it->w_)
        scroll_->ensureWidgetVisible(it->w_);
}

void CtlTPanel::SetFocusPanel() { scroll_->setFocus(); }

void CtlTPanel::clickItem(CtlTPanelItem *item)
{
    // isEnabled() covers the panel as a whole: a disabled panel gets no mouse events, but the key
    // route can still arrive here.
    if (!item || clickGuard_ || !item->enabled_ || !isEnabled())
        return;
    // While a slot runs, perhaps with a dialog's own event loop, further clicks are dropped. The
    // guard is reset after the slot returns, so a slot must not delete the panel directly.
    clickGuard_ = true;
    lastItemKey_ = item->key_;
    emit ItemClick(item);
    clickGuard_ = false;
}

void CtlTPanel::clickGroupHeader(CtlTPanelGroup *group)
{
    // The Expantable setting stops only clicks on the header; stepping and keys still open groups.
    if (group && group->enabled_ && look_.value(QStringLiteral("Expantable")).toBool())
        expandGroup(group, !group->expanded_);
}

// Finds the target by the label in the tool tip: Ctrl+3 arrives as code 51 with shift 2 and looks
// for "CTRL+3", which matches "[Ctrl+3] - Reports". Codes up to 48, the digit 0 included, are
// ignored, since labels start at 1. The shift value must be exactly 2 or 4, so Ctrl+Shift+3 does
// nothing.
void CtlTPanel::windowKeyDown(int keyCode, int shift)
{
    if (!shortKeys_ || (keyCode == 0 && shift == 0) || keyCode <= 48)
        return;
    const QString text = QStringLiteral("+") + QChar(keyCode);
    if (shift == 2) {
        const QString wanted = QStringLiteral("CTRL") + text;
        for (auto &g : groups_)
            if (g->toolTip_.contains(wanted, Qt::CaseInsensitive)) {
                if (g->enabled_ && g->visible_) {
                    expandGroup(g.get(), true);
                    // Open already, it is the chosen one all the same: its items answer Alt+digit.
                    lastGroupKey_ = g->key_;
                }
                // The first match ends the search even if it is disabled or hidden, so the key
                // does not fall through to another group.
                return;
            }
    } else if (shift == 4) {
        // A single group answers Alt keys without having been chosen; with several, the current
        // one does.
        CtlTPanelGroup *g = groups_.size() == 1 ? groups_.front().get() : findGroup(lastGroupKey_);
        if (!g)
            return;
        const QString wanted = QStringLiteral("ALT") + text;
        for (auto &it : g->items_)
            if (it->toolTip_.contains(wanted, Qt::CaseInsensitive)) {
                // A slot may rebuild the panel, so the loop must not go on after a click; the
                // return below ends it.
                if (it->enabled_ && it->visible_)
                    clickItem(it.get());
                return;
            }
    }
}

void CtlTPanel::hookWindow()
{
    QWidget *w = window();
    if (w == hooked_ || w == this)
        return;
    // When the panel has moved to another window, the old filter is removed so that only the keys
    // of its present window reach it.
    if (hooked_)
        hooked_->removeEventFilter(this);
    hooked_ = w;
    hooked_->installEventFilter(this);
}

void CtlTPanel::showEvent(QShowEvent *event)
{
    // The window is looked up at show time because the parent can still change after construction.
    hookWindow();
    QWidget::showEvent(event);
}

bool CtlTPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == hooked_ && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers m = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        // Builds the shift code windowKeyDown expects: 1 Shift, 2 Ctrl, 4 Alt, added together, so
        // Ctrl+Shift gives 3.
        const int shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0)
                        | (m & Qt::AltModifier ? 4 : 0);
        const int key = k->key();
        // Digits and letters keep their key codes; the key is not consumed.
        if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
            windowKeyDown(key, shift);
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_CtlTPanel.cpp"
