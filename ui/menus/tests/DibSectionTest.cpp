#include "testing/TempDirTest.h"
#include "common/helpers/MessageSeam.h"
#include "ui/menus/ClsDIBSection.h"
#include "ui/menus/ClsMenuDibSection.h"

#include <QtCore/QBuffer>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <QtGui/QImageWriter>
#include <gtest/gtest.h>

// Fixture outside the anonymous namespace: the test classes derive from it.
class DibSection : public quxor::testing::TempDirTest
{
};

namespace {

void setPixel(ClsDIBSection &d, int x, int memRow, int r, int g, int b)
{
    uchar *p = d.dibRow(memRow) + 3 * x;
    p[0] = uchar(b);
    p[1] = uchar(g);
    p[2] = uchar(r);
}

qint32 dibLe32(const QByteArray &b, int at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

QByteArray bmpOf(ClsDIBSection &d, const QString &path)
{
    EXPECT_TRUE(d.SavePicture(path));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

TEST_F(DibSection, BytesPerScanLineTable)
{
    const int widths[] = {1, 2, 3, 4, 5};
    const int expected[] = {4, 8, 12, 12, 16};
    for (int i = 0; i < 5; ++i) {
        ClsDIBSection d;
        ASSERT_TRUE(d.Create(widths[i], 1));
        EXPECT_EQ(d.BytesPerScanLine(), expected[i]) << widths[i];
    }
    ClsDIBSection none;
    EXPECT_FALSE(none.Create(0, 5));
    EXPECT_EQ(none.hdc(), nullptr);
}

TEST_F(DibSection, BmpOfThreeByTwoIsByteExact)
{
    ClsDIBSection d;
    ASSERT_TRUE(d.Create(3, 2));
    // Memory row 0 is the bottom row of the picture.
    for (int x = 0; x < 3; ++x) {
        setPixel(d, x, 0, 10 + x, 20 + x, 30 + x);
        setPixel(d, x, 1, 100 + x, 110 + x, 120 + x);
    }
    const QByteArray bmp = bmpOf(d, path(QStringLiteral("p.bmp")));
    ASSERT_EQ(bmp.size(), 82);
    EXPECT_EQ(bmp.left(2), QByteArrayLiteral("BM"));
    EXPECT_EQ(dibLe32(bmp, 2), 82);
    EXPECT_EQ(dibLe32(bmp, 6), 0);
    EXPECT_EQ(dibLe32(bmp, 10), 58);
    EXPECT_EQ(dibLe32(bmp, 14), 40);
    EXPECT_EQ(dibLe32(bmp, 18), 3);
    EXPECT_EQ(dibLe32(bmp, 22), 2);
    EXPECT_EQ(qFromLittleEndian<qint16>(bmp.constData() + 26), 1);
    EXPECT_EQ(qFromLittleEndian<qint16>(bmp.constData() + 28), 24);
    EXPECT_EQ(dibLe32(bmp, 30), 0);
    EXPECT_EQ(dibLe32(bmp, 34), 24);
    EXPECT_EQ(dibLe32(bmp, 54), 0);
    const QByteArray bits = QByteArray::fromHex("1e140a 1f150b 20160c 000000"
                                                "786e64 796f65 7a7066 000000");
    EXPECT_EQ(bmp.mid(58), bits);
    // The top row of the picture is the second memory row.
    EXPECT_EQ(d.toImage().pixel(0, 0), qRgb(100, 110, 120));

    ClsDIBSection back;
    ASSERT_TRUE(back.LoadBMP_FromBuffer(bmp));
    EXPECT_EQ(back.DIBSectionBits(), d.DIBSectionBits());
}

TEST_F(DibSection, BrokenBmpBuffersAreRefused)
{
    ClsDIBSection d;
    ASSERT_TRUE(d.Create(3, 2));
    const QByteArray good = bmpOf(d, path(QStringLiteral("g.bmp")));
    auto with32 = [&](int at, qint32 v) {
        QByteArray b = good;
        qToLittleEndian(v, b.data() + at);
        return b;
    };
    auto with16 = [&](int at, qint16 v) {
        QByteArray b = good;
        qToLittleEndian(v, b.data() + at);
        return b;
    };
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", good.left(30)},
        {"one byte short", good.left(good.size() - 1)},
        {"not a bitmap", QByteArray("XX") + good.mid(2)},
        {"bits offset beyond the end", with32(10, 1 << 30)},
        {"height larger than the bits", with32(22, 2000)},
        {"huge width", with32(18, 0x7FFFFFFF)},
        {"compressed", with32(30, 1)},
        {"odd depth", with16(28, 7)},
        {"header size beyond the end", with32(14, 5000)},
    };
    for (const Case &c : cases) {
        ClsDIBSection target;
        EXPECT_FALSE(target.LoadBMP_FromBuffer(c.bytes)) << c.name;
    }
    ClsDIBSection ok;
    EXPECT_TRUE(ok.LoadBMP_FromBuffer(good));
}

TEST_F(DibSection, PalettedAndTopDownBmp)
{
    // 2 x 2, 8 bits, two palette entries, rows stored top-down.
    QByteArray b("BM");
    auto put32 = [&](qint32 v) { char x[4]; qToLittleEndian(v, x); b.append(x, 4); };
    auto put16 = [&](qint16 v) { char x[2]; qToLittleEndian(v, x); b.append(x, 2); };
    put32(14 + 40 + 8 + 8);
    put32(0);
    put32(14 + 40 + 8);
    put32(40); put32(2); put32(-2); put16(1); put16(8); put32(0); put32(8);
    put32(0); put32(0); put32(2); put32(0);
    b.append(QByteArray::fromHex("0000ff00" "00ff0000"));  // red, green (BGRA)
    b.append(QByteArray::fromHex("00010000" "01000000"));
    ClsDIBSection d;
    ASSERT_TRUE(d.LoadBMP_FromBuffer(b));
    const QImage img = d.toImage();
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(0, 1), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 0, 0));
}

