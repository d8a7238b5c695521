#pragma once
// The business-ledger taxpayer ABC chosen in 2024 (2023 beside it) on the
// engine of the suite, its 2024 firm row for the whole year.

#include "common/helpers/QxCore.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDate>

class IslDbTest : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override
    {
        return {{2, QStringLiteral("ABC"), 2024}, {2, QStringLiteral("ABC"), 2023}};
    }
    void SetUp() override;

    // A trigger that refuses inserts into `table` (SQLite or PostgreSQL form).
    void refuseInsert(const QString &table);

    static double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }
};
