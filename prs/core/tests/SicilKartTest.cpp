// The employee card without its window: loading by mode, saving in one
// transaction on the target, and the editing rules. The employer ABC of
// 2025 starts on 1 January 2020 on the shipped parameters (minimum wage
// 26,005.50 a month, 866.85 a day).
#include "PrsTestSupport.h"

#include "prs/core/MdlPersonel_SicilKart.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_Periods.h"

#include <QtCore/QRegularExpression>

namespace {

using namespace MdlPersonel;

// Fixture for the tests that need an employer's year database. year() is the source and, in most
// tests, also the target; month arrays in the card are indexed from 0, so March is index 2.
class SicilKartDb : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        // A fatal failure or skip in the base SetUp returns only from that function, so it has to
        // be checked again here before going on.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Makes March the active month. The under-18 warning measures age at the end of this
        // month, so its expected values depend on this line.
        MdlQuxorGenel::MinMaxDate().month = 3;
    }
    void TearDown() override
    {
        // The recorder may still hold a lambda that refers to locals of the test, for instance
        // after an ASSERT left it early. It is dropped before the base class runs anything more.
        ServiceDb::setRecorder({});
        PrsDbTest::TearDown();
    }
    // A new card with the code, names, identity, one child and a spouse.
    SicilKart newCard(const QString &code)
    {
        SicilKart c;
        QString why;
        // Mode and code stay at their defaults, which opens a new card. The given day becomes the
        // entry date: the update case of the opening test reads 10 March 2025 back.
        KartAcma how;
        how.today = day(2025, 3, 10);
        EXPECT_TRUE(prKartOku(c, how, year(), year(), &why)) << why.toStdString();
        c.isci01.insert(QStringLiteral("Kodu"), code);
        c.isci01.insert(QStringLiteral("Adı"), QStringLiteral("Ayşe"));
        c.isci01.insert(QStringLiteral("Soyadı"), QStringLiteral("Çelik"));
        c.isci02.insert(QStringLiteral("TC Kimlik No"), QStringLiteral("10000000146"));
        c.isci02.insert(QStringLiteral("Doğum Tarihi"), day(1990, 5, 1));
        c.isci04.insert(QStringLiteral("Özel Kod 1"), QStringLiteral("ÜRETİM"));
        // Kind 2 is a spouse and kind 1 a child. The spouse comes first, and later tests rely on
        // that when they take row 0 of the loaded list as the spouse.
        c.aile = {family(0, 2, "Mehmet"), family(0, 1, "Can")};
        // Writing straight into the records does not raise the change flags, so a test that edits
        // a card sets them itself.
        c.changed01 = true;
        return c;
    }
    // A RowID of 0 stands for a row not stored yet. The child allowance is true whatever the kind,
    // so that saving has something to clear on the spouse.
    static Record family(qint64 rowId, int kind, const char *name)
    {
        return {{QStringLiteral("RowID"), rowId}, {QStringLiteral("YakınTip"), kind},
                {QStringLiteral("Adı"), QString::fromUtf8(name)}, {QStringLiteral("Çocuk Yardımı"), true}};
    }
    qint64 tableCount(const qx::DbConnectionPtr &cn, const char *table)
    {
        return value(cn, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toLongLong();
    }
    // Counts whole tables, not one employee's rows. After one save of a new card it gives "1 1 1 1
    // 2 36": four card tables, two relatives, and three timesheets of twelve months.
    QString counts(const qx::DbConnectionPtr &cn)
    {
        QStringList out;
        for (const char *t : {"PRS_Isci01", "PRS_Isci02", "PRS_Isci03", "PRS_Isci04", "PRS_Personel_Aile", "PRS_PuanDef"})
            out << QString::number(tableCount(cn, t));
        return out.join(QLatin1Char(' '));
    }
    // Saves a new employee P1 with its 36 monthly rows.
    void storeP1()
    {
        SicilKart c = newCard(QStringLiteral("P1"));
        QString why;
        qx::ScriptedMessages box;
        ASSERT_EQ(prSave_int(c, year(), &why), 0) << why.toStdString();
    }
    qx::DbConnectionPtr other()
    {
        QString why;
        const auto cn = ServiceDb::resolve(ServiceDb::DbRef(yearFile(4, QStringLiteral("XYZ"), 2025)), nullptr, &why);
        // ASSERT cannot be used in a function that returns a value, so the caller has to check the
        // pointer itself.
        EXPECT_TRUE(cn) << why.toStdString();
        return cn;
    }
};

