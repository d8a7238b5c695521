// The general parameters' maintenance: sets and ranges added and deleted as
// units, the gross-wage update of the employers' monthly defaults and the
// parameter file download against a loopback HTTP fake.
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_Parametre.h"

#include "common/data/broker/DbFiles.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_TaxpayerList.h"
#include "testing/fakes/FakeHttpService.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QProcess>

namespace {

using namespace MdlPersonel;

// The static helpers work on the parameter database, connection 9. The inherited `run`, `value`
// and `year` reach the chosen employer's year file instead, so a test that mixes them has to mind
// which database a table belongs to.
class Parametre : public PrsDbTest
{
protected:
    // The connection is asked for at each use and not held in the fixture, because the download
    // test exchanges the parameters between two reads.
    static ServiceDb::Connection prs() { return mdlQuxorDB::puCn_ado(9); }
    static QVariant prsValue(const QString &sql, const QVariantList &params = {})
    {
        // `ok` tells a failed statement from a null result. Without it a broken COUNT would
        // convert to 0 and satisfy a check that expects no rows.
        bool ok = false;
        const QVariant v = ServiceDb::value(prs(), sql, params, 0, 0, &ok);
        EXPECT_TRUE(ok) << sql.toStdString();
        return v;
    }
    // `where` follows FROM directly, so it has to begin with the table name and may go on with a
    // WHERE clause.
    static int prsCount(const QString &where, const QVariantList &params = {})
    {
        return prsValue(QStringLiteral("SELECT COUNT(*) FROM ") + where, params).toInt();
    }
    static void prsRun(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        // A fatal assertion leaves only the function it stands in. After a failure here the
        // calling test still runs on, with the failure recorded.
        ASSERT_TRUE(ServiceDb::exec(prs(), sql, params, &e)) << e.toStdString();
    }
    // The range ids of a set, oldest first, with their first and last days.
    static QStringList ranges(const QString &code)
    {
        // A range is stored as three rows sharing one RowID, told apart by PuanNo 1 to 3.
        // Selecting PuanNo 1 yields each range once.
        const ServiceDb::Rows r = ServiceDb::query(
            prs(), QStringLiteral("SELECT RowID, [İlk Tarih], [Son Tarih] FROM PRS_ParametreDetay WHERE ParametreKodu = ? "
                                  "AND PuanNo = 1 ORDER BY [İlk Tarih]"),
            {code});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &row : r.rows)
            out << prTarihDegeri(row.at(1)).toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-') +
                       prTarihDegeri(row.at(2)).toString(QStringLiteral("dd.MM.yyyy"));
        return out;
    }
    // The "prsParam"/"download" parameter of the common database.
    static void downloadParam(const QString &xml)
    {
        const ServiceDb::Connection common = mdlQuxorDB::puCn_ado(2);
        QString e;
        // The old row is deleted first, so a test can set the address several times without piling
        // up rows. If the delete fails, the insert is not tried and `e` keeps the first error.
        ASSERT_TRUE(ServiceDb::exec(common, QStringLiteral("DELETE FROM [tbl_wq_parametersæ] WHERE ( fld_00_sectionæ = "
                                                           "'prsParam' ) AND ( fld_00_keyæ = 'download' )"),
                                    {}, &e)
                    && ServiceDb::exec(common, QStringLiteral("INSERT INTO [tbl_wq_parametersæ] ( fld_00_sectionæ, fld_00_keyæ, "
                                                              "fld_00_valueæ ) VALUES ( 'prsParam', 'download', ? )"),
                                       {xml}, &e))
            << e.toStdString();
    }
    // Takes the highest RowID as the latest range, which holds as long as ids grow with each added
    // range. A set without ranges gives NULL, read here as 0.
    static qint64 lastRange(const QString &code)
    {
        return prsValue(QStringLiteral("SELECT MAX( RowID ) FROM PRS_ParametreDetay WHERE ParametreKodu = ?"), {code})
            .toLongLong();
    }
};

