/*
 * Builds ledger books, the one-account report and the journal carry-forward from a small set of
 * vouchers written afresh for each test, so the expected strings can be worked out by hand from
 * the amounts in the set-up. A book comes back as the path of a temporary database file, which the
 * fixture opens with the engine of the test parameter. A query on it is flattened into one string,
 * so one comparison covers values, row order and running totals. Listing has to come before
 * dropping, which closes the connection and removes the file. The trial balance title test needs
 * no database and stands outside the fixture.
 */
#include "MuhTestSupport.h"

#include "muh/core/MdlMuhasebe_Defter.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QStringList>

namespace {

using MdlMuhasebe::KebirDefteri;
using MdlMuhasebe::MuavinDefteri;

// Accounts 120.1.001 and 120.10.001 (a prefix without the "." would mix
// them) with movements before and inside March, two lines of one voucher on
// both, and an inactive voucher.
class LedgerBooksData : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it is
        // asked for here before anything is written to a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const auto &[code, detail] : std::initializer_list<std::pair<const char *, bool>>{
                 {"120.1", false}, {"120.1.001", true}, {"120.10", false}, {"120.10.001", true}})
            account(QString::fromUtf8(code), QStringLiteral("H ") + QString::fromUtf8(code), detail);
        // The last two arguments are the active flag and the journal number. Each voucher
        // balances, which is why the journal carry-forward gives equal debit and credit.
        voucher(1, QDate(2024, 1, 10), 4, {{"120.1.001", 0, 100}, {"600", 1, 100}}, true, 1);
        voucher(2, QDate(2024, 2, 10), 4, {{"120.10.001", 0, 50}, {"600", 1, 50}}, true, 2);
        voucher(3, QDate(2024, 3, 5), 2, {{"100.01", 0, 30}, {"120.1.001", 1, 30}}, true, 3);
        voucher(4, QDate(2024, 3, 6), 4, {{"120.1.001", 0, 10}, {"120.10.001", 0, 5}, {"600", 1, 15}}, true, 4);
        voucher(5, QDate(2024, 3, 7), 4, {{"120.1.001", 0, 999}, {"600", 1, 999}}, false, 5);
        // The odd one is 999, an amount that would stand out in any total if an inactive voucher
        // were counted.
        voucher(6, QDate(2024, 1, 1), 1, {{"120.1.001", 0, 7}, {"320.01", 1, 7}}, true, 6);
        // Voucher 4 alone gets a header text and a special code; the code is what the "A%" header
        // pattern finds later.
        run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Açıklama] = 'Fiş 4', [Özel Kod 1] = 'A' WHERE RowID = 4"));
        // Only the 120 lines get a document number and text. The counter lines on 600, 100.01 and
        // 320.01 keep what the voucher helper gave them.
        for (int id = 1; id <= 6; ++id)
            run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak No] = ?, [Açıklama] = 'satır' "
                               "WHERE YevmiyeRowID = ? AND [Hesap Kodu] LIKE '120%'"),
                {QStringLiteral("E-%1").arg(id), id});
    }

    // The path and the open connection of one book. Whoever receives it has to hand it to drop, or
    // the file stays behind.
    struct Built
    {
        QString path;
        qx::DbConnectionPtr cn;
    };
    // The end is fixed at 31 December, so a test moves only the start date. A failure here is not
    // fatal: the connection stays null, and listing then returns an error text that fails the
    // comparison.
    Built book(int mod, const QDate &d1, const QString &c1, const QString &c2, bool ana = false)
    {
        Built b;
        qx::DbStatus st;
        b.path = MdlMuhasebe::prReportTempFile_str(year(), mod, d1, QDate(2024, 12, 31), c1, c2, ana, &st);
        EXPECT_FALSE(b.path.isEmpty()) << st.message.toStdString();
        if (!b.path.isEmpty())
            b.cn = qx::DbConnection::open(b.path, GetParam(), &st);
        return b;
    }
    void drop(Built &b)
    {
        // The connection is closed and released before the file is removed, since an open database
        // file can be locked against deletion.
        if (b.cn)
            b.cn->close();
        b.cn.reset();
        if (!b.path.isEmpty())
            // tidying up after the test
            (void)qx::DbConnection::remove(b.path, GetParam());
    }
    // Fields by "|", rows by ";", in the order the book prints.
    static QString listing(const Built &b, const QString &sql)
    {
        qx::DbRows r;
        qx::DbStatus st;
        if (!b.cn || !MuhDb::rows(b.cn, sql, {}, &r, &st))
            return QStringLiteral("error: ") + st.message;
        QStringList out;
        for (const auto &row : r.rows) {
            QStringList f;
            // Null is spelled out so it differs from an empty text: the carried row has a null
            // journal number but an empty account code.
            for (const QVariant &v : row)
                f << (v.isNull() ? QStringLiteral("null") : v.toString());
            out << f.join(u'|');
        }
        return out.join(u';');
    }
};

