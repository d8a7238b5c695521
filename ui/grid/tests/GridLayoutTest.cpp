// The layout store: round trips compressed and plain, the version test,
// positions compared as three-digit texts, the standard styles and the keys.

#include "common/helpers/MdlReg.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <gtest/gtest.h>

using namespace gridtest;

// Checks that a grid's arrangement, written out by one clsGridEX and read by another, restores
// columns, styles and font, and that a layout kept under a key returns only to a grid of the same
// version. Each test gets a temporary folder as its store, and design makes the three-column grid
// and binds it to the wrapper passed in. The version travels in the tool tip text, which must be
// set before init. In the keyed tests lytLoad names the key first, then a width changes, and the
// save goes under that key for a later wrapper to read.
class GridLayoutTest : public quxor::testing::TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MdlReg::setStoreFolder(path());
    }
    void TearDown() override
    {
        // The save runs while the store still points at the test's folder. With the folder reset
        // first, a layout still pending could be written outside it.
        MdlReg::RegXmlSave();
        MdlReg::setStoreFolder(QString());
        TempDirTest::TearDown();
    }
    // A grid with three columns, made as a window's design makes it.
    std::unique_ptr<GridControl> design(const QString &version, clsGridEX &gx)
    {
        // The caller owns the grid and the wrapper only gets its raw pointer. The tests declare
        // the wrapper before the grid, so the grid is destroyed first, while its wrapper still
        // exists.
        auto g = std::make_unique<GridControl>();
        g->setObjectName(QStringLiteral("GridEX1"));
        addCol(*g, QStringLiteral("kod"), QStringLiteral("Kod"));
        addCol(*g, QStringLiteral("ad"), QStringLiteral("Ad"));
        addCol(*g, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
        g->setToolTipText(version);
        g->resize(500, 200);
        gx.init(g.get());
        return g;
    }
};

TEST_F(GridLayoutTest, ALayoutRoundTripsCompressedAndPlain)
{
    clsGridEX gx;
    auto g = design(QStringLiteral("3"), gx);
    GridColumn *ad = g->columns().item(QStringLiteral("ad"));
    ad->setCaption(QStringLiteral("Adı Soyadı (*)"));
    ad->setWidth(2400);
    ad->setWordWrap(true);
    ad->setTag(QStringLiteral("100010000000"));
    g->columns().item(QStringLiteral("kod"))->setVisible(false);
    g->columns().item(QStringLiteral("kod"))->setColPosition(3);
    // The order turns from kod, ad, tutar into tutar, ad, kod. Since ad is second in both, it is
    // tutar at 1 instead of 3 that proves the positions came back.
    g->columns().item(QStringLiteral("tutar"))->setColPosition(1);
    ad->setColPosition(2);
    g->formatStyles().add(QStringLiteral("kalin")).fontBold = 1;
    // Of the three styles, kalin and {Default} are written and _Versiyon is not, which gives the
    // count of two below. On reading, {Default} does not become a named style of the grid.
    g->formatStyles().add(QStringLiteral("_Versiyon"));
    g->formatStyles().add(QStringLiteral("{Default}"));
    QFont f = g->font();
    f.setPointSizeF(9);
    g->setFont(f);

    const QString zipped = gx.layoutString();
    QXmlStreamReader r(zipped);
    r.readNextStartElement();
    EXPECT_EQ(r.name().toString(), QStringLiteral("gridEX20"));
    EXPECT_EQ(r.attributes().value(QStringLiteral("zip")).toString(), QStringLiteral("1"));
    EXPECT_EQ(r.attributes().value(QStringLiteral("version")).toString(), QStringLiteral("3"));
    EXPECT_EQ(r.attributes().value(QStringLiteral("name")).toString(), QStringLiteral("GridEX1"));
    EXPECT_FALSE(zipped.contains(QStringLiteral("Soyadı")));  // the tree is compressed
    const QString plain = gx.lytDocument(false);
    EXPECT_TRUE(plain.contains(QStringLiteral("<Caption>Adı Soyadı (*)</Caption>")));
    EXPECT_TRUE(plain.contains(QStringLiteral("<Size>9.00</Size>")));
    EXPECT_FALSE(plain.contains(QStringLiteral("_Versiyon")));
    EXPECT_EQ(plain.count(QStringLiteral("<formatStyle>")), 2);  // numbered without the skipped one

    // Both forms go through the same setter with no hint from the caller, so the reader has to
    // recognise the compressed one from the text itself.
    for (const QString &text : {zipped, plain}) {
        clsGridEX other;
        auto h = design(QStringLiteral("7"), other);  // another version: the let does not test it
        // This column is in the grid but not in the layout. It must be gone afterwards: the stored
        // columns replace the grid's own, they are not merged into them.
        h->columns().add(QStringLiteral("fazla"));
        other.setLayoutString(text);
        ASSERT_EQ(h->columns().count(), 3);
        EXPECT_FALSE(h->columns().item(QStringLiteral("fazla")));
        GridColumn *a = h->columns().item(QStringLiteral("ad"));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->caption(), QStringLiteral("Adı Soyadı (*)"));
        EXPECT_EQ(a->width(), 2400);
        EXPECT_TRUE(a->wordWrap());
        EXPECT_EQ(a->tag(), QStringLiteral("100010000000"));
        EXPECT_FALSE(h->columns().item(QStringLiteral("kod"))->visible());
        EXPECT_EQ(h->columns().item(QStringLiteral("tutar"))->colPosition(), 1);
        EXPECT_EQ(a->colPosition(), 2);
        EXPECT_EQ(h->columns().item(QStringLiteral("tutar"))->format(), QStringLiteral("#,##0.00"));
        EXPECT_DOUBLE_EQ(h->font().pointSizeF(), 9.0);
        EXPECT_TRUE(h->formatStyles().exists(QStringLiteral("kalin")));
        EXPECT_FALSE(h->formatStyles().exists(QStringLiteral("{Default}")));
        // The tool tip held 7, the version given to design. It must not stay behind where a user
        // would see it as a hint.
        EXPECT_TRUE(h->toolTipText().isEmpty());
    }
}

