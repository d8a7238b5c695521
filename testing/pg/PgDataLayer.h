#pragma once
// Points the data layer at a database of the throwaway test server. Header
// only: the server library stays below the data layer, and every user of this
// header links the data layer anyway.

#include "common/data/DbConnection.h"
#include "testing/pg/PgTestServer.h"

namespace quxor::testing {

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
