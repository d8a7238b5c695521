// The e-ledger documents on both engines: the mapping to the service's JSON
// from the shipped mapping rows, the rule tables' lists and selectability,
// and the one-transaction save.

#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "isl/ortak/core/DftrBynBelge.h"
#include "isl/ortak/core/clsDftrByn.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDate>
#include <QtCore/QFile>

#include <memory>

namespace dftrbyn_db {

// Drives the ledger client, the column rules and the document save against a real common database
// and a taxpayer's year file. Most tests put rows in with SQL, call the code under test, then
// compare the JSON, the code lists or the stored rows with literal expectations. EBelgeDb holds
// what the tests share: the firm card, one expense document and the upload call. EBelgeSave builds
// on it with a document held in memory, which goes through belgeKaydet and is read back from the
// tables. The firm card is module state rather than fixture state, so it is set by the tests that
// need it and dropped on reset.
QString u8(const char *s) { return QString::fromUtf8(s); }
// Date columns hold day numbers, so dates are bound and compared as doubles.
double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

class EBelgeDb : public quxor::testing::EngineTest
{
protected:
    // Both entries are the same taxpayer in two years. 2019 is there for the rule that depends on
    // the year: naceKodu is sent for 2024 but not for 2019.
    Taxpayers taxpayers() const override { return {{2, QStringLiteral("ABC"), 2024}, {2, QStringLiteral("ABC"), 2019}}; }
    // A card left behind would change other tests: a "Kdv Dönem" of 9, for one, takes the VAT
    // members out of the JSON.
    void resetModuleState() override { MdlQuxorGenel::setFirmValues(nullptr); }

    // Each call installs a new card and does not add to the old one, so a key that is not in the
    // list is unset afterwards.
    void firm(std::initializer_list<std::pair<const char *, QVariant>> values)
    {
        auto f = std::make_shared<MdlQuxorGenel::FirmValues>();
        for (const auto &[k, v] : values)
            f->setValue(u8(k), v);
        MdlQuxorGenel::setFirmValues(f);
    }

    // An expense document of one line (1,000.00 at 20 %), returning its reference.
    qint64 expense(const QString &extra = QString(), const QVariantList &extraValues = {})
    {
        // The references 7 (header) and 11 (line) are fixed, so a test that calls this more than
        // once empties both tables in between. The total of 1200 is the line's 1000 plus its VAT
        // of 200.
        run(u8("INSERT INTO tbl_isl_giderMacæ ( fld_00_refæ, fld_02_belgeTarihiæ, fld_02_kayitTarihiæ, fld_02_giderBelgeTuruKoduæ, "
               "fld_02_belgeSeriNoæ, fld_02_belgeSiraNoæ, fld_02_tcknVknæ, fld_02_adæ, fld_02_belgeTutariæ, fld_02_deletedæ ) "
               "VALUES ( 7, ?, ?, '1', 'A', '42', '1234567890', 'Örnek Ltd. Şti.', 1200, False )"),
            {day(2024, 2, 10), day(2024, 2, 10)});
        // `extra` is pasted behind the last column name, so it must begin with a comma, and it
        // must name as many columns as `extraValues` has entries. Three withholding columns, for
        // example, add ", ?, ?, ?" behind the fixed values.
        run(u8("INSERT INTO tbl_isl_giderDacæ ( fld_00_refæ, fld_01_refæ, fld_02_alisTuruKoduæ, fld_02_giderKayitTuruKoduæ, "
               "fld_02_tutaræ, fld_02_kdvOraniæ, fld_02_kdvæ, fld_02_kdvsizIslemæ, fld_02_aciklamaæ, fld_02_deletedæ") +
                extra + u8(" ) VALUES ( 11, 7, '1', '3', 1000, 20, 200, False, 'Kırtasiye', False") +
                QString(", ?").repeated(int(extraValues.size())) + u8(" )"),
            extraValues);
        return 7;
    }

    // Process 1 creates, 2 updates and 3 deletes; side 0 is expense and 1 income. A failed upload
    // is reported with the client's errors but does not end the test, because a fatal assertion
    // cannot be used in a function that returns a value.
    QString upload(clsDftrByn &c, int process, int side, const QString &where)
    {
        QString json;
        EXPECT_TRUE(c.puUploadBelge(process, side, where, &json)) << c.errorList().join(u'\n').toStdString();
        return json;
    }

