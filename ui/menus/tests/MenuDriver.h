#pragma once
// Drives the popup menus a test opens: each step runs once on the next menu
// window that shows (a submenu or a re-shown menu counts as the next one).
// A menu that shows when no step is left is closed, so no test can hang.

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <functional>

class MenuDriver : public QObject
{
public:
    using Step = std::function<void(QMenu *)>;

    explicit MenuDriver(QList<Step> steps) : steps_(std::move(steps))
    {
        connect(&timer_, &QTimer::timeout, this, [this]() { tick(); });
        timer_.start(5);
    }
    int stepsLeft() const { return int(steps_.size()); }

    static QAction *actionByText(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    static void clickText(QMenu *menu, const QString &text)
    {
        QAction *a = actionByText(menu, text);
        if (!a) {
            ADD_FAILURE() << "no entry " << text.toStdString();
            menu->close();
            return;
        }
        QTest::mouseMove(menu, menu->actionGeometry(a).center());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
    }

private:
    void tick()
    {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible() || popup == last_.data())
            return;
        if (steps_.isEmpty()) {
            popup->close();
            return;
        }
        last_ = popup;
        Step s = steps_.takeFirst();
        s(popup);
    }

    QList<Step> steps_;
    QPointer<QMenu> last_;
    QTimer timer_;
};
