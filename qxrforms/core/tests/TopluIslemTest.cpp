// The bulk operations of the ledger on both engines: the new year for many
// taxpayers (a kept file, a replaced one, a cancel), the filter of the
// edits over a table of cases, the description and document-type edits in
// one transaction each, with the write right asked first.
#include "QxrCoreTestSupport.h"

#include "qxrforms/core/TopluIslem.h"

#include "common/data/broker/DbFiles.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDate>

namespace {

using namespace TopluIslem;

// Both suites of this file stand on this fixture. A test that needs a filled year calls ledger(),
// and the helpers then work through cn. A failed ASSERT inside a helper ends that helper alone, so
// callers look at HasFatalFailure() before they go on.
class TopluIslemTest : public qxrtest::EngineRootTest
{
protected:
    void SetUp() override
    {
        RootFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
    }
    void TearDown() override
    {
        // The connection goes first, so no open ledger handle outlives the base fixture's
        // teardown.
        cn.reset();
        RootFixture::TearDown();
    }
    // ASSERT in a void helper just returns from it; the fatal mark it leaves is what
    // HasFatalFailure() reads in the caller. The SQL text goes into the message, because the
    // reported line is this one for every statement.
    void run(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(cn, sql, params, &e)) << sql.toStdString() << ": " << e.toStdString();
    }
    // Flattens a result into one string to compare: cells joined by a bar, rows by commas, so two
    // rows of line and type read "1|7,2|8". Rows keep the order of the query, hence the ORDER BY
    // where several are expected. A failed query is recorded and the test goes on.
    QString rows(const QString &sql)
    {
        const ServiceDb::Rows r = ServiceDb::query(cn, sql);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out.join(u',');
    }
    // Taxpayer ABC's 2024 with four vouchers; the third is cancelled.
    void ledger()
    {
        QString dir;
        qxrtest::openLedgerTaxpayerAbc(root, &dir);
        cn = mdlQuxorDB::puCn_ado(1);
        ASSERT_TRUE(cn);
        // Kontrol 0 marks the cancelled voucher, -1 a live one. Voucher 4 sits on 30 June to test
        // the border: an end date of 30 June must keep it, 29 June must drop it. The last two
        // values are the voucher type and the source module.
        const struct {
            int id, kontrol, m, d, tip, kaynak;
        } heads[] = {{1, -1, 1, 10, 4, 1}, {2, -1, 2, 15, 2, 2}, {3, 0, 3, 1, 4, 1}, {4, -1, 6, 30, 3, 1}};
        for (const auto &h : heads)
            run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Kaynak Program] ) "
                               "VALUES ( ?, ?, ?, ?, ? )"),
                {h.id, h.kontrol, qx::dayNumber(QDate(2024, h.m, h.d)), h.tip, h.kaynak});
        const struct {
            int id, fis;
            const char *hesap;
            int ba;
            const char *ack, *ozel;
        } lines[] = {{1, 1, "120.01", 0, "ABC Ltd", "K1"},   {2, 1, "600.01", 1, "ABC Ltd ", nullptr},
                     {3, 2, "100", 0, "Kasa tahsil", "K2"},  {4, 2, "120.01", 1, "ABC Ltd", "K2"},
                     {5, 3, "120.01", 0, "ABC Ltd", nullptr}, {6, 4, "320.01", 1, "O'Neil Ltd.", nullptr},
                     {7, 4, "102", 0, "", nullptr},           {8, 4, "335", 0, "XYZ", nullptr}};
        for (const auto &l : lines)
            run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama], "
                               "[Özel Kod 1], [Evrak Türü] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, 5 )"),
                {l.id, l.fis, QString::fromLatin1(l.hesap), l.ba, 100.0 * l.id, QString::fromUtf8(l.ack),
                 l.ozel ? QVariant(QString::fromLatin1(l.ozel)) : QVariant()});
    }
    // The widest filter the tests use: all of 2024, both ends included, with the other fields at
    // their defaults. Dates are day numbers, as in the Tarih column.
    static Suzgec year()
    {
        Suzgec s;
        s.ilkTarih = int(qx::dayNumber(QDate(2024, 1, 1)));
        s.sonTarih = int(qx::dayNumber(QDate(2024, 12, 31)));
        return s;
    }
    // Joins the descriptions the filter finds with slashes. An empty result means no match and not
    // a failed call, since success is checked on its own.
    QString descriptions(const Suzgec &s)
    {
        QStringList out;
        QString e;
        EXPECT_TRUE(aciklamalar(cn, 3, s, &out, &e)) << e.toStdString();
        return out.join(u'/');
    }
    // Stands in for a granted write right. The edits take the right as a callback, so a test can
    // refuse it with a lambda that returns false.
    static bool allowed() { return true; }
    // Every update of a voucher line for which the condition (on NEW and
    // OLD, in both engines' words) holds fails.
    void failLineUpdateWhen(const QString &condition)
    {
        // PostgreSQL can raise only from a trigger function, SQLite straight from the trigger
        // body. OR REPLACE matters when a test comes here twice: dropping the trigger leaves the
        // function behind. The trigger itself has no such clause and must be dropped before the
        // next call.
        if (pg()) {
            ASSERT_TRUE(ServiceDb::execEngine(cn, QStringLiteral("CREATE OR REPLACE FUNCTION qx_tp_forced() RETURNS trigger "
                                                                 "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'forced'; END $$")));
            ASSERT_TRUE(ServiceDb::execEngine(cn, QStringLiteral("CREATE TRIGGER qx_tp_forced BEFORE UPDATE ON \"MUH_YevmiyeDetay\" "
                                                                 "FOR EACH ROW WHEN ( %1 ) EXECUTE FUNCTION qx_tp_forced()")
                                                      .arg(condition)));
        } else {
            ASSERT_TRUE(ServiceDb::execEngine(cn, QStringLiteral("CREATE TRIGGER qx_tp_forced BEFORE UPDATE ON \"MUH_YevmiyeDetay\" "
                                                                 "WHEN %1 BEGIN SELECT RAISE(ABORT, 'forced'); END")
                                                      .arg(condition)));
        }
    }
    // Lets updates to other types through and refuses type 8, so an edit that mixes types fails
    // partway instead of at once.
    void failTypeEight() { failLineUpdateWhen(QStringLiteral("NEW.\"Evrak Türü\" = 8")); }
    // The connection run(), rows() and descriptions() work on. ledger() points it at ABC's year;
    // the new-year suite points it at BBB's file for short moments.
    ServiceDb::Connection cn;
};