TEST(ParametreRanges, TheFollowingRangeLastsAsManyMonths)
{
    // The length is counted in whole months, not days: 31 days of January 2024 are followed by 1
    // to 29 February. Twelve months ending on 29 February 2024 are followed by twelve ending on 28
    // February 2025, so the last day comes from the target month's own end.
    struct Case { QDate first, last, nextFirst, nextLast; } cases[] = {
        {{2025, 1, 1}, {2025, 6, 30}, {2025, 7, 1}, {2025, 12, 31}},
        {{2025, 7, 1}, {2025, 12, 31}, {2026, 1, 1}, {2026, 6, 30}},
        {{2024, 1, 1}, {2024, 1, 31}, {2024, 2, 1}, {2024, 2, 29}},
        {{2008, 7, 1}, {2008, 9, 30}, {2008, 10, 1}, {2008, 12, 31}},
        {{2023, 3, 1}, {2024, 2, 29}, {2024, 3, 1}, {2025, 2, 28}},
    };
    for (const auto &c : cases) {
        // The function shifts both day numbers in place, so they are built afresh for each case.
        double f = qx::dayNumber(c.first), l = qx::dayNumber(c.last);
        prTarihAralikKaydir(f, l);
        EXPECT_EQ(qx::dateOfDayNumber(f), c.nextFirst) << c.first.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(qx::dateOfDayNumber(l), c.nextLast) << c.first.toString(Qt::ISODate).toStdString();
    }
}

// A new set: an existing code is refused and asked again, a code with an
// apostrophe is taken as typed; its first range is January to June of the
// clock's year with zero rates for every branch and premium type and no
// brackets; ranges then follow, cut at the 2008 reform.
TEST_P(Parametre, ANewSetStartsWithOneRangeOfZeroRatesAndRangesFollowItCutAtTheReform)
{
    qx::ScriptedMessages msgs;
    QStringList typed{QStringLiteral("GENEL"), QStringLiteral("O'NEIL")};
    QStringList defaults;
    QString code, error;
    // Stands in for the prompt: it notes the default offered and hands out the next typed code.
    // Once the codes run out it returns an empty text, which ends the asking, so an unexpected
    // refusal cannot loop for ever.
    const auto ask = [&](const QString &def) {
        defaults << def;
        return typed.isEmpty() ? QString() : typed.takeFirst();
    };
    // GENEL already exists, so the first code is refused with one message and the second prompt
    // brings O'NEIL. The apostrophe must get through the statements unchanged, as the later
    // queries look the set up under it.
    ASSERT_EQ(prParametreEkle(ask, &code, &error), ParametreEkle::Eklendi) << error.toStdString();
    EXPECT_EQ(code, QStringLiteral("O'NEIL"));
    EXPECT_EQ(defaults.at(1), QStringLiteral("GENEL"));  // the code typed last is the default
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Aynı koda sahip başka bir parametre zaten var!\nLütfen farklı bir kod giriniz..."));
    const int y = QDate::currentDate().year();
    EXPECT_EQ(ranges(code), QStringList{QStringLiteral("01.01.%1-30.06.%1").arg(y)});
    const qint64 first = lastRange(code);
    // One row for each PuanNo.
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetay WHERE RowID = ?"), {first}), 3);
    // Branches and premium types are counted from the common database, so the expected number of
    // rates follows its contents and not a fixed figure.
    const int branches = ServiceDb::value(mdlQuxorDB::puCn_ado(2),
                                          QStringLiteral("SELECT COUNT(*) FROM PRS_XXSigortaKolTip WHERE fld_00_5510æ LIKE "
                                                         "'%before%' OR fld_00_5510æ LIKE '%after%'"))
                             .toInt();
    const int types = ServiceDb::value(mdlQuxorDB::puCn_ado(2), QStringLiteral("SELECT COUNT(*) FROM PRS_XXSigortaPrimTip")).toInt();
    // If either table were empty, the product would be 0 and the comparison of rates would hold
    // without a single row written.
    ASSERT_GT(branches * types, 0);
    // Each pairing of a branch and a type is expected three times, in step with the three rows of
    // the range. With 2 branches and 5 types, for instance, that would be 30.
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetayIsci WHERE ParamDetayID = ?"), {first}), branches * types * 3);
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetayIsci WHERE ParamDetayID = ? AND ( [Oranİşçi] <> 0 OR "
                                      "[Oranİşveren] <> 0 )"),
                       {first}),
              0);
    EXPECT_EQ(prsCount(QStringLiteral("PRS_VergiDilimleri WHERE ParamDetayID = ?"), {first}), 0);

    // The latest range moved back to 2008: the next ones stop at the reform.
    prsRun(QStringLiteral("UPDATE PRS_ParametreDetay SET [İlk Tarih] = ?, [Son Tarih] = ?, [Asgari Ücret] = 608.4 WHERE RowID = ?"),
           {day(2008, 1, 1), day(2008, 6, 30), first});
    qint64 id = 0;
    // Six months after 30.06.2008 would reach December, but the range is cut at 30.09.2008. The
    // second call copies that three-month length and ends on 31.12.2008. Both calls pass the
    // current year, so the dates come from the latest range and not from the year given.
    ASSERT_TRUE(prDetayEkle(code, y, &id, &error)) << error.toStdString();
    ASSERT_TRUE(prDetayEkle(code, y, &id, &error)) << error.toStdString();
    EXPECT_EQ(ranges(code), QStringList({QStringLiteral("01.01.2008-30.06.2008"), QStringLiteral("01.07.2008-30.09.2008"),
                                         QStringLiteral("01.10.2008-31.12.2008")}));
    // `id` is the last range added, so the 608.4 has been handed on twice by now. PuanNo 3 is read
    // because the update above set all three rows.
    EXPECT_DOUBLE_EQ(prsValue(QStringLiteral("SELECT [Asgari Ücret] FROM PRS_ParametreDetay WHERE RowID = ? AND PuanNo = 3"), {id})
                         .toDouble(),
                     608.4);
    // The zero rates are copied along with the values, again in full number.
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetayIsci WHERE ParamDetayID = ?"), {id}), branches * types * 3);

    // An empty prompt ends without a set.
    const int sets = prsCount(QStringLiteral("PRS_ParametreAna"));
    // An empty answer has its own result, `Bos`, apart from an error, and the count of sets shows
    // that nothing was written before the prompt.
    EXPECT_EQ(prParametreEkle([](const QString &) { return QString(); }, &code, &error), ParametreEkle::Bos);
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreAna")), sets);
}

