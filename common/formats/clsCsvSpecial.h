#pragma once
// The typed in-memory table: a CSV table whose column names carry a type
// marker ("_dat_", "_dbl_", "_lng_", "_bln_" ...) that types the cell values.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>

#include "common/formats/CsvTable.h"

class clsCsvSpecial
{
public:
    clsCsvSpecial();

    // Loads from the text (or the named file); an empty source resets the
    // table. Returns the load status of CsvTable (0 = read).
    int puLoad(const QString &source = QString(), bool fromFile = false, bool hasColumnNames = true,
               const QString &delimiter = QStringLiteral(";"));

    long pupRowCount_lng() const;
    long pupColumnCount_lng() const;
    QString puColumnName_str(int index) const;
    bool puColumnExists_bln(const QString &name) const;

    // Rows and columns count from 0. Empty for an unknown column. Typed by the
    // column name: "_dat_" date (day number text, "dd.mm.yyyy" or ISO),
    // "_dbl_"/"_sng_"/"_cur_" double, "_lng_"/"_int_"/"_byt_" long,
    // "_bln_" Boolean, otherwise the text.
    QVariant puCellValue_var(int row, const QString &column) const;
    QVariant puCellValue_var(int row, int column) const;
    // A row equal to the row count appends a row; an unknown column or a row
    // further out sets nothing.
    void puCellSet(int row, const QString &column, const QVariant &value);
    void puCellSet(int row, int column, const QVariant &value);
    void puColumnNameSet(int index, const QString &name);
    // The rows matching an expression over {column} names:
    //   {_lng_tip} = 2 AND ({ad} LIKE 'A*' OR NOT {_bln_aktif})
    // with = <> < > <= >= LIKE, AND OR NOT, parentheses, 'text' and numbers.
    // A malformed filter gives an empty table with the same columns.
    std::unique_ptr<clsCsvSpecial> puFiltered_obj(const QString &filter) const;

    QString puCsvText_str() const { return table_.toCsv(); }
    qx::formats::CsvTable &table() { return table_; }
    const qx::formats::CsvTable &table() const { return table_; }

private:
    QVariant typed(int row, int col) const;
    qx::formats::CsvTable table_;
};
