/*
 * Moves pixels between a 24-bit surface, QImage pictures and BMP or JPEG data; the DibSurface base
 * holds the pixels. The loaders check their input, call Create to size the surface and then fill
 * its rows, while the file savers build the bytes first and write them through QSaveFile, which
 * replaces the target only on commit. Code that goes through dibRow counts rows from the bottom of
 * the picture, whereas scan lines of image_ run from the top. Failed saves are recorded through
 * setError; the JPEG loaders show a message box for unreadable data.
 */
#include "ui/menus/ClsDIBSection.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdlTracing.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSaveFile>
#include <QtCore/QTime>
#include <QtCore/QtEndian>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Reads little-endian on any host but checks no bounds, so the caller must know that at + 4 bytes
// exist. LoadBMP_FromBuffer ensures this with its 54-byte minimum: its furthest header read ends
// at byte 50.
quint32 dibU32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

qint32 dibI32(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

quint16 dibU16(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Appends exactly four bytes, low byte first: 58 becomes 3A 00 00 00. The field offsets in the BMP
// headers rest on these fixed widths.
void dibPut32(QByteArray &b, qint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

void dibPut16(QByteArray &b, qint16 v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}

QString dibAppTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("QUXOR") : name;
}

void dibWarn(const QString &text)
{
    qx::showMessage(text, dibAppTitle(), qx::MsgOk, qx::IconExclamation);
}

}  // namespace

// The source is the executable's base name plus the suffix. The save methods reset only errNumber_
// when they start, so source and description can still hold an earlier failure; test the number
// first.
void ClsDIBSection::setError(int number, const QString &sourceSuffix, const QString &description)
{
    errNumber_ = number;
    errSource_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + sourceSuffix;
    errDescription_ = description;
}

// Copies the pixel part of each row and appends the padding as explicit zeros, so the padding
// bytes of the surface never reach the output. With a width of 5, a row is 15 pixel bytes and 1
// zero, giving a stride of 16.
QByteArray ClsDIBSection::DIBSectionBits() const
{
    QByteArray out;
    const int stride = BytesPerScanLine();
    out.reserve(qsizetype(stride) * height_);
    for (int r = 0; r < height_; ++r) {
        const uchar *row = dibRow(r);
        out.append(reinterpret_cast<const char *>(row), 3 * width_);
        out.append(QByteArray(stride - 3 * width_, '\0'));
    }
    return out;
}

// The fields must stay in this order and add up to 40 bytes: eight of the ten are 4 bytes and two
// are 2 bytes. The height is written as a positive number, which in a BMP means bottom row first
// and so matches DIBSectionBits.
QByteArray ClsDIBSection::bitmapInfoHeader() const
{
    QByteArray h;
    dibPut32(h, 40);
    dibPut32(h, width_);
    dibPut32(h, height_);
    dibPut16(h, 1);
    dibPut16(h, 24);
    dibPut32(h, 0);
    dibPut32(h, BytesPerScanLine() * height_);
    dibPut32(h, 0);
    dibPut32(h, 0);
    dibPut32(h, 0);
    dibPut32(h, 0);
    return h;
}

void ClsDIBSection::ClearUp()
{
    QX_TRACE("ClsDIBSection", "ClearUp");
    DibSurface::ClearUp();
}

bool ClsDIBSection::Create(int width, int height)
{
    QX_TRACE("ClsDIBSection", "Create");
    return DibSurface::Create(width, height);
}

// A null picture is refused before Create runs, so the present surface is left as it was.
bool ClsDIBSection::CreateFromPicture(const QImage &picture)
{
    QX_TRACE("ClsDIBSection", "CreateFromPicture");
    if (picture.isNull() || !Create(picture.width(), picture.height()))
        return false;
    LoadPictureBlt(picture, 0, 0, picture.width(), picture.height(), SRCCOPY, 0, 0);
    return true;
}

QImage ClsDIBSection::GetPermanentHDC() const
{
    QX_TRACE("ClsDIBSection", "GetPermanentHDC");
    return toImage();
}

QImage ClsDIBSection::hDCToPicture(const QImage &source, int left, int top, int width, int height)
{
    QX_TRACE("ClsDIBSection", "hDCToPicture");
    if (source.isNull() || width <= 0 || height <= 0)
        return QImage();
    QImage out(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; the fill makes whatever the draw does not cover
    // black.
    out.fill(Qt::black);
    QPainter p(&out);
    // Source mode copies the pixels rather than blending them with the black fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), source, QRect(left, top, width, height));
    return out;
}

void ClsDIBSection::LoadPictureBlt(const QImage &source, int srcLeft, int srcTop, int width,
                                   int height, qint32 rop, int destLeft, int destTop)
{
    QX_TRACE("ClsDIBSection", "LoadPictureBlt");
    blitFrom(source, srcLeft, srcTop, width, height, rasterMode(rop), destLeft, destTop);
}

// While drawDib_ is set, rop is ignored and the pixels are simply copied.
void ClsDIBSection::PaintPicture(QPainter &dest, int left, int top, int width, int height,
                                 int srcLeft, int srcTop, qint32 rop) const
{
    QX_TRACE("ClsDIBSection", "PaintPicture");
    paintTo(dest, left, top, width, height, srcLeft, srcTop,
            drawDib_ ? QPainter::CompositionMode_Source : rasterMode(rop));
}

void ClsDIBSection::RandomiseBits(bool grey)
{
    QX_TRACE("ClsDIBSection", "RandomiseBits");
    DibSurface::RandomiseBits(grey);
}

// Bilinear scaling into a new object; this one is not changed. The result is null when Create
// refuses the size, and an empty source gives a surface of the requested size with nothing copied
// into it.
std::unique_ptr<ClsDIBSection> ClsDIBSection::Resample(int newHeight, int newWidth) const
{
    QX_TRACE("ClsDIBSection", "Resample");
    auto out = std::make_unique<ClsDIBSection>();
    if (!out->Create(newWidth, newHeight))
        return nullptr;
    if (image_.isNull())
        return out;
    // Equal sizes need their own path: the scale below would be 3/4 for 4 to 4 pixels, not 1, and
    // would blend neighbours instead of copying.
    if (newWidth == width_ && newHeight == height_) {
        for (int r = 0; r < height_; ++r)
            memcpy(out->dibRow(r), dibRow(r), size_t(3 * width_));
        return out;
    }
    // The step is (old - 1) / new, which keeps samples inside the source. Going from 5 to 8 pixels
    // it is 4/8 = 0.5, so the last sample, j = 7, falls at 3.5 and mixes columns 3 and 4.
    const float xScale = float(width_ - 1) / float(newWidth);
    const float yScale = float(height_ - 1) / float(newHeight);
    // A source one pixel wide or high has no neighbour: the edge pixel
    // stands in for it.
    const int lastX = width_ - 1;
    const int lastY = height_ - 1;
    for (int i = 0; i < newHeight; ++i) {
        const float sy = float(i) * yScale;
        const int y0 = int(sy);
        const float fy = sy - float(y0);
        const int y1 = std::min(y0 + 1, lastY);
        const uchar *row0 = dibRow(y0);
        const uchar *row1 = dibRow(y1);
        uchar *dst = out->dibRow(i);
        for (int j = 0; j < newWidth; ++j) {
            const float sx = float(j) * xScale;
            const int x0 = int(sx);
            const float fx = sx - float(x0);
            const int x1 = std::min(x0 + 1, lastX);
            for (int c = 0; c < 3; ++c) {
                // Blends vertically at both columns, then horizontally, rounding each time. In the
                // default rounding mode halves go to the even number: with both fractions 0.5,
                // columns 10/11 and 20/21 give 10 and 20, then 15. Rounding once at the end would
                // turn 15.5 into 16.
                const float left = std::nearbyint(float(row0[3 * x0 + c]) * (1.0f - fy)
                                                  + float(row1[3 * x0 + c]) * fy);
                const float right = std::nearbyint(float(row0[3 * x1 + c]) * (1.0f - fy)
                                                   + float(row1[3 * x1 + c]) * fy);
                const float v = std::nearbyint(left * (1.0f - fx) + right * fx);
                dst[3 * j + c] = uchar(std::clamp(int(v), 0, 255));
            }
        }
    }
    return out;
}

// Builds the whole file in memory before opening the target. A failed open, write or commit leaves
// an existing file in place and sets error 17 with the text from QSaveFile.
bool ClsDIBSection::SavePicture(const QString &fileName)
{
    QX_TRACE("ClsDIBSection", "SavePicture");
    errNumber_ = 0;
    const qint32 imageSize = BytesPerScanLine() * height_;
    QByteArray file;
    file.append("BM", 2);
    // The total file size. A picture 5 wide and 2 high has 2 * 16 = 32 pixel bytes, so 90 is
    // written here.
    dibPut32(file, imageSize + BmpHeaderBytes);
    dibPut32(file, 0);
    dibPut32(file, BmpHeaderBytes);
    file.append(bitmapInfoHeader());
    // Fills the single colour entry, so that the pixels start at 14 + 40 + 4 = 58, the offset
    // written above.
    dibPut32(file, 0);
    file.append(DIBSectionBits());
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(17, QStringLiteral(".ClsDIBSection"), out.errorString());
        return false;
    }
    if (out.write(file) != file.size()) {
        setError(17, QStringLiteral(".ClsDIBSection"), out.errorString());
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        setError(17, QStringLiteral(".ClsDIBSection"), out.errorString());
        return false;
    }
    return true;
}

// Every size and offset taken from the buffer is checked before Create, so a refused buffer leaves
// the surface untouched. No message is shown and no error number is set.
bool ClsDIBSection::LoadBMP_FromBuffer(const QByteArray &buffer)
{
    QX_TRACE("ClsDIBSection", "LoadBMP_FromBuffer");
    const qint64 size = buffer.size();
    if (size < 14 + 40 || buffer.at(0) != 'B' || buffer.at(1) != 'M')
        return false;
    const quint32 bitsOffset = dibU32(buffer, 10);
    const quint32 headerSize = dibU32(buffer, 14);
    if (headerSize < 40 || 14 + qint64(headerSize) > size)
        return false;
    const qint32 w = dibI32(buffer, 18);
    const qint32 hRaw = dibI32(buffer, 22);
    const quint16 planes = dibU16(buffer, 26);
    const quint16 bpp = dibU16(buffer, 28);
    const quint32 compression = dibU32(buffer, 30);
    const quint32 colorsUsed = dibU32(buffer, 46);
    if (w <= 0 || hRaw == 0 || hRaw == std::numeric_limits<qint32>::min() || planes != 1)
        return false;
    if (compression != 0 || !(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32))
        return false;
    const qint64 h = std::abs(qint64(hRaw));
    if (w > 65535 || h > 65535)
        return false;
    // Rows are rounded up to whole 4-byte units: 9 pixels of 4 bits are 36 bits, (36 + 31) / 32 =
    // 2 units, 8 bytes. The 64-bit type matters, because stride * h can pass 17 billion at the
    // largest accepted size.
    const qint64 stride = ((qint64(w) * bpp + 31) / 32) * 4;
    const qint64 paletteAt = 14 + qint64(headerSize);
    qint64 paletteCount = 0;
    if (bpp <= 8) {
        // A count of zero stands for the full palette, for example 16 entries at 4 bits.
        paletteCount = colorsUsed ? qint64(colorsUsed) : (qint64(1) << bpp);
        if (paletteCount > (qint64(1) << bpp))
            return false;
        if (paletteAt + 4 * paletteCount > size)
            return false;
    }
    // The pixels may not overlap the headers or palette, and the last row must be present
    // including its padding. The row loop below relies on this and checks nothing further.
    if (qint64(bitsOffset) < paletteAt + 4 * paletteCount || qint64(bitsOffset) + stride * h > size)
        return false;
    if (!Create(w, int(h)))
        return false;
    const bool topDown = hRaw < 0;
    for (qint64 r = 0; r < h; ++r) {
        // File row r is memory row r for bottom-up files.
        const char *src = buffer.constData() + bitsOffset + r * stride;
        // A negative height marks a file stored top row first, so rows are mirrored: with h = 3,
        // file row 0 goes to memory row 2, the top of the picture.
        uchar *dst = dibRow(int(topDown ? h - 1 - r : r));
        for (qint32 x = 0; x < w; ++x) {
            uchar b = 0, g = 0, rr = 0;
            if (bpp == 24 || bpp == 32) {
                const int n = bpp / 8;
                b = uchar(src[x * n]);
                g = uchar(src[x * n + 1]);
                rr = uchar(src[x * n + 2]);
            } else {
                const int bitPos = x * bpp;
                const uchar byte = uchar(src[bitPos / 8]);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0; at 1 bit, x = 10 is in byte 1 with a shift of 5.
                const int shift = 8 - bpp - (bitPos % 8);
                const int index = (byte >> shift) & ((1 << bpp) - 1);
                // A short palette can leave indexes without an entry; such pixels stay black
                // instead of reading past the palette.
                if (index < paletteCount) {
                    const char *pal = buffer.constData() + paletteAt + 4 * index;
                    b = uchar(pal[0]);
                    g = uchar(pal[1]);
                    rr = uchar(pal[2]);
                }
            }
            dst[3 * x] = b;
            dst[3 * x + 1] = g;
            dst[3 * x + 2] = rr;
        }
    }
    return true;
}

// Shared by both JPEG loaders. Create runs between reading the size and decoding, so after a
// decoding failure the surface already has the new size and callers can't count on the previous
// picture. If Create itself fails, the result is false without a message from here.
bool ClsDIBSection::loadJpegBytes(const QByteArray &bytes, const QString &fileName)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "jpeg");
    if (!reader.canRead() || !reader.size().isValid()) {
        dibWarn(QStringLiteral("Failed to read JPG"));
        return false;
    }
    const QSize sz = reader.size();
    if (!Create(sz.width(), sz.height()))
        return false;
    QImage img;
    if (!reader.read(&img) || img.isNull()) {
        dibWarn(QStringLiteral("Cannot read Image Data from file."));
        return false;
    }
    // One-channel pictures come in grey and land as equal channels.
    const QImage rgb = img.convertToFormat(QImage::Format_BGR888);
    // The surface was sized from the header, so the copy is limited to the smaller of that size
    // and the decoded one.
    for (int y = 0; y < std::min(height_, rgb.height()); ++y)
        memcpy(image_.scanLine(y), rgb.constScanLine(y), size_t(3 * std::min(width_, rgb.width())));
    Q_UNUSED(fileName);
    return true;
}