TEST_P(SicilKartDb, ANewEmployeeWritesEveryTableInTheSavingOrder)
{
    SicilKart c = newCard(QStringLiteral("P1"));
    QStringList inserted;
    // Matches only statements that begin with INSERT INTO and captures the table name, with or
    // without an opening quote.
    static const QRegularExpression into(QStringLiteral("^\\s*INSERT\\s+INTO\\s+\"?(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    ServiceDb::setRecorder([&](const ServiceDb::Connection &, const QString &sql, const QVariantList &) {
        const QRegularExpressionMatch m = into.match(sql);
        // Repeats in a row are folded into one name, so the 36 monthly inserts show once. A table
        // returned to after another one would appear twice and fail the comparison below.
        if (m.hasMatch() && (inserted.isEmpty() || inserted.last() != m.captured(1)))
            inserted << m.captured(1);
    });
    qx::ScriptedMessages box;
    QString why;
    ASSERT_EQ(prSave_int(c, year(), &why), 0) << why.toStdString();
    // Stops the recording before the checks, so their own statements cannot add to the list.
    ServiceDb::setRecorder({});
    EXPECT_EQ(inserted.join(QLatin1Char(' ')).toLower(),
              QStringLiteral("prs_isci01 prs_isci03 prs_isci02 prs_isci04 prs_personel_aile prs_puandef"));
    EXPECT_EQ(counts(year()), QStringLiteral("1 1 1 1 2 36"));
    EXPECT_EQ(box.count(), 0) << box.lastText().toStdString();
    // The family rows carry the code and their new numbers; a spouse never
    // the child allowance; the employee is a row of the joined view.
    EXPECT_EQ(rows("SELECT PrsKodu, [YakınTip] FROM PRS_Personel_Aile ORDER BY [YakınTip]"), QStringLiteral("P1|1;P1|2"));
    EXPECT_TRUE(value("SELECT [Çocuk Yardımı] FROM PRS_Personel_Aile WHERE [YakınTip] = 1").toBool());
    EXPECT_FALSE(value("SELECT [Çocuk Yardımı] FROM PRS_Personel_Aile WHERE [YakınTip] = 2").toBool());
    EXPECT_EQ(c.code, QStringLiteral("P1"));
    // Saving writes the new row number back into the card; it was 0 before. A later save can then
    // tell this row from a new one.
    EXPECT_GT(num(c.aile.at(0), QStringLiteral("RowID")), 0);
    // A successful save clears the change flag; the failure test below expects the opposite.
    EXPECT_FALSE(c.changed01);
    // Has to run before QUERY_Isci is read.
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    EXPECT_EQ(rows("SELECT [Adı], [TC Kimlik No], [Özel Kod 1], [AGİ Tutar 12] FROM QUERY_Isci"),
              QStringLiteral("Ayşe|10000000146|ÜRETİM|0"));
    // Three timesheets of twelve months give 36 rows, 36 x 30 = 1080 days, and timesheet numbers
    // adding up to 12 x (1 + 2 + 3) = 72.
    EXPECT_EQ(rows("SELECT COUNT(*), SUM([Gün]), SUM(fld_00_puanNoæ) FROM PRS_PuanDef WHERE Kodu = 'P1'"),
              QStringLiteral("36|1080|72"));
}

TEST_P(SicilKartDb, AFailedSaveWritesNothingAndKeepsTheCard)
{
    storeP1();
    const QString before = counts(year());
    struct Case {
        const char *what;
        // Changes a good card so that its save must fail. The first case needs no change, because
        // the card already carries the stored code P1.
        std::function<void(SicilKart &)> spoil;
        const char *firstMessage;
    } cases[] = {
        {"a code already used", [](SicilKart &) {}, "Bu kodda bir kayıt var!. kayıt yapılamaz.."},
        {"a family row whose number has no row",
         [](SicilKart &c) {
             // A free code gets the card past the duplicate check, so the failure comes from the
             // family row.
             c.isci01.insert(QStringLiteral("Kodu"), QStringLiteral("P2"));
             // A number other than 0 marks the row as already stored. No row 999 exists, so the
             // save fails at the family table, which comes after the four card tables in the
             // saving order; those inserts have to be undone.
             c.aile.append(family(999, 1, "Yok"));
         },
         "Kayıt sırasında hata !.."},
    };
    for (const Case &k : cases) {
        SicilKart c = newCard(QStringLiteral("P1"));
        k.spoil(c);
        // Copied after the spoiling, so the comparison below covers what the user would have
        // typed, including family numbers of 0.
        const SicilKart typed = c;
        qx::ScriptedMessages box;
        QString why;
        EXPECT_NE(prSave_int(c, year(), &why), 0) << k.what;
        EXPECT_EQ(counts(year()), before) << k.what;
        // Fatal on purpose: the next line reads the first message, which must exist.
        ASSERT_GE(box.count(), 1) << k.what;
        EXPECT_EQ(box.shown().first().text, QString::fromUtf8(k.firstMessage)) << k.what;
        // The general error closes each failed save. For a used code it follows the specific
        // message; for the family row it is also the first one.
        EXPECT_EQ(box.lastText(), QStringLiteral("Kayıt sırasında hata !..")) << k.what;
        // The card keeps every typed value and no row number of a row never written.
        EXPECT_EQ(c.isci01, typed.isci01) << k.what;
        EXPECT_EQ(c.aile, typed.aile) << k.what;
        EXPECT_TRUE(c.changed01) << k.what;
    }
}

