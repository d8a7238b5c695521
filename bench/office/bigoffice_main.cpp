// Makes the big office of the benchmarks under a folder:
//   quxor_bench_office <folder> [taxpayers (500)] [years (3)] [first year (2022)]
#include "BigOffice.h"

#include "common/data/broker/mdlQuxorDB.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>

#include <cstdio>

// Exits with 2 when the folder is not given, 1 when the build fails and 0 when it succeeds. The
// options are positional, so giving years means giving taxpayers first.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        std::fprintf(stderr, "usage: quxor_bench_office <folder> [taxpayers] [years] [first year]\n");
        return 2;
    }
    bigoffice::Size size;
    if (a.size() > 2)
        size.taxpayers = a[2].toInt();
    if (a.size() > 3)
        size.years = a[3].toInt();
    if (a.size() > 4)
        size.firstYear = a[4].toInt();
    QString root = QDir(a[1]).absolutePath();
    // make() needs the ending slash; absolutePath() leaves it off except for a bare root such as
    // "/".
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QDir().mkpath(root);
    mdlQuxorDB::setModuleKind(3);
    QElapsedTimer t;
    // Started after the setup, so the printed time covers make() alone, and is short when the
    // files already exist.
    t.start();
    QString err;
    if (!bigoffice::make(root, size, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    std::printf("%d taxpayers x %d years under %s in %.1f s\n", size.taxpayers, size.years, qPrintable(root),
                t.elapsed() / 1000.0);
    return 0;
}
