// The provisional declaration of a general-ledger year on both engines: the
// delivered definitions of both variants with their quarter lines, and
// quarters read from the journal and the income statement and calculated
// through those definitions down to the payable tax, the previous quarters'
// tax and the domestic minimum tax of a young firm.
#include "MuhTestSupport.h"

#include "common/data/broker/DeliveredRows.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/MdlMuhasebe_Gecici.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "common/formats/MdlXML.h"
#include "common/helpers/MessageSeam.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanGeciciXml.h"
#include "qxrforms/beyan/core/BeyanMaliTablo.h"

namespace {

using namespace MdlMuhasebe;

class GeciciBeyan : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *c : {"600.01", "621", "120", "153", "193", "102"})
            if (count(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {QString::fromUtf8(c)}) == 0)
                account(QString::fromUtf8(c), QStringLiteral("H"), true);
        firma(0, "15", QVariant());
    }
    void TearDown() override
    {
        BeyanYillik::maliTabloKaynagiSil();
        MdlQuxorGenel::setFirmValues(nullptr);
        MuhDbTest::TearDown();
    }
    void firma(int vergiTur, const char *oran, const QVariant &baslama)
    {
        auto f = std::make_shared<MdlQuxorGenel::FirmValues>();
        f->Add(QString::fromUtf8("Vergi Türü"), vergiTur);
        f->Add(QString::fromUtf8("Geçici Vergi Oranı"), QString::fromUtf8(oran));
        f->Add(QString::fromUtf8("fld_00_iseBaslamaTarihiæ"), baslama);
        MdlQuxorGenel::setFirmValues(f);
    }
    // Sales of 10,000 and costs of 2,000 in the first quarter with 150 withheld
    // in March; 5,000 more sales and 50 withheld in May.
    void defter()
    {
        voucher(1, QDate(2024, 2, 10), 4, {{"120", 0, 10000}, {"600.01", 1, 10000}});
        voucher(2, QDate(2024, 3, 5), 4, {{"621", 0, 2000}, {"153", 1, 2000}});
        voucher(3, QDate(2024, 3, 20), 4, {{"193", 0, 150}, {"102", 1, 150}});
        voucher(4, QDate(2024, 5, 12), 4, {{"120", 0, 5000}, {"600.01", 1, 5000}});
        voucher(5, QDate(2024, 5, 20), 4, {{"193", 0, 50}, {"102", 1, 50}});
    }
    void ceyrek(int donem)
    {
        qx::DbStatus st;
        ASSERT_EQ(Tablo_GelirOku(donem, false, &st), 0) << st.message.toStdString();
        const BeyanDongu::Sonuc o = prGecRead(donem);
        ASSERT_TRUE(o.ok) << o.hata.toStdString();
        const BeyanDongu::Sonuc h = GecCalc(donem);
        ASSERT_TRUE(h.ok) << h.hata.toStdString();
    }
    double tutar(int ref, int donem)
    {
        return value(QString::fromUtf8("SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = ? AND [Dönem] = ?"), {ref, donem}).toDouble();
    }
    struct Beklenen {
        int ref, donem;
        double tutar;
    };
    void beklenen(std::initializer_list<Beklenen> list)
    {
        for (const Beklenen &b : list)
            EXPECT_DOUBLE_EQ(tutar(b.ref, b.donem), b.tutar) << "line " << b.ref << " quarter " << b.donem;
    }
};

