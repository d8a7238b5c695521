// The office's receipts and invoices: the card's two amount rules by edited
// column, a new document's values and numbering, the office defaults, the
// list's menu enabling, what deleting a document may do (the posting-date
// refusals, the forced deletion and its audit line) and a print run's
// selection with its temporary database and view.
#include "oto/core/MdlOto.h"
#include "oto/core/OtoMakbuz.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/data/mdlDatabaseAdo.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Accounts.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "testing/PrintQt.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Card = QHash<QString, QVariant>;

// Builds one card row in the fixed order gross, VAT rate, VAT amount, withholding rate,
// withholding amount, total. The rates are percentages, so 20 means 20 %. The keys are the column
// captions the amount rule looks up, so they must match it letter for letter.
Card card(double g, double kr, double kv, double sr, double sv, double t)
{
    return {{"Brüt Tutar", g}, {"Kdv Oran", kr}, {"Kdv Tutar", kv}, {"Stopaj Oran", sr}, {"Stopaj Tutar", sv}, {"Toplam", t}};
}

// Each case edits one column of a card and lists the four amounts the rule must leave. Editing a
// rate recalculates its own amount and the total. Editing an amount or the total works back to the
// gross first: VAT 50 at 20 % gives 50 / 0.20 = 250, then withholding 50 and total 250. A typed
// total is divided by 1 + VAT rate − withholding rate, so an invoice of 236 at 18 % gives 236 /
// 1.18 = 200.
TEST(OtoAmountRules, EachEditedColumnKeepsGrossVatWithholdingAndTotalInStep)
{
    // The stale zeros and odd amounts in the inputs are deliberate. In the VAT rate case the
    // withholding is 150 although 20 % of 1000 is 200, so a rule that recalculated both amounts
    // would fail: 1000 + 100 − 150 = 950. The 17.5 case shows the rate divided by 100 and rounded
    // to two places before use, which gives 18 and not 17.5.
    const struct {
        const char *name;
        int integration;
        const char *column;
        Card in;
        double g, v, s, t;  // expected
    } cases[] = {
        // receipts (5): total = gross + VAT − withholding
        {"receipt gross", 5, "Brüt Tutar", card(1000, 20, 0, 20, 0, 0), 1000, 200, 200, 1000},
        {"receipt total typed", 5, "Toplam", card(1000, 20, 200, 20, 200, 1200), 1200, 240, 240, 1200},
        {"receipt VAT rate keeps the withholding", 5, "Kdv Oran", card(1000, 10, 200, 20, 150, 0), 1000, 100, 150, 950},
        {"receipt VAT amount", 5, "Kdv Tutar", card(0, 20, 50, 20, 0, 0), 250, 50, 50, 250},
        {"receipt withholding rate keeps the VAT", 5, "Stopaj Oran", card(1000, 20, 180, 10, 0, 0), 1000, 180, 100, 1080},
        {"receipt withholding amount", 5, "Stopaj Tutar", card(0, 20, 0, 20, 30, 0), 150, 30, 30, 150},
        {"a VAT rate of 17.5 is 0.18", 5, "Brüt Tutar", card(100, 17.5, 0, 0, 0, 0), 100, 18, 0, 118},
        {"amounts rounded to 2", 5, "Brüt Tutar", card(333.333, 20, 0, 20, 0, 0), 333.33, 66.67, 66.67, 333.33},
        // invoices (3): total = gross + VAT, no withholding written
        {"invoice VAT amount", 3, "Kdv Tutar", card(0, 18, 36, 0, 0, 0), 200, 36, 0, 236},
        {"invoice gross", 3, "Brüt Tutar", card(200, 18, 0, 0, 0, 0), 200, 36, 0, 236},
        {"invoice VAT rate", 3, "Kdv Oran", card(200, 10, 36, 0, 0, 236), 200, 20, 0, 220},
        {"invoice total", 3, "Toplam", card(0, 18, 0, 0, 0, 236), 200, 36, 0, 236},
        {"invoice ignores a withholding rate", 3, "Stopaj Oran", card(200, 18, 36, 20, 0, 236), 200, 36, 0, 236},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rule writes into the card through the pointer, so it gets a copy and the case's
        // input stays available for the comparison below.
        Card k = c.in;
        const MdlOto::TutarSonucu r = MdlOto::makbuzTutarKurali(c.integration, QString::fromUtf8(c.column), &k);
        EXPECT_FALSE(r.reddedildi);
        EXPECT_DOUBLE_EQ(k.value("Brüt Tutar").toDouble(), c.g);
        EXPECT_DOUBLE_EQ(k.value("Kdv Tutar").toDouble(), c.v);
        // For an invoice the withholding amount has to come out as it went in, so the expected
        // value is taken from the input and the table's s column is not used.
        EXPECT_DOUBLE_EQ(k.value("Stopaj Tutar").toDouble(), c.integration == 5 ? c.s : c.in.value("Stopaj Tutar").toDouble());
        EXPECT_DOUBLE_EQ(k.value("Toplam").toDouble(), c.t);
    }
}

