// The payroll picker "FrmPrsRaporTool" over March 2024 of the first demo
// employer: the employee lists (all, or those with a timesheet of the
// month) with their condition and the quoted codes of a multiple choice, the
// template list's preselection and full-name choice, the wage-kind boxes
// that alone allow the confirm, and the department list with its commands
// through a card that answers for the tool grid's department mode.
#include "PrsFixture.h"

#include "prs/FrmPrsRaporTool.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Pencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTxtDate.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace {

// Runs `act` on the picker once it is the active modal window.
void whenPickerShows(const std::function<void(FrmPrsRaporTool *)> &act)
{
    // Call it before the code that opens the picker, which blocks until the window is closed. The
    // act passed in has to close the picker itself, or that call does not return.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *w = qobject_cast<FrmPrsRaporTool *>(QApplication::activeModalWidget());
        if (!w || !w->isActiveWindow())
            return;
        // The timer is stopped before act runs, so act happens once. It is deleted later and not
        // at once, because the lambda that holds act is still running.
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start();
}

class PrsRaporTool : public PrsFixture
{
protected:
    void TearDown() override
    {
        (void)FrmPrsRaporTool::setDepKarti({});
        t_.reset();
        PrsFixture::TearDown();
    }
    void run(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, params, &e)) << e.toStdString();
    }
    // Flattens a query into one string, cells parted by | and rows by ;, as in "A|1;B|1". A NULL
    // cell comes out empty. If the query fails, the error text is returned instead, so the
    // comparison in the test fails and shows the reason.
    QString rows(const QString &sql)
    {
        const ServiceDb::Rows r = ServiceDb::query(mdlQuxorDB::puCn_ado(1), sql);
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(QLatin1Char('|'));
        }
        return r.ok ? out.join(QLatin1Char(';')) : r.error;
    }
    // Adds one employee to the four tables under the same code. Departments are given by number,
    // and 1 is the default.
    void employee(const QString &code, const QString &name, double entry, qint64 dep = 1)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi] ) VALUES ( ?, ?, 'Kaya', ? )"),
            {code, name, entry});
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu, [Sicil No] ) VALUES ( ?, ? )"), {code, code + QStringLiteral("-S")});
        run(QStringLiteral("INSERT INTO PRS_Isci03 ( Kodu ) VALUES ( ? )"), {code});
        run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu, [Departman] ) VALUES ( ?, ? )"), {code, dep});
    }
    void staff()
    {
        // 001 and 0'3 entered in March 2024 and 002 a year earlier. The apostrophe in 0'3 is
        // deliberate: it shows whether a returned list of codes is quoted correctly.
        employee(QStringLiteral("001"), QStringLiteral("Ali"), qx::dayNumber(QDate(2024, 3, 4)));
        employee(QStringLiteral("002"), QStringLiteral("Berk"), qx::dayNumber(QDate(2023, 1, 2)));
        employee(QStringLiteral("0'3"), QStringLiteral("Cem"), qx::dayNumber(QDate(2024, 3, 20)));
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(mdlQuxorDB::puCn_ado(1)), 0);
        // 002 has timesheets for March and February, 001 for February alone and 0'3 none, so the
        // month's list, the list of any month and the full list all differ.
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay] ) VALUES ( 1, '002', 3 ), "
                           "( 2, '002', 2 ), ( 3, '001', 2 )"));
    }
    // Shows the picker without a modal loop, so a test can drive it directly and needs no timer.
    // The set function runs before load, so that the list is built with the condition and options
    // it gives. The returned pointer is valid until the next open or the teardown, since t_ owns
    // the form.
    FrmPrsRaporTool *open(int type, const std::function<void(FrmPrsRaporTool &)> &set = {})
    {
        t_ = std::make_unique<FrmPrsRaporTool>(w_.get());
        t_->formType = type;
        if (set)
            set(*t_);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(t_->load());
        t_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(t_.get()));
        return t_.get();
    }
    // Reads the text as displayed, not the stored value, which is what the template list needs:
    // there the two differ by the extension.
    QStringList column(const char *key) const
    {
        QStringList out;
        const GridColumn *c = t_->grid()->columns().item(QString::fromUtf8(key));
        for (int pos = 1; pos <= t_->grid()->rowCount(); ++pos)
            out << t_->grid()->displayText(pos, c);
        return out;
    }

    std::unique_ptr<FrmPrsRaporTool> t_;
};

