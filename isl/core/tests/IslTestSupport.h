#pragma once
// A data root on one engine with the business-ledger taxpayer ABC chosen in
// 2024: its year file repaired to the master schema (with the rows a year
// file comes with) and a firm row for the whole year.

#include "common/data/DbConnection.h"
#include "common/helpers/QxCore.h"
#include "testing/TempDirTest.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class IslDbTest : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString root() const { return path(QStringLiteral("root")) + QLatin1Char('/'); }
    qx::DbConnectionPtr year() const { return year_; }
    bool pg() const { return GetParam() == qx::DbEngine::Postgres; }

    void run(const QString &sql, const QVariantList &params = {}) { run(year_, sql, params); }
    void run(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {});
    QVariant value(const QString &sql, const QVariantList &params = {}) { return value(year_, sql, params); }
    QVariant value(const qx::DbConnectionPtr &cn, const QString &sql, const QVariantList &params = {});
    // "a|b;c|d": the rows of a statement, fields by "|", rows by ";".
    QString rows(const QString &sql, const QVariantList &params = {});
    // A trigger that refuses inserts into `table` (SQLite or PostgreSQL form).
    void refuseInsert(const QString &table);

    static double day(int y, int m, int d) { return qx::dayNumber(QDate(y, m, d)); }

private:
    qx::DbConnectionPtr year_;
};

std::string islEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info);

#define ISL_ENGINES(Suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres), \
                             islEngineName)
