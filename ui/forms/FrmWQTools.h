#pragma once
// The framework's task dialog: message box (type 0) and choice box (type 2),
// one instance per message, shown modally and dropped by the caller; and the
// progress window (type 1), one shared instance, a thin bar that runs a long
// job while it is shown.

#include "ui/forms/MsgBoxCountdown.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>

#include <functional>

class QButtonGroup;
class QProgressBar;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

class FrmWQTools : public QDialog
{
    Q_OBJECT
public:
    // Button identifiers of the dialog.
    enum { IdOk = 101, IdCancel = 102, IdYes = 106, IdNo = 107, IdClose = 8, IdFirstChoice = 1101 };

    explicit FrmWQTools(QWidget *parent = nullptr);
    ~FrmWQTools() override;

    void setTools_Type(int v) { toolsType_ = v; }
    int Tools_Type() const { return toolsType_; }
    void setTools_msgBoxType(int v) { msgBoxType_ = v; }
    int Tools_msgBoxType() const { return msgBoxType_; }
    void setTools_msgBoxIcons(int v);
    int Tools_msgBoxIcons() const { return icons_; }
    void setTools_msgBoxDefButton(int v) { defButton_ = v; }
    void setTools_msgBoxWinTitle(const QString &v);
    void setTools_msgBoxTitleText(const QString &markup);
    void setTools_msgBoxFooterText(const QString &markup);
    QString Tools_msgBoxFooterText() const { return footerText_; }
    void setTools_msgBoxContentText(const QString &markup);
    void setTools_msgBoxSecond(int seconds);
    int Tools_msgBoxSecond() const { return seconds_; }
    void setTools_msgBoxAutoClose(bool v) { autoClose_ = v; }
    bool Tools_msgBoxAutoClose() const { return autoClose_; }
    void setHelpContextId(int id) { helpId_ = id; }
    int helpContextId() const { return helpId_; }
    // Shows the message box modally; the result is read afterwards.
    void Tools_MsgBoxShow();
    int Tools_msgBoxResult() const { return msgBoxResult_; }

    void setTools_SelectBoxContentText(const QString &markup) { setTools_msgBoxContentText(markup); }
    void setTools_SelectBoxCancellation(bool v) { selectCancel_ = v; }
    void Tools_SelectBoxShow(const QStringList &itemsMarkup);
    int Tools_SelectBoxResult() const { return selectResult_; }

    // Builds the widgets without entering the modal loop (Tools_MsgBoxShow
    // and Tools_SelectBoxShow call it); tests drive the dialog after it.
    void prepareMessageBox();
    void prepareSelectBox(const QStringList &itemsMarkup);

    // What a person sees, for tests and the message record.
    QPushButton *button(int id) const { return buttons_.value(id); }
    QList<int> buttonIds() const { return buttonOrder_; }
    int defaultButtonId() const;
    QString titleMarkup() const { return titleText_; }
    QString contentMarkup() const { return contentText_; }
    QString shownFooterMarkup() const { return shownFooter_; }
    QLabel *titleLabel() const { return titleLabel_; }
    QLabel *contentLabel() const { return contentLabel_; }
    QLabel *footerLabel() const { return footerLabel_; }
    const MsgBoxCountdown &countdown() const { return countdown_; }
    // One report of the countdown timer (the milliseconds since its reset).
    void countdownReport(qint64 elapsedMs);
    // The button report of the task dialog (also the radio buttons).
    void reportButton(int id);

    // --- progress window (Tools_Type 1) ---------------------------------
    // The one instance every progress run shares.
    static FrmWQTools *progressInstance();
    void setTools_ProgressMaxValue(int v);
    int Tools_ProgressMaxValue() const;
    void setTools_ProgressText(const QString &text);
    QString Tools_ProgressText() const { return progressText_; }
    // 0 (clear) … 255 (opaque); only the low byte counts.
    void setTools_ProgressFormTransparency(int v);
    int Tools_ProgressFormTransparency() const { return progressAlpha_; }
    // The worker whose public slot or invokable "puProgressBarProcess" runs
    // while the window shows.
    void setTools_ProgressForm(QObject *worker) { progressWorker_ = worker; }
    QObject *Tools_ProgressForm() const { return progressWorker_; }
    void setTools_ProgressBackColor(const QColor &c);
    QColor Tools_ProgressBackColor() const { return progressBack_; }
    void setTools_ProgressBarColor(const QColor &c);
    QColor Tools_ProgressBarColor() const { return progressColor_; }
    // Whether the user may stop the job (a "Vazgeç" button and Escape).
    void setTools_ProgressCancellable(bool on);
    bool Tools_ProgressCancelled() const { return progressCancelled_; }
    // One step: the bar goes up by one, a text replaces the bar's text, and
    // pending window messages run. False once the user asked to stop.
    bool Tools_ProgressIncrease(const QString &text = QString());
    // The bar at a value (and a new maximum when it is above 0); the same
    // messages run. False once the user asked to stop.
    bool Tools_ProgressSet(int value, int maximum, const QString &text = QString());
    int Tools_ProgressValue() const;
    QProgressBar *progressBar() const { return bar_; }
    // Shows the window modally, runs the worker's method (or the job when
    // one is given) once it shows, and hides when that returns; the window
    // is then reset. False when the worker lacks the method.
    bool Tools_ProgressShow(const std::function<void()> &job = {});

signals:
    void hyperlinkClicked(const QString &href);

protected:
    void showEvent(QShowEvent *e) override;

public slots:
    void reject() override;

private:
    void buildFrame();
    QPushButton *addButton(int id, const QString &caption);
    void applyDefaultButton();
    void setFooterShown(const QString &markup);
    void onTick();

    int toolsType_ = 0;
    int msgBoxType_ = 0;
    int icons_ = 0;
    int defButton_ = 0;
    int helpId_ = 0;
    QString titleText_;
    QString contentText_;
    QString footerText_;
    QString shownFooter_;
    int seconds_ = 0;
    bool autoClose_ = false;
    bool closeAllowed_ = true;
    int msgBoxResult_ = 0;
    bool selectCancel_ = false;
    int selectResult_ = 0;
    bool prepared_ = false;
    bool activatedOnce_ = false;

    MsgBoxCountdown countdown_;
    QTimer tick_;
    QElapsedTimer sinceReset_;

    QLabel *iconLabel_ = nullptr;
    QLabel *titleLabel_ = nullptr;
    QLabel *contentLabel_ = nullptr;
    QLabel *footerLabel_ = nullptr;
    QWidget *footerBand_ = nullptr;
    QVBoxLayout *choiceLayout_ = nullptr;
    QWidget *buttonBand_ = nullptr;
    QMap<int, QPushButton *> buttons_;
    QList<int> buttonOrder_;
    QButtonGroup *radios_ = nullptr;

    void prepareProgress();
    void runProgressJob();
    QWidget *messageTop_ = nullptr;
    QWidget *progressFrame_ = nullptr;
    QProgressBar *bar_ = nullptr;
    QPushButton *progressCancel_ = nullptr;
    QString progressText_;
    QPointer<QObject> progressWorker_;
    std::function<void()> progressJob_;
    QColor progressBack_, progressColor_;
    int progressAlpha_ = 0;
    bool progressCancellable_ = false;
    bool progressCancelled_ = false;
    bool progressRan_ = false;
    bool progressFound_ = true;
};
