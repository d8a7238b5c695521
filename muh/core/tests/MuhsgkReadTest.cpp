// The withholding and social-security declaration read from the journal on
// both engines: the documents of the declared span by the table-11
// definitions (party split, "%%" and wildcard descriptions, identity lengths,
// document dates, opening, closing and inactive vouchers left out, special
// codes), the page reads they feed, and a failed reading that takes nothing
// of the period's documents with it.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_Muhsgk.h"
#include "qxrforms/beyan/core/BeyanDongu.h"

namespace {

QString ms(const char *s) { return QString::fromUtf8(s); }

class MuhsgkRead : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *c : {"770.01", "770.02", "360.01", "360.02"})
            account(ms(c), QStringLiteral("MUAVİN"), true);
        run(QStringLiteral("DELETE FROM Byn_Stp_Tanim"));
        run(mdlQuxorDB::puCn_ado(4), QStringLiteral("DELETE FROM GNL_Aciklama"));
        // The rent (41) from 770.01 with its tax on 360.01; the freelance
        // fees (21) from 770.02 only on lines of special code 1 "SM".
        tanim(1, 11, 41, "+770.01", 0, "+360.01", 1);
        tanim(2, 11, 21, "+770.02", 0, "+360.02", 1, "SM");
        taraf("AHMET ALİ YILMAZ", "  Kızılay Mah. 1. Sok. No 3  ", "1234567890", "12345678901", "", 52);
        taraf("DENİZ KAYA", "Bornova", "", "1234567890", "", 52);
        taraf("O'NEIL LTD", "London", "", "", "9876543210", 826);
        taraf("MEHMET", "Konak", "", "22222222222", "", 52);
    }
    void tanim(int id, int tablo, int kod, const char *matrah, int baMatrah, const char *vergi, int baVergi, const char *ozel1 = "")
    {
        run(ms("INSERT INTO Byn_Stp_Tanim ( RowId, [Tablo No], Kod, [HKod Matrah], [BA Matrah], [HKod Vergi], [BA Vergi], "
               "[Özel Kod 1] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
            {id, tablo, kod, ms(matrah), baMatrah, ms(vergi), baVergi, ms(ozel1)});
    }
    void taraf(const char *unvan, const char *adres, const char *adresNo, const char *tc, const char *vkn, int ulke)
    {
        run(mdlQuxorDB::puCn_ado(4),
            ms("INSERT INTO GNL_Aciklama ( [Ünvanı], Adres, [Adres No], [TC Kimlik No], [Vergi Sicil No], [Ülkesi] ) VALUES ( ?, ?, ?, "
               "?, ?, ? )"),
            {ms(unvan), ms(adres), ms(adresNo), ms(tc), ms(vkn), ulke});
    }
    // A voucher header and its lines with their documents.
    struct Satir {
        const char *hesap;
        int ba;
        double tutar;
        const char *aciklama;
        const char *evrakNo = "";
        int evrakTur = 5;
        QDate evrakTarihi = {};
        const char *ozel1 = "";
    };
    void fis(qint64 id, const QDate &tarih, int tip, const QList<Satir> &satirlar, bool aktif = true)
    {
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, [Referans No], Tarih, [Fiş Tipi] ) VALUES ( ?, ?, ?, ?, ? )"),
            {id, aktif ? -1 : 0, id, qx::dayNumber(tarih), tip});
        for (const Satir &s : satirlar)
            run(ms("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama], [Evrak No], [Evrak Türü], "
                   "[Evrak Tarihi], [Özel Kod 1] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                {++satirNo_, id, ms(s.hesap), s.ba, s.tutar, ms(s.aciklama), ms(s.evrakNo), s.evrakTur,
                 s.evrakTarihi.isValid() ? QVariant(qx::dayNumber(s.evrakTarihi)) : QVariant(), ms(s.ozel1)});
    }
    MdlMuhasebe::StpBaglam baglam() const
    {
        return {year(), mdlQuxorDB::puCn_ado(2), mdlQuxorDB::puCn_ado(3), mdlQuxorDB::puCn_ado(4)};
    }
    BeyanDongu::Sonuc ocak()
    {
        return MdlMuhasebe::ps_xxx_stpMuhDataRead(baglam(), qint32(day(2024, 1, 1)), qint32(day(2024, 1, 31)));
    }
    QString belgeler()
    {
        return rows(ms("SELECT fld_00_tarihæ, fld_00_belgeNoæ, fld_00_adiæ, fld_00_soyadiæ, fld_00_tckNoæ, fld_00_vkNoæ, "
                       "fld_00_adresæ, fld_00_adresNoæ, fld_00_odemeTuræ, fld_00_ulkeKoduæ, fld_00_stopajKoduæ, fld_00_tutaræ, "
                       "fld_00_stopajTutariæ FROM tbl_bynMuhtasarDataæ ORDER BY fld_00_tarihæ, fld_00_belgeNoæ"));
    }
    static QString gun(int y, int m, int d) { return QString::number(qint64(day(y, m, d))); }

    qint64 satirNo_ = 500000;
};