TEST_P(SicilKartDb, AnUpdateSavesTheChangedPartsAndDeletesFamilyRowsInTheSameUnit)
{
    storeP1();
    SicilKart c;
    QString why;
    KartAcma how;
    how.mode = 1;
    how.code = QStringLiteral("P1");
    how.today = day(2025, 3, 10);
    ASSERT_TRUE(prKartOku(c, how, year(), year(), &why)) << why.toStdString();
    ASSERT_EQ(c.aile.size(), 2);
    // Row 0 is the spouse, as stored by newCard; the last check of the test confirms it by finding
    // only the child left.
    const qint64 spouse = num(c.aile.at(0), QStringLiteral("RowID"));

    // A missing monthly row fails the update: the deletion and the new name
    // are rolled back with it.
    run(QStringLiteral("DELETE FROM PRS_PuanDef WHERE Kodu = 'P1' AND Ay = 5 AND fld_00_puanNoæ = 2"));
    c.isci01.insert(QStringLiteral("Soyadı"), QStringLiteral("Kaya"));
    // A deletion takes two steps on the card: the number goes into the list of deleted rows, and
    // the row leaves the visible list.
    c.aileSilinen = {spouse};
    c.aile.removeFirst();
    // Only flagged parts are written. With the monthly flag set, the save reaches the row deleted
    // above and fails there.
    c.changed01 = c.changedAile = c.changedPuanDef = true;
    // The first attempt works on a copy, so the second starts from the same edits and the same
    // deletion list.
    SicilKart failing = c;
    {
        qx::ScriptedMessages box;
        EXPECT_NE(prSave_int(failing, year(), &why), 0);
        EXPECT_EQ(box.lastText(), QStringLiteral("Kayıt sırasında hata !.."));
    }
    EXPECT_EQ(rows("SELECT [Soyadı] FROM PRS_Isci01"), QStringLiteral("Çelik"));
    EXPECT_EQ(tableCount(year(), "PRS_Personel_Aile"), 2);

    // Without the monthly change it goes through, deletion included.
    c.changedPuanDef = false;
    qx::ScriptedMessages box;
    ASSERT_EQ(prSave_int(c, year(), &why), 0) << why.toStdString();
    EXPECT_EQ(rows("SELECT [Soyadı] FROM PRS_Isci01"), QStringLiteral("Kaya"));
    EXPECT_EQ(rows("SELECT [Adı] FROM PRS_Personel_Aile"), QStringLiteral("Can"));
    // Emptied after success, so a further save of the same card does not try to delete the row
    // again.
    EXPECT_TRUE(c.aileSilinen.isEmpty());
}

TEST_P(SicilKartDb, AGrossInsuredMonthBelowTheMinimumWageIsSavedAtIt)
{
    struct Case {
        const char *what;
        // In these cases netBrut 2 is gross and 1 is net; unit 2 is a daily and 4 a monthly wage.
        // Branch "0" is uninsured.
        int netBrut, unit;
        const char *branch;
        // The limit depends on the unit: 26,005.50 for a month, and 26,005.50 / 30 = 866.85 for a
        // day. So 500 a day becomes 866.85, while 900 is already above it and stays.
        double wage, saved;
    } cases[] = {
        {"gross daily below", 2, 2, "1", 500, 866.85},
        {"gross monthly below", 2, 4, "1", 20000, 26005.5},
        {"gross daily above", 2, 2, "1", 900, 900},
        {"net is left to the preparation", 1, 2, "1", 500, 500},
        {"uninsured", 2, 2, "0", 500, 500},
    };
    int i = 0;
    for (const Case &k : cases) {
        // Each case needs its own code, since a used code is refused.
        const QString code = QStringLiteral("M%1").arg(++i);
        SicilKart c = newCard(code);
        // First timesheet, third month: the same row that the query below finds with Ay = 3 and
        // number 1.
        Record &march = c.puanDef[0][2];
        march.insert(QStringLiteral("Net_Brüt"), k.netBrut);
        march.insert(QStringLiteral("Ücret Tipi"), k.unit);
        march.insert(QStringLiteral("Sigorta Kolu"), QString::fromLatin1(k.branch));
        march.insert(QStringLiteral("Birim Ücret"), k.wage);
        qx::ScriptedMessages box;
        QString why;
        ASSERT_EQ(prSave_int(c, year(), &why), 0) << k.what << why.toStdString();
        EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT [Birim Ücret] FROM PRS_PuanDef WHERE Kodu = ? AND Ay = 3 "
                                              "AND fld_00_puanNoæ = 1"),
                               {code})
                             .toDouble(),
                         k.saved)
            << k.what;
        // The raised wage must also show on the card in memory, or the screen and the database
        // would differ after saving.
        EXPECT_DOUBLE_EQ(dbl(c.puanDef[0][2], QStringLiteral("Birim Ücret")), k.saved) << k.what;
    }
}

