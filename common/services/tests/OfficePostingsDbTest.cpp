/*
 * Posts tax declarations into an office's yearly tax files and writes current-account movements
 * with their cash counterparts, on database files created for the engine that GetParam names.
 * OfficePostings builds the tax files of 2024 and 2025 and a current-account file, posts through
 * OTOVergiIslemYaz and reads the obligation back as one joined text. OfficeCurrentAccount adds a
 * log file and a message recorder, and drives OTO_CariHareketKayit and OTO_CariHareketSil. Steps
 * inside a test build on the rows left by earlier steps, so their order matters. Refusals are
 * checked twice: by the message given and by the rows staying as they were.
 */
#include "common/data/broker/mdlQuxorDB.h"
#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/MdlQuxorGenel_OfficePostings.h"
#include "ServicesDbSupport.h"

#include <QtCore/QDir>

using namespace MdlQuxorGenel;

namespace {

const QString kOffice = QStringLiteral("OFIS.oto");
// The apostrophe is deliberate test data: a code pasted into SQL text instead of bound would end
// the literal early and fail the statement.
const QString kClient = QStringLiteral("M'01");

// Holds what both fixtures need: the office folder, the tax files and the open current-account
// file. Tests reach the tax files through tax(), which opens them anew, while cari stays open for
// the whole test.
class OfficePostings : public ServicesDbTest
{
protected:
    void SetUp() override
    {
        ServicesDbTest::SetUp();
        // A fatal assertion or a skip in the base SetUp only leaves that function, so without this
        // check the files would be built on a half-made environment.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Two years are needed because a declaration for December 2024 falls due in 2025. There is
        // no file for 2026, and the refusal tests rely on that.
        for (int y : {2024, 2025})
            taxFile(y);
        cari = officeFile(QStringLiteral("2024carioto.wdb"), 5);
        ASSERT_TRUE(cari);
    }
    QString officeDir() const { return mdlQuxorDB::puModulDir_str(6) + kOffice + u'/'; }
    // Creates an empty database and lets the repair routine give it the tables of the given kind,
    // then opens it. A failure here is recorded without stopping, so callers assert on the
    // returned connection before they use it.
    ServiceDb::Connection officeFile(const QString &name, int dbKind)
    {
        QDir().mkpath(officeDir());
        const QString path = officeDir() + name;
        EXPECT_TRUE(qx::DbConnection::create(path, GetParam()));
        EXPECT_EQ(mdlQuxorDB::puDbRepair_lng(6, dbKind, path, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")), 0);
        return qx::DbConnection::open(path, GetParam());
    }
    // A tax file with the client linked to the ledger taxpayer ABC and its
    // obligations of every month for the tax kinds below.
    void taxFile(int year)
    {
        const ServiceDb::Connection cn = officeFile(QString::number(year) + QStringLiteral("vergioto.wdb"), 2);
        ASSERT_TRUE(cn);
        // The link to the ledger taxpayer is the bare folder name of ABC, taken with dirName(),
        // not its full path. Posting under id 1 compares the client against this link.
        run(cn, QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Adı], Entegrasyon, [MUH Data Kaynağı], [Yıl] ) "
                               "VALUES ( ?, 'Müşteri', 3, ?, ? )"),
            {kClient, QDir(mdlQuxorDB::puMukDirOf_str(3, QStringLiteral("ABC"))).dirName(), year});
        // A second client that points at another ledger folder and gets no obligations below. It
        // serves the refusals for a wrong link and for a missing obligation.
        run(cn, QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], Entegrasyon, [MUH Data Kaynağı] ) "
                               "VALUES ( 'BASKA', 3, 'XYZ.muh' )"));
        // One tax kind: its code, its integration id, and for the 1047 and 1048 duties a flag with
        // a default amount. GIB-0003 has the 1047 flag off but an amount of 3, so code that copied
        // the amount without looking at the flag would post 3 where the test expects 0.
        struct Kind {
            const char *code;
            int ent;
            int d1047;
            double a1047;
            int d1048;
            double a1048;
        } const kinds[] = {{"GIB-0015", 1, 1, 18.55, 0, 0}, {"GIB-0001", 4, 1, 27.9, 1, 5.5}, {"GIB-0003", 2, 0, 3, 1, 18.55}};
        for (const Kind &k : kinds) {
            // The minus sign stores a set flag as -1, the same form in which the obligation's own
            // flags read back as true.
            run(cn, QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, Entegrasyon, [1047 - Damga Vergisi], [1047 - Varsayılan Tutar], "
                                   "[1048 - 5035 Say Kn D V], [1048 - Varsayılan Tutar] ) VALUES ( ?, ?, ?, ?, ?, ? )"),
                {QString::fromUtf8(k.code), k.ent, -k.d1047, k.a1047, -k.d1048, k.a1048});
            // Twelve rows for each kind let a test tell the due month from the declaration's own
            // month: both exist, and just one may change.
            for (int m = 1; m <= 12; ++m)
                run(cn, QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem ) "
                                       "VALUES ( ?, ?, ?, True )"),
                    {kClient, QString::fromUtf8(k.code), m});
        }
    }
    ServiceDb::Connection tax(int year)
    {
        return qx::DbConnection::open(officeDir() + QString::number(year) + QStringLiteral("vergioto.wdb"), GetParam());
    }
    // "declared|amount|1047|1048|collected|paid" of the obligation.
    QString obligation(int year, const char *code, int month)
    {
        // The client and the tax code are bound, and exactly one row must match. With no row,
        // value(0) yields an empty list and the result is an empty text, so the caller's
        // comparison fails as well. A null cell shows as a dash, which keeps it apart from an
        // empty text or a zero.
        const ServiceDb::Rows r = ServiceDb::query(
            tax(year), QStringLiteral("SELECT ISBeyan, [Beyan Tutar], [Beyan Tutar 1047], [Beyan Tutar 1048], ISTahsilat, "
                                      "[ISÖdeme], [Tahsilat Açıklama] FROM Vergi_Hareketleri "
                                      "WHERE ( [Mükellef Kodu] = ? ) AND ( [Vergi Kodu] = ? ) AND ( Ay = ? )"),
            {kClient, QString::fromUtf8(code), month});
        EXPECT_TRUE(r.ok && r.rows.size() == 1) << r.error.toStdString();
        QStringList cells;
        for (const QVariant &v : r.rows.value(0))
            cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        return cells.join(u'|');
    }
    bool post(const char *code, int id, const QDate &date, double amount, double stamp = 0,
              const QString &client = kClient, const QString &folder = kOffice)
    {
        // Cleared before the call so that the list afterwards holds the messages of this posting
        // alone; the refusal test compares the whole list.
        history.texts.clear();
        return OTOVergiIslemYaz(folder, client, QString::fromUtf8(code), id, date, amount, &history, stamp);
    }

    ServiceDb::Connection cari;
    quxor::MessageHistoryList history;
};

