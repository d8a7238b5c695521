// A receipt or invoice posted into the office's and the client's linked
// ledgers: the vouchers' lines, the e-ledger documents, the account check's
// reasons, the dates a company refuses, the years up to 2018, posting
// again, the sent e-ledger document kept, a voucher that does not balance,
// and the deletion of a document with its postings.
#include "oto/core/MdlOto.h"
#include "oto/core/OtoMakbuzEntegrasyon.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/helpers/QxCore.h"
#include "testing/PrintQt.h"

#include <gtest/gtest.h>

namespace {

using MdlOto::BelgeSatiri;

// Fixture with an office and three clients, each linked to its own company: G keeps a general
// ledger, B a business ledger and S a freelance ledger. A test picks the office's kind with
// office(), creates a document with doc(), posts it through ortam_ and reads the results with
// lines() and links().
class OtoReceiptPostings : public OtoDbTest
{
protected:
    // The first value is the kind of company, the same 3, 2 and 5 that the client cards use. ISLF
    // appears for 2018 as well, for the test of the years that are not posted. The folder names
    // have to match the links that SetUp writes on the cards.
    Taxpayers taxpayers() const override
    {
        return {{6, QStringLiteral("OFIS"), 2024},  {3, QStringLiteral("OFMUH"), 2024}, {5, QStringLiteral("OFSMD"), 2024},
                {3, QStringLiteral("MUHF"), 2024},  {2, QStringLiteral("ISLF"), 2024},  {5, QStringLiteral("SMDF"), 2024},
                {2, QStringLiteral("ISLF"), 2018}};
    }
    void SetUp() override
    {
        OtoDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The office's own card may already be in the new database, so it is added only when
        // missing; a second one under the same code would clash or double the updates.
        if (count(QStringLiteral("SELECT COUNT(*) FROM Mukellef WHERE [Mükellef Kodu] = '( MALİ MÜŞAVİR )'")) == 0)
            client(MdlOto::maliMusavirKodu(), QStringLiteral("Ofis"));
        // The descriptions cross over. This text from the office's card ends up on the lines in
        // the client's ledger, and the client's own text, "Akdeniz", on those in the office's.
        run(QStringLiteral("UPDATE Mukellef SET [Soyadı (Ünvanı)] = 'Yıldız', [Adı] = 'Ayşe', [TC Kimlik No] = '11111111110', "
                           "[Vergi Dairesi] = '034250', [Entegrasyon Açıklama] = 'Müşavirlik ücreti' "
                           "WHERE [Mükellef Kodu] = '( MALİ MÜŞAVİR )'"));
        client(QStringLiteral("G"), QStringLiteral("Akdeniz Gıda"), 3, QStringLiteral("MUHF.muh"));
        client(QStringLiteral("B"), QStringLiteral("Bakkal"), 2, QStringLiteral("ISLF.isl"));
        client(QStringLiteral("S"), QStringLiteral("Serbest"), 5, QStringLiteral("SMDF.smd"));
        // These accounts serve both sides. The office's voucher takes its receivable, 120.01, from
        // the client's card, while the client's voucher takes expense, VAT, withholding and
        // payable from it.
        run(QStringLiteral("UPDATE Mukellef SET [Vergi Sicil No] = '1234567890', [Entegrasyon Açıklama] = 'Akdeniz', "
                           "[MuhKod Ftr Müşavir Karşılık (B)] = '120.01', [MuhKod Ftr Gider (B)] = '770.01', "
                           "[MuhKod Ftr Kdv (B)] = '191.01', [MuhKod Ftr Stopaj (A)] = '360.01', [MuhKod Ftr Karşılık (A)] = '320.01', "
                           "fld_02_giderBelgeTuruKoduæ = '13', fld_02_alisTuruKoduæ = '1', fld_02_giderKayitTuruKoduæ = '4', "
                           "fld_02_giderKayitAltTuruKoduæ = '179' WHERE [Mükellef Kodu] <> '( MALİ MÜŞAVİR )'"));
        // Leaves one row of office settings, so the revenue and VAT accounts and the rates that
        // posting reads are the ones set here.
        run(QStringLiteral("DELETE FROM OTO_Firma"));
        run(QStringLiteral("INSERT INTO OTO_Firma ( [Varsayılan Kdv Oranı], [Varsayılan Stopaj Oranı], fld_02_stopajKoduæ, "
                           "[MuhKod Ftr Matrah (A)], [MuhKod Ftr Kdv (A)], fld_02_gelirBelgeTuruKoduæ, fld_02_satisTuruKoduæ, "
                           "fld_02_gelirKayitTuruKoduæ, fld_02_gelirKayitAltTuruKoduæ ) "
                           "VALUES ( 20, 20, '021', '600.01', '391.01', '10', '1', '2', '9' )"));
        // Codes with a point become detail accounts (-1). The parents 120 and 770 are in the chart
        // but are not detail accounts, which the account test needs to tell a wrong level from a
        // missing code.
        const auto chart = [this](const qx::DbConnectionPtr &cn) {
            run(cn, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [İlk Yevmiye No] ) VALUES ( 'F', ?, ?, 1 )"),
                {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))});
            for (const char *c : {"120", "120.01", "191.01", "320.01", "360.01", "391.01", "600.01", "770", "770.01"})
                run(cn, QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
                    {QString::fromUtf8(c), QStringLiteral("H"), QString::fromUtf8(c).contains(u'.') ? -1 : 0});
        };
        // linked() finds the office's ledger through the link on its card, so office() has to run
        // before each lookup: with 3 the chart goes into OFMUH, with 5 the company row goes into
        // OFSMD. The fixture ends on 5, and each test sets the kind it needs.
        office(3);
        chart(linked(MdlOto::maliMusavirKodu()));
        chart(linked(QStringLiteral("G")));
        for (const char *code : {"B", "S"})
            firm(linked(QString::fromUtf8(code)), QString::fromUtf8(code) == QLatin1String("B") ? "ISL_Firma" : "SMD_Firma");
        office(5);
        firm(linked(MdlOto::maliMusavirKodu()), "SMD_Firma");
    }
    // Connections opened by linked() are closed before the base class tears down, so none is still
    // holding a company's database at that point.
    void TearDown() override
    {
        for (auto &cn : open_)
            cn->close();
        open_.clear();
        OtoDbTest::TearDown();
    }
    // Gives a business or freelance company its period, from first to 31 December of that year,
    // and an activity code. Without the code the e-ledger side refuses to post.
    void firm(const qx::DbConnectionPtr &cn, const char *table, const QDate &first = QDate(2024, 1, 1))
    {
        run(cn, QStringLiteral("INSERT INTO %1 ( [İlk Tarih], [Son Tarih], [Faaliyet Kodu] ) VALUES ( ?, ?, '0111' )").arg(QString::fromUtf8(table)),
            {qx::dayNumber(first), qx::dayNumber(QDate(first.year(), 12, 31))});
    }
    // The office issues invoices from a general ledger (3) or receipts from a freelance ledger (5).
    void office(int kind)
    {
        run(QStringLiteral("UPDATE Mukellef SET Entegrasyon = ?, [MUH Data Kaynağı] = ? WHERE [Mükellef Kodu] = '( MALİ MÜŞAVİR )'"),
            {kind, kind == 3 ? QStringLiteral("OFMUH.muh") : QStringLiteral("OFSMD.smd")});
        // The card and ortam_ must agree on the office's kind. The connection is taken last
        // because it is looked up through the link just written to the card.
        ortam_.ofis = year();
        ortam_.ofisEntegrasyon = kind;
        ortam_.musavir = linked(MdlOto::maliMusavirKodu());
    }
    // Opens the company a card points to, for the given year, and keeps the connection for
    // TearDown. A failure is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value; callers then get a null connection.
    qx::DbConnectionPtr linked(const QString &code, int y = 2024)
    {
        QString error;
        qx::DbConnectionPtr cn = MdlOto::CodeToMukCN(code, y, year(), &error);
        EXPECT_TRUE(cn) << error.toStdString();
        if (cn)
            open_.append(cn);
        return cn;
    }
    // Stores the document and returns the same data as the row a caller would hand to posting. The
    // stored row is needed because posting writes its links there. Both link fields start at 0,
    // meaning not posted yet. A test that makes several documents has to pass different ids.
    BelgeSatiri doc(const QString &code, double g, double v, double s, const QDate &d = QDate(2024, 3, 15), qint32 id = 1)
    {
        BelgeSatiri b{{"RowId", id},         {"Mükellef Kodu", code}, {"Tarih", d},         {"Evrak No", QStringLiteral("0042")},
                      {"fld_02_belgeSeriNoæ", QStringLiteral("A")}, {"Açıklama", QStringLiteral("Mart ücreti")},
                      {"Brüt Tutar", g},     {"Kdv Tutar", v},        {"Stopaj Tutar", s}, {"Mus_Ent_RowId", 0}, {"Muk_Ent_RowId", 0}};
        run(QStringLiteral("INSERT INTO Musavir_Gelir_Hareket ( RowId, [Mükellef Kodu], Tarih, [Evrak No], fld_02_belgeSeriNoæ, "
                           "[Brüt Tutar], [Kdv Tutar], [Stopaj Tutar] ) VALUES ( ?, ?, ?, '0042', 'A', ?, ?, ? )"),
            {id, code, d, g, v, s});
        return b;
    }
    // Detail lines come in the order they were written, each with the source program and voucher
    // type of its header, so one string checks the whole voucher.
    QString lines(const qx::DbConnectionPtr &cn, qint64 id)
    {
        return rows(cn, QStringLiteral("SELECT D.[Hesap Kodu], D.BA, D.Tutar, D.[Evrak No], D.[Evrak Türü], D.[Açıklama], A.[Kaynak Program], "
                                       "A.[Fiş Tipi] FROM MUH_YevmiyeDetay AS D INNER JOIN MUH_YevmiyeAna AS A ON A.RowID = D.YevmiyeRowID "
                                       "WHERE D.YevmiyeRowID = ? ORDER BY D.RowID"),
                    {id});
    }
    // Gives office|client, the ids of the two postings kept on the document. 0 stands for a side
    // that is not posted.
    QString links(qint32 id = 1)
    {
        return rows(QStringLiteral("SELECT Mus_Ent_RowId, Muk_Ent_RowId FROM Musavir_Gelir_Hareket WHERE RowId = ?"), {id});
    }
    MdlOto::EntegrasyonOrtami ortam_;
    QList<qx::DbConnectionPtr> open_;
};

