// The lines the voucher editor writes by itself, without the window: the
// reopening lines of a closing voucher resolved in the next year's chart, and
// the replacement of a voucher's lines as one transaction.

#include "MuhTestSupport.h"

#include "common/data/DbSchema.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisUret.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MuhDb.h"

using namespace MdlMuhasebe;

namespace {

class VoucherLines : public MuhDbTest
{
protected:
    void TearDown() override
    {
        setFisBaslikHandler({});
        setFisEditorHandler({});
        MuhDbTest::TearDown();
    }
    // The previous year with its chart and a closing voucher of the lines given.
    qx::DbConnectionPtr previousYear(const QList<std::tuple<const char *, const char *, int>> &chart,
                                     const QList<std::tuple<const char *, int, double>> &closing, bool active = true)
    {
        qx::DbStatus st;
        qx::DbConnectionPtr cn = qx::DbConnection::create(path(QStringLiteral("root/onceki")), GetParam(), &st);
        EXPECT_TRUE(cn) << st.message.toStdString();
        if (!cn)
            return cn;
        table(cn, QStringLiteral("MUH_HesapPlani"),
              QStringLiteral("[Hesap Kodu] TXT(25), [Hesap Adı] TXT(100), [Muavin Hesap] BOOLEAN, [Özel Kod 1] TXT(25), "
                             "[Özel Kod 2] TXT(25), [Özel Kod 3] TXT(25), [Stok Girişi] BOOLEAN"));
        table(cn, QStringLiteral("MUH_YevmiyeAna"), QStringLiteral("RowID LNG, Kontrol BOOLEAN, [Fiş Tipi] INT"));
        table(cn, QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("RowID LNG, YevmiyeRowID LNG, [Hesap Kodu] TXT(25), BA INT, Tutar DBL"));
        for (const auto &[code, name, detail] : chart)
            run(cn, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap], [Stok Girişi] ) "
                                   "VALUES ( ?, ?, ?, 0 )"),
                {QString::fromUtf8(code), QString::fromUtf8(name), detail});
        run(cn, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Fiş Tipi] ) VALUES ( 3, ?, 4 )"), {-1});
        run(cn, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Fiş Tipi] ) VALUES ( 5, ?, 5 )"), {active ? -1 : 0});
        int id = 0;
        for (const auto &[code, ba, t] : closing)
            run(cn, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, 5, ?, ?, ? )"),
                {++id, QString::fromUtf8(code), ba, t});
        return cn;
    }
};

// Every side reversed; a group account goes to its first leaf, a group
// without one is left out, a missing account is copied with its parent.
TEST_P(VoucherLines, OpeningLinesReverseTheClosingVoucherInTheNextYearsChart)
{
    account(QStringLiteral("102"), QStringLiteral("BANKALAR"), false);
    account(QStringLiteral("102.01"), QStringLiteral("BANKA A"), true);
    account(QStringLiteral("102.02"), QStringLiteral("BANKA B"), true);
    account(QStringLiteral("254"), QStringLiteral("TAŞITLAR"), false);
    const qx::DbConnectionPtr prev =
        previousYear({{"102", "BANKALAR", 0}, {"254", "TAŞITLAR", -1}, {"335", "PERSONEL", 0}, {"335.07", "ALİ VELİ", -1}},
                     {{"320.01", 0, 1000}, {"102", 1, 400.5}, {"254", 1, 50}, {"335.07", 1, 549.5}});
    ASSERT_TRUE(prev);
    QString table;
    ASSERT_TRUE(puAcilisSatirlari_obj(prev, year(), &table));
    EXPECT_EQ(table, "Hesap Kodu;BA;Tutar\n320.01;1;1000.00\n102.01;0;400.50\n335.07;0;549.50");
    EXPECT_EQ(value(QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = '335' )")).toString(), "PERSONEL");
    EXPECT_EQ(value(QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = '335.07' )")).toInt(), -1);
    const QList<FisUretSatir> lines = acilisSatirlariOku(table);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].hesapKodu, "102.01");
    EXPECT_EQ(lines[1].ba, 0);
    EXPECT_DOUBLE_EQ(lines[1].tutar, 400.5);
    EXPECT_EQ(lines[1].aciklama, "AÇILIŞ FİŞİMİZ");
    EXPECT_EQ(lines[1].ozelKod1, "AÇILIŞ FİŞİMİZ");
}

// A cancelled closing voucher is no closing voucher: the table has its header only.
TEST_P(VoucherLines, ACancelledClosingVoucherGivesNoOpeningLines)
{
    const qx::DbConnectionPtr prev = previousYear({}, {{"320.01", 0, 1000}}, false);
    ASSERT_TRUE(prev);
    QString table;
    ASSERT_TRUE(puAcilisSatirlari_obj(prev, year(), &table));
    EXPECT_EQ(table, "Hesap Kodu;BA;Tutar");
    EXPECT_TRUE(acilisSatirlariOku(QStringLiteral("Hesap Kodu;BA;Tutar")).isEmpty());
}