// The rule reacts to the pair of integration and column. A text column under 5 or 3 changes
// nothing, and neither does an amount column under 0 or 2.
TEST(OtoAmountRules, OtherColumnsAndOtherIntegrationsChangeNothing)
{
    // The amounts contradict each other on purpose: 100 + 5 − 5 is not 7, and 20 % of 100 is not
    // 5. Any recalculation would therefore alter the card and fail the comparison of the whole
    // hash.
    const Card in = card(100, 20, 5, 20, 5, 7);
    for (const auto &[integration, column] : {std::pair{5, "Açıklama"}, std::pair{3, "Mükellef Kodu"}, std::pair{0, "Brüt Tutar"},
                                              std::pair{2, "Toplam"}}) {
        SCOPED_TRACE(column);
        Card k = in;
        const MdlOto::TutarSonucu r = MdlOto::makbuzTutarKurali(integration, QString::fromUtf8(column), &k);
        EXPECT_FALSE(r.yazildi);
        EXPECT_EQ(k, in);
    }
}

// Working back to a gross needs a divisor other than zero. When there is none, the rule reports a
// refusal with its text, writes nothing and leaves even the typed amount in the card.
TEST(OtoAmountRules, AGrossFromAZeroRateOrDivisorIsRefusedAndTheCardKept)
{
    // The divisor is tested after rounding: 0.4 % becomes 0.004, which rounds to 0.00 and is
    // refused like a plain zero. For a total the divisor is the whole sum, here 1 + 0.20 − 1.20 =
    // 0, although neither rate is zero.
    const struct {
        const char *name;
        int integration;
        const char *column;
        Card in;
    } cases[] = {
        {"VAT amount at 0 %", 5, "Kdv Tutar", card(100, 0, 36, 20, 20, 80)},
        {"invoice VAT amount at 0 %", 3, "Kdv Tutar", card(100, 0, 36, 0, 0, 100)},
        {"withholding amount at 0 %", 5, "Stopaj Tutar", card(100, 20, 20, 0, 30, 120)},
        {"total over 1 + r − w = 0", 5, "Toplam", card(100, 20, 20, 120, 120, 500)},
        {"a rate that rounds to 0", 5, "Kdv Tutar", card(100, 0.4, 36, 20, 20, 80)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Card k = c.in;
        const MdlOto::TutarSonucu r = MdlOto::makbuzTutarKurali(c.integration, QString::fromUtf8(c.column), &k);
        EXPECT_TRUE(r.reddedildi);
        EXPECT_FALSE(r.yazildi);
        EXPECT_EQ(r.metin, QStringLiteral("Oran sıfırken tutardan brüt hesaplanamaz."));
        EXPECT_EQ(k, c.in);
    }
}

// Printing is offered for every data row. The other entries depend on the state: 0 allows update,
// delete and upload, 1 the status request, 2 download, preview and cancel, and 3 nothing more.
// With makbuz false the state is ignored, so an invoice passed with state 2 gets the entries of
// state 0.
TEST(OtoReceiptRules, TheMenuFollowsTheStateKindAndRow)
{
    using M = MdlOto::MakbuzMenu;
    // Turns the eight booleans into a string of ones and zeros, so a failure shows the whole menu
    // at once. The order of the arg calls must match the order noted at the expected column.
    const auto flags = [](const M &m) {
        return QString::fromLatin1("%1%2%3%4%5%6%7%8")
            .arg(m.dokum).arg(m.guncelle).arg(m.sil).arg(m.upload).arg(m.getStatus).arg(m.downloadPdf).arg(m.previewPdf).arg(m.cancel);
    };
    const struct {
        const char *name;
        bool dataRow;
        int state;
        bool makbuz;
        const char *expected;  // Döküm, update, delete, upload, status, download, preview, cancel
    } cases[] = {
        {"receipt not sent", true, 0, true, "11110000"},
        {"receipt sent", true, 1, true, "10001000"},
        {"receipt approved", true, 2, true, "10000111"},
        {"receipt cancelled", true, 3, true, "10000000"},
        {"an invoice is always state 0", true, 2, false, "11110000"},
        {"a group row or empty list", false, 0, true, "00000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flags(MdlOto::prMenuEnabled(c.dataRow, c.state, c.makbuz)), QString::fromLatin1(c.expected));
    }
}

TEST(OtoReceiptRules, ForcedDeletionNeedsTheRightAndYesThenNo)
{
    // The permission value is a set of bits. The deletion bit has to be found beside others, and
    // the bit with value 1 alone does not grant it.
    EXPECT_TRUE(MdlOto::zorlaSilmeYetkisi(MdlOto::otoSilmeYetkisi | 1));
    EXPECT_FALSE(MdlOto::zorlaSilmeYetkisi(1)) << "the right to change data is not the deletion right";
    EXPECT_FALSE(MdlOto::zorlaSilmeYetkisi(0));
    EXPECT_EQ(MdlOto::yetkiYokMetni(), QStringLiteral("Bu işlem için yetkiniz yok."));
    // The two questions expect opposite answers, so giving the same answer twice, whether yes or
    // no, does not force a deletion.
    EXPECT_TRUE(MdlOto::zorlaSilmeCevaplari(qx::ResYes, qx::ResNo));
    for (const auto &[a, b] : {std::pair{qx::ResYes, qx::ResYes}, std::pair{qx::ResNo, qx::ResNo}, std::pair{qx::ResNo, qx::ResYes}})
        EXPECT_FALSE(MdlOto::zorlaSilmeCevaplari(a, b));
}

TEST(OtoReceiptPrint, TheSelectionSkipsGroupRowsAndPrintedOnesUnlessAskedAndListsEachClientOnce)
{
    // Each row holds the group flag, RowId, client code and printed flag. B occurs twice to test
    // the client list, A has one document that is already printed, and O'K carries a quote that
    // must be escaped for SQL.
    const QList<MdlOto::DokumSatiri> rows = {
        {false, 7, "B", false}, {true, 0, "", false}, {false, 3, "A", true}, {false, 5, "B", false}, {false, 9, "O'K", false},
    };
    const MdlOto::DokumSecimi no = MdlOto::dokumSecimi(rows, false);
    // The ids keep the order of the list and are not sorted. A is missing from the codes as well,
    // because its single document was skipped: a client enters the selection through a selected
    // document.
    EXPECT_EQ(no.ids, (QList<qint32>{7, 5, 9}));
    EXPECT_EQ(no.idListesi(), QStringLiteral("7, 5, 9"));
    EXPECT_EQ(no.kodListesi(), QStringLiteral("'B', 'O''K'"));
    // With printed rows included, id 3 and client A take their places in list order, and B is
    // still listed once at its first occurrence.
    const MdlOto::DokumSecimi yes = MdlOto::dokumSecimi(rows, true);
    EXPECT_EQ(yes.ids, (QList<qint32>{7, 3, 5, 9}));
    EXPECT_EQ(yes.kodlar, (QStringList{"B", "A", "O'K"}));
    EXPECT_TRUE(MdlOto::dokumSecimi({{false, 3, "A", true}}, false).ids.isEmpty()) << "all printed before: nothing";
}

// Fixture for the tests that need a working-year database. It starts them with two clients and two
// tax offices; documents are added by each test.
class OtoReceipts : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        // A fatal failure or skip in the base SetUp ends that function but not this one, so it has
        // to be checked before the database is used.
        if (HasFatalFailure() || IsSkipped())
            return;
        client(QStringLiteral("A"), QStringLiteral("Alfa Ltd"));
        // A gets a first name and tax office VD1, while B is given neither. VD2 is named by no
        // client here, which lets the print test prove that unused offices are not copied.
        run(QStringLiteral("UPDATE Mukellef SET [Adı] = 'Ayşe', [Vergi Dairesi] = 'VD1' WHERE [Mükellef Kodu] = 'A'"));
        client(QStringLiteral("B"), QStringLiteral("Beta"));
        run(QStringLiteral("INSERT INTO Vergi_Daireleri ( Kodu, [Adı] ) VALUES ( 'VD1', 'Kadıköy' ), ( 'VD2', 'Başka' )"));
    }
    // Inserts a document directly, without going through belgeYaz, so the stored number stays
    // untouched. The date is fixed at 15 March 2024, and mus and muk are the posting ids of the
    // two sides, where 0 means not posted.
    void doc(qint32 id, const QString &code, const QString &no, double gross, double vat, double wht, bool printed = false,
             qint64 mus = 0, qint64 muk = 0)
    {
        run(QStringLiteral("INSERT INTO Musavir_Gelir_Hareket ( RowId, [Mükellef Kodu], Tarih, [Evrak No], [Brüt Tutar], [Kdv Tutar], "
                           "[Stopaj Tutar], ISYazıldı, Mus_Ent_RowId, Muk_Ent_RowId ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
            {id, code, QDate(2024, 3, 15), no, gross, vat, wht, printed, mus, muk});
    }
    // Reads the last document number back from the year's parameters, the value that numbering
    // continues from.
    QString prm() { return MdlQuxorGenel::PRMValue(1, "MAKBUZ", "FATURA NO", 0, QString(), year()).toString(); }
};

TEST_P(OtoReceipts, TheFirstDocumentIsNumberedFromNothingAndOnlyANewOneStoresItsNumber)
{
    MdlOto::YeniBelge b;
    QString error;
    ASSERT_TRUE(MdlOto::yeniBelge(year(), QStringLiteral("Mart ücreti"), &b, &error)) << error.toStdString();
    bool ok = false;
    // The expected number comes from the same increment function the numbering uses, so this test
    // does not fix the format of a first number.
    EXPECT_EQ(b.evrakNo, MdlQuxorGenel::gsEvrakNoArtir(QString(), &ok)) << "no stored number yet";
    EXPECT_GT(b.rowId, 0);
    // The id must be in lower case and without the braces that QUuid::toString adds by default.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(b.esmmId).hasMatch())
        << b.esmmId.toStdString();
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(b.aciklama, QStringLiteral("Mart ücreti"));
    EXPECT_EQ(b.tarih.year(), 2024) << "today repaired into the working year";

    // Numbering counts up the digits at the end and keeps the prefix and leading zeros: A-0041
    // becomes A-0042.
    ASSERT_TRUE(MdlOto::sonBelgeNoYaz(year(), QStringLiteral("A-0041")));
    EXPECT_EQ(prm(), QStringLiteral("A-0041"));
    MdlOto::YeniBelge next;
    ASSERT_TRUE(MdlOto::yeniBelge(year(), QString(), &next, &error)) << error.toStdString();
    EXPECT_EQ(next.evrakNo, QStringLiteral("A-0042"));
    // No save is called between the two documents, yet the second has a higher RowId and another
    // id, so two open new documents do not collide.
    EXPECT_GT(next.rowId, b.rowId);
    EXPECT_NE(next.esmmId, b.esmmId);
}

TEST_P(OtoReceipts, SavingANewDocumentStoresItsNumberAndAnUpdateLeavesIt)
{
    // The client's title is a list column and not a field of the table. It is passed along to
    // prove that belgeYaz leaves out such keys and does not fail on them.
    QHash<QString, QVariant> v{{"RowId", 5}, {"Mükellef Kodu", "A"}, {"Tarih", QDate(2024, 3, 15)}, {"Evrak No", "M-7"},
                               {"Brüt Tutar", 1000.0}, {"Kdv Oran", 20.0}, {"Kdv Tutar", 200.0}, {"Stopaj Oran", 20.0},
                               {"Stopaj Tutar", 200.0}, {"fld_00_stateæ", 0}, {"Toplam", 1000.0}, {"Ünvanı", "not a field"}};
    QString error;
    ASSERT_TRUE(MdlOto::belgeYaz(year(), v, true, &error)) << error.toStdString();
    EXPECT_EQ(prm(), QStringLiteral("M-7"));
    // M-3 differs from the stored M-7, so an update that wrongly stored its number would show up
    // in the next check.
    v["Evrak No"] = QStringLiteral("M-3");
    v["Brüt Tutar"] = 500.0;
    ASSERT_TRUE(MdlOto::belgeYaz(year(), v, false, &error)) << error.toStdString();
    EXPECT_EQ(prm(), QStringLiteral("M-7")) << "an update leaves the stored number";
    // The withholding stays 200 although the gross is now 500. Saving writes the amounts it is
    // given and does not apply the amount rules, so the caller must have done that before.
    EXPECT_EQ(rows("SELECT [Evrak No], [Brüt Tutar], [Stopaj Tutar] FROM Musavir_Gelir_Hareket WHERE RowId = 5"), "M-3|500|200");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Musavir_Gelir_Hareket WHERE Tarih = ?", {QDate(2024, 3, 15)}), "1");
    v["RowId"] = 6;
    // An update that finds no row reports failure and does not insert one, which the final count
    // of 1 confirms.
    EXPECT_FALSE(MdlOto::belgeYaz(year(), v, false, &error)) << "a row removed meanwhile is not written";
    v["RowId"] = 5;
    EXPECT_FALSE(MdlOto::belgeYaz(year(), v, true, &error)) << "the same RowId twice";
    // The card still holds M-3 here, so if either failed save had stored its number, M-7 would be
    // gone.
    EXPECT_EQ(prm(), QStringLiteral("M-7")) << "a failed save stores no number";
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Musavir_Gelir_Hareket"), "1");
}

TEST_P(OtoReceipts, TheOfficeDefaultsFallBackWhenNullAndKeepAStoredValue)
{
    MdlOto::MakbuzVarsayilanlari d;
    QString error;
    ASSERT_TRUE(MdlOto::prGetIntegrationCode(year(), &d, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(d.kdvOrani, 20);
    EXPECT_DOUBLE_EQ(d.stopajOrani, 20);
    EXPECT_EQ(d.stopajKodu, QStringLiteral("021"));
    // Leaves the row inserted next as the single one in the table, so the values read can come
    // from nowhere else.
    run(QStringLiteral("DELETE FROM OTO_Firma"));
    run(QStringLiteral("INSERT INTO OTO_Firma ( [Varsayılan Kdv Oranı], [Varsayılan Stopaj Oranı], fld_02_stopajKoduæ, [MuhKod Ftr Matrah (A)] ) "
                       "VALUES ( 10, NULL, NULL, '600' )"));
    ASSERT_TRUE(MdlOto::prGetIntegrationCode(year(), &d, &error)) << error.toStdString();
    // Each column falls back on its own: the stored 10 is kept while the two nulls in the same row
    // give 20 and 021. The code is text, so its leading zero survives.
    EXPECT_DOUBLE_EQ(d.kdvOrani, 10);
    EXPECT_DOUBLE_EQ(d.stopajOrani, 20);
    EXPECT_EQ(d.stopajKodu, QStringLiteral("021"));
    EXPECT_EQ(d.matrahHesabi, QStringLiteral("600"));
}

// The documents are inserted out of number order and the third names a client that does not exist.
// This shows that the list sorts by number and does not drop a document for want of its client.
TEST_P(OtoReceipts, TheStoredListGivesTheYearsDocumentsWithNameAndTotal)
{
    doc(1, "A", "0002", 1000, 200, 200);
    doc(2, "B", "0001", 200, 36, 0);
    doc(3, "X", "0003", 10, 0, 0);
    const QString sql = MdlQuxorGenel::prSpecialQuery_str(QStringLiteral("oto_makbuz_select"), QStringLiteral("tbl_wq_queriesæ"));
    ASSERT_FALSE(sql.isEmpty());
    const ServiceDb::Rows r = ServiceDb::query(year(), sql);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3);
    // The columns are looked up by name, so the stored query may change their order. The checks
    // that follow keep a missing column's −1 from being used as an index.
    const int name = int(r.columns.indexOf("Ünvanı")), total = int(r.columns.indexOf("Toplam")), no = int(r.columns.indexOf("Evrak No"));
    ASSERT_GE(name, 0);
    ASSERT_GE(total, 0);
    ASSERT_GE(r.columns.indexOf("fld_00_esmmIdæ"), 0) << "the table's fields come along";
    EXPECT_EQ(r.rows[0][no], QVariant("0001"));
    EXPECT_EQ(r.rows[0][name].toString(), QStringLiteral("Beta"));
    // 200 + 36 − 0 = 236, and for the receipt below 1000 + 200 − 200 = 1000: the query works out
    // the total from the stored amounts.
    EXPECT_DOUBLE_EQ(r.rows[0][total].toDouble(), 236);
    EXPECT_EQ(r.rows[1][name].toString(), QStringLiteral("Alfa Ltd Ayşe"));
    EXPECT_DOUBLE_EQ(r.rows[1][total].toDouble(), 1000);
    EXPECT_EQ(r.rows[2][name].toString(), QString()) << "a client not on file still lists its document";

    for (const char *key : {"oto_dokumTip_vList", "oto_esmmState_vList"}) {
        SCOPED_TRACE(key);
        const QString list = MdlQuxorGenel::prSpecialQuery_str(QString::fromUtf8(key), QStringLiteral("tbl_wq_queriesæ"));
        // The value lists run on another connection than the year's documents. Their first column
        // is the code that the documents store, so it must count from 0.
        const ServiceDb::Rows v = ServiceDb::query(mdlQuxorDB::puCn_ado(2), list);
        ASSERT_TRUE(v.ok) << v.error.toStdString();
        ASSERT_GE(v.rows.size(), 2);
        EXPECT_EQ(v.rows[0][0].toInt(), 0);
        EXPECT_EQ(v.rows[1][0].toInt(), 1);
    }
    const ServiceDb::Rows states = ServiceDb::query(
        mdlQuxorDB::puCn_ado(2), MdlQuxorGenel::prSpecialQuery_str(QStringLiteral("oto_esmmState_vList"), QStringLiteral("tbl_wq_queriesæ")));
    ASSERT_EQ(states.rows.size(), 4);
    // The position equals the state code: row 3 is the cancelled state, the same 3 that the menu
    // rule tests.
    EXPECT_EQ(states.rows[3][1].toString(), QStringLiteral("İptal"));
}

TEST_P(OtoReceipts, ADeletionIsRefusedByEitherSidesPostingDateWithItsText)
{
    // Documents 1 and 2 are posted on one side each, 3 on both and 4 on neither. Each combination
    // leads to its own decision.
    doc(1, "A", "1", 100, 0, 0, false, 11, 0);
    doc(2, "A", "2", 100, 0, 0, false, 0, 12);
    doc(3, "A", "3", 100, 0, 0, false, 11, 12);
    doc(4, "B", "4", 100, 0, 0);
    QStringList asked;
    // Stands in for the posting-date test. It notes whom it was asked about and for which day, and
    // refuses each time.
    const auto refuse = [&asked](const QString &code, const QDate &date) {
        asked << code + u'@' + date.toString(QStringLiteral("dd.MM"));
        return false;
    };
    const struct {
        qint32 id;
        const char *text;
    } cases[] = {
        {1, "Resmi Döküm Tarihini Kontrol Edin!..\nMüşavir Entegrasyonu Silmeye İzin Vermiyor."},
        {2, "Resmi Döküm Tarihini Kontrol Edin!..\nMükellef Entegrasyonu Silmeye İzin Vermiyor."},
        {3, "Müşavir-Mükellef Entegrasyon/Resmi Döküm Tarihlerini Kontrol Edin!..\nKayıt Silinemez."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const MdlOto::BelgeSilmeKarari k = MdlOto::prVoucherBeforeDelete_bln(year(), c.id, refuse);
        EXPECT_EQ(k.tur, MdlOto::BelgeSilmeKarari::Reddet);
        EXPECT_EQ(k.metin, QString::fromUtf8(c.text));
    }
    // The accountant's side is tested under the office's own code and the client's side under the
    // client's code, both with the document's date. Entries 0 and 1 come from documents 1 and 2,
    // so this relies on the order of the cases.
    EXPECT_EQ(asked.first(), MdlOto::maliMusavirKodu() + QStringLiteral("@15.03"));
    EXPECT_EQ(asked.at(1), QStringLiteral("A@15.03"));
    EXPECT_EQ(MdlOto::prVoucherBeforeDelete_bln(year(), 4, refuse).tur, MdlOto::BelgeSilmeKarari::Sil) << "no posting, no test";
    // A document that is not found gives an error, which the caller can tell apart from a refusal.
    EXPECT_EQ(MdlOto::prVoucherBeforeDelete_bln(year(), 99, refuse).tur, MdlOto::BelgeSilmeKarari::Hata);

    QString error;
    ASSERT_TRUE(MdlOto::belgeSil(year(), 4, &error)) << error.toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Musavir_Gelir_Hareket WHERE RowId = 4"), "0");
    // belgeSil checks the postings itself and does not rely on prVoucherBeforeDelete_bln having
    // been called first.
    EXPECT_FALSE(MdlOto::belgeSil(year(), 1, &error)) << "a posted document would leave its posting behind";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Musavir_Gelir_Hareket"), "3");
}

TEST_P(OtoReceipts, AForcedDeletionWritesItsAuditLine)
{
    QString error;
    ASSERT_TRUE(MdlOto::zorlaSilmeKaydi(year(), QStringLiteral("ayse"), QStringLiteral("GIB2024000000001"), 7, 2, &error))
        << error.toStdString();
    const ServiceDb::Rows r = ServiceDb::query(year(), QStringLiteral("SELECT Zaman, Kullanıcı, [Evrak No], BelgeRowId, fld_00_stateæ FROM OTO_Silme_Log"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 1);
    // The stored value also holds the time of day, so just the ten characters of the ISO date are
    // compared.
    EXPECT_EQ(r.rows[0][0].toString().left(10), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(r.rows[0][1], QVariant("ayse"));
    EXPECT_EQ(r.rows[0][2], QVariant("GIB2024000000001"));
    EXPECT_EQ(r.rows[0][3].toInt(), 7);
    EXPECT_EQ(r.rows[0][4].toInt(), 2);
}

TEST_P(OtoReceipts, APrintRunsDatabaseHoldsTheSelectedDocumentsTheirClientsOnceAndTheView)
{
    doc(1, "A", "0002", 1000, 200, 200);
    doc(2, "A", "0001", 500, 100, 100);
    doc(3, "B", "0003", 200, 36, 0);
    // Document 4 is left out of the selection although its client B is in it. If rows were copied
    // by client code instead of by id, the count would be 4.
    doc(4, "B", "0004", 1, 0, 0);
    const MdlOto::DokumSecimi s = MdlOto::dokumSecimi({{false, 1, "A", false}, {false, 2, "A", false}, {false, 3, "B", false}}, false);
    QString path, error;
    ASSERT_TRUE(MdlOto::dokumVeritabani(year(), s, &path, &error)) << error.toStdString();
    const qx::DbConnectionPtr tmp = mdlDatabaseAdo::DBCNOpen(path);
    ASSERT_TRUE(tmp);
    const auto count = [&tmp](const char *table) {
        return ServiceDb::value(tmp, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(table)).toInt();
    };
    EXPECT_EQ(count("Musavir_Gelir_Hareket"), 3);
    EXPECT_EQ(count("Mukellef"), 2) << "two documents of one client copy it once";
    EXPECT_EQ(count("Vergi_Daireleri"), 1) << "only the tax office a client names";
    const ServiceDb::Rows v = ServiceDb::query(tmp, QStringLiteral("SELECT * FROM Makbuz"));
    ASSERT_TRUE(v.ok) << v.error.toStdString();
    // The view's column count and some positions are fixed here, so adding or moving a column in
    // it breaks this test.
    ASSERT_EQ(v.columns.size(), 26);
    EXPECT_EQ(v.columns.front(), QStringLiteral("MUK_Adi"));
    EXPECT_EQ(v.columns.at(8), QStringLiteral("MUK_VrgDaire"));
    EXPECT_EQ(v.columns.back(), QStringLiteral("MAK_OzelKod3"));
    ASSERT_EQ(v.rows.size(), 3);
    const int no = int(v.columns.indexOf("MAK_EvrakNo"));
    EXPECT_EQ(v.rows[0][no], QVariant("0001")) << "ordered by number";
    EXPECT_EQ(v.rows[0][8], QVariant("Kadıköy"));
    // The print view puts the first name before the title, the reverse of the list query, which
    // gives Alfa Ltd Ayşe for the same client.
    EXPECT_EQ(v.rows[0][int(v.columns.indexOf("MUK_AdiSoyadi"))].toString(), QStringLiteral("Ayşe Alfa Ltd"));
    EXPECT_TRUE(v.rows[2][8].toString().isEmpty()) << "a client without a tax office is still listed";
    // Sorted by number, row 1 is document 1 with number 0002, whose withholding is 200.
    EXPECT_DOUBLE_EQ(v.rows[1][int(v.columns.indexOf("MAK_StpTutar"))].toDouble(), 200);
    (void)mdlDatabaseAdo::DBCNClose(tmp);

    // Marking as printed is a separate step on the year's database, after the temporary one has
    // been built. Document 4 was not selected and must stay unmarked.
    ASSERT_TRUE(MdlOto::yazildiIsaretle(year(), s.ids, &error)) << error.toStdString();
    EXPECT_EQ(rows("SELECT RowId FROM Musavir_Gelir_Hareket WHERE ISYazıldı = True ORDER BY RowId"), "1;2;3");
}

// The TEST_P bodies run only for an instantiated suite, and this line names the fixture for that.
QUXOR_ENGINE_SUITE(OtoReceipts);

}  // namespace