TEST_P(LedgerBooksData, GeneralLedgerCarriesForwardAndRunsPerMainAccount)
{
    // The carried row is 100 + 50 + 7 = 157 from vouchers 1, 2 and 6. March then runs 157 - 30 =
    // 127, + 10 = 137, + 5 = 142, over both 120 accounts together.
    Built b = book(KebirDefteri, QDate(2024, 3, 1), QStringLiteral("120"), QStringLiteral("120"));
    EXPECT_EQ(listing(b, QStringLiteral("SELECT [fld_lng_yevNoæ], [fld_str_hKodAnaæ], [fld_str_hKodæ], [fld_str_hAdiæ], [fld_dbl_borcæ], "
                                        "[fld_dbl_alacakæ], [fld_dbl_runTotalæ] FROM [tbl_kebiræ] ORDER BY [fld_lng_siraæ]")),
              QStringLiteral("null|120||01.03.2024 tarihinden önce devreden|157|0|157;"
                             "3|120|120.1.001|H 120.1.001|0|30|127;"
                             "4|120|120.1.001|H 120.1.001|10|0|137;"
                             "4|120|120.10.001|H 120.10.001|5|0|142"));
    // The group totals include the carried amount: 157 + 10 + 5 = 172 debit, 30 credit.
    EXPECT_EQ(listing(b, QStringLiteral("SELECT [fld_str_hKodAnaæ], [fld_dbl_borcæ], [fld_dbl_alacakæ] FROM [tbl_kebirGroupæ]")),
              QStringLiteral("120|172|30"));
    drop(b);

    // One row per voucher and main account; without earlier lines no carried row.
    b = book(KebirDefteri, QDate(2024, 1, 1), QStringLiteral("120"), QStringLiteral("320"), true);
    // Voucher 4 shows its two 120 lines as one row of 10 + 5 = 15. Rows follow the journal number,
    // so voucher 6 comes last although it has the earliest date, and the running total starts
    // again from zero at 320.
    EXPECT_EQ(listing(b, QStringLiteral("SELECT [fld_lng_yevNoæ], [fld_str_hKodAnaæ], [fld_str_yaAciklamaæ], [fld_str_hKodæ], "
                                        "[fld_dbl_borcæ], [fld_dbl_alacakæ], [fld_dbl_runTotalæ] FROM [tbl_kebiræ] "
                                        "ORDER BY [fld_lng_siraæ]")),
              QStringLiteral("1|120|||100|0|100;2|120|||50|0|150;3|120|||0|30|120;4|120|Fiş 4||15|0|135;6|120|||7|0|142;"
                             "6|320|||0|7|-7"));
    drop(b);
}

TEST_P(LedgerBooksData, SubsidiaryLedgerTakesTheAccountAndThoseUnderItAfterADot)
{
    // Carried are 100 + 7 = 107; the 50 on 120.10.001 would make it 157 if the code were matched
    // as a bare prefix.
    Built b = book(MuavinDefteri, QDate(2024, 3, 1), QStringLiteral("120.1"), QString());
    const QString sql = QStringLiteral("SELECT [fld_str_hKodæ], [fld_lng_yevNoæ], [fld_str_evrakNoæ], [fld_str_evrakAciklamaæ], "
                                       "[fld_dbl_borcæ], [fld_dbl_alacakæ], [fld_dbl_runTotalæ] FROM [tbl_muavinæ] "
                                       "ORDER BY [fld_lng_siraæ]");
    EXPECT_EQ(listing(b, sql), QStringLiteral("120.1.001|null||01.03.2024 tarihinden önce devreden|107|0|107;"
                                              "120.1.001|3|E-3|satır|0|30|77;120.1.001|4|E-4|satır|10|0|87"));
    drop(b);

    b = book(MuavinDefteri, QDate(2024, 2, 1), QStringLiteral("120"), QString());
    // Each account has its own carried row and running total. 120.10.001 has no movement before
    // February, so it gets no carried row and starts at 50.
    EXPECT_EQ(listing(b, sql), QStringLiteral("120.1.001|null||01.02.2024 tarihinden önce devreden|107|0|107;"
                                              "120.1.001|3|E-3|satır|0|30|77;120.1.001|4|E-4|satır|10|0|87;"
                                              "120.10.001|2|E-2|satır|50|0|50;120.10.001|4|E-4|satır|5|0|55"));
    EXPECT_EQ(listing(b, QStringLiteral("SELECT [fld_str_hKodæ], [fld_dbl_borcæ], [fld_dbl_alacakæ] FROM [tbl_muavinGroupæ] "
                                        "ORDER BY [fld_str_hKodæ]")),
              QStringLiteral("120.1.001|117|30;120.10.001|55|0"));
    drop(b);
}

