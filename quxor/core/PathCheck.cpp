#include "quxor/core/PathCheck.h"

#include "common/data/broker/PathNames.h"
#include "common/helpers/HostSystem.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace PathCheck {

namespace {

// Folders of the system itself: never a data root, neither they nor anything
// below them (a data root there would read or write the system's files).
bool pcUnderSystemTree(const QString &p)
{
    static const char *const trees[] = {"/etc", "/proc", "/sys", "/dev", "/boot", "/run", "/bin",
                                        "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/usr"};
    for (const char *t : trees) {
        const QString tree = QString::fromLatin1(t);
        if (p == tree || p.startsWith(tree + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Folders that hold everything else: a data root may lie below them, never be them.
bool pcIsTopFolder(const QString &p)
{
    static const char *const tops[] = {"/", "/home", "/root", "/var", "/tmp", "/opt", "/srv", "/mnt", "/media"};
    for (const char *t : tops)
        if (p == QLatin1String(t))
            return true;
    const QString home = QDir(QDir::homePath()).canonicalPath();
    return !home.isEmpty() && p == home;
}

}  // namespace

bool isFolderName(const QString &name)
{
    return PathNames::isSafeName(name);
}

QString checkDataRoot(const QString &path, QString *error, RootUse use)
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    if (p.isEmpty())
        return fail(QStringLiteral("Veri kaynağı tanımlı değil!.."));
    if (!QDir::isAbsolutePath(p))
        return fail(QStringLiteral("Veri kaynağı '%1' tam bir klasör yolu değil!..").arg(path));
    const QString rel = p.mid(1);
    if (!rel.isEmpty() && !PathNames::isSafeRelativePath(rel.endsWith(QLatin1Char('/')) ? rel.chopped(1) : rel))
        return fail(QStringLiteral("Veri kaynağı '%1' geçersiz bir klasör adı içeriyor!..").arg(path));
    if (!QFileInfo(p).isDir())
        return fail(QStringLiteral("Veri kaynağı '%1' bulunamıyor!..").arg(path));
    // Links are followed: a plain name that leads into the system is refused too.
    const QString clean = QDir::cleanPath(p);
    const QString real = QFileInfo(clean).canonicalFilePath();
    for (const QString &q : {clean, real})
        if (!q.isEmpty() && (pcUnderSystemTree(q) || pcIsTopFolder(q)))
            return fail(QStringLiteral("'%1' bir sistem klasörü; veri kaynağı olarak kullanılamaz!..").arg(path));
    const QDir dir(clean);
    const bool layout = QFileInfo(dir.filePath(QStringLiteral("_data"))).isDir();
    const bool empty = dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (!layout && !(use == RootUse::NewInstallation && empty))
        return fail(QStringLiteral("'%1' bir veri klasörü değil ('_data' klasörü yok)!..").arg(path));
    return qx::withTrailingSlash(clean);
}

}  // namespace PathCheck
