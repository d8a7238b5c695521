// The bulk operations window driven as a user does: the new year for the
// ticked taxpayers with its report and a cancel in the middle, the
// description edit and the document-type edit page by page to their finish.
#include "QxrFormsTestSupport.h"

#include "qxrforms/FrmQxrTopluIslem.h"

#include "common/data/broker/DbFiles.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>

namespace {

// The card line of a column: its place among the visible columns.
int tpLineOf(GridControl *g, const QString &key)
{
    int line = 0;
    for (int i = 1; i <= g->columns().count(); ++i) {
        if (g->columns().item(i)->key() == key)
            return line;
        if (g->columns().item(i)->visible())
            ++line;
    }
    return -1;
}

void tpTypeCard(GridControl *g, const QString &key, const QString &text)
{
    GridCardView *card = g->cardView();
    ASSERT_TRUE(card);
    // The double click opens the editor of the value, and editor() is read after it for that
    // reason.
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->valueRect(tpLineOf(g, key)).center());
    QWidget *ed = card->editor();
    ASSERT_TRUE(ed) << key.toStdString();
    // Some editors are a composite widget around a line edit. The keys must go to the inner field,
    // unless the editor is a line edit itself.
    if (auto *le = ed->findChild<QLineEdit *>(); le && !qobject_cast<QLineEdit *>(ed))
        ed = le;
    // Selecting the old text makes the typed text replace it instead of being added to it.
    if (auto *le = qobject_cast<QLineEdit *>(ed))
        le->selectAll();
    QTest::keyClicks(ed, text);
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
}

// The check of a card line turned with the space bar, as the keyboard does.
void tpTickCard(GridControl *g, const QString &key)
{
    GridCardView *card = g->cardView();
    ASSERT_TRUE(card);
    // The click makes this line the current one; the space bar then acts on the current line.
    // Calling the helper twice brings the check back to where it was.
    QTest::mouseClick(card, Qt::LeftButton, {}, card->valueRect(tpLineOf(g, key)).center());
    QTest::keyClick(card, Qt::Key_Space);
    QApplication::processEvents();
}

QTableView *tpTable(GridControl *g) { return g->findChild<QTableView *>(); }

// A click in a table cell (by its column key and record position from 1).
void tpClickCell(GridControl *g, int row, const QString &key, bool twice = false)
{
    // Finds the model column by its header, which may show the caption or the key, and clicks the
    // middle of the cell. The loop does not stop at a match, so of several equal headers the last
    // one wins. The cell has to be in view for the click to hit it.
    QTableView *t = tpTable(g);
    ASSERT_TRUE(t);
    int col = -1;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        if (const QString h = t->model()->headerData(c, Qt::Horizontal).toString();
            h == g->columns().item(key)->caption() || h == key)
            col = c;
    // Gathered for the failure text alone, so that an unmatched key is reported next to the
    // headers that were there.
    QStringList heads;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        heads << t->model()->headerData(c, Qt::Horizontal).toString();
    ASSERT_GE(col, 0) << key.toStdString() << " in " << heads.join(u'|').toStdString();
    // Callers count records from 1, the model from 0.
    const QRect r = t->visualRect(t->model()->index(row - 1, col));
    if (twice)
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
    else
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
}

void tpClickHeader(GridControl *g, const QString &key)
{
    QTableView *t = tpTable(g);
    ASSERT_TRUE(t);
    int col = -1;
    for (int c = 0; c < t->model()->columnCount(); ++c)
        if (g->columns().item(key) && t->model()->headerData(c, Qt::Horizontal).toString() == g->columns().item(key)->caption())
            col = c;
    ASSERT_GE(col, 0) << key.toStdString();
    QHeaderView *h = t->horizontalHeader();
    // The click goes to the middle of the section in the header's viewport coordinates: a section
    // starting at 100 with a width of 40 is hit at x = 120. That keeps it off the edges, where a
    // press would start resizing.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    QApplication::processEvents();
}

