// The e-ledger column rules that need no database: the formulas and the
// order of the calculations after an edit, and the fixed code lists.

#include "common/helpers/QxCore.h"
#include "isl/ortak/core/mdlDftrByn.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

namespace dftrbyn_rules {

using mdlDftrByn::Satir;

QString u8(const char *s) { return QString::fromUtf8(s); }

// Builds a line that holds just the cells named. That matters here, because the calculations do
// not create a column that the line lacks.
Satir line(std::initializer_list<std::pair<const char *, QVariant>> cells)
{
    Satir r;
    for (const auto &[k, v] : cells)
        r.insert(u8(k), v);
    return r;
}

TEST(DftrBynFormula, RoundsHalvesToEvenAndReadsNumbersWithAPoint)
{
    const struct {
        double tutar, oran;
        const char *column, *target;
        double expected;
    } cases[] = {
        {100.50, 18, "fld_02_kdvOraniæ", "fld_02_kdvæ", 18.09},
        {12.50, 1, "fld_02_stopajOraniæ", "fld_02_stopajTutariæ", 0.12},   // 0.125: the half goes to the even cent
        {13.50, 1, "fld_02_stopajOraniæ", "fld_02_stopajTutariæ", 0.14},   // 0.135: up to the even cent
        {1000, 20, "fld_02_kdvOraniæ", "fld_02_kdvæ", 200},
    };
    clsDftrByn client;
    for (const auto &c : cases) {
        // The target cells have to exist beforehand, or the result would not be stored. The tested
        // rate then replaces its 0, so only that formula gives an amount.
        Satir r = line({{"fld_02_tutaræ", c.tutar}, {"fld_02_kdvOraniæ", 0}, {"fld_02_kdvæ", 0}, {"fld_02_stopajOraniæ", 0},
                        {"fld_02_stopajTutariæ", 0}});
        r.insert(u8(c.column), c.oran);
        mdlDftrByn::gs_xxx_clmnCalc(client, r, u8(c.column));
        EXPECT_DOUBLE_EQ(r.value(u8(c.target)).toDouble(), c.expected) << c.tutar << " " << c.column;
    }
    // A typed text with a decimal comma enters the formula with a point.
    Satir t = line({{"fld_02_tutaræ", QStringLiteral("100,50")}, {"fld_02_kdvOraniæ", QStringLiteral("18")}, {"fld_02_kdvæ", 0}});
    mdlDftrByn::gs_xxx_clmnCalc(client, t, u8("fld_02_kdvOraniæ"));
    EXPECT_DOUBLE_EQ(t.value(u8("fld_02_kdvæ")).toDouble(), 18.09);
}

TEST(DftrBynFormula, TheNumberBeingTypedCountsAndAnAbsentFieldGivesNothing)
{
    clsDftrByn client;
    // The stored VAT of 2 fits the stored amount of 10 at 20 percent. Any other result must
    // therefore come from the editor.
    Satir r = line({{"fld_02_tutaræ", 10}, {"fld_02_kdvOraniæ", 20}, {"fld_02_kdvæ", 2}});
    mdlDftrByn::FormulBaglami editor;
    editor.aktifSutun = u8("fld_02_tutaræ");
    editor.editorGorunur = true;
    editor.editorDegeri = QStringLiteral("250,00");
    // While the editor is visible on the amount, its text stands in for the cell: 250 at 20
    // percent is 50, although the line still holds 10.
    mdlDftrByn::gs_xxx_clmnCalc(client, r, u8("fld_02_tutaræ"), editor);
    EXPECT_DOUBLE_EQ(r.value(u8("fld_02_kdvæ")).toDouble(), 50);
    // The editor of another column does not stand in for the amount.
    editor.aktifSutun = u8("fld_02_aciklamaæ");
    mdlDftrByn::gs_xxx_clmnCalc(client, r, u8("fld_02_tutaræ"), editor);
    EXPECT_DOUBLE_EQ(r.value(u8("fld_02_kdvæ")).toDouble(), 2);

    mdlDftrByn::FormulBaglami ctx;
    // The context keeps a pointer to the line, not a copy, so r has to outlive it.
    ctx.kaynak = &r;
    // A field that the source lacks makes the whole formula invalid. Counting it as 0 would yield
    // a plausible 0 and hide the missing field.
    EXPECT_FALSE(mdlDftrByn::prFormulaValue_var(u8("ROUND(fld_02_tutaræ*fld_02_yokæ,2)"), ctx).isValid());
    // The writer stores that as an empty cell.
    Satir target = line({{"fld_02_kdvæ", 7}});
    // Kind 3 evaluates the value as a formula. The old 7 must give way to the invalid result, so
    // that no outdated amount stays in the cell.
    EXPECT_FALSE(mdlDftrByn::ps_xxx_clmnValue(client, ctx, target, u8("fld_02_kdvæ"), u8("fld_02_yokæ*2"), 3).isValid());
    EXPECT_FALSE(target.value(u8("fld_02_kdvæ")).isValid());
    // A column the target lacks is not written.
    EXPECT_FALSE(mdlDftrByn::ps_xxx_clmnValue(client, ctx, target, u8("fld_02_stopajTutariæ"), 5, 0).isValid());
    EXPECT_FALSE(target.contains(u8("fld_02_stopajTutariæ")));
    // Kind 1 copies the source cell that the value names.
    EXPECT_EQ(mdlDftrByn::ps_xxx_clmnValue(client, ctx, target, u8("fld_02_kdvæ"), u8("fld_02_kdvOraniæ"), 1).toInt(), 20);
}

TEST(DftrBynCalculation, FollowsTheEditedColumnInTheRulesOrder)
{
    clsDftrByn client;
    // Stale amounts, so that each step shows whether it ran and what it read.
    auto fresh = [] {
        // The amounts all start at 1, a figure no calculation here yields, so a 1 left at the end
        // means that the step did not run.
        return line({{"fld_02_tutaræ", 1000}, {"fld_02_stopajOraniæ", 20}, {"fld_02_stopajTutariæ", 1}, {"fld_02_kdvOraniæ", 20},
                     {"fld_02_kdvæ", 1}, {"fld_02_kismiTevkifatOraniæ", 50}, {"fld_00_kismiTevkifatTutariæ", 1},
                     {"fld_02_alisTuruKoduæ", QStringLiteral("2")}, {"fld_02_iadeæ", 0}});
    };
    // For the amount, 20 percent of 1000 gives 200 for the withholding and for the VAT, and 50
    // percent of that VAT gives 100. Were the partial withholding computed before the VAT, it
    // would read the old 1 and give 0.5. That is the right result only when its own code is
    // edited, since the VAT is not recomputed then.
    const struct {
        const char *column;
        double stopaj, kdv, kismi;
    } cases[] = {
        // After the amount: withholding, then VAT, then the partial
        // withholding of the new VAT.
        {"fld_02_tutaræ", 200, 200, 100},
        {"fld_02_kdvOraniæ", 1, 200, 100},
        // The partial withholding alone, of the VAT as it stands.
        {"fld_02_kismiTevkifatKoduæ", 1, 1, 0.5},
        {"fld_02_stopajKoduæ", 200, 1, 1},
        {"fld_02_aciklamaæ", 1, 1, 1},
    };
    for (const auto &c : cases) {
        Satir r = fresh();
        mdlDftrByn::gs_xxx_clmnCalc(client, r, u8(c.column));
        EXPECT_DOUBLE_EQ(r.value(u8("fld_02_stopajTutariæ")).toDouble(), c.stopaj) << c.column;
        EXPECT_DOUBLE_EQ(r.value(u8("fld_02_kdvæ")).toDouble(), c.kdv) << c.column;
        EXPECT_DOUBLE_EQ(r.value(u8("fld_00_kismiTevkifatTutariæ")).toDouble(), c.kismi) << c.column;
    }
    Satir r = fresh();
    // A return is stored as -1. The same line is used again below, so the 0 for purchase type 1
    // shows that the mark is also taken back.
    mdlDftrByn::gs_xxx_clmnCalc(client, r, u8("fld_02_alisTuruKoduæ"));
    EXPECT_EQ(r.value(u8("fld_02_iadeæ")).toInt(), -1);  // purchase type 2 is a return
    r.insert(u8("fld_02_alisTuruKoduæ"), QStringLiteral("1"));
    mdlDftrByn::gs_xxx_clmnCalc(client, r, u8("fld_02_alisTuruKoduæ"));
    EXPECT_EQ(r.value(u8("fld_02_iadeæ")).toInt(), 0);
}

TEST(DftrBynCodeLists, FixedRulesByRecordAndSaleType)
{
    using K = mdlDftrByn::Kodlar;
    // The four codes are document type, sale or purchase type, record type and sub-type. The
    // answer is a comma list of allowed codes, where "*" admits all of them and an empty text
    // none.
    const struct {
        const char *column;
        K k;
        const char *codes;
    } cases[] = {
        {"fld_02_digerIslemlerKoduæ", {"", "", "1", ""}, "501,504,550"},
        {"fld_02_digerIslemlerKoduæ", {"", "", "2", ""}, "501,503,504,550"},
        {"fld_02_digerIslemlerKoduæ", {"", "", "3", ""}, "503"},
        {"fld_02_digerIslemlerKoduæ", {"", "", "4", ""}, "501,503,504,550"},
        {"fld_02_digerIslemlerKoduæ", {"", "", "7", ""}, ""},
        {"fld_02_ozelMatrahKoduæ", {"", "", "1", "99043"}, "1004,1005"},
        {"fld_02_ozelMatrahKoduæ", {"", "", "2", "99099"}, "1001,1002,1003,1004,1005,1006,1007,1008,1009"},
        {"fld_02_ozelMatrahKoduæ", {"", "", "4", "99001"}, ""},
        {"fld_02_ozelMatrahKoduæ", {"", "", "4", "99100"}, "*"},
        {"fld_02_ozelMatrahKoduæ", {"", "", "2", "99043"}, ""},  // a sub-type of another record type
        {"fld_02_ihracKayitliTeslimKoduæ", {"7", "1", "4", ""}, "*"},
        {"fld_02_ihracKayitliTeslimKoduæ", {"7", "3", "4", ""}, ""},
        {"fld_02_ihracKayitliTeslimKoduæ", {"13", "1", "2", ""}, "*"},
        {"fld_02_ihracKayitliTeslimKoduæ", {"13", "1", "1", ""}, ""},
        {"fld_02_tevkifatUygulanmayanKoduæ", {"1", "10", "1", ""}, "1100,1101"},
        {"fld_02_tevkifatUygulanmayanKoduæ", {"1", "3", "1", ""}, ""},
        {"fld_02_kismiTevkifatKoduæ", {}, "*"},
    };
    // The message repeats all four codes, because many cases share a column and could not be told
    // apart by its name.
    for (const auto &c : cases)
        EXPECT_EQ(mdlDftrByn::sabitKodListesi(mdlDftrByn::Gelir, u8(c.column), c.k).toStdString(), c.codes)
            << c.column << " " << c.k.belgeTuru.toStdString() << "/" << c.k.tur.toStdString() << "/"
            << c.k.kayitTuru.toStdString() << "/" << c.k.altTuru.toStdString();
    // Income-only rules are not the expense side's.
    EXPECT_EQ(mdlDftrByn::sabitKodListesi(mdlDftrByn::Gider, u8("fld_02_digerIslemlerKoduæ"), {"", "", "1", ""}), QString());
    EXPECT_EQ(mdlDftrByn::sabitKodListesi(mdlDftrByn::Gider, u8("fld_02_odemeTuruKoduæ"), {}), QStringLiteral("*"));
}

TEST(DftrBynCodeLists, WithholdingCodesByLedgerAndDocument)
{
    using K = mdlDftrByn::Kodlar;
    // The first argument is the ledger. With these same codes ledger 5 allows 64 withholding
    // codes, while ledger 2 allows none.
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(5, mdlDftrByn::Gelir, K{"11", "", "4", ""}).split(u',').size(), 64);
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(5, mdlDftrByn::Gelir, K{"10", "", "7", ""}), QStringLiteral("021"));
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(5, mdlDftrByn::Gelir, K{"4", "", "2", ""}), QStringLiteral("021,022,023"));
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(5, mdlDftrByn::Gelir, K{"1", "", "1", ""}), QString());
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(2, mdlDftrByn::Gelir, K{"8", "", "8", ""}), QStringLiteral("*"));
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(2, mdlDftrByn::Gelir, K{"11", "", "4", ""}), QString());
    // On the expense side of ledger 2, document type and purchase type must both fit: 8 with 1
    // opens the list, but 11 with 1 and 8 with 3 do not. Codes not yet chosen give an empty list
    // as well.
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(2, mdlDftrByn::Gider, K{"11", "1", "", ""}), QString());
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(2, mdlDftrByn::Gider, K{"8", "3", "", ""}), QString());
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(2, mdlDftrByn::Gider, K{"", "", "", ""}), QString());
    EXPECT_EQ(mdlDftrByn::stopajKodListesi(2, mdlDftrByn::Gider, K{"8", "1", "", ""}), QStringLiteral("*"));
    // Code 013 carries no withholding amount, and the spaces around it must not change that. An
    // empty code counts the same way.
    for (const char *code : {"", "013", " 013 "})
        EXPECT_EQ(mdlDftrByn::gf_int_stopajTutarVar(u8(code)), 0) << code;
    for (const char *code : {"011", "021", "130"})
        EXPECT_EQ(mdlDftrByn::gf_int_stopajTutarVar(u8(code)), 1) << code;
}

