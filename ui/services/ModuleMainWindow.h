#pragma once
// The main window every module's "Ana Menü" is: the form chrome with the
// module's menu, the task panel mirroring it in a docking frame beside the
// content area, both built from the module's key table (ModuleMenu) with one
// dispatch; the status bar with the taxpayer and year (a click runs the
// taxpayer key), the user's rights on keys and groups, the saved user
// reports, the tools group and the module switch.
//
// A module gives its table, its set-up and, when it has any, its own keys:
//
//   const ModuleMenu::Table &islTable();            // its rows, then
//                                                   // ModuleMenu::addToolsAndModules(t, "MDL_İşletme")
//   class FrmIsl_Ana : public ModuleMainWindow {
//   public:
//       explicit FrmIsl_Ana(QWidget *parent = nullptr)
//           : ModuleMainWindow(islTable(), {QStringLiteral("FrmIsl_Ana"), QStringLiteral("İşletme"),
//                                           QStringLiteral("Isletme\\FrmIsl_Ana"), 2, &IslRun::writeRight},
//                              parent) {}
//   protected:
//       bool handleKey(const QString &key) override;  // keys the table does not open
//   };
//
// The entry class shows it through quxor::runModule; the taxpayer change
// sets its taxpayer/year text with setStatusCaption.

#include "ui/services/ModuleMenu.h"

#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtWidgets/QDialog>

class CtlForm;
class CtlTPanel;
class DockingPane;
class QLabel;
class clsQuxorForm;

class ModuleMainWindow : public QDialog, public MdlQuxorGenel::UserReportMenu
{
    Q_OBJECT
    // What the window shows, readable by name (the program's walk and the
    // launcher tests see the plugin's window only as a QObject).
    Q_PROPERTY(QString statusCaption READ statusCaption)
public:
    struct Setup {
        QString objectName;   // "FrmMuh_Ana"
        QString caption;      // "Genel Muhasebe": title, content heading, messages
        QString settingsKey;  // the companion's folder: "Muhasebe\\FrmMuh_Ana"
        int moduleKind = 0;   // the companion's sub-module keys (clsQuxorForm::subMenuKeys)
        bool (*writeRight)() = nullptr;  // the right to change data; null: always held
        // Groups greyed as a whole (menu and panel) without the write right.
        QStringList dataGroups;
        // Panel groups open at start.
        QStringList expandedGroups;
        // The key the status bar's taxpayer caption runs.
        QString taxpayerKey = QStringLiteral("Mükellef_Kayıt_İşlemleri");
        // The group holding the saved user reports ("" none).
        QString userReportGroup = QStringLiteral("group_kullanici_old");
    };

    ModuleMainWindow(const ModuleMenu::Table &table, Setup setup, QWidget *parent = nullptr);
    ~ModuleMainWindow() override;

    CtlForm *CtlForm1 = nullptr;
    CtlTPanel *CtlPanel1 = nullptr;
    DockingPane *DPane1 = nullptr;
    QWidget *CtlCont1 = nullptr;
    clsQuxorForm *cQuxorForm = nullptr;

    const ModuleMenu::Table &table() const { return table_; }
    const QString &caption() const { return setup_.caption; }

    // The one dispatch of menu, panel and shortcuts: marks the panel item
    // while the key runs.
    virtual void menuClick(const QString &key);

    void setStatusCaption(const QString &text);
    QString statusCaption() const;

    // Enables a key on the menu and the panel alike; the write right and
    // the module rights still rule.
    void setKeyEnabled(const QString &key, bool on);
    bool keyEnabled(const QString &key) const;
    void applyRights();

    // The menu item's and the panel item's caption and state of a key.
    Q_INVOKABLE QString menuCaption(const QString &key) const;
    Q_INVOKABLE QString panelCaption(const QString &key) const;
    Q_INVOKABLE bool menuEnabled(const QString &key) const;
    Q_INVOKABLE bool panelEnabled(const QString &key) const;
    Q_INVOKABLE bool panelSelected(const QString &key) const;
    Q_INVOKABLE bool menuChecked(const QString &key) const;
    // Every key of the menu, one row each: key, the menu's captions down to
    // its item (by '|'), its shortcut, by tabs; the sub-menus themselves not.
    Q_INVOKABLE QStringList menuKeys() const;
    void setMenuChecked(const QString &key, bool on);
    // Sets a key's caption on the menu and the panel, and its panel tool tip.
    void setKeyCaption(const QString &key, const QString &caption, const QString &tip);
    // The panel item's widget (a user clicks it); null when the key has none.
    Q_INVOKABLE QWidget *panelWidget(const QString &key) const;

    // The saved user reports under the menu item and the task-panel group
    // of the set-up; their keys open them ("KulRpr_" + name).
    void clearGroup(const QString &groupKey) override;
    void addMenuItem(const QString &caption, const QString &parentKey, int icon, const QString &key) override;
    void addPanelItem(const QString &key, const QString &caption, const QString &groupKey, const QString &toolTip,
                      int kind, int icon) override;

    // The year and firm rules of a module's commands as triples (key
    // pattern, mode, flag): mode 1 shows or hides, mode 2 shows and enables
    // or disables; a "*" pattern matches every key of the table; groups take
    // the visibility with their items.
    void komutDurumlari(const QVariantList &triples);
    // Whether a key's menu item (or group) is shown.
    Q_INVOKABLE bool keyVisible(const QString &key) const;

    // The key whose action runs now ("" when none).
    QString runningKey() const { return lastItemKey_; }

protected:
    // The module's own keys, asked before the table: true when handled.
    virtual bool handleKey(const QString &) { return false; }
    // After a saved user report closed (a module routes what it asked for).
    virtual void afterUserReport() {}
    // Marks the key as the running one on the panel (the previous unmarked).
    void markRunning(const QString &key);

    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void layoutContent();
    void endAction(const QString &key);
    void setItemSelected(const QString &key, bool on);

    const ModuleMenu::Table &table_;
    Setup setup_;
    // The keys the companion binds to the module's write right.
    QStringList writeBound_;
    QLabel *title_ = nullptr;
    QHash<QString, bool> firmEnabled_;
    QString lastItemKey_;
    int panelScroll_ = -1;  // the panel's scroll position before a key ran
};