// Fixture for the window on the ledger root. It allows writing, records a firm whose period is
// 2024, and offers helpers to open the window in one of its modes, go to the next page and fill in
// two vouchers.
class BulkWindow : public qxrformstest::LedgerRootTest
{
protected:
    void SetUp() override
    {
        LedgerRootTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the statements below would run on a ledger that was never opened.
        if (HasFatalFailure())
            return;
        FrmQxrTopluIslem::setWriteCheck([] { return true; });
        // The firm's working period: the year 2024.
        exec(year, QStringLiteral("INSERT INTO MUH_Firma ( [Adı], [İlk Tarih], [Son Tarih], [Resmi Döküm Tarihi] ) "
                                  "VALUES ( 'ABC', ?, ?, 23038 )"),
             {qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31))});
    }
    void TearDown() override
    {
        FrmQxrTopluIslem::setWriteCheck(nullptr);
        LedgerRootTest::TearDown();
    }
    // Mode 0 is the new year, 1 the description edit and 2 the document-type edit. The mode is set
    // before the window is shown, and the window has to be active so that the keys sent later
    // reach it.
    void open(FrmQxrTopluIslem &w, int mode)
    {
        w.setTopluIslem(mode);
        w.resize(700, 520);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
        QTest::qWait(800);  // the chrome's start-up mask
    }
    // A disabled button ignores the click, so the step simply stays where it was; tests check
    // Step() afterwards for that reason.
    static void next(FrmQxrTopluIslem &w)
    {
        QTest::mouseClick(w.Wiz1()->cmdNext(), Qt::LeftButton);
        QApplication::processEvents();
    }
    void vouchers()
    {
        // Voucher 1 is dated 10 January with type 4 and source 1, voucher 2 is dated 15 February
        // with type 2 and source 2. The different sources let the document-type test pick one
        // voucher and leave the other.
        const struct {
            int id, m, d, tip, kaynak;
        } heads[] = {{1, 1, 10, 4, 1}, {2, 2, 15, 2, 2}};
        for (const auto &h : heads)
            exec(year, QStringLiteral("INSERT INTO MUH_YevmiyeAna ( RowID, Kontrol, Tarih, [Fiş Tipi], [Kaynak Program] ) "
                                      "VALUES ( ?, -1, ?, ?, ? )"),
                 {h.id, qx::dayNumber(QDate(2024, h.m, h.d)), h.tip, h.kaynak});
        const struct {
            int id, fis;
            const char *hesap;
            int ba;
            const char *ack;
        } lines[] = {{1, 1, "120.01", 0, "ABC Ltd"}, {2, 1, "600.01", 1, "ABC Ltd"}, {3, 2, "100", 0, "Kasa tahsil"},
                     {4, 2, "120.01", 1, "ABC Ltd"}};
        for (const auto &l : lines)
            exec(year, QStringLiteral("INSERT INTO MUH_YevmiyeDetay ( RowID, YevmiyeRowID, [Hesap Kodu], BA, Tutar, [Açıklama], "
                                      "[Evrak Türü] ) VALUES ( ?, ?, ?, ?, 50, ?, 5 )"),
                 {l.id, l.fis, QString::fromLatin1(l.hesap), l.ba, QString::fromUtf8(l.ack)});
    }
};

// ABC (2023, 2024), XYZ (2024) and QQQ (2024 and already 2025).
class BulkNewYear : public BulkWindow
{
protected:
    void SetUp() override
    {
        BulkWindow::SetUp();
        if (HasFatalFailure())
            return;
        QString err;
        // Adds to the root that the base class has already filled, so ABC is still there.
        // MKLProcess runs after it so that the taxpayer list takes in the new folders.
        ASSERT_TRUE(quxor::testing::DataRootBuilder::build(root, {{3, "XYZ", 2024}, {3, "QQQ", 2024}, {3, "QQQ", 2025}}, &err))
            << err.toStdString();
        MdlQuxorGenel::MKLProcess(3, 0, 0);
        mod = mdlQuxorDB::puModulDir_str(3);
    }
    // Looks for the 2025 year database in the taxpayer's folder, for instance ABC.muh/2025muh.wdb.
    // The answer comes from the disk and not from the window.
    bool has(const char *folder)
    {
        return DbFiles::exists(mod + QString::fromLatin1(folder) + QStringLiteral(".muh/2025muh.wdb"));
    }
    QString mod;
};

