// The month-end VAT offset run on both engines: the filing periods of a
// year, the template evaluated balances first, one voucher per period dated
// its last day with the lines above 0, periods already offset or inside the
// printed journal skipped silently, a cancelled offset not counting, the
// unbalanced stop keeping earlier periods, and the template's checks.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_KdvMahsup.h"

namespace {

using namespace MdlMuhasebe;

TEST(VatOffsetPeriods, MonthlyAndQuarterlyRowsOfTheYear)
{
    const QList<KdvDonem> q = kdvDonemSatirlari(2024, 1);
    ASSERT_EQ(q.size(), 4);
    EXPECT_EQ(q[0].Adi, QStringLiteral("Ocak - Mart"));
    EXPECT_EQ(q[0].IlkTarih, QDate(2024, 1, 1));
    EXPECT_EQ(q[0].SonTarih, QDate(2024, 3, 31));
    EXPECT_EQ(q[3].Adi, QStringLiteral("Ekim - Aralık"));
    EXPECT_EQ(q[3].IlkTarih, QDate(2024, 10, 1));
    EXPECT_EQ(q[3].SonTarih, QDate(2024, 12, 31));
    const QList<KdvDonem> m = kdvDonemSatirlari(2024, 0);
    ASSERT_EQ(m.size(), 12);
    EXPECT_EQ(m[1].Adi, QStringLiteral("Şubat"));
    EXPECT_EQ(m[1].SonTarih, QDate(2024, 2, 29));
    for (const KdvDonem &d : m)
        EXPECT_FALSE(d.Check);
    EXPECT_TRUE(kdvDonemSatirlari(2024, 2).isEmpty());
    // No ticked row: the voucher grid stays empty rather than listing all.
    EXPECT_TRUE(kdvMahsupFisleri_sql(m).contains(QStringLiteral("( 1 = 0 )")));
}

class VatOffsetRun : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        for (const auto &a : {std::make_pair("190", "DEVREDEN KDV"), std::make_pair("191", "İNDİRİLECEK KDV"),
                              std::make_pair("360", "ÖDENECEK VERGİ"), std::make_pair("391", "HESAPLANAN KDV")})
            account(QString::fromUtf8(a.first), QString::fromUtf8(a.second), true);
        // The header of the VAT offset template comes with every year file.
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazAna WHERE RowID = -1 AND [Sihirbaz Tipi] = 3")), 1);
        periods_ = kdvDonemSatirlari(2024, 1);
    }
    // The usual template, formulas first so they must wait for the balances:
    // payable VAT, VAT carried forward, output VAT closed, input VAT closed.
    void usualTemplate()
    {
        line(1, "360", 1, 1, "={3}-{4}");
        line(2, "190", 1, 0, "={4}-{3}");
        line(3, "391", 3, 0, "");
        line(4, "191", 2, 1, "");
    }
    void line(qint64 row, const char *code, const QVariant &kind, int ba, const char *deger, bool kayit = true)
    {
        run(QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], [Tutar Tipi], BA, [Değer], "
                           "[Özel Kod 3] ) VALUES ( ?, -1, ?, ?, ?, ?, ?, 'KDV' )"),
            {row, kayit ? -1 : 0, QString::fromUtf8(code), kind, ba, QString::fromUtf8(deger)});
    }
    // Sales with output VAT and purchases with input VAT on a day.
    void vat(qint64 id, const QDate &d, double output, double input)
    {
        voucher(id, d, 4, {{"120", 0, output}, {"391", 1, output}});
        voucher(id + 1, d, 4, {{"191", 0, input}, {"320.01", 1, input}});
    }
    KdvIstek ticked(std::initializer_list<int> quarters)
    {
        KdvIstek r;
        r.donemler = periods_;
        for (int q : quarters)
            r.donemler[q - 1].Check = true;
        return r;
    }
    QString offsets()
    {
        return rows(QStringLiteral("SELECT YA.Tarih, YA.[Fiş Tipi], YA.[Açıklama], YA.[Özel Kod 1], YD.[Hesap Kodu], YD.BA, YD.Tutar, "
                                   "YD.[Evrak No], YD.[Açıklama], YD.[Özel Kod 3] FROM MUH_YevmiyeAna YA INNER JOIN MUH_YevmiyeDetay YD "
                                   "ON YA.RowID = YD.YevmiyeRowID WHERE YA.[Kaynak Program] = 3 AND YA.Kontrol = True "
                                   "ORDER BY YA.Tarih, YD.RowID"));
    }
    QList<KdvDonem> periods_;
};

