#include "quxor/core/PathCheck.h"

#include "common/data/broker/PathNames.h"
#include "common/helpers/HostSystem.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace PathCheck {

bool isFolderName(const QString &name)
{
    return PathNames::isSafeName(name);
}

QString checkDataRoot(const QString &path, QString *error)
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
    return qx::withTrailingSlash(QDir::cleanPath(p));
}

}  // namespace PathCheck
