#pragma once
// Variant rules the helpers share: what counts as a number, the text of a value
// as VB's CStr gives it (with "." as the decimal point), dates kept as QDate.

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace qx {

// A numeric text: optional blanks and sign, digits with at most one "." or ","
// as decimal point, an optional exponent. "1,5" and " -2.50 " are numeric.
[[nodiscard]] bool numericText(const QString &text, double *out = nullptr);
// Numbers, booleans (True -1) and numeric texts; dates are not numbers here.
bool isNumeric(const QVariant &value, double *out = nullptr);
bool isNumberType(const QVariant &value);
bool isDateType(const QVariant &value);
bool isTextType(const QVariant &value);
// The value as text: Empty and Null "", booleans "True"/"False", doubles with
// up to 15 significant digits and ".", dates "dd.mm.yyyy" (with the time when
// it is not midnight).
QString textOf(const QVariant &value);

}  // namespace qx
