// The books' writes on both engines: a typed row stored with the group
// application, the duplicate question, its number and its stock lines, or
// its log when it existed; the delete with its stock lines and its log; the
// change log itself; the restore of logged rows; and the rates the
// computations read.

#include "IslTestSupport.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "isl/core/IslDefter.h"
#include "muh/core/ClsSTK.h"

namespace {

using namespace IslDefter;

class BookStore : public IslDbTest
{
protected:
    void SetUp() override
    {
        IslDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(year()), true));
    }
    static Satir kira(double amount = 1000)
    {
        return Satir{{QStringLiteral("Tarih"), day(2024, 3, 15)}, {QStringLiteral("Evrak No"), QStringLiteral("A-1")},
                     {QStringLiteral("Açıklama"), QStringLiteral("Kira")}, {QStringLiteral("Giderler"), amount},
                     {QStringLiteral("Kdv Oran1"), 18}, {QStringLiteral("Kdv Tutar1"), amount * 0.18},
                     {QStringLiteral("Grup"), 1}};
    }
    Sonuc store(int defter, Satir &row, int *asked = nullptr, bool answer = false)
    {
        qx::DbStatus st;
        const Sonuc s = satirKaydet(year(), defter, row, ciftKayitVarsayilan(), [&] {
            if (asked)
                ++*asked;
            return answer;
        }, &st);
        EXPECT_NE(s, Sonuc::Hata) << st.message.toStdString();
        return s;
    }
};

TEST_P(BookStore, ANewRowGetsItsNumberAndItsWaitingStockLinesAndAnEditLogsTheOldState)
{
    // A line typed before the row had a number, and one of the other book.
    for (const int ba : {0, 1}) {
        ClsSTK s;
        s.setCN(year());
        s.setYD_Ref(-1);
        s.setBA(ba);
        s.setKod(QStringLiteral("K1"));
        s.setMiktar(2);
        s.setTutarT(1000);
        ASSERT_GT(s.Save(), 0);
    }
    Satir row = kira();
    ASSERT_EQ(store(Gider, row), Sonuc::Kaydedildi);
    const qint32 id = row.value(QStringLiteral("RowID")).toInt();
    ASSERT_GE(id, 1);
    EXPECT_DOUBLE_EQ(value("SELECT [Kdv Tutar1] FROM ISL_Gider WHERE RowID = ?", {id}).toDouble(), 180);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STK_Hareket WHERE [KayıtId] = ? AND BA = 0", {id}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STK_Hareket WHERE [KayıtId] = -1 AND BA = 1"), 1) << "the income line waits";
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG_Gider"), 0);

    // Changed to 1200: the stored 1000 goes to the log first, action 0.
    row.insert(QStringLiteral("Giderler"), 1200);
    sonrakiHesap(Gider, row, QStringLiteral("Giderler"), {});
    int asked = 0;
    ASSERT_EQ(store(Gider, row, &asked), Sonuc::Kaydedildi);
    EXPECT_EQ(asked, 0) << "its own number is left out of the duplicate check";
    EXPECT_DOUBLE_EQ(value("SELECT [Kdv Tutar1] FROM ISL_Gider WHERE RowID = ?", {id}).toDouble(), 216);
    EXPECT_DOUBLE_EQ(value("SELECT Giderler FROM LOG_Gider WHERE [İşlem Tipi] = 0").toDouble(), 1000);
    EXPECT_EQ(value("SELECT [Açıklama] FROM LOG_Gider").toString(), QStringLiteral("Kira"));
    EXPECT_EQ(qint32(value("SELECT [İşlem Tarihi] FROM LOG_Gider").toDouble()), qint32(qx::dayNumber(QDate::currentDate())));
    EXPECT_NE(value("SELECT RowID FROM LOG_Gider").toInt(), 0);
}

