// The run's shared PostgreSQL server: "start <info file>" initialises and
// starts it beside the info file, "stop <info file>" stops it.
#include "testing/pg/PgTestServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <cstdio>

using quxor::testing::PgServerAddress;
using quxor::testing::PgTestServer;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s start|stop <info file>\n", argv[0]);
        return 2;
    }
    const QString cmd = QString::fromLocal8Bit(argv[1]);
    const QString info = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString dir = QFileInfo(info).absolutePath() + QStringLiteral("/cluster");
    QString err;
    if (cmd == QLatin1String("start")) {
        PgServerAddress a;
        QString oldDir;
        if (PgTestServer::readInfo(info, &a, &oldDir))
            PgTestServer::stopServer(oldDir, &err);  // a server left by an interrupted run
        QFile::remove(info);
        if (!PgTestServer::startServer(dir, &a, &err)) {
            std::fprintf(stderr, "%s\n", qPrintable(err));
            // No server programs: the pg tests skip themselves.
            return QFileInfo(PgTestServer::binDir() + QStringLiteral("/initdb")).isExecutable() ? 1 : 0;
        }
        if (!PgTestServer::writeInfo(info, a, dir)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(info));
            return 1;
        }
        std::printf("PostgreSQL test server on 127.0.0.1:%d\n", a.port);
        return 0;
    }
    if (cmd == QLatin1String("stop")) {
        PgServerAddress a;
        QString d;
        if (!PgTestServer::readInfo(info, &a, &d))
            return 0;
        const bool ok = PgTestServer::stopServer(d, &err);
        QFile::remove(info);
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(err));
        return ok ? 0 : 1;
    }
    return 2;
}
