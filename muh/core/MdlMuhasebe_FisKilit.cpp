/*
 * Keeps an in-memory list of the voucher locks this process took and mirrors it into a
 * tab-separated file named after the process id. take and release change the list and then rewrite
 * the file; release also deletes the database row when the last take of a voucher goes. Rows are
 * deleted by the values stored with the entry, not by the current taxpayer and year, so releaseAll
 * still works after a change of taxpayer, and recoverDead can do the same for another process from
 * its file alone.
 */
#include "muh/core/MdlMuhasebe_FisKilit.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>

#include <algorithm>
#include <csignal>
#include <cerrno>

#include <unistd.h>

namespace MuhFisKilit {
namespace {

// The field order is a contract: take and recoverDead fill it by position, and writeMarker writes
// the columns in the same order.
struct Held {
    QString mukDir, mukDos, user;
    qint32 ref = 0;
    QString program;  // the holding program's mark ("" in a marker of an older version)
};

QList<Held> &held()
{
    static QList<Held> h;
    return h;
}

QString markerPath(qint64 pid) { return markerFolder() + QStringLiteral("/%1.lck").arg(pid); }

// The marker always lists exactly the locks held; none held, no marker.
void writeMarker()
{
    const QString path = markerPath(QCoreApplication::applicationPid());
    if (held().isEmpty()) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(markerFolder());
    // QSaveFile replaces the old marker only on commit, so a reader finds the former list or the
    // new one, not half of it.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QTextStream out(&f);
    for (const Held &h : held())
        out << h.mukDir << '\t' << h.mukDos << '\t' << h.user << '\t' << h.ref << '\t' << h.program << '\n';
    // Without this flush the text could still sit in the stream's buffer when commit closes the
    // file.
    out.flush();
    f.commit();
}

bool deleteLock(const Held &h)
{
    const ServiceDb::Connection cn = ServiceDb::resolve(ServiceDb::DbRef::broker(5));
    if (!cn)
        return false;
    QString sql = QStringLiteral("DELETE FROM PRM_Lock WHERE ( [MukDir] = ? ) AND ( [MukDos] = ? ) AND "
                                 "( [Table] = ? ) AND ( [User] = ? ) AND ( [Ref] = ? )");
    QVariantList params{h.mukDir, h.mukDos, QStringLiteral("MUH_YevmiyeAna"), h.user, h.ref};
    // Only the row of the program that took it: the same user may hold the
    // voucher on another workstation.
    if (!h.program.isEmpty()) {
        sql += QStringLiteral(" AND ( ( [Program] = ? ) OR ( [Program] IS NULL ) )");
        params << h.program;
    }
    return ServiceDb::exec(cn, sql, params);
}

bool processAlive(qint64 pid)
{
    // kill() takes 0 and negative values as process groups, so they must not reach it.
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing; it only tests whether the process exists.
    if (::kill(pid_t(pid), 0) == 0)
        return true;
    return errno == EPERM;  // alive, only not ours to signal
}

}  // namespace

QString markerFolder()
{
    return mdlQuxorDB::tempRoot() + QStringLiteral("/quxor/muh/locks");
}

MdlQuxorGenel::LockAnswer take(qint32 ref)
{
    QX_TRACE("MuhFisKilit", "take");
    const MdlQuxorGenel::LockAnswer a = MdlQuxorGenel::LockTake(ref);
    // Single-user mode and identifier 0 also answer Taken, so they are kept out of the list; a
    // later release of them finds no entry and does nothing.
    if (a.state == MdlQuxorGenel::LockAnswer::Taken && ref != 0 && MdlQuxorGenel::puCalismaModu_lng() == 0) {
        Held h{mdlQuxorDB::puMukFolder_str(), mdlQuxorDB::puMukDos_str(), MdlQuxorGenel::APP_UserName(), ref,
               MdlQuxorGenel::lockProgram()};
        held().append(h);
        writeMarker();
    }
    return a;
}

void release(qint32 ref)
{
    QX_TRACE("MuhFisKilit", "release");
    const QString dir = mdlQuxorDB::puMukFolder_str(), dos = mdlQuxorDB::puMukDos_str();
    // The same voucher open twice (two windows) holds one lock row: it goes
    // with the last of them.
    int found = -1, others = 0;
    for (int i = held().size() - 1; i >= 0; --i) {
        const Held &h = held().at(i);
        if (h.ref == ref && h.mukDir == dir && h.mukDos == dos) {
            if (found < 0)
                found = i;
            else
                ++others;
        }
    }
    if (found < 0)
        return;
    // Two takes of one voucher give others = 1: the row stays and one entry goes. The second
    // release counts 0 and deletes the row.
    if (others == 0)
        deleteLock(held().at(found));
    held().removeAt(found);
    writeMarker();
}

void releaseAll()
{
    QX_TRACE("MuhFisKilit", "releaseAll");
    QList<Held> left;
    for (const Held &h : held())
        if (!deleteLock(h))
            left.append(h);
    // What could not be removed stays in the marker for the next start.
    held() = left;
    writeMarker();
}

int heldCount() { return int(held().size()); }

int heldCount(qint32 ref)
{
    const QString dir = mdlQuxorDB::puMukFolder_str(), dos = mdlQuxorDB::puMukDos_str();
    return int(std::count_if(held().cbegin(), held().cend(), [&](const Held &h) {
        return h.ref == ref && h.mukDir == dir && h.mukDos == dos;
    }));
}

int recoverDead()
{
    QX_TRACE("MuhFisKilit", "recoverDead");
    const QDir dir(markerFolder());
    int removed = 0;
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &name : dir.entryList({QStringLiteral("*.lck")}, QDir::Files)) {
        bool ok = false;
        // "4711.lck" gives 4711; a name that is no number is skipped.
        const qint64 pid = name.chopped(4).toLongLong(&ok);
        if (!ok || pid == self || processAlive(pid))
            continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        bool all = true;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        f.close();
        for (const QString &line : lines) {
            const QStringList p = line.split(QLatin1Char('\t'));
            // Four columns are a marker without the program mark; value(4) is then empty and
            // deleteLock leaves out the program condition.
            if (p.size() != 4 && p.size() != 5)
                continue;
            if (deleteLock(Held{p[0], p[1], p[2], p[3].toInt(), p.value(4)}))
                ++removed;
            else
                all = false;
        }
        // A failed delete keeps the whole file, so that a later start tries again.
        if (all)
            QFile::remove(dir.filePath(name));
    }
    return removed;
}

}  // namespace MuhFisKilit
