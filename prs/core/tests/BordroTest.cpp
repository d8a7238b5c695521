// The payroll register's data without its grid: the work table rebuilt from
// the shipped design rows as months and employers change, the layout's
// location, the page texts and the extra-payment captions.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Bordro.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/ServiceDb.h"

namespace {

using namespace MdlPersonel;

// Runs PrsBordroData against three small employer years that differ in their amounts, so that a
// register read from the wrong file or month shows at once. A test calls start(), which
// initialises, sets year and months and fills the temporary Bordro table; it then changes months
// or employer, calls refresh() and reads the table back as text, with '|' between columns and ';'
// between rows. The object keeps its months, layout location and rebuild count between these
// calls, so their order matters.
class PrsRegisterDb : public PrsDbTest
{
protected:
    Taxpayers taxpayers() const override
    {
        return {{4, QStringLiteral("ABC"), 2025}, {4, QStringLiteral("XYZ"), 2025}, {4, QStringLiteral("ABC"), 2024}};
    }
    void SetUp() override
    {
        PrsDbTest::SetUp();
        // An ASSERT or skip in the base SetUp only returns from that function; without this test
        // the inserts below would run on a fixture that is not ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // ABC 2025: two employees, March and April; XYZ 2025 one; ABC 2024 one in March.
        employee(QStringLiteral("P1"), QStringLiteral("Ayşe"), QStringLiteral("Çelik"), 2);
        // The quote in the code is deliberate: a statement that pastes it in without doubling the
        // quote would break.
        employee(QStringLiteral("P'2"), QStringLiteral("Can"), QStringLiteral("Öz"), 1);
        sheet(1, QStringLiteral("P1"), 3, 30000);
        sheet(2, QStringLiteral("P'2"), 3, 25000);
        sheet(3, QStringLiteral("P1"), 4, 31000);
        // Runs while ABC 2025 is chosen, so only that file gets these values. The emptied Vergi
        // Sicil No is what the header test needs to see an item left out.
        run(QStringLiteral("UPDATE PRS_Firma SET [Adres] = 'Atatürk Cad. 5', [Vergi Daire] = 'KADIKÖY', [Vergi Sicil No] = ''"));
        choose(QStringLiteral("XYZ"));
        employee(QStringLiteral("X1"), QStringLiteral("Deniz"), QStringLiteral("Ak"), 1);
        sheet(1, QStringLiteral("X1"), 3, 40000);
        // The year has to be named here, which the short choose() has no parameter for.
        EngineFixture::choose(4, QStringLiteral("ABC"), 2024);
        employee(QStringLiteral("P1"), QStringLiteral("Ayşe"), QStringLiteral("Çelik"), 2);
        sheet(1, QStringLiteral("P1"), 3, 20000);
        // Every test begins on ABC 2025; year() is used on that assumption.
        choose(QStringLiteral("ABC"));
    }
    void TearDown() override
    {
        // gtest destroys the member data_ only after TearDown has ended, so its temporary database
        // is closed explicitly, ahead of the base fixture's own cleanup.
        data_.puTempDbClose();
        PrsDbTest::TearDown();
    }
    void employee(const QString &code, const QString &name, const QString &surname, int dept)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı] ) VALUES ( ?, ?, ? )"), {code, name, surname});
        run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu, [Departman] ) VALUES ( ?, ? )"), {code, dept});
    }
    // Row ids may start at 1 again for each employer year, as each has its own file. The net is
    // 0.7 of the gross (30000 gives 21000), and every sheet carries 100 in EkOdeme_03.
    void sheet(int id, const QString &code, int month, double gross)
    {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [Brüt Kazanç], "
                           "[Net Ücret], EkOdeme_03 ) VALUES ( ?, ?, ?, 1, ?, ?, 100 )"),
            {id, code, month, gross, gross * 0.7});
    }
    // Also switches the current employer, not just the returned connection.
    qx::DbConnectionPtr employerOf(const QString &name, int yr)
    {
        EngineFixture::choose(4, name, yr);
        return mdlQuxorDB::puCn_ado(1);
    }
    // Starts the register of `type` on ABC 2025 for the months.
    void start(int type, const QList<int> &months, bool *apply = nullptr)
    {
        QString why;
        ASSERT_TRUE(data_.puInit(type, false, &why)) << why.toStdString();
        data_.setPupYear(2025);
        data_.setPupMonths(months);
        // Collected in a local first: the caller's `apply` is written only if the call succeeded.
        bool applied = false;
        ASSERT_TRUE(data_.puStart(year(), &applied, &why)) << why.toStdString();
        if (apply)
            *apply = applied;
    }
    // By default code, month and gross, ordered by month and then code; P'2 precedes P1 because
    // the apostrophe sorts before the digit.
    QString bordro(const QString &sql = QString())
    {
        return rows(data_.temp(), sql.isEmpty() ? QStringLiteral("SELECT Clmn_0010, Clmn_0125, Clmn_0300 FROM Bordro "
                                                                 "ORDER BY Clmn_0125, Clmn_0010")
                                                : sql);
    }
    void refresh(const qx::DbConnectionPtr &cn, bool *apply = nullptr)
    {
        QString why;
        bool applied = false;
        ASSERT_TRUE(data_.puRefresh(cn, &applied, &why)) << why.toStdString();
        if (apply)
            *apply = applied;
    }

    PrsBordroData data_;
};

