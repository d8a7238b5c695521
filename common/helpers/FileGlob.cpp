#include "common/helpers/FileGlob.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

namespace qx {

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool fileNameMatches(const QString &name, const QString &pattern)
{
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    QString rx;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QStringList expandFilePattern(const QString &path, bool filesOnly)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        return {};
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QFileInfo fi(p);
    const QString name = fi.fileName();
    if (!hasWildcard(name)) {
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

bool removePath(const QString &path, bool toTrash)
{
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return false;
    if (toTrash && QFile::moveToTrash(path))
        return true;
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
    return out.commit();
}

bool copyPath(const QString &source, const QString &target)
{
    const QFileInfo fi(source);
    if (!fi.isDir())
        return copyFileSafely(source, target);
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    const QDir src(source);
    for (const QFileInfo &e : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        ok = copyPath(e.absoluteFilePath(), QDir(target).filePath(e.fileName())) && ok;
    return ok;
}

}  // namespace qx
