#pragma once
// The general ledger's main window: the menu and the task panel built from
// the one key table (MuhMenu), one dispatch for both, the status bar with the
// taxpayer and year (a click switches the taxpayer), the firm-dependent
// enabling and the tax-kind captions, and the go-to routing between the
// chart of accounts and the voucher list.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QAction;
class QMenuBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class FrmMuh_Ana : public QDialog
{
    Q_OBJECT
public:
    explicit FrmMuh_Ana(QWidget *parent = nullptr);
    ~FrmMuh_Ana() override;

    // The one dispatch of menu and panel: marks the panel item while the key runs.
    void menuClick(const QString &key);

    void setStatusCaption(const QString &text);
    QString statusCaption() const;

    // Tax-kind captions from the firm's "Vergi Türü" and the working year.
    void gs_xxx_design();
    // Enables a key on the menu and the panel alike; the write right still rules.
    void setKeyEnabled(const QString &key, bool on);
    bool keyEnabled(const QString &key) const;
    void applyRights();

    QMenuBar *menuBar() const { return menuBar_; }
    QTreeWidget *taskPanel() const { return panel_; }
    QTreeWidgetItem *panelItem(const QString &key) const { return panelItems_.value(key); }
    QList<QAction *> menuActions(const QString &key) const { return actions_.value(key); }
    QPushButton *statusBar() const { return status_; }
    // The key whose action runs now ("" when none).
    QString runningKey() const { return lastItemKey_; }

    // The go-to loop: opens what the go-to code asks for until it is 0.
    void ModulYonlendir();

    // Windows opened by the go-to loop (1 chart of accounts, 2 voucher list);
    // none here yet: a code without one tells so and ends the loop.
    using GoToOpener = void (*)(FrmMuh_Ana &);
    static void setGoToOpener(int code, GoToOpener open);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    void buildMenu();
    void buildPanel();
    void setItemSelected(const QString &key, bool on);
    void moveGroup(int step);

    QMenuBar *menuBar_ = nullptr;
    QTreeWidget *panel_ = nullptr;
    QPushButton *status_ = nullptr;
    QHash<QString, QList<QAction *>> actions_;
    QHash<QString, QTreeWidgetItem *> panelItems_;
    QHash<QString, QTreeWidgetItem *> panelGroups_;
    QHash<QString, bool> firmEnabled_;
    QString lastItemKey_;
};

// The actions of the key table (MuhMenu); each data-changing one checks the
// write right itself.
namespace MuhAction {
void hesapPlani(FrmMuh_Ana &w);
void fisIslemleri(FrmMuh_Ana &w);
void mukellefKayit(FrmMuh_Ana &w);
void yevmiyeNumaralama(FrmMuh_Ana &w);
void referansNumaralama(FrmMuh_Ana &w);
void yevnumHspBakim(FrmMuh_Ana &w);
void fisToplamDegerleri(FrmMuh_Ana &w);
void hakkinda(FrmMuh_Ana &w);
void modulDegistir(FrmMuh_Ana &w);
}  // namespace MuhAction
