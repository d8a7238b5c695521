#pragma once
// A data root with two offices on the engine of the suite: "Örnek Ofis" in
// 2024 and 2025 and "Diğer Ofis" in 2024, each year file with the office's
// own record (a freelance ledger: receipts) and "kasa.oto" at 31 December
// 2023; the windows wear the shipped theme.

#include "testing/fixtures/EngineTest.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

class QWidget;

class OtoFixture : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override
    {
        return {{6, office(), 2024}, {6, office(), 2025}, {6, other(), 2024}};
    }
    void SetUp() override;
    void TearDown() override;
    void resetModuleState() override;

    static QString office() { return QStringLiteral("Örnek Ofis"); }
    static QString other() { return QStringLiteral("Diğer Ofis"); }
    QString officeDir(const QString &name = office()) const;
    static QString yearFileName(int year) { return QString::number(year) + QStringLiteral("vergioto.wdb"); }
    // A statement on an office's year file that must succeed.
    void yearExec(const QString &name, int year, const QString &sql, const QVariantList &params = {});
    // The office list answers with this office and year.
    void listChooses(int year, const QString &name = office());
    void listAnswers(const QString &tag);
    int listShown_ = 0;
};

// Saves a picture of the window under build/screenshots.
void saveScreenshot(QWidget *w, const QString &name);
