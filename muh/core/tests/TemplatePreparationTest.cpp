// Preparing posting templates on both engines: the rules a line is stored
// by, the copies within a year and into another year (renumbered lines,
// "Kopya " names, the target's templates replaced in one transaction), the
// order of period-end templates, what the removal of generated inflation
// templates and of empty headers keeps, and the quick wizard's templates.
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/mdlDatabaseAdo.h"
#include "muh/core/MdlMuhasebe_SihHazir.h"
#include "muh/core/MdlMuhasebe_Sihirbaz.h"
#include "testing/fixtures/DataRootBuilder.h"

namespace {

using namespace MdlMuhasebe;

// Fixture with a second year file beside year(), for copies between years. header() and line()
// insert templates directly with chosen numbers, and linesOf() reads a template back as one string
// for comparison.
class TemplatePreparation : public MuhDbTest
{
protected:
    void TearDown() override
    {
        // The second file is closed before the base class tears down its own part. next_ is null
        // when a test did not ask for the file or has already closed it.
        if (next_)
            mdlDatabaseAdo::DBCNClose(next_);
        next_.reset();
        MuhDbTest::TearDown();
    }
    // The taxpayer's 2025 file, made on first use.
    qx::DbConnectionPtr next()
    {
        // Built once and then reused, so repeated calls in a test see the same connection. The
        // check inside is an EXPECT because a gtest ASSERT cannot be used in a function that
        // returns a value.
        if (!next_) {
            QString err;
            EXPECT_TRUE(quxor::testing::DataRootBuilder::build(root(), {{3, "ABC", 2025}}, &err)) << err.toStdString();
            next_ = mdlDatabaseAdo::DBCNOpen(nextPath());
        }
        return next_;
    }
    QString nextPath() const { return mdlQuxorDB::puMukDir_str() + QStringLiteral("2025muh.wdb"); }
    void header(const qx::DbConnectionPtr &cn, qint32 id, const QString &name, int tip, int grup = 0, int sira = 0, int enf = 0)
    {
        // Evrak Tipi 2 and Evrak Türü 7 are fixed, so a copy can be checked for carrying them
        // over. enf is 0 for a template that does not belong to an inflation type.
        run(cn,
            QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi], [Sihirbaz Grup], [Sıralama], "
                           "[Evrak Tipi], [Evrak Türü], fld_00_enflasyonTipæ ) VALUES ( ?, ?, ?, ?, ?, 2, 7, ? )"),
            {id, name, tip, grup, sira, enf});
    }
    void line(const qx::DbConnectionPtr &cn, qint32 tpl, qint32 row, const QString &code, const QString &deger, int ba = 0)
    {
        // Özel Kod 1 is set to X so that linesOf() also shows whether a copy keeps columns beyond
        // the code and the value.
        run(cn,
            QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], [Tutar Tipi], BA, [Değer], "
                           "[Özel Kod 1] ) VALUES ( ?, ?, True, ?, 1, ?, ?, 'X' )"),
            {row, tpl, code, ba, deger});
    }
    // "row:code:value" of a template's lines, by ";".
    QString linesOf(const qx::DbConnectionPtr &cn, qint32 tpl)
    {
        return rows(cn, QStringLiteral("SELECT RowID, [Hesap Kodu], [Değer], [Özel Kod 1] FROM MUH_SihirbazDetay WHERE SihirbazRowID = ? "
                                       "ORDER BY RowID"),
                    {tpl});
    }

    // Null until next() is called; the fixture closes it in TearDown, so a test that closes it
    // earlier must reset it.
    qx::DbConnectionPtr next_;
};

