/*
 * Follows the e-ledger field definitions from typing to use: aliases are made unique, constants
 * are quoted, and the field list is packed into an XML text that has to read back unchanged. The
 * database tests then store that text as a parameter, turn it into a select list with bound
 * values, and run the check for vouchers that carry more than one document. That check hands its
 * table to a process-wide list handler, which the test installs and later removes.
 */
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/formats/XmlNode.h"
#include "common/helpers/MessageSeam.h"
#include "muh/core/MdlMuhasebe_EDefter.h"

namespace {

using namespace MdlMuhasebe;

// A free alias comes back as it is. A taken one gets a three-digit number that rises until the
// result is free, so with tutar, tutar_000, tutar_001 and tutar_002 in use the answer is
// tutar_003. An alias that already ends in an underscore and a suffix is counted on from there
// instead of getting a second suffix, and an empty result means that no alias could be made.
TEST(EDefterAlias, NumberedFormsFollowTheTakenAliases)
{
    struct Case {
        const char *alias;
        QStringList taken;
        const char *unique;
    };
    const Case cases[] = {
        {"fisNo", {}, "fisNo"},
        {"fisNo", {"fisNo"}, "fisNo_000"},
        {"fisNo", {"FİSNO", "fisNo_000"}, "fisNo_001"},  // upper-cased by the Turkish rule
        {"ıslem", {"ISLEM"}, "ıslem_000"},          // Turkish letter case
        {"kod_5ab", {"kod_5ab"}, "kod_006"},        // leading digits of the suffix, plus one
        {"kod_x12", {"kod_x12"}, "kod_001"},        // no leading digit: from 1
        {"kod_999", {"kod_999"}, ""},               // no number left
        {"tutar", {"tutar", "tutar_000", "tutar_001", "tutar_002"}, "tutar_003"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(eDefterAliasTekil(QString::fromUtf8(c.alias), c.taken), QString::fromUtf8(c.unique)) << c.alias;
    // Three adds of one source field: A, A_000, A_001.
    QStringList taken;
    // The taken list has to grow between the calls, because the function only knows the aliases it
    // is handed; with a list that stayed empty it would answer "amount" three times.
    for (int i = 0; i < 3; ++i)
        taken << eDefterAliasTekil(QStringLiteral("amount"), taken);
    EXPECT_EQ(taken, (QStringList{"amount", "amount_000", "amount_001"}));
}

// Blanks and one pair of outer quotes are taken off, a doubled apostrophe becomes a single one,
// and new outer quotes go on. The stored form therefore does not escape an inner apostrophe and is
// no valid SQL literal for 'O'Neil'; it has to be bound as a value. A long constant is cut only in
// its caption: of the 26 characters with quotes in the last case, the middle 13 are shown between
// two dots.
TEST(EDefterManual, TypedContentBecomesOneQuotedConstant)
{
    struct Case {
        const char *typed, *stored, *caption;
    };
    const Case cases[] = {
        {"O'Neil", "'O'Neil'", "Sabit (   'O'Neil'    )"},
        {"  'O''Neil'  ", "'O'Neil'", "Sabit (   'O'Neil'    )"},
        {"ŞUBE-1", "'ŞUBE-1'", "Sabit (   'ŞUBE-1'    )"},
        {"'Çok uzun bir sabit metin'", "'Çok uzun bir sabit metin'", "Sabit (.zun bir sabit.)"},
    };
    for (const Case &c : cases) {
        const QString stored = eDefterManuelSql(QString::fromUtf8(c.typed));
        EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.typed;
        EXPECT_TRUE(eDefterManuel(stored));
        EXPECT_EQ(eDefterManuelCaption(QStringLiteral("Sabit"), stored), QString::fromUtf8(c.caption)) << c.typed;
    }
    EXPECT_FALSE(eDefterManuel(QStringLiteral("YD.Tutar")));
}

TEST(EDefterDefinition, OlderTextBecomesThePackedDocument)
{
    // An empty result means there was nothing to convert, which holds for empty text and also for
    // text that is already in the XML form.
    EXPECT_EQ(puEDefterTanimXml_str(QString()), QString());
    EXPECT_EQ(puEDefterTanimXml_str(QStringLiteral("<edefter:tanim><csvData version=\"1\"/></edefter:tanim>")), QString());

    // In the older text © parts the three columns and ® parts the rows. Converting it gives
    // tab-separated columns and CR LF rows under a header line.
    const QString older = QStringLiteral("Yevmiye No©YA.[Yevmiye No]©entryNumber");
    const QString xml = puEDefterTanimXml_str(older);
    qx::formats::XmlNode doc;
    ASSERT_TRUE(doc.loadXml(xml)) << xml.toStdString();
    EXPECT_EQ(doc.tag(), QStringLiteral("edefter:tanim"));
    qx::formats::XmlNode csv = doc.childByTag(QStringLiteral("csvData"));
    ASSERT_FALSE(csv.isNull());
    EXPECT_EQ(csv.attr(QStringLiteral("version")), QStringLiteral("1"));
    EXPECT_EQ(csv.attr(QStringLiteral("_zipContent")), QStringLiteral("1"));
    EXPECT_FALSE(csv.content().contains(QStringLiteral("entryNumber"))) << "the content is packed";
    // Unpacking replaces the node's content in place, so the readable rows can be compared only
    // after this call.
    ASSERT_TRUE(csv.unzipContent());
    EXPECT_EQ(csv.content().trimmed().split(QStringLiteral("\r\n")),
              (QStringList{"Caption\tSQL Field\tAlias Name", "Yevmiye No\tYA.[Yevmiye No]\tentryNumber"}));

    const QList<EDefterAlan> two{{"Yevmiye No", "YA.[Yevmiye No]", "entryNumber"}, {"Tutar", "YD.Tutar", "amount"}};
    // The flag tells text that could not be read from a definition that merely has no rows, since
    // the returned list is empty in both cases.
    bool readable = false;
    EXPECT_EQ(eDefterAlanlar(QStringLiteral("Yevmiye No©YA.[Yevmiye No]©entryNumber®Tutar©YD.Tutar©amount"), &readable),
              two);
    EXPECT_TRUE(readable);
    EXPECT_EQ(eDefterAlanlar(eDefterTanimYaz(two)), two);

    // Neither form, or a csvData without a positive version: no rows.
    for (const QString &bad : {QStringLiteral("<a>b</a>"),
                               QStringLiteral("<edefter:tanim><csvData version=\"0\">x</csvData></edefter:tanim>"),
                               QStringLiteral("<edefter:tanim><csvData _zipContent=\"1\" version=\"1\">%%%</csvData></edefter:tanim>")}) {
        // The flag is still true from the older-text call above, so the first bad text shows that
        // a failure really writes false. The third text claims to be packed, but its content
        // cannot be unpacked.
        EXPECT_TRUE(eDefterAlanlar(bad, &readable).isEmpty()) << bad.toStdString();
        EXPECT_FALSE(readable) << bad.toStdString();
    }
}

// The date format and the field list live in one stored text and are written by different
// functions, so each write has to carry the other part over. A definition without a format reads
// as yyyy-mm-dd.
TEST(EDefterDefinition, DateFormatAndFieldListKeepEachOther)
{
    const QList<EDefterAlan> rows{{"Tutar", "YD.Tutar", "amount"}};
    QString stored = eDefterTanimYaz(rows);
    EXPECT_EQ(eDefterTarihBicimi(stored), QStringLiteral("yyyy-mm-dd"));
    ASSERT_TRUE(eDefterTarihBicimiYaz(stored, QStringLiteral("dd.mm.yyyy")));
    EXPECT_EQ(eDefterTarihBicimi(stored), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(eDefterAlanlar(stored), rows) << "setting the date format keeps the list";
    // The second argument is the text to build on; it is what brings dd.mm.yyyy into the new
    // definition.
    stored = eDefterTanimYaz({{"Tarih", "YA.Tarih", "enteredDate"}}, stored);
    EXPECT_EQ(eDefterTarihBicimi(stored), QStringLiteral("dd.mm.yyyy")) << "saving the list keeps the format";
    // Setting a format on empty text starts a new definition that holds the format and no fields.
    QString empty;
    ASSERT_TRUE(eDefterTarihBicimiYaz(empty, QStringLiteral("mm/dd/yyyy")));
    EXPECT_EQ(eDefterTarihBicimi(empty), QStringLiteral("mm/dd/yyyy"));
    EXPECT_TRUE(eDefterAlanlar(empty).isEmpty());
    // Text that does not parse is refused and left exactly as it was, so a failed write cannot
    // lose what was stored.
    QString broken = QStringLiteral("<a><b></a>");
    EXPECT_FALSE(eDefterTarihBicimiYaz(broken, QStringLiteral("dd.mm.yyyy")));
    EXPECT_EQ(broken, QStringLiteral("<a><b></a>"));
    EXPECT_EQ(eDefterTarihBicimleri().size(), 9);
}

class EDefterDb : public MuhDbTest
{
};

TEST_P(EDefterDb, StoredDefinitionRoundTripsAndAManualFieldIsABoundValue)
{
    // The third constant would end the literal and drop the table if it were pasted into the
    // statement. Reading it back as plain data, with the table still there afterwards, proves that
    // it is bound.
    const QList<EDefterAlan> defs{{"Firma", "[Adı]", "firma"},
                                  {"Sabit (   'O'Neil'    )", eDefterManuelSql(QStringLiteral("O'Neil")), "sabit"},
                                  {"Kötü", eDefterManuelSql(QStringLiteral("x' ; DROP TABLE MUH_Firma; --")), "kotu"}};
    ASSERT_TRUE(eDefterTanimKaydet(eDefterTanimYaz(defs)));
    bool ok = false;
    const QString stored = eDefterTanimOku({}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(eDefterAlanlar(stored), defs);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PRM_Values WHERE Section = 'E-DEFTER' AND [Key] = 'DESIGN'"))
                  .toInt(),
              1);

    // A constant turns into a question mark whose value joins the parameters in column order,
    // while a field expression such as [Adı] goes into the SQL as written.
    const EDefterSecim s = eDefterSecimListesi(eDefterAlanlar(stored));
    EXPECT_EQ(s.sql, QStringLiteral("[Adı] AS [firma], ? AS [sabit], ? AS [kotu]"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ") + s.sql + QStringLiteral(" FROM MUH_Firma"), s.params),
              QStringLiteral("ABC|O'Neil|x' ; DROP TABLE MUH_Firma; --"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_Firma")), 1);
}

TEST_P(EDefterDb, DocumentCheckListsVouchersWithMoreThanOneDocument)
{
    voucher(1, QDate(2024, 3, 1), 4, {{QStringLiteral("120"), 0, 100}, {QStringLiteral("600"), 1, 100}});
    voucher(2, QDate(2024, 3, 2), 2, {{QStringLiteral("100.01"), 0, 50}, {QStringLiteral("120"), 1, 50}});
    voucher(3, QDate(2024, 3, 3), 4, {{QStringLiteral("120"), 0, 70}, {QStringLiteral("600"), 1, 70}}, false);
    voucher(4, QDate(2024, 5, 3), 4, {{QStringLiteral("120"), 0, 70}, {QStringLiteral("600"), 1, 70}});
    run(QStringLiteral("UPDATE MUH_YevmiyeAna SET [Borç] = 100, [Açıklama] = 'SATIŞ', [Kayıt Sahibi] = 'DEMO' WHERE RowID = 1"));
    // Voucher 1: two invoices; voucher 2: one receipt on both lines; 3
    // cancelled and 4 out of the range, both with two documents.
    const std::pair<int, const char *> documents[] = {{1, "A-1"}, {1, "A-2"}, {2, "M-7"}, {2, "M-7"},
                                                      {3, "C-1"}, {3, "C-2"}, {4, "D-1"}, {4, "D-2"}};
    // The subquery picks the voucher's lowest line that has no document number yet, so repeated
    // pairs fill successive lines: A-1 lands on the first line of voucher 1 and A-2 on its second.
    for (const auto &[id, no] : documents)
        run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak No] = ?, [Evrak Türü] = 1, [Evrak Tarihi] = ? "
                           "WHERE RowID = ( SELECT MIN( RowID ) FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = ? AND "
                           "( [Evrak No] IS NULL OR [Evrak No] = '' ) )"),
            {QString::fromUtf8(no), day(2024, 3, 1), id});
    const EDefterEvrKontrol k = eDefterEvrKontrol(year(), qint32(day(2024, 3, 1)), qint32(day(2024, 3, 31)));
    ASSERT_TRUE(k.ok) << k.error.toStdString();
    // Different documents are counted, not lines: M-7 stands on both lines of voucher 2 and counts
    // once, which leaves voucher 1 alone.
    ASSERT_EQ(k.vouchers, 1);
    EXPECT_EQ(k.table.delimiter(), QLatin1Char(';'));
    EXPECT_EQ(k.table.columnName(0), QStringLiteral("ref.no"));
    EXPECT_EQ(k.table.columnName(10), QStringLiteral("kayıt sahibi"));
    // Row 0 holds the column formats for the display, so the vouchers begin at row 1.
    EXPECT_EQ(k.table.cell(0, 4), QStringLiteral("align:[R] width:[15] format:[#,##0.00]"));
    EXPECT_EQ(k.table.row(1), (QStringList{"1", "0", "01.03.2024", "SATIŞ", "100.00", "", "", "", "Mahsup", "Muhasebe", "DEMO"}));

    QString shownTitle;
    setEDefterListeHandler([&](const QString &, const QString &title, const qx::formats::CsvTable &) { shownTitle = title; });
    // False means that vouchers were found and their list was handed to the handler; true lets the
    // run go on.
    EXPECT_FALSE(puEDefterEvrKontrol_bln(year(), qint32(day(2024, 3, 1)), qint32(day(2024, 3, 31))));
    EXPECT_EQ(shownTitle, QStringLiteral("birden fazla evrak kaydı olan fişler"));
    shownTitle.clear();
    EXPECT_TRUE(puEDefterEvrKontrol_bln(year(), qint32(day(2024, 4, 1)), qint32(day(2024, 4, 30))));
    EXPECT_TRUE(shownTitle.isEmpty()) << "a range without such vouchers shows nothing";

    // Without the stored query the check passes.
    run(mdlQuxorDB::puCn_ado(2), QStringLiteral("DELETE FROM tbl_wq_queriesæ WHERE fld_00_keyæ = 'muh_edefter_evrCountDetails'"));
    qx::ScriptedMessages msgs;
    EXPECT_TRUE(puEDefterEvrKontrol_bln(year(), qint32(day(2024, 3, 1)), qint32(day(2024, 3, 31))));
    EXPECT_TRUE(shownTitle.isEmpty());

    // A stored check that cannot be read is no pass: the run stops and says why.
    run(mdlQuxorDB::puCn_ado(2), QStringLiteral("ALTER TABLE tbl_wq_queriesæ RENAME TO tbl_wq_queries_gone"));
    // Messages from the call before are dropped, so the count below belongs to the failing check
    // alone.
    msgs.clear();
    EXPECT_FALSE(puEDefterEvrKontrol_bln(year(), qint32(day(2024, 3, 1)), qint32(day(2024, 3, 31))));
    // The table gets its name back before the assertions, because a failed ASSERT leaves the test
    // at once and would skip the renaming.
    run(mdlQuxorDB::puCn_ado(2), QStringLiteral("ALTER TABLE tbl_wq_queries_gone RENAME TO tbl_wq_queriesæ"));
    EXPECT_TRUE(shownTitle.isEmpty());
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().startsWith(QStringLiteral("Fişlerin evrak kayıtları denetlenemedi.")))
        << msgs.lastText().toStdString();
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("okunamadı"))) << msgs.lastText().toStdString();
    // The handler holds a reference to the local title and must not outlive this test.
    setEDefterListeHandler({});
}

QUXOR_ENGINE_SUITE(EDefterDb);

}  // namespace