// A range after the shipped January 2026 one carries its values, exemption
// table, rates and brackets; one that fails half-way leaves nothing.
TEST_P(Parametre, ARangeCopiesTheLatestOneWhollyOrNotAtAll)
{
    // The id of the source range is kept, since after the next insert the same call would return
    // the copy.
    const qint64 before = lastRange(QStringLiteral("GENEL"));
    const QString table = prsValue(QStringLiteral("SELECT fld_00_gvIstisnaæ FROM PRS_ParametreDetay WHERE RowID = ? AND PuanNo = 2"),
                                   {before})
                              .toString();
    // Two empty texts would also compare equal further down, so the source must have a table to
    // copy.
    ASSERT_FALSE(table.isEmpty());
    qint64 id = 0;
    QString error;
    ASSERT_TRUE(prDetayEkle(QStringLiteral("GENEL"), 2026, &id, &error)) << error.toStdString();
    EXPECT_EQ(ranges(QStringLiteral("GENEL")).last(), QStringLiteral("01.07.2026-31.12.2026"));
    EXPECT_EQ(prsValue(QStringLiteral("SELECT fld_00_gvIstisnaæ FROM PRS_ParametreDetay WHERE RowID = ? AND PuanNo = 2"), {id})
                  .toString(),
              table);
    EXPECT_DOUBLE_EQ(prsValue(QStringLiteral("SELECT [SSK Tavan] FROM PRS_ParametreDetay WHERE RowID = ? AND PuanNo = 1"), {id})
                         .toDouble(),
                     297270.0);
    // Rates and brackets hang on the range by ParamDetayID. Equal counts for the old and the new
    // id show that each table was copied in full.
    for (const char *t : {"PRS_ParametreDetayIsci", "PRS_VergiDilimleri"}) {
        const QString where = QString::fromUtf8(t) + QStringLiteral(" WHERE ParamDetayID = ?");
        EXPECT_EQ(prsCount(where, {id}), prsCount(where, {before})) << t;
    }
    // Equal counts would not notice wrong contents, so one bracket is also checked by its rate and
    // base, on PuanNo 3.
    EXPECT_EQ(prsCount(QStringLiteral("PRS_VergiDilimleri WHERE ParamDetayID = ? AND PuanNo = 3 AND Oran = 40 AND "
                                      "[Tutar Taban] = 5300000"),
                       {id}),
              1);
    // Bracket ids are new ones.
    EXPECT_EQ(prsValue(QStringLiteral("SELECT COUNT(DISTINCT RowId) FROM PRS_VergiDilimleri")).toInt(),
              prsCount(QStringLiteral("PRS_VergiDilimleri")));

    // The brackets cannot be written: the range and its rates do not stay.
    const int rows = prsCount(QStringLiteral("PRS_ParametreDetay")), rates = prsCount(QStringLiteral("PRS_ParametreDetayIsci"));
    // Without this table the bracket copy fails. The unchanged counts of ranges and rates then
    // show that no half-built range is left behind. Nothing after this line may query the table.
    prsRun(QStringLiteral("DROP TABLE PRS_VergiDilimleri"));
    EXPECT_FALSE(prDetayEkle(QStringLiteral("GENEL"), 2026, &id, &error));
    // The message must name the table, which also proves that the failure is the one provoked
    // here.
    EXPECT_TRUE(error.contains(QStringLiteral("PRS_VergiDilimleri"))) << error.toStdString();
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetay")), rows);
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetayIsci")), rates);
}

