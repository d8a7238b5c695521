/*
 * Runs the GoogleTest suite under a plain QCoreApplication, without widgets, and returns the
 * result of runTests as the exit code.
 */
#include "testing/TestEnv.h"
#include "testing/TestServer.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Taken out before QCoreApplication and GoogleTest are given the arguments.
    const bool testProcess = quxor::testing::takeTestProcessFlag(argc, argv);
    quxor::testing::prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QUXOR"));
    QCoreApplication::setApplicationName(QStringLiteral("QUXOR-test"));
    ::testing::InitGoogleTest(&argc, argv);
    return quxor::testing::runTests(testProcess);
}