// Needs no database, so it is a plain TEST outside the engine suites. Both plus and minus separate
// the parts, and blanks around a part are cut. "120++320" splits into 120, an empty part and 320;
// the empty one has to go, since a prefix pattern made from it would match each account.
TEST(TopluIslemAccounts, EmptyPartsAreDroppedNotMadeIntoAPatternOfEveryAccount)
{
    const struct {
        const char *text, *parts;
    } cases[] = {{"120+320+", "120/320"}, {"+120", "120"},  {"120++320", "120/320"}, {"120-", "120"},
                 {"120-320-600", "120/320/600"}, {"+", ""}, {" 120 + 1 ", "120/1"},  {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(hesapParcalari(QString::fromLatin1(c.text)).join(u'/'), QString::fromLatin1(c.parts)) << c.text;
}

TEST_P(TopluIslemTest, TheFilterOfDatesAccountsSidesTypesAndSpecialCodes)
{
    ledger();
    ASSERT_FALSE(HasFatalFailure());
    // Each case starts from the whole year and changes just the fields it names, so a wrong result
    // points at that one condition.
    const auto with = [](const std::function<void(Suzgec &)> &f) {
        Suzgec s = year();
        f(s);
        return s;
    };
    const struct {
        const char *name;
        Suzgec s;
        const char *expected;
    } cases[] = {
        {"the whole year", year(), "ABC Ltd/Kasa tahsil/O'Neil Ltd./XYZ"},
        {"from February to the last day of June, both included",
         with([](Suzgec &s) {
             s.ilkTarih = int(qx::dayNumber(QDate(2024, 2, 1)));
             s.sonTarih = int(qx::dayNumber(QDate(2024, 6, 30)));
         }),
         "ABC Ltd/Kasa tahsil/O'Neil Ltd./XYZ"},
        {"up to the day before", with([](Suzgec &s) { s.sonTarih = int(qx::dayNumber(QDate(2024, 6, 29))); }),
         "ABC Ltd/Kasa tahsil"},
        {"accounts 120 and 320", with([](Suzgec &s) { s.hesapKodu = QStringLiteral("120+320+"); }), "ABC Ltd/O'Neil Ltd."},
        {"an empty part matches nothing more", with([](Suzgec &s) { s.hesapKodu = QStringLiteral("120++"); }), "ABC Ltd"},
        {"a trailing minus", with([](Suzgec &s) { s.hesapKodu = QStringLiteral("335-"); }), "XYZ"},
        {"credit only", with([](Suzgec &s) { s.borc = false; }), "ABC Ltd/O'Neil Ltd."},
        {"no side", with([](Suzgec &s) { s.borc = s.alacak = false; }), ""},
        {"collections only",
         with([](Suzgec &s) { s.acilis = s.mahsup = s.tediye = s.kapanis = false; }), "ABC Ltd/Kasa tahsil"},
        {"special code K1", with([](Suzgec &s) { s.ozelKod[0] = QStringLiteral("K1"); }), "ABC Ltd"},
        {"special code pattern", with([](Suzgec &s) { s.ozelKod[0] = QStringLiteral("K%"); }), "ABC Ltd/Kasa tahsil"},
        {"a quote in a pattern", with([](Suzgec &s) { s.hesapKodu = QStringLiteral("'"); }), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(descriptions(c.s), QString::fromUtf8(c.expected)) << c.name;
}

TEST_P(TopluIslemTest, ADateOutsideTheFirmsPeriodIsRefused)
{
    ledger();
    ASSERT_FALSE(HasFatalFailure());
    // The firm's row is replaced, so the period and the official print date the check reads are
    // the ones given here.
    run(QStringLiteral("DELETE FROM MUH_Firma"));
    run(QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] ) VALUES ( 'ABC', ?, ?, ? )"),
        {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 11, 30)), qx::dayNumber(QDate(2024, 1, 31))});
    // The period runs from 1 January to 30 November and the books are printed up to 31 January. So
    // 1 February to 30 November passes, while an end in December, a start on 15 January, a start
    // after the end and an empty start date are each refused.
    const struct {
        QDate ilk, son;
        bool ok;
    } cases[] = {{QDate(2024, 2, 1), QDate(2024, 11, 30), true},  {QDate(2024, 2, 1), QDate(2024, 12, 31), false},
                 {QDate(2024, 1, 15), QDate(2024, 6, 30), false}, {QDate(2024, 6, 1), QDate(2024, 3, 1), false},
                 {QDate(), QDate(2024, 6, 30), false}};
    for (const auto &c : cases)
        EXPECT_EQ(tarihlerDonemde(c.ilk, c.son, cn), c.ok) << c.ilk.toString().toStdString() << " " << c.son.toString().toStdString();
}

