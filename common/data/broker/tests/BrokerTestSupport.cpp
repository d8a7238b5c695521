/*
 * Prepares the databases the broker tests run on: it builds the common files under the test's
 * empty root, and creates, opens and queries databases on the engine that GetParam() names. A
 * problem is recorded as a gtest failure and also returned as false, a null connection or -1, so a
 * caller can stop with ASSERT_TRUE.
 */
#include "BrokerTestSupport.h"

#include "common/data/broker/CommonFilesBuilder.h"
#include "common/data/broker/mdlDBVersion.h"

#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QDir>
#include <QtSql/QSqlQuery>

bool BrokerEngineTest::buildRoot(const QString &extraSchema, const QStringList &files)
{
    QString error;
    if (!data.load(quxor::testing::DataRootBuilder::masterDataFolder(), &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    // The extra text is parsed into the same data.schema that load() has filled, so it has to come
    // after the load and before the build.
    if (!extraSchema.isEmpty() && !data.schema.parse(extraSchema, QStringLiteral("test.schema"), &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    if (!CommonFilesBuilder::build(data, root(), true, &error, files)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    return true;
}

qx::DbConnectionPtr BrokerEngineTest::createDb(const QString &p)
{
    QDir().mkpath(QFileInfo(p).absolutePath());
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::create(p, GetParam(), &st);
    EXPECT_TRUE(cn) << st.message.toStdString();
    if (cn)
        EXPECT_TRUE(mdlDBVersion::ensureHeader(cn));
    return cn;
}

qx::DbConnectionPtr BrokerEngineTest::openDb(const QString &p)
{
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::open(p, GetParam(), &st);
    EXPECT_TRUE(cn) << st.message.toStdString();
    return cn;
}

long long BrokerEngineTest::count(const qx::DbConnectionPtr &cn, const QString &sql)
{
    QSqlQuery q;
    qx::DbStatus st;
    // A statement that runs but yields no row counts as a failure too.
    if (!cn->execEngine(sql, {}, &st, qx::ErrorPolicy::Report, &q) || !q.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << st.message.toStdString();
        return -1;
    }
    return q.value(0).toLongLong();
}
