// The expense and income books of 2018 typed as a user types: a row cell by
// cell stored with its VAT and number, the duplicate question, an edit
// logged, a date out of the month kept in it, the income number proposed,
// a delete logged; the month choice and the switch between the books.

#include "IslFixture.h"

#include "isl/FrmIslDefter.h"
#include "isl/IslRun.h"
#include "isl/IslStok.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/ServiceDb.h"
#include "muh/core/ClsSTK.h"
#include "reports/ReportPdfCapture.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridTableView.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtGui/QAction>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace {

// Works the expense and income book windows through their grids as a user would, then asks the
// year file by SQL what was really stored. The fixture opens 2018 before a test starts; a test
// types cells on the new-row line, commits or cancels the row, and compares grid values, messages
// and tables. An answer to a question is scripted before the action that asks it, because the
// question comes up while that action runs. refuse() and allow() enclose a stretch in which
// ISL_Gider takes no writes, and they have to be called as a pair.
class BookWindow : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function only, so it is
        // checked here before a year is opened.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
    }
    // Turns a cell that opens no editor into a fatal failure naming the key and the row.
    // ASSERT_TRUE returns from this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    static void typeInto(GridControl &g, int pos, const QString &key, const QString &text)
    {
        ASSERT_TRUE(gridtest::typeInto(g, pos, key, text)) << "no editor on " << key.toStdString() << " of row " << pos;
    }
    // Types the cells in the order given on the new-row line and leaves the row in edit, so the
    // test can look at computed cells first and then commit or cancel it itself.
    static void typeRow(GridControl &g, const QList<std::pair<const char *, QString>> &cells)
    {
        // Position 0 means the grid offers no new-row line. The position is taken once, as all
        // cells of the row must land on the same line.
        const int pos = g.newRowPosition();
        ASSERT_NE(pos, 0);
        for (const auto &[key, text] : cells)
            ASSERT_NO_FATAL_FAILURE(typeInto(g, pos, QString::fromUtf8(key), text));
    }
    // First value of the query on connection 1, the one refuse() and allow() also work on. Names
    // are written in brackets here for both engines.
    QVariant book(const QString &sql, const QVariantList &params = {})
    {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(1), sql, params);
    }
    // A book window loaded, shown and on March.
    static void openMarch(FrmIslDefter &w)
    {
        // The window is loaded and shown before the month is chosen, and pending events run in
        // between, so the month choice meets a window that is already up.
        ASSERT_TRUE(w.load());
        w.show();
        QApplication::processEvents();
        w.menuClick(QStringLiteral("Ay3"));
    }
    // Hands the statement to the engine in its own dialect, which is why the callers write one
    // text for each engine, with names in double quotes where they need quoting.
    void engineExec(const QString &sql)
    {
        qx::DbStatus st;
        ASSERT_TRUE(mdlQuxorDB::puCn_ado(1)->execEngine(sql, {}, &st)) << sql.toStdString() << ": " << st.message.toStdString();
    }
    // The expense book refuses what the grid writes: at the statement
    // (`late` false) or only at the commit (a deferred check), as a trigger
    // or constraint of the office's own would; undone by allow().
    void refuse(bool late)
    {
        if (pg()) {
            // OR REPLACE lets refuse() run twice in one test: allow() drops the trigger but leaves
            // this function behind.
            engineExec(QStringLiteral("CREATE OR REPLACE FUNCTION qx_refused() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"));
            // PostgreSQL defers constraint triggers alone, and those must be AFTER and FOR EACH
            // ROW; the exception then rises at COMMIT. The other form is BEFORE, so the INSERT or
            // UPDATE itself fails.
            engineExec(late ? QStringLiteral("CREATE CONSTRAINT TRIGGER qx_refused AFTER INSERT OR UPDATE ON \"ISL_Gider\" "
                                             "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION qx_refused()")
                            : QStringLiteral("CREATE TRIGGER qx_refused BEFORE INSERT OR UPDATE ON \"ISL_Gider\" FOR EACH ROW "
                                             "EXECUTE FUNCTION qx_refused()"));
        } else if (late) {
            // A deferred foreign key fails the COMMIT itself.
            engineExec(QStringLiteral("PRAGMA foreign_keys = ON"));
            // qx_parent stays empty, so whatever RowID the trigger copies into qx_child has no
            // parent. Because the key is deferred, the row's own statement succeeds and the COMMIT
            // fails. allow() leaves both tables in place and they are created without IF NOT
            // EXISTS, so refuse(true) can run once per database.
            engineExec(QStringLiteral("CREATE TABLE qx_parent ( id INTEGER PRIMARY KEY )"));
            engineExec(QStringLiteral("CREATE TABLE qx_child ( ref INTEGER REFERENCES qx_parent ( id ) DEFERRABLE INITIALLY DEFERRED )"));
            // An SQLite trigger names a single event, so INSERT and UPDATE take one trigger each;
            // allow() drops them under the same two names.
            for (const char *when : {"INSERT", "UPDATE"})
                engineExec(QStringLiteral("CREATE TRIGGER qx_refused_%1 AFTER %1 ON \"ISL_Gider\" BEGIN "
                                          "INSERT INTO qx_child VALUES ( NEW.RowID ); END")
                               .arg(QLatin1String(when)));
        } else {
            // RAISE(ABORT) undoes the statement and keeps the transaction open, so rolling back
            // the rest is left to the code that stores the row.
            for (const char *when : {"INSERT", "UPDATE"})
                engineExec(QStringLiteral("CREATE TRIGGER qx_refused_%1 BEFORE %1 ON \"ISL_Gider\" BEGIN "
                                          "SELECT RAISE(ABORT, 'refused by the test'); END")
                               .arg(QLatin1String(when)));
        }
        // The triggers were made by direct engine statements, so the connection is told that its
        // schema has changed; allow() does the same after dropping them.
        mdlQuxorDB::puCn_ado(1)->schemaChanged();
    }
    // Ends the refusal by dropping the triggers. DROP has no IF EXISTS here, so calling it without
    // an earlier refuse() fails the test. What remains of refuse() does nothing without its
    // triggers.
    void allow()
    {
        if (pg()) {
            engineExec(QStringLiteral("DROP TRIGGER qx_refused ON \"ISL_Gider\""));
        } else {
            for (const char *when : {"INSERT", "UPDATE"})
                engineExec(QStringLiteral("DROP TRIGGER qx_refused_%1").arg(QLatin1String(when)));
        }
        mdlQuxorDB::puCn_ado(1)->schemaChanged();
    }
};

