#pragma once
// The list every inflation adjustment writes its rows into: the adjusted
// code, the two dates with their index values, the coefficient, the amount
// and its difference. Row 0 holds the layout the message-history window
// reads; the adjustments follow. A caller fills a row in three steps (code
// and amount, then the coefficient's five cells, then the difference). When
// the list is read a row without its code, with an amount or a coefficient
// below 1, or left without its difference, is dropped.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <initializer_list>
#include <utility>
#include <vector>

class clsEnfProcessList
{
public:
    clsEnfProcessList();

    // With the flag set the current row becomes a new row after the last
    // one; each pair then sets the named cell of the current row.
    void puSatirEkle(bool newRow, std::initializer_list<std::pair<QString, QVariant>> values);
    void puSatirEkle(bool newRow, const QVariantList &nameValuePairs);

    // Drops incomplete rows, then the table: row 0 the layouts, then the rows.
    const std::vector<QStringList> &Liste();
    // Drops incomplete rows, then the number of rows after row 0.
    int Adet();

    static const QStringList &columns();
    // The cell of row (1 = first adjustment) and column; "" when absent.
    QString cell(int row, const QString &column) const;
    // The list as ";"-separated text with the column names as its header.
    QString csvText();

private:
    void prune();
    std::vector<QStringList> rows_;
    int current_ = 0;
};
