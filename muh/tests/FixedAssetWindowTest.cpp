// The fixed-asset window: a purchase typed into the entry form, a quarter's
// depreciation run from the main mode, a sale, the cases without a period,
// the movement deletes and the options kept in the year's parameters.
#include "BookFixture.h"
#include "../core/tests/FixedAssetMoves.h"

#include "muh/FrmMuhDemirbas.h"
#include "muh/FrmMuhYiufe.h"
#include "muh/core/mdlDemirbas.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlMainLibrary.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MuhDb.h"
#include "muh/core/mdlDemirbas_Kart.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace mdlDemirbas;

namespace {

// The tests drive the real window with mouse and keys, then check the result in two places: the
// asset register through dbas_ and the year's voucher tables through scalar(). A movement and its
// voucher are written separately, so a change to saving or deleting has to be checked against both
// moves() and vouchers().
class FixedAssetWindow : public BookFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT returns from the function it stands in and from no other, so the base
        // SetUp can fail and still come back here. Without the check the accounts would be added
        // to a half-built book.
        BookFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char *a : {"191.01", "255.01", "257.01", "770.01", "698.01"})
            account(QString::fromLatin1(a), QStringLiteral("H ") + QString::fromLatin1(a), true);
        ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(year(), true));
        // The fixture's vouchers were written with their own numbers.
        run(QStringLiteral("INSERT INTO [(R)MUH_YevmiyeAna] ( RowID ) VALUES ( 10000 )"));
        run(QStringLiteral("INSERT INTO [(R)MUH_YevmiyeDetay] ( RowID ) VALUES ( 10000 )"));
        dbas_ = mdlQuxorDB::puCn_ado(4);
        ASSERT_TRUE(dbas_);
        // The handler answers true and leaves the header it is handed as it is. It captures
        // nothing, so it holds no reference to the fixture.
        MdlMuhasebe::setFisBaslikHandler([](int, bool, MdlMuhasebe::FisBaslik &) { return true; });
    }
    void TearDown() override
    {
        // gtest runs TearDown even when SetUp stopped early, so dbas_ may still be empty here;
        // resetting it is harmless then. The handler is set through a free function and not on the
        // fixture, so it would carry over into the next test if it were not cleared.
        MdlMuhasebe::setFisBaslikHandler({});
        dbas_.reset();
        BookFixture::TearDown();
    }
    // Selecting the old content first makes the typed text replace it instead of being added to
    // it. The closing Tab leaves the field, and the tests read derived fields such as the rate or
    // the VAT right after this call. The ASSERT ends this helper and not the test that called it.
    static void type(QWidget *w, const QString &text)
    {
        auto *e = qobject_cast<QLineEdit *>(w);
        ASSERT_TRUE(e);
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // There is no null check: the widget must exist and be a line edit, so a misspelt field name
    // crashes here, while type() reports a failure.
    static QString text(QWidget *w) { return qobject_cast<QLineEdit *>(w)->text(); }
    // The index counts from 0 and differs between modes: the accounts are on page 2 of the entry
    // form but on page 1 of the sale form. Fields on a hidden page cannot be clicked, so the page
    // has to be turned before type().
    static void page(FrmMuhDemirbas &w, int index)
    {
        QTabBar *bar = w.pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // The result reads date|type|amount|fiş, with movements joined by semicolons. The amounts have
    // a decimal dot and no thousands separator (1000.00), unlike the fields on screen (1.000,00).
    QString moves(const QString &code) { return fixedAssetMoves(dbas_, code); }
    // The count covers the whole year's book and not one asset, so the tests compare it as a
    // running total: 1 after the purchase, 2 after the depreciation, 3 after the sale.
    qint64 vouchers() { return mdlMainLibrary::gf_lng_toLong(scalar("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 21")); }
    // ASSERT needs a function that returns void, hence EXPECT here: a failed query is recorded as
    // a failure and the test goes on with whatever v holds.
    QVariant scalar(const char *sql)
    {
        QVariant v;
        qx::DbStatus st;
        EXPECT_TRUE(MuhDb::scalar(year(), QString::fromUtf8(sql), {}, &v, &st)) << st.message.toStdString();
        return v;
    }
    // The new code comes back through the pointer because the ASSERT inside rules out a return
    // value. If that ASSERT fails, the caller still continues, so it should check the stored
    // movements before relying on the code.
    void buyThroughTheForm(const QString &date, QString *code)
    {
        FrmMuhDemirbas w(1);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_FALSE(w.saveAction()->isEnabled());
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BtnKodOner")), Qt::LeftButton);
        *code = text(w.editor(QStringLiteral("Kodu")));
        // The suggested code is today's date and a four-digit counter, which starts at 0001
        // because the register holds no asset yet. On 7 May 2024 it would be 20240507-0001.
        EXPECT_EQ(*code, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-0001"));
        type(w.editor(QStringLiteral("Adı")), QStringLiteral("Laptop 14 inc"));
        type(w.editor(QStringLiteral("Ömrü")), QStringLiteral("4"));
        // The rate follows from the useful life as 100 / years: 4 gives 25,00 and 7 gives 14,29,
        // rounded from 14.2857. The life is set back to 4 afterwards because the depreciation
        // expected later rests on 25 percent.
        EXPECT_EQ(text(w.editor(QStringLiteral("Amortisman Oranı"))), QStringLiteral("25,00"));
        type(w.editor(QStringLiteral("Ömrü")), QStringLiteral("7"));
        EXPECT_EQ(text(w.editor(QStringLiteral("Amortisman Oranı"))), QStringLiteral("14,29"));
        type(w.editor(QStringLiteral("Ömrü")), QStringLiteral("4"));
        page(w, 1);
        type(w.editor(QStringLiteral("Alış Tarihi")), date);
        EXPECT_FALSE(w.saveAction()->isEnabled());  // "Tutarı (*)" still empty
        type(w.editor(QStringLiteral("Alış Tutarı")), QStringLiteral("1000"));
        type(w.editor(QStringLiteral("Alış Kdv Oranı")), QStringLiteral("18"));
        // 1000 at 18 percent is 180. Saving is possible from here on, although no account has been
        // entered yet; the amount was what held it back.
        EXPECT_EQ(text(w.editor(QStringLiteral("Alış Kdv Tutarı"))), QStringLiteral("180,00"));
        EXPECT_TRUE(w.saveAction()->isEnabled());
        page(w, 2);
        type(w.editor(QStringLiteral("Alış Muhasebe Kodu (B)")), QStringLiteral("255.01"));
        type(w.editor(QStringLiteral("Alış Muhasebe Kdv Kodu (B)")), QStringLiteral("191.01"));
        type(w.editor(QStringLiteral("Alış Muhasebe Karşılık Hesabı (A)")), QStringLiteral("320.01"));
        type(w.editor(QStringLiteral("Amort Amortisman Kodu (A)")), QStringLiteral("257.01"));
        type(w.editor(QStringLiteral("Amort Gider Kodu (B)")), QStringLiteral("770.01"));
        // A group account is refused in the cell.
        type(w.editor(QStringLiteral("Düzeltme Muhasebe Kodu (A)")), QStringLiteral("320"));
        EXPECT_EQ(text(w.editor(QStringLiteral("Düzeltme Muhasebe Kodu (A)"))), QString());
        EXPECT_EQ(messages->lastText(), QStringLiteral("Muavin düzeyinde bir hesap tanımlanmalı!..."));
        // The refused code left the cell empty, so a valid account is typed before saving.
        type(w.editor(QStringLiteral("Düzeltme Muhasebe Kodu (A)")), QStringLiteral("698.01"));
        saveScreenshot(&w, QStringLiteral("FrmMuhDemirbas-alis.png"));
        // Ctrl+K saves and closes the form, which is why the screenshot is taken before it. The
        // form object outlives its closing, so the code can still be read from it.
        QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.pupDmrbsKod(), *code);
    }

    // Connection to the asset register, opened in SetUp and released in TearDown before the base
    // fixture takes its own things down.
    qx::DbConnectionPtr dbas_;
};

// Amounts are read the Turkish way first: "1.000" is a thousand, as the
// voucher grid reads it; a lone dot that groups no thousands stays a decimal.
TEST_F(FixedAssetWindow, TheEntryReadsAmountsAsTheyAreTypedInTurkish)
{
    FrmMuhDemirbas w(1);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    page(w, 1);
    // The rate goes in first, so every amount typed in the loop gives a VAT figure at once. At 20
    // percent the VAT shows how the amount was read: 1.000 taken as a thousand gives 200,00, taken
    // as one it would give 0,20.
    type(w.editor(QStringLiteral("Alış Kdv Oranı")), QStringLiteral("20"));
    const struct {
        const char *typed, *vat;
    } cases[] = {{"1.000", "200,00"}, {"1000", "200,00"}, {"1.250,50", "250,10"}, {"1250,50", "250,10"},
                 {"1250.50", "250,10"}, {"12.5", "2,50"}, {"1.234.567", "246.913,40"}, {"24.000", "4.800,00"}};
    for (const auto &c : cases) {
        type(w.editor(QStringLiteral("Alış Tutarı")), QString::fromUtf8(c.typed));
        EXPECT_EQ(text(w.editor(QStringLiteral("Alış Kdv Tutarı"))), QString::fromUtf8(c.vat)) << c.typed;
    }
}

TEST_F(FixedAssetWindow, BuyWithVatRunTheFirstQuarterAndSell)
{
    QString code;
    buyThroughTheForm(QStringLiteral("15.02.2024"), &code);
    // Type 1 is the purchase. This is an ASSERT because every later step builds on this movement
    // and its code.
    ASSERT_EQ(moves(code), QStringLiteral("15.02.2024|1|1000.00|fiş")) << messages->lastText().toStdString();
    EXPECT_EQ(vouchers(), 1);

    FrmMuhDemirbas w(0);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.listGrid()->itemCount(), 1);
    EXPECT_EQ(w.movementTitle()->text(), QStringLiteral("İşlem [") + code + QLatin1Char(']'));
    EXPECT_FALSE(w.action(QStringLiteral("KeyTumPeriodSilAmortisman"))->isEnabled());

    // Without a period the run only says so.
    messages->clear();
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(messages->lastText(), QStringLiteral("dönem seçilmeli!..."));
    QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    // Ctrl+D adds a second message and, like Ctrl+A, writes no movement while no period is chosen.
    EXPECT_EQ(messages->count(), 2);
    EXPECT_EQ(moves(code), QStringLiteral("15.02.2024|1|1000.00|fiş"));

    QTest::keyClick(&w, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(w.periodLabel()->text(), QStringLiteral("1.Dönem (01 Ocak-03 Mart)"));
    EXPECT_TRUE(w.action(QStringLiteral("KeyTumPeriodSilAmortisman"))->isEnabled());
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    // A year's depreciation is 1000 x 25 percent = 250, and a quarter of that is 62.50. The
    // purchase on 15 February does not shorten the first quarter. The movement has type 3 and is
    // dated on the quarter's last day.
    EXPECT_EQ(moves(code), QStringLiteral("15.02.2024|1|1000.00|fiş;31.03.2024|3|62.50|fiş"));
    EXPECT_EQ(w.movementGrid()->itemCount(), 2);
    EXPECT_EQ(vouchers(), 2);
    // The card shows amounts and the rate the Turkish way.
    const QString card = w.cardView()->text();
    EXPECT_TRUE(card.contains(QStringLiteral("4 / 25,00"))) << card.toStdString();
    EXPECT_TRUE(card.contains(QStringLiteral("15.02.2024  1.000,00  Kdv 180,00"))) << card.toStdString();
    saveScreenshot(&w, QStringLiteral("FrmMuhDemirbas.png"));

    // The sale form of the selected asset.
    FrmMuhDemirbas s(2, &w);
    // The code has to be set before the form is shown; the fields checked below are filled from
    // that asset's card.
    s.setPupDmrbsKod(code);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    EXPECT_EQ(text(s.editor(QStringLiteral("Kodu"))), code);
    EXPECT_EQ(text(s.editor(QStringLiteral("Alış Tutarı"))), QStringLiteral("1.000,00"));
    type(s.editor(QStringLiteral("Satış Tarihi")), QStringLiteral("20.04.2024"));
    type(s.editor(QStringLiteral("Satış Tutarı")), QStringLiteral("900"));
    type(s.editor(QStringLiteral("Satış Kdv Oranı")), QStringLiteral("20"));
    EXPECT_EQ(text(s.editor(QStringLiteral("Satış Kdv Tutarı"))), QStringLiteral("180,00"));
    page(s, 1);
    type(s.editor(QStringLiteral("Satış Muhasebe Kodu (B)")), QStringLiteral("120.10.001"));
    type(s.editor(QStringLiteral("Satış Matrah Muhasebe Kodu (A)")), QStringLiteral("600.01"));
    type(s.editor(QStringLiteral("Satış Muhasebe Kdv (A)")), QStringLiteral("391.01"));
    // The asset stands at 1000 - 62.50 = 937.50, so selling it for 900 is a loss of 37.50. That is
    // why the loss account is filled in here.
    type(s.editor(QStringLiteral("Satış Muhasebe O Dışı Zarar (B)")), QStringLiteral("770.01"));
    type(s.editor(QStringLiteral("Alış Muhasebe Kodu (B)")), QStringLiteral("255.01"));
    type(s.editor(QStringLiteral("Amort Amortisman Kodu (A)")), QStringLiteral("257.01"));
    QTest::keyClick(&s, Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(s.isVisible()) << messages->lastText().toStdString();
    EXPECT_EQ(moves(code), QStringLiteral("15.02.2024|1|1000.00|fiş;31.03.2024|3|62.50|fiş;20.04.2024|4|900.00|fiş"));
    EXPECT_EQ(vouchers(), 3);
    // The main window read its list before the sale, so it is read again; otherwise the sale
    // button would still reflect the unsold asset.
    w.readList(code);
    EXPECT_FALSE(w.action(QStringLiteral("keySatis"))->isEnabled());  // sold

    // The purchase movement stays; the sale movement goes and clears the sale.
    w.movementGrid()->tableView()->setFocus();
    // Grid rows count from 1 in the order moves() gives: 1 is the purchase, 2 the depreciation, 3
    // the sale. Delete on the purchase does nothing and does not even ask.
    w.movementGrid()->setRow(1);
    messages->clear();
    QTest::keyClick(w.movementGrid()->tableView(), Qt::Key_Delete);
    EXPECT_EQ(messages->count(), 0);
    w.movementGrid()->setRow(3);
    // The answer must be queued before the key press, because the question comes up while the key
    // is being handled.
    messages->answer(qx::ResYes);
    QTest::keyClick(w.movementGrid()->tableView(), Qt::Key_Delete);
    EXPECT_EQ(moves(code), QStringLiteral("15.02.2024|1|1000.00|fiş;31.03.2024|3|62.50|fiş"));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Entegre muhasebe fişi (var ise) silinmemiştir.\r\nLütfen kayıtlarınızı kontrol ediniz."));
    EXPECT_TRUE(w.action(QStringLiteral("keySatis"))->isEnabled());
    // Deleting the movement leaves its voucher in the book, as the message says, so the count
    // stays at 3 although the asset is unsold again.
    EXPECT_EQ(vouchers(), 3);
}

TEST_F(FixedAssetWindow, OptionsAreKeptInTheYearsParameters)
{
    {
        FrmMuhDemirbas w(0);
        w.show();
        for (const char *k : {"keyEntegrasyon", "keySilEntUyari", "keyHrktGrup"})
            EXPECT_TRUE(w.action(QString::fromLatin1(k))->isChecked()) << k;
        w.chrome()->form()->MenuEmulateClick(QStringLiteral("keyHrktGrup"));
        EXPECT_FALSE(w.action(QStringLiteral("keyHrktGrup"))->isChecked());
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    // The first window is destroyed at the end of its block, so this value comes from the stored
    // parameters and not from a live menu item.
    EXPECT_EQ(MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmRead, QStringLiteral("Demirbas"), QStringLiteral("keyHrktGrup"),
                                      MdlQuxorGenel::PrmTaxpayerYear, 1)
                  .toInt(),
              0);
    // This window is never shown: the options must already be loaded when the constructor returns.
    // The second check makes sure that switching one option off left another one on.
    FrmMuhDemirbas again(0);
    EXPECT_FALSE(again.action(QStringLiteral("keyHrktGrup"))->isChecked());
    EXPECT_TRUE(again.action(QStringLiteral("keyEntegrasyon"))->isChecked());
}

TEST_F(FixedAssetWindow, TheMainWindowOpensItAndItsReportMenuOpensTheIndexTable)
{
    MuhRun::setRights(31, 1);
    FrmMuhYiufe::bind();
    bool changed = false;
    MdlWQForm::ScriptedMsgBox box;
    FrmMuh_Ana main;
    main.setStatusCaption(MuhMukellef::gsMukellef_Degistir(changed, 0, &main));
    main.show();
    QString seen, table;
    QTimer closer;
    // Runs inside the index table's own modal loop. It notes which window came up and closes it
    // with Escape, without which the menu click that opened it would not return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *t = qobject_cast<FrmMuhYiufe *>(QApplication::activeModalWidget());
        if (!t || !t->isVisible())
            return;
        closer.stop();
        table = t->objectName();
        QTest::keyClick(t, Qt::Key_Escape);
    });
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The menu click further down blocks while the asset window is open, so the work on that
    // window has to come from a timer started beforehand. The timer stops itself at the first hit,
    // and the check on seen keeps a later tick from starting the steps twice.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        // Once the window's own loop runs (its show may still be under way).
        auto *w = qobject_cast<FrmMuhDemirbas *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible() || !seen.isEmpty())
            return;
        timer->stop();
        timer->deleteLater();
        seen = w->windowTitle();
        // Passing w as context drops the call if the window is gone by then. The closer starts
        // before the menu click because that click blocks until the index table is closed. Escape
        // at the end closes the asset window and lets the main window's click return.
        QTimer::singleShot(50, w, [&, w] {
            closer.start(10);
            w->chrome()->form()->MenuEmulateClick(QStringLiteral("keyRprTefe"));
            closer.stop();
            QTest::keyClick(w, Qt::Key_Escape);
        });
    });
    timer->start();
    main.CtlForm1->MenuEmulateClick(QStringLiteral("keyDemirbasNew"));
    // Cleared so that the handler for the index table does not stay in force for later tests.
    mdlDemirbas::setUfeWindowHandler({});
    EXPECT_EQ(seen, QStringLiteral("Demirbaş İşlemleri"));
    EXPECT_EQ(table, QStringLiteral("FrmMuhYiufe"));
    for (const auto &c : box.calls())
        EXPECT_FALSE(c.content.contains(QStringLiteral("bu sürümde bulunmuyor"))) << c.content.toStdString();
}