TEST_P(SicilKartDb, EachMonthIsRaisedToTheMinimumWageOfItsOwnParameterRange)
{
    // The range of March ends in June; a copy of it for July to December
    // (in place of the shipped ranges there) carries a higher minimum wage.
    const qx::DbConnectionPtr prm = mdlQuxorDB::puCn_ado(9);
    ASSERT_TRUE(prm);
    // Fetches the range that holds 31 March with all its columns, to serve as the template for the
    // second range.
    const ServiceDb::Rows r = ServiceDb::query(
        prm, QStringLiteral("SELECT * FROM PRS_ParametreDetay WHERE ( ParametreKodu = 'GENEL' ) AND ( ? BETWEEN [İlk Tarih] AND [Son Tarih] )"),
        {day(2025, 3, 31)});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_FALSE(r.rows.isEmpty());
    // Taken over the whole table, not just GENEL, so that top + 1 is free for the new row.
    const qint64 top = value(prm, QStringLiteral("SELECT MAX(RowID) FROM PRS_ParametreDetay")).toLongLong();
    // Removes the GENEL ranges that start from April on; otherwise one of them could overlap the
    // new range and a month would match two rows.
    run(prm, QStringLiteral("DELETE FROM PRS_ParametreDetay WHERE ( ParametreKodu = 'GENEL' ) AND ( [İlk Tarih] BETWEEN ? AND ? )"),
        {day(2025, 4, 1), day(2025, 12, 31)});
    for (const QVariantList &row : r.rows) {
        QStringList cols, marks;
        QVariantList values;
        // Columns are copied by name as the query returned them, so the test needs no column list
        // of its own. Only the number, the two dates and the minimum wage are replaced.
        for (int i = 0; i < r.columns.size(); ++i) {
            const QString c = r.columns.at(i);
            cols << QLatin1Char('[') + c + QLatin1Char(']');
            marks << QStringLiteral("?");
            values << (c == QStringLiteral("RowID")        ? QVariant(top + 1)
                       : c == QStringLiteral("İlk Tarih")   ? QVariant(day(2025, 7, 1))
                       : c == QStringLiteral("Son Tarih")   ? QVariant(day(2025, 12, 31))
                       : c == QStringLiteral("Asgari Ücret") ? QVariant(30000.0)
                                                             : row.at(i));
        }
        run(prm, QStringLiteral("INSERT INTO PRS_ParametreDetay ( %1 ) VALUES ( %2 )").arg(cols.join(u','), marks.join(u',')),
            values);
    }
    // Ends the March range on 30 June so that it meets the new one without overlap. The values
    // bind in order: new end date, the number to leave out, and the day that picks the range.
    run(prm,
        QStringLiteral("UPDATE PRS_ParametreDetay SET [Son Tarih] = ? WHERE ( ParametreKodu = 'GENEL' ) AND ( RowID <> ? ) AND "
                       "( ? BETWEEN [İlk Tarih] AND [Son Tarih] )"),
        {day(2025, 6, 30), top + 1, day(2025, 3, 31)});
    SicilKart c = newCard(QStringLiteral("R1"));
    // All twelve months get a monthly wage of 28,000, which lies between the two minimum wages:
    // above 26,005.50 until June, below 30,000 from July.
    for (Record &m : c.puanDef[0]) {
        m.insert(QStringLiteral("Ücret Tipi"), 4);
        m.insert(QStringLiteral("Birim Ücret"), 28000.0);
    }
    qx::ScriptedMessages box;
    QString why;
    ASSERT_EQ(prSave_int(c, year(), &why), 0) << why.toStdString();
    // June and July are the months on either side of the boundary; January and December show that
    // the whole of each range follows it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Ay, [Birim Ücret] FROM PRS_PuanDef WHERE ( Kodu = 'R1' ) AND ( fld_00_puanNoæ = 1 ) "
                                  "AND ( Ay IN ( 1, 6, 7, 12 ) ) ORDER BY Ay")),
              QStringLiteral("1|28000;6|28000;7|30000;12|30000"));
}

TEST_P(SicilKartDb, AnEmployeeUnder18AtTheEndOfTheActiveMonthIsWarnedAndStillSaved)
{
    // The active month is March 2025: its last day is the 31st.
    struct Case {
        double birth;
        bool warned;
    } cases[] = {{day(2007, 4, 30), true}, {day(2007, 3, 31), false}, {day(2007, 4, 1), true}};
    int i = 0;
    for (const Case &k : cases) {
        const QString code = QStringLiteral("Y%1").arg(++i);
        SicilKart c = newCard(code);
        c.isci02.insert(QStringLiteral("Doğum Tarihi"), k.birth);
        qx::ScriptedMessages box;
        QString why;
        ASSERT_EQ(prSave_int(c, year(), &why), 0) << why.toStdString();
        EXPECT_EQ(box.count(), k.warned ? 1 : 0) << i;
        if (k.warned) {
            EXPECT_EQ(box.lastText(), QStringLiteral("İşçi 18 yaşından küçük."));
            EXPECT_EQ(box.shown().last().title, QStringLiteral("DİKKAT !"));
        }
        // The warning does not stop the save: the employee is stored in all three cases.
        EXPECT_EQ(count("SELECT COUNT(*) FROM PRS_Isci01 WHERE Kodu = ?", {code}), 1);
    }
}

