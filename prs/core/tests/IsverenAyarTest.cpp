// An employer's settings: the weekly rest days' names and ticks, the month
// lock cascade and strings, the definitions' usage by the timesheets and the
// switch-off rule, the incentive-law conversion, the e-government options and
// the new-employer card's rules.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Isveren.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "testing/PrintQt.h"


namespace {

using namespace MdlPersonel;

// Turns seven flags into text, 'x' for a set one and '.' for a clear one with index 0 leftmost, so
// a case can spell out the expected state and a failure shows which position differs.
QString ticks(const std::array<bool, 7> &t)
{
    QString s;
    for (bool b : t)
        s += b ? u'x' : u'.';
    return s;
}

// The names follow the order of the stored digits, while the ticks hold only which digits occur.
// Writing the ticks back therefore sorts the digits and drops whatever is not a day.
TEST(IsverenAyar, WeekDaysShowTheirNamesInStoredOrderAndTickTheirRows)
{
    struct Case {
        const char *digits, *names, *ticked, *back;
    };
    // Digit 1 is position 0 and digit 7 position 6, so "17" ticks both ends. "71" names Cumartesi
    // first yet comes back as "17". 8 is not a day: it adds no name and no tick, so "28" comes
    // back as "2".
    const Case cases[] = {
        {"17", "Pazar,Cumartesi", "x.....x", "17"},
        {"7", "Cumartesi", "......x", "7"},
        {"71", "Cumartesi,Pazar", "x.....x", "17"},
        {"", "", ".......", ""},
        {"8", "", ".......", ""},
        {"28", "Pazartesi", ".x.....", "2"},
    };
    for (const Case &c : cases) {
        const QString d = QString::fromUtf8(c.digits);
        EXPECT_EQ(prWeekDays_str(d, QStringLiteral(",")), QString::fromUtf8(c.names)) << c.digits;
        EXPECT_EQ(ticks(tatilGunIsaretleri(d)), QString::fromUtf8(c.ticked)) << c.digits;
        EXPECT_EQ(tatilGunMetni(tatilGunIsaretleri(d)), QString::fromUtf8(c.back)) << c.digits;
    }
}

TEST(IsverenAyar, ALockTickLocksTheMonthsUpToItAndOpensTheRestAndOnlyADigitOneLocks)
{
    KilitAylari m = kilitAylari(QStringLiteral("000000000000"));
    // Ticking month 5 sets months 1 to 5. The later call for month 1 starts from that state and
    // has to clear months 2 to 5 as well, which is how a tick also opens months.
    kilitKademe(m, 5);
    EXPECT_EQ(kilitMetni(m), QStringLiteral("111110000000"));
    kilitKademe(m, 1);
    EXPECT_EQ(kilitMetni(m), QStringLiteral("100000000000"));
    struct Case {
        const char *stored, *back;
    };
    // Reading does not cascade: a lone 1 at month 5 stays alone, gap included. Digits other than 1
    // count as open, a short text leaves the remaining months open, and a thirteenth character is
    // ignored.
    const Case cases[] = {
        {"000010000000", "000010000000"},
        {"200013000009", "000010000000"},
        {"0000x", "000000000000"},
        {"1111111111111", "111111111111"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kilitMetni(kilitAylari(QString::fromUtf8(c.stored))), QString::fromUtf8(c.back)) << c.stored;
}

TEST(IsverenAyar, AUsedDefinitionIsTickedAgainAnUnusedOneIsClearedAndPaymentsLockTheirBases)
{
    EkTanim used{false, QStringLiteral("Prim"), true, true, false};
    // `uygula` arrives false, as after the user removed the tick. An amount of 250 in use makes
    // the call return false and set the tick again, with the name and the bases left as they were.
    EXPECT_FALSE(ekUygulaKapat(used, 250));
    EXPECT_TRUE(used.uygula);
    EXPECT_EQ(used.adi, QStringLiteral("Prim"));
    EXPECT_TRUE(used.ssk && used.gv);
    EkTanim unused{false, QStringLiteral("Prim"), true, true, true};
    // With an amount of 0 the call returns true and wipes the name and the three base flags too,
    // so a definition switched on later does not inherit old values.
    EXPECT_TRUE(ekUygulaKapat(unused, 0));
    EXPECT_FALSE(unused.uygula || unused.ssk || unused.gv || unused.dv);
    EXPECT_TRUE(unused.adi.isEmpty());

    struct Case {
        bool odeme, uygula, allow, adi, matrah;
    };
    // The name may be edited when `uygula` and `allow` both hold. The bases need `uygula`, and
    // `allow` only for a payment: {false, true, false} still opens them, {true, true, false} does
    // not.
    const Case cases[] = {
        {true, true, true, true, true},    {true, true, false, false, false}, {false, true, false, false, true},
        {false, true, true, true, true},   {true, false, true, false, false}, {false, false, true, false, false},
    };
    for (const Case &c : cases) {
        const EkIzin i = ekDuzenlemeIzni(c.odeme, c.uygula, c.allow);
        EXPECT_EQ(i.adi, c.adi) << c.odeme << c.uygula << c.allow;
        EXPECT_EQ(i.matrah, c.matrah) << c.odeme << c.uygula << c.allow;
    }
}

TEST(IsverenAyar, TheNewEmployerFolderFollowsTheListNameUntilTypedAndTheYearsRunTwentyFromTenBefore)
{
    YeniIsveren card;
    card.yil = 2026;
    card.parametreKodu = QStringLiteral("GENEL");
    struct Step {
        const char *column, *value, *folder;
        bool ready;
    };
    // One card runs through these steps, so their order matters. The typed "abc2026" survives the
    // next change of the list name; emptying the folder ties it to the list name again, and "DEF"
    // is copied. Two spaces are copied as well but do not make the card ready, nor does an empty
    // folder.
    const Step steps[] = {
        {"Liste Adı", "ABC", "ABC", true},       {"Liste Adı", "ABC LTD", "ABC LTD", true},
        {"Kayıt Bölümü", "abc2026", "abc2026", true}, {"Liste Adı", "ABC A.Ş.", "abc2026", true},
        {"Kayıt Bölümü", "", "", false},           {"Liste Adı", "DEF", "DEF", true},
        {"Liste Adı", "  ", "  ", false},
    };
    for (const Step &s : steps) {
        // The conditional picks one of two fields by reference and assigns to it. The field has to
        // hold its new value before the call, which is told only which column changed.
        const QString column = QString::fromUtf8(s.column);
        (column == QStringLiteral("Liste Adı") ? card.listeAdi : card.kayitBolumu) = QString::fromUtf8(s.value);
        EXPECT_EQ(yeniFirmaDegisti(card, column), s.ready) << s.column << " " << s.value;
        EXPECT_EQ(card.kayitBolumu, QString::fromUtf8(s.folder)) << s.column << " " << s.value;
    }
    // The given year is the eleventh of the twenty: 2026 - 10 = 2016 up to 2026 + 9 = 2035.
    const QList<int> years = yeniIsverenYillari(2026);
    ASSERT_EQ(years.size(), 20);
    EXPECT_EQ(years.first(), 2016);
    EXPECT_EQ(years.last(), 2035);
}

TEST(IsverenAyar, TheLinkedModuleDecidesTheCaptionAndWhatIsSelectable)
{
    struct Case {
        int kind;
        const char *caption;
        bool link, accounts;
    };
    // Kinds 2 and 5 behave alike, 3 alone opens the accounts, and 0 and 4 yield an empty caption
    // with nothing to select.
    const Case cases[] = {{2, "Bağlantılı Firma Brüt Tutar", true, false},
                          {3, "Bağlantılı Firma Fiş Açıklaması", true, true},
                          {5, "Bağlantılı Firma Brüt Tutar", true, false},
                          {0, "", false, false},
                          {4, "", false, false}};
    for (const Case &c : cases) {
        const EntegrasyonKurali k = entegrasyonKurali(c.kind);
        EXPECT_EQ(k.aciklamaBaslik, QString::fromUtf8(c.caption)) << c.kind;
        EXPECT_EQ(k.baglantiSecilir, c.link) << c.kind;
        EXPECT_EQ(k.hesapSecilir, c.accounts) << c.kind;
        // `ilkTipSunulur` goes together with `hesapSecilir` in each of these kinds, hence the
        // shared column.
        EXPECT_EQ(k.ilkTipSunulur, c.accounts) << c.kind;
    }
}

TEST(IsverenAyar, AnOptionValueIsStoredAsItsListValueOrTickElseZero)
{
    struct Case {
        QVariant v;
        bool tick;
        int stored;
    };
    // Without a tick box the value must be a known list number: 2 is kept, while 3, -1, a text and
    // a null become 0. With one, true or the text "1" gives 1, and false or null gives 0.
    const Case cases[] = {{0, false, 0},    {2, false, 2},    {3, false, 0},    {QStringLiteral("x"), false, 0},
                          {-1, false, 0},   {true, true, 1},  {false, true, 0}, {QVariant(), true, 0},
                          {QStringLiteral("1"), true, 1}, {QVariant(), false, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(eDevletDegeri(c.v, c.tick), c.stored) << c.v.toString().toStdString() << c.tick;
}

class IsverenAyarDb : public PrsDbTest
{
protected:
    // Adds one employee under the same `Kodu` to four tables. The law is stored in PRS_Isci01
    // only; the other three rows carry just the key.
    void employee(const QString &code, int law)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Giriş Tarihi], [İndirim Kanunu] ) VALUES ( ?, 'Ali', ?, ? )"),
            {code, day(2020, 1, 1), law});
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {code});
    }
    QStringList laws(const KanunListesi &l)
    {
        // A failed read is recorded without stopping the helper, which then returns whatever rows
        // there are. The row order is kept, so the comparisons below check the sorting too.
        EXPECT_TRUE(l.ok) << l.error.toStdString();
        QStringList out;
        for (const KanunSatiri &k : l.rows)
            out << QString::number(k.rowId);
        return out;
    }
};

