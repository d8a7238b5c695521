#pragma once
// Shows QStrings as text in the tests' failure messages.

#include <QtCore/QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
