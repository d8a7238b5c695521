// The account summary window as its user meets it: the quarters on the
// left, the summary of the chosen quarter with its bracketed deductions, the
// rows behind a figure (F8), the printout through the shipped template read
// back with pdftotext, a missing template, and every entry answering.

#include "SmdFixture.h"

#include "isl/ortak/FrmOzetDetay.h"
#include "smd/FrmSmdRprHesapOzet.h"
#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdRun.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "reports/ReportPdfCapture.h"
#include "testing/ModuleTests.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>

#include <memory>

namespace {

// The seeded rows are spread over the year so that the first quarter and the first nine months
// give different figures, and so that November income falls outside both. Tests read the grids
// through w_, so open() comes before shown() or a click.
class SmdHesapOzetWindow : public SmdWindowFixture<FrmSmdRprHesapOzet>
{
protected:
    void SetUp() override
    {
        SmdWindowFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        const auto put = [this](const char *table, int kind, double value, QDate d) {
            // The description carries the row's own number: id_ + 1 is worked out before putRow
            // raises id_, so the first row is "Kayıt 1".
            putRow(table, {{"Tarih", d},
                           {"Evrak Tipi", kind},
                           {QByteArray(table) == "SMD_Gelir" ? "Brüt Tutar" : "Giderler", value},
                           {"Açıklama", QStringLiteral("Kayıt %1").arg(id_ + 1)}});
        };
        put("SMD_Gider", 1, 10000, QDate(2017, 2, 1));
        put("SMD_Gider", 13, 1500, QDate(2017, 2, 2));
        // The only expense after March. It raises the deductible total from 9,700 in the first
        // quarter to 11,700 in the third.
        put("SMD_Gider", 12, 2000, QDate(2017, 8, 1));
        put("SMD_Gelir", 15, 300, QDate(2017, 2, 3));
        put("SMD_Gelir", 14, 20000, QDate(2017, 3, 1));
        put("SMD_Gelir", 14, 5000, QDate(2017, 11, 1));
    }
    FrmSmdRprHesapOzet *open() { return show(std::make_unique<FrmSmdRprHesapOzet>(main_.get())); }
    // Returns the text as the grid formats it, so expected values carry thousands points, a
    // decimal comma and brackets for deductions.
    QString shown(int pos, const char *key) { return w_->gridOzet()->displayText(pos, w_->gridOzet()->columns().item(QString::fromUtf8(key))); }
    void clickCell(GridControl *g, int pos, const char *key)
    {
        QTableView *v = g->tableView();
        // Grid positions count from 1 and model rows from 0, hence pos - 1. The column is found by
        // its key and turned into its place in the view.
        const QModelIndex ix = v->model()->index(pos - 1, g->viewIndexOf(g->columns().item(QString::fromUtf8(key))));
        // An item view takes its mouse events on the viewport, and visualRect gives viewport
        // coordinates, so the click is sent there and not to the view itself.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        QApplication::processEvents();
    }
};

TEST_P(SmdHesapOzetWindow, TheChosenQuarterIsSummedFromTheFirstOfJanuary)
{
    auto *w = open();
    EXPECT_EQ(w->windowTitle(), "Serbest Meslek Defteri Hesap Özeti");
    ASSERT_EQ(w->gridAy()->itemCount(), 4);
    EXPECT_EQ(w->donem(), 1);
    // The first quarter: 10,000 + 1,500 − 1,500 − 300 = 9,700 against 20,000.
    EXPECT_EQ(shown(1, "Gider2"), "9.700,00");
    // The profit line: 20,000 - 9,700 = 10,300.
    EXPECT_EQ(shown(7, "Gider2"), "10.300,00");
    clickCell(w->gridAy(), 3, "Adı");
    EXPECT_EQ(w->donem(), 3);
    // Figures for January to September: 11,500 - 1,500 + 2,000 - 300 = 11,700 in row 1, and 20,000
    // - 11,700 = 8,300 profit in row 7. Both sides close at 20,000 in row 9; had the November
    // income been counted they would close at 25,000.
    const struct {
        int pos;
        const char *key, *text;
    } cells[] = {{1, "Gider1", "İndirilecek Giderler"}, {1, "Gider2", "11.700,00"}, {2, "Gider2", "11.500,00"},
                 {3, "Gider2", "(1.500,00)"},           {4, "Gider2", "2.000,00"},  {5, "Gider2", "(300,00)"},
                 {7, "Gider2", "8.300,00"},             {9, "Gider2", "20.000,00"}, {1, "Gelir2", "20.000,00"},
                 {7, "Gelir2", "0,00"},                 {9, "Gelir2", "20.000,00"}, {6, "Gider1", ""}};
    for (const auto &c : cells)
        EXPECT_EQ(shown(c.pos, c.key), QString::fromUtf8(c.text)) << c.pos << " " << c.key;
    saveScreenshot(w, QStringLiteral("FrmSmdRprHesapOzet"));

    // F8 on the general expenses: the two rows of the first nine months.
    int listed = -1;
    // Starting values that no real result gives: if the detail window does not appear, listed and
    // total stay at -1 and the checks after the key press fail.
    double total = -1;
    QString header;
    QTimer poll;
    // The results are read straight after the key press, so the detail window has to be found,
    // read and closed while F8 is still being handled. The timer does this from the event loop and
    // is therefore started before the key is sent.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<OzetDetayWindow *>(t); d && d->isVisible()) {
                // Stopped first, so that no further tick meets the window while it is being read
                // and closed.
                poll.stop();
                listed = d->grid()->itemCount();
                total = d->grid()->totalOf(d->grid()->columns().item(QStringLiteral("Tutar")));
                header = d->grid()->printerProperties().headerTexts[0];
                d->FormClosed(0);
            }
    });
    poll.start(20);
    clickCell(w->gridOzet(), 2, "Gider2");
    QTest::keyClick(w->gridOzet()->tableView(), Qt::Key_F8);
    poll.stop();
    // The 10,000 and 1,500 rows make up 11,500. The August row of kind 12 has its own line in the
    // summary and is not listed here.
    EXPECT_EQ(listed, 2);
    EXPECT_DOUBLE_EQ(total, 11500);
    EXPECT_EQ(header, "Genel Giderler\n01.01.2017 - 30.09.2017");
    // A label cell has no rows behind it: F8 says so instead of staying silent.
    clickCell(w->gridOzet(), 2, "Gider1");
    EXPECT_GT(quxor::testing::keyAnswers(w, [&] { w->menuClick(QStringLiteral("Detay Değerleri")); }), 0);
}

