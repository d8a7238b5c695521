// The trade program's transfer text: built from a small Kestrane database,
// received into a general-ledger year file, and the accepted rows marked,
// on both engines.
#include "common/transfer/MdlQuxorTransfer.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "testing/fixtures/EngineTest.h"
#include "testing/fixtures/TestTables.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <gtest/gtest.h>

namespace {

namespace T = MdlQuxorTransfer;

// Each test works on two databases made by the engine in GetParam(): the ledger's year file and a
// small Kestrane file. The sender is called with the Kestrane path and the receiver with the open
// ledger connection, while the checks read both sides through year_ and kestrane_.
class QuxorTransfer : public quxor::testing::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal assertion or skip in the base SetUp leaves only that function, so it is asked
        // for here; otherwise the tables below would be created on a half-built fixture.
        if (HasFatalFailure() || IsSkipped())
            return;
        year_ = year();
        ASSERT_TRUE(year_);
        const QString root = this->root();
        kestranePath_ = root + QStringLiteral("kestrane/kestrane.wdb");
        QDir().mkpath(root + QStringLiteral("kestrane"));
        qx::DbStatus st;
        kestrane_ = qx::DbConnection::create(kestranePath_, GetParam(), &st);
        ASSERT_TRUE(kestrane_) << st.message.toStdString();
        // [Kayıt Durum] picks the section a movement is written to: 1 goes to the first (new), 2
        // to the second (changed), 3 to the third (deleted). Tutar is net of Kdv, so the general
        // ledger's total is the sum of both.
        table(QStringLiteral("Hareket_Ana"), QStringLiteral("RowId LNG, Tarih DATE, [Evrak No] TXT(50), [Cari Kodu] TXT(25), BA INT, "
                                                            "Tutar DBL, Kdv DBL, Tipi INT, [Kredi Kartı] BOOLEAN, "
                                                            "[Kayıt Durum] INT, [QUXOR Aktarıldı] BOOLEAN"));
        table(QStringLiteral("Hareket_Detay"), QStringLiteral("FaturaId LNG, [Stok Kodu] TXT(25), Miktar DBL, [Birim Fiyat] DBL, "
                                                              "[İndirim] DBL, [Kdv Oran] DBL, Kdv DBL"));
        table(QStringLiteral("Cari"), QStringLiteral("Kodu TXT(25), [Adı] TXT(50), [Soyadı] TXT(50)"));
        table(QStringLiteral("Stok"), QStringLiteral("Kodu TXT(25), [Adı] TXT(50), Birim TXT(10), [Kdv Oranı] DBL, [Alış Fiyatı] DBL, "
                                                     "[Satış Fiyatı] DBL, Tipi INT, [QUXOR Aktarıldı] BOOLEAN"));
        // The sent lists and the serial number belong to the module, not to a connection, so they
        // would carry over from one test to the next. The serial number is stored in each staged
        // row and is part of the key of the code maps.
        T::gTransfer_Qux_Reset();
        T::gTransfer_SetSeriNo(QStringLiteral("KS-01"));
    }
    void TearDown() override
    {
        kestrane_.reset();
        year_.reset();
        T::gTransfer_Qux_Reset();
        T::gTransfer_SetSeriNo(QString());
        // One test switches the default locale to Turkish; it is put back here so that the switch
        // also ends when that test stops at a failed assertion.
        QLocale::setDefault(QLocale::c());
        EngineTest::TearDown();
    }
    void table(const QString &name, const QString &columns) { EngineTest::table(kestrane_, name, columns); }
    void party(const char *code, const char *name, const char *surname)
    {
        run(kestrane_, QStringLiteral("INSERT INTO Cari ( Kodu, [Adı], [Soyadı] ) VALUES ( ?, ?, ? )"),
            {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(surname)});
    }
    // The type is 1 for goods and 2 for a service. Both get a stock card in the ledger, but only
    // goods lines lead to rows in TRF_Hareket_Detay.
    void stock(const char *code, const char *name, int type, double vat = 20, double buy = 10, double sell = 15)
    {
        run(kestrane_, QStringLiteral("INSERT INTO Stok ( Kodu, [Adı], Birim, [Kdv Oranı], [Alış Fiyatı], [Satış Fiyatı], Tipi, "
                                      "[QUXOR Aktarıldı] ) VALUES ( ?, ?, 'ADET', ?, ?, ?, ?, False )"),
            {QString::fromUtf8(code), QString::fromUtf8(name), vat, buy, sell, type});
    }
    // The type is 1 for cash and 2 for an invoice, and the state is the [Kayıt Durum] described
    // above. The row starts as not sent, which is what makes the sender pick it up.
    void movement(qint64 id, const char *evrak, const char *partyCode, int ba, double amount, double vat, int type,
                  int state = 1, bool card = false, const QDate &d = QDate(2024, 3, 5))
    {
        run(kestrane_, QStringLiteral("INSERT INTO Hareket_Ana ( RowId, Tarih, [Evrak No], [Cari Kodu], BA, Tutar, Kdv, Tipi, "
                                      "[Kredi Kartı], [Kayıt Durum], [QUXOR Aktarıldı] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, False )"),
            {id, qx::dayNumber(d), QString::fromUtf8(evrak), QString::fromUtf8(partyCode), ba, amount, vat, type, card, state});
    }
    // The id is the RowId of the movement the line belongs to. The VAT is given as an amount
    // beside its rate and is not worked out from it, so a test has to keep the two in step.
    void line(qint64 id, const char *code, double qty, double price, double rate, double vat, double discount = 0)
    {
        run(kestrane_, QStringLiteral("INSERT INTO Hareket_Detay ( FaturaId, [Stok Kodu], Miktar, [Birim Fiyat], [İndirim], [Kdv Oran], Kdv ) "
                                      "VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
            {id, QString::fromUtf8(code), qty, price, discount, rate, vat});
    }
    // The ids come back as one string, rows joined by ";" (and fields by "|" where a query has
    // several), so one comparison checks both the set and its order.
    QString sent() { return rows(kestrane_, QStringLiteral("SELECT RowId FROM Hareket_Ana WHERE [QUXOR Aktarıldı] = True ORDER BY RowId")); }
    // Building a text also adds what it wrote to the module's sent lists. A test that builds a
    // second text for a fresh round calls gTransfer_Qux_Reset first.
    QString text(int kind)
    {
        bool ok = false;
        const QString t = T::gTransfer_Qux_Text(kestranePath_, kind, &ok);
        EXPECT_TRUE(ok);
        return t;
    }
    // The day number is cut to a whole number because the text carries dates as plain integers,
    // without a fraction or a date format.
    static QString day(int y, int m, int d) { return QString::number(qint64(qx::dayNumber(QDate(y, m, d)))); }
    qx::DbConnectionPtr year_, kestrane_;
    QString kestranePath_;
};

