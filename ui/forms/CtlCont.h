#pragma once
// Containers: an area with its own docking panes that tells its host which
// part the panes leave free. CtlCont draws an optional edge and reports in
// its holder's scale (pixels here); ctlContainer is the bare variant.

#include "ui/forms/DockingPane.h"

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class CtlCont : public QWidget
{
    Q_OBJECT
    // The theming sets a colour; stored texts give a number.
    Q_PROPERTY(QVariant color READ colorValue WRITE setColorValue)
public:
    explicit CtlCont(QWidget *parent = nullptr);

    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    qint64 color() const { return color_; }
    void setColor(qint64 v);
    QVariant colorValue() const { return color_; }
    void setColorValue(const QVariant &v);
    QVariant spacialTag() const { return spacialTag_; }
    void setSpacialTag(const QVariant &v);
    bool ISVisible() const { return isVisible(); }

    int scaleLeft() const;
    int scaleTop() const;
    int scaleWidth() const;
    int scaleHeight() const;
    void getClientRect(int &left, int &top, int &width, int &height) const;
    void Move(int left, int top = -1, int width = -1, int height = -1);
    void refresh();

    DockingPane *dockingPane() const { return dpane_; }
    // At design time refresh draws the edge but raises no ReSize.
    void setDesignMode(bool v) { designMode_ = v; }

    void ReadProperties(const QVariantMap &stored);
    QVariantMap WriteProperties() const;
    const QStringList &changedProperties() const { return changed_; }

signals:
    void ReSize(int left, int top, int width, int height);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void mark(const char *name);
    int borderStyle_ = 4;
    qint64 color_ = 0;
    QVariant spacialTag_ = QString();
    bool designMode_ = false;
    bool inRefresh_ = false;
    DockingPane *dpane_ = nullptr;
    QStringList changed_;
};

class ctlContainer : public QWidget
{
    Q_OBJECT
public:
    explicit ctlContainer(QWidget *parent = nullptr);
    void refresh();
    DockingPane *dockingPane() const { return dpane_; }

signals:
    void ReSize(int left, int top, int width, int height);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    DockingPane *dpane_ = nullptr;
};
