#pragma once
// The form chrome of a module's working windows, as its main window has it:
// the window's keyed actions are laid out in menus that are never shown
// themselves; they become the chrome's menu text, so the chrome's menu (its
// menu button, Alt, the popup) shows their current state and its clicks run
// them, while their shortcuts keep working in the whole window. The
// window's own layout is kept inside the chrome's client frame, the status
// bar carries the main window's taxpayer caption and Esc or the close button
// close the window through its reject().

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

class CtlForm;
class QAction;
class QDialog;
class QMenu;
class clsQuxorForm;

class ModuleChrome : public QObject
{
    Q_OBJECT
public:
    // The chrome's look of every module window, the main window's included.
    static QVariantMap windowProperties(const QString &caption);

    // `section` is the companion's settings folder (kept window position).
    ModuleChrome(QDialog *window, const QString &section);

    // A top menu of the chrome; its actions (and sub-menus) become items.
    QMenu *addMenu(const QString &title);
    // Takes a top menu out of the chrome; the caller deletes it.
    void removeMenu(QMenu *menu) { menus_.removeAll(menu); }
    // The top menus in their order.
    const QList<QMenu *> &menus() const { return menus_; }
    // Builds the chrome's menu once every action exists; again after menus
    // were added or removed (never from inside a click of the chrome's menu,
    // which this replaces).
    void finish();

    CtlForm *form() const { return form_; }
    // The chrome menu's item of an action (its key); 0 when it has none.
    int itemOf(const QAction *a) const;
    // What the chrome's menu shows for an action.
    bool itemEnabled(const QAction *a) const;
    bool itemChecked(const QAction *a) const;
    // Runs a menu item as a click on the chrome's menu does.
    void clickItem(const QAction *a);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void collect(QMenu *menu, int level, QString &text);
    void row(QString &text, QAction *a, const QString &caption, const QString &key, const QString &shortcut, int level,
             int type);
    void sync(int index);
    void fit();
    void onClick(int index);

    QPointer<QDialog> window_;
    CtlForm *form_ = nullptr;
    clsQuxorForm *companion_ = nullptr;
    QString section_;
    QList<QMenu *> menus_;
    // Item i (1-based) of the chrome's menu is rows_[i - 1].
    QList<QPointer<QAction>> rows_;
    QList<int> types_;
    QList<QMetaObject::Connection> syncs_;
};