TEST_P(OtoReceiptPostings, AnInvoiceIsCreditedInTheOfficesLedgerAndDebitedInTheClientsAsExpense)
{
    office(3);
    BelgeSatiri b = doc(QStringLiteral("G"), 1000, 200, 0);
    const MdlOto::EntegrasyonSonucu r = MdlOto::pf_str_entegrasyon(ortam_, &b, true, true);
    ASSERT_GT(r.musavir, 0) << r.mesaj.toStdString();
    ASSERT_GT(r.mukellef, 0) << r.mesaj.toStdString();
    EXPECT_TRUE(r.mesaj.isEmpty()) << r.mesaj.toStdString();
    EXPECT_EQ(links(), QStringLiteral("%1|%2").arg(r.musavir).arg(r.mukellef));
    // Revenue 1000 and VAT 200 are credits (BA 1) and the receivable of 1200 is the debit that
    // balances them. A-0042 joins the document's series and number, and the 4 after it marks an
    // invoice; a receipt has 1 there.
    EXPECT_EQ(lines(ortam_.musavir, r.musavir),
              QStringLiteral("600.01|1|1000|A-0042|4|Akdeniz|600|4;391.01|1|200|A-0042|4|Akdeniz|600|4;"
                             "120.01|0|1200|A-0042|4|Akdeniz|600|4"));
    // The mirror image in the client's books: expense 1000 and VAT 200 as debits against a payable
    // of 1200.
    EXPECT_EQ(lines(linked(QStringLiteral("G")), r.mukellef),
              QStringLiteral("770.01|0|1000|A-0042|4|Müşavirlik ücreti|600|4;191.01|0|200|A-0042|4|Müşavirlik ücreti|600|4;"
                             "320.01|1|1200|A-0042|4|Müşavirlik ücreti|600|4"));
}

