// E-ledger rent contracts: the card's line rules without a database, the
// card's one-transaction save, and the monthly rent run over three
// taxpayers of one year, on both engines.

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "isl/ortak/core/DftrBynKira.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

namespace dftrbyn_kira {

using namespace DftrBynKira;

// The call needs its parentheses: u8 directly before a quote is the language's own literal prefix,
// not this function.
QString u8(const char *s) { return QString::fromUtf8(s); }
// The tables hold dates as day numbers, so tests bind and compare them as doubles.
double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

// The two rates differ so that a result shows which code was looked up. The rates in the common
// database are checked separately below.
const QHash<QString, double> kOranlar{{QStringLiteral("041"), 20.0}, {QStringLiteral("042"), 15.0}};

TEST(EKiraRules, CopyingDownFromLineFourRecomputesEachLineAndLeavesTheFirstThree)
{
    Kart k = yeniKart(2);
    k.satirlar[0].insert(u8("fld_02_tutaræ"), 500.0);
    // The start index counts from zero, so 3 is the April line. The value goes into that line and
    // those below it, and the rules then run on each: 10000 at 20 percent gives a withholding of
    // 2000.
    asagiKopyala(k.satirlar, 3, u8("fld_02_tutaræ"), 10000.0, kOranlar);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 1);
        const Satir &s = k.satirlar.at(i);
        EXPECT_EQ(s.value(u8("fld_00_monthæ")).toInt(), i + 1);
        if (i < 3) {
            EXPECT_EQ(s.value(u8("fld_02_tutaræ")).toDouble(), i == 0 ? 500.0 : 0.0);
            // The 500 was put straight into the first line without running a rule, so its
            // withholding is still empty. A value here would mean that the copy had touched lines
            // above its start.
            EXPECT_TRUE(qx::isEmptyOrNull(s.value(u8("fld_02_stopajTutariæ"))));
        } else {
            EXPECT_EQ(s.value(u8("fld_02_tutaræ")).toDouble(), 10000.0);
            EXPECT_EQ(s.value(u8("fld_02_stopajTutariæ")).toDouble(), 2000.0);
            EXPECT_EQ(s.value(u8("fld_02_kdvæ")).toDouble(), 0.0);
        }
    }
}

TEST(EKiraRules, ColumnRulesOfALine)
{
    // Each case edits one column of a fresh line and checks one field that must follow from it.
    const struct {
        const char *name;
        const char *column;
        QVariant value;
        const char *field;
        QVariant expected;
    } cases[] = {
        {"record type 3 brings sub-type 1", "fld_02_giderKayitTuruKoduæ", QStringLiteral("3"), "fld_02_giderKayitAltTuruKoduæ",
         QStringLiteral("1")},
        {"record type 4 brings sub-type 165", "fld_02_giderKayitTuruKoduæ", QStringLiteral("4"), "fld_02_giderKayitAltTuruKoduæ",
         QStringLiteral("165")},
        {"a withholding code brings its rate", "fld_02_stopajKoduæ", QStringLiteral("042"), "fld_02_stopajOraniæ", 15.0},
        {"the rate's amount follows the code", "fld_02_stopajKoduæ", QStringLiteral("042"), "fld_02_stopajTutariæ", 150.0},
        {"no code, no withholding", "fld_02_stopajKoduæ", QString(), "fld_02_stopajTutariæ", 0.0},
        {"a VAT rate computes the VAT, rounded", "fld_02_kdvOraniæ", 18.0, "fld_02_kdvæ", 180.0},
        {"'Kdv'siz' zeroes the VAT", "fld_02_kdvsizIslemæ", true, "fld_02_kdvæ", 0.0},
        {"'Kdv'siz' zeroes the VAT rate", "fld_02_kdvsizIslemæ", true, "fld_02_kdvOraniæ", 0.0},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        Satir s = varsayilanSatir(2, 1, bosAnahtar());
        // The amount of 1000 makes the results easy to trace: 15 percent is 150 and 18 percent is
        // 180. The VAT starts at rate 20 and amount 200, so a rule that did not run would leave
        // those values behind.
        s.insert(u8("fld_02_tutaræ"), 1000.0);
        s.insert(u8("fld_02_kdvOraniæ"), 20.0);
        s.insert(u8("fld_02_kdvæ"), 200.0);
        // The new value must be in the line before satirKurali is called, since the rule is given
        // only the column's name and reads the value from the line.
        s.insert(u8(tc.column), tc.value);
        satirKurali(s, u8(tc.column), kOranlar);
        // Compared as text, since the variants may hold different number types. A field that was
        // not written gives an empty text and so differs from "0".
        EXPECT_EQ(s.value(u8(tc.field)).toString(), tc.expected.toString());
    }
    // The reverse of the record type rule above: type 4 brings sub-type 165, and 165 leads back to
    // type 4.
    EXPECT_EQ(turOfAltTur(QStringLiteral("165")), QStringLiteral("4"));
    // The defaults depend on the ledger, the first argument: ledger 5 starts with sub-type 1. The
    // second argument is the month, which is written by name into the description.
    EXPECT_EQ(varsayilanSatir(5, 2, bosAnahtar()).value(u8("fld_02_giderKayitAltTuruKoduæ")).toString(), QStringLiteral("1"));
    EXPECT_EQ(varsayilanSatir(2, 3, bosAnahtar()).value(u8("fld_02_aciklamaæ")).toString(), QStringLiteral(" Kira bedeli ( Mart )"));
}