TEST_P(TemplatePreparation, CellRulesOfTheLineGrid)
{
    // Choosing an amount or coefficient kind writes the value text.
    struct Kind {
        int form, tutar;
        const char *deger;
    };
    // The same amount kind gives different text by form: kind 3 is the sum of opening and period
    // amounts in form 4, but the credit balance in form 3. Kind 1 leaves the text empty, to be
    // typed by hand.
    for (const Kind &k : {Kind{4, 3, "{{donemBasi}+{donemIci}}"}, Kind{4, 2, "{{donemBasi}+{donemIci}}"}, Kind{4, 1, ""},
                          Kind{4, 6, "{Manuel}"}, Kind{4, 0, "{(YOK)}"}, Kind{3, 3, "{Bakiye (alacak)}"}, Kind{3, 1, ""}})
        EXPECT_EQ(prListSetValue_str(k.form, k.tutar), QString::fromUtf8(k.deger)) << k.form << " " << k.tutar;
    EXPECT_EQ(sihKatsayiDeger(250), QStringLiteral("{Otomatik (son kayıt tarihi)}"));
    EXPECT_EQ(sihKatsayiDeger(0), QString());
    // Which kinds can be chosen depends on the form too: 6 is open in form 4 and closed in form 3.
    EXPECT_FALSE(sihTutarTipiSecilir(4, 22));
    EXPECT_FALSE(sihTutarTipiSecilir(3, 6));
    EXPECT_TRUE(sihTutarTipiSecilir(4, 6));
    // Typed values: a decimal comma is a point; the characters the grid never takes go.
    EXPECT_EQ(sihDegerYazildi(QStringLiteral("10,5")), QStringLiteral("10.5"));
    // The comma becomes a point, and the percent sign and both quotes are dropped, while the
    // leading equals sign, braces and asterisk of the formula stay.
    EXPECT_EQ(sihDegerYazildi(QStringLiteral("={1}*1,5%'\"")), QStringLiteral("={1}*1.5"));
    // A journal line's codes: picked codes are appended, Delete takes the last.
    EXPECT_EQ(sihHesapEkle(QStringLiteral("320"), QStringLiteral("329")), QStringLiteral("320|329"));
    // Blank parts of the existing list are dropped and the new code is trimmed, so no empty code
    // ends up between two bars.
    EXPECT_EQ(sihHesapEkle(QStringLiteral("320| |"), QStringLiteral(" 329 ")), QStringLiteral("320|329"));
    EXPECT_EQ(sihHesapSonSil(QStringLiteral("320|329")), QStringLiteral("320"));
    EXPECT_EQ(sihHesapSonSil(QStringLiteral("320")), QString());
    QString names;
    // Names come back in the order of the codes, joined by the same bar. An unknown code is not a
    // failure: the call returns true with the not-found text in its place.
    ASSERT_TRUE(sihHesapAdlari(year(), QStringLiteral("320|320.01"), &names));
    EXPECT_EQ(names, QStringLiteral("SATICILAR|SATICI A"));
    ASSERT_TRUE(sihHesapAdlari(year(), QStringLiteral("999"), &names));
    EXPECT_EQ(names, QStringLiteral("·(Bulunamadı)·"));
}