TEST_P(SicilKartDb, OpeningByModeSetsTheEntryDateAndTheServicePurchaseLeft)
{
    storeP1();
    // Gives the stored employee a service purchase of 1000 and an exit, so each mode shows what it
    // keeps and what it drops.
    run(QStringLiteral("UPDATE PRS_Isci01 SET fld_00_hizmetIndirimiæ = 1000, [Çıkış Tarihi] = ?, [İşten Çıkış Nedeni] = 4"),
        {day(2025, 2, 28)});
    // January and February use 600 + 500 = 1100 of the 1000, so the duplicate must show 0 left and
    // not -100.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], "
                       "fld_00_hizmetIndirimiæ ) VALUES ( 1, 'P1', 1, 1, 600 ), ( 2, 'P1', 2, 1, 500 )"));
    // Later than the opening day of 15 January used below, so the proposed entry date has to move
    // up to the employer's start.
    run(QStringLiteral("UPDATE PRS_Firma SET [İşe Başlama Tarihi] = ?"), {day(2025, 2, 1)});
    struct Case {
        const char *what;
        int mode;
        bool autoDate;
        // An empty value compares as 0, which is how a card without an entry date reads.
        QVariant entry;
        double service;
    } cases[] = {
        {"new, employer not started yet", 0, true, day(2025, 2, 1), 0},
        {"new without the automatic date", 0, false, QVariant(), 0},
        {"duplicate: the service purchase is used up", 2, true, day(2025, 2, 1), 0},
        {"update: as stored", 1, true, day(2025, 3, 10), 1000},
    };
    for (const Case &k : cases) {
        SicilKart c;
        KartAcma how;
        how.mode = k.mode;
        how.code = QStringLiteral("P1");
        how.autoDate = k.autoDate;
        how.today = day(2025, 1, 15);
        QString why;
        ASSERT_TRUE(prKartOku(c, how, year(), year(), &why)) << k.what << why.toStdString();
        EXPECT_EQ(c.isci01.value(QStringLiteral("Giriş Tarihi")).toDouble(), k.entry.toDouble()) << k.what;
        EXPECT_DOUBLE_EQ(dbl(c.isci01, QStringLiteral("fld_00_hizmetIndirimiæ")), k.service) << k.what;
        // Only an update keeps the code and the exit reason. A duplicate starts as a new
        // employment, so both are cleared.
        const bool kept = k.mode == 1;
        EXPECT_EQ(c.isci01.value(QStringLiteral("Kodu")).toString(), kept ? QStringLiteral("P1") : QString()) << k.what;
        EXPECT_EQ(num(c.isci01, QStringLiteral("İşten Çıkış Nedeni")), kept ? 4 : 0) << k.what;
        EXPECT_EQ(num(c.isci01, QStringLiteral("İşe Giriş Tipi")), 2) << k.what;
    }
}

TEST_P(SicilKartDb, ACopyToAnotherEmployerCarriesThePersonButNotTheEmployersCodes)
{
    storeP1();
    // Department, account code and picture are set so the copy can be checked both ways: the first
    // two belong to the employer and must not travel, the picture belongs to the person and must.
    run(QStringLiteral("UPDATE PRS_Isci04 SET [Departman] = 3, [HKod Brüt Ücret (B)] = '770.01', Resim = ?"),
        {QByteArray("JPEGDATA")});
    run(QStringLiteral("UPDATE PRS_Isci01 SET [Gelir Vergisi Matrahı Toplamı] = 100"));
    // Only January and July of the first timesheet and March of the third are stored.
    run(QStringLiteral("DELETE FROM PRS_PuanDef"));
    // The third row belongs to timesheet 3, which shows that the copy keeps the timesheets apart.
    run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Gün] ) VALUES "
                       "( 'P1', 1, 1, '1', 900, 30 ), ( 'P1', 7, 1, '1', 1500, 20 ), ( 'P1', 3, 3, '0', 40, 5 )"));
    // Two months in the first half of the year and one in the second, each with an exemption
    // amount, to feed the two separate counts checked below.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], "
                       "[Gelir Vergisi Matrahı], fld_00_asgUcrGvIstTutariæ ) VALUES ( 1, 'P1', 1, 1, 20000, 10 ), "
                       "( 2, 'P1', 2, 1, 21000, 10 ), ( 3, 'P1', 8, 1, 22000, 10 )"));
    const auto target = other();
    ASSERT_TRUE(target);
    for (bool carry : {false, true}) {
        SicilKart c;
        KartAcma how;
        how.mode = 3;
        how.code = QStringLiteral("P1");
        how.carryTotals = carry;
        how.today = day(2025, 3, 10);
        QString why;
        ASSERT_TRUE(prKartOku(c, how, year(), target, &why)) << why.toStdString();
        EXPECT_EQ(c.isci01.value(QStringLiteral("Adı")).toString(), QStringLiteral("Ayşe"));
        EXPECT_EQ(c.isci02.value(QStringLiteral("TC Kimlik No")).toString(), QStringLiteral("10000000146"));
        // The department falls back to 1, not to the stored 3, because department numbers are the
        // employer's own.
        EXPECT_EQ(num(c.isci04, QStringLiteral("Departman")), 1);
        EXPECT_TRUE(c.isci04.value(QStringLiteral("HKod Brüt Ücret (B)")).toString().isEmpty());
        EXPECT_TRUE(c.isci04.value(QStringLiteral("Özel Kod 1")).toString().isEmpty());
        EXPECT_EQ(c.resim, QByteArray("JPEGDATA"));
        ASSERT_EQ(c.aile.size(), 2);
        // The relatives come over as new rows. With their old numbers, the save would look for
        // them in the target and fail.
        EXPECT_EQ(num(c.aile.at(0), QStringLiteral("RowID")), 0);
        EXPECT_DOUBLE_EQ(dbl(c.puanDef[0][6], QStringLiteral("Birim Ücret")), 1500);
        EXPECT_EQ(num(c.puanDef[0][6], QStringLiteral("Gün")), 20);
        // June has no stored row, so it keeps the defaults of a new card: wage 0 and 30 days.
        // Values of July must not slip into it.
        EXPECT_DOUBLE_EQ(dbl(c.puanDef[0][5], QStringLiteral("Birim Ücret")), 0);
        EXPECT_EQ(num(c.puanDef[0][5], QStringLiteral("Gün")), 30);
        EXPECT_EQ(num(c.puanDef[2][2], QStringLiteral("Gün")), 5);
        const double gv = dbl(c.isci01, QStringLiteral("Gelir Vergisi Matrahı Toplamı"));
        if (carry) {
            // The total already on the card plus the three timesheets: 100 + 20,000 + 21,000 +
            // 22,000 = 63,100.
            EXPECT_DOUBLE_EQ(gv, 100 + 20000 + 21000 + 22000);
            // January and February make 2 for the first half; August makes 1 for the second.
            EXPECT_EQ(num(c.isci01, QStringLiteral("fld_00_asgUcrVrgIstDbasiæ")), 2);
            EXPECT_EQ(num(c.isci01, QStringLiteral("fld_00_asgUcrVrgIstDbasi2æ")), 1);
        } else {
            EXPECT_DOUBLE_EQ(gv, 0);
            EXPECT_EQ(num(c.isci01, QStringLiteral("fld_00_asgUcrVrgIstDbasiæ")), 0);
        }
        // Saved on the first pass only; on the second, K1 would already be in use.
        if (!carry) {
            // Saved into the other employer, under a code of its own.
            c.isci01.insert(QStringLiteral("Kodu"), QStringLiteral("K1"));
            c.changed01 = true;
            qx::ScriptedMessages box;
            ASSERT_EQ(prSave_int(c, target, &why), 0) << why.toStdString();
            // All 36 monthly rows are written, although the source had only three of them.
            EXPECT_EQ(counts(target), QStringLiteral("1 1 1 1 2 36"));
            ASSERT_EQ(mdlQuxorDB::prPrsROquery(target), 0);
            EXPECT_EQ(rows(target, "SELECT [Adı], [Departman] FROM QUERY_Isci WHERE Kodu = 'K1'"), QStringLiteral("Ayşe|1"));
            // The source still has its three monthly rows: the save goes only to the target
            // connection.
            EXPECT_EQ(counts(year()), QStringLiteral("1 1 1 1 2 3"));
        }
    }
}

