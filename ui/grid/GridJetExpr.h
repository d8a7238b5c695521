#pragma once
// A small evaluator of Jet (Access) expressions for the grid's column-enabling
// rules: numbers, texts in quotes, True/False/Null, arithmetic, "&", the
// comparisons, NOT/AND/OR/XOR as Jet computes them (bitwise on whole numbers,
// True is -1), IS [NOT] NULL and the conversion and text functions the rules
// use (CBOOL, CDBL, CLNG, CINT, CSTR, IIF, ISNULL, NZ, LEN, TRIM, UCASE, LCASE,
// ABS, VAL). Texts compare without case. Nothing goes to a database.

#include <QtCore/QString>
#include <QtCore/QVariant>

// The value, or an invalid QVariant with *error set. Null is a null QVariant.
QVariant gridJetEval(const QString &expression, QString *error = nullptr);
// A rule's answer: true when the value is a number other than 0 (Null and errors give false).
bool gridJetTruth(const QVariant &value);
