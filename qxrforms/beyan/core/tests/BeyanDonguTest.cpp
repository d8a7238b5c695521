// The read and calculate cycle on both engines: screen clear and reader as
// one unit of work, the read-all order and its stop at a failed period, the
// empty-pages test, and the stamp-duty amounts of the office.
#include "qxrforms/beyan/core/BeyanAyar.h"
#include "qxrforms/beyan/core/BeyanDongu.h"
#include "common/services/MdlQuxorGenel_Parameters.h"

#include "common/helpers/MdlReg.h"
#include "qxrforms/core/tests/QxrCoreTestSupport.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

namespace {

using namespace BeyanDongu;

// Gives every test periods 1 to 4 with one amount line and one partial row each. The callbacks
// handed to Dongu record into row, calls and progress, so the tests can check the order of steps
// as well as the table contents.
class BeyanCycle : public beyantest::YearTest
{
protected:
    void SetUp() override
    {
        YearTest::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it must be
        // tested here before the connections are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The test kind's screen clear: empties the period's amounts and drops
        // its partial rows; the year's delivered lines make way for the test's.
        exec(common, QStringLiteral("DELETE FROM [tbl_wq_queriesæ] WHERE fld_00_keyæ = 'byn_kdv1_screenClear'"));
        exec(year, QStringLiteral("DELETE FROM Byn_Kdv"));
        // One command text holds two statements parted by the mark between them; period_int in
        // braces stands for the period being cleared.
        exec(common, QStringLiteral("INSERT INTO [tbl_wq_queriesæ] (fld_00_refæ, fld_00_keyæ, fld_00_commandæ) VALUES (?, ?, ?)"),
             {9901, QStringLiteral("byn_kdv1_screenClear"),
              QStringLiteral("UPDATE Byn_Kdv SET Matrah = NULL, Vergi = NULL WHERE [Dönem] = {period_int}<|>"
                             "DELETE FROM Byn_Kdv1_KsmTvk WHERE [Dönem] = {period_int}")});
        // Period 3, for example, starts with Matrah 300, Vergi 54 and one partial row named old.
        for (int p = 1; p <= 4; ++p) {
            exec(year, QStringLiteral("INSERT INTO Byn_Kdv (Id, [Dönem], Matrah, Vergi) VALUES (1, ?, ?, ?)"), {p, 100.0 * p, 18.0 * p});
            exec(year, QStringLiteral("INSERT INTO Byn_Kdv1_KsmTvk (RowID, [Dönem], [Sıra No], Tutar) VALUES (?, ?, 'old', 1)"), {p, p});
        }
    }
    // "period:Matrah/partial codes" for every period.
    QString state()
    {
        // Packs all four periods into one text, so a single comparison also proves that the other
        // periods were left alone. A cleared but not refilled period shows as null, and several
        // partial rows are joined by commas in RowID order.
        QStringList out;
        for (int p = 1; p <= 4; ++p) {
            const QVariant m = ServiceDb::value(year, QStringLiteral("SELECT Matrah FROM Byn_Kdv WHERE [Dönem] = ?"), {p});
            const ServiceDb::Rows r = ServiceDb::query(
                year, QStringLiteral("SELECT [Sıra No] FROM Byn_Kdv1_KsmTvk WHERE [Dönem] = ? ORDER BY RowID"), {p});
            QStringList codes;
            for (const QVariantList &row : r.rows)
                codes << row.value(0).toString();
            out << QString::number(p) + QLatin1Char(':') + (m.isNull() ? QStringLiteral("null") : QString::number(m.toDouble()))
                       + QLatin1Char('/') + codes.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(' '));
    }
    // A reader that writes the period's new values, and fails on `failOn`
    // after it wrote them.
    void registerReader(int failOn)
    {
        // Registers both steps for kind 0, the kind cycle() asks for. Period numbers start at 1,
        // so failOn 0 means that no read fails.
        TurAdimlari a;
        a.oku = [this, failOn](int p) {
            // Notes the period and the row selected at that moment; oku2@2 shows that the cycle
            // moved to the row before it read.
            calls << QStringLiteral("oku%1@%2").arg(p).arg(row);
            EXPECT_TRUE(ServiceDb::exec(year, QStringLiteral("UPDATE Byn_Kdv SET Matrah = ? WHERE [Dönem] = ?"), {1000.0 + p, p}));
            // RowIDs from 101 up cannot collide with the seeded 1 to 4, even if the old row were
            // still there.
            EXPECT_TRUE(ServiceDb::exec(year, QStringLiteral("INSERT INTO Byn_Kdv1_KsmTvk (RowID, [Dönem], [Sıra No]) VALUES (?, ?, 'new')"),
                                        {100 + p, p}));
            // Failing after both writes leaves changes behind that only a rollback can remove,
            // which is what the failure test looks for.
            if (p == failOn)
                return Sonuc::basarisiz(QStringLiteral("Tanım bulunamadı."));
            return Sonuc{};
        };
        a.hesapla = [this](int p) {
            calls << QStringLiteral("hesapla%1").arg(p);
            EXPECT_TRUE(ServiceDb::exec(year, QStringLiteral("UPDATE Byn_Kdv SET Vergi = Matrah * 0.2 WHERE [Dönem] = ?"), {p}));
            return Sonuc{};
        };
        kaydet(0, a);
    }
    Dongu cycle()
    {
        Dongu::Baglam b;
        b.tip = 0;
        b.cn = year;
        // The callbacks hold this, so the returned Dongu must not outlive the test.
        b.satiraGit = [this](int r) { row = r; };
        b.donemAdi = [](int r) { return QStringLiteral("Dönem %1").arg(r); };
        b.ilerleme = [this](const QString &t) { progress << t; };
        return Dongu(b);
    }

