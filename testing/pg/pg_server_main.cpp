// The run's shared PostgreSQL server: "start <info file>" initialises and
// starts it in a folder of its own where the server's user can reach it,
// prepares the template database of the tests and the pool of its copies,
// and writes the address to the info file; "stop <info file>" stops it and removes its folder.
#include "common/data/PgSupport.h"
#include "testing/pg/PgTestServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cstdio>

using quxor::testing::PgServerAddress;
using quxor::testing::PgTestServer;

namespace {

// Stops the server an info file names and removes its folder.
bool stopAndRemove(const QString &info, QString *err)
{
    PgServerAddress a;
    QString dir;
    if (!PgTestServer::readInfo(info, &a, &dir))
        return true;
    bool ok = true;
    if (!dir.isEmpty()) {
        ok = PgTestServer::stopServer(dir, err);
        if (ok || !QFileInfo::exists(dir + QStringLiteral("/data/postmaster.pid")))
            QDir(dir).removeRecursively();
    }
    QFile::remove(info);
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s start|stop <info file>\n", argv[0]);
        return 2;
    }
    const QString cmd = QString::fromLocal8Bit(argv[1]);
    const QString info = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QString err;
    if (cmd == QLatin1String("start")) {
        stopAndRemove(info, &err);  // a server left by an interrupted run
        err.clear();
        const QString dir = PgTestServer::newClusterDir(QStringLiteral("pgfix"));
        if (dir.isEmpty()) {
            std::fprintf(stderr, "cannot make a folder for the test cluster\n");
            return 1;
        }
        PgServerAddress a;
        if (!PgTestServer::startServer(dir, &a, &err)) {
            std::fprintf(stderr, "%s\n", qPrintable(err));
            QDir(dir).removeRecursively();
            // No server programs: the pg tests skip themselves.
            return QFileInfo(PgTestServer::binDir() + QStringLiteral("/initdb")).isExecutable() ? 1 : 0;
        }
        // Written before the template so that "stop" finds the server even if that fails.
        if (!PgTestServer::writeInfo(info, a, dir)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(info));
            PgTestServer::stopServer(dir, &err);
            QDir(dir).removeRecursively();
            return 1;
        }
        QString fingerprint;
        if (!PgTestServer::createTemplate(a, qx::pgSupportSql(), &err, &fingerprint)) {
            std::fprintf(stderr, "cannot prepare the template database: %s\n", qPrintable(err));
            return 1;
        }
        // Without a pool the tests copy the template themselves.
        int pool = PgTestServer::poolTarget();
        if (pool > 0 && !PgTestServer::fillPool(a, PgTestServer::poolPrefix(), pool, &err)) {
            std::fprintf(stderr, "no pool of ready databases: %s\n", qPrintable(err));
            pool = 0;
        }
        PgTestServer::writeInfo(info, a, dir, PgTestServer::templateName(), pool, fingerprint);
        std::printf("PostgreSQL test server on 127.0.0.1:%d in %s, template %s, %d databases ready\n", a.port, qPrintable(dir),
                    qPrintable(PgTestServer::templateName()), pool);
        return 0;
    }
    if (cmd == QLatin1String("stop")) {
        const bool ok = stopAndRemove(info, &err);
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(err));
        return ok ? 0 : 1;
    }
    return 2;
}
