// Declaration packages: names read into records, the months and the files
// of a month, the package's entries and manifest, the sources kept on any
// failure, and the packages listed for sending.
#include "quxor/core/DeclarationPackage.h"
#include "testing/PrintQt.h"

#include "common/helpers/ZipArchive.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace {

using namespace DeclarationPackage;

// The name is cut at "-" into parts. The fourth to eighth give the entry name: 034123, 1234567890,
// KDV1, 01.03.2025 and 31.03.2025 become "034123_1234567890_KDV1_01032025-31032025.xml", the dates
// without their dots. Five parts are the least that can be read; missing later parts leave their
// places empty, as in "034123_1234567890__-.xml".
TEST(DeclarationNames, NamesAreReadIntoRecords)
{
    const struct {
        const char *name;
        bool readable;
        const char *entry;
        const char *kind;
        const char *first;
        const char *last;
    } cases[] = {
        {"SM001-Muhasebe-ABC-034123-1234567890-KDV1-01.03.2025-31.03.2025.xml", true,
         "034123_1234567890_KDV1_01032025-31032025.xml", "KDV1", "2025-03-01", "2025-03-31"},
        // Trimmed parts; an empty number takes the running number.
        {" SM001 - İşletme - X1 - 007001 -  - MUHSGK - 01.01.2025 - 31.03.2025.xml", true,
         "007001_7_MUHSGK_01012025-31032025.xml", "MUHSGK", "2025-01-01", "2025-03-31"},
        // The last date only with exactly eight parts.
        {"SM001-Muhasebe-ABC-034123-1234567890-KDV1-01.03.2025-31.03.2025-x.xml", true,
         "034123_1234567890_KDV1_01032025-.xml", "KDV1", "2025-03-01", ""},
        {"SM001-Muhasebe-ABC-034123-1234567890.xml", true, "034123_1234567890__-.xml", "", "", ""},
        {"SM001-Muhasebe-ABC-034123.xml", false, "", "", "", ""},
    };
    for (const auto &c : cases) {
        DeclarationFile f;
        // 7 is the running number. It shows up only in the case with the empty fifth part, whose
        // entry name becomes "007001_7_MUHSGK_...".
        ASSERT_EQ(readName(QString::fromUtf8(c.name), 7, &f), c.readable) << c.name;
        // For an unreadable name only the refusal is checked, not what the record holds.
        if (!c.readable)
            continue;
        EXPECT_EQ(f.entryName, QString::fromUtf8(c.entry)) << c.name;
        EXPECT_EQ(f.kind, QString::fromUtf8(c.kind)) << c.name;
        // An empty expected text gives an invalid QDate, which equals the invalid date of a record
        // without that part.
        EXPECT_EQ(f.first, QDate::fromString(QString::fromUtf8(c.first), Qt::ISODate)) << c.name;
        EXPECT_EQ(f.last, QDate::fromString(QString::fromUtf8(c.last), Qt::ISODate)) << c.name;
    }
}

// Gives each test its own data root with an empty declaration folder. The package folder is not
// made here; tests that build packages create it themselves.
class Packages : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The closing slash matters: the folder functions get the root as a plain prefix, and file
        // names are appended directly to what they return.
        root_ = path(QStringLiteral("root")) + QLatin1Char('/');
        QDir().mkpath(xmlFolder(root_));
    }
    // Writes one declaration and returns its exact bytes, so a test can compare them later with a
    // package entry or the source. Without a body the content carries the file name, which makes
    // each file different and shows up a mix-up of two files.
    QByteArray put(const QString &name, const QByteArray &body = QByteArray())
    {
        const QByteArray bytes = body.isEmpty() ? "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><beyanname id=\"" + name.toLatin1() + "\"/>\r\n"
                                                : body;
        QFile f(xmlFolder(root_) + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return bytes;
    }
    QString root_;
};