TEST(EKiraRules, RecordDayWithinTheLinesMonthAndNamesOfTheMessages)
{
    // The day is checked against the real calendar: 29 February passes in the leap year 2024 and
    // fails in 2023. Day 0 is refused like a day past the month's end.
    const struct {
        int year, month, day;
        bool ok;
    } cases[] = {{2024, 2, 31, false}, {2024, 2, 29, true}, {2023, 2, 29, false}, {2023, 2, 28, true},
                 {2024, 4, 31, false}, {2024, 1, 31, true},  {2024, 1, 0, false}};
    for (const auto &tc : cases)
        EXPECT_EQ(gunGecerli(tc.year, tc.month, tc.day), tc.ok) << tc.year << "-" << tc.month << "-" << tc.day;
    // Names fill a field of exactly 50 characters so that the messages line up. Sixty characters
    // are cut to 47 plus three dots, while exactly 50 stay whole.
    EXPECT_EQ(adAlani(QStringLiteral("Demo")), QStringLiteral("Demo").leftJustified(50));
    const QString longName(60, u'x');
    EXPECT_EQ(adAlani(longName), QString(47, u'x') + QStringLiteral("..."));
    EXPECT_EQ(adAlani(QString(50, u'y')), QString(50, u'y'));
}

class EKira : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override
    {
        // Three taxpayers of the same year, each with a file of its own. ABC's is the one that
        // year() opens, so the tests read a run's result there.
        return {{2, QStringLiteral("ABC"), 2024}, {2, QStringLiteral("DEF"), 2024}, {2, QStringLiteral("GHI"), 2024}};
    }
    // The line hook is module state. Left set, one that refuses a month would make later saves
    // fail as well.
    void resetModuleState() override { setSatirKancasi({}); }

    // A contract of the taxpayer's file with its twelve lines, March at `amount`.
    void contract(const QString &folder, const QString &ref, bool on, double amount, const QString &docType = QStringLiteral("8"))
    {
        // Written straight into the named taxpayer's file, since year() reaches only one of the
        // three.
        const QString file = yearFile(2, folder, 2024);
        runOnFile(file, u8("INSERT INTO tbl_kiraMacæ ( fld_00_refæ, fld_00_stateæ, fld_02_tcknVknæ, fld_02_soyadæ ) "
                           "VALUES ( ?, ?, '12345678901', 'Mal Sahibi' )"),
                  {ref, on});
        // Only March carries an amount, with 20 percent of it as withholding, so 1000 brings 200.
        // The other months hold 0, which lets a test ask for a month with nothing due. Every line
        // names day 15, from which the document's date is made.
        for (int m = 1; m <= 12; ++m)
            runOnFile(file,
                      u8("INSERT INTO tbl_kiraDacæ ( fld_01_macRefæ, fld_00_monthæ, fld_00_stateæ, fld_00_dayæ, "
                         "fld_02_giderBelgeTuruKoduæ, fld_02_alisTuruKoduæ, fld_02_giderKayitTuruKoduæ, fld_02_giderKayitAltTuruKoduæ, "
                         "fld_02_aciklamaæ, fld_02_tutaræ, fld_02_kdvsizIslemæ, fld_02_stopajKoduæ, fld_02_stopajOraniæ, "
                         "fld_02_stopajTutariæ ) VALUES ( ?, ?, True, 15, ?, '1', '4', '165', 'Kira', ?, True, '041', 20, ? )"),
                      {ref, m, docType, m == 3 ? amount : 0.0, m == 3 ? amount * 0.2 : 0.0});
    }
    void firm(const QString &folder, const QString &codes)
    {
        // The firm's dates cover the whole of 2024. A run checks both this range and the activity
        // codes before it writes a document.
        runOnFile(yearFile(2, folder, 2024),
                  u8("INSERT INTO ISL_Firma ( [Adı], [Faaliyet Kodu], [İlk Tarih], [Son Tarih] ) VALUES ( ?, ?, ?, ? )"),
                  {folder, codes, day(2024, 1, 1), day(2024, 12, 31)});
    }
    QString folderOf(const QString &kayitBolumu) const
    {
        // The directory path ends in a separator, and fileName() of such a path is empty, so the
        // last character is cut off first.
        return QFileInfo(mdlQuxorDB::puMukDirOf_str(2, kayitBolumu).chopped(1)).fileName();
    }
    // The folder of ABC is passed as the current taxpayer. Without toplu only that one is offered;
    // with it, the others that have rent due in the month come as well.
    QList<Aday> offered(bool toplu, QStringList *messages = nullptr)
    {
        MdlQuxorGenel::MKLProcess(2, 0, 1);
        const AdayListesi l = adaylar(2, 2024, 3, folderOf(QStringLiteral("ABC")), toplu);
        if (messages)
            *messages = l.mesajlar;
        return l.adaylar;
    }
    // "ref|amount" of the heads kept, then those marked for the service's delete.
    QString heads()
    {
        // The slash parts kept heads from marked ones, so a test can take either side with
        // section(). Ordering by key lets two results be compared as whole texts.
        return rows(u8("SELECT fld_00_refæ, fld_02_belgeTutariæ FROM tbl_isl_giderMacæ WHERE fld_02_deletedæ = False ORDER BY fld_00_refæ")) +
               u'/' + rows(u8("SELECT fld_00_refæ, fld_02_belgeTutariæ FROM tbl_isl_giderMacæ WHERE fld_02_deletedæ = True ORDER BY fld_00_refæ"));
    }
};

