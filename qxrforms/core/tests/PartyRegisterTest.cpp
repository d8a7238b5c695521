/*
 * Runs the party register in GNL_Aciklama through its add, update and lookup calls, and the
 * copying of partner rows from one year file into the next. SetUp builds the taxpayer ABC and
 * keeps a connection for raw SQL; the tests then write through AcklmIslem, search through AcklmBul
 * and read the table back to see what was really stored. The card handler belongs to the process
 * and not to the fixture, so it is cleared before and after each test. The partner test does not
 * use the fixture's connection but opens both year files itself.
 */
#include "qxrforms/core/CodeListCopy.h"
#include "qxrforms/core/MdlAcklm.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlDBVersion.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "common/services/ServiceDb.h"
#include "testing/TempDirTest.h"
#include "testing/fixtures/DataRootBuilder.h"
#include "testing/pg/PgDataLayer.h"
#include "testing/pg/PgTestServer.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

using namespace MdlAcklm;

namespace {

// A general-ledger taxpayer ABC (2023, 2024) whose per-taxpayer file holds
// the register, on either engine.
class PartyRegisterTest : public qxrtest::EngineRootTest
{
protected:
    // A failed ASSERT inside a called helper returns only from that helper. The fatal-failure
    // checks therefore stand after each step, or the set-up would go on with a half-built data
    // root.
    void SetUp() override
    {
        RootFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        qxrtest::openLedgerTaxpayerAbc(root, &dir);
        if (HasFatalFailure())
            return;
        // Asked for only after openLedgerTaxpayerAbc has set the current folder and year.
        // AcklmIslem and AcklmBul take no connection, so they reach the register through that same
        // process context, and the raw SQL here sees their rows.
        cn = mdlQuxorDB::puCn_ado(4);
        ASSERT_TRUE(cn);
        setCardHandler(nullptr);
    }
    void TearDown() override
    {
        // A test may have installed a lambda that captures its own locals by reference. Those are
        // gone by now, so the handler must not outlive the test.
        setCardHandler(nullptr);
        // Lets go of the register before the base class takes the data root down.
        cn.reset();
        RootFixture::TearDown();
    }
    // Adds a party without the card (second argument false), or updates row `ref` when it is not
    // 0. The title goes in as a local copy because AcklmIslem takes it by reference and writes the
    // cleaned text back. The result is false when the party is refused.
    bool add(const QString &title, const QString &taxNo = QString(), const QString &idNo = QString(), qint32 ref = 0)
    {
        QString t = title;
        return AcklmIslem(ref, false, t, QString(), taxNo, idNo, QString(), 0, 2, QString(), QString(), QString(), 0,
                          QString());
    }
    qint64 rows() { return ServiceDb::value(cn, QStringLiteral("SELECT COUNT(*) FROM GNL_Aciklama")).toLongLong(); }

    QString dir;
    ServiceDb::Connection cn;
};

TEST_P(PartyRegisterTest, DuplicateTitlesAndNumbersAreRefusedButPlaceholdersNot)
{
    ASSERT_TRUE(add(QStringLiteral("Ayşe Ticaret"), QStringLiteral("1234567890")));
    // Carries no number, so only the title can cause the refusal. Matching it needs Turkish case
    // rules, where İ and i are one letter.
    EXPECT_FALSE(add(QStringLiteral("AYŞE TİCARET")));                            // title, any case
    // The title is new here, which leaves the repeated tax number as the sole reason.
    EXPECT_FALSE(add(QStringLiteral("Başka"), QStringLiteral("1234567890")));    // tax number
    ASSERT_TRUE(add(QStringLiteral("Kişi"), QString(), QStringLiteral("12345678901")));
    EXPECT_FALSE(add(QStringLiteral("Başka Kişi"), QString(), QStringLiteral("12345678901")));
    // Placeholders never identify a party.
    EXPECT_TRUE(add(QStringLiteral("Perakende A"), QStringLiteral("2222222222")));
    EXPECT_TRUE(add(QStringLiteral("Perakende B"), QStringLiteral("2222222222")));
    EXPECT_TRUE(add(QStringLiteral("Perakende C"), QString(), QStringLiteral("11111111111")));
    EXPECT_TRUE(add(QStringLiteral("Perakende D"), QString(), QStringLiteral("11111111111")));
    // Two parties with real numbers plus four with placeholders; the three refused calls left no
    // row behind.
    EXPECT_EQ(rows(), 6);
    // An update that keeps its own title does not collide with itself.
    const qint32 ref = ServiceDb::value(cn, QStringLiteral("SELECT Ref FROM GNL_Aciklama WHERE [Vergi Sicil No] = ?"),
                                        {QStringLiteral("1234567890")}).toInt();
    QString title = QStringLiteral("Ayşe Ticaret");
    // Row `ref` already holds both this title and this tax number, so the duplicate check has to
    // leave that row out on both keys. The count below stays at 6 because the row is changed in
    // place.
    EXPECT_TRUE(AcklmIslem(ref, false, title, QStringLiteral("Kadıköy"), QStringLiteral("1234567890"), QString(),
                           QStringLiteral("Moda"), 0, 2, QString(), QString(), QString(), 0, QString()));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Vergi Dairesi] FROM GNL_Aciklama WHERE Ref = ?"), {ref}).toString(),
              QStringLiteral("Kadıköy"));
    EXPECT_EQ(rows(), 6);
}