TEST_F(BulkNewYear, TickedTaxpayersGetTheYearAndTheKeptOneIsReported)
{
    // Created before the window so that every message of the run is recorded and no real box
    // blocks the test.
    qx::ScriptedMessages msgs;
    FrmQxrTopluIslem w;
    open(w, 0);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Toplu Yeni Çalışma Yılı İşlemleri"));
    EXPECT_EQ(w.cGridEX1()->valueRC(1, QStringLiteral("Yeni Çalışma Yılı")).toInt(), 2025);
    EXPECT_FALSE(w.Wiz1()->cmdFinish()->isEnabled());
    qxrformstest::shot(&w, QStringLiteral("toplu_yeni_yil_1"));
    // Ticking "Üzerine Yazılsın" warns which year goes; unticking says nothing.
    tpTickCard(w.page(0), QStringLiteral("Üzerine Yazılsın"));
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("2025")));
    EXPECT_TRUE(msgs.shown().last().isMarkup);
    // The second tick turns overwriting off again. QQQ already has 2025, and the report at the end
    // depends on that year being kept and not replaced.
    tpTickCard(w.page(0), QStringLiteral("Üzerine Yazılsın"));
    EXPECT_EQ(msgs.count(), 1);
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 1);
    EXPECT_EQ(w.chrome()->SBarCaption(), QStringLiteral("2025"));
    // QQQ is offered although it already has the year: the list does not filter it out, the run
    // skips it.
    ASSERT_EQ(w.cGridEX2()->ubItemCount(), 3);
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled());
    tpClickHeader(w.page(1), QStringLiteral("Check"));  // ticks them all
    EXPECT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    qxrformstest::shot(&w, QStringLiteral("toplu_yeni_yil_2"));
    next(w);
    EXPECT_TRUE(w.Wiz1()->cmdFinish()->isEnabled());
    qxrformstest::shot(&w, QStringLiteral("toplu_yeni_yil_3"));
    QTest::mouseClick(w.Wiz1()->cmdFinish(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(has("ABC"));
    EXPECT_TRUE(has("XYZ"));
    // The closing message is not the last one, because the report on the skipped taxpayers follows
    // it. So it is looked for among all the messages.
    QStringList texts;
    for (const qx::MessageRequest &m : msgs.shown())
        texts << m.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Toplu Toplu Yeni Çalışma Yılı İşlemleri tamamlandı."))) << texts.join(u'\n').toStdString();
    ASSERT_TRUE(msgs.shown().last().isMarkup);
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("işlem yapılmayanlar listesi")));
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("(2025)")));
    // ABC received its year in this run and must not be listed as skipped. The "(2025)" found
    // above therefore belongs to another taxpayer.
    EXPECT_FALSE(msgs.lastText().contains(QStringLiteral("ABC(2025)")));
}

TEST_F(BulkNewYear, CancelDuringTheRunStopsAfterTheTaxpayerInWork)
{
    qx::ScriptedMessages msgs;
    FrmQxrTopluIslem w;
    open(w, 0);
    next(w);
    tpClickHeader(w.page(1), QStringLiteral("Check"));
    next(w);
    int clicked = 0;
    // The Finish click does the whole run before it returns, so the cancel has to come from inside
    // it. The progress bar reaching 1 is the moment used, and the counter keeps a repeated signal
    // from clicking again.
    QObject::connect(w.PBar1(), &QProgressBar::valueChanged, &w, [&](int v) {
        if (v == 1 && !clicked++)
            QTest::mouseClick(w.Wiz1()->cmdCancel(), Qt::LeftButton);
    });
    QTest::mouseClick(w.Wiz1()->cmdFinish(), Qt::LeftButton);
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(w.isVisible());
    // The taxpayer in work is completed and the next one is not begun. The check for a .part file
    // makes sure that no half-written database stays behind.
    EXPECT_TRUE(has("ABC"));
    EXPECT_FALSE(has("XYZ"));
    EXPECT_FALSE(DbFiles::exists(mod + QStringLiteral("ABC.muh/2025muh.wdb.part")));
    for (const qx::MessageRequest &m : msgs.shown())
        EXPECT_FALSE(m.text.contains(QStringLiteral("tamamlandı"))) << m.text.toStdString();
}

