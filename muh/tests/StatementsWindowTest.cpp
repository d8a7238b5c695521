// The statements window over the book fixture: reading a period answers its
// question, the printed statements hold their captions and amounts, a
// missing template says so; the manual values, the notes window and the
// manual closing-values mode of the tool frame, each with real events.
#include "BookFixture.h"
#include "MuhMainWindowFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "muh/FrmMuhDipNot.h"
#include "muh/FrmMuhRprGT_Bilanco.h"
#include "muh/FrmMuhToolFrame.h"
#include "muh/FrmMuhToolFrame_DSM.h"
#include "muh/FrmMuhToolGrid.h"
#include "muh/core/MdlMuhasebe_Defter.h"
#include "qxrforms/FrmQxrFaaliyet.h"
#include "muh/core/MuhDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

// Shared steps for the window tests: real clicks on the period list, a reader for stored statement
// values, and an editor helper for list cells. The note catalogue is cut down for the income
// statement so that the printed notes can be foreseen.
class StatementsWindow : public BookFixture
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself.
        if (HasFatalFailure())
            return;
        // Connection 2 holds the data common to all years, such as the note catalogue and the
        // statement templates; cell() reads the year's values through connection 6.
        const qx::DbConnectionPtr common = mdlQuxorDB::puCn_ado(2);
        QString e;
        // GB 1 marks the income statement's notes. They are all removed first, so that G1 is the
        // only one left; the balance sheet's notes under GB 2 stay as they are.
        ASSERT_TRUE(ServiceDb::exec(common, QStringLiteral("DELETE FROM MUH_XX_DipNot WHERE GB = 1"), {}, &e)) << e.toStdString();
        ASSERT_TRUE(ServiceDb::exec(common,
                                    QStringLiteral("INSERT INTO MUH_XX_DipNot ( GB, [SıraNo], Kodu, [Adı], BlTipi ) "
                                                   "VALUES ( 1, 10, 'G1', 'Dönemin amortisman giderleri', 'dipnot1' )"),
                                    {}, &e))
            << e.toStdString();
    }
    // Key events need an active window, so the helper waits for it. Its ASSERT marks the test as
    // failed but returns only from the helper.
    static void show(QWidget &w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Moves to a period as a user does: a click on its row.
    static void choosePeriod(FrmMuhRprGT_Bilanco &w, int p)
    {
        QTableWidget *t = w.GridEX1();
        // Periods count from 1 and table rows from 0, so period 2 is row 1. The rectangle is in
        // viewport coordinates, which is why the click goes to the viewport.
        const QRect r = t->visualItemRect(t->item(p - 1, 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(w.donem(), p);
    }
    static QCheckBox *check(FrmMuhRprGT_Bilanco &w, const char *key) { return qobject_cast<QCheckBox *>(w.kartAlan(QString::fromUtf8(key))); }
    // Looks a value up in two steps: the template turns the account code into its XMLKod, then the
    // year's table gives the "Dönem n" column of that line. An empty value reads as 0. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    double cell(const QString &table, int period, const char *muhKod, bool bilanco)
    {
        QVariant code;
        EXPECT_TRUE(MuhDb::scalar(mdlQuxorDB::puCn_ado(2),
                                  QStringLiteral("SELECT XMLKod FROM %1 WHERE MUHKod = ?")
                                      .arg(bilanco ? QStringLiteral("MUH_Bilanco_Sablon") : QStringLiteral("MUH_GlrTablo_Sablon")),
                                  {QString::fromUtf8(muhKod)}, &code, nullptr));
        QVariant v;
        // Column and table names cannot be bound as parameters, so they are put into the text;
        // only the code is bound.
        EXPECT_TRUE(MuhDb::scalar(mdlQuxorDB::puCn_ado(6), QStringLiteral("SELECT [Dönem %1] FROM [%2] WHERE XMLKod = ?").arg(period).arg(table),
                                  {code}, &v, nullptr));
        return v.toDouble();
    }
    // Opens a list cell's editor and types the start of an item, as a user picks it.
    static void chooseInCell(GridControl &g, int pos, const QString &key, const QString &start)
    {
        QTableView *v = g.tableView();
        const QModelIndex ix = cellIndex(g, pos, key);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        // The click may already have opened the editor; F2 is sent only when it has not.
        if (g.editMode() == 0)
            QTest::keyClick(v, Qt::Key_F2);
        QComboBox *cb = nullptr;
        // The viewport may also hold hidden combo boxes, so only a visible one is taken.
        for (QComboBox *c : v->viewport()->findChildren<QComboBox *>())
            if (c->isVisible())
                cb = c;
        ASSERT_TRUE(cb) << key.toStdString();
        QTest::keyClicks(cb, start);
        QTest::keyClick(cb, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Counts the files in the fixture's temporary folder. Tests compare the count before and after
    // a print to see that the report database was removed.
    int tempFiles() const { return int(QDir(path(QStringLiteral("tmp"))).entryList(QDir::Files).size()); }
};

TEST_F(StatementsWindow, TheIncomeStatementIsReadOnAYesAndPrinted)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // 1 opens the window as the income statement, 2 as the balance sheet.
    FrmMuhRprGT_Bilanco w(1);
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gelir Tablosu"));
    EXPECT_EQ(w.GridEX1()->rowCount(), 4);
    // Row 1 is the second period. Its range starts on 1 January, so the periods are cumulative and
    // not single quarters.
    EXPECT_EQ(w.GridEX1()->item(1, 4)->text(), QStringLiteral("01.01.2024 - 30.06.2024"));
    // The action must not exist at all here: the check is on the pointer, not on visibility.
    EXPECT_FALSE(w.action(QStringLiteral("Oku_Önceki_Yıl_Açılış")));
    EXPECT_EQ(w.action(QStringLiteral("Rapor_Taslak"))->text(), QStringLiteral("Gelir Tablosu (Taslak) Hazırla"));
    // The texts of the read and manual actions name the chosen period, so they are checked after
    // the move.
    choosePeriod(w, 2);
    EXPECT_EQ(w.action(QStringLiteral("Oku_Dönem_Değerleri"))->text(), QStringLiteral("Oku (2024 Yılı 2. Dönem Değerleri)"));
    EXPECT_EQ(w.action(QStringLiteral("Manuel_Önceki_Yıl"))->text(), QStringLiteral("Manuel (2023 Yılı 2. Dönem Değerleri)"));

    // No to the question reads nothing.
    messages->answer(qx::ResNo);
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->lastText(), QStringLiteral("01.01.2024 - 30.06.2024  Dönem Değerleri Okunacak Eminmisiniz?"));
    // Shows that the No left the table untouched; the same cell holds 1500 after the Yes below.
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("2024_GelirTablosu"), 2, "600", false), 0);
    messages->answer(qx::ResYes);
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Dönem Değerleri Atandı."));
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("2024_GelirTablosu"), 2, "600", false), 1500);

    // A note value for period 2 whose code and order number match the G1 entry of SetUp. It is
    // printed as "321,50" beside that entry's name.
    run(QStringLiteral("INSERT INTO MUH_Dipnot ( [SıraNo], [Dönem], GB, Kodu, Tipi, Grid, [Values] ) "
                       "VALUES ( 10, 2, 1, 'G1', 'dipnot1', 'Grid01', '321,50' )"));
    // The click lands near the left edge, on the box itself, since the middle of a wide check box
    // may be empty space.
    QTest::mouseClick(check(w, "Dip Not"), Qt::LeftButton, {}, QPoint(6, 8));
    const int before = tempFiles();
    const QStringList pages = printed([&] { QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier); });
    ASSERT_EQ(pages.size(), 1) << messages->lastText().toStdString();
    const QString &p = pages.first();
    EXPECT_TRUE(p.contains(QStringLiteral("GELİR TABLOSU"))) << p.toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("01.01.2024 - 30.06.2024")));
    // The pattern allows any number of spaces, because pdftotext fills the gaps between columns
    // with them. The first amount is 0,00, as only the chosen period's values were read.
    EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("YURTİÇİ SATIŞLAR +0,00 +1\\.500,00")))) << p.toStdString();
    EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("DÖNEM KÂRI VEYA ZARARI +0,00 +1\\.500,00")))) << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("YURTDIŞI SATIŞLAR")));  // no value, "Çalışmayan Hesaplar" off
    EXPECT_TRUE(p.contains(QRegularExpression(QStringLiteral("Dönemin amortisman giderleri +321,50")))) << p.toStdString();
    EXPECT_EQ(tempFiles(), before);  // the report database went with the preview
    EXPECT_FALSE(previewScreenshot([&] { QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier); }, QStringLiteral("gelir_tablosu.png"))
                     .isEmpty());

    // "Ana": only the main lines.
    w.activateWindow();
    auto *tip = qobject_cast<QComboBox *>(w.kartAlan(QStringLiteral("Tip")));
    tip->setFocus();
    // Up moves the list by one entry; the check that follows makes sure it landed on "Ana" before
    // printing.
    QTest::keyClick(tip, Qt::Key_Up);
    ASSERT_EQ(tip->currentData().toString(), QStringLiteral("Ana"));
    const QStringList main = printed([&] { w.menuClick(QStringLiteral("Rapor_Standart")); });
    ASSERT_EQ(main.size(), 1);
    EXPECT_FALSE(main.first().contains(QStringLiteral("YURTİÇİ SATIŞLAR")));
    EXPECT_TRUE(main.first().contains(QStringLiteral("A. BRÜT SATIŞLAR")));
}

