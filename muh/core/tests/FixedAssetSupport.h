/*
 * Prepares the databases, the chart of accounts and the dialogs so that fixed-asset code can run
 * unattended. After the base set-up it creates the accounts, opens the register into dbas_ and
 * installs two process-wide handlers. Message texts collect in shown_, where tests read why a
 * voucher was refused; a test clears it before checking a later refusal.
 */
#pragma once
// What the fixed-asset tests share: the register of the taxpayer ABC 2024
// with the accounts its vouchers use, messages recorded and the
// voucher-header dialog confirmed.

#include "FixedAssetMoves.h"
#include "MuhTestSupport.h"

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "muh/core/MdlMuhasebe_FisIs.h"
#include "muh/core/MuhDb.h"

#include <gtest/gtest.h>

class FixedAssetDbTest : public MuhDbTest
{
protected:
    void SetUp() override
    {
        MuhDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *a : {"191.01", "255.01", "257.01", "770.01", "698.01", "391.01", "602.01", "689.01", "679.01"})
            account(QString::fromLatin1(a), QStringLiteral("H ") + QString::fromLatin1(a), true);
        ASSERT_TRUE(MdlQuxorGenel::MinMaxDateCheck(year(), true));
        dbas_ = mdlQuxorDB::puCn_ado(4);
        ASSERT_TRUE(dbas_);
        // The handler captures this, so TearDown must put the old one back before the fixture
        // dies.
        oldHandler_ = qx::setMessageHandler([this](const qx::MessageRequest &r) {
            shown_ << r.text;
            return int(qx::ResYes);
        });
        MdlMuhasebe::setFisBaslikHandler([](int, bool, MdlMuhasebe::FisBaslik &) { return true; });
    }
    void TearDown() override
    {
        MdlMuhasebe::setFisBaslikHandler({});
        qx::setMessageHandler(oldHandler_);
        // Released before the base class tears down its databases.
        dbas_.reset();
        MuhDbTest::TearDown();
    }

    qx::DbConnectionPtr dbas_;
    QStringList shown_;
    qx::MessageHandler oldHandler_;
};
