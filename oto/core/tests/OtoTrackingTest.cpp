// The tracking query of a tax type, month and stage on both engines: its
// WHERE text word for word, which obligations each stage lists (the cut-off
// of the office registration, the closed and self-paying rows, a payment
// list without accruals), the client restriction by codes and groups, and the
// stage card's columns with the surcharge raised to the default date.
#include "oto/core/OtoVergiTakip.h"
#include "oto/core/tests/OtoTestSupport.h"

#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <gtest/gtest.h>

namespace {

using namespace MdlOto;

// A tax code with an apostrophe: every text of the SQL is quoted.
const QString kTrackedTax = QStringLiteral("K'DV");

// Rows are written with month 3 fixed and listed() asks for the same month, so a row drops out of
// a list for its tax, flags, amount or registration date. The TEST_P cases use this fixture for
// its database; the OtoTrackingText tests further down compare text and need none.
class OtoTracking : public OtoDbTest
{
protected:
    void SetUp() override
    {
        OtoDbTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so the state is
        // tested again here; otherwise the statements below would run without a usable year file.
        if (HasFatalFailure() || IsSkipped())
            return;
        workingYearWindow();
        // The lists are compared whole, so an obligation already in the file would spoil them.
        run(QStringLiteral("DELETE FROM Vergi_Hareketleri"));
        // The first type has Tipi 1, the 1047 duty and the surcharge; SGK has Tipi 2 and neither
        // of them. The first code is bound as a parameter, so its apostrophe needs no doubling
        // here, unlike in the SQL text the tests compare.
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], Tipi, [Ödeme Son Günü], [Tahakkuk Son Günü], [Dönemi], "
                           "[1047 - Damga Vergisi], [1047 - Varsayılan Tutar], [Gecikme Zammı] ) "
                           "VALUES ( ?, 'Katma Değer', 1, 26, 26, 4, True, 18.55, True ), "
                           "( 'SGK', 'Sigorta', 2, 26, 26, 4, False, 0, False )"),
            {kTrackedTax});
    }
    // A client with its March obligation of `tax`.
    void obligation(const char *code, const QVariant &registered, const char *tax, int declared, double amount,
                    int selfCollect, int collected, int accrued, int paid = 0)
    {
        // The client is added when its code is new; a further obligation of the same client, as
        // for I-NOACC and M1, adds just the tax row, and the registration date given with it is
        // ignored.
        run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], [Kayıt Tarihi (SM veya SMMM)] ) "
                           "SELECT ?, ?, 'Ad', ? WHERE NOT EXISTS ( SELECT 1 FROM Mukellef WHERE [Mükellef Kodu] = ? )"),
            {QString::fromUtf8(code), QStringLiteral("Ünvan ") + QString::fromUtf8(code), registered, QString::fromUtf8(code)});
        // Flags are -1 for true and 0 for false. ISIslem is fixed at -1 because the head of the
        // WHERE text asks for it. The 1047 and 1048 amounts are not inserted, so the total tested
        // by stages 3 and 4 takes the table's own values for them.
        run(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISBeyan, [Beyan Tutar], "
                           "ISTahsilat_Odeme, ISTahsilat, ISTahakkuk, [ISÖdeme] ) VALUES ( ?, ?, 3, -1, ?, ?, ?, ?, ?, ? )"),
            {QString::fromUtf8(code), QString::fromUtf8(tax), declared, amount, selfCollect, collected, accrued, paid});
    }
    // Codes waiting at a stage on 26.04.2024, or with `all` the finished ones too. They are sorted
    // because the row order of the query is not under test; "A-YAZ" comes before "A2-CUTDAY" since
    // '-' sorts before '2'.
    QStringList listed(const VergiTuru &tax, int stage, bool all = false)
    {
        const QString sql = VergiTakipSQL(tax, 3, stage, QStringLiteral("26.04.2024"), all, false);
        const ServiceDb::Rows r = ServiceDb::query(year(), sql);
        // EXPECT, because a fatal assertion can't be used in a function that returns a value.
        EXPECT_TRUE(r.ok) << r.error.toStdString() << "\n" << sql.toStdString();
        QStringList codes;
        for (const QVariantList &row : r.rows)
            codes << row.value(0).toString();
        codes.sort();
        return codes;
    }
    // Reads the type back from the year file, so Tipi and the duty flags come from the rows that
    // SetUp() inserted.
    VergiTuru tax(const QString &code)
    {
        VergiTuru t;
        QString error;
        EXPECT_TRUE(vergiTuruOku(code, &t, year(), &error)) << error.toStdString();
        return t;
    }
};