TEST_P(OtoReceiptPostings, AReceiptInTheClientsLedgerCreditsTheWithholdingAndTheNetPayable)
{
    office(5);
    BelgeSatiri b = doc(QStringLiteral("G"), 1000, 200, 200);
    const MdlOto::EntegrasyonSonucu r = MdlOto::pf_str_entegrasyon(ortam_, &b, false, true);
    ASSERT_GT(r.mukellef, 0) << r.mesaj.toStdString();
    // Debits are 1000 + 200 = 1200. The client holds back 200 as withholding, so the payable is
    // 1200 - 200 = 1000 and the credits reach 1200 again.
    EXPECT_EQ(lines(linked(QStringLiteral("G")), r.mukellef),
              QStringLiteral("770.01|0|1000|A-0042|1|Müşavirlik ücreti|600|4;191.01|0|200|A-0042|1|Müşavirlik ücreti|600|4;"
                             "360.01|1|200|A-0042|1|Müşavirlik ücreti|600|4;320.01|1|1000|A-0042|1|Müşavirlik ücreti|600|4"));
    EXPECT_EQ(links(), QStringLiteral("0|%1").arg(r.mukellef)) << "the office side was not ticked";
}

TEST_P(OtoReceiptPostings, AReceiptIsAnIncomeDocumentOfTheOfficeAndAnExpenseDocumentOfItsEClients)
{
    office(5);
    const struct {
        const char *code;
        const char *mac, *dac;
    } cases[] = {{"B", "tbl_isl_giderMacæ", "tbl_isl_giderDacæ"}, {"S", "tbl_smd_giderMacæ", "tbl_smd_giderDacæ"}};
    // Both documents go into the same table, so the id rises with each client and links(id) reads
    // the right one.
    qint32 id = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        BelgeSatiri b = doc(QString::fromUtf8(c.code), 1000, 200, 200, QDate(2024, 3, 15), id);
        const MdlOto::EntegrasyonSonucu r = MdlOto::pf_str_entegrasyon(ortam_, &b, true, true);
        ASSERT_GT(r.musavir, 0) << r.mesaj.toStdString();
        ASSERT_GT(r.mukellef, 0) << r.mesaj.toStdString();
        EXPECT_EQ(links(id), QStringLiteral("%1|%2").arg(r.musavir).arg(r.mukellef));
        // The header in the office's income names the client as the other party, with the client's
        // tax number. Its reference is the id that posting returned.
        EXPECT_EQ(rows(ortam_.musavir,
                       QString::fromUtf8("SELECT fld_02_gelirBelgeTuruKoduæ, fld_02_belgeSeriNoæ, fld_02_belgeSiraNoæ, fld_02_tcknVknæ, "
                                         "fld_02_soyadæ, fld_02_belgeTutariæ, fld_00_specialæ, fld_02_belgeTarihiæ FROM tbl_smd_gelirMacæ "
                                         "WHERE fld_00_refæ = ?"),
                       {r.musavir}),
                  QStringLiteral("10|A|0042|1234567890|%1|1000|oto|%2").arg(b.value("Mükellef Kodu") == "B" ? "Bakkal" : "Serbest")
                      .arg(qx::dayNumber(QDate(2024, 3, 15))));
        // The detail row points back to its header through fld_01_refæ. The VAT rate and the sales
        // and withholding codes come from the office settings, the activity code from the office's
        // company, the description from the client's card.
        EXPECT_EQ(rows(ortam_.musavir,
                       QString::fromUtf8("SELECT fld_02_satisTuruKoduæ, fld_02_kdvOraniæ, fld_02_kdvæ, fld_02_stopajKoduæ, fld_02_stopajTutariæ, "
                                         "fld_02_tutaræ, fld_02_tevkifatUygulanmayanKoduæ, fld_02_naceKoduæ, fld_02_aciklamaæ "
                                         "FROM tbl_smd_gelirDacæ WHERE fld_01_refæ = ?"),
                       {r.musavir}),
                  QStringLiteral("1|20|200|021|200|1000|1100|0111|Akdeniz"));
        const qx::DbConnectionPtr client = linked(QString::fromUtf8(c.code));
        // Here the office is the other party, so the name and identity number come from its own
        // card. B and S differ only in the tables that take the document.
        EXPECT_EQ(rows(client,
                       QStringLiteral("SELECT fld_02_giderBelgeTuruKoduæ, fld_02_tcknVknæ, fld_02_soyadæ, fld_02_adæ, fld_00_specialæ FROM %1 "
                                      "WHERE fld_00_refæ = ?").arg(QString::fromUtf8(c.mac)),
                       {r.mukellef}),
                  QStringLiteral("13|11111111110|Yıldız|Ayşe|oto"));
        // The expense codes come from the client's card, not from the office settings that fill
        // the income side.
        EXPECT_EQ(rows(client,
                       QStringLiteral("SELECT fld_02_alisTuruKoduæ, fld_02_giderKayitAltTuruKoduæ, fld_02_kdvæ, fld_02_stopajTutariæ, "
                                      "fld_02_tutaræ, fld_02_naceKoduæ, fld_02_aciklamaæ FROM %1 WHERE fld_01_refæ = ?")
                           .arg(QString::fromUtf8(c.dac)),
                       {r.mukellef}),
                  QStringLiteral("1|179|200|200|1000|0111|Müşavirlik ücreti"));
        ++id;
    }
}

