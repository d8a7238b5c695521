#include "reports/engine/PageRenderer.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

using namespace qxr;

namespace {

// Width of the inked part of an image (pixels darker than mid grey).
int inkWidth(const QImage &img)
{
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}

QImage draw(const PageList &list, double zoom)
{
    QImage img(int(400 * zoom), int(60 * zoom), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PageRenderer::draw(p, list, 0, img.logicalDpiY() * zoom);
    return img;
}

TEST(PageRenderer, ZoomedDrawingScalesTextWithThePage)
{
    PageList list;
    Page pg;
    PageItem it;
    it.kind = PageItem::Text;
    it.rect = QRectF(10, 10, 380, 40);
    it.text = QStringLiteral("Çağdaş İşletme 1.080,00");
    it.font = QFont(QStringLiteral("DejaVu Sans"), 12);
    it.wordWrap = false;
    pg.items.push_back(it);
    PageItem line;
    line.kind = PageItem::Line;
    line.rect = QRectF(10, 55, 380, 0);
    pg.items.push_back(line);
    list.pages.push_back(pg);

    const int one = inkWidth(draw(list, 1.0));
    const int two = inkWidth(draw(list, 2.0));
    ASSERT_GT(one, 300);  // the line spans the page
    EXPECT_NEAR(double(two) / one, 2.0, 0.05);

    // Text alone scales too.
    list.pages[0].items.pop_back();
    const int t1 = inkWidth(draw(list, 1.0));
    const int t2 = inkWidth(draw(list, 2.0));
    ASSERT_GT(t1, 50);
    EXPECT_NEAR(double(t2) / t1, 2.0, 0.15);
    // A page that is not there draws nothing.
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PageRenderer::draw(p, list, 5, 96);
    p.end();
    EXPECT_EQ(inkWidth(img), 0);
}

// A long account name in a narrow single-line column, plain or with markup:
// it is set smaller to stay inside its column, not cut or run into the next.
TEST(PageRenderer, ALongSingleLineTextShrinksIntoItsColumn)
{
    for (const bool rich : {false, true}) {
        SCOPED_TRACE(rich);
        PageList list;
        Page pg;
        PageItem it;
        it.kind = PageItem::Text;
        it.rect = QRectF(10, 10, 200, 20);
        const QString name = QStringLiteral("SOSYAL GÜVENLİK KESİNTİLERİ");
        if (rich)
            it.richText = QStringLiteral("<b>") + name + QStringLiteral("</b>");
        else
            it.text = name;
        it.font = QFont(QStringLiteral("DejaVu Sans"), 12);
        it.wordWrap = false;
        pg.items.push_back(it);
        list.pages.push_back(pg);
        QImage img(400, 60, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        PageRenderer::draw(p, list, 0, img.logicalDpiY());
        p.end();
        const int ink = inkWidth(img);
        EXPECT_GT(ink, 150) << "the whole name is drawn, smaller";
        EXPECT_LE(ink, 200 * img.logicalDpiX() / 96.0);
        // Nothing beyond the column's right edge.
        const int right = int((10 + 200) * img.logicalDpiX() / 96.0) + 1;
        bool beyond = false;
        for (int y = 0; y < img.height(); ++y)
            for (int x = right; x < img.width(); ++x)
                beyond = beyond || qGray(img.pixel(x, y)) < 128;
        EXPECT_FALSE(beyond);
    }
}

// Texts a little wider than their column, each drawn after the same text in
// a small font that fits easily: the wide one is still set smaller to end
// inside its column, not cut at its edge (the small font's character widths are not taken for
// the large one's, and kerning or letters outside plain ASCII do not let a
// text through that does not fit).
TEST(PageRenderer, ATextJustWiderThanItsColumnShrinksAfterASmallerFontOfIt)
{
    const QString texts[] = {QStringLiteral("SOSYAL GÜVENLİK KESİNTİLERİ"), QStringLiteral("1.234.567.890,12"),
                             QStringLiteral("AVATAR YAVAŞ TÜV WAWA"), QStringLiteral("ağır işçi ücretleri ğüşıöç")};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QImage img(1200, 80, QImage::Format_RGB32);
        img.fill(Qt::white);
        const double s = img.logicalDpiY() / 96.0;
        const QFont big(QStringLiteral("DejaVu Sans"), 12);
        // 2 % too wide for the column inside its padding.
        const double inner = QFontMetricsF(big, &img).horizontalAdvance(text) / 1.02;
        const double width = inner / s + 4;
        PageList list;
        Page pg;
        for (const int size : {6, 12}) {
            PageItem it;
            it.kind = PageItem::Text;
            it.rect = QRectF(10, size == 6 ? 5 : 40, width, 30);
            it.text = text;
            it.font = QFont(QStringLiteral("DejaVu Sans"), size);
            it.wordWrap = false;
            pg.items.push_back(it);
        }
        list.pages.push_back(pg);
        QPainter p(&img);
        PageRenderer::draw(p, list, 0, img.logicalDpiY());
        p.end();
        // A text too wide is cut at its column's edge; one set smaller ends
        // a few per cent of the column before it.
        const double edge = (10 + width - 2) * s;
        int rightmost = -1;
        for (int y = int(40 * s); y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    rightmost = qMax(rightmost, x);
        EXPECT_GT(rightmost, edge - inner * 0.12);
        EXPECT_LT(rightmost, edge - inner * 0.01);
    }
}

}  // namespace
