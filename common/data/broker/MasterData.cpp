/*
 * Reads a data folder into the members version, schema and rows, checking it as it goes. load
 * takes the optional VERSION file, then the schema files, then the CSV files under rows/, which
 * parseCsv splits into columns and records, and last the parameter documents, which
 * loadParameterFiles turns into rows of the same shape. The order matters: rows are checked
 * against the schema, and parameters against the rows already loaded. The first failure stops the
 * load with a message naming the source, and what was read up to then stays in the members.
 * Afterwards rowsFor picks out the rows of one database file.
 */
#include "common/data/broker/MasterData.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace {

// Reads the whole file as UTF-8. It is not opened in text mode, so carriage returns arrive as they
// are and the callers deal with them. `error` may be null, which load uses for a file that need
// not exist.
bool dataReadText(const QString &path, QString *text, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": cannot be read");
        return false;
    }
    *text = QString::fromUtf8(f.readAll());
    return true;
}

}  // namespace

// The name in each entry is also the name a folder under rows/ or params/ must have, compared
// exactly and with case. The list is built on the first call and lives until the program ends, so
// the reference may be kept.
const QList<MasterFile> &masterFiles()
{
    static const QList<MasterFile> files = {
        {QStringLiteral("ortak"), 1, QStringLiteral("_data/ortak.wdb")},
        {QStringLiteral("ortaktnm"), 4, QStringLiteral("_data/ortaktnm.wdb")},
        {QStringLiteral("lockchck"), 8, QStringLiteral("_data/lockchck.wdb")},
        {QStringLiteral("demirbas"), 3, QStringLiteral("_data/demirbas.wdb")},
        {QStringLiteral("prsortak"), 9, QStringLiteral("_data/_personel/prsortak.wdb")},
        {QStringLiteral("muh_tmp"), 7, QStringLiteral("_data/_muhasebe/_muhkaynak/muh_tmp.wdb")},
        // The business ledger's work template: the side-by-side book's table; the
        // stock work file makes its own.
        {QStringLiteral("isl_tmp"), 11, QStringLiteral("_data/_isletme/_islkaynak/isl_tmp.wdb")},
        {QStringLiteral("carioto"), 5, QStringLiteral("_data/_otomasyon/_otokaynak/xxxxcarioto.wdb")},
        {QStringLiteral("logoto"), 6, QStringLiteral("_data/_otomasyon/_otokaynak/XXXXlogoto.wdb")},
    };
    return files;
}

