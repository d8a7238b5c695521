/*
 * Gives a frameless widget a skinned window chrome and themes its controls. Properties and init
 * supply skin, measures and colours; refresh composes title, borders, status bar and caption in
 * surface_, and the event filter copies that picture to the owner on Paint. The same
 * application-wide filter turns mouse, key, activation and close events into calls here and
 * signals for the host. Drawing also stores the rectangles used for hit testing, so a layout
 * change needs a refresh before the mouse is handled. A timer polls the pointer, moves the
 * progress blocks and watches for the quit flag.
 */
#include "ui/forms/CtlForm.h"

#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "ui/forms/FormMenuText.h"
#include "ui/forms/MdlCtlForm.h"
#include "common/helpers/mdlTracing.h"
#include "ui/menus/ClsTAVOImageList.h"
#include "ui/menus/MdlMenuDeclares.h"
#include "ui/menus/VirtualKeys.h"
#include "ui/menus/cPopupMenu.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QSystemTrayIcon>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

namespace {

// Qt classes stand in for the control types the theme knows by name.
const QHash<QString, QString> &ctlQtTypeNames()
{
    static const QHash<QString, QString> m = {
        {QStringLiteral("QGroupBox"), QStringLiteral("GroupBox")},
        {QStringLiteral("QFrame"), QStringLiteral("Frame")},
        {QStringLiteral("QPushButton"), QStringLiteral("PushButton")},
        {QStringLiteral("QToolButton"), QStringLiteral("PushButton")},
        {QStringLiteral("QRadioButton"), QStringLiteral("OptionButton")},
        {QStringLiteral("QCheckBox"), QStringLiteral("CheckBox")},
        {QStringLiteral("QLabel"), QStringLiteral("Label")},
        {QStringLiteral("QLineEdit"), QStringLiteral("TextBox")},
        {QStringLiteral("QPlainTextEdit"), QStringLiteral("TextBox")},
        {QStringLiteral("QTextEdit"), QStringLiteral("RichTextBox")},
        {QStringLiteral("QTextBrowser"), QStringLiteral("RichTextBox")},
        {QStringLiteral("QComboBox"), QStringLiteral("ComboBox")},
        {QStringLiteral("QListWidget"), QStringLiteral("ListBox")},
        {QStringLiteral("QListView"), QStringLiteral("ListBox")},
        {QStringLiteral("QProgressBar"), QStringLiteral("ProgressBar")},
        {QStringLiteral("QTabWidget"), QStringLiteral("TabControl")},
    };
    return m;
}

// Controls fill themselves from different palette roles: edit fields and lists from Base, buttons
// from Button, plain widgets from Window. All three get the colour, and autofill makes widgets
// that paint no background of their own show it.
void ctlSetBack(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The disabled group keeps its greyed text: a themed colour there would draw
// the disabled buttons and fields of a frame like enabled ones.
void ctlSetFore(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::WindowText, c);
        p.setColor(g, QPalette::Text, c);
        p.setColor(g, QPalette::ButtonText, c);
    }
    w->setPalette(p);
}

// A tag of * marks a control that theming leaves alone; InitParentControlProperties tests it for
// the form, its widgets and its plain child objects.
bool ctlTagIsStar(const QObject *o)
{
    return o->property("Tag").toString() == QLatin1String("*");
}

}  // namespace

QString CtlForm::typeNameOf(const QObject *o)
{
    // A quxorType property overrides the class name, so a control can be themed as another type.
    // Otherwise the exact class name is looked up: QToolButton becomes PushButton, while a
    // subclass with its own meta-object, such as CtlCont, misses the table and keeps its own name.
    const QVariant t = o->property("quxorType");
    if (t.isValid())
        return t.toString();
    const QString cls = QString::fromLatin1(o->metaObject()->className());
    return ctlQtTypeNames().value(cls, cls);
}

CtlForm::CtlForm(QWidget *owner, const QString &name)
    : QObject(owner)
    , owner_(owner)
{
    setObjectName(name);
    tmrGeneral_.setInterval(15);
    connect(&tmrGeneral_, &QTimer::timeout, this, &CtlForm::generalTick);
    maskTimer_.setInterval(750);
    maskTimer_.setSingleShot(true);
    // ReadProperties starts this timer when it shows the mask. After 750 ms the mask goes, pending
    // events let the uncovered controls paint, and then MaskAfter tells the host that the form can
    // be seen.
    connect(&maskTimer_, &QTimer::timeout, this, [this] {
        if (mask_)
            mask_->hide();
        maskTimer_.stop();
        QCoreApplication::processEvents();
        emit MaskAfter();
    });
    // These six tip values are repeated as defaults in WriteProperties, which leaves out values
    // equal to them; both places have to change together.
    titleTip_.setTipBackColor(0xC0FFFF);
    titleTip_.setTipForeColor(0);
    titleTip_.setTipStyle(0);
    sbarTip_.setTipBackColor(0x800000);
    sbarTip_.setTipForeColor(0xFFFF00);
    sbarTip_.setTipStyle(1);
    if (!owner_)
        return;
    owner_->setWindowFlag(Qt::FramelessWindowHint, true);
    owner_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    owner_->setMouseTracking(true);
    // One application-wide filter: key preview needs the keys before the
    // focused control, and the owner's own events pass it too.
    qApp->installEventFilter(this);
    mask_ = new QFrame(owner_);
    mask_->setObjectName(QStringLiteral("maskFrame"));
    mask_->setFrameShape(QFrame::NoFrame);
    mask_->setCursor(Qt::WaitCursor);
    mask_->setAutoFillBackground(true);
    // An empty map runs the whole load path on the member defaults: it places the window, raises
    // the mask and starts both timers. The mask must exist by then, because ReadProperties uses it
    // without a test when there is an owner.
    ReadProperties({});
}

CtlForm::~CtlForm()
{
    // The menu is a child object and is destroyed after this body, so it leaves the key hook
    // first; otherwise the hook could be left with a pointer to a dead menu.
    if (menu_)
        MdlMenuDeclares::gMenuKeyHookRemove(menu_);
    if (qApp)
        qApp->removeEventFilter(this);
    owner_ = nullptr;
}

void CtlForm::ReadProperties(const QVariantMap &s)
{
    // A key missing from the map keeps the current value instead of returning to a default, so a
    // partial map changes just the settings it names.
    auto get = [&s](const char *n, const QVariant &def) { return s.contains(QLatin1String(n)) ? s.value(QLatin1String(n)) : def; };
    startupPosition_ = get("StartupPosition", startupPosition_).toInt();
    caption_ = get("Caption", caption_).toString();
    setMinWidth(get("MinWidth", minWidth_).toInt());
    setMinHeight(get("MinHeight", minHeight_).toInt());
    setButtonMin(get("ButtonMin", buttonMin_).toBool());
    setButtonMaxNorm(get("ButtonMaxNorm", buttonMaxNorm_).toBool());
    buttonClose_ = get("ButtonClose", buttonClose_).toBool();
    buttonMenu_ = get("ButtonMenu", buttonMenu_).toBool();
    menuText_ = get("MenuText", menuText_).toString();
    menuHeaderStyle_ = get("MenuHeaderStyle", menuHeaderStyle_).toInt();
    menuHideItems_ = get("MenuHideItems", menuHideItems_).toBool();
    pressEscToClose_ = get("PressEscToFormClose", pressEscToClose_).toBool();
    shortKeysText_ = get("ShortKeys", shortKeysText_).toString();
    if (owner_) {
        owner_->setWindowTitle(caption_);
        applyStartPosition();
        // The mask covers the content area while the controls are being built and themed;
        // maskTimer_ takes it away again.
        moveMask();
        mask_->raise();
        mask_->show();
        maskTimer_.start();
        tmrGeneral_.start();
    }
    // Read after the two button flags: a false value clears both, whatever the map says about
    // them.
    setSizable(get("Sizable", sizable_).toBool());
    windowState_ = get("WindowState", windowState_).toInt();
    backColor_ = get("BackColor", backColor_).toLongLong();
    sbarVisible_ = get("SBarVisible", sbarVisible_).toBool();
    sbarBevel_ = get("SBarBevel", sbarBevel_).toBool();
    sbarCaption_ = get("SBarCaption", sbarCaption_).toString();
    sbarBackColor_ = get("SBarBackColor", sbarBackColor_).toLongLong();
    alignCaption_ = get("AlignCaption", alignCaption_).toInt();
    frameVisible_ = get("FrameVisible", frameVisible_).toBool();
    frameBevel_ = get("FrameBevel", frameBevel_).toBool();
    hasModulName_ = get("HasModulName", hasModulName_).toBool();
    showInSysTray_ = get("ShowInSysTray", showInSysTray_).toBool();
    titleTip_.setTipBackColor(get("TitleTTipBackColor", titleTip_.TipBackColor()).toLongLong());
    titleTip_.setTipForeColor(get("TitleTTipForeColor", titleTip_.TipForeColor()).toLongLong());
    titleTip_.setTipStyle(get("TitleTTipStyle", titleTip_.TipStyle()).toInt());
    sbarTip_.setTipBackColor(get("SBarTTipBackColor", sbarTip_.TipBackColor()).toLongLong());
    sbarTip_.setTipForeColor(get("SBarTTipForeColor", sbarTip_.TipForeColor()).toLongLong());
    sbarTip_.setTipStyle(get("SBarTTipStyle", sbarTip_.TipStyle()).toInt());
    setFormTransparency(get("FormTransparency", formTransparency_).toInt());
    menuFirstItem_ = get("menuFirstItem", menuFirstItem_).toString();
    refresh();
}

