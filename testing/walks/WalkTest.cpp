// The main road of the general ledger, walked through the real program:
// the first start sets the program's password, a second start logs in, the
// main window opens the general ledger, the taxpayer list shows the office's
// taxpayer, the ledger's window shows it with its year and tax-kind captions,
// two balanced journal vouchers are typed and saved and a third is left
// unsaved, the voucher list and the trial balance show them, and the way back leads to
// the launcher and out of the program with exit code 0. Every screen is
// checked and saved under build/screenshots/walk/.
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"

#include "common/data/DbConnection.h"
#include "common/helpers/QxCore.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>


#include <gtest/gtest.h>

#include <ostream>
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using quxor::testing::DataRootBuilder;

class WalkTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // A program folder of its own: the program keeps its users document
        // beside itself, under this installation's key.
        const QFileInfo program(QStringLiteral(QUXOR_WALK_PROGRAM));
        program_ = path(QStringLiteral("prog/quxor/quxor"));
        QDir().mkpath(path(QStringLiteral("prog/quxor")));
        QDir().mkpath(path(QStringLiteral("prog/modules")));
        ASSERT_TRUE(QFile::copy(program.absoluteFilePath(), program_));
        QFile::copy(program.absolutePath() + QStringLiteral("/quxor_istemci.so"),
                    path(QStringLiteral("prog/quxor/quxor_istemci.so")));
        const QDir modules(program.absolutePath() + QStringLiteral("/../modules"));
        for (const QString &f : modules.entryList({QStringLiteral("*.so")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(modules.filePath(f), path(QStringLiteral("prog/modules/")) + f));
        const QString build = qEnvironmentVariable("QUXOR_BUILD_DIR");
        shotsBase_ = (build.isEmpty() ? path(QStringLiteral("shots")) : build + QStringLiteral("/screenshots")) +
                     QStringLiteral("/walk");
        pdf_ = path(QStringLiteral("mizan.pdf"));
    }
    // The pictures of this walk go to their own folder, emptied first.
    void pictures(const QString &sub)
    {
        shots_ = sub.isEmpty() ? shotsBase_ : shotsBase_ + QLatin1Char('/') + sub;
        QDir dir(shots_);
        for (const QString &f : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
            dir.remove(f);
    }
    // The office of the main walk: one general-ledger taxpayer with its 2024 year.
    void buildOffice()
    {
        root_ = path(QStringLiteral("veri")) + QLatin1Char('/');
        QDir().mkpath(root_);
        qx::DbConnection::setDataRoot(root_);
        const DataRootBuilder::Taxpayer t{3, taxpayer(), 2024};
        QString err;
        ASSERT_TRUE(DataRootBuilder::build(root_, {t}, &err)) << err.toStdString();
        yearFile_ = DataRootBuilder::yearFile(root_, t);
        newYearFile_ = DataRootBuilder::yearFile(root_, {3, newTaxpayer(), 2024});
        qx::DbConnectionPtr cn = qx::DbConnection::open(yearFile_, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        qx::DbStatus st;
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No], "
                                            "[Vergi Türü] ) VALUES ( ?, ?, ?, 1, 1 )"),
                             {taxpayer(), qx::dayNumber(QDate(2024, 1, 1)),
                              qx::dayNumber(QDate(2024, 12, 31))},
                             &st))
            << st.message.toStdString();
        cn->close();
        extra_ = {{QStringLiteral("QUXOR_WALK_NEW_TAXPAYER"), newTaxpayer()},
                  {QStringLiteral("QUXOR_WALK_YEAR_FILE"), newYearFile_},
                  // A new taxpayer has no tax kind yet: its yearly declaration is the income tax one.
                  {QStringLiteral("QUXOR_WALK_YEARLY_DECLARATION"), QStringLiteral("Gelir Vergisi Beyannamesi")}};
    }
    static QString taxpayer() { return QStringLiteral("Akdeniz Gıda Ticaret Ltd. Şti"); }
    static QString newTaxpayer() { return QStringLiteral("Ege Tekstil Sanayi Ltd Şti"); }

    struct Run {
        int exitCode = -1;
        bool finished = false;
        QList<QJsonObject> lines;
        QString output;
        QStringList steps() const
        {
            QStringList s;
            for (const QJsonObject &o : lines)
                if (o.value(QStringLiteral("ok")).toBool())
                    s << o.value(QStringLiteral("step")).toString();
            return s;
        }
        // The walk's own failure text, or "" when it had none.
        QString failure() const
        {
            for (const QJsonObject &o : lines)
                if (o.contains(QStringLiteral("fail")))
                    return o.value(QStringLiteral("step")).toString() + QStringLiteral(": ") +
                           o.value(QStringLiteral("fail")).toString();
            return QString();
        }
        QString value(const QString &step, const QString &key) const
        {
            for (const QJsonObject &o : lines)
                if (o.value(QStringLiteral("step")).toString() == step && o.contains(key))
                    return o.value(key).toString();
            return QString();
        }
    };

    // The PDF's text with runs of blanks as one, "" when it cannot be read.
    static QString pdfText(const QString &file)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")),
                                                                   QStringLiteral(" "));
    }

    Run walk(const QString &which)
    {
        Run r;
        const QString report = path(which + QStringLiteral(".jsonl"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUXOR_WALK_DRIVER));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUXOR_SETTINGS_DIR"), path(QStringLiteral("ayarlar")));
        env.remove(QStringLiteral("QUXOR_INSTANCE_MARK"));
        env.insert(QStringLiteral("QUXOR_WALK"), which);
        env.insert(QStringLiteral("QUXOR_WALK_REPORT"), report);
        env.insert(QStringLiteral("QUXOR_WALK_SHOTS"), shots_);
        env.insert(QStringLiteral("QUXOR_WALK_ROOT"), root_);
        env.insert(QStringLiteral("QUXOR_WALK_USER"), QStringLiteral("DEMO"));
        env.insert(QStringLiteral("QUXOR_WALK_PASSWORD"), QStringLiteral("demo1234"));
        env.insert(QStringLiteral("QUXOR_WALK_TAXPAYER"), taxpayer());
        env.insert(QStringLiteral("QUXOR_WALK_PDF"), pdf_);
        for (auto it = extra_.cbegin(); it != extra_.cend(); ++it)
            env.insert(it.key(), it.value());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program_, {QStringLiteral("--data-root"), root_});
        if (!p.waitForStarted(10000))
            return r;
        r.finished = p.waitForFinished(150000);
        if (!r.finished) {
            p.kill();
            p.waitForFinished();
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.output = QString::fromLocal8Bit(p.readAll());
        QFile f(report);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    r.lines << QJsonDocument::fromJson(line).object();
        return r;
    }

    QString root_, yearFile_, newYearFile_, pdf_, shotsBase_, shots_, program_;
    QMap<QString, QString> extra_;
};

