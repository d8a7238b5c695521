// The freelance ledger's book arithmetic and command rules, as case tables:
// the VAT-inclusive split, the income and expense amounts, withholding,
// the document-number button and the commands a year and a firm show.

#include "smd/core/MdlSMDefter.h"

#include "testing/PrintQt.h"

#include <gtest/gtest.h>

using namespace MdlSMDefter;

// Each case feeds a gross amount to kdvDahilAyir and compares the three parts. The net comes first
// and the others follow from it: 1000 at 18% gives 1000 / 1.18 = 847.46, the VAT is the remaining
// 152.54, and 20% of the net is 169.49.
TEST(SmdArithmetic, TheVatInclusiveButtonSplitsTheAmountAndWithholdsOnTheNetInTheIncomeBookOnly)
{
    const struct {
        int defter;
        double tutar, oran, stopajOran;
        double net, kdv, stopaj;
    } cases[] = {
        {Gelir, 118, 18, 20, 100, 18, 20},
        {Gelir, 1000, 18, 20, 847.46, 152.54, 169.49},
        {Gider, 118, 18, 20, 100, 18, 0},  // no withholding in the expense book
        {Gider, 100, 0, 0, 100, 0, 0},
        {Gelir, -118, 18, 0, -100, -18, 0},
    };
    for (const auto &c : cases) {
        const KdvDahil k = kdvDahilAyir(c.defter, c.tutar, c.oran, c.stopajOran);
        // EXPECT_DOUBLE_EQ tolerates only the last few bits, so the function itself must round to
        // two decimals; an unrounded 847.4576... would fail against 847.46.
        EXPECT_DOUBLE_EQ(k.net, c.net) << c.tutar;
        EXPECT_DOUBLE_EQ(k.kdv, c.kdv) << c.tutar;
        EXPECT_DOUBLE_EQ(k.stopaj, c.stopaj) << c.tutar;
    }
}

TEST(SmdArithmetic, TheDocumentNumberButtonAddsOneToTheLeadingNumber)
{
    // Only digits at the start count, after any blanks. "A-17" begins with a letter, so it counts
    // as 0 and gives 1, the same as empty and null. "12/B" loses its suffix, and "0041" its
    // leading zeros.
    const struct {
        QVariant in;
        const char *out;
    } cases[] = {{"A-17", "1"}, {"0041", "42"}, {"41", "42"}, {"", "1"}, {QVariant(), "1"}, {"12/B", "13"}, {" 7 ", "8"}};
    for (const auto &c : cases)
        EXPECT_EQ(evrakNoArtir(c.in), QString::fromUtf8(c.out)) << c.in.toString().toStdString();
}

TEST(SmdArithmetic, IncomeVatLessItsWithheldShareAndWithholdingFollowTheGrossAmount)
{
    // pay is the withheld fraction of the VAT, not a percentage, unlike the two rates. 100000 at
    // 20% is 20000 VAT, and 1 - 0.4 of it leaves 12000. The income withholding ignores pay: 1000
    // at 20% stays 200 with a share of 0 or 0.5.
    const struct {
        double brut, kdvOran, stopajOran, pay;
        double kdv, stopaj;
    } cases[] = {
        {1000, 18, 20, 0, 180, 200},      // kind 14
        {1000, 18, 20, 0.5, 90, 200},     // kind 18 with a share of one half
        {100000, 20, 0, 0.4, 12000, 0},   // 4/10 withheld
        {333.33, 18, 20, 0, 60, 66.67},
        {-100, 18, 0, 0, -18, 0},
    };
    for (const auto &c : cases) {
        const auto t = gelirHesapla(c.brut, c.kdvOran, c.stopajOran, c.pay);
        // The result may be empty, so it is asserted before t-> reads it. A failure here ends the
        // whole test, not just this case.
        ASSERT_TRUE(t) << c.brut;
        EXPECT_DOUBLE_EQ(t->kdv, c.kdv) << c.brut;
        EXPECT_DOUBLE_EQ(t->stopaj, c.stopaj) << c.brut;
    }
    // With no gross amount nothing is recomputed: typed VAT stays.
    EXPECT_FALSE(gelirHesapla(0, 18, 20, 0));
    // The share applies to kind 18 with a code only.
    EXPECT_TRUE(tevkifatUygulanir(18, 5));
    // Kind and code must both fit: kind 14 fails even with a code, and kind 18 fails when the code
    // is 0 or null.
    EXPECT_FALSE(tevkifatUygulanir(14, 5));
    EXPECT_FALSE(tevkifatUygulanir(18, 0));
    EXPECT_FALSE(tevkifatUygulanir(18, QVariant()));
}