TEST_F(BulkWindow, DescriptionsTakeThePartysTitlePageByPage)
{
    vouchers();
    // Gives the party's full title, which the fourth page offers as the replacement for the short
    // text "ABC Ltd".
    exec(mdlQuxorDB::puCn_ado(4), QStringLiteral("INSERT INTO GNL_Aciklama ( [Ünvanı], [Vergi Sicil No] ) VALUES ( 'ABC Gıda Ltd. Şti.', '1234567890' )"));
    // The firm's period ends with November.
    exec(year, QStringLiteral("UPDATE MUH_Firma SET [Son Tarih] = ?"), {qx::dayNumber(QDate(2024, 11, 30))});
    qx::ScriptedMessages msgs;
    FrmQxrTopluIslem w;
    open(w, 1);
    // The page takes its end date from the firm's record, so the update above had to come before
    // the window was opened.
    EXPECT_EQ(w.cGridEX1()->valueRC(1, QStringLiteral("Son Tarih")).toDate(), QDate(2024, 11, 30));
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Açıklama Düzenleme İşlemleri"));
    qxrformstest::shot(&w, QStringLiteral("toplu_aciklama_1"));
    // A date outside the firm's period stops the first step.
    tpTypeCard(w.page(0), QStringLiteral("Son Tarih"), QStringLiteral("31.12.2024"));
    next(w);
    EXPECT_EQ(w.Wiz1()->Step(), 0);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Tarih Aralıkları Firma Tarihleri ile Çakışıyor!..."));
    // 30 November is the last day of the period and is accepted, so the end date counts as inside.
    tpTypeCard(w.page(0), QStringLiteral("Son Tarih"), QStringLiteral("30.11.2024"));
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 1) << msgs.lastText().toStdString();
    qxrformstest::shot(&w, QStringLiteral("toplu_aciklama_2"));
    // Without a side Next stays off.
    tpTickCard(w.page(1), QStringLiteral("Borç"));
    tpTickCard(w.page(1), QStringLiteral("Alacak"));
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled());
    tpTickCard(w.page(1), QStringLiteral("Alacak"));
    EXPECT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 2);
    ASSERT_EQ(w.cGridEX3()->ubItemCount(), 1);  // credit lines only
    EXPECT_EQ(w.cGridEX3()->ubValues(QStringLiteral("Açıklama"), 1).toString(), QStringLiteral("ABC Ltd"));
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled());
    tpClickCell(w.page(2), 1, QStringLiteral("Check"));
    EXPECT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    qxrformstest::shot(&w, QStringLiteral("toplu_aciklama_3"));
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 3);
    EXPECT_EQ(w.page(3)->rowCount(), 1);
    qxrformstest::shot(&w, QStringLiteral("toplu_aciklama_4"));
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 4);
    qxrformstest::shot(&w, QStringLiteral("toplu_aciklama_5"));
    // The answer is queued beforehand because Finish asks for confirmation inside the click.
    msgs.answer(qx::ResYes);
    QTest::mouseClick(w.Wiz1()->cmdFinish(), Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Değiştirilen Kayıt Sayısı : 2"));
    // After the description edit the wizard returns to its first page and stays open, unlike the
    // new-year run, which closes the window.
    EXPECT_EQ(w.Wiz1()->Step(), 0);
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Açıklama] = 'ABC Gıda Ltd. Şti.'")), 2);
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Açıklama] = 'ABC Ltd'")), 1);
}

