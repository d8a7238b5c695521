// The first VAT declaration from the general ledger's menu: "&Oku" and
// "&Hesapla" for all periods read the months from the journal through the
// year's definitions and calculate them down to the payable and carried VAT.
#include "MuhMainWindowFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/ServiceDb.h"
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/tests/BeyanWindowTestSupport.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

class Kdv1WorkbenchTest : public MuhMainWindowFixture
{
protected:
    void exec(const QString &sql, const QVariantList &p = {})
    {
        QString err;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, p, &err)) << sql.toStdString() << ": " << err.toStdString();
    }
    double vergi(int id, int donem)
    {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT Vergi FROM Byn_Kdv WHERE Id = ? AND [Dönem] = ?"),
                                {id, donem})
            .toDouble();
    }
    void voucher(int id, const QDate &d, int type, const QList<std::tuple<const char *, int, double>> &lines)
    {
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, True, ?, ? )"),
             {id, qx::dayNumber(d), type});
        int n = 0;
        for (const auto &[code, ba, amount] : lines)
            exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
                 {id * 10 + (++n), id, QString::fromUtf8(code), ba, amount});
    }
    // The books of the tests: 300 carried in from last year, January buys
    // more than it sells, February sells. Reads and calculates every period
    // through the workbench's buttons; false when it never opened.
    bool readAndCalculate(int donemAyari, const QString &shotName = QString())
    {
        if (auto f = MdlQuxorGenel::firmValues()) {
            auto v = std::make_shared<MdlQuxorGenel::FirmValues>(*f);
            v->setValue(QStringLiteral("Kdv Dönem"), donemAyari);
            MdlQuxorGenel::setFirmValues(v);
        }

    for (const char *c : {"190", "191", "391", "600", "600.01", "120", "153", "320", "500"})
        exec(QStringLiteral("DELETE FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {QString::fromUtf8(c)});
    for (const auto &[code, detail] : {std::pair{"190", true}, std::pair{"191", true}, std::pair{"391", true},
                                       std::pair{"600", false}, std::pair{"600.01", true}, std::pair{"120", true},
                                       std::pair{"153", true}, std::pair{"320", true}, std::pair{"500", true}})
        exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'H', ? )"),
             {QString::fromUtf8(code), detail ? -1 : 0});
    exec(QStringLiteral("UPDATE Byn_Kdv_Tanim SET [HKod Matrah] = '+600' WHERE [Tablo No] = 1 AND Kod = 5"));
    // 300 carried in from last year; January buys more than it sells, February sells.
    voucher(1, QDate(2024, 1, 1), 1, {{"190", 0, 300}, {"500", 1, 300}});
    voucher(2, QDate(2024, 1, 9), 4, {{"153", 0, 5000}, {"191", 0, 1000}, {"320", 1, 6000}});
    voucher(3, QDate(2024, 1, 20), 4, {{"120", 0, 2400}, {"600.01", 1, 2000}, {"391", 1, 400}});
    voucher(4, QDate(2024, 2, 5), 4, {{"120", 0, 12000}, {"600.01", 1, 10000}, {"391", 1, 2000}});

    QString shot;
    bool ran = false;
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<FrmQxrBeyan *>(t); b && b->isVisible()) {
                timer->stop();
                timer->deleteLater();
                QPointer<FrmQxrBeyan> p(b);
                QTimer::singleShot(50, [&, p] {
                    if (!p)
                        return;
                    beyantest::popupChoose(*p, 0, 1);  // Oku: Tümü
                    beyantest::popupChoose(*p, 1, 1);  // Hesapla: Tümü
                    ran = true;
                    p->periodGrid()->setRow(2);
                    p->GridDonem_Kdv_RowChange();
                    // The results in view: the row of line 41 made current.
                    if (clsGridEX *on = p->wrapper(QStringLiteral("Grid_KdvOn"))) {
                        GridControl *g = on->gridObject();
                        for (int r = 1; r <= g->rowCount(); ++r)
                            if (g->value(r, g->columns().item(QStringLiteral("ID"))).toInt() == 41)
                                on->setRow(r);
                    }
                    if (!shotName.isEmpty())
                        saveScreenshot(p, shotName);
                    QTest::keyClick(p->periodGrid()->tableView(), Qt::Key_Escape);
                });
                return;
            }
    });
    timer->start();
    w_->CtlForm1->MenuEmulateClick(QStringLiteral("Kdv1_Beyannamesi"));
        return ran;
    }
};

TEST_F(Kdv1WorkbenchTest, MonthlyPeriodsReadAndCalculatedFromTheBooks)
{
    ASSERT_TRUE(readAndCalculate(0, QStringLiteral("FrmQxrBeyan-kdv1-hesap.png")));
    // January: 400 calculated, 300 carried in and 1000 deductible: 900 carried on.
    EXPECT_EQ(vergi(1, 1), 0);
    EXPECT_EQ(vergi(29, 1), 400);
    EXPECT_EQ(vergi(32, 1), 300);
    EXPECT_EQ(vergi(34, 1), 1000);  // the delivered definition of 191
    EXPECT_EQ(vergi(108, 1), 0);
    EXPECT_EQ(vergi(37, 1), 1300);
    EXPECT_EQ(vergi(39, 1), 0);
    EXPECT_EQ(vergi(41, 1), 900);
    // February: 2000 calculated less the 900 carried: 1100 payable.
    EXPECT_EQ(vergi(32, 2), 900);
    EXPECT_EQ(vergi(39, 2), 1100);
    EXPECT_EQ(vergi(41, 2), 0);
    EXPECT_EQ(vergi(44, 2), 12000);
    // The months after carry nothing.
    EXPECT_EQ(vergi(32, 3), 0);
    EXPECT_EQ(vergi(39, 12), 0);
}

TEST_F(Kdv1WorkbenchTest, QuarterlyPeriodsTakeTheirMonthsTogether)
{
    ASSERT_TRUE(readAndCalculate(1));
    EXPECT_EQ(vergi(29, 1), 2400);
    EXPECT_EQ(vergi(32, 1), 300);
    EXPECT_EQ(vergi(37, 1), 1300);
    EXPECT_EQ(vergi(39, 1), 1100);
    EXPECT_EQ(vergi(41, 1), 0);
    EXPECT_EQ(vergi(43, 1), 12000);
    EXPECT_EQ(vergi(32, 2), 0);
    EXPECT_EQ(vergi(31, 4), 0);
    // Only four periods are calculated.
    EXPECT_EQ(ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT COUNT(*) FROM Byn_Kdv WHERE Id = 31 AND "
                                                                       "Vergi IS NOT NULL"))
                  .toInt(),
              4);
}

}  // namespace
