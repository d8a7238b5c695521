// A generated year's declaration files against the shipped schemas, on both
// engines: the demo books of a year (sales and purchases with VAT, rent with
// its income tax withheld, freight with VAT withheld) read and calculated
// period by period as the workbench's cycle does, then every month's KDV1,
// MUHSGK and KDV2 file, every quarter's provisional file and the annual
// income-tax file written and validated against data/xsd.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/XsdKontrol.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/MdlMuhasebe_Gecici.h"
#include "muh/core/MdlMuhasebe_Kdv1.h"
#include "muh/core/MdlMuhasebe_Kdv2.h"
#include "muh/core/MdlMuhasebe_Muhsgk.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "muh/core/MdlMuhasebe_Beyan.h"
#include "qxrforms/beyan/core/BeyanAyar.h"
#include "qxrforms/beyan/core/BeyanKdv1.h"
#include "qxrforms/beyan/core/BeyanKdv1Xml.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"
#include "qxrforms/beyan/core/BeyanGeciciXml.h"
#include "qxrforms/beyan/core/BeyanMaliTablo.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"
#include "qxrforms/beyan/core/BeyanYillikHesap.h"
#include "qxrforms/beyan/core/BeyanYillikXml.h"
#include "qxrforms/beyan/core/clsBeyanExport.h"
#include "testing/fixtures/DemoLedger.h"

#include <QtCore/QFile>

namespace {

using namespace MdlMuhasebe;

// Keeps two things between the steps of the test: the paths of databases to delete afterwards and
// the number of files that reached validation. Texts come from sablon or from the XML writers and
// all pass through gecerli, which does the counting.
class GeneratedYearFiles : public MuhDbTest
{
protected:
    // The firm values set in the test body live outside the fixture object, so they are reset here
    // or a later test would see them. The base teardown comes last.
    void TearDown() override
    {
        for (const QString &p : std::as_const(gecici_))
            // tidying up after the test
            (void)qx::DbConnection::remove(p, mdlDBVersion::engine());
        BeyanYillik::maliTabloKaynagiSil();
        MdlQuxorGenel::setFirmValues(nullptr);
        MuhDbTest::TearDown();
    }
    // The file's text against its schema; the failure names the file.
    void gecerli(const QString &metin, const char *sema, const QString &ad)
    {
        // A failed ASSERT leaves only this helper, and the calling loop goes on to the next file.
        // The file is then not counted, so the total at the end of the test is off as well.
        ASSERT_FALSE(metin.isEmpty()) << ad.toStdString();
        // QUXOR_SOURCE_DIR must name the source tree. When it is unset the path starts at
        // /data/xsd/ and the open check below stops the helper.
        QFile f(qEnvironmentVariable("QUXOR_SOURCE_DIR") + QStringLiteral("/data/xsd/") + QString::fromLatin1(sema));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sema;
        const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(metin, QStringLiteral("ISO-8859-9")), f.readAll());
        EXPECT_TRUE(v.ok) << ad.toStdString() << ": " << v.satir << " " << v.neden.toStdString() << "\n" << metin.toStdString();
        // Counts files that were checked, including those the schema rejected, because the EXPECT
        // above does not return.
        ++dosya_;
    }
    // Exports the form of type tip from the year database with the period's parameters. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value; the text goes
    // back to the caller even when the exporter left messages, so gecerli still judges it.
    QString sablon(int tip, const clsBeyanExport::Parametreler &p, const QString &ad)
    {
        clsBeyanExport e;
        EXPECT_TRUE(e.pupConnection(year()));
        const QString out = e.export_str(tip, 0, p);
        EXPECT_TRUE(e.pupMssgHstry().isEmpty()) << ad.toStdString() << ": " << e.pupMssgHstry().join(u'\n').toStdString();
        return out;
    }

    QStringList gecici_;
    int dosya_ = 0;
};

