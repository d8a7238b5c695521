// The employee list "Personel Sicil Kartı İşlemleri" over March 2024 of the
// first demo employer: who is listed and how leavers are drawn, the stored
// "only those of the month", the family of the current employee, the delete
// of a group row (one question, every employee of the group with all their
// rows; a failing statement keeps the employee), the department account
// codes, and the card's "Ekle" through the card opener.
#include "PrsFixture.h"

#include "prs/FrmPrsSicilKart.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/MdlPersonel_Pencere.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/CtlTPanel.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/GridFormatStyle.h"
#include "ui/grid/GridTableView.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace {

class SicilListeWindow : public PrsFixture
{
protected:
    void TearDown() override
    {
        sw_.reset();
        PrsFixture::TearDown();
    }
    static double day(int y, int m, int d) { return double(qx::dayNumber(QDate(y, m, d))); }
    void run(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, params, &e)) << e.toStdString();
    }
    qint64 count(const QString &sql) { return ServiceDb::value(mdlQuxorDB::puCn_ado(1), sql).toLongLong(); }
    // An employee with a row of every kind: the four tables, one relative,
    // one timesheet and the March default of timesheet 1 (unless `noDefault`).
    void employee(const QString &code, qint64 dep, double entry, double exit, bool noDefault = false)
    {
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Çıkış Tarihi] ) VALUES ( ?, ?, 'Kaya', ?, ? )"),
            {code, code + QStringLiteral("-ad"), entry, exit > 0 ? QVariant(exit) : QVariant()});
        run(QStringLiteral("INSERT INTO PRS_Isci02 ( Kodu ) VALUES ( ? )"), {code});
        run(QStringLiteral("INSERT INTO PRS_Isci03 ( Kodu ) VALUES ( ? )"), {code});
        run(QStringLiteral("INSERT INTO PRS_Isci04 ( Kodu, [Departman] ) VALUES ( ?, ? )"), {code, dep});
        run(QStringLiteral("INSERT INTO PRS_Personel_Aile ( RowID, PrsKodu, [YakınTip], [Adı] ) SELECT COALESCE( MAX( RowID ), 0 ) + 1, "
                           "?, 1, ? FROM PRS_Personel_Aile"),
            {code, code + QStringLiteral("-çocuk")});
        run(QStringLiteral("INSERT INTO PRS_Puantaj ( RowID, [Personel Kodu], [Ait Olduğu Ay] ) SELECT COALESCE( MAX( RowID ), 0 ) + 1, "
                           "?, 2 FROM PRS_Puantaj"),
            {code});
        run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ ) VALUES ( ?, 2, 1 )"), {code});
        if (!noDefault)
            run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Ücret Tipi] ) VALUES ( ?, 3, 1, 4 )"), {code});
    }
    void staff()
    {
        run(QStringLiteral("INSERT INTO PRS_Departman ( RowId, [Adı], [HKod Brüt Ücret (B)] ) VALUES ( 2, 'Üretim', '720.01' )"));
        employee(QStringLiteral("A"), 1, day(2020, 1, 1), 0);
        employee(QStringLiteral("B"), 2, day(2020, 1, 1), day(2024, 3, 12));
        employee(QStringLiteral("C"), 2, day(2020, 1, 1), day(2024, 2, 20));
        employee(QStringLiteral("D"), 2, day(2024, 4, 3), 0);
        employee(QStringLiteral("E"), 1, day(2020, 1, 1), 0, true);
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(mdlQuxorDB::puCn_ado(1)), 0);
    }
    void openWindow()
    {
        sw_ = std::make_unique<FrmPrsSicilKart>(w_.get());
        ASSERT_TRUE(sw_->load());
        sw_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sw_.get()));
    }
    GridControl *grid() const { return sw_->grid(); }
    QStringList column(GridControl *g, const char *key) const
    {
        QStringList out;
        const GridColumn *c = g->columns().item(QString::fromUtf8(key));
        for (int pos = 1; pos <= g->rowCount(); ++pos)
            out << g->displayText(pos, c);
        return out;
    }
    void choose(const QString &code)
    {
        const int pos = int(column(grid(), "Kodu").indexOf(code)) + 1;
        ASSERT_GT(pos, 0) << code.toStdString();
        grid()->setRow(pos);
        QApplication::processEvents();
    }
    // All rows of an employee, of the seven kinds.
    qint64 rowsOf(const QString &code)
    {
        qint64 n = 0;
        for (const auto &[table, field] : {std::pair{"PRS_Isci01", "Kodu"}, {"PRS_Isci02", "Kodu"}, {"PRS_Isci03", "Kodu"},
                                           {"PRS_Isci04", "Kodu"}, {"PRS_Personel_Aile", "PrsKodu"},
                                           {"PRS_Puantaj", "Personel Kodu"}, {"PRS_PuanDef", "Kodu"}})
            n += count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [%2] = '%3'")
                           .arg(QString::fromLatin1(table), QString::fromLatin1(field), code));
        return n;
    }

    std::unique_ptr<FrmPrsSicilKart> sw_;
};

