// The payroll documents' shared rules on both engines: the template of a
// kind chosen and remembered, the run's frame (result codes, the bulk line,
// nothing shown in bulk mode, the run's database removed) and the payslip's
// data (its views over the month's timesheets and the chosen codes).
#include "PrsTestSupport.h"

#include "prs/core/MdlPrsRapor.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/ClsVals.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/ServiceDb.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

using namespace MdlPrsRapor;

// The fixture plays the surroundings of a run: request() gives the input, env() the chooser, the
// message box and the engine. What these are called with collects in asked, boxes, engineCalls,
// jobSeen, names and extra, which stay from run to run until a test clears them or a later run
// replaces them.
class PrsReportRunner : public PrsDbTest
{
protected:
    void SetUp() override
    {
        PrsDbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The slash at the end lets file() and the expected paths append a bare name.
        folder_ = path(QStringLiteral("sablon")) + u'/';
        QDir().mkpath(folder_ + QStringLiteral("alt"));
    }
    // An empty file is enough: choosing a template goes by the file name.
    void file(const QString &name)
    {
        QFile f(folder_ + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString stored(const QString &kind)
    {
        // With no row for the kind, value(0) falls back to a default and the result is an empty
        // text instead of an index error.
        return ServiceDb::query(mdlQuxorDB::puCn_ado(9), QStringLiteral("SELECT [Default] FROM PRS_RprDefFile WHERE [DosyaUzantı] = ?"),
                                {kind})
            .rows.value(0)
            .value(0)
            .toString();
    }
    qint64 storedRows(const QString &kind)
    {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(9), QStringLiteral("SELECT COUNT(*) FROM PRS_RprDefFile WHERE [DosyaUzantı] = ?"),
                                {kind}, 0)
            .toLongLong();
    }
    // Employees with their four card rows; a March timesheet for those given one.
    void employee(const char *code, const char *surname, bool sheet)
    {
        const QString c = QString::fromLatin1(code);
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi] ) VALUES ( ?, 'Ayşe', ?, ? )"),
            {c, QString::fromUtf8(surname), day(2020, 1, 1)});
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( ? )").arg(QString::fromLatin1(t)), {c});
        // The RowID comes from a counter in the fixture, which the history test also uses for the
        // rows it inserts itself, so its numbers do not repeat within a test.
        if (sheet)
            run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [SSK Gün], "
                               "[Brüt Kazanç], [Net Ücret] ) VALUES ( ?, ?, 3, 1, 30, 30000, 24000.5 )"),
                {++sheets_, c});
    }
    RaporIstek request(const QString &codes, const QString &templatePath = QString())
    {
        RaporIstek r;
        r.cn = year();
        // The request holds a bare pointer to the employer's values, and firm_ keeps them alive.
        // Each call replaces firm_, so run a request before making the next one.
        firm_ = MdlQuxorGenel::firmValues();
        r.firm = firm_.get();
        // An empty template path means an interactive run, with chooser and boxes; a given one
        // means bulk, with the outcome in the history.
        r.templatePath = templatePath;
        // An empty text selects everyone.
        r.codes = codes;
        r.history = &history_;
        r.year = 2025;
        r.month = 3;
        // Year and month on one side, first and last day on the other, describe the same period
        // twice, and the reports differ in which they use: the resignation letter goes by the
        // month, the employment-end notice by the days. Move both for another month.
        r.minDate = day(2025, 3, 1);
        r.maxDate = day(2025, 3, 31);
        return r;
    }
    // The engine: what it was given, the rows of rpr_pusula it could read.
    RaporOrtam env(long chosen = 0, int load = 0, int result = 0)
    {
        // The closures take the outcomes by value because they run after env() has returned; the
        // fixture they point to lives until the test ends.
        RaporOrtam e;
        // The number returned is the outcome of the choice: 0 for a template taken, 1 for
        // cancelled, 2 for none found. The path is filled in all three cases, so a run that went
        // on after 1 or 2 would show in engineCalls.
        e.chooseTemplate = [this, chosen](QString &p, const QString &kind) {
            asked << kind;
            p = QStringLiteral("/sablon/pusula.qxr");
            return chosen;
        };
        e.errorBox = [this](const QString &t) { boxes << t; };
        e.engine = [this, load, result](const RaporIsi &job, int mode, const QString &pdf) {
            engineCalls << QStringLiteral("%1|%2|%3|%4").arg(mode).arg(job.templatePath, job.component, pdf);
            // Kept as a copy, since the tests look at the job after the run has ended.
            jobSeen = job;
            const qx::DbConnectionPtr cn = qx::DbConnection::open(job.database, GetParam());
            // The rows the template would print: its query, or the probe's.
            QString sql = probe;
            // Three ways to the rows: a job without queries is read with the probe; a probe with
            // {query} wraps the job's first query, which allows a choice of column; any other
            // probe gives way to that query itself.
            if (!job.queries.isEmpty())
                sql = probe.contains(QStringLiteral("{query}")) ? sql.replace(QStringLiteral("{query}"), job.queries.front().second)
                                                               : job.queries.front().second;
            const ServiceDb::Rows rs = cn ? ServiceDb::query(cn, sql) : ServiceDb::Rows();
            EXPECT_TRUE(rs.ok) << rs.error.toStdString();
            names = rs.rows;
            if (cn && !extraProbe.isEmpty())
                extra = ServiceDb::query(cn, extraProbe).rows;
            // Closed before returning, so the test holds nothing open when the run removes its
            // database.
            if (cn)
                cn->close();
            MotorSonuc s;
            // 0 is a template loaded, −1 a missing file, and 3 in the tests an error that the
            // engine describes. The error text is filled in every case, so the tests can see when
            // it is shown.
            s.load = load;
            s.loadError = QStringLiteral("Şablon bozuk.");
            s.result = result;
            return s;
        };
        return e;
    }
    QVariant variable(const QString &name) const
    {
        for (const auto &v : jobSeen.variables)
            if (v.first == name)
                return v.second;
        // A missing variable and one with an empty text look alike to a test that calls
        // toString().
        return QVariant();
    }

    QString folder_;
    int sheets_ = 0;
    std::shared_ptr<ClsVals> firm_;
    quxor::MessageHistoryList history_;
    QStringList asked, boxes, engineCalls;
    RaporIsi jobSeen;
    // Both probes are SQL against the run's own database. extraProbe reads a second table and is
    // skipped while empty.
    QString probe = QStringLiteral("SELECT Kodu, [Net Ücret] FROM rpr_pusula ORDER BY Kodu"), extraProbe;
    QList<QVariantList> names, extra;
};

