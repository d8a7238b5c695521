#pragma once
// A data root with two offices on the engine of the suite: "Örnek Ofis" in
// 2024 and 2025 and "Diğer Ofis" in 2024, each year file with the office's
// own record (a freelance ledger: receipts) and "kasa.oto" at 31 December
// 2023; the windows wear the shipped theme.

#include "testing/fixtures/EngineTest.h"

#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <functional>

// Runs `act` once on the first shown top window named `name` (its window,
// as its own type), while `open` runs the modal loop that shows it; a window
// the actions left open (a failed check) is closed.
template <class W>
bool whenShown(const QString &name, const std::function<void()> &open, const std::function<void(W *)> &act)
{
    bool done = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (done)
            return;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->objectName() == name && t->isVisible())
                if (W *w = qobject_cast<W *>(t)) {
                    done = true;
                    act(w);
                    if (w->isVisible())
                        w->FormClosed(0);
                    return;
                }
    });
    driver.start(20);
    open();
    driver.stop();
    return done;
}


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
