/*
 * Exercises the firm record, period window, account and taxpayer lookups against tables that the
 * tests fill themselves. The FirmInfo tests pick a ledger with choose or pass a connection, then
 * read the firm row through gFirmaBilgiEx; setFirmValues keeps that result, and firmValue answers
 * from it. The period window in MinMaxDate is shared state: MinMaxDateCheck loads it from the firm
 * row and gf_bln_MinMaxDateIn judges dates by it, so several tests plant a window first to see
 * whether it is replaced. AccountChecks works on a scratch chart of accounts, and OfficeRegister
 * on the register files of two years.
 */
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/mdlChlString.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ServicesDbSupport.h"

#include <functional>

using namespace MdlQuxorGenel;

namespace {

// One layout serves MUH_Firma, ISL_Firma and SMD_Firma below. It is a plain char array with
// Turkish letters, so each use goes through QString::fromUtf8 to keep the column names intact.
const char kFirmColumns[] =
    "[Adı] TXT(50), [Vergi Daire Kodu] TXT(10), [İlk Tarih] DATE, [Son Tarih] DATE, [Resmi Döküm Tarihi] DATE, "
    "fld_00_edefterPasswordæ TXT(255), fld_00_userPasswordæ TXT(255), [SM apiKey] TXT(40), [SM apiSecret] TXT(40)";

class FirmInfo : public ServicesDbTest
{
protected:
    // The year files carry the ledger's firm table; these tests use a layout of their own.
    void firmTable(const ServiceDb::Connection &cn)
    {
        // The drop runs only when the table is there, because the || stops at a true left side. A
        // failed ASSERT leaves just this helper, not the test that called it, so the test goes on
        // after the failure is recorded.
        ASSERT_TRUE(!cn->tableExists(QStringLiteral("MUH_Firma")) ||
                    mdlDatabaseAdo::DBDropTable(cn, QStringLiteral("MUH_Firma")));
        table(cn, QStringLiteral("MUH_Firma"), QString::fromUtf8(kFirmColumns));
    }
    // The row spans the whole calendar year, and a null official date is allowed. Both passwords
    // are stored sealed. [Vergi Daire Kodu] is left out of the column list, so it stays null,
    // which the null text check in ValuesFollowTheChosenYear relies on.
    void firmRow(const ServiceDb::Connection &cn, const QString &name, int year, const QVariant &official)
    {
        run(cn,
            QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi], "
                           "fld_00_edefterPasswordæ, fld_00_userPasswordæ ) VALUES ( ?, ?, ?, ?, ?, ? )"),
            {name, QDate(year, 1, 1), QDate(year, 12, 31), official,
             mdlChlString::puFieldCrypto_str(QStringLiteral("gizli"), QString(), QStringLiteral("E")),
             mdlChlString::puFieldCrypto_str(QStringLiteral("kullanıcı"), QString(), QStringLiteral("E"))});
    }
};

