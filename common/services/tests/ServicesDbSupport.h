#pragma once
// The one engine fixture with general-ledger taxpayers ABC (2024, 2025) and a
// payroll employer PRS (2024); ABC 2024 is chosen.

#include "common/services/ServiceDb.h"
#include "ServicesTestSupport.h"
#include "testing/fixtures/EngineTest.h"

class ServicesDbTest : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override
    {
        return {{3, QStringLiteral("ABC"), 2024}, {3, QStringLiteral("ABC"), 2025}, {4, QStringLiteral("PRS"), 2024}};
    }

    using EngineTest::count;
    qint64 count(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params = {})
    {
        bool ok = false;
        const QVariant v = ServiceDb::value(cn, sql, params, 1, 0, &ok);
        EXPECT_TRUE(ok) << sql.toStdString();
        return v.toLongLong();
    }
    // A database of its own (created here) for tables of another layout.
    ServiceDb::Connection scratchDb(const QString &name)
    {
        qx::DbStatus st;
        ServiceDb::Connection cn = qx::DbConnection::create(root() + name, GetParam(), &st);
        EXPECT_TRUE(cn) << st.message.toStdString();
        return cn;
    }
};
