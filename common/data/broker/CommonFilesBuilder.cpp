/*
 * Turns the master data into finished database files. build() picks the files to make and has each
 * made under a ".new" name, buildFile() fills one database, and insertRows() puts one table's
 * authored rows into it. Inside buildFile() the header, the tables and the rows follow in that
 * order, since the rows need their tables. Cell texts become typed values just before they are
 * bound, so a bad cell is reported by file, table and row. A failed step ends the run with false
 * and a message for the steps that supply one.
 */
#include "common/data/broker/CommonFilesBuilder.h"
#include "common/data/broker/DbFiles.h"

#include "common/data/broker/DbSchemaTarget.h"
#include "common/data/broker/SchemaRepair.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

// Converts one authored cell to the value bound for its field type. A false `ok` means the text
// does not fit the type; insertRows() then gives up the whole table.
QVariant cfbTyped(const MasterField *f, const QString &text, bool *ok)
{
    *ok = true;
    // An empty cell is valid for every type, BLOB included, and becomes NULL, so an empty TXT is
    // NULL and not "". BOOLEAN is the exception and gets 0.
    if (text.isEmpty())
        return f->type == QLatin1String("BOOLEAN") ? QVariant(0) : QVariant();
    const QString t = f->type;
    if (t == QLatin1String("TXT") || t == QLatin1String("MEMO"))
        return text;
    if (t == QLatin1String("BOOLEAN")) {
        // True is stored as -1, as Jet does. A "1" matches neither branch and is refused.
        if (text == QLatin1String("-1") || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1;
        if (text == QLatin1String("0") || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        *ok = false;
        return QVariant();
    }
    if (t == QLatin1String("DATE")) {
        // A date is kept as a day number, the same form jet_dateserial returns, so "05.03.2024"
        // goes in as a number and not as text.
        const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        *ok = d.isValid();
        return d.isValid() ? QVariant(qx::dayNumber(d)) : QVariant();
    }
    if (t == QLatin1String("BLOB")) {
        *ok = false;
        return QVariant();
    }
    if (t == QLatin1String("DBL") || t == QLatin1String("SNG") || t == QLatin1String("CUR")) {
        const double v = text.toDouble(ok);
        return v;
    }
    // Every remaining type, COUNTER among them, is taken as a whole number, so "1.5" is refused
    // here.
    const qlonglong v = text.toLongLong(ok);
    return v;
}

}  // namespace

// Opens no transaction of its own; buildFile() holds one around all tables and rolls it back when
// this returns false.
bool CommonFilesBuilder::insertRows(const qx::DbConnectionPtr &cn, const MasterTable &table, const MasterRows &rows,
                                    QString *error)
{
    QStringList cols;
    QStringList marks;
    QList<const MasterField *> fields;
    for (const QString &c : rows.columns) {
        const MasterField *f = table.field(c);
        fields.append(f);
        cols.append(qx::SqlDialect::quoteName(f->name));
        marks.append(QStringLiteral("?"));
    }
    // For a table T with columns A and B this gives INSERT INTO "T" ("A", "B") VALUES (?, ?).
    // `fields`, `cols` and `marks` grow together, so position i means the same column in all
    // three.
    const QString sql = QStringLiteral("INSERT INTO ") + qx::SqlDialect::quoteName(table.name) + QStringLiteral(" (")
        + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
    // All rows are converted before the first one is sent, so a bad cell in the last row still
    // leaves this table untouched.
    QList<QVariantList> batch;
    batch.reserve(rows.rows.size());
    for (int r = 0; r < rows.rows.size(); ++r) {
        QVariantList values;
        for (int i = 0; i < fields.size(); ++i) {
            bool ok = true;
            values.append(cfbTyped(fields[i], rows.rows[r][i], &ok));
            if (!ok) {
                if (error)
                    *error = rows.file + u'/' + rows.table + QStringLiteral(".csv: row ") + QString::number(r + 1)
                        + QStringLiteral(": bad value for ") + fields[i]->name;
                return false;
            }
        }
        batch.append(std::move(values));
    }
    qx::DbStatus st;
    // Zero-based like `r` above; both messages add 1, so index 2 is reported as row 3.
    int failed = -1;
    if (!cn->execMany(sql, batch, &st, &failed)) {
        if (error)
            *error = rows.file + u'/' + rows.table + QStringLiteral(".csv: row ") + QString::number(failed + 1)
                + QStringLiteral(": ") + st.message;
        return false;
    }
    // Rows that bring their own counter values: the counter goes on after
    // the highest of them (PostgreSQL's sequence would hand out 1 again).
    for (const MasterField *f : std::as_const(fields)) {
        // Needed only when the authored columns include the counter itself. One call serves the
        // table, hence the break.
        if (f->type == QLatin1String("COUNTER")) {
            if (!cn->seedCounter(table.name, 1, &st)) {
                if (error)
                    *error = rows.file + u'/' + rows.table + QStringLiteral(".csv: ") + st.message;
                return false;
            }
            break;
        }
    }
    return true;
}

bool CommonFilesBuilder::buildFile(const MasterData &data, const MasterFile &file, const QString &path,
                                   QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    qx::DbStatus st;
    qx::DbConnectionPtr cn = qx::DbConnection::create(path, mdlDBVersion::engine(), &st);
    if (!cn) {
        if (error)
            *error = path + QStringLiteral(": ") + st.message;
        return false;
    }
    // From here on each step runs only if the ones before it succeeded; a failure falls through to
    // the common close and remove at the end.
    bool ok = mdlDBVersion::ensureHeader(cn);
    DbSchemaTarget target(cn, nullptr);
    QString why;
    if (ok) {
        const int rc = SchemaRepair::run(data.schema, 0, file.dbKind, target, QStringLiteral("Repair"), data.version, &why);
        ok = rc == SchemaRepair::Ok;
    }
    if (ok && file.dbKind == 1)
        ok = mdlQuxorDB::writeMasterSchema(cn, data.schema, &why);
    if (ok) {
        // One transaction spans the rows of all tables, so a fault in any of them leaves no rows
        // of the earlier ones.
        ok = cn->begin(&st);
        if (!ok)
            why = st.message;
        for (const MasterRows *rows : data.rowsFor(file.name)) {
            if (!ok)
                break;
            const MasterTable *t = data.schema.table(rows->table);
            // Rows for a table that is not in the schema, or not tagged for this kind of database,
            // fail the build instead of being skipped.
            if (!t || !MasterSchema::tagMatches(t->dbs, file.dbKind)) {
                why = rows->file + u'/' + rows->table + QStringLiteral(".csv: the table does not belong to this file");
                ok = false;
                break;
            }
            if (!insertRows(cn, *t, *rows, &why)) {
                ok = false;
                break;
            }
        }
        if (ok)
            ok = cn->commit(&st);
        else
            cn->rollback(&st);
    }
    // Closed on success and failure alike, before the file is removed here or renamed by build().
    cn->close();
    if (!ok) {
        // The build's failure is what the caller hears; a file left behind is
        // made again by the next build.
        (void)qx::DbConnection::remove(path, mdlDBVersion::engine());
        if (error)
            *error = file.name + QStringLiteral(": ") + why;
    }
    return ok;
}

// Stops at the first failure; files finished before it stay in place. An existing file kept
// because `replace` is false counts as success.
bool CommonFilesBuilder::build(const MasterData &data, const QString &root, bool replace, QString *error,
                               const QStringList &only)
{
    const QString base = QDir(root).absolutePath() + u'/';
    for (const MasterFile &f : masterFiles()) {
        if (!only.isEmpty() && !only.contains(f.name))
            continue;
        const QString path = base + f.relPath;
        const bool exists = qx::DbConnection::exists(path, mdlDBVersion::engine());
        if (exists && !replace)
            continue;
        if (mdlDBVersion::engine() == qx::DbEngine::Sqlite) {
            const QString tmp = path + QStringLiteral(".new");
            QFile::remove(tmp);
            if (!buildFile(data, f, tmp, error))
                return false;
            // QFile::rename() does not overwrite, so the old file has to go first. It goes only
            // now, when its successor is complete.
            if (exists)
                QFile::remove(path);
            if (!QFile::rename(tmp, path)) {
                if (error)
                    *error = path + QStringLiteral(": cannot be written");
                return false;
            }
        } else {
            // Built under a temporary name too: a kill part-way never leaves a
            // half-built schema under the real name, which a later build would keep.
            const QString tmp = path + QStringLiteral(".new");
            if (qx::DbConnection::exists(tmp, mdlDBVersion::engine()) && !qx::DbConnection::remove(tmp, mdlDBVersion::engine()))
                return false;
            if (!buildFile(data, f, tmp, error))
                return false;
            // DbFiles::rename() refuses a target that exists, so the old database is dropped
            // before the move.
            if (exists && !qx::DbConnection::remove(path, mdlDBVersion::engine()))
                return false;
            const qx::DbStatus st = DbFiles::rename(tmp, path);
            if (!st.ok()) {
                if (error)
                    *error = path + QStringLiteral(": ") + st.message;
                return false;
            }
        }
    }
    return true;
}
