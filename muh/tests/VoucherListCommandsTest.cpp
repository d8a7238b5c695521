// The voucher list's commands with real keys and clicks: their states by the
// row and the selection, duplicate, merge and correction through the header
// dialog, the print of the selected vouchers, the in-place header edits; the
// change-log window and its restore; the main window's data commands.
#include "BookFixture.h"

#include "muh/FrmMuhFisAna.h"
#include "ui/grid/FrmWQGridBul.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include "muh/FrmMuhLog.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_RaporTarih.h"
#include "muh/MdlMuhasebe_Run.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/DialogSeams.h"
#include "common/helpers/MdlReg.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/TextCodec.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Parameters.h"
#include "common/services/MdlQuxorGenel_RunState.h"
#include "common/services/ServiceDb.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MdlMuhasebe_FisListe.h"
#include "ui/forms/CtlForm.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

using namespace MdlMuhasebe;

namespace {

// Puts the voucher list in a known state and plays the user on it: SetUp leaves edits switched
// off, moves the journal counter past the fixture's vouchers and answers the header dialog in
// code. A test then shows the window, clicks cells by list position, sends the command keys and
// reads the book back as text through rows(). The windows take parameters and stock rows as they
// find them, so a test writes those before it builds the window.
class VoucherListCommands : public BookFixture
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        // A failed ASSERT in the base SetUp ends just that function. Without this check the lines
        // below would run on a half-built book.
        if (HasFatalFailure())
            return;
        MuhRun::setRights(31, 1);
        // The list window reads this setting when it is built and Ctrl+G writes it. Clearing it
        // here makes the outcome independent of which test ran before.
        MdlReg::RegValue(1, QStringLiteral("Muhasebe\\genel\\fisler"), QStringLiteral("Güncelleme"), 0);
        MdlQuxorGenel::APP_UserNameAta(QStringLiteral("Ali"));
        fisBaslikHafizaSifirla();
        // The fixture's vouchers were written without the numbering: new ones come after them.
        ASSERT_TRUE(year()->seedCounter(QStringLiteral("(R)MUH_YevmiyeAna"), 100));
        // Answers in place of the header dialog: it notes the kind asked for and accepts with a
        // fixed date. The text comes from the member at the time of the call, so a test sets
        // header before it sends the key.
        setFisBaslikHandler([this](int kind, bool, FisBaslik &v) {
            asked << kind;
            v.tarih = QStringLiteral("20/06/2024");
            v.aciklama = header;
            return true;
        });
    }
    void TearDown() override
    {
        // The handler captured this, and gtest makes a new fixture object for each test. Left
        // installed, it would write into an object that no longer exists.
        setFisBaslikHandler({});
        // The user's edit switch lives in the settings store for the process: off again.
        MdlReg::RegValue(1, QStringLiteral("Muhasebe\\genel\\fisler"), QStringLiteral("Güncelleme"), 0);
        BookFixture::TearDown();
    }
    // Flattens a result to one string: fields joined by |, rows by ;. One row of three fields
    // reads "4|1180|1180". No rows and a single NULL both read as empty text, so an expected "0"
    // also proves that a value came back. A query that fails also fails the test.
    QString rows(const QString &sql, const QVariantList &params = {})
    {
        const ServiceDb::Rows r = ServiceDb::query(year(), sql, params);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList f;
            for (const QVariant &v : row)
                f << v.toString();
            out << f.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
    // Key commands and focusWidget() depend on the window being active, so the tests wait for that
    // before they send input.
    static void show(QWidget &w)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
    // Turns a one-based list position and a column key into the cell's rectangle. The position
    // goes through modelRowOf and the column through viewIndexOf, because neither need equal the
    // model's own index. The scroll comes first: the rectangle is in viewport coordinates and a
    // cell out of view could not be clicked.
    static QRect cellRect(GridControl &g, int pos, const QString &key)
    {
        const QModelIndex ix = g.model()->index(g.modelRowOf(pos), g.viewIndexOf(g.columns().item(key)));
        g.tableView()->scrollTo(ix);
        return g.tableView()->visualRect(ix);
    }
    // The click goes to the viewport, whose coordinates cellRect uses. With Ctrl as the modifier
    // it adds the row to the selection. Events are processed before returning so that the caller
    // sees the command states for the new row.
    static void click(GridControl &g, int pos, Qt::KeyboardModifiers m = {}, const QString &key = QStringLiteral("Açıklama"))
    {
        QTest::mouseClick(g.tableView()->viewport(), Qt::LeftButton, m, cellRect(g, pos, key).center());
        QApplication::processEvents();
    }
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // The list position of a voucher.
    static int posOf(FrmMuhFisAna &w, qint32 id)
    {
        // Searches by walking the current row from the top, since currentRowId() tells the id of
        // the current row alone. The search therefore moves the list: it ends on the voucher
        // found, or on the last row with -1. Positions needed for a multiple selection are taken
        // before the first click.
        GridControl &g = *w.listGrid();
        for (int p = 1; p <= g.itemCount(); ++p) {
            g.setRow(p);
            if (w.currentRowId() == id)
                return p;
        }
        return -1;
    }
    // The keys hold Turkish letters in UTF-8, hence the conversion. The key must name an existing
    // action, as the result is used unchecked.
    static bool enabled(FrmMuhFisAna &w, const char *key) { return w.action(QString::fromUtf8(key))->isEnabled(); }

    // The kinds the header handler was called with, in order. An empty list proves that a command
    // was refused before it asked for a header.
    QList<int> asked;
    // The description given to the next voucher made. Tests choose a distinct text and then find
    // the new voucher by it, since its RowID is not known in advance.
    QString header = QStringLiteral("Yeni başlık");
};