    // The environment variable wins over the path compiled in, so the test can run against a
    // source tree in another place. A file that cannot be opened fails the expectation and yields
    // an empty text. Trimming makes a final newline in the file irrelevant.
    static QString golden(const char *name)
    {
        const QString src = qEnvironmentVariableIsSet("QUXOR_SOURCE_DIR") ? qEnvironmentVariable("QUXOR_SOURCE_DIR")
                                                                         : QStringLiteral(QUXOR_SOURCE_DIR);
        QFile f(src + QStringLiteral("/isl/ortak/core/tests/golden/") + QString::fromUtf8(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QString::fromUtf8(f.readAll()).trimmed();
    }
};

TEST_P(EBelgeDb, AnExpenseDocumentOfOneLineIsTheGoldenJson)
{
    firm({{"Kdv Dönem", 1}});
    expense();
    clsDftrByn c;
    // The whole text is compared, so member order, number format and inner spacing count too; only
    // white space at the two ends is ignored.
    EXPECT_EQ(upload(c, 1, 0, u8("fld_00_refæ = 7")).trimmed(), golden("gider-create.json"));
    // The client notes which documents went into the JSON. The size is asserted first because
    // first() must not be called on an empty list.
    ASSERT_EQ(c.kayitReferanslari().size(), 1);
    EXPECT_EQ(c.kayitReferanslari().first().ref, 7);
}

TEST_P(EBelgeDb, MembersFollowTheFirmTheYearAndTheLinesCodes)
{
    // `extra` and `values` go to expense() as they are. `present` and `absent` are plain
    // substrings of the JSON: "\"kdv\"" keeps its quotes so that it does not match "kdvOrani",
    // while the bare "stopaj" rules out the code, the rate and the amount at once.
    const struct {
        const char *name;
        int kdvDonem;
        int year;
        const char *extra;
        QVariantList values;
        QStringList present, absent;
    } cases[] = {
        {"quarterly VAT firm drops the five VAT members", 9, 2024, "", {},
         {"\"tutar\"", "\"alisTuruKodu\""}, {"\"kdv\"", "\"kdvOrani\"", "\"kdvsizIslem\""}},
        {"naceKodu goes with the line from 2020", 1, 2024, ", fld_02_naceKoduæ", {QStringLiteral("471101")},
         {"\"naceKodu\": \"471101\""}, {}},
        {"naceKodu stays home before 2020", 1, 2019, ", fld_02_naceKoduæ", {QStringLiteral("471101")}, {}, {"naceKodu"}},
        {"a withholding code sends the triple", 1, 2024, ", fld_02_stopajKoduæ, fld_02_stopajOraniæ, fld_02_stopajTutariæ",
         {QStringLiteral("021"), 20, 200}, {"\"stopajKodu\": \"021\"", "\"stopajOrani\": 20.00", "\"stopajTutari\": 200.00"}, {}},
        {"no withholding code, no triple", 1, 2024, ", fld_02_stopajOraniæ, fld_02_stopajTutariæ", {20, 200}, {}, {"stopaj"}},
        {"a partial withholding on an expense line", 1, 2024,
         ", fld_02_kismiTevkifatKoduæ, fld_02_kismiTevkifatOraniæ, fld_00_kismiTevkifatTutariæ", {QStringLiteral("601"), 40, 80},
         {"\"kismiTevkifatKodu\": \"601\"", "\"sorumluSifatiylaBeyanEdilecekKDVTutari\": 80.00"}, {}},
        {"no partial code, no partial members", 1, 2024, ", fld_02_kismiTevkifatOraniæ, fld_00_kismiTevkifatTutariæ", {40, 80}, {},
         {"kismiTevkifat", "sorumluSifatiyla"}},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        // The tables are emptied before and after the year is switched, since expense() reuses its
        // references. A case must not meet the rows of an earlier one, whichever of the two years
        // that one used.
        run(u8("DELETE FROM tbl_isl_giderDacæ"));
        run(u8("DELETE FROM tbl_isl_giderMacæ"));
        choose(2, QStringLiteral("ABC"), tc.year);
        run(u8("DELETE FROM tbl_isl_giderDacæ"));
        run(u8("DELETE FROM tbl_isl_giderMacæ"));
        firm({{"Kdv Dönem", tc.kdvDonem}});
        expense(u8(tc.extra), tc.values);
        // A new client for each case starts with no errors and no noted documents from the case
        // before.
        clsDftrByn c;
        const QString json = upload(c, 1, 0, u8("fld_00_refæ = 7"));
        for (const QString &p : tc.present)
            EXPECT_TRUE(json.contains(p)) << p.toStdString() << "\n" << json.toStdString();
        for (const QString &a : tc.absent)
            EXPECT_FALSE(json.contains(a)) << a.toStdString() << "\n" << json.toStdString();
    }
}

TEST_P(EBelgeDb, AnIncomeLineWithAPartialWithholdingSendsItsRate)
{
    // The monthly setting keeps the VAT members in, as in the expense tests.
    firm({{"Kdv Dönem", 1}});
    run(u8("INSERT INTO tbl_isl_gelirMacæ ( fld_00_refæ, fld_02_belgeTarihiæ, fld_02_gelirBelgeTuruKoduæ, fld_02_iadeæ ) "
           "VALUES ( 3, ?, '1', False )"),
        {day(2024, 3, 5)});
    // The amounts fit together: 500 at 20 % gives a VAT of 100, and 70 % of that is the 70
    // withheld.
    run(u8("INSERT INTO tbl_isl_gelirDacæ ( fld_00_refæ, fld_01_refæ, fld_02_satisTuruKoduæ, fld_02_gelirKayitTuruKoduæ, "
           "fld_02_tutaræ, fld_02_kdvOraniæ, fld_02_kdvæ, fld_02_kdvsizIslemæ, fld_02_kismiTevkifatKoduæ, fld_02_kismiTevkifatOraniæ, "
           "fld_00_kismiTevkifatTutariæ, fld_02_deletedæ ) VALUES ( 4, 3, '1', '1', 500, 20, 100, False, '603', 70, 70, False )"));
    clsDftrByn c;
    const QString json = upload(c, 1, 1, u8("fld_00_refæ = 3"));
    EXPECT_TRUE(json.contains(QStringLiteral("\"kismiTevkifatOrani\": 70.00"))) << json.toStdString();
    // The withheld amount is stored in the same column as on an expense line, but only the expense
    // mapping sends it under this name. Here the rate goes out instead.
    EXPECT_FALSE(json.contains(QStringLiteral("sorumluSifatiyla"))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"gelirBelgeTuruKodu\": \"1\""))) << json.toStdString();
}

TEST_P(EBelgeDb, ADeleteCarriesItsDeleteColumnsAndAProcessWithoutRelationsFails)
{
    expense();
    // The identifier a delete refers to is read from this column and sent as "id".
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_02_idæ = 'srv-7'"));
    clsDftrByn c;
    const QString del = upload(c, 3, 0, u8("fld_00_refæ = 7"));
    EXPECT_TRUE(del.contains(QStringLiteral("\"id\": \"srv-7\""))) << del.toStdString();
    // The date is filled in the header row, so its absence shows that a delete selects its own
    // columns and not those of a create.
    EXPECT_FALSE(del.contains(QStringLiteral("belgeTarihi"))) << del.toStdString();
    EXPECT_FALSE(del.contains(QStringLiteral("tutar"))) << del.toStdString();  // no lines in a delete

    // With the relation rows of "{update}" gone, process 2 has nothing that tells it which tables
    // make up the document. The upload must then return false with one error and not send an empty
    // document.
    run(common(), u8("DELETE FROM tbl_master_relationsæ WHERE fld_00_processæ = '{update}'"));
    clsDftrByn d;
    QString json;
    EXPECT_FALSE(d.puUploadBelge(2, 0, u8("fld_00_refæ = 7"), &json));
    ASSERT_EQ(d.errorCount(), 1);
    EXPECT_TRUE(d.errorList().first().contains(QStringLiteral("ilişki"))) << d.errorList().first().toStdString();
    // A key the mapping lacks names no table and reads nothing.
    EXPECT_EQ(d.puTableAdoName_str(999), QString());
    // An unknown key gives an empty query rather than a SELECT without a table name.
    EXPECT_EQ(d.selectTakmaAdli(999, QStringLiteral("{create}")), QString());
    EXPECT_TRUE(d.alanlar(999).isEmpty());
}

TEST_P(EBelgeDb, MappingNamesDefaultsRequiredAndBoundListQueries)
{
    clsDftrByn c;
    // The numbers are keys of the shipped mapping rows: 47 is the expense header, 48 its lines and
    // 46 the income lines. The table name comes back in square brackets, ready for SQL, while
    // tabloAnahtari takes it without them.
    EXPECT_EQ(c.puTableAdoName_str(47), u8("[tbl_isl_giderMacæ]"));
    EXPECT_EQ(c.tabloAnahtari(u8("tbl_isl_gelirDacæ")).ref, 46);
    EXPECT_EQ(c.puTableJsonName_str(24), QStringLiteral("giderBelge"));
    EXPECT_EQ(c.jsonAdi(48, u8("fld_00_kismiTevkifatTutariæ")), QStringLiteral("sorumluSifatiylaBeyanEdilecekKDVTutari"));
    // The required columns come as one string with each name in angle brackets. These are the two
    // header columns without which belgeKaydet refuses a document.
    EXPECT_EQ(c.puRequiredFields_str(47), u8("<fld_02_belgeTarihiæ><fld_02_giderBelgeTuruKoduæ>"));
    // The default is today's whole day number with no time of day. The next check asks by table
    // name instead of mapping key, so both ways in are covered.
    EXPECT_DOUBLE_EQ(c.puFieldDefault(47, u8("fld_02_belgeTarihiæ")).toDouble(), qx::dayNumber(QDate::currentDate()));
    EXPECT_DOUBLE_EQ(c.puFieldDefault(u8("tbl_isl_giderMacæ"), u8("fld_02_kayitTarihiæ")).toDouble(),
                     qx::dayNumber(QDate::currentDate()));
    // A delete reads the identifier column alone, which is why its JSON carries no date.
    EXPECT_TRUE(c.selectDuz(47, QStringLiteral("{delete}")).startsWith(u8("SELECT [fld_02_idæ] FROM")));

    // The activity codes the user typed reach the list query as values.
    firm({{"Faaliyet Kodu", u8("471101,0111') OR 1=1 --")}});
    // Filled only when the column is met. If no query came for it, the text would stay empty and
    // the check for the placeholders after the loop would fail.
    QString nace;
    for (const clsDftrByn::ListeSorgusu &q : c.puValueListQueries(48)) {
        if (q.column != u8("fld_02_naceKoduæ"))
            continue;
        nace = q.sql;
        // The typed text is split at the comma and each part is bound as it stands, quote and all,
        // so the second part is compared as a code and does not become part of the condition.
        EXPECT_EQ(q.params, (QVariantList{QStringLiteral("471101"), u8("0111') OR 1=1 --")}));
        const ServiceDb::Rows rows = ServiceDb::query(common(), q.sql, q.params);
        ASSERT_TRUE(rows.ok) << rows.error.toStdString();
        ASSERT_EQ(rows.rows.size(), 0);  // 471101 is no NACE class; nothing else is read
    }
    // There is one placeholder for each code, so the statement grows with the list while its text
    // never holds what was typed.
    EXPECT_TRUE(nace.contains(QStringLiteral("IN ( ?, ? )"))) << nace.toStdString();
    EXPECT_FALSE(nace.contains(QStringLiteral("OR 1=1")));
    // The same client is asked again after the card has changed, so the codes must be taken from
    // the card at each call. Two rows for two real codes also show that the empty result above
    // came from the codes and not from a query that matches nothing.
    firm({{"Faaliyet Kodu", QStringLiteral("0111,0112")}});
    for (const clsDftrByn::ListeSorgusu &q : c.puValueListQueries(48))
        if (q.column == u8("fld_02_naceKoduæ")) {
            const ServiceDb::Rows rows = ServiceDb::query(common(), q.sql, q.params);
            ASSERT_TRUE(rows.ok) << rows.error.toStdString();
            EXPECT_EQ(rows.rows.size(), 2);
        }
}

TEST_P(EBelgeDb, RuleTablesGiveTheCodeListsOfADocument)
{
    clsDftrByn c;
    using K = mdlDftrByn::Kodlar;
    QString codes;
    const QString doc = u8("fld_02_giderBelgeTuruKoduæ"), kind = u8("fld_02_alisTuruKoduæ"), rec = u8("fld_02_giderKayitTuruKoduæ"),
                  sub = u8("fld_02_giderKayitAltTuruKoduæ");
    // Each choice narrows the next list: no choice offers document type 8, type 8 offers purchase
    // type 1, and 8 with 1 offers record type 4. The members of K are document type, purchase
    // type, record type and sub-type, in that order.
    ASSERT_TRUE(mdlDftrByn::kodListesi(c, 0, doc, K{}, &codes));
    EXPECT_EQ(codes, QStringLiteral("8"));  // the shipped rent combination
    ASSERT_TRUE(mdlDftrByn::kodListesi(c, 0, kind, K{"8", "", "", ""}, &codes));
    EXPECT_EQ(codes, QStringLiteral("1"));
    ASSERT_TRUE(mdlDftrByn::kodListesi(c, 0, rec, K{"8", "1", "", ""}, &codes));
    EXPECT_EQ(codes, QStringLiteral("4"));
    // No rule row has document type 1, so the list is empty and offers nothing. The call still
    // returns true, since false is kept for a table that cannot be read.
    ASSERT_TRUE(mdlDftrByn::kodListesi(c, 0, kind, K{"1", "", "", ""}, &codes));
    EXPECT_EQ(codes, QString());
    // A "{mal}" mark with no goods sub-types stays, and matches no item.
    run(common(), u8("INSERT INTO tbl_om_vlistGelirIslæ ( fld_02_gelirBelgeTuruKoduæ, fld_02_satisTuruKoduæ, "
                     "fld_02_gelirKayitTuruKoduæ, fld_02_gelirKayitAltTuruKoduæ ) VALUES ( '1', '1', '1', '{mal}' )"));
    // The same three codes as the row before with another mark, so both rows feed one list.
    run(common(), u8("INSERT INTO tbl_om_vlistGelirIslæ ( fld_02_gelirBelgeTuruKoduæ, fld_02_satisTuruKoduæ, "
                     "fld_02_gelirKayitTuruKoduæ, fld_02_gelirKayitAltTuruKoduæ ) VALUES ( '1', '1', '1', '{hzmt}' )"));
    const ServiceDb::Connection dmr = c.cnDemirbas();  // the taxpayer's file, made on first use
    ASSERT_TRUE(dmr);
    QString err;
    ASSERT_TRUE(ServiceDb::exec(dmr, u8("INSERT INTO tbl_hizmetSatisiAltTuruæ ( fld_02_kodæ, fld_02_kayitTuruæ ) "
                                        "VALUES ( '3001', 'Danışmanlık' )"), {}, &err))
        << err.toStdString();
    // Only a service sub-type was added to the taxpayer's file. "{hzmt}" is therefore replaced by
    // 3001, while "{mal}" finds no goods and stays in the list as text.
    ASSERT_TRUE(mdlDftrByn::kodListesi(c, 1, u8("fld_02_gelirKayitAltTuruKoduæ"), K{"1", "1", "1", ""}, &codes))
        << c.errorList().join(u'\n').toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("{mal}"))) << codes.toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("3001"))) << codes.toStdString();
    EXPECT_FALSE(codes.contains(QStringLiteral("{hzmt}"))) << codes.toStdString();
    // 3001 is in the list and is shown; 4001 is not and is hidden.
    EXPECT_EQ(mdlDftrByn::gorunurler(codes, {QStringLiteral("3001"), QStringLiteral("4001")}), (QList<bool>{true, false}));
}

