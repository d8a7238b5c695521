// The general parameters window over the shipped parameter set with March
// 2024 as the working month: the menu rules by range and timesheet number,
// the empty start, a range added and its card typed and stored on closing,
// the brackets' save rule and open top, and the exemption table built and
// stored.
#include "PrsFixture.h"

#include "prs/FrmPrsParametre.h"
#include "prs/FrmPrs_Ana.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridCardView.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"
#include "ui/grid/tests/GridTestSupport.h"

#include <QtCore/QDate>

#include <tuple>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace {

class PrsParametreWindow : public PrsFixture
{
protected:
    void TearDown() override
    {
        pw_.reset();
        PrsFixture::TearDown();
    }
    static ServiceDb::Connection prs() { return mdlQuxorDB::puCn_ado(9); }
    static void prsRun(const QString &sql, const QVariantList &params = {})
    {
        QString e;
        ASSERT_TRUE(ServiceDb::exec(prs(), sql, params, &e)) << e.toStdString();
    }
    static QVariant prsValue(const QString &sql, const QVariantList &params = {})
    {
        return ServiceDb::value(prs(), sql, params, 0);
    }
    void openWindow()
    {
        pw_ = std::make_unique<FrmPrsParametre>(w_.get());
        ASSERT_TRUE(pw_->load());
        pw_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pw_.get()));
        pw_->activateWindow();
        (void)QTest::qWaitForWindowActive(pw_.get());
    }
    GridControl *grid(const char *name) const { return pw_->findChild<GridControl *>(QString::fromLatin1(name)); }
    bool enabled(const char *key) const { return pw_->action(QString::fromUtf8(key))->isEnabled(); }
    QStringList ranges() const
    {
        QStringList out;
        GridControl *g = grid("GridPrmDty");
        for (int r = 1; r <= pw_->clsGrdDetay->ubItemCount(); ++r)
            out << g->displayText(r, g->columns().item(QStringLiteral("İlk Tarih")));
        return out;
    }
    void rangeRow(int r)
    {
        grid("GridPrmDty")->setRow(r);
        QApplication::processEvents();
    }
    void puanNo(int n)
    {
        grid("GridPuanNo")->setRow(n);
        QApplication::processEvents();
    }
    // A set ZZ whose second range (92, March 2030) lies inside its first
    // (91, January to June 2030), as an imported file may have it.
    static void overlappingSet()
    {
        prsRun(QStringLiteral("INSERT INTO PRS_ParametreAna ( Kodu ) VALUES ( 'ZZ' )"));
        for (const auto &[id, first, last] : {std::tuple{91, QDate(2030, 1, 1), QDate(2030, 6, 30)},
                                              std::tuple{92, QDate(2030, 3, 1), QDate(2030, 3, 31)}})
            prsRun(QStringLiteral("INSERT INTO PRS_ParametreDetay ( RowID, ParametreKodu, PuanNo, [İlk Tarih], [Son Tarih] ) VALUES "
                                  "( ?, 'ZZ', 1, ?, ? )"),
                   {id, qx::dayNumber(first), qx::dayNumber(last)});
    }
    std::unique_ptr<FrmPrsParametre> pw_;
};

// The window's data paths on both engines.
class PrsParametreWindowDb : public quxor::testing::OnEngines<PrsParametreWindow>
{
};

