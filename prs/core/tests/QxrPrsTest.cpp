// The month's calculation from the command line on the fixture root: the
// calculated rows printed as JSON, saved only with --save.
#include "PrsTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>

namespace {

// The program runs as a process of its own, so the tests see it through its exit code, its
// standard output and the rows left in the database. P1 has one March timesheet with a wage and 30
// days but no results yet.
class QxrPrs : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Kazanç Hesaplama Tipi], "
                           "[Meslek Kodu (İşkur)] ) VALUES ( 'P1', 'Ali', 'Kaya', ?, 1, 11001 )"),
            {day(2020, 1, 1)});
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( 'P1' )").arg(QString::fromLatin1(t)));
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Sigorta Kolu], "
                           "[Ücret Tipi], [Birim Ücret], [Normal Gün] ) VALUES ( 1, 'P1', 3, 1, 1, 4, 31000, 30 )"));
    }
    // The file, the employer and month 3 are fixed here, and extra arguments follow the month. A
    // test for another month has to start the process itself.
    int calc(const QStringList &extra, QByteArray *out, QByteArray *err, const QString &command = QStringLiteral("calc"))
    {
        QProcess p;
        p.start(QStringLiteral(QXR_PRS_PROGRAM),
                QStringList{command, root(), QStringLiteral("ABC"), QStringLiteral("2025prs.wdb"),
                            QStringLiteral("3")}
                    + extra);
        // The output and the exit code are read after the process has ended; sooner they could be
        // incomplete.
        EXPECT_TRUE(p.waitForFinished(60000));
        *out = p.readAllStandardOutput();
        *err = p.readAllStandardError();
        return p.exitCode();
    }
    // A NULL reads as 0, so a row without a calculated amount and one with 0 look the same.
    double stored(const char *field)
    {
        return value(QStringLiteral("SELECT [%1] FROM PRS_Puantaj WHERE RowID = 1").arg(QString::fromUtf8(field))).toDouble();
    }
};

TEST_P(QxrPrs, CalculatesTheMonthAndSavesOnlyWhenAsked)
{
    QByteArray out, err;
    ASSERT_EQ(calc({}, &out, &err), 0) << err.toStdString();
    // Output that is not valid JSON becomes an empty array, so the next check fails and prints
    // what came instead.
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    ASSERT_EQ(rows.size(), 1) << out.toStdString();
    const QJsonObject r = rows.first().toObject();
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Brüt Kazanç")).toDouble(), 31000);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Net Ücret")).toDouble(), 22162.21);
    // Compared as text, since a number would lose the leading zero.
    EXPECT_EQ(r.value(QStringLiteral("fld_str_turKodæ")).toString(), QStringLiteral("012"));
    EXPECT_DOUBLE_EQ(stored("Net Ücret"), 0);  // rolled back
    // The code after the month narrows the run to that employee, and the option follows it.
    ASSERT_EQ(calc({QStringLiteral("P1"), QStringLiteral("--save")}, &out, &err), 0) << err.toStdString();
    EXPECT_DOUBLE_EQ(stored("Net Ücret"), 22162.21);
    // A month without rows prints none; a bad month is refused.
    ASSERT_EQ(calc({QStringLiteral("P9")}, &out, &err), 0) << err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(out).array().size(), 0);
    QProcess bad;
    bad.start(QStringLiteral(QXR_PRS_PROGRAM), {QStringLiteral("calc"), root(), QStringLiteral("ABC"),
                                                QStringLiteral("2025prs.wdb"), QStringLiteral("13")});
    ASSERT_TRUE(bad.waitForFinished(60000));
    EXPECT_EQ(bad.exitCode(), 2);
}

TEST_P(QxrPrs, PreparesNewRowsFromTheDefaultsAndCalculatesThem)
{
    run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Kazanç Hesaplama Tipi], "
                       "[Meslek Kodu (İşkur)] ) VALUES ( 'P2', 'Ayşe', 'Demir', ?, 1, 11001 )"),
        {day(2020, 1, 1)});
    for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
        run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( 'P2' )").arg(QString::fromLatin1(t)));
    // P2 has defaults and no March timesheet; P1 has a timesheet and no defaults. One run thus
    // covers both ways to a row, with the same wage and days and hence the same net.
    run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Ücret Tipi], [Gün] ) "
                       "VALUES ( 'P2', 3, 1, '1', 31000, 4, 30 )"));
    QByteArray out, err;
    // Mode 1: P1's stored row is calculated as it is, P2 gets a new row.
    ASSERT_EQ(calc({QStringLiteral("1"), QStringLiteral("--save")}, &out, &err, QStringLiteral("prepare")), 0)
        << err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    ASSERT_EQ(rows.size(), 2) << out.toStdString();
    for (const QJsonValue &r : rows)
        EXPECT_DOUBLE_EQ(r.toObject().value(QStringLiteral("Net Ücret")).toDouble(), 22162.21)
            << r.toObject().value(QStringLiteral("Personel Kodu")).toString().toStdString();
    // Two rows in all: P2's was added and P1's was not doubled.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj WHERE [Ait Olduğu Ay] = 3")).toInt(), 2);
    // The 30 comes from [Gün] of the default row.
    EXPECT_EQ(value(QStringLiteral("SELECT [Normal Gün] FROM PRS_Puantaj WHERE [Personel Kodu] = 'P2'")).toInt(), 30);
    // A mode other than 0 or 1 is refused.
    EXPECT_EQ(calc({QStringLiteral("4")}, &out, &err, QStringLiteral("prepare")), 2);
}

// The command line built by calc() names no engine, and this suite runs on SQLite alone.
QUXOR_ENGINE_SUITE_ON(QxrPrs, qx::DbEngine::Sqlite);

}  // namespace
