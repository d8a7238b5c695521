// The provisional declaration from the general ledger's menu: "&Oku" and
// "&Hesapla" for all quarters through the delivered definitions, the front
// grid in the definitions' order with computed lines locked, a typed amount
// taking the sign of its line, and the earnings distribution below.
#include "MuhMainWindowFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/tests/BeyanWindowTestSupport.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>

#include <gtest/gtest.h>

namespace {

// Helpers to fill the year's book with small vouchers and to read the calculated declaration back
// from the database, so that the test can compare stored amounts and not just what the grid shows.
class GeciciWorkbenchTest : public MuhMainWindowFixture
{
protected:
    // The assertion leaves this helper but not the test that called it; a failed statement is
    // reported with its SQL and the run goes on.
    void exec(const QString &sql, const QVariantList &p = {})
    {
        QString err;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, p, &err)) << sql.toStdString() << ": " << err.toStdString();
    }
    // Hands back a QVariant and not a number, because the test has to tell an empty amount from a
    // zero one.
    QVariant tutar(int ref, int donem)
    {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(1), QString::fromUtf8("SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = ? AND [Dönem] = ?"),
                                {ref, donem});
    }
    void voucher(int id, const QDate &d, const QList<std::tuple<const char *, int, double>> &lines)
    {
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, True, ?, 4 )"),
             {id, qx::dayNumber(d)});
        // Line ids come from the voucher id: voucher 2 gets 21 and 22. They stay apart from the
        // next voucher's ids for up to ten lines.
        int n = 0;
        for (const auto &[code, ba, amount] : lines)
            exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
                 {id * 10 + (++n), id, QString::fromUtf8(code), ba, amount});
    }
    // The grid row of a line, 0 when not shown.
    static int satir(GridControl *g, int ref)
    {
        // Rows start at 1, which leaves 0 free for "not found" and lets callers write the search
        // straight into an if condition.
        for (int r = 1; r <= g->rowCount(); ++r)
            if (g->value(r, g->columns().item(QStringLiteral("Ref"))).toInt() == ref)
                return r;
        return 0;
    }
};