TEST_P(PrsReportRunner, TheTemplateOfAKindIsTakenChosenAndRemembered)
{
    int picks = 0;
    QString pick;
    // Returns true only for a pick that is among the offered files, so a successful choice also
    // proves that the file was listed.
    const MdlPersonel::RprChooser chooser = [&](const QStringList &files, const QString &, QString &chosen) {
        ++picks;
        chosen = pick;
        return !pick.isEmpty() && files.contains(pick);
    };
    const auto choose = [&](const QString &kind, bool useDefault, QString *p = nullptr) {
        QString path, why;
        // Two more slashes are added to a folder that already ends in one; the path that comes
        // back must have a single separator.
        const long r = MdlPersonel::prRprtFileSelect_lng(path, folder_ + QStringLiteral("//"), kind, useDefault, chooser, &why);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        if (p)
            *p = path;
        return r;
    };
    QString path;
    EXPECT_EQ(choose(QStringLiteral("pusula"), true), 2) << "no template";
    file(QStringLiteral("ucret_pusula.qxr"));
    file(QStringLiteral("ucret_APHB.qxr"));
    file(QStringLiteral("alt/eski_pusula.qxr"));  // a subfolder's file is not the folder's
    file(QStringLiteral("pusula.txt"));
    // Of the four files one matches: the others have another kind, sit in a subfolder or have
    // another extension.
    EXPECT_EQ(choose(QStringLiteral("pusula"), false, &path), 0);
    EXPECT_EQ(path, folder_ + QStringLiteral("ucret_pusula.qxr")) << "one folder separator";
    EXPECT_EQ(picks, 0) << "exactly one: taken without the chooser, other kinds beside it";

    file(QStringLiteral("KISA_PUSULA.QXR"));  // matched without regard to case
    pick = QStringLiteral("KISA_PUSULA.QXR");
    EXPECT_EQ(choose(QStringLiteral("pusula"), false, &path), 0);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(path, folder_ + pick);
    // Just the file name is remembered, without the folder.
    EXPECT_EQ(stored(QStringLiteral("pusula")), pick);
    pick = QStringLiteral("ucret_pusula.qxr");
    EXPECT_EQ(choose(QStringLiteral("pusula"), false), 0);
    EXPECT_EQ(picks, 2) << "option off: the chooser every time";
    EXPECT_EQ(stored(QStringLiteral("pusula")), pick);
    EXPECT_EQ(storedRows(QStringLiteral("pusula")), 1) << "each pick replaces the kind's row";

    EXPECT_EQ(choose(QStringLiteral("pusula"), true, &path), 0);
    EXPECT_EQ(picks, 2) << "option on with an existing default: no chooser";
    EXPECT_EQ(path, folder_ + QStringLiteral("ucret_pusula.qxr"));

    ASSERT_TRUE(QFile::remove(folder_ + QStringLiteral("ucret_pusula.qxr")));
    // With KISA_PUSULA.QXR this makes two candidates again; a single one would be taken without
    // the chooser, and the cancel would not be reached.
    file(QStringLiteral("yeni_pusula.qxr"));
    pick.clear();
    EXPECT_EQ(choose(QStringLiteral("pusula"), true), 1) << "a default whose file is gone opens the chooser; cancelled";
    EXPECT_EQ(picks, 3);
    EXPECT_EQ(stored(QStringLiteral("pusula")), QStringLiteral("ucret_pusula.qxr")) << "a cancel writes nothing";
    EXPECT_EQ(choose(QStringLiteral("../pusula"), false), 2) << "a kind with a folder of its own finds nothing";
}

