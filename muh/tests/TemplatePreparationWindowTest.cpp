// The template preparation window and the quick wizard as a user meets them:
// each kind opened from the ledger's menu, a period-end template typed into
// its list and its lines into the line grid, the order keys at the ends of
// the list, the two bindings of the bulk delete, a journal template's list
// of codes, and a template written by the wizard page by page.
#include "MuhMainWindowFixture.h"

#include "muh/FrmMuhFisDetay.h"
#include "muh/FrmMuhSihHazir.h"
#include "muh/LedgerSeams.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/frmMuhSihHazirWiz.h"
#include "muh/core/MdlMuhasebe_Seams.h"
#include "muh/core/MuhDb.h"

#include "common/helpers/MessageSeam.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlWizard.h"
#include "ui/forms/DialogScript.h"
#include "ui/grid/GridControl.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>

#include <gtest/gtest.h>

namespace {

// The suite is value-parameterised: a TEST_P body runs once per database engine, and engine()
// gives the current one to a test that opens a year file itself. The helpers split the work.
// header() and line() write rows straight into the year database, open() drives the window from
// the menu, and yearRows() reads back what the window stored.
class TemplatePreparationWindow : public quxor::testing::OnEngines<MuhMainWindowFixture>
{
protected:
    void SetUp() override
    {
        MuhMainWindowFixture::SetUp();
        // A fatal failure or a skip in the base SetUp only leaves that function, so it has to be
        // looked for here. Without the return the inserts below would run on a fixture that may
        // not be ready.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The last value goes to [Muavin Hesap]: -1 for a detail account, 0 for a group account.
        // 320 and 698 are groups with exactly one detail account below them here, 320.01 and
        // 698.01. The quick wizard test depends on that, so a second 698.xx row would change its
        // result.
        for (const auto &[code, name, detail] : {std::tuple{"153", "TİCARİ MALLAR", -1}, std::tuple{"320", "SATICILAR", 0},
                                                 std::tuple{"320.01", "SATICI A", -1}, std::tuple{"329", "DİĞER TİCARİ BORÇLAR", -1},
                                                 std::tuple{"649", "DİĞER OLAĞAN GELİRLER", -1},
                                                 std::tuple{"690", "DÖNEM KARI VEYA ZARARI", -1},
                                                 std::tuple{"698", "ENFLASYON DÜZELTME HESABI", 0},
                                                 std::tuple{"698.01", "ENFLASYON FARKLARI", -1}}) {
            // The chart may already hold the code, so the row is removed first and the insert
            // cannot meet a duplicate.
            yearExec(QStringLiteral("DELETE FROM MUH_HesapPlani WHERE [Hesap Kodu] = ?"), {QString::fromUtf8(code)});
            yearExec(QStringLiteral("INSERT INTO MUH_HesapPlani ( [Hesap Kodu], [Hesap Adı], [Muavin Hesap] ) VALUES ( ?, ?, ? )"),
                     {QString::fromUtf8(code), QString::fromUtf8(name), detail});
        }
        // Made only after the base fixture is up. From here on a test queues replies with answer()
        // before the key that raises a question, and reads what was shown with lastText(), count()
        // or shown().
        messages = std::make_unique<qx::ScriptedMessages>();
    }
    void TearDown() override
    {
        // Goes before the base TearDown, in the reverse of the order in SetUp.
        messages.reset();
        // The handler is shared beyond one test, and the one set by the journal test holds a
        // reference to a local list. Left in place it would point at a dead object in the next
        // test.
        MdlMuhasebe::setAccountPickHandler({});
        MuhMainWindowFixture::TearDown();
    }
    // tip is the kind of window that lists the template, 1 for journal and 4 for period-end
    // templates, and grup the period-end group it is shown under. enf stays 0 for ordinary
    // templates; a value such as 2 makes it one the bulk delete takes.
    void header(qint32 id, const QString &name, int tip, int grup, int sira, int enf = 0)
    {
        yearExec(QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi], [Sihirbaz Grup], [Sıralama], "
                                "fld_00_enflasyonTipæ ) VALUES ( ?, ?, ?, ?, ?, ? )"),
                 {id, name, tip, grup, sira, enf});
    }
    void line(qint32 tpl, qint32 row, const QString &code, int tutar, const QString &deger, int ba = 0)
    {
        yearExec(QStringLiteral("INSERT INTO MUH_SihirbazDetay ( RowID, SihirbazRowID, [Kayıt], [Hesap Kodu], [Tutar Tipi], BA, "
                                "[Değer] ) VALUES ( ?, ?, True, ?, ?, ?, ? )"),
                 {row, tpl, code, tutar, ba, deger});
    }
    // Opens the key from the main window's menu and runs the step on the shown window.
    void open(const QString &key, const std::function<void(FrmMuhSihHazir &)> &step, DialogScript &script)
    {
        bool opened = false;
        // The step is queued before the menu key is sent, because the window runs inside
        // MenuEmulateClick and the call returns only after it has closed. That is also why the
        // locals can be captured by reference.
        script.then([&](QDialog *d) {
            auto *f = qobject_cast<FrmMuhSihHazir *>(d);
            // An ASSERT inside the lambda ends the lambda only. opened then stays false, so the
            // check after the menu call fails as well and names the key.
            ASSERT_TRUE(f) << d->objectName().toStdString();
            opened = true;
            f->show();
            f->activateWindow();
            // Focus and shortcuts depend on the active window, so the step must not start typing
            // before this holds.
            EXPECT_TRUE(QTest::qWaitForWindowActive(f)) << "the window never became active";
            step(*f);
            // A step may already have closed the window. Otherwise Escape closes it here, which
            // also runs whatever the window does on closing, before the test looks at the
            // database.
            if (f->isVisible())
                QTest::keyClick(f, Qt::Key_Escape);
        });
        w_->CtlForm1->MenuEmulateClick(key);
        EXPECT_TRUE(opened) << key.toStdString();
    }
    // Handles the pending events after the key, so that a check on the next line sees the finished
    // state.
    static void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        QApplication::processEvents();
    }
    // Opens the cell's list and picks the item by its letters.
    static void chooseInCell(GridControl &g, int pos, const QString &colKey, const char *keys, const QString &item)
    {
        QTableView *v = g.tableView();
        const QModelIndex ix = cellIndex(g, pos, colKey);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
        // The click alone may already start editing. F2 is sent only when it did not, so that the
        // key does not land in an editor that is already open.
        if (g.editMode() == 0)
            QTest::keyClick(v, Qt::Key_F2);
        QComboBox *cb = nullptr;
        // Combo boxes of other cells can be children of the same viewport, so only a visible one
        // counts as the editor of this cell.
        for (QComboBox *c : v->viewport()->findChildren<QComboBox *>())
            if (c->isVisible())
                cb = c;
        ASSERT_TRUE(cb) << colKey.toStdString();
        // The letters search the list as a person types them.
        QTest::keyClicks(cb, keys);
        // Guards against letters that lead to another item: "F" has to reach "Formül" in one list
        // and "Fiş Sil" in another. A failure ends this helper only; the calling step goes on.
        ASSERT_EQ(cb->currentText(), item);
        QTest::keyClick(cb, Qt::Key_Return);
        QTest::keyClick(cb, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Reads the grid and not the table, from position 1 to rowCount(), so the result is the order
    // the user sees, limited to the current group.
    static QStringList names(FrmMuhSihHazir &f)
    {
        QStringList out;
        for (int p = 1; p <= f.GridEX1()->rowCount(); ++p)
            out << f.GridEX1()->value(p, f.GridEX1()->columns().item(QStringLiteral("Sihirbaz Adı"))).toString();
        return out;
    }

    // A pointer, because its life has to start after the base SetUp and end before the base
    // TearDown.
    std::unique_ptr<qx::ScriptedMessages> messages;
};

// The three menu keys lead to one window class, which sets its panes and actions by kind. The
// kinds are 1, 3 and 4; there is no 2 in this table.
TEST_P(TemplatePreparationWindow, EveryKindOpensFromTheMenuWithItsPanes)
{
    struct Case {
        const char *key;
        int kind;
        const char *title;
        bool list, groups;
    };
    DialogScript script;
    // One script serves the three passes, since open() queues one step and the menu call uses it
    // up before the next pass. The list pane is shown for kinds 1 and 4, the group pane for 4
    // alone.
    for (const Case &c : {Case{"SihirbazHazirMAH", 1, "Sihirbaz Hazırlama", true, false},
                          Case{"SihirbazHazirKDV", 3, "KDV Mahsup Sihirbazı Hazırlama", false, false},
                          Case{"SihirbazHazirDSONU", 4, "Kapanış Sihirbazı Hazırlama", true, true}}) {
        open(QString::fromUtf8(c.key),
             [&](FrmMuhSihHazir &f) {
                 EXPECT_EQ(f.formType(), c.kind);
                 EXPECT_EQ(f.firmaSablon(), 1);
                 EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.title));
                 EXPECT_EQ(f.pane(1)->isVisible(), c.list) << c.key;
                 EXPECT_EQ(f.pane(3)->isVisible(), c.groups) << c.key;
                 EXPECT_FALSE(f.pane(4)->isVisible());
                 // The two actions exclude each other: the quick wizard belongs to the period-end
                 // kind, the wizard groups to the journal kind, and the VAT window shows neither.
                 EXPECT_EQ(f.action(QStringLiteral("SihirbazWizard"))->isVisible(), c.kind == 4);
                 EXPECT_EQ(f.action(QStringLiteral("Sihirbaz_Grupları"))->isVisible(), c.kind == 1);
                 // The VAT window works on the fixed template.
                 if (c.kind == 3)
                     EXPECT_EQ(f.currentTemplate(), -1);
             },
             script);
    }
}