TEST_F(GeciciWorkbenchTest, QuartersReadAndCalculatedAndTheEarningsDistributionShown)
{
    // The values are copied, changed and set again, so whoever holds the old object does not see
    // it change. The rate of 15 percent is the base of the amounts checked at the end.
    if (auto f = MdlQuxorGenel::firmValues()) {
        auto v = std::make_shared<MdlQuxorGenel::FirmValues>(*f);
        v->setValue(QString::fromUtf8("Vergi Türü"), 0);
        v->setValue(QString::fromUtf8("Geçici Vergi Oranı"), QStringLiteral("15"));
        MdlQuxorGenel::setFirmValues(v);
    }
    // The accounts are removed before they are inserted, so the test decides their detail flag
    // whatever the chart held before.
    for (const char *c : {"600", "600.01", "621", "120", "153", "193", "102"})
        exec(QStringLiteral("DELETE FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {QString::fromUtf8(c)});
    // 600 is a heading and its sales are booked on 600.01; the other codes take postings
    // themselves.
    for (const auto &[code, detail] : {std::pair{"600", false}, std::pair{"600.01", true}, std::pair{"621", true},
                                       std::pair{"120", true}, std::pair{"153", true}, std::pair{"193", true},
                                       std::pair{"102", true}})
        exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'H', ? )"),
             {QString::fromUtf8(code), detail ? -1 : 0});
    // The first quarter in numbers: sales of 10000 less costs of 2000 leave 8000; 15 percent of
    // that is 1200; less the 150 on account 193, 1050 remains to be paid.
    voucher(1, QDate(2024, 2, 10), {{"120", 0, 10000}, {"600.01", 1, 10000}});
    voucher(2, QDate(2024, 3, 5), {{"621", 0, 2000}, {"153", 1, 2000}});
    voucher(3, QDate(2024, 3, 20), {{"193", 0, 150}, {"102", 1, 150}});
    // The office's activity code of the sales (with a leading zero, written as a number).
    exec(QString::fromUtf8("UPDATE Byn_Gec_Tanim_20 SET [Faaliyet Kodu] = '0471101' WHERE Ref = 150"));
    qx::DbStatus st;
    ASSERT_EQ(MdlMuhasebe::Tablo_GelirOku(1, false, &st), 0) << st.message.toStdString();

    // The callbacks fill these by reference. They stay valid because the menu call further down
    // does not return until the window is closed.
    bool ran = false;
    QString solBaslik, kilitli;
    int gecSatir = 0, dagilimSatir = 0, sira64 = 0, sira55 = 0;
    // The menu call blocks in the window's own event loop, so the window has to be driven from a
    // timer that waits for it to appear.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<FrmQxrBeyan *>(t); b && b->isVisible()) {
                // Stopped at once, or the next tick would find the same window and start a second
                // run. It is deleted later because this code runs inside its own signal.
                timer->stop();
                timer->deleteLater();
                // The window may be gone when the delayed call comes; the guarded pointer is then
                // null and the call does nothing.
                QPointer<FrmQxrBeyan> p(b);
                QTimer::singleShot(50, [&, p] {
                    if (!p)
                        return;
                    beyantest::popupChoose(*p, 0, 1);  // Oku: Tümü
                    beyantest::popupChoose(*p, 1, 1);  // Hesapla: Tümü
                    ran = true;
                    clsGridEX *on = p->wrapper(QStringLiteral("Grid_GecOn"));
                    clsGridEX *dg = p->wrapper(QStringLiteral("Grid_GecKzncDglm"));
                    if (!on || !dg)
                        return;
                    GridControl *g = on->gridObject();
                    // Row counts and positions are taken before anything is typed, so they
                    // describe the grid as the calculation left it.
                    gecSatir = g->rowCount();
                    dagilimSatir = dg->gridObject()->rowCount();
                    sira64 = satir(g, 64);
                    sira55 = satir(g, 55);
                    solBaslik = p->pane(2) ? p->pane(2)->windowTitle() : QString();
                    // With updating allowed, a typed deduction takes its line's sign; a computed line takes no typing.
                    p->action(QString::fromUtf8("Güncellemeye İzin Ver/Verme"))->trigger();
                    if (const int r = satir(g, 32))
                        typeInto(*g, r, QStringLiteral("Tutar"), QStringLiteral("-300"));
                    if (const int r = satir(g, 55)) {
                        // Types 1 over the computed 1050 and reads the cell back; the old amount
                        // must still be there.
                        typeInto(*g, r, QStringLiteral("Tutar"), QStringLiteral("1"));
                        kilitli = g->value(r, g->columns().item(QStringLiteral("Tutar"))).toString();
                    }
                    EXPECT_TRUE(on->rebindBefore());
                    if (const int r = satir(g, 55))
                        on->setRow(r);
                    saveScreenshot(p, QStringLiteral("FrmQxrBeyan-gecici.png"));
                    // Escape closes the window, which lets the menu call below return and the
                    // checks run.
                    QTest::keyClick(p->periodGrid()->tableView(), Qt::Key_Escape);
                });
                return;
            }
    });
    // Must be started before the menu call, as nothing after that call runs while the window is
    // open.
    timer->start();
    w_->CtlForm1->MenuEmulateClick(QString::fromUtf8("Geçici_Vergi_Beyannamesi"));
    // Shows that the callback got through both menu choices; without it the values below would
    // still be their initial ones.
    ASSERT_TRUE(ran);
    EXPECT_GT(gecSatir, 40);
    EXPECT_EQ(dagilimSatir, 4);
    EXPECT_EQ(solBaslik, QString::fromUtf8("Kazanç Dağılımı"));
    EXPECT_LT(sira64, sira55);  // the definitions' order, not the line numbers'
    EXPECT_EQ(kilitli, QStringLiteral("1050"));
    EXPECT_DOUBLE_EQ(tutar(64, 1).toDouble(), 8000);
    EXPECT_DOUBLE_EQ(tutar(55, 1).toDouble(), 1050);
    EXPECT_TRUE(tutar(55, 4).isNull());  // the later quarters pay nothing twice
    EXPECT_TRUE(tutar(107, 4).isNull());
    // The 1200 is the 15 percent of 8000 from the first quarter, here with a minus sign.
    EXPECT_DOUBLE_EQ(tutar(51, 4).toDouble(), -1200);
    EXPECT_DOUBLE_EQ(tutar(32, 1).toDouble(), 300);
    // The leading zero of '0471101' is lost when the code is written as a number, so 471101 is
    // expected.
    EXPECT_EQ(ServiceDb::value(mdlQuxorDB::puCn_ado(1),
                               QString::fromUtf8("SELECT [Faaliyet Kodu] FROM Byn_Gec_On_20 WHERE Ref = 150 AND [Dönem] = 1"))
                  .toString(),
              QStringLiteral("471101"));
    EXPECT_DOUBLE_EQ(tutar(150, 1).toDouble(), 10000);
}

}  // namespace