TEST_P(OtoReceiptPostings, EachAccountThatIsNoDetailAccountStopsItsSideWithItsReason)
{
    // Three ways for an account to be wrong: not in the chart (999.99, 999), empty, or present but
    // not a detail account (120, 770). The withholding row uses office 5, because the receipt is
    // the document with a withholding line.
    const struct {
        int office;
        const char *table, *field, *value;
        bool musavirSide;
        const char *reason;
    } cases[] = {
        {3, "OTO_Firma", "MuhKod Ftr Matrah (A)", "999.99", true, "Müşavir hesap kodları\r\nMatrah hesap kodu hatalı!"},
        {3, "OTO_Firma", "MuhKod Ftr Kdv (A)", "", true, "Müşavir hesap kodları\r\nKdv hesap kodu hatalı!"},
        {3, "Mukellef", "MuhKod Ftr Müşavir Karşılık (B)", "120", true, "Müşavir hesap kodları\r\nKarşılık hesap kodu hatalı!"},
        {3, "Mukellef", "MuhKod Ftr Gider (B)", "770", false, "Mükellef hesap kodları\r\nGider hesap kodu hatalı!"},
        {3, "Mukellef", "MuhKod Ftr Kdv (B)", "999", false, "Mükellef hesap kodları\r\nKdv (B) hesap kodu hatalı!"},
        {5, "Mukellef", "MuhKod Ftr Stopaj (A)", "", false, "Mükellef hesap kodları\r\nStopaj (A) hesap kodu hatalı!"},
        {3, "Mukellef", "MuhKod Ftr Karşılık (A)", "770", false, "Mükellef hesap kodları\r\nKarşılık (A) hesap kodu hatalı!"},
    };
    qint32 id = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        office(c.office);
        const QString set = QStringLiteral("UPDATE %1 SET [%2] = ?").arg(QString::fromUtf8(c.table), QString::fromUtf8(c.field));
        // The old value is kept and written back at the end of each round, so just one account is
        // wrong at a time and the message starts with the reason under test.
        const QVariant before = value(QStringLiteral("SELECT [%2] FROM %1 WHERE %3")
                                          .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.field),
                                               QString::fromUtf8(c.table) == QLatin1String("Mukellef") ? QStringLiteral("[Mükellef Kodu] = 'G'")
                                                                                                        : QStringLiteral("1 = 1")));
        run(set, {QString::fromUtf8(c.value)});
        BelgeSatiri b = doc(QStringLiteral("G"), 1000, 200, 200, QDate(2024, 3, 15), id);
        // Only the side whose account is broken gets posted. The other would succeed, write a link
        // and upset the 0|0 check.
        const MdlOto::EntegrasyonSonucu r = MdlOto::pf_str_entegrasyon(ortam_, &b, c.musavirSide, !c.musavirSide);
        EXPECT_EQ(c.musavirSide ? r.musavir : r.mukellef, 0);
        EXPECT_TRUE(r.mesaj.startsWith(QString::fromUtf8(c.reason))) << r.mesaj.toStdString();
        // The beginning of the message is the account at fault and the end says which integration
        // was not done. Only these two parts are compared, so text between them is free to vary.
        EXPECT_TRUE(r.mesaj.endsWith(c.musavirSide ? QStringLiteral("Müşavir hesap kodu hatalı.\r\nMüşavir Entegrasyonu Yapılamadı.\r\n")
                                                   : QStringLiteral("Mükellef Entegrasyonu Yapılamadı.\r\n")))
            << r.mesaj.toStdString();
        EXPECT_EQ(links(id), QStringLiteral("0|0"));
        run(set, {before});
        ++id;
    }
    // The last case leaves the office on 3, so ortam_.musavir is the general ledger that has this
    // table. It must hold no header from any of the refused postings.
    EXPECT_EQ(value(ortam_.musavir, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), 0);
}