TEST_P(GeciciBeyan, TheYearHasTheDefinitionsOfBothVariantsAndTheirQuarterLines)
{
    const qint64 tanim = count(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_Tanim_20"));
    EXPECT_EQ(tanim, value(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT COUNT(*) FROM BYN_Gec_TanimSablon")).toLongLong());
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_Tanim_20 WHERE [Kurum_Gelir] = 'Gelir'")), 40);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_Tanim_20 WHERE [Kurum_Gelir] = 'Kurum'")), 100);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_Tanim_20 WHERE [Tablo_No] = 4")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_On_20")), 4 * tanim);
    // A user's change stays; a lost line comes back alone.
    run(QString::fromUtf8("UPDATE Byn_Gec_Tanim_20 SET HKod = '+193.01' WHERE Ref = 53"));
    run(QString::fromUtf8("DELETE FROM Byn_Gec_On_20 WHERE Ref = 55 AND [Dönem] = 3"));
    run(QString::fromUtf8("UPDATE Byn_Gec_On_20 SET Tutar = 12 WHERE Ref = 55 AND [Dönem] = 2"));
    QString err;
    ASSERT_TRUE(DeliveredRows::fill(3, year(), mdlQuxorDB::puCn_ado(2), &err)) << err.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT HKod FROM Byn_Gec_Tanim_20 WHERE Ref = 53")).toString(), "+193.01");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_On_20")), 4 * tanim);
    EXPECT_DOUBLE_EQ(tutar(55, 2), 12);
}

// A year file made before lines were delivered (here: lines 137 and 164 of
// the provisional definitions and 5068 of the annual ones missing) gets
// them on its next repair, with their quarter and annual lines; the lines
// it has stay as the user left them.
TEST_P(GeciciBeyan, AnOlderYearFileGetsTheLinesDeliveredSinceAndKeepsTheUsers)
{
    const qx::DbConnectionPtr ortak = mdlQuxorDB::puCn_ado(2);
    const QString gec = QString::fromUtf8("SELECT Ref, [Tablo_No], [Açıklama], HKod, [İşlem], [Kurum_Gelir] FROM %1 WHERE Ref IN ( 137, 164 ) ORDER BY Ref");
    const QString yil = QString::fromUtf8("SELECT Ref, [Açıklama], HKod, [İşlem], Kurum_Gelir FROM %1 WHERE Ref = 5068");
    ASSERT_EQ(rows(gec.arg(QStringLiteral("Byn_Gec_Tanim_20"))), rows(ortak, gec.arg(QStringLiteral("BYN_Gec_TanimSablon"))));
    run(QStringLiteral("DELETE FROM Byn_Gec_Tanim_20 WHERE Ref IN ( 137, 164 )"));
    run(QStringLiteral("DELETE FROM Byn_Gec_On_20 WHERE Ref IN ( 137, 164 )"));
    run(QStringLiteral("DELETE FROM Byn_Yil_Tanim_20 WHERE Ref = 5068"));
    run(QStringLiteral("DELETE FROM Byn_Yillik_20 WHERE Ref = 5068"));
    run(QString::fromUtf8("UPDATE Byn_Gec_Tanim_20 SET HKod = '+193.01' WHERE Ref = 53"));
    run(QString::fromUtf8("UPDATE Byn_Yil_Tanim_20 SET HKod = '+600.01' WHERE Ref = 1"));
    run(QString::fromUtf8("UPDATE Byn_Gec_On_20 SET Tutar = 12 WHERE Ref = 55 AND [Dönem] = 2"));
    QString err;
    ASSERT_TRUE(DeliveredRows::fill(3, year(), ortak, &err)) << err.toStdString();
    EXPECT_EQ(rows(gec.arg(QStringLiteral("Byn_Gec_Tanim_20"))), rows(ortak, gec.arg(QStringLiteral("BYN_Gec_TanimSablon"))));
    EXPECT_EQ(rows(yil.arg(QStringLiteral("Byn_Yil_Tanim_20"))), rows(ortak, yil.arg(QStringLiteral("BYN_Yil_TanimSablon"))));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_On_20 WHERE Ref IN ( 137, 164 )")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Yillik_20 WHERE Ref = 5068")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_Tanim_20")),
              value(ortak, QStringLiteral("SELECT COUNT(*) FROM BYN_Gec_TanimSablon")).toLongLong());
    EXPECT_EQ(value(QStringLiteral("SELECT HKod FROM Byn_Gec_Tanim_20 WHERE Ref = 53")).toString(), "+193.01");
    EXPECT_EQ(value(QStringLiteral("SELECT HKod FROM Byn_Yil_Tanim_20 WHERE Ref = 1")).toString(), "+600.01");
    EXPECT_DOUBLE_EQ(tutar(55, 2), 12);
    // A second repair has nothing to add.
    ASSERT_TRUE(DeliveredRows::fill(3, year(), ortak, &err)) << err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Gec_On_20 WHERE Ref IN ( 137, 164 )")), 8);
}