TEST(DftrBynCodeLists, ItemsAreInTheListOnlyAsWholeCodes)
{
    // The items contain one another as text: a plain search for "1" or "100" could go wrong around
    // "10". Only the comparison of whole codes shows 10 and 501 and hides the other two.
    const QStringList items = {"1", "10", "100", "501"};
    EXPECT_EQ(mdlDftrByn::gorunurler(QStringLiteral("10,501"), items), (QList<bool>{false, true, false, true}));
    EXPECT_EQ(mdlDftrByn::gorunurler(QStringLiteral(" * "), items), (QList<bool>{true, true, true, true}));
    EXPECT_EQ(mdlDftrByn::gorunurler(QString(), items), (QList<bool>{false, false, false, false}));
    QList<bool> vis;
    // The result is the number of items shown, here the 2 for codes 1 and 100.
    EXPECT_EQ(mdlDftrByn::gf_lng_itemsVisible(QStringLiteral("1,100"), items, &vis), 2);
    EXPECT_EQ(vis, (QList<bool>{true, false, true, false}));
    // The marker shows all items but returns 0. A caller must therefore not read 0 as an empty
    // list; the flags tell the two apart.
    EXPECT_EQ(mdlDftrByn::gf_lng_itemsVisible(QString::fromUtf8("{·allItems·}"), items, &vis), 0);
    EXPECT_EQ(vis, (QList<bool>{true, true, true, true}));
    // A template card's "{sel}" column follows the template flag, whatever the rule says.
    EXPECT_TRUE(mdlDftrByn::prSelectable(QStringLiteral("{mac}{i}{s}{sel}"), false, true));
    EXPECT_FALSE(mdlDftrByn::prSelectable(QStringLiteral("{mac}{i}{s}{sel}"), true, false));
    // Without "{sel}" the rule's own answer, the second argument, decides, and the template flag
    // has no effect.
    EXPECT_TRUE(mdlDftrByn::prSelectable(QStringLiteral("{i}{s}"), true, false));
}

