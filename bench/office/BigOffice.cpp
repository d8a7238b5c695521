#include "BigOffice.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace bigoffice {

using quxor::testing::DataRootBuilder;

QString code(int i)
{
    return QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'));
}

namespace {

bool copyFolder(const QString &from, const QString &to, QString *error)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).absolutePath());
        if (!QFileInfo::exists(dst) && !QFile::copy(src, dst)) {
            if (error)
                *error = QStringLiteral("'%1' kopyalanamadı").arg(dst);
            return false;
        }
    }
    return true;
}

}  // namespace

bool make(const QString &root, const Size &size, QString *error)
{
    QList<DataRootBuilder::Taxpayer> first;
    for (int y = 0; y < size.years; ++y)
        first.append({3, code(0), size.firstYear + y});
    if (!DataRootBuilder::build(root, first, error))
        return false;
    const QString saved = mdlQuxorDB::puDataRoot_str();
    mdlQuxorDB::puDataRootSet(root);
    const QString model = QDir::cleanPath(mdlQuxorDB::puMukDirOf_str(3, code(0)));
    bool ok = true;
    for (int i = 1; i < size.taxpayers && ok; ++i)
        ok = copyFolder(model, QDir::cleanPath(mdlQuxorDB::puMukDirOf_str(3, code(i))), error);
    mdlQuxorDB::puDataRootSet(saved);
    return ok;
}

QStringList yearFiles(const QString &root, const Size &size)
{
    QStringList out;
    for (int i = 0; i < size.taxpayers; ++i)
        for (int y = 0; y < size.years; ++y)
            out << DataRootBuilder::yearFile(root, {3, code(i), size.firstYear + y});
    return out;
}

}  // namespace bigoffice