TEST(PrsReportRunnerText, CodesAndTheBulkLine)
{
    // Quotes inside a code are doubled for SQL. An empty list gives an empty text, which a request
    // takes as everyone and not as no one.
    EXPECT_EQ(prsKodlar_str({QStringLiteral("A1"), QStringLiteral("O'NEIL")}), QStringLiteral("'A1', 'O''NEIL'"));
    EXPECT_EQ(prsKodlar_str({}), QString());
    ClsVals firm;
    firm.setValue(QStringLiteral("Adı"), QStringLiteral("ÇOK UZUN BİR İŞVEREN ÜNVANI"));
    firm.setValue(QStringLiteral("Soyadı"), QStringLiteral("LTD ŞTİ"));
    const QString line = prsTopluSatir_str(QStringLiteral("Ücret Pusulası      "), &firm, QStringLiteral("Raporlanacak veri bulunamadı!"));
    // The line has fixed columns: the label of 20 characters, a space, the employer's name in 25,
    // 26 spaces, then the message. Here the name is cut after "ÜNVA" and the surname drops out;
    // "ABC LTD" below has 7 characters and gets 18 spaces to fill its column.
    EXPECT_EQ(line, QStringLiteral("Ücret Pusulası       ÇOK UZUN BİR İŞVEREN ÜNVA") + QString(26, u' ')
                        + QStringLiteral("Raporlanacak veri bulunamadı!"));
    firm.setValue(QStringLiteral("Adı"), QStringLiteral("ABC"));
    firm.setValue(QStringLiteral("Soyadı"), QStringLiteral("LTD"));
    EXPECT_EQ(prsTopluSatir_str(QStringLiteral("İstifa              "), &firm, QStringLiteral("x")),
              QStringLiteral("İstifa               ABC LTD") + QString(18 + 26, u' ') + u'x');
}

