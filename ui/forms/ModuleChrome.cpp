/*
 * Gives a dialog a CtlForm chrome and mirrors its QMenus into the chrome's menu, which is
 * described by one comma-separated text. After construction, menus are added and filled, then
 * finish() flattens them into that text and the parallel lists rows_ and types_. Position links
 * the two sides: chrome item n, counted from 1, belongs to rows_[n - 1]. Action changes reach the
 * chrome through sync, and clicks come back through onClick. Actions added or removed later need
 * another finish(), because sync only updates rows that exist.
 */
#include "ui/forms/ModuleChrome.h"

#include "ui/forms/CtlForm.h"
#include "ui/forms/clsQuxorForm.h"
#include "ui/menus/cPopupMenu.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>

namespace {

// The menu text is comma separated: a caption never carries one.
QString field(QString s) { return s.replace(QLatin1Char(','), QLatin1Char(' ')).trimmed(); }

// The taxpayer caption of the main window the window was opened from, or of
// the showing main window for a window opened without a parent.
QString mainCaption(const QWidget *w)
{
    // Starts at the parent, so the window's own property is not considered, and the nearest
    // ancestor that has one wins.
    for (const QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        const QVariant v = p->property("statusCaption");
        if (v.isValid())
            return v.toString();
    }
    for (const QWidget *top : QApplication::topLevelWidgets())
        if (top != w && top->isVisible())
            if (const QVariant v = top->property("statusCaption"); v.isValid())
                return v.toString();
    return QString();
}

}  // namespace

QVariantMap ModuleChrome::windowProperties(const QString &caption)
{
    return QVariantMap{{QStringLiteral("Caption"), caption},
                       {QStringLiteral("SBarVisible"), true},
                       {QStringLiteral("Sizable"), true},
                       {QStringLiteral("ButtonMin"), false},
                       {QStringLiteral("ButtonMaxNorm"), true},
                       {QStringLiteral("ButtonClose"), true},
                       {QStringLiteral("ButtonMenu"), true},
                       {QStringLiteral("HasModulName"), true},
                       {QStringLiteral("MinWidth"), 495},
                       {QStringLiteral("MinHeight"), 105},
                       {QStringLiteral("MenuHeaderStyle"), 1},
                       {QStringLiteral("FormTransparency"), 225},
                       {QStringLiteral("PressEscToFormClose"), true}};
}

ModuleChrome::ModuleChrome(QDialog *window, const QString &section) : QObject(window), window_(window), section_(section)
{
    const QString caption = window->windowTitle();  // the chrome starts with its own default
    form_ = new CtlForm(window);
    form_->ReadProperties(windowProperties(caption));
    form_->setSBarCaption(mainCaption(window));
    // A taxpayer change from this window shows on the next activation.
    connect(form_, &CtlForm::Activate, this, [this] {
        if (window_)
            form_->setSBarCaption(mainCaption(window_));
    });
    // Later title changes of the dialog keep reaching the chrome; the first title was passed with
    // the properties above.
    connect(window, &QWidget::windowTitleChanged, form_, &CtlForm::setCaption);
    connect(form_, &CtlForm::Resize, this, &ModuleChrome::fit);
    connect(form_, &CtlForm::CloseClick, window, &QDialog::reject);
    connect(form_, &CtlForm::MenuClick, this, [this](const QString &, int index) { onClick(index); });
    // The filter lets fit() follow size and layout changes of the dialog itself.
    window->installEventFilter(this);
}

// The dialog owns the menu. It shows in the chrome only after finish(), so fill it before that
// call.
QMenu *ModuleChrome::addMenu(const QString &title)
{
    auto *m = new QMenu(title, window_);
    menus_.append(m);
    return m;
}

// Appends one item as ten fields, each closed by a comma, with -1 for true and 0 for false. An
// enabled, visible, unticked "Save" with key "save" and Ctrl+S at level 1 gives
// "Save,save,Ctrl+S,1,0,0,-1,-1,0,0,".
void ModuleChrome::row(QString &text, QAction *a, const QString &caption, const QString &key, const QString &shortcut,
                    int level, int type)
{
    const bool enabled = !a || a->isEnabled();
    const bool visible = !a || a->isVisible();
    const bool ticked = a && a->isChecked();
    text += QStringLiteral("%1,%2,%3,%4,%5,0,%6,%7,%8,0,")
                .arg(field(caption), field(key), shortcut)
                .arg(level)
                .arg(type)
                .arg(enabled ? -1 : 0)
                .arg(visible ? -1 : 0)
                .arg(ticked ? -1 : 0);
    // Text, rows_ and types_ must grow together; one missing entry would shift the index of all
    // later items.
    rows_.append(a);
    types_.append(type);
}

