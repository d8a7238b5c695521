/*
 * Gives each test a temporary folder and helpers that resolve names, write files and read them
 * back there.
 */
#include "testing/TempDirTest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace quxor::testing {

void TempDirTest::SetUp()
{
    ASSERT_TRUE(tmp_.isValid());
}

QString TempDirTest::path(const QString &name) const
{
    return name.isEmpty() ? tmp_.path() : QDir(tmp_.path()).filePath(name);
}

QString TempDirTest::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString p = path(name);
    // QFile creates no folders, so a name like "a/b.txt" needs "a" made first.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return p;
}

QByteArray TempDirTest::readFile(const QString &name) const
{
    // An absolute name, such as writeFile returns, is read as it stands.
    QFile f(QFileInfo(name).isAbsolute() ? name : path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace quxor::testing
