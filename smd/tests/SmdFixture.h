#pragma once
// A data root with one freelance-ledger taxpayer, "Örnek Serbest", in the
// years 2017, 2018, 2019 and 2021, each year file with a firm row for its
// whole year, on the engine of the suite; the windows wear the shipped theme.

#include "smd/FrmSmd_Ana.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class QWidget;

class SmdFixture : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override
    {
        // The last year chosen first, as a run left it.
        return {{5, taxpayer(), 2021}, {5, taxpayer(), 2017}, {5, taxpayer(), 2018}, {5, taxpayer(), 2019}};
    }
    void SetUp() override;
    void resetModuleState() override;

    QString mukDir() const;
    static QString taxpayer() { return QStringLiteral("Örnek Serbest"); }
    static QString yearFileName(int year) { return QString::number(year) + QStringLiteral("smd.wdb"); }
    // A statement on a year file that must succeed.
    void yearExec(int year, const QString &sql, const QVariantList &params = {});
    // The taxpayer list answers with this taxpayer and year.
    void listChooses(int year);
    // The main window of a user with every right, switched to the taxpayer's
    // year (main_, gone before the data root).
    void openMain(int year);
    void TearDown() override;
    std::unique_ptr<FrmSmd_Ana> main_;
};

// Saves a picture of the window under build/screenshots.
void saveScreenshot(QWidget *w, const QString &name);
