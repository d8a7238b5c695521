// The statements' notes, their texts, the manual values and the report rows
// of the statements window, on both engines.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/core/MdlMuhasebe_DipNot.h"
#include "muh/core/MdlMuhasebe_TabloRapor.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "muh/core/MuhDb.h"

#include <QtCore/QFileInfo>

namespace {

using namespace MdlMuhasebe;

// Works on two databases: the note catalogue is in the common one and is replaced by five known
// entries, while the notes themselves go to MUH_Dipnot in the year's database.
class StatementNotes : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        // A failed ASSERT or a skip in the base set-up only returns from that function, so it has
        // to be asked for here before the connections are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
        // The existing catalogue is emptied first, so that names and order in the texts depend on
        // the entries below alone.
        run(common, QStringLiteral("DELETE FROM MUH_XX_DipNot"));
        // GB is 1 for the income statement and 2 for the balance sheet. Kind dipnot1 is a note
        // with a single value, the other kinds hold a table. The name of G2 is longer than 62
        // characters on purpose, to force it to be cut.
        for (const auto &[gb, sira, kod, ad, tip] :
             {std::tuple{1, 10, "G1", "Dönemin amortisman giderleri", "dipnot1"},
              std::tuple{1, 20, "G2", "Bu ad altmış iki karakteri aşan uzun bir dipnot adıdır ve kesilerek üç nokta ile biter", "dipnot1"},
              std::tuple{2, 10, "1", "Kayıtlı sermaye tavanı", "dipnot1"}, std::tuple{2, 70, "7", "Kasa ve bankadaki döviz mevcutları", "dipnot2"},
              std::tuple{2, 150, "15", "Ortakların payları", "dipnot4"}})
            run(common, QStringLiteral("INSERT INTO MUH_XX_DipNot ( GB, [SıraNo], Kodu, [Adı], BlTipi ) VALUES ( ?, ?, ?, ?, ? )"),
                {gb, sira, QString::fromUtf8(kod), QString::fromUtf8(ad), QString::fromUtf8(tip)});
    }
    // Grid01 holds the note's own row; Grid02 to Grid05 hold the table rows of kinds dipnot2 to
    // dipnot5, with the cells packed into one string.
    void note(int gb, int donem, int sira, const char *kod, const char *tipi, const char *grid, const QString &values)
    {
        // The bound values follow the column list, which puts the order number before the period
        // and the statement, unlike the parameters of this helper.
        run(QStringLiteral("INSERT INTO MUH_Dipnot ( [SıraNo], [Dönem], GB, Kodu, Tipi, Grid, [Values] ) VALUES ( ?, ?, ?, ?, ?, ?, ? )"),
            {sira, donem, gb, QString::fromUtf8(kod), QString::fromUtf8(tipi), QString::fromUtf8(grid), values});
    }
    qint64 noteId(const char *kod, int donem)
    {
        // Table rows share the code and period of their note, so the grid is needed to hit the
        // note's own row, which is the one dipNotSil is given.
        return value(QStringLiteral("SELECT RowID FROM MUH_Dipnot WHERE Kodu = ? AND [Dönem] = ? AND Grid = 'Grid01'"),
                     {QString::fromUtf8(kod), donem})
            .toLongLong();
    }
};

