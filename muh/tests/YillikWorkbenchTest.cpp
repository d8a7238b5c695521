// The corporate tax declaration from the general ledger's menu: "&Oku" reads
// the year's profit from the income statement and the stamp duties,
// "&Hesapla" computes the tax and the domestic minimum tax; the four pages
// show their rows with the year markers of the captions as years.
#include "MuhMainWindowFixture.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_Tablo.h"
#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "qxrforms/beyan/core/BeyanAyar.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtCore/QDir>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

// Works on the year connection of the main window fixture and fetches it for each statement
// instead of keeping a reference.
class YillikWorkbenchTest : public MuhMainWindowFixture
{
protected:
    void exec(const QString &sql, const QVariantList &p = {})
    {
        QString err;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, p, &err)) << sql.toStdString() << ": " << err.toStdString();
    }
    // Reads the stored amount straight from the table, so the checks do not depend on how a grid
    // formats it.
    QVariant tutar(int ref)
    {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT Tutar FROM Byn_Yillik_20 WHERE Ref = ?"), {ref});
    }
    // Takes lines as account, BA and amount; the caller has to make them balance. Line ids start
    // at id * 10 + 1, so voucher 2 gets 21 and 22. With consecutive voucher ids an eleventh line
    // would run into the next voucher's numbers.
    void voucher(int id, const QDate &d, const QList<std::tuple<const char *, int, double>> &lines)
    {
        exec(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, True, ?, 4 )"),
             {id, qx::dayNumber(d)});
        int n = 0;
        for (const auto &[code, ba, amount] : lines)
            exec(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar ) VALUES ( ?, ?, ?, ?, ? )"),
                 {id * 10 + (++n), id, QString::fromUtf8(code), ba, amount});
    }
};