TEST_P(GeneratedYearFiles, EveryFileOfAGeneratedYearValidatesAgainstItsSchema)
{
    run(QStringLiteral("DELETE FROM MUH_HesapPlani"));
    quxor::testing::DemoLedgerSpec spec;
    spec.mukDir = mdlQuxorDB::puMukDir_str();
    spec.yearFile = QStringLiteral("2024muh.wdb");
    spec.firmName = QStringLiteral("Ege Yapı Malzemeleri Ltd. Şti");
    spec.salesPerMonth = 3;
    spec.purchasesPerMonth = 2;
    spec.seed = 11;
    QString err;
    ASSERT_GT(quxor::testing::buildDemoLedger(spec, &err), 0) << err.toStdString();
    // Has to follow the ledger build and precede the quarters: GecCalc refuses to calculate
    // without the firm's provisional rate.
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx(ServiceDb::DbRef(year())));
    qx::ScriptedMessages notices;  // the provisional writer's notices close by themselves

    const Kdv1Baglam kb{year(), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3), mdlQuxorDB::puCn_ado(4)};
    const DonembasiKdv devir = Kdv_DonembasiATA(year());
    ASSERT_TRUE(devir.ok);
    for (int ay = 1; ay <= 12; ++ay) {
        SCOPED_TRACE(ay);
        // The last day is found through the next month's first day, so month lengths need no
        // table: for February, 1 March 2024 less one day gives 29 February.
        const QDate ilk(2024, ay, 1), son = ilk.addMonths(1).addDays(-1);
        const qint32 d1 = qint32(day(2024, ay, 1)), d2 = qint32(day(2024, ay, son.day()));
        // KDV1
        QList<OzelMatrahSatiri> ozel;
        // The special-base rows collected here are used twice below, as a total for the
        // calculation and as CSV for the export's temporary database.
        const Kdv1Sonuc r = prKdv1Read(kb, ay, d1, d2, &ozel);
        ASSERT_TRUE(r.ok) << r.hata.toStdString();
        BeyanKdv1::Degerler deger;
        // The opening carry-over enters with January alone; the other months pass 0.
        const auto c = BeyanKdv1::KdvCalc(year(), ay, ay == 1 ? devir.tutar : 0, BeyanKdv1::ozelMatrahToplami(ozelMatrahCsv(ozel)), &deger);
        ASSERT_TRUE(c.ok) << c.hata.toStdString();
        QString yol;
        const QString q = BeyanKdv1::kdv1GeciciDb(ozelMatrahCsv(ozel), QString(), &yol);
        // Noted before the check on q, so that TearDown removes the database even if the assertion
        // ends the test.
        gecici_ << yol;
        ASSERT_FALSE(q.isEmpty());
        gecerli(sablon(0, BeyanKdv1::kdv1Parametreleri(ay, ilk, son, false, false, q), QStringLiteral("KDV1 %1").arg(ay)),
                "KDV1_41.xsd", QStringLiteral("KDV1 %1").arg(ay));
        // MUHSGK, monthly
        const BeyanMuhsgk::Donem sd{ay, ilk, son, true};
        BeyanDongu::Sonuc s = prStpRead({year(), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3), mdlQuxorDB::puCn_ado(4)}, sd);
        ASSERT_TRUE(s.ok) << s.hata.toStdString();
        BeyanKdv1::Degerler sv;
        // The values returned in sv are not handed on: the export below gets just the year
        // database and the period's parameters.
        s = BeyanMuhsgk::StpCalc(year(), ay, 526.00, &sv);
        ASSERT_TRUE(s.ok) << s.hata.toStdString();
        gecerli(sablon(1, BeyanMuhsgk::stpParametreleri(ay, ilk, son, false, false, ay), QStringLiteral("MUHSGK %1").arg(ay)),
                "MUHSGK_1.xsd", QStringLiteral("MUHSGK %1").arg(ay));
        // KDV2
        QString tmpYol;
        const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBTempCreate(tmpYol);
        ASSERT_TRUE(tmp);
        // Each step needs the one before it: the work tables are prepared, the month's ledger
        // entries go into them, the declaration is read from them and then calculated. A step runs
        // only while k is ok, so k keeps the first failure and the assertion after the chain
        // reports that step's message.
        BeyanDongu::Sonuc k = BeyanKdv2::isTablosuHazirla(tmp);
        if (k.ok)
            k = Kd2_Muh_Tmp(year(), mdlQuxorDB::puCn_ado(2), tmp, d1, d2);
        if (k.ok)
            k = BeyanKdv2::prKdv2Read(year(), mdlQuxorDB::puCn_ado(2), tmp, mdlQuxorDB::puCn_ado(4), ay);
        if (k.ok)
            k = BeyanKdv2::Kd2Calc(year(), ay);
        ASSERT_TRUE(k.ok) << k.hata.toStdString();
        gecerli(sablon(4, BeyanKdv2::kdv2Parametreleri(ay, ilk, son, false, false), QStringLiteral("KDV2 %1").arg(ay)),
                "KDV2_1.xsd", QStringLiteral("KDV2 %1").arg(ay));
    }
    // The provisional income tax of every quarter.
    for (int ceyrek = 1; ceyrek <= 4; ++ceyrek) {
        SCOPED_TRACE(ceyrek);
        qx::DbStatus st;
        // The income statement is read first because prGecRead takes amounts from it. Quarters
        // must also run in ascending order, since GecCalc offsets the tax of the earlier ones.
        ASSERT_EQ(Tablo_GelirOku(ceyrek, false, &st), 0) << st.message.toStdString();
        BeyanDongu::Sonuc o = prGecRead(ceyrek);
        ASSERT_TRUE(o.ok) << o.hata.toStdString();
        o = GecCalc(ceyrek);
        ASSERT_TRUE(o.ok) << o.hata.toStdString();
        BeyanGecici::GecXmlGirdi g;
        g.donem = ceyrek;
        g.varyant = 0;
        // The quarter's closing month: 3, 6, 9 or 12.
        g.ay = ceyrek * 3;
        QStringList m;
        const QString out = BeyanGecici::prGecXml_str(year(), g, QStringLiteral("GGECICI_1"), m);
        EXPECT_TRUE(m.isEmpty()) << m.join(u'\n').toStdString();
        gecerli(out, "GGECICI_1.xsd", QStringLiteral("GECICI %1").arg(ceyrek));
    }
    // The annual income tax of the year, its attachments' stamp duties typed by the office.
    ASSERT_TRUE(BeyanAyar::damgaYaz({{QStringLiteral("BEYANNAME/KURUM-GELIR/EK-BILANCO"), 1200},
                                     {QStringLiteral("BEYANNAME/KURUM-GELIR/EK-GLRTABLO"), 600}},
                                    QDate(2025, 1, 1)));
    // Adapts the ledger's amount lookup to the result type the annual reader expects. The ok flag
    // and error text are carried over with the value, so a failed lookup does not pass for a plain
    // zero.
    const BeyanGecici::HesapTutar hesap = [](const QString &ifade, int ba, const QString &o1, const QString &o2, const QString &o3,
                                             int flags, qint32 ilk, qint32 son) {
        const BynTutar t = puBynHesapTutar_dbl(ifade, ba, o1, o2, o3, flags, ilk, son);
        return BeyanGecici::Tutar{t.value, t.ok, t.error};
    };
    // Bound to period 4 of 2024, the year-end column of the statements.
    const BeyanYillik::TabloDeger tablo = [](int tur, const QString &kod) {
        return BeyanYillik::prYilTabloDeger_dbl(tur, kod, 2024, 4);
    };
    BeyanDongu::Sonuc y = BeyanYillik::prYilRead(year(), 0, qint32(day(2024, 1, 1)), qint32(day(2024, 12, 31)), hesap, tablo);
    ASSERT_TRUE(y.ok) << y.hata.toStdString();
    QHash<long, double> store;
    // Works on the lines prYilRead has just stored, so the two calls cannot change places.
    y = BeyanYillik::prYearCalc(year(), 0, 2024, 25, &store);
    ASSERT_TRUE(y.ok) << y.hata.toStdString();
    BeyanYillik::YilXmlGirdi yg;
    yg.varyant = 0;
    yg.yil = 2024;
    yg.faaliyetKodlari = QStringLiteral("471101");
    QStringList ym;
    const QString yillik = BeyanYillik::prYilXml_str(year(), yg, QStringLiteral("YGELIR_1"), ym);
    EXPECT_TRUE(ym.isEmpty()) << ym.join(u'\n').toStdString();
    gecerli(yillik, "YGELIR_1.xsd", QStringLiteral("YGELIR"));
    // Twelve months with three files each make 36, four quarters add 4 and the annual form 1,
    // which gives 41. This catches a file that was skipped before validation.
    EXPECT_EQ(dosya_, 41);
}

// A TEST_P body does not run until its suite is instantiated.
QUXOR_ENGINE_SUITE(GeneratedYearFiles);

}  // namespace