TEST_F(GridLayoutTest, AStoredLayoutOfAnotherVersionIsIgnoredAndKeysSaveOnSwitch)
{
    {
        // Each block has its own wrapper and grid, so a width can pass from one block to the next
        // only through the store.
        clsGridEX gx;
        auto g = design(QStringLiteral("3"), gx);
        EXPECT_FALSE(gx.lytLoad(QStringLiteral("Muhasebe\\FrmCari\\GridEX1")));  // nothing stored yet
        g->columns().item(QStringLiteral("ad"))->setWidth(3333);
        // No key is passed: the save uses the one named by lytLoad, which is kept although that
        // load found nothing and returned false.
        gx.lytSave();
    }
    {
        clsGridEX gx;
        auto g = design(QStringLiteral("3"), gx);
        EXPECT_TRUE(gx.lytLoad(QStringLiteral("MUHASEBE\\FrmCari\\GridEX1")));  // keys are lower-cased
        EXPECT_EQ(g->columns().item(QStringLiteral("ad"))->width(), 3333);
        // An empty key saves under the old one and forgets it.
        g->columns().item(QStringLiteral("ad"))->setWidth(4444);
        // False means that no layout was applied, not that the save failed. The last block finds
        // 4444, so the save under the old key did happen.
        EXPECT_FALSE(gx.lytLoad(QString()));
        EXPECT_TRUE(gx.layoutKey().isEmpty());
    }
    {
        clsGridEX gx;
        auto g = design(QStringLiteral("4"), gx);  // the design changed
        g->columns().add(QStringLiteral("yeni"));
        EXPECT_FALSE(gx.lytLoad(QStringLiteral("muhasebe\\frmcari\\gridex1")));
        EXPECT_TRUE(g->columns().item(QStringLiteral("yeni")));
        // 1500 is the width the column has without a layout. Finding 4444 here would mean that a
        // refused layout was applied in part.
        EXPECT_EQ(g->columns().item(QStringLiteral("ad"))->width(), 1500);
        EXPECT_TRUE(g->toolTipText().isEmpty());
    }
    clsGridEX gx;
    auto g = design(QStringLiteral("3"), gx);
    EXPECT_TRUE(gx.lytLoad(QStringLiteral("muhasebe\\frmcari\\gridex1")));
    EXPECT_EQ(g->columns().item(QStringLiteral("ad"))->width(), 4444);
    EXPECT_FALSE(gx.lytLoad(QStringLiteral("başka"))); // saved under the old key first
    // The new key is taken over although nothing is stored under it, so a later save goes there.
    EXPECT_EQ(gx.layoutKey(), QStringLiteral("başka"));
}

