// The manual timesheet card (the tool grid's card mode) over March 2024: a
// left column recalculates the days and the day box, a branch choice locks
// and frees the leave columns, the unpaid-leave button, the editor's day
// limit, the buttons and keys, and the card reached from the timesheet
// window's "Manuel Puantaj", its typed values stored.
#include "PrsFixture.h"

#include "prs/FrmPrsPuantaj.h"
#include "prs/FrmPrsToolGrid.h"
#include "prs/FrmPrs_Ana.h"
#include "prs/core/MdlPersonel_Donem.h"
#include "prs/core/MdlPersonel_PuanHazirla.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "common/services/ServiceDb.h"
#include "ui/forms/ctrlGridText.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

class PrsPuantajKart : public PrsFixture
{
protected:
    void SetUp() override
    {
        PrsFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        openMain(linked(), 3);
        figures2024();
        run(QStringLiteral("INSERT INTO PRS_Isci01 ( Kodu, [Adı], [Soyadı], [Giriş Tarihi], [Kazanç Hesaplama Tipi], "
                           "[Meslek Kodu (İşkur)] ) VALUES ( 'K1', 'Ali', 'Kaya', ?, 1, 11001 )"),
            {day(2020, 1, 1)});
        for (const char *t : {"PRS_Isci02", "PRS_Isci03", "PRS_Isci04"})
            run(QStringLiteral("INSERT INTO %1 ( Kodu ) VALUES ( 'K1' )").arg(QString::fromLatin1(t)));
        ASSERT_EQ(mdlQuxorDB::prPrsROquery(mdlQuxorDB::puCn_ado(1)), 0);
    }
    void run(const QString &sql, const QVariantList &p = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(mdlQuxorDB::puCn_ado(1), sql, p, &e)) << e.toStdString();
    }
    void TearDown() override
    {
        // The card says nothing of its own on these paths.
        for (const auto &c : boxes_.calls())
            ADD_FAILURE() << c.content.toStdString();
        k_.reset();
        PrsFixture::TearDown();
    }
    static double day(int y, int m, int d) { return double(qx::dayNumber(QDate(y, m, d))); }
    // The card of an employee who joined on `entry` (earnings method 1).
    void openCard(double entry, double exit, const MdlPersonel::Record &defaults)
    {
        k_ = std::make_unique<FrmPrsToolGrid>(w_.get());
        k_->FormTip = 1;
        for (const auto &[slot, v] : std::initializer_list<std::pair<int, QVariant>>{
                 {0, 1}, {1, QStringLiteral("K1")}, {3, entry}, {4, exit}, {12, QString()}, {13, 1}})
            k_->setParams(slot, v);
        k_->CNMuk = mdlQuxorDB::puCn_ado(1);
        k_->rsParam(MdlPersonel::puParamRsOpen_ado(day(2024, 3, 15), QString(), ServiceDb::DbRef(k_->CNMuk)));
        k_->defValues = defaults;
        ASSERT_TRUE(k_->load());
        k_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(k_.get()));
    }
    // A typed value committed as leaving the cell does.
    void edit(const char *key, const QVariant &v)
    {
        GridControl *g = k_->grid();
        const GridColumn *c = g->columns().item(QString::fromUtf8(key));
        ASSERT_TRUE(c) << key;
        ASSERT_TRUE(g->editCell(g->modelRowOf(1), g->viewIndexOf(c), v)) << key;
    }
    double num(const char *key) const { return k_->value(QString::fromUtf8(key)).toDouble(); }
    bool selectable(const char *key) const { return k_->cGridGET()->colSelectable(QString::fromUtf8(key)); }

    static void choose(FrmPrsPuantaj &list, const QString &code)
    {
        GridControl *g = list.grid();
        for (int pos = 1; pos <= g->rowCount(); ++pos)
            if (g->value(pos, g->columns().item(QStringLiteral("Kodu"))).toString() == code)
                g->setRow(pos);
    }

    std::unique_ptr<FrmPrsToolGrid> k_;
    MdlWQForm::ScriptedMsgBox boxes_;
};