// Templates 1 and 2 share group 100, and 3 stands in group 300, outside the shown list. The order
// of the steps matters: the later checks count on RowIDs 1 to 3 being taken and on the order
// changed by the first key presses.
TEST_P(TemplatePreparationWindow, APeriodEndTemplateIsTypedAndOrderedAndTheBulkDeleteKeepsHandWork)
{
    header(1, QStringLiteral("Gider yansıtma"), 4, 100, 1);
    line(1, 1, QStringLiteral("740"), 3, QStringLiteral("{{donemBasi}+{donemIci}}"));
    // The last argument, 2, is the inflation type. It alone sets this template apart for the bulk
    // delete; the other two keep 0.
    header(2, QStringLiteral("Enflasyon `Stok` - [153-698.01]"), 4, 100, 2, 2);
    line(2, 1, QStringLiteral("153"), 2, QStringLiteral("{donemBasi}+{donemIci}"));
    // Gets no lines on purpose of the final check, and its order 3 counts when the new template is
    // numbered although it belongs to another group.
    header(3, QStringLiteral("Açılış sonrası"), 4, 300, 3);
    DialogScript script;
    open(QStringLiteral("SihirbazHazirDSONU"),
         [&](FrmMuhSihHazir &f) {
             GridControl *list = f.GridEX1();
             GridControl *lines = f.GridEX2();
             EXPECT_EQ(f.GridGrup()->rowCount(), 3);
             // The window starts on the first group, so a template typed later is stored under 100
             // without anyone choosing it.
             EXPECT_EQ(f.currentGroup(), 100);
             EXPECT_EQ(f.action(QStringLiteral("SihirbazWizard"))->text(),
                       QStringLiteral("Hızlı Sihirbaz Hazırlama (Gelir Tablosu öncesi (Cari Yıl))"));
             EXPECT_EQ(names(f), (QStringList{QStringLiteral("Gider yansıtma"), QStringLiteral("Enflasyon `Stok` - [153-698.01]")}));
             // The first template goes no higher, the last no lower.
             list->setFocus();
             key(list->tableView(), Qt::Key_Up, Qt::ControlModifier);
             EXPECT_EQ(names(f).first(), QStringLiteral("Gider yansıtma"));
             // The neighbours swap their stored orders: template 1 goes from 1 to 2 and template 2
             // from 2 to 1. The selection travels with the moved template, hence currentTemplate()
             // is still 1.
             key(list->tableView(), Qt::Key_Down, Qt::ControlModifier);
             EXPECT_EQ(names(f).first(), QStringLiteral("Enflasyon `Stok` - [153-698.01]"));
             EXPECT_EQ(f.currentTemplate(), 1);
             // yearRows() puts a bar between columns and a semicolon between rows, so 1|2;2|1
             // reads as RowID 1 with order 2, then RowID 2 with order 1.
             EXPECT_EQ(yearRows(QStringLiteral("SELECT RowID, [Sıralama] FROM MUH_SihirbazAna WHERE RowID IN (1, 2) ORDER BY RowID")),
                       QStringLiteral("1|2;2|1"));
             key(list->tableView(), Qt::Key_Down, Qt::ControlModifier);
             EXPECT_EQ(yearRows(QStringLiteral("SELECT RowID, [Sıralama] FROM MUH_SihirbazAna WHERE RowID IN (1, 2) ORDER BY RowID")),
                       QStringLiteral("1|2;2|1"));

             // A new template: its name typed into the list's new row.
             typeInto(*list, list->newRowPosition(), QStringLiteral("Sihirbaz Adı"), QStringLiteral("Kar yansıtma"));
             // Shift+Right stores the new template and goes to its lines.
             key(list->tableView(), Qt::Key_Right, Qt::ShiftModifier);
             // Kind 4 and group 100 come from the window, not from typing. The RowID is 4, after
             // 3, and the order is 4 too: one above the 3 of the template in group 300, not above
             // the 2 that is the highest in its own group.
             ASSERT_EQ(yearRows(QStringLiteral("SELECT RowID, [Sihirbaz Tipi], [Sihirbaz Grup], [Sıralama] FROM MUH_SihirbazAna "
                                               "WHERE [Sihirbaz Adı] = 'Kar yansıtma'")),
                       QStringLiteral("4|4|100|4"))
                 << messages->lastText().toStdString();
             EXPECT_EQ(f.currentTemplate(), 4);
             // Its lines: an account and "Bakiye (borç)", then a formula typed without "=".
             EXPECT_TRUE(lines->hasFocus() || lines->tableView()->hasFocus());
             typeInto(*lines, lines->newRowPosition(), QStringLiteral("Hesap Kodu"), QStringLiteral("649"));
             chooseInCell(*lines, lines->row(), QStringLiteral("Tutar Tipi"), "B", QStringLiteral("Bakiye (borç)"));
             // Choosing the amount type fills the value by itself, and the account name is looked
             // up in the chart from the code typed before.
             EXPECT_EQ(lines->value(lines->row(), lines->columns().item(QStringLiteral("Değer"))).toString(),
                       QStringLiteral("{{donemBasi}+{donemIci}}"));
             EXPECT_EQ(lines->value(lines->row(), lines->columns().item(QStringLiteral("Hesap Adı"))).toString(),
                       QStringLiteral("DİĞER OLAĞAN GELİRLER"));
             // The first line is stored before the second is typed. It thereby gets RowID 1, the
             // number that {1} in the next formula refers to.
             EXPECT_TRUE(lines->commitCurrentRow());
             typeInto(*lines, lines->newRowPosition(), QStringLiteral("Hesap Kodu"), QStringLiteral("690"));
             chooseInCell(*lines, lines->row(), QStringLiteral("Tutar Tipi"), "F", QStringLiteral("Formül"));
             // Unlike the balance type, the formula type brings no value of its own and leaves the
             // cell for typing.
             EXPECT_EQ(lines->value(lines->row(), lines->columns().item(QStringLiteral("Değer"))).toString(), QString());
             typeInto(*lines, lines->row(), QStringLiteral("Değer"), QStringLiteral("{1}*0,5"));
             EXPECT_TRUE(lines->commitCurrentRow());
             // The typed {1}*0,5 is stored as ={1}*0.5: an equals sign is put in front and the
             // decimal comma becomes a point. A true [Kayıt] can read as -1 or as 1 depending on
             // the engine, so the replace brings both to 1 before comparing.
             EXPECT_EQ(yearRows(QStringLiteral("SELECT RowID, [Kayıt], [Hesap Kodu], [Tutar Tipi], BA, [Değer] FROM MUH_SihirbazDetay "
                                               "WHERE SihirbazRowID = 4 ORDER BY RowID"))
                           .replace(QStringLiteral("|-1|"), QStringLiteral("|1|")),
                       QStringLiteral("1|1|649|2|0|{{donemBasi}+{donemIci}};2|1|690|1|0|={1}*0.5"))
                 << messages->lastText().toStdString();
             key(lines->tableView(), Qt::Key_Home);
             saveScreenshot(&f, QStringLiteral("sihirbaz_hazirla.png"));

             // The menu shows the second binding of the bulk delete; No keeps everything.
             QAction *bulk = f.action(QStringLiteral("EnflasyonSihirbazlariSil"));
             // QAction::shortcut() returns the first sequence of the list, here the one without
             // Alt. The binding with Alt is tried by the second key press below.
             EXPECT_EQ(bulk->shortcuts().size(), 2);
             EXPECT_EQ(bulk->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Delete));
             // The reply has to be queued before the key, because the question is asked and
             // answered while the key is being handled.
             messages->answer(qx::ResNo);
             key(f.focusWidget(), Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
             ASSERT_EQ(messages->lastText(), QStringLiteral("Tüm enflasyon sihirbazları silinecek.\nEmin misiniz?"));
             // The count is read from the database, so No is shown to have kept the stored row and
             // not just the line in the list.
             EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazAna WHERE RowID = 2")), QStringLiteral("1"));
             messages->answer(qx::ResYes);
             key(f.focusWidget(), Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
             // Template 2 goes by its inflation type. The seeded template 1 and the typed template
             // 4 stay, in their order.
             EXPECT_EQ(names(f), (QStringList{QStringLiteral("Gider yansıtma"), QStringLiteral("Kar yansıtma")}));

             // A header left without lines goes when the window closes.
             typeInto(*list, list->newRowPosition(), QStringLiteral("Sihirbaz Adı"), QStringLiteral("Boş kalan"));
             // Committing stores the header, so the row really is in the table when the window
             // closes and has to be removed from there.
             EXPECT_TRUE(list->commitCurrentRow());
         },
         script);
    // Read after the window has closed. 2 fell to the bulk delete; 3 and the header typed last had
    // no lines and went at closing. 1 and 4 have lines and stay, as does the fixed template -1.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT RowID FROM MUH_SihirbazAna ORDER BY RowID")), QStringLiteral("-1;1;4"));
    // The lines of a bulk-deleted template go with their header.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT COUNT(*) FROM MUH_SihirbazDetay WHERE SihirbazRowID = 2")), QStringLiteral("0"));
}

// With the option DigerAllChanged on, a choice made in one row is carried to the rows below it but
// not to those above. Choosing in the middle of three rows shows both sides.
TEST_P(TemplatePreparationWindow, TheOtherOperationGoesToTheTemplatesBelowWhenAskedFor)
{
    for (int i = 1; i <= 3; ++i) {
        header(i, QStringLiteral("Kapanış %1").arg(i), 4, 200, i);
        // The line keeps the template from being removed as empty when the window closes, which
        // would spoil the final query.
        line(i, 1, QStringLiteral("690"), 3, QStringLiteral("{{donemBasi}+{donemIci}}"));
    }
    DialogScript script;
    open(QStringLiteral("SihirbazHazirDSONU"),
         [&](FrmMuhSihHazir &f) {
             // The second group, from the group list by the keyboard.
             f.GridGrup()->setFocus();
             key(f.GridGrup()->tableView(), Qt::Key_Down);
             // A failure here must stop the step: the window opens on group 100, which has no
             // templates in this test, and the rows used below would not exist.
             ASSERT_EQ(f.currentGroup(), 200);
             ASSERT_EQ(f.GridEX1()->rowCount(), 3);
             f.chrome()->form()->MenuEmulateClick(QStringLiteral("DigerAllChanged"));
             ASSERT_TRUE(f.action(QStringLiteral("DigerAllChanged"))->isChecked());
             GridControl *list = f.GridEX1();
             // Counted from the current row, which is the first one after the change of group.
             const int second = list->row() + 1;
             chooseInCell(*list, second, QStringLiteral("fld_00_digeræ"), "F", QStringLiteral("Fiş Sil"));
             EXPECT_TRUE(list->commitCurrentRow());
             QApplication::processEvents();
         },
         script);
    // Fiş Sil is stored as 3. Row 2 was chosen and row 3 followed, while row 1 above keeps 0.
    // RowID > 0 leaves out the fixed template -1.
    EXPECT_EQ(yearRows(QStringLiteral("SELECT RowID, fld_00_digeræ FROM MUH_SihirbazAna WHERE RowID > 0 ORDER BY RowID")),
              QStringLiteral("1|0;2|3;3|3"));
}

// The pane offers only lines that stand above the one being edited, so a reference picked there
// points backwards. The test looks at it once from the new row and once from a saved line.
TEST_P(TemplatePreparationWindow, ALinePicksTheLinesBeforeItFromTheFormulaPane)
{
    header(5, QStringLiteral("Satış"), 1, 0, 0);
    line(5, 1, QStringLiteral("120"), 1, QStringLiteral("Tutar"));
    line(5, 2, QStringLiteral("391"), 1, QStringLiteral("={1}*0.2"), 1);
    DialogScript script;
    open(QStringLiteral("SihirbazHazirMAH"),
         [&](FrmMuhSihHazir &f) {
             GridControl *lines = f.GridEX2();
             QTableView *v = lines->tableView();
             lines->setFocus();
             // The column decides what F8 does: in the value cell it opens the formula pane, in
             // the account cell it asks for an account.
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                               v->visualRect(cellIndex(*lines, lines->newRowPosition(), QStringLiteral("Değer"))).center());
             key(v, Qt::Key_F8);
             // The pane lists the template's lines; Escape closes it and changes nothing.
             ASSERT_TRUE(f.pane(4)->isVisible());
             // From the new row both saved lines lie above, hence 2.
             EXPECT_EQ(f.GridSihYar()->rowCount(), 2);
             key(f.GridSihYar()->tableView(), Qt::Key_Escape);
             EXPECT_FALSE(f.pane(4)->isVisible());
             EXPECT_EQ(lines->value(lines->row(), lines->columns().item(QStringLiteral("Değer"))).toString(), QString());
             // Enter takes the current line, the last one, as a reference.
             key(v, Qt::Key_F8);
             ASSERT_TRUE(f.pane(4)->isVisible());
             key(f.GridSihYar()->tableView(), Qt::Key_Return);
             EXPECT_FALSE(f.pane(4)->isVisible());
             // The number in braces is the RowID of the picked line, here 2, and the equals sign
             // is added with it.
             EXPECT_EQ(lines->value(lines->row(), lines->columns().item(QStringLiteral("Değer"))).toString(), QStringLiteral("={2}"));
             EXPECT_TRUE(lines->commitCurrentRow());
             // The new line is stored as RowID 3, next after 2, although it has a value and no
             // account code.
             EXPECT_EQ(yearRows(QStringLiteral("SELECT RowID, [Değer] FROM MUH_SihirbazDetay WHERE SihirbazRowID = 5 AND RowID = 3")),
                       QStringLiteral("3|={2}"))
                 << messages->lastText().toStdString();
             // On a saved line the pane holds only the lines above it.
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(cellIndex(*lines, 2, QStringLiteral("Değer"))).center());
             key(v, Qt::Key_F8);
             EXPECT_EQ(f.GridSihYar()->rowCount(), 1);
             // This Escape closes just the pane. The one sent by open() afterwards closes the
             // window.
             key(f.GridSihYar()->tableView(), Qt::Key_Escape);
         },
         script);
}

