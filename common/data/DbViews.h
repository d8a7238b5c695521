#pragma once
// Views that can be written: a view over tables joined on one key, created
// together with INSTEAD OF UPDATE triggers generated from the same column
// list, so that an UPDATE of the view (or a record set over it) changes the
// base rows. The view's key and its columns' logical types are recorded in
// the database, so that record sets know how to address its rows.
//
// Also the reading of a statement's select list that record sets use to
// route the columns of a join to their tables.

#include "common/data/DbConnection.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace qx {

struct ViewPart
{
    QString table;
    QStringList columns;  // as spelled in the table; the key may be among them
};

// Creates (or replaces) `view` as the inner join of the parts on `key`
// (columns of the same names in every part): the key once, from the first
// part, then the columns of each part in order. Each view column is updated
// in its own table, rows matched by the old key; a change of the key itself
// is refused, so the parts never drift apart. One transaction (a savepoint
// level when one is open).
[[nodiscard]] bool createWritableView(const DbConnectionPtr &cn, const QString &view, const std::vector<ViewPart> &parts,
                        const QStringList &key, DbStatus *status = nullptr);

// Drops a view or table named `name` (and a view's write triggers); true when
// nothing of that name remains.
[[nodiscard]] bool dropViewOrTable(const DbConnectionPtr &cn, const QString &name, DbStatus *status = nullptr);

// Fills the writing facts of a view from the database: `writable` when it
// has its update trigger, the key columns marked. Used by the connection's
// schema knowledge; runs on the connection's own handle.
void readViewWriting(DbConnection &cn, DbTableInfo &info);

// One item of a select list: a column with or without a table alias
// ("VH.[Beyan Tutar]", "MK.Ünvan AS Ad", "[Ünvan] AS Ad", "VH.*") or an
// expression (no column).
struct SelectItem
{
    QString alias;   // as written; "" for an expression or a bare name
    QString column;  // "*" for alias.*; "" for an expression
    QString name;    // the result name ("" for alias.*)
};
// The items of the top-level select list of a statement in the layer dialect,
// in order; expressions give an item with an empty alias.
std::vector<SelectItem> selectListItems(const QString &sql);

}  // namespace qx
