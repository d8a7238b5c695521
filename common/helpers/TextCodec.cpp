/*
 * Converts between QString and bytes of a named charset. Names are first brought to one spelling;
 * UTF-8 is then handled by Qt and every other charset by iconv, with UTF-32LE as the form in
 * between. Encoding goes code point by code point so that each unmappable character can be treated
 * by the chosen mode, while decoding runs in bulk and steps over bad bytes one at a time. The
 * Windows-1254 pair works together to carry undefined bytes through a round trip.
 */
#include "common/helpers/TextCodec.h"

#include <QtCore/QStringDecoder>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace qx {

namespace {

// The name is trimmed and put in upper case so that tcIsUtf8 can compare it exactly. An empty name
// means UTF-8.
QByteArray tcIconvName(const QString &charset)
{
    const QString c = charset.trimmed().toUpper();
    if (c.isEmpty() || c == QLatin1String("UTF8"))
        return "UTF-8";
    if (c == QLatin1String("ANSI") || c == QLatin1String("CP1254"))
        return "WINDOWS-1254";
    return c.toLatin1();
}

bool tcIsUtf8(const QByteArray &name)
{
    return name == "UTF-8";
}

// One character (a code point given as UTF-32) through iconv; empty when it
// cannot be mapped.
bool tcConvertOne(iconv_t cd, char32_t cp, QByteArray &out)
{
    char in[4];
    // The bytes go over as they lie in memory, which is UTF-32LE on a little-endian host.
    std::memcpy(in, &cp, 4);
    char buf[16];
    char *ip = in;
    size_t il = 4;
    char *op = buf;
    size_t ol = sizeof buf;
    // Puts the descriptor back in its initial state, so nothing from an earlier character, failed
    // or not, affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1))
        return false;
    out.append(buf, int(op - buf));
    return true;
}

}  // namespace

bool isKnownCharset(const QString &charset)
{
    const QByteArray name = tcIconvName(charset);
    if (tcIsUtf8(name))
        return true;
    iconv_t cd = iconv_open(name.constData(), "UTF-32LE");
    if (cd == iconv_t(-1))
        return false;
    iconv_close(cd);
    return true;
}

QByteArray encodeText(const QString &text, const QString &charset, Unmappable mode, bool *ok)
{
    if (ok)
        *ok = true;
    const QByteArray name = tcIconvName(charset);
    if (tcIsUtf8(name))
        return text.toUtf8();
    iconv_t cd = iconv_open(name.constData(), "UTF-32LE");
    if (cd == iconv_t(-1)) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray out;
    out.reserve(text.size());
    // Surrogate pairs become one code point here, so a character reference names the whole
    // character: U+1F600 gives "&#128512;".
    const QList<uint> cps = text.toUcs4();
    for (uint cp : cps) {
        if (cp < 0x80) {  // ASCII is the same in every charset used here
            out.append(char(cp));
            continue;
        }
        if (tcConvertOne(cd, char32_t(cp), out))
            continue;
        if (mode == Unmappable::CharRef) {
            out += "&#" + QByteArray::number(cp) + ';';
        } else if (mode == Unmappable::Question) {
            out += '?';
        } else {
            // In the remaining mode one unmappable character fails the whole text, and what was
            // encoded so far is dropped. The other two modes leave `ok` true.
            if (ok)
                *ok = false;
            iconv_close(cd);
            return {};
        }
    }
    iconv_close(cd);
    return out;
}

QString decodeText(const QByteArray &bytes, const QString &charset, bool *ok)
{
    return decodeTextKeeping(bytes, charset, ok, false);
}

QString decodeTextKeeping(const QByteArray &bytes, const QString &charset, bool *ok, bool keepUndefined)
{
    if (ok)
        *ok = true;
    const QByteArray name = tcIconvName(charset);
    if (tcIsUtf8(name)) {
        QByteArray b = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        QString s = QString::fromUtf8(b);
        // fromUtf8 puts U+FFFD in place of bad bytes; one that the input itself spells as EF BF BD
        // is no sign of an error.
        if (ok && s.contains(QChar(0xFFFD)) && !b.contains("\xEF\xBF\xBD"))
            *ok = false;
        return s;
    }
    iconv_t cd = iconv_open("UTF-32LE", name.constData());
    if (cd == iconv_t(-1)) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray out;
    // Room for one UTF-32 unit for each input byte, plus a little to spare.
    out.resize(bytes.size() * 4 + 16);
    char *ip = const_cast<char *>(bytes.constData());
    size_t il = size_t(bytes.size());
    char *op = out.data();
    size_t ol = size_t(out.size());
    QString result;
    while (il > 0) {
        // iconv moves the pointers and counts as it goes, so on an error everything before the bad
        // byte is already in `out` and `ip` stands on that byte.
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) {
            if (errno == EILSEQ || errno == EINVAL) {
                // Keep going after a byte the charset does not define.
                const char32_t bad = keepUndefined ? char32_t(static_cast<unsigned char>(*ip)) : char32_t(0xFFFD);
                std::memcpy(op, &bad, 4);
                op += 4;
                ol -= 4;
                ++ip;
                --il;
                if (ok)
                    *ok = false;
                continue;
            }
            break;
        }
    }
    iconv_close(cd);
    const qsizetype n = (op - out.data()) / 4;
    result = QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()), n);
    return result;
}

QString decodeWindows1254(const QByteArray &bytes)
{
    return decodeTextKeeping(bytes, QStringLiteral("WINDOWS-1254"), nullptr, true);
}

QByteArray encodeWindows1254(const QString &text)
{
    // Undefined bytes decoded as their own C1 control go back unchanged.
    QString t(text);
    QByteArray out;
    out.reserve(t.size());
    qsizetype start = 0;
    // Runs one step past the end so that the last stretch is flushed too. For a, U+0081, b it
    // encodes "a", appends byte 0x81 and then encodes "b"; sent through encodeText, an undefined
    // control would become "?".
    for (qsizetype i = 0; i <= t.size(); ++i) {
        const bool c1 = i < t.size() && t[i].unicode() >= 0x80 && t[i].unicode() < 0xA0;
        if (i == t.size() || c1) {
            out += encodeText(t.mid(start, i - start), QStringLiteral("WINDOWS-1254"), Unmappable::Question);
            if (c1)
                out.append(char(t[i].unicode()));
            start = i + 1;
        }
    }
    return out;
}

QString decodeIso88599(const QByteArray &bytes)
{
    return decodeTextKeeping(bytes, QStringLiteral("ISO-8859-9"), nullptr, true);
}

QByteArray encodeIso88599(const QString &text)
{
    // No splitting is needed here, because ISO-8859-9 maps the C1 controls itself.
    return encodeText(text, QStringLiteral("ISO-8859-9"), Unmappable::Question);
}

QString decodeTextAuto(const QByteArray &bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8.decode(b);
    // Turkish letters in Windows-1254 rarely form valid UTF-8 (ş is the byte 0xFE, which UTF-8
    // never uses), so a decoding error selects the older charset. Plain ASCII reads the same
    // either way.
    if (!utf8.hasError())
        return s;
    return decodeWindows1254(b);
}

}  // namespace qx
