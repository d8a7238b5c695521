// The e-ledger document register over the demo's 2024 documents: the state
// of each document as its row style, the month menu, the three kinds of
// delete and the undo of a mark, the activity-code refusal and the month
// the register remembers.

#include "isl/ortak/DftrBynGiris.h"
#include "isl/ortak/core/mdlDftrByn.h"
#include "isl/ortak/frmdftbynekayit.h"

#include "common/helpers/MessageSeam.h"
#include "common/helpers/QxCore.h"
#include "common/services/MdlQuxorGenel_Firm.h"
#include "common/services/MdlQuxorGenel_Periods.h"
#include "ui/forms/MdlWQForm.h"
#include "ui/forms/MdlWQForm_Tools.h"
#include "testing/AfterEachTest.h"
#include "testing/fixtures/DemoDftrByn.h"
#include "EDemoFirmTest.h"
#include "testing/fixtures/EngineTest.h"
#include "ui/forms/ModuleChrome.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridControl.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace ekayit_test {

QString u8(const char *s) { return QString::fromUtf8(s); }

class EKayitWindow : public quxor::testing::EDemoFirmTest
{
protected:
    void resetModuleState() override
    {
        mdlDftrByn::setRegisterAyi(0);
        EDemoFirmTest::resetModuleState();
    }
    void SetUp() override
    {
        EDemoFirmTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        openDemoFirm();
    }
    static QStringList styles(GridControl *g)
    {
        QStringList out;
        for (int pos = 1; pos <= g->rowCount(); ++pos) {
            const GridFormatStyle *s = g->rowStyle(pos);
            out.append(g->value(pos, g->columns().item(u8("fld_02_belgeSiraNoæ"))).toString() + u':' +
                       (s ? s->key : QStringLiteral("normal")));
        }
        return out;
    }
    static int rowOf(GridControl *g, const char *sira)
    {
        for (int pos = 1; pos <= g->rowCount(); ++pos)
            if (g->value(pos, g->columns().item(u8("fld_02_belgeSiraNoæ"))).toString() == u8(sira))
                return pos;
        return -1;
    }
    static void click(frmdftbynekayit &w, const char *key)
    {
        QAction *a = w.action(u8(key));
        ASSERT_TRUE(a) << key;
        w.chrome()->clickItem(a);
    }
};

TEST_P(EKayitWindow, ShowsEachStateAndChoosesTheMonthThroughTheMenu)
{
    qx::ScriptedMessages msgs;
    MdlWQForm::ScriptedMsgBox notices;
    frmdftbynekayit w(nullptr, ModuleWindow::Module{});
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.ay(), 0);
    EXPECT_EQ(styles(w.baslikGrid(0)), (QStringList{"000101:create", "2024-03:normal", "000214:update", "000377:delete"}));
    EXPECT_EQ(styles(w.baslikGrid(1)), (QStringList{"000042:normal", "000043:create"}));
    EXPECT_EQ(msgs.count() + notices.count(), 0);

    click(w, "ay03");
    EXPECT_EQ(w.ay(), 3);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.calls().first().content, u8("Seçili ay 'Mart' olarak değiştirildi.!"));
    EXPECT_EQ(notices.calls().first().seconds, 1);
    EXPECT_EQ(styles(w.baslikGrid(0)), (QStringList{"2024-03:normal", "000214:update", "000377:delete"}));
    EXPECT_TRUE(w.action(u8("ay03"))->isChecked());
    EXPECT_FALSE(w.action(u8("ay00"))->isChecked());

    // The lines follow the current document and the tab.
    GridControl *h = w.baslikGrid(0);
    h->setRow(rowOf(h, "000214"));
    EXPECT_EQ(w.satirGrid(0)->rowCount(), 2);
    w.setTab(1);
    EXPECT_TRUE(w.satirGrid(1)->isVisible());
    EXPECT_FALSE(w.satirGrid(0)->isVisible());
    EXPECT_EQ(w.satirGrid(1)->rowCount(), 1);  // the last document, 28 March
    w.baslikGrid(1)->setRow(rowOf(w.baslikGrid(1), "000042"));
    EXPECT_EQ(w.satirGrid(1)->rowCount(), 2);  // the 15 March income: two VAT rates
    w.setTab(0);

    const QString dir = QStringLiteral(QUXOR_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    w.resize(1100, 640);
    EXPECT_TRUE(w.grab().save(dir + QStringLiteral("/frmdftbynekayit.png")));
}