TEST_P(PrsReportRunner, APayslipRunReachesTheEngineOnlyWithTheMonthsTimesheets)
{
    employee("A1", "Kaya", true);
    employee("A2", "Demir", true);
    employee("B1", "Yıldız", false);

    // Codes without a timesheet: 3, no engine; interactive says it in a box.
    EXPECT_EQ(prsRaporCalistir(FRP_PusulaUye(), request(prsKodlar_str({QStringLiteral("B1")})), env()), 3);
    EXPECT_TRUE(engineCalls.isEmpty());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Raporlanacak veri bulunamadı!")});
    EXPECT_TRUE(history_.texts.isEmpty());

    // Bulk: nothing on screen, the history holds the line once.
    boxes.clear();
    asked.clear();
    // The same run twice must leave one line in the history, so a line already there is not added
    // again.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(prsRaporCalistir(FRP_PusulaUye(), request(QStringLiteral("'B1'"), QStringLiteral("/t/pusula.qxr")), env()), 3);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(asked.isEmpty()) << "a given template is not chosen";
    EXPECT_EQ(history_.texts, QStringList{QStringLiteral("Ücret Pusulası       ABC LTD") + QString(18, u' ') + QString(26, u' ')
                                          + QStringLiteral("Raporlanacak veri bulunamadı!")});

    // Two picked employees: the preview gets their rows and the employer's variables.
    EXPECT_EQ(prsRaporCalistir(FRP_PusulaUye(), request(prsKodlar_str({QStringLiteral("A2"), QStringLiteral("B1")})), env()), 0);
    EXPECT_EQ(asked, QStringList{QStringLiteral("pusula")});
    EXPECT_EQ(engineCalls, QStringList{QStringLiteral("0|/sablon/pusula.qxr|CN1|")});
    // B1 was asked for too but has no March timesheet, so A2 alone is printed.
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.front().value(0).toString(), QStringLiteral("A2"));
    EXPECT_DOUBLE_EQ(names.front().value(1).toDouble(), 24000.5);
    EXPECT_EQ(variable(QStringLiteral("_Unvan1")).toString(), QStringLiteral("ABC"));
    EXPECT_EQ(variable(QStringLiteral("_Unvan2")).toString(), QStringLiteral("LTD"));
    EXPECT_GT(variable(QStringLiteral("_GunSaat")).toDouble(), 0) << "the period's parameter row";
    EXPECT_EQ(jobSeen.outline, 200);
    // The engine read this database during the run, and the copied job still knows its path, so
    // the check shows that the run cleans up after itself.
    EXPECT_FALSE(qx::DbConnection::exists(jobSeen.tempPath, GetParam())) << "the run's database is removed";

    // Everyone, exported in bulk mode 2: the export's result comes back.
    engineCalls.clear();
    RaporIstek all = request(QString(), QStringLiteral("/t/pusula.qxr"));
    all.mode = 2;
    all.pdfPath = QStringLiteral("/p/a.pdf");
    // The template loads and the export fails; the engine's −1 is returned unchanged.
    EXPECT_EQ(prsRaporCalistir(FRP_PusulaUye(), all, env(0, 0, -1)), -1);
    EXPECT_EQ(engineCalls, QStringList{QStringLiteral("2|/t/pusula.qxr|CN1|/p/a.pdf")});
    // No codes were given, so both employees with a timesheet are printed, without B1.
    EXPECT_EQ(names.size(), 2);
}

TEST_P(PrsReportRunner, TheFramesOutcomesByTemplateAndEngine)
{
    // The data are there in each case, so the outcome comes from the template or the engine.
    employee("A1", "Kaya", true);
    struct Case {
        const char *name;
        long chosen;
        int load;
        bool bulk;
        // A chooser result of 1 or 2 is returned as it is, while a failed load becomes −1, whether
        // the engine gave −1 or 3.
        int result;
        const char *said;  // the box, or the bulk line's text
    } const cases[] = {
        {"no template", 2, 0, false, 2, "Rapor dosyası bulunamadı!"},
        {"chooser cancelled", 1, 0, false, 1, ""},
        {"template file missing at load", 0, -1, false, -1, "Rapor dosyası bulunamadı!"},
        {"the engine's own load error", 0, 3, false, -1, "Şablon bozuk."},
        {"bulk: the load error to the history", 0, 3, true, -1, "Şablon bozuk."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        history_.texts.clear();
        const int r = prsRaporCalistir(FRP_PusulaUye(), request(QString(), c.bulk ? QStringLiteral("/t/p.qxr") : QString()),
                                       env(c.chosen, c.load));
        EXPECT_EQ(r, c.result);
        const QString said = QString::fromUtf8(c.said);
        if (c.bulk) {
            EXPECT_TRUE(boxes.isEmpty());
            ASSERT_EQ(history_.texts.size(), 1);
            // Only the end is compared, since the label and the employer's name come before the
            // message.
            EXPECT_TRUE(history_.texts.front().endsWith(said));
        } else {
            // An empty text stands for no box at all: someone who cancelled is told nothing.
            EXPECT_EQ(boxes, said.isEmpty() ? QStringList() : QStringList{said});
        }
    }
    // No parameter row for the period: the run stops with the employer named, no engine.
    engineCalls.clear();
    boxes.clear();
    RaporIstek early = request(QString());
    // The start date alone moves to 1990, where no parameter row applies. The row is needed before
    // the engine starts, so the run ends with −1 and a box.
    early.minDate = day(1990, 3, 1);
    EXPECT_EQ(prsRaporCalistir(FRP_PusulaUye(), early, env()), -1);
    EXPECT_TRUE(engineCalls.isEmpty());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.front().contains(QStringLiteral("ABC LTD"))) << boxes.front().toStdString();
}

