/*
 * Runs the trial balance against small, known books and compares its rows with sums worked out by
 * hand, per database engine passed in as the test parameter. The TrialBalance fixture posts
 * vouchers into the year database; the report builder then writes RPR_Mizan into a separate work
 * database, which a test opens, reads as one text and removes. Other tests look at the sums query
 * on its own: its text, its SQLite plan and its two ways of testing voucher headers. HugeAmounts
 * repeats the check with totals in the trillions, where the expected values come from integer
 * kuruş.
 */
#include "MuhTestSupport.h"

#include "common/helpers/mdlMainLibrary.h"
#include "muh/core/ClsMUH.h"
#include "muh/core/MdlMuhasebe_Fis.h"
#include "muh/core/MdlMuhasebe_Hesap.h"
#include "reports/data/MdlQuxorOrtakRapor_Mizan.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>

namespace {

using MdlQuxorOrtakRapor::MizanOzelKod;

// One voucher line for post(). The amount carries no sign; the side is given by ba alone.
struct PostLine
{
    const char *code;
    // 0 is debit and 1 is credit: the opening line {"100.01", 0, 1000} comes out as 1000.00/0.00
    // in the report.
    int ba;
    double amount;
    // Special codes 1 to 3 of the line. An empty {} leaves three null pointers, which post()
    // stores as null values.
    const char *ok[3];
};

// A chart with main, sub and detail accounts (102.1 beside 102.10, so a
// prefix without the "." would mix them) and five posted vouchers, one of
// each type, with special codes on accounts, headers and lines.
class TrialBalance : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be asked for here; otherwise the posting below would run without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        bankAccounts();
        // 700 and 700.01 never receive a line. They are the accounts that appear only when
        // accounts without movement are kept.
        account(QStringLiteral("700"), QStringLiteral("MALİYET"), false);
        account(QStringLiteral("700.01"), QStringLiteral("MALİYET 1"), true);
        // Each of the three code fields is set on a different account, so a filter that read the
        // wrong field would select different rows from the expected ones.
        run(QStringLiteral("UPDATE MUH_HesapPlani SET [Özel Kod 1] = 'A1' WHERE [Hesap Kodu] = '153'"));
        run(QStringLiteral("UPDATE MUH_HesapPlani SET [Özel Kod 2] = 'A2' WHERE [Hesap Kodu] = '600'"));
        run(QStringLiteral("UPDATE MUH_HesapPlani SET [Özel Kod 3] = 'A3' WHERE [Hesap Kodu] = '100.01'"));

