// The office report window and its keys as a user meets them: the yearly
// plan's box refusing an unknown code, its report with the month captions
// and the two bold total rows, the box back with the last criteria and
// gone after Cancel; the kinds' captions, hidden items, value lists,
// amount formats and print headers over real report data.
#include "OtoFixture.h"

#include "oto/FrmOtoRapor.h"
#include "oto/MdlOto_Mukellef.h"
#include "oto/MdlOto_Rapor.h"
#include "oto/core/MdlOto.h"
#include "oto/core/OtoRapor.h"
#include "reports/FrmWQOnIzle.h"
#include "ui/dialogs/FrmWQInputBox.h"
#include "ui/dialogs/MdlWQInputBox.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// One step of a user's run: the window it waits for (the input box or the
// report window) and what the user does there; the step closes its window.
enum Pencere { Kutu, Rapor, OnIzleme };
struct Adim {
    Pencere pencere;
    // The driver passes the window it matched for `pencere`, and the steps static_cast it on that
    // basis, so a step's kind and its cast have to be changed together.
    std::function<void(QWidget *)> yap;
};
// Runs `open` and the steps in order as their windows show; the number done.
int senaryo(const std::function<void()> &open, const QList<Adim> &steps)
{
    // Both the index of the awaited step and the result: it moves on just before a step runs, so a
    // step counts once it has started, even if checks inside it fail.
    int next = 0;
    // A step may spin the event loop itself, through processEvents or a window it opens. The timer
    // keeps firing there, and without this flag the next step would start inside the current one.
    bool busy = false;
    // The steps run from this timer while open() is still on the stack, inside the event loops its
    // windows spin. It is therefore started before open() and stopped after it; once open() has
    // returned, no further step can run.
    QTimer driver;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // After the last step the ticks do nothing, and the timeout below is not reached either.
        // The last step of a scenario therefore has to close the last window itself, or open()
        // would not return.
        if (busy || next >= steps.size())
            return;
        // The clock is not restarted here, so every later tick comes back to this branch and
        // rejects the next modal dialog. Nested dialogs unwind one by one, the remaining steps
        // stay undone, and the caller sees a count below the number of its steps.
        if (clock.elapsed() > 20000) {  // a step's window never came: leave rather than hang
            if (QWidget *m = QApplication::activeModalWidget())
                if (auto *d = qobject_cast<QDialog *>(m))
                    d->reject();
            return;
        }
        QWidget *target = nullptr;
        // The input box is taken only as the active modal widget, so a box lying under another
        // modal window is not touched. The other two kinds are searched among the top-level
        // windows and need not be modal.
        if (steps[next].pencere == Kutu) {
            if (auto *b = qobject_cast<FrmWQInputBox *>(QApplication::activeModalWidget()); b && b->isVisible())
                target = b;
        } else {
            // The report window is known by its object name and the preview by its class; renaming
            // the object would make the Rapor steps time out. If several visible windows match,
            // the last one in the list is used.
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->isVisible() && (steps[next].pencere == Rapor ? t->objectName() == QLatin1String("FrmOtoRapor")
                                                                    : qobject_cast<FrmWQOnIzle *>(t) != nullptr))
                    target = t;
        }
        if (!target)
            return;
        busy = true;
        steps[next++].yap(target);
        busy = false;
        // Restarting after the step gives each awaited window its own 20 seconds, not counting the
        // time the previous step took.
        clock.restart();
    });
    driver.start(20);
    open();
    driver.stop();
    return next;
}