bool ClsDIBSection::LoadJPG(const QString &fileName)
{
    QX_TRACE("ClsDIBSection", "LoadJPG");
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        dibWarn(QStringLiteral("Failed to read JPG"));
        return false;
    }
    return loadJpegBytes(f.readAll(), fileName);
}

// fromRawData does not copy, so data must stay valid until this returns. Decoding finishes within
// the call, and nothing keeps the pointer afterwards.
bool ClsDIBSection::LoadJPGFromPtr(const char *data, qint64 byteCount)
{
    QX_TRACE("ClsDIBSection", "LoadJPGFromPtr");
    if (!data || byteCount <= 0) {
        dibWarn(QStringLiteral("Failed to read JPG"));
        return false;
    }
    return loadJpegBytes(QByteArray::fromRawData(data, qsizetype(byteCount)), QString());
}

// The buffer is never shrunk: with 1000 bytes passed in and 600 encoded, the last 400 keep their
// old content. Callers must therefore use byteCount, not buffer.size(). On failure neither
// argument is changed.
bool ClsDIBSection::SaveJPGToPtr(QByteArray &buffer, qint64 &byteCount, int quality)
{
    QX_TRACE("ClsDIBSection", "SaveJPGToPtr");
    errNumber_ = 0;
    if (image_.isNull()) {
        setError(26001, QStringLiteral(".mIntelJPEGLibrary"), QStringLiteral("Failed to save to JPG -1"));
        return false;
    }
    QByteArray encoded;
    QBuffer out(&encoded);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image_)) {
        setError(26001, QStringLiteral(".mIntelJPEGLibrary"),
                 QStringLiteral("Failed to save to JPG ") + QString::number(int(writer.error())));
        return false;
    }
    // The caller's buffer grows to what the picture needs.
    if (buffer.size() < encoded.size())
        buffer.resize(encoded.size());
    memcpy(buffer.data(), encoded.constData(), size_t(encoded.size()));
    byteCount = encoded.size();
    return true;
}