// Walks the text once, character by character, with semicolons between fields. A field may be
// quoted, and then holds semicolons, line breaks and doubled quotes: "a""b";c gives the two fields
// a"b and c. The first record becomes the columns and the others the rows; a text with a column
// line alone is valid and gives no rows. `out` gets its columns and rows only after the whole text
// has been split, but source comments are added along the way.
bool MasterData::parseCsv(const QString &text, const QString &source, MasterRows *out,
                          QString *error)
{
    QList<QStringList> records;
    QStringList cur;
    QString field;
    bool inQuotes = false;
    bool atLineStart = true;
    bool fieldQuoted = false;
    int line = 1;
    int recordLine = 1;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"') {
                // Two quotes in a row stand for one, and the second is skipped here so that it
                // does not close the field.
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                // Dropping the carriage return makes a line break inside quotes a plain newline,
                // whichever line ending the file has.
                if (c != u'\r')
                    field += c;
            }
            continue;
        }
        if (atLineStart) {
            recordLine = line;
            // A hash opens a comment only as the first character of a line outside quotes;
            // anywhere else it is data.
            if (c == u'#') {
                const int end = text.indexOf(u'\n', i);
                const QString comment = text.mid(i + 1, (end < 0 ? n : end) - i - 1).trimmed();
                if (comment.startsWith(QLatin1String("source:")))
                    out->sources.append(comment.mid(7).trimmed());
                // `i` is left on the newline and the loop steps over it, so the next character is
                // again at a line start.
                i = end < 0 ? n : end;
                ++line;
                continue;
            }
            // An empty line is no record. In a table of one column, an empty value must therefore
            // be written as a pair of quotes.
            if (c == u'\n') {
                ++line;
                continue;
            }
            if (c == u'\r')
                continue;
            atLineStart = false;
        }
        // A quote opens a quoted field only at its very start; in the middle of an unquoted field
        // it is an ordinary character. `fieldQuoted` stays set after the closing quote, so that in
        // ""x the x is refused instead of being joined to the field.
        if (c == u'"' && field.isEmpty() && !fieldQuoted) {
            inQuotes = true;
            fieldQuoted = true;
        } else if (c == u';') {
            cur.append(field);
            field.clear();
            fieldQuoted = false;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\n')
                ++line;
            // A carriage return and newline together end one record, not two, so the newline is
            // consumed with it.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
                ++i;
                ++line;
            }
            cur.append(field);
            field.clear();
            fieldQuoted = false;
            records.append(cur);
            cur.clear();
            atLineStart = true;
        } else if (fieldQuoted) {
            if (error)
                *error = source + u':' + QString::number(line) + QStringLiteral(": text after a closing quote");
            return false;
        } else {
            field += c;
        }
    }
    // The message gives the line where the record began, since an unclosed quote swallows
    // everything up to the end of the text.
    if (inQuotes) {
        if (error)
            *error = source + u':' + QString::number(recordLine) + QStringLiteral(": unclosed quote");
        return false;
    }
    // The last line may lack a line break; its record is still open here and must be added by
    // hand.
    if (!atLineStart) {
        cur.append(field);
        records.append(cur);
    }
    if (records.isEmpty()) {
        if (error)
            *error = source + QStringLiteral(": no column line");
        return false;
    }
    out->columns = records.takeFirst();
    // Only column names are trimmed, so they can be matched with the schema. Blanks around values
    // are kept as data.
    for (QString &c : out->columns)
        c = c.trimmed();
    // Line numbers are approximate once quoted fields span lines; the row
    // number in the message still finds the row.
    for (int r = 0; r < records.size(); ++r) {
        // The count must match exactly, and a closing semicolon counts as one more, empty field:
        // 1;2; has three. Later code relies on this when it reads a row by the index of a column.
        if (records[r].size() != out->columns.size()) {
            if (error)
                *error = source + QStringLiteral(": row ") + QString::number(r + 1) + QStringLiteral(" has ")
                    + QString::number(records[r].size()) + QStringLiteral(" fields, expected ")
                    + QString::number(out->columns.size());
            return false;
        }
    }
    out->rows = records;
    return true;
}

// A missing VERSION leaves `version` as it was, and a missing schema, rows or params folder simply
// lists no entries. Folders and files are taken in name order, which gives `rows` the same order
// on every run.
bool MasterData::load(const QString &folder, QString *error)
{
    const QDir dir(folder);
    QString text;
    if (dataReadText(dir.filePath(QStringLiteral("VERSION")), &text, nullptr)) {
        // The shape is two, two and four digits: 01.02.0003 passes, 1.2.3 does not. Surrounding
        // blanks and the final line break are trimmed first.
        static const QRegularExpression re(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$"));
        const QString v = text.trimmed();
        if (!re.match(v).hasMatch()) {
            if (error)
                *error = dir.filePath(QStringLiteral("VERSION")) + QStringLiteral(": version must read 00.00.0000");
            return false;
        }
        version = v;
    }
    const QDir schemaDir(dir.filePath(QStringLiteral("schema")));
    const QStringList schemaFiles = schemaDir.entryList({QStringLiteral("*.schema")}, QDir::Files, QDir::Name);
    for (const QString &f : schemaFiles) {
        if (!dataReadText(schemaDir.filePath(f), &text, error))
            return false;
        if (!schema.parse(text, QStringLiteral("schema/") + f, error))
            return false;
    }
    const QDir rowsDir(dir.filePath(QStringLiteral("rows")));
    const QStringList fileDirs = rowsDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &fd : fileDirs) {
        bool known = false;
        // An unknown folder is an error, so a misspelt name cannot make its rows go missing
        // silently.
        for (const MasterFile &mf : masterFiles())
            known = known || mf.name == fd;
        if (!known) {
            if (error)
                *error = QStringLiteral("rows/") + fd + QStringLiteral(": no such database file");
            return false;
        }
        const QDir sub(rowsDir.filePath(fd));
        const QStringList csvs = sub.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
        for (const QString &csv : csvs) {
            if (!dataReadText(sub.filePath(csv), &text, error))
                return false;
            MasterRows mr;
            mr.file = fd;
            // The table name is the file name without its last extension, so a.b.csv stands for
            // table a.b.
            mr.table = QFileInfo(csv).completeBaseName();
            const QString src = QStringLiteral("rows/") + fd + u'/' + csv;
            if (!parseCsv(text, src, &mr, error))
                return false;
            const MasterTable *t = schema.table(mr.table);
            if (!t) {
                if (error)
                    *error = src + QStringLiteral(": table is not in the schema");
                return false;
            }
            for (const QString &c : mr.columns) {
                if (!t->field(c)) {
                    if (error)
                        *error = src + QStringLiteral(": unknown column ") + c;
                    return false;
                }
            }
            rows.append(mr);
        }
    }
    return loadParameterFiles(dir, error);
}