// Gives the tests a small 2024 year whose rows the expected figures are worked from: two taxes,
// one group and two clients. The helpers fill in the box, open a report window without the box,
// and read cells by data field.
class OtoReportWindow : public OtoFixture
{
protected:
    void SetUp() override
    {
        OtoFixture::SetUp();
        // A fatal failure or a skip in the base SetUp returns only from that function, so it is
        // asked for here before anything uses the database.
        if (HasFatalFailure() || IsSkipped())
            return;
        listChooses(2024);
        // Lives until SetUp returns, so it covers the client selection and the inserts but not the
        // test bodies.
        MdlWQForm::ScriptedMsgBox box;
        ASSERT_TRUE(OtoMukellef::gMukSecim(nullptr));
        // Pins the provided year to the one chosen above, so that the expected texts and dates of
        // 2024 do not depend on the day the tests run.
        mdlQuxorDB::setCashYearProvider([] { return 2024; });
        // Both taxes have 26 as their last day, which is where the due date 26.03.2024 expected
        // for March comes from.
        run(QStringLiteral("INSERT INTO Vergi_Turleri ( Kodu, [Adı], Tipi, [Tahakkuk Son Günü], [Ödeme Son Günü], [Dönemi] ) "
                           "VALUES ( 'KDV', 'Katma Değer', 1, 26, 26, 4 ), ( 'MHT', 'Muhtasar', 1, 26, 26, 4 )"));
        run(QStringLiteral("INSERT INTO Mukellef_Grup ( Kodu, [Grup Adı] ) VALUES ( 'A', 'Birinci' )"));
        // Both clients belong to group A, so a report over the group has to show both. They differ
        // in the current-account flag, which decides whether the monthly plan prints their
        // current-account rows.
        run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], [Adı], Grup, [Cari Hesap Kartı] ) "
                           "VALUES ( 'M001', 'Demir', 'Ali', 'A', True ), ( 'M002', 'Kaya', 'Ece', 'A', False )"));
        // January is marked paid and the March rows are not. For March this gives M001 450 of KDV,
        // and M002 80 of KDV and 35 of MHT, together 115. M001 has no MHT row, so a report on that
        // client alone lists one tax.
        run(QStringLiteral("INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISBeyan, [Beyan Tutar], "
                           "[ISÖdeme] ) VALUES ( 'M001', 'KDV', 1, -1, -1, 120, -1 ), ( 'M001', 'KDV', 3, -1, -1, 450, 0 ), "
                           "( 'M002', 'KDV', 3, -1, -1, 80, 0 ), ( 'M002', 'MHT', 3, -1, -1, 35, 0 )"));
        // Created last, so the list a test reads starts empty and holds nothing from the selection
        // above.
        messages = std::make_unique<qx::ScriptedMessages>();
    }
    void TearDown() override
    {
        // Also runs after SetUp has left early; resetting the still empty pointer then does
        // nothing.
        messages.reset();
        OtoFixture::TearDown();
    }
    qx::DbConnectionPtr year() const { return mdlQuxorDB::puCn_ado(1); }
    // Hides the base class's run(), so statements for another database, such as the current
    // accounts or the log, have to name OtoFixture::run with their own connection.
    void run(const QString &sql, const QVariantList &p = {}) { OtoFixture::run(year(), sql, p); }
    // Enters a value the way the grid's editor does, so the box's own checks run. The result is
    // false if the key has no column or the edit is not taken; tests that type a wrong code on
    // purpose discard it and look at the value afterwards.
    static bool set(FrmWQInputBox *b, const char *key, const QVariant &v)
    {
        // The box's criteria are columns of a single record, hence the fixed row 0. The report
        // helpers below count rows from 1.
        GridControl *g = b->GridEX1;
        const GridColumn *c = g->columns().item(QString::fromUtf8(key));
        return c && g->editCell(0, g->viewIndexOf(c), v);
    }
    // The report window of a kind over `sql` on `cn`, loaded and shown.
    std::unique_ptr<FrmOtoRapor> open(int kind, const QString &sql, const qx::DbConnectionPtr &cn, const QString &extra = QString())
    {
        auto w = std::make_unique<FrmOtoRapor>();
        // load() takes no arguments: the kind, the query and its connection reach it through these
        // fields and have to be set first. If it fails, the window is destroyed here and the
        // caller gets null, which the tests assert on.
        w->FormTip = kind;
        w->FormCaption = QStringLiteral("Rapor");
        w->FormSQL = sql;
        w->FormCN = cn;
        w->FormAitAy = QStringLiteral("03 - Mart");
        w->FormExtra = extra;
        if (!w->load())
            return nullptr;
        w->show();
        return w;
    }
    // Looks a column up by data field and not by caption, so it still finds the column after the
    // report has given it another heading.
    static GridColumn *col(FrmOtoRapor *w, const char *field) { return w->gridWrapper()->dataField2clmn(QString::fromUtf8(field)); }
    // Returns the formatted text and not the stored value, which is what lets tests check forms
    // such as 450,00 or a zero shown as blank. Rows count from 1.
    static QString shown(FrmOtoRapor *w, int row, const char *field) { return w->grid()->displayText(row, col(w, field)); }

    std::unique_ptr<qx::ScriptedMessages> messages;
};

