// The evaluation of period-end templates into work lines, on both engines:
// balances over a group's detail accounts, the one account picked for a
// group and kept for the lines after it, an inflation template over the
// detail accounts of its base, and the manual values asked only where the
// account moved.
#include "MuhTestSupport.h"

#include "muh/core/MdlMuhasebe_DonemSonu.h"

namespace {

using namespace MdlMuhasebe;

class PeriodEndTemplate : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        work_ = DSONU_TmpfileOpen(year(), &err);
        ASSERT_TRUE(work_) << err.toStdString();
        b_.work = work_;
        b_.E = QDate(2024, 12, 31);
        b_.grup = 200;
        b_.mesajlar = &messages_;
        b_.sablonAdi = QStringLiteral("Deneme");
    }
    void TearDown() override
    {
        DSONU_TmpfileClose(work_);
        MuhDbTest::TearDown();
    }
    void templateRow(qint64 id, int enflasyonTipi = 0)
    {
        run(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi], fld_00_enflasyonTipæ ) "
                           "VALUES ( ?, 'Deneme', 4, ? )"),
            {id, enflasyonTipi});
    }
    void line(qint64 tpl, qint64 row, const char *code, int kind, int ba, const char *deger, bool kayit = true,
              const char *ok3 = "")
    {
        run(QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], [Tutar Tipi], "
                           "fld_00_katsayiTipæ, BA, [Değer], [Özel Kod 3] ) VALUES ( ?, ?, ?, ?, ?, 0, ?, ?, ? )"),
            {row, tpl, kayit ? -1 : 0, QString::fromUtf8(code), kind, ba, QString::fromUtf8(deger), QString::fromUtf8(ok3)});
    }
    QString workLines() { return rows(work_, QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay ORDER BY RowID")); }
    QString results() { return rows(work_, QStringLiteral("SELECT RowID, [Sonuç] FROM MUH_SihirbazHesap ORDER BY RowID")); }

    qx::DbConnectionPtr work_;
    DsonuSihBaglam b_;
    QStringList messages_;
};

TEST_P(PeriodEndTemplate, BalancesOfAGroupGiveALinePerDetailAccountWithAPositiveAmount)
{
    voucher(9001, QDate(2024, 2, 1), 4, {{"320.01", 0, 100}, {"100.01", 1, 100}});
    voucher(9002, QDate(2024, 3, 1), 4, {{"100.01", 0, 50}, {"320.02", 1, 50}});
    voucher(9003, QDate(2024, 12, 31), 5, {{"320.01", 1, 100}, {"100.01", 0, 100}});  // closing vouchers never count
    templateRow(1);
    line(1, 1, "320", 2, 1, "");
    line(1, 2, "", 1, 0, "={1}*2", false);
    line(1, 3, "999", 2, 0, "");
    QString err;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    EXPECT_EQ(workLines(), QStringLiteral("320.01|1|100"));
    EXPECT_EQ(results(), QStringLiteral("1|50;2|100;3|0"));  // the balances of both, a negative one too
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.first().startsWith(QStringLiteral("Deneme sihirbazında").leftJustified(70)));
    EXPECT_TRUE(messages_.first().endsWith(QStringLiteral("'999' hesap kodu bulunamadı!.")));
    // Only the opening vouchers with {donemBasi}: nothing.
    run(QStringLiteral("UPDATE MUH_SihirbazDetay SET [Değer] = '{donemBasi}' WHERE RowID = 1"));
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
    EXPECT_EQ(workLines(), QString());
    EXPECT_DOUBLE_EQ(prTutarToplam_dbl(QStringLiteral("320.01"), b_.E, 4, 3, year()), 100);
    EXPECT_DOUBLE_EQ(prTutarToplam_dbl(QStringLiteral("320.02"), b_.E, 3, 2, year()), 50);
    EXPECT_DOUBLE_EQ(prTutarToplam_dbl(QStringLiteral("320.02"), b_.E, 3, 1, year()), 0);
}