// The steps build on one another: the row number read after the first store is used up to the
// delete, and the log checks count on exactly one edit and one delete having been made.
TEST_P(BookWindow, AnExpenseRowTypedInMarchIsStoredLoggedAndDeleted)
{
    // Declared before the window and so destroyed after it: a message raised while the window goes
    // away still meets the script.
    qx::ScriptedMessages messages;
    FrmIslGider w;
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    w.menuClick(QStringLiteral("Ay3"));
    EXPECT_EQ(w.ay(), 3);
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
    GridControl &g = *w.grid();
    // "Kayıt Sil" with no stored row current says so.
    w.menuClick(QStringLiteral("Kayıt_Sil"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Silinecek kayıt seçilmedi."));
    // Just the day is typed. The date checked below is 15 March 2018, so the month comes from the
    // month chosen in the window and the year from the open book.
    ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("15")}, {"Evrak No", QStringLiteral("A-1")},
                                        {"Açıklama", QStringLiteral("Kira")}, {"Giderler", QStringLiteral("1000")},
                                        {"Kdv Oran1", QStringLiteral("18")}}));
    // 1000 at 18 % gives 180, and 1000 + 180 = 1180 for the line. Both are read while the row is
    // still in edit, before anything is stored.
    EXPECT_DOUBLE_EQ(w.gridWrapper()->valueC(QStringLiteral("Kdv Tutar1")).toDouble(), 180) << "the VAT follows the amount";
    EXPECT_DOUBLE_EQ(w.gridWrapper()->valueC(QStringLiteral("Satır Toplamı")).toDouble(), 1180);
    EXPECT_EQ(w.gridWrapper()->valueC(QStringLiteral("Aylar")).toString(), QStringLiteral("03-Mart"));
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    const qint32 id = book(QStringLiteral("SELECT RowID FROM ISL_Gider WHERE [Evrak No] = 'A-1'")).toInt();
    ASSERT_GE(id, 1);
    EXPECT_DOUBLE_EQ(book(QStringLiteral("SELECT [Kdv Tutar1] FROM ISL_Gider WHERE RowID = ?"), {id}).toDouble(), 180);
    // Tarih is stored as a day number. Both sides are cut to whole days, so the comparison does
    // not depend on the number type the engine returns.
    EXPECT_EQ(qint32(book(QStringLiteral("SELECT Tarih FROM ISL_Gider WHERE RowID = ?"), {id}).toDouble()),
              qint32(qx::dayNumber(QDate(2018, 3, 15))));
    saveScreenshot(&w, QStringLiteral("FrmIslGider"));

    // The same row again: the question, and No keeps it unstored.
    messages.answer(qx::ResNo);
    ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("15")}, {"Evrak No", QStringLiteral("A-1")},
                                        {"Açıklama", QStringLiteral("Kira")}, {"Giderler", QStringLiteral("1000")},
                                        {"Kdv Oran1", QStringLiteral("18")}}));
    // The answer No makes the commit return false, and the count below still finds the first A-1
    // alone.
    EXPECT_FALSE(g.commitCurrentRow());
    EXPECT_EQ(messages.lastText(), QStringLiteral("İlgili Kayıta Rastlandı. Devam Etmek İstiyor musunuz?"));
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE [Evrak No] = 'A-1'")).toInt(), 1);
    // The row turned down is still in edit on the new-row line; it is dropped before the next step
    // types into stored row 1.
    g.cancelRowEdit();

    // Changed to 1200: VAT 216, the old state logged with action 0.
    ASSERT_NO_FATAL_FAILURE(typeInto(g, 1, QStringLiteral("Giderler"), QStringLiteral("1200")));
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    EXPECT_DOUBLE_EQ(book(QStringLiteral("SELECT [Kdv Tutar1] FROM ISL_Gider WHERE RowID = ?"), {id}).toDouble(), 216);
    // The query names no row, which is enough because this is the first edit logged. The log holds
    // the 1000 from before the edit, while the book now holds 1200.
    EXPECT_DOUBLE_EQ(book(QStringLiteral("SELECT Giderler FROM LOG_Gider WHERE [İşlem Tipi] = 0")).toDouble(), 1000);

    // A date of April typed in March stays in March.
    ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("05.04.2018")}, {"Evrak No", QStringLiteral("A-2")},
                                        {"Açıklama", QStringLiteral("Elektrik")}, {"Giderler", QStringLiteral("100")}}));
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    // 5 April lies past the end of the month shown, so the row is stored on that month's last day,
    // 31 March, and no longer carries the date typed.
    EXPECT_EQ(qint32(book(QStringLiteral("SELECT Tarih FROM ISL_Gider WHERE [Evrak No] = 'A-2'")).toDouble()),
              qint32(qx::dayNumber(QDate(2018, 3, 31))));

    // Deleted after the question: gone, logged with action 1.
    g.setRow(1);
    // The delete acts on the current row, so position 1 is first proved to be A-1 (15 March) and
    // not A-2 (31 March).
    ASSERT_EQ(w.gridWrapper()->valueC(QStringLiteral("RowID")).toInt(), id);
    messages.answer(qx::ResYes);
    w.menuClick(QStringLiteral("Kayıt_Sil"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("Seçili Kayıt Silinecek Emin misiniz?"));
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE RowID = ?"), {id}).toInt(), 0);
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM LOG_Gider WHERE [İşlem Tipi] = 1")).toInt(), 1);
    // Refused at the question: the row stays.
    g.setRow(1);
    messages.answer(qx::ResNo);
    w.menuClick(QStringLiteral("Kayıt_Sil"));
    // RowID > 0 leaves out an opening row, which the expense book keeps under number 0. The one
    // row left is A-2, which moved up to position 1 after the delete.
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE RowID > 0")).toInt(), 1);
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM LOG_Gider WHERE [İşlem Tipi] = 1")).toInt(), 1);
}

