#include "testing/pg/PgTestServer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <netinet/in.h>
#include <cstdlib>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quxor::testing {

namespace {

bool ptsIsRoot() { return ::geteuid() == 0; }

bool ptsStartedByCTest()
{
    QFile f(QStringLiteral("/proc/%1/comm").arg(::getppid()));
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "ctest";
}

int ptsFreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    int port = 0;
    socklen_t len = sizeof(a);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Runs a server program, as the postgres user when we are root (the server refuses root).
bool ptsRun(const QString &program, const QStringList &args, QString *output, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The postgres user may not enter the caller's folder (initdb changes back to it).
    p.setWorkingDirectory(QDir::rootPath());
    if (ptsIsRoot()) {
        QStringList a{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program};
        a << args;
        p.start(QStringLiteral("runuser"), a);
    } else {
        p.start(program, args);
    }
    if (!p.waitForStarted(10000)) {
        if (output)
            *output = QStringLiteral("cannot start %1").arg(program);
        return false;
    }
    p.closeWriteChannel();
    p.waitForFinished(timeoutMs);
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ptsChownPostgres(const QString &dir)
{
    if (!ptsIsRoot())
        return true;
    const passwd *pw = ::getpwnam("postgres");
    if (!pw)
        return false;
    return ::chown(dir.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) == 0;
}

void ptsStopAtExit()
{
    PgTestServer::instance().shutdown();
}

PgTestServer::TemplateSql &ptsTemplateSql()
{
    static PgTestServer::TemplateSql f = nullptr;
    return f;
}

QString ptsIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

PGconn *ptsConnect(const PgServerAddress &addr, const QString &database, QString *error)
{
    const QByteArray host = addr.host.toUtf8(), port = QByteArray::number(addr.port), user = addr.user.toUtf8(),
                     db = database.toUtf8();
    const char *keys[] = {"host", "port", "user", "dbname", "connect_timeout", nullptr};
    const char *vals[] = {host.constData(), port.constData(), user.constData(), db.constData(), "10", nullptr};
    PGconn *cn = PQconnectdbParams(keys, vals, 0);
    if (PQstatus(cn) != CONNECTION_OK) {
        if (error)
            *error = QStringLiteral("cannot connect to the test server: ") + QString::fromUtf8(PQerrorMessage(cn)).trimmed();
        PQfinish(cn);
        return nullptr;
    }
    PQclear(PQexec(cn, "SET client_min_messages = warning"));
    return cn;
}

bool ptsExecOn(PGconn *cn, const QString &sql, QString *error)
{
    PGresult *r = PQexec(cn, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(r);
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok && error)
        *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    return ok;
}

// One statement (or a script of several) on a short connection of its own.
bool ptsExec(const PgServerAddress &addr, const QString &database, const QString &sql, QString *error)
{
    PGconn *cn = ptsConnect(addr, database, error);
    if (!cn)
        return false;
    const bool ok = ptsExecOn(cn, sql, error);
    PQfinish(cn);
    return ok;
}

// The process's session on database "postgres" for creating and dropping its databases.
PGconn *&ptsAdminConn()
{
    static PGconn *cn = nullptr;
    return cn;
}

bool ptsAdminExec(const PgServerAddress &addr, const QString &sql, QString *error)
{
    PGconn *&cn = ptsAdminConn();
    if (cn && PQstatus(cn) != CONNECTION_OK) {
        PQfinish(cn);
        cn = nullptr;
    }
    if (!cn)
        cn = ptsConnect(addr, QStringLiteral("postgres"), error);
    return cn && ptsExecOn(cn, sql, error);
}

// Sessions on `database` other than none: the server waits five seconds for
// them before it refuses to copy or drop, so ask first.
int ptsSessionsOn(const PgServerAddress &addr, const QString &database)
{
    QString err;
    if (!ptsAdminExec(addr, QStringLiteral("SELECT 1"), &err))
        return -1;
    const QByteArray db = database.toUtf8();
    const char *params[] = {db.constData()};
    PGresult *r = PQexecParams(ptsAdminConn(), "SELECT count(*) FROM pg_stat_activity WHERE datname = $1", 1, nullptr,
                               params, nullptr, nullptr, 0);
    const int n = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? atoi(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    return n;
}

void ptsAdminClose()
{
    if (ptsAdminConn())
        PQfinish(ptsAdminConn());
    ptsAdminConn() = nullptr;
}

}  // namespace

QString PgTestServer::binDir()
{
    const QByteArray env = qgetenv("QUXOR_PG_BIN");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/usr/lib/postgresql/15/bin");
}

PgTestServer &PgTestServer::instance()
{
    static PgTestServer *s = new PgTestServer();  // stopped explicitly at exit
    return *s;
}

PgTestServer::~PgTestServer() { shutdown(); }

void PgTestServer::shutdown()
{
    if (own_) {
        mine_.clear();  // they go with the cluster
    } else if (ok_ && !mine_.isEmpty()) {
        // The last drop is sent and not waited for: the server finishes it
        // after the process is gone, which spares every test process its wait.
        const QString last = mine_.takeLast();
        for (const QString &db : QStringList(mine_))
            dropDatabase(db);
        QString err;
        if (ptsAdminExec(addr_, QStringLiteral("SELECT 1"), &err)) {
            PGconn *cn = ptsAdminConn();
            if (PQsendQuery(cn, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(ptsIdent(last)).toUtf8().constData()) == 1)
                PQflush(cn);
        }
    }
    ptsAdminClose();
    if (own_ && !ownDir_.isEmpty()) {
        QString err;
        stopServer(ownDir_, &err);
        QDir(ownDir_).removeRecursively();
        own_ = false;
    }
}

bool PgTestServer::startServer(const QString &dir, PgServerAddress *addr, QString *error)
{
    const QString bin = binDir();
    if (!QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()) {
        *error = QStringLiteral("PostgreSQL server programs not found in %1 (install postgresql-15)").arg(bin);
        return false;
    }
    QDir().mkpath(dir);
    if (!ptsChownPostgres(dir)) {
        *error = QStringLiteral("cannot give %1 to the postgres user").arg(dir);
        return false;
    }
    const QString data = dir + QStringLiteral("/data");
    QString out;
    if (!QFileInfo::exists(data + QStringLiteral("/PG_VERSION"))) {
        if (!ptsRun(bin + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
                     QStringLiteral("postgres"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                    &out)) {
            *error = QStringLiteral("initdb failed: ") + out;
            return false;
        }
    }
    const int port = ptsFreePort();
    const QString opts = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c max_connections=300 -c fsync=off "
                                        "-c synchronous_commit=off -c full_page_writes=off "
                                        // minimal WAL: copying the template by file is cheaper than logging it
                                        "-c wal_level=minimal -c max_wal_senders=0 -c checkpoint_timeout=1h -c max_wal_size=4GB "
                                        // short-lived databases: no vacuum workers competing for the cores
                                        "-c autovacuum=off -c jit=off")
                             .arg(port)
                             .arg(dir);
    if (!ptsRun(bin + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), data, QStringLiteral("-o"), opts, QStringLiteral("-l"), dir + QStringLiteral("/server.log"),
                 QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")},
                &out)) {
        QFile log(dir + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("pg_ctl start failed: ") + out + QString::fromLocal8Bit(log.readAll().right(2000));
        return false;
    }
    addr->host = QStringLiteral("127.0.0.1");
    addr->port = port;
    addr->user = QStringLiteral("postgres");
    return true;
}

bool PgTestServer::stopServer(const QString &dir, QString *error)
{
    QString out;
    const bool ok = ptsRun(binDir() + QStringLiteral("/pg_ctl"),
                           {QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
                            QStringLiteral("-w"), QStringLiteral("stop")},
                           &out, 60000);
    if (!ok && error)
        *error = out;
    return ok;
}

bool PgTestServer::writeInfo(const QString &file, const PgServerAddress &addr, const QString &dir, const QString &templ)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file + QStringLiteral(".tmp"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream ts(&f);
    ts << "host=" << addr.host << "\nport=" << addr.port << "\nuser=" << addr.user << "\ndir=" << dir << "\n";
    if (!templ.isEmpty())
        ts << "template=" << templ << "\n";
    ts.flush();
    f.close();
    QFile::remove(file);
    return QFile::rename(file + QStringLiteral(".tmp"), file);
}

bool PgTestServer::readInfo(const QString &file, PgServerAddress *addr, QString *dir, QString *templ)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &l : lines) {
        const QString k = l.section(QLatin1Char('='), 0, 0), v = l.section(QLatin1Char('='), 1);
        if (k == QLatin1String("host"))
            addr->host = v;
        else if (k == QLatin1String("port"))
            addr->port = v.toInt();
        else if (k == QLatin1String("user"))
            addr->user = v;
        else if (k == QLatin1String("dir") && dir)
            *dir = v;
        else if (k == QLatin1String("template") && templ)
            *templ = v;
    }
    return addr->port > 0;
}