// A window that closes writes its grid's arrangement to the settings file at
// once, not when the program ends: another program opening it meanwhile reads it.
TEST_F(GridLayoutTest, ClosingTheWindowWritesItsGridLayoutToTheFile)
{
    QWidget window;
    // The grid is built by hand because design makes one without a parent. Here the window owns
    // the grid, and the wrapper, declared later, is destroyed before both.
    auto *g = new GridControl(&window);
    g->setObjectName(QStringLiteral("GridEX1"));
    addCol(*g, QStringLiteral("kod"), QStringLiteral("Kod"));
    addCol(*g, QStringLiteral("ad"), QStringLiteral("Ad"));
    addCol(*g, QStringLiteral("tutar"), QStringLiteral("Tutar"), 2, 2, 1, QStringLiteral("#,##0.00"));
    g->setToolTipText(QStringLiteral("3"));
    g->resize(400, 200);
    clsGridEX gx;
    gx.init(g);
    EXPECT_FALSE(gx.lytLoad(QStringLiteral("Muhasebe\\FrmDeneme\\GridEX1")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    g->columns().item(QStringLiteral("ad"))->setWidth(2700);
    // The changed width alone must not have written the file, or finding it after the close would
    // prove nothing.
    ASSERT_FALSE(QFile::exists(MdlReg::layoutFile()));
    EXPECT_TRUE(window.close());
    // The file is read directly from disk, so a layout held only in memory cannot pass for a
    // written one.
    QFile f(MdlReg::layoutFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "nothing on disk after the window closed";
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("muhasebe\\frmdeneme\\gridex1")));
    // Read back as a later start of the program does.
    MdlReg::RegXmlSave();
    clsGridEX later;
    auto h = design(QStringLiteral("3"), later);
    EXPECT_TRUE(later.lytLoad(QStringLiteral("muhasebe\\frmdeneme\\gridex1")));
    EXPECT_EQ(h->columns().item(QStringLiteral("ad"))->width(), 2700);
}

TEST_F(GridLayoutTest, PositionsCompareAsThreeDigitTextsAndUnreadableTextsApplyNothing)
{
    clsGridEX gx;
    auto g = design(QString(), gx);
    auto col = [](const char *key, int pos) {
        return QStringLiteral("<column><Caption>%1</Caption><ColPosition>%2</ColPosition><Key>%1</Key>"
                              "<Visible>True</Visible><Selectable>True</Selectable><EditType>1</EditType>"
                              "<Width>900</Width></column>").arg(QString::fromLatin1(key)).arg(pos);
    };
    const QString text = QStringLiteral("<?xml version=\"1.0\"?><gridEX20 name=\"g\" version=\"0\"><general>"
                                        "<AllowEdit>True</AllowEdit><ForeColor>0</ForeColor></general><columns>")
                         + col("on", 10) + col("iki", 2) + col("bir", 1) + QStringLiteral("</columns></gridEX20>");
    g->setColor(GridControl::ForeColor, 255);
    gx.setLayoutString(text);
    ASSERT_EQ(g->columns().count(), 3);
    // As three digits the positions 001, 002 and 010 sort as bir, iki, on, while as bare texts 10
    // would come before 2. The places are then numbered without gaps, so the stored 10 becomes 3.
    EXPECT_EQ(g->columns().item(QStringLiteral("bir"))->colPosition(), 1);
    EXPECT_EQ(g->columns().item(QStringLiteral("iki"))->colPosition(), 2);
    EXPECT_EQ(g->columns().item(QStringLiteral("on"))->colPosition(), 3);
    EXPECT_EQ(g->color(GridControl::ForeColor), 255);  // a stored black leaves the colour
    const int before = g->columns().count();
    // The text announces compressed content but is neither that nor well-formed XML. Reading must
    // give up before it touches the columns already there.
    gx.setLayoutString(QStringLiteral("<gridEX20 zip=\"1\">bozuk"));
    EXPECT_EQ(g->columns().count(), before);
}
