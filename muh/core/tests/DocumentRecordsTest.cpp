/*
 * Seeds vouchers and one party record, runs the record-list SQL over them and compares the rows,
 * then checks the rule that decides whether a voucher may be opened. The SQL is only built as text
 * by the code under test, so the first test strips its filter mark and wraps it as a subquery
 * before reading it. The period limits are shared state, and the second test sets them before it
 * asks the rule.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_EvrakKayit.h"

namespace {

using namespace MdlMuhasebe;

class DocumentRecords : public MuhDbTest
{
};

TEST_P(DocumentRecords, LinesOfActiveVouchersWithTheirPartyAndSides)
{
    qx::DbConnectionPtr dbas = mdlQuxorDB::puCn_ado(4);
    ASSERT_TRUE(dbas);
    run(dbas, QStringLiteral("DELETE FROM GNL_Aciklama"));
    run(dbas, QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], Telefon, [Vergi Dairesi], [Vergi Sicil No], Adres ) "
                             "VALUES ( 'ÖRNEK GIDA LTD', '0212 555 00 00', 'KADIKÖY', '1234567890', 'Moda Cad. 1' )"));
    voucher(1, QDate(2024, 3, 1), 4,
            {{QStringLiteral("120"), 0, 118}, {QStringLiteral("600"), 1, 100}, {QStringLiteral("999.99"), 1, 18}});
    voucher(2, QDate(2024, 3, 2), 4, {{QStringLiteral("100.01"), 0, 5}, {QStringLiteral("600"), 1, 5}}, false);
    // This text equals the name of the party inserted above, and the expected 120 row carries that
    // party's phone, tax and address fields. 'SATIŞ' matches no party, so the 600 row expects null
    // there.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Açıklama] = 'ÖRNEK GIDA LTD', [Evrak No] = 'A-1' WHERE [Hesap Kodu] = '120'"));
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Açıklama] = 'SATIŞ' WHERE [Hesap Kodu] = '600'"));
    QString sql = evrakKayitSql(evrakKayitCariRef(year()));
    ASSERT_EQ(sql.count(QChar(0x00B7)), 1) << "the filter mark";
    // The mark is a placeholder and not SQL, so it has to go before the text can run.
    sql.replace(QChar(0x00B7), QString());
    // Account 999.99 is not in the chart and voucher 2 is cancelled: two lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT [R.No], [Hesap Kodu], [Hesap Adı], [Evrak No], [Evrak Açıklaması], Telefon, "
                                  "[Vergi Dairesi], [Vergi Sicil No], Adres, [Borç], [Alacak] FROM ( ") + sql +
                   QStringLiteral(" ) AS L")),
              QStringLiteral("1|120|ALICILAR|A-1|ÖRNEK GIDA LTD|0212 555 00 00|KADIKÖY|1234567890|Moda Cad. 1|118|0;"
                             "1|600|YURT İÇİ SATIŞLAR|null|SATIŞ|null|null|null|null|0|100"));
}

TEST_P(DocumentRecords, AVoucherOpensOnlyWithTheRightAndInsideThePeriodWindow)
{
    MdlQuxorGenel::MinMaxDate().minDate = qint32(day(2024, 3, 1));
    MdlQuxorGenel::MinMaxDate().maxDate = qint32(day(2024, 3, 31));
    struct Case {
        bool right;
        QVariant date;
        bool opens;
    };
    // Both limits belong to the window: 1 March opens, while 29 February and 1 April do not. A
    // null date skips the window but still needs the right.
    const Case cases[] = {
        {true, day(2024, 3, 15), true},  {true, day(2024, 3, 1), true}, {true, day(2024, 4, 1), false},
        {true, day(2024, 2, 29), false}, {false, day(2024, 3, 15), false}, {true, QVariant(), true},
        {false, QVariant(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(evrakFisGuncellenebilir(c.right, c.date), c.opens) << c.right << " " << c.date.toString().toStdString();
}

QUXOR_ENGINE_SUITE(DocumentRecords);

}  // namespace
