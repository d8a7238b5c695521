// The book rules of the income and expense books over a plain row: VAT with
// the withheld share, withholdings, the VAT buttons, the computed columns,
// editability, the group application and the next document number.

#include "isl/core/IslDefter.h"

#include "common/helpers/QxCore.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace IslDefter;

// Checks the book rules without a database: a Satir is built in memory as column names with
// values, a rule changes or judges it, and the result is read back by column name. Rates and
// withheld shares, which depend on stored tables elsewhere, are handed in through Baglam, so each
// case fixes its own. The calculating rules write into the row they are given, which is why cases
// start from a fresh one. A missing or null column reads as 0 here, so an expected 0 does not
// prove that the column was written.
double d(const Satir &r, const char *k) { return r.value(QString::fromUtf8(k)).toDouble(); }

TEST(IslBookRules, IncomeVatTakesTheWithheldShareAndKeepsTheVatOfANegativeAmount)
{
    // The third column is the part of the VAT withheld by the buyer, as a fraction: 1000 at 20
    // percent is 200, less half leaves 100; 100000 at 20 percent is 20000, less 0.4 leaves 12000.
    const struct {
        double amount, rate, share;
        int kind, code;
        double oldVat, vat;
    } cases[] = {
        {1000, 20, 0.5, 18, 4, 0, 100},     // kind 18 with a code: the share withheld
        {1000, 20, 0.5, 14, 4, 0, 200},     // another kind: no share
        {1000, 20, 0.5, 18, 0, 0, 200},     // kind 18 without a code: none
        {100000, 20, 0.4, 18, 1, 0, 12000}, // 601 (4/10)
        {-100, 20, 0, 14, 0, 7, 7},         // 0 or below keeps its VAT
    };
    for (const auto &c : cases) {
        // Both amount columns run through the same cases, since each has a rate and a VAT column
        // of its own and must not touch the other pair.
        for (const char *col : {"Diğer Gelirler", "Mal Satışları"}) {
            const bool first = QString::fromUtf8(col) == tutar1(Gelir);
            Satir r{{QStringLiteral("Evrak Tipi"), c.kind}, {QStringLiteral("Tevkifat"), c.code},
                    {QString::fromUtf8(col), c.amount}, {first ? QStringLiteral("Kdv Oran1") : QStringLiteral("Kdv Oran2"), c.rate},
                    {first ? QStringLiteral("Kdv Tutar1") : QStringLiteral("Kdv Tutar2"), c.oldVat}};
            Baglam b;
            // The share is set even for rows that may not use it, so the cases expecting 200 show
            // that the row's kind and code decide.
            b.tevkifatPayi = c.share;
            sonrakiHesap(Gelir, r, QString::fromUtf8(col), b);
            EXPECT_DOUBLE_EQ(d(r, first ? "Kdv Tutar1" : "Kdv Tutar2"), c.vat) << col << " " << c.amount << " kind " << c.kind;
        }
    }
}

TEST(IslBookRules, ExpenseVatAndWithholdings)
{
    Satir r{{QStringLiteral("Giderler"), -100}, {QStringLiteral("Kdv Oran1"), 20}};
    // An empty Baglam is enough for plain VAT. Unlike the income book, where a negative amount
    // keeps its old VAT, -100 at 20 percent is calculated here and gives -20.
    sonrakiHesap(Gider, r, QStringLiteral("Giderler"), {});
    EXPECT_DOUBLE_EQ(d(r, "Kdv Tutar1"), -20) << "a return carries negative VAT";

    // Both rates are percentages of the base, income tax first and stamp tax second: 5000 gives
    // 1000 and 47.40, 1000 gives 200 and 9.48.
    const StopajOranlari rates{20, 0.948};
    const struct {
        double giderler, malAlis;
        int code;
        std::optional<StopajOranlari> oranlar;
        double gv, dv;
    } cases[] = {
        {5000, 0, 21, rates, 1000, 47.40},
        {0, 1000, 21, rates, 200, 9.48},          // Giderler 0: the base is Mal Alış
        {5000, 0, 0, rates, 0, 0},                // "Yok"
        {5000, 0, 77, std::nullopt, 11, 22},      // an unknown code leaves the amounts
    };
    for (const auto &c : cases) {
        // The withholding amounts start at 11 and 22, so a row left alone can be told from one set
        // to 0. Code 0 must clear them, an unknown code must keep them.
        Satir s{{QStringLiteral("Giderler"), c.giderler}, {QStringLiteral("Mal Alış"), c.malAlis},
                {QStringLiteral("Stopaj"), c.code}, {QStringLiteral("Stopaj (Gelir Vergisi)"), 11},
                {QStringLiteral("Stopaj (Damga Vergisi)"), 22}};
        Baglam b;
        b.stopaj = c.oranlar;
        // The column named as just edited is the one that holds the base, as it would be after
        // typing.
        sonrakiHesap(Gider, s, c.giderler != 0 ? QStringLiteral("Giderler") : QStringLiteral("Mal Alış"), b);
        EXPECT_DOUBLE_EQ(d(s, "Stopaj (Gelir Vergisi)"), c.gv) << c.code << " " << c.giderler;
        EXPECT_DOUBLE_EQ(d(s, "Stopaj (Damga Vergisi)"), c.dv) << c.code << " " << c.giderler;
    }
    // "Yok" also locks the withholding amounts.
    const auto k = gridKontrol(2, {{QStringLiteral("Stopaj"), 0}}, 0, 100000);
    EXPECT_FALSE(k.secilebilir(QStringLiteral("Stopaj (Gelir Vergisi)")));
    EXPECT_TRUE(gridKontrol(2, {{QStringLiteral("Stopaj"), 21}}, 0, 100000).secilebilir(QStringLiteral("Stopaj (Damga Vergisi)")));
}

