#pragma once
// The about box: the version line, the slowly scrolling credits, a small
// looping animation, the link to the maker's site and the switch that keeps
// the box from opening at every start. Any click on it closes it.

#include "quxor/core/AboutCredits.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;

class FrmWQ_Hakkinda : public QDialog
{
    Q_OBJECT
public:
    explicit FrmWQ_Hakkinda(QWidget *parent = nullptr);

    // The maker's web address the link opens (an installation setting).
    static QString webAddress();
    QCheckBox *check() const { return check_; }
    QLabel *versionLabel() const { return version_; }
    QLabel *webLabel() const { return web_; }
    QWidget *creditsArea() const { return credits_; }
    const CreditsScroller &scroller() const { return scroller_; }
    int frame() const { return frame_; }
    const QStringList &creditLines() const { return lines_; }
    // One tick of each timer (the timers call them every 100 ms).
    void creditsTick();
    void animTick();
    // Writes the switch and hides the box.
    void prFormClose();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void paintCredits(QWidget *w);
    static QImage makeSprites();

    QLabel *version_ = nullptr, *web_ = nullptr, *logo_ = nullptr;
    QWidget *credits_ = nullptr;
    QCheckBox *check_ = nullptr;
    QStringList lines_;
    CreditsScroller scroller_;
    QElapsedTimer clock_;
    QTimer timer1_, tmrAnim_;
    QImage sprites_;
    int frame_ = 0;
    bool closed_ = false;
};
