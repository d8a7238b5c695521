#pragma once
// Filter conditions of a grid and their SQL: the small language users type
// (items separated by ",", ranges "a-b", operators >= <= <> > < = in front,
// "*" and "?" as wildcards), its normalised display text, and the predicates
// in the layer dialect with every value bound ("?", in text order), placed at
// the "·" markers of the grid's SELECT text.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class clsGridEX;

namespace GridFilter {

// SQL text with its bound values, in the order of the "?" marks.
struct Sql {
    QString text;
    QVariantList params;
    bool isEmpty() const { return text.isEmpty(); }
};

// Value kinds of the predicate writer.
enum Kind { KindText = 1, KindNumber = 2, KindDate = 3, KindListText = 4, KindListNumber = 5,
            KindDropText = 6, KindDropNumber = 7 };

// "[a].[b]" from "a.b"; parts already bracketed stay as they are; "" for a blank name.
QString bracketName(const QString &name);

// Table (lower case, no brackets) → alias, in the order of the FROM clause.
class AliasMap
{
public:
    static AliasMap fromSql(const QString &sql);
    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.isEmpty(); }
    // The alias of a table (compared without case); empty when the table is not named.
    QString alias(const QString &table) const;
    QString firstAlias() const { return items_.isEmpty() ? QString() : items_.first().second; }
    const QList<QPair<QString, QString>> &items() const { return items_; }

private:
    QList<QPair<QString, QString>> items_;
};

// The descriptor of a column without a data field, from its header tool-tip:
// table, field, data type, outer key field, inner key field.
struct Descriptor {
    QString table, field, dataType, outerKey, innerKey;
    static Descriptor parse(const QString &toolTip);
};

// Column qualifier, field name and data type of a source grid column.
QString columnQualifier(const clsGridEX &grid, const AliasMap &map, int colIndex);
QString columnFieldName(const clsGridEX &grid, int colIndex);
QString columnDataType(const clsGridEX &grid, int colIndex);

// The typed condition as it is shown again: kind 1 text, 2 number, 3 date.
QString normalise(const QString &condition, int kind);

// "( field op ? OR (field BETWEEN ? AND ?) … )", or empty for an empty condition.
Sql predicate(const QString &condition, const QString &field, int kind);
// Alternatives chosen from a list (value list, drop-down), each matched as it
// stands: commas, dashes and wildcards in a value are no syntax here.
Sql listPredicate(const QVariantList &values, const QString &field, bool numeric);

// One row of the filter table.
struct Row {
    bool used = false;
    QString table, field, dataType, condition;
    QVariantList picked;     // value lists and drop-downs: the chosen values
    bool allPicked = false;  // value lists: every entry ticked (no condition)
    int colIndex = 0;
    bool hasDataField = true;
    Descriptor descriptor;   // columns without a data field
};

// The predicate of a row; empty when the row carries no condition.
Sql rowPredicate(const Row &row);

// The grid's SELECT text with the counted rows' conditions at its "·" markers
// (sub-selects for columns of other tables), prepared for the layer.
Sql apply(const QString &gridSql, const QList<Row> &rows);

}  // namespace GridFilter
