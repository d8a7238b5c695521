#pragma once
// A data root with one business-ledger taxpayer, "Örnek İşletme", in the
// years 2018 and 2024, each year file with a firm row for its whole year,
// on the engine of the suite; the windows wear the shipped theme.

#include "testing/fixtures/EngineTest.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <functional>

#include <QtCore/QString>
#include <QtCore/QVariant>

class QWidget;

class IslFixture : public quxor::testing::EngineTest
{
protected:
    Taxpayers taxpayers() const override
    {
        return {{2, taxpayer(), 2024}, {2, taxpayer(), 2018}};
    }
    void SetUp() override;
    void resetModuleState() override;

    QString mukDir() const;
    static QString taxpayer() { return QStringLiteral("Örnek İşletme"); }
    static QString yearFileName(int year) { return QString::number(year) + QStringLiteral("isl.wdb"); }
    // A statement on a year file that must succeed.
    void yearExec(int year, const QString &sql, const QVariantList &params = {});
    // The taxpayer list answers with this taxpayer and year.
    void listChooses(int year);
    // The taxpayer's year chosen through the switch, with every right.
    void openYear(int year);

    // Runs `act` on the first modal window of type W once it is active, while
    // `open` shows it.
    template <class W>
    static bool whenModal(const std::function<void()> &open, const std::function<void(W &)> &act)
    {
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || !w->isActiveWindow())
                return;
            poll.stop();
            seen = true;
            const QPointer<W> guard(w);
            act(*w);
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "the window is still open";
                guard->close();
            }
        });
        poll.start(10);
        open();
        poll.stop();
        return seen;
    }
};

class GridControl;

// A column button pressed as the user does: the current row's cell clicked, then F8.
void pressButton(GridControl &g, const char *key);

// Saves a picture of the window under build/screenshots.
void saveScreenshot(QWidget *w, const QString &name);