// The target is a second year file beside the open one. The test writes to it first, lets the
// window copy into it, and opens it again to read the result, so it never looks through the
// window's own connection.
TEST_P(TemplatePreparationWindow, PeriodEndTemplatesGoToAnotherYearInPlaceOfItsOwn)
{
    header(1, QStringLiteral("Gider yansıtma"), 4, 100, 1);
    line(1, 1, QStringLiteral("740"), 3, QStringLiteral("{{donemBasi}+{donemIci}}"));
    line(1, 2, QStringLiteral("741"), 1, QStringLiteral("={1}"), 1);
    const QString other = mukDir() + yearFileName(2019);
    qx::DbStatus st;
    const qx::DbConnectionPtr old = qx::DbConnection::open(other, engine(), &st);
    ASSERT_TRUE(old) << st.message.toStdString();
    // A period-end template already in the target year, of kind 4 like those being copied, which
    // is the case the confirmation text warns about.
    ASSERT_TRUE(MuhDb::exec(old, QStringLiteral("INSERT INTO MUH_SihirbazAna ( RowID, [Sihirbaz Adı], [Sihirbaz Tipi], [Sihirbaz Grup] ) "
                                               "VALUES ( 7, 'Eski', 4, 100 )"),
                            {}, &st))
        << st.message.toStdString();
    // Closed before the copy starts, so that the test holds no connection to the target file while
    // the window writes to it.
    old->close();
    QString target = QStringLiteral("2019");
    // Stands in for the taxpayer list. It holds target by reference, so changing that string
    // between two key presses changes the year that is picked. The handler before it is kept for
    // putting back.
    auto previous = quxor::setTaxpayerListHandler([&](bool copy, const QString &caption) {
        EXPECT_TRUE(copy);
        EXPECT_EQ(caption, QStringLiteral("Kopyalanacak Mükellef"));
        return quxor::TaxpayerChoice{QStringLiteral("Mükellef Seçildi"), mukDir(), yearFileName(target.toInt()),
                                       target.toInt(), taxpayer()};
    });
    DialogScript script;
    open(QStringLiteral("SihirbazHazirDSONU"),
         [&](FrmMuhSihHazir &f) {
             // The open year itself is no target: nothing is asked.
             target = QStringLiteral("2024");
             key(f.GridEX1()->tableView(), Qt::Key_M, Qt::ControlModifier);
             // Picking the open year ends the copy before the question. The count of 0 also makes
             // sure that the next two messages belong to the second attempt.
             EXPECT_EQ(messages->count(), 0);
             target = QStringLiteral("2019");
             messages->answer(qx::ResYes);
             key(f.GridEX1()->tableView(), Qt::Key_M, Qt::ControlModifier);
             // Two messages, the question and the report of completion. Only the first takes the
             // queued Yes.
             ASSERT_EQ(messages->count(), 2);
             EXPECT_EQ(messages->shown().at(0).text,
                       QStringLiteral("Tüm dönemsonu sihirbazları '") + taxpayer() +
                           QStringLiteral("' adlı mükellefe (eğer varsa) öncekiler iptal edilerek kopyalanacak. Emin misiniz?"));
             EXPECT_TRUE(messages->lastText().startsWith(QStringLiteral("Sihirbaz Kopyalama İşlemi Tamamlandı.")))
                 << messages->lastText().toStdString();
         },
         script);
    // The lambda refers to locals of this test, so it must not stay installed after the test
    // returns.
    quxor::setTaxpayerListHandler(previous);
    const qx::DbConnectionPtr cn = qx::DbConnection::open(other, engine(), &st);
    ASSERT_TRUE(cn) << st.message.toStdString();
    qx::DbRows r;
    // The join pairs the copied lines with their new header, whatever RowID that got in the target
    // year. The lines keep the numbers 1 and 2, so the reference ={1} in the second still means
    // the first.
    ASSERT_TRUE(MuhDb::rows(cn, QStringLiteral("SELECT H.[Sihirbaz Adı], D.RowID, D.[Hesap Kodu] FROM MUH_SihirbazAna H INNER JOIN "
                                         "MUH_SihirbazDetay D ON D.SihirbazRowID = H.RowID WHERE H.[Sihirbaz Tipi] = 4 ORDER BY D.RowID"),
                          {}, &r, &st))
        << st.message.toStdString();
    QStringList got;
    for (const auto &row : r.rows)
        got << row.value(0).toString() + QLatin1Char('|') + row.value(1).toString() + QLatin1Char('|') + row.value(2).toString();
    EXPECT_EQ(got.join(QLatin1Char(';')), QStringLiteral("Gider yansıtma|1|740;Gider yansıtma|2|741"));
    cn->close();
}