        // The opening voucher (type 1) is the only source of the 1000.00 in 100.01 and 320.01, so
        // a report that includes or leaves out openings differs by exactly that amount.
        post(QDate(2024, 1, 1), 1, {}, {{"100.01", 0, 1000, {}}, {"320.01", 1, 1000, {nullptr, nullptr, "S3"}}});
        // The 153 lines are 0.1 and 0.2 because their sum as doubles is not exactly 0.3. The
        // voucher still balances to the cent: 236.10 + 0.1 + 0.2 against 236.10 + 0.3.
        post(QDate(2024, 3, 15), 4, {"F1", nullptr, nullptr},
             {{"120", 0, 236.10, {}},
              {"153", 0, 0.1, {"S1", nullptr, nullptr}},
              {"153", 0, 0.2, {}},
              {"600", 1, 236.10, {nullptr, "S2", nullptr}},
              {"600", 1, 0.3, {}}});
        // Clears 120, which then has movement of 236.10 on both sides and a balance of zero. That
        // is the case the zero-balance option decides.
        post(QDate(2024, 3, 20), 2, {nullptr, "F2", nullptr}, {{"100.01", 0, 236.10, {}}, {"120", 1, 236.10, {}}});
        // Moves 50 between two branches of 102. The parent nets to zero while 102.1 and 102.10
        // keep balances of 50 and -50, so a parent may have to stay although its own balance is
        // zero.
        post(QDate(2024, 7, 1), 3, {nullptr, nullptr, "F3"}, {{"102.1.01", 0, 50, {}}, {"102.10.01", 1, 50, {}}});
        // The closing voucher (type 5) takes 236.10 back out of 600, leaving 236.10 debit against
        // 236.40 credit, a balance of -0.30.
        post(QDate(2024, 12, 31), 5, {}, {{"600", 0, 236.10, {}}, {"320.02", 1, 236.10, {}}});
        // An inactive voucher never counts.
        voucher(90, QDate(2024, 5, 5), 4, {{"153", 0, 999}, {"600", 1, 999}}, false);
    }

    // Posts one voucher through ClsMUH in the order the class is used here: header start, then
    // each line, then header end. The ASSERTs leave only this function, so SetUp goes on to the
    // next voucher after a failure, but the test body is then not run.
    void post(const QDate &date, int type, std::array<const char *, 3> ok, const QList<PostLine> &lines)
    {
        ClsMUH m;
        m.setCN(year());
        m.setCNHsp(year());
        m.setYA_tarih(date);
        m.setYA_fTip(type);
        // A null pointer becomes a null QVariant rather than an empty text, so "no code" and
        // "empty code" stay apart.
        const auto text = [](const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        m.setYA_oKod1(text(ok[0]));
        m.setYA_oKod2(text(ok[1]));
        m.setYA_oKod3(text(ok[2]));
        ASSERT_GT(m.YA_saveStart(0, false, true), 0) << m.lastStatus().message.toStdString();
        // The same object saves every line, so all six line fields are set each time; a code left
        // unset would still hold the value of the line before.
        for (const PostLine &l : lines) {
            m.setYD_hKod(QString::fromUtf8(l.code));
            m.setYD_ba(l.ba);
            m.setYD_tutar(l.amount);
            m.setYD_oKod1(text(l.ok[0]));
            m.setYD_oKod2(text(l.ok[1]));
            m.setYD_oKod3(text(l.ok[2]));
            ASSERT_GT(m.YD_save(0), 0) << l.code << " " << m.lastStatus().message.toStdString();
        }
        ASSERT_GT(m.YA_saveEnd(), 0) << m.lastStatus().message.toStdString();
    }

    // An open report and the path of its work database. Whoever calls build() hands the result to
    // drop() afterwards.
    struct Built
    {
        QString path;
        qx::DbConnectionPtr cn;
    };
    // The defaults "0" to "999" take in the whole chart, because account codes are compared as
    // text: "700.01" lies between them.
    Built build(const QString &d1, const QString &d2, long mask, bool onlyMain, bool keepZero, bool keepNoMove,
                const QString &k1 = QStringLiteral("0"), const QString &k2 = QStringLiteral("999"),
                const MizanOzelKod &ok = {})
    {
        qx::DbStatus st;
        Built b;
        b.path = MdlQuxorOrtakRapor::MUHMizanHazirla(d1, d2, 2024, year(), mask, onlyMain, keepZero, keepNoMove, k1, k2, ok, &st);
        // EXPECT is used because an ASSERT can't return from a function with a result. On failure
        // cn stays null, and listing() turns that into an error text.
        EXPECT_FALSE(b.path.isEmpty()) << st.message.toStdString();
        if (!b.path.isEmpty()) {
            b.cn = qx::DbConnection::open(b.path, GetParam(), &st);
            EXPECT_TRUE(b.cn) << st.message.toStdString();
        }
        return b;
    }
    // Closes and releases the connection before removing the database, as an open connection may
    // keep it in use. It also copes with a Built whose path or connection was never set.
    void drop(Built &b)
    {
        if (b.cn)
            b.cn->close();
        b.cn.reset();
        if (!b.path.isEmpty())
            // tidying up after the test
            (void)qx::DbConnection::remove(b.path, GetParam());
    }
    // "code debit/credit balance [sub-count]" per row in report order, the footer last.
    static QString listing(const Built &b)
    {
        // Returns the error as text instead of failing, so the caller's comparison fails and shows
        // the message beside the expected rows.
        qx::DbRows r;
        qx::DbStatus st;
        if (!b.cn || !MuhDb::rows(b.cn,
                                  QStringLiteral("SELECT [Hesap Kodu], [Borç], [Alacak], [Bakiye], [Alt Hesap Sayısı] "
                                                 "FROM [RPR_Mizan] ORDER BY [Hesap Kodu]"),
                                  {}, &r, &st))
            return QStringLiteral("error: ") + st.message;
        QStringList out;
        // Amounts are fixed to two decimals. The footer comes last simply because its code starts
        // with a letter and sorts after the digits.
        for (const auto &row : r.rows) {
            QString s = QStringLiteral("%1 %2/%3 %4")
                            .arg(row.value(0).toString(), QString::number(row.value(1).toDouble(), 'f', 2),
                                 QString::number(row.value(2).toDouble(), 'f', 2),
                                 QString::number(row.value(3).toDouble(), 'f', 2));
            // The count is printed only above zero, so leaves and parents without any balance
            // below them have no bracket.
            if (row.value(4).toLongLong() > 0)
                s += QStringLiteral(" [%1]").arg(row.value(4).toLongLong());
            out << s;
        }
        return out.join(QStringLiteral("; "));
    }
};

// One option set and the listing it must give. The entries of kCases are positional, so a field
// added or moved here shifts all of them.
struct Case
{
    const char *name;
    const char *d1, *d2;
    // Bits for the voucher kinds: 1 takes type 1, 2 takes types 4, 2 and 3, and 4 takes type 5. So
    // 5 is opening plus closing, and 0 gives the same result as 7.
    long mask;
    // onlyMain drops the rows below the main accounts, keepZero keeps accounts whose sides cancel
    // out, and keepNoMove keeps those without any line.
    bool onlyMain, keepZero, keepNoMove;
    const char *k1, *k2;
    MizanOzelKod ok;
    const char *expected;
};

// Builds a filter with a single pattern set. Group 0 is the account, 1 the voucher header and any
// other value the line; slot runs from 0 to 2 for special codes 1 to 3.
MizanOzelKod codes(int group, int slot, const char *pattern)
{
    MizanOzelKod k;
    QString *g = group == 0 ? k.hesap : group == 1 ? k.fis : k.satir;
    g[slot] = QString::fromUtf8(pattern);
    return k;
}