QUXOR_ENGINE_SUITE(PrsReportRunner);

// The statutory forms' selections over March 2025 of employer ABC.
class PrsForms : public PrsReportRunner
{
protected:
    // The employee gets a March timesheet as well, so forms that need one find it.
    void leaver(const char *code, double exit, int reason)
    {
        employee(code, "Kaya", true);
        run(QStringLiteral("UPDATE PRS_Isci01 SET [Çıkış Tarihi] = ?, [İşten Çıkış Nedeni] = ? WHERE Kodu = ?"),
            {exit, reason, QString::fromLatin1(code)});
    }
    QStringList codesOf(const RaporUye &m, const RaporIstek &r)
    {
        // A run that ends before the engine leaves names untouched, and the rows of the previous
        // run would be taken for its own.
        names.clear();
        const int result = prsRaporCalistir(m, r, env());
        QStringList out;
        for (const QVariantList &row : names)
            out << row.value(0).toString();
        // The mark tells "nothing to report" from a run that ended without rows in another way.
        if (result == 3)
            out << QStringLiteral("(3)");
        return out;
    }
};

TEST_P(PrsForms, ExitFormsTakeTheLastDayOfThePeriodAndNotTheDayAfter)
{
    leaver("L1", day(2025, 3, 31), 2);  // the period's last day
    leaver("L2", day(2025, 4, 1), 2);   // the day after
    leaver("L3", day(2025, 3, 5), 4);   // in the month, not a resignation
    struct Case {
        const char *name;
        RaporUye member;
        // An empty probe lets the job's own query run. {query} wraps that query so that the
        // employee code becomes the first column, the one codesOf() reads.
        const char *probe;
        const char *codes;
    } const cases[] = {
        {"employment-end notice", FRP_IABUye(), "SELECT Kodu FROM RPR_IAB ORDER BY Kodu", "L1,L3"},
        {"work certificate", FRP_ClsmBelgeUye(), "", "L1,L3"},
        {"release deed", FRP_IbranameUye(), "SELECT [Personel Kodu] FROM ( {query} ) x", "L1,L3"},
        {"resignation letter: reasons 2 and 3 only", FRP_IstifaUye(), "", "L1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        probe = QString::fromUtf8(c.probe);
        QStringList got = codesOf(c.member, request(QString()));
        // Sorted, so that the order in which a query returns its rows does not matter.
        got.sort();
        EXPECT_EQ(got.join(u','), QString::fromUtf8(c.codes));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    }
    // Codes narrow it; the period starting mid-month narrows all but the resignation letter.
    probe = QStringLiteral("SELECT Kodu FROM RPR_IAB ORDER BY Kodu");
    EXPECT_EQ(codesOf(FRP_IABUye(), request(QStringLiteral("'L3'"))), QStringList{QStringLiteral("L3")});
    // L3 left on 5 March. With the period starting on the 15th the employment-end notice drops L3,
    // but the resignation letter, now that the reason is 3, still includes it by the month.
    run(QStringLiteral("UPDATE PRS_Isci01 SET [İşten Çıkış Nedeni] = 3 WHERE Kodu = 'L3'"));
    RaporIstek late = request(QString());
    late.minDate = day(2025, 3, 15);
    EXPECT_EQ(codesOf(FRP_IABUye(), late), QStringList{QStringLiteral("L1")});
    probe.clear();
    QStringList resigned = codesOf(FRP_IstifaUye(), late);
    resigned.sort();
    EXPECT_EQ(resigned, QStringList({QStringLiteral("L1"), QStringLiteral("L3")})) << "the whole month";
    EXPECT_EQ(jobSeen.component, QStringLiteral("CN01"));
    EXPECT_EQ(jobSeen.queries.value(0).first, QStringLiteral("RS01"));
    // Nobody leaves in February: nothing to report.
    RaporIstek feb = request(QString());
    feb.month = 2;
    feb.minDate = day(2025, 2, 1);
    feb.maxDate = day(2025, 2, 28);
    EXPECT_EQ(codesOf(FRP_ClsmBelgeUye(), feb), QStringList{QStringLiteral("(3)")});
}

TEST_P(PrsForms, TheEmploymentEndHistoryTakesTheYearFilesThatExist)
{
    leaver("L1", day(2025, 3, 31), 1);
    // 2023 exists besides 2025; 2022 and 2024 do not.
    const QString y2023 = mdlQuxorDB::puMukDir_str() + QStringLiteral("2023prs.wdb");
    ASSERT_TRUE(qx::DbConnection::create(y2023, GetParam()));
    // The file was only just created; this gives it the tables that the inserts need.
    ASSERT_EQ(mdlQuxorDB::puDbRepair_lng(4, 2, y2023, mdlQuxorDB::puCn_ado(2), QStringLiteral("Repair")), 0);
    const qx::DbConnectionPtr old = qx::DbConnection::open(y2023, GetParam());
    ASSERT_TRUE(old);
    // Two November rows and one in December: the history must add up the first two, giving 2 ×
    // 1,000 = 2,000, 2 × 800 = 1,600 and 2 × 15 = 30 days.
    for (int m : {11, 11, 12})
        run(old, QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [SSK Gün], [SSK Matrahı], "
                                "[Net Ücret] ) VALUES ( ?, 'L1', ?, 1, 15, 1000, 800 )"),
            {++sheets_, m});
    old->close();
    probe = QStringLiteral("SELECT Kodu FROM RPR_IAB");
    extraProbe = QStringLiteral("SELECT Tarih, Kodu, Matrah, Net, [Gün] FROM PRS_Puantaj_IAB ORDER BY Tarih");
    EXPECT_EQ(prsRaporCalistir(FRP_IABUye(), request(QString()), env()), 0) << boxes.join(u'|').toStdString();
    ASSERT_EQ(extra.size(), 3);
    const auto row = [&](int i) {
        const QVariantList &r = extra.at(i);
        return QStringLiteral("%1|%2|%3|%4|%5").arg(qx::dateOfDayNumber(r.value(0).toDouble()).toString(QStringLiteral("yyyy-MM")),
                                                     r.value(1).toString(), QString::number(r.value(2).toDouble()),
                                                     QString::number(r.value(3).toDouble()), QString::number(r.value(4).toInt()));
    };
    EXPECT_EQ(row(0), QStringLiteral("2023-11|L1|2000|1600|30")) << "one row a month and employee";
    EXPECT_EQ(row(1), QStringLiteral("2023-12|L1|1000|800|15"));
    // employee() stores no premium base, so the base reads 0 beside a net of 24,000.50.
    EXPECT_EQ(row(2), QStringLiteral("2025-03|L1|0|24000.5|30"));
    EXPECT_EQ(variable(QStringLiteral("_Year")).toInt(), 2025);
    EXPECT_EQ(variable(QStringLiteral("_Month")).toInt(), 3);
    // The fixture's root back in its shape for the next test.
    EXPECT_TRUE(qx::DbConnection::remove(y2023, GetParam()));
}

