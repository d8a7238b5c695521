#include "ServicesDbSupport.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_NewYear.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "testing/fixtures/CrashTrials.h"
#include "testing/fixtures/DataRootBuilder.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QXmlStreamReader>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace MdlQuxorGenel;

namespace {

class NewYear : public ServicesDbTest
{
protected:
    void SetUp() override
    {
        ServicesDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QString err;
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(
            root(), {{3, "NY", 2024}, {3, "NY", 2025}, {2, "ISL", 2017}, {2, "ISL", 2018}, {2, "ISL", 2019}, {4, "PER", 2024},
                     {5, "SMD", 2017}},
            &err))
            << err.toStdString();
    }
    void TearDown() override
    {
        setNewYearChoiceHandler({});
        ServicesDbTest::TearDown();
    }

    QString folder(int kind, const QString &name) const { return mdlQuxorDB::puMukDirOf_str(kind, name); }
    ServiceDb::Connection open(const QString &path)
    {
        qx::DbStatus st;
        ServiceDb::Connection cn = qx::DbConnection::open(path, GetParam(), &st);
        EXPECT_TRUE(cn) << path.toStdString() << ": " << st.message.toStdString();
        return cn;
    }
    // The years the module's taxpayer list holds for a folder.
    QStringList listedYears(int kind, const QString &folderName)
    {
        QFile f(mdlQuxorDB::puMukListeFile_str(kind));
        QStringList years;
        if (!f.open(QIODevice::ReadOnly))
            return years;
        QXmlStreamReader r(&f);
        bool inside = false;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            if (r.name() == QLatin1String("Muk"))
                inside = r.attributes().value(QStringLiteral("KayitBolumu")) == folderName;
            else if (inside && r.name() == QLatin1String("Donem"))
                years << r.attributes().value(QStringLiteral("Yil")).toString();
        }
        return years;
    }
    QVariant one(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params = {})
    {
        bool ok = false;
        const QVariant v = ServiceDb::value(cn, sql, params, 0, 0, &ok);
        EXPECT_TRUE(ok) << sql.toStdString();
        return v;
    }
    // A general-ledger year with a firm, a chart, a voucher, options and the
    // old year's declaration work.
    void fillLedgerYear(const ServiceDb::Connection &cn)
    {
        run(cn, "INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi], [İlk Yevmiye No], "
                "[Faaliyet Kodu] ) VALUES ( 'ABC Ltd', ?, ?, ?, 40, '692001' )",
            {svctest::day(2024, 1, 1), svctest::day(2024, 12, 31), svctest::day(2024, 6, 30)});
        run(cn, "INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '100', 'KASA' )");
        run(cn, "INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '100.01', 'MERKEZ KASA' )");
        run(cn, "INSERT INTO MUH_YevmiyeAna ( RowID, Tarih, [Açıklama] ) VALUES ( 1, ?, 'Açılış' )", {svctest::day(2024, 1, 2)});
        run(cn, "INSERT INTO PRM_Values ( Section, [Key], [Value] ) VALUES ( 'KDV', 'Oran', '20' )");
        // A transfer file posted into this year.
        run(cn, "INSERT INTO PRM_Values ( Section, [Key], [Value] ) VALUES ( 'XMLTransfer', 'a1b2', '02.05.2024' )");
        run(cn, "DELETE FROM Byn_Kdv");
        run(cn, "INSERT INTO Byn_Kdv ( Id, [Dönem], KodNo, MaddeNo, [Oran Tevk], Matrah, [Oran Kdv], Vergi, [YükVergi] ) "
                "VALUES ( 41, 12, '301', '5', '2/10', 1000, 20, 200, 10 )");
        // A table-4 line: its code is part of the delivered form, not the period's work.
        run(cn, "INSERT INTO Byn_Kdv ( Id, [Dönem], KodNo, Level, Vergi ) VALUES ( 108, 12, '108', '<Tablo04/>Sayfa01', 75 )");
        run(cn, "INSERT INTO Byn_Kdv2_Arka ( RowID, Tutar ) VALUES ( 1, 5 )");
        run(cn, "INSERT INTO Byn_Kdv2_On ( Ref, IslmRef, IslmKod, IslmAck, Matrah, Oran, Vergi ) VALUES ( 1, 7, '601', 'x', 1, 2, 3 )");
        run(cn, "INSERT INTO Byn_Gec_On_20 ( Ref, Tutar, [Faaliyet Kodu] ) VALUES ( 150, 99, 'eski' )");
        run(cn, "INSERT INTO Byn_Gec_On_20 ( Ref, Tutar, [Faaliyet Kodu] ) VALUES ( 151, 98, 'eski' )");
        // The delivered front page of period 1, as a year's work left it.
        run(cn, "UPDATE Byn_Stp_On SET [Açıklama] = 'satır 8', Matrah = 1, Vergi = 2, Kod = '011' WHERE [No] = 8 AND [Dönem] = 1");
        run(cn, "UPDATE Byn_Stp_On SET [Açıklama] = 'satır 20', Matrah = 1, Vergi = 2, Kod = '012' WHERE [No] = 20 AND [Dönem] = 1");
        run(cn, "INSERT INTO Byn_Yillik_20 ( Ref, Tutar ) VALUES ( 1, 500 )");
        run(cn, "INSERT INTO GNL_Tanim ( RowID, [Modül], Kod ) VALUES ( 1, 'MUH_BYNYOK', 'KDV2' )");
        run(cn, "INSERT INTO GNL_Tanim ( RowID, [Modül], Kod ) VALUES ( 2, 'MUH_DIGER', 'X' )");
        run(cn, "INSERT INTO tbl_bynMuhtasarArge5746æ ( fld_00_refæ, fld_02_tutaræ ) VALUES ( 1, 3 )");
        run(cn, "INSERT INTO Byn_Stp_Data ( RowID, Tutar ) VALUES ( 1, 3 )");
    }
};

