/*
 * Fills grids with five account rows and saves pictures of them as a table, as a card, during
 * editing, grouped, and with a refused date. No picture is compared with a stored one; the
 * assertions check state such as the visible columns, cell values and group captions. The tests
 * call shotFill on a new grid, then show it, place the cursor and grab the image. Those that type
 * also wait for the window to become active, because keys need the focus.
 */
#include "ui/grid/tests/GridTestSupport.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {
const QString kShotTheme = QStringLiteral(
    "\"GridEX\"\r\n BackColor = 16777215\r\n ForeColor = 3355443\r\n BackColorHeader = 15790320\r\n"
    " ForeColorHeader = 6697728\r\n RowColorOdd = 16777215\r\n RowColorEven = 16250871\r\n"
    " GridLinesColor = 14211288\r\n BackColorRowSelect = 16247773\r\n ForeColorRowSelect = 0\r\n"
    " BackColorBkg = 15329769\r\n");

// Expects a grid without columns. A caller that wants the card view sets it before this call, and
// a caller that wants another size resizes after it, since the size is set here too.
void shotFill(GridControl &grid, clsGridEX &gx)
{
    addCol(grid, QStringLiteral("kod"), QString())->setCaption(QStringLiteral("Hesap Kodu"));
    addCol(grid, QStringLiteral("ad"), QString())->setCaption(QStringLiteral("Açıklama"));
    GridColumn *sep = addCol(grid, QStringLiteral("sep"), QString());
    sep->setCaption(QStringLiteral("Tutarlar"));
    // The tag makes this column a separator. That is why the table shows seven of the eight
    // columns and the card shows all of them.
    sep->setTag(QStringLiteral("000001"));
    addCol(grid, QStringLiteral("borc"), QString(), 2, 2, 1, QStringLiteral("Standard"))->setCaption(QStringLiteral("Borç"));
    addCol(grid, QStringLiteral("alacak"), QString(), 2, 2, 1, QStringLiteral("Standard"))->setCaption(QStringLiteral("Alacak"));
    addCol(grid, QStringLiteral("tarih"), QString(), 3, 0, 4)->setCaption(QStringLiteral("Tarih"));
    GridColumn *tur = addCol(grid, QStringLiteral("tur"), QString(), 1, 0, 3);
    tur->setCaption(QStringLiteral("Tür"));
    GridColumn *chk = addCol(grid, QStringLiteral("onay"), QString(), 2, 0, 2);
    chk->setCaption(QStringLiteral("Onaylı"));
    chk->setColumnType(3);
    for (int i = 1; i <= grid.columns().count(); ++i)
        grid.columns().item(i)->setWidth(i == 2 ? 3300 : 1500);
    grid.formatStyles().add(QStringLiteral("SelectedRow"));
    // Mode 99 is the unbound one: the rows come from ubRowAdd below, not from a record set.
    grid.setDataMode(99);
    grid.resize(860, 260);
    gx.init(&grid, nullptr, nullptr, kShotTheme, true);
    // The two lists run in parallel behind an empty first element, so entries count from 1: the
    // value 1 shows as Tahsil and 2 as Tediye. Group captions use these texts too.
    gx.colValueListSet(true, QStringLiteral("tur"), {{QVariant(), 1, 2}, {QVariant(), QStringLiteral("Tahsil"), QStringLiteral("Tediye")}});
    grid.columns().item(QStringLiteral("tur"))->setReplaceValues(true);
    gx.addFormats();
    gx.setUbIsData(true);
    const struct { const char *kod, *ad; double b, a; int day, tur; const char *ok; } rows[] = {
        {"100.01", "Kasa - Merkez şube", 12500.5, 0, 45292, 1, "True"},
        {"102.01", "Bankalar - İş Bankası", 0, 3400.25, 45293, 2, "False"},
        {"120.01.001", "Alıcılar - Öztürk Ltd. Şti.", 98765.43, 0, 45300, 1, "True"},
        {"320.01.002", "Satıcılar - Çağlar Gıda", 0, 1234567.89, 45310, 2, "False"},
        {"391.01", "Hesaplanan KDV %20", 0, -250, 45320, 1, "True"},
    };
    // Values go in column order. The empty string in third place fills the separator column;
    // without it the amounts would land one column too far left.
    for (const auto &r : rows)
        gx.ubRowAdd({QString::fromUtf8(r.kod), QString::fromUtf8(r.ad), QString(), r.b, r.a, qx::dateOfDayNumber(r.day), r.tur,
                     QString::fromUtf8(r.ok)});
    EXPECT_TRUE(gx.rebindEX());
}

