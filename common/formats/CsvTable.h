#pragma once
// The in-memory CSV table (rows of text cells, optional column names). Read
// and written per RFC 4180: cells holding the delimiter, a quote or a line
// break are quoted and inner quotes doubled. Writing never changes the table.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace qx::formats {

class CsvTable
{
public:
    enum Status { Ok = 0, FileMissing = 1, UnbalancedQuotes = 2, ReadError = 3 };

    CsvTable() = default;

    // Replaces the content with the parsed text. On a broken text (a quote
    // never closed) the table stays empty and the status says why.
    int loadText(const QString &text);
    // charset "" or "auto": UTF-8 when the bytes are valid UTF-8, else windows-1254.
    int loadFile(const QString &path, const QString &charset = QString());
    void clear();
    int lastStatus() const { return status_; }

    // The header switch: with it the first line holds the column names.
    // Switching it after a load moves the names into or out of the rows.
    bool hasColumnNames() const { return hasNames_; }
    void setHasColumnNames(bool on);
    QChar delimiter() const { return delim_; }
    void setDelimiter(QChar d) { delim_ = d.isNull() ? QLatin1Char(',') : d; }

    int rowCount() const { return int(rows_.size()); }
    int columnCount() const;
    QString columnName(int index) const;
    bool setColumnName(int index, const QString &name);
    // Index by name, ignoring letter case (Turkish rule); -1 when none.
    int columnIndex(const QString &name) const;

    QString cell(int row, int column) const;
    QString cell(int row, const QString &columnName) const;
    // Setting a cell past the end grows the table (rows and columns).
    bool setCell(int row, int column, const QString &value);
    bool setCell(int row, const QString &columnName, const QString &value);
    QStringList row(int r) const { return rows_.value(r); }

    bool deleteRow(int row);
    bool deleteColumn(int column);
    // Stable sort of the rows by one column; numeric when every non-empty
    // cell of the column is a number, else by the Turkish alphabet.
    bool sortByColumn(int column, bool ascending = true);

    // Conditions in groups of four: joining word ("AND"/"OR", "VE"/"VEYA"; the
    // first group's is ignored), column name or index, comparison ("=", "<>",
    // "<", ">", "<=", ">=", "LIKE", "NOT LIKE" with * ? # [ ]), value; joined
    // from left to right. No conditions give every row.
    QList<int> filterRows(const QStringList &conditions) const;

    QString toCsv(const QString &lineBreak = QStringLiteral("\r\n")) const;
    bool saveFile(const QString &path, const QString &charset = QStringLiteral("UTF-8")) const;

    // One cell per RFC 4180 for this delimiter.
    static QString quoteCell(const QString &cell, QChar delimiter);

private:
    QStringList names_;
    // Folded name → first index, built on demand; cleared whenever names change.
    mutable QHash<QString, int> index_;
    QList<QStringList> rows_;
    bool hasNames_ = false;
    QChar delim_ = QLatin1Char(',');
    int status_ = Ok;
};

}  // namespace qx::formats
