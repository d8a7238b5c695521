// Cards of the fixed-asset register: purchase with its voucher and opening
// amounts, sale, deletes, and the rules of the entry forms.
#include "FixedAssetSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MuhDb.h"
#include "muh/core/mdlDemirbas_Kart.h"

using namespace mdlDemirbas;

namespace {

// Fixture for the entry-form functions of the register. Tests read results back through the
// movement text and single card columns, not through the records they passed in.
class FixedAssetCard : public FixedAssetDbTest
{
protected:
    // Builds the record in memory only; nothing reaches the register before puDmrbsAlisKaydet. The
    // keys of card are column names of DBS_Demirbas, so a test can drop or change one by name. The
    // figures agree with each other: 20 percent of 10000 is the VAT of 2000, and five years of
    // life give the rate of 20.
    AlisKaydi purchase(const QString &code, const QDate &date, bool post = true)
    {
        AlisKaydi r;
        r.card = {{"Kodu", code},
                  {"Adı", "Bilgisayar " + code},
                  {"Tipi", 1},
                  {"Ömrü", 5},
                  {"Amortisman Oranı", 20},
                  {"Amortisman Yöntemi", 1},
                  {"fld_00_amortismanæ", true},
                  {"Alış Tarihi", date},
                  {"Alış Tutarı", 10000},
                  {"Alış Kdv Oranı", 20},
                  {"Alış Kdv Tutarı", 2000},
                  {"Alış Evrak No", "F-1"},
                  {"Alış Açıklama", "Alış faturası"},
                  {"Alış Muhasebe Kodu (B)", "255.01"},
                  {"Alış Muhasebe Kdv Kodu (B)", "191.01"},
                  {"Alış Muhasebe Karşılık Hesabı (A)", "320.01"},
                  {"Amort Gider Kodu (B)", "770.01"},
                  {"Amort Amortisman Kodu (A)", "257.01"},
                  {"Düzeltme Muhasebe Kodu (A)", "698.01"},
                  {"Satış Matrah Muhasebe Kodu (A)", "602.01"},
                  {"Satış Muhasebe Kdv (A)", "391.01"},
                  {"Satış Muhasebe Kodu (B)", "120"},
                  {"Satış Muhasebe O Dışı Kar (A)", "679.01"},
                  {"Satış Muhasebe O Dışı Zarar (B)", "689.01"}};
        // With post false the card and its purchase movement are written without a voucher, which
        // keeps the journal empty for tests that count vouchers.
        r.post = post;
        return r;
    }
    QString moves(const QString &code) { return fixedAssetMoves(dbas_, code); }
    // A NULL column comes back as the text "null" and an empty one as an empty string, because the
    // delete test has to tell the two apart. The field name is pasted between brackets, so it must
    // be a literal column name; the code is bound.
    QString cardValue(const QString &code, const QString &field)
    {
        const QVariant v = value(dbas_, QStringLiteral("SELECT [") + field + QStringLiteral("] FROM DBS_Demirbas WHERE Kodu = ?"),
                                 {code});
        return v.isNull() ? QStringLiteral("null") : v.toString();
    }

};

// Cards that cannot be read are a failure saying so, never "no card with this
// code": the purchase then stops instead of writing a second card of the code.
TEST_P(FixedAssetCard, CardsThatCannotBeReadStopThePurchaseAndSaySo)
{
    ASSERT_TRUE(puDmrbsAlisKaydet(dbas_, purchase("20240510-0001", QDate(2024, 5, 10), false)));
    run(dbas_, QStringLiteral("DROP TABLE DBS_Demirbas"));
    // Starts as true so that the check below proves the function sets it to false on failure.
    bool exists = true;
    QString why;
    EXPECT_FALSE(puDmrbsKodVar_bln(dbas_, QStringLiteral("20240510-0001"), &exists, &why));
    EXPECT_FALSE(exists);
    EXPECT_TRUE(why.startsWith(QStringLiteral("Demirbaş kartları okunamadı: "))) << why.toStdString();
    // Emptied so that the second check cannot pass on the text left by the first call.
    why.clear();
    EXPECT_FALSE(puDmrbsAlisKaydet(dbas_, purchase("20240510-0002", QDate(2024, 5, 10), false), nullptr, &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("Demirbaş kartları okunamadı: "))) << why.toStdString();
}

TEST_P(FixedAssetCard, EntryRulesProposeCodesRatesVatAndOpeningDates)
{
    // This lambda hides the function of the same name, hence the qualified call inside it. It
    // turns the out parameter into a return value and checks success on each call.
    const auto puDmrbsKodOner_str = [](const DbasRef &reg, const QDate &d) {
        QString code;
        EXPECT_TRUE(mdlDemirbas::puDmrbsKodOner_str(reg, d, &code));
        return code;
    };
    EXPECT_EQ(puDmrbsKodOner_str(dbas_, QDate(2024, 5, 10)), QStringLiteral("20240510-0001"));
    ASSERT_TRUE(puDmrbsAlisKaydet(dbas_, purchase("20240510-0001", QDate(2024, 5, 10), false)));
    ASSERT_TRUE(puDmrbsAlisKaydet(dbas_, purchase("20240510-0002", QDate(2024, 5, 10), false)));
    // The proposal goes one past the codes stored for that date: 0001 and 0002 give 0003, while
    // the next day starts again at 0001.
    EXPECT_EQ(puDmrbsKodOner_str(dbas_, QDate(2024, 5, 10)), QStringLiteral("20240510-0003"));
    EXPECT_EQ(puDmrbsKodOner_str(dbas_, QDate(2024, 5, 11)), QStringLiteral("20240511-0001"));
    for (const auto &[code, there] : {std::pair{"20240510-0002", true}, {"20240510-0009", false}}) {
        // Begins with the opposite of the expected answer, so a call that leaves it untouched
        // fails.
        bool exists = !there;
        EXPECT_TRUE(puDmrbsKodVar_bln(dbas_, QString::fromLatin1(code), &exists)) << code;
        EXPECT_EQ(exists, there) << code;
    }

    // The rate is 100 divided by the life, to two decimals: 7 years give 14.29. A life of 4.5
    // yields 25, the rate of 4 years, and not 22.22; a life of 0 yields 0 instead of a division by
    // zero.
    for (const auto &[life, rate] : {std::pair{4.0, 25.0}, {7.0, 14.29}, {3.0, 33.33}, {4.5, 25.0}, {0.0, 0.0}})
        EXPECT_DOUBLE_EQ(puDmrbsOranOmur_dbl(life), rate) << life;
    EXPECT_DOUBLE_EQ(puDmrbsKdv_dbl(1000, 18), 180);
    // 18 percent of 333.33 is 59.9994, rounded to 60.00.
    EXPECT_DOUBLE_EQ(puDmrbsKdv_dbl(333.33, 18), 60);

    // Opening dates are the quarter ends from the purchase up to the end of the year before the
    // working year: three in 2022 and four in 2023 make seven. A purchase inside the working year
    // has none, and one made on a quarter end includes that day.
    const QList<QDate> dates = puDmrbsHareketTarihleri(QDate(2022, 5, 10), 2024);
    ASSERT_EQ(dates.size(), 7);
    EXPECT_EQ(dates.first(), QDate(2022, 6, 30));
    EXPECT_EQ(dates.last(), QDate(2023, 12, 31));
    EXPECT_TRUE(puDmrbsHareketTarihleri(QDate(2024, 1, 1), 2024).isEmpty());
    EXPECT_EQ(puDmrbsHareketTarihleri(QDate(2023, 12, 31), 2024), QList<QDate>{QDate(2023, 12, 31)});
}

// Follows one asset through purchase, depreciation and sale; each step reads what the one before
// it stored, so the order matters.
TEST_P(FixedAssetCard, BuyRunAQuarterAndSell)
{
    qint32 buyVoucher = 0;
    QString why;
    ASSERT_TRUE(puDmrbsAlisKaydet(dbas_, purchase("A", QDate(2024, 2, 1)), &buyVoucher, &why)) << why.toStdString();
    ASSERT_GT(buyVoucher, 0) << shown_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY BA, [Hesap Kodu]"),
                   {buyVoucher}),
              QStringLiteral("191.01|0|2000;255.01|0|10000;320.01|1|12000"));
    EXPECT_EQ(moves("A"), QStringLiteral("01.02.2024|1|10000.00|fiş"));

    QStringList messages;
    // A year's depreciation is 2000, and the first quarter takes 500 although the asset was bought
    // in February, since kind 1 counts from January.
    puDmrbsDonemIslem(dbas_, Amortisman, QDate(2024, 1, 1), QDate(2024, 3, 31), true, messages);
    EXPECT_EQ(moves("A"), QStringLiteral("01.02.2024|1|10000.00|fiş;31.03.2024|3|500.00|fiş"));

    SatisKaydi s{.code = "A",
                 .sale = {{"Satış Tarihi", QDate(2024, 4, 15)}, {"Satış Tutarı", 9000}, {"Satış Kdv Oranı", 20},
                          {"Satış Kdv Tutarı", 1800}, {"Satış Evrak No", "S-9"}},
                 .post = true};
    qint32 saleVoucher = 0;
    ASSERT_TRUE(puDmrbsSatisKaydet(dbas_, s, &saleVoucher, &why)) << why.toStdString();
    ASSERT_GT(saleVoucher, 0) << shown_.join(QLatin1Char('\n')).toStdString();
    // The receivable is 9000 + 1800 = 10800. The book value, 10000 - 500 = 9500, goes whole to the
    // loss account because the price is booked separately on 602.01. Both sides add up to 20800.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? ORDER BY BA, [Hesap Kodu]"),
                   {saleVoucher}),
              QStringLiteral("120|0|10800;257.01|0|500;689.01|0|9500;255.01|1|10000;391.01|1|1800;602.01|1|9000"));
    EXPECT_EQ(cardValue("A", "Satıldı"), QStringLiteral("-1"));
    EXPECT_EQ(moves("A"), QStringLiteral("01.02.2024|1|10000.00|fiş;31.03.2024|3|500.00|fiş;15.04.2024|4|9000.00|fiş"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 3);
}

