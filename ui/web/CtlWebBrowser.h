#pragma once
// A web page in a window: mouse presses in the page reach the window as
// MouseDown in its own coordinates (twips), so a right click can open the
// window's menu; page scripts reach wqMessage through the page's channel.

#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

class QWebEngineView;
class QWebChannel;

class CtlWebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit CtlWebBrowser(QWidget *parent = nullptr);

    bool enabled() const { return isEnabled(); }
    void setEnabled(bool v) { QWidget::setEnabled(v); }
    bool mouseEvent() const { return mouseEvent_; }
    void setMouseEvent(bool v);
    QString specialTag() const { return specialTag_; }
    void setSpecialTag(const QString &v) { specialTag_ = v; }
    QWebEngineView *webObject() const { return view_; }
    // True once a load completed (the page whose presses are reported).
    bool documentReady() const { return ready_; }

    // Shows the text in the framework message box as a warning.
    Q_INVOKABLE void wqMessage(const QString &text);
    // One mouse press of the page: the button and the page's client position in pixels.
    void wqMousedown(int button, int clientX, int clientY);

    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap &stored);

signals:
    void MouseDown(int Button, int x, int y);
    void DocumentComplete(const QUrl &url);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void watchPage();

    QWebEngineView *view_ = nullptr;
    QWebChannel *channel_ = nullptr;
    QObject *watched_ = nullptr;
    bool mouseEvent_ = true;
    bool ready_ = false;
    QString specialTag_;
};