// Three section separators stand even when all four sections are empty, since the receiver refuses
// any other section count. The business ledger's first section also keeps its side separator,
// without which the receiver refuses it too.
TEST_P(QuxorTransfer, NothingToTransferGivesTheBareSeparators)
{
    EXPECT_EQ(text(T::DefterMuhasebe), QStringLiteral("øøø"));
    EXPECT_EQ(text(T::DefterIsletme), QStringLiteral("¡øøø"));
    EXPECT_EQ(text(7), QStringLiteral("øøø")) << "another ledger kind has no first section";
}

// Follows one cash movement, one goods invoice and one service invoice through the whole order of
// calls: text, receive, mark, and a second text that must be empty.
TEST_P(QuxorTransfer, AGeneralLedgerCashMovementAndInvoiceRoundTrip)
{
    party("C1", "Ali", "Veli");
    stock("S1", "Vida", 1);
    stock("H1", "Montaj", 2);
    movement(1, "K-1", "C1", 0, 100, 20, 1);          // cash 100 + 20 VAT
    movement(2, "F-1", "C1", 1, 100, 18, 2);          // goods: 2 × 50, VAT 18
    line(2, "S1", 2, 50, 18, 18);
    movement(3, "F-2", "C1", 1, 30, 6, 2);            // a service line
    line(3, "H1", 1, 30, 20, 6);
    const QString t = text(T::DefterMuhasebe);
    const QString d = day(2024, 3, 5);
    // The sixth field is the gross total, 100 + 20 = 120 for the cash movement. An item is code,
    // type, quantity, price and VAT, and ends with its own separator, so splitting the items
    // leaves empty pieces at the end that must not count as items.
    EXPECT_EQ(t.section(QStringLiteral("ø"), 0, 0),
              QStringLiteral("¤1©%1©K-1©Ali Veli©0©120©C1©1æ¤2©%1©F-1©Ali Veli©1©118©C1©2æS1©1©2©50©18®"
                             "¤3©%1©F-2©Ali Veli©1©36©C1©2æH1©2©1©30©6®")
                  .arg(d));
    const T::Kabul k = T::TrnsfrKestraneToQxr(t, year_, T::DefterMuhasebe);
    ASSERT_TRUE(k.received);
    EXPECT_EQ(k.movements, (QSet<qint64>{1, 2, 3}));
    EXPECT_EQ(k.stockCodes, (QSet<QString>{QStringLiteral("H1"), QStringLiteral("S1")}));
    // Stock row 100 on the invoice's side with 600 (credit), VAT 18 with 391,
    // the counterparty 118 on the other side with 120; the cash movement's
    // counterparty debit and cash credit with the total.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Qux_RowId, Status, BA, [Hesap Kod Tipi], [Stok Tipi], [Stok_Cari Kodu], [Hesap Kodu], "
                                         "Tutar, [Evrak No], [Açıklama], [Qux Program Seri No] FROM TRF_Hareket_Ana ORDER BY RowId")),
              QStringLiteral("1|1|0|0|1|C1|120|120|K-1|Ali Veli|KS-01;1|1|1|2|1|null|100|120|K-1|Ali Veli|KS-01;"
                             "2|1|1|1|1|S1|600|100|F-1|Ali Veli|KS-01;2|1|1|3|1|S1|391|18|F-1|Ali Veli|KS-01;"
                             "2|1|0|0|1|C1|120|118|F-1|Ali Veli|KS-01;"
                             "3|1|1|1|2|H1|600|30|F-2|Ali Veli|KS-01;3|1|1|3|2|H1|391|6|F-2|Ali Veli|KS-01;"
                             "3|1|0|0|2|C1|120|36|F-2|Ali Veli|KS-01"));
    // The cash movement takes two rows and each invoice three (stock, VAT, counterparty), so 2 + 3
    // + 3 = 8. The stock row of S1 is therefore number 3, the one the detail row below refers to.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT RowId FROM TRF_Hareket_Ana ORDER BY RowId")), QStringLiteral("1;2;3;4;5;6;7;8"));
    // One detail row, for the goods line only, pointing at its stock row.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Hareket_Ana_RowId, [Stok Kod], [Stok Tipi], Miktar, [Birim Fiyat], [Toplam Tutar], "
                                         "[Toplam Kdv] FROM TRF_Hareket_Detay")),
              QStringLiteral("3|S1|1|2|50|100|18"));
    // The first transfer of a program: one cash map row, a map row per code.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT [Qux Program Seri No], [Hesap Kod (B)], [Hesap Kod (A)] FROM TRF_Kasa_Kod")),
              QStringLiteral("KS-01|100|100"));
    // C1 occurs in all three movements and still gets a single map row, because an existing row is
    // left alone.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Kod, [Hesap Kod (B)], [Hesap Kod (A)] FROM TRF_Cari_Kod")), QStringLiteral("C1|120|120"));
    // Both invoices have BA 1 and so took their accounts from the (A) columns, 600 and 391. With
    // BA 0 the (B) columns are used.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Kod, [Hesap Kod Stok (B)], [Hesap Kod Stok (A)], [Hesap Kod Kdv (B)], [Hesap Kod Kdv (A)] "
                                         "FROM TRF_Stok_Kod ORDER BY Kod")),
              QStringLiteral("H1|153|600|191|391;S1|153|600|191|391"));
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Kodu, [Adı], [Kdv Oranı (%)], [Alış Fiyatı], [Satış Fiyatı] FROM STK_Stok ORDER BY Kodu")),
              QStringLiteral("H1|Montaj|20|10|15;S1|Vida|20|10|15"));
    // Marking needs the receiver's answer, not just the sent lists: a row is marked when it was
    // both sent and accepted.
    ASSERT_TRUE(T::gTransfer_Qux_SendOK(kestranePath_, k));
    EXPECT_EQ(sent(), QStringLiteral("1;2;3"));
    EXPECT_EQ(rows(kestrane_, QStringLiteral("SELECT COUNT(*) FROM Stok WHERE [QUXOR Aktarıldı] = True")), QStringLiteral("2"));
    // Marked rows are not sent again.
    T::gTransfer_Qux_Reset();
    EXPECT_EQ(text(T::DefterMuhasebe), QStringLiteral("øøø"));
}

