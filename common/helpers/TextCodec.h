#pragma once
// The one codec helper for single-byte and Unicode charsets, over iconv (part of
// the C library, so the lowest layer can use it). Declaration files are
// ISO-8859-9, older text files windows-1254.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace qx {

enum class Unmappable {
    CharRef,   // "&#NNNN;" (XML and HTML output)
    Question,  // "?"
    Fail       // encoding fails
};

// Encodes `text` in `charset` ("UTF-8", "ISO-8859-9", "windows-1254", "ANSI"
// = windows-1254, ...), never with a byte-order mark. ok is false for an unknown
// charset, or for an unmappable character with Unmappable::Fail.
QByteArray encodeText(const QString &text, const QString &charset,
                      Unmappable mode = Unmappable::CharRef, bool *ok = nullptr);
// Decodes bytes of `charset`; a leading UTF-8 byte-order mark is skipped.
// Invalid sequences become U+FFFD (ok false).
QString decodeText(const QByteArray &bytes, const QString &charset, bool *ok = nullptr);
// As decodeText; with keepUndefined a byte the charset does not define stays
// the code point of its own value, so the text encodes back to the same bytes.
QString decodeTextKeeping(const QByteArray &bytes, const QString &charset, bool *ok, bool keepUndefined);
bool isKnownCharset(const QString &charset);

// The Turkish code pages by name. Undefined bytes are kept as the control
// character of the same value; characters outside the page become "?".
QString decodeWindows1254(const QByteArray &bytes);
QByteArray encodeWindows1254(const QString &text);
QString decodeIso88599(const QByteArray &bytes);
QByteArray encodeIso88599(const QString &text);
// UTF-8 (BOM dropped) when the bytes are valid UTF-8, otherwise windows-1254.
QString decodeTextAuto(const QByteArray &bytes);

}  // namespace qx