TEST_P(MuhsgkRead, TheJournalGivesOneDocumentPerLineGroupWithItsPartyAndTax)
{
    run(mdlQuxorDB::puCn_ado(3), QStringLiteral("UPDATE GNL_EvrakTur SET [Stopaj] = 7 WHERE Ref = 3"));
    // Two rent lines of one receipt are one document; its tax line shares voucher, document and description.
    fis(1, QDate(2024, 1, 10), 3,
        {{"770.01", 0, 6000, "AHMET ALİ YILMAZ", "GP-1", 3}, {"770.01", 0, 4000, "AHMET ALİ YILMAZ", "GP-1", 3},
         {"360.01", 1, 2000, "AHMET ALİ YILMAZ", "GP-1", 3}, {"100.01", 1, 8000, "KASA"}});
    // A wildcard finds the party; its 10-character identity number is no identity number.
    fis(2, QDate(2024, 1, 25), 4,
        {{"770.01", 0, 1000, "DENİZ%", "K-2", 5, QDate(2024, 1, 20)}, {"360.01", 1, 200, "DENİZ%", "K-2", 5, QDate(2024, 1, 20)},
         {"320.01", 1, 800, "DENİZ%"}});
    // "%%" is not looked up; a one-word title splits into no name; a quote is only text.
    fis(3, QDate(2024, 1, 26), 4,
        {{"770.01", 0, 300, "%%", "K-3"}, {"770.01", 0, 100, "MEHMET", "K-4"}, {"770.01", 0, 50, "O'NEIL LTD", "K-5"},
         {"320.01", 1, 450, "X"}});
    // Freelance fees count only on special code "SM".
    fis(4, QDate(2024, 1, 27), 4,
        {{"770.02", 0, 500, "AHMET ALİ YILMAZ", "S-1", 5, {}, "SM"}, {"770.02", 0, 999, "AHMET ALİ YILMAZ", "S-2"},
         {"360.02", 1, 100, "AHMET ALİ YILMAZ", "S-1", 5, {}, "SM"}, {"320.01", 1, 1399, "X"}});
    // Opening, closing and inactive vouchers, and the next month, never count.
    fis(5, QDate(2024, 1, 2), 1, {{"770.01", 0, 111, "AHMET ALİ YILMAZ", "A-1"}, {"320.01", 1, 111, "X"}});
    fis(6, QDate(2024, 1, 31), 5, {{"770.01", 0, 222, "AHMET ALİ YILMAZ", "A-2"}, {"320.01", 1, 222, "X"}});
    fis(7, QDate(2024, 1, 15), 4, {{"770.01", 0, 333, "AHMET ALİ YILMAZ", "A-3"}, {"320.01", 1, 333, "X"}}, false);
    fis(8, QDate(2024, 2, 1), 4, {{"770.01", 0, 444, "AHMET ALİ YILMAZ", "A-4"}, {"320.01", 1, 444, "X"}});

    ASSERT_TRUE(ocak().ok);
    const QString y = ms("Bulunamadı");
    const QStringList beklenen = {
        gun(2024, 1, 10) + ms("|GP-1|AHMET ALİ|YILMAZ|12345678901||Kızılay Mah. 1. Sok. No 3|1234567890|7|52|041|10000|2000"),
        gun(2024, 1, 20) + ms("|K-2|DENİZ|KAYA|||Bornova||0|52|041|1000|200"),
        gun(2024, 1, 26) + ms("|K-3|") + y + ms("|") + y + ms("|||") + y + ms("||0|0|041|300|0"),
        gun(2024, 1, 26) + ms("|K-4|") + y + ms("|") + y + ms("|22222222222||Konak||0|52|041|100|0"),
        gun(2024, 1, 26) + ms("|K-5|O'NEIL|LTD||9876543210|London||0|826|041|50|0"),
        gun(2024, 1, 27) + ms("|S-1|AHMET ALİ|YILMAZ|12345678901||Kızılay Mah. 1. Sok. No 3|1234567890|0|52|021|500|100"),
    };
    EXPECT_EQ(belgeler(), beklenen.join(QLatin1Char(';')));

    // Reading the span again replaces its documents and keeps the others.
    run(ms("INSERT INTO tbl_bynMuhtasarDataæ ( fld_00_tarihæ, fld_00_stopajKoduæ, fld_00_tutaræ ) VALUES ( ?, '041', 9 )"),
        {day(2024, 2, 5)});
    ASSERT_TRUE(ocak().ok);
    EXPECT_EQ(count(ms("SELECT COUNT(*) FROM tbl_bynMuhtasarDataæ")), 7);
}