TEST_P(SicilKartDb, TheAutomaticCodeIsOneAboveTheDaysHighest)
{
    struct Case {
        const char *what;
        // The number after the day is the highest one plus 1, so a gap is not filled: with 0001
        // and 0003 stored, the next is 0004. "20250310-X" has the right day but no number and is
        // passed over.
        QStringList stored;
        const char *next;
    } cases[] = {
        {"none yet", {}, "20250310-0001"},
        {"the second of the day was deleted", {"20250310-0001", "20250310-0003"}, "20250310-0004"},
        {"other days and other codes do not count", {"20250309-0007", "P1", "20250310-X"}, "20250310-0001"},
    };
    for (const Case &k : cases) {
        // Clears the codes of the previous case, which would otherwise raise the highest number.
        run(QStringLiteral("DELETE FROM PRS_Isci01"));
        for (const QString &code : k.stored)
            run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu ) VALUES ( ? )"), {code});
        const Text t = prPrsAutoCode_str(year(), day(2025, 3, 10));
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        EXPECT_EQ(t.value, QString::fromLatin1(k.next)) << k.what;
    }
}

TEST_P(SicilKartDb, TheEndNoticeOffersItselfOnlyWithinTenDaysAndAfterTheMonthsTimesheet)
{
    const double today = day(2025, 3, 20);
    struct Case {
        const char *what;
        double exit;
        const char *branch;
        int flag;
        bool offered;
    } cases[] = {
        {"eleven days ago", day(2025, 3, 9), "1", 1, false},
        {"ten days ago", day(2025, 3, 10), "1", 1, true},
        {"today", day(2025, 3, 20), "1", 1, true},
        {"tomorrow", day(2025, 3, 21), "1", 1, false},
        {"an uninsured month", day(2025, 3, 15), "0", 1, false},
        {"no notice due", day(2025, 3, 15), "1", 0, false},
    };
    for (const Case &k : cases) {
        SicilKart c = newCard(QStringLiteral("P1"));
        c.isci01.insert(QStringLiteral("Çıkış Tarihi"), k.exit);
        c.isci01.insert(QStringLiteral("E-Çıkış"), k.flag);
        // The branch is read from the month of the exit, here March, so an uninsured March
        // suppresses the notice.
        c.puanDef[0][2].insert(QStringLiteral("Sigorta Kolu"), QString::fromLatin1(k.branch));
        EXPECT_EQ(prECikisVar(c, today), k.offered) << k.what;
    }
    SicilKart entry = newCard(QStringLiteral("P1"));
    entry.isci01.insert(QStringLiteral("E-Giriş"), 1);
    // The entry notice has no ten-day span: it is offered on the entry day itself and already
    // refused one day later.
    for (const auto &[when, offered] : {std::pair{day(2025, 3, 20), true}, std::pair{day(2025, 3, 19), false}}) {
        entry.isci01.insert(QStringLiteral("Giriş Tarihi"), when);
        EXPECT_EQ(prEGirisVar(entry, today), offered);
    }

    // The flow: the employee left on 14 March without a March timesheet.
    storeP1();
    ASSERT_EQ(mdlQuxorDB::prPrsROquery(year()), 0);
    SicilKart c;
    KartAcma how;
    how.mode = 1;
    how.code = QStringLiteral("P1");
    how.today = today;
    QString why;
    ASSERT_TRUE(prKartOku(c, how, year(), year(), &why)) << why.toStdString();
    c.isci01.insert(QStringLiteral("Çıkış Tarihi"), day(2025, 3, 14));
    c.isci01.insert(QStringLiteral("E-Çıkış"), 1);
    c.puanDef[0][2].insert(QStringLiteral("Birim Ücret"), 1000);
    {
        qx::ScriptedMessages box;
        // Only one answer is queued for two calls. With the setting off, the first call must ask
        // nothing, or it would use up the No meant for the second.
        box.answer(qx::ResNo);
        EXPECT_EQ(prECikis(c, 0, year(), nullptr, today), BildirimYok) << "the setting is off";
        EXPECT_EQ(prECikis(c, 1, year(), nullptr, today), BildirimVazgecildi);
        // Yes to the notice, then No to making the March timesheet. Nothing may be written, and
        // the flag stays at 1 so the notice can be offered again.
        box.answer(qx::ResYes);
        box.answer(qx::ResNo);
        EXPECT_EQ(prECikis(c, 1, year(), nullptr, today), PuantajVazgecildi);
        EXPECT_EQ(box.lastText(), QStringLiteral("Personelin 3 ayına ait puantajına rastlanmadı. Puantaj yapılsın mı?"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM PRS_Puantaj"), 0);
        EXPECT_EQ(num(c.isci01, QStringLiteral("E-Çıkış")), 1);
    }
    // Yes to both: March's timesheet is made; the employer's ministry branch
    // is not a listed one, so the notice stops there.
    run(QStringLiteral("UPDATE PRS_Isci01 SET [Çıkış Tarihi] = ?, [İşten Çıkış Nedeni] = 4, [Meslek Kodu (İşkur)] = 11001"),
        {day(2025, 3, 14)});
    // A copy, not a reference. Making the timesheet must leave the global period as it was, since
    // the rest of the program reads it.
    const auto periodBefore = MdlQuxorGenel::MinMaxDate();
    {
        qx::ScriptedMessages box;
        box.answer(qx::ResYes);
        box.answer(qx::ResYes);
        EXPECT_EQ(prECikis(c, 1, year(), nullptr, today), IskoluGecersiz) << box.lastText().toStdString();
        EXPECT_EQ(box.lastText(), QStringLiteral("İşveren 'Çal.sos.güv.bak.işkolu' bilgisi geçerli değil!..."));
    }
    EXPECT_EQ(rows("SELECT [Personel Kodu], [Ait Olduğu Ay] FROM PRS_Puantaj"), QStringLiteral("P1|3"));
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().month, periodBefore.month);
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, periodBefore.maxDate);
    // With a listed branch the browser task runs (here: not installed, said)
    // and the card's flag is cleared.
    // The shipped branches of activity hold 10 (trade, office, education and fine arts).
    ASSERT_EQ(value(common(), QStringLiteral("SELECT COUNT(*) FROM PRS_CSGBIskolu WHERE RowId = 10")).toInt(), 1);
    run(QStringLiteral("UPDATE PRS_Firma SET [CSGBIskolu] = 10"));
    {
        qx::ScriptedMessages box;
        // One Yes is enough now: the March timesheet exists from the step before, so the second
        // question is not asked.
        box.answer(qx::ResYes);
        EXPECT_EQ(prECikis(c, 1, year(), nullptr, today), BildirimCalisti);
        EXPECT_TRUE(box.lastText().contains(QStringLiteral("quxSelenium"))) << box.lastText().toStdString();
    }
    EXPECT_EQ(num(c.isci01, QStringLiteral("E-Çıkış")), 0);
}