TEST_P(FirmInfo, ValuesFollowTheChosenYear)
{
    // Both year files are filled before either is read, so a value taken from the wrong file shows
    // up by its name, "ABC 2024" against "ABC 2025". Only 2024 gets an official print date.
    for (int y : {2024, 2025}) {
        choose(3, QStringLiteral("ABC"), y);
        const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
        firmTable(cn);
        firmRow(cn, QStringLiteral("ABC %1").arg(y), y, y == 2024 ? QVariant(QDate(2024, 3, 31)) : qx::vbNull());
    }
    // The loop leaves 2025 chosen, so the year is set back before reading; the expected values
    // then prove that the read follows the choice and not the file opened last.
    choose(3, QStringLiteral("ABC"), 2024);
    bool ok = false;
    setFirmValues(gFirmaBilgiEx({}, &ok));
    ASSERT_TRUE(ok);
    EXPECT_EQ(firmValue(QStringLiteral("Adı")).toString(), QStringLiteral("ABC 2024"));
    EXPECT_EQ(firmValue(QStringLiteral("adı")).toString(), QStringLiteral("ABC 2024")) << "names by the Turkish rule";
    EXPECT_EQ(firmValue(QStringLiteral("Vergi Daire Kodu")), QVariant(QString())) << "null text reads as empty";
    EXPECT_EQ(firmValue(QStringLiteral("fld_00_edefterPasswordæ")).toString(), QStringLiteral("gizli"));
    // The two passwords behave differently: firmValue gives the e-ledger one in clear, but not the
    // user password. The dictionary from gFirmaBilgi_dic does give the user password in clear, so
    // callers that need it have to go there.
    EXPECT_NE(firmValue(QStringLiteral("fld_00_userPasswordæ")).toString(), QStringLiteral("kullanıcı"));
    EXPECT_EQ(gFirmaBilgi_dic().item(QStringLiteral("fld_00_userPasswordæ")).toString(), QStringLiteral("kullanıcı"));

    ASSERT_TRUE(MinMaxDateCheck({}, true));
    EXPECT_EQ(MinMaxDate().minDate, svctest::day(2024, 1, 1));
    EXPECT_EQ(MinMaxDate().officialDate, svctest::day(2024, 3, 31));

    choose(3, QStringLiteral("ABC"), 2025);
    // The kept values do not change with the year by themselves in this flow; a fresh read is
    // handed over again after each choose.
    setFirmValues(gFirmaBilgiEx());
    EXPECT_EQ(firmValue(QStringLiteral("Adı")).toString(), QStringLiteral("ABC 2025"));
    ASSERT_TRUE(MinMaxDateCheck({}, true));
    EXPECT_EQ(MinMaxDate().maxDate, svctest::day(2025, 12, 31));
    // A null official date is held as 0. The 31 March left from the 2024 pass must not survive the
    // reload.
    EXPECT_EQ(MinMaxDate().officialDate, 0);

    // In normal run mode the window test reloads from the database itself.
    EXPECT_TRUE(gf_bln_MinMaxDateIn(QDate(2025, 6, 1)));
    // June 2024 lay inside the window loaded a few steps earlier, so accepting it here would mean
    // that the old window was still in force.
    EXPECT_FALSE(gf_bln_MinMaxDateIn(QDate(2024, 6, 1)));
}

TEST_P(FirmInfo, AMissingFirmRowIsAnErrorAndClearsThePeriodWindow)
{
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
    firmTable(cn);
    // A full 2023 window is planted, so the zeros expected later can only come from clearing and
    // not from a window that was never set.
    MinMaxDateApply(svctest::day(2023, 1, 1), svctest::day(2023, 12, 31), svctest::day(2023, 6, 30));
    // Starts as true so that the check for false proves the function writes the flag on failure.
    bool ok = true;
    EXPECT_EQ(gFirmaBilgiEx({}, &ok), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(gFirmaBilgi_dic().count(), 0);

    qx::ScriptedMessages box;
    // An existing table without a row still returns true: the user is told through the message box
    // and the window becomes 0. Only a table that cannot be read returns false, as the last check
    // of this test shows.
    EXPECT_TRUE(MinMaxDateCheck({}, true));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.lastText(), QStringLiteral("Muhasebe Kaynak dosyanızda,\nfirma bilgileri bölümünde hata var!"));
    EXPECT_EQ(box.shown().first().icon, qx::IconCritical);
    EXPECT_EQ(MinMaxDate().minDate, 0);
    EXPECT_EQ(MinMaxDate().maxDate, 0);
    EXPECT_EQ(MinMaxDate().officialDate, 0);
    EXPECT_FALSE(gf_bln_MinMaxDateIn(QDate(2023, 7, 1))) << "no date of the previous taxpayer passes";

    // A file of another kind has no firm table: the failure is the caller's.
    const ServiceDb::Connection other = scratchDb(QStringLiteral("other.wdb"));
    EXPECT_FALSE(MinMaxDateCheck(other, true));
}