// The tax of a document is every tax line of its voucher with its document
// type, number and description, whatever their document dates and letter case.
TEST_P(MuhsgkRead, TheTaxOfADocumentIsEveryTaxLineOfItsKeyWhateverItsDateOrCase)
{
    fis(1, QDate(2024, 1, 10), 3,
        {{"770.01", 0, 1000, "DENİZ KAYA", "R-1", 5, QDate(2024, 1, 5)},
         {"360.01", 1, 120, "deniz kaya", "R-1"},
         {"360.01", 1, 80, "DENİZ KAYA", "r-1"},
         {"360.01", 1, 7, "DENİZ KAYA", "R-2"},
         {"100.01", 1, 793, "KASA"}});
    // Tax of another voucher with the same document is not this one's.
    fis(2, QDate(2024, 1, 11), 3, {{"360.01", 1, 55, "DENİZ KAYA", "R-1"}, {"100.01", 0, 55, "KASA"}});
    ASSERT_TRUE(ocak().ok);
    EXPECT_EQ(belgeler(), gun(2024, 1, 5) + ms("|R-1|DENİZ|KAYA|||Bornova||0|52|041|1000|200"));
}

// Every text reaches its document as it was typed, whatever characters it
// carries (the documents are written a column at a time on PostgreSQL), and
// many documents of one party take its fields each.
TEST_P(MuhsgkRead, TextsWithQuotesBackslashesAndBracesReachTheDocumentsAsTyped)
{
    const char *garip = "ÖZ \"KARDEŞ\" {A,B} \\ NULL";
    taraf(garip, "Sok. \"3\", {x}", "", "33333333333", "", 52);
    for (int i = 1; i <= 30; ++i)
        fis(100 + i, QDate(2024, 1, 1 + i % 28), 4,
            {{"770.01", 0, 100.0 + i, garip, i % 2 ? "NO \"1\\2\"" : "NULL", 5}, {"360.01", 1, 20, garip, i % 2 ? "NO \"1\\2\"" : "NULL", 5},
             {"320.01", 1, 80.0 + i, "X"}});
    ASSERT_TRUE(ocak().ok);
    EXPECT_EQ(count(ms("SELECT COUNT(*) FROM tbl_bynMuhtasarDataæ")), 30);
    EXPECT_EQ(rows(ms("SELECT DISTINCT fld_00_belgeNoæ, fld_00_adiæ, fld_00_soyadiæ, fld_00_tckNoæ, fld_00_adresæ, fld_00_aciklamaæ "
                      "FROM tbl_bynMuhtasarDataæ ORDER BY fld_00_belgeNoæ")),
              ms("NO \"1\\2\"|ÖZ \"KARDEŞ\" {A,B} \\|NULL|33333333333|Sok. \"3\", {x}|ÖZ \"KARDEŞ\" {A,B} \\ NULL;"
                 "NULL|ÖZ \"KARDEŞ\" {A,B} \\|NULL|33333333333|Sok. \"3\", {x}|ÖZ \"KARDEŞ\" {A,B} \\ NULL"));
    EXPECT_EQ(rows(ms("SELECT SUM( fld_00_tutaræ ), SUM( fld_00_stopajTutariæ ) FROM tbl_bynMuhtasarDataæ")), ms("3465|600"));
}

