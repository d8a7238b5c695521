#pragma once
// The office "OFIS" chosen in 2024 on the engine of the suite (a bare
// repaired tax file), with the office-automation module kind set.

#include "common/data/broker/mdlQuxorDB.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdldftrbynconst.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QDate>

// A day written "dd.MM.yyyy".
inline QDate dmy(const char *text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy")); }

// The working year's date window, as the office switch sets it.
inline void workingYearWindow()
{
    MdlQuxorGenel::MinMaxDateApply(qx::dayNumber(QDate(2024, 1, 1)), qx::dayNumber(QDate(2024, 12, 31)), QVariant());
}

class OtoDbTest : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override { return {{6, QStringLiteral("OFIS"), 2024}}; }
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        mdldftrbynconst::setModuleKind(6);
        mdlQuxorDB::setModuleKind(6);
    }
    QString taxFilePath() const { return yearFile(6, QStringLiteral("OFIS"), 2024); }
    // A client row of the tax file.
    void client(const QString &code, const QString &title, int integration = 0, const QString &folder = QString())
    {
        run(QStringLiteral("INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], Entegrasyon, [MUH Data Kaynağı] ) "
                           "VALUES ( ?, ?, ?, ? )"),
            {code, title, integration, folder});
    }
};