TEST_P(GeciciBeyan, IncomeVariantQuartersFromTheBooks)
{
    defter();
    ceyrek(1);
    ceyrek(2);
    beklenen({
        {64, 1, 8000}, {33, 1, 8000}, {40, 1, 8000}, {49, 1, 8000}, {50, 1, 1200}, {51, 1, 0}, {52, 1, 1200},
        {53, 1, 150}, {55, 1, 1050}, {56, 1, 0}, {107, 1, 1200}, {57, 1, 308.30},
        // The second quarter: January to June, less the first quarter's tax; the withholding of the quarter alone.
        {64, 2, 13000}, {50, 2, 1950}, {51, 2, -1200}, {52, 2, 750}, {53, 2, 50}, {55, 2, 700},
        // The corporate lines stay empty.
        {1, 1, 0}, {137, 1, 0},
    });
}

TEST_P(GeciciBeyan, CorporateVariantWithTheDomesticMinimumTax)
{
    defter();
    firma(1, "25", QVariant());
    ceyrek(1);
    beklenen({
        {1, 1, 8000}, {7, 1, 8000}, {9, 1, 8000}, {19, 1, 8000}, {21, 1, 2000}, {78, 1, 8000}, {79, 1, 800},
        {93, 1, 800}, {116, 1, 800}, {137, 1, 2000}, {22, 1, 0}, {23, 1, 2000}, {25, 1, 150}, {27, 1, 1850},
        {30, 1, 308.30}, {64, 1, 0},
    });
    // A firm in business for two years has no domestic minimum tax; the tax of the first quarter carries over.
    firma(1, "25", qx::dayNumber(QDate(2022, 6, 1)));
    ceyrek(2);
    beklenen({{21, 2, 3250}, {79, 2, 0}, {93, 2, 0}, {116, 2, 0}, {137, 2, 3250}, {22, 2, -2000}, {23, 2, 1250},
              {25, 2, 50}, {27, 2, 1200}});
}

// Without the firm's provisional rate the tax would be 0: the quarter and the
// corporate year are not calculated, the message names the setting and the
// stored amounts stay.
TEST_P(GeciciBeyan, AnEmptyFirmRateStopsTheCalculationAndChangesNothing)
{
    defter();
    for (const int varyant : {0, 1}) {
        SCOPED_TRACE(varyant);
        firma(varyant, "25", QVariant());
        ceyrek(1);
        const QString once = rows(QStringLiteral("SELECT Ref, Tutar FROM Byn_Gec_On_20 WHERE [Dönem] = 1 ORDER BY Ref"));
        for (const char *oran : {"", "0"}) {
            firma(varyant, oran, QVariant());
            const BeyanDongu::Sonuc h = GecCalc(1);
            EXPECT_FALSE(h.ok);
            EXPECT_TRUE(h.hata.contains(QString::fromUtf8("Geçici Vergi Oranı"))) << h.hata.toStdString();
            EXPECT_EQ(rows(QStringLiteral("SELECT Ref, Tutar FROM Byn_Gec_On_20 WHERE [Dönem] = 1 ORDER BY Ref")), once);
        }
    }
    run(QStringLiteral("UPDATE Byn_Yillik_20 SET Tutar = 5 WHERE Ref = 5082"));
    const BeyanDongu::Sonuc y = MdlMuhasebe::prYearCalc(1);
    EXPECT_FALSE(y.ok);
    EXPECT_TRUE(y.hata.contains(QString::fromUtf8("Geçici Vergi Oranı"))) << y.hata.toStdString();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Tutar FROM Byn_Yillik_20 WHERE Ref = 5082")).toDouble(), 5);
}