TEST_P(TemplatePreparation, SavingALineAppliesTheRulesOfItsKind)
{
    // Template 5 is a journal template (type 1) and 6 a period-end one (type 4). The cases also
    // use -1, the VAT template, which this test does not create because the year file already has
    // it.
    header(year(), 5, QStringLiteral("Satış"), 1);
    header(year(), 6, QStringLiteral("Kapanış"), 4, 100, 6);
    struct Case {
        int form;
        qint32 tpl;
        bool kayit;
        const char *hesap;
        int tutar, ba;
        const char *deger;
        bool ok;
        const char *stored;  // "kayıt|code|side|value" or the refusal
    };
    // Side 2 means no side. A posted line turns it into 0, as for 320.01 in template 6, while an
    // unposted line keeps the 2. Without an account, posting itself is switched off, so a kayit of
    // true is stored as 0. The order of the cases matters as well, because the line numbers
    // checked after the loop depend on it.
    const Case cases[] = {
        // A journal line keeps its list of codes; a posted line without a side debits.
        {1, 5, true, "320|329", 1, 2, "Tutar", true, "1|320|329|0|Tutar"},
        // The VAT template's formula gets its "=".
        {3, -1, true, "320.01", 1, 1, "{1}+{2}", true, "1|320.01|1|={1}+{2}"},
        {3, -1, true, "320.01", 3, 1, "{Bakiye (alacak)}", true, "1|320.01|1|{Bakiye (alacak)}"},
        // No account: the line only carries a value.
        {4, 6, true, "", 2, 2, "{{donemBasi}+{donemIci}}", true, "0||2|{{donemBasi}+{donemIci}}"},
        {4, 6, true, "320.01", 1, 2, "={1}", true, "1|320.01|0|={1}"},
        // A period-end formula is posted only on a detail account.
        {4, 6, true, "320", 1, 0, "={1}", false, "'Tutar Tipi' Formül olan kaydın\n'Hesap Kodu' muavin düzeyinde olmalıdır!"},
        {4, 6, false, "320", 1, 2, "={1}", true, "0|320|2|={1}"},
        {1, 5, true, "600", 1, 1, "  ", false, "Değer girilmeyen satır kaydedilemez."},
    };
    for (const Case &c : cases) {
        SihSatir s;
        s.sihirbazRowId = c.tpl;
        s.kayit = c.kayit;
        s.hesapKodu = QString::fromUtf8(c.hesap);
        s.tutarTipi = c.tutar;
        s.ba = c.ba;
        s.deger = QString::fromUtf8(c.deger);
        QString err;
        // The two flags say that the line is new and that the module is not closing. The save
        // writes the assigned number into s.rowId, which the query below uses to find the row.
        const bool ok = sihSatirKaydet(year(), c.form, s, true, false, &err);
        ASSERT_EQ(ok, c.ok) << c.hesap << " " << err.toStdString();
        if (!ok) {
            EXPECT_EQ(err, QString::fromUtf8(c.stored));
            continue;
        }
        // True may come back as -1, so it is turned into 1 before the comparison.
        EXPECT_EQ(rows(QStringLiteral("SELECT [Kayıt], [Hesap Kodu], BA, [Değer] FROM MUH_SihirbazDetay WHERE SihirbazRowID = ? AND "
                                      "RowID = ?"),
                       {c.tpl, s.rowId})
                      .replace(QStringLiteral("-1|"), QStringLiteral("1|")),
                  QString::fromUtf8(c.stored))
            << c.hesap;
    }
    // New lines are numbered on after the template's last.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_SihirbazDetay WHERE SihirbazRowID = 6 ORDER BY RowID")),
              QStringLiteral("1;2;3"));
    // The chart check skips a list of codes.
    EXPECT_EQ(puWizardCheckHKod_str(5, year()), QString());
    // An existing line emptied of its value is refused, unless the module is closing.
    SihSatir s = sihSatirlar(year(), 6).first();
    s.deger.clear();
    QString err;
    EXPECT_FALSE(sihSatirKaydet(year(), 4, s, false, false, &err));
    EXPECT_EQ(err, QStringLiteral("'Değer' alanı boş bırakılamaz."));
    EXPECT_TRUE(sihSatirKaydet(year(), 4, s, false, true, &err)) << err.toStdString();
    // Only the last line goes.
    EXPECT_FALSE(sihSatirSil(year(), 6, 2, &err));
    EXPECT_TRUE(sihSatirSil(year(), 6, 3, &err)) << err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazDetay WHERE SihirbazRowID = 6")), 2);
}

TEST_P(TemplatePreparation, NewHeadersTakeTheNextNumberAndPeriodEndOnesTheirOrder)
{
    // With 7 as the highest number, the next two headers become 8 and 9. Neither is given a name,
    // so both are stored as (Boş).
    header(year(), 7, QStringLiteral("Var"), 1);
    SihBaslik j;
    QString err;
    ASSERT_TRUE(sihBaslikKaydet(year(), 1, 0, j, true, &err)) << err.toStdString();
    EXPECT_EQ(j.rowId, 8);
    SihBaslik d;
    ASSERT_TRUE(sihBaslikKaydet(year(), 4, 200, d, true, &err)) << err.toStdString();
    // The journal header has group and order 0, while the period-end header keeps group 200 and
    // gets the order 9.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Sihirbaz Adı], [Sihirbaz Tipi], [Sihirbaz Grup], [Sıralama] FROM MUH_SihirbazAna "
                                  "WHERE RowID > 7 ORDER BY RowID")),
              QStringLiteral("8|(Boş)|1|0|0;9|(Boş)|4|200|9"));
    // Deleting takes the lines with the header; the VAT template stays.
    line(year(), 9, 1, QStringLiteral("100.01"), QStringLiteral("1"));
    line(year(), -1, 1, QStringLiteral("100.01"), QStringLiteral("1"));
    // The VAT template is listed on purpose. The call succeeds, removes template 9 and passes over
    // -1, whose header and line are both still counted below.
    ASSERT_TRUE(sihBaslikSil(year(), {9, -1}, &err)) << err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazDetay WHERE SihirbazRowID = 9")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazAna WHERE RowID IN (-1, 9)")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazDetay WHERE SihirbazRowID = -1")), 1);
}

