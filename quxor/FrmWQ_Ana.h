#pragma once
// The main window between modules: the task panel of modules on the left,
// the menu, the status bar that names the data folder, and the timer that
// ends the program once the ending flag is set.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtWidgets/QMainWindow>

class CtlPopUp;
class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class FrmWQ_Ana : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmWQ_Ana(QWidget *parent = nullptr);
    ~FrmWQ_Ana() override;

    void setMainCaption(const QString &caption);
    QString mainCaption() const { return mainCaption_; }

    // The menu's dispatch by item key (the task panel emulates it).
    void menuClick(const QString &key);
    QAction *menuAction(const QString &key) const { return actions_.value(key); }
    QTreeWidget *taskPanel() const { return panel_; }
    QTreeWidgetItem *panelItem(const QString &key) const { return panelItems_.value(key); }
    // Marks the task-panel item of the key (none for an empty or unknown key).
    void setItemSelected(const QString &key, bool selected);
    QString statusText() const;
    bool closeTimerActive() const { return tmrClose_.isActive(); }
    // The notice popup of the window (the update notice at the end).
    CtlPopUp *popup() const { return popup_; }
    // The periodic update check of a single-user installation: minutes
    // between checks (the machine-wide `upgradeRefresh`, 0 switches it off),
    // and one minute's tick of its timer.
    int upgradePeriod() const { return upgradePeriod_; }
    bool downloadTimerActive() const { return timerDownload_.isActive(); }
    void timerDownloadTimer();
    // False while a module runs: the window then ignores its activation.
    void setFormActivate(bool on) { formActivate_ = on; }
    bool formActivate() const { return formActivate_; }
    // True once the program's end has run.
    bool ended() const { return ended_; }
    // The ending flag was set from outside (the workstation link): the close
    // timer takes the program down.
    void endRequested();

public slots:
    void bringToFront();

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildMenu();
    void buildPanel();
    void refreshStatus();
    void tmrCloseTimer();
    void prQuxorEnd();
    void sifreGirisDegistir();

    QString mainCaption_;
    QTreeWidget *panel_ = nullptr;
    QLabel *status_ = nullptr;
    CtlPopUp *popup_ = nullptr;
    QHash<QString, QAction *> actions_;
    QHash<QString, QTreeWidgetItem *> panelItems_;
    QTimer tmrClose_;
    QTimer timerDownload_;
    int upgradePeriod_ = 0, checkCounter_ = 0, stageCounter_ = 0;
    bool checkAllowed_ = false;
    bool shownOnce_ = false;
    bool formActivate_ = true;
    bool ended_ = false;
};