// data/params/<file>/<section>/<key>.<ext>: one parameter of a common file
// whose value is a whole document (a declaration template), kept as a file
// of its own so that it reads and diffs as what it is.
bool MasterData::loadParameterFiles(const QDir &dir, QString *error)
{
    const QDir paramsDir(dir.filePath(QStringLiteral("params")));
    const QString table = QString::fromUtf8("tbl_wq_parametersæ");
    for (const QString &fd : paramsDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        bool known = false;
        for (const MasterFile &mf : masterFiles())
            known = known || mf.name == fd;
        if (!known || !schema.table(table)) {
            if (error)
                *error = QStringLiteral("params/") + fd + QStringLiteral(": no such database file");
            return false;
        }
        MasterRows mr;
        mr.file = fd;
        mr.table = table;
        mr.columns = {QString::fromUtf8("fld_00_sectionæ"), QString::fromUtf8("fld_00_keyæ"), QString::fromUtf8("fld_00_valueæ")};
        const QDir fileDir(paramsDir.filePath(fd));
        for (const QString &section : fileDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir sub(fileDir.filePath(section));
            for (const QString &f : sub.entryList(QDir::Files, QDir::Name)) {
                QString text;
                if (!dataReadText(sub.filePath(f), &text, error))
                    return false;
                const QString key = QFileInfo(f).completeBaseName();
                // A parameter may come from the CSV rows or from a document, not both, as there
                // would be two values for one section and key. This works only because load has
                // filled `rows` before.
                for (const MasterRows *other : rowsFor(fd)) {
                    if (other->table != table)
                        continue;
                    // A CSV may leave out either column; the index is then -1, and the test in the
                    // loop keeps it from being used on a row.
                    const qsizetype s = other->columns.indexOf(mr.columns.at(0)), k = other->columns.indexOf(mr.columns.at(1));
                    for (const QStringList &row : other->rows) {
                        if (s >= 0 && k >= 0 && row.at(s) == section && row.at(k) == key) {
                            if (error)
                                *error = QStringLiteral("params/") + fd + u'/' + section + u'/' + f
                                    + QStringLiteral(": the parameter is also a row of rows/") + fd;
                            return false;
                        }
                    }
                }
                // Line breaks at the end are taken as the editor's and not as part of the value;
                // those inside the document stay, and so do trailing blanks.
                while (text.endsWith(u'\n') || text.endsWith(u'\r'))
                    text.chop(1);
                mr.rows.append({section, key, text});
            }
        }
        // Appended only once the folder is finished, since the pointers from rowsFor used above
        // point into `rows`.
        if (!mr.rows.isEmpty())
            rows.append(mr);
    }
    return true;
}

// The pointers refer to elements of `rows` and belong to this object; they may go stale once
// `rows` is changed. An unknown name gives an empty list.
QList<const MasterRows *> MasterData::rowsFor(const QString &file) const
{
    QList<const MasterRows *> out;
    for (const MasterRows &r : rows) {
        if (r.file == file)
            out.append(&r);
    }
    return out;
}