TEST(OtoTrackingText, TheWhereTextOfEachStageQuotesTheCodeAndEndsWithTheFilterMarker)
{
    // 45409 is the day number of 27.04.2024, the day after the cut-off. Comparing with `<` against
    // the next day keeps a client registered at some hour of 26.04.2024, such as 45408.75, which
    // `<= 45408` would drop.
    const QString head = QStringLiteral(
        "WHERE ( VH.[ISIslem] = -1 ) AND ( VH.[Vergi Kodu] = 'K''DV' ) AND ( VH.[Ay] = 3 ) "
        "AND ( MK.[Kayıt Tarihi (SM veya SMMM)] IS NULL OR MK.[Kayıt Tarihi (SM veya SMMM)] < 45409 ) ");
    // The amounts are tested as a sum, so an obligation with nothing but a 1047 amount still
    // counts.
    const QString amounts = QStringLiteral("AND ( VH.[Beyan Tutar] + VH.[Beyan Tutar 1047] + VH.[Beyan Tutar 1048] > 0 ) ");
    // `all` takes away the conditions that hide finished rows but keeps those on the amount and on
    // ISTahsilat_Odeme, as the second stage 4 case shows. Stage 7 has no part of its own and
    // leaves the head alone.
    const struct {
        int stage, tipi;
        bool all;
        QString rest;
    } cases[] = {
        {1, 1, false, QStringLiteral("AND ( VH.[ISBeyan] = False ) ")},
        {1, 1, true, QString()},
        {2, 1, false, QStringLiteral("AND ( VH.[ISBeyan] = True ) AND ( VH.[ISTahakkuk] = False ) ")},
        {3, 1, false,
         QStringLiteral("AND ( VH.[ISBeyan] = True ) ") + amounts +
             QStringLiteral("AND ( VH.[ISTahsilat_Odeme] = True ) AND ( VH.[ISTahsilat] = False ) ")},
        {4, 1, false,
         QStringLiteral("AND ( VH.[ISTahsilat] = -1 ) ") + amounts +
             QStringLiteral("AND ( VH.[ISTahsilat_Odeme] = True ) AND ( VH.[ISTahakkuk] = True ) AND ( VH.[ISÖdeme] = False ) ")},
        {4, 2, true, QStringLiteral("AND ( VH.[ISTahsilat] = -1 ) ") + amounts + QStringLiteral("AND ( VH.[ISTahsilat_Odeme] = True ) ")},
        {7, 1, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(VergiTakipWhereKosul(kTrackedTax, 3, c.stage, QStringLiteral("26.04.2024"), c.all, c.tipi),
                  head + c.rest + QStringLiteral(" · "));
    }
    // 31 February is no date, so there is no cut-off to compare with, and the result is wholly
    // empty, without even the head.
    EXPECT_EQ(VergiTakipWhereKosul(kTrackedTax, 3, 1, QStringLiteral("31.02.2024"), false), QString()) << "no date, no list";
}

TEST(OtoTrackingText, TheReportColumnsOfEachStage)
{
    // Filled by hand with just the 1047 flag set, so that the 1048 column has a reason to stay
    // out.
    VergiTuru t;
    t.kodu = kTrackedTax;
    t.damga1047 = true;
    // Cuts the select list from the registry number column up to the first FROM; the columns that
    // a stage adds stand behind that column.
    const auto columns = [&](int stage) {
        const QString sql = VergiTakipSQL(t, 3, stage, QStringLiteral("01.03.2024"), false, true);
        return sql.mid(sql.indexOf(QStringLiteral("[Mesleki Kuruluş Sicil No]")), sql.indexOf(QStringLiteral("FROM")) -
                                                                                      sql.indexOf(QStringLiteral("[Mesleki Kuruluş Sicil No]")));
    };
    EXPECT_EQ(columns(1), QStringLiteral("[Mesleki Kuruluş Sicil No] ")) << "no trailing comma";
    EXPECT_TRUE(columns(3).endsWith(QStringLiteral("+ VH.[Tahsilat Tutar Fark] AS [Tahsilat Tutarı] ")));
    EXPECT_TRUE(columns(4).contains(QStringLiteral("VH.[Beyan Tutar 1047], ")));
    EXPECT_FALSE(columns(4).contains(QStringLiteral("VH.[Beyan Tutar 1048], "))) << "only the duties the tax type has";
}

TEST_P(OtoTracking, EachStageListsItsWaitingRowsOfClientsRegisteredByTheCutOff)
{
    const double before = qx::dayNumber(QDate(2024, 1, 10)), after = qx::dayNumber(QDate(2024, 5, 2));
    obligation("A-YAZ", before, "K'DV", 0, 0, -1, 0, 0);
    obligation("B-NODATE", QVariant(), "K'DV", 0, 0, -1, 0, 0);
    obligation("C-LATE", after, "K'DV", 0, 0, -1, 0, 0);
    // Three quarters through the cut-off day: 45408.75 is still below 45409.
    obligation("A2-CUTDAY", qx::dayNumber(QDate(2024, 4, 26)) + 0.75, "K'DV", 0, 0, -1, 0, 0);
    obligation("D-VER", before, "K'DV", -1, 100, -1, 0, 0);
    obligation("E-ZERO", before, "K'DV", -1, 0, -1, 0, -1);
    obligation("F-SELF", before, "K'DV", -1, 100, 0, -1, -1, -1);
    obligation("G-TAH", before, "K'DV", -1, 250, -1, 0, -1);
    obligation("H-ODE", before, "K'DV", -1, 250, -1, -1, -1);
    // One client and two taxes with the same flags, so the different answers of stage 4 rest on
    // the tax type and not on the row.
    obligation("I-NOACC", before, "K'DV", -1, 250, -1, -1, 0);
    obligation("I-NOACC", before, "SGK", -1, 250, -1, -1, 0);
    const VergiTuru kdv = tax(kTrackedTax), sgk = tax(QStringLiteral("SGK"));
    EXPECT_EQ(listed(kdv, 1), (QStringList{"A-YAZ", "A2-CUTDAY", "B-NODATE"})) << "registered after the cut-off left out";
    // D-VER has neither accrual nor collection and therefore waits in stage 2 and in stage 3 at
    // once.
    EXPECT_EQ(listed(kdv, 2), (QStringList{"D-VER", "I-NOACC"}));
    EXPECT_EQ(listed(kdv, 3), (QStringList{"D-VER", "G-TAH"})) << "no zero total, no self-paying row";
    EXPECT_EQ(listed(kdv, 3, true), (QStringList{"D-VER", "G-TAH", "H-ODE", "I-NOACC"}));
    EXPECT_EQ(listed(kdv, 4), (QStringList{"H-ODE"})) << "a payment waits for its accrual";
    EXPECT_EQ(listed(sgk, 4), (QStringList{"I-NOACC"})) << "Tipi 2 pays without an accrual";

    Istatistik s;
    QString error;
    // The counts of stage 3 follow from the lists above: 4 in total are D, G, H and I, the 2
    // waiting are D and G, the 2 done are H and I, and 2 of 4 gives 50 percent.
    ASSERT_TRUE(Islem_Istatistik_GNL(kdv, 3, 3, QStringLiteral("26.04.2024"), QString(), &s, year(), &error))
        << error.toStdString();
    EXPECT_EQ(s.toplam, 4);
    EXPECT_EQ(s.islenecek, 2);
    EXPECT_EQ(s.islenen, 2);
    EXPECT_EQ(s.yuzde, QStringLiteral("% 50"));
    // The filter brings its own AND and uses the MK alias of the client table.
    ASSERT_TRUE(Islem_Istatistik_GNL(kdv, 3, 3, QStringLiteral("26.04.2024"), QStringLiteral(" AND ( MK.[Mükellef Kodu] LIKE 'G%' )"),
                                     &s, year(), &error));
    EXPECT_EQ(s.toplam, 1) << "the user's filter counts only its rows";
    EXPECT_EQ(s.islenecek, 1);
}

TEST_P(OtoTracking, TheClientRestrictionTakesCodesAsWrittenAndMatchesNothingWithoutCodes)
{
    obligation("M1", QVariant(), "K'DV", 0, 0, -1, 0, 0);
    obligation("M'2", QVariant(), "K'DV", 0, 0, -1, 0, 0);
    run(QStringLiteral("UPDATE Mukellef SET Grup = 'A' WHERE [Mükellef Kodu] IN ( 'M1', 'M''2' )"));
    run(QStringLiteral("INSERT INTO Mukellef_Grup ( Kodu, [Grup Adı] ) VALUES ( 'BOS', 'Boş' )"));
    // Mode 0 reads the text as client codes, mode 1 as group codes, and 7 is neither. The blank
    // after the comma stays part of the code in the second case, so one of the two clients is
    // found. BOS is an existing group without clients.
    const struct {
        const char *codes;
        int mode;
        int matched;
    } cases[] = {
        {"M1,M'2", 0, 2}, {"M1, M'2", 0, 1}, {"  ", 0, 0}, {"A", 1, 2}, {"BOS", 1, 0}, {"M1", 7, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codes);
        QString error;
        const QString where = MukWhereClause(QString::fromUtf8(c.codes), c.mode, QStringLiteral("MK"), year(), &error);
        // An empty clause would let the count below cover the whole client table, so "nobody" has
        // to come back as a condition that no row meets.
        ASSERT_FALSE(where.isEmpty()) << error.toStdString();
        bool ok = false;
        const QVariant n = ServiceDb::value(year(), QStringLiteral("SELECT COUNT(*) FROM Mukellef AS MK ") + where, {}, 0, 0, &ok);
        ASSERT_TRUE(ok) << where.toStdString();
        EXPECT_EQ(n.toInt(), c.matched) << where.toStdString();
    }
}

TEST_P(OtoTracking, TheStageCardsShowTheTaxTypesDutiesAndRaiseLateAmountsToTheDefaultDate)
{
    obligation("M1", QVariant(), "K'DV", -1, 1000, -1, 0, -1);
    obligation("M1", QVariant(), "SGK", 0, 0, -1, 0, 0);
    run(QStringLiteral("UPDATE Vergi_Hareketleri SET [Beyan Tutar 1047] = 18.55, [Tahsilat Tutar Fark] = 5 WHERE [Vergi Kodu] = ?"),
        {kTrackedTax});
    // Collects the shown fields of one card section: the separator named `after` switches
    // collecting on, and the next separator with another name switches it off.
    const auto visible = [](const IslemKarti &card, const QString &after) {
        QStringList out;
        bool on = false;
        for (const KartKolonu &k : card.kolonlar) {
            if (k.kolon.ayirac)
                on = k.kolon.alan == after;
            else if (on && !k.kolon.gizli)
                out << k.kolon.alan;
        }
        return out;
    };
    IslemKarti card;
    QString error;
    ASSERT_TRUE(Islem_FormGridAyarla(1, QStringLiteral("M1"), 3, QStringLiteral("SGK"), QDate(2024, 4, 26), &card, year(), &error))
        << error.toStdString();
    EXPECT_EQ(visible(card, QStringLiteral("Diğer Bilgiler")), (QStringList{"Tutar", "Toplam"}));

    // due 26.03.2024, collected 26.04.2024: one month at 3.5 %
    ASSERT_TRUE(Islem_FormGridAyarla(3, QStringLiteral("M1"), 3, kTrackedTax, QDate(2024, 4, 26), &card, year(), &error))
        << error.toStdString();
    QHash<QString, QVariant> v;
    // Keyed by field name, so a name that occurs twice on the card keeps its later value.
    for (const KartKolonu &k : card.kolonlar)
        v.insert(k.kolon.alan, k.deger);
    EXPECT_EQ(visible(card, QStringLiteral("Tahsilat Bilgileri")),
              (QStringList{"Tarih", "No", "Açıklama", "Tutar", "1047 - Damga Vergisi", "Tahsilat Farkı", "Toplam"}));
    // The accrual stays as declared: 1000 + 18.55 = 1018.55. For the collection each amount is
    // raised by itself: 1000 x 1.035 = 1035, and 18.55 x 1.035 = 19.19925, rounded to 19.2. The
    // difference of 5 is added unraised: 1035 + 19.2 + 5 = 1059.2.
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("Tahakkuk Tutar")).toDouble(), 1018.55);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("Tutar1")).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("Tutar")).toDouble(), 1035);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("1047 - Damga Vergisi")).toDouble(), 19.2);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("Toplam")).toDouble(), 1059.2);
    EXPECT_EQ(v.value(QStringLiteral("Özel Kod 1")).toString(), QStringLiteral("03. Ay"));
    EXPECT_EQ(v.value(QStringLiteral("Tarih")).toDate(), QDate(2024, 4, 26));
    EXPECT_EQ(card.vadeTarih, QStringLiteral("26.03.2024")) << "the surcharge follows a changed date";
    EXPECT_DOUBLE_EQ(islemToplam(3, v), 1059.2);

    // A client without a record fails the call, and the error has to name the code.
    EXPECT_FALSE(Islem_FormGridAyarla(3, QStringLiteral("YOK"), 3, kTrackedTax, QDate(2024, 4, 26), &card, year(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("YOK"))) << error.toStdString();
}

QUXOR_ENGINE_SUITE(OtoTracking);

}  // namespace