TEST_P(LedgerBooksData, OneAccountsSubsidiaryLedgerFilters)
{
    // The bits choose voucher types: 1 leaves just the opening voucher 6, 2 drops it, 7 takes both
    // kinds. Rows run by date here, so voucher 6 of 1 January comes first, and a filtered-out
    // voucher is missing from the balance too: with bits 2 it runs 100, 70, 80 instead of 7, 107,
    // 77, 87.
    const struct
    {
        const char *name;
        const char *code;
        long bits;
        const char *headerPattern;
        const char *expected;
    } cases[] = {
        {"DetailAccount", "120.1.001", 7, "", "120.1.001|6|7|0|7;120.1.001|1|100|0|107;120.1.001|3|0|30|77;120.1.001|4|10|0|87"},
        {"GroupNeverTakesTheLongerSibling", "120.1", 7, "",
         "120.1.001|6|7|0|7;120.1.001|1|100|0|107;120.1.001|3|0|30|77;120.1.001|4|10|0|87"},
        {"WildcardsAreCleaned", "%120.10*", 0, "", "120.10.001|2|50|0|50;120.10.001|4|5|0|55"},
        {"PeriodVouchersOnly", "120.1.001", 2, "", "120.1.001|1|100|0|100;120.1.001|3|0|30|70;120.1.001|4|10|0|80"},
        {"OpeningOnly", "120.1", 1, "", "120.1.001|6|7|0|7"},
        {"HeaderPattern", "120.10", 7, "A%", "120.10.001|4|5|0|5"},
        {"BlankPatternIsNoFilter", "120.10.001", 7, "   ", "120.10.001|2|50|0|50;120.10.001|4|5|0|55"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MdlQuxorOrtakRapor::MizanOzelKod ok;
        // The pattern goes to the first header code, which only voucher 4 has filled; its line of
        // 5 is then the whole report.
        ok.fis[0] = QString::fromUtf8(c.headerPattern);
        bool found = false;
        qx::DbStatus st;
        Built b;
        b.path = MdlMuhasebe::muavinRaporVerisi(year(), QString::fromUtf8(c.code), QString(), QString(), 2024, c.bits, ok, &found, &st);
        ASSERT_TRUE(found);
        ASSERT_FALSE(b.path.isEmpty()) << st.message.toStdString();
        b.cn = qx::DbConnection::open(b.path, GetParam(), &st);
        EXPECT_EQ(listing(b, QStringLiteral("SELECT A.[Hesap Kodu], A.[Yevmiye No], A.[Borç], A.[Alacak], A.[Bakiye] FROM RPR_Muavin AS A "
                                            "ORDER BY A.[Hesap Kodu], A.[YATarih], A.[Sıralama], A.[RowId], A.[BA], A.[Evrak No]")),
                  QString::fromUtf8(c.expected));
        drop(b);
    }
    // Starts as true so that the call has to clear it: an unknown account gives an empty path and
    // found = false, which tells it from a failed build.
    bool found = true;
    EXPECT_TRUE(MdlMuhasebe::muavinRaporVerisi(year(), QStringLiteral("999"), QString(), QString(), 2024, 7, {}, &found).isEmpty());
    EXPECT_FALSE(found);
}

TEST_P(LedgerBooksData, JournalCarryForwardTheOfficialDateAndTheReportQuery)
{
    MdlMuhasebe::YevmiyeKart k;
    k.ilkTarih = QDate(2024, 3, 1);
    // Both start at -1, a value no carry-forward here gives, so an output left unwritten shows.
    double b = -1, a = -1;
    ASSERT_TRUE(MdlMuhasebe::GetDevirTutar(year(), k, &b, &a));
    // By date, everything before 1 March counts: 100 + 50 + 7 on each side.
    EXPECT_DOUBLE_EQ(b, 157);
    EXPECT_DOUBLE_EQ(a, 157);
    k.ilkTarih = QDate(2024, 1, 1);
    ASSERT_TRUE(MdlMuhasebe::GetDevirTutar(year(), k, &b, &a));
    EXPECT_DOUBLE_EQ(b, 0);
    // From here the range goes by journal number: numbers 1 to 3 give 100 + 30 + 50 = 180, and
    // voucher 6 is left out despite its early date.
    k.tarihAraligi = false;
    k.ilkNo = 4;
    ASSERT_TRUE(MdlMuhasebe::GetDevirTutar(year(), k, &b, &a));
    EXPECT_DOUBLE_EQ(a, 180);
    EXPECT_EQ(MdlMuhasebe::puYevNoTarih_dat(year(), 5), QDate(2024, 3, 7));  // inactive vouchers count here
    EXPECT_FALSE(MdlMuhasebe::puYevNoTarih_dat(year(), 77).isValid());

    k.araHesap = false;
    k.muavinHesap = false;
    // With intermediate and detail accounts switched off only row type 1 stays, and the extra sort
    // column is put at the end of the order.
    EXPECT_TRUE(MdlMuhasebe::yevmiyeRaporSql(k, QStringLiteral("YEV_Defter"), QStringLiteral(" YD_RowId "))
                    .contains(QStringLiteral("WHERE ( YD_Tip IN ( 1 ) ) ORDER BY YA_YevNo, YD_BA, YD_HKodu, YD_RowId")));
    k.araHesap = k.muavinHesap = true;
    EXPECT_TRUE(MdlMuhasebe::yevmiyeRaporSql(k, QStringLiteral("YEV_Defter"), QString()).contains(QStringLiteral("IN ( 1, 2, 3 )")));

    ASSERT_TRUE(MdlMuhasebe::resmiDokumTarihiYaz(year(), QDate(2024, 3, 31)));
    // The date is stored as a day number, so it is compared as a number.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [Resmi Döküm Tarihi] FROM MUH_Firma")).toDouble(), day(2024, 3, 31));
}

// Plain functions on a card, hence TEST and not TEST_P: it runs once, without an engine.
TEST(TrialBalanceTitle, TitleMonthsAndCodeWidth)
{
    MdlMuhasebe::MizanKart k;
    k.ilkTarih = QDate(2024, 2, 1);
    k.sonTarih = QDate(2024, 2, 29);
    EXPECT_EQ(MdlMuhasebe::MizanAck_Hazirla(k, false),
              QStringLiteral("( <b>01.02.2024</b> - <b>29.02.2024</b> ) Tarihleri Arası <b>M İ Z A N</b>\n"
                             " ( FİŞ : AÇILIŞ-TAHSİL-TEDİYE-MAHSUP-KAPANIŞ ) \n"));
    k.acilis = k.kapanis = false;
    k.bakiyesiz = true;
    // The short form has no HTML tags and two-digit years. The voucher type list loses the opening
    // and closing types switched off above.
    EXPECT_EQ(MdlMuhasebe::MizanAck_Hazirla(k, true),
              QStringLiteral("MİZAN\n(01.02.24-29.02.24)\n ( FİŞ : TAHSİL-TEDİYE-MAHSUP ) \n( BAKİYESİZ FİŞLER DAHİL )"));
    EXPECT_EQ(k.fisTipMask(), 2);
    const auto feb = MdlMuhasebe::mizanAyAraligi(2, 2024);
    EXPECT_EQ(feb.first, QDate(2024, 2, 1));
    // 2024 is a leap year, so the last day has to come from the calendar.
    EXPECT_EQ(feb.second, QDate(2024, 2, 29));
    EXPECT_EQ(MdlMuhasebe::mizanAyAraligi(12, 2023).second, QDate(2023, 12, 31));
    // Month 0 is accepted and starts at 1 January.
    EXPECT_EQ(MdlMuhasebe::mizanAyAraligi(0, 2023).first, QDate(2023, 1, 1));
    // The indent follows the depth of the code: two dots give six blanks.
    EXPECT_EQ(MdlMuhasebe::mizanSeviyeli(QStringLiteral("KASA"), QStringLiteral("100.01.1")), QStringLiteral("      KASA"));
}

QUXOR_ENGINE_SUITE(LedgerBooksData);

}  // namespace
