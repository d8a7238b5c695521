// The document register of the freelance books: only counted rows, the month
// column, the month groups' captions, the income tab's printout read back
// with pdftotext, and every entry answering.

#include "SmdFixture.h"

#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdRun.h"
#include "smd/frmSmdRprEvrkayitOld.h"

#include "common/helpers/QxCore.h"
#include "reports/ReportPdfCapture.h"
#include "testing/ModuleTests.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QTabWidget>

#include <memory>

namespace {

// The base SetUp has the 2017 main window open before these book rows are written, so each test
// must call open() itself to get a register window that reads them. Tab 0 holds the expenses and
// tab 1 the incomes.
class SmdEvrakKayit : public SmdWindowFixture<frmSmdRprEvrkayitOld>
{
protected:
    void SetUp() override
    {
        SmdWindowFixture::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function, so it
        // has to be asked for again before rows are written.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The table decides the amount column and the document kind: 14 with "Brüt Tutar" for
        // income, 1 with "Giderler" for expenses. Kontrol is passed each time, -1 for counted and
        // 0 for cancelled, so putRow adds no default of its own.
        const auto put = [this](const char *table, bool kontrol, QDate d, double value, const char *name) {
            const bool gelir = QByteArray(table) == "SMD_Gelir";
            putRow(table, {{"Kontrol", kontrol ? -1 : 0}, {"Tarih", d}, {"Evrak Tipi", gelir ? 14 : 1},
                           {gelir ? "Brüt Tutar" : "Giderler", value}, {"Açıklama", QString::fromUtf8(name)}});
        };
        // November is written before March on purpose for the tests: March at position 1 then
        // shows that the grid orders by date and not by RowID.
        put("SMD_Gelir", true, QDate(2017, 11, 5), 1200, "Kasım Danışmanlık");
        put("SMD_Gelir", true, QDate(2017, 11, 20), 800, "Kasım Hukuk");
        put("SMD_Gelir", true, QDate(2017, 3, 2), 500, "Mart Müşavirlik");
        put("SMD_Gelir", false, QDate(2017, 3, 3), 999, "İptal Gelir");
        put("SMD_Gider", true, QDate(2017, 4, 1), 300, "Kırtasiye");
        put("SMD_Gider", false, QDate(2017, 4, 2), 777, "İptal Gider");
    }
    frmSmdRprEvrkayitOld *open()
    {
        auto w = std::make_unique<frmSmdRprEvrkayitOld>(main_.get());
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(w->load());
        return show(std::move(w));
    }
    QString text(int tab, int pos, const char *key)
    {
        // Reads through w_, so open() must have run first. Positions count from 1.
        GridControl *g = w_->grid(tab);
        return g->displayText(pos, g->columns().item(QString::fromUtf8(key)));
    }
};

TEST_P(SmdEvrakKayit, OnlyCountedRowsShowWithTheirMonthAndGroupByMonth)
{
    auto *w = open();
    EXPECT_EQ(w->windowTitle(), "Evrak Kayıt Raporları");
    ASSERT_EQ(w->grid(0)->itemCount(), 1) << "the cancelled expense is never shown";
    ASSERT_EQ(w->grid(1)->itemCount(), 3) << "the cancelled income is never shown";
    EXPECT_EQ(text(0, 1, "Açıklama"), "Kırtasiye");
    EXPECT_EQ(text(1, 1, "Açıklama"), "Mart Müşavirlik");
    EXPECT_EQ(text(1, 2, "Aylar"), "11. Ay");
    EXPECT_EQ(text(1, 1, "Aylar"), "03. Ay");
    // 1,200 + 800 + 500 = 2,500; with the cancelled 999 it would be 3,499.
    EXPECT_DOUBLE_EQ(w->grid(1)->totalOf(w->grid(1)->columns().item(QStringLiteral("Brüt Tutar"))), 2500);
    w->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(w->wrapper(1)->groupAdd(QStringLiteral("Aylar")));
    QApplication::processEvents();
    const auto &headers = w->grid(1)->groupHeaders();
    ASSERT_EQ(headers.size(), 2);
    QStringList captions;
    for (int h = 0; h < int(headers.size()); ++h)
        captions << w->grid(1)->groupHeaderInfo(h).caption;
    // One counted row in March and two in November. The leading zero lets the captions sort as
    // text in month order.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("03. Ay (1) Adet Kayıt"), QStringLiteral("11. Ay (2) Adet Kayıt")}));
    saveScreenshot(w, QStringLiteral("frmSmdRprEvrkayitOld"));
}

TEST_P(SmdEvrakKayit, TheIncomeTabPrintsUnderItsTitleWithTheTaxpayer)
{
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    auto *w = open();
    w->tabs()->setCurrentIndex(1);
    w->action(QStringLiteral("Ön İzlemede Sayfaya Sığdır"))->trigger();  // every column on the page
    // The preview's pages written to PDF, as its PDF button does, and read back.
    const QStringList pages = ReportPdfCapture::gridPreviewPages(
        [&] { QTest::keyClick(w->grid(1)->tableView(), Qt::Key_O, Qt::ControlModifier); });
    ASSERT_EQ(pages.size(), 1);
    const QString t = pages.front();
    EXPECT_EQ(w->grid(1)->printerProperties().headerTexts[0], "G E L İ R     K A Y I T L A R I");
    // The title is letter-spaced, and text extraction may keep or drop those spaces, so each is
    // optional inside a word and at least one is required between the two words.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("G ?E ?L ?İ ?R +K ?A ?Y ?I ?T ?L ?A ?R ?I")))) << t.toStdString();
    for (const char *want : {"Adı : Örnek", "Soyadı : Serbest", "Kasım Danışmanlık", "1.200,00", "11. Ay"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(want))) << want << "\n" << t.toStdString();
    // Both cancelled descriptions begin with this word, so one check covers the income and the
    // expense.
    EXPECT_FALSE(t.contains(QStringLiteral("İptal"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Kırtasiye"))) << "the expense tab is not printed";
}

// Returning true for the taxpayer entry makes the helper pass over it without triggering it,
// though it still counts towards the seven expected keys.
TEST_P(SmdEvrakKayit, EveryEntryAnswers)
{
    // The taxpayer's choice is the main window's, walked there.
    expectEveryEntryAnswers([this] { return open(); }, 7,
                            [](frmSmdRprEvrkayitOld *, QAction *a) { return a->objectName() == QStringLiteral("Mükellef Seçimi"); });
}

}  // namespace

QUXOR_ENGINE_SUITE(SmdEvrakKayit);
