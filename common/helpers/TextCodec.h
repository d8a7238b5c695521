#pragma once
// The single-byte Turkish code page (windows-1254) of the original's files, our
// own table so the result never depends on how Qt was built.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace qx {

QString decodeWindows1254(const QByteArray &bytes);
// Characters outside the code page become "?".
QByteArray encodeWindows1254(const QString &text);
// UTF-8 (BOM dropped) when the bytes are valid UTF-8, otherwise windows-1254.
QString decodeTextAuto(const QByteArray &bytes);

}  // namespace qx