TEST_P(StatementNotes, TheIncomeStatementTextFitsNamesAndValues)
{
    EXPECT_EQ(GelirTablo_DipNotText(4, 94), QString());  // no notes
    // G2 is stored before G1 but has the higher order number, so the text must sort by that number
    // and not by the order of insertion.
    note(1, 4, 20, "G2", "dipnot1", "Grid01", QStringLiteral("12.500,00"));
    note(1, 4, 10, "G1", "dipnot1", "Grid01", QStringLiteral("3.000,00"));
    note(1, 4, 30, "XX", "dipnot1", "Grid01", QStringLiteral("7"));   // not in the catalogue
    note(1, 4, 40, "G1", "dipnot1", "Grid01", QString());             // no value
    note(1, 3, 10, "G1", "dipnot1", "Grid01", QStringLiteral("999")); // another period
    const QStringList lines = GelirTablo_DipNotText(4, 94).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);  // three lines and the empty rest after the last CR LF
    // Width 94 gives (94 - 1) / 3 = 31 for the value and twice that, 62, for the name, with the
    // colon between them.
    EXPECT_EQ(lines[0], QStringLiteral("Dönemin amortisman giderleri").leftJustified(62) + u':' +
                            QStringLiteral("3.000,00").rightJustified(31));
    EXPECT_EQ(lines[1].size(), 94);
    // A name that is too long keeps its first 59 characters and the three dots fill it up to 62,
    // so the colons stay in one column.
    EXPECT_TRUE(lines[1].left(62).endsWith(QStringLiteral("..."))) << lines[1].toStdString();
    // A note whose code has left the catalogue still shows its value, with blanks for the name.
    EXPECT_EQ(lines[2], QString(62, u' ') + u':' + QStringLiteral("7").rightJustified(31));
    EXPECT_EQ(lines[3], QString());
    // c = (width - 1) / 3: width 10 gives a name of 6 and a value of 3.
    EXPECT_TRUE(GelirTablo_DipNotText(4, 10).startsWith(QStringLiteral("Dön...:3.0\r\n"))) << GelirTablo_DipNotText(4, 10).toStdString();
}

TEST_P(StatementNotes, TheBalanceSheetTextHasValuesTablesAndHeadings)
{
    EXPECT_EQ(Bilanco_DipNotText(2, QStringLiteral("|"), QStringLiteral("-")), QString());
    // The captions of the table notes come from these heading rows, so they have to be written
    // before the text is built.
    ASSERT_TRUE(dipNotBasliklariYaz(year(), 2, {}));
    note(2, 2, 10, "1", "dipnot1", "Grid01", QStringLiteral("250000"));
    note(2, 2, 70, "7", "dipnot2", "Grid01", QString());
    note(2, 2, 150, "15", "dipnot4", "Grid01", QString());
    note(2, 2, 152, "15", "dipnot4", "Grid04", QStringLiteral("Ali Veli|40|40000"));
    // This row has one cell fewer than its heading. Columns are sized by the cells of each row:
    // (95 - 2) / 2 = 46.5 gives 46 here, while (95 - 3) / 3 = 30.67 gives 31 for the full row.
    note(2, 2, 152, "15", "dipnot4", "Grid04", QStringLiteral("Ayşe|60"));  // two cells
    const QStringList l = Bilanco_DipNotText(2, QStringLiteral("|"), QStringLiteral("-")).split(QStringLiteral("\r\n"));
    // One line for the single value, three for the table without rows, five for the table with two
    // rows, and the empty rest after the last CR LF.
    ASSERT_EQ(l.size(), 10) << l.join(u'\n').toStdString();
    // The balance sheet uses fixed widths of 60 and 33 around the colon, not the 62 and 31 of the
    // income statement.
    EXPECT_EQ(l[0], QStringLiteral("Kayıtlı sermaye tavanı").leftJustified(60) + u':' + QStringLiteral("250000").rightJustified(33));
    // A table note without rows: its name, the fill line and its heading.
    EXPECT_EQ(l[1], QStringLiteral("Kasa ve bankadaki döviz mevcutları").leftJustified(60));
    EXPECT_EQ(l[2], QString(96, u'-'));
    // Four captions centred in columns of (95 - 4) / 4 = 23, three in 31.
    EXPECT_EQ(l[3].size(), 4 * 24);
    // The caption has 11 characters, so 12 of the 23 are spare and 6 go on each side.
    EXPECT_TRUE(l[3].startsWith(QString(6, u' ') + QStringLiteral("Döviz Cinsi") + QString(6, u' ') + u'|')) << l[3].toStdString();
    EXPECT_EQ(l[4], QStringLiteral("Ortakların payları").leftJustified(60));
    EXPECT_EQ(l[5], QString(96, u'-'));
    EXPECT_TRUE(l[6].startsWith(QString(14, u' ') + QStringLiteral("Adı") + QString(14, u' ') + u'|')) << l[6].toStdString();
    // Stored cells are set to the left, while the captions above them are centred.
    EXPECT_EQ(l[7], QStringLiteral("Ali Veli").leftJustified(31) + u'|' + QStringLiteral("40").leftJustified(31) + u'|' +
                        QStringLiteral("40000").leftJustified(31) + u'|');
    EXPECT_EQ(l[8], QStringLiteral("Ayşe").leftJustified(46) + u'|' + QStringLiteral("60").leftJustified(46) + u'|');
    // The report's call: blanks for the separator and the fill.
    EXPECT_TRUE(Bilanco_DipNotText(2, QStringLiteral(" "), QStringLiteral(" ")).contains(QString(96, u' ')));
    QString name;
    ASSERT_TRUE(DipNot_CodeToName(QStringLiteral("15"), &name));
    EXPECT_EQ(name, QStringLiteral("Ortakların payları"));
    // An unknown code is not an error: the call returns true and empties the name, so a caller
    // must look at the name to know whether the code was found.
    ASSERT_TRUE(DipNot_CodeToName(QStringLiteral("nope"), &name));
    EXPECT_EQ(name, QString());
}

