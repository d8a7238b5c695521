// Builds the common database files of a data root from the master data text:
//   quxor_masterdb <data folder> <output root>
// The files go to <output root>/_data/…; existing ones are replaced.
#include "common/data/broker/CommonFilesBuilder.h"
#include "common/data/broker/MasterData.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: quxor_masterdb <data folder> <output root>\n");
        return 2;
    }
    MasterData data;
    QString error;
    if (!data.load(args.at(1), &error)) {
        std::fprintf(stderr, "quxor_masterdb: %s\n", qPrintable(error));
        return 1;
    }
    QDir().mkpath(args.at(2));
    if (!CommonFilesBuilder::build(data, args.at(2), true, &error)) {
        std::fprintf(stderr, "quxor_masterdb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