TEST_P(TemplatePreparationWindow, TheVoucherEditorOpensItWhenThereIsNoTemplateYet)
{
    LedgerSeams::bind();
    // An ASSERT inside the helper would leave only the helper. The wrapper makes such a failure
    // stop this test too.
    ASSERT_NO_FATAL_FAILURE(voucherContext({{"770", "GENEL YÖNETİM GİDERLERİ", 0}, {"770.01", "KIRTASİYE", -1}},
                                           QStringLiteral("Kırtasiye")));
    messages->answer(qx::ResYes);  // prepare one
    messages->answer(qx::ResNo);   // none was made: asked again
    DialogScript script;
    int kind = 0;
    // The step only notes the kind and makes no template, which is why the editor comes back with
    // its question and needs the second reply.
    script.then([&](QDialog *d) {
        auto *f = qobject_cast<FrmMuhSihHazir *>(d);
        ASSERT_TRUE(f) << d->objectName().toStdString();
        kind = f->formType();
    });
    qint32 id = 0;
    ASSERT_TRUE(editVoucher(id, 4, [&](FrmMuhFisDetay &w, const qx::DbConnectionPtr &) {
        // Ctrl+S in the voucher's line grid asks for a template; with none to offer, it leads to
        // the first question.
        key(w.lineGrid()->tableView(), Qt::Key_S, Qt::ControlModifier);
    }));
    EXPECT_EQ(kind, 1);
    // One window against two questions: the No to the second one does not open it again.
    EXPECT_EQ(script.count(), 1);
    EXPECT_EQ(messages->count(), 2);
}