TEST_F(PrsPuantajKart, LeavingAColumnKeepsTheDaysInsideTheWindowAndShowsThemInTheDayBox)
{
    // Joined on 11 March: 21 calendar days, and no 30-day month.
    openCard(day(2024, 3, 11), 0, {{QStringLiteral("Normal Gün"), 0}, {QStringLiteral("Birim Ücret"), 30000},
                                   {QStringLiteral("Ücret Tipi"), 4}, {QStringLiteral("Sigorta Kolu"), 1}});
    EXPECT_EQ(k_->kart().keys.value(11).toInt(), 21);
    EXPECT_EQ(k_->kart().keys.value(10).toInt(), 21);
    saveScreenshot(k_.get(), QStringLiteral("FrmPrsToolGrid-puantaj.png"));
    const int rest = k_->kart().keys.value(9).toInt();
    edit("Hafta Tatil Gün", 9);  // more than the window's weekly rest days
    EXPECT_EQ(num("Hafta Tatil Gün"), rest);
    edit("Normal Gün", 40);
    EXPECT_EQ(num("Normal Gün"), 21 - rest);
    EXPECT_EQ(k_->dayBox()->text(), QStringLiteral("Gün : 21      SGK Gün : 21"));
    // A monthly wage under the minimum wage is raised to it on leaving any column.
    edit("Birim Ücret", 100);
    EXPECT_DOUBLE_EQ(num("Birim Ücret"), 20002.5);
    // Meal days follow the normal days once a daily meal amount is set.
    edit("Günlük Yemek Bedeli", 150);
    EXPECT_EQ(num("Yemek Gün Sayısı"), 21 - rest);
    EXPECT_TRUE(selectable("Yemek Gün Sayısı"));
    // The shipped lists: the pension rates of law 4632 beside "(YOK)", the wage units.
    const GridColumn *bes = k_->grid()->columns().item(QStringLiteral("BES Oran"));
    ASSERT_GE(bes->valueList().find(3), 0);
    EXPECT_EQ(bes->valueList().item(bes->valueList().find(3)).text, QStringLiteral("% 3"));
    EXPECT_EQ(k_->grid()->displayText(1, k_->grid()->columns().item(QStringLiteral("Ücret Tipi"))), QStringLiteral("Aylık"));
    // The institution's missing-day reasons by their two-digit code; the sick
    // leave work list ships empty and the row keeps 0.
    const GridColumn *reason = k_->grid()->columns().item(QStringLiteral("Eksik Gün Nedeni"));
    ASSERT_GE(reason->valueList().find(1), 0);
    EXPECT_EQ(reason->valueList().item(reason->valueList().find(1)).text, QStringLiteral("01 - İstirahat"));
    EXPECT_EQ(reason->valueList().item(reason->valueList().find(29)).text, QStringLiteral("29 - Pandemi ücretsiz izin ve diğer nedenler"));
    EXPECT_LT(reason->valueList().find(2), 0) << "code 2 is not in use";
    EXPECT_EQ(k_->grid()->columns().item(QStringLiteral("IzinCalisma"))->valueList().count(), 0);
    EXPECT_EQ(num("IzinCalisma"), 0);
    // An exit in another month keeps the severance buttons off.
    EXPECT_FALSE(selectable("Kıdem Tazminatı"));
    EXPECT_FALSE(selectable("İhbar Tazminatı"));
}

TEST_F(PrsPuantajKart, BranchThreeLocksTheLeaveColumnsAndAnotherBranchFreesThem)
{
    openCard(day(2020, 1, 1), 0, {{QStringLiteral("Genel Tatil Gün"), 1}, {QStringLiteral("Yıllık İzin Gün"), 2},
                                  {QStringLiteral("Ücretli İzin Gün"), 1}, {QStringLiteral("Sigorta Kolu"), 1}});
    // A whole month under method 1 counts 30 social-security days.
    EXPECT_EQ(k_->kart().keys.value(10).toInt(), 30);
    EXPECT_EQ(k_->kart().keys.value(11).toInt(), 31);
    const char *leave[] = {"Genel Tatil Gün", "Yıllık İzin Gün", "Ücretli İzin Gün"};
    for (const char *k : leave)
        EXPECT_TRUE(selectable(k)) << k;
    edit("Sigorta Kolu", 3);
    for (const char *k : leave) {
        EXPECT_FALSE(selectable(k)) << k;
        EXPECT_EQ(num(k), 0) << k;
    }
    edit("Sigorta Kolu", 1);
    for (const char *k : leave)
        EXPECT_TRUE(selectable(k)) << k;
}

TEST_F(PrsPuantajKart, TheUnpaidLeaveButtonAndTheEditorsDayLimit)
{
    // Left on 20 March: a window of 20 days.
    openCard(day(2020, 1, 1), day(2024, 3, 20), {{QStringLiteral("Normal Gün"), 16}, {QStringLiteral("Hafta Tatil Gün"), 3},
                                                 {QStringLiteral("Sigorta Kolu"), 1}});
    EXPECT_TRUE(selectable("Kıdem Tazminatı")) << "the exit lies in the month";
    clsGridEX *gx = k_->cGridGET();
    GridControl *g = k_->grid();
    g->setCol(g->viewIndexOf(g->columns().item(QStringLiteral("Ücretsiz İzin Gün"))) + 1);
    emit gx->colButtonClick(g->columns().item(QStringLiteral("Ücretsiz İzin Gün"))->index());
    for (const char *k : {"Normal Gün", "Hafta Tatil Gün", "Genel Tatil Gün", "Yıllık İzin Gün", "Ücretli İzin Gün"})
        EXPECT_EQ(num(k), 0) << k;
    EXPECT_EQ(num("Ücretsiz İzin Gün"), 20);
    // The day columns' editor stops at the social-security days; the daily
    // meal amount, an amount, has no limit.
    auto *editor = k_->findChild<ctrlGridText *>(QStringLiteral("GridNum"));
    ASSERT_TRUE(editor);
    for (const auto &[key, limit] : {std::pair{"Normal Gün", 20.0}, std::pair{"Yemek Gün Sayısı", 20.0},
                                     std::pair{"Günlük Yemek Bedeli", 0.0}, std::pair{"Birim Ücret", 0.0}}) {
        emit gx->initCustomEdit(g->columns().item(QString::fromUtf8(key))->index(), 0, 0, QFont());
        EXPECT_EQ(editor->MaxValue(), limit) << key;
    }
}

