// The fourth VAT declaration read from the journal and calculated on both
// engines: the delivered lines of a year file, the bases by the year's
// definitions (a refund into its result, an amount of 0 or below leaving the
// line as the screen clear left it), then the VAT, revenue, net revenue and
// the amounts to pay of the period.
#include "MuhTestSupport.h"

#include "muh/core/MdlMuhasebe_Kdv4.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "qxrforms/beyan/core/BeyanKdv4.h"

namespace {

QString k4(const char *s) { return QString::fromUtf8(s); }

class Kdv4Read : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *c : {"600.01", "600.02", "600.99", "610.01", "120.01"})
            account(k4(c), QStringLiteral("MUAVİN"), true);
        run(k4("DELETE FROM tbl_bynKdv4Tanimæ"));
    }
    void def(const char *ref, const char *hKod, int ba, const char *process = "oku")
    {
        run(k4("INSERT INTO tbl_bynKdv4Tanimæ ( fld_str_refæ, fld_str_hKodæ, fld_int_baæ, fld_str_processæ ) VALUES ( ?, ?, ?, ? )"),
            {k4(ref), k4(hKod), ba, k4(process)});
    }
    QVariant line(const char *ref, int donem, const char *col = "fld_dbl_matrahæ")
    {
        return ServiceDb::value(year(),
                                QStringLiteral("SELECT %1 FROM tbl_bynKdv4æ WHERE fld_str_refæ = ? AND fld_int_monthæ = ?").arg(k4(col)),
                                {k4(ref), donem});
    }
};

TEST_P(Kdv4Read, TheYearFileComesWithTheLinesOfTwelvePeriods)
{
    EXPECT_EQ(ServiceDb::value(year(), k4("SELECT COUNT(*) FROM tbl_bynKdv4æ")).toInt(), 12 * 15);
    EXPECT_EQ(line("hasilat03", 7, "fld_dbl_oranæ").toDouble(), 20);
    EXPECT_TRUE(line("hasilat01", 7, "fld_dbl_oranæ").isNull()) << "the first line is exempt";
}

// The VAT of a taxed line and the revenue round ties away from zero, as the
// form and the provisional figures do.
TEST_P(Kdv4Read, TheCalculationRoundsTiesAwayFromZero)
{
    run(k4("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = 77166.85, fld_dbl_oranæ = 10 WHERE fld_str_refæ = 'hasilat02' AND "
           "fld_int_monthæ = 1"));
    run(k4("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = 0.05, fld_dbl_oranæ = 10 WHERE fld_str_refæ = 'hasilat03' AND "
           "fld_int_monthæ = 1"));
    ASSERT_TRUE(BeyanKdv4::prKdv4calc(year(), 1, 2).ok);
    EXPECT_DOUBLE_EQ(line("hasilat02", 1, "fld_dbl_kdvæ").toDouble(), 7716.69);
    EXPECT_DOUBLE_EQ(line("hasilat02", 1, "fld_dbl_hasilatæ").toDouble(), 84883.54);
    EXPECT_DOUBLE_EQ(line("hasilat03", 1, "fld_dbl_kdvæ").toDouble(), 0.01);
}

// The cycle clears every column the reading and the calculation fill: the
// refund of a cancelled return voucher goes, and the month equals a first
// reading of the same vouchers.
TEST_P(Kdv4Read, ReadingAgainAfterACancelledVoucherEqualsAFirstReading)
{
    voucher(1, QDate(2024, 1, 10), 4, {{"120.01", 0, 1000}, {"600.01", 1, 1000}});
    voucher(3, QDate(2024, 1, 12), 4, {{"610.01", 0, 600}, {"120.01", 1, 600}});
    def("hasilat01", "+600.01", 1);
    def("hasilatIade", "+610.01", 0);
    const auto dongu = [&] {
        const BeyanDongu::Sonuc t = BeyanDongu::ps_xxx_screenClear(year(), 5, 1, {});
        ASSERT_TRUE(t.ok) << t.hata.toStdString();
        ASSERT_TRUE(MdlMuhasebe::prKdv4read(year(), 1, qint32(qx::dayNumber(QDate(2024, 1, 1))),
                                            qint32(qx::dayNumber(QDate(2024, 1, 31))))
                        .ok);
        ASSERT_TRUE(BeyanKdv4::prKdv4calc(year(), 1, 2).ok);
    };
    dongu();
    EXPECT_DOUBLE_EQ(line("hasilatIade", 1, "fld_dbl_sonucæ").toDouble(), 600);
    EXPECT_DOUBLE_EQ(line("hasilatNet", 1, "fld_dbl_sonucæ").toDouble(), 400);
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE RowID = 3"));
    dongu();
    EXPECT_DOUBLE_EQ(line("hasilatIade", 1, "fld_dbl_sonucæ").toDouble(), 0);
    EXPECT_DOUBLE_EQ(line("hasilatNet", 1, "fld_dbl_sonucæ").toDouble(), 1000);
    const QString ay = k4("SELECT fld_str_refæ, fld_dbl_matrahæ, fld_dbl_kdvæ, fld_dbl_hasilatæ, fld_dbl_sonucæ FROM tbl_bynKdv4æ "
                          "WHERE fld_int_monthæ = 1 ORDER BY fld_str_refæ");
    const QString tekrar = rows(ay);
    run(k4("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = Null, fld_dbl_kdvæ = Null, fld_dbl_hasilatæ = Null, fld_dbl_sonucæ = Null "
           "WHERE fld_int_monthæ = 1"));
    dongu();
    EXPECT_EQ(rows(ay), tekrar);
}

