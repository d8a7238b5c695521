#pragma once
// The rows behind the chrome's two designer pages: the menu definition
// ("MenuText", ten fields per item) and the shortcut definition
// ("ShortKeys", records of mask, key, enabled, tag). Loading, the row
// buttons, their enabled states and the check before writing back.

#include "ui/forms/DesignRows.h"

#include <QtCore/QStringList>

class PrpCtlformRows : public DesignRows
{
public:
    enum Kind { Menu, Shortkey };
    explicit PrpCtlformRows(Kind kind) : kind_(kind) {}

    void load(const QString &text);
    // The definition text; false (and "Error...") when the rows do not pass
    // the page's check.
    [[nodiscard]] bool apply(QString *text) const;

    void setCell(int row, int col, const QString &v);
    int columnCount() const { return kind_ == Menu ? 10 : 4; }
    static QStringList columnCaptions(Kind kind);
    QStringList newRow() const;

    void add();
    void insert() { insertRow(newRow()); }
    void remove() { removeCurrent(); }
    void right();
    void left();

    bool canUpDown() const { return rowCount() > 1; }
    bool upEnabled() const { return canUpDown() && current_ > 1; }
    bool downEnabled() const { return canUpDown() && current_ < rowCount(); }
    bool insDelEnabled() const { return rowCount() >= 1; }

    // With "KeyUpdate" ticked, an edited caption gives the key (blanks to "_").
    bool keyUpdate = false;

private:
    Kind kind_;
};
