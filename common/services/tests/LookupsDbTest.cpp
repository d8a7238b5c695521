// Code lookups on both engines: codes with apostrophes, the tables each kind
// reads, the NACE rule and the counterparty card.
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Lookups.h"
#include "ServicesDbSupport.h"

using namespace MdlQuxorGenel;

namespace {

// Fixture for the lookup tests that need databases. The common database, puCn_ado(2), holds the
// stored query texts as well as shared lists, so a test can put its own text under a key with
// storeQuery before it calls the lookup that reads that key.
class Lookups : public ServicesDbTest
{
protected:
    // Puts one text under a key. Placeholders such as {table} or {vdKod} go in as they are; the
    // lookup under test fills them.
    void storeQuery(const QString &key, const QString &text)
    {
        const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
        // The key may already have a row, from the database itself or from an earlier pass of a
        // loop, so it is removed first and exactly one text answers for the key.
        run(common, QStringLiteral("DELETE FROM [tbl_wq_queriesæ] WHERE fld_00_keyæ = ?"), {key});
        run(common,
            QStringLiteral("INSERT INTO [tbl_wq_queriesæ] ( fld_00_refæ, fld_00_keyæ, fld_00_commandæ ) VALUES ( ?, ?, ? )"),
            {900 + (++stored_), key, text});
    }
    // Leaves an existing table with its own columns, so inserts after this call must name their
    // columns and not count on the short list given here.
    void tableIfMissing(const ServiceDb::Connection &cn, const QString &name, const QString &columns)
    {
        if (!cn->tableExists(name))
            table(cn, name, columns);
    }
    // Reference numbers run 901, 902 and so on within a test. A replaced text takes a new number
    // too, so two keys stored by one test never share one.
    int stored_ = 0;
};

TEST_P(Lookups, CodeToNameReadsTheTableOfEachKind)
{
    const ServiceDb::Connection year = mdlQuxorDB::puCn_ado(1);
    ASSERT_TRUE(year);
    tableIfMissing(year, QStringLiteral("Vergi_Daireleri"), QStringLiteral("[Kodu] TXT(10), [Adı] TXT(50)"));
    tableIfMissing(year, QStringLiteral("Mukellef"),
                   QStringLiteral("[Mükellef Kodu] TXT(10), [Soyadı (Ünvanı)] TXT(100), [Adı] TXT(50)"));
    tableIfMissing(year, QStringLiteral("Mukellef_Grup"), QStringLiteral("[Kodu] TXT(10), [Grup Adı] TXT(50)"));
    run(year, QStringLiteral("INSERT INTO Vergi_Daireleri ( [Kodu], [Adı] ) VALUES ( '034251', 'Kadıköy' )"));
    // The apostrophe is bound as a value here, so the row surely holds O'1 and the lookup has to
    // find it by that same code.
    run(year, QStringLiteral("INSERT INTO Vergi_Daireleri ( [Kodu], [Adı] ) VALUES ( ?, ? )"),
        {QStringLiteral("O'1"), QStringLiteral("Kesme İşaretli")});
    run(year, QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı] ) VALUES ( 'M1', 'Yılmaz', 'Ayşe' )"));
    // [Adı] is left out and stays null. The name is built as surname, a space, then first name, so
    // M2 gives "Öz Ltd. " with the space kept at the end.
    run(year, QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)] ) VALUES ( 'M2', 'Öz Ltd.' )"));
    run(year, QStringLiteral("INSERT INTO Mukellef_Grup ( [Kodu], [Grup Adı] ) VALUES ( 'G1', 'Esnaf' )"));

    struct Case
    {
        const char *code;
        int kind;
        const char *name;
        // What the lookup must report through its ok pointer. An unknown code, an empty code and
        // the unlisted kind 7 all give an empty name with ok true; only a query that cannot run
        // gives false. An empty name alone therefore does not tell a caller that something failed.
        bool ok;
    };
    const Case cases[] = {
        {"034251", CodeTaxOffice, "Kadıköy", true},
        {"O'1", CodeTaxOffice, "Kesme İşaretli", true},
        {"O' OR '1'='1", CodeTaxOffice, "", true},  // a code, never a condition
        {"999", CodeTaxOffice, "", true},
        {"M1", CodeTaxpayer, "Yılmaz Ayşe", true},
        {"M2", CodeTaxpayer, "Öz Ltd. ", true},  // a missing name joins as empty
        {"G1", CodeTaxpayerGroup, "Esnaf", true},
        {"", CodeTaxKind, "", true},     // no query: the table need not exist
        {"K1", CodeTaxKind, "", false},  // the table is missing: an error for the caller
        {"034251", 7, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + std::to_string(c.kind));
        // Starts as the opposite of the expected value, so the check below passes only if
        // CodeToName really writes the flag.
        bool ok = !c.ok;
        EXPECT_EQ(CodeToName(QString::fromUtf8(c.code), c.kind, &ok), QString::fromUtf8(c.name));
        EXPECT_EQ(ok, c.ok);
    }
}

