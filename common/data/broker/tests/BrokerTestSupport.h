#pragma once

#include "common/data/DbConnection.h"
#include "common/data/broker/MasterData.h"

#include "testing/TempDirTest.h"

#include <gtest/gtest.h>

// A data root in a temp folder on one engine, with common files built from
// the project's master data plus `extraSchema` (test tables of the
// general ledger's year file and its views).
class BrokerEngineTest : public quxor::testing::TempDirTest,
                         public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool buildRoot(const QString &extraSchema, const QStringList &files = {});
    QString root() const { return path(QStringLiteral("root")) + u'/'; }
    qx::DbConnectionPtr createDb(const QString &path);
    qx::DbConnectionPtr openDb(const QString &path);
    long long count(const qx::DbConnectionPtr &cn, const QString &sql);

    MasterData data;
};

std::string engineName(const ::testing::TestParamInfo<qx::DbEngine> &info);