// Walks one window through its states in sequence: closing voucher, switch on, one journal
// voucher, two vouchers, a locked period. Each block relies on the row and the switch the previous
// one left.
TEST_F(VoucherListCommands, CommandsFollowTheRowTheSelectionAndTheEditSwitch)
{
    FrmMuhFisAna w;
    show(w);
    GridControl &g = *w.listGrid();
    ASSERT_EQ(g.itemCount(), 5);
    ASSERT_EQ(w.currentRowId(), 5) << "the closing voucher, last";
    EXPECT_TRUE(enabled(w, "popupKapanis2Mahsup")) << "on a closing voucher";
    EXPECT_FALSE(enabled(w, "Fiş_Sil")) << "no edits without the switch";
    EXPECT_TRUE(enabled(w, "Fiş_Çoğalt"));
    EXPECT_TRUE(enabled(w, "Fiş_Yazdir"));
    EXPECT_FALSE(enabled(w, "fisDuzelt")) << "a closing voucher takes no correction";

    key(g.tableView(), Qt::Key_G, Qt::ControlModifier);  // Güncellemeye İzin Ver
    EXPECT_TRUE(w.action(QStringLiteral("Güncelleme"))->isChecked());
    EXPECT_TRUE(enabled(w, "Fiş_Sil"));

    click(g, 2);
    EXPECT_TRUE(enabled(w, "fisDuzelt")) << "one active journal voucher";
    EXPECT_FALSE(enabled(w, "Fiş_Birleştir"));
    EXPECT_FALSE(enabled(w, "popupKapanis2Mahsup"));
    // Ctrl adds the second sale to the selection. Two rows turn the merge on and the correction
    // off, the reverse of the single row above.
    click(g, 4, Qt::ControlModifier);
    EXPECT_EQ(w.selectedRowIds().size(), 2);
    EXPECT_TRUE(enabled(w, "Fiş_Birleştir"));
    EXPECT_TRUE(enabled(w, "popupFisBirlestir"));
    EXPECT_FALSE(enabled(w, "fisDuzelt"));
    saveScreenshot(&w, QStringLiteral("muh_fis_ana_komutlar.png"));
    // The right button opens the popup part of the menu on the list.
    QTest::mousePress(g.tableView()->viewport(), Qt::RightButton, Qt::ControlModifier, cellRect(g, 4, QStringLiteral("Açıklama")).center());
    QApplication::processEvents();
    auto *popup = w.findChild<QMenu *>(QStringLiteral("popupMenu"));
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    // The merge was disabled with one voucher selected, so its being enabled here shows that the
    // right press kept both rows selected.
    EXPECT_TRUE(w.action(QStringLiteral("popupFisBirlestir"))->isEnabled());
    saveScreenshot(popup, QStringLiteral("muh_fis_ana_menu.png"));
    // The menu is closed before the button is released and before the list is clicked again, so
    // the later clicks meet the list with no popup open.
    popup->close();
    QTest::mouseRelease(g.tableView()->viewport(), Qt::RightButton, Qt::ControlModifier, cellRect(g, 4, QStringLiteral("Açıklama")).center());

    // After the official print date only later vouchers take edits and deletes.
    run(QStringLiteral("UPDATE MUH_Firma SET [Resmi Döküm Tarihi] = ?"), {qx::dayNumber(QDate(2024, 3, 1))});
    // The date was changed in the book under the open window, so the row change alone has to bring
    // it into effect. With 1 March 2024 as the limit the voucher at position 2 is locked, while
    // the one at position 4, dated 10 April, stays open.
    click(g, 2);
    EXPECT_FALSE(enabled(w, "Fiş_Sil"));
    EXPECT_FALSE(g.allowEdit());
    click(g, 4);
    EXPECT_TRUE(enabled(w, "Fiş_Sil"));
    EXPECT_TRUE(g.allowEdit());

    // The switch is the user's own and is found again.
    key(&w, Qt::Key_Escape);
    // This second window is not shown, so the switch must already be read while the window is
    // being built.
    FrmMuhFisAna again;
    EXPECT_TRUE(again.action(QStringLiteral("Güncelleme"))->isChecked());
}

