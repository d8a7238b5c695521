#pragma once
// A titled frame that draws its title band and edges and reports the free
// area below the title, where the window places its own controls.

#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

class QLabel;

class ctrlGroupbox : public QWidget
{
    Q_OBJECT
public:
    explicit ctrlGroupbox(QWidget *parent = nullptr);

    bool border() const { return border_; }
    void setBorder(bool v);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    QString Title() const { return title_; }
    void setTitle(const QString &v);
    // Pixels.
    int titleHeight() const;
    void setTitleHeight(int v);
    int alignment() const { return alignment_; }
    void setAlignment(int v);
    QFont titleFont() const;
    void setTitleFont(const QFont &f);
    qint64 backColor() const { return backColor_; }
    void setBackColor(qint64 v);
    qint64 foreColor() const { return foreColor_; }
    void setForeColor(qint64 v);
    WId hWnd() { return winId(); }
    QLabel *titleLabel() const { return title_label_; }

    void redraw();
    void ReadProperties(const QVariantMap &stored);
    QVariantMap WriteProperties() const;

signals:
    void ClientResize(int left, int top, int width, int height);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QLabel *title_label_ = nullptr;
    bool border_ = true;
    int borderStyle_ = 0;
    QString title_;
    int titleHeight_ = 17;
    int alignment_ = 2;
    qint64 backColor_ = -2147483633;
    qint64 foreColor_ = -2147483630;
};
