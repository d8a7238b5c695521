// The payroll main window's report commands over March 2024 of the first
// demo employer: the pickers in front of the statutory reports (whom each
// lists, that a cancel prints nothing, the codes handed to the report), the
// workforce check's refusals, the template choice of the bank lists, and the
// bank salary list printed to PDF and read back.
#include "PrsFixture.h"

#include "prs/FrmPrsRaporTool.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/PrsRapor.h"
#include "prs/PrsRaporKomut.h"
#include "prs/core/MdlPersonel_Hizmet.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/ServiceDb.h"
#include "reports/FrmWQOnIzle.h"
#include "reports/ReportJob.h"
#include "reports/ReportPdfCapture.h"
#include "reports/data/MdlQuxorOrtakRapor_Personel.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTxtDate.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace {

// What the picker showed, answered with its first row or cancelled.
struct Picked {
    // Without shown, a picker that opened and listed nobody would look the same as one that did
    // not open: both leave codes empty.
    QString title, status;
    QStringList codes;
    bool shown = false;
};

// Must be called before the code that opens the picker, because that call blocks until the picker
// is closed. The answer comes from a timer that ticks every 10 ms inside the picker's own event
// loop. The timer has no parent and keeps polling until it finds a picker, so seen has to stay
// alive until the picker has been answered.
void answerPicker(Picked *seen, bool confirm)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, confirm] {
        auto *w = qobject_cast<FrmPrsRaporTool *>(QApplication::activeModalWidget());
        // A picker that is modal but not yet the active window is left for a later tick, so the
        // mouse click does not arrive too early.
        if (!w || !w->isActiveWindow())
            return;
        // Stopped before anything is clicked, so no further tick handles the same picker.
        // deleteLater is used because the timer is still emitting the signal that runs this
        // lambda.
        timer->stop();
        timer->deleteLater();
        seen->shown = true;
        seen->title = w->windowTitle();
        seen->status = w->chrome()->form()->SBarCaption();
        // The codes are read by column key and by row position, and the positions start at 1.
        const GridColumn *c = w->grid()->columns().item(QStringLiteral("Kodu"));
        for (int pos = 1; pos <= w->grid()->rowCount(); ++pos)
            seen->codes << w->grid()->value(pos, c).toString();
        // If OK is disabled, a requested confirm turns into a cancel. The picker still closes, and
        // the test then fails on its expectations instead of hanging in the modal loop.
        if (confirm && w->CmdOk()->isEnabled()) {
            w->grid()->selectPositions({1});
            QTest::mouseClick(w->CmdOk(), Qt::LeftButton);
        } else {
            QTest::mouseClick(w->CmdCancel(), Qt::LeftButton);
        }
    });
    timer->start();
}

