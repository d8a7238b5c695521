#pragma once
// A data root on one engine with the common files built from the master data
// and one taxpayer of the given module in 2024 chosen as the program chooses
// it; its year file and statements database open through the broker.

#include "common/data/DbConnection.h"
#include "common/helpers/QxCore.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class ReportDataTest : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    // The module of the taxpayer: 3 general ledger, 2 business ledger, 4 payroll.
    explicit ReportDataTest(int moduleKind = 3) : moduleKind_(moduleKind) {}
    void SetUp() override;
    void TearDown() override;

    QString root() const { return path(QStringLiteral("root")) + QLatin1Char('/'); }
    qx::DbConnectionPtr year() const { return year_; }
    bool pg() const { return GetParam() == qx::DbEngine::Postgres; }

    void run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {});
    void run(const QString &sql, const QVariantList &params = {}) { run(year_, sql, params); }
    QVariant value(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {});
    static double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

private:
    int moduleKind_;
    qx::DbConnectionPtr year_;
};

std::string reportDataEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info);

#define REPORTDATA_ENGINES(suite)                                                                                \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres), \
                             reportDataEngineName)