TEST_P(EBelgeDb, SelectabilityFollowsTheFirstMatchingRuleRow)
{
    clsDftrByn c;
    const QStringList header = {u8("fld_02_giderBelgeTuruKoduæ"), u8("fld_02_belgeSeriNoæ"), u8("fld_02_tcknVknæ"),
                                u8("fld_02_belgeTutariæ"), u8("fld_00_okod1æ")};
    mdlDftrByn::Secilebilir s;
    ASSERT_TRUE(mdlDftrByn::puSelectablesMac(c, QStringLiteral("1"), 0, header, &s));
    EXPECT_TRUE(s.value(u8("fld_02_belgeSeriNoæ")));
    EXPECT_TRUE(s.value(u8("fld_02_tcknVknæ")));
    // contains() is needed here: value() would give false both for a closed column and for one
    // without an entry.
    EXPECT_FALSE(s.contains(u8("fld_00_okod1æ")));  // no rule column: the grid keeps its own
    // The map is emptied between calls so that entries of the last call cannot answer for this
    // one.
    s.clear();
    // A document type without a header row: every rule column is closed.
    ASSERT_TRUE(mdlDftrByn::puSelectablesMac(c, QStringLiteral("77"), 0, header, &s));
    // The count matters because the loop below would pass on an empty map without checking
    // anything.
    EXPECT_EQ(s.size(), 3);
    for (auto it = s.cbegin(); it != s.cend(); ++it)
        EXPECT_FALSE(it.value()) << it.key().toStdString();

    // A specific row ahead of the "*" row wins for its codes; others get the "*" row.
    run(common(), u8("DELETE FROM tbl_om_selectedGiderIslDacæ"));
    // The two rows carry opposite flags, 0 and 1 here against 1 and 0 in the "*" row, so each
    // result tells which row answered.
    run(common(), u8("INSERT INTO tbl_om_selectedGiderIslDacæ ( fld_02_giderBelgeTuruKoduæ, fld_02_alisTuruKoduæ, "
                     "fld_02_giderKayitTuruKoduæ, fld_02_kdvOraniæ, fld_02_stopajKoduæ ) VALUES ( '8', '1', '4', 0, 1 )"));
    // This row must go in second. It matches 8, 1 and 4 as well, and the first match wins.
    run(common(), u8("INSERT INTO tbl_om_selectedGiderIslDacæ ( fld_02_giderBelgeTuruKoduæ, fld_02_alisTuruKoduæ, "
                     "fld_02_giderKayitTuruKoduæ, fld_02_kdvOraniæ, fld_02_stopajKoduæ ) VALUES ( '*', '*', '*', 1, 0 )"));
    const QStringList line = {u8("fld_02_kdvOraniæ"), u8("fld_02_stopajKoduæ"), u8("fld_02_tutaræ")};
    s.clear();
    ASSERT_TRUE(mdlDftrByn::puSelectablesGiderDac(c, {"8", "1", "4", ""}, line, &s));
    EXPECT_FALSE(s.value(u8("fld_02_kdvOraniæ")));
    EXPECT_TRUE(s.value(u8("fld_02_stopajKoduæ")));
    s.clear();
    // The codes 1, 1 and 3 do not fit the specific row, so the "*" row decides: VAT rate open,
    // withholding code closed.
    ASSERT_TRUE(mdlDftrByn::puSelectablesGiderDac(c, {"1", "1", "3", ""}, line, &s));
    EXPECT_TRUE(s.value(u8("fld_02_kdvOraniæ")));
    EXPECT_FALSE(s.value(u8("fld_02_stopajKoduæ")));
    EXPECT_FALSE(s.value(u8("fld_02_tutaræ")));  // a column the row left at 0

    // Income lines: the always-open columns first, the rule row after.
    s.clear();
    // With the rule table empty, only the columns that are open without a rule can come out true.
    // The VAT rate depends on a row and stays closed.
    run(common(), u8("DELETE FROM tbl_om_selectedGelirIslDacæ"));
    ASSERT_TRUE(mdlDftrByn::puSelectablesGelirDac(c, {"1", "1", "1", ""},
                                                  {u8("fld_02_aciklamaæ"), u8("fld_02_kdvOraniæ"), u8("fld_02_satisTuruKoduæ")}, &s));
    EXPECT_TRUE(s.value(u8("fld_02_aciklamaæ")));
    EXPECT_TRUE(s.value(u8("fld_02_satisTuruKoduæ")));
    EXPECT_FALSE(s.value(u8("fld_02_kdvOraniæ")));
}