// The helpers write straight into the tables through connection 1, so each test calls openMain
// before it adds employees or timesheets.
class PrsRaporKomut : public PrsFixture
{
protected:
    void TearDown() override
    {
        // The picker test registers handlers that hold a reference to its local list. They are
        // replaced by empty ones here, which also happens after a failed test, so that a later
        // test using the same key does not call into a list that is gone.
        for (const char *k : {"İşe_Giriş_Bildirgesi", "RPR_Istifa", "Ücret_Pusulası"})
            MdlPersonel::setPrsRapor(QString::fromUtf8(k), {});
        PrsFixture::TearDown();
    }
    // Dates go into the tables and into the period bounds as day numbers, so they can be compared
    // and subtracted as plain numbers.
    static double day(int y, int m, int d) { return double(qx::dayNumber(QDate(y, m, d))); }
    // The ASSERT leaves this helper but not the test that called it. A failed statement is
    // reported with the database's error, and the test runs on with the row missing.
    void run(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, params, &e)) << e.toStdString();
    }
    // Adds one employee under the same code to PRS_Isci01 through PRS_Isci04. The name is built
    // from the code, so K1 prints as "K1-ad Kaya", the text the PDF tests search for.
    void employee(const QString &code, double entry, double exit, int reason, int occupation)
    {
        // An exit of 0 means still employed and is stored as NULL, not as day number 0.
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Çıkış Tarihi], [İşten Çıkış Nedeni], "
                           "[Meslek Kodu (İşkur)] ) VALUES ( ?, ?, 'Kaya', ?, ?, ?, ? )"),
            {code, code + QStringLiteral("-ad"), entry, exit > 0 ? QVariant(exit) : QVariant(), reason, occupation});
        // The code is appended to the bank account number, so a printed account can be traced to
        // its employee. The identity number is the same for everyone.
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [TC Kimlik No], [IBAN (Banka)] ) VALUES ( ?, '10000000146', ? )"),
            {code, QStringLiteral("TR33000610051978645784132") + code});
        run(QStringLiteral("INSERT INTO PRS_Isci03 ( Kodu ) VALUES ( ? )"), {code});
        run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu ) VALUES ( ? )"), {code});
    }
    // Adds one timesheet row. Within a test, callers give each row its own id, while one employee
    // may have several rows, even for the same month. A branch of 0 stands for an uninsured
    // employee in these tests, and 1 for an insured one.
    void sheet(int id, const char *code, int month, int branch, double net)
    {
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay], [Sigorta Kolu], [Net Ödenen Tutar] ) "
                           "VALUES ( ?, ?, ?, ?, ? )"),
            {id, QString::fromLatin1(code), month, branch, net});
    }
    // K1 employed; K2 left in March (reason 3), K3 left in March (reason 4),
    // K4 entered in February; the timesheets of March for K1 and K4.
    void staff()
    {
        employee(QStringLiteral("K1"), day(2020, 1, 1), 0, 0, 0);
        employee(QStringLiteral("K2"), day(2021, 1, 1), day(2024, 3, 10), 3, 2411);
        employee(QStringLiteral("K3"), day(2021, 1, 1), day(2024, 3, 20), 4, 2411);
        employee(QStringLiteral("K4"), day(2024, 2, 5), 0, 0, 2411);
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(mdlQuxorDB::puCn_ado(1)), 0);
        // The March amounts add up to 25000.50 + 18000.25 = 43000.75, the total the bank list must
        // print. K2's 999 belongs to February; if it slipped in, the total would become 43999.75.
        sheet(1, "K1", 3, 0, 25000.5);
        sheet(2, "K4", 3, 1, 18000.25);
        sheet(3, "K2", 2, 1, 999);
    }
};

TEST_F(PrsRaporKomut, ThePickersListTheirPeriodsEmployeesAndOnlyAConfirmReachesTheReport)
{
    openMain(linked(), 3);
    staff();
    QStringList reported;
    // Each handler notes its key and the codes it was given as one string, such as
    // RPR_Istifa='K2', so a single comparison shows both which report ran and for whom. The key
    // pointer is captured by value and points to a string literal, so it outlives the loop.
    for (const char *k : {"İşe_Giriş_Bildirgesi", "RPR_Istifa", "Ücret_Pusulası"})
        MdlPersonel::setPrsRapor(QString::fromUtf8(k), [&reported, k](FrmPrs_Ana &, const QStringList &codes) {
            reported << QString::fromUtf8(k) + QLatin1Char('=') + codes.join(QLatin1Char(','));
        });
    // Nobody entered in March, so the first list is empty; K4's entry on 5 February fills the
    // second. K2 and K3 both left in March, but the resignation letter lists K2 alone, whose exit
    // reason is 3 and not 4. The payslip lists K1 and K4, who have March timesheets. The codes
    // reach the report in quotes even when there is one.
    struct Case {
        const char *key;
        int month;
        bool confirm;
        const char *status;
        const char *listed;
        const char *report;  // "" nothing reported
    } cases[] = {
        {"İşe_Giriş_Bildirgesi", 3, false, "İşe Giriş Bildirgesi", "", ""},
        {"İşe_Giriş_Bildirgesi", 2, true, "İşe Giriş Bildirgesi", "K4", "İşe_Giriş_Bildirgesi='K4'"},
        {"RPR_Istifa", 3, true, "İstifa dilekçesi", "K2", "RPR_Istifa='K2'"},
        {"Ücret_Pusulası", 3, false, "Ücret Pusulası", "K1;K4", ""},
    };
    for (const Case &k : cases) {
        reported.clear();
        // The period is changed in the shared values and the main window stays open, so the three
        // have to agree with each other.
        MdlQuxorGenel::MinMaxDate().month = k.month;
        MdlQuxorGenel::MinMaxDate().minDate = day(2024, k.month, 1);
        // The last day is the day before the next month's first: for month 2, 1 March 2024 minus 1
        // gives 29 February. Month 12 would ask for a month 13, so a December case needs another
        // calculation.
        MdlQuxorGenel::MinMaxDate().maxDate = day(2024, k.month + 1, 1) - 1;
        Picked seen;
        answerPicker(&seen, k.confirm);
        MdlPersonel::prRaporSecimli(*w_, QString::fromUtf8(k.key));
        // Checked first, since the expectations below say nothing useful if no picker was
        // answered.
        ASSERT_TRUE(seen.shown) << k.key;
        EXPECT_EQ(seen.title, QStringLiteral("Personel Seçimi")) << k.key;
        EXPECT_EQ(seen.status, QString::fromUtf8(k.status)) << k.key;
        EXPECT_EQ(seen.codes.join(QLatin1Char(';')), QString::fromUtf8(k.listed)) << k.key << " month " << k.month;
        EXPECT_EQ(reported.join(QLatin1Char('|')), QString::fromUtf8(k.report)) << k.key;
    }
}