TEST_P(OtoReceiptPostings, ADateTheCompanyDoesNotTakeOrAYearUpTo2018PostsNothing)
{
    const qx::DbConnectionPtr g = linked(QStringLiteral("G"));
    // Each of the first three rows moves one limit of G's company around a document dated
    // 15.03.2024. The print row uses that very day: a date equal to the official print is already
    // closed, and only later ones are taken.
    const struct {
        const char *name;
        QString sql;
        QVariant day;
        const char *code;
        QDate date;
    } cases[] = {
        {"before the first date", QStringLiteral("UPDATE MUH_Firma SET [İlk Tarih] = ?"), qx::dayNumber(QDate(2024, 4, 1)), "G", QDate(2024, 3, 15)},
        {"after the last date", QStringLiteral("UPDATE MUH_Firma SET [Son Tarih] = ?"), qx::dayNumber(QDate(2024, 3, 1)), "G", QDate(2024, 3, 15)},
        {"not after the official print", QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), qx::dayNumber(QDate(2024, 3, 15)), "G",
         QDate(2024, 3, 15)},
        {"a business company of 2018", QString(), QVariant(), "B", QDate(2018, 6, 1)},
    };
    office(3);
    // The 2018 company gets a period that covers the document and an activity code. The refusal
    // can then come only from the year, not from a missing company row.
    firm(linked(QStringLiteral("B"), 2018), "ISL_Firma", QDate(2018, 1, 1));
    qint32 id = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.sql.isEmpty()) {
            // Puts all three limits back before the case sets its own, so that an earlier row's
            // limit cannot be what refuses this one.
            run(g, QStringLiteral("UPDATE MUH_Firma SET [İlk Tarih] = ?, [Son Tarih] = ?, [Resmi Döküm Tarihi] = NULL"),
                {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))});
            run(g, c.sql, {c.day});
        }
        BelgeSatiri b = doc(QString::fromUtf8(c.code), 1000, 200, 0, c.date, id);
        const MdlOto::EntegrasyonSonucu r = MdlOto::pf_str_entegrasyon(ortam_, &b, false, true);
        EXPECT_EQ(r.mukellef, 0);
        // A refused date brings only this closing sentence, without a reason before it, unlike a
        // wrong account.
        EXPECT_EQ(r.mesaj, QStringLiteral("Mükellef Entegrasyonu Yapılamadı.\r\n"));
        EXPECT_EQ(links(id), QStringLiteral("0|0"));
        ++id;
    }
    EXPECT_EQ(value(g, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), 0);
    // The office's own company refuses the same way.
    run(ortam_.musavir, QStringLiteral("UPDATE MUH_Firma SET [İlk Tarih] = ?"), {qx::dayNumber(QDate(2024, 4, 1))});
    // id has moved past the ids used in the loop, so this document gets a row of its own.
    BelgeSatiri b = doc(QStringLiteral("G"), 1000, 200, 0, QDate(2024, 3, 15), id);
    const MdlOto::EntegrasyonSonucu r = MdlOto::pf_str_entegrasyon(ortam_, &b, true, false);
    EXPECT_EQ(r.musavir, 0);
    EXPECT_EQ(r.mesaj, QStringLiteral("Müşavir Entegrasyonu Yapılamadı.\r\n"));
}