// A store the file refuses, at the row's statement or only at the commit,
// leaves the row in edit as typed (a new row on the new-row line, an edited
// one on its row), stores nothing, logs nothing and keeps no number; stored
// again once the file takes it, it goes in once under a fresh number.
TEST_P(BookWindow, ARefusedStoreAndAFailedCommitLoseNothingTyped)
{
    qx::ScriptedMessages messages;
    FrmIslGider w;
    ASSERT_NO_FATAL_FAILURE(openMarch(w));
    GridControl &g = *w.grid();
    clsGridEX &gx = *w.gridWrapper();
    // Stored before any refusal starts, so both passes have an existing row to edit; its 1000 is
    // the state that must survive them.
    ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("10")}, {"Evrak No", QStringLiteral("A-0")},
                                        {"Açıklama", QStringLiteral("Su")}, {"Giderler", QStringLiteral("1000")}}));
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    const int stored = book(QStringLiteral("SELECT RowID FROM ISL_Gider WHERE [Evrak No] = 'A-0'")).toInt();
    ASSERT_GE(stored, 1);
    // Takes the first value of any query as a number, not just a COUNT: the last check of the test
    // reads a RowID through it.
    const auto count = [this](const char *sql) { return book(QString::fromUtf8(sql)).toInt(); };
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "failed commit" : "refused statement");
        // Baseline for this pass. After the failed store the table must hold as many rows as now,
        // or a number would stay reserved for a row that does not exist.
        const int reserved = count("SELECT COUNT(*) FROM [(R)ISL_Gider]");
        ASSERT_NO_FATAL_FAILURE(refuse(late));
        // A new row.
        const QString no = late ? QStringLiteral("A-8") : QStringLiteral("A-9");
        // The text Kira appears in the new rows alone, so a search for it finds a leftover of
        // either pass, whatever number the row was typed under.
        ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("15")}, {"Evrak No", no},
                                            {"Açıklama", QStringLiteral("Kira")}, {"Giderler", QStringLiteral("1500")}}));
        // Counted after the typing, so a message raised by the commit itself is needed to pass the
        // check that follows.
        const int shown = messages.count();
        EXPECT_FALSE(g.commitCurrentRow());
        EXPECT_GT(messages.count(), shown) << "the failure is told";
        EXPECT_TRUE(g.isNewRowPosition(g.row()));
        EXPECT_TRUE(g.dataChanged());
        EXPECT_EQ(gx.valueC(QStringLiteral("Evrak No")).toString(), no);
        EXPECT_EQ(gx.valueC(QStringLiteral("Açıklama")).toString(), QStringLiteral("Kira"));
        EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Giderler")).toDouble(), 1500);
        // A row not stored yet carries a number of 0 or below, such as the -1 seen in the stock
        // test. A positive number here would be one handed out by the failed store.
        EXPECT_LE(gx.valueC(QStringLiteral("RowID")).toInt(), 0) << "no number kept for the row";
        EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE [Açıklama] = 'Kira'"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM [(R)ISL_Gider]"), reserved);
        g.cancelRowEdit();
        // An edited row: its stored state and the log stay as they were.
        g.setRow(1);
        // Position 1 must be A-0, as the edit below is checked against that row's stored state.
        ASSERT_EQ(gx.valueC(QStringLiteral("RowID")).toInt(), stored);
        ASSERT_NO_FATAL_FAILURE(typeInto(g, 1, QStringLiteral("Giderler"), QStringLiteral("1200")));
        EXPECT_FALSE(g.commitCurrentRow());
        EXPECT_EQ(g.row(), 1);
        EXPECT_TRUE(g.dataChanged());
        EXPECT_EQ(gx.valueC(QStringLiteral("RowID")).toInt(), stored);
        EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Giderler")).toDouble(), 1200);
        // Grid and file differ on purpose here: the cell keeps the typed 1200 while the book still
        // has 1000.
        EXPECT_DOUBLE_EQ(book(QStringLiteral("SELECT Giderler FROM ISL_Gider WHERE RowID = ?"), {stored}).toDouble(), 1000);
        // With a failing commit the UPDATE has already gone through, so this also proves that no
        // log entry outlives the rollback.
        EXPECT_EQ(count("SELECT COUNT(*) FROM LOG_Gider"), 0);
        g.cancelRowEdit();
        // The next pass creates triggers under the same names, which would fail if these were
        // still there.
        ASSERT_NO_FATAL_FAILURE(allow());
    }
    // The file takes the row again: stored once, under a fresh number.
    ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("15")}, {"Evrak No", QStringLiteral("A-9")},
                                        {"Açıklama", QStringLiteral("Kira")}, {"Giderler", QStringLiteral("1500")}}));
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ISL_Gider WHERE [Evrak No] = 'A-9'"), 1);
    // A number above that of A-0 shows the row was added as a new one and did not take the place
    // of the stored row.
    EXPECT_GT(count("SELECT RowID FROM ISL_Gider WHERE [Evrak No] = 'A-9'"), stored);
}