TEST_F(PrsRaporKomut, TheWorkforceCheckStopsOnAMissingTimesheetOrOccupation)
{
    openMain(linked(), 3);
    // K1 has no occupation code and K2 has one, so the occupation refusal further down can come
    // from K1 alone.
    employee(QStringLiteral("K1"), day(2020, 1, 1), 0, 0, 0);
    employee(QStringLiteral("K2"), day(2020, 1, 1), 0, 0, 2411);
    // The cases build on each other, because each add leaves its row in the table, and their order
    // matters. First there is no timesheet at all. Then K1 gets an uninsured one, and the missing
    // occupation is let through: the message about the browser component shows that both checks
    // were passed. Last, an insured row for the same K1 brings the occupation refusal.
    struct Case {
        const char *what;
        std::function<void()> add;
        const char *said;
    } cases[] = {
        {"no timesheet", [] {}, "İlgili dönem puantajı yapılmamış!"},
        {"an uninsured employee without occupation", [this] { sheet(1, "K1", 3, 0, 0); },
         "Tarayıcı otomasyon bileşeni (quxSelenium) bu bilgisayarda kurulu değil!..\r\n'AYLIK_ISGUCU' işlemi yapılamadı."},
        {"an insured one without occupation", [this] { sheet(2, "K1", 3, 1, 0); },
         "Meslek kodu girilmemiş personeller var.\r\nLütfen 'Meslek Kodu' bilgilerini tamamlayınız."},
    };
    for (const Case &k : cases) {
        k.add();
        // A new message box script for each case, so that the count of 1 covers this case's call
        // alone.
        qx::ScriptedMessages box;
        MdlPersonel::prEdevletIskurAylikIsgucu(*w_);
        ASSERT_EQ(box.count(), 1) << k.what;
        EXPECT_EQ(box.lastText(), QString::fromUtf8(k.said)) << k.what;
        EXPECT_EQ(box.shown().first().icon, int(qx::IconExclamation)) << k.what;
    }
}

