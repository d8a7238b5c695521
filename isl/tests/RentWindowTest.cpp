// "Otomatik Kira Kayıtları" of 2018: "&TAMAM" only while a month and a
// contract are ticked, the ticked month booked once for the contract with the
// completion message, and a contract without periods named instead.

#include "IslFixture.h"

#include "isl/FrmIslKira.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace {

class RentWindow : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        // A fatal failure or a skip in the base SetUp ends only that function, so it has to be
        // asked for here before the year is opened.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        // Contract 1 books on day 5 and has one period of 2000 with 18 percent VAT, which is 360.
        // Contract 2 has no row in ISL_KiraDetay, and the first test needs it that way.
        for (const char *sql : {"INSERT INTO ISL_KiraAna ( RowId, [Açıklama], [Kayıt Günü] ) VALUES ( 1, 'Dükkan Kirası', 5 ), "
                                "( 2, 'Depo', 1 )",
                                "INSERT INTO ISL_KiraDetay ( RowID, KiraID, [İlk Tarih], [Son Tarih], Giderler, [Kdv Oran1], "
                                "[Kdv Tutar1], [Evrak Tipi], Grup ) VALUES ( 1, 1, 43101, 43465, 2000, 18, 360, 1, 1 )"})
            ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), QString::fromUtf8(sql))) << sql;
    }
    static int count(const QString &sql) { return ServiceDb::value(mdlQuxorDB::puCn_ado(1), sql).toInt(); }
};

TEST_P(RentWindow, TheTickedMonthIsBookedOnceForTheTickedContracts)
{
    // Stands before the window so that a message raised by load() is already caught and can
    // explain a failed load.
    qx::ScriptedMessages messages;
    FrmIslKira w;
    ASSERT_TRUE(w.load()) << messages.lastText().toStdString();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Otomatik Kira Kayıtları"));
    ASSERT_EQ(w.aylar()->itemCount(), 12);
    ASSERT_EQ(w.kontratlar()->itemCount(), 2);
    EXPECT_FALSE(w.tamam()->isEnabled()) << "no month ticked";
    // The first argument picks the list (0 months, 1 contracts), the second the item counted from
    // 1, so this ticks March. The button comes on with no contract ticked by hand, so both
    // contracts start ticked.
    w.isaretle(0, 3, true);
    EXPECT_TRUE(w.tamam()->isEnabled());
    w.isaretle(1, 1, false);
    w.isaretle(1, 2, false);
    EXPECT_FALSE(w.tamam()->isEnabled()) << "no contract ticked";
    w.isaretle(1, 1, true);
    w.isaretle(1, 2, true);
    saveScreenshot(&w, QStringLiteral("FrmIslKira"));
    // The second click repeats the same booking. It must give the same message, yet the count
    // after the loop still expects a single row for contract 1.
    for (int pass = 0; pass < 2; ++pass) {
        QTest::mouseClick(w.tamam(), Qt::LeftButton);
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("Seçilen aylara kira kayıtları yapıldı ..."))) << messages.lastText().toStdString();
        EXPECT_TRUE(messages.lastText().contains(QStringLiteral("Depo (Mart)"))) << messages.lastText().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE KiraID = 1 AND [Evrak No] = '03. Ay' AND Giderler = 2000 "
                                   "AND [Kaynak Modül] = 1")),
              1);
    // The booking date is made of the ticked month and the contract's [Kayıt Günü]: March and 5
    // give 5 March 2018. Both sides are cut to whole days before they are compared.
    EXPECT_EQ(qint32(ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT Tarih FROM ISL_Gider WHERE KiraID = 1")).toDouble()),
              qint32(qx::dayNumber(QDate(2018, 3, 5))));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE KiraID = 2")), 0);
}

// A contract whose only period ended in February: booking March renews it,
// says so and shows both periods for checking before March is booked from
// the new one.
TEST_P(RentWindow, ARenewalIsSaidAndShownBeforeTheMonthIsBooked)
{
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1),
                                QStringLiteral("INSERT INTO ISL_KiraDetay ( RowID, KiraID, [İlk Tarih], [Son Tarih], [Artış Oranı], "
                                               "Giderler, [Evrak Tipi], Grup ) VALUES ( 2, 2, ?, ?, 10, 500, 1, 1 )"),
                                {qx::dayNumber(QDate(2017, 3, 1)), qx::dayNumber(QDate(2018, 2, 28))}));
    qx::ScriptedMessages messages;
    FrmIslKira w;
    ASSERT_TRUE(w.load()) << messages.lastText().toStdString();
    w.show();
    w.isaretle(0, 3, true);
    // Leaves contract 2 as the only one booked, so the first message and the periods window belong
    // to its renewal.
    w.isaretle(1, 1, false);
    QString caption;
    // Starts at -1 so that a window that never came up differs from one that came up with an empty
    // grid.
    int periods = -1;
    // The periods window is modal, so the click below does not return while it is open. The timer
    // fires inside that window's event loop, reads it and closes it, and so has to be started
    // before the click.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        // Other modal windows are passed over. The static_cast below relies on this object name.
        if (!m || m->objectName() != QStringLiteral("FrmIslKira1"))
            return;
        // Stopped before the window is read and closed, so that no later tick handles it a second
        // time.
        poll.stop();
        caption = m->windowTitle();
        periods = static_cast<FrmIslKira1 *>(m)->grid()->itemCount();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    poll.start();
    QTest::mouseClick(w.tamam(), Qt::LeftButton);
    poll.stop();
    // Has to be fatal, since first() below needs a list that is not empty.
    ASSERT_GE(messages.count(), 2);
    EXPECT_EQ(messages.shown().first().text, QStringLiteral("Kira Kontratı Yenileme Tarihi. Yeni Kaydı Kontrol Edin!..."));
    EXPECT_EQ(caption, QStringLiteral("Depo"));
    EXPECT_EQ(periods, 2);
    // The renewed period carries the 10 percent increase: 500 becomes 550, and March is booked
    // with the new amount.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE KiraID = 2 AND Giderler = 550 AND [Evrak No] = '03. Ay'")), 1);
}

}  // namespace

QUXOR_ENGINE_SUITE(RentWindow);
