/*
 * Checks how account codes are split, validated, added, copied, deleted and totalled, by calling
 * the MdlMuhasebe functions and comparing their results and the rows they leave in the tables. The
 * ChartCodes tests work on strings alone, while the Chart tests are parameterised by database
 * engine and first fill the chart and journal through account() and voucher(). User interaction is
 * scripted: qx::ScriptedMessages queues the answers and records the boxes shown, and the
 * set...Handler calls stand in for the picker, card and detail windows. Steps within a test build
 * on each other, since rows, handlers and queued answers stay in force for the steps after them,
 * so reordering them changes the expected values.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "muh/core/MdlMuhasebe_Seams.h"

using namespace MdlMuhasebe;

namespace {

// The main code is the text before the first separator, and the parent is the code without its
// last level, rebuilt with dots. "120.01.005" gives main "120" and parent "120.01", while "120" is
// its own main code and has an empty parent.
TEST(ChartCodes, MainAndParentCodesOfTypedCodes)
{
    // Space, dash, slash and underscore break levels just as a dot does, and outer blanks are
    // dropped. In "320.i1.x" the parent comes back as "320.İ1", the Turkish capital of i. The
    // empty level in "12..3" leaves "12" as parent, not "12." with a trailing dot.
    struct Case {
        const char *code, *main, *parent;
    } cases[] = {{"120 01", "120", "120"},          {"120-01", "120", "120"},     {"120/01", "120", "120"},
                 {"120.01.005", "120", "120.01"},   {"120", "120", ""},           {"", "", ""},
                 {" 320_i1 ", "320", "320"},        {"320.i1.x", "320", "320.İ1"}, {"12..3", "12", "12"}};
    for (const Case &c : cases) {
        EXPECT_EQ(MUH_HesapAnaKod(QString::fromUtf8(c.code)), QString::fromUtf8(c.main)) << c.code;
        EXPECT_EQ(puHesapUstKod_str(QString::fromUtf8(c.code)), QString::fromUtf8(c.parent)) << c.code;
    }
}

// The position counts the characters before the caret. In "120+320" position 3 stands just before
// the plus and gives "120", position 4 stands just after it and gives "320", and position 0 gives
// nothing.
TEST(ChartCodes, CodeAroundTheCaretOfAnExpression)
{
    // The end of the text belongs to the last code, so position 7 of "120+320" still gives "320".
    // In "x+" nothing follows the operator at the caret, so the code in front of it is returned.
    struct Case {
        const char *text;
        int pos;
        const char *code;
    } cases[] = {{"120+320", 4, "320"}, {"120+320", 3, "120"}, {"120+320", 0, ""},   {"120+320", 7, "320"},
                 {"A+120", 1, "A"},     {"120.01-6", 6, "120.01"}, {"x+", 2, "x"}, {"(120", 1, "("}};
    for (const Case &c : cases)
        EXPECT_EQ(IlkHesapKodu_Dondur(QString::fromUtf8(c.text), c.pos, QStringLiteral("-+")), QString::fromUtf8(c.code))
            << c.text << " @" << c.pos;
}

// Each code of the expression turns into a condition that matches the account itself or anything
// below it. The prefix is compared with its dot, four characters for '120.', so an account such as
// 1200 is not taken for a child of 120.
TEST(ChartCodes, PlusAndMinusConditionsByLevel)
{
    // Both strings start with a marker, because an untouched output could not be told from one set
    // to empty otherwise.
    QString plus = QStringLiteral("keep"), minus = QStringLiteral("keep");
    gHesKod_ArtiEksi(QStringLiteral("  "), plus, minus);
    EXPECT_EQ(plus, QStringLiteral("keep")) << "an empty expression leaves both";
    // The first code has no sign and counts as plus, and blanks around the signs are ignored. 120
    // and 121 are joined with OR in one string, 122 goes to the other.
    gHesKod_ArtiEksi(QStringLiteral("120 + 121-122"), plus, minus);
    EXPECT_EQ(plus, QStringLiteral("( ( [Hesap Kodu] = '120' ) OR ( LEFT( [Hesap Kodu], 4 ) = '120.' ) ) OR "
                                   "( ( [Hesap Kodu] = '121' ) OR ( LEFT( [Hesap Kodu], 4 ) = '121.' ) )"));
    EXPECT_EQ(minus, QStringLiteral("( ( [Hesap Kodu] = '122' ) OR ( LEFT( [Hesap Kodu], 4 ) = '122.' ) )"));
    // The strings still hold the conditions of the previous call. A non-empty expression replaces
    // both, so plus must come back empty here although the expression has no plus code.
    gHesKod_ArtiEksi(QStringLiteral("-600"), plus, minus);
    EXPECT_EQ(plus, QString());
    EXPECT_EQ(minus, QStringLiteral("( ( [Hesap Kodu] = '600' ) OR ( LEFT( [Hesap Kodu], 4 ) = '600.' ) )"));
}

// Gives these tests a suite name of their own on top of the shared database fixture. GetParam() is
// the engine the test runs on.
class Chart : public MuhDbTest
{
};

// The shipped uniform chart holds every main account of the official list,
// cost accounts of both options and the memo accounts included.
TEST_P(Chart, TheShippedChartHasEveryMainAccountOfClassesOneToNine)
{
    // Connection 2 is the common data file, separate from the year's file that the helpers use
    // when no connection is passed.
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    // B and A are the debit and credit character of the account. The variance accounts, such as
    // 712 and 713, are expected without a side; a NULL column would pass as well, since toString()
    // turns it into an empty string.
    const struct {
        const char *code, *name, *side;
    } expected[] = {
        {"100", "KASA", "B"}, {"320", "SATICILAR", "A"}, {"500", "SERMAYE", "A"}, {"600", "YURTİÇİ SATIŞLAR", "A"},
        {"710", "DİREKT İLK MADDE VE MALZEME GİDERLERİ", "B"},
        {"712", "DİREKT İLK MADDE VE MALZEME FİYAT FARKI", ""}, {"713", "DİREKT İLK MADDE VE MALZEME MİKTAR FARKI", ""},
        {"722", "DİREKT İŞÇİLİK ÜCRET FARKLARI", ""}, {"723", "DİREKT İŞÇİLİK SÜRE FARKLARI", ""},
        {"732", "GENEL ÜRETİM GİDERLERİ BÜTÇE FARKLARI", ""}, {"733", "GENEL ÜRETİM GİDERLERİ VERİMLİLİK GİDERLERİ", ""},
        {"734", "GENEL ÜRETİM GİDERLERİ KAPASİTE FARKLARI", ""}, {"742", "HİZMET ÜRETİM MALİYETİ FARK HESAPLARI", ""},
        {"752", "ARAŞTIRMA VE GELİŞTİRME GİDER FARKLARI", ""}, {"762", "PAZARLAMA SATIŞ VE DAĞITIM GİDERLERİ FARK HESABI", ""},
        {"772", "GENEL YÖNETİM GİDER FARKLARI HESABI", ""}, {"782", "FİNANSMAN GİDERLERİ FARK HESABI", ""},
        {"790", "İLK MADDE VE MALZEME GİDERLERİ", "B"}, {"798", "GİDER ÇEŞİTLERİ YANSITMA HESABI", "A"},
        {"799", "ÜRETİM MALİYET HESABI", "B"},
        {"900", "BORÇLU NAZIM HESAPLAR", "B"}, {"901", "ALACAKLI NAZIM HESAPLAR", "A"},
    };
    for (const auto &e : expected) {
        qx::DbRows r;
        qx::DbStatus st;
        ASSERT_TRUE(common->execRows(QStringLiteral("SELECT \"Hesap Adı\", \"BA Karakter\" FROM \"MUH_Hesap_BA_Karakter\" WHERE \"HKod\" = ?"),
                                     {QString::fromUtf8(e.code)}, &r, &st))
            << st.message.toStdString();
        // Exactly one row is required before front() is read: an empty result would make front()
        // undefined, and a duplicated code must fail too.
        ASSERT_EQ(r.rows.size(), 1u) << e.code;
        EXPECT_EQ(r.rows.front().value(0).toString(), QString::fromUtf8(e.name)) << e.code;
        EXPECT_EQ(r.rows.front().value(1).toString(), QString::fromUtf8(e.side)) << e.code;
    }
    // The list above proves that named accounts exist but would not notice surplus ones. The
    // totals of class 7 and class 8 catch those.
    EXPECT_EQ(value(common, QStringLiteral("SELECT COUNT(*) FROM MUH_Hesap_BA_Karakter WHERE LEFT( HKod, 1 ) = '7'")).toInt(),
              38)
        << "7/A with its variance accounts (28) and 7/B (10)";
    EXPECT_EQ(value(common, QStringLiteral("SELECT COUNT(*) FROM MUH_Hesap_BA_Karakter WHERE LEFT( HKod, 1 ) = '8'")).toInt(), 0);
    // Legal codes are still those of classes 1 to 6.
    EXPECT_FALSE(puLegalHesapList_str().contains(QStringLiteral("712|")));
    // The closing bar is part of the search text because the list is written as "100|101|...".
    // Without it the digits could also match the beginning of a longer entry.
    EXPECT_FALSE(puLegalHesapList_str().contains(QStringLiteral("900|")));
}

// The result has three values: 1 for a main code found in the list, 2 for a code with sub-levels,
// 0 for the rest, the empty code included.
TEST_P(Chart, LegalMainCodesComeFromTheCommonFile)
{
    // "999.1" gives 2 although 999 is not a legal main account, so the value 2 says nothing about
    // the main code. "700" and "104" have no sub-level and are not in the list, hence 0.
    struct Case {
        const char *code;
        int legal;
    } cases[] = {{"100", 1}, {"195", 1}, {"690", 1}, {"120.01", 2}, {"999.1", 2}, {"700", 0}, {"104", 0}, {"", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(MUH_HesapLegal(QString::fromUtf8(c.code)), c.legal) << c.code;
    EXPECT_TRUE(puLegalHesapList_str().startsWith(QStringLiteral("100|101|102|103|")));
    EXPECT_FALSE(puLegalHesapList_str().contains(QStringLiteral("710|"))) << "cost accounts are not questioned";

    // Codes missing from the table are questioned by their statement.
    const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
    // Two codes that were legal a moment ago are taken out of the common table, so that the same
    // codes now lead to a question.
    run(common, QStringLiteral("DELETE FROM MUH_Hesap_BA_Karakter WHERE HKod IN ( '195', '690' )"));
    // The list was already built by the calls above. It has to be dropped here, or the questions
    // below would be judged by the list from before the delete.
    resetLegalHesapList();
    // Not being in the list is not enough for a question: 700 returned 0 above and still passes
    // silently. 195 is asked about with the balance sheet text, 690 with the income statement
    // text, and 195.01 passes because it has a sub-level.
    struct Ask {
        const char *code;
        const char *text;  // "" no question
    } asks[] = {{"700", ""}, {"195", "Hesap Bilançoya"}, {"690", "Hesap Gelir Tablosuna"}, {"195.01", ""}, {"100", ""}};
    for (const Ask &a : asks) {
        // A new box for each code keeps the count at zero and stops a No that was not used, as for
        // 700, from answering a later question.
        qx::ScriptedMessages box;
        box.answer(qx::ResNo);
        // True means the code is refused. With No queued, this is the case exactly when a question
        // was asked.
        const bool refused = MUH_HesapLegalQuery(QString::fromUtf8(a.code), true);
        // Looks at the first character of the text, so an empty string stands for "no question
        // expected".
        EXPECT_EQ(refused, *a.text != 0) << a.code;
        // Stops the test on a wrong count, because lastText() and first() below need a recorded
        // box.
        ASSERT_EQ(box.count(), *a.text ? 1 : 0) << a.code;
        if (*a.text) {
            EXPECT_TRUE(box.lastText().contains(QString::fromUtf8(a.text))) << a.code;
            EXPECT_TRUE(box.lastText().contains(QStringLiteral("G.İ.B. sistemi")));
            EXPECT_EQ(box.shown().first().title, QStringLiteral("D İ K K A T"));
        }
    }
    qx::ScriptedMessages box;
    // The same code 195 that was refused above is accepted when the second argument is false, and
    // no box is recorded.
    EXPECT_FALSE(MUH_HesapLegalQuery(QStringLiteral("195"), false)) << "never asked silently";
    EXPECT_EQ(box.count(), 0);
}

TEST_P(Chart, NamesAndTheStockFlag)
{
    // The last two arguments mark 153.01 as a detail account and switch on its stock flag.
    account(QStringLiteral("153.01"), QStringLiteral("MAL"), true, true);
    bool stock = false;
    EXPECT_EQ(MUH_HesapADI(QStringLiteral("153.01"), &stock), QStringLiteral("MAL"));
    EXPECT_TRUE(stock);
    // The flag still holds true from the lookup before, so this also checks that a missing account
    // sets it back to false.
    EXPECT_EQ(MUH_HesapADI(QStringLiteral("999"), &stock), notFoundText());
    EXPECT_FALSE(stock);
    // An empty code gives an empty name, not the text for an unknown account.
    EXPECT_EQ(MUH_HesapADI(QString(), &stock), QString());
    // Spliced into the statement, this text would make the condition true for all rows and return
    // some account's name. Bound as a value it is just a code that does not exist.
    EXPECT_EQ(MUH_HesapADI(QStringLiteral("120' OR '1'='1")), notFoundText()) << "codes are bound, not spliced";
}

// The function returns true when the code cannot be used, and may rewrite the code passed in. The
// last argument says whether the user may be asked. A blank code is accepted without a message.
TEST_P(Chart, ValidatingATypedCode)
{
    qx::ScriptedMessages box;
    QString code = QStringLiteral("  ");
    EXPECT_FALSE(MUH_HesapKodKontrol(code, year(), QString(), true));
    EXPECT_EQ(box.count(), 0);

    code = QStringLiteral("320");  // a group with two detail accounts: the picker decides
    int picks = 0;
    // The handler stands in for the picker window and returns the chosen code. It also checks that
    // the list offered is limited to the accounts below 320.
    setAccountPickHandler([&](const AccountPickRequest &r) {
        ++picks;
        EXPECT_EQ(r.formType, 2);
        EXPECT_TRUE(r.listSql.contains(QStringLiteral("'320.'")));
        return QStringLiteral("320.02");
    });
    EXPECT_FALSE(MUH_HesapKodKontrol(code, year(), QString(), true));
    EXPECT_EQ(code, QStringLiteral("320.02"));
    code = QStringLiteral("100");  // exactly one detail account below: no picker
    EXPECT_FALSE(MUH_HesapKodKontrol(code, year(), QString(), true));
    EXPECT_EQ(code, QStringLiteral("100.01"));
    // Still one after the check of 100, which proves that a single detail account is taken without
    // opening the picker.
    EXPECT_EQ(picks, 1);
    code = QStringLiteral("320");
    EXPECT_FALSE(MUH_HesapKodKontrol(code, year(), QString(), false)) << "silent: the first of several";
    EXPECT_EQ(code, QStringLiteral("320.01"));

    code = QStringLiteral("100|600");  // a pattern with two matches, cancelled picker
    // An empty string from the handler means the picker was cancelled. The code is then cleared
    // and reported as unusable.
    setAccountPickHandler([&](const AccountPickRequest &r) {
        EXPECT_TRUE(r.listSql.startsWith(QStringLiteral("SELECT * FROM MUH_HesapPlani")));
        return QString();
    });
    EXPECT_TRUE(MUH_HesapKodKontrol(code, year(), QString(), true));
    EXPECT_EQ(code, QString());

    // A missing code: asked, and on Yes added through the card.
    setAccountCardHandler([](AccountCardRequest &r) {
        // The card opens with the typed code as its first field, blank fields after it and False
        // as the last one.
        EXPECT_EQ(r.defValues, QStringLiteral("600.05|||||False"));
        EXPECT_EQ(r.extraProp, QStringLiteral("01111"));
        r.code = QStringLiteral("600.05");
        // The apostrophe and the square brackets are there on purpose: the stored name is expected
        // without them, as "İHRACAT ve diğer".
        r.name = QStringLiteral("İHRACAT' ve [diğer]");
        return true;
    });
    code = QStringLiteral("600.05");
    box.answer(qx::ResYes);
    EXPECT_FALSE(MUH_HesapKodKontrol(code, year(), QString(), true));
    EXPECT_EQ(box.shown().first().text, QStringLiteral("Bu kodda bir hesap bulunamadı.\nTanımlamak ister misiniz?"));
    // rows() joins columns with a bar and rows with a semicolon. A true flag reads as -1 on the
    // engines tested, a false one as 0, and an empty database value as null.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Adı], [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '600.05'")),
              QStringLiteral("İHRACAT ve diğer|-1"));
    // Adding 600.05 must turn 600 from a detail account into a group, since a group account is not
    // meant to carry lines of its own.
    EXPECT_EQ(value(QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '600'")).toInt(), 0);

    // Clears the recorded boxes before the next answer is queued, so that each part starts from
    // its own state.
    box.clear();
    box.answer(qx::ResNo);
    code = QStringLiteral("600.06");
    EXPECT_TRUE(MUH_HesapKodKontrol(code, year(), QString(), true)) << "No leaves the code unusable";

    // Silent: added as "_bilinmeyen" with its missing levels, nothing asked.
    box.clear();
    // Neither 770 nor 770.01 exists yet. Both are created as groups on the way, and only the
    // deepest level, 770.01.001, becomes a detail account.
    code = QStringLiteral("770.01.001");
    EXPECT_FALSE(MUH_HesapKodKontrol(code, year(), QString(), false));
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Muavin Hesap] FROM MUH_HesapPlani "
                                  "WHERE [Hesap Kodu] LIKE '770%' ORDER BY [Hesap Kodu]")),
              QStringLiteral("770|_bilinmeyen|0;770.01|_bilinmeyen|0;770.01.001|_bilinmeyen|-1"));
}

TEST_P(Chart, AddingBelowADetailAccountMovesItsLines)
{
    // Account 120 gets one line here and two in the next voucher, one on each side. These are the
    // 3 lines that the message below reports as moved.
    voucher(1, QDate(2024, 3, 1), 4, {{"120", 0, 100}, {"600", 1, 100}});
    voucher(2, QDate(2024, 4, 1), 4, {{"120", 0, 50}, {"120", 1, 20}, {"600", 1, 30}});
    qx::ScriptedMessages box;
    setAccountCardHandler([](AccountCardRequest &r) {
        EXPECT_EQ(r.extraProp, QStringLiteral("11111"));
        // The account is stored from what the card returns, not from the empty arguments of the
        // call. Özel Kod 1 is left unset here and is expected as null in the table.
        r.code = QStringLiteral("120.01");
        r.name = QStringLiteral("MÜŞTERİ");
        r.ozelKod2 = QStringLiteral("K2");
        r.stock = true;
        return true;
    });
    QString code = QStringLiteral("120.01");
    ASSERT_TRUE(MUH_HesapKAYIT(code, QString(), QString(), QString(), QString(), false, true, year(), true));
    // The new sub-account takes over the detail flag from 120, which becomes a group but keeps its
    // own stock flag at 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], [Muavin Hesap], [Özel Kod 1], [Özel Kod 2], [Stok Girişi] "
                                  "FROM MUH_HesapPlani WHERE [Hesap Kodu] LIKE '120%' ORDER BY [Hesap Kodu]")),
              QStringLiteral("120|0|null|null|0;120.01|-1|null|K2|-1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '120.01'")), 3);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("'120' kodlu hesabın 3 adet kaydı '120.01' kodlu hesaba aktarıldı."));

    // An existing code is refused, with the message only when interactive.
    box.clear();
    code = QStringLiteral("120.01");
    EXPECT_FALSE(MUH_HesapKAYIT(code, QStringLiteral("X"), {}, {}, {}, false, false, year(), false));
    EXPECT_EQ(box.count(), 0);

    // Missing levels in between: named after the level above, lines move down.
    account(QStringLiteral("136"), QStringLiteral("DİĞER ALACAKLAR"), true);
    voucher(3, QDate(2024, 5, 1), 4, {{"136", 0, 10}, {"600", 1, 10}});
    code = QStringLiteral("136.01.005");
    // A name made up of asterisks is not kept: the account is stored as "_bilinmeyen". The level
    // in between, 136.01, gets the name of 136 with an underscore in front.
    ASSERT_TRUE(MUH_HesapKAYIT(code, QStringLiteral("**"), {}, {}, {}, false, false, year(), false));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Muavin Hesap] FROM MUH_HesapPlani "
                                  "WHERE [Hesap Kodu] LIKE '136%' ORDER BY [Hesap Kodu]")),
              QStringLiteral("136|DİĞER ALACAKLAR|0;136.01|_DİĞER ALACAKLAR|0;136.01.005|_bilinmeyen|-1"));
    // The line goes straight to the deepest level. On 136.01 it would sit on a group account
    // again.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kodu] FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 3 AND BA = 0")),
              QStringLiteral("136.01.005"));

    // No level above at all; a 30-character code keeps its first 25.
    code = QStringLiteral("300.01");
    ASSERT_TRUE(MUH_HesapKAYIT(code, QString(), {}, {}, {}, false, false, year(), false));
    EXPECT_EQ(value(QStringLiteral("SELECT [Hesap Adı] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '300'")).toString(),
              QStringLiteral("_bilinmeyen"));
    // Four characters plus 26 ones make 30. The code variable itself is shortened to 25, the width
    // of the column, so the caller can go on using it to find the row just written.
    code = QStringLiteral("600.") + QString(26, QLatin1Char('1'));
    ASSERT_TRUE(MUH_HesapKAYIT(code, QStringLiteral("UZUN"), {}, {}, {}, false, false, year(), false));
    EXPECT_EQ(code.size(), 25);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {code}), 1);

    // Cancelling the card writes nothing.
    setAccountCardHandler([](AccountCardRequest &) { return false; });
    code = QStringLiteral("600.77");
    EXPECT_FALSE(MUH_HesapKAYIT(code, QString(), {}, {}, {}, false, true, year(), true));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_HesapPlani WHERE [Hesap Kodu] = '600.77'")), 0);
}

// Only an active voucher used to count: the lines of a cancelled voucher (or
// of one dated outside the year) stayed on the new group account and fell out
// of every book once the voucher was active again.
TEST_P(Chart, AddingBelowADetailAccountMovesEveryLineWithItsStockRows)
{
    account(QStringLiteral("157"), QStringLiteral("DİĞER STOKLAR"), true);
    // The trailing false stores the voucher as inactive. Its line on 157 still has to move.
    voucher(1, QDate(2024, 3, 1), 4, {{"157", 0, 40}, {"600", 1, 40}}, false);  // cancelled
    voucher(2, QDate(2023, 12, 31), 4, {{"157", 1, 15}, {"600", 0, 15}});       // outside the year
    // The row number of the debit line is needed for the stock row, which is tied to the journal
    // line by this number and not by the account code.
    const qint64 line = value(QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 1 AND BA = 0")).toLongLong();
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar ) VALUES ( 900, ?, 'MAL1', 0, 2 )"), {line});
    QString code = QStringLiteral("157.01");
    ASSERT_TRUE(MUH_HesapKAYIT(code, QStringLiteral("YEDEK PARÇA"), {}, {}, {}, false, false, year(), false));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '157'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '157.01'")), 2);
    // The join finds the stock row only if the journal line kept its RowID. Moving lines by
    // deleting and inserting them would break this link.
    EXPECT_EQ(rows(QStringLiteral("SELECT D.[Hesap Kodu], H.Kod FROM STK_Hareket AS H INNER JOIN MUH_YevmiyeDetay AS D "
                                  "ON H.[KayıtId] = D.RowID")),
              QStringLiteral("157.01|MAL1"));
    // The voucher made active again balances on detail accounts only.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = True WHERE RowID = 1"));
    // Looks for journal lines that stand on a group account after the move; none may be left.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay AS D INNER JOIN MUH_HesapPlani AS H "
                                   "ON D.[Hesap Kodu] = H.[Hesap Kodu] WHERE H.[Muavin Hesap] = False")),
              0);

}

// Opening an account in another chart brings its missing upper levels along, while levels that are
// already there stay as they are.
TEST_P(Chart, CopyingAnAccountWithItsLevelsIntoAnotherChart)
{
    qx::DbStatus st;
    // The second chart is a separate file on the same engine, and starts without any table.
    const qx::DbConnectionPtr next = qx::DbConnection::create(root() + QStringLiteral("next.wdb"), GetParam(), &st);
    ASSERT_TRUE(next) << st.message.toStdString();
    table(next, QStringLiteral("MUH_HesapPlani"),
          QStringLiteral("[Hesap Kodu] TXT(25), [Hesap Adı] TXT(100), [Muavin Hesap] BOOLEAN, [Özel Kod 1] TXT(25), "
                         "[Özel Kod 2] TXT(25), [Özel Kod 3] TXT(25), [Stok Girişi] BOOLEAN"));
    // 320 is stored under another name than in the year's chart, so an overwritten level would
    // show up in the final comparison.
    run(next, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( '320', 'ESKİ AD', False )"));
    EXPECT_EQ(ACL_YeniHesapAc(QStringLiteral("320.02"), year(), next), QStringLiteral("320.02"));
    QSqlQuery q;
    // Reads through the second connection, because the result has to be checked in the target
    // chart and not in the year's own.
    ASSERT_TRUE(next->exec(QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Muavin Hesap] FROM MUH_HesapPlani ORDER BY [Hesap Kodu]"),
                           {}, &st, qx::ErrorPolicy::Report, &q));
    QStringList got;
    while (q.next())
        got << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|') + q.value(2).toString();
    EXPECT_EQ(got.join(QLatin1Char(';')), QStringLiteral("320|ESKİ AD|0;320.02|SATICI B|-1")) << "existing levels stay";
}

// Returns true only if the account may go. An account with journal lines is refused outright; any
// other is put to the user, and the parent's detail flag is adjusted after a Yes.
TEST_P(Chart, TheDeleteCheck)
{
    account(QStringLiteral("120.01"), QStringLiteral("A"), true);
    // Makes 120 the group above 120.01, the state that the deletion further down has to turn back.
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] = '120'"));
    voucher(1, QDate(2024, 2, 1), 4, {{"320.01", 0, 5}, {"600", 1, 5}});
    qx::ScriptedMessages box;
    EXPECT_FALSE(gf_bln_isHesapSil(QStringLiteral("320.01"), false, year()));
    EXPECT_EQ(box.count(), 0) << "no message without the flag";
    EXPECT_FALSE(gf_bln_isHesapSil(QStringLiteral("320.01"), true, year()));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("Bu hesap çalışmış. Silinemez..."));

    box.clear();
    box.answer(qx::ResNo);
    EXPECT_FALSE(gf_bln_isHesapSil(QStringLiteral("120.01"), false, year())) << "asked even without the flag";
    EXPECT_EQ(box.lastText(), QStringLiteral("Seçili hesap silinecek. Emin misiniz?"));
    // After the No the parent must still be a group, so the flag may not be changed before the
    // answer is known.
    EXPECT_EQ(value(QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '120'")).toInt(), 0);

    // A group whose sub-account worked is refused too, whatever the voucher's state.
    box.clear();
    // With the voucher inactive the group 320 is still refused because of the line on 320.01.
    // Counting active vouchers alone would let it be deleted.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = False WHERE RowID = 1"));
    EXPECT_FALSE(gf_bln_isHesapSil(QStringLiteral("320"), true, year()));
    EXPECT_EQ(box.lastText(), QStringLiteral("Bu hesap çalışmış. Silinemez..."));
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET Kontrol = True WHERE RowID = 1"));
    box.clear();
    box.answer(qx::ResNo);
    // "32" is a plain prefix of 320 but not a level above it. The question being asked, instead of
    // a refusal, shows that sub-accounts are matched by "32." with the dot.
    EXPECT_FALSE(gf_bln_isHesapSil(QStringLiteral("32"), false, year())) << "32 is no group of 320";
    EXPECT_EQ(box.lastText(), QStringLiteral("Seçili hesap silinecek. Emin misiniz?"));

    // The only sub-account: its parent becomes a detail account again.
    box.answer(qx::ResYes);
    EXPECT_TRUE(gf_bln_isHesapSil(QStringLiteral("120.01"), false, year()));
    EXPECT_EQ(value(QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '120'")).toInt(), -1);
    // One of two: the parent stays a group.
    box.answer(qx::ResYes);
    // 320.01 is still below 320, so the parent keeps its group flag.
    EXPECT_TRUE(gf_bln_isHesapSil(QStringLiteral("320.02"), false, year()));
    EXPECT_EQ(value(QStringLiteral("SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE [Hesap Kodu] = '320'")).toInt(), 0);
}

// The third voucher argument is its kind. The filter letter A takes kind 1, D takes 2 and 4, K
// takes 5; an empty filter takes all of these, and a small letter works like a capital.
TEST_P(Chart, BalancesByKindAndByLevel)
{
    run(QStringLiteral("UPDATE MUH_HesapPlani SET [Muavin Hesap] = False WHERE [Hesap Kodu] = '120'"));
    // 120.1 and 120.10 share their first characters, so a comparison without the level separator
    // would mix their totals.
    account(QStringLiteral("120.1"), QStringLiteral("GRUP 1"), false);
    account(QStringLiteral("120.1.01"), QStringLiteral("A"), true);
    account(QStringLiteral("120.10"), QStringLiteral("GRUP 10"), false);
    account(QStringLiteral("120.10.01"), QStringLiteral("B"), true);
    // On 120.1.01 the debits are 1000 + 200.5 = 1200.5 and the credits 50.25 + 1150.25 = 1200.5,
    // so its balance over all kinds is zero.
    voucher(1, QDate(2024, 1, 1), 1, {{"120.1.01", 0, 1000}, {"320.01", 1, 1000}});
    voucher(2, QDate(2024, 3, 5), 4, {{"120.1.01", 0, 200.5}, {"600", 1, 200.5}});
    voucher(3, QDate(2024, 3, 6), 2, {{"120.1.01", 1, 50.25}, {"100.01", 0, 50.25}});
    voucher(4, QDate(2024, 12, 31), 5, {{"120.1.01", 1, 1150.25}, {"320.01", 0, 1150.25}});
    voucher(5, QDate(2024, 6, 1), 4, {{"120.10.01", 0, 7777}, {"600", 1, 7777}});
    voucher(6, QDate(2024, 6, 2), 4, {{"120.1.01", 0, 999}, {"600", 1, 999}}, false);  // cancelled
    // Both date limits count as inside: the range from 1 to 5 March includes the voucher of 5
    // March. Limits may be given as text, as QDate or as the value of day(). Account 120 adds up
    // both groups, 200.5 + 7777 = 7977.5.
    struct Case {
        const char *code, *kinds;
        QVariant first, last;
        double debit, credit, balance;
    } cases[] = {
        {"120.1.01", "A", {}, {}, 1000, 0, 1000},
        {"120.1.01", "d", {}, {}, 200.5, 50.25, 150.25},
        {"120.1.01", "K", {}, {}, 0, 1150.25, -1150.25},
        {"120.1.01", "", {}, {}, 1200.5, 1200.5, 0},
        {"120.1", "ADK", {}, {}, 1200.5, 1200.5, 0},  // the group never takes 120.10.x
        {"120", "D", {}, {}, 7977.5, 50.25, 7927.25},
        {"120.1%", "D", QStringLiteral("06.03.2024"), QDate(2024, 12, 31), 0, 50.25, -50.25},
        {"120.1.01", "D", day(2024, 3, 1), day(2024, 3, 5), 200.5, 0, 200.5},
    };
    for (const Case &c : cases) {
        // Starts from -1 so that an expected zero has to be written by the function and cannot be
        // a leftover.
        double b = -1, a = -1, bal = -1;
        EXPECT_EQ(MUH_HesapBakiye(QString::fromUtf8(c.code), b, a, bal, QString::fromUtf8(c.kinds), year(), c.first, c.last), 1)
            << c.code;
        EXPECT_DOUBLE_EQ(b, c.debit) << c.code << " " << c.kinds;
        EXPECT_DOUBLE_EQ(a, c.credit) << c.code << " " << c.kinds;
        EXPECT_DOUBLE_EQ(bal, c.balance) << c.code << " " << c.kinds;
    }
    // Three different values adding up to 6 show that a result of 0 comes without any change to
    // the outputs.
    double b = 1, a = 2, bal = 3;
    EXPECT_EQ(MUH_HesapBakiye(QStringLiteral("999"), b, a, bal, QStringLiteral("ADK"), year()), 0);
    EXPECT_EQ(b + a + bal, 6) << "a missing account leaves the caller's values";
}

// The rows come as one text: opening, twelve months, closing. Each holds name, label, debit,
// credit, balance, running balance and the first and last day of the period.
TEST_P(Chart, MonthlyDetailRows)
{
    // Dated 1 January but of kind 1, so the amount belongs to the opening row and January itself
    // stays at zero. The closing vouchers of 31 December are kept out of December in the same way.
    voucher(1, QDate(2024, 1, 1), 1, {{"120", 0, 300}, {"320.01", 1, 300}});
    voucher(2, QDate(2024, 1, 1), 1, {{"153", 0, 40}, {"320.01", 1, 40}});
    voucher(3, QDate(2024, 2, 10), 4, {{"153", 0, 10.5}, {"600", 1, 10.5}});
    voucher(4, QDate(2024, 12, 31), 5, {{"153", 1, 50.5}, {"320.01", 0, 50.5}});
    // The handler copies the request into this variable, so the window's content can be checked
    // without a window.
    AccountDetailRequest shown;
    setAccountDetailHandler([&](const AccountDetailRequest &r) { shown = r; });
    MUH_DetayDeger(QStringLiteral("120"), year());
    // The separator is not an ASCII character and is therefore built through fromUtf8.
    const QStringList rows = shown.defValues.split(QString::fromUtf8("·"));
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(shown.caption, QStringLiteral("120 - ALICILAR"));
    EXPECT_EQ(rows.first(), QStringLiteral("120 - ALICILAR|D.Başı|300|0|300|300|0|0"));
    EXPECT_EQ(rows.at(1), QStringLiteral("120 - ALICILAR|01-Oca|0|0|0|300|%1|%2").arg(day(2024, 1, 1)).arg(day(2024, 1, 31)));
    // Field 5 is the running balance. Without movements the opening of 300 is carried through all
    // twelve months.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(rows.at(m).split(QLatin1Char('|')).at(5), QStringLiteral("300")) << "only an opening: month " << m;
    EXPECT_TRUE(rows.at(2).contains(QStringLiteral("|02-Şub|")));
    EXPECT_EQ(rows.last(), QStringLiteral("120 - ALICILAR|D.Sonu|0|0|0|300|0|0"));
    EXPECT_TRUE(shown.extraProp.startsWith(QStringLiteral("120|120 - ALICILAR|")));

    const QStringList stock = MUH_DetayDegerRows(QStringLiteral("153"), year()).split(QString::fromUtf8("·"));
    ASSERT_EQ(stock.size(), 14);
    // February has 10.5 of its own, and the running balance is the opening 40 plus 10.5 = 50.5.
    EXPECT_TRUE(stock.at(2).contains(QStringLiteral("|10.5|0|10.5|50.5|"))) << stock.at(2).toStdString();
    // The closing voucher credits 50.5, which brings the running balance down to 0.
    EXPECT_TRUE(stock.last().endsWith(QStringLiteral("|D.Sonu|0|50.5|-50.5|0|0|0"))) << stock.last().toStdString();

    // Emptied first, or the request for account 120 would still be there and hide that no new one
    // arrived.
    shown = AccountDetailRequest();
    MUH_DetayDeger(QStringLiteral("999"), year());
    EXPECT_TRUE(shown.defValues.isEmpty()) << "nothing shown for a missing account";
}

// Parameterised tests run only once they are instantiated, so the name here has to be that of the
// fixture above.
QUXOR_ENGINE_SUITE(Chart);

}  // namespace
