#pragma once
// A label on a plain background with a system edge, its text kept left,
// centred or right and vertically centred; it reports a left click. Its
// properties are kept with the window's design.

#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

class QLabel;

class CtrlLabel : public QWidget
{
    Q_OBJECT
public:
    explicit CtrlLabel(QWidget *parent = nullptr);

    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    qint64 backColor() const { return backColor_; }
    void setBackColor(qint64 v);
    qint64 foreColor() const { return foreColor_; }
    void setForeColor(qint64 v);
    // 0 left, 1 right, 2 centre.
    int alignment() const { return alignment_; }
    void setAlignment(int v);
    QFont labelFont() const;
    void setLabelFont(const QFont &f);
    QString caption() const;
    void setCaption(const QString &v);
    WId hWnd() { return winId(); }
    QLabel *label() const { return label_; }

    void redraw();
    void ReadProperties(const QVariantMap &stored);
    QVariantMap WriteProperties() const;

signals:
    void Redrawn();
    void click();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    QLabel *label_ = nullptr;
    QTimer timer_;
    int borderStyle_ = 0;
    qint64 backColor_ = -2147483633;
    qint64 foreColor_ = -2147483630;
    int alignment_ = 2;
};