TEST_P(FixedAssetCard, ARefusedVoucherStillSavesTheCardWithoutALinkAndOpeningAmountsAreKept)
{
    AlisKaydi r = purchase("B", QDate(2022, 5, 10));
    // Without the counter account the purchase voucher has no credit line, so it is refused while
    // the card is still saved.
    r.card.remove("Alış Muhasebe Karşılık Hesabı (A)");
    r.openingDate = QDate(2023, 12, 31);
    r.openingDepreciation = 3000;
    r.openingAssetAdjustment = 1500.255;
    // Starts at -1 so that the 0 below is known to be written by the call.
    qint32 v = -1;
    ASSERT_TRUE(puDmrbsAlisKaydet(dbas_, r, &v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(shown_, QStringList{QStringLiteral("Muhasebe entegrasyonu gerçekleştirilemedi!...")});
    // The opening amounts become movements of type 2 and 3 on the opening date, without a link;
    // 1500.255 is stored as 1500.26.
    EXPECT_EQ(moves("B"), QStringLiteral("10.05.2022|1|10000.00|-;31.12.2023|2|1500.26|-;31.12.2023|3|3000.00|-"));
    EXPECT_EQ(cardValue("B", "Alış Muhasebe Karşılık Hesabı (A)"), QStringLiteral("null"));
    // The same code again is refused and changes nothing.
    QString why;
    EXPECT_FALSE(puDmrbsAlisKaydet(dbas_, purchase("B", QDate(2024, 1, 1)), nullptr, &why));
    EXPECT_EQ(why, QStringLiteral("Aynı koda sahip başka bir kayıt var."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 0);

    // A sale whose voucher is refused is saved as a sale all the same.
    SatisKaydi s{.code = "B", .sale = {{"Satış Tarihi", QDate(2023, 6, 1)}, {"Satış Tutarı", 100}}, .post = true};
    // True means the sale was saved, not that it was posted; only the voucher id tells that, and
    // it is 0 here.
    ASSERT_TRUE(puDmrbsSatisKaydet(dbas_, s, &v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(cardValue("B", "Satıldı"), QStringLiteral("-1"));
}

TEST_P(FixedAssetCard, DeletesKeepThePurchaseAndClearASale)
{
    ASSERT_TRUE(puDmrbsAlisKaydet(dbas_, purchase("C", QDate(2024, 1, 5))));
    SatisKaydi s{.code = "C", .sale = {{"Satış Tarihi", QDate(2024, 8, 1)}, {"Satış Tutarı", 7000}, {"Satış Evrak No", "S-1"}}};
    ASSERT_TRUE(puDmrbsSatisKaydet(dbas_, s));
    QStringList messages;
    // The asset is already marked sold, yet the run still books June because the sale date of 1
    // August lies after the period end.
    puDmrbsDonemIslem(dbas_, Amortisman, QDate(2024, 1, 1), QDate(2024, 6, 30), false, messages);
    const qx::DbRows list = puDmrbsHareketListe(dbas_, "C", 2024);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[1].at(list.column("Dönem")).toString(), QStringLiteral("2. Dönem"));
    // The leading blank belongs to the value the list returns.
    EXPECT_EQ(list.rows[2].at(list.column("Dönem")).toString(), QStringLiteral(" Satış"));
    EXPECT_EQ(list.rows[0].at(list.column("Yıl")).toInt(), 2024);

    int type = 0;
    // Column 0 of the list is the movement's id, which the delete takes. The purchase movement is
    // refused here; it goes only with its card, through puDmrbsSil.
    EXPECT_EQ(puDmrbsHareketSil(dbas_, list.rows[0].at(0).toInt(), &type), HareketSilSonuc::AlisSilinmez);
    EXPECT_EQ(puDmrbsHareketSil(dbas_, list.rows[2].at(0).toInt(), &type), HareketSilSonuc::Silindi);
    EXPECT_EQ(type, int(Satis));
    // Deleting the sale movement also undoes the sale on the card: the flag falls to 0, the date
    // becomes NULL and the document number an empty string.
    EXPECT_EQ(cardValue("C", "Satıldı"), QStringLiteral("0"));
    EXPECT_EQ(cardValue("C", "Satış Tarihi"), QStringLiteral("null"));
    EXPECT_EQ(cardValue("C", "Satış Evrak No"), QString());
    EXPECT_EQ(puDmrbsHareketSil(dbas_, 99999), HareketSilSonuc::Yok);

    // The return value is the number of movements deleted: none of type 2 on that date, one of
    // type 3.
    EXPECT_EQ(puDmrbsDonemHareketSil(dbas_, QDate(2024, 6, 30), 2), 0);
    EXPECT_EQ(puDmrbsDonemHareketSil(dbas_, QDate(2024, 6, 30), 3), 1);
    bool linked = false;
    ASSERT_TRUE(puDmrbsSil(dbas_, "C", &linked));
    EXPECT_TRUE(linked);  // the purchase voucher
    EXPECT_EQ(moves("C"), QString());
    EXPECT_EQ(puDmrbsListe(dbas_, 2024).rows.size(), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")), 1);  // vouchers stay
}

QUXOR_ENGINE_SUITE(FixedAssetCard);

}  // namespace