TEST_P(PrsParametreWindowDb, TheMenuFollowsTheRangeAndTimesheetNumberAndAnEmptyStartIsNotUsable)
{
    openMain(linked(), 3);
    openWindow();
    EXPECT_EQ(pw_->currentSet(), QStringLiteral("GENEL"));
    ASSERT_EQ(ranges(), QStringList({QStringLiteral("01.01.2024"), QStringLiteral("01.07.2024"), QStringLiteral("01.01.2025"),
                                     QStringLiteral("01.07.2025"), QStringLiteral("01.01.2026")}));
    EXPECT_EQ(grid("GridPrmDty")->row(), 5);  // the latest range
    struct Case { const char *what; int row, puanNo; bool rangeDelete, setAdd, cardUpdate, exemption, firstDate; } cases[] = {
        {"the working month's range", 1, 1, false, true, false, true, true},
        {"a later range", 2, 1, true, true, true, true, false},
        {"timesheet number 2", 2, 2, false, false, true, true, false},
        {"the latest range, number 1", 5, 1, true, true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        puanNo(c.puanNo);
        rangeRow(c.row);
        EXPECT_EQ(enabled("Tarih_Aralığı_Sil"), c.rangeDelete);
        EXPECT_EQ(enabled("Yeni_Parametre_Ekle"), c.setAdd);
        EXPECT_EQ(enabled("Personel_Kartlarını_Güncelle"), c.cardUpdate);
        EXPECT_EQ(enabled("gvIstGetValues"), c.exemption);
        EXPECT_EQ(pw_->clsGrdIsv->colSelectable(QStringLiteral("İlk Tarih")), c.firstDate);
        EXPECT_EQ(pw_->puanNo(), c.puanNo);
    }
    // The card shows the range's own figures for the number.
    EXPECT_EQ(pw_->clsGrdIsv->valueC(QStringLiteral("SSK Tavan")).toDouble(), 297270.0);
    saveScreenshot(pw_.get(), QStringLiteral("FrmPrsParametre.png"));

    // A set of one range starting in April: no exemption table, no card update.
    prsRun(QStringLiteral("INSERT INTO PRS_ParametreAna ( Kodu ) VALUES ( 'NISAN' )"));
    prsRun(QStringLiteral("INSERT INTO PRS_ParametreDetay ( RowID, ParametreKodu, PuanNo, [İlk Tarih], [Son Tarih] ) VALUES "
                          "( 90, 'NISAN', 1, ?, ? )"),
           {qx::dayNumber(QDate(2025, 4, 1)), qx::dayNumber(QDate(2025, 9, 30))});
    ASSERT_TRUE(pw_->prFormClosed());
    EXPECT_TRUE(pw_->ISCheck);
    openWindow();
    grid("GridPrmAna")->setRow(2);
    QApplication::processEvents();
    ASSERT_EQ(pw_->currentSet(), QStringLiteral("NISAN"));
    EXPECT_FALSE(enabled("gvIstGetValues"));
    EXPECT_FALSE(enabled("Personel_Kartlarını_Güncelle"));
    EXPECT_TRUE(pw_->clsGrdIsv->colSelectable(QStringLiteral("Son Tarih")));
    ASSERT_TRUE(pw_->prFormClosed());

    // No set at all: empty grids, and the parameters are not usable.
    prsRun(QStringLiteral("DELETE FROM PRS_ParametreDetay"));
    prsRun(QStringLiteral("DELETE FROM PRS_ParametreAna"));
    openWindow();
    for (const char *g : {"GridPrmAna", "GridPrmDty", "GridSGKOran", "GridVrgDlm", "GridGVistisna"})
        EXPECT_EQ(grid(g)->rowCount(), 0) << g;
    ASSERT_TRUE(pw_->prFormClosed());
    EXPECT_FALSE(pw_->ISCheck);
}

// Ctrl+T adds the range after the latest; the minimum wage and the floor
// typed into its card (the ceiling stays as it stood), a bracket whose
// bounds do not hold stays unsaved, closing stores the card.
TEST_P(PrsParametreWindowDb, ARangeAddedByCtrlTKeepsWhatIsTypedIntoItsCard)
{
    openMain(linked(), 3);
    openWindow();
    QTest::keyClick(pw_.get(), Qt::Key_T, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(ranges().size(), 6);
    EXPECT_EQ(ranges().last(), QStringLiteral("01.07.2026"));
    const qint64 id = pw_->currentRange();
    GridControl *card = grid("GridIsv");
    ASSERT_TRUE(gridtest::typeIntoCard(*card, QStringLiteral("Asgari Ücret"), QStringLiteral("40000")));
    ASSERT_TRUE(gridtest::typeIntoCard(*card, QStringLiteral("SSK Taban"), QStringLiteral("40000")));
    EXPECT_DOUBLE_EQ(pw_->clsGrdIsv->valueC(QStringLiteral("SSK Tavan")).toDouble(), 297270.0);

    // The copied brackets end with the open top: no new one can be added.
    GridControl *brackets = grid("GridVrgDlm");
    EXPECT_EQ(brackets->rowCount(), 5);
    EXPECT_FALSE(brackets->allowAddNew());
    EXPECT_EQ(brackets->displayText(5, brackets->columns().item(QStringLiteral("Tutar Tavan"))), QString(QChar(0x221E)));
    // The top bracket closed below its floor is refused and stays unsaved.
    ASSERT_TRUE(gridtest::typeInto(*brackets, 5, QStringLiteral("Tutar Tavan"), QStringLiteral("100")));
    EXPECT_FALSE(brackets->commitCurrentRow());
    EXPECT_EQ(prsValue(QStringLiteral("SELECT COUNT(*) FROM PRS_VergiDilimleri WHERE ParamDetayID = ? AND [Tutar Tavan] = 0"), {id})
                  .toInt(),
              3);
    brackets->cancelRowEdit();

    ASSERT_TRUE(pw_->prFormClosed());
    EXPECT_TRUE(pw_->ISCheck);
    const ServiceDb::Rows r = ServiceDb::query(
        prs(), QStringLiteral("SELECT [Asgari Ücret], [SSK Taban], [SSK Tavan] FROM PRS_ParametreDetay WHERE RowID = ? AND PuanNo = 1"),
        {id});
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_DOUBLE_EQ(r.rows.front().at(0).toDouble(), 40000.0);
    EXPECT_DOUBLE_EQ(r.rows.front().at(1).toDouble(), 40000.0);
    EXPECT_DOUBLE_EQ(r.rows.front().at(2).toDouble(), 297270.0);
}

// Ctrl+I on a January range builds the exemption table from the figures on
// screen; closing stores it as the engine writes it.
TEST_P(PrsParametreWindowDb, CtrlIBuildsTheExemptionTableAndClosingStoresIt)
{
    const QString shipped =
        prsValue(QStringLiteral("SELECT fld_00_gvIstisnaæ FROM PRS_ParametreDetay WHERE RowID = 5 AND PuanNo = 1")).toString();
    ASSERT_FALSE(shipped.isEmpty());
    prsRun(QStringLiteral("UPDATE PRS_ParametreDetay SET fld_00_gvIstisnaæ = NULL WHERE RowID = 5"));
    openMain(linked(), 3);
    openWindow();
    ASSERT_EQ(pw_->currentRange(), 5);
    EXPECT_EQ(grid("GridGVistisna")->rowCount(), 0);
    QTest::keyClick(pw_.get(), Qt::Key_I, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid("GridGVistisna")->rowCount(), 12);
    ASSERT_TRUE(pw_->prFormClosed());
    EXPECT_EQ(prsValue(QStringLiteral("SELECT fld_00_gvIstisnaæ FROM PRS_ParametreDetay WHERE RowID = 5 AND PuanNo = 1")).toString(),
              shipped);
}

// Dates that overlap another range of the set hold the card: leaving the
// range and closing ask, No stays with the typed date, Yes drops it.
TEST_P(PrsParametreWindowDb, OverlappingDatesAskBeforeTheyAreDropped)
{
    overlappingSet();
    openMain(linked(), 3);
    openWindow();
    grid("GridPrmAna")->setRow(2);
    QApplication::processEvents();
    ASSERT_EQ(pw_->currentSet(), QStringLiteral("ZZ"));
    ASSERT_EQ(pw_->currentRange(), 92);
    ASSERT_TRUE(gridtest::typeIntoCard(*grid("GridIsv"), QStringLiteral("Son Tarih"), QStringLiteral("30.04.2030")));
    const auto stored = [this]() {
        return prsValue(QStringLiteral("SELECT [Son Tarih] FROM PRS_ParametreDetay WHERE RowID = 92")).toDouble();
    };
    qx::ScriptedMessages msgs;
    // Leaving the range: No keeps it current with the typed date.
    msgs.answer(qx::ResNo);
    rangeRow(1);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.shown().front().title, QStringLiteral("UYARI"));
    EXPECT_TRUE(msgs.lastText().startsWith(QStringLiteral("Girmiş Olduğunuz Tarih Aralığı, varolan diğer tarih aralıkları ile "
                                                          "çakışıyor!\nŞu an başka bir kayıta geçerseniz")));
    EXPECT_EQ(pw_->currentRange(), 92);
    // Another set: No stays on this one.
    msgs.answer(qx::ResNo);
    grid("GridPrmAna")->setRow(1);
    QApplication::processEvents();
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("Şu An Başka Bir Parametreye Geçerseniz")));
    EXPECT_EQ(pw_->currentSet(), QStringLiteral("ZZ"));
    // Closing: No leaves the window open, Yes closes without the date.
    msgs.answer(qx::ResNo);
    EXPECT_FALSE(pw_->prFormClosed());
    EXPECT_TRUE(msgs.lastText().contains(QStringLiteral("Eğer Pencereyi Kapatırsanız")));
    EXPECT_TRUE(pw_->isVisible());
    msgs.answer(qx::ResYes);
    EXPECT_TRUE(pw_->prFormClosed());
    EXPECT_EQ(stored(), qx::dayNumber(QDate(2030, 3, 31)));
}