// Walks depth first, a submenu's own row before its children, so the order of the rows is the
// order of the chrome's items.
void ModuleChrome::collect(QMenu *menu, int level, QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            // Separators take a row as well, because they count as items in the chrome's
            // numbering.
            row(text, a, QStringLiteral("-"), a->objectName(), QString(), level, 0);
        } else if (QMenu *sub = a->menu()) {
            row(text, a, a->text(), QString(), QString(), level, 0);
            collect(sub, level + 1, text);
        } else {
            int type = 0;
            // 2 marks a radio item, a checkable action in an exclusive group; 1 is an ordinary
            // check item and 0 a plain one.
            if (a->isCheckable())
                type = a->actionGroup() && a->actionGroup()->isExclusive() ? 2 : 1;
            row(text, a, a->text(), a->objectName(), a->shortcut().toString(QKeySequence::PortableText), level, type);
        }
    }
}

// Can be called again to rebuild the menu: the lists start empty, and the companion is created
// only the first time.
void ModuleChrome::finish()
{
    QString text;
    rows_.clear();
    types_.clear();
    for (QMenu *m : menus_) {
        row(text, m->menuAction(), m->title(), QString(), QString(), 0, 0);
        collect(m, 1, text);
    }
    form_->setMenuText(text);
    if (!companion_) {
        companion_ = new clsQuxorForm(this);
        companion_->init(form_, section_);
    }
    form_->InitMenu();
    // The old connections carry indexes of the previous build and would update the wrong items if
    // they stayed.
    for (const QMetaObject::Connection &c : std::as_const(syncs_))
        disconnect(c);
    syncs_.clear();
    for (int i = 1; i <= rows_.size(); ++i) {
        // Brings the item in line at once; the connection then repeats this whenever the action
        // changes.
        sync(i);
        if (QAction *a = rows_[i - 1])
            syncs_ << connect(a, &QAction::changed, this, [this, i] { sync(i); });
    }
    fit();
}

// Copies caption, enabled, visible and tick state from the action to its chrome item. An index
// outside either side, or a missing menu, is ignored.
void ModuleChrome::sync(int index)
{
    cPopupMenu *menu = form_->menu();
    QAction *a = rows_.value(index - 1);
    if (!menu || !a || index > menu->count())
        return;
    // A caption changed after the menu was built (a period in "Xml dosyası
    // hazırla - (…)") shows as the item's own; its key stays as it was read.
    if (!a->isSeparator()) {
        const QString caption = field(a->text());
        if (menu->caption(index) != caption)
            menu->setCaption(index, caption);
    }
    menu->setEnabled(index, a->isEnabled());
    menu->setVisible(index, a->isVisible());
    // Check and radio items use different setters, and plain items (type 0) are left without a
    // tick.
    if (types_[index - 1] == 1)
        menu->setChecked(index, a->isChecked());
    else if (types_[index - 1] == 2)
        menu->setRadioCheck(index, a->isChecked());
}

void ModuleChrome::onClick(int index)
{
    QAction *a = rows_.value(index - 1);
    if (!a || a->isSeparator() || a->menu())
        return;
    // The chrome ticked its own item already; the action's state rules.
    if (a->isEnabled() && a->isVisible())
        a->trigger();
    // Needed even after a trigger: clicking the ticked action of an exclusive group leaves it
    // checked and sends no change, so only this call restores the chrome's tick. It also undoes
    // the tick when the action was disabled.
    sync(index);
}

// Gives the 1-based chrome index, with 0 for an action that had no row at the last finish().
int ModuleChrome::itemOf(const QAction *a) const
{
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i] == a)
            return i + 1;
    return 0;
}

bool ModuleChrome::itemEnabled(const QAction *a) const
{
    const int i = itemOf(a);
    return i > 0 && form_->menu() && form_->menu()->enabled(i);
}

bool ModuleChrome::itemChecked(const QAction *a) const
{
    const int i = itemOf(a);
    if (i <= 0 || !form_->menu())
        return false;
    // Reads the chrome's own state, not the action's, through the getter that matches the item's
    // type.
    return types_[i - 1] == 2 ? form_->menu()->RadioCheck(i) : form_->menu()->checked(i);
}

void ModuleChrome::clickItem(const QAction *a)
{
    // Goes through the chrome's emulated click with the item's ID instead of triggering the action
    // directly; an unknown action does nothing.
    if (const int i = itemOf(a); i > 0 && form_->menu())
        form_->MenuEmulateClick(form_->menu()->IDForItem(i));
}

// Sets the layout margins so that the content stays inside the chrome's frame, plus 3 pixels. With
// width 500, FrameLeft 4 and FrameWidth 492, r is 4 and the left and right margins are both 7.
void ModuleChrome::fit()
{
    if (!window_ || !window_->layout())
        return;
    const int l = form_->FrameLeft(), t = form_->FrameTop();
    // Clamped at 0 for a window that is momentarily smaller than the frame.
    const int r = qMax(0, window_->width() - l - form_->FrameWidth());
    const int b = qMax(0, window_->height() - t - form_->FrameHeight());
    constexpr int pad = 3;
    window_->layout()->setContentsMargins(l + pad, t + pad, r + pad, b + pad);
}

// Only watches: the event goes on to the dialog. Refitting on LayoutRequest does not loop, since
// setting unchanged margins is a no-op in Qt.
bool ModuleChrome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show
                               || event->type() == QEvent::LayoutRequest))
        fit();
    return QObject::eventFilter(watched, event);
}

#include "moc_ModuleChrome.cpp"