// Stored rows as the expense book shows them: a row out of the book grey
// and struck through, a row with stock lines bold; the withholding kind by
// its three-digit code ("Yok" for none), the VAT-withholding kind by its
// code and share.
TEST_P(BookWindow, RowsShowTheirStateAndTheirKindsByCode)
{
    const qint32 day = qint32(qx::dayNumber(QDate(2018, 3, 5)));
    // -1 is on and 0 is off for kontrol and stok. Row 11 is out of the book, 12 has stock lines
    // and both kinds, and 13 is a plain counted row to compare with. The stopaj value 21 is the
    // code itself, shown padded as 021, while kdv2 1 is a key that is shown under code 601.
    const struct {
        int id;
        int kontrol, stok, stopaj, kdv2;
    } rows[] = {{11, 0, 0, 0, 0}, {12, -1, -1, 21, 1}, {13, -1, 0, 0, 0}};
    for (const auto &r : rows)
        yearExec(2018, QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Evrak No], Giderler, Stok, Stopaj, Kdv2, Grup ) "
                                      "VALUES ( ?, ?, ?, ?, 100, ?, ?, ?, 1 )"),
                 {r.id, r.kontrol, day, QStringLiteral("B-%1").arg(r.id), r.stok, r.stopaj, r.kdv2});
    FrmIslGider w;
    ASSERT_NO_FATAL_FAILURE(openMarch(w));
    GridControl &g = *w.grid();
    // Finds a row by its number, since its position depends on the order in the grid. Returns 0
    // when the row is not listed, hence the check before the fonts are read.
    const auto posOf = [&](int id) {
        for (int p = 1; p <= g.rowCount(); ++p)
            if (w.gridWrapper()->valueRC(p, QStringLiteral("RowID")).toInt() == id)
                return p;
        return 0;
    };
    // Asks the model for the font it gives the cell. Without one, value<QFont>() yields a default
    // font, neither bold nor struck through, which is what row 13 expects.
    const auto font = [&](int id) {
        const QModelIndex ix = gridtest::cellIndex(g, posOf(id), QStringLiteral("Evrak No"));
        return g.model()->data(ix, Qt::FontRole).value<QFont>();
    };
    const auto shown = [&](int id, const char *key) {
        return g.displayText(posOf(id), g.columns().item(QString::fromUtf8(key)));
    };
    ASSERT_GT(posOf(11), 0);
    EXPECT_TRUE(font(11).strikeOut()) << "Kontrol off";
    EXPECT_FALSE(font(12).strikeOut());
    EXPECT_TRUE(font(12).bold()) << "a row with stock lines";
    EXPECT_FALSE(font(13).bold() || font(13).strikeOut());
    EXPECT_EQ(shown(12, "Stopaj"), QStringLiteral("021 - Serbest Meslek Ödemeleri (GVK 94/2-a)"));
    EXPECT_EQ(shown(13, "Stopaj"), QStringLiteral("Yok"));
    EXPECT_TRUE(shown(12, "Kdv2").startsWith(QStringLiteral("601 (4/10) Yapım işleri"))) << shown(12, "Kdv2").toStdString();
    // The two kinds treat 0 differently: Stopaj shows "Yok", Kdv2 stays blank.
    EXPECT_EQ(shown(13, "Kdv2"), QString());
}