// A year file whose firm row or chart cannot be read (the tables gone) gives
// failures, each saying what failed: never an empty period or "no account".
TEST_P(FirmInfo, AFirmRowOrChartThatCannotBeReadIsAFailureNeverAnAnswer)
{
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
    firmTable(cn);
    firmRow(cn, QStringLiteral("ABC"), 2024, qx::vbNull());
    ASSERT_TRUE(MinMaxDateCheck({}, true));
    ASSERT_EQ(MUH_HesapKontrol(QStringLiteral("120.01"), cn), 0) << "the chart reads before the drop";
    ASSERT_TRUE(mdlDatabaseAdo::DBDropTable(cn, QStringLiteral("MUH_Firma")));
    ASSERT_TRUE(mdlDatabaseAdo::DBDropTable(cn, QStringLiteral("MUH_HesapPlani")));
    // Each lambda returns true when its function reported the failure in its own way: a false
    // result, an invalid date, or the special account kind with an error text. A new function that
    // depends on the firm row or the chart can be covered by adding a row.
    struct Case {
        const char *what;
        std::function<bool()> failed;
        bool tellsUser;  // through the message box, else through its error text
    } cases[] = {
        {"period window", [] { return !MinMaxDateCheck({}, true); }, true},
        {"date in the window", [] { return !gf_bln_MinMaxDateIn(QDate(2024, 7, 1)); }, true},
        {"date repaired into the window", [] { return !gdtTrhONAR_MinMax(QDate(2024, 7, 1), false).isValid(); }, true},
        {"account kind",
         [&] {
             // A code that is missing from a readable chart gives 0, so an unreadable chart needs
             // a result of its own; otherwise a caller would take the account as not existing.
             QString why;
             return MUH_HesapKontrol(QStringLiteral("120.01"), cn, &why) == kHesapOkunamadi &&
                    why.contains(QStringLiteral("'120.01' hesabı için hesap planı okunamadı"));
         },
         false},
    };
    for (const Case &c : cases) {
        // The planted window contains 1 July 2024, the date tried in the cases, so a function that
        // fell back on the standing window would accept it and fail the test. It is planted again
        // for each case because a failed read sets it to 0.
        MinMaxDateApply(svctest::day(2023, 1, 1), svctest::day(2024, 12, 31), QVariant());
        // A new box for each case keeps the count per case, so one failure must give exactly one
        // message and not one for each layer it passes through.
        qx::ScriptedMessages box;
        EXPECT_TRUE(c.failed()) << c.what;
        if (c.tellsUser) {
            ASSERT_EQ(box.count(), 1) << c.what;
            EXPECT_TRUE(box.lastText().startsWith(QStringLiteral("Firma bilgilerinden çalışma dönemi tarihleri okunamadı!.."))) << c.what;
            EXPECT_EQ(MinMaxDate().maxDate, 0) << c.what << ": the window in force before is no window now";
        } else {
            EXPECT_EQ(box.count(), 0) << c.what;
        }
    }
}

TEST_P(FirmInfo, PayrollPadsTheRegistrationParts)
{
    choose(4, QStringLiteral("PRS"), 2024);
    const ServiceDb::Connection cn = mdlQuxorDB::puCn_ado(1);
    if (!cn->tableExists(QStringLiteral("PRS_Firma")))  // the year file usually has it from the master schema
        table(cn, QStringLiteral("PRS_Firma"),
          QStringLiteral("[Adı] TXT(50), [( SSK SİCİL NO ) M] TXT(1), [( SSK SİCİL NO ) İş Kolu] TXT(4), "
                         "[( SSK SİCİL NO ) Sıra No] TXT(7)"));
    // The three parts cover an empty value, a short one and a full one: '' becomes "0" in a width
    // of 1, '12' becomes "0012" in a width of 4, and '1234567' already fills its 7 places.
    run(cn, QStringLiteral("INSERT INTO PRS_Firma ( [Adı], [( SSK SİCİL NO ) M], [( SSK SİCİL NO ) İş Kolu], "
                           "[( SSK SİCİL NO ) Sıra No] ) VALUES ( 'P', '', '12', '1234567' )"));
    // The order matters: gFirmaBilgiEx writes the padded parts back to the table, so the
    // dictionary has to be read before it to show the unpadded "12".
    const qx::Dictionary asRead = gFirmaBilgi_dic();
    EXPECT_EQ(asRead.item(QStringLiteral("( SSK SİCİL NO ) İş Kolu")).toString(), QStringLiteral("12"));
    const auto values = gFirmaBilgiEx();
    ASSERT_TRUE(values);
    EXPECT_EQ(values->value(QStringLiteral("( SSK SİCİL NO ) İş Kolu")).toString(), QStringLiteral("0012"));
    EXPECT_EQ(values->value(QStringLiteral("( SSK SİCİL NO ) M")).toString(), QStringLiteral("0"));
    EXPECT_EQ(values->value(QStringLiteral("( SSK SİCİL NO ) Sıra No")).toString(), QStringLiteral("1234567"));
    EXPECT_EQ(ServiceDb::value(cn, QStringLiteral("SELECT [( SSK SİCİL NO ) İş Kolu] FROM PRS_Firma")).toString(),
              QStringLiteral("0012"))
        << "stored so";
}