const char *kAll = "100 1236.10/0.00 1236.10 [1]; 100.01 1236.10/0.00 1236.10; "
                   "102 50.00/50.00 0.00 [4]; 102.1 50.00/0.00 50.00 [1]; 102.1.01 50.00/0.00 50.00; "
                   "102.10 0.00/50.00 -50.00 [1]; 102.10.01 0.00/50.00 -50.00; "
                   "120 236.10/236.10 0.00; 153 0.30/0.00 0.30; "
                   "320 0.00/1236.10 -1236.10 [2]; 320.01 0.00/1000.00 -1000.00; 320.02 0.00/236.10 -236.10; "
                   "600 236.10/236.40 -0.30; 700 0.00/0.00 0.00; 700.01 0.00/0.00 0.00; "
                   "T O P L A M 1758.60/1758.60 0.00";
// Period vouchers with zero balances dropped. 120 disappears, but 102 stays as the heading of its
// four rows with balances, showing zeros instead of 50/50. The footer follows what is shown:
// 236.10 + 0.30 = 236.40.
const char *kPeriodDefault = "100 236.10/0.00 236.10 [1]; 100.01 236.10/0.00 236.10; "
                             "102 0.00/0.00 0.00 [4]; 102.1 50.00/0.00 50.00 [1]; 102.1.01 50.00/0.00 50.00; "
                             "102.10 0.00/50.00 -50.00 [1]; 102.10.01 0.00/50.00 -50.00; "
                             "153 0.30/0.00 0.30; 600 0.00/236.40 -236.40; T O P L A M 236.40/236.40 0.00";