TEST_P(NewYear, GeneralLedgerYearCarriesTheFirmChartAndOptionsAndClearsTheDeclarationWork)
{
    const QString f = folder(3, "NY");
    {
        const ServiceDb::Connection old = open(f + "2024muh.wdb");
        ASSERT_TRUE(old);
        fillLedgerYear(old);
        old->close();
    }
    const ServiceDb::Connection before = open(f + "2025muh.wdb");
    run(before, "INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '999', 'ESKİ 2025' )");
    before->close();

    quxor::MessageHistoryList history;
    qx::ScriptedMessages msgs;
    ASSERT_EQ(puCreateNewYear(1, "NY Ltd", 2024, 2025, f, nullptr, &history), NewYearResult::Created);
    EXPECT_EQ(msgs.count(), 0);
    EXPECT_EQ(history.texts, QStringList{"NY Ltd(2025)"});  // a replacing bulk run notes the taxpayer
    EXPECT_TRUE(listedYears(3, "NY.muh").contains("2025"));
    EXPECT_FALSE(DbFiles::exists(f + "2025muh.wdb.part"));

    const ServiceDb::Connection cn = open(f + "2025muh.wdb");
    ASSERT_TRUE(cn);
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM MUH_HesapPlani"), 2);  // the old 2025 file was replaced
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM MUH_YevmiyeAna"), 0);
    EXPECT_EQ(one(cn, "SELECT [İlk Tarih] FROM MUH_Firma").toDouble(), svctest::day(2025, 1, 1));
    EXPECT_EQ(one(cn, "SELECT [Son Tarih] FROM MUH_Firma").toDouble(), svctest::day(2025, 12, 31));
    EXPECT_EQ(one(cn, "SELECT [Resmi Döküm Tarihi] FROM MUH_Firma").toDouble(), svctest::day(1963, 1, 27));
    EXPECT_EQ(one(cn, "SELECT [İlk Yevmiye No] FROM MUH_Firma").toInt(), 1);
    EXPECT_EQ(one(cn, "SELECT [Value] FROM PRM_Values WHERE Section = 'KDV' AND [Key] = 'Oran'").toString(), "20");
    // The files posted into the old year: the new year has posted none of them.
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM PRM_Values WHERE Section = 'XMLTransfer'"), 0);
    // Declaration work of the old year.
    EXPECT_EQ(one(cn, "SELECT KodNo FROM Byn_Kdv WHERE Id = 41").toString(), "");
    EXPECT_TRUE(one(cn, "SELECT Vergi FROM Byn_Kdv WHERE Id = 41").isNull());
    EXPECT_EQ(one(cn, "SELECT KodNo FROM Byn_Kdv WHERE Id = 108").toString(), "108");
    EXPECT_TRUE(one(cn, "SELECT Vergi FROM Byn_Kdv WHERE Id = 108").isNull());
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM Byn_Kdv2_Arka"), 0);
    EXPECT_TRUE(one(cn, "SELECT IslmRef FROM Byn_Kdv2_On WHERE Ref = 1").isNull());
    EXPECT_EQ(one(cn, "SELECT IslmKod FROM Byn_Kdv2_On WHERE Ref = 1").toString(), "");
    EXPECT_EQ(one(cn, "SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = 150").toDouble(), 0.0);
    EXPECT_EQ(one(cn, "SELECT [Faaliyet Kodu] FROM Byn_Gec_On_20 WHERE Ref = 150").toString(), "692001");
    EXPECT_TRUE(one(cn, "SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = 151").isNull());
    EXPECT_EQ(one(cn, "SELECT [Açıklama] FROM Byn_Stp_On WHERE [No] = 8 AND [Dönem] = 1").toString(), "");
    EXPECT_EQ(one(cn, "SELECT [Açıklama] FROM Byn_Stp_On WHERE [No] = 20 AND [Dönem] = 1").toString(), "satır 20");
    EXPECT_TRUE(one(cn, "SELECT Kod FROM Byn_Stp_On WHERE [No] = 20 AND [Dönem] = 1").isNull());
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM Byn_Stp_On WHERE [No] = 20"), 12) << "each period's line once";
    EXPECT_TRUE(one(cn, "SELECT Tutar FROM Byn_Yillik_20").isNull());
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM GNL_Tanim WHERE [Modül] = 'MUH_BYNYOK'"), 0);
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM GNL_Tanim WHERE [Modül] = 'MUH_DIGER'"), 1);
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM tbl_bynMuhtasarArge5746æ"), 0);
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM Byn_Stp_Data"), 0);
    EXPECT_EQ(mdlDBVersion::versionOf(cn), mdlQuxorDB::puPrmVersion_str());
    cn->close();
}

