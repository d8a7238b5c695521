// The business book's account summary window on a year of every document
// kind: the figures of the first quarter against hand-computed values with
// equal totals, the second quarter's closing stock and purchase returns
// above the purchases, the rows behind every figure adding up to it (the
// general expenses with the groups' openings as their first line), the
// cells without a list, the printout, and the fourth period stored as the
// provisional tax return's fourth quarter.

#include "IslFixture.h"

#include "isl/FrmIslRprHesapOzet.h"

#include "common/data/DbStatements.h"
#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "reports/ReportPdfCapture.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtTest/QTest>

#include <cmath>

namespace {

double gun18(int m, int d) { return qx::dayNumber(QDate(2018, m, d)); }

class RprHesapOzet : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        cn_ = mdlQuxorDB::puCn_ado(1);
        // The four group figures end in three places of the summary: 500 is added to the general
        // expenses, 1000 is the opening stock, and 300 and 700 are the closing stocks of the first
        // and second quarter.
        for (const char *s : {"DELETE FROM ISL_Gider", "DELETE FROM ISL_Gelir", "DELETE FROM ISL_Grup",
                              "INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Başı Sütun1], [Dönem Başı Sütun2], "
                              "[Dönem Sonu 1 Sütun2], [Dönem Sonu 2 Sütun2] ) VALUES ( 1, 'Genel', 500, 1000, 300, 700 )"})
            ASSERT_TRUE(ServiceDb::exec(cn_, QString::fromUtf8(s))) << s;
        // Expense rows of every kind: purchases 1, 5, 6; general 3, 10; non-deductible 13;
        // depreciation 12; a sales return 2; the opening row and a cancelled row never count.
        const struct {
            int id, tip;
            double tarih, mal, gider;
            bool kontrol;
        } giderler[] = {
            {1, 1, gun18(1, 10), 2000, 100, true}, {2, 5, gun18(2, 1), 500, 0, true},    {3, 6, gun18(2, 2), 250, 50, true},
            {4, 3, gun18(3, 1), 0, 400, true},     {5, 13, gun18(3, 2), 0, 80, true},    {6, 12, gun18(3, 3), 0, 120, true},
            {7, 2, gun18(3, 4), 60, 40, true},     {8, 10, gun18(3, 5), 0, 30, true},    {0, 1, gun18(1, 1), 0, 999, true},
            {9, 3, gun18(3, 6), 0, 777, false},
        };
        // The kind decides which lines of the summary an amount goes to, and one row can feed two:
        // the purchase of 2000 also carries 100 of expenses, which counts among the general
        // expenses.
        for (const auto &g : giderler)
            ASSERT_TRUE(ServiceDb::exec(cn_,
                                        QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Evrak Tipi], [Evrak No], [Açıklama], "
                                                       "[Mal Alış], Giderler ) VALUES ( ?, ?, ?, ?, ?, 'Gider', ?, ? )"),
                                        {g.id, g.kontrol, g.tarih, g.tip, QStringLiteral("G%1").arg(g.id), g.mal, g.gider}));
        // Sales, other income, a purchase return (kind 15); in the second
        // quarter a sale and a purchase return larger than all purchases.
        const struct {
            int id, tip;
            double tarih, mal, diger;
        } gelirler[] = {
            {1, 14, gun18(1, 20), 5000, 0}, {2, 16, gun18(2, 20), 0, 300}, {3, 15, gun18(3, 10), 200, 50},
            {4, 14, gun18(4, 10), 1000, 0}, {5, 15, gun18(5, 10), 5000, 0},
        };
        for (const auto &g : gelirler)
            ASSERT_TRUE(ServiceDb::exec(cn_,
                                        QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak Tipi], [Evrak No], [Açıklama], "
                                                       "[Mal Satışları], [Diğer Gelirler] ) VALUES ( ?, True, ?, ?, ?, 'Gelir', ?, ? )"),
                                        {g.id, g.tarih, g.tip, QStringLiteral("S%1").arg(g.id), g.mal, g.diger}));
        w_ = std::make_unique<FrmIslRprHesapOzet>();
        w_->show();
        (void)QTest::qWaitForWindowExposed(w_.get());
    }
    void TearDown() override
    {
        // The window is destroyed before the fixture and its database go.
        w_.reset();
        IslFixture::TearDown();
    }
    // Rows and columns count from 1: column 2 holds the left figure and column 5 the right one,
    // each with its label in the column before it.
    double at(int r, int c) const { return w_->dizi().value(r).value(c).toDouble(); }
    // Moves the grid's current cell, with the column found by its key. The events are processed
    // before returning, so that the state of the detail action read next belongs to the new cell.
    void cell(int row, const char *key)
    {
        GridControl *g = w_->gridOzet();
        g->setRow(row);
        for (int i = 1; i <= g->columns().count(); ++i)
            if (g->columns().item(i)->key() == QString::fromUtf8(key))
                g->setCol(i);
        QApplication::processEvents();
    }
    bool detailEnabled() const
    {
        QAction *a = w_->action(QStringLiteral("Detay Değerleri"));
        // An action that cannot be found counts as disabled, so the checks that expect a list fail
        // in that case.
        return a && a->isEnabled();
    }

    qx::DbConnectionPtr cn_;
    std::unique_ptr<FrmIslRprHesapOzet> w_;
};