// More ticked descriptions than one statement binds: a failure in the last
// statement takes back what the first ones wrote.
TEST_P(TopluIslemTest, AFailedDescriptionEditLeavesEveryRowAsItWas)
{
    ledger();
    ASSERT_FALSE(HasFatalFailure());
    QList<QVariantList> lines;
    QStringList ticked;
    // Rows 100 to 1049 carry D0000 to D0949. The zero padding keeps text order equal to number
    // order, so the last description belongs to the last row whichever way they are sorted. All
    // hang on voucher 1, which is live and inside the year.
    for (int i = 0; i < 950; ++i) {
        const QString d = QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'));
        lines.append({100 + i, 1, QStringLiteral("120.01"), 0, d});
        ticked << d;
    }
    qx::DbStatus st;
    ASSERT_TRUE(cn->execMany(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, [Açıklama] ) "
                                            "VALUES ( ?, ?, ?, ?, ? )"),
                             lines, &st))
        << st.message.toStdString();
    // The line of the last description refuses its new text.
    failLineUpdateWhen(QStringLiteral("OLD.\"RowID\" = 1049"));
    ASSERT_FALSE(HasFatalFailure());
    const Duzeltme d = aciklamaDegistir(cn, 3, year(), ticked, QStringLiteral("Hedef"), allowed);
    EXPECT_EQ(d.sonuc, Sonuc::Hata);
    EXPECT_FALSE(d.hata.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Açıklama] = 'Hedef'")), QStringLiteral("0"));
}

