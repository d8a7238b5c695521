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
