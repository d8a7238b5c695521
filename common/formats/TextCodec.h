#pragma once
// The one codec helper for single-byte and Unicode charsets (over iconv).
// Declaration files are ISO-8859-9, older text files windows-1254.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace qx::formats {

enum class Unmappable {
    CharRef,   // "&#NNNN;" (XML and HTML output)
    Question,  // "?"
    Fail       // encoding fails
};

// Encodes `text` in `charset` ("UTF-8", "ISO-8859-9", "windows-1254", ...),
// never with a byte-order mark. ok is false for an unknown charset, or for an
// unmappable character with Unmappable::Fail.
QByteArray encodeText(const QString &text, const QString &charset,
                      Unmappable mode = Unmappable::CharRef, bool *ok = nullptr);
// Decodes bytes of `charset`; a leading UTF-8 byte-order mark is skipped.
// Invalid sequences become U+FFFD (ok false).
QString decodeText(const QByteArray &bytes, const QString &charset, bool *ok = nullptr);
bool isKnownCharset(const QString &charset);

}  // namespace qx::formats
