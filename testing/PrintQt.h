#pragma once
// Texts and values in failure messages as text, not as a byte dump. One
// definition for every test file: two would clash inside one unity batch.

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << v.typeName() << "(" << v.toString().toStdString() << ")";
}