TEST_P(EKira, ANewCardSavedTwiceKeepsItsFirstKeyAndReadsBackTwelveLinesInMonthOrder)
{
    Kart k = yeniKart(2);
    k.mac.insert(u8("fld_02_soyadæ"), u8("Çınar"));
    QString err;
    ASSERT_TRUE(kartKaydet(year(), k, &err)) << err.toStdString();
    // The first save writes the new key back into the card, replacing the empty one. The second
    // save therefore finds the stored contract instead of adding another.
    const QString key = k.mac.value(u8("fld_00_refæ")).toString();
    EXPECT_NE(key, bosAnahtar());
    EXPECT_EQ(key, key.toLower());
    // 36 characters are 32 hexadecimal digits and four hyphens: the identifier is kept without
    // braces and in lower case.
    EXPECT_EQ(key.size(), 36);
    k.satirlar[5].insert(u8("fld_02_tutaræ"), 750.0);
    ASSERT_TRUE(kartKaydet(year(), k, &err)) << err.toStdString();
    EXPECT_EQ(k.mac.value(u8("fld_00_refæ")).toString(), key);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraMacæ")), 1);
    // Still twelve lines, not 24: saving again must not add a second set to the contract.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraDacæ")), 12);

    // Stored out of month order, read back in it.
    run(u8("UPDATE tbl_kiraDacæ SET fld_00_monthæ = 13 WHERE fld_00_monthæ = 1"));
    run(u8("UPDATE tbl_kiraDacæ SET fld_00_monthæ = 1 WHERE fld_00_monthæ = 13"));
    Kart back;
    ASSERT_TRUE(kartOku(year(), key, &back, &err)) << err.toStdString();
    ASSERT_EQ(back.satirlar.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(back.satirlar.at(i).value(u8("fld_00_monthæ")).toInt(), i + 1);
    EXPECT_EQ(back.satirlar.at(5).value(u8("fld_02_tutaræ")).toDouble(), 750.0);
    EXPECT_EQ(back.mac.value(u8("fld_02_soyadæ")).toString(), u8("Çınar"));

    // The shipped rent codes of the business ledger with their rates.
    QHash<QString, double> rates;
    // The rates come from the common database, filtered by ledger. The whole map is compared, so a
    // code of another ledger slipping in would fail here too.
    ASSERT_TRUE(stopajOranlari(common(), 2, &rates, &err)) << err.toStdString();
    EXPECT_EQ(rates, (QHash<QString, double>{{QStringLiteral("041"), 20.0}, {QStringLiteral("042"), 20.0}}));

    ASSERT_TRUE(kartSil(year(), key, &err)) << err.toStdString();
    // The lines must go together with their contract; otherwise rows would remain that point to a
    // key that no longer exists.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraDacæ")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraMacæ")), 0);
}

TEST_P(EKira, AFailureHalfWayThroughASaveLeavesTheCardAsItWas)
{
    Kart k = yeniKart(2);
    QString err;
    // The hook is asked with the month of a line, and false makes the save fail there. Stopping at
    // July rather than at the first month tests that work already done is undone.
    setSatirKancasi([](int month) { return month != 7; });
    EXPECT_FALSE(kartKaydet(year(), k, &err));
    EXPECT_FALSE(err.isEmpty());
    // The card in memory must keep its empty key as well. With the key of a contract that was
    // rolled back, the next save would take the card for a stored one.
    EXPECT_EQ(k.mac.value(u8("fld_00_refæ")).toString(), bosAnahtar());
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraMacæ")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraDacæ")), 0);

    setSatirKancasi({});
    ASSERT_TRUE(kartKaydet(year(), k, &err)) << err.toStdString();
    // From index 0 all twelve lines get 900, while the stored ones hold 0. Even a single line kept
    // from the broken save would then show up in the count below.
    asagiKopyala(k.satirlar, 0, u8("fld_02_tutaræ"), 900.0, kOranlar);
    k.mac.insert(u8("fld_02_soyadæ"), QStringLiteral("Yeni"));
    setSatirKancasi([](int month) { return month != 7; });
    EXPECT_FALSE(kartKaydet(year(), k, &err));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraDacæ WHERE fld_02_tutaræ <> 0")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_kiraMacæ WHERE fld_02_soyadæ = 'Yeni'")), 0);
}

