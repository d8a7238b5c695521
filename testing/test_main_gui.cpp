#include "testing/TestEnv.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    quxor::testing::prepareTestEnvironment();
    // Web pages (Qt WebEngine) share the window system's GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QUXOR"));
    QCoreApplication::setApplicationName(QStringLiteral("QUXOR-test"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
