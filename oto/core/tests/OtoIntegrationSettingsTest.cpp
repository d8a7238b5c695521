// The integration settings of the office and its clients: the forms by
// record and ledger kind, the office save with the mapped expense kind on
// every client, a client's save, the clients' receivable accounts and
// their copy, the availability texts, the account check and the save rule.
#include "oto/core/MdlOto.h"
#include "oto/core/OtoEntegrasyonAyar.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/helpers/QxCore.h"
#include "testing/PrintQt.h"

#include <gtest/gtest.h>

namespace {

// Writes a form as a list of texts so that one string can describe it: a heading becomes "#" and
// its title, a field its name, and a field whose default is "{hesapkod}" gets a star at the end.
QStringList alanlar(const MdlOto::AyarFormu &f)
{
    QStringList out;
    for (const OtoGrid::Kolon &k : f.kolonlar)
        out << (k.ayirac ? u'#' + k.baslik : k.alan + (k.varsayilan == QLatin1String("{hesapkod}") ? QStringLiteral("*") : QString()));
    return out;
}

TEST(OtoIntegrationSettingsRules, EachRecordAndLedgerKindHasItsForm)
{
    // Kinds 2 and 5 give a client the same grid and the same fields and differ only in the lists
    // behind them, which are checked after the loop. A kind of 0 gives a form without grid or
    // columns.
    const struct {
        int entType;
        bool ofis;
        int kind;
        const char *grid;
        const char *fields;
    } cases[] = {
        {0, true, 3, "gridMusavirMuh",
         "fld_02_gelirBelgeTuruKoduæ|#HESAP KODLARI|MuhKod Ftr Matrah (A)*|MuhKod Ftr Kdv (A)*|#Vergi Oranları|Varsayılan Kdv Oranı"},
        {0, true, 5, "gridMusavirDftbyn",
         "fld_02_gelirBelgeTuruKoduæ|fld_02_satisTuruKoduæ|fld_02_gelirKayitTuruKoduæ|fld_02_gelirKayitAltTuruKoduæ|fld_02_stopajKoduæ|"
         "#Vergi Oranları|Varsayılan Kdv Oranı|Varsayılan Stopaj Oranı"},
        {0, false, 3, "gridMukellefMuh", "MuhKod Ftr Gider (B)*|MuhKod Ftr Kdv (B)*|MuhKod Ftr Stopaj (A)*|MuhKod Ftr Karşılık (A)*"},
        {0, false, 2, "gridMukellefDftbyn",
         "fld_02_giderBelgeTuruKoduæ|fld_02_alisTuruKoduæ|fld_02_giderKayitTuruKoduæ|fld_02_giderKayitAltTuruKoduæ"},
        {0, false, 5, "gridMukellefDftbyn",
         "fld_02_giderBelgeTuruKoduæ|fld_02_alisTuruKoduæ|fld_02_giderKayitTuruKoduæ|fld_02_giderKayitAltTuruKoduæ"},
        {1, true, 3, "gridMusavirCari", "Mükellef Kodu|Soyadı (Ünvanı)|Adı|Yetkili|MuhKod Ftr Müşavir Karşılık (B)*"},
        {0, false, 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grid);
        // The office's own kind is fixed at 5 because only names are compared here; the lists that
        // change with it follow below.
        const MdlOto::AyarFormu f = MdlOto::entegrasyonFormu(c.entType, c.ofis, c.kind, 5);
        EXPECT_EQ(f.grid, QString::fromUtf8(c.grid));
        EXPECT_EQ(alanlar(f).join(u'|'), QString::fromUtf8(c.fields));
    }
    // The client's document kinds follow what the office issues; the record kinds the client's ledger.
    EXPECT_TRUE(MdlOto::entegrasyonFormu(0, false, 2, 3).kolonlar[0].liste.contains(QStringLiteral("IN ( '1', '9', '10' )")));
    EXPECT_TRUE(MdlOto::entegrasyonFormu(0, false, 2, 5).kolonlar[0].liste.contains(QStringLiteral("IN ( '13' )")));
    EXPECT_TRUE(MdlOto::entegrasyonFormu(0, false, 2, 5).kolonlar[3].liste.contains(QStringLiteral("'179'")));
    EXPECT_TRUE(MdlOto::entegrasyonFormu(0, false, 5, 5).kolonlar[3].liste.contains(QStringLiteral("'180'")));
    // The office's kinds 1, 7 and 8 are the ones giderBelgeTuru turns into 1, 9 and 10, the list a
    // client gets when the office's kind is 3. The two lists and the mapping have to be changed
    // together.
    EXPECT_TRUE(MdlOto::entegrasyonFormu(0, true, 3, 3).kolonlar[0].liste.contains(QStringLiteral("'1', '7', '8'")));
}

TEST(OtoIntegrationSettingsRules, TheMappingTheAvailabilityTextsAndTheSaveRule)
{
    // Several kinds change their number on the way from the office's income to the client's
    // expense, such as 7 to 9 and 10 to 13. Both 4 and 12 lead to 4, so the mapping cannot be
    // turned round, and a kind without a partner gives an empty text.
    for (const auto &[in, out] : {std::pair{"1", "1"}, std::pair{"7", "9"}, std::pair{"8", "10"}, std::pair{"4", "4"},
                                  std::pair{"10", "13"}, std::pair{"12", "4"}, std::pair{"5", ""}, std::pair{"", ""}})
        EXPECT_EQ(MdlOto::giderBelgeTuru(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    // The number works as two bits: 1 says the office's file was found, 2 the client's. So 1
    // reports the client's file as missing, 2 the office's, and 3 leaves nothing to report.
    EXPECT_EQ(MdlOto::entegrasyonDurumMesaji(0), QStringLiteral("Müşavir ve Mükellef entegrasyon dosyaları bulunamadı!"));
    EXPECT_EQ(MdlOto::entegrasyonDurumMesaji(1), QStringLiteral("Mükellef entegrasyon dosyası bulunamadı!"));
    EXPECT_EQ(MdlOto::entegrasyonDurumMesaji(2), QStringLiteral("Müşavir entegrasyon dosyası bulunamadı!"));
    EXPECT_EQ(MdlOto::entegrasyonDurumMesaji(3), QString());

    const MdlOto::AyarFormu f = MdlOto::entegrasyonFormu(0, true, 3, 3);
    // Every field of the form has a usable value here. Each check below spoils one of them, so the
    // reason for a refusal is clear.
    QHash<QString, QVariant> v{{"fld_02_gelirBelgeTuruKoduæ", "7"}, {"MuhKod Ftr Matrah (A)", "600.01"}, {"MuhKod Ftr Kdv (A)", "391.01"},
                               {"Varsayılan Kdv Oranı", 20}};
    EXPECT_TRUE(MdlOto::kaydetEtkin(f, v)) << "headings need no value";
    v.insert(QStringLiteral("Varsayılan Kdv Oranı"), 0);
    EXPECT_FALSE(MdlOto::kaydetEtkin(f, v)) << "a rate of 0";
    // The rate is put back first, so that only the blank account can cause the next refusal.
    v.insert(QStringLiteral("Varsayılan Kdv Oranı"), 20);
    v.insert(QStringLiteral("MuhKod Ftr Kdv (A)"), QStringLiteral("  "));
    EXPECT_FALSE(MdlOto::kaydetEtkin(f, v)) << "a blank account";

    // Entries that are empty or hold only blanks take the given account, in the caller's own list.
    // The positions returned, 1 and 2, are the ones that were filled.
    QList<QString> accounts{QStringLiteral("120.01"), QString(), QStringLiteral(" "), QStringLiteral("120.09")};
    EXPECT_EQ(MdlOto::tumuneKopyala(&accounts, QStringLiteral("120.05")), (QList<int>{1, 2}));
    EXPECT_EQ(accounts, (QList<QString>{"120.01", "120.05", "120.05", "120.09"})) << "set accounts are left";
}

class OtoIntegrationSettings : public OtoDbTest
{
protected:
    // The second taxpayer is the ledger that client A is linked to by the name "MUHF.muh"; the
    // account check needs it to have a chart to open.
    Taxpayers taxpayers() const override { return {{6, QStringLiteral("OFIS"), 2024}, {3, QStringLiteral("MUHF"), 2024}}; }
    void SetUp() override
    {
        OtoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (count(QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE [Mükellef Kodu] = '( MALİ MÜŞAVİR )'")) == 0)
            client(MdlOto::maliMusavirKodu(), QStringLiteral("Ofis"));
        // Client A is linked to a ledger and B is not. B gets a receivable account of its own, so
        // a save meant for A that reached B would be seen.
        client(QStringLiteral("A"), QStringLiteral("Alfa"), 3, QStringLiteral("MUHF.muh"));
        client(QStringLiteral("B"), QStringLiteral("Beta"));
        run(QStringLiteral("UPDATE Mukellef SET [MuhKod Ftr Müşavir Karşılık (B)] = '120.01' WHERE [Mükellef Kodu] = 'B'"));
    }
};

TEST_P(OtoIntegrationSettings, TheOfficeSaveSetsTheMappedExpenseKindOnEveryRecordInOneUnit)
{
    const MdlOto::AyarFormu f = MdlOto::entegrasyonFormu(0, true, 3, 3);
    QString error;
    // The office's values go to OTO_Firma, while the expense kind goes to the Mukellef rows. The
    // chosen 7 is stored there as 9, on both clients and on the office's own row.
    ASSERT_TRUE(MdlOto::ayarKaydet(year(), f, MdlOto::maliMusavirKodu(),
                                   {{"fld_02_gelirBelgeTuruKoduæ", "7"}, {"MuhKod Ftr Matrah (A)", "600.01"},
                                    {"MuhKod Ftr Kdv (A)", "391.01"}, {"Varsayılan Kdv Oranı", 20}},
                                   &error))
        << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT fld_02_gelirBelgeTuruKoduæ, [MuhKod Ftr Matrah (A)], [MuhKod Ftr Kdv (A)], [Varsayılan Kdv Oranı] "
                                  "FROM OTO_Firma")),
              QStringLiteral("7|600.01|391.01|20"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Mükellef Kodu], fld_02_giderBelgeTuruKoduæ FROM Mukellef ORDER BY [Mükellef Kodu]")),
              QStringLiteral("( MALİ MÜŞAVİR )|9;A|9;B|9"));
    QHash<QString, QVariant> back;
    // The same form that guided the save guides the reading, and the values come back under their
    // field names.
    ASSERT_TRUE(MdlOto::ayarOku(year(), f, MdlOto::maliMusavirKodu(), &back, &error));
    EXPECT_EQ(back.value(QStringLiteral("MuhKod Ftr Kdv (A)")).toString(), QStringLiteral("391.01"));
}

TEST_P(OtoIntegrationSettings, AClientsSaveAndTheReceivableAccountsTouchOnlyTheirRows)
{
    const MdlOto::AyarFormu f = MdlOto::entegrasyonFormu(0, false, 3, 3);
    QString error;
    // With a client's code the values go to that client's Mukellef row and not to OTO_Firma.
    ASSERT_TRUE(MdlOto::ayarKaydet(year(), f, QStringLiteral("A"), {{"MuhKod Ftr Gider (B)", "770.01"}, {"MuhKod Ftr Kdv (B)", "191.01"}},
                                   &error))
        << error.toStdString();
    // Takes pairs of client code and account. B is not in the list and must keep its 120.01, and
    // its expense and VAT accounts stay Null.
    ASSERT_TRUE(MdlOto::cariKodlariKaydet(year(), {{QStringLiteral("A"), QStringLiteral("120.02")}}, &error)) << error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Mükellef Kodu], [MuhKod Ftr Gider (B)], [MuhKod Ftr Kdv (B)], [MuhKod Ftr Müşavir Karşılık (B)] "
                                  "FROM Mukellef WHERE [Mükellef Kodu] IN ( 'A', 'B' ) ORDER BY [Mükellef Kodu]")),
              QStringLiteral("A|770.01|191.01|120.02;B|null|null|120.01"));
}