TEST_P(NewYear, InteractiveRunAsksAndKeepsOrReplacesTheExistingYear)
{
    const QString f = folder(3, "NY");
    const ServiceDb::Connection existing = open(f + "2025muh.wdb");
    run(existing, "INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '999', 'ESKİ 2025' )");
    existing->close();
    int choices = 0;
    setNewYearChoiceHandler([&](QObject *) { ++choices; });

    {
        qx::ScriptedMessages msgs;  // the first question is answered by its default, No
        EXPECT_EQ(puCreateNewYear(0, QString(), 2024, 2025, f), NewYearResult::Declined);
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.shown().at(0).text, "2025 yılı oluşturulacak. Emin misiniz?");
        EXPECT_EQ(msgs.shown().at(0).buttons, qx::MsgYesNo);
        EXPECT_EQ(msgs.shown().at(0).defaultButton, 1);
    }
    {
        qx::ScriptedMessages msgs;
        msgs.answer(qx::ResYes);
        msgs.answer(qx::ResOk);
        msgs.answer(qx::ResNo);
        EXPECT_EQ(puCreateNewYear(0, QString(), 2024, 2025, f), NewYearResult::Declined);
        ASSERT_EQ(msgs.count(), 3);
        EXPECT_EQ(msgs.shown().at(1).text, "2025 yılı kayıt(lar)ına rastlandı.");
        EXPECT_EQ(msgs.shown().at(1).timeoutSeconds, 1);
        EXPECT_EQ(msgs.shown().at(2).text, "2025 yılı kayıt(lar)ı silinsin mi?");
        const ServiceDb::Connection kept = open(f + "2025muh.wdb");
        EXPECT_EQ(count(kept, "SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = '999'"), 1);
        kept->close();
    }
    {
        qx::ScriptedMessages msgs;
        for (int a : {qx::ResYes, qx::ResOk, qx::ResYes, qx::ResOk})
            msgs.answer(a);
        EXPECT_EQ(puCreateNewYear(0, QString(), 2024, 2025, f), NewYearResult::Created);
        EXPECT_EQ(msgs.lastText(), "2025 yılı oluşturuldu.\nYeni yılda iyi çalışmalar.");
        EXPECT_EQ(msgs.shown().last().timeoutSeconds, 2);
        const ServiceDb::Connection replaced = open(f + "2025muh.wdb");
        EXPECT_EQ(count(replaced, "SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = '999'"), 0);
        replaced->close();
    }
    EXPECT_EQ(choices, 1);
    EXPECT_TRUE(listedYears(3, "NY.muh").contains("2025"));
}