TEST_P(PrsRegisterDb, OnlyAChangeOfMonthsRebuildsTheRegisterAndItHoldsThoseMonths)
{
    start(1, {3});
    EXPECT_EQ(bordro(), QStringLiteral("P'2|3|25000;P1|3|30000"));
    // The count is compared with this starting value, so the test does not depend on how many
    // builds the start itself takes.
    const int built = data_.rebuildCount();
    refresh(year());
    data_.setPupMonths({3});
    refresh(year());
    EXPECT_EQ(data_.rebuildCount(), built) << "the same months again rebuilt the register";
    // One added month has to cause exactly one rebuild, and March must still be there beside
    // April.
    data_.setPupMonths({3, 4});
    refresh(year());
    EXPECT_EQ(data_.rebuildCount(), built + 1);
    EXPECT_EQ(bordro(), QStringLiteral("P'2|3|25000;P1|3|30000;P1|4|31000"));
}

TEST_P(PrsRegisterDb, TheEmployeeRegisterReadsOnlyTheChosenEmployeeQuotedAndOrdersByMonth)
{
    QString why;
    ASSERT_TRUE(data_.puInit(2, false, &why)) << why.toStdString();
    data_.setPupYear(2025);
    data_.setPupMonths({1, 2, 3, 4});
    // start() cannot be used here: the employee has to be set between puInit and puStart.
    data_.setPupPrsKod(QStringLiteral("P'2"));
    ASSERT_TRUE(data_.puStart(year(), nullptr, &why)) << why.toStdString();
    const QString sql = data_.prSqlRead_str();
    EXPECT_TRUE(sql.contains(QStringLiteral("'P''2'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral(" · ORDER BY Clmn_0125"))) << sql.toStdString();
    const QString got = rows(data_.temp(), sql);
    EXPECT_TRUE(got.startsWith(QStringLiteral("P'2|Can|Öz|"))) << got.toStdString();
    // Four months are requested but P'2 has a sheet in March only, so the right answer is one row,
    // and a ';' would mean that a second one got in.
    EXPECT_FALSE(got.contains(u';')) << "another employee's row: " << got.toStdString();
}

TEST_P(PrsRegisterDb, AnEmployerWithASavedSpecialLayoutTakesItAndOneWithoutGoesBackToCommon)
{
    bool apply = false;
    start(1, {3}, &apply);
    EXPECT_TRUE(apply) << "the first start applies the saved layout";
    EXPECT_EQ(data_.pupLayoutLocation(), 2);
    const qx::DbConnectionPtr xyz = employerOf(QStringLiteral("XYZ"), 2025);
    // The first argument selects the action: 1 reads, 2 writes, 0 deletes. This stores a layout of
    // XYZ's own.
    bool ok = false;
    (void)data_.prLYTvalue_var(2, xyz, QStringLiteral("<GridEX/>"), &ok);
    ASSERT_TRUE(ok);
    struct Step {
        const char *employer;
        int location;
        bool apply;
        const char *rows;
    };
    // Location 1 is the employer's own layout and 2 the common one. Both moves change the
    // location, from 2 to 1 and back to 2, so both ask for the layout to be applied. The months
    // stay {3}, and the rows follow the employer.
    const Step steps[] = {{"XYZ", 1, true, "X1|3|40000"}, {"ABC", 2, true, "P'2|3|25000;P1|3|30000"}};
    for (const Step &s : steps) {
        refresh(employerOf(QString::fromUtf8(s.employer), 2025), &apply);
        EXPECT_EQ(data_.pupLayoutLocation(), s.location) << s.employer;
        EXPECT_EQ(apply, s.apply) << s.employer;
        EXPECT_EQ(bordro(), QString::fromUtf8(s.rows)) << s.employer;
    }
    // A saved value that is not markup leaves the employer on the common layout.
    const qx::DbConnectionPtr again = employerOf(QStringLiteral("XYZ"), 2025);
    (void)data_.prLYTvalue_var(2, again, QStringLiteral("bozuk düzen"), &ok);
    ASSERT_TRUE(ok);
    // The last step ended on ABC at location 2, and the unusable value keeps XYZ at 2 as well: the
    // location does not change, so nothing is to be applied.
    refresh(again, &apply);
    EXPECT_EQ(data_.pupLayoutLocation(), 2);
    EXPECT_FALSE(apply) << "common to common keeps the layout";
}

TEST_P(PrsRegisterDb, AYearChangeOfTheSameEmployerReadsTheNewYearsFile)
{
    start(1, {3});
    // Name and months are the same as before; only the file differs, and the 20000 of 2024 proves
    // that this alone causes a new read.
    refresh(employerOf(QStringLiteral("ABC"), 2024));
    EXPECT_EQ(bordro(), QStringLiteral("P1|3|20000"));
}

TEST_P(PrsRegisterDb, TheLayoutStoreWritesReadsAndDeletesUnderTheTypesKey)
{
    start(2, {3});
    bool ok = false;
    // With nothing stored, reading returns the value passed in as the default.
    EXPECT_EQ(data_.prLYTvalue_var(1, year(), QStringLiteral("yok"), &ok).toString(), QStringLiteral("yok"));
    (void)data_.prLYTvalue_var(2, year(), QStringLiteral("<a/>"), &ok);
    ASSERT_TRUE(ok);
    // Type 2 stores under the key ending in "isci"; the row is read directly to pin down section,
    // key and unchanged text.
    EXPECT_EQ(value(QStringLiteral("SELECT [Value] FROM PRM_Values WHERE Section = 'Personel' AND [Key] = 'bordro_layout_isci'"))
                  .toString(),
              QStringLiteral("<a/>"));
    (void)data_.prLYTvalue_var(0, year(), QVariant(), &ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRM_Values WHERE [Key] = 'bordro_layout_isci'")), 0);
}

TEST_P(PrsRegisterDb, AHeaderOfThreeItemsOneWithoutAValueHasTwoPaddedLinesAnd720Twips)
{
    start(1, {3});
    // Vergi No is empty on ABC: the item is left out.
    ASSERT_TRUE(data_.puSetHFcontent(QStringLiteral("headerLeft"),
                                     {QStringLiteral("vdaire"), QStringLiteral("vno"), QStringLiteral("unvan"), QStringLiteral("yok")}));
    const QString left = data_.hfText(QStringLiteral("headerLeft"));
    // Captions are padded to the longest one that remains: "Vergi Dairesi" has 13 characters, so
    // "Ünvanı" gets 7 blanks before " : ". The unknown key "yok" is passed over without failing
    // the call.
    EXPECT_EQ(left, QStringLiteral("Vergi Dairesi : KADIKÖY\nÜnvanı        : ABC LTD"));
    EXPECT_EQ(PrsBordroData::headerTwips({left, data_.hfText(QStringLiteral("headerCenter")), QString()}), 720);
    // A footer with one line is already 720 high, the height of the two-line header above, and an
    // empty one keeps 360.
    EXPECT_EQ(PrsBordroData::footerTwips({QStringLiteral("a")}), 720);
    EXPECT_EQ(PrsBordroData::footerTwips({QString()}), 360);
    // The period item carries the months and year.
    ASSERT_TRUE(data_.puSetHFcontent(QStringLiteral("headerRight"), {QStringLiteral("donem")}));
    EXPECT_EQ(data_.hfText(QStringLiteral("headerRight")), QStringLiteral("Dönemi (Ay / Yıl) : 3 / 2025"));
}

TEST_P(PrsRegisterDb, ThePositionListTicksTheDefaultsUntilAChoiceIsStored)
{
    QString why;
    ASSERT_TRUE(data_.puInit(1, false, &why)) << why.toStdString();
    // Reads the ticked keys out of the list: mid(1) skips the line of column names, a leading 1
    // means ticked, and the key is the third field.
    const auto ticked = [this](const QString &position) {
        QStringList keys;
        for (const QString &line : data_.puHFitems_csv(position).split(u'\n').mid(1))
            if (line.startsWith(u'1'))
                keys << line.section(u';', 2);
        return keys.join(u'|');
    };
    EXPECT_EQ(data_.puHFitems_csv(QStringLiteral("headerLeft")).section(u'\n', 0, 0),
              QStringLiteral("fld_bln_checkedæ;fld_str_captionæ;fld_str_keyæ"));
    EXPECT_EQ(ticked(QStringLiteral("headerLeft")), QStringLiteral("unvan|adres|sicil"));
    ASSERT_TRUE(data_.puSetHFcontent(QStringLiteral("headerLeft"), {QStringLiteral("vno")}));
    // Storing an empty choice differs from storing none: the position then stays empty, while the
    // untouched footerLeft still shows its default.
    ASSERT_TRUE(data_.puSetHFcontent(QStringLiteral("footerRight"), {}));
    EXPECT_EQ(ticked(QStringLiteral("headerLeft")), QStringLiteral("vno"));
    EXPECT_EQ(ticked(QStringLiteral("footerRight")), QString()) << "an emptied position is not the defaults again";
    EXPECT_EQ(ticked(QStringLiteral("footerLeft")), QStringLiteral("hazirlayan"));
}

TEST_P(PrsRegisterDb, AnExtraPaymentNotAppliedIsUndefinedAndAnAppliedOneTakesItsName)
{
    run(QStringLiteral("UPDATE PRS_EkOdeme SET [Uygula] = True, [Adı] = 'Yol Yardımı' WHERE RowId = 1"));
    run(QStringLiteral("UPDATE PRS_EkKesinti SET [Uygula] = True, [Adı] = 'Avans' WHERE RowId = 15"));
    start(1, {3});
    struct Case {
        int kind, nn;
        const char *name;
        bool applied;
    };
    const Case cases[] = {{1, 1, "Yol Yardımı", true}, {1, 3, "Tanımsız_03", false}, {2, 15, "Avans", true}, {2, 2, "Tanımsız_02", false}};
    for (const Case &c : cases) {
        // Starts as the opposite of the expected answer, so a call that never sets it fails.
        bool applied = !c.applied;
        EXPECT_EQ(data_.ekName(c.kind, c.nn, &applied), QString::fromUtf8(c.name));
        EXPECT_EQ(applied, c.applied) << c.name;
    }
    int nn = 0;
    EXPECT_EQ(bordroEkKolon(QStringLiteral("EkOdeme_03"), &nn), 1);
    EXPECT_EQ(nn, 3);
    EXPECT_EQ(bordroEkKolon(QStringLiteral("EkKesinti_15"), &nn), 2);
    // The number needs two digits; with one, the name is not taken for an extra column and 0 is
    // returned.
    EXPECT_EQ(bordroEkKolon(QStringLiteral("EkOdeme_3"), &nn), 0);
    // Payment 3 is not applied and has no name, yet its amount still reaches the register.
    EXPECT_EQ(rows(data_.temp(), QStringLiteral("SELECT EkOdeme_03 FROM Bordro WHERE Clmn_0010 = 'P1'")), QStringLiteral("100"));
}

// A TEST_P suite runs only once it is instantiated; this line does it for the engines.
QUXOR_ENGINE_SUITE(PrsRegisterDb);

}  // namespace