TEST_F(Packages, KindsMonthsAndTheFilesOfAMonth)
{
    put(QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-KDV1-01.03.2025-31.03.2025.xml"));
    put(QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-MUHSGK-01.01.2025-31.03.2025.xml"));
    put(QStringLiteral("sm001-Muhasebe-DEF-034123-2234567890-KDV1-01.02.2025-28.02.2025.xml"));
    put(QStringLiteral("SM0012-Muhasebe-GHI-034123-3234567890-KDV1-01.03.2025-31.03.2025.xml"));
    put(QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-DAMGA-01.12.2024-31.01.2025.xml"));
    put(QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-GECICI.xml"));
    // Only three parts, so the name cannot be read and the file is left out of the scan without an
    // error.
    put(QStringLiteral("SM001-Muhasebe-ABC.xml"));
    put(QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-KDV1-01.04.2025-30.04.2025.txt"));
    // Opening for writing is enough to create an empty file: the scan judges by the name. The
    // upper-case ending must be accepted.
    QFile(xmlFolder(root_) + QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-KDV2-01.04.2025-30.04.2025.XML"))
        .open(QIODevice::WriteOnly);

    const QList<DeclarationFile> all = scan(xmlFolder(root_), QStringLiteral("SM001"));
    // Nine files are there; the three-part name and the .txt file drop out. The codes sm001 and
    // SM0012 stay in, because the scan compares only the beginning and ignores letter case. The
    // exact code is asked for later, in filesOfMonth.
    ASSERT_EQ(all.size(), 7) << "every readable .xml file whose name begins with the code, in any letter case";
    // Sorted and each kind once, although three of the files are KDV1.
    EXPECT_EQ(kinds(all), (QStringList{QStringLiteral("DAMGA"), QStringLiteral("GECICI"), QStringLiteral("KDV1"),
                                      QStringLiteral("KDV2"), QStringLiteral("MUHSGK")}));

    EXPECT_EQ(months(all, {QStringLiteral("MUHSGK")}), (QList<int>{1, 2, 3})) << "a quarter covers three months";
    // The KDV1 files add February and March, which the quarter already covers; a month is listed
    // once.
    EXPECT_EQ(months(all, {QStringLiteral("KDV1"), QStringLiteral("MUHSGK")}), (QList<int>{1, 2, 3}));
    // From 12.2024 to 01.2025 the first month number is greater than the last, so the range is
    // empty.
    EXPECT_TRUE(months(all, {QStringLiteral("DAMGA")}).isEmpty()) << "a period across the year end adds no month";
    EXPECT_TRUE(months(all, {QStringLiteral("GECICI")}).isEmpty()) << "no dates, no months";

    // SM0012 also has a KDV1 file for March, so only the comparison of the whole code keeps it
    // out.
    const QList<DeclarationFile> march = filesOfMonth(all, {QStringLiteral("KDV1"), QStringLiteral("MUHSGK")},
                                                      QStringLiteral("SM001"), 3);
    QStringList names;
    for (const DeclarationFile &f : march)
        names << f.fileName;
    EXPECT_EQ(names, (QStringList{QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-KDV1-01.03.2025-31.03.2025.xml"),
                                  QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-MUHSGK-01.01.2025-31.03.2025.xml")}))
        << "another accountant's code beginning with the code, and another case of it, are never shown";
    // February is neither the first nor the last month of the quarter; the file is found because
    // its period covers the month.
    EXPECT_EQ(filesOfMonth(all, {QStringLiteral("MUHSGK")}, QStringLiteral("SM001"), 2).size(), 1);
}

TEST_F(Packages, APackageHoldsTheEntriesAndTheManifestAndReplacesItsFiles)
{
    const QString a = QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-KDV1-01.03.2025-31.03.2025.xml");
    const QString b = QStringLiteral("SM001-İşletme-DEF-007001-12345678901-MUHSGK-01.01.2025-31.03.2025.xml");
    const QString other = QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-KDV1-01.02.2025-28.02.2025.xml");
    // The two bytes above 0x7F are letters in ISO-8859-9 but not valid UTF-8. Reading the file as
    // text and writing it again would change them, so the comparison with the entry proves a copy
    // byte for byte.
    const QByteArray ba = put(a, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><b t=\"\xdd\xfe\"/>\r\n"));
    const QByteArray bb = put(b);
    put(other);
    const QList<DeclarationFile> all = scan(xmlFolder(root_), QStringLiteral("SM001"));
    QList<DeclarationFile> chosen;
    // The February file stays unchosen in the same folder, to show later that packing touches only
    // what it was given.
    for (const DeclarationFile &f : all)
        if (f.fileName == a || f.fileName == b)
            chosen << f;
    ASSERT_EQ(chosen.size(), 2);

    // The moment is passed in rather than taken from the clock, so the name is predictable:
    // 2025-01-31 23:59:59 becomes "20250131_235959".
    const QString name = packageName(QStringLiteral("SM001"), QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59)));
    EXPECT_EQ(name, QStringLiteral("SM001_20250131_235959.pkt"));
    // The package folder must exist before build runs; a target in a missing folder ends in
    // ZipFailed.
    QDir().mkpath(packageFolder(root_));
    const QString pkt = packageFolder(root_) + name;
    const BuildOutcome out = build(xmlFolder(root_), chosen, pkt, path(QStringLiteral("tmp")));
    ASSERT_EQ(out.result, BuildResult::Built) << out.detail.toStdString();

    bool ok = false;
    const QHash<QString, QByteArray> entries = qx::ZipArchive::readAll(pkt, QString(), &ok);
    ASSERT_TRUE(ok);
    // Two declarations and the manifest.
    EXPECT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.value(QStringLiteral("034123_1234567890_KDV1_01032025-31032025.xml")), ba);
    EXPECT_EQ(entries.value(QStringLiteral("007001_12345678901_MUHSGK_01012025-31032025.xml")), bb);
    EXPECT_EQ(entries.value(QStringLiteral("beyanname-inf/beyanname.mf")), QByteArray("Beyanname-Manifest-Version: 1.0\r\n"));
    // 31 characters and the closing CR LF make 33 bytes, so a lost or changed line end would be
    // noticed.
    EXPECT_EQ(entries.value(QStringLiteral("beyanname-inf/beyanname.mf")).size(), 33);
    // The files pass through a staging folder on their way; its name must not become part of the
    // entry names.
    for (const qx::ZipEntry &e : qx::ZipArchive::list(pkt))
        EXPECT_FALSE(e.name.startsWith(QLatin1String("TmpQuxorEBeyan"))) << e.name.toStdString();

    // A successful build moves the declarations into the package: the sources are removed, so they
    // cannot be chosen again.
    EXPECT_FALSE(QFile::exists(xmlFolder(root_) + a));
    EXPECT_FALSE(QFile::exists(xmlFolder(root_) + b));
    EXPECT_TRUE(QFile::exists(xmlFolder(root_) + other)) << "only packed files go";
    EXPECT_TRUE(QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << "the staging folder is removed";
    EXPECT_EQ(kinds(scan(xmlFolder(root_), QStringLiteral("SM001"))), (QStringList{QStringLiteral("KDV1")}));

    // The code is given in lower case and still finds the SM001 package, unlike filesOfMonth,
    // which wants the exact code.
    const QList<PackageRow> rows = packages(packageFolder(root_), QStringLiteral("sm001"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().fileName, name);
    EXPECT_EQ(rows.first().date, QDate(2025, 1, 31));
    // The time is a display text with an apostrophe before the seconds, not a QTime.
    EXPECT_EQ(rows.first().time, QStringLiteral("23:59'59"));
}

// Goes through three failures one after another on the same files. Each must leave both sources
// and the older package as they were, otherwise the next step would already start from a damaged
// state.
TEST_F(Packages, AFailedStepLeavesEverySourceAndTheOldPackage)
{
    const QString a = QStringLiteral("SM001-Muhasebe-ABC-034123-1234567890-KDV1-01.03.2025-31.03.2025.xml");
    const QString b = QStringLiteral("SM001-Muhasebe-DEF-034123-2234567890-KDV1-01.03.2025-31.03.2025.xml");
    const QByteArray ba = put(a);
    const QByteArray bb = put(b);
    QList<DeclarationFile> chosen = scan(xmlFolder(root_), QStringLiteral("SM001"));
    ASSERT_EQ(chosen.size(), 2);
    QDir().mkpath(packageFolder(root_));
    const QString pkt = packageFolder(root_) + QStringLiteral("SM001_20250131_235959.pkt");
    {
        // A package of the same name is already there, so a build that cleared its target before
        // it was sure of success would be caught.
        QFile old(pkt);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older package");
    }
    auto expectUntouched = [&](const char *why) {
        QFile fa(xmlFolder(root_) + a), fb(xmlFolder(root_) + b), fp(pkt);
        // An ASSERT inside the lambda leaves only the lambda; the failure is recorded, but the
        // test goes on with the next step. The reason in `why` tells which step it was.
        ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fp.open(QIODevice::ReadOnly)) << why;
        EXPECT_EQ(fa.readAll(), ba) << why;
        EXPECT_EQ(fb.readAll(), bb) << why;
        EXPECT_EQ(fp.readAll(), QByteArray("older package")) << why;
    };

    // The second file vanished after the scan: its copy fails.
    QList<DeclarationFile> missing = chosen;
    // Only the second record is changed, so the first file is copied before the failure and its
    // source must still survive.
    missing[1].fileName = QStringLiteral("SM001-gone.xml");
    BuildOutcome out = build(xmlFolder(root_), missing, pkt, path(QStringLiteral("tmp")));
    EXPECT_EQ(out.result, BuildResult::CopyFailed);
    // The detail names the file that failed, so that a message can point to it.
    EXPECT_TRUE(out.detail.contains(QLatin1String("SM001-gone.xml")));
    expectUntouched("copy failed");

    // Two files under one entry name would pack only one of them.
    QList<DeclarationFile> twice = {chosen.at(0), chosen.at(0)};
    out = build(xmlFolder(root_), twice, pkt, path(QStringLiteral("tmp")));
    EXPECT_EQ(out.result, BuildResult::CopyFailed);
    expectUntouched("same entry twice");

    // The package cannot be written.
    out = build(xmlFolder(root_), chosen, path(QStringLiteral("no/such/folder/x.pkt")), path(QStringLiteral("tmp")));
    // The staging copies succeed here and only the writing fails, so this covers the last point at
    // which the sources must still be kept.
    EXPECT_EQ(out.result, BuildResult::ZipFailed);
    expectUntouched("zip failed");
    // The staging folder is cleared after failures too, not only after a successful build.
    EXPECT_TRUE(QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The date and time are optional: a name without them is still listed, with an invalid date and an
// empty time. The ending is recognised in any letter case, as "SM001_20250205.Pkt" shows.
TEST(PackageNames, DateAndTimeAreReadFromTheName)
{
    const struct {
        const char *name;
        QDate date;
        const char *time;
    } cases[] = {
        {"SM001_20250131_235959.pkt", QDate(2025, 1, 31), "23:59'59"},
        {"SM001.pkt", QDate(), ""},
        {"SM001_20250205.Pkt", QDate(2025, 2, 5), ""},
    };
    for (const auto &c : cases) {
        const PackageRow r = readPackageName(QString::fromLatin1(c.name));
        EXPECT_EQ(r.fileName, QString::fromLatin1(c.name));
        EXPECT_EQ(r.date, c.date) << c.name;
        EXPECT_EQ(r.time, QString::fromLatin1(c.time)) << c.name;
    }
}

}  // namespace
