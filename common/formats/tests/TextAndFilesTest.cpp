#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include "common/formats/ClsPackage.h"
#include "common/helpers/ZipArchive.h"
#include "common/formats/mdlChilkat.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/MessageSeam.h"
#include "testing/TempDirTest.h"

using namespace mdlChlString;
using namespace mdlChilkat;

TEST(TextHelpers, MarkersAndReplacements)
{
    struct Case {
        const char *text, *after, *begin, *end, *between, *afterBetween, *textBetween;
    } cases[] = {
        {"a[1]b[2]", "", "[", "]", "1", "1", "1"},
        {"a[1]b[2]", "b", "[", "]", "1", "2", "2"},
        {"a[1]b[2]", "x", "[", "]", "1", "", ""},
        {"a[1", "", "[", "]", "", "", ""},
        {"anahtar=değer;", "", "", ";", "", "", "anahtar=değer"},
        {"anahtar=değer", "", "", ";", "", "", "anahtar=değer"},
    };
    for (const auto &c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(puStrBetween_str(t, QString::fromUtf8(c.begin), QString::fromUtf8(c.end)), QString::fromUtf8(c.between)) << c.text;
        EXPECT_EQ(puStrAfterBetween_str(t, QString::fromUtf8(c.after), QString::fromUtf8(c.begin), QString::fromUtf8(c.end)),
                  QString::fromUtf8(c.afterBetween)) << c.text;
        EXPECT_EQ(puTextBetween_str(t, QString::fromUtf8(c.after), QString::fromUtf8(c.begin), QString::fromUtf8(c.end)),
                  QString::fromUtf8(c.textBetween)) << c.text;
    }
    const QString cap = QStringLiteral("<Run Foreground='Red'>a</Run><Run Foreground='Blue'>b</Run>");
    EXPECT_EQ(puReplaceBetween_str(cap, QStringLiteral("Foreground='"), QStringLiteral("'"), QStringLiteral("*"), QStringLiteral("Gray")),
              QStringLiteral("<Run Foreground='Gray'>a</Run><Run Foreground='Gray'>b</Run>"));
    EXPECT_EQ(puReplaceBetween_str(cap, QStringLiteral("Foreground='"), QStringLiteral("'"), QStringLiteral("Blue"), QStringLiteral("Gray")),
              QStringLiteral("<Run Foreground='Red'>a</Run><Run Foreground='Gray'>b</Run>"));
    EXPECT_EQ(puStrAfter_str(QStringLiteral("Ad: Ali"), QStringLiteral("ad:"), true), QStringLiteral(" Ali"));
    EXPECT_EQ(puStrAfter_str(QStringLiteral("Ad: Ali"), QStringLiteral("ad:")), QString());
    EXPECT_EQ(puTrimInsideSpaces_str(QStringLiteral("SELECT  *\r\n\tINTO   x")), QStringLiteral("SELECT * INTO x"));
    EXPECT_EQ(puIdentifierText_str(QStringLiteral("Gelir (Kâr) - Şube İçi"), QStringLiteral("P")), QStringLiteral("GelirKarSubeIci"));
    EXPECT_EQ(puIdentifierText_str(QStringLiteral("Gelir [ğ]-x"), QStringLiteral("U")), QStringLiteral("GELIRGX"));
    EXPECT_EQ(puIdentifierText_str(QStringLiteral("Gelir Çıkış"), QStringLiteral("L")), QStringLiteral("gelircikis"));
}

TEST(TextHelpers, NumberTextUsesPointAndNoGrouping)
{
    const std::tuple<QVariant, int, const char *> cases[] = {
        {1234567.891, 2, "1234567.89"}, {2.675, 2, "2.68"}, {-0.004, 2, "0.00"}, {0.1 + 0.2, -1, "0.30000000000000004"},
        {1e21, -1, "1000000000000000000000"}, {QStringLiteral("12,5"), 1, "12.5"}, {QStringLiteral("abc"), 2, "0.00"},
        {QVariant(), -1, "0"}, {7, -1, "7"},
    };
    for (const auto &[v, d, text] : cases)
        EXPECT_EQ(puNumberText_str(v, d), QString::fromLatin1(text)) << v.toString().toStdString();
}