QString shotFile(const QString &name)
{
    // mkpath also succeeds when the folder exists, and a new run overwrites pictures of the same
    // name.
    const QString dir = QStringLiteral(QUXOR_BUILD_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}
}  // namespace

TEST(GridScreenshot, TableAndCardViewWithStyles)
{
    GridControl grid;
    clsGridEX gx;
    shotFill(grid, gx);
    grid.show();
    gx.setRow(3);
    gx.setCol(2);
    QApplication::processEvents();
    // Separator columns are hidden in the table and titles in the card.
    EXPECT_EQ(grid.viewColumns().size(), 7);
    const QImage table = grid.grab().toImage();
    ASSERT_FALSE(table.isNull());
    EXPECT_TRUE(table.save(shotFile(QStringLiteral("grid-table.png"))));

    GridControl card;
    clsGridEX gc;
    card.setView(1);
    shotFill(card, gc);
    card.resize(520, 380);
    card.show();
    gc.setRow(3);
    card.setCol(4);
    QApplication::processEvents();
    EXPECT_EQ(card.viewColumns().size(), 8);
    const QImage img = card.grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.save(shotFile(QStringLiteral("grid-card.png"))));
}

TEST(GridScreenshot, EditingANumberCell)
{
    GridControl grid;
    clsGridEX gx;
    shotFill(grid, gx);
    grid.show();
    grid.window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(grid.window())) << "the window never became active";
    gx.setRow(2);
    QTableView *v = grid.tableView();
    const QModelIndex ix = cellIndex(grid, 2, QStringLiteral("borc"));
    // setRow gave only the row. The click puts the cursor on the borc cell, so that F2 opens the
    // editor there.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
    QTest::keyClick(v, Qt::Key_F2);
    QLineEdit *le = qobject_cast<QLineEdit *>(grid.cellEditor());
    ASSERT_TRUE(le);
    le->clear();
    QTest::keyClicks(le, QStringLiteral("1.250,75"));
    QApplication::processEvents();
    EXPECT_EQ(le->text(), QStringLiteral("1.250,75"));
    const QImage img = grid.grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.save(shotFile(QStringLiteral("grid-editing.png"))));
    // Return ends the edit and the editor may go with it, so le is not used after this line.
    QTest::keyClick(le, Qt::Key_Return);
    QApplication::processEvents();
    // The dot groups and the comma is the decimal sign, so 1.250,75 is stored as 1250.75. The cell
    // held 0 before.
    EXPECT_DOUBLE_EQ(gx.valueRC(2, QStringLiteral("borc")).toDouble(), 1250.75);
    EXPECT_EQ(grid.currentColumn()->key(), QStringLiteral("alacak"));  // Enter moved on
    const QImage after = grid.grab().toImage();
    EXPECT_TRUE(after.save(shotFile(QStringLiteral("grid-edited.png"))));
}