TEST(SmdArithmetic, ExpenseVatAndWithholdingByKind)
{
    EXPECT_DOUBLE_EQ(giderKdv(500, 18), 90);
    EXPECT_DOUBLE_EQ(giderKdv(-500, 18), 0);  // a return carries no VAT here
    EXPECT_DOUBLE_EQ(giderKdv(500, 0), 0);
    // 100.005 at 18% is 18.0009, so this case passes only if the VAT is rounded to two decimals.
    EXPECT_DOUBLE_EQ(giderKdv(100.005, 18), 18);

    // Both rates are percentages, income tax first and stamp tax second: 0.759 on 1000 gives 7.59,
    // not 759.
    const StopajOranlari serbest{20, 0.759};
    const auto s1 = stopajHesapla(1000, 21, serbest);
    ASSERT_TRUE(s1);
    EXPECT_DOUBLE_EQ(s1->gelirVergisi, 200);
    EXPECT_DOUBLE_EQ(s1->damgaVergisi, 7.59);
    const auto s2 = stopajHesapla(2000, 21, serbest);
    ASSERT_TRUE(s2);
    EXPECT_DOUBLE_EQ(s2->gelirVergisi, 400);
    EXPECT_DOUBLE_EQ(s2->damgaVergisi, 15.18);
    // Kind 0: both amounts 0, whatever the rates.
    const auto none = stopajHesapla(2000, 0, serbest);
    ASSERT_TRUE(none);
    EXPECT_DOUBLE_EQ(none->gelirVergisi, 0);
    EXPECT_DOUBLE_EQ(none->damgaVergisi, 0);
    // An unknown kind leaves the amounts as they are.
    EXPECT_FALSE(stopajHesapla(2000, 999, std::nullopt));
}

TEST(SmdArithmetic, TheMonthOfARowAndTheListTexts)
{
    // The month is accepted as a date, a date with time or a day number, and null gives an empty
    // text. The two-digit prefix makes the texts sort in calendar order.
    EXPECT_EQ(aylarMetni(QDate(2017, 1, 5)), "01-Ocak");
    EXPECT_EQ(aylarMetni(QDateTime(QDate(2017, 11, 5), QTime(0, 0))), "11-Kasım");
    EXPECT_EQ(aylarMetni(42795.0), "03-Mart");  // 1 March 2017 as a day number
    EXPECT_EQ(aylarMetni(QVariant()), "");
    // The code is padded to three digits, and kind 0 still gets a text, whereas tevkifatMetni
    // returns nothing at all for code 0.
    EXPECT_EQ(stopajMetni(21, "Serbest Meslek"), "021 - Serbest Meslek");
    EXPECT_EQ(stopajMetni(0, "(Yok)"), "000 - (Yok)");
    EXPECT_EQ(tevkifatMetni(0, "", ""), "");
    EXPECT_EQ(tevkifatMetni(3, "601", "4/10"), "601 (4/10)");
    // The description is an optional last argument; without it the text ends at the bracket, with
    // no trailing blank.
    EXPECT_EQ(tevkifatMetni(3, "601", "4/10", "Yapım işleri"), "601 (4/10) Yapım işleri");
}

namespace {

// The firm settings the menu rules ask for; the test varies şifre and the withholding period to
// see which commands react.
struct Firm {
    QString kullanici, parola, sifre;
    QVariant stopajDonem;
};

std::function<QVariant(const QString &)> firmOf(const Firm &f)
{
    // Captures the firm by value, so the returned function stays valid after the caller's Firm is
    // gone. A name it does not know yields an invalid QVariant, as a missing setting would.
    return [f](const QString &name) -> QVariant {
        if (name == QString::fromUtf8("Kullanıcı Kodu"))
            return f.kullanici;
        if (name == QString::fromUtf8("Parola"))
            return f.parola;
        if (name == QString::fromUtf8("Şifre"))
            return f.sifre;
        if (name == QString::fromUtf8("Stopaj Dönem"))
            return f.stopajDonem;
        return QVariant();
    };
}

// Applies the triples to a set of keys as the shared command routine does:
// each key's (visible, enabled), in order.
QHash<QString, QPair<bool, bool>> apply(const QVariantList &t, const QStringList &keys)
{
    // Every key starts visible and enabled, so a command that no triple matches ends up as {true,
    // true}.
    QHash<QString, QPair<bool, bool>> state;
    for (const QString &k : keys)
        state.insert(k, {true, true});
    // A triple is pattern, property, value. They run in list order and a later match overrides an
    // earlier one, so reordering the triples can change the result. An incomplete triple at the
    // end is ignored.
    for (int i = 0; i + 2 < t.size(); i += 3) {
        // The converted wildcard is anchored at both ends: a pattern must cover the whole key, so
        // "menu_pos" would not match a longer key that merely begins with it.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(t[i].toString()));
        for (const QString &k : keys) {
            if (!re.match(k).hasMatch())
                continue;
            if (t[i + 1].toInt() == 1)
                state[k].first = t[i + 2].toInt() == 1;
            else {
                // Setting the enabled state also shows the command, so this undoes an earlier hide
                // of the same key.
                state[k].first = true;
                state[k].second = t[i + 2].toInt() == 1;
            }
        }
    }
    return state;
}

}  // namespace