TEST_P(BookStore, TheDuplicateQuestionFollowsTheTicksAndARefusedRowWritesNothing)
{
    Satir first = kira();
    ASSERT_EQ(store(Gider, first), Sonuc::Kaydedildi);
    Satir again = kira(500);
    int asked = 0;
    EXPECT_EQ(store(Gider, again, &asked, false), Sonuc::Vazgecildi);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0"), 1);
    EXPECT_EQ(store(Gider, again, &asked, true), Sonuc::Kaydedildi) << "Yes stores it";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0"), 2);

    // Nothing ticked: no question.
    Satir third = kira(300);
    qx::DbStatus st;
    int n = 0;
    EXPECT_EQ(satirKaydet(year(), Gider, third, QList<bool>(7, false), [&] { return ++n, false; }, &st), Sonuc::Kaydedildi);
    EXPECT_EQ(n, 0);

    // No date, or no amount: refused without a word, nothing written.
    Satir undated = kira();
    undated.remove(QStringLiteral("Tarih"));
    Satir empty = kira(0);
    empty.insert(QStringLiteral("Evrak No"), QStringLiteral("B-9"));
    EXPECT_EQ(store(Gider, undated), Sonuc::Reddedildi);
    EXPECT_EQ(store(Gider, empty), Sonuc::Reddedildi);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0"), 3);

    // A tick set for one book holds in the other, for every taxpayer.
    QList<bool> ticks = ciftKayitOku();
    EXPECT_EQ(ticks, ciftKayitVarsayilan());
    ticks[3] = true;
    ticks[0] = false;
    ciftKayitYaz(ticks);
    EXPECT_EQ(ciftKayitOku(), ticks);
}

TEST_P(BookStore, ADeleteTakesItsStockLinesAndLogsAndTheLogRestoresIt)
{
    Satir row = kira();
    row.insert(QStringLiteral("Kdv2"), 3);
    row.insert(QStringLiteral("Stok"), true);
    ASSERT_EQ(store(Gider, row), Sonuc::Kaydedildi);
    const qint32 id = row.value(QStringLiteral("RowID")).toInt();
    run("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar ) VALUES ( 900, ?, 'K1', 0, 1 ), ( 901, ?, 'K1', 1, 1 )",
        {id, id});
    qx::DbStatus st;
    ASSERT_TRUE(satirSil(year(), Gider, id, &st)) << st.message.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE RowID = ?", {id}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STK_Hareket WHERE RowID = 900"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STK_Hareket WHERE RowID = 901"), 1) << "the income side's line stays";
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG_Gider WHERE [İşlem Tipi] = 1 AND Kdv2 = 3"), 1);

    // Logging a number no row has writes nothing.
    EXPECT_EQ(LOGSave(year(), Gider, 4242, 1, &st), 0);
    EXPECT_EQ(LOGSave(year(), Gider, 0, 1, &st), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOG_Gider"), 1);

    // Restored twice: two new rows under new numbers, the withheld-VAT kind 0.
    qx::DbRows logged;
    ASSERT_TRUE(DbStatements::rows(year(), QStringLiteral("SELECT * FROM LOG_Gider"), {}, &logged, &st));
    Satir r;
    for (int i = 0; i < logged.columns.size(); ++i)
        r.insert(logged.columns.at(i), logged.rows.front().value(i));
    QList<int> skipped;
    for (int twice = 0; twice < 2; ++twice)
        ASSERT_TRUE(geriAl(year(), Gider, {r}, &skipped, &st)) << st.message.toStdString();
    EXPECT_TRUE(skipped.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0 AND [Açıklama] = 'Kira' AND Giderler = 1000 "
                    "AND Kdv2 = 0 AND RowID <> ?",
                    {id}),
              2);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT RowID) FROM ISL_Gider WHERE RowID > 0"), 2);

    // A row on or before the official print date is skipped; the others of the run go.
    run("UPDATE ISL_Firma SET [Resmi Döküm Tarihi] = ?", {day(2024, 3, 31)});
    ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(ServiceDb::DbRef(year()), true));
    Satir later = r;
    later.insert(QStringLiteral("Tarih"), day(2024, 5, 2));
    ASSERT_TRUE(geriAl(year(), Gider, {r, later}, &skipped, &st)) << st.message.toStdString();
    EXPECT_EQ(skipped, QList<int>{0});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE Tarih = ?", {day(2024, 5, 2)}), 1);
}