TEST_P(NewYear, BulkRunThatKeepsFilesLeavesAnExistingYearAlone)
{
    const QString f = folder(3, "NY");
    const QString version = mdlDBVersion::puDbVersion_str(f + "2025muh.wdb");
    const ServiceDb::Connection existing = open(f + "2025muh.wdb");
    run(existing, "INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '999', 'ESKİ 2025' )");
    existing->close();
    ASSERT_EQ(MKLNodeInsert("NY.muh", "NY Ltd", 2025, "2025muh.wdb", version), 1);
    quxor::MessageHistoryList history;
    qx::ScriptedMessages msgs;
    EXPECT_EQ(puCreateNewYear(2, "NY Ltd", 2024, 2025, f, nullptr, &history), NewYearResult::Declined);
    EXPECT_EQ(msgs.count(), 0);
    EXPECT_TRUE(history.texts.isEmpty());
    EXPECT_EQ(listedYears(3, "NY.muh").count("2025"), 1);
    const ServiceDb::Connection kept = open(f + "2025muh.wdb");
    EXPECT_EQ(count(kept, "SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = '999'"), 1);
    kept->close();
    EXPECT_EQ(mdlDBVersion::puDbVersion_str(f + "2025muh.wdb"), version);
    // A mode the callers do not use does nothing.
    EXPECT_EQ(puCreateNewYear(3, "NY Ltd", 2024, 2025, f, nullptr, &history), NewYearResult::BadMode);
}

// A bulk run killed after placing the new year and before listing it left a
// whole year that no list shows: the next bulk run lists it, as it is,
// instead of declining it for good.
TEST_P(NewYear, ABulkRerunListsAWholeYearThatWasPlacedButNotListed)
{
    const QString f = folder(3, "NY");
    const ServiceDb::Connection existing = open(f + "2025muh.wdb");
    run(existing, "INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '999', 'ESKİ 2025' )");
    existing->close();
    ASSERT_FALSE(listedYears(3, "NY.muh").contains("2025"));
    quxor::MessageHistoryList history;
    qx::ScriptedMessages msgs;
    EXPECT_EQ(puCreateNewYear(2, "NY Ltd", 2024, 2025, f, nullptr, &history), NewYearResult::Created);
    EXPECT_EQ(msgs.count(), 0);
    EXPECT_TRUE(history.texts.isEmpty());
    EXPECT_EQ(listedYears(3, "NY.muh").count("2025"), 1);
    const ServiceDb::Connection kept = open(f + "2025muh.wdb");
    EXPECT_EQ(count(kept, "SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = '999'"), 1);
    kept->close();
    // Listed now: the next run keeps it.
    EXPECT_EQ(puCreateNewYear(2, "NY Ltd", 2024, 2025, f, nullptr, &history), NewYearResult::Declined);
    EXPECT_EQ(listedYears(3, "NY.muh").count("2025"), 1);
}

// The bulk new year killed right after any of its commits or renames, then
// run again: the new year ends whole and listed once.
class NewYearCrashTrial : public NewYear
{
};

TEST_P(NewYearCrashTrial, AKillAfterAnyDurableStepLeavesAYearTheNextRunCompletes)
{
    const QString f = folder(3, "NY");
    const QString target = f + "2025muh.wdb";
    const auto reset = [&] {
        mdlQuxorDB::APP_DBClose(0);
        for (const QString &p : {target, target + ".part"})
            ASSERT_TRUE(DbFiles::remove(p).ok());
        (void)MKLNodeDelete("NY.muh", 2025);  // none listed yet is no failure here
    };
    const auto state = [&] {
        if (!DbFiles::exists(target))
            return QStringLiteral("no file");
        const ServiceDb::Connection cn = open(target);
        const QString s = QStringLiteral("%1 %2 listed %3")
                              .arg(count(cn, "SELECT COUNT(*) FROM MUH_HesapPlani"))
                              .arg(one(cn, "SELECT [İlk Tarih] FROM MUH_Firma").toString())
                              .arg(listedYears(3, "NY.muh").count("2025"));
        cn->close();
        return s;
    };
    const auto runOnce = [&] {
        quxor::MessageHistoryList history;
        (void)puCreateNewYear(2, "NY Ltd", 2024, 2025, f, nullptr, &history);  // the state says what it did
    };
    const ServiceDb::Connection src = open(f + "2024muh.wdb");
    fillLedgerYear(src);
    src->close();
    reset();
    runOnce();  // what a first run makes, later runs find made: the steps are counted on a second
    const QString whole = state();
    ASSERT_TRUE(whole.endsWith(" listed 1")) << whole.toStdString();
    reset();
    int steps = 0;
    const int kills = quxor::testing::runCrashTrials(30, [] { mdlQuxorDB::APP_DBClose(0); }, runOnce, [&](int k) {
        SCOPED_TRACE(k);
        if (k > 0)
            runOnce();
        EXPECT_EQ(state(), whole);
        reset();
    }, &steps);
    EXPECT_GT(steps, 1);
    EXPECT_EQ(kills, 30);
}