TEST_P(TopluIslemTest, TickedDescriptionsTakeThePartysTitleAndTheCountIsTheRowsChanged)
{
    ledger();
    ASSERT_FALSE(HasFatalFailure());
    // Without the write right nothing is written.
    Duzeltme d = aciklamaDegistir(cn, 3, year(), {QStringLiteral("ABC Ltd")}, QStringLiteral("Yeni Ünvan A.Ş."),
                                  [] { return false; });
    EXPECT_EQ(d.sonuc, Sonuc::Yetkisiz);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Açıklama] = 'Yeni Ünvan A.Ş.'")),
              QStringLiteral("0"));
    Suzgec k1 = year();
    k1.ozelKod[0] = QStringLiteral("K1");
    d = aciklamaDegistir(cn, 3, k1, {QStringLiteral("ABC Ltd")}, QStringLiteral("Yeni Ünvan A.Ş."), allowed);
    EXPECT_EQ(d.sonuc, Sonuc::Tamam) << d.hata.toStdString();
    EXPECT_EQ(d.sayi, 1);
    // Every stored spelling of a ticked description, never a cancelled voucher's line.
    d = aciklamaDegistir(cn, 3, year(), {QStringLiteral("ABC Ltd"), QStringLiteral("O'Neil Ltd.")},
                         QStringLiteral("Yeni Ünvan A.Ş."), allowed);
    EXPECT_EQ(d.sonuc, Sonuc::Tamam) << d.hata.toStdString();
    EXPECT_EQ(d.sayi, 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeDetay WHERE [Açıklama] = 'Yeni Ünvan A.Ş.' ORDER BY RowID")),
              QStringLiteral("1,2,4,6"));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama] FROM MUH_YevmiyeDetay WHERE RowID = 5")), QStringLiteral("ABC Ltd"));
    // A ticked description no longer in the rows changes nothing.
    d = aciklamaDegistir(cn, 3, year(), {QStringLiteral("ABC Ltd")}, QStringLiteral("Başka"), allowed);
    EXPECT_EQ(d.sayi, 0);
}