    // 0 is no period's row, so a value from 1 to 4 shows that satiraGit was called.
    int row = 0;
    QStringList calls, progress;
};

TEST_P(BeyanCycle, ReadingOnePeriodClearsAndRefillsOnlyThatPeriod)
{
    registerReader(0);
    Dongu d = cycle();
    ASSERT_TRUE(d.BynRead(2).ok);
    EXPECT_EQ(calls, QStringList{QStringLiteral("oku2@2")});
    // Period 2 gets 1000 + 2, and its old partial row is gone because the screen clear ran before
    // the reader.
    EXPECT_EQ(state(), QStringLiteral("1:100/old 2:1002/new 3:300/old 4:400/old"));
    ASSERT_TRUE(d.BynCalc(2).ok);
    // The calculation works on the value just read: 1002 * 0.2 = 200.4, compared with a tolerance
    // because it is floating point.
    EXPECT_NEAR(ServiceDb::value(year, QStringLiteral("SELECT Vergi FROM Byn_Kdv WHERE [Dönem] = 2")).toDouble(), 200.4, 1e-9);
}

TEST_P(BeyanCycle, ReadAllGoesInOrderAndReturnsToTheChosenRow)
{
    registerReader(0);
    Dongu d = cycle();
    ASSERT_TRUE(d.BynReadALL(4, 3).ok);
    EXPECT_EQ(calls, QStringList({"oku1@1", "oku2@2", "oku3@3", "oku4@4"}));
    // The progress texts have a two-digit number and a dash, unlike the names donemAdi returns.
    EXPECT_EQ(progress, QStringList({"Dönem-01 Okunuyor...", "Dönem-02 Okunuyor...", "Dönem-03 Okunuyor...",
                                     "Dönem-04 Okunuyor..."}));
    // The run ends on row 4 but goes back to the row given as second argument.
    EXPECT_EQ(row, 3);
    calls.clear();
    progress.clear();
    ASSERT_TRUE(d.BynCalcALL(4, 1).ok);
    EXPECT_EQ(calls, QStringList({"hesapla1", "hesapla2", "hesapla3", "hesapla4"}));
    // value(3) gives an empty text if fewer messages came, so a short list fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(progress.value(3), QStringLiteral("Dönem-04 Hesaplanıyor..."));
    EXPECT_EQ(row, 1);
    // No rows: nothing runs.
    calls.clear();
    ASSERT_TRUE(d.BynCalcALL(0, 0).ok);
    EXPECT_TRUE(calls.isEmpty());
}

// The reader has already written 1003 and a new row for period 3 when it fails. Clear and read
// must be undone together, while periods 1 and 2 were finished as units of their own.
TEST_P(BeyanCycle, AFailedPeriodKeepsItsRowsNamesThePeriodAndStopsTheRun)
{
    registerReader(3);
    Dongu d = cycle();
    const Sonuc r = d.BynReadALL(4, 1);
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.hata.contains(QStringLiteral("\"Dönem 3\" dönemi okunamadı"))) << r.hata.toStdString();
    EXPECT_TRUE(r.hata.contains(QStringLiteral("Tanım bulunamadı."))) << r.hata.toStdString();
    // Period 4 is not tried after the failure.
    EXPECT_EQ(calls, QStringList({"oku1@1", "oku2@2", "oku3@3"}));
    // Periods before the failure keep their new values, the failed one its old ones.
    EXPECT_EQ(state(), QStringLiteral("1:1001/new 2:1002/new 3:300/old 4:400/old"));
    // The chosen row is restored on failure too.
    EXPECT_EQ(row, 1);
    // A depth of 0 shows that the failed period left no transaction open on the connection.
    EXPECT_EQ(year->depth(), 0);
}

