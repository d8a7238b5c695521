#pragma once
// The ledger's main window over the fixture's 2024, shown, for tests that
// reach windows through its menu keys and task panel.

#include "MuhFixture.h"

#include "muh/FrmMuh_Ana.h"
#include "common/services/MdlNewWQKur.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"
#include "ui/forms/MdlWQForm.h"

#include <QtTest/QTest>

#include <memory>

// The user's rights as the installation document gives them: every module,
// and the sub-module bit the windows' entry menus are enabled by.
class MuhFixtureRights : public MdlNewWQKur::UsersDocumentReader
{
public:
    QString user(int, const QString &, const QString &) override { return QString(); }
    qint32 modules = 31;
    qint32 userModules(const QString &, const QString &) override { return modules; }
    qint32 userSubModules(int, const QString &, const QString &) override { return 1; }
};

class MuhMainWindowFixture : public MuhFixture
{
protected:
    void SetUp() override
    {
        MuhFixture::SetUp();
        MuhRun::setRights(31, 1);
        rights_ = std::make_shared<MuhFixtureRights>();
        MdlNewWQKur::setUsersDocumentReader(rights_);
        choose(2024);
        bool changed = false;
        MdlWQForm::ScriptedMsgBox box;
        w_ = std::make_unique<FrmMuh_Ana>();
        w_->setStatusCaption(MuhMukellef::gsMukellef_Degistir(changed, 0, w_.get()));
        w_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
    }
    void TearDown() override
    {
        FrmMuh_Ana::setGoToOpener(1, nullptr);
        FrmMuh_Ana::setGoToOpener(2, nullptr);
        w_.reset();
        MdlNewWQKur::setUsersDocumentReader(nullptr);
        MuhFixture::TearDown();
    }

    std::unique_ptr<FrmMuh_Ana> w_;
    std::shared_ptr<MuhFixtureRights> rights_;
};
