// The first VAT declaration read from the journal on both engines: the
// delivered lines and definitions of a year file, one period's lines
// through the definitions (pairing, the withholding fraction, tables 7, 10
// and 11, a negative base), the partial-withholding list, the special-base
// rows, the period-start VAT from the opening vouchers and the calculation
// of the read period; a failure leaves the period as it was.
#include "MuhTestSupport.h"

#include "common/data/broker/DeliveredRows.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_Kdv1.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanKdv1.h"

namespace {

using namespace MdlMuhasebe;

class Kdv1Read : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = 0 WHERE [Hesap Kodu] = '600'"));
        for (const char *c : {"391", "191", "500", "601", "602"})
            account(QString::fromUtf8(c), QStringLiteral("ANA"), false);
        for (const char *c : {"600.01", "600.02", "600.03", "600.99", "610", "611", "391.01", "191.01", "190", "601.01",
                              "601.99", "602.01", "602.02", "602.03", "689", "688", "646", "647", "120.01", "153.01",
                              "500.01"})
            account(QString::fromUtf8(c), QStringLiteral("MUAVİN"), true);
        run(QStringLiteral("DELETE FROM Byn_Kdv_Tanim"));
        b.yil = year();
        b.ortak = mdlQuxorDB::puCn_ado(2);
        b.tanim = mdlQuxorDB::puCn_ado(3);
        b.taraf = mdlQuxorDB::puCn_ado(4);
        ASSERT_TRUE(b.ortak && b.tanim && b.taraf);
        run(b.taraf, QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], [TC Kimlik No], [Vergi Sicil No] ) VALUES ( ?, ?, ? )"),
            {QStringLiteral("ANADOLU MARKET A.Ş."), QStringLiteral("11111111111"), QStringLiteral("1234567890")});
    }

    void def(int tablo, int kod, const char *madde, const char *hm, int bm, QVariant oran, const char *hv = "", int bv = 0)
    {
        run(QStringLiteral("INSERT INTO Byn_Kdv_Tanim ( RowId, [Tablo No], [Sırala], Kod, [Madde No], [HKod Matrah], "
                           "[BA Matrah], [Oran Kdv], [HKod Vergi], [BA Vergi] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
            {++defId_, tablo, defId_, kod, QString::fromUtf8(madde), QString::fromUtf8(hm), bm, oran, QString::fromUtf8(hv), bv});
    }

    // A line with its document fields.
    void belge(qint64 voucher, const char *code, int ba, double amount, int evrakTuru, const char *aciklama,
               const char *no = "")
    {
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Evrak Türü], "
                           "[Açıklama], [Evrak No] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
            {voucher * 100 + (++lineNo_), voucher, QString::fromUtf8(code), ba, amount, evrakTuru, QString::fromUtf8(aciklama),
             QString::fromUtf8(no)});
    }

    void januaryBooks()
    {
        voucher(1, QDate(2024, 1, 1), 1, {{"190", 0, 250}, {"500.01", 1, 250}});
        voucher(2, QDate(2024, 3, 5), 4, {{"190", 0, 77}, {"500.01", 1, 77}});
        voucher(3, QDate(2024, 1, 10), 4, {{"120.01", 0, 1200}, {"600.01", 1, 1000}, {"391.01", 1, 200}});
        voucher(4, QDate(2024, 1, 11), 4, {{"120.01", 0, 300}, {"600.02", 1, 300}});
        voucher(5, QDate(2024, 1, 12), 4, {{"610", 0, 400}, {"120.01", 1, 400}});
        voucher(6, QDate(2024, 1, 13), 4, {{"153.01", 0, 500}, {"191.01", 0, 100}, {"320.01", 1, 600}});
        voucher(7, QDate(2024, 1, 14), 4, {{"120.01", 0, 500}, {"601.01", 1, 500}});
        voucher(8, QDate(2024, 1, 15), 4, {{"120.01", 0, 750}, {"602.02", 1, 700}, {"602.03", 1, 50}});
        voucher(9, QDate(2024, 1, 16), 4, {{"120.01", 0, 1000}, {"689", 1, 250}, {"646", 1, 1000}, {"647", 0, 100}});
        // Partial withholding: a sale with its return in one voucher, a
        // delivery note, a buyer the register does not know.
        voucher(10, QDate(2024, 1, 20), 4, {{"120.01", 0, 800}});
        belge(10, "600.03", 1, 1000, 1, "ANADOLU MARKET A.Ş.", "A-1");
        belge(10, "611", 0, 200, 1, "ANADOLU MARKET A.Ş.", "A-1");
        voucher(11, QDate(2024, 1, 21), 4, {{"120.01", 0, 150}});
        belge(11, "600.03", 1, 50, 6, "ANADOLU MARKET A.Ş.", "İ-9");
        belge(11, "600.03", 1, 100, 1, "BİLİNMEYEN (ALICI)*", "B-2");
    }

    void januaryDefinitions()
    {
        def(1, 1, "", "+600.01", 1, 20);
        def(1, 2, "", "+600.02-610", 1, 10);
        def(1, 3, "", "+600.99", 1, 1);
        def(2, 1, "4", "+600.03-611", 1, 20);
        def(2, 2, "", "+600.99", 1, 20);
        def(2, 3, "40", "+600.03", 1, 20);
        def(4, 32, "", "", 0, 0, "+190", 0);
        def(7, 301, "13/a", "+602.01", 1, 0);
        def(7, 302, "13/b", "+602.02", 1, 0);
        def(7, 303, "13/c", "+602.03", 1, 0);
        def(10, 84, "701", "+601.01", 1, 20);
        def(10, 85, "702", "+601.99", 1, 20);
        def(11, 1014, "", "", 0, 0, "+191.01", 0);
        def(12, 0, "KDV_HESAPLAMAKSIZIN", "+689", 1, 0);
        def(12, 0, "KDV_HESAPLAMAKSIZIN", "+688", 1, 0);
        def(12, 0, "ALTIN", "+646", 1, 18, "+647", 0);
    }

    Kdv1Sonuc oku(int donem, QList<OzelMatrahSatiri> *om = nullptr)
    {
        return prKdv1Read(b, donem, qint32(day(2024, donem, 1)), qint32(day(2024, donem, QDate(2024, donem, 1).daysInMonth())), om);
    }

    QString line(int id, int donem = 1)
    {
        // An empty text and a null read alike: the screen clear leaves either.
        QStringList f = rows(QStringLiteral("SELECT Matrah, [Oran Kdv], Vergi, [Oran Tevk], KodNo, MaddeNo, [YükVergi] "
                                            "FROM Byn_Kdv WHERE Id = ? AND [Dönem] = ?"),
                             {id, donem})
                            .split(QLatin1Char('|'));
        for (QString &x : f)
            if (x == QLatin1String("null"))
                x.clear();
        return f.join(QLatin1Char('|'));
    }

    void clearPeriod(int donem)
    {
        run(QStringLiteral("UPDATE Byn_Kdv SET MaddeNo = '', [Oran Tevk] = '', Matrah = Null, [Oran Kdv] = Null, Vergi = Null, "
                           "[YükVergi] = Null WHERE [Dönem] = ?"),
            {donem});
    }

    Kdv1Baglam b;
    int defId_ = 0;
    int lineNo_ = 50;
};