// Two assets written straight into the register: D-1 of 2022 with earlier
// years' depreciation, its adjustment and depreciation in the second and
// fourth quarter of 2024 and one in 2025; D-2 bought in 2024.
class FixedAssetReports : public FixedAssetWindow
{
protected:
    void SetUp() override
    {
        FixedAssetWindow::SetUp();
        if (HasFatalFailure())
            return;
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so no report test
        // meets an empty register. The reports are checked through the text taken from the printed
        // pages.
        if (!havePdfToText())
            GTEST_SKIP() << "pdftotext is not installed";
        card(QStringLiteral("D-1"), QStringLiteral("Merkez Bina"), 1, QDate(2022, 3, 10), 10000, 10);
        card(QStringLiteral("D-2"), QStringLiteral("Dizüstü Bilgisayar"), 2, QDate(2024, 2, 15), 1000, 25);
        struct M
        {
            const char *code;
            QDate date;
            int type;
            double amount;
        };
        int id = 0;
        // The types appear in the reports as 1 purchase, 2 adjustment of the cost, 3 depreciation
        // and 6 adjustment of the depreciation. The 999 of 2025 lies after the book's year, and
        // its odd amount makes it easy to spot if a report lets it in.
        for (const M &m : {M{"D-1", QDate(2022, 3, 10), 1, 10000}, M{"D-1", QDate(2022, 12, 31), 3, 1000},
                           M{"D-1", QDate(2023, 12, 31), 3, 1000}, M{"D-1", QDate(2023, 12, 31), 6, 150.25},
                           M{"D-1", QDate(2023, 12, 31), 2, 500}, M{"D-1", QDate(2024, 6, 30), 3, 250},
                           M{"D-1", QDate(2024, 12, 31), 3, 250.5}, M{"D-1", QDate(2025, 3, 31), 3, 999},
                           M{"D-2", QDate(2024, 2, 15), 1, 1000}, M{"D-2", QDate(2024, 3, 31), 3, 62.5}})
            exec(QStringLiteral("INSERT INTO DBS_Hareketler ( RowID, [DemirbaşKodu], Tarih, Tipi, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
                 {++id, QString::fromLatin1(m.code), qx::dayNumber(m.date), m.type, m.amount});
    }
    // VAT and useful life are derived so that the card agrees with itself: a cost of 1000 gets 180
    // VAT, and a rate of 25 gives a life of 100 / 25 = 4 years. Dates go in as day numbers, as
    // they do for the movements.
    void card(const QString &code, const QString &name, int kind, const QDate &bought, double cost, double rate)
    {
        exec(QStringLiteral("INSERT INTO DBS_Demirbas ( Kodu, [Adı], Tipi, [Alış Tarihi], [Alış Tutarı], [Alış Kdv Tutarı], "
                            "[Ömrü], [Amortisman Yöntemi], [Amortisman Oranı], [Düzeltme] ) VALUES ( ?, ?, ?, ?, ?, ?, ?, 1, ?, -1 )"),
             {code, name, kind, qx::dayNumber(bought), cost, cost * 0.18, 100 / rate, rate});
    }
    void exec(const QString &sql, const QVariantList &params)
    {
        qx::DbStatus st;
        ASSERT_TRUE(MuhDb::exec(dbas_, sql, params, &st)) << st.message.toStdString();
    }
    // The window's list with the given positions selected; the report of
    // `key` printed through the menu item (or the shortcut when one is given).
    QString report(const QString &key, const QList<int> &positions, const QKeySequence &shortcut = {})
    {
        FrmMuhDemirbas w(0);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.listGrid()->itemCount(), 2);
        // Positions count from 1 in list order, so 1 is D-1 and 2 is D-2. The window is new on
        // every call, so no selection is carried over from an earlier report, and the cleared
        // messages belong to this report alone.
        w.listGrid()->selectPositions(positions);
        messages->clear();
        const QStringList pages = printed([&] {
            if (shortcut.isEmpty())
                w.action(key)->trigger();
            else
                QTest::keySequence(&w, shortcut);
        });
        // A form feed marks the page breaks, so the tests can search the whole report as one
        // string.
        return pages.join(u'\f');
    }
    // Patterns are not anchored and use " +" between columns, since the extracted text pads them
    // with a varying number of spaces. A line break does not match, so the columns must stand on
    // one line.
    static QRegularExpression line(const QString &pattern) { return QRegularExpression(pattern); }
};

