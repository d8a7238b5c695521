// The withholding and social-security declaration's pages on both engines:
// table 11 from the period's documents (slot order, codes without tax, more
// codes than slots, mode 4's quarter rows), row 24 from the R&D rows, the
// calculation's cases (a period without withholding, row 24 above row 17,
// codes 301 to 303) and the check of table 1 against the back page.
#include "common/helpers/QxCore.h"
#include "qxrforms/beyan/core/BeyanDonem.h"
#include "qxrforms/beyan/core/BeyanMuhsgk.h"

#include "qxrforms/beyan/core/tests/BeyanTestSupport.h"

namespace {

QString mt(const char *s) { return QString::fromUtf8(s); }

// The helpers write and read the year's tables with plain SQL, so the tests check what the
// declaration's functions leave in the tables, not only what they return.
class Muhsgk : public beyantest::YearTest
{
protected:
    // Enters one document. The date is stored as a day number and the code as three-digit text
    // such as "041". First name, payment kind, VAT withholding and country are the same for all
    // rows, so two documents differ only by the arguments given here.
    void belge(const QDate &tarih, const char *kod, double tutar, double stopaj, const char *soyadi = "YILMAZ")
    {
        exec(year,
             mt("INSERT INTO tbl_bynMuhtasarDataæ ( fld_00_tarihæ, fld_00_adiæ, fld_00_soyadiæ, fld_00_stopajKoduæ, fld_00_tutaræ, "
                "fld_00_stopajTutariæ, fld_00_odemeTuræ, fld_00_kdvTevkifatiæ, fld_00_ulkeKoduæ ) VALUES ( ?, 'ALİ', ?, ?, ?, ?, 0, "
                "0, 52 )"),
             {qx::dayNumber(tarih), mt(soyadi), mt(kod), tutar, stopaj});
    }
    // One period's rows of a level in screen order, as "No|Kod|Matrah|Vergi". A Null amount shows
    // as "-", so this helper can tell an empty amount from a zero one.
    QString satirlar(int donem, const char *level)
    {
        return beyantest::satirMetni(ServiceDb::query(
            year, QStringLiteral("SELECT [No], Kod, Matrah, Vergi FROM Byn_Stp_On WHERE [Dönem] = ? AND Level = ? ORDER BY SCR_Sort"),
            {donem, mt(level)}));
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text; the value and the
    // two keys are bound.
    void yaz(int donem, int no, const char *kolon, const QVariant &v)
    {
        exec(year, QStringLiteral("UPDATE Byn_Stp_On SET %1 = ? WHERE [Dönem] = ? AND [No] = ?").arg(mt(kolon)), {v, donem, no});
    }
    // A Null cell comes back as 0 here. Use satirlar() where empty and zero must be told apart.
    double deger(int donem, int no, const char *kolon)
    {
        return ServiceDb::value(year, QStringLiteral("SELECT %1 FROM Byn_Stp_On WHERE [Dönem] = ? AND [No] = ?").arg(mt(kolon)),
                                {donem, no})
            .toDouble();
    }
    BeyanMuhsgk::Donem ocak() const { return {1, QDate(2024, 1, 1), QDate(2024, 1, 31), true}; }
};

TEST_P(Muhsgk, EveryPeriodComesWithItsFrontPage)
{
    // Nine slots, rows 8 to 16, in each of twelve periods give 108 rows.
    EXPECT_EQ(ServiceDb::value(year, QStringLiteral("SELECT COUNT(*) FROM Byn_Stp_On WHERE Level = 'TBL11'")).toInt(), 12 * 9);
    // The rows must exist before any reading or calculation, with code 0 and Null amounts, because
    // the helpers here change rows with UPDATE and never insert them.
    EXPECT_EQ(satirlar(7, "TBL2"), mt("201|0|-|-;202|0|-|-;203|0|-|-;204|0|-|-;205|0|-|-;206|0|-|-;207|0|-|-"));
    // The number 41 finds the text of the code that the documents store as "041". Zero and an
    // unknown code give an empty text, not an error.
    EXPECT_EQ(BeyanMuhsgk::pf_str_stpTxt2Kod(common, 41), mt("Gayrimenkul Kira Ödemeleri (GVK 94/5-a)"));
    EXPECT_EQ(BeyanMuhsgk::pf_str_stpTxt2Kod(common, 0), QString());
    EXPECT_EQ(BeyanMuhsgk::pf_str_stpTxt2Kod(common, 999), QString());
}

TEST_P(Muhsgk, TableElevenTakesTheCodesOfTheSpanInSlotOrder)
{
    // Ten codes for nine slots; 13, 16 and 17 show a base without tax; the
    // next month's document stays out.
    const char *kodlar[] = {"011", "013", "016", "017", "021", "022", "031", "041", "042", "099"};
    // The amounts carry the index: code 041 at i = 7 gets base 1007 and tax 107, so a value in a
    // wrong slot shows at once.
    for (int i = 0; i < 10; ++i)
        belge(QDate(2024, 1, 5 + i), kodlar[i], 1000 + i, 100 + i);
    // A second January document of 041 must be added to the first: 1007 + 500.5 = 1507.5 and 107 +
    // 100.1 = 207.1.
    belge(QDate(2024, 1, 20), "041", 500.5, 100.1);
    belge(QDate(2024, 2, 1), "041", 7777, 777);
    yaz(1, 16, "Kod", mt("5"));  // a stale slot is cleared first
    // The tenth code, 099, finds no slot, and the call still has to succeed.
    ASSERT_TRUE(BeyanMuhsgk::Stp_Tablo01_Kisim1_Oku(year, common, ocak()).ok);
    // Rows 9 to 11 had documents with tax 101 to 103, yet their tax must be Null and not 0. Row 16
    // shows 042, so neither the stale code 5 nor 099 got in.
    EXPECT_EQ(satirlar(1, "TBL11"), mt("8|011|1000|100;9|013|1001|-;10|016|1002|-;11|017|1003|-;12|021|1004|104;13|022|1005|105;"
                                       "14|031|1006|106;15|041|1507.5|207.1;16|042|1008|108"));
    EXPECT_EQ(ServiceDb::value(year, mt("SELECT [Açıklama] FROM Byn_Stp_On WHERE [Dönem] = 1 AND [No] = 15")).toString(),
              mt("Gayrimenkul Kira Ödemeleri (GVK 94/5-a)"));

    // Fewer codes: the slots after them stay cleared; a period that is not
    // read only clears its slots.
    exec(year, mt("DELETE FROM tbl_bynMuhtasarDataæ WHERE fld_00_stopajKoduæ <> '041'"));
    // Only 041 is left and moves up from row 15 to row 8, since the slots are filled from the
    // first one without gaps. The February document is still in the table and still stays out.
    ASSERT_TRUE(BeyanMuhsgk::Stp_Tablo01_Kisim1_Oku(year, common, ocak()).ok);
    EXPECT_EQ(satirlar(1, "TBL11").section(QLatin1Char(';'), 0, 1), mt("8|041|1507.5|207.1;9|0|-|-"));
    BeyanMuhsgk::Donem okunmaz = ocak();
    okunmaz.oku = false;
    ASSERT_TRUE(BeyanMuhsgk::Stp_Tablo01_Kisim1_Oku(year, common, okunmaz).ok);
    EXPECT_EQ(satirlar(1, "TBL11").section(QLatin1Char(';'), 0, 0), mt("8|0|-|-"));
}

TEST_P(Muhsgk, ModeFourReadsTheQuarterOnItsLastMonthAndOnlyThere)
{
    // One row per month, each with the first and last day of its three-month span and its read
    // type.
    const QList<BeyanDonem::Satir> rows = BeyanDonem::donemDoldurMuhtasar3AylikIsci(2024);
    ASSERT_EQ(rows.size(), 12);
    belge(QDate(2024, 4, 10), "041", 1000, 200);
    belge(QDate(2024, 6, 10), "041", 500, 100);
    // The R&D rows are keyed by month number. April and June give 30 + 12.5 = 42.5 for the
    // quarter; July's 99 lies after it and must not be added.
    for (const auto &[ay, tutar] : {std::pair{4, 30.0}, std::pair{6, 12.5}, std::pair{7, 99.0}})
        exec(year, mt("INSERT INTO tbl_bynMuhtasarArge5746æ ( fld_int_periodæ, fld_dbl_gvTerkinTutaræ ) VALUES ( ?, ? )"), {ay, tutar});
    // Period 5 is inside the quarter and period 6 closes it. The list starts at 0, hence no - 1,
    // and okumaVar() turns mode 4 and the row's read type into the read flag.
    for (int no : {5, 6}) {
        const BeyanDonem::Satir &s = rows.at(no - 1);
        const BeyanMuhsgk::Donem d{no, s.ilk3, s.son3, BeyanMuhsgk::okumaVar(4, s.readType)};
        ASSERT_TRUE(BeyanMuhsgk::Stp_Tablo01_Kisim1_Oku(year, common, d).ok);
        ASSERT_TRUE(BeyanMuhsgk::Stp_Tablo01_Kisim2_Oku(year, d).ok);
        ASSERT_TRUE(BeyanMuhsgk::Stp_ArkaSayfa_Oku(year, d).ok);
    }
    // The April document is older than period 5, but it may not appear there: the whole quarter
    // waits for month 6.
    EXPECT_EQ(satirlar(5, "TBL11").section(QLatin1Char(';'), 0, 0), mt("8|0|-|-"));
    EXPECT_EQ(deger(5, 24, "Vergi"), 0);
    EXPECT_EQ(satirlar(6, "TBL11").section(QLatin1Char(';'), 0, 0), mt("8|041|1500|300"));
    EXPECT_EQ(deger(6, 24, "Vergi"), 42.5);
    // Both documents name the same person and code, and the back page holds them as 1000 + 500 in
    // one row.
    EXPECT_EQ(ServiceDb::value(year, mt("SELECT [Gayrı Safi Tutar] FROM Byn_Stp_Arka WHERE [Dönem] = 6")).toDouble(), 1500);
    EXPECT_EQ(ServiceDb::value(year, mt("SELECT COUNT(*) FROM Byn_Stp_Arka WHERE [Dönem] = 5")).toInt(), 0);
    EXPECT_FALSE(BeyanMuhsgk::okumaVar(2, 1));
    EXPECT_TRUE(BeyanMuhsgk::okumaVar(1, 0));
}

TEST_P(Muhsgk, TheCalculationCases)
{
    // Rows 20, 24 and 25 are inputs. In "ordinary" the slots add up to 15000 and 3000, row 23 is
    // 300 + 200 = 500, and row 204 is 3000 - 500 = 2500. In "row 24 above row 17" the tax left is
    // 1000 - 1500, held at 0, and row 205 collects the 500 not used plus the 100 of row 23, so
    // 600. In the last case the codes 301 to 303 would add 900 and 90, but the totals stay at 1000
    // and 200.
    const struct {
        const char *ad;
        QList<std::tuple<const char *, double, double>> yuvalar;  // Kod, Matrah, Vergi
        double v24, v20, v25;
        // rows 17 (Matrah, Vergi), 19, 23, 201 .. 205, 207
        double r17m, r17v, r19, r23, r201, r202, r203, r204, r205;
    } cases[] = {
        {"no withholding", {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"ordinary", {{"41", 10000, 2000}, {"21", 5000, 1000}}, 0, 300, 200, 15000, 3000, 3000, 500, 15000, 3000, 500, 2500, 0},
        {"row 24 above row 17", {{"41", 5000, 1000}}, 1500, 100, 0, 5000, 1000, 0, 100, 5000, 0, 100, 0, 600},
        {"codes 301 to 303 stay out", {{"41", 1000, 200}, {"301", 400, 40}, {"302", 300, 30}, {"303", 200, 20}}, 0, 0, 0, 1000, 200,
         200, 0, 1000, 200, 0, 200, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ad);
        // The cases share period 3, so its codes and amounts are emptied before each one. A slot
        // filled by the case before would otherwise enter the new totals.
        exec(year, mt("UPDATE Byn_Stp_On SET Kod = '0', Matrah = Null, Vergi = Null WHERE [Dönem] = 3"));
        // Stale results of an earlier calculation must not stay.
        yaz(3, 19, "Vergi", 77);
        yaz(3, 23, "Vergi", 88);
        int no = 8;
        // Slots are filled from row 8 on; the number moves on only with the third write, so code,
        // base and tax land in the same row.
        for (const auto &[kod, m, v] : c.yuvalar) {
            yaz(3, no, "Kod", mt(kod));
            yaz(3, no, "Matrah", m);
            yaz(3, no++, "Vergi", v);
        }
        yaz(3, 24, "Vergi", c.v24);
        yaz(3, 20, "Vergi", c.v20);
        yaz(3, 25, "Vergi", c.v25);
        BeyanKdv1::Degerler s;
        ASSERT_TRUE(BeyanMuhsgk::StpCalc(year, 3, 665, &s).ok);
        EXPECT_EQ(deger(3, 17, "Matrah"), c.r17m);
        EXPECT_EQ(deger(3, 17, "Vergi"), c.r17v);
        EXPECT_EQ(deger(3, 19, "Vergi"), c.r19);
        EXPECT_EQ(deger(3, 23, "Vergi"), c.r23);
        const double tablo2[] = {c.r201, c.r202, c.r203, c.r204, c.r205};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(deger(3, 201 + i, "Matrah"), tablo2[i]) << 201 + i;
        EXPECT_EQ(deger(3, 207, "Matrah"), 665);
        // The values handed back keep the sign that the stored row 19 loses: with row 24 at 1500
        // and a tax of 1000 the cell holds -500, while the table shows 0.
        EXPECT_EQ(s.prCellValueGet_dbl(19), c.r17v - c.v24);
    }
}

TEST_P(Muhsgk, TableOneAgainstTheBackPage)
{
    QStringList m;
    EXPECT_TRUE(BeyanMuhsgk::Stp_OnArkaKontrol_bln(year, 1, &m)) << "two empty sides agree";
    belge(QDate(2024, 1, 10), "041", 1000, 200, "YILMAZ");
    belge(QDate(2024, 1, 11), "041", 500, 100, "KAYA");
    belge(QDate(2024, 1, 12), "011", 9000, 900);  // wages are not compared
    ASSERT_TRUE(BeyanMuhsgk::Stp_Tablo01_Kisim1_Oku(year, common, ocak()).ok);
    ASSERT_TRUE(BeyanMuhsgk::Stp_ArkaSayfa_Oku(year, ocak()).ok);
    // The wage document has its back page row too, so there are three rows although only the two
    // of code 041 take part in the comparison.
    EXPECT_EQ(ServiceDb::value(year, QStringLiteral("SELECT COUNT(*) FROM Byn_Stp_Arka WHERE [Dönem] = 1")).toInt(), 3);
    EXPECT_TRUE(BeyanMuhsgk::Stp_OnArkaKontrol_bln(year, 1, &m));
    EXPECT_TRUE(m.isEmpty());
    // KAYA's tax goes from 100 to 99, so the back page has 299 against 300 in table 1; a
    // difference of 1 is enough to fail.
    exec(year, mt("UPDATE Byn_Stp_Arka SET [Gelir Vergisi] = 99 WHERE [Soyadı] = 'KAYA'"));
    EXPECT_FALSE(BeyanMuhsgk::Stp_OnArkaKontrol_bln(year, 1, &m));
    EXPECT_EQ(m, QStringList{mt("Tablo1 bilgileri, arka sayfa bilgileriyle uyuşmuyor!")});
}

// The TEST_P bodies above run only through this instantiation, once for each engine.
QUXOR_ENGINE_SUITE(Muhsgk);

}  // namespace