TEST_P(EKira, TheTaxpayersOfferedForAMonth)
{
    contract(QStringLiteral("ABC"), QStringLiteral("a"), true, 1000);
    contract(QStringLiteral("DEF"), QStringLiteral("b"), false, 1000);  // contract off
    contract(QStringLiteral("DEF"), QStringLiteral("c"), true, 0);      // nothing due in March
    contract(QStringLiteral("GHI"), QStringLiteral("d"), true, 500);
    const QList<Aday> alone = offered(false);
    // Asserted rather than expected, because first() on an empty list is not allowed.
    ASSERT_EQ(alone.size(), 1);
    EXPECT_TRUE(alone.first().isaretli);
    EXPECT_TRUE(alone.first().yol.endsWith(QStringLiteral("2024isl.wdb"))) << alone.first().yol.toStdString();

    QStringList messages;
    const QList<Aday> all = offered(true, &messages);
    // ABC comes first and ticked, GHI follows unticked. DEF is absent for two separate reasons:
    // one contract is switched off, the other has no amount in March.
    ASSERT_EQ(all.size(), 2) << messages.join(u'\n').toStdString();
    EXPECT_EQ(all.at(0).yol, alone.first().yol);
    EXPECT_TRUE(all.at(0).isaretli);
    EXPECT_FALSE(all.at(1).isaretli);
    EXPECT_TRUE(all.at(1).yol.contains(QStringLiteral("GHI"))) << all.at(1).yol.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // The count depends on month and year. February holds no amount and 2018 gives 0 for the same
    // file, while month 0 looks at the whole year and finds the contract through March.
    EXPECT_EQ(pf_lng_kira(year(), 3, 2018), 0);
    EXPECT_EQ(pf_lng_kira(year(), 2, 2024), 0);
    EXPECT_EQ(pf_lng_kira(year(), 0, 2024), 1);
}