QUXOR_ENGINE_SUITE(SicilKartDb);

// --- The editing rules without a database ---------------------------------------

double kd(int y, int m, int dd) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, dd))); }

TEST(SicilKartRules, DatesAreClampedIntoTheEmployerWindow)
{
    IsverenPencere w;
    w.ok = true;
    w.first = kd(2020, 1, 1);
    w.last = kd(2025, 6, 30);
    struct Case {
        const char *what;
        bool entryRule;
        // "other" is the opposite date: the exit when the entry rule is tested, the entry when the
        // exit rule is.
        QVariant typed, other, expected;
    } cases[] = {
        {"entry after the exit gives the exit", true, kd(2025, 5, 1), kd(2025, 4, 1), kd(2025, 4, 1)},
        {"entry before the employer gives the first day", true, kd(2019, 5, 1), QVariant(), kd(2020, 1, 1)},
        {"an emptied entry gives the first day", true, QVariant(), QVariant(), kd(2020, 1, 1)},
        {"entry after the employer's last day gives it", true, kd(2026, 1, 1), QVariant(), kd(2025, 6, 30)},
        {"exit before the entry gives the entry", false, kd(2024, 1, 1), kd(2024, 3, 1), kd(2024, 3, 1)},
        {"exit after the last day gives it", false, kd(2025, 9, 1), kd(2024, 3, 1), kd(2025, 6, 30)},
        {"exit before the first day without entry", false, kd(2019, 1, 1), QVariant(), kd(2020, 1, 1)},
        {"an emptied exit stays empty", false, QVariant(), kd(2024, 3, 1), QVariant()},
    };
    for (const Case &k : cases) {
        // The entry rule gives a date in each case, even for an emptied field, while the exit rule
        // may give an empty value. The wrapping brings both to one type.
        const QVariant got = k.entryRule ? QVariant(prGirisTarihi(k.typed, k.other, w)) : prCikisTarihi(k.typed, k.other, w);
        // Compared separately because an empty value also converts to 0 and would pass the next
        // check unnoticed.
        EXPECT_EQ(got.isNull(), k.expected.isNull()) << k.what;
        EXPECT_EQ(got.toDouble(), k.expected.toDouble()) << k.what;
    }
}