// One call of RPR_Yillik_OdemePlani runs through three windows: the box, the report, and the box
// again once the report closes. The steps leave their findings in locals captured by reference,
// which works because senaryo returns only after open() has.
TEST_P(OtoReportWindow, TheYearlyPlanRefusesAnUnknownCodeShowsItsTotalRowsAndTheBoxComesBackWithTheLastCode)
{
    QString kept, refusedValue;
    bool refusedTold = false;
    const int done = senaryo([] { OtoPencere::RPR_Yillik_OdemePlani(); },
                             {{Kutu,
                               [&](QWidget *t) {
                                   auto *b = static_cast<FrmWQInputBox *>(t);
                                   (void)set(b, "Kodu", QStringLiteral("YOK"));
                                   if (QWidget *ed = b->GridEX1->cardView()->editor())
                                       QTest::keyClick(ed, Qt::Key_Escape);  // the refused text left as the user leaves it
                                   // Lets events still pending after the Escape run before the
                                   // value is read. The driver's timer may fire in here, and its
                                   // busy flag keeps the next step back.
                                   QApplication::processEvents();
                                   refusedValue = b->gridEX->valueC(QStringLiteral("Kodu")).toString();
                                   // The emptiness test comes first because last() may not be
                                   // called on an empty list. The quoted code in the text ties the
                                   // message to this very entry.
                                   refusedTold = !messages->shown().isEmpty() &&
                                                 messages->shown().last().text.contains(QStringLiteral("'YOK'"));
                                   // A good code has to be accepted in the same box right after
                                   // the refusal, without reopening it.
                                   EXPECT_TRUE(set(b, "Kodu", QStringLiteral("M001")));
                                   b->cmdOK_Click();
                               }},
                              {Rapor,
                               [&](QWidget *t) {
                                   auto *w = static_cast<FrmOtoRapor *>(t);
                                   EXPECT_EQ(w->windowTitle(), QStringLiteral("Yıllık Ödeme Planı"));
                                   // M001 has movements for KDV alone, so MHT adds no row: 1 tax +
                                   // 2 totals = 3.
                                   EXPECT_EQ(w->gridWrapper()->rowCount(), 3) << "KDV and the two total rows";
                                   EXPECT_EQ(col(w, "Tutar_3")->caption(), QStringLiteral("Mart"));
                                   EXPECT_EQ(col(w, "Tutar_12")->caption(), QStringLiteral("Aralık"));
                                   EXPECT_EQ(col(w, "Odeme_3")->caption(), QStringLiteral("Ö"));
                                   // The plan is for a single client, so the client column would
                                   // repeat one name and is hidden; the client appears in the
                                   // print header instead.
                                   EXPECT_FALSE(col(w, "Mukellef")->visible());
                                   EXPECT_TRUE(w->grid()->groups().isEmpty()) << "grouped only for a group";
                                   // Row 1 is KDV and the field's number is the month: month 3
                                   // holds 450, while month 2 has no movement and is a zero.
                                   EXPECT_EQ(shown(w, 1, "Tutar_3"), QStringLiteral("450,00"));
                                   EXPECT_EQ(shown(w, 1, "Tutar_2").trimmed(), QString()) << "a zero shows blank";
                                   // The header texts are filled by this call, so it has to come
                                   // before they are read. Index 0 is the title and index 1 the
                                   // line with the criteria.
                                   w->GridBaslikAta();
                                   EXPECT_EQ(w->grid()->printerProperties().headerTexts[1], QStringLiteral("Mükellef : M001 - Demir Ali"));
                                   saveScreenshot(w, QStringLiteral("FrmOtoRapor-yillikPlan"));
                                   // Closing the report hands control back to the entry point,
                                   // which shows the box for the third step.
                                   w->FormClosed(0);
                               }},
                              {Kutu, [&](QWidget *t) {
                                   auto *b = static_cast<FrmWQInputBox *>(t);
                                   kept = b->gridEX->valueC(QStringLiteral("Kodu")).toString();
                                   b->cmdCancel_Click();
                               }}});
    // Fewer than 3 means that a window did not appear in time, and the values gathered in the
    // later steps are then still empty.
    EXPECT_EQ(done, 3);
    EXPECT_EQ(refusedValue, QString()) << "an unknown client code is refused";
    EXPECT_TRUE(refusedTold);
    EXPECT_EQ(kept, QStringLiteral("M001"));
    EXPECT_EQ(OtoPencere::raporTipi(), 0);
    EXPECT_EQ(MdlWQInputBox::form(), nullptr) << "the box is gone after Cancel";
}