// A business-ledger invoice is split by VAT rate. Each record holds a service triple and then a
// goods triple (amount, rate, VAT), so an invoice with two goods rates needs two records with the
// same RowId.
TEST_P(QuxorTransfer, ABusinessLedgerInvoiceInVatGroups)
{
    party("C1", "Ayşe", "Kaya");
    stock("G20", "Mal 20", 1);
    stock("G10", "Mal 10", 1);
    stock("H20", "Hizmet", 2);
    // The header amounts are zero on purpose: the amounts expected below, such as 80 and 200, can
    // then only come from the lines.
    movement(5, "F-5", "C1", 0, 0, 0, 2, 1, true);
    line(5, "G20", 2, 100, 20, 40);
    line(5, "G10", 1, 50, 10, 5);
    line(5, "H20", 1, 80, 20, 16);
    movement(6, "F-6", "C1", 1, 0, 0, 2);
    // Price 10 less discount 15 would be negative, so amount, rate and VAT all become 0, even
    // though the line has a VAT of 2. The item itself still travels with quantity 1 and its
    // undiscounted price of 10.
    line(6, "G20", 1, 10, 20, 2, 15);   // the discount exceeds the price: zeros
    movement(7, "K-7", "C1", 0, 5, 1, 1);  // cash: not for the business ledger
    const QString t = text(T::DefterIsletme);
    const QString d = day(2024, 3, 5);
    // BA 0 stands before the side separator and BA 1 after it. The first record joins both lines
    // at 20 %: service 80 with VAT 16, goods 2 × 100 = 200 with VAT 40. The 10 % goods have no
    // service beside them, so that triple is zero. The fifth field is the credit card flag,
    // repeated in both records.
    EXPECT_EQ(t.section(QStringLiteral("ø"), 0, 0),
              QStringLiteral("5©%1©F-5©Ayşe Kaya©1©80©20©16©200©20©40æG20©2©100¤5©%1©F-5©Ayşe Kaya©1©0©0©0©50©10©5æG10©1©50"
                             "¡6©%1©F-6©Ayşe Kaya©0©0©0©0©0©0©0æG20©1©10")
                  .arg(d));
    const T::Kabul k = T::TrnsfrKestraneToQxr(t, year_, T::DefterIsletme);
    ASSERT_TRUE(k.received);
    EXPECT_EQ(k.movements, (QSet<qint64>{5, 6}));
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Qux_RowId, BA, Sutun1, [Kdv Oran1], [Kdv Tutar1], Sutun2, [Kdv Oran2], [Kdv Tutar2], "
                                         "IIF([Kredi Kartı] = True, 1, 0) FROM TRF_Hareket_Ana ORDER BY RowId")),
              QStringLiteral("5|0|80|20|16|200|20|40|1;5|0|0|0|0|50|10|5|1;6|1|0|0|0|0|0|0|0"));
    // A detail row refers to the staged row of its own VAT group, not to the invoice as a whole:
    // G20 to row 1 and G10 to row 2, though both belong to movement 5. The service H20 has no
    // detail row.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Hareket_Ana_RowId, Kod, Miktar, [Birim Fiyat], [Toplam Tutar] FROM TRF_Hareket_Detay ORDER BY RowId")),
              QStringLiteral("1|G20|2|100|200;2|G10|1|50|50;3|G20|1|10|10"));
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT COUNT(*) FROM TRF_Stok_Kod")), QStringLiteral("0"))
        << "no code maps for the business ledger";
    ASSERT_TRUE(T::gTransfer_Qux_SendOK(kestranePath_, k));
    EXPECT_EQ(sent(), QStringLiteral("5;6")) << "the cash movement stays for the general ledger";
}