// Encodes first, so an encoding failure never touches the file and its error details stay as
// SaveJPGToPtr left them.
bool ClsDIBSection::SaveJPG(const QString &fileName, int quality)
{
    QX_TRACE("ClsDIBSection", "SaveJPG");
    QByteArray bytes;
    qint64 n = 0;
    if (!SaveJPGToPtr(bytes, n, quality))
        return false;
    bytes.truncate(qsizetype(n));
    const QFileInfo before(fileName);
    const bool existed = before.exists();
    // Times and permissions have to be read before the commit, which puts a new file in place of
    // the old one.
    const QDateTime born = existed ? before.fileTime(QFileDevice::FileBirthTime) : QDateTime();
    const QDateTime accessed = existed ? before.fileTime(QFileDevice::FileAccessTime) : QDateTime();
    const QDateTime modified = existed ? before.fileTime(QFileDevice::FileModificationTime) : QDateTime();
    const QFileDevice::Permissions perms = existed ? before.permissions() : QFileDevice::Permissions();
    QSaveFile out(fileName);
    // The chain stops at the first failure; without a commit, QSaveFile discards what was written
    // when it is destroyed.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        setError(26001, QStringLiteral(".mIntelJPEGLibrary"),
                 QStringLiteral("Failed to save to JPG ") + out.errorString());
        return false;
    }
    if (existed) {
        // The replaced file keeps its times and attributes.
        QFile f(fileName);
        f.setPermissions(perms);
        // Qt can set file times only on an open file. The times come after the write so that it
        // does not overwrite them.
        if (f.open(QIODevice::ReadWrite)) {
            if (born.isValid())
                f.setFileTime(born, QFileDevice::FileBirthTime);
            if (accessed.isValid())
                f.setFileTime(accessed, QFileDevice::FileAccessTime);
            if (modified.isValid())
                f.setFileTime(modified, QFileDevice::FileModificationTime);
        }
    }
    return true;
}
