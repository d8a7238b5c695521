/*
 * Checks a registry-like store kept in files: hive 0 is the XML layout file, cached in memory
 * until RegXmlSave, and the machine and user hives are ini files. RegValue reads, writes and
 * deletes under the settings root, while RegApiValue takes the full key. Each test works in a
 * folder of its own, and the fixture resets folder and root because they are shared by the
 * process. Several tests place damaged or foreign files on disk first and then look at both the
 * answers and the bytes left behind. The last one runs two processes against the same file.
 */
#include "common/helpers/MdlReg.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace MdlReg;

class RegStore : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        setStoreFolder(path());
        setSettingsRoot(QStringLiteral("QUXOR"));
    }
    void TearDown() override
    {
        // Saved before the folder is reset, so that layout values still in memory go to the test
        // directory and not to the user's own configuration.
        RegXmlSave();
        setStoreFolder(QString());
        // Some tests change the root, and a changed one would move the keys of the next test.
        setSettingsRoot(QStringLiteral("QUXOR"));
    }
};
namespace {
}  // namespace

TEST_F(RegStore, RoundTripSentinelAndEmptyWriteOnEveryHive)
{
    // The hives have different files and formats behind them, so the same rules are run against
    // each.
    for (qint32 hive : {0, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        SCOPED_TRACE(hive);
        const QString sec = QStringLiteral("Muhasebe\\Beyanname");
        // A missing value read without a default gives the kRegNotFound marker; with a default, as
        // in the next line, it gives that default.
        EXPECT_EQ(RegValue(RegRead, sec, QStringLiteral("bilancoEk"), QVariant(), hive).toString(), kRegNotFound);
        EXPECT_EQ(RegValue(RegRead, sec, QStringLiteral("bilancoEk"), 0, hive).toInt(), 0);
        RegValue(RegWrite, sec, QStringLiteral("bilancoEk"), 1, hive);
        EXPECT_EQ(RegValue(RegRead, sec, QStringLiteral("bilancoEk"), 0, hive).toString(), QStringLiteral("1"));
        // An empty value never overwrites what is stored.
        RegValue(RegWrite, sec, QStringLiteral("bilancoEk"), QString(), hive);
        RegValue(RegWrite, sec, QStringLiteral("bilancoEk"), QVariant(), hive);
        EXPECT_EQ(RegValue(RegRead, sec, QStringLiteral("bilancoEk"), 0, hive).toString(), QStringLiteral("1"));
        // Names ignore letter case, as the registry does.
        EXPECT_EQ(RegValue(RegRead, QStringLiteral("MUHASEBE\\beyanname"), QStringLiteral("BILANCOEK"), 0, hive)
                      .toString(),
                  QStringLiteral("1"));
        RegValue(RegWrite, sec, QStringLiteral("Yol"), QStringLiteral("İç Anadolu/ğ"), hive);
        EXPECT_EQ(RegValue(RegRead, sec, QStringLiteral("Yol"), kRegNotFound, hive).toString(),
                  QStringLiteral("İç Anadolu/ğ"));
        // Deleting by name removes one value and leaves the section, which still holds "Yol". An
        // empty name, used further down, removes the section with all it holds.
        RegValue(RegDelete, sec, QStringLiteral("bilancoEk"), QVariant(), hive);
        EXPECT_EQ(RegValue(RegRead, sec, QStringLiteral("bilancoEk"), kRegNotFound, hive).toString(), kRegNotFound);
        EXPECT_TRUE(RegKeyExist(hive, sec));
        RegValue(RegDelete, sec, QString(), QVariant(), hive);
        EXPECT_FALSE(RegKeyExist(hive, sec));
        // Turkish section and key names; "Araclar" and "Araçlar" are two sections.
        RegValue(RegWrite, QStringLiteral("Araçlar\\Görünüm"), QStringLiteral("Yazı Boyu"), 9, hive);
        EXPECT_EQ(RegValue(RegRead, QStringLiteral("ARAÇLAR\\GÖRÜNÜM"), QStringLiteral("yazı boyu"), 0, hive).toString(),
                  QStringLiteral("9"));
        // Ignoring case must not go as far as ignoring the cedilla: the section written with a
        // plain "c" stays empty and the default comes back.
        EXPECT_EQ(RegValue(RegRead, QStringLiteral("Araclar\\Görünüm"), QStringLiteral("Yazı Boyu"), 0, hive).toInt(), 0);
    }
}

TEST_F(RegStore, ValuesAreWrittenAsText)
{
    RegValue(RegWrite, QStringLiteral("S"), QStringLiteral("b"), true, HKEY_LOCAL_MACHINE);
    RegValue(RegWrite, QStringLiteral("S"), QStringLiteral("d"), 2.5, HKEY_LOCAL_MACHINE);
    // Types are not kept. A boolean reads back as the text "True", and a fraction has a decimal
    // point whatever the locale.
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("S"), QStringLiteral("b"), QVariant(), HKEY_LOCAL_MACHINE),
              QVariant(QStringLiteral("True")));
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("S"), QStringLiteral("d"), QVariant(), HKEY_LOCAL_MACHINE),
              QVariant(QStringLiteral("2.5")));
}

