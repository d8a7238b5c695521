/*
 * Tries a fixed list of places in order and returns the first one that is a regular file, as an
 * absolute path.
 */
#include "common/services/MdlQuxorGenel_DefaultTheme.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace MdlQuxorGenel {

QString defaultThemePackage()
{
    const QString name = QStringLiteral("quxor.theme");
    QStringList places;
    // The program's folder is known only once an application object exists; without one, only the
    // build folder can be searched.
    if (QCoreApplication::instance()) {
        const QDir app(QCoreApplication::applicationDirPath());
        places << app.filePath(name) << app.filePath(QStringLiteral("data/") + name)
               << app.filePath(QStringLiteral("../share/quxor/") + name);
    }
#ifdef QUXOR_BUILD_DIR
    places << QStringLiteral(QUXOR_BUILD_DIR "/data/") + name;
#endif
    for (const QString &p : places)
        if (QFileInfo(p).isFile())
            return QFileInfo(p).absoluteFilePath();
    return QString();
}

}  // namespace MdlQuxorGenel