TEST_P(PrsForms, TheReleaseDeedCaptionsOnlyTheExtraPaymentsApplied)
{
    leaver("L1", day(2025, 3, 20), 4);
    run(QStringLiteral("DELETE FROM PRS_EkOdeme"));
    // Payment 1 is applied, 2 is switched off, 3 has no row, and 15 checks a two-digit number. Of
    // the four captions read below, 01 and 15 are filled.
    run(QStringLiteral("INSERT INTO PRS_EkOdeme ( RowId, [Uygula], [Adı] ) VALUES ( 1, True, 'Prim' ), ( 2, False, 'Yakacak' ), "
                       "( 15, True, 'Bayram' )"));
    EXPECT_EQ(prsRaporCalistir(FRP_IbranameUye(), request(QString()), env()), 0);
    EXPECT_EQ(variable(QStringLiteral("_EkOdeme01")).toString(), QStringLiteral("Prim"));
    EXPECT_EQ(variable(QStringLiteral("_EkOdeme02")).toString(), QString());
    EXPECT_EQ(variable(QStringLiteral("_EkOdeme03")).toString(), QString());
    EXPECT_EQ(variable(QStringLiteral("_EkOdeme15")).toString(), QStringLiteral("Bayram"));
    // The template also gets the text of its query as a variable, and it must be the query the job
    // carries.
    EXPECT_EQ(variable(QStringLiteral("_query")).toString(), jobSeen.queries.value(0).second);
}

