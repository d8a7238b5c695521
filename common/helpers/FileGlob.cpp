/*
 * Expands wildcard paths and deletes, trashes or copies what they name. Pattern matching
 * translates * and ? into a regular expression and is applied to the entries of a single folder.
 * Deletion can go through the trash, which first reserves a name with an info record and then
 * renames or copies the item. File copies go through a temporary file, so an interrupted copy does
 * not replace the target. Failures come back as false or an empty list.
 */
#include "common/helpers/FileGlob.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QDateTime>
#include <QtCore/QUrl>

namespace qx {

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool fileNameMatches(const QString &name, const QString &pattern)
{
    // Handled apart because as an ordinary pattern "*.*" would demand a dot and miss a name such
    // as README.
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    QString rx;
    // Characters other than the two wildcards are escaped, so a*.txt becomes a.*\.txt and its dot
    // matches only a dot.
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole name: *.txt does not match a.txt.bak.
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QStringList expandFilePattern(const QString &path, bool filesOnly)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        return {};
    // With a trailing slash fileName() would be empty. The size check keeps the root "/" intact.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QFileInfo fi(p);
    const QString name = fi.fileName();
    // Only the last component is expanded; a * or ? in a parent folder is taken literally.
    if (!hasWildcard(name)) {
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to
        // still find the link itself.
        if (!fi.exists() && !fi.isSymLink())
            return {};
        if (filesOnly && fi.isDir())
            return {};
        return {fi.absoluteFilePath()};
    }
    QDir dir = fi.dir();
    if (!dir.exists())
        return {};
    QStringList out;
    const QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System | (filesOnly ? QDir::Filters() : QDir::Dirs)
        | QDir::NoDotAndDotDot;
    for (const QFileInfo &e : dir.entryInfoList(filters, QDir::Name))
        if (fileNameMatches(e.fileName(), name))
            out << e.absoluteFilePath();
    return out;
}

QString trashFolder()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, so the trash never depends on the current folder.
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    return home + QStringLiteral("/Trash");
}

namespace {

bool copyTree(const QString &from, const QString &to)
{
    const QFileInfo fi(from);
    // Links are tested first, so a link to a folder is never walked into and link cycles cannot
    // cause endless recursion.
    if (fi.isSymLink() || fi.isFile())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    const QStringList names =
        QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &n : names) {
        if (!copyTree(from + QLatin1Char('/') + n, to + QLatin1Char('/') + n))
            return false;
    }
    return true;
}

}  // namespace

// The order matters: the info record is reserved and written first, then the item is renamed, and
// only if that fails is it copied and the original removed. The optional error receives a message
// on each failing path.
bool moveToTrash(const QString &path, QString *error)
{
    const QFileInfo src(path);
    const QString abs = src.absoluteFilePath();
    if (!src.exists() && !src.isSymLink()) {
        if (error)
            *error = QStringLiteral("'%1' bulunamadı.").arg(QDir::toNativeSeparators(abs));
        return false;
    }
    const QString trash = trashFolder();
    const QString files = trash + QStringLiteral("/files/");
    const QString info = trash + QStringLiteral("/info/");
    if (!QDir().mkpath(files) || !QDir().mkpath(info)) {
        if (error)
            *error = QStringLiteral("Çöp kutusu klasörü oluşturulamadı.");
        return false;
    }
    // The name is reserved by creating its .trashinfo exclusively.
    const QString base = src.fileName();
    QString name = base;
    QFile infoFile;
    for (int n = 2;; ++n) {
        infoFile.setFileName(info + name + QStringLiteral(".trashinfo"));
        // NewOnly fails if the record already exists, so two programs cannot reserve the same
        // name. For report.txt the attempts run report.txt, report.txt.2, report.txt.3.
        if (!QFileInfo::exists(files + name) && infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        // The limit also ends the loop when the info folder is not writable, since the open then
        // fails for every name.
        if (n > 10000) {
            if (error)
                *error = QStringLiteral("Çöp kutusunda yer ayrılamadı.");
            return false;
        }
        name = base + QLatin1Char('.') + QString::number(n);
    }
    // Percent encoding leaves "/" readable, turns a space into %20 and keeps a line break in a
    // file name from adding a line to the record.
    const QByteArray body = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(abs, "/") + "\nDeletionDate=" +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
                            "\n";
    // Flushing brings out write errors, such as a full disk, before the original is touched.
    const bool written = infoFile.write(body) == body.size() && infoFile.flush();
    infoFile.close();
    const QString target = files + name;
    bool moved = written && QFile::rename(abs, target);
    if (written && !moved) {
        // Another file system: copy whole, then remove the original.
        const bool copied = copyTree(abs, target);
        if (!copied) {
            // The original stays whole: drop the partial copy.
            if (QFileInfo(target).isDir())
                QDir(target).removeRecursively();
            else
                QFile::remove(target);
        } else {
            // The whole copy is in the trash now; whatever of the original
            // cannot be removed stays where it was.
            moved = src.isDir() && !src.isSymLink() ? QDir(abs).removeRecursively() : QFile::remove(abs);
            // The record stays in this case, because the trash holds a full copy that still needs
            // its original path.
            if (!moved) {
                if (error)
                    *error = QStringLiteral("'%1' tamamen kaldırılamadı; bir kopyası çöp kutusunda.")
                                 .arg(QDir::toNativeSeparators(abs));
                return false;
            }
        }
    }
    if (!moved) {
        // Nothing in the files folder belongs to this record any more, and leaving it would keep
        // the name occupied.
        QFile::remove(infoFile.fileName());
        if (error)
            *error = QStringLiteral("'%1' çöp kutusuna taşınamadı.").arg(QDir::toNativeSeparators(abs));
        return false;
    }
    return true;
}

bool removePath(const QString &path, bool toTrash)
{
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return false;
    // If the trash cannot take the path, control falls through and the path is deleted
    // permanently.
    if (toTrash && moveToTrash(path))
        return true;
    // A link to a folder goes to QFile::remove, which deletes the link and leaves the folder
    // behind it alone.
    if (fi.isDir() && !fi.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool copyFileSafely(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buf[64 * 1024];
    for (;;) {
        // A negative count is a read error and zero is the end of the file; only the latter leads
        // to the commit.
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buf, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    // The target is replaced here and not earlier, so the result must be checked even when every
    // write succeeded.
    return out.commit();
}

bool copyPath(const QString &source, const QString &target)
{
    const QFileInfo fi(source);
    if (!fi.isDir())
        return copyFileSafely(source, target);
    if (!QDir().mkpath(target))
        return false;
    // In the loop the recursive call stands before "&& ok", so the remaining entries are still
    // copied after a failure and only the result reports it.
    bool ok = true;
    const QDir src(source);
    for (const QFileInfo &e : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        ok = copyPath(e.absoluteFilePath(), QDir(target).filePath(e.fileName())) && ok;
    return ok;
}

}  // namespace qx