TEST_P(Kdv1Read, YearFileHasTheDeliveredLinesAndDefinitionsOnce)
{
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv")), 12 * 75);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv WHERE Id = 41 AND Level LIKE '%<Tablo05/>%'")), 12);
    // A user's definitions stay as they are; a lost line comes back alone.
    def(1, 1, "", "+600.01", 1, 20);
    run(QStringLiteral("DELETE FROM Byn_Kdv WHERE Id = 41 AND [Dönem] = 3"));
    run(QStringLiteral("UPDATE Byn_Kdv SET Vergi = 12 WHERE Id = 41 AND [Dönem] = 2"));
    QString err;
    ASSERT_TRUE(DeliveredRows::fill(3, year(), mdlQuxorDB::puCn_ado(2), &err)) << err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv_Tanim")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv")), 12 * 75);
    EXPECT_EQ(value(QStringLiteral("SELECT Vergi FROM Byn_Kdv WHERE Id = 41 AND [Dönem] = 2")).toDouble(), 12);
    EXPECT_EQ(value(QStringLiteral("SELECT KodNo FROM Byn_Kdv WHERE Id = 34 AND [Dönem] = 3")).toString(), "103");
    // An emptied definition table gets the delivered set again.
    run(QStringLiteral("DELETE FROM Byn_Kdv_Tanim"));
    ASSERT_TRUE(DeliveredRows::fill(3, year(), mdlQuxorDB::puCn_ado(2), &err)) << err.toStdString();
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv_Tanim WHERE [Tablo No] = 11")), 10);
}