TEST_F(DibSection, JpegRoundTripColourAndGrey)
{
    ClsDIBSection d;
    ASSERT_TRUE(d.Create(40, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            setPixel(d, x, y, 200, 40, 30);
    QByteArray buffer(16, '\0');  // far too small: it has to grow
    qint64 n = 0;
    ASSERT_TRUE(d.SaveJPGToPtr(buffer, n, 90));
    ASSERT_GT(n, 16);
    EXPECT_GE(buffer.size(), n);
    EXPECT_EQ(buffer.left(2), QByteArray::fromHex("ffd8"));
    ClsDIBSection back;
    ASSERT_TRUE(back.LoadJPGFromPtr(buffer.constData(), n));
    EXPECT_EQ(back.Width(), 40);
    EXPECT_EQ(back.Height(), 30);
    const QRgb c = back.toImage().pixel(20, 15);
    EXPECT_NEAR(qRed(c), 200, 6);
    EXPECT_NEAR(qGreen(c), 40, 6);
    EXPECT_NEAR(qBlue(c), 30, 6);

    // A one-channel JPEG lands as grey in all three channels.
    QImage grey(16, 8, QImage::Format_Grayscale8);
    grey.fill(90);
    grey.save(path(QStringLiteral("g.jpg")), "JPG", 95);
    ClsDIBSection g;
    ASSERT_TRUE(g.LoadJPG(path(QStringLiteral("g.jpg"))));
    const QRgb gp = g.toImage().pixel(5, 5);
    EXPECT_NEAR(qRed(gp), 90, 3);
    EXPECT_EQ(qRed(gp), qGreen(gp));
    EXPECT_EQ(qGreen(gp), qBlue(gp));
}

TEST_F(DibSection, BrokenJpegWarnsAndFails)
{
    qx::ScriptedMessages messages;
    ClsDIBSection d;
    const QByteArray junk("not a jpeg at all");
    EXPECT_FALSE(d.LoadJPGFromPtr(junk.constData(), junk.size()));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Failed to read JPG"));
    EXPECT_EQ(messages.shown().last().icon, qx::IconExclamation);
}

TEST_F(DibSection, SaveJpgOverAnExistingFileKeepsItsTimes)
{
    ClsDIBSection d;
    ASSERT_TRUE(d.Create(8, 8));
    const QString p = writeFile(QStringLiteral("old.jpg"), QByteArrayLiteral("old"));
    const QDateTime past = QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9));
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(d.SaveJPG(p, 80));
    const QFileInfo after(p);
    EXPECT_GT(after.size(), 3);
    EXPECT_EQ(after.lastModified(), past);
}

TEST_F(DibSection, ResampleTable)
{
    ClsDIBSection src;
    ASSERT_TRUE(src.Create(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            setPixel(src, x, y, x * 50, y * 100, (x * 37 + y * 11) % 256);
    auto same = src.Resample(3, 5);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->DIBSectionBits(), src.DIBSectionBits());

    // 2 x 2 to 4 x 4: steps of a quarter of the one source interval.
    ClsDIBSection two;
    ASSERT_TRUE(two.Create(2, 2));
    setPixel(two, 0, 0, 0, 0, 0);
    setPixel(two, 1, 0, 200, 0, 0);
    setPixel(two, 0, 1, 0, 0, 0);
    setPixel(two, 1, 1, 200, 0, 0);
    auto big = two.Resample(4, 4);
    ASSERT_TRUE(big);
    const int expectRed[] = {0, 50, 100, 150};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(big->dibRow(1)[3 * x + 2], expectRed[x]) << x;

    // One pixel wide: the edge stands in for the missing neighbour.
    ClsDIBSection thin;
    ASSERT_TRUE(thin.Create(1, 2));
    setPixel(thin, 0, 0, 10, 10, 10);
    setPixel(thin, 0, 1, 10, 10, 10);
    auto wide = thin.Resample(2, 3);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->dibRow(0)[0], 10);
}

TEST_F(DibSection, MenuCopyEffects)
{
    QImage pic(4, 2, QImage::Format_RGB32);
    pic.fill(qRgb(200, 100, 50));
    ClsMenuDibSection d;
    ASSERT_TRUE(d.CreateFromPicture(pic));
    d.Fade(255);
    EXPECT_EQ(d.toImage().pixel(1, 1), qRgb(200, 100, 50));
    d.Fade(120);
    EXPECT_EQ(d.toImage().pixel(1, 1), qRgb(200 * 120 / 255, 100 * 120 / 255, 50 * 120 / 255));
    d.Fade(0);
    EXPECT_EQ(d.toImage().pixel(3, 0), qRgb(0, 0, 0));

    ASSERT_TRUE(d.CreateFromPicture(pic));
    d.Lighten(0);
    const QRgb p0 = d.toImage().pixel(0, 0);
    EXPECT_NEAR(qRed(p0), 200, 1);
    EXPECT_NEAR(qGreen(p0), 100, 1);
    d.Lighten(30);
    const QRgb p1 = d.toImage().pixel(0, 0);
    EXPECT_GT(qGray(p1), qGray(p0));
    EXPECT_GT(qRed(p1), qGreen(p1));
    EXPECT_GT(qGreen(p1), qBlue(p1));

    qx::ScriptedMessages messages;
    EXPECT_FALSE(d.CopyToClipboard(true));
    EXPECT_EQ(messages.count(), 1);
}
