#include "testing/TestEnv.h"

#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    quxor::testing::prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QUXOR"));
    QCoreApplication::setApplicationName(QStringLiteral("QUXOR-test"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
