#include "quxor/core/DataSources.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QDir>

namespace DataSources {

namespace {

const QString kSection = QStringLiteral("DataSources");

QString withSlash(QString f)
{
    f = QDir::fromNativeSeparators(f.trimmed());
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
    for (const Source &s : list())
        if (s.name == name && sameFolder(s.folder, current()))
            return false;
    MdlReg::RegValue(MdlReg::RegDelete, kSection, name, QVariant(), MdlReg::HKEY_LOCAL_MACHINE);
    return true;
}

bool hasCommonDatabase(const QString &folder)
{
    const QString f = withSlash(folder);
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

void switchTo(const QString &folder)
{
    QX_TRACE("DataSources", "switchTo");
    const QString f = withSlash(folder);
    // The cached connections belong to the old data root.
    mdlQuxorDB::APP_DBClose(0);
    mdlQuxorDB::puDataRootSet(f);
    // Server databases are named from their paths under the data root.
    qx::DbConnection::setDataRoot(f);
    MdlReg::RegValue(MdlReg::RegWrite, QString(), QStringLiteral("DataSource"), f, MdlReg::HKEY_LOCAL_MACHINE);
}

bool sameFolder(const QString &a, const QString &b)
{
    return !a.isEmpty() && withSlash(a) == withSlash(b);
}

}  // namespace DataSources
