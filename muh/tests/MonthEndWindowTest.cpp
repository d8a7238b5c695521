// The month-end and period-end window over the book fixture's 2024 on both engines: the
// three options kept only by the period-end mode, an interim period that
// unticks the closing and opening steps for good, when OK can be pressed,
// the rent run from ticks a user makes, the year end with its viewer, and
// the three ledger keys that open the window.
#include "BookFixture.h"
#include "MuhMainWindowFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "muh/FrmMuhDSonuForms.h"
#include "muh/FrmMuhDSonuFormsY.h"
#include "muh/FrmMuhSihHazir.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace MdlQuxorGenel;

// Runs `action`; the first modal window of type W it shows is read by `look`
// and closed with Esc. Its title, "" when none showed.
template <class W>
QString closingModal(const std::function<void()> &action, const std::function<void(W *)> &look = {})
{
    // The timer is needed because `action` normally blocks in the modal window's loop; only events
    // inside that loop can read and close it. If no window of type W appears, `action` returns by
    // itself, the timer ends with this function and the title stays empty.
    QString title;
    QTimer poll;
    // Only from the window's own loop: a key that closes it while it is still
    // being shown leaves its loop waiting for a hidden window.
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *m = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!m || !m->isVisible() || QThread::currentThread()->loopLevel() <= level)
            return;
        // The timer is stopped before `look` runs and Esc is sent, as both may process events and
        // a further tick would then handle the same window twice.
        poll.stop();
        title = m->windowTitle();
        // Calling an empty std::function throws, and the parameter is empty by default.
        if (look)
            look(m);
        QTest::keyClick(m, Qt::Key_Escape);
    });
    poll.start(30);
    action();
    return title;
}

// The TEST_P bodies run once for each engine through the suite line further down, so the SQL in
// them must be understood by both. The modes passed to open() are 2 for rent, 3 for the VAT offset
// and 4 for the period end.
class MonthEndWindow : public quxor::testing::OnEngines<BookFixture>
{
protected:
    std::unique_ptr<FrmMuhDSonuForms> open(int mode)
    {
        // The window is shown without its own modal loop, so the test keeps control and can click
        // and check in turn. Form_Load() is called by hand before show(), and the caller owns the
        // window, which is destroyed when the pointer goes out of scope.
        auto w = std::make_unique<FrmMuhDSonuForms>(nullptr, mode);
        EXPECT_TRUE(w->Form_Load());
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // A click on a cell as a user makes it.
    static void click(GridControl *g, int pos, const QString &key)
    {
        // The position is taken from the view's own geometry and is relative to the viewport, so
        // the event must be sent to the viewport and not to the table. Positions count from 1.
        QTableView *v = g->tableView();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cellIndex(*g, pos, key)).center());
    }
    // A tick typed with Space on the row's check cell.
    static void tick(GridControl *g, int pos)
    {
        // The click makes the cell current and Space turns its tick over. A second call on the
        // same row therefore unticks it, which the VAT test uses.
        click(g, pos, QStringLiteral("Check"));
        QTest::keyClick(g->tableView(), Qt::Key_Space);
    }
    static void clickHeader(GridControl *g, const QString &key)
    {
        QHeaderView *h = g->tableView()->horizontalHeader();
        // The grid's column is translated to the view's section first, as the two need not have
        // the same number. The point lies 5 pixels inside the section's upper left corner.
        const int section = g->viewIndexOf(g->columns().item(key));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, 5));
    }
    static void menu(FrmMuhDSonuForms &w, const QString &key) { w.chrome()->clickItem(w.action(key)); }
    // The step's tick by its RowID (the fixed steps -1..-4).
    static bool stepTicked(FrmMuhDSonuForms &w, int rowId)
    {
        // The tick may come back as the text "True" or as a number, so both are accepted: "True"
        // gives 0 as an integer and is caught by the text, while -1 is caught by the number. A
        // step that is not there is a failure of its own; otherwise the false returned for it
        // would satisfy an EXPECT_FALSE.
        clsGridEX *ex = w.mainEX();
        for (int r = 1; r <= ex->ubItemCount(); ++r)
            if (ex->ubValues(QStringLiteral("RowID"), r).toInt() == rowId)
                return ex->ubValues(QStringLiteral("Check"), r).toString() == QLatin1String("True") ||
                       ex->ubValues(QStringLiteral("Check"), r).toInt() != 0;
        ADD_FAILURE() << "no step " << rowId;
        return false;
    }
    static QString option(const char *key)
    {
        // The "-" is what comes back when nothing is stored, which keeps an option never written
        // apart from one stored as "0".
        return PRMValue(PrmRead, QStringLiteral("Muhasebe"), QString::fromUtf8(key), PrmCommonDefinitions, QStringLiteral("-")).toString();
    }
    static void forget()
    {
        // The options live in the common definitions and not in the year's book, so they are
        // deleted explicitly to start from "nothing stored".
        for (const char *k : {"DsonuDiger", "DsonuTekrar", "DSMsor"})
            PRMValue(PrmDelete, QStringLiteral("Muhasebe"), QString::fromUtf8(k), PrmCommonDefinitions);
    }
    void contract(qint32 id, const char *text)
    {
        // The contract posts on day 15, without VAT or withholding, so a voucher made from it
        // carries the plain 750. Its one period covers all of 2024, and the same id serves as the
        // contract's, the period's and the link between them.
        run(QStringLiteral("INSERT INTO MUH_KiraAna ( rowId, [Açıklama], [Kayıt Günü], [Kdv Oran], [Stp Oran], [Gider Hesabı (B)], "
                           "[Karşılık Hesabı (A)] ) VALUES ( ?, ?, 15, 0, 0, '600.01', '320.01' )"),
            {id, QString::fromUtf8(text)});
        run(QStringLiteral("INSERT INTO MUH_KiraDetay ( RowID, KiraID, [İlk Tarih], [Son Tarih], Tutar ) VALUES ( ?, ?, ?, ?, 750 )"),
            {id, id, qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))});
    }
};