// For a journal template the account cell holds a list of codes and not a single one. The test
// builds a list of two, stores it and then copies the template with both of its lines.
TEST_P(TemplatePreparationWindow, AJournalTemplateCollectsCodesAndCopiesItself)
{
    header(5, QStringLiteral("Alış faturası"), 1, 0, 0);
    line(5, 1, QStringLiteral("153"), 1, QStringLiteral("Tutar"));
    QStringList picks = {QStringLiteral("320.01"), QStringLiteral("329")};
    // Replaces the account picker. Calls take the codes in order, 320.01 then 329, and an empty
    // string is returned once the list is used up. TearDown removes the handler, as picks lives
    // only in this test.
    MdlMuhasebe::setAccountPickHandler([&](const MdlMuhasebe::AccountPickRequest &) {
        return picks.isEmpty() ? QString() : picks.takeFirst();
    });
    DialogScript script;
    open(QStringLiteral("SihirbazHazirMAH"),
         [&](FrmMuhSihHazir &f) {
             GridControl *lines = f.GridEX2();
             ASSERT_EQ(f.currentTemplate(), 5);
             // The account cell takes codes only through its button (F8), each appended.
             lines->setFocus();
             QTableView *v = lines->tableView();
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                               v->visualRect(cellIndex(*lines, lines->newRowPosition(), QStringLiteral("Hesap Kodu"))).center());
             key(v, Qt::Key_F8);
             key(v, Qt::Key_F8);
             const int pos = lines->row();
             // The second pick is added behind the first with a bar, and the names are joined in
             // the same order as the codes.
             EXPECT_EQ(lines->value(pos, lines->columns().item(QStringLiteral("Hesap Kodu"))).toString(), QStringLiteral("320.01|329"));
             EXPECT_EQ(lines->value(pos, lines->columns().item(QStringLiteral("Hesap Adı"))).toString(),
                       QStringLiteral("SATICI A|DİĞER TİCARİ BORÇLAR"));
             typeInto(*lines, pos, QStringLiteral("Değer"), QStringLiteral("10,5"));
             EXPECT_TRUE(lines->commitCurrentRow());
             // The first bar in the expected text is part of the stored code list, the second is
             // the column separator of yearRows(). The value typed as 10,5 is stored with a
             // decimal point.
             EXPECT_EQ(yearRows(QStringLiteral("SELECT [Hesap Kodu], [Değer] FROM MUH_SihirbazDetay WHERE SihirbazRowID = 5 AND "
                                               "RowID = 2")),
                       QStringLiteral("320.01|329|10.5"))
                 << messages->lastText().toStdString();
             // Ctrl+K copies the template in the same year and stands on the copy.
             f.GridEX1()->setFocus();
             key(f.GridEX1()->tableView(), Qt::Key_K, Qt::ControlModifier);
             EXPECT_EQ(messages->lastText(), QStringLiteral("Kopyalama işlemi tamamlandı."));
             // The copy gets the RowID after 5 and becomes the current template, so the line grid
             // now shows the lines of 6.
             EXPECT_EQ(f.currentTemplate(), 6);
             EXPECT_EQ(yearRows(QStringLiteral("SELECT [Sihirbaz Adı] FROM MUH_SihirbazAna WHERE RowID = 6")),
                       QStringLiteral("Kopya Alış faturası"));
             EXPECT_EQ(f.GridEX2()->rowCount(), 2);
         },
         script);
}

