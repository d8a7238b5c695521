/*
 * Checks how voucher lines become the monthly BA and BS counterparty lists, the documents behind
 * them, the yearly final trial balance and the XML file of a list. The plain tests call the rule
 * functions directly with small tables of cases and use no database. The database tests first
 * insert vouchers and register entries through the fixture's helpers, then run a build, and
 * compare the stored rows as one joined string. Order matters there, since a build reads the
 * register and the vouchers as they stand when it is called. The XML fixture adds the firm's data
 * on top and validates the produced bytes with libxml2.
 */
#include "MuhTestSupport.h"

#include <QtCore/QRegularExpression>

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "muh/core/MdlMuhasebe_BaBs.h"

#include <QtCore/QFile>
#include <QtCore/QProcessEnvironment>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace {

using namespace MdlMuhasebe;

// A March of purchases and sales: counterparties on the purchase account 153
// (debit) and the sales account 600 (credit), returns on the other side,
// lines outside the month, of inactive and of opening vouchers.
class FormBaBs : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be asked for here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // purchase() books its VAT on 191, and the tests of plus items and of the trial balance
        // expect amounts there.
        account(QStringLiteral("191"), QStringLiteral("İNDİRİLECEK KDV"), true);
        account(QStringLiteral("620"), QStringLiteral("SATILAN MALLAR MALİYETİ"), true);
        shared_ = mdlQuxorDB::puCn_ado(4);
        ASSERT_TRUE(shared_);
    }
    void TearDown() override
    {
        // Lets go of the fixture's own connection pointer before the base fixture tears down.
        shared_.reset();
        MuhDbTest::TearDown();
    }

    // Opens a voucher and returns its RowID, which line() needs to attach rows to it. Kontrol is
    // written as -1 for an active voucher and 0 for an inactive one. Type 4 is the ordinary
    // voucher of these tests; the opening voucher uses 1 and the closing one 5.
    qint64 head(const QDate &date, int type = 4, bool active = true)
    {
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, ?, ?, ? )"),
            {++voucher_, active ? -1 : 0, qx::dayNumber(date), type});
        return voucher_;
    }
    // Books one side of a voucher: ba 0 is debit, 1 is credit. Nothing here checks that a voucher
    // balances, so a test may book a single line when only that account matters.
    void line(qint64 v, const char *code, int ba, double amount, const QString &title, const QString &doc)
    {
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama], "
                           "[Evrak No] ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
            {++line_, v, QString::fromUtf8(code), ba, amount, title, doc});
    }
    // A purchase invoice: goods and VAT on the debit side, the supplier credited.
    void purchase(const QDate &date, const QString &title, const QString &doc, double net)
    {
        // Each call opens its own voucher, so two calls with the same doc give one document spread
        // over two vouchers. With net 1000 the lines are 1000 on 153 and 200 on 191 in debit,
        // against 1200 on 320.01 in credit.
        const qint64 v = head(date);
        line(v, "153", 0, net, title, doc);
        line(v, "191", 0, net * 0.2, title, doc);
        line(v, "320.01", 1, net * 1.2, title, doc);
    }
    // Enters a counterparty in the register. baBs is the flag that decides its treatment: 0 keeps
    // it off the lists, 1 puts it below the threshold whatever the amount, 2 leaves the decision
    // to the amount. The default country 52 is also what an unregistered counterparty is listed
    // with, so a test needs another number to prove that the register's country was used.
    void party(const QString &title, int baBs, const QString &vkn = QString(), const QString &tckn = QString(),
               int country = 52)
    {
        run(shared_,
            QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], [BA BS], [Vergi Sicil No], [TC Kimlik No], [Ülkesi], "
                           "Telefon ) VALUES ( ?, ?, ?, ?, ?, ? )"),
            {title, baBs, vkn, tckn, country, QStringLiteral("0212 555 00 00")});
    }
    BaBsCariListesi register_()
    {
        BaBsCariListesi r;
        QString error;
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function
        // returning void. After a failed read the build still runs with whatever the register
        // object holds.
        EXPECT_TRUE(r.oku(shared_, &error)) << error.toStdString();
        return r;
    }
    // Builds one month of 2024. The last day is found by stepping a month ahead and one day back,
    // so month 3 runs from 1 to 31 March and a short month needs no special case. The register is
    // read anew on each call, so a party() has to come before the build that should see it.
    BaBsOkuma build(int list, const QString &expression, double threshold, int month = 3)
    {
        const QDate first(2024, month, 1);
        return prAutomaticRead(list, int(qx::dayNumber(first)), int(qx::dayNumber(first.addMonths(1).addDays(-1))),
                               month, expression, threshold, year(), register_());
    }
    // "title|AS|count|amount|country|vkn|tckn" rows of a month, by title.
    QString listed(int month = 3)
    {
        // Rows are sorted by the AS code first and by title only within a code, so those listed
        // above the threshold come before those below it. Code 1 is a BA row above the threshold,
        // 3 a BA row below it, and 2 a BS row above it.
        return rows(QStringLiteral("SELECT [Soyadı-Adı (Ünvanı)], [AS], [Belge Sayısı], "
                                   "[Mal ve Hizmetlerin Toplam Bedeli (Kdv Hariç)], [Ülkesi], [Vergi Kimlik Numarası], "
                                   "[TC Kimlik No] FROM Byn_Frm WHERE [Dönem] = ? ORDER BY [AS], [Soyadı-Adı (Ünvanı)]"),
                    {month});
    }

    // The connection party() writes the register to and register_() reads it from. The voucher
    // lines are read through year() instead.
    qx::DbConnectionPtr shared_;
    // Sources of the RowIDs, raised before use so that the first is 1. GoogleTest creates a new
    // fixture object for each test, so they start over every time.
    qint64 voucher_ = 0, line_ = 0;
};