// The type of the ledger's [Kredi Kartı] column decides what is stored: a BOOLEAN column gets the
// flag, a numeric one the gross total of the record.
TEST_P(QuxorTransfer, ANumberCreditCardColumnGetsTheGrossTotal)
{
    run(year_, QStringLiteral("DROP TABLE TRF_Hareket_Ana"));
    QString error;
    ASSERT_TRUE(quxor::testing::createTestTable(year_, QStringLiteral("TRF_Hareket_Ana"),
                                                QStringLiteral("RowId LNG, Qux_RowId LNG, [Transfer Tarihi] DATE, Status INT, Tarih DATE, "
                                                               "[Evrak No] TXT(50), [Açıklama] TXT(255), BA INT, [Qux Program Seri No] TXT(20), "
                                                               "Sutun1 DBL, [Kdv Oran1] DBL, [Kdv Tutar1] DBL, Sutun2 DBL, [Kdv Oran2] DBL, "
                                                               "[Kdv Tutar2] DBL, [Kredi Kartı] DBL"),
                                                &error))
        << error.toStdString();
    // The fifth field, 1, marks a card payment. The total adds amounts and VAT but not the rates:
    // 80 + 16 + 200 + 40 = 336. The record has no items part and is still staged.
    const QString t = QStringLiteral("9©%1©F-9©X©1©80©20©16©200©20©40¡øøø").arg(day(2024, 3, 1));
    ASSERT_TRUE(T::TrnsfrKestraneToQxr(t, year_, T::DefterIsletme).received);
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT [Kredi Kartı] FROM TRF_Hareket_Ana")), QStringLiteral("336"));
}

// Both ledger kinds use seven fields here, but not the same ones: the general ledger sends the
// gross total and the state (120, 2), the business ledger net amount and VAT (100, 20) and no
// state.
TEST_P(QuxorTransfer, ChangedAndDeletedRecordsCarryTheirAmount)
{
    party("C1", "Ali", "Veli");
    movement(11, "F-11", "C1", 1, 100, 20, 2, 2);
    movement(12, "K-12", "C1", 0, 40, 0, 1, 3);
    const QString t = text(T::DefterMuhasebe);
    EXPECT_EQ(t.section(QStringLiteral("ø"), 1, 2),
              QStringLiteral("11©1©%1©F-11©Ali Veli©120©2ø12©0©%1©K-12©Ali Veli©40©3").arg(day(2024, 3, 5)));
    const T::Kabul k = T::TrnsfrKestraneToQxr(t, year_, T::DefterMuhasebe);
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Qux_RowId, Status, BA, Tutar, [Evrak No] FROM TRF_Hareket_Ana ORDER BY Qux_RowId")),
              QStringLiteral("11|2|1|120|F-11;12|3|0|40|K-12"));
    EXPECT_EQ(k.movements, (QSet<qint64>{11, 12}));

    // Rows of the first receive would otherwise show up in the last query, which has no filter on
    // the ledger kind.
    run(year_, QStringLiteral("DELETE FROM TRF_Hareket_Ana"));
    T::gTransfer_Qux_Reset();
    run(kestrane_, QStringLiteral("UPDATE Hareket_Ana SET [QUXOR Aktarıldı] = False"));
    const QString ti = text(T::DefterIsletme);
    EXPECT_EQ(ti.section(QStringLiteral("ø"), 1, 2), QStringLiteral("11©1©%1©F-11©Ali Veli©100©20ø").arg(day(2024, 3, 5)))
        << "the business ledger takes invoices only";
    ASSERT_TRUE(T::TrnsfrKestraneToQxr(ti, year_, T::DefterIsletme).received);
    // The record carries no state in this kind, so Status 2 follows from the section it stood in.
    // The net amount and VAT go to the first column group, whatever they were made of, and the
    // rest stays 0.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Qux_RowId, Status, Sutun1, [Kdv Tutar1], Sutun2, [Kdv Oran1] FROM TRF_Hareket_Ana")),
              QStringLiteral("11|2|100|20|0|0"));
}