TEST_P(Kdv1Read, PeriodLinesFromTheDefinitions)
{
    januaryBooks();
    januaryDefinitions();
    QList<OzelMatrahSatiri> om;
    const Kdv1Sonuc r = oku(1, &om);
    ASSERT_TRUE(r.ok) << r.hata.toStdString();
    EXPECT_FALSE(r.bekleyenEvrak);
    const struct {
        int id;
        const char *expected;
    } cases[] = {
        {1, "1000|20|||||"},           // table 1 pairs by Kod with the lines by Sırala
        {3, "|10|||||"},               // a negative base leaves Matrah empty, the rate still written
        {5, "|1|||||"},
        {7, "||||||"},                  // no fourth definition
        {11, "950|20||5/10|604||"},     // table 2: the kind's fraction and code
        {13, "|20|||||"},              // no kind
        {15, "1150|20|||||"},          // a kind withholding all VAT writes neither
        {34, "||||103||"},              // deductions: table 11 carries the purchases, KodNo delivered
        {108, "||100||108||"},
        {109, "||0||109||"},
        {1001, "0|1|0||||"},
        {1004, "1000|10|100||||"},
        {1005, "0|20|0||||"},
        {46, "700||||302|13/b|"},       // table 7 packs the operations with amounts
        {48, "50||||303|13/c|"},
        {50, "||||||"},
        {84, "500|20|100||701||"},      // table 10: base, code, rate and VAT
        {85, "0|20|||702||"},           // a base of 0 is written, its VAT not
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(line(c.id), QString::fromUtf8(c.expected));
    }
    // Special base: the amount outside the base alone, nothing for M = 0,
    // and price, deduction, base, rate, VAT and the part outside.
    ASSERT_EQ(om.size(), 2);
    EXPECT_EQ(om[0].islemTuru, "ALTIN");
    EXPECT_EQ(ozelMatrahCsv(om).split(QStringLiteral("\r\n")).mid(1),
              QStringList({QStringLiteral("ALTIN;1000.00;100.00;900.00;18;162.00;100.00"),
                           QStringLiteral("KDV_HESAPLAMAKSIZIN;0;0;0;0;0;250.00")}));
    // Partial withholding: base less the voucher's returns, the kind's
    // share, the register's numbers or "Bulunamadı"; the delivery note is left
    // out. The kind withholding all VAT (definition 3) is listed too.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Ünvanı], [TC Kimlik No], [Vergi Kimlik No], [Sıra No], [Cinsi (İşlem Türü)], Tutar, "
                                  "[Kdv Oranı], Kdv, [Tvk Kesir], [Tvk Oran], [Tvk Tutar], fld_str_belgeTuræ, Tarih FROM "
                                  "Byn_Kdv1_KsmTvk WHERE [Dönem] = 1 ORDER BY [Sıra No], [Cinsi (İşlem Türü)]")),
              QStringLiteral("ANADOLU MARKET A.Ş.|11111111111|1234567890|A-1|4|800|20|160|5/10|0.5|80|1|%1;"
                             "ANADOLU MARKET A.Ş.|11111111111|1234567890|A-1|40|1000|20|200|10/10|1|200|1|%1;"
                             "BİLİNMEYEN ALICI|Bulunamadı|Bulunamadı|B-2|4|100|20|20|5/10|0.5|10|1|%2;"
                             "BİLİNMEYEN ALICI|Bulunamadı|Bulunamadı|B-2|40|100|20|20|10/10|1|20|1|%2")
                  .arg(day(2024, 1, 20))
                  .arg(day(2024, 1, 21)));

    // The period-start VAT: the opening voucher only, though another posting hit 190 later.
    const DonembasiKdv d = Kdv_DonembasiATA(year());
    ASSERT_TRUE(d.ok && d.degisti);
    EXPECT_EQ(d.tutar, 250);

    BeyanKdv1::Degerler deger;
    const BeyanKdv1::OzelMatrahToplam ozel{900, 162};
    const auto c = BeyanKdv1::KdvCalc(year(), 1, d.tutar, ozel, &deger);
    ASSERT_TRUE(c.ok) << c.hata.toStdString();
    const struct {
        int id;
        double vergi;
    } results[] = {{1, 200}, {11, 95},   {15, 0},   {28, 4500}, {29, 557}, {31, 557}, {32, 250}, {37, 350}, {56, 0},
                   {89, 100}, {43, 5250}, {44, 5250}, {38, 100},  {39, 107}, {40, 0},   {41, 0},   {90, 0}};
    for (const auto &x : results) {
        SCOPED_TRACE(x.id);
        EXPECT_NEAR(value(QStringLiteral("SELECT Vergi FROM Byn_Kdv WHERE Id = ? AND [Dönem] = 1"), {x.id}).toDouble(), x.vergi,
                    0.001);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT Matrah FROM Byn_Kdv WHERE Id = 56 AND [Dönem] = 1")).toDouble(), 750);
    EXPECT_EQ(deger.prCellValueGet_dbl(QStringLiteral("[57]")), 0);
    EXPECT_EQ(deger.prCellValueGet_dbl(56), 750);
}