TEST_P(EBelgeDb, TheUploadViewsGiveWhatEachDocumentNeeds)
{
    // Never uploaded; changed after its upload; uploaded and marked; in step;
    // marked but never uploaded (nothing to send).
    const struct {
        // A null `uploaded` means never sent, and `updated` counts only when it is later than
        // `uploaded`.
        int ref;
        QVariant uploaded, updated;
        bool deleted;
    } docs[] = {
        {1, QVariant(), QVariant(), false},
        {2, day(2024, 3, 5), day(2024, 3, 8), false},
        {3, day(2024, 3, 5), QVariant(), true},
        {4, day(2024, 3, 5), day(2024, 3, 4), false},
        {5, QVariant(), QVariant(), true},
    };
    for (const auto &d : docs)
        run(u8("INSERT INTO tbl_isl_gelirMacæ ( fld_00_refæ, fld_02_belgeTarihiæ, fld_00_uploadDateæ, fld_00_updateDateæ, fld_02_deletedæ ) "
               "VALUES ( ?, ?, ?, ?, ? )"),
            {d.ref, day(2024, 3, 1), d.uploaded, d.updated, d.deleted ? -1 : 0});
    // The states are the process numbers of the upload: 1 create, 2 update, 3 delete. Document 4
    // was changed on 4 March and sent on 5 March, so it is left out; 5 is marked but unknown to
    // the service, so there is nothing to delete there.
    EXPECT_EQ(rows(u8("SELECT fld_00_refæ, fld_00_stateæ FROM sql_isl_uploadGeliræ ORDER BY fld_00_refæ")), QStringLiteral("1|1;2|2;3|3"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM sql_isl_uploadGideræ")), 0);
}

class EBelgeSave : public EBelgeDb
{
protected:
    // A valid document that the tests then spoil or extend. Reference 0 makes the save insert it.
    // The empty total and the version 5 are there to be replaced: the total is stored as 0 and the
    // version is worked out by the save. Only two columns have captions, so that a message about
    // any other column falls back to its name.
    DftrBynBelge::Belge fresh()
    {
        DftrBynBelge::Belge b;
        b.macRef = 47;
        b.dacRef = 48;
        b.baslik = {{u8("fld_00_refæ"), 0},
                    {u8("fld_02_belgeTarihiæ"), day(2024, 2, 10)},
                    {u8("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("1")},
                    {u8("fld_02_belgeSiraNoæ"), QStringLiteral("42")},
                    {u8("fld_02_belgeTutariæ"), QString()},
                    {u8("fld_02_versiyonæ"), 5}};
        b.satirlar = {line(0, 1000), line(0, 250)};
        b.basliklar = {{u8("fld_02_giderBelgeTuruKoduæ"), QStringLiteral("Belge Türü")}, {u8("fld_02_tutaræ"), QStringLiteral("Tutar")}};
        return b;
    }
    // Reference 0 marks a new line. The VAT amount is left empty although amount and rate are
    // given: the save stores 0 and does not compute it.
    static DftrBynBelge::Satir line(qint64 ref, double amount)
    {
        return {{u8("fld_00_refæ"), ref},
                {u8("fld_02_alisTuruKoduæ"), QStringLiteral("1")},
                {u8("fld_02_giderKayitTuruKoduæ"), QStringLiteral("3")},
                {u8("fld_02_tutaræ"), amount},
                {u8("fld_02_kdvOraniæ"), 20},
                {u8("fld_02_kdvæ"), QString()}};
    }
    // Makes the save fail once it has begun to write. The trigger fires on an update of a line and
    // lets inserts through, so in an empty table a line must already have been inserted before the
    // refusal comes.
    void refuseLineUpdates()
    {
        qx::DbStatus st;
        const qx::DbConnectionPtr cn = year();
        const QString t = u8("tbl_isl_giderDacæ");
        // PostgreSQL needs a trigger function of its own, while the other engine takes the body in
        // the trigger. There RAISE(ABORT) undoes just the refused statement and leaves the
        // transaction open, so undoing the rest is up to the save.
        if (pg()) {
            ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE OR REPLACE FUNCTION qx_refused() RETURNS trigger LANGUAGE plpgsql AS "
                                                      "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"),
                                       {}, &st))
                << st.message.toStdString();
            ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE TRIGGER qx_refused BEFORE UPDATE ON \"%1\" FOR EACH ROW "
                                                      "EXECUTE FUNCTION qx_refused()").arg(t),
                                       {}, &st))
                << st.message.toStdString();
        } else {
            ASSERT_TRUE(cn->execEngine(QStringLiteral("CREATE TRIGGER qx_refused BEFORE UPDATE ON \"%1\" BEGIN "
                                                      "SELECT RAISE(ABORT, 'refused by the test'); END").arg(t),
                                       {}, &st))
                << st.message.toStdString();
        }
        // The trigger was made with the engine's own SQL, so the connection is told that the
        // schema has changed.
        cn->schemaChanged();
    }
};