TEST_P(PartyRegisterTest, ValuesAreCleanedAndBoundNeverSpliced)
{
    // Quotes, brackets and the signs % ? ~ ! ^ are dropped, and the space and tab before the last
    // word come out as one space.
    QString title = QStringLiteral("O'Neil \"Ltd\" [x] %50? ~!^\tŞti");
    ASSERT_TRUE(AcklmIslem(0, false, title, QString(), QString(), QString(), QStringLiteral("Cad. 'A' No:5"), 0, 2,
                           QString(), QString(), QString(), 0, QString()));
    // The cleaned text comes back through the reference, so the caller holds the title as it was
    // stored.
    EXPECT_EQ(title, QStringLiteral("ONeil Ltd x 50 Şti"));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT Adres FROM GNL_Aciklama")).toString(), QStringLiteral("Cad. A No:5"));
    // Country 0 is stored as 52.
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Ülkesi] FROM GNL_Aciklama")).toInt(), 52);
    // A quote typed again is compared without it: the same party.
    QString again = QStringLiteral("O'Neil Ltd x 50 Şti");
    EXPECT_FALSE(AcklmIslem(0, false, again, QString(), QString(), QString(), QString(), 0, 2, QString(), QString(),
                            QString(), 0, QString()));
    // Text that would break a spliced statement is only a value.
    EXPECT_TRUE(add(QStringLiteral("x') OR 1=1 --"), QStringLiteral("9876543210")));
    bool notFound = false;
    // Only the quote is lost on the way in; the bracket, the equals sign and the dashes are stored
    // as typed. The ten digits after the dash find the row by its tax number.
    EXPECT_EQ(AcklmBul(notFound, QStringLiteral("-9876543210"), false), QStringLiteral("x) OR 1=1 --"));
}

TEST_P(PartyRegisterTest, LookupKeys)
{
    ASSERT_TRUE(add(QStringLiteral("İstanbul Gıda"), QStringLiteral("1234567890")));
    ASSERT_TRUE(add(QStringLiteral("Deniz Kişi"), QString(), QStringLiteral("12345678901")));
    // The placeholder row really exists, so the unchanged answer for its number below means that
    // the search is skipped. A real number without a row gives an empty answer and the flag
    // instead.
    ASSERT_TRUE(add(QStringLiteral("Perakende"), QStringLiteral("2222222222")));
    struct Case { const char *key; const char *answer; bool notFound; };
    // A leading "-" asks for a search. Ten digits go to the tax number, eleven to the identity
    // number, and other text to the title, with "*" marking the open end. A miss gives an empty
    // answer with notFound set, while a key that is not searched comes back as it is with the flag
    // clear.
    const Case cases[] = {
        {"  Kira bedeli ", "Kira bedeli", false},       // no "-": the text as typed, trimmed
        {"-1234567890", "İstanbul Gıda", false},        // tax number
        {"-12345678901", "Deniz Kişi", false},          // identity number
        {"-12345", "-12345", false},                    // other lengths: unchanged
        {"-2222222222", "-2222222222", false},          // placeholder: never looked up
        {"-istanbul", "İstanbul Gıda", false},          // contains, any case, dotted capital İ
        {"-*gida", "İstanbul Gıda", false},             // ends with, ı/i tolerant
        {"-istan*", "İstanbul Gıda", false},            // begins with
        {"-*bul*", "İstanbul Gıda", false},             // contains
        {"-gıda*", "", true},                           // does not begin with it
        {"-*istan", "", true},                          // does not end with it
        {"-9999999999", "", true},                      // no such tax number
    };
    for (const Case &c : cases) {
        // Starts at false for each key, so a miss in one case cannot show up in the next.
        bool notFound = false;
        EXPECT_EQ(AcklmBul(notFound, QString::fromUtf8(c.key), false), QString::fromUtf8(c.answer)) << c.key;
        EXPECT_EQ(notFound, c.notFound) << c.key;
    }
}

