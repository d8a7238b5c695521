// The second VAT declaration on both engines: the work table written into
// the two pages (the full-withholding kinds into the template's lines in
// order, lines beyond the kinds keeping their values, one seller's lines
// summed, line 37 from the recorded VAT), the totals and the check of the
// pages before export.
#include "common/data/mdlDatabaseAdo.h"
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
        const ServiceDb::Rows r = ServiceDb::query(
            year, QStringLiteral("SELECT Ref, IslmRef, IslmKod, Matrah, Oran, Vergi FROM Byn_Kdv2_On WHERE [Dönem] = ? AND Ref IN ( %1 ) "
                                 "ORDER BY Ref").arg(refs),
            {donem});
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList f;
            for (const QVariant &v : row)
                f << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << f.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
    double vergi(int donem, int ref)
    {
        return ServiceDb::value(year, QStringLiteral("SELECT Vergi FROM Byn_Kdv2_On WHERE [Dönem] = ? AND Ref = ?"), {donem, ref}).toDouble();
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

BEYAN_ENGINES(Kdv2);

}  // namespace
