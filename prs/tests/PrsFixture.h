#pragma once
// A data root with two payroll employers of 2024 and the general-ledger
// company the first posts into; each employer-year file with its employer
// record on the shipped parameter set. The main window, when a test asks for
// it, is loaded over the first employer as the module start leaves it.

#include "testing/fixtures/EngineTest.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class FrmPrs_Ana;
class QWidget;

class PrsFixture : public quxor::testing::EngineFixture
{
protected:
    Taxpayers taxpayers() const override { return {{4, linked(), 2024}, {4, other(), 2024}, {3, linked(), 2024}}; }
    void resetModuleState() override;
    void SetUp() override;
    void TearDown() override;

    static QString linked() { return QStringLiteral("Akdeniz Gıda"); }   // posts into its general ledger
    static QString other() { return QStringLiteral("Boğaziçi Danışmanlık"); }
    QString mukDir(const QString &name) const;
    // A statement on an employer's 2024 file that must succeed.
    void yearExec(const QString &name, const QString &sql, const QVariantList &params = {});
    // The 2024 parameter row's figures the shipped data leaves empty (minimum
    // wage, premium floor and ceiling), set to test figures so that a March
    // timesheet calculates.
    void figures2024();
    // The employer list answers with this employer and month (the switch's list).
    void listAnswers(const QString &name, int month);
    // The main window over the employer chosen through the switch, shown.
    void openMain(const QString &name = linked(), int month = 3);

    std::unique_ptr<FrmPrs_Ana> w_;
    int listShown_ = 0;
};

// The first employer's 2024 file chosen, and statements on it (connection kind 1).
class PrsEmployerFixture : public PrsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    static qx::DbConnectionPtr cn();
    void exec(const QString &sql, const QVariantList &params = {});
};

// Runs `act` and closes every window that opens meanwhile (not the main
// window): the names of the windows closed.
QStringList closingWindowsDuring(const std::function<void()> &act, QWidget *except);
void saveScreenshot(QWidget *w, const QString &name);