TEST(SmdCommandRules, TheYearAndTheFirmShowHideAndGreyTheCommands)
{
    const QStringList keys{"menu_gelir_old",     "menu_rprdefter_old",      "menu_giderGelir_new",
                           "menu_rprWebkdv1_new", "menu_aysonuKiraCard_new", "menu_aysonuOtoKira",
                           "menu_pos",           "menu_eArsiv",             "menu_eTebligat",
                           "menu_rprstp_new",    "menu_mukGuncel"};
    const Firm full{"u", "p", "s", 0};
    // Neighbouring rows isolate one input. The two 2018 rows differ only in sm, which alone turns
    // webE on. The 2021 firm has period 9 and loses stpE; the last firm has an empty şifre and
    // loses posE. In 2018 the old and the new commands show together.
    const struct {
        int year;
        int sm;
        Firm firm;
        // visible/enabled of: gelir_old, giderGelir_new, rprWeb, kiraCard, otoKira, pos, rprstp
        bool oldV, newV, webV, webE, kiraV, kiraE, otoE, posE, stpV, stpE;
    } cases[] = {
        {2017, 0, full, true, false, false, false, false, false, false, true, false, true},
        {2018, 0, full, true, true, true, false, true, false, false, true, true, true},
        {2018, 1, full, true, true, true, true, true, false, false, true, true, true},
        {2019, 1, full, false, true, true, true, true, true, true, true, true, true},
        {2021, 0, {"u", "p", "s", 9}, false, true, true, false, true, true, true, true, true, false},
        {2019, 0, {"u", "p", "", 0}, false, true, true, false, true, true, true, false, true, true},
    };
    for (const auto &c : cases) {
        const KomutDurumlari k = gsMenuYilAyar(c.year, firmOf(c.firm), c.sm);
        const auto s = apply(k.triples, keys);
        const std::string at = std::to_string(c.year) + "/" + std::to_string(c.sm);
        EXPECT_EQ(s["menu_gelir_old"].first, c.oldV) << at;
        EXPECT_EQ(s["menu_rprdefter_old"].first, c.oldV) << at;
        EXPECT_EQ(s["menu_giderGelir_new"].first, c.newV) << at;
        EXPECT_EQ(s["menu_rprWebkdv1_new"].first, c.webV) << at;
        // The enabled state is compared only for a visible command; for a hidden one, as in 2017,
        // the expected webE carries no meaning.
        if (c.webV)
            EXPECT_EQ(s["menu_rprWebkdv1_new"].second, c.webE) << at;
        EXPECT_EQ(s["menu_aysonuKiraCard_new"].first, c.kiraV) << at;
        if (c.kiraV)
            EXPECT_EQ(s["menu_aysonuKiraCard_new"].second, c.kiraE) << at;
        // The rent run is always listed, greyed up to 2018.
        EXPECT_TRUE(s["menu_aysonuOtoKira"].first) << at;
        EXPECT_EQ(s["menu_aysonuOtoKira"].second, c.otoE) << at;
        EXPECT_EQ(s["menu_pos"].second, c.posE) << at;
        EXPECT_EQ(s["menu_eArsiv"].second, c.posE) << at;
        EXPECT_TRUE(s["menu_eTebligat"].second) << at;  // no credentials needed
        EXPECT_EQ(s["menu_rprstp_new"].first, c.stpV) << at;
        // stopajEnabled is a field of the result beside the triples, so it can be off while
        // menu_rprstp_new is visible, as in the 2021 case.
        EXPECT_EQ(k.stopajEnabled, c.stpE) << at;
        // Guards against a pattern that reaches too far: this command must come through every year
        // and firm untouched.
        EXPECT_TRUE(s["menu_mukGuncel"].first && s["menu_mukGuncel"].second) << at;
    }
    // The caption changes between 2019 and 2020 for the same firm, so these two calls pin the
    // boundary year from both sides.
    EXPECT_EQ(gsMenuYilAyar(2019, firmOf(full), 0).stopajCaption, "Gelir Stopaj Beyannamesi");
    const KomutDurumlari y2020 = gsMenuYilAyar(2020, firmOf(full), 0);
    EXPECT_EQ(y2020.stopajCaption, "Muhtasar ve Prim Hizmet Beyannamesi");
    EXPECT_EQ(y2020.stopajTooltip,
              "Muhtasar ve Prim Hizmet (MuhSgk) beyannamesi değerler/döküm/XML işlemleri işlemleri ");
}