TEST_P(TemplatePreparation, ACopyIsNamedKopyaAndItsLinesAreRenumbered)
{
    const QString fifty = QStringLiteral("Satış faturası (yurt içi KDV %20) ve iade faturası");
    // The copy's name is checked against this length: Kopya with its blank takes 6 characters and
    // the first 44 of the old name fill up the 50. The assertion keeps the sample text from
    // drifting off that boundary.
    ASSERT_EQ(fifty.size(), 50);
    header(year(), 3, fifty, 1);
    line(year(), 3, 1, QStringLiteral("120"), QStringLiteral("Tutar"));
    line(year(), 3, 2, QStringLiteral("391"), QStringLiteral("={1}*0.2"));
    // The number 3 is skipped, so the renumbering has a gap to close. The formula refers to its
    // own number 4, which shows that values are copied as text and not rewritten.
    line(year(), 3, 4, QStringLiteral("600"), QStringLiteral("={4}-{2}"), 1);
    header(year(), 4, QStringLiteral("Kısa"), 1);
    line(year(), 4, 1, QStringLiteral("100.01"), QStringLiteral("Tutar"));

    // The first pass copies within the year, the second into the 2025 file; names, document types
    // and lines must come out alike in both.
    for (const bool otherYear : {false, true}) {
        const qx::DbConnectionPtr target = otherYear ? next() : year();
        ASSERT_TRUE(target);
        QList<qint32> made;
        QString err;
        // The templates are listed as 4, 3, but made follows the source numbers: made.at(0) is the
        // copy of 3 and made.at(1) the copy of 4.
        ASSERT_TRUE(sihKopyala(year(), {4, 3}, target, &made, &err)) << err.toStdString();
        ASSERT_EQ(made.size(), 2);
        // Headers in RowID order, each with the next free number of the target.
        EXPECT_EQ(rows(target, QStringLiteral("SELECT [Sihirbaz Adı], [Sihirbaz Tipi], [Evrak Tipi], [Evrak Türü] FROM MUH_SihirbazAna "
                                              "WHERE RowID = ?"),
                       {made.at(0)}),
                  QStringLiteral("Kopya ") + fifty.left(44) + QStringLiteral("|1|2|7"));
        EXPECT_EQ(rows(target, QStringLiteral("SELECT [Sihirbaz Adı] FROM MUH_SihirbazAna WHERE RowID = ?"), {made.at(1)}),
                  QStringLiteral("Kopya Kısa"));
        EXPECT_GT(made.at(1), made.at(0));
        // Lines 1, 2, 4 become 1, 2, 3; the formula still names line 4.
        EXPECT_EQ(linesOf(target, made.at(0)),
                  QStringLiteral("1|120|Tutar|X;2|391|={1}*0.2|X;3|600|={4}-{2}|X"));
    }
    // Two originals and two copies from the first pass. The second pass wrote to the other file
    // and must not have added to this one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazAna WHERE [Sihirbaz Tipi] = 1")), 4);
}