TEST(SicilKartRules, TheExitReasonAndTheEndNoticeFollowTheExitDate)
{
    struct Case {
        QVariant exit;
        int reason, expected, notice;
        bool editable;
    } cases[] = {
        {kd(2025, 3, 1), 0, 22, 1, true},
        {kd(2025, 3, 1), 4, 4, 1, true},
        {QVariant(), 22, 0, 0, false},
    };
    for (const Case &k : cases) {
        Record r{{QStringLiteral("Çıkış Tarihi"), k.exit}, {QStringLiteral("İşten Çıkış Nedeni"), k.reason}};
        // The call also changes the record, so it must come before the check of the reason.
        EXPECT_EQ(prCikisNeden(r), k.editable);
        EXPECT_EQ(num(r, QStringLiteral("İşten Çıkış Nedeni")), k.expected);
        EXPECT_EQ(prECikisBayrak(k.exit), k.notice);
    }
}

TEST(SicilKartRules, ASecondSpouseOrParentIsRefusedAndASecondChildTaken)
{
    const QList<Record> stored{{{QStringLiteral("YakınTip"), 1}}, {{QStringLiteral("YakınTip"), 2}},
                               {{QStringLiteral("YakınTip"), 3}}};
    struct Case {
        int kind, index;
        bool taken;
    } cases[] = {{1, -1, true}, {2, -1, false}, {3, -1, false}, {4, -1, true}, {2, 1, true}};
    for (const Case &k : cases) {
        Record row{{QStringLiteral("YakınTip"), k.kind}, {QStringLiteral("Çocuk Yardımı"), true}};
        qx::ScriptedMessages box;
        EXPECT_EQ(prAileSatirKontrol(stored, row, k.index), k.taken) << k.kind;
        EXPECT_EQ(box.count(), k.taken ? 0 : 1) << k.kind;
        if (!k.taken)
            EXPECT_EQ(box.lastText(), QStringLiteral("Anne, baba veya eş, en fazla bir kayıt olmalı!."));
        else
            EXPECT_EQ(row.value(QStringLiteral("Çocuk Yardımı")).toBool(), k.kind == 1) << k.kind;
    }
    EXPECT_EQ(prAileCinsiyet(2), 2);
    EXPECT_EQ(prAileCinsiyet(3), 2);
    EXPECT_EQ(prAileCinsiyet(4), 1);
    EXPECT_EQ(prAileCinsiyet(1), 1);
}

TEST(SicilKartRules, AMonthlyChangeReachesTheFollowingMonthsOnly)
{
    struct Case {
        int month;
        const char *column;
        QVariant typed;
        const char *days;
    } cases[] = {
        {12, "Gün", 20, "30 30 30 30 30 30 30 30 30 30 30 20"},
        {3, "Gün", 25.7, "30 30 25 25 25 25 25 25 25 25 25 25"},
    };
    for (const Case &k : cases) {
        std::array<Record, 12> months;
        for (Record &r : months)
            r.insert(QStringLiteral("Gün"), 30);
        // The test sets the typed month itself, because the function fills only the months after
        // it.
        months[k.month - 1].insert(QString::fromUtf8(k.column), qint64(k.typed.toDouble()));
        prPuantajDongu(months, k.month, QString::fromUtf8(k.column), k.typed);
        QStringList got;
        for (const Record &r : months)
            got << r.value(QStringLiteral("Gün")).toString();
        EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromLatin1(k.days)) << k.month;
    }
    std::array<Record, 12> months;
    // The text arrives as typed, and the later months must receive a number.
    prPuantajDongu(months, 1, QStringLiteral("Birim Ücret"), QStringLiteral("1234.5"));
    prPuantajDongu(months, 1, QStringLiteral("fld_00_asgUcrVrgIstUygulaæ"), 0);
    EXPECT_DOUBLE_EQ(months[11].value(QStringLiteral("Birim Ücret")).toDouble(), 1234.5);
    // The 0 passed for this column must be stored as a Boolean, so the type is checked and not
    // just the value.
    EXPECT_EQ(months[5].value(QStringLiteral("fld_00_asgUcrVrgIstUygulaæ")).typeId(), QMetaType::Bool);
    // The month given to the call is left alone: nothing was typed into January here, so it stays
    // empty.
    EXPECT_TRUE(months[0].value(QStringLiteral("Birim Ücret")).isNull());
}

TEST(SicilKartRules, TheFirstHalfExemptionCountStopsAtTheEntryMonthOfTheWorkingYear)
{
    // The list runs from 0 to the entry month, at most 6. March of the working year gives 0 to 3;
    // September, or an entry in an earlier year, gives the full 0 to 6.
    EXPECT_EQ(prAsgUcrIstisnaListe(kd(2025, 3, 10), 2025), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(prAsgUcrIstisnaListe(kd(2025, 9, 1), 2025), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(prAsgUcrIstisnaListe(kd(2024, 3, 10), 2025), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // Only the digits before the point count; an empty text gives 0.
    EXPECT_EQ(prMeslekKod(QStringLiteral("2422.01 - Muhasebeci")), 2422);
    EXPECT_EQ(prMeslekKod(QString()), 0);
}

}  // namespace