TEST_P(Kdv1Read, TheDeliveredOperationKindOfTableOneReachesItsLine)
{
    // Every delivered table-1 definition names the kind the file writes.
    EXPECT_EQ(rows(b.ortak, QStringLiteral("SELECT Kod, [Madde No], [Oran Kdv] FROM BYN_Kdv1_TanimSablon WHERE [Tablo No] = 1 "
                                           "ORDER BY [Sırala]")),
              QStringLiteral("1|1100|1;2|1100|8;3|1100|10;4|1100|18;5|1100|20"));
    januaryBooks();
    def(1, 5, "1100", "+600.01", 1, 20);
    def(1, 6, "", "+600.02", 1, 10);
    ASSERT_TRUE(oku(1).ok);
    EXPECT_EQ(line(1), QStringLiteral("1000|20|||1100||"));
    EXPECT_EQ(line(3), QStringLiteral("300|10|||||")) << "a definition without a kind names none";
    // A kind taken off the definition goes with the next reading.
    run(QStringLiteral("UPDATE Byn_Kdv_Tanim SET [Madde No] = '' WHERE Kod = 5"));
    ASSERT_TRUE(oku(1).ok);
    EXPECT_EQ(line(1), QStringLiteral("1000|20|||||"));
}

TEST_P(Kdv1Read, ReadingAgainGivesTheSameLines)
{
    januaryBooks();
    januaryDefinitions();
    ASSERT_TRUE(oku(1).ok);
    const QString first = rows(QStringLiteral("SELECT Id, Matrah, Vergi, KodNo FROM Byn_Kdv WHERE [Dönem] = 1 ORDER BY Id"));
    const qint64 listed = count(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv1_KsmTvk"));
    clearPeriod(1);
    ASSERT_TRUE(oku(1).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT Id, Matrah, Vergi, KodNo FROM Byn_Kdv WHERE [Dönem] = 1 ORDER BY Id")), first);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv1_KsmTvk")), listed);
    // February has no vouchers: its lines stay empty apart from table 11's zeros.
    ASSERT_TRUE(oku(2).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv WHERE [Dönem] = 2 AND Matrah > 0")), 0);
}

