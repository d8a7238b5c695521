#pragma once
// A data root with one freelance-ledger taxpayer, "Örnek Serbest", in the
// years 2017, 2018, 2019 and 2021, each year file with a firm row for its
// whole year, on the engine of the suite; the windows wear the shipped theme.

#include "smd/FrmSmd_Ana.h"
#include "reports/ReportPdfCapture.h"
#include "testing/ModuleTests.h"
#include "testing/fixtures/EngineTest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtTest/QTest>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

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

// The taxpayer's 2017 year open in the main window, with the book rows the
// test writes.
class SmdYearFixture : public SmdFixture
{
protected:
    void SetUp() override;
    // What the test changes in the year before the main window reads it.
    virtual void beforeMain() {}
    // A row of `table` (SMD_Gelir or SMD_Gider) in 2017: the columns given,
    // a date as its day number; `RowID` the next number, `Kontrol` counted
    // and `Evrak No` "E<RowID>" unless given.
    void putRow(const char *table, std::initializer_list<std::pair<const char *, QVariant>> columns);
    int id_ = 0;
};

// The same with the test's window of kind W over the main window (w_, gone
// before the main window).
template <class W>
class SmdWindowFixture : public SmdYearFixture
{
protected:
    void TearDown() override
    {
        w_.reset();
        SmdYearFixture::TearDown();
    }
    W *show(std::unique_ptr<W> w)
    {
        w_ = std::move(w);
        w_->show();
        (void)QTest::qWaitForWindowExposed(w_.get());
        return w_.get();
    }
    // Every keyed entry of the window but the module switches answers: a
    // window or a message shows, its mark changes, a printout is written or
    // the window closes. `open` makes the window afresh for each entry (a
    // closing entry closes it for good); `own` may act an entry itself and
    // check it (true), or prepare the window (false). Entries hidden or
    // greyed are passed over ("Nokta Vuruşlu" shows only beside a
    // dot-matrix template).
    void expectEveryEntryAnswers(const std::function<W *()> &open, int atLeast,
                                 const std::function<bool(W *, QAction *)> &own = {})
    {
        QStringList keys;
        for (QAction *a : open()->actions())
            if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("MDL_")))
                keys << a->objectName();
        EXPECT_GE(keys.size(), atLeast);
        for (const QString &key : keys) {
            SCOPED_TRACE(key.toStdString());
            W *w = open();
            QAction *a = w->action(key);
            if (!a || !a->isEnabled() || !a->isVisible() || (own && own(w, a)))
                continue;
            const bool checked = a->isChecked();
            ReportPdfCapture capture(path(QStringLiteral("smd-keys")));
            const int answers = quxor::testing::keyAnswers(w, [&] { a->trigger(); });
            EXPECT_TRUE(answers > 0 || !w->isVisible() || a->isChecked() != checked || !capture.files().isEmpty())
                << "the entry stays silent";
        }
    }
    std::unique_ptr<W> w_;
};

// Saves a picture of the window under build/screenshots.
void saveScreenshot(QWidget *w, const QString &name);
