#include "common/services/MdlQuxorGenel_Locks.h"

#include "common/helpers/mdlTracing.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"

#include "common/helpers/HostSystem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>

#include <limits>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace MdlQuxorGenel {

namespace {

const QString &lckTable()
{
    static const QString t = QStringLiteral("MUH_YevmiyeAna");
    return t;
}

// The lock database; the broker makes it ready (table, unique key on the
// lock identity) once per run.
ServiceDb::Connection lckOpen(QString *error)
{
    return ServiceDb::resolve(ServiceDb::DbRef::broker(5), nullptr, error);
}

LockAnswer lckFailed(const QString &why)
{
    LockAnswer a;
    a.state = LockAnswer::Failed;
    a.error = why.isEmpty() ? lockFailureText() : why;
    return a;
}

struct LockRow {
    LockAnswer answer;
    QString program;
};

// Held or Free by the row of the lock identity; Failed when it cannot be read.
LockRow lckLookup(const ServiceDb::Connection &cn, qint32 ref)
{
    const ServiceDb::Rows rs = ServiceDb::query(
        cn,
        QStringLiteral("SELECT [User], [Workstation], [Program] FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) "
                       "AND ( [Table] = ? ) AND ( [Ref] = ? )"),
        {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), ref});
    LockRow r;
    if (!rs.ok) {
        r.answer = lckFailed(rs.error);
        return r;
    }
    if (rs.rows.isEmpty()) {
        r.answer.state = LockAnswer::Free;
        return r;
    }
    r.answer.state = LockAnswer::Held;
    r.answer.holder = rs.rows.first().value(0).toString();
    r.answer.workstation = rs.rows.first().value(1).toString();
    r.program = rs.rows.first().value(2).toString();
    return r;
}

struct LockPlace {
    QMutex lock;
    QString workstation;
};

LockPlace &lckPlace()
{
    static LockPlace p;
    return p;
}

// The start of a process in clock ticks after boot ("" when it does not run).
QString lckProcessStart(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray stat = f.readAll();
    // The name in parentheses may hold blanks; the fields count after it.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return QString();
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

}  // namespace

QString lockWorkstation()
{
    {
        QMutexLocker l(&lckPlace().lock);
        if (!lckPlace().workstation.isEmpty())
            return lckPlace().workstation;
    }
    return qx::computerName();
}

void setLockWorkstation(const QString &name)
{
    QMutexLocker l(&lckPlace().lock);
    lckPlace().workstation = name.trimmed().left(255);
}

QString lockProgram()
{
    static const QString mark = [] {
        const qint64 pid = QCoreApplication::applicationPid();
        return QStringLiteral("%1.%2").arg(pid).arg(lckProcessStart(pid));
    }();
    return mark;
}

bool lockProgramAlive(const QString &program)
{
    const qsizetype dot = program.indexOf(QLatin1Char('.'));
    bool ok = false;
    const qint64 pid = program.left(dot).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // The same id given to a later process is not the holder.
    const QString start = dot < 0 ? QString() : program.mid(dot + 1);
    return start.isEmpty() || lckProcessStart(pid) == start;
}

QString lockHolderText(const LockAnswer &a)
{
    const QString who = a.holder.isEmpty() ? QStringLiteral("?") : a.holder;
    if (a.workstation.isEmpty() || a.workstation == lockWorkstation())
        return who;
    return who + QStringLiteral(" (") + a.workstation + u')';
}

QString lockFailureText() { return QStringLiteral("kilit veritabanı okunamadı"); }

LockAnswer LockLookup(qint32 ref)
{
    QX_TRACE("MdlQuxorGenel", "LockLookup");
    if (puCalismaModu_lng() != 0) {
        LockAnswer a;
        a.state = LockAnswer::Free;
        return a;
    }
    QString error;
    const ServiceDb::Connection cn = lckOpen(&error);
    if (!cn)
        return lckFailed(error);
    return lckLookup(cn, ref).answer;
}

