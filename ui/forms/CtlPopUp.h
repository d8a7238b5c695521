#pragma once
// A small notice window showing one markup text, sized to the text within a
// maximum width and height, at a screen corner, for a while. The module
// windows show help texts and progress names in it.

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

class QFrame;
class QLabel;
class QPropertyAnimation;

class CtlPopUp : public QWidget
{
    Q_OBJECT
public:
    explicit CtlPopUp(QWidget *parent = nullptr);
    ~CtlPopUp() override;

    void show(const QString &markup = QString());
    void hidden();

    // 0 means a quarter of the screen's width, half its height.
    int maxWidth() const;
    void setMaxWidth(int v) { maxWidth_ = qMax(0, v); }
    int maxHeight() const;
    void setMaxHeight(int v) { maxHeight_ = qMax(0, v); }
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int v) { borderWidth_ = qMax(0, v); }
    QString markUp() const { return markUp_; }
    void setMarkUp(const QString &v) { markUp_ = v; }

    int visualTheme() const { return visualTheme_; }
    void setVisualTheme(int v) { visualTheme_ = v; }
    // 0 none, 1 fade, 2 slide, 3 unfold (shown as a fade).
    int animation() const { return animation_; }
    void setAnimation(int v) { animation_ = v; }
    int animateDelay() const { return animateDelay_; }
    void setAnimateDelay(int v) { animateDelay_ = qMax(0, v); }
    // How long the notice stays, in milliseconds; 0 until it is hidden.
    int showDelay() const { return showDelay_; }
    void setShowDelay(int v) { showDelay_ = qMax(0, v); }
    int transparency() const { return transparency_; }
    void setTransparency(int v) { transparency_ = qBound(0, v, 255); }
    bool allowMove() const { return allowMove_; }
    void setAllowMove(bool v) { allowMove_ = v; }
    // The notice's right and bottom screen position; 0 for the work area's corner.
    int popRight() const { return popRight_; }
    void setPopRight(int v) { popRight_ = v; }
    int popBottom() const { return popBottom_; }
    void setPopBottom(int v) { popBottom_ = v; }
    int defaultLocation() const { return defaultLocation_; }
    void setDefaultLocation(int v) { defaultLocation_ = v; changed_ = true; }

    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap &stored);

    // The notice window while it shows (null otherwise).
    QWidget *popupWindow() const;
    QLabel *textItem() const { return label_; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QPointer<QFrame> popup_;
    QLabel *label_ = nullptr;
    QTimer stay_;
    QPoint dragFrom_;
    int maxWidth_ = 0, maxHeight_ = 0, borderWidth_ = 1;
    QString markUp_;
    int visualTheme_ = 5, animation_ = 0, animateDelay_ = 0, showDelay_ = 0, transparency_ = 255;
    bool allowMove_ = true;
    int popRight_ = 0, popBottom_ = 0, defaultLocation_ = 0;
    bool changed_ = false;
};