TEST_P(MonthEndWindow, OnlyThePeriodEndModeKeepsItsOptions)
{
    forget();
    contract(1, "Depo");
    for (int mode : {2, 3}) {
        auto w = open(mode);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    // Three times "-": neither the rent nor the VAT window stored any of the options when it was
    // closed with Esc.
    EXPECT_EQ(option("DsonuDiger") + option("DsonuTekrar") + option("DSMsor"), QStringLiteral("---"));
    {
        auto w = open(4);
        EXPECT_TRUE(w->action(QStringLiteral("Diger_yok"))->isChecked());
        click(w->periodGrid(), 1, QStringLiteral("Adı"));  // after-actions are chosen for an interim period
        menu(*w, QStringLiteral("Diger_gecici"));
        menu(*w, QStringLiteral("Dönem_Sonu_İşlemi_Varsa_Tekrarla"));
        QTest::keyClick(w.get(), Qt::Key_Escape);
    }
    EXPECT_EQ(option("DsonuDiger"), QStringLiteral("Diger_gecici"));
    EXPECT_EQ(option("DsonuTekrar"), QStringLiteral("1"));
    // Nobody touched this option, yet it is "0" and no longer "-": closing the period-end window
    // writes all three, not just those that were changed.
    EXPECT_EQ(option("DSMsor"), QStringLiteral("0"));
    auto again = open(4);
    EXPECT_TRUE(again->action(QStringLiteral("Diger_gecici"))->isChecked());
    EXPECT_FALSE(again->action(QStringLiteral("Diger_yok"))->isChecked());
    EXPECT_TRUE(again->action(QStringLiteral("Dönem_Sonu_İşlemi_Varsa_Tekrarla"))->isChecked());
    EXPECT_FALSE(again->action(QStringLiteral("Manuel_İşlemde_Çalışmamış_Hesapları_Sorma"))->isChecked());
    // The rent mode shows none of the period-end items, nor the template preparation.
    auto rent = open(2);
    for (const char *k : {"Kapanışları_İptal_Et", "Diger", "Tefe_Oranları", "Stok_Envanter_Listesi", "Sihirbaz_Hazırla"})
        EXPECT_FALSE(rent->action(QString::fromUtf8(k))->isVisible()) << k;
}

TEST_P(MonthEndWindow, AnInterimPeriodUnticksTheClosingAndOpeningUntilTheUserTicksThem)
{
    auto w = open(4);
    click(w->periodGrid(), 4, QStringLiteral("Adı"));
    EXPECT_TRUE(stepTicked(*w, -3));
    EXPECT_TRUE(stepTicked(*w, -4));
    // Choosing the interim period takes the ticks off -3 and -4, and going back to row 4 does not
    // bring them back. Order matters here: the year end is looked at first to show that both were
    // ticked before.
    click(w->periodGrid(), 1, QStringLiteral("Adı"));
    EXPECT_EQ(w->periodEX()->valueC(QStringLiteral("Ay")).toInt(), 1);
    EXPECT_FALSE(stepTicked(*w, -3));
    EXPECT_FALSE(stepTicked(*w, -4));
    EXPECT_TRUE(stepTicked(*w, -1)) << "the statements still run";
    EXPECT_TRUE(w->action(QStringLiteral("Diger"))->isEnabled()) << "after-actions belong to interim periods";
    click(w->periodGrid(), 4, QStringLiteral("Adı"));
    EXPECT_FALSE(stepTicked(*w, -3));
    EXPECT_FALSE(stepTicked(*w, -4));
    EXPECT_FALSE(w->action(QStringLiteral("Diger"))->isEnabled());
    saveScreenshot(w.get(), QStringLiteral("donem_sonu.png"));
}

TEST_P(MonthEndWindow, AGroupFoldedAwayRunsNoneOfItsSteps)
{
    auto w = open(4);
    click(w->periodGrid(), 4, QStringLiteral("Adı"));
    GridControl *g = w->mainGrid();
    // The group is searched by its first row, because the number of groups before it is not fixed
    // by the test. The -1 stays when none matches, and the assertion below stops the test before
    // it is used as an index.
    int header = -1;
    for (int h = 0; h < g->groupHeaders().size(); ++h)
        if (w->mainEX()->valueRC(g->groupHeaders().at(h).firstRow, QStringLiteral("RowID")).toInt() == -3)
            header = h;
    ASSERT_GE(header, 0);
    // Checked before folding; without it, a step that had never been ticked would make the
    // expectation after the click pass for nothing.
    ASSERT_TRUE(stepTicked(*w, -3));
    const QRect mark = g->tableView()->expandMarkRect(g->groupHeaderModelRow(header));
    ASSERT_FALSE(mark.isEmpty());
    QTest::mouseClick(g->tableView()->viewport(), Qt::LeftButton, {}, mark.center());
    EXPECT_FALSE(g->groupExpanded(header));
    EXPECT_FALSE(stepTicked(*w, -3));
    EXPECT_TRUE(stepTicked(*w, -4)) << "the other groups keep theirs";
}

TEST_P(MonthEndWindow, OkIsPressableOnlyForAPeriodThatMayRun)
{
    const struct
    {
        const char *what;
        int period;
        int posted;  // 0 none, 1 an active voucher of the period's source, 2 a cancelled one
        bool repeat, periodEndTemplate;
        int printedMonth;
        bool ok, cancel;
    } cases[] = {
        {"year end, nothing posted", 4, 0, false, false, 0, true, false},
        {"year end already posted", 4, 1, false, false, 0, false, true},
        {"posted, repeat ticked", 4, 1, true, false, 0, true, true},
        {"only a cancelled run", 4, 2, false, false, 0, true, false},
        {"interim without templates", 1, 0, false, false, 0, false, false},
        {"interim with a template", 1, 0, false, true, 0, true, false},
        {"inside the printed journal", 4, 0, false, false, 12, false, false},
        {"interim printed, year end open", 4, 0, false, false, 3, true, false},
    };
    for (const auto &c : cases) {
        // Each case starts from the same book: the voucher and the templates of the previous case
        // are removed, while the fixture's vouchers with lower numbers stay. The window is built
        // anew after the data is in place.
        run(QStringLiteral("DELETE FROM MUH_YevmiyeAna WHERE RowID >= 900"));
        run(QStringLiteral("DELETE FROM MUH_SihirbazAna"));
        // The last day of the month is found by going one month on from its first day and one day
        // back: 12 gives 31.12.2024, which covers the year end, and 3 gives 31.03.2024, which
        // leaves it open. With 0 no printed journal is recorded.
        run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"),
            {c.printedMonth ? qx::dayNumber(QDate(2024, c.printedMonth, 1).addMonths(1).addDays(-1)) : 0.0});
        if (c.posted)
            run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Kaynak Program] ) VALUES ( 900, ?, ?, 4, ? )"),
                {c.posted == 1 ? -1 : 0, qx::dayNumber(QDate(2024, 12, 31)), c.period + 3});
        if (c.periodEndTemplate)
            run(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi], [Sihirbaz Grup], [Sıralama] ) "
                               "VALUES ( 1, 'Satışları kapat', 4, 100, 1 )"));
        auto w = open(4);
        click(w->periodGrid(), c.period, QStringLiteral("Adı"));
        if (c.repeat)
            menu(*w, QStringLiteral("Dönem_Sonu_İşlemi_Varsa_Tekrarla"));
        EXPECT_EQ(w->Kmt()->isEnabled(), c.ok) << c.what;
        EXPECT_EQ(w->action(QStringLiteral("Kapanışları_İptal_Et"))->isEnabled(), c.cancel) << c.what;
    }
}