QString PgTestServer::newClusterDir(const QString &tag)
{
    // /tmp is open to every user; $TMPDIR may point into a private folder.
    const QString base = ptsIsRoot() ? QStringLiteral("/tmp") : QDir::tempPath();
    QByteArray tmpl = (base + QStringLiteral("/quxor-%1-XXXXXX").arg(tag)).toLocal8Bit();
    if (!::mkdtemp(tmpl.data()))
        return QString();
    return QString::fromLocal8Bit(tmpl);
}

void PgTestServer::setTemplateSql(TemplateSql sql) { ptsTemplateSql() = sql; }

bool PgTestServer::createTemplate(const PgServerAddress &addr, const QString &sql, QString *error)
{
    const QString t = ptsIdent(templateName());
    const QString pg = QStringLiteral("postgres");
    // A template cannot be dropped, nor copied while a session is connected to it.
    if (!ptsExec(addr, pg,
                 QStringLiteral("UPDATE pg_database SET datistemplate = false, datallowconn = true WHERE datname = '%1'")
                     .arg(templateName()),
                 error) ||
        !ptsExec(addr, pg, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(t), error) ||
        !ptsExec(addr, pg,
                 QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'").arg(t),
                 error))
        return false;
    if (!sql.isEmpty() && !ptsExec(addr, templateName(), sql, error)) {
        if (error)
            *error = QStringLiteral("template schema failed: ") + *error;
        return false;
    }
    return ptsExec(addr, pg, QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE true ALLOW_CONNECTIONS false").arg(t), error);
}

bool PgTestServer::available()
{
    if (tried_)
        return ok_;
    tried_ = true;
    const QString info = QString::fromLocal8Bit(qgetenv("QUXOR_PG_INFO"));
    if (!info.isEmpty() && QFileInfo::exists(info)) {
        QString templ;
        ok_ = readInfo(info, &addr_, &serverId_, &templ);
        template_ = templ.isEmpty() ? QStringLiteral("template0") : templ;
        if (!ok_)
            reason_ = QStringLiteral("unreadable PostgreSQL info file %1").arg(info);
        return ok_;
    }
    // Under CTest only tests of the label pg get the shared server; a cluster of
    // a test's own would cost seconds of initdb for every test process.
    if (ptsStartedByCTest()) {
        reason_ = QStringLiteral("started by CTest without the shared PostgreSQL server ($QUXOR_PG_INFO): "
                                 "a test that uses PostgreSQL needs \"Pg\" in its name, which gives it the label pg");
        return false;
    }
    if (!QFileInfo(binDir() + QStringLiteral("/initdb")).isExecutable()) {
        reason_ = QStringLiteral("PostgreSQL server programs not found in %1 (install postgresql-15)").arg(binDir());
        return false;
    }
    // Servers of test processes that died without stopping them.
    const QString base = ptsIsRoot() ? QStringLiteral("/tmp") : QDir::tempPath();
    const QFileInfoList stale = QDir(base).entryInfoList({QStringLiteral("quxor-pg-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : stale) {
        bool ok = false;
        const qint64 pid = fi.fileName().mid(9).toLongLong(&ok);
        if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) {
            QString e;
            stopServer(fi.absoluteFilePath(), &e);
            QDir(fi.absoluteFilePath()).removeRecursively();
        }
    }
    ownDir_ = base + QStringLiteral("/quxor-pg-%1").arg(QCoreApplication::applicationPid());
    QDir(ownDir_).removeRecursively();
    QString err;
    ok_ = startServer(ownDir_, &addr_, &err);
    own_ = ok_;
    serverId_ = ownDir_ + QLatin1Char(':') + QString::number(addr_.port);
    if (!ok_) {
        reason_ = err;
    } else if (!atExit_) {
        atExit_ = true;
        std::atexit(ptsStopAtExit);
    }
    return ok_;
}

bool PgTestServer::ensureTemplate()
{
    if (!template_.isEmpty())
        return true;
    const TemplateSql sql = ptsTemplateSql();
    if (!sql) {
        template_ = QStringLiteral("template0");
        return true;
    }
    QString err;
    if (!createTemplate(addr_, sql(), &err)) {
        reason_ = QStringLiteral("cannot prepare the template database: ") + err;
        return false;
    }
    template_ = templateName();
    return true;
}

QString PgTestServer::createDatabase(const QString &prefix)
{
    if (!available() || !ensureTemplate())
        return QString();
    const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(++dbCounter_);
    QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(ptsIdent(name), ptsIdent(template_));
    if (template_ == QLatin1String("template0"))
        sql += QStringLiteral(" ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'");
    else
        sql += QStringLiteral(" STRATEGY FILE_COPY");  // with minimal WAL about half the time of WAL_LOG
    QString err;
    bool ok = ptsAdminExec(addr_, sql, &err);
    if (!ok && err.contains(QLatin1String("already exists"))) {
        // Left by an earlier process of the same id that did not get to drop it.
        ok = ptsAdminExec(addr_, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(ptsIdent(name)), &err) &&
             ptsAdminExec(addr_, sql, &err);
    }
    if (!ok) {
        reason_ = QStringLiteral("CREATE DATABASE failed: ") + err;
        return QString();
    }
    if (!atExit_) {
        atExit_ = true;
        std::atexit(ptsStopAtExit);
    }
    mine_ << name;
    return name;
}

bool PgTestServer::saveAsTemplate(const QString &source, const QString &templ, QString *error)
{
    if (!available())
        return false;
    // A session of the test itself on `source` means the copy is not safe to
    // take, and the caller goes on without it.
    if (const int n = ptsSessionsOn(addr_, source); n != 0) {
        if (error)
            *error = QStringLiteral("%1 session(s) on %2").arg(n).arg(source);
        return false;
    }
    return ptsAdminExec(addr_, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(ptsIdent(templ), ptsIdent(source)),
                        error);
}

bool PgTestServer::replaceWithTemplate(const QString &name, const QString &templ, QString *error)
{
    if (!available() || !mine_.contains(name)) {
        if (error)
            *error = QStringLiteral("not a database of this process: ") + name;
        return false;
    }
    if (const int n = ptsSessionsOn(addr_, name); n != 0) {
        if (error)
            *error = QStringLiteral("%1 session(s) on %2").arg(n).arg(name);
        return false;
    }
    if (!ptsAdminExec(addr_, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(ptsIdent(name)), error))
        return false;
    if (ptsAdminExec(addr_, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(ptsIdent(name), ptsIdent(templ)),
                     error))
        return true;
    QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(ptsIdent(name), ptsIdent(template_));
    if (template_ == QLatin1String("template0"))
        sql += QStringLiteral(" ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'");
    QString again;
    if (!ptsAdminExec(addr_, sql, &again))
        mine_.removeAll(name);
    return false;
}

bool PgTestServer::dropDatabase(const QString &name)
{
    QString err;
    const bool ok = ptsAdminExec(addr_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(ptsIdent(name)), &err);
    if (ok)
        mine_.removeAll(name);
    else
        reason_ = QStringLiteral("DROP DATABASE failed: ") + err;
    return ok;
}

}  // namespace quxor::testing
