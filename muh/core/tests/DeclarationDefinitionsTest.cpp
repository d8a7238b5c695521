/*
 * Checks the rules behind the tables in which declaration lines are tied to accounts: which cells
 * show and can be edited, how typed text is stored, which tables are listed and which expressions
 * are reported. The rule tests need no database and walk through tables of cases; the fixture
 * tests insert definition rows first and then query them. The declaration is chosen by a number
 * passed as the first argument to most functions, and the same number picks column rules, comma
 * handling and expression checks, so a change for one kind has to be tried against the others.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_BeyanTanim.h"

namespace {

using namespace MdlMuhasebe;

// "col=SE" per listed column: S shown, E editable, "-" neither.
QString states(const BynKolonlar &k, const QStringList &cols)
{
    QStringList out;
    for (const QString &c : cols) {
        // value() gives a default entry for a column the rules do not mention. Such a column
        // therefore prints as "Kod=" with nothing after the sign, just like a hidden one.
        const BynKolon s = k.value(c);
        out << c + u'=' + (s.visible ? QStringLiteral("S") : QString()) + (s.editable ? QStringLiteral("E") : QString());
    }
    return out.join(u' ');
}

// Builds a definition row with just the cells a rule looks at. A key given twice keeps the later
// value.
QHash<QString, QVariant> row(std::initializer_list<std::pair<const char *, QVariant>> cells)
{
    QHash<QString, QVariant> r;
    for (const auto &[k, v] : cells)
        r.insert(QString::fromUtf8(k), v);
    return r;
}

// The rules work in two steps: bynTanimTabloKurali gives the columns of a table, and
// bynTanimSatirKurali adapts them to the cells of one row. The cases check the result of both
// together.
TEST(DeclarationDefinitionRules, EditabilityByTableAndCode)
{
    const QStringList kdv = {QStringLiteral("Kod"), QStringLiteral("Madde No"), QStringLiteral("HKod Matrah"),
                             QStringLiteral("Oran Kdv"), QStringLiteral("HKod Vergi"), QStringLiteral("Özel Kod 1")};
    const QStringList stp = {QStringLiteral("Kod"), QStringLiteral("HKod Matrah"), QStringLiteral("HKod Vergi")};
    const QStringList hk = {QStringLiteral("HKod"), QStringLiteral("Özel Kod 1"), QStringLiteral("Faaliyet Kodu"),
                            QStringLiteral("Açıklama")};
    const struct
    {
        const char *name;
        int kind, table;
        QHash<QString, QVariant> row;
        QStringList cols;
        const char *expected;
    } cases[] = {
        {"kdv1 table 1", 0, 1, row({{"Kod", 1}}), kdv,
         "Kod= Madde No= HKod Matrah=SE Oran Kdv=S HKod Vergi= Özel Kod 1=SE"},
        {"kdv1 table 2", 0, 2, row({{"Kod", 1}}), kdv,
         "Kod= Madde No=SE HKod Matrah=SE Oran Kdv=SE HKod Vergi= Özel Kod 1=SE"},
        {"kdv1 table 3, both", 0, 3, row({{"Kod", 102}}), kdv,
         "Kod= Madde No= HKod Matrah=SE Oran Kdv= HKod Vergi=SE Özel Kod 1=SE"},
        {"kdv1 table 3, tax only", 0, 3, row({{"Kod", 113}}), kdv,
         "Kod= Madde No= HKod Matrah=S Oran Kdv= HKod Vergi=SE Özel Kod 1=SE"},
        {"kdv1 table 3, fixed", 0, 3, row({{"Kod", 23}}), kdv,
         "Kod= Madde No= HKod Matrah=S Oran Kdv= HKod Vergi=S Özel Kod 1=S"},
        {"kdv1 table 4, read line", 0, 4, row({{"Kod", 34}}), kdv,
         "Kod= Madde No= HKod Matrah= Oran Kdv= HKod Vergi=SE Özel Kod 1=SE"},
        {"kdv1 table 4, computed line", 0, 4, row({{"Kod", 37}}), kdv,
         "Kod= Madde No= HKod Matrah= Oran Kdv= HKod Vergi=S Özel Kod 1=S"},
        {"kdv1 table 5 shown, never edited", 0, 5, row({{"Kod", 38}}), kdv,
         "Kod= Madde No= HKod Matrah= Oran Kdv= HKod Vergi=S Özel Kod 1=S"},
        {"kdv1 table 6, line 45", 0, 6, row({{"Kod", 45}}), kdv,
         "Kod= Madde No= HKod Matrah=SE Oran Kdv= HKod Vergi= Özel Kod 1=SE"},
        {"kdv1 table 6, other", 0, 6, row({{"Kod", 46}}), kdv,
         "Kod= Madde No= HKod Matrah=S Oran Kdv= HKod Vergi= Özel Kod 1=S"},
        {"kdv1 table 9, line 83", 0, 9, row({{"Kod", 83}}), kdv,
         "Kod=S Madde No=S HKod Matrah=S Oran Kdv= HKod Vergi=SE Özel Kod 1=SE"},
        {"kdv1 table 10", 0, 10, row({{"Kod", 1}}), kdv,
         "Kod= Madde No=SE HKod Matrah=SE Oran Kdv=S HKod Vergi=SE Özel Kod 1=SE"},
        {"kdv1 table 12, 2027", 0, 12, row({{"Kod", 2027}}), kdv,
         "Kod= Madde No= HKod Matrah=SE Oran Kdv=S HKod Vergi=S Özel Kod 1=SE"},
        {"withholding, no base account", 1, 1, row({{"BA Matrah", 2}, {"BA Vergi", 1}}), stp,
         "Kod=S HKod Matrah=S HKod Vergi=SE"},
        {"withholding table 2", 1, 2, row({{"BA Matrah", 0}, {"BA Vergi", 2}}), stp, "Kod= HKod Matrah= HKod Vergi=S"},
        {"provisional account row", 2, 1, row({{"TanimType", "[HK]"}}), hk,
         "HKod=SE Özel Kod 1=SE Faaliyet Kodu= Açıklama=S"},
        {"provisional number row", 2, 4, row({{"TanimType", "[NM]"}}), hk,
         "HKod=SE Özel Kod 1=S Faaliyet Kodu=SE Açıklama="},
        {"provisional fixed row", 2, 4, row({{"TanimType", ""}}), hk, "HKod=S Özel Kod 1=S Faaliyet Kodu=S Açıklama="},
        {"annual not selectable", 3, 1, row({{"Selectable_Tanim", 0}}), hk.mid(0, 2), "HKod=S Özel Kod 1=S"},
        {"annual selectable", 3, 1, row({{"Selectable_Tanim", -1}}), hk.mid(0, 2), "HKod=SE Özel Kod 1=SE"},
    };
    for (const auto &c : cases) {
        // Puts the name of the case into the failure message, since all cases share one
        // comparison.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(states(bynTanimSatirKurali(c.kind, c.table, bynTanimTabloKurali(c.kind, c.table), c.row), c.cols),
                  QString::fromUtf8(c.expected));
    }
    // Tables reuse the same column under another heading, so the caption belongs to the table rule
    // and not to the column.
    EXPECT_EQ(bynTanimTabloKurali(0, 9).value(QStringLiteral("HKod Vergi")).caption, QStringLiteral("Yük. Kdv"));
    EXPECT_EQ(bynTanimTabloKurali(0, 12).value(QStringLiteral("HKod Matrah")).caption, QStringLiteral("İşlem Bedeli"));
}

TEST(DeclarationDefinitionRules, CellsPlaceholdersAndPickedAccounts)
{
    // In account columns of kinds 0 to 3 a typed comma becomes a dot, so "600,601" is stored as
    // the single code 600.601 and not as two accounts. Kinds 4 and 5 keep the comma, and so does a
    // text column such as Açıklama.
    const struct
    {
        int kind;
        const char *column, *typed, *stored;
    } cells[] = {{0, "HKod Matrah", "600,601", "600.601"}, {1, "HKod Vergi", "360,01", "360.01"},
                 {2, "HKod", "+690,-691", "+690.-691"},    {3, "HKod", "1,5", "1.5"},
                 {4, "HKod_Mtrh", "600,601", "600,601"},   {5, "fld_str_hKodæ", "191,1", "191,1"},
                 {0, "Açıklama", "a,b", "a,b"}};
    for (const auto &c : cells)
        EXPECT_EQ(bynTanimHucre(c.kind, QString::fromUtf8(c.column), QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored))
            << c.kind << " " << c.column;

    // The digit in the placeholder is the number of years to go back: for 2024, [Year1] becomes
    // 2023 and [Year3] becomes 2021. The text starting with "2." is expected back unchanged,
    // placeholder included.
    const struct
    {
        const char *text, *shown;
    } years[] = {{"Geçmiş yıl zararı [Year1]", "Geçmiş yıl zararı 2023"},
                 {"[Year3] yılı zararı", "2021 yılı zararı"},
                 {"2. satır [Year1]", "2. satır [Year1]"},
                 {"Cari yıl", "Cari yıl"}};
    for (const auto &y : years)
        EXPECT_EQ(bynYilYerTutucu(QString::fromUtf8(y.text), 2024), QString::fromUtf8(y.shown));

    // A picked account is appended with a plus, unless the expression is empty or already ends in
    // a sign. "100-" becomes "100-600", so the minus the user typed is kept.
    EXPECT_EQ(bynTanimHesapEkle(QString(), QStringLiteral("600")), QStringLiteral("600"));
    EXPECT_EQ(bynTanimHesapEkle(QStringLiteral("100"), QStringLiteral("600")), QStringLiteral("100+600"));
    EXPECT_EQ(bynTanimHesapEkle(QStringLiteral("100-"), QStringLiteral("600")), QStringLiteral("100-600"));
}

class DeclarationDefinitions : public MuhDbTest
{
protected:
    qx::DbConnectionPtr common() const { return mdlQuxorDB::puCn_ado(2); }
    // Joins the row ids in list order, so a comparison covers both the tables found and their
    // order.
    static QString names(const QList<BynTablo> &t)
    {
        QStringList out;
        for (const BynTablo &x : t)
            out << QString::number(x.rowId);
        return out.join(u',');
    }
};

// The first argument is the kind of declaration, the second its variant. Kind 0 lists its twelve
// tables without any row being inserted first.
TEST_P(DeclarationDefinitions, TableListsByKindAndVariant)
{
    QList<BynTablo> t;
    QString error;
    ASSERT_TRUE(bynTanimTablolari(0, 0, common(), year(), &t, &error)) << error.toStdString();
    EXPECT_EQ(names(t), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
    // The rows have RowId 1 and 2 but belong to tables 11 and 1. The expected "1,11" shows that
    // the list carries table numbers, in ascending order.
    run(QStringLiteral("INSERT INTO Byn_Stp_Tanim ( RowId, [Tablo No], Kod ) VALUES ( 1, 11, 12 ), ( 2, 1, 1 )"));
    ASSERT_TRUE(bynTanimTablolari(1, 0, common(), year(), &t, &error)) << error.toStdString();
    EXPECT_EQ(names(t), QStringLiteral("1,11"));
    // All four rows are selectable and valid for both variants. Table 3 missing from the corporate
    // list below is therefore due to the table itself, not to its rows.
    for (int n = 1; n <= 4; ++n)
        run(QStringLiteral("INSERT INTO Byn_Gec_Tanim_20 ( Ref, [Tablo_No], [İşlem], [Selectable_Tanim], [Kurum_Gelir] ) "
                           "VALUES ( ?, ?, 'Oku', -1, 'Gelir,Kurum' )"),
            {n, n});
    ASSERT_TRUE(bynTanimTablolari(2, 0, common(), year(), &t, &error));
    EXPECT_EQ(names(t), QStringLiteral("1,2,3,4"));
    ASSERT_TRUE(bynTanimTablolari(2, 1, common(), year(), &t, &error));
    EXPECT_EQ(names(t), QStringLiteral("1,2,4"));  // corporate
    // One row for each reason: table 2 fits, table 3 is for the other variant, and table 4 is not
    // selectable. Only table 2 may remain.
    run(QStringLiteral("INSERT INTO Byn_Yil_Tanim_20 ( Ref, Tablo_No, Selectable_Tanim, Kurum_Gelir ) VALUES "
                       "( 1, 2, -1, 'Kurum' ), ( 2, 3, -1, 'Gelir' ), ( 3, 4, 0, 'Kurum' )"));
    ASSERT_TRUE(bynTanimTablolari(3, 1, common(), year(), &t, &error));
    EXPECT_EQ(names(t), QStringLiteral("2"));
}

// A row counts as repeated when kind and rate both match another row, so kind 5 may be stored
// again at 20 but not at 18.5.
TEST_P(DeclarationDefinitions, Kdv2MayRepeatAKindOnlyWithAnotherRate)
{
    run(QStringLiteral("INSERT INTO Byn_Kdv2_Tanim ( [İşlemTür], KdvOran ) VALUES ( 5, 18.5 )"));
    // The insert leaves Ref out, so the number given to the row has to be read back.
    const QVariant ref = value(QStringLiteral("SELECT MAX(Ref) FROM Byn_Kdv2_Tanim"));
    // Starts as true, so that the check below proves the function sets it.
    bool failed = true;
    EXPECT_TRUE(kdv2Tekrar(year(), QVariant(), 5, 18.5, &failed));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(kdv2Tekrar(year(), QVariant(), 5, 20, &failed));
    EXPECT_FALSE(kdv2Tekrar(year(), QVariant(), 6, 18.5, &failed));
    // Passing the row's own Ref leaves it out of the comparison. Without that, saving an unchanged
    // row would be reported as a repetition.
    EXPECT_FALSE(kdv2Tekrar(year(), ref, 5, 18.5, &failed));  // the row itself
}

// The function returns the parts it cannot resolve, and an empty list means the expression is
// usable. Of "600+999" only 999 is named, as 600 is in the chart.
TEST_P(DeclarationDefinitions, UnreadableExpressionsAreNamed)
{
    EXPECT_EQ(bynTanimIfadeHatali(0, QStringLiteral("HKod Matrah"), QStringLiteral("600+999"), {}, year()),
              QStringList({QStringLiteral("999")}));
    // After the comma rule "600,120" is one code, which the chart does not have.
    EXPECT_EQ(bynTanimIfadeHatali(0, QStringLiteral("HKod Matrah"), bynTanimHucre(0, QStringLiteral("HKod Matrah"),
                                                                                   QStringLiteral("600,120")),
                                  {}, year()),
              QStringList({QStringLiteral("600.120")}));
    EXPECT_TRUE(bynTanimIfadeHatali(0, QStringLiteral("HKod Vergi"), QStringLiteral("-600+100"), {}, year()).isEmpty());
    // A row of type [NM] takes a number, so 1000 is not looked up as an account.
    EXPECT_TRUE(bynTanimIfadeHatali(2, QStringLiteral("HKod"), QStringLiteral("1000"), row({{"TanimType", "[NM]"}}), year())
                    .isEmpty());
    EXPECT_TRUE(bynTanimIfadeHatali(3, QStringLiteral("HKod"), QStringLiteral("ozel(1)"), {}, year()).isEmpty());
    // The text with the apostrophe comes back whole as one unreadable part, and the call must not
    // fail on the quote.
    EXPECT_EQ(bynTanimIfadeHatali(4, QStringLiteral("HKod_Vrg"), QStringLiteral("x'y"), {}, year()),
              QStringList({QStringLiteral("x'y")}));
}

// Has to name the fixture used by the parameterised tests above; the two
// DeclarationDefinitionRules tests are plain ones and run without it.
QUXOR_ENGINE_SUITE(DeclarationDefinitions);

}  // namespace