TEST_P(EBelgeSave, ANewDocumentIsWrittenWithItsLinesAndStamps)
{
    // The save stamps the rows with this name, which the check on fld_00_useræ expects.
    MdlQuxorGenel::APP_UserNameAta(QStringLiteral("muhasebeci"));
    clsDftrByn c;
    // One minute earlier than now, as a day has 1440 minutes, so that rounding in the stored time
    // cannot make a correct stamp look too old.
    const double before = qx::dayNumber(QDateTime::currentDateTime()) - 1.0 / 1440;
    const DftrBynBelge::Sonuc r = DftrBynBelge::belgeKaydet(c, fresh());
    ASSERT_TRUE(r.kaydedildi) << r.mesaj.toStdString();
    ASSERT_GT(r.ref, 0);
    EXPECT_EQ(rows(u8("SELECT fld_02_belgeSiraNoæ, fld_02_belgeTutariæ, fld_02_versiyonæ, fld_00_useræ FROM tbl_isl_giderMacæ "
                      "WHERE fld_00_refæ = ?"),
                   {r.ref}),
              QStringLiteral("42|0|0|muhasebeci"));  // no version entry covers the month: 0, whatever the cell held
    EXPECT_GE(value(u8("SELECT fld_00_createDateæ FROM tbl_isl_giderMacæ")).toDouble(), before);
    // A first save sets the creation time only; the update time stays null until a later change.
    EXPECT_TRUE(value(u8("SELECT fld_00_updateDateæ FROM tbl_isl_giderMacæ")).isNull());
    // Sorted by amount, so the result does not depend on the order in which the lines were
    // written.
    EXPECT_EQ(rows(u8("SELECT fld_02_tutaræ, fld_02_kdvæ FROM tbl_isl_giderDacæ WHERE fld_01_refæ = ? ORDER BY fld_02_tutaræ"), {r.ref}),
              QStringLiteral("250|0;1000|0"));

    // A change of local codes only (level 1) leaves the update time alone; level 2 stamps it.
    DftrBynBelge::Belge again = fresh();
    // With the reference set, the save updates the stored document instead of adding one.
    again.baslik.insert(u8("fld_00_refæ"), r.ref);
    // The list must not be empty: a stored document saved without lines is treated as a removal.
    again.satirlar = {line(0, 1000)};
    again.degisim = 1;
    ASSERT_TRUE(DftrBynBelge::belgeKaydet(c, again).kaydedildi);
    EXPECT_TRUE(value(u8("SELECT fld_00_updateDateæ FROM tbl_isl_giderMacæ")).isNull());
    again.degisim = 2;
    ASSERT_TRUE(DftrBynBelge::belgeKaydet(c, again).kaydedildi);
    EXPECT_GE(value(u8("SELECT fld_00_updateDateæ FROM tbl_isl_giderMacæ")).toDouble(), before);
}

