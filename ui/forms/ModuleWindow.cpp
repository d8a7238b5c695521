#include "ui/forms/ModuleWindow.h"

#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "ui/forms/CtlForm.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QHideEvent>

QAction *KeyedActions::add(QWidget *window, QMenu *menu, const QString &key, const QString &caption,
                           const QKeySequence &shortcut, bool checkable, const std::function<void(const QString &)> &click)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(key);
    a->setShortcut(shortcut);
    a->setCheckable(checkable);
    window->addAction(a);
    actions_.insert(key, a);
    QObject::connect(a, &QAction::triggered, window, [click, key] { click(key); });
    return a;
}

ModuleWindow::ModuleWindow(QWidget *parent, const Module &module) : QDialog(parent), module_(module) {}

void ModuleWindow::menuClick(const QString &) {}

ModuleChrome *ModuleWindow::makeChrome(const QString &section)
{
    chrome_ = new ModuleChrome(this, section);
    return chrome_;
}

void ModuleWindow::finishChrome(const QString &taxpayerKey)
{
    chrome_->finish();
    if (!taxpayerKey.isEmpty())
        connect(chrome_->form(), &CtlForm::SBarClick, this, [this, taxpayerKey] { menuClick(taxpayerKey); });
}

QAction *ModuleWindow::addItem(QMenu *menu, const QString &key, const QString &caption, const QKeySequence &shortcut,
                               bool checkable)
{
    return actions_.add(this, menu, key, caption, shortcut, checkable, [this](const QString &k) { menuClick(k); });
}

QMenu *ModuleWindow::addGoToMenu(const QString &taxpayerKey)
{
    QMenu *menu = chrome_->addMenu(module_.goToMenu);
    for (const GoToItem &it : module_.goToItems) {
        if (it.code == 0) {
            addItem(menu, taxpayerKey, it.caption, it.shortcut);
            continue;
        }
        const int code = it.code;
        actions_.add(this, menu, it.key, it.caption, it.shortcut, false, [this, code](const QString &) { FormClosed(code); });
    }
    return menu;
}

void ModuleWindow::setOptionsKey(const QString &key, OptionStore store)
{
    optionsKey_ = key;
    store_ = store;
}

QVariant ModuleWindow::option(const QString &name, const QVariant &defaultValue) const
{
    if (store_ == TaxpayerYear)
        return MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, optionsKey_, name, MdlQuxorGenel::PrmTaxpayerYear, defaultValue);
    return MdlReg::RegValue(0, optionsKey_, name, defaultValue);
}

void ModuleWindow::setOption(const QString &name, const QVariant &value)
{
    if (store_ == TaxpayerYear)
        MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, optionsKey_, name, MdlQuxorGenel::PrmTaxpayerYear, value);
    else
        MdlReg::RegValue(1, optionsKey_, name, value);
}

void ModuleWindow::keepChecked(const QString &key)
{
    if (QAction *a = action(key)) {
        a->setChecked(option(key, 0).toInt() != 0);
        if (!kept_.contains(key))
            kept_ << key;
    }
}

int ModuleWindow::runModal()
{
    // As exec(), with a loop of the window's own: the chrome lets events run
    // while the window shows, and a window closed then has ended before any
    // loop could wait for it (exec's loop would wait for ever).
    const bool wasShowModal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_ShowModal, true);
    setResult(0);
    const QPointer<ModuleWindow> guard(this);
    show();
    if (guard && isVisible() && !closed_) {
        QEventLoop loop;
        loop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        if (!guard)
            return 0;
        loop_ = nullptr;
    }
    if (!guard)
        return 0;
    setAttribute(Qt::WA_ShowModal, wasShowModal);
    return goTo_;
}

void ModuleWindow::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    // Hidden by the program (not minimised by the desktop): the loop ends.
    if (loop_ && !e->spontaneous())
        loop_->quit();
}

void ModuleWindow::FormClosed(int nextWindow)
{
    if (closed_)
        return;
    closed_ = true;
    for (const QString &key : kept_)
        if (QAction *a = action(key))
            setOption(key, a->isChecked() ? 1 : 0);
    saveOptions();
    closing();
    hide();
    goTo_ = nextWindow;
    if (module_.setGoTo)
        module_.setGoTo(nextWindow);
    done(QDialog::Rejected);
}

void ModuleWindow::settleBeforeDelete()
{
    if (!closed_)
        settleEdits();
}

void tellRowsDropped(const QWidget *window)
{
    qx::MessageRequest r;
    r.text = QStringLiteral("Kaydedilemeyen satır değişiklikleri iptal edildi.");
    r.title = window->windowTitle();
    r.icon = qx::IconExclamation;
    r.source = window->objectName();
    qx::showMessage(r);
}

void ModuleWindow::closeEvent(QCloseEvent *e)
{
    // The close button closes as Esc does, through the window's reject().
    if (!closed_)
        reject();
    QDialog::closeEvent(e);
}

#include "moc_ModuleWindow.cpp"