TEST_P(FirmInfo, WebApiModeFromTheTestCredentials)
{
    const QString key = QStringLiteral("ABCDEFGHIJ0123456789"), secret = QString(30, QLatin1Char('s'));
    // These settings outlive the firm table and are shared by whatever reads them later, so the
    // end of the test sets both back to empty.
    qx::formats::setSettingValue(QStringLiteral("EDefter"), QStringLiteral("TestApiKey"), key);
    qx::formats::setSettingValue(QStringLiteral("EDefter"), QStringLiteral("TestApiSecret"), secret);
    const ServiceDb::Connection cn = scratchDb(QStringLiteral("2019isl.wdb"));
    table(cn, QStringLiteral("ISL_Firma"), QString::fromUtf8(kFirmColumns));
    run(cn, QStringLiteral("INSERT INTO ISL_Firma ( [Adı], [SM apiKey], [SM apiSecret] ) VALUES ( 'I', ?, ? )"),
        {key, secret});
    // A null storedSecret means that the firm row holds the test secret. With it, kind 2 gets mode
    // 0 in 2019 and no mode in 2018, while kind 5 gets 0 in 2018 and none in 2017. Kind 3 stays
    // unset even in 2024. A differing secret turns the 2019 case of kind 2 into mode 1.
    struct Case {
        int kind, year;
        const char *storedSecret;
        int mode;   // -1: left unset
    } cases[] = {{2, 2018, nullptr, -1}, {2, 2019, nullptr, 0}, {2, 2019, "other", 1},
                 {5, 2018, nullptr, 0},  {5, 2017, nullptr, -1}, {3, 2024, nullptr, -1}};
    for (const Case &c : cases) {
        // This changes only ISL_Firma, the table for kind 2. The rows for kinds 5 and 3 keep the
        // matching secret throughout.
        run(cn, QStringLiteral("UPDATE ISL_Firma SET [SM apiSecret] = ?"),
            {c.storedSecret ? QString::fromUtf8(c.storedSecret) : secret});
        // Without the reset, a mode set by the case before would still count as set, and the cases
        // expecting -1 would fail.
        resetApiTestReal();
        svctest::setKind(c.kind);
        // The year is changed without opening another file: the same connection serves all cases,
        // so the differing results for 2018 and 2019 come from this setting and not from the file
        // name.
        mdlQuxorDB::puYilSet(c.year);
        // the firm table follows the module; give every kind the same record
        if (c.kind == 5 && !cn->tableExists(QStringLiteral("SMD_Firma"))) {
            table(cn, QStringLiteral("SMD_Firma"), QString::fromUtf8(kFirmColumns));
            run(cn, QStringLiteral("INSERT INTO SMD_Firma ( [Adı], [SM apiKey], [SM apiSecret] ) VALUES ( 'S', ?, ? )"),
                {key, secret});
        }
        if (c.kind == 3 && !cn->tableExists(QStringLiteral("MUH_Firma"))) {
            table(cn, QStringLiteral("MUH_Firma"), QString::fromUtf8(kFirmColumns));
            run(cn, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [SM apiKey], [SM apiSecret] ) VALUES ( 'M', ?, ? )"),
                {key, secret});
        }
        ASSERT_TRUE(gFirmaBilgiEx(cn)) << c.kind;
        // Whether a mode is set is asked separately, because puApiTestReal_lng gives 1 both for a
        // mode set to 1 and for no mode at all.
        EXPECT_EQ(apiTestRealIsSet(), c.mode >= 0) << c.kind << " " << c.year;
        if (c.mode >= 0) {
            EXPECT_EQ(puApiTestReal_lng(), c.mode) << c.kind << " " << c.year;
        }
    }
    EXPECT_EQ([] { resetApiTestReal(); return puApiTestReal_lng(); }(), 1) << "real service when never set";
    // The clear secret set above was sealed where it is kept, and still reads.
    const QString kept = qx::formats::settingValue(QStringLiteral("EDefter"), QStringLiteral("TestApiSecret"));
    EXPECT_NE(kept, secret);
    EXPECT_TRUE(mdlChlString::puIsFieldCipher_bln(kept)) << kept.toStdString();
    EXPECT_EQ(testApiSecretSetting(), secret);
    qx::formats::setSettingValue(QStringLiteral("EDefter"), QStringLiteral("TestApiKey"), QString());
    qx::formats::setSettingValue(QStringLiteral("EDefter"), QStringLiteral("TestApiSecret"), QString());
}

