/*
 * Checks and joins path parts as plain text, without touching the disk. The relative path check
 * and the join both rest on the single-name check, so a tightened rule there reaches both.
 */
#include "common/data/broker/PathNames.h"

#include <QtCore/QStringList>

namespace PathNames {

bool isSafeName(const QString &name)
{
    // Two dots are refused anywhere in the name, so "a..b" fails too.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // A leading or trailing blank makes names that look alike but are not.
    return name.trimmed() == name;
}

bool isSafeRelativePath(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.isEmpty() || p.startsWith(u'/'))
        return false;
    // Empty parts are skipped, so "a//b" and "a/" pass, while "C:/a" fails on its colon.
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts) {
        if (!isSafeName(part))
            return false;
    }
    return true;
}

QString withTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    QString f = folder;
    f.replace(u'\\', u'/');
    // The length test keeps a lone "/", so the root is not turned into an empty path.
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    if (f == QLatin1String("/"))
        return f;
    return f + u'/';
}

QString joinSafe(const QString &folder, const QString &name)
{
    if (!isSafeName(name))
        return QString();
    // An empty folder adds no separator, so the result is then the bare name.
    return withTrailingSeparator(folder) + name;
}

QString lastComponent(const QString &folder)
{
    QString f = folder;
    f.replace(u'\\', u'/');
    while (f.endsWith(u'/'))
        f.chop(1);
    const int i = f.lastIndexOf(u'/');
    return i < 0 ? f : f.mid(i + 1);
}

}  // namespace PathNames