TEST_P(OtoReceiptPostings, PostingAgainRewritesTheSameVoucher)
{
    office(3);
    BelgeSatiri b = doc(QStringLiteral("G"), 1000, 200, 0);
    const MdlOto::EntegrasyonSonucu first = MdlOto::pf_str_entegrasyon(ortam_, &b, true, true);
    ASSERT_GT(first.musavir, 0) << first.mesaj.toStdString();
    b.insert(QStringLiteral("Brüt Tutar"), 500.0);
    b.insert(QStringLiteral("Kdv Tutar"), 100.0);
    // The same row is posted again with only the amounts changed. Both sides return the ids of the
    // first posting, so neither ledger gains a second voucher.
    const MdlOto::EntegrasyonSonucu again = MdlOto::pf_str_entegrasyon(ortam_, &b, true, true);
    EXPECT_EQ(again.musavir, first.musavir);
    EXPECT_EQ(again.mukellef, first.mukellef);
    EXPECT_EQ(value(ortam_.musavir, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), 1);
    // Three lines, not six: the old ones are replaced, not added to. 500 and 100 now meet a
    // receivable of 600.
    EXPECT_EQ(rows(ortam_.musavir, QStringLiteral("SELECT [Hesap Kodu], Tutar FROM MUH_YevmiyeDetay ORDER BY RowID")),
              QStringLiteral("600.01|500;391.01|100;120.01|600"));
    // The header's totals are rewritten together with the lines; stale ones would still show 1200.
    EXPECT_EQ(rows(ortam_.musavir, QStringLiteral("SELECT [Borç], [Alacak] FROM MUH_YevmiyeAna")), QStringLiteral("600|600"));
}

