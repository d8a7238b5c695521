// The office's money files: the cash year and window from the closing day,
// the money and log files of the cash year through the broker, movements
// rounded and twinned, the log copy of every change and deletion in the
// change's own unit (a log that cannot be written takes the change back),
// the balance of a client or group restriction, and the receipt counter.
#include "oto/core/OtoCari.h"
#include "oto/core/OtoMukellefKart.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Counters.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using MdlQuxorGenel::OTO_CariHareketKayit;
using MdlQuxorGenel::OTO_CariHareketSil;

// The cash year is the year of the day after the closing day. Closing on 31.12.2023 gives 2024
// from 01.01.2024, while closing on 15.03.2024 stays in 2024 and starts on 16.03.2024. The last
// day is 31 December in each case, so a closing inside the year only moves the first day.
TEST(OtoMoneyYear, TheCashYearAndItsWindowFollowTheClosingDay)
{
    const struct {
        const char *closing;
        int year;
        const char *first;
        const char *file;
    } cases[] = {
        {"31.12.2023", 2024, "01.01.2024", "2024carioto.wdb"},
        {"15.03.2024", 2024, "16.03.2024", "2024carioto.wdb"},
        {"31.12.2024", 2025, "01.01.2025", "2025carioto.wdb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.closing);
        const MdlOto::KasaDonemi d = MdlOto::kasaDonemi(qint32(qx::dayNumber(dmy(c.closing))));
        EXPECT_EQ(d.yil, c.year);
        EXPECT_EQ(d.ilk, dmy(c.first));
        EXPECT_EQ(d.son, QDate(c.year, 12, 31));
        EXPECT_EQ(MdlOto::cariDosyaAdi(d.yil), QString::fromLatin1(c.file));
    }
    // Day 0 stands for an office that has never closed. The day after it still lies in 1899, so
    // the year comes out as 1899 by the same rule as in the table above.
    EXPECT_EQ(MdlOto::kasaDonemi(0).yil, 1899) << "no kasa.oto: every real year is later";
    // The check passes when the first year is not later than the second: 2023 and 2024 pass
    // against 2024, equality included, and 2025 does not.
    EXPECT_FALSE(MdlOto::cariKontrol(2025, 2024));
    EXPECT_TRUE(MdlOto::cariKontrol(2023, 2024));
    EXPECT_TRUE(MdlOto::cariKontrol(2024, 2024));
}

TEST(OtoMoneyReceipt, TheCounterOfTheCalendarYearHandsOutANumberOnlyOnceWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString office = dir.path() + QStringLiteral("/OFIS");
    ASSERT_TRUE(QDir().mkpath(office));
    // The counter file holds the last number given out, not the next one, so a stored 9 makes the
    // first receipt 000010. The file name starts with the calendar year of the receipt.
    ASSERT_TRUE(MdlQuxorGenel::FileSaveLngNumber(office + QStringLiteral("/2024MKB.OTO"), 9));
    const struct {
        QDate today;
        const char *number;
    } cases[] = {
        {QDate(2024, 6, 1), "2024-000010"},
        {QDate(2024, 12, 31), "2024-000011"},
        {QDate(2025, 1, 2), "2025-000001"},  // a new file for the new year
    };
    // The rows share one folder and build on each other: the second expects 11 because the first
    // took 10. Reordering them or adding a 2024 row changes the numbers expected here and the
    // final count below.
    for (const auto &c : cases) {
        QString number, error;
        ASSERT_TRUE(MdlOto::tahsilatMakbuzNo(office, c.today, &number, &error)) << error.toStdString();
        EXPECT_EQ(number, QString::fromLatin1(c.number));
    }
    // 9 plus the two receipts of 2024. The 2025 receipt counted in its own file and left this one
    // alone.
    EXPECT_EQ(MdlQuxorGenel::FileReadLngNumber(office + QStringLiteral("/2024MKB.OTO")), 11);

    // A folder that is not there: no number, the reason, nothing counted.
    QString number = QStringLiteral("x"), error;
    EXPECT_FALSE(MdlOto::tahsilatMakbuzNo(dir.path() + QStringLiteral("/YOK"), QDate(2024, 6, 1), &number, &error));
    // number held "x" before the call, so an empty string here shows that a refusal clears the
    // caller's variable and no stale number can be printed.
    EXPECT_TRUE(number.isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Makbuz numarası verilemedi"))) << error.toStdString();
    // A counter that cannot be written (its name taken by a folder) hands out nothing.
    ASSERT_TRUE(QDir().mkpath(office + QStringLiteral("/2026MKB.OTO")));
    EXPECT_FALSE(MdlOto::tahsilatMakbuzNo(office, QDate(2026, 1, 1), &number, &error));
    EXPECT_TRUE(number.isEmpty());
}

// Fixture with three clients, M001 and M002 in group A and M003 in group B, a cash year of 2024
// and no movements. Tests write through save() or the client card and then read the movement and
// log files directly over cari and log.
class OtoMoney : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        // A fatal assertion or a skip inside the base SetUp only returns from that function, so
        // this one has to look for it and stop before it uses a database that may not be there.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The files opened below as 7 and 8 carry the cash year in their names, so the provider
        // has to be in place before puCn_ado is asked for them.
        mdlQuxorDB::setCashYearProvider([] { return 2024; });
        MdlOto::bindLogSave();
        // A fixed log date makes the [Log Tarihi] column predictable; the log test compares it
        // with the day number of 20.05.2024.
        MdlOto::setLogTarihi(QDate(2024, 5, 20));
        messages = std::make_unique<qx::ScriptedMessages>();
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı] ) VALUES ( 'KDV', 'Katma Değer Vergisi' )"));
        run(QStringLiteral("INSERT INTO Mukellef_Grup ( Kodu, [Grup Adı] ) VALUES ( 'A', 'Birinci' ), ( 'B', 'İkinci' )"));
        client(QStringLiteral("M001"), QStringLiteral("DEMİR İNŞAAT LTD. ŞTİ."));
        client(QStringLiteral("M002"), QStringLiteral("Yılmaz"));
        client(QStringLiteral("M003"), QStringLiteral("Arslan"));
        run(QStringLiteral("UPDATE Mukellef SET Grup = 'A' WHERE [Mükellef Kodu] IN ( 'M001', 'M002' )"));
        run(QStringLiteral("UPDATE Mukellef SET Grup = 'B' WHERE [Mükellef Kodu] = 'M003'"));
        cari = mdlQuxorDB::puCn_ado(7);
        log = mdlQuxorDB::puCn_ado(8);
        ASSERT_TRUE(cari && log);
    }
    // The log handler, the log date and the year provider live in the modules, not in the fixture,
    // and would otherwise carry over into the next test. Empty values put them back.
    void resetModuleState() override
    {
        MdlQuxorGenel::setOtoLogSaveHandler({});
        MdlOto::setLogTarihi(QDate());
        mdlQuxorDB::setCashYearProvider({});
    }
    void TearDown() override
    {
        messages.reset();
        OtoDbTest::TearDown();
    }
    // id works both ways: 0 adds a movement and receives its RowID, an existing id changes that
    // row. cash is the part that passes through the cash and gets a twin row in Kasa_Hareket, and
    // 0 means no twin. ba is 0 for a debit and 1 for a credit. The fixed 2 is the type the twin
    // shows up with.
    bool save(qint32 &id, const QString &code, double amount, double cash, int tipi = 1, int ba = 0)
    {
        return OTO_CariHareketKayit(id, code, QStringLiteral("KDV"), QDate(2024, 3, 1), tipi, ba, amount, cash, 2,
                                    QStringLiteral("E-1"), QStringLiteral("Ücret"), QString(), QString(), QString(), 0);
    }
    // Joins the messages in the order they were shown, so a startsWith check on the result looks
    // at the first one.
    QString told() const
    {
        QStringList t;
        for (const auto &m : messages->shown())
            t << m.text;
        return t.join(u'\n');
    }

    qx::DbConnectionPtr cari, log;
    std::unique_ptr<qx::ScriptedMessages> messages;
};