TEST_P(Parametre, DeletesTakeTheirRatesAndBracketsAndARangeOfOneSetOnly)
{
    qx::ScriptedMessages msgs;
    QString code, error;
    // This prompt gives the same code however often it is asked, so the test relies on YEDEK not
    // existing yet.
    ASSERT_EQ(prParametreEkle([](const QString &) { return QStringLiteral("YEDEK"); }, &code, &error), ParametreEkle::Eklendi);
    qint64 id = 0;
    ASSERT_TRUE(prDetayEkle(code, 2026, &id, &error)) << error.toStdString();
    // GENEL's ranges and rates are counted beforehand to show that deleting from another set
    // leaves them alone.
    const int genel = prsCount(QStringLiteral("PRS_ParametreDetay WHERE ParametreKodu = 'GENEL'"));
    const int genelRates = prsCount(QStringLiteral("PRS_ParametreDetayIsci WHERE ParamDetayID IN ( SELECT RowID FROM "
                                                   "PRS_ParametreDetay WHERE ParametreKodu = 'GENEL' )"));
    // The total covers all sets. YEDEK starts without brackets and its second range copies none,
    // so this number must not move when the set goes.
    const int brackets = prsCount(QStringLiteral("PRS_VergiDilimleri"));

    // Answers are queued before the call that asks. No makes it return false, and the three rows
    // of the range are still there.
    msgs.answer(qx::ResNo);  // the range question answered No
    EXPECT_FALSE(prDetaySil_bln(id, &error));
    EXPECT_EQ(msgs.lastText(), QStringLiteral("İlgili tarih aralığı silinecek! Emin misiniz?"));
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetay WHERE RowID = ?"), {id}), 3);
    msgs.answer(qx::ResYes);
    ASSERT_TRUE(prDetaySil_bln(id, &error)) << error.toStdString();
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetay WHERE RowID = ?"), {id}), 0);
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetayIsci WHERE ParamDetayID = ?"), {id}), 0);
    // The set's first range is left, so the delete went by the range's id and not by the set's
    // code.
    EXPECT_EQ(ranges(code).size(), 1);

    msgs.answer(qx::ResYes);
    ASSERT_TRUE(prParametreSil_bln(code, &error)) << error.toStdString();
    EXPECT_EQ(msgs.lastText(), QStringLiteral("'YEDEK' Kodlu parametre silinecek! emin misiniz?"));
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreAna WHERE Kodu = 'YEDEK'")), 0);
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetay WHERE ParametreKodu = 'YEDEK'")), 0);
    // Counts rates whose range no longer exists, in any set. Rates forgotten by either delete
    // would turn up here even though their range can no longer be looked up.
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetayIsci WHERE ParamDetayID NOT IN ( SELECT RowID FROM "
                                      "PRS_ParametreDetay )")),
              0);
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetay WHERE ParametreKodu = 'GENEL'")), genel);
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreDetayIsci WHERE ParamDetayID IN ( SELECT RowID FROM "
                                      "PRS_ParametreDetay WHERE ParametreKodu = 'GENEL' )")),
              genelRates);
    EXPECT_EQ(prsCount(QStringLiteral("PRS_VergiDilimleri")), brackets);

    // The employers' year files name GENEL: refused before any question.
    msgs.clear();
    EXPECT_FALSE(prParametreSil_bln(QStringLiteral("GENEL"), &error));
    // The single message is the refusal. A question asked before it would raise the count to 2.
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Kullanımda olan bir parametreyi silemezsiniz!.."));
    EXPECT_EQ(prsCount(QStringLiteral("PRS_ParametreAna WHERE Kodu = 'GENEL'")), 1);
}