// The column keys of a typed row (F8 on the cell): the VAT button takes the
// amount as VAT-inclusive (twice splits again), the income number button
// counts on, the stock button says its window is not in this version.
TEST_P(BookWindow, ColumnButtonsSplitTheVatCountTheNumberAndNameTheStockWindow)
{
    qx::ScriptedMessages messages;
    // The notice about the stock window comes through this message box and not through the
    // scripted messages, so both have to be caught.
    MdlWQForm::ScriptedMsgBox box;
    {
        FrmIslGider w;
        ASSERT_NO_FATAL_FAILURE(openMarch(w));
        GridControl &g = *w.grid();
        clsGridEX &gx = *w.gridWrapper();
        ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("15")}, {"Giderler", QStringLiteral("1180")},
                                            {"Kdv Oran1", QStringLiteral("18")}}));
        // The amount typed is read as including VAT: 1180 / 1.18 = 1000, which leaves 180 as the
        // VAT.
        pressButton(g, "Kdv Tutar1");
        EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Giderler")).toDouble(), 1000);
        EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Kdv Tutar1")).toDouble(), 180);
        pressButton(g, "Kdv Tutar1");
        // The second press starts from the 1000 now in the cell: 1000 / 1.18 = 847.457..., rounded
        // to 847.46, and 152.54 is the rest, so the two add up to 1000 again.
        EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Giderler")).toDouble(), 847.46);
        EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Kdv Tutar1")).toDouble(), 152.54);
        // The notice appears because no stock window is set. A test that sets one must therefore
        // unset it when it ends, as the next test does.
        pressButton(g, "Mal Alış");
        EXPECT_EQ(box.count(), 1);
        // EXPECT_EQ lets the test run on after a failure, and last() must not be called on an
        // empty list.
        if (box.count() > 0)
            EXPECT_EQ(box.calls().last().content, QStringLiteral("'Stok Hareketleri' bu sürümde bulunmuyor."));
        g.cancelRowEdit();
    }
    FrmIslGelir w;
    ASSERT_NO_FATAL_FAILURE(openMarch(w));
    GridControl &g = *w.grid();
    // 1001 is typed but not stored; the button takes it from the cell and puts 1002 in its place.
    ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("20")}, {"Evrak No", QStringLiteral("1001")}}));
    pressButton(g, "Evrak No");
    EXPECT_EQ(w.gridWrapper()->valueC(QStringLiteral("Evrak No")).toString(), QStringLiteral("1002"));
    g.cancelRowEdit();
}

