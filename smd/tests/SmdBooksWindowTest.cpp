// The freelance ledger's income and expense books, typed as a user types
// them: the amounts that follow the typed cells, the rows each save writes
// (references, dates repaired into the period, defaults of the next row),
// the refusals and the duplicate question, the month choice, deleting, and
// the rows an official print date closes.

#include "SmdFixture.h"

#include "smd/FrmSmdDefter.h"
#include "smd/FrmSmd_Ana.h"
#include "smd/MdlSMDefter_Giris.h"
#include "smd/SmdRun.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "testing/ModuleTests.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QTableView>

#include <memory>

namespace {

using gridtest::keyAtFocus;
using gridtest::typeInto;

double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

class SmdBooksWindow : public SmdFixture
{
protected:
    void SetUp() override
    {
        SmdFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SmdRun::setRights(8, 1);
        yearExec(2017, "UPDATE SMD_Firma SET [Resmi Döküm Tarihi] = ?", {day(2017, 3, 31)});
        main_ = std::make_unique<FrmSmd_Ana>();
        listChooses(2017);
        ASSERT_TRUE(SmdGiris::gMukSecim(main_.get()));
    }
    void TearDown() override
    {
        book_.reset();
        main_.reset();
        SmdFixture::TearDown();
    }
    template <class Book>
    Book *open()
    {
        auto *b = new Book(main_.get());
        book_.reset(b);
        EXPECT_TRUE(b->load());
        b->show();
        (void)QTest::qWaitForWindowExposed(b);
        QApplication::processEvents();
        return b;
    }
    GridControl &g() { return *book_->grid(); }
    int newRow() { return g().newRowPosition(); }
    // Picks a list item of a cell by typing its text into the open list.
    void choose(int pos, const QString &key, const QString &text)
    {
        QTableView *v = g().tableView();
        const QModelIndex ix = gridtest::cellIndex(g(), pos, key);
        v->scrollTo(ix);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        if (g().editMode() == 0)
            QTest::keyClick(v, Qt::Key_F2);
        QComboBox *cb = nullptr;
        for (QComboBox *c : v->viewport()->findChildren<QComboBox *>())
            if (c->isVisible())
                cb = c;
        ASSERT_NE(cb, nullptr) << key.toStdString();
        ASSERT_GE(cb->findText(text, Qt::MatchStartsWith), 0) << text.toStdString();
        // Typed as the user does: the list goes to the item the letters begin.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(cb, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(cb, &release);
        }
        // The list's choice is written as the cell is left: a click on another cell of the row.
        QTest::keyClick(cb, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A cell of a stored row, and of the row being typed (the current one).
    QVariant shown(int pos, const char *key) { return book_->cGridEX1()->valueRC(pos, QString::fromUtf8(key)); }
    QVariant typed(const char *key) { return book_->cGridEX1()->valueC(QString::fromUtf8(key)); }
    void save() { QTest::keyClick(g().tableView(), Qt::Key_F5); QApplication::processEvents(); }

    std::unique_ptr<FrmSmd_Ana> main_;
    std::unique_ptr<FrmSmdDefter> book_;
};

TEST_P(SmdBooksWindow, AnIncomeRowTypedThroughItsCellsIsStoredWithItsVatAndWithholding)
{
    auto *w = open<FrmSmdGelir>();
    EXPECT_EQ(w->windowTitle(), "Gelir Kayıtları");
    int n = newRow();
    typeInto(g(), n, "Tarih", "15.05.2016");  // another year: the same day of the working year
    typeInto(g(), n, "Evrak No", "41");
    typeInto(g(), n, "Açıklama", "O'Brien Hukuk");
    typeInto(g(), n, "Brüt Tutar", "1000");
    typeInto(g(), n, "Kdv Oran1", "18");
    typeInto(g(), n, "Stopaj Oran", "20");
    EXPECT_DOUBLE_EQ(typed("Kdv Tutar1").toDouble(), 180);
    EXPECT_DOUBLE_EQ(typed("Stopaj Tutar").toDouble(), 200);
    save();
    EXPECT_EQ(rows("SELECT RowID, Tarih, [Evrak No], [Açıklama], [Brüt Tutar], [Kdv Tutar1], [Stopaj Tutar], [Evrak Tipi] "
                   "FROM SMD_Gelir"),
              QStringLiteral("1|%1|41|O'Brien Hukuk|1000|180|200|14").arg(day(2017, 5, 15)));
    EXPECT_EQ(shown(1, "Aylar").toString(), "05-Mayıs");

    // The next row carries the date, description and rates (its VAT is
    // worked at the carried rate); the same number asks the duplicate
    // question, answered No.
    n = newRow();
    typeInto(g(), n, "Brüt Tutar", "500");
    EXPECT_DOUBLE_EQ(typed("Kdv Tutar1").toDouble(), 90);
    typeInto(g(), n, "Evrak No", "41");
    {
        qx::ScriptedMessages q;
        q.answer(qx::ResNo);
        save();
        ASSERT_EQ(q.count(), 1);
        EXPECT_EQ(q.lastText(), "İlgili Kayıta Rastlandı. Devam Etmek İstiyor musunuz?");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM SMD_Gelir"), 1) << "No keeps the row unsaved";
    // Kind 18 with a code withholding half the VAT, then Yes.
    choose(n, "Evrak Tipi", "Kısmi Tevkifat");
    choose(n, "Tevkifat", "604");
    EXPECT_DOUBLE_EQ(typed("Kdv Tutar1").toDouble(), 45);
    {
        qx::ScriptedMessages q;
        q.answer(qx::ResYes);
        save();
        EXPECT_EQ(q.count(), 1);
    }
    EXPECT_EQ(rows("SELECT RowID, Tarih, [Evrak No], [Açıklama], [Evrak Tipi], Tevkifat, [Kdv Tutar1], [Stopaj Tutar] "
                   "FROM SMD_Gelir WHERE RowID = 2"),
              QStringLiteral("2|%1|41|O'Brien Hukuk|18|4|45|100").arg(day(2017, 5, 15)));
    // After 41 the next row is 42, with the same date, type, description and rates.
    n = newRow();
    typeInto(g(), n, "Brüt Tutar", "200");
    save();
    EXPECT_EQ(rows("SELECT RowID, Tarih, [Evrak No], [Açıklama], [Evrak Tipi], [Kdv Oran1], [Stopaj Oran], [Kdv Tutar1] "
                   "FROM SMD_Gelir WHERE RowID = 3"),
              QStringLiteral("3|%1|42|O'Brien Hukuk|18|18|20|36").arg(day(2017, 5, 15)));
    // The total row under the book: 1000 + 500 + 200, VAT 180 + 45 + 36.
    EXPECT_DOUBLE_EQ(g().totalOf(g().columns().item(QStringLiteral("Brüt Tutar"))), 1700);
    EXPECT_DOUBLE_EQ(g().totalOf(g().columns().item(QStringLiteral("Kdv Tutar1"))), 261);
    saveScreenshot(w, "FrmSmdGelir");
}

TEST_P(SmdBooksWindow, IncomeRowsTheRulesRefuseStayInEditAndWriteNothing)
{
    open<FrmSmdGelir>();
    int n = newRow();
    typeInto(g(), n, "Tarih", "10.03.2017");  // before the official print date: the day after it
    EXPECT_EQ(typed("Tarih").toDate(), QDate(2017, 4, 1));
    typeInto(g(), n, "Açıklama", "boş");
    qx::ScriptedMessages none;
    save();
    EXPECT_EQ(none.count(), 0) << "refused silently";
    EXPECT_EQ(count("SELECT COUNT(*) FROM SMD_Gelir"), 0);
    EXPECT_TRUE(g().dataChanged()) << "the row stays in edit";
    typeInto(g(), n, "Stopaj Tutar", "25");  // a withholding alone is a row
    save();
    EXPECT_EQ(rows("SELECT Tarih, [Stopaj Tutar] FROM SMD_Gelir"), QStringLiteral("%1|25").arg(day(2017, 4, 1)));
    EXPECT_EQ(none.count(), 0);
}

TEST_P(SmdBooksWindow, TheVatInclusiveKeySplitsTheAmountAndRowsBeforeThePrintDateAreClosed)
{
    run("INSERT INTO SMD_Gelir ( RowID, Tarih, [Brüt Tutar], [Evrak No] ) VALUES ( 90, ?, 100, 'M1' )", {day(2017, 3, 15)});
    auto *w = open<FrmSmdGelir>();
    ASSERT_EQ(g().itemCount(), 1);
    // The March row is closed: no cell of it can be chosen, nor can it be deleted.
    QTest::mouseClick(g().tableView()->viewport(), Qt::LeftButton, {},
                      g().tableView()->visualRect(gridtest::cellIndex(g(), 1, "Açıklama")).center());
    w->gs_xxx_gridKontrol();
    EXPECT_FALSE(w->cGridEX1()->colSelectable("Brüt Tutar"));
    EXPECT_FALSE(w->action("Kayıt_Sil")->isEnabled());
    // A new row: 118 at 18 and 20 with F4 on "Kdv Tutar" gives 100, 18 and 20.
    const int n = newRow();
    typeInto(g(), n, "Tarih", "02.06.2017");
    typeInto(g(), n, "Kdv Oran1", "18");
    typeInto(g(), n, "Stopaj Oran", "20");
    typeInto(g(), n, "Brüt Tutar", "118");
    QTest::mouseClick(g().tableView()->viewport(), Qt::LeftButton, {},
                      g().tableView()->visualRect(gridtest::cellIndex(g(), n, "Kdv Tutar1")).center());
    QTest::keyClick(g().tableView(), Qt::Key_F8);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(typed("Brüt Tutar").toDouble(), 100);
    EXPECT_DOUBLE_EQ(typed("Kdv Tutar1").toDouble(), 18);
    EXPECT_DOUBLE_EQ(typed("Stopaj Tutar").toDouble(), 20);
    save();
    EXPECT_EQ(rows("SELECT [Brüt Tutar], [Kdv Tutar1], [Stopaj Tutar] FROM SMD_Gelir WHERE RowID <> 90"), "100|18|20");
    // Three rows selected: Ctrl+Shift+F2 deletes nothing.
    run("INSERT INTO SMD_Gelir ( RowID, Tarih, [Brüt Tutar] ) VALUES ( 91, ?, 5 )", {day(2017, 7, 1)});
    w->AySecim(5);
    w->AySecim(0);
    ASSERT_EQ(g().itemCount(), 3);
    g().selectPositions({1, 2, 3});
    qx::ScriptedMessages none;
    QTest::keyClick(g().tableView(), Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SMD_Gelir"), 3);
    EXPECT_EQ(none.count(), 0);
}

// The window's own editors: the numeric box of the amount cells (its F4
// splits the VAT out of an amount as the column button does), and the
// withholding drop-down grid, whose Enter takes the row's RowId.
TEST_P(SmdBooksWindow, TheNumericEditorAndTheWithholdingDropDownGridFillTheRow)
{
    open<FrmSmdGelir>();
    const int n = newRow();
    typeInto(g(), n, "Tarih", "02.06.2017");
    typeInto(g(), n, "Kdv Oran1", "18");
    typeInto(g(), n, "Stopaj Oran", "20");
    typeInto(g(), n, "Brüt Tutar", "1180");
    ASSERT_TRUE(g().cellEditor() == nullptr);
    // F4 typed in the open editor of "Kdv Tutar".
    QTableView *v = g().tableView();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(gridtest::cellIndex(g(), n, "Kdv Tutar1")).center());
    if (g().editMode() == 0)
        QTest::keyClick(v, Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_NE(g().cellEditor(), nullptr);
    EXPECT_EQ(g().cellEditor()->objectName(), "GridNum");
    keyAtFocus(Qt::Key_F4);
    keyAtFocus(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(typed("Brüt Tutar").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(typed("Kdv Tutar1").toDouble(), 180) << "the editor took the VAT, not its old figure";
    EXPECT_DOUBLE_EQ(typed("Stopaj Tutar").toDouble(), 200);

    // Kind 18, then the code withholding half of the VAT picked in the grid.
    choose(n, "Evrak Tipi", "Kısmi Tevkifat");
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(gridtest::cellIndex(g(), n, "Tevkifat")).center());
    if (g().editMode() == 0)
        QTest::keyClick(v, Qt::Key_F2);
    auto *cb = qobject_cast<QComboBox *>(g().cellEditor());
    ASSERT_NE(cb, nullptr);
    cb->showPopup();
    auto *dd = qobject_cast<QTableView *>(cb->view());
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(dd->objectName(), "GridEX2");
    EXPECT_TRUE(dd->isColumnHidden(0));
    const QAbstractItemModel *m = dd->model();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Kod");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Açıklama");
    int at = -1;
    for (int r = 0; r < m->rowCount() && at < 0; ++r)
        if (m->index(r, 1).data().toString().startsWith(QLatin1String("604")))
            at = r;
    ASSERT_GE(at, 0);
    EXPECT_FALSE(m->index(at, 2).data().toString().isEmpty()) << "the description shows beside the code";
    dd->setCurrentIndex(m->index(at, 1));
    QTest::keyClick(dd, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g().cellEditor(), nullptr) << "Enter ends the edit";
    EXPECT_EQ(g().currentColumn()->key(), "FaaliyetKod1") << "and moves on";
    EXPECT_EQ(typed("Tevkifat").toInt(), 4);
    EXPECT_DOUBLE_EQ(typed("Kdv Tutar1").toDouble(), 90);
    save();
    EXPECT_EQ(rows("SELECT [Brüt Tutar], [Evrak Tipi], Tevkifat, [Kdv Tutar1], [Stopaj Tutar] FROM SMD_Gelir"), "1000|18|4|90|200");
}

TEST_P(SmdBooksWindow, AMonthOutsideTheWindowIsMovedIntoItAndTheUserIsTold)
{
    yearExec(2017, "UPDATE SMD_Firma SET [Son Tarih] = ?", {day(2017, 2, 28)});
    listChooses(2017);
    (void)SmdGiris::gMukSecim(main_.get());
    yearExec(2017, "UPDATE SMD_Firma SET [Resmi Döküm Tarihi] = Null");
    run("INSERT INTO SMD_Gelir ( RowID, Tarih, [Brüt Tutar] ) VALUES ( 1, ?, 10 )", {day(2017, 1, 5)});
    run("INSERT INTO SMD_Gelir ( RowID, Tarih, [Brüt Tutar] ) VALUES ( 2, ?, 20 )", {day(2017, 2, 5)});
    auto *w = open<FrmSmdGelir>();
    qx::ScriptedMessages told;
    w->menuClick("Ay3");
    EXPECT_EQ(w->ay(), 2);
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.lastText(), "Seçili ay 'Şubat' olarak değiştirildi.!");
    EXPECT_TRUE(w->action("Ay2")->isChecked());
    EXPECT_FALSE(w->action("Ay3")->isChecked());
    EXPECT_EQ(g().itemCount(), 1);
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().month, 2) << "the module's working month follows the window";
}

TEST_P(SmdBooksWindow, AnExpenseRowTypedThroughItsCellsIsStoredWithItsVatAndWithholding)
{
    ASSERT_TRUE(mdlQuxorDB::puCn_ado(3)->exec(
        "INSERT INTO ISLSMD_Stopaj ( RowId, [Adı], [Stopaj (Gelir Vergisi) Oran], [Stopaj (Damga Vergisi) Oran] ) "
        "VALUES ( 99, 'Deneme Kira', 20, 0.759 )"));
    auto *w = open<FrmSmdGider>();
    EXPECT_EQ(w->windowTitle(), "Gider Kayıtları");
    EXPECT_FALSE(w->action("Ay1")->parentWidget() == nullptr);
    int n = newRow();
    typeInto(g(), n, "Tarih", "03.06.2017");
    typeInto(g(), n, "Evrak No", "41");
    typeInto(g(), n, "Açıklama", "Ofis kirası");
    typeInto(g(), n, "Kdv Oran1", "18");
    typeInto(g(), n, "Giderler", "500");
    EXPECT_DOUBLE_EQ(typed("Kdv Tutar1").toDouble(), 90);
    typeInto(g(), n, "Giderler", "-500");
    EXPECT_DOUBLE_EQ(typed("Kdv Tutar1").toDouble(), 0);
    typeInto(g(), n, "Giderler", "1000");
    EXPECT_FALSE(w->cGridEX1()->colSelectable("Stopaj (Gelir Vergisi)")) << "no withholding kind yet";
    choose(n, "Stopaj", "099");
    EXPECT_DOUBLE_EQ(typed("Stopaj (Gelir Vergisi)").toDouble(), 200);
    EXPECT_DOUBLE_EQ(typed("Stopaj (Damga Vergisi)").toDouble(), 7.59);
    EXPECT_TRUE(w->cGridEX1()->colSelectable("Stopaj (Gelir Vergisi)"));
    typeInto(g(), n, "Giderler", "2000");
    EXPECT_DOUBLE_EQ(typed("Stopaj (Gelir Vergisi)").toDouble(), 400);
    EXPECT_DOUBLE_EQ(typed("Stopaj (Damga Vergisi)").toDouble(), 15.18);
    // The rate alone recomputes the VAT, not the withholding.
    typeInto(g(), n, "Kdv Oran1", "8");
    EXPECT_DOUBLE_EQ(typed("Kdv Tutar1").toDouble(), 160);
    EXPECT_DOUBLE_EQ(typed("Stopaj (Gelir Vergisi)").toDouble(), 400);
    save();
    EXPECT_EQ(rows("SELECT RowID, [Evrak No], Giderler, [Kdv Tutar1], Stopaj, [Stopaj (Gelir Vergisi)], "
                   "[Stopaj (Damga Vergisi)] FROM SMD_Gider"),
              "1|41|2000|160|99|400|15.18");
    // 100 with VAT -100 is refused.
    n = newRow();
    typeInto(g(), n, "Kdv Oran1", "0");
    typeInto(g(), n, "Giderler", "100");
    typeInto(g(), n, "Kdv Tutar1", "-100");
    typeInto(g(), n, "Açıklama", "sıfır");
    qx::ScriptedMessages none;
    save();
    EXPECT_EQ(count("SELECT COUNT(*) FROM SMD_Gider"), 1);
    // Kind 0 closes both withholding columns and zeroes them.
    typeInto(g(), n, "Giderler", "1000");
    choose(n, "Stopaj", "099");
    choose(n, "Stopaj", "000");
    EXPECT_DOUBLE_EQ(typed("Stopaj (Gelir Vergisi)").toDouble(), 0);
    EXPECT_DOUBLE_EQ(typed("Stopaj (Damga Vergisi)").toDouble(), 0);
    EXPECT_FALSE(w->cGridEX1()->colSelectable("Stopaj (Damga Vergisi)"));
    // The next expense keeps the number of the last one (41, not 42).
    typeInto(g(), n, "Kdv Tutar1", "0");
    save();
    EXPECT_EQ(rows("SELECT [Evrak No], Giderler FROM SMD_Gider WHERE RowID = 2"), "41|1000");
    saveScreenshot(w, "FrmSmdGider");
}

// Every entry of both books' menus answers: a window opens, a message
// shows, its mark changes or it is greyed; none stays silent. The module
// switch is the modules' own (tested with the main windows).
TEST_P(SmdBooksWindow, EveryEntryOfTheBooksAnswers)
{
    run("INSERT INTO SMD_Gelir ( RowID, Tarih, [Brüt Tutar] ) VALUES ( 1, ?, 100 )", {day(2017, 5, 2)});
    run("INSERT INTO SMD_Gider ( RowID, Tarih, Giderler ) VALUES ( 1, ?, 100 )", {day(2017, 5, 2)});
    for (const bool gelir : {true, false}) {
        FrmSmdDefter *w = gelir ? static_cast<FrmSmdDefter *>(open<FrmSmdGelir>()) : open<FrmSmdGider>();
        QStringList keys;
        for (QAction *a : w->actions())
            if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("MDL_")))
                keys << a->objectName();
        EXPECT_GE(keys.size(), gelir ? 22 : 22);
        for (const QString &key : keys) {
            SCOPED_TRACE(key.toStdString() + (gelir ? " gelir" : " gider"));
            // Entries of menus the expense book hides are not reached there.
            if (!gelir && (key.startsWith(QLatin1String("CHK_")) || (key.startsWith(QLatin1String("Ay")) && key.size() <= 4)))
                continue;
            QAction *a = w->action(key);
            ASSERT_NE(a, nullptr);
            // Deleting has its own tests (the question, several rows refused).
            if (!a->isEnabled() || key == QStringLiteral("Kayıt_Sil"))
                continue;  // greyed: it says so itself
            const bool checked = a->isChecked();
            g().selectPositions({1});
            const int answers = quxor::testing::keyAnswers(w, [&] { a->trigger(); });
            EXPECT_TRUE(answers > 0 || a->isChecked() != checked || !a->isEnabled() || key == QStringLiteral("Ay%1").arg(w->ay()))
                << "the entry stays silent";
            ASSERT_TRUE(w->isVisible()) << "the book stays open";
        }
        book_.reset();
    }
}

}  // namespace

QUXOR_ENGINE_SUITE(SmdBooksWindow);
