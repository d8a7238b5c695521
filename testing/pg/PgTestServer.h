#pragma once
// A throwaway PostgreSQL 15 server for tests: the run's shared server (CTest
// starts it and writes its address to $QUXOR_PG_INFO), or, for a test binary
// run by hand, one started by this process in a temporary folder and stopped
// at exit. Each test process works in databases of its own, copied from a
// template that already holds the data layer's support schema, and dropped
// when the process exits. The shared server keeps a pool of such copies made
// ahead: a test process claims one instead of waiting for the copy, and
// leaves a new one in its place when it exits. A test process (one test after
// another) empties its copies after each test and gives them to its next
// tests, with the sessions the data layer keeps on them.

#include <QtCore/QList>
#include <QtCore/QPair>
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

    // A database as the template is, with a name no other process uses,
    // dropped at exit; "" on failure (see skipReason()). In a test process an
    // earlier test's copy emptied, unless `fresh`; else claimed from the pool
    // when it has one ready, otherwise copied from the template.
    QString createDatabase(const QString &prefix = QStringLiteral("qxt"), bool fresh = false);
    bool dropDatabase(const QString &name);
    // Fixture templates: a database saved under a name of its own (kept for
    // the server's life) and later copies of it. saveAsTemplate fails while a
    // session uses `source` or when another process saved `templ` first;
    // replaceWithTemplate makes `name` anew from `templ` (a copy left ready by
    // an earlier process when there is one; the old database is dropped at
    // exit), and on failure leaves `name` as a fresh copy of the base template.
    bool saveAsTemplate(const QString &source, const QString &templ, QString *error);
    bool replaceWithTemplate(const QString &name, const QString &templ, QString *error);
    // A database as `templ` is, for this test: in a test process the copy an
    // earlier test used, put back as the template is (and with the data
    // layer's sessions on it still open), else a new copy. "" on failure.
    QString useTemplate(const QString &templ, QString *error);
    // The running server's identity (its cluster folder): templates saved on
    // one server are not on the next.
    QString serverId() const { return serverId_; }
    // Databases this process created and has not dropped yet.
    QStringList ownDatabases() const { return mine_; }
    // Emptied copies that the next tests of this process will get.
    QStringList keptDatabases() const { return kept_; }
    // Pool databases this process will make at exit, one for each it claimed.
    QStringList pendingRefills() const { return refillNames_; }

    // The pool: ready copies of the template under names with `prefix`. A
    // claim renames one of them to `name`; the rename succeeds for one
    // claimer only, so no two processes get the same copy. claimPooled is
    // false with an empty error when no copy is ready.
    static QString poolPrefix() { return QStringLiteral("quxor_pool_"); }
    static bool fillPool(const PgServerAddress &addr, const QString &prefix, int count, QString *error);
    static bool claimPooled(const PgServerAddress &addr, const QString &prefix, const QString &name, QString *error);
    // Size of the pool the fixture makes: $QUXOR_PG_POOL, 0 for none.
    static int poolTarget();

    // The SQL that every test database starts with. The data layer registers
    // its support schema here (see PgDataLayer.h); without it databases are
    // copied from template0 and the layer installs its schema on first use.
    using TemplateSql = QString (*)();
    static void setTemplateSql(TemplateSql sql);
    static QString templateName() { return QStringLiteral("quxor_template"); }
    // (Re)creates the template database on a running server; `fingerprint`
    // gets what an emptied copy must show to be given to another test.
    static bool createTemplate(const PgServerAddress &addr, const QString &sql, QString *error,
                               QString *fingerprint = nullptr);
    // False when $QUXOR_PG_KEEP_DATABASES is 0: each test gets a new copy.
    static bool keepDatabases();

    // Starting and stopping a server in `dir` (used by the CTest fixture).
    static bool startServer(const QString &dir, PgServerAddress *addr, QString *error);
    static bool stopServer(const QString &dir, QString *error);
    // A new empty folder for a cluster where the server's user can reach it,
    // whatever folder the build is in (root's home and mktemp -d folders are
    // closed to the postgres user).
    static QString newClusterDir(const QString &tag);
    // Started by CTest, directly or through a test process.
    static bool startedByCTest();
    static bool writeInfo(const QString &file, const PgServerAddress &addr, const QString &dir,
                          const QString &templ = QString(), int pool = 0, const QString &fingerprint = QString());
    static bool readInfo(const QString &file, PgServerAddress *addr, QString *dir, QString *templ = nullptr,
                         int *pool = nullptr, QString *fingerprint = nullptr);
    static QString binDir();

    // Drops this process's databases and stops a server it started.
    void shutdown();
    // After each test of a test process: empties the test's copies of the
    // template for the next test, drops its other databases and refills the
    // pools it took from.
    void endTest();
    ~PgTestServer();

private:
    PgTestServer() = default;
    bool ensureTemplate();
    // Copies are emptied for the next test: on the shared server, unless turned off.
    bool keeping() const;
    void shutdownAtExit();
    // `name` as a copy of fixture template `templ`, one of the process's databases.
    bool copyOfTemplate(const QString &name, const QString &templ, QString *error);
    void startRefill(const QString &prefix, const QString &templ);
    void sendLater(bool all);
    int refillCounter_ = 0;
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
    int pool_ = 0;  // the shared server's pool size, 0 when it has none
    QStringList refillNames_;
    QStringList baseCopies_;  // of mine_, those that are copies of templateName()
    QStringList kept_;        // emptied copies for the next tests
    QStringList clean_;       // of baseCopies_, those known to be as the template is
    QString fingerprint_;     // of a fresh copy; "" when copies are not kept
    // Copies of fixture templates as template, name: of mine_ in the order
    // this test took them, and those put back for the next tests (last used last).
    QList<QPair<QString, QString>> fixtureCopies_;
    QList<QPair<QString, QString>> fixtureKept_;
};

}  // namespace quxor::testing