const Case kCases[] = {
    {"EverythingKept", "", "", 7, false, true, true, "0", "999", {}, kAll},
    {"NoTypeFilterIsEveryType", "", "", 0, false, true, true, "0", "999", {}, kAll},
    {"PeriodVouchersWithTheWindowDefaults", "", "", 2, false, false, false, "0", "999", {}, kPeriodDefault},
    {"NoMovementKeptStillDropsZeroBalances", "", "", 2, false, false, true, "0", "999", {}, kPeriodDefault},
    {"ZeroBalancesKeptShowTheirSums", "", "", 2, false, true, false, "0", "999", {},
     "100 236.10/0.00 236.10 [1]; 100.01 236.10/0.00 236.10; "
     "102 50.00/50.00 0.00 [4]; 102.1 50.00/0.00 50.00 [1]; 102.1.01 50.00/0.00 50.00; "
     "102.10 0.00/50.00 -50.00 [1]; 102.10.01 0.00/50.00 -50.00; 120 236.10/236.10 0.00; "
     "153 0.30/0.00 0.30; 600 0.00/236.40 -236.40; T O P L A M 522.50/522.50 0.00"},
    {"OpeningVouchersOnly", "", "", 1, false, false, false, "0", "999", {},
     "100 1000.00/0.00 1000.00 [1]; 100.01 1000.00/0.00 1000.00; 320 0.00/1000.00 -1000.00 [1]; "
     "320.01 0.00/1000.00 -1000.00; T O P L A M 1000.00/1000.00 0.00"},
    {"ClosingVouchersOnly", "", "", 4, false, false, false, "0", "999", {},
     "320 0.00/236.10 -236.10 [1]; 320.02 0.00/236.10 -236.10; 600 236.10/0.00 236.10; T O P L A M 236.10/236.10 0.00"},
    {"OpeningAndClosing", "", "", 5, false, false, false, "0", "999", {},
     "100 1000.00/0.00 1000.00 [1]; 100.01 1000.00/0.00 1000.00; 320 0.00/1236.10 -1236.10 [2]; "
     "320.01 0.00/1000.00 -1000.00; 320.02 0.00/236.10 -236.10; 600 236.10/0.00 236.10; "
     "T O P L A M 1236.10/1236.10 0.00"},
    {"DateRangeBothEndsIncluded", "15.03.2024", "20.03.2024", 7, false, true, false, "0", "999", {},
     "100 236.10/0.00 236.10 [1]; 100.01 236.10/0.00 236.10; 120 236.10/236.10 0.00; 153 0.30/0.00 0.30; "
     "600 0.00/236.40 -236.40; T O P L A M 472.50/472.50 0.00"},
    {"EmptyPeriodKeepsTheChartWithZeros", "01.08.2024", "30.11.2024", 7, false, true, true, "0", "999", {},
     "100 0.00/0.00 0.00; 100.01 0.00/0.00 0.00; 102 0.00/0.00 0.00; 102.1 0.00/0.00 0.00; "
     "102.1.01 0.00/0.00 0.00; 102.10 0.00/0.00 0.00; 102.10.01 0.00/0.00 0.00; 120 0.00/0.00 0.00; "
     "153 0.00/0.00 0.00; 320 0.00/0.00 0.00; 320.01 0.00/0.00 0.00; 320.02 0.00/0.00 0.00; "
     "600 0.00/0.00 0.00; 700 0.00/0.00 0.00; 700.01 0.00/0.00 0.00; T O P L A M 0.00/0.00 0.00"},
    {"EmptyPeriodWithDefaultsIsTheFooterOnly", "01.08.2024", "30.11.2024", 7, false, false, false, "0", "999", {},
     "T O P L A M 0.00/0.00 0.00"},
    {"OnlyMainAccountsAndTheirTotals", "", "", 7, true, true, true, "0", "999", {},
     "100 1236.10/0.00 1236.10 [1]; 102 50.00/50.00 0.00 [4]; 120 236.10/236.10 0.00; 153 0.30/0.00 0.30; "
     "320 0.00/1236.10 -1236.10 [2]; 600 236.10/236.40 -0.30; 700 0.00/0.00 0.00; T O P L A M 1758.60/1758.60 0.00"},
    {"WithoutMainAccountsTheFooterTotalsTheLeaves", "", "", 7, false, false, false, "320.01", "320.02", {},
     "320.01 0.00/1000.00 -1000.00; 320.02 0.00/236.10 -236.10; T O P L A M 0.00/1236.10 -1236.10"},
    {"FirstCodeAfterTheLastSelectsNothing", "", "", 7, false, true, true, "600", "100", {}, "T O P L A M 0.00/0.00 0.00"},
    {"AccountCode1", "", "", 7, false, true, false, "0", "999", codes(0, 0, "A1"), "153 0.30/0.00 0.30; T O P L A M 0.30/0.00 0.30"},
    {"AccountCode2", "", "", 7, false, true, false, "0", "999", codes(0, 1, "A%"),
     "600 236.10/236.40 -0.30; T O P L A M 236.10/236.40 -0.30"},
    {"AccountCode3", "", "", 7, false, true, false, "0", "999", codes(0, 2, "A3"),
     "100 1236.10/0.00 1236.10 [1]; 100.01 1236.10/0.00 1236.10; T O P L A M 1236.10/0.00 1236.10"},
    {"VoucherCode1", "", "", 7, false, true, false, "0", "999", codes(1, 0, "F1"),
     "120 236.10/0.00 236.10; 153 0.30/0.00 0.30; 600 0.00/236.40 -236.40; T O P L A M 236.40/236.40 0.00"},
    {"VoucherCode2", "", "", 7, false, true, false, "0", "999", codes(1, 1, "F2"),
     "100 236.10/0.00 236.10 [1]; 100.01 236.10/0.00 236.10; 120 0.00/236.10 -236.10; T O P L A M 236.10/236.10 0.00"},
    {"VoucherCode3", "", "", 7, false, true, false, "0", "999", codes(1, 2, "F3"),
     "102 50.00/50.00 0.00 [4]; 102.1 50.00/0.00 50.00 [1]; 102.1.01 50.00/0.00 50.00; "
     "102.10 0.00/50.00 -50.00 [1]; 102.10.01 0.00/50.00 -50.00; T O P L A M 50.00/50.00 0.00"},
    {"LineCode1", "", "", 7, false, true, false, "0", "999", codes(2, 0, "S1"), "153 0.10/0.00 0.10; T O P L A M 0.10/0.00 0.10"},
    {"LineCode2", "", "", 7, false, true, false, "0", "999", codes(2, 1, "S_"),
     "600 0.00/236.10 -236.10; T O P L A M 0.00/236.10 -236.10"},
    {"LineCode3", "", "", 7, false, true, false, "0", "999", codes(2, 2, "S3"),
     "320 0.00/1000.00 -1000.00 [1]; 320.01 0.00/1000.00 -1000.00; T O P L A M 0.00/1000.00 -1000.00"},
    {"PatternWithAnApostropheIsAPlainText", "", "", 7, false, false, false, "0", "999", codes(1, 0, "F1' OR ''='"),
     "T O P L A M 0.00/0.00 0.00"},
};

// All entries share one set of posted vouchers, since building a report leaves the year data alone
// and each gets its own work database. EXPECT_EQ lets the remaining entries run after a mismatch,
// and the trace names the one that failed.
TEST_P(TrialBalance, RowsOfEachOptionSet)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        Built b = build(QString::fromUtf8(c.d1), QString::fromUtf8(c.d2), c.mask, c.onlyMain, c.keepZero, c.keepNoMove,
                        QString::fromUtf8(c.k1), QString::fromUtf8(c.k2), c.ok);
        EXPECT_EQ(listing(b), QString::fromUtf8(c.expected));
        drop(b);
    }
}