// M002 also has a March row for MHT, but KDV is chosen, so each client is expected exactly once.
TEST_P(OtoReportWindow, TheTrackingReportListsTheClientsWaitingInTheChosenStage)
{
    QStringList codes;
    QString title, subtitle;
    const int done = senaryo([] { OtoPencere::RPR_VergiTakip(); },
                             {{Kutu,
                               [&](QWidget *t) {
                                   auto *b = static_cast<FrmWQInputBox *>(t);
                                   EXPECT_TRUE(set(b, "Vergi", QStringLiteral("KDV")));
                                   EXPECT_TRUE(set(b, "Ay", 3));
                                   EXPECT_TRUE(set(b, "Asama", 2));
                                   b->cmdOK_Click();
                               }},
                              {Rapor,
                               [&](QWidget *t) {
                                   auto *w = static_cast<FrmOtoRapor *>(t);
                                   for (int r = 1; r <= w->gridWrapper()->rowCount(); ++r)
                                       codes << w->gridWrapper()->valueRC(r, QStringLiteral("Mükellef Kodu")).toString();
                                   // Sorted so that the check depends on which clients are listed
                                   // and not on the report's order.
                                   codes.sort();
                                   EXPECT_FALSE(col(w, "Yetkili")->visible());
                                   EXPECT_FALSE(w->action(QStringLiteral("Filtre"))->isVisible());
                                   w->GridBaslikAta();
                                   title = w->grid()->printerProperties().headerTexts[0];
                                   subtitle = w->grid()->printerProperties().headerTexts[1];
                                   saveScreenshot(w, QStringLiteral("FrmOtoRapor-vergiTakip"));
                                   w->FormClosed(0);
                               }},
                              {Kutu, [&](QWidget *t) { static_cast<FrmWQInputBox *>(t)->cmdCancel_Click(); }}});
    // The last message is printed on failure, since a refusal by the box would explain why the
    // report never came.
    EXPECT_EQ(done, 3) << messages->lastText().toStdString();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("M001"), QStringLiteral("M002")})) << "declared, not yet accrued";
    EXPECT_EQ(title, QStringLiteral("Vergi Takip Raporu\r\n( Verilecek Beyan / Bildirge )"));
    // One month is chosen, so the period's start and end are both March; the stage appears in the
    // title and not here.
    EXPECT_EQ(subtitle, QStringLiteral("Vergi : KDV - Katma Değer\r\nDönem : Mart 2024 - Mart 2024"));
}

