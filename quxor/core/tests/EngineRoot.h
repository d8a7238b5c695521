#pragma once
// The one engine fixture with a data root of the common files built from the
// master data and, when asked, taxpayers with their year files; none chosen.

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDir>

class EngineRoot : public quxor::testing::EngineTest
{
protected:
    DataRoot dataRoot() const override { return DataRoot::Empty; }
    // The suite's SetUp: the fixture's, then the root with `taxpayers`.
    void SetUpRoot(const QList<quxor::testing::DataRootBuilder::Taxpayer> &taxpayers)
    {
        root_ = root();
        EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root_, taxpayers, &err)) << err.toStdString();
    }
    qx::DbConnectionPtr open(const QString &dbPath)
    {
        qx::DbStatus st;
        auto cn = qx::DbConnection::open(dbPath, GetParam(), &st);
        EXPECT_TRUE(cn) << st.message.toStdString();
        return cn;
    }
    QString root_;
};