QVariantMap CtlForm::WriteProperties() const
{
    QVariantMap m;
    // Stores only what differs from the default. Since ReadProperties keeps the current value for
    // a missing key, each default here has to equal the value a new object starts with, or a saved
    // form would load differently.
    auto put = [&m](const char *n, const QVariant &v, const QVariant &def) {
        if (v != def)
            m.insert(QLatin1String(n), v);
    };
    put("WindowState", windowState_, 0);
    put("MinWidth", minWidth_, 0);
    put("MinHeight", minHeight_, 0);
    put("BackColor", backColor_, qint64(0));
    put("SBarVisible", sbarVisible_, true);
    put("SBarBevel", sbarBevel_, true);
    put("SBarCaption", sbarCaption_, QString());
    put("SBarBackColor", sbarBackColor_, qint64(0));
    put("Caption", caption_, QStringLiteral("Graphical Form"));
    put("AlignCaption", alignCaption_, 0);
    put("FrameVisible", frameVisible_, true);
    put("FrameBevel", frameBevel_, true);
    put("Sizable", sizable_, true);
    put("ButtonMin", buttonMin_, true);
    put("ButtonMaxNorm", buttonMaxNorm_, true);
    put("ButtonClose", buttonClose_, true);
    put("ButtonMenu", buttonMenu_, true);
    put("StartupPosition", startupPosition_, 0);
    put("HasModulName", hasModulName_, true);
    put("ShowInSysTray", showInSysTray_, false);
    put("TitleTTipBackColor", titleTip_.TipBackColor(), qint64(0xC0FFFF));
    put("TitleTTipForeColor", titleTip_.TipForeColor(), qint64(0));
    put("TitleTTipStyle", titleTip_.TipStyle(), 0);
    put("SBarTTipBackColor", sbarTip_.TipBackColor(), qint64(0x800000));
    put("SBarTTipForeColor", sbarTip_.TipForeColor(), qint64(0xFFFF00));
    put("SBarTTipStyle", sbarTip_.TipStyle(), 1);
    put("MenuText", menuText_, QString());
    put("MenuHeaderStyle", menuHeaderStyle_, 0);
    put("MenuHideItems", menuHideItems_, false);
    put("FormTransparency", formTransparency_, 225);
    put("PressEscToFormClose", pressEscToClose_, true);
    put("ShortKeys", shortKeysText_, QString());
    put("menuFirstItem", menuFirstItem_, QString());
    return m;
}

// --- simple setters with rules ---------------------------------------------------

void CtlForm::setCaption(const QString &v)
{
    caption_ = v;
    if (owner_)
        owner_->setWindowTitle(v);
    refresh();
}

void CtlForm::setSizable(bool v)
{
    sizable_ = v;
    // A fixed window has neither a minimise nor a maximise button. Making it sizable again does
    // not bring them back; the host sets them itself, after this flag, as both setters do nothing
    // on a fixed window.
    if (!v) {
        buttonMaxNorm_ = false;
        buttonMin_ = false;
    }
    refresh();
}

void CtlForm::setButtonMin(bool v)
{
    if (!sizable_)
        return;
    buttonMin_ = v;
    refresh();
}

void CtlForm::setButtonMaxNorm(bool v)
{
    if (!sizable_)
        return;
    buttonMaxNorm_ = v;
    refresh();
}

void CtlForm::setCJ(const QString &name, const QVariant &v)
{
    QVariant value = v;
    if (name == QLatin1String("CJ_PButton_FlatStyle") || name == QLatin1String("CJ_TControl_BoldSelected")) {
        const int i = v.toInt();
        // Numbers other than 0 count as on: -1 and 5 become 1, while text that is no number reads
        // as 0.
        value = (i == 0 || i == 1) ? i : 1;
    }
    cj_.insert(name, value);
}

QString CtlForm::formName() const
{
    return owner_ ? owner_->objectName() : QString();
}

int CtlForm::formLeft() const { return owner_ ? owner_->x() : 0; }
int CtlForm::formTop() const { return owner_ ? owner_->y() : 0; }
int CtlForm::formWidth() const { return owner_ ? owner_->width() : 0; }
int CtlForm::FormHeight() const { return owner_ ? owner_->height() : 0; }

int CtlForm::formState() const
{
    if (!owner_)
        return 0;
    if (owner_->windowState() & Qt::WindowMinimized)
        return 1;
    return (owner_->windowState() & Qt::WindowMaximized) ? 2 : 0;
}

void CtlForm::setFormLeft(int v)
{
    // The work area is read anew since the window may have changed screens. A position left of it
    // is ignored, not clamped, so the window stays where it was.
    readWorkArea();
    if (owner_ && v >= workArea_.left())
        owner_->move(v, owner_->y());
}

void CtlForm::setFormTop(int v)
{
    readWorkArea();
    if (owner_ && v >= workArea_.top())
        owner_->move(owner_->x(), v);
}

void CtlForm::setFormWidth(int v)
{
    if (owner_)
        owner_->resize(v, owner_->height());
}

void CtlForm::setFormHeight(int v)
{
    if (owner_)
        owner_->resize(owner_->width(), v);
}

bool CtlForm::disabled() const
{
    return owner_ && !owner_->isEnabled();
}

void CtlForm::setDisabled(bool v)
{
    // Besides the widget itself, activation is switched: a disabled form shows the inactive skin
    // row, stops its timer and gives up its menu keys, and eventEnable_ holds back hover and click
    // signals.
    setFormActivate(!v);
    eventEnable_ = !v;
    if (owner_)
        owner_->setEnabled(!v);
}

QColor CtlForm::theme(const char *section, const char *key) const
{
    return MdlCtlForm::themeColor(colors_, QLatin1String(section), QLatin1String(key));
}

// --- init and theming ----------------------------------------------------------------

void CtlForm::init(std::shared_ptr<ClsFormPicture> xPictureForm, const QString &xMeasures, const QString &xColors,
                   std::shared_ptr<ClsFormPicture> xPictureBack, std::shared_ptr<ClsFormPicture> xPictureMenu)
{
    QX_TRACE("CtlForm", "init");
    skin_ = std::move(xPictureForm);
    measures_ = xMeasures;
    colors_ = xColors;
    // Without a new background the previous one stays, which is what initFromTheme gets by passing
    // null.
    if (xPictureBack)
        back_ = std::move(xPictureBack);
    // The menu has to exist before its pictures are set, as setPictureMenu hands the image list to
    // menu_. A form without menu text gets neither.
    if (!menuText_.isEmpty()) {
        InitMenu();
        if (xPictureMenu)
            setPictureMenu(std::move(xPictureMenu));
    }
    readWorkArea();
    if (owner_)
        InitParentControlProperties(owner_);
    // Parsing comes before initDone_ and refresh, because paintAll draws the skin only when the
    // flag is set and the measures were understood. Until then the window shows its plain
    // background.
    slices_.parse(measures_);
    initDone_ = true;
    refresh();
    if (mask_) {
        QPalette p = mask_->palette();
        p.setColor(QPalette::Window, theme("Frame", "BackColor"));
        p.setColor(QPalette::WindowText, theme("Frame", "ForeColor"));
        mask_->setPalette(p);
    }
}

void CtlForm::initFromTheme()
{
    init(MdlCtlForm::puPictureForm_obj(), MdlCtlForm::puMeasures_str(), MdlCtlForm::puColors_str(), nullptr,
         MdlCtlForm::puPictureMenu_obj());
}

