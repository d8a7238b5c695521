/*
 * Runs one updater job per start, picked by the type argument once the start token matches. Main
 * first handles the two zip jobs, which need no lock; download, restart and process list then
 * share a single busy lock held until the job returns. prDownload and prProcess each take a fresh
 * Context and work only with a list inside its program folder. The process job keeps a fixed
 * order: the main program has ended, the list runs, the program starts again. Results for the user
 * leave through message boxes, whose icon numbers main turns into exit codes.
 */
#include "downloader/mdlDownLoader.h"

#include "downloader/frmDownloader.h"
#include "downloader/frmZip.h"
#include "downloader/mdlUpdateAsistan.h"

#include "quxor/core/UpdateTrust.h"
#include "quxor/core/UpdaterCommandLine.h"
#include "quxor/core/mdlPing.h"
#include "quxor/core/mdlProcess.h"
#include "quxor/core/mdlWSH.h"
#include "quxor/core/MdlQuxorQuxUpdate.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/CsvTable.h"
#include "common/helpers/mdlTracing.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <csignal>
#include <unistd.h>

namespace mdlDownLoader {

namespace {

// Both in seconds; prProgramClosed multiplies them by 1000 for its timers.
int gBefore = 5, gLimit = 60;

// Waits while the window system and timers stay served. Each round handles events for up to 50 ms
// and sleeps 20 ms, so the wait can overrun a little. With 0 the deadline has already passed and
// no event is handled.
void pump(int ms)
{
    QDeadlineTimer t(ms);
    while (!t.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

// The processes of exactly that program file in this session.
QList<mdlProcess::ProcessEntry> sessionProcesses(const QString &path)
{
    // Links are resolved first, because a process is matched by the exact path of the file it runs
    // from.
    const QString exe = QFileInfo(path).canonicalFilePath();
    const long session = long(getsid(0));
    const uint uid = uint(getuid());
    QList<mdlProcess::ProcessEntry> out;
    // The updater's own process is left out, so it can neither wait for itself nor send itself a
    // signal.
    for (const mdlProcess::ProcessEntry &p : mdlProcess::processes())
        if (p.pid != QCoreApplication::applicationPid() && p.uid == uid && p.session == session && p.exePath == exe)
            out << p;
    return out;
}

// The lists are the main program's, written into the program folder; the
// updater's trust in their rows rests on that folder.
bool listInProgramFolder(const QString &listFile, const mdlUpdateAsistan::Context &ctx)
{
    if (UpdateTrust::pathInside(listFile, ctx.programFolder))
        return true;
    MdlWQForm::MsgBoxEX(QStringLiteral("'%1' güncelleme listesi program klasöründe değil; kullanılmadı.").arg(listFile),
                        QStringLiteral("Güncelleme"), QString(), QString(), 0, 16);
    return false;
}

}  // namespace

// Negative values count as 0. With 0 and 0 prProgramClosed looks at once, asks the program to end
// if it runs, and takes one last look.
void setWaitSeconds(int before, int limit)
{
    gBefore = qMax(0, before);
    gLimit = qMax(0, limit);
}

// An empty path or a file that does not exist counts as closed, at once and without the pause.
bool prProgramClosed(const QString &path)
{
    QX_TRACE("mdlDownLoader", "prProgramClosed");
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return true;
    // The pause comes before the first look, so a program already on its way out gets these
    // seconds before any signal is sent.
    pump(gBefore * 1000);
    QList<mdlProcess::ProcessEntry> running = sessionProcesses(path);
    if (running.isEmpty())
        return true;
    // Asked to end as a user closing it would; never forced.
    for (const auto &p : running)
        ::kill(pid_t(p.pid), SIGTERM);
    // With the starting values a program that ignores the request holds the caller for about 5 +
    // 60 seconds. The look after the loop still catches an end during the last pause.
    QDeadlineTimer limit(gLimit * 1000);
    while (!limit.hasExpired()) {
        if (sessionProcesses(path).isEmpty())
            return true;
        pump(100);
    }
    return sessionProcesses(path).isEmpty();
}

void prRuning(const QString &path)
{
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return;
    mdlWSH::puRun_lng(path, {}, 1, false);
}

// An empty or missing list ends quietly. A count in refused means the key is absent (icon 48); a
// text in refusal means a check stopped the list (icon 16).
void prProcess(const QString &listFile)
{
    QX_TRACE("mdlDownLoader", "prProcess");
    if (listFile.trimmed().isEmpty() || !QFileInfo::exists(listFile))
        return;
    const mdlUpdateAsistan::Context ctx = mdlUpdateAsistan::currentContext();
    if (!listInProgramFolder(listFile, ctx))
        return;
    const mdlUpdateAsistan::Outcome out = mdlUpdateAsistan::puProcess(listFile, ctx);
    if (out.refused > 0)
        MdlWQForm::MsgBoxEX(UpdateTrust::noKeyNotice(), QStringLiteral("Güncelleme"), QString(), QString(), 0, 48);
    else if (!out.refusal.isEmpty())
        MdlWQForm::MsgBoxEX(out.refusal, QStringLiteral("Güncelleme"), QString(), QString(), 0, 16);
}

// The order of the checks matters: key, place of the list, then network. Each early return leaves
// the list file untouched for a later start.
void prDownload(const QString &listFile, bool message)
{
    QX_TRACE("mdlDownLoader", "prDownload");
    const mdlUpdateAsistan::Context ctx = mdlUpdateAsistan::currentContext();
    // Without the key nothing is downloaded; the list waits for it.
    if (!ctx.trusted) {
        MdlWQForm::MsgBoxEX(UpdateTrust::noKeyNotice(), QStringLiteral("Güncelleme"), QString(), QString(), 0, 48);
        return;
    }
    if (!listInProgramFolder(listFile, ctx))
        return;
    if (!mdlPing::Ping(MdlQuxorQux::makerHost(), 1000))
        return;
    QFile f(listFile);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    frmDownloader w;
    w.job().setAllowedFolders(ctx.programFolder, ctx.dataFolder, ctx.trusted);
    w.setHasMessage(message);
    w.setDownloadText(text);
    w.exec();
    for (const QString &file : w.job().arrived())
        mdlUpdateAsistan::prLogAdd(file);
    // The log lives beside the list: in the program folder the main program writes it to.
    mdlUpdateAsistan::prLogsShow(QFileInfo(listFile).absolutePath());
    // The window hands back the rows still to fetch. The notStarted marker means that no download
    // began, and then the file must keep its rows rather than receive the marker.
    const QString left = w.downloadText();
    if (left == DownloadJob::notStarted())
        return;
    // QSaveFile replaces the list only on commit, so a write that fails midway leaves the old list
    // whole.
    QSaveFile out(listFile);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(left.toUtf8());
        out.commit();
    }
}

// Returns None for an empty line, a wrong token or an unknown type, before any job has touched a
// file.
Job Main(const QString &commandLine)
{
    QX_TRACE("mdlDownLoader", "Main");
    const QString cmd = commandLine.trimmed();
    if (cmd.isEmpty())
        return Job::None;
    const QString token = UpdaterCommandLine::argument(cmd, QStringLiteral("security"));
    if (token.compare(UpdaterCommandLine::kSecurityToken, Qt::CaseInsensitive) != 0)
        return Job::None;
    const QString type = UpdaterCommandLine::argument(cmd, QStringLiteral("type"));
    const auto is = [&type](const char *t) { return type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    if (is("cmdZip_folder") || is("cmdZip_file")) {
        // The installation's data root, so that its databases are copied
        // through the data layer.
        const mdlUpdateAsistan::Context ctx = mdlUpdateAsistan::currentContext();
        // Only a process without a data root takes this path. The five characters of _data are cut
        // off: /srv/q/_data gives /srv/q/ with its slash kept.
        if (mdlQuxorDB::puDataRoot_str().isEmpty() && ctx.dataFolder.endsWith(QLatin1String("_data"))) {
            const QString root = ctx.dataFolder.chopped(5);
            qx::DbConnection::setDataRoot(root);
            mdlQuxorDB::puDataRootSet(root);
        }
        frmZip w;
        w.show();
        QString why;
        const QString zip = UpdaterCommandLine::argument(cmd, QStringLiteral("zipName"));
        const int ok = w.puZipProcess_lng(is("cmdZip_folder") ? 1 : 0, zip,
                                          UpdaterCommandLine::argument(cmd, QStringLiteral("source")), &why);
        // A backup is reported done only once its zip exists and reads back whole.
        if (ok == 1)
            MdlWQForm::MsgBoxEX(QStringLiteral("Yedekleme tamamlandı:\r\n") + zip, QStringLiteral("Yedekleme"), QString(),
                                QString(), 0, 64, 7, std::nullopt, 3, true);
        else
            MdlWQForm::MsgBoxEX(QStringLiteral("Yedekleme yapılamadı:\r\n") + why, QStringLiteral("Yedekleme"), QString(),
                                QString(), 0, 16);
        w.close();
        return is("cmdZip_folder") ? Job::ZipFolder : Job::ZipFile;
    }
    if (!(is("cmdDownload") || is("cmdRun") || is("cmdProcess")))
        return Job::None;
    // One copy at a time; its lock also tells the main program that it works.
    QLockFile busy(UpdaterCommandLine::busyLockFile());
    // Zero turns off the age limit, so the lock of a long job does not count as stale merely
    // because it is old.
    busy.setStaleLockTime(0);
    // No waiting here: a second start gives up at once with Busy and leaves its list to the copy
    // at work.
    if (!busy.tryLock(0))
        return Job::Busy;
    if (is("cmdDownload")) {
        const QString m = UpdaterCommandLine::argument(cmd, QStringLiteral("message"));
        prDownload(UpdaterCommandLine::argument(cmd, QStringLiteral("filelist")), UpdaterCommandLine::toBool(m));
        return Job::Download;
    }
    const QString ret = UpdaterCommandLine::argument(cmd, QStringLiteral("return"));
    if (is("cmdRun")) {
        if (prProgramClosed(ret))
            prRuning(ret);
        return Job::Run;
    }
    const QString list = UpdaterCommandLine::argument(cmd, QStringLiteral("filelist"));
    // The list runs only once the main program has ended: its files are free.
    const bool closed = ret.isEmpty() || prProgramClosed(ret);
    // The list stays on disk for the next start, and prRuning is not called because the program is
    // still running.
    if (!closed) {
        MdlWQForm::MsgBoxEX(QStringLiteral("Program kapanmadığı için güncelleme adımları uygulanmadı; bir sonraki "
                                           "açılışta yeniden denenecek."),
                            QStringLiteral("Güncelleme"), QString(), QString(), 0, 48);
        return Job::Process;
    }
    // The list must run before the restart, since the started program would hold the files that
    // the rows replace.
    if (!list.isEmpty())
        prProcess(list);
    if (!ret.isEmpty())
        prRuning(ret);
    return Job::Process;
}

}  // namespace mdlDownLoader