QUXOR_ENGINE_SUITE(NewYearCrashTrial);

TEST_P(NewYear, FailureListsNoYearAndKeepsTheExistingFile)
{
    const QString f = folder(3, "NY");
    const ServiceDb::Connection existing = open(f + "2025muh.wdb");
    run(existing, "INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı] ) VALUES ( '999', 'ESKİ 2025' )");
    existing->close();
    ASSERT_TRUE(DbFiles::rename(f + "2024muh.wdb", f + "2023muh.wdb").ok());  // the source year is missing

    quxor::MessageHistoryList history;
    qx::ScriptedMessages msgs;
    EXPECT_EQ(puCreateNewYear(1, "NY Ltd", 2024, 2025, f, nullptr, &history), NewYearResult::Failed);
    EXPECT_EQ(history.texts, QStringList{"NY Ltd(2025)"});
    EXPECT_FALSE(listedYears(3, "NY.muh").contains("2025"));
    EXPECT_FALSE(DbFiles::exists(f + "2025muh.wdb.part"));
    const ServiceDb::Connection kept = open(f + "2025muh.wdb");
    ASSERT_TRUE(kept);
    EXPECT_EQ(count(kept, "SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = '999'"), 1);
    kept->close();

    // Interactive: the failure is told, and a new year that did not exist
    // before is not left behind.
    msgs.clear();
    msgs.answer(qx::ResYes);
    EXPECT_EQ(puCreateNewYear(0, QString(), 2024, 2026, f), NewYearResult::Failed);
    EXPECT_TRUE(msgs.lastText().startsWith("2026 yılı oluşturulamadı!")) << msgs.lastText().toStdString();
    EXPECT_FALSE(DbFiles::exists(f + "2026muh.wdb"));
    EXPECT_FALSE(listedYears(3, "NY.muh").contains("2026"));
}

TEST_P(NewYear, HeldOpenTargetEndsWithItsMessageAndNoListEntry)
{
    const QString f = folder(3, "NY");
    const QString target = f + "2025muh.wdb";
    pid_t child = -1;
    int release[2] = {-1, -1};
    ServiceDb::Connection holder;
    if (GetParam() == qx::DbEngine::Sqlite) {
        // Another process reads the file: it holds SQLite's shared lock.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        const QByteArray path = QFile::encodeName(target);
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = ::open(path.constData(), O_RDWR);
            struct flock fl = {};
            fl.l_type = F_RDLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = 0x40000002;
            fl.l_len = 1;
            const char ok = (fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0) ? 1 : 0;
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        char ok = 0;
        ASSERT_EQ(::read(ready[0], &ok, 1), 1);
        ASSERT_EQ(ok, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    } else {
        // Another session reads the schema inside an open transaction.
        holder = open(target);
        ASSERT_TRUE(holder->begin());
        EXPECT_EQ(count(holder, "SELECT COUNT(*) FROM MUH_HesapPlani"), 0);
    }
    quxor::MessageHistoryList history;
    qx::ScriptedMessages msgs;
    EXPECT_EQ(puCreateNewYear(1, "NY Ltd", 2024, 2025, f, nullptr, &history), NewYearResult::InUse);
    EXPECT_EQ(history.texts, QStringList{"NY Ltd(2025)"});
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResOk);
    msgs.answer(qx::ResYes);
    EXPECT_EQ(puCreateNewYear(0, QString(), 2024, 2025, f), NewYearResult::InUse);
    EXPECT_EQ(msgs.lastText(), "2025 yılı dosyası başka bir kullanıcı tarafından kullanılıyor!");
    EXPECT_FALSE(listedYears(3, "NY.muh").contains("2025"));
    EXPECT_FALSE(DbFiles::exists(target + ".part"));
    if (child > 0) {
        (void)!::write(release[1], "x", 1);
        ::waitpid(child, nullptr, 0);
        ::close(release[0]);
        ::close(release[1]);
    } else {
        holder->rollback();
        holder->close();
    }
    // Once free, the same run goes through.
    EXPECT_EQ(puCreateNewYear(1, "NY Ltd", 2024, 2025, f, nullptr, &history), NewYearResult::Created);
    EXPECT_TRUE(listedYears(3, "NY.muh").contains("2025"));
}