TEST(GridScreenshot, GroupedTableWithCaptionsAndSums)
{
    GridControl grid;
    clsGridEX gx;
    shotFill(grid, gx);
    // Function 2 sums the column, which gives each group header its totals.
    grid.columns().item(QStringLiteral("borc"))->setAggregateFunction(2);
    grid.columns().item(QStringLiteral("alacak"))->setAggregateFunction(2);
    grid.resize(860, 300);
    grid.show();
    gx.setGroupByBoxVisible(true);
    ASSERT_TRUE(gx.groupAdd(QStringLiteral("tur")));
    gx.setRow(2);
    QApplication::processEvents();
    ASSERT_EQ(grid.groupHeaders().size(), 2);
    EXPECT_EQ(grid.groupHeaderInfo(0).caption, QStringLiteral("Tür: Tahsil (3 Adet)"));
    const QImage img = grid.grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.save(shotFile(QStringLiteral("grid-groups.png"))));
    // The first group closed: its header with count and sums stays.
    gx.setRowExpanded(1, false);
    QApplication::processEvents();
    EXPECT_FALSE(gx.rowExpanded(1));
    EXPECT_TRUE(grid.tableView()->isRowHidden(1));
    const QImage closed = grid.grab().toImage();
    EXPECT_TRUE(closed.save(shotFile(QStringLiteral("grid-groups-collapsed.png"))));
}

// The date box of a card refusing a date that does not exist: the card with
// the typed text still in its box, beside the program's own message.
TEST(GridScreenshot, TheDateBoxRefusingAnImpossibleDate)
{
    GridControl card;
    clsGridEX gc;
    card.setView(1);
    card.setCardWidth(6000);
    shotFill(card, gc);
    card.resize(520, 300);
    card.show();
    card.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&card)) << "the window never became active";
    gc.setRow(1);
    // setCol takes a position, not a key, so the place of the date column is looked up.
    gc.setCol(card.columns().item(QStringLiteral("tarih"))->colPosition());
    card.cardView()->setFocus();
    MdlWQForm::bindMessageSeam();
    QImage shot;
    QString shownText;
    QTimer poll;
    poll.setInterval(50);
    // The Return key below does not come back while the message is open. The timer therefore has
    // to find, picture and close it from within the message's own event loop, and must be started
    // before the typing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("FrmWQTools"))
                box = w;
        if (!box)
            return;
        // Stopped first, so that events handled during the grabs and the click cannot start this
        // step a second time.
        poll.stop();
        for (QLabel *l : box->findChildren<QLabel *>())
            if (l->isVisible())
                shownText += l->text();
        const QImage left = card.grab().toImage(), right = box->grab().toImage();
        // Wide enough for both pictures with a gap of 12 pixels, and as high as the taller one.
        shot = QImage(left.width() + right.width() + 12, qMax(left.height(), right.height()), QImage::Format_RGB32);
        shot.fill(QColor(0xe8, 0xe8, 0xe8));
        QPainter p(&shot);
        p.drawImage(0, 0, left);
        p.drawImage(left.width() + 12, 0, right);
        p.end();
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
            if (b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                // The click closes the message, so neither box nor its buttons may be touched
                // afterwards.
                return;
            }
        // Without a visible button the message is closed directly; otherwise the test would hang
        // in it.
        box->close();
    });
    poll.start();
    typeAtFocus(QStringLiteral("31.02.2024"));
    keyAtFocus(Qt::Key_Return);
    // The message handler belongs to the whole program, so it is taken out again before an
    // assertion can leave the test.
    qx::setMessageHandler({});
    ASSERT_FALSE(shot.isNull()) << "no message was shown";
    EXPECT_TRUE(shownText.contains(QStringLiteral("geçerli bir tarih değil"))) << shownText.toStdString();
    auto *ed = qobject_cast<QLineEdit *>(card.cellEditor());
    // A refused date keeps the editor open with the typed text, so that the user can correct it.
    ASSERT_TRUE(ed);
    EXPECT_EQ(ed->text(), QStringLiteral("31.02.2024"));
    EXPECT_TRUE(shot.save(shotFile(QStringLiteral("grid-date-refused.png"))));
}