TEST_P(MonthEndWindow, RentOkNeedsATickedMonthAndContractAndPostsTheTickedMonths)
{
    run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
    run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));  // written around the voucher numbers
    contract(1, "Depo");
    contract(2, "Ofis");
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {qx::dayNumber(QDate(2024, 1, 31))});
    auto w = open(2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Otomatik Kira Kayıtları"));
    EXPECT_EQ(w->mainGrid()->rowCount(), 2);
    EXPECT_FALSE(w->Kmt()->isEnabled()) << "no month ticked";
    tick(w->periodGrid(), 1);  // January lies inside the printed journal
    EXPECT_FALSE(w->Kmt()->isEnabled());
    tick(w->periodGrid(), 3);
    EXPECT_TRUE(w->Kmt()->isEnabled());
    // The contracts start out ticked, so one click on the header clears them all. A ticked month
    // is not enough for OK, and ticking the second contract alone brings it back.
    clickHeader(w->mainGrid(), QStringLiteral("Check"));  // every contract unticked
    EXPECT_FALSE(w->Kmt()->isEnabled());
    tick(w->mainGrid(), 2);
    EXPECT_TRUE(w->Kmt()->isEnabled());
    saveScreenshot(w.get(), QStringLiteral("kira.png"));
    QTest::mouseClick(w->Kmt(), Qt::LeftButton);
    // One voucher only: contract 2 for March, on its day 15, with 750. January was ticked as well
    // but lies inside the printed journal, and contract 1 was left unticked.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT SpclTag, Tarih, [Borç] FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 2")),
              QStringLiteral("[KR:2]|%1|750").arg(qx::dayNumber(QDate(2024, 3, 15))));
    EXPECT_EQ(messages->lastText(), QStringLiteral("Seçilen ay(lar)a kira kayıtları yapıldı."));
    // The header ticks every month the year's window reaches after the printed journal.
    clickHeader(w->periodGrid(), QStringLiteral("Check"));
    int ticked = 0;
    for (int r = 1; r <= 12; ++r)
        ticked += w->periodEX()->ubValues(QStringLiteral("Check"), r).toString() == QLatin1String("True") ||
                  w->periodEX()->ubValues(QStringLiteral("Check"), r).toInt() != 0;
    // Twelve months less January, which the journal printed up to 31.01.2024 shuts out.
    EXPECT_EQ(ticked, 11);
}