struct IslCase {
    int from;
    int to;
    bool copyAndClear;
};

TEST_P(NewYear, BusinessLedgerYearsByTheirPath)
{
    svctest::setKind(2);
    const QString f = folder(2, "ISL");
    for (const IslCase &c : {IslCase{2017, 2018, true}, IslCase{2018, 2019, false}, IslCase{2019, 2020, false}}) {
        SCOPED_TRACE(c.to);
        const ServiceDb::Connection old = open(f + QString::number(c.from) + "isl.wdb");
        ASSERT_TRUE(old);
        run(old, "DELETE FROM ISL_Firma");
        run(old, "INSERT INTO ISL_Firma ( [Adı], [İlk Tarih], [Son Tarih] ) VALUES ( 'İşletme', ?, ? )",
            {svctest::day(c.from, 1, 1), svctest::day(c.from, 12, 31)});
        run(old, "DELETE FROM ISL_Gider");
        run(old, "INSERT INTO ISL_Gider ( RowID, Tarih, [Açıklama], Giderler ) VALUES ( 5, ?, 'kira', 100 )",
            {svctest::day(c.from, 3, 1)});
        run(old, "DELETE FROM ISL_Grup");
        run(old, "INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Başı Sütun1], [Dönem Sonu 4 Sütun2] ) VALUES ( 7, 'Mal', 7, 8 )");
        run(old, "DELETE FROM PRM_Values");
        run(old, "INSERT INTO PRM_Values ( Section, [Key], [Value] ) VALUES ( 'DONEMBASI', 'KDV', '12.5' )");
        run(old, "DELETE FROM Byn_Kdv2_Arka");
        run(old, "INSERT INTO Byn_Kdv2_Arka ( RowID, Tutar ) VALUES ( 1, 5 )");
        old->close();
        const QString counter = f + QString::number(c.to) + "ISL_Gider.inc";
        QFile inc(counter);
        ASSERT_TRUE(inc.open(QIODevice::WriteOnly));
        inc.close();

        qx::ScriptedMessages msgs;
        ASSERT_EQ(puCreateNewYear(1, "İşletme", c.from, c.to, f), NewYearResult::Created);
        const ServiceDb::Connection cn = open(f + QString::number(c.to) + "isl.wdb");
        ASSERT_TRUE(cn);
        EXPECT_EQ(one(cn, "SELECT [İlk Tarih] FROM ISL_Firma").toDouble(), svctest::day(c.to, 1, 1));
        EXPECT_EQ(one(cn, "SELECT [Son Tarih] FROM ISL_Firma").toDouble(), svctest::day(c.to, 12, 31));
        EXPECT_EQ(one(cn, "SELECT [Resmi Döküm Tarihi] FROM ISL_Firma").toDouble(), svctest::day(1963, 1, 27));
        EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM ISL_Firma"), 1);
        EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM ISL_Grup WHERE RowId = 7 AND [Grup Adı] = 'Mal'"), 1);
        EXPECT_EQ(one(cn, "SELECT [Dönem Başı Sütun1] + [Dönem Sonu 4 Sütun2] FROM ISL_Grup WHERE RowId = 7").toDouble(), 0.0);
        EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM Byn_Kdv2_Arka"), 0);
        if (c.copyAndClear) {
            // Copy and clear: the books start with the opening row only, the
            // opening VAT and the new year's counters are gone.
            EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM ISL_Gider"), 1);
            EXPECT_EQ(one(cn, "SELECT RowID FROM ISL_Gider").toInt(), 0);
            EXPECT_EQ(one(cn, "SELECT [Açıklama] FROM ISL_Gider").toString(), "Dönembaşı");
            EXPECT_EQ(one(cn, "SELECT Tarih FROM ISL_Gider").toDouble(), svctest::day(c.to, 1, 1));
            EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM PRM_Values WHERE Section = 'DONEMBASI'"), 0);
            EXPECT_FALSE(QFileInfo::exists(counter));
        } else {
            EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0"), 0);
            QFile::remove(counter);
        }
        cn->close();
        EXPECT_TRUE(listedYears(2, "ISL.isl").contains(QString::number(c.to)));
    }
}