TEST(ParametreWage, TheNewUnitWageOfADefault)
{
    // Old and new limits are monthly figures and stay the same for all cases. Only the three
    // switches vary, set from `a` for the minimum, `f` for the floor and `c` for the ceiling.
    KartGuncelle in;
    in.asgari0 = 26005.50;
    in.asgari1 = 33030.00;
    in.taban0 = 26005.50;
    in.taban1 = 33030.00;
    in.tavan0 = 195041.40;
    in.tavan1 = 297270.00;
    in.dailyHours = 7.5;
    // Type 4 is compared with the monthly limits, type 2 with a thirtieth of them. 195041.40 / 30
    // = 6501.38 meets the old ceiling and becomes 297270 / 30 = 9909. The minimum lifts any lower
    // wage, as 900 goes to 33030 / 30 = 1101, whereas floor and ceiling move a wage that equals
    // the old limit.
    struct Case { const char *what; bool a, f, c; double wage; int type; double expected; } cases[] = {
        {"monthly below the new minimum follows it", true, false, false, 30000, 4, 33030.00},
        {"monthly above the new minimum stays", true, false, false, 40000, 4, 40000},
        {"monthly at the old ceiling, ceiling off", true, false, false, 195041.40, 4, 195041.40},
        {"monthly at the old ceiling follows", false, false, true, 195041.40, 4, 297270.00},
        {"daily at the old ceiling / 30 to the cent follows", false, false, true, 6501.38, 2, 9909.00},
        {"daily at the old floor / 30", false, true, false, 866.85, 2, 1101.00},
        {"daily below the new minimum / 30", true, false, false, 900, 2, 1101.00},
        {"no option changes nothing", false, false, false, 100, 4, 100},
    };
    for (const Case &c : cases) {
        in.asgari = c.a;
        in.taban = c.f;
        in.tavan = c.c;
        EXPECT_DOUBLE_EQ(prYeniBirimUcret_dbl(c.wage, c.type, in), c.expected) << c.what;
    }
}

// The update over the employers of the set: ABC's gross defaults of the
// range's months follow, net ones and other months stay; XYZ uses another
// set and is neither touched nor told; a listed employer without its year
// file is told once with its path.
TEST_P(Parametre, TheGrossWageUpdateFollowsTheNewMinimumForTheSetsEmployers)
{
    // Gives an employer five known defaults in place of its own. `choose` comes first because
    // `run` works on the chosen employer's year file.
    const auto defaults = [&](const QString &emp) {
        choose(emp);
        run(QStringLiteral("DELETE FROM PRS_PuanDef"));
        // A `netBrut` of 2 marks the gross rows that may follow, 1 the net one that stays. Month 7
        // lies outside the updated range although its wage is below the new minimum.
        struct Row { int month; int netBrut; int type; double wage; } rows[] = {
            {1, 2, 4, 26005.50}, {1, 1, 4, 20000}, {2, 2, 4, 40000}, {6, 2, 2, 800}, {7, 2, 4, 26005.50}};
        for (const Row &r : rows)
            run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Net_Brüt], [Ücret Tipi], [Birim Ücret] ) "
                               "VALUES ( 'P1', ?, 1, ?, ?, ? )"),
                {r.month, r.netBrut, r.type, r.wage});
    };
    // XYZ is prepared and moved to another set before ABC is chosen, so that ABC is the current
    // employer for the reads that follow.
    defaults(QStringLiteral("XYZ"));
    run(QStringLiteral("UPDATE PRS_Firma SET [Parametre Kodu] = 'DIGER'"));
    defaults(QStringLiteral("ABC"));
    MdlQuxorGenel::MKLProcess(4, 0, 0);
    // Counted before the next employer is added, which explains the + 1 in the last check.
    const int listed = int(MdlQuxorGenel::MKLRead(4).size());
    ASSERT_GE(listed, 2);
    // This entry names a year file that is not on disk. It must lead to a note and not stop the
    // update of the others.
    ASSERT_EQ(MdlQuxorGenel::MKLNodeInsert(QStringLiteral("BOS.prs"), QStringLiteral("Boş İşveren"), 2025,
                                           QStringLiteral("2025prs.wdb"), QString()),
              1);

    KartGuncelle in;
    in.code = QStringLiteral("GENEL");
    in.first = day(2025, 1, 1);
    in.last = day(2025, 6, 30);
    in.year = 2025;
    in.asgari = true;
    // The new minimum is 27005.50 a month, or 900.18 a day after division by 30. Floor and ceiling
    // have equal old and new values, so they could not change a wage here.
    in.asgari0 = 22104.67;
    in.asgari1 = 26005.50 + 1000;
    in.taban0 = in.taban1 = 26005.50;
    in.tavan0 = in.tavan1 = 195041.40;
    qx::ScriptedMessages msgs;
    QStringList notes;
    // No to the first question, then Yes to "cancel?": nothing runs.
    msgs.answer(qx::ResNo);
    EXPECT_FALSE(prIsciKartGuncelle2(in, {}, &notes));
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResYes);
    EXPECT_FALSE(prIsciKartGuncelle2(in, {}, &notes));
    // The first call stops after one question and the second after two, which makes three
    // messages.
    EXPECT_EQ(msgs.count(), 3);
    EXPECT_TRUE(msgs.shown().front().isMarkup);
    EXPECT_TRUE(msgs.shown().front().text.contains(QStringLiteral("'2025'")));
    EXPECT_EQ(msgs.lastText(), QStringLiteral("İşlemi iptal etmek istiyormusunuz?"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [Birim Ücret] FROM PRS_PuanDef WHERE Ay = 1 AND [Net_Brüt] = 2")).toDouble(),
                     26005.50);

    // The second question asks whether to cancel, so going ahead takes Yes and then No.
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResNo);
    // Each progress call is noted as one number. Only how many calls came is checked below, not
    // their values.
    QList<int> steps;
    int updated = 0;
    ASSERT_TRUE(prIsciKartGuncelle2(in, [&](int done, int count) { steps << done * 100 + count; }, &notes, &updated));
    EXPECT_EQ(updated, 2);
    // Reads the year file of whichever employer is chosen at the time of the call. Sorting by
    // month and then by net or gross puts January's net wage before its gross one.
    const auto wages = [&]() {
        const ServiceDb::Rows r = ServiceDb::query(
            year(), QStringLiteral("SELECT [Birim Ücret] FROM PRS_PuanDef ORDER BY Ay, [Net_Brüt]"));
        QStringList out;
        for (const QVariantList &row : r.rows)
            out << QString::number(row.at(0).toDouble(), 'f', 2);
        return out.join(u' ');
    };
    // January's gross 26005.50 rises to 27005.50 and the daily 800 to 900.18, the two updates
    // counted above. The net 20000, the 40000 above the minimum and July's wage stay.
    EXPECT_EQ(wages(), QStringLiteral("20000.00 27005.50 40000.00 900.18 26005.50"));
    choose(QStringLiteral("XYZ"));
    EXPECT_EQ(wages(), QStringLiteral("20000.00 26005.50 40000.00 800.00 26005.50"));
    // The same list was passed to both cancelled calls, so a single entry also shows that they
    // added nothing.
    ASSERT_EQ(notes.size(), 1) << notes.join(u'|').toStdString();
    EXPECT_TRUE(notes.front().startsWith(QStringLiteral("Boş İşveren\t"))) << notes.front().toStdString();
    EXPECT_TRUE(notes.front().endsWith(QStringLiteral("2025prs.wdb bulunamadı!"))) << notes.front().toStdString();
    // One progress call for each listed employer, the one without a file included.
    EXPECT_EQ(steps.size(), listed + 1);
}

