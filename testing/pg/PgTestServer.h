#pragma once
// A throwaway PostgreSQL 15 server for tests: the run's shared server (CTest
// starts it and writes its address to $QUXOR_PG_INFO), or, for a test binary
// run by hand, one started by this process in a temporary folder and stopped
// at exit. Each test process works in databases of its own, copied from a
// template that already holds the data layer's support schema, and dropped
// when the process exits.

#include <QtCore/QString>
#include <QtCore/QStringList>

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
    // True when this process had to start a cluster of its own (no shared server).
    bool ownsServer() const { return own_; }

    // A fresh database with a unique name, dropped at exit; "" on failure
    // (see skipReason()). Copied from the template when there is one.
    QString createDatabase(const QString &prefix = QStringLiteral("qxt"));
    bool dropDatabase(const QString &name);
    // Fixture templates: a database saved under a name of its own (kept for
    // the server's life) and later copies of it. saveAsTemplate fails while a
    // session uses `source` or when another process saved `templ` first;
    // replaceWithTemplate drops `name` and makes it anew from `templ`, and on
    // failure leaves `name` as a fresh copy of the base template.
    bool saveAsTemplate(const QString &source, const QString &templ, QString *error);
    bool replaceWithTemplate(const QString &name, const QString &templ, QString *error);
    // The running server's identity (its cluster folder): templates saved on
    // one server are not on the next.
    QString serverId() const { return serverId_; }
    // Databases this process created and has not dropped yet.
    QStringList ownDatabases() const { return mine_; }

    // The SQL that every test database starts with. The data layer registers
    // its support schema here (see PgDataLayer.h); without it databases are
    // copied from template0 and the layer installs its schema on first use.
    using TemplateSql = QString (*)();
    static void setTemplateSql(TemplateSql sql);
    static QString templateName() { return QStringLiteral("quxor_template"); }
    // (Re)creates the template database on a running server.
    static bool createTemplate(const PgServerAddress &addr, const QString &sql, QString *error);

    // Starting and stopping a server in `dir` (used by the CTest fixture).
    static bool startServer(const QString &dir, PgServerAddress *addr, QString *error);
    static bool stopServer(const QString &dir, QString *error);
    // A new empty folder for a cluster where the server's user can reach it,
    // whatever folder the build is in (root's home and mktemp -d folders are
    // closed to the postgres user).
    static QString newClusterDir(const QString &tag);
    static bool writeInfo(const QString &file, const PgServerAddress &addr, const QString &dir,
                          const QString &templ = QString());
    static bool readInfo(const QString &file, PgServerAddress *addr, QString *dir, QString *templ = nullptr);
    static QString binDir();

    // Drops this process's databases and stops a server it started.
    void shutdown();
    ~PgTestServer();

private:
    PgTestServer() = default;
    bool ensureTemplate();
    bool tried_ = false;
    bool ok_ = false;
    bool own_ = false;
    bool atExit_ = false;
    QString ownDir_;
    QString reason_;
    QString template_;  // "" until known; "template0" when there is none
    QString serverId_;
    PgServerAddress addr_;
    QStringList mine_;
    int dbCounter_ = 0;
};

}  // namespace quxor::testing