TEST_P(NewYear, PayrollCarriesTheRemainingServiceDeduction)
{
    svctest::setKind(4);
    const QString f = folder(4, "PER");
    const QString suffix = mdlQuxorDB::puModulDbFile_str(4);
    const ServiceDb::Connection old = open(f + "2024" + suffix);
    ASSERT_TRUE(old);
    struct Employee {
        const char *code;
        double amount;
        double used;
        double carried;
    };
    const Employee employees[] = {
        {"P1", 1000, 400, 600},   // part used
        {"P2", 500, 500, 0},      // all used: no update
        {"P3", 300, 0, 300},      // none used
        {"P'4", 100, 25.5, 74.5}, // a code with an apostrophe
    };
    int row = 1;
    for (const Employee &e : employees) {
        run(old, "INSERT INTO PRS_Isci01 ( Kodu, [Adı], fld_00_hizmetIndirimiæ ) VALUES ( ?, 'Ad', ? )",
            {QString::fromUtf8(e.code), e.amount});
        if (e.used > 0) {
            // Spread over two months of the year.
            run(old, "INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], fld_00_hizmetIndirimiæ ) VALUES ( ?, ?, 3, ? )",
                {row++, QString::fromUtf8(e.code), e.used / 2});
            run(old, "INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], fld_00_hizmetIndirimiæ ) VALUES ( ?, ?, 11, ? )",
                {row++, QString::fromUtf8(e.code), e.used / 2});
        }
    }
    run(old, "INSERT INTO PRS_PuanDef ( Ay, fld_00_puanNoæ, [Sigorta Kolu] ) VALUES ( 1, 1, '4A' )");
    // An employee's monthly defaults: every column goes to the new year.
    run(old, "INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], Net_Brüt, [Gün], "
             "EkOdeme_15, EkKesinti_01 ) VALUES ( 'P1', 2, 2, '1', 30000, 1, 26, 75, 20 )");
    old->close();

    qx::ScriptedMessages msgs;
    ASSERT_EQ(puCreateNewYear(1, "Personel", 2024, 2025, f), NewYearResult::Created);
    EXPECT_EQ(msgs.count(), 0) << msgs.lastText().toStdString();
    const ServiceDb::Connection cn = open(f + "2025" + suffix);
    ASSERT_TRUE(cn);
    for (const Employee &e : employees) {
        SCOPED_TRACE(e.code);
        EXPECT_DOUBLE_EQ(one(cn, "SELECT fld_00_hizmetIndirimiæ FROM PRS_Isci01 WHERE Kodu = ?", {QString::fromUtf8(e.code)})
                             .toDouble(),
                         e.carried);
    }
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM PRS_Puantaj"), 0);
    EXPECT_EQ(one(cn, "SELECT [Sigorta Kolu] FROM PRS_PuanDef WHERE Ay = 1").toString(), "4A");
    for (const auto &[column, want] : {std::pair{"Kodu", "P1"}, std::pair{"fld_00_puanNoæ", "2"},
                                       std::pair{"[Birim Ücret]", "30000"}, std::pair{"Net_Brüt", "1"},
                                       std::pair{"[Gün]", "26"}, std::pair{"EkOdeme_15", "75"},
                                       std::pair{"EkKesinti_01", "20"}})
        EXPECT_EQ(one(cn, QStringLiteral("SELECT %1 FROM PRS_PuanDef WHERE Ay = 2").arg(QString::fromUtf8(column))).toString(),
                  QString::fromUtf8(want))
            << column;
    cn->close();
}