TEST_F(FixedAssetReports, TheTableGivesTheQuartersTheYearAndTheAccumulatedAmounts)
{
    // Given a shortcut, report() presses Ctrl+T and leaves the key unused, so this test covers the
    // shortcut while the next one covers the menu item.
    const QString t = report(QStringLiteral("keyRprAmortisman"), {1, 2}, QKeySequence(Qt::CTRL | Qt::Key_T));
    ASSERT_FALSE(t.isEmpty()) << messages->lastText().toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("2024 YILI AMORTİSMAN / DÜZELTME TABLOSU"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Örnek Ticaret A.Ş"))) << t.toStdString();
    // cost, adjustment, restated, earlier years, Q1..Q4, year, accumulated, net
    EXPECT_TRUE(t.contains(line(QStringLiteral("D-1 +Merkez Bina +10\\.03\\.2022 +10\\.000,00 +500,00 +10\\.500,00 +2\\.150,25 "
                                               "+0,00 +250,00 +0,00 +250,50 +500,50 +2\\.650,75 +7\\.849,25"))))
        << t.toStdString();
    EXPECT_TRUE(t.contains(line(QStringLiteral("D-2 +Dizüstü Bilgisayar +15\\.02\\.2024 +1\\.000,00 +0,00 +1\\.000,00 +0,00 "
                                               "+62,50 +0,00 +0,00 +0,00 +62,50 +62,50 +937,50"))))
        << t.toStdString();
    // The totals add up both ways: 7849.25 + 937.50 = 8786.75 down the column, and 11500 - 2713.25
    // = 8786.75 across the row.
    EXPECT_TRUE(t.contains(line(QStringLiteral("Toplam +11\\.000,00 +500,00 +11\\.500,00 +2\\.150,25 +62,50 +250,00 +0,00 "
                                               "+250,50 +563,00 +2\\.713,25 +8\\.786,75"))))
        << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("999,00")));
}