TEST_F(YillikWorkbenchTest, CorporateYearReadCalculatedAndItsFourPages)
{
    if (auto f = MdlQuxorGenel::firmValues()) {
        // The current values are shared, so a copy is changed and then set as a whole; other
        // holders of the old object do not see the edit.
        auto v = std::make_shared<MdlQuxorGenel::FirmValues>(*f);
        v->setValue(QString::fromUtf8("Vergi Türü"), 1);
        v->setValue(QString::fromUtf8("Geçici Vergi Oranı"), QStringLiteral("25"));
        MdlQuxorGenel::setFirmValues(v);
    }
    // The accounts are removed first, so the inserts below neither duplicate a code nor inherit an
    // earlier definition.
    for (const char *c : {"600", "600.01", "621", "120", "153"})
        exec(QStringLiteral("DELETE FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {QString::fromUtf8(c)});
    for (const auto &[code, detail] : {std::pair{"600", false}, std::pair{"600.01", true}, std::pair{"621", true},
                                       std::pair{"120", true}, std::pair{"153", true}})
        exec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, 'H', ? )"),
             {QString::fromUtf8(code), detail ? -1 : 0});
    // Sales of 10000 less a cost of 2000 give the year's profit of 8000 that the expected amounts
    // build on. The sale is posted to 600.01, the detail account, not to its parent 600.
    voucher(1, QDate(2024, 2, 10), {{"120", 0, 10000}, {"600.01", 1, 10000}});
    voucher(2, QDate(2024, 11, 5), {{"621", 0, 2000}, {"153", 1, 2000}});
    qx::DbStatus st;
    // The income statement has to be filled before the declaration opens, as the profit is read
    // from it.
    ASSERT_EQ(MdlMuhasebe::Tablo_GelirOku(4, false, &st), 0) << st.message.toStdString();
    exec(QStringLiteral("UPDATE Byn_Yillik_20 SET Tutar = 400 WHERE Ref = 5002"));  // last year's loss, typed
    // The attachments' stamp duties, which the office types for the declaration's day.
    ASSERT_TRUE(BeyanAyar::damgaYaz({{QStringLiteral("BEYANNAME/KURUM-GELIR/EK-BILANCO"), 100},
                                     {QStringLiteral("BEYANNAME/KURUM-GELIR/EK-GLRTABLO"), 50}},
                                    QDate(2025, 1, 1)));

    bool ran = false;
    QStringList basliklar;
    // Five entries let pages 1 to 4 index the array directly.
    int sayfaSatir[5] = {0, 0, 0, 0, 0};
    // The menu call further down does not return until the declaration is closed, so a timer looks
    // for the window every 10 ms and does the work from inside that call. The lambdas use the
    // test's locals by reference and rely on this.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<FrmQxrBeyan *>(t); b && b->isVisible()) {
                // Stopped before the work is queued; otherwise the next tick would find the same
                // window and start a second run.
                timer->stop();
                timer->deleteLater();
                // The window could be closed during the 50 ms delay; the guarded pointer then
                // turns null and the step is skipped.
                QPointer<FrmQxrBeyan> p(b);
                QTimer::singleShot(50, [&, p] {
                    if (!p)
                        return;
                    // The one period: the buttons read and calculate it at once.
                    QTest::mouseClick(p->kmtPopUp(0), Qt::LeftButton);
                    // Calculating comes second because it works on the amounts the first button
                    // has read.
                    QTest::mouseClick(p->kmtPopUp(1), Qt::LeftButton);
                    ran = true;
                    QImage all(p->width() * 2, p->height() * 2, QImage::Format_ARGB32);
                    all.fill(Qt::white);
                    QPainter painter(&all);
                    for (int i = 1; i <= 4; ++i) {
                        p->setAktifSayfa(i);
                        // Lets the page switch take effect before rows are counted and the page is
                        // grabbed.
                        QApplication::processEvents();
                        if (clsGridEX *gx = p->wrapper(QStringLiteral("Grid_Yillik%1").arg(i))) {
                            GridControl *g = gx->gridObject();
                            sayfaSatir[i] = g->rowCount();
                            for (int r = 1; r <= g->rowCount() && i == 1; ++r)
                                basliklar << g->displayText(r, g->columns().item(QString::fromUtf8("Açıklama")));
                        }
                        // Places the pages in a two by two picture: page 3 gives column 0 and row
                        // 1, the lower left.
                        painter.drawPixmap(((i - 1) % 2) * p->width(), ((i - 1) / 2) * p->height(), p->grab());
                    }
                    // The painter has to let go of the image before it is saved.
                    painter.end();
                    const QString build = qEnvironmentVariable("QUXOR_BUILD_DIR");
                    const QString dir = build.isEmpty() ? QStringLiteral(QUXOR_SCREENSHOT_DIR) : build + QStringLiteral("/screenshots");
                    QDir().mkpath(dir);
                    all.save(dir + QStringLiteral("/FrmQxrBeyan-kurumlar.png"));
                    // Closes the declaration, which lets the menu call return.
                    QTest::keyClick(p->periodGrid()->tableView(), Qt::Key_Escape);
                });
                return;
            }
    });
    timer->start();
    w_->CtlForm1->MenuEmulateClick(QString::fromUtf8("Kurumlar_Gelir_Vergisi_Beyannamesi"));
    // Without this a window that did not appear would show up only as a string of wrong counts and
    // amounts.
    ASSERT_TRUE(ran);
    for (int i = 1; i <= 4; ++i)
        EXPECT_GT(sayfaSatir[i], 0) << i;
    EXPECT_TRUE(basliklar.contains(QString::fromUtf8("2023 Yılı Zararı (Diğer)")));
    EXPECT_FALSE(basliklar.join(QString()).contains(QStringLiteral("[Year")));
    // The profit of 8000 less the typed loss of 400 gives 7600, and 25 percent of that is 1900.
    // The 800 in 5061 is a tenth of the 8000 in 5060; it is below 1900, and 5082 holds 1900.
    const struct {
        int ref;
        double tutar;
    } cases[] = {
        {5013, 8000}, {5014, 0},    {5035, 8000}, {5036, 400},  {5038, 400}, {5039, 7600}, {5063, 7600},
        {5123, 7600}, {5074, 1900}, {5060, 8000}, {5061, 800},  {5082, 1900}, {5114, 1048.20},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(tutar(c.ref).toDouble(), c.tutar) << c.ref;
}

}  // namespace
