/*
 * Drives the index window with real mouse and key events and compares what its grid shows with the
 * lookups in mdlDemirbas. The tests cover picking a month, plain viewing, typing a month into an
 * empty cell, and opening the window through the registered handler. The index table and the
 * handler live outside the window and outlast a single test, so the tests that touch them reset
 * them.
 */
#include "MuhFixture.h"

#include "muh/FrmMuhYiufe.h"
#include "muh/core/mdlDemirbas.h"
#include "common/helpers/MessageSeam.h"
#include "ui/grid/GridColumn.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <QtWidgets/QPushButton>

namespace {

class YiufeWindow : public MuhFixture
{
protected:
    // Waits until the window is active, since focus and key events sent earlier could miss it.
    void show(FrmMuhYiufe &w)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    int monthColumn(FrmMuhYiufe &w, const char *m) { return w.GridEX1()->columns().item(QString::fromUtf8(m))->index(); }
};

TEST_F(YiufeWindow, PickModePreselectsTheMonthAndGivesItsFirstDayAndIndex)
{
    FrmMuhYiufe w;
    w.setUfeSelect(true);
    w.setDescription(QStringLiteral("153|TİCARİ MALLAR"));
    w.setTarih(QDate(2005, 3, 15));
    show(w);
    EXPECT_EQ(w.chrome()->form()->caption(), "Yİ-Üfe Oranları");
    EXPECT_TRUE(w.Kmt(1)->isVisible());
    EXPECT_EQ(w.wrapper()->valueC(QStringLiteral("YIL")).toInt(), 2005);
    EXPECT_EQ(w.GridEX1()->col(), monthColumn(w, "Mart"));
    const double march = w.wrapper()->valueC(QStringLiteral("Mart")).toDouble();
    EXPECT_GT(march, 0);
    // Grid cell, lookup and literal must agree for 03/2005, so a grid whose columns slipped by a
    // month would be caught here.
    EXPECT_DOUBLE_EQ(march, mdlDemirbas::puUfeEndeks_dbl(2005, 3));
    EXPECT_DOUBLE_EQ(march, 120.27);
    EXPECT_TRUE(w.lbl_ufe()->text().contains(QStringLiteral("<b>153</b> TİCARİ MALLAR")));
    EXPECT_TRUE(w.lbl_ufe()->text().contains(QStringLiteral("2005.03"))) << w.lbl_ufe()->text().toStdString();
    QTest::qWait(800);  // the chrome's start-up mask
    saveScreenshot(&w, QStringLiteral("yiufe.png"));
    // The year column holds no month: nothing to confirm there.
    w.wrapper()->setCol(1);
    EXPECT_FALSE(w.Kmt(1)->isEnabled());
    w.wrapper()->setCol(monthColumn(w, "Mart"));
    // The button takes the click only because the grid is back on a month column; a disabled
    // button ignores it.
    QTest::mouseClick(w.Kmt(1), Qt::LeftButton);
    EXPECT_TRUE(w.isOK());
    EXPECT_EQ(w.tarih(), QDate(2005, 3, 1));
    EXPECT_DOUBLE_EQ(w.ufeKatsayi(), march);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(YiufeWindow, ViewModeShowsTheTableAloneAndAYearWithoutARowStaysOnTheFirst)
{
    FrmMuhYiufe w;
    show(w);
    EXPECT_FALSE(w.Kmt(1)->isVisible());
    EXPECT_FALSE(w.lbl_ufe()->isVisible());
    EXPECT_GE(w.wrapper()->rowCount(), 5);
    // The key goes to the inner widget that holds the focus, if there is one, because the grid is
    // a container around its table.
    QTest::keyClick(w.GridEX1()->focusWidget() ? w.GridEX1()->focusWidget() : w.GridEX1(), Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());

    FrmMuhYiufe p;
    p.setUfeSelect(true);
    p.setTarih(QDate(1990, 5, 1));
    show(p);
    // 1990 has no row in the table, so the grid stays on row 1, and cancelling below hands the
    // date back untouched.
    EXPECT_EQ(p.GridEX1()->row(), 1);
    QTest::mouseClick(p.Kmt(0), Qt::LeftButton);
    EXPECT_FALSE(p.isOK());
    EXPECT_EQ(p.tarih(), QDate(1990, 5, 1));
}

TEST_F(YiufeWindow, AMonthTheProgramDoesNotShipIsTypedKeptAndUsed)
{
    mdlDemirbas::puUfeTabloSifirla();
    // Proves that the table starts without 03/2015; otherwise the later 265.43 could be a leftover
    // rather than the typed value.
    ASSERT_DOUBLE_EQ(mdlDemirbas::puUfeEndeks_dbl(2015, 3), 0);
    FrmMuhYiufe w;
    show(w);
    GridControl *g = w.GridEX1();
    // Grid rows count from 1, so 0 means that the year was not found.
    int row2015 = 0, row2024 = 0;
    for (int r = 1; r <= w.wrapper()->rowCount(); ++r) {
        const int y = w.wrapper()->valueRC(r, QStringLiteral("YIL")).toInt();
        row2015 = y == 2015 ? r : row2015;
        row2024 = y == 2024 ? r : row2024;
    }
    ASSERT_GT(row2015, 0);
    ASSERT_GT(row2024, 0);
    // Types into a cell as the office does; true when an editor opened.
    const auto type = [&](int row, const char *month, const QString &text) {
        QTableView *v = g->tableView();
        // The grid's own row and column numbers differ from those of the model and the view, so
        // both are translated first.
        const QModelIndex ix = g->model()->index(g->modelRowOf(row), g->viewIndexOf(g->columns().item(QString::fromUtf8(month))));
        v->scrollTo(ix);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        QTest::keyClick(v, Qt::Key_F2);
        QLineEdit *le = nullptr;
        // An editor from an earlier call may still exist but be hidden, so only a visible one
        // counts. None at all means the cell is locked.
        for (QLineEdit *e : v->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible() && !le)
                le = e;
        if (!le)
            return false;
        le->selectAll();
        if (text.isEmpty())
            QTest::keyClick(le, Qt::Key_Delete);
        else
            QTest::keyClicks(le, text);
        // Tab leaves the cell and commits the text; the events are then processed so that the
        // checks see the result.
        QTest::keyClick(le, Qt::Key_Tab);
        QApplication::processEvents();
        return true;
    };
    ASSERT_TRUE(type(row2015, "Mart", QStringLiteral("265,43")));
    EXPECT_TRUE(w.isVisible()) << "typing a month does not close the window";
    EXPECT_DOUBLE_EQ(mdlDemirbas::puUfeEndeks_dbl(2015, 3), 265.43);
    EXPECT_EQ(mdlDemirbas::puUfeEksik_str(QDate(2015, 3, 10)), QString());
    // Kept for the next start: a fresh table reads it from the office's values.
    mdlDemirbas::puUfeTabloSifirla();
    EXPECT_DOUBLE_EQ(mdlDemirbas::puUfeEndeks_dbl(2015, 3), 265.43);
    // A shipped month takes no typing.
    EXPECT_FALSE(type(row2024, "Ocak", QStringLiteral("1")));
    EXPECT_DOUBLE_EQ(mdlDemirbas::puUfeEndeks_dbl(2024, 1), 3035.59);
    // A value that is no index is refused by name and the cell goes back.
    qx::ScriptedMessages m;
    ASSERT_TRUE(type(row2015, "Nisan", QStringLiteral("0")));
    // The scripted messages must exist before the typing, or a real message box would block the
    // test.
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.lastText(), QString::fromUtf8("04/2015 Yİ-ÜFE endeksi sıfırdan büyük bir sayı olmalı: 0"));
    EXPECT_DOUBLE_EQ(mdlDemirbas::puUfeEndeks_dbl(2015, 4), 0);
    EXPECT_EQ(mdlDemirbas::puUfeEksik_str(QDate(2015, 4, 1)), QString::fromUtf8("04/2015 Yİ-ÜFE endeksi tanımlı değil"));
    // Emptied, the typed month is gone again.
    ASSERT_TRUE(type(row2015, "Mart", QString()));
    EXPECT_DOUBLE_EQ(mdlDemirbas::puUfeEndeks_dbl(2015, 3), 0);
    saveScreenshot(&w, QStringLiteral("yiufe-typed.png"));
}

TEST_F(YiufeWindow, TheFixedAssetServicesOpenItThroughTheirHandler)
{
    FrmMuhYiufe::bind();
    QDate d(2006, 6, 30);
    bool seen = false;
    // The lookup below does not return until the window closes, so the timer is set first and
    // confirms the window from inside its event loop.
    QTimer::singleShot(50, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<FrmMuhYiufe *>(top); w && w->isVisible()) {
                seen = w->ufeSelect();
                w->confirm();
            }
    });
    const double v = mdlDemirbas::puDmrbsUfeOranTablosu_dbl(QStringLiteral("x"), &d);
    EXPECT_TRUE(seen);
    // The date is passed by pointer and comes back as the first day of the confirmed month.
    EXPECT_EQ(d, QDate(2006, 6, 1));
    EXPECT_DOUBLE_EQ(v, 136.58);
    // Removes the handler so that a later lookup does not open a window and wait.
    mdlDemirbas::setUfeWindowHandler({});
}

}  // namespace