// The work table of the window's own engine is reached from the year file;
// one of the other engine goes by its pairs of line and type. Both ways a
// failure halfway leaves every line as it was.
TEST_P(TopluIslemTest, DocumentTypesFollowThePreviewInOneTransaction)
{
    ledger();
    ASSERT_FALSE(HasFatalFailure());
    const qx::DbEngine other = pg() ? qx::DbEngine::Sqlite : qx::DbEngine::Postgres;
    // A PostgreSQL run takes both passes. A SQLite run takes one, as its second would need a
    // server.
    for (const qx::DbEngine engine : {GetParam(), other}) {
        SCOPED_TRACE(engine == GetParam() ? "same engine" : "other engine");
        if (engine == qx::DbEngine::Postgres && !pg())
            continue;  // a PostgreSQL work table needs the server of a Pg run
        run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET [Evrak Türü] = 5"));
        qx::DbConnectionPtr work =
            qx::DbConnection::create(path(QStringLiteral("work%1.wdb").arg(int(engine))), engine);
        ASSERT_TRUE(work);
        int n = 0;
        QString e;
        // Only vouchers of the ticked source modules: voucher 2 came from module 2.
        ASSERT_TRUE(evrakOnizleme(cn, work, year(), {QStringLiteral("ABC Ltd")}, {1}, 7, &n, &e)) << e.toStdString();
        EXPECT_EQ(n, 2);
        // A second preview holds only its own selection.
        ASSERT_TRUE(evrakOnizleme(cn, work, year(), {QStringLiteral("ABC Ltd"), QStringLiteral("Kasa tahsil")}, {1, 2}, 7, &n, &e));
        EXPECT_EQ(n, 4);
        ASSERT_TRUE(evrakOnizleme(cn, work, year(), {QStringLiteral("ABC Ltd")}, {1}, 7, &n, &e));
        EXPECT_EQ(n, 2);
        EXPECT_EQ(ServiceDb::query(work, QStringLiteral("SELECT RowID, [Evrak Türü], xTutarB, xTutarA FROM xxEvrkTbl")).rows.size(),
                  2);
        QString err;
        ASSERT_TRUE(ServiceDb::exec(work, QStringLiteral("UPDATE xxEvrkTbl SET [Evrak Türü] = 8 WHERE RowID = 2"), {}, &err))
            << err.toStdString();
        failTypeEight();
        Duzeltme d = evrakTuruDegistir(cn, work, allowed);
        EXPECT_EQ(d.sonuc, Sonuc::Hata);
        EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Evrak Türü] FROM MUH_YevmiyeDetay WHERE RowID IN ( 1, 2, 4 ) ORDER BY RowID")),
                  QStringLiteral("1|5,2|5,4|5"));
        // The trigger must go before the good run below, and before the next pass creates it
        // again. PostgreSQL ties a trigger name to its table and wants ON; SQLite does not accept
        // that clause.
        ASSERT_TRUE(ServiceDb::execEngine(cn, QStringLiteral("DROP TRIGGER qx_tp_forced") +
                                                  (pg() ? QStringLiteral(" ON \"MUH_YevmiyeDetay\"") : QString())));
        EXPECT_EQ(evrakTuruDegistir(cn, work, [] { return false; }).sonuc, Sonuc::Yetkisiz);
        d = evrakTuruDegistir(cn, work, allowed);
        EXPECT_EQ(d.sonuc, Sonuc::Tamam) << d.hata.toStdString();
        EXPECT_EQ(d.sayi, 2);
        EXPECT_EQ(rows(QStringLiteral("SELECT RowID, [Evrak Türü] FROM MUH_YevmiyeDetay WHERE RowID IN ( 1, 2, 4 ) ORDER BY RowID")),
                  QStringLiteral("1|7,2|8,4|5"));
        work->close();
    }
}

// Three taxpayers: AAA gets the year, BBB has it already, CCC lacks the year
// before and is not listed.
class TopluYeniYil : public TopluIslemTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // again before anything is built on it.
        TopluIslemTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString err;
        // The list for 2025 asks for a 2024 file. AAA and DDD have just that, BBB has both years,
        // and CCC stops at 2023.
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(
            root, {{3, "AAA", 2024}, {3, "BBB", 2024}, {3, "BBB", 2025}, {3, "CCC", 2023}, {3, "DDD", 2024}}, &err))
            << err.toStdString();
        MdlQuxorGenel::MKLProcess(3, 0, 0);
        mod = mdlQuxorDB::puModulDir_str(3);
        // A mark in BBB's own 2025 file tells a kept file from a new one.
        cn = qx::DbConnection::open(mod + QStringLiteral("BBB.muh/2025muh.wdb"), GetParam());
        ASSERT_TRUE(cn);
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Tarih ) VALUES ( 77, 1 )"));
        // Closed and dropped at once, because the overwrite test replaces this very file.
        cn->close();
        cn.reset();
    }
    bool has(const QString &folder) { return DbFiles::exists(mod + folder + QStringLiteral(".muh/2025muh.wdb")); }
    // Gives "1" while BBB still has its own 2025 file, "0" once a new one took its place and an
    // empty string if it cannot be opened. It closes the file again for the same reason as SetUp.
    QString mark()
    {
        cn = qx::DbConnection::open(mod + QStringLiteral("BBB.muh/2025muh.wdb"), GetParam());
        const QString v = cn ? rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID = 77")) : QString();
        if (cn)
            cn->close();
        cn.reset();
        return v;
    }
    // Reads the list afresh with each row ticked; a test then unticks what it wants left out.
    QList<YeniYilSatir> ticked()
    {
        QList<YeniYilSatir> rows = yeniYilListesi(3, 2025);
        for (YeniYilSatir &r : rows)
            r.check = true;
        return rows;
    }
    QString mod;
};