// One purchase's VAT has two places on the form: line 34 or the rate groups
// of table 11 (line 108). Either alone deducts it once; the same account in
// both is refused by name and the period stays as it was.
TEST_P(Kdv1Read, PurchaseVatIsDeductedOnceFromLine34OrTable11)
{
    januaryBooks();
    const struct {
        const char *hat, *h34, *h11;
        bool ok;
        double v34, v108;
    } cases[] = {
        {"line 34 alone", "+191", "", true, 100, 0},
        {"table 11 alone", "", "+191.01", true, 0, 100},
        {"both from 191", "+191", "+191.01", false, 0, 0},
        {"both from 191.01", "+191.01", "+191", false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hat);
        run(QStringLiteral("DELETE FROM Byn_Kdv_Tanim"));
        clearPeriod(1);
        def(4, 32, "", "", 0, 0, "+190", 0);
        def(4, 34, "", "", 0, 0, c.h34, 0);
        def(11, 1014, "", "", 0, 0, c.h11, 0);
        const QString before = rows(QStringLiteral("SELECT Id, Matrah, Vergi FROM Byn_Kdv WHERE [Dönem] = 1 ORDER BY Id"));
        const Kdv1Sonuc r = oku(1);
        ASSERT_EQ(r.ok, c.ok) << r.hata.toStdString();
        if (!c.ok) {
            EXPECT_TRUE(r.hata.contains(QStringLiteral("34. satır")) && r.hata.contains(QStringLiteral("108. satır")))
                << r.hata.toStdString();
            EXPECT_EQ(rows(QStringLiteral("SELECT Id, Matrah, Vergi FROM Byn_Kdv WHERE [Dönem] = 1 ORDER BY Id")), before);
            continue;
        }
        BeyanKdv1::Degerler deger;
        const auto c1 = BeyanKdv1::KdvCalc(year(), 1, 250, {}, &deger);
        ASSERT_TRUE(c1.ok) << c1.hata.toStdString();
        const auto vergi = [&](int id) {
            return value(QStringLiteral("SELECT Vergi FROM Byn_Kdv WHERE Id = ? AND [Dönem] = 1"), {id}).toDouble();
        };
        EXPECT_DOUBLE_EQ(vergi(34), c.v34);
        EXPECT_DOUBLE_EQ(vergi(108), c.v108);
        EXPECT_DOUBLE_EQ(vergi(37), 350);  // 250 carried over and the 100 of purchases once
    }
}

