#include "common/formats/NetDataStruct.h"

#include <algorithm>

namespace {

QString ndFixed(const QString &s, int width)
{
    // A character outside the BMP is two code units: it never gets cut in
    // half at the field's end (it is left out whole instead).
    qsizetype take = std::min<qsizetype>(s.size(), width);
    if (take > 0 && take < s.size() && s[take - 1].isHighSurrogate())
        --take;
    return s.left(take).leftJustified(width, QLatin1Char(' '));
}

QString ndCut(const QString &text, int &pos, int width)
{
    QString v = text.mid(pos, width);
    pos += width;
    while (v.endsWith(QLatin1Char(' ')))
        v.chop(1);
    return v;
}

const QByteArray kNdMagic = QByteArrayLiteral("QXN1");
constexpr int kNdHeader = 4 + 8;

}  // namespace

QString NetDataStruct::toFixedText() const
{
    return ndFixed(Version, kVersion) + ndFixed(Command, kCommand) + ndFixed(ComputerName, kComputerName)
        + ndFixed(UserID, kUserId) + ndFixed(Terminal, kTerminal) + ndFixed(WinStation, kWinStation)
        + ndFixed(Modul1, kModul) + ndFixed(Modul2, kModul) + ndFixed(Modul3, kModul) + ndFixed(Info, kInfo);
}

bool NetDataStruct::fromFixedText(const QString &text)
{
    if (text.size() > kTotal)
        return false;
    int p = 0;
    Version = ndCut(text, p, kVersion);
    Command = ndCut(text, p, kCommand);
    ComputerName = ndCut(text, p, kComputerName);
    UserID = ndCut(text, p, kUserId);
    Terminal = ndCut(text, p, kTerminal);
    WinStation = ndCut(text, p, kWinStation);
    Modul1 = ndCut(text, p, kModul);
    Modul2 = ndCut(text, p, kModul);
    Modul3 = ndCut(text, p, kModul);
    Info = ndCut(text, p, kInfo);
    return true;
}

namespace NetWire {

QString scramble(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (!c.isSurrogate())
            c = QChar(char16_t(c.unicode() ^ 0x1F));
    return out;
}

QString unscramble(const QString &text)
{
    return scramble(text);  // the mapping is its own inverse
}

QByteArray frame(const QByteArray &payload)
{
    return kNdMagic + QByteArray::number(qulonglong(payload.size()), 16).rightJustified(8, '0') + payload;
}

}  // namespace NetWire

void NetFrameReader::resync()
{
    // Everything up to the next frame start goes; a start cut off at the end
    // of the buffer is kept for the next read.
    const qsizetype at = buffer_.indexOf(kNdMagic, 1);
    if (at > 0) {
        buffer_.remove(0, at);
        return;
    }
    for (qsizetype k = kNdMagic.size() - 1; k > 0; --k)
        if (buffer_.endsWith(kNdMagic.left(k))) {
            buffer_ = buffer_.right(k);
            return;
        }
    buffer_.clear();
}

NetFrameReader::Status NetFrameReader::next(QByteArray *payload)
{
    if (buffer_.isEmpty())
        return NeedMore;
    // Reject a wrong start as soon as it shows, not only when 12 bytes arrived.
    if (!buffer_.startsWith(kNdMagic.left(qMin<qsizetype>(buffer_.size(), kNdMagic.size())))) {
        resync();
        return BadFrame;
    }
    if (buffer_.size() < kNdHeader)
        return NeedMore;
    // Exactly eight hex digits: no sign, blank or "0x" that a lenient number
    // reader would let through.
    const QByteArray field = buffer_.mid(4, 8);
    bool ok = std::all_of(field.begin(), field.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    const qulonglong len = ok ? field.toULongLong(&ok, 16) : 0;
    if (!ok) {
        resync();
        return BadFrame;
    }
    if (len > qulonglong(NetWire::kMaxPayload)) {
        resync();
        return Oversized;
    }
    if (buffer_.size() < kNdHeader + qsizetype(len))
        return NeedMore;
    *payload = buffer_.mid(kNdHeader, qsizetype(len));
    buffer_.remove(0, kNdHeader + qsizetype(len));
    return Frame;
}