class FileHelpers : public quxor::testing::TempDirTest
{
};

TEST_F(FileHelpers, NamesCopiesDeletesAndLists)
{
    EXPECT_EQ(puFileName_str(QStringLiteral("C:\\veri\\_muhasebe\\2024muh.wdb")), QStringLiteral("2024muh.wdb"));
    EXPECT_EQ(puFileName_str(QStringLiteral("/veri/_muhasebe/")), QStringLiteral("_muhasebe"));
    EXPECT_EQ(puFileName_str(QString()), QString());
    EXPECT_EQ(puFileBaseName_str(QStringLiteral("/a/b/rapor.tar.gz")), QStringLiteral("rapor.tar"));
    EXPECT_EQ(puFileBaseName_str(QStringLiteral("/a/b/klasor/")), QStringLiteral("klasor"));
    EXPECT_EQ(puFolderName_str(QStringLiteral("/a/b/c.txt"), true), QStringLiteral("/a/b/"));
    EXPECT_EQ(puFolderName_str(QStringLiteral("/a/b/c.txt"), false), QStringLiteral("/a/b"));

    const QString src = writeFile(QStringLiteral("k/2023prs.wdb"), "yeni");
    writeFile(QStringLiteral("k/x/2024prs.wdb"), "a");
    writeFile(QStringLiteral("k/x/prs.wdb"), "b");
    writeFile(QStringLiteral("k/x/2024muh.wdb"), "c");
    const QString tgt = writeFile(QStringLiteral("hedef.wdb"), "eski");
    EXPECT_EQ(puFileCopy_lng(src, tgt), 1);
    EXPECT_EQ(readFile(tgt), QByteArray("yeni"));
    EXPECT_EQ(puFileCopy_lng(path(QStringLiteral("yok")), tgt), 0);
    EXPECT_EQ(readFile(tgt), QByteArray("yeni"));
    EXPECT_EQ(puFileExists_lng(tgt), 1);
    EXPECT_EQ(puFileExists_lng(path(QStringLiteral("yok"))), 0);
    EXPECT_EQ(puFileDelete_lng(tgt), 1);
    EXPECT_EQ(puFileDelete_lng(tgt), 0);
    EXPECT_EQ(puFileDelete_lng(QString()), 0);
    EXPECT_EQ(puFolderCreate_var(path(QStringLiteral("a/b/c/d.txt")), true).toInt(), 1);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b/c"))).isDir());

    const auto found = puFileList_dic({path(QStringLiteral("k"))}, true, {QStringLiteral("*####PRS.WDB")});
    EXPECT_EQ(found.keys(), (QStringList{path(QStringLiteral("k/2023prs.wdb")), path(QStringLiteral("k/x/2024prs.wdb"))}));
    EXPECT_EQ(found.value(path(QStringLiteral("k/x/2024prs.wdb"))), QStringLiteral("x/2024prs.wdb"));
    EXPECT_EQ(puFileList_dic({path(QStringLiteral("k"))}, false, {QStringLiteral("*####prs.wdb")}).size(), 1);
    EXPECT_EQ(puFolderList_dic({path(QStringLiteral("k"))}, true, {QStringLiteral("*")}).keys(),
              QStringList{path(QStringLiteral("k/x"))});

    const QString tmp = puTempFileName_str(QStringLiteral("%tmp%"), QStringLiteral("WQ"), QStringLiteral("xml"));
    EXPECT_TRUE(QFileInfo(tmp).fileName().startsWith(QStringLiteral("WQ")));
    EXPECT_TRUE(tmp.endsWith(QStringLiteral(".xml")));
    EXPECT_EQ(QFileInfo(tmp).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(tmp));
}

