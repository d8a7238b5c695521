#pragma once

#include "common/data/DbConnection.h"
#include "common/data/broker/MasterData.h"

#include "testing/fixtures/EngineTest.h"

// The one engine fixture with an empty data root, whose common files a test
// builds from the project's master data plus `extraSchema` (test tables of
// the general ledger's year file and its views).
class BrokerEngineTest : public quxor::testing::EngineTest
{
protected:
    DataRoot dataRoot() const override { return DataRoot::Empty; }

    bool buildRoot(const QString &extraSchema, const QStringList &files = {});
    qx::DbConnectionPtr createDb(const QString &path);
    qx::DbConnectionPtr openDb(const QString &path);
    long long count(const qx::DbConnectionPtr &cn, const QString &sql);

    MasterData data;
};