TEST_P(TopluYeniYil, AKeptYearIsNotedAndAReplacedOneIsListedAsOverwritten)
{
    QStringList names;
    for (const YeniYilSatir &r : yeniYilListesi(3, 2025))
        names << r.path;
    EXPECT_EQ(names.join(u','), QStringLiteral("AAA.muh,BBB.muh,DDD.muh"));
    QList<YeniYilSatir> rows = ticked();
    // The list is in the order AAA, BBB, DDD, as checked above, so index 2 is DDD and index 1 is
    // BBB. An unticked row gets no entry in the result, hence two entries and not three.
    rows[2].check = false;  // DDD stays as it is
    quxor::MessageHistoryList kept;
    YeniYilCalisma run = yeniYilCalistir(mod, rows, 2025, false, nullptr, &kept);
    ASSERT_EQ(run.islenen.size(), 2);
    EXPECT_EQ(run.islenen[0].sonuc, MdlQuxorGenel::NewYearResult::Created);
    EXPECT_EQ(run.islenen[1].sonuc, MdlQuxorGenel::NewYearResult::Declined);
    EXPECT_TRUE(has(QStringLiteral("AAA")));
    EXPECT_FALSE(has(QStringLiteral("DDD")));
    EXPECT_EQ(mark(), QStringLiteral("1"));
    EXPECT_EQ(kept.texts, QStringList{yeniYilNotu(rows[1].listeAdi, 2025)});
    // Overwriting replaces BBB's file and lists it.
    quxor::MessageHistoryList replaced;
    // The same note text serves both outcomes: here it names the taxpayer whose file was
    // overwritten, above the one whose file was kept. The mark in the file tells the two apart.
    run = yeniYilCalistir(mod, {rows[1]}, 2025, true, nullptr, &replaced);
    ASSERT_EQ(run.islenen.size(), 1);
    EXPECT_EQ(run.islenen[0].sonuc, MdlQuxorGenel::NewYearResult::Created);
    EXPECT_EQ(mark(), QStringLiteral("0"));
    EXPECT_EQ(replaced.texts, QStringList{yeniYilNotu(rows[1].listeAdi, 2025)});
}

TEST_P(TopluYeniYil, ACancelStopsAfterTheTaxpayerInWork)
{
    QList<int> seen;
    bool cancel = false;
    // The progress callback runs before a taxpayer is worked on and counts from 1. The cancel it
    // sets must not stop that taxpayer: AAA gets its complete file with no .part left over, and
    // neither BBB nor DDD is started.
    const YeniYilCalisma run = yeniYilCalistir(
        mod, ticked(), 2025, false, nullptr, nullptr,
        [&](int i, const YeniYilSatir &) {
            seen << i;
            cancel = true;  // pressed while the first taxpayer waits its turn
        },
        [&] { return cancel; });
    EXPECT_TRUE(run.iptal);
    EXPECT_EQ(seen, QList<int>{1});
    ASSERT_EQ(run.islenen.size(), 1);
    EXPECT_EQ(run.islenen[0].sonuc, MdlQuxorGenel::NewYearResult::Created);
    EXPECT_TRUE(has(QStringLiteral("AAA")));
    EXPECT_FALSE(has(QStringLiteral("DDD")));
    EXPECT_FALSE(DbFiles::exists(mod + QStringLiteral("AAA.muh/2025muh.wdb.part")));
}

// googletest runs a TEST_P only for suites that are instantiated, and a derived fixture does not
// take this over from its base, so each suite has a line of its own.
QUXOR_ENGINE_SUITE(TopluIslemTest);
QUXOR_ENGINE_SUITE(TopluYeniYil);

}  // namespace