TEST_F(FileHelpers, TextFileWriteHasNoByteOrderMarkAndRefusesUnknownCharsets)
{
    const QString p = path(QStringLiteral("d/e/x.txt"));
    EXPECT_EQ(puTextFileWrite_lng(p, QStringLiteral("ğ"), false, QStringLiteral("UTF-8")), 0);  // no folder
    EXPECT_EQ(puTextFileWrite_lng(p, QStringLiteral("ğ"), true, QStringLiteral("UTF-8")), 1);
    EXPECT_EQ(readFile(p), QByteArray("\xC4\x9F"));
    EXPECT_EQ(puTextFileWrite_lng(p, QStringLiteral("ğ€"), true, QStringLiteral("windows-1254")), 1);
    EXPECT_EQ(readFile(p), QByteArray("\xF0\x80"));
    EXPECT_EQ(puTextFileWrite_lng(p, QStringLiteral("x"), true, QStringLiteral("EBCDIC-YOK")), 0);
    EXPECT_EQ(readFile(p), QByteArray("\xF0\x80"));
}

TEST_F(FileHelpers, PackageEntriesAsTextAndPictures)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bmp;
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buf, "BMP"));
    const QString pkg = path(QStringLiteral("tema.pkg"));
    ASSERT_TRUE(ClsPackage::Build(pkg, {{QStringLiteral("GNL_TxtColors"), ClsPackage::KindText, QStringLiteral("\"Form\" BackColor = 255").toUtf8()},
                                        {QStringLiteral("QXR_BmpCtlForm"), ClsPackage::KindBmp, bmp}}));
    ClsPackage p;
    ASSERT_TRUE(p.Load(pkg));
    EXPECT_EQ(p.GetDataAsString(QStringLiteral("gnl_txtcolors")), QStringLiteral("\"Form\" BackColor = 255"));
    const QImage got = p.GetDataAsPicture_FromBMP(QStringLiteral("QXR_BmpCtlForm"));
    EXPECT_EQ(got.size(), QSize(3, 2));
    EXPECT_EQ(got.pixel(0, 0), img.pixel(0, 0));
    const PackagePicture pic = p.GetData(ClsPackage::KindBmp, QStringLiteral("QXR_BmpCtlForm"));
    EXPECT_TRUE(pic.found);
    EXPECT_EQ(pic.width, 3);

    qx::ScriptedMessages msgs;
    const PackagePicture none = p.GetData(ClsPackage::KindBmp, QStringLiteral("QXR_Yok"), true);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.width, 1);
    EXPECT_EQ(none.height, 1);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("QXR_Yok")));
    EXPECT_EQ(p.GetDataAsString(QStringLiteral("yok")), QString());
    EXPECT_EQ(msgs.count(), 1);  // no message unless asked

    ClsPackage broken;
    EXPECT_FALSE(broken.Load(writeFile(QStringLiteral("bozuk.pkg"), readFile(pkg).left(100))));
    EXPECT_FALSE(broken.isLoaded());
    EXPECT_FALSE(broken.Load(path(QStringLiteral("yok.pkg"))));
    EXPECT_FALSE(broken.lastError().isEmpty());
}

TEST_F(FileHelpers, PackageLoadReadsTheArchiveOnce)
{
    QList<ClsPackage::Item> items;
    for (int i = 0; i < 300; ++i)
        items.append({QStringLiteral("GNL_Metin%1").arg(i), ClsPackage::KindText, QByteArray::number(i * 7)});
    const QString pkg = path(QStringLiteral("buyuk.pkg"));
    ASSERT_TRUE(ClsPackage::Build(pkg, items));
    ClsPackage p;
    const qint64 before = qx::ZipArchive::opensSoFar();
    ASSERT_TRUE(p.Load(pkg));
    EXPECT_EQ(qx::ZipArchive::opensSoFar() - before, 1);
    EXPECT_EQ(p.keys().size(), 300);
    EXPECT_EQ(p.GetDataAsString(QStringLiteral("GNL_Metin299")), QStringLiteral("2093"));
}
