#pragma once
// Shared set-up of the data-layer benchmarks: a temp folder for the SQLite
// files, the throwaway PostgreSQL server chosen by the "pg" argument, fresh
// databases, and a main that closes kept connections before the server and
// the application go away.
#include "bench/support/BenchMain.h"
#include "common/data/DbConnection.h"
#include "common/data/mdlDatabaseAdo.h"
#include "testing/pg/PgDataLayer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace benchdata {

inline QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

inline QString path(const QString &name) { return QDir(dir().path()).filePath(name); }

// Engine 0 is SQLite, 1 PostgreSQL on one database of the throwaway server;
// false when that server cannot be started.
inline bool useEngine(int engine)
{
    if (engine == 0) {
        mdlDatabaseAdo::DBTurSet(0);
        return true;
    }
    static int state = -1;
    if (state < 0) {
        auto &srv = quxor::testing::PgTestServer::instance();
        const QString db = srv.available() ? srv.createDatabase(QStringLiteral("qxbench")) : QString();
        state = db.isEmpty() ? 0 : 1;
        if (state)
            quxor::testing::usePgDatabase(db);
    }
    mdlDatabaseAdo::DBTurSet(1);
    return state == 1;
}

// A new, empty database of the current engine, with one table when given.
inline qx::DbConnectionPtr fresh(const QString &name, const QString &table = QString(), const QString &fields = QString())
{
    const QString p = path(name);
    benchsupport::require(qx::DbConnection::remove(p, mdlDatabaseAdo::DBTur() == 1 ? qx::DbEngine::Postgres : qx::DbEngine::Sqlite));
    mdlDatabaseAdo::DBCreate(p);
    qx::DbConnectionPtr cn = mdlDatabaseAdo::DBCNOpen(p);
    if (cn && !table.isEmpty())
        benchsupport::require(mdlDatabaseAdo::DBCreateTable(cn, table, fields));
    return cn;
}

// Connections kept across benchmarks; closed by run() while the server and
// the application still exist.
inline std::vector<qx::DbConnectionPtr> &kept()
{
    static std::vector<qx::DbConnectionPtr> v;
    return v;
}

inline int run(int argc, char **argv)
{
    return benchsupport::runPlain<QCoreApplication>(argc, argv, [] {
        for (const qx::DbConnectionPtr &cn : kept())
            if (cn)
                cn->close();
        kept().clear();
        quxor::testing::PgTestServer::instance().shutdown();
    });
}

}  // namespace benchdata