class AccountChecks : public ServicesDbTest
{
protected:
    // Builds a small chart, voucher lines and stock movements in a scratch file, so the account
    // functions get this connection explicitly and do not depend on a chosen ledger.
    void SetUp() override
    {
        ServicesDbTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so this override has to
        // look for it; otherwise it would go on to create tables for a test that is being skipped.
        if (IsSkipped())
            return;
        cn = scratchDb(QStringLiteral("accounts.wdb"));
        table(cn, QStringLiteral("MUH_HesapPlani"), QStringLiteral("[Hesap Kodu] TXT(50), [Muavin Hesap] BOOLEAN"));
        table(cn, QStringLiteral("MUH_YevmiyeDetay"), QStringLiteral("RowId LNG, YevmiyeRowId LNG, Stok BOOLEAN"));
        table(cn, QStringLiteral("STK_Hareket"), QStringLiteral("RowId LNG, [KayıtId] LNG"));
        // The accounts are picked for their edges: "120" is the only one that is not a detail
        // account, "1200.01" shares the text "120" without lying under that account, and "320.İ1"
        // has a dotted capital İ to try Turkish letter case.
        const std::pair<const char *, bool> accounts[] = {{"120", false}, {"120.01", true}, {"120.02", true},
                                                          {"1200.01", true}, {"320.İ1", true}};
        for (const auto &a : accounts)
            run(cn, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Muavin Hesap] ) VALUES ( ?, ? )"),
                {QString::fromUtf8(a.first), a.second});
    }
    ServiceDb::Connection cn;
};