TEST_F(FixedAssetReports, TheListAndTheTablePrintOnlyTheSelectedAssets)
{
    const QString list = report(QStringLiteral("keyRprDemirbas"), {2});
    ASSERT_FALSE(list.isEmpty()) << messages->lastText().toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("DEMİRBAŞ LİSTESİ"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("31.12.2024 Tarihi İtibarıyla"))) << list.toStdString();
    EXPECT_TRUE(list.contains(line(QStringLiteral("D-2 +Dizüstü Bilgisayar +Demirbaş \\(alış ayından\\) +15\\.02\\.2024 +1\\.000,00 "
                                                  "+180,00 +4 +25,00 +Normal Amortisman +Evet +Hayır +0,00"))))
        << list.toStdString();
    // The total follows the selection too: one record and 1.000,00, not the 11.000,00 of both
    // assets.
    EXPECT_TRUE(list.contains(line(QStringLiteral("Toplam \\(1 kayıt\\) +1\\.000,00 +180,00")))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("D-1")));
    const QString table = report(QStringLiteral("keyRprAmortisman"), {1});
    EXPECT_TRUE(table.contains(QStringLiteral("Merkez Bina"))) << table.toStdString();
    EXPECT_FALSE(table.contains(QStringLiteral("D-2")));
}

TEST_F(FixedAssetReports, TheMovementListLeavesOutLaterYearsAndNeedsASelection)
{
    const QString t = report(QStringLiteral("keyRprDemirbasHareket"), {1});
    ASSERT_FALSE(t.isEmpty()) << messages->lastText().toStdString();
    EXPECT_TRUE(t.contains(line(QStringLiteral("D-1 +Merkez Bina")))) << t.toStdString();
    EXPECT_TRUE(t.contains(line(QStringLiteral("Tipi : Demirbaş \\(yıl başından\\) +Yöntem : Normal Amortisman +Oran : 10,00 +Ömrü : 10"))))
        << t.toStdString();
    // by type, then date
    const QStringList expected{QStringLiteral("10\\.03\\.2022 +Alış +10\\.000,00"),
                               QStringLiteral("31\\.12\\.2023 +Düzeltme \\[Demirbaş\\] +500,00"),
                               QStringLiteral("31\\.12\\.2022 +Amortisman +1\\.000,00"),
                               QStringLiteral("31\\.12\\.2023 +Amortisman +1\\.000,00"),
                               QStringLiteral("30\\.06\\.2024 +Amortisman +250,00"),
                               QStringLiteral("31\\.12\\.2024 +Amortisman +250,50"),
                               QStringLiteral("31\\.12\\.2023 +Düzeltme \\[Amortisman\\] +150,25")};
    qsizetype at = 0;
    for (const QString &e : expected) {
        const qsizetype found = t.indexOf(line(e), at);
        // The search starts at the previous match, so a line that is present but too early is not
        // found either. indexOf then gives -1, which fails even when at is 0; std::max keeps at
        // where it was, so the remaining lines are still checked in order.
        EXPECT_GT(found, at - 1) << e.toStdString() << "\n" << t.toStdString();
        at = std::max(at, found);
    }
    EXPECT_FALSE(t.contains(QStringLiteral("2025"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Dizüstü")));

    // This part opens the window itself instead of calling report(), because it needs the preview
    // count: with nothing selected, no preview may open and the message is the only result.
    int previews = 0;
    FrmMuhDemirbas w(0);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.listGrid()->selectPositions({});
    printed([&] { w.action(QStringLiteral("keyRprDemirbasHareket"))->trigger(); }, &previews);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(messages->lastText(), QStringLiteral("Raporlanacak kayıt bulunamadı!"));
}

TEST_F(FixedAssetReports, AMissingTemplateIsNamed)
{
    // An ASSERT, because with the template still in place the rest would test an ordinary report.
    // The message must name the file that could not be found, and no preview may open.
    ASSERT_TRUE(QFile::remove(mdlQuxorDB::puDataRoot_str() + QStringLiteral("_data/_rapor/_demirbas/DBS_Hareket.qxr")));
    int previews = 0;
    FrmMuhDemirbas w(0);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    printed([&] { w.action(QStringLiteral("keyRprDemirbasHareket"))->trigger(); }, &previews);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(messages->lastText(), QStringLiteral("'DBS_Hareket.qxr' Dosyası Bulunamadı."));
}

}  // namespace