// Checks the columns that listing() leaves out. [Ana Hesap] is -1 for a main account, 0 below it
// and 2 for the footer; [Muavin] is -1 for an account that takes lines. 600 is both at once.
TEST_P(TrialBalance, ColumnsOfAccountAndFooterRows)
{
    Built b = build(QString(), QString(), 7, false, true, true);
    qx::DbRows r;
    qx::DbStatus st;
    ASSERT_TRUE(MuhDb::rows(b.cn,
                            QStringLiteral("SELECT [Hesap Kodu], [Hesap Adı], [Borç Bakiye], [Alacak Bakiye], [Ana Hesap], [Muavin], "
                                           "[Özel Kod 1], [Özel Kod 2], [Özel Kod 3] FROM [RPR_Mizan] "
                                           "WHERE [Hesap Kodu] IN ('100', '100.01', '600', 'T O P L A M') ORDER BY [Hesap Kodu]"),
                            {}, &r, &st))
        << st.message.toStdString();
    QStringList out;
    for (const auto &row : r.rows) {
        QStringList f;
        for (const QVariant &v : row)
            f << (v.isNull() ? QStringLiteral("null") : v.toString());
        out << f.join(u'|');
    }
    // The balance is split by its sign: 600 has -0.30, shown as 0 and 0.3. The footer adds those
    // columns over the main accounts, 1236.10 + 0.30 (100 and 153) against 1236.10 + 0.30 (320 and
    // 600), so its 1236.4 differs from the 1758.60 of the plain sums.
    EXPECT_EQ(out.join(u';'), QStringLiteral("100|KASA|1236.1|0|-1|0|null|null|null;"
                                             "100.01|TL KASASI|1236.1|0|0|-1|null|null|A3;"
                                             "600|YURT İÇİ SATIŞLAR|0|0.3|-1|-1|null|A2|null;"
                                             "T O P L A M|null|1236.4|1236.4|2|0|null|null|null"));
    // The period sums stay beside the report table.
    QVariant n;
    ASSERT_TRUE(MuhDb::scalar(b.cn, QStringLiteral("SELECT COUNT(*) FROM Temp1"), {}, &n, &st));
    // One row for each leaf with movement; 700.01 has none and is missing here although the report
    // lists it.
    EXPECT_EQ(n.toInt(), 8);
    drop(b);
}

// The roll-up in one pass equals the per-parent prefix sums over the leaf
// rows, on a chart with float-noisy cent amounts.
TEST_P(TrialBalance, RollUpEqualsThePrefixSumsOfTheLeaves)
{
    // Every account of the chart that takes lines, 700.01 included, so each parent can get
    // amounts.
    const QStringList leaves = {"100.01", "102.1.01", "102.10.01", "120", "153", "320.01", "320.02", "600", "700.01"};
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same vouchers on
    // every run and engine.
    quint32 seed = 12345;
    for (int v = 0; v < 60; ++v) {
        QList<Line> lines;
        double total = 0;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Between 0.01 and 1000.00; the added cent rules out a line of zero.
            const double amount = double((seed >> 8) % 100000) / 100.0 + 0.01;
            total += amount;
            lines << Line{leaves[int((seed >> 3) % leaves.size())], 0, amount};
        }
        seed = seed * 1103515245u + 12345u;
        // One credit line takes the sum of the three debits. It is rounded because adding cent
        // amounts as doubles can leave a tiny remainder, which would put the voucher out of
        // balance.
        lines << Line{leaves[int((seed >> 3) % leaves.size())], 1, mdlMainLibrary::gf_dbl_round(total, 2)};
        // Numbers from 1000 stay clear of the fixture's voucher 90. The day never exceeds 28, so
        // it exists in every month, and the types stay within 2 to 4: v = 59 gives 4 December,
        // type 4.
        voucher(1000 + v, QDate(2024, 1 + v % 12, 1 + v % 28), 2 + v % 3, lines);
    }
    Built b = build(QString(), QString(), 7, false, true, true);
    qx::DbRows parents;
    qx::DbStatus st;
    ASSERT_TRUE(MuhDb::rows(b.cn,
                            QStringLiteral("SELECT [Hesap Kodu], [Borç], [Alacak], [Alt Hesap Sayısı] FROM [RPR_Mizan] "
                                           "WHERE [Muavin] = False AND [Ana Hesap] <> 2"),
                            {}, &parents, &st));
    // 100, 102, 102.1, 102.10, 320 and 700. The footer is not a detail row either, which is why
    // the query has to exclude it by its 2 in [Ana Hesap].
    ASSERT_EQ(parents.rows.size(), 6u);
    for (const auto &p : parents.rows) {
        const QString code = p.value(0).toString();
        SCOPED_TRACE(code.toStdString());
        qx::DbRows s;
        // Only leaves are added, since 102.1 already contains 102.1.01. The dot in the pattern
        // keeps 102.10.01 out of the sum for 102.1. The sums can't be null, as the report was
        // built with accounts without movement kept, so even 700 has a row below it.
        ASSERT_TRUE(MuhDb::rows(b.cn,
                                QStringLiteral("SELECT ROUND(SUM([Borç]), 2), ROUND(SUM([Alacak]), 2) FROM [RPR_Mizan] "
                                               "WHERE [Muavin] = True AND [Hesap Kodu] LIKE ?"),
                                {code + QStringLiteral(".%")}, &s, &st))
            << st.message.toStdString();
        EXPECT_DOUBLE_EQ(p.value(1).toDouble(), s.rows.front().value(0).toDouble());
        EXPECT_DOUBLE_EQ(p.value(2).toDouble(), s.rows.front().value(1).toDouble());
        QVariant n;
        // The count, unlike the sums, includes the parents in between, and it skips rows with a
        // zero balance.
        ASSERT_TRUE(MuhDb::scalar(b.cn,
                                  QStringLiteral("SELECT COUNT(*) FROM [RPR_Mizan] WHERE [Hesap Kodu] LIKE ? AND [Bakiye] <> 0"),
                                  {code + QStringLiteral(".%")}, &n, &st));
        EXPECT_EQ(p.value(3).toLongLong(), n.toLongLong());
    }
    drop(b);
}

