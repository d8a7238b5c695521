#include "ui/services/MdlQuxorGenel_RunEnd.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace MdlQuxorGenel {

namespace {
// The windows of the run: every top-level window that was not there when
// the run began, in the order they were first shown.
class RunWindows : public QObject
{
public:
    QSet<QWidget *> before;
    QList<QPointer<QWidget>> shown;
    bool active = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() && !before.contains(w) && !shown.contains(w))
                shown.append(w);
        }
        return false;
    }
};
RunWindows &runWindows()
{
    static RunWindows *r = new RunWindows;
    return *r;
}
}  // namespace

void beginRunWindows()
{
    RunWindows &r = runWindows();
    r.before.clear();
    r.shown.clear();
    for (QWidget *w : QApplication::topLevelWidgets())
        r.before.insert(w);
    if (!r.active) {
        qApp->installEventFilter(&r);
        r.active = true;
    }
}

void APP_Close()
{
    QX_TRACE("MdlQuxorGenel", "APP_Close");
    RunWindows &r = runWindows();
    if (r.active) {
        qApp->removeEventFilter(&r);
        r.active = false;
        QList<QWidget *> order;
        // Windows of their own only: tooltips and popups belong to Qt.
        const auto isRunWindow = [](QWidget *w) {
            const Qt::WindowType t = w->windowType();
            return !w->parentWidget() && t != Qt::ToolTip && t != Qt::Popup && t != Qt::Desktop;
        };
        for (const QPointer<QWidget> &w : r.shown)
            if (w && isRunWindow(w))
                order.append(w);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!r.before.contains(w) && !order.contains(w) && isRunWindow(w))
                order.prepend(w);
        // The most recently loaded goes first.
        for (int i = int(order.size()) - 1; i >= 0; --i) {
            QPointer<QWidget> w = order[i];
            if (w) {
                // Unloading lets the window's companion save its position
                // and layout before it goes.
                w->close();
                if (w)
                    delete w.data();
            }
        }
        r.shown.clear();
        r.before.clear();
    }
    mdlQuxorDB::APP_DBClose(0);
    MdlReg::RegXmlSave();
}

qint32 puOrtakCnDurum_lng(qint32 mode)
{
    qx::DbConnectionPtr cn = mdlQuxorDB::puCn_ado(2);
    const qint32 state = cn && cn->isOpen() ? 1 : 0;
    if (state == 0 && mode == 1) {
        qx::MessageRequest r;
        r.text = QStringLiteral("Ortak veritabanı dosyası hatalı ya da açılamıyor!..");
        r.buttons = qx::MsgOk;
        r.icon = qx::IconCritical;
        qx::showMessage(r);
    }
    return state;
}

}  // namespace MdlQuxorGenel
