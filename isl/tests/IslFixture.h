#pragma once
// A data root with one business-ledger taxpayer, "Örnek İşletme", in the
// years 2018 and 2024, each year file with a firm row for its whole year,
// on the engine of the suite.

#include "common/data/DbConnection.h"
#include "testing/TempDirTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QtCore/QString>
#include <QtCore/QVariant>

class IslFixture : public quxor::testing::TempDirTest, public ::testing::WithParamInterface<qx::DbEngine>
{
protected:
    void SetUp() override;
    void TearDown() override;
    qx::DbEngine engine() const { return GetParam(); }
    bool pg() const { return engine() == qx::DbEngine::Postgres; }

    QString root() const { return path(QStringLiteral("root")) + QLatin1Char('/'); }
    QString mukDir() const;
    static QString taxpayer() { return QStringLiteral("Örnek İşletme"); }
    static QString yearFileName(int year) { return QString::number(year) + QStringLiteral("isl.wdb"); }
    // A statement on a year file that must succeed.
    void yearExec(int year, const QString &sql, const QVariantList &params = {});
    // The taxpayer list answers with this taxpayer and year.
    void choose(int year);
};

std::string islEngineName(const ::testing::TestParamInfo<qx::DbEngine> &info);
#define ISL_ENGINES(suite)                                                                                       \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(qx::DbEngine::Sqlite, qx::DbEngine::Postgres), \
                             islEngineName)

// Saves a picture of the window under build/screenshots.
void saveScreenshot(QWidget *w, const QString &name);

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
