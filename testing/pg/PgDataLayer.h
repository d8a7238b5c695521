#pragma once
// Points the data layer at a database of the throwaway test server, and gives
// the server the layer's support schema for its template database. Header
// only: the server library stays below the data layer, and every user of this
// header links the data layer anyway.

#include "common/data/DbConnection.h"
#include "common/data/PgSupport.h"
#include "testing/pg/PgTestServer.h"

namespace quxor::testing {

// Databases of a server this process starts itself get the schema too.
inline const bool pgTemplateSqlRegistered = (PgTestServer::setTemplateSql(&qx::pgSupportSql), true);

inline void usePgDatabase(const QString &database)
{
    const auto &addr = PgTestServer::instance().address();
    qx::PgServerInfo info;
    info.host = addr.host;
    info.port = addr.port;
    info.user = addr.user;
    info.database = database;
    qx::DbConnection::setPgServer(info);
}

}  // namespace quxor::testing

// In a test body or SetUp: the data layer on a new database of the test server.
// Only a missing server skips the test; a server that is there but gives no
// database (full, or the template broken) fails it, so that a run can never
// pass on tests it did not run.
#define QUXOR_USE_PG_DATABASE(prefix)                                                                              \
    do {                                                                                                           \
        auto &quxorPgServer_ = ::quxor::testing::PgTestServer::instance();                                        \
        if (!quxorPgServer_.available())                                                                           \
            GTEST_SKIP() << "PostgreSQL server not available: " << quxorPgServer_.skipReason().toStdString();     \
        const QString quxorPgDatabase_ = quxorPgServer_.createDatabase(prefix);                                   \
        ASSERT_FALSE(quxorPgDatabase_.isEmpty())                                                                   \
            << "no database on the PostgreSQL test server: " << quxorPgServer_.skipReason().toStdString();        \
        ::quxor::testing::usePgDatabase(quxorPgDatabase_);                                                         \
    } while (false)