TEST_P(NewYear, FreelanceLedgerCopyAndClearUpTo2018)
{
    svctest::setKind(5);
    const QString f = folder(5, "SMD");
    const ServiceDb::Connection old = open(f + "2017smd.wdb");
    ASSERT_TRUE(old);
    run(old, "INSERT INTO SMD_Firma ( [Adı], [İlk Tarih], [Son Tarih] ) VALUES ( 'Serbest', ?, ? )",
        {svctest::day(2017, 1, 1), svctest::day(2017, 12, 31)});
    for (const char *t : {"tbl_smd_giderMacæ", "tbl_smd_gelirMacæ"})
        run(old, QStringLiteral("INSERT INTO %1 ( fld_00_refæ, fld_02_belgeTutariæ ) VALUES ( 1, 10 )").arg(QString::fromUtf8(t)));
    run(old, "INSERT INTO tbl_smd_giderDacæ ( fld_00_refæ, fld_01_refæ ) VALUES ( 1, 1 )");
    // Books with rows and drawn references.
    for (const char *t : {"(R)SMD_Gelir", "(R)SMD_Gider"})
        for (int i = 0; i < 3; ++i)
            ASSERT_GT(old->reserveId(QString::fromUtf8(t)), 0);
    run(old, "INSERT INTO SMD_Gelir ( RowID, Tarih, [Brüt Tutar] ) VALUES ( 3, ?, 1000 )", {svctest::day(2017, 5, 2)});
    run(old, "INSERT INTO SMD_Gider ( RowID, Tarih, Giderler ) VALUES ( 3, ?, 250 )", {svctest::day(2017, 5, 3)});
    run(old, "INSERT INTO PRM_Values ( Section, [Key], [Value] ) VALUES ( 'DONEMBASI', 'KDV', '3' )");
    run(old, "INSERT INTO PRM_Values ( Section, [Key], [Value] ) VALUES ( 'KDV', 'Oran', '18' )");
    old->close();

    qx::ScriptedMessages msgs;
    ASSERT_EQ(puCreateNewYear(2, "Serbest", 2017, 2018, f), NewYearResult::Created);
    const ServiceDb::Connection cn = open(f + "2018smd.wdb");
    ASSERT_TRUE(cn);
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM SMD_Firma"), 1);  // the firm row once, not twice
    EXPECT_EQ(one(cn, "SELECT [Adı] FROM SMD_Firma").toString(), "Serbest");
    EXPECT_EQ(one(cn, "SELECT [İlk Tarih] FROM SMD_Firma").toDouble(), svctest::day(2018, 1, 1));
    for (const char *t : {"tbl_smd_giderMacæ", "tbl_smd_giderDacæ", "tbl_smd_gelirMacæ", "tbl_smd_gelirDacæ"})
        EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(t))), 0) << t;
    // Last year's book rows are not the new year's.
    for (const char *t : {"SMD_Gelir", "SMD_Gider", "[(R)SMD_Gelir]", "[(R)SMD_Gider]"})
        EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(t))), 0) << t;
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM PRM_Values WHERE Section = 'DONEMBASI'"), 0);
    EXPECT_EQ(count(cn, "SELECT COUNT(*) FROM PRM_Values WHERE Section = 'KDV'"), 1);
    cn->close();
    EXPECT_TRUE(listedYears(5, "SMD.smd").contains("2018"));
}

TEST_P(NewYear, BusinessLedgerOpeningVatIsTheOldYearsFinalVat)
{
    svctest::setKind(2);
    const QString f = folder(2, "ISL");
    ASSERT_TRUE(mdlQuxorDB::puMukDirSet(f));
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet("2019isl.wdb"));
    const ServiceDb::Connection old = open(f + "2018isl.wdb");
    ASSERT_TRUE(old);
    run(old, "DELETE FROM Byn_Kdv");
    run(old, "INSERT INTO Byn_Kdv ( Id, [Dönem], Vergi ) VALUES ( 41, 12, 350.5 )");
    run(old, "INSERT INTO Byn_Kdv ( Id, [Dönem], Vergi ) VALUES ( 41, 4, 99 )");
    old->close();
    struct Case {
        int period;  // the firm's VAT filing period: 0 monthly, else quarterly
        QString expected;
    };
    for (const Case &c : {Case{0, "350.5"}, Case{1, "99"}}) {
        auto firm = std::make_shared<FirmValues>();
        firm->setValue("Kdv Dönem", c.period);
        setFirmValues(firm);
        EXPECT_TRUE(DBasi_KesinDevir(ServiceDb::DbRef(f + "2018isl.wdb")));
        EXPECT_EQ(PRMValue(PrmRead, "DONEMBASI", "KDV", PrmTaxpayerYear).toString(), c.expected);
    }
    setFirmValues(nullptr);
    // The other libraries carry nothing.
    svctest::setKind(3);
    EXPECT_TRUE(DBasi_KesinDevir(ServiceDb::DbRef(f + "2018isl.wdb")));
}

QUXOR_ENGINE_SUITE(NewYear);

}  // namespace