TEST_P(IsverenAyarDb, TheDefinitionsUsageIsTheLargestAmountOfEachColumnOverTheTimesheets)
{
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], EkOdeme_03, EkKesinti_15 ) "
                       "VALUES ( 1, 'P1', 1, 250, 0 )"));
    // The largest amounts are spread over both timesheets: column 3 has its 250 in the first row
    // and column 15 its 40 in the second. The NULL here must not hide the 250.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], EkOdeme_03, EkOdeme_01, EkKesinti_15 ) "
                       "VALUES ( 2, 'P1', 2, NULL, NULL, 40 )"));
    const EkKullanim odeme = puEkKullanim(year(), true);
    ASSERT_TRUE(odeme.ok) << odeme.error.toStdString();
    // `enBuyuk` counts from 0 but `kullanilir` takes the column's own number, so EkOdeme_03 is
    // index 2 here and 3 in the next line.
    EXPECT_EQ(odeme.enBuyuk[2], 250);
    EXPECT_TRUE(odeme.kullanilir(3));
    EXPECT_FALSE(odeme.kullanilir(1));
    // The flag given to `puEkKullanim` chooses between the EkOdeme and EkKesinti columns. Column
    // 15 is used only among the latter, so the payments must deny it.
    EXPECT_FALSE(odeme.kullanilir(15));
    const EkKullanim kesinti = puEkKullanim(year(), false);
    ASSERT_TRUE(kesinti.ok);
    EXPECT_TRUE(kesinti.kullanilir(15));
    EXPECT_FALSE(kesinti.kullanilir(3));
    const Amount one = puEkKullanim_dbl(year(), true, 3);
    ASSERT_TRUE(one.ok);
    EXPECT_EQ(one.value, 250);
    // A column number of 16 is reported through `ok`, so a caller cannot mistake it for an amount
    // of 0.
    EXPECT_FALSE(puEkKullanim_dbl(year(), true, 16).ok);
    // No timesheets: nothing is in use.
    run(QStringLiteral("DELETE FROM PRS_Puantaj"));
    EXPECT_FALSE(puEkKullanim(year(), true).kullanilir(3));
}