TEST_P(EBelgeSave, ChecksStopTheSaveWithTheirTexts)
{
    clsDftrByn c;
    // Each change breaks one thing in a valid document, so the message can have only one cause.
    // The empty texts and the null values both count as blank, and `column` names the cell at
    // fault, or is empty when the fault is the document's.
    const struct {
        const char *name;
        std::function<void(DftrBynBelge::Belge &)> change;
        const char *message, *column;
    } cases[] = {
        {"no lines", [](DftrBynBelge::Belge &b) { b.satirlar.clear(); }, "detay satırsız kayıt yapılamaz.", ""},
        {"no document type", [](DftrBynBelge::Belge &b) { b.baslik.insert(u8("fld_02_giderBelgeTuruKoduæ"), QString()); },
         "'Belge Türü' alanı boş bırakılamaz.", "fld_02_giderBelgeTuruKoduæ"},
        {"a line without amount", [](DftrBynBelge::Belge &b) { b.satirlar[1].insert(u8("fld_02_tutaræ"), QVariant()); },
         "'Tutar' alanı boş bırakılamaz.", "fld_02_tutaræ"},
        {"no date, uncaptioned", [](DftrBynBelge::Belge &b) { b.baslik.insert(u8("fld_02_belgeTarihiæ"), QVariant()); },
         "'fld_02_belgeTarihiæ' alanı boş bırakılamaz.", "fld_02_belgeTarihiæ"},
    };
    for (const auto &tc : cases) {
        DftrBynBelge::Belge b = fresh();
        tc.change(b);
        const DftrBynBelge::Sonuc r = DftrBynBelge::belgeKaydet(c, b);
        EXPECT_FALSE(r.kaydedildi) << tc.name;
        EXPECT_EQ(r.mesaj, u8(tc.message)) << tc.name;
        EXPECT_EQ(r.sutun, u8(tc.column)) << tc.name;
    }
    // A refused document must leave no header behind, whichever check stopped it.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ")), 0);
}