TEST(IslBookRules, TheVatButtonTakesTheAmountAsGrossEveryTime)
{
    Satir r{{QStringLiteral("Giderler"), 1180}, {QStringLiteral("Kdv Oran1"), 18}};
    // The last argument picks the amount pair. The typed 1180 already contains the VAT: 1180 /
    // 1.18 is 1000 and the remaining 180 is the VAT.
    kdvDugmesi(Gider, r, 1);
    EXPECT_DOUBLE_EQ(d(r, "Giderler"), 1000);
    EXPECT_DOUBLE_EQ(d(r, "Kdv Tutar1"), 180);
    // A second press has no memory of the first and splits 1000 again: 1000 / 1.18 rounds to
    // 847.46, and the remainder 152.54 keeps the sum at 1000.
    kdvDugmesi(Gider, r, 1);
    EXPECT_DOUBLE_EQ(d(r, "Giderler"), 847.46);
    EXPECT_DOUBLE_EQ(d(r, "Kdv Tutar1"), 152.54);
    Satir g{{QStringLiteral("Mal Satışları"), 1080}, {QStringLiteral("Kdv Oran2"), 8}};
    kdvDugmesi(Gelir, g, 2);
    EXPECT_DOUBLE_EQ(d(g, "Mal Satışları"), 1000);
    EXPECT_DOUBLE_EQ(d(g, "Kdv Tutar2"), 80);
}