TEST_P(OfficePostings, DeclarationsPostIntoTheMonthTheyFallDueIn)
{
    // The date is the declaration's period, while year and month name the row expected to change.
    // KDV1 of 15 March 2024 goes to month 4, that of December to month 1 of 2025, and the December
    // income tax three months on, to month 3 of 2025. A stamp of 0 leaves the kind's default 1047
    // amount, 18.55 for GIB-0015; the 7.25 given for GIB-0001 replaces its default of 27.9.
    struct Case {
        const char *name;
        const char *code;
        int id;
        QDate date;
        double stamp;
        int year, month;
        const char *row;
    } const cases[] = {
        {"March KDV1", "GIB-0015", 1, QDate(2024, 3, 15), 0, 2024, 4, "-1|100.5|18.55|0|0|0|-"},
        {"December KDV1", "GIB-0015", 1, QDate(2024, 12, 15), 0, 2025, 1, "-1|100.5|18.55|0|0|0|-"},
        {"December income tax, its own 1047 duty", "GIB-0001", 4, QDate(2024, 12, 15), 7.25, 2025, 3,
         "-1|100.5|7.25|5.5|0|0|-"},
        {"withholding without a 1047 duty", "GIB-0003", 2, QDate(2024, 5, 15), 0, 2024, 6, "-1|100.5|0|18.55|0|0|-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(post(c.code, c.id, c.date, 100.5, c.stamp)) << history.texts.join(u'|').toStdString();
        EXPECT_EQ(obligation(c.year, c.code, c.month), QString::fromUtf8(c.row));
    }
    EXPECT_EQ(obligation(2024, "GIB-0015", 3), QStringLiteral("0|0|0|0|0|0|-")) << "the declaration's own month stays";

    // Declared but neither accrued nor collected: posted again, amounts overwritten.
    EXPECT_TRUE(post("GIB-0015", 1, QDate(2024, 3, 15), 250));
    // The same row as in the first case: 100.5 has become 250, and the default duty of 18.55 is
    // there again rather than added up.
    EXPECT_EQ(obligation(2024, "GIB-0015", 4), QStringLiteral("-1|250|18.55|0|0|0|-"));

    // The client pays himself: collection and payment are marked with the text.
    run(tax(2024), QStringLiteral("UPDATE Vergi_Hareketleri SET ISTahsilat_Odeme = True WHERE ( Ay = 8 )"));
    // A July declaration falls due in August, the month flagged just above. The flag is set
    // beforehand because the posting reads it from the obligation row.
    EXPECT_TRUE(post("GIB-0015", 1, QDate(2024, 7, 15), 10));
    EXPECT_EQ(obligation(2024, "GIB-0015", 8), QStringLiteral("-1|10|18.55|0|-1|-1|Ödemesini Mükellef Yapıyor"));

    EXPECT_EQ(BYN_VrgEnt_IdToCode(4, QDate(2024, 12, 15)), QString()) << "no office folder in the firm values";
    // The id lookup takes no folder argument and finds the office through the firm value
    // OTO_Dizin, so the same call that gave an empty text before now gives a code.
    setFirmValues(std::make_shared<FirmValues>());
    firmValues()->setValue(QStringLiteral("OTO_Dizin"), kOffice);
    EXPECT_EQ(BYN_VrgEnt_IdToCode(4, QDate(2024, 12, 15)), QStringLiteral("GIB-0001"));
    EXPECT_EQ(BYN_VrgEnt_IdToCode(2, QDate(2024, 3, 15)), QStringLiteral("GIB-0003"));
    EXPECT_EQ(BYN_VrgEnt_IdToCode(0, QDate(2024, 3, 15)), QString()) << "KDV4 has no integration id";
    EXPECT_EQ(BYN_VrgEnt_IdToCode(5, QDate(2025, 12, 15)), QString()) << "no 2026 file";
    // The folder must be a plain name. With a step to the parent in front, the lookup that worked
    // a moment ago gives an empty code.
    firmValues()->setValue(QStringLiteral("OTO_Dizin"), QStringLiteral("../OFIS.oto"));
    EXPECT_EQ(BYN_VrgEnt_IdToCode(4, QDate(2024, 12, 15)), QString()) << "a folder name is no path";
    QString out;
    EXPECT_EQ(gsOtoVergiKodu_str(FirmValues(), out, out, &history), QString()) << "only the payroll library links employers";
}

TEST_P(OfficePostings, EveryRefusalIsToldAndLeavesTheObligation)
{
    // The cases below post KDV1, which lands one month after its date. So the rows of May, June
    // and July are prepared here, and the cases that hit them carry dates in April, May and June.
    run(tax(2024), QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = True, ISTahakkuk = True, [Beyan Tutar] = 5 WHERE ( Ay = 5 )"));
    run(tax(2024), QStringLiteral("UPDATE Vergi_Hareketleri SET ISBeyan = True, ISTahsilat = True, [Beyan Tutar] = 5 WHERE ( Ay = 6 )"));
    run(tax(2024), QStringLiteral("UPDATE Vergi_Hareketleri SET ISIslem = False WHERE ( Ay = 7 )"));
    // One refused posting and the single message it must leave. The amount posted is 99
    // throughout, so it would stand out in a row that was written by mistake.
    struct Case {
        const char *name;
        QDate date;
        int id;
        QString client, folder;
        const char *message;
    } const cases[] = {
        {"no year file", QDate(2025, 12, 15), 1, kClient, kOffice, "OTOMASYON 2026 yılı dosyası bulunamıyor!"},
        {"unknown client", QDate(2024, 3, 15), 1, QStringLiteral("YOK"), kOffice, "OTOMASYON ilgili mükellef kaydı bulunamıyor!"},
        {"linked to another ledger taxpayer", QDate(2024, 3, 15), 1, QStringLiteral("BASKA"), kOffice,
         "OTOMASYON Entegrasyon Parametreleri Hatalı!"},
        {"not tracked that month", QDate(2024, 6, 15), 1, kClient, kOffice, "OTOMASYON Vergi/mükellef kaydı bulunamıyor!"},
        {"accrued", QDate(2024, 4, 15), 1, kClient, kOffice, "OTOMASYON Tahakkuku alınmış veya tahsilatı yapılmış!"},
        {"collected", QDate(2024, 5, 15), 1, kClient, kOffice, "OTOMASYON Tahakkuku alınmış veya tahsilatı yapılmış!"},
        {"kind without an id", QDate(2024, 3, 15), 0, kClient, kOffice, "OTOMASYON Entegrasyon Parametreleri Hatalı!"},
        {"folder with a separator", QDate(2024, 3, 15), 1, kClient, QStringLiteral("../ABC.muh"),
         "OTOMASYON 2024 yılı dosyası bulunamıyor!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(post("GIB-0015", c.id, c.date, 99, 0, c.client, c.folder));
        // Comparing the whole list also proves that a refusal stops at its first reason and adds
        // no second message.
        EXPECT_EQ(history.texts, QStringList{QString::fromUtf8(c.message)});
    }
    // Months 5 and 6 keep the prepared amount of 5. The count after them covers the rest of the
    // 2024 file, where nothing was declared beforehand, so it must be zero.
    EXPECT_EQ(obligation(2024, "GIB-0015", 5), QStringLiteral("-1|5|0|0|0|0|-"));
    EXPECT_EQ(obligation(2024, "GIB-0015", 6), QStringLiteral("-1|5|0|0|-1|0|-"));
    EXPECT_EQ(count(tax(2024), QStringLiteral("SELECT COUNT(*) FROM Vergi_Hareketleri WHERE ( ISBeyan = True ) "
                                              "AND ( Ay <> 5 ) AND ( Ay <> 6 )")),
              0)
        << "no refusal declared anything";

    // The payroll's file is not tied to the ledger taxpayer.
    EXPECT_FALSE(post("GIB-0015", 6, QDate(2024, 3, 15), 1, 0, QStringLiteral("BASKA")));
    // Under id 1 this client was turned away for its link. Under id 6 it gets past that check and
    // is refused for the missing record instead, since taxFile gives it no obligations.
    EXPECT_EQ(history.texts, QStringList{QStringLiteral("OTOMASYON Vergi/mükellef kaydı bulunamıyor!")});
}

// Adds what the movement calls need beyond the current-account file: the 2024 log file, a chosen
// office and year, and a recorder that catches message boxes so that tests can read them.
class OfficeCurrentAccount : public OfficePostings
{
protected:
    void SetUp() override
    {
        OfficePostings::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        log = officeFile(QStringLiteral("2024logoto.wdb"), 6);
        ASSERT_TRUE(log);
        choose(6, QStringLiteral("OFIS"), 2024);
        // Created last, so messages from the set-up itself do not count among those a test
        // expects.
        messages = std::make_unique<qx::ScriptedMessages>();
    }
    void TearDown() override
    {
        messages.reset();
        // The handler is registered outside the fixture, and a test may install one that captures
        // locals of its body by reference. Left in place, it could be called after those locals
        // are gone.
        setOtoLogSaveHandler({});
        OfficePostings::TearDown();
    }
    // Shows each movement with its cash row in RowID order, cells split by a bar and movements by
    // a semicolon. The left join keeps a movement without cash, whose last three cells then are
    // dashes: "M'01|0|120|2|-|-|-".
    QString pairs()
    {
        const ServiceDb::Rows c = ServiceDb::query(
            cari, QStringLiteral("SELECT C.[Mükellef Kodu], C.BA, C.Tutar, C.[Karşılık], K.BA, K.Tutar, K.Tipi FROM Cari_Hareket AS C "
                                 "LEFT JOIN Kasa_Hareket AS K ON ( K.RowID = C.KasaRowId ) ORDER BY C.RowID"));
        EXPECT_TRUE(c.ok) << c.error.toStdString();
        QStringList out;
        for (const QVariantList &r : c.rows) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << cells.join(u'|');
        }
        return out.join(u';');
    }
    // Fixes the arguments that the tests do not vary. The id goes in and out: 0 asks for a new
    // movement and receives its RowID, while an existing id rewrites that movement.
    bool save(qint32 &id, const QString &code, double amount, double cash)
    {
        return OTO_CariHareketKayit(id, code, QStringLiteral("GIB-0015"), QDate(2024, 3, 1), 1, 0, amount, cash, 2,
                                    QStringLiteral("E-1"), QStringLiteral("Ücret"), QString(), QString(), QString(), 0, cari);
    }
    // Counts cash rows without the join, so a row that has lost its movement is found too; pairs()
    // would not show it.
    qint64 kasaRows() { return count(cari, QStringLiteral("SELECT COUNT(*) FROM Kasa_Hareket")); }

    ServiceDb::Connection log;
    std::unique_ptr<qx::ScriptedMessages> messages;
};

TEST_P(OfficeCurrentAccount, AMovementAndItsCashTwinGoTogether)
{
    qint32 id = 0;
    // A zero amount is turned down quietly even though cash of 5 is given: false comes back and no
    // message is shown.
    EXPECT_FALSE(save(id, kClient, 0, 5)) << "no amount, nothing written";
    EXPECT_TRUE(messages->shown().isEmpty());
    // 100.456 is stored as 100.46, rounded to two decimals. The cash amount of 40 becomes a row of
    // its own with the opposite BA value, 1 against 0.
    ASSERT_TRUE(save(id, kClient, 100.456, 40)) << messages->shown().value(0).text.toStdString();
    EXPECT_GT(id, 0);
    EXPECT_EQ(pairs(), QStringLiteral("M'01|0|100.46|2|1|40|2")) << "the cash twin on the other side";
    const qint32 first = id;
    ASSERT_TRUE(save(id, kClient, 120, 50));
    EXPECT_EQ(id, first);
    EXPECT_EQ(pairs(), QStringLiteral("M'01|0|120|2|1|50|2"));
    EXPECT_EQ(kasaRows(), 1) << "the twin is updated, not doubled";
    ASSERT_TRUE(save(id, kClient, 120, 0));
    EXPECT_EQ(pairs(), QStringLiteral("M'01|0|120|2|-|-|-")) << "no cash amount: the twin goes and the link clears";
    EXPECT_EQ(kasaRows(), 0);

    qint32 second = 0;
    ASSERT_TRUE(save(second, kClient, 10, 10));
    EXPECT_GT(second, first);
    EXPECT_EQ(kasaRows(), 1);
    // Deleting the second movement must take its cash row along and leave the first movement
    // alone, hence the remaining count of 1.
    EXPECT_TRUE(OTO_CariHareketSil(second, cari, true));
    EXPECT_EQ(kasaRows(), 0);
    EXPECT_EQ(count(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket")), 1);
}

TEST_P(OfficeCurrentAccount, RefusalsAndAFailureBetweenThePairLeaveNeither)
{
    // The blank code consists of spaces, not of nothing, so it shows that the code is trimmed
    // before the test for emptiness.
    struct Case {
        const char *name;
        QString code;
        const char *message;
    } const cases[] = {
        {"no client", QStringLiteral("  "), "Mükellef kodu olmayan cari hareket kaydedilemez."},
        {"unregistered client", QStringLiteral("YOK"), "'YOK' kodlu mükellef kaydı bulunamadı; cari hareket kaydedilmedi."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.reset();  // the old recorder unhooks itself on going
        // Assigning without the reset would build the new recorder first and destroy the old one
        // afterwards, so the old one would unhook itself after the new one had hooked in.
        messages = std::make_unique<qx::ScriptedMessages>();
        qint32 id = 0;
        EXPECT_FALSE(save(id, c.code, 10, 10));
        ASSERT_EQ(messages->shown().size(), 1);
        EXPECT_EQ(messages->shown().front().text, QString::fromUtf8(c.message));
        EXPECT_EQ(id, 0);
    }
    EXPECT_EQ(pairs(), QString());
    EXPECT_EQ(kasaRows(), 0);

    // The current-account row cannot be written once the cash row is: neither stays.
    ASSERT_TRUE(ServiceDb::execEngine(cari, QStringLiteral("ALTER TABLE \"Cari_Hareket\" DROP COLUMN \"Otomatik\"")));
    // The column was dropped by a direct statement, so the connection has to be told that what it
    // knows of the tables is out of date.
    cari->schemaChanged();
    messages.reset();
    messages = std::make_unique<qx::ScriptedMessages>();
    qint32 id = 0;
    EXPECT_FALSE(save(id, kClient, 10, 10));
    // The id stays 0 after the failure, so a caller that tries again asks for a new movement and
    // not for one that was rolled back.
    EXPECT_EQ(id, 0);
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_TRUE(messages->shown().front().text.startsWith(QStringLiteral("Cari hareket kaydedilemedi, kasa hareketi de yazılmadı.")));
    EXPECT_EQ(kasaRows(), 0) << "the cash row went with the failed current-account row";
}

TEST_P(OfficeCurrentAccount, TheLogCopyIsTakenInTheChangesUnitAndItsFailureStopsTheChange)
{
    qint32 id = 0;
    ASSERT_TRUE(save(id, kClient, 100, 40));
    // What the office library's log copy is asked for, written into the log
    // file as it stands then: a copy made in the unit sees the old amount.
    QStringList asked;
    // Stands in for the log writer and notes "kind:amount:deleted" for every request. The amount
    // is read through the connection it is handed, at the moment of the call, which is how the
    // test learns whether the copy comes before or after the change.
    setOtoLogSaveHandler([&](const OtoMoneyFiles &f, qint32 rowId, int kind, bool deleted, QString *) {
        const QString table = kind == OtoLogCari ? f.cari : f.kasa;
        const QVariant amount =
            ServiceDb::value(f.cn, QStringLiteral("SELECT Tutar FROM ") + table + QStringLiteral(" WHERE ( RowID = ? )"), {rowId}, 0);
        asked << QStringLiteral("%1:%2:%3").arg(kind).arg(amount.toDouble()).arg(deleted ? 1 : 0);
        // Copies of both kinds go into the movement log table, so one count there covers the
        // movement and its cash row.
        return ServiceDb::exec(f.cn, QStringLiteral("INSERT INTO ") + f.cariLog + QStringLiteral(" ( RowID, Tutar ) VALUES ( ?, ? )"),
                               {rowId, amount});
    });
    ASSERT_TRUE(save(id, kClient, 120, 0));
    // Saving 120 with no cash rewrites the movement and deletes the cash row. The movement is
    // copied first with its old 100, then the cash row with its 40 and the deleted mark.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("0:100:0"), QStringLiteral("1:40:1")}))
        << "the movement before its rewrite, the twin before it went";
    EXPECT_EQ(count(log, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket_Log")), 2);

    // A copy that fails stops the change and the deletion: both rows stay as they were.
    setOtoLogSaveHandler([](const OtoMoneyFiles &, qint32, int, bool, QString *error) {
        *error = QStringLiteral("disk dolu");
        return false;
    });
    // A copy of the id goes into the failing save, so that the deletion after it is sure to name
    // the original movement.
    qint32 again = id;
    EXPECT_FALSE(save(again, kClient, 130, 10));
    EXPECT_FALSE(OTO_CariHareketSil(id, cari, true));
    // One message for the refused save and one for the refused deletion. The handler's error text
    // must come through in what the user sees.
    ASSERT_EQ(messages->shown().size(), 2);
    EXPECT_TRUE(messages->shown().front().text.contains(QStringLiteral("disk dolu")));
    EXPECT_EQ(pairs(), QStringLiteral("M'01|0|120|2|-|-|-"));
    EXPECT_EQ(count(log, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket_Log")), 2);
    // Without the log flag a deletion asks for no copy.
    EXPECT_TRUE(OTO_CariHareketSil(id, cari, false));
    EXPECT_EQ(count(cari, QStringLiteral("SELECT COUNT(*) FROM Cari_Hareket")), 0);
}

QUXOR_ENGINE_SUITE(OfficePostings);
QUXOR_ENGINE_SUITE(OfficeCurrentAccount);

}  // namespace
