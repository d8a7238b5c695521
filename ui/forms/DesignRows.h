#pragma once
// The rows of a designer page (menu items, shortcuts, task panel entries):
// numbered from 1, a current row, and the moves the page's buttons make.

#include <QtCore/QList>
#include <QtCore/QStringList>

class DesignRows
{
public:
    int rowCount() const { return int(rows_.size()); }
    // Rows and columns from 1, as the pages number them.
    QString cell(int row, int col) const { return rows_.value(row - 1).value(col - 1); }
    int current() const { return current_; }
    void setCurrent(int row) { current_ = rows_.isEmpty() ? 0 : qBound(1, row, rowCount()); }

    // The row goes to the end, then up by swaps to the current place.
    void insertRow(const QStringList &row)
    {
        const int at = qMax(1, current_);
        rows_ << row;
        for (int r = rowCount(); r > at; --r)
            swap(r, r - 1);
        current_ = at;
    }
    // The current row goes to the end by swaps and is dropped; the row number stays.
    void removeCurrent()
    {
        if (rows_.isEmpty() || current_ < 1)
            return;
        const int was = current_;
        for (int r = current_; r < rowCount(); ++r)
            swap(r, r + 1);
        rows_.removeLast();
        current_ = rows_.isEmpty() ? 0 : qMin(was, rowCount());
    }
    void up()
    {
        if (current_ >= 2 && current_ <= rowCount()) {
            swap(current_, current_ - 1);
            --current_;
        }
    }
    void down()
    {
        if (current_ >= 1 && current_ < rowCount()) {
            swap(current_, current_ + 1);
            ++current_;
        }
    }

protected:
    void swap(int a, int b)
    {
        if (a >= 1 && b >= 1 && a <= rowCount() && b <= rowCount())
            rows_.swapItemsAt(a - 1, b - 1);
    }

    QList<QStringList> rows_;
    int current_ = 0;
};
