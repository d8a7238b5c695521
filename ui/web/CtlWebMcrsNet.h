#pragma once
// The web-macro control: places a macro player on a window and drives it.
// It builds inline macros from a command and its settings, fills variables
// into macro templates, waits for a page element before it runs a command,
// runs periodic checkers and keeps every play of the player one at a time
// (the busy guard). It knows no web site.

#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class WebMacroPlayer;

class CtlWebMcrsNet : public QWidget
{
    Q_OBJECT
public:
    enum NewWindowBehavior { Tabs = 0, TabsConnected = 1, TabsDisconnected = 2, Popups = 3 };
    enum Speed { Slow = 0, Medium = 1, Fast = 2 };

    explicit CtlWebMcrsNet(QWidget *parent = nullptr);
    ~CtlWebMcrsNet() override;

    // Makes the players of every control made afterwards (nullptr: the
    // browser on Qt WebEngine). The control owns what the factory returns.
    using PlayerFactory = std::function<WebMacroPlayer *(QWidget *parent)>;
    static void setPlayerFactory(PlayerFactory factory);

    // Reads the persisted properties; at run time (not in the designer) the
    // player is then created and set up.
    void ReadProperties(const QVariantMap &stored, bool designMode = false);
    QVariantMap WriteProperties() const;
    bool propertiesChanged() const { return propertiesChanged_; }
    void clearPropertiesChanged() { propertiesChanged_ = false; }
    WebMacroPlayer *player() const { return player_.get(); }

    // ---- properties ----
    long runMode() const { return runMode_; }
    void setRunMode(long v);
    long newWindowBehavior() const { return newWindowBehavior_; }
    void setNewWindowBehavior(long v);
    int timeOut() const { return timeOut_; }
    void setTimeOut(int v);
    int timeoutMacro() const { return timeoutMacro_; }
    void setTimeoutMacro(int v);
    int timeOutStep() const { return timeOutStep_; }
    void setTimeOutStep(int v);
    long speed() const { return speed_; }
    void setSpeed(long v);
    bool pointer() const { return pointer_; }
    void setPointer(bool v);
    bool waitPageComplete() const { return waitPageComplete_; }
    void setWaitPageComplete(bool v);
    long checkerInterval() const { return checkerInterval_; }
    void setCheckerInterval(long ms);
    int chkCmdSeconds() const { return chkCmdSeconds_; }
    void setChkCmdSeconds(int v);
    void setCloseAllOthers(bool v);
    QString addressBarText() const { return addressBarText_; }
    void setAddressBarText(const QString &v);
    bool addressBarVisible() const { return addressBarVisible_; }
    void setAddressBarVisible(bool v);
    bool browserVisible() const { return browserVisible_; }
    void setBrowserVisible(bool v);
    bool statusTextVisible() const { return statusTextVisible_; }
    void setStatusTextVisible(bool v);
    bool playerEnabled() const { return playerEnabled_; }
    void setPlayerEnabled(bool v);
    QString webMacrosNotFound() const { return kNotFound; }
    long currentTab() const;
    long tabCount() const;
    QString currentTabCaption() const;

    static inline const QString kNotFound = QStringLiteral("#EANF#");
    static inline const QString kNoData = QStringLiteral("NODATA");

    // ---- operations ----
    // 1 success; 0 nothing played (check command not found, player busy);
    // other values are the player's failure codes.
    long doRun(const QString &command, const QString &checkCommand = QString(), const QString &commandKey = QString());
    void doStop();
    long doClear();
    // Plays the code as it stands (with "CODE:" in front), without the guard
    // or events; the player's last error text.
    QString play(const QString &code);
    // The macro with every name (any letter case) replaced by its value,
    // encoded for a macro line; pairs are name, value, name, value, ...
    static QString setVariables(const QString &macro, const QStringList &pairs);
    static QString setVariables(const QString &macro, const QVariantList &pairs);
    static QString encodeValue(const QString &value);
    QString extractProcess(const QString &macro, const QString &extractType = QString());
    QString getLastError() const;
    QString getLastExtract(bool asText = false) const;
    long checkerAdd(const QString &key, const QString &command);
    long checkerRemove(const QString &key);
    void checkerClear();
    void checkerStart();
    int checkerSlots() const { return int(checkers_.size()); }
    QString checkerKey(int slot) const;
    QString checkerCommand(int slot) const;
    // Waits, processing window events, until *flag is true or the seconds passed.
    bool waitSeconds(double seconds, const bool *flag);
    long tabClose();
    long tabCloseAllOther();
    long tabGoto(long tab);
    long tabNew();

    bool busy() const { return busy_; }
    bool checkerTimerActive() const { return timer1_.isActive(); }
    QString pendingCheck() const { return pendingCheck_; }

    // The "CODE:" prefix rule.
    static QString withCode(const QString &text);
    // The text a service command plays.
    static QString serviceText(const QString &text);
    // The inline macro doRun plays for a command in run mode 1.
    QString buildMacro(const QString &command) const;

signals:
    void Checker(const QString &key, const QString &value);
    void DoRunBefore();
    void DoRunAfter();
    void Status(bool running);
    void RunError(long result, const QString &errorText, const QString &commandKey);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    struct Slot {
        QString key;
        QString command;
    };
    long guardedPlay(const QString &text);
    long serviceCommand(const QString &text);
    void tick();
    void changed() { propertiesChanged_ = true; }
    void pumpEvents(int ms);
    void placePlayer();

    std::unique_ptr<WebMacroPlayer> player_;
    QTimer timer1_;
    QList<Slot> checkers_;
    QString pendingCheck_;
    bool checkFound_ = false;
    bool busy_ = false;
    QElapsedTimer busySince_;
    bool inTick_ = false;
    bool designMode_ = true;
    bool propertiesChanged_ = false;

    long runMode_ = 1;
    long newWindowBehavior_ = TabsConnected;
    int timeOut_ = 30;
    int timeoutMacro_ = -1;
    int timeOutStep_ = -1;
    long speed_ = Fast;
    bool pointer_ = false;
    bool waitPageComplete_ = false;
    long checkerInterval_ = 3000;
    int chkCmdSeconds_ = 5;
    bool closeAllOthers_ = false;
    QString addressBarText_;
    bool addressBarVisible_ = true;
    bool browserVisible_ = true;
    bool statusTextVisible_ = true;
    bool playerEnabled_ = true;
};
