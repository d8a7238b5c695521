// Pages laid out into the temporary file of a spool and read back by number
// are the pages a prepared list holds, in any reading order and beyond the
// few pages the spool keeps decoded; a spool that cannot write stops the
// layout with its reason.
#include "reports/engine/PageSpool.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportObjects.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <numeric>

using namespace qxr;

namespace {

// A report of 200 rows on short sheets: "Sayfa n/N" in the page header, rows
// in a framed bold font, a picture-free page footer with the page's sum.
struct SpoolReport
{
    Report report;

    SpoolReport()
    {
        auto u = std::make_unique<UserDataComponent>(QStringLiteral("DS"));
        u->dataSet->setFieldNames({QStringLiteral("N"), QStringLiteral("Ad")});
        QList<QVariantList> rows;
        // Turkish letters and a dash outside ASCII make the texts a test of the encoding in the
        // file as well.
        for (int i = 1; i <= 200; ++i)
            rows.append({double(i), QStringLiteral("Satır %1 – Çağdaş Öztürk").arg(i)});
        u->dataSet->setRows(rows);
        // The data set is filled before this line, since u is empty after the move.
        report.add(std::move(u));
        ReportPage *page = report.addPage(QStringLiteral("PG01"));
        page->paperHeight = 80;
        // Holds the page by pointer, which the report keeps alive. The height is set here because
        // memo() copies it.
        auto band = [page](BandKind k, const QString &name, double top) {
            auto *b = page->add(std::make_unique<ReportBand>(k, name));
            b->top = top;
            b->height = 20;
            return b;
        };
        auto memo = [](ReportBand *b, const QString &name, const QString &text, double left) {
            auto *m = b->add(std::make_unique<MemoView>(name));
            m->text = text;
            m->left = left;
            m->width = 250;
            m->height = b->height;
            return m;
        };
        // The first page names the total too, though it is known only when the last page is laid
        // out.
        memo(band(BandKind::PageHeader, QStringLiteral("PH"), 0), QStringLiteral("P"),
             QStringLiteral("Sayfa [PAGE#]/[TotalPages#]"), 0);
        auto *md = band(BandKind::MasterData, QStringLiteral("MD"), 10);
        md->dataSetName = QStringLiteral("DS");
        memo(md, QStringLiteral("D1"), QStringLiteral("[DS.N]"), 0);
        MemoView *name = memo(md, QStringLiteral("D2"), QStringLiteral("[DS.Ad]"), 260);
        // Font and frame are set so that expectSameItem has more than plain text and positions to
        // compare.
        name->font = QFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
        name->frame.sides = 15;
        name->frame.style = 1;
        name->frame.width = 2;
        memo(band(BandKind::PageFooter, QStringLiteral("PF"), 0), QStringLiteral("PS"),
             QStringLiteral("toplam [SUM(<DS.N>)]"), 0);
    }
};

// Compares field by field without stopping, so one run shows every difference of an item, with
// page and item number in the message. A field added to PageItem needs a line here, or its loss in
// the file goes unnoticed.
void expectSameItem(const PageItem &a, const PageItem &b, const std::string &where)
{
    EXPECT_EQ(a.kind, b.kind) << where;
    EXPECT_EQ(a.rect, b.rect) << where;
    EXPECT_EQ(a.text, b.text) << where;
    EXPECT_EQ(a.richText, b.richText) << where;
    EXPECT_EQ(a.objectName, b.objectName) << where;
    EXPECT_EQ(a.font, b.font) << where;
    EXPECT_EQ(a.color, b.color) << where;
    EXPECT_EQ(a.fill, b.fill) << where;
    EXPECT_EQ(a.hAlign, b.hAlign) << where;
    EXPECT_EQ(a.vAlign, b.vAlign) << where;
    EXPECT_EQ(a.wordWrap, b.wordWrap) << where;
    EXPECT_EQ(a.frame.sides, b.frame.sides) << where;
    EXPECT_EQ(a.frame.style, b.frame.style) << where;
    EXPECT_EQ(a.frame.width, b.frame.width) << where;
    EXPECT_EQ(a.frame.color, b.frame.color) << where;
    EXPECT_EQ(a.checked, b.checked) << where;
    EXPECT_EQ(a.image, b.image) << where;
}

}  // namespace

