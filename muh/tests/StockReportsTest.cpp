// The stock reports from the ledger's menu: the inventory through its
// template (values and FIFO layers as printed), a missing template told
// with the temporary stock database still removed, and the movement detail
// and stock list previews.
#include "BookFixture.h"

#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "reports/StokRapor.h"

#include "common/services/MdlQuxorGenel_Firm.h"
#include "reports/FrmWQOnIzle.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// Seeds a book with three cards and five movements, then runs the stock reports through the ledger
// window's menu or by direct calls and compares the text with sums that can be done by hand. SetUp
// points TMPDIR at a folder of the test, which must hold until TearDown because workFiles() finds
// leftover databases by listing the temp folder. The window is created last and destroyed first,
// so it lives inside the book and the redirected folder.
class StockReports : public BookFixture
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before the tables are used.
        if (HasFatalFailure())
            return;
        // The quotes in DFT'2 and 2'li try texts that would end an SQL literal early; SLG gets no
        // movement, so the reports meet a card with no quantity to divide by.
        for (const auto &[code, name] : {std::pair{"KLM-01", "Kalem"}, std::pair{"DFT'2", "Defter 2'li"},
                                         std::pair{"SLG", "Silgi"}})
            run(QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı], Birim, [Alış Fiyatı] ) VALUES ( ?, ?, 'Adet', 4.5 )"),
                {QString::fromUtf8(code), QString::fromUtf8(name)});
        // Purchases of 10 at 5, 4 at 8 and 3 at 10, a sale of 12: 5 left.
        move(QDate(2024, 1, 5), "KLM-01", 0, 10, 5);
        move(QDate(2024, 2, 5), "KLM-01", 0, 4, 8);
        move(QDate(2024, 3, 5), "KLM-01", 0, 3, 10);
        move(QDate(2024, 4, 5), "KLM-01", 1, 12, 12);
        move(QDate(2024, 2, 9), "DFT'2", 0, 6, 2.5);
        MuhRun::setRights(31, 1);
        // The temporary stock databases go where this test alone looks.
        oldTmp = qgetenv("TMPDIR");
        QDir().mkpath(path(QStringLiteral("work")));
        qputenv("TMPDIR", path(QStringLiteral("work")).toLocal8Bit());
        w = std::make_unique<FrmMuh_Ana>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override
    {
        w.reset();
        if (oldTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
        BookFixture::TearDown();
    }
    // One movement becomes a voucher, its line and a stock row sharing one RowID, with KayıtId
    // pointing at the line. ba is 0 for a purchase and 1 for a sale and also fills Tip; the first
    // id is 9001, since the counter rises before use.
    void move(const QDate &date, const char *code, int ba, double qty, double price)
    {
        ++id;
        run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi] ) VALUES ( ?, -1, ?, 4 )"),
            {id, qx::dayNumber(date)});
        run(QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Evrak No], [Açıklama], BA, Stok ) "
                           "VALUES ( ?, ?, ?, ?, ?, -1 )"),
            {id, id, QStringLiteral("F-%1").arg(id), ba == 0 ? QStringLiteral("Alış") : QStringLiteral("Satış"), ba});
        run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, [Birim Fiyat], [Toplam Tutar], Tip ) "
                           "VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )"),
            {id, id, QString::fromUtf8(code), ba, qty, price, qty * price, ba});
    }
    // Stores the costing method as a 2024 firm setting and then sets the firm values anew, so it
    // has to run before the report; the tests expect FIFO with 1 and the average with 0.
    void method(int m)
    {
        setFirm(2024, QStringLiteral("Stok Maliyet Yöntemi"), m);
        MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
    }
    QStringList workFiles() const
    {
        // If the temp path ignored TMPDIR, the listing would miss the databases and the
        // before-and-after comparison would pass for nothing.
        EXPECT_EQ(QDir::tempPath(), path(QStringLiteral("work")));
        return QDir(QDir::tempPath()).entryList({QStringLiteral("wq*")}, QDir::Files);
    }
    // Runs the menu key; the preview it opens is grabbed and closed.
    QString menuPreview(const QString &key, const QString &shot)
    {
        return previewScreenshot([&] { w->CtlForm1->MenuEmulateClick(key); }, shot, 1000);
    }

    std::unique_ptr<FrmMuh_Ana> w;
    QByteArray oldTmp;
    int id = 9000;
};

