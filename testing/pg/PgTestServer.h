#pragma once
// A throwaway PostgreSQL 15 server for tests: the run's shared server (CTest
// starts it and writes its address to $QUXOR_PG_INFO), or, for a test binary
// run by hand, one started by this process in a temporary folder and stopped
// at exit. Each test process works in databases of its own.

#include <QtCore/QString>

namespace quxor::testing {

struct PgServerAddress
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 0;
    QString user = QStringLiteral("postgres");
};

class PgTestServer
{
public:
    static PgTestServer &instance();

    // False when no server could be reached or started; skipReason() says why.
    bool available();
    QString skipReason() const { return reason_; }
    PgServerAddress address() const { return addr_; }

    // A fresh database with a unique name; "" on failure (see skipReason()).
    QString createDatabase(const QString &prefix = QStringLiteral("qxt"));

    // Starting and stopping a server in `dir` (used by the CTest fixture).
    static bool startServer(const QString &dir, PgServerAddress *addr, QString *error);
    static bool stopServer(const QString &dir, QString *error);
    static bool writeInfo(const QString &file, const PgServerAddress &addr, const QString &dir);
    static bool readInfo(const QString &file, PgServerAddress *addr, QString *dir);
    static QString binDir();

    // Stops a server this process started.
    void shutdown();
    ~PgTestServer();

private:
    PgTestServer() = default;
    bool tried_ = false;
    bool ok_ = false;
    bool own_ = false;
    QString ownDir_;
    QString reason_;
    PgServerAddress addr_;
    int dbCounter_ = 0;
};

}  // namespace quxor::testing
