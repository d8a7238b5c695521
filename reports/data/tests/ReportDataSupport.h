#pragma once
// The one engine fixture with one taxpayer ABC of the given module in 2024
// chosen as the program chooses it; its year file and statements database
// open through the broker.

#include "common/helpers/QxCore.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDate>

class ReportDataTest : public quxor::testing::EngineTest
{
protected:
    // The module of the taxpayer: 3 general ledger, 2 business ledger, 4 payroll.
    explicit ReportDataTest(int moduleKind = 3) : moduleKind_(moduleKind) {}
    Taxpayers taxpayers() const override { return {{moduleKind_, QStringLiteral("ABC"), 2024}}; }
    void SetUp() override
    {
        EngineTest::SetUp();
        if (!HasFatalFailure() && !IsSkipped())
            ASSERT_TRUE(year());
    }
    static double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

private:
    int moduleKind_;
};
