/*
 * Lays out reports of numbered rows on short pages and checks the sums in page header and footer
 * against the rows found on the same page. Carry builds the report, expectCarriesAddUp prepares
 * it, reads each page back as text and adds the rows up again. The expected sums thus come from
 * the printed pages and not from the engine's own counting. The two tests differ in the number of
 * rows and in whether some of them grow.
 */
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportObjects.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

using namespace qxr;

namespace {

// Rows 1..n on short pages: the page header carries the sum of the earlier
// pages, the footer sums its own page and keeps a running total.
struct Carry
{
    Report report;
    ReportPage *page = nullptr;
    ReportBand *md = nullptr;

    // Without a text function each row shows "x" and keeps its height. Passing one also switches
    // on stretching for that column, so long texts make their rows taller.
    explicit Carry(int n, const std::function<QString(int)> &text = {})
    {
        auto u = std::make_unique<UserDataComponent>(QStringLiteral("DS"));
        u->dataSet->setFieldNames({QStringLiteral("N"), QStringLiteral("T")});
        QList<QVariantList> rows;
        for (int i = 1; i <= n; ++i)
            rows.append({double(i), text ? text(i) : QStringLiteral("x")});
        u->dataSet->setRows(rows);
        report.add(std::move(u));
        page = report.addPage(QStringLiteral("PG01"));
        page->paperHeight = 100;
        auto *ph = band(BandKind::PageHeader, 0, 20);
        memo(ph, QStringLiteral("nakil [SUM(<DS.N>)]"), 0);
        md = band(BandKind::MasterData, 10, 20);
        md->dataSetName = QStringLiteral("DS");
        memo(md, QStringLiteral("satır [DS.N]"), 0);
        memo(md, QStringLiteral("[DS.T]"), 100)->stretch = text != nullptr;
        auto *pf = band(BandKind::PageFooter, 20, 20);
        memo(pf, QStringLiteral("sayfa [SUM(<DS.N>)]"), 0);
        memo(pf, QStringLiteral("yekün [SUM(<DS.N>, MD, 2)]"), 200);
    }
    ReportBand *band(BandKind k, double top, double height)
    {
        auto *b = page->add(std::make_unique<ReportBand>(k, QStringLiteral("B%1").arg(int(k))));
        // The running total in the page footer refers to this band as MD, so the generated name
        // would not be found there.
        if (k == BandKind::MasterData)
            b->name = QStringLiteral("MD");
        b->top = top;
        b->height = height;
        return b;
    }
    MemoView *memo(ReportBand *b, const QString &text, double left)
    {
        // The number is the count of children so far: M0, M1 and so on, starting again in each
        // band.
        auto *m = b->add(std::make_unique<MemoView>(QStringLiteral("M%1").arg(b->children().size())));
        m->text = text;
        m->left = left;
        m->width = 100;
        // Taken from the band, so the band's height has to be set before memos are added.
        m->height = b->height;
        return m;
    }
};

// Reads the first amount after the label, in Turkish notation: "1.080,50" loses its dot, the comma
// becomes a point, 1080.5 results. A missing label gives -1, which no sum of these positive rows
// can equal.
double number(const QString &page, const QString &label)
{
    const auto m = QRegularExpression(label + QStringLiteral(" ([0-9.,]+)")).match(page);
    return m.hasMatch() ? QString(m.captured(1)).remove(u'.').replace(u',', u'.').toDouble() : -1;
}

void expectCarriesAddUp(Carry &c, int rows)
{
    PageList pages;
    QString err;
    ASSERT_TRUE(ReportEngine::prepare(c.report, pages, &err)) << err.toStdString();
    // With three pages at least one has both a page before it and one after it.
    ASSERT_GE(pages.count(), 3);
    double before = 0;
    for (int i = 0; i < pages.count(); ++i) {
        SCOPED_TRACE(i);
        const QString t = pages.pageText(i);
        double own = 0;
        const auto lines = QRegularExpression(QStringLiteral("satır ([0-9]+)")).globalMatch(t);
        for (auto it = lines; it.hasNext();)
            own += it.next().captured(1).toDouble();
        // If page 1 held rows 1 and 2, it would show nakil 0, sayfa 3 and yekün 3, and page 2
        // would start with nakil 3.
        EXPECT_DOUBLE_EQ(number(t, QStringLiteral("nakil")), before) << t.toStdString();
        EXPECT_DOUBLE_EQ(number(t, QStringLiteral("sayfa")), own) << t.toStdString();
        before += own;
        EXPECT_DOUBLE_EQ(number(t, QStringLiteral("yekün")), before) << t.toStdString();
    }
    // Catches a row lost or printed twice at a page break: 30 rows must give 465, 24 rows 300.
    EXPECT_DOUBLE_EQ(before, rows * (rows + 1) / 2.0);
}

TEST(PageCarry, PageSumsHoldTheRowsOfTheirOwnPageAndCarryForward)
{
    Carry c(30);
    expectCarriesAddUp(c, 30);
}

TEST(PageCarry, AGrowingRowThatMovesToTheNextPageIsCountedThere)
{
    // Rows 4, 8 and so on up to 24 carry the phrase eight times and grow; the rest stay short.
    Carry c(24, [](int i) { return i % 4 == 0 ? QStringLiteral("uzun açıklama metni ").repeated(8) : QStringLiteral("kısa"); });
    expectCarriesAddUp(c, 24);
}

}  // namespace