TEST_P(Kdv4Read, BasesByTheDefinitionsThenTheCalculation)
{
    voucher(1, QDate(2024, 1, 10), 4, {{"120.01", 0, 1000}, {"600.01", 1, 1000}});
    voucher(2, QDate(2024, 1, 11), 4, {{"120.01", 0, 500}, {"600.02", 1, 500}});
    voucher(3, QDate(2024, 1, 12), 4, {{"610.01", 0, 2000}, {"120.01", 1, 2000}});
    voucher(4, QDate(2024, 2, 12), 4, {{"120.01", 0, 300}, {"600.01", 1, 300}});
    def("hasilat01", "+600.01", 1);
    def("hasilat02", "+600.02", 1);
    def("hasilatIade", "+610.01", 0);
    def("hasilat03", "+600.99", 1);          // nothing on the account
    def("yapilandirma02", "+600.02", 1, ""); // not read
    run(k4("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = 7 WHERE fld_str_refæ = 'hasilat03' AND fld_int_monthæ = 1"));
    ASSERT_TRUE(MdlMuhasebe::prKdv4read(year(), 1, qint32(qx::dayNumber(QDate(2024, 1, 1))), qint32(qx::dayNumber(QDate(2024, 1, 31)))).ok);
    ASSERT_TRUE(MdlMuhasebe::prKdv4read(year(), 2, qint32(qx::dayNumber(QDate(2024, 2, 1))), qint32(qx::dayNumber(QDate(2024, 2, 29)))).ok);
    EXPECT_EQ(line("hasilat01", 1).toDouble(), 1000);
    EXPECT_EQ(line("hasilat02", 1).toDouble(), 500);
    EXPECT_EQ(line("hasilatIade", 1, "fld_dbl_sonucæ").toDouble(), 2000);
    EXPECT_EQ(line("hasilat03", 1).toDouble(), 7) << "a nothing read leaves the line";
    EXPECT_TRUE(line("yapilandirma02", 1).isNull());
    EXPECT_EQ(line("hasilat01", 2).toDouble(), 300);

    run(k4("UPDATE tbl_bynKdv4æ SET fld_dbl_matrahæ = 100 WHERE fld_str_refæ = 'yapilandirma02' AND fld_int_monthæ = 1"));
    ASSERT_TRUE(BeyanKdv4::prKdv4calc(year(), 1, 2).ok);
    ASSERT_TRUE(BeyanKdv4::prKdv4calc(year(), 2, 2).ok);
    const struct {
        const char *ref, *col;
        int donem;
        double value;
    } cases[] = {
        {"hasilat01", "fld_dbl_hasilatæ", 1, 1000},  // exempt: revenue is the base
        {"hasilat02", "fld_dbl_kdvæ", 1, 50},
        {"hasilat02", "fld_dbl_hasilatæ", 1, 550},
        {"hasilat03", "fld_dbl_hasilatæ", 1, 8.4},
        {"hasilat10", "fld_dbl_sonucæ", 1, 1558.4},
        {"hasilatNet", "fld_dbl_sonucæ", 1, 0},  // the refund is above the revenue
        {"yapilandirma10", "fld_dbl_sonucæ", 1, 110},
        {"kdv4oran", "fld_dbl_sonucæ", 1, 2},
        {"hasilatOde", "fld_dbl_sonucæ", 1, 0},
        {"yapilandirmaOde", "fld_dbl_sonucæ", 1, 2.2},
        {"toplamOde", "fld_dbl_sonucæ", 1, 2.2},
        {"hasilatKmltf", "fld_dbl_sonucæ", 1, 1668.4},
        {"hasilatKmltf", "fld_dbl_sonucæ", 2, 1968.4},  // periods 1 and 2, restructuring included
        {"hasilatNet", "fld_dbl_sonucæ", 2, 300},
        {"hasilatOde", "fld_dbl_sonucæ", 2, 6},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(line(c.ref, c.donem, c.col).toDouble(), c.value) << c.ref << " " << c.donem;
}

QUXOR_ENGINE_SUITE(Kdv4Read);

}  // namespace