TEST_P(EKira, ARunWritesOnceOverwritesBeforeUploadAndReplacesAfterIt)
{
    firm(QStringLiteral("ABC"), QStringLiteral("471101,0111"));  // the line takes the main code
    firm(QStringLiteral("GHI"), QString());
    contract(QStringLiteral("ABC"), QStringLiteral("a"), true, 1000);
    contract(QStringLiteral("GHI"), QStringLiteral("d"), true, 500);
    QList<Aday> ticked = offered(true);
    ASSERT_EQ(ticked.size(), 2);
    // Outside the current taxpayer candidates come unticked, so GHI is ticked by hand. The name
    // set here is the one that its message must show.
    ticked[1].isaretli = true;
    ticked[1].ad = QStringLiteral("GHI Ltd");

    Calisma r = calistir(2, 2024, 3, ticked);
    // A taxpayer without an activity code is left out with a message, and the run still writes the
    // other's document.
    EXPECT_EQ(r.belgeler, 1);
    ASSERT_EQ(r.mesajlar.size(), 1);
    EXPECT_EQ(r.mesajlar.first(), adAlani(QStringLiteral("GHI Ltd")) + QStringLiteral(" - 'Faaliyet Kodu' kontrol edilmeli!'"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ")), 1);
    // The line keeps the full 1000, but the document total is what is paid out: 1000 less the
    // withholding of 200 is 800.
    EXPECT_EQ(rows(u8("SELECT D.fld_02_tutaræ, D.fld_02_stopajTutariæ, D.fld_02_naceKoduæ, M.fld_02_soyadæ, M.fld_02_belgeTutariæ "
                      "FROM tbl_isl_giderMacæ M INNER JOIN tbl_isl_giderDacæ D ON D.fld_01_refæ = M.fld_00_refæ")),
              QStringLiteral("1000|200|471101|Mal Sahibi|800"));
    // The date joins the run's year and month with the day of the contract line, here 15.
    EXPECT_EQ(value(u8("SELECT fld_02_belgeTarihiæ FROM tbl_isl_giderMacæ")).toDouble(), day(2024, 3, 15));
    const QString first = heads();

    // Not yet uploaded (Null, then an empty identifier): overwritten in place.
    run(u8("UPDATE tbl_kiraDacæ SET fld_02_tutaræ = 1200, fld_02_stopajTutariæ = 240 WHERE fld_00_monthæ = 3"));
    // The first two passes must reuse the stored document, since Null and an empty text both mean
    // not uploaded. The third has an identifier, so the old head is marked as deleted and a new
    // one written.
    for (const QVariant &id : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("GIB-1"))}) {
        // No key is needed in this UPDATE: at the start of each of the three passes there is only
        // one head.
        run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_idæ = ?"), {id});
        r = calistir(2, 2024, 3, {ticked.first()});
        EXPECT_TRUE(r.mesajlar.isEmpty()) << r.mesajlar.join(u'\n').toStdString();
    }
    // One line for the marked document and one for its replacement. A pass that had inserted
    // instead of overwriting would have left more.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ")), 2);
    const QString ref = first.section(u'|', 0, 0);
    const QString now = heads();
    // The old document also shows 960, 1200 less 240, because the first pass had already
    // overwritten its 800. Its key is unchanged, whereas the kept one has a new key.
    EXPECT_EQ(now.section(u'/', 1), ref + QStringLiteral("|960"));
    EXPECT_NE(now.section(u'/', 0, 0).section(u'|', 0, 0), ref);
    EXPECT_EQ(now.section(u'/', 0, 0).section(u'|', 1), QStringLiteral("960"));

    // The replacement is the document of the month now: a further run overwrites it in place.
    r = calistir(2, 2024, 3, {ticked.first()});
    EXPECT_TRUE(r.mesajlar.isEmpty()) << r.mesajlar.join(u'\n').toStdString();
    // The same text as before means that the replacement kept its key and that nothing further was
    // marked as deleted.
    EXPECT_EQ(heads(), now);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ")), 2);
}

