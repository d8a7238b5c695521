// The second VAT declaration on both engines: the work table written into
// the two pages (the full-withholding kinds into the template's lines in
// order, lines beyond the kinds keeping their values, one seller's lines
// summed, line 37 from the recorded VAT), the totals and the check of the
// pages before export; the declaration file and the portal's JSON of a month
// from their templates (equal to the golden files, the file valid against
// our schema, nothing when the pages disagree); the kinds a line's list offers.
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/XsdKontrol.h"
#include "common/helpers/TextCodec.h"
#include "qxrforms/beyan/core/BeyanKdv2.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

namespace {

QString k2t(const char *s) { return QString::fromUtf8(s); }

class Kdv2 : public beyantest::YearTest
{
protected:
    void SetUp() override
    {
        YearTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString yol;
        tmp = mdlDatabaseAdo::DBTempCreate(yol);
        ASSERT_TRUE(tmp);
        for (const auto &[id, kod] : {std::pair{91, "251"}, std::pair{92, "252"}})
            exec(common, k2t("INSERT INTO BYN_Tevkifat ( RowId, Kod, Kesir, Oran, [Açıklama], Tip, Kdv2_Kod ) VALUES ( ?, ?, '10/10', 1, "
                             "'Tam tevkifat', 1, ? )"),
                 {id, k2t(kod), k2t(kod)});
    }
    void TearDown() override
    {
        tmp.reset();
        YearTest::TearDown();
    }
    static BeyanKdv2::IsSatiri satir(int tur, const char *kod, const char *satici, double mtrh, double oKdv, double oTvk,
                                     const char *kesir, QVariant kdvTutar = {})
    {
        BeyanKdv2::IsSatiri s;
        s.Tur = tur;
        s.TurKod = k2t(kod);
        s.TurAck = k2t("tür ") + k2t(kod);
        s.Ack = k2t(satici);
        s.Mtrh = mtrh;
        s.oKdv = oKdv;
        s.oTvk = oTvk;
        s.cTvk = k2t(kesir);
        s.KdvTutar = kdvTutar;
        s.Vrg = qRound64(mtrh * oKdv / 100 * oTvk * 100) / 100.0;
        return s;
    }
    QString satirlar(int donem, const QString &refs)
    {
        return beyantest::satirMetni(ServiceDb::query(
            year, QStringLiteral("SELECT Ref, IslmRef, IslmKod, Matrah, Oran, Vergi FROM Byn_Kdv2_On WHERE [Dönem] = ? AND Ref IN ( %1 ) "
                                 "ORDER BY Ref").arg(refs),
            {donem}));
    }
    double vergi(int donem, int ref)
    {
        return ServiceDb::value(year, QStringLiteral("SELECT Vergi FROM Byn_Kdv2_On WHERE [Dönem] = ? AND Ref = ?"), {donem, ref}).toDouble();
    }
    // January read and calculated: a full-withholding kind, two partial ones
    // (one seller's two lines of one of them), 0.02 of VAT to add, and the
    // sellers' numbers and one payment through a bank typed on the second page.
    void okunmusOcak()
    {
        ASSERT_TRUE(BeyanKdv2::isTablosuHazirla(tmp).ok);
        // Each definition's first line carries its recorded VAT; the 601 one is 0.05 above the computed.
        ASSERT_TRUE(BeyanKdv2::isSatirlariEkle(tmp, {satir(91, "251", "GLOBAL SOFT LTD", 10000, 20, 1, "10/10", 2000),
                                                     satir(1, "601", "YAPI İNŞAAT LTD", 10000, 20, 0.4, "4/10", 3000.05),
                                                     satir(1, "601", "YAPI İNŞAAT LTD", 5000, 20, 0.4, "4/10"),
                                                     satir(4, "604", "Deniz Kaya", 2500, 10, 0.5, "5/10", 250)})
                        .ok);
        ASSERT_TRUE(BeyanKdv2::prKdv2Read(year, common, tmp, {}, 1).ok);
        ASSERT_TRUE(BeyanKdv2::Kd2Calc(year, 1).ok);
        exec(year, k2t("UPDATE Byn_Kdv2_Arka SET VRGNo = '1234567891', [Ödeme Türü] = 101 WHERE [Adı] = 'GLOBAL SOFT'"));
        exec(year, k2t("UPDATE Byn_Kdv2_Arka SET VRGNo = '9876543210' WHERE [Adı] = ?"), {k2t("YAPI İNŞAAT")});
        exec(year, k2t("UPDATE Byn_Kdv2_Arka SET TCKNo = '12345678901' WHERE [Soyadı] = 'Kaya'"));
    }
    QString ihrac(int hedef, bool beyanYok, QString *mesaj)
    {
        return BeyanKdv2::prExportKdv2_str(year, 1, QDate(2024, 1, 1), QDate(2024, 1, 31), beyanYok, false, hedef, mesaj);
    }
    ServiceDb::Connection tmp;
};

TEST_P(Kdv2, TheWorkTableFillsBothPagesAndTheTotalsAgree)
{
    EXPECT_EQ(ServiceDb::value(year, QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv2_On")).toInt(), 12 * 38);
    exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET IslmRef = 7, Vergi = 77 WHERE [Dönem] = 1 AND Ref = 5"));
    exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET Vergi = 5 WHERE [Dönem] = 2 AND Ref = 37"));
    ASSERT_TRUE(BeyanKdv2::isTablosuHazirla(tmp).ok);
    ASSERT_TRUE(BeyanKdv2::isSatirlariEkle(
                    tmp, {satir(40, "250", "FOREIGNCO", 1000, 20, 1, "10/10", 200), satir(91, "251", "AHMET YILMAZ", 500, 20, 1, "10/10", 100),
                          satir(92, "252", "AHMET YILMAZ", 200, 10, 1, "10/10", 20),
                          // One seller's two lines of a kind and rates are one row; the recorded VAT 180 at a share
                          // of 0.5 withholds 90.00 against the computed 89.99.
                          satir(2, "602", "DENİZ KAYA", 600, 20, 0.5, "5/10", 180), satir(2, "602", "DENİZ KAYA", 299.9, 20, 0.5, "5/10")})
                    .ok);
    ASSERT_TRUE(BeyanKdv2::prKdv2Read(year, common, tmp, {}, 1).ok);
    EXPECT_EQ(satirlar(1, QStringLiteral("2, 3, 4, 5, 14, 15")),
              k2t("2|40|250|1000|20|200;3|91|251|500|20|100;4|92|252|200|10|20;5|7|-|-|-|77;14|2|602|899.9|20|89.99;15|-|-|-|-|-"));
    EXPECT_DOUBLE_EQ(vergi(1, 37), 0.01);
    const ServiceDb::Rows arka = ServiceDb::query(
        year, k2t("SELECT [Soyadı], [Adı], Matrah, [Tevkifat KDV], [Ödeme Türü], fld_str_islemTuruæ FROM Byn_Kdv2_Arka WHERE [Dönem] = 1 "
                  "ORDER BY [Soyadı], fld_str_islemTuruæ"));
    ASSERT_EQ(arka.rows.size(), 4);
    EXPECT_EQ(arka.rows.at(0).value(0).toString(), k2t("Bulunamadı")) << "a one-word seller";
    EXPECT_EQ(arka.rows.at(1).value(0).toString(), k2t("KAYA"));
    EXPECT_DOUBLE_EQ(arka.rows.at(1).value(2).toDouble(), 899.9);
    EXPECT_EQ(arka.rows.at(1).value(4).toInt(), 102);

    ASSERT_TRUE(BeyanKdv2::Kd2Calc(year, 1).ok);
    // Line 5 is no kind the reading wrote but its tax still counts.
    EXPECT_DOUBLE_EQ(vergi(1, 12), 397);
    EXPECT_DOUBLE_EQ(vergi(1, 34), 89.99);
    EXPECT_DOUBLE_EQ(vergi(1, 35), 2599.9);
    EXPECT_DOUBLE_EQ(vergi(1, 36), 486.99);
    EXPECT_DOUBLE_EQ(vergi(1, 38), 487);
    QString mesaj;
    EXPECT_EQ(BeyanKdv2::prKdv2exportChecked_int(year, 1, &mesaj), 0) << "line 5's 77 is on no seller";
    EXPECT_EQ(mesaj, k2t("Sayfa Toplamları tutmuyor!.."));
    exec(year, QStringLiteral("UPDATE Byn_Kdv2_On SET IslmRef = Null, Vergi = Null WHERE [Dönem] = 1 AND Ref = 5"));
    ASSERT_TRUE(BeyanKdv2::Kd2Calc(year, 1).ok);
    mesaj.clear();
    EXPECT_EQ(BeyanKdv2::prKdv2exportChecked_int(year, 1, &mesaj), 1) << mesaj.toStdString();

    // A negative difference leaves line 37 as it was.
    ASSERT_TRUE(BeyanKdv2::isTablosuHazirla(tmp).ok);
    ASSERT_TRUE(BeyanKdv2::isSatirlariEkle(tmp, {satir(2, "602", "DENİZ KAYA", 1000, 20, 0.5, "5/10", 100)}).ok);
    ASSERT_TRUE(BeyanKdv2::prKdv2Read(year, common, tmp, {}, 2).ok);
    EXPECT_DOUBLE_EQ(vergi(2, 37), 5);
    EXPECT_EQ(ServiceDb::value(tmp, QStringLiteral("SELECT COUNT(*) FROM BynKd2_Tmp")).toInt(), 1) << "emptied before the second reading";
}

TEST_P(Kdv2, TheMonthsFileAndPortalJsonFromTheirTemplatesAreTheGoldenFiles)
{
    beyanFirmasi();
    okunmusOcak();
    if (HasFatalFailure())
        return;
    EXPECT_DOUBLE_EQ(vergi(1, 37), 0.02);
    const QByteArray sema = beyantest::kaynak(QStringLiteral("/data/xsd/KDV2_1.xsd"));
    const struct {
        int hedef;
        bool beyanYok;
        const char *golden;
    } cases[] = {{0, false, "kdv2-ocak.xml"}, {0, true, "kdv2-beyanyok.xml"}, {1, false, "kdv2-ocak-portal.json"}};
    for (const auto &c : cases) {
        QString mesaj;
        const QString out = ihrac(c.hedef, c.beyanYok, &mesaj);
        EXPECT_TRUE(mesaj.isEmpty()) << c.golden << " " << mesaj.toStdString();
        ASSERT_FALSE(out.isEmpty()) << c.golden;
        const QString golden = QString::fromUtf8(beyantest::kaynak(QStringLiteral("/qxrforms/beyan/core/tests/golden/") + QLatin1String(c.golden)));
        if (c.hedef == 1) {
            EXPECT_EQ(out.trimmed(), golden.trimmed()) << out.toStdString();
            continue;
        }
        EXPECT_EQ(beyantest::xmlSade(out), beyantest::xmlSade(golden)) << out.toStdString();
        const qx::formats::XsdSonuc v = qx::formats::xsdDogrula(qx::encodeText(out, QStringLiteral("ISO-8859-9")), sema);
        EXPECT_TRUE(v.ok) << c.golden << " " << v.satir << " " << v.neden.toStdString();
    }
}

TEST_P(Kdv2, PagesThatDisagreeGiveNoDeclaration)
{
    okunmusOcak();
    if (HasFatalFailure())
        return;
    const struct {
        const char *neden, *sql;
    } cases[] = {
        {"the pages agree", nullptr},
        {"line 35 above the sellers' base", "UPDATE Byn_Kdv2_On SET Vergi = Vergi + 0.01 WHERE [Dönem] = 1 AND Ref = 35"},
        // The bases agree, the withheld VAT does not.
        {"a seller's withheld VAT changed", "UPDATE Byn_Kdv2_Arka SET [Tevkifat KDV] = [Tevkifat KDV] - 1 WHERE [Soyadı] = 'Kaya'"},
    };
    for (const auto &c : cases) {
        if (c.sql)
            exec(year, k2t(c.sql));
        for (const int hedef : {0, 1}) {
            QString mesaj;
            const QString out = ihrac(hedef, false, &mesaj);
            EXPECT_EQ(out.isEmpty(), c.sql != nullptr) << c.neden << " target " << hedef;
            EXPECT_EQ(mesaj, c.sql ? k2t("Sayfa Toplamları tutmuyor!..") : QString()) << c.neden;
        }
    }
}

TEST_P(Kdv2, ALinesKindListOffersItsGroupAndTheEmptyKind)
{
    QSet<int> tam{0, 40, 91, 92}, kismi{0};
    for (int tur = 1; tur <= 32; ++tur)
        kismi.insert(tur);
    for (int tur = 41; tur <= 65; ++tur)
        tam.insert(tur);
    const struct {
        int ref;
        QSet<int> turler;
    } cases[] = {{2, tam}, {11, tam}, {14, kismi}, {33, kismi}, {1, {0}}, {12, {0}}, {13, {0}}, {34, {0}}, {37, {0}}};
    for (const auto &c : cases)
        EXPECT_EQ(BeyanKdv2::prKdv2IslmRefFilter(common, c.ref), c.turler) << "line " << c.ref;
}

TEST_P(Kdv2, TheDeliveredKindsAreTheOfficialCodesAndKeepTheirRowIds)
{
    const auto rows = [&](const char *sql) {
        return beyantest::satirMetni(ServiceDb::query(common, QString::fromUtf8(sql)));
    };
    // Full withholding 801 to 825: the whole VAT, the second declaration's own codes.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BYN_Tevkifat WHERE Tip = 1 AND Kod >= '801' AND Kod <= '825' AND Kesir = '10/10' AND "
                   "Oran = 1 AND Kdv2_Kod = Kod AND RowId BETWEEN 41 AND 65"),
              QStringLiteral("25"));
    EXPECT_EQ(rows("SELECT Kod, [Açıklama] FROM BYN_Tevkifat WHERE RowId IN ( 41, 65 ) ORDER BY RowId"),
              QString::fromUtf8("801|Yapım İşleri ile Mühendislik-Mimarlık ve Etüt-Proje Hizmetleri (Tam);"
                                "825|Demir-Çelik Ürünlerinin Teslimi (Tam)"));
    // A year file's kind 40 keeps its meaning: the services bought from abroad, 250.
    EXPECT_EQ(rows("SELECT Tip, Kdv2_Kod, Kesir, [Açıklama] FROM BYN_Tevkifat WHERE RowId = 40"),
              QString::fromUtf8("1|250|10/10|Yurt dışındaki mükelleflerden alınan hizmetler (tam tevkifat)"));
    // 650 at every share the list accepts, and no two kinds alike.
    EXPECT_EQ(rows("SELECT RowId, Kesir, Oran, Tip FROM BYN_Tevkifat WHERE Kod = '650' ORDER BY Oran"),
              QStringLiteral("28|2/10|0.2|2;29|3/10|0.3|2;30|5/10|0.5|2;31|7/10|0.7|2;32|9/10|0.9|2"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ( SELECT Kod, Kesir FROM BYN_Tevkifat WHERE RowId < 90 GROUP BY Kod, Kesir HAVING "
                   "COUNT(*) > 1 ) AS x"),
              QStringLiteral("0"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BYN_Tevkifat WHERE Tip = 2"), QStringLiteral("32"));
}

QUXOR_ENGINE_SUITE(Kdv2);

}  // namespace