// Bad input of a stored definition or a year file stops the period through
// the workbench's cycle: the message names the table and code, the account
// or the missing lines, and the period keeps what it held (the screen clear
// goes back with the failed reading). Put right, the period reads again.
TEST_P(Kdv1Read, BadInputStopsThePeriodByNameAndKeepsItsValues)
{
    januaryBooks();
    januaryDefinitions();
    BeyanDongu::TurAdimlari a;
    a.oku = [&](int donem) {
        const Kdv1Sonuc r = oku(donem);
        return r.ok ? BeyanDongu::Sonuc{} : BeyanDongu::Sonuc::basarisiz(r.hata);
    };
    a.hesapla = [&](int donem) {
        BeyanKdv1::Degerler d;
        return BeyanKdv1::KdvCalc(year(), donem, 0, {}, &d);
    };
    BeyanDongu::kaydet(0, a);
    BeyanDongu::Dongu dongu({0, year(), {}, {}, [](int) { return QStringLiteral("Ocak"); }, {}});
    const auto donem = [&] {
        return rows(QStringLiteral("SELECT Id, Matrah, [Oran Kdv], Vergi, [Oran Tevk], KodNo, MaddeNo, [YükVergi] FROM Byn_Kdv "
                                   "WHERE [Dönem] = 1 ORDER BY Id")) +
               rows(QStringLiteral("SELECT Tutar, [Tvk Tutar] FROM Byn_Kdv1_KsmTvk WHERE [Dönem] = 1 ORDER BY Tutar"));
    };
    const QString tanim1 = QStringLiteral("UPDATE Byn_Kdv_Tanim SET [HKod Matrah] = ?, [Oran Kdv] = ? WHERE [Tablo No] = 1 AND Kod = 1");
    const struct {
        const char *hat;
        std::function<void()> boz, onar;
        const char *mesaj;
    } cases[] = {
        {"a table-1 base without a rate", [&] { run(tanim1, {QStringLiteral("+600.01"), QVariant()}); },
         [&] { run(tanim1, {QStringLiteral("+600.01"), 20}); }, "Tablo 1, kod 1 tanımında KDV oranı yok: 1000.00 TL"},
        {"a rate of 0", [&] { run(tanim1, {QStringLiteral("+600.01"), 0}); },
         [&] { run(tanim1, {QStringLiteral("+600.01"), 20}); }, "Tablo 1, kod 1 tanımında KDV oranı yok"},
        {"an account not in the chart", [&] { run(tanim1, {QStringLiteral("+600.01+699.99"), 20}); },
         [&] { run(tanim1, {QStringLiteral("+600.01"), 20}); }, "Tablo 1, kod 1 tanımının tutarı okunamadı: hesap ifadesindeki 699.99 hesap planında yok"},
        {"an item that is no code", [&] { run(tanim1, {QStringLiteral("+600.01-x'y"), 20}); },
         [&] { run(tanim1, {QStringLiteral("+600.01"), 20}); }, "x'y hesap planında yok"},
        {"a VAT expression of table 4", [&] { run(QStringLiteral("UPDATE Byn_Kdv_Tanim SET [HKod Vergi] = '+190+191.99' WHERE Kod = 32")); },
         [&] { run(QStringLiteral("UPDATE Byn_Kdv_Tanim SET [HKod Vergi] = '+190' WHERE Kod = 32")); }, "kod 32 tanımının tutarı okunamadı: hesap ifadesindeki 191.99"},
        {"the month's lines missing", [&] { run(QStringLiteral("DELETE FROM Byn_Kdv WHERE [Dönem] = 1 AND Id IN ( 41, 42 )")); },
         [&] {
             QString err;
             ASSERT_TRUE(DeliveredRows::fill(3, year(), mdlQuxorDB::puCn_ado(2), &err)) << err.toStdString();
         },
         "1. dönemin 2 beyanname satırı yıl dosyasında yok (41, 42 numaralı satır). Mükellef yılını kapatıp yeniden açın"},
    };
    ASSERT_TRUE(dongu.BynRead(1).ok);
    ASSERT_TRUE(dongu.BynCalc(1).ok);
    const QString dogru = donem();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hat);
        c.boz();
        const QString once = donem();
        const BeyanDongu::Sonuc r = dongu.BynRead(1);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.hata.contains(QString::fromUtf8(c.mesaj))) << r.hata.toStdString();
        EXPECT_TRUE(r.hata.contains(QString::fromUtf8("dönemin önceki değerleri korundu"))) << r.hata.toStdString();
        EXPECT_EQ(donem(), once);
        c.onar();
        ASSERT_TRUE(dongu.BynRead(1).ok);
        ASSERT_TRUE(dongu.BynCalc(1).ok);
        EXPECT_EQ(donem(), dogru);
    }
    BeyanDongu::kaydiSil(0);
}

TEST_P(Kdv1Read, ExportLineWithoutRateIsRefusedByName)
{
    januaryBooks();
    def(10, 86, "703", "+601.01", 1, QVariant());
    run(QStringLiteral("UPDATE Byn_Kdv_Tanim SET [Oran Kdv] = Null WHERE Kod = 86"));
    const Kdv1Sonuc r = oku(1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.hata.contains(QStringLiteral("86 numaralı satır"))) << r.hata.toStdString();
}

TEST_P(Kdv1Read, UnpostedWizardDocumentsOfThePeriodAreTold)
{
    run(QStringLiteral("INSERT INTO TMP_EvrakSih ( RowID, [Hesap Kodu], Tutar, Tarih ) VALUES ( 1, '600.01', 10, ? )"),
        {day(2024, 2, 3)});
    EXPECT_FALSE(oku(1).bekleyenEvrak);
    const Kdv1Sonuc r = oku(2);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.bekleyenEvrak);
}

TEST_P(Kdv1Read, AccountConditionOfEveryCode)
{
    EXPECT_EQ(prHesapKosul_str(QStringLiteral("+600-610+999"), year()),
              QStringLiteral("YD.[Hesap Kodu] LIKE '600.%' OR YD.[Hesap Kodu] = '610'"));
    EXPECT_EQ(prHesapKosul_str(QStringLiteral("x' OR 1=1 --"), year()), QStringLiteral("False"));
    EXPECT_EQ(prHesapKosul_str(QString(), year()), QStringLiteral("False"));
}

QUXOR_ENGINE_SUITE(Kdv1Read);

}  // namespace
