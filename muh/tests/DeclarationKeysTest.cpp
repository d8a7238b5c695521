// The six declaration keys of the general ledger open the workbench for
// their kind over the main window, and its go-to items hand over to the
// main window's loop.
#include "MuhMainWindowFixture.h"

#include "muh/FrmMuhBynTanim.h"
#include "muh/FrmMuh_Ana.h"
#include "muh/MdlMuhasebe_Mukellef.h"
#include "muh/MdlMuhasebe_Run.h"

#include "qxrforms/beyan/FrmQxrBeyan.h"
#include "ui/grid/GridControl.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MdlWQForm.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Opening the workbench from the menu holds the caller until it closes. Each test therefore
// arranges its step with whenOpen() first, then clicks the key, and checks the results after the
// click has returned.
class DeclarationKeysTest : public MuhMainWindowFixture
{
protected:
    // Runs `step` on the workbench once it shows.
    static void whenOpen(std::function<void(FrmQxrBeyan *)> step)
    {
        // Has no parent and outlives this function; it deletes itself once the workbench is found.
        // If none shows, the step never runs and the caller's start values fail the expectations.
        auto *timer = new QTimer;
        timer->setInterval(10);
        // Timer and step are captured by value because whenOpen() has returned long before the
        // first tick.
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<FrmQxrBeyan *>(t); b && b->isVisible()) {
                    // Stopped before the step is queued, so later ticks cannot queue it a second
                    // time.
                    timer->stop();
                    timer->deleteLater();
                    // The chrome's load runs pending events while the window shows: the
                    // step waits for the window's own loop.
                    QPointer<FrmQxrBeyan> p(b);
                    // The guarded pointer turns null if the window is destroyed within the 50 ms,
                    // and the step is then skipped.
                    QTimer::singleShot(50, [p, step] {
                        if (p)
                            step(p);
                    });
                    return;
                }
        });
        timer->start();
    }
};

TEST_F(DeclarationKeysTest, EachKeyOpensTheWorkbenchForItsKind)
{
    // The kind numbers do not follow the order of the keys: Kdv2 is 4 and the withholding
    // declaration is 1.
    struct C { const char *key; int tip; const char *caption; };
    const C cases[] = {
        {"Kdv1_Beyannamesi", 0, "Kdv1 Beyannamesi"},
        {"Kdv2_Beyannamesi", 4, "Kdv2 Beyannamesi"},
        {"Kdv4_Beyannamesi", 5, "Kdv4 Beyannamesi"},
        {"Gelir_Stopaj_Beyannamesi", 1, "Muhtasar ve Prim Hizmet Beyannamesi"},
        {"Geçici_Vergi_Beyannamesi", 2, "Geçici Vergi Beyannamesi (Gelir)"},
        {"Kurumlar_Gelir_Vergisi_Beyannamesi", 3, "Gelir Vergisi Beyannamesi"},
    };
    for (const C &c : cases) {
        // -1 is the kind of no case, so a workbench that does not open fails here instead of
        // passing on the values of the case before.
        int tip = -1;
        QString caption;
        bool modal = false, over = false, adimli = false;
        // Capturing by reference is sound because the variables live until the menu click returns,
        // and the step has run by then.
        whenOpen([&](FrmQxrBeyan *b) {
            tip = b->BeyanTip();
            caption = b->windowTitle();
            modal = b->isModal();
            over = b->parentWidget() == w_.get();
            // The ledger's reading and calculation of the kind are bound.
            const BeyanDongu::TurAdimlari *a = BeyanDongu::adimlar(tip);
            adimli = a && a->oku && a->hesapla;
            // Escape goes to the period grid, not to the window itself, so this also covers the
            // key being passed on from there. It ends the workbench and lets the menu click
            // return.
            QTest::keyClick(b->periodGrid()->tableView(), Qt::Key_Escape);
        });
        w_->CtlForm1->MenuEmulateClick(QString::fromUtf8(c.key));
        EXPECT_EQ(tip, c.tip) << c.key;
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.key;
        EXPECT_TRUE(modal && over) << c.key;
        EXPECT_TRUE(adimli) << c.key << ": its reading or calculation says the version lacks it";
        EXPECT_TRUE(w_->isVisible());
    }
}

TEST_F(DeclarationKeysTest, GoToItemsCloseTheWorkbenchIntoTheLedgersWindows)
{
    // Static, so the opener can write to it without a capture and it still exists if the opener is
    // called after this test. It is cleared because a static keeps its content when the test is
    // repeated.
    static QStringList seen;
    seen.clear();
    // Slot 2 matches the number at the end of the item's key, ModulYonlendir2.
    FrmMuh_Ana::setGoToOpener(2, [](FrmMuh_Ana &) { seen << QStringLiteral("fisler"); });
    whenOpen([](FrmQxrBeyan *b) {
        EXPECT_EQ(b->action(QStringLiteral("ModulYonlendir2"))->text(), QStringLiteral("Fiş İşlemleri"));
        QTest::keyClick(b->periodGrid()->tableView(), Qt::Key_F3, Qt::ShiftModifier);
    });
    w_->CtlForm1->MenuEmulateClick(QStringLiteral("Kdv1_Beyannamesi"));
    // Exactly one entry: the opener ran once, and had done so by the time the menu click returned.
    EXPECT_EQ(seen, QStringList{QStringLiteral("fisler")});
}

TEST_F(DeclarationKeysTest, CtrlTOpensTheDefinitionsOfTheKind)
{
    int kind = -1;
    QString caption;
    // Two windows are stacked here: the definitions window opens over the workbench and must close
    // before it.
    whenOpen([&](FrmQxrBeyan *b) {
        caption = b->action(QStringLiteral("Beyan_Tanımlamaları"))->text();
        // The definitions window closes itself once seen; the workbench then.
        auto *t = new QTimer;
        t->setInterval(10);
        // t and b are locals of the step and are captured by value, as it may have ended when the
        // timer fires; kind belongs to the test and outlives both windows.
        QObject::connect(t, &QTimer::timeout, [&, t, b] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<FrmMuhBynTanim *>(w); d && d->isVisible()) {
                    t->stop();
                    t->deleteLater();
                    kind = d->BeyanTip();
                    // The window is passed as context, so the call is dropped if it is destroyed
                    // first. The definitions window closes, and 50 ms later the workbench, which
                    // releases the menu click.
                    QTimer::singleShot(50, d, [d, b] {
                        d->FormClosed(0);
                        QTimer::singleShot(50, b, [b] { b->FormClosed(0); });
                    });
                    return;
                }
        });
        // Must run before Ctrl+T is sent, since that key press may not return until the
        // definitions window has closed.
        t->start();
        QTest::keyClick(b->periodGrid()->tableView(), Qt::Key_T, Qt::ControlModifier);
    });
    w_->CtlForm1->MenuEmulateClick(QStringLiteral("Kdv2_Beyannamesi"));
    EXPECT_EQ(caption, QStringLiteral("Kdv2 Beyan Tanımlamaları"));
    // 4 is the workbench's own number for Kdv2, so the kind is handed over unchanged.
    EXPECT_EQ(kind, 4);
}

}  // namespace
