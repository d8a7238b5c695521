/*
 * Prepares the data for database tests of the services: a data root in the test's temp directory
 * with three taxpayer years, of which ABC 2024 is chosen. The broker holds engine, root and chosen
 * file as global state, so SetUp sets them in order before building and TearDown puts them back.
 * The remaining helpers report a failed statement through the test framework together with its
 * message.
 */
#include "ServicesDbSupport.h"

#include "testing/fixtures/TestTables.h"

#include "common/data/DbSchema.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QDir>

std::string servicesEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info)
{
    return info.param == qx::DbEngine::Postgres ? "Pg" : "Sqlite";
}

void ServicesDbTest::SetUp()
{
    TempDirTest::SetUp();
    // Drops what an earlier test may have left open before engine and root change.
    mdlQuxorDB::shutdown();
    svctest::resetModule(3, 2024);
    mdlDBVersion::setEngine(GetParam());
    QDir().mkpath(root());
    qx::DbConnection::setDataRoot(root());
    mdlQuxorDB::puDataRootSet(root());
    mdlQuxorDB::setTempRoot(path(QStringLiteral("tmp")));
    if (GetParam() == qx::DbEngine::Postgres) {
        QUXOR_USE_PG_DATABASE(QStringLiteral("qxsvc"));
    }
    QString err;
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{3, "ABC", 2024}, {3, "ABC", 2025}, {4, "PRS", 2024}},
                                                       &err))
        << err.toStdString();
    // Comes last, because the folder and year file it selects are made by the build above.
    choose(3, QStringLiteral("ABC"), 2024);
}

void ServicesDbTest::TearDown()
{
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdlQuxorDB::setYearOpenedHandler({});
    // Later tests outside this fixture must not inherit the Postgres setting.
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
}

// Sets the kind first, then the folder, then the file, whose name is the year followed by the
// module's file name.
void ServicesDbTest::choose(int moduleKind, const QString &folder, int year)
{
    svctest::setKind(moduleKind);
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(moduleKind, folder)));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QString::number(year) + mdlQuxorDB::puModulDbFile_str(moduleKind)));
}

// Composes the same path as choose() without changing the selection.
QString ServicesDbTest::yearFile(int moduleKind, const QString &folder, int year) const
{
    return mdlQuxorDB::puMukDirOf_str(moduleKind, folder) + QString::number(year) +
           mdlQuxorDB::puModulDbFile_str(moduleKind);
}

void ServicesDbTest::table(const ServiceDb::Connection &cn, const QString &name, const QString &columns)
{
    QString error;
    ASSERT_TRUE(quxor::testing::createTestTable(cn, name, columns, &error)) << error.toStdString();
}

void ServicesDbTest::run(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params)
{
    QString err;
    ASSERT_TRUE(ServiceDb::exec(cn, sql, params, &err)) << sql.toStdString() << ": " << err.toStdString();
}

qint64 ServicesDbTest::count(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params)
{
    bool ok = false;
    const QVariant v = ServiceDb::value(cn, sql, params, 1, 0, &ok);
    EXPECT_TRUE(ok) << sql.toStdString();
    return v.toLongLong();
}

ServiceDb::Connection ServicesDbTest::scratchDb(const QString &name)
{
    const QString p = root() + name;
    qx::DbStatus st;
    ServiceDb::Connection cn = qx::DbConnection::create(p, GetParam(), &st);
    EXPECT_TRUE(cn) << st.message.toStdString();
    return cn;
}