TEST_F(WalkTest, FromTheFirstStartThroughTheLedgerBackToTheLauncherAndOut)
{
    ASSERT_NO_FATAL_FAILURE(buildOffice());
    pictures(QString());
    const Run first = walk(QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();
    ASSERT_TRUE(first.finished) << "the first start did not end; steps: " << first.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_EQ(first.steps(), QStringList({QStringLiteral("ilk_baslangic_parola"), QStringLiteral("ana_pencere_ilk")}));

    const Run road = walk(QStringLiteral("main"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString() << road.value(QStringLiteral("yeni_mukellef_listede"), QStringLiteral("sql_error")).toStdString();
    ASSERT_TRUE(road.finished) << "the program did not end; steps: " << road.steps().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.steps(), QStringList({QStringLiteral("giris"), QStringLiteral("ana_pencere"),
                                         QStringLiteral("mukellef_listesi"), QStringLiteral("yeni_mukellef"),
                                         QStringLiteral("yeni_mukellef_dolu"), QStringLiteral("yeni_mukellef_listede"),
                                         QStringLiteral("genel_muhasebe"),
                                         QStringLiteral("fis_listesi"), QStringLiteral("fis_1_bilgi"),
                                         QStringLiteral("fis_1"), QStringLiteral("fis_1_liste"),
                                         QStringLiteral("fis_2_bilgi"), QStringLiteral("fis_2"),
                                         QStringLiteral("fis_2_liste"), QStringLiteral("fis_3_kaydedilmeyen_bilgi"),
                                         QStringLiteral("fis_3_kaydedilmeyen"), QStringLiteral("fis_3_kaydedilmeyen_soru"),
                                         QStringLiteral("fis_3_kaydedilmeyen_liste"), QStringLiteral("genel_muhasebe_rapor"),
                                         QStringLiteral("mizan"), QStringLiteral("mizan_sonuc"),
                                         QStringLiteral("mizan_onizleme"), QStringLiteral("mizan_pdf_dosya"),
                                         QStringLiteral("mizan_pdf"), QStringLiteral("mizan_kapat"),
                                         QStringLiteral("genel_muhasebe_kapat"),
                                         QStringLiteral("baslaticiya_donus")}));
    EXPECT_EQ(road.value(QStringLiteral("genel_muhasebe"), QStringLiteral("status")), newTaxpayer() + QStringLiteral(" [2024]"));
    EXPECT_EQ(road.value(QStringLiteral("mukellef_listesi"), QStringLiteral("rows")), taxpayer() + QStringLiteral("|2024"));
    EXPECT_EQ(road.value(QStringLiteral("yeni_mukellef"), QStringLiteral("model")), QStringLiteral("Tekdüzen Hesap Planı"));
    // The voucher list after each save: one row, two rows, and still two
    // after the voucher left unsaved.
    EXPECT_EQ(road.value(QStringLiteral("fis_1_liste"), QStringLiteral("rows")), QStringLiteral("1"));
    EXPECT_EQ(road.value(QStringLiteral("fis_2_liste"), QStringLiteral("rows")), QStringLiteral("2"));
    EXPECT_EQ(road.value(QStringLiteral("fis_3_kaydedilmeyen_liste"), QStringLiteral("rows")), QStringLiteral("2"));
    // The trial balance of the two vouchers on the model chart's accounts.
    const QStringList trial =
        road.value(QStringLiteral("mizan_sonuc"), QStringLiteral("rows")).split(QLatin1Char(';'));
    for (const char *row : {"102=5.000,00/0,00", "120=0,00/5.000,00", "191=180,00/0,00", "320=0,00/1.180,00",
                            "770=1.000,00/0,00"})
        EXPECT_TRUE(trial.contains(QString::fromUtf8(row))) << row << " in " << trial.join(QLatin1Char(' ')).toStdString();
    // The printed trial balance: every account with its name and sums, and the totals.
    const QString printed = pdfText(pdf_);
    for (const char *line : {"102 BANKALAR 5.000,00 0,00 5.000,00 0,00", "120 ALICILAR 0,00 5.000,00 0,00 5.000,00",
                             "191 İNDİRİLECEK KDV 180,00 0,00 180,00 0,00", "320 SATICILAR 0,00 1.180,00 0,00 1.180,00",
                             "770 GENEL YÖNETİM GİDERLERİ 1.000,00 0,00 1.000,00 0,00",
                             "TOPLAM 6.180,00 6.180,00 6.180,00 6.180,00"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(line))) << line << " not in\n" << printed.toStdString();
    // The new taxpayer's year file holds the two balanced vouchers only.
    qx::DbConnectionPtr cn = qx::DbConnection::open(newYearFile_, qx::DbEngine::Sqlite);
    ASSERT_TRUE(cn);
    QSqlQuery q;
    qx::DbStatus st;
    ASSERT_TRUE(cn->exec(QStringLiteral("SELECT COUNT(*), SUM(Borç), SUM(Alacak) FROM MUH_YevmiyeAna"), {}, &st,
                         qx::ErrorPolicy::Report, &q));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 6180.0);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 6180.0);
    q.finish();
    cn->close();
    // A picture of every screen passed.
    const QStringList shots = QDir(shots_).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(shots.size(), first.steps().size() + road.steps().size()) << shots.join(QLatin1Char(' ')).toStdString();
}