TEST_P(StatementNotes, AddingDeletingAndHeadingRows)
{
    const DipNotKatalog k{QStringLiteral("15"), QStringLiteral("Ortakların payları"), QStringLiteral("dipnot4"), 150};
    QString err;
    ASSERT_EQ(dipNotEkle(year(), 2, 4, k, &err), DipNotSonuc::Tamam) << err.toStdString();
    // A note may be used once per period and statement. The second attempt is refused with a
    // message and, as the count below shows, adds no row.
    EXPECT_EQ(dipNotEkle(year(), 2, 4, k, &err), DipNotSonuc::Kullanilmis);
    EXPECT_EQ(err, QStringLiteral("Bu dipnot daha önce kullanılmış!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot WHERE Kodu = '15'")), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT [SıraNo], Tipi, Grid, GB FROM MUH_Dipnot")), QStringLiteral("150|dipnot4|Grid01|2"));
    EXPECT_EQ(dipNotEkle(year(), 2, 3, k, &err), DipNotSonuc::Tamam);  // another period may have it

    // Every opening rewrites the four heading rows of its statement.
    ASSERT_TRUE(dipNotBasliklariYaz(year(), 2, {{QStringLiteral("X")}}));
    // Passing no captions brings back the built-in ones. Since the old rows are replaced and not
    // added to, the X of the call before is gone and four rows remain.
    ASSERT_TRUE(dipNotBasliklariYaz(year(), 2, {}, &err)) << err.toStdString();
    ASSERT_TRUE(dipNotBasliklariYaz(year(), 1, {}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipi, Grid, [Values] FROM MUH_Dipnot WHERE [Dönem] = 0 AND GB = 2 ORDER BY RowID")),
              QStringLiteral("dipnot2|Grid02|Döviz Cinsi|Miktar|TL Kuru|Toplam Tutar;dipnot3|Grid03|Türü|Tertibi|Adedi|Üsleri|"
                             "Toplam Tutar;dipnot4|Grid04|Adı|Pay Oranı|Pay Tutarı;dipnot5|Grid05|Adı|Pay Oranı|Toplam "
                             "Sermayesi|Son Dönem Karı"));

    // Deleting a table note takes its rows of that period only; the headings stay.
    DipNotSatir r;
    r.kodu = QStringLiteral("15");
    r.tipi = QStringLiteral("dipnot4");
    r.gb = 2;
    r.donem = 4;
    r.siraNo = 152;
    // The share is typed with a decimal comma but stored with a point, so \"50,5\" comes back as
    // 50.5.
    r.cells = {QStringLiteral("Ali"), QStringLiteral("50,5"), 1000};
    ASSERT_EQ(dipNotSatirKaydet(year(), r, &err), DipNotSonuc::Tamam) << err.toStdString();
    EXPECT_GT(r.rowId, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT [Values] FROM MUH_Dipnot WHERE RowID = ?"), {r.rowId}).toString(),
              QStringLiteral("Ali|50.5|1000"));
    // Saving has put the new row's id into r. It must be cleared, or the next save would change
    // the period 4 row instead of adding one for period 3.
    r.rowId = 0;
    r.donem = 3;
    ASSERT_EQ(dipNotSatirKaydet(year(), r), DipNotSonuc::Tamam);
    ASSERT_TRUE(dipNotSil(year(), noteId("15", 4), &err)) << err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot WHERE [Dönem] = 4")), 0);
    // The note's own row and its one table row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot WHERE [Dönem] = 3")), 2);
    // Four heading rows for each of the two statements, kept under period 0, which is why deleting
    // by period does not reach them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot WHERE [Dönem] = 0")), 8);
}

TEST_P(StatementNotes, CurrencyRowsAreCheckedAndPacked)
{
    DipNotSatir base;
    base.kodu = QStringLiteral("7");
    base.tipi = QStringLiteral("dipnot2");
    base.gb = 2;
    base.donem = 4;
    base.siraNo = 72;
    QString err;
    // Each call starts from a copy of base, which has no row id, and so asks for a new row. The
    // saved copy is returned with its id, which lets the test edit that row later.
    const auto save = [&](const QVariant &cur, const QVariant &amount, const QVariant &rate) {
        DipNotSatir r = base;
        r.cells = {cur, amount, rate};
        const DipNotSonuc s = dipNotSatirKaydet(year(), r, &err);
        return std::pair{s, r};
    };
    // A zero amount and a zero rate have a result of their own, apart from Hata, so the caller can
    // tell them from a missing currency.
    EXPECT_EQ(save(840, 0, 32.5).first, DipNotSonuc::Sifir);
    EXPECT_EQ(save(840, 100, 0).first, DipNotSonuc::Sifir);
    EXPECT_EQ(save(QVariant(), 100, 2).first, DipNotSonuc::Hata);  // no currency chosen
    EXPECT_EQ(err, QStringLiteral("Döviz cinsi seçilmelidir!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot")), 0);
    auto [s1, usd] = save(840, 100, 32.12345);
    ASSERT_EQ(s1, DipNotSonuc::Tamam) << err.toStdString();
    // The fourth cell is worked out by the save: 100 x 32.12345 = 3212.345, stored with two
    // decimals as 3212.35. The rate keeps all its digits.
    EXPECT_EQ(value(QStringLiteral("SELECT [Values] FROM MUH_Dipnot WHERE RowID = ?"), {usd.rowId}).toString(),
              QStringLiteral("840|100|32.12345|3212.35"));
    EXPECT_EQ(save(840, 5, 1).first, DipNotSonuc::DovizKullanilmis);
    EXPECT_EQ(err, QStringLiteral("Bu döviz kuru daha önce kullanılmış!"));
    // Codes that begin alike are different currencies.
    EXPECT_EQ(save(36, 5, 20).first, DipNotSonuc::Tamam);
    // 36 is already stored, so comparing only the beginning of the packed text would wrongly
    // refuse 364.
    EXPECT_EQ(save(364, 5, 0.01).first, DipNotSonuc::Tamam);
    // An edited row keeps its own currency.
    usd.cells = {840, 200, 32};
    EXPECT_EQ(dipNotSatirKaydet(year(), usd, &err), DipNotSonuc::Tamam) << err.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT [Values] FROM MUH_Dipnot WHERE RowID = ?"), {usd.rowId}).toString(),
              QStringLiteral("840|200|32|6400"));
    // One row for each of the three currencies; the edit changed its row in place and the refused
    // saves left nothing behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot")), 3);

    // Showing a stored row: the kind's number of cells, amounts as numbers.
    EXPECT_EQ(dipNotSatirAc(2, QStringLiteral("840|200|32|6400")), (QVariantList{QStringLiteral("840"), 200.0, 32.0, 6400.0}));
    // A row with the wrong number of cells gives an empty list and not a partly filled one: kind 2
    // needs four cells and kind 4 needs three.
    EXPECT_TRUE(dipNotSatirAc(2, QStringLiteral("840|200|32")).isEmpty());
    EXPECT_TRUE(dipNotSatirAc(4, QStringLiteral("a|b|c|d")).isEmpty());
    EXPECT_EQ(dipNotSatirAc(3, QStringLiteral("Nama|A|10|5|1000.5")).value(4), QVariant(1000.5));
}

