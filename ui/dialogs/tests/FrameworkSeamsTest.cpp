// What every deliverable binds at start: the grids' counted conditions are
// evaluated (before, without an evaluator, no row ever counted), and the
// user-report service says its window is not in this version.

#include "ui/dialogs/FrameworkSeams.h"

#include "common/helpers/DialogSeams.h"
#include "common/services/MdlQuxorGenel_GridMenuHelpers.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"
#include "ui/grid/clsGridEX.h"

#include <gtest/gtest.h>

namespace {

class FrameworkSeamsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        qx::setScriptEvaluator({});
        MdlQuxorGenel::setTemplateChoiceHandler({});
        MdlQuxorGenel::setUserReportHandler({});
    }
};

TEST_F(FrameworkSeamsTest, TheGridsConditionsAreEvaluatedOnceBound)
{
    GridControl grid;
    for (const char *k : {"kod", "tutar"}) {
        GridColumn *c = grid.columns().add(QString::fromLatin1(k));
        c->setCaption(QString::fromLatin1(k));
    }
    grid.setDataMode(99);
    clsGridEX gx;
    gx.init(&grid);
    gx.setUbIsData(true);
    gx.ubRowAdd({QStringLiteral("A"), 10});
    gx.ubRowAdd({QStringLiteral("B"), 250});
    gx.ubRowAdd({QStringLiteral("C"), 40});
    EXPECT_TRUE(gx.rebindEX());
    const QString cond = QStringLiteral("{tutar} > 20 AND '{kod}' <> 'C'");
    EXPECT_EQ(gx.selectedValues_str(QStringLiteral("kod"), QStringLiteral(","), QString(), cond), QString())
        << "no evaluator: nothing counts";
    FrameworkSeams::bind();
    EXPECT_EQ(gx.selectedValues_str(QStringLiteral("kod"), QStringLiteral(","), QString(), cond), QStringLiteral("B"));
    // A condition the evaluator cannot read counts no row.
    EXPECT_EQ(gx.selectedValues_str(QStringLiteral("kod"), QStringLiteral(","), QString(), QStringLiteral("{tutar} >")),
              QString());
}

TEST_F(FrameworkSeamsTest, TheUserReportServiceSaysItIsNotInThisVersion)
{
    FrameworkSeams::bind();
    MdlWQForm::ScriptedMsgBox box;
    MdlQuxorGenel::gKulTnmRapor_Goster(QString(), false);
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.calls().at(0).content, QStringLiteral("'Kullanıcı Tanımlı Rapor' bu sürümde bulunmuyor."));
}

}  // namespace