TEST_P(OtoReceiptPostings, ASentELedgerDocumentStaysFlaggedDeletedAndANewOneTakesItsPlace)
{
    office(5);
    BelgeSatiri b = doc(QStringLiteral("S"), 1000, 200, 200);
    const MdlOto::EntegrasyonSonucu first = MdlOto::pf_str_entegrasyon(ortam_, &b, true, false);
    ASSERT_GT(first.musavir, 0) << first.mesaj.toStdString();
    // Not sent yet: rewritten in place.
    b.insert(QStringLiteral("Brüt Tutar"), 800.0);
    EXPECT_EQ(MdlOto::pf_str_entegrasyon(ortam_, &b, true, false).musavir, first.musavir);
    // A value in fld_02_idæ marks the document as sent. From here on posting must not rewrite it,
    // whereas the change to 800 just above was still made in place.
    run(ortam_.musavir, QString::fromUtf8("UPDATE tbl_smd_gelirMacæ SET fld_02_idæ = 'GIB-1' WHERE fld_00_refæ = ?"), {first.musavir});
    b.insert(QStringLiteral("Brüt Tutar"), 900.0);
    const MdlOto::EntegrasyonSonucu again = MdlOto::pf_str_entegrasyon(ortam_, &b, true, false);
    ASSERT_GT(again.musavir, 0) << again.mesaj.toStdString();
    EXPECT_NE(again.musavir, first.musavir);
    // The document now links to the replacement, so a later posting or deletion acts on the new
    // one.
    EXPECT_EQ(links(), QStringLiteral("%1|0").arg(again.musavir));
    // The sent document keeps its 800 and gets the deleted flag -1, and the new one carries 900.
    // Ordering by reference puts the sent one first because the replacement has the higher
    // reference.
    EXPECT_EQ(rows(ortam_.musavir, QString::fromUtf8("SELECT H.fld_00_refæ, H.fld_02_deletedæ, D.fld_02_tutaræ FROM tbl_smd_gelirMacæ AS H "
                                                     "INNER JOIN tbl_smd_gelirDacæ AS D ON D.fld_01_refæ = H.fld_00_refæ ORDER BY H.fld_00_refæ")),
              QStringLiteral("%1|-1|800;%2|0|900").arg(first.musavir).arg(again.musavir));
}

TEST_P(OtoReceiptPostings, AVoucherWhoseLinesDoNotBalanceIsNotPosted)
{
    office(3);
    // A negative VAT drops its line, so the receivable (gross + VAT) no longer meets the revenue.
    BelgeSatiri b = doc(QStringLiteral("G"), 1000, -200, 0);
    const MdlOto::EntegrasyonSonucu r = MdlOto::pf_str_entegrasyon(ortam_, &b, true, false);
    EXPECT_EQ(r.musavir, 0);
    // The receivable is 1000 - 200 = 800 on the debit side, and the revenue of 1000 is the only
    // credit left. The message names both totals, and nothing is written, neither header nor link.
    EXPECT_EQ(r.mesaj, QStringLiteral("Fişin borç (800.00) ve alacak (1000.00) toplamları tutmuyor.\r\nMüşavir Entegrasyonu Yapılamadı.\r\n"));
    EXPECT_EQ(value(ortam_.musavir, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), 0);
    EXPECT_EQ(links(), QStringLiteral("0|0"));
}

TEST_P(OtoReceiptPostings, AMissingActivityCodeStopsTheELedgerSide)
{
    office(5);
    run(ortam_.musavir, QStringLiteral("UPDATE SMD_Firma SET [Faaliyet Kodu] = NULL"));
    run(linked(QStringLiteral("B")), QStringLiteral("UPDATE ISL_Firma SET [Faaliyet Kodu] = NULL"));
    BelgeSatiri b = doc(QStringLiteral("B"), 1000, 200, 200);
    const MdlOto::EntegrasyonSonucu r = MdlOto::pf_str_entegrasyon(ortam_, &b, true, true);
    EXPECT_EQ(r.musavir, 0);
    EXPECT_EQ(r.mukellef, 0);
    // Both sides were ticked and both reasons appear, the office's first. A refusal on the office
    // side does not keep the client side from being tried.
    EXPECT_EQ(r.mesaj, QStringLiteral("Müşavir 'Faaliyet Kodu' girilmeli!..\r\nMüşavir Entegrasyonu Yapılamadı.\r\n"
                                      "Entegrasyon firma 'Faaliyet Kodu' girilmeli!..\r\nMükellef Entegrasyonu Yapılamadı.\r\n"));
}