// The workbench's cycle clears the quarter's read lines before it reads: the
// withholding of a voucher cancelled since the first reading leaves line 53,
// and the quarter equals a first reading of the same vouchers. Both variants.
TEST_P(GeciciBeyan, ReadingAgainAfterACancelledVoucherEqualsAFirstReading)
{
    defter();
    const auto dongu = [&] {
        const BeyanDongu::Sonuc t = BeyanDongu::ps_xxx_screenClear(year(), 2, 1, {});
        ASSERT_TRUE(t.ok) << t.hata.toStdString();
        ceyrek(1);
    };
    const QString ceyrekSatirlari = QStringLiteral("SELECT Ref, Tutar FROM Byn_Gec_On_20 WHERE [Dönem] = 1 ORDER BY Ref");
    for (const int varyant : {0, 1}) {
        SCOPED_TRACE(varyant);
        firma(varyant, "25", QVariant());
        run(QStringLiteral("UPDATE Byn_Gec_On_20 SET Tutar = NULL WHERE [Dönem] = 1"));
        run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = True WHERE RowID = 3"));
        dongu();
        EXPECT_DOUBLE_EQ(tutar(varyant == 0 ? 53 : 25, 1), 150);
        run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE RowID = 3"));
        dongu();
        EXPECT_DOUBLE_EQ(tutar(varyant == 0 ? 53 : 25, 1), 0);
        EXPECT_DOUBLE_EQ(tutar(varyant == 0 ? 55 : 27, 1), 2000);
        const QString tekrar = rows(ceyrekSatirlari);
        run(QStringLiteral("UPDATE Byn_Gec_On_20 SET Tutar = NULL WHERE [Dönem] = 1"));
        dongu();
        EXPECT_EQ(rows(ceyrekSatirlari), tekrar);
    }
}

