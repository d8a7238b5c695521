/*
 * Replaces a file in two phases: staging writes and hashes the new content beside the target, and
 * commit secures the old file and renames the new one into place. stageFile and stageBytes differ
 * only in where the bytes and the mode come from and share writeStaged, which cleans up after its
 * own failures. A Staged that was filled belongs to the caller, who passes it to commit or
 * discard. Backups gather in a manifest until clearBackups removes them. The step hook is shared
 * by the whole process.
 */
#include "quxor/core/FileReplace.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileReplace {

namespace {

// Held in a function-local static, so it exists from the first use on. It starts empty, and report
// then does nothing.
std::function<void(Step, const QString &)> &hook()
{
    static std::function<void(Step, const QString &)> h;
    return h;
}

void report(Step s, const QString &target)
{
    if (hook())
        hook()(s, target);
}

QByteArray native(const QString &p)
{
    return QFile::encodeName(p);
}

// Reads errno, so it must be called before another system call can overwrite the reason.
QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A rename changes the folder, not the file, so the folder itself has to be flushed for the new
// name to survive a power loss.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A new file under the staged name: an old one (or a link planted there)
// goes first, and O_EXCL with O_NOFOLLOW never writes through a link.
bool writeStaged(const QString &target, mode_t mode, const std::function<bool(int fd, QCryptographicHash &)> &fill,
                 Staged *out, QString *why)
{
    // Its own name each time: two rows for one target never share one.
    static std::atomic<int> serial{0};
    // The process ID separates processes and the serial separates calls: process 4321, seventh
    // call, gives "a.bin.4321-7.qxnew". Staying in the target's folder matters, as rename cannot
    // cross file systems.
    const QString staged = target + QStringLiteral(".%1-%2").arg(::getpid()).arg(++serial) + QStringLiteral(".qxnew");
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        *why = QStringLiteral("'%1' klasörü oluşturulamadı.").arg(QFileInfo(target).absolutePath());
        return false;
    }
    ::unlink(native(staged).constData());
    // Opened as 0600, so other users cannot open a half-written file; the final mode is set once
    // the content is complete.
    const int fd = ::open(native(staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = QStringLiteral("'%1' yazılamadı: %2").arg(staged, lastError());
        return false;
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    bool ok = fill(fd, h);
    // The mask drops write permission for group and others along with the special bits: 0777
    // becomes 0755 and 0664 becomes 0644. The flush comes before any rename, so the target's name
    // does not come to point at data still unwritten.
    if (ok && (::fchmod(fd, mode & 0755) != 0 || ::fsync(fd) != 0))
        ok = false;
    // Some file systems report a write error only at close, so its result counts as well.
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        *why = QStringLiteral("'%1' yazılamadı.").arg(staged);
        ::unlink(native(staged).constData());
        return false;
    }
    // Filled only on success; after a failure the caller's Staged is as it was.
    out->target = target;
    out->staged = staged;
    out->sha256 = QString::fromLatin1(h.result().toHex());
    return true;
}

bool writeAll(int fd, const char *data, qint64 n)
{
    // write may take fewer bytes than asked, so the loop moves on by what was taken. An
    // interrupted call is repeated, while zero counts as failure and so cannot loop forever.
    while (n > 0) {
        const ssize_t w = ::write(fd, data, size_t(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= w;
    }
    return true;
}

}  // namespace

QString backupName(const QString &target)
{
    return target + QStringLiteral(".qxold");
}

QString manifestFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("#updateBackups#.txt"));
}

void setStepHook(std::function<void(Step, const QString &target)> h)
{
    hook() = std::move(h);
}

bool stageFile(const QString &from, const QString &target, Staged *out, QString *why)
{
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("'%1' okunamadı.").arg(from);
        return false;
    }
    struct stat st {};
    // The mode is read from the open handle and so belongs to the very file being copied; 0644
    // serves when it cannot be read.
    const mode_t mode = ::fstat(src.handle(), &st) == 0 ? st.st_mode : 0644;
    return writeStaged(target, mode,
                       [&src](int fd, QCryptographicHash &h) {
                           char buf[65536];
                           for (;;) {
                               // A negative count is a read error and zero is the end of the file;
                               // confusing them would let a truncated copy pass as complete.
                               const qint64 n = src.read(buf, sizeof buf);
                               if (n < 0)
                                   return false;
                               if (n == 0)
                                   return true;
                               h.addData(QByteArrayView(buf, n));
                               if (!writeAll(fd, buf, n))
                                   return false;
                           }
                       },
                       out, why);
}

bool stageBytes(const QByteArray &bytes, const QString &target, Staged *out, QString *why)
{
    // Given bytes have no source mode, so they are staged as an executable file.
    return writeStaged(target, 0755,
                       [&bytes](int fd, QCryptographicHash &h) {
                           h.addData(bytes);
                           return writeAll(fd, bytes.constData(), bytes.size());
                       },
                       out, why);
}

void discard(const Staged &s)
{
    // A Staged that was never filled has an empty name and is passed over.
    if (!s.staged.isEmpty())
        ::unlink(native(s.staged).constData());
}

bool commit(const Staged &s, const QString &manifest, QString *why)
{
    const QByteArray target = native(s.target);
    struct stat st {};
    // lstat looks at the name itself, so a target that is a link counts as present even when it
    // points nowhere. With no old target there is no backup and no BackedUp step.
    if (::lstat(target.constData(), &st) == 0) {
        const QString backup = backupName(s.target);
        ::unlink(native(backup).constData());
        // A second name for the old file: it stays whole whatever happens next.
        bool kept = ::link(target.constData(), native(backup).constData()) == 0;
        // Not every file system allows hard links. The fallback copies the old file through
        // stageFile and renames the copy, so the backup name never shows a partial file.
        if (!kept) {
            Staged copy;
            QString ignored;
            kept = stageFile(s.target, backup, &copy, &ignored)
                && ::rename(native(copy.staged).constData(), native(backup).constData()) == 0;
        }
        if (!kept) {
            *why = QStringLiteral("'%1' dosyasının yedeği alınamadı.").arg(s.target);
            return false;
        }
        // Listed before the new file takes over, so a process that ends between the two steps
        // still leaves its backup on record.
        if (!manifest.isEmpty()) {
            QFile m(manifest);
            if (m.open(QIODevice::Append))
                m.write(backup.toUtf8() + '\n');
        }
        report(Step::BackedUp, s.target);
    }
    // Replaces the target in one step: a reader opens either the old file or the new one. On
    // failure the staged file is still there for the caller to discard.
    if (::rename(native(s.staged).constData(), target.constData()) != 0) {
        *why = QStringLiteral("'%1' yerine konamadı: %2").arg(s.target, lastError());
        return false;
    }
    syncFolder(QFileInfo(s.target).absolutePath());
    report(Step::Renamed, s.target);
    return true;
}

int clearBackups(const QString &manifest)
{
    QFile m(manifest);
    if (!m.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray &line : m.readAll().split('\n')) {
        // The empty piece after the last line end fails the suffix test. Names already gone are
        // not counted: three listed with one missing gives 2.
        const QString p = QString::fromUtf8(line).trimmed();
        // Only names this module gave: the list can remove nothing else.
        if (p.endsWith(QLatin1String(".qxold")) && ::unlink(native(p).constData()) == 0)
            ++n;
    }
    m.close();
    QFile::remove(manifest);
    return n;
}

}  // namespace FileReplace
