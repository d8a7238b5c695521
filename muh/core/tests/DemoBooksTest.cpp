// The demo office's books, as ./run makes them, read as an accountant reads
// them: the firm's title once, parties with valid tax and identity numbers and
// their titles on the lines Form BA/BS reads, expenses reflected each quarter,
// and a year end that closes the income statement to 690 and its result to 590.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/mdlTool.h"
#include "muh/core/MdlMuhasebe_DonemSonuIslem.h"
#include "muh/core/MuhDb.h"
#include "testing/fixtures/DemoLedger.h"

#include <QtCore/QSet>

namespace {

using namespace MdlMuhasebe;

// The identity number's two check digits.
bool validIdentity(const QString &t)
{
    if (t.size() != 11 || t.at(0) == u'0')
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i) {
        if (!t.at(i).isDigit())
            return false;
        d[i] = t.at(i).digitValue();
    }
    const int ten = (((d[0] + d[2] + d[4] + d[6] + d[8]) * 7 - (d[1] + d[3] + d[5] + d[7])) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    return d[9] == ten && d[10] == sum % 10;
}

class DemoBooks : public MuhDbTest
{
protected:
    // The demo books of a firm with `sales` sales and `purchases` purchases a month.
    void build(int sales, int purchases)
    {
        run(QStringLiteral("DELETE FROM MUH_HesapPlani"));
        quxor::testing::DemoLedgerSpec spec;
        spec.mukDir = mdlQuxorDB::puMukDir_str();
        spec.yearFile = QStringLiteral("2024muh.wdb");
        spec.firmName = QStringLiteral("Akdeniz Gıda Ticaret Ltd. Şti");
        spec.taxKind = 1;
        spec.salesPerMonth = sales;
        spec.purchasesPerMonth = purchases;
        spec.seed = 7;
        QString err;
        ASSERT_GT(quxor::testing::buildDemoLedger(spec, &err), 0) << err.toStdString();
    }
    // Debit minus credit of the active lines under a code up to a date.
    double balance(const QString &code, const QDate &upTo = QDate(2024, 12, 31))
    {
        return value(cur(), QStringLiteral("SELECT COALESCE(SUM(CASE WHEN D.BA = 0 THEN D.Tutar ELSE -D.Tutar END), 0) FROM "
                                            "MUH_YevmiyeDetay D INNER JOIN MUH_YevmiyeAna A ON A.RowID = D.YevmiyeRowID WHERE "
                                            "A.Kontrol <> 0 AND A.Tarih <= ? AND ( D.[Hesap Kodu] = ? OR D.[Hesap Kodu] LIKE ? )"),
                     {day(upTo.year(), upTo.month(), upTo.day()), code, code + QStringLiteral(".%")})
            .toDouble();
    }
    // The working year's connection: a run switches years, which closes the one before.
    static qx::DbConnectionPtr cur() { return mdlQuxorDB::puCn_ado(1); }
};

TEST_P(DemoBooks, TheFirmAndItsPartiesAreNamedOnceWithNumbersThatPassTheirChecks)
{
    ASSERT_NO_FATAL_FAILURE(build(2, 1));
    EXPECT_EQ(rows(year(), QStringLiteral("SELECT [Adı], [Soyadı] FROM MUH_Firma")),
              QStringLiteral("Akdeniz Gıda Ticaret|Ltd. Şti."));
    QString firmNumber = value(year(), QStringLiteral("SELECT [Vergi Sicil No] FROM MUH_Firma")).toString();
    EXPECT_TRUE(mdlTool::gbVergiNoCheck(firmNumber)) << firmNumber.toStdString();
    // Every party of the register passes its number's check.
    const qx::DbConnectionPtr register_ = mdlQuxorDB::puCn_ado(4);
    ASSERT_TRUE(register_);
    qx::DbRows parties;
    qx::DbStatus st;
    ASSERT_TRUE(MuhDb::rows(register_, QStringLiteral("SELECT [Ünvanı], [Vergi Sicil No], [TC Kimlik No] FROM GNL_Aciklama"), {},
                            &parties, &st))
        << st.message.toStdString();
    QSet<QString> titles;
    for (const auto &p : parties.rows) {
        titles.insert(p.value(0).toString());
        QString vkn = p.value(1).toString();
        const QString tc = p.value(2).toString();
        EXPECT_TRUE(vkn.isEmpty() ? validIdentity(tc) : mdlTool::gbVergiNoCheck(vkn))
            << p.value(0).toString().toStdString() << " " << vkn.toStdString() << tc.toStdString();
    }
    EXPECT_GE(titles.size(), 10);
    // Form BA/BS takes its counterparties from the lines of its accounts: each
    // such line names a party of the register, never an invoice or a wage.
    EXPECT_EQ(value(year(), QStringLiteral("SELECT [Value] FROM PRM_Values WHERE [Section] = 'FORM_BA_BS' AND [Key] = 'HKOD_BA'"))
                  .toString(),
              QStringLiteral("153+770.01+770.04"));
    qx::DbRows named;
    ASSERT_TRUE(MuhDb::rows(year(), QStringLiteral("SELECT DISTINCT D.[Açıklama] FROM MUH_YevmiyeDetay D INNER JOIN MUH_YevmiyeAna A "
                                                   "ON A.RowID = D.YevmiyeRowID WHERE A.[Fiş Tipi] <> 1 AND D.[Hesap Kodu] IN "
                                                   "( '153.01', '770.01', '770.04', '600.01' )"),
                            {}, &named, &st))
        << st.message.toStdString();
    ASSERT_FALSE(named.rows.empty());
    for (const auto &n : named.rows)
        EXPECT_TRUE(titles.contains(n.value(0).toString())) << n.value(0).toString().toStdString();
}

// A year of profit closes to 590, a year of loss to 591.
TEST_P(DemoBooks, TheYearEndReflectsTheLastQuarterAndClosesTheResultTo590Or591)
{
    for (const auto &[sales, purchases, profit] : {std::tuple{12, 4, true}, std::tuple{2, 1, false}}) {
        SCOPED_TRACE(profit ? "kâr" : "zarar");
        ASSERT_NO_FATAL_FAILURE(build(sales, purchases));
        // The first quarter's statement shows its expenses: reflected at its end.
        EXPECT_NEAR(balance(QStringLiteral("632"), QDate(2024, 3, 31)), balance(QStringLiteral("770"), QDate(2024, 3, 31)), 0.005);
        EXPECT_GT(balance(QStringLiteral("632"), QDate(2024, 3, 31)), 0);
        EXPECT_NEAR(balance(QStringLiteral("660"), QDate(2024, 3, 31)), balance(QStringLiteral("780"), QDate(2024, 3, 31)), 0.005);
        // The year's result before the year end, from the accounts themselves.
        const double result = -balance(QStringLiteral("600")) - balance(QStringLiteral("770")) - balance(QStringLiteral("780"));
        ASSERT_EQ(result > 0, profit) << result;

        DsonuIstek r;
        r.ay = 4;
        ASSERT_TRUE(dsonuSatirlari(cur(), 4, &r.satirlar));
        QStringList groups;
        for (const DsonuSatir &s : r.satirlar)
            groups << QString::number(s.Grup);
        EXPECT_EQ(groups.join(u' '), QStringLiteral("100 150 200 220 240 260"));
        DsonuSonuc res;
        ASSERT_TRUE(DSONU_Islem(r, &res)) << res.mesajlar.join(u'\n').toStdString();
        EXPECT_TRUE(res.mesajlar.isEmpty()) << res.mesajlar.join(u'\n').toStdString();
        // Every expense reflected: 771 and 781 mirror 770 and 780.
        EXPECT_NEAR(balance(QStringLiteral("771")), -balance(QStringLiteral("770")), 0.005);
        EXPECT_NEAR(balance(QStringLiteral("781")), -balance(QStringLiteral("780")), 0.005);
        // Before the closing voucher: 590 or 591 holds the result, 600, 632,
        // 660 and 690 are closed.
        const QString credit = QStringLiteral(
            "SELECT COALESCE(SUM(CASE WHEN D.BA = 1 THEN D.Tutar ELSE -D.Tutar END), 0) FROM MUH_YevmiyeDetay D INNER JOIN "
            "MUH_YevmiyeAna A ON A.RowID = D.YevmiyeRowID WHERE A.Kontrol <> 0 AND A.[Fiş Tipi] <> 5 AND D.[Hesap Kodu] = ?");
        EXPECT_NEAR(value(cur(), credit, {QStringLiteral("590")}).toDouble(), profit ? result : 0, 0.005);
        EXPECT_NEAR(value(cur(), credit, {QStringLiteral("591")}).toDouble(), profit ? 0 : result, 0.005);
        for (const char *closed : {"600", "632", "660", "690"})
            EXPECT_NEAR(value(cur(), credit, {QString::fromLatin1(closed)}).toDouble(), 0, 0.005) << closed;
        // The closing voucher leaves every account at zero.
        EXPECT_EQ(rows(cur(), QStringLiteral("SELECT D.[Hesap Kodu] FROM MUH_YevmiyeDetay D INNER JOIN MUH_YevmiyeAna A ON "
                                             "A.RowID = D.YevmiyeRowID WHERE A.Kontrol <> 0 GROUP BY D.[Hesap Kodu] HAVING "
                                             "ABS(SUM(CASE WHEN D.BA = 0 THEN D.Tutar ELSE -D.Tutar END)) > 0.004")),
                  QString());
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
        run(cur(), QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
        run(cur(), QStringLiteral("DELETE FROM MUH_SihirbazDetay"));
        run(cur(), QStringLiteral("DELETE FROM MUH_SihirbazAna"));
        run(mdlQuxorDB::puCn_ado(4), QStringLiteral("DELETE FROM GNL_Aciklama"));
        run(cur(), QStringLiteral("DELETE FROM PRM_Values"));
    }
}

QUXOR_ENGINE_SUITE(DemoBooks);

}  // namespace