// No steps are registered here, so the kind must be refused before the screen clear; otherwise the
// seeded amounts would be null.
TEST_P(BeyanCycle, AKindWithoutStepsSaysSoAndClearsNothing)
{
    Dongu d = cycle();
    const Sonuc r = d.BynRead(1);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.hata, QStringLiteral("'Kdv1 Beyannamesi okuma işlemi' bu sürümde bulunmuyor."));
    EXPECT_FALSE(d.BynCalcALL(4, 1).ok);
    EXPECT_EQ(state(), QStringLiteral("1:100/old 2:200/old 3:300/old 4:400/old"));
}

TEST_P(BeyanCycle, PlaceholderTextsReachTheStatementAsValues)
{
    // A text placeholder with a quote in it stays a value.
    exec(common, QStringLiteral("UPDATE [tbl_wq_queriesæ] SET fld_00_commandæ = ? WHERE fld_00_keyæ = 'byn_kdv1_screenClear'"),
         {QStringLiteral("DELETE FROM Byn_Kdv1_KsmTvk WHERE [Dönem] = {period_int} AND [Sıra No] = '{kod_str}'")});
    // The doubled quotes store the text x' OR '1'='1 as a second partial row of period 1.
    exec(year, QStringLiteral("INSERT INTO Byn_Kdv1_KsmTvk (RowID, [Dönem], [Sıra No]) VALUES (50, 1, 'x'' OR ''1''=''1')"));
    // Pasted into the statement, this text would make the condition true for every row. As a value
    // it equals no stored Sıra No, so both rows of period 1 stay.
    ASSERT_TRUE(ps_xxx_screenClear(year, 0, 1, {{QStringLiteral("{kod_str}"), QStringLiteral("nope' OR '1'='1")}}).ok);
    EXPECT_EQ(state(), QStringLiteral("1:100/old,x' OR '1'='1 2:200/old 3:300/old 4:400/old"));
    // The same kind of text deletes exactly the row that holds it, and the old row stays.
    ASSERT_TRUE(ps_xxx_screenClear(year, 0, 1, {{QStringLiteral("{kod_str}"), QStringLiteral("x' OR '1'='1")}}).ok);
    EXPECT_EQ(state(), QStringLiteral("1:100/old 2:200/old 3:300/old 4:400/old"));
}