// The stock button of a row opens its lines inside a transaction of the
// year file: a new row's lines take its number when it is stored and go
// when its edit is abandoned; a delete takes its side's lines only when
// confirmed.
TEST_P(BookWindow, StockLinesAreStoredAbandonedAndDeletedWithTheirRow)
{
    qx::ScriptedMessages messages;
    QList<std::pair<int, qint32>> opened;
    // Runs in place of the stock window when the button is pressed: it notes the kind and row
    // number it was given and stores two lines, 10 and 15, under that number. The row's amount
    // should then be 25.
    IslStok::setHareketPenceresi([&](int kind, qint32 rowId, QWidget *) {
        opened << std::pair{kind, rowId};
        for (const double amount : {10.0, 15.0}) {
            ClsSTK line;
            line.setYD_Ref(rowId);
            // Kind 2 writes BA 1, the income side; the expense book opens kind 1 and so gets BA 0.
            // The delete checks at the end rely on this split.
            line.setBA(kind == 2 ? 1 : 0);
            line.setKod(QStringLiteral("K1"));
            line.setMiktar(1);
            line.setTutarT(amount);
            EXPECT_GT(line.Save(), 0) << line.lastStatus().message.toStdString();
        }
    });
    // The handler refers to locals of this test, so it must be removed however the test ends,
    // including an early return from an ASSERT. Declared after the list and before the window, it
    // is destroyed once the window is gone and while the list still exists.
    struct Unset
    {
        ~Unset() { IslStok::setHareketPenceresi({}); }
    } unset;
    // The lines carry the code K1 alone; the name Kalem checked in the preview comes from this
    // stock card.
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), QStringLiteral("INSERT INTO STK_Stok ( Kodu, [Adı] ) VALUES ( 'K1', 'Kalem' )")));
    // The condition is pasted into the SQL as it stands, so "1 = 1" counts all lines in the file.
    const auto lines = [&](const QString &where) {
        return book(QStringLiteral("SELECT COUNT(*) FROM STK_Hareket WHERE ") + where).toInt();
    };
    FrmIslGider w;
    ASSERT_NO_FATAL_FAILURE(openMarch(w));
    GridControl &g = *w.grid();
    clsGridEX &gx = *w.gridWrapper();

    ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("15")}, {"Evrak No", QStringLiteral("S-1")},
                                        {"Açıklama", QStringLiteral("Mal")}}));
    // The row has no number yet, so its lines are stored under -1 until the commit gives them the
    // real one.
    pressButton(g, "Mal Alış");
    EXPECT_EQ(opened, (QList<std::pair<int, qint32>>{{1, -1}})) << "entries of a row not stored yet";
    EXPECT_DOUBLE_EQ(gx.valueC(QStringLiteral("Mal Alış")).toDouble(), 25);
    // stokChange() stays true from the change of the lines until the row is stored or abandoned.
    EXPECT_TRUE(w.stokChange());
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    EXPECT_FALSE(w.stokChange());
    const qint32 id = book(QStringLiteral("SELECT RowID FROM ISL_Gider WHERE [Evrak No] = 'S-1'")).toInt();
    ASSERT_GE(id, 1);
    // Both lines moved from -1 to the row's new number; the next check makes sure none was left
    // behind or copied.
    EXPECT_EQ(lines(QStringLiteral("[KayıtId] = %1").arg(id)), 2);
    EXPECT_EQ(lines(QStringLiteral("[KayıtId] = -1")), 0);
    EXPECT_DOUBLE_EQ(book(QStringLiteral("SELECT [Mal Alış] FROM ISL_Gider WHERE RowID = ?"), {id}).toDouble(), 25);
    g.setRow(1);
    QApplication::processEvents();
    EXPECT_EQ(w.stokGrid()->itemCount(), 2) << "the stored row's lines in the preview";
    EXPECT_EQ(w.stokGrid()->value(1, w.stokGrid()->columns().item(QStringLiteral("Adı"))).toString(), QStringLiteral("Kalem"));
    saveScreenshot(&w, QStringLiteral("FrmIslGider-stok"));

    // Typed for a second row, then the row abandoned with Escape: no line stays.
    ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("16")}, {"Evrak No", QStringLiteral("S-2")}}));
    pressButton(g, "Mal Alış");
    EXPECT_EQ(lines(QStringLiteral("[KayıtId] = -1")), 2);
    // One Escape may merely leave the cell being edited, so a second follows if the row still
    // counts as changed. The loop stops as soon as it does not, so no spare Escape is sent.
    for (int i = 0; i < 2 && g.dataChanged(); ++i)
        QTest::keyClick(g.tableView(), Qt::Key_Escape);
    EXPECT_FALSE(g.dataChanged());
    EXPECT_FALSE(w.stokChange());
    EXPECT_EQ(lines(QStringLiteral("[KayıtId] = -1")), 0);
    // The two lines left are those of S-1, so abandoning S-2 did not touch a stored row.
    EXPECT_EQ(lines(QStringLiteral("1 = 1")), 2);

    // An income line of the same number is another row's.
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1),
                                QStringLiteral("INSERT INTO STK_Hareket ( RowID, [KayıtID], Kod, BA, Tip, Miktar, [Toplam Tutar] ) "
                                               "VALUES ( 900, ?, 'K1', 1, 1, 1, 5 )"),
                                {id}));
    g.setRow(1);
    messages.answer(qx::ResNo);
    w.menuClick(QStringLiteral("Kayıt_Sil"));
    // Two expense lines and the income line just added make three.
    EXPECT_EQ(lines(QStringLiteral("[KayıtId] = %1").arg(id)), 3) << "a refused delete keeps the lines";
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM LOG_Gider")).toInt(), 0);
    g.setRow(1);
    messages.answer(qx::ResYes);
    w.menuClick(QStringLiteral("Kayıt_Sil"));
    EXPECT_EQ(book(QStringLiteral("SELECT COUNT(*) FROM ISL_Gider WHERE RowID = ?"), {id}).toInt(), 0);
    // Number alone does not tell whose line it is, since both books can use the same one. The
    // delete has to go by number and side together.
    EXPECT_EQ(lines(QStringLiteral("[KayıtId] = %1 AND BA = 0").arg(id)), 0);
    EXPECT_EQ(lines(QStringLiteral("[KayıtId] = %1 AND BA = 1").arg(id)), 1) << "the income line stays";
}

