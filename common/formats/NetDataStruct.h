#pragma once
// The workstation message record and its framing on the socket. A record is
// a fixed-width text; on the wire it is scrambled (a reversible character
// mapping, not a cipher) and sent as one frame: "QXN1", eight hex digits of
// payload length, then the payload in UTF-8. The frame reader buffers socket
// data and cuts whole frames, so records split over reads or joined in one
// read are never lost or misread; a broken or oversized frame is skipped up to
// the next frame start.

#include <QtCore/QByteArray>
#include <QtCore/QString>

struct NetDataStruct {
    static constexpr int kVersion = 10, kCommand = 20, kComputerName = 255, kUserId = 32, kTerminal = 3,
                         kWinStation = 65, kModul = 100, kInfo = 255;
    static constexpr int kTotal = kVersion + kCommand + kComputerName + kUserId + kTerminal + kWinStation
        + 3 * kModul + kInfo;

    QString Version;
    QString Command;
    QString ComputerName;
    QString UserID;        // the installation document's 32-character user digest
    QString Terminal;
    QString WinStation;
    QString Modul1;
    QString Modul2;
    QString Modul3;
    QString Info;

    // Every field padded with blanks to its width (longer values are cut).
    QString toFixedText() const;
    // Fields cut at their widths, trailing blanks removed. False when the
    // text is longer than a record.
    [[nodiscard]] bool fromFixedText(const QString &text);
};

namespace NetWire {

// The reversible scrambling of a record text.
QString scramble(const QString &text);
QString unscramble(const QString &text);

constexpr int kMaxPayload = 16384;
// One frame around a payload.
QByteArray frame(const QByteArray &payload);

}  // namespace NetWire

class NetFrameReader
{
public:
    enum Status { Frame = 0, NeedMore = 1, BadFrame = 2, Oversized = 3 };

    void feed(const QByteArray &bytes) { buffer_ += bytes; }
    // Cuts the next whole frame's payload. On BadFrame and Oversized what
    // came before the next frame start is dropped, so the frames after a
    // broken one are read again; call next() until NeedMore.
    Status next(QByteArray *payload);
    qsizetype buffered() const { return buffer_.size(); }
    void clear() { buffer_.clear(); }

private:
    void resync();
    QByteArray buffer_;
};
