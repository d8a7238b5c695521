#pragma once
// One tooltip of the form chrome with one tool rectangle on its owner window:
// the tip shows while the cursor rests in the rectangle; an empty text shows
// none. Changing a value to a different one rebuilds the tip.

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class ClsFormToolTip
{
public:
    void setOwnerHwnd(QWidget *owner);
    QWidget *owner() const { return owner_; }
    void setTipLeft(int v) { setRect(QRect(QPoint(v, rect_.top()), rect_.bottomRight())); }
    void setTipTop(int v) { setRect(QRect(QPoint(rect_.left(), v), rect_.bottomRight())); }
    void setTipRight(int v) { setRect(QRect(rect_.topLeft(), QPoint(v, rect_.bottom()))); }
    void setTipBottom(int v) { setRect(QRect(rect_.topLeft(), QPoint(rect_.right(), v))); }
    void setToolRect(int left, int top, int right, int bottom);
    QRect toolRect() const { return rect_; }
    qint64 TipBackColor() const { return back_; }
    void setTipBackColor(qint64 v);
    qint64 TipForeColor() const { return fore_; }
    void setTipForeColor(qint64 v);
    int MaxTipWidth() const { return maxWidth_; }
    void setMaxTipWidth(int v);
    int TipStyle() const { return style_; }
    void setTipStyle(int v);
    QString TipText() const { return text_; }
    void setTipText(const QString &v);
    // How often the tip was rebuilt (a value really changed).
    int rebuildCount() const { return rebuilds_; }

    // Shows the tip when the point (owner pixels) lies in the tool rectangle
    // and there is a text; returns whether it did.
    bool showAt(const QPoint &ownerPos, const QPoint &globalPos) const;

private:
    void setRect(const QRect &r);
    void Rebuild() { ++rebuilds_; }

    QPointer<QWidget> owner_;
    QRect rect_{0, 0, 0, 0};
    qint64 back_ = 0xFFFFFF;
    qint64 fore_ = 0;
    int maxWidth_ = 80;
    int style_ = 0;
    QString text_ = QStringLiteral("Quxor");
    int rebuilds_ = 0;
};