TEST_P(StatementNotes, ManualStatementValuesKeepTheirSignRuleAndSides)
{
    const struct
    {
        double typed;
        // The rule sets the sign and does not multiply by it: -1 makes the value negative, 1 makes
        // it positive and 0 leaves it as typed. So -150 under rule -1 stays -150 and does not turn
        // into 150.
        int rule;
        double stored;
    } cases[] = {{150, -1, -150}, {-150, -1, -150}, {-150, 1, 150}, {150, 1, 150}, {-150, 0, -150}, {0, -1, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(tabloManuelKural(c.typed, c.rule), c.stored) << c.typed << " " << c.rule;

    QList<TabloManuelSatir> lines;
    QString err;
    ASSERT_TRUE(tabloManuelSatirlar(2, 2024, 4, &lines, &err)) << err.toStdString();
    ASSERT_FALSE(lines.isEmpty());
    QStringList sides;
    const TabloManuelSatir *verilenCek = nullptr;
    for (const TabloManuelSatir &l : lines) {
        // Notes a side only when it changes from the line before. The expected two entries
        // therefore also prove the order: mixed sides would give a longer list.
        if (sides.isEmpty() || sides.last() != l.aktifPasif)
            sides << l.aktifPasif;
        EXPECT_EQ(l.muhKod.size(), 3) << l.muhKod.toStdString();
        // The pointer refers to an element of lines, so it may be used only until the list is
        // filled again further down.
        if (l.muhKod == QLatin1String("103"))
            verilenCek = &l;
    }
    EXPECT_EQ(sides, (QStringList{QStringLiteral("Aktif"), QStringLiteral("Pasif")}));
    ASSERT_TRUE(verilenCek);
    EXPECT_EQ(verilenCek->kural, -1);
    ASSERT_TRUE(tabloManuelYaz(2, 2024, 4, verilenCek->xmlKod, tabloManuelKural(150, verilenCek->kural), &err)) << err.toStdString();
    EXPECT_DOUBLE_EQ(value(mdlQuxorDB::puCn_ado(6), QStringLiteral("SELECT [Dönem 4] FROM [2024_Bilanco] WHERE XMLKod = ?"),
                           {verilenCek->xmlKod})
                         .toDouble(),
                     -150);
    ASSERT_TRUE(tabloManuelSatirlar(2, 2024, 4, &lines, &err));
    for (const TabloManuelSatir &l : lines) {
        if (l.muhKod == QLatin1String("103")) {
            EXPECT_DOUBLE_EQ(l.tutar, -150);
        }
    }
    // The income statement has no sides; an unknown line is refused.
    ASSERT_TRUE(tabloManuelSatirlar(1, 2024, 1, &lines, &err));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().aktifPasif.isEmpty());
    // The line code must exist in the statement; otherwise nothing is accepted and a message is
    // set.
    EXPECT_FALSE(tabloManuelYaz(1, 2024, 1, QStringLiteral("nope"), 1, &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST_P(StatementNotes, ManualClosingValuesStartFromTheDebitBalance)
{
    voucher(1, QDate(2024, 1, 10), 4, {{"320.01", 0, 500}, {"100.01", 1, 500}});
    voucher(2, QDate(2024, 2, 10), 4, {{"100.01", 0, 200}, {"320.01", 1, 200}});
    // Leaves 320.02 with a credit balance of 900, for which the proposed value must be 0 and not
    // -900.
    voucher(3, QDate(2024, 2, 11), 4, {{"100.01", 0, 900}, {"320.02", 1, 900}});
    voucher(4, QDate(2024, 6, 1), 4, {{"320.02", 0, 900}, {"100.01", 1, 900}});  // after the day
    voucher(5, QDate(2024, 2, 12), 4, {{"320.02", 0, 77}, {"100.01", 1, 77}}, false);
    account(QStringLiteral("320.03"), QStringLiteral("SATICI C"), true);
    const qx::DbConnectionPtr cn = year();
    // The code is trimmed first. A group account becomes a pattern for the accounts below it, a
    // detail account stands for itself, and an unknown code gives an empty pattern.
    EXPECT_EQ(DSM_HesapDeseni(cn, QStringLiteral(" 320 ")), QStringLiteral("320%"));
    EXPECT_EQ(DSM_HesapDeseni(cn, QStringLiteral("320.01")), QStringLiteral("320.01"));
    EXPECT_EQ(DSM_HesapDeseni(cn, QStringLiteral("999")), QString());
    QList<DsmSatir> l;
    QString err;
    ASSERT_TRUE(DSM_Liste(cn, QStringLiteral("320%"), QDate(2024, 3, 31), false, &l, &err)) << err.toStdString();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].kodu, QStringLiteral("320.01"));
    EXPECT_DOUBLE_EQ(l[0].borc.toDouble(), 500);
    EXPECT_DOUBLE_EQ(l[0].alacak.toDouble(), 200);
    // Debit 500 less credit 200; the proposal is the debit balance on the given day.
    EXPECT_DOUBLE_EQ(l[0].deger, 300);
    EXPECT_DOUBLE_EQ(l[1].deger, 0);  // a credit balance
    EXPECT_TRUE(l[2].borc.isNull() && l[2].alacak.isNull());  // no movement
    EXPECT_DOUBLE_EQ(l[2].deger, 0);
    // Only accounts with movement: netting to zero still counts.
    voucher(6, QDate(2024, 3, 1), 4, {{"320.03", 0, 10}, {"100.01", 1, 10}});
    voucher(7, QDate(2024, 3, 2), 4, {{"100.01", 0, 10}, {"320.03", 1, 10}});
    account(QStringLiteral("320.04"), QStringLiteral("SATICI D"), true);
    // With the flag set, 320.04 is dropped because it has no movement. 320.02 and 320.03 stay
    // although their value is 0, so the filter must look at movement and not at the balance.
    ASSERT_TRUE(DSM_Liste(cn, QStringLiteral("320%"), QDate(2024, 3, 31), true, &l, &err));
    QStringList codes;
    for (const DsmSatir &s : l)
        codes << s.kodu;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("320.01"), QStringLiteral("320.02"), QStringLiteral("320.03")}));
    // A pattern without matches is a success with an empty list; the rows of the previous call are
    // cleared.
    ASSERT_TRUE(DSM_Liste(cn, QStringLiteral("7%"), QDate(2024, 3, 31), false, &l, &err));
    EXPECT_TRUE(l.isEmpty());
    // The row refresh of a group account up to the day.
    DsmToplam t;
    ASSERT_TRUE(DSonuManuelToplam(cn, QStringLiteral("320"), QDate(2024, 12, 31), &t, &err));
    // Debits are 500 + 900 + 10 = 1410 and credits 200 + 900 + 10 = 1110. The June voucher now
    // falls within the range, while the 77 stay out. The balance is netted over the whole group,
    // unlike the per-account values above.
    EXPECT_DOUBLE_EQ(t.borc, 1410);
    EXPECT_DOUBLE_EQ(t.alacak, 1110);
    EXPECT_DOUBLE_EQ(t.bakiye, 300);
}