TEST_P(BeyanCycle, EmptyPagesOfVat1)
{
    // Period 7 gets one line without amounts and one with an empty KodNo; together they must still
    // count as empty.
    exec(year, QStringLiteral("INSERT INTO Byn_Kdv (Id, [Dönem]) VALUES (2, 7)"));
    exec(year, QStringLiteral("INSERT INTO Byn_Kdv (Id, [Dönem], KodNo) VALUES (3, 7, '')"));
    struct C { int tip, donem; bool bos; };
    // Kind 0 is empty for bare lines (7) and for no lines at all (9), but not for seeded amounts
    // (1). Kinds 1 and 3 report not empty even for period 7.
    for (const C c : {C{0, 7, true}, C{0, 1, false}, C{0, 9, true}, C{1, 7, false}, C{3, 7, false}}) {
        const EkranBos e = BynIsEkranbos(year, c.tip, c.donem);
        ASSERT_TRUE(e.ok) << e.hata.toStdString();
        EXPECT_EQ(e.bos, c.bos) << c.tip << "/" << c.donem;
    }
    // A stored 0 is a value and not a null, so this one line ends the emptiness.
    exec(year, QStringLiteral("INSERT INTO Byn_Kdv (Id, [Dönem], [YükVergi]) VALUES (4, 7, 0)"));
    EXPECT_FALSE(BynIsEkranbos(year, 0, 7).bos);
}

// Follows an amount from the date of the declaration to the lookup, then through typed amounts and
// an undated one.
TEST_P(BeyanCycle, StampDutyIsTheAmountInForceOnTheDayTheDeclarationIsDated)
{
    const QList<BeyanAyar::Damga> annual = BeyanAyar::damgaBolumleri(3);
    ASSERT_EQ(annual.size(), 6);
    EXPECT_EQ(annual.at(2).baslik, QStringLiteral("Ayrıntılı Bilanço"));
    // The day after the period's end counts: a period ending on 30 September 2025 is dated 1
    // October and so falls under the amount starting that day.
    EXPECT_EQ(BeyanAyar::beyanTarihi(QDate(2025, 9, 30)), QDate(2025, 10, 1));
    // The STOPAJ rows test both sides of a change within a year, 526.00 on 30 September and 790.00
    // a day later. On 1 January 2026 there is none, so the 2025 amount does not run on into the
    // new year.
    const struct {
        const char *bolum;
        QDate tarih;
        double tutar;  // < 0: none defined
    } cases[] = {
        {"BEYANNAME/STOPAJ", QDate(2024, 2, 1), 365.50},    {"BEYANNAME/STOPAJ", QDate(2025, 9, 30), 526.00},
        {"BEYANNAME/STOPAJ", QDate(2025, 10, 1), 790.00},   {"BEYANNAME/STOPAJ", QDate(2026, 1, 1), -1},
        {"BEYANNAME/STOPAJ", QDate(2023, 12, 1), -1},       {"BEYANNAME/GECICI", QDate(2026, 5, 1), 791.00},
        {"BEYANNAME/GECICI", QDate(2027, 1, 1), -1},        {"BEYANNAME/KURUM", QDate(2025, 1, 1), 898.20},
        {"BEYANNAME/GELIR", QDate(2026, 3, 1), 1189.50},    {"BEYANNAME/KURUM-GELIR/EK-BILANCO", QDate(2025, 1, 1), -1},
        {"BEYANNAME/YOK", QDate(2025, 1, 1), -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bolum) + " " + c.tarih.toString(Qt::ISODate).toStdString());
        const BeyanAyar::DamgaTutari t = BeyanAyar::damgaTutari(QString::fromUtf8(c.bolum), c.tarih);
        // A missing amount must come back as a failure with a text naming the day, not as an
        // amount of 0.
        EXPECT_EQ(t.ok, c.tutar >= 0) << t.hata.toStdString();
        if (c.tutar >= 0)
            EXPECT_DOUBLE_EQ(t.tutar, c.tutar);
        else
            EXPECT_TRUE(t.hata.contains(c.tarih.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" tarihli")) &&
                        t.hata.contains(QStringLiteral("damga vergisi tutarı tanımlı değil")))
                << t.hata.toStdString();
    }
    EXPECT_TRUE(BeyanAyar::damgaTutari(QStringLiteral("BEYANNAME/STOPAJ"), QDate(2026, 1, 1))
                    .hata.startsWith(QStringLiteral("01.01.2026 tarihli Stopaj/MuhSgk Vergisi Beyannamesi için")));

    // A typed amount replaces the one in force, or starts the year without one.
    ASSERT_TRUE(BeyanAyar::damgaYaz({{annual.at(0).bolum, 1400.0}, {annual.at(2).bolum, 1234.56}}, QDate(2025, 11, 15)));
    // Typed on 15 November, 1400 replaces the amount in force since 1 October; the day before that
    // start keeps 898.20.
    EXPECT_DOUBLE_EQ(BeyanAyar::damgaTutari(annual.at(0).bolum, QDate(2025, 10, 1)).tutar, 1400.0);
    EXPECT_DOUBLE_EQ(BeyanAyar::damgaTutari(annual.at(0).bolum, QDate(2025, 9, 30)).tutar, 898.20);
    // This section had no amount for 2025, so the typed one holds from 1 January, also for days
    // before it was typed, and ends with the year.
    EXPECT_DOUBLE_EQ(BeyanAyar::damgaTutari(annual.at(2).bolum, QDate(2025, 2, 1)).tutar, 1234.56);
    EXPECT_FALSE(BeyanAyar::damgaTutari(annual.at(2).bolum, QDate(2026, 1, 1)).ok);
    const ServiceDb::Connection tnm = mdlQuxorDB::puCn_ado(3);
    // The key carries the start date, and the amount is stored as a text with a decimal point.
    EXPECT_EQ(ServiceDb::value(tnm, QStringLiteral("SELECT Value FROM PRM_Values WHERE Section = ? AND Key = 'DAMGA_VERGI/2025-01-01'"),
                               {annual.at(2).bolum})
                  .toString(),
              QStringLiteral("1234.56"));
    // An office's single amount of an older file holds on every day.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("BEYANNAME/ESKI"), QStringLiteral("DAMGA_VERGI"),
                            MdlQuxorGenel::PrmCommonDefinitions, QStringLiteral("500.00"));
    // A key without a date has no start or year limit, so it is still found in 2030.
    EXPECT_DOUBLE_EQ(BeyanAyar::damgaTutari(QStringLiteral("BEYANNAME/ESKI"), QDate(2030, 6, 1)).tutar, 500.0);
}