TEST_F(SicilListeWindow, TheListDrawsLeaversByWhenTheyLeftAndKeepsItsMonthOption)
{
    openMain(linked(), 3);
    staff();
    openWindow();
    EXPECT_EQ(sw_->chrome()->form()->caption(), QStringLiteral("Personel Sicil Kartı İşlemleri"));
    // E has no March default of timesheet 1: never listed.
    EXPECT_EQ(column(grid(), "Kodu"), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(column(grid(), "Ücret Tipi").size(), 4);
    struct Case {
        const char *code;
        const char *style;
        long long color;
    } cases[] = {{"A", "", -1}, {"B", "Cikis_BuDonem", 0x808080}, {"C", "Cikis_FarkliDonem", 0xA2A2A2}, {"D", "", -1}};
    for (const Case &k : cases) {
        choose(QString::fromLatin1(k.code));
        const GridFormatStyle *s = grid()->rowStyle(grid()->row());
        if (!*k.style) {
            EXPECT_TRUE(!s || s->key.isEmpty()) << k.code;
            continue;
        }
        ASSERT_TRUE(s) << k.code;
        EXPECT_EQ(s->key, QString::fromLatin1(k.style)) << k.code;
        EXPECT_EQ(s->foreColor, k.color) << k.code;
        EXPECT_EQ(s->fontStrikeout, 1) << k.code;
    }
    // The family follows the current employee; no photograph: its box says so.
    choose(QStringLiteral("B"));
    EXPECT_EQ(column(sw_->familyGrid(), "Adı"), QStringList({"B-çocuk"}));
    sw_->chrome()->form()->MenuEmulateClick(QStringLiteral("Resmi_Göster"));
    EXPECT_TRUE(sw_->photo()->isVisible());
    EXPECT_EQ(sw_->photo()->text(), QStringLiteral("Resim Yok..."));
    saveScreenshot(sw_.get(), QStringLiteral("FrmPrsSicilKart.png"));

    // Only those of the month: C left before it, D enters after it.
    sw_->chrome()->form()->MenuEmulateClick(QStringLiteral("mnu_onlyJob"));
    EXPECT_EQ(column(grid(), "Kodu"), QStringList({"A", "B"}));
    EXPECT_TRUE(sw_->listSql().contains(QStringLiteral("fld_00_puanNoæ"))) << sw_->listSql().toStdString();
    QTest::keyClick(sw_.get(), Qt::Key_Escape);
    EXPECT_FALSE(sw_->isVisible());
    openWindow();
    EXPECT_TRUE(sw_->action(QStringLiteral("mnu_onlyJob"))->isChecked());
    EXPECT_TRUE(sw_->action(QStringLiteral("Resmi_Göster"))->isChecked());
    EXPECT_EQ(column(grid(), "Kodu"), QStringList({"A", "B"}));
}

TEST_F(SicilListeWindow, DeletingAGroupRowAsksOnceAndRemovesTheGroupsEmployeesWithAllTheirRows)
{
    openMain(linked(), 3);
    staff();
    openWindow();
    const int dep = grid()->columns().item(QStringLiteral("Departman"))->index();
    grid()->setGroups({{dep, 1}});
    ASSERT_EQ(grid()->groupHeaders().size(), 2);
    // The group of department 2 (Üretim): B, C and D.
    int header = -1;
    for (int h = 0; h < grid()->groupHeaders().size(); ++h)
        if (grid()->groupHeaders().at(h).count == 3)
            header = h;
    ASSERT_GE(header, 0);
    // A click on the group's row (beside its fold mark).
    GridTableView *view = grid()->tableView();
    const QRect band = view->visualRect(view->model()->index(grid()->groupHeaderModelRow(header), 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, band.center());
    QApplication::processEvents();
    EXPECT_FALSE(sw_->action(QStringLiteral("Kayıt_Güncelle"))->isEnabled());
    ASSERT_GT(rowsOf(QStringLiteral("B")), 6);
    {
        qx::ScriptedMessages box;
        box.answer(qx::ResYes);
        QTest::keyClick(sw_.get(), Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier);
        ASSERT_EQ(box.count(), 1);
        EXPECT_EQ(box.shown().first().text,
                  QStringLiteral("Seçili GRUP içindeki TÜM personel kayıtları silinecek!\nDevam etmek istiyor musunuz?"));
        EXPECT_EQ(box.shown().first().defaultButton, 1);
    }
    for (const char *code : {"B", "C", "D"})
        EXPECT_EQ(rowsOf(QString::fromLatin1(code)), 0) << code;
    EXPECT_EQ(rowsOf(QStringLiteral("A")), 8);
    grid()->setGroups({});
    EXPECT_EQ(column(grid(), "Kodu"), QStringList({"A"}));

    // A statement that fails keeps every row of the employee, who stays listed.
    QString e;
    ASSERT_TRUE(ServiceDb::execEngine(mdlQuxorDB::puCn_ado(1), QStringLiteral("ALTER TABLE \"PRS_PuanDef\" RENAME TO \"PRS_PuanDef_x\""),
                                      {}, &e))
        << e.toStdString();
    mdlQuxorDB::puCn_ado(1)->schemaChanged();
    choose(QStringLiteral("A"));
    {
        qx::ScriptedMessages box;
        box.answer(qx::ResYes);
        sw_->chrome()->form()->MenuEmulateClick(QStringLiteral("Kayıt_Sil"));
        // The question, then the failure named (the list's own read of the
        // renamed table fails too and says so).
        ASSERT_GE(box.count(), 2);
        EXPECT_EQ(box.shown().first().text, QStringLiteral("Seçili personel kayıt(lar)ı silinecek!\nDevam etmek istiyor musunuz?"));
        EXPECT_TRUE(box.lastText().startsWith(QStringLiteral("Personel silinemedi (PRS_PuanDef)"))) << box.lastText().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRS_Isci01 WHERE Kodu = 'A'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRS_PuanDef_x WHERE Kodu = 'A'")), 2);
}

TEST_F(SicilListeWindow, TheDepartmentCodesAndTheCardCommandsWorkFromTheList)
{
    openMain(linked(), 3);
    staff();
    openWindow();
    {
        qx::ScriptedMessages box;
        box.answer(qx::ResYes);
        sw_->chrome()->form()->MenuEmulateClick(QStringLiteral("Departman_Hesap_Kodları"));
        ASSERT_EQ(box.count(), 2);
        EXPECT_EQ(box.lastText(), QStringLiteral("Departman hesap kodları atandı."));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRS_Isci04 WHERE [HKod Brüt Ücret (B)] = '720.01'")), 3);

    // "Ekle" opens the card in mode 0; the saved employee becomes current.
    QList<int> modes;
    MdlPersonel::puOpeners().prsCard = [&](QWidget *, MdlPersonel::PrsCard &card) {
        modes << card.mode;
        if (card.mode == 0) {
            employee(QStringLiteral("N1"), 1, day(2024, 3, 1), 0);
            card.code = QStringLiteral("N1");
        }
        return card.mode == 0;
    };
    sw_->panel()->clickItem(sw_->panel()->findItem(QStringLiteral("Kayıt_Ekle")));
    EXPECT_EQ(modes, QList<int>({0}));
    EXPECT_EQ(column(grid(), "Kodu"), QStringList({"A", "B", "C", "D", "N1"}));
    EXPECT_EQ(grid()->value(grid()->row(), grid()->columns().item(QStringLiteral("Kodu"))).toString(), QStringLiteral("N1"));
    // Enter on the list updates the current employee (mode 1).
    QTest::keyClick(grid()->tableView(), Qt::Key_Return);
    EXPECT_EQ(modes, QList<int>({0, 1}));
}

}  // namespace