TEST_F(PrsPuantajKart, TheButtonsAndKeysLeaveTheirTags)
{
    struct Case {
        const char *name;
        std::function<void(FrmPrsToolGrid &)> act;
        const char *tag;
    };
    const Case cases[] = {
        {"Ctrl+K", [](FrmPrsToolGrid &k) { QTest::keyClick(&k, Qt::Key_K, Qt::ControlModifier); }, "1"},
        {"Ctrl+U", [](FrmPrsToolGrid &k) { QTest::keyClick(&k, Qt::Key_U, Qt::ControlModifier); }, "1"},
        {"Vazgeç", [](FrmPrsToolGrid &k) { QTest::mouseClick(k.button(0), Qt::LeftButton); }, "0"},
        {"Esc", [](FrmPrsToolGrid &k) { QTest::keyClick(&k, Qt::Key_Escape); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openCard(day(2020, 1, 1), 0, {{QStringLiteral("Normal Gün"), 30}, {QStringLiteral("Sigorta Kolu"), 1}});
        EXPECT_EQ(k_->button(1)->text(), QStringLiteral("Kayıt [Ctrl+K]"));
        c.act(*k_);
        EXPECT_FALSE(k_->isVisible());
        EXPECT_EQ(k_->tag(), QString::fromUtf8(c.tag));
        k_.reset();
    }
}

// The whole path: "Manuel Puantaj" opens the card over the prepared row, the
// typed days are confirmed with Ctrl+K and the calculated row is stored.
TEST_F(PrsPuantajKart, TheTimesheetWindowsManualTimesheetStoresTheCardsValues)
{
    run(QStringLiteral("INSERT INTO PRS_PuanDef ( Kodu, Ay, fld_00_puanNoæ, [Sigorta Kolu], [Birim Ücret], [Ücret Tipi], [Gün] ) "
                       "VALUES ( 'K1', 3, 1, '1', 30000, 4, 30 )"),
        {});
    FrmPrsPuantaj list(w_.get());
    ASSERT_TRUE(list.load());
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    MdlWQForm::ScriptedMsgBox &box = boxes_;
    QString caption;
    double limit = -1;
    // The real card, shown without its modal loop: the days typed, Ctrl+K.
    (void)MdlPersonel::setPuantajKarti([&](const MdlPersonel::PuantajKartiIstek &ask) {
        const std::unique_ptr<FrmPrsToolGrid> card = FrmPrsToolGrid::kartAc(ask);
        if (!card)
            return MdlPersonel::PuantajKartiSonuc();
        card->show();
        QApplication::setActiveWindow(card.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(card.get()));
        caption = card->windowTitle();
        limit = card->kart().keys.value(10).toDouble();
        GridControl *g = card->grid();
        for (const auto &[key, v] : {std::pair{"Hafta Tatil Gün", 0}, std::pair{"Normal Gün", 20}}) {
            const GridColumn *c = g->columns().item(QString::fromUtf8(key));
            EXPECT_TRUE(g->editCell(g->modelRowOf(1), g->viewIndexOf(c), v)) << key;
        }
        QTest::keyClick(card.get(), Qt::Key_K, Qt::ControlModifier);
        EXPECT_FALSE(card->isVisible());
        return card->kartSonuc();
    });
    choose(list, QStringLiteral("K1"));
    QTest::keyClick(list.grid()->tableView(), Qt::Key_Return);
    EXPECT_EQ(caption, QStringLiteral("Yeni 1.  Puantaj İşlemi"));
    EXPECT_EQ(limit, 30);
    const auto stored = [](const char *field) {
        return ServiceDb::value(mdlQuxorDB::puCn_ado(1),
                                QStringLiteral("SELECT [%1] FROM PRS_Puantaj WHERE [Personel Kodu] = 'K1'").arg(QString::fromUtf8(field)));
    };
    ASSERT_EQ(ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT COUNT(*) FROM PRS_Puantaj")).toInt(), 1)
        << (box.count() ? box.calls().front().content.toStdString() : std::string());
    // 20 of the month's 30 days at 30,000 a month: 20,000, the worker's 14 % 2,800.
    EXPECT_EQ(stored("Normal Gün").toInt(), 20);
    EXPECT_DOUBLE_EQ(stored("Brüt Kazanç").toDouble(), 20000);
    EXPECT_DOUBLE_EQ(stored("SSK İşçi Payı").toDouble(), 2800);
    EXPECT_TRUE(list.pEntegrasyonGerek_bln());
}

}  // namespace
