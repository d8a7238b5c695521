#pragma once
// The general ledger's main window: the form chrome with the module's menu,
// the task panel mirroring it in a docking frame beside the content area,
// both built from the one key table (MuhMenu) with one dispatch, the status
// bar with the taxpayer and year (a click switches the taxpayer), the
// firm-dependent enabling and the tax-kind captions, and the go-to routing
// between the chart of accounts and the voucher list.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"

class CtlForm;
class CtlTPanel;
class DockingPane;
class QLabel;
class clsQuxorForm;

class FrmMuh_Ana : public QDialog, public MdlQuxorGenel::UserReportMenu
{
    Q_OBJECT
    // What the window shows, readable by name (the program's walk and the
    // launcher tests see the plugin's window only as a QObject).
    Q_PROPERTY(QString statusCaption READ statusCaption)
public:
    explicit FrmMuh_Ana(QWidget *parent = nullptr);
    ~FrmMuh_Ana() override;

    CtlForm *CtlForm1 = nullptr;
    CtlTPanel *CtlPanel1 = nullptr;
    DockingPane *DPane1 = nullptr;
    QWidget *CtlCont1 = nullptr;
    clsQuxorForm *cQuxorForm = nullptr;

    // The chrome's menu text and the panel's item text, from the key table.
    static QString menuText();
    static QString panelText();

    // The one dispatch of menu, panel and shortcuts: marks the panel item
    // while the key runs.
    void menuClick(const QString &key);

    void setStatusCaption(const QString &text);
    QString statusCaption() const;

    // Tax-kind captions from the firm's "Vergi Türü" and the working year.
    void gs_xxx_design();
    // Enables a key on the menu and the panel alike; the write right still rules.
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
    // The panel item's widget (a user clicks it); null when the key has none.
    Q_INVOKABLE QWidget *panelWidget(const QString &key) const;

    // The saved user reports under the menu item and the task-panel group
    // "group_kullanici_old"; their keys open them ("KulRpr_" + name).
    void clearGroup(const QString &groupKey) override;
    void addMenuItem(const QString &caption, const QString &parentKey, int icon, const QString &key) override;
    void addPanelItem(const QString &key, const QString &caption, const QString &groupKey, const QString &toolTip,
                      int kind, int icon) override;

    // The key whose action runs now ("" when none).
    QString runningKey() const { return lastItemKey_; }

    // The go-to loop: opens what the go-to code asks for until it is 0.
    void ModulYonlendir();

    // Replaces the window the go-to loop opens for a code (1 chart of
    // accounts, 2 voucher list); null: the key table's opener.
    using GoToOpener = void (*)(FrmMuh_Ana &);
    static void setGoToOpener(int code, GoToOpener open);

protected:
    bool event(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buildShortcuts();
    void layoutContent();
    void setItemSelected(const QString &key, bool on);

    QLabel *title_ = nullptr;
    QHash<QString, bool> firmEnabled_;
    QString lastItemKey_;
};

// The actions of the key table (MuhMenu); each data-changing one checks the
// write right itself.
namespace MuhAction {
void hesapPlani(FrmMuh_Ana &w);
void fisIslemleri(FrmMuh_Ana &w);
void mukellefKayit(FrmMuh_Ana &w);
void aciklamaKayit(FrmMuh_Ana &w);
void yevmiyeNumaralama(FrmMuh_Ana &w);
void referansNumaralama(FrmMuh_Ana &w);
void yevnumHspBakim(FrmMuh_Ana &w);
void fisToplamDegerleri(FrmMuh_Ana &w);
void hakkinda(FrmMuh_Ana &w);
// The framework's module switch (MdlQuxorGenel::gModulDegistir) for the key.
void modulDegistir(FrmMuh_Ana &w);
}  // namespace MuhAction
