#pragma once
// The single-byte Turkish code pages (windows-1254 of the original's files and
// ISO-8859-9 of the declaration documents), our own tables so the result never
// depends on how Qt was built.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace qx {

QString decodeWindows1254(const QByteArray &bytes);
// Characters outside the code page become "?".
QByteArray encodeWindows1254(const QString &text);
// ISO-8859-9 (Latin-5): Latin-1 with the six Turkish letters; the 0x80..0x9F
// range are control characters. Characters outside it become "?".
QString decodeIso88599(const QByteArray &bytes);
QByteArray encodeIso88599(const QString &text);
// UTF-8 (BOM dropped) when the bytes are valid UTF-8, otherwise windows-1254.
QString decodeTextAuto(const QByteArray &bytes);

}  // namespace qx