TEST_P(EBelgeSave, RemovedLinesGoOrStayMarkedByTheirUpload)
{
    clsDftrByn c;
    const DftrBynBelge::Sonuc first = DftrBynBelge::belgeKaydet(c, fresh());
    ASSERT_TRUE(first.kaydedildi) << first.mesaj.toStdString();
    // References rise in the order of writing, so the lowest is the 1000 line and the highest the
    // 250 line.
    const QVariant uploaded = value(u8("SELECT MIN(fld_00_refæ) FROM tbl_isl_giderDacæ"));
    const QVariant local = value(u8("SELECT MAX(fld_00_refæ) FROM tbl_isl_giderDacæ"));
    // Only the 1000 line counts as sent, so the two removals in this save take different paths.
    run(u8("UPDATE tbl_isl_giderDacæ SET fld_00_uploadDateæ = ? WHERE fld_00_refæ = ?"), {day(2024, 2, 11), uploaded});
    DftrBynBelge::Belge b = fresh();
    b.baslik.insert(u8("fld_00_refæ"), first.ref);
    b.satirlar = {line(0, 99)};
    b.silinenler = {uploaded.toLongLong(), local.toLongLong()};
    ASSERT_TRUE(DftrBynBelge::belgeKaydet(c, b).kaydedildi);
    // The sent line stays, marked with -1, because the service still has to be told. The 250 line
    // is gone and the new 99 line comes last.
    EXPECT_EQ(rows(u8("SELECT fld_02_tutaræ, fld_02_deletedæ FROM tbl_isl_giderDacæ ORDER BY fld_00_refæ")),
              QStringLiteral("1000|-1;99|0"));

    // All lines removed: the uploaded document is marked for the service's
    // delete, the one never uploaded goes with its lines.
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_00_uploadDateæ = ?"), {day(2024, 2, 11)});
    // An empty list removes the document here because its reference is set; a new document without
    // lines is refused instead.
    b.satirlar.clear();
    b.silinenler.clear();
    DftrBynBelge::Sonuc r = DftrBynBelge::belgeKaydet(c, b);
    ASSERT_TRUE(r.kaydedildi) << r.mesaj.toStdString();
    // silinecek says the document waits for the service's delete; silindi, further down, says its
    // rows are gone.
    EXPECT_TRUE(r.silinecek);
    EXPECT_EQ(rows(u8("SELECT fld_02_deletedæ FROM tbl_isl_giderMacæ")), QStringLiteral("-1"));
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_02_deletedæ = False")), 0);

    // Makes the header look as if it had never been sent. The test leaves the upload stamp of the
    // 1000 line in place, and that line must go as well: the header decides for the whole
    // document.
    run(u8("UPDATE tbl_isl_giderMacæ SET fld_00_uploadDateæ = NULL, fld_02_deletedæ = False"));
    r = DftrBynBelge::belgeKaydet(c, b);
    ASSERT_TRUE(r.kaydedildi) << r.mesaj.toStdString();
    EXPECT_TRUE(r.silindi);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ")), 0);
}