// What a book row learns of its lines after the line window: the count and
// total of its side only (entries BA 0 for kinds 0 and 1, exits BA 1 for 2).
TEST_P(BookStore, ARowsStockLinesAreCountedAndTotalledOnItsSideOnly)
{
    const struct {
        qint32 link;
        int ba;
        double total;
    } lines[] = {{7, 0, 10}, {7, 0, 15}, {7, 1, 99}, {8, 1, 4}};
    for (const auto &l : lines) {
        ClsSTK s;
        s.setCN(year());
        s.setYD_Ref(l.link);
        s.setBA(l.ba);
        s.setKod(QStringLiteral("K1"));
        s.setMiktar(1);
        s.setTutarT(l.total);
        ASSERT_GT(s.Save(), 0) << s.lastStatus().message.toStdString();
    }
    const struct {
        int kind;
        qint32 row;
        int count;
        double total;
    } cases[] = {{1, 7, 2, 25}, {2, 7, 1, 99}, {2, 8, 1, 4}, {1, 8, 0, 0}, {1, 9, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " row " << c.row);
        double total = -1;
        qx::DbStatus st;
        EXPECT_EQ(stokSatirlari(year(), c.kind, c.row, &total, &st), c.count) << st.message.toStdString();
        EXPECT_DOUBLE_EQ(total, c.total);
    }
}

TEST_P(BookStore, TheRatesComeFromTheCommonTables)
{
    Baglam b;
    qx::DbStatus st;
    Satir gelir{{QStringLiteral("Evrak Tipi"), 18}, {QStringLiteral("Tevkifat"), 1}, {QStringLiteral("Mal Satışları"), 100000},
                {QStringLiteral("Kdv Oran2"), 20}};
    ASSERT_TRUE(baglamOku(Gelir, gelir, &b, &st)) << st.message.toStdString();
    EXPECT_DOUBLE_EQ(b.tevkifatPayi, 0.4) << "601 (4/10)";
    sonrakiHesap(Gelir, gelir, QStringLiteral("Mal Satışları"), b);
    EXPECT_DOUBLE_EQ(gelir.value(QStringLiteral("Kdv Tutar2")).toDouble(), 12000);

    Satir gider{{QStringLiteral("Stopaj"), 21}, {QStringLiteral("Giderler"), 5000}};
    ASSERT_TRUE(baglamOku(Gider, gider, &b, &st)) << st.message.toStdString();
    ASSERT_TRUE(b.stopaj.has_value());
    EXPECT_DOUBLE_EQ(b.stopaj->gelirVergisi, 20);
    gider.insert(QStringLiteral("Stopaj"), 9999);
    ASSERT_TRUE(baglamOku(Gider, gider, &b, &st));
    EXPECT_FALSE(b.stopaj.has_value()) << "an unknown code has no rates";

    // A group row with its columns and rates.
    run("INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Sütun1], [Sütun2], [Kdv Kontrol], [Kdv Oran2] ) VALUES ( 7, 'Mal', 0, -1, -1, 8 )");
    std::optional<Grup> g;
    ASSERT_TRUE(grupOku(year(), 7, &g, &st));
    ASSERT_TRUE(g.has_value());
    EXPECT_FALSE(g->sutun1);
    EXPECT_TRUE(g->sutun2 && g->kdvKontrol);
    EXPECT_DOUBLE_EQ(g->oran2, 8);
    ASSERT_TRUE(grupOku(year(), 70, &g, &st));
    EXPECT_FALSE(g.has_value());
    // Stored through the group: the typed expenses land in column 2 at its rate.
    Satir row = kira(100);
    row.insert(QStringLiteral("Grup"), 7);
    ASSERT_EQ(store(Gider, row), Sonuc::Kaydedildi);
    const qint32 id = row.value(QStringLiteral("RowID")).toInt();
    EXPECT_DOUBLE_EQ(value("SELECT [Mal Alış] FROM ISL_Gider WHERE RowID = ?", {id}).toDouble(), 100);
    EXPECT_DOUBLE_EQ(value("SELECT [Kdv Tutar2] FROM ISL_Gider WHERE RowID = ?", {id}).toDouble(), 8);
    EXPECT_DOUBLE_EQ(value("SELECT Giderler FROM ISL_Gider WHERE RowID = ?", {id}).toDouble(), 0);
}

}  // namespace

QUXOR_ENGINE_SUITE(BookStore);