// F3 on the voucher list opens the search with the list's columns, and a
// text typed there moves the list to the voucher it begins.
TEST_F(VoucherListCommands, FindListsTheColumnsAndMovesToTheVoucherTyped)
{
    FrmMuhFisAna w;
    show(w);
    GridControl &g = *w.listGrid();
    ASSERT_EQ(g.itemCount(), 5);
    QStringList places;
    QString found;
    // Whatever happens, the search window's loop ends.
    QTimer guard;
    // F3 does not return until the search window closes. If the steps below never reach their
    // close(), this timer ends the wait after ten seconds and the test fails on its checks instead
    // of hanging.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    guard.start(10000);
    QTimer poll;
    poll.setInterval(20);
    // The search window runs inside the F3 key call, so the test can act on it just from a timer.
    // It looks every 20 ms for a visible window of that type among the top-level widgets.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        FrmWQGridBul *dlg = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<FrmWQGridBul *>(t); f && f->isVisible())
                dlg = f;
        if (!dlg)
            return;
        // Stopped before any work is done, because processEvents() below would otherwise let the
        // timer enter this function a second time.
        poll.stop();
        for (int i = 0; i < dlg->aramaYeriBox()->count(); ++i)
            places << dlg->aramaYeriBox()->itemText(i);
        // A missing column gives index -1, which selects nothing; the check of the places after
        // the window has closed then names the column.
        dlg->aramaYeriBox()->setCurrentIndex(int(places.indexOf(QStringLiteral("Açıklama"))));
        dlg->setReady(true);
        dlg->arananBox()->setFocus();
        QTest::keyClicks(dlg->arananBox(), QStringLiteral("Tahs"));
        QApplication::processEvents();
        // Read while the search window is still open, to show that typing alone moves the list,
        // with no confirming key.
        found = g.displayText(g.row(), g.columns().item(QStringLiteral("Açıklama")));
        // The list with the search window over it, as the user sees them.
        const QImage list = w.grab().toImage(), find = dlg->grab().toImage();
        QImage both = list.copy();
        QPainter p(&both);
        p.drawImage(QPoint(both.width() - find.width() - 20, 60), find);
        p.end();
        // QImage::save does not create folders, so the target must exist first.
        QDir().mkpath(QStringLiteral(QUXOR_SCREENSHOT_DIR));
        both.save(QStringLiteral(QUXOR_SCREENSHOT_DIR "/muh_fis_ana_arama.png"));
        dlg->close();
    });
    poll.start();
    // Blocks until the timer's steps have closed the search window. If that window never opened,
    // places and found stay empty and the checks below fail.
    key(g.tableView(), Qt::Key_F3);
    poll.stop();
    for (const char *col : {"Yev.No", "Tarih", "Açıklama", "Borç"})
        EXPECT_TRUE(places.contains(QString::fromUtf8(col))) << col << " not in " << places.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(found, QStringLiteral("Tahsilat"));
}