TEST_P(EBelgeSave, TheVersionOfThePeriodAndAFailureHalfWayLeavesNothing)
{
    // The shipped entry is removed first so that the inserted one is the only one to be found.
    run(common(), u8("DELETE FROM tbl_wq_parametersæ WHERE fld_00_sectionæ = 'version' AND fld_00_keyæ = 'defterBeyan'"));
    run(common(), u8("INSERT INTO tbl_wq_parametersæ ( fld_00_sectionæ, fld_00_keyæ, fld_00_valueæ ) VALUES ( 'version', "
                     "'defterBeyan', '<defterBeyan><isletme><giderBelge><v begin=\"2024.01\" end=\"2024.03\">6</v></giderBelge>"
                     "</isletme></defterBeyan>' )"));
    clsDftrByn c;
    DftrBynBelge::Sonuc r = DftrBynBelge::belgeKaydet(c, fresh());
    ASSERT_TRUE(r.kaydedildi) << r.mesaj.toStdString();
    // The document is dated 10 February 2024, inside 2024.01 to 2024.03, so it gets 6 and not the
    // 5 its cell held.
    EXPECT_EQ(value(u8("SELECT fld_02_versiyonæ FROM tbl_isl_giderMacæ")).toInt(), 6);
    // Emptied so that the counts at the end speak for the refused save alone.
    run(u8("DELETE FROM tbl_isl_giderDacæ"));
    run(u8("DELETE FROM tbl_isl_giderMacæ"));

    refuseLineUpdates();
    r = DftrBynBelge::belgeKaydet(c, fresh());
    EXPECT_FALSE(r.kaydedildi);
    EXPECT_TRUE(r.mesaj.startsWith(QStringLiteral("Belge satırı kaydedilemedi"))) << r.mesaj.toStdString();
    // Both tables must be empty: the line inserted before the refused update has to go, and its
    // header with it.
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ")), 0);
}

QUXOR_ENGINE_SUITE(EBelgeDb);
// A derived fixture is a suite of its own in GoogleTest, so its tests run only if it is registered
// as well.
QUXOR_ENGINE_SUITE(EBelgeSave);

}  // namespace dftrbyn_db
