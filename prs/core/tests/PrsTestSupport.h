#pragma once
// The engine fixture's data root with two employers of 2025 and a
// general-ledger company, each employer with its PRS_Firma row on the
// shipped parameter set; the employer "ABC" chosen with its firm values.

#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDate>
#include <QtCore/QString>

class PrsDbTest : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override
    {
        return {{4, QStringLiteral("ABC"), 2025}, {4, QStringLiteral("XYZ"), 2025}, {3, QStringLiteral("ABC"), 2025}};
    }
    void resetModuleState() override;
    void SetUp() override;

    static double day(int y, int m, int d) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }
    // Chooses employer `name` (its 2025 file) and loads its firm values.
    void choose(const QString &name);
};