// Maximised and back, the frozen columns of both lists stay on the rows of the rest.
TEST_F(VoucherListCommands, FrozenColumnsStayOnTheirRowsAfterMaximising)
{
    FrmMuhFisAna w;
    show(w);
    // Three passes: growing from normal size, shrinking back, and growing once more, so a shift
    // left behind by an earlier change of state would show as well.
    for (const bool maximised : {true, false, true}) {
        if (maximised)
            w.showMaximized();
        else
            w.showNormal();
        QApplication::processEvents();
        // The window system may deliver the new size after the first round of events; the pause
        // lets the late resize reach both tables.
        QTest::qWait(50);
        for (GridControl *g : {w.listGrid(), w.contentGrid()}) {
            QTableView *table = g->tableView();
            // The frozen columns are a second table view that is a child of the main one. Exactly
            // one is expected, and the assertion also protects first() from an empty list.
            auto views = table->findChildren<QTableView *>();
            ASSERT_EQ(views.size(), 1);
            QTableView *frozen = views.first();
            // Rows start below the header, so unequal header heights would shift every frozen row
            // by the difference.
            EXPECT_EQ(frozen->horizontalHeader()->height(), table->horizontalHeader()->height()) << maximised;
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                const QRect a = table->visualRect(table->model()->index(r, 0));
                const QRect b = frozen->visualRect(frozen->model()->index(r, 0));
                // Each rectangle is relative to its own viewport. Both are mapped to the window
                // before their heights are compared.
                EXPECT_EQ(frozen->viewport()->mapTo(&w, b.topLeft()).y(), table->viewport()->mapTo(&w, a.topLeft()).y())
                    << g->objectName().toStdString() << " row " << r << (maximised ? " maximised" : " normal");
            }
        }
    }
    saveScreenshot(&w, QStringLiteral("muh_fis_ana_buyuk.png"));
}

// A header click sorts the list by that column, a second click the other way;
// the header's arrow shows the order the rows are in.
TEST_F(VoucherListCommands, HeaderClicksSortTheListAndTheArrowFollows)
{
    FrmMuhFisAna w;
    show(w);
    GridControl &g = *w.listGrid();
    ASSERT_EQ(g.itemCount(), 5);
    QHeaderView *h = g.tableView()->horizontalHeader();
    // Reads a column from position 1 down, in the order the rows are shown, as the formatted text
    // the user sees.
    const auto texts = [&g](const char *key) {
        QStringList out;
        for (int p = 1; p <= g.itemCount(); ++p)
            out << g.displayText(p, g.columns().item(QString::fromUtf8(key)));
        return out;
    };
    struct Case {
        const char *col;
        Qt::SortOrder order;
    };
    // The cases depend on their order: the descending one is the second click on the column that
    // the case before it sorted ascending.
    for (const Case &c : {Case{"Açıklama", Qt::AscendingOrder}, Case{"Açıklama", Qt::DescendingOrder},
                          Case{"Borç", Qt::AscendingOrder}, Case{"Borç", Qt::DescendingOrder}}) {
        SCOPED_TRACE(c.col);
        const int section = g.viewIndexOf(g.columns().item(QString::fromUtf8(c.col)));
        // sectionViewportPosition allows for horizontal scrolling; the click lands 5 pixels inside
        // the section's left edge, halfway down the header.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
        QApplication::processEvents();
        const QStringList shown = texts(c.col);
        QStringList sorted = shown;
        const bool numeric = QString::fromUtf8(c.col) == QStringLiteral("Borç");
        // Amounts are compared as numbers made from their Turkish format: "1.180,00" loses the
        // dot, then the comma becomes a point, giving 1180. As text, 590 would come after 1.180.
        // The sort is stable, so equal amounts keep the order shown and cannot fail the
        // comparison.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const QString &a, const QString &b) {
            const double x = QString(a).remove(u'.').replace(u',', u'.').toDouble();
            const double y = QString(b).remove(u'.').replace(u',', u'.').toDouble();
            return c.order == Qt::AscendingOrder ? x < y : x > y;
        });
        // Text is checked against a fixed list instead of a sorted copy: by code point İ (U+0130)
        // would come after T, while in Turkish it stands between the A and K descriptions.
        if (numeric) {
            EXPECT_EQ(shown, sorted);
        } else {
            // In Turkish alphabetical order.
            QStringList want = {QStringLiteral("Açılış fişi"), QStringLiteral("İkinci satış"), QStringLiteral("Kapanış fişi"),
                                QStringLiteral("Satış faturası"), QStringLiteral("Tahsilat")};
            if (c.order == Qt::DescendingOrder)
                std::reverse(want.begin(), want.end());
            EXPECT_EQ(shown, want);
        }
        // Guards against a column of equal values, where any order would pass as sorted.
        EXPECT_NE(shown.first(), shown.last());
        EXPECT_TRUE(h->isSortIndicatorShown());
        EXPECT_EQ(h->sortIndicatorSection(), section);
        EXPECT_EQ(h->sortIndicatorOrder(), c.order);
    }
}