// Puts separators into every kind of text field: document number, party code and name, stock code
// and name. One left unescaped would shift the field count and have the whole text refused.
TEST_P(QuxorTransfer, NamesWithSeparatorsTravelWhole)
{
    // The surname holds "%18", which reads like an escape. It comes back unchanged only if the
    // percent sign is escaped as well.
    party("C©1", "Ağa®Ltd", "%18 ¤ø¡æ");
    stock("S©1", "Vida®Somun", 1);
    movement(1, "F©1", "C©1", 0, 10, 2, 2);
    line(1, "S©1", 1, 10, 20, 2);
    const T::Kabul k = T::TrnsfrKestraneToQxr(text(T::DefterMuhasebe), year_, T::DefterMuhasebe);
    ASSERT_TRUE(k.received);
    EXPECT_EQ(k.movements, (QSet<qint64>{1}));
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT DISTINCT [Evrak No], [Açıklama] FROM TRF_Hareket_Ana")),
              QStringLiteral("F©1|Ağa®Ltd %18 ¤ø¡æ"));
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Kodu, [Adı] FROM STK_Stok")), QStringLiteral("S©1|Vida®Somun"));
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT Kod FROM TRF_Cari_Kod")), QStringLiteral("C©1"));
    // "%25" and "a%F8b" already look escaped: if "%" were passed through, they would come back as
    // "%" and "aøb". "100%" ends in a percent sign with no digits after it.
    const struct {
        const char *plain;
    } cases[] = {{""}, {"%"}, {"%25"}, {"a%F8b"}, {"øæ¤®©¡"}, {"100%"}};
    for (const auto &c : cases) {
        const QString p = QString::fromUtf8(c.plain);
        const QString e = T::gTransfer_Escape(p);
        for (const QChar s : QStringLiteral("øæ¤®©¡"))
            EXPECT_FALSE(e.contains(s)) << c.plain;
        EXPECT_EQ(T::gTransfer_Unescape(e), p) << c.plain;
    }
}

// A movement can drop out at three points: it is never written to the text, it is written but
// stages nothing, or the whole text is refused. In none of these may it be marked, so that a later
// transfer can offer it again.
TEST_P(QuxorTransfer, RecordsTheReceiverRefusedStayUnsent)
{
    party("C1", "Ali", "Veli");
    movement(1, "F-1", "C1", 0, 10, 2, 2);   // an invoice without lines stages nothing
    movement(2, "K-2", "C1", 0, 10, 0, 1);
    movement(3, "K-3", "YOK", 0, 10, 0, 1);  // no counterparty: never written
    const QString t = text(T::DefterMuhasebe);
    // The sent list holds what was written, including the invoice without lines. Only the
    // comparison with the accepted set below keeps movement 1 unmarked.
    EXPECT_EQ(T::gTransfer_SentMovements(), (QList<qint64>{1, 2}));
    const T::Kabul k = T::TrnsfrKestraneToQxr(t, year_, T::DefterMuhasebe);
    EXPECT_EQ(k.movements, (QSet<qint64>{2}));
    ASSERT_TRUE(T::gTransfer_Qux_SendOK(kestranePath_, k));
    EXPECT_EQ(sent(), QStringLiteral("2"));
    // A refused text marks nothing at all.
    T::gTransfer_Qux_Reset();
    const QString again = text(T::DefterMuhasebe);
    // The text ends with its third separator, as there are no stock cards. Replacing it by "øx"
    // keeps four sections but adds a stock card of one field, which is refused. Marking with that
    // empty answer still returns true: having nothing to mark is no failure.
    ASSERT_TRUE(T::gTransfer_Qux_SendOK(kestranePath_, T::TrnsfrKestraneToQxr(again.left(again.size() - 1) + QStringLiteral("øx"),
                                                                              year_, T::DefterMuhasebe)));
    EXPECT_EQ(sent(), QStringLiteral("2"));
}