TEST_P(OtoMoney, TheBrokerOpensTheCashYearsFilesWhateverTheWorkingYear)
{
    EXPECT_TRUE(cari->path().endsWith(QStringLiteral("2024carioto.wdb"))) << cari->path().toStdString();
    EXPECT_TRUE(log->path().endsWith(QStringLiteral("2024logoto.wdb"))) << log->path().toStdString();
    EXPECT_TRUE(log->tableExists(QStringLiteral("Cari_Hareket_Log")) && log->tableExists(QStringLiteral("Kasa_Hareket_Log")));
}

TEST_P(OtoMoney, EveryChangeAndTheDeletionLeaveTheEarlierStateInTheLog)
{
    qint32 id = 0;
    // 100.006 is rounded to 100.01 in both rows. The twin takes the opposite side: the movement is
    // saved with ba 0 and its cash row reads back with BA 1.
    ASSERT_TRUE(save(id, QStringLiteral("M001"), 100.006, 100.006)) << told().toStdString();
    EXPECT_EQ(rows(cari, QStringLiteral("SELECT C.Tutar, K.Tutar, K.BA, K.Tipi FROM Cari_Hareket AS C "
                                        "INNER JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId )")),
              QStringLiteral("100.01|100.01|1|2"));
    EXPECT_EQ(value(log, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket_Log")).toInt(), 0) << "a new movement logs nothing";
    const qint32 first = id;
    ASSERT_TRUE(save(id, QStringLiteral("M001"), 200, 150)) << told().toStdString();
    // A cash amount of 0 removes the twin that the previous change had set to 150. The movement's
    // own state of 300 is therefore logged later without a KasaRowId.
    ASSERT_TRUE(save(id, QStringLiteral("M001"), 300, 0)) << told().toStdString();
    EXPECT_EQ(id, first);
    ASSERT_TRUE(OTO_CariHareketSil(id, {}, true)) << told().toStdString();
    EXPECT_EQ(value(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket")).toInt(), 0);

    const QString who = QStringLiteral("M001 - DEMİR İNŞAAT LTD. ŞTİ. ");
    // The amounts grow with each save, so ordering by Tutar is also the order of events: 100.01
    // before the first change, 200 before the second, 300 before the deletion. Silindi is -1 only
    // on the copy made by the deletion.
    EXPECT_EQ(rows(log, QStringLiteral("SELECT RowID, Tutar, CASE WHEN KasaRowId > 0 THEN 1 ELSE 0 END, [Mükellef], Silindi, [Log Tarihi] "
                                       "FROM Cari_Hareket_Log ORDER BY Tutar")),
              QStringLiteral("%1|100.01|1|%2|0|%3;%1|200|1|%2|0|%3;%1|300|0|%2|-1|%3")
                  .arg(first)
                  .arg(who)
                  .arg(qx::dayNumber(QDate(2024, 5, 20))))
        << "two changes and the deletion, each with the state before it";
    // Two rows, not three: the twin was already gone when the movement was deleted, so that
    // deletion had no cash row to copy.
    EXPECT_EQ(rows(log, QStringLiteral("SELECT Tutar, BA, [Vergi], Silindi FROM Kasa_Hareket_Log ORDER BY Tutar")),
              QStringLiteral("100.01|1|KDV - Katma Değer Vergisi|0;150|1|KDV - Katma Değer Vergisi|-1"))
        << "the twin's change, then its deletion when the cash amount went";
}

TEST_P(OtoMoney, AClientOfALongNameIsCutTo255InTheLog)
{
    // The shipped widths keep code and name under 255; a wider client table
    // (an office's own) must still log 255 characters at most.
    table(year(), QStringLiteral("Genis_Mukellef"),
          QStringLiteral("[Mükellef Kodu] TXT(255), [Soyadı (Ünvanı)] TXT(255), [Adı] TXT(255)"));
    run(QStringLiteral("INSERT INTO Genis_Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı] ) VALUES ( 'M002', ?, 'Ali' )"),
        {QString(250, u'Ş')});
    qint32 id = 0;
    ASSERT_TRUE(save(id, QStringLiteral("M002"), 10, 0));
    qx::DbStatus st;
    // The unit spans files 1, 7 and 8, and later calls name them by position in this list.
    // otoMoneyFiles(*u, 1, 2, 0) thus means movements in 7, log in 8 and clients in 1, and
    // table(0, ...) is again file 1.
    std::unique_ptr<qx::DbUnitOfWork> u = mdlQuxorDB::puUnit({1, 7, 8}, &st);
    ASSERT_TRUE(u && u->begin(&st)) << st.message.toStdString();
    MdlQuxorGenel::OtoMoneyFiles files = MdlQuxorGenel::otoMoneyFiles(*u, 1, 2, 0);
    files.mukellef = u->table(0, QStringLiteral("Genis_Mukellef"));
    QString error;
    ASSERT_TRUE(MdlOto::LOGSave(files, id, MdlQuxorGenel::OtoLogCari, true, &error)) << error.toStdString();
    // A missing row counts as success, so logging an id that does not exist does not make the
    // caller take its change back. The count of 1 below shows that nothing was written for it.
    ASSERT_TRUE(MdlOto::LOGSave(files, id + 99, MdlQuxorGenel::OtoLogCari, true, &error)) << "no such row: nothing to log";
    ASSERT_TRUE(u->commit(&st)) << st.message.toStdString();
    EXPECT_EQ(value(log, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket_Log")).toInt(), 1);
    const QString logged = value(log, QStringLiteral("SELECT [Mükellef] FROM Cari_Hareket_Log")).toString();
    // "M002 - " takes 7 characters, which leaves 248 of the 250 letters and nothing of the first
    // name. The cut counts characters, not bytes: this letter needs two bytes in UTF-8.
    EXPECT_EQ(logged, QStringLiteral("M002 - ") + QString(248, u'Ş'));
}

TEST_P(OtoMoney, ALogThatCannotBeWrittenTakesTheChangeBack)
{
    qint32 id = 0;
    ASSERT_TRUE(save(id, QStringLiteral("M001"), 50, 50));
    run(log, QStringLiteral("DROP TABLE Cari_Hareket_Log"));
    log->schemaChanged();
    // save() takes the id by reference, so the attempt that fails works on a copy and the deletion
    // below still has the real one.
    qint32 again = id;
    EXPECT_FALSE(save(again, QStringLiteral("M001"), 70, 0));
    EXPECT_TRUE(told().startsWith(QStringLiteral("Cari hareket kaydedilemedi"))) << told().toStdString();
    EXPECT_FALSE(OTO_CariHareketSil(id, {}, true));
    // The inner join returns a row only while the movement, its twin and the link between them all
    // exist. A change that went through would have shown 70 and removed the twin.
    EXPECT_EQ(rows(cari, QStringLiteral("SELECT C.Tutar, K.Tutar FROM Cari_Hareket AS C "
                                        "INNER JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId )")),
              QStringLiteral("50|50"))
        << "neither the change nor the deletion happened, the twin kept";
    EXPECT_EQ(value(log, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket_Log")).toInt(), 0)
        << "the twin's log copy went back with the change";
}

TEST_P(OtoMoney, TheBalanceSumsTheGroupsMovementsOfTheRestriction)
{
    // M001: each type once as debit; M002: a fee credit; M003 (group B): a debit.
    const struct {
        const char *code;
        int tipi, ba;
        double amount;
    } moves[] = {{"M001", 1, 0, 10.006}, {"M001", 2, 0, 20}, {"M001", 3, 0, 40}, {"M001", 4, 1, 5},
                 {"M002", 3, 1, 12.5},   {"M003", 1, 0, 1000}};
    for (const auto &m : moves) {
        qint32 id = 0;
        ASSERT_TRUE(save(id, QString::fromLatin1(m.code), m.amount, 0, m.tipi, m.ba)) << told().toStdString();
    }
    const struct {
        int mode;
        const char *list;
        int groups;
        const char *result;  // debit|credit|balance
    } cases[] = {
        {0, "M001", 3, "70.01|5|65.01"},        {0, "M001", 1, "30.01|5|25.01"},
        {0, "M001", 2, "40|0|40"},              {0, "M001,M002", 2, "40|12.5|27.5"},
        {1, "A", 3, "70.01|17.5|52.51"},         {1, "A,B", 1, "1030.01|5|1025.01"},
        {1, "C", 3, "0|0|0"},                    {0, "", 3, "0|0|0"},
    };
    // The third value picks movement types: 1 takes types 1, 2 and 4, 2 takes type 3, and 3 takes
    // both. Mode 0 lists client codes and mode 1 lists groups. Group A with 3 gives 10.01 + 20 +
    // 40 = 70.01 debit and 5 + 12.5 = 17.5 credit, so 52.51. An empty list or an unknown group
    // sums to 0 instead of taking everybody.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + std::to_string(c.groups));
        MdlOto::CariBakiye b;
        QString error;
        ASSERT_TRUE(MdlOto::CariMhsbBKY(c.mode, QString::fromLatin1(c.list), c.groups, &b, &error)) << error.toStdString();
        EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(b.borc).arg(b.alacak).arg(b.bakiye), QString::fromLatin1(c.result));
    }
}

TEST_P(OtoMoney, ANewClientsOpeningBalanceIsPostedInTheUnitOfTheClient)
{
    QList<MdlOto::KartVergisi> grid;
    QString error;
    ASSERT_TRUE(MdlOto::yeniKartVergileri(year(), &grid, &error)) << error.toStdString();
    const auto add = [&](const char *code, double balance, int ba) {
        const QVariantMap row{{QStringLiteral("Mükellef Kodu"), QString::fromLatin1(code)},
                              {QStringLiteral("Soyadı (Ünvanı)"), QStringLiteral("Yeni")}};
        return MdlOto::yeniMukellefKaydet(row, grid, 2024, 0, {balance, ba, QDate(2024, 1, 1)}, {}, &error);
    };
    // Gives clients|obligations for one code: "1|12" is a complete save, "0|0" means nothing
    // stayed behind.
    const auto clientRows = [&](const char *code) {
        return rows(QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE [Mükellef Kodu] = ?"), {QString::fromLatin1(code)}) + u'|' +
               rows(QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE [Mükellef Kodu] = ?"), {QString::fromLatin1(code)});
    };
    ASSERT_TRUE(add("Y000", 0, 0)) << error.toStdString();
    EXPECT_EQ(clientRows("Y000"), QStringLiteral("1|12"));
    EXPECT_EQ(value(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket")).toInt(), 0) << "a balance of 0 posts nothing";

    ASSERT_TRUE(add("Y001", 2500, 1)) << error.toStdString();
    EXPECT_EQ(clientRows("Y001"), QStringLiteral("1|12"));
    // [Karşılık] and the twin's type are both 3 here, against the 2 that save() passes for cash.
    // The twin exists although no cash was paid, and it stands on side 0 against the movement's 1.
    EXPECT_EQ(rows(cari, QStringLiteral("SELECT C.[Mükellef Kodu], C.Tipi, C.BA, C.Tutar, C.[Karşılık], C.[Açıklama], C.Tarih, "
                                        "K.Tipi, K.BA, K.Tutar FROM Cari_Hareket AS C "
                                        "INNER JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId )")),
              QStringLiteral("Y001|1|1|2500|3|Devreden Bakiye|%1|3|0|2500").arg(qx::dayNumber(QDate(2024, 1, 1))))
        << "type 1 on the card's side, its twin an accrual outside the cash on the other";

    // A failure after the obligations (the movement cannot be written):
    // no client, no obligation, no movement, no log row.
    ASSERT_TRUE(ServiceDb::execEngine(cari, QStringLiteral("ALTER TABLE \"Cari_Hareket\" DROP COLUMN \"Otomatik\"")));
    cari->schemaChanged();
    EXPECT_FALSE(add("Y002", 100, 0));
    EXPECT_TRUE(error.contains(QStringLiteral("devreden bakiyesi yazılamadı"))) << error.toStdString();
    // The client and its obligations are in another database file than the movement. Both counts
    // at 0 show that the failure in the cash year's file also undid the rows in the working year's
    // file.
    EXPECT_EQ(clientRows("Y002"), QStringLiteral("0|0"));
    EXPECT_EQ(value(cari, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket")).toInt(), 1) << "only Y001's twin";
    EXPECT_EQ(value(log, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket_Log")).toInt() +
                  value(log, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket_Log")).toInt(),
              0);
}

// TEST_P cases run only when their suite is instantiated with parameters, which this macro does. A
// new parameterized fixture needs a line like it.
QUXOR_ENGINE_SUITE(OtoMoney);

}  // namespace