TEST_P(OtoReportWindow, TheAccrualBoxChecksTheTypedClientAndTheReportCarriesTheSurchargeToThePaymentDate)
{
    QString refused;
    QStringList totals;
    const int done = senaryo([] { OtoPencere::RPR_TahTahOde(); },
                             {{Kutu,
                               [&](QWidget *t) {
                                   auto *b = static_cast<FrmWQInputBox *>(t);
                                   (void)set(b, "Mükellef Kodu", QStringLiteral("YOK"));
                                   if (QWidget *ed = b->GridEX1->cardView()->editor())
                                       QTest::keyClick(ed, Qt::Key_Escape);
                                   QApplication::processEvents();
                                   refused = b->gridEX->valueC(QStringLiteral("Mükellef Kodu")).toString();
                                   EXPECT_TRUE(set(b, "Mükellef Kodu", QStringLiteral("M001")));
                                   // The surcharge runs up to this date, so changing it changes
                                   // the March total expected below.
                                   EXPECT_TRUE(set(b, "Ödeme Tarihi", QDate(2024, 5, 27)));
                                   b->cmdOK_Click();
                               }},
                              {Rapor,
                               [&](QWidget *t) {
                                   auto *w = static_cast<FrmOtoRapor *>(t);
                                   for (int r = 1; r <= w->gridWrapper()->rowCount(); ++r)
                                       totals << w->gridWrapper()->valueRC(r, QStringLiteral("Ay")).toString() + u'=' +
                                                     w->gridWrapper()->valueRC(r, QStringLiteral("Toplam")).toString();
                                   // The month label starts with a two-digit number, so sorting as
                                   // text is also calendar order. The amounts come from the stored
                                   // values and have a decimal point, not the comma of the
                                   // displayed text.
                                   totals.sort();
                                   EXPECT_FALSE(col(w, "Vergi Adı")->visible());
                                   EXPECT_EQ(col(w, "Thk No")->caption(), QStringLiteral("No"));
                                   w->GridBaslikAta();
                                   EXPECT_EQ(w->grid()->printerProperties().headerTexts[1],
                                             QStringLiteral("Mükellef : M001 - Demir Ali\r\nÖdeme Tarihi : 27.05.2024"));
                                   w->FormClosed(0);
                               }},
                              {Kutu, [&](QWidget *t) { static_cast<FrmWQInputBox *>(t)->cmdCancel_Click(); }}});
    EXPECT_EQ(done, 3) << messages->lastText().toStdString();
    EXPECT_EQ(refused, QString()) << "an unknown client code is refused";
    // January paid (nothing paid in: 0); March's 450 due 26.03.2024 with 7.15 % to 27.05.2024.
    EXPECT_EQ(totals, (QStringList{QStringLiteral("01 - Ocak=0"), QStringLiteral("03 - Mart=482.18")}));
}

