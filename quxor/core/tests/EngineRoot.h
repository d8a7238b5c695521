#pragma once
// A data root on one engine with the common files built from the master data
// and, when asked, a general-ledger taxpayer ABC with its 2024 year file.

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"
#include "testing/pg/PgTestServer.h"

#include <QtCore/QDir>
#include <QtSql/QSqlQuery>

#include <gtest/gtest.h>

#include "testing/PrintQt.h"

class EngineRoot : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    void SetUpRoot(const QList<quxor::testing::DataRootBuilder::Taxpayer> &taxpayers)
    {
        TempDirTest::SetUp();
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
        mdlDBVersion::setEngine(GetParam());
        root_ = path(QStringLiteral("root")) + QLatin1Char('/');
        QDir().mkpath(root_);
        qx::DbConnection::setDataRoot(root_);
        mdlQuxorDB::puDataRootSet(root_);
        mdlQuxorDB::setTempRoot(path(QStringLiteral("tmp")));
        if (GetParam() == qx::DbEngine::Postgres) {
            QUXOR_USE_PG_DATABASE(QStringLiteral("qxmain"));
        }
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root_, taxpayers, &err)) << err.toStdString();
    }
    void TearDown() override
    {
        mdlQuxorDB::shutdown();
        mdlQuxorDB::resetContext();
        mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
    }
    void run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(cn);
        qx::DbStatus st;
        ASSERT_TRUE(cn->exec(sql, params, &st)) << sql.toStdString() << ": " << st.message.toStdString();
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

inline std::string engineName(const ::testing::TestParamInfo<qx::DbEngine> &info)
{
    return info.param == qx::DbEngine::Postgres ? "Pg" : "Sqlite";
}

#define QX_ENGINES(suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres), \
                             engineName)