TEST_P(MonthEndWindow, ARentMonthOutsideThePeriodsShowsTheContractsPeriodsBeforeItsVoucher)
{
    run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
    run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    contract(1, "Depo");
    // The contract's only period is moved to 2023 with an increase of 10, so May 2024 falls
    // outside it. A period for the next year has to be added first, with 750 raised by 10 percent
    // to 825, the amount the voucher is expected to carry.
    run(QStringLiteral("UPDATE MUH_KiraDetay SET [İlk Tarih] = ?, [Son Tarih] = ?, [Artış Oranı] = 10"),
        {qx::dayNumber(QDate(2023, 1, 1)), qx::dayNumber(QDate(2023, 12, 31))});
    auto w = open(2);
    tick(w->periodGrid(), 5);
    int periods = 0;
    const QString caption = closingModal<FrmMuhDSonuFormsY>([&] { QTest::mouseClick(w->Kmt(), Qt::LeftButton); },
                                                            [&](FrmMuhDSonuFormsY *y) { periods = y->grid(1)->rowCount(); });
    EXPECT_EQ(caption, QStringLiteral("Depo"));
    EXPECT_EQ(periods, 2) << "the year before and the one added";
    EXPECT_EQ(yearRows(QStringLiteral("SELECT Tarih, [Borç] FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 2")),
              QStringLiteral("%1|825").arg(qx::dayNumber(QDate(2024, 5, 15))));
}