// The same report is laid out twice, once into a list in memory and once into the spool, and the
// list serves as the expected result.
TEST(PageSpool, PagesReadBackInAnyOrderAreThePreparedPages)
{
    SpoolReport r;
    PageList prepared;
    QString err;
    ASSERT_TRUE(ReportEngine::prepare(r.report, prepared, &err)) << err.toStdString();
    const int n = prepared.count();
    // With more than twice that many pages, the orders below must come back to pages the spool no
    // longer keeps decoded and read them from the file again.
    ASSERT_GT(n, 2 * PageSpool::kKeptPages) << "more pages than the spool keeps decoded";

    // Declared before the spool and so destroyed after it: the folder outlasts the file in it.
    QTemporaryDir dir;
    PageSpool spool(dir.path());
    int made = 0;
    ASSERT_TRUE(ReportEngine::run(r.report, spool, &err, &made)) << err.toStdString();
    // The count given by the layout, the spool's own and that of the prepared list have to agree.
    ASSERT_EQ(made, n);
    ASSERT_EQ(spool.count(), n);
    EXPECT_GT(spool.fileSize(), 0);

    // Backwards, forwards, then jumping between the ends.
    std::vector<int> order(static_cast<size_t>(n));
    // Filling from the back puts the highest number first. For four pages the whole order is 3 2 1
    // 0, then 0 1 2 3, then 0 3 1 2.
    std::iota(order.rbegin(), order.rend(), 0);
    for (int i = 0; i < n; ++i)
        order.push_back(i);
    // With an odd number of pages the middle one is left out here, but both earlier runs have read
    // it.
    for (int i = 0; i < n / 2; ++i)
        order.insert(order.end(), {i, n - 1 - i});
    for (const int i : order) {
        const Page &got = spool.page(i);
        const Page &want = prepared.pages[size_t(i)];
        // Has to stop the test, as the loop below indexes the spooled items by the size of the
        // expected ones.
        ASSERT_EQ(got.items.size(), want.items.size()) << "page " << i + 1;
        EXPECT_EQ(got.sizeMm, want.sizeMm);
        for (size_t k = 0; k < want.items.size(); ++k)
            expectSameItem(got.items[k], want.items[k], "page " + std::to_string(i + 1) + " item " + std::to_string(k));
        // Checked against fixed words and not the prepared list, so a page number wrong in both
        // layouts is still caught.
        EXPECT_TRUE(spool.pageText(i).startsWith(QStringLiteral("Sayfa %1/%2").arg(i + 1).arg(n))) << i;
    }
    // Asked after the reads, so it covers them along with the layout.
    EXPECT_TRUE(spool.error().isEmpty()) << spool.error().toStdString();
    // A number outside the report is a blank sheet, not a crash.
    EXPECT_TRUE(spool.page(n).items.empty());
}

// The layout has to return false, keep no page and leave the cause in the spool.
TEST(PageSpool, AFileThatCannotBeWrittenStopsTheLayoutWithItsReason)
{
    SpoolReport r;
    QTemporaryDir dir;
    // The temporary folder is new and empty, so the folder "yok" in this path does not exist and
    // no file can be created below it.
    PageSpool spool(dir.filePath(QStringLiteral("yok/klasör")));
    QString err = QStringLiteral("önceki");
    EXPECT_FALSE(ReportEngine::run(r.report, spool, &err));
    EXPECT_EQ(spool.count(), 0);
    // Only the beginning is compared; whatever detail follows it may differ between systems.
    EXPECT_TRUE(spool.error().startsWith(QStringLiteral("Ön izleme için geçici dosya açılamadı"))) << spool.error().toStdString();
}
