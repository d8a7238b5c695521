#pragma once

#include "common/data/broker/MasterSchema.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QDir;

// Rows of one table of a common database file, as authored in data/rows.
struct MasterRows {
    QString file;              // database file the rows go to: "ortak", "ortaktnm" …
    QString table;
    QStringList columns;
    QList<QStringList> rows;   // texts; "" is a Null
    QStringList sources;       // "# source:" lines of the file
};

// The whole master data set under data/: the version (data/VERSION), the
// schema (data/schema/*.schema), the rows (data/rows/<file>/<table>.csv) and
// the parameters kept as documents (data/params/<file>/<section>/<key>.*).
class MasterData
{
public:
    QString version = QStringLiteral("00.00.0000");
    MasterSchema schema;
    QList<MasterRows> rows;

    // Loads the folder; false with a message naming file and line on a fault.
    [[nodiscard]] bool load(const QString &folder, QString *error);

    QList<const MasterRows *> rowsFor(const QString &file) const;

    // Semicolon-separated rows, double quotes around fields that hold ';',
    // '"' or line breaks ("" inside quotes is one '"'); '#' starts a comment
    // line. The first row names the columns.
    [[nodiscard]] static bool parseCsv(const QString &text, const QString &source, MasterRows *out,
                         QString *error);

private:
    [[nodiscard]] bool loadParameterFiles(const QDir &dir, QString *error);
};

// The database kind of each generated common file and its place under the
// data root.
struct MasterFile {
    QString name;       // "ortak"
    int dbKind;         // master-schema database kind
    QString relPath;    // "_data/ortak.wdb"
};
const QList<MasterFile> &masterFiles();