// Replacing a stored voucher's lines marks them deleted and hidden and drops
// the new ones; a failure half-way leaves every old line live and visible.
TEST_P(VoucherLines, ReplacingTheLinesIsOneTransactionThatLeavesTheOldLinesOnFailure)
{
    voucher(40, QDate(2024, 6, 1), 5, {{QStringLiteral("320.01"), 0, 100}, {QStringLiteral("600"), 1, 100}});
    setFisBaslikHandler([](int, bool, FisBaslik &v) {
        v.tarih = QStringLiteral("31/12/2024");
        return true;
    });
    setFisEditorHandler([&](FisEditorIstek &r) {
        const qx::DbConnectionPtr w = r.tempDB;
        run(w, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, RowState, RowVisible ) "
                              "VALUES ( 7, 40, '120', 0, 5, 1, 1 )"));
        const auto state = [&] {
            const ServiceDb::Rows r = ServiceDb::query(
                w, QStringLiteral("SELECT [Hesap Kodu], RowState, RowVisible FROM MUH_YevmiyeDetay ORDER BY [Hesap Kodu], RowState"));
            QStringList out;
            for (const QVariantList &v : r.rows)
                out << v.at(0).toString() + QLatin1Char('|') + v.at(1).toString() + QLatin1Char('|') + v.at(2).toString();
            return out.join(QLatin1Char(';'));
        };
        EXPECT_EQ(state(), "120|1|1;320.01|0|1;600|0|1");
        FisUretSatir l;
        l.hesapKodu = QStringLiteral("600");
        l.ba = 0;
        l.tutar = 100;
        ASSERT_TRUE(fisSatirlariDegistir(w, r.fisRowId, {l, l}));
        EXPECT_EQ(state(), "320.01|3|0;600|1|1;600|1|1;600|3|0") << "the stored lines wait for the save to delete them";
        // Without the line counter no new line can be numbered: the run gives up
        // after the old lines were marked, and the marks go back.
        ASSERT_TRUE(MuhDb::exec(w, QStringLiteral("UPDATE MUH_YevmiyeDetay SET RowState = 0, RowVisible = 1 WHERE ( RowState = 3 )"), {},
                                nullptr));
        const QString before = state();
        qx::DbStatus st;
        ASSERT_TRUE(qx::dropTable(w, QStringLiteral("(R)MUH_YevmiyeDetay"), &st)) << st.message.toStdString();
        EXPECT_FALSE(fisSatirlariDegistir(w, r.fisRowId, {l}));
        EXPECT_EQ(state(), before) << "the old lines stay live and visible";
    });
    qint32 id = 40;
    ASSERT_TRUE(lv_int_oldYear(5, id));
}


// A group target asks for a leaf for every closed account (by the account's
// code and name); a cancelled choice stops the run, the lines so far kept.
// Lines dated after the last date and cancelled vouchers are not counted.
TEST_P(VoucherLines, AGroupTargetAsksALeafForEveryClosedAccountAndACancelStopsTheRun)
{
    account(QStringLiteral("340"), QStringLiteral("ALINAN AVANSLAR"), false);
    account(QStringLiteral("340.01"), QStringLiteral("AVANS A"), true);
    voucher(60, QDate(2024, 3, 1), 4, {{QStringLiteral("320.01"), 1, 1000}, {QStringLiteral("320.02"), 0, 200}, {QStringLiteral("600"), 0, 800}});
    voucher(61, QDate(2024, 9, 1), 4, {{QStringLiteral("320.01"), 1, 5}, {QStringLiteral("600"), 0, 5}});
    voucher(62, QDate(2024, 3, 2), 4, {{QStringLiteral("320.02"), 0, 7}, {QStringLiteral("600"), 1, 7}}, false);
    BakiyeKapamaIstek req;
    req.sonTarih = day(2024, 6, 30);
    req.kaynak = QStringLiteral("320");
    req.hedef = QStringLiteral("340");
    req.etiket = bakiyeKapamaEtiketi(QStringLiteral("30.06.2024"));
    QStringList asked;
    const auto line = [](const FisUretSatir &l) {
        return QStringLiteral("%1|%2|%3|%4").arg(l.hesapKodu).arg(l.ba).arg(l.tutar, 0, 'f', 2).arg(l.spclTag);
    };
    QList<FisUretSatir> out;
    bool stopped = true;
    ASSERT_TRUE(bakiyeKapamaSatirlari(year(), req, [&](const QString &code, const QString &name) {
        asked << code + QLatin1Char(' ') + name;
        return QStringLiteral("340.01");
    }, out, &stopped));
    EXPECT_FALSE(stopped);
    EXPECT_EQ(asked, QStringList({QStringLiteral("320.01 SATICI A"), QStringLiteral("320.02 SATICI B")}));
    QStringList got;
    for (const FisUretSatir &l : out)
        got << line(l);
    EXPECT_EQ(got, QStringList({"320.01|0|1000.00|bakiyeKapama{30.06.2024}", "340.01|1|1000.00|bakiyeKapama{30.06.2024}",
                                "320.02|1|200.00|bakiyeKapama{30.06.2024}", "340.01|0|200.00|bakiyeKapama{30.06.2024}"}));
    out.clear();
    ASSERT_TRUE(bakiyeKapamaSatirlari(year(), req, [](const QString &, const QString &) { return QString(); }, out, &stopped));
    EXPECT_TRUE(stopped);
    ASSERT_EQ(out.size(), 1) << "the first account's closing line stays";
    EXPECT_EQ(line(out.front()), "320.01|0|1000.00|bakiyeKapama{30.06.2024}");
    // A source that is no account of the chart closes nothing.
    req.kaynak = QStringLiteral("999");
    out.clear();
    ASSERT_TRUE(bakiyeKapamaSatirlari(year(), req, {}, out));
    EXPECT_TRUE(out.isEmpty());
}

}  // namespace

QUXOR_ENGINE_SUITE(VoucherLines);