TEST_P(MonthEndWindow, TheYearEndRunsFromOkAndShowsItsVouchers)
{
    auto w = open(4);
    click(w->periodGrid(), 4, QStringLiteral("Adı"));
    ASSERT_TRUE(w->Kmt()->isEnabled());
    const QString caption = closingModal<FrmMuhDSonuFormsY>([&] { QTest::mouseClick(w->Kmt(), Qt::LeftButton); });
    EXPECT_EQ(caption, QStringLiteral("01.01.2024 - 31.12.2024 Dönemi Kapanışları"));
    // Rows are joined with ";" in this text, so a plain "5|0" means exactly one closing voucher,
    // with debit and credit equal. The 7 is row 4 of the periods plus 3.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT [Fiş Tipi], [Borç] - [Alacak] FROM MUH_YevmiyeAna WHERE [Kaynak Program] = 7")),
              QStringLiteral("5|0"));
    EXPECT_FALSE(w->Kmt()->isEnabled()) << "the period has its closing now";
}

TEST_P(MonthEndWindow, TheVatModeListsTheActiveOffsetVouchersOfTheTickedPeriods)
{
    // Two active vouchers in March and April and a cancelled one in March. Ticking March must list
    // 901 alone, which shows both the month and the cancelled state being filtered.
    for (const auto &[id, date, active] : {std::tuple{901, QDate(2024, 3, 31), true}, std::tuple{902, QDate(2024, 4, 30), true},
                                           std::tuple{903, QDate(2024, 3, 31), false}})
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, [Referans No], Kontrol, Tarih, [Açıklama], [Borç], [Alacak], [Fiş Tipi], "
                           "[Kaynak Program] ) VALUES ( ?, ?, ?, ?, 'Kdv Mahsubumuz', 180, 180, 4, 3 )"),
            {id, id, active ? -1 : 0, qx::dayNumber(date)});
    run(QStringLiteral("DELETE FROM MUH_SihirbazAna WHERE [Sihirbaz Tipi] = 3"));  // the shipped offset template
    auto w = open(3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Otomatik KDV Mahsup İşlemleri"));
    EXPECT_EQ(w->periodGrid()->rowCount(), 12);
    EXPECT_EQ(w->mainGrid()->rowCount(), 0);
    tick(w->periodGrid(), 3);
    ASSERT_EQ(w->mainGrid()->rowCount(), 1);
    EXPECT_EQ(w->mainEX()->valueRC(1, QStringLiteral("Referans No")).toInt(), 901);
    EXPECT_FALSE(w->Kmt()->isEnabled()) << "no offset template";
    saveScreenshot(w.get(), QStringLiteral("kdv_mahsup.png"));
    tick(w->periodGrid(), 4);
    EXPECT_EQ(w->mainGrid()->rowCount(), 2);
    // The template is added while the window is open. The next tick turns April off again, so the
    // list drops from 2 rows to 1, and OK becomes enabled because the template is looked up afresh
    // at that point.
    run(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi] ) VALUES ( -1, 'Kdv', 3 )"));
    tick(w->periodGrid(), 4);
    EXPECT_EQ(w->mainGrid()->rowCount(), 1);
    EXPECT_TRUE(w->Kmt()->isEnabled());
}

TEST_P(MonthEndWindow, TheVatModeOffsetsTheTickedMonthFromOk)
{
    run(QStringLiteral("DELETE FROM MUH_YevmiyeDetay"));
    run(QStringLiteral("DELETE FROM MUH_YevmiyeAna"));
    // A sale of 1000 with 180 VAT, 1180 in total; 0 marks the debit side and 1 the credit side.
    // The 180 on 391.01 is the balance the offset has to clear.
    voucher(902, QDate(2024, 2, 15), 4, 0, QStringLiteral("Satış faturası"),
            {{QStringLiteral("120.1.001"), 0, 1180}, {QStringLiteral("600.01"), 1, 1000}, {QStringLiteral("391.01"), 1, 180}});
    // Output VAT closed against cash.
    for (const auto &[row, code, kind, ba, deger] :
         {std::tuple{1, "391.01", 3, 0, ""}, std::tuple{2, "100.01", 1, 1, "={1}"}})
        run(QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], [Tutar Tipi], BA, [Değer] ) "
                           "VALUES ( ?, -1, True, ?, ?, ?, ? )"),
            {row, QString::fromUtf8(code), kind, ba, QString::fromUtf8(deger)});
    auto w = open(3);
    tick(w->periodGrid(), 2);
    ASSERT_TRUE(w->Kmt()->isEnabled());
    QTest::mouseClick(w->Kmt(), Qt::LeftButton);
    EXPECT_EQ(yearRows(QStringLiteral("SELECT YA.Tarih, YD.[Hesap Kodu], YD.BA, YD.Tutar FROM MUH_YevmiyeAna YA INNER JOIN MUH_YevmiyeDetay "
                                      "YD ON YA.RowID = YD.YevmiyeRowID WHERE YA.[Kaynak Program] = 3 ORDER BY YD.RowID")),
              QStringLiteral("%1|391.01|0|180;%1|100.01|1|180").arg(qx::dayNumber(QDate(2024, 2, 29))));
    EXPECT_EQ(w->mainGrid()->rowCount(), 1) << "the posted offset listed";
}

