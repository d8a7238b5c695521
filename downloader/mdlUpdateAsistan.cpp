/*
 * Carries out an update list in two passes and keeps the log of the files it put in place.
 * puProcess reads the file and hands its text to prSubProcess, which turns rows into Op records,
 * checks and stages them all, and only then changes anything. The returned Outcome decides what
 * becomes of the list file, the failed rows and the recorded sequence. Log lines gather in one
 * process-wide UpdateLog through prLogAdd, also from the download job, until prLogsShow writes and
 * empties it. The caller supplies folders and key state as a Context, usually from currentContext.
 */
#include "downloader/mdlUpdateAsistan.h"

#include "quxor/core/FileReplace.h"
#include "quxor/core/ProgramState.h"
#include "quxor/core/UpdateTrust.h"
#include "quxor/core/mdlWSH.h"

#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlGetFileVersion.h"
#include "common/helpers/mdlString.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>

namespace mdlUpdateAsistan {

namespace {

bool fileExists(const QString &p)
{
    return !p.trimmed().isEmpty() && QFileInfo::exists(p.trimmed());
}

// Copies under a temporary name beside the target first, so a source that cannot be copied leaves
// the target as it was.
bool copyOver(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    const QString tmp = to + QStringLiteral(".qxtmp");
    QFile::remove(tmp);
    if (!QFile::copy(from, tmp))
        return false;
    QFile::setPermissions(tmp, QFile::permissions(from));
    // QFile::rename refuses a name that exists, so the target has to go first.
    QFile::remove(to);
    if (!QFile::rename(tmp, to)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

// lines and paths grow and are emptied together; paths holds the absolute names already logged.
// The viewer outlives both.
struct UpdateLog {
    QStringList lines;
    QSet<QString> paths;
    std::function<void(const QString &)> viewer;
};

// Made on first use and kept for the life of the process, so every caller adds to the same
// collection.
UpdateLog &updateLog()
{
    static UpdateLog log;
    return log;
}

// A viewer set by setLogViewer takes over completely. Otherwise nothing opens without a real
// screen; the platform name is empty when there is no GUI application.
void openInViewer(const QString &file)
{
    if (updateLog().viewer) {
        updateLog().viewer(file);
        return;
    }
    const QString platform = QGuiApplication::platformName();
    if (platform.isEmpty() || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        mdlWSH::puRun_lng(opener, {file}, 1, false);
}

}  // namespace

void setLogViewer(std::function<void(const QString &logFile)> viewer)
{
    updateLog().viewer = std::move(viewer);
}

// Call it once the file stands at its final place: a null date and an empty version are read from
// the file itself. A path logged before is left alone, even with another date.
void prLogAdd(const QString &path, const QDateTime &date, const QString &version)
{
    const QFileInfo fi(path.trimmed());
    const QString key = fi.absoluteFilePath();
    UpdateLog &log = updateLog();
    if (log.paths.contains(key))
        return;
    log.paths.insert(key);
    const QDateTime when = date.isValid() ? date : fi.lastModified();
    const QString v = version.isEmpty() ? mdlGetFileVersion::FileVersionNoDb(fi.filePath()) : version;
    // The quotes count towards the 25 characters: 'x.bin' is 7 long and gets 18 blanks.
    log.lines << mdlString::gf_str_fitWidth(QLatin1Char('\'') + fi.fileName() + QLatin1Char('\''), 25, 0, true)
                     + QLatin1Char('\t') + when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QLatin1Char('\t') + v;
}

QStringList pendingLogLines()
{
    return updateLog().lines;
}

// Reads the old log, adds the collected lines and writes the whole text anew. With nothing
// collected it neither touches the log nor opens it.
void prLogsShow(const QString &programFolder)
{
    QX_TRACE("mdlUpdateAsistan", "prLogsShow");
    UpdateLog &log = updateLog();
    if (log.lines.isEmpty())
        return;
    const QString file = QDir(programFolder).filePath(QStringLiteral("guncel.log"));
    QByteArray kept;
    {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            kept = f.readAll();
    }
    // Strictly above the limit: a log of exactly 500000 bytes still grows, one of 500001 is set
    // aside.
    if (kept.size() > kLogKeepBytes) {
        // The full log is kept aside under the first free number.
        QString aside;
        for (int n = 0; n <= 999; ++n) {
            aside = file + QLatin1Char('.') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            if (!QFileInfo::exists(aside))
                break;
        }
        // The old text is dropped only after the copy succeeded; otherwise the new lines are added
        // to it and nothing is lost.
        if (copyOver(file, aside))
            kept.clear();
    }
    for (const QString &line : std::as_const(log.lines))
        kept += line.toUtf8() + '\n';
    QSaveFile out(file);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(kept) == kept.size() && out.commit();
    // Both go together, so that a later run in the same process can log the same file again.
    log.lines.clear();
    log.paths.clear();
    if (written)
        openInViewer(file);
}

namespace {
// Empty means that no override is set and currentContext uses the folder of the running program.
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}
}  // namespace

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

// The settings root is process-wide, so it is switched to the program's key for one read and then
// put back. A DataSource of /srv/q gives the data folder /srv/q/_data; an empty one leaves the
// data folder empty.
Context currentContext()
{
    Context c;
    c.programFolder = programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programFolderOverride();
    const QString old = MdlReg::settingsRoot();
    MdlReg::setSettingsRoot(ProgramState::programKey());
    QString root = MdlReg::RegValue(MdlReg::RegRead, QString(), QStringLiteral("DataSource"), QString(),
                                    MdlReg::HKEY_LOCAL_MACHINE)
                       .toString();
    MdlReg::setSettingsRoot(old);
    root = QDir::fromNativeSeparators(root);
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    c.dataFolder = root.isEmpty() ? QString() : root + QStringLiteral("_data");
    c.trusted = UpdateTrust::hasKey();
    return c;
}

// Only the part between the first two # signs is changed: /p/#QuxorGuncel#.csv becomes
// /p/#quxorguncelbasarisiz#.csv. A name without that word comes back unchanged, so the failed rows
// then take the place of the list itself.
QString failedRowsPath(const QString &listPath)
{
    const int a = int(listPath.indexOf(QLatin1Char('#')));
    const int b = a < 0 ? -1 : int(listPath.indexOf(QLatin1Char('#'), a + 1));
    if (a < 0 || b < 0)
        return QString();
    const QString part = listPath.mid(a, b - a + 1);
    QString changed = part;
    changed.replace(QStringLiteral("quxorguncel"), QStringLiteral("quxorguncelbasarisiz"), Qt::CaseInsensitive);
    QString out = listPath;
    return out.replace(part, changed);
}

// Loads the library into this process and calls its entry point without arguments; only a result
// of 0 counts as success. A missing file, a failed load or an absent entry point gives false.
bool prRegister_lng(const QString &file, bool unregister)
{
    const QString path = file.trimmed();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QLibrary lib(path);
    if (!lib.load())
        return false;
    using Entry = int (*)();
    auto fn = reinterpret_cast<Entry>(lib.resolve(unregister ? "DllUnregisterServer" : "DllRegisterServer"));
    const bool ok = fn && fn() == 0;
    lib.unload();
    return ok;
}

namespace {

// One row between the two passes. staged owns the new file beside the target until commit or
// discard; a row with skip set is neither done nor failed.
struct Op {
    QString word;
    QStringList f;   // fields, trimmed
    QString row;     // as it stood
    FileReplace::Staged staged;
    bool skip = false;
};

bool isNumber(const QString &t)
{
    bool ok = false;
    t.toLongLong(&ok);
    return ok;
}

}  // namespace

// The first pass may stop the list with no target changed. In the second a failing row is only
// noted and the rows after it still run, except when the digest of a program or library no longer
// fits.
Outcome prSubProcess(const QString &text, const Context &ctx)
{
    QX_TRACE("mdlUpdateAsistan", "prSubProcess");
    Outcome out;
    // Counts include the command word: copy, source, target, number and digest make 5.
    static const QHash<QString, int> kFields = {
        {QStringLiteral("copy"), 5}, {QStringLiteral("move"), 5}, {QStringLiteral("delete"), 3},
        {QStringLiteral("register"), 4}, {QStringLiteral("run"), 6}};
    QList<Op> ops;
    for (const QString &row : text.split(QStringLiteral("\r\n"))) {
        QStringList f = row.split(QLatin1Char(';'));
        for (QString &x : f)
            x = x.trimmed();
        const QString word = f.value(0).toLower();
        // Taken out before the rows are counted. If several such rows appear, the last one holds.
        if (word == QLatin1String("sequence") && f.size() == 2 && isNumber(f[1])) {
            out.sequence = f[1].toLongLong();
            continue;
        }
        // Blank rows and the head word command fall out here, since neither is a known word with a
        // second field.
        if (f.size() < 2 || !kFields.contains(word))
            continue;
        ops.append(Op{word, f, row, {}, false});
    }
    // Counted by command word alone, before any check of shape or path, and before anything is
    // staged.
    if (!ctx.trusted) {
        out.refused = int(ops.size());
        return out;
    }
    const auto allowed = [&](const QString &p) { return UpdateTrust::pathAllowed(p, ctx.programFolder, ctx.dataFolder); };
    const auto inProgram = [&](const QString &p) { return UpdateTrust::pathInside(p, ctx.programFolder); };
    // Removes every file staged so far, also those of rows that had passed, then returns the
    // reason. Call it only in the first pass.
    const auto stop = [&](const QString &why) {
        for (Op &op : ops)
            FileReplace::discard(op.staged);
        out.refusal = why + QStringLiteral(" Güncelleme durduruldu; hiçbir dosya değiştirilmedi.");
        return out;
    };
    // What each target will hold once the earlier rows ran.
    QHash<QString, QString> willHold;
    // First every row is checked and every new file written beside its
    // target: a refusal here leaves every old file as it was.
    for (Op &op : ops) {
        const QStringList &f = op.f;
        if (f.size() != kFields.value(op.word)) {
            // A copy or move with only its digest missing stops the list; any other wrong field
            // count just drops the row.
            if ((op.word == QLatin1String("copy") || op.word == QLatin1String("move")) && f.size() == 4)
                return stop(QStringLiteral("'%1' dosyasının SHA-256 özeti listede yok.").arg(f[1]));
            op.skip = true;  // of the wrong shape: ignored
            continue;
        }
        if (op.word == QLatin1String("copy") || op.word == QLatin1String("move")) {
            if (!allowed(f[2]))
                return stop(QStringLiteral("'%1' hedefi program ve veri klasörlerinin dışında.").arg(f[2]));
            if (!UpdateTrust::isSha256(f[4]))
                return stop(QStringLiteral("'%1' dosyasının SHA-256 özeti listede yok.").arg(f[1]));
            if (!fileExists(f[1])) {
                op.skip = true;  // a missing source is skipped silently
                continue;
            }
            if (!isNumber(f[3]))
                continue;  // fails below
            QString why;
            if (!FileReplace::stageFile(f[1], f[2], &op.staged, &why)) {
                op.staged = {};
                continue;  // fails below, as a row the Part writes back
            }
            if (op.staged.sha256.compare(f[4], Qt::CaseInsensitive) != 0)
                return stop(QStringLiteral("'%1' dosyasının SHA-256 özeti listedekiyle aynı değil.").arg(f[1]));
            // A list may copy a new program and then run it. At check time the disk still holds
            // the old file, so the later row is compared with the digest recorded here, under the
            // resolved path.
            willHold.insert(UpdateTrust::resolvedPath(f[2]), op.staged.sha256);
        } else if (op.word == QLatin1String("delete")) {
            if (!allowed(f[1]))
                return stop(QStringLiteral("'%1' hedefi program ve veri klasörlerinin dışında.").arg(f[1]));
        } else {  // register, run: what loads or runs must be the signed file
            const QString file = f[1];
            // The digest is the last field in both shapes, index 3 for register and 5 for run.
            const QString digest = f.last();
            if (!inProgram(file))
                return stop(QStringLiteral("'%1' program klasörünün dışında.").arg(file));
            if (!UpdateTrust::isSha256(digest))
                return stop(QStringLiteral("'%1' dosyasının SHA-256 özeti listede yok.").arg(file));
            const QString key = UpdateTrust::resolvedPath(file);
            const QString now = willHold.contains(key) ? willHold.value(key) : UpdateTrust::sha256File(file);
            if (now.isEmpty()) {
                op.skip = true;  // no such file: nothing runs
                continue;
            }
            if (now.compare(digest, Qt::CaseInsensitive) != 0)
                return stop(QStringLiteral("'%1' dosyasının SHA-256 özeti listedekiyle aynı değil.").arg(file));
        }
    }
    const QString manifest = FileReplace::manifestFile(ctx.programFolder);
    QSet<QString> restarted;
    for (int i = 0; i < ops.size(); ++i) {
        Op &op = ops[i];
        if (op.skip)
            continue;
        const QStringList &f = op.f;
        bool ok = false;
        if (op.word == QLatin1String("copy") || op.word == QLatin1String("move")) {
            QString why;
            // A row that was never staged, because of a bad number or a failed copy, has an empty
            // staged name and fails here without reaching commit.
            ok = !op.staged.staged.isEmpty() && FileReplace::commit(op.staged, manifest, &why);
            // A move counts as done only when its source is gone as well.
            if (ok && op.word == QLatin1String("move"))
                ok = QFile::remove(f[1]);
            if (ok)
                prLogAdd(f[2]);
            else
                FileReplace::discard(op.staged);
        } else if (op.word == QLatin1String("delete")) {
            // The number is tested first, so a row with an unreadable one deletes nothing.
            ok = isNumber(f[2]) && QFile::remove(f[1]);
        } else {
            // Checked once more right before it loads or runs.
            if (UpdateTrust::sha256File(f[1]).compare(f.last(), Qt::CaseInsensitive) != 0) {
                // Rows before this one stay in effect; only the files staged for later rows are
                // discarded.
                for (int j = i + 1; j < ops.size(); ++j)
                    FileReplace::discard(ops[j].staged);
                out.refusal = QStringLiteral("'%1' dosyasının SHA-256 özeti listedekiyle aynı değil. Güncellemenin "
                                             "kalan adımları uygulanmadı.")
                                  .arg(f[1]);
                return out;
            }
            if (op.word == QLatin1String("register")) {
                const QString u = f[2];
                const bool readable = u == QLatin1String("0") || u == QLatin1String("1") || u == QLatin1String("-1")
                    || u.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                    || u.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
                ok = readable
                    && prRegister_lng(f[1], u == QLatin1String("1") || u == QLatin1String("-1")
                                                || u.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
            } else {  // run
                bool n1 = false, n2 = false;
                const int style = f[3].toInt(&n1);
                const int wait = f[4].toInt(&n2);
                // Tested before the restart rule, so an unreadable style or wait goes back to the
                // file even for a program already started.
                if (!n1 || !n2) {
                    out.failed << op.row;
                    continue;
                }
                // The updater or the main program started again: once a list.
                const QString base = QFileInfo(f[1]).completeBaseName().toLower();
                if (base == QLatin1String("quxor_downloader") || base == QLatin1String("quxor")) {
                    // A repeated start is passed over, counted neither as done nor as failed.
                    if (restarted.contains(base))
                        continue;
                    restarted.insert(base);
                }
                // The arguments as the row gives them, untrimmed.
                mdlWSH::puRunCommand_lng(QLatin1Char('"') + f[1] + QStringLiteral("\" ") + op.row.split(QLatin1Char(';'))[2],
                                         style, wait != 0);
                // A run row counts as done once handed over; the result of the program is not
                // looked at.
                ++out.done;
                continue;
            }
        }
        if (ok)
            ++out.done;
        else
            out.failed << op.row;
    }
    return out;
}

// The list file is removed before the failed rows are written, because both can have the same
// name. Without a key the file is not touched at all.
Outcome puProcess(const QString &listFile, const Context &ctx)
{
    QX_TRACE("mdlUpdateAsistan", "puProcess");
    QString text;
    QFile f(listFile);
    if (f.open(QIODevice::ReadOnly))
        text = QString::fromLocal8Bit(f.readAll());
    f.close();
    const Outcome out = prSubProcess(text, ctx);
    // Without the key nothing ran: the list waits for it.
    if (!ctx.trusted)
        return out;
    QFile::remove(listFile);
    const QString back = failedRowsPath(listFile);
    // A stopped list is not tried again: its next try comes from the script.
    if (out.refusal.isEmpty() && !out.failed.isEmpty() && !back.isEmpty()) {
        QSaveFile s(back);
        if (s.open(QIODevice::WriteOnly)) {
            // The head word is ignored when the file is read again, so a written-back list is
            // itself a valid list.
            s.write((QStringList{QStringLiteral("command")} + out.failed).join(QStringLiteral("\r\n")).toLocal8Bit());
            s.commit();
        }
    }
    // The recorded sequence only rises, and a refused list leaves it alone. Failed rows do not
    // hold it back.
    if (out.refusal.isEmpty() && out.sequence > UpdateTrust::lastSequence(UpdateTrust::Kind::Script))
        UpdateTrust::setLastSequence(UpdateTrust::Kind::Script, out.sequence);
    // Beside the list, in the program folder the main program writes it to.
    prLogsShow(QFileInfo(listFile).absolutePath());
    return out;
}

}  // namespace mdlUpdateAsistan
