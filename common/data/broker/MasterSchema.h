#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The master schema: which tables, fields, indexes and stored views each
// database kind of each module must have. It is authored as text under data/,
// built into the master tables of the common database, and read back from
// there by the schema repair.
//
// Database kinds of the master tables:
//   1 common database, 2 taxpayer-year file, 3 per-taxpayer file (demirbas),
//   4 common definitions, 5 office current accounts, 6 office log,
//   7 voucher work template, 8 lock database, 9 payroll common,
//   10 statements database.
// Tags are written "{3}{5}"; "*" matches every kind; kind 0 asks for every tag.

struct MasterField {
    QString name;
    QString type;        // TXT, MEMO, BYTE, INT, LNG, DBL, SNG, CUR, DATE, BOOLEAN, COUNTER, BLOB
    int size = 0;        // TXT only; 0 means 255
    QString dbDefault;   // SQL literal of the layer dialect, "" for none
    bool key = false;
    int order = 0;
    // How the column travels to the ledger-declaration service (a "map" line):
    // its JSON member on upload and in lists, the member read for it on
    // download, the process tags it takes part in, whether it is sent in
    // every process (-1 in the master table), the default of a new row
    // ("now()" today), whether it must be filled, and its value-list query.
    QString jsonName;
    QString jsonDownloadName;
    QString process;
    bool sentInAll = false;
    QString mapDefault;
    bool required = false;
    QString valueListQuery;
};

struct MasterIndex {
    QString name;
    QStringList fields;
    bool unique = false;
};

struct MasterTable {
    int ref = 0;
    QString name;
    QString modules = QStringLiteral("*");
    QString dbs;
    // The table's JSON collection and its service path (or "urlkey:{…}").
    QString jsonName;
    QString link;
    // "Copy" mode runs it on the target after the schema is complete:
    // typically an INSERT … SELECT from "{olddb}" (the previous year's file).
    QString copySql;
    // Run on a file that already held tables, once the repair created this
    // table or added one of its fields there: the shipped rows and values
    // that a new file gets from the master rows. Written to be run again.
    QString fillSql;
    QList<MasterField> fields;
    QList<MasterIndex> indexes;
    // Indexes older files may hold that the table no longer has ("drop
    // index <name>" in the schema text): the repair drops them.
    QStringList droppedIndexes;

    const MasterField *field(const QString &fieldName) const;
};

struct MasterView {
    QString name;
    QString modules = QStringLiteral("*");
    QString dbs;
    int order = 0;
    QString sql;
};

class MasterSchema
{
public:
    QList<MasterTable> tables;
    QList<MasterView> views;

    [[nodiscard]] static bool tagMatches(const QString &tags, int kind);

    QList<const MasterTable *> tablesFor(int moduleKind, int dbKind) const;
    QList<const MasterView *> viewsFor(int moduleKind, int dbKind) const;
    const MasterTable *table(const QString &name) const;

    // Parses schema text and appends what it defines. On a fault returns
    // false with "<source>:<line>: <reason>" in *error and adds nothing.
    [[nodiscard]] bool parse(const QString &text, const QString &source, QString *error);

    // A digest of the definitions for one module and database kind; equal
    // digests mean equal schemas.
    QByteArray digest(int moduleKind, int dbKind) const;
};