TEST_P(SmdHesapOzetWindow, ThePrintoutCarriesTheQuartersFiguresAndAMissingTemplatePrintsNothing)
{
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    auto *w = open();
    clickCell(w->gridAy(), 3, "Adı");
    QStringList pages;
    qx::ScriptedMessages said;
    {
        // The capture lives in its own block so that it has ended before the second one starts;
        // the messages are collected outside it, across both printouts.
        ReportPdfCapture capture(path(QStringLiteral("smd-ozet")));
        QTest::keyClick(w->gridOzet()->tableView(), Qt::Key_Y, Qt::ControlModifier);
        for (const QString &e : capture.errors())
            ADD_FAILURE() << e.toStdString();
        pages = capture.pages();
    }
    ASSERT_EQ(pages.size(), 1) << said.lastText().toStdString();
    const QString t = pages.front();
    for (const char *want : {"SERBEST MESLEK DEFTERİ HESAP ÖZETİ", "Dönem : 01.01.2017 - 30.09.2017", "Örnek Serbest"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(want))) << want << "\n" << t.toStdString();
    // The printout shows deductions with a minus sign where the grid uses brackets. The brackets
    // in the labels are literal and need escaping, and the space before each plus allows any
    // column padding.
    for (const char *row : {"İndirilecek Giderler +11.700,00", "Genel Giderler +11.500,00", "Edilm. Giderler \\(-\\) +-1.500,00",
                            "Alış İadeler \\(-\\) +-300,00", "Kar +8.300,00", "Hasılat +20.000,00", "TOPLAM +20.000,00"})
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromUtf8(row)))) << row << "\n" << t.toStdString();

    // Comes after the good printout, which needs this template. The remove itself is asserted,
    // since with the file still there the next check would prove nothing.
    ASSERT_TRUE(QFile::remove(SmdRun::raporKlasoru() + QStringLiteral("SMD_Ozet.qxr")));
    ReportPdfCapture none(path(QStringLiteral("smd-ozet-none")));
    w->menuClick(QStringLiteral("Yazdır"));
    EXPECT_TRUE(none.files().isEmpty());
    ASSERT_GE(said.count(), 1);
    EXPECT_EQ(said.lastText(), "Dosya Bulunamadı!..");
}

TEST_P(SmdHesapOzetWindow, EveryEntryAnswers)
{
    // The callback runs before each entry and first puts the cursor on a figure that has rows
    // behind it, so the detail command has something to show. Returning false hands the entry back
    // to the helper to trigger.
    expectEveryEntryAnswers([this] { return open(); }, 6, [this](FrmSmdRprHesapOzet *w, QAction *a) {
        clickCell(w->gridOzet(), 1, "Gelir2");
        if (a->objectName() != QStringLiteral("Mükellef Seçimi"))
            return false;
        listChooses(2018);  // the list answers at once: the window follows the new year
        a->trigger();
        // The fourth period runs from 1 January to the end of the year, so its text shows both the
        // new year and the running total from January.
        EXPECT_EQ(w->gridAy()->displayText(4, w->gridAy()->columns().item(QStringLiteral("InfoCol"))), "01.01.2018 - 31.12.2018");
        return true;
    });
}

}  // namespace

QUXOR_ENGINE_SUITE(SmdHesapOzetWindow);