// Runs the three commands on one book, each using what the last one left: the sale is copied, two
// sales are merged, and the merged voucher, on which the list now stands, is corrected. The
// amounts follow from the fixture's sales of 1180 and 590.
TEST_F(VoucherListCommands, DuplicateMergeAndCorrectionWriteTheVouchersTheListThenShows)
{
    // Gives the sale's debit line one stock movement, tied to it by the line's RowID. The fixed
    // number 7001 works because the condition picks a single line.
    run(QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtId], Kod, BA, Miktar, [Toplam Tutar] ) "
                       "SELECT 7001, RowID, 'MAL1', 0, 3, 1180 FROM MUH_YevmiyeDetay WHERE YevmiyeRowID = 2 AND BA = 0"));
    run(QStringLiteral("UPDATE MUH_YevmiyeDetay SET Stok = -1 WHERE YevmiyeRowID = 2 AND BA = 0"));
    FrmMuhFisAna w;
    show(w);
    GridControl &g = *w.listGrid();

    // The opening voucher is not duplicated.
    click(g, 1);
    key(g.tableView(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(messages->lastText(), "Açılış ve kapanış fişleri çoğaltılamaz!..");
    // The refusal comes before the header dialog: the handler was not called.
    EXPECT_TRUE(asked.isEmpty());

    click(g, 2);
    header = QStringLiteral("Kopya satış");
    key(g.tableView(), Qt::Key_O, Qt::ControlModifier);  // Fiş Çoğalt
    // One call, with 4, the same value the copy then holds as its voucher type.
    ASSERT_EQ(asked, QList<int>{4});
    EXPECT_EQ(g.itemCount(), 6);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Fiş Tipi], [Borç], [Alacak] FROM MUH_YevmiyeAna WHERE [Açıklama] = 'Kopya satış'")),
              "4|1180|1180");
    // One movement was entered above, so two means that the copy received its own.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket")), "2") << "the stock line's movement is copied";

    // Two journal vouchers merged: their headers go, one voucher holds all lines.
    const int p2 = posOf(w, 2), p4 = posOf(w, 4);
    click(g, p2);
    click(g, p4, Qt::ControlModifier);
    header = QStringLiteral("Birleşik");
    key(g.tableView(), Qt::Key_B, Qt::ControlModifier);  // Fiş Birleştir
    EXPECT_EQ(g.itemCount(), 5);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE RowID IN ( 2, 4 )")), "0");
    const QString merged = rows(QStringLiteral("SELECT RowID FROM MUH_YevmiyeAna WHERE [Açıklama] = 'Birleşik'"));
    // 1770 is 1180 + 590, and the six joined rows are the three lines of each sale. Debit and
    // credit stay equal.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Borç], [Alacak], COUNT(*) FROM MUH_YevmiyeAna AS A INNER JOIN MUH_YevmiyeDetay AS D ON "
                                  "D.YevmiyeRowID = A.RowID WHERE A.RowID = ? GROUP BY [Borç], [Alacak]"),
                   {merged.toInt()}),
              "1770|1770|6");
    EXPECT_EQ(w.currentRowId(), merged.toInt()) << "the list moves to the merged voucher";

    // Its correction reverses it.
    key(g.tableView(), Qt::Key_Z, Qt::ControlModifier);  // Düzeltme Fişi
    EXPECT_EQ(messages->lastText(), "Düzeltme fişi başarıyla oluşturuldu.");
    // Adds the sales account over the merged voucher and its correction, debits as plus and
    // credits as minus. They cancel to 0 if the correction mirrors the lines. LIKE finds both
    // because the correction's description begins with the merged one's. No matching line would
    // give NULL, read as empty text, not 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT SUM( IIF( BA = 0, Tutar, -Tutar ) ) FROM MUH_YevmiyeDetay WHERE [Hesap Kodu] = '600.01' "
                                  "AND YevmiyeRowID IN ( SELECT RowID FROM MUH_YevmiyeAna WHERE [Açıklama] LIKE 'Birleşik%' )")),
              "0");
}

