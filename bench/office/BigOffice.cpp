#include "BigOffice.h"

#include "common/data/DbConnection.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QDate>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace bigoffice {

using quxor::testing::DataRootBuilder;

Size sizeFromEnvironment()
{
    Size s;
    bool ok = false;
    const int n = qgetenv("QUXOR_BENCH_OFFICE_TAXPAYERS").toInt(&ok);
    if (ok && n > 0)
        s.taxpayers = n;
    return s;
}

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

// The firm row of a year file, for its whole year, when it has none.
bool addFirm(const QString &file, int year, QString *error)
{
    const qx::DbConnectionPtr cn = qx::DbConnection::open(file, qx::DbEngine::Sqlite);
    qx::DbStatus st;
    qx::DbRows r;
    bool ok = cn && cn->execRows(QStringLiteral("SELECT COUNT(*) FROM \"MUH_Firma\""), {}, &r, &st);
    if (ok && !r.rows.empty() && r.rows.front().value(0).toInt() == 0)
        ok = cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) "
                                     "VALUES ( ?, ?, ?, 1 )"),
                      {QStringLiteral("Büyük Ofis Mükellefi"), qx::dayNumber(QDate(year, 1, 1)),
                       qx::dayNumber(QDate(year, 12, 31))},
                      &st);
    if (cn)
        cn->close();
    if (!ok && error)
        *error = QStringLiteral("'%1': %2").arg(file, st.message);
    return ok;
}

}  // namespace

bool make(const QString &root, const Size &size, QString *error)
{
    QList<DataRootBuilder::Taxpayer> first;
    for (int y = 0; y < size.years; ++y)
        first.append({3, code(0), size.firstYear + y});
    if (!DataRootBuilder::build(root, first, error))
        return false;
    for (const DataRootBuilder::Taxpayer &t : first)
        if (!addFirm(DataRootBuilder::yearFile(root, t), t.year, error))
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