// With the last argument of AcklmBul true, a miss brings up the card. The handler plays the user:
// it may change the party it is given, and its return value says whether to save.
TEST_P(PartyRegisterTest, AMissingPartyIsAddedThroughTheCard)
{
    QString seenDefaults;
    setCardHandler([&](Party &p) {
        seenDefaults = cardDefaults(p);
        p.title = QStringLiteral("Yeni Tedarikçi");
        return true;
    });
    bool notFound = false;
    EXPECT_EQ(AcklmBul(notFound, QStringLiteral("-1234567890"), true), QStringLiteral("Yeni Tedarikçi"));
    EXPECT_FALSE(notFound);
    // Twelve fields joined by bars. The sixth already holds the digits of the search key without
    // the dash, and the tenth holds the default country 52, so the user need not type the number
    // again.
    EXPECT_EQ(seenDefaults, QStringLiteral("|||||1234567890||||52|2|0"));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [Vergi Sicil No] FROM GNL_Aciklama WHERE [Ünvanı] = ?"),
                               {QStringLiteral("Yeni Tedarikçi")}).toString(),
              QStringLiteral("1234567890"));
    // A cancelled card writes nothing and sets the not-found flag.
    setCardHandler([](Party &) { return false; });
    // The flag was false after the first search, so true here comes from this call.
    EXPECT_EQ(AcklmBul(notFound, QStringLiteral("-Yok Böyle"), true), QString());
    EXPECT_TRUE(notFound);
    EXPECT_EQ(rows(), 1);
    // An interactive duplicate tells the user.
    setCardHandler([](Party &p) {
        p.title = QStringLiteral("yeni tedarikçi");
        return true;
    });
    // Has to exist before the call, so that the message raised inside it is recorded for lastText.
    // The title passed in is empty; the one that collides is set by the handler, in lower case.
    qx::ScriptedMessages messages;
    QString t;
    EXPECT_FALSE(AcklmIslem(0, true, t, QString(), QString(), QString(), QString(), 0, 2, QString(), QString(), QString(),
                            0, QString()));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Bu 'Ünvan/Vergi Sicil No/TC Kimlik No' daha önce kayıt edilmiş!.."));
}

// The pair holds the column to sort by and the text to look for. The dash is cut off only when ten
// or eleven digits follow; "-123" keeps it and goes to the title column.
TEST_P(PartyRegisterTest, ChooserSortsByTheKindOfItsSearchText)
{
    using P = std::pair<QString, QString>;
    EXPECT_EQ(chooserSearch(QStringLiteral("-1234567890")), (P{QStringLiteral("Vergi Sicil No"), QStringLiteral("1234567890")}));
    EXPECT_EQ(chooserSearch(QStringLiteral("-12345678901")), (P{QStringLiteral("TC Kimlik No"), QStringLiteral("12345678901")}));
    EXPECT_EQ(chooserSearch(QStringLiteral("-123")), (P{QStringLiteral("Ünvanı"), QStringLiteral("-123")}));
    EXPECT_EQ(chooserSearch(QStringLiteral("Ayşe")), (P{QStringLiteral("Ünvanı"), QStringLiteral("Ayşe")}));
}

