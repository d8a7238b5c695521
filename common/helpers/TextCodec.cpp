#include "common/helpers/TextCodec.h"

#include <QtCore/QStringDecoder>

namespace qx {

namespace {
// 0x80..0x9F; 0 marks the unassigned bytes (kept as the C1 control of the same value).
const char16_t kCp1254High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0, 0x0178};

char16_t codecCp1254ToUnicode(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xA0)
        return kCp1254High[b - 0x80] ? kCp1254High[b - 0x80] : char16_t(b);
    switch (b) {
    case 0xD0: return 0x011E;  // Ğ
    case 0xDD: return 0x0130;  // İ
    case 0xDE: return 0x015E;  // Ş
    case 0xF0: return 0x011F;  // ğ
    case 0xFD: return 0x0131;  // ı
    case 0xFE: return 0x015F;  // ş
    default: return b;         // the rest equals Latin-1
    }
}
}  // namespace

QString decodeWindows1254(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(codecCp1254ToUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray encodeWindows1254(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        int found = -1;
        for (int b = 0x80; b <= 0xFF && found < 0; ++b)
            if (codecCp1254ToUnicode(static_cast<unsigned char>(b)) == u)
                found = b;
        out.append(found < 0 ? '?' : char(found));
    }
    return out;
}

QString decodeIso88599(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = QChar(b >= 0xA0 ? codecCp1254ToUnicode(b) : char16_t(b));
    }
    return out;
}

QByteArray encodeIso88599(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0xA0) {
            out.append(char(u));
            continue;
        }
        int found = -1;
        for (int b = 0xA0; b <= 0xFF && found < 0; ++b)
            if (codecCp1254ToUnicode(static_cast<unsigned char>(b)) == u)
                found = b;
        out.append(found < 0 ? '?' : char(found));
    }
    return out;
}

QString decodeTextAuto(const QByteArray &bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8.decode(b);
    if (!utf8.hasError())
        return s;
    return decodeWindows1254(b);
}

}  // namespace qx