TEST_P(AccountChecks, ClassifyAndHighestCode)
{
    // Kind 0 is a code not in the chart, 1 an account that is not a detail account, 2 a detail
    // account, and 3 a list joined with '|'. A dash is read as a dot, so "120-01" finds "120.01",
    // and "320.i1" finds "320.İ1". The text with quotes is compared as a code and finds nothing.
    struct Case {
        const char *code;
        int kind;
    } cases[] = {{"120-01", 2}, {"120.01", 2}, {"120", 1}, {"121", 0}, {"120|320", 3}, {"320.i1", 2},
                 {"120.01' OR '1'='1", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(MUH_HesapKontrol(QString::fromUtf8(c.code), cn), c.kind) << c.code;
    // The path leads to no database, so getting 3 shows that the list is recognised before a file
    // is needed.
    EXPECT_EQ(MUH_HesapKontrol(QStringLiteral("1|2"), ServiceDb::DbRef(QStringLiteral("/no/such.wdb"))), 3)
        << "a list needs no database";
    EXPECT_EQ(MUH_HesapMaxKod(QStringLiteral("120"), cn), QStringLiteral("1200.01")) << "a text prefix";
    // The dash becomes a dot here too, so the prefix is "120.0" and "1200.01" drops out. With
    // plain "120" that code wins, because '0' sorts after '.' in the third place after the prefix
    // begins to differ.
    EXPECT_EQ(MUH_HesapMaxKod(QStringLiteral("120-0"), cn), QStringLiteral("120.02"));
    EXPECT_EQ(MUH_HesapMaxKod(QStringLiteral("999"), cn), QString());
}

TEST_P(AccountChecks, VoucherLinesGoWithTheirStockMovements)
{
    const int lines[][3] = {{1, 10, -1}, {2, 10, 0}, {3, 10, -1}, {4, 11, -1}};
    for (const auto &l : lines)
        run(cn, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowId, YevmiyeRowId, Stok ) VALUES ( ?, ?, ? )"),
            {l[0], l[1], l[2] != 0});
    for (int k : {1, 2, 3, 4})
        run(cn, QStringLiteral("INSERT INTO STK_Hareket ( RowId, [KayıtId] ) VALUES ( ?, ? )"), {100 + k, k});
    ASSERT_TRUE(MUH_YevmiyeDetaylariSil(10, cn));
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")), 1);
    // the movement of line 2 (not a stock line) and of the other voucher stay
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM STK_Hareket WHERE [KayıtId] IN ( 2, 4 )")), 2);
    EXPECT_EQ(count(cn, QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), 2);
}

// TEST_P bodies do not run until their suite is instantiated, so a new parameterised fixture needs
// a line like this one.
QUXOR_ENGINE_SUITE(FirmInfo);
QUXOR_ENGINE_SUITE(AccountChecks);

}  // namespace

#include "common/services/MdlQuxorGenel_TaxpayerList.h"

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own to instantiate.
class OfficeRegister : public ServicesDbTest
{
};

TEST_P(OfficeRegister, ActiveTaxpayerOfTheYearAfterTheOfficialPrintDate)
{
    const ServiceDb::Connection current = mdlQuxorDB::puCn_ado(1);
    table(current, QStringLiteral("Mukellef"), QStringLiteral("[Mükellef Kodu] TXT(30), [Yıl] INT"));
    // M3 stands under 2024 in this file but under 2025 in the next one. A lookup that was content
    // with the current file would find it, so the empty answer expected below shows that the next
    // file counts.
    run(current, QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Yıl] ) VALUES ( 'M1', 2024 ), "
                                "( 'O''K', 0 ), ( 'M3', 2024 )"));
    // The register of the following year is found by its name in the taxpayer folder, so the file
    // has to be called by the year it stands for.
    const QString next = mdlQuxorDB::puMukDir_str() + QStringLiteral("2025vergioto.wdb");
    qx::DbStatus st;
    const ServiceDb::Connection n = qx::DbConnection::create(next, GetParam(), &st);
    ASSERT_TRUE(n) << st.message.toStdString();
    table(n, QStringLiteral("Mukellef"), QStringLiteral("[Mükellef Kodu] TXT(30), [Yıl] INT"));
    run(n, QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Yıl] ) VALUES ( 'M1', 2024 ), ( 'O''K', 2024 ), "
                          "( 'M3', 2025 )"));

    // The date is set directly, without a firm row. An official date at the end of 2024 sends the
    // lookup to the 2025 file; moving it to the end of 2025 below asks for 2026, where the missing
    // file gives an empty answer and no active taxpayer.
    MinMaxDate().officialDate = qint32(svctest::day(2024, 12, 31));
    EXPECT_EQ(MukellefAktif(QStringLiteral("M1"), 0), QStringLiteral("M1"));
    EXPECT_EQ(MukellefAktif(QStringLiteral("O'K"), 2024), QStringLiteral("O'K")) << "a year of 0 is the working year";
    EXPECT_EQ(MukellefAktif(QStringLiteral("M3"), 2024), QString()) << "registered for another year";
    EXPECT_EQ(MukellefAktif(QStringLiteral("M9"), 2024), QString());
    MinMaxDate().officialDate = qint32(svctest::day(2025, 12, 31));
    EXPECT_EQ(MukellefAktif(QStringLiteral("M1"), 2024), QString()) << "no register file for 2026";
}

QUXOR_ENGINE_SUITE(OfficeRegister);

}  // namespace