void CtlForm::InitParentControlProperties(QWidget *form)
{
    QX_TRACE("CtlForm", "InitParentControlProperties");
    if (!form)
        return;
    // A control tagged "*" keeps its designed colours, also those it would
    // otherwise inherit from the themed form.
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (ctlTagIsStar(w)) {
            QPalette p = w->palette();
            // Marking every role as set in the widget itself stops palette inheritance. This must
            // be done before the form's palette changes below, or the tagged control would have
            // taken the new colour already.
            p.setResolveMask(~QPalette::ResolveMask(0));
            w->setPalette(p);
        }
    }
    if (!ctlTagIsStar(form)) {
        QPalette p = form->palette();
        p.setColor(QPalette::Window, theme("Form", "BackColor"));
        form->setPalette(p);
    }
    const bool cbarFont = !cj_.value(QStringLiteral("CJ_CBar_FontName")).toString().isEmpty();
    auto cbarFontOn = [&](QWidget *w) {
        // No font name in the settings means the controls keep their font, and a size of 0 or less
        // changes the family alone.
        if (!cbarFont)
            return;
        QFont f = w->font();
        f.setFamily(cj_.value(QStringLiteral("CJ_CBar_FontName")).toString());
        if (cj_.value(QStringLiteral("CJ_CBar_FontSize")).toInt() > 0)
            f.setPointSize(cj_.value(QStringLiteral("CJ_CBar_FontSize")).toInt());
        w->setFont(f);
    };
    auto backFore = [&](QWidget *w, const char *section) {
        ctlSetBack(w, theme(section, "BackColor"));
        ctlSetFore(w, theme(section, "ForeColor"));
    };
    // The setting name is put together from prefix and key: CJ_PButton_ and Appearance read
    // CJ_PButton_Appearance and write the property appearance. Host settings must therefore be in
    // cj_ before init is called.
    auto setCjProps = [&](QObject *o, const char *prefix, std::initializer_list<std::pair<const char *, const char *>> map) {
        for (const auto &[cjKey, prop] : map)
            o->setProperty(prop, cj_.value(QLatin1String(prefix) + QLatin1String(cjKey)));
    };
    const QList<QWidget *> controls = form->findChildren<QWidget *>();
    for (QWidget *w : controls) {
        // The mask is coloured by init after the theming. Types that match no branch below keep
        // what they inherit from the form's palette.
        if (w == mask_ || ctlTagIsStar(w))
            continue;
        const QString t = typeNameOf(w);
        if (t == QLatin1String("CtlPopUp")) {
            setCjProps(w, "CJ_PopUp_", {{"VisualTheme", "visualTheme"}, {"Animation", "animation"},
                                        {"AnimateDelay", "animateDelay"}, {"ShowDelay", "showDelay"},
                                        {"AllowMove", "allowMove"}, {"Transparency", "transparency"}});
        } else if (t == QLatin1String("Frame") || t == QLatin1String("GroupBox") || t == QLatin1String("CtrlLabel")
                   || t == QLatin1String("ctrlLabel") || t == QLatin1String("ctrlGroupbox")
                   || t == QLatin1String("CtrlGroupbox")) {
            backFore(w, "Frame");
        } else if (t == QLatin1String("CtlCont")) {
            // Passed as a QColor through the property; CtlCont::setColorValue turns it into the
            // stored number.
            w->setProperty("color", theme("Frame", "BackColor"));
        } else if (t == QLatin1String("GEXPreview")) {
            ctlSetBack(w, theme("GEXPreview", "BackColor"));
        } else if (t == QLatin1String("PushButton")) {
            setCjProps(w, "CJ_PButton_", {{"Appearance", "appearance"}, {"FlatStyle", "flatStyle"}});
            ctlSetBack(w, theme("ISButton", "BackColor"));
            cbarFontOn(w);
        } else if (t == QLatin1String("ColorPicker")) {
            ctlSetBack(w, theme("ISButton", "BackColor"));
        } else if (t == QLatin1String("OptionButton") || t == QLatin1String("RadioButton")) {
            backFore(w, "OptionButton");
        } else if (t == QLatin1String("ProgressBar")) {
            ctlSetBack(w, theme("ProgressBar", "BackColor"));
            QPalette p = w->palette();
            p.setColor(QPalette::Highlight, theme("ProgressBar", "BarColor"));
            w->setPalette(p);
            ctlSetFore(w, theme("ProgressBar", "ForeColor"));
        } else if (t == QLatin1String("CheckBox")) {
            backFore(w, "CheckBox");
        } else if (t == QLatin1String("Label")) {
            // A transparent label shows the text-box text colour on the form.
            const bool opaque = w->autoFillBackground();
            if (opaque)
                ctlSetBack(w, theme("Label", "BackColor"));
            ctlSetFore(w, opaque ? theme("Label", "ForeColor") : theme("TextBox", "ForeColor"));
        } else if (t == QLatin1String("TextBox") || t == QLatin1String("FlatEdit")) {
            backFore(w, "TextBox");
        } else if (t == QLatin1String("RichTextBox")) {
            ctlSetBack(w, theme("RichTextBox", "BackColor"));
        } else if (t == QLatin1String("ComboBox") || t == QLatin1String("ListBox") || t == QLatin1String("CtlTxtDate")) {
            backFore(w, "ComboBox");
        } else if (t == QLatin1String("CtlTxtNum")) {
            ctlSetBack(w, theme("CtlTxtNum", "BackColor"));
        } else if (t == QLatin1String("CtlWizard")) {
            ctlSetBack(w, theme("PictureBox", "BackColor"));
            setCjProps(w, "CJ_PButton_", {{"Appearance", "appearance"}, {"FlatStyle", "flatStyle"}});
        } else if (t == QLatin1String("Resizer") || t == QLatin1String("TabControlPage")) {
            ctlSetBack(w, theme("ISContainer", "BackColor"));
        } else if (t == QLatin1String("ctrlHeader")) {
            backFore(w, "OptionButton");
            cbarFontOn(w);
        } else if (t == QLatin1String("TabControl")) {
            auto *tab = qobject_cast<QTabWidget *>(w);
            const bool showsTabs = tab ? tab->tabBar()->isVisibleTo(tab) || !tab->tabBar()->isHidden()
                                       : w->property("ShowTabs").toBool();
            // Decides whether ownerKeyDown may step tabs on Ctrl+Tab. A tab control tagged 0 opts
            // out, and so does one whose tab bar is hidden.
            ctrlTabFlag_ = w->property("Tag").toString() != QLatin1String("0") && showsTabs;
            setCjProps(w, "CJ_TControl_", {{"Position", "Position"}, {"BoldSelected", "BoldSelected"},
                                           {"OneNoteColors", "OneNoteColors"}, {"Layout", "Layout"},
                                           {"Appearance", "appearance"}, {"Color", "color"}});
            cbarFontOn(w);
        } else if (t == QLatin1String("CtlTPanel")) {
            setCjProps(w, "CJ_TPanel_", {{"HotTrackStyle", "hotTrackStyle"}, {"ItemLayout", "itemLayout"},
                                         {"VisualTheme", "visualTheme"}, {"ShortKeys", "shortKeys"},
                                         {"ISShortKeyCaption", "isShortKeyCaption"},
                                         {"ShortKeyAlign", "shortKeyAlign"}, {"FontName", "fontName"},
                                         {"FontSize", "fontSize"}});
            QMetaObject::invokeMethod(w, "refresh");
        } else if (t == QLatin1String("PictureBox")) {
            ctlSetBack(w, theme("PictureBox", "BackColor"));
        } else if (t == QLatin1String("CtlGraph")) {
            w->setProperty("backColor", form->palette().color(QPalette::Window));
            w->setProperty("colColor01", theme("CtlGraph", "ColColor01"));
            w->setProperty("colColor02", theme("CtlGraph", "ColColor02"));
        } else if (t == QLatin1String("ctrlChart")) {
            w->setProperty("brcColor", theme("CtlGraph", "ColColor01"));
            w->setProperty("alcColor", theme("CtlGraph", "ColColor02"));
        } else if (t == QLatin1String("FormExtender")) {
            // Only remembered, not themed: its presence is one of the conditions for
            // setFormActivate to change the window's opacity.
            formExtender_ = w;
        } else if (t == QLatin1String("CommandBarsFrame")) {
            w->setProperty("visualTheme", cj_.value(QStringLiteral("CJ_CBar_VisualTheme")));
            cbarFontOn(w);
        } else if (t == QLatin1String("DockingPaneFrame")) {
            w->setProperty("visualTheme", cj_.value(QStringLiteral("CJ_DPane_VisualTheme")));
            w->setProperty("SplitterStyle", cj_.value(QStringLiteral("CJ_DPane_SplitterStyle")));
            w->setProperty("SplitterColor", theme("Frame", "BackColor"));
        }
    }
    // The extender may also be a plain object of the form.
    for (QObject *o : form->children())
        if (!o->isWidgetType() && typeNameOf(o) == QLatin1String("FormExtender") && !ctlTagIsStar(o))
            formExtender_ = o;
}

// --- geometry --------------------------------------------------------------------------

int CtlForm::FrameWidth()
{
    if (!owner_)
        return 0;
    // The content starts at frameLeft_, one pixel inside the left border. With a border slice of 4
    // pixels and a window of 400 this gives 400 - 2 * 5 + 1 = 391.
    return owner_->width() - 2 * (slices_.w(2) + 1) + 1;
}

int CtlForm::FrameHeight()
{
    if (!owner_)
        return 0;
    // The space kept at the bottom depends on what is drawn there: the plain border, the status
    // bar, or the status bar with the module emblem. With a bar of 24, a title of 26 and a height
    // of 300 it leaves 249.
    int bottom = slices_.h(2);
    if (sbarVisible_ && hasModulName_)
        bottom = slices_.h(30);
    else if (sbarVisible_)
        bottom = slices_.h(24);
    return owner_->height() - bottom - titleHeight() - 1;
}

int CtlForm::SBarHeight() const
{
    if (hasModulName_)
        return slices_.h(30);
    if (sbarVisible_)
        return slices_.h(24);
    return slices_.h(4);
}

// Returns the rectangles of the last painting. A title button that was not drawn has a null
// rectangle, which contains no point, so it cannot be clicked.
QRect CtlForm::buttonRect(int element) const
{
    switch (element) {
    case HotMin: return minRect_;
    case HotMaxNorm: return maxRect_;
    case HotClose: return closeRect_;
    case HotMenu: return menuRect_;
    case HotSBar: return statusRect_;
    default: return QRect();
    }
}

void CtlForm::moveMask()
{
    if (!mask_ || !owner_)
        return;
    frameLeft_ = slices_.w(2) + 1;
    frameTop_ = titleHeight() + 1;
    mask_->setGeometry(frameLeft_, frameTop_, qMax(0, FrameWidth()), qMax(0, FrameHeight()));
}

bool CtlForm::maskVisible() const
{
    return mask_ && mask_->isVisible();
}

void CtlForm::setMaskVisible(bool v)
{
    if (!mask_)
        return;
    moveMask();
    mask_->raise();
    mask_->setVisible(v);
    // Lets the mask appear or vanish at once, before the caller goes on with work that blocks the
    // event loop. Other handlers can run inside this call.
    QCoreApplication::processEvents();
}

QString CtlForm::ClipText(const QString &text, int maxWidth) const
{
    QFont f = owner_ ? owner_->font() : QFont();
    // Measured in bold, as drawCaption paints it. Characters are taken off the end until the rest
    // fits with three dots; when even the dots do not fit, the result is empty.
    f.setBold(true);
    const QFontMetrics fm(f);
    if (fm.horizontalAdvance(text) <= maxWidth)
        return text;
    QString t = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        t.chop(1);
        if (fm.horizontalAdvance(t + QStringLiteral("...")) <= maxWidth)
            return t + QStringLiteral("...");
    }
    return QString();
}

// --- painting -------------------------------------------------------------------------------

void CtlForm::refresh()
{
    paintAll();
}

