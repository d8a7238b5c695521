// The groups window: the report up to a date with its difference column,
// the period-end mode showing the quarter's columns, a repeated name
// refused at registration.

#include "IslFixture.h"

#include "isl/FrmIslGrup.h"
#include "isl/IslRun.h"
#include "isl/MdlIsletme_Mukellef.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/ServiceDb.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <QtWidgets/QApplication>

namespace {

class GroupWindow : public IslFixture
{
protected:
    void SetUp() override
    {
        IslFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(openYear(2018));
        yearExec(2018, QStringLiteral("INSERT INTO ISL_Grup ( RowId, [Grup Adı], [Dönem Başı Sütun1] ) VALUES ( 2, 'Mal', 50 )"));
        yearExec(2018, QStringLiteral("INSERT INTO ISL_Gider ( RowID, Kontrol, Tarih, Grup, Giderler, [Mal Alış] ) VALUES ( 5, -1, ?, 2, 400, 100 )"),
                 {qx::dayNumber(QDate(2018, 3, 2))});
        yearExec(2018, QStringLiteral("INSERT INTO ISL_Gelir ( RowID, Kontrol, Tarih, Grup, [Mal Satışları] ) VALUES ( 6, -1, ?, 2, 250 )"),
                 {qx::dayNumber(QDate(2018, 3, 5))});
    }
};

TEST_P(GroupWindow, TheReportShowsEachGroupsDifferenceAndThePeriodEndItsQuarter)
{
    qx::ScriptedMessages messages;
    QString path;
    {
        FrmIslGrup w(4, QDate(2018, 3, 31));
        ASSERT_TRUE(w.load()) << messages.lastText().toStdString();
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Grup Raporları"));
        GridControl *g = w.grid();
        ASSERT_GE(g->rowCount(), 2);
        bool found = false;
        for (int pos = 1; pos <= g->rowCount(); ++pos) {
            if (g->value(pos, g->columns().item(QStringLiteral("RowId"))).toInt() != 2)
                continue;
            found = true;
            EXPECT_DOUBLE_EQ(g->value(pos, g->columns().item(QStringLiteral("SUMSutun1"))).toDouble(), 450);
            EXPECT_DOUBLE_EQ(g->value(pos, g->columns().item(QStringLiteral("Sutun5"))).toDouble(), 300)
                << "50 + 400 + 100 - 250";
        }
        EXPECT_TRUE(found);
        saveScreenshot(&w, QStringLiteral("FrmIslGrup"));
    }
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();

    FrmIslGrup end(3, QDate(2018, 8, 31));
    ASSERT_TRUE(end.load());
    EXPECT_EQ(end.windowTitle(), QStringLiteral("Dönemsonu Grup Girişleri"));
    EXPECT_TRUE(end.grid()->columns().item(QStringLiteral("Dönem Sonu 3 Sütun1"))->visible());
    EXPECT_FALSE(end.grid()->columns().item(QStringLiteral("Dönem Sonu 1 Sütun1"))->visible());
    EXPECT_FALSE(end.grid()->allowAddNew());
}

TEST_P(GroupWindow, ARepeatedNameIsRefusedSilently)
{
    FrmIslGrup w(1, QDate(2018, 12, 31));
    ASSERT_TRUE(w.load());
    w.show();
    QApplication::processEvents();
    GridControl *g = w.grid();
    const int rows = g->rowCount();
    g->setRow(g->newRowPosition());
    w.gridWrapper()->setValueC(QStringLiteral("Grup Adı"), QStringLiteral("  Mal "));
    qx::ScriptedMessages messages;
    EXPECT_FALSE(g->commitCurrentRow());
    EXPECT_EQ(messages.count(), 0);
    g->cancelRowEdit();
    g->setRow(g->newRowPosition());
    w.gridWrapper()->setValueC(QStringLiteral("Grup Adı"), QStringLiteral("Kırtasiye"));
    EXPECT_TRUE(g->commitCurrentRow()) << messages.lastText().toStdString();
    EXPECT_EQ(ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT COUNT(*) FROM ISL_Grup")).toInt(), rows + 1);
    EXPECT_GT(ServiceDb::value(mdlQuxorDB::puCn_ado(1), QStringLiteral("SELECT RowId FROM ISL_Grup WHERE [Grup Adı] = 'Kırtasiye'")).toInt(), 2);
}

}  // namespace

QUXOR_ENGINE_SUITE(GroupWindow);