TEST_P(TrialBalance, SumsQueryTypesAndDatesOfTheYear)
{
    // A null and a blank date stand for the first and last day of the given year, and the blanks
    // around " 100 " must be gone from the SQL.
    const QString sql = MdlQuxorOrtakRapor::MUHMizan_SQL(QString(), QStringLiteral("  "), 2024, 2, false, QStringLiteral(" 100 "),
                                                         QStringLiteral("999"));
    EXPECT_TRUE(sql.contains(QStringLiteral("YA.[Fiş Tipi] IN (4, 2, 3)"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("BETWEEN %1 AND %2").arg(day(2024, 1, 1)).arg(day(2024, 12, 31)))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("BETWEEN '100' AND '999'"))) << sql.toStdString();
    EXPECT_TRUE(MdlQuxorOrtakRapor::MUHMizan_SQL(QString(), QString(), 2024, 7, true, QStringLiteral("1"), QStringLiteral("9"))
                    .contains(QStringLiteral("IN (1, 4, 2, 3, 5)")));
    // Balanced accounts are left out unless asked for.
    qx::DbRows r;
    qx::DbStatus st;
    // The query text can take an ORDER BY at its end, which the tests use to get a fixed row
    // order.
    ASSERT_TRUE(MuhDb::rows(year(), sql + QStringLiteral(" ORDER BY 1"), {}, &r, &st)) << st.message.toStdString();
    QStringList codes;
    for (const auto &row : r.rows)
        codes << row.value(0).toString();
    // Leaves only, as parents are rolled up later. 120 is missing because its 236.10 debit and
    // credit cancel out within the period vouchers.
    EXPECT_EQ(codes.join(u' '), QStringLiteral("100.01 102.1.01 102.10.01 153 600"));
}