TEST_P(RprHesapOzet, TheFirstQuarterAddsUpByHandAndBothTotalsAgree)
{
    EXPECT_EQ(w_->windowTitle(), "İşletme Defteri Hesap Özeti");
    ASSERT_EQ(w_->donem(), 1);
    // Left: opening stock, net purchases (2,750 less the return 250), its
    // parts, expenses (general 500 + 660, non-deductible −80, depreciation 120),
    // profit; right: net sales (5,000 less the return 100), other income,
    // closing stock of the first quarter, loss.
    const struct {
        int row;
        double left, right;
    } rows[] = {
        {1, 1000, 4900}, {2, 2500, 5000}, {3, 2750, -100}, {4, -250, 300}, {5, 1200, 300},
        {6, 1160, 0},    {7, -80, 0},     {8, 120, 0},     {9, 800, 0},    {11, 5500, 5500},
    };
    // The 660 of expenses in the period is 100 + 50 + 400 + 80 + 30, so the non-deductible 80 is
    // first counted in and then taken off: 500 + 660 - 80 + 120 = 1200. The left side adds up to
    // 1000 + 2500 + 1200 + 800 profit and the right side to 4900 + 300 + 300, both 5500. Rows 3, 4
    // and 6 to 8 only explain the others and are not added again.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_DOUBLE_EQ(at(r.row, 2), r.left);
        EXPECT_DOUBLE_EQ(at(r.row, 5), r.right);
    }
    EXPECT_EQ(w_->dizi().value(7).value(1).toString(), "   K. K. Edilm. Giderler (-)");
    EXPECT_EQ(w_->dizi().value(11).value(1).toString(), "TOPLAM");
    // The grid shows the array with its emphasis: row 2 on the left only.
    GridControl *g = w_->gridOzet();
    const GridColumn *left = g->columns().item(QStringLiteral("Gider1"));
    const GridColumn *right = g->columns().item(QStringLiteral("Gelir1"));
    // A cell without a style of its own counts as not bold.
    const auto bold = [g](int pos, const GridColumn *c) {
        const GridFormatStyle *s = g->cellStyleAt(pos, c);
        return s && s->fontBold == 1;
    };
    EXPECT_TRUE(bold(1, left) && bold(1, right) && bold(2, left) && bold(4, right) && bold(11, right));
    EXPECT_FALSE(bold(2, right) || bold(4, left) || bold(3, left));
    saveScreenshot(w_.get(), QStringLiteral("FrmIslRprHesapOzet"));
}

TEST_P(RprHesapOzet, TheSecondQuarterTakesItsClosingStockAndReturnsAbovePurchasesLeaveNone)
{
    ASSERT_TRUE(w_->donemSec(2));
    EXPECT_DOUBLE_EQ(at(5, 5), 700) << "Dönem Sonu 2 Sütun2";
    // The periods run from 1 January, so the sales are 5000 + 1000. The returns add up the same
    // way to 250 + 5000 = 5250, against purchases of 2750, and the net line stops at 0 instead of
    // showing -2500.
    EXPECT_DOUBLE_EQ(at(2, 5), 6000);
    EXPECT_DOUBLE_EQ(at(4, 2), -5250);
    EXPECT_DOUBLE_EQ(at(2, 2), 0) << "net purchases never negative";
    EXPECT_DOUBLE_EQ(at(11, 2), at(11, 5));
}