void CtlForm::drawSlice(QPainter &p, int slice, int x, int y) const
{
    if (!skin_ || skin_->isNull())
        return;
    const QRect s = slices_.slice(slice);
    if (s.width() <= 0 || s.height() <= 0)
        return;
    // The skin holds two rows, active above inactive. setFormActivate sets rowOffset_ to 0 or to
    // the title height, so with a title of 26 an inactive form copies from row 26 on. The slice
    // supplies x and size only.
    p.drawImage(QPoint(x, y), skin_->hdc(), QRect(s.x(), rowOffset_, s.width(), s.height()));
}

void CtlForm::paintAll()
{
    if (!owner_)
        return;
    const QSize size = owner_->size();
    if (surface_.size() != size)
        surface_ = QImage(size, QImage::Format_RGB32);
    surface_.fill(owner_->palette().color(QPalette::Window));
    frameLeft_ = slices_.w(2) + 1;
    frameTop_ = titleHeight() + 1;
    if (initDone_ && slices_.parsed()) {
        QPainter p(&surface_);
        p.setFont(owner_->font());
        if (back_ && !back_->isNull()) {
            const int W = size.width(), H = size.height();
            // Centres the picture by choosing the source part: a picture 800 wide in a window of
            // 600 is read from x = 100.
            p.drawImage(QPoint(0, 0), back_->hdc(),
                        QRect((back_->Width() - W) / 2, (back_->Height() - H) / 2, W, H));
        }
        // The order matters. drawTitle computes captionArea_, which drawCaption needs, and the
        // borders go over the ends of the tiled title and status bar.
        drawTitle(p);
        drawBevel(p);
        drawStatusBar(p);
        drawBorders(p);
        drawCaption(p);
    }
    // Only asks for a Paint event; eventFilter copies surface_ to the owner when it arrives.
    owner_->update();
}

void CtlForm::drawTitle(QPainter &p)
{
    const int W = surface_.width();
    drawSlice(p, 29, 0, 0);
    const int mx = slices_.w(29);
    if (!buttonMenu_) {
        drawSlice(p, 5, mx, 0);
        menuRect_ = QRect();
    } else {
        int s = 6;
        if (hot_ == HotMenu)
            s = look_ == LookPressed ? 8 : look_ == LookHover ? 7 : 6;
        drawSlice(p, s, mx, 0);
        menuRect_ = QRect(QPoint(mx + 5, 5), QPoint(mx + slices_.w(6) + 5, 5 + slices_.h(6)));
    }
    const int tx = mx + slices_.w(5);
    if (slices_.w(9) > 0) {
        // One tile more than fits, so no gap stays at the right: from 40 to 400 with tiles of 50
        // it draws 8. The overrun lies beneath the right-hand parts painted next. The width test
        // above also keeps this from dividing by zero.
        const int n = (W - tx) / slices_.w(9) + 1;
        for (int i = 0; i < n; ++i)
            drawSlice(p, 9, tx + i * slices_.w(9), 0);
    }
    int c = W - slices_.w(22);
    drawSlice(p, 22, c, 0);
    // Each button has three neighbouring slices: base at rest, base + 1 under the pointer, base +
    // 2 pressed. The close button uses 19 to 21, and a maximised window takes 13 to 15 instead of
    // 16 to 18.
    auto look3 = [this](int element, int base) {
        if (hot_ != element)
            return base;
        return look_ == LookPressed ? base + 2 : look_ == LookHover ? base + 1 : base;
    };
    // Cleared first so that a button switched off leaves no clickable place behind. The buttons
    // are then laid from right to left, each moving c, which finally marks the end of the caption.
    closeRect_ = maxRect_ = minRect_ = QRect();
    if (buttonClose_) {
        c -= slices_.w(19);
        drawSlice(p, look3(HotClose, 19), c, 0);
        closeRect_ = QRect(c, 5, 18, 16);
    }
    if (buttonMaxNorm_) {
        c -= slices_.w(16);
        drawSlice(p, look3(HotMaxNorm, windowState_ == 2 ? 13 : 16), c, 0);
        maxRect_ = QRect(c, 5, 18, 16);
    }
    if (buttonMin_) {
        c -= slices_.w(10);
        drawSlice(p, look3(HotMin, 10), c, 0);
        minRect_ = QRect(c, 5, 18, 16);
    }
    drawSlice(p, 23, c - slices_.w(23), 0);
    captionArea_ = QRect(QPoint(tx, 0), QPoint(c - slices_.w(23), titleHeight()));
    titleTip_.setToolRect(captionArea_.left(), captionArea_.top(), captionArea_.right(), captionArea_.bottom());
}

void CtlForm::drawBevel(QPainter &p)
{
    if (!frameVisible_)
        return;
    const int W = surface_.width(), H = surface_.height(), th = titleHeight();
    // Light comes from the top left: a raised frame is white there and black at the bottom right.
    // Without frameBevel_ the two colours swap and the frame looks sunken.
    const QColor a = frameBevel_ ? Qt::white : Qt::black;
    const QColor b = frameBevel_ ? Qt::black : Qt::white;
    p.setPen(a);
    p.drawLine(5, th, W - 5, th);
    p.drawLine(5, H - 5, 5, th);
    p.setPen(b);
    p.drawLine(5, H - 6, W - 5, H - 6);
    p.drawLine(W - 6, th, W - 6, H - 5);
}

void CtlForm::drawBorders(QPainter &p)
{
    const int W = surface_.width(), H = surface_.height();
    if (slices_.h(0) > 0) {
        const int n = (H - slices_.h(5)) / slices_.h(0);
        for (int i = 0; i <= n; ++i) {
            drawSlice(p, 0, 0, slices_.h(5) + i * slices_.h(0));
            drawSlice(p, 1, W - slices_.w(1), slices_.h(22) + i * slices_.h(1));
        }
    }
    if (slices_.w(4) > 0)
        for (int i = 0; i <= W / slices_.w(4); ++i)
            drawSlice(p, 4, i * slices_.w(4), H - slices_.h(4));
    // The corners come last and cover the ends of the tiled edges.
    drawSlice(p, 2, 0, H - slices_.h(2));
    drawSlice(p, 3, W - slices_.w(3), H - slices_.h(3));
}

void CtlForm::drawCaption(QPainter &p)
{
    QFont f = owner_->font();
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int areaWidth = captionArea_.width();
    QString text = caption_;
    // The title tip holds the whole caption while it is shown shortened, and is empty otherwise.
    if (fm.horizontalAdvance(text) > areaWidth) {
        titleTip_.setTipText(caption_);
        text = ClipText(caption_, areaWidth);
    } else {
        titleTip_.setTipText(QString());
    }
    const int tw = fm.horizontalAdvance(text);
    int x = 0;
    switch (alignCaption_) {
    case 0: x = slices_.w(29) + slices_.w(5); break;
    // In an area 300 wide from x = 40, a text of 100 starts at 40 + 100 = 140.
    case 1: x = captionArea_.left() + qRound((areaWidth - tw) / 2.0); break;
    case 2: x = captionArea_.right() - tw - 5; break;
    default: x = 0; break;
    }
    const int y = qRound((titleHeight() - fm.height()) / 2.0);
    p.setPen(theme("Form", "ColorShadowCaption"));
    // Shadow first, then the text two pixels up and left over it. The point passed is the
    // baseline, hence the added ascent.
    p.drawText(QPoint(x, y + fm.ascent()), text);
    p.setPen(theme("Form", "ForeColorCaption"));
    p.drawText(QPoint(x - 2, y - 2 + fm.ascent()), text);
    p.setFont(owner_->font());
}

