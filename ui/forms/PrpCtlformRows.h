#pragma once
// The rows behind the chrome's two designer pages: the menu definition
// ("MenuText", ten fields per item) and the shortcut definition
// ("ShortKeys", records of mask, key, enabled, tag). Loading, the row
// buttons, their enabled states and the check before writing back.

#include <QtCore/QStringList>

class PrpCtlformRows
{
public:
    enum Kind { Menu, Shortkey };
    explicit PrpCtlformRows(Kind kind) : kind_(kind) {}

    void load(const QString &text);
    // The definition text; false (and "Error...") when the rows do not pass
    // the page's check.
    bool apply(QString *text) const;

    int rowCount() const { return int(rows_.size()); }
    // Rows and columns from 1, as the page numbers them.
    QString cell(int row, int col) const { return rows_.value(row - 1).value(col - 1); }
    void setCell(int row, int col, const QString &v);
    int current() const { return current_; }
    void setCurrent(int row) { current_ = qBound(rowCount() ? 1 : 0, row, rowCount()); }
    int columnCount() const { return kind_ == Menu ? 10 : 4; }
    static QStringList columnCaptions(Kind kind);
    QStringList newRow() const;

    void add();
    void insert();
    void remove();
    void up();
    void down();
    void right();
    void left();

    bool canUpDown() const { return rowCount() > 1; }
    bool upEnabled() const { return canUpDown() && current_ > 1; }
    bool downEnabled() const { return canUpDown() && current_ < rowCount(); }
    bool insDelEnabled() const { return rowCount() >= 1; }

    // With "KeyUpdate" ticked, an edited caption gives the key (blanks to "_").
    bool keyUpdate = false;

private:
    void swap(int a, int b);
    Kind kind_;
    QList<QStringList> rows_;
    int current_ = 0;
};