TEST_P(EKayitWindow, DeletesRemoveMarkOrAskAgainByTheUpload)
{
    qx::ScriptedMessages msgs;
    MdlWQForm::ScriptedMsgBox notices;
    frmdftbynekayit w(nullptr, ModuleWindow::Module{});
    ASSERT_TRUE(w.load());
    w.show();
    GridControl *h = w.baslikGrid(0);

    // Never uploaded: gone at once with its line.
    h->setRow(rowOf(h, "000101"));
    msgs.answer(qx::ResYes);
    click(w, "kayitSil");
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_refæ = 1")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_01_refæ = 1")), 0);
    EXPECT_EQ(rowOf(h, "000101"), -1);

    // Uploaded: kept and marked with its lines, said so; only the undo is offered.
    msgs.clear();
    h->setRow(rowOf(h, "000214"));
    msgs.answer(qx::ResYes);
    click(w, "kayitSil");
    EXPECT_EQ(msgs.count(), 1);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.calls().first().content, u8("Bazı kayıtlar silinecek olarak işaretlendi."));
    EXPECT_EQ(notices.calls().first().title, u8("Belge Silme"));
    EXPECT_EQ(notices.calls().first().footer, u8("İşaretlenen '1' belge"));
    EXPECT_EQ(rows(u8("SELECT fld_02_deletedæ FROM tbl_isl_giderMacæ WHERE fld_00_refæ = 2")), "-1");
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_01_refæ = 2 AND fld_02_deletedæ = True")), 2);
    ASSERT_GE(rowOf(h, "000214"), 0);
    EXPECT_EQ(h->row(), rowOf(h, "000214"));
    EXPECT_EQ(h->rowStyle(h->row())->key, u8("delete"));
    EXPECT_FALSE(w.action(u8("kayitGuncelle"))->isEnabled());
    EXPECT_TRUE(w.action(u8("kayitSilIptal"))->isEnabled());

    // The undo takes the mark off the document and its lines.
    click(w, "kayitSilIptal");
    EXPECT_EQ(rows(u8("SELECT fld_02_deletedæ FROM tbl_isl_giderMacæ WHERE fld_00_refæ = 2")), "0");
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_01_refæ = 2 AND fld_02_deletedæ = True")), 0);
    EXPECT_TRUE(w.action(u8("kayitGuncelle"))->isEnabled());
    EXPECT_FALSE(w.action(u8("kayitSilIptal"))->isEnabled());

    // Already marked: asked again; No keeps it, Yes removes it here only.
    msgs.clear();
    h->setRow(rowOf(h, "000377"));
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResNo);
    click(w, "kayitSil");
    ASSERT_EQ(msgs.count(), 2);
    EXPECT_TRUE(msgs.shown().at(1).text.startsWith(u8("12.03.2024 tarihli 'C-000377' evrak nolu kayıt silinmek üzere işaretlenmiş.")))
        << msgs.shown().at(1).text.toStdString();
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_refæ = 3")), 1);
    h->setRow(rowOf(h, "000377"));
    msgs.answer(qx::ResYes);
    msgs.answer(qx::ResYes);
    click(w, "kayitSil");
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_refæ = 3")), 0);
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderDacæ WHERE fld_01_refæ = 3")), 0);

    // A refused question leaves everything.
    msgs.clear();
    h->setRow(rowOf(h, "2024-03"));
    msgs.answer(qx::ResNo);
    click(w, "kayitSil");
    EXPECT_EQ(count(u8("SELECT COUNT(*) FROM tbl_isl_giderMacæ WHERE fld_00_refæ = 4")), 1);
    EXPECT_EQ(msgs.count(), 1);
}

