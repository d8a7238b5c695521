#pragma once
// The base of a module's working windows: the form chrome with its companion
// and the keyed menu items, the options kept under the window's key, one
// close that saves the options and leaves the next-window code for the
// module, and the modal loop. A window adds only its own card, grids and
// commands.

#include "ui/forms/ModuleChrome.h"

#include <QtCore/QEventLoop>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

#include <functional>
#include <initializer_list>

// The keyed actions of a window: each is found by its menu key, carries its
// shortcut in the whole window and reports its key to the window's handler.
class KeyedActions
{
public:
    QAction *add(QWidget *window, QMenu *menu, const QString &key, const QString &caption, const QKeySequence &shortcut,
                 bool checkable, const std::function<void(const QString &)> &click);
    void insert(const QString &key, QAction *a) { actions_.insert(key, a); }
    QAction *value(const QString &key) const { return actions_.value(key); }

private:
    // An item whose menu went (a menu built again) is no longer found.
    QHash<QString, QPointer<QAction>> actions_;
};

// Tells the user, once, that the row edits of a window closing without a
// question could not be written and were dropped.
void tellRowsDropped(const QWidget *window);

class ModuleWindow : public QDialog
{
    Q_OBJECT
public:
    // An item of the module's go-to menu: it closes the window with its
    // next-window code (code 0: the taxpayer item, run by the window).
    struct GoToItem
    {
        QString caption;
        QKeySequence shortcut;
        int code = 0;
        QString key;
    };
    // What a module keeps for its windows.
    struct Module
    {
        // Takes the next-window code a closing window leaves (0 none).
        void (*setGoTo)(int code) = nullptr;
        // The go-to menu every working window of the module carries.
        QString goToMenu;
        QList<GoToItem> goToItems;
    };
    // Where the window's options live: the user's settings under the key
    // (a settings folder), or the taxpayer year's parameters (a section).
    enum OptionStore { UserSettings, TaxpayerYear };

    ModuleWindow(QWidget *parent, const Module &module);

    ModuleChrome *chrome() const { return chrome_; }
    QAction *action(const QString &key) const { return actions_.value(key); }
    // The window's command table for its menu keys.
    virtual void menuClick(const QString &key);

    // Shows the window modally until it closes; the next-window code it left.
    int runModal();
    int goToCode() const { return goTo_; }
    // Closes once: saves the options, hides, leaves the next-window code
    // (0 none) and ends the modal loop.
    void FormClosed(int nextWindow);

protected:
    // The chrome and its companion (`section` the companion's settings folder).
    ModuleChrome *makeChrome(const QString &section);
    // Builds the chrome's menu; the status bar's taxpayer caption runs
    // `taxpayerKey`, as the window's taxpayer item does.
    void finishChrome(const QString &taxpayerKey);
    // A keyed item of a chrome menu; a click runs menuClick(key).
    QAction *addItem(QMenu *menu, const QString &key, const QString &caption, const QKeySequence &shortcut = {},
                     bool checkable = false);
    // The module's go-to menu; its taxpayer item (code 0) runs `taxpayerKey`.
    QMenu *addGoToMenu(const QString &taxpayerKey);

    void setOptionsKey(const QString &key, OptionStore store);
    QVariant option(const QString &name, const QVariant &defaultValue) const;
    void setOption(const QString &name, const QVariant &value);
    // A check item whose state is the option of its key: read now, saved at close.
    void keepChecked(const QString &key);
    // The window's own options, saved at close (and where the window says).
    virtual void saveOptions() {}
    // The window's last step before it hides (drops what it showed).
    virtual void closing() {}
    // A window deleted while still open (its parent or the program went
    // first) settles its pending edits as its close would: a window that
    // keeps edit rows calls this first in its destructor, while it is whole.
    void settleBeforeDelete();
    // The pending edits at a close that cannot be cancelled: written, or
    // dropped with the user told so. Nothing by default.
    virtual void settleEdits() {}
    // What a close does with the row being typed in each grid: written as
    // leaving it would; a row its checks refuse is dropped, and the user is
    // told so once.
    template <class Grid>
    void settleRows(std::initializer_list<Grid *> grids)
    {
        bool dropped = false;
        for (Grid *g : grids) {
            if (!g)
                continue;
            (void)g->endCellEdit(true);  // a refused value goes with the window; the row's commit below decides
            if (g->dataChanged() && !g->commitCurrentRow()) {
                g->cancelRowEdit();
                dropped = true;
            }
        }
        if (dropped)
            tellRowsDropped();
    }
    void tellRowsDropped() { ::tellRowsDropped(this); }

    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void reject() override { FormClosed(0); }

    ModuleChrome *chrome_ = nullptr;
    KeyedActions actions_;

private:
    Module module_;
    QString optionsKey_;
    OptionStore store_ = UserSettings;
    QStringList kept_;
    int goTo_ = 0;
    bool closed_ = false;
    QEventLoop *loop_ = nullptr;
};