TEST_F(VoucherListCommands, PrintOfTheSelectedVouchersHoldsTheirLines)
{
    // The printed text is read back through this external program, so without it there is nothing
    // to compare.
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    FrmMuhFisAna w;
    show(w);
    GridControl &g = *w.listGrid();
    click(g, 2);
    click(g, 4, Qt::ControlModifier);
    int previews = 0;
    // The key is sent inside printed(), which collects the output. Joining the texts with form
    // feeds makes one string, so the checks need not know where a voucher is printed.
    const QString text = printed([&] { key(g.tableView(), Qt::Key_Y, Qt::ControlModifier); }, &previews).join(u'\f');
    // Both vouchers share one preview instead of opening one each.
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Fatura A-1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fatura B-7")));
    EXPECT_TRUE(text.contains(QStringLiteral("MEHMET ÖZ")));
    EXPECT_TRUE(text.contains(tr2(1180)) && text.contains(tr2(590))) << "each voucher's total";
    EXPECT_FALSE(text.contains(QStringLiteral("Tahsilat"))) << "only the selected vouchers";
}

TEST_F(VoucherListCommands, AHeaderEditedInTheListIsWrittenOrRefusedWithTheListAndFileEqual)
{
    // Written before the window is built, because the window takes the state of its action from
    // this parameter.
    MdlQuxorGenel::PRMValue(MdlQuxorGenel::PrmWrite, QStringLiteral("MUH_LOG_FILE"), QStringLiteral("DEGISTIR"),
                            MdlQuxorGenel::PrmCommonDefinitions, 1);
    FrmMuhFisAna w;
    show(w);
    GridControl &g = *w.listGrid();
    EXPECT_TRUE(w.action(QStringLiteral("MUH_LOG_FILE"))->isChecked()) << "the office's switch is read";
    key(g.tableView(), Qt::Key_G, Qt::ControlModifier);
    // Edits one cell as a user does: click, type to open the editor, replace its text, Return to
    // close it, Up to leave the row. An ASSERT in here ends just this lambda; the test goes on to
    // its own checks.
    const auto type = [&](int pos, const QString &col, const QString &text) {
        click(g, pos, {}, col);
        // Typing over the cell opens its editor with the first character.
        QTest::keyClicks(g.tableView(), text.left(1));
        QApplication::processEvents();
        auto *le = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(le) << col.toStdString();
        // The first character is already in the editor. With it selected, the full text typed next
        // replaces it instead of following it.
        le->selectAll();
        for (const QChar ch : text) {
            // The event carries the character as its text and no key code, so ü, ş and the like
            // reach the editor unchanged.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(le, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(le, &release);
        }
        key(le, Qt::Key_Return);
        // Up needs a row above the edited one, so this helper does not suit position 1.
        key(g.tableView(), Qt::Key_Up);  // leaving the row writes it
    };
    const int p4 = posOf(w, 4);
    type(p4, QStringLiteral("Açıklama"), QStringLiteral("Düzeltilmiş satış"));
    // A changed description keeps the journal number 4; the changed date further down sets it to
    // 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama], [Yevmiye No] FROM MUH_YevmiyeAna WHERE RowID = 4")), "Düzeltilmiş satış|4");
    EXPECT_EQ(rows(QStringLiteral("SELECT [İşlem Tipi], [Açıklama] FROM LOG_YevmiyeAna")), "0|İkinci satış")
        << "the former header, logged as a change";
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM LOG_YevmiyeDetay")), "0") << "without its lines";

    // The count before the edit shows that the message checked next is a new one and not left from
    // an earlier step.
    const int before = messages->count();
    // 2023 lies outside the book's year 2024. The edit is refused and the file still holds 10
    // April 2024.
    type(posOf(w, 4), QStringLiteral("Tarih"), QStringLiteral("10.04.2023"));
    EXPECT_GT(messages->count(), before);
    EXPECT_EQ(messages->lastText(), "Tarih Aralıklarına Uygun Olmayan Kayıt!");
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarih FROM MUH_YevmiyeAna WHERE RowID = 4")),
              QString::number(qx::dayNumber(QDate(2024, 4, 10))));
    type(posOf(w, 4), QStringLiteral("Tarih"), QStringLiteral("11.04.2024"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarih, [Yevmiye No] FROM MUH_YevmiyeAna WHERE RowID = 4")),
              QString::number(qx::dayNumber(QDate(2024, 4, 11))) + QStringLiteral("|0"))
        << "a new date is numbered again";
    // What the list shows is what the file holds.
    w.AySec(0);
    // Looked up again by id, as the new date may have moved the voucher in the list.
    g.setRow(posOf(w, 4));
    EXPECT_EQ(g.value(g.row(), g.columns().item(QStringLiteral("Açıklama"))).toString(), "Düzeltilmiş satış");
}