// Both databases hold RowID 7 in a table of the same name but with different names, Ege and
// Marmara, so the answer shows which database was read.
TEST_P(Lookups, RowIdToNameOnTheCommonOrAGivenDatabase)
{
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    table(common, QStringLiteral("Bölge"), QStringLiteral("[RowID] LNG, [Adı] TXT(50)"));
    run(common, QStringLiteral("INSERT INTO [Bölge] ( [RowID], [Adı] ) VALUES ( 7, 'Ege' )"));
    const ServiceDb::Connection other = scratchDb(QStringLiteral("other.wdb"));
    ASSERT_TRUE(other);
    table(other, QStringLiteral("Bölge"), QStringLiteral("[RowID] LNG, [Adı] TXT(50)"));
    run(other, QStringLiteral("INSERT INTO [Bölge] ( [RowID], [Adı] ) VALUES ( 7, 'Marmara' )"));

    EXPECT_EQ(gTabloXX_RowID_To_Adi(7, QStringLiteral("Bölge")), QStringLiteral("Ege"));
    // A table name that already carries brackets is accepted like the bare one.
    EXPECT_EQ(gTabloXX_RowID_To_Adi(7, QStringLiteral("[Bölge]")), QStringLiteral("Ege"));
    EXPECT_EQ(gTabloXX_RowID_To_Adi(8, QStringLiteral("Bölge")), QString());
    EXPECT_EQ(gTabloXX_RowID_To_Adi(7, QStringLiteral("Bölge"), other), QStringLiteral("Marmara"));
    // Closed before the same data is asked for by path, so the next call cannot lean on this open
    // connection.
    other->close();
    EXPECT_EQ(gTabloXX_RowID_To_Adi(7, QStringLiteral("Bölge"), root() + QStringLiteral("other.wdb")),
              QStringLiteral("Marmara"));
}