QUXOR_ENGINE_SUITE(BeyanCycle);

// Needs no year connection, so its test is a plain TEST_F outside the engine suite.
class BeyanSettings : public quxor::testing::TempDirTest {};

TEST_F(BeyanSettings, OfficeAutomationCheckIsKeptPerKind)
{
    const QString mod = QStringLiteral("Muhasebe");
    // Nothing stored: on for kinds 0 to 4, off for VAT 4.
    EXPECT_TRUE(BeyanAyar::otoEntegrasyonOku(0, mod));
    EXPECT_FALSE(BeyanAyar::otoEntegrasyonOku(5, mod));
    // VAT 4 closing with the check cleared leaves the other kinds alone.
    BeyanAyar::otoEntegrasyonYaz(5, mod, false);
    // Kind 0 has stored nothing itself, so it would turn off here if kind 5 wrote to a shared key.
    EXPECT_TRUE(BeyanAyar::otoEntegrasyonOku(0, mod));
    BeyanAyar::otoEntegrasyonYaz(5, mod, true);
    // Kind 5 reads as off even after true was written for it.
    EXPECT_FALSE(BeyanAyar::otoEntegrasyonOku(5, mod));
    BeyanAyar::otoEntegrasyonYaz(1, mod, false);
    EXPECT_FALSE(BeyanAyar::otoEntegrasyonOku(1, mod));
    // Kind 4 keeps its default although kind 1 was just turned off.
    EXPECT_TRUE(BeyanAyar::otoEntegrasyonOku(4, mod));
    // The older shared key is the default of a kind that stored nothing yet.
    MdlReg::RegValue(1, BeyanAyar::ayarYolu(mod), QStringLiteral("OtoEntegrasyon"), 0);
    // Kind 2 has no value of its own yet and takes the shared 0; without that key it would read as
    // on.
    EXPECT_FALSE(BeyanAyar::otoEntegrasyonOku(2, mod));
    EXPECT_FALSE(BeyanAyar::otoEntegrasyonOku(1, mod));
    BeyanAyar::otoEntegrasyonYaz(2, mod, true);
    // Once stored, the kind's own value wins over the shared 0.
    EXPECT_TRUE(BeyanAyar::otoEntegrasyonOku(2, mod));
}

}  // namespace
