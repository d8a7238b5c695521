/*
 * Gives each test a fresh 2024 data root with the taxpayer ABC, and two helpers that run SQL and
 * report a failure with its text. SetUp clears the broker's global state, sets module, year,
 * engine and roots, builds the files, and only then selects the taxpayer's folder and year file,
 * which handle 1 opens into year_. TearDown undoes this in reverse, ending with the engine set to
 * Sqlite.
 */
#include "ReportDataSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QDir>
#include <QtSql/QSqlQuery>

// GoogleTest needs suffixes that are distinct and made of letters, digits or underscores.
std::string reportDataEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info)
{
    return info.param == qx::DbEngine::Postgres ? "Pg" : "Sqlite";
}

void ReportDataTest::SetUp()
{
    TempDirTest::SetUp();
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdldftrbynconst::setModuleKind(moduleKind_);
    mdlQuxorDB::setModuleKind(moduleKind_);
    mdlQuxorDB::puYilSet(2024);
    mdlOlmazsaOlmaz::gTrhOnarYil_Set(2024);
    mdlDBVersion::setEngine(GetParam());
    QDir().mkpath(root());
    qx::DbConnection::setDataRoot(root());
    mdlQuxorDB::puDataRootSet(root());
    mdlQuxorDB::setTempRoot(path(QStringLiteral("tmp")));
    if (pg()) {
        QUXOR_USE_PG_DATABASE(QStringLiteral("qxrdata"));
    }
    QString err;
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{moduleKind_, "ABC", 2024}}, &err))
        << err.toStdString();
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(mdlQuxorDB::puMukDirOf_str(moduleKind_, QStringLiteral("ABC"))));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2024") + mdlQuxorDB::puModulDbFile_str(moduleKind_)));
    year_ = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(year_);
}

void ReportDataTest::TearDown()
{
    // Released before the shutdown, so the fixture holds no connection to the year file while the
    // broker closes.
    year_.reset();
    mdlQuxorDB::shutdown();
    mdlQuxorDB::resetContext();
    mdlDBVersion::setEngine(qx::DbEngine::Sqlite);
}

void ReportDataTest::run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params)
{
    ASSERT_TRUE(cn);
    qx::DbStatus st;
    ASSERT_TRUE(cn->exec(sql, params, &st)) << sql.toStdString() << ": " << st.message.toStdString();
}

QVariant ReportDataTest::value(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params)
{
    QSqlQuery q;
    qx::DbStatus st;
    EXPECT_TRUE(cn && cn->exec(sql, params, &st, qx::ErrorPolicy::Report, &q)) << sql.toStdString() << ": "
                                                                                 << st.message.toStdString();
    return q.next() ? q.value(0) : QVariant();
}