TEST_F(StatementsWindow, TheBalanceSheetPrintsBothLayoutsAndAMissingTemplateSaysSo)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmMuhRprGT_Bilanco w(2);
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bilanço"));
    EXPECT_FALSE(w.action(QStringLiteral("Oku_Dönem_Vergi_Karşılığı")));
    // "Düzeltme Sonrası" belongs to the 2023 year end only.
    for (int p = 1; p <= 4; ++p) {
        choosePeriod(w, p);
        EXPECT_FALSE(check(w, "Düzeltme Sonrası")->isEnabled()) << p;
        EXPECT_FALSE(check(w, "Düzeltme Sonrası")->isChecked());
    }
    // The answer must be waiting before the menu click, because the question is asked inside it.
    messages->answer(qx::ResYes);
    w.menuClick(QStringLiteral("Oku_Dönem_Değerleri"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Dönem Değerleri Atandı."));
    EXPECT_DOUBLE_EQ(cell(QStringLiteral("2024_Bilanco"), 4, "100", true), 6180);

    QStringList pages = printed([&] { w.menuClick(QStringLiteral("Rapor_Standart")); });
    ASSERT_EQ(pages.size(), 1) << messages->lastText().toStdString();
    EXPECT_TRUE(pages.first().contains(QStringLiteral("BİLANÇO")));
    EXPECT_TRUE(pages.first().contains(QRegularExpression(QStringLiteral("KASA +0,00 +6\\.180,00")))) << pages.first().toStdString();
    EXPECT_TRUE(pages.first().contains(QRegularExpression(QStringLiteral("SATICILAR +0,00 +5\\.000,00"))));
    EXPECT_FALSE(pages.first().contains(QStringLiteral("Düzeltme Sonrası")));
    EXPECT_FALSE(previewScreenshot([&] { w.menuClick(QStringLiteral("Rapor_Taslak")); }, QStringLiteral("bilanco.png")).isEmpty());

    // Side by side: the two sides on one line.
    auto *ap = qobject_cast<QComboBox *>(w.kartAlan(QStringLiteral("AktifPasif")));
    // Entry 1 of the list is the side-by-side layout.
    ap->setCurrentIndex(1);
    pages = printed([&] { w.menuClick(QStringLiteral("Rapor_Standart")); });
    ASSERT_EQ(pages.size(), 1);
    // "." does not match a line break by default, so this passes only when both headings stand on
    // one printed line.
    EXPECT_TRUE(pages.first().contains(QRegularExpression(QStringLiteral("AKTİF.*PASİF")))) << pages.first().toStdString();
    EXPECT_TRUE(pages.first().contains(QRegularExpression(QStringLiteral("KASA +0,00 +6\\.180,00"))))
        << pages.first().toStdString();

    // A missing template: the message, no preview, no report database left.
    ASSERT_TRUE(QFile::remove(w.templatePath()));
    // Counted after the earlier prints, so that only what the failed print leaves behind could
    // change it.
    const int before = tempFiles();
    int previews = 0;
    // The preview counter tells a print that was refused from one that came out empty.
    pages = printed([&] { w.menuClick(QStringLiteral("Rapor_Standart")); }, &previews);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(messages->lastText(), QStringLiteral("'muh_bilanco.qxr' Dosyası bulunamadı!.."));
    EXPECT_EQ(tempFiles(), before);
}

TEST_F(StatementsWindow, ManualValuesTakeTheLineSignRuleAndAreStoredAtOnce)
{
    FrmMuhRprGT_Bilanco w(2);
    show(w);
    choosePeriod(w, 4);
    DialogScript script;
    QString stored;
    // Runs while the manual values window is open, and reads the database from there: the value
    // has to be stored when the row is typed, not when the window closes.
    script.then([&](QDialog *d) {
        auto *tg = qobject_cast<FrmMuhToolGrid *>(d);
        ASSERT_TRUE(tg);
        EXPECT_EQ(tg->windowTitle(), QStringLiteral("2024 Yılı 4. Dönem Değerleri"));
        GridControl *g = tg->grid();
        EXPECT_EQ(g->objectName(), QStringLiteral("Grid_BilManuel"));
        EXPECT_EQ(g->groups().size(), 1);  // "Aktif" and "Pasif"
        // Grid positions start at 1, so 0 means that account 103 was not found.
        int at = 0;
        for (int p = 1; p <= g->rowCount(); ++p)
            if (tg->cGridEX1()->valueRC(p, QStringLiteral("MuhKod")).toString() == QLatin1String("103"))
                at = p;
        ASSERT_GT(at, 0);
        typeInto(*g, at, QStringLiteral("Tutar"), QStringLiteral("150"));
        // The line of account 103 is a deduction: 150 typed without a sign becomes -150, in the
        // grid as well as in the table.
        EXPECT_DOUBLE_EQ(tg->cGridEX1()->valueRC(at, QStringLiteral("Tutar")).toDouble(), -150);
        saveScreenshot(tg, QStringLiteral("manuel_degerler.png"));
        stored = QString::number(cell(QStringLiteral("2024_Bilanco"), 4, "103", true));
    });
    w.menuClick(QStringLiteral("Manuel_Cari_Yıl"));
    EXPECT_EQ(script.count(), 1);
    EXPECT_EQ(stored, QStringLiteral("-150"));
}

TEST_F(StatementsWindow, TheNotesWindowAddsRefusesAndDeletesWithTheTableRows)
{
    // The arguments are the statement, 2 for the balance sheet, and the period, 4.
    FrmMuhDipNot w(2, 4);
    ASSERT_TRUE(w.load());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bilanço Dip Not Tanımları"));
    // The heading rows are stored under period 0, apart from the notes of a real period. They are
    // counted again at the end.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot WHERE [Dönem] = 0 AND GB = 2")), QStringLiteral("4"));
    // Ctrl+E opens the catalogue; Enter takes the note the search finds.
    const auto pickNote = [&](const QString &name) {
        // The catalogue is modal and the key click does not return while it is open, so a timer
        // firing inside its event loop has to operate it.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *f = qobject_cast<FrmQxrFaaliyet *>(QApplication::activeModalWidget());
            // The window may not be up yet; the timer simply tries again 30 ms later.
            if (!f || !f->isVisible())
                return;
            // Stopped before picking, so that it cannot fire again during the pick. A stopped
            // timer is also the sign, checked at the end, that the catalogue was seen.
            poll.stop();
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Dip Notlar"));
            GridControl *g = f->shownGrid();
            for (int p = 1; p <= g->rowCount(); ++p)
                if (f->wrapper()->valueRC(p, QStringLiteral("Adı")).toString() == name)
                    g->setRow(p);
            f->pick();
        });
        poll.start(30);
        w.activateWindow();  // back from the catalogue
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
        EXPECT_FALSE(poll.isActive()) << "no catalogue shown; focus: " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    };
    pickNote(QStringLiteral("Kasa ve bankadaki döviz mevcutları"));
    ASSERT_EQ(w.GridEX1()->rowCount(), 1);
    // Taking the note writes its row at once, with the catalogue's code, type and order number.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT Kodu, Tipi, [SıraNo], Grid FROM MUH_Dipnot WHERE [Dönem] = 4")),
              QStringLiteral("7|dipnot2|70|Grid01"));
    // The note's type, dipnot2, decides which table is shown: pane 2 opens and pane 3 stays
    // hidden.
    ASSERT_TRUE(w.pane(2)->isVisible());
    EXPECT_EQ(w.pane(2)->windowTitle(), QStringLiteral("Kasa ve bankadaki döviz mevcutları"));
    EXPECT_FALSE(w.pane(3)->isVisible());
    pickNote(QStringLiteral("Kasa ve bankadaki döviz mevcutları"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Bu dipnot daha önce kullanılmış!"));
    EXPECT_EQ(w.GridEX1()->rowCount(), 1);

    // Currency rows: a zero total is not saved, a repeated currency refused.
    GridControl *g = w.tableGrid(2);
    // Fills a new currency row and compares the result of the commit with what is expected, so
    // refused rows go through the same steps as stored ones.
    const auto row = [&](const char *cur, const char *amount, const char *rate, bool stored) {
        const int pos = g->newRowPosition();
        chooseInCell(*g, pos, QStringLiteral("Döviz Cinsi"), QString::fromUtf8(cur));
        typeInto(*g, pos, QStringLiteral("Miktar"), QString::fromUtf8(amount));
        typeInto(*g, pos, QStringLiteral("YTL Kuru"), QString::fromUtf8(rate));
        EXPECT_EQ(g->commitCurrentRow(), stored);
    };
    // 100 at a rate of 0 totals 0, so the commit must fail and nothing may reach the table.
    row("USD", "100", "0", false);
    EXPECT_EQ(g->rowCount(), 0) << messages->lastText().toStdString();
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot WHERE Grid = 'Grid02' AND [Dönem] = 4")), QStringLiteral("0"));
    // A refused row stays in edit; it has to be dropped before the next one is started.
    g->cancelRowEdit();
    // 100 at 32,5 gives 3250. The row is stored as one text of currency code, amount, rate and
    // total, with a decimal point although a comma was typed.
    row("USD", "100", "32,5", true);
    EXPECT_EQ(yearRows(QStringLiteral("SELECT [Values] FROM MUH_Dipnot WHERE Grid = 'Grid02' AND [Dönem] = 4")),
              QStringLiteral("840|100|32.5|3250"));
    // Its total of 5 is not zero, so only the repeated currency can be the reason for the refusal.
    row("USD", "5", "1", false);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Bu döviz kuru daha önce kullanılmış!"));
    g->cancelRowEdit();
    saveScreenshot(&w, QStringLiteral("dipnot.png"));

    // Deleting the note takes its rows; the heading rows stay.
    w.GridEX1()->setFocus();
    w.GridEX1()->setRow(1);
    messages->answer(qx::ResYes);
    // The key goes to the widget inside the grid that has the focus, or to the grid itself when
    // there is none.
    QTest::keyClick(w.GridEX1()->focusWidget() ? w.GridEX1()->focusWidget() : w.GridEX1(), Qt::Key_Delete);
    // Both the note's own row and its currency row under Grid02 must be gone.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot WHERE [Dönem] = 4")), QStringLiteral("0"));
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_Dipnot WHERE [Dönem] = 0")), QStringLiteral("4"));
    EXPECT_EQ(w.GridEX1()->rowCount(), 0);
}

TEST_F(StatementsWindow, TheManualClosingValuesModeStartsFromTheBalancesAndKeepsThemOnNo)
{
    DialogScript script;
    // Queued first, because donemSonuManuel opens the window and returns only after the handler
    // has pressed OK.
    script.then([&](QDialog *d) {
        auto *f = qobject_cast<FrmMuhToolFrame *>(d);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Dönemsonu Manuel Girişleri"));
        GridControl *g = f->grid(1);
        EXPECT_EQ(g->objectName(), QStringLiteral("DSM_Grid"));
        ASSERT_EQ(g->rowCount(), 2);  // the detail accounts under 120
        messages->answer(qx::ResNo);
        f->menuClick(QStringLiteral("DSM_Sil"));
        EXPECT_EQ(messages->lastText(), QStringLiteral("Tüm değerler sıfırlanacak emin misiniz?"));
        // After the No, the second account still shows the 590 it started with, its balance in the
        // books.
        EXPECT_DOUBLE_EQ(f->cGridEX(1)->valueRC(2, QStringLiteral("Değer")).toDouble(), 590);
        typeInto(*g, 2, QStringLiteral("Değer"), QStringLiteral("600"));
        // OK closes the window and lets the call below return the values as text with ok set to
        // true.
        FrmMuhToolFrame::press(f->button(QStringLiteral("DSM_CmdOK")));
    });
    bool ok = false;
    // "120%" is a pattern: it takes the accounts under 120, which gives the two rows checked in
    // the handler.
    const QString csv = MuhToolFrame::donemSonuManuel(nullptr, QStringLiteral("120%"), QDate(2024, 6, 30), QString(), false, &ok);
    EXPECT_TRUE(ok);
    // Reading the text back with the module's own reader shows that it parses and holds one entry
    // per grid row.
    const QList<MuhToolFrame::DsmDeger> values = MuhToolFrame::DSM_csvOku(csv);
    ASSERT_EQ(values.size(), 2) << csv.toStdString();
}

// Adds nothing to the main window fixture; it gives the menu test a suite of its own, away from
// StatementsWindow.
class StatementsMenu : public MuhMainWindowFixture
{
};

TEST_F(StatementsMenu, BothStatementsOpenFromTheMenu)
{
    for (const auto &[key, title] : {std::pair{"Gelir_Tablosu", "Gelir Tablosu"}, std::pair{"Bilanço", "Bilanço"}}) {
        // Declared inside the loop, so a window that never opens leaves it empty and the title of
        // the previous round cannot pass for it.
        QString seen;
        // The menu click blocks while the statement window is open, so the timer reads the title
        // and closes the window from inside it.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *s = qobject_cast<FrmMuhRprGT_Bilanco *>(QApplication::activeModalWidget());
            if (!s || !s->isVisible())
                return;
            poll.stop();
            seen = s->windowTitle();
            // Without Escape the window would stay open and the menu click below would not return.
            QTest::keyClick(s, Qt::Key_Escape);
        });
        poll.start(30);
        w_->CtlForm1->MenuEmulateClick(QString::fromUtf8(key));
        EXPECT_EQ(seen, QString::fromUtf8(title));
    }
}

}  // namespace