TEST_F(PrsRaporKomut, TwoTemplatesOfAKindAreChosenAndTheChoiceIsRemembered)
{
    openMain(linked(), 3);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    QString path;
    // The folder is still empty: 2 is the answer when no template of the kind is found.
    EXPECT_EQ(MdlPersonel::puRprtFileSelect_lng(path, folder, QStringLiteral("bankaOdeme"), false), 2);
    // Empty files are enough, because the choice goes by the name. The part before .qxr gives the
    // kind, so A and B are of one kind and C of another.
    for (const char *f : {"A.bankaOdeme.qxr", "B.bankaOdeme.qxr", "C.bankaBes.qxr"}) {
        QFile file(folder + QString::fromLatin1(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // With a single file of the kind no picker opens. None is answered here, so one that did open
    // would block the test.
    EXPECT_EQ(MdlPersonel::puRprtFileSelect_lng(path, folder, QStringLiteral("bankaBes"), false), 0);
    EXPECT_EQ(path, folder + QStringLiteral("C.bankaBes.qxr"));
    // A kind that tries to step out of the folder gets the same 2 as a kind without templates,
    // although the folder now has files.
    EXPECT_EQ(MdlPersonel::puRprtFileSelect_lng(path, folder, QStringLiteral("../x"), false), 2);
    // Two of the kind: the list shows them; a cancel is 1.
    Picked seen;
    // The last argument of the next call is true, but no choice has been remembered yet, so the
    // list is shown all the same. With a remembered choice, the same call at the end of the test
    // returns without a picker.
    answerPicker(&seen, false);
    EXPECT_EQ(MdlPersonel::puRprtFileSelect_lng(path, folder, QStringLiteral("bankaOdeme"), true), 1);
    EXPECT_EQ(seen.title, QStringLiteral("Rapor Seçimi"));
    // The second row chosen becomes the default; opened directly next time.
    auto *timer = new QTimer;
    // A timer of its own, since answerPicker would confirm the first row and this step needs the
    // second, B.
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto *w = qobject_cast<FrmPrsRaporTool *>(QApplication::activeModalWidget());
        if (!w || !w->isActiveWindow())
            return;
        timer->stop();
        timer->deleteLater();
        // Setting the current row is enough here; this list takes one choice, so no selection is
        // made as in the employee lists.
        w->grid()->setRow(2);
        QTest::mouseClick(w->CmdOk(), Qt::LeftButton);
    });
    timer->start();
    ASSERT_EQ(MdlPersonel::puRprtFileSelect_lng(path, folder, QStringLiteral("bankaOdeme"), false), 0);
    EXPECT_EQ(path, folder + QStringLiteral("B.bankaOdeme.qxr"));
    // Cleared so that the path compared below can only come from the next call, which has no timer
    // to answer a picker.
    path.clear();
    EXPECT_EQ(MdlPersonel::puRprtFileSelect_lng(path, folder, QStringLiteral("bankaOdeme"), true), 0);
    EXPECT_EQ(path, folder + QStringLiteral("B.bankaOdeme.qxr"));
}

TEST_F(PrsRaporKomut, TheBankSalaryListPrintsTheMonthsEmployeesAndTheirTotal)
{
    // The printed list is read back with an external program; on a machine without it the test is
    // skipped, not failed.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    openMain(linked(), 3);
    staff();
    QString path;
    // Nothing answers a picker here, so the report folder has to offer a single template of the
    // kind or a remembered one.
    ASSERT_EQ(MdlPersonel::puRprtFileSelect_lng(path, MdlPersonel::puPrsRaporKlasoru_str(), QStringLiteral("bankaOdeme"), true), 0);
    QTemporaryDir dir;
    ReportTarget to;
    to.pdfPath = dir.path() + QStringLiteral("/banka.pdf");
    // Must exist before the report runs, so that a message is collected instead of waiting for a
    // click; its last text then explains a failed run.
    qx::ScriptedMessages box;
    ASSERT_TRUE(runReport(MdlPersonel::prBankaListeJob(QStringLiteral("bankaOdeme"), path), nullptr, ReportOutput::Pdf, to))
        << box.lastText().toStdString();
    QProcess p;
    // The -layout switch keeps the amounts in line with their names, and the final "-" sends the
    // text to standard output, where it is read below.
    p.start(tool, {QStringLiteral("-layout"), to.pdfPath, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Amounts are searched as printed, with a point for thousands and a comma for decimals:
    // 25000.5 becomes 25.000,50.
    for (const char *want : {"BANKA MAAŞ ÖDEME LİSTESİ", "Akdeniz Gıda", "K1-ad Kaya", "25.000,50", "K4-ad Kaya", "18.000,25",
                             "43.000,75", "TR33000610051978645784132K1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("K2-ad"))) << text.toStdString();  // a timesheet of February only
}

// The payslips of two picked employees exported in bulk PDF mode from the
// shipped template: each name, the month's net and the workplace number.
TEST_F(PrsRaporKomut, ThePayslipsOfTwoEmployeesExportToPdfWithTheWorkplaceNumber)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    openMain(linked(), 3);
    staff();
    QString path;
    ASSERT_EQ(MdlPersonel::puRprtFileSelect_lng(path, MdlPersonel::puPrsRaporKlasoru_str(), QStringLiteral("pusula"), true), 0);
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/pusula.pdf");
    // Messages of a bulk run are collected in this list, whose texts are printed if the run fails,
    // while the box below has to stay empty.
    quxor::MessageHistoryList history;
    qx::ScriptedMessages box;
    ASSERT_EQ(MdlPrsRapor::FRP_Pusula(2, path, MdlPrsRapor::prsKodlar_str({QStringLiteral("K1"), QStringLiteral("K4")}), &history, pdf),
              0)
        << history.texts.join(u'\n').toStdString();
    EXPECT_EQ(box.count(), 0) << "a bulk run shows nothing";
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QString sgk = MdlPersonel::puIsverenSicilno_str(MdlQuxorGenel::firmValues().get(), QStringLiteral("-"), true, true, true);
    // The remove changes sgk itself, so from here on it holds the number without hyphens. The
    // emptiness check matters because contains is true for an empty string, and the search below
    // would then prove nothing.
    ASSERT_FALSE(sgk.remove(u'-').isEmpty());
    for (const QString &want : {QStringLiteral("ÜCRET HESAP PUSULASI"), QStringLiteral("K1-ad Kaya"), QStringLiteral("K4-ad Kaya"),
                                QStringLiteral("Akdeniz Gıda")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
    // Hyphens are dropped from both sides, so the way the template groups the number does not
    // matter. This is done on a copy: the next check looks for "K2-ad", which could not be found
    // in a text without hyphens and would pass for the wrong reason.
    EXPECT_TRUE(QString(text).remove(u'-').contains(sgk)) << sgk.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("K2-ad"))) << "a February timesheet only";
}

// The forms without a picker, from their keys: each previews its shipped
// template with the period's people (the preview captured as PDF).
TEST_F(PrsRaporKomut, TheFormKeysPreviewTheirTemplatesWithThePeriodsPeople)
{
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    openMain(linked(), 3);
    staff();
    // Gives K4 two missing days beside 28 insured ones and a base of 1234.5, which prints as
    // 1.234,50. K1 gets no missing days and must therefore be absent from the missing-day form.
    run(QStringLiteral("UPDATE PRS_Puantaj SET [Eksik Gün] = 2, [Eksik Gün Nedeni] = 1, [SSK Gün] = 28, [SSK Matrahı] = 1234.5 "
                       "WHERE [Personel Kodu] = 'K4'"));
    // The texts in not_ must be absent. "K1 " ends in a space, so it matches the bare code
    // followed by a space and not "K1-ad". The work certificate wants both K2 and K3: everyone who
    // left in March is on it whatever the exit reason, unlike the resignation letter.
    struct Case {
        const char *key;
        QStringList want, not_;
    } const cases[] = {
        {"Aylık_Prim_ve_Hizmet_Belgesi", {QStringLiteral("AYLIK PRİM VE HİZMET BELGESİ"), QStringLiteral("K4-ad"), QStringLiteral("1.234,50")},
         {QStringLiteral("K2-ad")}},
        {"Sigortalıların_Eksik_Gün_Bildirim_Formu", {QStringLiteral("EKSİK GÜN BİLDİRİM FORMU"), QStringLiteral("K4")}, {QStringLiteral("K1 ")}},
        {"RPR_ClsmBelge", {QStringLiteral("ÇALIŞMA BELGESİ"), QStringLiteral("K2-ad Kaya"), QStringLiteral("K3-ad Kaya")},
         {QStringLiteral("K1-ad")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        QTemporaryDir dir;
        qx::ScriptedMessages box;
        QStringList pages;
        {
            // The previews are captured while this object lives, so pages and errors are read
            // inside the block. The folder it writes to is declared outside and outlives it.
            ReportPdfCapture capture(dir.path());
            w_->CtlForm1->MenuEmulateClick(QString::fromUtf8(c.key));
            pages = capture.pages();
            EXPECT_TRUE(capture.errors().isEmpty()) << capture.errors().join(u'|').toStdString();
        }
        // A form key that ran cleanly shows no message; if it did, the text is printed with the
        // failure.
        EXPECT_EQ(box.count(), 0) << box.lastText().toStdString();
        const QString text = pages.join(u'\n');
        for (const QString &want : c.want)
            EXPECT_TRUE(text.contains(want)) << want.toStdString() << "\n" << text.toStdString();
        for (const QString &no : c.not_)
            EXPECT_FALSE(text.contains(no)) << no.toStdString();
    }
}

// The previews as the user meets them: the payslip after its picker (both
// March employees ticked) and the premium document from its key.
TEST_F(PrsRaporKomut, ThePayslipAndPremiumDocumentOpenTheirPreviews)
{
    openMain(linked(), 3);
    staff();
    struct Case {
        const char *key, *shot;
        bool picker;
    } const cases[] = {{"Ücret_Pusulası", "FrmWQOnIzle-pusula.png", true},
                       {"Aylık_Prim_ve_Hizmet_Belgesi", "FrmWQOnIzle-aphb.png", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        int pages = 0;
        bool seen = false;
        QTimer t;
        // One timer serves both windows, which open one after the other inside the same blocking
        // call below: first the picker, where there is one, then the preview.
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (auto *picker = qobject_cast<FrmPrsRaporTool *>(QApplication::activeModalWidget())) {
                if (!picker->isActiveWindow())
                    return;
                // Rows 1 and 2 are K1 and K4, the employees with a March timesheet.
                picker->grid()->selectPositions({1, 2});
                QTest::mouseClick(picker->CmdOk(), Qt::LeftButton);
                return;
            }
            auto *preview = qobject_cast<FrmWQOnIzle *>(QApplication::activeModalWidget());
            if (!preview || !preview->isActiveWindow() || seen)
                return;
            // Set before the page count and the screenshot, because the timer is still running: if
            // events are processed meanwhile, another tick must not handle the same preview again.
            seen = true;
            pages = preview->pageCount();
            saveScreenshot(preview, QString::fromUtf8(c.shot));
            // Closing the preview ends its modal loop and lets the call that opened it return.
            preview->closeWindow();
        });
        // Started before the key is pressed. The lambda refers to locals of this loop pass, and
        // the timer is a local too, so it ends together with them.
        t.start(20);
        qx::ScriptedMessages box;
        if (c.picker)
            MdlPersonel::prRaporSecimli(*w_, QString::fromUtf8(c.key));
        else
            w_->CtlForm1->MenuEmulateClick(QString::fromUtf8(c.key));
        t.stop();
        EXPECT_TRUE(seen);
        EXPECT_GE(pages, 1);
        EXPECT_EQ(box.count(), 0) << box.lastText().toStdString();
    }
}

// The sick-leave papers from their keys: the employee's paper after the
// picker with its date, a relative's ending silently when its chooser is
// cancelled.
TEST_F(PrsRaporKomut, TheSickLeavePaperPreviewsAndACancelledRelativeEndsSilently)
{
    openMain(linked(), 3);
    staff();
    struct Case {
        const char *key;
        bool preview;
    } const cases[] = {{"Vizite_Kağıdı_(Personel)", true}, {"Vizite_Kağıdı_(Eş-Çocuk)", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        QStringList seen;
        int pages = 0;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget *top = QApplication::activeModalWidget();
            if (!top || !top->isActiveWindow())
                return;
            // The employee picker and the relative chooser are the same class, so formType has to
            // tell them apart before either is answered.
            if (auto *tool = qobject_cast<FrmPrsRaporTool *>(top)) {
                if (tool->formType == 2) {  // the relative chooser: cancelled
                    seen << QStringLiteral("yakın");
                    QTest::mouseClick(tool->CmdCancel(), Qt::LeftButton);
                    return;
                }
                seen << QStringLiteral("personel");
                // The date belongs to the picker's answer, so it has to be entered before OK
                // closes the picker.
                tool->CtlTxtDate1()->setValue(QDate(2024, 3, 20));
                tool->grid()->selectPositions({1});
                QTest::mouseClick(tool->CmdOk(), Qt::LeftButton);
            } else if (auto *preview = qobject_cast<FrmWQOnIzle *>(top)) {
                seen << QStringLiteral("önizleme");
                pages = preview->pageCount();
                preview->closeWindow();
            }
        });
        t.start(20);
        qx::ScriptedMessages box;
        w_->CtlForm1->MenuEmulateClick(QString::fromUtf8(c.key));
        t.stop();
        // The whole sequence is compared, not just the last window: the employee picker comes
        // first in both cases, and a window that opened twice or one too many would show up as an
        // extra entry.
        EXPECT_EQ(seen, c.preview ? QStringList({QStringLiteral("personel"), QStringLiteral("önizleme")})
                                  : QStringList({QStringLiteral("personel"), QStringLiteral("yakın")}));
        // The paper is a single page; the cancelled case stays at 0 because no preview opened to
        // be counted.
        EXPECT_EQ(pages, c.preview ? 1 : 0);
        EXPECT_EQ(box.count(), 0) << box.lastText().toStdString();
    }
}

}  // namespace