TEST_P(VatOffsetRun, EachTickedQuarterGetsOneVoucherOfItsLinesAboveZero)
{
    usualTemplate();
    struct Case
    {
        double output, input;
        const char *lines;  // of the voucher dated 31 March
    } cases[] = {
        // Payable: 190 is negative and left out.
        {1000, 400, "360|1|600;391|0|1000;191|1|400"},
        // More input than output: carried forward, 360 left out.
        {300, 500, "190|0|200;391|0|300;191|1|500"},
    };
    for (const Case &c : cases) {
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        vat(9001, QDate(2024, 2, 10), c.output, c.input);
        qx::ScriptedMessages msgs;
        KdvIstek r = ticked({1, 2});
        KdvSonuc res;
        ASSERT_TRUE(KDV_Islem(r, &res)) << res.mesaj.toStdString();
        // The second quarter has nothing left to offset: no voucher.
        ASSERT_EQ(res.fisler.size(), 1);
        QStringList expected;
        for (const QString &l : QString::fromUtf8(c.lines).split(u';'))
            expected << QStringLiteral("%1|4|Kdv Mahsubumuz|Kdv Mahsup|%2|3. Ay|Kdv Mahsubumuz|KDV").arg(day(2024, 3, 31)).arg(l);
        EXPECT_EQ(offsets(), expected.join(u';'));
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.lastText(), QStringLiteral("Seçilen ay/dönem(ler)e KDV kayıtları yapıldı."));
        EXPECT_EQ(msgs.shown().last().icon, int(qx::IconExclamation));
        EXPECT_TRUE(res.yenile);
        EXPECT_EQ(rows(kdvMahsupFisleri_sql(r.donemler).replace(QStringLiteral("SELECT *"), QStringLiteral("SELECT YA.RowID"))),
                  QString::number(res.fisler.first()));
    }
}

TEST_P(VatOffsetRun, TheTemplateIsEvaluatedBalancesFirstForTheDay)
{
    usualTemplate();
    line(5, "", 4, 2, "", false);       // a missing kind counts as a debit total: 0 here
    line(6, "", 1, 2, "={1}*2", false); // a formula sees earlier formulas
    run(QStringLiteral("UPDATE MUH_SihirbazDetay SET [Tutar Tipi] = NULL WHERE RowID = 5"));
    vat(9001, QDate(2024, 2, 10), 1000, 400);
    vat(9003, QDate(2024, 4, 10), 50, 0);  // after the day
    voucher(9005, QDate(2024, 3, 1), 4, {{"191", 0, 100}, {"320.01", 1, 100}}, false);  // cancelled
    QString err;
    qx::DbConnectionPtr work = prKdvTempCn_ado(QDate(2024, 3, 31), year(), &err);
    ASSERT_TRUE(work) << err.toStdString();
    EXPECT_EQ(rows(work, QStringLiteral("SELECT RowID, [Sonuç], [Tutar Tipi] FROM MUH_SihirbazHesap ORDER BY RowID")),
              QStringLiteral("1|600|1;2|0|1;3|1000|3;4|400|2;5|0|4;6|1200|1"));
    mdlQuxorDB::puMuhFisTmpClose_obj(work);
}

TEST_P(VatOffsetRun, AnOffsetPeriodIsSkippedSilentlyUntilItsVoucherIsCancelled)
{
    usualTemplate();
    vat(9001, QDate(2024, 2, 10), 1000, 400);
    KdvIstek r = ticked({1});
    {
        qx::ScriptedMessages msgs;
        ASSERT_TRUE(KDV_Islem(r));
    }
    const QString first = offsets();
    {
        // Run again: nothing posted, nothing shown.
        qx::ScriptedMessages msgs;
        KdvSonuc res;
        ASSERT_TRUE(KDV_Islem(r, &res));
        EXPECT_TRUE(res.fisler.isEmpty());
        EXPECT_EQ(msgs.count(), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 3")), 1);
    }
    // A temporarily cancelled offset does not count: a new one is posted.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE [Kaynak Program] = 3"));
    qx::ScriptedMessages msgs;
    KdvSonuc res;
    ASSERT_TRUE(KDV_Islem(r, &res));
    EXPECT_EQ(res.fisler.size(), 1);
    EXPECT_EQ(offsets(), first);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 3")), 2);
}

TEST_P(VatOffsetRun, PeriodsInsideThePrintedJournalAreNeitherEditableNorPosted)
{
    usualTemplate();
    vat(9001, QDate(2024, 2, 10), 1000, 400);
    vat(9003, QDate(2024, 5, 10), 200, 50);
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2024, 3, 31)});
    EXPECT_FALSE(kdvDonemDuzenlenebilir(periods_[0], year()));
    EXPECT_TRUE(kdvDonemDuzenlenebilir(periods_[1], year()));
    qx::ScriptedMessages msgs;
    KdvIstek r = ticked({1, 2});
    KdvSonuc res;
    ASSERT_TRUE(KDV_Islem(r, &res));
    // The second quarter offsets everything up to its end, the first's too.
    EXPECT_EQ(rows(QStringLiteral("SELECT YA.Tarih, YD.[Hesap Kodu], YD.Tutar, YD.[Evrak No] FROM MUH_YevmiyeAna YA INNER JOIN "
                                  "MUH_YevmiyeDetay YD ON YA.RowID = YD.YevmiyeRowID WHERE YA.[Kaynak Program] = 3 ORDER BY YD.RowID")),
              QStringLiteral("%1|360|750|6. Ay;%1|391|1200|6. Ay;%1|191|450|6. Ay").arg(day(2024, 6, 30)));
}