TEST(IslBookRules, ComputedColumns)
{
    // The null Mal Alış counts as 0 in the sums: base 1000, VAT 180 + 8 = 188, row total 1188.
    const Satir r{{QStringLiteral("Tarih"), qx::dayNumber(QDate(2018, 11, 5))}, {QStringLiteral("Giderler"), 1000},
                  {QStringLiteral("Kdv Tutar1"), 180}, {QStringLiteral("Mal Alış"), QVariant()}, {QStringLiteral("Kdv Tutar2"), 8}};
    EXPECT_EQ(hesaplanan(Gider, QStringLiteral("Aylar"), r).toString(), QStringLiteral("11-Kasım"));
    EXPECT_DOUBLE_EQ(hesaplanan(Gider, QStringLiteral("TopKDV"), r).toDouble(), 188);
    EXPECT_DOUBLE_EQ(hesaplanan(Gider, QStringLiteral("TopMATRAH"), r).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(hesaplanan(Gider, QStringLiteral("Satır Toplamı"), r).toDouble(), 1188);
    // Without a date the month stays empty, instead of showing the month of day number 0.
    EXPECT_TRUE(hesaplanan(Gider, QStringLiteral("Aylar"), {}).toString().isEmpty());
}

TEST(IslBookRules, EditabilityFollowsThePrintDateKontrolAndTheKind)
{
    // The print date is the last closed day and the other is the end of the book's window; the
    // rules below compare a row's date with the first and the two dates with each other.
    const qint32 print = qint32(qx::dayNumber(QDate(2018, 3, 31))), last = qint32(qx::dayNumber(QDate(2018, 12, 31)));
    const auto row = [](int y, int m, int dd, bool kontrol, int kind) {
        return Satir{{QStringLiteral("Tarih"), qx::dayNumber(QDate(y, m, dd))}, {QStringLiteral("Kontrol"), kontrol},
                     {QStringLiteral("Evrak Tipi"), kind}};
    };
    // A row dated on the print day itself is already locked against change and deletion. Adding
    // stays possible, because days remain between the print date and the window's end.
    const auto onPrint = gridKontrol(0, row(2018, 3, 31, true, 14), print, last);
    EXPECT_FALSE(onPrint.duzenlenebilir);
    EXPECT_FALSE(onPrint.silinebilir);
    EXPECT_TRUE(onPrint.eklenebilir);
    // With Kontrol off the row is locked although its date is open, but Kontrol itself stays
    // selectable, or the row could not be unlocked again.
    const auto off = gridKontrol(0, row(2018, 4, 2, false, 14), print, last);
    EXPECT_TRUE(off.secilebilir(QStringLiteral("Kontrol")));
    for (const char *k : {"Tarih", "Evrak No", "Giderler", "Grup"})
        EXPECT_FALSE(off.secilebilir(QString::fromUtf8(k))) << k;
    EXPECT_FALSE(off.silinebilir);
    // The withholding code opens for kind 18, the same kind for which the income VAT takes the
    // share off.
    EXPECT_TRUE(gridKontrol(0, row(2018, 4, 2, true, 18), print, last).secilebilir(QStringLiteral("Tevkifat")));
    EXPECT_FALSE(gridKontrol(0, row(2018, 4, 2, true, 14), print, last).secilebilir(QStringLiteral("Tevkifat")));
    for (const char *k : {"Stok", "TopKDV", "TopMATRAH", "Aylar", "Satır Toplamı"})
        EXPECT_FALSE(gridKontrol(2, {}, print, last).secilebilir(QString::fromUtf8(k))) << k;
    EXPECT_FALSE(gridKontrol(2, {}, last, last).eklenebilir) << "the print date reached the window's end";
}

TEST(IslBookRules, GroupApplicationMovesAmountsByTheGroupsColumns)
{
    // Builds the typed row anew for each case, because the group application moves amounts within
    // the row it gets.
    const auto typed = [] {
        return Satir{{QStringLiteral("Giderler"), 100}, {QStringLiteral("Kdv Oran1"), 18}, {QStringLiteral("Kdv Tutar1"), 18},
                     {QStringLiteral("Mal Alış"), 0}, {QStringLiteral("Kdv Oran2"), 0}, {QStringLiteral("Kdv Tutar2"), 0}};
    };
    // With column 2 alone, 100, its rate 18 and its VAT 18 move over and the first pair becomes 0.
    // If the group also sets the rate to 8, the VAT is calculated again as 8. A group with neither
    // column, or none at all, is refused and leaves the amounts at 0.
    const struct {
        const char *what;
        std::optional<Grup> grup;
        bool refused;
        double g, o1, k1, m, o2, k2;
    } cases[] = {
        {"column 2 only", Grup{false, true, false, 0, 0}, false, 0, 0, 0, 100, 18, 18},
        {"column 2 with the group's rate", Grup{false, true, true, 0, 8}, false, 0, 0, 0, 100, 8, 8},
        {"both with the group's rates", Grup{true, true, true, 8, 1}, false, 100, 8, 18, 0, 1, 0},
        {"column 1 only", Grup{true, false, false, 0, 0}, false, 100, 18, 18, 0, 0, 0},
        {"neither", Grup{false, false, false, 0, 0}, true, 0, 0, 0, 0, 0, 0},
        {"no such group", std::nullopt, true, 0, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        Satir r = typed();
        // The return value is true for a refusal, not for success, so a caller must not store the
        // row when it is true.
        EXPECT_EQ(gGelirGider_GrupIslem(Gider, r, c.grup, {}), c.refused) << c.what;
        EXPECT_DOUBLE_EQ(d(r, "Giderler"), c.g) << c.what;
        EXPECT_DOUBLE_EQ(d(r, "Kdv Oran1"), c.o1) << c.what;
        EXPECT_DOUBLE_EQ(d(r, "Kdv Tutar1"), c.k1) << c.what;
        EXPECT_DOUBLE_EQ(d(r, "Mal Alış"), c.m) << c.what;
        EXPECT_DOUBLE_EQ(d(r, "Kdv Oran2"), c.o2) << c.what;
        EXPECT_DOUBLE_EQ(d(r, "Kdv Tutar2"), c.k2) << c.what;
    }
    Satir zero{{QStringLiteral("Giderler"), 0}, {QStringLiteral("Kdv Oran1"), 18}};
    EXPECT_TRUE(gGelirGider_GrupIslem(Gider, zero, Grup{}, {})) << "all amounts 0";
}

TEST(IslBookRules, NextDocumentNumbers)
{
    // A purely numeric number goes up by one. For one with letters the books differ: income starts
    // again at 1, expense offers the same text.
    EXPECT_EQ(yeniEvrakNo(Gelir, QStringLiteral("1001")), QStringLiteral("1002"));
    EXPECT_EQ(yeniEvrakNo(Gelir, QStringLiteral("A-5")), QStringLiteral("1"));
    EXPECT_EQ(yeniEvrakNo(Gider, QStringLiteral("A-5")), QStringLiteral("A-5"));
}

}  // namespace