TEST_F(RegStore, MachineValuesLiveUnderTheSettingsRoot)
{
    RegValue(RegWrite, QString(), QStringLiteral("BackupTarget"), QStringLiteral("/yedek/"), HKEY_LOCAL_MACHINE);
    // An empty section stands for the settings root itself.
    EXPECT_TRUE(RegKeyExist(HKEY_LOCAL_MACHINE, QString()));
    setSettingsRoot(QString());
    // With an empty root the section alone names the key: the program key itself.
    EXPECT_TRUE(RegKeyExist(HKEY_LOCAL_MACHINE, QStringLiteral("QUXOR")));
    EXPECT_FALSE(RegKeyExist(HKEY_LOCAL_MACHINE, QStringLiteral("Başka")));
    setSettingsRoot(QStringLiteral("QUXOR"));
    // The value is found again once the root is back, so changing the root only changes how keys
    // are addressed and moves nothing.
    EXPECT_EQ(RegValue(RegRead, QString(), QStringLiteral("backuptarget"), QVariant(), HKEY_LOCAL_MACHINE).toString(),
              QStringLiteral("/yedek/"));
}

TEST_F(RegStore, LayoutFileIsCachedUntilSaved)
{
    RegValue(RegWrite, QStringLiteral("Muhasebe\\FrmFis"), QStringLiteral("Width"), 800, 0);
    // A write to hive 0 stays in memory; the file appears only with the save.
    EXPECT_FALSE(QFile::exists(layoutFile()));
    RegXmlSave();
    ASSERT_TRUE(QFile::exists(layoutFile()));
    // Someone else edits the file: the next read after a save sees the change.
    QFile f(layoutFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    xml.replace(">800<", ">640<");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();
    // The answer 640 can only come from the file, so a save must not leave the old 800 behind as a
    // cached value.
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("Muhasebe\\FrmFis"), QStringLiteral("Width"), 0, 0).toString(),
              QStringLiteral("640"));
}

// Without a folder of its own the store lies under the user's config place;
// a layout read from one place never answers for another.
TEST_F(RegStore, TheLayoutFollowsTheConfigPlaceWhenNoFolderIsSet)
{
    setStoreFolder(QString());
    // Kept because the variable belongs to the whole process.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("bir"))));
    // The value is zero on purpose: it is read back as "0" and must not be taken for an empty
    // value, which a write ignores.
    RegValue(RegWrite, QStringLiteral("Personel\\ana"), QStringLiteral("Entegrasyon"), 0, 0);
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("Personel\\ana"), QStringLiteral("Entegrasyon"), QStringLiteral("yok"), 0)
                  .toString(),
              QStringLiteral("0"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("iki"))));
    // The layout cached for the first place must not be used here, although it has not been saved
    // and holds this very key.
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("Personel\\ana"), QStringLiteral("Entegrasyon"), QStringLiteral("yok"), 0)
                  .toString(),
              QStringLiteral("yok"));
    // Environment and folder are put back before TearDown, whose save then works in the test
    // directory again.
    qputenv("XDG_CONFIG_HOME", saved);
    setStoreFolder(path());
}

