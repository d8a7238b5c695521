#pragma once
// A data root on one engine with the common files built from the master data
// (the shipped payroll parameter set included), two employers of 2025 and a
// general-ledger company, the employer "ABC" chosen with its PRS_Firma row.

#include "common/data/DbConnection.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <gtest/gtest.h>

#include <string>

class PrsDbTest : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString root() const { return path(QStringLiteral("root")) + QLatin1Char('/'); }
    bool pg() const { return GetParam() == qx::DbEngine::Postgres; }
    qx::DbConnectionPtr year() const { return year_; }
    static double day(int y, int m, int d) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

    void run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {});
    void run(const QString &sql, const QVariantList &params = {}) { run(year_, sql, params); }
    QVariant value(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {});
    QVariant value(const QString &sql, const QVariantList &params = {}) { return value(year_, sql, params); }
    // Chooses employer `name` (folder, 2025 file) and loads its firm values.
    void choose(const QString &name);

    qx::DbConnectionPtr year_;
};

std::string prsEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info);

#define PRS_ENGINES(suite)                                                                                       \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres), \
                             prsEngineName)