TEST_P(RprHesapOzet, EveryListAddsUpToItsFigureAndOtherCellsHaveNone)
{
    const struct {
        int row;
        const char *key;
        int col;
    } lists[] = {{3, "Gider2", 2}, {4, "Gider2", 2}, {6, "Gider2", 2}, {7, "Gider2", 2},
                 {8, "Gider2", 2}, {2, "Gelir2", 5}, {3, "Gelir2", 5}, {4, "Gelir2", 5}};
    for (const auto &l : lists) {
        SCOPED_TRACE(std::to_string(l.row) + l.key);
        cell(l.row, l.key);
        EXPECT_TRUE(detailEnabled());
        const auto d = w_->seciliDetay();
        ASSERT_TRUE(d);
        qx::DbRows rows;
        qx::DbStatus st;
        ASSERT_TRUE(DbStatements::rows(cn_, d->sql, d->degerler, &rows, &st)) << st.message.toStdString();
        double sum = 0;
        // A list has one or two amount columns, and the second is added only when the detail names
        // a second source. The sum is compared with the absolute figure because returns show as
        // negative in the summary while their rows are positive: the sales return is 60 + 40 = 100
        // against -100.
        for (const auto &r : rows.rows)
            sum += r.value(4).toDouble() + (d->kaynak2.isEmpty() ? 0.0 : r.value(5).toDouble());
        EXPECT_DOUBLE_EQ(sum, std::fabs(at(l.row, l.col)));
        // The list takes its title from the label beside the figure, trimmed because the labels of
        // the part lines are indented.
        EXPECT_EQ(d->etiket, w_->dizi().value(l.row).value(l.col - 1).toString().trimmed());
    }
    // The net purchases, the opening stock, the closing stock and a label cell, none of which has
    // rows of its own to list.
    for (const auto &c : {std::pair{2, "Gider2"}, std::pair{1, "Gider2"}, std::pair{5, "Gelir2"}, std::pair{3, "Gider1"}}) {
        SCOPED_TRACE(std::to_string(c.first) + c.second);
        cell(c.first, c.second);
        EXPECT_FALSE(detailEnabled());
    }
}

TEST_P(RprHesapOzet, TheGeneralExpensesListStartsWithTheOpeningsInItsPreview)
{
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    cell(6, "Gider2");
    const QStringList pages = ReportPdfCapture::gridPreviewPages([&] { w_->menuClick(QStringLiteral("Detay Değerleri")); });
    ASSERT_EQ(pages.size(), 1);
    const QString t = pages.front();
    for (const char *re : {"Genel Giderler", "01.01.2018 - 31.03.2018", "Dönem Başı Grup Giderleri +500,00", "1.160,00"})
        EXPECT_TRUE(t.contains(QRegularExpression(QString::fromUtf8(re)))) << re << "\n" << t.toStdString();
    // 10 January is the date of the earliest counted expense, so the openings have to come before
    // it to be the first line. A date missing from the text would give -1 and fail here too.
    EXPECT_LT(t.indexOf(QStringLiteral("Dönem Başı Grup Giderleri")), t.indexOf(QStringLiteral("10.01.2018")));
}

TEST_P(RprHesapOzet, ThePrintoutCarriesThePeriodsFigures)
{
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    ReportPdfCapture capture(path(QStringLiteral("isl-ozet")));
    w_->menuClick(QStringLiteral("Yazdır"));
    const QStringList pages = capture.pages();
    ASSERT_EQ(pages.size(), 1);
    // The same first-quarter figures as in the window, left and right side on one printed line.
    // The brackets of the label are escaped because the texts are used as patterns.
    for (const char *re : {"İŞLETME DEFTERİ HESAP ÖZETİ", "Dönem : 01.01.2018 - 31.03.2018", "Dönembaşı Stok +1.000,00 +Net Satışlar +4.900,00",
                           "K. K. Edilm. Giderler \\(-\\) +-80,00", "Kar +800,00 +Zarar +0,00", "TOPLAM +5.500,00 +5.500,00"})
        EXPECT_TRUE(pages.front().contains(QRegularExpression(QString::fromUtf8(re)))) << re << "\n" << pages.front().toStdString();
}

TEST_P(RprHesapOzet, TheFourthPeriodIsStoredAsTheFourthQuarter)
{
    qx::ScriptedMessages said;
    ASSERT_TRUE(w_->donemSec(4));
    w_->menuClick(QStringLiteral("Geçici Vergi Beyannamesine Ata"));
    EXPECT_EQ(said.lastText(), "Geçici Vergi İçin Bulunan Tutarlar 4. Döneme Kaydedildi");
    QVariant v;
    qx::DbStatus st;
    ASSERT_TRUE(DbStatements::scalar(cn_, QStringLiteral("SELECT Tutar FROM Byn_Gec_On_20 WHERE Ref = 31 AND [Dönem] = 4"), {}, &v, &st))
        << st.message.toStdString();
    // The year: profit = right − left of 31 December.
    EXPECT_DOUBLE_EQ(v.toDouble(), at(9, 2) - at(9, 5));
    // Keeps the comparison above from passing on an empty year, where both sides would be 0.
    EXPECT_NE(v.toDouble(), 0);
}

}  // namespace

QUXOR_ENGINE_SUITE(RprHesapOzet);