TEST_P(OtoReportWindow, TheMonthlyPlanOfAGroupPrintsItsClientsTaxesDueDatesBalancesAndTheNote)
{
    // The phone line in the plan's heading comes from the accountant's own client record. The
    // record has to exist already: an UPDATE that matches no row changes nothing, and the check
    // for the number would then fail.
    run(QStringLiteral("UPDATE Mukellef SET [Telefon Kod] = '0216', [Telefon No] = '5550000', [E-Posta] = 'ofis@ornek.com.tr' "
                       "WHERE [Mükellef Kodu] = ?"),
        {MdlOto::maliMusavirKodu()});
    QString error;
    ASSERT_TRUE(MdlOto::aylikPlanNotuYaz(QStringLiteral("Ödemelerinizi son ödeme gününden önce yapınız."), year(), &error));
    const qx::DbConnectionPtr cari = mdlQuxorDB::puCn_ado(7);
    ASSERT_TRUE(cari);
    // The current accounts are in a database of their own. The rows are dated in February, before
    // the plan's month, and are still expected in it: type 2 prints as "Cari Hesap" and type 3 as
    // "Muhasebe Ücreti".
    OtoFixture::run(cari, QStringLiteral("INSERT INTO Cari_Hareket ( RowID, [Mükellef Kodu], Tarih, Tipi, BA, Tutar ) VALUES "
                                         "( 1, 'M001', ?, 2, 0, 300 ), ( 2, 'M001', ?, 3, 0, 75 ), ( 3, 'M002', ?, 2, 0, 999 )"),
                    {qx::dayNumber(QDate(2024, 2, 1)), qx::dayNumber(QDate(2024, 2, 1)), qx::dayNumber(QDate(2024, 2, 1))});
    const QString pdf = QDir(mdlQuxorDB::puMukDir_str()).filePath(QStringLiteral("aylikplan.pdf"));
    bool written = false;
    const int done = senaryo([] { OtoPencere::RPR_Aylik_OdemePlani(); },
                             {{Kutu,
                               [&](QWidget *t) {
                                   auto *b = static_cast<FrmWQInputBox *>(t);
                                   // With 1 the code below names a group; left alone, as in the
                                   // yearly plan's test, it names a client. 'A' is not a client
                                   // code, so the type is set first.
                                   EXPECT_TRUE(set(b, "Tip", 1));
                                   EXPECT_TRUE(set(b, "Kodu", QStringLiteral("A")));
                                   EXPECT_TRUE(set(b, "Ay", 3));
                                   b->cmdOK_Click();
                               }},
                              {OnIzleme,
                               [&](QWidget *t) {
                                   auto *p = static_cast<FrmWQOnIzle *>(t);
                                   // Kept in a flag and asserted after the run, because an ASSERT
                                   // in here would return only from this lambda and leave the
                                   // preview open.
                                   written = p->exportPdfTo(pdf);
                                   saveScreenshot(p, QStringLiteral("FrmWQOnIzle-aylikOdemePlani"));
                                   p->closeWindow();
                               }},
                              {Kutu, [&](QWidget *t) { static_cast<FrmWQInputBox *>(t)->cmdCancel_Click(); }}});
    EXPECT_EQ(done, 3) << messages->lastText().toStdString();
    ASSERT_TRUE(written);
    QProcess p;
    // Needs the pdftotext program on the path; if it cannot start, the wait below returns false
    // and the test fails. "-layout" keeps a row's cells on one line, and the final "-" sends the
    // text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    // The expected totals add up per client: M001 has 450 + 300 + 75 = 825,00 and M002 has 80 + 35
    // = 115,00. Had the 999 been counted without being printed, M002's total would be 1.114,00 and
    // the search for 115,00 would fail.
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // M002 has no current-account card: its 999 is no row.
    for (const char *want : {"AYLIK ÖDEME PLANI", "Telefon : 0216 5550000", "M001 Demir Ali", "M002 Kaya Ece", "A Birinci",
                             "KDV Katma Değer", "26.03.2024", "450,00", "MHT Muhtasar", "35,00", "Cari Hesap", "300,00",
                             "Muhasebe Ücreti", "75,00", "825,00", "115,00", "Ödemelerinizi son ödeme gününden önce yapınız."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("999"))) << text.toStdString();
}

