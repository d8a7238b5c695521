// The document registration report of the books up to 2018: counted rows
// only (never the expense book's opening row), each row's VAT, base and
// line total with Null amounts as 0, the month column ordered by number when
// grouped and counted in the group's caption, and the income tab printed
// under its own title with the taxpayer.

#include "IslFixture.h"

#include "isl/FrmIslRprEvrKayit.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/services/ServiceDb.h"
#include "reports/ReportPdfCapture.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

namespace {

// Runs the registration report over a small fixed set of expense and income rows and checks what
// it lists, groups, prints and hands back on closing. SetUp writes the rows first and loads the
// window after, since the report shows what was in the books at loading. The tests read cells by
// tab and position, tab 0 for expenses and tab 1 for income. TearDown destroys the window before
// the base fixture cleans up.
class EvrakKayitWindow : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The rows mark the edges of the report: number 0 is an opening row that is switched on
        // yet must not show, 12 and 25 are not counted, and S-3 (43190, 31 March) and S-4 (43191,
        // 1 April) lie on either side of a month change.
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        // Day numbers: 43164 = 5 March 2018, 43191 = 1 April 2018.
        for (const char *sql : {
                 "DELETE FROM ISL_Gider WHERE RowID = 0",
                 "INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], Giderler ) "
                 "VALUES ( 0, True, 43101, 'D', 'Açılış', 999 )",
                 "INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], Giderler, [Mal Alış], [Kdv Tutar1], "
                 "[Kdv Tutar2] ) VALUES ( 11, True, 43164, 'A-1', 'Kırtasiye', 100, 50, 18, NULL )",
                 "INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], Giderler ) "
                 "VALUES ( 12, False, 43165, 'A-2', 'İptal Gider', 777 )",
                 "INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], [Diğer Gelirler], [Kdv Tutar1] ) "
                 "VALUES ( 21, True, 43164, 'S-1', 'Mart Satış 1', 200, 36 )",
                 "INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], [Mal Satışları] ) "
                 "VALUES ( 22, True, 43170, 'S-2', 'Mart Satış 2', 300 )",
                 "INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], [Mal Satışları] ) "
                 "VALUES ( 23, True, 43190, 'S-3', 'Mart Satış 3', 400 )",
                 "INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], [Diğer Gelirler] ) "
                 "VALUES ( 24, True, 43191, 'S-4', 'Nisan Satış', 1200 )",
                 "INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], [Diğer Gelirler] ) "
                 "VALUES ( 25, False, 43192, 'S-5', 'İptal Gelir', 50 )"})
            ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), QString::fromUtf8(sql))) << sql;
        w_ = std::make_unique<FrmIslRprEvrKayit>();
        ASSERT_TRUE(w_->load()) << messages_.lastText().toStdString();
        w_->show();
        (void)QTest::qWaitForWindowExposed(w_.get());
    }
    void TearDown() override
    {
        // The window goes first, while the year it was loaded from is still open.
        w_.reset();
        IslFixture::TearDown();
    }
    QVariant value(int tab, int pos, const char *key) const
    {
        GridControl *g = w_->grid(tab);
        return g->value(pos, g->columns().item(QString::fromUtf8(key)));
    }
    // Positions run from 1 to itemCount() inclusive. Values come back as text, so an amount of 236
    // is compared as "236".
    QStringList column(int tab, const char *key) const
    {
        QStringList out;
        for (int pos = 1; pos <= w_->grid(tab)->itemCount(); ++pos)
            out << value(tab, pos, key).toString();
        return out;
    }
    // Created with the fixture, before SetUp runs, so messages raised while the window loads are
    // caught and can be shown when load() fails.
    qx::ScriptedMessages messages_;
    std::unique_ptr<FrmIslRprEvrKayit> w_;
};

TEST_P(EvrakKayitWindow, CountedRowsCarryTheirTotalsAndMonthAndGroupByMonthWithTheirCount)
{
    EXPECT_EQ(w_->windowTitle(), QStringLiteral("Evrak Kayıt Raporları"));
    EXPECT_EQ(column(0, "Evrak No"), QStringList{QStringLiteral("A-1")}) << "neither the opening row nor an uncounted one";
    // For A-1 the VAT is 18 plus a Null taken as 0, the base is 100 + 50 = 150 from two amount
    // columns, and the line is 150 + 18 = 168.
    EXPECT_DOUBLE_EQ(value(0, 1, "TopKDV").toDouble(), 18);
    EXPECT_DOUBLE_EQ(value(0, 1, "TopMATRAH").toDouble(), 150);
    EXPECT_DOUBLE_EQ(value(0, 1, "TopSatir").toDouble(), 168);
    EXPECT_EQ(value(0, 1, "Aylar").toString(), QStringLiteral("03-Mart"));
    EXPECT_EQ(column(1, "Evrak No"), (QStringList{"S-1", "S-2", "S-3", "S-4"}));
    // S-1 is 200 + 36 = 236. The others have no VAT, so their line equals the one amount they
    // carry, whichever income column it is in.
    EXPECT_EQ(column(1, "TopSatir"), (QStringList{"236", "300", "400", "1200"}));

    w_->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(w_->wrapper(1)->groupAdd(QStringLiteral("Aylar")));
    QApplication::processEvents();
    GridControl *g = w_->grid(1);
    QStringList captions;
    for (int h = 0; h < int(g->groupHeaders().size()); ++h)
        captions << g->groupHeaderInfo(h).caption;
    // S-1 to S-3 fall in March, S-3 on its last day, which gives 3; S-4 is alone in April.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("03-Mart (3) Adet Kayıt"), QStringLiteral("04-Nisan (1) Adet Kayıt")}));
    saveScreenshot(w_.get(), QStringLiteral("FrmIslRprEvrKayit"));
}

TEST_P(EvrakKayitWindow, TheIncomeTabPrintsUnderItsTitleWithTheTaxpayer)
{
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    w_->tabs()->setCurrentIndex(1);
    // Fitting the width to the page keeps the columns together, which the single page expected
    // below relies on.
    w_->action(QStringLiteral("Ön İzlemede Sayfaya Sığdır"))->trigger();
    const QStringList pages = ReportPdfCapture::gridPreviewPages(
        [&] { QTest::keyClick(w_->grid(1)->tableView(), Qt::Key_O, Qt::ControlModifier); });
    ASSERT_EQ(pages.size(), 1);
    const QString t = pages.front();
    // The title is printed with its letters spaced out, and text taken from a PDF may keep or lose
    // those gaps. A space is therefore optional between letters and required between the two
    // words.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("G ?E ?L ?İ ?R +K ?A ?Y ?I ?T ?L ?A ?R ?I")))) << t.toStdString();
    for (const char *want : {"Adı :", "Vergi Daire :", "Nisan Satış", "1.200,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(want))) << want << "\n" << t.toStdString();
    // Both uncounted rows have this word in their description, so one search covers them.
    EXPECT_FALSE(t.contains(QStringLiteral("İptal"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Kırtasiye"))) << "the expense tab is not printed";
}

TEST_P(EvrakKayitWindow, TheBookKeysCloseTowardsTheirBook)
{
    w_->action(QStringLiteral("Gelir_Kayıtları"))->trigger();
    EXPECT_FALSE(w_->isVisible());
    // The report does not open the book itself: it closes and leaves 2, the code of the income
    // book, for its caller.
    EXPECT_EQ(w_->goToCode(), 2);
}

}  // namespace

QUXOR_ENGINE_SUITE(EvrakKayitWindow);
