/*
 * Keeps the named data folders in the machine-wide settings and moves the program from one data
 * root to another. Folder texts pass through withSlash before they are stored or compared, so that
 * one folder has one spelling. switchTo relies on unnamedCurrent to save a root that has no name
 * yet.
 */
#include "quxor/core/DataSources.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

namespace DataSources {

namespace {

const QString kSection = QStringLiteral("DataSources");

QString withSlash(QString f)
{
    f = QDir::fromNativeSeparators(f.trimmed());
    // "/veri//" becomes "/veri/" and a lone "/" stays. Empty text stays empty, so callers can test
    // for it.
    while (f.size() > 1 && f.endsWith(QStringLiteral("//")))
        f.chop(1);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

}  // namespace

QList<Source> list()
{
    QX_TRACE("DataSources", "list");
    QList<Source> out;
    for (const QString &name : MdlReg::RegValueNames(MdlReg::HKEY_LOCAL_MACHINE, kSection))
        out.append({name, MdlReg::RegValue(MdlReg::RegRead, kSection, name, MdlReg::kRegNotFound, MdlReg::HKEY_LOCAL_MACHINE)
                              .toString()});
    return out;
}

bool add(const QString &name, const QString &folder)
{
    if (name.trimmed().isEmpty() || folder.trimmed().isEmpty())
        return false;
    return MdlReg::RegValue(MdlReg::RegWrite, kSection, name.trimmed(), withSlash(folder), MdlReg::HKEY_LOCAL_MACHINE)
        .isValid();
}

bool remove(const QString &name)
{
    // The name must match exactly as stored. A name that is not in the list still gives true.
    for (const Source &s : list())
        if (s.name == name && sameFolder(s.folder, current()))
            return false;
    MdlReg::RegValue(MdlReg::RegDelete, kSection, name, QVariant(), MdlReg::HKEY_LOCAL_MACHINE);
    return true;
}

bool hasCommonDatabase(const QString &folder)
{
    const QString f = withSlash(folder);
    // Without the empty test the path would be relative and would look in the working directory.
    return !f.isEmpty() && DbFiles::exists(f + QStringLiteral("_data/ortak.wdb"));
}

QString folderChoice(const QString &chosen)
{
    const QString f = withSlash(chosen);
    return hasCommonDatabase(f) ? f : QString();
}

QString current()
{
    return withSlash(mdlQuxorDB::puDataRoot_str());
}

Source unnamedCurrent()
{
    const QString root = current();
    if (root.isEmpty())
        return {};
    const QList<Source> named = list();
    QSet<QString> names;
    for (const Source &s : named) {
        if (sameFolder(s.folder, root))
            return {};
        names.insert(s.name);
    }
    // cleanPath is needed because fileName of a path ending in a slash is empty. "/srv/veri/"
    // gives "veri", or "veri (2)" when that name is taken; the root "/" has no last part and is
    // named by its own text.
    const QString own = QFileInfo(QDir::cleanPath(root)).fileName();
    const QString base = own.isEmpty() ? root : own;
    QString name = base;
    for (int n = 2; names.contains(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return {name, root};
}

void switchTo(const QString &folder)
{
    QX_TRACE("DataSources", "switchTo");
    // The order matters: unnamedCurrent reads the old root, so it has to run before puDataRootSet.
    const QString f = withSlash(folder);
    // The switch is what was asked: a value that cannot be stored leaves
    // the old folder to be added again by hand.
    if (const Source left = unnamedCurrent(); !left.name.isEmpty() && !sameFolder(left.folder, f))
        (void)add(left.name, left.folder);
    // The cached connections belong to the old data root.
    mdlQuxorDB::APP_DBClose(0);
    mdlQuxorDB::puDataRootSet(f);
    // Server databases are named from their paths under the data root.
    qx::DbConnection::setDataRoot(f);
    MdlReg::RegValue(MdlReg::RegWrite, QString(), QStringLiteral("DataSource"), f, MdlReg::HKEY_LOCAL_MACHINE);
}

bool sameFolder(const QString &a, const QString &b)
{
    // This compares text only: letter case counts and links are not followed. An empty first
    // folder matches nothing.
    return !a.isEmpty() && withSlash(a) == withSlash(b);
}

}  // namespace DataSources