TEST_P(EKayitWindow, TheRegisterRemembersItsMonthAndNeedsActivityCodes)
{
    qx::ScriptedMessages msgs;
    MdlWQForm::ScriptedMsgBox notices;
    int seen = -1;
    // Once the register shows (waited for with a short poll), reads its month,
    // picks another and closes it. The polls hang on `polls`, destroyed before
    // `seen` and `inside`: the poll still pending when the test ends (the
    // register that never opens polls on for 3 s) dies with it instead of
    // firing into the next test of the process through dangling references.
    std::function<void(int, int)> inside;
    QObject polls;
    inside = [&](int month, int tries) {
        QTimer::singleShot(tries == 0 ? 0 : 10, &polls, [&seen, &inside, month, tries] {
            frmdftbynekayit *w = nullptr;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *r = qobject_cast<frmdftbynekayit *>(t); r && r->isVisible())
                    w = r;
            if (!w) {
                if (tries < 300)
                    inside(month, tries + 1);
                return;
            }
            seen = w->ay();
            if (month >= 0)
                w->menuClick(QStringLiteral("ay%1").arg(month, 2, 10, QLatin1Char('0')));
            w->FormClosed(0);
        });
    };
    inside(5, 0);
    mdlDftrByn::gs_xxx_giderGelirNew(nullptr, ModuleWindow::Module{});
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(mdlDftrByn::registerAyi(), 5);
    // The rest of the ledger is back on the whole year.
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().month, 0);
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().minDate, qint32(qx::dayNumber(QDate(2024, 1, 1))));
    EXPECT_EQ(MdlQuxorGenel::MinMaxDate().maxDate, qint32(qx::dayNumber(QDate(2024, 12, 31))));
    inside(-1, 0);
    mdlDftrByn::gs_xxx_giderGelirNew(nullptr, ModuleWindow::Module{});
    EXPECT_EQ(seen, 5);

    run(u8("UPDATE ISL_Firma SET [Faaliyet Kodu] = ''"));
    msgs.clear();
    seen = -1;
    inside(-1, 0);
    mdlDftrByn::gs_xxx_giderGelirNew(nullptr, ModuleWindow::Module{});
    EXPECT_EQ(seen, -1);  // never opened
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(msgs.lastText(), u8("mükellef 'Faaliyet Kodu' kontrol edilmeli!"));
}

// The tools' keys reach the framework's note page and calculator.
TEST_P(EKayitWindow, TheNotePageAndCalculatorKeysOpenTheirTools)
{
    if (pg())
        GTEST_SKIP() << "the keys read no data";
    frmdftbynekayit w(nullptr, ModuleWindow::Module{});
    ASSERT_TRUE(w.load());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    const std::pair<QKeySequence, const char *> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_F8), "FrmWQNot"},
                                                          {QKeySequence(Qt::CTRL | Qt::Key_F9), "FrmWQHesMak"}};
    for (const auto &[key, tool] : keys) {
        QString opened;
        w.activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == &w);
        QTimer::singleShot(200, [&, owner = &w] {
            QWidget *m = QApplication::activeModalWidget();
            opened = m && m != owner ? QString::fromLatin1(m->metaObject()->className()) : QStringLiteral("none");
            if (m && m != owner)
                m->close();
        });
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget *>(&w), key);
        QTRY_VERIFY_WITH_TIMEOUT(!opened.isEmpty(), 3000);
        EXPECT_EQ(opened, QString::fromLatin1(tool)) << key.toString().toStdString();
    }
}

// The register's selection follows its cursor only while no modifier is
// held; the keys of a test (Ctrl+F8 above) must not leave one held for the
// next test of the process.
TEST(EKayitKeys, AControlKeyOfATestIsNotHeldForTheNextTest)
{
    QWidget w;
    QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
    for (const auto &hook : quxor::testing::afterEachTestHooks())
        hook();
    EXPECT_EQ(int(QGuiApplication::keyboardModifiers()), int(Qt::NoModifier));
}

QUXOR_ENGINE_SUITE(EKayitWindow);

}  // namespace ekayit_test