TEST_P(TrialBalance, SumsWalkTheAccountIndexWithoutALookupPerLine)
{
    if (pg())
        GTEST_SKIP() << "PostgreSQL plans by the statistics of the tables; bench/mizan checks its plan at size";
    // Every special code and option: the plan must still walk the account
    // index, sort nothing and look up no header or chart row per line.
    MizanOzelKod oz;
    oz.fis[0] = QStringLiteral("F%");
    oz.hesap[1] = QStringLiteral("A%");
    // Two option sets, each with both values of the last argument, which chooses how the voucher
    // headers are tested. Both forms have to keep the same plan.
    for (const QString &sql :
         {MdlQuxorOrtakRapor::MUHMizan_SQL(QString(), QString(), 2024, 7, true, QStringLiteral("0"), QStringLiteral("999")),
          MdlQuxorOrtakRapor::MUHMizan_SQL(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"), 2024, 2, false,
                                           QStringLiteral("1"), QStringLiteral("7"), oz),
          MdlQuxorOrtakRapor::MUHMizan_SQL(QString(), QString(), 2024, 7, true, QStringLiteral("0"), QStringLiteral("999"), {},
                                           true),
          MdlQuxorOrtakRapor::MUHMizan_SQL(QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"), 2024, 2, false,
                                           QStringLiteral("1"), QStringLiteral("7"), oz, true)}) {
        QString engineSql;
        qx::DbStatus st;
        // EXPLAIN is put in front of the engine's own SQL, so the bracketed names and other common
        // syntax are translated first.
        ASSERT_TRUE(year()->rewrite(sql, &engineSql, &st)) << st.message.toStdString();
        qx::DbRows plan;
        ASSERT_TRUE(year()->execRows(QStringLiteral("EXPLAIN QUERY PLAN ") + engineSql, {}, &plan, &st))
            << st.message.toStdString();
        QStringList steps;
        for (const auto &row : plan.rows)
            steps << row.value(3).toString();
        const QString text = steps.join(u'\n');
        // A covering index holds all the columns the query needs, so the lines are read in account
        // order without visiting the table. In the checks below, TEMP B-TREE would mean a sort or
        // grouping step, INTEGER PRIMARY KEY a lookup by row id, and CORRELATED a subquery run
        // again per row.
        EXPECT_TRUE(text.contains(QStringLiteral("SEARCH YD USING COVERING INDEX ix_muh_yevmiyedetay_hesaptutar"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("INTEGER PRIMARY KEY"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("CORRELATED"))) << text.toStdString();
    }
}

// The two header tests give the same sums: a line without a header (or
// without a voucher number at all), an inactive header, other types and
// dates, special codes.
TEST_P(TrialBalance, LeavingHeadersOutSumsTheSameLinesAsTakingThemIn)
{
    // Two different orphans: 777 names a header that doesn't exist, while the next line has no
    // number at all. SQL treats them differently, as NULL in a NOT IN test gives neither true nor
    // false, so a query that excludes unwanted headers has to deal with both.
    run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( 9001, 777, '153', 0, 5 )"));
    run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( 9002, NULL, '153', 1, 7 )"));
    voucher(91, QDate(2024, 6, 6), 4, {{"120", 0, 11}, {"600", 1, 11}});
    MizanOzelKod oz;
    oz.fis[0] = QStringLiteral("F%");
    const struct {
        const char *first, *last;
        long mask;
        // Passed on as the flag that keeps balanced accounts; false leaves out those whose debit
        // and credit are equal.
        bool unbalanced;
        MizanOzelKod ok;
    } cases[] = {{"", "", 7, true, {}},
                 {"", "", 2, false, {}},
                 {"01.03.2024", "31.03.2024", 2, true, {}},
                 {"", "30.06.2024", 7, true, {}},
                 {"", "", 7, true, oz},
                 {"02.01.2025", "31.12.2025", 7, true, {}}};
    // The two forms are compared with each other, not with fixed text. The last entry lies in
    // 2025, where there is no voucher, so every header is unwanted and orphans would stand out.
    for (const auto &c : cases) {
        QString got[2];
        for (int form = 0; form < 2; ++form) {
            const QString sql = MdlQuxorOrtakRapor::MUHMizan_SQL(QString::fromUtf8(c.first), QString::fromUtf8(c.last), 2024, c.mask,
                                                                 c.unbalanced, QStringLiteral("0"), QStringLiteral("999"), c.ok,
                                                                 form == 1);
            got[form] = rows(sql + QStringLiteral(" ORDER BY 1"));
        }
        EXPECT_EQ(got[1], got[0]) << c.first << "-" << c.last << " mask " << c.mask;
    }
    // The whole year, with every kind: the line without a header and the
    // inactive vouchers are not in it.
    EXPECT_EQ(rows(MdlQuxorOrtakRapor::MUHMizan_SQL(QString(), QString(), 2024, 7, true, QStringLiteral("153"), QStringLiteral("153"),
                                                    {}, true)),
              QStringLiteral("153|0.3|0"));
}

TEST_P(TrialBalance, ADatabaseErrorOrAClosedConnectionIsReported)
{
    qx::DbStatus st;
    // Without the line table the sums query fails, and the builder must return an empty path with
    // a status code other than 0. The second call has no connection at all and must also return an
    // empty path.
    run(QStringLiteral("DROP TABLE MUH_YevmiyeDetay"));
    EXPECT_TRUE(MdlQuxorOrtakRapor::MUHMizanHazirla(QString(), QString(), 2024, year(), 7, false, true, true, QStringLiteral("0"),
                                                    QStringLiteral("999"), {}, &st)
                    .isEmpty());
    EXPECT_NE(st.code, 0);
    EXPECT_TRUE(MdlQuxorOrtakRapor::MUHMizanHazirla(QString(), QString(), 2024, nullptr, 7, false, true, true, QStringLiteral("0"),
                                                    QStringLiteral("999"), {}, &st)
                    .isEmpty());
}

QUXOR_ENGINE_SUITE(TrialBalance);

// A hundred lines of 999.999.999.999,99 against the same sums in exact
// decimals (whole kuruş): sums of doubles kept 15 digits and lost the last
// kuruş of a total of trillions ("...,90" for "...,89"), and the footer no
// longer balanced.
class HugeAmounts : public MuhDbTest
{
protected:
    static constexpr qint64 kLine = 99999999999999;  // 999.999.999.999,99 in kuruş
    // Writes whole kuruş as a decimal text without going through a double. The sign is taken off
    // first because integer division would lose it: -5 / 100 is 0, yet the result must be "-0.05".
    static QString exact(qint64 kurus)
    {
        const qint64 k = kurus < 0 ? -kurus : kurus;
        return QStringLiteral("%1%2.%3").arg(kurus < 0 ? QStringLiteral("-") : QString()).arg(k / 100).arg(k % 100, 2, 10, QLatin1Char('0'));
    }
    static QString shown(const QVariant &v) { return QString::number(v.toDouble(), 'f', 2); }
};

TEST_P(HugeAmounts, TrialBalanceBalancesAndTotalsAreExactToTheKurus)
{
    // The number of lines per account. Both lists add up to 50, so the vouchers can pair one debit
    // with one credit line while the accounts still end with different totals.
    const int debit[] = {11, 9, 13, 7, 10}, credit[] = {12, 8, 10, 11, 9};  // 50 lines a side
    for (int i = 1; i <= 5; ++i) {
        account(QStringLiteral("131.0%1").arg(i), QStringLiteral("ORTAK %1").arg(i), true);
        account(QStringLiteral("331.0%1").arg(i), QStringLiteral("ORTAK %1").arg(i), true);
    }
    account(QStringLiteral("131"), QStringLiteral("ORTAKLARDAN ALACAKLAR"), false);
    account(QStringLiteral("331"), QStringLiteral("ORTAKLARA BORÇLAR"), false);
    const double amount = 999999999999.99;
    int d = 0, c = 0, left[2] = {debit[0], credit[0]};
    for (qint64 v = 1; v <= 50; ++v) {
        // Moves on to the next account once the current one has had its lines, and only when
        // another line is due, so the index never passes the last account. Voucher 12 is the first
        // on 131.02, while its credit is still the twelfth line of 331.01.
        while (left[0] == 0)
            left[0] = debit[++d];
        while (left[1] == 0)
            left[1] = credit[++c];
        --left[0];
        --left[1];
        voucher(v, QDate(2024, 6, 1), 4,
                {{QStringLiteral("131.0%1").arg(d + 1), 0, amount}, {QStringLiteral("331.0%1").arg(c + 1), 1, amount}});
    }

    qx::DbStatus st;
    // As text, "331.99" lies behind 331.05, so the range holds both parents and all ten leaves.
    const QString path = MdlQuxorOrtakRapor::MUHMizanHazirla(QString(), QString(), 2024, year(), 7, false, false, false,
                                                             QStringLiteral("131"), QStringLiteral("331.99"), {}, &st);
    ASSERT_FALSE(path.isEmpty()) << st.message.toStdString();
    const qx::DbConnectionPtr work = qx::DbConnection::open(path, GetParam(), &st);
    ASSERT_TRUE(work) << st.message.toStdString();
    qx::DbRows r;
    ASSERT_TRUE(MuhDb::rows(work, QStringLiteral("SELECT [Hesap Kodu], [Borç], [Alacak], [Bakiye], [Borç Bakiye], [Alacak Bakiye] "
                                                 "FROM [RPR_Mizan]"),
                            {}, &r, &st))
        << st.message.toStdString();
    // Keyed by account code, since the query asks for no order.
    QMap<QString, QStringList> got;
    for (const auto &row : r.rows)
        got[row.value(0).toString()] = {shown(row.value(1)), shown(row.value(2)), shown(row.value(3)), shown(row.value(4)),
                                        shown(row.value(5))};
    for (int i = 0; i < 5; ++i) {
        // 131.0x has debits only and 331.0x credits only. The credit side therefore shows a
        // negative balance, but a positive amount in its own balance column.
        const qint64 b = debit[i] * kLine, a = credit[i] * kLine;
        EXPECT_EQ(got.value(QStringLiteral("131.0%1").arg(i + 1)),
                  QStringList({exact(b), exact(0), exact(b), exact(b), exact(0)}))
            << i;
        EXPECT_EQ(got.value(QStringLiteral("331.0%1").arg(i + 1)),
                  QStringList({exact(0), exact(a), exact(-a), exact(0), exact(a)}))
            << i;
    }
    // 4,999,999,999,999,950 kuruş, well within 64 bits. As a double in lira, neighbouring values
    // are still less than one kuruş apart there, so two decimals can be compared exactly.
    const qint64 side = 50 * kLine;
    EXPECT_EQ(got.value(QStringLiteral("131")), QStringList({exact(side), exact(0), exact(side), exact(side), exact(0)}));
    EXPECT_EQ(got.value(QStringLiteral("T O P L A M")), QStringList({exact(side), exact(side), exact(0), exact(side), exact(side)}))
        << "the footer balances to the kuruş";
    work->close();
    EXPECT_TRUE(qx::DbConnection::remove(path, GetParam()));

    // The balance of one account and the header totals repaired from the lines.
    double b = 0, a = 0, bal = 0;
    ASSERT_EQ(MdlMuhasebe::MUH_HesapBakiye(QStringLiteral("131.01"), b, a, bal, QStringLiteral("ADK"), year()), 1);
    EXPECT_EQ(QString::number(b, 'f', 2), exact(11 * kLine));
    // A header without lines. The lines are then inserted by plain SQL, so the totals in the
    // header don't know about them until the repair adds them up.
    voucher(60, QDate(2024, 7, 1), 4, {});
    for (int i = 0; i < 11; ++i)
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, 60, '131.05', 0, ? )"),
            {6000 + i, amount});
    // The eleven debit lines in one amount: 11 x 999999999999.99 = 10999999999999.89. With 15
    // digits it would end in .90.
    run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( 6100, 60, '331.05', 1, ? )"),
        {10999999999999.89});
    // Has to run before the header is read and before the balance check, as both depend on the
    // repaired totals.
    ASSERT_EQ(MdlMuhasebe::puYevAnaToplamYenile_bln(year()), MdlMuhasebe::TotalsRepair::Corrected);
    EXPECT_EQ(QString::number(value(QStringLiteral("SELECT [Borç] FROM MUH_YevmiyeAna WHERE RowID = 60")).toDouble(), 'f', 2),
              exact(11 * kLine));
    EXPECT_EQ(QString::number(value(QStringLiteral("SELECT [Alacak] FROM MUH_YevmiyeAna WHERE RowID = 60")).toDouble(), 'f', 2),
              exact(11 * kLine));
    EXPECT_EQ(MdlMuhasebe::puBakiyeKontrol_lng(year()), 0) << "no voucher out of balance";
}

QUXOR_ENGINE_SUITE(HugeAmounts);

}  // namespace
