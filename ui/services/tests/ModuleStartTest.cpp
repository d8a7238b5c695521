// The run's end every module shares: only the module's own windows go, an
// owned one with its owner, and the module's hook runs after its windows and
// before its connections are closed.

#include "ui/services/ModuleStart.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Firm.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

namespace {

QDialog *windowOf(int kind, QWidget *owner = nullptr)
{
    auto *d = new QDialog(owner);
    d->setProperty("quxorModule", kind);
    return d;
}

TEST(ModuleStart, TheRunsEndTakesTheModulesWindowsOnlyAndRunsItsHookBetween)
{
    QPointer<QDialog> main = windowOf(3);
    QPointer<QDialog> owned = windowOf(3, main);
    QPointer<QDialog> other = windowOf(2);
    QPointer<QDialog> plain = new QDialog;
    owned->show();
    bool hookSawWindowsGone = false;
    quxor::closeModule(3, [&] { hookSawWindowsGone = main.isNull() && owned.isNull() && !other.isNull(); });
    EXPECT_TRUE(hookSawWindowsGone);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(owned.isNull());
    ASSERT_FALSE(other.isNull());
    ASSERT_FALSE(plain.isNull());
    delete other.data();
    delete plain.data();
}

// The constants module answers from the running module's year and firm
// record, not from the calendar and a constant "no accountant user".
TEST(ModuleStart, TheConstantsAnswerFromTheTaxpayersYearAndFirmRecord)
{
    const int kindBefore = mdlQuxorDB::moduleKind(), constKindBefore = mdldftrbynconst::gf_int_moduleKind();
    const int yearBefore = mdlQuxorDB::puYil_int();
    quxor::prepareLibrary(1, 0, QString(), QString(), 0);
    mdlQuxorDB::puYilSet(2017);
    EXPECT_EQ(mdldftrbynconst::gf_int_yearVs2018(0), -1);
    struct Case {
        const char *code, *password;
        int exists;
    } cases[] = {{"", "", 0}, {"  ", "", 0}, {"SM01", "", 1}, {"", "x9Q", 1}};
    MdlQuxorGenel::setFirmValues(std::make_shared<MdlQuxorGenel::FirmValues>());
    for (const Case &c : cases) {
        MdlQuxorGenel::firmValues()->setValue(QStringLiteral("SM Kullanıcı Kodu"), QString::fromUtf8(c.code));
        MdlQuxorGenel::firmValues()->setValue(QStringLiteral("SM Şifre"), QString::fromUtf8(c.password));
        EXPECT_EQ(mdldftrbynconst::gf_int_smUserExists(), c.exists) << c.code << "/" << c.password;
    }
    MdlQuxorGenel::setFirmValues(nullptr);
    EXPECT_EQ(mdldftrbynconst::gf_int_smUserExists(), 0) << "no firm record loaded";
    mdldftrbynconst::setWorkingYearProvider({});
    mdldftrbynconst::setSmUserExistsProvider({});
    mdlQuxorDB::setModuleKind(kindBefore);
    mdldftrbynconst::setModuleKind(constKindBefore);
    mdlQuxorDB::puYilSet(yearBefore);
}

}  // namespace