TEST_F(StockReports, InventoryFromTheMenuPrintsValuesAndFifoLayers)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext missing";
    method(1);
    const QStringList before = workFiles();
    const QString fifo = printed([&] { w->CtlForm1->MenuEmulateClick(QStringLiteral("Stok_Maliyet_Detay_Liste")); }).join(u'\f');
    EXPECT_TRUE(fifo.contains(QStringLiteral("STOK ENVANTER LİSTESİ"))) << fifo.toStdString();
    EXPECT_TRUE(fifo.contains(QStringLiteral("FIFO (İlk Giren İlk Çıkar)"))) << fifo.toStdString();
    // In 17 (10 + 4 + 3), out 12, left 5. The sale uses up the 10 at 5 and 2 of the 4 at 8,
    // leaving 2 x 8 + 3 x 10 = 46, or 9.2 each.
    EXPECT_TRUE(fifo.contains(QRegularExpression(QStringLiteral("KLM-01 +Kalem +Adet +17 +12 +5 +9,2000 +46,00"))))
        << fifo.toStdString();
    EXPECT_TRUE(fifo.contains(QRegularExpression(QStringLiteral("DFT'2 +Defter 2'li +Adet +6 +0 +6 +2,5000 +15,00"))))
        << fifo.toStdString();
    EXPECT_TRUE(fifo.contains(QRegularExpression(QStringLiteral("SLG +Silgi +Adet +0 +0 +0 +0,0000 +0,00"))));
    EXPECT_TRUE(fifo.contains(QStringLiteral("FIFO MALİYET KATMANLARI"))) << "kind 3 lists the layers";
    EXPECT_TRUE(fifo.contains(QRegularExpression(QStringLiteral("KLM-01 +05.03.2024 +3 +10,0000 +30,00"))))
        << fifo.toStdString();
    EXPECT_TRUE(fifo.contains(QRegularExpression(QStringLiteral("KLM-01 +05.02.2024 +2 +8,0000 +16,00"))));

    method(0);
    const QString average = printed([&] { w->CtlForm1->MenuEmulateClick(QStringLiteral("Stok_Envanter_Listesi")); }).join(u'\f');
    // The average spreads all purchases, 50 + 32 + 30 = 112, over 17 pieces: 6.5882 each and 32.94
    // for the 5 left. The sale's own price of 12 enters neither figure.
    EXPECT_TRUE(average.contains(QRegularExpression(QStringLiteral("KLM-01 +Kalem +Adet +17 +12 +5 +6,5882 +32,94"))))
        << average.toStdString();
    EXPECT_FALSE(average.contains(QStringLiteral("FIFO MALİYET KATMANLARI")));

    const QString quantities = printed([&] { w->CtlForm1->MenuEmulateClick(QStringLiteral("Stok_Durum_Raporu")); }).join(u'\f');
    EXPECT_TRUE(quantities.contains(QStringLiteral("Miktar Listesi"))) << quantities.toStdString();
    EXPECT_FALSE(quantities.contains(QStringLiteral("6,5882")));
    EXPECT_EQ(workFiles(), before) << "every temporary stock database is removed";
}

TEST_F(StockReports, AMissingTemplateIsToldAndTheWorkDatabaseStillGoes)
{
    // Asserted, because with the template still in place the call below would say nothing about
    // the failing path.
    ASSERT_TRUE(QFile::remove(StokRapor::envanterSablonu()));
    const QStringList before = workFiles();
    EXPECT_FALSE(StokRapor::STK_RprEnvanter(QDate(2024, 6, 30), 1, w.get()));
    ASSERT_EQ(messages->shown().size(), 1);
    EXPECT_EQ(messages->shown().front().text, QStringLiteral("'StokEnvDrm.qxr' Dosyası Bulunamadı."));
    EXPECT_EQ(workFiles(), before);
}

TEST_F(StockReports, InventoryPreviewScreenshot)
{
    method(1);
    EXPECT_EQ(menuPreview(QStringLiteral("Stok_Maliyet_Detay_Liste"), QStringLiteral("stok_envanter_onizleme.png")),
              QStringLiteral("Ön İzleme"));
}

TEST_F(StockReports, MovementDetailAndStockListPreviewFromTheMenu)
{
    MdlGridToFrp::GridPrintSource s;
    QString error;
    ASSERT_TRUE(StokRapor::hareketDetayKaynak(QString(), 0, 0, 0, s, &error)) << error.toStdString();
    // Four KLM-01 movements and one of DFT'2. The rows run by card code, so row 1 is DFT'2 and row
    // 2 the first KLM-01 purchase.
    ASSERT_EQ(s.rows.count(), 5);
    EXPECT_EQ(s.rows.displayText(1, 1), QStringLiteral("DFT'2 - Defter 2'li")) << "grouped by card";
    EXPECT_EQ(s.rows.displayText(2, 2), QStringLiteral("05.01.2024"));
    EXPECT_EQ(s.rows.displayText(2, 5), QStringLiteral("10,00"));
    EXPECT_EQ(s.rows.displayText(2, 6), QString()) << "zeros print blank";
    EXPECT_EQ(s.headerTexts[0], QStringLiteral("STOK HAREKETLERİ\n01.01.2024 - 31.12.2024"));
    // The blanks around the code do not hinder the match. The fourth argument is the movement type
    // plus one: 1 selects type 0, 2 selects type 1, and 0 above let both through.
    ASSERT_TRUE(StokRapor::hareketDetayKaynak(QStringLiteral(" DFT'2 "), 0, 0, 1, s, &error));
    EXPECT_EQ(s.rows.count(), 1) << "one card, movement type 0";
    ASSERT_TRUE(StokRapor::hareketDetayKaynak(QStringLiteral("KLM-01"), 0, 0, 2, s, &error));
    EXPECT_EQ(s.rows.count(), 1) << "the sale is of type 1";

    ASSERT_TRUE(StokRapor::stokListeKaynak(s, &error)) << error.toStdString();
    EXPECT_EQ(s.headerTexts[0], QStringLiteral("STOK LİSTESİ ( 2024 )"));
    EXPECT_EQ(s.rows.count(), 3);

    EXPECT_EQ(menuPreview(QStringLiteral("Tüm_Stok_Hareketleri"), QStringLiteral("stok_hareketleri_onizleme.png")),
              QStringLiteral("Ön İzleme"));
    EXPECT_EQ(menuPreview(QStringLiteral("Stok_Listesi"), QStringLiteral("stok_listesi_onizleme.png")),
              QStringLiteral("Ön İzleme"));
    EXPECT_TRUE(messages->shown().isEmpty());
}

}  // namespace