// The update may treat equal wages as one group, but the group has to be bounded by month, gross
// or net, and unit as well. Five of the six employees share the figure 20000 and differ in just
// these.
TEST_P(Parametre, RowsOfOneStoredWageMoveTogetherAndOnlyWithinTheRangeAndUnit)
{
    choose(QStringLiteral("ABC"));
    run(QStringLiteral("DELETE FROM PRS_PuanDef"));
    // `unit` and `wage` are variants so that a row can hold NULL, as P6 does for its wage. `after`
    // is the wage expected once the update has run.
    struct Row {
        const char *code;
        int month, netBrut;
        QVariant unit, wage;
        double after;
    } rows[] = {
        {"P1", 1, 2, 4, 20000.0, 27005.50},         // two employees at one wage below the minimum
        {"P2", 1, 2, 4, 20000.0, 27005.50},
        {"P3", 1, 1, 4, 20000.0, 20000.00},         // the same wage, net: left
        {"P4", 7, 2, 4, 20000.0, 20000.00},         // the same wage, outside the range: left
        {"P5", 2, 2, 2, 20000.0, 20000.00},         // the same figure as a daily wage: above the minimum
        {"P6", 3, 2, 4, QVariant(), 27005.50},      // no wage yet: the minimum
    };
    for (const Row &r : rows)
        run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Net_Brüt], [Ücret Tipi], [Birim Ücret] ) "
                           "VALUES ( ?, ?, 1, ?, ?, ? )"),
            {QString::fromLatin1(r.code), r.month, r.netBrut, r.unit, r.wage});
    MdlQuxorGenel::MKLProcess(4, 0, 0);
    KartGuncelle in;
    in.code = QStringLiteral("GENEL");
    in.first = day(2025, 1, 1);
    in.last = day(2025, 6, 30);
    in.year = 2025;
    in.asgari = true;
    in.asgari0 = 26005.50;
    in.asgari1 = 27005.50;
    qx::ScriptedMessages msgs;
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResNo);
    QStringList notes;
    int updated = 0;
    ASSERT_TRUE(prIsciKartGuncelle2(in, {}, &notes, &updated));
    // P1, P2 and P6. The count is of rows, so two employees moved at the same wage add 2 to it.
    EXPECT_EQ(updated, 3);
    // Each row has its own code, so the wage can be read back without naming month or unit.
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [Birim Ücret] FROM PRS_PuanDef WHERE Kodu = ?"), {QString::fromLatin1(r.code)})
                             .toDouble(),
                         r.after)
            << r.code;
}

