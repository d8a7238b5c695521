#pragma once
// A data root on one engine (SQLite or the throwaway PostgreSQL server) with
// the common files built from the master data and general-ledger taxpayers
// ABC (2024, 2025) and a payroll employer PRS (2024); ABC 2024 is chosen.

#include "common/services/ServiceDb.h"
#include "ServicesTestSupport.h"
#include "testing/TempDirTest.h"

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as text, not as a byte dump.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class ServicesDbTest : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    void choose(int moduleKind, const QString &folder, int year);
    QString root() const { return path(QStringLiteral("root")) + QLatin1Char('/'); }
    QString yearFile(int moduleKind, const QString &folder, int year) const;
    // Creates a table from "Name TYPE, Other TYPE(n)" (layer types).
    void table(const ServiceDb::Connection &cn, const QString &name, const QString &columns);
    void run(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params = {});
    qint64 count(const ServiceDb::Connection &cn, const QString &sql, const QVariantList &params = {});
    // A database of its own (created here) for tables of another layout.
    ServiceDb::Connection scratchDb(const QString &name);
};

std::string servicesEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info);

#define SERVICES_ENGINES(suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres), \
                             servicesEngineName)