LockAnswer LockTake(qint32 ref)
{
    QX_TRACE("MdlQuxorGenel", "LockTake");
    if (ref == 0 || puCalismaModu_lng() != 0) {
        LockAnswer a;
        a.state = LockAnswer::Taken;
        return a;
    }
    QString error;
    const ServiceDb::Connection cn = lckOpen(&error);
    if (!cn)
        return lckFailed(error);
    // The insert and the holder lookup are two statements: a holder that
    // lets go between them leaves the voucher free, and two programs that
    // insert at once meet the unique key (on PostgreSQL an error), so the
    // insert is tried again rather than the answer guessed, after a short
    // random pause once the two have met twice (a holder taking and letting
    // go in a loop would otherwise win every time). Any other failure of the
    // insert is the answer, and so is a lock that stays contended.
    const QString me = APP_UserName(), here = lockWorkstation(), program = lockProgram();
    qx::DbStatus st;
    QElapsedTimer contended;
    contended.start();
    for (int attempt = 0;; ++attempt) {
        if (attempt >= 2) {
            if (contended.elapsed() > 3000)
                return lckFailed(QStringLiteral("kilit alınamadı: kayıt o sırada başka bir programca art arda alınıp bırakılıyor"));
            QThread::usleep(200 + QRandomGenerator::global()->bounded(200 * qMin(attempt, 20)));
        }
        int affected = 0;
        error.clear();
        const bool inserted = ServiceDb::exec(
            cn,
            QStringLiteral("INSERT INTO PRM_Lock ( [MukDir], [MukDos], [Table], [User], [Ref], [Workstation], [Program] ) "
                           "SELECT ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS ( SELECT 1 FROM PRM_Lock WHERE ( [MukDir] = ? ) "
                           "AND ( [MukDos] = ? ) AND ( [Table] = ? ) AND ( [Ref] = ? ) )"),
            {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), me, ref, here, program,
             mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), ref},
            &error, &affected);
        if (inserted && affected > 0) {
            LockAnswer a;
            a.state = LockAnswer::Taken;
            return a;
        }
        LockRow seen = lckLookup(cn, ref);
        if (seen.answer.state == LockAnswer::Failed)
            return lckFailed(error.isEmpty() ? seen.answer.error : error);
        if (seen.answer.state == LockAnswer::Free) {
            if (!inserted && !error.contains(QLatin1String("unique"), Qt::CaseInsensitive))
                return lckFailed(error);
            continue;  // the holder let go, or another insert won and let go
        }
        LockAnswer &held = seen.answer;
        // A row of an older version names only its user: hers, as before.
        const bool legacy = held.workstation.isEmpty() && seen.program.isEmpty();
        if (held.holder == me && (legacy || (held.workstation == here && seen.program == program))) {
            held.state = LockAnswer::Taken;  // a second window of this program
            held.holder.clear();
            held.workstation.clear();
            return held;
        }
        // A program of this workstation that ended left its lock: it goes,
        // as the holder's release would have removed it.
        if (held.workstation == here && !seen.program.isEmpty() && !lockProgramAlive(seen.program)) {
            if (!ServiceDb::exec(cn,
                                 QStringLiteral("DELETE FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND "
                                                "( [Table] = ? ) AND ( [Ref] = ? ) AND ( [Workstation] = ? ) AND ( [Program] = ? )"),
                                 {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), ref, here,
                                  seen.program},
                                 &error))
                return lckFailed(error);
            continue;
        }
        return held;
    }
}

QString LockCheck(qint32 ref)
{
    QX_TRACE("MdlQuxorGenel", "LockCheck");
    const LockAnswer a = LockLookup(ref);
    switch (a.state) {
    case LockAnswer::Free:
    case LockAnswer::Taken:
        return QString();
    case LockAnswer::Held:
        return lockHolderText(a);
    case LockAnswer::Failed:
        break;
    }
    return lockFailureText();
}

QString LockSave(qint32 ref)
{
    QX_TRACE("MdlQuxorGenel", "LockSave");
    const LockAnswer a = LockTake(ref);
    switch (a.state) {
    case LockAnswer::Taken:
        return QString();
    case LockAnswer::Held:
        return lockHolderText(a);
    case LockAnswer::Free:
    case LockAnswer::Failed:
        break;
    }
    return lockFailureText();
}

void LockDelete(const QVariant &value)
{
    QX_TRACE("MdlQuxorGenel", "LockDelete");
    // Single-user mode takes no locks, so it releases none either: the rows
    // belong to the workstations of the network.
    if (puCalismaModu_lng() != 0)
        return;
    const ServiceDb::Connection cn = lckOpen(nullptr);
    if (!cn)
        return;
    // The release swallows its errors: a row left behind is freed once its
    // program has ended (the next take finds it dead) or by its holder's next release.
    if (!value.isValid()) {
        (void)ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRM_Lock"));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // Identifiers read back from the lock table come as 64-bit integers.
        bool fits = false;
        const qlonglong ref = value.toLongLong(&fits);
        if (!fits || ref == 0 || ref < std::numeric_limits<qint32>::min() || ref > std::numeric_limits<qint32>::max())
            return;
        // Her lock of this program, or a row of an older version that names
        // only her: never her lock on another workstation.
        (void)ServiceDb::exec(cn,
                        QStringLiteral("DELETE FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND "
                                       "( [Table] = ? ) AND ( [User] = ? ) AND ( [Ref] = ? ) AND ( ( ( [Workstation] = ? ) "
                                       "AND ( [Program] = ? ) ) OR ( [Workstation] IS NULL ) )"),
                        {mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), lckTable(), APP_UserName(),
                         qint32(ref), lockWorkstation(), lockProgram()});
        return;
    }
    case QMetaType::QString:
        (void)ServiceDb::exec(cn, QStringLiteral("DELETE FROM PRM_Lock WHERE ( [User] = ? )"), {value.toString()});
        return;
    default:
        return;
    }
}

}  // namespace MdlQuxorGenel