TEST_P(TemplatePreparationWindow, TheQuickWizardWritesATemplatePageByPage)
{
    DialogScript script;
    bool wrote = false;
    open(QStringLiteral("SihirbazHazirDSONU"),
         [&](FrmMuhSihHazir &f) {
             // Queued from inside the running step, before the menu key below opens the wizard.
             // The wizard is a second dialog on top of the first and takes this step while the
             // preparation window waits.
             script.then([&](QDialog *d) {
                 auto *w = qobject_cast<frmMuhSihHazirWiz *>(d);
                 ASSERT_TRUE(w);
                 w->show();
                 w->activateWindow();
                 EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "the window never became active";
                 // The wizard takes over the group that is current in the window, and the template
                 // is later stored under it.
                 EXPECT_EQ(w->parentGroup(), 100);
                 EXPECT_EQ(w->grid(-1)->rowCount(), 5);
                 // Page 1: the type by the keyboard, Enter goes on.
                 GridControl *types = w->grid(-1);
                 types->setFocus();
                 key(types->tableView(), Qt::Key_Down);
                 // One press of Down leads to type 3. The same number picks the grid of the next
                 // page, grid(3), and ends up in the header's inflation type.
                 EXPECT_EQ(w->chosenType(), 3);
                 key(types->tableView(), Qt::Key_Return);
                 ASSERT_EQ(w->wizard()->Step(), 1);
                 GridControl *page = w->grid(3);
                 EXPECT_TRUE(page->isVisible());
                 // A code the chart lacks is refused at once.
                 typeCardLine(page->cardView(), 0, QStringLiteral("999"));
                 EXPECT_EQ(messages->lastText(), QStringLiteral("bu hesap kodu bulunamadı!"));
                 typeCardLine(page->cardView(), 0, QStringLiteral("320"));
                 saveScreenshot(w, QStringLiteral("hizli_sihirbaz.png"));
                 // The account written follows the account read; a group account
                 // in a detail column becomes its only detail account.
                 typeCardLine(page->cardView(), 6, QStringLiteral("698"));
                 // Return on the card line may already have moved the wizard on. Next is clicked
                 // only while it still stands on step 1; an unconditional click could go past step
                 // 2.
                 if (w->wizard()->Step() == 1)
                     w->wizard()->cmdNext()->click();
                 QApplication::processEvents();
                 EXPECT_EQ(w->wizard()->Step(), 2);
                 w->wizard()->cmdFinish()->click();
                 QApplication::processEvents();
                 EXPECT_EQ(messages->lastText(), QStringLiteral("kayıt tamamlandı.")) << messages->lastText().toStdString();
                 // After saving, the wizard goes back to its first page and stays open, so the
                 // step has to close it with Escape.
                 EXPECT_EQ(w->wizard()->Step(), 0);
                 // Set at the very end. An ASSERT that leaves the lambda early keeps it false, and
                 // the test then stops before the database checks.
                 wrote = true;
                 QTest::keyClick(w, Qt::Key_Escape);
             });
             f.chrome()->form()->MenuEmulateClick(QStringLiteral("SihirbazWizard"));
             // The window shows the new template at once.
             EXPECT_EQ(names(f), (QStringList{QStringLiteral("Enflasyon `Diğer (Hesap Bazlı)` - [320-698.01]")}));
             EXPECT_EQ(f.GridEX2()->rowCount(), 4);
         },
         script);
    ASSERT_TRUE(wrote);
    EXPECT_EQ(yearRows(QStringLiteral("SELECT [Sihirbaz Grup], fld_00_enflasyonTipæ FROM MUH_SihirbazAna WHERE RowID > 0")),
              QStringLiteral("100|3"));
    // Four lines: 320 alone, an empty one, then a pair in which 320 and 698.01 name each other in
    // [Özel Kod 3].
    EXPECT_EQ(yearRows(QStringLiteral("SELECT [Hesap Kodu], [Özel Kod 3] FROM MUH_SihirbazDetay WHERE SihirbazRowID > 0 ORDER BY RowID")),
              QStringLiteral("320|;|;320|698.01;698.01|320"));
}

}  // namespace

// A TEST_P body runs only when its suite is instantiated, which happens here with the engines as
// parameters.
QUXOR_ENGINE_SUITE(TemplatePreparationWindow);