TEST_P(IsverenAyarDb, ConvertingTwoUsedLawsMovesOnlyTheirEmployeesInOneUnit)
{
    employee(QStringLiteral("A1"), 3);
    employee(QStringLiteral("A2"), 3);
    employee(QStringLiteral("B1"), 5);
    employee(QStringLiteral("C1"), 4);
    employee(QStringLiteral("N1"), 0);
    // A1 and A2 share law 3, which is listed once. The ids come in ascending order.
    const QStringList used = laws(puKullanilanKanunlar(year()));
    // With an employee without a law the "(YOK)" row comes too.
    EXPECT_EQ(used, (QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    QString why;
    int changed = 0;
    // Laws 3 and 5 become 2. That moves A1, A2 and B1, three employees, while C1 with 4 and N1
    // with 0 keep theirs.
    ASSERT_TRUE(puKanunDonustur(year(), {3, 5}, 2, &why, &changed)) << why.toStdString();
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT Kodu, [İndirim Kanunu] FROM PRS_Isci01 ORDER BY Kodu")),
              QStringLiteral("A1|2;A2|2;B1|2;C1|4;N1|0"));
    run(QStringLiteral("UPDATE PRS_Isci01 SET [İndirim Kanunu] = 2 WHERE Kodu = 'N1'"));
    // N1 was the last employee at 0, so the row for no law disappears from the list.
    EXPECT_EQ(laws(puKullanilanKanunlar(year())), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    // Nothing ticked writes nothing.
    ASSERT_TRUE(puKanunDonustur(year(), {}, 9, &why, &changed));
    // `changed` still held 3 from the first conversion, so the 0 shows that the call sets the
    // count even when there is nothing to do.
    EXPECT_EQ(changed, 0);
    const QStringList target = laws(puHedefKanunlar(QStringLiteral("2025.01")));
    EXPECT_EQ(target.first(), QStringLiteral("0"));
    // No employee has law 5 any more, so the targets do not depend on what is in use.
    EXPECT_TRUE(target.contains(QStringLiteral("5")));
}

TEST_P(IsverenAyarDb, UnstoredOptionsReadOneOneOneOneZeroAndAreStoredSoUnchanged)
{
    EDevletSecenekleri s;
    // Filled with 7 so that the 1 and the 0 expected below must come from the read and not from
    // the struct's initial values.
    s.sgk01 = s.iskur03 = 7;
    QString why;
    ASSERT_TRUE(puEDevletOku(s, ServiceDb::DbRef(year()), &why)) << why.toStdString();
    EXPECT_EQ(QList<int>({s.sgk01, s.sgk02, s.iskur01, s.iskur02, s.iskur03}), QList<int>({1, 1, 1, 1, 0}));
    ASSERT_TRUE(puEDevletYaz(s, ServiceDb::DbRef(year()), &why)) << why.toStdString();
    QStringList stored;
    // The fallback "yok" would appear in the list if a key had not been stored, which tells a
    // written default from an assumed one.
    for (const char *k : {"SGK01", "SGK02", "ISKUR01", "ISKUR02"})
        stored << MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Personel"), QString::fromLatin1(k),
                                          MdlQuxorGenel::PrmCommonDefinitions, QStringLiteral("yok"))
                      .toString();
    stored << value(QStringLiteral("SELECT [Value] FROM PRM_Values WHERE [Section] = 'Personel' AND [Key] = 'ISKUR03'")).toString();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("0")}));
    // Both values differ from the default 1, so reading them back shows that the stored ones win.
    s.sgk02 = 2;
    s.iskur01 = 0;
    ASSERT_TRUE(puEDevletYaz(s, ServiceDb::DbRef(year()), &why));
    EDevletSecenekleri back;
    ASSERT_TRUE(puEDevletOku(back, ServiceDb::DbRef(year()), &why));
    EXPECT_EQ(back.sgk02, 2);
    EXPECT_EQ(back.iskur01, 0);
}

TEST_P(IsverenAyarDb, AnEmployerFolderInUseOrNotAPlainNameIsRefused)
{
    EXPECT_TRUE(puIsverenKlasorKullanilmis(QStringLiteral("ABC")));   // the fixture's employer
    EXPECT_FALSE(puIsverenKlasorKullanilmis(QStringLiteral("YENI")));
    // A name with a separator, a parent step or no text gets the same answer as a folder in use,
    // so one check is enough to stop a caller from creating it.
    for (const char *bad : {"a/b", "..", "../ABC", ""})
        EXPECT_TRUE(puIsverenKlasorKullanilmis(QString::fromUtf8(bad))) << bad;
    const QString dir = puIsverenKlasor_str(QStringLiteral("YENI"));
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_TRUE(dir.startsWith(mdlQuxorDB::puDataRoot_str()));
    EXPECT_TRUE(dir.contains(QStringLiteral("_personel")));
}

QUXOR_ENGINE_SUITE(IsverenAyarDb);

}  // namespace