TEST_P(QuxorTransfer, AReceiveTakesItsFreeIdsInConstantTime)
{
    // Each staged row takes the lowest free id; walking the used ids from 1
    // for each made the receive quadratic (20,000 records took 24 s).
    const QString d = day(2024, 3, 5);
    // Receives n cash records with consecutive ids and returns the milliseconds taken, at least 1,
    // so that the ratio tested at the end never starts from zero.
    const auto receive = [&](int n, int firstId) {
        QString text;
        text.reserve(n * 32);
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("¤%1©%2©A©B©0©5©C1©1æ").arg(firstId + i).arg(d);
        text += QStringLiteral("øøø");
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(T::TrnsfrKestraneToQxr(text, year_, 2).received);
        return std::max<qint64>(t.elapsed(), 1);
    };
    // A record stages two rows; a gap left by a deleted row is taken first.
    run(year_, QStringLiteral("DELETE FROM TRF_Hareket_Ana"));
    // Three records fill rows 1 to 6. After row 2 is deleted, two more records need four ids and
    // get 2, 7, 8 and 9, hence nine rows with a highest id of 9. Appending after the maximum would
    // end at 10.
    receive(3, 1);
    run(year_, QStringLiteral("DELETE FROM TRF_Hareket_Ana WHERE RowId = 2"));
    receive(2, 4);
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT RowId), MAX(RowId) FROM TRF_Hareket_Ana")),
              QStringLiteral("9|9|9"));
    // The time a record, not a time growing with the records before it. The
    // ids are the engine's work alike: timed on the file engine, where a round
    // trip a row does not hide them. 10,000 against 100,000 records, on both
    // engines, is the benchmark's (bench/trade).
    if (GetParam() != qx::DbEngine::Sqlite)
        return;
    const int small = 2000;
    // Both timed runs start from an empty staging table, so they differ only in their size. The
    // code maps opened by the small receives above remain, so neither run has to create them.
    run(year_, QStringLiteral("DELETE FROM TRF_Hareket_Ana"));
    const qint64 a = receive(small, 1);
    run(year_, QStringLiteral("DELETE FROM TRF_Hareket_Ana"));
    const qint64 b = receive(small * 10, 1);
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT RowId), MAX(RowId) FROM TRF_Hareket_Ana")),
              QStringLiteral("%1|%1|%1").arg(small * 20));
    // Ten times the records should take about ten times as long; 13 leaves some room for noise,
    // while a quadratic search for ids would come near 100.
    EXPECT_LT(b, a * 13) << small << " records " << a << " ms, " << small * 10 << " records " << b << " ms";
}

// A text is staged whole or not at all: a record the receiver cannot read
// (a wrong field count, a value that is no number, day or id in range, a
// staging table missing) refuses the whole text and is named.
TEST_P(QuxorTransfer, TheReceiversEdgeCases)
{
    const QString d = day(2024, 3, 5);
    const struct {
        const char *name;
        QString text;
        int kind;
        const char *staged;  // Qux_RowId|Status of TRF_Hareket_Ana
        const char *error;   // the start of the refusal, "" when received
    } cases[] = {
        {"three sections are not received", QStringLiteral("øø"), 2, "", "Aktarım metninde 3 bölüm var"},
        {"five sections are not received", QStringLiteral("øøøø¤1©%1©A©B©0©5©C1©1æ").arg(d), 2, "", "Aktarım metninde 5 bölüm var"},
        {"a new record of seven fields", QStringLiteral("¤1©%1©A©B©0©5©1æ¤2©%1©A©B©0©5©C1©1æøøø").arg(d), 2, "", "Yeni kayıt 1: 7 alan var, 8 olmalı"},
        {"a changed record of six fields", QStringLiteral("ø4©0©%1©A©B©5®5©0©%1©A©B©5©2øø").arg(d), 2, "", "Değişen kayıt 1: 6 alan var, 7 olmalı"},
        {"a deleted record keeps its state", QStringLiteral("øø6©0©%1©A©B©5©3ø").arg(d), 2, "6|3", ""},
        {"a business section without its side separator", QStringLiteral("7©%1©F©T©0©1©0©0©0©0©0øøø").arg(d), 1, "", "Yeni kayıtlar: gider ve gelir ayracı yok"},
        {"a business record of ten fields", QStringLiteral("7©%1©F©T©0©1©0©0©0©0¡8©%1©F©T©0©1©0©0©0©0©0øøø").arg(d), 1, "", "Gider kayıt 1: 10 alan var, 11 olmalı"},
        {"an unknown movement type", QStringLiteral("¤9©%1©A©B©0©5©C1©3æøøø").arg(d), 2, "", "Hareket 9 (A): hareket tipi ('3') bilinmiyor"},
        {"an amount beyond a double", QStringLiteral("¤1©%1©A©B©0©1e309©C1©1æøøø").arg(d), 2, "", "Hareket 1 (A): 6. alan ('1e309') geçerli bir tutar değil"},
        {"an amount that is not a number", QStringLiteral("ø4©0©%1©A©B©nan©2øø").arg(d), 2, "", "Hareket 4: 6. alan ('nan') geçerli bir tutar değil"},
        {"a line amount with a comma", QStringLiteral("¤2©%1©F©B©1©118©C1©2æS1©1©2©50,5©18®øøø").arg(d), 2, "", "Hareket 2 (F) satır 1: 4. alan ('50,5') geçerli bir tutar değil"},
        {"a day of 10^18", QStringLiteral("øø6©0©1000000000000000000©A©B©5©3ø"), 2, "", "Hareket 6: tarih ('1000000000000000000') geçersiz"},
        {"a twenty-digit id", QStringLiteral("øø12345678901234567890©0©%1©A©B©5©3ø").arg(d), 2, "", "Silinen kayıt 1: kayıt numarası ('12345678901234567890') geçersiz"},
        {"a business amount that is infinite", QStringLiteral("7©%1©F©T©0©inf©0©0©0©0©0¡øøø").arg(d), 1, "", "Hareket 7 (F): 6. alan ('inf') geçerli bir tutar değil"},
        {"a stock card price that is not a number", QStringLiteral("øøøS1©Vida©ADET©18©x©2"), 2, "", "Stok kartı 1 (S1): 5. alan ('x') geçerli bir tutar değil"},
        // A good record before a bad one is not staged either.
        {"half a text", QStringLiteral("øø6©0©%1©A©B©5©3®7©0©%1©A©B©5©3©9ø").arg(d), 2, "", "Silinen kayıt 2: 8 alan var, 7 olmalı"},
    };
    for (const auto &c : cases) {
        // Each case must see only its own rows, and the stock table has to be empty for the count
        // at the end of the loop.
        run(year_, QStringLiteral("DELETE FROM TRF_Hareket_Ana"));
        run(year_, QStringLiteral("DELETE FROM STK_Stok"));
        const T::Kabul k = T::TrnsfrKestraneToQxr(c.text, year_, c.kind);
        EXPECT_EQ(rows(year_, QStringLiteral("SELECT DISTINCT Qux_RowId, Status FROM TRF_Hareket_Ana ORDER BY Qux_RowId")),
                  QString::fromUtf8(c.staged))
            << c.name;
        EXPECT_EQ(k.received, *c.error == 0) << c.name;
        // Only the start is compared. The length is taken from the QString because letters such as
        // "ı" take two bytes in UTF-8, and a byte count would cut at the wrong place.
        EXPECT_EQ(k.error.left(int(QString::fromUtf8(c.error).size())), QString::fromUtf8(c.error)) << c.name;
        if (!k.received) {
            // In "half a text" record 6 is good and is read before record 7 fails. Its id must
            // still not be reported as accepted, or the sender would mark a movement that the
            // ledger does not hold.
            EXPECT_TRUE(k.movements.isEmpty()) << c.name;
            EXPECT_EQ(rows(year_, QStringLiteral("SELECT COUNT(*) FROM STK_Stok")), QStringLiteral("0")) << c.name;
        }
    }
}