// A plain TEST, since the filter is only built as text and needs no database or engine.
TEST(LookupFilters, FirmActivityCodesAndAlways999999)
{
    // The firm's text is split at commas and each part is quoted as it stands: "471101, 471902"
    // gives '471101' and ' 471902', with the space inside the quotes. An apostrophe is doubled, so
    // 47'11 becomes '47''11'. With 999999 always in front, an empty firm text still gives a valid
    // IN list.
    const struct
    {
        const char *firm;
        const char *filter;
    } cases[] = {
        {"", "RowId IN ( '999999') "},
        {"471101", "RowId IN ( '999999','471101') "},
        {"471101, 471902", "RowId IN ( '999999','471101',' 471902') "},
        {"47'11", "RowId IN ( '999999','47''11') "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(faaliyetKodFilter(QString::fromUtf8(c.firm)), QString::fromUtf8(c.filter)) << c.firm;
}

// Two stored texts work together: dftbyn_naceGet reads the firm's comma-separated list, and
// dftbyn_naceChecked counts each code in NaceKod. One code that is not found empties the whole
// answer.
TEST_P(Lookups, NaceCodeIsTheFirstWhenEveryListedCodeIsValid)
{
    // {table} is filled from the first argument of gf_str_naceKodlari: 3 reads MUH_Firma, 2
    // ISL_Firma and 5 SMD_Firma.
    storeQuery(QStringLiteral("dftbyn_naceGet"), QStringLiteral("SELECT [Nace] FROM {table}"));
    storeQuery(QStringLiteral("dftbyn_naceChecked"),
               QStringLiteral("SELECT COUNT(*) FROM NaceKod WHERE ( Kod = '{naceKod}' )"));
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    table(common, QStringLiteral("NaceKod"), QStringLiteral("Kod TXT(10)"));
    for (const char *k : {"47.11.01", "47.19.01", "62.01.01"})
        run(common, QStringLiteral("INSERT INTO NaceKod ( Kod ) VALUES ( ? )"), {QString::fromUtf8(k)});

    const ServiceDb::Connection firm = scratchDb(QStringLiteral("firm.wdb"));
    ASSERT_TRUE(firm);
    for (const char *t : {"MUH_Firma", "ISL_Firma", "SMD_Firma"})
        table(firm, QString::fromUtf8(t), QStringLiteral("[Nace] TXT(100)"));
    run(firm, QStringLiteral("INSERT INTO ISL_Firma ( [Nace] ) VALUES ( '62.01.01' )"));
    run(firm, QStringLiteral("INSERT INTO SMD_Firma ( [Nace] ) VALUES ( '62.01.01' )"));
    // A second row on purpose. Both codes are valid, so the empty answer for kind 5 comes from the
    // number of rows and not from the codes.
    run(firm, QStringLiteral("INSERT INTO SMD_Firma ( [Nace] ) VALUES ( '47.11.01' )"));

    const struct
    {
        const char *list;
        const char *result;
    } cases[] = {
        {" 47.11.01, 47.19.01 ", "47.11.01"},
        {"47.19.01", "47.19.01"},
        {"47.11.01,99.99.99", ""},
        {"47.11.01,47'19", ""},  // refused as a code, not a broken statement
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        // The table must hold a single row for each case, because two firm rows give no value at
        // all.
        run(firm, QStringLiteral("DELETE FROM MUH_Firma"));
        run(firm, QStringLiteral("INSERT INTO MUH_Firma ( [Nace] ) VALUES ( ? )"), {QString::fromUtf8(c.list)});
        EXPECT_EQ(gf_str_naceKodlari(3, firm), QString::fromUtf8(c.result));
    }
    EXPECT_EQ(gf_str_naceKodlari(2, firm), QStringLiteral("62.01.01")) << "the business ledger's firm table";
    EXPECT_EQ(gf_str_naceKodlari(5, firm), QString()) << "two firm rows: no single value";
    EXPECT_EQ(gf_str_naceKodlari(4, firm), QString()) << "payroll has no NACE list";
}

TEST_P(Lookups, TaxOfficeProvinceHasThreeDigitsAndValueListTexts)
{
    storeQuery(QStringLiteral("byn_muhSgk_getIlKod"), QStringLiteral("SELECT IlKod FROM VdIl WHERE ( VdKod = '{vdKod}' )"));
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    table(common, QStringLiteral("VdIl"), QStringLiteral("VdKod TXT(10), IlKod LNG"));
    // The province is stored as the number 6 and must come back as "006", padded with zeros to
    // three digits.
    run(common, QStringLiteral("INSERT INTO VdIl ( VdKod, IlKod ) VALUES ( '006101', 6 )"));
    run(common, QStringLiteral("INSERT INTO VdIl ( VdKod, IlKod ) VALUES ( '034251', 34 )"));
    run(common, QStringLiteral("INSERT INTO VdIl ( VdKod, IlKod ) VALUES ( ?, 35 )"), {QStringLiteral("35'1")});
    EXPECT_EQ(gsVdIlKod_str(QStringLiteral("006101")), QStringLiteral("006"));
    EXPECT_EQ(gsVdIlKod_str(QStringLiteral("034251")), QStringLiteral("034"));
    EXPECT_EQ(gsVdIlKod_str(QStringLiteral("35'1")), QStringLiteral("035"));
    // A code without a row gives an empty text, not a padded zero.
    EXPECT_EQ(gsVdIlKod_str(QStringLiteral("999999")), QString());

    // These texts are only filled in and returned, not run, so the test makes no Liste table. The
    // second argument chooses the key: true takes the _empty text, which adds a blank entry to the
    // list.
    storeQuery(QStringLiteral("general_valueList"), QStringLiteral("SELECT Deger FROM Liste WHERE Tur = '{type}'"));
    storeQuery(QStringLiteral("general_valueList_empty"),
               QStringLiteral("SELECT '' AS Deger UNION SELECT Deger FROM Liste WHERE Tur = '{type}'"));
    EXPECT_EQ(gsValueListSql_str(QStringLiteral("KDV"), false), QStringLiteral("SELECT Deger FROM Liste WHERE Tur = 'KDV'"));
    EXPECT_EQ(gsValueListSql_str(QStringLiteral("KDV"), true),
              QStringLiteral("SELECT '' AS Deger UNION SELECT Deger FROM Liste WHERE Tur = 'KDV'"));
}

// Stored texts of the shared database that only need to read, the firm's
// activity codes and a value list, run where a write, a schema change or an
// ATTACH is refused: nothing comes back and nothing changes.
TEST_P(Lookups, StoredReadsThatWriteAreRefusedAndChangeNothing)
{
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    table(common, QStringLiteral("Liste"), QStringLiteral("Deger TXT(10)"));
    run(common, QStringLiteral("INSERT INTO Liste ( Deger ) VALUES ( 'A' )"));
    const ServiceDb::Connection firm = scratchDb(QStringLiteral("firm.wdb"));
    ASSERT_TRUE(firm);
    table(firm, QStringLiteral("MUH_Firma"), QStringLiteral("[Faaliyet Kodu] TXT(255)"));
    run(firm, QStringLiteral("INSERT INTO MUH_Firma ( [Faaliyet Kodu] ) VALUES ( '692001' )"));
    // Shows that the plain read works first, so the empty lists in the loop come from the refusal
    // and not from a missing table or row.
    ASSERT_EQ(mdlQuxorDB::puValueListItems(QStringLiteral("SELECT Deger FROM Liste"), common).size(), 1);
    const char *const writes[] = {"DELETE FROM {table}", "UPDATE {table} SET [Faaliyet Kodu] = 'x'", "DROP TABLE {table}",
                                  "ATTACH DATABASE 'x.wdb' AS x"};
    for (const char *w : writes) {
        SCOPED_TRACE(w);
        storeQuery(QStringLiteral("dftbyn_naceGet"), QString::fromUtf8(w));
        EXPECT_EQ(gf_str_naceKodlari(3, firm), QString());
        // Counts by the old value, since a plain row count would not notice the UPDATE, which
        // keeps the row but changes its code.
        EXPECT_EQ(count(firm, QStringLiteral("SELECT COUNT(*) FROM MUH_Firma WHERE [Faaliyet Kodu] = '692001'")), 1);
        // Turns the same statement against the common database: "UPDATE {table} SET [Faaliyet
        // Kodu] = 'x'" becomes "UPDATE Liste SET Deger = 'x'". The ATTACH has nothing to replace
        // and runs unchanged.
        const QString list = QString::fromUtf8(w).replace(QStringLiteral("{table}"), QStringLiteral("Liste"))
                                 .replace(QStringLiteral("[Faaliyet Kodu]"), QStringLiteral("Deger"));
        EXPECT_TRUE(mdlQuxorDB::puValueListItems(list, common).isEmpty());
        EXPECT_EQ(count(common, QStringLiteral("SELECT COUNT(*) FROM Liste WHERE Deger = 'A'")), 1);
    }
}

// Stores no query texts of its own, so the answers rest on the texts and lists the common database
// comes with.
TEST_P(Lookups, ShippedListsAnswerTheNaceRuleAndTheTaxOfficeProvince)
{
    const ServiceDb::Connection firm = scratchDb(QStringLiteral("firm.wdb"));
    ASSERT_TRUE(firm);
    table(firm, QStringLiteral("MUH_Firma"), QStringLiteral("[Faaliyet Kodu] TXT(255)"));
    const struct
    {
        const char *list;
        const char *result;
    } nace[] = {
        {"692001", "692001"},          // a national code inside its class
        {"692001, 471101", "692001"},
        {"6920", "6920"},              // the class itself
        {"999999", "999999"},
        {"692001,000001", ""},         // no class 0000
        {"69200", ""},
        {"69.20.01", ""},
        {"6920'1", ""},
    };
    for (const auto &c : nace) {
        SCOPED_TRACE(c.list);
        run(firm, QStringLiteral("DELETE FROM MUH_Firma"));
        run(firm, QStringLiteral("INSERT INTO MUH_Firma ( [Faaliyet Kodu] ) VALUES ( ? )"), {QString::fromUtf8(c.list)});
        EXPECT_EQ(gf_str_naceKodlari(3, firm), QString::fromUtf8(c.result));
    }

    const struct
    {
        const char *code;
        // The first three digits alone do not decide: 034272 gives 034, yet 034999 gives nothing
        // because the office itself is not listed.
        const char *province;
    } offices[] = {
        {"034272", "034"}, {"001201", "001"}, {"081261", "081"}, {"032260", "032"}, {"034999", ""}, {"0342'72", ""},
    };
    for (const auto &c : offices)
        EXPECT_EQ(gsVdIlKod_str(QString::fromUtf8(c.code)), QString::fromUtf8(c.province)) << c.code;

    // The pick list, and every shipped code against the province it names.
    const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
    // Sorted by code, so 032260 (ISPARTA) is row 0 although the IN list names it second.
    const ServiceDb::Rows picked = ServiceDb::query(
        common, QStringLiteral("SELECT [Adı], [İli] FROM sql_vergiDairesiEXæ WHERE [Kodu] IN ( '034272', '032260' ) "
                               "ORDER BY [Kodu]"));
    ASSERT_TRUE(picked.ok) << picked.error.toStdString();
    ASSERT_EQ(picked.rows.size(), 2);
    EXPECT_EQ(picked.rows.at(0).at(0).toString() + "/" + picked.rows.at(0).at(1).toString(), "KAYMAKKAPI/ISPARTA");
    EXPECT_EQ(picked.rows.at(1).at(0).toString() + "/" + picked.rows.at(1).at(1).toString(), "KADIKÖY/İSTANBUL");
    const ServiceDb::Rows all =
        ServiceDb::query(common, QStringLiteral("SELECT [Kodu], [İl Kodu], [İli] FROM tbl_vergiDairesiæ"));
    ASSERT_TRUE(all.ok) << all.error.toStdString();
    // Without this the loop below would pass on an empty or cut-off table.
    EXPECT_GT(all.rows.size(), 400);
    for (const QVariantList &r : all.rows) {
        const QString code = r.at(0).toString();
        // The province number padded to three digits must open the code: 34 becomes "034", which
        // matches 034272.
        EXPECT_TRUE(code.size() == 6 && code.left(3) == QStringLiteral("%1").arg(r.at(1).toInt(), 3, 10, QLatin1Char('0')) &&
                    !r.at(2).toString().isEmpty())
            << code.toStdString();
    }
}

TEST_P(Lookups, CounterpartyCardIsAddedOnceThenUpdated)
{
    const ServiceDb::Connection fixed = mdlQuxorDB::puCn_ado(4);
    ASSERT_TRUE(fixed);
    // The table has to come with the database at puCn_ado(4); the test does not create it.
    ASSERT_TRUE(fixed->tableExists(QStringLiteral("tbl_cariCrdæ")));
    const QString number = QStringLiteral("1234'567890");  // an apostrophe travels as a value
    QString err;
    ASSERT_TRUE(gCariKartKaydet(number, QStringLiteral("O'Brien"), QStringLiteral("Şükrü"), QStringLiteral("İzmir"),
                                QStringLiteral("035251"), &err))
        << err.toStdString();
    // A second card under another number, so the later save of the first number can be seen to
    // change only its own row.
    ASSERT_TRUE(gCariKartKaydet(QStringLiteral("11111111111"), QStringLiteral("Başka"), QStringLiteral("Kişi"),
                                QString(), QStringLiteral("006101"), &err))
        << err.toStdString();
    ASSERT_TRUE(gCariKartKaydet(number, QStringLiteral("O'Brien"), QStringLiteral("Şükrü Can"),
                                QStringLiteral("Ankara"), QStringLiteral("006101"), &err))
        << err.toStdString();
    // Three saves but two numbers: the third save updated the first card instead of adding one.
    EXPECT_EQ(count(fixed, QStringLiteral("SELECT COUNT(*) FROM [tbl_cariCrdæ]")), 2);
    const ServiceDb::Rows r = ServiceDb::query(
        fixed,
        QStringLiteral("SELECT fld_02_soyadæ, fld_02_adæ, fld_02_adresBilgisiæ, fld_02_vergiDairesiKoduæ "
                       "FROM [tbl_cariCrdæ] WHERE fld_02_tcknVknæ = ?"),
        {number});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 1);
    // The surname was sent unchanged; the first name, address and tax office must be those of the
    // last save.
    EXPECT_EQ(r.rows[0], (QVariantList{QStringLiteral("O'Brien"), QStringLiteral("Şükrü Can"), QStringLiteral("Ankara"),
                                       QStringLiteral("006101")}));
    // A number longer than its field is refused with a reason and changes nothing.
    EXPECT_FALSE(gCariKartKaydet(QStringLiteral("123456789012345"), QStringLiteral("X"), QString(), QString(),
                                 QString(), &err));
    EXPECT_FALSE(err.isEmpty());
    // Still two cards, so the overlong number was not stored in a shortened form either.
    EXPECT_EQ(count(fixed, QStringLiteral("SELECT COUNT(*) FROM [tbl_cariCrdæ]")), 2);
}

// Needed for the TEST_P cases above to run at all: a parameterized GoogleTest suite has no tests
// until it is instantiated.
QUXOR_ENGINE_SUITE(Lookups);

}  // namespace
