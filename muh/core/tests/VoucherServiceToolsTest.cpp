/*
 * Runs the voucher tools against a fresh test database: merging a voucher's equal lines, the
 * stored header descriptions, document types, transfer codes and the rewriting of descriptions.
 * Each test writes its rows straight into the tables, calls the service, and reads the tables back
 * as one text, columns split by '|' and rows by ';'. Most work goes through year(), while document
 * types and party titles live behind separate connections of mdlQuxorDB. Steps inside a test build
 * on each other, because rows saved by one step are the starting point of the next.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_AciklamaBicim.h"
#include "muh/core/MdlMuhasebe_EvrakTur.h"
#include "muh/core/MdlMuhasebe_FisAciklama.h"
#include "muh/core/MdlMuhasebe_FisBirlestir.h"
#include "muh/core/MdlMuhasebe_TransferCari.h"
#include "testing/fixtures/DataRootBuilder.h"

namespace {

using namespace MdlMuhasebe;

// A voucher line with every field the merge compares; "" leaves a text
// missing (NULL), date 0 leaves the document date missing.
struct L {
    const char *code;
    int ba;
    double amount;
    // A case that gives just code, side and amount takes the defaults from here on, so two such
    // lines with the same code and side in one voucher belong to one merge group.
    const char *evrakNo = "F1";
    const char *aciklama = "SATIŞ";
    double evrakTarihi = 45300;
    const char *spclTag = "";
    int evrakTuru = 1;
};

// The helpers insert by plain SQL and check nothing, so a test can build states the editor would
// not write, such as a movement that points to no line.
class VoucherMerge : public MuhDbTest
{
protected:
    // The default type 4 and source 201 are what an unchanged card() selects; another type or
    // source keeps the voucher out unless the card is widened. Both totals start at 0 and stay so
    // until totals() runs.
    void header(qint64 id, const QDate &date, int type = 4, int source = 201)
    {
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Kaynak Program], [Borç], "
                           "[Alacak] ) VALUES ( ?, -1, ?, ?, ?, 0, 0 )"),
            {id, qx::dayNumber(date), type, source});
    }
    // The caller picks the row id because the stock movements refer to a line by it. Stok is
    // written as 0 even for a stock account, so a -1 found later was set by the merge.
    void line(qint64 id, qint64 voucher, const L &l)
    {
        // An empty text becomes a typed null, not an empty string: the merge tests depend on the
        // column being NULL.
        const auto opt = [](const char *s) { return *s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType(QMetaType::QString)); };
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Evrak No], "
                           "[Açıklama], [Evrak Tarihi], SpclTag, [Evrak Türü], Stok ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0 )"),
            {id, voucher, QString::fromUtf8(l.code), l.ba, l.amount, opt(l.evrakNo), opt(l.aciklama),
             l.evrakTarihi ? QVariant(l.evrakTarihi) : QVariant(QMetaType(QMetaType::Double)), opt(l.spclTag), l.evrakTuru});
    }
    // The totals the headers would have from their lines.
    void totals() { run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Borç] = ( SELECT COALESCE(SUM(Tutar), 0) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = MUH_YevmiyeAna.RowID AND BA = 0 ), [Alacak] = ( SELECT COALESCE(SUM(Tutar), 0) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = MUH_YevmiyeAna.RowID AND BA = 1 )")); }
    // Sorted by content and without RowID, since a merged line gets a number the test can't know
    // beforehand.
    QString lines(qint64 voucher)
    {
        return rows(QStringLiteral("SELECT [Hesap Kodu], BA, Tutar, Stok FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? "
                                   "ORDER BY [Hesap Kodu], BA, Tutar"),
                    {voucher});
    }
    // Covers the whole of 2024 and leaves the type and source switches at their defaults; the
    // criteria test changes them case by case.
    FisBirlestirKriter card() const
    {
        FisBirlestirKriter k;
        k.ilkTarih = QDate(2024, 1, 1);
        k.sonTarih = QDate(2024, 12, 31);
        return k;
    }
    // Unlike lines() this keeps the row ids and takes in the stock links and header totals, so a
    // line deleted and written again with the same content still shows as a difference.
    QString snapshot()
    {
        return rows(QStringLiteral("SELECT RowID, YevmiyeRowID, Tutar, Stok FROM MUH_YevmiyeDetay ORDER BY RowID")) + u'#' +
               rows(QStringLiteral("SELECT RowID, [KayıtId] FROM STK_Hareket ORDER BY RowID")) + u'#' +
               rows(QStringLiteral("SELECT RowID, [Borç], [Alacak] FROM MUH_YevmiyeAna ORDER BY RowID"));
    }
};

// Each case differs from its neighbours in one compared field. All are stored first and merged in
// a single run, so a wrong match between cases would show in the sums.
TEST_P(VoucherMerge, GroupsOfOneVoucherAreSummedAndNothingElse)
{
    header(1, QDate(2024, 3, 5));
    header(2, QDate(2024, 3, 6));
    struct Case {
        const char *what;
        qint64 voucher;
        L l;
    };
    const QList<Case> cases = {
        // three equal lines of 10, 20 and 30 become one of 60
        {"equal", 1, {"600", 1, 10}}, {"equal", 1, {"600", 1, 20}}, {"equal", 1, {"600", 1, 30}},
        // the same line in another voucher stays apart from them
        {"other voucher", 2, {"600", 1, 5}},
        // differing only in SpclTag: kept
        {"tag", 2, {"120", 0, 1, "F1", "SATIŞ", 45300, "[A]"}}, {"tag", 2, {"120", 0, 2, "F1", "SATIŞ", 45300, "[B]"}},
        // without document date: only with another one without
        {"no date", 1, {"120", 0, 40, "F1", "SATIŞ", 0}}, {"no date", 1, {"120", 0, 20, "F1", "SATIŞ", 0}},
        {"no date", 1, {"120", 0, 0.5}},
        // a missing document number matches only a missing one
        {"missing no", 2, {"120", 0, 3, ""}}, {"missing no", 2, {"120", 0, 4, ""}},
        // the other side is another group
        {"side", 2, {"600", 0, 7}},
    };
    qint64 id = 100;
    for (const Case &c : cases)
        line(++id, c.voucher, c.l);
    // Has to follow the inserts and precede the merge: the header totals compared at the end are
    // the ones computed here from the unmerged lines.
    totals();

    const FisBirlestirSonuc r = fisBirlestir(year(), card());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The groups are 10+20+30 and 40+20 in voucher 1 and 3+4 in voucher 2. Every old line of a
    // group counts as deleted, 3+2+2 = 7, because the sum goes into a new line and not into one of
    // the old ones.
    EXPECT_EQ(r.gruplar, 3);
    EXPECT_EQ(r.silinen, 7);
    EXPECT_EQ(fisBirlestirRapor(r), QStringLiteral("Toplam 7 Satır, 3 satırda birleştirildi."));
    // The 0.5 has a document date and so stays apart from the 40 and 20 without one.
    EXPECT_EQ(lines(1), QStringLiteral("120|0|0.5|0;120|0|60|0;600|1|60|0"));
    // Two sevens on side 0: the one on 120 is the merged 3+4, the one on 600 was a single line
    // from the start and must not join the 5 on side 1.
    EXPECT_EQ(lines(2), QStringLiteral("120|0|1|0;120|0|2|0;120|0|7|0;600|0|7|0;600|1|5|0"));
    // The merged missing text is written empty, the missing date stays missing.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak No], [Evrak Tarihi] FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 2 AND Tutar = 7 AND BA = 0 AND [Hesap Kodu] = '120'")),
              QStringLiteral("|45300"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Evrak Tarihi] FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 1 AND Tutar = 60 AND BA = 0")),
              QStringLiteral("null"));
    // Merging moves no money. Voucher 1 keeps 40+20+0.5 = 60.5 against 60, voucher 2 keeps
    // 1+2+3+4+7 = 17 against 5.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna ORDER BY RowID")),
              QStringLiteral("60.5|60;17|5"));

    // A second run finds nothing more.
    const FisBirlestirSonuc again = fisBirlestir(year(), card());
    // Finding nothing is a success with its own report text, not an error.
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(fisBirlestirRapor(again), QStringLiteral("Birleştirilecek kayıt bulunamadı."));
}

// Four vouchers differ in type, source, date or special code, and each card must merge exactly
// those named by its bit mask.
TEST_P(VoucherMerge, CriteriaChooseTheVouchers)
{
    header(1, QDate(2024, 3, 5), 4, 201);
    header(2, QDate(2024, 3, 5), 2, 201);   // collection voucher
    header(3, QDate(2024, 3, 5), 4, 1);     // entered in the ledger
    header(4, QDate(2024, 8, 1), 4, 201);   // after the range below
    // Voucher 4 is left without the code, so the pattern case has to pass over it although its
    // type, source and date fit.
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Özel Kod 1] = 'ŞUBE-1' WHERE RowID IN (1, 2, 3)"));
    // Each voucher gets a pair that can merge, 1 and 2 on the same account, so one line left means
    // merged and two mean untouched.
    qint64 id = 100;
    for (qint64 v = 1; v <= 4; ++v)
        for (double a : {1.0, 2.0})
            line(++id, v, {"600", 1, a});
    struct Case {
        const char *what;
        // A plain function pointer: the lambdas in the table can't capture anything.
        void (*set)(FisBirlestirKriter &);
        qint64 merged;  // bit n-1 for voucher n
    };
    // With collection vouchers ticked the result is 0b1011: 1, 2 and 4 merge, as the card runs to
    // the end of December, while 3 stays for its ledger source. The pattern case gives 0b0101: 2
    // has the code but the wrong type.
    const QList<Case> cases = {
        {"journal from the import", [](FisBirlestirKriter &k) { k.sonTarih = QDate(2024, 6, 30); }, 0b0001},
        {"collection too", [](FisBirlestirKriter &k) { k.ftTah = true; }, 0b1011},
        {"ledger source", [](FisBirlestirKriter &k) { k.kyXml = false; k.kyMuh = true; }, 0b0100},
        {"pattern", [](FisBirlestirKriter &k) { k.oKod1 = QStringLiteral("ŞUBE%"); k.kyMuh = true; }, 0b0101},
        {"no source", [](FisBirlestirKriter &k) { k.kyXml = false; }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = snapshot();
        FisBirlestirKriter k = card();
        c.set(k);
        // A card without any source can't be run from the editor's point of view, yet calling the
        // merge with it anyway succeeds and changes nothing.
        EXPECT_EQ(k.calistirilabilir(), c.merged != 0);
        ServiceDb::Transaction t(year());  // each case from the same vouchers
        const FisBirlestirSonuc r = fisBirlestir(year(), k);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // Builds the mask from the tables: a voucher down to one line sets its bit, so vouchers 1
        // and 3 merged give 1+4 = 5.
        qint64 merged = 0;
        for (qint64 v = 1; v <= 4; ++v)
            if (count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ?"), {v}) == 1)
                merged |= qint64(1) << (v - 1);
        EXPECT_EQ(merged, c.merged);
        t.rollback();
        // Shows that the outer rollback also undoes what the merge did inside it; otherwise the
        // next case would find its pairs already merged.
        EXPECT_EQ(snapshot(), before);
    }
}

// A movement holds the row id of its ledger line, so when the merge replaces lines the links have
// to move to the new one.
TEST_P(VoucherMerge, StockMovementsFollowTheMergedLine)
{
    // The last argument makes this a stock account, which is why its merged line carries Stok -1
    // below while the one on 600 carries 0.
    account(QStringLiteral("153.01"), QStringLiteral("MAL A"), true, true);
    header(1, QDate(2024, 4, 1));
    line(11, 1, {"153.01", 0, 100});
    line(12, 1, {"153.01", 0, 50});
    line(13, 1, {"600", 1, 70});
    line(14, 1, {"600", 1, 80});
    // not in the chart: merged only in a year without stock movements
    line(15, 1, {"999", 1, 1});
    line(16, 1, {"999", 1, 1});
    totals();
    // Two movements hang on the lines about to be merged; the third points to 777, which is no
    // line here, and must keep that number.
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, Miktar ) VALUES ( 1, 11, 'A', 2 ), ( 2, 12, 'A', 1 ), "
                       "( 3, 777, 'B', 1 )"));
    const FisBirlestirSonuc r = fisBirlestir(year(), card());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.gruplar, 2);
    EXPECT_EQ(r.silinen, 4);
    EXPECT_EQ(lines(1), QStringLiteral("153.01|0|150|-1;600|1|150|0;999|1|1|0;999|1|1|0"));
    // The new line's id is read back, then expected in both movements that pointed to 11 and 12.
    const QVariant merged = value(QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '153.01'"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [KayıtId] FROM STK_Hareket ORDER BY RowID")),
              merged.toString() + u';' + merged.toString() + QStringLiteral(";777"));
}

// The two vouchers sit on either side of the limit: one on the print date itself, which counts as
// printed, and one on the day after.
TEST_P(VoucherMerge, VouchersUpToTheOfficialPrintDateStay)
{
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {day(2024, 3, 31)});
    header(1, QDate(2024, 3, 31));
    header(2, QDate(2024, 4, 1));
    line(11, 1, {"600", 1, 1});
    line(12, 1, {"600", 1, 2});
    line(13, 2, {"600", 1, 1});
    line(14, 2, {"600", 1, 2});
    // Whatever the card says, the range starts the day after.
    EXPECT_EQ(fisBirlestirTarih(QDate(2024, 1, 1), year()), QDate(2024, 4, 1));
    const FisBirlestirSonuc r = fisBirlestir(year(), card());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.gruplar, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 2")), 1);
}

// The first group is merged completely, stock links included, before the second one fails, so the
// test covers the undoing of finished work and not just an early refusal.
TEST_P(VoucherMerge, AFailureInTheMiddleLeavesEverythingAsItWas)
{
    account(QStringLiteral("153.01"), QStringLiteral("MAL A"), true, true);
    header(1, QDate(2024, 4, 1));
    header(2, QDate(2024, 4, 2));
    header(9, QDate(2024, 4, 2), 1);  // an opening voucher: not merged
    line(11, 1, {"153.01", 0, 100});
    line(12, 1, {"153.01", 0, 50});
    line(21, 2, {"600", 1, 1});
    line(22, 2, {"600", 1, 2});
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, Miktar ) VALUES ( 1, 11, 'A', 2 ), ( 2, 12, 'A', 1 )"));
    totals();
    // The line numbers the run will take next: the second is already used,
    // so its new line fails after the first group's work is done.
    const qint64 next = year()->reserveId(reservationTable(1));
    // If 50 was reserved here, the run takes 51 for its first group and 52 for its second, and 52
    // is occupied by the line below.
    ASSERT_GT(next, 0);
    // These two lines would be a group of their own; the opening type of voucher 9 keeps them out
    // of the merge.
    line(next + 2, 9, {"100.01", 0, 1});
    line(next + 3, 9, {"100.01", 0, 1});
    const QString before = snapshot();
    const FisBirlestirSonuc r = fisBirlestir(year(), card());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Fiş içeriği birleştirilemedi"))) << r.error.toStdString();
    // The count goes back to 0 too, so a caller never reports groups that were rolled back.
    EXPECT_EQ(r.gruplar, 0);
    EXPECT_EQ(snapshot(), before);
    // Without the used number the same run goes through.
    run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 9"));
    const FisBirlestirSonuc ok = fisBirlestir(year(), card());
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(ok.gruplar, 2);
}

QUXOR_ENGINE_SUITE(VoucherMerge);

class HeaderDescriptions : public MuhDbTest
{
};

TEST_P(HeaderDescriptions, TagFiltersCardsAndKeys)
{
    struct Row {
        const char *text;
        // Bit n-1 stands for voucher type n: 0b01001 is types 1 and 4, and 0 is a card with no
        // type at all.
        int types;
    };
    const QList<Row> stored = {{"Tahsilat", 0b00010}, {"Açılış ve mahsup", 0b01001}, {"Türsüz", 0}};
    QList<qint32> refs;
    for (const Row &r : stored) {
        FisAciklamaKart k;
        k.aciklama = QString::fromUtf8(r.text);
        k.ozelKod1 = QStringLiteral("K1");
        k.tipler = r.types;
        QString error;
        refs << fisAciklamaKaydet(year(), k, &error);
        ASSERT_GT(refs.last(), 0) << error.toStdString();
    }
    // The bits are stored as tags in one text, lowest bit first, so 0b01001 is written as two tags
    // in a row.
    EXPECT_EQ(value(QStringLiteral("SELECT [Fişler] FROM MUH_YAAcklm WHERE Ref = ?"), {refs.at(1)}).toString(),
              QStringLiteral("<ACL><MAH>"));
    struct Case {
        int mask;
        const char *texts;
    };
    // A card is listed when it shares a type with the mask. Mask 0 is not "no filter": it finds
    // the untyped card, which in turn is missing from the list for all five types.
    const QList<Case> cases = {
        {fisAciklamaTipMaskesi(2), "Tahsilat"},
        {fisAciklamaTipMaskesi(4), "Açılış ve mahsup"},
        {fisAciklamaTipMaskesi(3), ""},
        {fisAciklamaTipMaskesi(0), "Tahsilat,Açılış ve mahsup"},  // any other type: all five
        {0, "Türsüz"},                                           // nothing ticked: the untyped ones
    };
    for (const Case &c : cases) {
        QList<FisAciklamaSatir> list;
        ASSERT_TRUE(fisAciklamaListe(year(), c.mask, &list));
        QStringList texts;
        for (const auto &s : list)
            texts << s.aciklama;
        EXPECT_EQ(texts.join(u','), QString::fromUtf8(c.texts)) << c.mask;
    }

    // A new card suits every type; OK needs a text and a type.
    FisAciklamaKart fresh = fisAciklamaOku(year(), 0);
    // Reading with ref 0 gives an empty card with all five bits set.
    EXPECT_EQ(fresh.tipler, 0x1f);
    EXPECT_FALSE(fresh.kaydedilebilir());
    fresh.aciklama = QStringLiteral("Kira");
    EXPECT_TRUE(fresh.kaydedilebilir());
    fresh.tipler = 0;
    EXPECT_FALSE(fresh.kaydedilebilir());

    // A stored card reads back; one whose row went saves a new row.
    bool found = false;
    FisAciklamaKart k = fisAciklamaOku(year(), refs.at(1), &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(k.tipler, 0b01001);
    EXPECT_EQ(k.ozelKod1, QStringLiteral("K1"));
    k.aciklama = QStringLiteral("Değişti");
    // Saving a card that still has its row updates it and returns the same ref.
    EXPECT_EQ(fisAciklamaKaydet(year(), k), refs.at(1));
    ASSERT_TRUE(fisAciklamaSil(year(), {refs.at(1)}));
    k = fisAciklamaOku(year(), refs.at(1), &found);
    EXPECT_FALSE(found);
    // Reading a ref whose row is gone gives no types, unlike the new card of ref 0, so a type has
    // to be set again before saving.
    EXPECT_EQ(k.tipler, 0);
    k.aciklama = QStringLiteral("Yeniden");
    k.tipler = 1;
    const qint32 again = fisAciklamaKaydet(year(), k);
    EXPECT_GT(again, refs.last());
    // Three stored, one deleted, one written anew.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_YAAcklm")), 3);
}

QUXOR_ENGINE_SUITE(HeaderDescriptions);

class DocumentTypes : public MuhDbTest
{
protected:
    // Document types are not kept in the year's database but behind this connection, so changes to
    // them are checked through it and not through year().
    qx::DbConnectionPtr defs() const { return mdlQuxorDB::puCn_ado(3); }
};

// The lock depends on the State of the stored row, field by field, and a refused save returns 0
// with a message naming the field.
TEST_P(DocumentTypes, ShippedTypesAreLockedByTheirState)
{
    EvrakTuru t;
    ASSERT_TRUE(evrakTuruOku(defs(), 1, &t));
    EXPECT_EQ(t.adi, QStringLiteral("Fatura"));
    EXPECT_EQ(t.eDefter, QStringLiteral("invoice"));
    EXPECT_EQ(t.state, 2);
    // State 2 locks the name and the e-ledger type; withholding and VAT stay open.
    struct Case {
        const char *what;
        void (*change)(EvrakTuru &);
        const char *error;  // "" accepted
    };
    // The accepted cases are really saved and add up on row 1, which is why VAT 3 and withholding
    // 5 are both expected after the loop. The state case clears State on the card only and is
    // still refused, since the stored State decides.
    const QList<Case> cases = {
        {"own name", [](EvrakTuru &) {}, ""},
        {"vat kind", [](EvrakTuru &e) { e.kdv = 3; }, ""},
        {"withholding", [](EvrakTuru &e) { e.stopaj = 5; }, ""},
        {"printed name", [](EvrakTuru &e) { e.matbuDefter = QStringLiteral("FATURA"); }, ""},
        {"e-ledger", [](EvrakTuru &e) { e.eDefter = QStringLiteral("other"); }, "Sistem evrak türünün 'E-Defter' alanı değiştirilemez!.."},
        {"name", [](EvrakTuru &e) { e.adi = QStringLiteral("Faturam"); }, "Sistem evrak türünün 'Adı' alanı değiştirilemez!.."},
        {"state", [](EvrakTuru &e) { e.state = 0; e.eDefter = QStringLiteral("check"); }, "Sistem evrak türünün 'E-Defter' alanı değiştirilemez!.."},
    };
    for (const Case &c : cases) {
        // Reads the card again for each case, so a refused change doesn't travel into the next
        // one.
        EvrakTuru e;
        ASSERT_TRUE(evrakTuruOku(defs(), 1, &e));
        EXPECT_EQ(e.alanAcik(QStringLiteral("Kdv")), true);
        EXPECT_EQ(e.alanAcik(QStringLiteral("E-Defter")), false);
        c.change(e);
        QString error;
        const qint32 ref = evrakTuruKaydet(defs(), e, false, &error);
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.what;
        EXPECT_EQ(ref, *c.error ? 0 : 1) << c.what;
    }
    ASSERT_TRUE(evrakTuruOku(defs(), 1, &t));
    EXPECT_EQ(t.kdv.toInt(), 3);
    EXPECT_EQ(t.stopaj.toInt(), 5);
    EXPECT_EQ(t.state, 2);  // the card's State never reaches the row
    EXPECT_EQ(t.eDefter, QStringLiteral("invoice"));

    // A withholding document's State 3 locks the withholding too.
    ASSERT_TRUE(evrakTuruOku(defs(), 5, &t));
    t.stopaj = 0;
    QString error;
    EXPECT_EQ(evrakTuruKaydet(defs(), t, false, &error), 0);
    EXPECT_EQ(error, QStringLiteral("Sistem evrak türünün 'Stopaj' alanı değiştirilemez!.."));
}

TEST_P(DocumentTypes, NewTypesNamesAndDeletes)
{
    // Only system types are shipped: none of them is deleted.
    const QList<qint32> shipped{1, 2, 3, 4, 5, 6, 7, 99};
    QString error;
    // The return value is the number of deleted rows; the message comes with a result of 0.
    EXPECT_EQ(evrakTuruSil(defs(), shipped, &error), 0);
    EXPECT_EQ(error, QStringLiteral("İlgili kayıt(lar) silinemez!.."));
    // One 0 in the list is enough for a yes, in line with the mixed selection further down, where
    // the locked type is passed over and the other deleted.
    EXPECT_FALSE(evrakTuruSilinebilir({2, 3}));
    EXPECT_TRUE(evrakTuruSilinebilir({2, 0}));

    EvrakTuru n;
    n.adi = QStringLiteral("Dekont");
    // The highest shipped number is 99, so the first own type gets 100.
    EXPECT_EQ(evrakTuruKaydet(defs(), n, true, &error), 100);
    // A name in use is refused, whatever its case.
    n.adi = QStringLiteral("FATURA");
    EXPECT_EQ(evrakTuruKaydet(defs(), n, true, &error), 0);
    EXPECT_EQ(error, QStringLiteral("Bu ad daha önce kullanılmış!.."));
    EvrakTuru mine;
    ASSERT_TRUE(evrakTuruOku(defs(), 100, &mine));
    // Fields left unset on a new card are stored with defaults, "other" for the e-ledger type and
    // 0 for withholding.
    EXPECT_EQ(mine.eDefter, QStringLiteral("other"));
    EXPECT_EQ(mine.stopaj.toInt(), 0);
    // The name check must leave out the row being saved, or no card could be saved without
    // renaming it.
    mine.adi = QStringLiteral("Dekont");  // its own name
    EXPECT_EQ(evrakTuruKaydet(defs(), mine, false, &error), 100) << error.toStdString();
    mine.adi = QStringLiteral("Diğer");
    EXPECT_EQ(evrakTuruKaydet(defs(), mine, false, &error), 0);

    // A mixed selection deletes only the user's type.
    EXPECT_EQ(evrakTuruSil(defs(), {1, 100}), 1);
    EXPECT_EQ(value(defs(), QStringLiteral("SELECT COUNT(*) FROM GNL_EvrakTur")).toInt(), int(shipped.size()));

    // The first type of an empty table is 1.
    run(defs(), QStringLiteral("DELETE FROM GNL_EvrakTur"));
    n.adi = QStringLiteral("Fatura");
    EXPECT_EQ(evrakTuruKaydet(defs(), n, true, &error), 1) << error.toStdString();
}

QUXOR_ENGINE_SUITE(DocumentTypes);

class TransferCodes : public MuhDbTest
{
};

TEST_P(TransferCodes, OrderAccountsAndDeletes)
{
    // Inserted out of order on purpose of the sort check: the expected order S1|C1, S1|C2, S2|C1
    // matches neither the inserts nor a sort by code alone.
    run(QStringLiteral("INSERT INTO TRF_Cari_Kod ( [Kod], [Qux Program Seri No] ) VALUES ( 'C2', 'S1' ), ( 'C1', 'S2' ), "
                       "( 'C1', 'S1' )"));
    // By the serial first: the same code of two installations is two rows.
    EXPECT_EQ(rows(trfCariKodSql().replace(QStringLiteral("SELECT *"),
                                           QStringLiteral("SELECT [Qux Program Seri No], [Kod]"))),
              QStringLiteral("S1|C1;S1|C2;S2|C1"));
    const qint64 id = value(QStringLiteral("SELECT RowID FROM TRF_Cari_Kod WHERE [Kod] = 'C2'")).toLongLong();
    QString error;
    // The column to fill is passed by name. A group account is refused for this one, and the next
    // call is refused although its account is a leaf, because 'Kod' is no account column.
    EXPECT_FALSE(trfCariHesapAta(year(), id, QStringLiteral("Hesap Kod (B)"), QStringLiteral("320"), &error));
    EXPECT_EQ(error, QStringLiteral("muavin düzeyinde seçilmelidir!."));
    EXPECT_FALSE(trfCariHesapAta(year(), id, QStringLiteral("Kod"), QStringLiteral("320.01"), &error));
    EXPECT_TRUE(trfCariHesapAta(year(), id, QStringLiteral("Hesap Kod (B)"), QStringLiteral("320.01"), &error));
    EXPECT_TRUE(trfCariHesapAta(year(), id, QStringLiteral("Hesap Kod (A)"), QStringLiteral("120"), &error));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Hesap Kod (B)], [Hesap Kod (A)] FROM TRF_Cari_Kod WHERE RowID = ?"), {id}),
              QStringLiteral("320.01|120"));
    // Deletes go by row id: the other C1 row stays.
    const qint64 c1 = value(QStringLiteral("SELECT RowID FROM TRF_Cari_Kod WHERE [Qux Program Seri No] = 'S1' AND [Kod] = 'C1'")).toLongLong();
    ASSERT_TRUE(trfCariSil(year(), {c1}));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Qux Program Seri No], [Kod] FROM TRF_Cari_Kod ORDER BY RowID")),
              QStringLiteral("S1|C2;S2|C1"));
    QVariantList rest;
    // One C1 row is left by now, so looking it up by code alone is unambiguous.
    ASSERT_TRUE(trfCariSil(year(), {id, value(QStringLiteral("SELECT RowID FROM TRF_Cari_Kod WHERE [Kod] = 'C1'")).toLongLong()}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TRF_Cari_Kod")), 0);
}

QUXOR_ENGINE_SUITE(TransferCodes);

class DescriptionFormat : public MuhDbTest
{
};

TEST_P(DescriptionFormat, ChoicesAreKeptPerTaxpayerYear)
{
    // Before anything is saved the choices read as not valid.
    EXPECT_FALSE(aciklamaBicimOku().gecerli());
    AciklamaBicimSecim s;
    s.macAck = 1;
    s.dacEvr = 3;
    ASSERT_TRUE(aciklamaBicimKaydet(s));
    QString error;
    // The 2025 data has to exist before the switch below can open it.
    ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{3, "ABC", 2025}}, &error)) << error.toStdString();
    // Year first, then its file: the same two calls switch back to 2024 later, and the choices
    // read or saved afterwards belong to the year set here.
    mdlQuxorDB::puYilSet(2025);
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2025muh.wdb")));
    AciklamaBicimSecim other = aciklamaBicimOku();
    EXPECT_EQ(other.macAck + other.dacAck + other.dacEvr, 0);
    // Sets a field that 2024 left at 0, so a value leaking between the years would show when 2024
    // is read back.
    other.dacAck = 2;
    ASSERT_TRUE(aciklamaBicimKaydet(other));
    mdlQuxorDB::puYilSet(2024);
    ASSERT_TRUE(mdlQuxorDB::puMukDosSet(QStringLiteral("2024muh.wdb")));
    const AciklamaBicimSecim back = aciklamaBicimOku();
    EXPECT_EQ(back.macAck, 1);
    EXPECT_EQ(back.dacAck, 0);
    EXPECT_EQ(back.dacEvr, 3);
    EXPECT_TRUE(back.gecerli());
}

TEST_P(DescriptionFormat, RewritesASmallYearByTheTurkishRule)
{
    EXPECT_EQ(aciklamaBicimle(QStringLiteral("ışık izmir"), AckBicimBuyuk), QStringLiteral("IŞIK İZMİR"));
    EXPECT_EQ(aciklamaBicimle(QStringLiteral("IŞIK İZMİR"), AckBicimKucuk), QStringLiteral("ışık izmir"));
    EXPECT_EQ(aciklamaBicimle(QStringLiteral("ışık izmir"), AckBicimBaslik), QStringLiteral("Işık İzmir"));
    EXPECT_EQ(aciklamaBicimle(QStringLiteral("ışık"), AckBicimAyni), QStringLiteral("ışık"));

    voucher(1, QDate(2024, 2, 1), 4, {{QStringLiteral("600"), 1, 10}, {QStringLiteral("120"), 0, 10}});
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Açıklama] = 'ışık izmir'"));
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Açıklama] = 'ışık izmir', [Evrak No] = 'a-iı'"));
    // One line has an empty description, which must stay empty in every mode.
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Açıklama] = '' WHERE [Hesap Kodu] = '120'"));
    run(QStringLiteral("INSERT INTO MUH_YAAcklm ( [Açıklama] ) VALUES ( 'ışık izmir' )"));
    const qx::DbConnectionPtr parties = mdlQuxorDB::puCn_ado(4);
    ASSERT_TRUE(parties);
    run(parties, QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı] ) VALUES ( 'ışık izmir ltd' )"));
    // Four parts split by '#': header, lines sorted by account (120 with its empty text comes
    // first), ready-made descriptions and the party title.
    const auto state = [&] {
        return rows(QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeAna")) + u'#' +
               rows(QStringLiteral("SELECT [Açıklama], [Evrak No] FROM MUH_YevmiyeDetay ORDER BY [Hesap Kodu]")) + u'#' +
               rows(QStringLiteral("SELECT [Açıklama] FROM MUH_YAAcklm")) + u'#' +
               value(parties, QStringLiteral("SELECT [Ünvanı] FROM GNL_Aciklama")).toString();
    };
    // Only the document-number mode: the numbers and nothing else; the party
    // flag without a line mode leaves the titles.
    AciklamaBicimSonuc r = prAciklamaBicimlendir(year(), 0, 0, 1, true, true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(state(), QStringLiteral("ışık izmir#|A-İI;ışık izmir|A-İI#ışık izmir#ışık izmir ltd"));
    int calls = 0, last = 0, max = 0;
    // Mode 1 is upper case and 3 title case. The ready-made descriptions follow the header's mode
    // and the party titles follow the lines' mode; document numbers, with mode 0, keep the form
    // the first run gave them.
    r = prAciklamaBicimlendir(year(), 1, 3, 0, true, true, [&](int v, int m) { ++calls; last = v; max = m; });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(state(), QStringLiteral("IŞIK İZMİR#|A-İI;Işık İzmir|A-İI#IŞIK İZMİR#Işık İzmir Ltd"));
    EXPECT_EQ(max, 5);  // one header, one ready-made description, two lines, one party
    EXPECT_EQ(last, 5);
    EXPECT_GT(calls, 0);
    // Without the list flag the ready-made descriptions stay.
    r = prAciklamaBicimlendir(year(), 2, 0, 0, false, false);
    EXPECT_EQ(state(), QStringLiteral("ışık izmir#|A-İI;Işık İzmir|A-İI#IŞIK İZMİR#Işık İzmir Ltd"));
}

QUXOR_ENGINE_SUITE(DescriptionFormat);

}  // namespace