TEST(DftrBynVersion, TheEntryThatHoldsTheMonthGivesTheNumber)
{
    // Ledger 2 reads the isletme branch and ledger 5 smDefter, and below it the element of the
    // document type. begin and end name whole months.
    const QString xml = QStringLiteral(
        "<defterBeyan><isletme><giderBelge><v begin=\"2019.01\" end=\"2023.12\">3</v><v begin=\"2024.01\" end=\"2024.06\">4</v>"
        "</giderBelge></isletme><smDefter><giderBelge><v begin=\"2018.01\" end=\"2030.12\">9</v></giderBelge></smDefter></defterBeyan>");
    auto day = [](int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); };
    // The end month counts up to its last day: 31 December 2023 still belongs to the entry that
    // ends with 2023.12 and gives 3.
    EXPECT_EQ(mdlDftrByn::belgeVersiyonu(xml, 2, QStringLiteral("giderBelge"), day(2023, 12, 31)), 3);
    EXPECT_EQ(mdlDftrByn::belgeVersiyonu(xml, 2, QStringLiteral("giderBelge"), day(2024, 6, 1)), 4);
    // July 2024 lies after the last entry, which gives 0 rather than the latest number. A document
    // type without an element and an empty text give 0 too.
    EXPECT_EQ(mdlDftrByn::belgeVersiyonu(xml, 2, QStringLiteral("giderBelge"), day(2024, 7, 1)), 0);
    EXPECT_EQ(mdlDftrByn::belgeVersiyonu(xml, 2, QStringLiteral("gelirBelge"), day(2024, 1, 1)), 0);
    // The same day that found nothing in ledger 2 gives 9 here, so the branches are not mixed.
    EXPECT_EQ(mdlDftrByn::belgeVersiyonu(xml, 5, QStringLiteral("giderBelge"), day(2024, 7, 1)), 9);
    EXPECT_EQ(mdlDftrByn::belgeVersiyonu(QString(), 2, QStringLiteral("giderBelge"), day(2024, 1, 1)), 0);
}

}  // namespace dftrbyn_rules