// Opens the window directly with open(), without a box, so the window's own setup per kind is
// checked apart from the entry points.
TEST_P(OtoReportWindow, EachKindCaptionsHidesAndHeadsItsReport)
{
    QString error;
    MdlOto::RaporDb db;
    // The report tables are built in this database for March before any window reads them. It is
    // declared outside the loop, so its connection outlives each window opened on it.
    ASSERT_TRUE(db.ac(&error)) << error.toStdString();
    ASSERT_TRUE(MdlOto::AylikDurumCn(QStringLiteral("KDV,MHT"), 3, db, year(), &error)) << error.toStdString();
    ASSERT_TRUE(MdlOto::xxTplThslCN(QStringLiteral("KDV"), 3, false, db, year(), {}, &error)) << error.toStdString();
    // Kind 3 reads the same table as kind 6 yet keeps the raw field name as caption, which shows
    // that the headings come from the kind and not from the data. `dated` tells whether the third
    // header text is filled.
    const struct {
        int kind;
        QString sql;
        const char *field, *caption;
        bool filterShown, dated;
        QString title;
    } cases[] = {
        {6, QStringLiteral("Aylik_Durum"), "Ttr_KDV", "Katma Değer", false, true, QStringLiteral("Aylık Durum Raporu")},
        {8, MdlOto::topluTahsilSQL(), "KDV", "KDV - Katma Değer", true, false, QStringLiteral("Toplu Tahsilat Raporu")},
        // No setup: the fields as captions and no header texts.
        {3, QStringLiteral("Aylik_Durum"), "Ttr_KDV", "Ttr_KDV", true, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        auto w = open(c.kind, c.sql, db.cn());
        ASSERT_TRUE(w);
        // Stops the test if the column is missing, since the next line dereferences it.
        ASSERT_TRUE(col(w.get(), c.field));
        EXPECT_EQ(col(w.get(), c.field)->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->action(QStringLiteral("Filtre"))->isVisible(), c.filterShown);
        w->GridBaslikAta();
        const GridPrinterProperties &p = w->grid()->printerProperties();
        EXPECT_EQ(p.headerTexts[0], c.title);
        EXPECT_EQ(!p.headerTexts[2].isEmpty(), c.dated);
        // The taxes are columns here, not rows, so M002 with two taxes still takes one row and the
        // two clients make 2.
        if (c.kind == 6) {
            EXPECT_EQ(col(w.get(), "Yaz_MHT")->caption(), QStringLiteral("Y"));
            EXPECT_FALSE(col(w.get(), "Özel Kod 1")->visible());
            EXPECT_EQ(w->gridWrapper()->rowCount(), 2);
        }
        // The collection covers KDV for March, so neither M001's January amount nor M002's MHT
        // adds to the rows.
        if (c.kind == 8) {
            EXPECT_FALSE(w->action(QStringLiteral("Arama"))->isVisible());
            EXPECT_EQ(w->gridWrapper()->rowCount(), 2) << "M001 450, M002 80";
        }
        w->FormClosed(0);
    }
}

TEST_P(OtoReportWindow, TheLogReportLabelsItsKindsAndShowsAmountsWithoutZeros)
{
    const qx::DbConnectionPtr log = mdlQuxorDB::puCn_ado(8);
    ASSERT_TRUE(log);
    // One deleted record of type 3 with BA 0. The report is expected to turn the type into its
    // label and to put 1250.5 on the "Borç" side, which leaves "Alacak" at zero and therefore
    // blank.
    OtoFixture::run(log, QStringLiteral("INSERT INTO Cari_Hareket_Log ( RowID, [Mükellef Kodu], Tarih, Tipi, BA, Tutar, [Mükellef], "
                                        "Silindi, [Log Tarihi] ) VALUES ( 7, 'M001', ?, 3, 0, 1250.5, 'M001 - Demir Ali', True, ? )"),
                    {qx::dayNumber(QDate(2024, 3, 1)), qx::dayNumber(QDate(2024, 3, 5))});
    auto w = open(12, MdlOto::silDegisCariSQL(), log);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->gridWrapper()->rowCount(), 1);
    EXPECT_EQ(shown(w.get(), 1, "Tipi"), QStringLiteral("Muhasebe Ücreti"));
    EXPECT_EQ(col(w.get(), "Log Tarihi")->caption(), QStringLiteral("İşlem Tarihi"));
    EXPECT_EQ(shown(w.get(), 1, "Borç"), QStringLiteral("1.250,50"));
    EXPECT_EQ(shown(w.get(), 1, "Alacak").trimmed(), QString());
    w->GridBaslikAta();
    EXPECT_EQ(w->grid()->printerProperties().headerTexts[0], QStringLiteral("Silinen Değiştirilen Kayıtlar\r\nCari Hareketler"));
    EXPECT_EQ(w->grid()->printerProperties().orientation, 2);
    // An empty report says so when previewed, from its menu item.
    auto empty = open(13, MdlOto::silDegisKasaSQL(), log);
    // No cash movement was logged, so this query returns no rows, yet the window has to load all
    // the same.
    ASSERT_TRUE(empty);
    // Cleared so that the text read below can only come from the preview.
    messages->clear();
    empty->action(QStringLiteral("Ön_İzleme"))->trigger();
    EXPECT_EQ(messages->lastText(), QStringLiteral("Raporda önizlenecek kayıt yok."));
}

// The suite is parameterised, so its TEST_P bodies need an instantiation to run; this one names
// SQLite alone.
QUXOR_ENGINE_SUITE_ON(OtoReportWindow, qx::DbEngine::Sqlite);

}  // namespace