void CtlForm::drawStatusBar(QPainter &p)
{
    if (!sbarVisible_)
        return;
    const int W = surface_.width(), H = surface_.height();
    int right = W - 6;
    if (hasModulName_)
        right -= slices_.w(30) + slices_.w(26);
    if (sizable_)
        right -= slices_.w(25);
    // The text field ends before the emblem and the grip. Status text, progress text, tip and
    // hoverAt use this rectangle, so it has to be computed before any of them is drawn or asked.
    statusRect_ = QRect(QPoint(5, H - 23 - 7), QPoint(right, H - 6));
    sbarTip_.setToolRect(statusRect_.left(), statusRect_.top(), statusRect_.right(), statusRect_.bottom());
    if (slices_.w(24) > 0)
        for (int i = 0; i <= W / slices_.w(24); ++i)
            drawSlice(p, 24, i * slices_.w(24), H - slices_.h(24));
    // Grip and diagonal resizing belong to a normal sizable window. gripRect_ is not cleared
    // otherwise; hoverAt tests the same two conditions before it looks at it.
    if (windowState_ == 0 && sizable_) {
        drawSlice(p, 25, W - slices_.w(25) - 4, H - slices_.h(24));
        gripRect_ = QRect(W - 20, H - 20, 20, 20);
    }
    // The bar is forced, since the surface was just refilled and must show it even if its width
    // has not changed.
    if (progressVisible_)
        drawProgress(p, true);
    else
        drawStatusText(p);
    if (hasModulName_) {
        int x = W - 4;
        if (windowState_ == 0 && sizable_) {
            x -= slices_.w(28);
            drawSlice(p, 28, x, H - slices_.h(28));
        }
        x -= slices_.w(30);
        drawSlice(p, 30, x, H - slices_.h(30));
        // The emblem keeps the plate behind its transparent parts: mask with
        // AND, then the image with XOR.
        if (skin_ && !skin_->isNull()) {
            const int ex = x - slices_.w(26);
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            drawSlice(p, 27, ex, H - slices_.h(27));
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            drawSlice(p, 26, ex, H - slices_.h(26));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
}

void CtlForm::drawStatusText(QPainter &p)
{
    const int H = surface_.height();
    QString text = sbarCaption_;
    if (hot_ == HotSBar && !sbarCaptionEx_.isEmpty())
        text = sbarCaptionEx_;
    QFont f = owner_->font();
    f.setBold(false);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int avail = statusRect_.right() - statusRect_.left() - 10;
    if (fm.horizontalAdvance(text) > avail) {
        sbarTip_.setTipText(text);
        // Not bold: shorten with the status font.
        QString t = text;
        for (qsizetype i = 0; i < text.size() && fm.horizontalAdvance(t + QStringLiteral("...")) > avail; ++i)
            t.chop(1);
        text = fm.horizontalAdvance(t + QStringLiteral("...")) <= avail ? t + QStringLiteral("...") : QString();
    } else {
        sbarTip_.setTipText(QString());
    }
    const int x = 15 + qRound((avail - fm.horizontalAdvance(text)) / 2.0);
    const int y = (H - 23) + qRound((23 - fm.height()) / 3.0);
    QColor shadow = theme("Form", "ColorShadowSBar");
    QColor fore = theme("Form", "ForeColorSBar");
    if (hot_ != HotSBar) {
        // Away from the pointer the text is dimmed by 50 in each channel, stopping at 0: 200
        // becomes 150 and 30 becomes 0.
        auto darker = [](const QColor &c) {
            return QColor(qBound(0, c.red() - 50, 255), qBound(0, c.green() - 50, 255), qBound(0, c.blue() - 50, 255));
        };
        shadow = darker(shadow);
        fore = darker(fore);
    }
    p.setPen(shadow);
    p.drawText(QPoint(x, y + fm.ascent()), text);
    p.setPen(fore);
    p.drawText(QPoint(x - 1, y - 1 + fm.ascent()), text);
}

void CtlForm::drawProgress(QPainter &p, bool forced)
{
    const int H = surface_.height();
    if (progressType_ == 0) {
        // The bar is 59 pixels wide when complete; 30 of 100 gives 17.7, rounded to 18.
        // setProgress_MaxVal turns a maximum below 1 into 1, which keeps it from setting a zero
        // divisor.
        const int a = qRound(double(progressVal_) * 59 / progressMax_);
        if (a == lastBarWidth_ && !forced)
            return;
        lastBarWidth_ = a;
    }
    p.setPen(QColor(175, 175, 175));
    p.drawLine(8, H - 10, 8, H - 18);
    p.drawLine(9, H - 18, 70, H - 18);
    p.setPen(Qt::white);
    p.drawLine(70, H - 17, 70, H - 9);
    p.drawLine(69, H - 9, 8, H - 9);
    p.fillRect(QRect(QPoint(9, H - 17), QPoint(69, H - 10)), Qt::black);
    if (progressType_ == 0) {
        if (lastBarWidth_ > 0)
            p.fillRect(QRect(QPoint(10, H - 16), QPoint(lastBarWidth_ + 9, H - 11)), QColor(0, 255, 0));
    } else {
        // The leading block is bright and the trailing one dim, judged by fufuDir_: moving right,
        // the right block is bright.
        const QColor dim(150, 0, 0), mid(200, 0, 0), bright(255, 0, 0);
        p.fillRect(QRect(fufuPos_ + 10, H - 16, 5, 6), fufuDir_ == 1 ? dim : bright);
        p.fillRect(QRect(fufuPos_ + 16, H - 16, 5, 6), mid);
        p.fillRect(QRect(fufuPos_ + 22, H - 16, 5, 6), fufuDir_ == -1 ? dim : bright);
    }
    if (!progressText_.isEmpty()) {
        QFont f = owner_->font();
        f.setBold(false);
        p.setFont(f);
        const QFontMetrics fm(f);
        const int avail = statusRect_.right() - 80;
        const QString t = fm.horizontalAdvance(progressText_) > avail ? fm.elidedText(progressText_, Qt::ElideRight, avail)
                                                                      : progressText_;
        p.setPen(theme("Form", "ForeColorSBar"));
        p.drawText(QPoint(78, (H - 23) + qRound((23 - fm.height()) / 3.0) + fm.ascent()), t);
    }
}

void CtlForm::progressRedraw(bool forced)
{
    if (!owner_ || !initDone_ || !slices_.parsed() || surface_.isNull())
        return;
    // Draws over the existing picture, which spares painting the whole skin for each step. Before
    // init there is no status bar to draw on, so the call does nothing.
    QPainter p(&surface_);
    drawProgress(p, forced);
    p.end();
    owner_->update();
}

void CtlForm::setProgress_Visible(bool v)
{
    progressVisible_ = v;
    progressVal_ = 0;
    if (v)
        progressText_.clear();
    // No real width is -1, so the next unforced drawing is not skipped.
    lastBarWidth_ = -1;
    refresh();
}

void CtlForm::setProgress_Val(int v)
{
    if (v == progressVal_)
        return;
    progressVal_ = qBound(0, v, progressMax_);
    if (progressVisible_)
        progressRedraw(true);
}

void CtlForm::setProgress_MaxVal(int v)
{
    if (v == progressMax_)
        return;
    // A maximum of 0 or less becomes 1, because drawProgress divides by it.
    progressMax_ = v > 0 ? qMax(v, progressVal_) : 1;
    progressVal_ = 0;
    if (progressVisible_)
        progressRedraw(false);
}

void CtlForm::setProgress_Type(int v)
{
    progressType_ = v;
    fufuPos_ = 0;
    fufuDir_ = 1;
    if (progressVisible_)
        progressRedraw(true);
}

void CtlForm::progressBlocksStep()
{
    if (progressType_ != 1 || !progressVisible_)
        return;
    // The timer runs every 15 ms and the blocks move on every fufuSpeed_ + 1 ticks, so a speed of
    // 5 means a step about every 90 ms.
    if (++fufuTicks_ > fufuSpeed_) {
        fufuTicks_ = 0;
        fufuPos_ += fufuDir_ * 6;
        // Positions run 0, 6, up to 42. The step to 48 turns round and lands on 36, the one to -6
        // lands on 6, so each end is shown once and the three blocks stay in the black field.
        if (fufuPos_ > 42) {
            fufuDir_ = -fufuDir_;
            fufuPos_ = 36;
        } else if (fufuPos_ < 0) {
            fufuDir_ = -fufuDir_;
            fufuPos_ = 6;
        }
    }
    progressRedraw(true);
}

// --- activation and window states ---------------------------------------------------

void CtlForm::setFormActivate(bool v)
{
    active_ = v;
    rowOffset_ = v ? 0 : titleHeight();
    // formTransparency_ is measured against 255: 225 means an opacity of 0.88 while the window is
    // inactive.
    if (formExtender_ && isFormTransparency_ && owner_)
        owner_->setWindowOpacity(v ? 1.0 : formTransparency_ / 255.0);
    refresh();
    if (menu_) {
        // Only the active window's menu answers its accelerator keys.
        if (v)
            MdlMenuDeclares::gMenuKeyHookAdd(menu_);
        else
            MdlMenuDeclares::gMenuKeyHookRemove(menu_);
    }
    // An inactive window polls neither pointer nor quit flag, and its progress blocks stand still.
    // showMenu and statusClick test active_ before they restart the timer, to keep this rule.
    if (v)
        tmrGeneral_.start();
    else
        tmrGeneral_.stop();
}

void CtlForm::readWorkArea()
{
    QScreen *s = owner_ && owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
    workArea_ = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void CtlForm::applyStartPosition()
{
    if (!owner_)
        return;
    readWorkArea();
    const QRect g = owner_->geometry();
    int left = g.x(), top = g.y();
    const int w = qMax(1, g.width()), h = qMax(1, g.height());
    switch (startupPosition_) {
    case 0:
        if (left < workArea_.left())
            left = workArea_.left();
        if (left + w > workArea_.width())
            left = workArea_.width() - w - 1;
        if (top < workArea_.top())
            top = workArea_.top();
        if (top + h > workArea_.height())
            top = workArea_.height() - h - 1;
        left = qMax(0, left);
        top = qMax(0, top);
        break;
    case 1:
        // Position 1 turns into 2 for good, so WriteProperties stores 2 as well.
        startupPosition_ = 2;
        [[fallthrough]];
    case 2:
        // A window of 800 x 600 in a work area of 1920 x 1040 goes to 560, 220.
        left = qMax(0, qRound((workArea_.width() - w) / 2.0));
        top = qMax(0, qRound((workArea_.height() - h) / 2.0));
        break;
    default:
        return;
    }
    normalRect_ = QRect(left, top, w, h);
    // Applied when the window state is next applied; a normal window now.
    if (windowState_ == 0)
        owner_->setGeometry(normalRect_);
}

void CtlForm::setWindowState(int v)
{
    if (v == windowState_)
        return;
    // Kept for toggleMin, which returns a minimised window to the state it had before, normal or
    // maximised.
    previousState_ = windowState_;
    windowState_ = v;
    applyWindowState();
}

void CtlForm::applyWindowState()
{
    if (!owner_)
        return;
    hot_ = HotNone;
    look_ = LookNormal;
    refresh();
    switch (windowState_) {
    case 2:
        // Saved only when coming from the normal state. A change between maximised and minimised
        // would otherwise overwrite it with the size of the whole work area, and the normal size
        // would be lost.
        if (previousState_ == 0)
            normalRect_ = owner_->geometry();
        owner_->setGeometry(workArea_);
        break;
    case 1:
        if (previousState_ == 0)
            normalRect_ = owner_->geometry();
        owner_->setWindowState(owner_->windowState() | Qt::WindowMinimized);
        break;
    default:
        if (owner_->windowState() & Qt::WindowMinimized)
            owner_->setWindowState(owner_->windowState() & ~Qt::WindowMinimized);
        // An unset rectangle is invalid, and the window then keeps its geometry.
        if (normalRect_.isValid())
            owner_->setGeometry(normalRect_);
        break;
    }
}

void CtlForm::toggleMaxNorm()
{
    if (!sizable_)
        return;
    if (windowState_ == 2) {
        setWindowState(0);
    } else if (windowState_ == 0) {
        readWorkArea();
        setWindowState(2);
    }
}

void CtlForm::toggleMin()
{
    if (!sizable_)
        return;
    if (windowState_ == 1)
        setWindowState(previousState_);
    else
        setWindowState(1);
}

void CtlForm::formMove(int left, std::optional<int> top, std::optional<int> width, std::optional<int> height)
{
    if (!owner_)
        return;
    const QRect g = owner_->geometry();
    // Missing arguments keep the present value, and so does a width or height of 0 or less; left
    // is always applied.
    owner_->setGeometry(left, top.value_or(g.y()), width && *width > 0 ? *width : g.width(),
                        height && *height > 0 ? *height : g.height());
}

void CtlForm::WaitForAnyKey()
{
    anyKey_ = false;
    // Runs a nested event loop until ownerKeyDown sets anyKey_. The visibility test ends the wait
    // when the window is hidden or closed, and WaitForMoreEvents sleeps between events instead of
    // spinning.
    while (!anyKey_ && owner_ && owner_->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// --- owner events -----------------------------------------------------------------------

void CtlForm::ownerLoad()
{
    // Runs on the first Show only. The position is worked out again because the dialog may have
    // been resized since the constructor placed it.
    if (windowState_ == 0) {
        applyStartPosition();
        applyWindowState();
    }
    titleTip_.setOwnerHwnd(owner_);
    sbarTip_.setOwnerHwnd(owner_);
    if (showInSysTray_ && !tray_) {
        tray_ = new QSystemTrayIcon(owner_->windowIcon(), this);
        tray_->setToolTip(caption_.left(63));
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::DoubleClick)
                trayMessage(515);
        });
        tray_->show();
    }
    shortKeyTable_.load(shortKeysText_);
    emit Load();
    QCoreApplication::processEvents();
}

// 515 is the code used here for a double click on the tray icon; it brings back a minimised
// window, and 512 to 514 do nothing.
void CtlForm::trayMessage(int message)
{
    if (message >= 512 && message <= 514)
        return;
    if (message != 515) {
        mouseDown(QPoint(message, 0), Qt::LeftButton);
        return;
    }
    if (!owner_ || windowState_ != 1)
        return;
    owner_->setWindowState(owner_->windowState() & ~Qt::WindowMinimized);
    owner_->show();
    owner_->raise();
    owner_->activateWindow();
    // Clearing the minimised flag above can already have led to toggleMin through
    // WindowStateChange. A second toggle would minimise the window again, hence the test.
    if (windowState_ == 1)
        toggleMin();
}

void CtlForm::ownerResize()
{
    if (windowState_ == 1) {
        if (owner_ && (owner_->windowState() & Qt::WindowMinimized) && showInSysTray_ && tray_) {
            owner_->hide();  // kept as the notification-area icon
        } else if (owner_ && !(owner_->windowState() & Qt::WindowMinimized)
            && !(owner_->windowState() & Qt::WindowMaximized))
            toggleMin();  // restored from the task bar
    } else {
        moveMask();
        refresh();
    }
    emit Resize();
}

void CtlForm::generalTick()
{
    progressBlocksStep();
    if (eventEnable_ && owner_ && owner_->isVisible()) {
        // Polling covers what mouse events miss: a pointer over a child control sends its moves to
        // that child, not to the owner.
        const QPoint rel = owner_->mapFromGlobal(QCursor::pos());
        const bool left = QGuiApplication::mouseButtons() & Qt::LeftButton;
        if (dragMode_ == 0 && (rel != lastRel_ || left != lastLeft_) && owner_->rect().contains(rel))
            hoverAt(rel, left);
    }
    if (owner_ && MdlCtlForm::puQuit_bln()) {
        owner_->hide();
        // The modal window below takes over (and so hides at its own tick);
        // not every platform activates it by itself.
        if (QWidget *next = QApplication::activeModalWidget(); next && next != owner_)
            next->activateWindow();
        QCoreApplication::processEvents();
    } else {
        emit timerTick();
    }
}

void CtlForm::hoverAt(const QPoint &rel, bool leftDown)
{
    if (!owner_ || dragMode_ != 0 || !eventEnable_)
        return;
    if (rel == lastRel_ && leftDown == lastLeft_)
        return;
    lastRel_ = rel;
    lastLeft_ = leftDown;
    const int W = owner_->width(), H = owner_->height();
    // edges_ is a bit set: 1 left, 2 right, 4 top, 8 bottom. Each zone is four or five pixels
    // deep, so in a window 400 wide x 395 to 398 is the right edge. Corners are sums, 5 for top
    // left, and the grip counts as 10, bottom right.
    edges_ = 0;
    if (windowState_ == 0 && sizable_) {
        if (rel.x() >= 0 && rel.x() < 5)
            edges_ |= 1;
        if (rel.x() > W - 6 && rel.x() < W - 1)
            edges_ |= 2;
        if (rel.y() >= 0 && rel.y() < 5)
            edges_ |= 4;
        if (rel.y() > H - 6 && rel.y() < H - 1)
            edges_ |= 8;
        if (gripRect_.contains(rel))
            edges_ = 10;
    }
    // Opposite corners share a cursor: 5 and 10 lie on one diagonal, 6 (top right) and 9 (bottom
    // left) on the other. Away from the edges unsetCursor returns to the inherited cursor.
    switch (edges_) {
    case 1: case 2: owner_->setCursor(Qt::SizeHorCursor); break;
    case 4: case 8: owner_->setCursor(Qt::SizeVerCursor); break;
    case 5: case 10: owner_->setCursor(Qt::SizeFDiagCursor); break;
    case 6: case 9: owner_->setCursor(Qt::SizeBDiagCursor); break;
    default: owner_->unsetCursor(); break;
    }
    int hit = HotNone;
    // Edges go first, so a pointer on the border highlights no button beneath it.
    if (edges_ == 0) {
        if (buttonClose_ && closeRect_.contains(rel))
            hit = HotClose;
        else if (buttonMaxNorm_ && maxRect_.contains(rel))
            hit = HotMaxNorm;
        else if (buttonMin_ && minRect_.contains(rel))
            hit = HotMin;
        else if (buttonMenu_ && menuRect_.contains(rel))
            hit = HotMenu;
        else if (sbarVisible_ && sbarBevel_ && statusRect_.contains(rel))
            hit = HotSBar;
    }
    const int newLook = hit == HotNone ? LookNormal : leftDown ? LookPressed : LookHover;
    // Moves within the same element stop here, so the skin is painted again only when a look
    // changes.
    if (hit == hot_ && newLook == look_)
        return;
    if (hit == HotNone && hot_ == HotNone)
        return;
    hot_ = hit;
    look_ = newLook;
    refresh();
}

void CtlForm::mouseDown(const QPoint &rel, Qt::MouseButton button)
{
    lastButton_ = button;
    if (button != Qt::LeftButton || !owner_)
        return;
    // Brings edges_ and hot_ up to the pressed point, since the last hover may have seen another
    // one. The button is passed as up; a pressed element gets its look below.
    hoverAt(rel, false);
    leftHeld_ = true;
    if (owner_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    downPoint_ = owner_->mapToGlobal(rel);
    downRect_ = owner_->geometry();
    if (hot_ != HotNone) {
        look_ = LookPressed;
        refresh();
        return;
    }
    QRect dragArea = captionArea_;
    if (!buttonMenu_)
        dragArea.setLeft(0);
    if (windowState_ == 0 && edges_ != 0 && sizable_) {
        QWindow *win = owner_->windowHandle();
        Qt::Edges e;
        if (edges_ == 10) {
            e = Qt::RightEdge | Qt::BottomEdge;
        } else {
            if (edges_ & 1) e |= Qt::LeftEdge;
            if (edges_ & 2) e |= Qt::RightEdge;
            if (edges_ & 4) e |= Qt::TopEdge;
            if (edges_ & 8) e |= Qt::BottomEdge;
        }
        // The platform resizes or moves the window when it can, and dragMode_ stays 0. Only if it
        // declines does the form drag by itself through dragStep, with mode 2 for resizing and 1
        // for moving.
        if (!(win && win->startSystemResize(e)))
            dragMode_ = 2;
    } else if (windowState_ == 0 && dragArea.contains(rel)) {
        QWindow *win = owner_->windowHandle();
        if (!(win && win->startSystemMove()))
            dragMode_ = 1;
    }
    dragRect_ = downRect_;
}

void CtlForm::dragStep(const QPoint &global, bool released)
{
    const int dx = global.x() - downPoint_.x(), dy = global.y() - downPoint_.y();
    const bool mv = dragMode_ == 1;
    const int flags = edges_ == 10 ? (2 | 8) : edges_;
    // Moving shifts the position alone. Pulling the left edge shifts left and takes the same
    // amount from the width, so the right edge stands still: from x 100 and width 400, 30 to the
    // right gives 130 and 370.
    int left = downRect_.x() + (mv ? dx : 0) + ((flags & 1) ? dx : 0);
    int top = downRect_.y() + (mv ? dy : 0) + ((flags & 4) ? dy : 0);
    int width = downRect_.width() - ((flags & 1) ? dx : 0) + ((flags & 2) ? dx : 0);
    int height = downRect_.height() - ((flags & 4) ? dy : 0) + ((flags & 8) ? dy : 0);
    if (!mv) {
        // The dragged edge stops at the minimum size and at the work area.
        if (width < minWidth_) {
            // With a minimum of 380, a left edge pulled to 130 with width 370 is 10 short: left
            // goes back to 120 and the right edge stays at 500.
            if (flags & 1)
                left -= minWidth_ - width;
            width = minWidth_;
        }
        if (height < minHeight_) {
            if (flags & 4)
                top -= minHeight_ - height;
            height = minHeight_;
        }
        if ((flags & 1) && left < workArea_.left()) {
            width -= workArea_.left() - left;
            left = workArea_.left();
        }
        if ((flags & 4) && top < workArea_.top()) {
            height -= workArea_.top() - top;
            top = workArea_.top();
        }
        if ((flags & 2) && left + width > workArea_.right() + 1)
            width = workArea_.right() + 1 - left;
        if ((flags & 8) && top + height > workArea_.bottom() + 1)
            height = workArea_.bottom() + 1 - top;
    } else {
        // The inner qMax keeps the upper bound from falling below the lower one when the window is
        // larger than the work area; it then sticks to the left or top edge.
        left = qBound(workArea_.left(), left, qMax(workArea_.left(), workArea_.right() + 1 - width));
        top = qBound(workArea_.top(), top, qMax(workArea_.top(), workArea_.bottom() + 1 - height));
    }
    dragRect_ = QRect(left, top, width, height);
    if (released) {
        // The window moves once, when the button is released.
        owner_->setGeometry(dragRect_);
        QCoreApplication::processEvents();
        dragMode_ = 0;
    }
}

void CtlForm::mouseUp(const QPoint &rel, Qt::MouseButton button)
{
    if (button != Qt::LeftButton) {
        hot_ = HotNone;
        return;
    }
    leftHeld_ = false;
    if (dragMode_ != 0) {
        // The release ends the drag and no click follows, since mouseDown starts a drag only where
        // no element is hot.
        dragStep(owner_->mapToGlobal(rel), true);
        return;
    }
    // The action runs only when the button is released over the element it was pressed on.
    const int element = hot_;
    const bool over = element != HotNone && buttonRect(element).contains(rel);
    hot_ = HotNone;
    look_ = LookNormal;
    // Differs from any point inside the window, so the next hoverAt there is not skipped as
    // unchanged.
    lastRel_ = QPoint(-1, -1);
    if (!over) {
        refresh();
        return;
    }
    switch (element) {
    case HotMin:
    case HotMaxNorm: {
        if (element == HotMin)
            toggleMin();
        else
            toggleMaxNorm();
        if (eventEnable_) {
            int state = windowState_;
            // Events stay off while the handler runs, so a click delivered by a dialog it opens
            // cannot start a second one. state holds windowState_ after the toggle.
            eventEnable_ = false;
            emit ButtonClick(state);
            eventEnable_ = true;
        }
        break;
    }
    case HotClose:
        if (eventEnable_) {
            // eventEnable_ is written again after the handler returns. The handler may close the
            // window, but this object has to outlive the signal, so its deletion must wait, as
            // with deleteLater.
            eventEnable_ = false;
            emit CloseClick();
            eventEnable_ = true;
        }
        break;
    case HotMenu:
        showMenu(frameLeft_, frameTop_, menuFirstItem_, 0, 0, 0, 0, true);
        break;
    case HotSBar:
        statusClick();
        break;
    default:
        break;
    }
    refresh();
}

void CtlForm::statusClick()
{
    if (!sbarVisible_ || !sbarBevel_ || progressVisible_ || !tmrGeneral_.isActive() || !eventEnable_ || statusBusy_)
        return;
    tmrGeneral_.stop();
    statusBusy_ = true;
    eventEnable_ = false;
    emit SBarClick();
    eventEnable_ = true;
    statusBusy_ = false;
    // The handler may have opened another window and left this one inactive; the timer then stays
    // stopped until activation starts it.
    if (active_)
        tmrGeneral_.start();
}

void CtlForm::FormKeyDown(int &KeyCode, int &Shift)
{
    if (Shift == 0 && KeyCode == VirtualKeys::VK_ESCAPE && buttonClose_ && eventEnable_ && pressEscToClose_) {
        const QWidget *fw = QApplication::focusWidget();
        // Walk up: the editor inside a numeric box is the box's child.
        bool numeric = false;
        for (const QWidget *w = fw; w && w != owner_; w = w->parentWidget()) {
            const QString t = typeNameOf(w);
            if (t == QLatin1String("CtlTxtNum") || t == QLatin1String("ctrlGridText")) {
                numeric = true;
                break;
            }
        }
        if (!numeric) {
            // Zero marks the key as used: ownerKeyDown hands it back and eventFilter then keeps it
            // from the focused control.
            KeyCode = 0;
            eventEnable_ = false;
            emit CloseClick();
            eventEnable_ = true;
        }
    }
    lastKey_ = KeyCode;
    lastShift_ = Shift;
}

void CtlForm::ownerKeyDown(int &keyCode, int shift)
{
    if (!owner_ || !owner_->isVisible() || (keyCode == 0 && shift == 0))
        return;
    anyKey_ = true;
    int s = shift;
    FormKeyDown(keyCode, s);
    // Alt or the menu key opens the menu on release, and only if no other key came between; a
    // later press of another key clears the flag here.
    altFlag_ = keyCode == VirtualKeys::VK_MENU || keyCode == VirtualKeys::VK_APPS;
    // Runs after FormKeyDown, so an Esc that asked for closing reaches the table as 0.
    shortKeyTable_.dispatch(keyCode, shift, [this](const QString &text, ClsShortKey *item) {
        emit ShortKeyClick(text, item);
    });
    if (shift == 2 && keyCode == VirtualKeys::VK_TAB && ctrlTabFlag_) {
        QTabWidget *tab = nullptr;
        for (QTabWidget *t : owner_->findChildren<QTabWidget *>())
            if (t->objectName().compare(QLatin1String("TabControl1"), Qt::CaseInsensitive) == 0)
                tab = t;
        if (tab && !tab->tabBar()->isHidden() && tab->count() > 0) {
            // Swallowed also while held, so the tab control does not step on its own.
            keyCode = 0;
            // keyDownFlag_ is still set from the first press while the key repeats, so one press
            // steps one tab. Hidden and disabled tabs are passed over: from the last of three,
            // with the first disabled, the index goes 2, 0, 1 and stops there.
            for (int step = 1; step <= tab->count() && !keyDownFlag_; ++step) {
                const int i = (tab->currentIndex() + step) % tab->count();
                if (tab->isTabVisible(i) && tab->isTabEnabled(i)) {
                    tab->setCurrentIndex(i);
                    break;
                }
            }
        }
    }
    // Modifiers do not count, or holding Ctrl would already block the first Tab.
    if (keyCode != VirtualKeys::VK_SHIFT && keyCode != VirtualKeys::VK_CONTROL && keyCode != VirtualKeys::VK_MENU)
        keyDownFlag_ = true;
}

void CtlForm::ownerKeyUp(int keyCode)
{
    anyKey_ = false;
    if ((keyCode == VirtualKeys::VK_MENU || keyCode == VirtualKeys::VK_APPS) && !MdlCtlForm::puQuit_bln()
        && !bbarKeyPressed_ && altFlag_ && !menuClickBusy_)
        showMenu(frameLeft_, frameTop_, menuFirstItem_, 0, 0, 0, 0, true);
    altFlag_ = false;
    keyDownFlag_ = false;
    bbarKeyPressed_ = false;
}

bool CtlForm::eventFilter(QObject *watched, QEvent *event)
{
    if (!owner_)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
        // A key that a shortcut takes (Alt+U on "&Uygula") never arrives as a
        // key press: Alt then was not pressed alone and opens no menu.
        const auto *ke = static_cast<QKeyEvent *>(event);
        if (altFlag_ && ke->key() != Qt::Key_Alt && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == owner_)
            altFlag_ = false;
        return false;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != owner_)
            return false;
        // Key preview: the chrome sees each key once, before the focused control.
        QWidget *focus = QApplication::focusWidget();
        // Qt offers an unused key to the focused widget and then to its parents, and this filter
        // sees every offer. Only the first receiver counts: the focused control, or the owner if
        // nothing in it has the focus.
        const bool first = focus && focus->window() == owner_ ? w == focus : w == owner_;
        if (!first)
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        int vk = VirtualKeys::fromQtKey(ke->key(), ke->modifiers());
        const int shift = VirtualKeys::shiftMaskOf(ke->modifiers());
        if (type == QEvent::KeyPress) {
            if (vk == 0 && shift == 0)
                return false;
            // A grid and its cell editors end their own edit on Esc and close
            // the window through FormKeyDown themselves.
            if (vk == VirtualKeys::VK_ESCAPE && shift == 0 && MdlMenuDeclares::focusOwnsEsc())
                return false;
            const int before = vk;
            ownerKeyDown(vk, shift);
            // Eats the event when a non-zero code came back as zero. A key without a code was zero
            // before the call, so it goes on to the control.
            return before != 0 && vk == 0;
        }
        // A held key can send release events too; acting on them would clear keyDownFlag_ and let
        // the tabs run.
        if (!ke->isAutoRepeat())
            ownerKeyUp(vk);
        return false;
    }
    // From here on only the owner's own events count; the filter sees those of every object in the
    // program.
    if (watched != owner_)
        return false;
    switch (type) {
    case QEvent::Paint: {
        QPainter p(owner_);
        if (!surface_.isNull())
            p.drawImage(0, 0, surface_);
        return false;
    }
    case QEvent::Show:
        if (!loaded_) {
            loaded_ = true;
            ownerLoad();
        }
        break;
    case QEvent::WindowActivate:
        // Init comes once, before the first Activate, and formInit_ is set first so that a handler
        // already sees it.
        if (!formInit_) {
            formInit_ = true;
            emit Init();
        }
        setFormActivate(true);
        emit Activate();
        break;
    case QEvent::WindowDeactivate:
        setFormActivate(false);
        emit Deactivate();
        break;
    case QEvent::Resize:
        ownerResize();
        break;
    case QEvent::WindowStateChange:
        // Hiding waits for the next turn of the event loop, so the change of state is finished
        // first. With owner_ as context the call is dropped if the window is gone by then.
        if (windowState_ == 1 && (owner_->windowState() & Qt::WindowMinimized) && showInSysTray_ && tray_)
            QTimer::singleShot(0, owner_, [o = owner_] { o->hide(); });
        else if (windowState_ == 1 && !(owner_->windowState() & Qt::WindowMinimized))
            toggleMin();
        break;
    case QEvent::Close: {
        int cancel = 0;
        // cancel goes by reference through the signal to the handlers; any value but 0 keeps the
        // window open and stops the event here.
        emit Unload(cancel);
        if (cancel != 0) {
            event->ignore();
            return true;
        }
        delete tray_;
        tray_ = nullptr;
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (dragMode_ != 0)
            dragStep(me->globalPosition().toPoint(), false);
        else
            hoverAt(me->position().toPoint(), me->buttons() & Qt::LeftButton);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        mouseDown(me->position().toPoint(), me->button());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        mouseUp(me->position().toPoint(), me->button());
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The edge test keeps a double click on the resize zone at the top from maximising.
        if (me->button() == Qt::LeftButton && edges_ == 0 && buttonMaxNorm_
            && captionArea_.contains(me->position().toPoint()))
            toggleMaxNorm();
        break;
    }
    case QEvent::Leave:
        if (hot_ != HotNone && dragMode_ == 0) {
            hot_ = HotNone;
            look_ = LookNormal;
            lastRel_ = QPoint(-1, -1);
            refresh();
        }
        break;
    case QEvent::ToolTip: {
        auto *he = static_cast<QHelpEvent *>(event);
        if (titleTip_.showAt(he->pos(), he->globalPos()) || sbarTip_.showAt(he->pos(), he->globalPos()))
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}

// --- menu ----------------------------------------------------------------------------------

int CtlForm::InitMenu()
{
    QX_TRACE("CtlForm", "InitMenu");
    // The old menu leaves the key hook before it is deleted, and the new one joins in
    // setFormActivate.
    if (menu_)
        MdlMenuDeclares::gMenuKeyHookRemove(menu_);
    delete menu_;
    menu_ = new cPopupMenu(this);
    menu_->clear();
    menu_->setHWndOwner(owner_);
    menu_->setHeaderStyle(menuHeaderStyle_);
    menu_->setHideInfrequentlyUsed(menuHideItems_);
    InitMenuColor();
    if (owner_) {
        // The owner gets the menu's font as well; child controls without a font of their own
        // inherit it, and the chrome texts are drawn in it.
        QFont f(QStringLiteral("Tahoma"));
        f.setPointSizeF(9.3);
        owner_->setFont(f);
        menu_->setFont(f);
    }
    connect(menu_, &cPopupMenu::Click, this, &CtlForm::onMenuClick);
    if (imageList_)
        menu_->setImageList(imageList_);
    FormMenuText parsed;
    const FormMenuText::Status st = parsed.parse(menuText_);
    for (const FormMenuTextItem &it : parsed.items()) {
        const int idx = menu_->addItem(it.menuCaption(), QString(), 0, it.parentIndex, -1, false, true, QString());
        menu_->setItemKey(idx, it.key);
        // The type is kept as item data, because onMenuClick decides by it: 1 is a check item, 2 a
        // radio item of a group, and others have no state.
        menu_->setItemData(idx, it.type);
        menu_->setEnabled(idx, it.enabled);
        menu_->setVisible(idx, it.visible);
        if (it.type == 1)
            menu_->setChecked(idx, it.value);
        else if (it.type == 2 && it.value)
            menu_->GroupToggle(idx);
        menu_->setItemIcon(idx, it.iconIndex());
    }
    // A parse error leaves the menu without first item and accelerator keys and is returned as 9
    // for a jump in level, 13 for the rest.
    if (st != FormMenuText::Ok)
        return st == FormMenuText::LevelJump ? 9 : 13;
    if (!menuFirstItem_.isEmpty()) {
        const int idx = menu_->IndexForKey(menuFirstItem_);
        if (idx <= 0)
            return -9999;  // "Menu First Item Key nothing!..."
        menu_->setFirstItem(idx + 1);
    }
    menu_->initKeys();
    return 0;
}

void CtlForm::InitMenuColor()
{
    if (!menu_)
        return;
    auto c = [this](const char *key) {
        return mdlOlmazsaOlmaz::gGetColor(QStringLiteral("Menu"), QLatin1String(key), colors_);
    };
    menu_->setMenuBackgroundColor(c("MenuBackgroundColor"));
    menu_->setInActiveMenuForeColor(c("InActiveMenuForeColor"));
    menu_->setActiveMenuBackgroundColor(c("ActiveMenuBackgroundColor"));
    menu_->setActiveMenuForeColor(c("ActiveMenuForeColor"));
    menu_->setImageProcessHighlights(true);
}

void CtlForm::onMenuClick(int &index)
{
    if (!menu_)
        return;
    // Check and radio marks change before MenuClick is emitted, so the handler reads the new
    // state.
    const int data = menu_->ItemData(index);
    if (data == 1)
        menu_->setChecked(index, !menu_->checked(index));
    else if (data == 2)
        menu_->GroupToggle(index);
    QCoreApplication::processEvents();
    if (eventEnable_ && !menuClickBusy_) {
        // A handler that runs its own event loop could let another click in; the flag drops it,
        // and also keeps ownerKeyUp from opening the menu.
        menuClickBusy_ = true;
        emit MenuClick(menu_->ItemKey(index), qint16(index));
        menuClickBusy_ = false;
    }
}

// Shows the menu and returns what ff_lng_ShowMenu reports as chosen, or 0 without a menu.
// indexOrKey names an item by key or by number, with an empty key or no value meaning 1. The
// exclusion values and keepLeft are passed on unchanged.
int CtlForm::showMenu(int left, int top, const QVariant &indexOrKey, int excLeft, int excTop, int excRight,
                      int excBottom, bool keepLeft)
{
    if (!menu_)
        return 0;
    int index = 1;
    if (indexOrKey.typeId() == QMetaType::QString) {
        const QString k = indexOrKey.toString();
        index = k.isEmpty() ? 1 : menu_->IndexForKey(k);
    } else if (indexOrKey.isValid()) {
        index = indexOrKey.toInt();
    }
    // The hover poll rests while the menu is open, or the title buttons would light up beneath it.
    tmrGeneral_.stop();
    if (eventEnable_)
        emit BeforeMenuShow();
    // 0, 0 asks for a place at the pointer, moved 25 pixels up and left; positions are otherwise
    // in owner coordinates.
    if (left == 0 && top == 0 && owner_) {
        const QPoint c = owner_->mapFromGlobal(QCursor::pos());
        left = c.x() - 25;
        top = c.y() - 25;
    }
    const int tx = cPopupMenu::twipsPerPixelX(), ty = cPopupMenu::twipsPerPixelY();
    const int chosen = menu_->ff_lng_ShowMenu(left * tx, top * ty, excLeft, excTop, excRight, excBottom, keepLeft, index);
    if (eventEnable_)
        emit AfterMenuShow();
    look_ = LookNormal;
    refresh();
    if (active_)
        tmrGeneral_.start();
    return chosen;
}

int CtlForm::menuPopupShow(const QString &key, int left, int top)
{
    return showMenu(left, top, key, 0, 0, 0, 0, true);
}

void CtlForm::MenuEmulateClick(const QVariant &keyOrId)
{
    if (!menu_)
        return;
    // A text is taken as an item key and an integer as an ID; other types leave id at 0 and
    // nothing happens. Both menu signals are emitted around the click, as with an opened menu.
    int id = 0;
    if (keyOrId.typeId() == QMetaType::QString)
        id = menu_->IDForItem(keyOrId.toString());
    else if (keyOrId.typeId() == QMetaType::Int || keyOrId.typeId() == QMetaType::Long)
        id = keyOrId.toInt();
    if (id <= 0)
        return;
    emit BeforeMenuShow();
    menu_->EmulateMenuClick(id);
    emit AfterMenuShow();
}

QString CtlForm::puRadioSelectedKey_str(const QString &group) const
{
    return menu_ ? menu_->puRadioSelectedKey_str(group) : QString();
}

void CtlForm::setPictureMenu(std::shared_ptr<ClsFormPicture> picture)
{
    if (!picture)
        return;
    // Kept even if it is empty; the menu then stays with its former image list.
    pictureMenu_ = std::move(picture);
    if (pictureMenu_->isNull())
        return;
    // Square images cut from the left of the strip; pure red is transparent.
    auto *list = new ClsTAVOImageList(this);
    // Each image is as wide as the strip is high: 160 x 16 gives ten images of 16 x 16.
    list->setIconSizeX(pictureMenu_->Height());
    list->setIconSizeY(pictureMenu_->Height());
    list->setColourDepth(24);
    if (!list->Create() || !list->AddFromHandle(pictureMenu_->Picture(), ClsTAVOImageList::TypeBitmap, QString(), 255)) {
        delete list;  // a strip that cannot be cut leaves the menu without pictures
        return;
    }
    // The menu changes to the new list before the old one is deleted, so it is not left with a
    // pointer to a deleted list.
    if (menu_)
        menu_->setImageList(list);
    delete imageList_;
    imageList_ = list;
}

#include "moc_CtlForm.cpp"