// The demo office of ./run, made by its own builder: the demo user sets the
// password at the first start, then opens the general ledger on the first
// demo taxpayer and prints the trial balance of its demo year.
TEST_F(WalkTest, DemoOfficeOpensTheLedgerAndPrintsTheTrialBalanceOfTheDemoYear)
{
    root_ = path(QStringLiteral("demo-data")) + QLatin1Char('/');
    QProcess builder;
    builder.setProcessChannelMode(QProcess::MergedChannels);
    // Built as ./run builds it, not copied from the tests' cache of roots.
    QProcessEnvironment benv = QProcessEnvironment::systemEnvironment();
    benv.remove(QStringLiteral("QUXOR_ROOT_CACHE"));
    builder.setProcessEnvironment(benv);
    builder.start(QStringLiteral(QUXOR_WALK_DEMO_BUILDER), {root_});
    ASSERT_TRUE(builder.waitForFinished(300000));
    ASSERT_EQ(builder.exitCode(), 0) << builder.readAll().toStdString();
    pictures(QStringLiteral("demo"));
    extra_ = {{QStringLiteral("QUXOR_WALK_VOUCHERS"), QStringLiteral("0")},
              {QStringLiteral("QUXOR_WALK_YEARLY_DECLARATION"), QStringLiteral("Kurumlar Vergisi Beyannamesi")}};

    const Run first = walk(QStringLiteral("first"));
    ASSERT_EQ(first.failure(), QString()) << first.output.toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    const Run road = walk(QStringLiteral("main"));
    ASSERT_EQ(road.failure(), QString()) << road.output.toStdString();
    EXPECT_EQ(road.exitCode, 0) << road.output.toStdString();
    EXPECT_EQ(road.steps(), QStringList({QStringLiteral("giris"), QStringLiteral("ana_pencere"),
                                         QStringLiteral("mukellef_listesi"), QStringLiteral("genel_muhasebe"),
                                         QStringLiteral("genel_muhasebe_rapor"), QStringLiteral("mizan"),
                                         QStringLiteral("mizan_sonuc"), QStringLiteral("mizan_onizleme"),
                                         QStringLiteral("mizan_pdf_dosya"), QStringLiteral("mizan_pdf"),
                                         QStringLiteral("mizan_kapat"), QStringLiteral("genel_muhasebe_kapat"),
                                         QStringLiteral("baslaticiya_donus")}));
    EXPECT_EQ(road.value(QStringLiteral("genel_muhasebe"), QStringLiteral("status")), taxpayer() + QStringLiteral(" [2024]"));
    // The whole year on the printed trial balance: the main accounts of the
    // everyday vouchers and totals that balance.
    const QString printed = pdfText(pdf_);
    for (const char *account : {"100 KASA", "102 BANKALAR", "120 ALICILAR", "191 İNDİRİLECEK KDV", "320 SATICILAR",
                                "391 HESAPLANAN KDV", "600 YURT İÇİ SATIŞLAR"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(account))) << account << " not in\n" << printed.toStdString();
    const QRegularExpressionMatch total =
        QRegularExpression(QStringLiteral("TOPLAM ([0-9.]+,[0-9]{2}) ([0-9.]+,[0-9]{2})")).match(printed);
    ASSERT_TRUE(total.hasMatch()) << printed.toStdString();
    EXPECT_EQ(total.captured(1), total.captured(2));
    EXPECT_GT(QString(total.captured(1)).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
              100000.0);
}

}  // namespace
