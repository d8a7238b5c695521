#include "common/helpers/MessageSeam.h"
#include "testing/TestEnv.h"
#include "testing/TestServer.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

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
    quxor::testing::addAfterEachTest([] {
        // A test that started a module bound the real message box, which waits
        // for a click; a fresh process writes messages out with their default
        // answer. The next test must not find the last one's windows either.
        qx::setMessageHandler({});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->hide();
    });
    return quxor::testing::runTests(testProcess);
}