// An invoice whose lines cannot be staged (the line table is missing) is
// refused with the whole text, not dropped without a word.
TEST_P(QuxorTransfer, AMissingLineTableRefusesTheWholeText)
{
    party("C1", "Ayşe", "Kaya");
    stock("G20", "Mal 20", 1);
    movement(5, "F-5", "C1", 0, 0, 0, 2, 1, true);
    line(5, "G20", 2, 100, 20, 40);
    const QString t = text(T::DefterIsletme);
    // The table is dropped after the text is built, so the sender has done its part and the
    // failure arises in the receiver.
    run(year_, QStringLiteral("DROP TABLE TRF_Hareket_Detay"));
    const T::Kabul k = T::TrnsfrKestraneToQxr(t, year_, T::DefterIsletme);
    EXPECT_FALSE(k.received);
    EXPECT_TRUE(k.error.startsWith(QStringLiteral("Hareket 5 (F-5) satır 1: "))) << k.error.toStdString();
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT COUNT(*) FROM TRF_Hareket_Ana")), QStringLiteral("0"));
    EXPECT_TRUE(k.movements.isEmpty());
}

// Staged rows are written in batches: a row the engine refuses in the middle
// of one (here a unique index the third record breaks) still names its own
// record, and nothing of the text stays.
TEST_P(QuxorTransfer, ARowRefusedInABatchNamesItsRecord)
{
    // A cash record stages two rows with the same document number, one with BA 0 and one with BA
    // 1. BA has to be in the index, or the first record would already clash with itself.
    run(year_, QStringLiteral("CREATE UNIQUE INDEX ix_test_evrak ON [TRF_Hareket_Ana] ( [Evrak No], [BA] )"));
    const QString d = day(2024, 3, 5);
    QString t;
    // Record 3 takes the number E-2 and collides with record 2. Its error therefore shows id 3
    // beside E-2, which proves that the id is that of the refused record and not of the one it
    // collides with.
    for (int i = 1; i <= 5; ++i)
        t += QStringLiteral("¤%1©%2©E-%3©B©0©5©C1©1æ").arg(i).arg(d).arg(i == 3 ? 2 : i);
    const T::Kabul k = T::TrnsfrKestraneToQxr(t + QStringLiteral("øøø"), year_, T::DefterMuhasebe);
    EXPECT_FALSE(k.received);
    EXPECT_EQ(k.error, QStringLiteral("Hareket 3 (E-2): aktarım tablosuna yazılamadı"));
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT COUNT(*) FROM TRF_Hareket_Ana")), QStringLiteral("0"));
    // The code maps are opened in the same transaction as the staged rows, so the refusal has to
    // undo them too.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT COUNT(*) FROM TRF_Cari_Kod")), QStringLiteral("0"));
}