// A span read again holds what a first reading of it would write, whatever
// changed in the journal or in its documents since the last reading.
TEST_P(MuhsgkRead, ASpanReadAgainHoldsWhatAFirstReadingWouldWrite)
{
    const struct {
        const char *ne, *yil, *belge;  // a change to the journal, or to the documents
    } durumlar[] = {
        {"nothing changed", "", ""},
        {"an amount", "UPDATE MUH_YevmiyeDetay SET Tutar = 2500 WHERE Tutar = 2000", ""},
        {"the letter case of a description",
         "UPDATE MUH_YevmiyeDetay SET [Açıklama] = 'Deniz Kaya' WHERE [Açıklama] = 'DENİZ KAYA' AND BA = 0", ""},
        {"a voucher taken out", "UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE RowID = 2", ""},
        {"a name edited in the documents", "", "UPDATE tbl_bynMuhtasarDataæ SET fld_00_adiæ = 'ALİ' WHERE fld_00_belgeNoæ = 'GP-1'"},
        {"a stamp tax of the e-ledger reading", "", "UPDATE tbl_bynMuhtasarDataæ SET fld_00_dvTutariæ = 5 WHERE fld_00_belgeNoæ = 'GP-2'"},
        {"a document deleted", "", "DELETE FROM tbl_bynMuhtasarDataæ WHERE fld_00_belgeNoæ = 'GP-2'"},
        {"a document added", "",
         "INSERT INTO tbl_bynMuhtasarDataæ ( fld_00_tarihæ, fld_00_belgeNoæ, fld_00_stopajKoduæ ) SELECT fld_00_tarihæ, "
         "fld_00_belgeNoæ, fld_00_stopajKoduæ FROM tbl_bynMuhtasarDataæ WHERE fld_00_belgeNoæ = 'GP-1'"},
    };
    const QString tum = ms("SELECT fld_00_tarihæ, fld_00_belgeNoæ, fld_00_adiæ, fld_00_soyadiæ, fld_00_tutaræ, fld_00_stopajTutariæ, "
                           "fld_00_dvTutariæ, fld_00_aciklamaæ FROM tbl_bynMuhtasarDataæ ORDER BY fld_00_tarihæ, fld_00_belgeNoæ");
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ne);
        run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        run(ms("DELETE FROM tbl_bynMuhtasarDataæ"));
        fis(1, QDate(2024, 1, 10), 3,
            {{"770.01", 0, 10000, "AHMET ALİ YILMAZ", "GP-1", 3}, {"360.01", 1, 2000, "AHMET ALİ YILMAZ", "GP-1", 3},
             {"100.01", 1, 8000, "KASA"}});
        fis(2, QDate(2024, 1, 12), 3,
            {{"770.01", 0, 500, "DENİZ KAYA", "GP-2", 3}, {"360.01", 1, 100, "DENİZ KAYA", "GP-2", 3}, {"100.01", 1, 400, "KASA"}});
        ASSERT_TRUE(ocak().ok);
        if (*d.yil)
            run(ms(d.yil));
        if (*d.belge)
            run(ms(d.belge));
        ASSERT_TRUE(ocak().ok);
        const QString tekrar = rows(tum);
        run(ms("DELETE FROM tbl_bynMuhtasarDataæ"));
        ASSERT_TRUE(ocak().ok);
        EXPECT_EQ(tekrar, rows(tum));
        EXPECT_FALSE(tekrar.isEmpty() && *d.yil == 0);
    }
}