TEST_P(StatementNotes, TheReportRowsFollowTheCardOptions)
{
    voucher(1, QDate(2024, 1, 1), 1, {{"100.01", 0, 5000}, {"500", 1, 5000}});
    voucher(2, QDate(2024, 2, 1), 4, {{"120", 0, 1000}, {"600", 1, 1000}});
    qx::DbStatus st;
    ASSERT_TRUE(Tablo_BilancoOku(4, &st)) << st.message.toStdString();
    ASSERT_EQ(Tablo_GelirOku(4, false, &st), 0) << st.message.toStdString();
    // Each call has the report rows built in a work database of their own, reads them with one
    // query and removes that database again. An empty path means that the building failed.
    // Failures use EXPECT and a plain return because ASSERT cannot be used in a function that
    // returns a value.
    const auto read = [&](const TabloRaporSecenek &s, const QString &sql) {
        QString err;
        const QString p = tabloRaporHazirla(s, &err);
        EXPECT_FALSE(p.isEmpty()) << err.toStdString();
        if (p.isEmpty())
            return QString();
        qx::DbConnectionPtr work = qx::DbConnection::open(p, year()->engine());
        const QString out = rows(work, sql);
        // The connection is closed and its last reference dropped before the removal, since a
        // database still in use may refuse to be deleted.
        work->close();
        work.reset();
        EXPECT_TRUE(qx::DbConnection::remove(p, year()->engine()));
        // Only for SQLite is the path sure to be a file on disk, so the check for its absence is
        // limited to that engine.
        EXPECT_FALSE(QFileInfo::exists(p) && year()->engine() == qx::DbEngine::Sqlite);
        return out;
    };
    TabloRaporSecenek s;
    s.formTip = 1;
    s.yil = 2024;
    s.donem = 4;
    // Without further options only lines that have a value are listed; the Bold rows are left out
    // of the query because they are totals.
    const QString detay = read(s, QStringLiteral("SELECT MUHKod, [Cari Dönem] FROM RPR_GTABLO WHERE RowStyle <> 'Bold' ORDER BY Sira"));
    EXPECT_EQ(detay, QStringLiteral("600|1000"));
    s.calismayan = true;
    // Rows are joined with semicolons, so more than ten of them means at least twelve lines, where
    // the call before gave a single one.
    EXPECT_GT(read(s, QStringLiteral("SELECT MUHKod FROM RPR_GTABLO WHERE RowStyle <> 'Bold'")).count(u';'), 10);
    s.ana = true;
    EXPECT_EQ(read(s, QStringLiteral("SELECT COUNT(*) FROM RPR_GTABLO WHERE RowStyle <> 'Bold'")), QStringLiteral("0"));

    TabloRaporSecenek b;
    b.formTip = 2;
    b.yil = 2024;
    b.donem = 4;
    EXPECT_EQ(read(b, QStringLiteral("SELECT MUHKod, [Cari Dönem], LeftSpace FROM RPR_BILANCO_AKTIF WHERE RowStyle = '3'")),
              QStringLiteral("100|5000|      ;120|1000|      "));
    EXPECT_EQ(read(b, QStringLiteral("SELECT COUNT(*) FROM RPR_BILANCO_PASIF WHERE AP <> 'P'")), QStringLiteral("0"));
    // The side-by-side table pairs the two sides by position: its first row holds asset class 1
    // next to liability class 3.
    EXPECT_EQ(read(b, QStringLiteral("SELECT A_MUHKod, P_MUHKod FROM RPR_BILANCO_YANYANA WHERE Sira = 1")), QStringLiteral("1|3"));
    b.ana = true;
    EXPECT_EQ(read(b, QStringLiteral("SELECT COUNT(*) FROM RPR_BILANCO WHERE RowStyle = '3'")), QStringLiteral("0"));
}

QUXOR_ENGINE_SUITE(StatementNotes);

}  // namespace