TEST_F(PrsRaporTool, TheEmployeeListsFollowTheirConditionAndReturnTheQuotedCodes)
{
    openMain(linked(), 3);
    staff();
    const double first = qx::dayNumber(QDate(2024, 3, 1)), last = qx::dayNumber(QDate(2024, 3, 31));
    // A single choice returns the bare code, 002. A multiple choice returns quoted codes even for
    // one row, and doubles an apostrophe, so 0'3 becomes '0''3'. In the last case 002 has two
    // timesheets but is listed once. The chosen numbers are row positions starting at 1.
    struct Case {
        const char *what;
        int type;
        QString where;
        QVariantList values;
        bool multi;
        QList<int> chosen;
        const char *listed;
        const char *codes;
    } cases[] = {
        {"everyone, one chosen", 0, QString(), {}, false, {2}, "001;002;0'3", "002"},
        {"entries of March, both chosen", 0, QStringLiteral("( [Giriş Tarihi] BETWEEN ? AND ? )"), {first, last}, true,
         {1, 2}, "001;0'3", "'001', '0''3'"},
        {"timesheets of March", 5, QStringLiteral("( [Ait Olduğu Ay] = 3 )"), {}, true, {1}, "002", "'002'"},
        {"timesheets of any month", 5, QString(), {}, false, {1}, "001;002", "001"},
    };
    for (const Case &k : cases) {
        FrmPrsRaporTool *t = open(k.type, [&](FrmPrsRaporTool &w) {
            // The condition is padded with blanks on purpose. For the cases without one, the
            // setter receives nothing but blanks and must still list everybody.
            w.setWhereKosul(QStringLiteral("  ") + k.where + QStringLiteral(" "));
            w.WhereDegerler = k.values;
            w.MultiSelect = k.multi;
            w.SBarCaption = QStringLiteral("İşe Giriş Bildirgesi");
        });
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Personel Seçimi")) << k.what;
        EXPECT_EQ(column("Kodu").join(QLatin1Char(';')), QString::fromUtf8(k.listed)) << k.what;
        EXPECT_EQ(t->grid()->row(), 1) << k.what;  // the first row current
        EXPECT_EQ(t->chrome()->form()->SBarCaption(), QStringLiteral("İşe Giriş Bildirgesi")) << k.what;
        // In a single choice the current row is the answer. In a multiple choice the selected
        // positions are, and they are set afterwards.
        t->grid()->setRow(k.chosen.last());
        if (k.multi)
            t->grid()->selectPositions(k.chosen);
        QTest::mouseClick(t->CmdOk(), Qt::LeftButton);
        EXPECT_TRUE(t->Tamama_Basildi) << k.what;
        EXPECT_EQ(t->PrsKodu, QString::fromUtf8(k.codes)) << k.what;
        EXPECT_FALSE(t->isVisible()) << k.what;
    }
    // A month without entries lists nobody: nothing to confirm, cancel gives false.
    MdlPersonel::PrsSelection ask;
    ask.where = QStringLiteral("( [Giriş Tarihi] BETWEEN ? AND ? )");
    // Day numbers of 1 and 31 May 2024, bound to the two question marks in this order; none of the
    // three employees entered in that month.
    ask.params = {qx::dayNumber(QDate(2024, 5, 1)), qx::dayNumber(QDate(2024, 5, 31))};
    ask.withDate = true;
    // The next call opens the picker modally, so its checks and the cancel are prepared here. The
    // date box has to appear even though the list is empty, because withDate asks for it.
    whenPickerShows([](FrmPrsRaporTool *w) {
        EXPECT_EQ(w->grid()->rowCount(), 0);
        EXPECT_FALSE(w->CmdOk()->isEnabled());
        EXPECT_TRUE(w->CtlTxtDate1()->isVisible());
        QTest::mouseClick(w->CmdCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(MdlPersonel::puPrsSelect_bln(w_.get(), ask));
    EXPECT_TRUE(ask.codes.isEmpty());
}

TEST_F(PrsRaporTool, TheTemplateListShowsNamesWithoutExtensionAndReturnsTheFullName)
{
    openMain(linked(), 3);
    FrmPrsRaporTool *t = open(1, [](FrmPrsRaporTool &w) {
        // Just the last extension is cut for display: "Banka.bankaOdeme.qxr" keeps its middle
        // part, and "Son", which has none, stays as it is.
        w.Rpr_List = {QStringLiteral("Banka.bankaOdeme.qxr"), QStringLiteral("Bordro.fr3"), QStringLiteral("Son")};
        w.Rpr_Secilen_Dosya = QStringLiteral("Bordro.fr3");
    });
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Rapor Seçimi"));
    EXPECT_EQ(column("Dosya Adı"), QStringList({"Banka.bankaOdeme", "Bordro", "Son"}));
    // The preselected file is the second of the list, so the picker opens with row 2 current.
    EXPECT_EQ(t->grid()->row(), 2);
    // Return in the grid confirms like the OK button. The current row shows "Bordro", but the name
    // handed back below has its extension again.
    QTest::keyClick(t->grid()->tableView(), Qt::Key_Return);
    EXPECT_TRUE(t->Tamama_Basildi);
    EXPECT_EQ(t->Rpr_Secilen_Dosya, QStringLiteral("Bordro.fr3"));
}

TEST_F(PrsRaporTool, TheWageKindsAreConfirmedOnlyWithABoxTicked)
{
    openMain(linked(), 3);
    FrmPrsRaporTool *t = open(4);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Parametre Güncelleme"));
    EXPECT_FALSE(t->CmdOk()->isEnabled());
    GridControl *g = t->grid();
    // Moves to the box of the given column, presses Space and returns the new value, so a second
    // call for the same key unticks it. The 1 is added because setViewCol counts from 1 and
    // viewIndexOf from 0.
    const auto tick = [&](const char *key) {
        const GridColumn *c = g->columns().item(QString::fromUtf8(key));
        g->setViewCol(g->viewIndexOf(c) + 1);
        QTest::keyClick(g->cardView(), Qt::Key_Space);
        return g->value(1, c).toBool();
    };
    EXPECT_TRUE(tick("Taban Ücret"));
    EXPECT_TRUE(t->CmdOk()->isEnabled());
    // Unticking the one ticked box must disable OK again; the button follows the boxes and does
    // not stay enabled after the first tick.
    EXPECT_FALSE(tick("Taban Ücret"));
    EXPECT_FALSE(t->CmdOk()->isEnabled());
    EXPECT_TRUE(tick("Tavan Ücret"));
    QTest::mouseClick(t->CmdOk(), Qt::LeftButton);
    EXPECT_TRUE(t->Tamama_Basildi);
    // The form is hidden by now but still owned by the fixture, so its values can be read. A box
    // that was not touched stays false.
    EXPECT_TRUE(t->cGrid()->valueC(QStringLiteral("Tavan Ücret")).toBool());
    EXPECT_FALSE(t->cGrid()->valueC(QStringLiteral("Asgari Ücret")).toBool());
}

TEST_F(PrsRaporTool, TheDepartmentListAddsChangesDuplicatesAndDeletesThroughTheCard)
{
    openMain(linked(), 3);
    // Adds department 2; department 1, "(Genel)", is not created by this test. The three employees
    // below belong to department 2, so that deleting it has someone to move.
    run(QStringLiteral("INSERT INTO PRS_Departman ( RowId, [Adı], [HKod Brüt Ücret (B)] ) VALUES ( 2, 'Muhasebe', '770.01' )"));
    for (const char *code : {"A", "B", "C"})
        employee(QString::fromLatin1(code), QStringLiteral("X"), 0, 2);
    QList<FrmPrsRaporTool::DepKartIstek> asked;
    QList<MdlPersonel::Record> typed;
    (void)FrmPrsRaporTool::setDepKarti([&](QWidget *, const FrmPrsRaporTool::DepKartIstek &ask) {
        asked << ask;
        FrmPrsRaporTool::DepKartSonuc r;
        r.confirmed = !typed.isEmpty();
        if (r.confirmed)
            r.values = typed.takeFirst();
        return r;
    });
    FrmPrsRaporTool *t = open(3);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Departman İşlemleri"));
    // This list works through its commands, so it has no OK to press.
    EXPECT_FALSE(t->CmdOk()->isVisible());
    EXPECT_EQ(column("Adı"), QStringList({"(Genel)", "Muhasebe"}));
    // Department 1 has no delete.
    EXPECT_FALSE(t->action(QStringLiteral("depDelete"))->isEnabled());
    t->grid()->setRow(2);
    // Lets pending events run, so that the delete command has followed the change of row before it
    // is checked.
    QApplication::processEvents();
    EXPECT_TRUE(t->action(QStringLiteral("depDelete"))->isEnabled());

    // A duplicate opens with a free name; a used name is refused and the card
    // shown again with what was typed; then a free one is written.
    typed = {{{QStringLiteral("Adı"), QStringLiteral("(Genel)")}, {QStringLiteral("HKod Brüt Ücret (B)"), QStringLiteral("770.09")}},
             {{QStringLiteral("Adı"), QStringLiteral("Satış")}, {QStringLiteral("HKod Brüt Ücret (B)"), QStringLiteral("770.09")}}};
    // The card's refusal is collected by this box, while the questions before a delete go to the
    // qx::ScriptedMessages further down.
    MdlWQForm::ScriptedMsgBox box;
    t->chrome()->form()->MenuEmulateClick(QStringLiteral("depCopy"));
    // Two openings are required before at(0) and at(1) are read: the first is refused because
    // "(Genel)" exists, the second is accepted.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0).status, QStringLiteral("Departman (Çoğalt)"));
    EXPECT_EQ(asked.at(0).defaults.value(QStringLiteral("Adı")).toString(), QStringLiteral("Muhasebe-1"));
    // The copy takes over the other fields, such as the account 770.01, but its RowId is 0, so it
    // is written as a new department and does not overwrite Muhasebe.
    EXPECT_EQ(asked.at(0).defaults.value(QStringLiteral("RowId")).toInt(), 0);
    EXPECT_EQ(asked.at(0).defaults.value(QStringLiteral("HKod Brüt Ücret (B)")).toString(), QStringLiteral("770.01"));
    EXPECT_EQ(asked.at(0).linkedCompany, linked() + QStringLiteral(".muh\\"));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().first().content, QStringLiteral("Giriş değerlerini kontrol edin!"));
    EXPECT_EQ(asked.at(1).defaults.value(QStringLiteral("Adı")).toString(), QStringLiteral("(Genel)"));
    // The refused attempt left no row behind, and the accepted one was given RowId 3.
    EXPECT_EQ(rows("SELECT RowId, [Adı], [HKod Brüt Ücret (B)] FROM PRS_Departman ORDER BY RowId"),
              QStringLiteral("1|(Genel)|;2|Muhasebe|770.01;3|Satış|770.09"));
    EXPECT_EQ(t->grid()->row(), 3);  // the written department is current

    // Deleting Muhasebe asks twice and moves its three employees to department 1.
    t->grid()->setRow(2);
    qx::ScriptedMessages answers;
    // Both answers have to be queued before the key press, since the questions are asked while it
    // is being handled.
    answers.answer(qx::ResYes);
    answers.answer(qx::ResYes);
    // Ctrl+Shift+F2 deletes the current row's department, which is why row 2 was made current
    // first.
    QTest::keyClick(t->grid()->tableView(), Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(answers.count(), 2);
    EXPECT_EQ(answers.shown().at(0).text, QStringLiteral("'Muhasebe' adlı departman silinecek emin misiniz?"));
    EXPECT_EQ(answers.shown().at(0).defaultButton, 1);
    EXPECT_TRUE(answers.shown().at(1).text.startsWith(QStringLiteral("'Muhasebe' Departmanına ait personeller")));
    EXPECT_EQ(column("Adı"), QStringList({"(Genel)", "Satış"}));
    // A, B and C started in department 2, so the three 1s show that they were moved and not
    // deleted with it.
    EXPECT_EQ(rows("SELECT Kodu, [Departman] FROM PRS_Isci04 ORDER BY Kodu"), QStringLiteral("A|1;B|1;C|1"));
    saveScreenshot(t, QStringLiteral("FrmPrsRaporTool-departman.png"));
}

}  // namespace