TEST_P(MuhsgkRead, TheReadStepFillsThePagesAndAFailureLeavesTheDocumentsAsTheyWere)
{
    fis(1, QDate(2024, 1, 10), 3,
        {{"770.01", 0, 10000, "AHMET ALİ YILMAZ", "GP-1", 3}, {"360.01", 1, 2000, "AHMET ALİ YILMAZ", "GP-1", 3},
         {"100.01", 1, 8000, "KASA"}});
    BeyanDongu::Dongu::Baglam b;
    b.tip = 1;
    b.cn = year();
    const BeyanMuhsgk::Donem d{1, QDate(2024, 1, 1), QDate(2024, 1, 31), true};
    BeyanDongu::kaydet(1, {[&](int) { return MdlMuhasebe::prStpRead(baglam(), d); }, {}, {}});
    BeyanDongu::Dongu dongu(b);
    ASSERT_TRUE(dongu.BynRead(1).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kod, [Açıklama], Matrah, Vergi FROM Byn_Stp_On WHERE [Dönem] = 1 AND [No] = 8")),
              ms("041|Gayrimenkul Kira Ödemeleri (GVK 94/5-a)|10000|2000"));
    EXPECT_EQ(rows(ms("SELECT [Tür Kodu], [Adı], [Soyadı], [Gayrı Safi Tutar], [Gelir Vergisi] FROM Byn_Stp_Arka WHERE [Dönem] = 1")),
              ms("041|AHMET ALİ|YILMAZ|10000|2000"));

    // A new voucher, then a reading that fails at its last step: the
    // documents and pages of the earlier reading stay.
    fis(2, QDate(2024, 1, 12), 3,
        {{"770.01", 0, 500, "DENİZ KAYA", "GP-2", 3}, {"360.01", 1, 100, "DENİZ KAYA", "GP-2", 3}, {"100.01", 1, 400, "KASA"}});
    run(mdlQuxorDB::puCn_ado(2), ms("UPDATE tbl_wq_queriesæ SET fld_00_commandæ = 'INSERT INTO Yok_Tablo ( a ) VALUES ( 1 )' WHERE "
                                    "fld_00_keyæ = 'byn_muhSgk_readData_arkaSayfa'"));
    const BeyanDongu::Sonuc r = dongu.BynRead(1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.hata.contains(ms("okunamadı; dönemin önceki değerleri korundu"))) << r.hata.toStdString();
    EXPECT_TRUE(r.hata.contains(ms("Arka sayfa okunamadı"))) << r.hata.toStdString();
    EXPECT_EQ(count(ms("SELECT COUNT(*) FROM tbl_bynMuhtasarDataæ")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Matrah FROM Byn_Stp_On WHERE [Dönem] = 1 AND [No] = 8")), QStringLiteral("10000"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Stp_Arka WHERE [Dönem] = 1")), 1);
    BeyanDongu::kaydiSil(1);
}

TEST_P(MuhsgkRead, RowTwoHundredSixIsTheStampTaxDefinitionOverTheSpan)
{
    account(QStringLiteral("360.09"), QStringLiteral("DAMGA"), true);
    fis(1, QDate(2024, 1, 10), 4, {{"770.01", 0, 100, "X"}, {"360.09", 1, 75.5, "X"}, {"320.01", 1, 24.5, "X"}});
    fis(2, QDate(2024, 1, 1), 1, {{"770.01", 0, 100, "X"}, {"360.09", 1, 60, "X"}, {"320.01", 1, 40, "X"}});
    double tutar = -1;
    const qint32 ilk = qint32(day(2024, 1, 1)), son = qint32(day(2024, 1, 31));
    ASSERT_TRUE(MdlMuhasebe::stpDamga206(year(), ilk, son, &tutar).ok);
    EXPECT_EQ(tutar, 0) << "no definition";
    tanim(9, 2, 6, "", 0, "+360.09", 1);
    ASSERT_TRUE(MdlMuhasebe::stpDamga206(year(), ilk, son, &tutar).ok);
    EXPECT_DOUBLE_EQ(tutar, 75.5) << "the opening voucher does not count";
}

// The stored definitions query lies in the shared database: a text that
// writes is refused and names the definitions, and nothing is written.
TEST_P(MuhsgkRead, AStoredDefinitionsQueryThatWritesIsRefused)
{
    run(mdlQuxorDB::puCn_ado(2), ms("UPDATE tbl_wq_queriesæ SET fld_00_commandæ = 'DELETE FROM Byn_Stp_Tanim' WHERE "
                                    "fld_00_keyæ = 'byn_muhSgk_tanimOku_tablo11'"));
    const BeyanDongu::Sonuc r = ocak();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.hata.contains(ms("Muhtasar tanımları okunamadı"))) << r.hata.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_Stp_Tanim")), 2);
}

QUXOR_ENGINE_SUITE(MuhsgkRead);

}  // namespace