TEST_P(PrsForms, ThePremiumDocumentWithoutTimesheetsEndsBeforeAnyParameterRow)
{
    employee("A1", "Kaya", false);
    // An employer whose parameter code names no set: reading a row would fail.
    run(QStringLiteral("UPDATE PRS_Firma SET [Parametre Kodu] = 'YOK'"));
    // choose() is called again after each change of PRS_Firma so that the run works with the new
    // parameter code.
    choose(QStringLiteral("ABC"));
    // 3 and not −1 shows the order of the steps: the timesheets are looked for first, and the
    // parameter row, which cannot be read here, is not reached.
    EXPECT_EQ(prsRaporCalistir(FRP_APHBUye(), request(QString()), env()), 3);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Raporlanacak Veri Bulunamadı!")});
    EXPECT_TRUE(engineCalls.isEmpty());
    // With a timesheet the row is read, and a missing one stops the run.
    run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Puantaj No], [SSK Gün] ) "
                       "VALUES ( 90, 'A1', 3, 1, 30 )"));
    boxes.clear();
    EXPECT_EQ(prsRaporCalistir(FRP_APHBUye(), request(QString()), env()), -1);
    EXPECT_TRUE(engineCalls.isEmpty());
    run(QStringLiteral("UPDATE PRS_Firma SET [Parametre Kodu] = 'GENEL'"));
    choose(QStringLiteral("ABC"));
    probe = QStringLiteral("SELECT Kodu FROM RPR_Aphb");
    extraProbe = QStringLiteral("SELECT COUNT(*) FROM RPR_PrimOran");
    EXPECT_EQ(prsRaporCalistir(FRP_APHBUye(), request(QString()), env()), 0) << boxes.join(u'|').toStdString();
    EXPECT_EQ(names.size(), 1);
    EXPECT_GT(extra.value(0).value(0).toInt(), 0) << "the period's premium rates";
}

TEST_P(PrsForms, EachMemberSaysItsOwnWords)
{
    struct Case {
        RaporUye member;
        // noTemplate is said when the chooser finds none (2), loadMissing when the engine reports
        // the file missing (−1). The capitals differ from member to member and are compared
        // exactly.
        const char *kind, *label, *noTemplate, *loadMissing, *noData;
    } const cases[] = {
        {FRP_IABUye(), "IAB", "İşten Ayrılma Bild. ", "Rapor dosyası bulunamadı!", "Rapor Dosyası Bulunamadı!", "Raporlanacak veri bulunamadı!"},
        {FRP_IGBUye(), "IsciGiris", "İşe Giriş Bildirgesi", "Rapor dosyası bulunamadı!", "Rapor Dosyası Bulunamadı!", "Raporlanacak veri bulunamadı!"},
        {FRP_ClsmBelgeUye(), "clsmbelge", "Çalışma Belgesi     ", "Rapor dosyası bulunamadı!", "Rapor Dosyası Bulunamadı!", "Raporlanacak veri bulunamadı!"},
        {FRP_IbranameUye(), "ibraname", "İbraname            ", "Rapor dosyası bulunamadı!", "Rapor dosyası bulunamadı!", "Raporlanacak veri bulunamadı!"},
        {FRP_IstifaUye(), "Istifa", "İstifa              ", "Rapor dosyası bulunamadı!", "Rapor dosyası bulunamadı!", "Raporlanacak veri bulunamadı!"},
        {FRP_EGBFUye(), "egbf", "Eksik Gün Bildirimi ", "Rapor dosyası bulunamadı!", "Rapor Dosyası Bulunamadı!", "Raporlanacak veri bulunamadı!"},
        {FRP_APHBUye(), "APHB", "Prim Hizmet Belgesi ", "Rapor Dosyası Bulunamadı!", "Rapor Dosyası Bulunamadı!", "Raporlanacak Veri Bulunamadı!"},
    };
    employee("A1", "Kaya", true);
    // One employee must suit all seven forms: entry and exit in March, a resignation reason and,
    // in the next two updates, a nationality and two missing days with their cause.
    run(QStringLiteral("UPDATE PRS_Isci01 SET [Giriş Tarihi] = ?, [Çıkış Tarihi] = ?, [İşten Çıkış Nedeni] = 3"),
        {day(2025, 3, 2), day(2025, 3, 20)});
    run(QStringLiteral("UPDATE PRS_Isci02 SET [Uyruğu] = 'TC'"));
    run(QStringLiteral("UPDATE PRS_Puantaj SET [Eksik Gün] = 2, [Eksik Gün Nedeni] = 1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.member.kind, QString::fromUtf8(c.kind));
        // The labels are padded to 20 characters, the width of the first column in the bulk line.
        EXPECT_EQ(c.member.label, QString::fromUtf8(c.label));
        boxes.clear();
        EXPECT_EQ(prsRaporCalistir(c.member, request(QString()), env(2)), 2);
        EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.noTemplate)});
        boxes.clear();
        // Needs no table, so it is valid in the database of any member.
        probe = QStringLiteral("SELECT 1");
        EXPECT_EQ(prsRaporCalistir(c.member, request(QString()), env(0, -1)), -1);
        EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.loadMissing)}) << "the data were there: the template's load was said";
        RaporIstek feb = request(QString());
        feb.month = 2;
        feb.minDate = day(2025, 2, 1);
        feb.maxDate = day(2025, 2, 28);
        boxes.clear();
        EXPECT_EQ(prsRaporCalistir(c.member, feb, env()), 3);
        EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.noData)});
    }
}