TEST_P(VatOffsetRun, AnUnbalancedVoucherStopsTheRunAndKeepsTheEarlierPeriods)
{
    // Only the two VAT accounts: balanced while they are equal.
    line(1, "391", 3, 0, "");
    line(2, "191", 2, 1, "");
    vat(9001, QDate(2024, 2, 10), 500, 500);
    vat(9003, QDate(2024, 5, 10), 1000, 0);
    vat(9005, QDate(2024, 8, 10), 70, 70);
    qx::ScriptedMessages msgs;
    KdvIstek r = ticked({1, 2, 3});
    KdvSonuc res;
    EXPECT_FALSE(KDV_Islem(r, &res));
    EXPECT_TRUE(res.dengesiz);
    EXPECT_EQ(res.fisler.size(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarih, [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 3")),
              QStringLiteral("%1|500|500").arg(day(2024, 3, 31)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay YD INNER JOIN MUH_YevmiyeAna YA ON YA.RowID = YD.YevmiyeRowID "
                                   "WHERE YA.[Kaynak Program] = 3")),
              2);  // nothing of the stopped voucher is left
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(),
              QStringLiteral("Fiş bakiyesi tutmuyor.\r\nKDV Mahsup Sihirbazınızı ve(ya) ilgili dönem kayıtlarınızı kontrol edin."));
    EXPECT_EQ(msgs.shown().last().icon, int(qx::IconCritical));
}

TEST_P(VatOffsetRun, AGroupOrMissingAccountOfARecordedLineStopsBeforeAnyPosting)
{
    struct Case
    {
        const char *code;
        const char *message;
    } cases[] = {
        {"320", "KDV sihirbazınızda '320' kodlu hesabın alt hesap(lar)ı var!\r\nSihirbazınızı kontrol edin."},
        {"392", "KDV sihirbazınızda, hesap planınızda olmayan '392' kodlu hesaba rastlandı!\r\nSihirbazınızı kontrol edin."},
    };
    vat(9001, QDate(2024, 2, 10), 1000, 400);
    for (const Case &c : cases) {
        run(QStringLiteral("DELETE FROM MUH_SihirbazDetay"));
        usualTemplate();
        line(7, "999", 2, 0, "", false);  // not recorded: never checked
        line(8, c.code, 2, 0, "");
        qx::ScriptedMessages msgs;
        KdvIstek r = ticked({1});
        KdvSonuc res;
        EXPECT_FALSE(KDV_Islem(r, &res));
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(msgs.shown().last().icon, int(qx::IconExclamation));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 3")), 0);
    }
}

TEST_P(VatOffsetRun, AMissingTemplateIsOfferedForPreparation)
{
    vat(9001, QDate(2024, 2, 10), 1000, 400);
    int opened = 0;
    KdvIstek r = ticked({1});
    r.sihirbazHazirla = [&] {
        ++opened;
        usualTemplate();
    };
    {
        // Declined: the run ends without another word.
        qx::ScriptedMessages msgs;
        msgs.answer(qx::ResNo);
        EXPECT_FALSE(KDV_Islem(r));
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.lastText(), QStringLiteral("Kdv sihirbazınız hazırlanmamış!\r\nHazırlamak ister misiniz?"));
        EXPECT_EQ(msgs.shown().last().defaultButton, 1);
        EXPECT_EQ(opened, 0);
    }
    qx::ScriptedMessages msgs;
    msgs.answer(qx::ResYes);
    KdvSonuc res;
    ASSERT_TRUE(KDV_Islem(r, &res));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(res.fisler.size(), 1);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Seçilen ay/dönem(ler)e KDV kayıtları yapıldı."));
}

QUXOR_ENGINE_SUITE(VatOffsetRun);

}  // namespace