TEST_P(MonthEndWindow, TemplatePreparationOpensInTheWindowsKind)
{
    for (int mode : {3, 4}) {
        auto w = open(mode);
        QString kind;
        const QString title = closingModal<FrmMuhSihHazir>([&] { QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier); },
                                                           [&](FrmMuhSihHazir *s) { kind = QString::number(s->formType()); });
        EXPECT_FALSE(title.isEmpty()) << mode;
        // The text is filled only inside the template window, so it also stays empty, and fails
        // here, if Ctrl+S opened nothing.
        EXPECT_EQ(kind, QString::number(mode));
        EXPECT_TRUE(w->isVisible()) << "back in the month-end window";
    }
}

QUXOR_ENGINE_SUITE(MonthEndWindow);

class MonthEndMenu : public MuhMainWindowFixture
{
};

TEST_F(MonthEndMenu, TheThreeKeysOpenTheWindowInTheirModes)
{
    // The contract is inserted before applyFirmState() runs, so that the main window's state is
    // worked out with a rent contract already in the book.
    MuhFixture::yearExec(QStringLiteral("INSERT INTO MUH_KiraAna ( rowId, [Açıklama] ) VALUES ( 1, 'Depo' )"));
    MuhMukellef::applyFirmState(*w_);
    for (const auto &[key, title] : {std::pair{"Otomatik_Kira_Kayıtları", "Otomatik Kira Kayıtları"},
                                     std::pair{"Otomatik_Kdv_Mahsup_İşlemleri", "Otomatik KDV Mahsup İşlemleri"},
                                     std::pair{"Donem_Sonu_Otomatik_Kapanış_İşlemleri", "Dönemsonu Kapanış İşlemleri"}}) {
        const QString seen =
            closingModal<FrmMuhDSonuForms>([&] { w_->CtlForm1->MenuEmulateClick(QString::fromUtf8(key)); });
        EXPECT_EQ(seen, QString::fromUtf8(title)) << key;
    }
}

TEST_F(MonthEndMenu, TheChartFromItsMenuClosesTheWindowAndOpensTheChart)
{
    // The opener is a lambda without captures, so its counter has to be static. A static keeps its
    // value when the test is repeated in one process, hence the reset below it.
    static int opened;
    opened = 0;
    FrmMuh_Ana::setGoToOpener(1, [](FrmMuh_Ana &) { ++opened; });
    // A QPointer turns null when its object is destroyed, so it can show after the run that the
    // window was really deleted and not just hidden. It starts out null too; the count of 1 shows
    // that the key was in fact sent.
    QPointer<FrmMuhDSonuForms> seen;
    QTimer poll;
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *s = qobject_cast<FrmMuhDSonuForms *>(QApplication::activeModalWidget());
        if (!s || !s->isVisible() || QThread::currentThread()->loopLevel() <= level)
            return;
        // A window shortcut fires only in the active window: under load the
        // activation can come after the window shows.
        if (!s->isActiveWindow()) {
            s->activateWindow();
            return;
        }
        poll.stop();
        // Remembered before the key is sent, because the key closes the window and the pointer
        // must not be touched afterwards.
        seen = s;
        QTest::keyClick(s, Qt::Key_F2, Qt::ShiftModifier);  // "Hesap Planı"
    });
    poll.start(30);
    w_->CtlForm1->MenuEmulateClick(QStringLiteral("Donem_Sonu_Otomatik_Kapanış_İşlemleri"));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(seen.isNull()) << "the main window unloads it";
}

}  // namespace