TEST_F(RegStore, BrokenLayoutFileReadsAsDefaults)
{
    QFile f(layoutFile());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(layoutFile()).absolutePath()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text breaks off inside a tag. Section A is complete before the break and must still be
    // read; section B is absent and gives the marker.
    f.write("<layout><section name=\"A\"><value key=\"k\">1</value></section><section name=");
    f.close();
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("A"), QStringLiteral("k"), 0, 0).toString(), QStringLiteral("1"));
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("B"), QStringLiteral("k"), QVariant(), 0).toString(), kRegNotFound);
    RegValue(RegWrite, QStringLiteral("B"), QStringLiteral("k"), 2, 0);
    // The save writes a whole document again, holding what could be rescued together with the new
    // value.
    RegXmlSave();
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("A"), QStringLiteral("k"), 0, 0).toString(), QStringLiteral("1"));
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("B"), QStringLiteral("k"), 0, 0).toString(), QStringLiteral("2"));
}

TEST_F(RegStore, ApiValueKeepsNumbersAndDefaults)
{
    // A full key path, used as it stands without the settings root in front.
    const QString key = QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl");
    EXPECT_EQ(RegApiValue(HKEY_CURRENT_USER, key, QStringLiteral("quxor.exe"), REG_DWORD, QVariant(), RegRead,
                          QStringLiteral("yok")),
              QStringLiteral("yok"));
    RegApiValue(HKEY_CURRENT_USER, key, QStringLiteral("quxor.exe"), REG_DWORD, 11001, RegWrite);
    EXPECT_EQ(RegApiValue(HKEY_CURRENT_USER, key, QStringLiteral("quxor.exe"), REG_DWORD, QVariant(), RegRead),
              QStringLiteral("11001"));
    // A negative number must come back with its sign, not as the unsigned value 4294967295 of the
    // same 32 bits.
    RegApiValue(HKEY_CURRENT_USER, key, QStringLiteral("neg"), REG_DWORD, -1, RegWrite);
    EXPECT_EQ(RegApiValue(HKEY_CURRENT_USER, key, QStringLiteral("neg"), REG_DWORD, QVariant(), RegRead),
              QStringLiteral("-1"));
    RegApiValue(HKEY_CURRENT_USER, key, QStringLiteral("s"), REG_SZ, QStringLiteral("abc"), RegWrite);
    EXPECT_EQ(RegApiValue(HKEY_CURRENT_USER, key, QStringLiteral("s"), REG_SZ, QVariant(), RegRead),
              QStringLiteral("abc"));
}