// A firm in its first three periods owes no domestic minimum tax: the tax of
// every quarter is the regular one even where the minimum would be higher,
// and the quarters after it offset that lower tax. Exemptions of 6,000 in the
// first quarter and 10,000 from the second bring the regular tax under the
// minimum of 10 % of the profit.
TEST_P(GeciciBeyan, AYoungFirmPaysTheRegularTaxEveryQuarter)
{
    defter();
    const struct {
        const char *firma;
        QDate baslama;
        double hesaplanan[4], onceki[4], odenmesiGereken[4], asgari[4];
    } cases[] = {
        {"old", QDate(2010, 1, 1), {800, 1300, 1300, 1300}, {0, -800, -1300, -1300}, {800, 500, 0, 0}, {800, 1300, 1300, 1300}},
        {"young", QDate(2023, 4, 1), {500, 750, 750, 750}, {0, -500, -750, -750}, {500, 250, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        firma(1, "25", qx::dayNumber(c.baslama));
        for (int donem = 1; donem <= 4; ++donem) {
            run(QString::fromUtf8("UPDATE Byn_Gec_On_20 SET Tutar = ? WHERE Ref = 10 AND [Dönem] = ?"), {donem == 1 ? 6000 : 10000, donem});
            ceyrek(donem);
            if (HasFatalFailure())
                return;
            SCOPED_TRACE(std::string(c.firma) + " quarter " + std::to_string(donem));
            EXPECT_DOUBLE_EQ(tutar(21, donem), donem == 1 ? 500 : 750);
            EXPECT_DOUBLE_EQ(tutar(116, donem), c.asgari[donem - 1]);
            EXPECT_DOUBLE_EQ(tutar(137, donem), c.hesaplanan[donem - 1]);
            EXPECT_DOUBLE_EQ(tutar(22, donem), c.onceki[donem - 1]);
            EXPECT_DOUBLE_EQ(tutar(23, donem), c.odenmesiGereken[donem - 1]);
        }
    }
}

// The ledger's statements behind the attachments: the quarter's income
// statement read from the books has its formula lines computed by the
// registered computation before it is written, the year-end lines are
// computed before the values are loaded, and the notes come through the
// ledger's own text.
TEST_P(GeciciBeyan, TheAttachmentsTakeTheStatementsOfTheBooks)
{
    defter();
    firma(1, "25", QVariant());
    qx::DbStatus st;
    ASSERT_EQ(Tablo_GelirOku(1, false, &st), 0) << st.message.toStdString();
    ASSERT_EQ(Tablo_GelirOku(4, false, &st), 0) << st.message.toStdString();
    BeyanYillik::maliTabloKaynagiKaydet(maliTabloKaynagi());
    const qx::DbConnectionPtr tablolar = mdlQuxorDB::puCn_ado(6);
    const auto kar = [&](int donem) {
        return value(tablolar, QString::fromUtf8("SELECT [Dönem %1] FROM [2024_GelirTablosu] WHERE XMLKod = '5050'").arg(donem)).toDouble();
    };
    EXPECT_DOUBLE_EQ(kar(4), 0);  // read, not computed yet
    BeyanGecici::GecXmlGirdi g;
    g.donem = 1;
    g.varyant = 1;
    g.yil = 2024;
    QHash<long, double> d;
    QString hata;
    ASSERT_TRUE(BeyanGecici::Gec_XMLDegerDoldur(year(), g, &d, &hata)) << hata.toStdString();
    EXPECT_DOUBLE_EQ(kar(4), 13000);
    run(QString::fromUtf8("INSERT INTO MUH_Dipnot ( [SıraNo], [Dönem], GB, Kodu, Tipi, Grid, [Values] ) "
                                   "VALUES ( 10, 1, 1, '7001', 'dipnot1', 'Grid01', '250' )"));
    qx::ScriptedMessages msgs;
    QStringList m;
    MdlXML::XML_Reset();
    BeyanGecici::Gec_XML_Ekler_Hallet(year(), g, d, m);
    QString out = MdlXML::XML_Result();
    out.remove(QLatin1Char('\t')).remove(QStringLiteral("\r\n"));
    EXPECT_TRUE(m.isEmpty()) << m.join(QLatin1Char('|')).toStdString();
    // The firm keeps no beneficiaries: that notice alone.
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), QString::fromUtf8("Faydalanıcı bilgi(ler)i girilmelidir."));
    for (const char *satir : {"<tdhpGelirTablosuSatiri><kod>5001</kod><cd>10000.00</cd></tdhpGelirTablosuSatiri>",
                              "<tdhpGelirTablosuSatiri><kod>5011</kod><cd>2000.00</cd></tdhpGelirTablosuSatiri>",
                              "<tdhpGelirTablosuSatiri><kod>5050</kod><cd>8000.00</cd></tdhpGelirTablosuSatiri>",
                              "<tdhpGelirTablosuDipnotSatiri><deger>: 250</deger></tdhpGelirTablosuDipnotSatiri>"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(satir))) << satir << "\n" << out.toStdString();

    // The annual form: the year-end column, and the notes of the ledger's text at its width.
    run(QString::fromUtf8("INSERT INTO MUH_Dipnot ( [SıraNo], [Dönem], GB, Kodu, Tipi, Grid, [Values] ) "
                                   "VALUES ( 10, 4, 1, '7001', 'dipnot1', 'Grid01', '975' )"));
    MdlXML::XML_Reset();
    BeyanYillik::Yil_XML_Kurum_GelirTablosu(2024, m);
    out = MdlXML::XML_Result();
    out.remove(QLatin1Char('\t')).remove(QStringLiteral("\r\n"));
    EXPECT_TRUE(out.contains(QStringLiteral("<tdhpGelirTablosuSatiri><kod>5050</kod><cd>13000.00</cd></tdhpGelirTablosuSatiri>")))
        << out.toStdString();
    const QString not_ = QString(62, QLatin1Char(' ')) + QStringLiteral(":") + QString(28, QLatin1Char(' ')) + QStringLiteral("975");
    EXPECT_TRUE(out.contains(QStringLiteral("<deger>") + not_.trimmed() + QStringLiteral("</deger>"))) << out.toStdString();
}

QUXOR_ENGINE_SUITE(GeciciBeyan);

}  // namespace
