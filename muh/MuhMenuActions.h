#pragma once
// The keyed menu actions of the ledger's report windows: each action is
// found by its menu key, carries its shortcut in the whole window and
// reports its key to the window's menu handler.

#include <QtCore/QHash>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <functional>

class MuhMenuActions
{
public:
    QAction *add(QWidget *window, QMenu *menu, const QString &key, const QString &caption, const QKeySequence &shortcut,
                 bool checkable, const std::function<void(const QString &)> &click)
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
    void insert(const QString &key, QAction *a) { actions_.insert(key, a); }
    QAction *value(const QString &key) const { return actions_.value(key); }

private:
    QHash<QString, QAction *> actions_;
};
