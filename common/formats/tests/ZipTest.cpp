/*
 * Packs, lists, damages and unpacks real archives in a temporary directory, partly through
 * ZipArchive and partly through the mdlChilkat functions. The latter answer with numbers, 0
 * meaning that nothing was done, while ZipArchive returns a bool and fills two texts: a Turkish
 * message for the user and the library's words as detail. The fixture lays out the same small
 * source tree before each test, and the tests count on its entry numbers and sizes. A rule running
 * through them is that a failed operation leaves existing files as they were.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "common/helpers/ZipArchive.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlChilkat.h"
#include "testing/TempDirTest.h"

using qx::ZipArchive;

namespace {
class Zip : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Long and repetitive, so it packs well, with a different ending that would be missing if
        // the tail were lost. Its 200,003 bytes also carry the size cap test further down.
        writeFile(QStringLiteral("src/ortak.wdb"), QByteArray(200000, 'o') + "son");
        writeFile(QStringLiteral("src/_muhasebe/2024muh.wdb"), QByteArray("muhasebe verisi ğüş"));
        writeFile(QStringLiteral("src/_muhasebe/Şirket A.muh/notlar.txt"), QByteArray("not"));
        // No file leads to this folder, so it survives a round trip only if the archive stores an
        // entry for the folder itself.
        QDir().mkpath(path(QStringLiteral("src/bos")));
    }
    // Compares an unpacked tree with the source by content. out is a full path, while the source
    // is named relative to the temporary directory; readFile is used with both.
    void expectSameTree(const QString &out)
    {
        EXPECT_EQ(readFile(out + QStringLiteral("/ortak.wdb")), readFile(QStringLiteral("src/ortak.wdb")));
        EXPECT_EQ(readFile(out + QStringLiteral("/_muhasebe/2024muh.wdb")), QByteArray("muhasebe verisi ğüş"));
        EXPECT_EQ(readFile(out + QStringLiteral("/_muhasebe/Şirket A.muh/notlar.txt")), QByteArray("not"));
        EXPECT_TRUE(QFileInfo(out + QStringLiteral("/bos")).isDir());
    }
};
}  // namespace

TEST_F(Zip, FolderRoundTripsWithAndWithoutPassword)
{
    for (const QString &pass : {QString(), QStringLiteral("yedek-şifre")}) {
        const QString zip = path(pass.isEmpty() ? QStringLiteral("acik.zip") : QStringLiteral("sifreli.zip"));
        ASSERT_EQ(mdlChilkat::puZipFolder_lng(zip, path(QStringLiteral("src")), pass), 1);
        bool ok = false;
        const auto entries = ZipArchive::list(zip, &ok);
        ASSERT_TRUE(ok);
        // The folders are _muhasebe, the one nested in it, and bos. src itself has no entry, which
        // is why its content lands directly in the output folder.
        EXPECT_EQ(entries.size(), 6);  // 3 files, 3 folders
        for (const auto &e : entries) {
            // Only files are checked, as a folder entry has no data to encrypt.
            if (!e.isDir) {
                EXPECT_EQ(e.encrypted, !pass.isEmpty()) << e.name.toStdString();
            }
        }
        // The password's length keeps the two passes apart: out-0 without one and out-11 with it.
        // The second pass therefore can't succeed on files left by the first.
        const QString out = path(QStringLiteral("out-") + QString::number(pass.size()));
        ASSERT_EQ(mdlChilkat::puUnzip_lng(zip, out, pass), 1);
        expectSameTree(out);
        if (!pass.isEmpty()) {
            EXPECT_EQ(mdlChilkat::puUnzip_lng(zip, path(QStringLiteral("wrong")), QStringLiteral("yanlış")), 0);
            // Leaving the password out must fail just like giving a wrong one.
            EXPECT_EQ(mdlChilkat::puUnzip_lng(zip, path(QStringLiteral("none"))), 0);
            EXPECT_FALSE(readFile(zip).contains("muhasebe verisi"));
        }
    }
    EXPECT_TRUE(QDir(path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
}

// Each damaged copy must fail both in verify and in the real unpacking. Cutting ten bytes hits the
// end record, which is at least 22 bytes long and is where a reader begins. The flipped byte
// leaves the directory intact, so it shows only when the entry's data is read and checked.
TEST_F(Zip, TruncatedOrBrokenArchivesAreFailures)
{
    const QString zip = path(QStringLiteral("tam.zip"));
    ASSERT_EQ(mdlChilkat::puZipFolder_lng(zip, path(QStringLiteral("src"))), 1);
    const QByteArray full = readFile(zip);
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"half", full.left(full.size() / 2)},
        {"no-end", full.left(full.size() - 10)},
        {"empty", QByteArray()},
        {"text", QByteArray("bu bir zip değil")},
        {"flipped", [&] {
             QByteArray b = full;
             b[100] = char(b[100] ^ 0xFF);  // inside the first entry's data
             return b;
         }()},
    };
    for (const auto &c : cases) {
        const QString bad = writeFile(QString::fromLatin1(c.name) + QStringLiteral(".zip"), c.bytes);
        QString error, detail;
        EXPECT_FALSE(ZipArchive::verify(bad, QString(), -1, &error, &detail)) << c.name;
        // The user reads Turkish; the library's words ("Zlib error ...") stay for the log.
        EXPECT_TRUE(error.contains(QStringLiteral("arşivi"))) << c.name << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << c.name << error.toStdString();
        EXPECT_FALSE(detail.isEmpty()) << c.name;
        EXPECT_EQ(mdlChilkat::puUnzip_lng(bad, path(QStringLiteral("o-") + QLatin1String(c.name))), 0) << c.name;
    }
}

// The target already exists with known bytes. A missing or unnamed source folder must give 0
// before that file is touched, and a target whose parent folder doesn't exist gives 0 as well.
TEST_F(Zip, FailedZipLeavesTheTargetAndMissingFolderGivesZero)
{
    const QString zip = writeFile(QStringLiteral("var.zip"), "eski arşiv");
    EXPECT_EQ(mdlChilkat::puZipFolder_lng(zip, path(QStringLiteral("yok"))), 0);
    EXPECT_EQ(mdlChilkat::puZipFolder_lng(zip, QString()), 0);
    EXPECT_EQ(readFile(zip), QByteArray("eski arşiv"));
    EXPECT_EQ(mdlChilkat::puZipFolder_lng(path(QStringLiteral("yok/klasor/x.zip")), path(QStringLiteral("src"))), 0);
    // Zipping a folder into itself skips the archive being written.
    ASSERT_EQ(mdlChilkat::puZipFolder_lng(path(QStringLiteral("src/ic.zip")), path(QStringLiteral("src"))), 1);
    EXPECT_FALSE(mdlChilkat::puZipList_var(path(QStringLiteral("src/ic.zip"))).contains(QStringLiteral("ic.zip")));
}

TEST_F(Zip, NamesLeavingTheTargetFolderAreRefused)
{
    const QString zip = path(QStringLiteral("kotu.zip"));
    // Each pair is the file on disk and the name stored for it. The name is stored as given, so
    // the refusal has to come from unpacking.
    ASSERT_TRUE(ZipArchive::zipFiles(zip, {{path(QStringLiteral("src/ortak.wdb")), QStringLiteral("../kacak.txt")}}));
    // The target lies two levels deep on purpose: from hedef/ic the stored name would lead to
    // hedef/kacak.txt, still inside the temporary directory, where the next line can look for it.
    EXPECT_EQ(mdlChilkat::puUnzip_lng(zip, path(QStringLiteral("hedef/ic"))), 0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("hedef/kacak.txt"))));
}

TEST_F(Zip, ZipFilesCountsWhatItAddedAndCanKeepEarlierEntries)
{
    const QString zip = path(QStringLiteral("paket.zip"));
    // The second argument chooses between a new archive with 0 and adding to the present one with
    // 1. The result counts files added by this call: one of the two names exists here, and the
    // next call also gives 1 although the archive then holds two entries.
    EXPECT_EQ(mdlChilkat::puZipFiles_int(zip, 0, {path(QStringLiteral("src/ortak.wdb")), path(QStringLiteral("yok.txt"))}), 1);
    EXPECT_EQ(mdlChilkat::puZipFiles_int(zip, 1, {path(QStringLiteral("src/_muhasebe/2024muh.wdb"))}), 1);
    // Entries come in the order they were added and under their bare file names, without the
    // source folders.
    EXPECT_EQ(mdlChilkat::puZipList_var(zip), (QStringList{QStringLiteral("ortak.wdb"), QStringLiteral("2024muh.wdb")}));
    EXPECT_EQ(mdlChilkat::puZipFiles_int(zip, 0, {path(QStringLiteral("yok.txt"))}), 0);
    EXPECT_EQ(mdlChilkat::puZipFiles_int(path(QStringLiteral("yok/p.zip")), 0, {path(QStringLiteral("src/ortak.wdb"))}), 0);
}

TEST_F(Zip, AFailedUnzipLeavesTheTargetAsItWas)
{
    // The first entry is whole, the second broken: nothing may change.
    writeFile(QStringLiteral("yeni/a.txt"), "yeni a");
    // Noise hardly compresses, so the packed entry stays long and its middle is surely data. The
    // fixed seed gives the same bytes on every run. The top byte of each step is taken because the
    // low bits of such a generator repeat after short periods.
    QByteArray noise(50000, '\0');
    quint32 seed = 12345;
    for (char &c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    writeFile(QStringLiteral("yeni/alt/b.txt"), noise);
    const QString zip = path(QStringLiteral("guncel.zip"));
    ASSERT_TRUE(ZipArchive::zipFiles(zip, {{path(QStringLiteral("yeni/a.txt")), QStringLiteral("a.txt")},
                                           {path(QStringLiteral("yeni/alt/b.txt")), QStringLiteral("alt/b.txt")}}));
    QByteArray bytes = readFile(QStringLiteral("guncel.zip"));
    // The search starts at 4 to step over the signature of the first entry at offset 0; the next
    // match is the header of the second.
    const qsizetype second = bytes.indexOf("PK\x03\x04", 4);
    ASSERT_GT(second, 0);
    // Reads n bytes as a little-endian number whatever the host's byte order, starting from the
    // highest byte: 0x34 0x12 gives first 0x12 and then 0x1234.
    auto le = [&bytes](qsizetype at, int n) {
        quint32 v = 0;
        for (int k = n - 1; k >= 0; --k)
            v = (v << 8) | uchar(bytes[at + k]);
        return qsizetype(v);
    };
    // A local header has 30 fixed bytes, then the name and an extra field, whose lengths stand at
    // offsets 26 and 28. For alt/b.txt the name takes 9 bytes, so without an extra field the data
    // would begin 39 bytes after the signature.
    const qsizetype data = second + 30 + le(second + 26, 2) + le(second + 28, 2);
    const qsizetype packed = le(second + 18, 4);
    // The size in this header may be zero when a writer stores it after the data instead. The
    // assertion stops the test then, as the offset below would no longer point into the middle of
    // the data.
    ASSERT_GT(packed, 4);
    bytes[data + packed / 2] = char(bytes[data + packed / 2] ^ 0x55);  // inside the second entry's data
    const QString bad = writeFile(QStringLiteral("bozuk.zip"), bytes);

    const QString target = path(QStringLiteral("program"));
    // Both files exist in an old version. Unpacking straight into the folder would replace a.txt
    // before the fault in b.txt shows, so the checks below hold only if the whole archive is read
    // elsewhere first.
    writeFile(QStringLiteral("program/a.txt"), "eski a");
    writeFile(QStringLiteral("program/alt/b.txt"), "eski b");
    QString error, detail;
    EXPECT_FALSE(ZipArchive::unzip(bad, target, QString(), &error, &detail));
    EXPECT_EQ(readFile(QStringLiteral("program/a.txt")), QByteArray("eski a"));
    EXPECT_EQ(readFile(QStringLiteral("program/alt/b.txt")), QByteArray("eski b"));
    EXPECT_TRUE(error.contains(QStringLiteral("değiştirilmedi"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(detail.isEmpty());
    // No staging folder is left behind.
    EXPECT_EQ(QDir(path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".unzip")),
              QStringList());

    // The whole archive replaces the files in place and keeps the others.
    writeFile(QStringLiteral("program/baska.txt"), "dokunulmaz");
    ASSERT_TRUE(ZipArchive::unzip(zip, target, QString(), &error));
    EXPECT_EQ(readFile(QStringLiteral("program/a.txt")), QByteArray("yeni a"));
    EXPECT_EQ(readFile(QStringLiteral("program/alt/b.txt")), readFile(QStringLiteral("yeni/alt/b.txt")));
    EXPECT_EQ(readFile(QStringLiteral("program/baska.txt")), QByteArray("dokunulmaz"));
    EXPECT_EQ(QDir(path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".unzip")),
              QStringList());

    // Not a zip at all: a Turkish message, the library's text only as detail.
    const QString text = writeFile(QStringLiteral("metin.zip"), "zip değil");
    EXPECT_FALSE(ZipArchive::unzip(text, target, QString(), &error, &detail));
    EXPECT_TRUE(error.contains(QStringLiteral("açılamadı"))) << error.toStdString();
    EXPECT_FALSE(detail.isEmpty());
}

// Three links are put into src: to a file outside, to a folder outside and to a file within. What
// decides is where a link leads, so only the last one may appear in the archive.
TEST_F(Zip, LinksLeadingOutOfTheFolderAreLeftOut)
{
    writeFile(QStringLiteral("gizli/parola.txt"), "başkasının dosyası");
    // Creating the links is asserted because the checks for missing names would pass by themselves
    // if no link had been made.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gizli/parola.txt")), path(QStringLiteral("src/dis.txt"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gizli")), path(QStringLiteral("src/dis-klasor"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("src/ortak.wdb")), path(QStringLiteral("src/ic-bag.wdb"))));
    const QString zip = path(QStringLiteral("yedek.zip"));
    ASSERT_EQ(mdlChilkat::puZipFolder_lng(zip, path(QStringLiteral("src"))), 1);
    const QStringList names = mdlChilkat::puZipList_var(zip);
    EXPECT_FALSE(names.contains(QStringLiteral("dis.txt")));
    EXPECT_TRUE(names.filter(QStringLiteral("dis-klasor")).isEmpty()) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("ic-bag.wdb")));
    EXPECT_FALSE(readFile(zip).contains("başkasının"));
}

TEST_F(Zip, AnEmptyTargetFolderIsRefusedAndReadAllIsCapped)
{
    const QString zip = path(QStringLiteral("kucuk.zip"));
    ASSERT_EQ(mdlChilkat::puZipFolder_lng(zip, path(QStringLiteral("src"))), 1);
    QString error;
    EXPECT_FALSE(ZipArchive::unzip(zip, QString(), QString(), &error));
    // A name made only of spaces counts as empty.
    EXPECT_FALSE(ZipArchive::unzip(zip, QStringLiteral("  "), QString(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("klasör"))) << error.toStdString();

    bool ok = false;
    // src holds a little over 200,000 bytes in its files.
    EXPECT_EQ(ZipArchive::readAll(zip, QString(), &ok, nullptr, 300000).size(), 3);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ZipArchive::readAll(zip, QString(), &ok, &error, 100000).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains(QStringLiteral("boyutu aşıyor"))) << error.toStdString();
}

// Each archive breaks one cap: the ratio of unpacked to packed size, the size of one entry, or the
// total. unzip must refuse before writing, so the target keeps its single old file and no staging
// folder appears.
TEST_F(Zip, AnArchivePastItsCapsIsRefusedBeforeAnythingIsWritten)
{
    // A bomb: 24 MiB of zeros pack to a few KiB (the caps' defaults refuse
    // it by its ratio); incompressible entries meet the size caps set lower.
    QByteArray noise(3 << 20, '\0');
    // The start value must not be zero, as shifts and XOR would then yield nothing but zeros and
    // the data would compress.
    quint32 x = 2463534242u;
    for (char &c : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    writeFile(QStringLiteral("bomba/sifir.bin"), QByteArray(24 << 20, '\0'));
    writeFile(QStringLiteral("buyuk/a.bin"), noise);
    // The two halves overlap by 1 MiB, which doesn't matter: each is its own entry of 2 MiB,
    // together 4 MiB.
    writeFile(QStringLiteral("iki/a.bin"), noise.left(2 << 20));
    writeFile(QStringLiteral("iki/b.bin"), noise.right(2 << 20));
    const QString bomb = path(QStringLiteral("bomba.zip")), big = path(QStringLiteral("buyuk.zip")), two = path(QStringLiteral("iki.zip"));
    ASSERT_TRUE(ZipArchive::zipFolder(bomb, path(QStringLiteral("bomba"))));
    ASSERT_TRUE(ZipArchive::zipFolder(big, path(QStringLiteral("buyuk"))));
    ASSERT_TRUE(ZipArchive::zipFolder(two, path(QStringLiteral("iki"))));
    // Makes sure the sample is extreme enough: 24 MiB are 25,165,824 bytes, so below 200,000
    // packed bytes the ratio is above 125.
    ASSERT_LT(QFileInfo(bomb).size(), 200000);
    // A value of 0 stores an empty setting, which puts the default back. After that the 4 MiB
    // archive opens again although the cap had been 3 MiB.
    const auto limit = [](const char *key, qint64 v) {
        qx::formats::setSettingValue(QStringLiteral("Limits"), QString::fromLatin1(key), v ? QString::number(v) : QString());
    };
    EXPECT_EQ(ZipArchive::unzipCaps().totalBytes, qint64(2) << 30);
    EXPECT_EQ(ZipArchive::unzipCaps().entryBytes, qint64(1) << 30);
    const QString target = path(QStringLiteral("hedef"));
    writeFile(QStringLiteral("hedef/eski.txt"), "eski");
    const struct { QString zip; const char *key; qint64 cap; const char *says; } cases[] = {
        {bomb, nullptr, 0, "katından fazlasına"},
        {big, "MaxUnzipEntryBytes", 2 << 20, "bir dosya için sınır"},
        {two, "MaxUnzipBytes", 3 << 20, "bayttan fazla yer"},
    };
    // The entry of 3 MiB meets a cap of 2 MiB, and the total of 4 MiB meets a cap of 3 MiB. Each
    // cap is cleared at the end of its round so that the next archive fails for its own reason,
    // which the expected wording confirms.
    for (const auto &c : cases) {
        if (c.key)
            limit(c.key, c.cap);
        QString error;
        EXPECT_FALSE(ZipArchive::unzip(c.zip, target, QString(), &error)) << c.zip.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Hiçbir dosya yazılmadı"))) << error.toStdString();
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("eski.txt")});
        EXPECT_EQ(QDir(path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".unzip")),
                  QStringList());
        if (c.key)
            limit(c.key, 0);
    }
    // Within the caps they open; the ratio cap is a setting too.
    QString error;
    EXPECT_TRUE(ZipArchive::unzip(two, target, QString(), &error)) << error.toStdString();
    limit("MaxUnzipRatio", 100000);
    // The same archive that was refused above now opens in full, so the ratio alone had stopped
    // it.
    EXPECT_TRUE(ZipArchive::unzip(bomb, target, QString(), &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/sifir.bin")).size(), 24 << 20);
    // Settings are kept outside the test object, so the raised ratio has to be taken back by hand.
    limit("MaxUnzipRatio", 0);
}
