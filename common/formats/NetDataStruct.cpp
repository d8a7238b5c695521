#include "common/formats/NetDataStruct.h"

namespace {

QString ndFixed(const QString &s, int width)
{
    return s.left(width).leftJustified(width, QLatin1Char(' '));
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

NetFrameReader::Status NetFrameReader::next(QByteArray *payload)
{
    if (buffer_.size() < kNdHeader) {
        // Reject a wrong start as soon as it shows, not only when 12 bytes arrived.
        if (!kNdMagic.startsWith(buffer_.left(4))) {
            buffer_.clear();
            return BadFrame;
        }
        return NeedMore;
    }
    if (!buffer_.startsWith(kNdMagic)) {
        buffer_.clear();
        return BadFrame;
    }
    bool ok = false;
    const qulonglong len = buffer_.mid(4, 8).toULongLong(&ok, 16);
    if (!ok) {
        buffer_.clear();
        return BadFrame;
    }
    if (len > qulonglong(NetWire::kMaxPayload)) {
        buffer_.clear();
        return Oversized;
    }
    if (buffer_.size() < kNdHeader + qsizetype(len))
        return NeedMore;
    *payload = buffer_.mid(kNdHeader, qsizetype(len));
    buffer_.remove(0, kNdHeader + qsizetype(len));
    return Frame;
}