TEST_P(BookWindow, ThePreviewPrintsTheMonthsRowsUnderTheFirm)
{
    // The printed pages are checked as text taken from the PDF by this tool, so without it there
    // is nothing to compare.
    if (!ReportPdfCapture::havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    yearExec(2018, QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], Giderler, [Kdv Oran1], [Kdv Tutar1] ) "
                                  "VALUES ( 5, -1, ?, 'A-1', 'Kira', 1000, 18, 180 )"),
             {qx::dayNumber(QDate(2018, 3, 10))});
    yearExec(2018, QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, [Evrak No], [Açıklama], Giderler ) "
                                  "VALUES ( 6, -1, ?, 'A-2', 'Nisan Kirası', 2000 )"),
             {qx::dayNumber(QDate(2018, 4, 2))});
    FrmIslGider w;
    ASSERT_NO_FATAL_FAILURE(openMarch(w));
    // The capture is handed the key press that opens the preview, Ctrl+O on the table, and returns
    // the text page by page.
    const QStringList pages = ReportPdfCapture::gridPreviewPages([&] { QTest::keyClick(w.grid()->tableView(), Qt::Key_O, Qt::ControlModifier); });
    ASSERT_EQ(pages.size(), 1);
    const QString t = pages.front();
    // "Kira" is also part of the April row's text, so finding it proves the March row only
    // together with the check that April is absent.
    for (const QString &want : {QStringLiteral("Gider Kayıtları"), QStringLiteral("Adı : Örnek"), QStringLiteral("Soyadı : İşletme"),
                                QStringLiteral("Kira"), QStringLiteral("1.000,00"), QStringLiteral("180,00"),
                                QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))})
        EXPECT_TRUE(t.contains(want)) << want.toStdString() << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Nisan Kirası"))) << "April is not in the March book";
}