TEST(FormBaBsRules, StoredExpressionsLoseTheirTrailingSigns)
{
    // Signs are cut only from the end, and blanks around the text go too: in " 153+770+ " the last
    // plus is followed by a blank and still disappears. Signs between accounts stay, and an
    // expression of nothing but signs becomes empty.
    const std::pair<const char *, const char *> cases[] = {
        {"153+", "153"}, {" 153+770+ ", "153+770"}, {"153-+-", "153"}, {"+", ""}, {"", ""}, {"153-610", "153-610"}};
    for (const auto &c : cases)
        EXPECT_EQ(babsIfadeTemizle(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

TEST(FormBaBsRules, RegisterFlagDecidesBeforeTheThreshold)
{
    BaBsCariListesi r;
    // The second value is the register flag. The answers expected below are 0 for not listed, 1
    // for below and 2 for above the threshold.
    r.ekle({QStringLiteral("Asla Ltd"), 0});
    r.ekle({QStringLiteral("Altta Ltd"), 1});
    r.ekle({QStringLiteral("Eşik A.Ş."), 2});
    struct Case {
        const char *title;
        // limit is the counterparty's amount and threshold the bound it is compared with. A title
        // missing from the register is treated like flag 2, so the amount alone decides.
        double limit, threshold;
        qint32 expected;
    } const cases[] = {
        {"ASLA LTD", 100000, 5000, 0},  // compared without case
        {"Altta Ltd", 100000, 5000, 1},
        {"Eşik A.Ş.", 5000, 5000, 2},    // equal to the threshold is above
        {"EŞİK A.Ş.", 4999.995, 5000, 2}, // rounded to 2 decimals first
        {"Eşik A.Ş.", 4999.99, 5000, 1},
        {"Kayıtsız", 0, 0, 2},           // a threshold of 0 lists everyone above
        {"", 10, 5000, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(prBaBsAcklm_enm(r, QString::fromUtf8(c.title), c.limit, c.threshold), c.expected) << c.title;
}

TEST(FormBaBsRules, FinalTrialBalanceStatusOfARow)
{
    struct Case {
        // ba is the side an account's balance must lie on: 1 debit, -1 credit, 0 neither. An empty
        // borc counts as zero, so the pair of nothing and 10 is an open balance. Equal sides are
        // not a reversed balance, whichever side is expected.
        QVariant borc, alacak, ba;
        qint32 code;
        const char *text;
    } const cases[] = {
        {1000, 400, -1, 1, "Ters Bakiye"},  // 320 with a debit balance
        {400, 1000, -1, 0, ""},
        {400, 400, 1, 0, ""},
        {500, 500, 0, 0, ""},            // must be closed and is
        {500, 400, 0, 2, "Kapatılmalı"},
        {QVariant(), 10, 0, 2, "Kapatılmalı"},
        {10, 20, -2, 3, "Gönderilemez"},
        {10, 20, 2, 0, ""},              // a side of either kind is not checked
        {0.1 + 0.2, 0.3, 0, 0, ""},      // compared at cents
    };
    for (const Case &c : cases) {
        const KesinMizanDurum d = kesinMizanDurum(c.borc, c.alacak, c.ba);
        EXPECT_EQ(d.kod, c.code) << c.borc.toString().toStdString() << "/" << c.alacak.toString().toStdString();
        EXPECT_EQ(d.metin, QString::fromUtf8(c.text));
    }
}

TEST_P(FormBaBs, MonthsCounterpartiesAreClassifiedAgainstThresholdAndRegister)
{
    party(QStringLiteral("Asla Ltd"), 0);
    // The blanks in the tax number must be gone in the stored row.
    party(QStringLiteral("Altta Ltd"), 1, QStringLiteral("111 222 3333"));
    party(QStringLiteral("Eşik A.Ş."), 2, QStringLiteral("1234567890"), QStringLiteral("12345678901"), 4);
    purchase(QDate(2024, 3, 5), QStringLiteral("Asla Ltd"), QStringLiteral("A1"), 20000);
    purchase(QDate(2024, 3, 6), QStringLiteral("Altta Ltd"), QStringLiteral("B1"), 20000);
    // The two spellings must be folded into one counterparty. Taken apart, 3000 and 2000 would be
    // two rows below the threshold; together they make exactly 5000 and one row above it, under
    // the first spelling.
    purchase(QDate(2024, 3, 7), QStringLiteral("EŞİK A.Ş."), QStringLiteral("C1"), 3000);
    purchase(QDate(2024, 3, 8), QStringLiteral("Eşik A.Ş."), QStringLiteral("C2"), 2000);  // 5000 in two documents
    purchase(QDate(2024, 3, 9), QStringLiteral("Küçük"), QStringLiteral("D1"), 99.99);
    purchase(QDate(2024, 3, 9), QStringLiteral("Küçük"), QStringLiteral("D1"), 0.5);       // same document
    purchase(QDate(2024, 4, 1), QStringLiteral("Nisan"), QStringLiteral("E1"), 9000);       // next month
    // Both 9000 amounts below exceed the threshold, so a build that failed to filter out inactive
    // or opening vouchers would show an extra row here.
    const qint64 off = head(QDate(2024, 3, 10), 4, false);
    line(off, "153", 0, 9000, QStringLiteral("İptal"), QStringLiteral("F1"));
    const qint64 open = head(QDate(2024, 3, 1), 1);
    line(open, "153", 0, 9000, QStringLiteral("Açılış"), QString());

    const BaBsOkuma r = build(BaBsAlis, QStringLiteral("153"), 5000);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The count covers the rows below the threshold as well as the one above it.
    EXPECT_EQ(r.satir, 3);
    // Eşik: above at exactly the threshold, two documents, the register's
    // numbers and country; Altta: below whatever the amount; Küçük: 100.49
    // cut to 100, one document; Asla never.
    EXPECT_EQ(listed(), QStringLiteral("EŞİK A.Ş.|1|2|5000|4|1234567890|12345678901;"
                                       "Altta Ltd|3|1|20000|52|1112223333|;"
                                       "Küçük|3|1|100|52||"));
}

TEST_P(FormBaBs, AnAmountOf99Point99IsStoredAs99AndAnUnknownPartyKeepsCountry52)
{
    purchase(QDate(2024, 3, 9), QStringLiteral("Yeni Tedarikçi"), QStringLiteral("X1"), 99.99);
    const BaBsOkuma r = build(BaBsAlis, QStringLiteral("153"), 0);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The amount is cut to whole units, not rounded, which would give 100. The identity numbers of
    // an unregistered party are stored as empty text rather than null.
    EXPECT_EQ(listed(), QStringLiteral("Yeni Tedarikçi|1|1|99|52||"));
}

TEST_P(FormBaBs, RebuildingBaKeepsBsAndDropsTheOlderCodes)
{
    const qint64 sale = head(QDate(2024, 3, 12));
    line(sale, "600", 1, 8000, QStringLiteral("Müşteri"), QStringLiteral("S1"));
    line(sale, "120", 0, 8000, QStringLiteral("Müşteri"), QStringLiteral("S1"));
    purchase(QDate(2024, 3, 5), QStringLiteral("Tedarikçi"), QStringLiteral("A1"), 7000);
    ASSERT_TRUE(build(BaBsSatis, QStringLiteral("600"), 5000).ok);
    // An empty April build must leave the March sales row just written alone, since deletion is
    // bound to the month.
    ASSERT_TRUE(build(BaBsAlis, QStringLiteral("153"), 5000, 4).ok);  // April: nothing
    // Plants rows as earlier builds could have left them, two with letter codes. They go in after
    // the sales build, so only the purchase build below can remove them. The February row gets no
    // amounts or country, and its expected 0, 0 and 52 come from the table's defaults.
    run(QStringLiteral("INSERT INTO Byn_Frm ( RowId, [Soyadı-Adı (Ünvanı)], [AS], [Dönem] ) VALUES ( 9001, 'Eski A', 'A', 3 ), "
                       "( 9002, 'Eski S', 'S', 3 ), ( 9003, 'Eski 1', '1', 3 ), ( 9004, 'Şubat', '1', 2 )"));
    // The trailing plus must not disturb the build. It replaces the planted '1' row of March and
    // clears both letter codes, the 'S' one included, while the numeric sales code 2 stays.
    ASSERT_TRUE(build(BaBsAlis, QStringLiteral("153+"), 5000).ok);
    EXPECT_EQ(listed(), QStringLiteral("Tedarikçi|1|1|7000|52||;Müşteri|2|1|8000|52||"));
    EXPECT_EQ(listed(2), QStringLiteral("Şubat|1|0|0|52|null|null"));
}

TEST_P(FormBaBs, OnlyPlusItemsAreSummedAndAMinusOnlyExpressionListsNobody)
{
    purchase(QDate(2024, 3, 5), QStringLiteral("Tedarikçi"), QStringLiteral("A1"), 7000);
    const qint64 ret = head(QDate(2024, 3, 20));  // a return on the minus account is not netted
    line(ret, "153", 1, 1000, QStringLiteral("Tedarikçi"), QStringLiteral("A1-I"));
    line(ret, "320.01", 0, 1000, QStringLiteral("Tedarikçi"), QStringLiteral("A1-I"));
    // The plus items give 7000 + 1400 = 8400. Neither the 1000 credited to 153 by the return nor
    // the movements on 320 reduce that, and the return's document is not counted either.
    ASSERT_TRUE(build(BaBsAlis, QStringLiteral("153+191-320"), 0).ok);
    EXPECT_EQ(listed(), QStringLiteral("Tedarikçi|1|1|8400|52||"));
    // Without a plus item the build still succeeds, and it clears the row of the previous build
    // instead of keeping it.
    ASSERT_TRUE(build(BaBsAlis, QStringLiteral("-153"), 0).ok);
    EXPECT_EQ(listed(), QString());
}

TEST_P(FormBaBs, TheDocumentsOfACounterpartyIncludeItsReturnsOnTheMinusAccounts)
{
    purchase(QDate(2024, 3, 5), QStringLiteral("Tedarikçi"), QStringLiteral("A1"), 7000);
    purchase(QDate(2024, 3, 6), QStringLiteral("Başkası"), QStringLiteral("B1"), 100);
    const qint64 ret = head(QDate(2024, 3, 20));
    line(ret, "153", 1, 1000, QStringLiteral("Tedarikçi"), QStringLiteral("A1-I"));
    line(ret, "320.01", 0, 1000, QStringLiteral("Tedarikçi"), QStringLiteral("A1-I"));
    const qint64 off = head(QDate(2024, 3, 21), 4, false);
    line(off, "153", 0, 50, QStringLiteral("Tedarikçi"), QStringLiteral("A9"));
    const int first = int(day(2024, 3, 1)), last = int(day(2024, 3, 31));
    qx::DbRows r;
    QString error;
    // The same account stands on both sides of the expression: as a plus item its debit lines are
    // picked, as a minus item its credit lines. The other counterparty's document and the one of
    // the inactive voucher must both be absent.
    ASSERT_TRUE(babsBelgeler(BaBsAlis, first, last, QStringLiteral("153-153"), QStringLiteral("Tedarikçi"), year(), &r, &error))
        << error.toStdString();
    QStringList got;
    for (const auto &row : r.rows)
        got << row.at(r.column(QStringLiteral("Evrak No"))).toString() + QLatin1Char('|') +
                   row.at(r.column(QStringLiteral("Hesap Kodu"))).toString() + QLatin1Char('|') +
                   QString::number(row.at(r.column(QStringLiteral("Borç"))).toDouble()) + QLatin1Char('|') +
                   QString::number(row.at(r.column(QStringLiteral("Alacak"))).toDouble());
    EXPECT_EQ(got.join(QLatin1Char(';')), QStringLiteral("A1|153|7000|0;A1-I|153|0|1000"));
    // Unlike the build, which accepts such an expression and lists nobody, the document query
    // refuses one without a plus item.
    EXPECT_FALSE(babsBelgeler(BaBsAlis, first, last, QStringLiteral("-153"), QStringLiteral("Tedarikçi"), year(), &r, &error));
}

TEST_P(FormBaBs, AFailedBuildLeavesTheMonthsEarlierRowsAndSaysWhy)
{
    purchase(QDate(2024, 3, 5), QStringLiteral("Tedarikçi"), QStringLiteral("A1"), 7000);
    ASSERT_TRUE(build(BaBsAlis, QStringLiteral("153"), 5000).ok);
    const QString before = listed();
    // This purchase would add a second row to a rebuilt list. Without it, a rebuild that did go
    // through would leave the same text as before, and the comparison at the end would prove
    // nothing.
    purchase(QDate(2024, 3, 6), QStringLiteral("İkinci"), QStringLiteral("B1"), 9000);
    // Replaces the stored query for the amounts with one naming a column that does not exist, so
    // the build fails at the database and not on its arguments.
    run(mdlQuxorDB::puCn_ado(2), QStringLiteral("UPDATE [tbl_wq_queriesæ] SET fld_00_commandæ = ? WHERE fld_00_keyæ = ?"),
        {QStringLiteral("SELECT [Açıklama], NoSuchColumn AS sumTutar FROM babs_aciklama GROUP BY [Açıklama]"),
         QStringLiteral("muh_babs_tutar")});
    const BaBsOkuma r = build(BaBsAlis, QStringLiteral("153"), 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(listed(), before);
}

// A chart that cannot be read is a failure, never "no accounts": the month
// is not emptied and the documents are not listed as if none matched.
TEST_P(FormBaBs, AChartThatCannotBeReadStopsTheBuildAndTheDocuments)
{
    purchase(QDate(2024, 3, 5), QStringLiteral("Tedarikçi"), QStringLiteral("A1"), 7000);
    ASSERT_TRUE(build(BaBsAlis, QStringLiteral("153"), 5000).ok);
    const QString before = listed();
    // With an empty list here the later comparison would hold even if the build had emptied the
    // month.
    ASSERT_FALSE(before.isEmpty());
    run(QStringLiteral("DROP TABLE MUH_HesapPlani"));
    const BaBsOkuma r = build(BaBsAlis, QStringLiteral("153"), 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("Hesap planı okunamadı"))) << r.error.toStdString();
    EXPECT_EQ(listed(), before);
    qx::DbRows rows;
    QString error;
    EXPECT_FALSE(babsBelgeler(BaBsAlis, int(day(2024, 3, 1)), int(day(2024, 3, 31)), QStringLiteral("153"),
                              QStringLiteral("Tedarikçi"), year(), &rows, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Hesap planı okunamadı"))) << error.toStdString();
}

TEST_P(FormBaBs, TheRegisterIsReadNeverWritten)
{
    // The title mixes a wildcard, brackets and a quote, characters that can change the meaning of
    // a query if they are pasted into it. The tax number in the list below shows that the register
    // entry was matched by this title.
    party(QStringLiteral("Yıldız* [Ltd]'"), 2, QStringLiteral("1234567890"));
    purchase(QDate(2024, 3, 5), QStringLiteral("Yıldız* [Ltd]'"), QStringLiteral("A1"), 7000);
    ASSERT_TRUE(build(BaBsAlis, QStringLiteral("153"), 5000).ok);
    EXPECT_EQ(value(shared_, QStringLiteral("SELECT [Ünvanı] FROM GNL_Aciklama")).toString(), QStringLiteral("Yıldız* [Ltd]'"));
    EXPECT_EQ(listed(), QStringLiteral("Yıldız* [Ltd]'|1|1|7000|52|1234567890|"));
}

TEST_P(FormBaBs, FinalTrialBalanceSumsTheYearsMainAccounts)
{
    // Takes away the expected side of 153, so that the account comes out with -2, the value
    // kesinMizanDurum answers with "Gönderilemez".
    run(mdlQuxorDB::puCn_ado(2), QStringLiteral("DELETE FROM MUH_Byn_KesinMizan WHERE hKod = '153'"));
    purchase(QDate(2024, 3, 5), QStringLiteral("Tedarikçi"), QStringLiteral("A1"), 1000);
    const qint64 v = head(QDate(2024, 6, 1));
    line(v, "320.02", 0, 1500, QString(), QString());  // 320 ends with a debit balance
    line(v, "100.01", 1, 1500, QString(), QString());
    // A closing voucher of type 5 must not count. If it did, 320 would show 2700 in debit and 100
    // would show 2700 in credit.
    const qint64 closing = head(QDate(2024, 12, 31), 5);
    line(closing, "320.01", 0, 1200, QString(), QString());
    line(closing, "100.01", 1, 1200, QString(), QString());
    // Accounts 900 and 901 must be missing from the result although their voucher is active and
    // lies within the year.
    const qint64 memo = head(QDate(2024, 7, 1));
    line(memo, "900", 0, 50, QString(), QString());
    line(memo, "901", 1, 50, QString(), QString());
    const qint64 lastYear = head(QDate(2023, 12, 31));
    line(lastYear, "100.01", 0, 70, QString(), QString());

    QString error;
    ASSERT_TRUE(BynRead(2024, year(), mdlQuxorDB::puCn_ado(2), &error)) << error.toStdString();
    // Sub-accounts are summed into their main account: 320 has 1500 in debit from 320.02 and 1200
    // in credit from 320.01. The 70 booked in 2023 is left out, so the debit of 100 stays 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT hesapKodu, borcToplami, alacakToplami, _BA FROM Byn_KesinMizan ORDER BY hesapKodu")),
              QStringLiteral("100|0|1500|1;153|1000|0|-2;191|200|0|1;320|1500|1200|-1"));
    // A second read replaces the rows.
    ASSERT_TRUE(BynRead(2024, year(), mdlQuxorDB::puCn_ado(2), &error));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Byn_KesinMizan")), 4);
}

// The file of a small month, its name and its check against the schema.
class FormBaBsXml : public FormBaBs
{
protected:
    void SetUp() override
    {
        FormBaBs::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fixture keeps the object it installs, so a setValue in a test reaches the next file
        // name or file built from the firm's data.
        firm_ = std::make_shared<MdlQuxorGenel::FirmValues>();
        const std::pair<const char *, const char *> fields[] = {
            {"Vergi Daire Kodu", "34250"},  {"Vergi Sicil No", "123 456 7890"}, {"TC Kimlik No", ""},
            {"Soyadı", "Şahin"},            {"Adı", "Ayşe"},                    {"Ticaret Sicil No", ""},
            {"E-Posta", ""},                {"Telefon Kod", "212"},             {"Telefon No", "5551234"},
            {"SM Vergi Sicil No", ""},      {"SM TC Kimlik No", "10000000146"}, {"SM Soyadı", "Öztürk"},
            {"SM Adı", "İlker"},            {"SM E-Posta", ""},                 {"SM Telefon Kod", "216"},
            {"SM Telefon No", "3334455"},   {"SM Kullanıcı Kodu", "sm01"},
        };
        for (const auto &f : fields)
            firm_->Add(QString::fromUtf8(f.first), QString::fromUtf8(f.second));
        MdlQuxorGenel::setFirmValues(firm_);
    }
    void TearDown() override
    {
        // The firm data is set for the whole program, so it is cleared here or a later test would
        // work with this one's values.
        MdlQuxorGenel::setFirmValues(nullptr);
        FormBaBs::TearDown();
    }
    static QString source(const QString &rel)
    {
        // If the variable is not set the path begins at the root directory, and opening the file
        // or schema fails there.
        return QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUXOR_SOURCE_DIR")) + QLatin1Char('/') + rel;
    }
    // libxml2's answer on the bytes against the shipped schema their root
    // names: "" when valid.
    static QString validate(const QByteArray &xml)
    {
        QString errors;
        // The schema name may hold only capitals, digits and underscores before its extension, so
        // it cannot lead out of the schema folder. Reading the bytes as Latin-1 gives one
        // character per byte, enough to find the ASCII root tag whatever the encoding of the text
        // behind it.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<beyanname [^>]*xsi:noNamespaceSchemaLocation=\"([A-Z0-9_]+\\.xsd)\"")).match(QString::fromLatin1(xml));
        if (!m.hasMatch())
            return QStringLiteral("the root names no schema");
        const QByteArray xsd = source(QStringLiteral("data/xsd/") + m.captured(1)).toLocal8Bit();
        xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(xsd.constData());
        xmlSchemaPtr schema = xmlSchemaParse(pc);
        // The parser context is needed only while the schema is being read, so it is freed before
        // the result is checked and the early return leaks nothing.
        xmlSchemaFreeParserCtxt(pc);
        if (!schema)
            return QStringLiteral("the schema does not parse");
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
        // Collects the validator's messages in errors, whose address is handed over as the
        // context. The lambda captures nothing, which is what lets it serve as a C callback.
        xmlSchemaSetValidStructuredErrors(
            vc, [](void *ctx, xmlErrorPtr e) { *static_cast<QString *>(ctx) += QString::fromUtf8(e->message); }, &errors);
        // The file name only labels the document in messages, and XML_PARSE_NONET keeps the parser
        // off the network.
        xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "babs.xml", nullptr, XML_PARSE_NONET);
        if (!doc)
            errors += QStringLiteral("not well formed");
        else if (xmlSchemaValidateDoc(vc, doc) != 0 && errors.isEmpty())
            errors = QStringLiteral("invalid");
        if (doc)
            xmlFreeDoc(doc);
        // The validation context refers to the schema, so it has to be freed first.
        xmlSchemaFreeValidCtxt(vc);
        xmlSchemaFree(schema);
        return errors;
    }
    std::shared_ptr<MdlQuxorGenel::FirmValues> firm_;
};

TEST_P(FormBaBsXml, SmallMonthGivesTheGoldenFileThatTheSchemaAccepts)
{
    party(QStringLiteral("Beta  Tekstil   Ltd"), 2, QStringLiteral("1234567890"), QStringLiteral("10000000146"), 4);
    purchase(QDate(2024, 3, 5), QStringLiteral("Beta  Tekstil   Ltd"), QStringLiteral("A1"), 12000.75);
    purchase(QDate(2024, 3, 6), QStringLiteral("Çınar Gıda"), QStringLiteral("B1"), 6000);
    purchase(QDate(2024, 3, 7), QStringLiteral("Küçük"), QStringLiteral("C1"), 100);  // below: not in the file
    ASSERT_TRUE(build(BaBsAlis, QStringLiteral("153"), 5000).ok);
    const QDate first(2024, 3, 1);
    const BaBsXml x = babsXmlHazirla(BaBsAlis, 3, int(qx::dayNumber(first)), int(qx::dayNumber(QDate(2024, 3, 31))), false,
                                     year());
    ASSERT_TRUE(x.hatalar.isEmpty()) << x.hatalar.join(QLatin1Char('|')).toStdString();
    // A listed counterparty with neither number gives a warning and not an error, so the file is
    // still produced. The title is padded to 50 characters in the message.
    EXPECT_EQ(x.uyarilar, QStringList{QStringLiteral("BA - ") + QStringLiteral("Çınar Gıda").leftJustified(50) +
                                      QStringLiteral(" - TC Kimlik veya Vergi Dairesi Sicil Numarasından Enaz Biri Girilmeli.")});
    QFile golden(source(QStringLiteral("muh/core/tests/data/babs-ba-2024-03.xml")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so line ends, indentation and encoding count as well. The
    // schema check further down is separate, since the golden file alone could not show that the
    // format is accepted.
    EXPECT_EQ(x.icerik, golden.readAll());
    EXPECT_FALSE(x.icerik.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(validate(x.icerik), QString());
    // The name: accountant, module, taxpayer, office, the tax number for want of an identity number.
    EXPECT_EQ(x.dosyaAdi, QStringLiteral("SM01-MUHASEBE-ABC-034250-1234567890-FORMBA_1-01.03.2024-31.03.2024.XML"));

    QString error;
    const QString path = babsXmlYaz(x, &error);
    // An empty path is the sign of a failed write, with the reason in error.
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    EXPECT_TRUE(path.startsWith(mdlQuxorDB::puDataDir_str() + QStringLiteral("_e-beyanname/xml/")));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), x.icerik);
}

TEST_P(FormBaBsXml, BrokenFilesFailTheSchemaAndAnEmptyMonthHasNoList)
{
    const BaBsXml empty = babsXmlHazirla(BaBsSatis, 3, int(qx::dayNumber(QDate(2024, 3, 1))),
                                         int(qx::dayNumber(QDate(2024, 3, 31))), false, year());
    ASSERT_TRUE(empty.hatalar.isEmpty()) << empty.hatalar.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(empty.icerik.contains("<ozel>\r\n\t</ozel>")) << empty.icerik.toStdString();
    EXPECT_EQ(validate(empty.icerik), QString());
    EXPECT_TRUE(empty.dosyaAdi.contains(QStringLiteral("FORMBS_1")));

    // These damaged copies prove that validate() can fail, without which its empty answers would
    // mean little. The first puts a letter where an amount belongs. The second loses the closing
    // tag but keeps the root's start tag, so the schema is still found and the XML parser is what
    // rejects it. Had a replacement matched nothing, the copy would stay valid and the check would
    // fail.
    QByteArray broken = empty.icerik;
    broken.replace("<ozel>", "<ozel>\r\n\t\t<toplamSatisBedeli>x</toplamSatisBedeli>");
    EXPECT_NE(validate(broken), QString());
    broken = empty.icerik;
    broken.replace("</beyanname>", "");
    EXPECT_NE(validate(broken), QString());

    firm_->setValue(QStringLiteral("TC Kimlik No"), QStringLiteral("10000000146"));
    // Once an identity number is filled in, it takes the place of the tax number in the name.
    EXPECT_TRUE(babsXmlDosyaAdi(QStringLiteral("FORMBS_1"), 45352, 45382).contains(QStringLiteral("-10000000146-")));
    // The accountant's code of an older card goes into the name repaired: never a folder.
    for (const auto &[code, starts] : {std::pair{"../../x", "X-MUHASEBE-"}, std::pair{"A/B", "AB-MUHASEBE-"},
                                       std::pair{"..\\C:D", "CD-MUHASEBE-"}, std::pair{"12345678", "12345678-MUHASEBE-"}}) {
        // Dots, slashes, backslashes and colons are dropped and the rest is put in capitals:
        // "../../x" leaves X, "A/B" leaves AB. A code of digits passes unchanged.
        firm_->setValue(QStringLiteral("SM Kullanıcı Kodu"), QString::fromUtf8(code));
        const QString name = babsXmlDosyaAdi(QStringLiteral("FORMBS_1"), 45352, 45382);
        EXPECT_TRUE(name.startsWith(QString::fromUtf8(starts))) << code << " " << name.toStdString();
        EXPECT_FALSE(name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) << name.toStdString();
    }
    // Missing firm data stops the file with its messages.
    firm_->setValue(QStringLiteral("Vergi Daire Kodu"), QString());
    const BaBsXml none = babsXmlHazirla(BaBsSatis, 3, 45352, 45382, false, year());
    // Errors come with empty content, so a caller has to look at hatalar before writing the file.
    EXPECT_FALSE(none.hatalar.isEmpty());
    EXPECT_TRUE(none.icerik.isEmpty());
}

// A TEST_P suite runs only once it has been instantiated, and a derived fixture is a suite of its
// own, so each of the two classes needs its line.
QUXOR_ENGINE_SUITE(FormBaBs);
QUXOR_ENGINE_SUITE(FormBaBsXml);

}  // namespace