TEST_P(PeriodEndTemplate, TheAccountPickedForAGroupIsAskedOnceAndKeptForTheLinesAfter)
{
    voucher(9001, QDate(2024, 2, 1), 4, {{"320.01", 0, 100}, {"320.02", 0, 70}, {"100.01", 1, 170}});
    templateRow(1);
    line(1, 1, "320", 2, 1, "`tek_hesap");
    line(1, 2, "320", 4, 0, "`tek_hesap");
    line(1, 3, "100.01", 2, 0, "", true, "320");
    int asked = 0;
    QStringList offered;
    b_.hesapSec = [&](const QString &group, const QString &desc) {
        ++asked;
        offered << group + u' ' + desc;
        return QStringLiteral("320.02");
    };
    QString err;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    EXPECT_EQ(asked, 1) << offered.join(u';').toStdString();
    EXPECT_EQ(workLines(), QStringLiteral("320.02|1|70;320.02|0|70"));
    // Without the label every detail account is taken, none asked.
    run(QStringLiteral("UPDATE MUH_SihirbazDetay SET [Değer] = '' WHERE RowID = 1"));
    run(QStringLiteral("DELETE FROM MUH_SihirbazDetay WHERE RowID > 1"));
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(workLines(), QStringLiteral("320.01|1|100;320.02|1|70"));
}

TEST_P(PeriodEndTemplate, AnInflationTemplateRunsForEveryDetailAccountWithABalanceIntoOneVoucher)
{
    account(QStringLiteral("254"), QStringLiteral("TAŞITLAR"), false);
    for (const char *c : {"254.01", "254.02", "254.03"})
        account(QString::fromUtf8(c), QString::fromUtf8(c), true);
    voucher(9001, QDate(2024, 1, 1), 1, {{"254.01", 0, 1000}, {"254.02", 0, 400}, {"254.03", 0, 300}, {"500", 1, 1700}});
    voucher(9002, QDate(2024, 6, 1), 4, {{"100.01", 0, 300}, {"254.03", 1, 300}});  // 254.03 back to 0
    templateRow(1, 1);
    line(1, 1, "254", 2, 0, "`Enf_Matrah", false);
    line(1, 2, "254", 1, 0, "={1}*0.5", true, "254");
    QString err;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    EXPECT_EQ(workLines(), QStringLiteral("254.01|0|500;254.02|0|200"));
    const qint32 id = DSONU_SaveMainFile(work_, year(), QStringLiteral("Enflasyon"), b_.E, 4, 7, 0, nullptr, &err);
    ASSERT_GT(id, 0) << err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ?"), {id}), 2);
}

TEST_P(PeriodEndTemplate, ManualValuesAreAskedOnlyWhereTheAccountMoved)
{
    voucher(9001, QDate(2024, 2, 1), 4, {{"320.01", 0, 100}, {"100.01", 1, 100}});
    templateRow(1);
    line(1, 1, "320.02", 6, 0, "");
    line(1, 2, "320", 6, 1, "");
    int asked = 0;
    QStringList patterns;
    b_.manuelDegerler = [&](const QString &pattern, const QDate &, bool chSorma) {
        ++asked;
        patterns << pattern + (chSorma ? QStringLiteral(" sorma") : QString());
        return QList<DsonuManuelDeger>{{QStringLiteral("320.01"), 60}, {QStringLiteral("320.02"), 0}};
    };
    b_.dsmSor = true;
    QString err;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err)) << err.toStdString();
    // 320.02 never moved: no window for it.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(patterns, QStringList{QStringLiteral("320% sorma")});
    EXPECT_EQ(workLines(), QStringLiteral("320.01|1|60"));
    EXPECT_EQ(results(), QStringLiteral("1|0;2|60"));
    b_.dsmSor = false;
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
    EXPECT_EQ(asked, 3);
    // A line without an account asks one number, and posts nothing.
    run(QStringLiteral("DELETE FROM MUH_SihirbazDetay"));
    line(1, 1, "", 6, 0, "Kira farkı");
    b_.sayiSor = [](const QString &q, const QString &, double *v) {
        *v = q == QStringLiteral("Kira farkı") ? 12.5 : 0;
        return true;
    };
    ASSERT_TRUE(DSONU_IslemSIH(year(), 1, b_.E, b_, &err));
    EXPECT_EQ(results(), QStringLiteral("1|12.5"));
    EXPECT_EQ(workLines(), QString());
}

MUH_ENGINES(PeriodEndTemplate);

}  // namespace