TEST_P(PrsParametreWindowDb, YesToAnOverlapQuestionDropsTheTypedDateAndMovesOn)
{
    overlappingSet();
    openMain(linked(), 3);
    openWindow();
    // Leaving the range for the other one, then the set for another set.
    for (const bool toOtherSet : {false, true}) {
        SCOPED_TRACE(toOtherSet ? "another set" : "another range");
        grid("GridPrmAna")->setRow(2);
        QApplication::processEvents();
        rangeRow(2);
        ASSERT_EQ(pw_->currentSet(), QStringLiteral("ZZ"));
        ASSERT_EQ(pw_->currentRange(), 92);
        ASSERT_TRUE(gridtest::typeIntoCard(*grid("GridIsv"), QStringLiteral("Son Tarih"), QStringLiteral("30.04.2030")));
        qx::ScriptedMessages msgs;
        msgs.answer(qx::ResYes);
        if (toOtherSet) {
            grid("GridPrmAna")->setRow(1);
            QApplication::processEvents();
        } else {
            rangeRow(1);
        }
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.shown().front().title, QStringLiteral("UYARI"));
        if (toOtherSet)
            EXPECT_NE(pw_->currentSet(), QStringLiteral("ZZ"));
        else
            EXPECT_EQ(pw_->currentRange(), 91);
        EXPECT_EQ(prsValue(QStringLiteral("SELECT [Son Tarih] FROM PRS_ParametreDetay WHERE RowID = 92")).toDouble(),
                  qx::dayNumber(QDate(2030, 3, 31)));
    }
    // Back on the range its stored date shows.
    grid("GridPrmAna")->setRow(2);
    QApplication::processEvents();
    rangeRow(2);
    EXPECT_EQ(grid("GridIsv")->displayText(1, grid("GridIsv")->columns().item(QStringLiteral("Son Tarih"))),
              QStringLiteral("31.03.2030"));
}

QUXOR_ENGINE_SUITE(PrsParametreWindowDb);

}  // namespace