TEST_P(PartyRegisterTest, PartnersAreCopiedFromThePreviousYearInOneTransaction)
{
    // `dir` ends in a slash, so the file names can be appended directly.
    const QString y2023 = dir + QStringLiteral("2023muh.wdb"), y2024 = dir + QStringLiteral("2024muh.wdb");
    qx::DbConnectionPtr old = qx::DbConnection::open(y2023, mdlDBVersion::engine());
    qx::DbConnectionPtr cur = qx::DbConnection::open(y2024, mdlDBVersion::engine());
    ASSERT_TRUE(old && cur);
    // The year comes from the connection handed in: 2024 has 2023 beside it, while 2023 has no
    // 2022.
    EXPECT_TRUE(CodeListCopy::prOncekiYilVar_bln(cur));
    EXPECT_FALSE(CodeListCopy::prOncekiYilVar_bln(old));
    const QString ins = QStringLiteral("INSERT INTO MUH_Ortaklar ([Soyadı Ünvanı], [Adı / Ünvanın Devamı], [İkametgah Adresi], "
                                       "[İrtibat Telefon No]) VALUES (?, ?, ?, ?)");
    // A row of the current year, there to show whether a copy replaces the list or adds to it.
    ASSERT_TRUE(ServiceDb::exec(cur, ins, {QStringLiteral("Bugünkü"), QStringLiteral("Ortak"), QStringLiteral("Adres"),
                                           QStringLiteral("5551112233")}));
    QString msg;
    // Nothing in the previous year: the rows of this year stay.
    EXPECT_EQ(CodeListCopy::prOncekiYildanKopyala(cur, QStringLiteral("MUH_Ortaklar"), &msg),
              CodeListCopy::Result::NothingToCopy);
    EXPECT_EQ(msg, QStringLiteral("2023 yılında kayda rastlanmadı!."));
    ASSERT_TRUE(ServiceDb::exec(old, ins, {QStringLiteral("Eski"), QStringLiteral("Ortak"), QStringLiteral("Adres"),
                                           QStringLiteral("5550000000")}));
    ASSERT_TRUE(ServiceDb::exec(old, ins, {QStringLiteral("Eski2"), QStringLiteral("Ortak"), QStringLiteral("Adres"),
                                           QStringLiteral("5550000001")}));
    EXPECT_EQ(CodeListCopy::prOncekiYildanKopyala(cur, QStringLiteral("MUH_Ortaklar"), &msg), CodeListCopy::Result::Copied);
    EXPECT_EQ(msg, QStringLiteral("Kopyalama işlemi tamamlandı."));
    // One row was here and two came over. A count of 2 and not 3 shows that the old list is
    // replaced.
    EXPECT_EQ(ServiceDb::value(cur, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar")).toInt(), 2);
    EXPECT_EQ(ServiceDb::value(cur, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar WHERE [Soyadı Ünvanı] = ?"),
                               {QStringLiteral("Bugünkü")}).toInt(),
              0);
    // A table other than the two lists is refused before anything runs.
    EXPECT_EQ(CodeListCopy::prOncekiYildanKopyala(cur, QStringLiteral("MUH_HesapPlani"), &msg), CodeListCopy::Result::Failed);
    // A failing insert (the previous year's table lost a column) leaves the rows as they were.
    ASSERT_TRUE(ServiceDb::exec(cur, ins, {QStringLiteral("Bugünkü"), QStringLiteral("Ortak"), QStringLiteral("Adres"),
                                           QStringLiteral("5551112233")}));
    ASSERT_TRUE(ServiceDb::execEngine(old, QStringLiteral("ALTER TABLE \"MUH_Ortaklar\" RENAME COLUMN \"İkametgah Adresi\" TO \"eski_adres\"")));
    old->close();
    EXPECT_EQ(CodeListCopy::prOncekiYildanKopyala(cur, QStringLiteral("MUH_Ortaklar"), &msg), CodeListCopy::Result::Failed);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Önceki yıldan kopyalanamadı"))) << msg.toStdString();
    // The two copied rows and the one added since. Had the list been emptied before the failure
    // without being rolled back, fewer would be left.
    EXPECT_EQ(ServiceDb::value(cur, QStringLiteral("SELECT COUNT(*) FROM MUH_Ortaklar")).toInt(), 3);
    cur->close();
}

// TEST_P cases run only when their suite is instantiated, which is done here for the engines.
QUXOR_ENGINE_SUITE(PartyRegisterTest);

}  // namespace