TEST_F(VoucherListCommands, TheLogWindowShowsChangesAndDeletionsAndRestoresADeletedVoucher)
{
    // Both vouchers are deleted through the core function, and the deleted tab then lists two.
    // Voucher 9 is a new opening voucher (type 1), put in so that restoring the old opening
    // voucher meets an existing one.
    ASSERT_TRUE(fisSil(year(), 4, true));
    ASSERT_TRUE(fisSil(year(), 1, true));
    run(QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Borç], [Alacak], [Fiş Tipi] ) VALUES ( 9, -1, ?, 1, 1, 1 )"),
        {qx::dayNumber(QDate(2024, 1, 1))});
    FrmMuhLog w;
    show(w);
    EXPECT_EQ(w.GridDeg()->itemCount(), 0);
    EXPECT_EQ(w.GridSil()->itemCount(), 2);
    EXPECT_FALSE(w.action(QStringLiteral("Silinen_Kaydı_Geri_Al"))->isEnabled()) << "not on the changed tab";

    w.tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(w.action(QStringLiteral("Silinen_Kaydı_Geri_Al"))->isEnabled());
    GridControl &g = *w.GridSil();
    // The sale is found by its voucher type, 4, so the test does not depend on the order in which
    // the log lists deletions.
    int sale = -1;
    for (int p = 1; p <= g.itemCount(); ++p)
        if (g.value(p, g.columns().item(QStringLiteral("Fiş Tipi"))).toInt() == 4)
            sale = p;
    ASSERT_GT(sale, 0);
    click(g, sale, {}, QStringLiteral("Açıklama"));
    EXPECT_TRUE(w.detailTitle().startsWith(QStringLiteral("İşlem Tarihi ["))) << w.detailTitle().toStdString();
    EXPECT_EQ(w.GridDetay()->itemCount(), 3);
    saveScreenshot(&w, QStringLiteral("muh_log_penceresi.png"));

    // The answer is laid ready before the key, because the question is asked and answered while
    // the key is still being handled.
    messages->answer(qx::ResYes);
    key(g.tableView(), Qt::Key_G, Qt::ControlModifier);  // Silinen Kaydı Geri Al
    EXPECT_EQ(messages->lastText(), "Geri alma işlemi tamamlandı.");
    // The restored voucher is found as the one row outside the ids known to be in the book, so its
    // RowID may be a new one. Its journal number is 0, not the former 4.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Açıklama], [Borç], [Yevmiye No] FROM MUH_YevmiyeAna WHERE RowID NOT IN ( 2, 3, 5, 9 )")),
              "İkinci satış|590|0");
    EXPECT_EQ(g.itemCount(), 1);

    // The opening voucher is refused while the year has one.
    click(g, 1, {}, QStringLiteral("Açıklama"));
    messages->answer(qx::ResYes);
    key(g.tableView(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(messages->lastText(), "Bu fiş geri alınamıyor.\r\nKayıtlarda 'Açılış Fişi' bulunuyor.");
    // Even after a Yes the refused voucher stays in the log, so nothing is lost.
    EXPECT_EQ(g.itemCount(), 1);
}

TEST_F(VoucherListCommands, TheMainWindowsDataCommands)
{
    FrmMuh_Ana main;
    main.show();
    // Exposed is enough here, not active: the commands go in through menuClick, without keys or
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    // No file of the previous year.
    main.menuClick(QStringLiteral("Kesin_Yıl_Devri"));
    EXPECT_EQ(messages->lastText(), "2023 Yılına Ait Dosya Bulunamadı !..");

    // The code map: the row whose credit account left the chart stays out.
    run(QStringLiteral("INSERT INTO TRF_Cari_Kod ( [Qux Program Seri No], [Kod], [Hesap Kod (B)], [Hesap Kod (A)] ) VALUES "
                       "( 'S-1', 'C01', '120.1.001', '600.01' ), ( 'S-1', 'C02', '120.10.001', '999.99' )"));
    // The firm's tax office and telephone go into the file's head, so they are set before the
    // command runs.
    auto firm = std::make_shared<MdlQuxorGenel::FirmValues>();
    firm->setValue(QStringLiteral("Vergi Daire"), QStringLiteral("Şişli"));
    firm->setValue(QStringLiteral("Telefon No"), QStringLiteral("5551234"));
    MdlQuxorGenel::setFirmValues(firm);
    qx::ScriptedDialogs dialogs;
    const QString file = path(QStringLiteral("kodlar"));
    // The name is given without an extension; the export adds .qck, which is the file opened
    // below.
    dialogs.answerFile(file);
    main.menuClick(QStringLiteral("Transfer_Al_Ver_CariKod"));
    EXPECT_EQ(messages->lastText(), "Dosya başarıyla oluşturuldu.");
    QFile f(file + QStringLiteral(".qck"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>"));
    // Decoded by the encoding its own first line declares; read as UTF-8, the Turkish letters
    // would not match.
    const QString xml = qx::decodeText(bytes, QStringLiteral("ISO-8859-9"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<Firma Unvan=\"S-1\" VD=\"Şişli\" Tlf=\" 5551234\"/>"))) << xml.toStdString();
    // Each account is written as its code, a hyphen and its name from the chart, such as
    // 600.01-SATIŞLAR. The second row's 999.99 is not in the chart, so C02 is absent altogether.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Cari Kod=\"C01\" BHesap=\"120.1.001-AHMET YILMAZ\" AHesap=\"600.01-SATIŞLAR\"/>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("C02")));
    // ISO-8859-9 stores Ş as DE and ş as FE, one byte each, where UTF-8 would take two.
    EXPECT_TRUE(bytes.contains("VD=\"\xDE" "i\xFE" "li\"")) << "the Turkish letters in their one-byte codes";

    // The deductible VAT list: its preview from the menu.
    run(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( '191.01', 'İNDİRİLECEK KDV', -1 )"));
    // The date form is accepted below without being changed, so its own default dates decide what
    // is listed. The voucher therefore takes the current month within the book's year 2024. Its 36
    // of VAT is debited to 191.01 and credited to 320.01, which keeps it balanced.
    voucher(20, QDate(2024, QDate::currentDate().month(), 5), 4, 0, QStringLiteral("Alış faturası"),
            {{QStringLiteral("191.01"), 0, 36, QStringLiteral("Alış F-9")}, {QStringLiteral("320.01"), 1, 36}});
    MdlMuhasebe::setRaporTarihRunner([](FrmRaporTarih &) { return true; });
    const QString title = previewScreenshot([&] { main.menuClick(QStringLiteral("İndirilecek_Kdv_Listesi")); },
                                            QStringLiteral("muh_indirilecek_kdv_onizleme.png"));
    // The runner is shared by the whole process and would otherwise accept the date form in later
    // tests too.
    MdlMuhasebe::setRaporTarihRunner({});
    EXPECT_FALSE(title.isEmpty());
}

}  // namespace