TEST_P(BookWindow, AnIncomeRowProposesTheNextNumberAndTheBooksHandOver)
{
    qx::ScriptedMessages messages;
    FrmIslGelir w;
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    w.menuClick(QStringLiteral("Ay3"));
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
    GridControl &g = *w.grid();
    ASSERT_NO_FATAL_FAILURE(typeRow(g, {{"Tarih", QStringLiteral("20")}, {"Evrak No", QStringLiteral("1001")},
                                        {"Açıklama", QStringLiteral("Satış")}, {"Mal Satışları", QStringLiteral("500")},
                                        {"Kdv Oran2", QStringLiteral("8")}}));
    // 500 at 8 % gives 40. The second rate fills the second VAT column.
    EXPECT_DOUBLE_EQ(w.gridWrapper()->valueC(QStringLiteral("Kdv Tutar2")).toDouble(), 40);
    ASSERT_TRUE(g.commitCurrentRow()) << messages.lastText().toStdString();
    EXPECT_DOUBLE_EQ(book(QStringLiteral("SELECT [Kdv Tutar2] FROM ISL_Gelir WHERE [Evrak No] = '1001'")).toDouble(), 40);
    // Storing 1001 makes 1002 the column's default, so the next new row starts with it without the
    // number button being pressed.
    EXPECT_EQ(g.columns().item(QStringLiteral("Evrak No"))->defaultValue().toString(), QStringLiteral("1002"));
    saveScreenshot(&w, QStringLiteral("FrmIslGelir"));

    // June in a period ending in April: April, and said.
    ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), QStringLiteral("UPDATE ISL_Firma SET [Son Tarih] = ?"),
                    {qx::dayNumber(QDate(2018, 4, 30))}));
    // The UPDATE changes the table alone. The firm's values in memory are read and set anew, so
    // that the month choice sees the period ending on 30 April.
    MdlQuxorGenel::setFirmValues(MdlQuxorGenel::gFirmaBilgiEx());
    w.menuClick(QStringLiteral("Ay6"));
    EXPECT_EQ(w.ay(), 4);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Seçili ay 'Nisan' olarak değiştirildi.!"));

    // Shift+F2 hands over to the expense book.
    IslRun::setBekleyenDefter(0);
    // The pending book was set to 0 first, so the 1 found afterwards comes from this click. The
    // window leaves the number of the wanted book, 1 for expenses, and closes; opening that book
    // is left to whoever reads the number.
    w.menuClick(QStringLiteral("Gider_Kayıtları"));
    EXPECT_EQ(IslRun::bekleyenDefter(), 1);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace

// Tests written with TEST_P run only once their suite is instantiated with parameters, here the
// database engines that pg() tells apart.
QUXOR_ENGINE_SUITE(BookWindow);