// The download against the loopback fake: a good file replaces the
// parameters and keeps one dated copy, a second one the same day a numbered
// one; a 404, a stall, a cut body, an HTML page and no address each leave
// the parameters as they were, with the error message.
TEST_P(Parametre, TheDownloadReplacesTheParametersOnlyWithAGoodFile)
{
    const QString prm = mdlQuxorDB::puPrsOrtakFile_str();
    // A good file: the office's own parameters with one more set.
    const QString good = path(QStringLiteral("good.wdb"));
    // The download is an SQLite file whichever engine the suite runs on, so the export and the
    // connection below name that format outright.
    ASSERT_TRUE(DbFiles::exportSqlite(prm, good).ok());
    {
        // The connection lives in its own block and is closed before the file is read as bytes.
        // Otherwise the added set might not be in them yet.
        qx::DbConnectionPtr cn = qx::DbConnection::open(good, qx::DbEngine::Sqlite);
        ASSERT_TRUE(cn);
        ASSERT_TRUE(cn->exec(QStringLiteral("INSERT INTO PRS_ParametreAna ( Kodu ) VALUES ( 'INDIRILEN' )")));
        cn->close();
    }
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray body = f.readAll();
    f.close();

    quxor::testing::FakeHttpService web;
    ASSERT_TRUE(web.start());
    using quxor::testing::FakeReply;
    FakeReply file = FakeReply::text(body, 200, "application/octet-stream");
    FakeReply slow = file;
    // 1500 ms is longer than the 300 given to the failing downloads, so this otherwise good reply
    // runs into the time limit.
    slow.delayMs = 1500;
    web.route("GET", "/prm/good", file);
    web.route("GET", "/prm/slow", slow);
    // The reply stops after half of the body, so an incomplete file has to be noticed and not
    // installed.
    web.route("GET", "/prm/cut", FakeReply::cut(body, body.size() / 2, "application/octet-stream"));
    web.route("GET", "/prm/html", FakeReply::html("<html><body>Bakımdayız</body></html>"));
    // A null text, as opposed to a path, writes an empty url element. This is how the loop below
    // reaches the case without an address.
    const auto setUrl = [&](const QString &p) {
        downloadParam(p.isNull() ? QStringLiteral("<download><url></url></download>")
                                 : QStringLiteral("<download><url>%1%2</url></download>").arg(web.baseUrl(), p));
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Keeps the trailing slash. The dated copies are looked for beside the parameter file itself.
    const QString dir = prm.left(prm.lastIndexOf(u'/') + 1);
    const QString dated = dir + QStringLiteral("prsortak_") + today + QStringLiteral(".wdb");
    const QString dated2 = dir + QStringLiteral("prsortak_") + today + QStringLiteral("_2.wdb");
    // Tells whether the downloaded set is in place: 0 before a good download, 1 after it. The
    // connection is fetched inside, so each call sees the parameters as they are at that moment.
    const auto hasSet = [&]() {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(9), QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreAna WHERE Kodu = 'INDIRILEN'"))
            .toInt();
    };
    qx::ScriptedMessages msgs;
    // Yes then No: nothing is asked of the server.
    setUrl(QStringLiteral("/prm/good"));
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResNo);
    // Declining the second question gives -2, distinct from 0 for a failed download and -1 for a
    // file in use.
    EXPECT_EQ(prDownloadParam(300), -2);
    EXPECT_TRUE(web.requests().isEmpty());

    const QString failed = QStringLiteral("indirme işlemi işlemi sırasında bir hata oluştu.\nLütfen daha sonra tekrar deneyin.");
    // /prm/none has no route and is answered as not found. The empty text is turned into a null
    // one on the next line and stands for no address.
    for (const char *bad : {"/prm/none", "/prm/slow", "/prm/cut", "/prm/html", ""}) {
        setUrl(*bad ? QString::fromUtf8(bad) : QString());
        msgs.clear();
        msgs.answer(qx::ResYes);
        msgs.answer(qx::ResYes);
        EXPECT_EQ(prDownloadParam(300), 0) << bad;
        EXPECT_TRUE(msgs.lastText().startsWith(failed)) << bad << ": " << msgs.lastText().toStdString();
        EXPECT_EQ(msgs.shown().last().title, QStringLiteral("parametre indirme"));
        // A failed attempt may not leave its dated copy either. The first good download below
        // expects that name to be still free.
        EXPECT_FALSE(DbFiles::exists(dated)) << bad;
        EXPECT_EQ(hasSet(), 0) << bad;
        // Finding the downloaded set absent would also be true of emptied parameters. GENEL has to
        // be there as well.
        EXPECT_EQ(ServiceDb::value(mdlQuxorDB::puCn_ado(9), QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreAna WHERE Kodu = 'GENEL'"))
                      .toInt(),
                  1)
            << bad;
    }

    setUrl(QStringLiteral("/prm/good"));
    // Two good downloads in a row: the first keeps its copy under the plain date, the second finds
    // that name taken and uses _2. The first copy is not overwritten.
    for (const QString &copy : {dated, dated2}) {
        msgs.answer(qx::ResYes);
        msgs.answer(qx::ResYes);
        EXPECT_EQ(prDownloadParam(5000), 1);
        EXPECT_EQ(msgs.lastText(), QStringLiteral("indirme işlemi başarı ile tamamlandı."));
        EXPECT_EQ(hasSet(), 1);
        EXPECT_TRUE(DbFiles::exists(copy)) << copy.toStdString();
    }
    // The first copy holds the parameters before the download.
    qx::DbConnectionPtr old = qx::DbConnection::open(dated, ServiceDb::engine());
    // The kept copy is opened with the suite's own engine, unlike the downloaded file, which is
    // SQLite in both cases.
    ASSERT_TRUE(old);
    EXPECT_EQ(ServiceDb::value(old, QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreAna WHERE Kodu = 'INDIRILEN'")).toInt(), 0);
    old->close();

    // A checksum that does not match refuses the file.
    downloadParam(QStringLiteral("<download><url>%1/prm/good</url><sha256>00</sha256></download>").arg(web.baseUrl()));
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResYes);
    // The address is the one that has just worked, so only the checksum can cause this failure. It
    // is reported as 0, like the other failed downloads.
    EXPECT_EQ(prDownloadParam(5000), 0);
}

// A parameter file another session holds is left alone: the message, no
// request, no kept copy.
TEST_P(Parametre, AParameterFileInUseIsNotReplaced)
{
    const QString prm = mdlQuxorDB::puPrsOrtakFile_str();
    quxor::testing::FakeHttpService web;
    ASSERT_TRUE(web.start());
    downloadParam(QStringLiteral("<download><url>%1/prm</url></download>").arg(web.baseUrl()));
    QProcess holder;
    qx::DbConnectionPtr other;
    // What counts as a file in use depends on the engine, so each branch sets up its own holder,
    // and the release further down has to match it.
    if (ServiceDb::engine() == qx::DbEngine::Postgres) {
        // Another session reading the parameters inside its transaction.
        other = qx::DbConnection::open(prm, qx::DbEngine::Postgres);
        ASSERT_TRUE(other && other->begin());
        // In PostgreSQL a SELECT keeps its lock on the table until the transaction ends. The
        // transaction is therefore left open while the download is tried.
        ASSERT_TRUE(ServiceDb::value(other, QStringLiteral("SELECT COUNT(*) FROM PRS_ParametreAna")).toInt() > 0);
    } else {
        // Another process writing to the file.
        holder.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute('BEGIN IMMEDIATE'); "
                                     "print('held', flush=True); sys.stdin.read()"),
                      prm});
        if (!holder.waitForStarted(5000))
            GTEST_SKIP() << "python3 is not there to hold the file";
        // Waits for the printed word. Going on earlier could start the download before the lock is
        // taken, and it would then succeed.
        ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
    }
    qx::ScriptedMessages msgs;
    // Both questions would be answered with Yes, so a declined question cannot be what stops the
    // download.
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResYes);
    EXPECT_EQ(prDownloadParam(300), -1);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("parametre dosyası açık.\ndosyayı kullananlar var!..."));
    EXPECT_EQ(msgs.shown().last().title, QStringLiteral("D İ K K A T !"));
    // The check for other users comes before the network is touched, so the server has seen no
    // request.
    EXPECT_TRUE(web.requests().isEmpty());
    const QString dated = prm.left(prm.lastIndexOf(u'/') + 1) + QStringLiteral("prsortak_") +
                          QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".wdb");
    if (other) {
        other->rollback();
        other->close();
    } else {
        // Closing the input ends the script's read, the process exits, and its lock goes with it.
        holder.closeWriteChannel();
        holder.waitForFinished(5000);
    }
    // Checked after the holder has let go, so the result shows what the refused call left on disk.
    EXPECT_FALSE(DbFiles::exists(dated));
}

QUXOR_ENGINE_SUITE(Parametre);

}  // namespace