TEST_F(RegStore, EdgeCasesOfNamesFilesAndLineBreaks)
{
    for (qint32 hive : {0, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        SCOPED_TRACE(hive);
        const QString sec = QStringLiteral("Araclar");
        // Value names may hold "/" and "\" (and "%"), as registry names do.
        for (const char *name : {"a/b", "c\\d", "yüzde%2F"}) {
            // The value ends in "=", so the separator of an ini line also occurs inside the data.
            RegValue(RegWrite, sec, QString::fromUtf8(name), QString::fromUtf8(name) + QStringLiteral("="), hive);
            EXPECT_EQ(RegValue(RegRead, sec, QString::fromUtf8(name), QVariant(), hive).toString(),
                      QString::fromUtf8(name) + QStringLiteral("="))
                << name;
        }
        // A slash within a name must not act as a path: the name "a/b" in this section is not the
        // value "b" in a section "a" below it.
        EXPECT_EQ(RegValue(RegRead, sec + QStringLiteral("\\a"), QStringLiteral("b"), QVariant(), hive).toString(),
                  kRegNotFound);
        // Line breaks come back as they went in, the layout file included.
        RegValue(RegWrite, sec, QStringLiteral("not"), QStringLiteral("bir\r\niki\rüç"), hive);
        // The save makes the next read of hive 0 go through the file. XML parsers turn a raw
        // carriage return into a line feed, so it has to be stored in escaped form to survive.
        RegXmlSave();
        EXPECT_EQ(RegValue(RegRead, sec, QStringLiteral("not"), QVariant(), hive).toString(),
                  QStringLiteral("bir\r\niki\rüç"));
    }
}

TEST_F(RegStore, OlderSingleByteIniKeepsItsLettersAndAFailedWriteSaysSo)
{
    const QString ini = hiveFile(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Raw windows-1254 bytes, in which DE is Ş and D0 is Ğ. The file as a whole is not valid
    // UTF-8.
    f.write("[QUXOR]\nFirma=\xDE" "irket \xD0\xFC\xE7\n");
    f.close();
    EXPECT_EQ(RegValue(RegRead, QString(), QStringLiteral("Firma"), QVariant(), HKEY_LOCAL_MACHINE).toString(),
              QStringLiteral("Şirket Ğüç"));
    // Writing another value rewrites the file; the older letters must be converted along with it,
    // as the look at the raw file below confirms.
    RegValue(RegWrite, QString(), QStringLiteral("Yeni"), QStringLiteral("ş"), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(RegValue(RegRead, QString(), QStringLiteral("Firma"), QVariant(), HKEY_LOCAL_MACHINE).toString(),
              QStringLiteral("Şirket Ğüç"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Şirket Ğüç")));
    f.close();

    // The user hive's file cannot be written (a folder stands in its place).
    ASSERT_TRUE(QDir().mkpath(hiveFile(HKEY_CURRENT_USER)));
    // A write that did not reach the file returns an invalid variant, and the next read does not
    // find the value, so nothing is kept in memory as if it were stored. A counter reports the
    // same failure as -1, which no successful count in these tests returns.
    EXPECT_FALSE(RegValue(RegWrite, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"), HKEY_CURRENT_USER)
                     .isValid());
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("S"), QStringLiteral("k"), QVariant(), HKEY_CURRENT_USER).toString(),
              kRegNotFound);
    EXPECT_EQ(RegCountAdd(QStringLiteral("S"), QStringLiteral("sayac"), 1, HKEY_CURRENT_USER), -1);
}

TEST_F(RegStore, AFileWithOneBadByteIsReadAsItIsAndNeverRewrittenOnARead)
{
    const QString ini = hiveFile(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    // UTF-8 throughout but for one byte of windows-1254 on its own line.
    const QByteArray bytes = "[QUXOR]\nDurum=korunmal\xC4\xB1\nEski=\xDE" "ifre\nSon=\xC3\xBC\xC3\xA7\n";
    // Reads the file without the store, so that its bytes can be compared exactly.
    auto fileBytes = [&] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        // The inner block destroys the QFile and so flushes and closes it before the store opens
        // the same path.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto read = [](const char *key) {
        return RegValue(RegRead, QString(), QString::fromUtf8(key), QVariant(), HKEY_LOCAL_MACHINE).toString();
    };
    // The second pass shows that the first left neither the file nor a cached copy changed.
    for (int pass = 0; pass < 2; ++pass) {
        // Encoding is decided more finely than per file: the bytes C4 B1 here are one UTF-8
        // letter, while DE two lines on is windows-1254. Reading everything as windows-1254 would
        // turn this "ı" into two wrong characters.
        EXPECT_EQ(read("Durum"), QStringLiteral("korunmalı")) << pass;
        EXPECT_EQ(read("Eski"), QStringLiteral("Şifre")) << pass;
        EXPECT_EQ(read("Son"), QStringLiteral("üç")) << pass;
        EXPECT_TRUE(RegKeyExist(HKEY_LOCAL_MACHINE, QString()));
        EXPECT_EQ(RegValueNames(HKEY_LOCAL_MACHINE, QString()).size(), 3);
        EXPECT_EQ(RegApiValue(HKEY_LOCAL_MACHINE, QStringLiteral("QUXOR"), QStringLiteral("Durum"), REG_SZ, QVariant(),
                              RegRead, QString()),
                  QStringLiteral("korunmalı"));
        EXPECT_EQ(fileBytes(), bytes) << "a read leaves the file as it is, pass " << pass;
    }
    // The name does not exist. A rewrite would still convert the old byte, so it must not happen
    // when there is nothing to delete.
    RegValue(RegDelete, QString(), QStringLiteral("Yok"), QVariant(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(fileBytes(), bytes) << "a delete of nothing writes nothing";

    // A write stores the file in UTF-8, each letter as it was read.
    RegValue(RegWrite, QString(), QStringLiteral("Yeni"), QStringLiteral("ğ"), HKEY_LOCAL_MACHINE);
    const QString after = QString::fromUtf8(fileBytes());
    EXPECT_TRUE(after.contains(QStringLiteral("korunmalı"))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Şifre"))) << after.toStdString();
    // Decoding puts U+FFFD in place of bytes that are not valid UTF-8, so its absence shows that
    // the whole file has been converted.
    EXPECT_FALSE(after.contains(QChar(0xFFFD)));
    EXPECT_EQ(read("Yeni"), QStringLiteral("ğ"));
    EXPECT_EQ(read("Durum"), QStringLiteral("korunmalı"));
}

// A line QSettings cannot parse (binary junk without "=", an unclosed
// section) must not make every later write fail: it stays as it was, in its
// section, and the write goes through.
TEST_F(RegStore, ADamagedLineIsKeptAndWritesStillGoThrough)
{
    const QString ini = hiveFile(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    // One line has no "=", the other no closing bracket. The first literal is split because the
    // "b" that follows would otherwise be read as part of the hex escape.
    const QByteArray junk = "\x01\xFF\xFE" "bozuk satir", unclosed = "[Yar\xFDm";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Both damaged lines have sound values after them, which must still be found and stay in
        // their section.
        f.write("[QUXOR]\nFirma=ABC\n" + junk + "\nSon=1\n\n[Baska]\n" + unclosed + "\nA=b\n");
    }
    auto fileLines = [&] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
    };
    // The header a line stands under, once in the file.
    auto sectionOf = [&](const QByteArray &line) {
        // Follows the last complete header while walking through the lines; the unclosed one is
        // not taken for a header because it lacks "]".
        QByteArray header;
        int seen = 0;
        QByteArray found;
        for (const QByteArray &l : fileLines()) {
            if (l == line) {
                ++seen;
                found = header;
            } else if (l.startsWith('[') && l.contains(']')) {
                header = l;
            }
        }
        // If the line is missing or doubled, the count is returned instead. That text equals no
        // header, so the comparison fails and shows the number.
        return seen == 1 ? found : QByteArray("seen ") + QByteArray::number(seen);
    };
    // The second round writes to a file the store has already rewritten once, so a damaged line
    // that is lost or duplicated by a rewrite shows up.
    for (const char *v : {"ğ", "ç"}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(RegValue(RegWrite, QString(), QStringLiteral("Yeni"), QString::fromUtf8(v), HKEY_LOCAL_MACHINE).toString(),
                  QString::fromUtf8(v));
        // This write goes to the other section, so each section is changed while holding a damaged
        // line.
        EXPECT_EQ(RegApiValue(HKEY_LOCAL_MACHINE, QStringLiteral("Baska"), QStringLiteral("Sayi"), REG_DWORD, 7, RegWrite),
                  QStringLiteral("7"));
        EXPECT_EQ(sectionOf(junk), QByteArray("[QUXOR]"));
        EXPECT_EQ(sectionOf(unclosed), QByteArray("[Baska]"));
        for (const auto &[key, want] : {std::pair{"Firma", "ABC"}, std::pair{"Son", "1"}, std::pair{"Yeni", v}})
            EXPECT_EQ(RegValue(RegRead, QString(), QString::fromUtf8(key), QVariant(), HKEY_LOCAL_MACHINE).toString(),
                      QString::fromUtf8(want))
                << key;
        EXPECT_EQ(RegApiValue(HKEY_LOCAL_MACHINE, QStringLiteral("Baska"), QStringLiteral("A"), REG_SZ, QVariant(), RegRead),
                  QStringLiteral("b"));
    }
}

TEST_F(RegStore, CountersFromTwoProcessesLoseNoCount)
{
    constexpr int kEach = 150;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Expectations in the child would not reach the parent, so it counts failed calls and reports
    // them through its exit code. _exit also keeps it from running the fixture's clean-up on the
    // directory the parent is still using.
    if (child == 0) {
        int bad = 0;
        for (int i = 0; i < kEach; ++i)
            bad += RegCountAdd(QStringLiteral("Sayaclar"), QStringLiteral("Yedek"), 1, HKEY_LOCAL_MACHINE) < 0;
        ::_exit(bad == 0 ? 0 : 1);
    }
    // Runs at the same time as the child's loop. Each addition must read and write back under one
    // lock: if both processes read 5 and both stored 6, one count would be lost.
    for (int i = 0; i < kEach; ++i)
        EXPECT_GT(RegCountAdd(QStringLiteral("Sayaclar"), QStringLiteral("Yedek"), 1, HKEY_LOCAL_MACHINE), 0);
    int status = 0;
    // The total is only final once the child has ended.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // 150 from each process make 300.
    EXPECT_EQ(RegValue(RegRead, QStringLiteral("Sayaclar"), QStringLiteral("Yedek"), 0, HKEY_LOCAL_MACHINE).toString(),
              QString::number(2 * kEach));
}
