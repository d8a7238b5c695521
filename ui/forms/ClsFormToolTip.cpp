/*
 * Keeps the state of one tooltip and turns it into a QToolTip on request. The setters compare
 * first, so setting the same value again does not count as a rebuild. showAt() works from the
 * stored owner, rectangle, text and colours, so these have to be set before it can show anything.
 */
#include "ui/forms/ClsFormToolTip.h"

#include "ui/forms/MdlCtlForm.h"

#include <QtWidgets/QToolTip>

void ClsFormToolTip::setOwnerHwnd(QWidget *owner)
{
    if (owner_ == owner)
        return;
    owner_ = owner;
    Rebuild();
}

void ClsFormToolTip::setRect(const QRect &r)
{
    if (r == rect_)
        return;
    rect_ = r;
    Rebuild();
}

void ClsFormToolTip::setToolRect(int left, int top, int right, int bottom)
{
    // A QRect made from two points includes both corners: 0, 0, 9, 9 is 10 pixels wide.
    setRect(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void ClsFormToolTip::setTipBackColor(qint64 v)
{
    if (v != back_) {
        back_ = v;
        Rebuild();
    }
}

void ClsFormToolTip::setTipForeColor(qint64 v)
{
    if (v != fore_) {
        fore_ = v;
        Rebuild();
    }
}

void ClsFormToolTip::setMaxTipWidth(int v)
{
    if (v != maxWidth_) {
        maxWidth_ = v;
        Rebuild();
    }
}

void ClsFormToolTip::setTipStyle(int v)
{
    if (v != style_) {
        style_ = v;
        Rebuild();
    }
}

void ClsFormToolTip::setTipText(const QString &v)
{
    if (v != text_) {
        text_ = v;
        Rebuild();
    }
}

bool ClsFormToolTip::showAt(const QPoint &ownerPos, const QPoint &globalPos) const
{
    // owner_ is a QPointer and turns null when the widget is deleted, so a tip without its window
    // is not shown.
    if (!owner_ || text_.isEmpty() || !rect_.contains(ownerPos))
        return false;
    // The tooltip palette is shared by the whole application, so the colours are set again at each
    // show.
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipBase, MdlCtlForm::toQColor(back_));
    p.setColor(QPalette::ToolTipText, MdlCtlForm::toQColor(fore_));
    QToolTip::setPalette(p);
    // Tips are shown on one line; the rectangle keeps the tip while the cursor rests in it.
    QToolTip::showText(globalPos, text_, owner_, rect_);
    return true;
}