TEST_P(TemplatePreparation, CopiesIntoAnotherYearReplaceItsTemplatesOrLeaveThemWhenTheyFail)
{
    header(year(), 2, QStringLiteral("Yansıtma"), 4, 100, 2);
    line(year(), 2, 1, QStringLiteral("740"), QStringLiteral("{donemBasi}+{donemIci}"));
    line(year(), 2, 3, QStringLiteral("741"), QStringLiteral("={1}"), 1);
    header(year(), 5, QStringLiteral("Kapat"), 4, 200, 5);
    line(year(), -1, 1, QStringLiteral("391"), QStringLiteral("{Bakiye (alacak)}"));
    line(year(), -1, 2, QStringLiteral("191"), QStringLiteral("={1}"), 1);

    const qx::DbConnectionPtr t = next();
    ASSERT_TRUE(t);
    header(t, 1, QStringLiteral("Eski kapanış"), 4, 100, 1);
    line(t, 1, 1, QStringLiteral("600"), QStringLiteral("1"));
    // This journal template has the number 2, like a period-end template of the source, so the
    // copy cannot simply keep the source's numbers.
    header(t, 2, QStringLiteral("Mahsup"), 1);
    line(t, 2, 1, QStringLiteral("100.01"), QStringLiteral("Tutar"));
    // Three VAT lines against two in the source: overwriting by number would leave the third
    // behind, so the old lines have to be deleted first.
    line(t, -1, 1, QStringLiteral("360"), QStringLiteral("1"));
    line(t, -1, 2, QStringLiteral("360"), QStringLiteral("2"));
    line(t, -1, 3, QStringLiteral("360"), QStringLiteral("3"));

    QString err;
    ASSERT_TRUE(sihDonemSonuKopyala(year(), t, &err)) << err.toStdString();
    // The period-end templates are the source's; the journal template stays.
    EXPECT_EQ(rows(t, QStringLiteral("SELECT [Sihirbaz Adı], [Sihirbaz Grup], [Sıralama] FROM MUH_SihirbazAna WHERE [Sihirbaz Tipi] = 4 "
                                     "ORDER BY RowID")),
              QStringLiteral("Yansıtma|100|2;Kapat|200|5"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazDetay WHERE SihirbazRowID = 1")), 0);
    EXPECT_EQ(rows(t, QStringLiteral("SELECT [Sihirbaz Adı] FROM MUH_SihirbazAna WHERE [Sihirbaz Tipi] = 1")), QStringLiteral("Mahsup"));
    // The copy is looked up by name, because its number is assigned in the target and need not be
    // the 2 it had in the source.
    const qint32 copied = value(t, QStringLiteral("SELECT RowID FROM MUH_SihirbazAna WHERE [Sihirbaz Adı] = 'Yansıtma'")).toInt();
    EXPECT_EQ(linesOf(t, copied), QStringLiteral("1|740|{donemBasi}+{donemIci}|X;2|741|={1}|X"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazDetay WHERE SihirbazRowID = 1")), 0);

    // The VAT lines come over unchanged in place of the target's; its header stays its own.
    ASSERT_TRUE(sihKdvKopyala(year(), t, &err)) << err.toStdString();
    // Here the template number is -1 in both files, so the lines keep their place under it, and
    // the target's third line is gone.
    EXPECT_EQ(linesOf(t, -1), QStringLiteral("1|391|{Bakiye (alacak)}|X;2|191|={1}|X"));
    EXPECT_EQ(rows(t, QStringLiteral("SELECT [Sihirbaz Adı] FROM MUH_SihirbazAna WHERE RowID = -1")), QStringLiteral("KDV Mahsup"));

    // A copy that fails half way leaves the target's templates as they were.
    const QString before = rows(t, QStringLiteral("SELECT RowID, [Sihirbaz Adı] FROM MUH_SihirbazAna ORDER BY RowID")) +
                           linesOf(t, -1) + linesOf(t, copied);
    qx::DbStatus st;
    // Without this column the lines cannot be written, so both copies below must fail. linesOf()
    // does not read the column, so the text taken before and after remains comparable.
    ASSERT_TRUE(t->execEngine(QStringLiteral("ALTER TABLE \"MUH_SihirbazDetay\" DROP COLUMN \"fld_00_kaynakæ\""), {}, &st))
        << st.message.toStdString();
    // The column was dropped with a direct statement, so the connection is told about the change
    // before the copies run.
    t->schemaChanged();
    EXPECT_FALSE(sihDonemSonuKopyala(year(), t, &err));
    EXPECT_FALSE(sihKdvKopyala(year(), t, &err));
    EXPECT_EQ(rows(t, QStringLiteral("SELECT RowID, [Sihirbaz Adı] FROM MUH_SihirbazAna ORDER BY RowID")) + linesOf(t, -1) +
                  linesOf(t, copied),
              before);
    // Opened for a copy, the target is brought to the master schema again.
    mdlDatabaseAdo::DBCNClose(next_);
    // Clearing the pointer keeps TearDown from closing the connection a second time; the file is
    // then opened anew by the call under test.
    next_.reset();
    const qx::DbConnectionPtr repaired = sihHedefAc(nextPath(), true, &err);
    ASSERT_TRUE(repaired) << err.toStdString();
    // The same copy that failed above now works, which shows that opening with the flag set has
    // put the dropped column back.
    EXPECT_TRUE(sihKdvKopyala(year(), repaired, &err)) << err.toStdString();
    // This connection is unknown to the fixture, so the test closes it itself.
    repaired->close();
}

TEST_P(TemplatePreparation, OrderSwapsAndTheBulkDeleteAndTheCloseKeepWhatTheyMust)
{
    header(year(), 1, QStringLiteral("Elle"), 4, 100, 1);
    line(year(), 1, 1, QStringLiteral("600"), QStringLiteral("1"));
    // It has the look of a wizard template but the inflation type 0, so the bulk deletion below
    // has to leave it.
    header(year(), 2, QStringLiteral("Yansıtma - [740-741]"), 4, 100, 2, 0);
    line(year(), 2, 1, QStringLiteral("740"), QStringLiteral("1"));
    for (int enf = 1; enf <= 4; ++enf) {
        // Gives templates 3 to 6, one for each inflation type from 1 to 4, with the order equal to
        // the number.
        header(year(), 2 + enf, QStringLiteral("Enflasyon %1").arg(enf), 4, 200, 2 + enf, enf);
        line(year(), 2 + enf, 1, QStringLiteral("153"), QStringLiteral("1"));
    }
    header(year(), 7, QStringLiteral("Mahsup"), 1);
    line(year(), 7, 1, QStringLiteral("100.01"), QStringLiteral("Tutar"));
    header(year(), 8, QStringLiteral("(Boş)"), 1);
    header(year(), 9, QStringLiteral("(Boş)"), 4, 100, 9);

    QString err;
    // The two order values are exchanged and the numbers stay: template 1 gets order 2 and
    // template 2 gets order 1. Lines point to a template by number, so they need no change.
    ASSERT_TRUE(sihSiraDegistir(year(), 1, 2, &err)) << err.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_SihirbazAna WHERE [Sihirbaz Grup] = 100 ORDER BY [Sıralama]")),
              QStringLiteral("2;1;9"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Sıralama] FROM MUH_SihirbazAna WHERE RowID IN (1, 2) ORDER BY RowID")),
              QStringLiteral("1|2;2|1"));

    ASSERT_TRUE(sihEnflasyonSil(year(), &err)) << err.toStdString();
    // Templates 3 to 6 are gone, and the next check shows that their lines went with them. The
    // empty headers 8 and 9 are still here, as removing them is a separate step.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_SihirbazAna ORDER BY RowID")), QStringLiteral("-1;1;2;7;8;9"));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT SihirbazRowID FROM MUH_SihirbazDetay ORDER BY SihirbazRowID")),
              QStringLiteral("1;2;7"));

    // Closing the window: the headers without lines go, the VAT header stays.
    ASSERT_TRUE(sihBosBaslikSil(year(), &err)) << err.toStdString();
    // Headers 8 and 9 had no lines and are removed. The VAT header has none either in this test,
    // as the list of line owners above shows, but it is exempt.
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_SihirbazAna ORDER BY RowID")), QStringLiteral("-1;1;2;7"));
}

// "kayıt|code|side|amount|coefficient|ÖK1|ÖK2|ÖK3|value|source" of each line.
QString wizLines(const QList<SihSatir> &lines)
{
    QStringList out;
    // The value is appended with + and not passed through arg(), because chained arg() calls would
    // also replace a place marker that happens to stand in the inserted text.
    for (const SihSatir &s : lines)
        out << QStringLiteral("%1:%2|%3|%4|%5|%6|%7|%8|%9|")
                       .arg(s.rowId)
                       .arg(s.kayit ? 1 : 0)
                       .arg(s.hesapKodu)
                       .arg(s.ba)
                       .arg(s.tutarTipi)
                       .arg(s.katsayiTipi)
                       .arg(s.ozelKod1)
                       .arg(s.ozelKod2)
                       .arg(s.ozelKod3) +
                   s.deger + QStringLiteral("|%1").arg(s.kaynak);
    return out.join(QLatin1Char('\n'));
}

TEST(TemplateWizardLines, EachPageWritesItsLines)
{
    struct Case {
        SihHizliGiris g;
        const char *lines;
    };
    const Case cases[] = {
        // A transfer from a credit balance: line 1 reads it, line 2 credits the target.
        {{0, "649", "690", "", "", 0, 3, 0, "K1", "K2"},
         "1:1|649|0|3|0|K1|K2|690|{donemBasi}+{donemIci}|0\n"
         "2:1|690|1|1|0|K1|K2|649|={1}|0"},
        {{3, "252", "257", "698.01", "", 1, 3, 250, "K1", ""},
         "1:0|252|2|3|0|K1|||{donemBasi}+{donemIci}  `Enf_Matrah|1\n"
         "2:0||2|0|250|K1|||{Otomatik (son düzeltme tarihi)}|1\n"
         "3:1|257|1|1|0|K1|{ENF}|698.01|=( {1}*{2} ) - {1} `düzeltme farkı|1\n"
         "4:1|698.01|0|1|0|K1|{ENF}|257|={3}|1"},
        {{4, "600.01", "", "698.01", "", 0, 22, 250, "", ""},
         "1:0|600.01|2|22|0||||{hareket}  `Enf_Matrah|1\n"
         "2:0||2|0|250||||{Otomatik (evrak/düzeltme) tarihi}|1\n"
         "3:1|600.01|0|1|0||{ENF}|698.01|=( {1}*{2} ) - {1} `düzeltme farkı|1\n"
         "4:1|698.01|1|1|0||{ENF}|600.01|={3}|1"},
        // Stock with the moving average: four lines, the adjustment refers to line 2.
        {{2, "153", "", "698.01", "", 0, 2, 500, "", ""},
         "1:0|153|2|2|0||||{donemBasi}+{donemIci}  `Enf_Matrah|1\n"
         "2:0||2|0|500||||{Katsayı[Stok Hareketli Ortalama]}|1\n"
         "3:1|153|0|1|0||{ENF}|698.01|=( {1}*{2} ) - {1} `düzeltme farkı|1\n"
         "4:1|698.01|1|1|0||{ENF}|153|={3}|1"},
        {{2, "153", "", "698.01", "", 0, 2, 350, "", ""},
         "1:0|153|2|2|0||||{donemBasi}+{donemIci}  `Enf_Matrah|1\n"
         "2:0||2|0|350||||{Katsayı[Stok Basit Ortalama] (son kayıt tarihi)}|1\n"
         "3:1|153|0|1|0||{ENF}|698.01|=( {1}*{2} ) - {1} `düzeltme farkı|1\n"
         "4:1|698.01|1|1|0||{ENF}|153|={3}|1"},
        {{1, "253", "257", "253.99", "257.99", 0, 2, 200, "D", ""},
         "1:0|253|2|2|0|D|||{donemBasi}+{donemIci}  `Enf_Matrah|1\n"
         "2:0|257|2|3|0|D||253|{donemBasi}+{donemIci}    `tek_hesap|1\n"
         "3:0||2|0|200|D|||{Otomatik (önceki dönem)}|1\n"
         "4:1|253|0|1|0|D|{ENF}|253.99|=( {1}*{3} ) - {1}  `düzeltme farkı|1\n"
         "5:1|253.99|1|1|0|D|{ENF}|253|={4}|1\n"
         "6:1|257|1|1|0|D|{ENF}|253|=( {2}*{3} ) - {2}|1\n"
         "7:1|257.99|0|1|0|D|{ENF}|253|={6}|1"},
    };
    // Coefficient 250 has a text of its own for types 3 and 4, so the wording depends on the page
    // as well as on the number. Where the second account is blank, as for 600.01, the account that
    // is read is also the one posted.
    for (const Case &c : cases)
        EXPECT_EQ(wizLines(sihHizliSatirlar(c.g)), QString::fromUtf8(c.lines)) << c.g.tip;
}

TEST(TemplateWizardLines, TheGroupDecidesTheTypesAndTheSideTheAmountKind)
{
    // Joins the types in the order returned, so the comparison covers the sequence of the choices
    // as well as their presence.
    auto types = [](int grup) {
        QStringList s;
        for (const SihHizliTip &t : sihHizliTipler(grup))
            s << QString::number(t.tip);
        return s.join(QLatin1Char(','));
    };
    EXPECT_EQ(types(100), QStringLiteral("0,3,2,1,4"));
    EXPECT_EQ(types(200), QStringLiteral("0,3,2,1,4"));
    EXPECT_EQ(types(300), QStringLiteral("0"));
    struct Side {
        int tip, ba, tutar, now;
    };
    // Kinds come in pairs, 2 with 3, 4 with 5 and 22 with 23, and the side selects one of the two.
    // Types 3 and 4 take the odd one for side 1, while type 0 works the other way round: side 0
    // turns 2 into 3. Kinds 1 and 6 have no partner and stay.
    for (const Side &s : {Side{3, 1, 2, 3}, Side{3, 1, 4, 5}, Side{3, 0, 5, 4}, Side{3, 1, 1, 1}, Side{3, 1, 6, 6},
                          Side{0, 0, 2, 3}, Side{0, 1, 3, 2}, Side{0, 1, 5, 4}, Side{4, 1, 22, 23}, Side{4, 0, 23, 22}})
        EXPECT_EQ(sihHizliTutarUyar(s.tip, s.ba, s.tutar), s.now) << s.tip << " " << s.ba << " " << s.tutar;
    // Names: the short name, or "Enflasyon `…`"; the accounts in brackets.
    EXPECT_EQ(sihHizliAdOner(0, 0), QStringLiteral("Yansıtma"));
    EXPECT_EQ(sihHizliAdOner(3, 0), QStringLiteral("Enflasyon `Diğer (Hesap Bazlı)`"));
    // For type 2 the name follows the coefficient, here 300.
    EXPECT_EQ(sihHizliAdOner(2, 300), QStringLiteral("Enflasyon `stok basit ortalama (önceki dönem)`"));
    SihHizliGiris g{0, "649", "690", "", "", 0, 3, 0, "", ""};
    // The bracket starts with the first account. A transfer puts the second account after it,
    // whereas type 1 below takes the third, 253.99, and leaves out 257.
    EXPECT_EQ(sihHizliAd(QStringLiteral("Yansıtma"), g), QStringLiteral("Yansıtma - [649-690]"));
    g = {1, "253", "257", "253.99", "257.99", 0, 2, 200, "", ""};
    EXPECT_EQ(sihHizliAd(QStringLiteral("Enflasyon `Demirbaş`"), g), QStringLiteral("Enflasyon `Demirbaş` - [253-253.99]"));
}

TEST_P(TemplatePreparation, TheWizardWritesAHeaderAfterEveryTemplateOfTheTable)
{
    // This template is in group 300 with order 12, and the new ones go into group 100. They get 13
    // and 14, so the order runs on over the whole table and not within a group.
    header(year(), 4, QStringLiteral("Elle"), 4, 300, 12);
    const SihHizliGiris g{3, "252", "257", "698.01", "", 0, 2, 250, "", ""};
    QString err;
    const qint32 a = sihHizliYaz(year(), g, QStringLiteral("Enflasyon `Diğer (Hesap Bazlı)`"), 100, &err);
    ASSERT_GT(a, 0) << err.toStdString();
    // The same input a second time is not refused as a duplicate: it makes another header with the
    // same name and the next order.
    const qint32 b = sihHizliYaz(year(), g, QStringLiteral("Enflasyon `Diğer (Hesap Bazlı)`"), 100, &err);
    ASSERT_GT(b, a) << err.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Sihirbaz Adı], [Sihirbaz Tipi], [Sihirbaz Grup], [Sıralama], [Evrak Tipi], [Evrak Türü], "
                                  "fld_00_enflasyonTipæ FROM MUH_SihirbazAna WHERE RowID IN (?, ?) ORDER BY RowID"),
                   {a, b}),
              QStringLiteral("Enflasyon `Diğer (Hesap Bazlı)` - [252-698.01]|4|100|13|1|0|3;"
                             "Enflasyon `Diğer (Hesap Bazlı)` - [252-698.01]|4|100|14|1|0|3"));
    // linesOf() leaves the template number out, so two templates with equal content give equal
    // text.
    EXPECT_EQ(linesOf(year(), a), linesOf(year(), b));
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Kayıt], Stok, fld_00_kaynakæ FROM MUH_SihirbazDetay WHERE SihirbazRowID = ? "
                                  "ORDER BY RowID"),
                   {a})
                  .replace(QStringLiteral("-1"), QStringLiteral("1")),
              QStringLiteral("1|0|0|1;2|0|0|1;3|1|0|1;4|1|0|1"));
    // A long name still fits the header's column.
    const QString longName(50, QLatin1Char('A'));
    // The accounts in brackets add 56 characters to the 50 of the name, 106 in all, so the name
    // must be shortened before it is written.
    const SihHizliGiris wide{0, QString(25, QLatin1Char('1')), QString(25, QLatin1Char('2')), "", "", 0, 3, 0, "", ""};
    ASSERT_GT(sihHizliYaz(year(), wide, longName, 300, &err), 0) << err.toStdString();
}

QUXOR_ENGINE_SUITE(TemplatePreparation);

}  // namespace
