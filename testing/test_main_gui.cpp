#include "common/helpers/MessageSeam.h"
#include "testing/TestEnv.h"
#include "testing/TestServer.h"

#include <QtCore/QEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

namespace {

// A key a test sends to a widget is a key the user types into that widget's
// window, which is then the active one. On the offscreen platform a window
// that has just shown becomes active only once its queued activation is
// delivered, and a window shortcut sent before that is dropped: under load a
// test that polls for a modal window and presses its shortcut then waits
// forever. Making the window active when its key arrives removes that race.
class ActivateOnKey final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            if (window->isVisible() && window != QApplication::activeWindow() &&
                !(window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)) {
                QT_WARNING_PUSH
                QT_WARNING_DISABLE_DEPRECATED
                QApplication::setActiveWindow(window);
                QT_WARNING_POP
            }
        }
        return false;
    }
};

}  // namespace

int main(int argc, char **argv)
{
    const bool testProcess = quxor::testing::takeTestProcessFlag(argc, argv);
    quxor::testing::prepareTestEnvironment();
    // Web pages (Qt WebEngine) share the window system's GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QUXOR"));
    QCoreApplication::setApplicationName(QStringLiteral("QUXOR-test"));
    ::testing::InitGoogleTest(&argc, argv);
    ActivateOnKey activateOnKey;
    app.installEventFilter(&activateOnKey);
    quxor::testing::addAfterEachTest([] {
        // A test that started a module bound the real message box, which waits
        // for a click; a fresh process writes messages out with their default
        // answer. The next test must not find the last one's windows either.
        qx::setMessageHandler({});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->hide();
        // After a test's Ctrl+key (QTest) the application still reports Ctrl
        // held, and the next test's item views would extend or toggle their
        // selection instead of moving it: a key event without modifiers ends it.
        if (QGuiApplication::keyboardModifiers() != Qt::NoModifier) {
            QWidget sink;
            QTest::keyRelease(&sink, Qt::Key_Control);
        }
    });
    return quxor::testing::runTests(testProcess);
}
