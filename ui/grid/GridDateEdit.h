#pragma once

#include <QtCore/QRegularExpression>
#include <QtGui/QValidator>
#include <QtWidgets/QLineEdit>

// The date box of calendar cells: the text as the user types it, digits and
// the separators of a date only, read when the cell is left (gridParseDate).
// A spin box would jump between its sections on every dot.
class GridDateEdit : public QLineEdit
{
public:
    explicit GridDateEdit(QWidget *parent) : QLineEdit(parent)
    {
        setProperty("quxorType", QStringLiteral("GridDateEdit"));
        setMaxLength(10);
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./ -]{0,10}")), this));
        setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    }
};