TEST_P(OtoIntegrationSettings, ATypedAccountIsCheckedOnTheLinkedLedgersChart)
{
    QString error;
    // Opens the database of the ledger that client A is linked to for 2024. A failure gives an
    // empty pointer and a reason in error, so the pointer is checked before use.
    qx::DbConnectionPtr chart = MdlOto::CodeToMukCN(QStringLiteral("A"), 2024, year(), &error);
    ASSERT_TRUE(chart) << error.toStdString();
    // The last column decides whether an account can be posted to: 120 with 0 is a main account,
    // and 120.01 with -1 is a detail account.
    for (const auto &[code, detail] : {std::pair{"120", 0}, std::pair{"120.01", -1}})
        run(chart, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'H', ? )"),
            {QString::fromUtf8(code), detail});
    // An empty text means the account is accepted. A main account and an account missing from the
    // chart are refused with different messages, so the user knows whether to go one level deeper
    // or to choose another.
    EXPECT_EQ(MdlOto::hesapKoduMesaji(QStringLiteral("120.01"), chart), QString());
    EXPECT_EQ(MdlOto::hesapKoduMesaji(QStringLiteral("120"), chart),
              QStringLiteral("Yazdığınız Hesap Kodu Kebir Düzeyinde.\nLütfen Bir Muavin Hesap Seçiniz."));
    EXPECT_EQ(MdlOto::hesapKoduMesaji(QStringLiteral("999.99"), chart),
              QStringLiteral("Yazdığınız Hesap Kodu Bulunamadı.\nLütfen Listeden Bir Hesap Seçiniz."));
    // The connection was opened for this test alone, so the test closes it itself.
    chart->close();
}

// The fixture named here covers only the database tests; the two rule tests above are plain TEST
// cases and need no engine.
QUXOR_ENGINE_SUITE(OtoIntegrationSettings);

}  // namespace