TEST_P(PrsForms, TheSickLeavePapersOfEmployeesAndOfARelative)
{
    employee("A1", "Kaya", true);
    employee("A2", "Demir", true);
    run(QStringLiteral("UPDATE PRS_Isci02 SET [Uyruğu] = 'TC'"));
    run(QStringLiteral("INSERT INTO PRS_Personel_Aile ( RowID, PrsKodu, [YakınTip], [Adı], [Soyadı] ) VALUES ( 7, 'A2', 2, 'Ece', 'Demir' )"));
    const QDate paper(2025, 3, 20);
    // The preparation is called without the frame, so the lambda does the rest itself: it opens
    // the run's database, reads it, closes it and removes it, and sets jobSeen for variable().
    const auto paperOf = [&](int kind, const QString &codes, qint64 relative) {
        RaporIsi job;
        QString why;
        RaporIstek r = request(codes);
        const int result = FRP_Vizite_hazirla(r, kind, relative, paper, job, &why);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        jobSeen = job;
        const qx::DbConnectionPtr cn = qx::DbConnection::open(job.database, GetParam());
        names = cn ? ServiceDb::query(cn, QStringLiteral("SELECT Kodu, [UyrukAdı], [Yakın Adı] FROM RPR_Vizite ORDER BY Kodu")).rows
                   : QList<QVariantList>();
        extra = cn ? ServiceDb::query(cn, QStringLiteral("SELECT DISTINCT Kodu FROM PRS_Puantaj_Vizite ORDER BY Kodu")).rows
                   : QList<QVariantList>();
        if (cn)
            cn->close();
        EXPECT_TRUE(qx::DbConnection::remove(job.tempPath, GetParam()));
        return result;
    };
    ASSERT_EQ(paperOf(403, QStringLiteral("'A1', 'A2'"), 0), 0);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names.at(1).value(1).toString(), QStringLiteral("Türkiye Cumhuriyeti")) << "the nationality from the common lists";
    EXPECT_EQ(extra.size(), 2) << "the employees' own papers carry everyone's history";
    EXPECT_EQ(variable(QStringLiteral("_Type")).toString(), QStringLiteral("Kendi"));
    // Six months after the paper's date of 20 March.
    EXPECT_EQ(variable(QStringLiteral("_SonTarih")).toDate(), QDate(2025, 9, 20));

    // The relative is named by RowID and must belong to a selected employee: 7 is A2's, so asking
    // for it with A1 at the end gives 3.
    ASSERT_EQ(paperOf(404, QStringLiteral("'A2'"), 7), 0);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.front().value(2).toString(), QStringLiteral("Ece"));
    ASSERT_EQ(extra.size(), 1);
    EXPECT_EQ(extra.front().value(0).toString(), QStringLiteral("A2")) << "a relative's paper: only that employee's history";
    EXPECT_EQ(variable(QStringLiteral("_Type")).toString(), QStringLiteral("Yakın_Normal"));
    EXPECT_EQ(paperOf(405, QStringLiteral("'A1'"), 7), 3) << "a relative of another employee";
}

// Deriving from PrsReportRunner does not bring its instantiation along, so this fixture has its
// own.
QUXOR_ENGINE_SUITE(PrsForms);

}  // namespace
