#include "downloader/mdlUpdateAsistan.h"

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

bool copyOver(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    const QString tmp = to + QStringLiteral(".qxtmp");
    QFile::remove(tmp);
    if (!QFile::copy(from, tmp))
        return false;
    QFile::setPermissions(tmp, QFile::permissions(from));
    QFile::remove(to);
    if (!QFile::rename(tmp, to)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

bool moveOver(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (QFile::rename(from, to))
        return true;
    return copyOver(from, to) && QFile::remove(from);
}

struct UpdateLog {
    QStringList lines;
    QSet<QString> paths;
    std::function<void(const QString &)> viewer;
};

UpdateLog &updateLog()
{
    static UpdateLog log;
    return log;
}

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
    log.lines << mdlString::gf_str_fitWidth(QLatin1Char('\'') + fi.fileName() + QLatin1Char('\''), 25, 0, true)
                     + QLatin1Char('\t') + when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QLatin1Char('\t') + v;
}

QStringList pendingLogLines()
{
    return updateLog().lines;
}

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
    if (kept.size() > kLogKeepBytes) {
        // The full log is kept aside under the first free number.
        QString aside;
        for (int n = 0; n <= 999; ++n) {
            aside = file + QLatin1Char('.') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            if (!QFileInfo::exists(aside))
                break;
        }
        if (copyOver(file, aside))
            kept.clear();
    }
    for (const QString &line : std::as_const(log.lines))
        kept += line.toUtf8() + '\n';
    QSaveFile out(file);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(kept) == kept.size() && out.commit();
    log.lines.clear();
    log.paths.clear();
    if (written)
        openInViewer(file);
}

Context currentContext()
{
    Context c;
    c.programFolder = QCoreApplication::applicationDirPath();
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
    c.trusted = !UpdateTrust::publicKeyText().isEmpty();
    return c;
}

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

Outcome prSubProcess(const QString &text, const Context &ctx)
{
    QX_TRACE("mdlUpdateAsistan", "prSubProcess");
    Outcome out;
    QSet<QString> restarted;
    const auto allowed = [&](const QString &p) {
        return ctx.trusted || UpdateTrust::pathAllowed(p, ctx.programFolder, ctx.dataFolder);
    };
    const QStringList rows = text.split(QStringLiteral("\r\n"));
    for (const QString &row : rows) {
        const QStringList f = row.split(QLatin1Char(';'));
        const QString word = f.value(0).trimmed().toLower();
        if (f.size() < 2 || !(word == QLatin1String("copy") || word == QLatin1String("delete") || word == QLatin1String("move")
                              || word == QLatin1String("register") || word == QLatin1String("run")))
            continue;
        // Refused rows are not written back: without a key they would fail
        // at every start again.
        const auto refuse = [&] { ++out.refused; };
        bool ok = true, numbers = true;
        if (word == QLatin1String("copy") || word == QLatin1String("move")) {
            if (f.size() != 4)
                continue;
            f[3].trimmed().toLongLong(&numbers);
            if (!allowed(f[1]) || !allowed(f[2])) {
                refuse();
                continue;
            }
            if (!fileExists(f[1]))
                continue;  // a missing source is skipped silently
            ok = numbers && (word == QLatin1String("copy") ? copyOver(f[1].trimmed(), f[2].trimmed())
                                                          : moveOver(f[1].trimmed(), f[2].trimmed()));
            if (ok)
                prLogAdd(f[2].trimmed());
        } else if (word == QLatin1String("delete")) {
            if (f.size() != 3)
                continue;
            f[2].trimmed().toLongLong(&numbers);
            if (!allowed(f[1])) {
                refuse();
                continue;
            }
            ok = numbers && QFile::remove(f[1].trimmed());
        } else if (word == QLatin1String("register")) {
            if (f.size() != 3)
                continue;
            if (!ctx.trusted) {
                refuse();
                continue;
            }
            if (!fileExists(f[1]))
                continue;
            const QString u = f[2].trimmed();
            numbers = u == QLatin1String("0") || u == QLatin1String("1") || u == QLatin1String("-1")
                || u.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || u.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
            ok = numbers && prRegister_lng(f[1], u == QLatin1String("1") || u == QLatin1String("-1") || u.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
        } else {  // run
            if (f.size() != 5)
                continue;
            if (!ctx.trusted) {
                refuse();
                continue;
            }
            const QString program = f[1].trimmed();
            if (!fileExists(program))
                continue;
            bool n1 = false, n2 = false;
            const int style = f[3].trimmed().toInt(&n1);
            const int wait = f[4].trimmed().toInt(&n2);
            if (!n1 || !n2) {
                out.failed << row;
                continue;
            }
            // The updater or the main program started again: once a list.
            const QString base = QFileInfo(program).completeBaseName().toLower();
            if (base == QLatin1String("quxor_downloader") || base == QLatin1String("quxor")) {
                if (restarted.contains(base))
                    continue;
                restarted.insert(base);
            }
            const QString args = f[2];
            mdlWSH::puRunCommand_lng(QLatin1Char('"') + program + QStringLiteral("\" ") + args, style, wait != 0);
            ++out.done;
            continue;
        }
        if (ok)
            ++out.done;
        else
            out.failed << row;
    }
    return out;
}

Outcome puProcess(const QString &listFile, const Context &ctx)
{
    QX_TRACE("mdlUpdateAsistan", "puProcess");
    QString text;
    QFile f(listFile);
    if (f.open(QIODevice::ReadOnly))
        text = QString::fromLocal8Bit(f.readAll());
    f.close();
    const Outcome out = prSubProcess(text, ctx);
    QFile::remove(listFile);
    const QString back = failedRowsPath(listFile);
    if (!out.failed.isEmpty() && !back.isEmpty()) {
        QSaveFile s(back);
        if (s.open(QIODevice::WriteOnly)) {
            s.write((QStringList{QStringLiteral("command")} + out.failed).join(QStringLiteral("\r\n")).toLocal8Bit());
            s.commit();
        }
    }
    // Beside the list, in the program folder the main program writes it to.
    prLogsShow(QFileInfo(listFile).absolutePath());
    return out;
}

}  // namespace mdlUpdateAsistan
