#pragma once
// An expression item: an operator and its operand.

#include <QtCore/QString>

class ClsItemIfade
{
public:
    QString Operator() const { return operator_; }
    void setOperator(const QString &v) { operator_ = v; }
    QString Operand() const { return operand_; }
    void setOperand(const QString &v) { operand_ = v; }

private:
    QString operator_;
    QString operand_;
};
