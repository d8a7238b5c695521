/*
 * Checks the list of accounts whose balance stands on the side opposite to the normal one of their
 * main account. One set of vouchers is posted, then cards with different dates and ticked classes
 * are run over it, comparing both the account pattern built from the card and the accounts listed.
 * The same data is finally written to a temporary work database, which the test opens, reads and
 * removes itself. Balances are debit minus credit, so a negative one is a credit balance.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_TersBakiye.h"

namespace {

using namespace MdlMuhasebe;

class ReverseBalance : public MuhDbTest
{
protected:
    qx::DbConnectionPtr common() const { return mdlQuxorDB::puCn_ado(2); }
    // Gives "account|balance" in the order tersBakiyeListe() returns, without sorting, so the
    // expected strings fix that order too. EXPECT is used because a fatal ASSERT cannot stand in a
    // function that returns a value.
    QString listed(const TersBakiyeKart &k)
    {
        QList<TersBakiyeSatir> list;
        QString error;
        EXPECT_TRUE(tersBakiyeListe(year(), common(), k, &list, &error)) << error.toStdString();
        QStringList out;
        for (const auto &s : list)
            out << s.hKod + u'|' + QString::number(s.baky);
        return out.join(u';');
    }
    // The flags select classes by first digit: `b` 1 to 5, `g` 6 and `d` 7. The date is the last
    // day counted.
    TersBakiyeKart card(bool b = true, bool g = true, bool d = true) const
    {
        TersBakiyeKart k;
        k.tarih = QDate(2024, 12, 31);
        k.bilanco = b;
        k.gelir = g;
        k.gider = d;
        return k;
    }
};

TEST_P(ReverseBalance, AccountsOnTheWrongSideOfTheirMainAccount)
{
    account(QStringLiteral("770.01"), QStringLiteral("GENEL GİDER"), true);
    account(QStringLiteral("393.01"), QStringLiteral("ŞUBE CARİ"), true);  // either side is normal there
    account(QStringLiteral("999.01"), QStringLiteral("KAYITSIZ"), true);   // no main account in the list
    // 120 (debit normally) in credit, 320.01 (credit normally) in debit, 600
    // in credit as it should be, 100.01 with equal sides, 770.01 in credit.
    voucher(1, QDate(2024, 2, 1), 4,
            {{QStringLiteral("120"), 1, 300}, {QStringLiteral("320.01"), 0, 50}, {QStringLiteral("600"), 1, 80},
             {QStringLiteral("100.01"), 0, 40}, {QStringLiteral("100.01"), 1, 40}, {QStringLiteral("770.01"), 1, 15},
             {QStringLiteral("393.01"), 1, 5}, {QStringLiteral("999.01"), 1, 7}, {QStringLiteral("320.02"), 0, 1}});
    // Later than the date, in a cancelled voucher and in a closing voucher: not counted.
    voucher(2, QDate(2024, 12, 31), 5, {{QStringLiteral("320.02"), 1, 9}});
    // 320.02 has 1 in debit from voucher 1. Were either 9 in credit counted, it would stand at 1 -
    // 9 = -8, its normal side, and drop out of the list.
    voucher(3, QDate(2024, 6, 1), 4, {{QStringLiteral("320.02"), 1, 9}}, false);
    struct Case {
        const char *what;
        TersBakiyeKart k;
        const char *pattern, *listed;
    };
    // Ends one day before voucher 1, so no account has a balance yet.
    TersBakiyeKart early = card();
    early.tarih = QDate(2024, 1, 31);
    // 393.01 fits the pattern with -5 and is still not listed, while 999.01 fits no pattern. With
    // nothing ticked the pattern is "[]%" and the list must come back empty, not full.
    const QList<Case> cases = {
        {"all classes", card(), "[1234567]%", "120|-300;320.01|50;320.02|1;770.01|-15"},
        {"expenses only", card(false, false, true), "[7]%", "770.01|-15"},
        {"income only", card(false, true, false), "[6]%", ""},
        {"balance sheet", card(true, false, false), "[12345]%", "120|-300;320.01|50;320.02|1"},
        {"none ticked", card(false, false, false), "[]%", ""},
        {"before any line", early, "[1234567]%", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tersBakiyeDesen(c.k), QString::fromUtf8(c.pattern)) << c.what;
        EXPECT_EQ(listed(c.k), QString::fromUtf8(c.listed)) << c.what;
    }

    // The report's table in a temporary database of its own.
    QString error;
    // An empty path means failure, with the reason in `error`.
    const QString path = tersBakiyeHazirla(year(), common(), card(), &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    qx::DbConnectionPtr work = qx::DbConnection::open(path, GetParam());
    ASSERT_TRUE(work);
    // As many rows as the list for all classes has.
    EXPECT_EQ(value(work, QStringLiteral("SELECT COUNT(*) FROM CHK_HPlan WHERE BA = 0")).toInt(), 4);
    // Baky keeps the sign, while Alck is the plain credit total.
    EXPECT_EQ(value(work, QStringLiteral("SELECT Baky FROM CHK_HPlan WHERE HKod = '120'")).toDouble(), -300.0);
    EXPECT_EQ(value(work, QStringLiteral("SELECT Alck FROM CHK_HPlan WHERE HKod = '120'")).toDouble(), 300.0);
    // Closed and released first, so that no connection of the test still holds the database when
    // it is removed.
    work->close();
    work.reset();
    EXPECT_TRUE(qx::DbConnection::remove(path, GetParam()));
}

QUXOR_ENGINE_SUITE(ReverseBalance);

}  // namespace