TEST_P(EKira, SkippedAndWarnedTaxpayersOfARun)
{
    firm(QStringLiteral("ABC"), QStringLiteral("471101"));
    contract(QStringLiteral("ABC"), QStringLiteral("a"), true, 1000, QStringLiteral("19"));
    // Built by hand, so calistir has to check the taxpayer itself instead of relying on what
    // adaylar filters out.
    const Aday abc{QStringLiteral("ABC"), yearFile(2, QStringLiteral("ABC"), 2024), true};

    // February has no amount, so the run writes nothing and gives a message that names the month.
    Calisma r = calistir(2, 2024, 2, {abc});
    EXPECT_EQ(r.belgeler, 0);
    ASSERT_EQ(r.mesajlar.size(), 1);
    EXPECT_TRUE(r.mesajlar.first().contains(QStringLiteral("Şubat"))) << r.mesajlar.first().toStdString();

    r = calistir(2, 2024, 3, {abc});
    // A missing document number is only a warning: the document is written and counted, and the
    // message comes in addition.
    EXPECT_EQ(r.belgeler, 1);
    EXPECT_EQ(r.mesajlar, QStringList{adAlani(QStringLiteral("ABC")) + QStringLiteral(" - Evrak seri-sıra no alanları girilmeli!")});

    // The document of the earlier run is removed, so that the count of 0 at the end proves that
    // the refused run wrote nothing.
    run(u8("DELETE FROM tbl_isl_giderDacæ"));
    run(u8("DELETE FROM tbl_isl_giderMacæ"));
    // The firm now begins on 1 April, after the month of the run, so March is refused.
    run(u8("UPDATE ISL_Firma SET [İlk Tarih] = ?"), {day(2024, 4, 1)});
    r = calistir(2, 2024, 3, {abc});
    EXPECT_EQ(r.mesajlar, QStringList{adAlani(QStringLiteral("ABC")) + QStringLiteral(" - Firma tarih aralıkları uygun değil!..")});
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ")), 0);

    // For a file that cannot be opened the message gives the quoted path instead of the padded
    // name.
    const Aday missing{QStringLiteral("Yok"), root() + QStringLiteral("yok/2024isl.wdb"), true};
    r = calistir(2, 2024, 3, {missing});
    EXPECT_EQ(r.mesajlar, QStringList{u'\'' + missing.yol + QStringLiteral("' dosyası sorunlu.")});
}

QUXOR_ENGINE_SUITE(EKira);

}  // namespace dftrbyn_kira