TEST_P(OtoReceiptPostings, DeletingADocumentRemovesItsPostingsFirst)
{
    office(5);
    // Two documents of different kinds: S keeps an e-ledger, where a sent document may only be
    // flagged, and G a general ledger, where the voucher can be removed.
    BelgeSatiri sent = doc(QStringLiteral("S"), 1000, 200, 200, QDate(2024, 3, 15), 1);
    BelgeSatiri fresh = doc(QStringLiteral("G"), 1000, 200, 200, QDate(2024, 3, 16), 2);
    const MdlOto::EntegrasyonSonucu a = MdlOto::pf_str_entegrasyon(ortam_, &sent, true, true);
    const MdlOto::EntegrasyonSonucu c = MdlOto::pf_str_entegrasyon(ortam_, &fresh, true, true);
    // One id of 0 makes the product 0, so this single check covers all four postings.
    ASSERT_GT(a.musavir * a.mukellef * c.musavir * c.mukellef, 0) << (a.mesaj + c.mesaj).toStdString();
    // Only the office's side of document 1 is marked as sent. Its expense document at client S is
    // not, so that one is expected to vanish completely.
    run(ortam_.musavir, QString::fromUtf8("UPDATE tbl_smd_gelirMacæ SET fld_02_idæ = 'GIB-1' WHERE fld_00_refæ = ?"), {a.musavir});

    QString error;
    ASSERT_TRUE(MdlOto::belgeVeEntegrasyonSil(ortam_, 1, &error)) << error.toStdString();
    ASSERT_TRUE(MdlOto::belgeVeEntegrasyonSil(ortam_, 2, &error)) << error.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Musavir_Gelir_Hareket")), 0);
    // Both documents had an income header in this ledger, so the one remaining row covers both
    // outcomes. The detail row of the removed one is checked next, since a leftover there would
    // have no header.
    EXPECT_EQ(rows(ortam_.musavir, QString::fromUtf8("SELECT fld_00_refæ, fld_02_deletedæ FROM tbl_smd_gelirMacæ")),
              QStringLiteral("%1|-1").arg(a.musavir))
        << "the sent one flagged, the other gone";
    EXPECT_EQ(value(ortam_.musavir, QString::fromUtf8("SELECT COUNT(*) FROM tbl_smd_gelirDacæ WHERE fld_01_refæ = ?"), {c.musavir}).toInt(), 0);
    EXPECT_EQ(value(linked(QStringLiteral("S")), QString::fromUtf8("SELECT COUNT(*) FROM tbl_smd_giderMacæ")).toInt(), 0);
    const qx::DbConnectionPtr g = linked(QStringLiteral("G"));
    EXPECT_EQ(value(g, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), 0);
    // The voucher's lines have to go with its header, or they would stay in the client's ledger
    // without a voucher.
    EXPECT_EQ(value(g, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay")).toInt(), 0);
}

TEST_P(OtoReceiptPostings, AFailedRemovalKeepsTheDocumentAndNamesTheSide)
{
    office(3);
    BelgeSatiri b = doc(QStringLiteral("G"), 1000, 200, 0);
    const MdlOto::EntegrasyonSonucu r = MdlOto::pf_str_entegrasyon(ortam_, &b, true, true);
    ASSERT_GT(r.musavir * r.mukellef, 0) << r.mesaj.toStdString();
    // The client's company is gone from its folder link.
    run(QStringLiteral("UPDATE Mukellef SET [MUH Data Kaynağı] = 'YOK.muh' WHERE [Mükellef Kodu] = 'G'"));
    QString error;
    EXPECT_FALSE(MdlOto::belgeVeEntegrasyonSil(ortam_, 1, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Mükellef entegrasyonu silinemedi: "))) << error.toStdString();
    // The office's side is removed first and its link set to 0 before the client's side fails. The
    // document stays with the client's id, so it still shows which posting is left.
    EXPECT_EQ(links(), QStringLiteral("0|%1").arg(r.mukellef)) << "the office posting is gone and unlinked, the client's kept";
    EXPECT_EQ(value(ortam_.musavir, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna")).toInt(), 0);
}

QUXOR_ENGINE_SUITE(OtoReceiptPostings);

}  // namespace