TEST_F(BulkWindow, DocumentTypesFromThePreviewWithItsLayoutKey)
{
    vouchers();
    qx::ScriptedMessages msgs;
    FrmQxrTopluIslem w;
    open(w, 2);
    EXPECT_EQ(w.chrome()->caption(), QStringLiteral("Evrak Türü Düzenleme İşlemleri"));
    // Compared in lower case, so the test pins the key but not its spelling in capitals.
    EXPECT_EQ(w.cGridEX6()->layoutKey().toLower(), QStringLiteral("muhasebe\\evrduzelt"));
    qxrformstest::shot(&w, QStringLiteral("toplu_evrak_1"));
    next(w);
    qxrformstest::shot(&w, QStringLiteral("toplu_evrak_2"));
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 2);
    // Four lines give two items, "ABC Ltd" and "Kasa tahsil". Both sides stay ticked in this test,
    // so debit lines count too.
    ASSERT_EQ(w.cGridEX3()->ubItemCount(), 2) << msgs.lastText().toStdString() << " " << w.storedFilterText().toStdString();
    tpClickHeader(w.page(2), QStringLiteral("Check"));  // ticks both
    qxrformstest::shot(&w, QStringLiteral("toplu_evrak_3"));
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 3);
    ASSERT_GE(w.page(3)->rowCount(), 2);
    tpClickCell(w.page(3), 2, QStringLiteral("Adı"));
    // The reference is read from the clicked row rather than fixed, so the test does not depend on
    // which document types the data holds or on their order.
    const int chosen = w.cGridEX4()->valueC(QStringLiteral("Ref")).toInt();
    qxrformstest::shot(&w, QStringLiteral("toplu_evrak_4"));
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 4);
    EXPECT_FALSE(w.Wiz1()->cmdNext()->isEnabled());
    // Only vouchers of the first source module.
    tpClickCell(w.page(4), 1, QStringLiteral("check"));
    EXPECT_TRUE(w.Wiz1()->cmdNext()->isEnabled());
    qxrformstest::shot(&w, QStringLiteral("toplu_evrak_5"));
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 5);
    // Both descriptions were ticked, but the source chosen on the page before limits the preview
    // to voucher 1 with its two lines.
    EXPECT_EQ(w.page(5)->rowCount(), 2);  // the lines of voucher 1
    qxrformstest::shot(&w, QStringLiteral("toplu_evrak_6"));
    // The user widens a column of the preview; the window keeps it.
    w.page(5)->columns().item(QStringLiteral("Hesap Adı"))->setWidth(3333);
    next(w);
    ASSERT_EQ(w.Wiz1()->Step(), 6);
    qxrformstest::shot(&w, QStringLiteral("toplu_evrak_7"));
    msgs.answer(qx::ResYes);
    QTest::mouseClick(w.Wiz1()->cmdFinish(), Qt::LeftButton);
    EXPECT_EQ(msgs.lastText(), QStringLiteral("Değiştirilen Kayıt Sayısı : 2"));
    // Counts the changed lines in voucher 1; the next check shows that both lines of voucher 2
    // kept type 5, although their descriptions had been ticked as well.
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Evrak Türü] = ? AND YevmiyeRowID = 1"), {chosen}),
              2);
    EXPECT_EQ(count(year, QStringLiteral("SELECT COUNT(*) FROM MUH_YevmiyeDetay WHERE [Evrak Türü] = 5 AND YevmiyeRowID = 2")), 2);
    QTest::mouseClick(w.Wiz1()->cmdCancel(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // The first window is closed but still in scope. The width must therefore have been stored by
    // the time it closed, not in its destructor, for this second window to find it.
    FrmQxrTopluIslem again;
    open(again, 2);
    EXPECT_EQ(again.page(5)->columns().item(QStringLiteral("Hesap Adı"))->width(), 3333);
}

}  // namespace
