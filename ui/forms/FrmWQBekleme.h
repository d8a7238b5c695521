#pragma once
// The wait window of a workstation's start: polls once a second until the
// main machine has answered, and lets the user cancel. Its tag text is "1"
// once the wait ended (answer or cancel).

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <functional>

class CtlForm;
class QProgressBar;
class QPushButton;

class FrmWQBekleme : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQBekleme(QWidget *parent = nullptr);
    ~FrmWQBekleme() override;

    bool ISCancel() const { return isCancel_; }
    void gpWinsock_Ata(QObject *socket) { socket_ = socket; }
    QObject *socket() const { return socket_; }
    // Whether the main machine has answered (the workstation link records it).
    void setAnswered(std::function<bool()> answered) { answered_ = std::move(answered); }
    // The maker's web site, shown in the status bar and opened by its click.
    void setWebAddress(const QString &address);
    QString Tag() const { return tag_; }
    QTimer *Timer1() { return &timer_; }
    CtlForm *chrome() const { return chrome_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }
    QProgressBar *progress() const { return progress_; }

    // One poll of the timer.
    void tick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void cancelClicked();

    CtlForm *chrome_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *cmdCancel_ = nullptr;
    QTimer timer_;
    QPointer<QObject> socket_;
    std::function<bool()> answered_;
    QString webAddress_;
    QString tag_;
    bool isCancel_ = false;
};
