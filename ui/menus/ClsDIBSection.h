#pragma once
// A 24-bit device-independent bitmap with its own drawing surface: loads
// pictures (JPEG from files or memory, BMP from a byte buffer), encodes JPEG
// for storage, saves BMP and JPEG files, resamples, and copies to and from
// other surfaces. Pixels are blue, green, red; rows are padded to a multiple
// of 4 bytes and stored bottom-up (memory row 0 is the picture's bottom row).
// Failures report through the result; the save operations also leave an
// error number, source and description.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include "ui/menus/DibSurface.h"

#include <memory>

class ClsDIBSection : public DibSurface
{
public:
    static constexpr int BmpHeaderBytes = 58;  // file header, info header, one colour entry

    bool UseDrawDib() const { return drawDib_; }
    void setUseDrawDib(bool v) { drawDib_ = v; }
    // The pixel bytes in memory order (bottom row first, padded rows).
    QByteArray DIBSectionBits() const;
    // The 40-byte bitmap info header as a BMP file keeps it.
    QByteArray bitmapInfoHeader() const;

    void ClearUp();
    [[nodiscard]] bool Create(int width, int height);
    [[nodiscard]] bool CreateFromPicture(const QImage &picture);
    // A copy of the picture on a surface of its own, owned by the caller.
    QImage GetPermanentHDC() const;
    // Refuses (false) a buffer that is not a whole, uncompressed 1/4/8/24/32
    // bit BMP; never reads past its end.
    [[nodiscard]] bool LoadBMP_FromBuffer(const QByteArray &buffer);
    [[nodiscard]] bool LoadJPG(const QString &fileName);
    [[nodiscard]] bool LoadJPGFromPtr(const char *data, qint64 byteCount);
    void LoadPictureBlt(const QImage &source, int srcLeft, int srcTop, int width, int height,
                        qint32 rop, int destLeft, int destTop);
    void PaintPicture(QPainter &dest, int left, int top, int width = -1, int height = -1,
                      int srcLeft = 0, int srcTop = 0, qint32 rop = SRCCOPY) const;
    void RandomiseBits(bool grey);
    // Note the height comes first.
    std::unique_ptr<ClsDIBSection> Resample(int newHeight, int newWidth) const;
    [[nodiscard]] bool SaveJPG(const QString &fileName, int quality);
    // Encodes into `buffer`, which grows when the picture needs more room;
    // byteCount gets the encoded length.
    [[nodiscard]] bool SaveJPGToPtr(QByteArray &buffer, qint64 &byteCount, int quality);
    [[nodiscard]] bool SavePicture(const QString &fileName);
    static QImage hDCToPicture(const QImage &source, int left, int top, int width, int height);

    int lastErrorNumber() const { return errNumber_; }
    QString lastErrorSource() const { return errSource_; }
    QString lastErrorDescription() const { return errDescription_; }

private:
    [[nodiscard]] bool loadJpegBytes(const QByteArray &bytes, const QString &fileName);
    void setError(int number, const QString &sourceSuffix, const QString &description);

    bool drawDib_ = false;
    int errNumber_ = 0;
    QString errSource_;
    QString errDescription_;
};