// What a user has set up in the ledger wins over what arrives: the card keeps its old name and
// price 7 although the text brings "Yeni Ad" and 1.5, and the map keeps 150 and 601.
TEST_P(QuxorTransfer, AnExistingStockCardAndCodeMapStayAsTheyAre)
{
    run(year_, QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], [Alış Fiyatı] ) VALUES ( 'S1', 'Eski Ad', 7 )"));
    // The VAT accounts are left out here. An existing map row is not completed with defaults, so
    // the VAT row of the invoice is staged with a null account below.
    run(year_, QStringLiteral("INSERT INTO TRF_Stok_Kod ( [Qux Program Seri No], Kod, [Hesap Kod Stok (B)], [Hesap Kod Stok (A)] ) "
                              "VALUES ( 'KS-01', 'S1', '150', '601' )"));
    run(year_, QStringLiteral("INSERT INTO TRF_Hareket_Ana ( RowId, Qux_RowId ) VALUES ( 2, 99 )"));
    const QString t = QStringLiteral("¤1©%1©F©T©0©10©C1©2æS1©1©1©10©0®øøøS1©Yeni Ad©ADET©20©1.5©2").arg(day(2024, 3, 5));
    ASSERT_TRUE(T::TrnsfrKestraneToQxr(t, year_, T::DefterMuhasebe).received);
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT [Adı], [Alış Fiyatı] FROM STK_Stok")), QStringLiteral("Eski Ad|7"));
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT [Hesap Kod Stok (B)], [Hesap Kod Stok (A)] FROM TRF_Stok_Kod")), QStringLiteral("150|601"));
    // The lowest free RowIds: 1, then 3 beside the earlier row 2.
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT RowId, [Hesap Kodu] FROM TRF_Hareket_Ana WHERE Qux_RowId = 1 ORDER BY RowId")),
              QStringLiteral("1|150;3|null;4|120"));
    // Rows 1 to 4 are now in use, so 5 is the first free id; the detail table holds the one goods
    // line, so its next id is 2.
    EXPECT_EQ(T::prNewRowId_lng(0, year_), 5);
    EXPECT_EQ(T::prNewRowId_lng(1, year_), 2);
}

TEST_P(QuxorTransfer, NumbersTravelWithADotWhateverTheLocale)
{
    // Turkish writes decimals with a comma, and the receiver refuses "50,5" as an amount. Numbers
    // formatted by the default locale would thus make the whole text fail.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    party("C1", "Ali", "Veli");
    stock("S1", "Vida", 1, 18, 12.5, 1234.75);
    movement(1, "K-1", "C1", 0, 1000.25, 0.5, 1);
    const QString t = text(T::DefterMuhasebe);
    EXPECT_TRUE(t.contains(QStringLiteral("©1000.75©"))) << t.toStdString();
    // S1 occurs in no movement and its card is sent all the same. Unlike an item of a movement,
    // the last card has no separator after it.
    EXPECT_TRUE(t.endsWith(QStringLiteral("S1©Vida©ADET©18©12.5©1234.75"))) << t.toStdString();
    ASSERT_TRUE(T::TrnsfrKestraneToQxr(t, year_, T::DefterMuhasebe).received);
    EXPECT_EQ(rows(year_, QStringLiteral("SELECT [Satış Fiyatı] FROM STK_Stok")), QStringLiteral("1234.75"));
}

// The extra empty piece counts even for empty input, which gives two pieces, so code that loops
// over the result has to allow for trailing blanks.
TEST_P(QuxorTransfer, TheSplitterAndTheVatGroups)
{
    EXPECT_EQ(T::xxSplit(QStringLiteral("a®b"), QStringLiteral("®")), QStringList({"a", "b", ""}));
    EXPECT_EQ(T::xxSplit(QStringLiteral("a®"), QStringLiteral("®")), QStringList({"a", "", ""}));
    EXPECT_EQ(T::xxSplit(QString(), QStringLiteral("®")), QStringList({"", ""}));
    EXPECT_EQ(T::xxSplit(QStringLiteral("a b")), QStringList({"a", "b", ""}));
    QList<T::KdvGrup> g{T::KdvGrup{}};
    EXPECT_EQ(T::KdvGrupBul(g, 0), 0);
    // The appended group still has rate 0. The caller must set the rate, as the next line does, or
    // the following search for 20 would miss it and append another group.
    EXPECT_EQ(T::KdvGrupBul(g, 20), 1);
    g[1].rate = 20;
    EXPECT_EQ(T::KdvGrupBul(g, 20), 1);
    EXPECT_EQ(T::KdvGrupBul(g, 10), 2);
}

// Supplies the engines that GetParam() returns; the TEST_P cases above run once for each of them.
QUXOR_ENGINE_SUITE(QuxorTransfer);

}  // namespace
